#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace kr {

class KRAxis;
class KRCartesianAxisElementsRenderer;
class KRCartesianAxisLabelsRenderer;

// Measures an axis across its length and draws it: the title, the axis line
// with major and minor ticks (through its elements renderer) and the labels
// (through its labels renderer and their label layout). Every axis owns one.
class KRCartesianAxisRenderer {
 public:
  KRCartesianAxisRenderer();
  ~KRCartesianAxisRenderer();
  KRCartesianAxisRenderer(const KRCartesianAxisRenderer&) = delete;
  KRCartesianAxisRenderer& operator=(const KRCartesianAxisRenderer&) = delete;

  std::shared_ptr<KRAxis> axis() const { return axis_.lock(); }
  void setAxis(const std::weak_ptr<KRAxis>& axis);

  // The axis' desired size for the available size; also sets its innerPadding.
  plat::cg::Size computeSize(plat::cg::Size size);
  void updateOffsetsWithTitleSizeLabelsSizeAxisDesiredSizeTickSize(float titleSize,
                                                                   float labelsSize,
                                                                   float axisDesiredSize,
                                                                   float tickSize);
  // Title, line and ticks, labels: in the axis' arrange rectangle.
  void drawInContext(plat::cg::Context& context);
  // The grid lines over the plot area (the context is translated by the chart
  // clip rectangle's origin).
  void drawGridLinesInContext(plat::cg::Context& context);

  const std::shared_ptr<KRCartesianAxisElementsRenderer>& elementsRenderer() const {
    return elementsRenderer_;
  }
  const std::shared_ptr<KRCartesianAxisLabelsRenderer>& labelsRenderer() const {
    return labelsRenderer_;
  }

 private:
  std::shared_ptr<KRCartesianAxisElementsRenderer> elementsRenderer_;
  std::shared_ptr<KRCartesianAxisLabelsRenderer> labelsRenderer_;
  std::weak_ptr<KRAxis> axis_;
};

}  // namespace kr
