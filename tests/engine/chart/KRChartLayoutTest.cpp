/*
 * Checks where a layout pass puts the title band, legend, axes, plot area, series and adornment
 * layer of a chart, and what it flags for redrawing. The fixture holds a chart in a 300 by 450
 * window with a virtual run loop. A test changes properties or loads a data source, which leaves a
 * layout pending, then runs the loop and reads the resulting rectangles, flags, call log or
 * pixels. With insets of 10 points the room to share out is (10, 10, 280, 430), and many expected
 * values are worked out from that. Fakes stand in for the legend view and the axis layout where a
 * test needs their sizes to be known exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/behaviors/KRChartBehavior.h"
#include "engine/chart/KRAdornmentLayer.h"
#include "engine/chart/KRChart.h"
#include "engine/chart/KRLegendItem.h"
#include "engine/chart/KRLegendViewInterface.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartAxisLayout.h"
#include "engine/core/KRChartLegend.h"
#include "engine/core/KRChartTitle.h"
#include "engine/core/KRTitleLabel.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/engine/core/ChartTestSupport.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;
using testing::CallLog;
using testing::TestDataSource;
using testing::TestIndicator;
using testing::TestSeries;

// A legend view of a fixed size that records its measurements.
class FakeLegendView : public plat::ui::View, public KRLegendViewInterface {
 public:
  void setChartLegend(const std::shared_ptr<KRChartLegend>& legend) override { legend_ = legend; }
  void setChart(const std::weak_ptr<KRChart>& chart) override { chart_ = chart; }
  // Keeps the last rectangle offered, so a test can tell which area the chart measured the legend
  // against.
  Size measure(const Rect& rect) override {
    ++measures;
    measuredIn = rect;
    return size;
  }

  // A legend docked at the side takes the 60 from the clip width, and one docked at the top or
  // bottom takes the 30 from its height.
  Size size{60, 30};
  int measures = 0;
  Rect measuredIn;
  std::shared_ptr<KRChartLegend> legend_;
  std::weak_ptr<KRChart> chart_;
};

// An axis layout that puts the plot area at a fixed place in the clip rectangle.
class FakeAxisLayout : public KRChartAxisLayout {
 public:
  // The chart is held weakly because it is handed this layout in turn; a strong pointer here could
  // keep both alive.
  explicit FakeAxisLayout(std::weak_ptr<KRChart> chart) : chart_(std::move(chart)) {}
  std::shared_ptr<plat::ca::Layer> axisLayoutLayer() const override { return layer; }
  // Returns nothing: the result goes back to the chart through setSeriesClipRect, in coordinates
  // relative to the clip rectangle.
  void measure(const Size& size) override {
    measuredSize = size;
    if (auto chart = chart_.lock()) chart->setSeriesClipRect(plot);
  }

  std::shared_ptr<plat::ca::Layer> layer = std::make_shared<plat::ca::Layer>();
  // Relative to the clip rectangle. With the clip at (10, 10) this becomes (30, 15, 100, 200) in
  // the chart.
  Rect plot{20, 5, 100, 200};
  Size measuredSize;
  std::weak_ptr<KRChart> chart_;
};

// Counts the orientation notices it receives, so that a test can tell one notice from none or from
// several.
class LoggingBehavior : public KRChartBehavior {
 public:
  void didOrientationChanged() override { ++orientationChanges; }
  int orientationChanges = 0;
};

// Declaration order matters here: the loop comes first, so it exists before the window and chart
// are built and is destroyed after them. The chart is made without a frame and gets its 300 by 450
// size from the window in the first layout.
class KRChartLayoutTest : public ::testing::Test {
 protected:
  KRChartLayoutTest() { window->addSubview(chart); }

  // Setting properties leaves the work pending; it is carried out here, drawing included. Tests
  // that want to see redraw flags before drawing clears them call the window's layoutTree()
  // instead.
  void layout() { loop->runUntilIdle(); }

  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(Rect(0, 0, 300, 450));
  std::shared_ptr<KRChart> chart = KRChart::make();
  std::shared_ptr<TestDataSource> source = std::make_shared<TestDataSource>();
  CallLog log;
};

TEST_F(KRChartLayoutTest, SegmentsBeforeRangesSeriesBySeriesThenIndicators) {
  source->series = {TestSeries::make("A", &log), TestSeries::make("B", &log)};
  source->setPoints(0, {{1, 1}, {2, 2}});
  source->setPoints(1, {{1, 3}});
  // The indicator count is an optional part of a data source, so the test source has to list it
  // for the chart to ask for indicators.
  source->optional = {std::string(KRChartDataSource::kNumberOfIndicatorsInChart)};
  auto indicator = TestIndicator::make("I", &log);
  // Set before the load to show that the load takes the flag back from an indicator without
  // points, which is why the first pass logs nothing for I.
  indicator->setNeedToCreateSegments(true);
  source->indicators = {indicator};
  chart->setDataSource(source);
  // The load itself logs the reload of the indicator, so the log is emptied to leave just the
  // calls of the layout pass.
  log.clear();
  layout();
  // The work goes series by series: both steps of A are done before B starts, rather than all
  // segments first and all ranges after.
  EXPECT_EQ(log, (std::vector<std::string>{"create A", "range A", "create B", "range B"}));

  // The indicator had no points at reload, so it had nothing to create; flag it now.
  log.clear();
  indicator->setNeedToCreateSegments(true);
  chart->setNeedsLayout();
  layout();
  EXPECT_EQ(log, (std::vector<std::string>{"create I"}));
  // The pass resets the flag once the segments exist; if it stayed set, the next pass would build
  // them again.
  EXPECT_FALSE(indicator->needToCreateSegments());
  EXPECT_EQ(indicator->layerFrame(), chart->seriesClipRect());

  // Nothing flagged: nothing rebuilt.
  log.clear();
  chart->setNeedsLayout();
  layout();
  EXPECT_TRUE(log.empty());
}

TEST_F(KRChartLayoutTest, TitleBandAndGaps) {
  auto& title = *chart->title();
  title.setText("Quarterly");
  title.setBorderWidth(2);
  layout();
  // The title is given no font here, so this names the one it has by default. The family matters:
  // this one gets 1.15 times the measured text height, another family gets the plain height.
  const auto font = plat::text::Font::named("Helvetica Neue", 15);
  const double text = plat::text::measureText("Quarterly", font.get()).height;
  // Scaled text, insets of 5 above and below, and a 2-point border on both edges. The cast narrows
  // the sum as the chart does: a sum of 34.7 becomes about 34.7000008, which EXPECT_DOUBLE_EQ
  // would not accept as equal to 34.7.
  const double band = static_cast<float>(text * 1.15 + 5 + 5 + 4);
  EXPECT_DOUBLE_EQ(chart->titleBackgroundRect().size.height, band);
  EXPECT_EQ(chart->titleBackgroundRect().origin, Point(10, 10));
  // The clip rectangle starts below the top inset of 10, the band and a gap of 10, and loses the
  // band and the gap from its height of 430.
  EXPECT_DOUBLE_EQ(chart->chartClipRect().origin.y, 10 + band + 10);
  EXPECT_DOUBLE_EQ(chart->chartClipRect().size.height, 430 - band - 10);
  // The text starts at x 22 and y 15 and is 256 wide. The border is taken off horizontally but not
  // vertically: the height gives up just the two 5-point insets.
  EXPECT_EQ(chart->titleAliasView()->frame(), Rect(10 + 10 + 2, 10 + 5, 280 - 20 - 4, band - 10));
  EXPECT_EQ(chart->titleAlias()->text(), "Quarterly");

  // Another family: the plain text height.
  title.setFont(plat::text::Font::named("DejaVu Sans", 15));
  layout();
  const double plain = plat::text::measureText("Quarterly", title.font().get()).height;
  EXPECT_DOUBLE_EQ(chart->titleBackgroundRect().size.height, static_cast<float>(plain + 5 + 5 + 4));

  // No text: no band, no gap.
  title.setText("");
  layout();
  EXPECT_EQ(chart->titleBackgroundRect(), Rect{});
  // With the band goes the gap under it, so the whole area inside the insets returns: 300 - 20 by
  // 450 - 20.
  EXPECT_EQ(chart->chartClipRect(), Rect(10, 10, 280, 430));
}

TEST_F(KRChartLayoutTest, TitleBandNeverExceedsTheRoomLeft) {
  chart->title()->setText("Tall");
  // Insets of 500 above and below ask for over 1000 points where 430 are left. The band is cut to
  // 430, and the text frame, which would come to 430 - 1000, must stop at zero.
  chart->title()->setEdgeInsets({500, 0, 500, 0});
  layout();
  EXPECT_DOUBLE_EQ(chart->titleBackgroundRect().size.height, 430);
  EXPECT_GE(chart->chartClipRect().size.height, 0);
  EXPECT_GE(chart->titleAliasView()->frame().size.height, 0);
}

TEST_F(KRChartLayoutTest, LegendDocksTakeTheirRoom) {
  auto legendView = std::make_shared<FakeLegendView>();
  chart->setLegendView(legendView);
  // Both links are in place as soon as the view is set, before any layout pass has run.
  EXPECT_EQ(legendView->legend_, chart->legend());
  EXPECT_EQ(legendView->chart_.lock(), chart);
  auto series = TestSeries::make("A");
  source->series = {series};
  chart->setDataSource(source);
  chart->title()->setText("T");
  chart->legend()->setVisible(true);
  layout();
  // One series gives one legend item. This has to hold before the cases run, since the gap of a
  // top legend depends on there being items.
  ASSERT_EQ(chart->legendItems().size(), 1u);
  const double band = chart->titleBackgroundRect().size.height;
  // The lower edge of the title band, from which the clip rectangles below are counted; h is the
  // height remaining under it.
  const double top = 10 + band;

  struct Case {
    KRLegendDockPosition dock;
    KRLegendPlacement placement;
    Rect clip;
  };
  const double h = 430 - band;
  // The legend is 60 by 30. Outside at the bottom it costs its 30 and the title gap of 10, so h -
  // 40 is left. Outside on the left it moves x from 10 to 70 and leaves 280 - 60 = 220 of the
  // width. A floating legend takes nothing.
  const Case cases[] = {
      // A top legend with items replaces the title gap by its own 5-point gap.
      {KRLegendDockPosition::Top, KRLegendPlacement::Outside, {10, top + 30 + 5, 280, h - 35}},
      {KRLegendDockPosition::Bottom, KRLegendPlacement::Outside, {10, top + 10, 280, h - 40}},
      {KRLegendDockPosition::Left, KRLegendPlacement::Outside, {70, top + 10, 220, h - 10}},
      {KRLegendDockPosition::Right, KRLegendPlacement::Outside, {10, top + 10, 220, h - 10}},
      {KRLegendDockPosition::Floating, KRLegendPlacement::Outside, {10, top + 10, 280, h - 10}},
      // Inside: no room taken; the top gap still applies.
      {KRLegendDockPosition::Top, KRLegendPlacement::Inside, {10, top + 5, 280, h - 5}},
      {KRLegendDockPosition::Bottom, KRLegendPlacement::Inside, {10, top + 10, 280, h - 10}},
  };
  for (const Case& c : cases) {
    chart->legend()->setDockPosition(c.dock);
    chart->legend()->setPlacement(c.placement);
    legendView->measures = 0;
    // Asked for explicitly, so that a case gets its pass even if the setters above change nothing.
    chart->setNeedsLayout();
    layout();
    EXPECT_EQ(chart->chartClipRect(), c.clip)
        << static_cast<int>(c.dock) << " " << static_cast<int>(c.placement);
    EXPECT_GE(legendView->measures, 1) << static_cast<int>(c.dock);
    // An inside legend is measured once the plot area is known, and only an outside one
    // consumes the legend refresh.
    if (c.placement == KRLegendPlacement::Inside) {
      EXPECT_EQ(legendView->measuredIn, chart->chartClipRect());
    }
    EXPECT_EQ(chart->requiredLegendRefresh(), c.placement == KRLegendPlacement::Inside)
        << static_cast<int>(c.dock);
  }

  // A hidden legend is not measured and its items are rebuilt at every pass.
  chart->legend()->setVisible(false);
  layout();
  // The pass that hides the legend is left out of the count; the check is on a later pass with the
  // legend already hidden.
  legendView->measures = 0;
  chart->setNeedsLayout();
  layout();
  EXPECT_EQ(legendView->measures, 0);
  EXPECT_TRUE(chart->requiredLegendRefresh());
}

TEST_F(KRChartLayoutTest, AxisLayoutGivesThePlotAreaInChartCoordinates) {
  auto axisLayout = std::make_shared<FakeAxisLayout>(chart);
  chart->setCartesianAxisLayout(axisLayout);
  auto series = TestSeries::make("A");
  auto hidden = TestSeries::make("hidden");
  hidden->setVisible(false);
  source->series = {series, hidden};
  source->setPoints(0, {{1, 1}});
  chart->setDataSource(source);
  layout();
  // The layout is offered the size of the clip rectangle, not that of the whole view.
  EXPECT_EQ(axisLayout->measuredSize, Size(280, 430));
  // The axis layer covers the whole chart, so axes can draw in the room around the plot area.
  EXPECT_EQ(axisLayout->layer->frame(), Rect(0, 0, 300, 450));
  // The plot of the fake, (20, 5), moved by the clip origin (10, 10).
  const Rect plot(30, 15, 100, 200);
  EXPECT_EQ(chart->seriesClipRect(), plot);
  EXPECT_EQ(series->layerFrame(), plot);
  // A hidden series is passed over when frames are given out, so its frame stays empty.
  EXPECT_EQ(hidden->layerFrame(), Rect{});
  EXPECT_EQ(chart->stripLinesLayer()->frame(), plot);
}

TEST_F(KRChartLayoutTest, AxesTakeTheirRoomFromTheClipRectangle) {
  chart->setPrimaryAxis(KRNumericalAxis::make());
  chart->setSecondaryAxis(KRNumericalAxis::make());
  auto series = TestSeries::make("A");
  source->series = {series};
  source->setPoints(0, {{0, 5}, {10, 50}});
  chart->setDataSource(source);
  layout();
  const Rect clip = chart->chartClipRect();
  const Rect plot = chart->seriesClipRect();
  EXPECT_EQ(clip, Rect(10, 10, 280, 430));
  EXPECT_GT(plot.origin.x, clip.origin.x);  // the y axis' labels on the left
  EXPECT_LT(plot.size.height, clip.size.height);
  // The plot area may touch the lower edge of the clip rectangle but must not reach past it.
  EXPECT_LE(plot.origin.y + plot.size.height, clip.origin.y + clip.size.height);
  EXPECT_EQ(series->layerFrame(), plot);

  // Every pass places the plot area afresh: it does not drift.
  chart->setNeedsLayout();
  layout();
  // The clip origin is added to a fresh result. Adding it to the stored plot area would move the
  // plot by 10 points a pass.
  EXPECT_EQ(chart->seriesClipRect(), plot);
  // A layout that places nothing leaves the clip rectangle.
  chart->setCartesianAxisLayout(nullptr);
  chart->setNeedsLayout();
  layout();
  // Without a layout the plot area falls back to the clip rectangle; the area found by the earlier
  // passes does not survive.
  EXPECT_EQ(chart->seriesClipRect(), clip);
}

TEST_F(KRChartLayoutTest, TitleObservedByAnAxisRelaysTheChartWhenItsTextChanges) {
  const auto axis = KRNumericalAxis::make();
  chart->setPrimaryAxis(axis);
  chart->setSecondaryAxis(KRNumericalAxis::make());
  auto series = TestSeries::make("A");
  source->series = {series};
  source->setPoints(0, {{0, 5}, {10, 50}});
  chart->setDataSource(source);
  // This title belongs to the test, not to the chart. The axis is its observer, so a change has to
  // travel from the title to the axis and from there to the chart.
  KRChartTitle title;
  title.setObserver(axis);
  layout();
  // Without a settled chart, the flag checked after the text change could be left over from the
  // load.
  ASSERT_FALSE(chart->needsLayout());
  series->setRequiredSeriesRefresh(false);

  title.setText("Year");
  EXPECT_TRUE(chart->needsLayout());
  EXPECT_TRUE(series->requiredSeriesRefresh());
  layout();
  EXPECT_FALSE(chart->needsLayout());
}

TEST_F(KRChartLayoutTest, PolarAndPieAreas) {
  source->series = {TestSeries::makePolar("polar")};
  chart->setDataSource(source);
  chart->setEdgeInsets({20, 30, 20, 30});
  layout();
  EXPECT_EQ(chart->areaType(), KRChartAreaType::Polar);
  // The centre is relative to the clip rectangle: insets of 20 and 30 leave 240 by 410, and half
  // of that is (120, 205), with no origin added.
  EXPECT_EQ(chart->polarSeriesCenter(), Point(120, 205));
  EXPECT_EQ(chart->seriesClipRect(), chart->chartClipRect());

  auto pie = TestSeries::makeAccumulation("pie");
  source->series = {pie};
  // The data source object is the same as before, and setting it again would load nothing, so the
  // reload is called directly.
  chart->reloadData();
  // A rectangle no layout would produce. An accumulation chart leaves the plot area alone and
  // frames its series by the clip rectangle, so these numbers must come through unchanged.
  chart->setSeriesClipRect({1, 2, 3, 4});
  chart->setEdgeInsets({10, 10, 10, 10});
  layout();
  EXPECT_EQ(chart->areaType(), KRChartAreaType::Accumulation);
  EXPECT_EQ(chart->seriesClipRect(), Rect(1, 2, 3, 4));
  EXPECT_EQ(pie->layerFrame(), chart->chartClipRect());
}

TEST_F(KRChartLayoutTest, APanStepRedrawsWhatMovedButNotTheTitleOrTheOtherAreasAxes) {
  const auto x = KRNumericalAxis::make();
  chart->setPrimaryAxis(x);
  chart->setSecondaryAxis(KRNumericalAxis::make());
  const auto& title = chart->title();
  title->setText("Readings");
  auto series = TestSeries::make("A");
  source->series = {series};
  source->setPoints(0, {{0, 5}, {10, 50}, {20, 10}});
  chart->setDataSource(source);
  // Zooming in first gives the later change of position something to move.
  x->setZoomFactor(0.5f);
  layout();
  const auto& titleLayer = chart->titleAliasView()->layer();
  // Shows that the title has been drawn once; otherwise a clear redraw flag further down would
  // prove little.
  ASSERT_TRUE(titleLayer->contents());

  x->setZoomPosition(0.25f);
  // Lays out without drawing, so the redraw flags raised by the pan can still be read. Running the
  // loop here would draw the layers and clear them.
  window->layoutTree();
  EXPECT_TRUE(chart->cartesianAxisLayout()->axisLayoutLayer()->needsDisplay());
  EXPECT_TRUE(series->seriesRenderingSurface()->needsDisplay());
  EXPECT_FALSE(titleLayer->needsDisplay());
  EXPECT_FALSE(chart->polarAxisLayout()->axisLayoutLayer()->needsDisplay());
  // Draws what the pan flagged, so the title check that follows starts from clear flags.
  layout();

  title->setText("Other readings");
  window->layoutTree();
  // The counterpart of the check after the pan: the title layer does get flagged when its own text
  // changes.
  EXPECT_TRUE(titleLayer->needsDisplay());
}

TEST_F(KRChartLayoutTest, AxesOfTheAreaLeftBehindAreCleared) {
  chart->setPrimaryAxis(KRNumericalAxis::make());
  chart->setSecondaryAxis(KRNumericalAxis::make());
  source->series = {TestSeries::makePolar("polar")};
  source->setPoints(0, {{0, 5}, {10, 50}});
  chart->setDataSource(source);
  layout();
  // Kept across the change of area type, so the layer of the polar axes can still be checked once
  // the chart has turned cartesian.
  const auto& polarLayer = chart->polarAxisLayout()->axisLayoutLayer();
  ASSERT_TRUE(polarLayer->contents());

  chart->setPrimaryAxis(KRNumericalAxis::make());
  chart->setSecondaryAxis(KRNumericalAxis::make());
  source->series = {TestSeries::make("A")};
  source->setPoints(0, {{0, 5}, {10, 50}});
  chart->reloadData();
  layout();
  EXPECT_EQ(chart->areaType(), KRChartAreaType::Cartesian);
  // If the old drawing stayed, the polar axes would still show along with the cartesian ones.
  EXPECT_FALSE(polarLayer->contents());
  EXPECT_TRUE(chart->cartesianAxisLayout()->axisLayoutLayer()->contents());
}

TEST_F(KRChartLayoutTest, AdornmentLayerStaysOnTopAndFillsTheView) {
  layout();
  const auto& sublayers = chart->layer()->sublayers();
  ASSERT_FALSE(sublayers.empty());
  EXPECT_EQ(sublayers.back(), chart->adornmentLayer());
  EXPECT_EQ(chart->adornmentLayer()->frame(), Rect(0, 0, 300, 450));

  auto late = std::make_shared<plat::ca::Layer>();
  // A layer added now goes above the adornments, and the order is put right by the next layout
  // pass, not at once.
  chart->addSublayer(late);
  EXPECT_NE(chart->layer()->sublayers().back(), chart->adornmentLayer());
  chart->setNeedsLayout();
  layout();
  EXPECT_EQ(chart->layer()->sublayers().back(), chart->adornmentLayer());

  // While the trackball shows a custom view the adornments are not redrawn.
  chart->setIsCustomTrackballView(true);
  // Calls the layer step directly, without the drawing that would follow in the loop and clear the
  // flag under test.
  chart->layoutSublayersOfLayer(*chart->layer());
  EXPECT_FALSE(chart->adornmentLayer()->needsDisplay());
  chart->setIsCustomTrackballView(false);
  chart->layoutSublayersOfLayer(*chart->layer());
  EXPECT_TRUE(chart->adornmentLayer()->needsDisplay());
}

TEST_F(KRChartLayoutTest, OrientationChangesReachTheBehaviours) {
  auto behavior = std::make_shared<LoggingBehavior>();
  chart->addChartBehavior(behavior);
  layout();
  // The first pass takes note of the orientation without reporting it as a change.
  EXPECT_EQ(behavior->orientationChanges, 0);
  auto& screen = plat::ui::Screen::main();
  // The main screen is shared by the whole process, so its orientation is put back once the pass
  // is done; otherwise it would carry over into later tests.
  const auto before = screen.orientation();
  screen.setOrientation(plat::ui::DeviceOrientation::LandscapeLeft);
  chart->setNeedsLayout();
  layout();
  screen.setOrientation(before);
  EXPECT_EQ(behavior->orientationChanges, 1);
  EXPECT_EQ(chart->deviceOrientation(),
            static_cast<int>(plat::ui::DeviceOrientation::LandscapeLeft));
}

TEST_F(KRChartLayoutTest, TinyViewsLayOutWithoutNegativeRectangles) {
  // Insets of 10 on both sides leave 5 - 20 = -15 by 3 - 20 = -17, so without a lower limit of
  // zero both sizes would turn negative. The title's own insets and border would take off still
  // more.
  chart->setFrame({0, 0, 5, 3});
  chart->title()->setText("T");
  chart->title()->setBorderWidth(4);
  chart->legend()->setVisible(true);
  source->series = {TestSeries::make("A")};
  chart->setDataSource(source);
  layout();
  const Rect clip = chart->chartClipRect();
  EXPECT_GE(clip.size.width, 0);
  EXPECT_GE(clip.size.height, 0);
  EXPECT_GE(chart->titleAliasView()->frame().size.width, 0);
  EXPECT_GE(chart->titleAliasView()->frame().size.height, 0);
  // Drawing has to cope with the empty rectangles as well, not just the layout.
  EXPECT_NO_THROW(window->snapshot());
}

TEST_F(KRChartLayoutTest, TitleBoxIsDrawnBeneathTheLayers) {
  chart->setFrame({0, 0, 200, 120});
  chart->setBackgroundColor(plat::cg::Color::whiteColor());
  auto& title = *chart->title();
  title.setText("Sales");
  title.setBackgroundColor(plat::cg::Color::rgba(1, 0, 0));
  title.setBorderColor(plat::cg::Color::rgba(0, 0, 1));
  title.setBorderWidth(2);
  title.setTextColor(plat::cg::Color::blackColor());
  layout();
  auto image = window->snapshot();
  ASSERT_TRUE(image);
  // The picture is written for people to look at; no check reads it back. The build has to define
  // the output directory.
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/chart_title_box.png");

  const Rect band = chart->titleBackgroundRect();
  // The sample points below, such as the one 8 points under the top edge, have to fall inside the
  // band.
  ASSERT_GT(band.size.height, 10);
  // The border is a 2-point line inside the band's edges.
  EXPECT_EQ(image->pixelAtPoint({band.origin.x + 1, band.origin.y + band.size.height / 2}),
            0xff0000ffu);
  EXPECT_EQ(image->pixelAtPoint({band.origin.x + band.size.width - 1, band.origin.y + 8}),
            0xff0000ffu);
  EXPECT_EQ(image->pixelAtPoint({band.origin.x + 40, band.origin.y + 1}), 0xff0000ffu);
  // Red inside, left of the centred text; white outside the band.
  EXPECT_EQ(image->pixelAtPoint({band.origin.x + 6, band.origin.y + band.size.height / 2}),
            0xffff0000u);
  // The first point lies in the 10-point inset around the chart, the second 4 points into the
  // 10-point gap under the title.
  EXPECT_EQ(image->pixelAtPoint({5, 5}), 0xffffffffu);
  EXPECT_EQ(image->pixelAtPoint({100, band.origin.y + band.size.height + 4}), 0xffffffffu);
  // Dark text pixels in the middle of the band.
  int dark = 0;
  for (double x = band.origin.x; x < band.origin.x + band.size.width; x += 0.5) {
    const std::uint32_t p = image->pixelAtPoint({x, band.origin.y + band.size.height / 2});
    if (((p >> 16) & 0xff) < 80 && ((p >> 8) & 0xff) < 80) ++dark;
  }
  EXPECT_GT(dark, 3);
}

}  // namespace
}  // namespace kr
