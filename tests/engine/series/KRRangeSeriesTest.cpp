#include "engine/series/KRRangeSeries.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/axes/KRDateTimeAxis.h"
#include "engine/chart/KRLegendIcon.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDrawing.h"
#include "engine/core/KRSegmentAnimations.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KRColumnSegment.h"
#include "engine/series/KROHLCSeries.h"
#include "engine/series/KRRangeAreaSeries.h"
#include "engine/series/KRRangeColumnSeries.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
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
using RangeAreas = testing::RectangleChart<KRRangeAreaSeries>;
using RangeColumns = testing::RectangleChart<KRRangeColumnSeries>;

// (high, low) pairs at x = 1, 2, ... (or "A", "B", ...); NaN stands for the
// null object.
PointList rangePoints(const std::vector<std::pair<double, double>>& values,
                      bool categoryX = false) {
  auto value = [](double v) { return std::isnan(v) ? Value::null() : Value::number(v); };
  PointList list;
  for (std::size_t i = 0; i < values.size(); ++i) {
    list.push_back(KRChartDataPoint::makeWithXValueHighAndLow(
        RangeAreas::xValueAt(i, categoryX), value(values[i].first), value(values[i].second)));
  }
  return list;
}

TEST(KRRangeSeriesTest, DefaultsAndLegendGlyphs) {
  auto area = std::make_shared<KRRangeAreaSeries>();
  EXPECT_FLOAT_EQ(area->alpha(), 0.6f);
  EXPECT_EQ(area->borderWidth(), 2);
  EXPECT_EQ(area->borderColor(), Color::clearColor());
  EXPECT_FALSE(area->isSideBySide());
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(*area), &KRDrawAreaIcon);
  auto column = std::make_shared<KRRangeColumnSeries>();
  EXPECT_TRUE(column->isSideBySide());
  EXPECT_FLOAT_EQ(column->width(), 0.8f);
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(*column), &KRDrawRectangle);
  // The tooltip text, none with a missing value.
  const auto points = rangePoints({{5, 2}, {kNaN, 2}});
  EXPECT_EQ(area->tooltipLabelAtDataPointLabelFormatter(*points[0], nullptr), "High : 5\rLow : 2");
  EXPECT_FALSE(area->tooltipLabelAtDataPointLabelFormatter(*points[1], nullptr));
}

TEST(KRRangeSeriesTest, AreaRunsSplitAtAnyMissingValue) {
  RangeAreas f(std::in_place, {rangePoints({{5, 1}, {6, 2}, {kNaN, 3}, {7, 4}, {8, 5}})});
  f.render("range_area_runs");
  const auto& s = *f.series[0];
  ASSERT_EQ(s.segments().size(), 2u);
  const auto second = std::dynamic_pointer_cast<KRRangeAreaSegment>(s.segments()[1]);
  EXPECT_EQ(second->index(), 1);
  EXPECT_EQ(second->xValues(), (std::vector<double>{4, 5}));
  EXPECT_EQ(second->lowValues(), (std::vector<double>{4, 5}));
  // The low value of the incomplete point still counts in the range; the
  // range area is not padded.
  EXPECT_EQ(*s.yRange(), KRDoubleRange(1, 8));
  EXPECT_EQ(*s.xRange(), KRDoubleRange(1, 5));
}

TEST(KRRangeSeriesTest, AreaHitsMarksAndTheBand) {
  RangeAreas f(std::in_place, {rangePoints({{20, 10}, {30, 12}, {25, 5}})});
  f.render();
  auto& s = *f.series[0];
  const Point origin = s.layerFrame().origin;
  double hx = 0, hy = 0;
  s.positionsAtIndexWithXAndHigh(1, hx, hy);
  EXPECT_EQ(s.dataPointIndexAtPoint({hx + origin.x, hy + 10 + origin.y}), 1);
  // Inside the band, between points 1 and 2 but nearer 2.
  const Point inside = s.transformVisiblePointForXValueAndYValue(2.7, 15);
  const Point location{inside.x + origin.x, inside.y + origin.y};
  EXPECT_EQ(s.dataPointIndexAtPoint(location), 4);
  EXPECT_TRUE(s.isSeriesContainsPoint(location));
  EXPECT_EQ(s.tooltipDataPointIndex(), 2);
  // Above the band it is not in the series.
  const Point above = s.transformVisiblePointForXValueAndYValue(2.7, 40);
  EXPECT_FALSE(s.isSeriesContainsPoint({above.x + origin.x, above.y + origin.y}));
}

TEST(KRRangeSeriesTest, ColumnsSpanTheirSlotFromLowToHigh) {
  RangeColumns f(std::in_place, {rangePoints({{5, 1}, {kNaN, 2}, {8, 3}})});
  f.render("range_columns");
  auto& s = *f.series[0];
  ASSERT_EQ(s.segments().size(), 3u);
  const auto first = f.segment<KRColumnSegment>(0, 0);
  EXPECT_NEAR(first->x1(), 0.6, 1e-6);
  EXPECT_NEAR(first->x2(), 1.4, 1e-6);
  EXPECT_EQ(first->y1(), 5);
  EXPECT_EQ(first->y2(), 1);
  EXPECT_TRUE(f.segment<KRColumnSegment>(0, 1)->isEmpty());
  // The next point's marks come from its own segment.
  double x = 0, y = 0;
  s.positionsAtIndexWithXAndHigh(1, x, y);
  EXPECT_TRUE(std::isnan(x));
  s.positionsAtIndexWithXAndLow(2, x, y);
  EXPECT_NEAR(y, f.y->pointForValue(3), 1e-6);
  EXPECT_NEAR(x, s.transformVisiblePointForXValueAndYValue(3, 0).x, 1e-6);
  // Spacing keeps the middle of the slot, laid out again.
  s.setSpacing(0.5);
  f.render();
  EXPECT_NEAR(f.segment<KRColumnSegment>(0, 0)->x1(), 0.8, 1e-6);
  EXPECT_NEAR(f.segment<KRColumnSegment>(0, 0)->x2(), 1.2, 1e-6);
}

TEST(KRRangeSeriesTest, RangesFromTheirSeeds) {
  RangeColumns f(std::in_place,
                 {rangePoints({{-1, -5}, {-2, -3}}, true), rangePoints({{kNaN, kNaN}}, true)},
                 true);
  f.render();
  // All negative: the maximum stays at FLT_MIN; no value: unset.
  EXPECT_EQ(f.series[0]->yRange()->end(), static_cast<double>(FLT_MIN));
  EXPECT_EQ(f.series[0]->yRange()->start(), -5);
  EXPECT_TRUE(f.series[1]->yRange()->isUnset());
  // A side-by-side series on a category axis: half a slot each side.
  EXPECT_EQ(*f.series[0]->xRange(), KRDoubleRange(-0.5, 1.5));
}

TEST(KRRangeSeriesTest, ColumnsGrowFromTheMiddleAndAreasWipeIn) {
  RangeColumns columns(std::in_place, {rangePoints({{8, 2}})}, false, false);
  columns.series[0]->setEnableAnimation(true);
  columns.chart->setDataSource(columns.source);
  columns.render();
  // The columns grow in the series' one layer, drawn frame by frame from a progress of 0 (what
  // they look like on the way is compared with a layer per column in the entry animation test).
  const auto layer = columns.series[0]->segmentsAnimationLayer();
  ASSERT_TRUE(layer);
  EXPECT_FALSE(columns.segment<KRColumnSegment>(0, 0)->actualAnimationLayer());
  const auto progress = layer->presentationValue(kKRSegmentsProgressKey);
  ASSERT_TRUE(progress);
  EXPECT_NEAR(std::get<double>(*progress), 0, 1e-9);
  plat::ns::RunLoop::main().advance(2);
  plat::ns::RunLoop::main().runUntilIdle();
  columns.render();
  // At the end the series layer draws the columns still.
  EXPECT_FALSE(columns.series[0]->segmentsAnimationLayer());
  EXPECT_FALSE(columns.segment<KRColumnSegment>(0, 0)->enableAnimation());

  RangeAreas areas(std::in_place, {rangePoints({{8, 2}, {9, 3}})}, false, false);
  areas.series[0]->setEnableAnimation(true);
  areas.series[0]->setAnimationDuration(1);
  areas.chart->setDataSource(areas.source);
  areas.render();
  // The bands wipe in together, in the series' one animation layer.
  const auto band = areas.series[0]->segmentsAnimationLayer();
  ASSERT_TRUE(band);
  EXPECT_FALSE(areas.series[0]->segments().at(0)->actualAnimationLayer());
  EXPECT_NEAR(band->presentation().bounds.size.width, 0, 1e-9);
  plat::ns::RunLoop::main().advance(2);
  plat::ns::RunLoop::main().runUntilIdle();
  areas.render();
  EXPECT_FALSE(band->hasAnimations());
  EXPECT_FALSE(areas.series[0]->segments().at(0)->enableAnimation());
}

// Range and financial kinds over six days of January 1950 on a date-time axis: the x range and
// the axis show those days, not a span up to 1970.
TEST(KRRangeSeriesTest, DaysBefore1970ShowThoseDays) {
  constexpr double kJan1st1950 = -631152000;
  constexpr double kDay = 86400;
  PointList points;
  for (int d = 0; d < 6; ++d) {
    points.push_back(KRChartDataPoint::makeWithXValueOpenHighLowAndClose(
        Value::date(kJan1st1950 + d * kDay), Value::number(4), Value::number(8 + d),
        Value::number(2), Value::number(5)));
    points.back()->setYValue(Value::number(5));
  }
  const struct {
    const char* name;
    const char* file;
    std::shared_ptr<KRSeries> series;
  } kinds[] = {{"range area", "range_area", std::make_shared<KRRangeAreaSeries>()},
               {"range column", "range_column", std::make_shared<KRRangeColumnSeries>()},
               {"ohlc", "ohlc", std::make_shared<KROHLCSeries>()},
               {"candle", "candle", std::make_shared<KRCandleSeries>()}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    RangeAreas f({}, false, false);
    auto dates = KRDateTimeAxis::make();
    f.chart->setPrimaryAxis(dates);
    f.source->seriesList = {kind.series};
    f.source->points = {points};
    f.chart->setDataSource(f.source);
    f.render(std::string("days_1950_") + kind.file);
    ASSERT_TRUE(kind.series->xRange());
    EXPECT_LE(kind.series->xRange()->end(), kJan1st1950 + 6 * kDay);
    EXPECT_GE(kind.series->xRange()->start(), kJan1st1950 - kDay);
    ASSERT_TRUE(dates->visibleRange());
    EXPECT_LE(dates->visibleRange()->end(), kJan1st1950 + 8 * kDay);
    EXPECT_GE(dates->visibleRange()->start(), kJan1st1950 - 2 * kDay);
  }
}

}  // namespace
}  // namespace kr

namespace kr {
namespace {

// Opens the label placement of the range family to the test.
class LabelledRangeArea : public KRRangeAreaSeries {
 public:
  using KRRangeSeries::labelConnectorEnd;
  using KRRangeSeries::labelCorner;
};

TEST(KRRangeSeriesLabelTest, HighAndLowLabelsByPositionAndOrder) {
  testing::RectangleChart<LabelledRangeArea> f(std::in_place,
                                               {rangePoints({{20, 10}, {10, 20}, {30, kNaN}})});
  f.render();
  auto& s = *f.series[0];
  const plat::cg::Size size{20, 10};
  using P = KRDataMarkerLabelPosition;
  struct Case {
    P position;
    std::int64_t index;
    std::size_t kind;
    bool above;
  };
  // Auto: the high label above its mark, the low label below; Inner the
  // reverse; a reversed point swaps them.
  const Case cases[] = {{P::Auto, 0, KRRangeSeries::kHigh, true},
                        {P::Auto, 0, KRRangeSeries::kLow, false},
                        {P::Inner, 0, KRRangeSeries::kHigh, false},
                        {P::Inner, 0, KRRangeSeries::kLow, true},
                        {P::Auto, 1, KRRangeSeries::kHigh, false}};
  for (const auto& c : cases) {
    const Point corner = s.labelCorner(100, 100, c.index, c.kind, size, c.position);
    EXPECT_EQ(corner.y < 100 - size.height / 2, c.above)
        << static_cast<int>(c.position) << " " << c.index << " " << c.kind;
    EXPECT_EQ(corner.x, 90);
  }
  EXPECT_EQ(s.labelCorner(100, 100, 0, KRRangeSeries::kLow, size, P::Center), Point(90, 95));
  // With the default rotation the high label's connector rises, the low
  // label's falls.
  s.dataMarker()->connectorLineStyle()->setConnectorHeight(10);
  const float angle = (90 / -360.0f + 1.0f) * 6.28f;
  EXPECT_NEAR(s.labelConnectorEnd(100, 100, 0, KRRangeSeries::kHigh, angle).y, 90, 0.1);
  EXPECT_NEAR(s.labelConnectorEnd(100, 100, 0, KRRangeSeries::kLow, angle).y, 110, 0.1);
}

// The label pass against the label table: a percentage goes through the label formatter, the
// high label keeps the view flag of the label before it while the low label clears it, and an
// empty text still gets its connector.
TEST(KRRangeSeriesLabelTest, PassFormatsPercentagesKeepsTheViewFlagAndDrawsConnectors) {
  testing::RectangleChart<testing::RecordingLabels<KRRangeAreaSeries>> f(
      std::in_place, {rangePoints({{20, 10}, {30, 15}})});
  auto delegate = std::make_shared<testing::ScriptedLabelDelegate>();
  f.chart->setDelegate(delegate);
  auto& s = *f.series[0];
  s.dataMarker()->setShowLabel(true);
  s.dataMarker()->setShowMarker(true);
  f.render();

  s.dataMarker()->setLabelContent(KRDataMarkerLabelContent::Percentage);
  s.dataMarker()->labelStyle()->setLabelFormatter(plat::ns::NumberFormatter::make("0.000"));
  s.runLabelPass();
  EXPECT_EQ(s.texts, (std::vector<std::string>{"40.000%", "40.000%", "60.000%", "60.000%"}));

  // Views for point 0's low label only: point 1's high label keeps the flag, its low clears it.
  delegate->views = {false, true, false, false};
  s.runLabelPass();
  EXPECT_EQ(s.placedAsView, (std::vector<bool>{false, true, true, false}));

  delegate->views.clear();
  delegate->emptyTexts = true;
  s.dataMarker()->connectorLineStyle()->setConnectorHeight(10);
  s.runLabelPass();
  EXPECT_EQ(s.connectors, 4);
  EXPECT_TRUE(s.texts.empty());
}

// Records the label hooks the label pass runs and moves every box 5 points right.
class HookedRangeArea : public KRRangeAreaSeries {
 public:
  plat::cg::Point setDataMarkerLabelPositionWithXYIndexLabelTypeLabelSize(
      double x, double y, std::int64_t index, int labelType, plat::cg::Size size) override {
    const Point corner = KRRangeAreaSeries::setDataMarkerLabelPositionWithXYIndexLabelTypeLabelSize(
        x, y, index, labelType, size);
    return {corner.x + 5, corner.y};
  }
  void drawDataMarkerLabelInContextWithRectAtIndex(const std::string& text,
                                                   plat::cg::Context& context,
                                                   const plat::cg::Rect& rect,
                                                   std::int64_t index) override {
    drawn.push_back({text, rect, index});
    KRRangeAreaSeries::drawDataMarkerLabelInContextWithRectAtIndex(text, context, rect, index);
  }
  struct Label {
    std::string text;
    plat::cg::Rect rect;
    std::int64_t index;
  };
  std::vector<Label> drawn;
};

TEST(KRRangeSeriesLabelTest, TheLabelPassRunsTheOverriddenHooks) {
  testing::RectangleChart<HookedRangeArea> f(std::in_place,
                                             {rangePoints({{20, 10}, {25, 12}, {30, kNaN}})});
  auto& s = *f.series[0];
  s.dataMarker()->setShowLabel(true);
  f.render();
  // A high and a low label for each complete point; none for the last.
  ASSERT_EQ(s.drawn.size(), 4u);
  const std::vector<std::string> texts{"20", "10", "25", "12"};
  for (std::size_t k = 0; k < texts.size(); ++k) {
    EXPECT_EQ(s.drawn[k].text, texts[k]);
    EXPECT_EQ(s.drawn[k].index, static_cast<std::int64_t>(k / 2));
  }
  // The overridden corner moved the centred box of the middle point's high label.
  double x = 0, y = 0;
  s.positionsAtIndexWithXAndHigh(1, x, y);
  EXPECT_NEAR(s.drawn[2].rect.midX(), x + 5, 0.5);
}

TEST(KRRangeSeriesLabelTest, PublicLabelHooksTakeAnyLabelTypeAndIndex) {
  testing::RectangleChart<LabelledRangeArea> f(std::in_place, {rangePoints({{20, 10}})});
  f.render();
  auto& s = *f.series[0];
  s.dataMarker()->connectorLineStyle()->setConnectorHeight(10);
  const float angle = (90 / -360.0f + 1.0f) * 6.28f;
  // The public connector end is the label pass's, by label type.
  EXPECT_EQ(s.calculateConnectorLinePositionWithCenterXCenterYIndexLabelTypeSizeAndAngle(
                100, 100, 0, KRRangeSeries::kHigh, {}, angle),
            s.labelConnectorEnd(100, 100, 0, KRRangeSeries::kHigh, angle));
  EXPECT_EQ(s.calculateConnectorLinePositionWithCenterXCenterYIndexLabelTypeSizeAndAngle(
                100, 100, 0, KRRangeSeries::kLow, {}, angle),
            s.labelConnectorEnd(100, 100, 0, KRRangeSeries::kLow, angle));
  // Label types and indexes from outside that name nothing answer without touching values.
  const auto image = plat::cg::Image::create(plat::cg::Size(16, 16));
  ASSERT_TRUE(image);
  plat::cg::Context context(image);
  for (int type : {-1, 2, 1 << 30}) {
    for (std::int64_t index : {std::int64_t{-1}, std::int64_t{7}}) {
      const Point corner = s.setDataMarkerLabelPositionWithXYIndexLabelTypeLabelSize(
          100, 100, index, type, {20, 10});
      EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y));
      s.drawLineAndMarkerLabelTypeInContextWithXYAndSizeSegmentIndex("x", type, context, 100, 100,
                                                                     {20, 10}, index);
      s.drawDataMarkerLabelInContextWithRectAtIndex("x", context, {0, 0, 20, 10}, index);
    }
  }
}

}  // namespace
}  // namespace kr
