#include "engine/series/KRPolarRadarSeriesBase.h"

#include "engine/axes/KRAxis.h"
#include "engine/core/KRChart.h"
#include "platform/animation/Animation.h"
#include "platform/foundation/Array.h"

namespace kr {

KRPolarRadarSeriesBase::KRPolarRadarSeriesBase() = default;
KRPolarRadarSeriesBase::~KRPolarRadarSeriesBase() = default;

KRSeriesKindTraits KRPolarRadarSeriesBase::kindTraits() const {
  KRSeriesKindTraits traits;
  traits.polarRadar = true;
  return traits;
}

void KRPolarRadarSeriesBase::setDrawType(KRPolarChartDrawType type) {
  drawType_ = type;
}
void KRPolarRadarSeriesBase::setClosed(bool closed) {
  closed_ = closed;
}
void KRPolarRadarSeriesBase::setLineWidth(double width) {
  lineWidth_ = width;
}
void KRPolarRadarSeriesBase::setDashes(std::shared_ptr<const plat::ns::Array> dashes) {
  dashes_ = std::move(dashes);
}
void KRPolarRadarSeriesBase::setBorderColor(plat::cg::ColorRef color) {
  borderColor_ = std::move(color);
}
void KRPolarRadarSeriesBase::setBorderWidth(double width) {
  borderWidth_ = width;
}

void KRPolarRadarSeriesBase::notifyObserverForKey(std::string_view key) {
  KRSeries::notifyObserverForKey(key);
}

std::shared_ptr<KRAxis> KRPolarRadarSeriesBase::actualXAxis() const {
  auto chart = this->chart();
  return chart ? chart->primaryAxis() : nullptr;
}

std::shared_ptr<KRAxis> KRPolarRadarSeriesBase::actualYAxis() const {
  auto chart = this->chart();
  return chart ? chart->secondaryAxis() : nullptr;
}

plat::cg::Point KRPolarRadarSeriesBase::transformVisiblePointForXValueAndYValue(double x,
                                                                                double y) const {
  auto chart = this->chart();
  return chart ? chart->polarPointForXValueAndYValue(x, y) : plat::cg::Point();
}

void KRPolarRadarSeriesBase::positionsAtIndexWithXAndY(std::int64_t index, double& x,
                                                       double& y) const {
  KRSeries::positionsAtIndexWithXAndY(index, x, y);
}

bool KRPolarRadarSeriesBase::isCategoryAxis() const {
  return false;
}

void KRPolarRadarSeriesBase::createSegments() {}

std::shared_ptr<KRChartSegment> KRPolarRadarSeriesBase::createSegmentInstance() {
  return std::make_shared<KRLineSegment>();
}

std::shared_ptr<KRLineSegment> KRPolarRadarSeriesBase::createLineSegmentWithX1Y1X2Y2Index(
    double, double, double, double, std::int64_t) {
  return nullptr;
}

void KRPolarRadarSeriesBase::updateRange() {}

plat::cg::Point
KRPolarRadarSeriesBase::calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t, plat::cg::Size) {
  return {x, y};
}

plat::cg::Point
KRPolarRadarSeriesBase::calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t, plat::cg::Size) {
  return {x, y};
}

std::int64_t KRPolarRadarSeriesBase::dataPointIndexAtPoint(plat::cg::Point) {
  return static_cast<std::int64_t>(dataPointCount()) + 1;
}

std::shared_ptr<plat::ca::Animation> KRPolarRadarSeriesBase::animationForSegment(
    KRChartSegment& segment) {
  return KRSeries::animationForSegment(segment);
}

void KRPolarRadarSeriesBase::createLineSegments() {}
void KRPolarRadarSeriesBase::createAreaSegments() {}

}  // namespace kr
