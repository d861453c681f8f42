/*
 * Makes the pieces of stacked columns; the base's rectangle hook and direct callers share one
 * method, so both get the stacked ends.
 */
#include "engine/series/KRStackingColumnSeries.h"

#include "engine/series/KRColumnSegment.h"

namespace kr {

std::shared_ptr<KRChartSegment> KRStackingColumnSeries::createSegmentInstance() {
  return std::make_shared<KRColumnSegment>();
}

// A value of -3 below an earlier -4 gets y2 = -4 and y1 = -7.
std::shared_ptr<KRColumnSegment> KRStackingColumnSeries::createColumnSegmentWithXYIndex(
    double x, double y, std::int64_t index) {
  return stackSegment(makeRectangleSegment<KRColumnSegment>(x, y, index), index);
}

std::shared_ptr<KRChartSegment> KRStackingColumnSeries::createRectangleSegmentWithXYIndex(
    double x, double y, std::int64_t index) {
  return createColumnSegmentWithXYIndex(x, y, index);
}

}  // namespace kr
