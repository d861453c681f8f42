#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace plat::ns {
class Array;
}  // namespace plat::ns

namespace kr {

class KRAxis;

// Measures and draws an axis' line and ticks, and draws its grid lines.
// Positions across the axis are measured inside the axis' arrange rectangle.
class KRCartesianAxisElementsRenderer {
 public:
  KRCartesianAxisElementsRenderer() = default;

  std::shared_ptr<KRAxis> axis() const { return axis_.lock(); }
  void setAxis(const std::weak_ptr<KRAxis>& axis) { axis_ = axis; }

  // Major tick length plus axis line width across the axis.
  plat::cg::Size computeSize(plat::cg::Size size);
  // The axis line and the ticks.
  void drawInContext(plat::cg::Context& context);
  // The grid lines over the plot area.
  void drawGridLinesInContext(plat::cg::Context& context);

  void drawAxisLineContextStrokeColorLineWidthStartPointEndPoint(plat::cg::Context& context,
                                                                 const plat::cg::ColorRef& color,
                                                                 float lineWidth,
                                                                 plat::cg::Point start,
                                                                 plat::cg::Point end);
  void drawHorizontalElementsInContext(plat::cg::Context& context);
  void drawVerticalElementsInContext(plat::cg::Context& context);
  // Ticks across a horizontal axis from topStart to topEnd at the positions
  // (values), each skipped when it maps outside the plot width.
  void drawHorizontalTickLinesWithTopStartAndTopEndForPositions(
      plat::cg::Context& context, float topStart, float topEnd,
      const std::vector<double>& positions);
  void drawVerticalTickLinesWithLeftStartAndLeftEndForPositions(
      plat::cg::Context& context, float leftStart, float leftEnd,
      const std::vector<double>& positions);

  plat::cg::Size desiredSize() const { return desiredSize_; }
  void setDesiredSize(plat::cg::Size size) { desiredSize_ = size; }
  float axisLinePosition() const { return axisLinePosition_; }
  void setAxisLinePosition(float position) { axisLinePosition_ = position; }
  float majorTickOffset() const { return majorTickOffset_; }
  void setMajorTickOffset(float offset) { majorTickOffset_ = offset; }
  float minorTickOffset() const { return minorTickOffset_; }
  void setMinorTickOffset(float offset) { minorTickOffset_ = offset; }

 private:
  void drawGridLines(plat::cg::Context& context, const KRAxis& axis, double extent,
                     const plat::cg::ColorRef& color, float width,
                     const std::shared_ptr<const plat::ns::Array>& dashes,
                     const std::vector<double>& positions, double limit);

  std::weak_ptr<KRAxis> axis_;
  plat::cg::Size desiredSize_;
  float axisLinePosition_ = 0;
  float majorTickOffset_ = 0;
  float minorTickOffset_ = 0;
};

}  // namespace kr
