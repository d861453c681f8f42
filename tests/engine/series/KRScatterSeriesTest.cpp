/*
 * Checks the scatter series from loaded points through to finished pixels. Most tests go through
 * one fixture, which feeds a fake data source to a chart, fixes the series' layer at 320 x 240 and
 * builds one mark per point; the tests then read the marks back or query the series by location.
 * The test series maps values by a fixed rule, layer x = 20 + 40 x and layer y = 180 - 10 y, so
 * the expected positions can be worked out by hand. Animation tests and full chart renderings run
 * on a virtual run loop, where time moves only when the test advances it. The two rendering tests
 * use real axes and a window instead of the fixed mapping.
 */
#include "engine/series/KRScatterSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRLegendIcon.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KRScatterSegment.h"
#include "platform/animation/Animation.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using plat::ns::Value;
using test_support::kInf;
using test_support::kNaN;
using testing::FakeDataSource;
using testing::point;

using ScatterUnderTest = testing::MappedSeriesUnderTest<KRScatterSeries>;

// Points (i, y_i); NaN stands for the null object.
std::vector<std::shared_ptr<KRChartDataPoint>> scatterPoints(const std::vector<double>& ys) {
  // A NaN in the list keeps its place, so the points after it still get their own index as x: {1,
  // NaN, 3} puts the 3 at x = 2.
  return testing::numberPoints(ys);
}

// Holds the chart, the source and the series together for one test. Settings that should be
// present when the marks are first made have to be set on the series before load().
struct ScatterSeriesFixture {
  std::shared_ptr<KRChart> chart = KRChart::make(Rect(0, 0, 320, 240));
  std::shared_ptr<FakeDataSource> source = std::make_shared<FakeDataSource>();
  std::shared_ptr<ScatterUnderTest> series = std::make_shared<ScatterUnderTest>();

  // Fills the source before the chart is given it and reloads, since the reload reads from there.
  // The layer frame is set after the reload and the marks are built last, so they belong to the
  // fixed frame. With its origin at (0, 0), chart locations and layer locations are the same
  // numbers until a test moves the frame. It may be called again in one test: the source's lists
  // are replaced, not extended.
  void load(std::vector<std::shared_ptr<KRChartDataPoint>> points) {
    source->seriesList = {series};
    source->points = {std::move(points)};
    chart->setDataSource(source);
    chart->reloadData();
    series->setLayerFrame({0, 0, 320, 240});
    rebuild();
  }
  // Makes the marks anew from the present points and settings. The list is emptied first so that
  // no mark of an earlier load or setting is left in it, which would shift the indexes the tests
  // use.
  void rebuild() {
    series->segments().clear();
    series->createSegments();
  }
  // Gives the mark at a position in the list. A position past the end throws from at(), and a
  // segment of another type throws from the reference cast, so a wrong list ends the test instead
  // of reading bad memory.
  const KRScatterSegment& mark(std::size_t i) const {
    return dynamic_cast<const KRScatterSegment&>(*series->segments().at(i));
  }
};

TEST(KRScatterSeriesTest, Defaults) {
  auto series = std::make_shared<KRScatterSeries>();
  EXPECT_EQ(series->scatterWidth(), 8);
  EXPECT_EQ(series->scatterHeight(), 8);
  EXPECT_EQ(series->borderWidth(), 2);
  // The default border has a width of 2 but a clear colour, so a border shows only once a colour
  // is set.
  EXPECT_EQ(series->borderColor(), Color::clearColor());
  EXPECT_FLOAT_EQ(series->alpha(), 0.6f);
  EXPECT_FALSE(series->dataMarker()->useSeriesPalette());
  const KRSeriesKindTraits traits = series->kindTraits();
  EXPECT_TRUE(traits.cartesian);
  // Scatter and bubble share one trait, and the second trait tells them apart, so both have to be
  // checked.
  EXPECT_TRUE(traits.scatterOrBubble);
  EXPECT_FALSE(traits.bubble);
  EXPECT_EQ(traits.scatterHeight, 8);
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(*series), &KRDrawEllipse);
  EXPECT_TRUE(std::dynamic_pointer_cast<KRScatterSegment>(series->createSegmentInstance()));
}

TEST(KRScatterSeriesTest, OneMarkPerPointAndMissingPointsAreEmpty) {
  ScatterSeriesFixture f;
  f.series->setColor(Color::redColor());
  f.series->setBorderColor(Color::blueColor());
  // The NaN in the middle gives an empty mark instead of none: the list keeps three entries, and a
  // mark's position in it stays equal to its point's index.
  f.load(scatterPoints({1, kNaN, 3}));
  ASSERT_EQ(f.series->segments().size(), 3u);
  EXPECT_EQ(f.mark(0).x(), 0);
  EXPECT_EQ(f.mark(0).y(), 1);
  EXPECT_EQ(f.mark(2).x(), 2);
  EXPECT_EQ(f.mark(2).index(), 2);
  EXPECT_EQ(f.mark(0).scatterWidth(), 8);
  EXPECT_EQ(f.mark(0).borderWidth(), 2);
  EXPECT_EQ(f.mark(0).borderColor(), Color::blueColor());
  EXPECT_EQ(f.mark(0).color(), Color::redColor());
  EXPECT_FLOAT_EQ(f.mark(0).alpha(), 0.6f);
  EXPECT_EQ(f.mark(0).series(), f.series);
  EXPECT_FALSE(f.mark(0).isEmpty());
  EXPECT_TRUE(f.mark(1).isEmpty());
  // An empty mark carries y = 0, a real position on the chart, so its empty flag has to be read
  // before its y.
  EXPECT_EQ(f.mark(1).y(), 0);

  // An x of another kind than the series' (numbers) is a missing point too.
  f.load({point(Value::number(0), Value::number(1)), point(Value::string("b"), Value::number(2))});
  EXPECT_FALSE(f.mark(0).isEmpty());
  EXPECT_TRUE(f.mark(1).isEmpty());

  // An indexed series places the marks at the indexes.
  f.load(
      {point(Value::string("a"), Value::number(1)), point(Value::string("b"), Value::number(2))});
  // The x value "b" is text, so the mark's x is the point's position, 1.
  EXPECT_EQ(f.mark(1).x(), 1);
  EXPECT_FALSE(f.mark(1).isEmpty());
}

TEST(KRScatterSeriesTest, SelectedPointTakesTheSelectionColour) {
  ScatterSeriesFixture f;
  f.series->setColor(Color::redColor());
  f.series->setEnableDataPointSelection(true);
  f.load(scatterPoints({1, 2, 3}));
  // The marks are rebuilt after the selection so that their colours are taken with point 1
  // selected; the others keep the series colour.
  f.series->setSelectedDataPointIndex(1);
  f.rebuild();
  EXPECT_EQ(f.mark(1).color(), f.series->selectedDataPointColor());
  EXPECT_EQ(f.mark(0).color(), Color::redColor());
}

TEST(KRScatterSeriesTest, SizeAndBorderChangesUpdateTheMarksInPlace) {
  ScatterSeriesFixture f;
  f.load(scatterPoints({1, 2}));
  // Keeps the first mark, so that the test can tell an update of the existing marks from a
  // rebuild, which would put a different object in the list.
  const auto before = f.series->segments().front();
  f.series->keys.clear();
  // Cleared by hand, as are the recorded keys above, so that what is found afterwards can only
  // come from the size setter.
  f.series->setRequiredSeriesRefresh(false);
  f.series->setScatterWidth(20);
  EXPECT_EQ(f.series->segments().front(), before);
  EXPECT_EQ(f.mark(0).scatterWidth(), 20);
  EXPECT_EQ(f.mark(1).scatterWidth(), 20);
  EXPECT_TRUE(f.series->requiredSeriesRefresh());
  EXPECT_TRUE(f.series->seriesRenderingSurface()->needsDisplay());
  f.series->setScatterWidth(20);  // unchanged: nothing reported
  EXPECT_EQ(f.series->keys, std::vector<std::string>{"scatterWidth"});

  f.series->setScatterHeight(kNaN);  // counts as 0
  EXPECT_EQ(f.mark(0).scatterHeight(), 0);
  // The traits give the height after the NaN was turned into 0, so those who read the size there
  // see the same value as the marks.
  EXPECT_EQ(f.series->kindTraits().scatterHeight, 0);
  f.series->setScatterHeight(kInf);
  EXPECT_EQ(f.mark(1).scatterHeight(), 0);
  f.series->setBorderWidth(5);
  f.series->setBorderColor(Color::greenColor());
  EXPECT_EQ(f.mark(1).borderWidth(), 5);
  EXPECT_EQ(f.mark(1).borderColor(), Color::greenColor());
  // Marks of zero height are never hit.
  EXPECT_EQ(f.series->dataPointIndexAtPoint({20, 170}), 3);
  // Later marks take the settings too.
  f.rebuild();
  EXPECT_EQ(f.mark(0).scatterWidth(), 20);
  EXPECT_EQ(f.mark(0).scatterHeight(), 0);
}

TEST(KRScatterSeriesTest, HitSearchFindsTheTopmostMark) {
  ScatterSeriesFixture f;
  // Points 1 and 2 at the same position (1, 2).
  f.load({point(0, 1), point(1, 2), point(1, 2), point(3, kNaN)});
  // Marks 1 and 2 both cover layer point (60, 160). The later one is painted over the earlier one,
  // so the search has to answer 2.
  EXPECT_EQ(f.series->dataPointIndexAtPoint({60, 160}), 2);
  EXPECT_EQ(f.series->dataPointIndexAtPoint({20, 170}), 0);
  // The missing point at (3, 0) -> (140, 180) reports no point.
  EXPECT_EQ(f.series->dataPointIndexAtPoint({140, 180}), 5);
  // The location is in chart-view points: the layer's origin is taken off.
  f.series->setLayerFrame({100, 50, 320, 240});
  // (160, 210) less the origin (100, 50) is (60, 160), the shared position of points 1 and 2.
  EXPECT_EQ(f.series->dataPointIndexAtPoint({160, 210}), 2);
  // The same numbers now mean layer point (-40, 110), outside the layer. A miss is answered with
  // the point count plus one, here 4 + 1 = 5, and not with -1, so callers have to compare with the
  // count.
  EXPECT_EQ(f.series->dataPointIndexAtPoint({60, 160}), 5);
  // (120, 220) less the origin is (20, 170), the centre of point 0, which is then also the point
  // for the tooltip.
  EXPECT_TRUE(f.series->isSeriesContainsPoint({120, 220}));
  EXPECT_EQ(f.series->tooltipDataPointIndex(), 0);
}

TEST(KRScatterSeriesTest, BadInputHasDefinedOutcomes) {
  ScatterSeriesFixture f;
  f.load({});
  EXPECT_TRUE(f.series->segments().empty());
  // With no points a miss gives 0 + 1 = 1. That looks like a valid index, but
  // isSeriesContainsPoint still answers false.
  EXPECT_EQ(f.series->dataPointIndexAtPoint({60, 160}), 1);
  EXPECT_FALSE(f.series->isSeriesContainsPoint({60, 160}));

  f.load(scatterPoints({kNaN, kNaN}));
  EXPECT_TRUE(f.mark(0).isEmpty());
  EXPECT_TRUE(f.mark(1).isEmpty());
  // (20, 180) is where the first point would lie with y = 0. Its mark is empty and must not be
  // hit, so the answer is the miss value for two points, 3.
  EXPECT_EQ(f.series->dataPointIndexAtPoint({20, 180}), 3);

  // An infinite y and one too large for a float are both treated as missing, while the ordinary
  // point after them still gets its mark.
  f.load({point(0, kInf), point(1, 1e300), point(2, 5)});
  EXPECT_TRUE(f.mark(0).isEmpty());
  EXPECT_TRUE(f.mark(1).isEmpty());  // beyond the float range
  EXPECT_FALSE(f.mark(2).isEmpty());

  f.load(scatterPoints({4}));
  ASSERT_EQ(f.series->segments().size(), 1u);
  EXPECT_EQ(f.series->dataPointIndexAtPoint({20, 140}), 0);
  plat::cg::BitmapContext bitmap({320, 240});
  f.series->drawInContext(bitmap.context());
  // The value 4 lies at layer y = 180 - 40 = 140. The untouched bitmap is white there, so any
  // other colour shows that the mark was painted.
  EXPECT_NE(bitmap.pixelAtPoint({20, 140}), 0xFFFFFFFFu);
}

// The mark is 10 x 6 with its centre at (100, 100), so half its size is 5 across and 3 down. Layer
// y grows downwards, hence an angle of pi / 2 points down.
TEST(KRScatterSeriesTest, ConnectorStartsOnTheRim) {
  ScatterSeriesFixture f;
  f.series->setScatterWidth(10);
  f.series->setScatterHeight(6);
  f.load(scatterPoints({1}));
  auto& style = *f.series->dataMarker()->labelStyle();
  const float down = static_cast<float>(std::numbers::pi / 2);
  style.setLabelPosition(KRDataMarkerLabelPosition::Outer);
  Point p = f.series->calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
      100, 100, 0, {20, 4}, down);
  EXPECT_NEAR(p.x, 100, 1e-6);
  EXPECT_NEAR(p.y, 103, 1e-6);  // H/2 below the centre
  // An angle of 0 points right, so the half width counts instead of the half height: 100 + 5 =
  // 105.
  p = f.series->calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(100, 100, 0,
                                                                                  {20, 4}, 0);
  EXPECT_NEAR(p.x, 105, 1e-6);
  style.setLabelPosition(KRDataMarkerLabelPosition::Inner);
  // With the label inside, the start moves in from the rim by half the label's height: 3 - 2 = 1
  // below the centre.
  p = f.series->calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(100, 100, 0,
                                                                                  {20, 4}, down);
  EXPECT_NEAR(p.y, 101, 1e-6);  // H/2 - h/2
  // A label of height 6 leaves 3 - 3 = 0, so the connector starts at the centre.
  p = f.series->calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(100, 100, 0,
                                                                                  {20, 6}, down);
  EXPECT_EQ(p, Point(100, 100));  // the label does not fit inside
  style.setLabelPosition(KRDataMarkerLabelPosition::Center);
  p = f.series->calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(100, 100, 0,
                                                                                  {20, 4}, down);
  EXPECT_EQ(p, Point(100, 100));
}

// Both positions are the label's top left corner, not its centre. The mark is 10 high, so its half
// height is 5.
TEST(KRScatterSeriesTest, LabelsSitCentredAboveAndBelowClearOfTheMark) {
  ScatterSeriesFixture f;
  f.series->setScatterHeight(10);
  f.load(scatterPoints({1}));
  auto& style = *f.series->dataMarker()->labelStyle();
  // Border 1, margins 2 top and bottom, padding 3: g = 0.5 + 2 + 3.
  style.setBorderWidth(1);
  style.setMargin({2, 3, 2, 3});
  style.setLabelPadding(3);
  const plat::cg::Size label{30, 12};
  Point inner = f.series->calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
      100, 100, 0, label);
  Point outer = f.series->calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
      100, 100, 0, label);
  // The label is 30 wide, so centring it on x = 100 puts its left edge at 100 - 15 = 85.
  EXPECT_DOUBLE_EQ(inner.x, 85);
  EXPECT_DOUBLE_EQ(inner.y, 100 + 5.5 - 5);
  // The corner lies above the mark by the label's own height, the gap g and the mark's half
  // height: 100 - 12 - 5.5 - 5 = 77.5.
  EXPECT_DOUBLE_EQ(outer.y, 100 - 12 - 5.5 - 5);
  // With a connector neither the padding nor the mark's half height counts.
  f.series->dataMarker()->connectorLineStyle()->setConnectorHeight(10);
  outer = f.series->calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(100, 100,
                                                                                          0, label);
  // Only half the border and the margin are left of the gap, 0.5 + 2, which gives 85.5.
  EXPECT_DOUBLE_EQ(outer.y, 100 - 12 - 2.5);
}

TEST(KRScatterSeriesTest, PopInDurationsAreRandomBetweenAFloorAndTheSeriesDuration) {
  ScatterSeriesFixture f;
  // A fixed seed makes the drawn durations the same in each run, so the checks on them cannot fail
  // by chance.
  f.series->setRandom(std::make_shared<plat::ns::Random>(7));
  f.load(scatterPoints({1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(f.series->animationForSegment(*f.series->segments()[0]));  // not animating
  std::set<double> durations;
  for (const auto& segment : f.series->segments()) {
    segment->setEnableAnimation(true);
    segment->setAnimationDuration(2);
    auto group = std::dynamic_pointer_cast<plat::ca::AnimationGroup>(
        f.series->animationForSegment(*segment));
    ASSERT_TRUE(group);
    // The group lasts the full 2 seconds for each mark, while the growth inside it has its own
    // shorter, random duration. All marks therefore end their animation together even though they
    // reach full size at different times.
    EXPECT_EQ(group->duration(), 2);
    // Filling backwards applies the first value, a scale of 0, before the animation begins, so a
    // mark does not flash at full size first.
    EXPECT_EQ(group->fillMode(), plat::ca::FillMode::Backwards);
    EXPECT_FALSE(group->isRemovedOnCompletion());
    EXPECT_EQ(group->timingFunction(), plat::ca::TimingFunction::easeIn());
    ASSERT_EQ(group->animations().size(), 1u);
    auto grow = std::dynamic_pointer_cast<plat::ca::BasicAnimation>(group->animations()[0]);
    ASSERT_TRUE(grow);
    EXPECT_EQ(grow->keyPath(), "transform.scale");
    EXPECT_EQ(grow->fromValue(), plat::ca::AnimationValue(0.0));
    EXPECT_EQ(grow->toValue(), plat::ca::AnimationValue(1.0));
    // The small tolerance allows for rounding when the lower limit of 0.05 passes through a float.
    EXPECT_GE(grow->duration(), 0.05 - 1e-6);
    EXPECT_LT(grow->duration(), 2);
    durations.insert(grow->duration());
  }
  EXPECT_EQ(durations.size(), 6u);  // drawn anew for every mark
  // The same seed gives the same durations.
  f.series->setRandom(std::make_shared<plat::ns::Random>(7));
  auto again = std::dynamic_pointer_cast<plat::ca::AnimationGroup>(
      f.series->animationForSegment(*f.series->segments()[0]));
  EXPECT_EQ(again->animations()[0]->duration(),
            *durations.find(again->animations()[0]->duration()));
  // Equal limits leave nothing to draw from, and the result is that limit.
  EXPECT_FLOAT_EQ(f.series->randomFloatBetweenAnd(1, 1), 1);
}

TEST(KRScatterSeriesTest, AnimationRunsToItsEndUnderTheVirtualClock) {
  // Declared before the fixture, so it is destroyed after it and the chart and its layers live
  // wholly under the virtual clock.
  plat::ns::ScopedVirtualRunLoop loop;
  ScatterSeriesFixture f;
  f.series->setRandom(std::make_shared<plat::ns::Random>(3));
  // Set before load(), because load() builds the marks that are to be animated.
  f.series->setEnableAnimation(true);
  f.series->setAnimationDuration(1);
  f.load(scatterPoints({1, 2, 3}));
  f.series->animate();
  plat::cg::BitmapContext bitmap({320, 240});
  // Drawing is what gives each animated mark its layer, so it has to come after animate() and
  // before the layers are looked at.
  f.series->drawInContext(bitmap.context());
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& layer = f.mark(i).actualAnimationLayer();
    ASSERT_TRUE(layer) << i;
    EXPECT_EQ(layer->superlayer(), f.series->seriesRenderingSurface());
    EXPECT_TRUE(layer->hasAnimations());
  }
  // Point (0, 1) has its centre at (20, 170); half of the default size of 8 taken off each way
  // gives the corner (16, 166).
  EXPECT_EQ(f.mark(0).actualAnimationLayer()->frame(), (Rect{16, 166, 8, 8}));
  EXPECT_TRUE(f.series->needToStopMarkerAnimation());
  // All marks start from nothing together and grow at their own pace.
  auto scaleOf = [&](std::size_t i) {
    const auto value =
        f.mark(i).actualAnimationLayer()->presentationValue(plat::ca::LayerKeys::kTransformScale);
    // Without a scale on the layer the answer is -1, which fails the checks below instead of
    // passing as a real scale.
    return value ? std::get<double>(*value) : -1.0;
  };
  // Lets the animations start without moving the clock, so every scale is still 0.
  loop->runUntilIdle();
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(scaleOf(i), 0, 1e-9) << i;
  loop->advance(0.3);
  loop->runUntilIdle();
  std::set<double> scales;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_GT(scaleOf(i), 0) << i;
    // A scale of 1 is allowed at 0.3 seconds, since a mark may have drawn a shorter duration than
    // that and be fully grown.
    EXPECT_LE(scaleOf(i), 1) << i;
    scales.insert(scaleOf(i));
  }
  // At least two marks have to differ; if all shared one duration, the set would hold a single
  // scale.
  EXPECT_GT(scales.size(), 1u);
  loop->advance(0.2);
  loop->runUntilIdle();
  // At 0.5 of 1 second the mark still counts as animating, whatever its own growth time, because
  // its group runs for the whole duration.
  EXPECT_TRUE(f.mark(0).enableAnimation());
  // Brings the clock to 1.1 seconds, past the end. The marks then drop their layers and flags, and
  // the series clears its own.
  loop->advance(0.6);
  loop->runUntilIdle();
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(f.mark(i).enableAnimation()) << i;
    EXPECT_FALSE(f.mark(i).actualAnimationLayer()) << i;
  }
  EXPECT_FALSE(f.series->needToAnimateSeries());
  EXPECT_FALSE(f.series->needToStopMarkerAnimation());
  // Static drawing again.
  plat::cg::BitmapContext after({320, 240});
  f.series->drawInContext(after.context());
  EXPECT_NE(after.pixelAtPoint({20, 170}), 0xFFFFFFFFu);
}

TEST(KRScatterSeriesTest, RendersAScatterChartWithMarkersAndLabels) {
  plat::ns::ScopedVirtualRunLoop loop;
  auto window = std::make_shared<plat::ui::Window>(Rect(0, 0, 400, 300));
  auto chart = KRChart::make(Rect(0, 0, 400, 300));
  chart->setBackgroundColor(Color::whiteColor());
  auto x = KRNumericalAxis::make();
  auto y = KRNumericalAxis::make();
  // Both axes get fixed limits, so the picture does not depend on how a range would be chosen from
  // the points.
  x->setMinimum(Value::number(0));
  x->setMaximum(Value::number(10));
  y->setMinimum(Value::number(0));
  y->setMaximum(Value::number(100));
  chart->setPrimaryAxis(x);
  chart->setSecondaryAxis(y);
  auto source = std::make_shared<FakeDataSource>();
  auto first = std::make_shared<KRScatterSeries>();
  first->setColor(Color::rgba(0.85, 0.2, 0.2, 1));
  first->setScatterWidth(14);
  first->setScatterHeight(14);
  first->setBorderColor(Color::blackColor());
  first->setBorderWidth(1);
  first->dataMarker()->setShowLabel(true);
  auto second = std::make_shared<KRScatterSeries>();
  second->setColor(Color::rgba(0.2, 0.3, 0.85, 1));
  second->setScatterWidth(24);
  second->setScatterHeight(10);
  second->dataMarker()->setShowMarker(true);
  source->seriesList = {first, second};
  source->points = {{point(1, 20), point(3, 45), point(5, 30), point(7, 80), point(9, kNaN)},
                    {point(2, 60), point(4, 70), point(6, 15), point(8, 50)}};
  chart->setDataSource(source);
  window->addSubview(chart);
  window->makeKeyAndVisible();
  chart->reloadData();
  // Pending work has to finish before the snapshot, or the picture could be taken before the chart
  // is laid out and drawn.
  loop->runUntilIdle();
  auto image = window->snapshot();
  ASSERT_TRUE(image);
  // The picture is written out for viewing only; the checks below read the pixels in memory.
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/scatter_chart.png");

  // The marks sit where the series maps their points.
  const Rect frame = first->layerFrame();
  const Point p = first->transformVisiblePointForXValueAndYValue(7, 80);
  // The series answers in its layer's coordinates, so the layer's origin is added. The chart fills
  // the window from (0, 0), which makes the sum valid both for the snapshot and for the hit search
  // at the end.
  const std::uint32_t pixel = image->pixelAtPoint({frame.origin.x + p.x, frame.origin.y + p.y});
  // The limits leave room for the default alpha of 0.6 over white: red gives about 0.85 x 0.6 +
  // 0.4 = 0.91, or 232, and blue about 0.2 x 0.6 + 0.4 = 0.52, or 133.
  EXPECT_GT((pixel >> 16) & 0xFF, 0xC0u);
  EXPECT_LT(pixel & 0xFF, 0xB0u);
  const Point q = second->transformVisiblePointForXValueAndYValue(4, 70);
  const std::uint32_t blue = image->pixelAtPoint({frame.origin.x + q.x, frame.origin.y + q.y});
  EXPECT_GT(blue & 0xFF, 0xC0u);
  EXPECT_EQ(first->dataPointIndexAtPoint({frame.origin.x + p.x, frame.origin.y + p.y}), 3);
}

TEST(KRScatterSeriesTest, RendersOnACategoryAxis) {
  plat::ns::ScopedVirtualRunLoop loop;
  auto window = std::make_shared<plat::ui::Window>(Rect(0, 0, 400, 300));
  auto chart = KRChart::make(Rect(0, 0, 400, 300));
  chart->setBackgroundColor(Color::whiteColor());
  auto y = KRNumericalAxis::make();
  y->setMinimum(Value::number(0));
  y->setMaximum(Value::number(50));
  chart->setPrimaryAxis(KRCategoryAxis::make());
  chart->setSecondaryAxis(y);
  auto source = std::make_shared<FakeDataSource>();
  auto series = std::make_shared<KRScatterSeries>();
  series->setColor(Color::rgba(0.6, 0.1, 0.6, 1));
  series->setScatterWidth(16);
  series->setScatterHeight(16);
  // Full opacity keeps the background out of the mark's colour, so the limits below can be set
  // from the series colour alone.
  series->setAlpha(1);
  series->dataMarker()->setShowLabel(true);
  source->seriesList = {series};
  source->points = {{point(Value::string("Mon"), Value::number(12)),
                     point(Value::string("Tue"), Value::number(30)),
                     point(Value::string("Wed"), Value::null()),
                     point(Value::string("Thu"), Value::number(41))}};
  chart->setDataSource(source);
  window->addSubview(chart);
  window->makeKeyAndVisible();
  chart->reloadData();
  loop->runUntilIdle();
  auto image = window->snapshot();
  ASSERT_TRUE(image);
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/scatter_chart_category.png");
  EXPECT_TRUE(series->isIndexed());
  const Rect frame = series->layerFrame();
  // On a category axis the x value is the point's index, so "Tue" is asked for as 1.
  const Point p = series->transformVisiblePointForXValueAndYValue(1, 30);
  const std::uint32_t pixel = image->pixelAtPoint({frame.origin.x + p.x, frame.origin.y + p.y});
  // The colour's red of 0.6 is 153, above 0x80 (128), and its green of 0.1 is about 26, below 0x40
  // (64); a white background would fail the green check.
  EXPECT_GT((pixel >> 16) & 0xFF, 0x80u);
  EXPECT_LT((pixel >> 8) & 0xFF, 0x40u);
}

}  // namespace
}  // namespace kr
