/*
 * Fits the axes around the plot area. A measure sorts them by orientation, adds up their thickness
 * per side in margins_, gives the chart the rectangle that is left as its plot, and then places
 * each axis within its margin. The measuring steps add to margins_ and the arranging steps read
 * it, so arranging depends on a finished measure.
 */
#include "engine/axes/KRCartesianAxisLayoutRenderer.h"

#include <cmath>

#include "engine/axes/KRAxis.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRDrawing.h"
#include "platform/graphics/Context.h"

namespace kr {

namespace {

// The plot rectangle: the available rectangle less the margins.
plat::cg::Rect plotRect(plat::cg::Size size, const KRMargins& margins) {
  return KRRectInsetByMargins(plat::cg::Rect(0, 0, size.width, size.height), margins);
}

}  // namespace

KRCartesianAxisLayoutRenderer::KRCartesianAxisLayoutRenderer() = default;

void KRCartesianAxisLayoutRenderer::setFirstAxis(const std::vector<std::shared_ptr<KRAxis>>& axes) {
  bool opposedSeen = false;
  bool plainSeen = false;
  for (const auto& axis : axes) {
    // The reference selects the flag of the axis' side, so each side gets its own first axis:
    // plain, opposed, plain are marked true, true, false.
    bool& seen = axis->isOpposedPosition() ? opposedSeen : plainSeen;
    axis->setIsFirstAxis(!seen);
    seen = true;
  }
}

void KRCartesianAxisLayoutRenderer::measure(const plat::cg::Size& available) {
  // A size that is not finite (or negative) lays out as nothing.
  const plat::cg::Size size(plat::cg::finiteNonNegative(available.width),
                            plat::cg::finiteNonNegative(available.height));
  margins_ = {};
  sortAxesByOrientation();
  const auto chart = chart_.lock();
  setFirstAxis(horizontalAxes_);
  setFirstAxis(verticalAxes_);
  measureAxis(size);

  // The inner padding of each side: the first axis of the side that has one.
  float top = 0;
  float bottom = 0;
  float left = 0;
  float right = 0;
  for (const auto& axis : horizontalAxes_) {
    float& side = axis->isOpposedPosition() ? top : bottom;
    if (side == 0) side = axis->innerPadding();
  }
  for (const auto& axis : verticalAxes_) {
    float& side = axis->isOpposedPosition() ? right : left;
    if (side == 0) side = axis->innerPadding();
  }

  // Without a chart only this step is left out; the axes are still arranged.
  if (chart) chart->setSeriesClipRect(plotRect(size, margins_));

  // The paddings move the axes of a side into the plot, not the plot itself.
  const KRMargins measured = margins_;
  // With a measured left margin of 40 and a padding of 5, the first left axis ends at x 45 while
  // the plot still starts at 40. The left and right margins are put back before the horizontal
  // axes are arranged, because those start at margins_.left and must line up with the plot.
  margins_.left += left;
  margins_.right += right;
  arrangeVerticalAxes(size);
  margins_.left = measured.left;
  margins_.right = measured.right;
  margins_.top += top;
  margins_.bottom += bottom;
  arrangeHorizontalAxes(size);
}

void KRCartesianAxisLayoutRenderer::measureAxis(plat::cg::Size size) {
  const double width = size.width;
  const double height = size.height;
  margins_ = {};
  double lastWidth = width;
  double currentHeight = height;
  bool firstPass = true;
  lastMeasurePasses_ = 0;
  // The two orientations depend on each other; they are measured in turn until
  // the plot size settles, for a bounded number of passes.
  while (lastMeasurePasses_ < kMaxMeasurePasses) {
    ++lastMeasurePasses_;
    // Only the sides about to be measured are cleared, since measuring adds to them. Top and
    // bottom keep the last pass' values, so the height below can be compared with the one the
    // horizontal axes produce.
    margins_.left = 0;
    margins_.right = 0;
    measureVerticalAxes(plat::cg::Size(width, currentHeight));
    const plat::cg::Rect afterVertical = plotRect(size, margins_);
    const double heightAfterVertical = afterVertical.size.height;
    // The horizontal axes were last measured for a width within half a point of this one, so their
    // margins still hold and the loop can stop.
    if (!(firstPass || std::fabs(lastWidth - afterVertical.size.width) > 0.5)) break;
    margins_.top = 0;
    margins_.bottom = 0;
    measureHorizontalAxes(plat::cg::Size(afterVertical.size.width, height));
    const plat::cg::Rect afterHorizontal = plotRect(size, margins_);
    lastWidth = afterHorizontal.size.width;
    currentHeight = afterHorizontal.size.height;
    firstPass = false;
    // Take 300 by 200 with vertical axes 40 wide and horizontal axes 30 high. The first pass finds
    // heights of 200 and then 170, so the loop goes on. A second pass measures the vertical axes
    // at 170, and if they stay 40 wide the width is still 260 and the loop ends above.
    if (!(std::fabs(heightAfterVertical - afterHorizontal.size.height) > 0.5)) break;
  }
}

void KRCartesianAxisLayoutRenderer::measureVerticalAxes(plat::cg::Size size) {
  for (const auto& axis : verticalAxes_) {
    axis->computeDesiredSize(size);
    const float across = static_cast<float>(axis->computedSize().width);
    float& side = axis->isOpposedPosition() ? margins_.right : margins_.left;
    // Axes on the same side stack, so their widths add up.
    side += across;
  }
}

void KRCartesianAxisLayoutRenderer::measureHorizontalAxes(plat::cg::Size size) {
  for (const auto& axis : horizontalAxes_) {
    axis->computeDesiredSize(size);
    const float across = static_cast<float>(axis->computedSize().height);
    float& side = axis->isOpposedPosition() ? margins_.top : margins_.bottom;
    side += across;
  }
}

void KRCartesianAxisLayoutRenderer::arrangeVerticalAxes(plat::cg::Size size) {
  // Works on copies, so that margins_ stays as it is for the horizontal axes.
  float left = margins_.left;
  float right = margins_.right;
  for (const auto& axis : verticalAxes_) {
    const plat::cg::Size desired = axis->desiredSize();
    if (axis->isOpposedPosition()) {
      axis->setArrangeRect(
          plat::cg::Rect(size.width - right, margins_.top, desired.width, desired.height));
      right = static_cast<float>(right - desired.width);
    } else {
      axis->setArrangeRect(
          plat::cg::Rect(left - desired.width, margins_.top, desired.width, desired.height));
      // The first axis lies nearest the plot and later ones move outwards: with a left margin of
      // 60, axes 40 and 20 wide start at x 20 and x 0.
      left = static_cast<float>(left - desired.width);
    }
  }
}

void KRCartesianAxisLayoutRenderer::arrangeHorizontalAxes(plat::cg::Size size) {
  float top = margins_.top;
  float bottom = margins_.bottom;
  for (const auto& axis : horizontalAxes_) {
    const plat::cg::Size desired = axis->desiredSize();
    if (axis->isOpposedPosition()) {
      axis->setArrangeRect(
          plat::cg::Rect(margins_.left, top - desired.height, desired.width, desired.height));
      top = static_cast<float>(top - desired.height);
    } else {
      axis->setArrangeRect(
          plat::cg::Rect(margins_.left, size.height - bottom, desired.width, desired.height));
      // The bottom margin shrinks as axes are placed: in a height of 200 with a margin of 50, axes
      // 30 and 20 high start at y 150 and y 180.
      bottom = static_cast<float>(bottom - desired.height);
    }
  }
}

// Places the axes from the margins as they stand and measures nothing.
void KRCartesianAxisLayoutRenderer::arrangeAxes(plat::cg::Size size) {
  arrangeVerticalAxes(size);
  arrangeHorizontalAxes(size);
}

void KRCartesianAxisLayoutRenderer::drawInContext(plat::cg::Context& context) {
  drawAxesInContext(context, KRChartAreaType::Cartesian);
}

}  // namespace kr
