#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"

namespace plat::ca {
class Layer;
}  // namespace plat::ca

namespace kr {

// What the chart's layout pass needs of an axis layout (the cartesian one and
// the polar one). The chart owns one of each, frames the layout's layer to its
// own bounds and asks it to measure the axes in the chart clip rectangle.
class KRChartAxisLayout {
 public:
  virtual ~KRChartAxisLayout() = default;

  // The layer the axes are drawn into (z position 10); null when the layout
  // draws into none. The chart frames it and requests its display.
  virtual std::shared_ptr<plat::ca::Layer> axisLayoutLayer() const = 0;

  // Measures every axis in `size`, the size of the chart clip rectangle. The
  // cartesian layout stores the plot rectangle, relative to the chart clip
  // rectangle, with the chart's setSeriesClipRect; the chart then moves it by
  // the clip rectangle's origin.
  virtual void measure(const plat::cg::Size& size) = 0;

 protected:
  KRChartAxisLayout() = default;
};

}  // namespace kr
