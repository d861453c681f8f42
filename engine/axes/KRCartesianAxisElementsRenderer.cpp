/*
 * Measures how much room an axis' line and major ticks need, and strokes the line, the ticks and
 * the grid lines. The line position and the tick offsets are not computed here; they have to be
 * set before drawInContext, which draws the line first and then the ticks for the axis'
 * orientation. Ticks and grid lines start as axis values, are mapped by the axis' pointForValue,
 * and are dropped when they fall outside the plot. Grid lines are a separate call, since they use
 * the plot's coordinates and not those of the axis' rectangle. The axis is held weakly and locked
 * in each public drawing method.
 */
#include "engine/axes/KRCartesianAxisElementsRenderer.h"

#include <cmath>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRRangeAxisBase.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRDrawing.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/Context.h"

namespace kr {

namespace {

float majorTickLength(const KRAxis& axis) {
  return KRLineStyleLength(axis.majorTickStyle()->lineSize());
}

float axisLineWidth(const KRAxis& axis) {
  return KRLineStyleLength(axis.axisLineStyle()->lineWidth());
}

bool isOppositeSide(const KRAxis& axis) {
  return axis.isOpposedPosition();
}

// The plot size of the axis' chart (zero without one).
plat::cg::Size plotSize(const KRAxis& axis) {
  const auto chart = axis.chart();
  return chart ? chart->seriesClipRect().size : plat::cg::Size();
}

// Starts a new path for each segment, so that earlier segments are not stroked again. Colour,
// width and dashes come from the caller's context state.
void strokeLine(plat::cg::Context& context, plat::cg::Point start, plat::cg::Point end) {
  context.beginPath();
  context.moveTo(start);
  context.lineTo(end);
  context.strokePath();
}

}  // namespace

// A tick length of 5 and a line width of 1 give 6 across the axis; the size along it is passed
// through. Minor ticks take no part. Without an axis the stored size is reset to zero as well.
plat::cg::Size KRCartesianAxisElementsRenderer::computeSize(plat::cg::Size size) {
  const auto axis = axis_.lock();
  if (!axis) return desiredSize_ = plat::cg::Size();
  const float across = majorTickLength(*axis) + axisLineWidth(*axis);
  desiredSize_ =
      axis->isVertical() ? plat::cg::Size(across, size.height) : plat::cg::Size(size.width, across);
  return desiredSize_;
}

void KRCartesianAxisElementsRenderer::drawAxisLineContextStrokeColorLineWidthStartPointEndPoint(
    plat::cg::Context& context, const plat::cg::ColorRef& color, float lineWidth,
    plat::cg::Point start, plat::cg::Point end) {
  const auto axis = axis_.lock();
  // The save and restore keep the axis line's dashes from reaching the ticks that are drawn next.
  // Without an axis the line is still stroked, but no dash pattern is set.
  context.save();
  context.setStrokeColor(color);
  context.setLineWidth(lineWidth);
  if (axis) KRSetLineDash(context, axis->axisLineStyle()->dashes());
  strokeLine(context, start, end);
  context.restore();
}

void KRCartesianAxisElementsRenderer::drawInContext(plat::cg::Context& context) {
  const auto axis = axis_.lock();
  if (!axis) return;
  // An offset that is not finite counts as 0, so it cannot spoil the end points.
  const float offset = std::isfinite(axis->axisLineOffset()) ? axis->axisLineOffset() : 0.0f;
  const float lw = axisLineWidth(*axis);
  // A stroke is centred on its path, so the path is moved by half the width to put one edge of the
  // line on axisLinePosition_.
  const float hw = lw / 2;
  const float e = axisLinePosition_;
  const plat::cg::Size desired = axis->desiredSize();
  plat::cg::Point start;
  plat::cg::Point end;
  if (axis->isVertical()) {
    // With a position of 10 and a width of 2, the plain side strokes at 9 and covers 8 to 10,
    // while the opposed side strokes at 11 and covers 10 to 12.
    const double x = isOppositeSide(*axis) ? e + hw : e - hw;
    start = {x, offset};
    // The offset shortens the line at both ends: a height of 200 and an offset of 10 give a line
    // from 10 to 190.
    end = {x, desired.height - offset};
  } else {
    // The signs are the reverse of the vertical case because y grows downwards: a plain horizontal
    // axis lies below the plot, so its line extends down from the position, away from the plot.
    const double y = isOppositeSide(*axis) ? e - hw : e + hw;
    start = {offset, y};
    end = {desired.width - offset, y};
  }
  drawAxisLineContextStrokeColorLineWidthStartPointEndPoint(
      context, axis->axisLineStyle()->lineColor(), lw, start, end);
  if (axis->isVertical()) {
    drawVerticalElementsInContext(context);
  } else {
    drawHorizontalElementsInContext(context);
  }
}

void KRCartesianAxisElementsRenderer::drawHorizontalElementsInContext(plat::cg::Context& context) {
  const auto axis = axis_.lock();
  if (!axis) return;
  context.save();
  const auto& major = *axis->majorTickStyle();
  context.setStrokeColor(major.lineColor());
  context.setLineWidth(KRLineStyleLength(major.lineWidth()));
  const float k = KRLineStyleLength(major.lineSize());
  drawHorizontalTickLinesWithTopStartAndTopEndForPositions(
      context, majorTickOffset_, majorTickOffset_ + k, axis->majorTickPositions());
  // Only a range axis has a minor tick style. Its colour and width replace the major ones in the
  // same saved state, so the major ticks must be stroked before this.
  if (const auto* range = dynamic_cast<const KRRangeAxisBase*>(axis.get())) {
    const auto& minor = *range->minorTickStyle();
    context.setStrokeColor(minor.lineColor());
    context.setLineWidth(KRLineStyleLength(minor.lineWidth()));
    const float m = KRLineStyleLength(minor.lineSize());
    drawHorizontalTickLinesWithTopStartAndTopEndForPositions(
        context, minorTickOffset_, minorTickOffset_ + m, axis->minorTickPositions());
  }
  context.restore();
}

void KRCartesianAxisElementsRenderer::drawVerticalElementsInContext(plat::cg::Context& context) {
  const auto axis = axis_.lock();
  if (!axis) return;
  context.save();
  const auto& major = *axis->majorTickStyle();
  context.setStrokeColor(major.lineColor());
  context.setLineWidth(KRLineStyleLength(major.lineWidth()));
  const float k = KRLineStyleLength(major.lineSize());
  // Start and end are swapped compared with the horizontal case, but the segment covers the same
  // span, from the offset to the offset plus the tick length.
  drawVerticalTickLinesWithLeftStartAndLeftEndForPositions(
      context, majorTickOffset_ + k, majorTickOffset_, axis->majorTickPositions());
  if (const auto* range = dynamic_cast<const KRRangeAxisBase*>(axis.get())) {
    const auto& minor = *range->minorTickStyle();
    context.setStrokeColor(minor.lineColor());
    context.setLineWidth(KRLineStyleLength(minor.lineWidth()));
    const float m = KRLineStyleLength(minor.lineSize());
    drawVerticalTickLinesWithLeftStartAndLeftEndForPositions(
        context, minorTickOffset_ + m, minorTickOffset_, axis->minorTickPositions());
  }
  context.restore();
}

void KRCartesianAxisElementsRenderer::drawHorizontalTickLinesWithTopStartAndTopEndForPositions(
    plat::cg::Context& context, float topStart, float topEnd,
    const std::vector<double>& positions) {
  const auto axis = axis_.lock();
  if (!axis) return;
  const double limit = plotSize(*axis).width;
  for (const double value : positions) {
    const double p = axis->pointForValue(value);
    // The negated test also skips NaN, which a plain p < 0 would let through. With a limit of 300,
    // points 0 and 300 are drawn and 300.5 is not.
    if (!(p >= 0) || p > limit) continue;
    strokeLine(context, {p, topStart}, {p, topEnd});
  }
}

void KRCartesianAxisElementsRenderer::drawVerticalTickLinesWithLeftStartAndLeftEndForPositions(
    plat::cg::Context& context, float leftStart, float leftEnd,
    const std::vector<double>& positions) {
  const auto axis = axis_.lock();
  if (!axis) return;
  // Without a chart the limit is 0, which leaves only a tick that maps exactly to 0.
  const double limit = plotSize(*axis).height;
  for (const double value : positions) {
    const double p = axis->pointForValue(value);
    if (!(p >= 0) || p > limit) continue;
    strokeLine(context, {leftStart, p}, {leftEnd, p});
  }
}

void KRCartesianAxisElementsRenderer::drawGridLines(
    plat::cg::Context& context, const KRAxis& axis, double extent, const plat::cg::ColorRef& color,
    float width, const std::shared_ptr<const plat::ns::Array>& dashes,
    const std::vector<double>& positions, double limit) {
  // Each set of grid lines has its own saved state, so the dashes of the major lines do not carry
  // over to the minor ones.
  context.save();
  context.setStrokeColor(color);
  context.setLineWidth(width);
  KRSetLineDash(context, dashes);
  const bool vertical = axis.isVertical();
  for (const double value : positions) {
    const double p = axis.pointForValue(value);
    if (!(p >= 0) || p > limit) continue;
    // Grid lines run across their axis: a vertical axis gives horizontal lines at height p, a
    // horizontal axis gives vertical ones.
    if (vertical) {
      strokeLine(context, {0, p}, {extent, p});
    } else {
      strokeLine(context, {p, 0}, {p, extent});
    }
  }
  context.restore();
}

void KRCartesianAxisElementsRenderer::drawGridLinesInContext(plat::cg::Context& context) {
  const auto axis = axis_.lock();
  // This switch governs the minor grid lines too, as they are drawn further down in this method.
  if (!axis || !axis->showMajorGridLines()) return;
  const auto chart = axis->chart();
  if (!chart) return;
  const plat::cg::Rect plot = chart->seriesClipRect();
  const plat::cg::Rect clip = chart->chartClipRect();
  // The crossing axis' length is the grid lines' length.
  double extent = 0;
  // The length is taken only from an axis of the other orientation. With no such axis it stays 0
  // and the lines have no length.
  if (const auto other = axis->associatedAxis()) {
    if (axis->isVertical() && !(other->orientation() == KRAxisOrientation::Vertical)) {
      extent = static_cast<float>(other->arrangeRect().size.width);
    } else if (!axis->isVertical() && other->orientation() != KRAxisOrientation::Horizontal) {
      extent = static_cast<float>(other->arrangeRect().size.height);
    }
  }
  // The limit is measured along the axis, while the extent is measured across it.
  const double limit = axis->isVertical() ? plot.size.height : plot.size.width;
  context.save();
  // Moves the origin to the plot's corner, counted from the chart's clip rectangle: a plot at x 40
  // in a clip at x 10 shifts by 30. The mapped points and the 0 ends of the lines then count from
  // that corner.
  context.translateCTM(plot.origin.x - clip.origin.x, plot.origin.y - clip.origin.y);
  const auto& major = *axis->majorGridLineStyle();
  drawGridLines(context, *axis, extent, major.lineColor(), KRLineStyleLength(major.lineWidth()),
                major.dashes(), axis->majorTickPositions(), limit);
  // Minor lines are stroked after the major ones and lie on top where the two coincide.
  if (const auto* range = dynamic_cast<const KRRangeAxisBase*>(axis.get())) {
    const auto& minor = *range->minorGridLineStyle();
    drawGridLines(context, *axis, extent, minor.lineColor(), KRLineStyleLength(minor.lineWidth()),
                  minor.dashes(), axis->minorTickPositions(), limit);
  }
  context.restore();
}

}  // namespace kr
