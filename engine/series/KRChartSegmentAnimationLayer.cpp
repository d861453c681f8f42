/*
 * Connects a segment's animation to its drawing. A clip rectangle arriving through setValueForKey
 * goes to the segment, and a draw then calls the segment back inside the series' clip.
 */
#include "engine/series/KRChartSegmentAnimationLayer.h"

#include "engine/series/KRChartSegment.h"
#include "engine/series/KRSeries.h"
#include "platform/graphics/Context.h"

namespace kr {

void KRChartSegmentAnimationLayer::setClipRect(const plat::cg::Rect& rect) {
  if (const auto segment = segment_.lock()) segment->setClipRect(rect);
  didChangeValueForKey(kClipRectKey);
}

void KRChartSegmentAnimationLayer::drawInContext(plat::cg::Context& context) {
  const auto segment = segment_.lock();
  if (!segment) return;
  // The series' clip must end with this segment's drawing; without the restore it would stay on
  // the context for whatever is drawn next.
  context.save();
  if (const auto series = segment->series()) series->clipSegmentsInContext(context);
  segment->drawSegment(context);
  context.restore();
}

bool KRChartSegmentAnimationLayer::needsDisplayForKey(std::string_view key) const {
  return KRChartSegment::needsDisplayForKey(key) || plat::ca::ShapeLayer::needsDisplayForKey(key);
}

void KRChartSegmentAnimationLayer::setValueForKey(std::string_view key,
                                                  const plat::ca::AnimationValue& value) {
  if (key == kClipRectKey) {
    // Kept by the segment only, so that each animation frame's value reaches it.
    if (const auto* rect = std::get_if<plat::cg::Rect>(&value)) setClipRect(*rect);
    // The base class does not get this key, and a value that holds no rectangle is dropped.
    return;
  }
  plat::ca::ShapeLayer::setValueForKey(key, value);
}

}  // namespace kr
