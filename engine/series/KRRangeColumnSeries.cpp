/*
 * Draws each point as a floating column between its low and high value, inside the slot the series
 * gets among its side-by-side neighbours. createSegments stores that slot in sbs_ before it builds
 * anything, because the per-point factory reads it for the column's sides. columnEnd later goes
 * the other way, from a built column back to layer points for its high and low marks, and relies
 * on segment position equalling point index. notifyObserverForKey separates changes that move
 * slots from those that only repaint borders.
 */
#include "engine/series/KRRangeColumnSeries.h"

#include <cmath>

#include "engine/series/KRColumnSegment.h"

namespace kr {

KRRangeColumnSeries::KRRangeColumnSeries() : borderColor_(plat::cg::Color::clearColor()) {}
KRRangeColumnSeries::~KRRangeColumnSeries() = default;

void KRRangeColumnSeries::setWidth(float width) {
  if (!std::isfinite(width) || width == width_) return;
  willChangeValueForKey(kWidthKey);
  // Stored as float but read through width() as double, so the default comes back as about
  // 0.800000012, which does not compare equal to 0.8.
  width_ = width;
  didChangeValueForKey(kWidthKey);
}

void KRRangeColumnSeries::setSpacing(float spacing) {
  if (!std::isfinite(spacing) || spacing == spacing_) return;
  willChangeValueForKey(kSpacingKey);
  spacing_ = spacing;
  didChangeValueForKey(kSpacingKey);
}

void KRRangeColumnSeries::setBorderWidth(double width) {
  if (!std::isfinite(width) || width == borderWidth_) return;
  willChangeValueForKey(kBorderWidthKey);
  borderWidth_ = width;
  didChangeValueForKey(kBorderWidthKey);
}

void KRRangeColumnSeries::setBorderColor(plat::cg::ColorRef color) {
  if (color == borderColor_) return;
  willChangeValueForKey(kBorderColorKey);
  borderColor_ = std::move(color);
  didChangeValueForKey(kBorderColorKey);
}

std::shared_ptr<KRChartSegment> KRRangeColumnSeries::createSegmentInstance() {
  return std::make_shared<KRColumnSegment>();
}

std::shared_ptr<KRColumnSegment> KRRangeColumnSeries::createRangeColumnSegmentWithXHighLowAndIndex(
    double x, double high, double low, std::int64_t index) {
  auto segment = std::make_shared<KRColumnSegment>();
  const KRDoubleRange slot = sbs_.value_or(KRDoubleRange());
  // The slot holds offsets from x: with x 3 and a slot of -0.4 to 0.4 the column spans 2.6 to 3.4.
  segment->setX1(x + slot.start());
  segment->setX2(x + slot.end());
  const double h = KRSeriesFloatY(high);
  const double l = KRSeriesFloatY(low);
  // High and low count as missing when their KRSeriesFloatY reading is NaN, while x has to be
  // finite. The ends of an empty segment become 0 below, so no NaN is stored in them.
  const bool missing = std::isnan(h) || std::isnan(l) || !std::isfinite(x);
  segment->setEmpty(missing);
  segment->setY1(missing ? 0 : h);
  segment->setY2(missing ? 0 : l);
  segment->setColor(enableDataPointSelection() && selectedDataPointIndex() == index
                        ? selectedDataPointColor()
                        : colorForSegmentIndex(index));
  segment->setAlpha(alpha());
  segment->setBorderWidth(borderWidth_);
  segment->setBorderColor(borderColor_);
  // A weak reference, so segments do not keep their series alive; the series must itself be owned
  // by a shared_ptr, or the reference stays empty.
  segment->setSeries(weak_from_this());
  segment->setIndex(index);
  return segment;
}

void KRRangeColumnSeries::createSegments() {
  sbs_ = sbsInfoAndSegmentWidth(spacing_, width_);
  const auto count = static_cast<std::int64_t>(xValues().size());
  auto& list = segments();
  // Columns are appended, so the list has to be empty on entry for segment i to belong to point i.
  list.reserve(list.size() + static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    list.push_back(createRangeColumnSegmentWithXHighLowAndIndex(
        xPositionAtIndex(i), valueAt(kHigh, i), valueAt(kLow, i), i));
  }
}

std::shared_ptr<plat::ca::Animation> KRRangeColumnSeries::animationForSegment(
    KRChartSegment& segment) {
  if (!segment.enableAnimation()) return KRRangeSeries::animationForSegment(segment);
  return scaleAnimationForSegment(segment);
}

std::shared_ptr<plat::ca::Animation> KRRangeColumnSeries::animationForSegmentsLayer(
    plat::ca::Layer& layer) {
  (void)layer;
  return scaleProgressForSegmentsLayer();
}

void KRRangeColumnSeries::drawSegmentInAnimationFrame(KRChartSegment& segment,
                                                      plat::cg::Context& context) {
  drawSegmentScaledFromItsMiddle(segment, context);
}

void KRRangeColumnSeries::columnEnd(std::int64_t index, bool high, double& x, double& y) const {
  // Set first, so that every early return below leaves both coordinates NaN.
  x = y = std::nan("");
  const auto& list = segments();
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  const auto* column = dynamic_cast<const KRColumnSegment*>(list[index].get());
  if (!column || column->isEmpty()) return;
  // Averaging the sides gives the middle of the slot, not the point's x: sides 2.6 and 3.0 give
  // 2.8.
  const plat::cg::Point p = transformVisiblePointForXValueAndYValue(
      (column->x1() + column->x2()) / 2, high ? column->y1() : column->y2());
  x = p.x;
  y = p.y;
}

void KRRangeColumnSeries::positionsAtIndexWithXAndHigh(std::int64_t index, double& x,
                                                       double& y) const {
  columnEnd(index, true, x, y);
}

void KRRangeColumnSeries::positionsAtIndexWithXAndLow(std::int64_t index, double& x,
                                                      double& y) const {
  columnEnd(index, false, x, y);
}

void KRRangeColumnSeries::notifyObserverForKey(std::string_view key) {
  if (key == kWidthKey || key == kSpacingKey) {
    // Width and spacing affect the neighbours' slots too, so patching this series' own columns
    // would not be enough.
    relaySideBySideSlots();
  } else if (key == kBorderColorKey || key == kBorderWidthKey) {
    for (const auto& segment : segments()) {
      if (auto* column = dynamic_cast<KRColumnSegment*>(segment.get())) {
        column->setBorderWidth(borderWidth_);
        column->setBorderColor(borderColor_);
      }
    }
  } else {
    // Returns early, so the refresh below is requested here only for the four keys handled above.
    KRRangeSeries::notifyObserverForKey(key);
    return;
  }
  setRequiredSeriesRefresh(true);
  needsDisplay();
}

}  // namespace kr
