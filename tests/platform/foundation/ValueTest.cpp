/*
 * Fixes the behaviour of Value, the variant type that holds nil, null, a number, a date, a string
 * or an object. Most tests are tables of values with the expected reading, text or rank, looped
 * over with the value's description as the failure message. Equality, hashing and ordering are
 * checked across whole groups of values, since dictionaries and sorting depend on them being
 * consistent. The later tests use shared_ptr counts to follow ownership through copies, moves and
 * assignments.
 */
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace plat::ns {
namespace {

using test_support::kInf;
using test_support::kNaN;

// The smallest possible Object. Its className is also the text that description gives for a Value
// holding it.
class Point : public Object {
 public:
  std::string className() const override { return "KRChartDataPoint"; }
};

TEST(ValueTest, StaysSmallAndKnowsItsKind) {
  // Checked when compiling, so a member that makes Value larger than 24 bytes breaks the build and
  // not just a test run.
  static_assert(sizeof(Value) <= 24);
  EXPECT_TRUE(Value().isNil());
  EXPECT_TRUE(Value::null().isNull());
  EXPECT_TRUE(Value::number(1.5).isNumber());
  EXPECT_FALSE(Value::number(1.5).isIntegerNumber());
  EXPECT_TRUE(Value::integer(1).isIntegerNumber());
  EXPECT_TRUE(Value::date(0).isDate());
  EXPECT_TRUE(Value::string("a").isString());
  EXPECT_TRUE(Value::object(std::make_shared<Point>()).isObject());
  // Nothing given is nothing held.
  EXPECT_TRUE(Value::object(nullptr).isNil());
  // A string given as a null pointer becomes nil, not an empty string.
  EXPECT_TRUE(Value::string(std::shared_ptr<const std::string>()).isNil());
}

TEST(ValueTest, NumericReadings) {
  struct Case {
    Value value;
    double asDouble;
    long long asInteger;
  };
  // The integer reading of a string does not go through its double: "1e3" is 1000 as a double but
  // 1 as an integer, as the digits stop at the e. Likewise "  -4.5e1xyz" gives -45 and -4. Words
  // such as inf and nan, and hexadecimal, are not numbers here; "0x10" stops after its 0.
  const Case cases[] = {
      {Value::integer(1), 1, 1},
      {Value::number(3.75), 3.75, 3},
      {Value::number(-3.75), -3.75, -3},
      {Value::date(86400.5), 86400.5, 86400},
      {Value::string("12abc"), 12, 12},
      {Value::string("  -4.5e1xyz"), -45, -4},
      {Value::string("1e3"), 1000, 1},
      {Value::string("+.5"), 0.5, 0},
      {Value::string("abc"), 0, 0},
      {Value::string(""), 0, 0},
      {Value::string("."), 0, 0},
      {Value::string("inf"), 0, 0},
      {Value::string("nan"), 0, 0},
      {Value::string("0x10"), 0, 0},
      {Value::null(), 0, 0},
      {Value(), 0, 0},
      {Value::object(std::make_shared<Point>()), 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.doubleValue(), c.asDouble) << c.value.description();
    EXPECT_EQ(c.value.integerValue(), c.asInteger) << c.value.description();
    // Every integer in the table fits in an int, so the cast loses nothing; saturation has its own
    // test below.
    EXPECT_EQ(c.value.intValue(), static_cast<int>(c.asInteger)) << c.value.description();
  }
}

// Converting a NaN or an out-of-range double to an integer is undefined behaviour in C++, so the
// reading has to check the range before it casts. NaN gives 0 and the rest stop at the nearest
// limit.
TEST(ValueTest, IntegerReadingsSaturateAndNeverOverflow) {
  constexpr long long kMax = std::numeric_limits<long long>::max();
  constexpr long long kMin = std::numeric_limits<long long>::min();
  EXPECT_EQ(Value::number(kNaN).integerValue(), 0);
  EXPECT_EQ(Value::number(kNaN).intValue(), 0);
  EXPECT_EQ(Value::number(kInf).integerValue(), kMax);
  EXPECT_EQ(Value::number(-kInf).integerValue(), kMin);
  EXPECT_EQ(Value::number(1e300).intValue(), std::numeric_limits<int>::max());
  EXPECT_EQ(Value::integer(kMin).intValue(), std::numeric_limits<int>::min());
  EXPECT_EQ(Value::string("99999999999999999999999").integerValue(), kMax);
  EXPECT_EQ(Value::string("-9223372036854775808").integerValue(), kMin);
  EXPECT_EQ(Value::string("9223372036854775807").integerValue(), kMax);
  // An integer beyond 2^53 stays exact.
  EXPECT_EQ(Value::integer(9007199254740993).integerValue(), 9007199254740993);
}

TEST(ValueTest, LeadingNumberBeyondTheDoubleRange) {
  EXPECT_EQ(parseLeadingDouble("1e400"), kInf);
  EXPECT_EQ(parseLeadingDouble("-1e400"), -kInf);
  // Overflow through sheer digit count, with no exponent: 400 nines are close to 1e400.
  EXPECT_EQ(parseLeadingDouble(std::string(400, '9')), kInf);
  EXPECT_EQ(parseLeadingDouble("1e-400"), 0.0);
  EXPECT_EQ(parseLeadingDouble("0.000001e-400"), 0.0);
  // Here the exponent itself is too large for any built-in integer, yet its sign must still decide
  // between infinity and zero.
  EXPECT_EQ(parseLeadingDouble("1e99999999999999999999999"), kInf);
  EXPECT_EQ(parseLeadingDouble("1e-99999999999999999999999"), 0.0);
}

TEST(ValueTest, FloatReadingOverflowsToInfinity) {
  EXPECT_EQ(Value::number(FLT_MAX).floatValue(), FLT_MAX);
  // Just under half an ulp above FLT_MAX still rounds down to it ...
  EXPECT_EQ(Value::number(0x1.fffffefffffffp127).floatValue(), FLT_MAX);
  // ... from half an ulp on it is infinite.
  EXPECT_EQ(Value::number(0x1.ffffffp127).floatValue(), std::numeric_limits<float>::infinity());
  EXPECT_EQ(Value::number(-1e300).floatValue(), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(Value::number(kNaN).floatValue()));
  EXPECT_EQ(Value::number(0.1).floatValue(), 0.1f);
}

TEST(ValueTest, MissingNumbers) {
  struct Case {
    Value value;
    bool missing;
  };
  // The float reading decides for numbers, which is why 1e300 counts as missing. Nil and null are
  // missing although they read as 0, while a string without a number is present and reads as 0.
  const Case cases[] = {
      {Value(), true},
      {Value::null(), true},
      {Value::number(kNaN), true},
      {Value::number(kInf), true},
      {Value::number(-kInf), true},
      {Value::number(1e300), true},  // finite, but infinite as a float
      {Value::number(FLT_MAX), false},
      {Value::number(0), false},
      {Value::integer(1), false},
      {Value::string("abc"), false},  // reads as 0
      {Value::string("1e400"), true},
      {Value::date(0), false},
      {Value::object(std::make_shared<Point>()), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isMissingNumber(c.value), c.missing) << c.value.description();
  }
}

TEST(ValueTest, BoolReadings) {
  EXPECT_TRUE(Value::integer(1).boolValue());
  EXPECT_FALSE(Value::number(0.0).boolValue());
  EXPECT_FALSE(Value::number(-0.0).boolValue());
  // NaN is true because it does not equal zero.
  EXPECT_TRUE(Value::number(kNaN).boolValue());
  // For text, the first letter or the first digit that is not zero decides, after spaces, a sign
  // and leading zeros: "-007" is true through its 7, while "-0" below has nothing but zeros.
  for (const char* yes : {"YES", "y", "true", " T", "1", "-007", "9x"}) {
    EXPECT_TRUE(Value::string(yes).boolValue()) << yes;
  }
  for (const char* no : {"NO", "false", "0", "", "  ", "-0", "abc"}) {
    EXPECT_FALSE(Value::string(no).boolValue()) << no;
  }
  EXPECT_FALSE(Value::null().boolValue());
  EXPECT_FALSE(Value().boolValue());
}

TEST(ValueTest, Text) {
  struct Case {
    Value value;
    const char* text;
  };
  // Dates are seconds since 1970 in UTC, rounded down to a whole second. So -0.5 falls in the last
  // second of 1969; cutting toward zero would show 1970 instead. NaN loses its sign in text.
  const Case cases[] = {
      {Value::integer(1), "1"},
      {Value::integer(-42), "-42"},
      {Value::number(3.5), "3.5"},
      {Value::number(2), "2"},
      {Value::number(0.1), "0.1"},
      {Value::number(1.0 / 3), "0.3333333333333333"},
      {Value::number(1e20), "1e+20"},
      {Value::number(kNaN), "nan"},
      {Value::number(-kNaN), "nan"},
      {Value::number(kInf), "inf"},
      {Value::number(-kInf), "-inf"},
      {Value::date(0), "1970-01-01 00:00:00 +0000"},
      {Value::date(978307200.75), "2001-01-01 00:00:00 +0000"},
      {Value::date(-0.5), "1969-12-31 23:59:59 +0000"},
      {Value::date(951782400), "2000-02-29 00:00:00 +0000"},
      {Value::date(kNaN), "nan"},
      {Value::string("text"), "text"},
      {Value::null(), "<null>"},
      {Value(), "(null)"},
      {Value::object(std::make_shared<Point>()), "KRChartDataPoint"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.description(), c.text);
  }
  // For nil, stringValue gives empty text where description gives "(null)".
  EXPECT_EQ(Value().stringValue(), "");
  EXPECT_EQ(Value::number(2.25).stringValue(), "2.25");
  // Every finite double's text reads back as the same double.
  for (double d : {0.1, 1e-310, 123456.789e200, -5e-324, DBL_MAX, 2.0 / 3}) {
    EXPECT_EQ(parseLeadingDouble(numberText(d)), d) << numberText(d);
  }
}

TEST(ValueTest, EqualityAndHashAgree) {
  auto object = std::make_shared<Point>();
  // Groups of values that are equal among themselves and unequal to the others.
  const std::vector<std::vector<Value>> groups = {
      {Value::integer(1), Value::number(1.0)},
      {Value::number(0.0), Value::number(-0.0), Value::integer(0)},
      {Value::number(kNaN), Value::number(-kNaN)},
      {Value::number(1.5)},
      {Value::integer(9007199254740993)},  // not equal to the double 2^53 + 2 or 2^53
      {Value::number(9007199254740992.0), Value::integer(9007199254740992)},
      {Value::date(1), Value::date(1.0)},
      {Value::date(kNaN), Value::date(kNaN)},
      {Value::string("1"), Value::string(std::string("1"))},
      {Value::string("")},
      {Value::null(), Value::null()},
      {Value(), Value()},
      {Value::object(object), Value::object(object)},
      {Value::object(std::make_shared<Point>())},
  };
  // Each value meets every other one in both orders, and also itself, so symmetry is covered and
  // NaN must equal itself. Hashes are compared only inside a group, because unequal values are
  // allowed to collide.
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const Value& a : groups[g]) {
      for (std::size_t h = 0; h < groups.size(); ++h) {
        for (const Value& b : groups[h]) {
          EXPECT_EQ(a == b, g == h) << a.description() << " vs " << b.description();
          if (g == h) {
            EXPECT_EQ(a.hash(), b.hash()) << a.description();
          }
        }
      }
    }
  }
}

TEST(ValueTest, KeysADictionaryWithNaNAsOneKey) {
  ValueDictionary<int> byX;
  byX[Value::integer(1)] = 1;
  byX[Value::number(1.0)] = 2;
  byX[Value::number(kNaN)] = 3;
  byX[Value::number(kNaN)] = 4;
  byX[Value::string("Jan")] = 5;
  byX[Value::date(1)] = 6;
  // Six writes leave four keys: integer 1 and 1.0 share one, both NaNs share another, and "Jan"
  // and the date stand alone. The date 1 is not the number 1.
  EXPECT_EQ(byX.size(), 4u);
  EXPECT_EQ(byX.at(Value::integer(1)), 2);
  EXPECT_EQ(byX.at(Value::number(kNaN)), 4);
  EXPECT_EQ(byX.at(Value::string("Jan")), 5);
  // Key matching has no tolerance, so a number just above 1 is a different key.
  EXPECT_EQ(byX.count(Value::number(1.0 + 1e-15)), 0u);
}

TEST(ValueTest, CopiesShareTheStringAndObject) {
  auto object = std::make_shared<Point>();
  Value a = Value::object(object);
  {
    Value b = a;
    Value c = std::move(b);
    // The three owners are the local pointer, a and c; the move passed b's share on without adding
    // one.
    EXPECT_EQ(object.use_count(), 3);
    EXPECT_TRUE(b.isNil());  // NOLINT(bugprone-use-after-move): moved-from is defined as nil
  }
  EXPECT_EQ(object.use_count(), 2);
  EXPECT_EQ(a.objectAs<Point>(), object);
  EXPECT_EQ(Value::string("x").objectValue(), nullptr);

  Value s = Value::string("shared");
  Value t = s;
  // Equal addresses prove that the copy shares one string rather than duplicating its text.
  EXPECT_EQ(&s.stringRef(), &t.stringRef());
  EXPECT_EQ(Value::integer(3).stringRef(), "");

  // Self-assignment and reassignment across kinds keep everything alive and right.
  s = s;
  EXPECT_EQ(s.stringRef(), "shared");
  s = Value::number(2);
  EXPECT_EQ(s.doubleValue(), 2);
  s = a;
  EXPECT_EQ(s.objectValue(), object);
  s = Value();
  // Replacing s with nil gave back the share it took from a, leaving the local pointer and a.
  EXPECT_EQ(object.use_count(), 2);
}

TEST(ValueTest, AssigningFromAValueTheOldContentOwns) {
  // The assigned value lives inside the object being released.
  struct Holder : Object {
    Value inner = Value::string("inner");
  };
  auto holder = std::make_shared<Holder>();
  Value v = Value::object(holder);
  const Holder* raw = holder.get();
  // From here v is the only owner, so raw stays valid just until v lets go. The assignment below
  // therefore has to secure the new content before it releases the Holder; in the other order it
  // would read inner after its destruction.
  holder.reset();
  v = raw->inner;
  EXPECT_EQ(v.stringRef(), "inner");
}

TEST(ValueTest, OrdersForSorting) {
  // Ascending, one entry per rank (ties marked in the same row).
  const std::vector<std::vector<Value>> ranks = {
      {Value()},
      {Value::null()},
      {Value::number(kNaN)},
      {Value::number(-kInf)},
      {Value::integer(-9007199254740993)},
      {Value::number(-1.5)},
      {Value::integer(1), Value::number(1.0)},
      {Value::number(1.25)},
      {Value::integer(9007199254740993)},
      {Value::number(1e300)},
      {Value::date(kNaN)},
      {Value::date(-5)},
      {Value::date(3)},
      {Value::string("")},
      {Value::string("B")},
      {Value::string("a")},
      {Value::string("ab")},
      {Value::object(std::make_shared<Point>()), Value::object(std::make_shared<Point>())},
  };
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    for (const Value& a : ranks[i]) {
      for (std::size_t j = 0; j < ranks.size(); ++j) {
        for (const Value& b : ranks[j]) {
          // The loops visit each pair both ways round, so swapping the arguments must flip the
          // sign. The result has to be exactly -1, 0 or 1.
          const int expected = i < j ? -1 : (i > j ? 1 : 0);
          EXPECT_EQ(compareValues(a, b), expected) << a.description() << " vs " << b.description();
        }
      }
    }
  }
}

}  // namespace
}  // namespace plat::ns
