#include "engine/series/KRFastLineSegment.h"

#include <cmath>

#include "engine/axes/KRAxis.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KRLineSegment.h"
#include "engine/series/KRSeries.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"

namespace kr {

namespace {

// The data span of one screen point along the axis' own direction; 0 (keep
// every point) for an axis without a range or a size.
double fastLineThreshold(const KRAxis* axis) {
  if (!axis || !axis->visibleRange()) return 0;
  const plat::cg::Rect rendered = axis->renderedRect();
  const double extent = axis->isVertical() ? rendered.size.height : rendered.size.width;
  const double threshold = std::fabs(axis->visibleRange()->delta() / extent);
  return std::isfinite(threshold) ? threshold : 0;
}

constexpr double kCollapsedMiterLimit = 4;

double fastLineOwnerWidth(const KRSeries* owner) {
  const auto* source = dynamic_cast<const KRLineSegmentOwner*>(owner);
  const double width = source ? source->lineWidth() : 0;
  return std::isfinite(width) && width > 0 ? width : 0;
}

}  // namespace

void KRFastLineSegment::reduceForCurrentAxes() {
  const auto owner = series();
  plottingPoints_.clear();
  if (!owner || xValues_.empty()) return;
  const auto xAxis = owner->actualXAxis();
  const auto yAxis = owner->actualYAxis();
  reduce(
      xValues_, yValues_, fastLineThreshold(xAxis.get()), fastLineThreshold(yAxis.get()),
      [&](double x, double y) { return owner->transformVisiblePointForXValueAndYValue(x, y); },
      plottingPoints_);
}

void KRFastLineSegment::drawSegmentInContext(plat::cg::Context& context) {
  if (xValues_.empty()) return;
  reduceForCurrentAxes();
  KRChartSegment::drawSegmentInContext(context);
}

void KRFastLineSegment::drawSegment(plat::cg::Context& context) {
  if (isEmpty() || plottingPoints_.size() < 2) return;
  const auto owner = series();
  const double width = fastLineOwnerWidth(owner.get());
  auto stroke = getColorWithAlpha(color());
  if (!stroke || width <= 0) return;
  context.setStrokeColor(std::move(stroke));
  context.setLineWidth(width);
  context.beginPath();
  // One polyline; a point that does not map to a finite position is a gap. A solid line is
  // drawn through the vertices that show in each device pixel column: the kept points of a
  // dense run zigzag inside columns, which costs Cairo much and adds no pixel. A dash pattern
  // runs along the whole length, so a dashed line keeps every vertex.
  const bool solid = !dashes_ || dashes_->empty();
  std::vector<plat::cg::Point> collapsed;
  const auto xAxis = owner ? owner->actualXAxis() : nullptr;
  if (solid && KRCollapsePixelColumns(plottingPoints_, xAxis && xAxis->isVertical(), context.ctm(),
                                      collapsed)) {
    context.addLines(collapsed);
    // Where vertices were dropped, a column's lowest and highest meet at sharp angles whose
    // miters would reach past the peaks the full line shows.
    if (collapsed.size() < plottingPoints_.size()) context.setMiterLimit(kCollapsedMiterLimit);
  } else {
    context.addLines(plottingPoints_);
  }
  KRSetLineDash(context, dashes_);
  context.strokePath();
}

std::shared_ptr<const plat::cg::Path> KRFastLineSegment::pathForSegment() {
  const auto& layer = actualAnimationLayer();
  if (!enableAnimation() || !layer) return nullptr;
  auto path = std::make_shared<plat::cg::Path>();
  bool open = false;
  for (const auto& p : plottingPoints_) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      open = false;
      continue;
    }
    if (open) {
      path->lineTo(p);
    } else {
      path->moveTo(p);
      open = true;
    }
  }
  const auto owner = series();
  layer->setStrokeColor(getColorWithAlpha(color()));
  layer->setLineWidth(fastLineOwnerWidth(owner.get()));
  std::vector<double> pattern;
  if (const auto* source = dynamic_cast<const KRLineSegmentOwner*>(owner.get())) {
    if (const auto& dashes = source->dashes()) {
      for (const plat::ns::Value& v : *dashes)
        pattern.push_back(v.doubleValue());
    }
  }
  layer->setLineDashPattern(std::move(pattern));
  layer->setFillColor(plat::cg::Color::clearColor());
  return path;
}

}  // namespace kr
