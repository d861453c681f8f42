// A radar chart at 800 x 800, scale 1, whose radial axis shows up to 10,000 labels and whose
// angular axis shows 8 or 100: every radial label draws a grid ring, one side per angular label.
// Reload, layout, display and the first picture.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/series/KRRadarSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

// Times a chart from construction to its first snapshot, with fixed data and axis ranges taken
// from the benchmark arguments. The source answers the chart's questions about one series of eight
// points, while the benchmark sets both axes, adds the chart to a window and only then hands over
// the source. Running the loop until idle lets queued work finish before the snapshot is taken.
class Source : public kr::KRChartDataSource {
 public:
  // One instance per source, so repeated queries get the same series object.
  std::shared_ptr<kr::KRSeries> series = std::make_shared<kr::KRRadarSeries>();
  std::int64_t numberOfSeriesInChart(kr::KRChart&) override { return 1; }
  std::shared_ptr<kr::KRSeries> chartSeriesAtIndex(kr::KRChart&, std::int64_t) override {
    return series;
  }
  std::int64_t chartNumberOfDataPointsForSeriesAtIndex(kr::KRChart&, std::int64_t) override {
    return 8;
  }
  std::shared_ptr<kr::KRChartDataPoint> chartDataPointAtIndexForSeriesAtIndex(
      kr::KRChart&, std::int64_t point, std::int64_t) override {
    // The index gives both values: point 0 is (0, 1000) and point 7 is (7, 8000).
    return kr::KRChartDataPoint::makeWithXValueAndYValue(
        plat::ns::Value::number(static_cast<double>(point)),
        plat::ns::Value::number(static_cast<double>(1000 + point * 1000)));
  }
};

void BM_RadarChartWithManyRadialLabels(benchmark::State& state) {
  const auto labels = state.range(0);
  const auto sides = state.range(1);
  for (auto _ : state) {
    // Declared first, so it outlives the window, chart and source, which are destroyed in reverse
    // order. Nothing pauses the timer, so setup and teardown count too.
    plat::ns::ScopedVirtualRunLoop loop;
    plat::ui::Screen::main().setScale(1);
    auto window = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, 800, 800));
    auto chart = kr::KRChart::make(plat::cg::Rect(0, 0, 800, 800));
    auto angular = kr::KRNumericalAxis::make();
    angular->setMinimum(plat::ns::Value::number(0));
    angular->setMaximum(plat::ns::Value::number(static_cast<double>(sides)));
    angular->setInterval(plat::ns::Value::number(1));
    chart->setPrimaryAxis(angular);
    auto radial = kr::KRNumericalAxis::make();
    radial->setMinimum(plat::ns::Value::number(0));
    // Counting from 0 at interval 1, a maximum of labels - 1 gives exactly that many values:
    // 10,000 labels run from 0 to 9999.
    radial->setMaximum(plat::ns::Value::number(static_cast<double>(labels - 1)));
    radial->setInterval(plat::ns::Value::number(1));
    chart->setSecondaryAxis(radial);
    window->addSubview(chart);
    auto source = std::make_shared<Source>();
    chart->setDataSource(source);
    loop->runUntilIdle();
    benchmark::DoNotOptimize(window->snapshot());
  }
}

// Each pair is radial labels, then angular sides. One iteration per pair means the reported time
// is a single run, not an average.
BENCHMARK(BM_RadarChartWithManyRadialLabels)
    ->Args({1'000, 8})
    ->Args({10'000, 8})
    ->Args({10'000, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
