#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
class Path;
}  // namespace plat::cg

namespace plat::ca {
class Animation;
}  // namespace plat::ca

namespace kr {

class KRChartIndicatorAnimationLayer;
class KRTechnicalIndicator;

// The drawable piece of an indicator: a polyline run of one line (values in
// data units, thinned to about one vertex per point of movement at every
// draw), or a MACD histogram column (two corners in data units, filled and
// outlined). It draws straight into its indicator's rendering surface, or,
// while it animates, through a layer of its own placed in that surface until
// the animation ends. Geometry stays in data units, so zooming and resizing
// only redraw.
//
// Create segments with std::make_shared: a segment hands itself to its
// animation's delegate.
class KRTechnicalIndicatorSegment
    : public plat::ns::Object,
      public std::enable_shared_from_this<KRTechnicalIndicatorSegment> {
 public:
  static constexpr std::string_view kClipRectKey = "clipRect";

  KRTechnicalIndicatorSegment() = default;
  ~KRTechnicalIndicatorSegment() override;

  std::string className() const override { return "KRTechnicalIndicatorSegment"; }

  // True for the animatable keys ("clipRect").
  static bool needsDisplayForKey(std::string_view key);

  std::shared_ptr<KRTechnicalIndicator> indicator() const { return indicator_.lock(); }
  void setIndicator(const std::weak_ptr<KRTechnicalIndicator>& indicator) {
    indicator_ = indicator;
  }
  // Polyline: the run's values in data units, one x per y.
  std::vector<double>& xValues() { return xValues_; }
  const std::vector<double>& xValues() const { return xValues_; }
  std::vector<double>& yValues() { return yValues_; }
  const std::vector<double>& yValues() const { return yValues_; }
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double width) { lineWidth_ = width; }
  // Column: two opposite corners in data units (y2 is 0).
  double x1() const { return x1_; }
  void setX1(double v) { x1_ = v; }
  double y1() const { return y1_; }
  void setY1(double v) { y1_ = v; }
  double x2() const { return x2_; }
  void setX2(double v) { x2_ = v; }
  double y2() const { return y2_; }
  void setY2(double v) { y2_ = v; }
  const plat::cg::ColorRef& color() const { return color_; }
  void setColor(plat::cg::ColorRef color) { color_ = std::move(color); }
  // The rectangle of the last draw, in points.
  const plat::cg::Rect& segmentBounds() const { return segmentBounds_; }
  void setSegmentBounds(const plat::cg::Rect& rect) { segmentBounds_ = rect; }
  const plat::cg::Rect& clipRect() const { return clipRect_; }
  void setClipRect(const plat::cg::Rect& rect) { clipRect_ = rect; }
  bool enableAnimation() const { return enableAnimation_; }
  void setEnableAnimation(bool enable) { enableAnimation_ = enable; }
  double animationDuration() const { return animationDuration_; }
  void setAnimationDuration(double duration) { animationDuration_ = duration; }
  const std::shared_ptr<KRChartIndicatorAnimationLayer>& actualAnimationLayer() const {
    return actualAnimationLayer_;
  }
  void setActualAnimationLayer(std::shared_ptr<KRChartIndicatorAnimationLayer> layer) {
    actualAnimationLayer_ = std::move(layer);
  }
  // The thinned points of the last draw after the first value, in surface points.
  const std::vector<plat::cg::Point>& plottingPoints() const { return plottingPoints_; }

  // ---- Polyline ----

  // Thins the run for the current axes, then draws it (draw).
  void drawSegmentInContext(plat::cg::Context& context);
  // Strokes directly, or starts the reveal on the segment's own layer.
  void draw(plat::cg::Context& context);
  // Strokes the first value's point and every thinned point with the
  // indicator's line width (drawInContext: the segment's own width).
  void drawSegment(plat::cg::Context& context);
  void drawInContext(plat::cg::Context& context);
  // The stroked outline on the animation layer (its stroke set up); none unless
  // the segment animates through a layer.
  std::shared_ptr<const plat::cg::Path> pathForSegment();
  void addSegmentShapeLayerWithFrameAndSegmentContext(const plat::cg::Rect& frame,
                                                      plat::cg::Context& context);
  // The segment's layer, created on first use.
  std::shared_ptr<KRChartIndicatorAnimationLayer> animationLayer();
  std::shared_ptr<plat::ca::Animation> actualIndicatorAnimation();
  std::shared_ptr<plat::ca::Animation> segmentAnimation();
  // The reveal along the x axis; none while animation is off.
  std::shared_ptr<plat::ca::Animation> animationForIndicator(const KRTechnicalIndicator& indicator);

  // ---- Histogram column ----

  // Places the column and draws it, or grows it out of the zero line on its
  // own layer while it animates. A column whose corners map to no finite point
  // draws nothing.
  void drawHistogramSegmentInContext(plat::cg::Context& context);
  // Fills segmentBounds and outlines it unless the column is flat; clipped to
  // clipRect while animating, else to segmentBounds.
  virtual void drawHistogramSegment(plat::cg::Context& context);
  std::shared_ptr<plat::ca::Animation> actualSegmentAnimation();
  std::shared_ptr<plat::ca::Animation> segmentHistogramAnimation();
  std::shared_ptr<plat::ca::Animation> animationForHistogramSegment(
      KRTechnicalIndicatorSegment& segment);

  // The end of the segment's animation, finished or not: the layer goes and
  // the segment draws into the indicator's surface again.
  void animationDidStop(plat::ca::Animation& animation, bool finished);

 private:
  class AnimationStopForwarder;

  // The animation with this segment as its delegate; animation stays on only
  // when there is one.
  std::shared_ptr<plat::ca::Animation> adoptAnimation(
      std::shared_ptr<plat::ca::Animation> animation);
  // The first value's point followed by the thinned points.
  std::vector<plat::cg::Point> strokePoints() const;
  void strokeWithWidth(plat::cg::Context& context, double width) const;

  std::weak_ptr<KRTechnicalIndicator> indicator_;
  std::vector<double> xValues_;
  std::vector<double> yValues_;
  double lineWidth_ = 0;
  double x1_ = 0;
  double y1_ = 0;
  double x2_ = 0;
  double y2_ = 0;
  plat::cg::ColorRef color_;
  plat::cg::Rect segmentBounds_{};
  plat::cg::Rect clipRect_{};
  bool enableAnimation_ = false;
  double animationDuration_ = 0;
  std::shared_ptr<KRChartIndicatorAnimationLayer> actualAnimationLayer_;
  std::vector<plat::cg::Point> plottingPoints_;
  double left_ = 0;
  double right_ = 0;
  double top_ = 0;
  double bottom_ = 0;
};

}  // namespace kr
