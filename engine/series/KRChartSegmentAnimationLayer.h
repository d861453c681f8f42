#pragma once

#include <memory>
#include <string_view>

#include "platform/animation/ShapeLayer.h"
#include "platform/graphics/Geometry.h"

namespace kr {

class KRChartSegment;

// The layer a segment draws itself into while it animates. It draws its one
// segment and passes the animated clip rectangle on to it: the layer keeps no
// clip rectangle of its own, so every frame's value reaches the segment before
// the frame is drawn. The segment owns the layer; the layer refers back weakly.
class KRChartSegmentAnimationLayer : public plat::ca::ShapeLayer {
 public:
  static constexpr std::string_view kClipRectKey = "clipRect";

  static std::shared_ptr<KRChartSegmentAnimationLayer> layer() {
    return std::make_shared<KRChartSegmentAnimationLayer>();
  }

  std::shared_ptr<KRChartSegment> segment() const { return segment_.lock(); }
  void setSegment(const std::weak_ptr<KRChartSegment>& segment) { segment_ = segment; }

  // Hands the rectangle to the segment (nothing without one) and redraws.
  void setClipRect(const plat::cg::Rect& rect);

  // Draws the segment, or nothing without one.
  void drawInContext(plat::cg::Context& context) override;
  bool needsDisplayForKey(std::string_view key) const override;
  void setValueForKey(std::string_view key, const plat::ca::AnimationValue& value) override;

 private:
  std::weak_ptr<KRChartSegment> segment_;
};

}  // namespace kr
