/*
 * Turns the closes into a MACD line, its smoothed signal line and the columns between them, then
 * draws them and answers queries by data index. createSegments rebuilds every list from the
 * current closes and periods, and getSignalArray only reads what it left behind. No list holds
 * placeholders for its warm-up, so a read by data index must first subtract the point at which
 * that list starts.
 */
#include "engine/indicators/KRMACDIndicator.h"

#include <cfloat>

#include "engine/indicators/KRIndicatorMath.h"
#include "platform/foundation/Array.h"

namespace kr {

KRMACDIndicator::KRMACDIndicator()
    : signalLineColor_(plat::cg::Color::blueColor()),
      macdLineColor_(plat::cg::Color::orangeColor()),
      histogramColor_(plat::cg::Color::redColor()) {
  setIndicatorName("MACD");
}

void KRMACDIndicator::createSegments() {
  beginComputation(FLT_MAX, FLT_MIN);
  shortEMA_.clear();
  longEMA_.clear();
  macdPoints_.clear();
  newXPoints_.clear();
  signalLinePoints_.clear();
  histogramPoints_.clear();
  // Raised before any use, because the start offsets below are cast to an unsigned type, where a
  // negative value would become a huge index.
  if (shortPeriod_ < 1) shortPeriod_ = 1;
  if (longPeriod_ < 1) longPeriod_ = 1;
  if (trigger_ < 1) trigger_ = 1;
  const std::int64_t n = pointCount();
  if (!(longPeriod_ < n && longPeriod_ >= shortPeriod_)) return;

  const std::vector<double> xs = lineXValues();
  shortEMA_ = calculateEMA(shortPeriod_, false);
  longEMA_ = calculateEMA(longPeriod_, false);
  // Aligns the two averages on the same point. With periods 12 and 26 the offset is 14: short
  // entry 14 and long entry 0 both belong to point 25.
  const auto offset = static_cast<std::size_t>(longPeriod_ - shortPeriod_);
  macdPoints_.reserve(longEMA_.size());
  for (std::size_t i = 0; i < longEMA_.size() && i + offset < shortEMA_.size(); ++i) {
    macdPoints_.push_back(shortEMA_[i + offset] - longEMA_[i]);
  }
  newXPoints_ = slice(xs, static_cast<std::size_t>(longPeriod_ - 1), macdPoints_.size());
  updateRange(xs, macdPoints_);
  addLine(macdLineColor_, newXPoints_, macdPoints_);

  // With the default periods and 30 points there are only 5 MACD values, so the MACD line stands
  // alone; the signal needs 34 points.
  if (macdPoints_.size() < static_cast<std::size_t>(trigger_)) return;
  signalLinePoints_ = calculateEMA(trigger_, true);
  mutableYPoints() = signalLinePoints_;
  mutableXPoints() =
      slice(xs, static_cast<std::size_t>(longPeriod_ + trigger_ - 2), signalLinePoints_.size());
  updateRange(xs, yPoints());
  addLine(signalLineColor_, xPoints(), yPoints());
  histogramPoints_.reserve(signalLinePoints_.size());
  for (std::size_t j = 0; j < signalLinePoints_.size(); ++j) {
    // Signal entry 0 covers the first `trigger` MACD values and belongs to the last of them, entry
    // 8 for a trigger of 9. The differences are kept for every macdType, since getSignalArray
    // reads them with the signal's index.
    histogramPoints_.push_back(macdPoints_[static_cast<std::size_t>(trigger_ - 1) + j] -
                               signalLinePoints_[j]);
  }
  if (drawsHistogram()) {
    setLineColor(histogramColor_);
    createSegmentsHistogram(xPoints(), histogramPoints_);
    updateRange(xs, histogramPoints_);
  }
}

std::vector<double> KRMACDIndicator::calculateEMA(int period, bool ofMacd) {
  if (ofMacd) return indicator_math::exponentialAverage(macdPoints_, period);
  return indicator_math::exponentialAverage(prices(closeValues(), true), period);
}

void KRMACDIndicator::drawIndicatorContext(plat::cg::Context& context) {
  const std::int64_t n = pointCount();
  // Tested again here because a setter can store a period below 1 that stays until the next
  // computation.
  if (!(longPeriod_ < n && longPeriod_ > 0 && shortPeriod_ > 0 && longPeriod_ >= shortPeriod_ &&
        shortPeriod_ < n)) {
    return;
  }
  if (drawsLines()) drawLines(context);
  if (drawsHistogram()) drawColumns(context);
}

std::shared_ptr<plat::ns::Array> KRMACDIndicator::getSignalArray(int index) const {
  const std::int64_t first = longPeriod_ - 1;
  if (index < first || index >= pointCount()) return nullptr;
  const auto k = static_cast<std::size_t>(index - first);
  if (k >= macdPoints_.size()) return nullptr;
  auto values = std::make_shared<plat::ns::Array>();
  values->addObject(plat::ns::Value::number(macdPoints_[k]));
  const std::int64_t signalFirst = longPeriod_ + trigger_ - 2;
  // With the defaults the signal starts at point 33, so index 30 gives j = -3 and two null
  // objects, while index 33 reads entry 0. The result keeps three places either way.
  const std::int64_t j = index - signalFirst;
  if (j >= 0 && static_cast<std::size_t>(j) < signalLinePoints_.size()) {
    values->addObject(plat::ns::Value::number(signalLinePoints_[static_cast<std::size_t>(j)]));
    values->addObject(plat::ns::Value::number(histogramPoints_[static_cast<std::size_t>(j)]));
  } else {
    values->addObject(plat::ns::Value::null());
    values->addObject(plat::ns::Value::null());
  }
  return values;
}

std::shared_ptr<plat::ns::Array> KRMACDIndicator::getTrackBallArray() const {
  return std::make_shared<plat::ns::Array>(plat::ns::Array{plat::ns::Value::integer(shortPeriod_),
                                                           plat::ns::Value::integer(longPeriod_),
                                                           plat::ns::Value::integer(trigger_)});
}

}  // namespace kr
