#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/animation/TimingFunction.h"
#include "platform/graphics/Geometry.h"

namespace plat::ca {

// A value an animation moves between: numbers, points, sizes and rectangles. Any arithmetic
// value is a number (the integer 0 is the number 0).
struct AnimationValue : std::variant<double, cg::Point, cg::Size, cg::Rect> {
  using variant::variant;
  template <class T>
  requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, double>)
      AnimationValue(T number)
      : variant(static_cast<double>(number)) {}
};

// The value a fraction of the way from `from` to `to`, member by member. nullopt when the two are
// of different kinds or the result is not finite (such a frame keeps the value it had).
std::optional<AnimationValue> interpolate(const AnimationValue& from, const AnimationValue& to,
                                          double fraction);

// Whether an animation applies outside its active time: before it (backwards), after it
// (forwards), both or neither (removed).
enum class FillMode { Removed, Forwards, Backwards, Both };

class Animation;

// Told when an animation starts and stops. Calls come from the run loop, never from inside the call
// that caused them. `finished` is false when the animation was removed before its end (by key, by
// removing all, or because its layer left the layer tree or went away).
class AnimationDelegate {
 public:
  virtual ~AnimationDelegate() = default;
  virtual void animationDidStart(Animation& animation);
  virtual void animationDidStop(Animation& animation, bool finished);
};

// What animations write their values into while a layer's presentation is computed. The current
// value is what earlier animations (or the model) left; a missing from-value starts at it, a
// missing to-value ends at the model value.
class AnimationTarget {
 public:
  virtual ~AnimationTarget() = default;
  virtual std::optional<AnimationValue> currentValue(std::string_view keyPath) const = 0;
  virtual std::optional<AnimationValue> modelValue(std::string_view keyPath) const = 0;
  virtual void setValue(std::string_view keyPath, const AnimationValue& value) = 0;
};

// The timing every animation has. A layer keeps its own copy of an animation it is given, so
// changing an animation after adding it changes nothing on the layer.
class Animation {
 public:
  virtual ~Animation();

  // A deep copy (group members included) that shares the delegate.
  virtual std::shared_ptr<Animation> copy() const = 0;

  // Seconds; a negative or not-a-number duration counts as 0, which ends the animation at its
  // first frame.
  double duration() const { return duration_; }
  void setDuration(double seconds);
  // 0 (the default) starts the animation at the run-loop turn in which it is added to a layer;
  // otherwise a media time (for a member of a group: seconds into the group). A non-finite begin
  // time counts as 0.
  double beginTime() const { return beginTime_; }
  void setBeginTime(double time);
  // Rate of the animation's time against its parent's. Not finite: 1; negative: 0 (frozen at its
  // start).
  double speed() const { return speed_; }
  void setSpeed(double speed);
  // Null means linear.
  const TimingFunctionRef& timingFunction() const { return timingFunction_; }
  void setTimingFunction(TimingFunctionRef function);
  FillMode fillMode() const { return fillMode_; }
  void setFillMode(FillMode mode) { fillMode_ = mode; }
  bool isRemovedOnCompletion() const { return removedOnCompletion_; }
  void setRemovedOnCompletion(bool removed) { removedOnCompletion_ = removed; }

  // The delegate is held strongly: an animation keeps its delegate alive until it stops (a layer's
  // copy lets go of it once the stop was delivered).
  std::shared_ptr<AnimationDelegate> delegate() const;
  void setDelegate(std::shared_ptr<AnimationDelegate> delegate);

  // ---- Evaluation (used by layers) ----

  // The animation's own time at `parentTime`, for an animation that began at `begin` in the
  // parent's timeline, after the fill mode: nullopt while the animation does not apply.
  std::optional<double> localTime(double parentTime, double begin) const;
  // True once the active time has passed (at `begin` + duration / speed and after).
  bool isFinishedAt(double parentTime, double begin) const;
  // Writes this animation's values at `parentTime` into the target.
  void apply(double parentTime, double begin, AnimationTarget& target) const;
  // Appends the key paths this animation (or any member) animates.
  virtual void collectKeyPaths(std::vector<std::string>& out) const = 0;

  // Releases the strong hold on the delegate (the delegate stays reachable while someone else
  // holds it).
  void releaseDelegate();

 protected:
  Animation() = default;
  Animation(const Animation&) = default;
  Animation& operator=(const Animation&) = default;

  // Applies the values for an eased fraction of the duration; `localTime` is the animation's own
  // time with the timing function applied (seconds).
  virtual void applyEased(double easedFraction, double easedTime,
                          AnimationTarget& target) const = 0;

 private:
  double duration_ = 0;
  double beginTime_ = 0;
  double speed_ = 1;
  TimingFunctionRef timingFunction_;
  FillMode fillMode_ = FillMode::Removed;
  bool removedOnCompletion_ = true;
  std::shared_ptr<AnimationDelegate> delegate_;
  std::weak_ptr<AnimationDelegate> weakDelegate_;
};

// Moves one key path from one value to another.
class BasicAnimation : public Animation {
 public:
  static std::shared_ptr<BasicAnimation> animationWithKeyPath(std::string keyPath);

  BasicAnimation() = default;
  explicit BasicAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}
  BasicAnimation(const BasicAnimation&) = default;

  std::shared_ptr<Animation> copy() const override;

  const std::string& keyPath() const { return keyPath_; }
  void setKeyPath(std::string keyPath) { keyPath_ = std::move(keyPath); }
  // Without a from-value the animation starts at the value the layer shows; without a to-value it
  // ends at the model value.
  const std::optional<AnimationValue>& fromValue() const { return from_; }
  void setFromValue(std::optional<AnimationValue> value) { from_ = std::move(value); }
  const std::optional<AnimationValue>& toValue() const { return to_; }
  void setToValue(std::optional<AnimationValue> value) { to_ = std::move(value); }

  void collectKeyPaths(std::vector<std::string>& out) const override;

 protected:
  void applyEased(double easedFraction, double easedTime, AnimationTarget& target) const override;

 private:
  std::string keyPath_;
  std::optional<AnimationValue> from_;
  std::optional<AnimationValue> to_;
};

// Runs its member animations on its own timeline: the group's timing (begin, speed, timing
// function, fill mode) shapes the group's time first, then each member's timing its own time
// within it. Members end with the group; they apply in list order, later members winning.
class AnimationGroup : public Animation {
 public:
  static std::shared_ptr<AnimationGroup> animation() { return std::make_shared<AnimationGroup>(); }

  AnimationGroup() = default;
  AnimationGroup(const AnimationGroup& other);

  std::shared_ptr<Animation> copy() const override;

  const std::vector<std::shared_ptr<Animation>>& animations() const { return animations_; }
  // Null entries are dropped.
  void setAnimations(std::vector<std::shared_ptr<Animation>> animations);

  void collectKeyPaths(std::vector<std::string>& out) const override;

 protected:
  void applyEased(double easedFraction, double easedTime, AnimationTarget& target) const override;

 private:
  std::vector<std::shared_ptr<Animation>> animations_;
};

}  // namespace plat::ca
