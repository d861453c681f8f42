#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/KRLabelStyle.h"

namespace kr {

// Where a series places a data-marker label relative to its point; each series
// kind interprets it (automatic, on the inner side towards the baseline, on the
// outer side, centred on the point).
enum class KRDataMarkerLabelPosition : int {
  Auto = 0,
  Inner = 1,
  Outer = 2,
  Center = 3,
};

// The look of the value labels beside a series' data points. It keeps the label
// style's settings (with other defaults) and adds the gap to the point, a shift,
// the placement and a rotation, all applied by the series. Every key, its own
// included, is "KRLabelStyle." followed by the property name.
//
// Defaults: font "HelveticaNeue-Bold" 11, no colours, no formatter (the data
// marker installs one), border width 1, margin top 2, left 3, bottom 2, right 3,
// padding 3, no offset, automatic placement, angle 0. Non-finite padding and
// offsets are refused.
class KRDataMarkerLabelStyle : public KRLabelStyle {
 public:
  static constexpr std::string_view kLabelPaddingKey = "KRLabelStyle.labelPadding";
  static constexpr std::string_view kOffsetXKey = "KRLabelStyle.offsetX";
  static constexpr std::string_view kOffsetYKey = "KRLabelStyle.offsetY";
  static constexpr std::string_view kLabelPositionKey = "KRLabelStyle.labelPosition";
  static constexpr std::string_view kAngleKey = "KRLabelStyle.angle";
  static constexpr std::string_view kDefaultFontName = "HelveticaNeue-Bold";
  static constexpr double kDefaultFontSize = 11;

  KRDataMarkerLabelStyle();

  std::string className() const override { return "KRDataMarkerLabelStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  // Points between a point and its label when there is no connector line.
  double labelPadding() const { return labelPadding_; }
  void setLabelPadding(double padding);
  double offsetX() const { return offsetX_; }
  void setOffsetX(double offset);
  double offsetY() const { return offsetY_; }
  void setOffsetY(double offset);
  // Any integer is stored; values outside the enumeration place like Outer.
  KRDataMarkerLabelPosition labelPosition() const { return labelPosition_; }
  void setLabelPosition(KRDataMarkerLabelPosition position);
  // Whole degrees.
  int angle() const { return angle_; }
  void setAngle(int degrees);

 private:
  double labelPadding_ = 3;
  double offsetX_ = 0;
  double offsetY_ = 0;
  KRDataMarkerLabelPosition labelPosition_ = KRDataMarkerLabelPosition::Auto;
  int angle_ = 0;
};

}  // namespace kr
