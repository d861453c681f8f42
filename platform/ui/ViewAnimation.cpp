#include "platform/ui/ViewAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animation.h"
#include "platform/animation/Layer.h"
#include "platform/animation/TimingFunction.h"
#include "platform/foundation/RunLoop.h"

namespace plat::ui {

// The animations one View::animate block made. Their layers tell it when each stops; the
// completion runs once, when the last has stopped (finished only if all ran to their end), or
// at once, not finished, when one of its views is taken out of the tree.
class ViewAnimationGroup : public ca::AnimationDelegate {
 public:
  explicit ViewAnimationGroup(std::function<void(bool)> completion)
      : completion_(std::move(completion)) {}

  void added() { ++pending_; }
  int pending() const { return pending_; }

  void animationDidStop(ca::Animation&, bool finished) override {
    allFinished_ = allFinished_ && finished;
    if (--pending_ <= 0) complete(allFinished_);
  }

  void complete(bool finished) {
    if (done_) return;
    done_ = true;
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) completion(finished);
  }

 private:
  std::function<void(bool)> completion_;
  int pending_ = 0;
  bool allFinished_ = true;
  bool done_ = false;
};

namespace {

ViewAnimationContext* gCurrent = nullptr;

ca::TimingFunctionRef timingFor(ViewAnimationCurve curve) {
  switch (curve) {
    case ViewAnimationCurve::EaseIn:
      return ca::TimingFunction::easeIn();
    case ViewAnimationCurve::EaseOut:
      return ca::TimingFunction::easeOut();
    case ViewAnimationCurve::Linear:
      return ca::TimingFunction::linear();
    case ViewAnimationCurve::EaseInOut:
      break;
  }
  return ca::TimingFunction::easeInEaseOut();
}

}  // namespace

void ViewAnimationContext::remember(View& view) {
  auto& groups = view.animationGroups_;
  std::erase_if(groups, [](const auto& g) { return g.expired(); });
  const bool known =
      std::any_of(groups.begin(), groups.end(), [&](const auto& g) { return g.lock() == group_; });
  if (!known) groups.push_back(group_);
}

ViewAnimationContext::ViewAnimationContext(double duration, double delay, ViewAnimationCurve curve,
                                           std::shared_ptr<ViewAnimationGroup> group)
    : duration_(duration),
      delay_(delay),
      curve_(curve),
      group_(std::move(group)),
      outer_(gCurrent) {
  gCurrent = this;
}

ViewAnimationContext::~ViewAnimationContext() {
  gCurrent = outer_;
}

ViewAnimationContext* ViewAnimationContext::current() {
  return gCurrent;
}

namespace {

// One layer animation of a block: from the value shown to the model value, over the block's
// duration after its delay. During the delay the old value keeps showing.
void addAnimation(View& view, std::string keyPath, const ca::AnimationValue& from,
                  const ca::AnimationValue& to, double duration, double delay,
                  ViewAnimationCurve curve, const std::shared_ptr<ViewAnimationGroup>& group) {
  auto animation = ca::BasicAnimation::animationWithKeyPath(std::move(keyPath));
  animation->setFromValue(from);
  animation->setToValue(to);
  animation->setDuration(duration);
  animation->setTimingFunction(timingFor(curve));
  if (delay > 0) {
    animation->setBeginTime(ns::RunLoop::main().mediaTime() + delay);
    animation->setFillMode(ca::FillMode::Backwards);
  }
  animation->setDelegate(group);
  group->added();
  view.layer()->addAnimation(animation);
}

}  // namespace

void ViewAnimationContext::animateAlpha(View& view, double fromPresentation) {
  if (duration_ <= 0) return;
  remember(view);
  addAnimation(view, std::string(ca::LayerKeys::kOpacity), fromPresentation, view.alpha(),
               duration_, delay_, curve_, group_);
}

// Transforms animate through the layer's scale and position keys: a change of the scale along
// the axes and of the translation animates; a change that turns or skews the view applies at
// once.
void ViewAnimationContext::animateTransform(View& view, const cg::AffineTransform& oldModel,
                                            const cg::AffineTransform& fromPresentation,
                                            const cg::Point& positionFromPresentation) {
  if (duration_ <= 0) return;
  const cg::AffineTransform& to = view.transform();
  const auto axisAligned = [](const cg::AffineTransform& t) { return t.b == 0 && t.c == 0; };
  const bool scales = axisAligned(to) && axisAligned(oldModel) && axisAligned(fromPresentation);
  const bool sameLinearPart =
      to.a == oldModel.a && to.b == oldModel.b && to.c == oldModel.c && to.d == oldModel.d;
  if (!scales && !sameLinearPart) return;

  remember(view);
  if (scales) {
    if (fromPresentation.a != to.a) {
      addAnimation(view, std::string(ca::LayerKeys::kTransformScaleX), fromPresentation.a, to.a,
                   duration_, delay_, curve_, group_);
    }
    if (fromPresentation.d != to.d) {
      addAnimation(view, std::string(ca::LayerKeys::kTransformScaleY), fromPresentation.d, to.d,
                   duration_, delay_, curve_, group_);
    }
  }
  // A translation adds to the position, so its change animates as the position coming from
  // where the old translation put the layer.
  const double dx = oldModel.tx - to.tx, dy = oldModel.ty - to.ty;
  if (dx != 0 || dy != 0) {
    const cg::Point from(positionFromPresentation.x + dx, positionFromPresentation.y + dy);
    addAnimation(view, std::string(ca::LayerKeys::kPosition), from, view.center(), duration_,
                 delay_, curve_, group_);
  }
}

void View::animate(double duration, double delay, ViewAnimationCurve curve,
                   const std::function<void()>& animations,
                   std::function<void(bool finished)> completion) {
  auto group = std::make_shared<ViewAnimationGroup>(std::move(completion));
  {
    ViewAnimationContext context(cg::finiteNonNegative(duration), cg::finiteNonNegative(delay),
                                 curve, group);
    if (animations) animations();
  }
  if (group->pending() == 0) {
    // Nothing animates: the completion still comes later, never from inside this call.
    ns::RunLoop::main().perform([group] { group->complete(true); });
  }
}

void View::animate(double duration, const std::function<void()>& animations,
                   std::function<void(bool finished)> completion) {
  animate(duration, 0, ViewAnimationCurve::EaseInOut, animations, std::move(completion));
}

bool View::hasRunningAnimations() const {
  return layer_ && layer_->hasAnimations();
}

void View::cancelAnimationsInSubtree() {
  if (!animationGroups_.empty()) {
    auto groups = std::move(animationGroups_);
    animationGroups_.clear();
    for (const auto& weak : groups) {
      if (auto group = weak.lock()) group->complete(false);
    }
  }
  if (layer_ && layer_->hasAnimations()) layer_->removeAllAnimations();
  // A completion run here may take views out of this list: walk a copy that keeps them alive.
  const auto subviews = subviews_;
  for (const auto& subview : subviews)
    subview->cancelAnimationsInSubtree();
}

}  // namespace plat::ui
