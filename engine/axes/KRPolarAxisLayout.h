#pragma once

#include <memory>
#include <vector>

#include "engine/axes/KRAxisLayoutLayer.h"
#include "platform/graphics/Geometry.h"

namespace kr {

class KRAxis;
class KRChartHost;

// The layer that places the axes of a polar or radar chart. The chart owns one;
// in every layout pass of a polar chart it sets the polar centre to the middle
// of its clip rectangle and calls measure() with that rectangle's size.
//
// The first horizontal axis of the chart's axes is the angular axis: it runs
// around the circle, measured for the whole clip size. The first vertical one
// is the radial axis: it stands from the centre up to the top of the circle,
// and its length is the radius: half the smaller side of the clip size once a
// band as wide and as high as the largest angular label box is kept free on
// every side. Further axes are neither measured nor placed (they still draw).
//
// When displayed the layer lets every axis of the chart draw itself into it:
// the angular axis through its polar renderer, the radial axis like any
// vertical axis.
class KRPolarAxisLayout : public KRAxisLayoutLayer {
 public:
  // Use make(): the layer is owned by a shared_ptr.
  KRPolarAxisLayout();
  static std::shared_ptr<KRPolarAxisLayout> make() { return std::make_shared<KRPolarAxisLayout>(); }

  // The whole layout for the chart clip rectangle's size. A size that is not
  // finite or negative lays out as zero.
  void measure(const plat::cg::Size& size) override;
  // The largest angular label box over every horizontal axis: tick length,
  // text, border and margin in each direction; (0, 0) without labels.
  plat::cg::Size computeMaximumLable() const;
  // The steps of measure().
  void measureHorizontalAxes(plat::cg::Size size);
  void measureAxis(plat::cg::Size size);
  void measureVerticalAxes(plat::cg::Size size);
  void arrangeVerticalAxes(plat::cg::Size size);
  void arrangeHorizontalAxes(plat::cg::Size size);

  // The angular and the radial axis of the last measure (null when either list
  // was empty).
  const std::shared_ptr<KRAxis>& primaryAxis() const { return primaryAxis_; }
  const std::shared_ptr<KRAxis>& secondaryAxis() const { return secondaryAxis_; }
  // The radial axis' width and inner padding; the others stay 0.
  float left() const { return left_; }
  float right() const { return right_; }
  float top() const { return top_; }
  float bottom() const { return bottom_; }

  // Draws every axis of a polar chart, in the chart's axis order.
  void drawInContext(plat::cg::Context& context) override;

 private:
  std::shared_ptr<KRAxis> primaryAxis_;
  std::shared_ptr<KRAxis> secondaryAxis_;
  float left_ = 0;
  float right_ = 0;
  float top_ = 0;
  float bottom_ = 0;
};

}  // namespace kr
