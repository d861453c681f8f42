#pragma once

#include <string>
#include <utility>

#include "platform/foundation/Object.h"

namespace kr {

// One label of an axis: its value on the axis (a point index on category
// axes; a value, not an exponent, on logarithmic axes) and its text. The label
// layout sets `visible` while measuring; `angle` is the direction (degrees) of
// an angular label of a polar or radar chart.
class KRAxisLabel : public plat::ns::Object {
 public:
  KRAxisLabel(double position, std::string formattedLabel)
      : position_(position), formattedLabel_(std::move(formattedLabel)) {}

  std::string className() const override { return "KRAxisLabel"; }

  double position() const { return position_; }
  void setPosition(double position) { position_ = position; }
  const std::string& formattedLabel() const { return formattedLabel_; }
  void setFormattedLabel(std::string text) { formattedLabel_ = std::move(text); }
  bool isVisible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }
  double angle() const { return angle_; }
  void setAngle(double degrees) { angle_ = degrees; }

 private:
  double position_;
  std::string formattedLabel_;
  bool visible_ = false;
  double angle_ = 0;
};

}  // namespace kr
