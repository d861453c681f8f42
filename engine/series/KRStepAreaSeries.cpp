/*
 * Steps come from adding a corner after each point but the last. The half-category shift is
 * decided on each call by asking the x axis, so no copy of that setting can go stale. Without a
 * series or a category axis nothing shifts.
 */
#include "engine/series/KRStepAreaSeries.h"

#include <cmath>

#include "engine/axes/KRAxisTypes.h"
#include "engine/axes/KRCategoryAxis.h"

namespace kr {

bool KRStepAreaSegment::isBetweenTicks() const {
  const auto owner = series();
  if (!owner) return false;
  const auto axis = owner->actualXAxis();
  const auto* category = dynamic_cast<const KRCategoryAxis*>(axis.get());
  return category && category->labelPlacement() == KRCategoryLabelPlacement::BetweenTicks;
}

plat::cg::Point KRStepAreaSegment::getPointForSegment(double x, double y) const {
  return KRAreaSegment::getPointForSegment(isBetweenTicks() ? x - 0.5 : x, y);
}

void KRStepAreaSegment::appendPointsAfterIndex(std::size_t index,
                                               std::vector<plat::cg::Point>& points) const {
  if (index + 1 >= pointCount()) return;
  // Points (1, 5) and (2, 8) get the corner (2, 5) between them.
  points.push_back(getPointForSegment(xValues()[index + 1], yValues()[index]));
}

void KRStepAreaSegment::closeVisiblePoints(std::vector<plat::cg::Point>& points) const {
  const std::size_t n = pointCount();
  if (n == 0) return;
  if (!isBetweenTicks()) {
    KRAreaSegment::closeVisiblePoints(points);
    return;
  }
  // The last level runs on to the right edge of its category.
  const double edge = xValues()[n - 1] + 0.5;
  // The base transform is called directly because the override would take the half category off
  // again: x 3 must end at 3.5.
  points.push_back(KRAreaSegment::getPointForSegment(edge, yValues()[n - 1]));
  points.push_back(KRAreaSegment::getPointForSegment(edge, 0));
}

// Three points give 1 + 3 + 2 = 6, or 7 between ticks.
std::size_t KRStepAreaSegment::borderEndIndex() const {
  const std::size_t n = pointCount();
  if (n == 0) return 1;
  // The points, the corners between them and, between ticks, the extension.
  return 1 + n + (n - 1) + (isBetweenTicks() ? 1 : 0);
}

std::shared_ptr<KRChartSegment> KRStepAreaSeries::createSegmentInstance() {
  return std::make_shared<KRStepAreaSegment>();
}

}  // namespace kr
