// The per-segment drawing path: one stroke per segment, as a line series draws, against raw Cairo
// making the same separate strokes into a surface of the same size, in the same run.
//  - through the context alone (a pen and colour set per stroke, as a segment sets them), to show
//    what the context adds to a stroke;
//  - the display of a line series' layer of 100,000 points, to show what the segments add.
// Small enough for `valgrind --tool=callgrind` (instruction counts do not depend on the load):
//   valgrind --tool=callgrind --toggle-collect='*BM_*' build-bench/bench/SegmentStrokes_bench
//     --benchmark_filter=Context --benchmark_min_time=0.0001

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/series/KRLineSeries.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr std::int64_t kPoints = 100'000;

// A wavy line across the surface, a few points per pixel column.
std::vector<plat::cg::Point> wave(std::int64_t count, double width, double height) {
  std::vector<plat::cg::Point> pts;
  pts.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(count - 1);
    pts.push_back({1 + (width - 2) * t, height / 2 + height / 3 * std::sin(t * 40)});
  }
  return pts;
}

std::shared_ptr<plat::cg::Image> whiteImage() {
  return plat::cg::Image::createPixels(kWidth, kHeight, 1.0, plat::cg::Image::Background::White);
}

void BM_ContextSeparateStrokes(benchmark::State& state) {
  const auto pts = wave(kPoints, kWidth, kHeight);
  auto image = whiteImage();
  plat::cg::Context c(image);
  const auto color = plat::cg::Color::rgba(0.2, 0.4, 0.9, 1);
  for (auto _ : state) {
    for (std::size_t i = 1; i < pts.size(); ++i) {
      c.setStrokeColor(color);
      c.setLineWidth(2);
      c.setLineDash(0, {});
      c.moveTo(pts[i - 1]);
      c.lineTo(pts[i]);
      c.strokePath();
    }
    cairo_surface_flush(image->surface());
  }
  state.SetItemsProcessed(state.iterations() * (kPoints - 1));
}

void rawStrokes(benchmark::State& state, const std::vector<plat::cg::Point>& pts, int width,
                int height) {
  auto image =
      plat::cg::Image::createPixels(width, height, 1.0, plat::cg::Image::Background::White);
  cairo_t* cr = cairo_create(image->surface());
  cairo_set_source_rgba(cr, 0.2, 0.4, 0.9, 1);
  cairo_set_line_width(cr, 2);
  for (auto _ : state) {
    for (std::size_t i = 1; i < pts.size(); ++i) {
      cairo_move_to(cr, pts[i - 1].x, pts[i - 1].y);
      cairo_line_to(cr, pts[i].x, pts[i].y);
      cairo_stroke(cr);
    }
    cairo_surface_flush(image->surface());
  }
  cairo_destroy(cr);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pts.size() - 1));
}

void BM_ContextSeparateStrokesRawCairo(benchmark::State& state) {
  rawStrokes(state, wave(kPoints, kWidth, kHeight), kWidth, kHeight);
}

std::vector<std::shared_ptr<kr::KRChartDataPoint>> wavePoints() {
  std::vector<std::shared_ptr<kr::KRChartDataPoint>> points;
  for (const auto& p : wave(kPoints, kPoints, 200)) {
    points.push_back(kr::KRChartDataPoint::makeWithXValueAndYValue(plat::ns::Value::number(p.x),
                                                                   plat::ns::Value::number(p.y)));
  }
  return points;
}

struct SeriesChart {
  SeriesChart() {
    window = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
    chart = kr::KRChart::make(plat::cg::Rect(0, 0, kWidth, kHeight));
    chart->setPrimaryAxis(kr::KRNumericalAxis::make());
    chart->setSecondaryAxis(kr::KRNumericalAxis::make());
    window->addSubview(chart);
    chart->setDataSource(source);
    loop->runUntilIdle();
  }
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<bench::LineSeriesSource> source =
      std::make_shared<bench::LineSeriesSource>(wavePoints());
  std::shared_ptr<plat::ui::Window> window;
  std::shared_ptr<kr::KRChart> chart;
};

void BM_LineSeriesLayerDisplay(benchmark::State& state) {
  SeriesChart f;
  const auto& surface = f.source->series->seriesRenderingSurface();
  for (auto _ : state) {
    surface->setNeedsDisplay();
    surface->displayIfNeeded();
  }
  state.SetItemsProcessed(state.iterations() * (kPoints - 1));
}

void BM_LineSeriesLayerDisplayRawCairo(benchmark::State& state) {
  SeriesChart f;
  const auto& series = *f.source->series;
  std::vector<plat::cg::Point> pts;
  for (std::int64_t i = 0; i < kPoints; ++i) {
    double x = 0, y = 0;
    series.positionsAtIndexWithXAndY(i, x, y);
    pts.push_back({x, y});
  }
  const plat::cg::Size size = series.seriesRenderingSurface()->bounds().size;
  rawStrokes(state, pts, static_cast<int>(size.width), static_cast<int>(size.height));
}

BENCHMARK(BM_ContextSeparateStrokes)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_ContextSeparateStrokesRawCairo)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_LineSeriesLayerDisplay)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_LineSeriesLayerDisplayRawCairo)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
