/*
 * Computes what an animation writes at a given moment. The parent's time is first turned into the
 * animation's own time, with fill mode and speed applied, then into a fraction of the duration
 * that the timing function may bend. A basic animation uses the eased fraction to blend two values
 * into the target, while a group passes the eased time on as the parent time of its members.
 * Evaluation is const and keeps no progress between frames, so the same inputs can be evaluated
 * again at will.
 */
#include "platform/animation/Animation.h"

#include <cmath>

namespace plat::ca {

namespace {

// The fraction is not clamped, so a timing curve that overshoots carries the value past its end:
// from 10 to 20 at 1.2 gives 22.
double lerp(double a, double b, double f) {
  return a + (b - a) * f;
}

}  // namespace

std::optional<AnimationValue> interpolate(const AnimationValue& from, const AnimationValue& to,
                                          double fraction) {
  if (from.index() != to.index() || !std::isfinite(fraction)) return std::nullopt;
  if (auto* a = std::get_if<double>(&from)) {
    const double v = lerp(*a, std::get<double>(to), fraction);
    // Finite ends can still overflow: between -1e308 and 1e308 the difference is already infinite.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
  }
  if (auto* a = std::get_if<cg::Point>(&from)) {
    const auto& b = std::get<cg::Point>(to);
    cg::Point p(lerp(a->x, b.x, fraction), lerp(a->y, b.y, fraction));
    if (!p.isFinite()) return std::nullopt;
    return p;
  }
  if (auto* a = std::get_if<cg::Size>(&from)) {
    const auto& b = std::get<cg::Size>(to);
    cg::Size s(lerp(a->width, b.width, fraction), lerp(a->height, b.height, fraction));
    if (!s.isFinite()) return std::nullopt;
    return s;
  }
  // The kinds are known to match and the other three have returned, so both values must be
  // rectangles.
  const auto& a = std::get<cg::Rect>(from);
  const auto& b = std::get<cg::Rect>(to);
  cg::Rect r(lerp(a.origin.x, b.origin.x, fraction), lerp(a.origin.y, b.origin.y, fraction),
             lerp(a.size.width, b.size.width, fraction),
             lerp(a.size.height, b.size.height, fraction));
  if (!r.isFinite()) return std::nullopt;
  return r;
}

// Empty bodies let a delegate override just the call it cares about.
void AnimationDelegate::animationDidStart(Animation&) {}
void AnimationDelegate::animationDidStop(Animation&, bool) {}

// ---------------------------------------------------------------------------------------------
// Animation

Animation::~Animation() = default;

void Animation::setDuration(double seconds) {
  // NaN needs its own test because it compares false with 0. Infinity is kept and means an endless
  // animation, which apply treats separately.
  duration_ = (std::isnan(seconds) || seconds < 0) ? 0 : seconds;
}

void Animation::setBeginTime(double time) {
  beginTime_ = std::isfinite(time) ? time : 0;
}

void Animation::setSpeed(double speed) {
  if (!std::isfinite(speed)) speed = 1;
  speed_ = speed < 0 ? 0 : speed;
}

void Animation::setTimingFunction(TimingFunctionRef function) {
  timingFunction_ = std::move(function);
}

std::shared_ptr<AnimationDelegate> Animation::delegate() const {
  // After releaseDelegate the weak reference takes over, so the result may be null.
  return delegate_ ? delegate_ : weakDelegate_.lock();
}

void Animation::setDelegate(std::shared_ptr<AnimationDelegate> delegate) {
  // The weak copy comes first because the move below empties the parameter.
  weakDelegate_ = delegate;
  delegate_ = std::move(delegate);
}

void Animation::releaseDelegate() {
  delegate_.reset();
}

// With begin 10, speed 2 and duration 2, time 10.25 gives 0.5 and the active time ends at 11. The
// end itself already counts as past, so at 11 the result is 2 with a forwards fill and nullopt
// without one.
std::optional<double> Animation::localTime(double parentTime, double begin) const {
  if (std::isnan(parentTime)) return std::nullopt;
  if (parentTime < begin) {
    if (fillMode_ == FillMode::Backwards || fillMode_ == FillMode::Both) return 0.0;
    return std::nullopt;
  }
  const double t = (parentTime - begin) * speed_;
  if (t >= duration_) {
    if (fillMode_ == FillMode::Forwards || fillMode_ == FillMode::Both) return duration_;
    return std::nullopt;
  }
  return t;
}

// Uses the same arithmetic as localTime so both agree on the end, but ignores the fill mode: a
// filled animation still counts as finished. At speed 0 with a positive duration this stays false.
bool Animation::isFinishedAt(double parentTime, double begin) const {
  return parentTime >= begin && (parentTime - begin) * speed_ >= duration_;
}

void Animation::apply(double parentTime, double begin, AnimationTarget& target) const {
  const auto t = localTime(parentTime, begin);
  if (!t) return;
  if (std::isinf(duration_)) {
    // An endless animation never leaves its start value; its members run on unshaped time.
    applyEased(0, *t, target);
    return;
  }
  // A zero duration takes the end value instead of dividing 0 by 0.
  const double fraction = duration_ > 0 ? *t / duration_ : 1.0;
  const double eased = timingFunction_ ? timingFunction_->evaluate(fraction) : fraction;
  // Members of a group see bent time: with duration 4, an eased fraction of 0.1 becomes 0.4
  // seconds.
  applyEased(eased, eased * duration_, target);
}

// ---------------------------------------------------------------------------------------------
// BasicAnimation

std::shared_ptr<BasicAnimation> BasicAnimation::animationWithKeyPath(std::string keyPath) {
  return std::make_shared<BasicAnimation>(std::move(keyPath));
}

std::shared_ptr<Animation> BasicAnimation::copy() const {
  return std::make_shared<BasicAnimation>(*this);
}

void BasicAnimation::collectKeyPaths(std::vector<std::string>& out) const {
  out.push_back(keyPath_);
}

void BasicAnimation::applyEased(double easedFraction, double, AnimationTarget& target) const {
  if (keyPath_.empty()) return;
  // An absent from-value is looked up at each application, so it follows what earlier animations
  // have just written.
  std::optional<AnimationValue> from = from_ ? from_ : target.currentValue(keyPath_);
  std::optional<AnimationValue> to = to_ ? to_ : target.modelValue(keyPath_);
  if (!from || !to) return;
  if (auto value = interpolate(*from, *to, easedFraction)) target.setValue(keyPath_, *value);
}

// ---------------------------------------------------------------------------------------------
// AnimationGroup

AnimationGroup::AnimationGroup(const AnimationGroup& other) : Animation(other) {
  animations_.reserve(other.animations_.size());
  // Copying the pointers would share the members, and later edits to them would reach the copy.
  for (const auto& member : other.animations_)
    animations_.push_back(member->copy());
}

std::shared_ptr<Animation> AnimationGroup::copy() const {
  return std::make_shared<AnimationGroup>(*this);
}

void AnimationGroup::setAnimations(std::vector<std::shared_ptr<Animation>> animations) {
  animations_.clear();
  for (auto& member : animations) {
    // The other methods dereference members without a test, so null must not get in.
    if (member) animations_.push_back(std::move(member));
  }
}

void AnimationGroup::collectKeyPaths(std::vector<std::string>& out) const {
  for (const auto& member : animations_)
    member->collectKeyPaths(out);
}

// The group's eased time is the parent time here, and a member's begin time counts from the start
// of the group.
void AnimationGroup::applyEased(double, double easedTime, AnimationTarget& target) const {
  for (const auto& member : animations_)
    member->apply(easedTime, member->beginTime(), target);
}

}  // namespace plat::ca
