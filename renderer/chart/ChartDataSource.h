#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "binding/generated/ChartProxies.h"
#include "platform/foundation/Value.h"
#include "renderer/core/RendererTypes.h"

namespace xf {
class NotifyCollectionChangedEventArgs;
class PropertyChangedEventArgs;
}  // namespace xf

namespace Kestrune::KrChart::XForms {
class ChartDataPoint;
class ChartSeriesCollection;
class TechnicalIndicatorCollection;
class DataPointsChangedArgs;
class DataPointChangedArgs;
}  // namespace Kestrune::KrChart::XForms

namespace Kestrune::KrChart::XForms::iOS {

class ChartContext;

// The engine chart's data source: answers from the model chart's series and indicators, keeps
// one point cache per series and indicator, makes the engine series and indicators when the
// engine first asks for them, and keeps the engine in step with collection changes, point
// events and data-path changes. Made with Create (it subscribes through the chart's handler
// book, so detaching the chart takes every subscription off).
//
// The cache keeps the points as plain values: the engine copies the points out of the array it
// is handed, and single points are handed out anew from the cache.
class ChartDataSource : public proxy::KRChartDataSourceBase<ChartDataSource> {
 public:
  static std::shared_ptr<ChartDataSource> Create(const std::shared_ptr<ChartContext>& ctx);
  ~ChartDataSource() override;

  std::string className() const override { return "Kestrune_KrChart_XForms_iOS_ChartDataSource"; }

  std::int64_t NumberOfSeriesInChart(const std::shared_ptr<proxy::KRChart>& chart) override;
  std::shared_ptr<proxy::KRSeries> ChartSeriesAtIndex(const std::shared_ptr<proxy::KRChart>& chart,
                                                      std::int64_t index) override;
  std::shared_ptr<proxy::KRTechnicalIndicator> ChartIndicatorAtIndex(
      const std::shared_ptr<proxy::KRChart>& chart, std::int64_t index) override;
  std::int64_t ChartNumberOfDataPointsForSeriesAtIndex(const std::shared_ptr<proxy::KRChart>& chart,
                                                       std::int64_t seriesIndex) override;
  std::shared_ptr<proxy::KRChartDataPoint> ChartDataPointAtIndexForSeriesAtIndex(
      const std::shared_ptr<proxy::KRChart>& chart, std::int64_t pointIndex,
      std::int64_t seriesIndex) override;
  std::shared_ptr<plat::ns::Array> ChartDataPointsForSeriesAtIndex(
      const std::shared_ptr<proxy::KRChart>& chart, std::int64_t seriesIndex) override;
  std::int64_t NumberOfIndicatorsInChart(const std::shared_ptr<proxy::KRChart>& chart) override;
  std::int64_t ChartNumberOfDataPointsForIndicatorAtIndex(
      const std::shared_ptr<proxy::KRChart>& chart, std::int64_t indicatorIndex) override;
  std::shared_ptr<proxy::KRChartDataPoint> ChartDataPointAtIndexForIndicatorAtIndex(
      const std::shared_ptr<proxy::KRChart>& chart, std::int64_t pointIndex,
      std::int64_t indicatorIndex) override;
  std::shared_ptr<plat::ns::Array> ChartDataPointsForIndicatorAtIndex(
      const std::shared_ptr<proxy::KRChart>& chart, std::int64_t indicatorIndex) override;

  // The model chart served (null once it is gone).
  std::shared_ptr<KrChart> FormsChart() const { return chart_.lock(); }

  // The observed collections; setting one moves every subscription to the new collection.
  void SetSeriesCollection(const std::shared_ptr<ChartSeriesCollection>& collection);
  void SetIndicatorCollection(const std::shared_ptr<TechnicalIndicatorCollection>& collection);
  const std::shared_ptr<ChartSeriesCollection>& SeriesCollection() const { return series_; }
  const std::shared_ptr<TechnicalIndicatorCollection>& IndicatorCollection() const {
    return indicators_;
  }

  // Takes every subscription off and empties the caches.
  void Release();

  // Where the engine chart lists a model series or indicator, -1 when it does not. The engine
  // leaves out nulls and repeats of its data source's collections, so a position in the model
  // collection is not one in the engine's lists: everything sent to the engine that names a
  // series or indicator by position goes through these.
  std::int64_t EngineIndexOfSeries(const xf::RefObject& series) const;
  std::int64_t EngineIndexOfIndicator(const xf::RefObject& indicator) const;
  // The served model series behind an engine series; null when none is.
  std::shared_ptr<ChartSeries> ModelSeriesOf(const proxy::KRSeries* series) const;

  // What the caches hold: -1 when the model object has no cached array (or no key at all).
  int CachedPointCount(const xf::RefObject* model) const;
  bool HasCacheKey(const xf::RefObject* model) const;
  // Reloads sent to engine series and indicators, and to the engine chart.
  std::size_t ElementReloads() const { return elementReloads_; }
  std::size_t ChartReloads() const { return chartReloads_; }

  // One cached point: which engine builder made it, and its values.
  enum class Shape : std::uint8_t { Xy, Bubble, Financial, Range, Indicator, Full };
  struct Point {
    Shape shape = Shape::Xy;
    plat::ns::Value x;
    double y = 0, size = 0, high = 0, low = 0, open = 0, close = 0, volume = 0;
  };

 protected:
  explicit ChartDataSource(const std::shared_ptr<ChartContext>& ctx);

 private:
  // Points leave from the front as often as from the back (a sliding window): a deque lets
  // either end go without moving the rest.
  using PointList = std::deque<Point>;
  struct Cache {
    bool present = false;  // an array was built (the engine asked)
    PointList points;
  };
  using CacheMap = std::unordered_map<const xf::RefObject*, Cache>;

  void SubscribeSeries(ChartSeries& series);
  void UnsubscribeSeries(ChartSeries& series);
  void SubscribeIndicator(TechnicalIndicator& indicator);
  void UnsubscribeIndicator(TechnicalIndicator& indicator);

  void OnSeriesCollectionChanged(const xf::NotifyCollectionChangedEventArgs& change);
  void OnIndicatorCollectionChanged(const xf::NotifyCollectionChangedEventArgs& change);
  void OnPointsChanged(xf::RefObject& sender, DataPointsChangedArgs& args, bool indicator);
  void OnPointChanged(xf::RefObject& sender, DataPointChangedArgs& args, bool indicator);
  void OnSeriesPropertyChanged(xf::RefObject& sender, const xf::PropertyChangedEventArgs& e);
  void OnIndicatorPropertyChanged(xf::RefObject& sender, const xf::PropertyChangedEventArgs& e);

  ChartSeries* SeriesAt(std::int64_t index) const;
  TechnicalIndicator* IndicatorAt(std::int64_t index) const;
  void ReloadElement(xf::RefObject& model);
  void ReloadChart();
  void AddTooltipHelperIfNeeded();
  std::shared_ptr<plat::ns::Array> BuildArray(const PointList& points) const;
  // The point as the engine takes it; index is its position in its series.
  static std::shared_ptr<proxy::KRChartDataPoint> ToNativeDataPoint(const Point& point,
                                                                    std::size_t index);

  std::weak_ptr<ChartContext> ctx_;
  std::weak_ptr<KrChart> chart_;
  std::shared_ptr<ChartSeriesCollection> series_;
  std::shared_ptr<TechnicalIndicatorCollection> indicators_;
  CacheMap seriesCache_;
  CacheMap indicatorCache_;
  std::size_t elementReloads_ = 0;
  std::size_t chartReloads_ = 0;
  // An engine point edit of a series is under way: the indicators the engine reloads meanwhile
  // are served from their caches.
  bool inSeriesEdit_ = false;
};

// A model point as a cached point of the given shape; all eight values for Shape::Full.
ChartDataSource::Point ToCachedPoint(const ChartDataPoint& point, ChartDataSource::Shape shape);
// The shape a series' points are built with: bubble, financial, range, else x-y.
ChartDataSource::Shape ShapeOfSeries(const ChartSeries& series);

}  // namespace Kestrune::KrChart::XForms::iOS
