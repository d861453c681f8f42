/*
 * Checks how one indicator segment turns data values into drawing: a run of line values is thinned
 * to plotting points and stroked, a histogram column is filled, and both can be animated. The
 * fixture gives an indicator two axes set by hand and no chart, so expected coordinates can be
 * worked out on paper. A draw call fills the plotting points, the bounds and, with animation
 * enabled, a layer, so it comes before the reads of those results. While a segment animates, its
 * drawing goes to that layer and the bitmap stays white; once the animation ends, drawing goes to
 * the bitmap again.
 */
#include "engine/indicators/KRTechnicalIndicatorSegment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/indicators/KRChartIndicatorAnimationLayer.h"
#include "engine/indicators/KRMACDIndicator.h"
#include "engine/indicators/KRMovingAverageIndicators.h"
#include "platform/animation/Animation.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Screen.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::BitmapContext;
using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;

// Pixels are compared for exact equality, so one that is only partly covered and blended with the
// white background matches neither constant.
constexpr std::uint32_t kSegmentRed = 0xFFFF0000;
constexpr std::uint32_t kSegmentWhite = 0xFFFFFFFF;

// An indicator on its own axes over 0 .. 10 both ways, laid out on a 200 x 200
// surface: x = 20 v, y = 200 - 20 v. One point covers 0.05 along either axis.
struct SegmentFixture {
  std::shared_ptr<KRSMAIndicator> indicator = std::make_shared<KRSMAIndicator>();
  std::shared_ptr<KRNumericalAxis> x = KRNumericalAxis::make();
  std::shared_ptr<KRNumericalAxis> y = KRNumericalAxis::make();

  SegmentFixture() {
    indicator->setXAxis(x);
    indicator->setYAxis(y);
    for (const auto& axis : {x, y}) {
      axis->setVisibleRange(KRDoubleRange(0, 10));
      axis->setArrangeRect({0, 0, 200, 200});
    }
    indicator->setLayerFrame({0, 0, 200, 200});
    indicator->setLineWidth(2);
  }

  // The segment is also appended to the indicator's own segments, which column() does not do. With
  // a width of 2, a level line on a whole coordinate covers one full pixel row on either side: y =
  // 100 fills the rows from 99 to 101. The animation duration is left for the test to set.
  std::shared_ptr<KRTechnicalIndicatorSegment> line(std::vector<double> xs,
                                                    std::vector<double> ys) {
    auto segment = std::make_shared<KRTechnicalIndicatorSegment>();
    segment->setIndicator(indicator);
    segment->xValues() = std::move(xs);
    segment->yValues() = std::move(ys);
    segment->setColor(Color::redColor());
    segment->setLineWidth(2);
    indicator->segments().push_back(segment);
    return segment;
  }

  // The column is one unit wide around x and runs from y1, the value, to y2, the zero line. For x
  // = 2 and value 3 that is 1.5 to 2.5 by 0 to 3.
  std::shared_ptr<KRTechnicalIndicatorSegment> column(double x, double value) {
    auto segment = std::make_shared<KRTechnicalIndicatorSegment>();
    segment->setIndicator(indicator);
    segment->setX1(x - 0.5);
    segment->setX2(x + 0.5);
    segment->setY1(value);
    segment->setY2(0);
    segment->setColor(Color::redColor());
    segment->setAnimationDuration(1);
    return segment;
  }
};

// The white fill gives undrawn pixels a known value, so a test can also assert that a spot was
// left alone.
BitmapContext whiteBitmap() {
  BitmapContext bitmap({200, 200});
  bitmap.context().setFillColor(Color::whiteColor());
  bitmap.context().fillRect({0, 0, 200, 200});
  return bitmap;
}

// The sign of the size counts: {110, 120, 20, -20} does not match {110, 100, 20, 20}, although
// both cover the same area. The tolerance absorbs rounding in the axis mapping.
void expectRectNear(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-6);
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-6);
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-6);
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-6);
}

// Samples the centre of each pixel on the 200 x 200 surface, from 0.5 to 199.5. Only pure red is
// counted, so blended edge pixels make the result smaller than the area touched.
int redPixels(const BitmapContext& bitmap) {
  int count = 0;
  for (double px = 0.5; px < 200; px += 1) {
    for (double py = 0.5; py < 200; py += 1)
      count += bitmap.pixelAtPoint({px, py}) == kSegmentRed ? 1 : 0;
  }
  return count;
}

TEST(KRTechnicalIndicatorSegmentTest, ThinsToAboutOneVertexPerPointOfMovement) {
  SegmentFixture f;
  // Pins the mapping the numbers below rely on: 20 * 1 = 20 and 200 - 20 * 2 = 160.
  ASSERT_EQ(f.indicator->transformVisiblePointForXValueAndYValue(1, 2), (Point{20, 160}));
  // 1001 values across the x range on a flat line: at most one per point.
  std::vector<double> xs, ys;
  for (int i = 0; i <= 1000; ++i) {
    xs.push_back(i / 100.0);
    ys.push_back(5);
  }
  auto dense = f.line(xs, ys);
  auto bitmap = whiteBitmap();
  dense->drawSegmentInContext(bitmap.context());
  // Values lie 0.01 apart and a point covers 0.05, so about every fifth is kept, near 200 in all.
  // If rounding makes the fifth fall just short, every sixth still gives about 166, hence the
  // lower bound of 150.
  EXPECT_GE(dense->plottingPoints().size(), 150u);
  EXPECT_LE(dense->plottingPoints().size(), 201u);
  EXPECT_GT(dense->plottingPoints().back().x, 199);

  // A slow drift moves in steps of a point; the last value, too close to the
  // last drawn one, is dropped.
  auto drift = f.line({0, 0.03, 0.06, 0.09, 0.1}, {1, 1, 1, 1, 1});
  drift->drawSegmentInContext(bitmap.context());
  // The value at 0 starts the run and is not among the plotting points. From it 0.03 is 0.6 of a
  // point away and is skipped, while 0.06 is 1.2 away and is kept. From there 0.09 and 0.1 are
  // only 0.6 and 0.8 away.
  ASSERT_EQ(drift->plottingPoints().size(), 1u);
  EXPECT_EQ(drift->plottingPoints()[0],
            f.indicator->transformVisiblePointForXValueAndYValue(0.06, 1));
  // A move along y alone counts as well.
  auto rise = f.line({1, 1, 1}, {1, 1.02, 1.2});
  rise->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(rise->plottingPoints().size(), 1u);

  // An axis without extent keeps every value.
  f.x->setArrangeRect({0, 0, 0, 200});
  drift->drawSegmentInContext(bitmap.context());
  // Four are the five values less the starting one. The earlier single point is not added to them,
  // because each draw builds the list anew.
  EXPECT_EQ(drift->plottingPoints().size(), 4u);

  // Transposed, each axis is measured along its own direction: a vertical x
  // axis 400 points tall halves the x step.
  f.x->setOrientation(KRAxisOrientation::Vertical);
  f.x->setArrangeRect({0, 0, 0, 400});
  f.indicator->setIsTransposed(true);
  // One point now covers 10 / 400 = 0.025, so each step of 0.03 is enough by itself.
  auto steps = f.line({0, 0.03, 0.06}, {1, 1, 1});
  steps->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(steps->plottingPoints().size(), 2u);
}

TEST(KRTechnicalIndicatorSegmentTest, ANoisyRunStrokesAtMostFourVerticesPerPixelColumn) {
  SegmentFixture f;
  // 10,000 values zigzagging across the plot: the thinning keeps them all.
  std::vector<double> xs, ys;
  for (int i = 0; i < 10000; ++i) {
    xs.push_back(i / 1000.0);
    ys.push_back(i % 2 == 0 ? 1 : 9);
  }
  auto noisy = f.line(xs, ys);
  // Animation is enabled so that the stroked path ends up on a layer, where its vertices can be
  // counted.
  noisy->setEnableAnimation(true);
  auto bitmap = whiteBitmap();
  noisy->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(noisy->plottingPoints().size(), 9999u);
  ASSERT_TRUE(noisy->actualAnimationLayer());
  const auto& path = noisy->actualAnimationLayer()->path();
  ASSERT_TRUE(path);
  // One device pixel column per 1 / scale point across 200 points, each with
  // its first, lowest, highest and last value.
  const auto columns = static_cast<std::size_t>(200 * plat::ui::Screen::main().scale());
  EXPECT_LE(path->points().size(), 4 * (columns + 1));
  EXPECT_GE(path->points().size(), 2 * columns);
  const auto box = path->boundingBox();
  // The value 9 maps to y 20 and 1 to y 180, so reducing the columns must not lose the extremes.
  EXPECT_NEAR(box.minY(), 20, 1e-9);
  EXPECT_NEAR(box.maxY(), 180, 1e-9);
}

TEST(KRTechnicalIndicatorSegmentTest, StrokesTheRunAndNothingForASingleValue) {
  SegmentFixture f;
  // Drawn first, while the bitmap is blank, since the count covers the whole surface.
  auto single = f.line({5}, {5});
  auto bitmap = whiteBitmap();
  single->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(redPixels(bitmap), 0);

  auto run = f.line({0, 5, 10}, {5, 5, 5});
  run->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(bitmap.pixelAtPoint({50.5, 100.5}), kSegmentRed);
  EXPECT_EQ(bitmap.pixelAtPoint({150.5, 99.5}), kSegmentRed);
  EXPECT_EQ(bitmap.pixelAtPoint({100.5, 110.5}), kSegmentWhite);
  EXPECT_EQ(run->segmentBounds(), (Rect{0, 0, 200, 200}));

  // Axes that map nowhere never reach the context as coordinates.
  f.x->setVisibleRange(KRDoubleRange(test_support::kNaN, 1));
  auto lost = f.line({0, 5}, {1, 2});
  lost->drawSegmentInContext(bitmap.context());
}

TEST(KRTechnicalIndicatorSegmentTest, ColumnsFillFromTheZeroLineAndFlatOnesShowNothing) {
  SegmentFixture f;
  auto bitmap = whiteBitmap();
  auto up = f.column(2, 3);  // x 30 .. 50, y 140 .. 200
  up->drawHistogramSegmentInContext(bitmap.context());
  expectRectNear(up->segmentBounds(), {30, 140, 20, 60});
  EXPECT_EQ(bitmap.pixelAtPoint({40.5, 150.5}), kSegmentRed);
  EXPECT_EQ(bitmap.pixelAtPoint({40.5, 130.5}), kSegmentWhite);

  f.y->setVisibleRange(KRDoubleRange(-10, 10));  // zero line at y 100
  auto down = f.column(6, -2);                   // x 110 .. 130, y 100 .. 120
  auto second = whiteBitmap();
  down->drawHistogramSegmentInContext(second.context());
  // The bounds start at the edge of the value and lead to the zero line, so a negative value gives
  // a negative height.
  expectRectNear(down->segmentBounds(), {110, 120, 20, -20});
  EXPECT_EQ(second.pixelAtPoint({120.5, 110.5}), kSegmentRed);
  EXPECT_EQ(second.pixelAtPoint({120.5, 90.5}), kSegmentWhite);

  auto flat = f.column(4, 0);
  // A fresh bitmap is needed because redPixels would also count the columns drawn earlier.
  auto third = whiteBitmap();
  flat->drawHistogramSegmentInContext(third.context());
  EXPECT_EQ(redPixels(third), 0);
}

TEST(KRTechnicalIndicatorSegmentTest, RevealRunsAlongTheXAxisInEveryOrientation) {
  const struct {
    bool transposed;
    bool inversed;
    const char* keyPath;
    plat::ca::AnimationValue from;
    plat::ca::AnimationValue to;
    Point anchor;
    Point position;
  } cases[] = {
      {false, false, "bounds.size.width", 0.0, 200.0, {0, 0}, {0, 0}},
      {false, true, "bounds", Rect{200, 0, 0, 100}, Rect{0, 0, 200, 100}, {1, 0}, {200, 0}},
      {true, false, "bounds", Rect{0, 100, 200, 0}, Rect{0, 0, 200, 100}, {0, 1}, {0, 100}},
      {true, true, "bounds.size.height", 0.0, 100.0, {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SegmentFixture f;
    f.indicator->setLayerFrame({0, 0, 200, 100});
    f.indicator->setIsTransposed(c.transposed);
    f.x->setIsInversed(c.inversed);
    auto segment = f.line({0, 10}, {1, 2});
    segment->setAnimationDuration(1.5);
    segment->setSegmentBounds({0, 0, 200, 100});
    // Without animation enabled there is no animation object, even though duration and bounds are
    // set.
    EXPECT_FALSE(segment->animationForIndicator(*f.indicator));
    segment->setEnableAnimation(true);
    auto animation = std::dynamic_pointer_cast<plat::ca::BasicAnimation>(
        segment->animationForIndicator(*f.indicator));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->keyPath(), c.keyPath);
    EXPECT_EQ(animation->fromValue(), c.from);
    EXPECT_EQ(animation->toValue(), c.to);
    EXPECT_EQ(animation->duration(), 1.5);
    EXPECT_FALSE(animation->isRemovedOnCompletion());
    EXPECT_EQ(segment->animationLayer()->anchorPoint(), c.anchor);
    EXPECT_EQ(segment->animationLayer()->position(), c.position);
  }
}

TEST(KRTechnicalIndicatorSegmentTest, ColumnsGrowOutOfTheZeroLine) {
  SegmentFixture f;
  f.y->setVisibleRange(KRDoubleRange(-10, 10));  // zero line at y 100
  auto down = f.column(6, -2);
  down->setEnableAnimation(true);
  auto bitmap = whiteBitmap();
  down->drawHistogramSegmentInContext(bitmap.context());
  const auto layer = down->actualAnimationLayer();
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->superlayer(), f.indicator->indicatorRenderingSurface());
  EXPECT_EQ(layer->segment(), down);
  // Framed on the column, then anchored on its far edge at the zero line.
  expectRectNear(layer->bounds(), {0, 0, 20, 20});
  EXPECT_NEAR(layer->position().x, 120, 1e-6);
  // Drawing on the layer leaves the bounds in the layer's own coordinates, with the negative
  // height made positive.
  expectRectNear(down->segmentBounds(), {0, 0, 20, 20});
  EXPECT_EQ(down->clipRect(), down->segmentBounds());
  EXPECT_EQ(layer->anchorPoint(), (Point{0.5, 1}));
  EXPECT_EQ(redPixels(bitmap), 0);  // drawn on its own layer, not into the surface

  // The grow runs from the zero line to the lower edge of the column.
  down->setSegmentBounds({110, 120, 20, -20});
  auto group = std::dynamic_pointer_cast<plat::ca::AnimationGroup>(
      down->animationForHistogramSegment(*down));
  ASSERT_TRUE(group);
  ASSERT_EQ(group->animations().size(), 2u);
  auto scale = std::dynamic_pointer_cast<plat::ca::BasicAnimation>(group->animations()[0]);
  auto position = std::dynamic_pointer_cast<plat::ca::BasicAnimation>(group->animations()[1]);
  EXPECT_EQ(scale->keyPath(), "transform.scale.y");
  EXPECT_EQ(position->keyPath(), "position.y");
  EXPECT_EQ(position->fromValue(), plat::ca::AnimationValue(100.0));
  // The anchor is the bottom edge, so the position has to travel while the column scales. At half
  // height the bottom is at 110 and the top still at 100, on the zero line.
  EXPECT_EQ(position->toValue(), plat::ca::AnimationValue(120.0));

  f.indicator->setIsTransposed(true);
  // Transposed, the column lies along x: the value edge is at 100 and the negative width leads
  // back to 80. The anchor therefore moves to the right edge.
  down->setSegmentBounds({100, 30, -20, 10});
  group = std::dynamic_pointer_cast<plat::ca::AnimationGroup>(
      down->animationForHistogramSegment(*down));
  position = std::dynamic_pointer_cast<plat::ca::BasicAnimation>(group->animations()[1]);
  EXPECT_EQ(position->keyPath(), "position.x");
  EXPECT_EQ(position->toValue(), plat::ca::AnimationValue(100.0));
  EXPECT_EQ(down->animationLayer()->anchorPoint(), (Point{1, 0.5}));
}

TEST(KRTechnicalIndicatorSegmentTest, AnAnimationThatEndsReturnsToDirectDrawing) {
  // Declared before the fixture, so it is destroyed after it and the layers never outlive the
  // virtual clock.
  plat::ns::ScopedVirtualRunLoop loop;
  SegmentFixture f;
  f.indicator->setNeedToAnimateIndicator(true);
  auto segment = f.line({0, 5, 10}, {5, 6, 5});
  segment->setEnableAnimation(true);
  segment->setAnimationDuration(0.5);
  auto bitmap = whiteBitmap();
  segment->drawSegmentInContext(bitmap.context());
  // Holding the layer here keeps it alive after the segment lets go of it, so its removal from the
  // surface can be checked.
  const auto layer = segment->actualAnimationLayer();
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->superlayer(), f.indicator->indicatorRenderingSurface());
  EXPECT_TRUE(layer->path());
  EXPECT_EQ(layer->strokeColor(), Color::redColor());
  EXPECT_EQ(redPixels(bitmap), 0);

  // One second passes the duration of 0.5, and running until idle lets the completion work finish
  // before the state is read.
  loop->advance(1);
  loop->runUntilIdle();
  EXPECT_FALSE(segment->actualAnimationLayer());
  EXPECT_FALSE(layer->superlayer());
  EXPECT_FALSE(segment->enableAnimation());
  EXPECT_FALSE(f.indicator->needToAnimateIndicator());
  segment->drawSegmentInContext(bitmap.context());
  // The bound is loose because the run slopes and many of its pixels are blended.
  EXPECT_GT(redPixels(bitmap), 100);
}

}  // namespace
}  // namespace kr
