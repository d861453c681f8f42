/*
 * Maps values to positions by working on a pair of exponents instead of the values. Range
 * calculation turns the set bounds, or the range of the values, into exponents stored as logRange
 * and returns the base raised to them. The two coefficient methods are inverses of each other and
 * read logRange and the base, so they follow whichever range was stored last. Minor ticks are
 * stepped evenly in value between two exponents and tested against the same logRange.
 */
#include "engine/axes/KRLogarithmicAxis.h"

#include <cmath>
#include <limits>

#include "engine/axes/KRAxisMath.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRChartTrackballAxisLabelStyle.h"
#include "platform/foundation/NumberFormatter.h"

namespace kr {

namespace {

// floor / ceil into the 32-bit integer range, back as a double.
double saturatedInt32(double value) {
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  // Not-a-number fails both comparisons below, so without this test it would be returned
  // unchanged.
  if (std::isnan(value)) return 0;
  if (value > kMax) return kMax;
  if (value < kMin) return kMin;
  return value;
}

}  // namespace

KRLogarithmicAxis::KRLogarithmicAxis() {
  setIsLogarithmicAxis(true);
  labelStyle()->setLabelFormatter(plat::ns::NumberFormatter::make("#.##"));
  trackballLabelStyle()->setLabelFormatter(plat::ns::NumberFormatter::make("#.##"));
}

void KRLogarithmicAxis::setLogarithmicBase(double base) {
  // A base at or below 1 (or not finite) has no usable logarithm.
  const double stored = std::isfinite(base) && base > 1 ? base : kDefaultBase;
  // Compares the base as it will be stored: setting -5 while the base is 10 changes nothing and
  // notifies nobody.
  if (logarithmicBase_ == stored) return;
  willChangeValueForKey(kLogarithmicBaseKey);
  logarithmicBase_ = stored;
  didChangeValueForKey(kLogarithmicBaseKey);
}

double KRLogarithmicAxis::logOf(double value) const {
  // Yields minus infinity for 0 and not-a-number for a negative value, so callers replace such
  // values first or test the result.
  return std::log(value) / std::log(logarithmicBase_);
}

// Takes exponents but returns values: 0 and 3 with base 10 store and return 1 to 1000. Callers
// that need exponents again pass the ends through logOf.
KRDoubleRange KRLogarithmicAxis::setVisibleRangeWithStartAndEnd(double start, double end) {
  setLogRange(KRDoubleRange(start, end));
  const KRDoubleRange values(std::pow(logarithmicBase_, start), std::pow(logarithmicBase_, end));
  setVisibleRange(values);
  return values;
}

std::optional<KRDoubleRange> KRLogarithmicAxis::calculateLogRangeWithActualRange(
    const std::optional<KRDoubleRange>& range) {
  if (!range) return std::nullopt;
  double lo = logOf(range->start() > 0 ? range->start() : 1);
  if (!std::isfinite(lo)) lo = range->start();
  double hi = logOf(range->end());
  if (!std::isfinite(hi)) hi = logarithmicBase_;
  // Rounding outwards keeps all the values inside: 5 to 2300 with base 10 has exponents of about
  // 0.70 and 3.36, which become 0 and 4, so the range is 1 to 10000.
  return setVisibleRangeWithStartAndEnd(saturatedInt32(std::floor(lo)),
                                        saturatedInt32(std::ceil(hi)));
}

void KRLogarithmicAxis::setActualMinimumAndMaximum() {
  const auto minimum = boundValue(this->minimum());
  const auto maximum = boundValue(this->maximum());
  // A set bound at or below 0 becomes 1, whose exponent is 0. An unset bound becomes infinite.
  resolvedMinimum_ =
      minimum ? (*minimum > 0 ? *minimum : 1) : -std::numeric_limits<double>::infinity();
  resolvedMaximum_ =
      maximum ? (*maximum > 0 ? *maximum : 1) : std::numeric_limits<double>::infinity();
}

std::optional<KRDoubleRange> KRLogarithmicAxis::calculateActualRange() {
  const bool minimumSet = boundValue(minimum()).has_value();
  const bool maximumSet = boundValue(maximum()).has_value();
  if (!minimumSet && !maximumSet) return calculateLogRangeWithActualRange(boundValuesRange());

  setActualMinimumAndMaximum();
  // The exponent of an unset bound is computed too, but the branches below read only the side that
  // is set.
  const double lo = logOf(resolvedMinimum_);
  const double hi = logOf(resolvedMaximum_);
  if (minimumSet && maximumSet) {
    setLogRange(KRDoubleRange(lo, hi));
  } else {
    // Without values the data's exponents are taken as [0, 1].
    auto values = calculateLogRangeWithActualRange(boundValuesRange());
    if (!values) values = setVisibleRangeWithStartAndEnd(0, 1);
    // Replaces the whole exponents stored by the call above, so the fixed side keeps its exact
    // exponent. With base 10, minimum 20 and values up to 2300, the exponents are about 1.30 and
    // 4.
    setLogRange(minimumSet ? KRDoubleRange(lo, logOf(values->end()))
                           : KRDoubleRange(logOf(values->start()), hi));
  }
  const KRDoubleRange exponents = logRange();
  return KRDoubleRange(std::pow(logarithmicBase_, exponents.start()),
                       std::pow(logarithmicBase_, exponents.end()));
}

double KRLogarithmicAxis::calculateActualIntervalWithRangeAndSize(const KRDoubleRange& range,
                                                                  plat::cg::Size size) {
  if (const auto set = axis_math::setInterval(interval())) return *set;
  return calculateNiceIntervalForRangeAndSize(range, size);
}

double KRLogarithmicAxis::calculateAutoScrollingDelta() {
  const double end = actualRange() ? actualRange()->end() : 0;
  // The subtraction happens among values and only the result becomes an exponent: an end of 1000
  // and a delta of 900 give 2 with base 10.
  return logOf(end - autoScrollingDelta());
}

double KRLogarithmicAxis::coefficientForValue(double value) const {
  const KRDoubleRange exponents = logRange();
  // Values at or below 0 map as 1; not-a-number stays one and maps to infinity.
  double c = (logOf(value <= 0 ? 1 : value) - exponents.start()) / exponents.delta();
  if (std::isnan(c)) c = std::numeric_limits<double>::infinity();
  // Inverting also turns an infinite coefficient into minus infinity.
  if (isInversed()) c = 1 - c;
  return c;
}

double KRLogarithmicAxis::valueForCoefficient(double coefficient) const {
  const KRDoubleRange exponents = logRange();
  // The inversion is undone before scaling. With exponents 0 to 3 and base 10, value 100 has
  // coefficient 2/3, and 2/3 leads back to 100.
  const double c = isInversed() ? 1 - coefficient : coefficient;
  return std::pow(logarithmicBase_, exponents.start() + c * exponents.delta());
}

void KRLogarithmicAxis::addSmallTicksPointwithPosition(double position) {
  // The position is an exponent, and the ticks fill the interval before it. Position 2, interval
  // 1, base 10 and 4 minor ticks give 10 to 100 in steps of 18: 28, 46, 64 and 82.
  const double lo = std::pow(logarithmicBase_, position - visibleInterval());
  const double hi = std::pow(logarithmicBase_, position);
  const double step = (hi - lo) / (minorTicksPerInterval() + 1.0);
  if (!std::isfinite(step) || !(step > 0)) return;
  const KRDoubleRange exponents = logRange();
  double p = lo + step;
  for (int count = 0; p < hi && count < kMaxWalkSteps && hasRoomForMinorTicks(); ++count) {
    // Ticks are stored as values, while the range test needs their exponents. One outside is
    // skipped and the walk goes on, as later ones may lie inside.
    if (exponents.inside(logOf(p))) minorTickPositions().push_back(p);
    const double next = p + step;
    // A step too small to change p in double precision would repeat the same tick, so the walk
    // ends.
    if (!(next > p)) break;
    p = next;
  }
}

}  // namespace kr
