/*
 * Computes a middle line and two bands from the closes and adds them as three lines over the same
 * x values. The middle lives in the shared y points and the bands in vectors of this class; all
 * three run in parallel, entry k standing for data index period - 1 + k. The lookups for signals
 * read these lists, so they answer from the last createSegments.
 */
#include "engine/indicators/KRBBIndicator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/indicators/KRIndicatorMath.h"
#include "platform/foundation/Array.h"

namespace kr {

KRBBIndicator::KRBBIndicator()
    : signalLineColor_(plat::cg::Color::blueColor()),
      upperLineColor_(plat::cg::Color::redColor()),
      lowerLineColor_(plat::cg::Color::greenColor()) {
  setIndicatorName("BB");
}

void KRBBIndicator::createSegments() {
  if (period_ < 1) period_ = 1;
  if (standardDeviations_ < 0) standardDeviations_ = 0;
  beginComputation(FLT_MAX, FLT_MIN);
  // Cleared before the early return, so that too few points do not leave the bands of an earlier
  // computation behind.
  upperBandValues_.clear();
  lowerBandValues_.clear();
  // Exactly `period` points give one entry per line, which getSignalArray can return although
  // drawing asks for one point more.
  if (pointCount() < period_) return;
  const std::vector<double> xs = lineXValues();
  auto bands =
      indicator_math::bollingerBands(prices(closeValues(), true), period_, standardDeviations_);
  mutableYPoints() = std::move(bands.middle);
  upperBandValues_ = std::move(bands.upper);
  lowerBandValues_ = std::move(bands.lower);
  mutableXPoints() = slice(xs, static_cast<std::size_t>(period_ - 1), yPoints().size());
  // The range takes in all three lines, so the bands count towards it as well as the middle.
  updateRange(xs, yPoints());
  updateRange(xs, upperBandValues_);
  updateRange(xs, lowerBandValues_);
  addLine(signalLineColor_, xPoints(), yPoints());
  addLine(upperLineColor_, xPoints(), upperBandValues_);
  addLine(lowerLineColor_, xPoints(), lowerBandValues_);
}

void KRBBIndicator::drawIndicatorContext(plat::cg::Context& context) {
  if (pointCount() > period_) drawLines(context);
}

std::shared_ptr<plat::ns::Array> KRBBIndicator::getSignalArray(int index) const {
  const std::int64_t first = period_ - 1;
  if (index < first || index >= pointCount()) return nullptr;
  // With a period of 20, data index 25 reads entry 6. The sizes are checked too, because the
  // period or the points may have changed since the lists were computed.
  const auto k = static_cast<std::size_t>(index - first);
  if (k >= yPoints().size() || k >= upperBandValues_.size() || k >= lowerBandValues_.size()) {
    return nullptr;
  }
  return std::make_shared<plat::ns::Array>(plat::ns::Array{
      plat::ns::Value::number(upperBandValues_[k]), plat::ns::Value::number(yPoints()[k]),
      plat::ns::Value::number(lowerBandValues_[k])});
}

// The fraction is dropped towards zero, 2.7 giving 2. Not a number is caught first, since clamping
// would let it through, and converting it or a value outside the range of long long is undefined.
std::shared_ptr<plat::ns::Array> KRBBIndicator::getTrackBallArray() const {
  // Whole deviations as the trackball names them; kept within the integer range.
  const double whole = std::isnan(standardDeviations_)
                           ? 0
                           : std::clamp(std::trunc(standardDeviations_), -9.0e18, 9.0e18);
  return std::make_shared<plat::ns::Array>(plat::ns::Array{
      plat::ns::Value::integer(period_), plat::ns::Value::integer(static_cast<long long>(whole))});
}

}  // namespace kr
