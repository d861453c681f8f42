#include "platform/ui/PointerInput.h"

#include <cmath>

namespace plat::ui {

PointerTouchMapper::PointerTouchMapper(double scale) {
  setScale(scale);
}

void PointerTouchMapper::setScale(double scale) {
  scale_ = std::isfinite(scale) && scale > 0 ? scale : 1;
}

cg::Point PointerTouchMapper::toPoints(cg::Point pixels) const {
  return {pixels.x / scale_, pixels.y / scale_};
}

std::vector<TouchDispatcher::TouchInput> PointerTouchMapper::map(
    const std::vector<PointerEvent>& events) {
  std::vector<TouchDispatcher::TouchInput> out;
  const PointerEvent* pendingMotion = nullptr;
  for (const auto& event : events) {
    if (event.kind == PointerEvent::Kind::Motion) {
      pendingMotion = &event;
      continue;
    }
    if (pendingMotion) mapOne(*pendingMotion, out);
    pendingMotion = nullptr;
    mapOne(event, out);
  }
  if (pendingMotion) mapOne(*pendingMotion, out);
  return out;
}

void PointerTouchMapper::mapOne(const PointerEvent& event,
                                std::vector<TouchDispatcher::TouchInput>& out) {
  using Kind = PointerEvent::Kind;
  if (event.kind == Kind::GrabLost) {
    if (pressed_) out.push_back({kTouchIdentifier, TouchPhase::Cancelled, {}});
    pressed_ = false;
    return;
  }
  // Only the primary button is a finger; a window system never sends a location that is not a
  // number, but a defined answer costs nothing.
  if (!event.location.isFinite()) return;
  if (event.kind == Kind::Motion) {
    if (pressed_) out.push_back({kTouchIdentifier, TouchPhase::Moved, toPoints(event.location)});
    return;
  }
  if (event.button != 1) return;
  if (event.kind == Kind::Press) {
    if (pressed_) return;  // a second press without a release: the touch is down already
    const bool again = havePress_ && event.time >= lastPressTime_ &&
                       event.time - lastPressTime_ <= kMultiPressInterval &&
                       cg::distance(event.location, lastPressLocation_) <= kMultiPressDistance;
    tapCount_ = again ? tapCount_ + 1 : 1;
    havePress_ = true;
    lastPressTime_ = event.time;
    lastPressLocation_ = event.location;
    pressed_ = true;
    out.push_back({kTouchIdentifier, TouchPhase::Began, toPoints(event.location), tapCount_});
    return;
  }
  if (!pressed_) return;  // a release of a press the window never saw
  pressed_ = false;
  out.push_back({kTouchIdentifier, TouchPhase::Ended, toPoints(event.location)});
}

}  // namespace plat::ui
