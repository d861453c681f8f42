// A line chart of 100,000 points at 1600 x 900, scale 1: reloading, laying out
// and displaying the whole chart against raw Cairo stroking the same polyline
// (the series' own layer points) on a surface of the same size, in the same
// run. Target: the chart takes at most 5 times the raw stroke.
//
// A fast line of a million random-walk points, reloaded, laid out, displayed, composited and
// written as PNG, against raw Cairo drawing the same walk reduced to its first, lowest, highest
// and last value per pixel column and writing it as PNG (the floor no chart can beat). Target:
// the fast line takes at most 3 times the floor.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/series/KRFastLineSeries.h"
#include "engine/series/KRLineSeries.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

using bench::peakResidentBytes;

// Pairs each of two chart benchmarks with a raw Cairo one that draws the same data. Input comes
// from fixed seeds and is built once in function-local statics, so both sides of a pair see
// identical values. The chart side hands a data source to a chart in a window, drains a virtual
// run loop and takes a snapshot. The raw polyline depends on the chart too: it reads its
// coordinates from a laid-out series before its timed loop starts.
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kPoints = 100'000;

const std::vector<std::shared_ptr<kr::KRChartDataPoint>>& benchPoints() {
  static const std::vector<std::shared_ptr<kr::KRChartDataPoint>> points = [] {
    plat::ns::Random random(12345);
    std::vector<std::shared_ptr<kr::KRChartDataPoint>> list;
    list.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      // One sine wave spans about 12,566 points (2000 times 2 pi), so the series shows about eight
      // waves of height 100. For a fraction between 0 and 1 the noise stays within 1 either way.
      const double y = 100 * std::sin(i / 2000.0) + (random.fraction31() - 0.5) * 2;
      list.push_back(kr::KRChartDataPoint::makeWithXValueAndYValue(plat::ns::Value::number(i),
                                                                   plat::ns::Value::number(y)));
    }
    return list;
  }();
  return points;
}

// Answers for exactly one series and ignores the series index. Points come from the shared list,
// so a reload creates none here. The point index is not range-checked and must stay below the
// reported count; `series` has to be set before the chart asks for it.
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

// Member order matters: `loop` is declared first, so it exists before the window and chart and is
// destroyed after them. `source` has its default initializer, so it is ready when the constructor
// body stores the series in it. The constructor does not attach a data source; each benchmark does
// that itself, which lets the fast line bring its own.
struct BenchChart {
  BenchChart() {
    // Scale 1 makes the snapshot the same pixel size as the Cairo surfaces it is compared with.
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
  // Builds the shared points before the baseline is read, so that their memory is not charged to
  // the chart.
  benchPoints();
  const double before = peakResidentBytes();
  BenchChart b;
  b.chart->setDataSource(b.source);
  for (auto _ : state) {
    b.chart->reloadData();
    // Work queued by the reload has to finish before the snapshot, and inside the timed iteration.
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
  // The positions below are valid only once the layout has run, so the loop is drained first.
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
  // Taking the width from the series makes both sides stroke lines of equal thickness.
  cairo_set_line_width(cr, b.series->lineWidth());
  cairo_set_source_rgba(cr, 1, 0, 0, 1);
  for (auto _ : state) {
    // cairo_stroke clears the current path, so every iteration has to build the polyline again
    // from its first point.
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i)
      cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_stroke(cr);
    cairo_surface_flush(image->surface());
  }
  cairo_destroy(cr);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

constexpr int kMillion = 1'000'000;

// A random walk in which each value adds a step of at most one half, up or down, for fractions
// between 0 and 1. The fast line and its floor both read this list.
const std::vector<double>& walkValues() {
  static const std::vector<double> values = [] {
    plat::ns::Random random(777);
    std::vector<double> list;
    list.reserve(kMillion);
    double y = 0;
    for (int i = 0; i < kMillion; ++i) {
      y += random.fraction31() - 0.5;
      list.push_back(y);
    }
    return list;
  }();
  return values;
}

// The walk as a million points of one series, set by the benchmark.
class WalkSource : public bench::PointListSource {
 public:
  WalkSource() {
    points.reserve(kMillion);
    for (int i = 0; i < kMillion; ++i) {
      points.push_back(kr::KRChartDataPoint::makeWithXValueAndYValue(
          plat::ns::Value::number(i), plat::ns::Value::number(walkValues()[i])));
    }
  }
};

std::string benchPngPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

void BM_FastLineMillionToPng(benchmark::State& state) {
  auto source = std::make_shared<WalkSource>();
  BenchChart b;
  // This source takes the place of the one inside BenchChart, which is not attached here.
  source->series = std::make_shared<kr::KRFastLineSeries>();
  b.loop->runUntilIdle();
  const std::string path = benchPngPath("kr_bench_fastline.png");
  for (auto _ : state) {
    // Detaching first makes every iteration a real change of source, with all the points loaded
    // again, instead of setting the same source twice.
    b.chart->setDataSource(nullptr);
    b.chart->setDataSource(source);
    b.window->layoutTree();
    b.window->displayTree();
    b.loop->runUntilIdle();
    auto image = b.window->snapshot();
    if (!image || !image->writePng(path)) state.SkipWithError("no PNG written");
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * kMillion);
}

void BM_DecimatedFloorMillionToPng(benchmark::State& state) {
  const auto& ys = walkValues();
  const double low = *std::min_element(ys.begin(), ys.end());
  const double high = *std::max_element(ys.begin(), ys.end());
  // Maps indexes to x from 40 to 1580, so about 650 points share a pixel column; index 500,000
  // lands in column 810.
  auto px = [&](std::size_t i) { return 40 + (kWidth - 60) * double(i) / double(kMillion - 1); };
  // Flips the axis, since Cairo's y grows downwards: the highest value maps to 20 and the lowest
  // to 860. The two must differ, or this divides by zero.
  auto py = [&](double v) { return 20 + (kHeight - 60) * (high - v) / (high - low); };
  const std::string path = benchPngPath("kr_bench_floor.png");
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.1, 0.3, 0.8);
    cairo_set_line_width(cr, 1);
    int column = -1;
    double first = 0, least = 0, most = 0, last = 0;
    bool started = false;
    // Adds one column's four vertices at the pixel centre, where a line of width 1 covers exactly
    // that column. Only the first column moves the pen; later ones draw on from the previous
    // column's last value, which keeps the line connected.
    auto close = [&] {
      const double x = column + 0.5;
      if (started) {
        cairo_line_to(cr, x, py(first));
      } else {
        cairo_move_to(cr, x, py(first));
        started = true;
      }
      cairo_line_to(cr, x, py(least));
      cairo_line_to(cr, x, py(most));
      cairo_line_to(cr, x, py(last));
    };
    for (std::size_t i = 0; i < ys.size(); ++i) {
      const int at = static_cast<int>(px(i));
      // Indexes rise, so a column's points are adjacent and one pass is enough. Values 2, 5, 1, 3
      // in a column leave first 2, least 1, most 5 and last 3.
      if (at != column) {
        // Before the first point the column is -1 and there is nothing to add.
        if (column >= 0) close();
        column = at;
        first = least = most = last = ys[i];
      } else {
        least = std::min(least, ys[i]);
        most = std::max(most, ys[i]);
        last = ys[i];
      }
    }
    // No later point follows the final column to trigger its closing, so it is added here.
    close();
    cairo_stroke(cr);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * kMillion);
}

// Registered first because benchmarks run in registration order: the million-point cases below
// would otherwise raise the memory peak before this one reads it.
BENCHMARK(BM_LineChartReloadLayoutDisplay)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_RawCairoSamePolyline)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_FastLineMillionToPng)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_DecimatedFloorMillionToPng)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
