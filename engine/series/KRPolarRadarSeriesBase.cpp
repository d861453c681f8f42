/*
 * Turns the x and y values of a polar or radar series into line or area segments, and supplies
 * their ranges, label corners, hit tests and grow-in animation. Setters store a value between a
 * will-change and a did-change call, and notifyObserverForKey decides how much a changed key
 * costs, from a redraw to a rebuild of segments and range. Segments are given data values, not
 * pixels: the chart projects them, and without a chart the axes are null and a projected point is
 * the default one. The draw type steers segment creation, the y range and the hit test alike, so a
 * new type has to be handled in all three.
 */
#include "engine/series/KRPolarRadarSeriesBase.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRCategoryAxis.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRDoubleRange.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Layer.h"
#include "platform/animation/TimingFunction.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/Context.h"

namespace kr {

namespace {

// The terms both label positions share.
struct PolarLabelTerms {
  // Shift along the ray through the point; stays 0 when a connector is drawn.
  double pad = 0;
  // Margin and half border keep their defaults for a custom view or when there is no label style.
  plat::cg::EdgeInsets margin;
  double halfBorder = 0;
  // True when the connector has a height above 0; a connector style of height 0 counts as no
  // connector.
  bool connector = false;
  // The angle of the point seen from the middle of the layer, radians.
  float angle = 0;
  // That angle in whole degrees, 0 ... 359; -1 when it is not a number.
  int degrees = -1;
};

}  // namespace

KRPolarRadarSeriesBase::KRPolarRadarSeriesBase() : borderColor_(plat::cg::Color::clearColor()) {}
KRPolarRadarSeriesBase::~KRPolarRadarSeriesBase() = default;

KRSeriesKindTraits KRPolarRadarSeriesBase::kindTraits() const {
  KRSeriesKindTraits traits = KRSeries::kindTraits();
  traits.polarRadar = true;
  return traits;
}

// ---- Settings ----

void KRPolarRadarSeriesBase::setDrawType(KRPolarChartDrawType type) {
  if (type == drawType_) return;
  willChangeValueForKey(kDrawTypeKey);
  drawType_ = type;
  didChangeValueForKey(kDrawTypeKey);
}

void KRPolarRadarSeriesBase::setClosed(bool closed) {
  if (closed == closed_) return;
  willChangeValueForKey(kIsClosedKey);
  closed_ = closed;
  didChangeValueForKey(kIsClosedKey);
}

void KRPolarRadarSeriesBase::setLineWidth(double width) {
  // NaN compares unequal to everything, itself included, so without this test it would pass as a
  // change each time. It is dropped and the old width stays; negative and infinite widths are
  // stored.
  if (std::isnan(width) || width == lineWidth_) return;
  willChangeValueForKey(kLineWidthKey);
  lineWidth_ = width;
  didChangeValueForKey(kLineWidthKey);
}

void KRPolarRadarSeriesBase::setDashes(std::shared_ptr<const plat::ns::Array> dashes) {
  // Compares the pointers, not the contents: another array with the same numbers counts as a
  // change, while the same array altered in place goes unnoticed.
  if (dashes == dashes_) return;
  willChangeValueForKey(kDashesKey);
  dashes_ = std::move(dashes);
  didChangeValueForKey(kDashesKey);
}

void KRPolarRadarSeriesBase::setBorderColor(plat::cg::ColorRef color) {
  if (color == borderColor_) return;
  willChangeValueForKey(kBorderColorKey);
  borderColor_ = std::move(color);
  // Raised before the change is announced, so observers of the key find the flag already set.
  if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
  didChangeValueForKey(kBorderColorKey);
}

void KRPolarRadarSeriesBase::setBorderWidth(double width) {
  if (std::isnan(width) || width == borderWidth_) return;
  willChangeValueForKey(kBorderWidthKey);
  borderWidth_ = width;
  if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
  didChangeValueForKey(kBorderWidthKey);
}

// Keys handled here return without reaching KRSeries; the border keys, among others, fall through
// to it.
void KRPolarRadarSeriesBase::notifyObserverForKey(std::string_view key) {
  if (key == kDashesKey) {
    // Area runs have no dashes to take.
    if (drawType_ != KRPolarChartDrawType::Line) return;
    // Existing segments take the new dashes in place, which avoids a rebuild; segments created
    // later copy dashes_ themselves, so both ways agree.
    for (const auto& segment : segments()) {
      if (auto* line = dynamic_cast<KRLineSegment*>(segment.get())) line->setDashes(dashes_);
    }
    if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
    needsDisplay();
    return;
  }
  // Segments are given no line width when they are created here, so a redraw is enough.
  if (key == kLineWidthKey) {
    if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
    needsDisplay();
    return;
  }
  if (key == kDrawTypeKey || key == kIsClosedKey) {
    // The segments and the range both depend on these: rebuild them, or the
    // change would not show until the next reload.
    setNeedToCreateSegments(true);
    setNeedToUpdateRange(true);
    setRequiredMarkerRefresh(true);
    needsDisplay();
    if (auto owner = chart()) {
      owner->setRequiredSeriesRefresh(true);
      owner->setRequiredAxisRefresh(true);
      owner->needsLayoutAndDisplay();
    }
    return;
  }
  KRSeries::notifyObserverForKey(key);
}

// ---- Axes and geometry ----

std::shared_ptr<KRAxis> KRPolarRadarSeriesBase::actualXAxis() const {
  auto owner = chart();
  return owner ? owner->primaryAxis() : nullptr;
}

std::shared_ptr<KRAxis> KRPolarRadarSeriesBase::actualYAxis() const {
  auto owner = chart();
  return owner ? owner->secondaryAxis() : nullptr;
}

plat::cg::Point KRPolarRadarSeriesBase::transformVisiblePointForXValueAndYValue(double x,
                                                                                double y) const {
  auto owner = chart();
  // The answer is a default point, not NaN, so a caller cannot tell a missing chart from the
  // result.
  if (!owner) return {};
  return owner->polarPointForXValueAndYValue(x, y);
}

void KRPolarRadarSeriesBase::positionsAtIndexWithXAndY(std::int64_t index, double& x,
                                                       double& y) const {
  // x and y are used twice: the base first fills them with the point's data values, then they are
  // overwritten with its projected position. A missing point yields NaN in both.
  KRSeries::positionsAtIndexWithXAndY(index, x, y);
  if (!std::isfinite(x) || !std::isfinite(y)) {
    // A missing point has no place on the chart.
    x = std::nan("");
    y = std::nan("");
    return;
  }
  const plat::cg::Point p = transformVisiblePointForXValueAndYValue(x, y);
  x = p.x;
  y = p.y;
}

// Limits drawing to the circle that the visible y range covers. The clip is still on the context
// on return, so the caller has to save and restore the state around it.
void KRPolarRadarSeriesBase::clipSegmentsInContext(plat::cg::Context& context) const {
  const auto owner = chart();
  const auto radial = owner ? owner->secondaryAxis() : nullptr;
  if (!radial || !radial->visibleRange()) return;
  const KRDoubleRange visible = *radial->visibleRange();
  // Takes the larger radius of the two range ends, so the start of the range may lie on the rim as
  // well as in the middle.
  double outer = std::max(owner->polarRadiusForYValue(visible.start()),
                          owner->polarRadiusForYValue(visible.end()));
  if (!std::isfinite(outer)) return;
  const double width = lineWidth();
  // Half the stroke lies outside its path, so a line along the rim would lose its outer half. A
  // radius of 100 with a width of 4 clips at 102.
  if (std::isfinite(width) && width > 0) outer += width / 2;
  outer = std::max(outer, 0.0);
  const plat::cg::Point centre = owner->polarSeriesCenter();
  context.beginPath();
  context.addEllipseInRect({centre.x - outer, centre.y - outer, 2 * outer, 2 * outer});
  context.clip();
}

// The cast of a null axis gives null, so a series without a chart answers false.
bool KRPolarRadarSeriesBase::isCategoryAxis() const {
  return dynamic_cast<const KRCategoryAxis*>(actualXAxis().get()) != nullptr;
}

// ---- Segments ----

void KRPolarRadarSeriesBase::createSegments() {
  // Both builders append to segments() and remove nothing, so the list has to be empty beforehand
  // or the old segments stay in it.
  switch (drawType_) {
    case KRPolarChartDrawType::Line:
      createLineSegments();
      break;
    case KRPolarChartDrawType::Area:
      createAreaSegments();
      break;
  }
}

// An override has to return a KRLineSegment or a subclass of it: for any other type the line
// builder adds no segment. Areas do not go through this factory.
std::shared_ptr<KRChartSegment> KRPolarRadarSeriesBase::createSegmentInstance() {
  return std::make_shared<KRLineSegment>();
}

std::shared_ptr<KRLineSegment> KRPolarRadarSeriesBase::createLineSegmentWithX1Y1X2Y2Index(
    double x1, double y1, double x2, double y2, std::int64_t index) {
  auto segment = std::dynamic_pointer_cast<KRLineSegment>(createSegmentInstance());
  if (!segment) return nullptr;
  const double fy1 = KRSeriesFloatY(y1);
  const double fy2 = KRSeriesFloatY(y2);
  // A segment with a missing end is still created, but marked empty, so positions in the list keep
  // matching point indices.
  if (std::isnan(fy1) || std::isnan(fy2) || !std::isfinite(x1) || !std::isfinite(x2)) {
    segment->setEmpty(true);
  }
  // The zeros merely keep NaN out of the segment; the empty flag is what tells them from real
  // values at 0.
  segment->setX1(std::isfinite(x1) ? x1 : 0);
  segment->setY1(std::isnan(fy1) ? 0 : fy1);
  segment->setX2(std::isfinite(x2) ? x2 : 0);
  segment->setY2(std::isnan(fy2) ? 0 : fy2);
  segment->setAlpha(alpha());
  segment->setColor(colorForSegmentIndex(index));
  segment->setSeries(weak_from_this());
  segment->setDashes(dashes_);
  segment->setIndex(index);
  return segment;
}

// Joins neighbouring points: 4 points give 0-1, 1-2 and 2-3, and a closed series adds 3-0. A
// single point gives nothing when open and a segment from the point to itself when closed.
void KRPolarRadarSeriesBase::createLineSegments() {
  const auto& ys = yValues();
  const std::size_t n = std::min(xValues().size(), ys.size());
  auto& list = segments();
  list.reserve(list.size() + n);
  for (std::size_t i = 0; i < n; ++i) {
    const bool last = i + 1 == n;
    if (last && !closed_) break;
    // The closing segment joins the last point back to the first.
    const std::size_t j = last ? 0 : i + 1;
    const auto index = static_cast<std::int64_t>(i);
    auto segment = createLineSegmentWithX1Y1X2Y2Index(
        xPositionAtIndex(index), ys[i], xPositionAtIndex(static_cast<std::int64_t>(j)), ys[j],
        index);
    if (segment) list.push_back(std::move(segment));
  }
}

// Builds one area per unbroken run of points, as a missing point ends the current run. With y
// values 3, 5, missing, 4 in a closed series the runs are 3, 5 and 4, 3, the last 3 being the
// first point again.
void KRPolarRadarSeriesBase::createAreaSegments() {
  const auto& ys = yValues();
  const std::size_t n = std::min(xValues().size(), ys.size());
  auto& list = segments();
  std::vector<double> runX;
  std::vector<double> runY;
  std::int64_t run = 0;
  auto close = [&] {
    if (runX.empty()) return;
    auto segment = std::make_shared<KRAreaSegment>(std::move(runX), std::move(runY));
    segment->setAlpha(alpha());
    // One colour for the whole series.
    segment->setColor(colorForSegmentIndex(0));
    segment->setSeries(weak_from_this());
    // Counts runs, not data points, so unlike a line segment's index it cannot be used to look up
    // a value.
    segment->setIndex(run++);
    list.push_back(std::move(segment));
    // A moved-from vector has no specified contents; clearing makes both ready for the next run.
    runX.clear();
    runY.clear();
  };
  // Writes x and y even when it answers false, so they may be used only after a true answer.
  auto presentAt = [&](std::size_t i, double& x, double& y) {
    x = xPositionAtIndex(static_cast<std::int64_t>(i));
    y = KRSeriesFloatY(ys[i]);
    return std::isfinite(x) && !std::isnan(y);
  };
  double x = 0;
  double y = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!presentAt(i, x, y)) {
      close();
      continue;
    }
    runX.push_back(x);
    runY.push_back(y);
  }
  // A closed figure returns to the first point when both ends are present (a
  // non-empty run here ends at the last point).
  if (closed_ && !runX.empty() && presentAt(0, x, y)) {
    runX.push_back(x);
    runY.push_back(y);
  }
  close();
}

// ---- Ranges ----

void KRPolarRadarSeriesBase::updateRange() {
  // Without points the earlier ranges stay as they are.
  if (dataPointCount() == 0) return;
  // Has to come first, as both ranges are built from the extremes.
  computeSeededExtremes();
  setXRange(KRDoubleRange(minX_, maxX_));
  KRDoubleRange yRange(minY_, maxY_);
  // Areas grow from the centre. An unset range stays unset: its start, the
  // smallest positive float, is a marker and not a value.
  if (drawType_ == KRPolarChartDrawType::Area && yRangeHoldsValues().value_or(false) &&
      yRange.start() > 0) {
    // A range of 20 to 80 becomes 0 to 80, while -10 to 80 is left alone because it already takes
    // in 0.
    yRange = KRDoubleRange(0, yRange.end());
  }
  setYRange(yRange);
}

// ---- Labels ----

namespace {

// The series must have a data marker here, whereas its label style and connector style may each be
// null.
PolarLabelTerms polarLabelTerms(const KRPolarRadarSeriesBase& series, double x, double y) {
  PolarLabelTerms terms;
  const auto& marker = series.dataMarker();
  const auto& style = marker->labelStyle();
  const auto& connector = marker->connectorLineStyle();
  const double connectorHeight = connector ? connector->connectorHeight() : 0.0;
  terms.connector = connectorHeight > 0;
  terms.pad = (!terms.connector && style) ? style->labelPadding() : 0.0;
  if (style && !series.isCustomView()) {
    terms.margin = style->margin();
    terms.halfBorder = style->borderWidth() / 2.0;
  }
  const plat::cg::Size size = series.layerFrame().size;
  terms.angle =
      std::atan2(static_cast<float>(y - size.height / 2), static_cast<float>(x - size.width / 2));
  const float rounded = std::round(terms.angle * 180.0f / std::numbers::pi_v<float>);
  // Converting NaN to int is undefined, so such an angle leaves degrees at -1, which matches none
  // of the on-axis cases. Negative angles are wrapped: -90 becomes 270 and -180 becomes 180.
  if (std::isfinite(rounded)) {
    int degrees = static_cast<int>(rounded);
    if (degrees < 0) degrees += 360;
    terms.degrees = degrees;
  }
  return terms;
}

// The label's top-left corner beside the point (x, y): on the side away from
// the centre when outward, towards it otherwise. The two sides mirror each
// other except for the margins the on-axis angles take.
plat::cg::Point polarLabelCorner(const KRPolarRadarSeriesBase& series, double x, double y,
                                 plat::cg::Size size, bool outward) {
  const PolarLabelTerms t = polarLabelTerms(series, x, y);
  plat::cg::Point centre;
  if (auto owner = series.chart()) centre = owner->polarSeriesCenter();
  const double w = size.width;
  const double h = size.height;
  const double b = t.halfBorder;
  const auto& m = t.margin;
  const double sign = outward ? 1 : -1;
  // Inward placement flips the side. With the centre at 100, a point at x 150, a label 40 wide,
  // side margins of 4 and a half border of 1, the left edge before padding is 155 outward and 105
  // inward.
  const bool rightOfPoint = (x > centre.x) == outward;
  double px =
      rightOfPoint ? x + b + m.left / 2 + m.right / 2 : x - w - b - m.left / 2 - m.right / 2;
  double py;
  if (!t.connector) {
    const bool belowPoint = (y > centre.y) == outward;
    py = belowPoint ? y + b + m.top / 2 + m.bottom / 2 : y - h - b - m.top / 2 - m.bottom / 2;
    // Padding follows the ray through the point instead of a single axis: 10 outward at 60 degrees
    // adds 5 to x and about 8.7 to y.
    px += sign * t.pad * std::cos(t.angle);
    py += sign * t.pad * std::sin(t.angle);
  } else {
    // With a connector the label is centred on the point's height, and neither padding nor
    // vertical margins enter this step.
    py = y - h / 2;
  }
  // A point with the centre's own x counts as not right of it, so outward its label starts out
  // wholly to the left and inward wholly to the right. Half the label's width brings it back over
  // the point.
  if (t.degrees == 90 || t.degrees == 270)
    px += outward ? m.left / 2 + w / 2 + b : -(m.left + w / 2 + b);
  if (t.degrees == 0 || t.degrees == 180)
    py += outward ? m.top / 2 + h / 2 + b : -(m.bottom + h / 2 + b);
  return {px, py};
}

}  // namespace

plat::cg::Point
KRPolarRadarSeriesBase::calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t /*index*/, plat::cg::Size size) {
  return polarLabelCorner(*this, x, y, size, false);
}

plat::cg::Point
KRPolarRadarSeriesBase::calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t /*index*/, plat::cg::Size size) {
  return polarLabelCorner(*this, x, y, size, true);
}

// ---- Hit tests and animation ----

std::int64_t KRPolarRadarSeriesBase::dataPointIndexAtPoint(plat::cg::Point location) {
  const std::size_t count = dataPointCount();
  // No hit is reported as the count plus 1, not as -1: with 5 points the answer is 6. Callers have
  // to compare with the count.
  const std::int64_t none = static_cast<std::int64_t>(count) + 1;
  const plat::cg::Rect frame = layerFrame();
  // Segments and projected points are tested in the layer's own coordinates, so the layer's origin
  // is taken off first.
  const plat::cg::Point local(location.x - frame.origin.x, location.y - frame.origin.y);
  if (drawType_ == KRPolarChartDrawType::Line) {
    for (const auto& segment : segments()) {
      // An empty segment may hold placeholder zeros, which must not catch a touch.
      if (segment->isEmpty()) continue;
      const std::int64_t index = segment->hitTest(local);
      if (index < 0) continue;
      // The closing segment's far end is the first point.
      return count > 0 && index >= static_cast<std::int64_t>(count) ? 0 : index;
    }
    return none;
  }
  // The frame is tested with the unshifted location, as both are in the same coordinates.
  if (!frame.containsPoint(location)) return none;
  const std::size_t n = std::min(count, yValues().size());
  // An area is hit near its data points, not anywhere in its fill, and the lowest matching index
  // wins. Each point is projected afresh, so the test follows the current axes.
  for (std::size_t i = 0; i < n; ++i) {
    const auto index = static_cast<std::int64_t>(i);
    const double x = xPositionAtIndex(index);
    const double y = KRSeriesFloatY(yValues()[i]);
    if (!std::isfinite(x) || std::isnan(y)) continue;
    const plat::cg::Point p = transformVisiblePointForXValueAndYValue(x, y);
    if (KRLineSegment::segmentPointHitTest(p, local)) return index;
  }
  return none;
}

std::shared_ptr<plat::ca::Animation> KRPolarRadarSeriesBase::animationForSegment(
    KRChartSegment& segment) {
  auto none = KRSeries::animationForSegment(segment);
  // An animation from the base takes precedence; otherwise a segment with animation switched off
  // gets the null passed on.
  if (none || !segment.enableAnimation()) return none;
  return scaleGroup(segment.animationDuration());
}

std::shared_ptr<plat::ca::Animation> KRPolarRadarSeriesBase::animationForSegmentsLayer(
    plat::ca::Layer& layer) {
  (void)layer;
  // All segments grow together here, so the series' duration applies instead of one segment's.
  return scaleGroup(animationDuration());
}

// Scales from 0 to 1. The child and its group share one duration, so the growth fills the group's
// whole run.
std::shared_ptr<plat::ca::Animation> KRPolarRadarSeriesBase::scaleGroup(double duration) {
  auto grow = plat::ca::BasicAnimation::animationWithKeyPath(std::string(kScaleAnimationKeyPath));
  grow->setFromValue(0.0);
  grow->setToValue(1.0);
  grow->setDuration(duration);
  grow->setFillMode(plat::ca::FillMode::Both);
  grow->setTimingFunction(plat::ca::TimingFunction::easeIn());
  auto group = plat::ca::AnimationGroup::animation();
  group->setAnimations({std::shared_ptr<plat::ca::Animation>(grow)});
  group->setTimingFunction(plat::ca::TimingFunction::easeInEaseOut());
  group->setDuration(duration);
  group->setFillMode(plat::ca::FillMode::Both);
  // Fill mode holds the end state only while the animation stays attached; if it were removed on
  // completion, the held scale of 1 would go with it.
  group->setRemovedOnCompletion(false);
  return group;
}

}  // namespace kr
