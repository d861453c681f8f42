#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace plat::ui {

class GestureRecognizer;
class TouchDispatcher;
class View;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

// One finger on the screen, from touch-down to lift (or cancellation). The dispatcher creates it,
// keeps it up to date and hands the same object to every responder and recogniser for the
// finger's whole life; a new touch-down makes a new Touch.
//
// Locations are kept in the coordinates of the root view the dispatcher serves (the window) and
// converted on request, so a touch answers its location in any view of that tree.
class Touch {
 public:
  Touch(int identifier, cg::Point locationInRoot, double timestamp, int tapCount);
  Touch(const Touch&) = delete;
  Touch& operator=(const Touch&) = delete;
  ~Touch();

  // The finger number the input source gave it.
  int identifier() const { return identifier_; }
  TouchPhase phase() const { return phase_; }
  // The finger has lifted or the touch was cancelled.
  bool isGone() const { return phase_ == TouchPhase::Ended || phase_ == TouchPhase::Cancelled; }
  // Run-loop time of the touch's last change.
  double timestamp() const { return timestamp_; }
  // 1 for a plain touch, 2 for the second tap of a double tap, and so on (see TouchDispatcher
  // for the interval and distance that make taps count as one sequence).
  int tapCount() const { return tapCount_; }

  // The view the touch went down in (hit tested once at touch-down), kept for the touch's life
  // even when the finger leaves it. Null when nothing was hit or the view has gone.
  std::shared_ptr<View> view() const { return view_.lock(); }
  // The root view of the tree the touch belongs to (the window).
  std::shared_ptr<View> rootView() const { return root_.lock(); }

  // The location in the view's coordinates; a null view means the root view's.
  cg::Point locationInView(const View* view) const;
  cg::Point previousLocationInView(const View* view) const;
  cg::Point locationInRoot() const { return location_; }
  cg::Point previousLocationInRoot() const { return previousLocation_; }

  // The recognisers that are following this touch, deepest view first.
  std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers() const;

 private:
  friend class TouchDispatcher;

  cg::Point convert(cg::Point pointInRoot, const View* view) const;

  int identifier_;
  TouchPhase phase_ = TouchPhase::Began;
  double timestamp_;
  int tapCount_;
  cg::Point location_;
  cg::Point previousLocation_;
  cg::Point startLocation_;  // where the finger went down, for tap-count matching
  double maxDistanceFromStart_ = 0;
  std::weak_ptr<View> view_;
  std::weak_ptr<View> root_;
  // Every recogniser offered the touch at touch-down that accepted it, in priority order. A
  // recogniser that resets stops following it (it checks its own list before delivery).
  std::vector<std::weak_ptr<GestureRecognizer>> recognizers_;
  // View delivery: whether the hit view was sent touchesBegan, whether a recogniser took the
  // touch from the views (after which they hear nothing more of it), and whether they are still
  // owed the touchesCancelled for that.
  bool deliveredToView_ = false;
  bool cancelledForView_ = false;
  bool cancelPending_ = false;
};

using TouchList = std::vector<std::shared_ptr<Touch>>;

}  // namespace plat::ui
