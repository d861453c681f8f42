/*
 * Measures and places the two axes that span a polar plot. The order of the steps matters: the
 * angular axis is measured first, its labels then decide how much room is left for the circle, and
 * the radial axis is measured with the resulting radius as its height. Only then is the radial
 * axis placed, since its rectangle is built from its desired size and from the width gathered in
 * left_.
 */
#include "engine/axes/KRPolarAxisLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRDrawing.h"
#include "platform/graphics/Context.h"
#include "platform/text/TextDrawing.h"

namespace kr {

KRPolarAxisLayout::KRPolarAxisLayout() = default;

void KRPolarAxisLayout::measure(const plat::cg::Size& available) {
  const plat::cg::Size size(plat::cg::finiteNonNegative(available.width),
                            plat::cg::finiteNonNegative(available.height));
  // Cleared before the early return, so a pass that lacks one kind of axis does not keep the axes
  // of an earlier pass.
  primaryAxis_ = nullptr;
  secondaryAxis_ = nullptr;
  sortAxesByOrientation();
  // Without both an angular and a radial axis nothing is placed; the series
  // still draw about the polar centre.
  if (horizontalAxes_.empty() || verticalAxes_.empty()) return;
  primaryAxis_ = horizontalAxes_.front();
  secondaryAxis_ = verticalAxes_.front();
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
      // The tick length counts in both directions, as ticks point every way around the circle. A
      // tick of 5, text of 30 by 12, a border of 1 and margins of 2 give a box of 41 by 23.
      width =
          std::max(width, static_cast<float>(tick + text.width + 2 * border + m.left + m.right));
      height =
          std::max(height, static_cast<float>(tick + text.height + 2 * border + m.top + m.bottom));
    }
  }
  return {width, height};
}

void KRPolarAxisLayout::measureVerticalAxes(plat::cg::Size size) {
  // Measured sizes are added to left_ below, so it has to start from 0 in each pass.
  left_ = 0;
  right_ = 0;
  if (!secondaryAxis_) return;
  const plat::cg::Size box = computeMaximumLable();
  // The box is taken off on both sides: a 300 by 200 area with a 41 by 23 box leaves 218 by 154,
  // hence a radius of 77.
  const double width = size.width - 2 * box.width;
  const double height = size.height - 2 * box.height;
  // Labels larger than the chart leave no circle: the radius is 0, never
  // negative (which would turn the grid inside out).
  const auto radius = static_cast<float>(std::min(width, height) / 2);
  secondaryAxis_->computeDesiredSize(
      plat::cg::Size(plat::cg::finiteNonNegative(width), plat::cg::finiteNonNegative(radius)));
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
  // The angular axis gets the whole area, because its ticks and labels can lie on any side of the
  // circle.
  if (primaryAxis_) primaryAxis_->setArrangeRect(plat::cg::Rect(0, 0, size.width, size.height));
}

void KRPolarAxisLayout::drawInContext(plat::cg::Context& context) {
  drawAxesInContext(context, KRChartAreaType::Polar);
}

}  // namespace kr
