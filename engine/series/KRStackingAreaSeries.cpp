/*
 * Draws a stacked area as bands between the sum below the series and that sum plus its own height,
 * and answers labels and hit tests at the stacked ends. createSegments makes sure the shared stack
 * is there, then reads it point by point; updateRange reads the finished bands, so the range
 * covers the stack only once they are built. Reloads, point changes and axis or visibility keys go
 * to the stacking part, which drops the stacks so that the next createSegments has them computed
 * again.
 */
#include "engine/series/KRStackingAreaSeries.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "platform/graphics/Path.h"

namespace kr {

namespace {

// Reach on each side of the stacked end: an end at x 100 takes locations from 85 up to, but not
// including, 115.
constexpr double kStackedAreaHitHalfBox = 15;

bool stackedAreaFinite(const plat::cg::Point& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

double KRStackingAreaSegment::getYBottomValueAtIndex(std::size_t index) const {
  return index < yBottomValues_.size() ? yBottomValues_[index] : 0.0;
}

KRSeriesKindTraits KRStackingAreaSeries::kindTraits() const {
  KRSeriesKindTraits traits = KRAreaSeries::kindTraits();
  traits.stackedAutoLabel = true;
  return traits;
}

// The stacks are dropped after the base's reload, since the flagging for new segments looks at the
// point count and skips a series without points.
void KRStackingAreaSeries::reloadData() {
  KRAreaSeries::reloadData();
  clearStackingData();
}

// A refused insert returns early and leaves the group's stacks alone. An accepted one makes the
// other series stale too, as their bottoms may include this series' values.
bool KRStackingAreaSeries::insertDataPointAtIndex(std::int64_t index) {
  if (!KRAreaSeries::insertDataPointAtIndex(index)) return false;
  rebuildGroupAfterPointChange();
  return true;
}

bool KRStackingAreaSeries::removeDataPointAtIndex(std::int64_t index) {
  if (!KRAreaSeries::removeDataPointAtIndex(index)) return false;
  rebuildGroupAfterPointChange();
  return true;
}

// The stacks go first, so whatever the base does for the key can no longer read sums that held
// before the change.
void KRStackingAreaSeries::notifyObserverForKey(std::string_view key) {
  handleStackingKey(key);
  KRAreaSeries::notifyObserverForKey(key);
}

std::shared_ptr<KRChartSegment> KRStackingAreaSeries::createSegmentInstance() {
  return std::make_shared<KRStackingAreaSegment>();
}

void KRStackingAreaSeries::createSegments() {
  ensureStack();
  // Still empty when the engine did not reach this series, for example because it is hidden or has
  // no chart.
  if (topYValue().empty()) return;
  const auto count = static_cast<std::int64_t>(std::min(xValues().size(), yValues().size()));
  auto& list = segments();
  std::vector<double> xs, tops, bottoms;
  std::int64_t run = 0;
  // Ends the current run as one band and numbers it. Without collected points it does nothing, so
  // leading, trailing or repeated gaps make no empty bands.
  auto close = [&] {
    if (xs.empty()) return;
    auto segment = std::make_shared<KRStackingAreaSegment>();
    segment->xValues() = std::move(xs);
    segment->yValues() = std::move(tops);
    segment->yBottomValues() = std::move(bottoms);
    segment->setAlpha(alpha());
    segment->setColor(colorForSegmentIndex(0));
    segment->setSeries(weak_from_this());
    segment->setIndex(run++);
    list.push_back(std::move(segment));
    // A moved-from vector is only known to be valid, not empty, so each is cleared before the next
    // run collects into it.
    xs.clear();
    tops.clear();
    bottoms.clear();
  };
  for (std::int64_t i = 0; i < count; ++i) {
    const double x = xPositionAtIndex(i);
    const double bottom = stackedBottomYValueAtIndex(i);
    const double end = stackedTopYValueAtIndex(i);
    // The values 3, 4, missing, 5 give two bands: index 0 with two points and index 1 with one.
    // The engine stacks a missing value as 0, so its stacked end is a number and the gap has to be
    // asked for separately.
    if (isYValueMissingAtIndex(i) || !std::isfinite(x) || std::isnan(bottom) || std::isnan(end)) {
      close();
      continue;
    }
    xs.push_back(x);
    // The height, not the stacked end: updateRange adds the bottom to it, and storing the end here
    // would count the bottom twice.
    tops.push_back(topYValue()[static_cast<std::size_t>(i)]);
    bottoms.push_back(bottom);
  }
  close();
}

void KRStackingAreaSeries::updateRange() {
  KRXyDataSeries::updateRange();
  const auto& raw = yRange();
  const bool hundred = isHundredPercent();
  // A 100 % series ignores its raw range, which is not in percent: a raw 200 with a share of 40
  // would otherwise push the high to the clamp at 100.
  float low = hundred || !raw ? 0.0f : static_cast<float>(raw->start());
  float high = hundred || !raw ? 0.0f : static_cast<float>(raw->end());
  for (const auto& segment : segments()) {
    const auto* band = dynamic_cast<const KRStackingAreaSegment*>(segment.get());
    if (!band) continue;
    for (std::size_t i = 0; i < band->pointCount(); ++i) {
      const auto bottom = static_cast<float>(band->getYBottomValueAtIndex(i));
      // With bottom 30 and height 20 the range must reach 50, though the raw value is only 20. The
      // bottom is compared as well, because a negative height ends below it.
      const float end = bottom + static_cast<float>(band->yValues()[i]);
      low = std::min({low, bottom, end});
      high = std::max({high, bottom, end});
    }
  }
  if (hundred) {
    // Summed single-precision shares can land slightly beyond 100, which would stretch the axis
    // past the full stack.
    low = std::max(low, -100.0f);
    high = std::min(high, 100.0f);
  }
  setYRange(KRDoubleRange(low, high));
}

void KRStackingAreaSeries::positionsAtIndexWithXAndY(std::int64_t index, double& x,
                                                     double& y) const {
  const plat::cg::Point p = transformVisiblePointForXValueAndYValue(xPositionAtIndex(index),
                                                                    stackedTopYValueAtIndex(index));
  x = p.x;
  y = p.y;
}

double KRStackingAreaSeries::calculateDataMarkerLabelPositionAtIndex(std::int64_t index) const {
  return stackedTopYValueAtIndex(index);
}

plat::cg::Point
KRStackingAreaSeries::calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
    double x, double y, std::int64_t index, plat::cg::Size size, float angle) {
  (void)size;
  const auto& marker = dataMarker();
  const auto& connector = marker->connectorLineStyle();
  const auto& style = marker->labelStyle();
  const double length = connector ? connector->connectorHeight() : 0.0;
  const bool outer = style && style->labelPosition() == KRDataMarkerLabelPosition::Outer;
  const bool negative = !isYValueMissingAtIndex(index) &&
                        KRSeriesFloatY(yValues()[static_cast<std::size_t>(index)]) < 0;
  // The angle is in radians. Length 10 at pi/2 gives dy 10: for a value of 5 an outer label ends
  // at y + 10 and another at y - 10, and for -5 the two swap. Without a connector style the length
  // is 0 and the point comes back unchanged.
  const double dy = length * std::sin(angle);
  return {x + length * std::cos(angle), outer != negative ? y + dy : y - dy};
}

std::int64_t KRStackingAreaSeries::dataPointIndexAtPoint(plat::cg::Point location) {
  const auto count = static_cast<std::int64_t>(dataPointCount());
  const plat::cg::Rect frame = layerFrame();
  if (!frame.containsPoint(location)) return count + 1;
  // The stacked ends are relative to the layer's frame, so the location has to lose the frame's
  // origin before the two are compared.
  const plat::cg::Point local(location.x - frame.origin.x, location.y - frame.origin.y);
  for (std::int64_t i = 0; i < count; ++i) {
    if (isYValueMissingAtIndex(i)) continue;
    const plat::cg::Point p =
        transformVisiblePointForXValueAndYValue(xPositionAtIndex(i), stackedTopYValueAtIndex(i));
    if (!stackedAreaFinite(p)) continue;
    if (local.x >= p.x - kStackedAreaHitHalfBox && local.x < p.x + kStackedAreaHitHalfBox &&
        local.y >= p.y - kStackedAreaHitHalfBox && local.y < p.y + kStackedAreaHitHalfBox) {
      return i;
    }
  }
  return count + 1;
}

bool KRStackingAreaSeries::isSeriesContainsPoint(plat::cg::Point location) {
  if (KRXyDataSeries::isSeriesContainsPoint(location)) return true;
  if (dataPointCount() == 0) return false;
  const std::int64_t t = findNearestDataPointIndexInLocation(location);
  if (t < 0) return false;
  // Set before the band is tested, so the index changes even when the answer turns out to be
  // false.
  setTooltipDataPointIndex(t);
  if (isYValueMissingAtIndex(t)) return false;
  auto chart = this->chart();
  const auto xAxis = actualXAxis();
  const auto yAxis = actualYAxis();
  if (!chart || !xAxis || !yAxis) return false;

  auto top = [&](std::int64_t k) {
    return transformVisiblePointForXValueAndYValue(getXValueAndIndex(k),
                                                   stackedTopYValueAtIndex(k));
  };
  auto bottom = [&](std::int64_t k) {
    return transformVisiblePointForXValueAndYValue(getXValueAndIndex(k),
                                                   stackedBottomYValueAtIndex(k));
  };
  const auto last = static_cast<std::int64_t>(dataPointCount()) - 1;
  std::vector<plat::cg::Point> polygon;
  // The outline goes up the left edge, along the tops, down the right edge and back along the
  // bottoms. A missing neighbour narrows that side to the vertical at t; with both missing, the
  // outline encloses no area.
  if (t > 0 && !isYValueMissingAtIndex(t - 1)) {
    polygon.push_back(bottom(t - 1));
    polygon.push_back(top(t - 1));
  } else {
    polygon.push_back(bottom(t));
  }
  polygon.push_back(top(t));
  if (t == last) {
    // The repeated corners at the last point only add edges of no length, which leave the even-odd
    // result as it is.
    polygon.push_back(top(t));
    polygon.push_back(bottom(t));
  } else if (!isYValueMissingAtIndex(t + 1)) {
    polygon.push_back(top(t + 1));
    polygon.push_back(bottom(t + 1));
  } else {
    polygon.push_back(bottom(t));
  }
  polygon.push_back(bottom(t));
  plat::cg::Path band;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    // A stack not computed, or a missing x, leaves nothing to hit.
    if (!stackedAreaFinite(polygon[i])) return false;
    if (i == 0) {
      band.moveTo(polygon[i]);
    } else {
      band.lineTo(polygon[i]);
    }
  }
  band.closeSubpath();
  // The location goes to axis values and back through the transform used for the corners, so that
  // both are in the same space.
  const plat::cg::Point p =
      transformVisiblePointForXValueAndYValue(chart->valueForPointWithAxis(location, *xAxis),
                                              chart->valueForPointWithAxis(location, *yAxis));
  if (!stackedAreaFinite(p)) return false;
  return band.containsPoint(p, plat::cg::FillRule::EvenOdd);
}

}  // namespace kr
