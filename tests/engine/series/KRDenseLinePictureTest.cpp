// Dense lines are drawn through fewer vertices than they have (the fast line's kept points, and
// runs of line segments narrower than a pixel, collapse to what shows in each device pixel
// column). These tests draw each series both ways into an image of its layer: as the series draws
// it, and as every vertex or segment stroked on its own would, and compare them pixel by pixel.
//
// Tolerance. A pixel counts as inked when its ink (255 less its darkest channel; the line is
// one colour on white) is at least 96. Every inked pixel of either picture must have an inked
// pixel within 2 device pixels in the other (antialiased edges and joins may move, no stroke may
// appear or vanish), except at most 0.5 % of the reference's inked pixels (the tips of miter
// joins at the peaks, which the dropped vertices shaped); and the inked pixels may grow or
// shrink by at most 15 %. Shades are not compared: pieces stroked one by one leave a dense line
// lighter than its stroke, where the partly covered ends of many pieces overlap.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/KRDrawing.h"
#include "engine/series/KRFastLineSegment.h"
#include "engine/series/KRFastLineSeries.h"
#include "engine/series/KRLineSegment.h"
#include "engine/series/KRLineSeries.h"
#include "engine/series/KRSegmentDrawPass.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Context.h"
#include "platform/ui/Screen.h"
#include "tests/engine/series/ColumnChartTestSupport.h"

namespace kr {
namespace {

using plat::cg::BitmapContext;
using plat::cg::Image;
using Ys = std::vector<std::vector<double>>;

constexpr int kInkThreshold = 96;
constexpr int kShift = 2;
constexpr double kMaxUnmatchedShare = 0.005;
constexpr double kMaxInkedChange = 0.15;

struct Data {
  std::string name;
  std::vector<double> ys;
  float zoomFactor = 1;
  float zoomPosition = 0;
};

std::vector<Data> pictures() {
  std::vector<Data> out;
  std::vector<double> smooth, walk, gaps;
  std::mt19937 random(11);
  std::normal_distribution<double> step(0, 1);
  double y = 0;
  for (int i = 0; i < 20000; ++i) {
    smooth.push_back(std::sin(i * 0.0007) * 50 + std::sin(i * 0.013) * 5);
    y += step(random);
    walk.push_back(y);
    gaps.push_back(i % 2999 < 40 ? std::nan("") : y);
  }
  out.push_back({"smooth", smooth});
  out.push_back({"walk", walk});
  out.push_back({"gaps", gaps});
  out.push_back({"zoomed", walk, 0.03f, 0.4f});
  return out;
}

// How much ink covers a pixel of a single-colour line on white: 0 for white, 255 where the
// line's darkest channel is fully down.
int inkOf(std::uint32_t p) {
  const int r = static_cast<int>((p >> 16) & 0xff), g = static_cast<int>((p >> 8) & 0xff),
            b = static_cast<int>(p & 0xff);
  return 255 - std::min({r, g, b});
}

bool isInked(const Image& image, int x, int y) {
  return inkOf(image.pixelAt(x, y)) >= kInkThreshold;
}

// Whether the other picture has an inked pixel within the shift.
bool inkNearby(const Image& other, int x, int y) {
  for (int dy = -kShift; dy <= kShift; ++dy) {
    for (int dx = -kShift; dx <= kShift; ++dx) {
      const int ox = x + dx, oy = y + dy;
      if (ox < 0 || oy < 0 || ox >= other.pixelWidth() || oy >= other.pixelHeight()) continue;
      if (isInked(other, ox, oy)) return true;
    }
  }
  return false;
}

void expectSamePicture(const Image& drawn, const Image& reference, const std::string& what) {
  ASSERT_EQ(drawn.pixelWidth(), reference.pixelWidth());
  ASSERT_EQ(drawn.pixelHeight(), reference.pixelHeight());
  int inkedDrawn = 0, inkedReference = 0, unmatched = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < drawn.pixelHeight(); ++y) {
    for (int x = 0; x < drawn.pixelWidth(); ++x) {
      const bool a = isInked(drawn, x, y);
      const bool b = isInked(reference, x, y);
      inkedDrawn += a ? 1 : 0;
      inkedReference += b ? 1 : 0;
      if (a == b) continue;
      if (a ? inkNearby(reference, x, y) : inkNearby(drawn, x, y)) continue;
      if (unmatched++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  EXPECT_GT(inkedReference, 500) << what;
  EXPECT_LE(unmatched, kMaxUnmatchedShare * inkedReference)
      << what << ": " << unmatched << " of " << inkedReference << ", first at " << firstX << ","
      << firstY;
  EXPECT_LE(std::abs(inkedDrawn - inkedReference), kMaxInkedChange * inkedReference)
      << what << ": " << inkedDrawn << " inked pixels against " << inkedReference;
}

// The series drawn as it draws itself, into an image of its layer.
std::shared_ptr<Image> drawSeries(KRSeries& series, double scale) {
  BitmapContext bc(series.layerFrame().size, scale);
  series.drawInContext(bc.context());
  return bc.image();
}

template <class S>
struct Picture {
  testing::RectangleChart<S> f;
  double scale;

  Picture(const Data& data, double scale_) : f(Ys{data.ys}), scale(scale_) {
    if (data.zoomFactor != 1) {
      f.x->setZoomFactor(data.zoomFactor);
      f.x->setZoomPosition(data.zoomPosition);
    }
    f.render();
  }
  KRSeries& series() { return *f.series[0]; }
  // A reference context clipped as the series clips its segments.
  template <class Draw>
  std::shared_ptr<Image> reference(Draw draw) {
    BitmapContext bc(series().layerFrame().size, scale);
    auto& context = bc.context();
    context.save();
    series().clipSegmentsInContext(context);
    draw(context);
    context.restore();
    return bc.image();
  }
};

class DenseLinePictureTest : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override { plat::ui::Screen::main().setScale(GetParam()); }
  void TearDown() override { plat::ui::Screen::main().setScale(1); }
};

TEST_P(DenseLinePictureTest, FastLineDrawsAsItsKeptPointsWould) {
  for (const Data& data : pictures()) {
    Picture<KRFastLineSeries> p(data, GetParam());
    const auto drawn = drawSeries(p.series(), p.scale);
    const auto reference = p.reference([&](plat::cg::Context& context) {
      for (const auto& segment : p.series().segments()) {
        const auto* run = dynamic_cast<const KRFastLineSegment*>(segment.get());
        ASSERT_TRUE(run);
        if (run->plottingPoints().size() < 2) continue;
        context.setStrokeColor(run->getColorWithAlpha(run->color()));
        context.setLineWidth(2);
        context.beginPath();
        context.addLines(run->plottingPoints());
        context.strokePath();
      }
    });
    drawn->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/dense_fast_line_" + data.name + ".png");
    expectSamePicture(*drawn, *reference, "fast line " + data.name);
  }
}

TEST_P(DenseLinePictureTest, LineSeriesDrawsAsItsSegmentsWould) {
  for (const Data& data : pictures()) {
    Picture<KRLineSeries> p(data, GetParam());
    const auto drawn = drawSeries(p.series(), p.scale);
    // Every segment stroked on its own, from the layer points its last draw placed it at.
    const auto reference = p.reference([&](plat::cg::Context& context) {
      for (const auto& segment : p.series().segments()) {
        const auto* line = dynamic_cast<const KRLineSegment*>(segment.get());
        ASSERT_TRUE(line);
        if (line->isEmpty()) continue;
        context.setStrokeColor(line->getColorWithAlpha(line->color()));
        context.setLineWidth(2);
        context.beginPath();
        context.moveTo(line->startPoint());
        context.lineTo(line->endPoint());
        context.strokePath();
      }
    });
    drawn->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/dense_line_" + data.name + ".png");
    expectSamePicture(*drawn, *reference, "line " + data.name);
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, DenseLinePictureTest, ::testing::Values(1.0, 2.0));

// A dense run of line pieces is reduced column by column as it is gathered: fed one vertex at a
// time, the reducer keeps exactly the vertices the whole run reduced at once keeps, or every
// vertex where the device transform cannot be reduced by columns.
TEST(DenseLineColumnsTest, GatheringKeepsWhatReducingTheWholeRunKeeps) {
  using plat::cg::AffineTransform;
  using plat::cg::Point;
  std::mt19937 random(5);
  std::normal_distribution<double> step(0, 3);
  std::vector<Point> walk, sparse, oneColumn, withGap;
  double y = 0;
  for (int i = 0; i < 5000; ++i) {
    y += step(random);
    walk.push_back({i * 0.013, y});
    sparse.push_back({i * 2.7, std::sin(i * 0.1) * 40});
    oneColumn.push_back({0.25 + i * 1e-5, std::cos(i * 0.37) * 10});
    withGap.push_back({i * 0.05, i == 2500 ? std::nan("") : y});
  }
  struct Case {
    const char* name;
    const std::vector<Point>* points;
    bool vertical;
    AffineTransform toDevice;
  };
  const Case cases[] = {
      {"walk", &walk, false, AffineTransform::identity()},
      {"walk on a scale-2 screen", &walk, false, AffineTransform(2, 0, 0, -2, 0.5, 900)},
      {"walk along a vertical axis", &walk, true, AffineTransform(1, 0, 0, 1, 0, 0.25)},
      {"sparse", &sparse, false, AffineTransform::translation(0.3, 0)},
      {"one column", &oneColumn, false, AffineTransform::identity()},
      {"a gap", &withGap, false, AffineTransform::identity()},
      {"flattened", &walk, false, AffineTransform(0, 0, 0, 1, 0, 0)},
      {"turned", &walk, false, AffineTransform(0.8, 0.6, -0.6, 0.8, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Point> whole;
    const bool reduces = KRCollapsePixelColumns(*c.points, c.vertical, c.toDevice, whole);
    if (!reduces) whole = *c.points;
    KRSegmentDrawPass::ColumnReducer reducer;
    std::vector<Point> gathered;
    EXPECT_EQ(reducer.begin(c.vertical, c.toDevice), reduces);
    for (const Point& p : *c.points)
      reducer.add(p, gathered);
    reducer.finish(gathered);
    if (c.points == &walk && reduces && !c.vertical) {
      EXPECT_LT(whole.size(), walk.size() / 4);
    }
    ASSERT_EQ(gathered.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
      const bool same = (gathered[i].x == whole[i].x && gathered[i].y == whole[i].y) ||
                        (std::isnan(gathered[i].y) && std::isnan(whole[i].y));
      ASSERT_TRUE(same) << i;
    }
  }
}

}  // namespace
}  // namespace kr
