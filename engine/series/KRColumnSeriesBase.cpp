/*
 * Turns the points of a column-like series into rectangles and works out where their labels and
 * connectors go. createSegments stores the side-by-side slot, an offset range around each x in
 * data units, in sbs_; the label anchors read it later, so it must match the segments on screen.
 * Setting changes end in notifyObserverForKey, which moves, relays or restyles the segments and
 * requests a redraw. A label is placed in steps: the anchor on the rectangle, then the label's
 * corner beside it or the connector's far end, both choosing their side from the value's sign and
 * the marker position.
 */
#include "engine/series/KRColumnSeriesBase.h"

#include <cmath>
#include <limits>

#include "engine/axes/KRAxis.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRSegmentAnimations.h"
#include "engine/series/KRBarSegment.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KRColumnSegment.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Layer.h"
#include "platform/animation/TimingFunction.h"

namespace kr {

namespace {

constexpr double kColumnNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// strokesBorder rejects the clear colour, so a column strokes no border until another colour is
// set.
KRColumnSeriesBase::KRColumnSeriesBase() : borderColor_(plat::cg::Color::clearColor()) {}

KRColumnSeriesBase::~KRColumnSeriesBase() = default;

KRSeriesKindTraits KRColumnSeriesBase::kindTraits() const {
  KRSeriesKindTraits traits = KRXyDataSeries::kindTraits();
  if (isBarKind()) {
    traits.bar = true;
  } else {
    traits.column = true;
  }
  return traits;
}

// ---- Settings ----

void KRColumnSeriesBase::setWidth(float width) {
  // NaN never equals the stored value, so without the finite test it would be stored and announced
  // on every call.
  if (!std::isfinite(width) || width == width_) return;
  willChangeValueForKey(kWidthKey);
  width_ = width;
  didChangeValueForKey(kWidthKey);
}

void KRColumnSeriesBase::setSpacing(float spacing) {
  if (!std::isfinite(spacing) || spacing == spacing_) return;
  willChangeValueForKey(kSpacingKey);
  spacing_ = spacing;
  didChangeValueForKey(kSpacingKey);
}

void KRColumnSeriesBase::setBorderWidth(double width) {
  if (!std::isfinite(width) || width == borderWidth_) return;
  // Stored before the notification, because applyBorderToSegments copies the member into the
  // existing segments.
  borderWidth_ = width;
  if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
  notifyObserverForKey(kBorderWidthKey);
}

void KRColumnSeriesBase::setBorderColor(plat::cg::ColorRef color) {
  if (color == borderColor_) return;
  borderColor_ = std::move(color);
  if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
  notifyObserverForKey(kBorderColorKey);
}

void KRColumnSeriesBase::setDataMarkerPosition(KRColumnDataMarkerPosition position) {
  if (position == dataMarkerPosition_) return;
  dataMarkerPosition_ = position;
  // This key has no branch in notifyObserverForKey, which returns early for it without requesting
  // a refresh itself, so both refresh flags are raised here.
  setRequiredSeriesRefresh(true);
  setRequiredMarkerRefresh(true);
  notifyObserverForKey(kDataMarkerPositionKey);
}

// ---- Segments and ranges ----

void KRColumnSeriesBase::createSegments() {
  // Appends without clearing, so segment i belongs to point i only when the list starts empty.
  const std::size_t count = xValues().size();
  sbs_ = sbsInfoAndSegmentWidth(spacing_, width_);
  const bool indexed = isIndexed();
  for (std::size_t i = 0; i < count; ++i) {
    const double x = indexed ? static_cast<double>(i) : xValues()[i];
    // Missing y readings at the tail become NaN and still get a segment, which keeps segment and
    // point indices equal.
    const double y = i < yValues().size() ? yValues()[i] : kColumnNaN;
    segments().push_back(createRectangleSegmentWithXYIndex(x, y, static_cast<std::int64_t>(i)));
  }
}

// Pulls the range down to the baseline so that columns start inside it: values 3 to 8 give 0 to 8,
// while a range starting at or below zero stays as it is.
void KRColumnSeriesBase::updateRange() {
  KRXyDataSeries::updateRange();
  const auto& range = yRange();
  // A series without a value keeps the unset range, which the axes skip.
  if (range && range->start() > 0 && yRangeHoldsValues().value_or(!range->isUnset())) {
    setYRange(KRDoubleRange(0, range->end()));
  }
}

std::shared_ptr<plat::ca::Animation> KRColumnSeriesBase::animationForSegment(
    KRChartSegment& segment) {
  // The base's animation is the fallback, returned when the segment does not animate or no grow
  // animation comes back.
  auto none = KRXyDataSeries::animationForSegment(segment);
  if (!segment.enableAnimation()) return none;
  auto grow = KRGrowAnimation(*segment.animationLayer(), segment.segmentBounds(), valuePoint(0),
                              isActualTransposed(), segment.animationDuration());
  return grow ? grow : none;
}

std::shared_ptr<plat::ca::Animation> KRColumnSeriesBase::animationForSegmentsLayer(
    plat::ca::Layer& layer) {
  return KRGrowLayerAnimation(layer, valuePoint(0), isActualTransposed(), animationDuration());
}

// ---- Change handling ----

void KRColumnSeriesBase::applyBorderToSegments() {
  for (const auto& segment : segments()) {
    if (auto* column = dynamic_cast<KRColumnSegment*>(segment.get())) {
      column->setBorderWidth(borderWidth_);
      column->setBorderColor(borderColor_);
    } else if (auto* bar = dynamic_cast<KRBarSegment*>(segment.get())) {
      bar->setBorderWidth(borderWidth_);
      bar->setBorderColor(borderColor_);
    }
  }
}

// The spacing test comes first because a spacing change may only need the segments shifted within
// their slot; otherwise it is handled like a width change and the slots are relaid. Keys not
// handled here go to the base and skip the redraw request below.
void KRColumnSeriesBase::notifyObserverForKey(std::string_view key) {
  if (key == kSpacingKey && movesSegmentsOnSpacingChange()) {
    placeSegmentsInSlot();
  } else if (key == kWidthKey || key == kSpacingKey) {
    relaySideBySideSlots();
  } else if (key == kBorderColorKey || key == kBorderWidthKey) {
    applyBorderToSegments();
  } else {
    KRXyDataSeries::notifyObserverForKey(key);
    return;
  }
  setRequiredSeriesRefresh(true);
  needsDisplay();
}

// ---- Label hooks ----

double KRColumnSeriesBase::valueAtIndex(std::int64_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= yValues().size()) return kColumnNaN;
  const double y = yValues()[static_cast<std::size_t>(index)];
  // Narrowed to single precision and widened again, so a stored 0.1 reads back as about
  // 0.1000000015.
  return std::isnan(y) ? kColumnNaN : static_cast<double>(static_cast<float>(y));
}

// Gives the axis position of a value. NaN stands for no axis or a non-finite value and carries on
// through the callers' arithmetic.
double KRColumnSeriesBase::valuePoint(double value) const {
  const auto axis = actualYAxis();
  return axis && std::isfinite(value) ? axis->pointForValue(value) : kColumnNaN;
}

double KRColumnSeriesBase::valueBaseAtIndex(std::int64_t index) const {
  (void)index;
  return 0;
}

bool KRColumnSeriesBase::isConnectorInner(KRDataMarkerLabelPosition position) const {
  return position == KRDataMarkerLabelPosition::Inner;
}

// Rewrites only the two slot edges; the value ends stay. With x = 3 and a slot of -0.4 to 0.4 the
// edges become 2.6 and 3.4. For columns these are data units, turned into pixels by the next draw.
void KRColumnSeriesBase::placeSegmentsInSlot() {
  sbs_ = sbsInfoAndSegmentWidth(spacing_, width_);
  const auto& list = segments();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const double x = xPositionAtIndex(static_cast<std::int64_t>(i));
    if (auto* column = dynamic_cast<KRColumnSegment*>(list[i].get())) {
      column->setX1(x + sbs_->start());
      column->setX2(x + sbs_->end());
    } else if (auto* bar = dynamic_cast<KRBarSegment*>(list[i].get())) {
      bar->setX1(x + sbs_->start());
      bar->setX2(x + sbs_->end());
    }
  }
}

void KRColumnSeriesBase::positionsAtIndexWithXAndY(std::int64_t index, double& x, double& y) const {
  if (index < 0 || static_cast<std::size_t>(index) >= xValues().size()) {
    x = kColumnNaN;
    y = kColumnNaN;
    return;
  }
  const KRDoubleRange slot = sbs_.value_or(KRDoubleRange());
  // The anchor sits in the middle of this series' own slot, not on the point's x: x = 2 with a
  // slot of -0.4 to 0 gives 1.8.
  const double centre = xPositionAtIndex(index) + (slot.start() + slot.end()) / 2;
  const plat::cg::Point p = transformVisiblePointForXValueAndYValue(centre, valueEndAtIndex(index));
  x = isBarKind() ? p.y : p.x;
  y = isBarKind() ? p.x : p.y;
  // The value coordinate: horizontal for a transposed series.
  double& value = isActualTransposed() ? x : y;
  // The reference lets each case rewrite just the coordinate along the value axis. With the value
  // end at 40 and the baseline at 200, Center gives 120, Bottom 200, and other positions keep 40.
  switch (dataMarkerPosition_) {
    case KRColumnDataMarkerPosition::Center:
      value = (value + valuePoint(valueBaseAtIndex(index))) / 2;
      break;
    case KRColumnDataMarkerPosition::Bottom:
      value = valuePoint(valueBaseAtIndex(index));
      break;
    default:
      break;
  }
}

// The counterpart of the anchor in data units: base 0 and end 10 give 5 for Center, 0 for Bottom
// and 10 otherwise. A missing value gives NaN even for Bottom.
double KRColumnSeriesBase::calculateDataMarkerLabelPositionAtIndex(std::int64_t index) const {
  const double end = valueEndAtIndex(index);
  const double base = valueBaseAtIndex(index);
  if (std::isnan(end)) return kColumnNaN;
  switch (dataMarkerPosition_) {
    case KRColumnDataMarkerPosition::Center:
      return base + (end - base) / 2;
    case KRColumnDataMarkerPosition::Bottom:
      return base;
    default:
      return end;
  }
}

// Returns the label's top-left corner, centred on the anchor across the value direction and set
// off from it along that direction. A data marker must exist; its label and connector styles may
// be absent.
plat::cg::Point KRColumnSeriesBase::labelOrigin(double cx, double cy, std::int64_t index,
                                                plat::cg::Size size, bool outer) {
  const auto& marker = dataMarker();
  const auto& style = marker->labelStyle();
  const auto& connector = marker->connectorLineStyle();
  const double connectorHeight = connector ? connector->connectorHeight() : 0.0;
  // Padding counts only when no connector already separates the label from the anchor.
  const double pad = (connectorHeight <= 0 && style) ? style->labelPadding() : 0.0;
  double halfBorder = 0;
  plat::cg::EdgeInsets margin;
  // A custom view gets neither border nor margin, which leaves the padding as its whole gap.
  if (style && !isCustomView()) {
    halfBorder = style->borderWidth() / 2.0;
    margin = style->margin();
  }
  // A missing value counts as not negative.
  const bool negative = valueAtIndex(index) < 0;
  const bool bottom = dataMarkerPosition_ == KRColumnDataMarkerPosition::Bottom;
  // The outer label lies on the growth side unless it sits at the baseline;
  // the inner one opposite.
  const bool onGrowthSide = outer ? !bottom : bottom;
  // Growth of a value that is not negative: up, or right when transposed.
  const bool upOrRight = onGrowthSide != negative;
  const double w = size.width;
  const double h = size.height;
  if (!isActualTransposed()) {
    // With a border of 2, margins of 5 and 5 and no padding the gap is 6. A label 20 high at cy =
    // 100 then starts at 74 when above the anchor and at 106 when below.
    const double gap = halfBorder + (margin.top + margin.bottom) / 2 + pad;
    return {cx - w / 2, upOrRight ? cy - h - gap : cy + gap};
  }
  const double gap = halfBorder + (margin.left + margin.right) / 2 + pad;
  return {upOrRight ? cx + gap : cx - w - gap, cy - h / 2};
}

plat::cg::Point
KRColumnSeriesBase::calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t index, plat::cg::Size size) {
  return labelOrigin(x, y, index, size, false);
}

plat::cg::Point
KRColumnSeriesBase::calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t index, plat::cg::Size size) {
  return labelOrigin(x, y, index, size, true);
}

plat::cg::Point
KRColumnSeriesBase::calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
    double x, double y, std::int64_t index, plat::cg::Size size, float angle) {
  (void)size;
  const auto& marker = dataMarker();
  const auto& connector = marker->connectorLineStyle();
  const auto& style = marker->labelStyle();
  const double length = connector ? connector->connectorHeight() : 0.0;
  const bool bottom = dataMarkerPosition_ == KRColumnDataMarkerPosition::Bottom;
  // Without a label style the position counts as Auto, which is not inner.
  const bool inner =
      isConnectorInner(style ? style->labelPosition() : KRDataMarkerLabelPosition::Auto);
  // Positive in the same two cases where labelOrigin picks the growth side: outer away from
  // Bottom, and inner at Bottom. A negative value flips it, so connector and label turn together.
  // For a column with length 10 and angle -π/2, an outer label of value 5 ends its connector at y
  // - 10, one of value -5 at y + 10.
  double sign = bottom == inner ? 1.0 : -1.0;
  if (valueAtIndex(index) < 0) sign = -sign;
  const double c = length * std::cos(angle);
  const double s = length * std::sin(angle);
  // The sign turns only the part along the value direction, which is horizontal for bars; the
  // other part follows the angle unchanged.
  if (isBarKind()) return {x + sign * c, y + s};
  return {x + c, y + sign * s};
}

}  // namespace kr
