/*
 * Pins down the text formatString produces from a format and a list of Values. Conversions take
 * arguments from left to right, %% prints a percent sign without taking one, and sequences that
 * are not recognised are copied through unchanged. The integer cases also fix how a Value of
 * another kind is read and how each width treats numbers that do not fit.
 */
#include "platform/foundation/StringFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace plat::ns {
namespace {

TEST(StringFormatTest, FillsConversionsInOrder) {
  EXPECT_EQ(formatString(
                " Open\t: %@\n High \t: %@\n Low \t: %@\n Close\t: %@",
                {Value::number(10.5), Value::integer(12), Value::number(9.25), Value::number(11)}),
            " Open\t: 10.5\n High \t: 12\n Low \t: 9.25\n Close\t: 11");
  EXPECT_EQ(formatString("%@ [%d] : %@", {Value::string("SMA"), Value::integer(14), Value::null()}),
            "SMA [14] : <null>");
  EXPECT_EQ(formatString("%@ [%@] %%K [%@] : %@", {Value::string("Stochastic"), Value::integer(14),
                                                   Value::integer(3), Value::number(0.5)}),
            "Stochastic [14] %K [3] : 0.5");
  EXPECT_EQ(formatString("%%D [%@] : %@", {Value::integer(3), Value::string("x")}), "%D [3] : x");
  // This is 2^53 + 1, which a double cannot hold; a detour through double would print
  // 9007199254740992.
  EXPECT_EQ(formatString("%ld", {Value::integer(9007199254740993)}), "9007199254740993");
  EXPECT_EQ(formatString("%@%@", {Value::string("a"), Value()}), "a(null)");
}

TEST(StringFormatTest, IntegerConversionsReadTheValue) {
  constexpr long long kBig = 5'000'000'000;
  // The fraction is cut toward zero, so -2.9 gives -2; a string gives its leading integer, and
  // null gives 0.
  EXPECT_EQ(formatString("%d|%ld|%i|%lld", {Value::number(-2.9), Value::number(kBig),
                                            Value::string("12abc"), Value::null()}),
            "-2|5000000000|12|0");
  // %d is 32 bits wide: a larger value saturates rather than wraps.
  EXPECT_EQ(formatString("%d", {Value::integer(kBig)}), "2147483647");
  EXPECT_EQ(formatString("%d", {Value::number(std::numeric_limits<double>::quiet_NaN())}), "0");
  // The unsigned conversions show -1 as the largest value of their width, 2^64 - 1 and 2^32 - 1.
  EXPECT_EQ(formatString("%lu %u", {Value::integer(-1), Value::integer(-1)}),
            "18446744073709551615 4294967295");
}

TEST(StringFormatTest, MissingExtraAndUnknown) {
  struct Case {
    const char* format;
    std::initializer_list<Value> args;
    const char* expected;
  };
  // With no argument left, a conversion prints nothing, so only the text around it remains. Extra
  // arguments are ignored. "%%%@%%" splits into %%, %@ and %%, giving "%7%".
  const Case cases[] = {
      {"a %@ b %d c %ld", {}, "a  b  c "},
      {"%@", {Value::integer(1), Value::integer(2)}, "1"},
      {"no conversions", {Value::integer(1)}, "no conversions"},
      {"%K %5d %.2f %s %l %", {Value::integer(1)}, "%K %5d %.2f %s %l %"},
      {"100%", {}, "100%"},
      {"%%%@%%", {Value::integer(7)}, "%7%"},
      {"%lll", {Value::integer(1)}, "%lll"},
      {"", {Value::integer(1)}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatString(c.format, c.args), c.expected) << c.format;
  }
}

// Inserted text is not scanned again: the %@ inside the first argument does not use up the 5.
TEST(StringFormatTest, UserTextIsNeverAFormat) {
  // A value that looks like a format is shown as it is.
  EXPECT_EQ(formatString("%@ %@", {Value::string("%s%n%@%d"), Value::integer(5)}), "%s%n%@%d 5");
}

}  // namespace
}  // namespace plat::ns
