/*
 * Builds the legend text's default font and colour, and passes each setter's new value with its
 * key to the inherited change helpers.
 */
#include "engine/core/KRLegendLabelStyle.h"

namespace kr {

// The grey is opaque (alpha 1); the margin's default sits in the header.
KRLegendLabelStyle::KRLegendLabelStyle()
    : font_(plat::text::Font::systemFont(kDefaultFontSize)),
      color_(plat::cg::Color::rgba(kDefaultGrey, kDefaultGrey, kDefaultGrey, 1)) {}

std::shared_ptr<KRChartKeyNotification> KRLegendLabelStyle::copy() const {
  return std::make_shared<KRLegendLabelStyle>();
}

void KRLegendLabelStyle::setFont(plat::text::FontRef font) {
  changeValue(font_, std::move(font), kFontKey);
}

void KRLegendLabelStyle::setColor(plat::cg::ColorRef color) {
  changeValue(color_, std::move(color), kColorKey);
}

void KRLegendLabelStyle::setMargin(const plat::cg::EdgeInsets& margin) {
  changeFiniteInsets(margin_, margin, kMarginKey);
}

}  // namespace kr
