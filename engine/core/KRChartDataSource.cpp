/*
 * Gives the optional data-source operations their empty answers, null or 0, so a source that
 * overrides only the required ones compiles and adds nothing more to the chart.
 */
#include "engine/core/KRChartDataSource.h"

#include "engine/core/KRChartDataPoint.h"
#include "platform/foundation/Array.h"

namespace kr {

std::shared_ptr<plat::ns::Array> KRChartDataSource::chartDataPointsForSeriesAtIndex(KRChart&,
                                                                                    std::int64_t) {
  return nullptr;
}

std::int64_t KRChartDataSource::numberOfIndicatorsInChart(KRChart&) {
  return 0;
}

std::shared_ptr<KRTechnicalIndicator> KRChartDataSource::chartIndicatorAtIndex(KRChart&,
                                                                               std::int64_t) {
  return nullptr;
}

// Called without asking once per-point indicator points are supported, so a source that overrides
// the point operation alone gets 0 here and loads no points.
std::int64_t KRChartDataSource::chartNumberOfDataPointsForIndicatorAtIndex(KRChart&, std::int64_t) {
  return 0;
}

std::shared_ptr<KRChartDataPoint> KRChartDataSource::chartDataPointAtIndexForIndicatorAtIndex(
    KRChart&, std::int64_t, std::int64_t) {
  return nullptr;
}

std::shared_ptr<plat::ns::Array> KRChartDataSource::chartDataPointsForIndicatorAtIndex(
    KRChart&, std::int64_t) {
  return nullptr;
}

}  // namespace kr
