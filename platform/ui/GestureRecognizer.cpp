/*
 * Runs the state machine that concrete recognisers share. A subclass reads the followed touches
 * and calls setState, which checks the move, asks the dispatcher and the delegate, runs the
 * actions and, at the end of the gesture, calls finished. That reports to the dispatcher, or
 * settles the recogniser directly when there is none. A final state lasts until
 * settleAfterDelivery finds no followed touch left, and resetNow then goes back to Possible.
 * Locations are held in root coordinates and converted on request, with lastLocation_ standing in
 * when no touch is followed.
 */
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"

namespace plat::ui {

// --- Delegate ------------------------------------------------------------------------------------

GestureRecognizerDelegate::~GestureRecognizerDelegate() = default;

bool GestureRecognizerDelegate::respondsTo(std::string_view) const {
  return false;
}

bool GestureRecognizerDelegate::gestureRecognizerShouldBegin(GestureRecognizer&) {
  return true;
}

bool GestureRecognizerDelegate::gestureRecognizerShouldReceiveTouch(GestureRecognizer&, Touch&) {
  return true;
}

// --- View attachment -----------------------------------------------------------------------------

void gestureRecognizerDidMoveToView(GestureRecognizer& recognizer, View* view) {
  View* old = recognizer.viewPointer_;
  if (old == view) return;
  if (old && view) {
    // Added to another view while still on one: it leaves the old view first (which calls back
    // here with none, and finds nothing left to do).
    recognizer.viewPointer_ = nullptr;
    recognizer.view_.reset();
    old->removeGestureRecognizer(&recognizer);
  }
  // A recogniser taken off (or moved) in the middle of a gesture drops it without telling its
  // targets: the view they would ask about is no longer the one it ran on.
  if (recognizer.state_ != GestureRecognizer::State::Possible || !recognizer.touches_.empty() ||
      recognizer.engaged_ != 0) {
    recognizer.resetNow();
  }
  recognizer.viewPointer_ = view;
  recognizer.view_.reset();
  if (view) {
    // The lock fails for a view that no shared_ptr owns; view() then answers null although
    // viewPointer_ is set.
    if (auto self = view->weak_from_this().lock()) {
      recognizer.view_ = std::static_pointer_cast<View>(self);
    }
  }
}

// --- Recogniser ----------------------------------------------------------------------------------

GestureRecognizer::GestureRecognizer() = default;

GestureRecognizer::GestureRecognizer(Action action) {
  addTarget(std::move(action));
}

GestureRecognizer::~GestureRecognizer() {
  if (timer_) timer_->invalidate();
}

std::shared_ptr<View> GestureRecognizer::view() const {
  return view_.lock();
}

void GestureRecognizer::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled) return;
  // An active gesture is cancelled through setState, so its targets hear of the end. One that is
  // still Possible has told them nothing and fails without running actions.
  if (isActive()) {
    setState(State::Cancelled);
  } else if (state_ == State::Possible && (!touches_.empty() || engaged_ != 0)) {
    state_ = State::Failed;
    cancelTimer();
    finished();
  }
}

GestureRecognizer::TargetId GestureRecognizer::addTarget(Action action) {
  if (!action) return 0;
  // Ids only count up, so an old id cannot remove a target added later.
  const TargetId id = nextTargetId_++;
  targets_.emplace_back(id, std::move(action));
  return id;
}

bool GestureRecognizer::removeTarget(TargetId id) {
  auto it = std::find_if(targets_.begin(), targets_.end(),
                         [id](const auto& target) { return target.first == id; });
  if (it == targets_.end()) return false;
  targets_.erase(it);
  return true;
}

void GestureRecognizer::removeAllTargets() {
  targets_.clear();
}

void GestureRecognizer::setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) {
  delegate_ = std::move(delegate);
}

cg::Point GestureRecognizer::locationInView(const View* view) const {
  return pointFromRoot(centroidInRoot(), view);
}

std::size_t GestureRecognizer::numberOfTouches() const {
  return touches_.size();
}

std::optional<cg::Point> GestureRecognizer::locationOfTouch(std::size_t index,
                                                            const View* view) const {
  if (index >= touches_.size()) return std::nullopt;
  return touches_[index]->locationInView(view);
}

void GestureRecognizer::touchesBegan(const TouchList&, Event&) {}
void GestureRecognizer::touchesMoved(const TouchList&, Event&) {}
void GestureRecognizer::touchesEnded(const TouchList&, Event&) {}
void GestureRecognizer::touchesCancelled(const TouchList&, Event&) {}

bool GestureRecognizer::canPreventGestureRecognizer(const GestureRecognizer&) const {
  return true;
}

bool GestureRecognizer::canBePreventedByGestureRecognizer(const GestureRecognizer&) const {
  return true;
}

// Adjusts the requested state to what the current one permits, then carries out the move. From
// Possible, Changed becomes Began, while Ended is taken as it is and makes a discrete gesture.
// From Changed, a request for Began is ignored.
void GestureRecognizer::setState(State state) {
  if (state == State::Possible) return;  // only a reset goes back
  const State from = state_;
  switch (from) {
    case State::Possible:
      // Nothing has begun, so there is nothing to cancel, and the targets are not called.
      if (state == State::Cancelled) state = State::Failed;
      if (state == State::Changed) state = State::Began;
      break;
    case State::Began:
    case State::Changed:
      // The targets have already seen the gesture begin, so its end must reach them as Cancelled;
      // Failed would run no actions.
      if (state == State::Failed) state = State::Cancelled;
      if (state == State::Possible || state == State::Began) return;
      break;
    default:
      return;  // a finished gesture waits for its reset
  }

  // Keep the recogniser alive through actions that may drop the last reference to it.
  auto self = weak_from_this().lock();

  // Only leaving Possible with success needs permission. The dispatcher is asked first, and the
  // delegate is not consulted once the answer is no.
  if (from == State::Possible && state != State::Failed) {
    auto dispatcher = dispatcher_.lock();
    bool allowed = enabled_;
    if (allowed && dispatcher) allowed = dispatcher->recognizerMayBegin(*this);
    if (allowed) {
      auto delegate = delegate_.lock();
      if (delegate && delegate->respondsTo(GestureRecognizerDelegate::kShouldBegin)) {
        allowed = delegate->gestureRecognizerShouldBegin(*this);
      }
    }
    // The state is read again because the calls above can change it, for example by disabling the
    // recogniser. If it has already failed there, finished has run and must not run a second time
    // from here.
    if (!allowed || state_ != State::Possible) {
      if (state_ == State::Possible) {
        state_ = State::Failed;
        cancelTimer();
        finished();
      }
      return;
    }
    // Set before the dispatcher is told, so that whatever it does in response sees this recogniser
    // as begun.
    state_ = state;
    if (dispatcher) dispatcher->recognizerDidBegin(*this);
  } else {
    state_ = state;
  }

  if (state_ == State::Failed) {
    cancelTimer();
    finished();
    return;
  }
  if (isFinished()) cancelTimer();
  sendActions();
  if (isFinished()) finished();
}

void GestureRecognizer::sendActions() {
  if (targets_.empty()) return;
  // Actions may add or remove targets; this round runs the ones present when it started.
  const auto targets = targets_;
  for (const auto& [id, action] : targets) {
    // The copy still holds a target that an earlier action of this round removed, so the live list
    // decides whether it runs.
    const bool stillThere = std::any_of(targets_.begin(), targets_.end(),
                                        [id = id](const auto& t) { return t.first == id; });
    if (stillThere) action(*this);
  }
}

void GestureRecognizer::finished() {
  if (auto dispatcher = dispatcher_.lock()) {
    dispatcher->recognizerDidFinish(*this);
  } else {
    settleAfterDelivery();
  }
}

// Loses to a competing recogniser. It bypasses setState, since neither the delegate nor the
// targets have a say, and does nothing once the gesture has left Possible.
void GestureRecognizer::failByArbitration() {
  if (state_ != State::Possible) return;
  state_ = State::Failed;
  cancelTimer();
  finished();
}

void GestureRecognizer::reset() {}

// Returns to Possible without running actions. The centroid is saved before the touches are
// cleared, so that a location can still be asked for, and the reset hook comes last, when the base
// state is already clean.
void GestureRecognizer::resetNow() {
  cancelTimer();
  if (!touches_.empty()) lastLocation_ = centroidInRoot();
  touches_.clear();
  state_ = State::Possible;
  engaged_ = 0;
  reset();
}

void GestureRecognizer::settleAfterDelivery() {
  if (!touches_.empty()) {
    // Taken while the ended touches are still listed, so that a tap lifted at (40, 60) keeps that
    // location after its touch is erased.
    const cg::Point last = centroidInRoot();
    std::erase_if(touches_, [](const auto& touch) { return touch->isGone(); });
    if (touches_.empty()) lastLocation_ = last;
  }
  // A finished gesture with a finger still down stays finished, and setState ignores further moves
  // until that finger is gone.
  if (isFinished() && touches_.empty()) resetNow();
}

bool GestureRecognizer::isFollowing(const Touch& touch) const {
  return std::any_of(touches_.begin(), touches_.end(),
                     [&](const auto& t) { return t.get() == &touch; });
}

// Does not look for duplicates: a touch passed twice would be listed twice and count double in the
// centroid. The root comes from the latest touch and is the frame for later conversions.
void GestureRecognizer::follow(const std::shared_ptr<Touch>& touch,
                               const std::shared_ptr<TouchDispatcher>& by) {
  touches_.push_back(touch);
  dispatcher_ = by;
  root_ = touch->rootView();
}

void GestureRecognizer::ignoreTouch(const Touch& touch) {
  std::erase_if(touches_, [&](const auto& t) { return t.get() == &touch; });
}

std::size_t GestureRecognizer::liveTouchCount() const {
  return static_cast<std::size_t>(std::count_if(
      touches_.begin(), touches_.end(), [](const auto& touch) { return !touch->isGone(); }));
}

// Averages the touches, so (10, 20) and (30, 40) give (20, 30). The fallback for zero touches also
// prevents a division by zero.
cg::Point GestureRecognizer::centroidInRoot(bool liveOnly) const {
  double x = 0;
  double y = 0;
  std::size_t n = 0;
  for (const auto& touch : touches_) {
    if (liveOnly && touch->isGone()) continue;
    x += touch->locationInRoot().x;
    y += touch->locationInRoot().y;
    ++n;
  }
  if (n == 0) return lastLocation_;
  return {x / static_cast<double>(n), y / static_cast<double>(n)};
}

cg::Point GestureRecognizer::pointFromRoot(cg::Point point, const View* view) const {
  if (!view) return point;
  auto root = root_.lock();
  if (!root) {
    // Never touched: the view's own tree is the only frame of reference there is.
    return view->convertPointFromView(point, nullptr);
  }
  if (root.get() == view) return point;
  return view->convertPointFromView(point, root.get());
}

// Converts both ends of the vector and subtracts, which cancels the view's offset. In an unscaled
// view at (100, 50), the ends of (10, 0) become (-100, -50) and (-90, -50), which gives (10, 0)
// again.
cg::Point GestureRecognizer::vectorFromRoot(cg::Point vector, const View* view) const {
  const cg::Point a = pointFromRoot({0, 0}, view);
  const cg::Point b = pointFromRoot(vector, view);
  return {b.x - a.x, b.y - a.y};
}

// The opposite of vectorFromRoot, using the same subtraction. Without a known root, the null
// target leaves the choice of frame to the view's conversion.
cg::Point GestureRecognizer::vectorToRoot(cg::Point vector, const View* view) const {
  if (!view) return vector;
  auto root = root_.lock();
  const View* to = root ? root.get() : nullptr;
  if (to == view) return vector;
  const cg::Point a = view->convertPointToView({0, 0}, to);
  const cg::Point b = view->convertPointToView(vector, to);
  return {b.x - a.x, b.y - a.y};
}

void GestureRecognizer::startTimer(double seconds) {
  cancelTimer();
  // Held weakly, so that a pending timer does not keep the recogniser alive.
  std::weak_ptr<GestureRecognizer> weak = weak_from_this();
  timer_ = ns::Timer::scheduledTimer(seconds, [weak](ns::Timer& timer) {
    auto self = weak.lock();
    // A timer that has been replaced or cancelled no longer matches timer_ and is ignored even if
    // its callback still runs.
    if (!self || self->timer_.get() != &timer) return;
    // Released before the hook runs, so that timerDidFire can start a new timer without it being
    // dropped afterwards.
    self->timer_.reset();
    self->timerDidFire();
  });
}

void GestureRecognizer::cancelTimer() {
  if (!timer_) return;
  timer_->invalidate();
  timer_.reset();
}

void GestureRecognizer::timerDidFire() {}

double GestureRecognizer::currentTime() {
  return ns::RunLoop::main().mediaTime();
}

}  // namespace plat::ui
