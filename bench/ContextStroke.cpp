// Stroking a long polyline through the context against the same strokes made
// straight on Cairo: the context's sanitising must stay cheap (at most 10%).

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/foundation/Random.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PathSanitizer.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kPoints = 1'000'000;
// Peak-to-peak noise in pixels. The line crosses each pixel column hundreds of
// times; large noise turns the stroke into a solid band and measures only
// Cairo's rasteriser.
constexpr double kNoise = 1.0;

// A noisy sine across the whole width that stays inside the surface.
const std::vector<plat::cg::Point>& polyline() {
  static const std::vector<plat::cg::Point> points = [] {
    plat::ns::Random random(12345);
    std::vector<plat::cg::Point> pts;
    pts.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      const double x = 1.0 + (kWidth - 2.0) * i / (kPoints - 1);
      const double noise = (random.fraction31() - 0.5) * kNoise;
      pts.push_back({x, kHeight / 2.0 + 300 * std::sin(x / 90) + noise});
    }
    return pts;
  }();
  return points;
}

void BM_ContextStroke(benchmark::State& state) {
  const auto& pts = polyline();
  auto image =
      plat::cg::Image::createPixels(kWidth, kHeight, 1.0, plat::cg::Image::Background::White);
  plat::cg::Context c(image);
  c.setLineWidth(1);
  c.setStrokeColor(plat::cg::Color::blackColor());
  for (auto _ : state) {
    c.moveTo(pts[0]);
    for (std::size_t i = 1; i < pts.size(); ++i)
      c.lineTo(pts[i]);
    c.strokePath();
    cairo_surface_flush(image->surface());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_RawCairoStroke(benchmark::State& state) {
  const auto& pts = polyline();
  auto image =
      plat::cg::Image::createPixels(kWidth, kHeight, 1.0, plat::cg::Image::Background::White);
  cairo_t* cr = cairo_create(image->surface());
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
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

// The parts of the context's work that raw Cairo does not do, timed alone
// (their share of a stroke is too small to see through timing noise): building
// its own path (mapping each point through the transform) and checking it
// against the safe box. Handing the path to Cairo costs what the raw
// benchmark's cairo_line_to calls cost.
void BM_ContextPathBuild(benchmark::State& state) {
  const auto& pts = polyline();
  auto image = plat::cg::Image::createPixels(kWidth, kHeight);
  plat::cg::Context c(image);
  c.setStrokeColor(nullptr);  // stroking then only drops the path
  for (auto _ : state) {
    c.moveTo(pts[0]);
    for (std::size_t i = 1; i < pts.size(); ++i)
      c.lineTo(pts[i]);
    c.strokePath();
  }
}

void BM_SafeBoxCheck(benchmark::State& state) {
  plat::cg::Path path;
  path.addLines(polyline());
  const plat::cg::detail::Box box{-64, -64, kWidth + 64, kHeight + 64};
  for (auto _ : state)
    benchmark::DoNotOptimize(plat::cg::detail::insideBox(path, box));
}

void BM_RawCairoPathBuild(benchmark::State& state) {
  const auto& pts = polyline();
  auto image = plat::cg::Image::createPixels(kWidth, kHeight);
  cairo_t* cr = cairo_create(image->surface());
  for (auto _ : state) {
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i)
      cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_new_path(cr);
  }
  cairo_destroy(cr);
}

BENCHMARK(BM_ContextPathBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafeBoxCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCairoPathBuild)->Unit(benchmark::kMillisecond);
// One stroke takes seconds and a busy machine spreads the times widely; the
// minimum of several runs is the figure to compare.
double minimum(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_RawCairoStroke)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ComputeStatistics("min", minimum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ContextStroke)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ComputeStatistics("min", minimum)
    ->ReportAggregatesOnly(true);

}  // namespace
