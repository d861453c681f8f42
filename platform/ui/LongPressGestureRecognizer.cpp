/*
 * Recognises a press with a timer. touchesBegan() notes where each finger went down and starts the
 * timer once enough are down; timerDidFire() then begins the gesture unless a move, a lift or an
 * extra finger has failed it first. The start points matter only while the state is Possible, and
 * reset() clears them for the next press.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace plat::ui {

namespace {

double negativeToZero(double value) {
  // NaN needs its own test because every comparison with it is false. Positive infinity passes
  // through unchanged.
  return std::isnan(value) || value < 0 ? 0 : value;
}

}  // namespace

void LongPressGestureRecognizer::setMinimumPressDuration(double seconds) {
  minimumPressDuration_ = negativeToZero(seconds);
}

void LongPressGestureRecognizer::setAllowableMovement(double points) {
  allowableMovement_ = negativeToZero(points);
}

void LongPressGestureRecognizer::setNumberOfTouchesRequired(int touches) {
  touchesRequired_ = std::max(1, touches);
}

void LongPressGestureRecognizer::touchesBegan(const TouchList& added, Event&) {
  if (state() != State::Possible) {
    // The press is on: further fingers do not take part.
    for (const auto& touch : added)
      ignoreTouch(*touch);
    return;
  }
  for (const auto& touch : added)
    starts_.push_back({touch.get(), touch->locationInRoot()});
  const std::size_t live = liveTouchCount();
  if (live > static_cast<std::size_t>(touchesRequired_)) {
    setState(State::Failed);
  } else if (live == static_cast<std::size_t>(touchesRequired_)) {
    // With fewer fingers nothing happens yet: if two are required, the first waits and the second
    // starts the timer.
    startTimer(minimumPressDuration_);
  }
}

void LongPressGestureRecognizer::touchesMoved(const TouchList& changed, Event&) {
  if (state() == State::Possible) {
    for (const auto& touch : changed) {
      auto it = std::find_if(starts_.begin(), starts_.end(),
                             [&](const Start& s) { return s.touch == touch.get(); });
      // Drift is the straight distance from the start, not the length of the path, and exactly the
      // allowed distance still passes.
      if (it != starts_.end() &&
          distance(touch->locationInRoot(), it->location) > allowableMovement_) {
        setState(State::Failed);
        return;
      }
    }
    return;
  }
  setState(State::Changed);
}

void LongPressGestureRecognizer::touchesEnded(const TouchList&, Event&) {
  // Before the time is up a lift fails the press; after it, the lift ends it.
  setState(state() == State::Possible ? State::Failed : State::Ended);
}

void LongPressGestureRecognizer::touchesCancelled(const TouchList&, Event&) {
  setState(State::Cancelled);
}

void LongPressGestureRecognizer::reset() {
  starts_.clear();
  GestureRecognizer::reset();
}

void LongPressGestureRecognizer::timerDidFire() {
  // Checked again because the state or the finger count may have changed since the timer was
  // started.
  if (state() == State::Possible &&
      liveTouchCount() == static_cast<std::size_t>(touchesRequired_)) {
    setState(State::Began);
  }
}

}  // namespace plat::ui
