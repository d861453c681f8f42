#include "engine/axes/KRPolarAxisLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/core/KRChart.h"
#include "engine/core/KRDrawing.h"
#include "platform/graphics/Context.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/Screen.h"

namespace kr {

namespace {

// A length the layout can work with: finite and not below 0.
double polarLayoutLength(double value) {
  return std::isfinite(value) && value > 0 ? value : 0.0;
}

}  // namespace

KRPolarAxisLayout::KRPolarAxisLayout() {
  setNeedsDisplayOnBoundsChange(true);
  setContentsScale(plat::ui::Screen::main().scale());
  setZPosition(kZPosition);
}

std::shared_ptr<plat::ca::Layer> KRPolarAxisLayout::axisLayoutLayer() const {
  return std::const_pointer_cast<plat::ca::Layer>(shared_from_this());
}

void KRPolarAxisLayout::setChart(const std::shared_ptr<KRChart>& chart) {
  chart_ = chart;
  if (!chart) return;
  chart->addSublayer(shared_from_this());
  KRSetLayerFrameWithoutAnimation(*this, chart->bounds());
}

void KRPolarAxisLayout::measure(const plat::cg::Size& available) {
  const plat::cg::Size size(polarLayoutLength(available.width),
                            polarLayoutLength(available.height));
  horizontalAxes_.clear();
  verticalAxes_.clear();
  primaryAxis_ = nullptr;
  secondaryAxis_ = nullptr;
  if (const auto chart = chart_.lock()) {
    for (const auto& axis : chart->axes()) {
      if (!axis) continue;
      (axis->isVertical() ? verticalAxes_ : horizontalAxes_).push_back(axis);
    }
  }
  // Without both an angular and a radial axis nothing is placed; the series
  // still draw about the polar centre.
  if (horizontalAxes_.empty() || verticalAxes_.empty()) return;
  primaryAxis_ = horizontalAxes_.front();
  secondaryAxis_ = verticalAxes_.front();
  // The radial axis' rectangle depends on its width without the inner padding,
  // which only a first axis has: both axes are the first of their kind here,
  // whatever a cartesian layout marked before.
  primaryAxis_->setIsFirstAxis(true);
  secondaryAxis_->setIsFirstAxis(true);
  measureAxis(size);
  arrangeVerticalAxes(size);
  arrangeHorizontalAxes(size);
}

void KRPolarAxisLayout::measureAxis(plat::cg::Size size) {
  measureHorizontalAxes(size);
  measureVerticalAxes(size);
}

void KRPolarAxisLayout::measureHorizontalAxes(plat::cg::Size size) {
  if (primaryAxis_) primaryAxis_->computeDesiredSize(size);
}

plat::cg::Size KRPolarAxisLayout::computeMaximumLable() const {
  float width = 0;
  float height = 0;
  for (const auto& axis : horizontalAxes_) {
    const auto& style = *axis->labelStyle();
    const float tick = KRLineStyleLength(axis->majorTickStyle()->lineSize());
    const float border = style.borderWidth();
    const plat::cg::EdgeInsets& m = style.margin();
    for (const auto& label : axis->visibleLabels()) {
      const plat::cg::Size text =
          plat::text::measureText(label->formattedLabel(), style.font().get());
      width =
          std::max(width, static_cast<float>(tick + text.width + 2 * border + m.left + m.right));
      height =
          std::max(height, static_cast<float>(tick + text.height + 2 * border + m.top + m.bottom));
    }
  }
  return {width, height};
}

void KRPolarAxisLayout::measureVerticalAxes(plat::cg::Size size) {
  left_ = 0;
  right_ = 0;
  if (!secondaryAxis_) return;
  const plat::cg::Size box = computeMaximumLable();
  const double width = size.width - 2 * box.width;
  const double height = size.height - 2 * box.height;
  // Labels larger than the chart leave no circle: the radius is 0, never
  // negative (which would turn the grid inside out).
  const auto radius = static_cast<float>(std::min(width, height) / 2);
  secondaryAxis_->computeDesiredSize(
      plat::cg::Size(polarLayoutLength(width), polarLayoutLength(radius)));
  left_ = static_cast<float>(left_ + secondaryAxis_->computedSize().width);
  left_ += secondaryAxis_->innerPadding();
}

void KRPolarAxisLayout::arrangeVerticalAxes(plat::cg::Size size) {
  (void)size;
  const auto chart = chart_.lock();
  if (!secondaryAxis_ || !chart) return;
  const plat::cg::Point center = chart->polarSeriesCenter();
  const plat::cg::Size desired = secondaryAxis_->desiredSize();
  const float lineWidth = KRLineStyleLength(secondaryAxis_->axisLineStyle()->lineWidth());
  // The radial axis stands left of the vertical through the centre, its line
  // on that vertical, and rises from the centre to the top of the circle.
  secondaryAxis_->setArrangeRect(
      plat::cg::Rect(center.x + left_ - 2 * desired.width + lineWidth / 2,
                     center.y - desired.height, desired.width, desired.height));
}

void KRPolarAxisLayout::arrangeHorizontalAxes(plat::cg::Size size) {
  if (primaryAxis_) primaryAxis_->setArrangeRect(plat::cg::Rect(0, 0, size.width, size.height));
}

void KRPolarAxisLayout::drawInContext(plat::cg::Context& context) {
  const auto chart = chart_.lock();
  if (!chart || chart->areaType() != KRChartAreaType::Polar) return;
  const plat::cg::Point origin = chart->chartClipRect().origin;
  context.save();
  context.translateCTM(origin.x, origin.y);
  context.save();
  for (const auto& axis : std::vector(chart->axes())) {
    if (axis) axis->drawInContext(context);
  }
  context.restore();
  context.restore();
}

}  // namespace kr
