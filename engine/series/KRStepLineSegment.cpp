/*
 * Strokes a step only when its three points are all finite, so a gap in the data leaves no stray
 * line.
 */
#include "engine/series/KRStepLineSegment.h"

#include <cmath>

#include "platform/graphics/Context.h"

namespace kr {

void KRStepLineSegment::drawPiece(plat::cg::Context& context, KRSegmentDrawPass& pass) {
  for (const auto* p : {&startPoint(), &midPoint(), &endPoint()}) {
    if (!std::isfinite(p->x) || !std::isfinite(p->y)) return;
  }
  context.setLineCap(plat::cg::LineCap::Square);
  strokePiece(context, pass);
}

}  // namespace kr
