/*
 * Draws the area under a spline as one segment for each unbroken run of points. createSegments
 * splits the values at gaps and stores each run's points with its Bezier control values in data
 * units, and updateRange then widens the y range to take those control values in. At draw time the
 * segment converts the control values to layer points before the base class draws. The fill and
 * the border are traced by the same path routine, which joins those points to the ones from
 * visiblePoints.
 */
#include "engine/series/KRSplineAreaSeries.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"

namespace kr {

namespace {

bool splineAreaFinite(const plat::cg::Point& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

// A run cut off by a gap holds one control entry more than it has pieces. Three points before a
// gap carry 3 entries but give 2 curves, hence the cap at n - 1.
std::size_t KRSplineAreaSegment::curveCount() const {
  const std::size_t n = pointCount();
  return n < 2 ? 0 : std::min(n - 1, controlPoints1_.size());
}

// The sizes are checked before anything is indexed: n run points need n + 2 visible points, as a
// base point sits at either end. One non-finite point rejects the whole run, not just its piece.
bool KRSplineAreaSegment::drawable() const {
  const auto& points = visiblePoints();
  if (pointCount() < 2 || points.size() < pointCount() + 2) return false;
  if (controlPoints1_.size() < pointCount() - 1) return false;
  for (const auto& p : points) {
    if (!splineAreaFinite(p)) return false;
  }
  for (std::size_t k = 0; k < curveCount(); ++k) {
    if (!splineAreaFinite(controlPoints1_[k]) || !splineAreaFinite(controlPoints2_[k])) {
      return false;
    }
  }
  return true;
}

// The lists are rebuilt ahead of the base call because drawSegment and drawAreaInPath read them.
// If the series is gone they stay empty, and drawable() then refuses the run.
void KRSplineAreaSegment::drawSegmentInContext(plat::cg::Context& context) {
  controlPoints1_.clear();
  controlPoints2_.clear();
  const auto owner = series();
  const std::size_t n = pointCount();
  if (owner && n > 1) {
    const std::size_t pieces =
        std::min({n - 1, cx1_.size(), cy1_.size(), cx2_.size(), cy2_.size()});
    for (std::size_t i = 0; i < pieces; ++i) {
      controlPoints1_.push_back(owner->transformVisiblePointForXValueAndYValue(cx1_[i], cy1_[i]));
      controlPoints2_.push_back(owner->transformVisiblePointForXValueAndYValue(cx2_[i], cy2_[i]));
    }
  }
  KRAreaSegment::drawSegmentInContext(context);
}

void KRSplineAreaSegment::drawAreaInPath(plat::cg::Path& path, std::size_t count, std::size_t start,
                                         bool isStroke) const {
  (void)count;
  (void)isStroke;
  if (!drawable()) return;
  const auto& points = visiblePoints();
  // visiblePoints: the base below the first point, the run, the base below
  // the last point; curve k joins run points k and k + 1.
  path.moveTo(points[start == 1 ? 1 : 0]);
  path.lineTo(points[1]);
  // Base points shift the run by one, so curve k ends at points[k + 2]. With 3 run points the
  // curves end at points[2] and points[3], and points[4] is the closing base.
  for (std::size_t k = 0; k < curveCount(); ++k) {
    path.curveTo(controlPoints1_[k], controlPoints2_[k], points[k + 2]);
  }
  if (start != 1) path.lineTo(points.back());
}

void KRSplineAreaSegment::drawSegment(plat::cg::Context& context) {
  if (isEmpty() || !drawable()) return;
  plat::cg::Path fill;
  drawAreaInPath(fill, 0, 0, false);
  fill.closeSubpath();
  if (auto colour = getColorWithAlpha(color())) {
    context.setFillColor(std::move(colour));
    context.fillPathObject(fill);
  }
  const double width = ownerBorderWidth();
  auto stroke = ownerBorderColor();
  if (width <= 0 || !stroke) return;
  // The border gets its own open path from start 1, so neither the baseline nor the vertical sides
  // are stroked.
  plat::cg::Path curve;
  drawAreaInPath(curve, 0, 1, true);
  context.setStrokeColor(std::move(stroke));
  context.setLineWidth(width);
  context.strokePathObject(curve);
}

std::shared_ptr<KRChartSegment> KRSplineAreaSeries::createSegmentInstance() {
  return std::make_shared<KRSplineAreaSegment>();
}

void KRSplineAreaSeries::createSegments() {
  const auto& xs = xValues();
  const auto& ys = yValues();
  const std::size_t n = std::min(xs.size(), ys.size());
  if (n == 0) return;
  // Computed once over all points, not per run; the loop reads it up to index n - 1.
  const std::vector<double> m = coefficientValues();
  auto& list = segments();
  std::shared_ptr<KRSplineAreaSegment> run;
  std::int64_t runs = 0;
  // Does nothing without an open run, so neighbouring gaps add no empty segments and the run
  // indices stay consecutive.
  auto close = [&] {
    if (!run) return;
    run->setAlpha(alpha());
    run->setColor(colorForSegmentIndex(0));
    run->setSeries(weak_from_this());
    run->setIndex(runs++);
    list.push_back(std::move(run));
    run = nullptr;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const double x = xPositionAtIndex(static_cast<std::int64_t>(i));
    const double y = KRSeriesFloatY(ys[i]);
    if (std::isnan(y) || !std::isfinite(x)) {
      close();
      continue;
    }
    if (!run) run = std::make_shared<KRSplineAreaSegment>();
    run->xValues().push_back(x);
    run->yValues().push_back(y);
    // The very last point starts no piece, and m[i + 1] would lie past the end for it.
    if (i + 1 < n) {
      const auto c = controlPointsForIndexCy1Cy2(
          static_cast<std::int64_t>(i), static_cast<float>(m[i]), static_cast<float>(m[i + 1]));
      run->cx1().push_back(c[0]);
      run->cy1().push_back(c[1]);
      run->cx2().push_back(c[2]);
      run->cy2().push_back(c[3]);
    }
  }
  close();
}

// A Bezier curve stays within the hull of its end and control points, so a range that holds the
// control values holds the curve. A base range of 0 to 8 with a control value of 9.5 becomes 0 to
// 9.5.
void KRSplineAreaSeries::updateRange() {
  KRAreaSeries::updateRange();
  const auto& range = yRange();
  if (!range || range->isUnset()) return;
  double start = range->start();
  double end = range->end();
  for (const auto& segment : segments()) {
    const auto* run = dynamic_cast<const KRSplineAreaSegment*>(segment.get());
    if (!run || run->isEmpty()) continue;
    // Only the pieces the run draws: a last entry before a gap is all zeros.
    const std::size_t pieces = run->pointCount() > 0 ? run->pointCount() - 1 : 0;
    for (std::size_t k = 0; k < pieces && k < run->cy1().size() && k < run->cy2().size(); ++k) {
      for (double v : {run->cy1()[k], run->cy2()[k]}) {
        if (!std::isfinite(v)) continue;
        start = std::min(start, v);
        end = std::max(end, v);
      }
    }
  }
  if (start > 0) start = 0;
  setYRange(KRDoubleRange(start, end));
}

}  // namespace kr
