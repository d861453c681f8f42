/*
 * Counts taps as a small state machine driven by touch callbacks and one timer. The first finger
 * down opens a tap, the last finger up closes it, and the gesture is then recognised or waits for
 * the next tap. The timer limits the hold while a tap is open and the pause between taps while
 * none is, so either way its firing means failure.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace plat::ui {

void TapGestureRecognizer::setNumberOfTapsRequired(int taps) {
  tapsRequired_ = std::max(1, taps);
}

void TapGestureRecognizer::setNumberOfTouchesRequired(int touches) {
  touchesRequired_ = std::max(1, touches);
}

std::size_t TapGestureRecognizer::numberOfTouches() const {
  return touches().empty() ? 0 : fingersInTap_;
}

void TapGestureRecognizer::touchesBegan(const TouchList& added, Event&) {
  if (!tapInProgress_) {
    // The next tap came in time; from now on the clock runs for how long it is held.
    tapInProgress_ = true;
    // Finger count and start points belong to a single tap; tapsCompleted_ carries over to the
    // next.
    fingersInTap_ = 0;
    starts_.clear();
    startTimer(kMaximumTapDuration);
  }
  for (const auto& touch : added)
    starts_.push_back({touch.get(), touch->locationInRoot()});
  fingersInTap_ += added.size();
  if (fingersInTap_ > static_cast<std::size_t>(touchesRequired_)) {
    setState(State::Failed);
    return;
  }
  // The first tap has nothing to be compared with, so the distance test starts with the second.
  if (tapsCompleted_ > 0 &&
      distance(centroidInRoot(true), firstTapLocation_) > kMaximumTapDistance) {
    setState(State::Failed);
  }
}

void TapGestureRecognizer::touchesMoved(const TouchList& changed, Event&) {
  for (const auto& touch : changed) {
    auto it = std::find_if(starts_.begin(), starts_.end(),
                           [&](const Start& s) { return s.touch == touch.get(); });
    if (it != starts_.end() &&
        distance(touch->locationInRoot(), it->location) > kAllowableMovement) {
      setState(State::Failed);
      return;
    }
  }
}

void TapGestureRecognizer::touchesEnded(const TouchList& ended, Event& event) {
  touchesMoved(ended, event);  // the lift may come with a last movement
  // With two fingers required, the first lift returns here and the second completes the tap. The
  // state test also catches a failure just set by the movement check above.
  if (state() != State::Possible || liveTouchCount() > 0) return;

  tapInProgress_ = false;
  if (fingersInTap_ != static_cast<std::size_t>(touchesRequired_)) {
    setState(State::Failed);
    return;
  }
  // Stored for the first tap only, so a slow drift over many taps still counts against the
  // starting place.
  if (++tapsCompleted_ == 1) firstTapLocation_ = centroidInRoot();
  if (tapsCompleted_ >= tapsRequired_) {
    setState(State::Recognized);
  } else {
    startTimer(kMaximumTapInterval);
  }
}

void TapGestureRecognizer::touchesCancelled(const TouchList&, Event&) {
  setState(State::Failed);
}

bool TapGestureRecognizer::canBePreventedByGestureRecognizer(
    const GestureRecognizer& preventing) const {
  if (const auto* tap = dynamic_cast<const TapGestureRecognizer*>(&preventing)) {
    // A single tap therefore cannot stop a double tap on the same touch; with equal or higher
    // counts the base rule decides.
    if (tap->numberOfTapsRequired() < numberOfTapsRequired()) return false;
  }
  return GestureRecognizer::canBePreventedByGestureRecognizer(preventing);
}

void TapGestureRecognizer::reset() {
  tapsCompleted_ = 0;
  fingersInTap_ = 0;
  tapInProgress_ = false;
  starts_.clear();
  GestureRecognizer::reset();
}

void TapGestureRecognizer::timerDidFire() {
  if (state() == State::Possible) setState(State::Failed);
}

}  // namespace plat::ui
