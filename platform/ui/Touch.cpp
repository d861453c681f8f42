/*
 * Answers questions about one finger from state that TouchDispatcher writes as a friend. Locations
 * are stored in root coordinates and converted at the time of asking, so they follow the view tree
 * as it is then.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace plat::ui {

Touch::Touch(int identifier, cg::Point locationInRoot, double timestamp, int tapCount)
    : identifier_(identifier),
      timestamp_(timestamp),
      tapCount_(tapCount < 1 ? 1 : tapCount),
      location_(locationInRoot),
      previousLocation_(locationInRoot),
      startLocation_(locationInRoot) {}

Touch::~Touch() = default;

cg::Point Touch::convert(cg::Point pointInRoot, const View* view) const {
  if (!view) return pointInRoot;
  auto root = root_.lock();
  // Without a living root there is no tree to convert through, so the root point is returned as it
  // is.
  if (!root || root.get() == view) return pointInRoot;
  return view->convertPointFromView(pointInRoot, root.get());
}

cg::Point Touch::locationInView(const View* view) const {
  return convert(location_, view);
}

cg::Point Touch::previousLocationInView(const View* view) const {
  return convert(previousLocation_, view);
}

std::vector<std::shared_ptr<GestureRecognizer>> Touch::gestureRecognizers() const {
  std::vector<std::shared_ptr<GestureRecognizer>> result;
  result.reserve(recognizers_.size());
  for (const auto& weak : recognizers_) {
    auto recognizer = weak.lock();
    // An entry may have expired, or its recogniser may have stopped following this touch while
    // still listed, so both are checked.
    if (recognizer && recognizer->isFollowing(*this)) result.push_back(std::move(recognizer));
  }
  return result;
}

}  // namespace plat::ui
