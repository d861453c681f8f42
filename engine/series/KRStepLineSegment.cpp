#include "engine/series/KRStepLineSegment.h"

#include <cmath>

#include "engine/core/KRDrawing.h"
#include "engine/series/KRSeries.h"
#include "platform/graphics/Context.h"

namespace kr {

void KRStepLineSegment::drawSegment(plat::cg::Context& context) {
  if (isEmpty()) return;
  const plat::cg::Point points[] = {startPoint(), midPoint(), endPoint()};
  for (const auto& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  }
  const double width = ownerLineWidth();
  if (!std::isfinite(width) || width <= 0) return;
  auto color = getColorWithAlpha(this->color());
  if (!color) return;
  context.setStrokeColor(std::move(color));
  context.setLineWidth(width);
  context.beginPath();
  context.moveTo(points[0]);
  context.lineTo(points[1]);
  context.lineTo(points[2]);
  context.setLineCap(plat::cg::LineCap::Square);
  KRSetLineDash(context, dashes());
  context.strokePath();
}

}  // namespace kr
