// A line chart of 100,000 points at 1600 x 900, scale 1: reloading, laying out
// and displaying the whole chart against raw Cairo stroking the same polyline
// (the series' own layer points) on a surface of the same size, in the same
// run. Target: the chart takes at most 5 times the raw stroke.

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
#include "engine/series/KRLineSeries.h"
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
constexpr int kPoints = 100'000;

const std::vector<std::shared_ptr<kr::KRChartDataPoint>>& benchPoints() {
  static const std::vector<std::shared_ptr<kr::KRChartDataPoint>> points = [] {
    plat::ns::Random random(12345);
    std::vector<std::shared_ptr<kr::KRChartDataPoint>> list;
    list.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      const double y = 100 * std::sin(i / 2000.0) + (random.fraction31() - 0.5) * 2;
      list.push_back(kr::KRChartDataPoint::makeWithXValueAndYValue(plat::ns::Value::number(i),
                                                                   plat::ns::Value::number(y)));
    }
    return list;
  }();
  return points;
}

class BenchSource : public kr::KRChartDataSource {
 public:
  std::shared_ptr<kr::KRSeries> series;
  std::int64_t numberOfSeriesInChart(kr::KRChart&) override { return 1; }
  std::shared_ptr<kr::KRSeries> chartSeriesAtIndex(kr::KRChart&, std::int64_t) override {
    return series;
  }
  std::int64_t chartNumberOfDataPointsForSeriesAtIndex(kr::KRChart&, std::int64_t) override {
    return kPoints;
  }
  std::shared_ptr<kr::KRChartDataPoint> chartDataPointAtIndexForSeriesAtIndex(
      kr::KRChart&, std::int64_t point, std::int64_t) override {
    return benchPoints()[static_cast<std::size_t>(point)];
  }
};

struct BenchChart {
  BenchChart() {
    plat::ui::Screen::main().setScale(1);
    window = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
    chart = kr::KRChart::make(plat::cg::Rect(0, 0, kWidth, kHeight));
    chart->setBackgroundColor(plat::cg::Color::whiteColor());
    chart->setPrimaryAxis(kr::KRNumericalAxis::make());
    chart->setSecondaryAxis(kr::KRNumericalAxis::make());
    window->addSubview(chart);
    series = std::make_shared<kr::KRLineSeries>();
    source->series = series;
  }
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window;
  std::shared_ptr<kr::KRChart> chart;
  std::shared_ptr<kr::KRLineSeries> series;
  std::shared_ptr<BenchSource> source = std::make_shared<BenchSource>();
};

void BM_LineChartReloadLayoutDisplay(benchmark::State& state) {
  benchPoints();
  const double before = peakResidentBytes();
  BenchChart b;
  b.chart->setDataSource(b.source);
  for (auto _ : state) {
    b.chart->reloadData();
    b.loop->runUntilIdle();
    benchmark::DoNotOptimize(b.window->snapshot());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
  // What the chart adds to the peak beyond the data points themselves (the
  // first repetition shows it; later ones reuse the peak).
  state.counters["peak_bytes_per_point"] = (peakResidentBytes() - before) / kPoints;
}

void BM_RawCairoSamePolyline(benchmark::State& state) {
  // The series' layer points, from a laid-out chart.
  BenchChart b;
  b.chart->setDataSource(b.source);
  b.loop->runUntilIdle();
  std::vector<plat::cg::Point> pts;
  pts.reserve(kPoints);
  for (std::int64_t i = 0; i < kPoints; ++i) {
    double x = 0, y = 0;
    b.series->positionsAtIndexWithXAndY(i, x, y);
    pts.push_back({x, y});
  }
  auto image =
      plat::cg::Image::createPixels(kWidth, kHeight, 1.0, plat::cg::Image::Background::White);
  cairo_t* cr = cairo_create(image->surface());
  cairo_set_line_width(cr, b.series->lineWidth());
  cairo_set_source_rgba(cr, 1, 0, 0, 1);
  for (auto _ : state) {
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i)
      cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_stroke(cr);
    cairo_surface_flush(image->surface());
  }
  cairo_destroy(cr);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BM_LineChartReloadLayoutDisplay)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_RawCairoSamePolyline)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
