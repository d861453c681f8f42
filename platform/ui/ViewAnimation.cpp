#include "platform/ui/View.h"

namespace plat::ui {

void View::animate(double duration, double delay, ViewAnimationCurve curve,
                   const std::function<void()>& animations,
                   std::function<void(bool finished)> completion) {
  (void)duration;
  (void)delay;
  (void)curve;
  if (animations) animations();
  if (completion) completion(true);
}

void View::animate(double duration, const std::function<void()>& animations,
                   std::function<void(bool finished)> completion) {
  animate(duration, 0, ViewAnimationCurve::EaseInOut, animations, std::move(completion));
}

bool View::hasRunningAnimations() const {
  return false;
}

void View::cancelAnimationsInSubtree() {}

}  // namespace plat::ui
