/*
 * Places each close within its recent range of lows and highs, smooths the result over kPeriod_
 * values and smooths that line again over dPeriod_ values. The steps in createSegments depend on
 * their order, since each reads the list filled by the one before: stochasticValues_, then
 * periodPoints_, then yPoints. Every list begins at its own first value, so the start offsets in
 * smaCalculation and getSignalArray have to agree.
 */
#include "engine/indicators/KRStochasticIndicator.h"

#include "engine/core/KRChartDataPoint.h"
#include "engine/indicators/KRIndicatorMath.h"
#include "platform/foundation/Array.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace kr {

KRStochasticIndicator::KRStochasticIndicator()
    : signalLineColor_(plat::cg::Color::blueColor()),
      upperLineColor_(plat::cg::Color::redColor()),
      lowerLineColor_(plat::cg::Color::greenColor()),
      periodLineColor_(plat::cg::Color::grayColor()) {
  setIndicatorName("Stochastics");
}

void KRStochasticIndicator::createSegments() {
  if (period_ < 1) period_ = 1;
  if (kPeriod_ < 1) kPeriod_ = 1;
  if (dPeriod_ < 1) dPeriod_ = 1;
  beginComputation(25, 85);
  stochasticValues_.clear();
  periodPoints_.clear();
  periodXPoints_.clear();
  xValuesCopy_.clear();
  signalLineValues_.clear();
  // The lists are cleared before this exit, so too few points leave no results of an earlier
  // computation behind for getSignalArray.
  if (period_ >= pointCount()) return;
  xValuesCopy_ = lineXValues();
  calculateStochastic();

  if (stochasticValues_.size() >= static_cast<std::size_t>(kPeriod_)) {
    smaCalculation(period_, kPeriod_, true);
    updateRange(xValuesCopy_, periodPoints_);
    if (periodPoints_.size() >= static_cast<std::size_t>(dPeriod_)) {
      // Reads the periodPoints_ filled by the call above, whose first entry belongs to point
      // period_ + kPeriod_ - 2; the argument is that position plus one.
      smaCalculation(period_ + kPeriod_ - 1, dPeriod_, false);
      updateRange(xValuesCopy_, yPoints());
      addLine(signalLineColor_, xPoints(), yPoints());
    }
    addLine(periodLineColor_, periodXPoints_, periodPoints_);
  }
  // Added even when there are too few values for either smoothed line.
  addLine(upperLineColor_, xValuesCopy_, std::vector<double>(xValuesCopy_.size(), kUpperLine));
  addLine(lowerLineColor_, xValuesCopy_, std::vector<double>(xValuesCopy_.size(), kLowerLine));
}

void KRStochasticIndicator::calculateStochastic() {
  // A price the data source did not give reads as 0 in the indicator's arrays, but every window
  // that holds it has no value: a 0 high under the FLT_MIN seed would divide by almost nothing.
  // The points tell it too, so a later computation, which finds the 0 left by this one, still
  // knows the price was never given.
  const auto& points = dataPoints();
  using Price = const plat::ns::Value& (KRChartDataPoint::*)() const;
  const auto withGaps = [&points](plat::ns::Array& values, Price price) {
    std::vector<double> numbers = prices(values, false);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const auto& value = values.objectAtIndex(i);
      bool absent = value.isNull() || value.isNil();
      // Where the points list is shorter or holds an empty entry, the array's own value alone
      // decides.
      if (!absent && i < points.size() && points[i]) {
        const plat::ns::Value& given = ((*points[i]).*price)();
        absent = given.isNull() || given.isNil();
      }
      // A gap widens with each smoothing. With periods 14, 3 and 3, a high absent at point 20
      // leaves no percentage for points 20 to 33, no first average up to point 35 and no second up
      // to 37.
      if (absent) numbers[i] = std::numeric_limits<double>::quiet_NaN();
    }
    // Stores the zeros only after the loop has looked for nulls, which this call would otherwise
    // have replaced. The returned numbers are a separate list and keep their gaps.
    prices(values, true);
    return numbers;
  };
  stochasticValues_ = indicator_math::stochasticPercentages(
      withGaps(highValues(), &KRChartDataPoint::high),
      withGaps(lowValues(), &KRChartDataPoint::low),
      withGaps(closeValues(), &KRChartDataPoint::close), period_);
}

// `first` is one more than the data index of the source's first entry. With periods 14, 3 and 3,
// the first pass gets 14 and starts at x value 15, and the second gets 16 and starts at 17.
void KRStochasticIndicator::smaCalculation(int first, int window, bool forK) {
  const auto& source = forK ? stochasticValues_ : periodPoints_;
  std::vector<double> means = indicator_math::windowMeans(source, window);
  // Average c belongs to the x value first + window - 2 + c; a start before the first x value
  // pairs with none.
  const std::int64_t start = static_cast<std::int64_t>(first) + window - 2;
  std::vector<double> xs = start < 0
                               ? std::vector<double>()
                               : slice(xValuesCopy_, static_cast<std::size_t>(start), means.size());
  if (forK) {
    periodPoints_ = std::move(means);
    periodXPoints_ = std::move(xs);
  } else {
    mutableYPoints() = std::move(means);
    mutableXPoints() = std::move(xs);
  }
}

void KRStochasticIndicator::drawIndicatorContext(plat::cg::Context& context) {
  if (pointCount() > period_) drawLines(context);
}

std::shared_ptr<plat::ns::Array> KRStochasticIndicator::getSignalArray(int index) const {
  if (index < period_ - 1 || index >= pointCount()) return nullptr;
  auto values = std::make_shared<plat::ns::Array>();
  // With periods 14, 3 and 3 the lines start at points 15 and 17, so index 14 gives null, index 16
  // one value and index 17 two. A line without a value is left out rather than filled with a null
  // object, so callers have to check the length.
  for (const auto& [line, first] : {std::pair{&periodPoints_, period_ + kPeriod_ - 2},
                                    std::pair{&yPoints(), period_ + kPeriod_ + dPeriod_ - 3}}) {
    if (index >= first && static_cast<std::size_t>(index - first) < line->size()) {
      values->addObject(plat::ns::Value::number((*line)[static_cast<std::size_t>(index - first)]));
    }
  }
  return values->empty() ? nullptr : values;
}

std::shared_ptr<plat::ns::Array> KRStochasticIndicator::getTrackBallArray() const {
  return std::make_shared<plat::ns::Array>(plat::ns::Array{plat::ns::Value::integer(period_),
                                                           plat::ns::Value::integer(kPeriod_),
                                                           plat::ns::Value::integer(dPeriod_)});
}

}  // namespace kr
