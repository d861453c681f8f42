// The ten indicators: their defaults, where their lines start, the trackball
// hooks, the segments each builds in drawing order, their period rules and
// what bad prices do to them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/chart/KRChart.h"
#include "engine/indicators/KRADIndicator.h"
#include "engine/indicators/KRATRIndicator.h"
#include "engine/indicators/KRBBIndicator.h"
#include "engine/indicators/KRIndicatorMath.h"
#include "engine/indicators/KRMACDIndicator.h"
#include "engine/indicators/KRMomentumIndicator.h"
#include "engine/indicators/KRMovingAverageIndicators.h"
#include "engine/indicators/KRRSIIndicator.h"
#include "engine/indicators/KRStochasticIndicator.h"
#include "engine/indicators/KRTechnicalIndicatorSegment.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/Color.h"
#include "tests/engine/indicators/IndicatorTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::ns::Value;
using test_support::kInf;
using test_support::kNaN;
namespace m = indicator_math;

// A saw-tooth price walk of n points with some width between high and low.
std::vector<double> walk(std::size_t n) {
  // The walk is deterministic, so two calls with the same n give equal lists. Closes stay between
  // 40 and 62: i = 0 gives 50, i = 1 about 54.9 (3.9 from the sine, 1 from the remainder).
  std::vector<double> closes;
  for (std::size_t i = 0; i < n; ++i)
    closes.push_back(50 + 10 * std::sin(0.4 * static_cast<double>(i)) + (i % 3));
  return closes;
}

// Fills the indicator's prices from the closes (high close + 1, low close - 1,
// volume 100; NaN: absent) as a load would, and computes.
void feed(KRTechnicalIndicator& indicator, const std::vector<double>& closes) {
  // The points are replaced first because the lists below are filled from them.
  indicator.dataPoints() = testing::closePoints(closes);
  // The lists are emptied first because several tests feed the same indicator twice; without this
  // the second load would be appended to the first and shift every index.
  for (auto* list :
       {&indicator.xValues(), &indicator.highValues(), &indicator.lowValues(),
        &indicator.openValues(), &indicator.closeValues(), &indicator.volumeValues()}) {
    list->removeAllObjects();
  }
  for (const auto& p : indicator.dataPoints()) {
    indicator.xValues().addObject(p->xValue());
    indicator.highValues().addObject(p->high());
    indicator.lowValues().addObject(p->low());
    indicator.openValues().addObject(p->open());
    indicator.closeValues().addObject(p->close());
    indicator.volumeValues().addObject(p->volume());
  }
  // Computing comes last, since it needs the filled lists. Tests that edit a list after feeding
  // have to call createSegments again themselves.
  indicator.createSegments();
}

// The order of the result is the drawing order, which is what callers compare. MACD columns are
// not part of it, as they are held apart in histogramSegments.
std::vector<plat::cg::ColorRef> segmentColors(KRTechnicalIndicator& indicator) {
  std::vector<plat::cg::ColorRef> colors;
  for (const auto& s : indicator.segments())
    colors.push_back(s->color());
  return colors;
}

// A null array gives an empty vector, and a null entry gives -999, so a missing number cannot pass
// for a real 0 in a comparison.
std::vector<double> numbers(const std::shared_ptr<plat::ns::Array>& array) {
  std::vector<double> out;
  if (!array) return out;
  for (const auto& v : *array)
    out.push_back(v.isNull() ? -999 : v.doubleValue());
  return out;
}

TEST(KRIndicatorKindsTest, NamesAndDefaults) {
  const struct {
    std::shared_ptr<KRTechnicalIndicator> indicator;
    const char* name;
  } kinds[] = {{std::make_shared<KRSMAIndicator>(), "SMA"},
               {std::make_shared<KREMAIndicator>(), "EMA"},
               {std::make_shared<KRTMAIndicator>(), "TMA"},
               {std::make_shared<KRRSIIndicator>(), "RSI"},
               {std::make_shared<KRMomentumIndicator>(), "Momentum"},
               {std::make_shared<KRStochasticIndicator>(), "Stochastics"},
               {std::make_shared<KRMACDIndicator>(), "MACD"},
               {std::make_shared<KRATRIndicator>(), "ATR"},
               {std::make_shared<KRADIndicator>(), "AD"},
               {std::make_shared<KRBBIndicator>(), "BB"}};
  for (const auto& k : kinds) {
    EXPECT_EQ(k.indicator->indicatorName(), k.name);
    // Brown is only the stored default here: none of the segment colour lists checked further down
    // contains it.
    EXPECT_EQ(k.indicator->lineColor(), Color::brownColor());
  }
  EXPECT_EQ(KRSMAIndicator().period(), 50);
  EXPECT_EQ(KRSMAIndicator().signalLineColor(), Color::blueColor());
  EXPECT_EQ(KRRSIIndicator().period(), 14);
  EXPECT_EQ(KRRSIIndicator().upperLineColor(), Color::redColor());
  EXPECT_EQ(KRMomentumIndicator().period(), 10);
  const KRStochasticIndicator stochastic;
  EXPECT_EQ(stochastic.period(), 12);
  EXPECT_EQ(stochastic.kPeriod(), 3);
  EXPECT_EQ(stochastic.dPeriod(), 5);
  EXPECT_EQ(stochastic.periodLineColor(), Color::grayColor());
  const KRMACDIndicator macd;
  EXPECT_EQ(macd.shortPeriod(), 12);
  EXPECT_EQ(macd.longPeriod(), 26);
  EXPECT_EQ(macd.trigger(), 9);
  EXPECT_EQ(macd.macdLineColor(), Color::orangeColor());
  EXPECT_EQ(KRATRIndicator().period(), 14);
  EXPECT_EQ(KRBBIndicator().period(), 20);
  EXPECT_EQ(KRBBIndicator().standardDeviations(), 2);
}

// The single-line kinds: where the line starts, its values, the trackball's
// reading and the period shown.
TEST(KRIndicatorKindsTest, SingleLinesStartWhereTheirWindowsFill) {
  // Thirty points make 29 the last valid index and 30 the first one past the end; both are probed
  // below.
  const std::vector<double> closes = walk(30);
  std::vector<double> highs, lows;
  // These must match the high and low that feed derives from each close, because the expected ATR
  // and AD values are computed from them.
  for (double c : closes) {
    highs.push_back(c + 1);
    lows.push_back(c - 1);
  }
  // How the first index follows from the period: an average needs period closes, so period 5
  // starts at 4. RSI needs 6 changes, hence 7 closes, and starts at 6. Momentum compares with the
  // close 3 points back and starts at 3. AD has no window and starts at 0.
  const struct {
    // A factory rather than an instance, so the setup of each kind sits beside its expected values
    // and the object is built only when its case runs.
    std::function<std::shared_ptr<KRTechnicalIndicator>()> make;
    int first;  // the data index of the first value
    std::vector<double> expected;
    int trackBallPeriod;
  } cases[] = {
      {[] {
         auto i = std::make_shared<KRSMAIndicator>();
         i->setPeriod(5);
         return i;
       },
       4, m::windowMeans(closes, 5), 5},
      {[] {
         auto i = std::make_shared<KREMAIndicator>();
         i->setPeriod(5);
         return i;
       },
       4, m::exponentialAverage(closes, 5), 5},
      {[] {
         auto i = std::make_shared<KRTMAIndicator>();
         i->setPeriod(4);
         return i;
       },
       3, m::triangularAverage(closes, 4), 4},
      {[] {
         auto i = std::make_shared<KRRSIIndicator>();
         i->setPeriod(6);
         return i;
       },
       6, m::relativeStrengthIndex(closes, 6), 6},
      {[] {
         auto i = std::make_shared<KRMomentumIndicator>();
         i->setPeriod(3);
         return i;
       },
       3, m::momentum(closes, 3), 3},
      {[] {
         auto i = std::make_shared<KRATRIndicator>();
         i->setPeriod(14);
         return i;
       },
       13, m::averageTrueRange(highs, lows, closes, 14), 14},
      {[] { return std::make_shared<KRADIndicator>(); }, 0,
       m::accumulationDistribution(highs, lows, closes, std::vector<double>(30, 100)), 0},
  };
  for (const auto& c : cases) {
    auto indicator = c.make();
    SCOPED_TRACE(indicator->indicatorName());
    feed(*indicator, closes);
    // The comparison is exact, with no tolerance, so the indicator has to do the same
    // floating-point steps in the same order as the shared math function.
    EXPECT_EQ(indicator->yPoints(), c.expected);
    ASSERT_FALSE(indicator->xPoints().empty());
    // The fed x values equal the point indices, which is why an x can be compared with an index
    // here.
    EXPECT_EQ(indicator->xPoints().front(), c.first);
    EXPECT_EQ(indicator->xPoints().size(), indicator->yPoints().size());
    // For AD the first index is 0, so this also asks for point -1 and expects not-a-number rather
    // than a read before the list.
    EXPECT_TRUE(std::isnan(indicator->getSignalPoints(c.first - 1)));
    EXPECT_EQ(indicator->getSignalPoints(c.first), c.expected.front());
    EXPECT_EQ(indicator->getSignalPoints(29), c.expected.back());
    EXPECT_TRUE(std::isnan(indicator->getSignalPoints(30)));
    EXPECT_EQ(indicator->getTrackBallPeriod(), c.trackBallPeriod);
    // Single-line kinds answer the trackball through getSignalPoints and getTrackBallPeriod; the
    // array hooks stay null. The period test further down relies on this to tell the two sorts
    // apart.
    EXPECT_FALSE(indicator->getSignalArray(10));
    EXPECT_FALSE(indicator->getTrackBallArray());
    ASSERT_FALSE(indicator->segments().empty());
    // The walk has no gaps, so the whole line sits in one segment.
    EXPECT_EQ(indicator->segments()[0]->yValues(), c.expected);
  }
}

TEST(KRIndicatorKindsTest, ReferenceLinesAndRangeBands) {
  auto rsi = std::make_shared<KRRSIIndicator>();
  rsi->setPeriod(3);
  // With period 3 the five points leave values at points 3 and 4. There are no losses, so the
  // ratio of gain to loss is infinite and 100 - 100 / (ratio + 1) comes out as exactly 100.
  feed(*rsi, {1, 2, 3, 4, 5});  // rising: 100 everywhere
  EXPECT_EQ(rsi->yPoints(), (std::vector<double>{100, 100}));
  EXPECT_EQ(segmentColors(*rsi), (std::vector<plat::cg::ColorRef>{
                                     Color::blueColor(), Color::redColor(), Color::greenColor()}));
  // The 70 and 30 lines span every point, not only the RSI's.
  EXPECT_EQ(rsi->segments()[1]->xValues().size(), 5u);
  // Segment 2 is the green line, drawn after the red one at index 1.
  EXPECT_EQ(rsi->segments()[2]->yValues().front(), 30);
  // The bottom of 25 leaves room under the line at 30, while the top comes from the RSI itself at
  // 100.
  EXPECT_EQ(*rsi->yRange(), KRDoubleRange(25, 100));

  // Exactly period + 1 points: one value, at the last point.
  feed(*rsi, {1, 3, 2, 4});
  EXPECT_EQ(rsi->yPoints().size(), 1u);
  EXPECT_EQ(rsi->xPoints(), std::vector<double>{3});

  auto momentum = std::make_shared<KRMomentumIndicator>();
  momentum->setPeriod(2);
  // Each close equals the one two points back, so 8 / 8 * 100 = 100 at points 2 and 3.
  feed(*momentum, {8, 8, 8, 8});
  EXPECT_EQ(momentum->yPoints(), (std::vector<double>{100, 100}));
  // A constant line would give a range without height; the result reaches 5 to either side of 100.
  EXPECT_EQ(*momentum->yRange(), KRDoubleRange(95, 105));
  // The centre line has four values and the momentum only two, because it also covers the points
  // before the first window fills.
  EXPECT_EQ(momentum->centerYPoints(), std::vector<double>(4, 100));
  EXPECT_EQ(segmentColors(*momentum),
            (std::vector<plat::cg::ColorRef>{Color::blueColor(), Color::redColor()}));
}

TEST(KRIndicatorKindsTest, StochasticSmoothingIsOneOperation) {
  auto stochastic = std::make_shared<KRStochasticIndicator>();
  feed(*stochastic, walk(40));
  // These four are copies, so they keep the computed lines while smaCalculation overwrites the
  // indicator's own lists below.
  const auto k = stochastic->periodPoints();
  const auto kx = stochastic->periodXPoints();
  const auto d = stochastic->yPoints();
  const auto dx = stochastic->xPoints();
  // Run again by hand, each smoothing gives the lines the computation made.
  stochastic->smaCalculation(12, 3, true);
  EXPECT_EQ(stochastic->periodPoints(), k);
  EXPECT_EQ(stochastic->periodXPoints(), kx);
  // The start is 14 = 12 + 3 - 1, the period and the %K period less one. With window 5 the line
  // begins at 14 + 5 - 2 = 17. It reads the %K line, so that has to be in place before this call.
  stochastic->smaCalculation(14, 5, false);
  EXPECT_EQ(stochastic->yPoints(), d);
  EXPECT_EQ(stochastic->xPoints(), dx);
  EXPECT_TRUE(stochastic->signalLineValues().empty());
  // Windows and starts that fit nothing give empty lines.
  stochastic->smaCalculation(12, 0, true);
  EXPECT_TRUE(stochastic->periodPoints().empty());
  stochastic->smaCalculation(-100, 5, false);
  EXPECT_TRUE(stochastic->xPoints().empty());
  // A window of 1 would fit any data, so here it is the start far beyond the last point that
  // empties the line.
  stochastic->smaCalculation(1 << 30, 1, true);
  EXPECT_TRUE(stochastic->periodXPoints().empty());
}

TEST(KRIndicatorKindsTest, StochasticSmoothsTwiceFromItsDefaults) {
  auto stochastic = std::make_shared<KRStochasticIndicator>();
  const auto closes = walk(40);
  feed(*stochastic, closes);
  // Raw from point 11, %K from 13, %D from 17.
  EXPECT_EQ(stochastic->stochasticValues().size(), 40u - 11);
  EXPECT_EQ(stochastic->periodXPoints().front(), 13);
  EXPECT_EQ(stochastic->xPoints().front(), 17);
  // Each smoothing takes the previous line as its input, so the lengths shrink from 29 raw values
  // to 27 for %K and 23 for %D.
  EXPECT_EQ(stochastic->periodPoints(), m::windowMeans(stochastic->stochasticValues(), 3));
  EXPECT_EQ(stochastic->yPoints(), m::windowMeans(stochastic->periodPoints(), 5));

  EXPECT_FALSE(stochastic->getSignalArray(10));
  // %K starts at point 13, so point 14 is its entry 1. %D has not begun, and the array is shorter
  // rather than padded with a null.
  EXPECT_EQ(numbers(stochastic->getSignalArray(14)),
            std::vector<double>{stochastic->periodPoints()[1]});
  // At point 17 %K is at entry 17 - 13 = 4 and %D at its first.
  EXPECT_EQ(numbers(stochastic->getSignalArray(17)),
            (std::vector<double>{stochastic->periodPoints()[4], stochastic->yPoints()[0]}));
  EXPECT_FALSE(stochastic->getSignalArray(40));
  EXPECT_EQ(numbers(stochastic->getTrackBallArray()), (std::vector<double>{12, 3, 5}));
  // Point 20 has both lines, yet the single-value hook gives not-a-number: this kind answers only
  // through the array.
  EXPECT_TRUE(std::isnan(stochastic->getSignalPoints(20)));

  // Drawing order: %D, %K, 70, 30; the range starts at 25 to 85.
  EXPECT_EQ(segmentColors(*stochastic),
            (std::vector<plat::cg::ColorRef>{Color::blueColor(), Color::grayColor(),
                                             Color::redColor(), Color::greenColor()}));
  // Bounds instead of equality, because the data may widen the range past 25 and 85.
  EXPECT_LE(stochastic->yRange()->start(), 25);
  EXPECT_GE(stochastic->yRange()->end(), 85);

  // Periods of 1: %K and %D are the raw value from the first point.
  stochastic->setPeriod(1);
  stochastic->setKPeriod(1);
  stochastic->setDPeriod(1);
  // With close 5 the high is 6 and the low 4, so the first raw value is (5 - 4) / (6 - 4) * 100 =
  // 50.
  feed(*stochastic, {5, 6});
  EXPECT_EQ(stochastic->periodPoints(), stochastic->stochasticValues());
  EXPECT_EQ(stochastic->yPoints(), stochastic->stochasticValues());
  EXPECT_EQ(stochastic->stochasticValues().front(), 50);

  // Too few raw values for %K: only the reference lines, and no range.
  stochastic->setPeriod(3);
  stochastic->setKPeriod(5);
  // Five points with period 3 give three raw values, fewer than the five that %K needs.
  feed(*stochastic, walk(5));
  EXPECT_EQ(segmentColors(*stochastic),
            (std::vector<plat::cg::ColorRef>{Color::redColor(), Color::greenColor()}));
  EXPECT_FALSE(stochastic->yRange());
}

// Windows with missing highs and lows (the close given) or a flat span are gaps in the lines,
// not values near 4e41 from dividing by the FLT_MIN seed of the highest high.
TEST(KRIndicatorKindsTest, StochasticWindowsWithMissingPricesOrNoSpanAreGaps) {
  auto stochastic = std::make_shared<KRStochasticIndicator>();
  // With both smoothing periods at 1, %K and %D repeat the raw values, so a gap stays at its own
  // point and is not spread by averaging.
  stochastic->setPeriod(2);
  stochastic->setKPeriod(1);
  stochastic->setDPeriod(1);
  // Points 2 and 3 lack their high and low; points 5 and 6 are flat at 8.
  const std::vector<std::vector<double>> prices = {
      {4, 5, 1, 3}, {4, 6, 2, 5}, {4, kNaN, kNaN, 47}, {4, kNaN, kNaN, 47}, {4, 7, 3, 6},
      {8, 8, 8, 8}, {8, 8, 8, 8}, {4, 6, 2, kNaN},     {4, 6, 2, 3},        {4, 7, 1, 4}};
  // The zeros only set the number of points, their x values and volumes; the four price lists are
  // replaced below.
  feed(*stochastic, std::vector<double>(prices.size(), 0));
  for (auto* list : {&stochastic->highValues(), &stochastic->lowValues(), &stochastic->openValues(),
                     &stochastic->closeValues()}) {
    list->removeAllObjects();
  }
  // Each row is open, high, low, close, in that order.
  for (const auto& p : prices) {
    stochastic->openValues().addObject(testing::priceValue(p[0]));
    stochastic->highValues().addObject(testing::priceValue(p[1]));
    stochastic->lowValues().addObject(testing::priceValue(p[2]));
    stochastic->closeValues().addObject(testing::priceValue(p[3]));
  }
  // The new prices exist only in the lists, not in the data points, so the computation must read
  // the lists for the values below to come out.
  stochastic->createSegments();
  // Windows end at points 1 to 9: (1) ok, (2, 3, 4) hold a missing high and low, (5) ok,
  // (6) flat, (7) ends on a missing close, (8) and (9) ok (only a window's last close counts).
  const auto& raw = stochastic->stochasticValues();
  // Ten points and a window of 2 give nine values; raw[i] belongs to the window ending at point i
  // + 1.
  ASSERT_EQ(raw.size(), 9u);
  const std::vector<bool> gap = {false, true, true, true, false, true, true, false, false};
  for (std::size_t i = 0; i < raw.size(); ++i) {
    EXPECT_EQ(std::isnan(raw[i]), gap[i]) << i << ": " << raw[i];
    // Valid closes here lie within their window's high and low, so true values run from 0 to 100.
    // The limit of 200 is loose but still catches a division by a tiny seed.
    if (!gap[i]) {
      EXPECT_LE(std::fabs(raw[i]), 200) << i;
    }
  }
  // The values of point 8's window (high 7, low 1, close 4) and the lines drawn from them.
  EXPECT_EQ(raw[8], 50);
  for (const double v : stochastic->periodPoints()) {
    EXPECT_TRUE(std::isnan(v) || std::fabs(v) <= 200) << v;
  }
  // The range is built from the lines, so one huge value would stretch its end and flatten
  // everything else on the chart.
  ASSERT_TRUE(stochastic->yRange());
  EXPECT_LE(stochastic->yRange()->end(), 200);
  // Absent prices still read as 0 in the indicator's own arrays.
  EXPECT_EQ(stochastic->highValues().objectAtIndex(2).doubleValue(), 0);
  EXPECT_EQ(stochastic->closeValues().objectAtIndex(7).doubleValue(), 0);
}

TEST(KRIndicatorKindsTest, MacdLinesSignalAndHistogram) {
  auto macd = std::make_shared<KRMACDIndicator>();
  const auto closes = walk(40);
  feed(*macd, closes);
  // Defaults with 40 points: the MACD from point 25 (15 values), signal and
  // histogram from point 33 (7 values).
  ASSERT_EQ(macd->macdPoints().size(), 15u);
  EXPECT_EQ(macd->signalLinePoints().size(), 7u);
  // The indicator's own x list follows the signal line, not the MACD line: 25 + 9 - 1 = 33.
  EXPECT_EQ(macd->xPoints().front(), 33);
  const auto shortEma = m::exponentialAverage(closes, 12);
  const auto longEma = m::exponentialAverage(closes, 26);
  // The short average starts at point 11 and the long one at point 25, so entry 14 of the short
  // pairs with entry 0 of the long.
  EXPECT_EQ(macd->macdPoints()[0], shortEma[14] - longEma[0]);
  EXPECT_EQ(macd->signalLinePoints(), m::exponentialAverage(macd->macdPoints(), 9));
  ASSERT_EQ(macd->histogramPoints().size(), 7u);
  // The signal line starts 8 entries after the MACD line, so histogram entry j pairs with MACD
  // entry 8 + j. Each column's y1 carries that difference.
  for (std::size_t j = 0; j < 7; ++j) {
    EXPECT_EQ(macd->histogramPoints()[j], macd->macdPoints()[8 + j] - macd->signalLinePoints()[j]);
    EXPECT_EQ(macd->histogramSegments()[j]->y1(), macd->histogramPoints()[j]);
  }
  EXPECT_EQ(macd->histogramSegments().size(), 7u);
  EXPECT_EQ(segmentColors(*macd),
            (std::vector<plat::cg::ColorRef>{Color::orangeColor(), Color::blueColor()}));

  EXPECT_FALSE(macd->getSignalArray(24));
  // Point 30 is past the start of the MACD at 25 but before the signal at 33. The array keeps
  // three places and marks the two unfinished ones null, so a position means the same line
  // throughout.
  const auto early = macd->getSignalArray(30);
  ASSERT_TRUE(early);
  ASSERT_EQ(early->count(), 3u);
  EXPECT_EQ(early->objectAtIndex(0).doubleValue(), macd->macdPoints()[5]);
  EXPECT_TRUE(early->objectAtIndex(1).isNull());
  EXPECT_TRUE(early->objectAtIndex(2).isNull());
  // At point 33 the MACD is at entry 33 - 25 = 8, and the signal and histogram are at their first.
  EXPECT_EQ(numbers(macd->getSignalArray(33)),
            (std::vector<double>{macd->macdPoints()[8], macd->signalLinePoints()[0],
                                 macd->histogramPoints()[0]}));
  EXPECT_FALSE(macd->getSignalArray(40));
  EXPECT_EQ(numbers(macd->getTrackBallArray()), (std::vector<double>{12, 26, 9}));

  // Lines only: no columns. Histogram only: the lines exist but are not drawn.
  macd->setMacdType(KRMACDType::Line);
  macd->createSegments();
  EXPECT_TRUE(macd->histogramSegments().empty());
  EXPECT_EQ(macd->segments().size(), 2u);
  macd->setMacdType(KRMACDType::Histogram);
  macd->createSegments();
  EXPECT_EQ(macd->histogramSegments().size(), 7u);
  EXPECT_EQ(macd->segments().size(), 2u);

  // Equal periods: 0 everywhere. Too few MACD values for the trigger: the
  // MACD line alone. A long period below the short one: nothing.
  macd->setShortPeriod(5);
  macd->setLongPeriod(5);
  macd->createSegments();
  // With both periods at 5 the lines start at point 4, which leaves 40 - 4 = 36 values.
  EXPECT_EQ(macd->macdPoints(), std::vector<double>(36, 0));
  // 37 is one more than the 36 MACD values, the smallest trigger that cannot be filled.
  macd->setTrigger(37);
  macd->createSegments();
  EXPECT_EQ(macd->segments().size(), 1u);
  EXPECT_TRUE(macd->histogramSegments().empty());
  EXPECT_TRUE(macd->signalLinePoints().empty());
  // The short period is still 5, so 4 puts the long one below it.
  macd->setLongPeriod(4);
  macd->createSegments();
  EXPECT_TRUE(macd->segments().empty());
  EXPECT_TRUE(macd->macdPoints().empty());
  EXPECT_FALSE(macd->xRange());
}

TEST(KRIndicatorKindsTest, BollingerBandsAndTheirTrackballAnswers) {
  auto bb = std::make_shared<KRBBIndicator>();
  // One point more than the default period of 20, so exactly two windows fill, ending at points 19
  // and 20.
  const auto closes = walk(21);
  feed(*bb, closes);
  const auto bands = m::bollingerBands(closes, 20, 2);
  EXPECT_EQ(bb->yPoints(), bands.middle);
  EXPECT_EQ(bb->upperBandValues(), bands.upper);
  EXPECT_EQ(bb->lowerBandValues(), bands.lower);
  EXPECT_EQ(bb->xPoints(), (std::vector<double>{19, 20}));
  EXPECT_EQ(segmentColors(*bb), (std::vector<plat::cg::ColorRef>{
                                    Color::blueColor(), Color::redColor(), Color::greenColor()}));
  // The range has to hold the outer bands, not just the middle line, so it runs from the lowest
  // lower value to the highest upper one.
  EXPECT_EQ(*bb->yRange(), KRDoubleRange(std::min(bands.lower[0], bands.lower[1]),
                                         std::max(bands.upper[0], bands.upper[1])));
  EXPECT_FALSE(bb->getSignalArray(18));
  // The trackball gets upper, middle, lower from top to bottom.
  EXPECT_EQ(numbers(bb->getSignalArray(19)),
            (std::vector<double>{bands.upper[0], bands.middle[0], bands.lower[0]}));
  EXPECT_FALSE(bb->getSignalArray(21));
  // The trackball array reports 2.5 as the whole number 2.
  bb->setStandardDeviations(2.5);
  EXPECT_EQ(numbers(bb->getTrackBallArray()), (std::vector<double>{20, 2}));

  // A negative deviation is stored as 0: the bands lie on the middle line.
  bb->setStandardDeviations(-1);
  feed(*bb, closes);
  EXPECT_EQ(bb->standardDeviations(), 0);
  EXPECT_EQ(bb->upperBandValues(), bb->yPoints());
}

TEST(KRIndicatorKindsTest, PeriodsBelowOneAreStoredAsOneAndTooLongOnesClearTheLine) {
  std::vector<std::shared_ptr<KRTechnicalIndicator>> kinds = {
      std::make_shared<KRSMAIndicator>(),      std::make_shared<KREMAIndicator>(),
      std::make_shared<KRTMAIndicator>(),      std::make_shared<KRRSIIndicator>(),
      std::make_shared<KRMomentumIndicator>(), std::make_shared<KRATRIndicator>(),
      std::make_shared<KRBBIndicator>()};
  // The casts find the type whose setPeriod applies; the three averages share the first. A kind
  // that matches none would silently keep its default, so a new entry in the list above needs a
  // cast here.
  const auto setPeriod = [](KRTechnicalIndicator& indicator, int period) {
    if (auto* a = dynamic_cast<KRMovingAverageIndicator*>(&indicator)) a->setPeriod(period);
    if (auto* r = dynamic_cast<KRRSIIndicator*>(&indicator)) r->setPeriod(period);
    if (auto* mo = dynamic_cast<KRMomentumIndicator*>(&indicator)) mo->setPeriod(period);
    if (auto* t = dynamic_cast<KRATRIndicator*>(&indicator)) t->setPeriod(period);
    if (auto* b = dynamic_cast<KRBBIndicator*>(&indicator)) b->setPeriod(period);
  };
  for (const auto& indicator : kinds) {
    SCOPED_TRACE(indicator->indicatorName());
    setPeriod(*indicator, -3);
    feed(*indicator, walk(12));
    // The bands are the one kind in the list with a trackball array: the period stored as 1, then
    // the untouched deviation of 2. The others report the period as a single number.
    if (indicator->getTrackBallArray()) {
      EXPECT_EQ(numbers(indicator->getTrackBallArray()), (std::vector<double>{1, 2}));
    } else {
      EXPECT_EQ(indicator->getTrackBallPeriod(), 1);
    }
    EXPECT_FALSE(indicator->yPoints().empty());
    // A period at or beyond the points leaves nothing for the trackball to read.
    setPeriod(*indicator, 40);
    feed(*indicator, walk(12));
    EXPECT_TRUE(indicator->yPoints().empty());
    EXPECT_TRUE(indicator->segments().empty());
    EXPECT_FALSE(indicator->yRange());
    EXPECT_TRUE(std::isnan(indicator->getSignalPoints(11)));
    EXPECT_FALSE(indicator->getSignalArray(11));
  }
  auto stochastic = std::make_shared<KRStochasticIndicator>();
  stochastic->setKPeriod(0);
  stochastic->setDPeriod(-2);
  feed(*stochastic, walk(20));
  // The main period was not set and stays 12; only the two smoothing periods were raised to 1.
  EXPECT_EQ(numbers(stochastic->getTrackBallArray()), (std::vector<double>{12, 1, 1}));
  auto macd = std::make_shared<KRMACDIndicator>();
  macd->setShortPeriod(0);
  macd->setTrigger(0);
  feed(*macd, walk(30));
  // The long period keeps its default of 26 between the two values raised to 1.
  EXPECT_EQ(numbers(macd->getTrackBallArray()), (std::vector<double>{1, 26, 1}));
}

TEST(KRIndicatorKindsTest, AbsentPricesReadAsZeroAndBadPricesLeaveGaps) {
  // Absent closes count as 0, and the kinds that say so keep the 0.
  auto sma = std::make_shared<KRSMAIndicator>();
  sma->setPeriod(2);
  // The absent close counts as 0 in both windows: (4 + 0) / 2 = 2 and (0 + 6) / 2 = 3. The list
  // itself still holds the null, unlike those of the stochastic and AD below.
  feed(*sma, {4, kNaN, 6});
  EXPECT_EQ(sma->yPoints(), (std::vector<double>{2, 3}));
  EXPECT_TRUE(sma->closeValues().objectAtIndex(1).isNull());
  auto stochastic = std::make_shared<KRStochasticIndicator>();
  stochastic->setPeriod(1);
  feed(*stochastic, {3, kNaN, 5});
  EXPECT_EQ(stochastic->closeValues().objectAtIndex(1).doubleValue(), 0);
  EXPECT_EQ(stochastic->highValues().objectAtIndex(1).doubleValue(), 0);
  auto ad = std::make_shared<KRADIndicator>();
  feed(*ad, {3, kNaN, 5});
  EXPECT_EQ(ad->lowValues().objectAtIndex(1).doubleValue(), 0);

  // Not-a-number and infinite prices, highs below lows, zero closes, one point:
  // every kind computes without a fault and every segment holds drawable values.
  const std::vector<std::vector<double>> inputs = {
      {kNaN, 1, kInf, -kInf, 3, 0, 0, 5, 1e300, -1e300, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {7}};
  // Factories, so that each input gets a new indicator and nothing edited for one input reaches
  // the next. The periods are small so that many windows fill between the bad prices.
  const std::function<std::shared_ptr<KRTechnicalIndicator>()> makers[] = {
      [] {
        auto i = std::make_shared<KRSMAIndicator>();
        i->setPeriod(2);
        return i;
      },
      [] {
        auto i = std::make_shared<KREMAIndicator>();
        i->setPeriod(2);
        return i;
      },
      [] {
        auto i = std::make_shared<KRTMAIndicator>();
        i->setPeriod(3);
        return i;
      },
      [] {
        auto i = std::make_shared<KRRSIIndicator>();
        i->setPeriod(2);
        return i;
      },
      [] {
        auto i = std::make_shared<KRMomentumIndicator>();
        i->setPeriod(1);
        return i;
      },
      [] {
        auto i = std::make_shared<KRStochasticIndicator>();
        i->setPeriod(1);
        return i;
      },
      [] {
        auto i = std::make_shared<KRMACDIndicator>();
        // Long 3, short 2 and trigger 2 need only four points for a first signal value.
        i->setLongPeriod(3);
        i->setShortPeriod(2);
        i->setTrigger(2);
        return i;
      },
      [] {
        auto i = std::make_shared<KRATRIndicator>();
        i->setPeriod(2);
        return i;
      },
      [] { return std::make_shared<KRADIndicator>(); },
      [] {
        auto i = std::make_shared<KRBBIndicator>();
        i->setPeriod(2);
        return i;
      }};
  for (const auto& closes : inputs) {
    for (const auto& make : makers) {
      auto indicator = make();
      SCOPED_TRACE(indicator->indicatorName() + " over " + std::to_string(closes.size()));
      feed(*indicator, closes);
      // Highs below lows and a close that is a not-a-number object on top.
      indicator->highValues().replaceObjectAtIndexWithObject(0, Value::number(-50));
      indicator->closeValues().replaceObjectAtIndexWithObject(closes.size() - 1,
                                                              Value::number(kNaN));
      indicator->createSegments();
      for (const auto& segment : indicator->segments()) {
        // Breaking a line at bad values must not leave an empty segment behind.
        ASSERT_FALSE(segment->yValues().empty());
        for (double y : segment->yValues())
          EXPECT_TRUE(std::isfinite(y));
      }
      for (const auto& column : indicator->histogramSegments())
        EXPECT_TRUE(std::isfinite(column->y1()));
      // A kind that draws nothing may have no range, or one that is unset, so the ends are checked
      // only when there is a real range.
      if (indicator->yRange() && !indicator->yRange()->isUnset()) {
        EXPECT_TRUE(std::isfinite(indicator->yRange()->start()));
        EXPECT_TRUE(std::isfinite(indicator->yRange()->end()));
      }
    }
  }

  // AD: a high equal to its low makes the sum infinite: the line ends there.
  feed(*ad, {1, 2, 3});
  ad->highValues().replaceObjectAtIndexWithObject(1, Value::number(2));
  ad->lowValues().replaceObjectAtIndexWithObject(1, Value::number(2));
  // With high and low both 2 and close 3, the factor is ((3 - 2) - (2 - 3)) / (2 - 2) = 2 / 0,
  // which is infinite. The running sum never recovers, so only point 0 can be drawn.
  ad->closeValues().replaceObjectAtIndexWithObject(1, Value::number(3));
  ad->createSegments();
  ASSERT_EQ(ad->segments().size(), 1u);
  EXPECT_EQ(ad->segments()[0]->yValues().size(), 1u);
  // Without any volume the AD shows nothing and reports no range.
  for (std::size_t i = 0; i < ad->volumeValues().count(); ++i)
    ad->volumeValues().replaceObjectAtIndexWithObject(i, Value::null());
  // The volumes are now nulls, not zeros, which is the case of data without volume.
  ad->createSegments();
  EXPECT_TRUE(ad->segments().empty());
  EXPECT_FALSE(ad->yRange());
}

TEST(KRIndicatorKindsTest, DatesBefore1970KeepTheirXRangeAndAMissingXBreaksTheLine) {
  // Six days of January 1950 as seconds since 1970 (all negative).
  constexpr double kJan1st1950 = -631152000;
  constexpr double kDay = 86400;
  const std::function<std::shared_ptr<KRTechnicalIndicator>()> makers[] = {
      [] {
        auto i = std::make_shared<KRSMAIndicator>();
        i->setPeriod(1);
        return i;
      },
      [] {
        auto i = std::make_shared<KRMACDIndicator>();
        i->setLongPeriod(2);
        i->setShortPeriod(1);
        i->setTrigger(1);
        return i;
      },
      [] {
        auto i = std::make_shared<KRBBIndicator>();
        i->setPeriod(1);
        return i;
      },
      [] { return std::make_shared<KRADIndicator>(); },
  };
  // Replaces the x values in place after a feed, leaving the prices alone, then recomputes. The
  // list must not be longer than the fed points.
  const auto setXs = [](KRTechnicalIndicator& indicator, const std::vector<Value>& xs) {
    for (std::size_t i = 0; i < xs.size(); ++i)
      indicator.xValues().replaceObjectAtIndexWithObject(i, xs[i]);
    indicator.createSegments();
  };
  for (const auto& make : makers) {
    auto indicator = make();
    SCOPED_TRACE(indicator->indicatorName());
    feed(*indicator, {5, 6, 7, 6, 5, 6});
    std::vector<Value> days;
    for (int d = 0; d < 6; ++d)
      days.push_back(Value::number(kJan1st1950 + d * kDay));
    setXs(*indicator, days);
    ASSERT_TRUE(indicator->xRange());
    // All x values are negative, so a maximum that started at 0 would never be beaten and the end
    // would be wrong.
    EXPECT_EQ(indicator->xRange()->end(), kJan1st1950 + 5 * kDay);
    // One day of slack for the MACD, whose long period of 2 makes its first value fall on point 1;
    // the others start at point 0.
    EXPECT_LE(indicator->xRange()->start(), kJan1st1950 + kDay);

    // A null or not-a-number x: the lines break there and no segment holds a non-finite x.
    for (const Value& missing : {Value::null(), Value::number(kNaN)}) {
      // A fresh copy for each round, so the valid days stay intact.
      auto xs = days;
      // Point 3 leaves points on both sides, 0 to 2 and 4 to 5, so a line could wrongly bridge the
      // hole.
      xs[3] = missing;
      setXs(*indicator, xs);
      ASSERT_FALSE(indicator->segments().empty());
      for (const auto& segment : indicator->segments()) {
        // One flag per side of the hole. A segment over points 0 to 2 sets only the first and one
        // over 4 and 5 only the second; both set means the segment joins day 2 to day 4.
        bool before = false;
        bool after = false;
        for (double x : segment->xValues()) {
          EXPECT_TRUE(std::isfinite(x));
          before = before || x <= xs[2].doubleValue();
          after = after || x >= xs[4].doubleValue();
        }
        EXPECT_FALSE(before && after) << "a line runs across the missing x";
      }
      // Columns are kept apart from the segments, so the loop above does not reach them.
      for (const auto& column : indicator->histogramSegments())
        EXPECT_TRUE(std::isfinite(column->x1()));
      // The hole must not cut the range short: the end is still the last day, beyond the missing
      // x.
      EXPECT_EQ(indicator->xRange()->end(), kJan1st1950 + 5 * kDay);
    }
  }
}

}  // namespace
}  // namespace kr
