// The trackball over points with several values and over stacks: the grouped
// labels of candles and range columns with the lines of the indicators bound
// to the series, where an indicator stops the lines, range-area pairs, the
// stacked ends and the stack under the finger, the arrangement beside a
// figure, and a picture of a candle series with an indicator.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/axes/KRChartTrackballAxisLabelStyle.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/behaviors/KRChartPointInfo.h"
#include "engine/behaviors/KRChartTrackballBehavior.h"
#include "engine/behaviors/KRChartTrackballStyles.h"
#include "engine/behaviors/KRChartTrackballView.h"
#include "engine/chart/KRChart.h"
#include "engine/indicators/KRMovingAverageIndicators.h"
#include "engine/series/KRColumnSegment.h"
#include "engine/series/KROHLCSeries.h"
#include "engine/series/KRRangeAreaSeries.h"
#include "engine/series/KRRangeColumnSeries.h"
#include "engine/series/KRStackingColumnSeries.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "tests/engine/behaviors/BehaviorTestSupport.h"
#include "tests/support/PixelProbes.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;
using plat::ns::Value;
using testing::BehaviorChart;

constexpr double kGroupedNaN = std::numeric_limits<double>::quiet_NaN();

// An indicator with canned trackball answers at every index.
class CannedIndicator : public KRTechnicalIndicator {
 public:
  CannedIndicator(KRIndicatorTrackballForm form, std::vector<Value> values,
                  double signal = kGroupedNaN)
      : form_(form), values_(std::move(values)), signal_(signal) {
    setIndicatorName("Canned");
  }
  KRIndicatorTrackballForm trackballForm() const override { return form_; }
  std::shared_ptr<plat::ns::Array> getSignalArray(int) const override {
    if (nil_) return nullptr;
    return std::make_shared<plat::ns::Array>(values_);
  }
  double getSignalPoints(int) const override { return signal_; }
  int getTrackBallPeriod() const override { return 14; }
  std::shared_ptr<plat::ns::Array> getTrackBallArray() const override {
    return std::make_shared<plat::ns::Array>(
        plat::ns::Array{Value::integer(12), Value::integer(26), Value::integer(9)});
  }
  bool nil_ = false;

 private:
  KRIndicatorTrackballForm form_;
  std::vector<Value> values_;
  double signal_;
};

class TrackballGroupedTest : public ::testing::Test {
 protected:
  TrackballGroupedTest() {
    trackball->setChart(nullptr);  // wires the styles, as make() does
    f.chart->addChartBehavior(trackball);
  }
  // Six candles named "prices"; the y axis spans about 7 to 19.
  std::shared_ptr<KRCandleSeries> addCandles() {
    auto candles = f.addPrices<KRCandleSeries>({{10, 14.256, 8, 12},
                                                {12, 16, 11, 15},
                                                {15, 17, 12, 13},
                                                {13, 15, 9, 10},
                                                {10, 13, 9, 12},
                                                {12, 18, 11, 17}});
    candles->setSeriesName("prices");
    f.loop->runUntilIdle();
    return candles;
  }
  void bind(const std::shared_ptr<KRTechnicalIndicator>& indicator,
            const std::string& name = "prices") {
    indicator->setSeriesName(name);
    f.source->indicators.push_back(indicator);
    f.chart->reloadData();
    f.loop->runUntilIdle();
  }
  std::vector<std::string> labelsAt(const KRSeries& series, std::int64_t index) {
    trackball->show({f.pointOf(series, index).x, f.plot().midY()});
    std::vector<std::string> labels;
    for (const auto& info : *trackball->trackballPointsInfo()) {
      labels.push_back(info->label().value_or("?"));
    }
    return labels;
  }
  void drawOnce() {
    auto image = plat::cg::Image::create({480, 320}, 1, plat::cg::Image::Background::White);
    plat::cg::Context context(image);
    plat::cg::Context::push(&context);
    trackball->drawInContext(context);
    plat::cg::Context::pop();
  }

  BehaviorChart f;
  std::shared_ptr<KRChartTrackballBehavior> trackball =
      std::make_shared<KRChartTrackballBehavior>();
};

TEST_F(TrackballGroupedTest, ACandleGetsOneGroupedLabelOfItsPricesAndItsIndicators) {
  auto candles = addCandles();
  auto sma = std::make_shared<KRSMAIndicator>();
  sma->setPeriod(3);
  bind(sma);
  auto elsewhere = std::make_shared<KRSMAIndicator>();
  bind(elsewhere, "other");  // bound to another series: skipped, no stop
  auto ema = std::make_shared<KREMAIndicator>();
  ema->setPeriod(2);
  bind(ema);

  const auto labels = labelsAt(*candles, 3);
  ASSERT_EQ(labels.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 5),
            (std::vector<std::string>{"High    : 15", "Low     : 9", "Open   : 13", "Close  : 10",
                                      "SMA [3] : 12.67"}));
  EXPECT_EQ(labels[5].rfind("EMA [2] : ", 0), 0u);
  const auto& records = *trackball->trackballPointsInfo();
  const auto group = records[0]->groupedInfo();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->size(), 4u);  // the price records only
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_TRUE(records[i]->isFinancialSeries());
    EXPECT_EQ(records[i]->groupedInfo(), i < 4 ? group : nullptr);
    EXPECT_EQ(records[i]->index(), 3);
  }
  // Every line sits at its own value, at the middle of the candle's slot.
  const double x = records[0]->x();
  EXPECT_NEAR(x, f.pointOf(*candles, 3).x, 0.5);
  EXPECT_EQ(records[1]->y(), f.chart->pointForValueWithAxis(9, *candles->actualYAxis()));

  // Before the first average the SMA has no value: it adds no line and stops
  // the indicators after it, yet the prices keep their group.
  const auto first = labelsAt(*candles, 0);
  EXPECT_EQ(first, (std::vector<std::string>{"High    : 14.26", "Low     : 8", "Open   : 10",
                                             "Close  : 12"}));
  EXPECT_EQ(trackball->trackballPointsInfo()->front()->groupedInfo()->size(), 4u);
}

TEST_F(TrackballGroupedTest, EachIndicatorFormWritesItsLinesOrStopsTheVisit) {
  auto candles = addCandles();
  const auto n = [](double v) { return Value::number(v); };
  using Form = KRIndicatorTrackballForm;
  const struct {
    const char* name;
    Form form;
    std::vector<Value> values;
    double signal;
    std::vector<std::string> lines;  // "|" marks that the visit stopped
  } cases[] = {
      {"bands",
       Form::Bands,
       {n(16), n(13), n(10)},
       kGroupedNaN,
       {"Canned [12] [26] : 13", "Top : 16", "Bottom : 10"}},
      {"a band outside", Form::Bands, {n(100), n(13), n(10)}, kGroupedNaN, {"|"}},
      {"stochastic",
       Form::Stochastic,
       {n(12), n(11)},
       kGroupedNaN,
       {"Canned [12] %K [26] : 12", "%D [9] : 11"}},
      {"%K only", Form::Stochastic, {n(12)}, kGroupedNaN, {"Canned [12] %K [26] : 12", "|"}},
      {"no stochastic values", Form::Stochastic, {}, kGroupedNaN, {"|"}},
      {"MACD both",
       Form::MACDLinesAndHistogram,
       {n(12), n(11), n(10)},
       kGroupedNaN,
       {"Canned [12] [26] : 12", "MACD EMA [9] : 11", "MACD Histogram [12] [26] [9]: 10"}},
      {"MACD histogram",
       Form::MACDHistogram,
       {n(12), n(11), n(10)},
       kGroupedNaN,
       {"MACD Histogram [12] [26] [9]: 10"}},
      {"MACD lines, histogram outside",
       Form::MACDLines,
       {n(12), n(11), n(500)},
       kGroupedNaN,
       {"|"}},
      {"MACD without signal",
       Form::MACDLinesAndHistogram,
       {n(12), Value::null(), Value::null()},
       kGroupedNaN,
       {"Canned [12] [26] : 12", "|"}},
      {"plain", Form::Plain, {}, 12.5, {"Canned : 12.5"}},
      {"period", Form::Period, {}, 12, {"Canned [14] : 12"}},
      {"period without value", Form::Period, {}, kGroupedNaN, {"|"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.source->indicators.clear();
    bind(std::make_shared<CannedIndicator>(c.form, c.values, c.signal));
    // A later indicator shows whether the visit went on.
    bind(std::make_shared<CannedIndicator>(Form::Plain, std::vector<Value>{}, 11));
    const auto labels = labelsAt(*candles, 2);
    std::vector<std::string> lines(labels.begin() + 4, labels.end());
    std::vector<std::string> want = c.lines;
    if (want.back() == "|") {
      want.pop_back();
    } else {
      want.push_back("Canned : 11");
    }
    EXPECT_EQ(lines, want);
  }
}

TEST_F(TrackballGroupedTest, ACandleOutsideTheVisibleRangeGetsNoLines) {
  auto candles = addCandles();
  auto axis = std::dynamic_pointer_cast<KRNumericalAxis>(f.chart->secondaryAxis());
  ASSERT_TRUE(axis);
  // Candle 3 spans 9 .. 15 with its open 13 and close 10.
  const struct {
    double minimum, maximum;
    std::size_t lines;
  } cases[] = {
      {9.5, 14.5, 4},   // high and low outside, the close inside: every line
      {10.5, 12.5, 0},  // high above, low below, open and close outside: none
      {16, 19, 0},      // all four outside
      {14, 19, 4},      // only the high inside
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minimum);
    axis->setMinimum(Value::number(c.minimum));
    axis->setMaximum(Value::number(c.maximum));
    f.loop->runUntilIdle();
    EXPECT_EQ(labelsAt(*candles, 3).size(), c.lines);
  }
}

TEST_F(TrackballGroupedTest, ARangeColumnGetsItsHighAndLowOnlyAndDrawsOneBox) {
  auto columns = f.addPrices<KRRangeColumnSeries>(
      {{kGroupedNaN, 6, 2, kGroupedNaN}, {kGroupedNaN, 8, 3, kGroupedNaN}},
      plat::cg::Color::rgba(0.2, 0.4, 0.8));
  addCandles();  // also bound by nothing: a range column has no indicator lines
  const auto labels = labelsAt(*columns, 1);
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels[0], "High    : 8");
  EXPECT_EQ(labels[1], "Low     : 3");
  drawOnce();
  // One group per series, each boxed above its first record.
  const auto& first = trackball->actualPointInfos().front();
  const Rect box = first->labelGroupBackgroundRect();
  EXPECT_GT(box.size.height, 0);
  EXPECT_GT(box.size.width, 0);
}

TEST_F(TrackballGroupedTest, RangeAreasShowBothEndsAndBringBackTheirPartnerOnce) {
  auto area = f.addPrices<KRRangeAreaSeries>({{kGroupedNaN, 6, 2, kGroupedNaN},
                                              {kGroupedNaN, 8, 3, kGroupedNaN},
                                              {kGroupedNaN, 7, kGroupedNaN, kGroupedNaN},
                                              {kGroupedNaN, 9.5, 1, kGroupedNaN}});
  EXPECT_EQ(labelsAt(*area, 1), (std::vector<std::string>{"High    : 8", "Low    : 3"}));
  EXPECT_TRUE(labelsAt(*area, 2).empty());  // a missing low shows neither end

  // In the nearest mode the high under the finger keeps its low, once.
  trackball->setLabelDisplayMode(KRChartTrackballLabelDisplayMode::Nearest);
  const Point high = f.pointOf(*area, 1);
  trackball->show({high.x, high.y + 1});
  const auto& records = *trackball->trackballPointsInfo();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_NE(records[0], records[1]);
}

TEST_F(TrackballGroupedTest, StackedColumnsAnchorAtTheirStackedEndsAndKeepThePieceUnderTheFinger) {
  auto lower = f.add<KRStackingColumnSeries>({2, 3, -2}, plat::cg::Color::redColor());
  auto upper = f.add<KRStackingColumnSeries>({4, 1, -3}, plat::cg::Color::blueColor());
  const auto& yAxis = *lower->actualYAxis();
  const double x = f.pointOf(*lower, 0).x;
  // In each point mode a stacked column is side by side, so only the piece
  // under the finger keeps its label.
  const double lowerMiddle = f.chart->pointForValueWithAxis(1, yAxis);
  const double upperMiddle = f.chart->pointForValueWithAxis(4, yAxis);
  trackball->show({x, lowerMiddle});
  ASSERT_EQ(trackball->trackballPointsInfo()->size(), 1u);
  EXPECT_EQ(trackball->trackballPointsInfo()->front()->series(), lower);
  EXPECT_EQ(trackball->trackballPointsInfo()->front()->y(),
            f.chart->pointForValueWithAxis(2, yAxis));
  trackball->show({x, upperMiddle});
  ASSERT_EQ(trackball->trackballPointsInfo()->size(), 1u);
  EXPECT_EQ(trackball->trackballPointsInfo()->front()->series(), upper);
  EXPECT_EQ(trackball->trackballPointsInfo()->front()->y(),
            f.chart->pointForValueWithAxis(6, yAxis));

  // Negative pieces anchor at their stacked bottoms: -2 hangs from 0, -3 from -2.
  trackball->setLabelDisplayMode(KRChartTrackballLabelDisplayMode::Grouped);
  trackball->show({f.pointOf(*lower, 2).x, f.plot().midY()});
  const auto& records = *trackball->trackballPointsInfo();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->y(), f.chart->pointForValueWithAxis(0, yAxis));
  EXPECT_EQ(records[1]->y(), f.chart->pointForValueWithAxis(-2, yAxis));
}

TEST_F(TrackballGroupedTest, AGroupedLabelAtTheTopMovesBesideItsWick) {
  auto candles = addCandles();
  trackball->show({f.pointOf(*candles, 5).x, f.plot().midY()});
  drawOnce();
  ASSERT_EQ(trackball->actualPointInfos().size(), 4u);
  // The box of the last, highest candle would leave the plot at the top and
  // then at the right: it ends up left of the wick, inside the plot, its
  // connector on the wick no lower than the close.
  const auto& first = trackball->actualPointInfos().front();
  const Rect box = first->labelGroupBackgroundRect();
  const Rect plot = f.plot();
  EXPECT_GE(box.minY(), plot.minY());
  EXPECT_LE(box.maxX(), plot.maxX());
  EXPECT_NEAR(first->x(), f.pointOf(*candles, 5).x, 0.5);
  EXPECT_NEAR(box.maxX(), first->x() - KRChartTrackballBehavior::kArrowDistance, 1e-6);
  EXPECT_NEAR(first->y(), f.chart->pointForValueWithAxis(17, *candles->actualYAxis()), 1e-6);
  EXPECT_LT(first->y(), box.midY());
}

TEST_F(TrackballGroupedTest, AShowBeforeTheNextLayoutSkipsAPointWithoutItsFigure) {
  auto candles = addCandles();
  f.source->points[0].push_back(KRChartDataPoint::makeWithXValueOpenHighLowAndClose(
      Value::number(7), Value::number(12), Value::number(14), Value::number(11),
      Value::number(13)));
  f.chart->insertDataPointAtIndexInSeriesAtIndex(6, 0);
  ASSERT_EQ(candles->dataPointCount(), 7u);
  ASSERT_EQ(candles->segments().size(), 6u);
  trackball->show({f.plot().maxX(), f.plot().midY()});
  for (const auto& info : *trackball->trackballPointsInfo())
    EXPECT_LT(info->index(), 6);
  drawOnce();
  f.loop->runUntilIdle();  // the layout pass gathers again, with the new figure
  EXPECT_EQ(trackball->trackballPointsInfo()->size(), 4u);
  EXPECT_EQ(trackball->trackballPointsInfo()->front()->index(), 6);
}

// A trackball whose grouped labels are views of the application.
class GroupedViewTrackball : public KRChartTrackballBehavior {
 public:
  std::shared_ptr<plat::ui::View> viewForGroupedTrackballLabel(
      const KRChartPointInfo::List& infos) override {
    handed = infos.size();
    return std::make_shared<plat::ui::View>(Rect(0, 0, 60, 30));
  }
  std::size_t handed = 0;
};

TEST(TrackballGroupedViewTest, AGroupedViewOfTheLastRangeColumnHangsLeftOfTheColumn) {
  BehaviorChart f;
  auto trackball = std::make_shared<GroupedViewTrackball>();
  trackball->setChart(nullptr);
  f.chart->addChartBehavior(trackball);
  std::vector<std::vector<double>> ranges;
  for (int i = 0; i < 12; ++i)
    ranges.push_back({kGroupedNaN, 6.0 + i % 3, 2.0, kGroupedNaN});
  auto columns = f.addPrices<KRRangeColumnSeries>(ranges);
  trackball->show({f.pointOf(*columns, 11).x, f.plot().midY()});
  EXPECT_EQ(trackball->handed, 2u);  // the group of the high and the low
  auto image = plat::cg::Image::create({480, 320}, 1, plat::cg::Image::Background::White);
  plat::cg::Context context(image);
  plat::cg::Context::push(&context);
  trackball->drawInContext(context);
  plat::cg::Context::pop();
  const auto& first = trackball->actualPointInfos().front();
  const auto host = first->view();
  ASSERT_TRUE(host);
  // The box would leave the plot on the right: it goes left of the column,
  // the host beside the column's left edge, its nose on the column's middle.
  const auto* column = dynamic_cast<const KRColumnSegment*>(first->segment().get());
  ASSERT_TRUE(column);
  const auto& xAxis = *columns->actualXAxis();
  const auto& yAxis = *columns->actualYAxis();
  const double left = f.chart->pointForValueWithAxis(column->x1(), xAxis);
  const double middle = f.chart->pointForValueWithAxis((column->y1() + column->y2()) / 2, yAxis);
  EXPECT_EQ(host->actualPosition(), 1);
  EXPECT_NEAR(host->frame().minX(), left - first->labelBackgroundRect().size.width - 8, 1e-6);
  EXPECT_NEAR(host->frame().minY(), middle - first->labelBackgroundRect().size.height / 2, 1e-6);
  EXPECT_NEAR(host->connectorPoint().x, left, 1e-6);
  EXPECT_NEAR(host->connectorPoint().y, middle, 1e-6);
  trackball->hide();
  EXPECT_FALSE(host->superview());
}

TEST(TrackballGroupedPictureTest, ACandleSeriesWithAnIndicator) {
  BehaviorChart f;
  auto trackball = KRChartTrackballBehavior::make();
  f.chart->addChartBehavior(trackball);
  std::vector<std::vector<double>> prices;
  double previous = 20;
  for (int i = 0; i < 24; ++i) {
    const double close = 20 + 4 * std::sin(i / 3.0) + 1.5 * std::sin(i * 1.7);
    prices.push_back(
        {previous, std::max(previous, close) + 1, std::min(previous, close) - 1, close});
    previous = close;
  }
  auto candles = f.addPrices<KRCandleSeries>(prices);
  candles->setSeriesName("prices");
  auto sma = std::make_shared<KRSMAIndicator>();
  sma->setPeriod(5);
  sma->setSeriesName("prices");
  sma->setSignalLineColor(plat::cg::Color::rgba(0.1, 0.2, 0.9));
  sma->setLineWidth(2);
  f.source->indicators.push_back(sma);
  f.chart->reloadData();
  f.chart->primaryAxis()->trackballLabelStyle()->setVisible(true);
  f.loop->runUntilIdle();
  const Point at = f.pointOf(*candles, 15);
  f.touches().down(0, {at.x, f.plot().midY()}).wait(0.6);
  ASSERT_TRUE(trackball->isActive());
  ASSERT_EQ(trackball->trackballPointsInfo()->size(), 5u);  // four prices and the SMA
  auto image = f.snapshot();
  ASSERT_TRUE(image);
  image->writePng(testing::behaviorOutputPath("trackball_candle_indicator.png"));
  // The grouped box fills with the candle's colour behind its five lines.
  const auto& first = trackball->actualPointInfos().front();
  const Rect box = first->labelGroupBackgroundRect();
  EXPECT_GE(box.size.height, 5 * 12);
  const auto inside = test_support::rgbOf(image->pixelAtPoint({box.minX() + 2, box.midY()}));
  const auto& want = *first->color();
  EXPECT_NEAR(inside.r, want.red() * 255, 40);
  EXPECT_NEAR(inside.g, want.green() * 255, 40);
  f.touches().up(0);
}

}  // namespace
}  // namespace kr
