/*
 * Draws single bubble segments into a bitmap and checks their pixels, bounds and hit tests,
 * including culling, bad radii and the grow animation. The segment takes its centre from its
 * series' transform and is limited by that series' layer frame, so both must be set before it is
 * drawn or hit. No draw is needed before a hit test: several tests here never draw.
 */
#include "engine/series/KRBubbleSegment.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/KRAnimationLayer.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "platform/animation/Animation.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Color.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::BitmapContext;
using plat::cg::Color;
using plat::cg::Rect;
using test_support::kNaN;
using testing::TestSeries;

// Unpainted pixels read as 0, which tells them apart from a black border at 0xFF000000.
constexpr auto kBubbleClear = plat::cg::Image::Background::Transparent;

// A bubble of radius 8 at (1, 2): layer point (60, 160), in a 320 x 240 layer.
struct BubbleFixture {
  std::shared_ptr<TestSeries> series = std::make_shared<TestSeries>();
  std::shared_ptr<KRBubbleSegment> segment = std::make_shared<KRBubbleSegment>();

  // The link goes both ways: drawing through the series needs the segment in its list, and drawing
  // the segment directly needs its series.
  BubbleFixture() {
    series->setLayerFrame({0, 0, 320, 240});
    segment->setSeries(series);
    segment->setX(1);
    segment->setY(2);
    segment->setSegmentRadius(8);
    segment->setColor(Color::greenColor());
    segment->setAlpha(1);
    series->segments().push_back(segment);
  }
};

TEST(KRBubbleSegmentTest, DrawsTheCircleOfItsRadius) {
  BubbleFixture f;
  f.segment->setBorderColor(Color::blackColor());
  f.segment->setBorderWidth(2);
  BitmapContext bitmap({320, 240}, 1.0, kBubbleClear);
  f.series->drawInContext(bitmap.context());
  // Centre minus radius, 60 - 8 and 160 - 8, with sides of twice the radius.
  EXPECT_EQ(f.segment->segmentBounds(), (Rect{52, 152, 16, 16}));
  const std::uint32_t green = bitmap.pixelAtPoint({60, 160});
  EXPECT_EQ(green >> 24, 0xFFu);
  EXPECT_EQ(green & 0xFF0000u, 0u);
  EXPECT_EQ(bitmap.pixelAtPoint({60, 152.5}), 0xFF000000u);  // the border on the rim
  EXPECT_EQ(bitmap.pixelAtPoint({52, 152}), 0u);             // the square's corner
  EXPECT_EQ(bitmap.pixelAtPoint({60, 150}), 0u);
}

TEST(KRBubbleSegmentTest, HitTestIsStrictlyInsideTheRadius) {
  BubbleFixture f;
  EXPECT_EQ(f.segment->hitTest({68, 160}), -1);   // exactly 8 away
  EXPECT_EQ(f.segment->hitTest({67.9, 160}), 0);  // 7.9
  EXPECT_EQ(f.segment->hitTest({60, 152.1}), 0);
  // 6 across and 6 down is about 8.49 from the centre, although each offset alone is under 8.
  EXPECT_EQ(f.segment->hitTest({66, 166}), -1);  // in the square, off the circle
  // Even the exact centre misses. Comparing squares alone would not do, as -5 squared is 25.
  for (const double r : {0.0, -5.0, kNaN}) {
    f.segment->setSegmentRadius(r);
    EXPECT_EQ(f.segment->hitTest({60, 160}), -1) << r;
  }
}

TEST(KRBubbleSegmentTest, TouchOutsideTheLayerNeverHits) {
  BubbleFixture f;
  f.segment->setSegmentRadius(30);
  f.segment->setY(-0.5);  // centre y 185, reaching to 215
  f.series->setLayerFrame({0, 0, 320, 200});
  // All three touches lie within 30 of the centre (14, 15 and 25 away), so only the layer's edge
  // at 200 makes the last two miss.
  EXPECT_EQ(f.segment->hitTest({60, 199}), 0);
  EXPECT_EQ(f.segment->hitTest({60, 200}), -1);  // the maximum edge lies outside
  EXPECT_EQ(f.segment->hitTest({60, 210}), -1);
}

TEST(KRBubbleSegmentTest, CulledOutsideTheLayerAndEmptyDrawsNothing) {
  BubbleFixture f;
  f.series->setLayerFrame({0, 0, 100, 100});
  // Larger than the layer, so a blank pixel at (60, 160) comes from culling and not from the
  // bitmap's edge.
  BitmapContext bitmap({320, 240}, 1.0, kBubbleClear);
  f.segment->drawSegmentInContext(bitmap.context());  // square 52..68 x 152..168
  EXPECT_EQ(bitmap.pixelAtPoint({60, 160}), 0u);
  // With the layer back over the bubble, only the empty flag can keep it from being drawn.
  f.series->setLayerFrame({0, 0, 320, 240});
  f.segment->setEmpty(true);
  f.segment->drawSegmentInContext(bitmap.context());
  f.segment->drawSegment(bitmap.context());
  EXPECT_EQ(bitmap.pixelAtPoint({60, 160}), 0u);
  EXPECT_EQ(f.segment->hitTest({60, 160}), -1);
}

TEST(KRBubbleSegmentTest, OutlandishRadiiDrawWithoutHarm) {
  BubbleFixture f;
  f.segment->setBorderColor(Color::blackColor());
  f.segment->setBorderWidth(1e300);
  for (const double r : {-5.0, 1e300, test_support::kInf, kNaN}) {
    BitmapContext bitmap({320, 240}, 1.0, kBubbleClear);
    f.segment->setSegmentRadius(r);
    f.segment->drawSegmentInContext(bitmap.context());
    // The touch is at the centre, so huge and infinite radii hit; -5 and NaN both fail r > 0 and
    // must miss.
    EXPECT_EQ(f.segment->hitTest({60, 160}), r > 0 ? 0 : -1) << r;
  }
}

TEST(KRBubbleSegmentTest, AnimatedBubbleGrowsInALayerFramedToItsSquare) {
  BubbleFixture f;
  auto grow = plat::ca::BasicAnimation::animationWithKeyPath("transform.scale");
  grow->setFromValue(0.0);
  grow->setToValue(1.0);
  grow->setDuration(1);
  // Must be in place before the draw, which is what creates the animation layer.
  f.series->segmentAnimation = grow;
  f.segment->setEnableAnimation(true);
  BitmapContext bitmap({320, 240}, 1.0, kBubbleClear);
  f.segment->drawSegmentInContext(bitmap.context());
  const auto layer = f.segment->actualAnimationLayer();
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->frame(), (Rect{52, 152, 16, 16}));
  // The layer draws in its own coordinates, so the centre at (60, 160) becomes (8, 8) once the
  // frame's origin (52, 152) is taken off.
  BitmapContext own({16, 16}, 1.0, kBubbleClear);
  layer->drawInContext(own.context());
  EXPECT_NE(own.pixelAtPoint({8, 8}), 0u);
}

}  // namespace
}  // namespace kr
