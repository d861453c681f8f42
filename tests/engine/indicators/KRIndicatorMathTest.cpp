#include "engine/indicators/KRIndicatorMath.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using test_support::kInf;
using test_support::kNaN;
using V = std::vector<double>;
namespace m = indicator_math;

// Bit-for-bit equality, NaN matching NaN.
void expectSame(const V& actual, const V& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(actual[i])) << "entry " << i << " is " << actual[i];
    } else {
      EXPECT_EQ(actual[i], expected[i]) << "entry " << i;
    }
  }
}

TEST(KRIndicatorMathTest, MovingAveragesFollowTheirFormulas) {
  const V closes = {1, 2, 4, 8, 16};
  // SMA: each window summed in full.
  expectSame(m::windowMeans(closes, 3), {(1 + 2 + 4) / 3.0, (2 + 4 + 8) / 3.0, (4 + 8 + 16) / 3.0});
  // EMA: seeded with the first mean, then alpha = 2 / (p + 1) = 0.5.
  const double seed = 7.0 / 3;
  const double e3 = 0.5 * seed + 0.5 * 8;
  expectSame(m::exponentialAverage(closes, 3), {seed, e3, 0.5 * e3 + 0.5 * 16});
  // TMA with period 4: means of 2, averaged over 3.
  const V s = {1.5, 3, 6, 12};
  expectSame(m::triangularAverage(closes, 4), {(s[0] + s[1] + s[2]) / 3, (s[1] + s[2] + s[3]) / 3});
  // Period 5 (odd): w1 = w2 = 3.
  const V s5 = m::windowMeans(closes, 3);
  expectSame(m::triangularAverage(closes, 5), {(s5[0] + s5[1] + s5[2]) / 3});

  // Period 1: every average is the close itself.
  for (const auto& average : {m::windowMeans(closes, 1), m::exponentialAverage(closes, 1),
                              m::triangularAverage(closes, 1)}) {
    expectSame(average, closes);
  }
  // No period, or more than there are closes: nothing.
  EXPECT_TRUE(m::windowMeans(closes, 0).empty());
  EXPECT_TRUE(m::exponentialAverage(closes, 6).empty());
  EXPECT_TRUE(m::triangularAverage(closes, -2).empty());
}

TEST(KRIndicatorMathTest, NotANumberSpreadsThroughItsWindowsOnly) {
  const V closes = {1, 2, kNaN, 4, 5, 6};
  expectSame(m::windowMeans(closes, 2), {1.5, kNaN, kNaN, 4.5, 5.5});
  // The exponential average stays not a number from there on.
  expectSame(m::exponentialAverage(closes, 2), {1.5, kNaN, kNaN, kNaN, kNaN});
}

TEST(KRIndicatorMathTest, RelativeStrengthIndex) {
  // Period 2: changes +2, -1 give G = 1, L = 0.5: 100 - 100 / 3.
  const V closes = {10, 12, 11, 11, 14, 13};
  double g = 1;
  double l = 0.5;
  V expected = {100 - 100 / (g / l + 1)};
  expected.push_back(expected.back());  // unchanged close: both averages stay
  g = (3 + g * 1) / 2;
  l = l * 1 / 2;
  expected.push_back(100 - 100 / (g / l + 1));
  g = g * 1 / 2;
  l = (1 + l * 1) / 2;
  expected.push_back(100 - 100 / (g / l + 1));
  expectSame(m::relativeStrengthIndex(closes, 2), expected);

  // Steadily rising: 100 everywhere; flat: no value (0 / 0).
  expectSame(m::relativeStrengthIndex({1, 2, 3, 4}, 2), {100, 100});
  expectSame(m::relativeStrengthIndex({5, 5, 5}, 1), {kNaN, kNaN});
  // Exactly period + 1 closes give one value; period closes none.
  EXPECT_EQ(m::relativeStrengthIndex({1, 2, 3}, 2).size(), 1u);
  EXPECT_TRUE(m::relativeStrengthIndex({1, 2}, 2).empty());
}

TEST(KRIndicatorMathTest, Momentum) {
  expectSame(m::momentum({4, 5, 8, 10}, 2), {8.0 / 4 * 100, 10.0 / 5 * 100});
  expectSame(m::momentum({7, 7, 7}, 1), {100, 100});
  // A zero close earlier divides to infinity, or to no value when both are 0.
  expectSame(m::momentum({0, 0, 3}, 1), {kNaN, kInf});
}

TEST(KRIndicatorMathTest, StochasticPercentages) {
  const V highs = {5, 8, 6, 9};
  const V lows = {1, 3, 2, 4};
  const V closes = {4, 7, 3, 5};
  // Period 2: windows (8, 1), (8, 2), (9, 2).
  expectSame(m::stochasticPercentages(highs, lows, closes, 2),
             {(7 - 1.0) / (8 - 1) * 100, (3 - 2.0) / (8 - 2) * 100, (5 - 2.0) / (9 - 2) * 100});
  // Period 1: the point's own high and low.
  expectSame(m::stochasticPercentages({4}, {2}, {3}, 1), {50});
  // A negative high never beats FLT_MIN.
  const double fltMin = static_cast<double>(FLT_MIN);
  expectSame(m::stochasticPercentages({-1}, {-3}, {-2}, 1), {(-2 + 3.0) / (fltMin + 3) * 100});
  // A flat window has no span to divide by, and a window with a missing price no value: gaps.
  expectSame(m::stochasticPercentages({2, 2}, {2, 2}, {2, 3}, 1), {kNaN, kNaN});
  expectSame(m::stochasticPercentages({kNaN, 5, 5}, {kNaN, 1, 1}, {3, 3, 3}, 2), {kNaN, 50});
  expectSame(m::stochasticPercentages({5, 5}, {1, 1}, {kNaN, 3}, 1), {kNaN, 50});
  // The shortest list bounds the windows.
  EXPECT_EQ(m::stochasticPercentages({1, 2, 3}, {0, 1}, {1, 1, 1}, 1).size(), 2u);
}

TEST(KRIndicatorMathTest, AverageTrueRange) {
  const V highs = {10, 12, 11, 15};
  const V lows = {8, 9, 7, 14};
  const V closes = {9, 11, 10, 14.5};
  // Period 2: TR0 = 2, TR1 = max(3, 3, 0) = 3, then smoothed.
  const double first = (2.0 + 3.0) / 2;
  const double second = (std::max({4.0, 1.0, 4.0}) + first * 1) / 2;
  const double third = (std::max({1.0, 5.0, 4.0}) + second * 1) / 2;
  expectSame(m::averageTrueRange(highs, lows, closes, 2), {first, second, third});
  // From point `period` on the spread keeps its sign: a high below its low.
  expectSame(m::averageTrueRange({5, 1}, {5, 3}, {5, 2}, 1), {0, std::max({-2.0, 4.0, 2.0})});
  // All prices equal: 0 everywhere.
  expectSame(m::averageTrueRange({3, 3, 3}, {3, 3, 3}, {3, 3, 3}, 2), {0, 0});
}

TEST(KRIndicatorMathTest, AccumulationDistribution) {
  // The close at the high with volume 100 adds 100; in the middle nothing.
  expectSame(m::accumulationDistribution({10}, {5}, {10}, {100}), {100});
  expectSame(m::accumulationDistribution({10, 10}, {6, 6}, {10, 8}, {100, 50}), {100, 100});
  // High equal to low: the sum goes infinite (or not a number) and stays so.
  const V ad = m::accumulationDistribution({4, 5, 6}, {2, 5, 2}, {4, 6, 3}, {1, 1, 1});
  EXPECT_EQ(ad[0], 1);
  EXPECT_FALSE(std::isfinite(ad[1]));
  EXPECT_FALSE(std::isfinite(ad[2]));
  // The shortest of the lists bounds the sum.
  EXPECT_EQ(m::accumulationDistribution({1, 2}, {0, 0}, {1, 1}, {5}).size(), 1u);
}

TEST(KRIndicatorMathTest, BollingerBandsKeepTheirRollingDeviation) {
  const V closes = {1, 3, 5, 4, 8};
  const auto bands = m::bollingerBands(closes, 3, 2);
  // Means: the first window's mean up to point 2, then rolling.
  const double m0 = (1 + 3 + 5) / 3.0;
  double sum = 1 + 3 + 5;
  sum = sum + 4 - 1;
  const double m3 = sum / 3;
  sum = sum + 8 - 3;
  const double m4 = sum / 3;
  const V q = {(1 - m0) * (1 - m0), (3 - m0) * (3 - m0), (5 - m0) * (5 - m0), (4 - m3) * (4 - m3),
               (8 - m4) * (8 - m4)};
  double total = q[0] + q[1] + q[2];
  const double s2 = std::sqrt(total / 3);
  total = total + q[3] - q[0];
  const double s3 = std::sqrt(total / 3);
  total = total + q[4] - q[1];
  const double s4 = std::sqrt(total / 3);
  expectSame(bands.middle, {m0, m3, m4});
  expectSame(bands.upper, {m0 + 2 * s2, m3 + 2 * s3, m4 + 2 * s4});
  expectSame(bands.lower, {m0 - 2 * s2, m3 - 2 * s3, m4 - 2 * s4});

  // A constant close: three identical lines.
  const auto flat = m::bollingerBands({6, 6, 6, 6}, 2, 2);
  expectSame(flat.upper, flat.middle);
  expectSame(flat.lower, flat.middle);
  EXPECT_TRUE(m::bollingerBands({1, 2}, 3, 2).middle.empty());
}

}  // namespace
}  // namespace kr
