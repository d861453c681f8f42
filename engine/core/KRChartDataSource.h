#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/foundation/Object.h"

namespace plat::ns {
class Array;
}  // namespace plat::ns

namespace kr {

class KRChart;
class KRChartDataPoint;
class KRSeries;
class KRTechnicalIndicator;

// The object that supplies a chart's series, indicators and data points. The
// chart holds it weakly. Indices and counts are signed 64-bit; a count below 1
// loads nothing, and a nil answer (no series, no indicator, no point) is
// skipped by the caller.
//
// The four series operations are required. The others are optional: callers
// ask respondsTo() with the selector constant below before calling one, and
// an implementer answers true for exactly the ones it overrides. Groups: the
// indicator operations are asked through kNumberOfIndicatorsInChart (then
// kChartIndicatorAtIndex is called without asking); per-point indicator
// points through kChartDataPointAtIndexForIndicatorAtIndex (then the count
// operation is called without asking); the whole-array operations are asked
// each by itself and preferred to the per-point ones.
class KRChartDataSource : public plat::ns::Object {
 public:
  static constexpr std::string_view kChartDataPointsForSeriesAtIndex =
      "chart:dataPointsForSeriesAtIndex:";
  static constexpr std::string_view kNumberOfIndicatorsInChart = "numberOfIndicatorsInChart:";
  static constexpr std::string_view kChartIndicatorAtIndex = "chart:indicatorAtIndex:";
  static constexpr std::string_view kChartNumberOfDataPointsForIndicatorAtIndex =
      "chart:numberOfDataPointsForIndicatorAtIndex:";
  static constexpr std::string_view kChartDataPointAtIndexForIndicatorAtIndex =
      "chart:dataPointAtIndex:forIndicatorAtIndex:";
  static constexpr std::string_view kChartDataPointsForIndicatorAtIndex =
      "chart:dataPointsForIndicatorAtIndex:";

  std::string className() const override { return "KRChartDataSource"; }

  // Required.
  virtual std::int64_t numberOfSeriesInChart(KRChart& chart) = 0;
  virtual std::shared_ptr<KRSeries> chartSeriesAtIndex(KRChart& chart, std::int64_t index) = 0;
  virtual std::int64_t chartNumberOfDataPointsForSeriesAtIndex(KRChart& chart,
                                                               std::int64_t seriesIndex) = 0;
  virtual std::shared_ptr<KRChartDataPoint> chartDataPointAtIndexForSeriesAtIndex(
      KRChart& chart, std::int64_t pointIndex, std::int64_t seriesIndex) = 0;

  // Optional. The whole-array answers hold data points (a KRChartMutableArray
  // serves); elements that are not data points are skipped.
  virtual std::shared_ptr<plat::ns::Array> chartDataPointsForSeriesAtIndex(
      KRChart& chart, std::int64_t seriesIndex);
  virtual std::int64_t numberOfIndicatorsInChart(KRChart& chart);
  virtual std::shared_ptr<KRTechnicalIndicator> chartIndicatorAtIndex(KRChart& chart,
                                                                      std::int64_t index);
  virtual std::int64_t chartNumberOfDataPointsForIndicatorAtIndex(KRChart& chart,
                                                                  std::int64_t indicatorIndex);
  virtual std::shared_ptr<KRChartDataPoint> chartDataPointAtIndexForIndicatorAtIndex(
      KRChart& chart, std::int64_t pointIndex, std::int64_t indicatorIndex);
  virtual std::shared_ptr<plat::ns::Array> chartDataPointsForIndicatorAtIndex(
      KRChart& chart, std::int64_t indicatorIndex);
};

}  // namespace kr
