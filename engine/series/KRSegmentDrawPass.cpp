#include "engine/series/KRSegmentDrawPass.h"

#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRChartSegment.h"
#include "engine/series/KRLineSegment.h"
#include "engine/series/KRSeries.h"
#include "platform/foundation/Array.h"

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

}  // namespace kr
