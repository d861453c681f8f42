/*
 * Checks how a bubble series turns point sizes into radii, segments, hit results, labels and
 * pixels. Two setups are used: the light one gives a series a fixed layer frame and builds its
 * segments directly, so that radii and hit indexes compare as exact numbers. The other shows a
 * real chart in a window under a virtual run loop and looks at pixels of a snapshot. In both,
 * points first reach the series when the chart reloads from a fake data source. The animation
 * tests then move the virtual clock by hand instead of waiting.
 */
#include "engine/series/KRBubbleSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRLegendIcon.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRBubbleSegment.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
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

using BubbleUnderTest = testing::MappedSeriesUnderTest<KRBubbleSeries>;

// A point (x, y) of the given size.
std::shared_ptr<KRChartDataPoint> bubblePoint(double x, double y, Value size) {
  // A NaN y becomes null, a missing value. The size is passed on as it comes, so a caller can also
  // hand in a string, null or a real NaN number.
  return KRChartDataPoint::makeWithXValueYValueAndSize(
      Value::number(x), std::isnan(y) ? Value::null() : Value::number(y), std::move(size));
}

// Points (i, 1) with the sizes; NaN in the list stands for the null object.
std::vector<std::shared_ptr<KRChartDataPoint>> sizedPoints(const std::vector<double>& sizes) {
  std::vector<std::shared_ptr<KRChartDataPoint>> list;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    // The index doubles as x. NaN turns into null here, so a size that is a real NaN number has to
    // be built with bubblePoint directly.
    list.push_back(bubblePoint(static_cast<double>(i), 1,
                               std::isnan(sizes[i]) ? Value::null() : Value::number(sizes[i])));
  }
  return list;
}

// Holds one series on a chart without a window. The source stays reachable so that a test can
// change its points after loading and then tell the series about the change.
struct BubbleSeriesFixture {
  std::shared_ptr<KRChart> chart = KRChart::make(Rect(0, 0, 320, 240));
  std::shared_ptr<FakeDataSource> source = std::make_shared<FakeDataSource>();
  std::shared_ptr<BubbleUnderTest> series = std::make_shared<BubbleUnderTest>();

  void load(std::vector<std::shared_ptr<KRChartDataPoint>> points) {
    source->seriesList = {series};
    source->points = {std::move(points)};
    chart->setDataSource(source);
    chart->reloadData();
    // The frame is set by hand because there is no window to lay the chart out. It has to come
    // before rebuild, so that the segments are made with this frame in place.
    series->setLayerFrame({0, 0, 320, 240});
    rebuild();
  }
  void rebuild() {
    // Clearing first means the list holds just the segments of this call, so that index i in the
    // tests is data point i.
    series->segments().clear();
    series->createSegments();
  }
  const KRBubbleSegment& bubble(std::size_t i) const {
    // Both steps fail loudly: at throws for an index past the end, and the reference cast throws
    // if the segment is not a bubble.
    return dynamic_cast<const KRBubbleSegment&>(*series->segments().at(i));
  }
  std::vector<double> radii() const {
    std::vector<double> out;
    for (std::size_t i = 0; i < series->segments().size(); ++i) {
      // An empty bubble is reported as -1, a value no real radius takes, so one list shows both
      // the radii and which points have no bubble.
      out.push_back(bubble(i).isEmpty() ? -1 : bubble(i).segmentRadius());
    }
    return out;
  }
};

TEST(KRBubbleSeriesTest, Defaults) {
  auto series = std::make_shared<KRBubbleSeries>();
  EXPECT_EQ(series->minimumRadius(), 10);
  EXPECT_EQ(series->maximumRadius(), 30);
  EXPECT_EQ(series->borderWidth(), 2);
  EXPECT_EQ(series->borderColor(), Color::clearColor());
  EXPECT_TRUE(series->sizeValues().empty());
  // With no data loaded the largest size is 0, the same value that a series of zero sizes has.
  EXPECT_EQ(series->maximumSizeValue(), 0);
  const KRSeriesKindTraits traits = series->kindTraits();
  EXPECT_TRUE(traits.cartesian && traits.scatterOrBubble && traits.bubble &&
              traits.centredAutoLabel);
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(*series), &KRDrawEllipse);
}

// The radius is minimum + (maximum - minimum) * |size| / largest |size|. With the default 10 and
// 30 and the sizes 5, -10 and 2.5, the largest magnitude is 10, which gives 10 + 20 * 0.5 = 20,
// then 30, then 10 + 20 * 0.25 = 15.
TEST(KRBubbleSeriesTest, RadiiScaleBetweenTheMinimumAndTheMaximum) {
  struct Case {
    const char* name;
    std::vector<double> sizes;
    std::vector<double> radii;  // -1: empty
  };
  // Zero is a valid size as long as another size is larger; when all are zero there is no scale to
  // divide by and no bubble is made. Infinite sizes are left out of the largest value, so the 1
  // between them gets the full 30.
  const Case cases[] = {
      {"magnitudes", {5, -10, 2.5}, {20, 30, 15}},
      {"zero takes the minimum", {0, 4}, {10, 30}},
      {"all zero: no bubbles", {0, 0, 0}, {-1, -1, -1}},
      {"null left out, rest relative", {2, kNaN, 4}, {20, -1, 30}},
      {"all missing", {kNaN, kNaN}, {-1, -1}},
      {"non-finite never wins", {kInf, 1, -kInf}, {-1, 30, -1}},
      {"single point", {7}, {30}},
  };
  for (const auto& c : cases) {
    BubbleSeriesFixture f;
    f.load(sizedPoints(c.sizes));
    EXPECT_EQ(f.radii(), c.radii) << c.name;
  }
  // A size that is not a number (a string), and a real NaN number.
  BubbleSeriesFixture f;
  f.load({bubblePoint(0, 1, Value::string("9")), bubblePoint(1, 1, Value::number(kNaN)),
          bubblePoint(2, 1, Value::number(3))});
  // The string "9" is not read as a number. Were it parsed, the largest size would be 9 and the
  // last radius would be 10 + 20 * 3 / 9 instead of 30.
  EXPECT_EQ(f.radii(), (std::vector<double>{-1, -1, 30}));
  EXPECT_EQ(f.series->maximumSizeValue(), 3);
}

// A valid size is not enough for a bubble: the point also needs a y and an x of the kind the
// series uses. Empty segments still take their place in the list, so indexes keep matching the
// data points.
TEST(KRBubbleSeriesTest, MissingYAndForeignXGiveEmptyBubbles) {
  BubbleSeriesFixture f;
  f.load({bubblePoint(0, kNaN, Value::number(2)), bubblePoint(1, 3, Value::number(4)),
          KRChartDataPoint::makeWithXValueYValueAndSize(Value::string("x"), Value::number(1),
                                                        Value::number(1))});
  EXPECT_TRUE(f.bubble(0).isEmpty());
  EXPECT_FALSE(f.bubble(1).isEmpty());
  EXPECT_TRUE(f.bubble(2).isEmpty());
  EXPECT_EQ(f.bubble(1).x(), 1);
  EXPECT_EQ(f.bubble(1).y(), 3);
  EXPECT_EQ(f.bubble(1).borderWidth(), 2);
  EXPECT_EQ(f.bubble(1).series(), f.series);
}

// Radius setters work on the existing segments, without a new createSegments call. The largest
// size, 10, is kept from loading: with a maximum of 50, size 5 gives 10 + 40 * 0.5 = 30.
TEST(KRBubbleSeriesTest, RadiusSettingsResizeInPlaceWithTheStoredMaximum) {
  BubbleSeriesFixture f;
  f.load(sizedPoints({5, 10, kNaN}));
  const auto first = f.series->segments().front();
  // The recorded keys and the refresh flag are reset here, so that what is found below can only
  // come from the setter calls that follow.
  f.series->keys.clear();
  f.chart->setRequiredSeriesRefresh(false);
  f.series->setMaximumRadius(50);
  // The same segment object is still in place, which shows that it was resized and not replaced.
  EXPECT_EQ(f.series->segments().front(), first);
  EXPECT_EQ(f.radii(), (std::vector<double>{30, 50, -1}));
  EXPECT_TRUE(f.chart->requiredSeriesRefresh());
  EXPECT_TRUE(f.series->requiredSeriesRefresh());
  // Setting the value it already has must not notify again, hence a single "maximumRadius" in the
  // record after two calls.
  f.series->setMaximumRadius(50);
  EXPECT_EQ(f.series->keys, std::vector<std::string>{"maximumRadius"});
  // With a minimum of 0 the radii become 50 * 0.5 = 25 and 50. The empty third bubble stays empty
  // through each change.
  f.series->setMinimumRadius(kNaN);  // counts as 0
  EXPECT_EQ(f.radii(), (std::vector<double>{25, 50, -1}));
  f.series->setMaximumRadius(kInf);  // counts as 0
  EXPECT_EQ(f.radii(), (std::vector<double>{0, 0, -1}));
  // A miss is reported as the number of points plus one, here 3 + 1 = 4, and not as -1.
  EXPECT_EQ(f.series->dataPointIndexAtPoint({60, 170}), 4);  // radius 0: never hit
  f.series->setBorderWidth(4);
  f.series->setBorderColor(Color::redColor());
  EXPECT_EQ(f.bubble(2).borderWidth(), 4);
  EXPECT_EQ(f.bubble(0).borderColor(), Color::redColor());
}

// Where bubbles overlap the later point wins. The two sizes, 10 and 5, give the radii 30 and 10 +
// 20 * 0.5 = 20.
TEST(KRBubbleSeriesTest, HitSearchFindsTheTopmostBubble) {
  BubbleSeriesFixture f;
  // Bubbles at (1, 1) radius 30 and (1.5, 1) radius 20 overlap around x 70.
  f.load({bubblePoint(1, 1, Value::number(10)), bubblePoint(1.5, 1, Value::number(5)),
          bubblePoint(3, kNaN, Value::number(10))});
  EXPECT_EQ(f.series->dataPointIndexAtPoint({70, 170}), 1);
  // This location lies inside the first bubble only, so the earlier point can still be hit where
  // the later one does not cover it.
  EXPECT_EQ(f.series->dataPointIndexAtPoint({40, 170}), 0);
  // A point without a y has no bubble to hit, even though its size is the largest; the result is
  // the miss value, 3 points + 1.
  EXPECT_EQ(f.series->dataPointIndexAtPoint({140, 180}), 4);  // the missing point's place
  EXPECT_EQ(f.series->dataPointIndexAtPoint({300, 20}), 4);
}

// The stored sizes must shift together with the points. If they did not, each bubble after the
// changed index would get its neighbour's size.
TEST(KRBubbleSeriesTest, InsertAndRemoveKeepTheSizesInStep) {
  BubbleSeriesFixture f;
  f.load(sizedPoints({2, 4}));
  // The data source now holds a new first point of size 8.
  auto& list = f.source->points[0];
  list.insert(list.begin(), bubblePoint(-1, 1, Value::number(8)));
  // The series reads the new point from the data source, so the source list has to be changed
  // before this call.
  ASSERT_TRUE(f.series->insertDataPointAtIndex(0));
  ASSERT_EQ(f.series->sizeValues().size(), 3u);
  EXPECT_EQ(f.series->sizeValues()[0], 8);
  EXPECT_EQ(f.series->sizeValues()[1], 2);
  EXPECT_TRUE(f.series->needToCreateSegments());
  f.rebuild();
  // The new point raises the largest size from 4 to 8, which shrinks the old bubbles: size 2 now
  // gives 10 + 20 * 2 / 8 = 15 and size 4 gives 20.
  EXPECT_EQ(f.radii(), (std::vector<double>{30, 15, 20}));
  // Removal works on the series' own lists; the source still holds all three points. Size 2 leaves
  // and 8 and 4 remain, with radii 30 and 20.
  ASSERT_TRUE(f.series->removeDataPointAtIndex(1));
  f.rebuild();
  EXPECT_EQ(f.radii(), (std::vector<double>{30, 20}));
  // Out of range changes nothing.
  EXPECT_FALSE(f.series->removeDataPointAtIndex(5));
  EXPECT_FALSE(f.series->insertDataPointAtIndex(-1));
  EXPECT_EQ(f.series->sizeValues().size(), 2u);
}

// The kind of the first x decides how the others are read. The last point has a number for x, so
// it gets no bubble, yet its size is stored and the size list stays as long as the points.
TEST(KRBubbleSeriesTest, DateXValuesKeepTheirSizes) {
  BubbleSeriesFixture f;
  f.load({KRChartDataPoint::makeWithXValueYValueAndSize(Value::date(86400), Value::number(1),
                                                        Value::number(4)),
          KRChartDataPoint::makeWithXValueYValueAndSize(Value::date(172800), Value::number(2),
                                                        Value::number(2)),
          KRChartDataPoint::makeWithXValueYValueAndSize(Value::number(5), Value::number(2),
                                                        Value::number(2))});
  EXPECT_EQ(f.series->dataType(), KRSeriesDataType::Date);
  ASSERT_EQ(f.series->sizeValues().size(), 3u);
  EXPECT_EQ(f.bubble(0).x(), 86400);
  EXPECT_EQ(f.radii(), (std::vector<double>{30, 20, -1}));  // a number x among dates is missing
}

// The ranges come from the values alone. A bubble at the edge, such as the one of size 100 at x 1,
// adds nothing to them, though its circle reaches further out.
TEST(KRBubbleSeriesTest, RangesIgnoreTheRadii) {
  BubbleSeriesFixture f;
  f.load({bubblePoint(1, 2, Value::number(100)), bubblePoint(4, 8, Value::number(1))});
  f.series->updateRange();
  ASSERT_TRUE(f.series->xRange() && f.series->yRange());
  EXPECT_EQ(f.series->xRange()->start(), 1);
  EXPECT_EQ(f.series->xRange()->end(), 4);
  EXPECT_EQ(f.series->yRange()->start(), 2);
  EXPECT_EQ(f.series->yRange()->end(), 8);
}

// The label hooks take the radius from the segment at the given index, so the segments must exist
// before they are called.
TEST(KRBubbleSeriesTest, LabelHooksUseTheBubbleRadius) {
  BubbleSeriesFixture f;
  f.load(sizedPoints({10}));  // radius 30
  auto& style = *f.series->dataMarker()->labelStyle();
  const float down = static_cast<float>(std::numbers::pi / 2);
  style.setLabelPosition(KRDataMarkerLabelPosition::Outer);
  Point p = f.series->calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
      100, 100, 0, {20, 10}, down);
  // The angle is in radians and points down, so the line ends on the rim: 100 + 30 * sin(pi / 2) =
  // 130.
  EXPECT_NEAR(p.y, 130, 1e-5);
  style.setLabelPosition(KRDataMarkerLabelPosition::Inner);
  p = f.series->calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(100, 100, 0,
                                                                                  {20, 10}, down);
  // For an inner label the end is pulled back by 5, half the label height of 10: 130 - 5 = 125.
  EXPECT_NEAR(p.y, 125, 1e-5);
  style.setBorderWidth(2);
  style.setMargin({1, 0, 1, 0});
  style.setLabelPadding(2);
  const Point outer =
      f.series->calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(100, 100, 0,
                                                                                      {20, 10});
  // The result is the label's top left corner. It is centred across at 100 - 20 / 2 = 90; upwards
  // it clears the radius of 30, its own height of 10 and 4 points that come from the style set
  // above.
  EXPECT_DOUBLE_EQ(outer.x, 90);
  EXPECT_DOUBLE_EQ(outer.y, 100 - 10 - 4 - 30);
  // An index without a bubble counts as radius 0.
  const Point none =
      f.series->calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(100, 100, 9,
                                                                                      {20, 10});
  // With radius 0 only the 4 points from the style are left, this time added downwards: 100 + 0 +
  // 4.
  EXPECT_DOUBLE_EQ(none.y, 104);
}

// Each bubble grows for a random time of at least half and less than the whole duration, here from
// 1 up to 2 seconds. The group around it lasts the full 2 seconds, so all bubbles end together.
TEST(KRBubbleSeriesTest, PopInRunsFromHalfToTheFullDurationAndEnds) {
  plat::ns::ScopedVirtualRunLoop loop;
  BubbleSeriesFixture f;
  // A seeded generator makes the random durations the same on each run.
  f.series->setRandom(std::make_shared<plat::ns::Random>(11));
  f.series->setEnableAnimation(true);
  f.series->setAnimationDuration(2);
  f.load(sizedPoints({1, 2, 3, 4}));
  for (const auto& segment : f.series->segments()) {
    segment->setEnableAnimation(true);
    segment->setAnimationDuration(2);
    auto group = std::dynamic_pointer_cast<plat::ca::AnimationGroup>(
        f.series->animationForSegment(*segment));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->duration(), 2);
    EXPECT_EQ(group->fillMode(), plat::ca::FillMode::Both);
    const auto& grow = *group->animations().at(0);
    EXPECT_GE(grow.duration(), 1);
    EXPECT_LT(grow.duration(), 2);
    EXPECT_EQ(grow.fillMode(), plat::ca::FillMode::Both);
  }
  // The order matters: animate starts the animation, and the bubbles have their animation layers
  // once the series has been drawn.
  f.series->animate();
  plat::cg::BitmapContext bitmap({320, 240});
  f.series->drawInContext(bitmap.context());
  ASSERT_TRUE(f.bubble(3).actualAnimationLayer());
  // Size 4 is the largest, so the radius is 30 and the layer is 60 wide and high, centred on (140,
  // 170).
  EXPECT_EQ(f.bubble(3).actualAnimationLayer()->frame(), (Rect{110, 140, 60, 60}));
  // A little more than the duration of 2, so that the animations have ended. The layers must then
  // be gone, or they would stay on top of the drawn bubbles.
  loop->advance(2.1);
  loop->runUntilIdle();
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_FALSE(f.bubble(i).actualAnimationLayer()) << i;
  EXPECT_FALSE(f.series->needToStopMarkerAnimation());
}

TEST(KRBubbleSeriesTest, RendersABubbleChartWithLabels) {
  plat::ns::ScopedVirtualRunLoop loop;
  auto window = std::make_shared<plat::ui::Window>(Rect(0, 0, 400, 300));
  auto chart = KRChart::make(Rect(0, 0, 400, 300));
  chart->setBackgroundColor(Color::whiteColor());
  auto x = KRNumericalAxis::make();
  auto y = KRNumericalAxis::make();
  x->setMinimum(Value::number(0));
  x->setMaximum(Value::number(10));
  y->setMinimum(Value::number(0));
  y->setMaximum(Value::number(100));
  chart->setPrimaryAxis(x);
  chart->setSecondaryAxis(y);
  auto source = std::make_shared<FakeDataSource>();
  auto bubbles = std::make_shared<KRBubbleSeries>();
  bubbles->setColor(Color::rgba(0.1, 0.6, 0.3, 1));
  bubbles->setBorderColor(Color::blackColor());
  bubbles->setBorderWidth(1);
  bubbles->setAlpha(0.7f);
  bubbles->dataMarker()->setShowLabel(true);
  bubbles->dataMarker()->setShowMarker(true);
  source->seriesList = {bubbles};
  // The sizes cover each kind of input at once: 8 is the largest, -4 counts by magnitude, 0 gets
  // the minimum radius of 10 and null gets no bubble.
  source->points = {{bubblePoint(1, 20, Value::number(2)), bubblePoint(3, 60, Value::number(8)),
                     bubblePoint(5, 40, Value::number(-4)), bubblePoint(7, 75, Value::number(0)),
                     bubblePoint(8, 30, Value::null()), bubblePoint(9, 85, Value::number(5))}};
  chart->setDataSource(source);
  window->addSubview(chart);
  window->makeKeyAndVisible();
  chart->reloadData();
  loop->runUntilIdle();
  auto image = window->snapshot();
  ASSERT_TRUE(image);
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/bubble_chart.png");

  const Rect frame = bubbles->layerFrame();
  // Turns a data point into a window point by adding the series layer's origin. The layer frame is
  // known only after the reload and the run loop have laid the chart out.
  auto at = [&](double px, double py) {
    const Point p = bubbles->transformVisiblePointForXValueAndYValue(px, py);
    return Point(frame.origin.x + p.x, frame.origin.y + p.y);
  };
  // 24 points off the centre of the largest bubble (radius 30) is still green.
  const Point big = at(3, 60);
  // The distance of 24 is beyond the minimum radius of 10 but within 30, so the pixel is filled
  // only if the size was scaled. Green above red tells the fill from the white background, where
  // both are equal.
  const std::uint32_t inside = image->pixelAtPoint({big.x - 24, big.y});
  EXPECT_GT((inside >> 8) & 0xFF, (inside >> 16) & 0xFF);
  // The hit search takes the same coordinates as the snapshot, because the chart starts at the
  // window's origin. A miss among six points gives 6 + 1 = 7.
  EXPECT_EQ(bubbles->dataPointIndexAtPoint({big.x - 24, big.y}), 1);
  EXPECT_EQ(bubbles->dataPointIndexAtPoint(at(8, 30)), 7);  // no bubble for the null size
}

// A bubble chart on numerical axes 0..10 and 0..100 in a 400 x 300 window.
struct BubbleChartWindow {
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(Rect(0, 0, 400, 300));
  std::shared_ptr<KRChart> chart = KRChart::make(Rect(0, 0, 400, 300));
  std::shared_ptr<FakeDataSource> source = std::make_shared<FakeDataSource>();
  std::shared_ptr<KRBubbleSeries> bubbles = std::make_shared<KRBubbleSeries>();

  // Ends without a reload on purpose of order: a test first sets animation or transposition and
  // then calls reloadData and runs the loop. The tests create the run loop before this object, so
  // the loop outlives the window.
  BubbleChartWindow() {
    chart->setBackgroundColor(Color::whiteColor());
    auto x = KRNumericalAxis::make();
    auto y = KRNumericalAxis::make();
    x->setMinimum(Value::number(0));
    x->setMaximum(Value::number(10));
    y->setMinimum(Value::number(0));
    y->setMaximum(Value::number(100));
    chart->setPrimaryAxis(x);
    chart->setSecondaryAxis(y);
    bubbles->setColor(Color::rgba(0.8, 0.4, 0.1, 1));
    bubbles->setAlpha(1);
    bubbles->dataMarker()->setShowLabel(true);
    source->seriesList = {bubbles};
    source->points = {{bubblePoint(2, 30, Value::number(4)), bubblePoint(5, 60, Value::number(8)),
                       bubblePoint(8, 40, Value::number(2))}};
    chart->setDataSource(source);
    window->addSubview(chart);
    window->makeKeyAndVisible();
  }
  // The window point of a data point.
  Point at(double x, double y) const {
    // Valid only after layout, since both the frame and the axis positions come from it. It also
    // follows transposition, as the series does the conversion.
    const Rect frame = bubbles->layerFrame();
    const Point p = bubbles->transformVisiblePointForXValueAndYValue(x, y);
    return {frame.origin.x + p.x, frame.origin.y + p.y};
  }
  std::shared_ptr<plat::cg::Image> snapshot(const std::string& name) {
    auto image = window->snapshot();
    // The file is for looking at by hand. A null image is passed back, and the tests assert on it
    // before reading pixels.
    if (image) image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/" + name + ".png");
    return image;
  }
};

// Whether a pixel shows the orange bubble fill.
bool isBubbleOrange(std::uint32_t pixel) {
  // The fill has red 0.8 * 255 = 204, above 0xB0 (176), and blue of about 26, below 0x60 (96).
  // White also has high red, so it is the blue test that rules the background out.
  return ((pixel >> 16) & 0xFF) > 0xB0 && (pixel & 0xFF) < 0x60;
}

TEST(KRBubbleSeriesTest, ChartPopsTheBubblesInThenShowsTheLabels) {
  plat::ns::ScopedVirtualRunLoop loop;
  BubbleChartWindow w;
  w.bubbles->setRandom(std::make_shared<plat::ns::Random>(5));
  w.bubbles->setEnableAnimation(true);
  w.bubbles->setAnimationDuration(1);
  w.chart->reloadData();
  loop->runUntilIdle();
  // At 0.1 of a duration of 1 second each bubble is still growing, since the shortest growth lasts
  // half the duration.
  loop->advance(0.1);
  loop->runUntilIdle();
  auto early = w.snapshot("bubble_chart_animating");
  ASSERT_TRUE(early);
  // Early on the largest bubble (radius 30) is still small: 25 points off its
  // centre shows no fill yet, and no label is drawn while the marks grow.
  const Point big = w.at(5, 60);
  EXPECT_FALSE(isBubbleOrange(early->pixelAtPoint({big.x - 25, big.y})));
  // The flag is up while the bubbles grow, which holds the markers and labels back, and must drop
  // again once the animation is over.
  EXPECT_TRUE(w.bubbles->needToStopMarkerAnimation());
  // Three seconds are well past the duration of 1, so the same pixel must now show the fill and
  // the animation layers must be gone.
  loop->advance(3);
  loop->runUntilIdle();
  auto done = w.snapshot("bubble_chart_animated");
  ASSERT_TRUE(done);
  EXPECT_TRUE(isBubbleOrange(done->pixelAtPoint({big.x - 25, big.y})));
  EXPECT_FALSE(w.bubbles->needToStopMarkerAnimation());
  for (const auto& segment : w.bubbles->segments())
    EXPECT_FALSE(segment->actualAnimationLayer());
}

TEST(KRBubbleSeriesTest, RendersTransposed) {
  plat::ns::ScopedVirtualRunLoop loop;
  BubbleChartWindow w;
  w.bubbles->setIsTransposed(true);
  w.chart->reloadData();
  loop->runUntilIdle();
  auto image = w.snapshot("bubble_chart_transposed");
  ASSERT_TRUE(image);
  // x runs up, y across: the bubble at (5, 60) sits right of the middle.
  const Point big = w.at(5, 60);
  // With y running across, 60 of 100 lies past the middle of the 400 wide window. The pixel 20
  // points left of the centre is within the radius of 30 that the largest size gets.
  EXPECT_GT(big.x, 200);
  EXPECT_TRUE(isBubbleOrange(image->pixelAtPoint({big.x - 20, big.y})));
}

}  // namespace
}  // namespace kr
