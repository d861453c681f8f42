#include "engine/behaviors/KRChartBehavior.h"

#include "engine/core/KRChartHost.h"

namespace kr {

std::shared_ptr<KRChartKeyNotification> KRChartBehavior::copy() const {
  return std::make_shared<KRChartBehavior>();
}

void KRChartBehavior::setChart(const std::shared_ptr<KRChartHost>& chart) {
  chart_ = chart;
}

std::shared_ptr<KRAdornmentLayer> KRChartBehavior::adornmentLayer() const {
  const auto chart = chart_.lock();
  return chart ? chart->adornmentLayer() : nullptr;
}

void KRChartBehavior::drawInContext(plat::cg::Context& /*context*/) {}

void KRChartBehavior::touchesBegan(const std::vector<std::shared_ptr<plat::ui::Touch>>& /*t*/,
                                   plat::ui::Event* /*event*/) {}

void KRChartBehavior::touchesMoved(const std::vector<std::shared_ptr<plat::ui::Touch>>& /*t*/,
                                   plat::ui::Event* /*event*/) {}

void KRChartBehavior::touchesEnded(const std::vector<std::shared_ptr<plat::ui::Touch>>& /*t*/,
                                   plat::ui::Event* /*event*/) {}

void KRChartBehavior::touchesCancelled(const std::vector<std::shared_ptr<plat::ui::Touch>>& /*t*/,
                                       plat::ui::Event* /*event*/) {}

void KRChartBehavior::didOrientationChanged() {}

}  // namespace kr
