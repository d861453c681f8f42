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
  if (gatheredCount_ > 0 &&
      (color != gatheredColor_ || width != gatheredWidth_ || !(start == gatheredEnd_) ||
       ctm.a != gatheredDevice_.a || ctm.d != gatheredDevice_.d || ctm.tx != gatheredDevice_.tx ||
       ctm.ty != gatheredDevice_.ty)) {
    strokeGatheredLine(context);
  }
  if (gatheredCount_ == 0) {
    gatheredColor_ = color;
    gatheredWidth_ = width;
    gatheredDevice_ = ctm;
    columns_.begin(vertical, ctm);
    columns_.add(start, gathered_);
    gatheredCount_ = 1;
  }
  columns_.add(end, gathered_);
  ++gatheredCount_;
  gatheredEnd_ = end;
  return true;
}

void KRSegmentDrawPass::strokeGatheredLine(plat::cg::Context& context) {
  columns_.finish(gathered_);
  const std::size_t count = gatheredCount_;
  gatheredCount_ = 0;
  if (count < 2) {
    gathered_.clear();
    return;
  }
  if (context.strokeColor() != gatheredColor_) context.setStrokeColor(gatheredColor_);
  if (context.lineWidth() != gatheredWidth_) context.setLineWidth(gatheredWidth_);
  if (context.lineDashPhase() != 0 || !context.lineDash().empty()) context.setLineDash(0, {});
  context.beginPath();
  const plat::cg::LineJoin join = context.lineJoin();
  context.addLines(gathered_);
  // Pieces stroked one by one meet without joins; a bevel adds the least to that.
  if (count > 2 && columns_.reduces()) context.setLineJoin(plat::cg::LineJoin::Bevel);
  context.strokePath();
  context.setLineJoin(join);
  gathered_.clear();
}

bool KRSegmentDrawPass::ColumnReducer::begin(bool vertical,
                                             const plat::cg::AffineTransform& toDevice) {
  vertical_ = vertical;
  count_ = 0;
  scale_ = vertical ? toDevice.d : toDevice.a;
  offset_ = vertical ? toDevice.ty : toDevice.tx;
  reduces_ = toDevice.b == 0 && toDevice.c == 0 && std::isfinite(scale_) &&
             std::isfinite(offset_) && scale_ != 0;
  return reduces_;
}

void KRSegmentDrawPass::ColumnReducer::add(plat::cg::Point p, std::vector<plat::cg::Point>& out) {
  if (!reduces_) {
    out.push_back(p);
    return;
  }
  // A vertex that is not finite has no column (NaN compares unequal) and stays one of its own.
  const double column = std::isfinite(p.x) && std::isfinite(p.y)
                            ? std::floor((vertical_ ? p.y : p.x) * scale_ + offset_)
                            : std::nan("");
  if (count_ > 0 && column == column_) {
    // The first lowest and the first highest win.
    if (across(p) < across(low_)) {
      low_ = p;
      lowAt_ = count_;
    }
    if (across(p) > across(high_)) {
      high_ = p;
      highAt_ = count_;
    }
    if (count_ < 4) first_[count_] = p;
    last_ = p;
    ++count_;
    return;
  }
  finish(out);
  column_ = column;
  first_[0] = low_ = high_ = last_ = p;
  lowAt_ = highAt_ = 0;
  count_ = 1;
}

void KRSegmentDrawPass::ColumnReducer::finish(std::vector<plat::cg::Point>& out) {
  if (count_ == 0) return;
  if (count_ <= 4) {
    out.insert(out.end(), first_, first_ + count_);
  } else {
    // In the order of the vertices; a vertex picked twice is drawn once.
    const bool lowFirst = lowAt_ <= highAt_;
    const std::size_t at[4] = {0, lowFirst ? lowAt_ : highAt_, lowFirst ? highAt_ : lowAt_,
                               count_ - 1};
    const plat::cg::Point* picks[4] = {&first_[0], lowFirst ? &low_ : &high_,
                                       lowFirst ? &high_ : &low_, &last_};
    std::size_t previous = count_;
    for (int i = 0; i < 4; ++i) {
      if (at[i] != previous) out.push_back(*picks[i]);
      previous = at[i];
    }
  }
  count_ = 0;
}

}  // namespace kr
