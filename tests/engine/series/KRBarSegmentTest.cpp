#include "engine/series/KRBarSegment.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics/BitmapContext.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::BitmapContext;
using plat::cg::Color;
using plat::cg::Rect;
using testing::TestSeries;

constexpr std::uint32_t kBarWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBarRed = 0xFFFF0000;
constexpr std::uint32_t kBarBlue = 0xFF0000FF;

// The test transform answers (20 + 40 x, 180 - 10 y); a bar reads the first
// coordinate as its vertical position and the second as the horizontal one.
// The bar at x 1 (slot -0.4 .. 0.4) from 0 to 10 spans y 44 .. 76 and
// x 80 .. 180.
struct BarFixture {
  std::shared_ptr<TestSeries> series = std::make_shared<TestSeries>();
  std::shared_ptr<KRBarSegment> segment = std::make_shared<KRBarSegment>();

  BarFixture() {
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

TEST(KRBarSegmentTest, ReadsTheTransformCrosswise) {
  BarFixture f;
  BitmapContext bitmap({200, 200});
  f.segment->drawSegmentInContext(bitmap.context());
  EXPECT_DOUBLE_EQ(f.segment->top(), 76);     // x2's first coordinate
  EXPECT_DOUBLE_EQ(f.segment->bottom(), 44);  // x1's
  EXPECT_DOUBLE_EQ(f.segment->left(), 180);   // the base's second coordinate
  EXPECT_DOUBLE_EQ(f.segment->right(), 80);   // the value's
  EXPECT_EQ(f.segment->segmentBounds(), Rect(180, 76, -100, -32));
  EXPECT_EQ(bitmap.pixelAtPoint({130, 60}), kBarRed);
  EXPECT_EQ(bitmap.pixelAtPoint({80.5, 60}), kBarBlue);
  EXPECT_EQ(bitmap.pixelAtPoint({130, 44.5}), kBarBlue);
  EXPECT_EQ(bitmap.pixelAtPoint({79.5, 60}), kBarWhite);
  EXPECT_EQ(bitmap.pixelAtPoint({130, 43.5}), kBarWhite);
  EXPECT_EQ(bitmap.pixelAtPoint({130, 76.5}), kBarWhite);
  EXPECT_EQ(f.segment->hitTest({130, 60}), 0);
  EXPECT_EQ(f.segment->hitTest({80, 60}), -1);
  EXPECT_EQ(f.segment->hitTest({130, 44}), -1);
}

TEST(KRBarSegmentTest, ABarOutsideTheLayerIsNotDrawn) {
  BarFixture f;
  f.segment->setX1(9.6);  // vertical 404 .. 436: below the 200-point layer
  f.segment->setX2(10.4);
  BitmapContext bitmap({200, 500});
  f.segment->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(bitmap.pixelAtPoint({130, 420}), kBarWhite);
  // Its edges are still those of the draw, so a hit test finds it where it is.
  EXPECT_EQ(f.segment->hitTest({130, 420}), 0);
  // Once the layer reaches it, it draws.
  f.series->setLayerFrame({0, 0, 200, 500});
  f.segment->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(bitmap.pixelAtPoint({130, 420}), kBarRed);
}

TEST(KRBarSegmentTest, AZeroThicknessBarIsNotStroked) {
  BarFixture f;
  f.segment->setX2(0.6);  // top == bottom: no thickness
  BitmapContext bitmap({200, 200});
  f.segment->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(bitmap.pixelAtPoint({130, 44}), kBarWhite);
  EXPECT_EQ(bitmap.pixelAtPoint({130, 43.5}), kBarWhite);
}

TEST(KRBarSegmentTest, EmptyOrNonFiniteBarsDrawNothing) {
  for (int c = 0; c < 3; ++c) {
    BarFixture f;
    if (c == 0) f.segment->setEmpty(true);
    if (c == 1) f.segment->setY1(test_support::kNaN);
    if (c == 2) f.segment->setX1(test_support::kInf);
    BitmapContext bitmap({200, 200});
    f.segment->drawSegmentInContext(bitmap.context());
    EXPECT_EQ(bitmap.pixelAtPoint({130, 60}), kBarWhite) << c;
    EXPECT_EQ(f.segment->hitTest({130, 60}), -1) << c;
  }
}

}  // namespace
}  // namespace kr
