// The indicator base with a chart and a data source: the three ways of loading
// prices, binding to a financial series by name, insertion and removal, the
// ranges the axes read, splitting lines into runs, histogram slots, change
// keys and the mapping to surface points.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRDateTimeAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/indicators/KRADIndicator.h"
#include "engine/indicators/KRMACDIndicator.h"
#include "engine/indicators/KRMovingAverageIndicators.h"
#include "engine/indicators/KRStochasticIndicator.h"
#include "engine/indicators/KRTechnicalIndicatorSegment.h"
#include "engine/series/KROHLCSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"
#include "tests/engine/indicators/IndicatorTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Rect;
using plat::ns::Value;
using test_support::kInf;
using test_support::kNaN;
using testing::closePoints;
using testing::IndicatorDataSource;
using testing::NamedPriceSeries;
using testing::pricePoint;

constexpr double kFltMax = static_cast<double>(FLT_MAX);
constexpr double kFltMin = static_cast<double>(FLT_MIN);

class KRTechnicalIndicatorDataTest : public ::testing::Test {
 protected:
  KRTechnicalIndicatorDataTest() {
    window->addSubview(chart);
    chart->setPrimaryAxis(KRNumericalAxis::make());
    chart->setSecondaryAxis(KRNumericalAxis::make());
  }

  // Lists the indicator with its points and loads the chart.
  template <class I = KRSMAIndicator>
  std::shared_ptr<I> addIndicator(std::vector<std::shared_ptr<KRChartDataPoint>> points) {
    auto indicator = std::make_shared<I>();
    source->indicators.push_back(indicator);
    source->indicatorPoints.push_back(std::move(points));
    chart->setDataSource(source);
    chart->reloadData();
    return indicator;
  }

  std::shared_ptr<NamedPriceSeries> addPriceSeries(
      const std::string& name, std::vector<std::shared_ptr<KRChartDataPoint>> points) {
    auto series = std::make_shared<NamedPriceSeries>();
    series->name = name;
    source->seriesList.push_back(series);
    source->points.push_back(std::move(points));
    return series;
  }

  static std::vector<double> closesOf(KRTechnicalIndicator& indicator) {
    std::vector<double> closes;
    for (const auto& v : indicator.closeValues())
      closes.push_back(v.isNull() ? kNaN : v.doubleValue());
    return closes;
  }

  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(Rect(0, 0, 480, 320));
  std::shared_ptr<KRChart> chart = KRChart::make(Rect(0, 0, 480, 320));
  std::shared_ptr<IndicatorDataSource> source = std::make_shared<IndicatorDataSource>();
};

TEST_F(KRTechnicalIndicatorDataTest, LoadsWholeArraysOrPointByPoint) {
  // Bulk answers win over the per-point methods.
  source->mode = IndicatorDataSource::Mode::Bulk;
  auto bulk = addIndicator(closePoints({1, 2, 3}));
  EXPECT_EQ(source->indicatorPointCalls, 0);
  EXPECT_EQ(bulk->dataPoints().size(), 3u);
  EXPECT_EQ(closesOf(*bulk), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(bulk->highValues().objectAtIndex(1).doubleValue(), 3);
  EXPECT_EQ(bulk->volumeValues().count(), 3u);
  EXPECT_TRUE(bulk->needToCreateSegments());
  EXPECT_FALSE(bulk->isSeriesDataSource());

  // Point by point: a point the data source does not give is skipped entirely.
  source->mode = IndicatorDataSource::Mode::PerIndex;
  source->indicatorPoints[0] = closePoints({4, 5, 6});
  source->indicatorPoints[0][1] = nullptr;
  chart->reloadData();
  EXPECT_EQ(closesOf(*bulk), (std::vector<double>{4, 6}));
  EXPECT_EQ(bulk->xValues().count(), 2u);

  // A count of 0 ends the loading: nothing is pending and nothing is left of
  // the earlier prices.
  source->indicatorPoints[0].clear();
  chart->reloadData();
  loop->runUntilIdle();
  bulk->setNeedToCreateSegments(false);
  chart->reloadData();
  EXPECT_TRUE(bulk->dataPoints().empty());
  EXPECT_TRUE(bulk->closeValues().empty());
  EXPECT_FALSE(bulk->needToCreateSegments());

  // Without a data source nothing happens at all.
  auto alone = std::make_shared<KRSMAIndicator>();
  alone->setChart(KRChart::make());
  alone->reloadData();
  EXPECT_TRUE(alone->dataPoints().empty());
}

TEST_F(KRTechnicalIndicatorDataTest, DatesBecomeSecondsAndStringsIndexes) {
  std::vector<std::shared_ptr<KRChartDataPoint>> points;
  for (int i = 0; i < 3; ++i)
    points.push_back(pricePoint(Value::date(1000.0 * i), 1, 2, 0, 1, 5));
  auto dated = addIndicator(points);
  EXPECT_EQ(dated->dataType(), KRSeriesDataType::Date);
  EXPECT_TRUE(dated->xValues().objectAtIndex(2).isNumber());
  EXPECT_EQ(dated->xValues().objectAtIndex(2).doubleValue(), 2000);
  EXPECT_FALSE(dated->isIndexed());

  source->indicatorPoints[0] = {pricePoint(Value::string("a"), 1, 2, 0, 1, 5),
                                pricePoint(Value::string("b"), 1, 2, 0, 3, 5)};
  chart->reloadData();
  EXPECT_EQ(dated->dataType(), KRSeriesDataType::String);
  EXPECT_TRUE(dated->isIndexed());
  // The x range comes from the indexes, not the strings.
  dated->setPeriod(1);
  dated->createSegments();
  ASSERT_TRUE(dated->xRange());
  EXPECT_EQ(*dated->xRange(), KRDoubleRange(0, 1));

  // A category x axis makes any indicator indexed.
  source->indicatorPoints[0] = closePoints({5, 6, 7});
  chart->reloadData();
  EXPECT_FALSE(dated->isIndexed());
  chart->setPrimaryAxis(KRCategoryAxis::make());
  EXPECT_TRUE(dated->isIndexed());
}

TEST_F(KRTechnicalIndicatorDataTest, AsksWithTheIndexItWasFetchedUnder) {
  // The data source gives nothing at index 0: the indicator of index 1 sits
  // first in the chart's list but keeps asking under 1.
  source->indicators.push_back(nullptr);
  source->indicatorPoints.push_back(closePoints({9, 9}));
  auto indicator = addIndicator(closePoints({1, 2, 3}));
  ASSERT_EQ(chart->indicatorAtIndex(0), indicator);
  EXPECT_EQ(indicator->dataPoints().size(), 3u);
  EXPECT_EQ(source->askedIndicatorIndexes.back(), 1);

  source->indicatorPoints[1].insert(source->indicatorPoints[1].begin() + 1,
                                    testing::pricePoint(Value::number(7), 4, 5, 3, 4, 1));
  chart->insertDataPointAtIndexInIndicatorAtIndex(1, 0);
  EXPECT_EQ(closesOf(*indicator), (std::vector<double>{1, 4, 2, 3}));
}

TEST_F(KRTechnicalIndicatorDataTest, BindsToTheFinancialSeriesOfItsName) {
  source->mode = IndicatorDataSource::Mode::None;
  auto plain = std::make_shared<KRLineSeries>();  // not financial: never taken
  source->seriesList.push_back(plain);
  source->points.push_back(closePoints({50, 50}));
  auto first = addPriceSeries("prices", closePoints({1, 2, 3}));
  auto second = addPriceSeries("prices", closePoints({7, 8}));
  source->points[2][1]->setVolume(Value::number(40));
  auto sma = std::make_shared<KRSMAIndicator>();
  auto ad = std::make_shared<KRADIndicator>();
  auto other = std::make_shared<KRSMAIndicator>();
  sma->setSeriesName("prices");
  ad->setSeriesName("prices");
  other->setSeriesName("missing");
  source->indicators = {sma, ad, other};
  source->indicatorPoints = {{}, {}, {}};
  chart->setDataSource(source);

  // Every indicator takes the first matching series; the AD the last one,
  // volumes from the same points.
  EXPECT_TRUE(sma->isSeriesDataSource());
  EXPECT_EQ(closesOf(*sma), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(closesOf(*ad), (std::vector<double>{7, 8}));
  ASSERT_EQ(ad->volumeValues().count(), 2u);
  EXPECT_EQ(ad->volumeValues().objectAtIndex(1).doubleValue(), 40);
  EXPECT_EQ(ad->xValues().count(), ad->dataPoints().size());
  // A name no financial series has leaves the indicator empty.
  EXPECT_FALSE(other->isSeriesDataSource());
  EXPECT_TRUE(other->dataPoints().empty());

  // The bound series lends its visibility, transposition and axes.
  auto x = KRNumericalAxis::make();
  first->setXAxis(x);
  EXPECT_EQ(sma->seriesXAxis(), x);
  EXPECT_EQ(sma->actualXAxis(), x);
  first->setIsTransposed(true);
  EXPECT_TRUE(sma->isTransposed());
  first->setVisible(false);
  EXPECT_FALSE(sma->visible());

  // The bulk answer nil binds too, and rebuilds the x values from the points.
  source->mode = IndicatorDataSource::Mode::Bulk;
  source->bulkAnswersNil = true;
  chart->reloadData();
  EXPECT_TRUE(sma->isSeriesDataSource());
  EXPECT_EQ(sma->xValues().count(), 3u);

  // A series gone from the chart takes its prices with it at the next reload.
  source->seriesList.erase(source->seriesList.begin() + 1, source->seriesList.end());
  source->points.resize(1);
  chart->reloadData();
  EXPECT_FALSE(sma->isSeriesDataSource());
  EXPECT_TRUE(sma->dataPoints().empty());
  EXPECT_TRUE(sma->closeValues().empty());
  chart->setNeedsLayout();
  loop->runUntilIdle();
  EXPECT_TRUE(sma->segments().empty());
}

TEST_F(KRTechnicalIndicatorDataTest, InsertionAndRemovalKeepThePricesInStep) {
  auto sma = addIndicator(closePoints({1, 2, 3}));
  auto ad = addIndicator<KRADIndicator>(closePoints({1, 2, 3}));
  source->indicatorPoints[1].insert(source->indicatorPoints[1].begin(),
                                    pricePoint(Value::number(-1), 9, 10, 8, 9, 55));
  source->indicatorPoints[0].push_back(pricePoint(Value::number(3), 9, 10, 8, 9, 55));
  loop->runUntilIdle();

  EXPECT_TRUE(sma->insertDataPointAtIndex(3));
  EXPECT_TRUE(sma->needToCreateSegments());
  EXPECT_EQ(closesOf(*sma), (std::vector<double>{1, 2, 3, 9}));
  EXPECT_EQ(sma->volumeValues().count(), 3u);  // only the AD keeps volumes in step
  EXPECT_TRUE(ad->insertDataPointAtIndex(0));
  EXPECT_EQ(ad->volumeValues().count(), 4u);
  EXPECT_EQ(ad->volumeValues().objectAtIndex(0).doubleValue(), 55);
  EXPECT_EQ(ad->xValues().objectAtIndex(0).doubleValue(), -1);

  // Indexes out of range, or a point the data source does not give, change nothing.
  for (std::int64_t bad : {-1LL, 6LL, 1LL << 40}) {
    EXPECT_FALSE(sma->insertDataPointAtIndex(bad)) << bad;
    EXPECT_FALSE(sma->removeDataPointAtIndex(bad)) << bad;
  }
  source->indicatorPoints[0][2] = nullptr;
  EXPECT_FALSE(sma->insertDataPointAtIndex(2));
  EXPECT_EQ(sma->dataPoints().size(), 4u);

  EXPECT_TRUE(ad->removeDataPointAtIndex(1));
  EXPECT_EQ(closesOf(*ad), (std::vector<double>{9, 2, 3}));
  EXPECT_EQ(ad->volumeValues().count(), 3u);
  EXPECT_EQ(ad->highValues().count(), 3u);
  EXPECT_EQ(ad->xValues().count(), 3u);
}

TEST_F(KRTechnicalIndicatorDataTest, RangesCoverTheComputedValues) {
  auto sma = addIndicator(closePoints({1, 2, 3}));
  // No points: nothing changes.
  auto empty = std::make_shared<KRSMAIndicator>();
  empty->updateRange(std::vector<double>{1, 2}, std::vector<double>{3});
  EXPECT_FALSE(empty->xRange());

  // Null-free lines only, but non-finite values are skipped; the x range
  // covers every x handed over.
  sma->setPeriod(1);
  sma->createSegments();
  sma->updateRange(std::vector<double>{-4, 10}, std::vector<double>{kNaN, kInf, -2});
  EXPECT_EQ(*sma->xRange(), KRDoubleRange(-4, 10));
  EXPECT_EQ(*sma->yRange(), KRDoubleRange(-2, 3));

  // Without any value the y range is the unset pair the axes skip.
  auto lone = addIndicator(closePoints({1}));
  lone->setPeriod(5);
  loop->runUntilIdle();
  EXPECT_FALSE(lone->yRange());
  lone->updateRange(std::vector<double>{0}, std::vector<double>{});
  EXPECT_TRUE(lone->yRange()->isUnset());
  EXPECT_EQ(lone->yRange()->start(), kFltMin);
  EXPECT_EQ(lone->yRange()->end(), kFltMax);
}

TEST_F(KRTechnicalIndicatorDataTest, HistogramColumnsPadTheXRangeByAxisKind) {
  // x 1, 2, 2, 4: the smallest step is 1, so columns span x +- 0.325.
  std::vector<std::shared_ptr<KRChartDataPoint>> points;
  for (double x : {1.0, 2.0, 2.0, 4.0})
    points.push_back(pricePoint(Value::number(x), 1, 2, 0, x, 1));
  auto macd = addIndicator<KRMACDIndicator>(points);
  macd->setShortPeriod(1);
  macd->setLongPeriod(2);
  macd->setTrigger(1);
  chart->setSideBySideMinWidth(5);
  macd->createSegments();
  EXPECT_EQ(chart->sideBySideMinWidth(), 1);
  ASSERT_EQ(macd->histogramSegments().size(), 3u);
  const auto& column = *macd->histogramSegments()[0];
  // The spacing is a single-precision 0.35.
  const double half = (1 - static_cast<double>(0.35f)) / 2;
  EXPECT_EQ(column.x1(), 2 - half);
  EXPECT_EQ(column.x2(), 2 + half);
  EXPECT_EQ(column.y1(), macd->histogramPoints()[0]);
  EXPECT_EQ(column.y2(), 0);
  EXPECT_EQ(column.color(), macd->histogramColor());

  // Numerical axis with padding: half a width on each side.
  EXPECT_EQ(*macd->xRange(), KRDoubleRange(0.5, 4.5));
  const struct {
    std::shared_ptr<KRAxis> axis;
    KRMACDType type;
    double width;
    KRDoubleRange expected;
  } cases[] = {
      {KRNumericalAxis::make(), KRMACDType::Line, 1, {1, 4}},  // no columns, no padding
      {KRCategoryAxis::make(), KRMACDType::Histogram, 1, {0.5, 4.5}},
      {KRDateTimeAxis::make(), KRMACDType::Both, 0.0005, {1 - 0.0005, 4 + 0.0005}},  // whole
      {KRDateTimeAxis::make(), KRMACDType::Both, 0.002, {1 - 0.001, 4 + 0.001}},     // half
      {KRDateTimeAxis::make(), KRMACDType::Both, 0.001, {1, 4}},  // exactly 0.0005: none
  };
  for (const auto& c : cases) {
    macd->setXAxis(c.axis);
    macd->setMacdType(c.type);
    chart->setSideBySideMinWidth(c.width);
    macd->updateRange(std::vector<double>{1, 4}, std::vector<double>{0});
    EXPECT_EQ(*macd->xRange(), c.expected) << c.axis->className();
  }
  auto unpadded = KRNumericalAxis::make();
  unpadded->setRangePadding(KRAxisRangePadding::None);
  macd->setXAxis(unpadded);
  macd->setMacdType(KRMACDType::Both);
  macd->updateRange(std::vector<double>{1, 4}, std::vector<double>{0});
  EXPECT_EQ(*macd->xRange(), KRDoubleRange(1, 4));

  // A column value that is not a number gives no column.
  macd->histogramSegments().clear();
  macd->createSegmentsHistogram(std::vector<double>{1, 2}, std::vector<double>{kNaN, 3});
  ASSERT_EQ(macd->histogramSegments().size(), 1u);
  EXPECT_EQ(macd->histogramSegments()[0]->y1(), 3);
}

TEST_F(KRTechnicalIndicatorDataTest, LinesSplitIntoRunsAtValuesThatCannotBeDrawn) {
  auto sma = std::make_shared<KRSMAIndicator>();
  sma->setLineColor(plat::cg::Color::redColor());
  sma->setLineWidth(3);
  sma->setAnimationDuration(2);
  const std::vector<double> xs = {0, 1, 2, 3, 4, 5, 6, 7};
  sma->createSegments(xs, std::vector<double>{1, kNaN, kNaN, 2, 3});
  ASSERT_EQ(sma->segments().size(), 2u);
  EXPECT_EQ(sma->segments()[0]->yValues(), std::vector<double>{1});
  EXPECT_EQ(sma->segments()[1]->xValues(), (std::vector<double>{3, 4}));
  const auto& run = *sma->segments()[1];
  EXPECT_EQ(run.color(), plat::cg::Color::redColor());
  EXPECT_EQ(run.lineWidth(), 3);
  EXPECT_EQ(run.animationDuration(), 2);
  EXPECT_EQ(run.indicator(), sma);

  // Leading gaps, infinities and values beyond single precision are gaps too;
  // the runs are appended to what is there.
  sma->createSegments(xs, std::vector<double>{kNaN, 5, kInf, 6, 1e39, 7, -kInf});
  ASSERT_EQ(sma->segments().size(), 5u);
  EXPECT_EQ(sma->segments()[2]->xValues(), std::vector<double>{1});
  EXPECT_EQ(sma->segments()[4]->yValues(), std::vector<double>{7});
}

TEST_F(KRTechnicalIndicatorDataTest, TheLayoutPassComputesAndTheAxesReadTheRanges) {
  auto sma = addIndicator(closePoints({10, 20, 30, 40, 50}));
  sma->setPeriod(2);
  loop->runUntilIdle();
  EXPECT_FALSE(sma->needToCreateSegments());
  ASSERT_EQ(sma->segments().size(), 1u);
  EXPECT_EQ(*sma->yRange(), KRDoubleRange(15, 45));
  EXPECT_EQ(*sma->xRange(), KRDoubleRange(0, 4));
  const auto& actual = chart->secondaryAxis()->actualRange();
  ASSERT_TRUE(actual);
  EXPECT_LE(actual->start(), 15);
  EXPECT_GE(actual->end(), 45);
  EXPECT_EQ(sma->layerFrame(), chart->seriesClipRect());

  // A colour change re-creates the segments in the new colour at the next pass.
  const auto green = plat::cg::Color::greenColor();
  sma->setSignalLineColor(green);
  EXPECT_TRUE(sma->needToCreateSegments());
  EXPECT_NE(sma->segments()[0]->color(), green);
  loop->runUntilIdle();
  EXPECT_EQ(sma->segments()[0]->color(), green);

  // Setting the series name reloads at once, not in the layout pass.
  const int calls = source->indicatorPointCalls;
  sma->setSeriesName("other");
  EXPECT_GT(source->indicatorPointCalls, calls);
}

// Six days of January 1950 (all before 1970) with no x on the fourth, over candles on a date-time
// axis: however the indicator gets its points, its line breaks at the missing day and neither
// the line nor the axis reaches up to 1970.
TEST_F(KRTechnicalIndicatorDataTest, DaysBefore1970WithAMissingDayShowThoseDaysWithAGap) {
  constexpr double kJan1st1950 = -631152000;
  constexpr double kDay = 86400;
  std::vector<std::shared_ptr<KRChartDataPoint>> days;
  for (int d = 0; d < 6; ++d) {
    days.push_back(pricePoint(d == 3 ? Value::null() : Value::date(kJan1st1950 + d * kDay), 4,
                              8 + d, 2, 5, 100));
  }
  const struct {
    const char* name;
    IndicatorDataSource::Mode mode;
  } loads[] = {{"bound to the candles", IndicatorDataSource::Mode::None},
               {"point by point", IndicatorDataSource::Mode::PerIndex},
               {"whole array", IndicatorDataSource::Mode::Bulk}};
  for (const auto& load : loads) {
    SCOPED_TRACE(load.name);
    auto dates = KRDateTimeAxis::make();
    chart->setPrimaryAxis(dates);
    auto candles = std::make_shared<KRCandleSeries>();
    candles->setSeriesName("prices");
    auto sma = std::make_shared<KRSMAIndicator>();
    sma->setPeriod(1);
    sma->setSeriesName("prices");
    source = std::make_shared<IndicatorDataSource>();
    source->mode = load.mode;
    source->seriesList = {candles};
    source->points = {days};
    source->indicators = {sma};
    source->indicatorPoints = {days};
    chart->setDataSource(source);
    loop->runUntilIdle();

    // Two runs, days 0 to 2 and days 4 and 5.
    ASSERT_EQ(sma->segments().size(), 2u);
    EXPECT_EQ(sma->segments()[0]->xValues(),
              (std::vector<double>{kJan1st1950, kJan1st1950 + kDay, kJan1st1950 + 2 * kDay}));
    EXPECT_EQ(sma->segments()[1]->xValues(),
              (std::vector<double>{kJan1st1950 + 4 * kDay, kJan1st1950 + 5 * kDay}));
    EXPECT_EQ(*sma->xRange(), KRDoubleRange(kJan1st1950, kJan1st1950 + 5 * kDay));
    ASSERT_TRUE(dates->visibleRange());
    EXPECT_GE(dates->visibleRange()->start(), kJan1st1950 - 2 * kDay);
    EXPECT_LE(dates->visibleRange()->end(), kJan1st1950 + 7 * kDay);
  }
  auto image = window->snapshot();
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/indicator_days_1950.png"));
}

// The first computation leaves 0 in the indicator's lists where a price is missing; a later one (a
// setting changed) must still see those windows as gaps, not divide the close by the FLT_MIN seed
// of the highest high over highs of 0 (values near 4e41 on the indicator's axis).
TEST_F(KRTechnicalIndicatorDataTest, AStochasticComputedAgainKeepsTheGapsOfMissingPrices) {
  // Points 2 and 3 have a close but no high and low.
  auto stochastic = addIndicator<KRStochasticIndicator>(
      {pricePoint(Value::number(0), 4, 5, 1, 3, 1), pricePoint(Value::number(1), 4, 6, 2, 5, 1),
       pricePoint(Value::number(2), 4, kNaN, kNaN, 47, 1),
       pricePoint(Value::number(3), 4, kNaN, kNaN, 47, 1),
       pricePoint(Value::number(4), 4, 7, 3, 6, 1), pricePoint(Value::number(5), 4, 7, 1, 4, 1)});
  stochastic->setPeriod(2);
  stochastic->setDPeriod(1);
  for (const int kPeriod : {1, 2}) {
    SCOPED_TRACE(kPeriod);
    stochastic->setKPeriod(kPeriod);
    loop->runUntilIdle();
    // Windows end at points 1 to 5; those holding point 2 or 3 are gaps.
    const auto& raw = stochastic->stochasticValues();
    ASSERT_EQ(raw.size(), 5u);
    EXPECT_EQ(raw[0], 80);
    EXPECT_TRUE(std::isnan(raw[1]) && std::isnan(raw[2]) && std::isnan(raw[3]));
    EXPECT_EQ(raw[4], 50);
    ASSERT_TRUE(stochastic->yRange());
    EXPECT_EQ(stochastic->yRange()->start(), 25);
    EXPECT_EQ(stochastic->yRange()->end(), 85);
  }
}

TEST_F(KRTechnicalIndicatorDataTest, MapsThroughItsAxesAndSwapsWhenTransposed) {
  auto sma = addIndicator(closePoints({1, 2, 3}));
  loop->runUntilIdle();
  const double a = chart->primaryAxis()->pointForValue(1);
  const double b = chart->secondaryAxis()->pointForValue(2);
  EXPECT_EQ(sma->transformVisiblePointForXValueAndYValue(1, 2), (plat::cg::Point{a, b}));
  sma->setIsTransposed(true);
  EXPECT_EQ(sma->transformVisiblePointForXValueAndYValue(1, 2), (plat::cg::Point{b, a}));

  // The first series on the x axis being transposed swaps too.
  sma->setIsTransposed(false);
  auto series = std::make_shared<KRLineSeries>();
  series->setIsTransposed(true);
  chart->primaryAxis()->addRegisteredSeries(series);
  EXPECT_EQ(sma->transformVisiblePointForXValueAndYValue(1, 2), (plat::cg::Point{b, a}));
}

}  // namespace
}  // namespace kr
