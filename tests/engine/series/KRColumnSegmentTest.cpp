#include "engine/series/KRColumnSegment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/KRAnimationLayer.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "platform/animation/Animation.h"
#include "platform/graphics/BitmapContext.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::BitmapContext;
using plat::cg::Color;
using plat::cg::Rect;
using test_support::kInf;
using test_support::kNaN;
using testing::TestSeries;

constexpr std::uint32_t kColumnWhite = 0xFFFFFFFF;
constexpr std::uint32_t kColumnRed = 0xFFFF0000;
constexpr std::uint32_t kColumnBlue = 0xFF0000FF;

// A series with the test transform (layer x = 20 + 40 x, layer y = 180 - 10 y)
// holding one red column with a blue border, at x 1 in the slot -0.4 .. 0.4,
// from 0 to 10: pixels x 44 .. 76, y 80 .. 180.
struct ColumnFixture {
  std::shared_ptr<TestSeries> series = std::make_shared<TestSeries>();
  std::shared_ptr<KRColumnSegment> segment = std::make_shared<KRColumnSegment>();

  ColumnFixture() {
    series->setLayerFrame({0, 0, 200, 200});
    segment->setSeries(series);
    segment->setX1(0.6);
    segment->setX2(1.4);
    segment->setY1(10);
    segment->setY2(0);
    segment->setColor(Color::redColor());
    segment->setAlpha(1);
    segment->setBorderColor(Color::blueColor());
    segment->setBorderWidth(2);
    series->segments().push_back(segment);
  }
};

TEST(KRColumnSegmentTest, StartsZeroedAndMissesBeforeTheFirstDraw) {
  ColumnFixture f;
  auto fresh = std::make_shared<KRColumnSegment>();
  EXPECT_EQ(fresh->x1(), 0);
  EXPECT_EQ(fresh->borderWidth(), 0);
  EXPECT_FALSE(fresh->borderColor());
  EXPECT_EQ(f.segment->left(), 0);
  EXPECT_EQ(f.segment->hitTest({60, 100}), -1);
}

TEST(KRColumnSegmentTest, FillsExactlyItsRectangleWithTheBorderInside) {
  ColumnFixture f;
  BitmapContext bitmap({200, 200});
  f.segment->drawSegmentInContext(bitmap.context());
  EXPECT_DOUBLE_EQ(f.segment->left(), 44);
  EXPECT_DOUBLE_EQ(f.segment->right(), 76);
  EXPECT_DOUBLE_EQ(f.segment->top(), 80);
  EXPECT_DOUBLE_EQ(f.segment->bottom(), 180);
  EXPECT_EQ(f.segment->segmentBounds(), Rect(44, 80, 32, 100));
  // The 2-point border lies inside; the column is no wider or taller than its fill.
  EXPECT_EQ(bitmap.pixelAtPoint({44.5, 120}), kColumnBlue);
  EXPECT_EQ(bitmap.pixelAtPoint({45.5, 120}), kColumnBlue);
  EXPECT_EQ(bitmap.pixelAtPoint({46.5, 120}), kColumnRed);
  EXPECT_EQ(bitmap.pixelAtPoint({60, 80.5}), kColumnBlue);
  EXPECT_EQ(bitmap.pixelAtPoint({60, 130}), kColumnRed);
  EXPECT_EQ(bitmap.pixelAtPoint({43.5, 120}), kColumnWhite);
  EXPECT_EQ(bitmap.pixelAtPoint({76.5, 120}), kColumnWhite);
  EXPECT_EQ(bitmap.pixelAtPoint({60, 79.5}), kColumnWhite);
  EXPECT_EQ(bitmap.pixelAtPoint({60, 180.5}), kColumnWhite);
}

TEST(KRColumnSegmentTest, ANegativeColumnDrawsAsItsSwappedTwin) {
  ColumnFixture a;
  ColumnFixture b;
  a.segment->setY1(-5);  // value below the base
  b.segment->setY1(0);
  b.segment->setY2(-5);  // corners swapped
  BitmapContext first({200, 200});
  BitmapContext second({200, 200});
  a.segment->drawSegmentInContext(first.context());
  b.segment->drawSegmentInContext(second.context());
  for (const plat::cg::Point p : {plat::cg::Point{60, 200}, plat::cg::Point{60, 181},
                                  plat::cg::Point{60, 190}, plat::cg::Point{45, 190}}) {
    EXPECT_EQ(first.pixelAtPoint(p), second.pixelAtPoint(p)) << p.x << "," << p.y;
  }
  EXPECT_EQ(first.pixelAtPoint({60, 190}), kColumnRed);
  EXPECT_EQ(first.pixelAtPoint({60, 180.5}), kColumnBlue);
}

TEST(KRColumnSegmentTest, AZeroHeightColumnShowsNothing) {
  ColumnFixture f;
  f.segment->setY1(0);
  BitmapContext bitmap({200, 200});
  f.segment->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(f.segment->top(), f.segment->bottom());
  for (double y : {179.5, 180.0, 180.5}) {
    EXPECT_EQ(bitmap.pixelAtPoint({60, y}), kColumnWhite) << y;
  }
  EXPECT_EQ(f.segment->hitTest({60, 180}), -1);
}

// Coverage of a fill without a border, against the same fill cut by a clip to its own rectangle
// (how a column without a border was drawn before). Tolerance: pixels no fractional edge crosses
// are equal to the byte; a pixel a fractional edge crosses between 2/255 less and 12/255 more
// than the clipped fill (the clip took a little of the coverage of the pixels it crossed: 9/255
// of a pixel half covered along the top edge here). The fill alone paints each pixel with the
// share of it that the column covers, however narrow the column.
std::uint32_t alphaAt(const BitmapContext& bitmap, int x, int y) {
  return bitmap.image()->pixelAt(x, y) >> 24;
}

TEST(KRColumnSegmentTest,
     AFillWithoutBorderPaintsItsCoverageAndDiffersFromTheClippedFillOnlyOnEdges) {
  struct Case {
    const char* name;
    Rect pixels;    // the column's rectangle in pixels
    int edgeAlpha;  // the alpha expected in the pixel of the left edge (-1: not checked)
  };
  const Case cases[] = {
      {"on pixel edges", Rect(44, 80, 32, 100), 255},
      {"fractional edges", Rect(44.3, 80.5, 31.3, 99.25), 179},
      {"a tenth of a pixel wide", Rect(50.2, 80, 0.1, 100), 26},
      {"upside down", Rect(76, 180, -32.4, -100.5), 102},
  };
  for (const Case& c : cases) {
    ColumnFixture f;
    f.segment->setBorderWidth(0);
    // Data units of the test transform: x = (px - 20) / 40, y = (180 - py) / 10.
    f.segment->setX1((c.pixels.minX() - 20) / 40);
    f.segment->setX2((c.pixels.maxX() - 20) / 40);
    f.segment->setY1((180 - c.pixels.minY()) / 10);
    f.segment->setY2((180 - c.pixels.maxY()) / 10);
    BitmapContext drawn({200, 200}, 1, plat::cg::Image::Background::Transparent);
    drawn.context().setFillColor(Color::blueColor());
    f.segment->drawSegmentInContext(drawn.context());
    // The context's fill colour is left as it was found, as the clipped fill's restore left it.
    EXPECT_EQ(drawn.context().fillColor(), Color::blueColor()) << c.name;
    BitmapContext clipped({200, 200}, 1, plat::cg::Image::Background::Transparent);
    clipped.context().setFillColor(Color::redColor());
    clipped.context().save();
    clipped.context().clipToRect(c.pixels);
    clipped.context().fillRect(c.pixels);
    clipped.context().restore();

    const Rect r = c.pixels.standardized();
    auto crossed = [](double edge, int pixel) {
      return edge != std::floor(edge) && static_cast<int>(std::floor(edge)) == pixel;
    };
    int differing = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        const std::uint32_t a = alphaAt(drawn, x, y), old = alphaAt(clipped, x, y);
        if (!crossed(r.minX(), x) && !crossed(r.maxX(), x) && !crossed(r.minY(), y) &&
            !crossed(r.maxY(), y)) {
          ASSERT_EQ(a, old) << c.name << " at " << x << "," << y;
          continue;
        }
        const int more = static_cast<int>(a) - static_cast<int>(old);
        ASSERT_GE(more, -2) << c.name << " at " << x << "," << y;
        ASSERT_LE(more, 12) << c.name << " at " << x << "," << y;
        differing += a != old;
      }
    }
    if (c.edgeAlpha == 255) {
      EXPECT_EQ(differing, 0) << c.name;
    }
    const int left = static_cast<int>(std::floor(r.minX()));
    EXPECT_NEAR(static_cast<int>(alphaAt(drawn, left, 120)), c.edgeAlpha, 2) << c.name;
  }
}

TEST(KRColumnSegmentTest, ColumnsNarrowerThanAPixelSharingItAddUpTheirCoverage) {
  // Ten columns a tenth of a pixel wide side by side in the pixel x 50: each paints a tenth of
  // what is left, 1 - 0.9^10 of the pixel in all (the clipped fills painted 1 - 0.99^10).
  auto series = std::make_shared<TestSeries>();
  series->setLayerFrame({0, 0, 200, 200});
  BitmapContext bitmap({200, 200}, 1, plat::cg::Image::Background::Transparent);
  for (int i = 0; i < 10; ++i) {
    auto segment = std::make_shared<KRColumnSegment>();
    segment->setSeries(series);
    segment->setColor(Color::redColor());
    segment->setAlpha(1);
    segment->setX1((50 + i * 0.1 - 20) / 40);
    segment->setX2((50 + (i + 1) * 0.1 - 20) / 40);
    segment->setY1(10);
    segment->setY2(0);
    series->segments().push_back(segment);
    segment->drawSegmentInContext(bitmap.context());
  }
  EXPECT_NEAR(static_cast<int>(alphaAt(bitmap, 50, 120)),
              std::lround(255 * (1 - std::pow(0.9, 10))), 4);
  EXPECT_EQ(alphaAt(bitmap, 49, 120), 0u);
  EXPECT_EQ(alphaAt(bitmap, 51, 120), 0u);
}

// A whole series drawn at once gathers columns narrower than a device pixel and fills each pixel
// column in bands (the same colour laid over itself composes into one alpha). Tolerance against
// the same columns each filled by itself: every premultiplied channel of every pixel within
// (1 + half the number of columns that share a device pixel)/255. The fills one by one round the
// pixel to 8 bits once per column (and the coverage of each, to 8 bits too), the band once.
TEST(KRColumnSegmentTest, DenseColumnsDrawnWithTheirSeriesMatchThemFilledOneByOne) {
  struct Case {
    const char* name;
    double spacing, width;  // in pixels
    double alpha;           // of the colour
    bool twoColours;        // every third column blue
    bool belowBase;         // every other column negative
    double scale;           // device pixels per point
  };
  const Case cases[] = {
      {"a tenth of a pixel", 0.1, 0.08, 1, false, false, 1},
      {"translucent", 0.1, 0.08, 0.6, false, false, 1},
      {"across pixel edges", 0.75, 0.7, 1, false, false, 1},
      {"above and below the base", 0.13, 0.1, 1, false, true, 1},
      {"two colours", 0.1, 0.08, 1, true, false, 1},
      {"at scale 2", 0.1, 0.08, 0.8, false, false, 2},
      {"wider than a pixel", 1.5, 1.2, 1, false, false, 1},
  };
  for (const Case& c : cases) {
    auto series = std::make_shared<TestSeries>();
    series->setLayerFrame({0, 0, 200, 200});
    const auto red = Color::redColor()->withAlpha(c.alpha);
    std::uint32_t seed = 7;
    for (int i = 0; 20 + i * c.spacing < 180; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const double height = 1 + (seed >> 8) % 1500 / 100.0;  // 1 .. 16 in data units
      const double left = 20 + i * c.spacing;
      auto segment = std::make_shared<KRColumnSegment>();
      segment->setSeries(series);
      segment->setColor(c.twoColours && i % 3 == 0 ? Color::blueColor() : red);
      segment->setAlpha(1);
      segment->setX1((left - 20) / 40);
      segment->setX2((left + c.width - 20) / 40);
      segment->setY1(c.belowBase && i % 2 ? -height / 2 : height);
      segment->setY2(0.33);
      series->segments().push_back(segment);
    }
    const auto transparent = plat::cg::Image::Background::Transparent;
    BitmapContext together({200, 200}, c.scale, transparent);
    series->drawInContext(together.context());
    BitmapContext alone({200, 200}, c.scale, transparent);
    for (const auto& segment : series->segments())
      segment->drawSegmentInContext(alone.context());
    int worst = 0, inked = 0;
    const auto& a = *together.image();
    const auto& b = *alone.image();
    for (int y = 0; y < a.pixelHeight(); ++y) {
      for (int x = 0; x < a.pixelWidth(); ++x) {
        const std::uint32_t p = a.pixelAt(x, y), q = b.pixelAt(x, y);
        inked += q != 0;
        // Premultiplied channels: compare what the pixel adds to a picture.
        for (int shift = 0; shift < 32; shift += 8) {
          const int pa = static_cast<int>(p >> 24), qa = static_cast<int>(q >> 24);
          const int pc = static_cast<int>((p >> shift) & 0xff) * (shift == 24 ? 255 : pa) / 255;
          const int qc = static_cast<int>((q >> shift) & 0xff) * (shift == 24 ? 255 : qa) / 255;
          worst = std::max(worst, std::abs(pc - qc));
        }
      }
    }
    EXPECT_GT(inked, 1000) << c.name;
    const double perPixel = 1 / (c.spacing * c.scale);
    EXPECT_LE(worst, 1 + std::ceil(perPixel / 2)) << c.name;
  }
}

TEST(KRColumnSegmentTest, AnAnimatedClipSmallerThanTheColumnStillCutsTheFill) {
  ColumnFixture f;
  f.segment->setBorderWidth(0);
  f.segment->setEnableAnimation(true);
  f.segment->setSegmentBounds({44, 80, 32, 100});
  f.segment->setClipRect({44, 130, 32, 50});  // the lower half grown so far
  BitmapContext bitmap({200, 200});
  f.segment->drawSegment(bitmap.context());
  EXPECT_EQ(bitmap.pixelAtPoint({60, 150}), kColumnRed);
  EXPECT_EQ(bitmap.pixelAtPoint({60, 100}), kColumnWhite);
}

TEST(KRColumnSegmentTest, HitTestIsStrictAndAnswersThePositionInTheSeries) {
  ColumnFixture f;
  auto other = std::make_shared<KRColumnSegment>();
  f.series->segments().insert(f.series->segments().begin(), other);
  f.segment->setIndex(7);  // the position counts, not the stored index
  BitmapContext bitmap({200, 200});
  f.segment->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(f.segment->hitTest({44, 100}), -1);  // on the left edge
  EXPECT_EQ(f.segment->hitTest({60, 80}), -1);   // on the top edge
  EXPECT_EQ(f.segment->hitTest({76, 100}), -1);
  EXPECT_EQ(f.segment->hitTest({60, 180}), -1);
  EXPECT_EQ(f.segment->hitTest({44.1, 100}), 1);
  EXPECT_EQ(f.segment->hitTest({60, 80.1}), 1);
  EXPECT_EQ(f.segment->hitTest({60, kNaN}), -1);
  // Not listed by its series (or without a series): no position to answer.
  f.series->segments().clear();
  EXPECT_EQ(f.segment->hitTest({60, 100}), -1);
}

TEST(KRColumnSegmentTest, EmptyMissingOrNonFiniteGeometryDrawsNothing) {
  struct Case {
    const char* name;
    double y1;
    bool empty;
    bool withSeries;
  };
  for (const Case& c :
       {Case{"empty", 10, true, true}, Case{"no series", 10, false, false},
        Case{"NaN value", kNaN, false, true}, Case{"infinite value", kInf, false, true}}) {
    ColumnFixture f;
    f.segment->setY1(c.y1);
    f.segment->setEmpty(c.empty);
    if (!c.withSeries) f.segment->setSeries(std::weak_ptr<KRSeries>());
    BitmapContext bitmap({200, 200});
    f.segment->drawSegmentInContext(bitmap.context());
    EXPECT_EQ(bitmap.pixelAtPoint({60, 150}), kColumnWhite) << c.name;
    EXPECT_EQ(f.segment->hitTest({60, 150}), -1) << c.name;
  }
}

TEST(KRColumnSegmentTest, BadBorderWidthsStrokeNothing) {
  for (double width : {0.0, -3.0, kNaN, kInf}) {
    ColumnFixture f;
    f.segment->setBorderWidth(width);
    BitmapContext bitmap({200, 200});
    f.segment->drawSegmentInContext(bitmap.context());
    EXPECT_EQ(bitmap.pixelAtPoint({44.5, 120}), kColumnRed) << width;
  }
}

TEST(KRColumnSegmentTest, WithoutAnAnimationItDrawsAtOnceAndClipsToItsRectangle) {
  ColumnFixture f;
  f.segment->setEnableAnimation(true);  // the series supplies no animation
  BitmapContext bitmap({200, 200});
  f.segment->drawSegmentInContext(bitmap.context());
  EXPECT_FALSE(f.segment->enableAnimation());
  EXPECT_EQ(f.segment->clipRect(), Rect(44, 80, 32, 100));
  EXPECT_EQ(bitmap.pixelAtPoint({60, 130}), kColumnRed);
}

TEST(KRColumnSegmentTest, AnimatedItDrawsThroughItsLayerClippedToTheLayer) {
  ColumnFixture f;
  auto animation = plat::ca::BasicAnimation::animationWithKeyPath("opacity");
  animation->setDuration(1);
  f.series->segmentAnimation = animation;
  f.segment->setEnableAnimation(true);
  BitmapContext bitmap({200, 200});
  f.segment->drawSegmentInContext(bitmap.context());
  const auto layer = f.segment->actualAnimationLayer();
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->frame(), Rect(44, 80, 32, 100));
  EXPECT_EQ(layer->superlayer().get(),
            static_cast<plat::ca::Layer*>(f.series->seriesRenderingSurface().get()));
  EXPECT_EQ(f.segment->segmentBounds(), Rect(0, 0, 32, 100));
  EXPECT_EQ(f.segment->clipRect(), Rect(0, 0, 32, 100));
  EXPECT_EQ(bitmap.pixelAtPoint({60, 130}), kColumnWhite);  // not into the series' context
  // The layer draws the whole column into its own coordinates.
  BitmapContext own({32, 100});
  layer->drawInContext(own.context());
  EXPECT_EQ(own.pixelAtPoint({16, 50}), kColumnRed);
  EXPECT_EQ(own.pixelAtPoint({0.5, 50}), kColumnBlue);
}

}  // namespace
}  // namespace kr
