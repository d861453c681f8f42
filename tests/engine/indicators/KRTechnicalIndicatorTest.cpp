/*
 * Drives a bare indicator through a chart placed in a window and checks that its rendering
 * surface, axes, segments, animation layers and change flags stay in step. Layout and display work
 * waits on the fixture's virtual run loop, so the tests drain it to clear pending marks, change
 * one thing, and read the flags before draining again. The chart is shared state: the indicator
 * hangs its surface on the chart's layer, adds its own axes to the chart's list and merges its
 * point distance into the chart's width.
 */
#include "engine/indicators/KRTechnicalIndicator.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/indicators/KRChartIndicatorAnimationLayer.h"
#include "engine/indicators/KRTechnicalIndicatorSegment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"

namespace kr {
namespace {

using plat::cg::Rect;
using plat::ns::Value;

class KRTechnicalIndicatorTest : public ::testing::Test {
 protected:
  // The body runs after the members declared below are built, so window and chart already exist
  // here.
  KRTechnicalIndicatorTest() { window->addSubview(chart); }

  // Points at the x values, as the indicator kinds would load them.
  void load(const std::vector<Value>& xs) {
    // Both lists are emptied first because one test loads several sets in a row, and leftover
    // points would add distances of their own.
    indicator->dataPoints().clear();
    indicator->xValues().removeAllObjects();
    for (const auto& x : xs) {
      indicator->dataPoints().push_back(KRChartDataPoint::makeWithXValueAndYValue(x, Value()));
      indicator->xValues().addObject(x);
    }
  }

  // Declared first, so it is built before the window and chart and destroyed after them.
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(Rect(0, 0, 300, 450));
  std::shared_ptr<KRChart> chart = KRChart::make();
  std::shared_ptr<KRTechnicalIndicator> indicator = std::make_shared<KRTechnicalIndicator>();
};

TEST_F(KRTechnicalIndicatorTest, Defaults) {
  EXPECT_TRUE(indicator->visible());
  EXPECT_EQ(indicator->lineWidth(), 1);
  EXPECT_EQ(indicator->animationDuration(), 1);
  EXPECT_TRUE(indicator->needToCreateSegments());
  EXPECT_FALSE(indicator->canAnimate());
  EXPECT_FALSE(indicator->xRange());
  const auto& surface = indicator->indicatorRenderingSurface();
  // Fatal on failure, since the next lines dereference the surface.
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->zPosition(), 10);
  EXPECT_TRUE(surface->needsDisplayOnBoundsChange());
  EXPECT_TRUE(surface->delegate());
  EXPECT_FALSE(indicator->actualXAxis());
}

TEST_F(KRTechnicalIndicatorTest, SetChartMovesTheSurfaceAndRegistersOwnAxesOnce) {
  auto x = KRNumericalAxis::make();
  auto y = KRNumericalAxis::make();
  indicator->setXAxis(x);
  indicator->setYAxis(y);
  EXPECT_EQ(x->orientation(), KRAxisOrientation::Horizontal);
  EXPECT_EQ(y->orientation(), KRAxisOrientation::Vertical);
  EXPECT_EQ(x->associatedAxis(), y);
  EXPECT_EQ(y->associatedAxis(), x);

  indicator->setChart(chart);
  // The repeated call is deliberate: a second registration would make the chart's list four axes
  // long and fail the comparison below.
  indicator->setChart(chart);
  EXPECT_EQ(indicator->indicatorRenderingSurface()->superlayer(), chart->layer());
  // Comparing whole vectors pins the order as well as the count: the y axis comes before the x
  // axis.
  EXPECT_EQ(chart->axes(), (std::vector<std::shared_ptr<KRAxis>>{y, x}));
  EXPECT_EQ(x->chart(), chart);
  EXPECT_EQ(indicator->actualXAxis(), x);

  auto other = KRChart::make();
  indicator->setChart(other);
  EXPECT_EQ(indicator->indicatorRenderingSurface()->superlayer(), other->layer());
  indicator->setChart(nullptr);
  EXPECT_FALSE(indicator->indicatorRenderingSurface()->superlayer());

  // Without own axes the chart's axes stand in.
  auto plain = std::make_shared<KRTechnicalIndicator>();
  auto primary = KRNumericalAxis::make();
  chart->setPrimaryAxis(primary);
  plain->setChart(chart);
  EXPECT_EQ(plain->actualXAxis(), primary);
  // The chart was given a primary axis and nothing for y, so there is no y axis to fall back on.
  EXPECT_FALSE(plain->actualYAxis());
}

TEST_F(KRTechnicalIndicatorTest, FramingRemovalAndDisplayRequests) {
  indicator->setChart(chart);
  loop->runUntilIdle();
  const auto& surface = indicator->indicatorRenderingSurface();
  indicator->setLayerFrame({10, 20, 100, 50});
  EXPECT_EQ(surface->frame(), Rect(10, 20, 100, 50));
  EXPECT_EQ(indicator->layerFrame(), Rect(10, 20, 100, 50));

  // The surface redisplays on a bounds change, so the new frame may have marked it. Draining here
  // lets the next check show that the request alone marks nothing while neither refresh flag is
  // set.
  loop->runUntilIdle();
  indicator->needsLayoutAndDisplay();
  EXPECT_FALSE(surface->needsDisplay());
  chart->setRequiredIndicatorRefresh(true);
  indicator->needsLayoutAndDisplay();
  EXPECT_TRUE(surface->needsDisplay());
  loop->runUntilIdle();
  // Switching the chart's flag off leaves the indicator's own flag as the sole reason for the next
  // mark, which shows that either one is enough.
  chart->setRequiredIndicatorRefresh(false);
  indicator->setRequiredIndicatorRefresh(true);
  indicator->needsLayoutAndDisplay();
  EXPECT_TRUE(surface->needsDisplay());
  loop->runUntilIdle();
  indicator->needsDisplay();
  EXPECT_TRUE(surface->needsDisplay());

  indicator->removeLayers();
  EXPECT_FALSE(surface->superlayer());
}

TEST_F(KRTechnicalIndicatorTest, AnimationSwitches) {
  auto line = std::make_shared<KRTechnicalIndicatorSegment>();
  auto column = std::make_shared<KRTechnicalIndicatorSegment>();
  indicator->segments().push_back(line);
  indicator->histogramSegments().push_back(column);
  indicator->setAnimationDuration(2.5);
  indicator->setEnableAnimation(true);
  EXPECT_TRUE(indicator->canAnimate());
  indicator->animate();
  EXPECT_TRUE(line->enableAnimation());
  EXPECT_TRUE(column->enableAnimation());
  EXPECT_EQ(line->animationDuration(), 2.5);

  auto layer = KRChartIndicatorAnimationLayer::layer();
  auto columnLayer = KRChartIndicatorAnimationLayer::layer();
  // The layers are attached by hand and then handed to the segments, because stopAnimation finds
  // them through the segments. It must detach the layer from the surface and also clear the
  // segment's reference to it.
  indicator->indicatorRenderingSurface()->addSublayer(layer);
  indicator->indicatorRenderingSurface()->addSublayer(columnLayer);
  line->setActualAnimationLayer(layer);
  column->setActualAnimationLayer(columnLayer);
  indicator->stopAnimation();
  EXPECT_FALSE(layer->superlayer());
  EXPECT_FALSE(columnLayer->superlayer());
  EXPECT_FALSE(line->actualAnimationLayer());
  EXPECT_FALSE(column->actualAnimationLayer());
  // Animation was enabled above, so stopping also turns the switch off again.
  EXPECT_FALSE(indicator->canAnimate());
}

// A recomputation in the middle of the entry animation (new prices, a new period) drops the old
// segments; their animation layers must leave the surface with them.
TEST_F(KRTechnicalIndicatorTest, ARecomputationTakesTheOldAnimationLayersAlong) {
  // The using declaration makes beginComputation public in this struct so the test can call it
  // directly.
  struct Recomputing : KRTechnicalIndicator {
    using KRTechnicalIndicator::beginComputation;
  };
  auto recomputing = std::make_shared<Recomputing>();
  const auto& surface = *recomputing->indicatorRenderingSurface();
  // Two layers go in per round, so a recomputation that left them behind would end with 200
  // sublayers instead of none.
  for (int round = 0; round < 100; ++round) {
    auto line = std::make_shared<KRTechnicalIndicatorSegment>();
    auto column = std::make_shared<KRTechnicalIndicatorSegment>();
    for (const auto& segment : {line, column}) {
      auto layer = KRChartIndicatorAnimationLayer::layer();
      recomputing->indicatorRenderingSurface()->addSublayer(layer);
      segment->setActualAnimationLayer(layer);
    }
    recomputing->segments().push_back(line);
    recomputing->histogramSegments().push_back(column);
    // Called while the segments still hold their layers; this must empty both segment lists and
    // detach the layers in one go.
    recomputing->beginComputation(0, 1);
  }
  EXPECT_TRUE(surface.sublayers().empty());
  EXPECT_TRUE(recomputing->segments().empty());
  EXPECT_TRUE(recomputing->histogramSegments().empty());
}

// The smallest usable distance between the points is merged into the width the chart already
// holds. With points 0, 10, 30 the distance is 10: a held width of 4 wins as the smaller, while
// 0.5 counts as not set and gives way to 10.
TEST_F(KRTechnicalIndicatorTest, MinDeltaMergesIntoTheChartsWidth) {
  indicator->setChart(chart);
  struct Case {
    std::vector<double> xs;
    // The width the chart holds before the merge; expected is the width after it.
    double chartWidth;
    double expected;
  };
  // Larger than any distance in the table, so the merged result shows the indicator's own value.
  const double fltMax = static_cast<double>(FLT_MAX);
  for (const Case& c :
       std::vector<Case>{{{1, 2, 2, 4}, 5, 1},         // smallest non-zero distance
                         {{0, 10, 30}, 0.5, 10},       // a width at or below 1 is replaced
                         {{0, 10, 30}, 4, 4},          // a larger one keeps the smaller
                         {{3}, fltMax, 1},             // a single point merges 1
                         {{2, 2, 2}, fltMax, 1},       // no distance at all: 1
                         {{0, 0.25}, 0.5, 0.25},       //
                         {{0, NAN, 8}, fltMax, 8}}) {  // non-finite values are skipped
    std::vector<Value> xs;
    for (double x : c.xs)
      xs.push_back(Value::number(x));
    load(xs);
    chart->setSideBySideMinWidth(c.chartWidth);
    indicator->updateMinDelta();
    EXPECT_DOUBLE_EQ(chart->sideBySideMinWidth(), c.expected) << c.xs.size() << " " << c.chartWidth;
  }
  // String x values are point indexes: 1.
  load({Value::string("a"), Value::string("c")});
  chart->setSideBySideMinWidth(fltMax);
  indicator->updateMinDelta();
  EXPECT_EQ(chart->sideBySideMinWidth(), 1);
}

TEST_F(KRTechnicalIndicatorTest, ChangeKeys) {
  indicator->setChart(chart);
  loop->runUntilIdle();
  // The flag starts out true, so it is lowered first; otherwise the check below would pass without
  // the setter doing anything.
  indicator->setNeedToCreateSegments(false);
  indicator->setLineWidth(2);
  EXPECT_TRUE(indicator->needToCreateSegments());
  EXPECT_TRUE(indicator->requiredIndicatorRefresh());
  EXPECT_TRUE(chart->needsLayout());
  // NaN is refused and the previous width of 2 stays.
  indicator->setLineWidth(NAN);
  EXPECT_EQ(indicator->lineWidth(), 2);

  loop->runUntilIdle();
  // The line width change raised this flag, so it is reset to show that hiding raises it by
  // itself.
  indicator->setRequiredIndicatorRefresh(false);
  indicator->setNeedToAnimateIndicator(true);
  indicator->setVisible(false);
  EXPECT_TRUE(indicator->requiredIndicatorRefresh());
  EXPECT_TRUE(chart->requiredAxisRefresh());
  EXPECT_FALSE(indicator->needToAnimateIndicator());
  EXPECT_TRUE(chart->needsLayout());

  loop->runUntilIdle();
  indicator->setNeedToCreateSegments(false);
  // No property changes here: the key alone must cause the segments to be rebuilt.
  indicator->notifyObserverForKey("histogramColor");
  EXPECT_TRUE(indicator->needToCreateSegments());
  // Clears the layout request left by the known key, so the check after the unknown key starts
  // from a clean state.
  loop->runUntilIdle();
  indicator->notifyObserverForKey("somethingElse");
  EXPECT_FALSE(chart->needsLayout());

  // A hidden indicator gets the zero frame in the next pass.
  chart->setIndicators({indicator});
  chart->setNeedsLayout();
  loop->runUntilIdle();
  EXPECT_EQ(indicator->indicatorRenderingSurface()->frame(), Rect{});
}

}  // namespace
}  // namespace kr
