#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/series/KRSeries.h"

namespace kr {

class KRAxis;
class KRChartHost;
class KRChartDataPoint;
class KRRangeAxisBase;

// The base of every series drawn against an x and a y axis (line, area, column,
// bar, scatter, bubble, stacking, range and financial kinds). It adds the pair of
// axes the series is plotted on (its own, else the chart's primary and secondary
// axis), transposition, the mapping of a data value pair to a layer point, the x
// and y ranges the axes are computed from (with room for side-by-side slots), the
// minimum x distance that sizes side-by-side slots, the slot of one side-by-side
// series within the space of one x value, and the nearest-point searches of the
// trackball and the hit tests.
//
// Ranges. A range computed from no values is the unset pair (FLT_MIN, FLT_MAX),
// which the axes skip. The maxima are seeded with FLT_MIN, the smallest positive
// float: an all-negative series therefore reaches up to just above 0.
//
// Side-by-side kinds answer isSideBySide() and width(); a kind that stacks in
// its slot also answers isStackingSlotKind().
class KRCartesianSeries : public KRSeries {
 public:
  // isTransposed false, minimumSegmentDelta 0, no own axes.
  KRCartesianSeries();
  ~KRCartesianSeries() override;

  std::string className() const override { return "KRCartesianSeries"; }

  // The wipe shared by the line-like kinds: the segment's animation layer
  // grows from the start of the x axis to its end (either axis direction,
  // transposed or not), easing in and out.
  std::shared_ptr<plat::ca::Animation> revealAnimationForSegment(KRChartSegment& segment) const;
  // The same wipe of the one layer the segments of a kind that animatesSegmentsInOneLayer draw
  // into, over the series' animation duration.
  std::shared_ptr<plat::ca::Animation> animationForSegmentsLayer(plat::ca::Layer& layer) override;
  // The grow shared by the range column and financial kinds: one scale from 0
  // to 1 along the value direction ("transform.scale.y", or ".x" when the
  // series isActualTransposed), so each figure grows from the middle of its
  // own bounds.
  std::shared_ptr<plat::ca::Animation> scaleAnimationForSegment(KRChartSegment& segment) const;
  // The same grow for the kinds that draw their segments frame by frame into one layer: the
  // progress of scaleAnimationForSegment's timing, and a segment drawn at it, scaled along the
  // value direction about the middle of its bounds.
  std::shared_ptr<plat::ca::Animation> scaleProgressForSegmentsLayer() const;
  void drawSegmentScaledFromItsMiddle(KRChartSegment& segment, plat::cg::Context& context) const;
  // cartesian set.
  KRSeriesKindTraits kindTraits() const override;

  // ---- Axes ----

  // The own axes; none by default (the chart's primary and secondary axes are
  // used). Identity compare; a change removes the old own axis from the chart's
  // axes, orients the new one (x horizontal, y vertical), gives it the chart,
  // links the two actual axes to each other, sets the chart's axis and series
  // refresh flags, appends the new axis to the chart's axes (once), refreshes the
  // side-by-side series and announces "xAxis" / "yAxis".
  std::pair<std::shared_ptr<KRAxis>, std::shared_ptr<KRAxis>> ownAxes() const override;
  const std::shared_ptr<KRAxis>& xAxis() const { return xAxis_; }
  void setXAxis(std::shared_ptr<KRAxis> axis);
  const std::shared_ptr<KRRangeAxisBase>& yAxis() const { return yAxis_; }
  void setYAxis(std::shared_ptr<KRRangeAxisBase> axis);

  // The own axis, else the chart's primary (x) or secondary (y) axis; none
  // without a chart.
  std::shared_ptr<KRAxis> actualXAxis() const override;
  std::shared_ptr<KRAxis> actualYAxis() const override;

  // The base's setChart, then the own y and x axes get the chart and join its
  // axes (once). The chart's default axes are not touched.
  void setChart(const std::shared_ptr<KRChartHost>& chart) override;
  // The base's setVisible, then refreshSideBySide for a side-by-side series.
  void setVisible(bool visible) override;

  // Value compare; a change announces "isTransposed".
  bool isTransposed() const { return isTransposed_; }
  void setIsTransposed(bool transposed);
  // isTransposed here; bar-like kinds answer the opposite.
  bool isActualTransposed() const override { return isTransposed_; }

  // ---- Mapping ----

  // (x axis' pointForValue(x), y axis' pointForValue(y)), swapped when the
  // stored isTransposed is set; a missing axis maps to 0. Layer points.
  plat::cg::Point transformVisiblePointForXValueAndYValue(double x, double y) const override;
  // The base's data-unit position mapped through the transform: layer points.
  void positionsAtIndexWithXAndY(std::int64_t index, double& x, double& y) const override;
  // Draws as the base does with the axes looked up once for the draw, not for every point.
  void drawInContext(plat::cg::Context& context) override;

  // ---- Ranges and side by side ----

  // Nothing without points. x: 0 .. count - 1 for an indexed series, else the
  // extremes of the finite x readings; y: the extremes of the present y
  // readings at single precision; side-by-side padding by the x axis kind.
  void updateRange() override;
  // The base's reloadData, then updateMinDelta for a side-by-side series.
  void reloadData() override;
  // Every visible side-by-side series with points rebuilds its segments and
  // range at the next layout pass.
  void refreshSideBySide();
  // After a width or spacing change of a side-by-side series: every
  // side-by-side slot is laid out again at the next layout pass (a new slot
  // for this series moves the slots of the series laid out after it).
  void relaySideBySideSlots();
  // Merges this series' smallest non-zero x distance into the chart's
  // sideBySideMinWidth (1 for an indexed or fewer-than-two-point series). A
  // stored value at or below 1 is replaced, one above 1 only shrinks.
  void updateMinDelta();
  // The last distance updateMinDelta merged.
  double minimumSegmentDelta() const { return minimumSegmentDelta_; }
  // The side-by-side slot of this series as offsets to add to an x value, with
  // spacing s (clamped to 0..1; NaN counts as 0) and width b (non-finite or
  // negative counts as 0). Advances the chart's previousEnd.
  KRDoubleRange sbsInfoAndSegmentWidth(float spacing, float width);
  // The largest width() among the chart's visible side-by-side series; 0 for
  // none.
  double getMaxSegmentWidth() const;
  // The relative width of a side-by-side kind's segments (column, bar); 0 for
  // the kinds that are not side by side.
  virtual double width() const { return 0; }
  // A kind that stacks in its slot: the slot is k * slot - b * m / 2, not
  // chained through the chart's previousEnd.
  virtual bool isStackingSlotKind() const { return false; }

  // ---- Spline pieces (shared by the spline kinds) ----

  // The second derivatives of a natural cubic spline through the points, one
  // per point (at least two entries). A missing y or a repeated x ends one
  // spline and starts the next (0 there).
  std::vector<double> coefficientValues() const;
  // The inner Bezier control points (cx1, cy1, cx2, cy2, data units) of the
  // spline piece from point i to point i + 1, m1 and m2 being their second
  // derivatives; all 0 when either y is missing or i is out of range.
  std::array<double, 4> controlPointsForIndexCy1Cy2(std::int64_t index, double m1, double m2) const;

  // ---- Nearest points ----

  // The points nearest in x to the location (chart-view points): all sharing
  // the nearest x value. nullopt for an indexed series whose rounded position
  // is outside the points or the visible range; possibly empty otherwise
  // (points farther than the visible start are never taken). nullopt without
  // a chart or an x axis.
  std::optional<std::vector<std::shared_ptr<KRChartDataPoint>>> findNearestsDataPointsInLocation(
      plat::cg::Point location) const;
  // The one point nearest in x (ties: the later point); none without points,
  // axis or chart, or when none is as near as the visible start.
  std::shared_ptr<KRChartDataPoint> findNearestDataPointInLocation(plat::cg::Point location) const;
  // As findNearestDataPointInLocation, answering the point's index; -1 for none.
  std::int64_t findNearestDataPointIndexInLocation(plat::cg::Point location) const;

 protected:
  // Widens minX_ / maxX_ so that the outer side-by-side slots fit: half the
  // chart's sideBySideMinWidth on each side on a category axis and on a
  // numerical axis with padding; on a date-time axis with padding half of it
  // above a millisecond, the whole width below, none at exactly one. Nothing
  // while the x extremes are still unset.
  void padSideBySideXRange();

 private:
  std::shared_ptr<KRAxis> xAxis_;
  std::shared_ptr<KRRangeAxisBase> yAxis_;
  // The actual axes while the series draws.
  bool drawing_ = false;
  std::shared_ptr<KRAxis> drawingXAxis_;
  std::shared_ptr<KRAxis> drawingYAxis_;
  bool isTransposed_ = false;
  double minimumSegmentDelta_ = 0;
};

}  // namespace kr
