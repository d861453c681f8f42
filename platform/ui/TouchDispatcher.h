#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Event.h"
#include "platform/ui/Touch.h"

namespace plat::ui {

class GestureRecognizer;
class View;

// Delivers the touches of one view tree (a window's): it hit tests every new touch once, keeps
// the touch's view for the touch's life, offers the touch to the recognisers of that view and
// its ancestors (deepest view first, each view's in the order they were added), feeds them every
// change first and the views after, unless a recogniser has taken the touch from the views.
// Views hand what they do not handle up the responder chain themselves.
//
// Taps of one finger count as one sequence (a touch's tapCount) when the next touch goes down
// within kMultiTapInterval of the previous lift and within kMultiTapDistance of it, and the
// previous touch did not wander further than that.
//
// Create it with make(); the recognisers it feeds refer back to it weakly.
class TouchDispatcher : public std::enable_shared_from_this<TouchDispatcher> {
 public:
  static constexpr double kMultiTapInterval = 0.35;
  static constexpr double kMultiTapDistance = 45;

  // One finger's change in an event: the location is in the root view's coordinates (ignored
  // for a cancellation). An input source that counts taps itself (a mouse, by its own
  // interval and distance) gives a touch-down's tap count; 0 leaves it to the dispatcher.
  struct TouchInput {
    int identifier = 0;
    TouchPhase phase = TouchPhase::Began;
    cg::Point location;
    int tapCount = 0;
  };

  static std::shared_ptr<TouchDispatcher> make(const std::shared_ptr<View>& root);

  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;
  ~TouchDispatcher();

  std::shared_ptr<View> rootView() const { return root_.lock(); }

  // Delivers one event in which the given fingers changed at `timestamp` (run-loop time). Input
  // that makes no sense is dropped: a touch-down for a finger already down, a change for a
  // finger that is not down, a Stationary phase, a non-finite location (a move keeps the old
  // one, a lift ends at the old one, a touch-down is dropped). Called from inside a delivery (an
  // action that injects touches), the event is delivered after the current one.
  void sendTouches(const std::vector<TouchInput>& changes, double timestamp);
  // The same at the main run loop's current time.
  void sendTouches(const std::vector<TouchInput>& changes);

  void touchDown(int identifier, cg::Point location);
  void touchMove(int identifier, cg::Point location);
  void touchUp(int identifier, cg::Point location);
  void touchCancel(int identifier);
  // Cancels every finger that is down (the window lost its input, for example).
  void cancelAllTouches();

  // The fingers that are down, in the order they went down.
  const TouchList& activeTouches() const { return active_; }
  std::shared_ptr<Touch> touchWithIdentifier(int identifier) const;

 private:
  friend class GestureRecognizer;

  explicit TouchDispatcher(const std::shared_ptr<View>& root);

  void deliver(const std::vector<TouchInput>& changes, double timestamp);
  std::shared_ptr<Touch> beginTouch(const std::shared_ptr<View>& root, cg::Point location,
                                    int identifier, double timestamp, int givenTapCount);
  void offerToRecognizers(const std::shared_ptr<Touch>& touch);
  void deliverToRecognizers(const TouchList& changed, TouchPhase phase);
  void deliverToViews(const TouchList& changed, TouchPhase phase);
  void deliverPendingCancellations();
  void sendCancelledToViews(const TouchList& touches);
  void finishDelivery(const TouchList& changed);

  // From the recognisers.
  bool recognizerMayBegin(const GestureRecognizer& recognizer) const;
  void recognizerDidBegin(GestureRecognizer& recognizer);
  void recognizerDidFinish(GestureRecognizer& recognizer);

  struct LastTap {
    bool valid = false;
    cg::Point location;
    double time = 0;
    int count = 0;
  };

  std::weak_ptr<View> root_;
  TouchList active_;
  Event event_;
  LastTap lastTap_;
  bool delivering_ = false;
  std::vector<std::pair<std::vector<TouchInput>, double>> queued_;
  std::vector<std::weak_ptr<GestureRecognizer>> finishedDuringDelivery_;
};

}  // namespace plat::ui
