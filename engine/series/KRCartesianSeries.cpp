/*
 * Ties a series to its two axes and does the geometry that depends on them: value mapping, ranges,
 * side-by-side slots, spline pieces, nearest points and reveal or scale animations. An axis set on
 * the series wins over the chart's primary or secondary one. Side-by-side series share state
 * through the chart: updateMinDelta stores the smallest x distance there, and
 * sbsInfoAndSegmentWidth reads it and leaves each slot's end for the next series, so slots have to
 * be computed in side-by-side order. The values from coefficientValues serve as the m1 and m2 of
 * controlPointsForIndexCy1Cy2.
 */
#include "engine/series/KRCartesianSeries.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRAxisTypes.h"
#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRDateTimeAxis.h"
#include "engine/axes/KRLogarithmicAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/axes/KRRangeAxisBase.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRSegmentAnimations.h"
#include "engine/series/KRChartSegment.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "platform/animation/Animation.h"
#include "platform/animation/TimingFunction.h"
#include "platform/animation/Transaction.h"

namespace kr {

namespace {

// Marks that no gap has been found yet in updateMinDelta; any smaller gap replaces it.
constexpr double kCartesianFltMax = static_cast<double>(FLT_MAX);

void cartesianAppendAxisOnce(std::vector<std::shared_ptr<KRAxis>>& axes,
                             const std::shared_ptr<KRAxis>& axis) {
  // Null is ignored so that the axis setters can pass on an axis that was just cleared. The search
  // below keeps an axis shared by several series from being listed twice.
  if (!axis) return;
  if (std::find(axes.begin(), axes.end(), axis) == axes.end()) axes.push_back(axis);
}

void cartesianRemoveAxis(std::vector<std::shared_ptr<KRAxis>>& axes, const KRAxis* axis) {
  axes.erase(std::remove_if(axes.begin(), axes.end(),
                            [axis](const std::shared_ptr<KRAxis>& a) { return a.get() == axis; }),
             axes.end());
}

bool cartesianIsDateTimeAxis(const KRAxis& axis) {
  return dynamic_cast<const KRDateTimeAxis*>(&axis) != nullptr;
}

}  // namespace

KRCartesianSeries::KRCartesianSeries() = default;
KRCartesianSeries::~KRCartesianSeries() = default;

KRSeriesKindTraits KRCartesianSeries::kindTraits() const {
  KRSeriesKindTraits traits;
  traits.cartesian = true;
  return traits;
}

// ---- Axes ----

std::shared_ptr<KRAxis> KRCartesianSeries::actualXAxis() const {
  if (xAxis_) return xAxis_;
  if (auto chart = this->chart()) return chart->primaryAxis();
  return nullptr;
}

std::shared_ptr<KRAxis> KRCartesianSeries::actualYAxis() const {
  if (yAxis_) return yAxis_;
  if (auto chart = this->chart()) return chart->secondaryAxis();
  return nullptr;
}

std::pair<std::shared_ptr<KRAxis>, std::shared_ptr<KRAxis>> KRCartesianSeries::ownAxes() const {
  return {xAxis_, yAxis_};
}

void KRCartesianSeries::setChart(const std::shared_ptr<KRChartHost>& chart) {
  KRSeries::setChart(chart);
  if (!chart) return;
  // Axes set while the series had no chart enter the chart's list only here, since the axis
  // setters touch that list only when a chart is present.
  if (yAxis_) {
    yAxis_->setChart(chart);
    cartesianAppendAxisOnce(chart->axes(), yAxis_);
  }
  if (xAxis_) {
    xAxis_->setChart(chart);
    cartesianAppendAxisOnce(chart->axes(), xAxis_);
  }
}

void KRCartesianSeries::setXAxis(std::shared_ptr<KRAxis> axis) {
  if (axis == xAxis_) return;
  willChangeValueForKey(kXAxisKey);
  auto chart = this->chart();
  // The old axis has to leave the list before xAxis_ is overwritten, because it is found by its
  // pointer.
  if (xAxis_ && chart) cartesianRemoveAxis(chart->axes(), xAxis_.get());
  xAxis_ = std::move(axis);
  if (xAxis_) {
    xAxis_->setOrientation(KRAxisOrientation::Horizontal);
    xAxis_->setChart(chart);
  }
  // Resolved after the assignment: when the series' own axis is cleared, x becomes the chart's
  // primary axis and the y axis is linked to that one instead of the old one.
  auto x = actualXAxis();
  auto y = actualYAxis();
  if (xAxis_) xAxis_->setAssociatedAxis(y);
  if (y) y->setAssociatedAxis(x);
  if (chart) {
    chart->setRequiredAxisRefresh(true);
    chart->setRequiredSeriesRefresh(true);
    cartesianAppendAxisOnce(chart->axes(), xAxis_);
  }
  // Slot counts and range padding are read from the x axis, so the neighbouring side-by-side
  // series have to be laid out again too, not just this one.
  if (isSideBySide()) refreshSideBySide();
  didChangeValueForKey(kXAxisKey);
}

void KRCartesianSeries::setYAxis(std::shared_ptr<KRRangeAxisBase> axis) {
  if (axis == yAxis_) return;
  willChangeValueForKey(kYAxisKey);
  auto chart = this->chart();
  // Follows the order of setXAxis: leave the list, assign, resolve both axes, link them to each
  // other, then join the list.
  if (yAxis_ && chart) cartesianRemoveAxis(chart->axes(), yAxis_.get());
  yAxis_ = std::move(axis);
  if (yAxis_) {
    yAxis_->setOrientation(KRAxisOrientation::Vertical);
    yAxis_->setChart(chart);
  }
  auto x = actualXAxis();
  auto y = actualYAxis();
  if (yAxis_) yAxis_->setAssociatedAxis(x);
  if (x) x->setAssociatedAxis(y);
  if (chart) {
    chart->setRequiredAxisRefresh(true);
    chart->setRequiredSeriesRefresh(true);
    cartesianAppendAxisOnce(chart->axes(), yAxis_);
  }
  if (isSideBySide()) refreshSideBySide();
  didChangeValueForKey(kYAxisKey);
}

void KRCartesianSeries::setVisible(bool visible) {
  KRSeries::setVisible(visible);
  // The neighbours are laid out again as well, because they share their slots with this series.
  // There is no check for an unchanged value here, so a repeated call refreshes them again.
  if (isSideBySide()) refreshSideBySide();
}

void KRCartesianSeries::setIsTransposed(bool transposed) {
  if (isTransposed_ == transposed) return;
  willChangeValueForKey(kIsTransposedKey);
  isTransposed_ = transposed;
  didChangeValueForKey(kIsTransposedKey);
}

// ---- Mapping ----

plat::cg::Point KRCartesianSeries::transformVisiblePointForXValueAndYValue(double x,
                                                                           double y) const {
  // Runs for both ends of every segment at every draw: the axes are borrowed, not counted.
  const KRAxis* xAxis = drawing_ ? drawingXAxis_.get() : xAxis_.get();
  const KRAxis* yAxis = drawing_ ? drawingYAxis_.get() : yAxis_.get();
  std::shared_ptr<KRChartHost> chart;
  // Outside a draw, a missing axis falls back to the chart's, and the local pointer keeps the
  // chart alive while its axes are borrowed. During a draw the cached axes already include that
  // fallback, so a null axis is final and its coordinate becomes 0.
  if (!drawing_ && (!xAxis || !yAxis)) chart = this->chart();
  if (chart && !xAxis) xAxis = chart->primaryAxis().get();
  if (chart && !yAxis) yAxis = chart->secondaryAxis().get();
  const double px = xAxis ? xAxis->pointForValue(x) : 0;
  const double py = yAxis ? yAxis->pointForValue(y) : 0;
  // The swap follows isTransposed_ and not isActualTransposed. A bar series that is not transposed
  // therefore still gets its x position first, and its segments have to read the pair crosswise.
  if (isTransposed_) return {py, px};
  return {px, py};
}

void KRCartesianSeries::drawInContext(plat::cg::Context& context) {
  // Both axes are held for the length of the base's draw, so the mapping can use them without
  // asking the chart for each point. The flag goes up after they are stored and down before they
  // are released, so it never points the mapping at axes that are not held.
  drawingXAxis_ = actualXAxis();
  drawingYAxis_ = actualYAxis();
  drawing_ = true;
  KRSeries::drawInContext(context);
  drawing_ = false;
  drawingXAxis_.reset();
  drawingYAxis_.reset();
}

void KRCartesianSeries::positionsAtIndexWithXAndY(std::int64_t index, double& x, double& y) const {
  KRSeries::positionsAtIndexWithXAndY(index, x, y);
  // The base delivers data values in x and y; they are overwritten here with the mapped position.
  const plat::cg::Point p = transformVisiblePointForXValueAndYValue(x, y);
  x = p.x;
  y = p.y;
}

// ---- Ranges and side by side ----

void KRCartesianSeries::updateRange() {
  // Without points the previous ranges stay as they are.
  if (dataPointCount() == 0) return;
  computeSeededExtremes();

  // Without any finite x the range stays unset; padding it would move the
  // unset markers and make them count as values.
  if (isSideBySide() && xRangeHoldsValues().value_or(false)) padSideBySideXRange();

  setXRange(KRDoubleRange(minX_, maxX_));
  setYRange(KRDoubleRange(minY_, maxY_));
}

void KRCartesianSeries::padSideBySideXRange() {
  // Without any finite x the range stays unset; padding it would move the
  // unset markers and make them count as values.
  if (minX_ == KRDoubleRange::kUnsetEnd && maxX_ == KRDoubleRange::kUnsetStart) return;
  double w = 1;
  if (auto chart = this->chart()) w = chart->sideBySideMinWidth();
  if (!std::isfinite(w)) w = 1;
  const auto axis = actualXAxis();
  const double half = w / 2;
  // Category axes get the padding whatever their range padding setting is. Points at 0 to 3 with a
  // width of 1 give a range of -0.5 to 3.5, leaving room for the outer halves of the first and
  // last slots.
  if (axis && dynamic_cast<const KRCategoryAxis*>(axis.get())) {
    minX_ -= half;
    maxX_ += half;
  } else if (const auto* dates = dynamic_cast<const KRDateTimeAxis*>(axis.get())) {
    // Slots wider than a millisecond get half a slot of room on each side,
    // narrower ones a whole slot; exactly one millisecond gets none.
    if (dates->rangePadding() != KRAxisRangePadding::None) {
      if (half > 0.0005) {
        minX_ -= half;
        maxX_ += half;
      } else if (half < 0.0005) {
        minX_ -= w;
        maxX_ += w;
      }
    }
  } else if (const auto* numerical = dynamic_cast<const KRNumericalAxis*>(axis.get());
             numerical && !dynamic_cast<const KRLogarithmicAxis*>(axis.get())) {
    // Logarithmic axes are shut out by the condition above, so they get no padding here, and
    // neither does a series without an x axis.
    if (numerical->rangePadding() != KRAxisRangePadding::None) {
      minX_ -= half;
      maxX_ += half;
    }
  }
}

void KRCartesianSeries::reloadData() {
  KRSeries::reloadData();
  // Has to follow the base's reload, because it measures the distances between the new x values.
  if (isSideBySide()) updateMinDelta();
}

void KRCartesianSeries::refreshSideBySide() {
  auto chart = this->chart();
  if (!chart) return;
  // Walks over a copy, so a change to the chart's list during the loop cannot upset the iteration.
  for (const auto& series : std::vector(chart->visibleSeries())) {
    if (!series || !series->isSideBySide() || series->dataPointCount() == 0) continue;
    series->setNeedToCreateSegments(true);
    series->setNeedToUpdateRange(true);
  }
}

void KRCartesianSeries::relaySideBySideSlots() {
  // Slots depend on the neighbours, so the chart is asked to update when there is one. Alone, the
  // series only marks its own segments and range as stale, and only if it has points.
  if (auto chart = this->chart()) {
    chart->updateSeriesWithoutDatapoinChange();
  } else if (dataPointCount() > 0) {
    setNeedToCreateSegments(true);
    setNeedToUpdateRange(true);
  }
}

void KRCartesianSeries::updateMinDelta() {
  auto chart = this->chart();
  if (!chart) return;
  double c = chart->sideBySideMinWidth();
  // Indexed points stand one apart, and fewer than two points have no distance to measure, so the
  // width is 1.
  if (isIndexed() || dataPointCount() < 2) {
    c = 1;
  } else {
    std::vector<double> xs;
    xs.reserve(xValues().size());
    for (double x : xValues()) {
      if (std::isfinite(x)) xs.push_back(x);
    }
    // After sorting, the smallest distance must lie between neighbours. The x values 5, 1 and 3.5
    // become 1, 3.5 and 5 with gaps 2.5 and 1.5, so d ends at 1.5. Gaps of 0 from repeated x
    // values are passed over, as they would leave the slots no width.
    std::sort(xs.begin(), xs.end());
    double d = kCartesianFltMax;
    for (std::size_t i = 1; i < xs.size(); ++i) {
      const double diff = std::fabs(xs[i] - xs[i - 1]);
      if (diff != 0 && diff < d) d = diff;
    }
    // A stored width of 1 or less is replaced by this series' gap; above 1 the smaller of the two
    // wins. A stored 3 becomes 2 for a gap of 2 and stays 3 for a gap of 5.
    if (!(c > 1)) {
      c = std::min(d, kCartesianFltMax);
    } else {
      c = std::min(c, d);
    }
  }
  chart->setSideBySideMinWidth((c == kCartesianFltMax || !(c > 0)) ? 1 : c);
  minimumSegmentDelta_ = c;
}

double KRCartesianSeries::getMaxSegmentWidth() const {
  auto chart = this->chart();
  if (!chart) return 0;
  // Widths that are not finite or not above 0 never win, so the answer is 0 when no visible
  // side-by-side series has a usable width.
  double widest = 0;
  for (const auto& series : chart->visibleSeries()) {
    if (!series || !series->isSideBySide()) continue;
    const auto* cartesian = dynamic_cast<const KRCartesianSeries*>(series.get());
    if (!cartesian) continue;
    const double w = cartesian->width();
    if (std::isfinite(w) && w > widest) widest = w;
  }
  return widest;
}

KRDoubleRange KRCartesianSeries::sbsInfoAndSegmentWidth(float spacing, float width) {
  // NaN is tested first because clamping would let it through.
  double s = std::isnan(spacing) ? 0 : std::clamp(static_cast<double>(spacing), 0.0, 1.0);
  double b = (std::isfinite(width) && width > 0) ? static_cast<double>(width) : 0;
  auto chart = this->chart();
  const auto xAxis = actualXAxis();
  // A width of 1 is also what updateMinDelta stores when it finds no gap, so on a date axis it is
  // measured again before being used.
  if (chart && xAxis && cartesianIsDateTimeAxis(*xAxis) && chart->sideBySideMinWidth() == 1) {
    updateMinDelta();
  }
  double n = xAxis ? xAxis->sbsSeriesCount() : 1;
  double k = static_cast<double>(sideBySideIndex());
  const bool placement = chart ? chart->canPlaceSeriesSideBySide() : false;
  // Without side-by-side placement every series takes the whole width at position 0, so they
  // overlap.
  if (!placement) {
    n = 1;
    k = 0;
  }
  // The negated test also catches NaN, and it keeps the slot division below from dividing by 0.
  if (!(n >= 1)) n = 1;
  const double maxWidth = getMaxSegmentWidth();
  double m = chart ? chart->sideBySideMinWidth() : 1;
  if (!std::isfinite(m)) m = 1;

  // Two series of width 0.8 with a minimum width of 1 get slots of 0.4: the first runs from -0.4
  // to 0 and the second from 0 to 0.4. A spacing of 0.2 then takes 0.04 off each end, so the first
  // returns -0.36 to -0.04.
  const double slot = b * m / n;
  double start;
  // Stacking kinds compute the start from their own index and do not read the previous end, so
  // their slots do not depend on the order of the calls.
  if (isStackingSlotKind()) {
    start = k * slot - b * m / 2;
  } else if (placement && k > 0 && chart) {
    start = chart->previousEnd();
  } else {
    start = -maxWidth * m / 2;
  }
  const double end = start + slot;
  // Stored before the spacing is taken off, so the next series adjoins the full slot and not the
  // narrowed one.
  if (chart) chart->setPreviousEnd(end);
  const double inset = s * (end - start) / 2;
  return KRDoubleRange(start + inset, end - inset);
}

// ---- Spline pieces ----

namespace {

bool cartesianSplineValidY(double y) {
  // Tested as a float because the coefficients are computed from float values: 1e39 is finite as a
  // double but not as a float, and counts as missing.
  return std::isfinite(static_cast<float>(y));
}

}  // namespace

// Solves for the second derivatives of a natural cubic spline, which are 0 at both ends. The
// forward sweep leaves in result the factor of the next unknown and in u the constant part; the
// backward pass then turns result into the derivatives.
std::vector<double> KRCartesianSeries::coefficientValues() const {
  const auto& xs = xValues();
  const auto& ys = yValues();
  const std::size_t n = std::min(xs.size(), ys.size());
  if (n <= 2) return {0, 0};
  const bool indexed = isIndexed();
  auto xAt = [&](std::size_t i) { return indexed ? static_cast<double>(i) : xs[i]; };
  auto yAt = [&](std::size_t i) { return static_cast<double>(static_cast<float>(ys[i])); };
  std::vector<double> result;
  result.reserve(n);
  std::vector<double> u(n, 0);
  result.push_back(0);
  double uPrev = 0;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double x0 = xAt(i - 1), x1 = xAt(i), x2 = xAt(i + 1);
    const bool valid = cartesianSplineValidY(ys[i - 1]) && cartesianSplineValidY(ys[i]) &&
                       cartesianSplineValidY(ys[i + 1]) && std::isfinite(x0) && std::isfinite(x1) &&
                       std::isfinite(x2);
    // A missing value or a repeated x gets a second derivative of 0, and the sweep starts afresh
    // from here as it does at an end. This also keeps h0 and h1 below from being 0.
    if (!valid || x1 == x0 || x1 == x2) {
      result.push_back(0);
      u[i] = 0;
      uPrev = 0;
      continue;
    }
    const double h0 = x1 - x0;
    const double h1 = x2 - x1;
    // For the points (0, 0), (1, 1) and (2, 0), p is 4, the factor -0.25 and u is 6 * (-1 - 1) / 4
    // = -3. The backward pass then gives 0, -3, 0.
    const double p = 2 * (x2 - x0) + h0 * result[i - 1];
    if (p == 0 || !std::isfinite(p)) {
      // Unsorted x values can cancel the pivot; that piece stays straight.
      result.push_back(0);
      u[i] = 0;
      uPrev = 0;
      continue;
    }
    result.push_back(-h1 / p);
    u[i] = (6 * ((yAt(i + 1) - yAt(i)) / h1 - (yAt(i) - yAt(i - 1)) / h0) - h0 * uPrev) / p;
    uPrev = u[i];
  }
  result.push_back(0);
  // Counts from n - 2 down to 0; the decrement inside the test keeps the unsigned index from
  // wrapping within the body.
  for (std::size_t k = n - 1; k-- > 0;)
    result[k] = result[k] * result[k + 1] + u[k];
  return result;
}

std::array<double, 4> KRCartesianSeries::controlPointsForIndexCy1Cy2(std::int64_t index, double m1,
                                                                     double m2) const {
  const auto& xs = xValues();
  const auto& ys = yValues();
  const std::size_t n = std::min(xs.size(), ys.size());
  // A piece needs a following point, so the last index answers zeros just as one out of range
  // does.
  if (index < 0 || static_cast<std::size_t>(index) + 1 >= n) return {0, 0, 0, 0};
  const auto i = static_cast<std::size_t>(index);
  if (!cartesianSplineValidY(ys[i]) || !cartesianSplineValidY(ys[i + 1])) return {0, 0, 0, 0};
  const bool indexed = isIndexed();
  const double x1 = indexed ? static_cast<double>(i) : xs[i];
  const double x2 = indexed ? static_cast<double>(i + 1) : xs[i + 1];
  const double y1 = ys[i];
  const double y2 = ys[i + 1];
  // The Bezier form of the piece whose second derivatives at its ends are m1 and m2. From (0, 0)
  // to (1, 1) with m1 = 0 and m2 = -3, k is 1/3 and the control points are (1/3, 0.5) and (2/3,
  // 1).
  const double k = (x2 - x1) * (x2 - x1) / 3;
  return {(2 * x1 + x2) / 3, (2 * y1 + y2 - (m2 / 2 + m1) * k) / 3, (x1 + 2 * x2) / 3,
          (y1 + 2 * y2 - (m1 / 2 + m2) * k) / 3};
}

// ---- Nearest points ----

std::optional<std::vector<std::shared_ptr<KRChartDataPoint>>>
KRCartesianSeries::findNearestsDataPointsInLocation(plat::cg::Point location) const {
  auto chart = this->chart();
  const auto axis = actualXAxis();
  if (!chart || !axis) return std::nullopt;
  const double a = chart->valueForPointWithAxis(location, *axis);
  const KRDoubleRange visible = axis->visibleRange().value_or(KRDoubleRange(0, 0));
  const auto& points = dataPoints();
  if (isIndexed()) {
    // For an indexed series the rounded axis value is itself the index, so 2.4 picks point 2. The
    // negated range tests also turn NaN away before the cast.
    const double r = std::round(a);
    if (!(visible.start() <= r && r <= visible.end())) return std::nullopt;
    if (!(r >= 0 && r < static_cast<double>(points.size()))) return std::nullopt;
    return std::vector<std::shared_ptr<KRChartDataPoint>>{points[static_cast<std::size_t>(r)]};
  }
  std::vector<std::shared_ptr<KRChartDataPoint>> result;
  std::optional<double> best;
  // Until a first candidate is found, a point must be at least as near as the start of the visible
  // range; if none is, the list comes back empty.
  const double bound = std::fabs(a - visible.start());
  const auto& xs = xValues();
  for (std::size_t i = 0; i < points.size() && i < xs.size(); ++i) {
    const double x = xs[i];
    // Points that share the nearest x are all collected, but an equally near point with another x
    // replaces them: for a location at 5, the x values 4 and then 6 leave only the 6.
    if (best && x == *best) {
      result.push_back(points[i]);
    } else if (std::fabs(a - x) <= (best ? std::fabs(a - *best) : bound)) {
      result.clear();
      result.push_back(points[i]);
      best = x;
    }
  }
  return result;
}

std::int64_t KRCartesianSeries::findNearestDataPointIndexInLocation(
    plat::cg::Point location) const {
  auto chart = this->chart();
  const auto axis = actualXAxis();
  if (!chart || !axis || dataPointCount() == 0) return -1;
  const double a = chart->valueForPointWithAxis(location, *axis);
  const KRDoubleRange visible = axis->visibleRange().value_or(KRDoubleRange(0, 0));
  const std::size_t count = dataPointCount();
  if (isIndexed()) {
    const double r = std::round(a);
    if (!(visible.start() <= r && r <= visible.end())) return -1;
    if (!(r >= 0 && r < static_cast<double>(count))) return -1;
    return static_cast<std::int64_t>(r);
  }
  // The x readings are already seconds for dates; a string x makes the series
  // indexed, handled above.
  double best = visible.start();
  std::int64_t found = -1;
  const auto& xs = xValues();
  for (std::size_t i = 0; i < count && i < xs.size(); ++i) {
    const double x = xs[i];
    // Equal distances let the later point win, so of several points with the same nearest x the
    // last is returned. If every point is farther away than the visible start, the answer stays
    // -1.
    if (std::fabs(a - x) <= std::fabs(a - best)) {
      best = x;
      found = static_cast<std::int64_t>(i);
    }
  }
  return found;
}

std::shared_ptr<KRChartDataPoint> KRCartesianSeries::findNearestDataPointInLocation(
    plat::cg::Point location) const {
  return dataPointAtIndex(findNearestDataPointIndexInLocation(location));
}

std::shared_ptr<plat::ca::Animation> KRCartesianSeries::revealAnimationForSegment(
    KRChartSegment& segment) const {
  const auto xAxis = actualXAxis();
  // The segment's animation layer must exist by now, as it is dereferenced here, and the bounds
  // must be those of the current layout.
  return KRRevealAnimation(*segment.animationLayer(), segment.segmentBounds(), isActualTransposed(),
                           xAxis && xAxis->isInversed(), segment.animationDuration());
}

std::shared_ptr<plat::ca::Animation> KRCartesianSeries::animationForSegmentsLayer(
    plat::ca::Layer& layer) {
  const auto xAxis = actualXAxis();
  return KRRevealAnimation(layer, layer.bounds(), isActualTransposed(),
                           xAxis && xAxis->isInversed(), animationDuration());
}

std::shared_ptr<plat::ca::Animation> KRCartesianSeries::scaleProgressForSegmentsLayer() const {
  // The linear scale inside a group that eases in and out: the progress eases in and out.
  return KRProgressAnimation(animationDuration(), plat::ca::TimingFunction::easeInEaseOut());
}

void KRCartesianSeries::drawSegmentScaledFromItsMiddle(KRChartSegment& segment,
                                                       plat::cg::Context& context) const {
  const plat::cg::Rect box = segment.segmentBounds().standardized();
  const double scale = segmentsAnimationRatio();
  const plat::cg::Point middle(box.origin.x + box.size.width / 2,
                               box.origin.y + box.size.height / 2);
  // Only the value direction grows; the other factor stays 1, so a mark has its full thickness
  // from the first frame.
  if (isActualTransposed()) {
    segment.drawSegmentScaledAbout(context, middle, scale, 1);
  } else {
    segment.drawSegmentScaledAbout(context, middle, 1, scale);
  }
}

std::shared_ptr<plat::ca::Animation> KRCartesianSeries::scaleAnimationForSegment(
    KRChartSegment& segment) const {
  const double duration = segment.animationDuration();
  auto scale = plat::ca::BasicAnimation::animationWithKeyPath(
      std::string(isActualTransposed() ? plat::ca::LayerKeys::kTransformScaleX
                                       : plat::ca::LayerKeys::kTransformScaleY));
  scale->setFromValue(0.0);
  scale->setToValue(1.0);
  scale->setTimingFunction(plat::ca::TimingFunction::linear());
  scale->setDuration(duration);
  scale->setFillMode(plat::ca::FillMode::Both);
  auto group = plat::ca::AnimationGroup::animation();
  group->setAnimations({scale});
  group->setTimingFunction(plat::ca::TimingFunction::easeInEaseOut());
  // Keeping the group after completion and filling both ways holds the segment at scale 0 before
  // the start and at full size after the end.
  group->setRemovedOnCompletion(false);
  group->setFillMode(plat::ca::FillMode::Both);
  group->setDuration(duration);
  return group;
}

}  // namespace kr
