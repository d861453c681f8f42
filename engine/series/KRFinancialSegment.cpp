/*
 * Draws and hit-tests price figures: a high-low line with either open and close ticks or a candle
 * body. drawSegmentInContext has to run first, as it maps the six data points to layer points and
 * sets the bounds; both drawSegment methods work from those points and skip a figure whose bounds
 * miss the series' layer. A hit returns the segment's place in the series' list.
 */
#include "engine/series/KRFinancialSegment.h"

#include <algorithm>
#include <cmath>

#include "engine/axes/KRAxis.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KROHLCSeries.h"
#include "platform/graphics/Context.h"

namespace kr {

namespace {

// Half the thickness of a hit strip in layer points: a vertical line at x 100 is hit from 85 up
// to, but not including, 115.
constexpr double kFinancialHitHalf = 15;

bool financialFinite(const plat::cg::Point& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// Minimum edges inside, maximum edges outside; NaN never inside.
bool financialBoxContains(double x, double y, double w, double h, plat::cg::Point p) {
  return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
}

}  // namespace

// Without a series both coordinates are NaN, which the callers' finite checks turn into no drawing
// or no hit.
plat::cg::Point KRFinancialSegment::layerPoint(const plat::cg::Point& p) const {
  const auto owner = series();
  if (!owner) return {std::nan(""), std::nan("")};
  return owner->transformVisiblePointForXValueAndYValue(p.x, p.y);
}

// Searches the series' list for this very object, so the cost grows with the number of segments;
// -1 when the series is gone or does not hold it.
std::int64_t KRFinancialSegment::positionInSeries() const {
  const auto owner = series();
  if (!owner) return -1;
  const auto& list = owner->segments();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<std::int64_t>(i);
  }
  return -1;
}

bool KRFinancialSegment::isSeriesTransposed() const {
  const auto owner = series();
  return owner && owner->isActualTransposed();
}

bool KRFinancialSegment::meetsSeriesLayer() const {
  const auto owner = series();
  if (!owner) return false;
  const plat::cg::Rect layer{0, 0, owner->layerFrame().size.width, owner->layerFrame().size.height};
  // The sides of the bounds are plain differences of points and can be negative, so the box is
  // standardized before the comparison.
  return layer.intersects(segmentBounds().standardized());
}

void KRFinancialSegment::drawSegmentInContext(plat::cg::Context& context) {
  if (isEmpty() || !series()) return;
  highPoint_ = layerPoint(high_);
  lowPoint_ = layerPoint(low_);
  openStartPoint_ = layerPoint(openStart_);
  openEndPoint_ = layerPoint(openEnd_);
  closeStartPoint_ = layerPoint(closeStart_);
  closeEndPoint_ = layerPoint(closeEnd_);
  for (const auto* p : {&highPoint_, &lowPoint_, &openStartPoint_, &openEndPoint_,
                        &closeStartPoint_, &closeEndPoint_}) {
    if (!financialFinite(*p)) return;
  }
  // The box spans open start to close end along x and high to low along y; transposed, the two
  // directions swap. Open start x 10, close end x 30, high y 40 and low y 90 give x 10, y 40,
  // width 20, height 50.
  if (!isSeriesTransposed()) {
    setSegmentBounds({openStartPoint_.x, highPoint_.y, closeEndPoint_.x - openStartPoint_.x,
                      lowPoint_.y - highPoint_.y});
  } else {
    setSegmentBounds({lowPoint_.x, openStartPoint_.y, highPoint_.x - lowPoint_.x,
                      closeEndPoint_.y - openStartPoint_.y});
  }
  if (drawSegmentWithoutOwnLayer(context)) return;
  // The animation layer takes the figure's (normalised) box; it draws the
  // figure in its own space.
  const plat::cg::Rect frame = segmentBounds().standardized();
  addSegmentShapeLayerWithFrameAndSegmentContext(frame, context);
  if (!enableAnimation()) return;
  // With the frame's origin at (10, 40), a high point at (20, 40) becomes (10, 0). The bounds stay
  // in the series layer's coordinates, which meetsSeriesLayer relies on.
  for (auto* p : {&highPoint_, &lowPoint_, &openStartPoint_, &openEndPoint_, &closeStartPoint_,
                  &closeEndPoint_}) {
    p->x -= frame.origin.x;
    p->y -= frame.origin.y;
  }
}

void KRFinancialSegment::drawSegment(plat::cg::Context& context) {
  if (isEmpty() || !meetsSeriesLayer()) return;
  const auto owner = series();
  const auto* ohlc = dynamic_cast<const KROHLCSeries*>(owner.get());
  const double width = ohlc ? ohlc->lineWidth() : 0;
  auto stroke = getColorWithAlpha(color());
  if (!stroke || !std::isfinite(width) || width <= 0) return;
  context.setStrokeColor(std::move(stroke));
  context.setLineWidth(width);
  // The three lines are subpaths of one path, so a single stroke paints them and a translucent
  // colour does not darken where they meet.
  context.beginPath();
  context.moveTo(highPoint_);
  context.lineTo(lowPoint_);
  context.moveTo(openStartPoint_);
  context.lineTo(openEndPoint_);
  context.moveTo(closeStartPoint_);
  context.lineTo(closeEndPoint_);
  context.strokePath();
}

std::int64_t KRFinancialSegment::hitTest(plat::cg::Point location) {
  if (isEmpty()) return -1;
  // Fresh from the data: the points of the last draw may be stale or in the
  // animation layer's space.
  const plat::cg::Point h = layerPoint(high_), l = layerPoint(low_);
  const plat::cg::Point os = layerPoint(openStart_), oe = layerPoint(openEnd_);
  const plat::cg::Point cs = layerPoint(closeStart_), ce = layerPoint(closeEnd_);
  for (const auto& p : {h, l, os, oe, cs, ce}) {
    if (!financialFinite(p)) return -1;
  }
  bool hit = false;
  // One box surrounds the high-low line and one each tick, thickened across its own direction.
  // Transposed, the line lies horizontally and the ticks vertically, so the thickening changes
  // axis.
  if (!isSeriesTransposed()) {
    hit = financialBoxContains(h.x - kFinancialHitHalf, std::min(h.y, l.y), 2 * kFinancialHitHalf,
                               std::fabs(l.y - h.y), location) ||
          financialBoxContains(std::min(os.x, oe.x), os.y - kFinancialHitHalf,
                               std::fabs(oe.x - os.x), 2 * kFinancialHitHalf, location) ||
          financialBoxContains(std::min(cs.x, ce.x), cs.y - kFinancialHitHalf,
                               std::fabs(ce.x - cs.x), 2 * kFinancialHitHalf, location);
  } else {
    hit = financialBoxContains(std::min(h.x, l.x), h.y - kFinancialHitHalf, std::fabs(l.x - h.x),
                               2 * kFinancialHitHalf, location) ||
          financialBoxContains(os.x - kFinancialHitHalf, std::min(os.y, oe.y),
                               2 * kFinancialHitHalf, std::fabs(oe.y - os.y), location) ||
          financialBoxContains(cs.x - kFinancialHitHalf, std::min(cs.y, ce.y),
                               2 * kFinancialHitHalf, std::fabs(ce.y - cs.y), location);
  }
  return hit ? positionInSeries() : -1;
}

// ---- Candle ---------------------------------------------------------------------------------

void KRCandleSegment::drawSegment(plat::cg::Context& context) {
  if (isEmpty() || !series() || !meetsSeriesLayer()) return;
  const auto owner = series();
  const auto* candles = dynamic_cast<const KRCandleSeries*>(owner.get());
  const double width = candles ? candles->borderWidth() : 0;
  context.save();
  left_ = openStartPoint().x;
  right_ = closeEndPoint().x;
  top_ = openStartPoint().y;
  bottom_ = closeEndPoint().y;
  const bool stroked = candleBorderColor_ && std::isfinite(width) && width > 0;
  // The wick covers the whole high-low span and is drawn before the body, whose fill then paints
  // over the part inside. It also has to precede the clip, which would cut off everything outside
  // the body.
  if (stroked) {
    context.setLineWidth(width);
    context.setStrokeColor(candleBorderColor_);
    context.beginPath();
    context.moveTo(highPoint());
    context.lineTo(lowPoint());
    context.strokePath();
  }
  // Equal edges, such as an open equal to the close, leave a body without area, so a single line
  // in the border's style is drawn instead.
  if (top_ == bottom_ || left_ == right_) {
    if (stroked) {
      context.beginPath();
      context.moveTo(left_, top_);
      context.lineTo(right_, bottom_);
      context.strokePath();
    }
  } else {
    const plat::cg::Rect body =
        plat::cg::Rect{left_, top_, right_ - left_, bottom_ - top_}.standardized();
    context.clipToRect(body);
    if (auto fill = getColorWithAlpha(color())) {
      context.setFillColor(std::move(fill));
      context.fillRect(body);
    }
    if (stroked) {
      // Twice the width, clipped: the border shows inside the body only.
      context.setLineWidth(2 * width);
      // With a border width of 2 the stroke is 4 wide, and the clip keeps the inner 2.
      context.strokeRect(body);
    }
  }
  context.restore();
}

std::int64_t KRCandleSegment::hitTest(plat::cg::Point location) {
  if (isEmpty()) return -1;
  const auto owner = series();
  if (!owner) return -1;
  // The comparisons are strict, so a body without area holds no point and the wick decides.
  const bool inBody = std::min(left_, right_) < location.x &&
                      location.x < std::max(left_, right_) &&
                      std::min(top_, bottom_) < location.y && location.y < std::max(top_, bottom_);
  if (inBody) return positionInSeries();
  const plat::cg::Point h = layerPoint(high()), l = layerPoint(low());
  if (!financialFinite(h) || !financialFinite(l)) return -1;
  const auto yAxis = owner->actualYAxis();
  // The wick's length along the y axis; without an axis it is 0, and the box below then holds no
  // point.
  const double span =
      yAxis ? std::fabs(yAxis->pointForValue(high().y) - yAxis->pointForValue(low().y)) : 0;
  const bool inWick = !isSeriesTransposed()
                          ? financialBoxContains(h.x - kFinancialHitHalf, std::min(h.y, l.y),
                                                 2 * kFinancialHitHalf, span, location)
                          : financialBoxContains(l.x, std::min(h.y, l.y) - kFinancialHitHalf, span,
                                                 2 * kFinancialHitHalf, location);
  return inWick ? positionInSeries() : -1;
}

}  // namespace kr
