/*
 * Turns a value axis' visible range and interval into labels and tick positions, and maps values
 * to fractions of the range for polar charts. generateValueLabels walks the range one interval at
 * a time, makes a label and a major tick at each position inside it, and hands that position to
 * addSmallTicksPointwithPosition, which fills the gap up to the next one. On a logarithmic axis
 * the walk runs over exponents, and walkValue turns each into a value.
 */
#include "engine/axes/KRRangeAxisBase.h"

#include <cmath>

#include "engine/axes/KRAxisFormatting.h"
#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisMath.h"
#include "engine/axes/KRAxisStyles.h"

namespace kr {

namespace {
constexpr double kMinorGridLineWidth = 0.1;
constexpr double kMinorTickLength = 2.5;
}  // namespace

KRRangeAxisBase::KRRangeAxisBase()
    : minorGridLineStyle_(std::make_shared<KRAxisGridLineStyle>()),
      minorTickStyle_(std::make_shared<KRAxisTickStyle>(
          plat::ns::Value::number(1), plat::ns::Value::number(kMinorTickLength))) {
  minorGridLineStyle_->setLineWidth(plat::ns::Value::number(kMinorGridLineWidth));
}

// The styles get their observer here and not in the constructor, because no weak pointer to the
// axis can be had before a shared pointer owns it.
void KRRangeAxisBase::didMake() {
  KRAxis::didMake();
  minorGridLineStyle_->setObserver(weakObserver());
  minorTickStyle_->setObserver(weakObserver());
}

void KRRangeAxisBase::setMinimum(plat::ns::Value minimum) {
  changeSetting(minimum_, std::move(minimum), kMinimumKey);
}

void KRRangeAxisBase::setMaximum(plat::ns::Value maximum) {
  changeSetting(maximum_, std::move(maximum), kMaximumKey);
}

void KRRangeAxisBase::setMinorTicksPerInterval(std::int32_t count) {
  changeSetting(minorTicksPerInterval_, count, kMinorTicksPerIntervalKey);
}

void KRRangeAxisBase::setShowMinorGridLines(bool show) {
  changeSetting(showMinorGridLines_, show, kShowMinorGridLinesKey);
}

void KRRangeAxisBase::setEdgeLabelsVisibilityMode(KRAxisEdgeLabelsVisibilityMode mode) {
  changeSetting(edgeLabelsVisibilityMode_, mode, kEdgeLabelsVisibilityModeKey);
}

std::optional<double> KRRangeAxisBase::boundValue(const plat::ns::Value& bound) {
  if (!bound.isNumber() && !bound.isDate() && !bound.isString()) return std::nullopt;
  const double value = bound.doubleValue();
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// One fixed bound is enough to make this false; a bound that boundValue refuses, such as NaN,
// counts as unset.
bool KRRangeAxisBase::isAutoSetRange() const {
  return !boundValue(minimum_) && !boundValue(maximum_);
}

bool KRRangeAxisBase::labelsRangeEdges() const {
  switch (edgeLabelsVisibilityMode_) {
    case KRAxisEdgeLabelsVisibilityMode::AlwaysVisible:
      return true;
    case KRAxisEdgeLabelsVisibilityMode::VisibleWhenNotZoomed:
      return !(zoomFactor_ < 1);
    default:
      return false;
  }
}

std::string KRRangeAxisBase::labelText(double value, double delegateValue, bool fixedRange) {
  std::string text =
      axis_formatting::numberText(labelStyle()->labelFormatter(), value,
                                  fixedRange ? axis_formatting::MissingFormatter::GiveEmptyText
                                             : axis_formatting::MissingFormatter::UseDefault);
  return axis_formatting::delegateLabelText(*this, std::move(text),
                                            plat::ns::Value::number(delegateValue));
}

double KRRangeAxisBase::walkValue(double position) const {
  return isLogarithmicAxis() ? std::pow(exponentBase(), position) : position;
}

void KRRangeAxisBase::generateVisibleLabels() {
  generateValueLabels(false);
}

void KRRangeAxisBase::generateValueLabels(bool fixedRange) {
  if (!visibleRange()) return;
  majorTickPositions().clear();
  minorTickPositions().clear();
  // A logarithmic axis that never had values has no labels.
  if (isLogarithmicAxis() && !fixedRange && !hasLogRange()) return;
  // On a logarithmic axis r holds exponents: with base 10, a range of 0 to 3 and an interval of 1,
  // the labels stand at 1, 10, 100 and 1000.
  const KRDoubleRange r = (isLogarithmicAxis() && !fixedRange) ? logRange() : *visibleRange();
  const double interval = visibleInterval();
  // The walk needs a positive step.
  if (!std::isfinite(interval) || !(interval > 0)) return;
  const auto v = [&](double x) { return fixedRange ? x : walkValue(x); };
  const bool edges = labelsRangeEdges();
  // fmod keeps the sign of the start, so without labelled edges the walk begins at the next
  // multiple towards zero. With interval 5, a start of 7 gives 5, which is outside the range and
  // gets no label, while -7 gives -5, already the first label.
  double b = edges ? r.start() : r.start() - std::fmod(r.start(), interval);
  const bool minorTicks = showMinorGridLines() && minorTicksPerInterval() >= 1;
  for (int step = 0; b <= r.end() && step < kMaxWalkSteps; ++step) {
    if (r.inside(b)) {
      const double at = axis_math::snappedToZero(b, interval);
      const double value = v(at);
      visibleLabels().push_back(
          std::make_shared<KRAxisLabel>(value, labelText(value, at, fixedRange)));
      majorTickPositions().push_back(value);
      if (minorTicks) addSmallTicksPointwithPosition(b);
    } else if (fixedRange && minorTicks) {
      addSmallTicksPointwithPosition(b);
    }
    const double next = b + interval;
    // At large magnitudes adding the interval may change nothing (1e17 + 1 is 1e17 in a double),
    // and the same label would repeat until the step cap.
    if (!(next > b)) break;
    b = next;
  }
  if (!visibleLabels().empty() && edges) {
    const double end = v(r.end());
    // From 0 to 10 by 4 the walk ends at 8, so 10 is added here; by 5 it ends on 10 and no second
    // label is made.
    if (visibleLabels().back()->position() != end) {
      // The end label's text comes from the formatter itself (no default for
      // a missing one).
      std::string text = axis_formatting::numberText(
          labelStyle()->labelFormatter(), end, axis_formatting::MissingFormatter::GiveEmptyText);
      text = axis_formatting::delegateLabelText(*this, std::move(text),
                                                plat::ns::Value::number(r.end()));
      visibleLabels().push_back(std::make_shared<KRAxisLabel>(end, std::move(text)));
      majorTickPositions().push_back(end);
    }
  }
}

bool KRRangeAxisBase::hasRoomForMinorTicks() const {
  return minorTickPositions().size() < static_cast<std::size_t>(kMaxWalkSteps);
}

void KRRangeAxisBase::addSmallTicksPointwithPosition(double position) {
  if (!visibleRange() || !hasRoomForMinorTicks()) return;
  const KRDoubleRange range = *visibleRange();
  const double vi = visibleInterval();
  // Four minor ticks split an interval of 10 into five parts of 2. Adding 1.0 makes the sum a
  // double, so the largest count cannot overflow.
  const double d = vi / (minorTicksPerInterval() + 1.0);
  if (!std::isfinite(d) || !(d > 0)) return;
  const double x = position;
  const double next = x + vi;
  auto& minor = minorTickPositions();

  // Below the first label, walking down.
  if (minor.empty() && range.start() < x) {
    // This runs only while the axis has no minor tick yet. For a range of 2 to 12, interval 5 and
    // one minor tick, the label at 5 gives 2.5 here and 7.5 in the upward walk; the label at 10
    // only looks upward, where 12.5 is past the end.
    double p = x;
    while (hasRoomForMinorTicks()) {
      if (!(p < range.end())) break;
      if (p != x) minor.push_back(p);
      const double lower = p - d;
      if (!(lower < p)) break;
      p = lower;
      if (!(p > range.start())) break;
    }
  }
  // Up to the next label. The rounding keeps a position that misses the next
  // label only by accumulated error from becoming a minor tick; the next label's
  // position is rounded too, as it carries the same kind of error (0.2 + 0.1 is
  // 0.30000000000000004 while 0.2 + 0.05 + 0.05 is 0.29999999999999999).
  if (next > x) {
    const double roundedNext = axis_math::roundTo8Decimals(next);
    double p = x;
    while (hasRoomForMinorTicks()) {
      if (!(p < range.end())) break;
      if (p != x) minor.push_back(p);
      const double higher = p + d;
      if (!(higher > p)) break;
      p = higher;
      if (!(axis_math::roundTo8Decimals(p) < roundedNext && p < next)) break;
    }
  }
}

double KRRangeAxisBase::polarCoefficientForValue(double value) const {
  const double vs = visibleRange() ? visibleRange()->start() : 0;
  const double vd = visibleRange() ? visibleRange()->delta() : 0;
  // In a range of 20 to 120, 45 gives 0.25, or 0.75 when inversed. Values outside the range are
  // not clamped. With no visible range, or one of zero length, the quotient is not finite and the
  // result is 0.
  double c = (value - vs) / vd;
  if (isInversed()) c = 1 - c;
  if (!std::isfinite(c)) return 0;
  return c;
}

}  // namespace kr
