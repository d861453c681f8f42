#pragma once

#include <memory>
#include <vector>

#include "engine/axes/KRAxisLayoutLayer.h"
#include "engine/core/KRGeometry.h"
#include "platform/graphics/Geometry.h"

namespace kr {

class KRAxis;
class KRChartHost;

// The layer that places the axes of a cartesian chart. The chart owns one; in
// every layout pass of a cartesian chart it calls measure() with the size of
// its clip rectangle: the layer measures every axis of the chart, splits the
// clip rectangle between the axes at the four sides and the plot area, stores
// the plot area with the chart's setSeriesClipRect (in the clip rectangle's
// coordinates) and gives every axis its arrange rectangle. When displayed it
// lets every axis draw its line, ticks, labels and title into it.
//
// The two orientations depend on each other (vertical axes need the plot height,
// horizontal axes the plot width), so they are measured in turn until the plot
// size settles to half a point, for at most kMaxMeasurePasses passes; the last
// measurement stands.
class KRCartesianAxisLayoutRenderer : public KRAxisLayoutLayer {
 public:
  static constexpr int kMaxMeasurePasses = 10;

  // Use make(): the layer is owned by a shared_ptr.
  KRCartesianAxisLayoutRenderer();
  static std::shared_ptr<KRCartesianAxisLayoutRenderer> make() {
    return std::make_shared<KRCartesianAxisLayoutRenderer>();
  }

  // The whole layout for the chart clip rectangle's size.
  void measure(const plat::cg::Size& size) override;
  // Marks the first axis of each side in the list.
  static void setFirstAxis(const std::vector<std::shared_ptr<KRAxis>>& axes);
  // The measuring loop: leaves its result in the margins.
  void measureAxis(plat::cg::Size size);
  void measureVerticalAxes(plat::cg::Size size);
  void measureHorizontalAxes(plat::cg::Size size);
  void arrangeVerticalAxes(plat::cg::Size size);
  void arrangeHorizontalAxes(plat::cg::Size size);
  void arrangeAxes(plat::cg::Size size);

  // The room the axes of each side take, as last measured.
  const KRMargins& margins() const { return margins_; }
  // Passes the last measureAxis() ran.
  int lastMeasurePasses() const { return lastMeasurePasses_; }

  // Draws every axis of a cartesian chart, in the chart's axis order.
  void drawInContext(plat::cg::Context& context) override;

 private:
  KRMargins margins_;
  int lastMeasurePasses_ = 0;
};

}  // namespace kr
