#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/core/KRChartMutableArray.h"
#include "engine/series/KRChartSegment.h"
#include "engine/series/KRSeries.h"
#include "platform/graphics/Context.h"

namespace kr::testing {

// Hands out the series it holds and, for each series index, a list of points in
// which a null entry stands for a point the data source does not deliver.
class FakeDataSource : public KRChartDataSource {
 public:
  std::vector<std::shared_ptr<KRSeries>> seriesList;
  std::vector<std::vector<std::shared_ptr<KRChartDataPoint>>> points;
  // When set, the count answered instead of the list's size.
  std::optional<std::int64_t> countOverride;
  // Answer the whole array at once (chart:dataPointsForSeriesAtIndex:).
  bool answersArrays = false;
  int countCalls = 0;
  int pointCalls = 0;

  std::int64_t numberOfSeriesInChart(KRChart&) override {
    return static_cast<std::int64_t>(seriesList.size());
  }
  std::shared_ptr<KRSeries> chartSeriesAtIndex(KRChart&, std::int64_t index) override {
    if (index < 0 || static_cast<std::size_t>(index) >= seriesList.size()) return nullptr;
    return seriesList[static_cast<std::size_t>(index)];
  }
  std::int64_t chartNumberOfDataPointsForSeriesAtIndex(KRChart&, std::int64_t series) override {
    ++countCalls;
    if (countOverride) return *countOverride;
    return static_cast<std::int64_t>(listFor(series).size());
  }
  std::shared_ptr<KRChartDataPoint> chartDataPointAtIndexForSeriesAtIndex(
      KRChart&, std::int64_t point, std::int64_t series) override {
    ++pointCalls;
    const auto& list = listFor(series);
    if (point < 0 || static_cast<std::size_t>(point) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(point)];
  }
  bool respondsTo(std::string_view selector) const override {
    return answersArrays && selector == kChartDataPointsForSeriesAtIndex;
  }
  std::shared_ptr<plat::ns::Array> chartDataPointsForSeriesAtIndex(KRChart&,
                                                                   std::int64_t series) override {
    auto array = std::make_shared<KRChartMutableArray>();
    for (const auto& point : listFor(series)) {
      if (point) array->addObject(plat::ns::Value::object(point));
    }
    return array;
  }

  const std::vector<std::shared_ptr<KRChartDataPoint>>& listFor(std::int64_t series) const {
    static const std::vector<std::shared_ptr<KRChartDataPoint>> none;
    if (series < 0 || static_cast<std::size_t>(series) >= points.size()) return none;
    return points[static_cast<std::size_t>(series)];
  }
};

inline std::shared_ptr<KRChartDataPoint> point(plat::ns::Value x, plat::ns::Value y) {
  return KRChartDataPoint::makeWithXValueAndYValue(std::move(x), std::move(y));
}

inline std::shared_ptr<KRChartDataPoint> point(double x, double y) {
  return point(plat::ns::Value::number(x), plat::ns::Value::number(y));
}

// Points (i, y_i) with numbers; NaN in the list stands for the null object.
inline std::vector<std::shared_ptr<KRChartDataPoint>> numberPoints(const std::vector<double>& ys) {
  std::vector<std::shared_ptr<KRChartDataPoint>> list;
  for (std::size_t i = 0; i < ys.size(); ++i) {
    list.push_back(
        point(plat::ns::Value::number(static_cast<double>(i)),
              std::isnan(ys[i]) ? plat::ns::Value::null() : plat::ns::Value::number(ys[i])));
  }
  return list;
}

class TestSeries;

// A square of `side` points around its point's layer position.
class TestSegment : public KRChartSegment {
 public:
  plat::cg::Point center;
  double side = 10;
  int drawCount = 0;

  void drawSegment(plat::cg::Context& context) override {
    ++drawCount;
    context.setFillColor(getColorWithAlpha(color()));
    context.fillRect(bounds());
  }
  std::int64_t hitTest(plat::cg::Point location) override {
    const plat::cg::Rect r = bounds();
    return (location.x >= r.minX() && location.x < r.maxX() && location.y >= r.minY() &&
            location.y < r.maxY())
               ? index()
               : -1;
  }
  plat::cg::Rect bounds() const { return {center.x - side / 2, center.y - side / 2, side, side}; }
};

// A series with a linear transform (layer x = 20 + 40 x, layer y = 180 - 10 y),
// one TestSegment per point, and kind traits a test may set.
class TestSeries : public KRSeries {
 public:
  KRSeriesKindTraits traits;
  std::shared_ptr<KRAxis> xAxis;
  std::shared_ptr<KRAxis> yAxis;
  bool transposed = false;
  std::shared_ptr<plat::ca::Animation> segmentAnimation;
  // Every key the series handled, in order.
  std::vector<std::string> keys;
  // Where the inner and outer hooks put a label box (relative to the centre).
  plat::cg::Point innerOffset{-5, 20};
  plat::cg::Point outerOffset{-5, -30};

  KRSeriesKindTraits kindTraits() const override { return traits; }
  void notifyObserverForKey(std::string_view key) override {
    keys.emplace_back(key);
    KRSeries::notifyObserverForKey(key);
  }
  plat::cg::Point calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t, plat::cg::Size) override {
    return {x + innerOffset.x, y + innerOffset.y};
  }
  plat::cg::Point calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t, plat::cg::Size) override {
    return {x + outerOffset.x, y + outerOffset.y};
  }
  std::shared_ptr<KRAxis> actualXAxis() const override { return xAxis; }
  std::shared_ptr<KRAxis> actualYAxis() const override { return yAxis; }
  bool isActualTransposed() const override { return transposed; }

  plat::cg::Point transformVisiblePointForXValueAndYValue(double x, double y) const override {
    return {20 + 40 * x, 180 - 10 * y};
  }
  void positionsAtIndexWithXAndY(std::int64_t index, double& x, double& y) const override {
    KRSeries::positionsAtIndexWithXAndY(index, x, y);
    const plat::cg::Point p = transformVisiblePointForXValueAndYValue(x, y);
    x = p.x;
    y = p.y;
  }
  void createSegments() override {
    for (std::size_t i = 0; i < dataPointCount(); ++i) {
      auto segment = std::make_shared<TestSegment>();
      segment->setSeries(shared_from_this());
      segment->setIndex(static_cast<std::int64_t>(i));
      segment->setAlpha(alpha());
      segment->setEmpty(isYValueMissingAtIndex(static_cast<std::int64_t>(i)));
      double x = 0;
      double y = 0;
      positionsAtIndexWithXAndY(static_cast<std::int64_t>(i), x, y);
      segment->center = {x, y};
      segments().push_back(segment);
    }
    resetColorForSeries();
  }
  std::shared_ptr<plat::ca::Animation> animationForSegment(KRChartSegment&) override {
    return segmentAnimation;
  }
};

// A chart, its data source and one or more test series, loaded.
struct LoadedChart {
  std::shared_ptr<KRChart> chart;
  std::shared_ptr<FakeDataSource> dataSource;

  std::shared_ptr<TestSeries> series(std::size_t i) const {
    return std::static_pointer_cast<TestSeries>(dataSource->seriesList.at(i));
  }
};

inline LoadedChart loadChart(std::vector<std::vector<std::shared_ptr<KRChartDataPoint>>> points) {
  LoadedChart loaded;
  loaded.chart = KRChart::make({0, 0, 320, 240});
  loaded.dataSource = std::make_shared<FakeDataSource>();
  for (std::size_t i = 0; i < points.size(); ++i) {
    loaded.dataSource->seriesList.push_back(std::make_shared<TestSeries>());
  }
  loaded.dataSource->points = std::move(points);
  loaded.chart->setDataSource(loaded.dataSource);
  return loaded;
}

// A series kind drawn with the fixed mapping layer x = 20 + 40 x, layer y = 180 - 10 y, that
// records the change keys it handles.
template <class Series>
class MappedSeriesUnderTest : public Series {
 public:
  std::vector<std::string> keys;
  plat::cg::Point transformVisiblePointForXValueAndYValue(double x, double y) const override {
    return {20 + 40 * x, 180 - 10 * y};
  }
  void notifyObserverForKey(std::string_view key) override {
    keys.emplace_back(key);
    Series::notifyObserverForKey(key);
  }
};

}  // namespace kr::testing
