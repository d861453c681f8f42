// The series kinds of the second cartesian set at 1600 x 900, scale 1:
//
// - Fast line of 1,000,000 points (a random walk): reload, layout (segments
//   and ranges) and display (the thinning and the stroke) each on their own,
//   against raw Cairo stroking the same kept vertices in the same run (target:
//   display at most 2 times that), with the kept-vertex count, the raw Cairo
//   floor of one min/max pair per pixel column for reference, and the peak
//   memory per point.
// - Spline of 100,000 points: display against raw Cairo stroking the same
//   Bezier path (target: at most 5 times).
// - Stacked columns, 20 series of 1,000 points: reload + layout + display of
//   the whole chart, and the stacking engine alone at growing sizes (linear).

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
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
#include "engine/series/KRFastLineSegment.h"
#include "engine/series/KRFastLineSeries.h"
#include "engine/series/KRSplineSegment.h"
#include "engine/series/KRSplineSeries.h"
#include "engine/series/KRStackingColumnSeries.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

using bench::peakResidentBytes;

// The window, the chart and the off-screen images all have this size. At scale 1 a point is a
// pixel, so vertices read from a chart can be stroked unchanged on a raw Cairo surface. kWidth is
// also the number of pixel columns in the min/max floor.
constexpr int kWidth = 1600;
constexpr int kHeight = 900;

using PointList = std::vector<std::shared_ptr<kr::KRChartDataPoint>>;

// The seed is fixed by each caller, so a benchmark and its raw Cairo counterpart work on the same
// walk. x is the index, so the points are in ascending x order.
PointList randomWalk(int count, std::uint64_t seed) {
  plat::ns::Random random(seed);
  PointList list;
  list.reserve(static_cast<std::size_t>(count));
  double y = 0;
  for (int i = 0; i < count; ++i) {
    // Taking off 0.5 lets the walk go both ways: a fraction of 0.7 moves y up by 0.2, one of 0.2
    // moves it down by 0.3.
    y += random.fraction31() - 0.5;
    list.push_back(kr::KRChartDataPoint::makeWithXValueAndYValue(plat::ns::Value::number(i),
                                                                 plat::ns::Value::number(y)));
  }
  return list;
}

// Serves several series, where bench::PointListSource serves one. The two vectors run in parallel:
// series[i] draws *points[i], so they must grow together, which BenchChart::add() sees to. Indexes
// are not checked.
class ListSource : public kr::KRChartDataSource {
 public:
  std::vector<std::shared_ptr<kr::KRSeries>> series;
  // Borrowed, not owned: each list must stay alive and at the same address for as long as the
  // chart may ask for points.
  std::vector<const PointList*> points;
  std::int64_t numberOfSeriesInChart(kr::KRChart&) override {
    return static_cast<std::int64_t>(series.size());
  }
  std::shared_ptr<kr::KRSeries> chartSeriesAtIndex(kr::KRChart&, std::int64_t i) override {
    return series[static_cast<std::size_t>(i)];
  }
  std::int64_t chartNumberOfDataPointsForSeriesAtIndex(kr::KRChart&, std::int64_t i) override {
    return static_cast<std::int64_t>(points[static_cast<std::size_t>(i)]->size());
  }
  std::shared_ptr<kr::KRChartDataPoint> chartDataPointAtIndexForSeriesAtIndex(
      kr::KRChart&, std::int64_t point, std::int64_t i) override {
    return (*points[static_cast<std::size_t>(i)])[static_cast<std::size_t>(point)];
  }
};

// A chart in a window on a virtual run loop. Call add() for each series, then load() once. The
// loop is the first member, so it exists before the window and the chart and is destroyed after
// them. A derived bench makes its series after this constructor has set the scale.
struct BenchChart {
  BenchChart() {
    plat::ui::Screen::main().setScale(1);
    chart->setBackgroundColor(plat::cg::Color::whiteColor());
    chart->setPrimaryAxis(kr::KRNumericalAxis::make());
    chart->setSecondaryAxis(kr::KRNumericalAxis::make());
    window->addSubview(chart);
  }
  // Stores the address of the points, so a temporary list must not be passed.
  void add(std::shared_ptr<kr::KRSeries> series, const PointList& points) {
    source->series.push_back(std::move(series));
    source->points.push_back(&points);
  }
  // Takes the chart through its first load and first picture outside any timing loop. Benchmarks
  // that read segments or their points afterwards depend on it.
  void load() {
    chart->setDataSource(source);
    loop->runUntilIdle();
    window->snapshot();
  }
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
  std::shared_ptr<kr::KRChart> chart = kr::KRChart::make(plat::cg::Rect(0, 0, kWidth, kHeight));
  std::shared_ptr<ListSource> source = std::make_shared<ListSource>();
};

// Strokes a polyline with Cairo directly, in the series' line width.
void rawStroke(cairo_t* cr, const std::vector<plat::cg::Point>& points, double width) {
  // The list must hold at least one point, since points[0] is read unchecked. cairo_stroke clears
  // the path, so every call starts from an empty one.
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i)
    cairo_line_to(cr, points[i].x, points[i].y);
  cairo_stroke(cr);
}

// ---- Fast line --------------------------------------------------------------------------------

constexpr int kFastPoints = 1'000'000;

// Built on the first call and kept until the process ends, which lets FastLineBench hold its
// address.
const PointList& fastPoints() {
  static const PointList points = randomWalk(kFastPoints, 2024);
  return points;
}

// The width of 1 matches the width the raw Cairo benchmarks pass to rawStroke; change them
// together.
struct FastLineBench : BenchChart {
  FastLineBench() {
    series->setLineWidth(1);
    add(series, fastPoints());
    load();
  }
  std::shared_ptr<kr::KRFastLineSeries> series = std::make_shared<kr::KRFastLineSeries>();
};

// One chart shared by the fast line benchmarks, because loading a million points is costly. The
// first caller pays for the load, and the segments that one benchmark leaves behind are those the
// next one sees.
FastLineBench& fastLine() {
  static FastLineBench bench;
  return bench;
}

void BM_FastLineReload(benchmark::State& state) {
  // Makes the points before the first reading, so that their memory is not counted as the chart's.
  fastPoints();
  // The peak never falls by itself, so the difference shows the chart's cost only when fastLine()
  // is first built below this line.
  const double before = peakResidentBytes();
  auto& b = fastLine();
  for (auto _ : state)
    b.series->reloadData();
  state.SetItemsProcessed(state.iterations() * kFastPoints);
  // Covers the first load as well as the timed reloads: a growth of 200 MB would give 200 bytes
  // per point.
  state.counters["peak_bytes_per_point"] = (peakResidentBytes() - before) / kFastPoints;
}

void BM_FastLineLayout(benchmark::State& state) {
  auto& b = fastLine();
  for (auto _ : state) {
    // Each pass starts from an empty list; dropping the former segments is part of the measured
    // time. The last pass leaves a complete set for the benchmarks that follow.
    b.series->segments().clear();
    b.series->createSegments();
    b.series->updateRange();
  }
  state.SetItemsProcessed(state.iterations() * kFastPoints);
}

// Draws the series straight into an image, without the window or the other layers of the chart.
// The image is not cleared between passes, so each drawing goes over the last.
void BM_FastLineDisplay(benchmark::State& state) {
  auto& b = fastLine();
  auto image =
      plat::cg::Image::createPixels(kWidth, kHeight, 1.0, plat::cg::Image::Background::White);
  plat::cg::Context context(image);
  for (auto _ : state)
    b.series->drawInContext(context);
  // Read after the loop because thinning belongs to the display. Only the first segment's vertices
  // are counted; the segments counter tells whether there are more.
  const auto run = std::dynamic_pointer_cast<kr::KRFastLineSegment>(b.series->segments().at(0));
  state.counters["kept_vertices"] = static_cast<double>(run->plottingPoints().size());
  state.counters["segments"] = static_cast<double>(b.series->segments().size());
}

void BM_RawCairoKeptVertices(benchmark::State& state) {
  auto& b = fastLine();
  const auto run = std::dynamic_pointer_cast<kr::KRFastLineSegment>(b.series->segments().at(0));
  // A copy, so that the timed loop touches nothing of the series.
  const std::vector<plat::cg::Point> kept = run->plottingPoints();
  auto image =
      plat::cg::Image::createPixels(kWidth, kHeight, 1.0, plat::cg::Image::Background::White);
  cairo_t* cr = cairo_create(image->surface());
  cairo_set_source_rgba(cr, 1, 0, 0, 1);
  for (auto _ : state) {
    rawStroke(cr, kept, 1);
    // Completes any pending drawing inside the timed pass.
    cairo_surface_flush(image->surface());
  }
  cairo_destroy(cr);
  state.counters["kept_vertices"] = static_cast<double>(kept.size());
}

void BM_RawCairoMinMaxPerColumn(benchmark::State& state) {
  auto& b = fastLine();
  // The floor: one low and one high vertex per pixel column of the points.
  std::vector<double> low(kWidth, INFINITY), high(kWidth, -INFINITY);
  for (int i = 0; i < kFastPoints; ++i) {
    double x = 0, y = 0;
    // x and y are filled in by the call. This pass over all the points stays outside the timed
    // loop.
    b.series->positionsAtIndexWithXAndY(i, x, y);
    // The clamp keeps edge points inside the arrays: x = 1600 goes to column 1599.
    const int column = std::clamp(static_cast<int>(x), 0, kWidth - 1);
    low[column] = std::min(low[column], y);
    high[column] = std::max(high[column], y);
  }
  std::vector<plat::cg::Point> floor;
  for (int c = 0; c < kWidth; ++c) {
    // A column that no point fell in still has its starting infinities, low above high. Skipping
    // it keeps infinite coordinates out of the path.
    if (low[c] > high[c]) continue;
    // Half a pixel puts the line in the middle of its column: column 3 gives two vertices at x =
    // 3.5. The whole floor has at most 3,200 vertices.
    floor.push_back({c + 0.5, low[c]});
    floor.push_back({c + 0.5, high[c]});
  }
  auto image =
      plat::cg::Image::createPixels(kWidth, kHeight, 1.0, plat::cg::Image::Background::White);
  cairo_t* cr = cairo_create(image->surface());
  cairo_set_source_rgba(cr, 1, 0, 0, 1);
  for (auto _ : state) {
    rawStroke(cr, floor, 1);
    cairo_surface_flush(image->surface());
  }
  cairo_destroy(cr);
  state.counters["vertices"] = static_cast<double>(floor.size());
}

// ---- Spline -----------------------------------------------------------------------------------

constexpr int kSplinePoints = 100'000;

// Owns its points, as the source only borrows them. Both members are initialised before the
// constructor body hands them to add().
struct SplineBench : BenchChart {
  SplineBench() {
    add(series, points);
    load();
  }
  PointList points = randomWalk(kSplinePoints, 7);
  std::shared_ptr<kr::KRSplineSeries> series = std::make_shared<kr::KRSplineSeries>();
};

SplineBench& spline() {
  static SplineBench bench;
  return bench;
}

void BM_SplineDisplay(benchmark::State& state) {
  auto& b = spline();
  auto image =
      plat::cg::Image::createPixels(kWidth, kHeight, 1.0, plat::cg::Image::Background::White);
  plat::cg::Context context(image);
  for (auto _ : state)
    b.series->drawInContext(context);
  state.SetItemsProcessed(state.iterations() * kSplinePoints);
}

void BM_RawCairoSameBezierPath(benchmark::State& state) {
  auto& b = spline();
  auto image =
      plat::cg::Image::createPixels(kWidth, kHeight, 1.0, plat::cg::Image::Background::White);
  plat::cg::Context context(image);
  // An untimed drawing, so the pieces are read from segments that have been displayed. The raw
  // strokes then go over this picture.
  b.series->drawInContext(context);
  struct Piece {
    plat::cg::Point a, c1, c2, d;
  };
  std::vector<Piece> pieces;
  for (const auto& segment : b.series->segments()) {
    const auto* s = dynamic_cast<const kr::KRSplineSegment*>(segment.get());
    // Segments of another type or without a curve give no piece.
    if (!s || s->isEmpty()) continue;
    pieces.push_back(
        {s->startPoint(), s->controlStartPoint(), s->controlEndPoint(), s->endPoint()});
  }
  cairo_t* cr = cairo_create(image->surface());
  cairo_set_source_rgba(cr, 1, 0, 0, 1);
  cairo_set_line_width(cr, b.series->lineWidth());
  for (auto _ : state) {
    // One stroke per piece, as the series strokes them.
    for (const auto& p : pieces) {
      // The stroke before has cleared the path and the current point; without this move the curve
      // would start at its first control point.
      cairo_move_to(cr, p.a.x, p.a.y);
      cairo_curve_to(cr, p.c1.x, p.c1.y, p.c2.x, p.c2.y, p.d.x, p.d.y);
      cairo_stroke(cr);
    }
    cairo_surface_flush(image->surface());
  }
  cairo_destroy(cr);
  state.SetItemsProcessed(state.iterations() * kSplinePoints);
}

// ---- Stacked columns --------------------------------------------------------------------------

std::vector<PointList> stackedPoints(int seriesCount, int count) {
  std::vector<PointList> lists;
  for (int s = 0; s < seriesCount; ++s) {
    // Each series has a seed of its own, so the layers of a stack differ, yet every call gives the
    // same lists.
    plat::ns::Random random(static_cast<std::uint64_t>(s + 1));
    PointList list;
    for (int i = 0; i < count; ++i) {
      // Mixes signs within a stack: a fraction of 0.7 gives 5, one of 0.1 gives -1.
      list.push_back(kr::KRChartDataPoint::makeWithXValueAndYValue(
          plat::ns::Value::number(i), plat::ns::Value::number(random.fraction31() * 10 - 2)));
    }
    lists.push_back(std::move(list));
  }
  return lists;
}

void BM_StackedColumnsReloadLayoutDisplay(benchmark::State& state) {
  // Declared before the chart, so the lists outlive the source that points into them.
  const auto lists = stackedPoints(20, 1000);
  BenchChart b;
  for (const auto& list : lists)
    b.add(std::make_shared<kr::KRStackingColumnSeries>(), list);
  b.load();
  for (auto _ : state) {
    b.chart->reloadData();
    b.loop->runUntilIdle();
    benchmark::DoNotOptimize(b.window->snapshot());
  }
  state.SetItemsProcessed(state.iterations() * 20 * 1000);
}

void BM_StackingEngine(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto lists = stackedPoints(20, count);
  BenchChart b;
  std::vector<std::shared_ptr<kr::KRStackingColumnSeries>> series;
  for (const auto& list : lists) {
    series.push_back(std::make_shared<kr::KRStackingColumnSeries>());
    b.add(series.back(), list);
  }
  b.load();
  // Only the stacking pass is timed; loading was finished above.
  for (auto _ : state)
    kr::KRStackingSeries::stackingBottomYValue(*b.chart);
  // N counts the points of all series: 250 per series is 5,000, 16,000 per series is 320,000.
  state.SetComplexityN(20 * count);
}

// With a fixed iteration count the library makes no trial calls. A trial call would build the
// chart first and leave the memory counter nothing to measure. Being registered first serves the
// same end.
BENCHMARK(BM_FastLineReload)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FastLineLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastLineDisplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCairoKeptVertices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCairoMinMaxPerColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplineDisplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCairoSameBezierPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StackedColumnsReloadLayoutDisplay)->Unit(benchmark::kMillisecond);
// The library takes both ends and the powers of 4 between them: 250, 256, 1024, 4096 and 16000.
// The times are then fitted to a line.
BENCHMARK(BM_StackingEngine)
    ->RangeMultiplier(4)
    ->Range(250, 16000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
