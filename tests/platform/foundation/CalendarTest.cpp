/*
 * Tests calendar arithmetic and time zones against dates worked out by hand, written as seconds
 * since 1970 or as year-to-second fields. Typical cases build a date from fields, take a date
 * apart, or step it by a unit, using a UTC calendar that the fixture makes on first use. Cases
 * about zones or locales build calendars of their own. The fixture's base pins the process-wide
 * default zone and locale before each test and clears them afterwards, so those tests may change a
 * default freely. The time zone test at the end has no fixture and clears the default zone itself.
 */
#include "platform/foundation/Calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/foundation/TimeZone.h"
#include "tests/platform/foundation/PinnedDefaults.h"

namespace plat::ns {
namespace {

// Seconds in a day without a zone change. It is a double so that fractions of a second can be
// added to it without a cast.
constexpr double kDay = 86400;

// Sets exactly six fields and leaves quarter, weekday and week of year as a new DateComponents has
// them. An omitted time becomes an explicit 0, not an unset field, so a test of missing fields has
// to fill a DateComponents by hand.
DateComponents ymdhms(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  DateComponents c;
  c.year = y;
  c.month = mo;
  c.day = d;
  c.hour = h;
  c.minute = mi;
  c.second = s;
  return c;
}

// The calendar is created on first use because fixture members are constructed before SetUp runs.
// A plain Calendar member would be built before the default zone and locale are pinned.
class CalendarTest : public PinnedDefaults {
 protected:
  // Gives UTC dates only because the shared calendar picks up the pinned default zone. value()
  // throws if the fields are refused, so pass only fields that make a valid date.
  Date utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return calendar().dateFromComponents(ymdhms(y, mo, d, h, mi, s)).value();
  }
  Calendar& calendar() {
    if (!calendar_) calendar_ = std::make_unique<Calendar>();
    return *calendar_;
  }
  std::unique_ptr<Calendar> calendar_;
};

TEST_F(CalendarTest, ComponentsInTheCalendarsZone) {
  Calendar utcCalendar;
  // components() also fills quarter, weekday and week of year, so the expected value needs them
  // for the comparison to hold. Weekdays count from Sunday as 1, which makes Monday 2. 8 March is
  // day 68 of 2004 and week 1 ends on Saturday 3 January, so the remaining 65 days put it in week
  // 11.
  DateComponents expected = ymdhms(2004, 3, 8, 13, 5, 9);
  expected.quarter = 1;
  expected.weekday = 2;
  expected.weekOfYear = 11;
  EXPECT_EQ(utcCalendar.components(kMonday), expected);

  // New York is five hours behind UTC on this date, so 13:05 reads as 8:05 on the same day.
  Calendar newYork(TimeZone::named("America/New_York"), Locale("en_US_POSIX"));
  const DateComponents c = newYork.components(kMonday);
  EXPECT_EQ(c.hour, 8);
  EXPECT_EQ(c.day, 8);

  // A fraction of a second before midnight still belongs to the day before.
  const DateComponents before = utcCalendar.components(Date(-0.25));
  // Rebuilding the value from six fields drops quarter, weekday and week of year, so only date and
  // time are compared. Rounding toward zero would give 1 January 1970 here; the result has to
  // round down.
  EXPECT_EQ(ymdhms(*before.year, *before.month, *before.day, *before.hour, *before.minute,
                   *before.second),
            ymdhms(1969, 12, 31, 23, 59, 59));
  EXPECT_EQ(utcCalendar.components(Date(0)).quarter, 1);
  // One day before 1970 is 31 December 1969, in the fourth quarter.
  EXPECT_EQ(utcCalendar.components(Date(-kDay)).quarter, 4);
}

TEST_F(CalendarTest, WeekRulesComeFromTheLocale) {
  // 1 January 2021 was a Friday: week 1 where any day makes a week (US), the last week
  // of 2020 where a week needs four days of the new year and starts on Monday.
  const Date newYear(1609459200);
  Calendar us(TimeZone::utc(), Locale("en_US_POSIX"));
  Calendar german(TimeZone::utc(), Locale("de_DE"));
  EXPECT_EQ(us.firstWeekday(), 1);
  EXPECT_EQ(us.minimumDaysInFirstWeek(), 1);
  EXPECT_EQ(german.firstWeekday(), 2);
  EXPECT_EQ(german.minimumDaysInFirstWeek(), 4);
  EXPECT_EQ(us.components(newYear).weekOfYear, 1);
  EXPECT_EQ(german.components(newYear).weekOfYear, 53);
  // Weekday numbers do not shift with the first day of the week: Friday is 6 counting from Sunday
  // as 1.
  EXPECT_EQ(us.components(newYear).weekday, 6);

  // Changing the locale of an existing calendar must replace its week rules too, turning week 1
  // into week 53.
  us.setLocale(Locale("de_DE"));
  EXPECT_EQ(us.components(newYear).weekOfYear, 53);
}

TEST_F(CalendarTest, DateFromComponentsRollsFieldsOver) {
  // Both columns are field sets, turned into dates by the same call before they are compared. Day
  // 0 is the last day of the month before, so 0 March 2004 is 29 February, and month 0 is December
  // of the year before.
  struct Case {
    DateComponents given;
    DateComponents expected;
  } cases[] = {
      {ymdhms(2004, 1, 32), ymdhms(2004, 2, 1)},
      {ymdhms(2004, 3, 0), ymdhms(2004, 2, 29)},
      {ymdhms(2004, 0, 15), ymdhms(2003, 12, 15)},
      {ymdhms(2004, 13, 1), ymdhms(2005, 1, 1)},
      {ymdhms(2004, 3, 8, 24), ymdhms(2004, 3, 9)},
      {ymdhms(2004, 3, 8, 0, 0, -1), ymdhms(2004, 3, 7, 23, 59, 59)},
  };
  for (const auto& c : cases) {
    const Date got = calendar().dateFromComponents(c.given).value();
    const Date want = calendar().dateFromComponents(c.expected).value();
    EXPECT_EQ(got, want) << *c.given.month << "/" << *c.given.day << " " << *c.given.hour;
  }
  // The table compares the calendar only with itself, so an error shared by both columns would go
  // unseen. These two lines tie it to absolute seconds.
  EXPECT_EQ(utc(2004, 3, 8, 13, 5, 9), kMonday);
  EXPECT_EQ(utc(1970, 1, 1), Date(0));

  // Missing fields take their lowest value.
  DateComponents yearOnly;
  yearOnly.year = 2004;
  EXPECT_EQ(calendar().dateFromComponents(yearOnly), utc(2004, 1, 1));
}

TEST_F(CalendarTest, DatesFarFromNowRoundTripThroughComponents) {
  // The year before year 1 is year 0, so taking a date apart and building it again
  // gives the same date on both sides of the era boundary and far beyond.
  for (double seconds : {-62135769600.0 - kDay, -62135769600.0, -9e12, 9e12, -1e13 + 1}) {
    const Date date(seconds);
    const auto back = calendar().dateFromComponents(calendar().components(date));
    ASSERT_TRUE(back.has_value()) << seconds;
    EXPECT_EQ(*back, date) << seconds;
  }
  EXPECT_EQ(calendar().components(utc(0, 12, 31)).year, 0);
  EXPECT_EQ(utc(1, 1, 1).secondsSince(utc(0, 12, 31)), kDay);
}

TEST_F(CalendarTest, AddsSeveralComponentsLargestFirst) {
  // From 1 January 1971: back four months (1 September), one day (31 August) and one
  // minute.
  DateComponents step;
  step.month = -4;
  step.day = -1;
  step.minute = -1;
  EXPECT_EQ(calendar().dateByAddingComponents(step, utc(1971, 1, 1)), utc(1970, 8, 30, 23, 59));

  // The day of the month is kept where the new month has it, else its last day.
  EXPECT_EQ(calendar().dateByAddingUnit(CalendarUnit::Month, 1, utc(2004, 1, 31)),
            utc(2004, 2, 29));
  EXPECT_EQ(calendar().dateByAddingUnit(CalendarUnit::Year, 1, utc(2004, 2, 29)), utc(2005, 2, 28));
  // A quarter is three months: 30 November leads to February, which ends on the 28th in 2005.
  EXPECT_EQ(calendar().dateByAddingUnit(CalendarUnit::Quarter, 1, utc(2004, 11, 30)),
            utc(2005, 2, 28));
  EXPECT_EQ(calendar().dateByAddingUnit(CalendarUnit::WeekOfYear, -1, kMonday),
            kMonday.byAddingSeconds(-7 * kDay));
  // Across year 0 years count forward in time.
  EXPECT_EQ(calendar().dateByAddingUnit(CalendarUnit::Year, 2, utc(-1, 6, 1)), utc(1, 6, 1));

  // A fraction of a millisecond survives calendar steps.
  const double tiny = 1.0 / 1024;
  EXPECT_EQ(calendar().dateByAddingUnit(CalendarUnit::Day, 1, Date(tiny)), Date(kDay + tiny));
  // The start is just before midnight on 31 December 1969. A month back is the 31st of November,
  // held to the 30th, so the result lies just before 1 December, which is 31 days before 1970.
  EXPECT_EQ(calendar().dateByAddingUnit(CalendarUnit::Month, -1, Date(-tiny)),
            Date(-31 * kDay - tiny));
  // A step with no fields set returns the date unchanged, fraction included.
  EXPECT_EQ(calendar().dateByAddingComponents({}, Date(12.5)), Date(12.5));
}

TEST_F(CalendarTest, WholeUnitsOfAFractionalCount) {
  // The count is cut toward zero: 1.9 becomes 1, -1.5 becomes -1 and 0.5 becomes 0. Rounding -1.5
  // down to -2 would give 31 January instead of 29 February.
  EXPECT_EQ(calendar().dateByAddingWholeUnits(CalendarUnit::Day, 1.9, Date(0)), Date(kDay));
  EXPECT_EQ(calendar().dateByAddingWholeUnits(CalendarUnit::Month, -1.5, utc(2004, 3, 31)),
            utc(2004, 2, 29));
  EXPECT_EQ(calendar().dateByAddingWholeUnits(CalendarUnit::Hour, 0.5, kMonday), kMonday);
  // Counts that are not finite or do not fit an int are refused, as converting them would be
  // undefined. 3e9 is just past INT_MAX, about 2.147e9.
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 3e9, -1e30})
    EXPECT_EQ(calendar().dateByAddingWholeUnits(CalendarUnit::Second, bad, Date(0)), std::nullopt)
        << bad;
}

TEST_F(CalendarTest, DaysKeepWallClockTimeAcrossDaylightSaving) {
  // New York moved to daylight time on 14 March 2021 at 02:00.
  Calendar newYork(TimeZone::named("America/New_York"), Locale("en_US_POSIX"));
  const Date noon = newYork.dateFromComponents(ymdhms(2021, 3, 13, 12)).value();
  const Date nextNoon = newYork.dateByAddingUnit(CalendarUnit::Day, 1, noon).value();
  // Noon is 17:00 UTC on the 13th but 16:00 UTC on the 14th, so a calendar day lasts 23 hours
  // here. Adding 24 hours instead counts elapsed time and lands on 13:00.
  EXPECT_EQ(nextNoon.secondsSince(noon), 23 * 3600);
  EXPECT_EQ(newYork.components(nextNoon).hour, 12);
  const Date dayLater = newYork.dateByAddingUnit(CalendarUnit::Hour, 24, noon).value();
  EXPECT_EQ(newYork.components(dayLater).hour, 13);
  // The same 23 hours count as one whole day, because difference() in days follows the wall clock
  // as dateByAddingUnit() does.
  EXPECT_EQ(newYork.difference(CalendarUnit::Day, noon, nextNoon), 1);
  EXPECT_EQ(newYork.difference(CalendarUnit::Hour, noon, nextNoon), 23);
}

TEST_F(CalendarTest, DifferenceCountsWholeUnitsTowardZero) {
  // A negative result means that the second date is the earlier one. 31 January to 29 February is
  // a whole month, since adding a month to the 31st gives the 29th. The two Day rows from kMonday
  // end one second short of two days, forward and back, so each counts one. Weekday is not a
  // length of time and gives 0.
  struct Case {
    CalendarUnit unit;
    Date from, to;
    std::int64_t expected;
  } cases[] = {
      {CalendarUnit::Month, utc(2004, 3, 15), utc(2004, 5, 10), 1},
      {CalendarUnit::Month, utc(2004, 5, 10), utc(2004, 3, 15), -1},
      {CalendarUnit::Month, utc(2004, 1, 31), utc(2004, 2, 29), 1},
      {CalendarUnit::Quarter, utc(2004, 1, 1), utc(2004, 12, 31), 3},
      {CalendarUnit::Year, utc(2000, 6, 1), utc(2004, 5, 31), 3},
      {CalendarUnit::Year, utc(2004, 5, 31), utc(2000, 6, 1), -3},
      {CalendarUnit::WeekOfYear, utc(2004, 3, 1), utc(2004, 3, 15), 2},
      {CalendarUnit::Day, kMonday, utc(2004, 3, 10, 13, 5, 8), 1},
      {CalendarUnit::Day, kMonday, utc(2004, 3, 6, 13, 5, 10), -1},
      {CalendarUnit::Hour, Date(0), Date(7199), 1},
      {CalendarUnit::Minute, Date(0), Date(-119), -1},
      {CalendarUnit::Second, Date(0), Date(1.5), 1},
      {CalendarUnit::Second, Date(0), Date(-1.5), -1},
      {CalendarUnit::Weekday, Date(0), Date(10 * kDay), 0},
      {CalendarUnit::Day, Date(-1e13), Date(1e13), 231481481},
  };
  for (const auto& c : cases)
    EXPECT_EQ(calendar().difference(c.unit, c.from, c.to), c.expected)
        << static_cast<int>(c.unit) << " " << c.from.secondsSince1970 << " "
        << c.to.secondsSince1970;
}

TEST_F(CalendarTest, InvalidDatesAndFieldsGiveNoResult) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Valid dates reach 1e13 seconds either side of 1970; the last value is about twelve days past
  // the lower limit.
  for (double seconds : {nan, inf, -inf, 1e14, -1.0000001e13}) {
    const Date bad(seconds);
    // Each call has its own answer for an invalid date: default components, no date, or a
    // difference of 0. A difference of 0 therefore does not prove that both dates were valid.
    EXPECT_EQ(calendar().components(bad), DateComponents{}) << seconds;
    EXPECT_EQ(calendar().dateByAddingUnit(CalendarUnit::Day, 1, bad), std::nullopt) << seconds;
    EXPECT_EQ(calendar().difference(CalendarUnit::Day, Date(0), bad), 0) << seconds;
    EXPECT_EQ(calendar().difference(CalendarUnit::Second, bad, Date(0)), 0) << seconds;
  }
  // Results beyond the span of valid dates, and fields that could never give a valid
  // one, are refused, with no overflow on the way.
  EXPECT_EQ(calendar().dateFromComponents(ymdhms(400000, 1, 1)), std::nullopt);
  EXPECT_EQ(calendar().dateFromComponents(ymdhms(INT_MAX, INT_MIN, INT_MAX, INT_MIN)),
            std::nullopt);
  EXPECT_EQ(calendar().dateFromComponents(ymdhms(2004, INT_MIN, 1)), std::nullopt);
  // A quarter is three months, and INT_MAX times three does not fit an int, so the product needs a
  // wider type or a check beforehand.
  EXPECT_EQ(calendar().dateByAddingUnit(CalendarUnit::Quarter, INT_MAX, Date(0)), std::nullopt);
  EXPECT_EQ(calendar().dateByAddingUnit(CalendarUnit::Year, 300000, Date(9e12)), std::nullopt);
  // Large fields that still land on a valid date are fine.
  EXPECT_EQ(calendar().dateFromComponents(ymdhms(1970, 1, 1, 0, 0, INT_MAX)),
            Date(static_cast<double>(INT_MAX)));
  EXPECT_EQ(calendar().dateByAddingUnit(CalendarUnit::Second, INT_MIN, Date(0)),
            Date(static_cast<double>(INT_MIN)));
}

TEST_F(CalendarTest, ZoneAndLocaleDefaultsAndChanges) {
  TimeZone::setDefaultTimeZone(TimeZone::named("Asia/Tokyo"));
  // This local calendar hides the fixture's calendar() for the rest of the test, and is made after
  // the default has become Tokyo.
  Calendar calendar;
  EXPECT_EQ(calendar.timeZone()->identifier(), "Asia/Tokyo");
  EXPECT_EQ(calendar.locale().identifier(), "en_US_POSIX");
  EXPECT_EQ(calendar.components(kMonday).hour, 22);

  // A copy is independent of its original.
  Calendar copy = calendar;
  calendar.setTimeZone(TimeZone::utc());
  EXPECT_EQ(calendar.components(kMonday).hour, 13);
  EXPECT_EQ(copy.components(kMonday).hour, 22);
  // Assignment has to carry the zone over as well, replacing the Tokyo zone that the copy held.
  copy = calendar;
  EXPECT_EQ(copy.components(kMonday).hour, 13);

  // Null goes back to the process default.
  calendar.setTimeZone(nullptr);
  EXPECT_EQ(calendar.timeZone()->identifier(), "Asia/Tokyo");
  EXPECT_EQ(Calendar::current()->timeZone()->identifier(), "Asia/Tokyo");
}

TEST(TimeZoneTest, NamedZonesAndDefault) {
  EXPECT_EQ(TimeZone::named("Nowhere/Atlantis"), nullptr);
  EXPECT_EQ(TimeZone::named(""), nullptr);
  // Etc/Unknown is the identifier that Unicode locale data reserves for an unknown zone, so it has
  // to count as not found.
  EXPECT_EQ(TimeZone::named("Etc/Unknown"), nullptr);

  const auto newYork = TimeZone::named("America/New_York");
  ASSERT_NE(newYork, nullptr);
  EXPECT_EQ(newYork->identifier(), "America/New_York");
  EXPECT_EQ(newYork->secondsFromGMT(Date(1609459200)), -5 * 3600);  // January
  EXPECT_EQ(newYork->secondsFromGMT(Date(1625097600)), -4 * 3600);  // July
  EXPECT_TRUE(newYork->isDaylightSavingTime(Date(1625097600)));
  // An invalid date gives offset 0 and not an error.
  EXPECT_EQ(newYork->secondsFromGMT(Date(std::nan(""))), 0);
  // 5 hours and 30 minutes are 18000 + 1800 = 19800 seconds.
  EXPECT_EQ(TimeZone::named("GMT+05:30")->secondsFromGMT(Date(0)), 19800);
  EXPECT_EQ(TimeZone::utc()->identifier(), "UTC");
  EXPECT_TRUE(*TimeZone::named("UTC") == *TimeZone::utc());

  TimeZone::setDefaultTimeZone(newYork);
  // This compares pointers: the default is the very object that was set. The UTC check above
  // compares zones by value.
  EXPECT_EQ(TimeZone::defaultTimeZone(), newYork);
  // Unset, the default is the host's zone, which the test runner pins to UTC.
  TimeZone::setDefaultTimeZone(nullptr);
  // The date is in July, so a zone such as London, which is at 0 only in winter, would read 3600
  // here.
  EXPECT_EQ(TimeZone::defaultTimeZone()->secondsFromGMT(Date(1625097600)), 0);
}

}  // namespace
}  // namespace plat::ns
