#include "engine/series/KRSegmentDrawPass.h"

#include <algorithm>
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

bool KRSegmentDrawPass::gatherColumn(plat::cg::Context& context, const plat::cg::Rect& rect,
                                     const plat::cg::ColorRef& color) {
  const plat::cg::AffineTransform ctm = context.ctm();
  const plat::cg::Rect r = rect.standardized();
  const double x0 = ctm.a * r.minX() + ctm.tx, x1 = ctm.a * r.maxX() + ctm.tx;
  double y0 = ctm.d * r.minY() + ctm.ty, y1 = ctm.d * r.maxY() + ctm.ty;
  // Only in an unturned, unmirrored pixel grid, with a colour to compose (not a pattern), and
  // with no alpha of the context's own (it applies to each fill, not to their sum).
  const bool dense = ctm.b == 0 && ctm.c == 0 && ctm.a > 0 && ctm.d != 0 && color &&
                     color->componentCount() > 0 && context.alpha() >= 1 && std::isfinite(x0) &&
                     std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1) && x1 - x0 < 1;
  if (!dense) {
    fillGatheredColumns(context);
    return false;
  }
  const double alpha = std::clamp(color->alpha(), 0.0, 1.0);
  // Nothing to paint: a fill would not paint either.
  if (!(x1 > x0) || y1 == y0 || !(alpha > 0)) return true;
  if (y0 > y1) std::swap(y0, y1);
  // Far outside any image: the rows there are cut off alike.
  constexpr double kFar = 1 << 24;
  y0 = std::clamp(y0, -kFar, kFar);
  y1 = std::clamp(y1, -kFar, kFar);
  const double pixel = std::floor(x0);
  if (!columnShares_.empty() && (pixel != columnPixel_ || color != columnColor_ ||
                                 !(ctm.a == columnCtm_.a && ctm.d == columnCtm_.d &&
                                   ctm.tx == columnCtm_.tx && ctm.ty == columnCtm_.ty))) {
    fillGatheredColumns(context);
  }
  if (columnShares_.empty()) {
    columnPixel_ = pixel;
    columnCtm_ = ctm;
    if (color != columnColor_) {
      columnColor_ = color;
      columnOpaque_ = color->alpha() >= 1 ? color : color->withAlpha(1);
    }
  }
  columnRect_ = rect;
  const double split = pixel + 1;
  if (x1 <= split) {
    columnShares_.push_back({alpha * (x1 - x0), y0, y1});
    return true;
  }
  // Across a pixel edge: each pixel column gets the part that covers it, and the first is filled
  // in rows (the rectangle is no longer its own).
  columnShares_.push_back({alpha * (split - x0), y0, y1});
  columnRect_ = plat::cg::Rect::null();
  fillGatheredColumns(context);
  columnPixel_ = split;
  columnShares_.push_back({alpha * (x1 - split), y0, y1});
  return true;
}

void KRSegmentDrawPass::fillColumnBand(plat::cg::Context& context, double firstRow, double endRow,
                                       double alpha) {
  // Device rows back to the context's space (an unturned grid: the inverse is per axis).
  const double left = (columnPixel_ - columnCtm_.tx) / columnCtm_.a;
  const double top = (firstRow - columnCtm_.ty) / columnCtm_.d;
  const double bottom = (endRow - columnCtm_.ty) / columnCtm_.d;
  context.setAlpha(alpha);
  context.fillRect(plat::cg::Rect{left, top, 1 / columnCtm_.a, bottom - top}.standardized());
}

void KRSegmentDrawPass::fillGatheredColumns(plat::cg::Context& context) {
  if (columnShares_.empty()) return;
  const plat::cg::ColorRef previousFill = context.fillColor();
  const double previousAlpha = context.alpha();
  if (columnShares_.size() == 1 && !columnRect_.isNull()) {
    // By itself, exactly as a fill of its own.
    context.setFillColor(columnColor_);
    context.fillRect(columnRect_);
    context.setFillColor(previousFill);
    columnShares_.clear();
    return;
  }
  // Each share covers whole rows between its first and last row, and part of those two: one
  // band of rows with one alpha each.
  rowEvents_.clear();
  auto band = [&](double from, double to, double a) {
    if (!(to > from) || !(a > 0)) return;
    if (a >= 1) {
      rowEvents_.push_back({from, 0, 1});
      rowEvents_.push_back({to, 0, -1});
      return;
    }
    const double f = std::log1p(-a);
    rowEvents_.push_back({from, f, 0});
    rowEvents_.push_back({to, -f, 0});
  };
  for (const ColumnShare& s : columnShares_) {
    const double firstRow = std::floor(s.top), endRow = std::ceil(s.bottom);
    if (endRow - firstRow <= 1) {
      band(firstRow, endRow, s.alpha * (s.bottom - s.top));
      continue;
    }
    const double wholeFrom = std::ceil(s.top), wholeTo = std::floor(s.bottom);
    band(firstRow, wholeFrom, s.alpha * (wholeFrom - s.top));
    band(wholeFrom, wholeTo, s.alpha);
    band(wholeTo, endRow, s.alpha * (s.bottom - wholeTo));
  }
  std::sort(rowEvents_.begin(), rowEvents_.end(),
            [](const RowEvent& a, const RowEvent& b) { return a.row < b.row; });
  context.setFillColor(columnOpaque_);
  // Below this an alpha paints nothing at 8 bits (and sums of logarithms leave such crumbs).
  constexpr double kNothing = 1.0 / 1024;
  double logProduct = 0;
  int opaque = 0;
  double pendingFrom = 0, pendingTo = 0, pendingAlpha = 0;
  for (std::size_t i = 0; i < rowEvents_.size();) {
    const double row = rowEvents_[i].row;
    for (; i < rowEvents_.size() && rowEvents_[i].row == row; ++i) {
      logProduct += rowEvents_[i].logFactor;
      opaque += rowEvents_[i].opaque;
    }
    if (i == rowEvents_.size()) break;
    const double next = rowEvents_[i].row;
    const double alpha = opaque > 0 ? 1.0 : -std::expm1(logProduct);
    if (alpha == pendingAlpha && row == pendingTo) {
      pendingTo = next;
      continue;
    }
    if (pendingAlpha >= kNothing) fillColumnBand(context, pendingFrom, pendingTo, pendingAlpha);
    pendingFrom = row;
    pendingTo = next;
    pendingAlpha = alpha;
  }
  if (pendingAlpha >= kNothing) fillColumnBand(context, pendingFrom, pendingTo, pendingAlpha);
  context.setAlpha(previousAlpha);
  context.setFillColor(previousFill);
  columnShares_.clear();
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
