/*
 * Ties an axis layout's layer to its chart, sorts the chart's axes by orientation and draws them
 * within the chart clip rectangle. The chart is held weakly and looked up again for each sort and
 * draw.
 */
#include "engine/axes/KRAxisLayoutLayer.h"

#include "engine/axes/KRAxis.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRDrawing.h"
#include "platform/graphics/Context.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace kr {

KRAxisLayoutLayer::KRAxisLayoutLayer() {
  setNeedsDisplayOnBoundsChange(true);
  setContentsScale(plat::ui::Screen::main().scale());
  setZPosition(kZPosition);
}

std::shared_ptr<plat::ca::Layer> KRAxisLayoutLayer::axisLayoutLayer() const {
  // shared_from_this() yields a pointer to const in a const method, hence the cast. The layer must
  // already be owned by a shared_ptr.
  return std::const_pointer_cast<plat::ca::Layer>(shared_from_this());
}

void KRAxisLayoutLayer::setChart(const std::shared_ptr<KRChartHost>& chart) {
  chart_ = chart;
  // Null only forgets the chart; the layer is not taken out of the one it was added to.
  if (!chart) return;
  chart->addSublayer(shared_from_this());
  KRSetLayerFrameWithoutAnimation(*this, chart->hostView().bounds());
}

void KRAxisLayoutLayer::sortAxesByOrientation() {
  // Cleared before the chart is looked up, so a chart that is gone leaves both lists empty.
  horizontalAxes_.clear();
  verticalAxes_.clear();
  const auto chart = chart_.lock();
  if (!chart) return;
  for (const auto& axis : chart->axes()) {
    if (!axis) continue;
    // Every orientation but horizontal stands upright.
    const bool vertical = axis->orientation() != KRAxisOrientation::Horizontal;
    (vertical ? verticalAxes_ : horizontalAxes_).push_back(axis);
  }
}

void KRAxisLayoutLayer::drawAxesInContext(plat::cg::Context& context,
                                          KRChartAreaType areaType) const {
  const auto chart = chart_.lock();
  if (!chart || chart->areaType() != areaType) return;
  const plat::cg::Point origin = chart->chartClipRect().origin;
  context.save();
  context.translateCTM(origin.x, origin.y);
  context.save();
  // A copy: an axis drawing may reach the delegate, which may change the list.
  for (const auto& axis : std::vector(chart->axes())) {
    if (axis) axis->drawInContext(context);
  }
  context.restore();
  context.restore();
}

}  // namespace kr
