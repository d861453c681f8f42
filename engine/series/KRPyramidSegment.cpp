/*
 * Turns a band's position and height, both shares of the layer height, into a trapezoid and paints
 * it. drawSegmentInContext sets the corners and then calls drawSegment, which reads them as
 * stored, so the corners must be set before drawSegment is called by itself.
 */
#include "engine/series/KRPyramidSegment.h"

#include "engine/core/KRAnimationLayer.h"
#include "engine/series/KRTriangularSeries.h"
#include "platform/graphics/Path.h"

namespace kr {

void KRPyramidSegment::drawSegmentInContext(plat::cg::Context& context) {
  if (isEmpty()) return;
  const auto owner = std::dynamic_pointer_cast<KRTriangularSeries>(series());
  if (!owner) return;
  const plat::cg::Size size = owner->layerFrame().size;
  const double W = size.width;
  const double H = size.height;
  const double t = yPosition();
  const double h = height();
  const double dx = isExploded() ? owner->explodeOffset() : 0.0;
  // The side insets of the top and bottom edge: with t 0.25 and h 0.25, e is 0.375 and f is 0.25,
  // so the edges are 0.25 W and 0.5 W wide.
  const double e = (1 - t) / 2;
  const double f = (1 - (t + h)) / 2;
  setCorners({W * e + dx, t * H}, {W * (1 - e) + dx, t * H}, {W * (1 - f) + dx, (t + h) * H},
             {W * f + dx, (t + h) * H});
  setSegmentBounds(owner->seriesRenderingSurface()->bounds());
  drawSegment(context);
}

void KRPyramidSegment::drawSegment(plat::cg::Context& context) {
  if (isEmpty()) return;
  const auto owner = std::dynamic_pointer_cast<KRTriangularSeries>(series());
  if (!owner) return;
  plat::cg::Path outline;
  outline.moveTo(topLeftPoint());
  outline.lineTo(topRightPoint());
  outline.lineTo(bottomRightPoint());
  outline.lineTo(bottomLeftpoint());
  outline.closeSubpath();
  fillAndStrokeOutline(context, outline, owner->borderWidth(), owner->borderColor());
}

}  // namespace kr
