// A column chart of 10,000 and 100,000 points at 1600 x 900, scale 1:
// reloading, laying out and displaying the whole chart against raw Cairo
// filling the same rectangles (the segments' own layer rectangles) on a
// surface of the same size, in the same run.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/series/KRColumnSegment.h"
#include "engine/series/KRColumnSeries.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

// Shared by the chart and the raw surface, so both fill the same number of pixels.
constexpr int kWidth = 1600;
constexpr int kHeight = 900;

// The fixed seed gives both benchmarks the same points for the same count.
std::vector<std::shared_ptr<kr::KRChartDataPoint>> makePoints(int count) {
  plat::ns::Random random(12345);
  std::vector<std::shared_ptr<kr::KRChartDataPoint>> list;
  list.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // A slow wave with a little noise: a fraction of 0.75 adds 0.5. One period is about 12,566
    // points, and the second half of it is negative, so even the 10,000-point chart has columns on
    // both sides of zero.
    const double y = 100 * std::sin(i / 2000.0) + (random.fraction31() - 0.5) * 2;
    list.push_back(kr::KRChartDataPoint::makeWithXValueAndYValue(plat::ns::Value::number(i),
                                                                 plat::ns::Value::number(y)));
  }
  return list;
}

// The scale is set before the window, the chart and the series are made, which is why these are
// assigned in the body and not initialised in place. The source is filled but not attached: each
// benchmark calls setDataSource itself.
struct ColumnBenchChart {
  explicit ColumnBenchChart(int count) {
    plat::ui::Screen::main().setScale(1);
    window = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
    chart = kr::KRChart::make(plat::cg::Rect(0, 0, kWidth, kHeight));
    chart->setBackgroundColor(plat::cg::Color::whiteColor());
    chart->setPrimaryAxis(kr::KRNumericalAxis::make());
    chart->setSecondaryAxis(kr::KRNumericalAxis::make());
    window->addSubview(chart);
    series = std::make_shared<kr::KRColumnSeries>();
    source->series = series;
    source->points = makePoints(count);
  }
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window;
  std::shared_ptr<kr::KRChart> chart;
  std::shared_ptr<kr::KRColumnSeries> series;
  std::shared_ptr<bench::PointListSource> source = std::make_shared<bench::PointListSource>();
};

void BM_ColumnChartReloadLayoutDisplay(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ColumnBenchChart b(count);
  // The loop is not run here, so whatever this call leaves on it is done in the first timed pass.
  b.chart->setDataSource(b.source);
  for (auto _ : state) {
    b.chart->reloadData();
    b.loop->runUntilIdle();
    benchmark::DoNotOptimize(b.window->snapshot());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_RawCairoSameRectangles(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ColumnBenchChart b(count);
  b.chart->setDataSource(b.source);
  // The segments must be laid out before their bounds are read, so the chart is loaded and drawn
  // once, untimed.
  b.loop->runUntilIdle();
  b.window->snapshot();
  std::vector<plat::cg::Rect> rects;
  rects.reserve(static_cast<std::size_t>(count));
  // Segment bounds are relative to the series' layer. With an origin of (40, 10), a segment at (5,
  // 5) is filled at (45, 15).
  const plat::cg::Point origin = b.series->layerFrame().origin;
  for (const auto& segment : b.series->segments()) {
    rects.push_back(segment->segmentBounds().offsetBy(origin.x, origin.y));
  }
  auto image =
      plat::cg::Image::createPixels(kWidth, kHeight, 1.0, plat::cg::Image::Background::White);
  cairo_t* cr = cairo_create(image->surface());
  cairo_set_source_rgba(cr, 1, 0, 0, 1);
  for (auto _ : state) {
    for (const auto& r : rects) {
      // One fill per rectangle, like the separate segments of the chart. cairo_fill clears the
      // path, so no rectangle is filled twice in a pass.
      cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
      cairo_fill(cr);
    }
    cairo_surface_flush(image->surface());
  }
  cairo_destroy(cr);
  state.SetItemsProcessed(state.iterations() * count);
}

// Every repetition calls the function again and so builds a new chart; the library adds the mean,
// median and deviation of the three.
BENCHMARK(BM_ColumnChartReloadLayoutDisplay)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);
BENCHMARK(BM_RawCairoSameRectangles)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

}  // namespace
