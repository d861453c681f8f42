#pragma once

#include <memory>

#include "platform/animation/Layer.h"

namespace kr {

class KRChartHost;

// The chart's one layer for strip lines, beneath the series (it is added to the
// chart first, at z position 0): it draws the strip lines of every axis, in the
// chart's axis order, each axis' in the order they were added.
class KRChartStripLinesLayer : public plat::ca::Layer {
 public:
  static std::shared_ptr<KRChartStripLinesLayer> layer() {
    return std::make_shared<KRChartStripLinesLayer>();
  }

  std::shared_ptr<KRChartHost> chart() const { return chart_.lock(); }
  // Stores the chart, joins its sublayers and takes its bounds as frame
  // (without animation). A null chart is only stored.
  void setChart(const std::shared_ptr<KRChartHost>& chart);

  // Nothing without a chart or in an accumulation chart.
  void drawInContext(plat::cg::Context& context) override;

 private:
  std::weak_ptr<KRChartHost> chart_;
};

}  // namespace kr
