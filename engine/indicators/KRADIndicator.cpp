/*
 * Turns the high, low, close and volume values into one running line, kept in the shared x and y
 * points. Drawing and the signal lookup only read those points, so they show the state of the last
 * createSegments.
 */
#include "engine/indicators/KRADIndicator.h"

#include <algorithm>
#include <cfloat>

#include "engine/indicators/KRIndicatorMath.h"
#include "platform/foundation/Array.h"

namespace kr {

KRADIndicator::KRADIndicator() : signalLineColor_(plat::cg::Color::blueColor()) {
  setIndicatorName("AD");
}

void KRADIndicator::createSegments() {
  beginComputation(FLT_MAX, FLT_MIN);
  const auto& volumes = volumeValues();
  // True for an empty list as well; a single present volume is enough to go on.
  if (std::all_of(volumes.begin(), volumes.end(),
                  [](const plat::ns::Value& v) { return v.isNull() || v.isNil(); })) {
    return;
  }
  const std::vector<double> xs = lineXValues();
  mutableYPoints() = indicator_math::accumulationDistribution(
      prices(highValues(), true), prices(lowValues(), true), prices(closeValues(), true),
      prices(volumeValues(), true));
  // There are as many sums as the shortest input has points, so the x values are cut to match.
  mutableXPoints() = slice(xs, 0, yPoints().size());
  updateRange(xs, yPoints());
  addLine(signalLineColor_, xPoints(), yPoints());
}

void KRADIndicator::drawIndicatorContext(plat::cg::Context& context) {
  if (!yPoints().empty()) drawLines(context);
}

double KRADIndicator::getSignalPoints(int index) const {
  return valueAt(yPoints(), 0, index);
}

}  // namespace kr
