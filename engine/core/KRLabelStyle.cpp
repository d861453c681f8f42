/*
 * Sets a label style's defaults and routes each setter through the inherited change helpers,
 * passing the field, its new value and the key that names the setting to the owner.
 */
#include "engine/core/KRLabelStyle.h"

#include "platform/foundation/Formatter.h"

namespace kr {

// Only the font needs building here; the other defaults are member initializers in the header.
KRLabelStyle::KRLabelStyle() : font_(plat::text::Font::named(kDefaultFontName, kDefaultFontSize)) {}

std::shared_ptr<KRChartKeyNotification> KRLabelStyle::copy() const {
  return std::make_shared<KRLabelStyle>();
}

void KRLabelStyle::setLabelFormatter(std::shared_ptr<plat::ns::Formatter> formatter) {
  changeValue(labelFormatter_, std::move(formatter), kLabelFormatterKey);
}

void KRLabelStyle::setColor(plat::cg::ColorRef color) {
  changeValue(color_, std::move(color), kColorKey);
}

void KRLabelStyle::setFont(plat::text::FontRef font) {
  changeValue(font_, std::move(font), kFontKey);
}

void KRLabelStyle::setBackgroundColor(plat::cg::ColorRef color) {
  changeValue(backgroundColor_, std::move(color), kBackgroundColorKey);
}

void KRLabelStyle::setBorderColor(plat::cg::ColorRef color) {
  changeValue(borderColor_, std::move(color), kBorderColorKey);
}

void KRLabelStyle::setBorderWidth(float width) {
  // Floats and insets take the finite-checking helpers, so a NaN width leaves the old one in
  // place.
  changeFiniteValue(borderWidth_, width, kBorderWidthKey);
}

void KRLabelStyle::setMargin(const plat::cg::EdgeInsets& margin) {
  changeFiniteInsets(margin_, margin, kMarginKey);
}

}  // namespace kr
