/*
 * Picks out of an event's touches those that belong to one view or one recogniser, matching by
 * identity and keeping the event's order.
 */
#include "platform/ui/Event.h"

#include <algorithm>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace plat::ui {

std::vector<std::shared_ptr<Touch>> Event::touchesForView(const View* view) const {
  std::vector<std::shared_ptr<Touch>> result;
  // Needed because a touch whose view is null would otherwise match a null argument.
  if (!view) return result;
  for (const auto& touch : touches_) {
    if (touch->view().get() == view) result.push_back(touch);
  }
  return result;
}

std::vector<std::shared_ptr<Touch>> Event::touchesForGestureRecognizer(
    const GestureRecognizer* recognizer) const {
  std::vector<std::shared_ptr<Touch>> result;
  if (!recognizer) return result;
  for (const auto& touch : touches_) {
    const auto recognizers = touch->gestureRecognizers();
    // One touch may be followed by several recognisers, so its whole list is searched.
    if (std::any_of(recognizers.begin(), recognizers.end(),
                    [&](const auto& r) { return r.get() == recognizer; })) {
      result.push_back(touch);
    }
  }
  return result;
}

}  // namespace plat::ui
