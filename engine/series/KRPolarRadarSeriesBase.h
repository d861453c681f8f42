#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/series/KRAreaSegment.h"
#include "engine/series/KRLineSegment.h"
#include "engine/series/KRSeries.h"

namespace plat::ns {
class Array;
}  // namespace plat::ns

namespace kr {

// How a polar or radar series draws its points. Stored as given: a value other
// than Line or Area builds no segments.
enum class KRPolarChartDrawType : int {
  // One line segment per pair of neighbouring points.
  Line = 0,
  // One filled area per run of present values, grown from the centre.
  Area = 1,
};

// The common base of the polar and radar series: each point sits at the angle
// its x value takes on the chart's angular axis (its primaryAxis) and at the
// distance from the centre its y value takes on the radial axis (its
// secondaryAxis).
//
// Draw types. Line: one KRLineSegment per pair of neighbouring points (segment i
// joins points i and i + 1), plus, when closed, one from the last point back to
// the first; a missing value empties the segments touching it. Area: one
// KRAreaSegment per run of present values, all in one colour, numbered 0, 1, ...
// in order; when closed and the last point is present, the last run ends with
// the first point again. Any other draw type draws nothing.
//
// Missing values: a y value that is null, NaN, infinite or beyond the float
// range, and an x value of another kind than the series' data type (decided by
// the first point), count as missing points.
//
// Changes of drawType or closed rebuild the segments and the ranges at the next
// layout pass.
//
// Ranges: y from the present values at single precision; with the Area type a
// range starting above 0 is taken down to 0, so the areas grow from the centre.
// The maxima are seeded with FLT_MIN as for the cartesian series, so a series
// without present values gets the unset range (FLT_MIN, FLT_MAX).
//
// Hit tests: Line asks the segments (the 30 x 30 box around their first end);
// other types test the 30 x 30 box around each present point.
//
// Animation: each segment's layer grows from its centre (scale 0 to 1).
class KRPolarRadarSeriesBase : public KRSeries,
                               public KRLineSegmentOwner,
                               public KRAreaSegmentOwner {
 public:
  static constexpr std::string_view kDrawTypeKey = "drawType";
  static constexpr std::string_view kIsClosedKey = "isClosed";
  static constexpr std::string_view kLineWidthKey = "lineWidth";
  static constexpr std::string_view kDashesKey = "dashes";
  // The key path of the segment animation.
  static constexpr std::string_view kScaleAnimationKeyPath = "transform.scale";

  // Area, closed, line width 1, solid, border width 1 in the clear colour.
  KRPolarRadarSeriesBase();
  ~KRPolarRadarSeriesBase() override;

  std::string className() const override { return "KRPolarRadarSeriesBase"; }
  // polarRadar set.
  KRSeriesKindTraits kindTraits() const override;

  // ---- Settings ----

  // Value compare; a change announces "drawType".
  KRPolarChartDrawType drawType() const { return drawType_; }
  void setDrawType(KRPolarChartDrawType type);
  // Value compare; a change announces "isClosed".
  bool isClosed() const { return closed_; }
  void setClosed(bool closed);
  // Points. Value compare (a NaN is refused); a change announces "lineWidth".
  double lineWidth() const override { return lineWidth_; }
  void setLineWidth(double width);
  // Identity compare; a change announces "dashes".
  const std::shared_ptr<const plat::ns::Array>& dashes() const override { return dashes_; }
  void setDashes(std::shared_ptr<const plat::ns::Array> dashes);
  // Outline of the area runs. Identity compare; a change sets the chart's
  // requiredSeriesRefresh and announces "borderColor".
  const plat::cg::ColorRef& borderColor() const override { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);
  // Points. Value compare (a NaN is refused); a change sets the chart's
  // requiredSeriesRefresh and announces "borderWidth". 0 or less: no outline.
  double borderWidth() const override { return borderWidth_; }
  void setBorderWidth(double width);

  // "dashes": with the Line type every segment takes the pattern and the series
  // redraws; otherwise nothing. "lineWidth": redraw. "drawType", "isClosed":
  // segments and ranges rebuilt at the next layout pass, redraw. Other keys go
  // to the base.
  void notifyObserverForKey(std::string_view key) override;

  // ---- Axes and geometry ----

  // The chart's primaryAxis (angular) and secondaryAxis (radial); none without
  // a chart.
  std::shared_ptr<KRAxis> actualXAxis() const override;
  std::shared_ptr<KRAxis> actualYAxis() const override;
  // The chart's polarPointForXValueAndYValue; the zero point without a chart.
  plat::cg::Point transformVisiblePointForXValueAndYValue(double x, double y) const override;
  // The base's data-unit position mapped through the polar transform.
  void positionsAtIndexWithXAndY(std::int64_t index, double& x, double& y) const override;
  // The disc of the radial axis' visible range (widened by half the line width), as a
  // cartesian series keeps to its plot area: values beyond the axis' end draw nothing beyond
  // the outer ring.
  void clipSegmentsInContext(plat::cg::Context& context) const override;
  // The angular axis is a category axis.
  bool isCategoryAxis() const;

  // ---- Segments and ranges ----

  // Line or area segments by drawType; none for another type.
  void createSegments() override;
  // A new KRLineSegment.
  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  // One line segment between (x1, y1) and (x2, y2) in data units: y values
  // read at single precision, the segment empty when either is missing or
  // either x is not finite; alpha, colour of the index, series, dashes and
  // index set.
  std::shared_ptr<KRLineSegment> createLineSegmentWithX1Y1X2Y2Index(double x1, double y1, double x2,
                                                                    double y2, std::int64_t index);
  // Nothing without points. x: 0 .. count - 1 for an indexed series, else the
  // extremes of the present x values; y: the extremes of the present y values
  // at single precision; the Area type takes a range starting above 0 down to 0.
  void updateRange() override;

  // ---- Labels ----

  // The label box origin towards the centre (inner) or away from it (outer).
  plat::cg::Point calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t index, plat::cg::Size size) override;
  plat::cg::Point calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t index, plat::cg::Size size) override;

  // ---- Hit tests and animation ----

  // Chart-view points. None: the point count plus one.
  std::int64_t dataPointIndexAtPoint(plat::cg::Point location) override;
  // The scale group (0 to 1, the segment's duration); none when the segment's
  // animation is off.
  std::shared_ptr<plat::ca::Animation> animationForSegment(KRChartSegment& segment) override;
  // Every segment's layer covers the series layer and grows about its middle alike: the series
  // animates as one layer with the same scale group over the series' duration.
  bool animatesSegmentsInOneLayer() const override { return true; }
  std::shared_ptr<plat::ca::Animation> animationForSegmentsLayer(plat::ca::Layer& layer) override;

 protected:
  // The grow of the segments: "transform.scale" 0 to 1 in a group of the duration.
  static std::shared_ptr<plat::ca::Animation> scaleGroup(double duration);
  void createLineSegments();
  void createAreaSegments();

 private:
  KRPolarChartDrawType drawType_ = KRPolarChartDrawType::Area;
  bool closed_ = true;
  double lineWidth_ = 1;
  std::shared_ptr<const plat::ns::Array> dashes_;
  plat::cg::ColorRef borderColor_;
  double borderWidth_ = 1;
};

}  // namespace kr
