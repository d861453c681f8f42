/*
 * Turns batches of finger changes into ordered calls on gesture recognisers and views. A batch is
 * split into events, and each event updates the Touch objects, then reaches the recognisers, then
 * the views, and last the clean-up that settles recognisers and forgets lifted fingers.
 * Recognisers call back in the middle of this to ask whether they may begin and to report that
 * they began or finished. The delivering_ flag ties it together: while it is set, new input,
 * cancellations owed to views and finished recognisers are put aside and handled at a fixed later
 * point.
 */
#include "platform/ui/TouchDispatcher.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace plat::ui {

namespace {

// Counting starts at 1 because an engaged_ of 0 means not engaged. A lower number means engaged
// earlier.
std::uint64_t nextEngagement() {
  static std::uint64_t counter = 0;
  return ++counter;
}

// Keeps the order of first appearance and skips null, so callers can pass the result of
// weak.lock() directly.
template <class T>
void appendUnique(std::vector<std::shared_ptr<T>>& list, std::shared_ptr<T> item) {
  if (!item) return;
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(std::move(item));
}

// Touches grouped by their hit view, views in the order their first touch appears.
std::vector<std::pair<std::shared_ptr<View>, TouchList>> groupByView(const TouchList& touches) {
  std::vector<std::pair<std::shared_ptr<View>, TouchList>> groups;
  for (const auto& touch : touches) {
    auto view = touch->view();
    // A touch that hit nothing, or whose view has gone, has no one to be delivered to.
    if (!view) continue;
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const auto& group) { return group.first == view; });
    if (it == groups.end()) {
      groups.emplace_back(std::move(view), TouchList{touch});
    } else {
      it->second.push_back(touch);
    }
  }
  return groups;
}

}  // namespace

std::shared_ptr<TouchDispatcher> TouchDispatcher::make(const std::shared_ptr<View>& root) {
  return std::shared_ptr<TouchDispatcher>(new TouchDispatcher(root));
}

TouchDispatcher::TouchDispatcher(const std::shared_ptr<View>& root) : root_(root) {}

TouchDispatcher::~TouchDispatcher() = default;

std::shared_ptr<Touch> TouchDispatcher::touchWithIdentifier(int identifier) const {
  for (const auto& touch : active_) {
    if (touch->identifier() == identifier) return touch;
  }
  return nullptr;
}

void TouchDispatcher::sendTouches(const std::vector<TouchInput>& changes) {
  sendTouches(changes, ns::RunLoop::main().mediaTime());
}

void TouchDispatcher::sendTouches(const std::vector<TouchInput>& changes, double timestamp) {
  if (!std::isfinite(timestamp)) timestamp = ns::RunLoop::main().mediaTime();
  // One change per finger per event: a finger that appears again starts the next event, so a
  // down and an up in one batch stay a (very quick) tap.
  std::vector<std::vector<TouchInput>> events(1);
  for (const auto& change : changes) {
    auto& current = events.back();
    const bool repeated = std::any_of(current.begin(), current.end(), [&](const TouchInput& c) {
      return c.identifier == change.identifier;
    });
    // Down 1, down 2, up 1 becomes two events: both downs, then the up. The split events share one
    // timestamp.
    if (repeated) events.emplace_back();
    events.back().push_back(change);
  }
  for (auto& event : events) {
    if (event.empty()) continue;
    // Reached when a handler sends touches during a delivery. Delivering at once would change
    // active_ and event_ under the loops still running, so the event waits for the outer call to
    // drain the queue.
    if (delivering_) {
      queued_.emplace_back(std::move(event), timestamp);
    } else {
      deliver(event, timestamp);
    }
  }
  if (delivering_) return;
  while (!queued_.empty()) {
    auto next = std::move(queued_.front());
    // The entry is removed before it is delivered, because that delivery may append further events
    // to queued_. The loop runs until no handler adds more.
    queued_.erase(queued_.begin());
    deliver(next.first, next.second);
  }
}

void TouchDispatcher::touchDown(int identifier, cg::Point location) {
  sendTouches({{identifier, TouchPhase::Began, location}});
}

void TouchDispatcher::touchMove(int identifier, cg::Point location) {
  sendTouches({{identifier, TouchPhase::Moved, location}});
}

void TouchDispatcher::touchUp(int identifier, cg::Point location) {
  sendTouches({{identifier, TouchPhase::Ended, location}});
}

void TouchDispatcher::touchCancel(int identifier) {
  sendTouches({{identifier, TouchPhase::Cancelled, {}}});
}

void TouchDispatcher::cancelAllTouches() {
  std::vector<TouchInput> changes;
  for (const auto& touch : active_) {
    changes.push_back({touch->identifier(), TouchPhase::Cancelled, {}});
  }
  // The changes are collected first because the delivery erases the cancelled touches from
  // active_.
  if (!changes.empty()) sendTouches(changes);
}

std::shared_ptr<Touch> TouchDispatcher::beginTouch(const std::shared_ptr<View>& root,
                                                   cg::Point location, int identifier,
                                                   double timestamp, int givenTapCount) {
  // A count from the input source wins. Otherwise, after a lift at time 10.0 with count 1, a
  // touch-down at 10.3 and 20 away gives 2, while one at 10.4 starts again at 1. A timestamp
  // earlier than the lift also starts again.
  int tapCount = 1;
  if (givenTapCount > 0) {
    tapCount = givenTapCount;
  } else if (lastTap_.valid && timestamp >= lastTap_.time &&
             timestamp - lastTap_.time <= kMultiTapInterval &&
             distance(location, lastTap_.location) <= kMultiTapDistance) {
    tapCount = lastTap_.count + 1;
  }
  auto touch = std::make_shared<Touch>(identifier, location, timestamp, tapCount);
  touch->root_ = root;
  // The only hit test in the touch's life; later changes go to this view wherever the finger
  // moves.
  touch->view_ = root->hitTest(location, &event_);
  return touch;
}

void TouchDispatcher::deliver(const std::vector<TouchInput>& changes, double timestamp) {
  // A handler may release the last outside reference to the dispatcher, so this one keeps it alive
  // until the delivery returns. It requires an object owned by a shared_ptr, which make()
  // provides.
  auto keepAlive = shared_from_this();
  auto root = root_.lock();
  if (!root) {
    active_.clear();
    return;
  }

  event_.timestamp_ = timestamp;
  event_.touches_ = active_;

  // Fingers that take no part in this event keep this phase; the loop below overwrites it for
  // those that do.
  for (const auto& touch : active_)
    touch->phase_ = TouchPhase::Stationary;

  TouchList began;
  TouchList moved;
  TouchList ended;
  TouchList cancelled;
  for (const auto& change : changes) {
    if (change.phase == TouchPhase::Began) {
      if (touchWithIdentifier(change.identifier) || !change.location.isFinite()) continue;
      auto touch = beginTouch(root, change.location, change.identifier, timestamp, change.tapCount);
      active_.push_back(touch);
      began.push_back(std::move(touch));
      continue;
    }
    auto touch = touchWithIdentifier(change.identifier);
    if (!touch || touch->isGone()) continue;
    switch (change.phase) {
      case TouchPhase::Moved:
        if (!change.location.isFinite()) continue;
        touch->previousLocation_ = touch->location_;
        touch->location_ = change.location;
        touch->phase_ = TouchPhase::Moved;
        moved.push_back(touch);
        break;
      case TouchPhase::Ended:
        touch->previousLocation_ = touch->location_;
        if (change.location.isFinite()) touch->location_ = change.location;
        touch->phase_ = TouchPhase::Ended;
        ended.push_back(touch);
        break;
      case TouchPhase::Cancelled:
        touch->previousLocation_ = touch->location_;
        touch->phase_ = TouchPhase::Cancelled;
        cancelled.push_back(touch);
        break;
      default:
        continue;
    }
    touch->timestamp_ = timestamp;
    // A running maximum, not the final distance: a finger that strays 60 and returns to its start
    // still has 60, which is over kMultiTapDistance and so cannot lead into a double tap.
    touch->maxDistanceFromStart_ =
        std::max(touch->maxDistanceFromStart_, distance(touch->location_, touch->startLocation_));
  }
  if (began.empty() && moved.empty() && ended.empty() && cancelled.empty()) return;

  // Taken again to include the touches that just began. Ended and cancelled ones are still in
  // active_, so handlers find them in the event too.
  event_.touches_ = active_;

  delivering_ = true;
  // Every new touch is offered before any is delivered, since the delivery below finds its
  // recognisers through the touch's own list.
  for (const auto& touch : began)
    offerToRecognizers(touch);
  deliverToRecognizers(began, TouchPhase::Began);
  deliverToRecognizers(moved, TouchPhase::Moved);
  deliverToRecognizers(ended, TouchPhase::Ended);
  deliverToRecognizers(cancelled, TouchPhase::Cancelled);

  // Recognisers have run by now, so views learn of touches taken from them before hearing the rest
  // of the event. deliverToViews() then skips those touches.
  deliverPendingCancellations();
  deliverToViews(began, TouchPhase::Began);
  deliverToViews(moved, TouchPhase::Moved);
  deliverToViews(ended, TouchPhase::Ended);
  deliverToViews(cancelled, TouchPhase::Cancelled);

  TouchList changed;
  changed.reserve(began.size() + moved.size() + ended.size() + cancelled.size());
  for (const auto* list : {&began, &moved, &ended, &cancelled}) {
    changed.insert(changed.end(), list->begin(), list->end());
  }
  // Settling happens with delivering_ still set, so touches injected from there are queued as
  // well.
  finishDelivery(changed);
  delivering_ = false;
}

void TouchDispatcher::offerToRecognizers(const std::shared_ptr<Touch>& touch) {
  auto self = shared_from_this();
  auto root = root_.lock();
  for (auto view = touch->view(); view; view = view->superview()) {
    auto recognizers = view->gestureRecognizers();
    // A recogniser already following a gesture (a double tap between its taps) goes before the
    // fresh ones of the same view; the others keep the order they were added in.
    std::stable_sort(recognizers.begin(), recognizers.end(), [](const auto& a, const auto& b) {
      // Not engaged sorts last: engaged_ values 7, 0, 3 are visited as 3, 7, 0. The stable sort
      // keeps the added order among the zeros.
      const auto ka = a->engaged_ ? a->engaged_ : std::numeric_limits<std::uint64_t>::max();
      const auto kb = b->engaged_ ? b->engaged_ : std::numeric_limits<std::uint64_t>::max();
      return ka < kb;
    });
    for (const auto& recognizer : recognizers) {
      if (!recognizer || !recognizer->isEnabled() || recognizer->isFinished()) continue;
      // The list is a copy, and a delegate asked earlier in this loop may have moved a recogniser
      // to another view.
      if (recognizer->viewPointer() != view.get()) continue;
      if (auto delegate = recognizer->delegate();
          delegate && delegate->respondsTo(GestureRecognizerDelegate::kShouldReceiveTouch) &&
          !delegate->gestureRecognizerShouldReceiveTouch(*recognizer, *touch)) {
        continue;
      }
      // Tested again because the delegate call just made may have disabled or finished the
      // recogniser.
      if (!recognizer->isEnabled() || recognizer->isFinished()) continue;
      // Taken only when there is none yet, so a second finger does not push the recogniser back in
      // the order.
      if (recognizer->engaged_ == 0) recognizer->engaged_ = nextEngagement();
      recognizer->follow(touch, self);
      touch->recognizers_.push_back(recognizer);
    }
    if (view == root) break;
  }
}

void TouchDispatcher::deliverToRecognizers(const TouchList& changed, TouchPhase phase) {
  if (changed.empty()) return;
  // The order is fixed before any callback runs, and its strong references keep the recognisers
  // alive through the loop.
  std::vector<std::shared_ptr<GestureRecognizer>> order;
  for (const auto& touch : changed) {
    for (const auto& weak : touch->recognizers_)
      appendUnique(order, weak.lock());
  }
  for (const auto& recognizer : order) {
    // Checked at each turn, not when collecting, because an earlier recogniser's callback may have
    // finished this one or detached it from its view.
    if (recognizer->isFinished() || !recognizer->viewPointer()) continue;
    TouchList mine;
    for (const auto& touch : changed) {
      if (recognizer->isFollowing(*touch)) mine.push_back(touch);
    }
    if (mine.empty()) continue;
    switch (phase) {
      case TouchPhase::Began:
        recognizer->touchesBegan(mine, event_);
        break;
      case TouchPhase::Moved:
        recognizer->touchesMoved(mine, event_);
        break;
      case TouchPhase::Ended:
        recognizer->touchesEnded(mine, event_);
        break;
      case TouchPhase::Cancelled:
        recognizer->touchesCancelled(mine, event_);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
}

void TouchDispatcher::deliverPendingCancellations() {
  TouchList owed;
  for (const auto& touch : active_) {
    if (touch->cancelPending_) {
      // Cleared before sending, so a touch gets its cancellation once.
      touch->cancelPending_ = false;
      owed.push_back(touch);
    }
  }
  if (!owed.empty()) sendCancelledToViews(owed);
}

void TouchDispatcher::sendCancelledToViews(const TouchList& touches) {
  for (auto& [view, list] : groupByView(touches))
    view->touchesCancelled(list, &event_);
}

void TouchDispatcher::deliverToViews(const TouchList& changed, TouchPhase phase) {
  TouchList deliverable;
  for (const auto& touch : changed) {
    // A touch taken during its own touch-down arrives here with the flag already set and
    // deliveredToView_ still false, so its view hears nothing of it at all, not even a
    // cancellation.
    if (touch->cancelledForView_) continue;
    if (phase == TouchPhase::Began) {
      touch->deliveredToView_ = true;
    } else if (!touch->deliveredToView_) {
      continue;
    }
    deliverable.push_back(touch);
  }
  for (auto& [view, list] : groupByView(deliverable)) {
    switch (phase) {
      case TouchPhase::Began:
        view->touchesBegan(list, &event_);
        break;
      case TouchPhase::Moved:
        view->touchesMoved(list, &event_);
        break;
      case TouchPhase::Ended:
        view->touchesEnded(list, &event_);
        break;
      case TouchPhase::Cancelled:
        view->touchesCancelled(list, &event_);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
}

void TouchDispatcher::finishDelivery(const TouchList& changed) {
  for (const auto& touch : changed) {
    if (touch->phase_ == TouchPhase::Ended) {
      // When several fingers lift in one event, the last in the list is the one remembered. A lift
      // that wandered too far makes the record invalid, as a cancellation does.
      lastTap_.valid = touch->maxDistanceFromStart_ <= kMultiTapDistance;
      lastTap_.location = touch->location_;
      lastTap_.time = touch->timestamp_;
      lastTap_.count = touch->tapCount_;
    } else if (touch->phase_ == TouchPhase::Cancelled) {
      lastTap_.valid = false;
    }
  }

  std::vector<std::shared_ptr<GestureRecognizer>> involved;
  for (const auto& touch : changed) {
    for (const auto& weak : touch->recognizers_)
      appendUnique(involved, weak.lock());
  }
  // Adds recognisers that finished without following a changed touch, such as one failed by
  // arbitration.
  for (const auto& weak : finishedDuringDelivery_)
    appendUnique(involved, weak.lock());
  // Emptied before settling, so an entry added meanwhile is kept for the next delivery.
  finishedDuringDelivery_.clear();
  for (const auto& recognizer : involved)
    recognizer->settleAfterDelivery();

  // Lifted fingers leave only here; until then their identifier counts as down and a new
  // touch-down with it is dropped.
  std::erase_if(active_, [](const auto& touch) { return touch->isGone(); });
}

// Refuses when an already active recogniser shares a touch with this one and both sides agree: the
// other can prevent it, and it can be prevented. One objection is enough to let both run.
bool TouchDispatcher::recognizerMayBegin(const GestureRecognizer& recognizer) const {
  for (const auto& touch : recognizer.touches_) {
    for (const auto& weak : touch->recognizers_) {
      auto other = weak.lock();
      if (!other || other.get() == &recognizer || !other->isActive()) continue;
      if (!other->isFollowing(*touch)) continue;
      if (other->canPreventGestureRecognizer(recognizer) &&
          recognizer.canBePreventedByGestureRecognizer(*other)) {
        return false;
      }
    }
  }
  return true;
}

void TouchDispatcher::recognizerDidBegin(GestureRecognizer& recognizer) {
  std::vector<std::shared_ptr<GestureRecognizer>> competitors;
  for (const auto& touch : recognizer.touches_) {
    for (const auto& weak : touch->recognizers_) {
      auto other = weak.lock();
      if (!other || other.get() == &recognizer) continue;
      if (other->state() != GestureRecognizer::State::Possible) continue;
      if (!other->isFollowing(*touch)) continue;
      appendUnique(competitors, std::move(other));
    }
  }
  // Competitors were collected first because failing one may change the touch lists walked above.
  for (const auto& other : competitors) {
    if (recognizer.canPreventGestureRecognizer(*other) &&
        other->canBePreventedByGestureRecognizer(recognizer)) {
      other->failByArbitration();
    }
  }

  if (!recognizer.cancelsTouchesInView()) return;
  TouchList owed;
  for (const auto& touch : recognizer.touches_) {
    if (touch->cancelledForView_) continue;
    // Set even for touches the view has not seen yet, which keeps their touchesBegan from being
    // sent.
    touch->cancelledForView_ = true;
    // A touch ending in this very delivery has not been sent its end yet: it gets the
    // cancellation instead.
    if (touch->deliveredToView_) owed.push_back(touch);
  }
  if (owed.empty()) return;
  // During a delivery the flag leaves the sending to deliverPendingCancellations(). Outside one,
  // for example when a timer makes a recogniser begin, no such step follows, so the event is
  // refreshed and sent at once.
  if (delivering_) {
    for (const auto& touch : owed)
      touch->cancelPending_ = true;
    return;
  }
  event_.timestamp_ = ns::RunLoop::main().mediaTime();
  event_.touches_ = active_;
  sendCancelledToViews(owed);
}

void TouchDispatcher::recognizerDidFinish(GestureRecognizer& recognizer) {
  // Settling waits until the recognisers and views have had the whole event. The list holds weak
  // references, so a recogniser destroyed before then is skipped.
  if (delivering_) {
    finishedDuringDelivery_.push_back(recognizer.weak_from_this());
  } else {
    recognizer.settleAfterDelivery();
  }
}

}  // namespace plat::ui
