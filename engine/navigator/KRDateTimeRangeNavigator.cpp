/*
 * Runs a view for picking a date range inside a longer date span, keeping its dates, thumb
 * positions, layer frames and redraws in step. Setters store a value and report a key, which
 * notifyObserverForKey turns into a layout pass, a full redraw or the redraw of one layer. The
 * range is held twice, as dates and as seconds after the minimum: setSliderValues goes from dates
 * to seconds, needsDisplayThumb goes back. A changed date must therefore pass through
 * setSliderValues before a redraw, or the old seconds overwrite it. The layout pass puts the dates
 * in order, places the frames and fixes the track length that the thumb positions are computed
 * from.
 */
#include "engine/navigator/KRDateTimeRangeNavigator.h"

#include <algorithm>
#include <utility>

#include "engine/axes/KRDateTimeAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRDrawing.h"
#include "engine/navigator/KRRangeNavigatorDelegate.h"
#include "engine/navigator/KRRangeNavigatorLayers.h"
#include "engine/navigator/KRRangeNavigatorStyles.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace kr {

using plat::cg::Rect;
using plat::ns::CalendarUnit;
using plat::ns::Date;

namespace {

// A redraw-on-resize layer at the screen's scale that draws for the navigator.
template <class L>
std::shared_ptr<L> makeNavigatorLayer(const std::weak_ptr<KRDateTimeRangeNavigator>& navigator) {
  auto layer = std::make_shared<L>();
  layer->setRangeNavigator(navigator);
  // Without the screen's scale the layer would draw at one pixel per point and look blurred on a
  // high-density screen.
  layer->setContentsScale(plat::ui::Screen::main().scale());
  layer->setNeedsDisplayOnBoundsChange(true);
  return layer;
}

// The date setters let a date through on this test alone. What they store is later compared,
// clamped and turned into seconds, which needs an ordered, finite value.
bool usableDate(const std::optional<Date>& date) {
  return date && date->isValid();
}

}  // namespace

// Creation takes two steps because the setup hands references to the navigator to its styles,
// layers and tap recogniser. Those need an owning shared pointer, which does not exist yet while
// the constructor runs.
std::shared_ptr<KRDateTimeRangeNavigator> KRDateTimeRangeNavigator::make(const Rect& frame) {
  auto navigator = std::make_shared<KRDateTimeRangeNavigator>(frame);
  navigator->setDefaultProperties();
  navigator->setBackgroundColor(plat::cg::Color::clearColor());
  return navigator;
}

KRDateTimeRangeNavigator::KRDateTimeRangeNavigator(const Rect& frame) : plat::ui::View(frame) {}

// Ends both pending timers, so that neither fires for a navigator that is gone.
KRDateTimeRangeNavigator::~KRDateTimeRangeNavigator() {
  if (timer_) timer_->invalidate();
  if (timerTooltip_) timerTooltip_->invalidate();
}

// Needs a shared owner to exist already, so it is of no use in the constructor.
std::shared_ptr<KRDateTimeRangeNavigator> KRDateTimeRangeNavigator::self() {
  return std::static_pointer_cast<KRDateTimeRangeNavigator>(sharedView());
}

// The order matters: the scale styles and the calendar must exist before setInternalProperties,
// which passes them to the label layers and the formatters, and the content container it creates
// must exist before setContent adds the chart to it.
void KRDateTimeRangeNavigator::setDefaultProperties() {
  const auto me = self();
  const std::weak_ptr<plat::ns::Object> observer = me;

  leftThumbStyle_ = std::make_shared<KRRangeNavigatorThumbStyle>();
  leftThumbStyle_->setObserver(observer);
  rightThumbStyle_ = std::make_shared<KRRangeNavigatorThumbStyle>();
  rightThumbStyle_->setObserver(observer);

  thumbLayer_ = makeNavigatorLayer<KRRangeNavigatorThumbLayer>(me);
  gridLineLayer_ = makeNavigatorLayer<KRRangeNavigatorGridLineLayer>(me);
  tooltipLayer_ = makeNavigatorLayer<KRRangeNavigatorTooltipLayer>(me);

  tooltipDisplayMode_ = KRRangeNavigatorTooltipDisplayModeOnTouch;
  leftTooltipStyle_ = std::make_shared<KRRangeNavigatorTooltipStyle>();
  leftTooltipStyle_->setObserver(observer);
  rightTooltipStyle_ = std::make_shared<KRRangeNavigatorTooltipStyle>();
  rightTooltipStyle_->setObserver(observer);
  showTooltip_ = true;

  minorScaleStyle_ = std::make_shared<KRRangeNavigatorScaleStyle>();
  minorScaleStyle_->setObserver(observer);
  majorScaleStyle_ = std::make_shared<KRRangeNavigatorScaleStyle>();
  majorScaleStyle_->setObserver(observer);
  majorScaleStyle_->setShowGridLines(false);
  majorScaleStyle_->setGridLineWidth(0.2f);

  enableDeferredUpdate_ = true;
  // From here on the calendar does the date arithmetic below, so it has to be set before the first
  // default date is derived.
  calendar_ = plat::ns::Calendar::current();
  minimum_ = Date(0);
  maximum_ = addingCalendarYear(minimum_);
  viewRangeStart_ =
      calendar_->dateByAddingUnit(CalendarUnit::Month, 5, minimum_).value_or(minimum_);
  // Counts back from the maximum. If the span runs from 1 January 00:00 to the next 1 January in
  // the calendar's time zone, the view range starts on 1 June and ends on 30 August at 23:59.
  plat::ns::DateComponents back;
  back.month = -4;
  back.day = -1;
  back.minute = -1;
  viewRangeEnd_ = calendar_->dateByAddingComponents(back, maximum_).value_or(maximum_);
  allowSnapping_ = false;
  overlayColor_ = plat::cg::Color::rgba(1, 1, 1, 0.5);
  intervals_ = {KRRangeNavigatorIntervalTypeYear,    KRRangeNavigatorIntervalTypeWeek,
                KRRangeNavigatorIntervalTypeQuarter, KRRangeNavigatorIntervalTypeMonth,
                KRRangeNavigatorIntervalTypeHour,    KRRangeNavigatorIntervalTypeDay};
  edgeInsets_ = plat::cg::EdgeInsets::zero();

  setInternalProperties();
  // The values follow the dates from the start, so that a redraw asked for
  // before the first layout does not move the view range to the minimum.
  setSliderValues();

  auto chart = KRChart::make();
  chart->setEdgeInsets(plat::cg::EdgeInsets::zero());
  auto xAxis = KRDateTimeAxis::make();
  xAxis->setShowMajorGridLines(false);
  xAxis->setVisible(false);
  chart->setPrimaryAxis(xAxis);
  auto yAxis = KRNumericalAxis::make();
  yAxis->setShowMajorGridLines(false);
  yAxis->setShowMinorGridLines(false);
  yAxis->setVisible(false);
  chart->setSecondaryAxis(yAxis);
  setContent(chart);

  tapGestureRecognizer_ = std::make_shared<plat::ui::TapGestureRecognizer>();
  tapGestureRecognizer_->setNumberOfTapsRequired(1);
  tapGestureRecognizer_->addTarget(me, &KRDateTimeRangeNavigator::internalTapGestureEvent);
  addGestureRecognizer(tapGestureRecognizer_);
}

void KRDateTimeRangeNavigator::setInternalProperties() {
  const auto me = self();
  lowerLabelLayer_ = makeNavigatorLayer<KRRangeNavigatorLabelLayer>(me);
  // The label layers need no redraw of their own on a resize, because each layout pass ends in
  // needsDisplayLabels, which gives them new labels and positions first.
  lowerLabelLayer_->setNeedsDisplayOnBoundsChange(false);
  lowerLabelLayer_->setScaleStyle(minorScaleStyle_);
  upperLabelLayer_ = makeNavigatorLayer<KRRangeNavigatorLabelLayer>(me);
  upperLabelLayer_->setNeedsDisplayOnBoundsChange(false);
  upperLabelLayer_->setScaleStyle(majorScaleStyle_);
  lowerLabelPositions_.clear();
  upperLabelPositions_.clear();
  lowerLabelTextContainer_.clear();
  upperLabelTextContainer_.clear();
  lowerLabelValuesInDate_.clear();
  upperLabelValuesInDate_.clear();
  labelTextFormatter_ = plat::ns::DateFormatter::make();
  // Has to follow the creation of the label formatter, which would otherwise miss the calendar's
  // time zone.
  applyCalendarTimeZone();
  contentContainer_ = std::make_shared<plat::ui::View>();
  contentContainer_->setBackgroundColor(plat::cg::Color::clearColor());
  isTouchMoved_ = false;
  // Makes the first layout pass attach the content container and the layers; that pass clears the
  // flag, so they are attached once.
  isRequiredLayoutRefresh_ = true;
  isTooltipVisible_ = false;
  loadLocalisedWeekWords();
}

// A lookup that finds nothing gives back the key itself. That is how a missing entry for the
// navigator's own key is noticed, and the plain word is then looked up instead.
void KRDateTimeRangeNavigator::loadLocalisedWeekWords() {
  const auto& bundle = plat::ns::Bundle::main();
  localisedWeekFormat_ = bundle.localizedStringForKeyValueTable(kWeekStringKey, "", "");
  if (localisedWeekFormat_ == kWeekStringKey) {
    localisedWeekFormat_ = bundle.localizedStringForKeyValueTable("Week", "", "");
  }
  localisedWFormat_ = bundle.localizedStringForKeyValueTable(kWStringKey, "", "");
  if (localisedWFormat_ == kWStringKey) {
    localisedWFormat_ = bundle.localizedStringForKeyValueTable("W", "", "");
  }
}

// Adds a year by the calendar and not a fixed number of days, so a year that contains 29 February
// comes out as 366 days.
Date KRDateTimeRangeNavigator::addingCalendarYear(Date date) const {
  // At the end of the calendar's range there is no later year: the span stays
  // empty, which the mapping treats as a span of no length.
  return calendar_->dateByAddingUnit(CalendarUnit::Year, 1, date).value_or(date);
}

void KRDateTimeRangeNavigator::applyCalendarTimeZone() {
  if (!calendar_) return;
  const auto& zone = calendar_->timeZone();
  if (labelTextFormatter_) labelTextFormatter_->setTimeZone(zone);
  for (const auto& style : {leftTooltipStyle_, rightTooltipStyle_}) {
    // A formatter that the application put on a tooltip style keeps its own time zone; the style's
    // default formatter follows the calendar.
    if (style && style->hasDefaultLabelFormatter()) style->labelFormatter()->setTimeZone(zone);
  }
}

// ---- Setters ---------------------------------------------------------------------------------

void KRDateTimeRangeNavigator::willChangeValueForKey(std::string_view) {}

void KRDateTimeRangeNavigator::didChangeValueForKey(std::string_view key) {
  notifyObserverForKey(key);
}

// Pushes the view range forward where the new minimum overtakes it. With a span of days 0 to 365
// and a view range of 100 to 200, a minimum of 150 gives 150 to 200. A minimum of 250 first moves
// both ends to 250, and keepViewRangeInSpan then opens that empty range to 250 to 365. A minimum
// after the maximum is accepted here, and the next layout swaps the two.
void KRDateTimeRangeNavigator::setMinimum(std::optional<Date> minimum) {
  if (!usableDate(minimum) || *minimum == minimum_) return;
  willChangeValueForKey(kMinimumKey);
  minimum_ = *minimum;
  if (minimum_ == maximum_) maximum_ = addingCalendarYear(minimum_);
  if (minimum_ > viewRangeStart_) viewRangeStart_ = minimum_;
  if (minimum_ > viewRangeEnd_) viewRangeEnd_ = minimum_;
  keepViewRangeInSpan();
  // Seconds are counted from the minimum, so both values are out of date once it moves, even if
  // the view range dates stay the same.
  setSliderValues();
  didChangeValueForKey(kMinimumKey);
}

void KRDateTimeRangeNavigator::setMaximum(std::optional<Date> maximum) {
  if (!usableDate(maximum) || *maximum == maximum_) return;
  willChangeValueForKey(kMaximumKey);
  maximum_ = *maximum;
  // With a minimum of day 0 and a view range of 5 to 8, a maximum of 4 pulls both ends to 4, and
  // keepViewRangeInSpan then widens the range to 0 to 4. A maximum equal to the minimum is stored
  // as it is; the layout pass moves it a year on.
  if (viewRangeStart_ > maximum_) viewRangeStart_ = maximum_;
  // The end follows the maximum both ways: a later maximum extends the view
  // range to it, an earlier one cuts the range there.
  viewRangeEnd_ = maximum_;
  keepViewRangeInSpan();
  setSliderValues();
  didChangeValueForKey(kMaximumKey);
}

// Works on the sorted ends because the minimum may lie after the maximum until the next layout,
// and std::clamp requires its low bound not to exceed the high one.
void KRDateTimeRangeNavigator::keepViewRangeInSpan() {
  const Date low = std::min(minimum_, maximum_);
  const Date high = std::max(minimum_, maximum_);
  viewRangeStart_ = std::clamp(viewRangeStart_, low, high);
  viewRangeEnd_ = std::clamp(viewRangeEnd_, low, high);
  if (viewRangeStart_ == viewRangeEnd_) {
    viewRangeStart_ = low;
    viewRangeEnd_ = high;
  }
}

// Stores the date alone. The dispatch for this key derives startValue_ from it before redrawing,
// and without that step the redraw would restore the previous start. A date past the maximum also
// becomes the minimum, not the nearer end.
void KRDateTimeRangeNavigator::setViewRangeStart(std::optional<Date> date) {
  if (!usableDate(date) || *date == viewRangeStart_) return;
  willChangeValueForKey(kViewRangeStartKey);
  viewRangeStart_ = (*date < minimum_ || *date > maximum_) ? minimum_ : *date;
  didChangeValueForKey(kViewRangeStartKey);
}

// Mirrors setViewRangeStart: a date on either side of the span becomes the maximum, and the
// dispatch for the key updates endValue_ before the redraw.
void KRDateTimeRangeNavigator::setViewRangeEnd(std::optional<Date> date) {
  if (!usableDate(date) || *date == viewRangeEnd_) return;
  willChangeValueForKey(kViewRangeEndKey);
  viewRangeEnd_ = (*date > maximum_ || *date < minimum_) ? maximum_ : *date;
  didChangeValueForKey(kViewRangeEndKey);
}

// Returns a copy of the pointer taken under the lock, so the delegate stays alive for the caller
// even if another thread replaces it during a call.
std::shared_ptr<KRRangeNavigatorDelegate> KRDateTimeRangeNavigator::delegate() const {
  std::lock_guard lock(delegateMutex_);
  return delegate_;
}

void KRDateTimeRangeNavigator::setDelegate(std::shared_ptr<KRRangeNavigatorDelegate> delegate) {
  std::shared_ptr<KRRangeNavigatorDelegate> old;
  {
    std::lock_guard lock(delegateMutex_);
    old = std::exchange(delegate_, std::move(delegate));
  }
  // `old` is released here, outside the lock: its destructor may reach back.
}

void KRDateTimeRangeNavigator::setIntervals(std::vector<int> intervals) {
  // The comparison includes the order, so the same types in another order count as a change and
  // cause a new layout.
  if (intervals == intervals_) return;
  willChangeValueForKey(kIntervalsKey);
  intervals_ = std::move(intervals);
  didChangeValueForKey(kIntervalsKey);
}

void KRDateTimeRangeNavigator::setContent(std::shared_ptr<plat::ui::View> content) {
  willChangeValueForKey(kContentKey);
  // The old content is taken out only while it still sits in the navigator's container; a view the
  // application has since moved elsewhere stays where it is. A null content leaves the container
  // empty, which the layout pass allows for.
  if (content_ && content_->isDescendantOfView(contentContainer_.get())) {
    content_->removeFromSuperview();
  }
  content_ = std::move(content);
  if (content_) contentContainer_->addSubview(content_);
  didChangeValueForKey(kContentKey);
}

void KRDateTimeRangeNavigator::setOverlayColor(plat::cg::ColorRef color) {
  if (color == overlayColor_) return;
  willChangeValueForKey(kOverlayColorKey);
  overlayColor_ = std::move(color);
  didChangeValueForKey(kOverlayColorKey);
}

void KRDateTimeRangeNavigator::setShowTooltip(bool show) {
  if (show == showTooltip_) return;
  willChangeValueForKey(kTooltipKey);
  showTooltip_ = show;
  isTooltipVisible_ = show;
  // The layer is hidden here directly because needsDisplay skips the tooltip while showTooltip_ is
  // false, so the layout that follows would leave it on screen.
  if (!show) tooltipLayer_->setHidden(true);
  didChangeValueForKey(kTooltipKey);
}

void KRDateTimeRangeNavigator::setTooltipDisplayMode(int mode) {
  if (mode == tooltipDisplayMode_) return;
  willChangeValueForKey(kTooltipKey);
  tooltipDisplayMode_ = mode;
  // In a mode other than Always the flag is cleared, and the layout this key asks for then hides
  // the layer through needsDisplayTooltip, provided tooltips are switched on.
  isTooltipVisible_ = mode == KRRangeNavigatorTooltipDisplayModeAlways;
  didChangeValueForKey(kTooltipKey);
}

void KRDateTimeRangeNavigator::setAllowSnapping(bool allow) {
  if (allow == allowSnapping_) return;
  willChangeValueForKey(kAllowSnappingKey);
  allowSnapping_ = allow;
  didChangeValueForKey(kAllowSnappingKey);
}

void KRDateTimeRangeNavigator::setEdgeInsets(const plat::cg::EdgeInsets& insets) {
  // The insets go straight into the origin of the clip rectangle, from which the container and
  // layer frames are computed, so one value that is not finite would spread through the whole
  // layout.
  if (!std::isfinite(insets.top) || !std::isfinite(insets.left) || !std::isfinite(insets.bottom) ||
      !std::isfinite(insets.right)) {
    return;
  }
  edgeInsets_ = insets;
}

void KRDateTimeRangeNavigator::setLeftTooltipStyle(
    std::shared_ptr<KRRangeNavigatorTooltipStyle> style) {
  if (!style || style == leftTooltipStyle_) return;
  willChangeValueForKey(KRRangeNavigatorTooltipStyle::kKey);
  leftTooltipStyle_ = std::move(style);
  leftTooltipStyle_->setObserver(self());
  // The new style brings its own formatter, which has to take the calendar's time zone before the
  // tooltip is drawn again.
  applyCalendarTimeZone();
  didChangeValueForKey(KRRangeNavigatorTooltipStyle::kKey);
}

void KRDateTimeRangeNavigator::setRightTooltipStyle(
    std::shared_ptr<KRRangeNavigatorTooltipStyle> style) {
  if (!style || style == rightTooltipStyle_) return;
  willChangeValueForKey(KRRangeNavigatorTooltipStyle::kKey);
  rightTooltipStyle_ = std::move(style);
  rightTooltipStyle_->setObserver(self());
  applyCalendarTimeZone();
  didChangeValueForKey(KRRangeNavigatorTooltipStyle::kKey);
}

void KRDateTimeRangeNavigator::setLeftThumbStyle(
    std::shared_ptr<KRRangeNavigatorThumbStyle> style) {
  if (!style || style == leftThumbStyle_) return;
  willChangeValueForKey(kThumbStyleKey);
  leftThumbStyle_ = std::move(style);
  leftThumbStyle_->setObserver(self());
  didChangeValueForKey(kThumbStyleKey);
}

void KRDateTimeRangeNavigator::setRightThumbStyle(
    std::shared_ptr<KRRangeNavigatorThumbStyle> style) {
  if (!style || style == rightThumbStyle_) return;
  willChangeValueForKey(kThumbStyleKey);
  rightThumbStyle_ = std::move(style);
  rightThumbStyle_->setObserver(self());
  didChangeValueForKey(kThumbStyleKey);
}

void KRDateTimeRangeNavigator::setMinorScaleStyle(
    std::shared_ptr<KRRangeNavigatorScaleStyle> style) {
  if (!style || style == minorScaleStyle_) return;
  willChangeValueForKey(kScaleStyleKey);
  minorScaleStyle_ = std::move(style);
  minorScaleStyle_->setObserver(self());
  // The label layer holds its own reference to the style and would go on using the old one. The
  // key leads to a layout and not just a redraw, because measureFrames reads the style's position
  // and visibility.
  lowerLabelLayer_->setScaleStyle(minorScaleStyle_);
  didChangeValueForKey(kScaleStyleKey);
}

void KRDateTimeRangeNavigator::setMajorScaleStyle(
    std::shared_ptr<KRRangeNavigatorScaleStyle> style) {
  if (!style || style == majorScaleStyle_) return;
  willChangeValueForKey(kScaleStyleKey);
  majorScaleStyle_ = std::move(style);
  majorScaleStyle_->setObserver(self());
  upperLabelLayer_->setScaleStyle(majorScaleStyle_);
  didChangeValueForKey(kScaleStyleKey);
}

void KRDateTimeRangeNavigator::setTooltipLayer(
    std::shared_ptr<KRRangeNavigatorTooltipLayer> layer) {
  if (!layer) return;
  willChangeValueForKey(kTooltipKey);
  tooltipLayer_->removeFromSuperlayer();
  tooltipLayer_ = std::move(layer);
  tooltipLayer_->setRangeNavigator(self());
  tooltipLayer_->setContentsScale(plat::ui::Screen::main().scale());
  this->layer()->addSublayer(tooltipLayer_);
  didChangeValueForKey(kTooltipKey);
}

void KRDateTimeRangeNavigator::setThumbLayer(std::shared_ptr<KRRangeNavigatorThumbLayer> layer) {
  if (!layer) return;
  willChangeValueForKey(kThumbLayerKey);
  thumbLayer_->removeFromSuperlayer();
  thumbLayer_ = std::move(layer);
  thumbLayer_->setRangeNavigator(self());
  // Repeated here because addSublayers, which also sets it, runs in the first layout pass only.
  // The new layer's frame comes from measureContentMargin in the layout that the key asks for.
  thumbLayer_->setZPosition(100);
  thumbLayer_->setContentsScale(plat::ui::Screen::main().scale());
  this->layer()->addSublayer(thumbLayer_);
  didChangeValueForKey(kThumbLayerKey);
}

void KRDateTimeRangeNavigator::setCalendar(std::shared_ptr<const plat::ns::Calendar> calendar) {
  // Compares pointers, so another calendar object is taken even if its settings are equal. The
  // layout that follows counts the seconds again with the new calendar.
  if (!calendar || calendar == calendar_) return;
  willChangeValueForKey(kCalendarKey);
  calendar_ = std::move(calendar);
  applyCalendarTimeZone();
  didChangeValueForKey(kCalendarKey);
}

void KRDateTimeRangeNavigator::setLocale(const plat::ns::Locale& locale) {
  if (locale_ && *locale_ == locale) return;
  willChangeValueForKey(kLocaleKey);
  labelTextFormatter_->setLocale(locale);
  // Unlike the time zone, the locale is also set on formatters that the application supplied.
  for (const auto& style : {leftTooltipStyle_, rightTooltipStyle_}) {
    if (style->labelFormatter()) style->labelFormatter()->setLocale(locale);
  }
  locale_ = locale;
  const auto table = plat::ns::Bundle::main().stringsTableForLocalization(
      "Localizable", labelTextFormatter_->locale().languageCode());
  // A language without a string table, or a table without one of the two entries, keeps the word
  // already in use.
  if (table) {
    if (auto it = table->find(std::string(kWeekStringKey)); it != table->end()) {
      localisedWeekFormat_ = it->second;
    }
    if (auto it = table->find(std::string(kWStringKey)); it != table->end()) {
      localisedWFormat_ = it->second;
    }
  }
  if (localisedWeekFormat_ == kWeekStringKey) localisedWeekFormat_ = "Week";
  if (localisedWFormat_ == kWStringKey) localisedWFormat_ = "W";
  didChangeValueForKey(kLocaleKey);
}

// ---- Change dispatch -------------------------------------------------------------------------

void KRDateTimeRangeNavigator::notifyObserverForKey(std::string_view key) {
  // Keys in the first list affect scales, frames or the attached views and need a layout pass.
  // Keys in the second leave the geometry alone and get by with a redraw. The styles report
  // through this method too, under their own keys, and a key found nowhere below is ignored.
  static constexpr std::string_view kLayoutKeys[] = {
      kMinimumKey,    kMaximumKey,
      kCalendarKey,   kLocaleKey,
      kIntervalsKey,  kTooltipKey,
      kThumbLayerKey, kScaleStyleKey,
      kContentKey,    KRRangeNavigatorScaleStyle::kNewLabelKey};
  static constexpr std::string_view kRangeKeys[] = {kViewRangeStartKey,     kViewRangeEndKey,
                                                    kTooltipDisplayModeKey, kOverlayColorKey,
                                                    kAllowSnappingKey,      kShowTooltipKey};
  const auto among = [key](const auto& keys) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
  };
  if (among(kLayoutKeys)) {
    setNeedsLayout();
  } else if (among(kRangeKeys)) {
    // Must come before needsDisplay, which writes the view range dates back from the seconds and
    // would otherwise undo the date just set.
    setSliderValues();
    needsDisplay();
  } else if (key == KRRangeNavigatorThumbStyle::kKey || key == kThumbStyleKey) {
    needsDisplayThumb();
  } else if (key == KRRangeNavigatorScaleStyle::kGridLineKey) {
    gridLineLayer_->setNeedsDisplay();
  } else if (key == KRRangeNavigatorScaleStyle::kLabelKey) {
    needsDisplayLabels();
  } else if (key == KRRangeNavigatorTooltipStyle::kKey) {
    tooltipLayer_->setNeedsDisplay();
  }
}

// ---- Layout ----------------------------------------------------------------------------------

void KRDateTimeRangeNavigator::layoutSublayersOfLayer(plat::ca::Layer&) {
  // Applies when both sides are zero; a view with a height but no width keeps its frame.
  if (bounds().size.width == 0 && bounds().size.height == 0) {
    setFrame({kDefaultX, kDefaultY, kDefaultWidth, kDefaultHeight});
  }
  if (minimum_ == maximum_) {
    maximum_ = addingCalendarYear(minimum_);
    // A view range squeezed into the empty span opens up with it.
    keepViewRangeInSpan();
  }
  // The setters accept dates in either order, so the order is restored here, before the seconds
  // are counted; a negative span would map every date to the track start.
  if (minimum_ > maximum_) std::swap(minimum_, maximum_);
  if (viewRangeStart_ > viewRangeEnd_) std::swap(viewRangeStart_, viewRangeEnd_);

  lowerLabelPositions_.clear();
  upperLabelPositions_.clear();
  lowerLabelTextContainer_.clear();
  upperLabelTextContainer_.clear();

  if (isRequiredLayoutRefresh_) {
    addSubview(contentContainer_);
    addSublayers();
    isRequiredLayoutRefresh_ = false;
  }

  // The seconds depend on the dates as ordered above. measureFrames comes last of the measuring
  // steps because it starts from the container that measureContentMargin placed, and it sets the
  // track length needsDisplay needs for the thumbs.
  setSliderValues();
  measureContentMargin();
  measureIntervals();
  measureLabels();
  measureFrames();

  if (content_) {
    content_->setNeedsLayout();
    content_->setNeedsDisplay();
  }
  needsDisplay();
}

void KRDateTimeRangeNavigator::addSublayers() {
  auto& root = *layer();
  root.addSublayer(lowerLabelLayer_);
  root.addSublayer(upperLabelLayer_);
  root.addSublayer(gridLineLayer_);
  root.addSublayer(thumbLayer_);
  // The z positions decide what lies on top, whatever the order of adding: the tooltips at 1000
  // cover the thumbs at 100, which cover the lower labels at 10.
  tooltipLayer_->setZPosition(1000);
  thumbLayer_->setZPosition(100);
  lowerLabelLayer_->setZPosition(10);
  root.addSublayer(tooltipLayer_);
}

// Takes the larger half thumb width as the margin on both sides, which keeps the track centred in
// the clip rectangle. In a view 320 wide with side insets of 10 and thumbs 30 and 40 wide, the
// clip rectangle is 300 wide, the half widths are 15 and 20, and the container starts at 30 with a
// width of 260.
void KRDateTimeRangeNavigator::measureContentMargin() {
  const double width = std::max(0.0, bounds().size.width);
  const double height = std::max(0.0, bounds().size.height);
  // The thumb layer covers the whole view and not just the track, which leaves room for the halves
  // that hang over its ends.
  KRSetLayerFrameWithoutAnimation(*thumbLayer_, {0, 0, width, height});
  clipRect_ = {edgeInsets_.left, edgeInsets_.top,
               std::max(0.0, width - edgeInsets_.left - edgeInsets_.right),
               std::max(0.0, height - edgeInsets_.top - edgeInsets_.bottom)};
  // Half of each thumb hangs over the track's end: the track leaves room for it.
  marginLeft_ = std::max(0.0f, leftThumbStyle_->width() * 0.5f);
  marginRight_ = std::max(0.0f, rightThumbStyle_->width() * 0.5f);
  marginDX_ = marginLeft_ > marginRight_ ? marginLeft_ : marginRight_;
  contentContainer_->setFrame({clipRect_.origin.x + marginDX_, clipRect_.origin.y,
                               std::max(0.0, clipRect_.size.width - 2 * marginDX_),
                               clipRect_.size.height});
}

// Divides the height of the clip rectangle between the content and the two label bands. Only a
// scale placed outside takes height from the content; one placed inside overlaps it. With a height
// of 100, a top band of 20 and a bottom band of 15, the content gets 65 if both are outside, 80 if
// only the major one is, 85 if only the minor one is, and 100 if neither is.
void KRDateTimeRangeNavigator::measureFrames() {
  const Rect container = contentContainer_->frame();
  const double x = container.origin.x;
  const double w = container.size.width;
  const Rect& c = clipRect_;
  const double top = marginTop_;
  const double bottom = marginBottom_;
  const bool majorOutside = majorScaleStyle_->position() != KRRangeNavigatorScalePositionInside;
  const bool minorOutside = minorScaleStyle_->position() != KRRangeNavigatorScalePositionInside;
  const bool majorVisible = majorScaleStyle_->isVisible();
  const bool minorVisible = minorScaleStyle_->isVisible();

  double y = c.origin.y;
  double h = c.size.height;
  if (majorOutside) {
    y = c.origin.y + top;
    h = c.size.height - top - (minorOutside ? bottom : 0);
  } else if (minorOutside) {
    h = c.size.height - bottom;
  }
  double gridY = c.origin.y;
  // The grid lines stay clear of both bands even where a scale lies inside the content, so in the
  // example they are 65 high in all four cases. With both scales hidden, grid and content take the
  // full height.
  if (majorVisible || minorVisible) {
    gridLineHeight_ = c.size.height - top - bottom;
    gridY = c.origin.y + top;
  } else {
    gridLineHeight_ = c.size.height;
    y = c.origin.y;
    h = c.size.height;
  }
  gridLineHeight_ = std::max(0.0, gridLineHeight_);
  contentContainer_->setFrame({x, y, w, std::max(0.0, h)});

  // A hidden scale keeps no band on screen from an earlier layout.
  upperLabelLayer_->setHidden(!majorVisible);
  lowerLabelLayer_->setHidden(!minorVisible);
  if (majorVisible) KRSetLayerFrameWithoutAnimation(*upperLabelLayer_, {x, c.origin.y, w, top});
  if (minorVisible) {
    KRSetLayerFrameWithoutAnimation(*lowerLabelLayer_,
                                    {x, c.origin.y + c.size.height - bottom, w, bottom});
  }

  const Rect placed = contentContainer_->frame();
  // The content is a child of the container and uses the container's own coordinates, while the
  // tooltip layer lies beside the container and takes its frame.
  if (content_) content_->setFrame(contentContainer_->bounds());
  KRSetLayerFrameWithoutAnimation(*tooltipLayer_, placed);
  useableTrackLength_ = placed.size.width;
  KRSetLayerFrameWithoutAnimation(*gridLineLayer_, {x, gridY, placed.size.width, gridLineHeight_});
}

// ---- Mapping ---------------------------------------------------------------------------------

double KRDateTimeRangeNavigator::valueForSeconds(double seconds) const {
  // With values from 0 to 864000 (ten days) and a track of 300 points, 172800 seconds (two days)
  // map to 60. The negated comparisons also turn away NaN, not just zero and negative lengths.
  const double span = maximumValue_ - minimumValue_;
  if (!(span > 0) || !(useableTrackLength_ > 0)) return 0;
  return useableTrackLength_ / span * (seconds - minimumValue_);
}

double KRDateTimeRangeNavigator::secondsForValue(double value) const {
  // Guards the division below. In the example above, position 60 gives 864000 / 300 * 60 = 172800
  // again.
  if (!(useableTrackLength_ > 0)) return minimumValue_;
  return minimumValue_ + (maximumValue_ - minimumValue_) / useableTrackLength_ * value;
}

Date KRDateTimeRangeNavigator::dateForMinutesForDate(double seconds, Date date) {
  return date.byAddingSeconds(seconds);
}

// Run this after any change to the minimum or the view range dates and before a redraw. It does
// not move the thumbs itself; needsDisplay derives their positions from these values.
void KRDateTimeRangeNavigator::setSliderValues() {
  startValue_ =
      static_cast<double>(calendar_->difference(CalendarUnit::Second, minimum_, viewRangeStart_));
  endValue_ =
      static_cast<double>(calendar_->difference(CalendarUnit::Second, minimum_, viewRangeEnd_));
}

// ---- Redraw ----------------------------------------------------------------------------------

void KRDateTimeRangeNavigator::needsDisplay() {
  // Before the first layout the track has no length, so both positions are 0, while the seconds
  // and the dates keep their values.
  leftThumbPosition_ = valueForSeconds(startValue_);
  rightThumbPosition_ = valueForSeconds(endValue_);
  needsDisplayThumb();
  needsDisplayLabels();
  if (showTooltip_) needsDisplayTooltip();
  gridLineLayer_->setNeedsDisplay();
}

// Writes the dates back from the seconds, so a caller that changes startValue_ or endValue_ gets
// matching dates here. On a track of 300 points with thumbs at 60 and 240, zoomPosition_ becomes
// 0.2 and zoomFactor_ 0.6.
void KRDateTimeRangeNavigator::needsDisplayThumb() {
  viewRangeStart_ = dateForMinutesForDate(startValue_, minimum_);
  viewRangeEnd_ = dateForMinutesForDate(endValue_, minimum_);
  if (useableTrackLength_ > 0) {
    zoomPosition_ = leftThumbPosition_ / useableTrackLength_;
    zoomFactor_ = (rightThumbPosition_ - leftThumbPosition_) / useableTrackLength_;
  } else {
    zoomPosition_ = 0;
    zoomFactor_ = 0;
  }
  thumbLayer_->setNeedsDisplay();
}

void KRDateTimeRangeNavigator::needsDisplayLabels() {
  // The delegate may let the navigator go while it answers.
  const auto keep = self();
  const auto give = [&](KRRangeNavigatorLabelLayer& layer, const std::vector<double>& positions,
                        const std::vector<Date>& dates, const KRRangeNavigatorLabelList& labels,
                        std::string_view selector, bool major,
                        const KRRangeNavigatorScaleStyle& style) {
    layer.setLabelPositions(positions);
    layer.setLabelDates(dates);
    layer.setLabels(labels);
    // The delegate is asked at each label redraw, even for a hidden scale, but not for an empty
    // list. Its answer goes to the layer and not into the navigator's own list, so the next redraw
    // starts again from the computed labels.
    const auto d = delegate();
    if (d && d->respondsTo(selector) && !layer.labels().empty()) {
      KRRangeNavigatorLabelList copy = layer.labels();
      layer.setLabels(major ? d->rangeNavigatorDidCreateMajorScaleLabels(*this, std::move(copy))
                            : d->rangeNavigatorDidCreateMinorScaleLabels(*this, std::move(copy)));
    }
    if (style.isVisible()) layer.setNeedsDisplay();
  };
  // Local copies keep both styles alive if the delegate replaces one of them while it answers.
  const auto major = majorScaleStyle_;
  const auto minor = minorScaleStyle_;
  give(*upperLabelLayer_, upperLabelPositions_, upperLabelValuesInDate_, upperLabelTextContainer_,
       KRRangeNavigatorDelegate::kRangeNavigatorDidCreateMajorScaleLabels, true, *major);
  give(*lowerLabelLayer_, lowerLabelPositions_, lowerLabelValuesInDate_, lowerLabelTextContainer_,
       KRRangeNavigatorDelegate::kRangeNavigatorDidCreateMinorScaleLabels, false, *minor);
}

void KRDateTimeRangeNavigator::needsDisplayTooltip() {
  if (isTooltipVisible_) {
    tooltipLayer_->setHidden(false);
    tooltipLayer_->setNeedsDisplay();
  } else {
    tooltipLayer_->setHidden(true);
  }
}

// Passes on the stored dates, so after a change made in seconds needsDisplayThumb has to run
// first. The method is optional for a delegate, hence the respondsTo test.
void KRDateTimeRangeNavigator::raiseDidChange() {
  const auto d = delegate();
  if (d && d->respondsTo(KRRangeNavigatorDelegate::kRangeNavigatorDidChangeStartDateAndEndDate)) {
    d->rangeNavigatorDidChangeStartDateAndEndDate(*this, viewRangeStart_, viewRangeEnd_);
  }
}

}  // namespace kr
