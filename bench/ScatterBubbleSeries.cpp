// Scatter and bubble charts of 10,000 and 100,000 points at 1600 x 900, scale
// 1: reloading, laying out and displaying the whole chart, against raw Cairo
// filling and stroking the same marks (the series' own layer points and sizes)
// on a surface of the same size, in the same run. Also reports the peak memory
// the chart adds per data point.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/series/KRBubbleSegment.h"
#include "engine/series/KRBubbleSeries.h"
#include "engine/series/KRScatterSegment.h"
#include "engine/series/KRScatterSeries.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

using bench::peakResidentBytes;

constexpr int kWidth = 1600;
constexpr int kHeight = 900;

// The fixed seed gives the same points for the same count, so the chart and the raw Cairo
// benchmark work on equal data. Each point takes three numbers in the order x, y, size. Changing
// that order, or drawing one number more, changes every later point.
std::vector<std::shared_ptr<kr::KRChartDataPoint>> makePoints(int count) {
  plat::ns::Random random(4242);
  std::vector<std::shared_ptr<kr::KRChartDataPoint>> list;
  list.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double x = random.fraction31() * 1000;
    const double y = random.fraction31() * 1000;
    // Drawn whichever series type is measured, so the scatter and bubble charts get the same x and
    // y values.
    const double size = random.fraction31() * 50;
    list.push_back(kr::KRChartDataPoint::makeWithXValueYValueAndSize(
        plat::ns::Value::number(x), plat::ns::Value::number(y), plat::ns::Value::number(size)));
  }
  return list;
}

// Prepares the window, chart and points but does not connect the source. Each benchmark calls
// setDataSource itself, once the constructor has filled the source. The loop member is declared
// first, so it exists before the window and chart and outlives them.
struct MarksChart {
  MarksChart(std::shared_ptr<kr::KRSeries> s, int count) {
    // At scale 1 a point is one pixel, which keeps the chart's drawing the same size as the raw
    // Cairo surface of kWidth x kHeight.
    plat::ui::Screen::main().setScale(1);
    window = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
    chart = kr::KRChart::make(plat::cg::Rect(0, 0, kWidth, kHeight));
    chart->setBackgroundColor(plat::cg::Color::whiteColor());
    chart->setPrimaryAxis(kr::KRNumericalAxis::make());
    chart->setSecondaryAxis(kr::KRNumericalAxis::make());
    window->addSubview(chart);
    source->series = std::move(s);
    source->points = makePoints(count);
  }
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window;
  std::shared_ptr<kr::KRChart> chart;
  std::shared_ptr<bench::PointListSource> source = std::make_shared<bench::PointListSource>();
};

// Marks filled at the series' alpha and outlined in black, 2 points wide.
template <class Series>
std::shared_ptr<Series> borderedSeries() {
  auto series = std::make_shared<Series>();
  // BM_RawCairoSameMarks repeats this colour, the black border and the width of 2 as literals.
  // Change them together, or the two benchmarks no longer draw the same marks.
  series->setColor(plat::cg::Color::rgba(0.2, 0.4, 0.8, 1));
  series->setBorderColor(plat::cg::Color::blackColor());
  series->setBorderWidth(2);
  return series;
}

template <class Series>
void BM_ChartReloadLayoutDisplay(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // Read before the chart and its points exist, so the counter includes the point objects as well
  // as what layout and drawing add. It is a difference of two peaks, so memory that stays below a
  // peak the process reached earlier does not show in it.
  const double before = peakResidentBytes();
  MarksChart b(borderedSeries<Series>(), count);
  b.chart->setDataSource(b.source);
  for (auto _ : state) {
    b.chart->reloadData();
    b.loop->runUntilIdle();
    benchmark::DoNotOptimize(b.window->snapshot());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["peak_bytes_per_point"] = (peakResidentBytes() - before) / count;
}

// Raw Cairo filling and stroking the marks the laid-out series would draw.
template <class Series, class Segment>
void BM_RawCairoSameMarks(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // Kept in a local as well as handed to the chart, because the segments and the alpha are read
  // from it later.
  auto series = borderedSeries<Series>();
  MarksChart b(series, count);
  b.chart->setDataSource(b.source);
  // Layout and one snapshot come before the segments are read, so that the bounds copied below are
  // those of a displayed chart.
  b.loop->runUntilIdle();
  b.window->snapshot();
  std::vector<plat::cg::Rect> rects;
  rects.reserve(static_cast<std::size_t>(count));
  for (const auto& segment : series->segments()) {
    // Bounds are copied out ahead of the timed loop, which then does nothing but Cairo work. Empty
    // segments have no mark to draw and are left out.
    if (!segment->isEmpty()) rects.push_back(segment->segmentBounds());
  }
  auto image =
      plat::cg::Image::createPixels(kWidth, kHeight, 1.0, plat::cg::Image::Background::White);
  cairo_t* cr = cairo_create(image->surface());
  cairo_set_line_width(cr, 2);
  for (auto _ : state) {
    for (const auto& r : rects) {
      // Turns a unit circle into the ellipse that fills the bounds. For bounds at (10, 20) of size
      // 8 x 6 the centre is (14, 23) and the radii are 4 and 3. The path survives cairo_restore,
      // which brings back the unscaled matrix before the stroke. Stroking under the scale would
      // stretch the 2 point outline.
      cairo_save(cr);
      cairo_translate(cr, r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
      cairo_scale(cr, r.size.width / 2, r.size.height / 2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_set_source_rgba(cr, 0.2, 0.4, 0.8, series->alpha());
      // Keeps the path so that the outline can use it again. The cairo_stroke below then clears
      // it, so the next arc starts a new path.
      cairo_fill_preserve(cr);
      cairo_set_source_rgba(cr, 0, 0, 0, 1);
      cairo_stroke(cr);
    }
    // Completes any drawing still pending on the surface, so its cost falls inside the timed pass.
    cairo_surface_flush(image->surface());
  }
  cairo_destroy(cr);
  state.SetItemsProcessed(state.iterations() * count);
}

// Each Arg reaches the benchmark as state.range(0), the number of points. The chart and raw runs
// use the same two counts, so their figures can be compared pair by pair.
BENCHMARK(BM_ChartReloadLayoutDisplay<kr::KRScatterSeries>)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCairoSameMarks<kr::KRScatterSeries, kr::KRScatterSegment>)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartReloadLayoutDisplay<kr::KRBubbleSeries>)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCairoSameMarks<kr::KRBubbleSeries, kr::KRBubbleSegment>)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
