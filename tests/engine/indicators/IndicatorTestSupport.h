#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartMutableArray.h"
#include "engine/indicators/KRTechnicalIndicator.h"
#include "engine/series/KRLineSeries.h"
#include "tests/engine/series/SeriesTestSupport.h"

namespace kr::testing {

// A number, or the null object for NaN.
inline plat::ns::Value priceValue(double v) {
  return std::isnan(v) ? plat::ns::Value::null() : plat::ns::Value::number(v);
}

// One price point; NaN stands for an absent value.
inline std::shared_ptr<KRChartDataPoint> pricePoint(plat::ns::Value x, double open, double high,
                                                    double low, double close, double volume) {
  auto p = KRChartDataPoint::makeWithXValueOpenHighLowCloseAndVolume(
      std::move(x), priceValue(open), priceValue(high), priceValue(low), priceValue(close),
      priceValue(volume));
  // A line series standing in for a financial one draws the close.
  p->setYValue(priceValue(close));
  return p;
}

// Points at x = 0, 1, ... around the closes: open = close, high = close + 1,
// low = close - 1, volume 100. NaN closes are absent.
inline std::vector<std::shared_ptr<KRChartDataPoint>> closePoints(
    const std::vector<double>& closes) {
  std::vector<std::shared_ptr<KRChartDataPoint>> list;
  for (std::size_t i = 0; i < closes.size(); ++i) {
    const double c = closes[i];
    list.push_back(
        pricePoint(plat::ns::Value::number(static_cast<double>(i)), c, c + 1, c - 1, c, 100));
  }
  return list;
}

// The data source of series tests that also hands out indicators and their
// points: as a whole array (bulk), point by point, or not at all.
class IndicatorDataSource : public FakeDataSource {
 public:
  enum class Mode { None, Bulk, PerIndex };

  std::vector<std::shared_ptr<KRTechnicalIndicator>> indicators;
  // Per data-source indicator index; a null entry is a point not delivered.
  std::vector<std::vector<std::shared_ptr<KRChartDataPoint>>> indicatorPoints;
  Mode mode = Mode::PerIndex;
  // The bulk answer is nil.
  bool bulkAnswersNil = false;
  int indicatorPointCalls = 0;
  std::vector<std::int64_t> askedIndicatorIndexes;

  bool respondsTo(std::string_view selector) const override {
    if (selector == kNumberOfIndicatorsInChart) return true;
    if (selector == kChartDataPointsForIndicatorAtIndex) return mode == Mode::Bulk;
    if (selector == kChartDataPointAtIndexForIndicatorAtIndex) return mode != Mode::None;
    return FakeDataSource::respondsTo(selector);
  }
  std::int64_t numberOfIndicatorsInChart(KRChart&) override {
    return static_cast<std::int64_t>(indicators.size());
  }
  std::shared_ptr<KRTechnicalIndicator> chartIndicatorAtIndex(KRChart&, std::int64_t i) override {
    if (i < 0 || static_cast<std::size_t>(i) >= indicators.size()) return nullptr;
    return indicators[static_cast<std::size_t>(i)];
  }
  std::int64_t chartNumberOfDataPointsForIndicatorAtIndex(KRChart&, std::int64_t i) override {
    askedIndicatorIndexes.push_back(i);
    return static_cast<std::int64_t>(pointsOf(i).size());
  }
  std::shared_ptr<KRChartDataPoint> chartDataPointAtIndexForIndicatorAtIndex(
      KRChart&, std::int64_t point, std::int64_t i) override {
    ++indicatorPointCalls;
    const auto& list = pointsOf(i);
    if (point < 0 || static_cast<std::size_t>(point) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(point)];
  }
  std::shared_ptr<plat::ns::Array> chartDataPointsForIndicatorAtIndex(KRChart&,
                                                                      std::int64_t i) override {
    askedIndicatorIndexes.push_back(i);
    if (bulkAnswersNil) return nullptr;
    auto array = std::make_shared<KRChartMutableArray>();
    for (const auto& p : pointsOf(i)) {
      if (p) array->addObject(plat::ns::Value::object(p));
    }
    return array;
  }

  const std::vector<std::shared_ptr<KRChartDataPoint>>& pointsOf(std::int64_t i) const {
    static const std::vector<std::shared_ptr<KRChartDataPoint>> none;
    if (i < 0 || static_cast<std::size_t>(i) >= indicatorPoints.size()) return none;
    return indicatorPoints[static_cast<std::size_t>(i)];
  }
};

// A line series that answers as a financial series by its name, standing in
// for the candle and OHLC kinds: indicators bound by seriesName copy its points.
class NamedPriceSeries : public KRLineSeries {
 public:
  std::string name;
  const std::string* financialSeriesName() const override { return &name; }
};

}  // namespace kr::testing
