/*
 * Cuts the series' points into runs of present values, makes one area segment per run, and answers
 * the range, label and hit-test questions for them. presentYAtIndex and getXValueAndIndex give the
 * per-point readings that the hit tests share, with NaN standing for a missing value. Segments
 * point back to the series, which supplies their transform and border when they draw, so a border
 * change only asks the chart for a refresh and builds no segments. Both label positions come from
 * labelOrigin, and the tooltip test widens the plain point test to the fill around the nearest
 * point.
 */
#include "engine/series/KRAreaSeries.h"

#include <cmath>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "platform/animation/Animation.h"
#include "platform/animation/TimingFunction.h"
#include "platform/animation/Transaction.h"
#include "platform/graphics/Path.h"

namespace kr {

namespace {

// Half the side of the hit box, in the same units as the layer points.
constexpr double kAreaSeriesHitHalfBox = 15;

}  // namespace

KRAreaSeries::KRAreaSeries() : borderColor_(plat::cg::Color::clearColor()) {}
KRAreaSeries::~KRAreaSeries() = default;

void KRAreaSeries::setBorderColor(plat::cg::ColorRef color) {
  if (color == borderColor_) return;
  // The new value and the refresh flag are both set between the two notifications, so an observer
  // told of the change finds them in place.
  willChangeValueForKey(kBorderColorKey);
  borderColor_ = std::move(color);
  if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
  didChangeValueForKey(kBorderColorKey);
}

void KRAreaSeries::setBorderWidth(double width) {
  // NaN never equals itself, so without this test each NaN would count as a change. Zero and
  // negative widths are stored as given, and the segment treats them as no border.
  if (std::isnan(width) || width == borderWidth_) return;
  willChangeValueForKey(kBorderWidthKey);
  borderWidth_ = width;
  if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
  didChangeValueForKey(kBorderWidthKey);
}

std::shared_ptr<KRChartSegment> KRAreaSeries::createSegmentInstance() {
  return std::make_shared<KRAreaSegment>();
}

std::shared_ptr<KRAreaSegment> KRAreaSeries::makeSegmentForRun(std::vector<double> xs,
                                                               std::vector<double> ys,
                                                               std::int64_t run) {
  // createSegmentInstance can be overridden and returns the general segment type; an instance that
  // is not a KRAreaSegment gives null, and createSegments then leaves that run out.
  auto segment = std::dynamic_pointer_cast<KRAreaSegment>(createSegmentInstance());
  if (!segment) return nullptr;
  segment->xValues() = std::move(xs);
  segment->yValues() = std::move(ys);
  segment->setAlpha(alpha());
  // One colour for the whole series; resetColorForSeries recolours by run.
  segment->setColor(colorForSegmentIndex(0));
  // The weak reference avoids an ownership cycle, since the series holds its segments. The series
  // itself must be owned by a shared_ptr, otherwise the reference is empty and the segment draws
  // nothing.
  segment->setSeries(weak_from_this());
  segment->setIndex(run);
  return segment;
}

double KRAreaSeries::presentYAtIndex(std::int64_t index) const {
  const auto& ys = yValues();
  // The sign test comes first because a negative index cast to an unsigned type would become a
  // huge number. Callers may therefore pass the neighbours of the first and last point.
  if (index < 0 || static_cast<std::size_t>(index) >= ys.size()) return std::nan("");
  return KRSeriesFloatY(ys[static_cast<std::size_t>(index)]);
}

// Collects points until a gap closes the run. For y values 1, 2, null, null, 5 in an indexed
// series, run 0 gets x 0 and 1, and run 1 gets x 4, so positions keep their place across the gap.
// Segments are appended to the existing list, which is not cleared here.
void KRAreaSeries::createSegments() {
  const auto& xs = xValues();
  const auto& ys = yValues();
  // Points without both an x and a y are left out.
  const std::size_t n = std::min(xs.size(), ys.size());
  const bool indexed = isIndexed();
  auto& list = segments();
  std::vector<double> runX;
  std::vector<double> runY;
  std::int64_t run = 0;
  auto close = [&] {
    if (!runX.empty()) {
      if (auto segment = makeSegmentForRun(std::move(runX), std::move(runY), run)) {
        list.push_back(std::move(segment));
      }
    }
    // The lists may have been moved from, so they are cleared to a known empty state before the
    // next run fills them.
    runX.clear();
    runY.clear();
  };
  for (std::size_t i = 0; i < n; ++i) {
    const double x = indexed ? static_cast<double>(i) : xs[i];
    const double y = KRSeriesFloatY(ys[i]);
    // An x of another kind than the series' data type cuts the run as a
    // missing y does: there is nowhere to draw it.
    if (std::isnan(y) || !std::isfinite(x)) {
      // Only a non-empty run counts: a row of gaps does not skip run numbers.
      if (!runX.empty()) {
        close();
        ++run;
      }
      continue;
    }
    runX.push_back(x);
    runY.push_back(y);
  }
  // The last run has no gap after it to close it; when the data ends in a gap the lists are empty
  // and nothing is added.
  close();
}

std::shared_ptr<plat::ca::Animation> KRAreaSeries::animationForSegment(KRChartSegment& segment) {
  if (!segment.enableAnimation()) return KRXyDataSeries::animationForSegment(segment);
  return revealAnimationForSegment(segment);
}

void KRAreaSeries::updateRange() {
  KRXyDataSeries::updateRange();
  const auto& range = yRange();
  // The fill reaches down to y = 0, so a range of 5 to 20 becomes 0 to 20, while -8 to -3 stays as
  // it is.
  if (range && range->start() > 0) setYRange(KRDoubleRange(0, range->end()));
}

plat::cg::Point KRAreaSeries::calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
    double x, double y, std::int64_t index, plat::cg::Size size, float angle) {
  (void)size;
  // The marker is used without a null check, so the data marker must be set before the label hooks
  // run.
  const auto& marker = dataMarker();
  const auto& connector = marker->connectorLineStyle();
  const auto& style = marker->labelStyle();
  const double length = connector ? connector->connectorHeight() : 0.0;
  const bool inner = style && style->labelPosition() == KRDataMarkerLabelPosition::Inner;
  // A missing value counts as not negative.
  const bool negative = presentYAtIndex(index) < 0;
  // The label pass hands over an angle whose sine is negative for "up" (90 degrees gives about
  // 4.71 radians), so adding the sine term makes a positive value's connector rise.
  const bool adds = negative == inner;
  const double dx = length * std::cos(angle);
  // With length 10 and an angle of about 4.71, dy is about -10. An outer label of a positive value
  // adds it and ends 10 above the point; an inner one subtracts it and ends 10 below.
  const double dy = length * std::sin(angle);
  return {x + dx, adds ? y + dy : y - dy};
}

// Returns the top-left corner of the label box for a point at (cx, cy). The box is centred across
// the value direction and set off along it by the gap.
plat::cg::Point KRAreaSeries::labelOrigin(double cx, double cy, std::int64_t index,
                                          plat::cg::Size size, bool inner) {
  const auto& marker = dataMarker();
  const auto& style = marker->labelStyle();
  const auto& connector = marker->connectorLineStyle();
  const double connectorHeight = connector ? connector->connectorHeight() : 0.0;
  // Padding applies only without a connector line, which otherwise provides the distance itself.
  const double pad = (connectorHeight <= 0 && style) ? style->labelPadding() : 0.0;
  double halfBorder = 0;
  plat::cg::EdgeInsets margin;
  // A custom view gets neither the style's border nor its margin in the gap, though the padding
  // above still counts.
  if (style && !isCustomView()) {
    halfBorder = style->borderWidth() / 2.0;
    margin = style->margin();
  }
  const bool negative = presentYAtIndex(index) < 0;
  // The inner side faces the baseline: above (or right) for a negative value.
  const bool awayFromBaseline = inner == negative;
  const double w = size.width;
  const double h = size.height;
  if (!isActualTransposed()) {
    // The two margins are averaged, so unequal top and bottom margins give the same gap on either
    // side: 4 and 8 count as 6.
    const double gap = halfBorder + (margin.top + margin.bottom) / 2 + pad;
    return {cx - w / 2, awayFromBaseline ? cy - h - gap : cy + gap};
  }
  const double gap = halfBorder + (margin.left + margin.right) / 2 + pad;
  return {awayFromBaseline ? cx + gap : cx - w - gap, cy - h / 2};
}

plat::cg::Point KRAreaSeries::calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t index, plat::cg::Size size) {
  return labelOrigin(x, y, index, size, true);
}

plat::cg::Point KRAreaSeries::calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t index, plat::cg::Size size) {
  return labelOrigin(x, y, index, size, false);
}

double KRAreaSeries::getXValueAndIndex(std::int64_t index) const {
  const auto& xs = xValues();
  // An indexed series returns the index without a bounds check, so callers rely on presentYAtIndex
  // to reject positions outside the data.
  if (isIndexed()) return static_cast<double>(index);
  if (index < 0 || static_cast<std::size_t>(index) >= xs.size()) return std::nan("");
  return xs[static_cast<std::size_t>(index)];
}

std::int64_t KRAreaSeries::dataPointIndexAtPoint(plat::cg::Point location) {
  const std::size_t n = std::min(xValues().size(), yValues().size());
  // Valid indices end at the count minus one, so this value cannot be taken for a point.
  const std::int64_t none = static_cast<std::int64_t>(dataPointCount()) + 1;
  const plat::cg::Rect frame = layerFrame();
  if (!frame.containsPoint(location)) return none;
  // The transform yields points relative to the series' layer, so the location is moved into that
  // space before comparing.
  const plat::cg::Point local(location.x - frame.origin.x, location.y - frame.origin.y);
  for (std::size_t i = 0; i < n; ++i) {
    const auto index = static_cast<std::int64_t>(i);
    const double y = presentYAtIndex(index);
    const double x = getXValueAndIndex(index);
    if (std::isnan(y) || !std::isfinite(x)) continue;
    const plat::cg::Point p = transformVisiblePointForXValueAndYValue(x, y);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    // The box includes its left and top edges but not the right and bottom ones: a point at x =
    // 100 takes 85 up to, but not including, 115. Where boxes overlap, the lowest index wins.
    if (local.x >= p.x - kAreaSeriesHitHalfBox && local.x < p.x + kAreaSeriesHitHalfBox &&
        local.y >= p.y - kAreaSeriesHitHalfBox && local.y < p.y + kAreaSeriesHitHalfBox) {
      return index;
    }
  }
  return none;
}

bool KRAreaSeries::isSeriesContainsPoint(plat::cg::Point location) {
  if (KRXyDataSeries::isSeriesContainsPoint(location)) return true;
  const std::size_t count = dataPointCount();
  if (count == 0) return false;
  const std::int64_t t = findNearestDataPointIndexInLocation(location);
  if (t < 0) return false;
  // The tooltip index is stored before the remaining tests, so it stays changed even when this
  // method returns false.
  setTooltipDataPointIndex(t);
  const double yt = presentYAtIndex(t);
  if (std::isnan(yt)) return false;

  auto chart = this->chart();
  const auto xAxis = actualXAxis();
  const auto yAxis = actualYAxis();
  if (!chart || !xAxis || !yAxis) return false;

  auto present = [&](std::int64_t k) {
    return !std::isnan(presentYAtIndex(k)) && std::isfinite(getXValueAndIndex(k));
  };
  auto P = [&](double x, double y) { return transformVisiblePointForXValueAndYValue(x, y); };
  const double xt = getXValueAndIndex(t);
  if (!std::isfinite(xt)) return false;
  const auto last = static_cast<std::int64_t>(count) - 1;

  // Outlines the fill around point t. With both neighbours present it runs (xp, 0), (xp, yp), (xt,
  // yt), (xn, yn), (xn, 0); a missing neighbour replaces its side with a vertical edge at xt. A
  // point with no present neighbour encloses no area.
  std::vector<plat::cg::Point> polygon;
  if (t > 0 && present(t - 1)) {
    const double xp = getXValueAndIndex(t - 1);
    polygon.push_back(P(xp, 0));
    polygon.push_back(P(xp, presentYAtIndex(t - 1)));
  } else {
    polygon.push_back(P(xt, 0));
  }
  polygon.push_back(P(xt, yt));
  if (t == last) {
    polygon.push_back(P(xt, yt));
    polygon.push_back(P(xt, 0));
  } else if (present(t + 1)) {
    const double xn = getXValueAndIndex(t + 1);
    polygon.push_back(P(xn, presentYAtIndex(t + 1)));
    polygon.push_back(P(xn, 0));
  } else {
    polygon.push_back(P(xt, 0));
  }
  plat::cg::Path area;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const auto& p = polygon[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    if (i == 0) {
      area.moveTo(p);
    } else {
      area.lineTo(p);
    }
  }
  area.closeSubpath();
  // The location is turned into axis values and back through the series' transform, so it is
  // compared in the same space as the polygon.
  const double x = chart->valueForPointWithAxis(location, *xAxis);
  const double y = chart->valueForPointWithAxis(location, *yAxis);
  const plat::cg::Point p = P(x, y);
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return area.containsPoint(p, plat::cg::FillRule::EvenOdd);
}

}  // namespace kr
