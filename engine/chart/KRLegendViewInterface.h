#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"

namespace kr {

class KRChart;
class KRChartLegend;

// What the chart needs of its legend view besides being a plat::ui::View: the
// legend view derives from a view class and from this. The chart creates it,
// hands it the legend settings and itself, and measures it in its layout pass;
// a legend view that lacks this interface measures as nothing.
class KRLegendViewInterface {
 public:
  virtual ~KRLegendViewInterface() = default;

  virtual void setChartLegend(const std::shared_ptr<KRChartLegend>& legend) = 0;
  virtual void setChart(const std::weak_ptr<KRChart>& chart) = 0;
  // Lays the legend out in `rect` (the chart clip rectangle as it stands) and
  // answers the size it takes; it frames itself.
  virtual plat::cg::Size measure(const plat::cg::Rect& rect) = 0;

 protected:
  KRLegendViewInterface() = default;
};

}  // namespace kr
