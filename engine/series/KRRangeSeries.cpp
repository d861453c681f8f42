#include "engine/series/KRRangeSeries.h"

#include <cmath>

#include "engine/core/KRChartDataPoint.h"

namespace kr {

KRRangeSeries::~KRRangeSeries() = default;

const plat::ns::Value& KRRangeSeries::valueOfPoint(const KRChartDataPoint& point,
                                                   std::size_t kind) const {
  return kind == kHigh ? point.high() : point.low();
}

void KRRangeSeries::positionsAtIndexWithXAndHigh(std::int64_t index, double& x, double& y) const {
  (void)index;
  x = y = std::nan("");
}

void KRRangeSeries::positionsAtIndexWithXAndLow(std::int64_t index, double& x, double& y) const {
  (void)index;
  x = y = std::nan("");
}

std::optional<std::string> KRRangeSeries::tooltipLabelAtDataPointLabelFormatter(
    const KRChartDataPoint& point, const std::shared_ptr<plat::ns::Formatter>& formatter) const {
  if (plat::ns::isMissingNumber(point.high()) || plat::ns::isMissingNumber(point.low())) {
    return std::nullopt;
  }
  return "High : " + valueText(point.high(), formatter) +
         "\rLow : " + valueText(point.low(), formatter);
}

}  // namespace kr
