#include "platform/foundation/DateFormatter.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/foundation/TimeZone.h"
#include "tests/platform/foundation/PinnedDefaults.h"

namespace plat::ns {
namespace {

using DateFormatterTest = PinnedDefaults;

TEST_F(DateFormatterTest, PatternsOfAxisAndNavigatorLabels) {
  struct Case {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"MM/dd/yyyy", "03/08/2004"},
      {"MM/dd/yy", "03/08/04"},
      {"yyyy", "2004"},
      {"yy", "04"},
      {"QQQQ yyyy", "1st quarter 2004"},
      {"QQQ yyyy", "Q1 2004"},
      {"QQQ", "Q1"},
      {"Q", "1"},
      {"MMMM, yyyy", "March, 2004"},
      {"MMMM", "March"},
      {"MMM", "Mar"},
      {"MM", "03"},
      {"EEEE, MMMM dd, yyyy", "Monday, March 08, 2004"},
      {"EEE, MMM dd, yy", "Mon, Mar 08, 04"},
      {"EEE, dd", "Mon, 08"},
      {"EEE", "Mon"},
      {"dd", "08"},
      {"hha", "01PM"},
      {"hh", "01"},
      {"MMM, dd", "Mar, 08"},
      {"HH:mm:ss", "13:05:09"},
      {"'week' w", "week 11"},
  };
  // One formatter re-patterned, as the navigator does, and a fresh one per pattern.
  DateFormatter reused("MM/dd/yyyy");
  for (const auto& c : cases) {
    reused.setDateFormat(c.pattern);
    EXPECT_EQ(reused.stringFromDate(kMonday), c.text) << c.pattern;
    EXPECT_EQ(DateFormatter(c.pattern).stringFromDate(kMonday), c.text) << c.pattern;
  }
  EXPECT_EQ(DateFormatter("MM/dd/yyyy").stringFromDate(Date(0)), "01/01/1970");
  EXPECT_EQ(DateFormatter("hha").stringFromDate(Date(0)), "12AM");
}

TEST_F(DateFormatterTest, TimeZoneIsPerFormatter) {
  // 03:00 UTC on 8 March is the evening before in New York.
  const Date early(1078714800);
  const auto f = DateFormatter::make("MM/dd hha");
  EXPECT_EQ(f->timeZone()->identifier(), "UTC");
  EXPECT_EQ(f->stringFromDate(early), "03/08 03AM");
  f->setTimeZone(TimeZone::named("America/New_York"));
  EXPECT_EQ(f->stringFromDate(early), "03/07 10PM");
  EXPECT_EQ(DateFormatter("MM/dd hha").stringFromDate(early), "03/08 03AM");

  // A formatter keeps the default zone it was made with; null takes the default again.
  TimeZone::setDefaultTimeZone(TimeZone::named("Asia/Tokyo"));
  EXPECT_EQ(f->stringFromDate(early), "03/07 10PM");
  f->setTimeZone(nullptr);
  EXPECT_EQ(f->stringFromDate(early), "03/08 12PM");
}

TEST_F(DateFormatterTest, LocaleIsPerFormatterOnTheGregorianCalendar) {
  const auto f = DateFormatter::make("EEEE, MMMM dd, yyyy");
  EXPECT_EQ(f->locale().identifier(), "en_US_POSIX");
  f->setLocale(Locale("de_DE"));
  EXPECT_EQ(f->stringFromDate(kMonday), "Montag, März 08, 2004");
  f->setDateFormat("QQQQ yyyy");
  f->setLocale(Locale("fr_FR"));
  EXPECT_EQ(f->stringFromDate(kMonday), "1er trimestre 2004");
  // Thai prefers the Buddhist era; the platform's calendar stays Gregorian.
  f->setLocale(Locale("th_TH"));
  f->setDateFormat("yyyy");
  EXPECT_EQ(f->stringFromDate(kMonday), "2004");
}

TEST_F(DateFormatterTest, UnwritableDatesAndPatternsGiveEmptyText) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const auto f = DateFormatter::make("MM/dd/yyyy");
  for (double seconds : {nan, inf, -inf, 1e14, -1e300})
    EXPECT_EQ(f->stringFromDate(Date(seconds)), "") << seconds;

  // Far from 1970 but valid: written, before year 1 by the year of its era.
  f->setDateFormat("yyyy MM dd G");
  EXPECT_EQ(f->stringFromDate(Date(1e13)), "318857 05 20 AD");
  EXPECT_EQ(f->stringFromDate(Date(-1e13)), "314912 02 01 BC");

  // A pattern the library rejects, and no pattern, write nothing.
  f->setDateFormat("jjj");
  EXPECT_EQ(f->stringFromDate(kMonday), "");
  f->setDateFormat("yyyy");
  EXPECT_EQ(f->stringFromDate(kMonday), "2004");
  EXPECT_EQ(DateFormatter().stringFromDate(kMonday), "");
  EXPECT_EQ(DateFormatter("'unclosed").stringFromDate(kMonday), "unclosed");
}

TEST_F(DateFormatterTest, NumbersAreNotItsKind) {
  const std::shared_ptr<Formatter> f = DateFormatter::make("yyyy");
  EXPECT_EQ(f->stringFromNumber(0), std::nullopt);
  EXPECT_EQ(f->stringFromDate(Date(0)), "1970");
}

}  // namespace
}  // namespace plat::ns
