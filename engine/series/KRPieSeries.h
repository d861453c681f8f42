#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/KRDrawing.h"
#include "engine/series/KRCircularSeries.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace kr {

// Draws its data points as slices of a circle whose sweeps are proportional to
// the points' absolute y values: one KRPieSegment per point, in point order,
// spread over the arc from startAngle to endAngle (an end below the start runs
// the slices anticlockwise; an arc of more than a turn is reduced to its
// remainder, so 0..540 degrees is a half circle and 0..720 a full one). It
// keeps the slices in step when the explode, angle and border settings change,
// grows them with a scale animation and the slices' own sweep, and draws its
// markers, labels and connectors with a pass of its own, inside the slices, at
// the rim or in two columns beside the circle, with optional smart labels that
// move out of each other's way.
//
// Bad input. A missing value (null, NaN, infinite) gets an empty slice that
// takes no part of the arc; a negative value sweeps by its absolute value and
// keeps its sign as the slice's value. When the total is 0 (or not finite), or
// the arc has no sweep (equal angles), every slice keeps a NaN angleOfSlice
// and zero sweep: nothing is drawn, labelled, hit or moved out. The smart-label searches stop after
// one turn.
class KRPieSeries : public KRCircularSeries {
 public:
  KRShapeDrawFunction legendGlyph() const override { return KRDrawPieIcon; }
  KRPieSeries();
  ~KRPieSeries() override;

  std::string className() const override { return "KRPieSeries"; }
  // Accumulation; automatic labels centred on their point, not fitted into
  // the layer.
  KRSeriesKindTraits kindTraits() const override;

  // ---- Segments ----

  void createSegments() override;
  // A new KRPieSegment; the doughnut makes ring slices.
  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  // Re-angles the existing slices after a change of the arc (the total is not
  // recomputed; explode state, colours and values stay).
  void resetSegmentStartAngle();
  // A pie slice grows by "transform.scale" from 0 to 1 while its sweep runs.
  std::shared_ptr<plat::ca::Animation> animationForSegment(KRChartSegment& segment) override;
  // Every slice sweeps out from the start angle to its own angles: the series draws them frame
  // by frame into one layer, whose progress is the sweep's (linear over the series' duration);
  // a pie's layer also grows by "transform.scale" from 0 to 1 about its middle.
  bool animatesSegmentsInOneLayer() const override { return true; }
  bool animatesSegmentsFrameByFrame() const override { return true; }
  std::shared_ptr<plat::ca::Animation> animationForSegmentsLayer(plat::ca::Layer& layer) override;
  // The slice's sweep at the frame's progress, filled and outlined with the series' border.
  void drawSegmentInAnimationFrame(KRChartSegment& segment, plat::cg::Context& context) override;

  // ---- Angles ----

  // startAngle and endAngle in radians.
  float getStartAngle() const { return radianForDegree(startAngle()); }
  float getEndAngle() const { return radianForDegree(endAngle()); }
  static float radianForDegree(std::int64_t degrees);
  // |value| x arcLength / grandTotal: the signed sweep of one slice.
  float getEndAngleWithYValue(double value) const;
  // The sum of |y| taken at the last creation.
  double grandTotal() const { return grandTotal_; }
  // The signed sweep of the whole arc, radians.
  float arcLength() const { return arcLength_; }

  // The ring's outer and inner radius and centre, for a doughnut only: a pie
  // writes nothing. The explode flag does not change the result.
  virtual void calculateRadiusInnerRadiusAndCenterPointWithExplode(float& radius,
                                                                   float& innerRadius,
                                                                   plat::cg::Point& centre,
                                                                   bool explode) const;

  // Whether the slices are ring slices with an inner radius (a doughnut).
  virtual bool hasRing() const { return false; }

  // The pie's own keys (explode, arc, border, smart labels) on the existing
  // slices; the others go to the series base.
  void notifyObserverForKey(std::string_view key) override;

  // ---- Labels ----

  // The marker, label and connector pass.
  void drawMarkerAndLabelInContext(plat::cg::Context& context) override;
  // Draws the markers, label backgrounds and texts of the lists.
  void drawMarkerandLabelInContextWithMarkerPointsLabelsLabelRectsLabelSizesColors(
      plat::cg::Context& context, const std::vector<plat::cg::Point>& markerPoints,
      const std::vector<std::string>& labels, const std::vector<plat::cg::Rect>& labelRects,
      const std::vector<plat::cg::Size>& labelSizes, const std::vector<plat::cg::ColorRef>& colors);
  // A polyline (or one quadratic curve) through the points when labels show.
  void drawConnectorLineInContextWithDrawingPointsAndColor(
      plat::cg::Context& context, const std::vector<plat::cg::Point>& points,
      const plat::cg::ColorRef& color);
  // The smart placement of one inside or outside label starting at (x, y):
  // moved round the centre until it overlaps no label placed before, for at
  // most one turn (after which it stays where it started). Writes the label
  // position back and answers the connector points.
  std::vector<plat::cg::Point>
  calculateInsideSmartLabelWithBoundsRadiusAngleCurrentRectActualXActualY(
      float radius, float angle, const plat::cg::Rect& currentRect, float& x, float& y);
  std::vector<plat::cg::Point>
  calculateOutsideSmartLabelWithBoundsRadiusIndexCurrentRectActualXActualY(
      float radius, std::int64_t index, const plat::cg::Rect& currentRect, float& x, float& y);
  // The visiting order of the ordered mode: the left column top to bottom,
  // then the right one.
  std::vector<std::int64_t> calculateOrderedIndexWithRadius(float radius) const;
  // The smart-label rectangles placed so far in the current pass.
  const std::vector<plat::cg::Rect>& bounds() const { return bounds_; }

 private:
  void computeArc();
  // Sets the angles of a slice with a value from the running angle.
  void angleSlice(KRPieSegment& slice, float running, float sweep) const;
  // Whether the total and the arc leave room for slices.
  bool isDrawableTotal() const;
  // Gives the slice no sweep and the NaN mid angle that keeps it from being
  // drawn, labelled, hit or moved out.
  static void markUndrawable(KRPieSegment& slice, float running);

  double grandTotal_ = 0;
  float arcLength_ = 0;
  std::vector<plat::cg::Rect> bounds_;
};

}  // namespace kr
