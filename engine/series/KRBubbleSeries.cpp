/*
 * Turns the points' sizes into circles: the sizes are kept as plain numbers beside the points,
 * their largest magnitude sets the scale, and each segment gets a radius between the two radius
 * settings. Reloads, insertions and removals adjust the size list, and syncSizeValues rebuilds it
 * when the counts differ. Setting changes are applied to the existing segments in place, using the
 * maximum stored at their creation. For the animation, animationForSegmentsLayer draws a random
 * grow time for each animating mark and drawSegmentInAnimationFrame looks it up by the segment's
 * index.
 */
#include "engine/series/KRBubbleSeries.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRSegmentAnimations.h"
#include "engine/series/KRBubbleSegment.h"
#include "engine/series/KRScatterSeries.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Layer.h"
#include "platform/animation/TimingFunction.h"
#include "platform/foundation/Random.h"
#include "platform/graphics/Context.h"

namespace kr {

namespace {

// A size scales a bubble when it is a number that is neither NaN nor infinite;
// anything else reads as NaN.
double usableBubbleSize(const plat::ns::Value& size) {
  if (!size.isNumber() || plat::ns::isMissingNumber(size)) return std::nan("");
  return size.doubleValue();
}

}  // namespace

KRBubbleSeries::KRBubbleSeries() : borderColor_(plat::cg::Color::clearColor()) {}

KRBubbleSeries::~KRBubbleSeries() = default;

KRSeriesKindTraits KRBubbleSeries::kindTraits() const {
  KRSeriesKindTraits traits = KRXyDataSeries::kindTraits();
  traits.scatterOrBubble = true;
  traits.bubble = true;
  traits.centredAutoLabel = true;
  return traits;
}

// ---- Settings -------------------------------------------------------------------------------

void KRBubbleSeries::afterSettingChange(std::string_view key) {
  // The chart is flagged before the observer call, so its refresh is already requested when the
  // segments are updated and the redraw is asked for.
  if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
  notifyObserverForKey(key);
}

void KRBubbleSeries::setMinimumRadius(double radius) {
  // NaN never equals itself; without the second test, setting NaN over NaN would count as a change
  // each time.
  if (minimumRadius_ == radius || (std::isnan(radius) && std::isnan(minimumRadius_))) return;
  minimumRadius_ = radius;
  afterSettingChange(kMinimumRadiusKey);
}

void KRBubbleSeries::setMaximumRadius(double radius) {
  if (maximumRadius_ == radius || (std::isnan(radius) && std::isnan(maximumRadius_))) return;
  maximumRadius_ = radius;
  afterSettingChange(kMaximumRadiusKey);
}

void KRBubbleSeries::setBorderWidth(double width) {
  if (borderWidth_ == width || (std::isnan(width) && std::isnan(borderWidth_))) return;
  borderWidth_ = width;
  afterSettingChange(kBorderWidthKey);
}

void KRBubbleSeries::setBorderColor(plat::cg::ColorRef color) {
  if (borderColor_ == color) return;
  borderColor_ = std::move(color);
  afterSettingChange(kBorderColorKey);
}

plat::ns::Random& KRBubbleSeries::random() const {
  return random_ ? *random_ : plat::ns::Random::shared();
}

// ---- Sizes ----------------------------------------------------------------------------------

void KRBubbleSeries::calculateMaximumSizeValue() {
  double maximum = 0;
  for (const double size : sizeValues()) {
    const double magnitude = std::fabs(size);
    // NaN never compares greater.
    if (magnitude > maximum) maximum = magnitude;
  }
  // Stays 0 when every size is NaN or 0, which radiusForSize takes as having nothing to scale by.
  maximumSizeValue_ = maximum;
}

double KRBubbleSeries::radiusForSize(double size) const {
  const double value = size;
  if (std::isnan(value) || maximumSizeValue_ == 0) return std::nan("");
  const double minR = plat::cg::finiteOrZero(minimumRadius_);
  const double maxR = plat::cg::finiteOrZero(maximumRadius_);
  // With radii 10 and 30 and a maximum of 50, a size of -25 gives 10 + 20 * 0.5 = 20. The zero
  // maximum has to be ruled out above, since the division would otherwise yield NaN or infinity.
  return minR + (maxR - minR) * std::fabs(value / maximumSizeValue_);
}

void KRBubbleSeries::syncSizeValues() {
  const auto& points = dataPoints();
  // Equal counts are taken to mean the list is in step; the values themselves are not compared.
  if (sizeValues_.size() == points.size()) return;
  sizeValues_.clear();
  sizeValues_.reserve(points.size());
  for (const auto& point : points)
    sizeValues_.push_back(usableBubbleSize(point->size()));
}

// ---- Loading --------------------------------------------------------------------------------

void KRBubbleSeries::generatePoints() {
  KRXyDataSeries::generatePoints();
  // Cleared first because syncSizeValues looks only at the counts: a reload with as many points as
  // before would otherwise keep the old sizes.
  sizeValues_.clear();
  syncSizeValues();
}

void KRBubbleSeries::insertPointEntries(std::size_t at, const KRChartDataPoint& point) {
  KRXyDataSeries::insertPointEntries(at, point);
  // A single insertion is right only if the list is exactly one short of the stored points. With 5
  // sizes and 6 stored points the new size goes in at its place; with 6 and 6 the list was already
  // rebuilt, and inserting would shift every later size by one.
  if (at <= sizeValues_.size() && sizeValues_.size() + 1 == storedPointCount()) {
    sizeValues_.insert(sizeValues_.begin() + static_cast<std::ptrdiff_t>(at),
                       usableBubbleSize(point.size()));
  } else {
    // A reload inside the data source's answer rebuilt everything; re-read then.
    syncSizeValues();
  }
}

void KRBubbleSeries::erasePointEntries(std::size_t first, std::size_t count) {
  KRXyDataSeries::erasePointEntries(first, count);
  // Sizes out of step are read again whole when next needed.
  if (first + count > sizeValues_.size()) return;
  const auto from = sizeValues_.begin() + static_cast<std::ptrdiff_t>(first);
  sizeValues_.erase(from, from + static_cast<std::ptrdiff_t>(count));
}

// ---- Segments -------------------------------------------------------------------------------

void KRBubbleSeries::createSegments() {
  // The order matters: the maximum is taken over sizes that are in step with the points, and
  // radiusForSize divides by it for each segment made below.
  syncSizeValues();
  calculateMaximumSizeValue();
  const auto count = static_cast<std::int64_t>(dataPointCount());
  auto& list = segments();
  // New segments are appended and nothing here clears the list, so segments already in it would
  // stay ahead of the new ones and shift the positions that radiusAtIndex relies on.
  list.reserve(list.size() + static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    list.push_back(
        createBubbleSegmentWithXYSizeIndex(xPositionAtIndex(i), yValues()[at], sizeValues_[at], i));
  }
}

std::shared_ptr<KRBubbleSegment> KRBubbleSeries::createBubbleSegmentWithXYSizeIndex(
    double x, double y, double size, std::int64_t index) {
  auto segment = std::make_shared<KRBubbleSegment>();
  segment->setX(x);
  segment->setBorderColor(borderColor_);
  segment->setBorderWidth(borderWidth_);
  segment->setAlpha(alpha());
  segment->setColor(colorForSegmentIndex(index));
  // Passed as a weak reference: the series owns its segments, and an owning reference back would
  // form a cycle.
  segment->setSeries(weak_from_this());
  segment->setIndex(index);
  // An unusable x or y marks the segment empty and leaves its y at 0. The radius is still worked
  // out below, so either cause alone is enough to make the segment empty, and nothing later in
  // this method undoes it.
  if (!std::isfinite(x) || !std::isfinite(y)) {
    segment->setEmpty(true);
  } else {
    segment->setY(y);
  }
  const double radius = radiusForSize(size);
  if (std::isnan(radius)) {
    segment->setEmpty(true);
  } else {
    segment->setSegmentRadius(radius);
    // Replaces the colour set from the index above, so it has to come after it.
    if (enableDataPointSelection() && selectedDataPointIndex() == index) {
      segment->setColor(selectedDataPointColor());
    }
  }
  return segment;
}

std::shared_ptr<KRChartSegment> KRBubbleSeries::createSegmentInstance() {
  return std::make_shared<KRBubbleSegment>();
}

// ---- Animation ------------------------------------------------------------------------------

std::shared_ptr<plat::ca::Animation> KRBubbleSeries::animationForSegment(KRChartSegment& segment) {
  auto none = KRXyDataSeries::animationForSegment(segment);
  if (!segment.enableAnimation()) return none;
  const double duration = segment.animationDuration();
  auto grow = plat::ca::BasicAnimation::animationWithKeyPath(
      std::string(plat::ca::LayerKeys::kTransformScale));
  grow->setTimingFunction(plat::ca::TimingFunction::linear());
  grow->setRemovedOnCompletion(false);
  grow->setFillMode(plat::ca::FillMode::Both);
  grow->setFromValue(0.0);
  grow->setToValue(1.0);
  // With a duration of 2 the bubble grows for between 1 and 2 seconds, while the group lasts the
  // full 2. Filling both ways holds a bubble that finishes early at full size until the group
  // ends.
  grow->setDuration(
      randomFloatBetweenAnd(static_cast<float>(duration / 2), static_cast<float>(duration)));
  auto group = plat::ca::AnimationGroup::animation();
  group->setAnimations({std::shared_ptr<plat::ca::Animation>(grow)});
  group->setDuration(duration);
  group->setTimingFunction(plat::ca::TimingFunction::linear());
  group->setRemovedOnCompletion(false);
  group->setFillMode(plat::ca::FillMode::Both);
  return group;
}

std::shared_ptr<plat::ca::Animation> KRBubbleSeries::animationForSegmentsLayer(
    plat::ca::Layer& layer) {
  (void)layer;
  const auto& list = segments();
  // Resets every entry to 0, so a mark skipped in the loop has no grow time left over from an
  // earlier run and is drawn at full size.
  markGrowTimes_.assign(list.size(), 0.0f);
  for (std::size_t k = 0; k < list.size(); ++k) {
    const auto& segment = list[k];
    if (!segment || segment->isEmpty() || !segment->enableAnimation()) continue;
    const auto duration = static_cast<float>(segment->animationDuration());
    markGrowTimes_[k] = randomFloatBetweenAnd(duration / 2, duration);
  }
  // Linear, because drawSegmentInAnimationFrame multiplies the progress by the duration to get the
  // elapsed time.
  return KRProgressAnimation(animationDuration(), plat::ca::TimingFunction::linear());
}

void KRBubbleSeries::drawSegmentInAnimationFrame(KRChartSegment& segment,
                                                 plat::cg::Context& context) {
  // A negative index is raised to 0, as the unsigned cast would turn it into a huge number. An
  // index beyond the stored times reads as 0, which means full size.
  const auto k = static_cast<std::size_t>(std::max<std::int64_t>(segment.index(), 0));
  const double grow = k < markGrowTimes_.size() ? markGrowTimes_[k] : 0.0;
  // Halfway through a duration of 2, elapsed is 1; with a grow time of 1.6 the scale is 0.625.
  const double elapsed = segmentsAnimationRatio() * segment.animationDuration();
  // Linear, and held at full size once over.
  const double scale = grow > 0 ? std::min(1.0, elapsed / grow) : 1.0;
  const plat::cg::Rect& box = segment.segmentBounds();
  segment.drawSegmentScaledAbout(
      context, {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2}, scale,
      scale);
}

float KRBubbleSeries::randomFloatBetweenAnd(float a, float b) const {
  return a + (b - a) * static_cast<float>(random().fraction31());
}

// ---- Labels ---------------------------------------------------------------------------------

double KRBubbleSeries::radiusAtIndex(std::int64_t index) const {
  const auto& list = segments();
  // Without a segment at the index the radius reads as 0, so a label is placed as if around a bare
  // point.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return 0;
  const auto* bubble =
      dynamic_cast<const KRBubbleSegment*>(list[static_cast<std::size_t>(index)].get());
  return bubble ? bubble->segmentRadius() : 0.0;
}

plat::cg::Point KRBubbleSeries::calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
    double x, double y, std::int64_t index, plat::cg::Size size, float angle) {
  const double r = radiusAtIndex(index);
  return KRMarkLabelPlacement::connectorStart(*this, x, y, size, angle, r, r);
}

plat::cg::Point
KRBubbleSeries::calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t index, plat::cg::Size size) {
  // The final flag is all that separates this inner placement from the outer one below.
  return KRMarkLabelPlacement::labelOrigin(*this, x, y, size, radiusAtIndex(index), true);
}

plat::cg::Point
KRBubbleSeries::calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t index, plat::cg::Size size) {
  return KRMarkLabelPlacement::labelOrigin(*this, x, y, size, radiusAtIndex(index), false);
}

// ---- Change handling and hit tests ----------------------------------------------------------

void KRBubbleSeries::notifyObserverForKey(std::string_view key) {
  const bool radius = key == kMinimumRadiusKey || key == kMaximumRadiusKey;
  if (!radius && key != kBorderColorKey && key != kBorderWidthKey) {
    KRXyDataSeries::notifyObserverForKey(key);
    return;
  }
  auto& list = segments();
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto* bubble = dynamic_cast<KRBubbleSegment*>(list[i].get());
    if (!bubble) continue;
    if (radius) {
      // Sizes are looked up by segment position, which works because createSegments adds one
      // segment per point in point order. An empty segment is passed over, since a new radius
      // would not make it drawable.
      if (bubble->isEmpty() || i >= sizeValues().size()) continue;
      // The stored maximum: a radius change does not look at the sizes again.
      const double r = radiusForSize(sizeValues()[i]);
      if (!std::isnan(r)) bubble->setSegmentRadius(r);
    } else if (key == kBorderColorKey) {
      bubble->setBorderColor(borderColor_);
    } else {
      bubble->setBorderWidth(borderWidth_);
    }
  }
  setRequiredSeriesRefresh(true);
  needsDisplay();
}

std::int64_t KRBubbleSeries::dataPointIndexAtPoint(plat::cg::Point location) {
  return KRMarkLabelPlacement::topmostHit(*this, location);
}

}  // namespace kr
