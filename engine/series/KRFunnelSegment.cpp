#include "engine/series/KRFunnelSegment.h"

#include <algorithm>

#include "engine/core/KRAnimationLayer.h"
#include "engine/series/KRFunnelSeries.h"
#include "platform/graphics/Path.h"

namespace kr {

double KRFunnelSegment::neckInset(double minimumWidth, double width) {
  return (1 - minimumWidth / width) / 2;
}

void KRFunnelSegment::drawSegmentInContext(plat::cg::Context& context) {
  if (isEmpty()) return;
  const auto owner = std::dynamic_pointer_cast<KRFunnelSeries>(series());
  if (!owner) return;
  const plat::cg::Rect bounds = owner->seriesRenderingSurface()->bounds();
  const double W = bounds.size.width;
  const double H = bounds.size.height;
  if (!(W > 0) || !(H > 0)) return;
  const double e = neckInset(owner->minimumWidth(), W);
  const double dx = isExploded() ? owner->explodeOffset() : 0.0;
  const double t = std::min(topHalfWidth_, e);
  const double u = std::min(bottomHalfWidth_, e);
  const double top = H * yPosition();
  const double bottom = H * (yPosition() + height());
  setCorners({W * t + dx, top}, {W * (1 - t) + dx, top}, {W * (1 - u) + dx, bottom},
             {W * u + dx, bottom});
  // Where the sides reach the neck. With the funnel's insets (which grow by
  // half the band's height) this is 2e of the height, also for a band of no
  // height, whose equal insets would make the ratio 0/0.
  const double spread = bottomHalfWidth_ - topHalfWidth_;
  const double neck = spread != 0 ? H * height() * e / spread : 2 * e * H;
  leftFunnel_ = {W * (1 - e) + dx, neck};
  rightFunnel_ = {W * e + dx, neck};
  setSegmentBounds(bounds);
  drawSegment(context);
}

void KRFunnelSegment::drawSegment(plat::cg::Context& context) {
  if (isEmpty()) return;
  const auto owner = std::dynamic_pointer_cast<KRFunnelSeries>(series());
  if (!owner) return;
  const double W = segmentBounds().size.width;
  if (!(W > 0)) return;
  const double e = neckInset(owner->minimumWidth(), W);
  // The neck starts inside this band.
  const bool bends = (topHalfWidth_ >= e) != (bottomHalfWidth_ > e);
  plat::cg::Path outline;
  outline.moveTo(topLeftPoint());
  outline.lineTo(topRightPoint());
  if (bends) outline.lineTo(leftFunnel_);
  outline.lineTo(bottomRightPoint());
  outline.lineTo(bottomLeftpoint());
  if (bends) outline.lineTo(rightFunnel_);
  outline.closeSubpath();
  fillAndStrokeOutline(context, outline, owner->borderWidth(), owner->borderColor());
}

}  // namespace kr
