#pragma once

#include <memory>
#include <vector>

#include "platform/animation/Layer.h"
#include "platform/graphics/Path.h"

namespace plat::ca {

// A layer that also shows a path, filled and stroked, in its bounds space. The shape is drawn
// over the layer's own content and under its sublayers, and is redrawn from the path at every
// composite, so setting a path never asks the layer to draw its content again.
class ShapeLayer : public Layer {
 public:
  static std::shared_ptr<ShapeLayer> layer() { return std::make_shared<ShapeLayer>(); }

  ShapeLayer();

  const std::shared_ptr<const cg::Path>& path() const { return path_; }
  void setPath(std::shared_ptr<const cg::Path> path);
  // Opaque black by default; null fills nothing (unlike the clear colour, which fills with clear).
  const cg::ColorRef& fillColor() const { return fillColor_; }
  void setFillColor(cg::ColorRef color);
  // None by default.
  const cg::ColorRef& strokeColor() const { return strokeColor_; }
  void setStrokeColor(cg::ColorRef color);
  // 1 by default; 0 draws no stroke; negative or not a number is ignored.
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double width);
  // Empty: solid.
  const std::vector<double>& lineDashPattern() const { return dashPattern_; }
  void setLineDashPattern(std::vector<double> pattern);
  double lineDashPhase() const { return dashPhase_; }
  void setLineDashPhase(double phase);
  cg::FillRule fillRule() const { return fillRule_; }
  void setFillRule(cg::FillRule rule);
  cg::LineCap lineCap() const { return lineCap_; }
  void setLineCap(cg::LineCap cap);
  cg::LineJoin lineJoin() const { return lineJoin_; }
  void setLineJoin(cg::LineJoin join);
  double miterLimit() const { return miterLimit_; }
  void setMiterLimit(double limit);

 protected:
  void renderVectorContent(cg::Context& context) const override;

 private:
  std::shared_ptr<const cg::Path> path_;
  cg::ColorRef fillColor_;
  cg::ColorRef strokeColor_;
  double lineWidth_ = 1;
  std::vector<double> dashPattern_;
  double dashPhase_ = 0;
  cg::FillRule fillRule_ = cg::FillRule::NonZero;
  cg::LineCap lineCap_ = cg::LineCap::Butt;
  cg::LineJoin lineJoin_ = cg::LineJoin::Miter;
  double miterLimit_ = 10;
};

}  // namespace plat::ca
