/*
 * Holds the calculations behind the indicators as functions on plain vectors, without state
 * between calls. A period below 1 or too few values gives an empty result. Windowed results begin
 * at the first point with a full window, so they are shorter than the input and the caller has to
 * shift its x values to match. Several functions carry a sum or average from point to point, where
 * a value that is not a number spoils everything after it.
 */
#include "engine/indicators/KRIndicatorMath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

namespace kr::indicator_math {

namespace {

constexpr double kMathNaN = std::numeric_limits<double>::quiet_NaN();

std::size_t mathShortest(std::initializer_list<std::size_t> sizes) {
  return std::min(sizes);
}

// The largest of three values; not a number when any of them is one.
double mathLargest(double a, double b, double c) {
  // Tested up front because comparisons with not a number are false, so the maximum alone would
  // depend on the order of its arguments.
  if (std::isnan(a) || std::isnan(b) || std::isnan(c)) return kMathNaN;
  return std::max({a, b, c});
}

double mathSumOf(std::span<const double> values) {
  double sum = 0;
  for (const double v : values)
    sum += v;
  return sum;
}

}  // namespace

std::vector<double> windowMeans(const std::vector<double>& values, int window) {
  std::vector<double> means;
  if (window < 1 || values.size() < static_cast<std::size_t>(window)) return means;
  const auto w = static_cast<std::size_t>(window);
  means.reserve(values.size() - w + 1);
  // The bound is written as a sum to keep the unsigned arithmetic from wrapping. Five values and a
  // window of 3 give the three starts 0, 1 and 2.
  for (std::size_t k = 0; k + w <= values.size(); ++k) {
    // Each window is summed afresh, so a value that is not a number affects only the windows that
    // contain it, and no rounding error builds up along the series.
    means.push_back(mathSumOf(std::span<const double>(values).subspan(k, w)) / window);
  }
  return means;
}

std::vector<double> exponentialAverage(const std::vector<double>& values, int period) {
  std::vector<double> averages;
  if (period < 1 || values.size() < static_cast<std::size_t>(period)) return averages;
  const auto p = static_cast<std::size_t>(period);
  averages.reserve(values.size() - p + 1);
  const double alpha = 2.0 / (period + 1);
  // The plain mean of the first `period` values seeds the average. With period 3, alpha is 0.5:
  // the values 1, 2, 3, 5 give 2 first, then 0.5 * 2 + 0.5 * 5 = 3.5.
  double average = mathSumOf(std::span<const double>(values).first(p)) / period;
  averages.push_back(average);
  for (std::size_t i = p; i < values.size(); ++i) {
    average = (1 - alpha) * average + alpha * values[i];
    averages.push_back(average);
  }
  return averages;
}

std::vector<double> triangularAverage(const std::vector<double>& values, int period) {
  if (period < 1) return {};
  const bool odd = period % 2 == 1;
  // The two windows always add up to period + 1, so averaging twice still yields size - period + 1
  // values: period 5 uses 3 and 3, period 4 uses 2 and 3.
  const int first = odd ? (period + 1) / 2 : period / 2;
  const int second = odd ? (period + 1) / 2 : period / 2 + 1;
  return windowMeans(windowMeans(values, first), second);
}

std::vector<double> relativeStrengthIndex(const std::vector<double>& closes, int period) {
  std::vector<double> values;
  // One close more than the period is needed, because `period` changes lie between period + 1
  // closes.
  if (period < 1 || closes.size() <= static_cast<std::size_t>(period)) return values;
  const auto p = static_cast<std::size_t>(period);
  values.reserve(closes.size() - p);
  double gains = 0;
  double losses = 0;
  for (std::size_t i = 1; i <= p; ++i) {
    if (closes[i] > closes[i - 1]) {
      gains += closes[i] - closes[i - 1];
    } else if (closes[i] < closes[i - 1]) {
      losses += closes[i - 1] - closes[i];
    }
  }
  double gain = gains / period;
  double loss = losses / period;
  // Average gains of 3 against losses of 1 give 100 - 100 / 4 = 75. Without losses the quotient is
  // infinite and the result 100; with neither gains nor losses it is not a number.
  values.push_back(100 - 100 / (gain / loss + 1));
  for (std::size_t j = p + 1; j < closes.size(); ++j) {
    if (closes[j] > closes[j - 1]) {
      // The new change enters with weight 1 / period and the old average keeps the rest: with
      // period 14 and an average gain of 1, a rise of 15 gives (15 + 13) / 14 = 2.
      gain = (closes[j] - closes[j - 1] + gain * (period - 1)) / period;
      loss = loss * (period - 1) / period;
    } else if (closes[j] < closes[j - 1]) {
      gain = gain * (period - 1) / period;
      loss = (closes[j - 1] - closes[j] + loss * (period - 1)) / period;
    }
    values.push_back(100 - 100 / (gain / loss + 1));
  }
  return values;
}

std::vector<double> momentum(const std::vector<double>& closes, int period) {
  std::vector<double> values;
  if (period < 1 || closes.size() <= static_cast<std::size_t>(period)) return values;
  const auto p = static_cast<std::size_t>(period);
  values.reserve(closes.size() - p);
  for (std::size_t j = p; j < closes.size(); ++j) {
    // The close as a percentage of the one `period` points earlier, so 110 after 100 gives 110 and
    // an unchanged close gives 100. An earlier close of 0 gives an infinity or not a number.
    values.push_back(closes[j] / closes[j - p] * 100);
  }
  return values;
}

std::vector<double> stochasticPercentages(const std::vector<double>& highs,
                                          const std::vector<double>& lows,
                                          const std::vector<double>& closes, int period) {
  std::vector<double> values;
  const std::size_t n = mathShortest({highs.size(), lows.size(), closes.size()});
  if (period < 1 || n < static_cast<std::size_t>(period)) return values;
  const auto p = static_cast<std::size_t>(period);
  values.reserve(n - p + 1);
  for (std::size_t i = p - 1; i < n; ++i) {
    double highest = static_cast<double>(FLT_MIN);
    double lowest = static_cast<double>(FLT_MAX);
    // Tracked separately, since the comparisons below are false for not a number and would pass
    // over a missing price silently. With a highest of 12, a lowest of 8 and a close of 11, the
    // result is 75.
    bool missing = std::isnan(closes[i]);
    for (std::size_t k = i + 1 - p; k <= i; ++k) {
      missing = missing || std::isnan(highs[k]) || std::isnan(lows[k]);
      if (highs[k] > highest) highest = highs[k];
      if (lows[k] < lowest) lowest = lows[k];
    }
    // A window with a missing price, or with no span to divide by, is a gap in the lines.
    values.push_back(missing || highest == lowest
                         ? std::numeric_limits<double>::quiet_NaN()
                         : (closes[i] - lowest) / (highest - lowest) * 100);
  }
  return values;
}

std::vector<double> averageTrueRange(const std::vector<double>& highs,
                                     const std::vector<double>& lows,
                                     const std::vector<double>& closes, int period) {
  std::vector<double> values;
  const std::size_t n = mathShortest({highs.size(), lows.size(), closes.size()});
  if (period < 1 || n < static_cast<std::size_t>(period)) return values;
  const auto p = static_cast<std::size_t>(period);
  const auto trueRange = [&](std::size_t i) {
    // The first point has no previous close, so only its own spread counts.
    if (i == 0) return std::fabs(highs[0] - lows[0]);
    const double spread = i < p ? std::fabs(highs[i] - lows[i]) : highs[i] - lows[i];
    // The previous close brings gaps in: a high of 12 and a low of 10 after a close of 7 give the
    // largest of 2, 5 and 3, which is 5.
    return mathLargest(spread, std::fabs(highs[i] - closes[i - 1]),
                       std::fabs(lows[i] - closes[i - 1]));
  };
  double sum = 0;
  for (std::size_t i = 0; i < p; ++i)
    sum += trueRange(i);
  double average = sum / period;
  values.reserve(n - p + 1);
  values.push_back(average);
  for (std::size_t i = p; i < n; ++i) {
    // From here on the average is smoothed rather than windowed: with period 14, an average of 2
    // and a true range of 16 give (16 + 26) / 14 = 3.
    average = (trueRange(i) + average * (period - 1)) / period;
    values.push_back(average);
  }
  return values;
}

std::vector<double> accumulationDistribution(const std::vector<double>& highs,
                                             const std::vector<double>& lows,
                                             const std::vector<double>& closes,
                                             const std::vector<double>& volumes) {
  const std::size_t n = mathShortest({highs.size(), lows.size(), closes.size(), volumes.size()});
  std::vector<double> values;
  values.reserve(n);
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double h = highs[i];
    const double l = lows[i];
    const double c = closes[i];
    // The weight runs from -1 for a close at the low to 1 for a close at the high. High 12, low 8
    // and close 11 give (3 - 1) / 4 = 0.5, so a volume of 1000 adds 500.
    sum += ((c - l) - (h - c)) / (h - l) * volumes[i];
    values.push_back(sum);
  }
  return values;
}

BollingerBands bollingerBands(const std::vector<double>& closes, int period,
                              double standardDeviations) {
  BollingerBands bands;
  if (period < 1 || closes.size() < static_cast<std::size_t>(period)) return bands;
  const auto p = static_cast<std::size_t>(period);
  const std::size_t n = closes.size();
  std::vector<double> means(n);
  double sum = mathSumOf(std::span<const double>(closes).first(p));
  const double firstMean = sum / period;
  for (std::size_t i = 0; i < n; ++i) {
    if (i < p) {
      // The points before the first full window share its mean, so that each has something to
      // deviate from. The closes 1, 2, 3, 7 with period 3 get the means 2, 2, 2, 4.
      means[i] = firstMean;
    } else {
      sum = sum + closes[i] - closes[i - p];
      means[i] = sum / period;
    }
  }
  std::vector<double> squares(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Each close is measured against its own point's mean, not the mean of the window it is later
    // summed in. The closes above give the squares 1, 0, 1, 9.
    const double d = closes[i] - means[i];
    squares[i] = d * d;
  }
  bands.middle.reserve(n - p + 1);
  bands.upper.reserve(n - p + 1);
  bands.lower.reserve(n - p + 1);
  double total = mathSumOf(std::span<const double>(squares).first(p));
  for (std::size_t i = p - 1; i < n; ++i) {
    // The first pass uses the seeded total; later ones add the newest square and drop the one
    // leaving the window. In the example the total goes from 2 to 2 + 9 - 1 = 10, so the
    // deviations are the roots of 2/3 and 10/3.
    if (i >= p) total = total + squares[i] - squares[i - p];
    const double deviation = std::sqrt(total / period);
    bands.middle.push_back(means[i]);
    bands.upper.push_back(means[i] + standardDeviations * deviation);
    bands.lower.push_back(means[i] - standardDeviations * deviation);
  }
  return bands;
}

}  // namespace kr::indicator_math
