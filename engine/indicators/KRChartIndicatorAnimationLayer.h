#pragma once

#include <memory>
#include <string_view>

#include "platform/animation/ShapeLayer.h"
#include "platform/graphics/Geometry.h"

namespace kr {

class KRTechnicalIndicatorSegment;

// The animation layer of an indicator segment (the MACD histogram): as the
// segment animation layer, with the indicator segment's histogram drawing.
class KRChartIndicatorAnimationLayer : public plat::ca::ShapeLayer {
 public:
  static constexpr std::string_view kClipRectKey = "clipRect";

  static std::shared_ptr<KRChartIndicatorAnimationLayer> layer() {
    return std::make_shared<KRChartIndicatorAnimationLayer>();
  }

  std::shared_ptr<KRTechnicalIndicatorSegment> segment() const { return segment_.lock(); }
  void setSegment(const std::weak_ptr<KRTechnicalIndicatorSegment>& segment) { segment_ = segment; }

  // Hands the rectangle to the segment (nothing without one) and redraws.
  void setClipRect(const plat::cg::Rect& rect);

  // Draws the segment's histogram, or nothing without a segment.
  void drawInContext(plat::cg::Context& context) override;
  bool needsDisplayForKey(std::string_view key) const override;
  void setValueForKey(std::string_view key, const plat::ca::AnimationValue& value) override;

 private:
  std::weak_ptr<KRTechnicalIndicatorSegment> segment_;
};

}  // namespace kr
