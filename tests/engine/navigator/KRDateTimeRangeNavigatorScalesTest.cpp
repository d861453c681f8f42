// The two date scales: the choice of interval types and formats, label dates
// and texts, band heights, and spans that give no labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/navigator/KRRangeNavigatorLayers.h"
#include "engine/navigator/KRRangeNavigatorStyles.h"
#include "platform/foundation/DateFormatter.h"
#include "tests/engine/navigator/NavigatorTestSupport.h"

namespace kr {
namespace {

using plat::cg::Rect;
using plat::ns::Date;
using testing::utcDate;
using Texts = std::vector<std::string>;
using Dates = std::vector<Date>;

class KRDateTimeRangeNavigatorScalesTest : public testing::NavigatorFixture {
 protected:
  void show(std::vector<int> intervals, Date minimum, Date maximum) {
    navigator->setIntervals(std::move(intervals));
    setSpan(minimum, maximum);
    settle();
  }
  Texts upper() const { return texts(navigator->upperLabelTextContainer()); }
  Texts lower() const { return texts(navigator->lowerLabelTextContainer()); }
};

// A navigator wide enough for a week scale over half a year.
class KRDateTimeRangeNavigatorWideScalesTest : public KRDateTimeRangeNavigatorScalesTest {
 protected:
  KRDateTimeRangeNavigatorWideScalesTest() {
    navigator->setFrame({0, 0, 1400, 100});
    window->setFrame({0, 0, 1400, 240});
  }
};

TEST_F(KRDateTimeRangeNavigatorScalesTest, YearSpanShowsQuartersAboveAndMonthsBelow) {
  show({0, 3, 1, 2, 5, 4}, utcDate(2021, 1, 1), utcDate(2022, 1, 1));
  // "QQQQ yyyy" fits above; below, "MMMM" and longer do not, "MMM" does.
  EXPECT_EQ(upper(), (Texts{"1st quarter 2021", "2nd quarter 2021", "3rd quarter 2021",
                            "4th quarter 2021"}));
  EXPECT_EQ(lower(), (Texts{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
                            "Nov", "Dec"}));
  EXPECT_EQ(navigator->upperLabelValuesInDate(),
            (Dates{utcDate(2021, 1, 1), utcDate(2021, 4, 1), utcDate(2021, 7, 1),
                   utcDate(2021, 10, 1), utcDate(2022, 1, 1)}));
  // Positions are the dates' track positions, from the start to the end.
  const auto& positions = navigator->upperLabelPositions();
  ASSERT_EQ(positions.size(), 5u);
  EXPECT_DOUBLE_EQ(positions.front(), 0);
  EXPECT_DOUBLE_EQ(positions.back(), navigator->useableTrackLength());
  EXPECT_NEAR(positions[1], 307 * 90 / 365.0, 1e-9);
  // Each band is as tall as its tallest label plus the margins.
  EXPECT_NEAR(navigator->marginTop(),
              KRDateTimeRangeNavigator::sizeForTextForFont(
                  "1st quarter 2021", navigator->majorScaleStyle()->labelFont().get())
                      .height +
                  8,
              1e-9);
}

TEST_F(KRDateTimeRangeNavigatorScalesTest, ASingleListedTypeGoesToTheUpperScale) {
  const struct {
    int type;
    Date minimum, maximum;
    Texts upper;
  } cases[] = {
      {KRRangeNavigatorIntervalTypeYear,
       utcDate(2019, 1, 1),
       utcDate(2022, 1, 1),
       {"2019", "2020", "2021"}},
      {KRRangeNavigatorIntervalTypeWeek,
       utcDate(2021, 3, 7),
       utcDate(2021, 3, 21),
       {"Week 11 Mar, 07", "Week 12 Mar, 14"}},
      {KRRangeNavigatorIntervalTypeHour,
       utcDate(2021, 3, 7, 13),
       utcDate(2021, 3, 7, 16),
       {"01PM", "02PM", "03PM"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    show({c.type}, c.minimum, c.maximum);
    EXPECT_EQ(upper(), c.upper);
    EXPECT_TRUE(lower().empty());
    EXPECT_TRUE(navigator->lowerLabelValuesInDate().empty());
    EXPECT_EQ(navigator->marginBottom(), 0);
  }
}

TEST_F(KRDateTimeRangeNavigatorScalesTest, AFittingFinerTypeIsTriedBelowEvenWhenNotListed) {
  // The year and the day listed, six hours: the hours go below.
  show({KRRangeNavigatorIntervalTypeYear, KRRangeNavigatorIntervalTypeDay}, utcDate(2021, 3, 8, 6),
       utcDate(2021, 3, 8, 12));
  EXPECT_EQ(upper(), Texts{"2021"});
  EXPECT_EQ(lower(), (Texts{"06AM", "07AM", "08AM", "09AM", "10AM", "11AM"}));
}

TEST_F(KRDateTimeRangeNavigatorScalesTest, DayMovesUpOneFormatLongerWhenTheHoursFitBelow) {
  show({KRRangeNavigatorIntervalTypeDay}, utcDate(2021, 3, 8, 20), utcDate(2021, 3, 9, 4));
  navigator->setDayIntervalInterval(KRDateTimeRangeNavigator::kLowerPosition, 3);
  EXPECT_EQ(upper(), (Texts{"Mon, 08", "Tue, 09"}));
  EXPECT_EQ(lower(), (Texts{"08PM", "09PM", "10PM", "11PM", "12AM", "01AM", "02AM", "03AM"}));
}

TEST_F(KRDateTimeRangeNavigatorScalesTest, MonthLabelDatesStartAtTheMinimum) {
  show({KRRangeNavigatorIntervalTypeMonth}, utcDate(2021, 3, 15), utcDate(2021, 5, 10));
  EXPECT_EQ(navigator->totalMonths(), 2);
  EXPECT_EQ(navigator->upperLabelValuesInDate(),
            (Dates{utcDate(2021, 3, 15), utcDate(2021, 4, 1), utcDate(2021, 5, 1),
                   utcDate(2021, 5, 10)}));
  EXPECT_EQ(upper(), (Texts{"March, 2021", "April, 2021", "May, 2021"}));
}

TEST_F(KRDateTimeRangeNavigatorScalesTest, OverflowingYearsStayAboveAndFinerTypesStop) {
  // Thirty years: "yyyy" overflows, "yy" is the last form, the quarters do not
  // fit below, so the years go above; the month, which does not fit, ends the walk.
  show({KRRangeNavigatorIntervalTypeYear, KRRangeNavigatorIntervalTypeMonth}, utcDate(1990, 1, 1),
       utcDate(2020, 1, 1));
  const auto labels = upper();
  ASSERT_EQ(labels.size(), 30u);
  EXPECT_EQ(labels.front(), "90");
  EXPECT_EQ(labels.back(), "19");
  EXPECT_TRUE(lower().empty());
}

TEST_F(KRDateTimeRangeNavigatorScalesTest, YearsOfMillenniaWalkInACoarserIntervalAcrossTheTrack) {
  // More years than the track has points: the labels step by a round number of years and reach
  // the maximum spread over the track, with no last label left to cover the rest of it.
  for (const int years : {1000, 10000}) {
    SCOPED_TRACE(years);
    show({KRRangeNavigatorIntervalTypeYear}, utcDate(1000, 1, 1), utcDate(1000 + years, 1, 1));
    const auto& dates = navigator->upperLabelValuesInDate();
    const auto& positions = navigator->upperLabelPositions();
    ASSERT_GE(positions.size(), 3u);
    EXPECT_EQ(dates.back(), navigator->maximum());
    const double track = navigator->useableTrackLength();
    double widest = 0;
    for (std::size_t i = 1; i < positions.size(); ++i)
      widest = std::max(widest, positions[i] - positions[i - 1]);
    EXPECT_LT(widest, 0.05 * track);
    EXPECT_LE(positions.size(), track + 2);
  }
}

TEST_F(KRDateTimeRangeNavigatorScalesTest, AScaleThatGetsNoTypeKeepsNoDatesOfAnOldSpan) {
  show({KRRangeNavigatorIntervalTypeMonth}, utcDate(2021, 1, 1), utcDate(2021, 6, 1));
  ASSERT_FALSE(navigator->upperLabelValuesInDate().empty());
  // Fifty years of months overflow even as "MM": no scale gets a type.
  show({KRRangeNavigatorIntervalTypeMonth}, utcDate(1970, 1, 1), utcDate(2020, 1, 1));
  EXPECT_TRUE(upper().empty());
  EXPECT_TRUE(lower().empty());
  EXPECT_TRUE(navigator->upperLabelValuesInDate().empty());
  EXPECT_TRUE(navigator->upperLabelPositions().empty());
  EXPECT_TRUE(navigator->lowerLabelPositions().empty());
  EXPECT_EQ(navigator->marginTop(), 0);
  EXPECT_EQ(navigator->marginBottom(), 0);
}

TEST_F(KRDateTimeRangeNavigatorWideScalesTest, WeekLabelsCrossTheYearEndOfTheirWeekCount) {
  // 30 December 2019 lies in week 1 of 2020: the weeks are counted in days.
  show({KRRangeNavigatorIntervalTypeWeek}, utcDate(2019, 6, 1), utcDate(2019, 12, 30));
  EXPECT_GT(navigator->totalWeeks(), 29);
  const auto& dates = navigator->upperLabelValuesInDate();
  ASSERT_GE(dates.size(), 3u);
  EXPECT_EQ(dates[1], utcDate(2019, 6, 2));
  EXPECT_EQ(dates[dates.size() - 2], utcDate(2019, 12, 29));
  EXPECT_EQ(dates.back(), utcDate(2019, 12, 30));
  EXPECT_EQ(upper().back(), "W1");
}

TEST_F(KRDateTimeRangeNavigatorWideScalesTest, LongWeekLabelsShowWordNumberAndDate) {
  show({KRRangeNavigatorIntervalTypeWeek}, utcDate(2018, 3, 18), utcDate(2018, 4, 8));
  EXPECT_EQ(upper(), (Texts{"Week 12 Mar, 18", "Week 13 Mar, 25", "Week 14 Apr, 01"}));
}

TEST_F(KRDateTimeRangeNavigatorScalesTest, QuarterBoundariesComeFromTheMonthInAnyLocale) {
  // Arabic digits do not read back as a number; the month still gives the quarter.
  navigator->setLocale(plat::ns::Locale("ar_EG"));
  show({KRRangeNavigatorIntervalTypeQuarter}, utcDate(2021, 5, 10), utcDate(2022, 5, 10));
  EXPECT_EQ(navigator->upperLabelValuesInDate(),
            (Dates{utcDate(2021, 5, 10), utcDate(2021, 7, 1), utcDate(2021, 10, 1),
                   utcDate(2022, 1, 1), utcDate(2022, 4, 1), utcDate(2022, 5, 10)}));
}

TEST_F(KRDateTimeRangeNavigatorScalesTest, LabelsFollowTheCalendarsTimeZone) {
  const auto tokyo = plat::ns::TimeZone::named("Asia/Tokyo");
  navigator->setCalendar(
      std::make_shared<plat::ns::Calendar>(tokyo, plat::ns::Locale("en_US_POSIX")));
  // Midnight in Tokyo is 15:00 UTC the day before.
  show({KRRangeNavigatorIntervalTypeDay}, utcDate(2021, 3, 7, 15), utcDate(2021, 3, 9, 15));
  EXPECT_EQ(navigator->upperLabelValuesInDate(),
            (Dates{utcDate(2021, 3, 7, 15), utcDate(2021, 3, 8, 15), utcDate(2021, 3, 9, 15)}));
  EXPECT_EQ(upper(), (Texts{"Monday, March 08, 2021", "Tuesday, March 09, 2021"}));
  navigator->tooltipLayer()->measureTooltipFrames();
  EXPECT_EQ(navigator->tooltipLayer()->leftTooltipText(), "03/08/21");
}

TEST_F(KRDateTimeRangeNavigatorScalesTest, DegenerateSpansAndFramesLayOutWithoutFault) {
  const struct {
    const char* name;
    Date minimum, maximum;
    Rect frame;
  } cases[] = {
      {"widest dates", Date(-1e13), Date(1e13), {0, 0, 320, 100}},
      {"under a second", Date(100), Date(100.5), {0, 0, 320, 100}},
      {"equal at the end of time", Date(1e13), Date(1e13), {0, 0, 320, 100}},
      {"minimum after the maximum", utcDate(2030, 1, 1), utcDate(2029, 1, 1), {0, 0, 320, 100}},
      {"negative frame", utcDate(2021, 1, 1), utcDate(2022, 1, 1), {0, 0, -50, -20}},
      {"narrower than the thumbs", utcDate(2021, 1, 1), utcDate(2022, 1, 1), {0, 0, 8, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    navigator->setFrame(c.frame);
    navigator->setMinimum(c.minimum);
    navigator->setMaximum(c.maximum);
    navigator->setIntervals({0, 3, 1, 2, 5, 4});
    navigator->setNeedsLayout();
    settle();
    EXPECT_LE(navigator->minimum(), navigator->maximum());
    EXPECT_TRUE(std::isfinite(navigator->leftThumbPosition()));
    EXPECT_TRUE(std::isfinite(navigator->rightThumbPosition()));
    EXPECT_TRUE(std::isfinite(navigator->zoomFactor()));
    EXPECT_GE(navigator->useableTrackLength(), 0);
    // No more labels than the track has points.
    const double track = navigator->useableTrackLength();
    EXPECT_LE(navigator->upperLabelTextContainer().size(), track + 1);
    EXPECT_LE(navigator->lowerLabelTextContainer().size(), track + 1);
    for (double p : navigator->lowerLabelPositions())
      EXPECT_TRUE(std::isfinite(p));
    window->snapshot();
  }
}

TEST_F(KRDateTimeRangeNavigatorScalesTest, EqualMinimumAndMaximumBecomeAYearApartAtLayout) {
  settle();
  navigator->setMinimum(utcDate(2021, 1, 1));
  navigator->setMaximum(utcDate(2021, 1, 1));
  settle();
  EXPECT_EQ(navigator->maximum(), utcDate(2022, 1, 1));
  EXPECT_FALSE(upper().empty());
}

}  // namespace
}  // namespace kr
