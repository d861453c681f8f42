/*
 * Keeps the start and limit of a strip line as plain numbers, both beginning as not a number so
 * that the base class can tell an unset value from a real 0.
 */
#include "engine/axes/KRChartNumericalStripLine.h"

#include <limits>

namespace kr {

KRChartNumericalStripLine::KRChartNumericalStripLine()
    : start_(std::numeric_limits<double>::quiet_NaN()),
      repeatUntil_(std::numeric_limits<double>::quiet_NaN()) {}

std::shared_ptr<KRChartKeyNotification> KRChartNumericalStripLine::copy() const {
  return make();
}

void KRChartNumericalStripLine::setStart(double start) {
  changeValue(start_, start, kStartKey);
}

void KRChartNumericalStripLine::setRepeatUntil(double until) {
  changeValue(repeatUntil_, until, kRepeatUntilKey);
}

}  // namespace kr
