#pragma once

#include <cstdint>
#include <string>

#include "engine/series/KRChartSegment.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace kr {

// What the pyramid's and the funnel's bands share: one horizontal band of the
// plot per data point, placed by its top and height as shares of the layer
// height (0 at the top), shifted right when exploded, with its four corners in
// layer points computed at every draw. A band is hit inside the quadrilateral
// of its corners (even-odd rule).
class KRTriangularSegment : public KRChartSegment {
 public:
  std::string className() const override { return "KRTriangularSegment"; }

  // ---- Plain stores ----

  // The data point's index.
  double xValue() const { return xValue_; }
  void setXValue(double value) { xValue_ = value; }
  // The value the band stands for (its labels show it).
  double yValue() const { return yValue_; }
  void setYValue(double value) { yValue_ = value; }
  // The band's top and height as shares of the layer height.
  double yPosition() const { return yPosition_; }
  void setYPosition(double position) { yPosition_ = position; }
  double height() const { return height_; }
  void setHeight(double height) { height_ = height; }
  bool isExploded() const { return exploded_; }
  void setExploded(bool exploded) { exploded_ = exploded; }
  // Copies of the series' border; drawing reads the series' own.
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width) { borderWidth_ = width; }
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color) { borderColor_ = std::move(color); }

  // Layer points of the last draw.
  plat::cg::Point topLeftPoint() const { return topLeft_; }
  plat::cg::Point topRightPoint() const { return topRight_; }
  plat::cg::Point bottomLeftpoint() const { return bottomLeft_; }
  plat::cg::Point bottomRightPoint() const { return bottomRight_; }

  // The band's position in its series when the location (layer points) lies
  // inside its corners' quadrilateral, else -1.
  std::int64_t hitTest(plat::cg::Point location) override;

 protected:
  void setCorners(plat::cg::Point topLeft, plat::cg::Point topRight, plat::cg::Point bottomRight,
                  plat::cg::Point bottomLeft);
  // Fills the closed outline with the segment's colour and strokes it with the
  // series' border, clipped to the outline so the visible border lies inside.
  void fillAndStrokeOutline(plat::cg::Context& context, const plat::cg::Path& outline,
                            double seriesBorderWidth, const plat::cg::ColorRef& seriesBorderColor);

 private:
  double xValue_ = 0;
  double yValue_ = 0;
  double yPosition_ = 0;
  double height_ = 0;
  bool exploded_ = false;
  double borderWidth_ = 0;
  plat::cg::ColorRef borderColor_;
  plat::cg::Point topLeft_;
  plat::cg::Point topRight_;
  plat::cg::Point bottomLeft_;
  plat::cg::Point bottomRight_;
};

}  // namespace kr
