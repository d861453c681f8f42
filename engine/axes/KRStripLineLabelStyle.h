#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/KRLabelStyle.h"

namespace kr {

// Where a strip line's label sits in its band, along either direction.
enum class KRStripLineLabelAlignment : int {
  Start = 0,  // left, or top
  End = 1,    // right, or bottom
  Center = 2,
};

// The look of a strip line's text label: the label style's font, colours,
// border and margin (the base's defaults: "Helvetica neue" 9, margin 1, border
// width 1) with black text, plus its alignment in the band and a rotation about
// its own centre. Its observer is the strip line that owns it.
class KRStripLineLabelStyle : public KRLabelStyle {
 public:
  static constexpr std::string_view kHorizontalAlignmentKey = "horizontalAlignment";
  static constexpr std::string_view kVerticalAlignmentKey = "verticalAlignment";
  static constexpr std::string_view kAngleKey = "angle";

  // Black text, centred both ways, not rotated.
  KRStripLineLabelStyle();

  std::string className() const override { return "KRStripLineLabelStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  KRStripLineLabelAlignment horizontalAlignment() const { return horizontalAlignment_; }
  void setHorizontalAlignment(KRStripLineLabelAlignment alignment);
  KRStripLineLabelAlignment verticalAlignment() const { return verticalAlignment_; }
  void setVerticalAlignment(KRStripLineLabelAlignment alignment);
  // Degrees, clockwise on the screen. A non-finite angle is refused.
  float angle() const { return angle_; }
  void setAngle(float degrees);

 private:
  KRStripLineLabelAlignment horizontalAlignment_ = KRStripLineLabelAlignment::Center;
  KRStripLineLabelAlignment verticalAlignment_ = KRStripLineLabelAlignment::Center;
  float angle_ = 0;
};

}  // namespace kr
