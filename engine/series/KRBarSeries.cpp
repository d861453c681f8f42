/*
 * Starts the data marker's connector at rotation 0 and makes the rectangles KRBarSegments, whether
 * they are asked for through the general factory or the bar's own.
 */
#include "engine/series/KRBarSeries.h"

#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/series/KRBarSegment.h"

namespace kr {

KRBarSeries::KRBarSeries() {
  // The marker may have no connector style, and then there is no rotation to set.
  if (const auto& connector = dataMarker()->connectorLineStyle()) {
    connector->setConnectorRotationAngle(0);
  }
}

std::shared_ptr<KRChartSegment> KRBarSeries::createSegmentInstance() {
  return std::make_shared<KRBarSegment>();
}

std::shared_ptr<KRBarSegment> KRBarSeries::createBarSegmentWithXYIndex(double x, double y,
                                                                       std::int64_t index) {
  return makeRectangleSegment<KRBarSegment>(x, y, index);
}

std::shared_ptr<KRChartSegment> KRBarSeries::createRectangleSegmentWithXYIndex(double x, double y,
                                                                               std::int64_t index) {
  return createBarSegmentWithXYIndex(x, y, index);
}

}  // namespace kr
