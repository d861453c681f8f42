/*
 * Draws the ticks and labels around the circle of a polar plot. A draw first records the label
 * count, clip size, centre and range, then strokes the ticks and finally places the labels at the
 * ticks' outer ends. Both passes take the circle's radius from the radial axis' desired height, so
 * that axis has to be measured beforehand. The axis is held weakly, and drawing stops quietly once
 * it is gone.
 */
#include "engine/axes/KRPolarAxisRenderer.h"

#include <cmath>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRRangeAxisBase.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRDrawing.h"
#include "engine/core/KRGeometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/text/TextDrawing.h"

namespace kr {

plat::cg::Size KRPolarAxisRenderer::computeSize(plat::cg::Size size) const {
  (void)size;
  return {};
}

double KRPolarAxisRenderer::circleRadius() const {
  const auto axis = axis_.lock();
  const auto chart = axis ? axis->chart() : nullptr;
  const auto radial = chart ? chart->secondaryAxis() : nullptr;
  // Without a radial axis the radius is 0, so ticks start at the centre itself.
  if (!radial) return 0;
  return plat::cg::finiteNonNegative(radial->desiredSize().height);
}

void KRPolarAxisRenderer::drawInContext(plat::cg::Context& context) {
  const auto axis = axis_.lock();
  if (!axis) return;
  const auto chart = axis->chart();
  totalSpokes_ = axis->visibleLabels().size();
  desiredSize_ = chart ? chart->chartClipRect().size : plat::cg::Size();
  center_ = chart ? chart->polarSeriesCenter() : plat::cg::Point();
  range_ = axis->visibleRange().value_or(KRDoubleRange());
  destPoint_ = plat::cg::Point();
  // Tested after the values above are recorded, so they are refreshed for a hidden axis as well.
  if (!axis->isVisible()) return;
  drawTickLinesInContext(context);
  drawLabelsInContext(context);
}

void KRPolarAxisRenderer::drawTickLinesInContext(plat::cg::Context& context) {
  const auto axis = axis_.lock();
  if (!axis) return;
  const auto& style = *axis->majorTickStyle();
  const double inner = circleRadius();
  const float outer = static_cast<float>(inner + KRLineStyleLength(style.lineSize()));
  const float width = KRLineStyleLength(style.lineWidth());
  context.save();
  for (const auto& label : axis->visibleLabels()) {
    // Label angles are degrees clockwise from the top and have to be converted to screen radians
    // before a point is computed.
    const double angle = KRPolarAngleToScreenRadians(label->angle());
    const plat::cg::Point start = axis->pointForRadiusAndAngle(inner, angle);
    destPoint_ = axis->pointForRadiusAndAngle(outer, angle);
    radius_ = outer;
    context.setLineWidth(width);
    context.setStrokeColor(style.lineColor());
    context.beginPath();
    context.moveTo(start);
    context.lineTo(destPoint_);
    context.strokePath();
  }
  context.restore();
}

void KRPolarAxisRenderer::drawLabelsInContext(plat::cg::Context& context) {
  const auto axis = axis_.lock();
  if (!axis) return;
  const auto& style = *axis->labelStyle();
  // Equals the outer end of the ticks: a circle of radius 100 with ticks of 5 anchors labels at
  // 105.
  const float anchorRadius =
      static_cast<float>(circleRadius() + KRLineStyleLength(axis->majorTickStyle()->lineSize()));
  const float border = style.borderWidth();
  const plat::cg::EdgeInsets& m = style.margin();
  // One of the two colours is enough for a frame; the one not set is drawn clear.
  const bool framed = style.backgroundColor() || style.borderColor();
  // The end of a value range lies a full turn from its start: its label would
  // cover the start's. Category labels never reach a full turn.
  const bool rangeAxis = dynamic_cast<const KRRangeAxisBase*>(axis.get()) != nullptr;
  // Has to be matched by the pop at the end, so the loop is left with continue or break and not
  // with return.
  plat::cg::Context::push(&context);
  const auto& labels = axis->visibleLabels();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const auto& label = *labels[i];
    if (!label.isVisible()) continue;
    // The coefficient is a share of the full turn: 0.25 gives 90 degrees.
    const double degrees = axis->polarCoefficientForValue(label.position()) * 360;
    // Compared as float, so a last label that misses 360 by a tiny rounding error in double still
    // counts as a full turn.
    if (i + 1 == labels.size() && rangeAxis && static_cast<float>(degrees) == 360.0f) break;
    const plat::cg::Point anchor =
        axis->pointForRadiusAndAngle(anchorRadius, KRPolarAngleToScreenRadians(degrees));
    destPoint_ = anchor;
    const plat::cg::Size text = plat::text::measureText(label.formattedLabel(), style.font().get());
    const plat::cg::Point origin = labelOriginForAngle(degrees, anchor, text, border, m);
    // A position that is not finite cannot be drawn; only this label is dropped.
    if (!origin.isFinite()) continue;
    if (framed) {
      // The origin is the corner of the text, so the frame reaches outwards from it by the
      // margins.
      KRDrawRectangle(
          context,
          style.backgroundColor() ? style.backgroundColor() : plat::cg::Color::clearColor(),
          style.borderColor() ? style.borderColor() : plat::cg::Color::clearColor(),
          plat::cg::Rect(origin.x - m.left, origin.y - m.top, text.width + m.left + m.right,
                         text.height + m.top + m.bottom),
          border);
    }
    plat::text::drawText(context, label.formattedLabel(), origin, style.font().get(),
                         style.color().get());
  }
  plat::cg::Context::pop();
}

plat::cg::Point KRPolarAxisRenderer::labelOriginForAngle(double degrees, plat::cg::Point p,
                                                         plat::cg::Size text, float borderWidth,
                                                         const plat::cg::EdgeInsets& m) {
  const double w = text.width;
  const double h = text.height;
  const double b = borderWidth;
  // Whole degrees decide the side; a direction outside one turn is brought
  // into it (360 itself stays: it places as 0 does).
  long z = std::isfinite(degrees) ? static_cast<long>(std::fmod(degrees, 360.0)) : 0;
  // fmod turns 360 into 0, so it is put back here. Other angles keep their direction: 450 becomes
  // 90 and, after the next line, -90 becomes 270. Fractions were cut off, so 90.5 is placed like
  // 90.
  if (degrees == 360) z = 360;
  if (z < 0) z += 360;
  // Centred above the anchor. For an anchor at (100, 50), text of 30 by 12, a border of 1 and a
  // bottom margin of 2, the origin is (85, 35).
  if (z == 0 || z == 360) return {p.x - w / 2, p.y - h - b - m.bottom};
  // In the corners the text clears the anchor in both directions, with half the border in each.
  // The same text with a left margin of 2 starts at (102.5, 35.5).
  if (z < 90) return {p.x + b / 2 + m.left, p.y - h - b / 2 - m.bottom};
  if (z == 90) return {p.x + b + m.left, p.y - h / 2};
  if (z < 180) return {p.x + b / 2 + m.left, p.y + b / 2 + m.top};
  if (z == 180) return {p.x - w / 2, p.y + b + m.top};
  if (z < 270) return {p.x - w - b / 2 - m.right, p.y + b / 2 + m.top};
  if (z == 270) return {p.x - w - b - m.right, p.y - h / 2};
  // What remains is 271 to 359, the upper left corner.
  return {p.x - w - b / 2 - m.right, p.y - h - b / 2 - m.bottom};
}

}  // namespace kr
