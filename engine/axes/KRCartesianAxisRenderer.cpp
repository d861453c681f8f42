#include "engine/axes/KRCartesianAxisRenderer.h"

#include "engine/axes/KRAxis.h"

namespace kr {

KRCartesianAxisRenderer::KRCartesianAxisRenderer() = default;
KRCartesianAxisRenderer::~KRCartesianAxisRenderer() = default;

void KRCartesianAxisRenderer::setAxis(const std::weak_ptr<KRAxis>& axis) {
  axis_ = axis;
}

plat::cg::Size KRCartesianAxisRenderer::computeSize(plat::cg::Size size) {
  const auto axis = axis_.lock();
  if (!axis) return {};
  axis->setInnerPadding(0);
  return axis->isVertical() ? plat::cg::Size(0, size.height) : plat::cg::Size(size.width, 0);
}

void KRCartesianAxisRenderer::updateOffsetsWithTitleSizeLabelsSizeAxisDesiredSizeTickSize(float,
                                                                                          float,
                                                                                          float,
                                                                                          float) {}

void KRCartesianAxisRenderer::drawInContext(plat::cg::Context&) {}

void KRCartesianAxisRenderer::drawGridLinesInContext(plat::cg::Context&) {}

}  // namespace kr
