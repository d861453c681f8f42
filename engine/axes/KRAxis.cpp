/*
 * Turns the data ranges of an axis's series and indicators into a visible range, an interval,
 * labels and a mapping between values and points, and hands the drawing to renderers. A measuring
 * pass starts at computeDesiredSize: it finds the actual range, lets the chart's delegate change
 * it, cuts the zoom window from it, then makes the labels and measures. setArrangeRect has to
 * follow before points can be mapped, as pointForValue and valueForPoint read the rendered rect.
 * Changed settings raise refresh flags on the chart and ask it for layout or display. The chart
 * and the registered series are held weakly, so they are locked on use and may be gone.
 */
#include "engine/axes/KRAxis.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/axes/KRAxisClient.h"
#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisMath.h"
#include "engine/axes/KRAxisRangeInfo.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRCartesianAxisRenderer.h"
#include "engine/axes/KRChartStripLine.h"
#include "engine/axes/KRChartTrackballAxisLabelStyle.h"
#include "engine/axes/KRPolarAxisRenderer.h"
#include "engine/axes/KRPolarGridlinesRenderer.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRChartHost.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/NumberFormatter.h"

namespace kr {

namespace {

// The key groups of the change routing, tried in this order.
constexpr std::string_view kRangeAndLayoutKeys[] = {
    "minimum",
    "maximum",
    "interval",
    "enableAutoIntervalOnZooming",
    "autoScrollingDelta",
    "labelRotationAngle",
    "maximumLabels",
    "isInversed",
    "plotOffset",
    "axisLineOffset",
    "labelsIntersectAction",
    "labelExtent",
    "labelStyle",
    "axisLineStyle",
    "edgeLabelsDrawingMode",
    "zoomPosition",
    "zoomFactor",
    "showMajorGridLines",
    "minorTicksPerInterval",
    "showMinorGridLines",
    "visible",
    "opposedPosition",
    "edgeLabelsVisibilityMode",
    "logarithmicBase",
    "KRAxisTitleStyle.text",
    "KRLabelStyle.labelFormatter",
};

// Changes that leave ranges and sizes alone: the axis is refreshed and redrawn, but no layout is
// asked for.
constexpr std::string_view kLineAndTitleKeys[] = {
    "KRLineStyle.lineWidth",    "KRLineStyle.lineColor",        "KRLineStyle.dashes",
    "KRLineStyle.lineSize",     "KRAxisLineStyle.tickPosition", "KRChartTitle.textColor",
    "KRChartTitle.font",        "KRChartTitle.textAlignment",   "KRChartTitle.backgroundColor",
    "KRChartTitle.borderColor", "KRChartTitle.borderWidth",
};

// These need a new layout as well as an axis refresh, but unlike the first group they do not ask
// for a series refresh.
constexpr std::string_view kAxisKindAndLabelLookKeys[] = {
    "KRDateTimeAxis.labelFormatter",
    "KRDateTimeAxis.intervalType",
    "KRDateTimeAxis.rangePadding",
    "KRDateTimeAxis.autoScrollingDeltaType",
    "KRCategoryAxis.labelPlacement",
    "KRLabelStyle.showBackground",
    "KRLabelStyle.color",
    "KRLabelStyle.backgroundColor",
    "KRLabelStyle.font",
    "KRLabelStyle.margin",
    "KRLabelStyle.borderColor",
    "KRLabelStyle.labelsPosition",
    "KRLabelStyle.borderWidth",
};

template <std::size_t N>
bool keyInGroup(std::string_view key, const std::string_view (&group)[N]) {
  // Whole keys are compared, so "KRLabelStyle.font" does not match a bare "font".
  return std::find(std::begin(group), std::end(group), key) != std::end(group);
}

// The marks of a union that no value has set.
bool isUnsetUnion(const KRDoubleRange& range) {
  constexpr double kFloatMin = static_cast<double>(FLT_MIN);
  constexpr double kFloatMax = static_cast<double>(FLT_MAX);
  // DBL_MIN is the smallest positive normal double, not the most negative one, so a range that
  // starts at 0 or below is not taken for unset by the first test.
  return range.start() == DBL_MIN || range.end() == DBL_MAX ||
         (range.end() == kFloatMin && range.delta() == kFloatMin) ||
         (range.end() == kFloatMax && range.delta() == kFloatMax);
}

// A range that carries real values: ends finite, and values found by the
// client's flag, or, where it keeps none, not ending at the unset end FLT_MAX
// (the unset pair, or the (0, FLT_MAX) that column and area series make of an
// unset y range). Other ranges take no part in the union.
std::optional<KRDoubleRange> usableRange(const std::optional<KRDoubleRange>& range,
                                         std::optional<bool> holdsValues) {
  if (!range) return std::nullopt;
  // The client's flag wins in both directions: true keeps a range that ends at FLT_MAX, false
  // drops one that looks ordinary. The end is compared only when there is no flag.
  if (!holdsValues.value_or(range->end() != KRDoubleRange::kUnsetEnd)) return std::nullopt;
  if (!std::isfinite(range->start()) || !std::isfinite(range->end())) return std::nullopt;
  return range;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

KRAxis::KRAxis()
    : autoScrollingDelta_(std::numeric_limits<double>::quiet_NaN()),
      title_(std::make_shared<KRAxisTitleStyle>()),
      labelStyle_(std::make_shared<KRAxisLabelStyle>()),
      axisLineStyle_(std::make_shared<KRAxisLineStyle>()),
      majorTickStyle_(std::make_shared<KRAxisTickStyle>(plat::ns::Value::number(1),
                                                        plat::ns::Value::number(5))),
      majorGridLineStyle_(std::make_shared<KRAxisGridLineStyle>()),
      trackballLabelStyle_(std::make_shared<KRChartTrackballAxisLabelStyle>()),
      cartesianAxisRenderer_(std::make_shared<KRCartesianAxisRenderer>()),
      polarAxisRenderer_(std::make_shared<KRPolarAxisRenderer>()),
      polarGridlinesRenderer_(std::make_shared<KRPolarGridlinesRenderer>()) {
  labelStyle_->setMargin({1, 1, 1, 1});
  trackballLabelStyle_->setMargin({3, 3, 3, 3});
  trackballLabelStyle_->setLabelFormatter(plat::ns::NumberFormatter::make("#.##"));
}

KRAxis::~KRAxis() = default;

// Needs self_ to be set already, which cannot be the case inside the constructor, where no shared
// pointer to the axis exists yet. With self_ empty the styles would get an empty observer and
// their changes would not reach the axis. The polar axis renderer is not linked here;
// drawPolarAxisInContext does that.
void KRAxis::didMake() {
  const auto observer = weakObserver();
  title_->setObserver(observer);
  labelStyle_->setObserver(observer);
  axisLineStyle_->setObserver(observer);
  majorTickStyle_->setObserver(observer);
  majorGridLineStyle_->setObserver(observer);
  cartesianAxisRenderer_->setAxis(self_);
  polarGridlinesRenderer_->setAxis(self_);
}

std::weak_ptr<plat::ns::Object> KRAxis::weakObserver() const {
  const auto self = self_.lock();
  return std::static_pointer_cast<plat::ns::Object>(self);
}

// ---------------------------------------------------------------------------
// Settings

void KRAxis::setChartRequiredAxisRefresh() {
  if (const auto chart = chart_.lock()) chart->setRequiredAxisRefresh(true);
}

void KRAxis::setInterval(plat::ns::Value interval) {
  changeSetting(interval_, std::move(interval), kIntervalKey);
}

void KRAxis::setOpposedPosition(bool opposed) {
  changeSetting(opposedPosition_, opposed, kOpposedPositionKey);
}

void KRAxis::setLabelRotationAngle(float degrees) {
  // A NaN or infinite angle is dropped and the old one stays. The other float setters guarded this
  // way do the same, so layout sums do not start from a non-finite setting.
  if (!std::isfinite(degrees)) return;
  changeSetting(labelRotationAngle_, degrees, kLabelRotationAngleKey);
}

void KRAxis::setIsInversed(bool inversed) {
  changeSetting(isInversed_, inversed, kIsInversedKey);
}

void KRAxis::setLabelsIntersectAction(KRAxisLabelsIntersectAction action) {
  changeSetting(labelsIntersectAction_, action, kLabelsIntersectActionKey);
}

void KRAxis::setLabelExtent(float extent) {
  if (!std::isfinite(extent)) return;
  changeSetting(labelExtent_, extent, kLabelExtentKey);
}

void KRAxis::setAxisLineOffset(float offset) {
  if (!std::isfinite(offset)) return;
  changeSetting(axisLineOffset_, offset, kAxisLineOffsetKey);
}

void KRAxis::setPlotOffset(float offset) {
  if (!std::isfinite(offset)) return;
  changeSetting(plotOffset_, offset, kPlotOffsetKey);
}

void KRAxis::setMaximumLabels(float labels) {
  if (!std::isfinite(labels)) return;
  changeSetting(maximumLabels_, labels, kMaximumLabelsKey);
}

void KRAxis::setEdgeLabelsDrawingMode(KRAxisEdgeLabelsDrawingMode mode) {
  changeSetting(edgeLabelsDrawingMode_, mode, kEdgeLabelsDrawingModeKey);
}

namespace {
// Below 0 stores 0, above 1 stores 1, anything else (NaN too) as given.
float clampedUnit(float value) {
  if (value < 0) return 0;
  if (value > 1) return 1;
  return value;
}
}  // namespace

void KRAxis::setZoomFactor(float factor) {
  if (zoomFactor_ == factor) return;
  willChangeValueForKey(kZoomFactorKey);
  zoomFactor_ = clampedUnit(factor);
  // The chart's flag goes up before the change is announced, so whoever reacts to the announcement
  // already finds the refresh requested.
  setChartRequiredAxisRefresh();
  didChangeValueForKey(kZoomFactorKey);
}

void KRAxis::setZoomPosition(float position) {
  if (zoomPosition_ == position) return;
  willChangeValueForKey(kZoomPositionKey);
  zoomPosition_ = clampedUnit(position);
  setChartRequiredAxisRefresh();
  didChangeValueForKey(kZoomPositionKey);
}

void KRAxis::setAutoScrollingDelta(double delta) {
  // NaN never equals NaN, so setting NaN again gets past this test and asks for another zoom
  // reset.
  if (autoScrollingDelta_ == delta) return;
  willChangeValueForKey(kAutoScrollingDeltaKey);
  autoScrollingDelta_ = delta;
  // NaN switches auto scrolling off. The flag makes the next calculateRangeAndIntervalWithSize put
  // the zoom back to the full range once.
  isNanAutoScrollValue_ = std::isnan(delta);
  setChartRequiredAxisRefresh();
  didChangeValueForKey(kAutoScrollingDeltaKey);
}

void KRAxis::setEnableAutoIntervalOnZooming(bool enable) {
  changeSetting(enableAutoIntervalOnZooming_, enable, kEnableAutoIntervalOnZoomingKey);
}

void KRAxis::setVisible(bool visible) {
  changeSetting(visible_, visible, kVisibleKey);
}

void KRAxis::setShowMajorGridLines(bool show) {
  changeSetting(showMajorGridLines_, show, kShowMajorGridLinesKey);
}

void KRAxis::setName(std::string name) {
  if (name_ == name) return;
  willChangeValueForKey(kNameKey);
  name_ = std::move(name);
  didChangeValueForKey(kNameKey);
}

void KRAxis::setTitle(std::shared_ptr<KRAxisTitleStyle> title) {
  if (!title || title_ == title) return;
  willChangeValueForKey(kTitleKey);
  title_ = std::move(title);
  setChartRequiredAxisRefresh();
  // A new title asks for a series refresh too, which the other style setters here do not do
  // themselves.
  if (const auto chart = chart_.lock()) chart->setRequiredSeriesRefresh(true);
  didChangeValueForKey(kTitleKey);
}

void KRAxis::setLabelStyle(std::shared_ptr<KRAxisLabelStyle> style) {
  if (!style) return;
  changeSetting(labelStyle_, std::move(style), kLabelStyleKey);
}

void KRAxis::setAxisLineStyle(std::shared_ptr<KRAxisLineStyle> style) {
  if (!style) return;
  changeSetting(axisLineStyle_, std::move(style), kAxisLineStyleKey);
}

// ---------------------------------------------------------------------------
// Registered series

std::vector<std::shared_ptr<KRAxisClient>> KRAxis::registeredSeries() const {
  std::vector<std::shared_ptr<KRAxisClient>> result;
  result.reserve(registeredSeries_.size());
  // Series that have died are skipped but stay in the list, so its size can be larger than the
  // number of series returned.
  for (const auto& weak : registeredSeries_) {
    if (auto series = weak.lock()) result.push_back(std::move(series));
  }
  return result;
}

bool KRAxis::hasRegisteredSeries() const {
  return firstRegisteredSeries() != nullptr;
}

// Stops at the first series still alive and builds no list, which keeps hasRegisteredSeries cheap
// for the range code.
std::shared_ptr<KRAxisClient> KRAxis::firstRegisteredSeries() const {
  for (const auto& weak : registeredSeries_) {
    if (auto series = weak.lock()) return series;
  }
  return nullptr;
}

void KRAxis::addRegisteredSeries(const std::shared_ptr<KRAxisClient>& series) {
  // Duplicates are not filtered: a series added twice is listed twice.
  if (series) registeredSeries_.push_back(series);
}

// ---------------------------------------------------------------------------
// Change routing and refresh requests

void KRAxis::notifyObserverForKey(std::string_view key) {
  const auto chart = chart_.lock();
  // The first group that holds the key decides, so a key moved between groups changes which
  // refreshes it triggers. Without a chart the flags and requests come to nothing, but a name
  // change still reaches the strip lines.
  if (keyInGroup(key, kRangeAndLayoutKeys)) {
    if (chart) {
      chart->setRequiredAxisRefresh(true);
      chart->setRequiredSeriesRefresh(true);
    }
    needsLayoutAndDisplay();
  } else if (keyInGroup(key, kLineAndTitleKeys)) {
    if (chart) chart->setRequiredAxisRefresh(true);
    needsDisplay();
  } else if (keyInGroup(key, kAxisKindAndLabelLookKeys)) {
    if (chart) chart->setRequiredAxisRefresh(true);
    needsLayoutAndDisplay();
  } else if (key == kNameKey) {
    nameDidChange();
  } else if (chart) {
    // An unlisted key gets layout and display without raising a refresh flag.
    chart->needsLayoutAndDisplay();
  }
}

void KRAxis::needsDisplay() {
  if (const auto chart = chart_.lock()) chart->needDisplay();
}

void KRAxis::needsLayout() {
  if (const auto chart = chart_.lock()) chart->needLayout();
}

void KRAxis::needsLayoutAndDisplay() {
  if (const auto chart = chart_.lock()) {
    chart->needLayout();
    chart->needDisplay();
  }
}

// ---------------------------------------------------------------------------
// Range pipeline

double KRAxis::getActualDesiredIntervalsCountForSize(plat::cg::Size size) const {
  const bool vertical = isVertical();
  const float length = static_cast<float>(vertical ? size.height : size.width);
  const float k = vertical ? 1.0f : 0.54f;
  // The count grows with the length of the axis. At a length of kMaxPixelsCount and maximumLabels_
  // of 3, a vertical axis gets 3 intervals and a horizontal one 0.54 * 3 = 1.62, as labels side by
  // side need more room. The result may be a fraction.
  const float count = length * (k * maximumLabels_) / kMaxPixelsCount;
  // NaN (a non-finite size) counts as below 1 too.
  if (!(count >= 1)) return 1;
  return count;
}

double KRAxis::calculateNiceIntervalForRangeAndSize(const KRDoubleRange& range,
                                                    plat::cg::Size size) {
  const double n = getActualDesiredIntervalsCountForSize(size);
  // A logarithmic axis is divided in exponents, taken from the axis's current log range and not
  // from the range passed in. That log range therefore has to be up to date before the call.
  const double delta = isLogarithmicAxis_ ? logRange().delta() : range.delta();
  return axis_math::niceInterval(delta, n, isLogarithmicAxis_);
}

double KRAxis::calculateActualIntervalWithRangeAndSize(const KRDoubleRange& range,
                                                       plat::cg::Size size) {
  // An interval set by the user wins over one derived from the size.
  if (const auto set = axis_math::setInterval(interval_)) return *set;
  const double n = getActualDesiredIntervalsCountForSize(size);
  // The step is a whole number of at least 1. A width of 10 over 3 intervals gives floor(3.33) =
  // 3; a width of 2 over 3 gives floor(0.67) = 0, which is raised to 1.
  return std::max(std::floor(range.delta() / n), 1.0);
}

KRDoubleRange KRAxis::rangeByApplyingRangePaddingForRangeAndIntervalAndSize(
    const KRDoubleRange& range, double interval, plat::cg::Size size) {
  (void)interval;
  (void)size;
  if (hasRegisteredSeries() && isPolarRadarSeries()) {
    // Reads the member and not the interval parameter, so the caller must store actualInterval_
    // before asking for padding.
    const double ai = actualInterval_;
    // Widens both ends to multiples of the interval, so that the outer ring falls on a step: 3 to
    // 17 at an interval of 5 becomes 0 to 20. An interval of 0 yields no finite ends, and the
    // range is then returned as it came.
    const KRDoubleRange rounded(std::floor(range.start() / ai) * ai,
                                std::ceil(range.end() / ai) * ai);
    if (axis_math::isFiniteRange(rounded)) return rounded;
  }
  return range;
}

std::optional<KRDoubleRange> KRAxis::calculateActualRange() {
  return boundValuesRange();
}

std::optional<KRDoubleRange> KRAxis::boundValuesRange() const {
  const auto chart = chart_.lock();
  const bool hasIndicators = chart && !chart->indicators().empty();
  // With neither series nor indicators there is nothing to measure, and the caller falls back to
  // its default range.
  if (!hasRegisteredSeries() && !hasIndicators) return std::nullopt;

  // The range a series or indicator has on this axis, if any. A range its
  // client vouches for holds real values even where they equal the unset marks.
  bool vouched = false;
  // The two optionals tell two cases apart: an empty outer one means the owner is not on this
  // axis, an empty inner one means it is on this axis but has no usable range. The seed search
  // below treats them differently.
  const auto rangeOf =
      [this, &vouched](const KRAxisClient& owner) -> std::optional<std::optional<KRDoubleRange>> {
    std::optional<KRDoubleRange> range;
    std::optional<bool> holds;
    if (owner.actualXAxis().get() == this) {
      range = usableRange(owner.xRange(), holds = owner.xRangeHoldsValues());
    } else if (owner.actualYAxis().get() == this) {
      range = usableRange(owner.yRange(), holds = owner.yRangeHoldsValues());
    } else {
      return std::nullopt;  // not bound to this axis
    }
    // One vouched range is enough to exempt the whole union from the unset test at the end; the
    // flag is not lowered again.
    if (range && holds.value_or(false)) vouched = true;
    return range;
  };

  // This seed survives when nothing turns out to be bound to the axis. The caller then sees a
  // range of no width and widens it, unless the zoom factor is 0.
  std::optional<KRDoubleRange> seed = KRDoubleRange(0, 0);
  if (!chart) return seed;
  const auto visibleSeries = chart->visibleSeriesAsAxisClients();
  const auto indicators = chart->indicatorsAsAxisClients();
  std::size_t i = 0;
  bool found = false;
  while (!found && i < visibleSeries.size()) {
    const auto& series = visibleSeries[i++];
    // With indicators on the chart, hidden series may supply the seed as well, though the later
    // union takes visible ones only.
    if (!series || !(series->isVisible() || hasIndicators)) continue;
    if (const auto range = rangeOf(*series)) {
      // A bound series without a usable range empties the seed on purpose. Were (0, 0) left in
      // place, the union would be stretched to include 0 although no data lies there.
      seed = *range;
      if (seed) {
        found = true;
        break;
      }
    }
    if (hasIndicators) {
      for (const auto& indicator : indicators) {
        if (!indicator) continue;
        if (const auto range = rangeOf(*indicator)) {
          seed = *range;
          if (seed) break;
        }
      }
      // An indicator's range ends the inner search only; the series search
      // goes on.
    }
  }
  // A chart with indicators alone never enters the series search with anything to find, so the
  // first visible indicator with a range gives the seed.
  if (chart->series().empty()) {
    for (const auto& indicator : indicators) {
      if (!indicator || !indicator->isVisible()) continue;
      const auto range = rangeOf(*indicator);
      if (range && *range) {
        seed = *range;
        break;
      }
    }
  }
  // The index stands just past the series that gave the seed, so the union goes on from there. If
  // no series gave one, the index is already at the end and only indicators can add to the seed.
  for (; i < visibleSeries.size() && seed; ++i) {
    const auto& series = visibleSeries[i];
    if (!series || !series->isVisible()) continue;
    const auto range = rangeOf(*series);
    if (range && *range) seed = seed->addRange(**range);
  }
  for (const auto& indicator : indicators) {
    if (!seed) break;
    // An indicator joins the union only when it has points and both of its ranges, even though
    // just one of them is used on this axis.
    if (!indicator || indicator->dataPointCount() == 0 || !indicator->xRange() ||
        !indicator->yRange() || !indicator->isVisible()) {
      continue;
    }
    const auto range = rangeOf(*indicator);
    if (range && *range) seed = seed->addRange(**range);
  }
  if (!seed || (!vouched && isUnsetUnion(*seed))) return std::nullopt;
  return seed;
}

void KRAxis::calculateVisibleRangeWithSize(plat::cg::Size size) {
  // Starts again from the full range each time, so that a window cut earlier is not cut a second
  // time.
  visibleRange_ = actualRange_;
  visibleInterval_ = actualInterval_;
  calculateRangeWithSize(size);
}

void KRAxis::calculateRangeAndIntervalWithSize(plat::cg::Size size) {
  // While scrolling, the actual range and interval stay as they are and only the window moves. The
  // delegate is not called, and the data is not measured again.
  if (isScrolling_) {
    calculateVisibleRangeWithSize(size);
    return;
  }
  std::optional<KRDoubleRange> range = calculateActualRange();
  // A range whose width overflows cannot be mapped or divided into intervals.
  if (!range || !axis_math::isFiniteRange(*range)) range = defaultRangeWithStart(0);
  // A single value, or several equal ones, has no width to map or divide, so a default range is
  // built from that value. A zoom factor of 0 keeps the range of no width.
  if (range->start() == range->end() && zoomFactor_ != 0) {
    range = defaultRangeWithStart(range->start());
  }
  // Stored before the padding step, which reads it from the member.
  actualInterval_ = calculateActualIntervalWithRangeAndSize(*range, size);
  KRDoubleRange padded =
      rangeByApplyingRangePaddingForRangeAndIntervalAndSize(*range, actualInterval_, size);
  // Padding that overflows is given up in favour of the unpadded range.
  if (!axis_math::isFiniteRange(padded)) padded = *range;
  actualRange_ = padded;
  visibleRange_ = actualRange_;
  visibleInterval_ = actualInterval_;

  // Auto scrolling: the window shows the last autoScrollingDelta of the range.
  if (!std::isnan(autoScrollingDelta_)) {
    const double f = calculateAutoScrollingDelta();
    // A delta wider than the whole range, or a negative or NaN one, leaves the zoom alone.
    // Otherwise, for a range of 0 to 100 and a delta of 20, the factor becomes 0.2 and the
    // position 0.8, which shows 80 to 100.
    if (f >= 0 && f <= visibleRange_->delta()) {
      const double zf = isLogarithmicAxis_ ? std::fabs(logRange().end() - f) / logRange().delta()
                                           : f / visibleRange_->delta();
      zoomFactor_ = static_cast<float>(zf);
      if (zf != 0) zoomPosition_ = static_cast<float>(1 - zf);
    }
  } else if (isNanAutoScrollValue_) {
    zoomFactor_ = 1;
    zoomPosition_ = 0;
    // Cleared so that the reset happens once; otherwise each pass would undo a zoom set
    // afterwards.
    isNanAutoScrollValue_ = false;
  }

  // The delegate comes before the zoom cut, so the window is cut from the range the delegate
  // leaves behind.
  raiseActualRangeDelegateWithSize(size);
  calculateRangeWithSize(size);
}

plat::ns::Value KRAxis::rangeBoundValue(double value) const {
  return plat::ns::Value::number(value);
}

void KRAxis::raiseActualRangeDelegateWithSize(plat::cg::Size size) {
  const auto chart = chart_.lock();
  if (!chart) return;
  const auto delegate = chart->delegate();
  if (!delegate ||
      !delegate->respondsTo(KRChartDelegate::kChartDidActualRangeChangeInAxisRangeInfo)) {
    return;
  }
  const auto self = self_.lock();
  if (!self || !actualRange_ || !visibleRange_) return;
  KRAxisRangeInfo info(self_);
  info.setActualMaximum(rangeBoundValue(actualRange_->end()));
  info.setActualMinimum(rangeBoundValue(actualRange_->start()));
  // The delegate answers by changing the info object, which is read back once the call returns.
  delegate->chartDidActualRangeChangeInAxisRangeInfo(chart->hostChart(), *self, info);

  const KRDoubleRange before = *visibleRange_;
  const KRDoubleRange a = info.getActualRange();
  // Only finite and really changed ranges are taken over, and the interval is then made anew to
  // fit them.
  if (axis_math::isFiniteRange(a) &&
      (a.start() != actualRange_->start() || a.end() != actualRange_->end())) {
    actualRange_ = a;
    actualInterval_ = calculateNiceIntervalForRangeAndSize(a, size);
  }
  const KRDoubleRange v = info.getVisibleRange();
  // A visible range the delegate did not touch follows the actual range, which may have just been
  // replaced above. The actual range must therefore be settled first.
  if (v.start() == visibleRange_->start() && v.end() == visibleRange_->end()) {
    visibleRange_ = actualRange_;
  } else if (axis_math::isFiniteRange(v)) {
    if (isLogarithmicAxis_) {
      const double lnBase = std::log(exponentBase());
      // Keeps the exponents in step with the new window, since the interval below is worked out
      // from them. For base 10, a window of 10 to 1000 gives exponents of about 1 to 3.
      logRange_ = KRDoubleRange(std::log(v.start()) / lnBase, std::log(v.end()) / lnBase);
    }
    visibleRange_ = v;
    if (v.start() == v.end()) visibleRange_ = defaultRangeWithStart(v.start());
  }
  // The interval was made for the range before the callback: a range of
  // another size would get labels and grid lines at the old step (a thousand
  // of them for 0 to 1000 at the interval of a 1 to 6 range).
  if (visibleRange_->start() != before.start() || visibleRange_->end() != before.end()) {
    visibleInterval_ = *visibleRange_ == *actualRange_
                           ? actualInterval_
                           : calculateNiceIntervalForRangeAndSize(*visibleRange_, size);
  }
}

// ---------------------------------------------------------------------------
// Labels and measuring

void KRAxis::updateLabels() {
  // Labels are rebuilt from nothing on each call; a maximum of 0 or less leaves the axis without
  // labels.
  visibleLabels_.clear();
  if (maximumLabels_ > 0) generateVisibleLabels();
  if (isInversed_) std::reverse(visibleLabels_.begin(), visibleLabels_.end());
  if (!isVertical() && isPolarRadarSeries()) {
    for (const auto& label : visibleLabels_) {
      // Spreads the labels over a full turn. With a visible range of 0 to 3 there are 4
      // categories, so the label at position 1 lies at 1 / 4 * 360 = 90 degrees.
      label->setAngle(polarCoefficientForValue(label->position()) * 360);
    }
  }
}

void KRAxis::computeDesiredSize(plat::cg::Size size) {
  // The range comes first, as labels are made from it. Both steps run for a hidden axis too,
  // because its series still need the visible range to map their values.
  calculateRangeAndIntervalWithSize(size);
  updateLabels();
  if (visible_) {
    desiredSize_ = cartesianAxisRenderer_->computeSize(size);
    computedSize_ = desiredSize_;
    if (isFirstAxis_) {
      if (isVertical()) {
        // Only the first axis gives up the inner padding, and only in its computed size; the
        // desired size keeps it. The renderer has to measure before this, as both sizes start from
        // its result.
        computedSize_.width -= innerPadding_;
      } else {
        computedSize_.height -= innerPadding_;
      }
    }
  } else {
    // A hidden axis takes no thickness but keeps its full length and its plot offset, so that
    // points are still mapped. A NaN offset counts as 0.
    actualPlotOffset_ = std::isnan(plotOffset_) ? 0 : plotOffset_;
    innerPadding_ = 0;
    desiredSize_ = isVertical() ? plat::cg::Size(0, size.height) : plat::cg::Size(size.width, 0);
    computedSize_ = desiredSize_;
  }
}

// ---------------------------------------------------------------------------
// Placement and mapping

void KRAxis::setArrangeRect(const plat::cg::Rect& rect) {
  arrangeRect_ = axis_math::finiteRect(rect);
  const auto& r = arrangeRect_;
  const float o = actualPlotOffset_;
  // The plot offset is taken off at both ends along the axis: a height of 200 with an offset of 10
  // leaves 180, starting 10 lower. Offsets that use up the whole length leave 0, and the negated
  // test catches NaN as well.
  if (isVertical()) {
    float h = static_cast<float>(r.size.height - 2 * o);
    if (!(h > 0)) h = 0;
    renderedRect_ = plat::cg::Rect(r.origin.x, r.origin.y + o, r.size.width, h);
  } else {
    float w = static_cast<float>(r.size.width - 2 * o);
    if (!(w > 0)) w = 0;
    renderedRect_ = plat::cg::Rect(r.origin.x + o, r.origin.y, w, r.size.height);
  }
  plat::cg::Point clipOrigin;
  if (const auto chart = chart_.lock()) clipOrigin = chart->chartClipRect().origin;
  // The same rect moved by the origin of the chart's clip rect; its size is not inset.
  actualArrangeRect_ = plat::cg::Rect(r.origin.x + clipOrigin.x, r.origin.y + clipOrigin.y,
                                      r.size.width, r.size.height);
}

double KRAxis::coefficientForValue(double value) const {
  const double vs = visibleRange_ ? visibleRange_->start() : 0;
  const double vd = visibleRange_ ? visibleRange_->delta() : 0;
  // Maps the visible range to 0 to 1: for 0 to 10, the value 2.5 gives 0.25, or 0.75 on an
  // inversed axis. Values outside the range fall outside 0 to 1.
  double c = (value - vs) / vd;
  if (isInversed_) c = 1 - c;
  // A missing range or one of no width divides by 0 and ends here. The -1 is no unique mark, as
  // -10 on a range of 0 to 10 gives it too.
  if (!std::isfinite(c)) return -1;
  return c;
}

double KRAxis::valueForCoefficient(double coefficient) const {
  const double vs = visibleRange_ ? visibleRange_->start() : 0;
  const double vd = visibleRange_ ? visibleRange_->delta() : 0;
  // The reverse of coefficientForValue. Without a visible range the answer is 0 for any finite
  // coefficient.
  return vs + (isInversed_ ? 1 - coefficient : coefficient) * vd;
}

double KRAxis::pointForValue(double value) const {
  const double c = coefficientForValue(value);
  // Vertical points grow downwards while values grow upwards, hence 1 - c. At a height of 100, an
  // offset of 10 and a coefficient of 0.25, the point is 10 + 0.75 * 100 = 85.
  if (isVertical()) return actualPlotOffset_ + (1 - c) * renderedRect_.size.height;
  return actualPlotOffset_ + c * renderedRect_.size.width;
}

double KRAxis::valueForPoint(plat::cg::Point point) const {
  if (isVertical()) {
    // Undoes pointForValue: 85 at a height of 100 and an offset of 10 gives 1 - 75 / 100 = 0.25.
    return valueForCoefficient(1 - (point.y - actualPlotOffset_) / renderedRect_.size.height);
  }
  return valueForCoefficient((point.x - actualPlotOffset_) / renderedRect_.size.width);
}

double KRAxis::polarCoefficientForValue(double value) const {
  // A full turn holds the categories of the visible range, whatever labels
  // show: an interval of 2 must not wind the series round twice.
  double categories = 0;
  if (visibleRange_) {
    // Counts the whole numbers inside the range: -0.5 to 4.5 holds 0 to 4, so 4 - 0 + 1 = 5.
    categories = std::floor(visibleRange_->end()) - std::ceil(visibleRange_->start()) + 1;
  }
  double c = value / std::max(categories, 0.0);
  if (isInversed_) c = 1 - c;
  // A range without any whole number makes the divisor 0, and the angle falls back to 0.
  if (!std::isfinite(c)) return 0;
  return c;
}

plat::cg::Point KRAxis::pointForRadiusAndAngle(double radius, double angle) const {
  plat::cg::Point center;
  if (const auto chart = chart_.lock()) center = chart->polarSeriesCenter();
  // The angle is in radians, unlike the degrees given to the labels.
  return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
}

void KRAxis::calculateRangeWithSize(plat::cg::Size size) {
  // At full zoom and position 0 the window is the whole range, and both the range and its interval
  // stay untouched.
  if (!(zoomFactor_ < 1) && !(zoomPosition_ > 0)) return;
  if (!visibleRange_) return;
  // A logarithmic axis that never had values has no exponents to cut from.
  if (isLogarithmicAxis_ && !logRange_) return;
  // Logarithmic axes are cut in exponents, so that equal zoom steps cover equal lengths on screen.
  const KRDoubleRange r = isLogarithmicAxis_ ? *logRange_ : *visibleRange_;
  double s = r.start() + zoomPosition_ * r.delta();
  double e = s + zoomFactor_ * r.delta();
  // Not-a-number factors or positions leave the window as it is.
  if (std::isnan(s) || std::isnan(e)) return;
  if (s < r.start()) {
    e += r.start() - s;
    s = r.start();
  }
  // A window that runs past the end is slid back at the same width, not shortened. For 0 to 100
  // with position 0.75 and factor 0.5, 75 to 125 becomes 50 to 100.
  if (e > r.end()) {
    s -= e - r.end();
    e = r.end();
  }
  if (isLogarithmicAxis_) {
    // The exponents are narrowed before the interval is made, which reads them. In base 10,
    // exponents 1 to 2 show the values 10 to 100.
    logRange_ = KRDoubleRange(s, e);
    const double base = exponentBase();
    visibleRange_ = KRDoubleRange(std::pow(base, s), std::pow(base, e));
  } else {
    visibleRange_ = KRDoubleRange(s, e);
  }
  if (s == e && zoomFactor_ != 0) visibleRange_ = defaultRangeWithStart(s);
  // Without automatic intervals the step of the full range is kept, so zooming in shows fewer
  // labels.
  visibleInterval_ = enableAutoIntervalOnZooming_
                         ? calculateNiceIntervalForRangeAndSize(*visibleRange_, size)
                         : actualInterval_;
}

// ---------------------------------------------------------------------------
// Drawing

void KRAxis::drawInContext(plat::cg::Context& context) {
  if (!visible_) return;
  const auto chart = chart_.lock();
  if (!chart) return;
  const KRChartAreaType area = chart->areaType();
  if (area == KRChartAreaType::Accumulation) return;
  // Only the horizontal axis of a polar chart runs round the circle; the vertical one is drawn as
  // a straight axis.
  if (area == KRChartAreaType::Polar && !isVertical()) {
    drawPolarAxisInContext(context);
    return;
  }
  cartesianAxisRenderer_->drawInContext(context);
}

void KRAxis::drawPolarAxisInContext(plat::cg::Context& context) {
  // Linked at each draw, since didMake does not give this renderer its axis.
  polarAxisRenderer_->setAxis(self_);
  polarAxisRenderer_->drawInContext(context);
}

void KRAxis::drawGridLinesInContext(plat::cg::Context& context) {
  const auto chart = chart_.lock();
  if (!chart) return;
  // Neither visible_ nor showMajorGridLines_ is tested here, so a hidden axis still reaches its
  // renderer.
  switch (chart->areaType()) {
    case KRChartAreaType::Cartesian:
      cartesianAxisRenderer_->drawGridLinesInContext(context);
      break;
    case KRChartAreaType::Polar:
      drawPolarGridLinesInContext(context);
      break;
    default:
      break;
  }
}

void KRAxis::drawPolarGridLinesInContext(plat::cg::Context& context) {
  polarGridlinesRenderer_->drawGridLinesInContext(context);
}

bool KRAxis::isPolarRadarSeries() const {
  const auto chart = chart_.lock();
  if (!chart || chart->visibleSeries().empty()) return false;
  // The first visible series decides for the whole chart.
  const auto first = chart->visibleSeriesAsAxisClients().front();
  return first && first->isPolarRadar();
}

void KRAxis::nameDidChange() {
  // A strip line limited by a named axis may now find another one.
  const auto lines = stripLines_;
  // Walks a copy, so that a strip line added or removed during an update cannot break the loop.
  for (const auto& line : lines) {
    line->updateStripLine();
    line->setNeedsDisplay();
  }
}

// ---------------------------------------------------------------------------
// Strip lines

namespace {

void redisplayStripLinesLayer(const std::shared_ptr<KRChartHost>& chart) {
  if (!chart) return;
  if (const auto& layer = chart->stripLinesLayer()) layer->setNeedsDisplay();
}

}  // namespace

void KRAxis::addStripLine(const std::shared_ptr<KRChartStripLine>& stripLine) {
  if (!stripLine) return;
  // Adding a line twice changes nothing; it neither moves in the list nor gets another update.
  if (std::find(stripLines_.begin(), stripLines_.end(), stripLine) != stripLines_.end()) return;
  // A line belongs to one axis: it leaves the one it was on.
  if (const auto previous = stripLine->axis(); previous && previous.get() != this) {
    previous->removeStripLine(stripLine);
  }
  // The line gets its axis and its place in the list before its update, so that the update can
  // rely on both.
  stripLine->setAxis(self_);
  stripLines_.push_back(stripLine);
  stripLine->updateStripLine();
  redisplayStripLinesLayer(chart_.lock());
}

void KRAxis::removeStripLine(const std::shared_ptr<KRChartStripLine>& stripLine) {
  const auto it = std::find(stripLines_.begin(), stripLines_.end(), stripLine);
  // A line that is not on this axis is left alone, so its link to another axis is not cut.
  if (it == stripLines_.end()) return;
  stripLines_.erase(it);
  stripLine->setAxis({});
  redisplayStripLinesLayer(chart_.lock());
}

void KRAxis::clearStripLines() {
  // The list is emptied before the lines are unlinked, so code reached from setAxis already finds
  // an axis without strip lines.
  const auto lines = std::exchange(stripLines_, {});
  for (const auto& line : lines)
    line->setAxis({});
  redisplayStripLinesLayer(chart_.lock());
}

void KRAxis::drawStripLinesInContext(plat::cg::Context& context) {
  const auto chart = chart_.lock();
  // Accumulation charts show no strip lines. Without a chart the lines are still asked to draw.
  if (chart && chart->areaType() == KRChartAreaType::Accumulation) return;
  const auto lines = stripLines_;
  for (const auto& line : lines)
    line->drawInContext(context);
}

}  // namespace kr
