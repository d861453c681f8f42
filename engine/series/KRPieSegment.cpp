/*
 * Draws one slice of a pie, grows it during an animation and tests locations against it. A draw
 * first takes centre and radius from the series, then paints one frame of the series' shared
 * animation layer, starts a sweep on a shape layer of its own, or paints the static slice. The
 * sweep is driven by a display link on the main run loop, whose steps replace the layer's path
 * until the duration is used up. Hit tests measure from the stored centre, so the slice must have
 * been placed first.
 */
#include "engine/series/KRPieSegment.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/KRAnimationLayer.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KRCircularSeries.h"
#include "platform/animation/DisplayLink.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"

namespace kr {

namespace {

// The series' start angle in radians, where every slice's sweep begins.
float sweepOrigin(const KRCircularSeries& series) {
  return static_cast<float>(static_cast<double>(series.startAngle()) * std::numbers::pi / 180);
}

}  // namespace

KRPieSegment::~KRPieSegment() {
  // The link is registered with the main run loop, so it is invalidated here and does not go on
  // firing for a dead slice.
  if (timer_) timer_->invalidate();
}

void KRPieSegment::placeSlice(const KRCircularSeries& series) {
  plat::cg::Point centre = series.center();
  const plat::cg::Rect bounds = series.seriesRenderingSurface()->bounds();
  // Half the shorter side times the coefficient: bounds of 200 by 100 and a validated coefficient
  // of 0.8 give a radius of 40.
  radius_ =
      static_cast<float>(std::min(bounds.size.width, bounds.size.height) * 0.5 *
                         KRCircularSeries::validateCoefficientValue(series.circularCoefficient()));
  // A NaN mid angle would turn the centre into NaN, and a lone slice stays in the middle because
  // it has no neighbour to move away from.
  if (exploded_ && !std::isnan(angleOfSlice_) && series.dataPointCount() > 1) {
    centre.x += series.explodeRadius() * std::cos(angleOfSlice_);
    centre.y += series.explodeRadius() * std::sin(angleOfSlice_);
  }
  center_ = centre;
}

void KRPieSegment::drawSegmentInContext(plat::cg::Context& context) {
  if (isEmpty()) return;
  const auto owner = std::dynamic_pointer_cast<KRCircularSeries>(series());
  if (!owner) return;
  placeSlice(*owner);
  setSegmentBounds(owner->seriesRenderingSurface()->bounds());
  // The series supplies the animation progress in this case, so a sweep of the slice's own must
  // end before the frame is drawn.
  if (enableAnimation() && isInSeriesAnimationLayer()) {
    stopSweep();
    owner->drawSegmentInAnimationFrame(*this, context);
    return;
  }
  if (enableAnimation()) {
    addSegmentShapeLayerWithFrameAndSegmentContext(segmentBounds(), context);
    // Without an animation from the series the slice was drawn statically.
    if (!enableAnimation()) return;
    pieAnimate();
    if (const auto& layer = actualAnimationLayer()) {
      layer->setStrokeColor(owner->borderColor());
      layer->setFillColor(getColorWithAlpha(color()));
      layer->setLineWidth(owner->borderWidth());
    }
    return;
  }
  stopSweep();
  drawSegment(context);
}

void KRPieSegment::drawSegment(plat::cg::Context& context) {
  if (isEmpty()) return;
  context.save();
  context.setStrokeColor(borderColor_);
  context.setLineWidth(borderWidth_);
  context.setFillColor(getColorWithAlpha(color()));
  // With no sweep the path would collapse to a line from centre to rim, which the stroke would
  // still show.
  if (actualEndAngle_ - actualStartAngle_ != 0 && !std::isnan(angleOfSlice_)) {
    context.beginPath();
    context.moveTo(center_);
    context.addArc(center_, radius_, actualStartAngle_, actualEndAngle_, true);
    context.lineTo(center_);
    context.closePath();
    context.drawPath(plat::cg::DrawingMode::FillStroke);
  }
  context.restore();
}

std::shared_ptr<const plat::cg::Path> KRPieSegment::pathForSegment() {
  return std::make_shared<plat::cg::Path>();
}

std::shared_ptr<plat::cg::Path> KRPieSegment::createPieSliceWithStartAngleEndAngle(double a,
                                                                                   double b) const {
  auto path = std::make_shared<plat::cg::Path>();
  path->moveTo(center_);
  path->addArc(center_, radius_, a, b, true);
  path->lineTo(center_);
  path->closeSubpath();
  return path;
}

// ---- Sweep ----------------------------------------------------------------------------------

void KRPieSegment::pieAnimate() {
  stopSweep();
  duration_ = animationDuration();
  timeOffset_ = 0;
  lastStep_ = plat::ns::RunLoop::main().mediaTime();
  // Written as a negation so that a NaN duration also ends up here.
  if (!(duration_ > 0) || !std::isfinite(duration_)) {
    // Nothing to sweep over: the end state at once.
    duration_ = 0;
    if (const auto& layer = actualAnimationLayer()) {
      layer->setPath(createPieSliceWithStartAngleEndAngle(startAngle_, endAngle_));
    }
    return;
  }
  // The callback holds the slice weakly, so a running link does not keep it alive; once the slice
  // is gone, the link ends itself.
  std::weak_ptr<KRChartSegment> weak = weak_from_this();
  timer_ = plat::ca::DisplayLink::displayLinkWithTarget([weak](plat::ca::DisplayLink& link) {
    auto segment = std::static_pointer_cast<KRPieSegment>(weak.lock());
    if (!segment) {
      link.invalidate();
      return;
    }
    segment->stepAnimation();
  });
  timer_->addToMainRunLoop();
}

void KRPieSegment::stepAnimation() {
  const auto layer = actualAnimationLayer();
  const auto owner = std::dynamic_pointer_cast<KRCircularSeries>(series());
  // The series stopped animating (its layers gone): the sweep has nothing to
  // show.
  if (!layer || !owner) {
    stopSweep();
    return;
  }
  const double now = plat::ns::RunLoop::main().mediaTime();
  // Elapsed time is capped at the duration, so the last step lands exactly on t = 1 and the final
  // angles.
  timeOffset_ = std::min(timeOffset_ + (now - lastStep_), duration_);
  lastStep_ = now;
  const double t = duration_ > 0 ? timeOffset_ / duration_ : 1.0;
  const double s = sweepOrigin(*owner);
  // Both edges travel from the start angle: with s = 0 and a slice from 2 to 4, t = 0.5 draws 1 to
  // 2.
  layer->setPath(
      createPieSliceWithStartAngleEndAngle(s + t * (startAngle_ - s), s + t * (endAngle_ - s)));
  if (timeOffset_ >= duration_) stopSweep();
}

void KRPieSegment::stopSweep() {
  if (!timer_) return;
  timer_->invalidate();
  timer_.reset();
}

bool KRPieSegment::isSweeping() const {
  return timer_ && timer_->isValid();
}

// ---- Hit test -------------------------------------------------------------------------------

double KRPieSegment::hitAngle(const KRCircularSeries& series, plat::cg::Point d) const {
  double theta = std::atan2(d.y, d.x);
  if (theta < 0) theta = (theta / 0.017453292519943295 + 360) * std::numbers::pi / 180;
  const auto* first = series.pieSegmentAt(0);
  // With slices running from 1.0 to 7.283, a location at 0.5 becomes 6.783 and so falls within the
  // last slice's range.
  if (first && endAngle_ > 6.283f && first->startAngle() > 0 && theta < first->startAngle()) {
    theta += 6.283;
  }
  return theta;
}

std::int64_t KRPieSegment::hitTest(plat::cg::Point location) {
  const auto owner = std::dynamic_pointer_cast<KRCircularSeries>(series());
  if (!owner) return -1;
  const plat::cg::Size size = owner->layerFrame().size;
  const double r = std::min(size.width / 2, size.height / 2) * owner->circularCoefficient();
  const plat::cg::Point d(location.x - center_.x, location.y - center_.y);
  if (!(std::hypot(d.x, d.y) < r)) return -1;
  const double theta = hitAngle(*owner, d);
  // The bounds are strict, so a slice whose start and end angles are equal cannot be hit.
  return (startAngle_ < theta && theta < endAngle_) ? index() : -1;
}

}  // namespace kr
