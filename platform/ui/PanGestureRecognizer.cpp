/*
 * Follows the centroid of the fingers in root coordinates and turns it into a translation and a
 * velocity. touchesMoved() and touchesEnded() first update movement_, then record a sample, and
 * only then change the state, so the values are up to date when setState() runs. Conversion to a
 * view's coordinates happens on reading, and reset() clears the measurements but keeps the touch
 * limits.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Event.h"

namespace plat::ui {

namespace {

cg::Point plus(cg::Point a, cg::Point b) {
  return {a.x + b.x, a.y + b.y};
}
cg::Point minus(cg::Point a, cg::Point b) {
  return {a.x - b.x, a.y - b.y};
}

}  // namespace

void PanGestureRecognizer::setMinimumNumberOfTouches(std::size_t touches) {
  minimumTouches_ = std::max<std::size_t>(1, touches);
}

void PanGestureRecognizer::setMaximumNumberOfTouches(std::size_t touches) {
  maximumTouches_ = touches;
}

cg::Point PanGestureRecognizer::translationInView(const View* view) const {
  return vectorFromRoot(plus(movement_, adjustment_), view);
}

void PanGestureRecognizer::setTranslation(cg::Point translation, const View* view) {
  if (!std::isfinite(translation.x) || !std::isfinite(translation.y)) return;
  // Only the adjustment changes, so the samples behind the velocity stay continuous. With a
  // movement of 30, setting zero stores -30; when the movement reaches 35, the translation reads
  // 5.
  adjustment_ = minus(vectorToRoot(translation, view), movement_);
}

cg::Point PanGestureRecognizer::velocityInView(const View* view) const {
  return vectorFromRoot(velocity_, view);
}

void PanGestureRecognizer::touchesBegan(const TouchList& added, Event& event) {
  const bool active = state() != State::Possible;
  if (active) {
    // Fingers beyond the maximum do not take part once the pan is on.
    for (const auto& touch : added) {
      // The count is read again for each finger, so ignoring stops once it is within the maximum.
      if (liveTouchCount() > maximumTouches_) ignoreTouch(*touch);
    }
  }
  if (!tracking_) {
    tracking_ = true;
    offset_ = {};
    movement_ = {};
    reference_ = centroidInRoot(true);
    samples_.clear();
    addSample(event.timestamp());
  } else {
    // If a pan has moved 12 and a new finger shifts the centroid by 50, offset_ becomes 12 and the
    // centroid is measured afresh, so the movement still reads 12.
    offset_ = movement_;
    reference_ = centroidInRoot(true);
  }
  if (!active && liveTouchCount() > maximumTouches_) setState(State::Failed);
}

void PanGestureRecognizer::touchesMoved(const TouchList&, Event& event) {
  movement_ = plus(offset_, minus(centroidInRoot(true), reference_));
  addSample(event.timestamp());
  if (state() == State::Possible) {
    const std::size_t live = liveTouchCount();
    // Too few fingers only wait here, without failing. The distance is a straight line: a movement
    // of (6, 8) is 10 and is enough.
    if (live >= minimumTouches_ && live <= maximumTouches_ &&
        std::hypot(movement_.x, movement_.y) >= kBeginThreshold) {
      setState(State::Began);
    }
    return;
  }
  setState(State::Changed);
}

void PanGestureRecognizer::touchesEnded(const TouchList&, Event& event) {
  // The lifting fingers count where they lifted, then the rest carry on from there.
  movement_ = plus(offset_, minus(centroidInRoot(false), reference_));
  addSample(event.timestamp());
  const std::size_t live = liveTouchCount();
  offset_ = movement_;
  // With no finger left there is no centroid to carry on from.
  if (live > 0) reference_ = centroidInRoot(true);
  if (state() == State::Possible) {
    // Before the pan begins, lifting some of the fingers leaves it possible; only the last lift
    // fails it.
    if (live == 0) setState(State::Failed);
  } else if (live < minimumTouches_) {
    setState(State::Ended);
  }
}

void PanGestureRecognizer::touchesCancelled(const TouchList&, Event&) {
  setState(State::Cancelled);
}

void PanGestureRecognizer::reset() {
  tracking_ = false;
  offset_ = {};
  reference_ = {};
  movement_ = {};
  adjustment_ = {};
  samples_.clear();
  velocity_ = {};
  GestureRecognizer::reset();
}

void PanGestureRecognizer::addSample(double time) {
  samples_.push_back({time, movement_});
  // Keep the samples of the window and the last one before it.
  while (samples_.size() > 2 && samples_[1].time <= time - kVelocityWindow)
    samples_.pop_front();
  const Sample& last = samples_.back();
  const Sample* base = nullptr;
  // Picks the oldest sample inside the window, or else the newest one before it. With samples at
  // 0.05, 0.12 and 0.2 the window starts at 0.1, so 0.12 is the base. Samples with the last one's
  // time are skipped, which keeps dt above zero.
  for (const auto& sample : samples_) {
    if (sample.time >= last.time) break;
    if (sample.time >= last.time - kVelocityWindow) {
      base = &sample;
      break;
    }
    base = &sample;  // older than the window: the best there is unless a newer one follows
  }
  if (!base) return;  // no time has passed: keep the last velocity
  const double dt = last.time - base->time;
  velocity_ = {(last.movement.x - base->movement.x) / dt,
               (last.movement.y - base->movement.y) / dt};
}

}  // namespace plat::ui
