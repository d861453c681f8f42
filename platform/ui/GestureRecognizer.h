#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Touch.h"

namespace plat::ns {
class Timer;
}  // namespace plat::ns

namespace plat::ui {

class Event;
class GestureRecognizer;
class TouchDispatcher;
class View;

// The host's numbering: the engine stores these values and compares them with literals.
enum class GestureRecognizerState : int {
  Possible = 0,
  Began = 1,
  Changed = 2,
  Ended = 3,
  Cancelled = 4,
  Failed = 5,
  Recognized = Ended,
};

// What a recogniser asks the object that steers it. Every method is optional: the recogniser
// asks respondsTo() first and calls only what the delegate says it implements, so "not
// implemented" and "answered yes" stay apart. A subclass that overrides a method also answers
// true for its selector.
class GestureRecognizerDelegate {
 public:
  static constexpr std::string_view kShouldBegin = "gestureRecognizerShouldBegin";
  static constexpr std::string_view kShouldReceiveTouch = "gestureRecognizerShouldReceiveTouch";

  virtual ~GestureRecognizerDelegate();

  // The default implements none of the methods.
  virtual bool respondsTo(std::string_view selector) const;

  // Asked when the recogniser is about to leave Possible (a continuous one beginning, a discrete
  // one recognising); false makes it fail. The default answer is true.
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);
  // Asked once for every new touch that lands in the recogniser's view or below it; false keeps
  // the touch from the recogniser for the touch's whole life. The default answer is true.
  virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer& recognizer, Touch& touch);
};

// A gesture recogniser attached to a view. It sees every touch that lands in its view or in any
// view below it, before the views do, and turns them into a discrete gesture (recognised once)
// or a continuous one (began, changed..., ended or cancelled). Each change of state other than
// failing calls the targets' actions.
//
// Of the recognisers that follow the same touch, the first to begin (or recognise) wins and the
// others that are still possible fail; a recogniser that needs more taps is not stopped by one
// that needs fewer, so single taps never wait for double taps. When the winner cancels touches
// in view (the default), the views stop hearing of its touches: they get touchesCancelled.
// Create recognisers with std::make_shared.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  using State = GestureRecognizerState;
  using Action = std::function<void(GestureRecognizer&)>;
  // Names one target/action pair for removal. 0 is never handed out.
  using TargetId = std::uint64_t;

  GestureRecognizer();
  explicit GestureRecognizer(Action action);
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;
  virtual ~GestureRecognizer();

  State state() const { return state_; }

  // A disabled recogniser gets no new touches; disabling one that is recognising cancels it and
  // one that is following touches fails.
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);

  // The view that holds the recogniser, or null.
  std::shared_ptr<View> view() const;
  View* viewPointer() const { return viewPointer_; }

  // --- Targets -------------------------------------------------------------------------------
  // Actions run in the order they were added. An empty action adds nothing and answers 0.
  TargetId addTarget(Action action);
  // The action runs on the object while it lives; the recogniser does not keep it alive.
  template <class T>
  TargetId addTarget(const std::shared_ptr<T>& target, void (T::*action)(GestureRecognizer&)) {
    if (!target || !action) return 0;
    std::weak_ptr<T> weak = target;
    return addTarget([weak, action](GestureRecognizer& recognizer) {
      if (auto object = weak.lock()) ((*object).*action)(recognizer);
    });
  }
  // False when no such target is held.
  bool removeTarget(TargetId id);
  void removeAllTargets();
  std::size_t numberOfTargets() const { return targets_.size(); }

  // --- Settings ------------------------------------------------------------------------------
  // Held weakly. Null when none was set or it has gone.
  std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate);

  // Whether recognising takes the touches from the views (they get touchesCancelled).
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }

  // --- Where -----------------------------------------------------------------------------------
  // The gesture's location in the view's coordinates (null: the root view's): the centroid of
  // the touches it follows, or where they last were when it follows none (a tap's action reads it
  // after the lift).
  cg::Point locationInView(const View* view) const;
  // The touches taking part in the gesture.
  virtual std::size_t numberOfTouches() const;
  // The location of one of the followed touches; none when the index is out of range.
  std::optional<cg::Point> locationOfTouch(std::size_t index, const View* view) const;
  // Whether the touch takes part in the gesture.
  bool isFollowing(const Touch& touch) const;

  // --- Touch input (the dispatcher calls these; a custom recogniser overrides them) -----------
  // The touches passed are the followed ones that changed; touches() holds every followed one.
  virtual void touchesBegan(const TouchList& touches, Event& event);
  virtual void touchesMoved(const TouchList& touches, Event& event);
  virtual void touchesEnded(const TouchList& touches, Event& event);
  virtual void touchesCancelled(const TouchList& touches, Event& event);

  // --- Arbitration ---------------------------------------------------------------------------
  // Both must agree for one recogniser's success to make the other fail. The defaults agree.
  virtual bool canPreventGestureRecognizer(const GestureRecognizer& other) const;
  virtual bool canBePreventedByGestureRecognizer(const GestureRecognizer& preventing) const;

 protected:
  // Moves the state machine. Leaving Possible asks the delegate (a veto fails the recogniser) and
  // makes competitors fail; every state but Possible and Failed calls the actions. Moves that the
  // machine does not allow (anything out of a final state) are ignored.
  void setState(State state);

  // Called when the recogniser goes back to Possible after a gesture; subclasses clear their
  // state here and call the base.
  virtual void reset();

  // The followed touches; the ones that end in the current delivery are still listed.
  const TouchList& touches() const { return touches_; }
  // Followed touches that have neither ended nor been cancelled.
  std::size_t liveTouchCount() const;
  // The centroid of the followed touches in root coordinates (live ones only, or all of them),
  // or the last known location when there are none.
  cg::Point centroidInRoot(bool liveOnly = false) const;
  // Stops following a touch (for example a finger beyond the number the gesture uses).
  void ignoreTouch(const Touch& touch);

  // Conversions between the root view's coordinates and a view's, for points and for vectors
  // (translations and velocities ignore the origin).
  cg::Point pointFromRoot(cg::Point point, const View* view) const;
  cg::Point vectorFromRoot(cg::Point vector, const View* view) const;
  cg::Point vectorToRoot(cg::Point vector, const View* view) const;

  // One timer per recogniser on the main run loop; starting it again replaces it.
  void startTimer(double seconds);
  void cancelTimer();
  virtual void timerDidFire();
  // The run loop's current time.
  static double currentTime();

 private:
  friend class TouchDispatcher;
  friend void gestureRecognizerDidMoveToView(GestureRecognizer& recognizer, View* view);

  bool isActive() const { return state_ == State::Began || state_ == State::Changed; }
  bool isFinished() const {
    return state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed;
  }
  void follow(const std::shared_ptr<Touch>& touch, const std::shared_ptr<TouchDispatcher>& by);
  void failByArbitration();
  void sendActions();
  void finished();
  // After a delivery: drops the touches that ended and resets when the gesture is over and no
  // touch of it is still down.
  void settleAfterDelivery();
  void resetNow();

  State state_ = State::Possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  View* viewPointer_ = nullptr;
  std::weak_ptr<View> view_;
  std::weak_ptr<GestureRecognizerDelegate> delegate_;
  std::vector<std::pair<TargetId, Action>> targets_;
  TargetId nextTargetId_ = 1;
  TouchList touches_;
  cg::Point lastLocation_;
  std::weak_ptr<View> root_;
  std::weak_ptr<TouchDispatcher> dispatcher_;
  std::shared_ptr<ns::Timer> timer_;
  // Order in which recognisers of one view started following a gesture (0: not following one);
  // one that has been following longer comes first, so a double tap in progress beats a fresh
  // single tap on its second tap.
  std::uint64_t engaged_ = 0;
};

}  // namespace plat::ui
