// Editing a loaded series one point at a time, at 800 x 600, scale 1: removing every point from
// the front and sliding a window (one series of each kind that keeps lists of its own; the first
// argument picks it from kKinds), and appending points with a layout pass and a drawing after
// each, as a live chart does. Each step should cost in proportion to what it changes, so the
// totals grow about linearly with the count.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/series/KRAreaSeries.h"
#include "engine/series/KRBubbleSeries.h"
#include "engine/series/KRColumnSeries.h"
#include "engine/series/KRLineSeries.h"
#include "engine/series/KROHLCSeries.h"
#include "engine/series/KRPieSeries.h"
#include "engine/series/KRRangeColumnSeries.h"
#include "engine/series/KRScatterSeries.h"
#include "engine/series/KRStackingAreaSeries.h"
#include "engine/series/KRStackingColumnSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kWidth = 800;
constexpr double kHeight = 600;

// Serves points [first, first + count) of an endless sine wave: a removal from the front moves
// `first` on, an append grows `count`, so the source itself costs the same at every step.
class Source : public kr::KRChartDataSource {
 public:
  std::shared_ptr<kr::KRSeries> series;
  std::int64_t first = 0;
  std::int64_t count = 0;

  std::int64_t numberOfSeriesInChart(kr::KRChart&) override { return 1; }
  std::shared_ptr<kr::KRSeries> chartSeriesAtIndex(kr::KRChart&, std::int64_t) override {
    return series;
  }
  std::int64_t chartNumberOfDataPointsForSeriesAtIndex(kr::KRChart&, std::int64_t) override {
    return count;
  }
  std::shared_ptr<kr::KRChartDataPoint> chartDataPointAtIndexForSeriesAtIndex(
      kr::KRChart&, std::int64_t point, std::int64_t) override {
    using plat::ns::Value;
    const double x = static_cast<double>(first + point);
    const double y = 100 * std::sin(x / 50);
    auto p = kr::KRChartDataPoint::makeWithXValueOpenHighLowAndClose(
        Value::number(x), Value::number(y - 2), Value::number(y + 5), Value::number(y - 5),
        Value::number(y + 2));
    p->setYValue(Value::number(y));
    p->setSize(Value::number(1 + std::fmod(x, 7)));
    return p;
  }
};

struct Chart {
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
  std::shared_ptr<kr::KRChart> chart = kr::KRChart::make(plat::cg::Rect(0, 0, kWidth, kHeight));
  std::shared_ptr<Source> source = std::make_shared<Source>();

  Chart(std::shared_ptr<kr::KRSeries> series, std::int64_t count) {
    plat::ui::Screen::main().setScale(1);
    chart->setPrimaryAxis(kr::KRNumericalAxis::make());
    chart->setSecondaryAxis(kr::KRNumericalAxis::make());
    window->addSubview(chart);
    source->series = std::move(series);
    source->count = count;
    chart->setDataSource(source);
    loop->runUntilIdle();
  }
};

struct Kind {
  const char* name;
  std::shared_ptr<kr::KRSeries> (*make)();
};

template <class S>
std::shared_ptr<kr::KRSeries> makeSeries() {
  return std::make_shared<S>();
}

const Kind kKinds[] = {
    {"line", makeSeries<kr::KRLineSeries>},
    {"bubble", makeSeries<kr::KRBubbleSeries>},
    {"column", makeSeries<kr::KRColumnSeries>},
    {"scatter", makeSeries<kr::KRScatterSeries>},
    {"area", makeSeries<kr::KRAreaSeries>},
    {"stacked column", makeSeries<kr::KRStackingColumnSeries>},
    {"stacked area", makeSeries<kr::KRStackingAreaSeries>},
    {"range column", makeSeries<kr::KRRangeColumnSeries>},
    {"ohlc", makeSeries<kr::KROHLCSeries>},
    {"candle", makeSeries<kr::KRCandleSeries>},
    {"pie", makeSeries<kr::KRPieSeries>},
};

void BM_FrontRemovals(benchmark::State& state) {
  const Kind& kind = kKinds[state.range(0)];
  const auto count = state.range(1);
  state.SetLabel(kind.name);
  for (auto _ : state) {
    state.PauseTiming();
    Chart c(kind.make(), count);
    state.ResumeTiming();
    for (std::int64_t i = 0; i < count; ++i) {
      ++c.source->first;
      --c.source->count;
      c.chart->removeDataPointAtIndexInSeriesAtIndex(0, 0);
    }
    c.loop->runUntilIdle();
    benchmark::DoNotOptimize(c.window->snapshot());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// A window sliding over the source without a layout in between: the first point goes and one
// is appended, as many times as there are points.
void BM_SlidingWindow(benchmark::State& state) {
  const Kind& kind = kKinds[state.range(0)];
  const auto count = state.range(1);
  state.SetLabel(kind.name);
  for (auto _ : state) {
    state.PauseTiming();
    Chart c(kind.make(), count);
    state.ResumeTiming();
    for (std::int64_t i = 0; i < count; ++i) {
      ++c.source->first;
      c.chart->removeDataPointAtIndexInSeriesAtIndex(0, 0);
      c.chart->insertDataPointAtIndexInSeriesAtIndex(count - 1, 0);
    }
    c.loop->runUntilIdle();
    benchmark::DoNotOptimize(c.window->snapshot());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_AppendWithLayout(benchmark::State& state) {
  const auto count = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    Chart c(std::make_shared<kr::KRLineSeries>(), 0);
    state.ResumeTiming();
    for (std::int64_t i = 0; i < count; ++i) {
      ++c.source->count;
      c.chart->insertDataPointAtIndexInSeriesAtIndex(i, 0);
      c.loop->runUntilIdle();
    }
    benchmark::DoNotOptimize(c.window->snapshot());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void kindsAndCounts(benchmark::internal::Benchmark* b) {
  for (int k = 0; k < static_cast<int>(std::size(kKinds)); ++k) {
    for (const std::int64_t count : {10'000, 30'000, 300'000})
      b->Args({k, count});
  }
}

BENCHMARK(BM_FrontRemovals)->Apply(kindsAndCounts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SlidingWindow)->Apply(kindsAndCounts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AppendWithLayout)
    ->Arg(1'000)
    ->Arg(3'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
