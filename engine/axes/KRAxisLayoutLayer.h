#pragma once

#include <memory>
#include <vector>

#include "engine/core/KRChartAreaType.h"
#include "engine/core/KRChartAxisLayout.h"
#include "platform/animation/Layer.h"
#include "platform/graphics/Geometry.h"

namespace kr {

class KRAxis;
class KRChartHost;

// What the cartesian and the polar axis layout share: the layer the chart owns
// and frames to its bounds, the chart's axes sorted by orientation at every
// measure, and the drawing of every axis in the chart clip rectangle.
class KRAxisLayoutLayer : public plat::ca::Layer, public KRChartAxisLayout {
 public:
  static constexpr double kZPosition = 10;

  // Stores the chart weakly, adds this layer through the chart's addSublayer
  // and frames it to the chart's bounds without animation.
  void setChart(const std::shared_ptr<KRChartHost>& chart);
  std::shared_ptr<KRChartHost> chart() const { return chart_.lock(); }

  // This layer.
  std::shared_ptr<plat::ca::Layer> axisLayoutLayer() const override;

  const std::vector<std::shared_ptr<KRAxis>>& horizontalAxes() const { return horizontalAxes_; }
  const std::vector<std::shared_ptr<KRAxis>>& verticalAxes() const { return verticalAxes_; }

 protected:
  KRAxisLayoutLayer();

  // Refills both lists from the chart's axes, in the chart's order.
  void sortAxesByOrientation();
  // Every axis of the chart, in its order, translated to the chart clip
  // rectangle; nothing unless the chart has the layout's area type.
  void drawAxesInContext(plat::cg::Context& context, KRChartAreaType areaType) const;

  std::weak_ptr<KRChartHost> chart_;
  std::vector<std::shared_ptr<KRAxis>> horizontalAxes_;
  std::vector<std::shared_ptr<KRAxis>> verticalAxes_;
};

}  // namespace kr
