// A 60-step pinch played into a chart whose zoom-and-pan behaviour is the renderer's helper:
// every step goes through the helper, the model behaviour's hooks (by name), the platform
// bridge, the engine's pinch zoom, the renderer's delegate and the model chart's handlers.
// The figure is the time per step (counter "per_step", seconds).
#include <benchmark/benchmark.h>

#include "model/series/ChartZoomPanBehavior.h"
#include "renderer/chart/ChartZoomPanBehaviorHelper.h"
#include "tests/renderer/chart/EventTestSupport.h"

namespace {

using namespace kr_events_test;

void BM_PinchThroughHelperDelegateAndModel(benchmark::State& state) {
  constexpr int kSteps = 60;
  EventChart f;
  auto behavior = std::make_shared<model::ChartZoomPanBehavior>();
  auto helper = std::make_shared<rend::ChartZoomPanBehaviorHelper>();
  f.chart->ChartBehaviors()->Add(behavior);
  helper->SetBehavior(behavior);
  helper->SetContext(f.context);
  behavior->SetNativePeer(helper);
  f.native->AddChartBehavior(helper);
  long handled = 0;
  f.chart->ZoomStarting.Add([&](xf::RefObject&, model::ChartZoomStartEventArgs&) { ++handled; });
  f.chart->ZoomChanging.Add([&](xf::RefObject&, model::ChartZoomDeltaEventArgs&) { ++handled; });
  f.chart->Zoomed.Add([&](xf::RefObject&, model::ChartZoomEventArgs&) { ++handled; });
  f.loop->runUntilIdle();
  const auto center = f.at(0.5, 0.5);
  for (auto _ : state) {
    f.script.pinch(center, 40, 80, kSteps, 1.0);
    f.loop->runUntilIdle();
    state.PauseTiming();
    helper->Reset();
    f.script.wait(1);
    f.loop->runUntilIdle();
    state.ResumeTiming();
  }
  behavior->SetNativePeer(nullptr);
  state.counters["per_step"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kSteps,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  state.counters["handlers_run"] = static_cast<double>(handled);
}
BENCHMARK(BM_PinchThroughHelperDelegateAndModel)->Unit(benchmark::kMillisecond);

// The same pinch with the engine's own behaviour and no delegate: what the engine's zooming,
// layout and drawing cost alone, so that the renderer's share is the difference.
void BM_PinchEngineOnly(benchmark::State& state) {
  constexpr int kSteps = 60;
  EventChart f;
  f.native->SetDelegate(nullptr);
  auto behavior = std::make_shared<proxy::KRChartZoomPanBehavior>();
  f.native->AddChartBehavior(behavior);
  f.loop->runUntilIdle();
  const auto center = f.at(0.5, 0.5);
  for (auto _ : state) {
    f.script.pinch(center, 40, 80, kSteps, 1.0);
    f.loop->runUntilIdle();
    state.PauseTiming();
    behavior->Reset();
    f.script.wait(1);
    f.loop->runUntilIdle();
    state.ResumeTiming();
  }
  state.counters["per_step"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kSteps,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_PinchEngineOnly)->Unit(benchmark::kMillisecond);

}  // namespace
