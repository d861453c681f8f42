/*
 * Keeps a band's four corners, paints its outline and answers hit tests. The corners serve hit
 * testing only, while painting takes its outline from the caller, so both must describe the same
 * shape. A hit returns the band's own index.
 */
#include "engine/series/KRTriangularSegment.h"

#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"

namespace kr {

void KRTriangularSegment::setCorners(plat::cg::Point topLeft, plat::cg::Point topRight,
                                     plat::cg::Point bottomRight, plat::cg::Point bottomLeft) {
  topLeft_ = topLeft;
  topRight_ = topRight;
  bottomRight_ = bottomRight;
  bottomLeft_ = bottomLeft;
}

void KRTriangularSegment::fillAndStrokeOutline(plat::cg::Context& context,
                                               const plat::cg::Path& outline,
                                               double seriesBorderWidth,
                                               const plat::cg::ColorRef& seriesBorderColor) {
  context.save();
  context.setFillColor(getColorWithAlpha(color()));
  // The clip below cuts away the outer half of the stroke, so a border of 2 is stroked 4 wide and
  // shows 2 inside.
  context.setLineWidth(2 * seriesBorderWidth);
  context.setStrokeColor(seriesBorderColor);
  context.beginPath();
  context.addPath(outline);
  context.clip();
  context.beginPath();
  context.addPath(outline);
  context.drawPath(plat::cg::DrawingMode::FillStroke);
  context.restore();
}

// Uses the corners last given to setCorners; later changes to position or height do not count
// until it runs again.
std::int64_t KRTriangularSegment::hitTest(plat::cg::Point location) {
  plat::cg::Path outline;
  outline.moveTo(topLeft_);
  outline.lineTo(topRight_);
  outline.lineTo(bottomRight_);
  outline.lineTo(bottomLeft_);
  outline.closeSubpath();
  // Both kinds index their bands by position in the series.
  return outline.containsPoint(location, plat::cg::FillRule::EvenOdd) ? index() : -1;
}

}  // namespace kr
