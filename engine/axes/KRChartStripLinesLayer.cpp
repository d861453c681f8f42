#include "engine/axes/KRChartStripLinesLayer.h"

#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRDrawing.h"
#include "platform/ui/View.h"

namespace kr {

void KRChartStripLinesLayer::setChart(const std::shared_ptr<KRChartHost>& chart) {
  chart_ = chart;
  if (!chart) return;
  chart->addSublayer(shared_from_this());
  KRSetLayerFrameWithoutAnimation(*this, chart->hostView().bounds());
}

void KRChartStripLinesLayer::drawInContext(plat::cg::Context& context) {
  const auto chart = chart_.lock();
  if (!chart || chart->areaType() == KRChartAreaType::Accumulation) return;
  // An axis may change the list while it draws: draw the list as it stood.
  const std::vector<std::shared_ptr<KRAxis>> axes = chart->axes();
  for (const auto& axis : axes) {
    if (axis) axis->drawStripLinesInContext(context);
  }
}

}  // namespace kr
