/*
 * Turns the y values into a stack of bands, the last point at the top, measured in shares of the
 * layer's height and width that KRFunnelSegment scales to layer points when it draws.
 * createSegments builds the bands, and notifyObserverForKey repeats the same layout in place when
 * the gap ratio changes, so the two calculations must stay alike.
 */
#include "engine/series/KRFunnelSeries.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/series/KRFunnelSegment.h"

namespace kr {

KRSeriesKindTraits KRFunnelSeries::kindTraits() const {
  KRSeriesKindTraits traits = KRTriangularSeries::kindTraits();
  traits.reversedSegments = true;
  return traits;
}

void KRFunnelSeries::setMinimumWidth(double width) {
  if (!std::isfinite(width) || minimumWidth_ == width) return;
  willChangeValueForKey(kMinimumWidthKey);
  minimumWidth_ = width;
  didChangeValueForKey(kMinimumWidthKey);
}

std::int64_t KRFunnelSeries::pointIndexAtPosition(std::int64_t position) const {
  // A point without a value still has a band, so the list size matches the point count: with 4
  // bands, position 0 is point 3.
  return static_cast<std::int64_t>(segments().size()) - 1 - position;
}

void KRFunnelSeries::createSegments() {
  const auto count = static_cast<std::int64_t>(dataPointCount());
  if (count < 1) return;
  const double sum = calculateYSumValuesWithCount(count);
  const double r = actualGapRatio();
  const double gap = count > 1 ? r / static_cast<double>(count - 1) : 0.0;
  const auto& ys = yValues();
  auto& list = segments();
  list.reserve(static_cast<std::size_t>(count));
  // The colour of point i, for the complete list of bands (position k =
  // count - 1 - i), with the selection colour on the selected position.
  const auto colourOf = [&](std::int64_t i, std::int64_t k) {
    if (enableDataPointSelection() && selectedDataPointIndex() == k) {
      return selectedDataPointColor();
    }
    return colorForLegendIcon(i);
  };
  double position = 0;
  for (std::int64_t i = count - 1, k = 0; i >= 0; --i, ++k) {
    auto band = std::make_shared<KRFunnelSegment>();
    const double y = static_cast<std::size_t>(i) < ys.size()
                         ? ys[static_cast<std::size_t>(i)]
                         : std::numeric_limits<double>::quiet_NaN();
    band->setAlpha(alpha());
    band->setColor(colourOf(i, k));
    band->setBorderWidth(borderWidth());
    band->setBorderColor(borderColor());
    if (std::isnan(y)) {
      band->setEmpty(true);
    } else {
      // The factor r / (1 - r) + 1 equals 1 / (1 - r), so the height is (1 - r) * |y| / sum. With
      // r 0.2, sum 100 and y 30 the top band is 0.24 high with insets 0 and 0.12; among 3 points
      // the gap is 0.1, so the next band starts at 0.34.
      double h = std::abs(y) / ((r / (1 - r) + 1) * sum);
      // A zero sum makes this 0 / 0; a NaN height would carry over into the position of the bands
      // that follow.
      if (!std::isfinite(h)) h = 0;
      band->setHeight(h);
      band->setYPosition(position);
      band->setTopHalfWidth(position / 2);
      band->setBottomHalfWidth((position + h) / 2);
      band->setXValue(static_cast<double>(i));
      band->setYValue(std::abs(y));
      band->setExploded(isExplodedAtPosition(k));
      position += h + gap;
    }
    band->setIndex(k);
    band->setSeries(weak_from_this());
    list.push_back(std::move(band));
  }
}

void KRFunnelSeries::notifyObserverForKey(std::string_view key) {
  // Keeps a shared series alive until the method returns.
  auto self = weak_from_this().lock();
  if (key == kGapRatioKey) {
    const double r = actualGapRatio();
    const auto count = static_cast<std::int64_t>(dataPointCount());
    const double gap = count > 1 ? r / static_cast<double>(count - 1) : 0.0;
    const double sum = calculateYSumValuesWithCount(count);
    double position = 0;
    for (std::size_t k = 0; k < segments().size(); ++k) {
      auto* band = dynamic_cast<KRFunnelSegment*>(segments()[k].get());
      // An empty band takes neither height nor gap, as in createSegments.
      if (!band || band->isEmpty()) continue;
      double h = band->yValue() / ((r / (1 - r) + 1) * sum);
      if (!std::isfinite(h)) h = 0;
      band->setHeight(h);
      band->setYPosition(position);
      band->setTopHalfWidth(position / 2);
      band->setBottomHalfWidth((position + h) / 2);
      position += h + gap;
    }
  } else {
    KRTriangularSeries::notifyObserverForKey(key);
    return;
  }
  setRequiredSeriesRefresh(true);
  needsDisplay();
}

}  // namespace kr
