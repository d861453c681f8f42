#include "engine/indicators/KRTechnicalIndicatorSegment.h"

#include "engine/indicators/KRChartIndicatorAnimationLayer.h"

namespace kr {

KRTechnicalIndicatorSegment::~KRTechnicalIndicatorSegment() = default;

bool KRTechnicalIndicatorSegment::needsDisplayForKey(std::string_view key) {
  return key == kClipRectKey;
}

void KRTechnicalIndicatorSegment::drawSegmentInContext(plat::cg::Context& /*context*/) {}

void KRTechnicalIndicatorSegment::drawHistogramSegment(plat::cg::Context& /*context*/) {}

}  // namespace kr
