// Attaching a model chart of 50 line series, each with about 20 recorded settings, to a new
// engine chart through the renderer: the chart's replay (axes, legend, title, colour model,
// behaviours), the delegate and the data source, and the engine's reload, which makes the 50
// engine series and replays their settings. The series have no items, so the figure is the
// renderer's work besides the data (counter "attach", seconds per attach).
#include <benchmark/benchmark.h>

#include <memory>

#include "model/chart/ChartDataMarker.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartTrackballBehavior.h"
#include "model/series/ChartZoomPanBehavior.h"
#include "platform/formsui/Platform.h"
#include "renderer/chart/KrChartRenderer.h"
#include "renderer/core/ModelAccess.h"

namespace {

namespace model = Kestrune::KrChart::XForms;
using Kestrune::KrChart::XForms::iOS::GetPendingChanges;
using Kestrune::KrChart::XForms::iOS::Renderers::KrChartRenderer;

constexpr int kSeries = 50;

std::shared_ptr<model::LineSeries> MakeSeries(int i, const std::shared_ptr<model::ChartAxis>& x) {
  auto s = std::make_shared<model::LineSeries>();
  s->SetXAxis(x);
  s->SetStrokeWidth(1.5 + i % 3);
  // Set away and back, so that a setting left at its default is recorded too.
  s->SetIsVisible(false);
  s->SetIsVisible(i % 7 != 6);
  s->SetColor(xf::Color(i / 50.0, 0.3, 0.6));
  s->SetLabel("Series " + std::to_string(i));
  s->SetVisibleOnLegend(false);
  s->SetVisibleOnLegend(i % 2 == 0);
  s->SetEnableDataPointSelection(true);
  s->SetEnableDataPointSelection(i % 3 == 0);
  s->SetSelectedDataPointIndex(i % 5);
  s->SetSelectedDataPointColor(xf::Color(1, 0, 0));
  s->SetOpacity(0.9);
  s->SetEnableAnimation(false);
  s->SetEnableAnimation(true);
  s->SetAnimationDuration(0.5);
  s->SetIsTransposed(true);
  s->SetIsTransposed(i % 4 == 0);
  s->SetObserveItemChanges(false);
  s->SetObserveItemChanges(true);
  s->SetXValuePath("Month");
  s->SetYValuePath("Value");
  s->SetLegendIcon(model::ChartLegendIcon::Circle);
  auto marker = std::make_shared<model::ChartDataMarker>();
  marker->SetShowMarker(true);
  s->SetDataMarker(marker);
  auto colors = std::make_shared<model::ChartColorModel>();
  colors->SetPalette(model::ChartColorPalette::Pineapple);
  s->SetColorModel(colors);
  s->SetEnableTooltip(true);
  s->SetEnableTooltip(false);
  return s;
}

std::shared_ptr<model::KrChart> MakeChart() {
  auto chart = std::make_shared<model::KrChart>();
  auto x = std::make_shared<model::CategoryAxis>();
  chart->SetPrimaryAxis(x);
  chart->SetSecondaryAxis(std::make_shared<model::NumericalAxis>());
  chart->SetLegend(std::make_shared<model::ChartLegend>());
  chart->Title()->SetText("Fifty series");
  chart->ChartBehaviors()->Add(std::make_shared<model::ChartTrackballBehavior>());
  chart->ChartBehaviors()->Add(std::make_shared<model::ChartZoomPanBehavior>());
  for (int i = 0; i < kSeries; ++i)
    chart->Series()->Add(MakeSeries(i, x));
  return chart;
}

void BM_AttachFiftySeries(benchmark::State& state) {
  KrChartRenderer::Init();
  double names = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto chart = MakeChart();
    names = 0;
    for (const auto& s : chart->Series()->Items())
      names += static_cast<double>(GetPendingChanges(s.get()).size());
    state.ResumeTiming();
    auto renderer = xf::Platform::CreateRenderer(*chart);
    benchmark::DoNotOptimize(renderer);
    state.PauseTiming();
    renderer->Dispose();
    renderer.reset();
    chart.reset();
    state.ResumeTiming();
  }
  state.counters["attach"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["names_per_series"] = names / kSeries;
}
BENCHMARK(BM_AttachFiftySeries)->Unit(benchmark::kMillisecond);

}  // namespace
