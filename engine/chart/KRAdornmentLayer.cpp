#include "engine/chart/KRAdornmentLayer.h"

#include "engine/behaviors/KRChartBehavior.h"
#include "engine/chart/KRChart.h"
#include "platform/graphics/Context.h"
#include "platform/ui/Screen.h"

namespace kr {

KRAdornmentLayer::KRAdornmentLayer() {
  setNeedsDisplayOnBoundsChange(true);
  setContentsScale(plat::ui::Screen::main().scale());
  setZPosition(kZPosition);
}

void KRAdornmentLayer::drawInContext(plat::cg::Context& context) {
  const auto chart = chart_.lock();
  if (!chart) return;
  // A behaviour may change the list while it draws: draw the list as it stood.
  const auto behaviors = chart->behaviors();
  for (const auto& behavior : behaviors) {
    plat::cg::Context::push(&context);
    behavior->drawInContext(context);
    plat::cg::Context::pop();
  }
}

}  // namespace kr
