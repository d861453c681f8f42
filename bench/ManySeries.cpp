// The cost of a chart's series count: what one more series costs should not grow with the
// series already there.
//
// - Handlers booked by one chart: 5,000 and 20,000 adds on as many sources, and the entries the
//   book visits for each.
// - Showing a chart of 500 and 4,000 line series without items (attach, with the engine's
//   reload that makes the engine series).
// - Adding series one by one, 4,000 to a chart alone and 1,000 to a shown chart: the CPU time
//   of the first and the last quarter.
//
// Phases are timed in CPU time of this thread (counters ending in _cpu_*), as the machine is
// shared.
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "platform/forms/Collections.h"
#include "platform/formsui/Platform.h"
#include "renderer/chart/KrChartRenderer.h"
#include "renderer/core/HandlerBook.h"

namespace {

namespace model = Kestrune::KrChart::XForms;
namespace rend = Kestrune::KrChart::XForms::iOS;
using rend::Renderers::KrChartRenderer;

using bench::CpuPhase;
using bench::ThreadCpuSeconds;

constexpr double kMs = 1e3;

void PerIteration(benchmark::State& state, const char* name, double value) {
  state.counters[name] = value / static_cast<double>(state.iterations());
}

// ---- Handler book ---------------------------------------------------------------------------

void BM_HandlerBookAdds(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<std::shared_ptr<model::NumericalAxis>> sources;
  for (std::size_t i = 0; i < count; ++i)
    sources.push_back(std::make_shared<model::NumericalAxis>());
  double cpu = 0, visited = 0;
  for (auto _ : state) {
    rend::HandlerBook book;
    {
      CpuPhase phase(cpu);
      for (const auto& source : sources)
        book.Add(*source, source->PropertyChanged(), "OnAxisPropertyChanged",
                 [](xf::RefObject&, const xf::PropertyChangedEventArgs&) {});
    }
    visited += static_cast<double>(book.EntriesVisited());
    state.PauseTiming();
    book.RemoveAll();
    state.ResumeTiming();
  }
  PerIteration(state, "adds_cpu_ms", cpu * kMs);
  PerIteration(state, "visited_per_add", visited / static_cast<double>(count));
}
BENCHMARK(BM_HandlerBookAdds)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// ---- Showing many series --------------------------------------------------------------------

std::shared_ptr<model::KrChart> ChartOfSeries(int count) {
  auto chart = std::make_shared<model::KrChart>();
  chart->SetPrimaryAxis(std::make_shared<model::NumericalAxis>());
  chart->SetSecondaryAxis(std::make_shared<model::NumericalAxis>());
  for (int i = 0; i < count; ++i)
    chart->Series()->Add(std::make_shared<model::LineSeries>());
  return chart;
}

void BM_ShowChartOfSeries(benchmark::State& state) {
  KrChartRenderer::Init();
  const int count = static_cast<int>(state.range(0));
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto chart = ChartOfSeries(count);
    state.ResumeTiming();
    std::shared_ptr<xf::ViewRenderer> renderer;
    {
      CpuPhase phase(cpu);
      renderer = xf::Platform::CreateRenderer(*chart);
    }
    state.PauseTiming();
    renderer->Dispose();
    renderer.reset();
    chart.reset();
    state.ResumeTiming();
  }
  PerIteration(state, "show_cpu_ms", cpu * kMs);
}
BENCHMARK(BM_ShowChartOfSeries)->Arg(500)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- Adding series one by one ---------------------------------------------------------------

// Adds series one by one; the first and the last quarter of them are timed.
void AddOneByOne(benchmark::State& state, bool shown, bool withContext = false) {
  KrChartRenderer::Init();
  const int count = static_cast<int>(state.range(0));
  const int quarter = count / 4;
  double first = 0, last = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto chart = ChartOfSeries(0);
    if (withContext) chart->SetBindingContext(xf::Object(std::make_shared<xf::RefObject>()));
    std::shared_ptr<xf::ViewRenderer> renderer;
    if (shown) renderer = xf::Platform::CreateRenderer(*chart);
    std::vector<std::shared_ptr<model::LineSeries>> series;
    for (int i = 0; i < count; ++i)
      series.push_back(std::make_shared<model::LineSeries>());
    state.ResumeTiming();
    for (int i = 0; i < count; ++i) {
      const bool timed = i < quarter || i >= count - quarter;
      if (!timed) {
        chart->Series()->Add(series[static_cast<std::size_t>(i)]);
        continue;
      }
      CpuPhase phase(i < quarter ? first : last);
      chart->Series()->Add(series[static_cast<std::size_t>(i)]);
    }
    state.PauseTiming();
    if (renderer) renderer->Dispose();
    renderer.reset();
    chart.reset();
    state.ResumeTiming();
  }
  PerIteration(state, "first_quarter_cpu_ms", first * kMs);
  PerIteration(state, "last_quarter_cpu_ms", last * kMs);
}

void BM_AddSeriesOneByOneToAChart(benchmark::State& state) {
  AddOneByOne(state, false);
}
BENCHMARK(BM_AddSeriesOneByOneToAChart)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The chart has a binding context, which each series without one receives.
void BM_AddSeriesOneByOneToAChartWithContext(benchmark::State& state) {
  AddOneByOne(state, false, true);
}
BENCHMARK(BM_AddSeriesOneByOneToAChartWithContext)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Each addition reloads the engine chart, which asks for every series again.
void BM_AddSeriesOneByOneToAShownChart(benchmark::State& state) {
  AddOneByOne(state, true);
}
BENCHMARK(BM_AddSeriesOneByOneToAShownChart)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
