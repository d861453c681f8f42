#include "platform/animation/DisplayLink.h"

#include "platform/animation/AnimationEngine.h"

namespace plat::ca {

std::shared_ptr<DisplayLink> DisplayLink::displayLinkWithTarget(Callback callback) {
  return std::make_shared<DisplayLink>(std::move(callback));
}

DisplayLink::DisplayLink(Callback callback) : callback_(std::move(callback)) {}

double DisplayLink::duration() const {
  return 1.0 / AnimationEngine::kFramesPerSecond;
}

void DisplayLink::addToMainRunLoop() {
  if (!valid_ || added_) return;
  auto self = weak_from_this().lock();
  if (!self) return;  // only a shared link can be held by the loop
  added_ = true;
  AnimationEngine::forMainLoop()->addDisplayLink(self);
}

void DisplayLink::invalidate() {
  if (!valid_) return;
  auto self = weak_from_this().lock();  // the loop may hold the last reference
  valid_ = false;
  if (auto engine = engine_.lock()) engine->removeDisplayLink(this);
  Callback released = std::move(callback_);
  callback_ = nullptr;
}

}  // namespace plat::ca
