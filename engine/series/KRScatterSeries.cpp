/*
 * Draws each point as an ellipse of one common size, and holds the label placement and hit search
 * that work on any series passed in. createSegments builds one mark per point with the series'
 * look copied into it, so a later change of size or border is pushed into the existing marks by
 * notifyObserverForKey. Marks can grow in two ways, with an animation for each segment or frame by
 * frame in one layer; for the latter, animationForSegmentsLayer draws the random grow times that
 * drawSegmentInAnimationFrame then reads by segment index. Label methods take half the mark's size
 * as their clearance.
 */
#include "engine/series/KRScatterSeries.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRSegmentAnimations.h"
#include "engine/series/KRScatterSegment.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Layer.h"
#include "platform/animation/TimingFunction.h"
#include "platform/foundation/Random.h"
#include "platform/graphics/Context.h"

namespace kr {

namespace {

// A size setting that is not finite draws and hits as 0.
using plat::cg::finiteOrZero;

}  // namespace

// ---- Shared label placement and hit search ------------------------------------------------

plat::cg::Point KRMarkLabelPlacement::connectorStart(const KRSeries& series, double x, double y,
                                                     plat::cg::Size labelSize, float angle,
                                                     double a, double b) {
  // The marker is used without a check, so the series must have one.
  const auto& style = series.dataMarker()->labelStyle();
  const KRDataMarkerLabelPosition position =
      style ? style->labelPosition() : KRDataMarkerLabelPosition::Auto;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // A point on the ellipse with half-axes a and b. With a 10 and b 5, an angle of 0 gives x + 10
  // and 90 degrees gives y + 5; between these the angle is the ellipse's parameter, not the true
  // direction from the centre.
  if (position == KRDataMarkerLabelPosition::Outer) return {x + c * a, y + s * b};
  if (position == KRDataMarkerLabelPosition::Inner) {
    const double halfLabel = labelSize.height / 2;
    // Both half-axes shrink by half the label height: 20 and 15 with a label 10 high become 15 and
    // 10. When b leaves no room for that, the connector starts at the centre, as it does for the
    // remaining positions.
    if (b - halfLabel > 0) return {x + c * (a - halfLabel), y + s * (b - halfLabel)};
  }
  return {x, y};
}

plat::cg::Point KRMarkLabelPlacement::labelOrigin(const KRSeries& series, double x, double y,
                                                  plat::cg::Size labelSize, double halfHeight,
                                                  bool inner) {
  const auto& marker = series.dataMarker();
  const auto& style = marker->labelStyle();
  const auto& connector = marker->connectorLineStyle();
  const double connectorHeight = connector ? connector->connectorHeight() : 0.0;
  double pad = 0;
  double clearance = 0;
  // A connector already separates label and mark, so padding and the mark's half height count only
  // without one.
  if (connectorHeight <= 0) {
    pad = style ? style->labelPadding() : 0.0;
    clearance = halfHeight;
  }
  double halfBorder = 0;
  double margins = 0;
  // A custom view gets no allowance for the style's border and margins.
  if (style && !series.isCustomView()) {
    halfBorder = style->borderWidth() / 2.0;
    margins = style->margin().top + style->margin().bottom;
  }
  // Example with y 100, label height 20, half height 10, border 2, margins 4 and 4, padding 5: the
  // gap is 1 + 4 + 5 = 10. The outer label starts at 60 and ends at 80, 10 above the mark's top at
  // 90; the inner one starts at 100, 10 below that top.
  const double gap = halfBorder + margins / 2 + pad;
  const double originX = x - labelSize.width / 2;
  if (inner) return {originX, y + gap - clearance};
  return {originX, y - labelSize.height - gap - clearance};
}

std::int64_t KRMarkLabelPlacement::topmostHit(const KRSeries& series, plat::cg::Point location) {
  const plat::cg::Rect& frame = series.layerFrame();
  // hitTest expects points relative to the series layer: (110, 60) with a frame origin of (10, 20)
  // becomes (100, 40).
  const plat::cg::Point local(location.x - frame.origin.x, location.y - frame.origin.y);
  const auto& list = series.segments();
  // Searched from the back, so where marks overlap the one later in the list wins.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->isEmpty()) continue;
    const std::int64_t index = (*it)->hitTest(local);
    if (index >= 0) return index;
  }
  // A miss is the point count plus 1, not -1: with 5 points, hits are 0 to 4 and a miss is 6.
  // Callers have to compare against the count.
  return static_cast<std::int64_t>(series.dataPointCount()) + 1;
}

// ---- KRScatterSeries --------------------------------------------------------------------------

KRScatterSeries::KRScatterSeries() : borderColor_(plat::cg::Color::clearColor()) {
  // Marks are translucent by default, so overlapping ones show through each other.
  setAlpha(0.6f);
  dataMarker()->setUseSeriesPalette(false);
}

KRScatterSeries::~KRScatterSeries() = default;

KRSeriesKindTraits KRScatterSeries::kindTraits() const {
  KRSeriesKindTraits traits = KRXyDataSeries::kindTraits();
  traits.scatterOrBubble = true;
  // The raw setting may be NaN or infinite, so the traits carry the same cleaned value that the
  // marks get.
  traits.scatterHeight = finiteOrZero(scatterHeight_);
  return traits;
}

void KRScatterSeries::setScatterWidth(double width) {
  // NaN never equals itself, so without the second test setting NaN again would announce a change
  // each time. Values that are not finite are kept here and turned into 0 where they are used.
  if (scatterWidth_ == width || (std::isnan(width) && std::isnan(scatterWidth_))) return;
  willChangeValueForKey(kScatterWidthKey);
  scatterWidth_ = width;
  didChangeValueForKey(kScatterWidthKey);
}

void KRScatterSeries::setScatterHeight(double height) {
  if (scatterHeight_ == height || (std::isnan(height) && std::isnan(scatterHeight_))) return;
  willChangeValueForKey(kScatterHeightKey);
  scatterHeight_ = height;
  didChangeValueForKey(kScatterHeightKey);
}

void KRScatterSeries::setBorderWidth(double width) {
  // The border width reaches the marks uncleaned; KRFillAndStrokeMarkEllipse skips the outline
  // when it is not finite or not above 0.
  if (borderWidth_ == width || (std::isnan(width) && std::isnan(borderWidth_))) return;
  willChangeValueForKey(kBorderWidthKey);
  borderWidth_ = width;
  didChangeValueForKey(kBorderWidthKey);
}

void KRScatterSeries::setBorderColor(plat::cg::ColorRef color) {
  if (borderColor_ == color) return;
  willChangeValueForKey(kBorderColorKey);
  borderColor_ = std::move(color);
  didChangeValueForKey(kBorderColorKey);
}

plat::ns::Random& KRScatterSeries::random() const {
  return random_ ? *random_ : plat::ns::Random::shared();
}

void KRScatterSeries::createSegments() {
  const auto count = static_cast<std::int64_t>(dataPointCount());
  auto& list = segments();
  // Marks are appended, so the list must start empty for positions to match point indexes, on
  // which markSizeAtIndex and the grow times depend.
  list.reserve(list.size() + static_cast<std::size_t>(count));
  // The y list is indexed without a check and must hold at least dataPointCount values.
  for (std::int64_t i = 0; i < count; ++i) {
    // Data units: the index for an indexed series, else the x reading.
    list.push_back(createScatterSegmentWithXYIndex(xPositionAtIndex(i),
                                                   yValues()[static_cast<std::size_t>(i)], i));
  }
}

std::shared_ptr<KRScatterSegment> KRScatterSeries::createScatterSegmentWithXYIndex(
    double x, double y, std::int64_t index) {
  auto segment = createScatterSegment();
  segment->setX(x);
  segment->setColor(colorForSegmentIndex(index));
  // A weak reference: the mark finds its centre through the series, and falls back to the origin
  // once the series is gone.
  segment->setSeries(weak_from_this());
  segment->setBorderWidth(borderWidth_);
  segment->setBorderColor(borderColor_);
  segment->setAlpha(alpha());
  segment->setScatterWidth(finiteOrZero(scatterWidth_));
  segment->setScatterHeight(finiteOrZero(scatterHeight_));
  segment->setIndex(index);
  // A point with an unusable coordinate still gets a mark, only an empty one, so later points keep
  // their positions. Its y stays 0.
  if (!std::isfinite(y) || !std::isfinite(x)) {
    segment->setEmpty(true);
  } else {
    segment->setY(y);
  }
  // Has to follow the setColor above, which would otherwise overwrite the selection colour.
  if (enableDataPointSelection() && selectedDataPointIndex() == index) {
    segment->setColor(selectedDataPointColor());
  }
  return segment;
}

std::shared_ptr<KRScatterSegment> KRScatterSeries::createScatterSegment() {
  return std::make_shared<KRScatterSegment>();
}

std::shared_ptr<KRChartSegment> KRScatterSeries::createSegmentInstance() {
  return createScatterSegment();
}

std::shared_ptr<plat::ca::Animation> KRScatterSeries::animationForSegment(KRChartSegment& segment) {
  auto none = KRXyDataSeries::animationForSegment(segment);
  if (!segment.enableAnimation()) return none;
  const double duration = segment.animationDuration();
  auto grow = plat::ca::BasicAnimation::animationWithKeyPath(
      std::string(plat::ca::LayerKeys::kTransformScale));
  grow->setTimingFunction(plat::ca::TimingFunction::easeIn());
  grow->setRemovedOnCompletion(false);
  // Backwards fill shows the starting scale of 0 before the animation begins; afterwards the
  // layer's own scale applies, so the mark stays at full size.
  grow->setFillMode(plat::ca::FillMode::Backwards);
  grow->setFromValue(0.0);
  grow->setToValue(1.0);
  // Each mark gets its own grow time inside the group's full duration, so marks reach full size at
  // different moments.
  grow->setDuration(randomFloatBetweenAnd(0.05f, static_cast<float>(duration)));
  auto group = plat::ca::AnimationGroup::animation();
  group->setAnimations({std::shared_ptr<plat::ca::Animation>(grow)});
  group->setDuration(duration);
  // The group eases its time and the scale eases again within it; drawSegmentInAnimationFrame
  // reproduces this double easing.
  group->setTimingFunction(plat::ca::TimingFunction::easeIn());
  group->setRemovedOnCompletion(false);
  group->setFillMode(plat::ca::FillMode::Backwards);
  return group;
}

std::shared_ptr<plat::ca::Animation> KRScatterSeries::animationForSegmentsLayer(
    plat::ca::Layer& layer) {
  (void)layer;
  const auto& list = segments();
  // Resets all times to 0, which the frame drawing takes as full size from the start. Skipped
  // segments keep that 0.
  markGrowTimes_.assign(list.size(), 0.0f);
  for (std::size_t k = 0; k < list.size(); ++k) {
    const auto& segment = list[k];
    if (!segment || segment->isEmpty() || !segment->enableAnimation()) continue;
    const auto duration = static_cast<float>(segment->animationDuration());
    markGrowTimes_[k] = randomFloatBetweenAnd(0.05f, duration);
  }
  // Eased like the group in animationForSegment, so the ratio read at each frame is already eased
  // time.
  return KRProgressAnimation(animationDuration(), plat::ca::TimingFunction::easeIn());
}

void KRScatterSeries::drawSegmentInAnimationFrame(KRChartSegment& segment,
                                                  plat::cg::Context& context) {
  // A negative index becomes 0 rather than wrapping to a huge unsigned value; an index past the
  // end gets a grow time of 0.
  const auto k = static_cast<std::size_t>(std::max<std::int64_t>(segment.index(), 0));
  const double grow = k < markGrowTimes_.size() ? markGrowTimes_[k] : 0.0;
  // With a duration of 1, a ratio of 0.25 and a grow time of 0.5, elapsed is 0.25 and the scale is
  // the ease-in curve at 0.5. From elapsed 0.5 on, the scale is 1.
  const double elapsed = segmentsAnimationRatio() * segment.animationDuration();
  // The mark's own grow runs on the group's eased time and eases in itself; once it is over the
  // mark stands at its full size.
  const double scale = grow > 0 && elapsed < grow
                           ? plat::ca::TimingFunction::easeIn()->evaluate(elapsed / grow)
                           : 1.0;
  // Scaling about the middle of the bounds keeps the mark's centre in place while it grows.
  const plat::cg::Rect& box = segment.segmentBounds();
  segment.drawSegmentScaledAbout(
      context, {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2}, scale,
      scale);
}

float KRScatterSeries::randomFloatBetweenAnd(float a, float b) const {
  // Linear between the ends: 0.05 and 1 with a fraction of 0.5 give 0.525. If b is below a, as
  // with a duration under 0.05, the result lies between b and a.
  return a + (b - a) * static_cast<float>(random().fraction31());
}

plat::cg::Size KRScatterSeries::markSizeAtIndex(std::int64_t index) const {
  const auto& list = segments();
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
    // The built mark's own size comes first; the series' setting serves when the index is out of
    // range or the segment is of another type.
    if (const auto* mark =
            dynamic_cast<const KRScatterSegment*>(list[static_cast<std::size_t>(index)].get())) {
      return {mark->scatterWidth(), mark->scatterHeight()};
    }
  }
  return {finiteOrZero(scatterWidth_), finiteOrZero(scatterHeight_)};
}

plat::cg::Point KRScatterSeries::calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
    double x, double y, std::int64_t index, plat::cg::Size size, float angle) {
  // Sizes are full extents while the placement works with half-axes, hence the halving.
  const plat::cg::Size mark = markSizeAtIndex(index);
  return KRMarkLabelPlacement::connectorStart(*this, x, y, size, angle, mark.width / 2,
                                              mark.height / 2);
}

plat::cg::Point
KRScatterSeries::calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t index, plat::cg::Size size) {
  return KRMarkLabelPlacement::labelOrigin(*this, x, y, size, markSizeAtIndex(index).height / 2,
                                           true);
}

plat::cg::Point
KRScatterSeries::calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t index, plat::cg::Size size) {
  return KRMarkLabelPlacement::labelOrigin(*this, x, y, size, markSizeAtIndex(index).height / 2,
                                           false);
}

void KRScatterSeries::notifyObserverForKey(std::string_view key) {
  if (key != kScatterWidthKey && key != kScatterHeightKey && key != kBorderColorKey &&
      key != kBorderWidthKey) {
    KRXyDataSeries::notifyObserverForKey(key);
    return;
  }
  // Marks are updated in place instead of rebuilt, which is enough because they read size and
  // border when they draw or are hit.
  for (const auto& segment : segments()) {
    auto* mark = dynamic_cast<KRScatterSegment*>(segment.get());
    if (!mark) continue;
    if (key == kScatterWidthKey) {
      mark->setScatterWidth(finiteOrZero(scatterWidth_));
    } else if (key == kScatterHeightKey) {
      mark->setScatterHeight(finiteOrZero(scatterHeight_));
    } else if (key == kBorderColorKey) {
      mark->setBorderColor(borderColor_);
    } else {
      mark->setBorderWidth(borderWidth_);
    }
  }
  // Reached for the four mark keys even when no segment exists yet.
  setRequiredSeriesRefresh(true);
  needsDisplay();
}

std::int64_t KRScatterSeries::dataPointIndexAtPoint(plat::cg::Point location) {
  // Gives a position in the segment list, which equals the point index because createSegments adds
  // one mark per point, empty ones included.
  return KRMarkLabelPlacement::topmostHit(*this, location);
}

}  // namespace kr
