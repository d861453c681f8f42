// The trackball under a scripted long press: gathering and snapping, the
// filters of the display modes, delegate edits, custom label views, label
// rectangles, the arrangement of colliding labels, the label box nose, and a
// picture with several series.
#include "engine/behaviors/KRChartTrackballBehavior.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/axes/KRChartTrackballAxisLabelStyle.h"
#include "engine/behaviors/KRChartPointInfo.h"
#include "engine/behaviors/KRChartTooltipBehavior.h"
#include "engine/behaviors/KRChartTrackballStyles.h"
#include "engine/behaviors/KRChartTrackballView.h"
#include "engine/chart/KRChart.h"
#include "engine/series/KRColumnSeries.h"
#include "engine/series/KRLineSeries.h"
#include "engine/series/KRScatterSeries.h"
#include "engine/series/KRStackingColumnSeries.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "tests/engine/behaviors/BehaviorTestSupport.h"
#include "tests/support/PixelProbes.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;
using testing::BehaviorChart;

// A trackball whose point labels can be replaced by a view.
class ViewTrackball : public KRChartTrackballBehavior {
 public:
  bool giveView = false;
  std::shared_ptr<plat::ui::View> viewForTrackballLabel(const KRChartPointInfo&) override {
    return giveView ? std::make_shared<plat::ui::View>(Rect(0, 0, 30, 12)) : nullptr;
  }
};

class TrackballTest : public ::testing::Test {
 protected:
  TrackballTest() {
    trackball->setChart(nullptr);  // wires the styles, as make() does
    f.chart->addChartBehavior(trackball);
  }
  std::vector<std::shared_ptr<KRLineSeries>> addLines() {
    return {f.add<KRLineSeries>({3, 5, 4, 6}, plat::cg::Color::redColor()),
            f.add<KRLineSeries>({5, 6, 7, 4}, plat::cg::Color::blueColor()),
            f.add<KRLineSeries>({7, 8, 2, 5}, plat::cg::Color::rgba(0, 0.6, 0))};
  }
  // Presses at the point and keeps the finger down.
  void pressAt(Point p) {
    f.touches().down(0, p).wait(0.6);
    f.loop->runUntilIdle();
  }
  void release() { f.touches().up(0).wait(0.1); }
  const KRChartPointInfo::List& records() { return *trackball->trackballPointsInfo(); }
  // Draws the adornments into a bitmap as the layer would.
  void drawOnce() {
    auto image = plat::cg::Image::create({480, 320}, 1, plat::cg::Image::Background::White);
    plat::cg::Context context(image);
    plat::cg::Context::push(&context);
    trackball->drawInContext(context);
    plat::cg::Context::pop();
  }

  BehaviorChart f;
  std::shared_ptr<ViewTrackball> trackball = std::make_shared<ViewTrackball>();
};

TEST_F(TrackballTest, ALongPressSnapsToTheNearestXAndRecordsEveryVisiblePoint) {
  auto lines = addLines();
  f.chart->primaryAxis()->trackballLabelStyle()->setVisible(true);
  const Point second = f.pointOf(*lines[0], 1);
  pressAt({second.x + 6, f.plot().midY()});
  ASSERT_TRUE(trackball->isActive());
  ASSERT_EQ(records().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(records()[i]->index(), 1);
    EXPECT_NEAR(records()[i]->x(), second.x, 1e-6);
    EXPECT_EQ(records()[i]->series(), lines[i]);
  }
  EXPECT_EQ(records()[1]->label(), "6");
  EXPECT_NEAR(trackball->linePoint1().x, second.x, 1e-6);
  EXPECT_EQ(trackball->linePoint1().y, f.plot().minY());
  // One axis label per point, all with the same text at the same place.
  ASSERT_EQ(trackball->axisPointInfos()->size(), 3u);
  EXPECT_EQ(trackball->axisPointInfos()->front()->label(), "2");
  EXPECT_EQ(f.delegate->log, std::vector<std::string>{"trackball"});

  release();
  EXPECT_FALSE(trackball->isActive());
  EXPECT_EQ(records().size(), 3u);  // the last records stay readable
}

TEST_F(TrackballTest, APressOutsideThePlotHidesAndOnlyRecordsTheLocation) {
  addLines();
  const Point outside{f.plot().minX() - 20, f.plot().maxY() + 10};
  pressAt(outside);
  EXPECT_FALSE(trackball->isActive());
  EXPECT_EQ(trackball->locationInChart(), outside);
  release();
}

TEST_F(TrackballTest, TheNearestModeKeepsTheLabelInTheBandUnderTheFinger) {
  auto lines = addLines();
  trackball->setLabelDisplayMode(KRChartTrackballLabelDisplayMode::Nearest);
  const Point red = f.pointOf(*lines[0], 2);    // 4
  const Point green = f.pointOf(*lines[2], 2);  // 2
  pressAt({red.x, red.y + 2});
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0]->series(), lines[0]);
  f.touches().move(0, {green.x + 1, green.y - 1});
  ASSERT_EQ(records().size(), 1u);
  EXPECT_EQ(records()[0]->series(), lines[2]);
}

// In the nearest mode a stacking record beside a line takes part in the bands unless the chart
// places series side by side (or is transposed); stacked columns alone always take part.
TEST(TrackballNearestTest, StackingRecordsTakePartByThePlacementRule) {
  struct Case {
    bool sideBySide;
    bool withLine;
    std::vector<std::string> kept;
  };
  const Case cases[] = {{false, true, {"line"}},
                        {true, true, {"lower", "line"}},
                        {false, false, {"lower"}},
                        {true, false, {"lower"}}};
  for (const auto& c : cases) {
    BehaviorChart f;
    f.chart->setSideBySideSeriesPlacement(c.sideBySide);
    auto trackball = KRChartTrackballBehavior::make();
    trackball->setLabelDisplayMode(KRChartTrackballLabelDisplayMode::Nearest);
    f.chart->addChartBehavior(trackball);
    auto lower = f.add<KRStackingColumnSeries>({10, 10, 10});
    std::shared_ptr<KRSeries> upper, line;
    if (c.withLine) {
      line = f.add<KRLineSeries>({9, 9, 9});
    } else {
      upper = f.add<KRStackingColumnSeries>({5, 5, 5});
    }
    // Inside the lower column at half its height, below the line's point.
    const Point top = f.pointOf(*lower, 1);
    const double zero = f.chart->pointForValueWithAxis(0, *f.chart->secondaryAxis());
    trackball->show({top.x, (top.y + zero) / 2});
    std::vector<std::string> kept;
    for (const auto& info : *trackball->trackballPointsInfo()) {
      kept.push_back(info->series() == lower ? "lower" : info->series() == line ? "line" : "upper");
    }
    EXPECT_EQ(kept, c.kept) << c.sideBySide << c.withLine;
  }
}

TEST_F(TrackballTest, TheLayoutPassShowsAnActiveTrackballAgainAfterAnInsert) {
  auto lines = addLines();
  const Point second = f.pointOf(*lines[0], 1);
  pressAt({second.x, f.plot().midY()});
  f.delegate->log.clear();
  f.source->points[0].push_back(KRChartDataPoint::makeWithXValueAndYValue(
      plat::ns::Value::number(5), plat::ns::Value::number(1)));
  f.chart->insertDataPointAtIndexInSeriesAtIndex(4, 0);
  f.loop->runUntilIdle();
  EXPECT_EQ(f.delegate->log, std::vector<std::string>{"trackball"});
  EXPECT_EQ(records().size(), 3u);
  EXPECT_NEAR(records()[0]->x(), f.pointOf(*lines[0], 1).x, 1e-6);  // the axis grew
  release();
}

TEST_F(TrackballTest, DisplayModeChangesRedrawWithoutGatheringAgain) {
  addLines();
  pressAt(f.plot().center());
  f.delegate->log.clear();
  trackball->setLabelDisplayMode(KRChartTrackballLabelDisplayMode::EachPoint);  // unchanged
  trackball->setLabelDisplayMode(KRChartTrackballLabelDisplayMode::Grouped);
  f.loop->runUntilIdle();
  EXPECT_TRUE(f.delegate->log.empty());
  trackball->markerStyle()->setWidth(8);  // a style change redraws too
  EXPECT_EQ(trackball->markerStyle()->width(), 8);
}

TEST_F(TrackballTest, ARedisplayDrawsTheSameAnchorsAsTheFirstDrawing) {
  addLines();
  pressAt(f.plot().center());
  const double x = records()[0]->x();
  const double y = records()[0]->y();
  drawOnce();
  const Rect first = trackball->actualPointInfos()[0]->labelBackgroundRect();
  drawOnce();
  drawOnce();
  EXPECT_EQ(records()[0]->x(), x);
  EXPECT_EQ(records()[0]->y(), y);
  EXPECT_EQ(trackball->actualPointInfos()[0]->labelBackgroundRect(), first);
}

TEST_F(TrackballTest, DelegateEditsShowInTheDrawing) {
  addLines();
  f.delegate->implemented = {KRChartDelegate::kChartDidTrackballLabelsGenerate};
  pressAt(f.plot().center());
  records()[0]->setVisible(false);
  records()[1]->setLabel(std::string("edited"));
  drawOnce();
  ASSERT_EQ(trackball->actualPointInfos().size(), 2u);
  EXPECT_EQ(trackball->actualPointInfos()[0]->label(), "edited");
}

TEST_F(TrackballTest, CustomLabelViewsAreHostedAboveTheChartUntilHidden) {
  addLines();
  trackball->giveView = true;
  pressAt(f.plot().center());
  const auto host = records()[0]->view();
  ASSERT_TRUE(host);
  EXPECT_EQ(host->superview(), f.chart);
  EXPECT_EQ(host->layer()->zPosition(), KRChartTrackballBehavior::kCustomViewZPosition);
  f.loop->runUntilIdle();
  release();
  EXPECT_FALSE(records()[0]->view());
  EXPECT_EQ(host->superview(), nullptr);
}

// A delegate may take the trackball off the chart while the finger is still down: the label
// views it hosted in the chart's view go with it.
TEST_F(TrackballTest, TakingTheTrackballOffTheChartTakesItsLabelViewsAlong) {
  addLines();
  trackball->giveView = true;
  pressAt(f.plot().center());
  const auto host = records()[0]->view();
  ASSERT_TRUE(host && host->superview());
  f.chart->removeChartBehavior(trackball);
  EXPECT_FALSE(trackball->isActive());
  EXPECT_EQ(host->superview(), nullptr);
}

TEST_F(TrackballTest, AttachingTwiceLeavesOneRecogniser) {
  const auto count = f.chart->gestureRecognizers().size();
  trackball->setChart(f.chart);
  trackball->setChart(f.chart);
  EXPECT_EQ(f.chart->gestureRecognizers().size(), count);
}

TEST_F(TrackballTest, LabelRectanglesFollowTheKindOfSeries) {
  auto line = f.add<KRLineSeries>({3, 5, 4, 6}, plat::cg::Color::redColor());
  auto columns = f.add<KRColumnSeries>({2, -3, 4, 1}, plat::cg::Color::blueColor());
  f.loop->runUntilIdle();
  trackball->setLabelDisplayMode(KRChartTrackballLabelDisplayMode::EachPoint);
  const Point column = f.pointOf(*columns, 1);
  pressAt({column.x, column.y});
  drawOnce();
  const double d = KRChartTrackballBehavior::kArrowDistance;
  for (const auto& info : trackball->actualPointInfos()) {
    const Rect r = info->labelBackgroundRect();
    if (info->series() == line) {
      const Point p = f.pointOf(*line, 1);
      EXPECT_NEAR(r.minX(), p.x + d + 2, 1e-6);  // right of the point, marker 4 wide
      EXPECT_NEAR(r.midY(), p.y, 1e-6);
    } else {
      // A negative column anchors at the zero line and keeps its label above.
      const double zero = f.chart->pointForValueWithAxis(0, *f.chart->secondaryAxis());
      EXPECT_NEAR(r.midX(), column.x, 1);
      EXPECT_NEAR(r.maxY(), zero - d - 2, 1e-6);
    }
  }
}

TEST_F(TrackballTest, AxisLabelsStayInsideThePlotAndTheGroupBoxSumsItsLines) {
  auto lines = addLines();
  f.chart->primaryAxis()->trackballLabelStyle()->setVisible(true);
  const Point last = f.pointOf(*lines[0], 3);
  pressAt({last.x, f.plot().midY()});
  ASSERT_FALSE(trackball->axisPointInfos()->empty());
  trackball->setLabelDisplayMode(KRChartTrackballLabelDisplayMode::Grouped);
  drawOnce();
  const Rect box =
      KRChartTrackballBehavior::calculateGroupAllLabelRect(trackball->actualPointInfos());
  double height = 0;
  double width = 0;
  for (const auto& info : trackball->actualPointInfos()) {
    height += info->labelBackgroundRect().size.height;
    width = std::max(width, info->labelBackgroundRect().size.width);
  }
  EXPECT_EQ(box.size.height, height);
  EXPECT_EQ(box.size.width, width);
  Point connector;
  const Rect placed =
      trackball->calculateGroupAllLabelRectWithArray(connector, trackball->actualPointInfos());
  EXPECT_LE(placed.maxX(), f.plot().maxX() + 1e-9);  // pushed back inside on the right
  EXPECT_EQ(placed.minY(), f.plot().minY());
}

TEST_F(TrackballTest, ArrangementPullsLabelsInAndSeparatesCollisions) {
  addLines();
  const Rect c = f.plot();
  const double d = KRChartTrackballBehavior::kArrowDistance;
  const auto record = [](Point p, Rect r) {
    auto info = std::make_shared<KRChartPointInfo>();
    info->setX(p.x);
    info->setY(p.y);
    info->setLabelBackgroundRect(r);
    info->setMarkerStyle(std::make_shared<KRChartTrackballMarkerStyle>());
    return info;
  };
  // Out on the left: its left edge lands on the plot's.
  auto left = record({c.minX() + 60, c.midY()}, {c.minX() - 10, c.midY() - 8, 40, 16});
  // Out at the bottom: above its point, d over the moved connector.
  auto bottom = record({c.midX() + 100, c.maxY() - 4}, {c.midX() + 105, c.maxY() - 8, 40, 16});
  trackball->arrangeSmartLabelsInPointsInfo({left, bottom});
  EXPECT_EQ(left->labelBackgroundRect().minX(), c.minX());
  EXPECT_EQ(bottom->y(), c.maxY() - 4 - 4);
  EXPECT_EQ(bottom->labelBackgroundRect().maxY(), bottom->y() - d);

  // Two overlapping labels each move once, to the right of their own points.
  auto a = record({c.midX(), c.midY()}, {c.midX() + 5, c.midY() - 8, 40, 16});
  auto b = record({c.midX(), c.midY() + 10}, {c.midX() + 5, c.midY() + 2, 40, 16});
  trackball->arrangeSmartLabelsInPointsInfo({a, b});
  EXPECT_EQ(a->labelBackgroundRect().minX(), c.midX() + d);
  EXPECT_EQ(b->labelBackgroundRect().minX(), c.midX() + d);
  EXPECT_FALSE(a->labelBackgroundRect().intersects(b->labelBackgroundRect()));

  // Labels clear of each other and inside the plot stay as they are.
  auto alone = record({c.midX(), c.minY() + 40}, {c.midX() + 5, c.minY() + 32, 40, 16});
  const Rect before = alone->labelBackgroundRect();
  trackball->arrangeSmartLabelsInPointsInfo(
      {alone, record({c.minX() + 10, c.maxY() - 30}, {c.minX() + 15, c.maxY() - 38, 40, 16})});
  EXPECT_EQ(alone->labelBackgroundRect(), before);
  trackball->arrangeSmartLabelsInPointsInfo({});
}

TEST(TrackballLabelBoxTest, TheNoseBaseFollowsTheConnectorAndTheNoseLength) {
  const Rect box(10.6, 20, 60, 30);
  const struct {
    Point connector;
    std::int64_t position;
    float nose;
    Point start, end;
  } cases[] = {
      {{0, 60}, 0, 9, {10, 50}, {18, 50}},         // left of the box: the left x cut to 10
      {{40, 60}, 0, 6, {38, 50}, {42, 50}},        // nose 6: 2 on each side
      {{40, 0}, 2, 9, {36, 20}, {44, 20}},         // bottom position: the top edge
      {{0, 35}, 3, 9, {10.6, 31}, {10.6, 39}},     // right position: centred on the connector y
      {{100, 35}, 1, 9, {70.6, 31}, {70.6, 39}},   // left position: the right edge
      {{100, 100}, 7, 9, {10.6, 42}, {10.6, 50}},  // any other value draws like right
  };
  for (const auto& c : cases) {
    const auto [start, end] =
        KRChartTrackballBehavior::labelNoseBase(box, c.connector, c.position, c.nose, 0);
    EXPECT_NEAR(start.x, c.start.x, 1e-4);
    EXPECT_NEAR(start.y, c.start.y, 1e-4);
    EXPECT_NEAR(end.x, c.end.x, 1e-4);
    EXPECT_NEAR(end.y, c.end.y, 1e-4);
  }
  // Without a current context nothing is drawn (and nothing breaks).
  KRChartTrackballBehavior::drawLabelBackgroundConnectorPoint(box, {0, 0}, nullptr, nullptr, 1, 0,
                                                              4, 2);
}

TEST(TrackballPictureTest, SeveralSeriesShowMarkersLabelsAndTheAxisLabel) {
  BehaviorChart f;
  auto trackball = KRChartTrackballBehavior::make();
  f.chart->addChartBehavior(trackball);
  f.add<KRLineSeries>({3, 5, 4, 6, 5}, plat::cg::Color::redColor());
  f.add<KRLineSeries>({5, 6, 7, 4, 6}, plat::cg::Color::blueColor());
  f.add<KRColumnSeries>({2, 3, 3.5, 2, 1}, plat::cg::Color::rgba(0.2, 0.7, 0.3));
  f.chart->primaryAxis()->trackballLabelStyle()->setVisible(true);
  f.loop->runUntilIdle();
  const Rect plot = f.plot();
  f.touches().down(0, {plot.minX() + plot.size.width * 0.5 + 4, plot.midY()}).wait(0.6);
  ASSERT_TRUE(trackball->isActive());
  ASSERT_EQ(trackball->trackballPointsInfo()->size(), 3u);
  auto image = f.snapshot();
  ASSERT_TRUE(image);
  image->writePng(testing::behaviorOutputPath("trackball_several_series.png"));
  // The line is drawn in black from top to bottom of the plot.
  const double x = trackball->linePoint1().x;
  int dark = 0;
  for (double y = plot.minY() + 2; y < plot.maxY() - 2; y += 4) {
    const auto c = test_support::rgbOf(image->pixelAtPoint({x, y}));
    dark += (c.r < 90 && c.g < 90 && c.b < 90) ? 1 : 0;
  }
  EXPECT_GT(dark, 5);
  // Each label box takes its series' colour.
  for (const auto& info : trackball->actualPointInfos()) {
    const Rect r = info->labelBackgroundRect();
    const auto c = test_support::rgbOf(image->pixelAtPoint({r.minX() + 2, r.minY() + 2}));
    const auto& want = *info->color();
    EXPECT_NEAR(c.r, want.red() * 255, 40);
    EXPECT_NEAR(c.b, want.blue() * 255, 40);
  }
  f.touches().up(0);
}

}  // namespace
}  // namespace kr

namespace kr {
namespace {

TEST(BehaviorBadInputTest, NaNTouchesEmptyChartsVetoesAndReloadsLeaveDefinedStates) {
  testing::BehaviorChart f;
  auto trackball = KRChartTrackballBehavior::make();
  auto tooltip = std::make_shared<KRChartTooltipBehavior>();
  f.chart->addChartBehavior(trackball);
  f.chart->addChartBehavior(tooltip);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // An empty chart: nothing to gather or show.
  f.loop->runUntilIdle();
  f.touches().longPress({200, 150}, 0.8).tap({200, 150});
  EXPECT_TRUE(trackball->trackballPointsInfo()->empty());
  EXPECT_FALSE(f.chart->tooltipView());

  auto line = f.add<KRLineSeries>({3, 5, 4, 6}, plat::cg::Color::redColor());
  line->setEnableTooltip(true);
  trackball->show({nan, nan});
  EXPECT_TRUE(trackball->trackballPointsInfo()->empty());
  tooltip->show({nan, 100}, true);
  EXPECT_FALSE(f.chart->tooltipView());

  // A press cancelled halfway hides the trackball.
  f.touches().down(0, f.plot().center()).wait(0.6);
  EXPECT_TRUE(trackball->isActive());
  f.touches().cancel(0);
  EXPECT_FALSE(trackball->isActive());

  // A delegate that reloads the chart inside the trackball event.
  f.delegate->inside = [&f] { f.chart->reloadData(); };
  trackball->show(f.plot().center());
  f.loop->runUntilIdle();
  EXPECT_FALSE(trackball->trackballPointsInfo()->empty());

  // A series removed while its records are shown: the next drawing and the
  // next gathering do not reach it.
  f.delegate->inside = nullptr;
  f.source->seriesList.clear();
  f.source->points.clear();
  f.chart->reloadData();
  line.reset();
  f.loop->runUntilIdle();
  trackball->show(f.plot().center());
  EXPECT_TRUE(trackball->trackballPointsInfo()->empty());
  f.snapshot();
}

}  // namespace
}  // namespace kr
