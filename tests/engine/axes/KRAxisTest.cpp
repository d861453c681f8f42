/*
 * Tests how an axis goes from its values to a range, a zoomed window, an interval, labels and tick
 * positions, and how it maps values to points. Most layout tests set properties, call
 * computeDesiredSize and then read the results, since that call works out range, window, interval
 * and labels together. Mapping tests set the visible range and arrange rectangle by hand instead.
 * FixedRangeAxis supplies a chosen data range and records the keys that reach the axis, which
 * shows which setters report a change. Many cases feed in NaN, infinity, empty ranges or extreme
 * counts, where the results must stay finite and bounded.
 */
#include "engine/axes/KRAxis.h"

#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <cmath>
#include <limits>

#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRChartTrackballAxisLabelStyle.h"
#include "engine/axes/KRDateTimeAxis.h"
#include "engine/axes/KRLogarithmicAxis.h"
#include "engine/axes/KRRangeAxisBase.h"
#include "platform/foundation/NumberFormatter.h"
#include "tests/engine/axes/KRAxisTestSupport.h"

namespace kr {
namespace {

using plat::cg::Rect;
using plat::cg::Size;
using plat::ns::Value;
using testing::FixedRangeAxis;
using Keys = std::vector<std::string>;

using test_support::kInf;
using test_support::kNaN;

TEST(KRAxisTest, Defaults) {
  const auto axis = KRAxis::make();
  EXPECT_TRUE(axis->interval().isNil());
  EXPECT_FALSE(axis->isOpposedPosition());
  EXPECT_FALSE(axis->isInversed());
  EXPECT_EQ(axis->labelsIntersectAction(), KRAxisLabelsIntersectAction::Hide);
  EXPECT_EQ(axis->edgeLabelsDrawingMode(), KRAxisEdgeLabelsDrawingMode::Center);
  EXPECT_EQ(axis->maximumLabels(), 3);
  EXPECT_EQ(axis->zoomFactor(), 1);
  EXPECT_EQ(axis->zoomPosition(), 0);
  // NaN means that auto scrolling is off; it needs isnan because NaN compares unequal even to
  // itself.
  EXPECT_TRUE(std::isnan(axis->autoScrollingDelta()));
  EXPECT_TRUE(axis->isEnableAutoIntervalOnZooming());
  EXPECT_TRUE(axis->isVisible());
  EXPECT_TRUE(axis->showMajorGridLines());
  EXPECT_EQ(axis->orientation(), KRAxisOrientation::Horizontal);
  EXPECT_FALSE(axis->actualRange());
  EXPECT_FALSE(axis->visibleRange());

  EXPECT_EQ(axis->labelStyle()->margin(), plat::cg::EdgeInsets(1, 1, 1, 1));
  EXPECT_EQ(KRLineStyleLength(axis->majorTickStyle()->lineWidth()), 1);
  EXPECT_EQ(KRLineStyleLength(axis->majorTickStyle()->lineSize()), 5);
  const auto& trackball = axis->trackballLabelStyle();
  EXPECT_EQ(trackball->margin(), plat::cg::EdgeInsets(3, 3, 3, 3));
  EXPECT_FALSE(trackball->observer());  // the axis does not observe it
  const auto formatter =
      std::dynamic_pointer_cast<plat::ns::NumberFormatter>(trackball->labelFormatter());
  ASSERT_TRUE(formatter);
  EXPECT_EQ(formatter->positiveFormat(), "#.##");

  // The axis observes the styles it made.
  EXPECT_EQ(axis->title()->observer(), axis);
  EXPECT_EQ(axis->labelStyle()->observer(), axis);
  EXPECT_EQ(axis->axisLineStyle()->observer(), axis);
  EXPECT_EQ(axis->majorTickStyle()->observer(), axis);
  EXPECT_EQ(axis->majorGridLineStyle()->observer(), axis);

  const auto numerical = KRNumericalAxis::make();
  // The minor styles belong to the numerical axis, not to the base axis, so their observer and
  // their thinner, shorter defaults are checked here.
  EXPECT_EQ(numerical->minorGridLineStyle()->observer(), numerical);
  EXPECT_EQ(numerical->minorGridLineStyle()->lineWidth(), Value::number(0.1));
  EXPECT_EQ(KRLineStyleLength(numerical->minorTickStyle()->lineSize()), 2.5f);
  EXPECT_EQ(numerical->rangePadding(), KRAxisRangePadding::Auto);
  EXPECT_TRUE(numerical->labelStyle()->labelFormatter());
}

TEST(KRAxisTest, RangeAxisBaseMakesItsOwnClassWithObservedMinorStyles) {
  // The declared pointer type matters: it proves that make() of this class returns the class
  // itself and not a plain KRAxis, whose minor styles would not exist.
  const std::shared_ptr<KRRangeAxisBase> axis = KRRangeAxisBase::make();
  EXPECT_EQ(axis->className(), "KRRangeAxisBase");
  ASSERT_TRUE(axis->minorGridLineStyle());
  ASSERT_TRUE(axis->minorTickStyle());
  EXPECT_EQ(axis->minorGridLineStyle()->observer(), axis);
  EXPECT_EQ(axis->minorTickStyle()->observer(), axis);
  EXPECT_EQ(axis->majorTickStyle()->observer(), axis);
}

TEST(KRAxisTest, SettersReportTheirKeysOnceAndStylesReachTheAxis) {
  const auto axis = FixedRangeAxis::make(std::nullopt, KRAxisOrientation::Horizontal);
  axis->setInterval(Value::number(5));
  axis->setInterval(Value::integer(5));  // equal by value
  axis->setIsInversed(true);
  axis->setIsInversed(true);
  axis->setMinimum(Value::number(1));
  axis->setName("x");
  axis->setRangePadding(KRAxisRangePadding::Round);
  axis->title()->setText("Title");
  axis->labelStyle()->setFont(plat::text::Font::systemFont(12));
  axis->majorTickStyle()->setTickPosition(KRAxisTickPosition::Inside);
  // Keys arrive in call order, and repeated equal values add none. The last three were set on
  // styles, not on the axis; they get here because the axis observes the styles it made.
  EXPECT_EQ(axis->takeKeys(),
            (Keys{"interval", "isInversed", "minimum", "name", "rangePadding",
                  "KRAxisTitleStyle.text", "KRLabelStyle.font", "KRAxisLineStyle.tickPosition"}));

  // A replaced style is stored but not observed.
  const auto style = std::make_shared<KRAxisLabelStyle>();
  axis->setLabelStyle(style);
  EXPECT_EQ(axis->labelStyle(), style);
  EXPECT_FALSE(style->observer());
  axis->setLabelStyle(nullptr);  // refused
  EXPECT_EQ(axis->labelStyle(), style);
  // One key for three calls: the single replacement reports, while the null style is refused
  // without a report.
  EXPECT_EQ(axis->takeKeys(), (Keys{"labelStyle"}));
}

TEST(KRAxisTest, ZoomSettersCompareThenClamp) {
  const auto axis = FixedRangeAxis::make(std::nullopt, KRAxisOrientation::Horizontal);
  axis->setZoomFactor(1.5f);
  EXPECT_EQ(axis->zoomFactor(), 1);
  axis->setZoomPosition(-0.2f);
  EXPECT_EQ(axis->zoomPosition(), 0);
  // 1.5 differs from the stored 1, so both report although nothing changed.
  EXPECT_EQ(axis->takeKeys(), (Keys{"zoomFactor", "zoomPosition"}));
}

TEST(KRAxisTest, NonFiniteLengthsAnglesAndCountsAreRefused) {
  const auto axis = FixedRangeAxis::make(std::nullopt, KRAxisOrientation::Horizontal);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  axis->setPlotOffset(nan);
  axis->setAxisLineOffset(inf);
  axis->setLabelRotationAngle(nan);
  axis->setLabelExtent(-inf);
  axis->setMaximumLabels(nan);
  // A refused value must leave no trace: neither a key nor a changed value, so the defaults below
  // still hold.
  EXPECT_TRUE(axis->takeKeys().empty());
  EXPECT_EQ(axis->plotOffset(), 0);
  EXPECT_EQ(axis->maximumLabels(), 3);
}

TEST(KRAxisTest, DesiredIntervalCount) {
  const auto axis = KRAxis::make();
  // The results fit length * maximumLabels / 100, with a further factor of 0.54 for a horizontal
  // axis: 320 * 3 / 100 * 0.54 = 5.184, and 500 * 3 / 100 = 15 for the vertical one.
  EXPECT_FLOAT_EQ(axis->getActualDesiredIntervalsCountForSize(Size(320, 100)), 5.184f);
  axis->setOrientation(KRAxisOrientation::Vertical);
  EXPECT_FLOAT_EQ(axis->getActualDesiredIntervalsCountForSize(Size(100, 500)), 15);
  // 10 * 3 / 100 would be 0.3, but the count never falls below 1 here, which keeps a later
  // division by it from blowing up the interval. A NaN size ends at the same floor.
  EXPECT_EQ(axis->getActualDesiredIntervalsCountForSize(Size(100, 10)), 1);
  EXPECT_EQ(axis->getActualDesiredIntervalsCountForSize(Size(kNaN, kNaN)), 1);
}

TEST(KRAxisTest, NiceInterval) {
  const auto axis = KRAxis::make();
  // About 5.184 intervals are wanted, so the raw step is 100 / 5.184 = 19.3, which becomes 20. A
  // step of 10 would give 10 intervals, more than wanted.
  EXPECT_DOUBLE_EQ(axis->calculateNiceIntervalForRangeAndSize({0, 100}, Size(320, 100)), 20);
  axis->setOrientation(KRAxisOrientation::Vertical);
  // With 15 intervals wanted, 0.1 gives 10 and fits, while 0.05 would give 20.
  EXPECT_DOUBLE_EQ(axis->calculateNiceIntervalForRangeAndSize({0, 1}, Size(100, 500)), 0.1);
  // An empty range has no useful step, so the answer is 0; code that walks by the interval must
  // expect that.
  EXPECT_EQ(axis->calculateNiceIntervalForRangeAndSize({5, 5}, Size(100, 500)), 0);
}

TEST(KRAxisTest, AxisWithoutValuesShowsZeroToOne) {
  const auto base = KRAxis::make();
  base->computeDesiredSize(Size(320, 100));
  ASSERT_TRUE(base->actualRange());
  EXPECT_EQ(*base->actualRange(), KRDoubleRange(0, 1));
  EXPECT_EQ(*base->visibleRange(), KRDoubleRange(0, 1));
  EXPECT_EQ(base->actualInterval(), 1);  // the base rule

  const auto numerical = KRNumericalAxis::make();
  numerical->setOrientation(KRAxisOrientation::Vertical);
  numerical->computeDesiredSize(Size(100, 500));
  EXPECT_EQ(*numerical->actualRange(), KRDoubleRange(0, 1));
  EXPECT_DOUBLE_EQ(numerical->actualInterval(), 0.1);
  // Steps of 0.1 from 0 to 1 make 11 labels with both ends counted. Rounding in the repeated step
  // must not lose the label at 1.
  EXPECT_EQ(numerical->visibleLabels().size(), 11u);
}

TEST(KRAxisTest, SinglePointWidensToOneUnlessZoomFactorIsZero) {
  const auto axis = FixedRangeAxis::make(KRDoubleRange(5, 5), KRAxisOrientation::Horizontal);
  axis->computeDesiredSize(Size(320, 100));
  // A range without length cannot be divided by when values are mapped, so its end moves up by 1.
  EXPECT_EQ(*axis->actualRange(), KRDoubleRange(5, 6));

  axis->setZoomFactor(0);
  axis->computeDesiredSize(Size(320, 100));
  // At zoom factor 0 the window is empty whatever the range is, so the range is not widened and
  // stays at 5 to 5. Mapping then answers -1 instead of dividing by zero.
  EXPECT_EQ(*axis->actualRange(), KRDoubleRange(5, 5));
  EXPECT_EQ(*axis->visibleRange(), KRDoubleRange(5, 5));
  EXPECT_EQ(axis->coefficientForValue(5), -1);
  EXPECT_TRUE(axis->visibleLabels().empty());
}

TEST(KRAxisTest, ZoomFactorZeroGivesAnEmptyWindowAndNoLabels) {
  const auto axis = FixedRangeAxis::make(KRDoubleRange(0, 100), KRAxisOrientation::Horizontal);
  axis->setZoomFactor(0);
  axis->setZoomPosition(0.5f);
  axis->computeDesiredSize(Size(320, 100));
  // The window starts at 0 + 0.5 * 100 = 50 and has the length 0 * 100 = 0.
  EXPECT_EQ(*axis->visibleRange(), KRDoubleRange(50, 50));
  EXPECT_EQ(axis->visibleInterval(), 0);
  EXPECT_TRUE(axis->visibleLabels().empty());
  EXPECT_TRUE(axis->majorTickPositions().empty());
  axis->setArrangeRect(Rect(0, 0, 200, 30));
  // Every value lies one axis length before the start: outside, but finite.
  EXPECT_EQ(axis->coefficientForValue(50), -1);
  EXPECT_EQ(axis->pointForValue(50), -200);
}

TEST(KRAxisTest, AutoScrollingShowsTheLastDeltaAndResetsOnceWhenCleared) {
  const auto axis = FixedRangeAxis::make(KRDoubleRange(0, 100), KRAxisOrientation::Horizontal);
  axis->setAutoScrollingDelta(10);
  axis->computeDesiredSize(Size(320, 100));
  // The last 10 of 100 units are shown: factor 10 / 100 = 0.1 and position 1 - 0.1 = 0.9. Both are
  // stored as floats, hence the tolerance on the window ends below.
  EXPECT_FLOAT_EQ(axis->zoomFactor(), 0.1f);
  EXPECT_FLOAT_EQ(axis->zoomPosition(), 0.9f);
  EXPECT_NEAR(axis->visibleRange()->start(), 90, 1e-4);
  EXPECT_NEAR(axis->visibleRange()->end(), 100, 1e-4);

  // Clearing the delta makes the next measuring restore factor 1 and position 0, which undoes the
  // window that auto scrolling had set.
  axis->setAutoScrollingDelta(kNaN);
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(axis->zoomFactor(), 1);
  EXPECT_EQ(axis->zoomPosition(), 0);
  EXPECT_EQ(*axis->visibleRange(), KRDoubleRange(0, 100));

  // Only once: a zoom made afterwards stays.
  axis->setZoomFactor(0.5f);
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(axis->zoomFactor(), 0.5f);
}

TEST(KRAxisTest, AutoScrollingDeltaOutsideTheRangeLeavesTheWindow) {
  for (const double delta : {200.0, -5.0, kInf}) {
    // Each delta gets a fresh axis, so a window moved by one value cannot hide the result of the
    // next. 200 is longer than the range of 100, and neither a negative nor an infinite delta
    // describes a part of it.
    const auto axis = FixedRangeAxis::make(KRDoubleRange(0, 100), KRAxisOrientation::Horizontal);
    axis->setAutoScrollingDelta(delta);
    axis->computeDesiredSize(Size(320, 100));
    EXPECT_EQ(axis->zoomFactor(), 1) << delta;
    EXPECT_EQ(*axis->visibleRange(), KRDoubleRange(0, 100)) << delta;
  }
}

TEST(KRAxisTest, ScrollingRecomputesOnlyTheWindow) {
  const auto axis = FixedRangeAxis::make(KRDoubleRange(0, 100), KRAxisOrientation::Horizontal);
  axis->computeDesiredSize(Size(320, 100));
  // The data range changes after the first measuring, yet while scrolling the axis keeps its old 0
  // to 100. Just the window is new: half of 100, not half of 500.
  axis->fixedRange = KRDoubleRange(0, 500);
  axis->setIsScrolling(true);
  axis->setZoomFactor(0.5f);
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(*axis->actualRange(), KRDoubleRange(0, 100));
  EXPECT_EQ(*axis->visibleRange(), KRDoubleRange(0, 50));
}

TEST(KRAxisTest, RangesThatOverflowFallBackToZeroToOne) {
  // Both ends are finite, but their distance of 2e308 is beyond the largest double, about 1.8e308,
  // so any division by the length would fail.
  const auto axis =
      FixedRangeAxis::make(KRDoubleRange(-1e308, 1e308), KRAxisOrientation::Horizontal);
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(*axis->actualRange(), KRDoubleRange(0, 1));
}

struct MappingCase {
  KRAxisOrientation orientation;
  bool inversed;
  double value;
  double point;
};

TEST(KRAxisTest, PointForValue) {
  // The offset of 10 at both ends leaves 220 - 20 = 200 for the values. Horizontally 25 lies at 10
  // + 0.25 * 200 = 60, inversed at 10 + 0.75 * 200 = 160. A vertical axis grows upwards while y
  // grows downwards, so there the two results change places. The rectangle's origin of (5, 7) does
  // not enter the points.
  const MappingCase cases[] = {
      {KRAxisOrientation::Horizontal, false, 25, 60},
      {KRAxisOrientation::Horizontal, false, 0, 10},
      {KRAxisOrientation::Horizontal, false, 100, 210},
      {KRAxisOrientation::Horizontal, true, 25, 160},
      {KRAxisOrientation::Vertical, false, 25, 160},
      {KRAxisOrientation::Vertical, true, 25, 60},
  };
  for (const auto& c : cases) {
    const auto axis = KRAxis::make();
    axis->setOrientation(c.orientation);
    axis->setIsInversed(c.inversed);
    axis->setVisibleRange(KRDoubleRange(0, 100));
    axis->setActualPlotOffset(10);
    axis->setArrangeRect(Rect(5, 7, 220, 220));
    EXPECT_DOUBLE_EQ(axis->pointForValue(c.value), c.point)
        << static_cast<int>(c.orientation) << " " << c.inversed << " " << c.value;
    // The way back needs just the coordinate along the axis, so the other one is left at 0.
    const plat::cg::Point p = c.orientation == KRAxisOrientation::Vertical
                                  ? plat::cg::Point(0, c.point)
                                  : plat::cg::Point(c.point, 0);
    EXPECT_NEAR(axis->valueForPoint(p), c.value, 1e-9);
  }
}

TEST(KRAxisTest, CoefficientsOfBadValues) {
  const auto axis = KRAxis::make();
  EXPECT_EQ(axis->coefficientForValue(1), -1);  // no visible range yet
  EXPECT_EQ(axis->polarCoefficientForValue(3), 0);
  axis->setVisibleRange(KRDoubleRange(0, 100));
  // -1 lies outside the 0 to 1 of the window yet is finite, so positions calculated from it stay
  // finite too.
  EXPECT_EQ(axis->coefficientForValue(kNaN), -1);
  EXPECT_EQ(axis->coefficientForValue(kInf), -1);
  EXPECT_EQ(axis->polarCoefficientForValue(kNaN), 0);
  // A category-like axis: a turn holds the 101 whole values of the range, labels or not.
  EXPECT_DOUBLE_EQ(axis->polarCoefficientForValue(3), 3.0 / 101);
  // A numerical axis spreads its length of 100 over the turn, not its 101 whole values: 25 / 100 =
  // 0.25, and 1 - 0.25 = 0.75 when inversed.
  const auto numerical = KRNumericalAxis::make();
  numerical->setVisibleRange(KRDoubleRange(0, 100));
  EXPECT_DOUBLE_EQ(numerical->polarCoefficientForValue(25), 0.25);
  numerical->setIsInversed(true);
  EXPECT_DOUBLE_EQ(numerical->polarCoefficientForValue(25), 0.75);
}

TEST(KRAxisTest, ArrangeRectShortensByThePlotOffset) {
  const auto axis = KRAxis::make();
  axis->setActualPlotOffset(30);
  axis->setArrangeRect(Rect(10, 20, 50, 40));
  EXPECT_EQ(axis->renderedRect(), Rect(40, 20, 0, 40));  // 50 - 60 is not positive
  axis->setOrientation(KRAxisOrientation::Vertical);
  axis->setArrangeRect(Rect(10, 20, 50, 100));
  // The offset now works along y: 20 + 30 = 50 is the start and 100 - 2 * 30 = 40 the height,
  // while x and width stay as given.
  EXPECT_EQ(axis->renderedRect(), Rect(10, 50, 50, 40));
  EXPECT_EQ(axis->actualArrangeRect(), Rect(10, 20, 50, 100));  // no chart: no clip origin
  // The non-finite parts become 0 one by one; the usable height of 100 is kept.
  axis->setArrangeRect(Rect(kNaN, 0, kInf, 100));
  EXPECT_EQ(axis->arrangeRect(), Rect(0, 0, 0, 100));
}

// A zoom setting with the ends of the window it should give on a range of 0 to 100.
struct ZoomCase {
  float factor;
  float position;
  double start;
  double end;
};

TEST(KRAxisTest, ZoomWindowIsPushedBackInsideTheRange) {
  const ZoomCase cases[] = {
      {1, 0.5f, 0, 100},      // the whole range
      {0.5f, 0.8f, 50, 100},  // pushed back from [80, 130]
      {0.25f, 0.5f, 50, 75},
  };
  for (const auto& c : cases) {
    const auto axis = FixedRangeAxis::make(KRDoubleRange(0, 100), KRAxisOrientation::Horizontal);
    axis->setZoomFactor(c.factor);
    axis->setZoomPosition(c.position);
    axis->computeDesiredSize(Size(320, 100));
    // Factor and position are floats, and 0.8f is not exactly 0.8, so the ends are compared with a
    // tolerance.
    EXPECT_NEAR(axis->visibleRange()->start(), c.start, 1e-4) << c.factor << " " << c.position;
    EXPECT_NEAR(axis->visibleRange()->end(), c.end, 1e-4) << c.factor << " " << c.position;
  }
}

TEST(KRAxisTest, ZoomedIntervalFollowsTheWindowOnlyWhenAsked) {
  const auto axis = FixedRangeAxis::make(KRDoubleRange(0, 100), KRAxisOrientation::Horizontal);
  axis->setZoomFactor(0.25f);
  axis->computeDesiredSize(Size(320, 100));
  // The actual interval is worked out for the whole range and the visible one for the window of 0
  // to 25: 25 / 5.184 = 4.8, which becomes 5.
  EXPECT_EQ(axis->actualInterval(), 20);
  EXPECT_EQ(axis->visibleInterval(), 5);

  axis->setEnableAutoIntervalOnZooming(false);
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(axis->visibleInterval(), 20);
  // The window still ends at 25, so with the step of 20 just two labels fall inside it; 40 is
  // already outside.
  EXPECT_EQ(testing::labelPositions(*axis), (std::vector<double>{0, 20}));
}

TEST(KRAxisTest, NaNZoomLeavesTheWindow) {
  const auto axis = FixedRangeAxis::make(KRDoubleRange(0, 100), KRAxisOrientation::Horizontal);
  axis->setZoomFactor(std::numeric_limits<float>::quiet_NaN());
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(*axis->visibleRange(), KRDoubleRange(0, 100));
  axis->setZoomFactor(0.5f);
  // The factor of 0.5 is usable by now, but one NaN of the pair is enough to show the whole range.
  axis->setZoomPosition(std::numeric_limits<float>::quiet_NaN());
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(*axis->visibleRange(), KRDoubleRange(0, 100));
}

TEST(KRAxisTest, InversedAxisListsLabelsFromHighToLowAndZeroMaximumLabelsMakesNone) {
  const auto axis = FixedRangeAxis::make(KRDoubleRange(0, 100), KRAxisOrientation::Horizontal);
  axis->setIsInversed(true);
  axis->computeDesiredSize(Size(320, 100));
  // The list itself runs downwards, so code that pairs neighbouring labels cannot assume rising
  // positions.
  EXPECT_EQ(testing::labelPositions(*axis), (std::vector<double>{100, 80, 60, 40, 20, 0}));

  axis->setMaximumLabels(0);
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_TRUE(axis->visibleLabels().empty());
}

TEST(KRAxisTest, InvisibleAxisTakesNoRoomAcross) {
  const auto axis = FixedRangeAxis::make(KRDoubleRange(0, 100), KRAxisOrientation::Vertical);
  axis->setVisible(false);
  axis->setPlotOffset(7);
  axis->computeDesiredSize(Size(300, 200));
  // The axis gives up its width, the direction across, but keeps the full height, as values must
  // still be mapped along it. For the same reason the plot offset of 7 remains in force.
  EXPECT_EQ(axis->desiredSize(), Size(0, 200));
  EXPECT_EQ(axis->computedSize(), Size(0, 200));
  EXPECT_EQ(axis->actualPlotOffset(), 7);
  EXPECT_EQ(axis->innerPadding(), 0);
}

// Many labels with many minor ticks between each two: the axis as a whole holds no more minor
// tick positions than one walk may make, for every kind that walks them.
TEST(KRAxisTest, OneAxisHoldsAtMostTheWalkLimitOfMinorTicks) {
  // Taken from the class and not written as a number, so the test follows the limit if it is
  // changed.
  constexpr auto kLimit = static_cast<std::size_t>(KRRangeAxisBase::kMaxWalkSteps);
  struct Case {
    const char* name;
    std::shared_ptr<KRRangeAxisBase> axis;
  };
  // As many labels as a wide axis asking for thousands of them gets.
  const auto numerical = FixedRangeAxis::make(KRDoubleRange(0, 100), KRAxisOrientation::Horizontal);
  numerical->setMaximumLabels(9999);
  // A thousand powers of 2.
  const auto logarithmic = KRLogarithmicAxis::make();
  logarithmic->setLogarithmicBase(2);
  // The log range holds the exponents 0 to 1000 and the visible range the matching values 1 to
  // 2^1000. The two must agree; 2^1000 still fits in a double.
  logarithmic->setLogRange(KRDoubleRange(0, 1000));
  logarithmic->setVisibleRange(KRDoubleRange(1, std::pow(2.0, 1000)));
  logarithmic->setVisibleInterval(1);
  // Two thousand days.
  const auto dates = KRDateTimeAxis::make();
  dates->setIntervalType(KRDateTimeIntervalType::Days);
  // Date values count in seconds here, 86400 to a day, so an interval of 1 with the type Days
  // gives a label for each day.
  dates->setActualRange(KRDoubleRange(0, 2000 * 86400.0));
  dates->setVisibleRange(KRDoubleRange(0, 2000 * 86400.0));
  dates->setVisibleInterval(1);
  const Case cases[] = {{"numerical", numerical}, {"logarithmic", logarithmic}, {"dates", dates}};
  for (const auto& c : cases) {
    c.axis->setMinorTicksPerInterval(100);
    // The numerical axis has to be measured to get its range and interval. The other two have
    // theirs set by hand, so their labels are built directly, without a measuring that would
    // calculate ranges again.
    if (c.axis == numerical) {
      c.axis->computeDesiredSize(Size(2000, 100));
      EXPECT_EQ(c.axis->visibleLabels().size(), kLimit) << c.name;
    } else {
      c.axis->updateLabels();
      EXPECT_GE(c.axis->visibleLabels().size(), 1000u) << c.name;
    }
    // The minor ticks run from the start up to the limit, and then stop.
    EXPECT_EQ(c.axis->minorTickPositions().size(), kLimit) << c.name;
  }

  // An ordinary axis keeps every minor tick: 100 labels with 99 ticks between each two.
  numerical->setMaximumLabels(3);
  numerical->setInterval(Value::number(1));
  numerical->setMinorTicksPerInterval(99);
  numerical->computeDesiredSize(Size(2000, 100));
  EXPECT_EQ(numerical->visibleLabels().size(), 101u);
  // 101 labels enclose 100 gaps, and 100 * 99 = 9900 ticks stay within the limit, so none may be
  // cut off.
  EXPECT_EQ(numerical->minorTickPositions().size(), 100u * 99u);
}

}  // namespace
}  // namespace kr
