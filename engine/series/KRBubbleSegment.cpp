/*
 * Places, draws and hit-tests one bubble. drawSegmentInContext stores the circle's square as the
 * segment bounds, and drawSegment paints into those stored bounds, while hitTest works out the
 * centre afresh through the series' transform.
 */
#include "engine/series/KRBubbleSegment.h"

#include <cmath>

#include "engine/series/KRScatterSegment.h"
#include "engine/series/KRSeries.h"
#include "platform/graphics/Context.h"

namespace kr {

plat::cg::Point KRBubbleSegment::centerPoint() const {
  auto owner = series();
  return owner ? owner->transformVisiblePointForXValueAndYValue(x_, y_) : plat::cg::Point{};
}

void KRBubbleSegment::drawSegmentInContext(plat::cg::Context& context) {
  if (isEmpty()) return;
  const plat::cg::Point c = centerPoint();
  const double r = segmentRadius_;
  // A centre of (50, 40) with radius 10 gives the square (40, 30, 20, 20).
  setSegmentBounds({c.x - r, c.y - r, 2 * r, 2 * r});
  if (!drawSegmentWithoutOwnLayer(context)) {
    addSegmentShapeLayerWithFrameAndSegmentContext(segmentBounds(), context);
  }
}

void KRBubbleSegment::drawSegment(plat::cg::Context& context) {
  if (isEmpty()) return;
  auto owner = series();
  if (!owner) return;
  const plat::cg::Rect& rect = segmentBounds();
  const plat::cg::Size area = owner->layerFrame().size;
  if (!rect.intersects({0, 0, area.width, area.height})) return;
  KRFillAndStrokeMarkEllipse(context, rect, getColorWithAlpha(color()), borderColor_, borderWidth_);
}

std::int64_t KRBubbleSegment::hitTest(plat::cg::Point location) {
  if (isEmpty()) return -1;
  auto owner = series();
  if (!owner) return -1;
  const plat::cg::Size area = owner->layerFrame().size;
  if (!plat::cg::Rect(0, 0, area.width, area.height).containsPoint(location)) return -1;
  const plat::cg::Point c = centerPoint();
  const double dx = location.x - c.x;
  const double dy = location.y - c.y;
  // Written as a negated comparison so that a NaN distance or radius also counts as a miss.
  if (!(std::hypot(dx, dy) < segmentRadius_)) return -1;
  return KRSegmentPositionInSeries(*this, *owner);
}

}  // namespace kr
