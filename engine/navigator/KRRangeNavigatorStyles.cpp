/*
 * Builds the default looks of the thumbs, tooltips and scales, and turns each later change into a
 * notification. A setter hands its field, the new value and a key to the change helpers inherited
 * from the notification base; the inset setters announce the change themselves. Thumb and tooltip
 * styles each report a single key, so an observer learns that the style changed but not which
 * property. The scale style picks among three keys, and that choice decides how much the navigator
 * redoes, so a new scale setter must use the key that matches its effect on layout.
 */
#include "engine/navigator/KRRangeNavigatorStyles.h"

#include <cmath>

#include "platform/foundation/Array.h"
#include "platform/foundation/DateFormatter.h"

namespace kr {

namespace {

// Family of the default fonts: 10 points in the tooltips, 9 points for both plain and selected
// scale labels.
constexpr std::string_view kNavigatorFontFamily = "Helvetica neue";

// One NaN or infinite edge rejects the whole set: {4, NaN, 4, 4} fails even though three edges are
// usable. Negative insets pass.
bool insetsAreFinite(const plat::cg::EdgeInsets& insets) {
  return std::isfinite(insets.top) && std::isfinite(insets.left) && std::isfinite(insets.bottom) &&
         std::isfinite(insets.right);
}

}  // namespace

// The colour is made on the first call and the same object is handed out afterwards. Since setters
// compare colours by identity, setting this accent on a style that still has it as default reports
// nothing.
plat::cg::ColorRef KRRangeNavigatorAccentColor() {
  static const plat::cg::ColorRef color = plat::cg::Color::rgba(0, 113.0 / 255.0, 1, 1);
  return color;
}

// Shared like the accent colour. A default scale style uses this one object for band fill and
// border, selected or not, so the borders blend into the bands until a colour is set.
plat::cg::ColorRef KRRangeNavigatorScaleGreyColor() {
  static const plat::cg::ColorRef color =
      plat::cg::Color::rgba(239.0 / 255.0, 239.0 / 255.0, 244.0 / 255.0, 1);
  return color;
}

// ---- Thumb style ---------------------------------------------------------------------------

KRRangeNavigatorThumbStyle::KRRangeNavigatorThumbStyle()
    : lineColor_(KRRangeNavigatorAccentColor()),
      backgroundColor_(plat::cg::Color::whiteColor()),
      borderColor_(KRRangeNavigatorAccentColor()) {}

std::shared_ptr<KRChartKeyNotification> KRRangeNavigatorThumbStyle::copy() const {
  return std::make_shared<KRRangeNavigatorThumbStyle>();
}

void KRRangeNavigatorThumbStyle::setLineColor(plat::cg::ColorRef color) {
  changeValue(lineColor_, std::move(color), kKey);
}
void KRRangeNavigatorThumbStyle::setLineWidth(float width) {
  changeFiniteValue(lineWidth_, width, kKey);
}
// Arrays are compared by identity, so a new array with the same dash lengths still counts as a
// change.
void KRRangeNavigatorThumbStyle::setLineDashes(std::shared_ptr<const plat::ns::Array> dashes) {
  changeValue(lineDashes_, std::move(dashes), kKey);
}
void KRRangeNavigatorThumbStyle::setBackgroundColor(plat::cg::ColorRef color) {
  changeValue(backgroundColor_, std::move(color), kKey);
}
void KRRangeNavigatorThumbStyle::setBorderColor(plat::cg::ColorRef color) {
  changeValue(borderColor_, std::move(color), kKey);
}
void KRRangeNavigatorThumbStyle::setBorderWidth(float width) {
  changeFiniteValue(borderWidth_, width, kKey);
}
// The value is stored unchecked. Going from 0 to 9 reports a change although both draw the grip.
void KRRangeNavigatorThumbStyle::setShape(int shape) {
  changeValue(shape_, shape, kKey);
}
void KRRangeNavigatorThumbStyle::setHeight(float height) {
  changeFiniteValue(height_, height, kKey);
}
// The width also moves the track: the default 13 gives a margin of 6.5 on this thumb's side. The
// key is the same as for a colour, so whoever handles it must allow for changed geometry.
void KRRangeNavigatorThumbStyle::setWidth(float width) {
  changeFiniteValue(width_, width, kKey);
}

// ---- Tooltip style -------------------------------------------------------------------------

KRRangeNavigatorTooltipStyle::KRRangeNavigatorTooltipStyle()
    : textColor_(plat::cg::Color::whiteColor()),
      backgroundColor_(KRRangeNavigatorAccentColor()),
      borderColor_(KRRangeNavigatorAccentColor()),
      font_(plat::text::Font::named(kNavigatorFontFamily, 10)),
      labelFormatter_(plat::ns::DateFormatter::make(kDefaultDateFormat)),
      defaultLabelFormatter_(labelFormatter_) {}

KRRangeNavigatorTooltipStyle::~KRRangeNavigatorTooltipStyle() = default;

// The new style makes its own formatter, so hasDefaultLabelFormatter() is true for it even when
// this style carries one set by the application.
std::shared_ptr<KRChartKeyNotification> KRRangeNavigatorTooltipStyle::copy() const {
  return std::make_shared<KRRangeNavigatorTooltipStyle>();
}

void KRRangeNavigatorTooltipStyle::setTextColor(plat::cg::ColorRef color) {
  changeValue(textColor_, std::move(color), kKey);
}
void KRRangeNavigatorTooltipStyle::setBackgroundColor(plat::cg::ColorRef color) {
  changeValue(backgroundColor_, std::move(color), kKey);
}
void KRRangeNavigatorTooltipStyle::setBorderColor(plat::cg::ColorRef color) {
  changeValue(borderColor_, std::move(color), kKey);
}
void KRRangeNavigatorTooltipStyle::setBorderWidth(float width) {
  changeFiniteValue(borderWidth_, width, kKey);
}
void KRRangeNavigatorTooltipStyle::setFont(plat::text::FontRef font) {
  changeValue(font_, std::move(font), kKey);
}
// Only the current formatter is replaced. The style keeps its own one as well, so
// hasDefaultLabelFormatter() turns false here and becomes true again if that same object is set
// back.
void KRRangeNavigatorTooltipStyle::setLabelFormatter(
    std::shared_ptr<plat::ns::DateFormatter> formatter) {
  changeValue(labelFormatter_, std::move(formatter), kKey);
}
void KRRangeNavigatorTooltipStyle::setMargin(const plat::cg::EdgeInsets& margin) {
  // Leaving before willChangeValueForKey keeps the will and did calls paired; the old margin stays
  // and observers hear nothing.
  if (!insetsAreFinite(margin)) return;
  willChangeValueForKey(kKey);
  margin_ = margin;
  didChangeValueForKey(kKey);
}

// ---- Scale style ---------------------------------------------------------------------------

KRRangeNavigatorScaleStyle::KRRangeNavigatorScaleStyle()
    : gridLineColor_(plat::cg::Color::blackColor()),
      tickColor_(plat::cg::Color::rgba(0.6, 0.6, 0.6, 0.05)),
      labelTextColor_(plat::cg::Color::blackColor()),
      labelFont_(plat::text::Font::named(kNavigatorFontFamily, 9)),
      labelBackgroundColor_(KRRangeNavigatorScaleGreyColor()),
      labelBorderColor_(KRRangeNavigatorScaleGreyColor()),
      selectedLabelTextColor_(KRRangeNavigatorAccentColor()),
      selectedLabelFont_(plat::text::Font::named(kNavigatorFontFamily, 9)),
      selectedLabelBackgroundColor_(KRRangeNavigatorScaleGreyColor()),
      selectedLabelBorderColor_(KRRangeNavigatorScaleGreyColor()) {}

std::shared_ptr<KRChartKeyNotification> KRRangeNavigatorScaleStyle::copy() const {
  return std::make_shared<KRRangeNavigatorScaleStyle>();
}

// Showing or hiding the lines leaves the label dates alone, so the grid-line key is enough.
void KRRangeNavigatorScaleStyle::setShowGridLines(bool show) {
  changeValue(showGridLines_, show, kGridLineKey);
}
void KRRangeNavigatorScaleStyle::setGridLineColor(plat::cg::ColorRef color) {
  changeValue(gridLineColor_, std::move(color), kGridLineKey);
}
void KRRangeNavigatorScaleStyle::setGridLineDashes(std::shared_ptr<const plat::ns::Array> dashes) {
  changeValue(gridLineDashes_, std::move(dashes), kGridLineKey);
}
void KRRangeNavigatorScaleStyle::setGridLineWidth(float width) {
  changeFiniteValue(gridLineWidth_, width, kGridLineKey);
}
// Ticks are drawn by the label layer, not the grid-line layer, hence the label key.
void KRRangeNavigatorScaleStyle::setTickColor(plat::cg::ColorRef color) {
  changeValue(tickColor_, std::move(color), kLabelKey);
}
void KRRangeNavigatorScaleStyle::setTickWidth(float width) {
  changeFiniteValue(tickWidth_, width, kLabelKey);
}
void KRRangeNavigatorScaleStyle::setLabelTextColor(plat::cg::ColorRef color) {
  changeValue(labelTextColor_, std::move(color), kLabelKey);
}
// A font changes the measured size of the text, and with it the band height and the formats that
// fit, so a redraw alone would leave the old layout in place.
void KRRangeNavigatorScaleStyle::setLabelFont(plat::text::FontRef font) {
  changeValue(labelFont_, std::move(font), kNewLabelKey);
}
void KRRangeNavigatorScaleStyle::setLabelBackgroundColor(plat::cg::ColorRef color) {
  changeValue(labelBackgroundColor_, std::move(color), kLabelKey);
}
void KRRangeNavigatorScaleStyle::setLabelBorderColor(plat::cg::ColorRef color) {
  changeValue(labelBorderColor_, std::move(color), kLabelKey);
}
void KRRangeNavigatorScaleStyle::setLabelBorderWidth(float width) {
  changeFiniteValue(labelBorderWidth_, width, kLabelKey);
}
void KRRangeNavigatorScaleStyle::setLabelMargin(const plat::cg::EdgeInsets& margin) {
  if (!insetsAreFinite(margin)) return;
  // The assignment must stay between the two calls, and both must name the same key.
  willChangeValueForKey(kNewLabelKey);
  labelMargin_ = margin;
  didChangeValueForKey(kNewLabelKey);
}
// Alignment shifts text within its band without resizing it, so a redraw will do. Going from 1 to
// 3 still reports, though both centre the text.
void KRRangeNavigatorScaleStyle::setLabelTextAlignment(int alignment) {
  changeValue(labelTextAlignment_, alignment, kLabelKey);
}
void KRRangeNavigatorScaleStyle::setSelectedLabelTextColor(plat::cg::ColorRef color) {
  changeValue(selectedLabelTextColor_, std::move(color), kLabelKey);
}
// A selected label's font takes part in layout just as the plain one does.
void KRRangeNavigatorScaleStyle::setSelectedLabelFont(plat::text::FontRef font) {
  changeValue(selectedLabelFont_, std::move(font), kNewLabelKey);
}
void KRRangeNavigatorScaleStyle::setSelectedLabelBackgroundColor(plat::cg::ColorRef color) {
  changeValue(selectedLabelBackgroundColor_, std::move(color), kLabelKey);
}
void KRRangeNavigatorScaleStyle::setSelectedLabelBorderColor(plat::cg::ColorRef color) {
  changeValue(selectedLabelBorderColor_, std::move(color), kLabelKey);
}
void KRRangeNavigatorScaleStyle::setSelectedLabelBorderWidth(float width) {
  changeFiniteValue(selectedLabelBorderWidth_, width, kLabelKey);
}
void KRRangeNavigatorScaleStyle::setSelectedLabelMargin(const plat::cg::EdgeInsets& margin) {
  if (!insetsAreFinite(margin)) return;
  willChangeValueForKey(kNewLabelKey);
  selectedLabelMargin_ = margin;
  didChangeValueForKey(kNewLabelKey);
}
void KRRangeNavigatorScaleStyle::setSelectedLabelTextAlignment(int alignment) {
  changeValue(selectedLabelTextAlignment_, alignment, kLabelKey);
}
// Any integer is kept. Going from 1 to 2 triggers a new layout although both mean outside.
void KRRangeNavigatorScaleStyle::setPosition(int position) {
  changeValue(position_, position, kNewLabelKey);
}
void KRRangeNavigatorScaleStyle::setIsVisible(bool visible) {
  changeValue(visible_, visible, kNewLabelKey);
}

}  // namespace kr
