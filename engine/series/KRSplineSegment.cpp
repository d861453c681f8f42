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

bool KRSplineSegment::isPieceFinite() const {
  for (const auto* p : {&startPoint(), &endPoint(), &controlStartPoint_, &controlEndPoint_}) {
    if (!splineSegmentFinite(*p)) return false;
  }
  return true;
}

bool KRSplineSegment::appendPieceToPath(plat::cg::Path& path) const {
  if (!isPieceFinite()) return false;
  path.moveTo(startPoint());
  path.curveTo(controlStartPoint_, controlEndPoint_, endPoint());
  return true;
}

bool KRSplineSegment::addPieceToContext(plat::cg::Context& context) const {
  if (!isPieceFinite()) return false;
  context.moveTo(startPoint());
  context.curveTo(controlStartPoint_, controlEndPoint_, endPoint());
  return true;
}

}  // namespace kr
