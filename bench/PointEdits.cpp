// Editing a loaded series one point at a time, at 800 x 600, scale 1: removing every point from
// the front (a line and a bubble series), and appending points with a layout pass and a drawing
// after each, as a live chart does. Each step should cost in proportion to what it changes, so
// the totals grow about linearly with the count.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/series/KRBubbleSeries.h"
#include "engine/series/KRLineSeries.h"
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
    const double x = static_cast<double>(first + point);
    return kr::KRChartDataPoint::makeWithXValueYValueAndSize(
        plat::ns::Value::number(x), plat::ns::Value::number(100 * std::sin(x / 50)),
        plat::ns::Value::number(1 + std::fmod(x, 7)));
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

template <class S>
void BM_FrontRemovals(benchmark::State& state) {
  const auto count = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    Chart c(std::make_shared<S>(), count);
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

BENCHMARK(BM_FrontRemovals<kr::KRLineSeries>)
    ->Arg(10'000)
    ->Arg(30'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_FrontRemovals<kr::KRBubbleSeries>)
    ->Arg(10'000)
    ->Arg(30'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_AppendWithLayout)
    ->Arg(1'000)
    ->Arg(3'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
