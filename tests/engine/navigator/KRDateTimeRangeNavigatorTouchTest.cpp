// Touches on the navigator: dragging each thumb and the band, crossing
// thumbs, tapping a label interval, snapping, the deferred notification and
// the tooltip timer under the virtual clock, and touches that end outside.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/navigator/KRRangeNavigatorLayers.h"
#include "engine/navigator/KRRangeNavigatorStyles.h"
#include "platform/ui/TouchScript.h"
#include "tests/engine/navigator/NavigatorTestSupport.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::ns::Date;
using testing::utcDate;

class KRDateTimeRangeNavigatorTouchTest : public testing::NavigatorFixture {
 protected:
  KRDateTimeRangeNavigatorTouchTest() {
    setSpan(utcDate(2021, 1, 1), utcDate(2022, 1, 1));
    navigator->setViewRangeStart(utcDate(2021, 4, 1));
    navigator->setViewRangeEnd(utcDate(2021, 8, 1));
    navigator->setDelegate(delegate);
    settle();
  }

  Point leftThumb() const { return navigator->leftThumbRect().center(); }
  Point rightThumb() const { return navigator->rightThumbRect().center(); }
  Point bandMiddle() const {
    const auto container = navigator->contentContainer()->frame();
    return {
        container.origin.x + (navigator->leftThumbPosition() + navigator->rightThumbPosition()) / 2,
        container.midY()};
  }
  // Seconds that a finger moving dx points moves a thumb.
  double secondsFor(double dx) const {
    return navigator->maximumValue() * dx / navigator->useableTrackLength();
  }
  // The window point over the middle of label interval i of a scale.
  Point overLabel(const std::vector<double>& positions, std::size_t i, double y) const {
    return {navigator->marginDX() + (positions[i] + positions[i + 1]) / 2, y};
  }

  plat::ui::TouchScript touches{window};
};

TEST_F(KRDateTimeRangeNavigatorTouchTest, DraggingEachThumbAndTheBand) {
  const struct {
    const char* name;
    std::function<Point()> from;
    double dx;
    bool movesStart, movesEnd;
  } drags[] = {
      {"right thumb", [this] { return rightThumb(); }, 30, false, true},
      {"left thumb", [this] { return leftThumb(); }, -25, true, false},
      {"band", [this] { return bandMiddle(); }, 20, true, true},
  };
  for (const auto& d : drags) {
    SCOPED_TRACE(d.name);
    delegate->changes.clear();
    const double start = navigator->startValue();
    const double end = navigator->endValue();
    const Point from = d.from();
    touches.pan(from, {from.x + d.dx, from.y});
    EXPECT_NEAR(navigator->startValue(), start + (d.movesStart ? secondsFor(d.dx) : 0), 1e-3);
    EXPECT_NEAR(navigator->endValue(), end + (d.movesEnd ? secondsFor(d.dx) : 0), 1e-3);
    EXPECT_EQ(navigator->viewRangeStart(),
              navigator->minimum().byAddingSeconds(navigator->startValue()));
    // A steady drag tells the delegate once, when the finger lifts.
    ASSERT_EQ(delegate->changes.size(), 1u);
    EXPECT_EQ(delegate->changes[0].start, navigator->viewRangeStart());
    EXPECT_EQ(delegate->changes[0].end, navigator->viewRangeEnd());
    EXPECT_FALSE(navigator->timer());
    EXPECT_FALSE(navigator->isTouchMoved());
  }
}

TEST_F(KRDateTimeRangeNavigatorTouchTest, BandAtTheTrackStartDoesNotMoveFurther) {
  navigator->setViewRangeStart(navigator->minimum());
  settle();
  const double end = navigator->endValue();
  touches.pan(bandMiddle(), {bandMiddle().x - 40, bandMiddle().y});
  EXPECT_EQ(navigator->startValue(), 0);
  EXPECT_EQ(navigator->endValue(), end);
}

TEST_F(KRDateTimeRangeNavigatorTouchTest, LeftThumbDraggedPastTheRightOneTakesItsRole) {
  navigator->setEnableDeferredUpdate(false);
  navigator->setViewRangeStart(utcDate(2021, 2, 1));
  navigator->setViewRangeEnd(utcDate(2021, 3, 1));
  settle();
  const double start = navigator->startValue();
  const double end = navigator->endValue();
  const double dx = navigator->rightThumbPosition() - navigator->leftThumbPosition() + 10;
  touches.down(0, leftThumb()).move(0, {leftThumb().x + dx, leftThumb().y});
  // The crossing move swaps the values and moves the dragged thumb once more.
  EXPECT_DOUBLE_EQ(navigator->startValue(), end);
  EXPECT_NEAR(navigator->endValue(), start + 2 * secondsFor(dx), 1e-3);
  EXPECT_TRUE(navigator->isRightThumbHighlighted());
  EXPECT_FALSE(navigator->isLeftThumbHighlighted());
  const Point at{leftThumb().x, leftThumb().y};
  touches.move(0, {at.x + 100, at.y}).move(0, {at.x + 60, at.y}).up(0);
  for (const auto& change : delegate->changes)
    EXPECT_LE(change.start, change.end);
  // Each move that changed a thumb told the delegate at once, and so did the end.
  EXPECT_EQ(delegate->changes.size(), 4u);
}

TEST_F(KRDateTimeRangeNavigatorTouchTest, DeferredNotificationFollowsAPauseOfHalfASecond) {
  const Point from = rightThumb();
  touches.down(0, from).wait(0.05).move(0, {from.x + 10, from.y}).wait(0.2);
  EXPECT_TRUE(delegate->changes.empty());
  EXPECT_TRUE(navigator->timer());
  const double moved = loop->mediaTime() - 0.2;
  touches.wait(0.4);
  ASSERT_EQ(delegate->changes.size(), 1u);
  EXPECT_DOUBLE_EQ(delegate->changes[0].time, moved + 0.5);
  EXPECT_FALSE(navigator->timer());
  touches.move(0, {from.x + 20, from.y}).wait(0.1).up(0);
  ASSERT_EQ(delegate->changes.size(), 2u);
  EXPECT_EQ(delegate->changes[1].end, navigator->viewRangeEnd());
  // Nothing more comes later.
  touches.wait(2);
  EXPECT_EQ(delegate->changes.size(), 2u);
}

TEST_F(KRDateTimeRangeNavigatorTouchTest, TapOnAQuarterSelectsIt) {
  const auto& upper = navigator->upperLabelPositions();
  ASSERT_EQ(upper.size(), 5u);
  touches.tap(overLabel(upper, 1, navigator->marginTop() / 2));
  // From the quarter's first instant to one second before the next quarter.
  EXPECT_NEAR(navigator->viewRangeStart().secondsSince(utcDate(2021, 4, 1)), 0, 1e-3);
  EXPECT_NEAR(navigator->viewRangeEnd().secondsSince(utcDate(2021, 7, 1)), -1, 1e-3);
  ASSERT_EQ(delegate->changes.size(), 1u);
  EXPECT_EQ(delegate->changes[0].end, navigator->viewRangeEnd());
  // The tooltips show for a second after a tap away from the thumbs.
  EXPECT_TRUE(navigator->isTooltipVisible());
  EXPECT_FALSE(navigator->tooltipLayer()->isHidden());
  touches.wait(0.9);
  EXPECT_FALSE(navigator->tooltipLayer()->isHidden());
  touches.wait(0.2);
  EXPECT_TRUE(navigator->tooltipLayer()->isHidden());
  EXPECT_FALSE(navigator->isTooltipVisible());
}

TEST_F(KRDateTimeRangeNavigatorTouchTest, TapOnTheLastMonthEndsBeforeTheMaximum) {
  const auto& lower = navigator->lowerLabelPositions();
  ASSERT_EQ(lower.size(), 13u);
  touches.tap(overLabel(lower, 11, 100 - navigator->marginBottom() / 2));
  EXPECT_NEAR(navigator->viewRangeStart().secondsSince(utcDate(2021, 12, 1)), 0, 1e-3);
  EXPECT_NEAR(navigator->viewRangeEnd().secondsSince(navigator->maximum()), -1, 1e-3);
}

TEST_F(KRDateTimeRangeNavigatorTouchTest, SnappingMovesReleasedThumbsToLabelDates) {
  navigator->setAllowSnapping(true);
  // A tie between two label dates goes to the later one.
  const auto& lower = navigator->lowerLabelPositions();
  const double may = navigator->secondsForValue(lower[4]);
  const double june = navigator->secondsForValue(lower[5]);
  EXPECT_DOUBLE_EQ(navigator->snapThumbTo((may + june) / 2), june);
  EXPECT_DOUBLE_EQ(navigator->snapThumbTo(may + 1), may);
  EXPECT_DOUBLE_EQ(navigator->snapThumbTo(-5), 0);

  // The right thumb dragged to late June snaps to a second before July.
  const Point right = rightThumb();
  const double lateJune =
      navigator->marginDX() + navigator->valueForSeconds(june) + 0.8 * (lower[6] - lower[5]);
  touches.pan(right, {lateJune, right.y});
  EXPECT_NEAR(navigator->viewRangeEnd().secondsSince(utcDate(2021, 7, 1)), -1, 1e-3);
  // The left thumb dragged into early January snaps to the minimum.
  const Point left = leftThumb();
  touches.pan(left, {navigator->marginDX() + lower[1] * 0.3, left.y});
  EXPECT_EQ(navigator->viewRangeStart(), navigator->minimum());
  EXPECT_EQ(delegate->changes.size(), 2u);
}

TEST_F(KRDateTimeRangeNavigatorTouchTest, SnappingWithoutLabelDatesLeavesTheThumbs) {
  navigator->setAllowSnapping(true);
  navigator->setIntervals({KRRangeNavigatorIntervalTypeMonth});
  setSpan(utcDate(1970, 1, 1), utcDate(2020, 1, 1));
  settle();
  ASSERT_TRUE(navigator->lowerLabelPositions().empty());
  navigator->setViewRangeStart(utcDate(1990, 1, 1));
  navigator->setViewRangeEnd(utcDate(2000, 1, 1));
  settle();
  const double end = navigator->endValue();
  const Point right = rightThumb();
  touches.pan(right, {right.x + 12, right.y});
  EXPECT_NEAR(navigator->endValue(), end + secondsFor(12), 1e-2);
  // A tap over the empty scales selects nothing.
  const double start = navigator->startValue();
  touches.tap({navigator->marginDX() + 5, 50});
  EXPECT_EQ(navigator->startValue(), start);
}

TEST_F(KRDateTimeRangeNavigatorTouchTest, TouchEndingOutsideFinishesWithoutSnapping) {
  navigator->setAllowSnapping(true);
  const Point right = rightThumb();
  touches.down(0, right).move(0, {right.x + 17, right.y});
  EXPECT_TRUE(navigator->timer());
  EXPECT_FALSE(navigator->tooltipLayer()->isHidden());
  const double end = navigator->endValue();
  // Straight down, out of the view, and lifted there.
  touches.move(0, {right.x + 17, 400}).up(0);
  EXPECT_DOUBLE_EQ(navigator->endValue(), end);
  EXPECT_FALSE(navigator->timer());
  EXPECT_FALSE(navigator->isTouchMoved());
  EXPECT_FALSE(navigator->isRightThumbHighlighted());
  EXPECT_TRUE(navigator->tooltipLayer()->isHidden());
  ASSERT_EQ(delegate->changes.size(), 1u);
  EXPECT_EQ(delegate->changes[0].end, navigator->viewRangeEnd());
  touches.wait(1);
  EXPECT_EQ(delegate->changes.size(), 1u);

  // A touch that changed nothing and ends outside tells nobody.
  touches.down(0, {20, 50}).move(0, {20, 300}).up(0);
  EXPECT_EQ(delegate->changes.size(), 1u);
  // The next touch starts afresh: a tap selects a label interval again.
  touches.tap(overLabel(navigator->upperLabelPositions(), 2, 5));
  EXPECT_NEAR(navigator->viewRangeStart().secondsSince(utcDate(2021, 7, 1)), 0, 1e-3);
}

TEST_F(KRDateTimeRangeNavigatorTouchTest, DragsFarOutsideTheViewClampTheThumbs) {
  Point right = rightThumb();
  touches.down(0, right).move(0, {1e6, right.y}).move(0, {1e9, -1e9}).up(0);
  EXPECT_EQ(navigator->endValue(), navigator->maximumValue());
  EXPECT_EQ(navigator->viewRangeEnd(), navigator->maximum());
  const Point left = leftThumb();
  touches.down(0, left).move(0, {-1e6, left.y}).up(0);
  EXPECT_EQ(navigator->startValue(), 0);
  EXPECT_EQ(navigator->viewRangeStart(), navigator->minimum());
  EXPECT_EQ(delegate->changes.size(), 2u);
  EXPECT_DOUBLE_EQ(navigator->zoomFactor(), 1);
}

TEST_F(KRDateTimeRangeNavigatorTouchTest, TapWithASecondFingerDuringTheDeferredNotification) {
  const Point right = rightThumb();
  touches.down(0, right).move(0, {right.x + 15, right.y}).wait(0.2);
  ASSERT_TRUE(navigator->timer());
  const Date moved = navigator->viewRangeEnd();
  // A second finger taps the lower band while the first holds still.
  touches.down(1, {40, 95}).wait(0.05).up(1);
  EXPECT_FALSE(navigator->timer());
  ASSERT_EQ(delegate->changes.size(), 1u);
  EXPECT_EQ(delegate->changes[0].end, moved);
  touches.move(0, {right.x + 30, right.y}).up(0).wait(1);
  EXPECT_EQ(delegate->changes.size(), 1u);
  EXPECT_EQ(navigator->viewRangeEnd(), moved);
}

TEST_F(KRDateTimeRangeNavigatorTouchTest, TooltipsShowWhileAFingerIsDown) {
  EXPECT_TRUE(navigator->tooltipLayer()->isHidden());
  const Point right = rightThumb();
  touches.down(0, right).move(0, {right.x + 5, right.y});
  EXPECT_FALSE(navigator->tooltipLayer()->isHidden());
  touches.up(0);
  EXPECT_TRUE(navigator->tooltipLayer()->isHidden());

  navigator->setTooltipDisplayMode(KRRangeNavigatorTooltipDisplayModeAlways);
  settle();
  EXPECT_FALSE(navigator->tooltipLayer()->isHidden());
  touches.pan(rightThumb(), {rightThumb().x - 5, rightThumb().y});
  EXPECT_FALSE(navigator->tooltipLayer()->isHidden());
  navigator->setShowTooltip(false);
  EXPECT_TRUE(navigator->tooltipLayer()->isHidden());
}

}  // namespace
}  // namespace kr
