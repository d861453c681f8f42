/*
 * Computes the relative strength line and two flat reference lines over all points, and looks
 * values up by data index with the `period` offset used to place them.
 */
#include "engine/indicators/KRRSIIndicator.h"

#include "engine/indicators/KRIndicatorMath.h"

namespace kr {

KRRSIIndicator::KRRSIIndicator()
    : signalLineColor_(plat::cg::Color::blueColor()),
      upperLineColor_(plat::cg::Color::redColor()),
      lowerLineColor_(plat::cg::Color::greenColor()) {
  setIndicatorName("RSI");
}

void KRRSIIndicator::createSegments() {
  if (period_ < 1) period_ = 1;
  beginComputation(25, 75);
  // Gains and losses are differences between neighbouring closes, so a period of 14 needs 15
  // closes for its first value, at index 14.
  if (period_ >= pointCount()) return;
  const std::vector<double> xs = lineXValues();
  mutableYPoints() = indicator_math::relativeStrengthIndex(prices(closeValues(), true), period_);
  mutableXPoints() = slice(xs, static_cast<std::size_t>(period_), yPoints().size());
  updateRange(xs, yPoints());
  addLine(signalLineColor_, xPoints(), yPoints());
  // Neither reference line is passed to updateRange, as 70 and 30 already lie inside the starting
  // range of 25 to 75.
  addLine(upperLineColor_, xs, std::vector<double>(xs.size(), kUpperLine));
  addLine(lowerLineColor_, xs, std::vector<double>(xs.size(), kLowerLine));
}

void KRRSIIndicator::drawIndicatorContext(plat::cg::Context& context) {
  if (pointCount() > period_) drawLines(context);
}

double KRRSIIndicator::getSignalPoints(int index) const {
  return valueAt(yPoints(), period_, index);
}

}  // namespace kr
