#include "engine/series/KRColumnSegment.h"

#include <algorithm>
#include <cmath>

#include "engine/series/KRSegmentDrawPass.h"
#include "engine/series/KRSeries.h"
#include "platform/graphics/Context.h"

namespace kr {

namespace {

// A border that is missing, zero, negative or not finite strokes nothing
// (a zero width would otherwise still draw Cairo's thinnest line).
// The clear colour (the series' default border) would paint nothing.
bool strokesBorder(const plat::cg::ColorRef& color, double width, double top, double bottom) {
  return bottom != top && color && !plat::cg::Color::isClearColor(color) && std::isfinite(width) &&
         width > 0;
}

}  // namespace

void KRDrawRectangleSegment(KRChartSegment& segment, plat::cg::Context& context,
                            const plat::cg::ColorRef& borderColor, double borderWidth, double top,
                            double bottom) {
  const plat::cg::Rect bounds = segment.segmentBounds();
  if (!bounds.isFinite()) return;
  const plat::cg::Rect clip = segment.enableAnimation() && segment.clipRect() != plat::cg::Rect{} &&
                                      segment.clipRect().isFinite()
                                  ? segment.clipRect()
                                  : bounds;
  const bool border = strokesBorder(borderColor, borderWidth, top, bottom);
  auto fill = segment.getColorWithAlpha(segment.color());
  // The clip is there to cut the doubled border down to its inner half. Around a fill alone, on
  // the fill's own rectangle (or one that holds it), it cuts nothing away and only costs: a third
  // of the drawing of a dense column chart.
  if (!border && clip.standardized().containsRect(bounds.standardized())) {
    if (!fill) return;
    plat::cg::ColorRef previous = context.fillColor();
    context.setFillColor(std::move(fill));
    context.fillRect(bounds);
    context.setFillColor(std::move(previous));
    return;
  }
  context.save();
  context.clipToRect(clip);
  if (fill) {
    context.setFillColor(std::move(fill));
    context.fillRect(bounds);
  }
  if (border) {
    context.setStrokeColor(borderColor);
    context.setLineWidth(2 * borderWidth);
    context.beginPath();
    context.addRect(bounds);
    context.strokePath();
  }
  context.restore();
}

std::int64_t KRRectangleSegmentHitTest(const KRChartSegment& segment, plat::cg::Point location,
                                       double left, double right, double top, double bottom) {
  if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) ||
      !std::isfinite(bottom)) {
    return -1;
  }
  const double minX = std::min(left, right);
  const double maxX = std::max(left, right);
  const double minY = std::min(top, bottom);
  const double maxY = std::max(top, bottom);
  // Strict on all four edges; NaN edges or a NaN location never hit.
  if (!(minX < location.x && location.x < maxX && minY < location.y && location.y < maxY)) {
    return -1;
  }
  const auto owner = segment.series();
  if (!owner) return -1;
  const auto& list = owner->segments();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == &segment) return static_cast<std::int64_t>(i);
  }
  return -1;
}

void KRColumnSegment::setEdges(double left, double right, double top, double bottom) {
  left_ = left;
  right_ = right;
  top_ = top;
  bottom_ = bottom;
  setSegmentBounds({left, top, right - left, bottom - top});
}

void KRColumnSegment::drawSegment(plat::cg::Context& context) {
  KRDrawRectangleSegment(*this, context, borderColor_, borderWidth_, top_, bottom_);
}

std::int64_t KRColumnSegment::hitTest(plat::cg::Point location) {
  return KRRectangleSegmentHitTest(*this, location, left_, right_, top_, bottom_);
}

void KRColumnSegment::drawSegmentInPass(plat::cg::Context& context, KRSegmentDrawPass& pass) {
  if (isEmpty()) return;
  if (enableAnimation()) {
    pass.fillGatheredColumns(context);
    drawSegmentInContext(context);
    return;
  }
  const KRSeries& owner = pass.series();
  const plat::cg::Point p1 = owner.transformVisiblePointForXValueAndYValue(x1_, y1_);
  const plat::cg::Point p2 = owner.transformVisiblePointForXValueAndYValue(x2_, y2_);
  setEdges(p1.x, p2.x, p1.y, p2.y);
  if (!segmentBounds().isFinite()) return;
  if (!strokesBorder(borderColor_, borderWidth_, top_, bottom_)) {
    const plat::cg::ColorRef& fill = pass.colorWithAlpha(*this);
    if (!fill) return;
    if (pass.gatherColumn(context, segmentBounds(), fill)) return;
  } else {
    pass.fillGatheredColumns(context);
  }
  drawSegment(context);
}

void KRColumnSegment::drawSegmentInContext(plat::cg::Context& context) {
  if (isEmpty()) return;
  const auto owner = series();
  if (!owner) return;
  const plat::cg::Point p1 = owner->transformVisiblePointForXValueAndYValue(x1_, y1_);
  const plat::cg::Point p2 = owner->transformVisiblePointForXValueAndYValue(x2_, y2_);
  setEdges(p1.x, p2.x, p1.y, p2.y);
  if (drawSegmentWithoutOwnLayer(context)) return;
  addSegmentShapeLayerWithFrameAndSegmentContext(segmentBounds(), context);
  setClipRect(segmentBounds());
}

}  // namespace kr
