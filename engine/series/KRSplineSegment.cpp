#include "engine/series/KRSplineSegment.h"

#include <cmath>

#include "engine/series/KRSeries.h"
#include "platform/graphics/Path.h"

namespace kr {

namespace {

bool splineSegmentFinite(const plat::cg::Point& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

void KRSplineSegment::drawSegmentInContext(plat::cg::Context& context) {
  if (isEmpty()) return;
  if (auto owner = series()) {
    controlStartPoint_ = owner->transformVisiblePointForXValueAndYValue(cx1_, cy1_);
    controlEndPoint_ = owner->transformVisiblePointForXValueAndYValue(cx2_, cy2_);
  }
  KRLineSegment::drawSegmentInContext(context);
}

bool KRSplineSegment::appendPieceToPath(plat::cg::Path& path) const {
  for (const auto* p : {&startPoint(), &endPoint(), &controlStartPoint_, &controlEndPoint_}) {
    if (!splineSegmentFinite(*p)) return false;
  }
  path.moveTo(startPoint());
  path.curveTo(controlStartPoint_, controlEndPoint_, endPoint());
  return true;
}

}  // namespace kr
