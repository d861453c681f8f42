/*
 * Builds the animations that segments and whole series run while they appear, and returns them for
 * the caller to attach. Two of the builders also prepare the layer they are given, because their
 * key paths only work with a certain anchor, position or transform; the whole-series growth only
 * reads its layer, and the progress animation needs none. The growths pair a scale with a position
 * move in a group: both parts run linearly and the group alone eases, so the two stay in step.
 * Each result fills both ways and stays after completion, which keeps its end value in force.
 */
#include "engine/core/KRSegmentAnimations.h"

#include <cmath>
#include <string_view>

#include "platform/animation/Animation.h"
#include "platform/animation/Layer.h"
#include "platform/animation/TimingFunction.h"
#include "platform/animation/Transaction.h"

namespace kr {

std::shared_ptr<plat::ca::Animation> KRRevealAnimation(plat::ca::Layer& layer,
                                                       const plat::cg::Rect& bounds,
                                                       bool transposed, bool inversed,
                                                       double duration) {
  const double w = bounds.size.width;
  const double h = bounds.size.height;
  // The anchor and position are set inside a transaction with actions disabled, so that they take
  // effect at once instead of starting implicit animations that would run against the reveal.
  // Every branch has to finish its layer changes before the commit below.
  plat::ca::Transaction::begin();
  plat::ca::Transaction::setDisableActions(true);
  layer.setAnchorPoint({0, 0});
  layer.setPosition({0, 0});
  std::shared_ptr<plat::ca::BasicAnimation> animation;
  // The layer is pinned at its top left corner here and the bounds origin stays at 0, so animating
  // the width alone uncovers the drawing from left to right.
  if (!transposed && !inversed) {
    animation = plat::ca::BasicAnimation::animationWithKeyPath("bounds.size.width");
    animation->setFromValue(plat::ca::AnimationValue(0.0));
    animation->setToValue(plat::ca::AnimationValue(w));
  } else if (!transposed) {
    // Pinned by its right edge at x = w, the layer must move its bounds origin along with its
    // width, or the drawing would slide as it is uncovered. With w = 200, the halfway bounds start
    // at 100 and are 100 wide, and show at 100 to 200: the content stays in place while the left
    // edge travels left.
    layer.setAnchorPoint({1, 0});
    layer.setPosition({w, 0});
    animation = plat::ca::BasicAnimation::animationWithKeyPath("bounds");
    animation->setFromValue(plat::ca::AnimationValue(plat::cg::Rect{w, 0, 0, h}));
    animation->setToValue(plat::ca::AnimationValue(plat::cg::Rect{0, 0, w, h}));
  } else if (!inversed) {
    // The same pairing along y: the bottom edge is held at y = h while the bounds origin runs from
    // h to 0. With h = 100, the halfway bounds begin at 50 with height 50 and cover 50 to 100.
    layer.setAnchorPoint({0, 1});
    layer.setPosition({0, h});
    animation = plat::ca::BasicAnimation::animationWithKeyPath("bounds");
    animation->setFromValue(plat::ca::AnimationValue(plat::cg::Rect{0, h, w, 0}));
    animation->setToValue(plat::ca::AnimationValue(plat::cg::Rect{0, 0, w, h}));
  } else {
    // Growth from the top needs no other anchor than the corner set above, so the height alone is
    // animated.
    animation = plat::ca::BasicAnimation::animationWithKeyPath("bounds.size.height");
    animation->setFromValue(plat::ca::AnimationValue(0.0));
    animation->setToValue(plat::ca::AnimationValue(h));
  }
  plat::ca::Transaction::commit();
  animation->setDuration(duration);
  animation->setTimingFunction(plat::ca::TimingFunction::easeInEaseOut());
  animation->setRemovedOnCompletion(false);
  animation->setFillMode(plat::ca::FillMode::Both);
  return animation;
}

std::shared_ptr<plat::ca::Animation> KRGrowAnimation(plat::ca::Layer& layer,
                                                     const plat::cg::Rect& bounds, double baseline,
                                                     bool transposed, double duration) {
  // Checked before the layer is touched, so a refused call leaves its anchor and transform as they
  // were.
  if (!std::isfinite(baseline) || !std::isfinite(bounds.origin.x) ||
      !std::isfinite(bounds.origin.y) || !std::isfinite(bounds.size.width) ||
      !std::isfinite(bounds.size.height)) {
    return nullptr;
  }
  double farEdge = 0;
  std::string_view positionKey;
  std::string_view scaleKey;
  if (transposed) {
    // The edge with the larger coordinate, whichever way the size points: x = 30 with width 20 and
    // x = 50 with width -20 both give 50.
    farEdge = bounds.size.width >= 0 ? bounds.origin.x + bounds.size.width : bounds.origin.x;
    // The layer's own transform stays collapsed along the value direction; the full size at the
    // end comes from the scale animation's kept end value. Taking the animation off without
    // resetting the transform brings the collapsed state back.
    layer.setAffineTransform(plat::cg::AffineTransform::scale(0, 1));
    layer.setAnchorPoint({1, 0.5});
    positionKey = plat::ca::LayerKeys::kPositionX;
    scaleKey = plat::ca::LayerKeys::kTransformScaleX;
  } else {
    farEdge = bounds.size.height >= 0 ? bounds.origin.y + bounds.size.height : bounds.origin.y;
    layer.setAffineTransform(plat::cg::AffineTransform::scale(1, 0));
    // With the anchor on the bottom edge, the animated position is that edge's place. For a column
    // from 100 to 160 under a baseline at 100, halfway the position is 130 and the scale 0.5, so
    // it covers 100 to 130. A column standing on its baseline has equal start and end positions
    // and only scales.
    layer.setAnchorPoint({0.5, 1});
    positionKey = plat::ca::LayerKeys::kPositionY;
    scaleKey = plat::ca::LayerKeys::kTransformScaleY;
  }
  const auto& linear = plat::ca::TimingFunction::linear();

  auto position = plat::ca::BasicAnimation::animationWithKeyPath(std::string(positionKey));
  position->setTimingFunction(linear);
  // Both ends are rounded to single precision before they are stored as doubles, so a baseline
  // equal to the far edge still gives no movement.
  position->setFromValue(static_cast<double>(static_cast<float>(baseline)));
  position->setToValue(static_cast<double>(static_cast<float>(farEdge)));
  position->setDuration(duration);
  position->setFillMode(plat::ca::FillMode::Both);

  auto scale = plat::ca::BasicAnimation::animationWithKeyPath(std::string(scaleKey));
  scale->setTimingFunction(linear);
  scale->setFromValue(0.0);
  scale->setToValue(1.0);
  scale->setDuration(duration);
  scale->setFillMode(plat::ca::FillMode::Both);

  auto group = plat::ca::AnimationGroup::animation();
  group->setAnimations({scale, position});
  // The easing belongs here only; easing the children as well would apply the curve twice.
  group->setTimingFunction(plat::ca::TimingFunction::easeInEaseOut());
  group->setRemovedOnCompletion(false);
  group->setFillMode(plat::ca::FillMode::Both);
  group->setDuration(duration);
  return group;
}

std::shared_ptr<plat::ca::Animation> KRProgressAnimation(
    double duration, const std::shared_ptr<const plat::ca::TimingFunction>& timing) {
  // The key path names the series' own progress value rather than a geometry property, so this
  // animation moves nothing until something draws from that value.
  auto progress =
      plat::ca::BasicAnimation::animationWithKeyPath(std::string(kKRSegmentsProgressKey));
  progress->setFromValue(0.0);
  progress->setToValue(1.0);
  progress->setDuration(duration);
  progress->setTimingFunction(timing);
  progress->setRemovedOnCompletion(false);
  progress->setFillMode(plat::ca::FillMode::Both);
  return progress;
}

std::shared_ptr<plat::ca::Animation> KRGrowLayerAnimation(const plat::ca::Layer& layer,
                                                          double baseline, bool transposed,
                                                          double duration) {
  const plat::cg::Rect& bounds = layer.bounds();
  // Worked along y with position 50, anchor 0.5, origin 0, size 100 and baseline 80: the start is
  // 50 + 80 - 0 - 50 = 80. A point at 20 in the bounds ends at 20 in the superlayer; halfway the
  // position is 65 and the scale 0.5, which puts it at 65 + 0.5 * (20 - 50) = 50, midway between
  // 80 and 20.
  const double origin = transposed ? bounds.origin.x : bounds.origin.y;
  const double size = transposed ? bounds.size.width : bounds.size.height;
  const double anchor = transposed ? layer.anchorPoint().x : layer.anchorPoint().y;
  const double position = transposed ? layer.position().x : layer.position().y;
  // Where the baseline lies in the superlayer: the layer's position starts there and ends where
  // it stands, while the scale runs from 0 to 1, so that every point moves from the baseline
  // to its place by the same share.
  const double start = position + baseline - origin - anchor * size;
  // A baseline, origin or anchor that is not finite shows up in the start, since it makes the
  // whole sum infinite or not a number.
  if (!std::isfinite(start) || !std::isfinite(position) || !std::isfinite(size)) return nullptr;
  const auto& linear = plat::ca::TimingFunction::linear();
  auto move = plat::ca::BasicAnimation::animationWithKeyPath(
      std::string(transposed ? plat::ca::LayerKeys::kPositionX : plat::ca::LayerKeys::kPositionY));
  move->setTimingFunction(linear);
  move->setFromValue(start);
  // The move ends at the layer's present position, so the kept end value agrees with the layer's
  // own.
  move->setToValue(position);
  move->setDuration(duration);
  move->setFillMode(plat::ca::FillMode::Both);

  auto scale = plat::ca::BasicAnimation::animationWithKeyPath(std::string(
      transposed ? plat::ca::LayerKeys::kTransformScaleX : plat::ca::LayerKeys::kTransformScaleY));
  scale->setTimingFunction(linear);
  scale->setFromValue(0.0);
  scale->setToValue(1.0);
  scale->setDuration(duration);
  scale->setFillMode(plat::ca::FillMode::Both);

  auto group = plat::ca::AnimationGroup::animation();
  group->setAnimations({scale, move});
  group->setTimingFunction(plat::ca::TimingFunction::easeInEaseOut());
  group->setRemovedOnCompletion(false);
  group->setFillMode(plat::ca::FillMode::Both);
  group->setDuration(duration);
  return group;
}

}  // namespace kr
