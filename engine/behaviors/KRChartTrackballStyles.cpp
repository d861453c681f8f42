/*
 * Gives the trackball's line, marker and label styles their default look and handles their changes
 * and copies. The setters hand the field, the new value and the property's key to a shared change
 * helper, so a property added here needs its own key. The marker and label copies carry the
 * current values over, while the line style's copy starts again from the defaults.
 */
#include "engine/behaviors/KRChartTrackballStyles.h"

#include <utility>

#include "platform/foundation/Array.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/text/Font.h"

namespace kr {

KRChartTrackballLineStyle::KRChartTrackballLineStyle() {
  // Colour and width belong to the base class, so its setters replace the base defaults here.
  setLineColor(plat::cg::Color::blackColor());
  setLineWidth(plat::ns::Value::number(1.5));
}

std::shared_ptr<KRChartKeyNotification> KRChartTrackballLineStyle::copy() const {
  return std::make_shared<KRChartTrackballLineStyle>();
}

void KRChartTrackballLineStyle::setVisible(bool visible) {
  changeValue(visible_, visible, kVisibleKey);
}

void KRChartTrackballLineStyle::setDashes(std::shared_ptr<const plat::ns::Array> dashes) {
  changeValue(dashes_, std::move(dashes), kDashesKey);
}

KRChartTrackballMarkerStyle::KRChartTrackballMarkerStyle()
    : borderColor_(plat::cg::Color::clearColor()) {}

std::shared_ptr<KRChartTrackballMarkerStyle> KRChartTrackballMarkerStyle::copyStyle() const {
  // The fields are written directly, past the change helpers, so filling the copy raises no
  // change. A new field has to be added to this list by hand.
  auto copy = std::make_shared<KRChartTrackballMarkerStyle>();
  copy->color_ = color_;
  copy->borderColor_ = borderColor_;
  copy->borderWidth_ = borderWidth_;
  copy->height_ = height_;
  copy->width_ = width_;
  copy->markerType_ = markerType_;
  copy->visible_ = visible_;
  return copy;
}

void KRChartTrackballMarkerStyle::setVisible(bool visible) {
  changeValue(visible_, visible, kVisibleKey);
}
void KRChartTrackballMarkerStyle::setWidth(float width) {
  changeFiniteValue(width_, width, kWidthKey);
}
void KRChartTrackballMarkerStyle::setHeight(float height) {
  changeFiniteValue(height_, height, kHeightKey);
}
void KRChartTrackballMarkerStyle::setColor(plat::cg::ColorRef color) {
  changeValue(color_, std::move(color), kColorKey);
}
void KRChartTrackballMarkerStyle::setBorderWidth(float width) {
  changeFiniteValue(borderWidth_, width, kBorderWidthKey);
}
void KRChartTrackballMarkerStyle::setBorderColor(plat::cg::ColorRef color) {
  changeValue(borderColor_, std::move(color), kBorderColorKey);
}
void KRChartTrackballMarkerStyle::setMarkerType(std::int64_t type) {
  changeValue(markerType_, type, kMarkerTypeKey);
}

KRChartTrackballLabelStyle::KRChartTrackballLabelStyle() {
  setBorderColor(plat::cg::Color::blackColor());
  setBorderWidth(0.1f);
  setMargin({3, 3, 3, 3});
  setFont(plat::text::Font::named("HelveticaNeue-Bold", 11));
  // The pattern shows at most two decimals and drops trailing zeros: 12.346 reads 12.35 and 12.50
  // reads 12.5.
  setLabelFormatter(plat::ns::NumberFormatter::make("#.##"));
}

std::shared_ptr<KRChartTrackballLabelStyle> KRChartTrackballLabelStyle::copyStyle() const {
  // The constructor has already set the label defaults, so each value has to be written over them.
  auto copy = std::make_shared<KRChartTrackballLabelStyle>();
  copy->setColor(color());
  copy->setBackgroundColor(backgroundColor());
  copy->setBorderColor(borderColor());
  copy->setBorderWidth(borderWidth());
  copy->setFont(font());
  copy->setMargin(margin());
  copy->setLabelFormatter(labelFormatter());
  copy->visible_ = visible_;
  return copy;
}

void KRChartTrackballLabelStyle::setVisible(bool visible) {
  changeValue(visible_, visible, kVisibleKey);
}

}  // namespace kr
