// The entry animation of the kinds that grow, scale or sweep their segments in runs through one
// layer per series: it adds one layer to the tree whatever the number of points, and at every
// moment it shows the picture that a layer per segment, each with its own animation, shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/series/KRBarSeries.h"
#include "engine/series/KRBubbleSeries.h"
#include "engine/series/KRColumnSeries.h"
#include "engine/series/KRDoughnutSeries.h"
#include "engine/series/KROHLCSeries.h"
#include "engine/series/KRPieSeries.h"
#include "engine/series/KRPolarSeries.h"
#include "engine/series/KRRadarSeries.h"
#include "engine/series/KRRangeColumnSeries.h"
#include "engine/series/KRScatterSeries.h"
#include "engine/series/KRStackingBarSeries.h"
#include "engine/series/KRStackingColumnSeries.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/support/PixelProbes.h"

namespace kr {
namespace {

using plat::cg::Rect;
using plat::ns::Value;

constexpr double kEntryChartWidth = 240;
constexpr double kEntryChartHeight = 180;

// The same kind animating the way it did before its segments shared a layer: each segment in an
// animation layer of its own, with its own animation.
template <class S>
class LayerPerSegment : public S {
 public:
  bool animatesSegmentsInOneLayer() const override { return false; }
};

// Every value a kind may read: y, size, open, high, low and close, rising and falling, some below
// the baseline.
std::vector<std::shared_ptr<KRChartDataPoint>> entryPoints(int count) {
  std::vector<std::shared_ptr<KRChartDataPoint>> list;
  for (int i = 0; i < count; ++i) {
    const double y = 6 * ((i * 7) % 11) - 18;
    auto p = KRChartDataPoint::makeWithXValueOpenHighLowAndClose(
        Value::number(i), Value::number(y - 3 + (i % 2) * 6), Value::number(y + 8),
        Value::number(y - 8), Value::number(y + 3 - (i % 2) * 6));
    p->setYValue(Value::number(i % 4 == 3 ? y : std::abs(y) + 2));
    p->setSize(Value::number(1 + i % 5));
    list.push_back(std::move(p));
  }
  return list;
}

struct EntryKind {
  const char* name;
  // The kind as it animates now, and as it animated with a layer per segment.
  std::function<std::shared_ptr<KRSeries>()> oneLayer;
  std::function<std::shared_ptr<KRSeries>()> layerPerSegment;
  bool axes = true;
  bool transposable = true;
};

template <class S>
EntryKind entryKind(const char* name, bool axes = true, bool transposable = true) {
  return {name, [] { return std::make_shared<S>(); },
          [] { return std::make_shared<LayerPerSegment<S>>(); }, axes, transposable};
}

std::vector<EntryKind> entryKinds() {
  return {entryKind<KRColumnSeries>("column"),
          entryKind<KRBarSeries>("bar"),
          entryKind<KRStackingColumnSeries>("stacked column"),
          entryKind<KRStackingBarSeries>("stacked bar"),
          entryKind<KRRangeColumnSeries>("range column"),
          entryKind<KROHLCSeries>("ohlc"),
          entryKind<KRCandleSeries>("candle"),
          entryKind<KRScatterSeries>("scatter"),
          entryKind<KRBubbleSeries>("bubble"),
          entryKind<KRPieSeries>("pie", false, false),
          entryKind<KRDoughnutSeries>("doughnut", false, false),
          entryKind<KRPolarSeries>("polar line", true, false),
          entryKind<KRRadarSeries>("radar", true, false)};
}

// One chart of one animated series in a window of its own.
struct EntryChart {
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(Rect(0, 0, kEntryChartWidth, kEntryChartHeight));
  std::shared_ptr<KRChart> chart = KRChart::make(Rect(0, 0, kEntryChartWidth, kEntryChartHeight));
  std::shared_ptr<testing::FakeDataSource> source = std::make_shared<testing::FakeDataSource>();
  std::shared_ptr<KRSeries> series;

  EntryChart(const std::shared_ptr<KRSeries>& s, bool axes, int count, bool transposed = false) {
    series = s;
    chart->setBackgroundColor(plat::cg::Color::whiteColor());
    if (axes) {
      chart->setPrimaryAxis(KRNumericalAxis::make());
      chart->setSecondaryAxis(KRNumericalAxis::make());
    }
    window->addSubview(chart);
    window->makeKeyAndVisible();
    series->setEnableAnimation(true);
    series->setAnimationDuration(1);
    if (auto* cartesian = dynamic_cast<KRCartesianSeries*>(series.get())) {
      cartesian->setIsTransposed(transposed);
    }
    // The pop-in times of the marks come from the same sequence in both charts.
    if (auto* scatter = dynamic_cast<KRScatterSeries*>(series.get())) {
      scatter->setRandom(std::make_shared<plat::ns::Random>(7));
    } else if (auto* bubble = dynamic_cast<KRBubbleSeries*>(series.get())) {
      bubble->setRandom(std::make_shared<plat::ns::Random>(7));
    }
    source->seriesList.push_back(series);
    source->points.push_back(entryPoints(count));
    chart->setDataSource(source);
  }
};

// The pixels of `a` whose colour lies outside the colours of the pixels of `b` within `reach`
// pixels (per channel, widened by `levels`), and the same the other way round. An edge a pixel
// away, or blended in another proportion, lies between the colours on either side of it and is
// no difference; a figure of another size, place or timing is.
std::int64_t pixelsOutsideTheirNeighbourhood(const plat::cg::Image& a, const plat::cg::Image& b,
                                             int levels, int reach) {
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) {
    return static_cast<std::int64_t>(a.pixelWidth()) * a.pixelHeight() + 1;
  }
  const auto outside = [&](const plat::cg::Image& from, const plat::cg::Image& in) {
    std::int64_t count = 0;
    for (int y = 0; y < from.pixelHeight(); ++y) {
      for (int x = 0; x < from.pixelWidth(); ++x) {
        const std::uint32_t p = from.pixelAt(x, y);
        bool inside = true;
        for (int shift = 0; shift < 32 && inside; shift += 8) {
          int low = 255;
          int high = 0;
          for (int v = std::max(0, y - reach); v <= std::min(in.pixelHeight() - 1, y + reach);
               ++v) {
            for (int u = std::max(0, x - reach); u <= std::min(in.pixelWidth() - 1, x + reach);
                 ++u) {
              const int c = static_cast<int>((in.pixelAt(u, v) >> shift) & 0xff);
              low = std::min(low, c);
              high = std::max(high, c);
            }
          }
          const int c = static_cast<int>((p >> shift) & 0xff);
          inside = c >= low - levels && c <= high + levels;
        }
        count += inside ? 0 : 1;
      }
    }
    return count;
  };
  return outside(a, b) + outside(b, a);
}

std::size_t entryLayersUnder(const plat::ca::Layer& layer) {
  std::size_t count = 0;
  for (const auto& sublayer : layer.sublayers())
    if (sublayer) count += 1 + entryLayersUnder(*sublayer);
  return count;
}

class KRSeriesEntryAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ui::Screen::main().setScale(1); }
  void TearDown() override { plat::ui::Screen::main().reset(); }

  plat::ns::ScopedVirtualRunLoop loop;
};

TEST_F(KRSeriesEntryAnimationTest, ASeriesAnimatesThroughOneLayerWhateverItsLength) {
  for (const auto& k : entryKinds()) {
    SCOPED_TRACE(k.name);
    EntryChart chart(k.oneLayer(), k.axes, 2000);
    loop->runUntilIdle();
    loop->advance(0.5);
    loop->runUntilIdle();
    const auto& series = *chart.series;
    ASSERT_TRUE(series.segmentsAnimationLayer());
    EXPECT_EQ(entryLayersUnder(*series.seriesRenderingSurface()), 1u);
    for (const auto& segment : series.segments())
      ASSERT_FALSE(segment->actualAnimationLayer());
    EXPECT_TRUE(series.needToStopMarkerAnimation());
    loop->advance(1);
    loop->runUntilIdle();
    EXPECT_FALSE(series.needToStopMarkerAnimation());
    for (const auto& segment : series.segments())
      ASSERT_FALSE(segment->enableAnimation());
  }
}

// The pictures of both ways at a few moments of the animation and after it. The two resample
// different images (one of the whole series, or each figure drawn at its scale, against one
// image per segment), so an edge may land a pixel away or a few levels apart; a figure of the
// wrong size, place or timing differs over whole runs of pixels.
TEST_F(KRSeriesEntryAnimationTest, OneLayerShowsWhatALayerPerSegmentShowed) {
  // How far (in channel levels) a pixel's colour may lie outside the colours around it in the
  // other picture, how far (in pixels) around it counts, and the share of the chart's pixels
  // that may lie outside at any moment.
  constexpr int kLevels = 40;
  constexpr int kReach = 1;
  constexpr double kShare = 0.001;
  const auto allowed = static_cast<std::int64_t>(kShare * kEntryChartWidth * kEntryChartHeight);
  for (const auto& k : entryKinds()) {
    for (const bool transposed : {false, true}) {
      if (transposed && !k.transposable) continue;
      const std::string name = std::string(k.name) + (transposed ? " transposed" : "");
      SCOPED_TRACE(name);
      EntryChart now(k.oneLayer(), k.axes, 24, transposed);
      EntryChart before(k.layerPerSegment(), k.axes, 24, transposed);
      loop->runUntilIdle();
      ASSERT_TRUE(now.series->segmentsAnimationLayer());
      ASSERT_FALSE(before.series->segmentsAnimationLayer());
      std::shared_ptr<plat::cg::Image> previous;
      double elapsed = 0;
      for (const double step : {0.2, 0.3, 0.3, 1.0}) {
        loop->advance(step);
        loop->runUntilIdle();
        elapsed += step;
        const auto a = now.window->snapshot();
        const auto b = before.window->snapshot();
        ASSERT_TRUE(a && b);
        const auto at = std::to_string(static_cast<int>(elapsed * 10 + 0.5));
        const std::string file = std::string(KR_TEST_OUTPUT_DIR) + "/entry_animation_";
        a->writePng(file + name + "_" + at + "_one_layer.png");
        b->writePng(file + name + "_" + at + "_layer_per_segment.png");
        EXPECT_LE(pixelsOutsideTheirNeighbourhood(*a, *b, kLevels, kReach), allowed) << "at " << at;
        // The animation shows something that moves.
        if (previous) {
          EXPECT_GT(test_support::differingPixels(*a, *previous, kLevels), 0) << at;
        }
        previous = a;
      }
    }
  }
}

}  // namespace
}  // namespace kr
