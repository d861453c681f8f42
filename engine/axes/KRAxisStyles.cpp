/*
 * Gives the axis styles their defaults and reports their changes. A setter here passes the stored
 * member, the new value and a key to changeValue, and the constructors set their defaults through
 * setters too. A copy is built by the default constructor, so it carries none of the settings of
 * the style it is made from.
 */
#include "engine/axes/KRAxisStyles.h"

#include <cmath>

#include "platform/foundation/Array.h"

namespace kr {

KRAxisTitleStyle::KRAxisTitleStyle() {
  setFont(plat::text::Font::named(kDefaultFontName, kDefaultFontSize));
  setColor(plat::cg::Color::blackColor());
}

std::shared_ptr<KRChartKeyNotification> KRAxisTitleStyle::copy() const {
  return std::make_shared<KRAxisTitleStyle>();
}

void KRAxisTitleStyle::setText(std::string text) {
  changeValue(text_, std::move(text), kTextKey);
}

KRAxisLabelStyle::KRAxisLabelStyle() {
  setFont(plat::text::Font::systemFont(kDefaultFontSize));
  setColor(plat::cg::Color::rgba(kDefaultGrey, kDefaultGrey, kDefaultGrey, 1));
}

std::shared_ptr<KRChartKeyNotification> KRAxisLabelStyle::copy() const {
  return std::make_shared<KRAxisLabelStyle>();
}

void KRAxisLabelStyle::setLabelsPosition(KRAxisLabelsPosition position) {
  changeValue(labelsPosition_, position, kLabelsPositionKey);
}

void KRAxisDashedLineStyle::setDashes(std::shared_ptr<const plat::ns::Array> dashes) {
  changeValue(dashes_, std::move(dashes), kDashesKey);
}

KRAxisLineStyle::KRAxisLineStyle() {
  setLineColor(plat::cg::Color::lightGrayColor());
  setLineWidth(plat::ns::Value::integer(1));
}

std::shared_ptr<KRChartKeyNotification> KRAxisLineStyle::copy() const {
  return std::make_shared<KRAxisLineStyle>();
}

KRAxisGridLineStyle::KRAxisGridLineStyle() {
  setLineColor(plat::cg::Color::lightGrayColor());
  setLineWidth(plat::ns::Value::number(kDefaultLineWidth));
}

std::shared_ptr<KRChartKeyNotification> KRAxisGridLineStyle::copy() const {
  return std::make_shared<KRAxisGridLineStyle>();
}

KRAxisTickStyle::KRAxisTickStyle() {
  setLineColor(plat::cg::Color::lightGrayColor());
}

// Runs the plain constructor first for the colour, then sets both values. A size that is refused
// leaves the length absent.
KRAxisTickStyle::KRAxisTickStyle(plat::ns::Value lineWidth, plat::ns::Value lineSize)
    : KRAxisTickStyle() {
  setLineWidth(std::move(lineWidth));
  setLineSize(std::move(lineSize));
}

std::shared_ptr<KRChartKeyNotification> KRAxisTickStyle::copy() const {
  return std::make_shared<KRAxisTickStyle>();
}

void KRAxisTickStyle::setLineSize(plat::ns::Value size) {
  // Tests the float reading because KRLineStyleLength reads the length as a float too. A refused
  // size returns before changeValue, so the old length stays and no key is reported.
  if (!std::isfinite(size.floatValue())) return;
  changeValue(lineSize_, std::move(size), kLineSizeKey);
}

void KRAxisTickStyle::setTickPosition(KRAxisTickPosition position) {
  changeValue(tickPosition_, position, kTickPositionKey);
}

// Turns NaN and the infinities into 0 before they reach a measure or a stroke. A negative length
// passes through as it is.
float KRLineStyleLength(const plat::ns::Value& value) {
  const float length = value.floatValue();
  return std::isfinite(length) ? length : 0;
}

}  // namespace kr
