/*
 * Supplies step segments through the factory override, one new instance per call.
 */
#include "engine/series/KRStepLineSeries.h"

#include "engine/series/KRStepLineSegment.h"

namespace kr {

std::shared_ptr<KRChartSegment> KRStepLineSeries::createSegmentInstance() {
  return std::make_shared<KRStepLineSegment>();
}

}  // namespace kr
