/*
 * Checks the arithmetic of a numeric range: ordering of its ends, union, containment and the
 * special pair of values that marks a range as unset. That pair consists of ordinary positive
 * numbers, so it behaves as plain numbers wherever a method does not test for it.
 */
#include "engine/core/KRDoubleRange.h"

#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace kr {
namespace {

using test_support::kInf;
using test_support::kNaN;

TEST(KRDoubleRangeTest, UnsetMarkersAreTheFloatLimitsWidened) {
  // This is FLT_MIN, the smallest positive normal float, so an unset start lies just above zero
  // and not below every value.
  EXPECT_EQ(KRDoubleRange::kUnsetStart, std::ldexp(1.0, -126));  // positive, not -FLT_MAX
  EXPECT_EQ(KRDoubleRange::kUnsetEnd, 3.4028234663852886e38);
  // A series seeds its minimum with FLT_MAX and its maximum with FLT_MIN: no
  // values give exactly the unset pair.
  EXPECT_TRUE(KRDoubleRange(FLT_MAX, FLT_MIN).isUnset());
  // Both ends must match the markers. One matching end leaves the range set.
  EXPECT_FALSE(KRDoubleRange(0, FLT_MAX).isUnset());
}

TEST(KRDoubleRangeTest, ConstructorOrdersTheEnds) {
  const KRDoubleRange swapped(5, 2);
  EXPECT_EQ(swapped.start(), 2);
  EXPECT_EQ(swapped.end(), 5);
  EXPECT_EQ(swapped.delta(), 3);
  const KRDoubleRange equal(4, 4);
  EXPECT_EQ(equal.delta(), 0);
  EXPECT_EQ(KRDoubleRange(-3, -7), KRDoubleRange(-7, -3));
  EXPECT_EQ(KRDoubleRange(), KRDoubleRange(0, 0));
}

// An unset end of the receiver is replaced by the argument's end, but the argument gets no such
// test. For {2, 7} with an unset argument, the smaller start is FLT_MIN and the larger end is
// FLT_MAX, so the result is itself the unset pair.
TEST(KRDoubleRangeTest, UnionTestsOnlyTheReceiverForUnsetEnds) {
  const KRDoubleRange unset = KRDoubleRange::unset();
  struct Case {
    const char* name;
    KRDoubleRange receiver, argument, expected;
  };
  const Case cases[] = {
      {"unset receiver takes the argument", unset, {2, 7}, {2, 7}},
      {"unset argument counts as numbers", {2, 7}, unset, unset},
      {"negative receiver reaches FLT_MAX", {-5, -2}, unset, {-5, FLT_MAX}},
      {"overlap", {1, 4}, {3, 9}, {1, 9}},
      {"overlap reversed", {3, 9}, {1, 4}, {1, 9}},
      {"contained", {0, 10}, {2, 3}, {0, 10}},
      {"only start unset", {FLT_MIN, 50}, {10, 20}, {10, 50}},
      {"only end unset", {-1, FLT_MAX}, {10, 20}, {-1, 20}},
      {"both unset", unset, unset, unset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KRDoubleRange u = c.receiver.addRange(c.argument);
    EXPECT_EQ(u.start(), c.expected.start());
    EXPECT_EQ(u.end(), c.expected.end());
    // The delta has to follow the merged ends: {1, 4} with {3, 9} gives {1, 9} and a delta of 8.
    EXPECT_EQ(u.delta(), u.end() - u.start());
  }
}

TEST(KRDoubleRangeTest, InsideIncludesBothEndsAndNeverNaN) {
  const KRDoubleRange r(1, 4);
  struct Case {
    double x;
    bool inside;
  };
  const Case cases[] = {{1, true},       {4, true},     {2.5, true},   {4.0001, false},
                        {0.9999, false}, {kNaN, false}, {kInf, false}, {-kInf, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(r.inside(c.x), c.inside);
  }
  // Comparisons with NaN are false, so a range with a NaN end contains nothing, not even its other
  // end.
  EXPECT_FALSE(KRDoubleRange(kNaN, 1).inside(0.5));
  EXPECT_FALSE(KRDoubleRange(1, kNaN).inside(1));
  EXPECT_TRUE(KRDoubleRange(-kInf, kInf).inside(0));
}

}  // namespace
}  // namespace kr
