#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/KRDoubleRange.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace kr {

class KRAxis;

// Draws the angular axis of a polar or radar chart: a tick outwards from the
// circle at each label's angle and the label beyond the tick's end, placed by
// its direction so that it never covers the circle. 0 degrees points straight
// up and angles grow clockwise. Every axis owns one; the axis hands itself
// over just before it draws.
class KRPolarAxisRenderer {
 public:
  std::shared_ptr<KRAxis> axis() const { return axis_.lock(); }
  void setAxis(const std::weak_ptr<KRAxis>& axis) { axis_ = axis; }

  // The zero size: axes measure themselves through their cartesian renderer.
  plat::cg::Size computeSize(plat::cg::Size size) const;

  // Ticks, then labels, when the axis is visible.
  void drawInContext(plat::cg::Context& context);
  void drawTickLinesInContext(plat::cg::Context& context);
  void drawLabelsInContext(plat::cg::Context& context);

  // The top-left corner of a label's text of `text` size whose anchor (the
  // tick's outer end) lies at `anchor`, for the label's angle in degrees: the
  // text sits above the anchor at 0, right of it at 90, below at 180, left at
  // 270, and in the matching corner in between. Angles outside 0..360 count
  // by their direction.
  static plat::cg::Point labelOriginForAngle(double degrees, plat::cg::Point anchor,
                                             plat::cg::Size text, float borderWidth,
                                             const plat::cg::EdgeInsets& margin);

  // Values of the last draw.
  std::size_t totalSpokes() const { return totalSpokes_; }
  plat::cg::Size desiredSize() const { return desiredSize_; }
  plat::cg::Point center() const { return center_; }
  const KRDoubleRange& range() const { return range_; }
  // The outer radius of the last tick drawn.
  float radius() const { return radius_; }
  plat::cg::Point destPoint() const { return destPoint_; }

 private:
  // The radius of the circle: the radial axis' length, never negative.
  double circleRadius() const;

  std::weak_ptr<KRAxis> axis_;
  std::size_t totalSpokes_ = 0;
  plat::cg::Size desiredSize_;
  plat::cg::Point center_;
  KRDoubleRange range_;
  float radius_ = 0;
  plat::cg::Point destPoint_;
};

}  // namespace kr
