// Zooming and panning driven by scripted touches under the virtual clock, the
// programmatic zoom operations, the selection rectangle, and bad input.
#include "engine/behaviors/KRChartZoomPanBehavior.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/chart/KRChart.h"
#include "engine/series/KRLineSeries.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/Color.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "tests/engine/behaviors/BehaviorTestSupport.h"
#include "tests/support/PixelProbes.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;
using testing::BehaviorChart;

// Checks how gestures and direct calls change an axis's zoom factor and zoom position, and which
// delegate events they raise on the way. The fixture builds a laid-out chart with one line series
// and the behavior attached; a test then plays touches or calls the behavior, and reads the axes
// and the delegate's text log. Factor is the visible share of an axis and position is where that
// share starts, so 0.5 at 0.25 shows the range from 0.25 to 0.75. The two tests at the end use no
// fixture, because they need an empty chart, a detached behavior or bare settings.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class ZoomPanTest : public ::testing::Test {
 protected:
  // The loop has to run before a test asks for a touch point, since at() reads the plot rectangle
  // that layout produces. GoogleTest builds a new fixture for each test, so zoom state and log
  // entries don't carry over.
  ZoomPanTest() {
    f.add<KRLineSeries>({3, 7, 5, 6, 9, 4}, plat::cg::Color::redColor());
    f.chart->addChartBehavior(zoom);
    f.loop->runUntilIdle();
  }
  KRAxis& x() { return *f.chart->primaryAxis(); }
  KRAxis& y() { return *f.chart->secondaryAxis(); }
  // Turns fractions of the plot into a chart point, measured from the plot's left and top edges,
  // so fy grows downward. The plot is read again on each call.
  Point at(double fx, double fy) {
    const Rect p = f.plot();
    return {p.minX() + p.size.width * fx, p.minY() + p.size.height * fy};
  }
  // A double tap whose second finger stays down and drags to `to`.
  void doubleTapDrag(Point from, Point to) {
    auto& script = f.touches();
    script.tap(from).wait(plat::ui::TouchScript::kTapGap).down(0, from);
    // The drag goes in six equal moves and the last, at 6/6, lands exactly on the target, so
    // lifting the finger adds no distance. The product is formed in double before the division, so
    // i / 6 is never cut to zero.
    for (int i = 1; i <= 6; ++i) {
      script.wait(0.03).move(0,
                             {from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6});
    }
    script.up(0);
    f.loop->runUntilIdle();
  }

  BehaviorChart f;
  std::shared_ptr<KRChartZoomPanBehavior> zoom = std::make_shared<KRChartZoomPanBehavior>();
};

TEST_F(ZoomPanTest, DoubleTapInModeXZoomsTheHorizontalAxisAndResetsTheOther) {
  zoom->setZoomMode(KRChartZoomMode::X);
  f.touches().doubleTap(at(0.5, 0.5));
  EXPECT_FLOAT_EQ(x().zoomFactor(), 0.4f);
  // The tapped fraction keeps its place when position = fraction * (1 - factor), here 0.5 * (1 -
  // 0.4) = 0.3.
  EXPECT_NEAR(x().zoomPosition(), 0.5 * 0.6, 1e-3);
  EXPECT_FLOAT_EQ(y().zoomFactor(), 1);
  // The whole log is compared, so order counts: the three x entries come before the three y
  // entries. Mode X leaves y at factor 1, yet y still gets its zoom entries and a reset.
  const std::vector<std::string> want = {"willZoom x 0.40 0.30 s1", "didZoom x 0.40 0.30 s3",
                                         "didReset x 1.00 0.00",    "willZoom y 1.00 0.00 s1",
                                         "didZoom y 1.00 0.00 s3",  "didReset y 1.00 0.00"};
  EXPECT_EQ(f.delegate->log, want);

  // A second double tap resets every axis.
  f.delegate->log.clear();
  f.touches().doubleTap(at(0.5, 0.5));
  EXPECT_FLOAT_EQ(x().zoomFactor(), 1);
  EXPECT_FLOAT_EQ(x().zoomPosition(), 0);
  EXPECT_EQ(f.delegate->log.size(), 6u);
}

TEST_F(ZoomPanTest, DoubleTapKeepsThePointUnderTheFingerInPlace) {
  const struct {
    double fraction;
    float position;
  } cases[] = {{0.0, 0.0f}, {1.0, 0.6f}, {0.25, 0.15f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fraction);
    // Each case must start unzoomed, because a double tap on a zoomed chart resets it instead of
    // zooming in.
    zoom->reset();
    f.loop->runUntilIdle();
    // Just inside the plot on the right edge.
    f.touches().doubleTap(at(std::min(c.fraction, 0.999), 0.5));
    EXPECT_FLOAT_EQ(x().zoomFactor(), 0.4f);
    // With factor 0.4 the expected position is fraction * 0.6, so 0.25 gives 0.15. The right-edge
    // case really taps at 0.999 and gives 0.5994, which the tolerance of 2e-3 accepts as 0.6.
    EXPECT_NEAR(x().zoomPosition(), c.position, 2e-3);
  }
}

TEST_F(ZoomPanTest, PinchHonoursTheMaximumZoomLevelButADoubleTapDoesNot) {
  zoom->setMaximumZoomLevel(2);
  // Going from 40 to 200 is a fivefold spread, which alone would pass the limit; level 2 holds the
  // factor at 1 / 2 on both axes.
  f.touches().pinch(at(0.5, 0.5), 40, 200);
  EXPECT_FLOAT_EQ(x().zoomFactor(), 0.5f);
  EXPECT_FLOAT_EQ(y().zoomFactor(), 0.5f);
  zoom->reset();
  f.touches().doubleTap(at(0.5, 0.5));
  // Factor 0.4 is level 2.5, above the limit of 2 that is still set.
  EXPECT_FLOAT_EQ(x().zoomFactor(), 0.4f);
}

TEST_F(ZoomPanTest, ProgrammaticZoomInAndOutRaiseEventsOnlyWhenResetting) {
  zoom->setZoomMode(KRChartZoomMode::X);
  zoom->zoomIn();
  // One step adds 0.25 to the level: 1 / 1.25 = 0.8. The window stays centred, so it starts at (1
  // - 0.8) / 2 = 0.1.
  EXPECT_FLOAT_EQ(x().zoomFactor(), 0.8f);
  EXPECT_NEAR(x().zoomPosition(), 0.1, 1e-6);
  EXPECT_TRUE(f.delegate->log.empty());
  zoom->zoomOut();  // level 1.25 - 0.25 = 1: a reset, with events
  EXPECT_FLOAT_EQ(x().zoomFactor(), 1);
  EXPECT_FLOAT_EQ(x().zoomPosition(), 0);
  EXPECT_EQ(f.delegate->log.size(), 2u);

  // The range is given backwards on purpose; the same range in rising order must lead to the same
  // window.
  zoom->zoomAxisFromRangeStartToRangeEnd(f.chart->primaryAxis(), plat::ns::Value::number(4),
                                         plat::ns::Value::number(2));
  const float factor = x().zoomFactor();
  const float position = x().zoomPosition();
  // Without this reset the second call could do nothing and the comparison would still pass.
  zoom->reset();
  zoom->zoomAxisFromRangeStartToRangeEnd(f.chart->primaryAxis(), plat::ns::Value::number(2),
                                         plat::ns::Value::number(4));
  EXPECT_FLOAT_EQ(x().zoomFactor(), factor);
  EXPECT_FLOAT_EQ(x().zoomPosition(), position);
  // Rules out that both calls left the axis at factor 1, where the two results would match as
  // well.
  EXPECT_LT(factor, 1);
}

TEST_F(ZoomPanTest, AVetoAtThePinchStartSticksForThePinchAndTheNextDoubleTap) {
  f.delegate->vetoZoom = true;
  f.touches().pinch(at(0.5, 0.5), 40, 200);
  EXPECT_FLOAT_EQ(x().zoomFactor(), 1);
  // One will-zoom per axis at the start, then silence.
  ASSERT_EQ(f.delegate->log.size(), 2u);
  EXPECT_EQ(f.delegate->log[0].substr(0, 10), "willZoom x");
  EXPECT_EQ(f.delegate->log[1].substr(0, 10), "willZoom y");
  // The delegate now allows zooming, so the silence that follows comes from the veto the behavior
  // still holds from the pinch.
  f.delegate->vetoZoom = false;
  f.delegate->log.clear();
  f.touches().doubleTap(at(0.5, 0.5));
  EXPECT_FLOAT_EQ(x().zoomFactor(), 1);
  EXPECT_TRUE(f.delegate->log.empty());
}

TEST_F(ZoomPanTest, PanningMovesTheWindowWithTheFingerAndAlwaysEndsWithDidPan) {
  // An unzoomed chart never starts a pan.
  f.touches().pan(at(0.5, 0.5), at(0.2, 0.5));
  EXPECT_TRUE(f.delegate->log.empty());

  // Shows the first half of the axis, which leaves room to pan toward higher values only.
  zoom->zoomAxisToZoomPositionAndZoomFactor(f.chart->primaryAxis(), 0, 0.5f);
  // At position 0 a drag to the right would move past the start: no pan.
  f.touches().pan(at(0.3, 0.5), at(0.6, 0.5));
  EXPECT_FLOAT_EQ(x().zoomPosition(), 0);
  // A drag to the left moves toward higher values.
  f.touches().pan(at(0.6, 0.5), at(0.3, 0.5));
  // The finger covers 0.3 of the plot while half the axis is visible, about 0.15 of the axis in
  // all; the bound of 0.1 leaves some slack.
  EXPECT_GT(x().zoomPosition(), 0.1f);
  // The size is unsigned, so size() - 3 below would wrap round on a shorter log; the assertion
  // ends the test first.
  ASSERT_GE(f.delegate->log.size(), 3u);
  const auto& log = f.delegate->log;
  EXPECT_EQ(log[log.size() - 3].substr(0, 8), "didPan x");
  EXPECT_EQ(log[log.size() - 3].substr(log[log.size() - 3].size() - 2), "s3");
  EXPECT_EQ(log.back(), "didPan y 0.00 s3");  // unchanged, still reported at the end
}

TEST_F(ZoomPanTest, BrokenZoomStepsChangeNothingAndRaiseNothing) {
  zoom->zoomInFactor(kNaN);
  zoom->zoomInFactor(0);
  // The factor of 0.5 is valid by itself. One bad argument must reject the whole call, or the
  // factor check below would fail.
  zoom->zoomAxisToZoomPositionAndZoomFactor(f.chart->primaryAxis(), kNaN, 0.5f);
  zoom->pinchZoomWithAxisScale(f.chart->primaryAxis(), kNaN);
  zoom->zoomInRect({100, 100, 0, 50});
  zoom->zoomInRect({100, 100, 50, -5});
  EXPECT_FALSE(zoom->zoomWithCumulativeScaleOriginAndAxis(2, kNaN, f.chart->primaryAxis()));
  EXPECT_FALSE(zoom->zoomWithCumulativeScaleOriginAndAxis(std::numeric_limits<double>::infinity(),
                                                          0.5, f.chart->primaryAxis()));
  EXPECT_FLOAT_EQ(x().zoomFactor(), 1);
  EXPECT_FLOAT_EQ(x().zoomPosition(), 0);
  EXPECT_TRUE(f.delegate->log.empty());
}

TEST_F(ZoomPanTest, ZoomInRectFollowsTheAxisDirectionAndTheZoomLimit) {
  zoom->setZoomMode(KRChartZoomMode::X);
  const Rect p = f.plot();
  const Rect leftHalf(p.minX(), p.minY(), p.size.width / 2, p.size.height);
  zoom->zoomInRect(leftHalf);
  EXPECT_FLOAT_EQ(x().zoomFactor(), 0.5f);
  EXPECT_FLOAT_EQ(x().zoomPosition(), 0);

  zoom->reset();
  x().setIsInversed(true);
  zoom->zoomInRect(leftHalf);
  // On an inversed axis the left half of the plot holds the higher values, so the window starts at
  // 0.5 instead of 0.
  EXPECT_FLOAT_EQ(x().zoomPosition(), 0.5f);
  x().setZoomPosition(0);
  zoom->zoomInRect(leftHalf);
  EXPECT_FLOAT_EQ(x().zoomFactor(), 0.25f);
  // The rectangle is taken within the visible window. That window is 0 to 0.5 here, and its left
  // half is the upper part when inversed: 0 + 0.5 * 0.5 = 0.25, with factor 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(x().zoomPosition(), 0.25f);

  zoom->reset();
  x().setIsInversed(false);
  zoom->setMaximumZoomLevel(4);
  zoom->zoomInRect({p.minX(), p.minY(), p.size.width / 10, p.size.height});
  // A tenth of the width would mean level 10; the limit of 4 stops it at 1 / 4.
  EXPECT_FLOAT_EQ(x().zoomFactor(), 0.25f);

  // The whole plot changes nothing, yet is reported.
  zoom->reset();
  f.delegate->log.clear();
  zoom->zoomInRect(p);
  EXPECT_FLOAT_EQ(x().zoomFactor(), 1);
  // Outside a gesture the record reports a change under way.
  EXPECT_EQ(f.delegate->log, std::vector<std::string>{"didRect s2"});
}

TEST_F(ZoomPanTest, ADragAfterADoubleTapZoomsIntoTheRectangleInEitherDirection) {
  zoom->setEnableSelectionZooming(true);
  // With double-tap zooming off, the change measured here can come only from the rectangle.
  zoom->setEnableDoubleTap(false);
  doubleTapDrag(at(0.2, 0.2), at(0.6, 0.7));
  const float factorX = x().zoomFactor();
  const float positionX = x().zoomPosition();
  // The drag spans 0.2 to 0.6 across and 0.2 to 0.7 down, hence factors of 0.4 and 0.5 and an x
  // position of 0.2.
  EXPECT_NEAR(factorX, 0.4, 0.02);
  EXPECT_NEAR(positionX, 0.2, 0.02);
  EXPECT_NEAR(y().zoomFactor(), 0.5, 0.02);
  EXPECT_TRUE(zoom->selectionRect().isEmpty());
  EXPECT_EQ(f.delegate->log.front(), "willRect s0");

  zoom->reset();
  // The same corners in reverse order: the rectangle must not depend on which corner the finger
  // started from.
  doubleTapDrag(at(0.6, 0.7), at(0.2, 0.2));
  EXPECT_NEAR(x().zoomFactor(), factorX, 0.02);
  EXPECT_NEAR(x().zoomPosition(), positionX, 0.02);
}

TEST_F(ZoomPanTest, AVetoedRectangleZoomsNothingAndALeftPlotIsClamped) {
  zoom->setEnableSelectionZooming(true);
  zoom->setEnableDoubleTap(false);
  f.delegate->vetoSelectionZoom = true;
  doubleTapDrag(at(0.2, 0.2), at(0.6, 0.7));
  EXPECT_FLOAT_EQ(x().zoomFactor(), 1);

  f.delegate->vetoSelectionZoom = false;
  f.delegate->log.clear();
  // Lifted outside the plot: the rectangle is clamped to the plot's right edge.
  doubleTapDrag(at(0.5, 0.5), {f.plot().maxX() + 30, at(0, 0.9).y});
  EXPECT_NEAR(x().zoomFactor(), 0.5, 0.02);
  EXPECT_NEAR(x().zoomPosition(), 0.5, 0.02);
}

TEST_F(ZoomPanTest, TheSelectionRectangleShowsWhileDragging) {
  zoom->setEnableSelectionZooming(true);
  zoom->setEnableDoubleTap(false);
  zoom->setSelectionRectFillColor(plat::cg::Color::rgba(0, 0, 1, 0.4));
  const Point from = at(0.2, 0.25);
  const Point to = at(0.7, 0.75);
  auto& script = f.touches();
  // The drag is written out here because doubleTapDrag() lifts the finger, and the rectangle is
  // empty again after that.
  script.tap(from).wait(plat::ui::TouchScript::kTapGap).down(0, from);
  for (int i = 1; i <= 4; ++i) {
    script.wait(0.03).move(0, {from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
  }
  const Rect shown = zoom->selectionRect();
  EXPECT_NEAR(shown.minX(), from.x, 1);
  EXPECT_NEAR(shown.maxY(), to.y, 1);
  auto image = f.snapshot();
  ASSERT_TRUE(image);
  image->writePng(testing::behaviorOutputPath("zoom_selection_rectangle.png"));
  const auto c = test_support::rgbOf(image->pixelAtPoint(shown.center()));
  // Over white, blue at opacity 0.4 leaves red at 0.6 * 255 = 153 and blue at 255, a gap of 102,
  // well above the 40 asked for.
  EXPECT_GT(c.b, c.r + 40);  // the blue fill shows inside
  const auto outside =
      test_support::rgbOf(image->pixelAtPoint({shown.minX() - 20, shown.minY() - 5}));
  EXPECT_EQ(outside.b, outside.r);
  script.up(0);
}

TEST_F(ZoomPanTest, BadTouchesNeitherCrashNorZoom) {
  // Set before the bad touches, so a callback raised by any gesture in this test reenters the
  // chart through reloadData().
  f.delegate->inside = [this] { f.chart->reloadData(); };
  f.touches().doubleTap({kNaN, kNaN});
  f.touches().doubleTap({1e9, -1e9});
  f.touches().pinch({kNaN, 100}, 40, 200);
  // Two fingers landing together, one gesture cancelled halfway.
  f.touches().event({{0, plat::ui::TouchPhase::Began, at(0.4, 0.5)},
                     {1, plat::ui::TouchPhase::Began, at(0.6, 0.5)}});
  f.touches().wait(0.05).cancel(0).cancel(1);
  f.loop->runUntilIdle();
  EXPECT_FLOAT_EQ(x().zoomPosition(), 0);

  // With the delegate reloading the chart inside every callback.
  f.delegate->log.clear();
  // The pause of a second keeps these taps apart from the touches cancelled before.
  f.touches().wait(1).doubleTap(at(0.5, 0.5));
  f.loop->runUntilIdle();
  EXPECT_FLOAT_EQ(x().zoomFactor(), 0.4f);
}

TEST(ZoomPanEdgeTest, EmptyAndZeroSizeChartsIgnoreGestures) {
  BehaviorChart f;
  auto zoom = std::make_shared<KRChartZoomPanBehavior>();
  f.chart->addChartBehavior(zoom);
  f.loop->runUntilIdle();
  f.touches().doubleTap({200, 150}).pinch({200, 150}, 40, 200).pan({200, 150}, {100, 150});
  // Now the plot has no size either, so a fraction of its width or height cannot be formed by
  // division.
  f.chart->setFrame({0, 0, 0, 0});
  f.loop->runUntilIdle();
  zoom->zoomInRect({0, 0, 10, 10});
  zoom->zoomIn();
  f.touches().doubleTap({0, 0});
  // Nothing is measured for the attached chart; getting this far without a crash is the result.
  SUCCEED();

  // Without a chart nothing happens at all.
  auto detached = std::make_shared<KRChartZoomPanBehavior>();
  detached->zoomIn();
  detached->zoomInRect({0, 0, 10, 10});
  detached->reset();
  EXPECT_EQ(detached->adornmentLayer(), nullptr);
}

TEST(ZoomPanSettingsTest, SettersReportOnlyChangesAndNaNLimitsAgain) {
  auto zoom = std::make_shared<KRChartZoomPanBehavior>();
  EXPECT_EQ(zoom->zoomMode(), KRChartZoomMode::XY);
  EXPECT_TRUE(std::isnan(zoom->maximumZoomLevel()));
  zoom->setSelectionRectBorderWidth(kNaN);
  // A NaN width is refused and the earlier value of 2 stays.
  EXPECT_EQ(zoom->selectionRectBorderWidth(), 2);
  zoom->setMaximumZoomLevel(3);
  zoom->setMaximumZoomLevel(kNaN);
  // For the zoom level NaN is a real setting, the initial one, so it replaces the 3 instead of
  // being refused like the width.
  EXPECT_TRUE(std::isnan(zoom->maximumZoomLevel()));
}

}  // namespace
}  // namespace kr
