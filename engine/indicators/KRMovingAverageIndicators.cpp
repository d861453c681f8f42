/*
 * Holds the steps shared by the moving averages, from closes to a drawn line, and leaves only the
 * formula to each subclass through average().
 */
#include "engine/indicators/KRMovingAverageIndicators.h"

#include <cfloat>

#include "engine/indicators/KRIndicatorMath.h"

namespace kr {

KRMovingAverageIndicator::KRMovingAverageIndicator(std::string name)
    : signalLineColor_(plat::cg::Color::blueColor()) {
  setIndicatorName(std::move(name));
}

void KRMovingAverageIndicator::createSegments() {
  if (period_ < 1) period_ = 1;
  beginComputation(FLT_MAX, FLT_MIN);
  // Exactly `period` points are enough: 50 points with a period of 50 give one average, at index
  // 49.
  if (pointCount() < period_) return;
  const std::vector<double> xs = lineXValues();
  // The overrides of average() read period() themselves, so period_ has to be raised to 1 before
  // this call or they would return no values.
  mutableYPoints() = average(prices(closeValues(), false));
  mutableXPoints() = slice(xs, static_cast<std::size_t>(period_ - 1), yPoints().size());
  updateRange(xs, yPoints());
  addLine(signalLineColor_, xPoints(), yPoints());
}

void KRMovingAverageIndicator::drawIndicatorContext(plat::cg::Context& context) {
  if (pointCount() >= period_) drawLines(context);
}

double KRMovingAverageIndicator::getSignalPoints(int index) const {
  return valueAt(yPoints(), period_ - 1, index);
}

std::vector<double> KRSMAIndicator::average(const std::vector<double>& closes) const {
  return indicator_math::windowMeans(closes, period());
}

std::vector<double> KREMAIndicator::average(const std::vector<double>& closes) const {
  return indicator_math::exponentialAverage(closes, period());
}

// A period of 5 takes means of 3 and averages 3 of those, which weights the closes 1, 2, 3, 2, 1
// out of 9.
std::vector<double> KRTMAIndicator::average(const std::vector<double>& closes) const {
  return indicator_math::triangularAverage(closes, period());
}

}  // namespace kr
