#include "engine/series/KRScatterSegment.h"

#include <gtest/gtest.h>

#include <cmath>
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
using test_support::kInf;
using test_support::kNaN;
using testing::TestSeries;

constexpr auto kScatterClear = plat::cg::Image::Background::Transparent;

// A test series (layer x = 20 + 40 x, layer y = 180 - 10 y) framed 320 x 240,
// holding one scatter mark at (1, 2): layer point (60, 160), 10 x 6 points.
struct ScatterFixture {
  std::shared_ptr<TestSeries> series = std::make_shared<TestSeries>();
  std::shared_ptr<KRScatterSegment> segment = std::make_shared<KRScatterSegment>();

  ScatterFixture() {
    series->setLayerFrame({0, 0, 320, 240});
    segment->setSeries(series);
    segment->setX(1);
    segment->setY(2);
    segment->setScatterWidth(10);
    segment->setScatterHeight(6);
    segment->setColor(Color::redColor());
    segment->setAlpha(1);
    series->segments().push_back(segment);
  }
};

TEST(KRScatterSegmentTest, StartsZeroed) {
  KRScatterSegment segment;
  EXPECT_EQ(segment.x(), 0);
  EXPECT_EQ(segment.y(), 0);
  EXPECT_EQ(segment.scatterWidth(), 0);
  EXPECT_EQ(segment.scatterHeight(), 0);
  EXPECT_EQ(segment.borderWidth(), 0);
  EXPECT_FALSE(segment.borderColor());
  // No series: no centre to hit, nothing to draw.
  EXPECT_EQ(segment.hitTest({0, 0}), -1);
  BitmapContext bitmap({20, 20}, 1.0, kScatterClear);
  segment.drawSegmentInContext(bitmap.context());
  EXPECT_EQ(bitmap.pixelAtPoint({0, 0}), 0u);
}

TEST(KRScatterSegmentTest, DrawsTheEllipseCentredOnThePoint) {
  ScatterFixture f;
  BitmapContext bitmap({320, 240}, 1.0, kScatterClear);
  f.series->drawInContext(bitmap.context());
  EXPECT_EQ(f.segment->segmentBounds(), (Rect{55, 157, 10, 6}));
  EXPECT_EQ(bitmap.pixelAtPoint({60, 160}), 0xFFFF0000u);
  EXPECT_LT(bitmap.pixelAtPoint({55, 157}) >> 24, 0x40u);  // the rectangle's corner
  EXPECT_EQ(bitmap.pixelAtPoint({60, 166}), 0u);
}

TEST(KRScatterSegmentTest, BorderIsStrokedCentredOnTheOutlineAndOnlyWithAWidth) {
  ScatterFixture f;
  f.segment->setScatterWidth(40);
  f.segment->setScatterHeight(40);
  f.segment->setBorderColor(Color::blueColor());
  {
    BitmapContext bitmap({320, 240}, 1.0, kScatterClear);
    f.segment->setBorderWidth(4);
    f.segment->drawSegmentInContext(bitmap.context());
    EXPECT_EQ(bitmap.pixelAtPoint({60, 160}), 0xFFFF0000u);
    EXPECT_EQ(bitmap.pixelAtPoint({60, 141}), 0xFF0000FFu);  // half the border outside
    EXPECT_EQ(bitmap.pixelAtPoint({60, 137}), 0u);
  }
  for (const double width : {0.0, -3.0, kNaN}) {
    BitmapContext bitmap({320, 240}, 1.0, kScatterClear);
    f.segment->setBorderWidth(width);
    f.segment->drawSegmentInContext(bitmap.context());
    EXPECT_EQ(bitmap.pixelAtPoint({60, 141}), 0xFFFF0000u) << width;
    EXPECT_EQ(bitmap.pixelAtPoint({60, 139}), 0u) << width;
  }
  // A clear border leaves the fill untouched, as no border does.
  f.segment->setBorderWidth(4);
  f.segment->setBorderColor(Color::clearColor());
  BitmapContext bitmap({320, 240}, 1.0, kScatterClear);
  f.segment->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(bitmap.pixelAtPoint({60, 141}), 0xFFFF0000u);
  EXPECT_EQ(bitmap.pixelAtPoint({60, 139}), 0u);
}

TEST(KRScatterSegmentTest, FillTakesTheSegmentAlpha) {
  ScatterFixture f;
  f.segment->setAlpha(0.5f);
  BitmapContext bitmap({320, 240}, 1.0, kScatterClear);
  f.segment->drawSegmentInContext(bitmap.context());
  const std::uint32_t pixel = bitmap.pixelAtPoint({60, 160});
  EXPECT_NEAR(static_cast<int>(pixel >> 24), 128, 2);
}

TEST(KRScatterSegmentTest, MarksOutsideTheSurfaceAreNotDrawn) {
  // The surface is 100 x 100; the context is larger, so a drawn mark would show.
  ScatterFixture f;
  f.series->setLayerFrame({0, 0, 100, 100});
  f.segment->setX(4);  // layer x 180
  f.segment->setY(2);
  BitmapContext bitmap({320, 240}, 1.0, kScatterClear);
  f.segment->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(f.segment->segmentBounds(), (Rect{175, 157, 10, 6}));
  EXPECT_EQ(bitmap.pixelAtPoint({180, 160}), 0u);
  // One that reaches into the surface is drawn whole.
  f.segment->setX(1.95);  // layer x 98
  f.segment->setY(10);    // layer y 80
  f.segment->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(bitmap.pixelAtPoint({101, 80}), 0xFFFF0000u);
}

TEST(KRScatterSegmentTest, HitsInsideTheEllipseOnly) {
  ScatterFixture f;
  struct Case {
    plat::cg::Point at;
    std::int64_t expected;
  };
  const Case cases[] = {
      {{60, 160}, 0},       // centre
      {{65, 160}, 0},       // on the ellipse, 5 right
      {{60, 163}, 0},       // on the ellipse, 3 below
      {{60, 155}, -1},      // 5 above: beyond the height
      {{64.5, 162.5}, -1},  // inside the rectangle, outside the ellipse
      {{65.01, 160}, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f.segment->hitTest(c.at), c.expected) << c.at.x << "," << c.at.y;
  }
}

TEST(KRScatterSegmentTest, HitAnswersThePositionInTheSeries) {
  ScatterFixture f;
  auto other = std::make_shared<KRScatterSegment>();
  other->setSeries(f.series);
  other->setIndex(7);  // the index is not the answer; the position is
  f.series->segments().insert(f.series->segments().begin(), other);
  EXPECT_EQ(f.segment->hitTest({60, 160}), 1);
  // A segment the series no longer lists is not found.
  f.series->segments().clear();
  EXPECT_EQ(f.segment->hitTest({60, 160}), -1);
}

TEST(KRScatterSegmentTest, BadGeometryIsNeverHit) {
  ScatterFixture f;
  // A touch outside the series layer misses even inside the ellipse.
  f.segment->setX(-0.4);  // centre x 4: the ellipse reaches past the left edge
  EXPECT_EQ(f.segment->hitTest({-0.5, 160}), -1);
  EXPECT_EQ(f.segment->hitTest({0, 160}), 0);
  f.segment->setX(1);
  // Zero, NaN and infinite sizes never hit; a negative size acts as its magnitude.
  for (const double w : {0.0, kNaN}) {
    f.segment->setScatterWidth(w);
    EXPECT_EQ(f.segment->hitTest({60, 160}), -1) << w;
    EXPECT_EQ(f.segment->hitTest({61, 160}), -1) << w;
  }
  f.segment->setScatterWidth(-10);
  EXPECT_EQ(f.segment->hitTest({64, 160}), 0);
  f.segment->setScatterWidth(10);
  // A centre that is not finite.
  f.segment->setY(kInf);
  EXPECT_EQ(f.segment->hitTest({60, 160}), -1);
  BitmapContext bitmap({320, 240}, 1.0, kScatterClear);
  f.segment->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(bitmap.pixelAtPoint({60, 160}), 0u);
}

TEST(KRScatterSegmentTest, EmptySegmentIsNeitherDrawnNorHit) {
  ScatterFixture f;
  f.segment->setEmpty(true);
  f.segment->setY(0);  // where a y of 0 would put it: (60, 180)
  EXPECT_EQ(f.segment->hitTest({60, 180}), -1);
  BitmapContext bitmap({320, 240}, 1.0, kScatterClear);
  f.series->drawInContext(bitmap.context());
  EXPECT_EQ(bitmap.pixelAtPoint({60, 180}), 0u);
}

TEST(KRScatterSegmentTest, AnimatedMarkDrawsThroughALayerFramedToItsEllipse) {
  ScatterFixture f;
  auto grow = plat::ca::BasicAnimation::animationWithKeyPath("transform.scale");
  grow->setFromValue(0.0);
  grow->setToValue(1.0);
  grow->setDuration(1);
  f.series->segmentAnimation = grow;
  f.segment->setEnableAnimation(true);
  BitmapContext bitmap({320, 240}, 1.0, kScatterClear);
  f.segment->drawSegmentInContext(bitmap.context());
  const auto layer = f.segment->actualAnimationLayer();
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->frame(), (Rect{55, 157, 10, 6}));
  EXPECT_EQ(layer->superlayer(), f.series->seriesRenderingSurface());
  // The layer draws the mark in its own coordinates.
  EXPECT_EQ(f.segment->segmentBounds(), (Rect{0, 0, 10, 6}));
  EXPECT_EQ(bitmap.pixelAtPoint({60, 160}), 0u);
  BitmapContext own({10, 6}, 1.0, kScatterClear);
  layer->drawInContext(own.context());
  EXPECT_EQ(own.pixelAtPoint({5, 3}), 0xFFFF0000u);
}

}  // namespace
}  // namespace kr

namespace kr {
namespace {

// Marks put the caller's colours and width back by hand instead of through a saved state; the
// picture is the one the saved state gave, pixel for pixel (no tolerance): overlapping
// translucent marks with and without a border, and the context keeps its colours and width.
TEST(KRScatterSegmentTest, MarksPaintAsWithASavedState) {
  for (const double border : {0.0, 1.5}) {
    SCOPED_TRACE(border);
    BitmapContext drawn({200, 200});
    BitmapContext saved({200, 200});
    const auto fill = Color::rgba(0.1, 0.3, 0.8, 0.6);
    const auto stroke = Color::rgba(0.9, 0.2, 0.1, 0.5);
    drawn.context().setFillColor(Color::greenColor());
    drawn.context().setStrokeColor(Color::blackColor());
    drawn.context().setLineWidth(3);
    for (int i = 0; i < 300; ++i) {
      const Rect r{10 + std::fmod(i * 37.31, 170), 10 + std::fmod(i * 23.77, 170),
                   3 + (i % 5) * 1.7, 2 + (i % 3) * 2.3};
      KRFillAndStrokeMarkEllipse(drawn.context(), r, fill, stroke, border);
      plat::cg::Context& context = saved.context();
      context.save();
      context.setFillColor(fill);
      context.fillEllipseInRect(r);
      if (border > 0) {
        context.setStrokeColor(stroke);
        context.setLineWidth(border);
        context.strokeEllipseInRect(r);
      }
      context.restore();
    }
    EXPECT_EQ(drawn.context().fillColor(), Color::greenColor());
    EXPECT_EQ(drawn.context().strokeColor(), Color::blackColor());
    EXPECT_EQ(drawn.context().lineWidth(), 3);
    int differing = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        const plat::cg::Point p(x + 0.5, y + 0.5);
        if (drawn.pixelAtPoint(p) != saved.pixelAtPoint(p)) ++differing;
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
}  // namespace kr
