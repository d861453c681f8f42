/*
 * Turns the distance between two fingers into a scale and its rate of change. Measuring starts
 * when the second finger lands, and the gesture begins once the distance has changed enough. Two
 * baselines are kept: scale() divides by reference_, which setScale() moves, while the velocity
 * samples divide by startDistance_, so setting the scale does not disturb the velocity.
 */
#include "platform/ui/PinchGestureRecognizer.h"

#include <cmath>

#include "platform/ui/Event.h"

namespace plat::ui {

double PinchGestureRecognizer::scale() const {
  return reference_ > 0 ? distance_ / reference_ : 1.0;
}

void PinchGestureRecognizer::setScale(double scale) {
  if (!std::isfinite(scale) || scale <= 0) return;
  // At a distance of 200, setting 2 makes the reference 100, and 200 / 100 reads 2.
  reference_ = distance_ / scale;
}

double PinchGestureRecognizer::currentDistance(bool liveOnly) const {
  const Touch* pair[2] = {nullptr, nullptr};
  int n = 0;
  for (const auto& touch : touches()) {
    if (liveOnly && touch->isGone()) continue;
    pair[n++] = touch.get();
    if (n == 2) break;
  }
  // With one finger left the last distance stands, so the scale holds its value.
  if (n < 2) return distance_;
  const cg::Point a = pair[0]->locationInRoot();
  const cg::Point b = pair[1]->locationInRoot();
  return std::hypot(a.x - b.x, a.y - b.y);
}

void PinchGestureRecognizer::touchesBegan(const TouchList& added, Event& event) {
  // Two fingers make the pinch; any more are not followed.
  for (const auto& touch : added) {
    if (liveTouchCount() > 2 || state() != State::Possible) ignoreTouch(*touch);
  }
  // The measuring_ test keeps a further finger from restarting a measurement under way.
  if (state() != State::Possible || measuring_ || liveTouchCount() < 2) return;
  measuring_ = true;
  startDistance_ = distance_ = reference_ = currentDistance(true);
  samples_.clear();
  velocity_ = 0;
  addSample(event.timestamp());
}

void PinchGestureRecognizer::touchesMoved(const TouchList&, Event& event) {
  if (!measuring_) return;
  distance_ = currentDistance(true);
  if (state() == State::Possible) {
    // Spreading and closing both count: from 100, either 108 or 92 is enough. The reference stays
    // at 100, so the first scale is then 1.08 or 0.92, not 1.
    if (std::abs(distance_ - startDistance_) < kBeginThreshold) return;
    // Fingers that started at one point have no scale to compare with: it counts from here.
    if (reference_ <= 0) startDistance_ = reference_ = distance_;
    addSample(event.timestamp());
    setState(State::Began);
    return;
  }
  addSample(event.timestamp());
  setState(State::Changed);
}

void PinchGestureRecognizer::touchesEnded(const TouchList&, Event& event) {
  if (state() == State::Possible) {
    // Lets a new second finger start a fresh measurement while the remaining one stays down.
    measuring_ = false;
    if (liveTouchCount() == 0) setState(State::Failed);
    return;
  }
  // Includes the lifted finger, so the final scale uses the place where it lifted.
  distance_ = currentDistance(false);
  addSample(event.timestamp());
  if (liveTouchCount() < 2) setState(State::Ended);
}

void PinchGestureRecognizer::touchesCancelled(const TouchList&, Event&) {
  setState(State::Cancelled);
}

void PinchGestureRecognizer::reset() {
  measuring_ = false;
  startDistance_ = distance_ = reference_ = 0;
  samples_.clear();
  velocity_ = 0;
  GestureRecognizer::reset();
}

void PinchGestureRecognizer::addSample(double time) {
  const double raw = startDistance_ > 0 ? distance_ / startDistance_ : 1.0;
  samples_.push_back({time, raw});
  while (samples_.size() > 2 && samples_[1].time <= time - kVelocityWindow)
    samples_.pop_front();
  const Sample& last = samples_.back();
  const Sample* base = nullptr;
  // Chooses the base as the oldest sample in the window, or the newest before it. Going from 100
  // to 120 in 0.05 seconds gives (1.2 - 1) / 0.05, a velocity of 4.
  for (const auto& sample : samples_) {
    if (sample.time >= last.time) break;
    base = &sample;
    if (sample.time >= last.time - kVelocityWindow) break;
  }
  // No earlier time to compare with: the previous velocity stays, and a division by zero is
  // avoided.
  if (!base) return;
  velocity_ = (last.scale - base->scale) / (last.time - base->time);
}

}  // namespace plat::ui
