#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/KRChartDataMarker.h"
#include "engine/series/KRAccumulationSeries.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace kr {

class KRPieSegment;

// Where a circular series puts its value labels.
enum class KRCircularDataMarkerPosition : int {
  // At half the radius, on the slice's mid angle.
  Inside = 0,
  // At the rim, pushed out by the connector height.
  Outside = 1,
  // In a left and a right column beside the circle, joined to their slices by
  // bent connector lines.
  OutsideExtended = 2,
};

// The base of the pie and doughnut kinds: the arc (start and end angle, whole
// degrees, measured clockwise on screen from 3 o'clock), the circle's size as
// a share of half the plot's smaller side, the distance an exploded slice
// moves out, the slice border, the label placement mode and connector shape,
// the smart-label switch, and the centre of the circle, which moves when the
// arc is only part of a circle so that the drawn sector sits in the middle of
// the plot. It also holds the label geometry the pie's label pass uses: the
// label beside its anchor, the two label columns of the outside-extended mode
// with their bent connectors, and the overlap test of label rectangles.
//
// Angles: settings are degrees, segments and every computation radians; the
// point at angle a and distance d from the centre c is c + d (cos a, sin a).
// All positions are series-layer points.
class KRCircularSeries : public KRAccumulationSeries {
 public:
  static constexpr std::string_view kEndAngleKey = "endAngle";
  static constexpr std::string_view kEnableSmartLabelsKey = "enableSmartLabels";
  // The other keys are the series base's (kStartAngleKey,
  // kCircularCoefficientKey, kDataMarkerPositionKey, kConnectorLineTypeKey,
  // kExplodeRadiusKey, kBorderColorKey, kBorderWidthKey).

  // A full circle (0 to 360 degrees) of 0.8, labels inside with straight
  // connectors, explode radius 15, a clear 2-point border, no smart labels;
  // the label text is white.
  KRCircularSeries();
  ~KRCircularSeries() override;

  std::string className() const override { return "KRCircularSeries"; }

  // ---- Settings (a change announces its key; an equal value, or a colour of
  // the same identity, nothing) ----

  std::int64_t startAngle() const { return startAngle_; }
  void setStartAngle(std::int64_t degrees);
  std::int64_t endAngle() const { return endAngle_; }
  void setEndAngle(std::int64_t degrees);
  // The radius as a share of half the layer's smaller side. Slices draw with
  // it clamped into 0..1; the centre, the hit test and the label radius use it
  // as set. A non-finite value is refused.
  float circularCoefficient() const { return circularCoefficient_; }
  void setCircularCoefficient(float coefficient);
  KRCircularDataMarkerPosition dataMarkerPosition() const { return dataMarkerPosition_; }
  void setDataMarkerPosition(KRCircularDataMarkerPosition position);
  KRConnectorLineType connectorLineType() const { return connectorLineType_; }
  void setConnectorLineType(KRConnectorLineType type);
  // Points an exploded slice moves out along its mid angle. A non-finite
  // value is refused.
  float explodeRadius() const { return explodeRadius_; }
  void setExplodeRadius(float radius);
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);
  // A non-finite width is refused.
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  bool enableSmartLabels() const { return enableSmartLabels_; }
  void setEnableSmartLabels(bool enable);

  // The inner edges of the left and right label columns of the
  // outside-extended mode; NaN while the current label pass has not measured
  // them.
  float labelExtendLeft() const { return labelExtendLeft_; }
  void setLabelExtendLeft(float x) { labelExtendLeft_ = x; }
  float labelExtendRight() const { return labelExtendRight_; }
  void setLabelExtendRight(float x) { labelExtendRight_ = x; }
  // The circle's centre, kept up to date with the layer frame and the arc.
  plat::cg::Point center() const { return center_; }
  void setCenter(plat::cg::Point center) { center_ = center; }
  // The label text of every point, by point index, rebuilt by every label pass.
  const std::vector<std::string>& formattedYValues() const { return formattedYValues_; }
  std::vector<std::string>& formattedYValues() { return formattedYValues_; }

  // ---- Geometry ----

  // The base's, then the centre for the new size.
  void setLayerFrame(const plat::cg::Rect& frame) override;
  // The circle's centre for a layer of the size: the middle, moved so that a
  // partial arc's bounding box is centred (the radius is not enlarged).
  plat::cg::Point getActualCenter(plat::cg::Size size) const;
  // For degree 0 or 360 the smaller x of the two points, 90 the smaller y, 180
  // the larger x, 270 the larger y; 0 for any other degree.
  static double getMinMaxValueAndPoint2Degree(plat::cg::Point p1, plat::cg::Point p2,
                                              double degree);
  // The mid angle of the i-th slice, radians; NaN out of range or for a slice
  // that cannot be drawn.
  float LabelAngleInSegmentIndex(std::int64_t index) const;
  // The i-th slice; null out of range.
  KRPieSegment* pieSegmentAt(std::int64_t index) const;
  // Sum of |y| over the present values, each read at single precision and summed in
  // double; 0 for no points.
  double sumOfYValuesForCircularSeries() const;
  // 1 above 1, 0 below 0 (and for NaN), else the value.
  static float validateCoefficientValue(float value);

  // ---- Label geometry ----

  // The label's top-left corner beside the anchor, toward the centre (inner)
  // or away from it (outer).
  plat::cg::Point calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t index, plat::cg::Size size) override;
  plat::cg::Point calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t index, plat::cg::Size size) override;
  // Measures the label columns of the outside-extended mode for the radius
  // (both extents set to 0 before by the caller).
  void calculateLabelMaximumSizeWithRadius(float radius);
  // The connector points of one outside-extended label from its anchor (x, y),
  // and the label position written back through x and y. Draws nothing.
  std::vector<plat::cg::Point>
  drawConnectorLineInContextConnectorAngleIndexRadiusLabelSizeExplodedAndGetXAndY(
      plat::cg::Context& context, float angle, std::int64_t index, float radius,
      plat::cg::Size labelSize, bool exploded, float& x, float& y);
  // Whether the rectangle overlaps any of the list, tested from the last to
  // the first.
  static bool IsIntersectwithCurrentRectAndBounds(const plat::cg::Rect& rect,
                                                  const std::vector<plat::cg::Rect>& bounds);
  // Whether a label rectangle in layer points lies inside the chart's clip
  // rectangle (chart-view points); true without a chart.
  bool isLabelRectInsideChartClip(const plat::cg::Rect& rect) const;
  // The outside-extended rectangles placed so far in the current label pass.
  const std::vector<plat::cg::Rect>& rectCollection() const { return rectCollection_; }
  // Starts a label pass: no outside-extended rectangles placed yet.
  void resetLabelColumns();

 protected:
  // An angle reduced into 0..2π (the float remainder by 6.2831855).
  static float reducedAngle(float angle);

 private:
  // The label's top-left corner beside the anchor, on the side facing the
  // centre (inner) or away from it.
  plat::cg::Point labelBesideAnchor(double x, double y, std::int64_t index, plat::cg::Size size,
                                    bool inner);

  std::int64_t startAngle_ = 0;
  std::int64_t endAngle_ = 360;
  float circularCoefficient_ = 0.8f;
  KRCircularDataMarkerPosition dataMarkerPosition_ = KRCircularDataMarkerPosition::Inside;
  KRConnectorLineType connectorLineType_ = KRConnectorLineType::Line;
  float explodeRadius_ = 15;
  plat::cg::ColorRef borderColor_;
  double borderWidth_ = 2;
  bool enableSmartLabels_ = false;
  float labelExtendLeft_;
  float labelExtendRight_;
  plat::cg::Point center_;
  std::vector<std::string> formattedYValues_;
  std::vector<plat::cg::Rect> rectCollection_;
  plat::cg::Rect prevRect_;
};

}  // namespace kr
