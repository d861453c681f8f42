// The cost of going through the binding: proxy members against direct engine calls, filling a
// point array through its proxy, results with a live proxy, and wrap-and-drop cycles.
#if __has_include("binding/generated/SeriesProxies.h") && \
                  __has_include("binding/generated/SettingsProxies.h")

#include <benchmark/benchmark.h>

#include <memory>

#include "binding/NativeMessaging.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartLegend.h"
#include "engine/core/KRChartMutableArray.h"
#include "engine/series/KRLineSeries.h"

namespace iOS = Kestrune::KrChart::iOS;

namespace {

constexpr int kSetsAndGets = 1000000;
constexpr int kPoints = 100000;

// Alternating values, so that every set stores and reports (an equal value returns early).
void BM_DirectSetGet(benchmark::State& state) {
  auto series = std::make_shared<kr::KRLineSeries>();
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kSetsAndGets; ++i) {
      series->setAlpha((i & 1) ? 0.5f : 0.75f);
      series->setLineWidth((i & 1) ? 2.0 : 3.0);
      sum += series->alpha() + series->lineWidth();
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DirectSetGet)->Unit(benchmark::kMillisecond);

void BM_ProxySetGet(benchmark::State& state) {
  auto series = std::make_shared<iOS::KRLineSeries>();
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kSetsAndGets; ++i) {
      series->SetAlpha((i & 1) ? 0.5f : 0.75f);
      series->SetLineWidth((i & 1) ? 2.0 : 3.0);
      sum += series->Alpha() + series->LineWidth();
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ProxySetGet)->Unit(benchmark::kMillisecond);

void BM_DirectFill(benchmark::State& state) {
  for (auto _ : state) {
    auto points = std::make_shared<kr::KRChartMutableArray>();
    for (int i = 0; i < kPoints; ++i) {
      points->addXValueAndYValue(plat::ns::Value::number(i), i * 0.5);
    }
    benchmark::DoNotOptimize(points->count());
  }
}
BENCHMARK(BM_DirectFill)->Unit(benchmark::kMillisecond);

void BM_ProxyFill(benchmark::State& state) {
  for (auto _ : state) {
    auto points = std::make_shared<iOS::KRChartMutableArray>();
    for (int i = 0; i < kPoints; ++i)
      points->AddXValueAndYValue(plat::ns::Value::number(i), i * 0.5);
    benchmark::DoNotOptimize(points->HasHandle());
  }
}
BENCHMARK(BM_ProxyFill)->Unit(benchmark::kMillisecond);

// The chart's legend has a live proxy after the first read: one hash lookup per result.
void BM_LiveProxyResult(benchmark::State& state) {
  auto chart = std::make_shared<iOS::KRChart>();
  auto legend = chart->Legend();
  for (auto _ : state) {
    for (int i = 0; i < kSetsAndGets; ++i)
      benchmark::DoNotOptimize(chart->Legend());
  }
}
BENCHMARK(BM_LiveProxyResult)->Unit(benchmark::kMillisecond);

// A new proxy every time (none lives in between); the table must stay as it was.
void BM_WrapAndDrop(benchmark::State& state) {
  auto chart = std::make_shared<iOS::KRChart>();
  const std::size_t before = iOS::detail::IdentityTableSize();
  for (auto _ : state) {
    for (int i = 0; i < kSetsAndGets; ++i) {
      auto legend = chart->Legend();
      benchmark::DoNotOptimize(legend.get());
    }
  }
  state.counters["table_growth"] =
      static_cast<double>(iOS::detail::IdentityTableSize()) - static_cast<double>(before);
}
BENCHMARK(BM_WrapAndDrop)->Unit(benchmark::kMillisecond);

}  // namespace

#else

#include <benchmark/benchmark.h>

#endif
