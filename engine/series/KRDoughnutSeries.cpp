/*
 * Supplies what a ring needs beyond a pie: the slice class, the two radii and the sweep
 * animations. The radii are worked out from the current layer frame and coefficients at every
 * call, and the slices ask for them when they are placed.
 */
#include "engine/series/KRDoughnutSeries.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRSegmentAnimations.h"
#include "engine/series/KRDoughnutSegment.h"
#include "platform/animation/Animation.h"
#include "platform/animation/TimingFunction.h"

namespace kr {

void KRDoughnutSeries::setDoughnutCoefficient(float coefficient) {
  // NaN compares unequal even to itself, so without the finite check it would be stored and
  // announced on every call.
  if (!std::isfinite(coefficient) || doughnutCoefficient_ == coefficient) return;
  willChangeValueForKey(kDoughnutCoefficientKey);
  doughnutCoefficient_ = coefficient;
  didChangeValueForKey(kDoughnutCoefficientKey);
}

std::shared_ptr<KRChartSegment> KRDoughnutSeries::createSegmentInstance() {
  return std::make_shared<KRDoughnutSegment>();
}

std::shared_ptr<plat::ca::Animation> KRDoughnutSeries::animationForSegment(
    KRChartSegment& segment) {
  // The pie's scale animation is not the ring's.
  auto animation = KRCircularSeries::animationForSegment(segment);
  // An animation from the circular base wins; the ratio is only the fallback for a segment with
  // its animation on.
  if (animation || !segment.enableAnimation()) return animation;
  auto ratio = plat::ca::BasicAnimation::animationWithKeyPath(
      std::string(KRAnimationLayer::kAnimationRatioKey));
  ratio->setFromValue(0.0);
  ratio->setToValue(1.0);
  ratio->setDuration(segment.animationDuration());
  ratio->setTimingFunction(plat::ca::TimingFunction::easeOut());
  // Holds the ratio at 0 before the start and at 1 after the end while the animation stays
  // attached.
  ratio->setFillMode(plat::ca::FillMode::Both);
  return ratio;
}

std::shared_ptr<plat::ca::Animation> KRDoughnutSeries::animationForSegmentsLayer(
    plat::ca::Layer& layer) {
  (void)layer;
  return KRProgressAnimation(animationDuration(), plat::ca::TimingFunction::linear());
}

void KRDoughnutSeries::calculateRadiusInnerRadiusAndCenterPointWithExplode(float& radius,
                                                                           float& innerRadius,
                                                                           plat::cg::Point& centre,
                                                                           bool explode) const {
  (void)explode;
  const plat::cg::Size size = layerFrame().size;
  const float circular = validateCoefficientValue(circularCoefficient());
  const float hole = validateCoefficientValue(doughnutCoefficient_);
  // The shorter side decides, so the ring fits the layer. A 300 by 200 layer with coefficients 0.8
  // and 0.4 gives side 200, radius 100 x 0.8 = 80 and innerRadius 200 x 0.8 x 0.4 x 0.5 = 32.
  const auto side = static_cast<float>(std::min(size.width, size.height));
  radius = side / 2 * circular;
  innerRadius = side * circular * hole * 0.5f;
  centre = center();
}

}  // namespace kr
