// The renderer's costs against the work it stands between: the model's point generation and
// the engine's own loading, laying out and drawing.
//
// The machine these run on is shared, so the phases are timed in CPU time of this thread
// (counters ending in _cpu_*), and the figures that must not depend on load are counted: engine
// reloads, and the layers a frame redraws. Ratios compare CPU times taken in the same iterations.
//
// - Points of 100,000 plain items read through x and y paths: the data source's answer
//   (GenerateDataPoints, its cache, the engine array through the binding) against
//   GenerateDataPoints and a direct fill of the engine array.
// - 1,000 single appends to that items source on an attached chart: reloads, and the time per
//   append besides what the engine's own insert costs.
// - A 60-step pinch through the zoom helper, the model's hooks, the delegate and the model's
//   handlers, beside the engine's own behaviour.
// - Attaching a chart of category and numerical axes and a column series of 100,000 items, to
//   its first frame, by phase, against the engine fed the same points directly.
// - A colour change of one series of ten (10,000 points each): mapped, and the frame after it
//   against the frame after the same change made on the engine series.
// - Attaching a chart of 50 series with 20 recorded settings each, besides its data.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "binding/UIColor.h"
#include "binding/generated/SeriesProxies.h"
#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/core/KRChartMutableArray.h"
#include "engine/series/KRColumnSeries.h"
#include "engine/series/KRLineSeries.h"
#include "model/chart/ChartDataMarker.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartTrackballBehavior.h"
#include "model/series/ChartZoomPanBehavior.h"
#include "platform/animation/Layer.h"
#include "platform/forms/Collections.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/formsui/Platform.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "renderer/chart/ChartDataSource.h"
#include "renderer/chart/ChartZoomPanBehaviorHelper.h"
#include "renderer/chart/KrChartRenderer.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/ModelAccess.h"
#include "tests/renderer/chart/EventTestSupport.h"

namespace {

namespace model = Kestrune::KrChart::XForms;
namespace proxy = Kestrune::KrChart::iOS;
namespace rend = Kestrune::KrChart::XForms::iOS;
using rend::Renderers::KrChartRenderer;

// ---- Support --------------------------------------------------------------------------------

using bench::CpuPhase;
using bench::ThreadCpuSeconds;

// A plain item of the application: two numbers read through the paths "X" and "Y".
class Sample : public xf::RefObject {
 public:
  Sample(double x, double y) : x_(x), y_(y) {}
  double X() const { return x_; }
  double Y() const { return y_; }

 private:
  double x_, y_;
};

const bool kSampleRegistered = [] {
  xf::TypeRegistry::Class<Sample>("Sample").Property("X", &Sample::X).Property("Y", &Sample::Y);
  return true;
}();

using SampleList = xf::ObservableCollection<std::shared_ptr<Sample>>;

std::shared_ptr<SampleList> MakeSamples(int count, int offset = 0) {
  std::vector<std::shared_ptr<Sample>> items;
  items.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    items.push_back(std::make_shared<Sample>(i, 100 + 50 * ((i + offset) % 37) / 37.0));
  return std::make_shared<SampleList>(std::move(items));
}

template <class Series>
std::shared_ptr<Series> SeriesOver(const std::shared_ptr<SampleList>& items) {
  auto series = std::make_shared<Series>();
  series->SetItemsSource(items);
  series->SetXValuePath("X");
  series->SetYValuePath("Y");
  return series;
}

// The engine array an application fills by hand from the generated points.
std::shared_ptr<kr::KRChartMutableArray> DirectArray(const model::ChartDataPointList& points) {
  auto array = std::make_shared<kr::KRChartMutableArray>();
  const int count = points.Count();
  for (int i = 0; i < count; ++i) {
    const auto& p = points.At(i);
    const double* x = p->XValue().TryValue<double>();
    array->addXValueAndYValue(plat::ns::Value::number(x ? *x : 0), p->YValue());
  }
  return array;
}

// Serves engine series from whole arrays, as an application feeding the engine directly would.
class ArraySource : public kr::KRChartDataSource {
 public:
  std::vector<std::shared_ptr<kr::KRSeries>> series;
  std::vector<std::shared_ptr<plat::ns::Array>> arrays;
  bool respondsTo(std::string_view selector) const override {
    return selector == kChartDataPointsForSeriesAtIndex ||
           kr::KRChartDataSource::respondsTo(selector);
  }
  std::int64_t numberOfSeriesInChart(kr::KRChart&) override {
    return static_cast<std::int64_t>(series.size());
  }
  std::shared_ptr<kr::KRSeries> chartSeriesAtIndex(kr::KRChart&, std::int64_t i) override {
    return series.at(static_cast<std::size_t>(i));
  }
  std::int64_t chartNumberOfDataPointsForSeriesAtIndex(kr::KRChart&, std::int64_t i) override {
    return static_cast<std::int64_t>(arrays.at(static_cast<std::size_t>(i))->count());
  }
  std::shared_ptr<kr::KRChartDataPoint> chartDataPointAtIndexForSeriesAtIndex(
      kr::KRChart&, std::int64_t point, std::int64_t i) override {
    const auto& array = arrays.at(static_cast<std::size_t>(i));
    if (point < 0 || point >= static_cast<std::int64_t>(array->count())) return nullptr;
    return array->objectAtIndex(static_cast<std::size_t>(point)).objectAs<kr::KRChartDataPoint>();
  }
  std::shared_ptr<plat::ns::Array> chartDataPointsForSeriesAtIndex(kr::KRChart&,
                                                                   std::int64_t i) override {
    return arrays.at(static_cast<std::size_t>(i));
  }
};

// A window of the given size holding a view; frames are laid out and drawn on demand.
struct Stage {
  explicit Stage(double width = 1600, double height = 900)
      : window(std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, width, height))) {
    plat::ui::Screen::main().setScale(1);
  }
  void Show(const std::shared_ptr<plat::ui::View>& view) {
    view->setFrame(window->bounds());
    window->addSubview(view);
  }
  void Frame() {
    window->layoutTree();
    window->displayTree();
  }
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window;
};

// The layers the next frame draws: how many, and how many of them are not in `own`.
struct LayersToDraw {
  int total = 0;
  int foreign = 0;
};
void CountLayersToDraw(const plat::ca::Layer& layer, const std::vector<const plat::ca::Layer*>& own,
                       LayersToDraw& out) {
  if (layer.needsDisplay()) {
    ++out.total;
    if (std::find(own.begin(), own.end(), &layer) == own.end()) ++out.foreign;
  }
  for (const auto& sublayer : layer.sublayers())
    if (sublayer) CountLayersToDraw(*sublayer, own, out);
}

void Average(benchmark::State& state, const char* name, double seconds, double scale) {
  state.counters[name] = seconds * scale / static_cast<double>(state.iterations());
}

constexpr double kMs = 1e3;
constexpr double kUs = 1e6;

// ---- Points through the binding -------------------------------------------------------------

constexpr int kItems = 100000;

const std::shared_ptr<SampleList>& HundredThousandSamples() {
  static auto items = MakeSamples(kItems);
  return items;
}

void BM_PointsThroughBindingAgainstDirectFill(benchmark::State& state) {
  KrChartRenderer::Init();
  auto chart = std::make_shared<model::KrChart>();
  auto series = SeriesOver<model::LineSeries>(HundredThousandSamples());
  chart->Series()->Add(series);
  auto ctx = std::make_shared<rend::ChartContext>(chart);
  auto source = rend::ChartDataSource::Create(ctx);
  // The baseline's own series, so that nothing one path keeps helps the other.
  auto alone = SeriesOver<model::LineSeries>(HundredThousandSamples());
  double binding = 0, direct = 0;
  for (auto _ : state) {
    {
      CpuPhase phase(binding);
      benchmark::DoNotOptimize(source->ChartDataPointsForSeriesAtIndex(nullptr, 0));
    }
    {
      CpuPhase phase(direct);
      auto points = alone->GenerateDataPoints();
      benchmark::DoNotOptimize(DirectArray(*points));
    }
  }
  Average(state, "binding_cpu_ms", binding, kMs);
  Average(state, "direct_cpu_ms", direct, kMs);
  state.counters["ratio"] = binding / direct;
}
BENCHMARK(BM_PointsThroughBindingAgainstDirectFill)->Unit(benchmark::kMillisecond);

// ---- Single appends -------------------------------------------------------------------------

constexpr int kAppends = 1000;

// A model line chart over 100,000 items, shown through its renderer and drawn once.
struct ShownLineChart {
  std::shared_ptr<SampleList> items = MakeSamples(kItems);
  std::shared_ptr<model::KrChart> chart = std::make_shared<model::KrChart>();
  Stage stage;
  std::shared_ptr<KrChartRenderer> renderer;

  ShownLineChart() {
    chart->SetPrimaryAxis(std::make_shared<model::NumericalAxis>());
    chart->SetSecondaryAxis(std::make_shared<model::NumericalAxis>());
    chart->Series()->Add(SeriesOver<model::LineSeries>(items));
    renderer = std::dynamic_pointer_cast<KrChartRenderer>(xf::Platform::CreateRenderer(*chart));
    stage.Show(renderer->Control());
    stage.Frame();
  }
};

void BM_SingleAppendsToAttachedSource(benchmark::State& state) {
  KrChartRenderer::Init();
  double appends = 0, engineInserts = 0, reloads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ShownLineChart shown;
    auto& [items, chart, stage, renderer] = shown;
    auto source = KrChartRenderer::DataSourceOf(*renderer->Context());
    const std::size_t reloadsBefore = source->ElementReloads() + source->ChartReloads();

    // The engine's own insert of the same points, fed directly.
    auto engineChart = kr::KRChart::make();
    auto engineSource = std::make_shared<ArraySource>();
    auto engineSeries = std::make_shared<kr::KRLineSeries>();
    engineSource->series.push_back(engineSeries);
    auto generated = chart->Series()->At(0)->GenerateDataPoints();
    auto engineArray = DirectArray(*generated);
    engineSource->arrays.push_back(engineArray);
    engineChart->setPrimaryAxis(kr::KRNumericalAxis::make());
    engineChart->setSecondaryAxis(kr::KRNumericalAxis::make());
    stage.Show(engineChart);
    engineChart->setDataSource(engineSource);
    stage.Frame();
    state.ResumeTiming();

    {
      CpuPhase phase(appends);
      for (int i = 0; i < kAppends; ++i)
        items->Add(std::make_shared<Sample>(kItems + i, 120));
    }
    {
      CpuPhase phase(engineInserts);
      for (int i = 0; i < kAppends; ++i) {
        engineArray->addXValueAndYValue(plat::ns::Value::number(kItems + i), 120);
        engineChart->insertDataPointAtIndexInSeriesAtIndex(kItems + i, 0);
      }
    }

    state.PauseTiming();
    reloads +=
        static_cast<double>(source->ElementReloads() + source->ChartReloads() - reloadsBefore);
    renderer->Dispose();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations()) * kAppends;
  state.counters["append_cpu_us"] = appends * kUs / n;
  state.counters["engine_insert_cpu_us"] = engineInserts * kUs / n;
  state.counters["renderer_cpu_us"] = (appends - engineInserts) * kUs / n;
  state.counters["reloads"] = reloads / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SingleAppendsToAttachedSource)->Unit(benchmark::kMillisecond)->Iterations(3);

// A window sliding over the items: the first item goes, one after the other, from 100,000. Each
// removal should cost what it changes, not what stays.
void BM_FrontRemovalsFromAttachedSource(benchmark::State& state) {
  KrChartRenderer::Init();
  double removals = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ShownLineChart shown;
    state.ResumeTiming();
    {
      CpuPhase phase(removals);
      for (int i = 0; i < kAppends; ++i)
        shown.items->RemoveAt(0);
    }
    state.PauseTiming();
    shown.renderer->Dispose();
    state.ResumeTiming();
  }
  state.counters["removal_cpu_us"] =
      removals * kUs / (static_cast<double>(state.iterations()) * kAppends);
}
BENCHMARK(BM_FrontRemovalsFromAttachedSource)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- Pinch ----------------------------------------------------------------------------------

constexpr int kPinchSteps = 60;

void BM_PinchThroughHelperDelegateAndModel(benchmark::State& state) {
  using namespace kr_events_test;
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
  double cpu = 0;
  for (auto _ : state) {
    {
      CpuPhase phase(cpu);
      f.script.pinch(center, 40, 80, kPinchSteps, 1.0);
      f.loop->runUntilIdle();
    }
    state.PauseTiming();
    helper->Reset();
    f.script.wait(1);
    f.loop->runUntilIdle();
    state.ResumeTiming();
  }
  behavior->SetNativePeer(nullptr);
  state.counters["step_cpu_ms"] =
      cpu * kMs / (static_cast<double>(state.iterations()) * kPinchSteps);
  state.counters["handlers_run"] = static_cast<double>(handled);
}
BENCHMARK(BM_PinchThroughHelperDelegateAndModel)->Unit(benchmark::kMillisecond);

// The same pinch with the engine's own behaviour and no delegate: the engine's zooming, layout
// and drawing alone, so that the renderer's share is the difference.
void BM_PinchEngineOnly(benchmark::State& state) {
  using namespace kr_events_test;
  EventChart f;
  f.native->SetDelegate(nullptr);
  auto behavior = std::make_shared<proxy::KRChartZoomPanBehavior>();
  f.native->AddChartBehavior(behavior);
  f.loop->runUntilIdle();
  const auto center = f.at(0.5, 0.5);
  double cpu = 0;
  for (auto _ : state) {
    {
      CpuPhase phase(cpu);
      f.script.pinch(center, 40, 80, kPinchSteps, 1.0);
      f.loop->runUntilIdle();
    }
    state.PauseTiming();
    behavior->Reset();
    f.script.wait(1);
    f.loop->runUntilIdle();
    state.ResumeTiming();
  }
  state.counters["step_cpu_ms"] =
      cpu * kMs / (static_cast<double>(state.iterations()) * kPinchSteps);
}
BENCHMARK(BM_PinchEngineOnly)->Unit(benchmark::kMillisecond);

// ---- Attach to the first frame --------------------------------------------------------------

void BM_AttachColumnChartToFirstFrame(benchmark::State& state) {
  KrChartRenderer::Init();
  const auto& items = HundredThousandSamples();
  double generate = 0, attach = 0, frame = 0;
  double directFill = 0, directReload = 0, directFrame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto chart = std::make_shared<model::KrChart>();
    chart->SetPrimaryAxis(std::make_shared<model::CategoryAxis>());
    chart->SetSecondaryAxis(std::make_shared<model::NumericalAxis>());
    chart->Series()->Add(SeriesOver<model::ColumnSeries>(items));
    auto alone = SeriesOver<model::ColumnSeries>(items);
    auto stage = std::make_unique<Stage>();
    state.ResumeTiming();

    std::shared_ptr<model::ChartDataPointList> points;
    {
      CpuPhase phase(generate);
      points = alone->GenerateDataPoints();
    }
    std::shared_ptr<xf::ViewRenderer> renderer;
    {
      CpuPhase phase(attach);
      renderer = xf::Platform::CreateRenderer(*chart);
    }
    {
      CpuPhase phase(frame);
      stage->Show(std::dynamic_pointer_cast<KrChartRenderer>(renderer)->Control());
      stage->Frame();
    }

    // The engine fed the same points directly.
    auto engineChart = kr::KRChart::make();
    auto engineSource = std::make_shared<ArraySource>();
    engineSource->series.push_back(std::make_shared<kr::KRColumnSeries>());
    engineChart->setPrimaryAxis(kr::KRCategoryAxis::make());
    engineChart->setSecondaryAxis(kr::KRNumericalAxis::make());
    {
      CpuPhase phase(directFill);
      engineSource->arrays.push_back(DirectArray(*points));
    }
    {
      CpuPhase phase(directReload);
      engineChart->setDataSource(engineSource);
    }
    state.PauseTiming();
    std::dynamic_pointer_cast<KrChartRenderer>(renderer)->Control()->removeFromSuperview();
    state.ResumeTiming();
    {
      CpuPhase phase(directFrame);
      stage->Show(engineChart);
      stage->Frame();
    }

    state.PauseTiming();
    renderer->Dispose();
    renderer.reset();
    stage.reset();
    state.ResumeTiming();
  }
  Average(state, "generate_cpu_ms", generate, kMs);
  Average(state, "attach_cpu_ms", attach, kMs);
  Average(state, "frame_cpu_ms", frame, kMs);
  Average(state, "direct_fill_cpu_ms", directFill, kMs);
  Average(state, "engine_reload_cpu_ms", directReload, kMs);
  Average(state, "direct_frame_cpu_ms", directFrame, kMs);
  // The renderer's share of the attach: all of it but the engine's own reload of the points.
  const double share = attach - directReload;
  Average(state, "renderer_share_cpu_ms", share, kMs);
  state.counters["share_to_generate"] = share / generate;
  // The share holds the model's own generation of the points, which the data source asks for;
  // what is left is the renderer's: replay, subscriptions, the cache and the engine array.
  state.counters["renderer_own_to_generate"] = (share - generate) / generate;
  state.counters["end_to_end_ratio"] =
      (attach + frame) / (generate + directFill + directReload + directFrame);
}
BENCHMARK(BM_AttachColumnChartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- One series' colour ---------------------------------------------------------------------

constexpr int kColumnSeries = 10;
constexpr int kSeriesPoints = 10000;

struct TenColumnSeries {
  TenColumnSeries() {
    KrChartRenderer::Init();
    chart->SetPrimaryAxis(std::make_shared<model::CategoryAxis>());
    chart->SetSecondaryAxis(std::make_shared<model::NumericalAxis>());
    for (int i = 0; i < kColumnSeries; ++i) {
      series.push_back(SeriesOver<model::ColumnSeries>(MakeSamples(kSeriesPoints, i)));
      chart->Series()->Add(series.back());
    }
    renderer = std::dynamic_pointer_cast<KrChartRenderer>(xf::Platform::CreateRenderer(*chart));
    stage.Show(renderer->Control());
    stage.Frame();
    engineSeries = renderer->Context()->PeerAs<proxy::KRSeries>(series[4].get());
    auto* native =
        dynamic_cast<kr::KRSeries*>(proxy::detail::Access::Handle(*engineSeries).plainObject);
    own = {static_cast<const plat::ca::Layer*>(native->seriesRenderingSurface().get()),
           native->markerRenderingSurface().get()};
  }
  ~TenColumnSeries() { renderer->Dispose(); }
  TenColumnSeries(const TenColumnSeries&) = delete;
  TenColumnSeries& operator=(const TenColumnSeries&) = delete;

  Stage stage;
  std::shared_ptr<model::KrChart> chart = std::make_shared<model::KrChart>();
  std::vector<std::shared_ptr<model::ColumnSeries>> series;
  std::shared_ptr<KrChartRenderer> renderer;
  std::shared_ptr<proxy::KRSeries> engineSeries;
  std::vector<const plat::ca::Layer*> own;
};

void BM_SeriesColorMapped(benchmark::State& state) {
  TenColumnSeries b;
  const xf::Color colors[2] = {xf::Color(0.8, 0.2, 0.2), xf::Color(0.2, 0.2, 0.8)};
  int i = 0;
  for (auto _ : state)
    b.series[4]->SetColor(colors[++i & 1]);
}
BENCHMARK(BM_SeriesColorMapped)->Unit(benchmark::kMicrosecond);

// The frame after a colour change made on the model series (mapped) or on the engine series
// through its proxy (direct); the change itself is not timed.
void BM_FrameAfterSeriesColor(benchmark::State& state) {
  const bool mapped = state.range(0) == 1;
  TenColumnSeries b;
  const xf::Color colors[2] = {xf::Color(0.8, 0.2, 0.2), xf::Color(0.2, 0.2, 0.8)};
  const std::shared_ptr<proxy::UIColor> engineColors[2] = {proxy::UIColor::FromRGBA(0.8, 0.2, 0.2),
                                                           proxy::UIColor::FromRGBA(0.2, 0.2, 0.8)};
  LayersToDraw layers;
  double frame = 0;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++i;
    if (mapped)
      b.series[4]->SetColor(colors[i & 1]);
    else
      b.engineSeries->SetColor(engineColors[i & 1]);
    CountLayersToDraw(*b.stage.window->layer(), b.own, layers);
    state.ResumeTiming();
    CpuPhase phase(frame);
    b.stage.Frame();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_cpu_ms"] = frame * kMs / n;
  state.counters["layers_redrawn"] = layers.total / n;
  state.counters["other_layers_redrawn"] = layers.foreign / n;
}
BENCHMARK(BM_FrameAfterSeriesColor)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("mapped")
    ->Unit(benchmark::kMillisecond);

// ---- Fifty series ---------------------------------------------------------------------------

constexpr int kFiftySeries = 50;

std::shared_ptr<model::LineSeries> MakeRecordedSeries(int i,
                                                      const std::shared_ptr<model::ChartAxis>& x) {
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

std::shared_ptr<model::KrChart> MakeFiftySeriesChart() {
  auto chart = std::make_shared<model::KrChart>();
  auto x = std::make_shared<model::CategoryAxis>();
  chart->SetPrimaryAxis(x);
  chart->SetSecondaryAxis(std::make_shared<model::NumericalAxis>());
  chart->SetLegend(std::make_shared<model::ChartLegend>());
  chart->Title()->SetText("Fifty series");
  chart->ChartBehaviors()->Add(std::make_shared<model::ChartTrackballBehavior>());
  chart->ChartBehaviors()->Add(std::make_shared<model::ChartZoomPanBehavior>());
  for (int i = 0; i < kFiftySeries; ++i)
    chart->Series()->Add(MakeRecordedSeries(i, x));
  return chart;
}

// The series have no items: the figure is the renderer's work besides the data, with the
// engine's reload that makes the 50 engine series and takes their settings.
void BM_AttachFiftySeries(benchmark::State& state) {
  KrChartRenderer::Init();
  double names = 0, cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto chart = MakeFiftySeriesChart();
    names = 0;
    for (const auto& s : chart->Series()->Items())
      names += static_cast<double>(rend::GetPendingChanges(s.get()).size());
    state.ResumeTiming();
    std::shared_ptr<xf::ViewRenderer> renderer;
    {
      CpuPhase phase(cpu);
      renderer = xf::Platform::CreateRenderer(*chart);
    }
    benchmark::DoNotOptimize(renderer);
    state.PauseTiming();
    renderer->Dispose();
    renderer.reset();
    chart.reset();
    state.ResumeTiming();
  }
  Average(state, "attach_cpu_ms", cpu, kMs);
  state.counters["names_per_series"] = names / kFiftySeries;
}
BENCHMARK(BM_AttachFiftySeries)->Unit(benchmark::kMillisecond);

}  // namespace
