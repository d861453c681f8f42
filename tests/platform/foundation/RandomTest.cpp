/*
 * Tests that a seed fixes the random sequence and that fractions lie in [0, 1), with 1 excluded.
 */
#include "platform/foundation/Random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace plat::ns {
namespace {

TEST(RandomTest, SameSeedGivesSameSequence) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(a.next32(), b.next32());
  a.seed(7);
  b.seed(7);
  EXPECT_EQ(a.fraction31(), b.fraction31());
}

TEST(RandomTest, FractionStaysInHalfOpenUnitInterval) {
  Random r(1);
  // Both start at the opposite end, so the first draw replaces them. The seed is fixed, so the
  // outcome does not vary between runs.
  double lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    double f = r.fraction31();
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  // Uniform enough to reach both ends of the interval.
  EXPECT_LT(lo, 0.001);
  EXPECT_GT(hi, 0.999);
}

}  // namespace
}  // namespace plat::ns
