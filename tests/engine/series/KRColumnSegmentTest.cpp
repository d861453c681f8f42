#include "engine/series/KRColumnSegment.h"

#include <gtest/gtest.h>

#include <memory>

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
