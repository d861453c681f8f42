/*
 * Checks how x values and labels turn into text and how a date moves by an axis interval. The text
 * tests pass either no formatter, which brings in the default ones, or a formatter of the right or
 * wrong kind. The interval tests work on fixed instants with the fixture's calendar. The current
 * locale and the default time zone are shared by the whole process, so whatever a test changes
 * there has to be put back before the next one runs.
 */
#include "engine/core/KRFormatting.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/Value.h"

namespace kr {
namespace {

using plat::ns::Date;
using plat::ns::Value;

class KRFormattingTest : public ::testing::Test {
 protected:
  // The default number text depends on the locale, so it is pinned here; a German one would turn
  // "3.14" into "3,14".
  void SetUp() override { plat::ns::Locale::setCurrent(plat::ns::Locale("en_US_POSIX")); }
  // Also undoes a locale set inside a test body, which therefore needs no restore of its own.
  void TearDown() override { plat::ns::Locale::resetCurrent(); }

  // UTC has no daylight saving shifts, so one calendar day is 86400 seconds and the expected
  // instants can be worked out by hand.
  plat::ns::Calendar calendar{plat::ns::TimeZone::utc(), plat::ns::Locale("en_US_POSIX")};
};

TEST_F(KRFormattingTest, XValueTextByDataType) {
  struct Case {
    const char* name;
    KRSeriesDataType type;
    Value x;
    std::string expected;
  };
  // A plain number under the Date type counts as seconds since 1970: 86400 * 31 lies 31 days after
  // 1 January, so the month-first text is 02/01/1970. A type outside the enum falls back to the
  // text of the value itself.
  const Case cases[] = {
      {"number rounded to two places", KRSeriesDataType::Number, Value::number(3.14159), "3.14"},
      {"whole number", KRSeriesDataType::Number, Value::integer(2), "2"},
      {"negative", KRSeriesDataType::Number, Value::number(-1.5), "-1.5"},
      {"date value", KRSeriesDataType::Date, Value::date(0), "01/01/1970"},
      {"date as seconds", KRSeriesDataType::Date, Value::number(86400 * 31), "02/01/1970"},
      {"category", KRSeriesDataType::String, Value::string("Q1"), "Q1"},
      {"category of a number", KRSeriesDataType::String, Value::integer(7), "7"},
      {"other", KRSeriesDataType::Other, Value::null(), "<null>"},
      {"unknown type", static_cast<KRSeriesDataType>(9), Value::string("x"), "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KRXValueLabelText(c.type, c.x, nullptr), c.expected);
  }
}

TEST_F(KRFormattingTest, UnformattedLabelTextHasNoNegativeZero) {
  // Only a true negative zero loses its sign. A tiny negative number keeps it and is not rounded
  // away, a string passes through as it is, and an empty value gives empty text.
  const struct {
    Value value;
    const char* text;
  } cases[] = {
      {Value::number(-0.0), "0"},
      {Value::number(0.0), "0"},
      {Value::number(-1e-17), "-1e-17"},
      {Value::number(-2.5), "-2.5"},
      {Value::integer(0), "0"},
      {Value::string("-0"), "-0"},
      {Value(), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KRUnformattedLabelText(c.value), c.text) << c.value.description();
}

TEST_F(KRFormattingTest, XValueTextUsesAFormatterOfTheRightKindOnly) {
  const auto numbers = plat::ns::NumberFormatter::make("0.000");
  const auto dates = plat::ns::DateFormatter::make("yyyy");
  // In a zone west of Greenwich instant 0 would still be in 1969.
  dates->setTimeZone(plat::ns::TimeZone::utc());
  EXPECT_EQ(KRXValueLabelText(KRSeriesDataType::Number, Value::number(2), numbers), "2.000");
  // A formatter of the wrong kind is passed over and the default text is used, hence "2" and not
  // "2.000".
  EXPECT_EQ(KRXValueLabelText(KRSeriesDataType::Number, Value::number(2), dates), "2");
  EXPECT_EQ(KRXValueLabelText(KRSeriesDataType::Date, Value::date(0), dates), "1970");
  EXPECT_EQ(KRXValueLabelText(KRSeriesDataType::Date, Value::date(0), numbers), "01/01/1970");
  // A date a formatter cannot show gives the empty text.
  EXPECT_EQ(KRXValueLabelText(KRSeriesDataType::Date,
                              Value::date(std::numeric_limits<double>::quiet_NaN()), dates),
            "");
}

TEST_F(KRFormattingTest, DefaultFormattersFollowTheDefaultZoneAndLocale) {
  const Value midnight = Value::date(0);
  EXPECT_EQ(KRXValueLabelText(KRSeriesDataType::Date, midnight, nullptr), "01/01/1970");
  // The fixture resets the locale only, so the zone is saved and restored by hand.
  const auto saved = plat::ns::TimeZone::defaultTimeZone();
  plat::ns::TimeZone::setDefaultTimeZone(plat::ns::TimeZone::named("America/New_York"));
  // New York was five hours behind UTC, so this instant is 19:00 on 31 December there.
  EXPECT_EQ(KRXValueLabelText(KRSeriesDataType::Date, midnight, nullptr), "12/31/1969");
  plat::ns::TimeZone::setDefaultTimeZone(saved);
  EXPECT_EQ(KRXValueLabelText(KRSeriesDataType::Date, midnight, nullptr), "01/01/1970");

  EXPECT_EQ(KRXValueLabelText(KRSeriesDataType::Number, Value::number(1.5), nullptr), "1.5");
  plat::ns::Locale::setCurrent(plat::ns::Locale("de_DE"));
  EXPECT_EQ(KRXValueLabelText(KRSeriesDataType::Number, Value::number(1.5), nullptr), "1,5");
}

TEST_F(KRFormattingTest, DateByAddingInterval) {
  const Date jan31(30 * 86400.0);  // 1970-01-31
  struct Case {
    const char* name;
    KRDateTimeIntervalType type;
    float value;
    double expectedSeconds;
  };
  // Calendar units drop the fraction toward zero: 1.9 days moves by 1 and -1.5 months by -1. A
  // month after 31 January there is no 31 February, so the result is the 28th, day 30 + 28 = 58
  // counted from 0. Seconds keep their fraction.
  const Case cases[] = {
      {"days truncated", KRDateTimeIntervalType::Days, 1.9f, 31 * 86400.0},
      {"hours", KRDateTimeIntervalType::Hours, 2, jan31.secondsSince1970 + 7200},
      {"minutes", KRDateTimeIntervalType::Minutes, -3, jan31.secondsSince1970 - 180},
      {"months back, truncated", KRDateTimeIntervalType::Months, -1.5f, -86400},  // 31 Dec
      {"month forward keeps the last day", KRDateTimeIntervalType::Months, 1, 58 * 86400.0},
      {"years", KRDateTimeIntervalType::Years, 1, (365 + 30) * 86400.0},
      {"seconds with a fraction", KRDateTimeIntervalType::Seconds, 1.5f,
       jan31.secondsSince1970 + 1.5},
      {"milliseconds are seconds already", KRDateTimeIntervalType::Milliseconds, 0.25f,
       jan31.secondsSince1970 + 0.25},
      {"auto is the same instant", KRDateTimeIntervalType::Auto, 5, jan31.secondsSince1970},
      {"unknown type", static_cast<KRDateTimeIntervalType>(42), 5, jan31.secondsSince1970},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KRDateByAddingInterval(jan31, c.type, calendar, c.value).secondsSince1970,
              c.expectedSeconds);
  }
}

TEST_F(KRFormattingTest, DateByAddingIntervalKeepsTheDateWhenItCannotMove) {
  const Date date(1000);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (auto type : {KRDateTimeIntervalType::Days, KRDateTimeIntervalType::Years,
                    KRDateTimeIntervalType::Seconds}) {
    EXPECT_EQ(KRDateByAddingInterval(date, type, calendar, nan), date);
    EXPECT_EQ(KRDateByAddingInterval(date, type, calendar, inf), date);
  }
  // This count is finite but above the 32-bit integer limit of about 2.1e9, and the date must
  // still come back unchanged.
  EXPECT_EQ(KRDateByAddingInterval(date, KRDateTimeIntervalType::Years, calendar, 3e9f), date);
  const Date invalid(std::numeric_limits<double>::quiet_NaN());
  // NaN never equals itself, so the result is tested with isnan and not compared with the input.
  EXPECT_TRUE(std::isnan(
      KRDateByAddingInterval(invalid, KRDateTimeIntervalType::Days, calendar, 1).secondsSince1970));
}

}  // namespace
}  // namespace kr
