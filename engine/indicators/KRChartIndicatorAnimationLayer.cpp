/*
 * Connects the animated clip rectangle to an indicator segment: a value set for its key goes to
 * the segment, the change is announced, and drawing is left to the segment's histogram. The
 * segment is held weakly, so each use locks it first and does nothing once it is gone.
 */
#include "engine/indicators/KRChartIndicatorAnimationLayer.h"

#include "engine/indicators/KRTechnicalIndicatorSegment.h"

namespace kr {

void KRChartIndicatorAnimationLayer::setClipRect(const plat::cg::Rect& rect) {
  if (const auto segment = segment_.lock()) segment->setClipRect(rect);
  didChangeValueForKey(kClipRectKey);
}

void KRChartIndicatorAnimationLayer::drawInContext(plat::cg::Context& context) {
  if (const auto segment = segment_.lock()) segment->drawHistogramSegment(context);
}

bool KRChartIndicatorAnimationLayer::needsDisplayForKey(std::string_view key) const {
  return KRTechnicalIndicatorSegment::needsDisplayForKey(key) ||
         plat::ca::ShapeLayer::needsDisplayForKey(key);
}

void KRChartIndicatorAnimationLayer::setValueForKey(std::string_view key,
                                                    const plat::ca::AnimationValue& value) {
  if (key == kClipRectKey) {
    if (const auto* rect = std::get_if<plat::cg::Rect>(&value)) setClipRect(*rect);
    // Returns even when the value holds no rectangle, so this key never reaches the base class.
    return;
  }
  plat::ca::ShapeLayer::setValueForKey(key, value);
}

}  // namespace kr
