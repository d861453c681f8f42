#include "engine/series/KRFinancialSeries.h"

#include <cmath>

#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartHost.h"

namespace kr {

KRFinancialSeries::KRFinancialSeries()
    : bullFillColor_(plat::cg::Color::rgba(0.565, 0.659, 0.306, 1)),
      bearFillColor_(plat::cg::Color::rgba(0.757, 0.322, 0.267, 1)) {}

KRFinancialSeries::~KRFinancialSeries() = default;

const plat::ns::Value& KRFinancialSeries::valueOfPoint(const KRChartDataPoint& point,
                                                       std::size_t kind) const {
  switch (kind) {
    case kHigh:
      return point.high();
    case kLow:
      return point.low();
    case kOpen:
      return point.open();
    default:
      return point.close();
  }
}

void KRFinancialSeries::setBullFillColor(plat::cg::ColorRef color) {
  if (color == bullFillColor_) return;
  bullFillColor_ = std::move(color);
  if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
  notifyObserverForKey(kBullFillColorKey);
}

void KRFinancialSeries::setBearFillColor(plat::cg::ColorRef color) {
  if (color == bearFillColor_) return;
  bearFillColor_ = std::move(color);
  if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
  notifyObserverForKey(kBearFillColorKey);
}

void KRFinancialSeries::setWidth(float width) {
  if (!std::isfinite(width) || width == width_) return;
  willChangeValueForKey(kWidthKey);
  width_ = width;
  didChangeValueForKey(kWidthKey);
}

void KRFinancialSeries::setSpacing(float spacing) {
  if (!std::isfinite(spacing) || spacing == spacing_) return;
  willChangeValueForKey(kSpacingKey);
  spacing_ = spacing;
  didChangeValueForKey(kSpacingKey);
}

void KRFinancialSeries::setSeriesName(std::string name) {
  if (name == seriesName_) return;
  seriesName_ = std::move(name);
  notifyObserverForKey(kSeriesNameKey);
}

KRDoubleRange KRFinancialSeries::computeSideBySideInfo() {
  sbs_ = sbsInfoAndSegmentWidth(spacing_, width_);
  return *sbs_;
}

bool KRFinancialSeries::isBearAtIndex(std::int64_t index) const {
  if (index <= 0 || !isPointCompleteAtIndex(index - 1)) return false;
  const double previous = static_cast<float>(valueAt(kClose, index - 1));
  const double close = static_cast<float>(valueAt(kClose, index));
  return previous > close;
}

plat::cg::ColorRef KRFinancialSeries::getInteriorColorIndex(const plat::cg::ColorRef& color,
                                                            std::int64_t index) const {
  if (enableDataPointSelection() && selectedDataPointIndex() == index) {
    return selectedDataPointColor();
  }
  if (color && !this->color()) return color;
  return colorForSegmentIndex(index);
}

std::optional<std::string> KRFinancialSeries::tooltipLabelAtDataPointLabelFormatter(
    const KRChartDataPoint& point, const std::shared_ptr<plat::ns::Formatter>& formatter) const {
  for (const auto* value : {&point.open(), &point.high(), &point.low(), &point.close()}) {
    if (plat::ns::isMissingNumber(*value)) return std::nullopt;
  }
  return " Open\t: " + valueText(point.open(), formatter) +
         "\n High \t: " + valueText(point.high(), formatter) +
         "\n Low \t: " + valueText(point.low(), formatter) +
         "\n Close\t: " + valueText(point.close(), formatter);
}

void KRFinancialSeries::notifyObserverForKey(std::string_view key) {
  if (key == kWidthKey || key == kSpacingKey) {
    relaySideBySideSlots();
    setRequiredSeriesRefresh(true);
    needsDisplay();
    return;
  }
  KRMultiValueSeries::notifyObserverForKey(key);
}

}  // namespace kr
