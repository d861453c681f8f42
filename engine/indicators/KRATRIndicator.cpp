/*
 * Computes the average true range from highs, lows and closes into the shared x and y points and
 * adds it as one line. Drawing and the signal lookup rely on that computation having run.
 */
#include "engine/indicators/KRATRIndicator.h"

#include <cfloat>

#include "engine/indicators/KRIndicatorMath.h"

namespace kr {

KRATRIndicator::KRATRIndicator() : signalLineColor_(plat::cg::Color::blueColor()) {
  setIndicatorName("ATR");
}

void KRATRIndicator::createSegments() {
  if (period_ < 1) period_ = 1;
  beginComputation(FLT_MAX, FLT_MIN);
  // The default period of 14 needs at least 15 points; drawing applies the same condition.
  if (period_ >= pointCount()) return;
  const std::vector<double> xs = lineXValues();
  mutableYPoints() = indicator_math::averageTrueRange(
      prices(highValues(), true), prices(lowValues(), true), prices(closeValues(), true), period_);
  // The first average covers the points 0 to period - 1 and belongs to the last of them, index 13
  // for a period of 14.
  mutableXPoints() = slice(xs, static_cast<std::size_t>(period_ - 1), yPoints().size());
  updateRange(xs, yPoints());
  addLine(signalLineColor_, xPoints(), yPoints());
}

void KRATRIndicator::drawIndicatorContext(plat::cg::Context& context) {
  if (pointCount() > period_) drawLines(context);
}

double KRATRIndicator::getSignalPoints(int index) const {
  return valueAt(yPoints(), period_ - 1, index);
}

}  // namespace kr
