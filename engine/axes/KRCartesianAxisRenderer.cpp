/*
 * Measures how thick a cartesian axis is and paints it, leaving the line with its ticks to an
 * elements renderer and the labels to a labels renderer. computeSize() adds up the title band, the
 * ticks and the labels, and tells the axis how much of that reaches into the plot. drawInContext()
 * reads the sizes held by the axis and the labels renderer, so it relies on an earlier
 * measurement. It turns them into offsets across the axis, passes these to the two renderers, and
 * then draws title, elements and labels in that order.
 */
#include "engine/axes/KRCartesianAxisRenderer.h"

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRCartesianAxisElementsRenderer.h"
#include "engine/axes/KRCartesianAxisLabelsRenderer.h"
#include "engine/axes/KRRangeAxisBase.h"
#include "engine/core/KRDrawing.h"
#include "engine/core/KRGeometry.h"
#include "platform/graphics/Context.h"
#include "platform/text/TextDrawing.h"

namespace kr {

namespace {

// The left and top axes have the plot at their far edge.
bool plotAtFarEdge(const KRAxis& axis) {
  // For a vertical axis opposed means right, for a horizontal one it means top, hence the negation
  // on one branch only.
  return axis.isVertical() ? !axis.isOpposedPosition() : axis.isOpposedPosition();
}

// The title text's size in its font; zero for no text.
plat::cg::Size titleTextSize(const KRAxisTitleStyle& title) {
  if (title.text().empty()) return {};
  return plat::text::measureText(title.text(), title.font().get());
}

}  // namespace

KRCartesianAxisRenderer::KRCartesianAxisRenderer()
    : elementsRenderer_(std::make_shared<KRCartesianAxisElementsRenderer>()),
      labelsRenderer_(std::make_shared<KRCartesianAxisLabelsRenderer>()) {}

KRCartesianAxisRenderer::~KRCartesianAxisRenderer() = default;

// The two helpers get the same weak reference as this object, so all three always work on one axis
// and none of them keeps it alive.
void KRCartesianAxisRenderer::setAxis(const std::weak_ptr<KRAxis>& axis) {
  elementsRenderer_->setAxis(axis);
  labelsRenderer_->setAxis(axis);
  axis_ = axis;
}

// Only the extent across the axis is computed; the available length is handed back unchanged. A
// title band of 18, elements of 6 and labels of 20 give an extent of 44.
plat::cg::Size KRCartesianAxisRenderer::computeSize(plat::cg::Size size) {
  const auto axis = axis_.lock();
  if (!axis) return {};
  const auto& title = *axis->title();
  const plat::cg::Size text = titleTextSize(title);
  const plat::cg::EdgeInsets& m = title.margin();
  // The text height counts for vertical axes too, because their title is drawn turned by a
  // quarter. Without text the margins take no room either.
  const double titleBand = text.width > 0 ? text.height + m.top + m.bottom : 0;

  const plat::cg::Size elements = elementsRenderer_->computeSize(size);
  const plat::cg::Size labels = labelsRenderer_->computeSize(size);
  axis->setInnerPadding(0);
  const bool vertical = axis->isVertical();
  const double labelsAcross = vertical ? labels.width : labels.height;
  const double extent = titleBand + (vertical ? elements.width : elements.height) + labelsAcross;
  float padding = 0;
  // The padding sums the parts lying on the plot side of the line: inside labels of 20 and inside
  // major ticks of 5 give 25. Minor ticks are not counted.
  if (axis->labelStyle()->labelsPosition() == KRAxisLabelsPosition::Inside) {
    padding += static_cast<float>(labelsAcross);
  }
  if (axis->majorTickStyle()->tickPosition() == KRAxisTickPosition::Inside) {
    padding += KRLineStyleLength(axis->majorTickStyle()->lineSize());
  }
  axis->setInnerPadding(padding);
  return vertical ? plat::cg::Size(extent, size.height) : plat::cg::Size(size.width, extent);
}

// Offsets run across the axis from its left or top edge. A left axis with title 18, labels 20,
// desired size 44, ticks 5 and line width 1, everything outside, gets its line at 44, major ticks
// at 38 and a label offset of 6.
void KRCartesianAxisRenderer::updateOffsetsWithTitleSizeLabelsSizeAxisDesiredSizeTickSize(
    float titleSize, float labelsSize, float axisDesiredSize, float tickSize) {
  const auto axis = axis_.lock();
  if (!axis) return;
  const float t = titleSize;
  const float l = labelsSize;
  const float d = axisDesiredSize;
  const float k = tickSize;
  const float lw = KRLineStyleLength(axis->axisLineStyle()->lineWidth());
  const bool labelsInside = axis->labelStyle()->labelsPosition() == KRAxisLabelsPosition::Inside;
  const bool ticksInside = axis->majorTickStyle()->tickPosition() == KRAxisTickPosition::Inside;

  // Minor ticks of value axes.
  const auto* range = dynamic_cast<const KRRangeAxisBase*>(axis.get());
  // For an axis that is not a KRRangeAxisBase the cast gives null, so the minor length is 0 and no
  // minor offset is passed on.
  const bool hasMinorTicks = range && range->minorTicksPerInterval() >= 1;
  const float minorLength = range ? KRLineStyleLength(range->minorTickStyle()->lineSize()) : 0;
  const bool minorInside =
      range && range->minorTickStyle()->tickPosition() == KRAxisTickPosition::Inside;

  float line;
  float majorOffset;
  float minorOffset;
  if (plotAtFarEdge(*axis)) {
    // Where the tick band begins: behind the title, and behind the labels too when they are
    // outside.
    const float b = labelsInside ? t : t + l;
    line = labelsInside ? d - l : d;
    labelsRenderer_->setOffset(labelsInside ? t + k + lw : lw + k);
    if (!ticksInside) {
      majorOffset = b;
      // Shorter outside minor ticks are pushed towards the line so that they end where the major
      // ones do: lengths 5 and 3 with b at 38 give 40 to 43 beside 38 to 43.
      minorOffset = minorInside ? k + b + lw : (k - minorLength) + b;
    } else {
      // Inside ticks start at the line, so the position chosen above is replaced.
      line = b + lw;
      majorOffset = b + lw;
      minorOffset = minorInside ? b + lw : b - minorLength;
    }
  } else {
    // On a right or bottom axis the plot side comes first, so inside labels, and below also inside
    // ticks, push the line away from 0: 20 and 5 put it at 25.
    const float w = labelsInside ? l : 0;
    labelsRenderer_->setOffset(labelsInside ? t + k + lw : lw + k);
    if (!ticksInside) {
      line = w;
      majorOffset = w + lw;
      minorOffset = minorInside ? w - minorLength : w + lw;
    } else {
      line = w + k;
      majorOffset = w;
      minorOffset = minorInside ? (k - minorLength) + w : k + w + lw;
    }
  }
  elementsRenderer_->setAxisLinePosition(line);
  elementsRenderer_->setMajorTickOffset(majorOffset);
  if (hasMinorTicks) elementsRenderer_->setMinorTickOffset(minorOffset);
}

void KRCartesianAxisRenderer::drawInContext(plat::cg::Context& context) {
  const auto axis = axis_.lock();
  if (!axis) return;
  plat::cg::Context::push(&context);
  // This outer state holds the shift to the arrange rectangle for all parts; the inner one below
  // holds the title's rotation and must be restored before ticks and labels are drawn.
  context.save();
  const plat::cg::Rect arrange = axis->arrangeRect();
  context.translateCTM(arrange.origin.x, arrange.origin.y);

  const auto& title = *axis->title();
  const plat::cg::EdgeInsets& m = title.margin();
  const plat::cg::Size text = titleTextSize(title);
  const double tw = text.width > 0 ? text.width + m.left + m.right : 0;
  const double th = text.width > 0 ? text.height + m.top + m.bottom : 0;
  const plat::cg::Size desired = axis->desiredSize();
  const float k = KRLineStyleLength(axis->majorTickStyle()->lineSize());
  const plat::cg::Size labels = labelsRenderer_->desiredSize();

  context.save();
  plat::cg::Point origin;
  if (axis->isVertical()) {
    updateOffsetsWithTitleSizeLabelsSizeAxisDesiredSizeTickSize(
        static_cast<float>(th), static_cast<float>(labels.width), static_cast<float>(desired.width),
        k);
    const double u = th / 2;
    const bool left = !axis->isOpposedPosition();
    // The pivot is the middle of the title band across the axis, shifted by the side margin, and
    // the middle of the axis along it.
    const plat::cg::Point pivot(left ? u + m.left : desired.width - u - m.right,
                                desired.height / 2);
    // A left title reads upwards, a right one downwards.
    context.translateCTM(pivot.x, pivot.y);
    context.rotateCTM(KRDegreesToRadians(left ? -90 : 90));
    context.translateCTM(-pivot.x, -pivot.y);
    // This point is in unrotated coordinates: centring the text on the pivot makes it run centred
    // along the axis after the quarter turn.
    origin = plat::cg::Point(pivot.x - tw / 2, desired.height / 2 - u);
  } else {
    updateOffsetsWithTitleSizeLabelsSizeAxisDesiredSizeTickSize(
        static_cast<float>(th), static_cast<float>(labels.height),
        static_cast<float>(desired.height), k);
    origin = plat::cg::Point(desired.width / 2 - tw / 2,
                             axis->isOpposedPosition() ? m.top : desired.height - th + m.top);
  }
  if (!title.text().empty()) {
    // One colour is enough for the box to be drawn; the other is then passed as clear.
    if (title.backgroundColor() || title.borderColor()) {
      KRDrawRectangle(
          context,
          title.backgroundColor() ? title.backgroundColor() : plat::cg::Color::clearColor(),
          title.borderColor() ? title.borderColor() : plat::cg::Color::clearColor(),
          plat::cg::Rect(origin.x - m.left, origin.y - m.top, tw, th), title.borderWidth());
    }
    plat::text::drawText(context, title.text(), origin, title.font().get(), title.color().get());
  }
  context.restore();

  elementsRenderer_->drawInContext(context);
  labelsRenderer_->drawInContext(context);
  context.restore();
  plat::cg::Context::pop();
}

// Unlike drawInContext(), this does not move to the arrange rectangle, since grid lines belong to
// the plot area.
void KRCartesianAxisRenderer::drawGridLinesInContext(plat::cg::Context& context) {
  plat::cg::Context::push(&context);
  elementsRenderer_->drawGridLinesInContext(context);
  plat::cg::Context::pop();
}

}  // namespace kr
