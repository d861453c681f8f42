#include "engine/core/KRDataMarkerLabelStyle.h"

#include "platform/text/Font.h"

namespace kr {

KRDataMarkerLabelStyle::KRDataMarkerLabelStyle() {
  // The base constructor set its own defaults; these replace them without a
  // report (nothing observes a style under construction).
  setFont(plat::text::Font::named(kDefaultFontName, kDefaultFontSize));
  setMargin({2, 3, 2, 3});
  setBorderWidth(1);
}

std::shared_ptr<KRChartKeyNotification> KRDataMarkerLabelStyle::copy() const {
  return std::make_shared<KRDataMarkerLabelStyle>();
}

void KRDataMarkerLabelStyle::setLabelPadding(double padding) {
  changeFiniteValue(labelPadding_, padding, kLabelPaddingKey);
}

void KRDataMarkerLabelStyle::setOffsetX(double offset) {
  changeFiniteValue(offsetX_, offset, kOffsetXKey);
}

void KRDataMarkerLabelStyle::setOffsetY(double offset) {
  changeFiniteValue(offsetY_, offset, kOffsetYKey);
}

void KRDataMarkerLabelStyle::setLabelPosition(KRDataMarkerLabelPosition position) {
  changeValue(labelPosition_, position, kLabelPositionKey);
}

void KRDataMarkerLabelStyle::setAngle(int degrees) {
  changeValue(angle_, degrees, kAngleKey);
}

}  // namespace kr
