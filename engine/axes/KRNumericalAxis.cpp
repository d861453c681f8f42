/*
 * Works out the range, interval and padding of an axis of plain numbers. An automatic range comes
 * from the values and is then widened by the padding in force, while a range with set bounds is
 * used as it is and gets its labels another way. Padding steps by the interval it is given, but
 * Normal padding that ends up starting at 0 calculates and stores a new interval for the wider
 * range.
 */
#include "engine/axes/KRNumericalAxis.h"

#include <cmath>

#include "engine/axes/KRAxisClient.h"
#include "engine/axes/KRAxisMath.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRChartTrackballAxisLabelStyle.h"
#include "platform/foundation/NumberFormatter.h"

namespace kr {

namespace {
// The padded start (end) lying within this share of an interval of the next
// multiple is moved one interval further.
constexpr double kNormalPaddingSnap = 0.365;
}  // namespace

KRNumericalAxis::KRNumericalAxis() {
  labelStyle()->setLabelFormatter(plat::ns::NumberFormatter::make("#.##"));
  trackballLabelStyle()->setLabelFormatter(plat::ns::NumberFormatter::make("#.##"));
}

void KRNumericalAxis::setRangePadding(KRAxisRangePadding padding) {
  if (rangePadding_ == padding) return;
  rangePadding_ = padding;
  notifyObserverForKey(kRangePaddingKey);
}

KRAxisRangePadding KRNumericalAxis::actualRangePadding() const {
  if (rangePadding_ != KRAxisRangePadding::Auto) return rangePadding_;
  // Only the first registered series decides. Without one the axis counts as not transposed, so a
  // vertical axis gets Round and a horizontal one None.
  const auto first = firstRegisteredSeries();
  const bool transposed = first && first->isActualTransposed();
  // The axis that carries the series' values is rounded out.
  const bool carriesValues = isVertical() ? !transposed : transposed;
  return carriesValues ? KRAxisRangePadding::Round : KRAxisRangePadding::None;
}

std::optional<KRDoubleRange> KRNumericalAxis::calculateActualRange() {
  if (isAutoSetRange()) return boundValuesRange();
  setActualMinimumAndMaximum();
  return KRDoubleRange(resolvedMinimum_, resolvedMaximum_);
}

void KRNumericalAxis::setActualMinimumAndMaximum() {
  const auto minimum = boundValue(this->minimum());
  const auto maximum = boundValue(this->maximum());
  if (minimum && maximum) {
    resolvedMinimum_ = *minimum;
    resolvedMaximum_ = *maximum;
    return;
  }
  const auto bound = boundValuesRange();
  // A missing bound is filled from the values' range, or with 0 when there are no values.
  resolvedMinimum_ = minimum ? *minimum : (bound ? bound->start() : 0);
  resolvedMaximum_ = maximum ? *maximum : (bound ? bound->end() : 0);
}

double KRNumericalAxis::calculateActualIntervalWithRangeAndSize(const KRDoubleRange& range,
                                                                plat::cg::Size size) {
  const auto set = axis_math::setInterval(interval());
  resolvedInterval_ = set ? *set : calculateNiceIntervalForRangeAndSize(range, size);
  return resolvedInterval_;
}

KRDoubleRange KRNumericalAxis::rangeByApplyingRangePaddingForRangeAndIntervalAndSize(
    const KRDoubleRange& range, double interval, plat::cg::Size size) {
  if (!isAutoSetRange()) return range;
  const KRDoubleRange h =
      KRRangeAxisBase::rangeByApplyingRangePaddingForRangeAndIntervalAndSize(range, interval, size);
  const double i = interval;
  // Padding steps by the interval; without a usable one the range stays.
  if (!std::isfinite(i) || !(i > 0)) return range;
  switch (actualRangePadding()) {
    case KRAxisRangePadding::Round:
      // With interval 10, a range of 3 to 47 becomes 0 to 50; Additional adds one more interval on
      // each side, giving -10 to 60.
      return {std::floor(h.start() / i) * i, std::ceil(h.end() / i) * i};
    case KRAxisRangePadding::Additional:
      return {std::floor(h.start() / i) * i - i, std::ceil(h.end() / i) * i + i};
    case KRAxisRangePadding::Normal:
      break;
    default:
      return range;
  }

  const double s = h.start();
  const double e = h.end();
  double start;
  if (s < 0) {
    double t = s + s / 20;  // 5 % further from zero
    // For a negative t, fmod is negative or zero, so adding i gives the distance to the multiple
    // below. With i = 10, a start of -46 becomes -48.3, only 1.7 from -50, and moves on to -58.3.
    if (std::fmod(t, i) + i <= kNormalPaddingSnap * i) t -= i;
    // Rounds down to a multiple, so -58.3 becomes -60. An exact multiple has remainder 0 and
    // stays.
    if (std::fmod(t, i) < 0) t = t - i - std::fmod(t, i);
    start = t;
  } else {
    // A start below 5/6 of the end drops to 0, otherwise it moves down by half the span. For 90 to
    // 100 with interval 2 that is 85, then 84 after rounding down.
    double w = s < e * (5.0 / 6.0) ? 0 : s - (e - s) / 2;
    if (std::fmod(w, i) > 0) w -= std::fmod(w, i);
    start = w;
  }
  double u = e + (e - s) / 20;
  // The same snap at the upper end: 0 to 95 with interval 10 gives 99.75, which is 0.25 short of
  // 100, so it moves on and is rounded up to 110.
  if (kNormalPaddingSnap * i >= i - std::fmod(u, i)) u += i;
  if (std::fmod(u, i) > 0) u += i - std::fmod(u, i);
  const double end = u;
  if (start != 0) return {start, end};

  // Starting at 0 can change the span a lot, so the interval is calculated again and replaces the
  // stored one. The end is then rounded to it: 110 with a new interval of 20 becomes 120.
  setActualInterval(calculateActualIntervalWithRangeAndSize(KRDoubleRange(0, end), size));
  const double ai = actualInterval();
  if (!std::isfinite(ai) || !(ai > 0)) return {0, end};
  return {0, std::ceil(end / ai) * ai};
}

void KRNumericalAxis::generateVisibleLabels() {
  if (isAutoSetRange()) {
    KRRangeAxisBase::generateVisibleLabels();
  } else {
    generateValueLabels(true);
  }
}

}  // namespace kr
