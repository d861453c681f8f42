/*
 * Gives the label its starting font and black background, and sends both property setters through
 * one inherited helper, which gets the field, the new value and the property's key. Visibility and
 * alignment start from their in-class initialisers, not from the constructor.
 */
#include "engine/axes/KRChartTrackballAxisLabelStyle.h"

#include "platform/graphics/Color.h"
#include "platform/text/Font.h"

namespace kr {

KRChartTrackballAxisLabelStyle::KRChartTrackballAxisLabelStyle() {
  setFont(plat::text::Font::named(kDefaultFontName, kDefaultFontSize));
  setBackgroundColor(plat::cg::Color::blackColor());
}

std::shared_ptr<KRChartKeyNotification> KRChartTrackballAxisLabelStyle::copy() const {
  return std::make_shared<KRChartTrackballAxisLabelStyle>();
}

void KRChartTrackballAxisLabelStyle::setVisible(bool visible) {
  changeValue(visible_, visible, kVisibleKey);
}

void KRChartTrackballAxisLabelStyle::setLabelAlignment(long long alignment) {
  changeValue(labelAlignment_, alignment, kLabelAlignmentKey);
}

}  // namespace kr
