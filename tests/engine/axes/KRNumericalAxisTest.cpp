/*
 * Checks how a numerical axis turns a range and an interval into labels, major ticks and minor
 * ticks, and how padding, bounds and interval settings shape that range. Tests of the label walk
 * set the visible range and interval themselves and call updateLabels, which leaves measuring and
 * padding out. The others use FixedRangeAxis, whose data range is given, and mostly run
 * computeDesiredSize, so that range, interval and labels are derived in one pass. Labels and ticks
 * belong to the last pass, so a test that changes a setting has to run updateLabels or
 * computeDesiredSize again before it reads them.
 */
#include "engine/axes/KRNumericalAxis.h"

#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/axes/KRAxisStyles.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NumberFormatter.h"
#include "tests/engine/axes/KRAxisTestSupport.h"

namespace kr {
namespace {

using plat::cg::Size;
using plat::ns::Value;
using testing::FixedRangeAxis;
using testing::labelPositions;
using testing::labelTexts;
using Positions = std::vector<double>;
using Texts = std::vector<std::string>;

using test_support::kNaN;

// An axis with the visible range and interval given, labels made.
std::shared_ptr<KRNumericalAxis> labelledAxis(
    KRDoubleRange visible, double interval,
    KRAxisEdgeLabelsVisibilityMode mode = KRAxisEdgeLabelsVisibilityMode::Default) {
  // The mode, range and interval have to be in place before updateLabels, which builds the labels
  // from them.
  auto axis = KRNumericalAxis::make();
  axis->setEdgeLabelsVisibilityMode(mode);
  axis->setVisibleRange(visible);
  axis->setVisibleInterval(interval);
  axis->updateLabels();
  return axis;
}

TEST(KRNumericalAxisTest, LabelsAtMultiplesOfTheInterval) {
  auto axis = labelledAxis({3, 97}, 10);
  // The walk starts at the first multiple of 10 at or above 3 and stops at the last one not beyond
  // 97, so neither end of the range gets a label.
  EXPECT_EQ(labelPositions(*axis), (Positions{10, 20, 30, 40, 50, 60, 70, 80, 90}));
  EXPECT_EQ(labelTexts(*axis).front(), "10");
  EXPECT_EQ(axis->majorTickPositions(), labelPositions(*axis));

  axis = labelledAxis({-25, 25}, 10);
  // A negative start also rounds up: -25 / 10 = -2.5 becomes -2, so the first label is -20 and not
  // -30, which would lie outside the range.
  EXPECT_EQ(labelPositions(*axis), (Positions{-20, -10, 0, 10, 20}));
  EXPECT_EQ(labelTexts(*axis).front(), "-20");

  axis = labelledAxis({0, 1}, 0.25);
  EXPECT_EQ(labelTexts(*axis), (Texts{"0", "0.25", "0.5", "0.75", "1"}));
}

TEST(KRNumericalAxisTest, AWalkThatMissesZeroByRoundingLabelsZero) {
  // -1 + 5 * 0.2 is -1.1e-16: under any format the label reads 0, and it sits at 0.
  const struct {
    KRDoubleRange range;
    double interval;
    const char* format;  // none: the axis' default
  } cases[] = {
      {{-1, 1}, 0.2, nullptr}, {{-1, 1}, 0.1, nullptr},     {{-1, 1}, 0.2, "#.##"},
      {{-1, 1}, 0.2, "0.0E0"}, {{-1.3, 0.7}, 0.1, "0.0##"}, {{-0.7, 0.7}, 0.35, "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.range.start() << " by " << c.interval << " "
                                      << (c.format ? c.format : "default"));
    auto axis = KRNumericalAxis::make();
    if (c.format) axis->labelStyle()->setLabelFormatter(plat::ns::NumberFormatter::make(c.format));
    axis->setVisibleRange(c.range);
    axis->setVisibleInterval(c.interval);
    axis->updateLabels();
    const Positions positions = labelPositions(*axis);
    // std::find compares exactly, so a position of -1.1e-16 does not count as 0 and the assertion
    // below fails.
    const auto zero = std::find(positions.begin(), positions.end(), 0.0);
    ASSERT_NE(zero, positions.end());
    const std::string text = labelTexts(*axis)[zero - positions.begin()];
    EXPECT_EQ(text.find('-'), std::string::npos) << text;
    // Only zeros, the decimal point and the exponent sign E may appear, so any other digit left
    // over from the rounding error is caught.
    EXPECT_EQ(text.find_first_not_of("0.E"), std::string::npos) << text;
  }
  // Positions near 0 that the walk means stay where they are.
  const auto fine = labelledAxis({-1e-12, 1e-12}, 1e-13);
  const Positions near = labelPositions(*fine);
  ASSERT_GE(near.size(), 11u);
  // Index 9 is 0, so the first label sits at -9e-13. The step is itself tiny, and a fixed
  // threshold that pulled everything near 0 onto it would destroy these labels; the tolerance of
  // 1e-25 is far below the step.
  EXPECT_NEAR(near[8], -1e-13, 1e-25);
  EXPECT_EQ(near[9], 0);
  EXPECT_NEAR(near[10], 1e-13, 1e-25);
}

TEST(KRNumericalAxisTest, EdgeLabelsStartAtTheStartAndEndWithTheEnd) {
  const auto axis = labelledAxis({3, 97}, 10, KRAxisEdgeLabelsVisibilityMode::AlwaysVisible);
  // The walk now starts at 3 itself and reaches 93 in steps of 10. The end 97 is then added
  // although it is only 4 away from the last step.
  EXPECT_EQ(labelPositions(*axis), (Positions{3, 13, 23, 33, 43, 53, 63, 73, 83, 93, 97}));
  EXPECT_EQ(labelTexts(*axis).back(), "97");

  const auto zoomable =
      labelledAxis({3, 97}, 10, KRAxisEdgeLabelsVisibilityMode::VisibleWhenNotZoomed);
  EXPECT_EQ(labelPositions(*zoomable).front(), 3);
  // A zoom factor below 1 means zoomed in, so the edge labels go and the multiples of 10 return.
  zoomable->setZoomFactor(0.5f);
  zoomable->updateLabels();
  EXPECT_EQ(labelPositions(*zoomable).front(), 10);
  EXPECT_EQ(labelPositions(*zoomable).back(), 90);
}

TEST(KRNumericalAxisTest, WalksThatCannotAdvanceMakeNoLabels) {
  // A step of 0 stays in place, -10 moves away from the end and NaN makes comparisons with the end
  // false. Each has to give an empty result in both modes instead of a walk without end.
  for (const double interval : {0.0, -10.0, kNaN}) {
    for (const auto mode :
         {KRAxisEdgeLabelsVisibilityMode::Default, KRAxisEdgeLabelsVisibilityMode::AlwaysVisible}) {
      const auto axis = labelledAxis({3, 97}, interval, mode);
      EXPECT_TRUE(axis->visibleLabels().empty()) << interval;
      EXPECT_TRUE(axis->majorTickPositions().empty()) << interval;
    }
  }
  // A step too small to change a large start.
  const auto stuck = labelledAxis({1e20, 1e20 + 1e6}, 1e-3);
  // Neighbouring doubles near 1e20 are 16384 apart, so adding 1e-3 changes nothing. At most the
  // first position may become a label.
  EXPECT_LE(stuck->visibleLabels().size(), 1u);
}

TEST(KRNumericalAxisTest, TinyIntervalsStopAfterTheWalkLimit) {
  const auto axis = labelledAxis({0, 100}, 1e-9);
  // The range would need 1e11 steps. The limit bounds both time and memory, and the labels made up
  // to it are kept.
  EXPECT_EQ(axis->visibleLabels().size(), static_cast<size_t>(KRRangeAxisBase::kMaxWalkSteps));
  // The first multiple of 1e300 above 3 is 1e300 itself, far beyond 97, so there is nothing to
  // label.
  const auto huge = labelledAxis({3, 97}, 1e300);
  EXPECT_TRUE(huge->visibleLabels().empty());
}

TEST(KRNumericalAxisTest, MinorTicksBetweenLabels) {
  auto axis = KRNumericalAxis::make();
  axis->setMinorTicksPerInterval(4);
  axis->setVisibleRange(KRDoubleRange(0, 25));
  axis->setVisibleInterval(10);
  axis->updateLabels();
  // Four ticks split an interval of 10 into steps of 2. After the last label, 20, the walk goes on
  // to 24, because the next step would pass the end at 25.
  EXPECT_EQ(axis->minorTickPositions(), (Positions{2, 4, 6, 8, 12, 14, 16, 18, 22, 24}));

  // Below the first label the walk goes down to the start.
  axis->setVisibleRange(KRDoubleRange(5, 25));
  axis->updateLabels();
  // The ticks below the first label, 10, are recorded first and in falling order, 8 then 6, so the
  // list is not sorted. The next one, 4, lies below the start.
  EXPECT_EQ(axis->minorTickPositions(), (Positions{8, 6, 12, 14, 16, 18, 22, 24}));

  // No minor tick on top of a major one despite accumulated rounding.
  axis->setMinorTicksPerInterval(1);
  axis->setVisibleRange(KRDoubleRange(0, 1));
  axis->setVisibleInterval(0.1);
  axis->updateLabels();
  // Eleven labels leave ten gaps with one tick halfway in each. An extra entry would mean that
  // rounding let a tick fall on a label or past the end.
  ASSERT_EQ(axis->minorTickPositions().size(), 10u);
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_NEAR(axis->minorTickPositions()[k], 0.05 + 0.1 * static_cast<double>(k), 1e-9);
  }

  // Hiding the minor grid lines empties the tick list too, even though minorTicksPerInterval is
  // still 1.
  axis->setShowMinorGridLines(false);
  axis->updateLabels();
  EXPECT_TRUE(axis->minorTickPositions().empty());
}

// A padding mode applied to a data range and interval, with the range expected from it.
struct PaddingCase {
  KRAxisRangePadding padding;
  KRDoubleRange data;
  double interval;
  KRDoubleRange padded;
};

TEST(KRNumericalAxisTest, RangePadding) {
  // Round moves both ends out to multiples of 10, and Additional goes one interval further on each
  // side. Normal pulls a start of 3 down to 0 but takes 90 only to 84, so a start far from 0 does
  // not drag the axis there. In the negative case the upper end, -0.8, is not a multiple of the
  // interval.
  const PaddingCase cases[] = {
      {KRAxisRangePadding::Round, {3, 97}, 10, {0, 100}},
      {KRAxisRangePadding::Additional, {3, 97}, 10, {-10, 110}},
      {KRAxisRangePadding::None, {3, 97}, 10, {3, 97}},
      {KRAxisRangePadding::Normal, {3, 97}, 10, {0, 110}},
      {KRAxisRangePadding::Normal, {90, 100}, 2, {84, 102}},
      {KRAxisRangePadding::Normal, {-47, -3}, 5, {-55, -0.8}},
  };
  for (const auto& c : cases) {
    const auto axis = FixedRangeAxis::make(c.data, KRAxisOrientation::Vertical);
    axis->setRangePadding(c.padding);
    axis->setInterval(Value::number(c.interval));
    const KRDoubleRange padded = axis->rangeByApplyingRangePaddingForRangeAndIntervalAndSize(
        c.data, c.interval, Size(100, 500));
    EXPECT_NEAR(padded.start(), c.padded.start(), 1e-9) << static_cast<int>(c.padding);
    EXPECT_NEAR(padded.end(), c.padded.end(), 1e-9) << static_cast<int>(c.padding);
  }
}

TEST(KRNumericalAxisTest, NormalPaddingFromZeroTakesANewInterval) {
  const auto axis = FixedRangeAxis::make(KRDoubleRange(3, 97), KRAxisOrientation::Vertical);
  axis->setRangePadding(KRAxisRangePadding::Normal);
  axis->computeDesiredSize(Size(100, 500));
  // The padded range equals the one RangePadding expects for an interval of 10, and both its ends
  // are multiples of the interval checked next.
  EXPECT_EQ(*axis->actualRange(), KRDoubleRange(0, 110));
  EXPECT_EQ(axis->actualInterval(), 10);
}

TEST(KRNumericalAxisTest, AutoPaddingRoundsTheValueAxisOnly) {
  const auto vertical = FixedRangeAxis::make(KRDoubleRange(3, 97), KRAxisOrientation::Vertical);
  vertical->computeDesiredSize(Size(100, 500));
  // No padding mode is set, so the axis picks one from its orientation. The same data then gives 0
  // to 100 vertically and 3 to 97 horizontally.
  EXPECT_EQ(vertical->actualRangePadding(), KRAxisRangePadding::Round);
  EXPECT_EQ(*vertical->actualRange(), KRDoubleRange(0, 100));

  const auto horizontal = FixedRangeAxis::make(KRDoubleRange(3, 97), KRAxisOrientation::Horizontal);
  horizontal->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(horizontal->actualRangePadding(), KRAxisRangePadding::None);
  EXPECT_EQ(*horizontal->actualRange(), KRDoubleRange(3, 97));
}

TEST(KRNumericalAxisTest, PaddingWithAnUnusableIntervalKeepsTheRange) {
  const auto axis = FixedRangeAxis::make(KRDoubleRange(3, 97), KRAxisOrientation::Vertical);
  axis->setRangePadding(KRAxisRangePadding::Normal);
  // Rounding to multiples of 0 or NaN would turn the bounds into NaN, so the range has to come
  // back unchanged.
  for (const double interval : {0.0, -5.0, kNaN}) {
    EXPECT_EQ(axis->rangeByApplyingRangePaddingForRangeAndIntervalAndSize({3, 97}, interval,
                                                                          Size(100, 500)),
              KRDoubleRange(3, 97));
  }
}

TEST(KRNumericalAxisTest, UnusableIntervalSettingsMeanAutomatic) {
  for (const Value& interval : {Value::number(0), Value::number(-5), Value::number(kNaN),
                                Value::null(), Value::string("abc")}) {
    const auto axis = FixedRangeAxis::make(KRDoubleRange(0, 100), KRAxisOrientation::Horizontal);
    axis->setInterval(interval);
    axis->computeDesiredSize(Size(320, 100));
    // 20 is the automatic interval for 0 to 100 across a width of 320.
    EXPECT_EQ(axis->actualInterval(), 20) << interval.description();
  }
  const auto axis = FixedRangeAxis::make(KRDoubleRange(0, 100), KRAxisOrientation::Horizontal);
  // A string that reads as a number is accepted as an interval, unlike "abc" above.
  axis->setInterval(Value::string("25"));
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(axis->actualInterval(), 25);
}

TEST(KRNumericalAxisTest, FixedBounds) {
  // A minimum alone with no values: [0, minimum], not padded.
  auto axis = FixedRangeAxis::make(std::nullopt, KRAxisOrientation::Vertical);
  axis->setMinimum(Value::number(10));
  axis->computeDesiredSize(Size(100, 500));
  EXPECT_EQ(*axis->actualRange(), KRDoubleRange(0, 10));
  EXPECT_EQ(labelPositions(*axis).front(), 0);
  EXPECT_EQ(labelPositions(*axis).back(), 10);

  // A minimum above the maximum: swapped.
  axis = FixedRangeAxis::make(KRDoubleRange(3, 97), KRAxisOrientation::Vertical);
  axis->setMinimum(Value::number(50));
  axis->setMaximum(Value::number(10));
  axis->computeDesiredSize(Size(100, 500));
  EXPECT_EQ(*axis->actualRange(), KRDoubleRange(10, 50));

  // Non-finite bounds are no bounds.
  axis = FixedRangeAxis::make(KRDoubleRange(3, 97), KRAxisOrientation::Horizontal);
  axis->setMinimum(Value::number(kNaN));
  axis->setMaximum(Value::number(std::numeric_limits<double>::infinity()));
  // The setters were called, yet the axis still counts as automatic, so the data range stands.
  // Being horizontal, it is not rounded either.
  EXPECT_TRUE(axis->isAutoSetRange());
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(*axis->actualRange(), KRDoubleRange(3, 97));
}

TEST(KRNumericalAxisTest, FixedRangeLabelsUseTheFormatterItselfAndRecordMinorTicksBelowTheStart) {
  const auto axis = FixedRangeAxis::make(std::nullopt, KRAxisOrientation::Horizontal);
  axis->setMinimum(Value::number(5));
  axis->setMaximum(Value::number(25));
  axis->setInterval(Value::number(10));
  axis->setMinorTicksPerInterval(1);
  axis->computeDesiredSize(Size(320, 100));
  // Labels fall on the multiples of 10 between 5 and 25. Halfway ticks would be 5, 15 and 25: the
  // one on the start is kept, the one on the end is not.
  EXPECT_EQ(labelPositions(*axis), (Positions{10, 20}));
  // From the aligned position 0 upwards; no downward walk.
  EXPECT_EQ(axis->minorTickPositions(), (Positions{5, 15}));

  // Without a formatter the two labels remain, but their texts are empty.
  axis->labelStyle()->setLabelFormatter(nullptr);
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(labelTexts(*axis), (Texts{"", ""}));

  // A formatter that cannot format numbers gives way to whole numbers.
  axis->labelStyle()->setLabelFormatter(std::make_shared<plat::ns::DateFormatter>());
  axis->setMinimum(Value::number(0));
  axis->setMaximum(Value::number(1));
  axis->setInterval(Value::number(0.5));
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(labelTexts(*axis), (Texts{"0", "0", "1"}));  // 0.5 rounds to even
}

}  // namespace
}  // namespace kr
