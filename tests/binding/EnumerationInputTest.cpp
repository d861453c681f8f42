// Enumeration values outside the engine's members pass through the proxies unchanged, and the
// charts that carry them still lay out and draw. Every enumeration property a proxy can set is a
// row of the table below; each value is set on every row at once, read back, and the charts,
// their behaviours and a range navigator are drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "binding/generated/AllProxies.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace iOS = Kestrune::KrChart::iOS;
using plat::ns::Value;

namespace {

// Shared by the series and the indicators. The navigator's range uses it too, as a number of days.
constexpr std::int64_t kPoints = 8;
// Seconds in a day, the step between two points on a date axis.
constexpr double kDay = 86400;

// Series and indicators handed to the engine as they stand; points with every value filled, so
// each kind (financial and MACD included) finds what it reads. Dates where the axis asks for
// them.
class Source : public iOS::KRChartDataSourceBase<Source> {
 public:
  // Filled by Charts before the source is given to its chart, because a chart asks for its series
  // as soon as it gets a new data source.
  std::vector<std::shared_ptr<iOS::KRSeries>> series;
  std::vector<std::shared_ptr<iOS::KRTechnicalIndicator>> indicators;
  bool dates = false;

  std::int64_t NumberOfSeriesInChart(const std::shared_ptr<iOS::KRChart>&) override {
    return static_cast<std::int64_t>(series.size());
  }
  std::shared_ptr<iOS::KRSeries> ChartSeriesAtIndex(const std::shared_ptr<iOS::KRChart>&,
                                                    std::int64_t index) override {
    // An index outside the list answers null instead of reading past the vector. The null chart
    // passed along does no harm, as the count does not look at it.
    return index >= 0 && index < NumberOfSeriesInChart(nullptr) ? series[index] : nullptr;
  }
  std::int64_t ChartNumberOfDataPointsForSeriesAtIndex(const std::shared_ptr<iOS::KRChart>&,
                                                       std::int64_t) override {
    return kPoints;
  }
  std::shared_ptr<iOS::KRChartDataPoint> ChartDataPointAtIndexForSeriesAtIndex(
      const std::shared_ptr<iOS::KRChart>&, std::int64_t point, std::int64_t) override {
    // The series index is not used: each series of a chart gets the same values, in a new point
    // object for each question.
    return Point(point);
  }
  std::int64_t NumberOfIndicatorsInChart(const std::shared_ptr<iOS::KRChart>&) override {
    return static_cast<std::int64_t>(indicators.size());
  }
  std::shared_ptr<iOS::KRTechnicalIndicator> ChartIndicatorAtIndex(
      const std::shared_ptr<iOS::KRChart>&, std::int64_t index) override {
    return index >= 0 && index < NumberOfIndicatorsInChart(nullptr) ? indicators[index] : nullptr;
  }
  std::int64_t ChartNumberOfDataPointsForIndicatorAtIndex(const std::shared_ptr<iOS::KRChart>&,
                                                          std::int64_t) override {
    return kPoints;
  }
  std::shared_ptr<iOS::KRChartDataPoint> ChartDataPointAtIndexForIndicatorAtIndex(
      const std::shared_ptr<iOS::KRChart>&, std::int64_t point, std::int64_t) override {
    return Point(point);
  }

 private:
  std::shared_ptr<iOS::KRChartDataPoint> Point(std::int64_t i) const {
    // Spreads the values without randomness: for i from 0 to 7 the remainders are 0, 2, 4, 1, 3,
    // 0, 2, 4, so y runs 10, 12, 14, 11, 13, 10, 12, 14. The values at y + 3 and y - 3 then stay
    // between 7 and 17.
    const double y = 10 + static_cast<double>((i * 7) % 5);
    // On a date axis point i lies i days after time 0; elsewhere x is the plain index.
    const Value x = dates ? Value::date(static_cast<double>(i) * kDay) : Value::number(i);
    auto point = std::make_shared<iOS::KRChartDataPoint>(x, Value::number(y), Value::number(y + 3),
                                                         Value::number(y - 3), Value::number(y + 1),
                                                         Value::number(100));
    // The constructor takes x and five further values; the plain y is set separately.
    point->SetYValue(Value::number(y));
    return point;
  }
};

// Four charts (cartesian with every behaviour, date-time, circular, polar) and a range navigator
// whose content is the date-time chart, all in one window.
struct Charts {
  // Declared first and so destroyed last, after the charts and sources below. The frames given in
  // the constructor fit its 640 by 480 points.
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, 640, 480));

  std::shared_ptr<iOS::KRChart> cartesian = std::make_shared<iOS::KRChart>();
  // Kept as a member because a chart does not keep its data source: without an owner here it would
  // be gone before the first drawing.
  std::shared_ptr<Source> cartesianSource = std::make_shared<Source>();
  std::shared_ptr<iOS::KRCategoryAxis> category = std::make_shared<iOS::KRCategoryAxis>();
  std::shared_ptr<iOS::KRNumericalAxis> numerical = std::make_shared<iOS::KRNumericalAxis>();
  std::shared_ptr<iOS::KRChartNumericalStripLine> band =
      std::make_shared<iOS::KRChartNumericalStripLine>();
  std::shared_ptr<iOS::KRColumnSeries> column = std::make_shared<iOS::KRColumnSeries>();
  std::shared_ptr<iOS::KRBarSeries> bar = std::make_shared<iOS::KRBarSeries>();
  std::shared_ptr<iOS::KRStackingColumnSeries> stackingColumn =
      std::make_shared<iOS::KRStackingColumnSeries>();
  std::shared_ptr<iOS::KRStackingBarSeries> stackingBar =
      std::make_shared<iOS::KRStackingBarSeries>();
  std::shared_ptr<iOS::KRLineSeries> line = std::make_shared<iOS::KRLineSeries>();
  std::shared_ptr<iOS::KRMACDIndicator> macd = std::make_shared<iOS::KRMACDIndicator>();
  std::shared_ptr<iOS::KRChartTooltipBehavior> tooltip =
      std::make_shared<iOS::KRChartTooltipBehavior>();
  std::shared_ptr<iOS::KRChartTrackballBehavior> trackball =
      std::make_shared<iOS::KRChartTrackballBehavior>();
  std::shared_ptr<iOS::KRChartZoomPanBehavior> zoomPan =
      std::make_shared<iOS::KRChartZoomPanBehavior>();

  std::shared_ptr<iOS::KRChart> timeline = std::make_shared<iOS::KRChart>();
  std::shared_ptr<Source> timelineSource = std::make_shared<Source>();
  std::shared_ptr<iOS::KRDateTimeAxis> dateTime = std::make_shared<iOS::KRDateTimeAxis>();
  std::shared_ptr<iOS::KRChartDateTimeStripLine> period =
      std::make_shared<iOS::KRChartDateTimeStripLine>();
  std::shared_ptr<iOS::KRLineSeries> dateLine = std::make_shared<iOS::KRLineSeries>();

  std::shared_ptr<iOS::KRChart> circular = std::make_shared<iOS::KRChart>();
  std::shared_ptr<Source> circularSource = std::make_shared<Source>();
  std::shared_ptr<iOS::KRPieSeries> pie = std::make_shared<iOS::KRPieSeries>();
  std::shared_ptr<iOS::KRChart> pyramidChart = std::make_shared<iOS::KRChart>();
  std::shared_ptr<Source> pyramidSource = std::make_shared<Source>();
  std::shared_ptr<iOS::KRPyramidSeries> pyramid = std::make_shared<iOS::KRPyramidSeries>();

  std::shared_ptr<iOS::KRChart> polar = std::make_shared<iOS::KRChart>();
  std::shared_ptr<Source> polarSource = std::make_shared<Source>();
  std::shared_ptr<iOS::KRRadarSeries> radar = std::make_shared<iOS::KRRadarSeries>();

  std::shared_ptr<iOS::KRDateTimeRangeNavigator> navigator =
      std::make_shared<iOS::KRDateTimeRangeNavigator>();
  // The navigator has a chart and a source of its own, apart from the timeline's, so that one
  // chart view is not needed in two places.
  std::shared_ptr<iOS::KRChart> navigatorContent = std::make_shared<iOS::KRChart>();
  std::shared_ptr<Source> navigatorSource = std::make_shared<Source>();
  std::shared_ptr<iOS::KRAreaSeries> navigatorArea = std::make_shared<iOS::KRAreaSeries>();

  Charts() {
    cartesian->SetPrimaryAxis(category);
    cartesian->SetSecondaryAxis(numerical);
    band->SetStart(4);
    band->SetWidth(2);
    band->LabelStyle();  // made now, so that its alignments are there to set
    numerical->AddStripLine(band);
    // Columns, bars and both stacking kinds share one chart, so the DataMarkerPosition rows of all
    // four are drawn in the same pass.
    cartesianSource->series = {column, bar, stackingColumn, stackingBar, line};
    cartesianSource->indicators = {macd};
    // Labels and markers are turned on so that the rows for label position, label content and
    // marker type have something to act on when the chart is drawn.
    line->DataMarker()->SetShowLabel(true);
    line->DataMarker()->SetShowMarker(true);
    cartesian->AddChartBehavior(tooltip);
    cartesian->AddChartBehavior(trackball);
    cartesian->AddChartBehavior(zoomPan);
    Install(cartesian, cartesianSource, {0, 0, 320, 240});

    // Must come before Install, which hands over the source: the points read then have to be
    // dates, to match the date-time axis.
    timelineSource->dates = true;
    timeline->SetPrimaryAxis(dateTime);
    timeline->SetSecondaryAxis(std::make_shared<iOS::KRNumericalAxis>());
    // A repeating strip from day 1 up to day 6, which gives the RepeatEveryType and WidthType rows
    // something to work on.
    period->SetStart(Value::date(kDay));
    period->SetWidth(1);
    period->SetRepeatEvery(2);
    period->SetRepeatUntil(Value::date(6 * kDay));
    dateTime->AddStripLine(period);
    timelineSource->series = {dateLine};
    Install(timeline, timelineSource, {320, 0, 320, 240});

    circularSource->series = {pie};
    pie->DataMarker()->SetShowLabel(true);
    Install(circular, circularSource, {0, 240, 160, 160});
    pyramidSource->series = {pyramid};
    Install(pyramidChart, pyramidSource, {160, 240, 160, 160});
    polar->SetPrimaryAxis(std::make_shared<iOS::KRCategoryAxis>());
    polar->SetSecondaryAxis(std::make_shared<iOS::KRNumericalAxis>());
    polarSource->series = {radar};
    Install(polar, polarSource, {320, 240, 160, 160});

    navigatorSource->dates = true;
    navigatorContent->SetPrimaryAxis(std::make_shared<iOS::KRDateTimeAxis>());
    navigatorContent->SetSecondaryAxis(std::make_shared<iOS::KRNumericalAxis>());
    navigatorSource->series = {navigatorArea};
    // Not done through Install, as this chart's view becomes the navigator's content and is not
    // added to the window by itself.
    navigatorContent->SetDataSource(navigatorSource);
    navigator->SetMinimum(Value::date(0));
    // 8 days of 86400 seconds, so 691200. The last point lies on day 7, inside the range.
    navigator->SetMaximum(Value::date(static_cast<double>(kPoints) * kDay));
    navigator->SetContent(navigatorContent->NativeView());
    // Takes the lowest 80 points of the window, just under the charts that end at 400.
    navigator->NativeView()->setFrame({0, 400, 640, 80});
    window->addSubview(navigator->NativeView());
    window->makeKeyAndVisible();
  }

  // Call it once the chart's axes and the source's lists are in place, since setting the data
  // source already makes the chart ask for them.
  void Install(const std::shared_ptr<iOS::KRChart>& chart, const std::shared_ptr<Source>& source,
               const plat::cg::Rect& frame) {
    chart->NativeView()->setFrame(frame);
    chart->SetDataSource(source);
    window->addSubview(chart->NativeView());
  }

  // Reloads what the engine caches from the settings, lays everything out and draws it; the
  // behaviours show at a point inside the cartesian plot.
  std::shared_ptr<plat::cg::Image> Draw(plat::ns::RunLoop& loop) {
    // Includes the navigator's chart, which is not a direct subview of the window but caches its
    // settings like the others.
    for (const auto& chart : {cartesian, timeline, circular, pyramidChart, polar, navigatorContent})
      chart->ReloadData();
    // The first run finishes the layout, so that the behaviours find points at the place they are
    // shown; the run after them lets what they show be laid out before the snapshot.
    loop.runUntilIdle();
    // The middle of the cartesian chart's 320 by 240 frame.
    trackball->Show({160, 120});
    tooltip->ShowAnimated({160, 120}, false);
    loop.runUntilIdle();
    auto image = window->snapshot();
    // Hidden again so that the next value starts from charts without them; the picture has been
    // taken by now.
    trackball->Hide();
    tooltip->Hide(false);
    return image;
  }
};

// One enumeration property: a name for failure messages and the two ways to reach it. The charts
// are passed in on each call, so the table itself holds none of them.
struct Row {
  const char* name;
  std::function<void(Charts&, std::int32_t)> set;
  std::function<std::int32_t(Charts&)> get;
};

// The object is pasted in as text and evaluated on each call, so it must be written in terms of c,
// the name of the lambdas' parameter. ENUM_ROW(c.line, LegendIcon) gets the name
// "c.line.LegendIcon", calls SetLegendIcon to write and LegendIcon to read. A property whose
// setter does not follow that pattern will not compile here.
#define ENUM_ROW(object, Property)                                                                \
  Row {                                                                                           \
#object "." #Property,                                                                        \
        [](Charts & c,                                                                            \
           std::int32_t                                                                           \
               value) { (object)->Set##Property(value); }, [](Charts &                            \
                                                              c) { return (object)->Property(); } \
  }

// A new property needs a row here and, to be drawn as well, an object in Charts that uses it.
// Where a row goes through a style, the style is fetched anew for the write and for the read, so
// the value has to outlast a single fetch.
std::vector<Row> Rows() {
  return {
      ENUM_ROW(c.category, EdgeLabelsDrawingMode),
      ENUM_ROW(c.numerical, LabelsIntersectAction),
      ENUM_ROW(c.numerical, EdgeLabelsVisibilityMode),
      ENUM_ROW(c.category, LabelPlacement),
      ENUM_ROW(c.numerical, RangePadding),
      ENUM_ROW(c.dateTime, IntervalType),
      ENUM_ROW(c.dateTime, ActualIntervalType),
      ENUM_ROW(c.dateTime, AutoScrollingDeltaType),
      ENUM_ROW(c.dateTime, RangePadding),
      ENUM_ROW(c.numerical->MajorTickStyle(), TickPosition),
      ENUM_ROW(c.numerical->MinorTickStyle(), TickPosition),
      ENUM_ROW(c.category->LabelStyle(), LabelsPosition),
      ENUM_ROW(c.period, RepeatEveryType),
      ENUM_ROW(c.period, WidthType),
      ENUM_ROW(c.band->LabelStyle(), HorizontalAlignment),
      ENUM_ROW(c.band->LabelStyle(), VerticalAlignment),
      ENUM_ROW(c.tooltip, Animation),
      ENUM_ROW(c.tooltip, Position),
      ENUM_ROW(c.trackball, LabelDisplayMode),
      ENUM_ROW(c.zoomPan, ZoomMode),
      ENUM_ROW(c.trackball->MarkerStyle(), MarkerType),
      ENUM_ROW(c.macd, MacdType),
      ENUM_ROW(c.navigator, TooltipDisplayMode),
      ENUM_ROW(c.navigator->MajorScaleStyle(), Position),
      ENUM_ROW(c.navigator->MinorScaleStyle(), Position),
      ENUM_ROW(c.navigator->LeftThumbStyle(), Shape),
      ENUM_ROW(c.navigator->RightThumbStyle(), Shape),
      ENUM_ROW(c.line, LegendIcon),
      ENUM_ROW(c.column, DataMarkerPosition),
      ENUM_ROW(c.bar, DataMarkerPosition),
      ENUM_ROW(c.stackingColumn, DataMarkerPosition),
      ENUM_ROW(c.stackingBar, DataMarkerPosition),
      ENUM_ROW(c.pie, ConnectorLineType),
      ENUM_ROW(c.pie, DataMarkerPosition),
      ENUM_ROW(c.pyramid, PyramidMode),
      ENUM_ROW(c.radar, DrawType),
      ENUM_ROW(c.line->DataMarker()->LabelStyle(), LabelPosition),
      ENUM_ROW(c.pie->DataMarker()->LabelStyle(), LabelPosition),
      ENUM_ROW(c.cartesian->Legend(), DockPosition),
      ENUM_ROW(c.cartesian->Legend(), Orientation),
      ENUM_ROW(c.cartesian->ColorModel(), Palette),
      ENUM_ROW(c.line->DataMarker(), LabelContent),
      ENUM_ROW(c.line->DataMarker(), MarkerType),
  };
}

class EnumerationInputTest : public ::testing::Test {
 protected:
  // One pixel to a point, whatever scale was set before. The screen is shared by the whole test
  // program, hence the reset in TearDown.
  void SetUp() override { plat::ui::Screen::main().setScale(1); }
  void TearDown() override { plat::ui::Screen::main().reset(); }
  // A member of the fixture, so it exists before the test body makes its charts and is destroyed
  // after they are gone.
  plat::ns::ScopedVirtualRunLoop loop;
};

TEST_F(EnumerationInputTest, ValuesOutsideTheMembersPassThroughAndTheChartsStillDraw) {
  Charts charts;
  // Without a visible legend its DockPosition and Orientation rows would be set and read back but
  // not drawn.
  charts.cartesian->Legend()->SetVisible(true);
  const auto rows = Rows();
  // Each member of the longest enumeration, then the two ends no member reaches.
  std::vector<std::int32_t> values;
  for (std::int32_t member = 0; member <= 8; ++member)
    values.push_back(member);
  values.push_back(-1);
  // With 0 to 8 and -1 this makes eleven rounds, and the same charts go through them all. Each
  // round overwrites the values of the one before.
  values.push_back(std::numeric_limits<std::int32_t>::max());
  for (const std::int32_t value : values) {
    SCOPED_TRACE("value " + std::to_string(value));
    // All rows are written before the first is read, so a setter that disturbs another row's
    // property shows up in the loop below.
    for (const auto& row : rows)
      row.set(charts, value);
    // A mismatch is noted and the loop goes on, so one run names each row that fails for this
    // value.
    for (const auto& row : rows)
      EXPECT_EQ(row.get(charts), value) << row.name;
    auto image = charts.Draw(loop.loop());
    // This one stops the test, as the picture is used just below. Only its existence is checked,
    // not what it shows.
    ASSERT_TRUE(image);
    // Pictures are written for -1 and 2147483647 alone, to be looked at by eye; the first is named
    // "binding-enumeration--1.png". The build has to define KR_TEST_OUTPUT_DIR as a string.
    if (value < 0 || value > 8)
      image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/binding-enumeration-" +
                      std::to_string(value) + ".png");
  }
}

}  // namespace
