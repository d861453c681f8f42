// Frame time of an interactive line chart at 1600 x 900, scale 1, each against raw Cairo drawing
// the same picture into one surface in the same run:
//  - a pan frame (one step of the x axis' zoom position, then layout, display and composite) on a
//    10,000-point chart with a title, a legend and two numerical axes, with the phases split;
//  - the first picture of a 1,000-point chart with title, legend and axes, in a running process and
//    in a fresh one from its start to its PNG written (this program run again in that mode);
//  - the display of a 1,000,000-point line series, and the peak memory per point;
//  - the backing memory of a chart (the sum of its layers' backing images) against the window's
//    own image, and the released pixels kept for reuse.
// Targets: pan and first picture at most 2 x raw Cairo (pan under 16 ms), the series display at
// most 1.3 x raw Cairo, the backing memory with the spare pixels at most 3 x the window image.
// KR_BENCH_LAYERS=1 lists the layers a pan step redisplays, the layers of a chart and how a first
// snapshot drew each.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartLegend.h"
#include "engine/core/KRChartTitle.h"
#include "engine/series/KRLineSeries.h"
#include "platform/animation/Compositor.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"

namespace {

using bench::peakResidentBytes;

constexpr int kWidth = 1600;
constexpr int kHeight = 900;

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<std::shared_ptr<kr::KRChartDataPoint>> sensorPoints(std::int64_t count) {
  std::vector<std::shared_ptr<kr::KRChartDataPoint>> points;
  points.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    const double x = static_cast<double>(i);
    points.push_back(kr::KRChartDataPoint::makeWithXValueAndYValue(
        plat::ns::Value::number(x),
        plat::ns::Value::number(100 * std::sin(x / 200.0) + 10 * std::sin(x / 7.0))));
  }
  return points;
}

// A chart with a title, a visible legend and two numerical axes in a window.
struct Fixture {
  explicit Fixture(std::int64_t count, bool decorated = true)
      : source(std::make_shared<bench::LineSeriesSource>(sensorPoints(count))) {
    window = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
    chart = kr::KRChart::make(plat::cg::Rect(0, 0, kWidth, kHeight));
    chart->setBackgroundColor(plat::cg::Color::whiteColor());
    x = kr::KRNumericalAxis::make();
    y = kr::KRNumericalAxis::make();
    chart->setPrimaryAxis(x);
    chart->setSecondaryAxis(y);
    if (decorated) {
      // As a user sets it: a title object handed to setTitle gets no observer, and its text
      // would take room but not be drawn.
      chart->title()->setText("Sensor readings");
      chart->legend()->setVisible(true);
      source->series->setLabel("Sensor A");
    }
    window->addSubview(chart);
    chart->setDataSource(source);
    loop->runUntilIdle();
  }

  // The composite of a frame: the window's tree rendered into one image, as snapshot() does.
  void composite(plat::cg::Image& target) {
    plat::cg::Context context(std::shared_ptr<plat::cg::Image>(&target, [](auto*) {}));
    context.clearRect({0, 0, kWidth, kHeight});
    plat::ca::Compositor::renderLayer(*window->layer(), context, loop->mediaTime(), false);
  }

  std::vector<plat::cg::Point> seriesPoints() const {
    std::vector<plat::cg::Point> pts;
    pts.reserve(source->points.size());
    for (std::size_t i = 0; i < source->points.size(); ++i) {
      double px = 0, py = 0;
      source->series->positionsAtIndexWithXAndY(static_cast<std::int64_t>(i), px, py);
      pts.push_back({px, py});
    }
    return pts;
  }

  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<bench::LineSeriesSource> source;
  std::shared_ptr<plat::ui::Window> window;
  std::shared_ptr<kr::KRChart> chart;
  std::shared_ptr<kr::KRNumericalAxis> x, y;
};

void forEachLayer(const plat::ca::Layer& layer,
                  const std::function<void(const plat::ca::Layer&)>& f) {
  f(layer);
  for (const auto& sublayer : layer.sublayers())
    forEachLayer(*sublayer, f);
}

double backingBytes(const plat::ca::Layer& root) {
  double bytes = 0;
  forEachLayer(root, [&](const plat::ca::Layer& layer) {
    if (auto image = layer.contents()) bytes += 4.0 * image->pixelWidth() * image->pixelHeight();
  });
  return bytes;
}

// Raw Cairo: the same segments as separate strokes, the grid lines and the axis label texts
// through Pango, plus any extra texts (title, legend), into one surface.
struct RawPicture {
  RawPicture(const Fixture& f, std::vector<std::string> extraTexts) : texts(std::move(extraTexts)) {
    points = f.seriesPoints();
    // The series draws in its own layer inside the plot: offset its points as the tree does.
    const plat::cg::Rect plot = f.chart->chartClipRect();
    for (auto& p : points)
      p = {p.x + plot.origin.x, p.y + plot.origin.y};
    for (const auto* axis :
         {static_cast<const kr::KRAxis*>(f.x.get()), static_cast<const kr::KRAxis*>(f.y.get())}) {
      for (const auto& label : axis->visibleLabels()) {
        texts.push_back(label->formattedLabel());
        const double at = axis->pointForValue(label->position());
        gridLines.push_back(axis->isVertical()
                                ? plat::cg::Rect(plot.minX(), plot.minY() + at, plot.width(), 0)
                                : plat::cg::Rect(plot.minX() + at, plot.minY(), 0, plot.height()));
      }
    }
  }

  void draw(cairo_t* cr, PangoLayout* layout) const {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.8, 0.8, 0.8, 1);
    for (const auto& g : gridLines) {
      cairo_move_to(cr, g.minX(), g.minY());
      cairo_line_to(cr, g.maxX(), g.maxY());
      cairo_stroke(cr);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    double ty = 0;
    for (const auto& text : texts) {
      pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
      cairo_move_to(cr, 5, ty);
      pango_cairo_show_layout(cr, layout);
      ty = std::fmod(ty + 17, kHeight);
    }
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.9, 1);
    cairo_set_line_width(cr, 2);
    for (std::size_t i = 1; i < points.size(); ++i) {
      cairo_move_to(cr, points[i - 1].x, points[i - 1].y);
      cairo_line_to(cr, points[i].x, points[i].y);
      cairo_stroke(cr);
    }
  }

  std::vector<plat::cg::Point> points;
  std::vector<plat::cg::Rect> gridLines;
  std::vector<std::string> texts;
};

void runRaw(benchmark::State& state, const RawPicture& picture) {
  auto image =
      plat::cg::Image::createPixels(kWidth, kHeight, 1.0, plat::cg::Image::Background::White);
  cairo_t* cr = cairo_create(image->surface());
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 12");
  pango_layout_set_font_description(layout, font);
  for (auto _ : state) {
    picture.draw(cr, layout);
    cairo_surface_flush(image->surface());
  }
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_destroy(cr);
}

// ---- Pan frame ----------------------------------------------------------------------------------

void BM_PanFrame10k(benchmark::State& state) {
  Fixture f(10'000);
  f.x->setZoomFactor(0.5f);
  f.loop->runUntilIdle();
  auto target = plat::cg::Image::createPixels(kWidth, kHeight);
  double layout = 0, display = 0, composite = 0, displayed = 0, slowest = 0;
  int step = 0;
  for (auto _ : state) {
    f.x->setZoomPosition(step++ % 2 ? 0.25f : 0.2f);
    auto t = Clock::now();
    f.window->layoutTree();
    layout += msSince(t);
    // The display pass, one layer at a time, to show where it goes.
    std::vector<plat::ca::Layer*> marked;
    forEachLayer(*f.window->layer(), [&](const plat::ca::Layer& l) {
      if (l.needsDisplay()) marked.push_back(const_cast<plat::ca::Layer*>(&l));
    });
    const bool list = std::getenv("KR_BENCH_LAYERS") && step == 3;
    for (auto* l : marked) {
      t = Clock::now();
      l->display();
      const double ms = msSince(t);
      if (list)
        std::fprintf(stderr, "displayed: %s %s %.0fx%.0f in %.2f ms\n", typeid(*l).name(),
                     l->delegate() ? typeid(*l->delegate()).name() : "-", l->bounds().size.width,
                     l->bounds().size.height, ms);
      display += ms;
      slowest = std::max(slowest, ms);
    }
    displayed += static_cast<double>(marked.size());
    f.window->displayTree();
    t = Clock::now();
    f.composite(*target);
    composite += msSince(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["layout_ms"] = layout / n;
  state.counters["display_ms"] = display / n;
  state.counters["layers_displayed"] = displayed / n;
  state.counters["slowest_layer_ms"] = slowest;
  state.counters["composite_ms"] = composite / n;
}

void BM_PanFrame10kRawCairo(benchmark::State& state) {
  Fixture f(10'000);
  f.x->setZoomFactor(0.5f);
  f.loop->runUntilIdle();
  runRaw(state, RawPicture(f, {"Sensor readings", "Sensor A"}));
}

// ---- First picture ------------------------------------------------------------------------------

// The chart of the first picture in a window, its data source not yet set.
struct FirstPictureChart {
  explicit FirstPictureChart(const std::shared_ptr<bench::LineSeriesSource>& source) {
    window = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
    chart = kr::KRChart::make(plat::cg::Rect(0, 0, kWidth, kHeight));
    chart->setBackgroundColor(plat::cg::Color::whiteColor());
    chart->setPrimaryAxis(kr::KRNumericalAxis::make());
    chart->setSecondaryAxis(kr::KRNumericalAxis::make());
    chart->title()->setText("Sensor readings");
    chart->legend()->setVisible(true);
    source->series = std::make_shared<kr::KRLineSeries>();
    source->series->setLabel("Sensor A");
    window->addSubview(chart);
  }
  std::shared_ptr<plat::ui::Window> window;
  std::shared_ptr<kr::KRChart> chart;
};

constexpr const char* kFirstPictureOption = "--first-picture-png";

// What the fresh process does: the first picture as a program makes it, written as PNG.
int writeFirstPicture(const char* path) {
  plat::ns::ScopedVirtualRunLoop loop;
  auto source = std::make_shared<bench::LineSeriesSource>(sensorPoints(1'000));
  FirstPictureChart picture(source);
  picture.chart->setDataSource(source);
  const auto image = picture.window->snapshot();
  return image && image->writePng(path) ? 0 : 1;
}

void BM_FirstPicture1k(benchmark::State& state) {
  auto source = std::make_shared<bench::LineSeriesSource>(sensorPoints(1'000));
  bool listed = false;
  for (auto _ : state) {
    state.PauseTiming();
    plat::ns::ScopedVirtualRunLoop loop;
    auto [window, chart] = FirstPictureChart(source);
    state.ResumeTiming();
    chart->setDataSource(source);
    benchmark::DoNotOptimize(window->snapshot());
    state.PauseTiming();
    // Layers the snapshot drew straight into its image are still marked for display.
    if (std::getenv("KR_BENCH_LAYERS") && !listed) {
      listed = true;
      forEachLayer(*window->layer(), [&](const plat::ca::Layer& l) {
        const auto f = l.frame();
        std::fprintf(stderr, "snapshot: %s %s frame %g,%g %gx%g %s\n", typeid(l).name(),
                     l.delegate() ? typeid(*l.delegate()).name() : "-", f.origin.x, f.origin.y,
                     f.size.width, f.size.height,
                     l.needsDisplay() ? "drawn directly"
                     : l.contents()   ? "backing"
                                      : "no content");
      });
    }
    window.reset();
    chart.reset();
    state.ResumeTiming();
  }
}

// From the start of a fresh process of this program to its PNG written, as the comparison with
// other tools times it; wall and CPU time (the machine may be shared: CPU time is the steadier).
// The first run, untimed, brings the program and its libraries into the page cache.
void BM_FirstPicture1kColdProcess(benchmark::State& state) {
  const std::string png =
      (std::filesystem::temp_directory_path() / ("kr-first-" + std::to_string(::getpid()) + ".png"))
          .string();
  double cpu = 0;
  auto once = [&] {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execl("/proc/self/exe", "FrameTime_bench", kFirstPictureOption, png.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return false;
    cpu += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  if (!once()) {
    state.SkipWithError("the fresh process wrote no PNG");
    return;
  }
  cpu = 0;
  for (auto _ : state) {
    if (!once()) state.SkipWithError("the fresh process wrote no PNG");
  }
  state.counters["process_cpu_ms"] = cpu / static_cast<double>(state.iterations());
  state.counters["png_bytes"] = static_cast<double>(std::filesystem::file_size(png));
  std::filesystem::remove(png);
}

void BM_FirstPicture1kRawCairo(benchmark::State& state) {
  Fixture f(1'000);
  runRaw(state, RawPicture(f, {"Sensor readings", "Sensor A"}));
}

// ---- A million points ---------------------------------------------------------------------------

void BM_MillionPointSeriesDisplay(benchmark::State& state) {
  const double before = peakResidentBytes();
  Fixture f(1'000'000, false);
  const auto& surface = f.source->series->seriesRenderingSurface();
  for (auto _ : state) {
    surface->setNeedsDisplay();
    surface->displayIfNeeded();
  }
  state.counters["peak_bytes_per_point"] = (peakResidentBytes() - before) / 1e6;
}

void BM_MillionPointSeriesRawCairo(benchmark::State& state) {
  Fixture f(1'000'000, false);
  RawPicture picture(f, {});
  picture.gridLines.clear();
  picture.texts.clear();
  runRaw(state, picture);
}

// ---- Backing memory -----------------------------------------------------------------------------

void BM_BackingMemory(benchmark::State& state) {
  Fixture f(1'000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(backingBytes(*f.window->layer()));
  }
  const double window = 4.0 * kWidth * kHeight;
  if (std::getenv("KR_BENCH_LAYERS")) {
    forEachLayer(*f.window->layer(), [&](const plat::ca::Layer& l) {
      std::fprintf(stderr, "layer: %s %s %.0fx%.0f image %dx%d\n", typeid(l).name(),
                   l.delegate() ? typeid(*l.delegate()).name() : "-", l.bounds().size.width,
                   l.bounds().size.height, l.contents() ? l.contents()->pixelWidth() : 0,
                   l.contents() ? l.contents()->pixelHeight() : 0);
    });
  }
  state.counters["backing_MB"] = backingBytes(*f.window->layer()) / 1e6;
  state.counters["window_image_MB"] = window / 1e6;
  state.counters["ratio"] = backingBytes(*f.window->layer()) / window;
  // Released pixels kept for the next image of their size (bounded to a few window images).
  state.counters["spare_MB"] = static_cast<double>(plat::cg::Image::spareBytes()) / 1e6;
  // What the chart costs in pixels in all: its backings and the spare pixels kept for them.
  state.counters["ratio_with_spare"] =
      (backingBytes(*f.window->layer()) + static_cast<double>(plat::cg::Image::spareBytes())) /
      window;
}

BENCHMARK(BM_PanFrame10k)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PanFrame10kRawCairo)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FirstPicture1k)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FirstPicture1kColdProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK(BM_FirstPicture1kRawCairo)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_MillionPointSeriesDisplay)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MillionPointSeriesRawCairo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BackingMemory)->Iterations(1);

}  // namespace

// The benchmarks, or with kFirstPictureOption and a path the first picture alone.
int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kFirstPictureOption) == 0)
    return writeFirstPicture(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
