/*
 * Turns finger actions into batches of touch inputs for one dispatcher. Apart from wait(), the
 * steps and gestures go through event(), which sends a batch and then drains the main run loop, so
 * work queued by one step runs before the next begins. Gestures put wait() between batches to let
 * time pass. Finger positions are kept by the dispatcher, not here.
 */
#include "platform/ui/TouchScript.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"

namespace plat::ui {

namespace {

cg::Point lerp(cg::Point a, cg::Point b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

TouchScript::TouchScript(const std::shared_ptr<View>& root)
    : dispatcher_(TouchDispatcher::make(root)) {}

TouchScript::TouchScript(std::shared_ptr<TouchDispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)) {}

void TouchScript::settle() {
  ns::RunLoop::main().runUntilIdle();
}

// When no touch is found for the finger, or the dispatcher is null, the origin is returned, and
// up(finger) then sends its Ended there.
cg::Point TouchScript::where(int finger) const {
  auto touch = dispatcher_ ? dispatcher_->touchWithIdentifier(finger) : nullptr;
  return touch ? touch->locationInRoot() : cg::Point{};
}

TouchScript& TouchScript::event(const std::vector<TouchDispatcher::TouchInput>& changes) {
  if (dispatcher_) dispatcher_->sendTouches(changes);
  settle();
  return *this;
}

TouchScript& TouchScript::down(int finger, cg::Point location) {
  return event({{finger, TouchPhase::Began, location}});
}

TouchScript& TouchScript::move(int finger, cg::Point location) {
  return event({{finger, TouchPhase::Moved, location}});
}

TouchScript& TouchScript::up(int finger) {
  return up(finger, where(finger));
}

TouchScript& TouchScript::up(int finger, cg::Point location) {
  return event({{finger, TouchPhase::Ended, location}});
}

TouchScript& TouchScript::cancel(int finger) {
  return event({{finger, TouchPhase::Cancelled, {}}});
}

TouchScript& TouchScript::wait(double seconds) {
  auto& loop = ns::RunLoop::main();
  if (loop.isVirtual()) {
    loop.advance(seconds);
    // Runs work the jump left ready, before the next step.
    loop.runUntilIdle();
  } else {
    loop.runFor(seconds);
  }
  return *this;
}

TouchScript& TouchScript::tap(cg::Point location, int fingers) {
  fingers = std::max(1, fingers);
  std::vector<TouchDispatcher::TouchInput> downs;
  std::vector<TouchDispatcher::TouchInput> ups;
  // Centres the row on the location: three fingers at x = 100 land on 80, 100 and 120.
  const double left = location.x - 10.0 * (fingers - 1);
  for (int i = 0; i < fingers; ++i) {
    const cg::Point p{left + 20.0 * i, location.y};
    downs.push_back({i, TouchPhase::Began, p});
    ups.push_back({i, TouchPhase::Ended, p});
  }
  return event(downs).wait(kTapHold).event(ups);
}

TouchScript& TouchScript::doubleTap(cg::Point location) {
  // The gap runs from lift to touch down, so the two downs are 0.05 + 0.15 = 0.2 seconds apart.
  return tap(location).wait(kTapGap).tap(location);
}

TouchScript& TouchScript::longPress(cg::Point location, double seconds) {
  return down(0, location).wait(seconds).up(0, location);
}

TouchScript& TouchScript::pan(cg::Point from, cg::Point to, int steps, double duration) {
  steps = std::max(1, steps);
  down(0, from);
  for (int i = 1; i <= steps; ++i) {
    // Time passes before the move, so with the defaults the first move comes 0.03 seconds after
    // the touch down.
    wait(duration / steps);
    move(0, lerp(from, to, static_cast<double>(i) / steps));
  }
  return up(0, to);
}

TouchScript& TouchScript::pinch(cg::Point center, double startDistance, double endDistance,
                                int steps, double duration) {
  steps = std::max(1, steps);
  auto fingers = [&](double distance, TouchPhase phase) {
    return std::vector<TouchDispatcher::TouchInput>{
        {0, phase, {center.x - distance / 2, center.y}},
        {1, phase, {center.x + distance / 2, center.y}}};
  };
  event(fingers(startDistance, TouchPhase::Began));
  double distance = startDistance;
  for (int i = 1; i <= steps; ++i) {
    wait(duration / steps);
    // Worked out from the start each time, so rounding does not build up: 100 to 200 in 4 steps
    // gives 125, 150, 175, 200. The last value also places the lift.
    distance = startDistance + (endDistance - startDistance) * i / steps;
    event(fingers(distance, TouchPhase::Moved));
  }
  return event(fingers(distance, TouchPhase::Ended));
}

}  // namespace plat::ui
