#pragma once

#include <memory>
#include <string_view>

#include "platform/animation/Layer.h"

namespace kr {

// The drawing surface of every series and indicator. It redraws for every
// frame of an animation of its one animatable value, animationRatio (the
// doughnut series sweeps it from 0 to 1); its drawing delegate, the series or
// indicator, reads the current ratio. The owners set the scale, redisplay on
// bounds change and the delegate themselves.
class KRAnimationLayer : public plat::ca::Layer {
 public:
  static constexpr std::string_view kAnimationRatioKey = "animationRatio";

  static std::shared_ptr<KRAnimationLayer> layer() { return std::make_shared<KRAnimationLayer>(); }

  // 0 until set.
  float animationRatio() const { return animationRatio_; }
  // A negative value (or NaN) is ignored; 0 is stored.
  void setAnimationRatio(float ratio);

  bool needsDisplayForKey(std::string_view key) const override;
  std::optional<plat::ca::AnimationValue> valueForKey(std::string_view key) const override;
  void setValueForKey(std::string_view key, const plat::ca::AnimationValue& value) override;

 private:
  float animationRatio_ = 0;
};

}  // namespace kr
