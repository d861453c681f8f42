/*
 * Drives animations, display links and compositors from three stages of a run loop. The first
 * stage fires display links when a new frame is due, steps the animated layers and delivers queued
 * notifications; the later ones let compositors display and then hand them to their handlers. A
 * timer is kept pending while links or animated layers remain, so that the loop takes a turn for
 * the next frame. Callbacks may add or remove things at any point, so the stages walk copies of
 * the lists and hold a reference to the engine while they run.
 */
#include "platform/animation/AnimationEngine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/animation/Compositor.h"
#include "platform/animation/DisplayLink.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/RunLoop.h"

namespace plat::ca {

namespace {

constexpr std::string_view kAttachmentKey = "plat.ca.AnimationEngine";

}  // namespace

std::shared_ptr<AnimationEngine> AnimationEngine::forMainLoop() {
  auto loop = ns::RunLoop::mainShared();
  if (auto existing = loop->attachment(kAttachmentKey)) {
    // The cast is unchecked, so nothing but an AnimationEngine may be stored under this key.
    return std::static_pointer_cast<AnimationEngine>(existing);
  }
  auto engine = std::make_shared<AnimationEngine>(loop);
  loop->setAttachment(std::string(kAttachmentKey), engine);
  return engine;
}

// The loop must not be null. Starting from the current frame means the first frame due is the one
// after construction.
AnimationEngine::AnimationEngine(const std::shared_ptr<ns::RunLoop>& loop)
    : loop_(loop), lastFrame_(frameIndexAt(loop->mediaTime())) {
  using Stage = ns::RunLoopStage;
  // The loop owns this engine (as an attachment) and the observers: they end together.
  observers_.push_back(loop->addObserver(Stage::kDisplayLinks, [this] { displayLinkStage(); }));
  observers_.push_back(loop->addObserver(Stage::kDisplay, [this] { displayStage(); }));
  observers_.push_back(loop->addObserver(Stage::kComposite, [this] { compositeStage(); }));
}

AnimationEngine::~AnimationEngine() {
  // The loop is held weakly; if it has already gone there is nothing left to unhook. Otherwise the
  // observers must go, since they capture a raw this.
  if (auto loop = loop_.lock()) {
    for (auto id : observers_)
      loop->removeObserver(id);
    if (frameTimer_) frameTimer_->invalidate();
  }
}

std::int64_t AnimationEngine::frameIndexAt(double mediaTime) {
  if (!std::isfinite(mediaTime)) return 0;
  // A frame time computed as k / 60 may land a hair below k when multiplied back.
  return static_cast<std::int64_t>(std::floor(mediaTime * kFramesPerSecond + 1e-6));
}

void AnimationEngine::registerAnimatedLayer(const std::shared_ptr<Layer>& layer) {
  layer->engine_ = weak_from_this();
  animatedLayers_.push_back(layer);
  scheduleFrameIfNeeded();
}

void AnimationEngine::addDisplayLink(const std::shared_ptr<DisplayLink>& link) {
  auto loop = loop_.lock();
  // With frame 120 running, the link is marked 120, is skipped while the frame is 120 and fires
  // from 121 on.
  if (!loop) return;
  // A link added during a frame first fires at the next one.
  link->addedFrame_ = std::max(lastFrame_, frameIndexAt(loop->mediaTime()));
  link->engine_ = weak_from_this();
  links_.push_back(link);
  scheduleFrameIfNeeded();
}

void AnimationEngine::removeDisplayLink(const DisplayLink* link) {
  std::erase_if(links_, [link](const auto& l) { return l.get() == link; });
}

void AnimationEngine::addCompositor(const std::shared_ptr<Compositor>& compositor) {
  compositors_.push_back(compositor);
}

void AnimationEngine::removeCompositor(const Compositor* compositor) {
  // Expired entries are swept out along with the one asked for.
  std::erase_if(compositors_, [compositor](const auto& c) {
    auto locked = c.lock();
    return !locked || locked.get() == compositor;
  });
}

void AnimationEngine::post(std::function<void()> notification) {
  notifications_.push_back(std::move(notification));
  // Waking the loop keeps the notification from waiting for a frame timer, which may not even be
  // pending.
  if (auto loop = loop_.lock()) loop->wakeUp();
}

void AnimationEngine::displayLinkStage() {
  auto keep = shared_from_this();
  auto loop = loop_.lock();
  if (!loop) return;
  const double now = loop->mediaTime();
  const std::int64_t frame = frameIndexAt(now);
  // The loop can turn several times within one frame, and links fire in the first such turn only.
  // Missed frames are not made up: going from 120 to 125 fires once.
  const bool frameDue = frame > lastFrame_;

  if (frameDue) {
    lastFrame_ = frame;
    // Callbacks can change links_, so the loop walks a copy; valid_ is tested again for each link
    // because an earlier callback may have invalidated it.
    const auto links = links_;
    for (const auto& link : links) {
      if (!link->valid_ || link->paused_ || link->addedFrame_ >= frame) continue;
      link->timestamp_ = now;
      // A copy: the callback may invalidate its own link, which releases the original.
      auto callback = link->callback_;
      if (callback) callback(*link);
    }
  }

  // Taking the list away first lets layers registered during the steps land in the emptied member
  // without disturbing this loop.
  auto layers = std::move(animatedLayers_);
  animatedLayers_.clear();
  for (const auto& weak : layers) {
    auto layer = weak.lock();
    if (!layer) continue;
    // Layers are stepped on every turn, with frameDue telling them whether a new frame has begun;
    // a false result drops the layer from the list.
    if (layer->stepAnimations(now, frameDue)) {
      animatedLayers_.push_back(weak);
    } else if (layer->engine_.lock().get() == this) {
      layer->engine_.reset();
    }
  }

  // Delegate calls, from the run loop; the ones they cause wait for the next turn.
  auto notifications = std::move(notifications_);
  notifications_.clear();
  for (auto& notification : notifications)
    notification();

  // Comes last because the steps and notifications above can add layers or links that need another
  // frame.
  scheduleFrameIfNeeded();
}

void AnimationEngine::displayStage() {
  auto keep = shared_from_this();
  std::erase_if(compositors_, [](const auto& c) { return c.expired(); });
  const auto compositors = compositors_;
  for (const auto& weak : compositors) {
    if (auto compositor = weak.lock()) compositor->displayIfNeeded();
  }
}

void AnimationEngine::compositeStage() {
  auto keep = shared_from_this();
  const auto compositors = compositors_;
  for (const auto& weak : compositors) {
    auto compositor = weak.lock();
    if (compositor && compositor->handler_ && compositor->needsComposite()) {
      // The copy keeps the function alive even if the handler replaces itself on the compositor
      // during the call.
      auto handler = compositor->handler_;
      handler(*compositor);
    }
  }
}

void AnimationEngine::scheduleFrameIfNeeded() {
  if (links_.empty() && animatedLayers_.empty()) return;
  // One pending timer is enough for all links and layers.
  if (frameTimer_ && frameTimer_->isValid()) return;
  auto loop = loop_.lock();
  if (!loop) return;
  const double now = loop->mediaTime();
  // With lastFrame_ 120 and now 2.005, the next frame is 121, due at about 2.0167, so the delay is
  // about 0.0117 seconds. Taking the larger index keeps the timer from aiming at a frame already
  // handled.
  const std::int64_t next = std::max(lastFrame_, frameIndexAt(now)) + 1;
  const double delay = static_cast<double>(next) / kFramesPerSecond - now;
  // The timer only makes the turn happen; the stages do the frame's work.
  frameTimer_ = loop->scheduleTimer(delay, [](ns::Timer&) {});
}

}  // namespace plat::ca
