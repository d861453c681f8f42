#include "engine/series/KRScatterSegment.h"

#include <cmath>

#include "engine/core/KRAnimationLayer.h"
#include "engine/series/KRSeries.h"
#include "platform/graphics/Context.h"

namespace kr {

namespace {

// A colour that paints something: drawing over the surface with a colour of
// alpha 0 (the default clear border) changes no pixel, so its path is not
// rasterised at all. Patterns have no components and always paint.
bool paintsSomething(const plat::cg::ColorRef& color) {
  return color && (color->componentCount() == 0 || color->alpha() > 0);
}

}  // namespace

void KRFillAndStrokeMarkEllipse(plat::cg::Context& context, const plat::cg::Rect& rect,
                                const plat::cg::ColorRef& fill, const plat::cg::ColorRef& stroke,
                                double borderWidth) {
  // The caller's colours and width are put back by hand rather than through a saved state:
  // restoring a state makes the next mark hand Cairo its colour again, and a scatter of a
  // hundred thousand marks pays that a hundred thousand times.
  if (paintsSomething(fill)) {
    plat::cg::ColorRef previous = context.fillColor();
    context.setFillColor(fill);
    context.fillEllipseInRect(rect);
    context.setFillColor(std::move(previous));
  }
  if (paintsSomething(stroke) && std::isfinite(borderWidth) && borderWidth > 0) {
    plat::cg::ColorRef previous = context.strokeColor();
    const double previousWidth = context.lineWidth();
    context.setStrokeColor(stroke);
    context.setLineWidth(borderWidth);
    context.strokeEllipseInRect(rect);
    context.setStrokeColor(std::move(previous));
    context.setLineWidth(previousWidth);
  }
}

std::int64_t KRSegmentPositionInSeries(const KRChartSegment& segment, const KRSeries& series) {
  const auto& list = series.segments();
  // Kinds with one segment per point keep each segment at its own index, so the
  // search is direct in the common case; a long hit search stays linear.
  const std::int64_t hint = segment.index();
  if (hint >= 0 && static_cast<std::size_t>(hint) < list.size() &&
      list[static_cast<std::size_t>(hint)].get() == &segment) {
    return hint;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == &segment) return static_cast<std::int64_t>(i);
  }
  return -1;
}

plat::cg::Point KRScatterSegment::centerPoint() const {
  auto owner = series();
  return owner ? owner->transformVisiblePointForXValueAndYValue(x_, y_) : plat::cg::Point{};
}

void KRScatterSegment::drawSegmentInContext(plat::cg::Context& context) {
  if (isEmpty()) return;
  const plat::cg::Point c = centerPoint();
  setSegmentBounds(
      {c.x - scatterWidth_ * 0.5, c.y - scatterHeight_ * 0.5, scatterWidth_, scatterHeight_});
  if (!drawSegmentWithoutOwnLayer(context)) {
    addSegmentShapeLayerWithFrameAndSegmentContext(segmentBounds(), context);
  }
}

void KRScatterSegment::drawSegment(plat::cg::Context& context) {
  auto owner = series();
  if (!owner) return;
  const plat::cg::Rect& rect = segmentBounds();
  if (!rect.intersects(owner->seriesRenderingSurface()->bounds())) return;
  KRFillAndStrokeMarkEllipse(context, rect, getColorWithAlpha(color()), borderColor_, borderWidth_);
}

std::int64_t KRScatterSegment::hitTest(plat::cg::Point location) {
  if (isEmpty()) return -1;
  auto owner = series();
  if (!owner) return -1;
  const plat::cg::Size area = owner->layerFrame().size;
  if (!plat::cg::Rect(0, 0, area.width, area.height).containsPoint(location)) return -1;
  const plat::cg::Point c = centerPoint();
  const double dx = location.x - c.x;
  const double dy = location.y - c.y;
  const double a = scatterWidth_ * 0.5;
  const double b = scatterHeight_ * 0.5;
  // A zero half-axis divides to infinity or NaN: never a hit.
  const double distance = (dx * dx) / (a * a) + (dy * dy) / (b * b);
  if (!(distance <= 1)) return -1;
  return KRSegmentPositionInSeries(*this, *owner);
}

}  // namespace kr
