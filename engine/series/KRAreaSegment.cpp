/*
 * Turns one run of data points into a closed polygon in layer points and paints it as a fill with
 * a border on its top edge. drawSegmentInContext rebuilds the polygon first, and both drawSegment,
 * which paints into a context, and pathForSegment, which feeds an animation layer, read that
 * stored result. The layout is shared by all of them: index 0 is the base point, the top edge
 * starts at index 1 and the closing points come last. Border settings are read from the series at
 * each use, so a lost series gives no border.
 */
#include "engine/series/KRAreaSegment.h"

#include <cmath>

#include "engine/axes/KRAxis.h"
#include "engine/core/KRChartHost.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KRPolarRadarSeriesBase.h"
#include "engine/series/KRSeries.h"
#include "platform/animation/ShapeLayer.h"
#include "platform/animation/Transaction.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"

namespace kr {

namespace {

bool areaSegmentFinitePoint(const plat::cg::Point& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// An empty list passes, so callers check the number of points separately.
bool areaSegmentAllFinite(const std::vector<plat::cg::Point>& points) {
  for (const auto& p : points) {
    if (!areaSegmentFinitePoint(p)) return false;
  }
  return true;
}

}  // namespace

KRAreaSegment::KRAreaSegment(std::vector<double> xValues, std::vector<double> yValues)
    : xValues_(std::move(xValues)), yValues_(std::move(yValues)) {}

KRAreaSegment::~KRAreaSegment() {
  // The border layer was added to the animation layer as a sublayer, so releasing the pointer
  // alone would not detach it.
  if (borderLayer_) borderLayer_->removeFromSuperlayer();
}

double KRAreaSegment::getYBottomValueAtIndex(std::size_t index) const {
  (void)index;
  return 0;
}

plat::cg::Point KRAreaSegment::getPointForSegment(double x, double y) const {
  auto owner = series();
  // Without a series there is no transform. The NaN point makes the finite check in the drawing
  // code skip the whole run instead of placing it wrongly.
  if (!owner) return {std::nan(""), std::nan("")};
  return owner->transformVisiblePointForXValueAndYValue(x, y);
}

double KRAreaSegment::baseValue() const {
  auto owner = series();
  if (!owner || !owner->kindTraits().polarRadar) return 0;
  const auto axis = owner->actualYAxis();
  // A polar series without an axis or a visible range falls back to 0, as a cartesian one does.
  if (!axis || !axis->visibleRange()) return 0;
  auto chart = owner->chart();
  const bool inversed = chart && chart->secondaryAxis() && chart->secondaryAxis()->isInversed();
  return inversed ? axis->visibleRange()->end() : axis->visibleRange()->start();
}

bool KRAreaSegment::isSeriesStacked() const {
  auto owner = series();
  return owner && owner->isStacked();
}

double KRAreaSegment::ownerBorderWidth() const {
  auto owner = series();
  // A series that does not implement KRAreaSegmentOwner, or one that is gone, counts as width 0.
  const auto* source = dynamic_cast<const KRAreaSegmentOwner*>(owner.get());
  const double width = source ? source->borderWidth() : 0;
  // NaN, infinite and negative widths all become 0, so callers need only compare with 0.
  return std::isfinite(width) && width > 0 ? width : 0;
}

plat::cg::ColorRef KRAreaSegment::ownerBorderColor() const {
  auto owner = series();
  const auto* source = dynamic_cast<const KRAreaSegmentOwner*>(owner.get());
  return source ? source->borderColor() : nullptr;
}

double KRAreaSegment::strokeShift() const {
  // Half the width moves the centre of the line down, so the stroke's upper side lies on the
  // band's top edge instead of reaching over it.
  return isSeriesStacked() ? ownerBorderWidth() / 2 : 0;
}

void KRAreaSegment::appendPointsAfterIndex(std::size_t index,
                                           std::vector<plat::cg::Point>& points) const {
  (void)index;
  (void)points;
}

void KRAreaSegment::closeVisiblePoints(std::vector<plat::cg::Point>& points) const {
  const std::size_t n = pointCount();
  if (n == 0) return;
  if (!isSeriesStacked()) {
    // The closing point sits on the baseline y = 0, whatever the base.
    points.push_back(getPointForSegment(xValues_[n - 1], 0));
    return;
  }
  // The unsigned counter is tested before it is decremented, so the loop visits n - 1 down to 0
  // without wrapping. Going backwards keeps the outline from crossing itself: with bottoms 1 and 4
  // the top edge ends at x1, then the bottom follows as (x1, 4), (x0, 1).
  for (std::size_t i = n; i-- > 0;) {
    points.push_back(getPointForSegment(xValues_[i], getYBottomValueAtIndex(i)));
  }
}

void KRAreaSegment::computeVisiblePoints() {
  visiblePoints_.clear();
  const std::size_t n = pointCount();
  if (n == 0) return;
  const bool stacked = isSeriesStacked();
  double base = baseValue();
  if (stacked) base += getYBottomValueAtIndex(0);
  // Room for the base point and the run plus either one closing point or n bottom points: for n =
  // 3 that is 5 plain or 7 stacked. Points added by appendPointsAfterIndex come on top and may
  // make the vector grow.
  visiblePoints_.reserve(n + (stacked ? n + 1 : 2));
  visiblePoints_.push_back(getPointForSegment(xValues_[0], base));
  for (std::size_t i = 0; i < n; ++i) {
    // A stacked value is measured from its band bottom: value 3 over bottom 4 is drawn at 7.
    const double y = yValues_[i] + (stacked ? getYBottomValueAtIndex(i) : 0);
    visiblePoints_.push_back(getPointForSegment(xValues_[i], y));
    // The hook runs between neighbours only, so nothing is inserted after the last point, where
    // the closing points follow.
    if (i + 1 < n) appendPointsAfterIndex(i, visiblePoints_);
  }
  closeVisiblePoints(visiblePoints_);
}

void KRAreaSegment::drawLinesInContext(plat::cg::Context& context, std::size_t count,
                                       std::size_t start) const {
  // count is an end index, not a number of points to draw; clamping it keeps the loop inside the
  // polygon.
  count = std::min(count, visiblePoints_.size());
  for (std::size_t i = start; i < count; ++i)
    context.lineTo(visiblePoints_[i]);
}

void KRAreaSegment::drawStrokeInContext(plat::cg::Context& context, std::size_t count,
                                        std::size_t start) const {
  count = std::min(count, visiblePoints_.size());
  const double shift = strokeShift();
  for (std::size_t i = start; i < count; ++i)
    context.lineTo({visiblePoints_[i].x, visiblePoints_[i].y + shift});
}

void KRAreaSegment::drawAreaInPath(plat::cg::Path& path, std::size_t count, std::size_t start,
                                   bool isStroke) const {
  count = std::min(count, visiblePoints_.size());
  // Leaves the path untouched when there is nothing to draw, and guards the read of the start
  // point below.
  if (start >= count) return;
  const double shift = isStroke ? ownerBorderWidth() / 2 : 0;
  path.moveTo({visiblePoints_[start].x, visiblePoints_[start].y + shift});
  for (std::size_t i = start + 1; i < count; ++i)
    path.lineTo({visiblePoints_[i].x, visiblePoints_[i].y + shift});
}

void KRAreaSegment::drawSegmentInContext(plat::cg::Context& context) {
  // The polygon needs the series' transform, so a run whose series is gone is skipped and keeps
  // its earlier points.
  if (isEmpty() || !series()) return;
  // Must come before the base draws, because the drawing code reads visiblePoints_ and does not
  // rebuild it.
  computeVisiblePoints();
  KRChartSegment::drawSegmentInContext(context);
}

void KRAreaSegment::drawSegment(plat::cg::Context& context) {
  if (isEmpty() || pointCount() < 2) return;
  // One non-finite point drops the whole run, fill and border alike, as a path through it would
  // have no meaning.
  if (visiblePoints_.size() < 3 || !areaSegmentAllFinite(visiblePoints_)) return;
  auto fill = getColorWithAlpha(color());
  // A missing fill colour skips only the fill; the border below can still be drawn.
  if (fill) {
    context.setFillColor(std::move(fill));
    context.beginPath();
    context.moveTo(visiblePoints_[0]);
    drawLinesInContext(context, visiblePoints_.size(), 1);
    context.closePath();
    context.fillPath(plat::cg::FillRule::NonZero);
  }
  const double width = ownerBorderWidth();
  auto stroke = ownerBorderColor();
  if (width <= 0 || !stroke) return;
  auto owner = series();
  const auto* polar = dynamic_cast<const KRPolarRadarSeriesBase*>(owner.get());
  if (polar && !polar->isClosed()) {
    // An open figure: from the centre out along the run and back.
    const plat::cg::Point centre = getPointForSegment(0, baseValue());
    if (!areaSegmentFinitePoint(centre)) return;
    context.setStrokeColor(std::move(stroke));
    context.setLineWidth(width);
    context.beginPath();
    context.moveTo(centre);
    // End index n + 1 covers points 1 to n, leaving out the base point at 0 and the closing
    // points.
    drawLinesInContext(context, pointCount() + 1, 1);
    context.lineTo(centre);
    context.strokePath();
    return;
  }
  // The top edge only: the baseline ends (and a band's bottom) stay unstroked.
  const std::size_t end = borderEndIndex();
  // A line needs two top-edge points, at indices 1 and 2, so the end must be at least 3. A run of
  // 3 points gives end 4 and strokes indices 1 to 3.
  if (end < 3 || end > visiblePoints_.size()) return;
  const double shift = strokeShift();
  context.setStrokeColor(std::move(stroke));
  context.setLineWidth(width);
  context.beginPath();
  context.moveTo({visiblePoints_[1].x, visiblePoints_[1].y + shift});
  drawStrokeInContext(context, end, 2);
  context.strokePath();
}

std::shared_ptr<const plat::cg::Path> KRAreaSegment::pathForSegment() {
  const auto& layer = actualAnimationLayer();
  auto owner = series();
  if (!enableAnimation() || !layer || !owner || !owner->kindTraits().cartesian) return nullptr;
  auto fill = std::make_shared<plat::cg::Path>();
  // An undrawable run still goes on with empty paths, so the outline and border of an earlier pass
  // do not stay on screen.
  const bool drawable = pointCount() >= 2 && areaSegmentAllFinite(visiblePoints_);
  if (drawable) {
    drawAreaInPath(*fill, visiblePoints_.size(), 0, false);
    fill->closeSubpath();
  }
  layer->setFillColor(getColorWithAlpha(color()));
  layer->setStrokeColor(plat::cg::Color::clearColor());

  // The border rides on top of the fill, so the reveal uncovers both together.
  // One border layer per segment: a redraw replaces it rather than stacking.
  plat::ca::Transaction::begin();
  // Replacing the layer and setting its properties would otherwise start implicit animations that
  // run beside the reveal.
  plat::ca::Transaction::setDisableActions(true);
  if (borderLayer_) borderLayer_->removeFromSuperlayer();
  borderLayer_ = plat::ca::ShapeLayer::layer();
  borderLayer_->setFrame(layer->bounds());
  // The border path is open; a fill colour would paint the area between the line and its chord.
  borderLayer_->setFillColor(nullptr);
  auto border = std::make_shared<plat::cg::Path>();
  const double width = ownerBorderWidth();
  if (drawable && width > 0) {
    const std::size_t end = std::min(borderEndIndex(), visiblePoints_.size());
    if (isSeriesStacked()) {
      // Starting at 1 leaves out the base point. Only a stacked band is shifted, which matches
      // strokeShift in the directly drawn border.
      drawAreaInPath(*border, end, 1, true);
    } else {
      drawAreaInPath(*border, end, 1, false);
    }
  }
  borderLayer_->setPath(border);
  borderLayer_->setStrokeColor(ownerBorderColor());
  borderLayer_->setLineWidth(width);
  layer->addSublayer(borderLayer_);
  plat::ca::Transaction::commit();
  return fill;
}

}  // namespace kr
