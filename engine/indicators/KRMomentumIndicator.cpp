/*
 * Computes the momentum line and a flat centre line over all points, and looks values up by data
 * index with the same `period` offset that placed them.
 */
#include "engine/indicators/KRMomentumIndicator.h"

#include "engine/indicators/KRIndicatorMath.h"

namespace kr {

KRMomentumIndicator::KRMomentumIndicator()
    : signalLineColor_(plat::cg::Color::blueColor()),
      centerLineColor_(plat::cg::Color::redColor()) {
  setIndicatorName("Momentum");
}

void KRMomentumIndicator::createSegments() {
  if (period_ < 1) period_ = 1;
  beginComputation(95, 105);
  centerYPoints_.clear();
  // The first result needs a close `period` points before it: with a period of 10, 10 points give
  // nothing and 11 give one value, at index 10.
  if (period_ >= pointCount()) return;
  const std::vector<double> xs = lineXValues();
  mutableYPoints() = indicator_math::momentum(prices(closeValues(), false), period_);
  mutableXPoints() = slice(xs, static_cast<std::size_t>(period_), yPoints().size());
  centerYPoints_.assign(xs.size(), kCenterLine);
  updateRange(xs, yPoints());
  addLine(signalLineColor_, xPoints(), yPoints());
  addLine(centerLineColor_, xs, centerYPoints_);
}

void KRMomentumIndicator::drawIndicatorContext(plat::cg::Context& context) {
  if (pointCount() > period_) drawLines(context);
}

double KRMomentumIndicator::getSignalPoints(int index) const {
  return valueAt(yPoints(), period_, index);
}

}  // namespace kr
