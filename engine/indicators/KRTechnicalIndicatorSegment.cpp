/*
 * Draws one piece of an indicator, a polyline run or a histogram column, from data-unit values
 * that are mapped to surface points anew at each draw. Both kinds take the same fork: with
 * animation off they paint into the given context, otherwise they frame a layer, ask for an
 * animation and place the layer in the indicator's surface. Asking for the animation can itself
 * turn enableAnimation_ off, so both read the flag again afterwards and fall back to direct
 * painting. segmentBounds_ has to be set before the animation is built from it. When the animation
 * stops, the layer is dropped and the surface redraws the segment directly.
 */
#include "engine/indicators/KRTechnicalIndicatorSegment.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRDrawing.h"
#include "engine/core/KRSegmentAnimations.h"
#include "engine/indicators/KRChartIndicatorAnimationLayer.h"
#include "engine/indicators/KRTechnicalIndicator.h"
#include "platform/animation/Animation.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Screen.h"

namespace kr {

namespace {

// The value one point covers along the axis' own direction; 0 (keep every
// value) for an axis without a visible range or extent.
double indicatorSegmentStep(const KRAxis* axis) {
  if (!axis || !axis->visibleRange()) return 0;
  const plat::cg::Rect rect = axis->renderedRect();
  const double extent = axis->isVertical() ? rect.size.height : rect.size.width;
  // A visible range of 100 over 400 points gives 0.25 per point. A zero extent divides to infinity
  // or not-a-number, which the next line turns into 0.
  const double step = std::fabs(axis->visibleRange()->delta() / extent);
  return std::isfinite(step) ? step : 0;
}

bool indicatorSegmentRectIsFinite(const plat::cg::Rect& r) {
  return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
         std::isfinite(r.size.height);
}

}  // namespace

// Hands the stop of an animation to its segment while the segment still runs
// it on the same layer: a late stop of an animation the segment has replaced
// or dropped changes nothing.
class KRTechnicalIndicatorSegment::AnimationStopForwarder : public plat::ca::AnimationDelegate {
 public:
  AnimationStopForwarder(std::weak_ptr<KRTechnicalIndicatorSegment> segment,
                         std::weak_ptr<KRChartIndicatorAnimationLayer> layer)
      : segment_(std::move(segment)), layer_(std::move(layer)) {}

  void animationDidStop(plat::ca::Animation& animation, bool finished) override {
    const auto segment = segment_.lock();
    const auto layer = layer_.lock();
    // Once a segment has ended its animation it holds no layer, so a further stop fails this
    // comparison and cannot clear the state again.
    if (!segment || !layer || segment->actualAnimationLayer() != layer) return;
    segment->animationDidStop(animation, finished);
  }

 private:
  // Weak on both sides, so a delegate still waiting for its stop keeps neither the segment nor its
  // layer alive.
  std::weak_ptr<KRTechnicalIndicatorSegment> segment_;
  std::weak_ptr<KRChartIndicatorAnimationLayer> layer_;
};

KRTechnicalIndicatorSegment::~KRTechnicalIndicatorSegment() = default;

bool KRTechnicalIndicatorSegment::needsDisplayForKey(std::string_view key) {
  return key == kClipRectKey;
}

// ---- Polyline -------------------------------------------------------------------------------

void KRTechnicalIndicatorSegment::drawSegmentInContext(plat::cg::Context& context) {
  // Cleared before the early return, so a segment without an indicator or values keeps no points
  // from an earlier draw.
  plottingPoints_.clear();
  const auto owner = indicator();
  if (!owner || yValues_.empty()) return;
  const auto xAxis = owner->actualXAxis();
  const auto yAxis = owner->actualYAxis();
  const double stepX = indicatorSegmentStep(xAxis.get());
  const double stepY = indicatorSegmentStep(yAxis.get());
  const std::size_t n = std::min(xValues_.size(), yValues_.size());
  double refX = xValues_.front();
  double refY = yValues_.front();
  for (std::size_t i = 1; i < n; ++i) {
    const double x = xValues_[i];
    const double y = yValues_[i];
    // Both distances are measured from the last kept value, not from the previous one, so small
    // moves add up. With a step of 0.25 and flat y, x values 0, 0.1, 0.2, 0.3 skip 0.1 and 0.2 and
    // keep 0.3. A jump in y alone is enough to keep a value, and a step of 0 keeps all, since no
    // distance is below 0.
    if (std::fabs(refX - x) < stepX && std::fabs(refY - y) < stepY) continue;
    plottingPoints_.push_back(owner->transformVisiblePointForXValueAndYValue(x, y));
    refX = x;
    refY = y;
  }
  draw(context);
}

void KRTechnicalIndicatorSegment::draw(plat::cg::Context& context) {
  const auto owner = indicator();
  segmentBounds_ = owner ? owner->indicatorRenderingSurface()->bounds() : plat::cg::Rect{};
  if (!enableAnimation_) {
    drawSegment(context);
  } else {
    addSegmentShapeLayerWithFrameAndSegmentContext(segmentBounds_, context);
  }
}

std::vector<plat::cg::Point> KRTechnicalIndicatorSegment::strokePoints() const {
  std::vector<plat::cg::Point> points;
  const auto owner = indicator();
  if (!owner || xValues_.empty() || yValues_.empty()) return points;
  points.reserve(plottingPoints_.size() + 1);
  // The thinning loop starts at index 1 and uses the first value only as its reference, so that
  // value's point is mapped here and put in front.
  points.push_back(
      owner->transformVisiblePointForXValueAndYValue(xValues_.front(), yValues_.front()));
  points.insert(points.end(), plottingPoints_.begin(), plottingPoints_.end());
  const auto xAxis = owner->actualXAxis();
  // Device pixel columns at the screen's scale: the stroke and the animation layer's path alike.
  const double scale = plat::ui::Screen::main().scale();
  std::vector<plat::cg::Point> kept;
  // The orientation of the x axis tells the helper which way the pixel columns run. On a false
  // result the thinned points are used unchanged and kept is ignored.
  if (!KRCollapsePixelColumns(points, xAxis && xAxis->isVertical(),
                              plat::cg::AffineTransform::scale(scale, scale), kept)) {
    return points;
  }
  return kept;
}

void KRTechnicalIndicatorSegment::strokeWithWidth(plat::cg::Context& context, double width) const {
  // The negated comparison also rejects a width that is not a number; a width of 0 passes.
  if (!color_ || !(width >= 0) || !std::isfinite(width)) return;
  const auto points = strokePoints();
  if (points.empty()) return;
  context.save();
  context.setStrokeColor(color_);
  context.setLineWidth(width);
  context.beginPath();
  context.addLines(points);
  context.strokePath();
  context.restore();
}

void KRTechnicalIndicatorSegment::drawSegment(plat::cg::Context& context) {
  const auto owner = indicator();
  // Reading the indicator's current width lets a changed lineWidth show at the next redraw without
  // rebuilding the segments. The animated path uses the segment's own width instead.
  strokeWithWidth(context, owner ? owner->lineWidth() : lineWidth_);
}

void KRTechnicalIndicatorSegment::drawInContext(plat::cg::Context& context) {
  strokeWithWidth(context, lineWidth_);
}

std::shared_ptr<const plat::cg::Path> KRTechnicalIndicatorSegment::pathForSegment() {
  if (!enableAnimation_ || !actualAnimationLayer_) return nullptr;
  auto path = std::make_shared<plat::cg::Path>();
  path->addLines(strokePoints());
  actualAnimationLayer_->setStrokeColor(color_);
  actualAnimationLayer_->setLineWidth(lineWidth_);
  actualAnimationLayer_->setFillColor(plat::cg::Color::clearColor());
  return path;
}

void KRTechnicalIndicatorSegment::addSegmentShapeLayerWithFrameAndSegmentContext(
    const plat::cg::Rect& frame, plat::cg::Context& context) {
  // The layer is reused from draw to draw, so it is first detached and its former outline removed
  // before it gets a new frame and animation.
  if (actualAnimationLayer_) {
    actualAnimationLayer_->removeFromSuperlayer();
    actualAnimationLayer_->setPath(nullptr);
  }
  const auto layer = animationLayer();
  KRSetLayerFrameWithoutAnimation(*layer, frame);
  layer->setMasksToBounds(true);
  layer->setContentsScale(plat::ui::Screen::main().scale());
  if (auto animation = actualIndicatorAnimation()) layer->addAnimation(animation);
  if (!enableAnimation_) {
    drawInContext(context);
    return;
  }
  if (const auto owner = indicator()) owner->indicatorRenderingSurface()->addSublayer(layer);
  if (auto path = pathForSegment()) {
    layer->setPath(std::move(path));
  } else {
    layer->setNeedsDisplay();
  }
  segmentBounds_ = layer->bounds();
}

std::shared_ptr<KRChartIndicatorAnimationLayer> KRTechnicalIndicatorSegment::animationLayer() {
  if (!actualAnimationLayer_) actualAnimationLayer_ = KRChartIndicatorAnimationLayer::layer();
  return actualAnimationLayer_;
}

std::shared_ptr<plat::ca::Animation> KRTechnicalIndicatorSegment::adoptAnimation(
    std::shared_ptr<plat::ca::Animation> animation) {
  // This can only switch animation off: a null animation clears a set flag, while a non-null one
  // never sets a cleared flag.
  if (enableAnimation_) enableAnimation_ = animation != nullptr;
  if (animation) {
    // The delegate remembers the layer held at this moment, so the layer has to exist before this
    // call. The callers create it through animationLayer() first.
    animation->setDelegate(
        std::make_shared<AnimationStopForwarder>(weak_from_this(), actualAnimationLayer_));
  }
  return animation;
}

std::shared_ptr<plat::ca::Animation> KRTechnicalIndicatorSegment::actualIndicatorAnimation() {
  return adoptAnimation(segmentAnimation());
}

std::shared_ptr<plat::ca::Animation> KRTechnicalIndicatorSegment::segmentAnimation() {
  const auto owner = indicator();
  return owner ? animationForIndicator(*owner) : nullptr;
}

std::shared_ptr<plat::ca::Animation> KRTechnicalIndicatorSegment::animationForIndicator(
    const KRTechnicalIndicator& indicator) {
  if (!enableAnimation_) return nullptr;
  const auto xAxis = indicator.actualXAxis();
  return KRRevealAnimation(*animationLayer(), segmentBounds_, indicator.isTransposed(),
                           xAxis && xAxis->isInversed(), animationDuration_);
}

// ---- Histogram column -----------------------------------------------------------------------

void KRTechnicalIndicatorSegment::drawHistogramSegmentInContext(plat::cg::Context& context) {
  const auto owner = indicator();
  if (!owner) return;
  const plat::cg::Point a = owner->transformVisiblePointForXValueAndYValue(x1_, y1_);
  const plat::cg::Point b = owner->transformVisiblePointForXValueAndYValue(x2_, y2_);
  left_ = a.x;
  top_ = a.y;
  right_ = b.x;
  bottom_ = b.y;
  // Width and height keep their sign, because the corners come in data order. Corners at y 130 and
  // 100 give top 130 and height -30; standardized() turns that into top 100 and height 30 for
  // framing and filling.
  segmentBounds_ = {left_, top_, right_ - left_, bottom_ - top_};
  if (!indicatorSegmentRectIsFinite(segmentBounds_)) return;
  if (!enableAnimation_) {
    drawHistogramSegment(context);
    return;
  }
  if (actualAnimationLayer_) actualAnimationLayer_->removeFromSuperlayer();
  const auto layer = animationLayer();
  KRSetLayerFrameWithoutAnimation(*layer, segmentBounds_.standardized());
  layer->setSegment(weak_from_this());
  layer->setMasksToBounds(true);
  layer->setContentsScale(plat::ui::Screen::main().scale());
  // The growth is computed from bounds in surface coordinates, so this has to come before
  // segmentBounds_ is replaced by the layer's own bounds below.
  if (auto animation = actualSegmentAnimation()) layer->addAnimation(animation);
  if (!enableAnimation_) {
    drawHistogramSegment(context);
    return;
  }
  owner->indicatorRenderingSurface()->addSublayer(layer);
  layer->setNeedsDisplay();
  // From here on the column is described in its layer's coordinates, which is what
  // drawHistogramSegment needs when it paints into that layer. The next direct draw computes the
  // surface rectangle again from the data corners.
  segmentBounds_ = layer->bounds();
  clipRect_ = segmentBounds_;
}

void KRTechnicalIndicatorSegment::drawHistogramSegment(plat::cg::Context& context) {
  if (!color_ || !indicatorSegmentRectIsFinite(segmentBounds_)) return;
  const plat::cg::Rect column = segmentBounds_.standardized();
  // An all-zero clip rectangle counts as not set and falls back to the column itself.
  const bool clipToAnimation = enableAnimation_ && clipRect_ != plat::cg::Rect{};
  context.save();
  context.setFillColor(color_);
  context.setStrokeColor(color_);
  // The outline is centred on the column's edge, so clipping to the column cuts off its outer half
  // and keeps neighbouring columns free of it.
  context.clipToRect(clipToAnimation ? clipRect_.standardized() : column);
  context.fillRect(column);
  // A value of 0 puts both corners on the zero line, and the outline is left out so that no line
  // appears there.
  if (top_ != bottom_) context.strokeRect(column);
  context.restore();
}

std::shared_ptr<plat::ca::Animation> KRTechnicalIndicatorSegment::actualSegmentAnimation() {
  return adoptAnimation(segmentHistogramAnimation());
}

std::shared_ptr<plat::ca::Animation> KRTechnicalIndicatorSegment::segmentHistogramAnimation() {
  return animationForHistogramSegment(*this);
}

std::shared_ptr<plat::ca::Animation> KRTechnicalIndicatorSegment::animationForHistogramSegment(
    KRTechnicalIndicatorSegment& segment) {
  if (!segment.enableAnimation_) return nullptr;
  const auto owner = segment.indicator();
  const auto yAxis = owner ? owner->actualYAxis() : nullptr;
  // Without a y axis there is no zero line to grow from; the null result makes adoptAnimation
  // switch animation off and the column is painted at once.
  if (!yAxis) return nullptr;
  return KRGrowAnimation(*segment.animationLayer(), segment.segmentBounds_, yAxis->pointForValue(0),
                         owner->isTransposed(), segment.animationDuration_);
}

void KRTechnicalIndicatorSegment::animationDidStop(plat::ca::Animation& /*animation*/,
                                                   bool /*finished*/) {
  // The layer is detached while the segment still holds it, then released.
  if (actualAnimationLayer_) actualAnimationLayer_->removeFromSuperlayer();
  enableAnimation_ = false;
  actualAnimationLayer_.reset();
  if (const auto owner = indicator()) {
    // The flag belongs to the whole indicator, so the first segment to stop clears it for all of
    // them, and canAnimate() answers false from then on until it is set again.
    owner->setNeedToAnimateIndicator(false);
    owner->indicatorRenderingSurface()->setNeedsDisplay();
  }
}

}  // namespace kr
