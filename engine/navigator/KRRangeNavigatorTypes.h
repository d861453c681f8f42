#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

// The range navigator's enumerations and its scale label. The settings that
// hold an enumeration store a plain integer, so that a value outside the list
// has a defined meaning (the thumb grip, an outside band, a centred text).

namespace kr {

enum KRRangeNavigatorIntervalType : int {
  KRRangeNavigatorIntervalTypeYear = 0,
  KRRangeNavigatorIntervalTypeQuarter = 1,
  KRRangeNavigatorIntervalTypeMonth = 2,
  KRRangeNavigatorIntervalTypeWeek = 3,
  KRRangeNavigatorIntervalTypeDay = 4,
  KRRangeNavigatorIntervalTypeHour = 5,
};

enum KRRangeNavigatorTooltipDisplayMode : int {
  KRRangeNavigatorTooltipDisplayModeAlways = 0,
  KRRangeNavigatorTooltipDisplayModeOnTouch = 1,
};

// Any other value draws the grip.
enum KRRangeNavigatorThumbShape : int {
  KRRangeNavigatorThumbShapeGrip = 0,
  KRRangeNavigatorThumbShapeEllipse = 1,
  KRRangeNavigatorThumbShapeRectangle = 2,
  KRRangeNavigatorThumbShapeDiamond = 3,
  KRRangeNavigatorThumbShapeLeftArrow = 4,
  KRRangeNavigatorThumbShapeRightArrow = 5,
};

// Inside: the band lies over the content; any non-zero value gives the band a
// strip of its own.
enum KRRangeNavigatorScalePosition : int {
  KRRangeNavigatorScalePositionInside = 0,
  KRRangeNavigatorScalePositionOutside = 1,
};

// One label of a scale, covering the interval between two label dates. The
// delegate may rewrite the text or hide the label; neither is announced. An
// object like the other engine classes, so that it can be told apart and
// handed on by identity.
class KRRangeNavigatorLabel : public plat::ns::Object {
 public:
  KRRangeNavigatorLabel() = default;
  explicit KRRangeNavigatorLabel(std::string text) : text_(std::move(text)) {}

  std::string className() const override { return "KRRangeNavigatorLabel"; }

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  bool isVisible() const { return visible_; }
  void setIsVisible(bool visible) { visible_ = visible; }

 private:
  std::string text_;
  bool visible_ = true;
};

using KRRangeNavigatorLabelList = std::vector<std::shared_ptr<KRRangeNavigatorLabel>>;

}  // namespace kr
