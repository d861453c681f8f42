#include "engine/axes/KRCartesianAxisLabelsRenderer.h"

#include <algorithm>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisLabelLayout.h"
#include "engine/axes/KRAxisStyles.h"
#include "platform/text/TextDrawing.h"

namespace kr {

plat::cg::Size KRCartesianAxisLabelsRenderer::computeSize(plat::cg::Size size) {
  // The measure asks the axis for coefficients, which a subclass may answer by having the axis
  // measured again: that measure puts its own layout here, and this one must live until it is
  // done. The last layout made stays, as it was made over the labels the axis has now.
  const auto layout = KRAxisLabelLayout::axisLayoutWithAxis(axis_.lock());
  labelLayout_ = layout;
  desiredSize_ = layout ? layout->measure(size) : plat::cg::Size();
  return desiredSize_;
}

void KRCartesianAxisLabelsRenderer::drawInContext(plat::cg::Context& context) {
  const auto axis = axis_.lock();
  if (!axis || !labelLayout_) return;
  labelLayout_->setOffset(offset_);
  labelLayout_->drawInContext(context, axis->arrangeRect().size);
}

namespace {
double largestLabelExtent(const KRAxis* axis, bool heights) {
  if (!axis) return 0;
  double largest = 0;
  const auto* font = axis->labelStyle()->font().get();
  for (const auto& label : axis->visibleLabels()) {
    const plat::cg::Size size = plat::text::measureText(label->formattedLabel(), font);
    largest = std::max(largest, heights ? size.height : size.width);
  }
  return largest;
}
}  // namespace

double KRCartesianAxisLabelsRenderer::measureHorizontalLabels() const {
  return largestLabelExtent(axis_.lock().get(), true);
}

double KRCartesianAxisLabelsRenderer::measureVerticalLabels() const {
  return largestLabelExtent(axis_.lock().get(), false);
}

}  // namespace kr
