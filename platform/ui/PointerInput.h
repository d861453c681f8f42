#pragma once

#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/TouchDispatcher.h"

namespace plat::ui {

// One thing a mouse did, as a desktop window system reports it: locations in window pixels,
// times in seconds on any clock that only moves forward.
struct PointerEvent {
  enum class Kind { Press, Release, Motion, GrabLost };
  Kind kind = Kind::Motion;
  // 1 the primary button; 2 and 3 the others; 4 to 7 the wheel's steps.
  int button = 1;
  cg::Point location;
  double time = 0;
};

// A mouse as one finger: the primary button's press, the motion while it is down and its release
// become one touch's began, moved and ended, in window points (pixels over the scale). Other
// buttons and the wheel are not touches; motion with the button up is nothing; losing the
// pointer grab while pressed cancels the touch. Presses within kMultiPressInterval and
// kMultiPressDistance of the previous press count up the touch's tap count, as a double click.
class PointerTouchMapper {
 public:
  static constexpr double kMultiPressInterval = 0.5;
  static constexpr double kMultiPressDistance = 4;  // pixels
  static constexpr int kTouchIdentifier = 1;

  // A scale that is not a finite positive number counts as 1.
  explicit PointerTouchMapper(double scale = 1);

  void setScale(double scale);
  double scale() const { return scale_; }
  bool isPressed() const { return pressed_; }

  // The touch changes of a batch of events read together, in order. Motion is coalesced: of a
  // run of motion events only the last one moves the touch, so a flood of motion costs one move
  // per batch; a press, release or lost grab ends the run first.
  std::vector<TouchDispatcher::TouchInput> map(const std::vector<PointerEvent>& events);

 private:
  // Appends what one event makes (nothing for what is not a touch).
  void mapOne(const PointerEvent& event, std::vector<TouchDispatcher::TouchInput>& out);
  cg::Point toPoints(cg::Point pixels) const;

  double scale_ = 1;
  bool pressed_ = false;
  bool havePress_ = false;
  double lastPressTime_ = 0;
  cg::Point lastPressLocation_;
  int tapCount_ = 0;
};

}  // namespace plat::ui
