/*
 * Exposes the animation ratio through the layer's access by key, so a value set by key passes the
 * same check as a direct call, while other keys go to the base layer.
 */
#include "engine/core/KRAnimationLayer.h"

#include <cmath>

namespace kr {

void KRAnimationLayer::setAnimationRatio(float ratio) {
  // Written as a negation so that NaN, which fails every comparison, is turned away too.
  if (!(ratio >= 0)) return;
  animationRatio_ = ratio;
  didChangeValueForKey(kAnimationRatioKey);
}

bool KRAnimationLayer::needsDisplayForKey(std::string_view key) const {
  return key == kAnimationRatioKey || plat::ca::Layer::needsDisplayForKey(key);
}

std::optional<plat::ca::AnimationValue> KRAnimationLayer::valueForKey(std::string_view key) const {
  if (key == kAnimationRatioKey) return plat::ca::AnimationValue(double{animationRatio_});
  return plat::ca::Layer::valueForKey(key);
}

void KRAnimationLayer::setValueForKey(std::string_view key, const plat::ca::AnimationValue& value) {
  if (key == kAnimationRatioKey) {
    if (const auto* number = std::get_if<double>(&value)) {
      setAnimationRatio(static_cast<float>(*number));
    }
    // A value that is not a double is dropped here and does not reach the base layer.
    return;
  }
  plat::ca::Layer::setValueForKey(key, value);
}

}  // namespace kr
