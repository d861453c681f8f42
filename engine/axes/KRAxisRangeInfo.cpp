/*
 * Merges an axis' own range with the bounds set on the record: a usable bound replaces that end,
 * and the other end stays the axis' own. The axis is held weakly, so both range getters lock it on
 * each call and go on without it.
 */
#include "engine/axes/KRAxisRangeInfo.h"

#include <cmath>

#include "engine/axes/KRAxis.h"

namespace kr {

namespace {

// With a range of 2 to 8 and only a minimum of 5, the pair is 5 and 8.
KRDoubleRange rangeWithBounds(const std::optional<KRDoubleRange>& range,
                              const plat::ns::Value& minimum, const plat::ns::Value& maximum) {
  double start = range ? range->start() : 0;
  double end = range ? range->end() : 0;
  if (const auto value = KRAxisRangeInfo::boundValue(minimum)) start = *value;
  if (const auto value = KRAxisRangeInfo::boundValue(maximum)) end = *value;
  return {start, end};
}

}  // namespace

// Returns nothing instead of 0 for an ignored bound, so a bound of 0 still counts.
std::optional<double> KRAxisRangeInfo::boundValue(const plat::ns::Value& value) {
  if (!value.isNumber() && !value.isDate() && !value.isString()) return std::nullopt;
  const double number = value.doubleValue();
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

KRDoubleRange KRAxisRangeInfo::getActualRange() const {
  const auto axis = axis_.lock();
  return rangeWithBounds(axis ? axis->actualRange() : std::nullopt, actualMinimum_, actualMaximum_);
}

KRDoubleRange KRAxisRangeInfo::getVisibleRange() const {
  const auto axis = axis_.lock();
  return rangeWithBounds(axis ? axis->visibleRange() : std::nullopt, visibleMinimum_,
                         visibleMaximum_);
}

}  // namespace kr
