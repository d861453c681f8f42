#pragma once

#include <memory>

#include "platform/animation/Layer.h"

namespace kr {

class KRChart;

// The chart's topmost layer (z position 11: above the axes and indicators,
// below the legend view), into which every behaviour draws its adornments in
// registration order.
class KRAdornmentLayer : public plat::ca::Layer {
 public:
  static constexpr double kZPosition = 11;

  // Redisplays on bounds change, at the main screen's scale, z position 11.
  KRAdornmentLayer();
  static std::shared_ptr<KRAdornmentLayer> layer() { return std::make_shared<KRAdornmentLayer>(); }

  std::shared_ptr<KRChart> chart() const { return chart_.lock(); }
  void setChart(const std::weak_ptr<KRChart>& chart) { chart_ = chart; }

  // Each behaviour of the chart draws with the context made current; nothing
  // without a chart.
  void drawInContext(plat::cg::Context& context) override;

 private:
  std::weak_ptr<KRChart> chart_;
};

}  // namespace kr
