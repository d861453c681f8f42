/*
 * Exercises the date-time axis from the choice of range and interval to padding, labels, minor
 * ticks, auto-scrolling and the delegate. Positions are seconds since 1970, mostly written as
 * calendar dates through at. Tests of the whole pipeline use FixedDateAxis, which stands in for
 * bound data, and call computeDesiredSize to get ranges, interval and labels in one go. Tests of
 * labels alone use labelledAxis, which sets the visible range and interval by hand and runs only
 * updateLabels. After a property has changed, the matching call has to be repeated before results
 * are read.
 */
#include "engine/axes/KRDateTimeAxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisRangeInfo.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDelegate.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "tests/engine/axes/KRAxisTestSupport.h"

namespace kr {
namespace {

using plat::cg::Size;
using plat::ns::Value;
using testing::labelPositions;
using testing::labelTexts;
using Type = KRDateTimeIntervalType;

constexpr double kDay = 86400;

// Seconds since 1970 of a date and time in the tests' zone (UTC).
double at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  plat::ns::DateComponents c;
  c.year = year;
  c.month = month;
  c.day = day;
  c.hour = hour;
  c.minute = minute;
  c.second = second;
  // The result is dereferenced unchecked, so the parts passed in must form a date the calendar can
  // make.
  return plat::ns::Calendar().dateFromComponents(c)->secondsSince1970;
}

// A date-time axis whose bound values have the range given.
class FixedDateAxis : public KRDateTimeAxis {
 public:
  static std::shared_ptr<FixedDateAxis> make(
      std::optional<KRDoubleRange> range,
      KRAxisOrientation orientation = KRAxisOrientation::Horizontal) {
    auto axis = makeAxis<FixedDateAxis>();
    axis->fixedRange = range;
    axis->setOrientation(orientation);
    return axis;
  }
  // Replaces only the range taken from data, so no chart or series is needed. Once the axis no
  // longer sets its range automatically, the base class works it out as usual.
  std::optional<KRDoubleRange> calculateActualRange() override {
    if (!isAutoSetRange()) return KRDateTimeAxis::calculateActualRange();
    return fixedRange;
  }
  // Read anew on each calculation, so it has to be set before computeDesiredSize. Empty means that
  // the data give no range.
  std::optional<KRDoubleRange> fixedRange;
};

TEST(KRDateTimeAxisTest, WithoutValuesOneDayFrom1970) {
  const auto axis = KRDateTimeAxis::make();
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(*axis->actualRange(), KRDoubleRange(0, kDay));
  EXPECT_EQ(axis->actualIntervalType(), Type::Hours);
  // Steps of 5 hours fit a day 4.8 times, so the last label is at 20 hours and 25 would be
  // outside.
  EXPECT_EQ(axis->actualInterval(), 5);
  EXPECT_EQ(labelPositions(*axis),
            (std::vector<double>{0, 5 * 3600, 10 * 3600, 15 * 3600, 20 * 3600}));
  EXPECT_EQ(labelTexts(*axis).front(), "01/01/1970");

  const double d = at(2020, 3, 3, 10);
  // Start and end are equal, which leaves nothing to divide into intervals; the end is moved one
  // day on.
  const auto single = FixedDateAxis::make(KRDoubleRange(d, d));
  single->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(*single->actualRange(), KRDoubleRange(d, d + kDay));
}

// One range and axis width with the unit and interval expected for them. The width matters because
// it limits how many intervals fit.
struct UnitCase {
  KRDoubleRange range;
  double width;
  Type type;
  double interval;
};

TEST(KRDateTimeAxisTest, ChoosesTheUnitOfTheInterval) {
  // About ten years on 1000 points give steps of one year, and 19 days on 320 points give steps of
  // 5 days. Half a second gives 0.1, which is in seconds although the unit is milliseconds.
  const UnitCase cases[] = {
      {{at(2000, 1, 1), at(2010, 6, 1)}, 1000, Type::Years, 1},
      {{at(2020, 3, 1), at(2020, 3, 20)}, 320, Type::Days, 5},
      {{0, 0.5}, 320, Type::Milliseconds, 0.1},  // seconds
  };
  for (const auto& c : cases) {
    const auto axis = FixedDateAxis::make(c.range);
    axis->computeDesiredSize(Size(c.width, 100));
    EXPECT_EQ(axis->actualIntervalType(), c.type) << c.width;
    EXPECT_DOUBLE_EQ(axis->actualInterval(), c.interval) << c.width;
  }
}

TEST(KRDateTimeAxisTest, ZoomingInChangesTheUnit) {
  const auto axis = FixedDateAxis::make(KRDoubleRange(at(2000, 1, 1), at(2010, 1, 1)));
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(axis->actualIntervalType(), Type::Years);
  // The ten years have 3653 days, and 0.002 of them is about 7.3 days, too short for steps in
  // years.
  axis->setZoomFactor(0.002f);  // about a week
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(axis->actualIntervalType(), Type::Days);
  EXPECT_FALSE(axis->visibleLabels().empty());
}

TEST(KRDateTimeAxisTest, MillisecondIntervalsAreKeptInSeconds) {
  const auto axis = FixedDateAxis::make(KRDoubleRange(0, 2));
  axis->setIntervalType(Type::Milliseconds);
  axis->setInterval(Value::number(500));
  axis->computeDesiredSize(Size(320, 100));
  // The 500 set in milliseconds is held as 0.5 seconds, the unit of the positions, so a range of 2
  // seconds gets five labels.
  EXPECT_EQ(axis->actualInterval(), 0.5);
  EXPECT_EQ(labelPositions(*axis), (std::vector<double>{0, 0.5, 1, 1.5, 2}));

  // 0 and other unusable intervals count as unset.
  for (const double interval : {0.0, -500.0}) {
    // Such a step would never move forward, so the axis has to fall back to a positive interval of
    // its own.
    axis->setInterval(Value::number(interval));
    axis->computeDesiredSize(Size(320, 100));
    EXPECT_GT(axis->actualInterval(), 0) << interval;
  }
}

TEST(KRDateTimeAxisTest, RoundAndAdditionalPaddingInDays) {
  const KRDoubleRange data(at(2021, 3, 3, 10), at(2021, 3, 15, 8));
  const auto axis = FixedDateAxis::make(data);
  axis->setIntervalType(Type::Days);
  axis->setInterval(Value::number(7));
  axis->setRangePadding(KRAxisRangePadding::Round);
  axis->computeDesiredSize(Size(320, 100));
  // Both ends move to multiples of 7 in the day of the month and lose their time of day. 15 goes
  // up to 21; 3 goes down to the 1st, as there is no day 0.
  EXPECT_EQ(*axis->actualRange(), KRDoubleRange(at(2021, 3, 1), at(2021, 3, 21)));

  axis->setRangePadding(KRAxisRangePadding::Additional);
  axis->computeDesiredSize(Size(320, 100));
  // One more interval on each side of the rounded range: 7 days before 1 March, and 21 + 7 = 28
  // March.
  EXPECT_EQ(*axis->actualRange(), KRDoubleRange(at(2021, 3, 1) - 7 * kDay, at(2021, 3, 28)));

  for (const auto padding : {KRAxisRangePadding::None, KRAxisRangePadding::Normal}) {
    axis->setRangePadding(padding);
    axis->computeDesiredSize(Size(320, 100));
    // Neither mode moves the ends, so even the hours of the data are kept.
    EXPECT_EQ(*axis->actualRange(), data);
  }
}

TEST(KRDateTimeAxisTest, RoundPaddingInMonthsCoversADecemberEnd) {
  const auto axis = FixedDateAxis::make(KRDoubleRange(at(2020, 2, 10), at(2020, 12, 10)));
  axis->setIntervalType(Type::Months);
  axis->setInterval(Value::number(1));
  axis->setRangePadding(KRAxisRangePadding::Round);
  axis->computeDesiredSize(Size(320, 100));
  // The end goes to the start of the following month, which after December has to carry into
  // January of the next year.
  EXPECT_EQ(*axis->actualRange(), KRDoubleRange(at(2020, 2, 1), at(2021, 1, 1)));
}

TEST(KRDateTimeAxisTest, PaddingInYearsAndSeconds) {
  auto axis = FixedDateAxis::make(KRDoubleRange(at(2003, 5, 5), at(2008, 2, 2)));
  axis->setIntervalType(Type::Years);
  axis->setInterval(Value::number(5));
  axis->setRangePadding(KRAxisRangePadding::Round);
  axis->computeDesiredSize(Size(320, 100));
  // Years go to multiples of 5: 2003 down to 2000 and 2008 up to 2010.
  EXPECT_EQ(*axis->actualRange(), KRDoubleRange(at(2000, 1, 1), at(2010, 1, 1)));

  // Seconds: the end moves by as much as the start.
  axis = FixedDateAxis::make(KRDoubleRange(at(2020, 1, 1, 0, 0, 13), at(2020, 1, 1, 0, 0, 40)));
  axis->setIntervalType(Type::Seconds);
  axis->setInterval(Value::number(10));
  axis->setRangePadding(KRAxisRangePadding::Round);
  axis->computeDesiredSize(Size(320, 100));
  // 13 goes down to 10, a move of 3 seconds, and the same 3 are added to 40, so the end is 43 and
  // not a multiple of 10.
  EXPECT_EQ(*axis->actualRange(),
            KRDoubleRange(at(2020, 1, 1, 0, 0, 10), at(2020, 1, 1, 0, 0, 43)));
}

// A horizontal axis with its visible range and interval set by hand.
std::shared_ptr<KRDateTimeAxis> labelledAxis(
    KRDoubleRange visible, Type type, double interval,
    KRAxisEdgeLabelsVisibilityMode mode = KRAxisEdgeLabelsVisibilityMode::Default) {
  // Skips computeDesiredSize, so neither padding nor the automatic interval can change the values
  // given. The interval counts in units of the type.
  auto axis = KRDateTimeAxis::make();
  axis->setIntervalType(type);
  axis->setEdgeLabelsVisibilityMode(mode);
  axis->setActualRange(visible);
  axis->setVisibleRange(visible);
  axis->setVisibleInterval(interval);
  // Comes last, since it builds the labels from the values set above.
  axis->updateLabels();
  return axis;
}

TEST(KRDateTimeAxisTest, EdgeLabelsAtTheExactStartAndEnd) {
  const KRDoubleRange visible(at(2020, 3, 3, 10), at(2020, 3, 15, 8));
  auto axis = labelledAxis(visible, Type::Days, 5);
  // Steps of 5 days counted from the 1st give 1, 6, 11 and 16. The 1st is before the visible start
  // and the 16th after its end, so two labels remain.
  EXPECT_EQ(labelPositions(*axis), (std::vector<double>{at(2020, 3, 6), at(2020, 3, 11)}));
  EXPECT_EQ(labelTexts(*axis), (std::vector<std::string>{"03/06/2020", "03/11/2020"}));

  // The exact start and end are added as labels of their own, with the regular ones unchanged
  // between them.
  axis = labelledAxis(visible, Type::Days, 5, KRAxisEdgeLabelsVisibilityMode::AlwaysVisible);
  EXPECT_EQ(labelPositions(*axis),
            (std::vector<double>{visible.start(), at(2020, 3, 6), at(2020, 3, 11), visible.end()}));
  EXPECT_EQ(labelTexts(*axis).back(), "03/15/2020");
}

TEST(KRDateTimeAxisTest, StepsThatDoNotAdvanceStop) {
  const KRDoubleRange visible(at(2020, 3, 3), at(2020, 3, 15));
  // A whole part of 0 days does not move the date.
  auto axis = labelledAxis(visible, Type::Days, 0.5);
  EXPECT_LE(axis->visibleLabels().size(), 1u);
  // With edge labels the walk still labels its one candidate, and the end gets its label.
  axis = labelledAxis(visible, Type::Days, 0.5, KRAxisEdgeLabelsVisibilityMode::AlwaysVisible);
  // 3 March is the visible start itself, so that position appears twice, as the edge label and as
  // the candidate of the walk.
  EXPECT_EQ(labelPositions(*axis),
            (std::vector<double>{visible.start(), at(2020, 3, 3), visible.end()}));
  // Intervals that are 0, negative or not a number make no labels.
  for (const double interval : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
    // NaN needs a case of its own, as comparisons with it are false and a plain test for zero or
    // less would let it through.
    axis = labelledAxis(visible, Type::Days, interval);
    EXPECT_TRUE(axis->visibleLabels().empty()) << interval;
  }
  // A tiny interval in seconds stops after the walk limit.
  axis = labelledAxis(visible, Type::Seconds, 1e-3);
  EXPECT_EQ(axis->visibleLabels().size(), static_cast<size_t>(KRRangeAxisBase::kMaxWalkSteps));
}

TEST(KRDateTimeAxisTest, MinorTicksOfAMonth) {
  const KRDoubleRange visible(at(2021, 1, 1), at(2021, 3, 1));
  const auto axis = KRDateTimeAxis::make();
  axis->setIntervalType(Type::Months);
  axis->setMinorTicksPerInterval(1);
  axis->setActualRange(visible);
  axis->setVisibleRange(visible);
  axis->setVisibleInterval(1);
  double minor = 0;
  // One tick splits the month in two. January's 31 days make 15.5, returned through the last
  // argument, and the result names the unit it is in, one finer than months.
  EXPECT_EQ(axis->calculateActualMinorIntervalWithStartDateEndDateAndGetInterval(
                plat::ns::Date(at(2021, 1, 1)), plat::ns::Date(at(2021, 2, 1)), minor),
            Type::Days);
  EXPECT_EQ(minor, 15.5);
  axis->updateLabels();
  EXPECT_EQ(labelPositions(*axis),
            (std::vector<double>{at(2021, 1, 1), at(2021, 2, 1), at(2021, 3, 1)}));
  // One tick in each month from a label, half its days on (15 days and the
  // carried hours); the month from the last label has one too.
  const auto& ticks = axis->minorTickPositions();
  ASSERT_EQ(ticks.size(), 3u);
  // 15 whole days from 1 January lead to the 16th, and the carried part of a day keeps the tick
  // before the 17th. February takes the same 15 days, which lead to its 16th.
  EXPECT_GT(ticks[0], at(2021, 1, 16));
  EXPECT_LT(ticks[0], at(2021, 1, 17));
  EXPECT_GT(ticks[1], at(2021, 2, 16));
  EXPECT_LT(ticks[1], at(2021, 2, 17));

  // Hiding the minor grid lines leaves no positions from the earlier update behind.
  axis->setShowMinorGridLines(false);
  axis->updateLabels();
  EXPECT_TRUE(axis->minorTickPositions().empty());
}

TEST(KRDateTimeAxisTest, CarriedFractionsOfAMinorInterval) {
  const double start = at(2021, 1, 1);
  const auto axis = KRDateTimeAxis::make();
  axis->setMinorTicksPerInterval(1);
  // Starts a day before the walk and ends with it, so the tick expected below lies well inside.
  axis->setActualRange(KRDoubleRange(start - kDay, start + 10 * kDay));
  axis->calculateMinorTickPositionFromMinorStartDateMinorEndDateIntervalWithIntervalType(
      plat::ns::Date(start), plat::ns::Date(start + 10 * kDay), 1.5, Type::Days);
  // 1.5 days: one day and a carry of 0.5 * 24 * 1 / 1.5 = 8 hours.
  ASSERT_EQ(axis->minorTickPositions().size(), 1u);
  EXPECT_EQ(axis->minorTickPositions()[0], start + kDay + 8 * 3600);
}

TEST(KRDateTimeAxisTest, LabelsUseTheLabelStylesFormatter) {
  const KRDoubleRange visible(at(2020, 3, 1), at(2020, 3, 10));
  auto axis = labelledAxis(visible, Type::Days, 5);
  // A formatter set on the axis itself leaves the text in the default format; only the one set on
  // the label style below changes it.
  axis->setLabelFormatter(plat::ns::DateFormatter::make("yyyy"));
  axis->updateLabels();
  EXPECT_EQ(labelTexts(*axis).front(), "03/01/2020");
  axis->labelStyle()->setLabelFormatter(plat::ns::DateFormatter::make("dd MMM"));
  axis->updateLabels();
  EXPECT_EQ(labelTexts(*axis).front(), "01 Mar");
}

TEST(KRDateTimeAxisTest, FarDatesMakeNoNonFiniteValues) {
  // 1e14 seconds is some three million years after 1970, so calendar steps can fail here and must
  // not leave NaN or infinity in the range.
  const auto axis = FixedDateAxis::make(KRDoubleRange(1e14, 1e14 + 1e6));
  axis->setRangePadding(KRAxisRangePadding::Round);
  axis->computeDesiredSize(Size(320, 100));
  ASSERT_TRUE(axis->actualRange());
  EXPECT_TRUE(std::isfinite(axis->actualRange()->start()));
  EXPECT_TRUE(std::isfinite(axis->actualRange()->end()));
  for (const auto& label : axis->visibleLabels()) {
    EXPECT_TRUE(std::isfinite(label->position()));
    EXPECT_TRUE(label->formattedLabel().empty());  // beyond the calendar
  }
}

TEST(KRDateTimeAxisTest, AutoScrollingDeltaInCalendarUnits) {
  const auto axis = FixedDateAxis::make(KRDoubleRange(at(2019, 1, 1), at(2021, 1, 1)));
  // Needed first, as deltas in calendar units are counted back from the end of the range worked
  // out here.
  axis->computeDesiredSize(Size(320, 100));
  axis->setAutoScrollingDelta(2);
  axis->setAutoScrollingDeltaType(KRDateTimeDeltaType::Days);
  EXPECT_EQ(axis->calculateAutoScrollingDelta(), 2 * kDay);
  axis->setAutoScrollingDeltaType(KRDateTimeDeltaType::Milliseconds);
  // Deltas come back in seconds whatever their unit, so 2 milliseconds are 0.002.
  EXPECT_EQ(axis->calculateAutoScrollingDelta(), 0.002);
  axis->setAutoScrollingDeltaType(KRDateTimeDeltaType::Years);
  axis->setAutoScrollingDelta(1);
  EXPECT_EQ(axis->calculateAutoScrollingDelta(), 366 * kDay);  // 2020 is a leap year
  // Auto: the first unit the visible range holds more of than the delta.
  axis->setAutoScrollingDeltaType(KRDateTimeDeltaType::Auto);
  EXPECT_EQ(axis->calculateAutoScrollingDelta(), 366 * kDay);
  // Two years are not more than 5, but 24 months are, so the delta counts in months: from 1
  // January 2021 back to 1 August 2020.
  axis->setAutoScrollingDelta(5);
  EXPECT_EQ(axis->calculateAutoScrollingDelta(),
            at(2021, 1, 1) - at(2020, 8, 1));  // five months back

  // The pipeline shows the last month.
  axis->setAutoScrollingDeltaType(KRDateTimeDeltaType::Months);
  axis->setAutoScrollingDelta(1);
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_NEAR(axis->visibleRange()->start(), at(2020, 12, 1), 60);
}

// Notes whether the axis hands over dates and not plain numbers, and answers the range callback
// with a new visible minimum. Claiming to respond to every callback makes the axis ask for each
// one it supports.
class DateDelegate : public KRChartDelegate {
 public:
  bool respondsTo(std::string_view) const override { return true; }
  std::string chartFormattedAxisLabelForLabelForValueAxis(KRChart&, const std::string& label,
                                                          const Value& value, KRAxis&) override {
    // Once a value that is not a date has come in, the flag stays false, whatever follows.
    labelValuesAreDates = labelValuesAreDates && value.isDate();
    return label;
  }
  void chartDidActualRangeChangeInAxisRangeInfo(KRChart&, KRAxis&, KRAxisRangeInfo& info) override {
    rangeIsDates = info.actualMinimum().isDate() && info.actualMaximum().isDate();
    info.setVisibleMinimum(Value::date(at(2020, 6, 1)));
  }
  // Starts true, so it also holds if no label was ever passed, while rangeIsDates starts false and
  // proves that its callback ran.
  bool labelValuesAreDates = true;
  bool rangeIsDates = false;
};

TEST(KRDateTimeAxisTest, TheDelegateReceivesAndAnswersDates) {
  const auto chart = KRChart::make(plat::cg::Rect(0, 0, 320, 240));
  const auto axis = FixedDateAxis::make(KRDoubleRange(at(2020, 1, 1), at(2021, 1, 1)));
  chart->setPrimaryAxis(axis);
  const auto delegate = std::make_shared<DateDelegate>();
  chart->setDelegate(delegate);
  axis->computeDesiredSize(Size(320, 100));
  EXPECT_TRUE(delegate->rangeIsDates);
  EXPECT_TRUE(delegate->labelValuesAreDates);
  // The data start on 1 January, so a start of 1 June can only come from the delegate's answer.
  EXPECT_EQ(axis->visibleRange()->start(), at(2020, 6, 1));
}

}  // namespace
}  // namespace kr
