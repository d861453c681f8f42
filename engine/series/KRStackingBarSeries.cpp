/*
 * Makes the pieces of stacked bars: the rectangle comes from the column base, and stackSegment
 * then puts the stacked ends in place of its plain ones.
 */
#include "engine/series/KRStackingBarSeries.h"

#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/series/KRBarSegment.h"

namespace kr {

KRStackingBarSeries::KRStackingBarSeries() {
  if (const auto& connector = dataMarker()->connectorLineStyle()) {
    connector->setConnectorRotationAngle(0);
  }
}

std::shared_ptr<KRChartSegment> KRStackingBarSeries::createSegmentInstance() {
  return std::make_shared<KRBarSegment>();
}

// A value of 5 on a stack of 10 gets y2 = 10 and y1 = 15.
std::shared_ptr<KRBarSegment> KRStackingBarSeries::createBarSegmentWithXYIndex(double x, double y,
                                                                               std::int64_t index) {
  return stackSegment(makeRectangleSegment<KRBarSegment>(x, y, index), index);
}

std::shared_ptr<KRChartSegment> KRStackingBarSeries::createRectangleSegmentWithXYIndex(
    double x, double y, std::int64_t index) {
  return createBarSegmentWithXYIndex(x, y, index);
}

}  // namespace kr
