#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace kr {

class KRChartIndicatorAnimationLayer;
class KRTechnicalIndicator;

// The drawable piece of an indicator: a polyline run of one line, or a MACD
// histogram column. The base holds the state and the clip rectangle its
// animation layer hands on; the drawing is completed by the indicators.
class KRTechnicalIndicatorSegment : public plat::ns::Object {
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
  plat::ns::Array& xValues() { return xValues_; }
  plat::ns::Array& yValues() { return yValues_; }
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double width) { lineWidth_ = width; }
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

  // The polyline's drawing; the base draws nothing.
  virtual void drawSegmentInContext(plat::cg::Context& context);
  // The histogram column's drawing (its animation layer calls it); the base draws nothing.
  virtual void drawHistogramSegment(plat::cg::Context& context);

 private:
  std::weak_ptr<KRTechnicalIndicator> indicator_;
  plat::ns::Array xValues_;
  plat::ns::Array yValues_;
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
};

}  // namespace kr
