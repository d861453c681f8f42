#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace kr {

class KRAxis;
class KRAxisLabelLayout;

// Measures an axis' labels through a new label layout for every measure and
// draws them with the last one, from `offset` across the axis.
class KRCartesianAxisLabelsRenderer {
 public:
  KRCartesianAxisLabelsRenderer() = default;

  std::shared_ptr<KRAxis> axis() const { return axis_.lock(); }
  void setAxis(const std::weak_ptr<KRAxis>& axis) { axis_ = axis; }

  plat::cg::Size computeSize(plat::cg::Size size);
  void drawInContext(plat::cg::Context& context);
  // The tallest (widest) label text in the label style's font; 0 without
  // labels.
  double measureHorizontalLabels() const;
  double measureVerticalLabels() const;

  float offset() const { return offset_; }
  void setOffset(float offset) { offset_ = offset; }
  plat::cg::Size desiredSize() const { return desiredSize_; }
  void setDesiredSize(plat::cg::Size size) { desiredSize_ = size; }
  // The layout of the last measure (null before the first).
  const std::shared_ptr<KRAxisLabelLayout>& labelLayout() const { return labelLayout_; }

 private:
  std::shared_ptr<KRAxisLabelLayout> labelLayout_;
  std::weak_ptr<KRAxis> axis_;
  float offset_ = 0;
  plat::cg::Size desiredSize_;
};

}  // namespace kr
