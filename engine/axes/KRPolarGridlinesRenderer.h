#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace kr {

class KRAxis;
class KRAxisGridLineStyle;

// Draws an axis' grid lines in a polar or radar chart: the angular
// (horizontal) axis' as spokes from the centre to the circle at each label's
// angle, the radial (vertical) axis' as rings at its tick positions: circles
// when the chart shows polar series, polygons through the spokes when it shows
// radar series. Every axis owns one, made with the axis.
class KRPolarGridlinesRenderer {
 public:
  std::shared_ptr<KRAxis> axis() const { return axis_.lock(); }
  void setAxis(const std::weak_ptr<KRAxis>& axis) { axis_ = axis; }

  // Rings or spokes by the axis' orientation and grid settings. The context is
  // in the chart clip rectangle's coordinates.
  void drawGridLinesInContext(plat::cg::Context& context);
  // The spokes, as long as the radial axis.
  void drawPrimaryAxisGridLinesInContext(plat::cg::Context& context);
  // One ring per position inside the radial axis; positions outside it (or not
  // finite) draw none, nor does a ring of no radius.
  void drawSecondaryAxisGridLinesInContext(plat::cg::Context& context,
                                           const KRAxisGridLineStyle& style,
                                           const std::vector<double>& positions);
  // One polygon ring through the angular axis' label directions.
  void drawRadarGridLinesInContext(plat::cg::Context& context, float radius,
                                   const KRAxisGridLineStyle& style);
  // Whether the chart's first visible series is a polar (not a radar) series.
  bool isPolarSeries() const;

  // The polar centre of the last draw.
  plat::cg::Point center() const { return center_; }

 private:
  std::weak_ptr<KRAxis> axis_;
  plat::cg::Point center_;
};

}  // namespace kr
