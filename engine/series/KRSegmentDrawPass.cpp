#include "engine/series/KRSegmentDrawPass.h"

#include <cmath>

#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRChartSegment.h"
#include "engine/series/KRLineSegment.h"
#include "engine/series/KRSeries.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/Context.h"

namespace kr {

KRSegmentDrawPass::KRSegmentDrawPass(KRSeries& series)
    : series_(series),
      surfaceBounds_(series.seriesRenderingSurface()->bounds()),
      layerSize_(series.layerFrame().size),
      drawsStill_(series.isDrawingSegmentsAnimationLayer()) {}

const plat::cg::ColorRef& KRSegmentDrawPass::colorWithAlpha(const KRChartSegment& segment) {
  const plat::cg::ColorRef& source = segment.color();
  if (source.get() != colorSource_ || segment.alpha() != colorAlpha_ || !colorSource_) {
    color_ = segment.getColorWithAlpha(source);
    colorSource_ = source.get();
    colorAlpha_ = segment.alpha();
  }
  return color_;
}

double KRSegmentDrawPass::lineWidth() {
  if (!lineWidth_) {
    const auto* owner = dynamic_cast<const KRLineSegmentOwner*>(&series_);
    lineWidth_ = owner ? owner->lineWidth() : 0;
  }
  return *lineWidth_;
}

std::span<const double> KRSegmentDrawPass::dashLengths(
    const std::shared_ptr<const plat::ns::Array>& dashes) {
  if (!dashes || dashes->empty()) return {};
  if (dashes.get() != dashSource_) {
    KRDashLengths(dashes, dashLengths_);
    dashSource_ = dashes.get();
  }
  return dashLengths_;
}

bool KRSegmentDrawPass::gatherLinePiece(plat::cg::Context& context, plat::cg::Point start,
                                        plat::cg::Point end, const plat::cg::ColorRef& color,
                                        double width, bool solid) {
  const plat::cg::AffineTransform ctm = context.ctm();
  const bool vertical = series_.isActualTransposed();
  const double along = vertical ? (end.y - start.y) * ctm.d : (end.x - start.x) * ctm.a;
  // Joined into one stroke, pieces of a translucent colour would no longer darken where they
  // overlap.
  const bool dense = solid && ctm.b == 0 && ctm.c == 0 && std::fabs(along) < 1 && color &&
                     color->componentCount() > 0 && color->alpha() >= 1 && context.alpha() >= 1;
  if (!dense) {
    strokeGatheredLine(context);
    return false;
  }
  if (!gathered_.empty() &&
      (color != gatheredColor_ || width != gatheredWidth_ || !(start == gathered_.back()))) {
    strokeGatheredLine(context);
  }
  if (gathered_.empty()) {
    gathered_.push_back(start);
    gatheredColor_ = color;
    gatheredWidth_ = width;
  }
  gathered_.push_back(end);
  return true;
}

void KRSegmentDrawPass::strokeGatheredLine(plat::cg::Context& context) {
  if (gathered_.size() < 2) {
    gathered_.clear();
    return;
  }
  if (context.strokeColor() != gatheredColor_) context.setStrokeColor(gatheredColor_);
  if (context.lineWidth() != gatheredWidth_) context.setLineWidth(gatheredWidth_);
  if (context.lineDashPhase() != 0 || !context.lineDash().empty()) context.setLineDash(0, {});
  context.beginPath();
  const plat::cg::LineJoin join = context.lineJoin();
  if (gathered_.size() > 2 &&
      KRCollapsePixelColumns(gathered_, series_.isActualTransposed(), context.ctm(), collapsed_)) {
    context.addLines(collapsed_);
    // Pieces stroked one by one meet without joins; a bevel adds the least to that.
    context.setLineJoin(plat::cg::LineJoin::Bevel);
  } else {
    context.addLines(gathered_);
  }
  context.strokePath();
  context.setLineJoin(join);
  gathered_.clear();
}

}  // namespace kr
