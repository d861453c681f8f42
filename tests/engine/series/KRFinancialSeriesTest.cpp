#include "engine/series/KRFinancialSeries.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/chart/KRLegendIcon.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDrawing.h"
#include "engine/core/KRSegmentAnimations.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KRFinancialSegment.h"
#include "engine/series/KROHLCSeries.h"
#include "platform/foundation/NumberFormatter.h"
#include "tests/engine/series/ColumnChartTestSupport.h"
#include "tests/engine/series/MultiValueLabelSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using plat::ns::Value;
using test_support::kNaN;
using PointList = std::vector<std::shared_ptr<KRChartDataPoint>>;

Value financialValue(double v) {
  return std::isnan(v) ? Value::null() : Value::number(v);
}

// x = 1, 2, ...; NaN stands for the null object.
PointList ohlcPoints(const std::vector<std::array<double, 4>>& values) {
  PointList list;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto& v = values[i];
    list.push_back(KRChartDataPoint::makeWithXValueOpenHighLowAndClose(
        Value::number(static_cast<double>(i + 1)), financialValue(v[0]), financialValue(v[1]),
        financialValue(v[2]), financialValue(v[3])));
  }
  return list;
}

using OhlcChart = testing::RectangleChart<KROHLCSeries>;
using CandleChart = testing::RectangleChart<KRCandleSeries>;

TEST(KRFinancialSeriesTest, DefaultsAndLegendGlyphs) {
  auto ohlc = std::make_shared<KROHLCSeries>();
  EXPECT_TRUE(ohlc->isSideBySide());
  EXPECT_FLOAT_EQ(ohlc->width(), 0.8f);
  EXPECT_EQ(ohlc->spacing(), 0);
  EXPECT_EQ(ohlc->lineWidth(), 2);
  EXPECT_EQ(ohlc->seriesName(), "");
  EXPECT_NEAR(ohlc->bullFillColor()->red(), 0.565, 1e-9);
  EXPECT_NEAR(ohlc->bearFillColor()->red(), 0.757, 1e-9);
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(*ohlc), &KRDrawOHLCIcon);
  auto candle = std::make_shared<KRCandleSeries>();
  EXPECT_EQ(candle->borderWidth(), 2);
  EXPECT_EQ(candle->borderColor(), Color::clearColor());
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(*candle), &KRDrawCandleIcon);
  // Non-finite widths and spacings are refused.
  ohlc->setWidth(NAN);
  ohlc->setSpacing(INFINITY);
  EXPECT_FLOAT_EQ(ohlc->width(), 0.8f);
  EXPECT_EQ(ohlc->spacing(), 0);
}

TEST(KRFinancialSeriesTest, ValueListsRangesAndSeeds) {
  // Point 2 lacks its close: its valid values still count in the range.
  OhlcChart f(std::in_place, {ohlcPoints({{5, 9, 2, 7}, {6, 12, 4, kNaN}, {1, 3, -1, 2}})});
  f.render();
  const auto& s = *f.series[0];
  ASSERT_EQ(s.closeValues().size(), 3u);
  EXPECT_EQ(s.highValues()[1], 12);
  EXPECT_TRUE(std::isnan(s.closeValues()[1]));
  ASSERT_TRUE(s.yRange());
  EXPECT_EQ(s.yRange()->start(), -1);
  EXPECT_EQ(s.yRange()->end(), 12);
  // Side by side on a padded numerical axis: half a slot of room each side.
  EXPECT_NEAR(s.xRange()->start(), 0.5, 1e-9);
  EXPECT_NEAR(s.xRange()->end(), 3.5, 1e-9);
  EXPECT_FLOAT_EQ(s.sumOfHighValues(), 24);
  EXPECT_FLOAT_EQ(s.sumOfLowValues(), 6);

  // All values negative: the maximum stays at its FLT_MIN seed; no valid
  // value at all: the unset range.
  OhlcChart negative(std::in_place,
                     {ohlcPoints({{-5, -1, -9, -3}}), ohlcPoints({{kNaN, kNaN, kNaN, kNaN}})});
  negative.render();
  EXPECT_EQ(negative.series[0]->yRange()->end(), static_cast<double>(FLT_MIN));
  EXPECT_TRUE(negative.series[1]->yRange()->isUnset());
}

TEST(KRFinancialSeriesTest, BullAndBearByThePreviousCompleteClose) {
  struct Case {
    const char* name;
    std::vector<std::array<double, 4>> points;
    std::vector<int> bear;  // 1 bear, 0 bull, -1 empty
  };
  const std::vector<Case> cases = {
      {"closes 10 12 12 11",
       {{9, 13, 8, 10}, {9, 13, 8, 12}, {9, 13, 8, 12}, {9, 13, 8, 11}},
       {0, 0, 0, 1}},
      {"a missing close makes the next point bull",
       {{9, 13, 8, 12}, {9, 13, 8, kNaN}, {9, 13, 8, 10}},
       {0, -1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OhlcChart f(std::in_place, {ohlcPoints(c.points)});
    f.render();
    const auto& s = *f.series[0];
    ASSERT_EQ(s.segments().size(), c.bear.size());
    for (std::size_t i = 0; i < c.bear.size(); ++i) {
      const auto segment = f.segment<KRFinancialSegment>(0, i);
      EXPECT_EQ(segment->isEmpty(), c.bear[i] < 0) << i;
      if (c.bear[i] < 0) continue;
      EXPECT_EQ(segment->color(), c.bear[i] ? s.bearFillColor() : s.bullFillColor()) << i;
    }
  }
  // A new bull colour recolours the bars in place; an explicit series colour
  // overrides both.
  OhlcChart f(std::in_place, {ohlcPoints(cases[0].points)});
  f.render();
  auto& s = *f.series[0];
  const auto segment = f.segment<KRFinancialSegment>(0, 0);
  s.setBullFillColor(Color::blueColor());
  EXPECT_EQ(segment->color(), Color::blueColor());
  EXPECT_EQ(f.segment<KRFinancialSegment>(0, 3)->color(), s.bearFillColor());
  s.setColor(Color::greenColor());
  EXPECT_EQ(f.segment<KRFinancialSegment>(0, 3)->color(), Color::greenColor());
}

TEST(KRFinancialSeriesTest, TicksKeepTheirSidesOnAnInversedAxis) {
  for (bool inversed : {false, true}) {
    SCOPED_TRACE(inversed ? "inversed" : "plain");
    OhlcChart f(std::in_place, {ohlcPoints({{5, 9, 2, 7}})}, false, false);
    f.x->setIsInversed(inversed);
    f.chart->setDataSource(f.source);
    f.render();
    const auto segment = f.segment<KRFinancialSegment>(0, 0);
    const auto slot = *f.series[0]->getSideBySideInfo();
    EXPECT_NEAR(segment->openStart().x, 1 + (inversed ? slot.end() : slot.start()), 1e-9);
    EXPECT_NEAR(segment->closeEnd().x, 1 + (inversed ? slot.start() : slot.end()), 1e-9);
    EXPECT_EQ(segment->openStart().y, 5);
    EXPECT_EQ(segment->high(), Point(1, 9));
    // On screen the open tick stays left of the bar.
    EXPECT_LT(segment->openStartPoint().x, segment->highPoint().x);
  }
}

TEST(KRFinancialSeriesTest, CandleColoursWickAndBody) {
  // open 12 close 10 (falling); open 10 close 12 with high 9 low 8 (the
  // wick spans all four values).
  CandleChart f(std::in_place, {ohlcPoints({{12, 14, 9, 10}, {10, 9, 8, 12}})});
  f.render("candle_geometry");
  auto& s = *f.series[0];
  const auto falling = f.segment<KRCandleSegment>(0, 0);
  const auto rising = f.segment<KRCandleSegment>(0, 1);
  EXPECT_EQ(falling->color(), Color::whiteColor());
  EXPECT_EQ(falling->candleBorderColor(), s.bullFillColor());
  EXPECT_EQ(rising->color(), s.bullFillColor());
  EXPECT_EQ(rising->high().y, 12);
  EXPECT_EQ(rising->low().y, 8);
  // The body spans the slot between open and close.
  EXPECT_NEAR(std::fabs(rising->right() - rising->left()),
              std::fabs(s.transformVisiblePointForXValueAndYValue(2.4, 0).x -
                        s.transformVisiblePointForXValueAndYValue(1.6, 0).x),
              1e-4);
  s.setBorderColor(Color::redColor());
  EXPECT_EQ(falling->candleBorderColor(), Color::redColor());
  EXPECT_EQ(rising->candleBorderColor(), Color::redColor());
}

TEST(KRFinancialSeriesTest, SegmentMakersTakeSixPointsAndTheColours) {
  auto candles = std::make_shared<KRCandleSeries>();
  candles->setAlpha(0.5f);
  const Point high{1, 9}, low{1, 2}, openStart{0.6, 4}, openEnd{1, 4}, closeStart{1, 7},
      closeEnd{1.4, 7};
  // The OHLC maker gives a plain figure even on a candle series.
  const auto bar =
      candles
          ->financialSegmentWithHighValueLowValueOpenStartValueOpenEndValueCloseStartValueCloseEndValueInterior(
              high, low, openStart, openEnd, closeStart, closeEnd, Color::redColor());
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->className(), "KRFinancialSegment");
  EXPECT_EQ(bar->openStart(), openStart);
  EXPECT_EQ(bar->closeEnd(), closeEnd);
  EXPECT_EQ(bar->high(), high);
  EXPECT_EQ(bar->color(), Color::redColor());
  EXPECT_EQ(bar->alpha(), 0.5f);
  EXPECT_EQ(bar->series(), candles);
  const auto candle =
      candles
          ->candleSegmentWithHighValueLowValueOpenStartValueOpenEndValueCloseStartValueCloseEndValueInteriorBorderColor(
              high, low, openStart, openEnd, closeStart, closeEnd, Color::whiteColor(),
              Color::blueColor());
  ASSERT_TRUE(candle);
  EXPECT_EQ(candle->low(), low);
  EXPECT_EQ(candle->color(), Color::whiteColor());
  EXPECT_EQ(candle->candleBorderColor(), Color::blueColor());
}

TEST(KRFinancialSeriesTest, HitTestsOfBarsAndCandles) {
  OhlcChart ohlc(std::in_place, {ohlcPoints({{20, 80, 10, 60}})});
  ohlc.render();
  CandleChart candle(std::in_place, {ohlcPoints({{40, 80, 10, 50}})});
  candle.render();
  for (KRSeries* s : {static_cast<KRSeries*>(ohlc.series[0].get()),
                      static_cast<KRSeries*>(candle.series[0].get())}) {
    SCOPED_TRACE(s->className());
    const Point origin = s->layerFrame().origin;
    const Point mid = s->transformVisiblePointForXValueAndYValue(1, 30);
    auto at = [&](double dx) { return Point(mid.x + dx + origin.x, mid.y + origin.y); };
    EXPECT_EQ(s->dataPointIndexAtPoint(at(0)), 0);
    // Beside the high-low line, outside the body and the ticks.
    EXPECT_EQ(s->dataPointIndexAtPoint(at(14)), 0);
    EXPECT_EQ(s->dataPointIndexAtPoint(at(-16)), 2);
  }
}

TEST(KRFinancialSeriesTest, TooltipTextAndMissingValues) {
  auto series = std::make_shared<KROHLCSeries>();
  const auto complete = ohlcPoints({{1.5, 4, 1, 2}});
  EXPECT_EQ(series->tooltipLabelAtDataPointLabelFormatter(*complete[0], nullptr),
            " Open\t: 1.5\n High \t: 4\n Low \t: 1\n Close\t: 2");
  const auto missing = ohlcPoints({{1, 4, 1, kNaN}});
  EXPECT_FALSE(series->tooltipLabelAtDataPointLabelFormatter(*missing[0], nullptr));
}

TEST(KRFinancialSeriesTest, InsertAndRemoveKeepTheValueListsInStep) {
  OhlcChart f(std::in_place, {ohlcPoints({{1, 2, 0, 1}, {3, 4, 2, 3}})});
  f.render();
  auto& s = *f.series[0];
  f.source->points[0].insert(f.source->points[0].begin() + 1, ohlcPoints({{7, 9, 6, 8}})[0]);
  EXPECT_TRUE(s.insertDataPointAtIndex(1));
  ASSERT_EQ(s.openValues().size(), 3u);
  EXPECT_EQ(s.openValues()[1], 7);
  EXPECT_EQ(s.closeValues()[2], 3);
  // Out-of-range indexes change nothing.
  EXPECT_FALSE(s.insertDataPointAtIndex(9));
  EXPECT_FALSE(s.removeDataPointAtIndex(-1));
  EXPECT_TRUE(s.removeDataPointAtIndex(0));
  EXPECT_EQ(s.highValues(), (std::vector<double>{9, 4}));
  EXPECT_EQ(s.lowValues().size(), s.dataPointCount());
  f.render();
  EXPECT_EQ(s.segments().size(), 2u);
}

TEST(KRFinancialSeriesTest, SpacingChangeLaysTheSlotsOutAgain) {
  OhlcChart f(std::in_place, {ohlcPoints({{1, 2, 0, 1}}), ohlcPoints({{1, 2, 0, 1}})});
  f.render();
  const auto before = *f.series[1]->getSideBySideInfo();
  f.series[0]->setSpacing(0.5);
  f.render();
  // The second slot keeps its place; the first shrinks inside its own.
  EXPECT_NEAR(f.series[1]->getSideBySideInfo()->start(), before.start(), 1e-9);
  EXPECT_NEAR(f.series[0]->getSideBySideInfo()->end() - f.series[0]->getSideBySideInfo()->start(),
              (before.end() - before.start()) / 2, 1e-9);
}

TEST(KRFinancialSeriesTest, FiguresGrowAlongTheValueDirection) {
  for (bool transposed : {false, true}) {
    OhlcChart f(std::in_place, {ohlcPoints({{1, 2, 0, 1}})}, false, false);
    f.series[0]->setIsTransposed(transposed);
    f.series[0]->setEnableAnimation(true);
    f.chart->setDataSource(f.source);
    f.render();
    // The figures grow in the series' one layer, drawn frame by frame from a progress of 0 (the
    // entry animation test compares what they look like on the way with a layer per figure).
    const auto layer = f.series[0]->segmentsAnimationLayer();
    ASSERT_TRUE(layer);
    EXPECT_FALSE(f.segment<KRFinancialSegment>(0, 0)->actualAnimationLayer());
    const auto progress = layer->presentationValue(kKRSegmentsProgressKey);
    ASSERT_TRUE(progress);
    EXPECT_NEAR(std::get<double>(*progress), 0, 1e-9);
    plat::ns::RunLoop::main().advance(2);
    plat::ns::RunLoop::main().runUntilIdle();
    f.render();
    EXPECT_FALSE(f.series[0]->segmentsAnimationLayer());
    EXPECT_FALSE(f.segment<KRFinancialSegment>(0, 0)->enableAnimation());
  }
}

}  // namespace
}  // namespace kr

namespace kr {
namespace {

// Opens the label placement of the financial family to the test.
template <class S>
class LabelledFinancial : public S {
 public:
  using KRFinancialSeries::labelCorner;
};

TEST(KRFinancialSeriesLabelTest, InnerAndOuterSidesByKind) {
  const auto points = ohlcPoints({{10, 14, 8, 12}});
  testing::RectangleChart<LabelledFinancial<KROHLCSeries>> bars(std::in_place, {points});
  testing::RectangleChart<LabelledFinancial<KRCandleSeries>> candles(std::in_place, {points});
  bars.render();
  candles.render();
  const plat::cg::Size size{20, 10};
  using P = KRDataMarkerLabelPosition;
  auto& ohlc = *bars.series[0];
  auto& candle = *candles.series[0];
  // OHLC: the inner open label right of its tick, the close label left.
  EXPECT_GT(ohlc.labelCorner(100, 100, 0, KRFinancialSeries::kOpen, size, P::Inner).x, 100);
  EXPECT_LT(ohlc.labelCorner(100, 100, 0, KRFinancialSeries::kClose, size, P::Inner).x, 80);
  // A rising candle: the inner open label above its mark, the outer below.
  EXPECT_LT(candle.labelCorner(100, 100, 0, KRFinancialSeries::kOpen, size, P::Inner).y, 90);
  EXPECT_GT(candle.labelCorner(100, 100, 0, KRFinancialSeries::kOpen, size, P::Outer).y, 100);
  EXPECT_EQ(candle.labelCorner(100, 100, 0, KRFinancialSeries::kHigh, size, P::Auto),
            Point(90, 95));
}

// The label pass against the label table: a percentage goes through the label formatter, the
// open label keeps the view flag of the label before it while the others clear it, and an empty
// text still gets its connector.
TEST(KRFinancialSeriesLabelTest, PassFormatsPercentagesKeepsTheViewFlagAndDrawsConnectors) {
  testing::RectangleChart<testing::RecordingLabels<KROHLCSeries>> f(
      std::in_place, {ohlcPoints({{10, 20, 5, 15}, {30, 60, 15, 45}})});
  auto delegate = std::make_shared<testing::ScriptedLabelDelegate>();
  f.chart->setDelegate(delegate);
  auto& s = *f.series[0];
  s.dataMarker()->setShowLabel(true);
  s.dataMarker()->setShowMarker(true);
  f.render();

  s.dataMarker()->setLabelContent(KRDataMarkerLabelContent::Percentage);
  s.dataMarker()->labelStyle()->setLabelFormatter(plat::ns::NumberFormatter::make("0.000"));
  s.runLabelPass();
  EXPECT_EQ(s.texts, (std::vector<std::string>{"25.000%", "25.000%", "25.000%", "25.000%",
                                               "75.000%", "75.000%", "75.000%", "75.000%"}));

  // Views for point 0's close and low labels: the high label after the close clears the flag,
  // point 1's open label keeps the low label's, its close clears it.
  delegate->views = {false, true, false, true, false, false, false, false};
  s.runLabelPass();
  EXPECT_EQ(s.placedAsView,
            (std::vector<bool>{false, true, false, true, true, false, false, false}));

  delegate->views.clear();
  delegate->emptyTexts = true;
  s.dataMarker()->connectorLineStyle()->setConnectorHeight(10);
  s.runLabelPass();
  EXPECT_EQ(s.connectors, 8);
  EXPECT_TRUE(s.texts.empty());
}

}  // namespace
}  // namespace kr
