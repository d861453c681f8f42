/*
 * Stores finite border widths and opacities as given, without clamping negative values or
 * opacities above 1.
 */
#include "engine/core/KRTitleLabel.h"

#include <cmath>

namespace kr {

void KRTitleLabel::setBorderWidth(double width) {
  if (std::isfinite(width)) borderWidth_ = width;
}

void KRTitleLabel::setOpacity(double opacity) {
  if (std::isfinite(opacity)) opacity_ = opacity;
}

}  // namespace kr
