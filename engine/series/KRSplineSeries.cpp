/*
 * Builds a spline line as one cubic segment per pair of neighbouring points. createSegments takes
 * the coefficients of the whole series, derives two control points for each pair and hands them to
 * the segment factory in data units. updateRange and appendHitPiece later read those stored values
 * back, so the segments have to exist before either is of use.
 */
#include "engine/series/KRSplineSeries.h"

#include <algorithm>
#include <cmath>

#include "engine/series/KRSplineSegment.h"
#include "platform/graphics/Path.h"

namespace kr {

std::shared_ptr<KRChartSegment> KRSplineSeries::createSegmentInstance() {
  return std::make_shared<KRSplineSegment>();
}

std::shared_ptr<KRSplineSegment> KRSplineSeries::createSplineSegmentWithX1Y1X2Y2Cx1Cy1Cx2Cy2Index(
    double x1, double y1, double x2, double y2, double cx1, double cy1, double cx2, double cy2,
    std::int64_t index) {
  auto segment = std::dynamic_pointer_cast<KRSplineSegment>(
      createLineSegmentWithX1Y1X2Y2Index(x1, y1, x2, y2, index));
  if (!segment) return nullptr;
  // A non-finite x at either end marks the piece empty, which also keeps its control values out of
  // updateRange.
  if (!std::isfinite(x1) || !std::isfinite(x2)) segment->setEmpty(true);
  segment->setCx1(cx1);
  segment->setCy1(cy1);
  segment->setCx2(cx2);
  segment->setCy2(cy2);
  return segment;
}

void KRSplineSeries::createSegments() {
  const auto& xs = xValues();
  const auto& ys = yValues();
  const std::size_t n = std::min(xs.size(), ys.size());
  if (n == 0) return;
  auto& list = segments();
  const bool indexed = isIndexed();
  const double nan = std::nan("");
  // A single point has no partner to curve to, so it becomes one empty segment whose end and
  // control values are NaN.
  if (n == 1) {
    if (auto segment = createSplineSegmentWithX1Y1X2Y2Cx1Cy1Cx2Cy2Index(
            indexed ? 0 : xs[0], ys[0], nan, nan, nan, nan, nan, nan, 0)) {
      segment->setEmpty(true);
      list.push_back(std::move(segment));
    }
    return;
  }
  const std::vector<double> m = coefficientValues();
  list.reserve(list.size() + n - 1);
  // Piece i joins points i and i + 1, so 4 points give pieces 0 to 2 and m[i + 1] stays in bounds.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const auto c = controlPointsForIndexCy1Cy2(
        static_cast<std::int64_t>(i), static_cast<float>(m[i]), static_cast<float>(m[i + 1]));
    const double x1 = indexed ? static_cast<double>(i) : xs[i];
    const double x2 = indexed ? static_cast<double>(i + 1) : xs[i + 1];
    if (auto segment = createSplineSegmentWithX1Y1X2Y2Cx1Cy1Cx2Cy2Index(
            x1, ys[i], x2, ys[i + 1], c[0], c[1], c[2], c[3], static_cast<std::int64_t>(i))) {
      list.push_back(std::move(segment));
    }
  }
}

// The curve can swing beyond its points but not beyond its control values. With a base range of 2
// to 6 and control values 1.5 and 6.8, the range becomes 1.5 to 6.8; the start is not pulled to 0.
void KRSplineSeries::updateRange() {
  KRLineSeries::updateRange();
  const auto& range = yRange();
  if (!range || range->isUnset()) return;
  double start = range->start();
  double end = range->end();
  for (const auto& segment : segments()) {
    const auto* piece = dynamic_cast<const KRSplineSegment*>(segment.get());
    if (!piece || piece->isEmpty()) continue;
    for (double v : {piece->cy1(), piece->cy2()}) {
      if (!std::isfinite(v)) continue;
      start = std::min(start, v);
      end = std::max(end, v);
    }
  }
  setYRange(KRDoubleRange(start, end));
}

// Converts the data values afresh instead of using the segment's layer points, which are only as
// recent as its last draw. A piece with a non-finite point adds nothing to the path.
void KRSplineSeries::appendHitPiece(plat::cg::Path& path, const KRLineSegment& line) const {
  const auto* piece = dynamic_cast<const KRSplineSegment*>(&line);
  if (!piece) {
    KRLineSeries::appendHitPiece(path, line);
    return;
  }
  const plat::cg::Point points[] = {
      transformVisiblePointForXValueAndYValue(piece->x1(), piece->y1()),
      transformVisiblePointForXValueAndYValue(piece->cx1(), piece->cy1()),
      transformVisiblePointForXValueAndYValue(piece->cx2(), piece->cy2()),
      transformVisiblePointForXValueAndYValue(piece->x2(), piece->y2())};
  for (const auto& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  }
  path.moveTo(points[0]);
  path.curveTo(points[1], points[2], points[3]);
}

}  // namespace kr
