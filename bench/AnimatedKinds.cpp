// The entry animation of the kinds that grow, scale or sweep their segments in (column, bar,
// stacked column and bar, range column, OHLC, candle, scatter, bubble, pie, doughnut, polar line),
// at 1600 x 900, scale 1: reload, a picture half way through the animation, the rest of it, then
// the first still picture; against the same chart without animation. The first argument picks
// the kind (the order of kKinds), the second the number of points. The peak resident size of the
// process is reported as a counter: run one benchmark per process for a figure of its own, e.g.
//   AnimatedKinds_bench --benchmark_filter='BM_Animated/0/1000000$'
// Target: an animated chart takes about the time and memory of the still one.

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/series/KRBarSeries.h"
#include "engine/series/KRBubbleSeries.h"
#include "engine/series/KRColumnSeries.h"
#include "engine/series/KRDoughnutSeries.h"
#include "engine/series/KROHLCSeries.h"
#include "engine/series/KRPieSeries.h"
#include "engine/series/KRPolarSeries.h"
#include "engine/series/KRRangeColumnSeries.h"
#include "engine/series/KRScatterSeries.h"
#include "engine/series/KRStackingBarSeries.h"
#include "engine/series/KRStackingColumnSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr double kDuration = 1;

struct Kind {
  const char* name;
  std::function<std::shared_ptr<kr::KRSeries>()> make;
  bool axes = true;
};

template <class S>
std::shared_ptr<kr::KRSeries> makeSeries() {
  return std::make_shared<S>();
}

const Kind kKinds[] = {
    {"column", makeSeries<kr::KRColumnSeries>},
    {"bar", makeSeries<kr::KRBarSeries>},
    {"stacked column", makeSeries<kr::KRStackingColumnSeries>},
    {"stacked bar", makeSeries<kr::KRStackingBarSeries>},
    {"range column", makeSeries<kr::KRRangeColumnSeries>},
    {"ohlc", makeSeries<kr::KROHLCSeries>},
    {"candle", makeSeries<kr::KRCandleSeries>},
    {"scatter", makeSeries<kr::KRScatterSeries>},
    {"bubble", makeSeries<kr::KRBubbleSeries>},
    {"pie", makeSeries<kr::KRPieSeries>, false},
    {"doughnut", makeSeries<kr::KRDoughnutSeries>, false},
    {"polar line", makeSeries<kr::KRPolarSeries>},
};

// Every value a kind may read: y, size, open, high, low, close.
std::vector<std::shared_ptr<kr::KRChartDataPoint>> makePoints(std::int64_t count) {
  std::vector<std::shared_ptr<kr::KRChartDataPoint>> list;
  list.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i);
    const double y = 100 + 50 * std::sin(t / 2000.0);
    using plat::ns::Value;
    auto p = kr::KRChartDataPoint::makeWithXValueOpenHighLowAndClose(
        Value::number(t), Value::number(y - 2), Value::number(y + 5), Value::number(y - 5),
        Value::number(y + 2));
    p->setYValue(Value::number(y));
    p->setSize(Value::number(1 + std::fmod(t, 7)));
    list.push_back(std::move(p));
  }
  return list;
}

void runChart(benchmark::State& state, bool animate) {
  const Kind& kind = kKinds[state.range(0)];
  const auto count = state.range(1);
  auto source = std::make_shared<bench::PointListSource>();
  source->points = makePoints(count);
  state.SetLabel(kind.name);
  for (auto _ : state) {
    plat::ns::ScopedVirtualRunLoop loop;
    plat::ui::Screen::main().setScale(1);
    auto window = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
    auto chart = kr::KRChart::make(plat::cg::Rect(0, 0, kWidth, kHeight));
    chart->setBackgroundColor(plat::cg::Color::whiteColor());
    if (kind.axes) {
      chart->setPrimaryAxis(kr::KRNumericalAxis::make());
      chart->setSecondaryAxis(kr::KRNumericalAxis::make());
    }
    window->addSubview(chart);
    auto series = kind.make();
    series->setEnableAnimation(animate);
    series->setAnimationDuration(kDuration);
    source->series = series;
    chart->setDataSource(source);
    loop->runUntilIdle();
    if (animate) {
      loop->advance(kDuration / 2);
      benchmark::DoNotOptimize(window->snapshot());
      loop->advance(kDuration);
      loop->runUntilIdle();
    }
    benchmark::DoNotOptimize(window->snapshot());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["peakMB"] = bench::peakResidentBytes() / 1e6;
}

void BM_Animated(benchmark::State& state) {
  runChart(state, true);
}
void BM_Still(benchmark::State& state) {
  runChart(state, false);
}

void kindsAndCounts(benchmark::internal::Benchmark* b) {
  for (int k = 0; k < static_cast<int>(std::size(kKinds)); ++k) {
    for (const std::int64_t count : {10'000, 100'000, 1'000'000})
      b->Args({k, count});
  }
}

BENCHMARK(BM_Animated)->Apply(kindsAndCounts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Still)->Apply(kindsAndCounts)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
