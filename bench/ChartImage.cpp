// The memory one large off-screen chart picture costs: GetChartImage of a model chart at the
// widest side an image can have at scale 2 (16,383 points, 32,766 pixels) and 200 points high,
// through the private engine chart, its drawing and the PNG encoding.
//
// Counted, not timed: the process' peak resident size above what it held before the call
// (peak_over_before_MB, the peak reset before each call), beside the size of the picture's
// pixels (picture_MB). What a call holds besides the picture is the chart's own layers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "model/chart/ChartDataPoint.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "platform/forms/Collections.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "renderer/chart/ChartPlatformBridge.h"
#include "renderer/chart/KrChartRenderer.h"

namespace {

namespace model = Kestrune::KrChart::XForms;
namespace rend = Kestrune::KrChart::XForms::iOS;

// The process' resident size in bytes (VmRSS), 0 when unknown.
double ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) * 1024;
  }
  return 0;
}

// Starts the peak resident size again from the current size; false where the kernel cannot.
bool ResetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

std::shared_ptr<model::KrChart> WideChart() {
  auto chart = std::make_shared<model::KrChart>();
  chart->SetPrimaryAxis(std::make_shared<model::NumericalAxis>());
  chart->SetSecondaryAxis(std::make_shared<model::NumericalAxis>());
  auto items = std::make_shared<xf::ObservableCollection<std::shared_ptr<model::ChartDataPoint>>>();
  for (int i = 0; i < 200; ++i)
    items->Add(std::make_shared<model::ChartDataPoint>(xf::Object::From(double(i)),
                                                       static_cast<double>((i * 37) % 100)));
  auto series = std::make_shared<model::LineSeries>();
  series->SetItemsSource(items);
  chart->Series()->Add(series);
  chart->SetWidthRequest(16383);
  chart->SetHeightRequest(200);
  return chart;
}

void BM_GetChartImageAtTheLargestWidth(benchmark::State& state) {
  plat::ns::ScopedVirtualRunLoop loop;
  rend::Renderers::KrChartRenderer::Init();
  plat::ui::Screen::main().setScale(2);
  const auto chart = WideChart();
  rend::ChartPlatformBridge bridge;
  bridge.GetChartImage(chart);  // fonts, caches and the allocator's first growth
  double peak = 0;
  std::size_t encoded = 0;
  bool counted = true;
  for (auto _ : state) {
    const double before = ResidentBytes();
    counted = ResetPeakResident() && counted;
    const auto png = bridge.GetChartImage(chart);
    peak = std::max(peak, bench::peakResidentBytes() - before);
    encoded = png ? png->size() : 0;
  }
  if (!counted) state.SkipWithError("the peak resident size cannot be reset here");
  state.counters["peak_over_before_MB"] = peak / 1e6;
  state.counters["picture_MB"] = 32766.0 * 400 * 4 / 1e6;
  state.counters["png_KB"] = static_cast<double>(encoded) / 1e3;
}

}  // namespace

BENCHMARK(BM_GetChartImageAtTheLargestWidth)->Unit(benchmark::kMillisecond)->Iterations(3);
