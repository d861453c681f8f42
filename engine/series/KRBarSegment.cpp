/*
 * Draws a horizontal bar by swapping the transform's components: its x results give the top and
 * bottom edges, its y results the left and right ones. drawSegmentInContext computes these edges
 * and the bounds, which drawSegment and hitTest then reuse.
 */
#include "engine/series/KRBarSegment.h"

#include "engine/series/KRColumnSegment.h"
#include "engine/series/KRSeries.h"
#include "platform/graphics/Context.h"

namespace kr {

void KRBarSegment::drawSegment(plat::cg::Context& context) {
  if (isEmpty()) return;
  const auto owner = series();
  const plat::cg::Size layerSize = owner ? owner->layerFrame().size : plat::cg::Size{};
  // Bars scrolled or zoomed out of the layer skip all drawing work.
  if (!segmentBounds().intersects({0, 0, layerSize.width, layerSize.height})) return;
  KRDrawRectangleSegment(*this, context, borderColor_, borderWidth_, top_, bottom_);
}

std::int64_t KRBarSegment::hitTest(plat::cg::Point location) {
  return KRRectangleSegmentHitTest(*this, location, left_, right_, top_, bottom_);
}

void KRBarSegment::drawSegmentInContext(plat::cg::Context& context) {
  if (isEmpty()) return;
  const auto owner = series();
  if (!owner) return;
  // Corner 2 supplies the left and top edges and corner 1 the right and bottom, so the width is
  // p1.y - p2.y and the height p1.x - p2.x.
  const plat::cg::Point p2 = owner->transformVisiblePointForXValueAndYValue(x2_, y2_);
  const plat::cg::Point p1 = owner->transformVisiblePointForXValueAndYValue(x1_, y1_);
  top_ = p2.x;
  bottom_ = p1.x;
  left_ = p2.y;
  right_ = p1.y;
  // Must be set before any drawing, since drawSegment compares these bounds with the layer to skip
  // bars out of view.
  setSegmentBounds({left_, top_, right_ - left_, bottom_ - top_});
  if (drawSegmentWithoutOwnLayer(context)) return;
  addSegmentShapeLayerWithFrameAndSegmentContext(segmentBounds(), context);
  setClipRect(segmentBounds());
}

}  // namespace kr
