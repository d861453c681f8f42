#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/TouchDispatcher.h"

namespace plat::ui {

class View;

// Plays touches into a view tree for tests, under the main run loop's clock: every step is
// delivered at the loop's current time and followed by the loop running until idle, and wait()
// advances the clock, so timers (a long press, the end of a tap sequence) fire where they would.
// Points are in the root view's coordinates; fingers are numbered by the caller.
//
//   TouchScript(root).down(0, {10, 10}).wait(0.1).move(0, {30, 10}).up(0);
class TouchScript {
 public:
  // Seconds a scripted tap holds the finger down, and between the taps of a double tap.
  static constexpr double kTapHold = 0.05;
  static constexpr double kTapGap = 0.15;

  // Plays into a dispatcher of its own for the root view.
  explicit TouchScript(const std::shared_ptr<View>& root);
  // Plays into an existing dispatcher (a window's).
  explicit TouchScript(std::shared_ptr<TouchDispatcher> dispatcher);

  TouchDispatcher& dispatcher() { return *dispatcher_; }
  const std::shared_ptr<TouchDispatcher>& sharedDispatcher() const { return dispatcher_; }

  // --- Single steps ----------------------------------------------------------------------------
  TouchScript& down(int finger, cg::Point location);
  TouchScript& move(int finger, cg::Point location);
  // Lifts where the finger is, or at the given location.
  TouchScript& up(int finger);
  TouchScript& up(int finger, cg::Point location);
  TouchScript& cancel(int finger);
  // Several fingers changing in one event.
  TouchScript& event(const std::vector<TouchDispatcher::TouchInput>& changes);
  // Advances the clock (running what comes due) by `seconds`.
  TouchScript& wait(double seconds);

  // --- Gestures --------------------------------------------------------------------------------
  // Fingers down together at the point (side by side, 20 points apart), held kTapHold, lifted
  // together.
  TouchScript& tap(cg::Point location, int fingers = 1);
  // Two taps kTapGap apart.
  TouchScript& doubleTap(cg::Point location);
  // One finger held still for `seconds`, then lifted.
  TouchScript& longPress(cg::Point location, double seconds = 1.0);
  // One finger down at `from`, `steps` evenly spaced moves over `duration` ending at `to`, and a
  // lift there at the time of the last move.
  TouchScript& pan(cg::Point from, cg::Point to, int steps = 10, double duration = 0.3);
  // Two fingers on a horizontal line through `center`, `startDistance` apart, moving
  // symmetrically in `steps` events over `duration` to `endDistance` apart, lifted together.
  TouchScript& pinch(cg::Point center, double startDistance, double endDistance, int steps = 10,
                     double duration = 0.3);

 private:
  void settle();
  cg::Point where(int finger) const;

  std::shared_ptr<TouchDispatcher> dispatcher_;
};

}  // namespace plat::ui
