/*
 * Keeps a path with its paint settings and draws it on demand. Each setter stores its value and
 * asks for a composite through setNeedsComposite, most of them only when the value really changes.
 * renderVectorContent later reads the fields in one pass, so the setters can run in any order
 * before it.
 */
#include "platform/animation/ShapeLayer.h"

#include <cmath>

#include "platform/graphics/Context.h"

namespace plat::ca {

ShapeLayer::ShapeLayer() : fillColor_(cg::Color::blackColor()) {}

void ShapeLayer::setPath(std::shared_ptr<const cg::Path> path) {
  // Not compared with the old path, so handing in the same one again still asks for a composite.
  path_ = std::move(path);
  setNeedsComposite();
}

void ShapeLayer::setFillColor(cg::ColorRef color) {
  if (color == fillColor_) return;
  fillColor_ = std::move(color);
  setNeedsComposite();
}

void ShapeLayer::setStrokeColor(cg::ColorRef color) {
  if (color == strokeColor_) return;
  strokeColor_ = std::move(color);
  setNeedsComposite();
}

void ShapeLayer::setLineWidth(double width) {
  // NaN needs its own test: it compares false with everything, so neither of the other two
  // conditions would stop it.
  if (std::isnan(width) || width < 0 || width == lineWidth_) return;
  lineWidth_ = width;
  setNeedsComposite();
}

void ShapeLayer::setLineDashPattern(std::vector<double> pattern) {
  dashPattern_ = std::move(pattern);
  setNeedsComposite();
}

void ShapeLayer::setLineDashPhase(double phase) {
  if (!std::isfinite(phase) || phase == dashPhase_) return;
  dashPhase_ = phase;
  setNeedsComposite();
}

void ShapeLayer::setFillRule(cg::FillRule rule) {
  if (rule == fillRule_) return;
  fillRule_ = rule;
  setNeedsComposite();
}

void ShapeLayer::setLineCap(cg::LineCap cap) {
  if (cap == lineCap_) return;
  lineCap_ = cap;
  setNeedsComposite();
}

void ShapeLayer::setLineJoin(cg::LineJoin join) {
  if (join == lineJoin_) return;
  lineJoin_ = join;
  setNeedsComposite();
}

void ShapeLayer::setMiterLimit(double limit) {
  if (std::isnan(limit) || limit == miterLimit_) return;
  miterLimit_ = limit;
  setNeedsComposite();
}

void ShapeLayer::renderVectorContent(cg::Context& context) const {
  if (!path_ || path_->isEmpty()) return;
  context.save();
  if (fillColor_) {
    context.setFillColor(fillColor_);
    context.fillPathObject(*path_, fillRule_);
  }
  // Stroked after the fill because a line centred on the path overlaps the fill's edge: with a
  // width of 4, the inner 2 units would otherwise be painted over.
  if (strokeColor_ && lineWidth_ > 0) {
    context.setStrokeColor(strokeColor_);
    context.setLineWidth(lineWidth_);
    context.setLineCap(lineCap_);
    context.setLineJoin(lineJoin_);
    context.setMiterLimit(miterLimit_);
    context.setLineDash(dashPhase_, dashPattern_);
    context.strokePathObject(*path_);
  }
  context.restore();
}

}  // namespace plat::ca
