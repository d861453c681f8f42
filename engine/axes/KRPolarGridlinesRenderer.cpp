/*
 * Draws the grid behind a polar or radar plot: spokes for the angular axis and rings for the
 * radial one. The entry method picks between them by the axis' orientation and stores the centre
 * that the other methods draw around, so it has to run before them. Spokes end at the radius given
 * by the associated axis. Rings turn tick values into distances from the centre and become circles
 * or polygons depending on the first visible series.
 */
#include "engine/axes/KRPolarGridlinesRenderer.h"

#include <cmath>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRAxisClient.h"
#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRRangeAxisBase.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRDrawing.h"
#include "engine/core/KRGeometry.h"
#include "platform/graphics/Context.h"

namespace kr {

namespace {

// Width, colour and dashes come from the context, so the caller sets them first.
void strokeGridSegment(plat::cg::Context& context, plat::cg::Point start, plat::cg::Point end) {
  context.beginPath();
  context.moveTo(start);
  context.lineTo(end);
  context.strokePath();
}

}  // namespace

void KRPolarGridlinesRenderer::drawGridLinesInContext(plat::cg::Context& context) {
  const auto axis = axis_.lock();
  const auto chart = axis ? axis->chart() : nullptr;
  if (!chart) return;
  center_ = chart->polarSeriesCenter();
  // Every spoke and ring is built from the centre, so nothing can be drawn without a finite one.
  if (!std::isfinite(center_.x) || !std::isfinite(center_.y)) return;
  context.save();
  if (axis->isVertical()) {
    if (axis->showMajorGridLines()) {
      drawSecondaryAxisGridLinesInContext(context, *axis->majorGridLineStyle(),
                                          axis->majorTickPositions());
    }
    // Minor grid lines belong to range axes. For another kind of axis the cast gives null and only
    // major rings are drawn.
    const auto* range = dynamic_cast<const KRRangeAxisBase*>(axis.get());
    if (range && range->showMinorGridLines()) {
      drawSecondaryAxisGridLinesInContext(context, *range->minorGridLineStyle(),
                                          axis->minorTickPositions());
    }
  } else if (axis->showMajorGridLines()) {
    drawPrimaryAxisGridLinesInContext(context);
  }
  context.restore();
}

void KRPolarGridlinesRenderer::drawPrimaryAxisGridLinesInContext(plat::cg::Context& context) {
  const auto axis = axis_.lock();
  if (!axis) return;
  // For the angular axis the associated axis is the radial one, whose desired height is the
  // circle's radius.
  const auto radial = axis->associatedAxis();
  const double radius = radial ? radial->desiredSize().height : 0;
  // No circle, no spokes.
  if (!std::isfinite(radius) || !(radius > 0)) return;
  const auto& style = *axis->majorGridLineStyle();
  // Keeps the dash pattern, width and colour from reaching whatever is drawn next.
  context.save();
  if (style.dashes()) KRSetLineDash(context, style.dashes());
  const float width = KRLineStyleLength(style.lineWidth());
  for (const auto& label : axis->visibleLabels()) {
    context.setLineWidth(width);
    context.setStrokeColor(style.lineColor());
    // One spoke for each visible label, at the same angle as the label's tick, so spoke and tick
    // line up.
    strokeGridSegment(
        context, center_,
        axis->pointForRadiusAndAngle(radius, KRPolarAngleToScreenRadians(label->angle())));
  }
  context.restore();
}

void KRPolarGridlinesRenderer::drawSecondaryAxisGridLinesInContext(
    plat::cg::Context& context, const KRAxisGridLineStyle& style,
    const std::vector<double>& positions) {
  const auto axis = axis_.lock();
  const auto chart = axis ? axis->chart() : nullptr;
  if (!chart) return;
  context.save();
  context.setStrokeColor(style.lineColor());
  context.setLineWidth(KRLineStyleLength(style.lineWidth()));
  if (style.dashes()) KRSetLineDash(context, style.dashes());
  const double clipHeight = chart->chartClipRect().size.height;
  const double renderedHeight = axis->renderedRect().size.height;
  const double offset = axis->actualPlotOffset();
  // The radial axis rises from the centre: a position's distance from the
  // centre is its height above the axis' start.
  const auto lift = static_cast<float>((clipHeight - 2 * renderedHeight) / 2);
  // Asked once before the loop, as the shape is the same for all rings of a pass.
  const bool circles = isPolarSeries();
  for (const double value : positions) {
    const double y = axis->pointForValue(value);
    // Written as a negation so that not-a-number is skipped too, along with positions outside the
    // axis.
    if (!(y >= 0) || y > renderedHeight) continue;
    // y runs downwards from the axis' top. With a clip height of 200, a rendered height of 80, the
    // centre at 100 and no offset, lift is 20: y = 0 gives the full radius 80, y = 20 gives 60 and
    // y = 80 gives 0.
    const double radius = center_.y - y - lift + 2 * offset;
    // A tick at the centre itself has radius 0 and gets no ring.
    if (!std::isfinite(radius) || !(radius > 0)) continue;
    if (circles) {
      context.beginPath();
      context.addEllipseInRect(
          plat::cg::Rect(center_.x - radius, center_.y - radius, 2 * radius, 2 * radius));
      context.strokePath();
    } else {
      // The radar ring is built from the angular axis' labels, one corner for each label.
      drawRadarGridLinesInContext(context, static_cast<float>(radius), style);
    }
  }
  context.restore();
}

void KRPolarGridlinesRenderer::drawRadarGridLinesInContext(plat::cg::Context& context, float radius,
                                                           const KRAxisGridLineStyle& style) {
  const auto axis = axis_.lock();
  // Seen from the radial axis, the associated axis is the angular one, which supplies the corner
  // angles.
  const auto angular = axis ? axis->associatedAxis() : nullptr;
  if (!angular) return;
  const auto& labels = angular->visibleLabels();
  const std::size_t count = labels.size();
  if (count == 0) return;
  // The ring's sides as the subpaths of one path: one stroke a ring, not one a side.
  context.setStrokeColor(style.lineColor());
  context.beginPath();
  plat::cg::Point first =
      angular->pointForRadiusAndAngle(radius, KRPolarAngleToScreenRadians(labels[0]->angle()));
  plat::cg::Point from = first;
  // Runs one step past the last label to close the ring: three labels give the sides 0-1, 1-2 and
  // 2-0. The last side reuses the stored first corner, so it ends exactly where the ring began.
  for (std::size_t i = 1; i <= count; ++i) {
    const plat::cg::Point to = i == count
                                   ? first
                                   : angular->pointForRadiusAndAngle(
                                         radius, KRPolarAngleToScreenRadians(labels[i]->angle()));
    context.moveTo(from);
    context.lineTo(to);
    from = to;
  }
  context.strokePath();
}

bool KRPolarGridlinesRenderer::isPolarSeries() const {
  const auto axis = axis_.lock();
  const auto chart = axis ? axis->chart() : nullptr;
  // Without a chart or visible series the answer is false, so rings are drawn as polygons.
  if (!chart || chart->visibleSeries().empty()) return false;
  // One series decides for the whole chart, so a mix of shapes follows the first visible one.
  const auto first = chart->visibleSeriesAsAxisClients().front();
  return first && first->polarShape() == KRPolarShape::Circle;
}

}  // namespace kr
