// The trackball over 10 line series of 100,000 points each, on a 1600 x 900
// chart at scale 1: one move of the long press, that is gathering the nearest
// points at a new location, arranging the labels and drawing the line,
// markers, labels and axis label into the adornment layer's bitmap.
// Target: under 16 ms a move.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/axes/KRChartTrackballAxisLabelStyle.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/behaviors/KRChartTrackballBehavior.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/series/KRLineSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kSeries = 10;
constexpr int kPoints = 100'000;

// Reports its counts from kSeries and kPoints and not from the vectors, so both vectors must be
// filled to exactly those sizes before the chart gets the source.
class TrackballBenchSource : public kr::KRChartDataSource {
 public:
  std::vector<std::shared_ptr<kr::KRSeries>> series;
  std::vector<std::vector<std::shared_ptr<kr::KRChartDataPoint>>> points;

  std::int64_t numberOfSeriesInChart(kr::KRChart&) override { return kSeries; }
  std::shared_ptr<kr::KRSeries> chartSeriesAtIndex(kr::KRChart&, std::int64_t index) override {
    return series[static_cast<std::size_t>(index)];
  }
  std::int64_t chartNumberOfDataPointsForSeriesAtIndex(kr::KRChart&, std::int64_t) override {
    return kPoints;
  }
  std::shared_ptr<kr::KRChartDataPoint> chartDataPointAtIndexForSeriesAtIndex(
      kr::KRChart&, std::int64_t point, std::int64_t index) override {
    // The series index comes last in the call but selects the outer vector. Every series has its
    // own list, a million point objects in all.
    return points[static_cast<std::size_t>(index)][static_cast<std::size_t>(point)];
  }
};

void BM_TrackballMove(benchmark::State& state) {
  plat::ns::ScopedVirtualRunLoop loop;
  plat::ui::Screen::main().setScale(1);
  auto window = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
  auto chart = kr::KRChart::make(plat::cg::Rect(0, 0, kWidth, kHeight));
  window->addSubview(chart);
  chart->setPrimaryAxis(kr::KRNumericalAxis::make());
  chart->setSecondaryAxis(kr::KRNumericalAxis::make());
  // Turns on the axis label, so that its drawing is part of each timed move.
  chart->primaryAxis()->trackballLabelStyle()->setVisible(true);
  auto source = std::make_shared<TrackballBenchSource>();
  for (int s = 0; s < kSeries; ++s) {
    auto series = std::make_shared<kr::KRLineSeries>();
    std::vector<std::shared_ptr<kr::KRChartDataPoint>> list;
    list.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      // Series s swings by 8 around 10 * s, with its phase shifted by s. Neighbours overlap:
      // series 0 covers -8 to 8 and series 1 covers 2 to 18.
      const double y = 10 * s + 8 * std::sin(i / 1500.0 + s);
      list.push_back(kr::KRChartDataPoint::makeWithXValueAndYValue(plat::ns::Value::number(i),
                                                                   plat::ns::Value::number(y)));
    }
    source->series.push_back(series);
    source->points.push_back(std::move(list));
  }
  chart->setDataSource(source);
  auto trackball = kr::KRChartTrackballBehavior::make();
  chart->addChartBehavior(trackball);
  // Lets the chart load and lay out before seriesClipRect is read below. The plot area is read
  // only once, since nothing in the loop resizes the chart.
  loop->runUntilIdle();

  auto image =
      plat::cg::Image::create({kWidth, kHeight}, 1, plat::cg::Image::Background::Transparent);
  plat::cg::Context context(image);
  const plat::cg::Rect plot = chart->seriesClipRect();
  int step = 0;
  for (auto _ : state) {
    // Steps through 97 positions from 10% to about 89% of the plot width, then starts again. Step
    // 0 gives 0.1, step 48 about 0.496 and step 96 about 0.892. Consecutive moves always differ in
    // x, so no move repeats the location before it.
    const double x = plot.minX() + plot.size.width * (0.1 + 0.8 * ((step++ % 97) / 97.0));
    trackball->show({x, plot.midY()});
    // Makes the context the current one while the trackball draws, besides passing it as an
    // argument. Each push needs its pop: without it the stack would grow with every move and keep
    // a pointer to a local that ends with this function.
    plat::cg::Context::push(&context);
    trackball->drawInContext(context);
    plat::cg::Context::pop();
    benchmark::DoNotOptimize(trackball->actualPointInfos().size());
  }
  // Taken from the last move, outside the timing. It shows how many points the trackball gathered,
  // to compare with the ten series when judging the time.
  state.counters["labels"] = static_cast<double>(trackball->actualPointInfos().size());
}
BENCHMARK(BM_TrackballMove)->Unit(benchmark::kMillisecond);

}  // namespace
