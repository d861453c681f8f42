/*
 * Feeds the base's segment-building loop: its hook for one rectangle forwards to the typed
 * creator, which builds a KRColumnSegment through makeRectangleSegment, while
 * createSegmentInstance hands out a bare segment without data.
 */
#include "engine/series/KRColumnSeries.h"

#include "engine/series/KRColumnSegment.h"

namespace kr {

std::shared_ptr<KRChartSegment> KRColumnSeries::createSegmentInstance() {
  return std::make_shared<KRColumnSegment>();
}

std::shared_ptr<KRColumnSegment> KRColumnSeries::createColumnSegmentWithXYIndex(
    double x, double y, std::int64_t index) {
  return makeRectangleSegment<KRColumnSegment>(x, y, index);
}

std::shared_ptr<KRChartSegment> KRColumnSeries::createRectangleSegmentWithXYIndex(
    double x, double y, std::int64_t index) {
  return createColumnSegmentWithXYIndex(x, y, index);
}

}  // namespace kr
