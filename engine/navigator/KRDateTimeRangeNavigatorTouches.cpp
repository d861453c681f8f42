// Dragging the thumbs and the band, tapping a label interval, snapping, the
// deferred change notification and the tooltip timer.
#include <algorithm>

#include "engine/navigator/KRDateTimeRangeNavigator.h"
#include "engine/navigator/KRRangeNavigatorLayers.h"
#include "engine/navigator/KRRangeNavigatorStyles.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace kr {

using plat::cg::Point;
using plat::cg::Rect;

namespace {

// Null entries are passed over, so the first real touch decides the point. With none at all the
// caller's fallback is returned, which here is the last tracked point.
Point touchPointIn(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                   const plat::ui::View* view, Point fallback) {
  for (const auto& touch : touches) {
    if (touch) return touch->locationInView(view);
  }
  return fallback;
}

// The member is emptied before invalidate() runs, so code reached from that call already sees no
// timer. The local reference keeps the timer alive until the call is over.
void invalidateTimer(std::shared_ptr<plat::ns::Timer>& timer) {
  if (!timer) return;
  const auto held = std::move(timer);
  timer.reset();
  held->invalidate();
}

}  // namespace

// Records what the later touch methods compare against: the point for the next dx and the range
// before the drag. The two highlight flags say what is held: one flag for a thumb, both for the
// band, none when the touch hits neither.
void KRDateTimeRangeNavigator::touchesBegan(
    const std::vector<std::shared_ptr<plat::ui::Touch>>& touches, plat::ui::Event* event) {
  invalidateTimer(timerTooltip_);
  isTooltipVisible_ = true;
  previousTouchPoint_ = touchPointIn(touches, this, previousTouchPoint_);
  touchStartValue_ = startValue_;
  touchEndValue_ = endValue_;

  isLeftThumbHighlighted_ = false;
  isRightThumbHighlighted_ = false;
  // Thumb positions count from the container's left edge while touch points are in this view's
  // coordinates, hence the added origin.
  const Rect container = contentContainer_->frame();
  const Rect band{container.origin.x + leftThumbPosition_, container.origin.y,
                  rightThumbPosition_ - leftThumbPosition_, container.size.height};
  // The right thumb is tested first, so it wins where the two touch areas overlap. The band comes
  // last because those areas reach into it.
  if (rightThumbRect_.containsPoint(previousTouchPoint_)) {
    isRightThumbHighlighted_ = true;
  } else if (leftThumbRect_.containsPoint(previousTouchPoint_)) {
    isLeftThumbHighlighted_ = true;
  } else if (band.containsPoint(previousTouchPoint_)) {
    isLeftThumbHighlighted_ = true;
    isRightThumbHighlighted_ = true;
  }
  View::touchesBegan(touches, event);
}

// Turns a finger step into a step in seconds and applies it to whatever is highlighted. A pending
// deferred timer is dropped first, so it fires only after the finger has rested for
// kDeferredUpdateDelay.
void KRDateTimeRangeNavigator::touchesMoved(
    const std::vector<std::shared_ptr<plat::ui::Touch>>& touches, plat::ui::Event* event) {
  const auto keep = self();
  isTouchMoved_ = true;
  invalidateTimer(timer_);

  const Point p = touchPointIn(touches, this, previousTouchPoint_);
  const double dx = p.x - previousTouchPoint_.x;
  // A range of 86400 seconds on a 200 wide track makes a dx of 5 worth 2160 seconds. A track
  // without length gives 0 instead of a division by zero.
  const double delta =
      useableTrackLength_ > 0 ? (maximumValue_ - minimumValue_) * dx / useableTrackLength_ : 0;
  previousTouchPoint_ = p;

  // The band moves only while both edges stay strictly inside the track. Otherwise the whole step
  // is skipped, so one edge can't stop while the other goes on. A single thumb ignores this test
  // and is clamped instead.
  const bool inside = dx + leftThumbPosition_ > valueForSeconds(minimumValue_) &&
                      dx + rightThumbPosition_ < valueForSeconds(maximumValue_);
  const bool band = isLeftThumbHighlighted_ && isRightThumbHighlighted_;
  if (inside || !band) {
    if (isLeftThumbHighlighted_) {
      startValue_ += delta;
      // Dragging the left thumb past the right one swaps the values and the flags together, so
      // start stays at or before end and the finger goes on holding the thumb it moved.
      if (startValue_ > endValue_) {
        std::swap(startValue_, endValue_);
        isLeftThumbHighlighted_ = false;
        isRightThumbHighlighted_ = true;
        endValue_ = std::min(std::max(endValue_, startValue_), maximumValue_);
      } else {
        startValue_ = std::min(std::max(startValue_, minimumValue_), endValue_);
      }
    }
    // Checked as the flags now stand: on the move in which the left thumb
    // crosses the right one, the dragged thumb moves by delta once more.
    if (isRightThumbHighlighted_) {
      endValue_ += delta;
      if (endValue_ < startValue_) {
        std::swap(startValue_, endValue_);
        isRightThumbHighlighted_ = false;
        isLeftThumbHighlighted_ = true;
        startValue_ = std::min(std::max(startValue_, minimumValue_), endValue_);
      } else {
        // The lower bound needs no clamp here, since the branch above has already taken an end
        // that lies before the start.
        endValue_ = std::min(endValue_, maximumValue_);
      }
    }
    if (isLeftThumbHighlighted_ || isRightThumbHighlighted_) {
      needsDisplay();
      if (!enableDeferredUpdate_) {
        raiseDidChange();
      } else if (keep) {
        // The closure holds the navigator for as long as the timer keeps the closure. Without a
        // self() to hold, no timer is set and touchEnd does the notifying.
        timer_ = plat::ns::Timer::scheduledTimer(kDeferredUpdateDelay,
                                                 [keep](plat::ns::Timer&) { keep->stopTimer(); });
      }
    }
  }
  View::touchesMoved(touches, event);
}

void KRDateTimeRangeNavigator::touchesEnded(
    const std::vector<std::shared_ptr<plat::ui::Touch>>& touches, plat::ui::Event* event) {
  if (clipRect_.containsPoint(previousTouchPoint_)) {
    touchesEndUtilityWithEvent(touches, event);
    View::touchesEnded(touches, event);
  } else {
    finishTouchOutside();
  }
}

void KRDateTimeRangeNavigator::touchesCancelled(
    const std::vector<std::shared_ptr<plat::ui::Touch>>& touches, plat::ui::Event* event) {
  View::touchesCancelled(touches, event);
}

// The last tracked point decides between inside and outside, but touchEnd gets the recognizer's
// own location, which then picks the label interval.
void KRDateTimeRangeNavigator::internalTapGestureEvent(plat::ui::GestureRecognizer& recognizer) {
  if (clipRect_.containsPoint(previousTouchPoint_)) {
    touchEnd(recognizer.locationInView(this));
  } else {
    finishTouchOutside();
  }
}

void KRDateTimeRangeNavigator::touchesEndUtilityWithEvent(
    const std::vector<std::shared_ptr<plat::ui::Touch>>& touches, plat::ui::Event*) {
  touchEnd(touchPointIn(touches, this, previousTouchPoint_));
}

// Ends a touch that left the clip area: no snapping and no interval selection. The delegate hears
// of it only if the range differs from the one saved in touchesBegan. Tooltip visibility is
// settled before the tooltip is redrawn.
void KRDateTimeRangeNavigator::finishTouchOutside() {
  const auto keep = self();
  invalidateTimer(timer_);
  updateTooltipDisplayMode();
  isTouchMoved_ = false;
  if (showTooltip_) needsDisplayTooltip();
  const bool changed = startValue_ != touchStartValue_ || endValue_ != touchEndValue_;
  if (changed) raiseDidChange();
  isLeftThumbHighlighted_ = false;
  isRightThumbHighlighted_ = false;
}

// Finishes a drag or a tap. After a move, or on a thumb, the range is kept and perhaps snapped;
// elsewhere the tap selects the label interval under the point. The highlight flags are cleared
// last because snapping and the notification test still read them.
void KRDateTimeRangeNavigator::touchEnd(Point point) {
  const auto keep = self();
  // A pending deferred notification is replaced by the one below, also when
  // another finger's touch, which moved no thumb, is the one that ends.
  const bool notificationPending = timer_ != nullptr;
  invalidateTimer(timer_);
  updateTooltipDisplayMode();
  const bool moved = isTouchMoved_;
  isTouchMoved_ = false;

  if (moved || rightThumbRect_.containsPoint(point) || leftThumbRect_.containsPoint(point)) {
    if (allowSnapping_) {
      snapThumbLayer();
    } else if (showTooltip_) {
      needsDisplayTooltip();
    }
  } else {
    // Both flags are set so that the test further down raises the change notification for a tap.
    isLeftThumbHighlighted_ = true;
    isRightThumbHighlighted_ = true;
    const auto& positions = tapPositionsForY(point.y);
    // Label positions need this offset to match the touch point. With positions 0, 50, 100 and an
    // offset of 20, a tap at x 85 lies between 70 and 120 and selects the interval from 50 to 100.
    // A tap exactly on a boundary matches no interval.
    const double offset = clipRect_.origin.x + marginDX_;
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
      const double a = positions[i] + offset;
      const double b = positions[i + 1] + offset;
      if (a < point.x && point.x < b) {
        startValue_ = secondsForValue(positions[i]);
        // The end stops one second short of the next boundary, so it doesn't reach into the
        // following interval.
        endValue_ = secondsForValue(positions[i + 1]) - 1;
        break;
      }
    }
    // updateTooltipDisplayMode() has just hidden the tooltip in this mode, so it is shown again
    // here and the timer hides it after kTooltipDelay.
    if (tooltipDisplayMode_ == KRRangeNavigatorTooltipDisplayModeOnTouch) {
      isTooltipVisible_ = true;
      invalidateTimer(timerTooltip_);
      if (keep) {
        timerTooltip_ = plat::ns::Timer::scheduledTimer(
            kTooltipDelay, [keep](plat::ns::Timer&) { keep->stopTimerTooltip(); });
      }
    }
    needsDisplay();
  }
  if (isLeftThumbHighlighted_ || isRightThumbHighlighted_ || notificationPending) {
    raiseDidChange();
  }
  isLeftThumbHighlighted_ = false;
  isRightThumbHighlighted_ = false;
}

// With the area from y 0 to 200 and margins of 30, y 20 takes the upper scale and y 180 the lower.
// Between them the lower scale needs positions of its own and must be drawn in some form. The
// result refers to a member, so it must not be kept across a label update.
const std::vector<double>& KRDateTimeRangeNavigator::tapPositionsForY(double y) const {
  const Rect& c = clipRect_;
  if (y <= c.origin.y + marginTop_) return upperLabelPositions_;
  if (y >= c.origin.y + c.size.height - marginBottom_) return lowerLabelPositions_;
  const bool lowerOverContent =
      (!majorScaleStyle_->showGridLines() || minorScaleStyle_->showGridLines()) &&
      intervals_.size() != 1 && !lowerLabelPositions_.empty() &&
      (minorScaleStyle_->isVisible() || minorScaleStyle_->showGridLines());
  return lowerOverContent ? lowerLabelPositions_ : upperLabelPositions_;
}

// Fires at the end of the deferred delay. Dropping the timer can release the closure that holds
// the navigator, so keep spans the whole body.
void KRDateTimeRangeNavigator::stopTimer() {
  const auto keep = self();
  raiseDidChange();
  invalidateTimer(timer_);
}

void KRDateTimeRangeNavigator::stopTimerTooltip() {
  invalidateTimer(timerTooltip_);
  isTooltipVisible_ = false;
  updateTooltipDisplayMode();
  needsDisplayTooltip();
}

// Sets the resting state between touches: hidden in the on-touch mode, visible in any other.
// stopTimerTooltip() relies on this for the final value.
void KRDateTimeRangeNavigator::updateTooltipDisplayMode() {
  isTooltipVisible_ = tooltipDisplayMode_ != KRRangeNavigatorTooltipDisplayModeOnTouch;
}

const std::vector<double>& KRDateTimeRangeNavigator::snapPositions() const {
  // Snapping follows the scale whose grid lines are drawn; by default the lower.
  return (majorScaleStyle_->showGridLines() && !minorScaleStyle_->showGridLines())
             ? upperLabelPositions_
             : lowerLabelPositions_;
}

// Snaps only what is highlighted, so it must run before touchEnd clears the flags; a dragged band
// snaps at both ends.
void KRDateTimeRangeNavigator::snapThumbLayer() {
  const auto& positions = snapPositions();
  // Without two label dates there is nothing to snap to: the thumbs stay.
  if (positions.size() >= 2) {
    if (isLeftThumbHighlighted_) startValue_ = snapThumbTo(startValue_);
    if (isRightThumbHighlighted_) endValue_ = snapThumbTo(endValue_) - 1;
    // Both thumbs can snap to the same boundary: at 200 the start is 200 and the end 199, so the
    // end is raised to 200 to keep the order.
    if (startValue_ > endValue_) endValue_ = startValue_;
  }
  needsDisplay();
}

double KRDateTimeRangeNavigator::snapThumbTo(double seconds) const {
  const auto& positions = snapPositions();
  if (positions.size() < 2) return seconds;
  for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
    const double f = secondsForValue(positions[i]);
    const double c = secondsForValue(positions[i + 1]);
    // The nearer boundary wins and the midpoint goes to the later one: between 100 and 200, 149
    // gives 100 and 150 gives 200. An end already snapped to 199 goes to 200 and, less one, stays
    // where it was.
    if (f < seconds && seconds <= c) return (f + c) / 2 > seconds ? f : c;
  }
  // Reached when no interval holds the value; one past the last boundary snaps back to that
  // boundary.
  const double last = secondsForValue(positions.back());
  return seconds > last ? last : 0;
}

}  // namespace kr
