// Changing one model series' colour in a chart of 10 series of 10,000 points each: the model
// setter, its change notification and the series mapper down to the engine setter, timed per
// change (the frame that follows is not part of it).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "binding/NativeMessaging.h"
#include "binding/UIColor.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "renderer/core/ChartContext.h"
#include "renderer/mapping/Mapping.h"

namespace iOS = Kestrune::KrChart::iOS;
namespace XF = Kestrune::KrChart::XForms;
namespace R = Kestrune::KrChart::XForms::iOS;

namespace {

constexpr int kSeries = 10;
constexpr int kPoints = 10000;

// Serves the engine series the renderer made for the model series, with their points.
class Source : public iOS::KRChartDataSourceBase<Source> {
 public:
  // Entry i is the engine counterpart of TenSeriesChart::series[i]. The two benchmarks rely on
  // this pairing when both change index 4.
  std::vector<std::shared_ptr<iOS::KRSeries>> series;
  // One list serves all ten series, because the point lookup below ignores its series index. The
  // chart therefore shows 100,000 points from 10,000 objects.
  std::vector<std::shared_ptr<iOS::KRChartDataPoint>> points;
  std::int64_t NumberOfSeriesInChart(const std::shared_ptr<iOS::KRChart>&) override {
    return static_cast<std::int64_t>(series.size());
  }
  std::shared_ptr<iOS::KRSeries> ChartSeriesAtIndex(const std::shared_ptr<iOS::KRChart>&,
                                                    std::int64_t index) override {
    return series[static_cast<std::size_t>(index)];
  }
  std::int64_t ChartNumberOfDataPointsForSeriesAtIndex(const std::shared_ptr<iOS::KRChart>&,
                                                       std::int64_t) override {
    return static_cast<std::int64_t>(points.size());
  }
  std::shared_ptr<iOS::KRChartDataPoint> ChartDataPointAtIndexForSeriesAtIndex(
      const std::shared_ptr<iOS::KRChart>&, std::int64_t point, std::int64_t) override {
    return points[static_cast<std::size_t>(point)];
  }
};

struct TenSeriesChart {
  TenSeriesChart();
  // Declared first, so the virtual run loop is made before the model, the chart and the window,
  // and is destroyed after them.
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<XF::KrChart> model = std::make_shared<XF::KrChart>();
  std::shared_ptr<R::ChartContext> ctx;
  std::shared_ptr<iOS::KRChart> chart = std::make_shared<iOS::KRChart>();
  std::shared_ptr<Source> source = std::make_shared<Source>();
  std::vector<std::shared_ptr<XF::ColumnSeries>> series;
  std::shared_ptr<plat::ui::Window> window;
};

TenSeriesChart::TenSeriesChart() {
  plat::ui::Screen::main().setScale(1);
  R::RegisterRendererRows();
  ctx = std::make_shared<R::ChartContext>(model);
  // One wave takes 2 * pi * 500, or about 3142 points, so the list holds a little over three waves
  // between -100 and 100.
  for (int i = 0; i < kPoints; ++i)
    source->points.push_back(std::make_shared<iOS::KRChartDataPoint>(
        plat::ns::Value::number(i), plat::ns::Value::number(100 * std::sin(i / 500.0))));
  for (int i = 0; i < kSeries; ++i) {
    auto s = std::make_shared<XF::ColumnSeries>();
    auto native = std::dynamic_pointer_cast<iOS::KRSeries>(R::CreateNativeSeries(*ctx, *s));
    source->series.push_back(native);
    // The data source forwards every other change of a series this way.
    s->PropertyChanged().Add([c = ctx, raw = s.get()](xf::RefObject&,
                                                  const xf::PropertyChangedEventArgs& e) {
      // raw is a plain pointer because the series itself stores this handler. Capturing the
      // shared_ptr would make the series own itself, and it would never be freed.
      R::DispatchSeriesPropertyChange(*c, *raw, e.PropertyName());
    });
    series.push_back(s);
  }
  // Set only after the loops have filled series and points, so whatever the chart asks for finds
  // both lists complete.
  chart->SetDataSource(source);
  const auto& handle = iOS::detail::Access::Handle(*chart);
  // The aliasing constructor shares ownership with handle.object but points to it as a View, so
  // this pointer also keeps the engine object alive. The static_cast is not checked at run time,
  // so it holds only while that object is a View at this address.
  std::shared_ptr<plat::ui::View> view(handle.object,
                                       static_cast<plat::ui::View*>(handle.object.get()));
  window = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, 1600, 900));
  view->setFrame(plat::cg::Rect(0, 0, 1600, 900));
  window->addSubview(view);
  // Reload, layout and a first snapshot all happen here, outside the timed loops, so the
  // benchmarks start from a chart that has been displayed once.
  chart->ReloadData();
  loop->runUntilIdle();
  benchmark::DoNotOptimize(window->snapshot());
}

void BM_SeriesColorChangeMapped(benchmark::State& state) {
  TenSeriesChart b;
  const xf::Color colors[2] = {xf::Color(0.8, 0.2, 0.2), xf::Color(0.2, 0.2, 0.8)};
  int i = 0;
  // ++i & 1 gives 1, 0, 1, 0, so each pass sets the other colour. With a single colour, a setter
  // that compares old and new values could return early and nothing would be measured.
  for (auto _ : state) b.series[4]->SetColor(colors[++i & 1]);
}
BENCHMARK(BM_SeriesColorChangeMapped)->Unit(benchmark::kMicrosecond);

// The same change through the engine series' proxy alone.
void BM_SeriesColorChangeDirect(benchmark::State& state) {
  TenSeriesChart b;
  // Both colour objects are made before the loop, so the timing covers the proxy's setter and not
  // their creation.
  const std::shared_ptr<iOS::UIColor> colors[2] = {iOS::UIColor::FromRGBA(0.8, 0.2, 0.2),
                                                   iOS::UIColor::FromRGBA(0.2, 0.2, 0.8)};
  int i = 0;
  for (auto _ : state) b.source->series[4]->SetColor(colors[++i & 1]);
}
BENCHMARK(BM_SeriesColorChangeDirect)->Unit(benchmark::kMicrosecond);

}  // namespace
