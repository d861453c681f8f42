/*
 * Tests number formatting by pattern, sign, locale and rounding. The formatter holds one pattern
 * for positive and one for negative numbers; make() with a single pattern fills both, and the
 * setters replace one at a time. The pinned POSIX locale gives the symbols unless a test sets
 * another. Numbers come back as text, and a rejected pattern gives empty text.
 */
#include "platform/foundation/NumberFormatter.h"

#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <limits>

#include "tests/platform/foundation/PinnedDefaults.h"

namespace plat::ns {
namespace {

using NumberFormatterTest = PinnedDefaults;

using test_support::kInf;
using test_support::kNaN;

TEST_F(NumberFormatterTest, PatternForBothSigns) {
  const auto f = NumberFormatter::make("#.##");
  EXPECT_EQ(f->positiveFormat(), "#.##");
  EXPECT_EQ(f->negativeFormat(), "#.##");
  // 0.125 and 0.375 are exact in binary, so they are true ties: 0.125 goes down to 0.12 and 0.375
  // up to 0.38.
  struct Case {
    double number;
    const char* text;
  } cases[] = {
      {3.14159, "3.14"},
      {2, "2"},
      {0, "0"},
      {0.5, "0.5"},
      {-5, "-5"},
      {-3.14159, "-3.14"},
      {1234567.891, "1234567.89"},
      {0.125, "0.12"},
      {0.375, "0.38"},  // ties go to the even digit
  };
  for (const auto& c : cases)
    EXPECT_EQ(f->stringFromNumber(c.number), c.text) << c.number;
}

TEST_F(NumberFormatterTest, NegativeFormatEqualToPositiveKeepsTheMinusSign) {
  NumberFormatter f;
  f.setPositiveFormat("#.##");
  // Two equal patterns must not lose the sign: -5 written by the positive pattern alone would read
  // \"5\".
  f.setNegativeFormat("#.##");
  EXPECT_EQ(f.stringFromNumber(-5), "-5");
  EXPECT_EQ(f.stringFromNumber(-kInf), "-INF");

  // A negative format of its own is applied as written.
  f.setNegativeFormat("(#.##)");
  // The parentheses take the place of the minus sign, which is not added as well.
  EXPECT_EQ(f.stringFromNumber(-5.126), "(5.13)");
  EXPECT_EQ(f.stringFromNumber(5.126), "5.13");
}

TEST_F(NumberFormatterTest, NoPatternWritesTheNearestWholeNumberTiesToEven) {
  NumberFormatter f;
  // With no pattern set the getter returns empty text, yet numbers are still written, unlike with
  // a rejected pattern.
  EXPECT_EQ(f.positiveFormat(), "");
  struct Case {
    double number;
    const char* text;
  } cases[] = {{2.5, "2"}, {3.5, "4"}, {-2.5, "-2"}, {0.4, "0"}, {1234567, "1234567"}};
  for (const auto& c : cases)
    EXPECT_EQ(f.stringFromNumber(c.number), c.text) << c.number;
}

TEST_F(NumberFormatterTest, NonFiniteNumbersAsTheLocaleWritesThem) {
  const auto f = NumberFormatter::make("#.##");
  EXPECT_EQ(f->stringFromNumber(kNaN), "NaN");
  EXPECT_EQ(f->stringFromNumber(kInf), "INF");
  EXPECT_EQ(f->stringFromNumber(-kInf), "-INF");
  // The infinity symbol comes from the locale, so changing the locale of a live formatter must
  // change it.
  f->setLocale(Locale("en_US"));
  EXPECT_EQ(f->stringFromNumber(kInf), "∞");
  EXPECT_EQ(f->stringFromNumber(-kInf), "-∞");
  EXPECT_EQ(f->stringFromNumber(kNaN), "NaN");
}

TEST_F(NumberFormatterTest, LocaleGivesTheSymbols) {
  const auto f = NumberFormatter::make("#,##0.##");
  EXPECT_EQ(f->locale().identifier(), "en_US_POSIX");
  EXPECT_EQ(f->stringFromNumber(-1234.5), "-1,234.5");
  f->setLocale(Locale("de_DE"));
  EXPECT_EQ(f->stringFromNumber(-1234.5), "-1.234,5");
}

TEST_F(NumberFormatterTest, ANumberThatRoundsToZeroHasNoSign) {
  struct Case {
    const char* positive;
    const char* negative;
    double number;
    const char* text;
  } cases[] = {
      {"#.##", "#.##", -0.001, "0"},
      {"#.##", "#.##", -0.0, "0"},
      {"#.##", "#.##", -1e-17, "0"},
      {"#.##", "#.##", -0.005, "0"},  // the tie goes to the even digit, 0
      {"#.##", "#.##", -0.006, "-0.01"},
      {"", "", -0.4, "0"},
      {"", "", -0.6, "-1"},
      {"0.00", "0.00", -0.004, "0.00"},
      {"#.##", "(#.##)", -0.001, "0"},
      {"#.##", "(#.##)", -0.011, "(0.01)"},
      {"0%", "0%", -0.004, "0%"},
      // A scientific pattern shows a tiny number as it is.
      {"0.0E0", "0.0E0", -1e-17, "-1.0E-17"},
      {"0.0E0", "0.0E0", -0.0, "0.0E0"},
  };
  for (const auto& c : cases) {
    // The constructor takes the positive pattern; the negative one is then set separately. Whether
    // a number counts as negative is decided after rounding: -0.011 rounds to -0.01 and gets
    // parentheses, while -0.001 rounds to 0 and is written by the positive pattern.
    NumberFormatter f(c.positive);
    f.setNegativeFormat(c.negative);
    EXPECT_EQ(f.stringFromNumber(c.number), c.text) << c.positive << " " << c.number;
  }
  EXPECT_EQ(NumberFormatter::make("#.##")->stringFromNumber(-kInf), "-INF");
}

TEST_F(NumberFormatterTest, RejectedPatternWritesEmptyTextUntilReplaced) {
  const auto f = NumberFormatter::make("#.##.##");
  EXPECT_EQ(f->stringFromNumber(3.14159), "");
  f->setPositiveFormat("0.0");
  // make() put the rejected pattern on both sides, so both must be replaced before anything is
  // written.
  f->setNegativeFormat("0.0");
  EXPECT_EQ(f->stringFromNumber(3.14159), "3.1");
  // A rejected negative pattern blanks positive numbers too, so one bad side disables the whole
  // formatter.
  f->setNegativeFormat("0#");
  EXPECT_EQ(f->stringFromNumber(3.14159), "");
}

TEST_F(NumberFormatterTest, DatesAreNotItsKind) {
  const std::shared_ptr<Formatter> f = NumberFormatter::make("#.##");
  EXPECT_EQ(f->stringFromDate(Date(0)), std::nullopt);
  EXPECT_EQ(f->stringFromNumber(1), "1");
}

}  // namespace
}  // namespace plat::ns
