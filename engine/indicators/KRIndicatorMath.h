#pragma once

#include <vector>

// The arithmetic of the technical indicators on plain prices. Each function
// sums in the order of its formula from the first value of a window, so its
// results are the formulas' own bit for bit; a not-a-number price spreads to
// every result whose window or recursion contains it. A period below 1, or
// more values asked for than there are prices, answers no values. Entry k of a
// result belongs to the price at k plus the warm-up the function names.
namespace kr::indicator_math {

// The mean of each run of `window` consecutive values, each summed in full
// (sum of the window divided by its length). Entry k averages values k to
// k + window - 1.
std::vector<double> windowMeans(const std::vector<double>& values, int window);

// The exponential average: the first entry is the mean of the first `period`
// values, each later one (1 - a) * previous + a * value with a = 2 / (period
// + 1). Entry k belongs to value k + period - 1.
std::vector<double> exponentialAverage(const std::vector<double>& values, int period);

// The triangular average: means of (period + 1) / 2 values (period / 2 when
// even), averaged again over (period + 1) / 2 of them (period / 2 + 1 when
// even). Entry k belongs to value k + period - 1.
std::vector<double> triangularAverage(const std::vector<double>& values, int period);

// The relative strength index with smoothed gains and losses. Entry k belongs
// to close k + period.
std::vector<double> relativeStrengthIndex(const std::vector<double>& closes, int period);

// The close as a percentage of the close `period` points earlier. Entry k
// belongs to close k + period.
std::vector<double> momentum(const std::vector<double>& closes, int period);

// Where the close lies between the lowest low and the highest high of the
// last `period` points, in percent. The highest high starts from FLT_MIN and
// the lowest low from FLT_MAX. Entry k belongs to point k + period - 1.
std::vector<double> stochasticPercentages(const std::vector<double>& highs,
                                          const std::vector<double>& lows,
                                          const std::vector<double>& closes, int period);

// The average true range. The true range of the first point is |high - low|;
// up to point period - 1 the largest of |high - low|, |high - previous close|
// and |low - previous close|; from point `period` on the first of the three is
// not made absolute. The first average is the mean of the first `period` true
// ranges, each later one (range + previous * (period - 1)) / period. Entry k
// belongs to point k + period - 1.
std::vector<double> averageTrueRange(const std::vector<double>& highs,
                                     const std::vector<double>& lows,
                                     const std::vector<double>& closes, int period);

// The running sum of ((close - low) - (high - close)) / (high - low) * volume,
// one entry per point of the shortest of the four lists.
std::vector<double> accumulationDistribution(const std::vector<double>& highs,
                                             const std::vector<double>& lows,
                                             const std::vector<double>& closes,
                                             const std::vector<double>& volumes);

// Bollinger bands: the middle line is the mean of the first window for the
// first `period` points and the rolling window mean after; the deviation sums
// the squared distances of the last `period` closes, each from the mean at its
// own point, as a rolling total. Entry k of each line belongs to close
// k + period - 1.
struct BollingerBands {
  std::vector<double> middle;
  std::vector<double> upper;
  std::vector<double> lower;
};
BollingerBands bollingerBands(const std::vector<double>& closes, int period,
                              double standardDeviations);

}  // namespace kr::indicator_math
