/*
 * Turns one spline piece from data units into layer points and adds it as a single cubic curve,
 * either to a path or directly to a context.
 */
#include "engine/series/KRSplineSegment.h"

#include <cmath>

#include "engine/series/KRSeries.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"

namespace kr {

namespace {

bool splineSegmentFinite(const plat::cg::Point& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

void KRSplineSegment::placeInLayer(const KRSeries& owner) {
  KRLineSegment::placeInLayer(owner);
  controlStartPoint_ = owner.transformVisiblePointForXValueAndYValue(cx1_, cy1_);
  controlEndPoint_ = owner.transformVisiblePointForXValueAndYValue(cx2_, cy2_);
}

// Into a path or straight into the context's current path alike.
template <class Sink>
bool KRSplineSegment::addPiece(Sink& sink) const {
  // All four points are tested before the sink is touched, so a refused piece leaves no stray move
  // in a path shared with other pieces. The result tells the caller whether anything was added.
  for (const auto* p : {&startPoint(), &endPoint(), &controlStartPoint_, &controlEndPoint_}) {
    if (!splineSegmentFinite(*p)) return false;
  }
  sink.moveTo(startPoint());
  sink.curveTo(controlStartPoint_, controlEndPoint_, endPoint());
  return true;
}

bool KRSplineSegment::appendPieceToPath(plat::cg::Path& path) const {
  return addPiece(path);
}

bool KRSplineSegment::addPieceToContext(plat::cg::Context& context) const {
  return addPiece(context);
}

}  // namespace kr
