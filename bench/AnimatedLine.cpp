// A line chart whose series animates its entry, at 1600 x 900, scale 1: reload, the whole entry
// animation (every segment has an animation layer of its own, and they all end in one frame), then
// the first still picture, against the same chart without animation in the same run.
// Target: the animated chart takes about the time of the still one.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/series/KRLineSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr double kDuration = 1;

struct Source : bench::PointListSource {
  explicit Source(std::int64_t count) {
    points.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
      points.push_back(kr::KRChartDataPoint::makeWithXValueAndYValue(
          plat::ns::Value::number(static_cast<double>(i)),
          plat::ns::Value::number(100 * std::sin(static_cast<double>(i) / 2000.0))));
    }
  }
};

void runChart(benchmark::State& state, bool animate) {
  const auto count = state.range(0);
  auto source = std::make_shared<Source>(count);
  for (auto _ : state) {
    plat::ns::ScopedVirtualRunLoop loop;
    plat::ui::Screen::main().setScale(1);
    auto window = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
    auto chart = kr::KRChart::make(plat::cg::Rect(0, 0, kWidth, kHeight));
    chart->setPrimaryAxis(kr::KRNumericalAxis::make());
    chart->setSecondaryAxis(kr::KRNumericalAxis::make());
    window->addSubview(chart);
    auto series = std::make_shared<kr::KRLineSeries>();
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
}

void BM_AnimatedLineEntry(benchmark::State& state) {
  runChart(state, true);
}
void BM_StillLine(benchmark::State& state) {
  runChart(state, false);
}

BENCHMARK(BM_AnimatedLineEntry)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_StillLine)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
