/*
 * Lays the points out as bands in shares of the pyramid's height, 0 at the apex and 1 at the base,
 * and makes a segment for each. createSegments takes the total of the values and passes it to the
 * linear or the surface layout, whose bands appendBand turns into segments. When the mode or the
 * gap ratio changes, notifyObserverForKey runs the same layouts again but writes the results into
 * the segments already there.
 */
#include "engine/series/KRPyramidSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/series/KRPyramidSegment.h"

namespace kr {

namespace {

// Maps the NaN or infinity that a total of 0 leads to onto 0, so the band collapses instead of
// carrying a bad number into the drawing.
double finiteOrNone(double value) {
  return std::isfinite(value) ? value : 0.0;
}

}  // namespace

void KRPyramidSeries::setPyramidMode(KRPyramidMode mode) {
  if (pyramidMode_ == mode) return;
  willChangeValueForKey(kPyramidModeKey);
  pyramidMode_ = mode;
  didChangeValueForKey(kPyramidModeKey);
}

// The share of the height one gap takes: ratio 0.2 with 3 points gives 0.1 for both gaps. The test
// for fewer than two points also keeps the divisor above 0.
double KRPyramidSeries::gapHeight(std::int64_t count) const {
  const double ratio = gapRatio();
  if (std::isnan(ratio) || count < 2) return 0;
  return ratio / static_cast<double>(count - 1);
}

bool KRPyramidSeries::solveQuadraticEquationWithABValueCValueRoot1AndRoot2(double a, double b,
                                                                           double c, double& root1,
                                                                           double& root2) {
  root1 = 0;
  root2 = 0;
  // Without a square term the equation is linear; its one root is returned twice.
  if (a == 0) {
    if (b == 0) return false;
    root1 = root2 = -c / b;
    return true;
  }
  const double d = b * b - 4 * a * c;
  // Written as a negation so that a NaN discriminant is refused too.
  if (!(d >= 0)) return false;
  root1 = (-b - std::sqrt(d)) / (2 * a);
  root2 = (-b + std::sqrt(d)) / (2 * a);
  return true;
}

double KRPyramidSeries::getSurfaceHeightWithYValueAndSurface(double p, double s) {
  double root1 = 0;
  double root2 = 0;
  if (!solveQuadraticEquationWithABValueCValueRoot1AndRoot2(1, 2 * p, -s, root1, root2)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  // The roots multiply to -s, so for s above 0 they have opposite signs and the larger is the
  // height: p 1 and s 3 give -3 and 1, hence 1.
  return std::max(root1, root2);
}

std::vector<KRPyramidSeries::Band> KRPyramidSeries::linearBands(double sum,
                                                                std::int64_t count) const {
  const double r = actualGapRatio();
  const double gap = count > 1 ? r / static_cast<double>(count - 1) : 0.0;
  std::vector<Band> bands(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
  const auto& ys = yValues();
  double position = 0;
  for (std::size_t i = 0; i < bands.size() && i < ys.size(); ++i) {
    // The band stays at 0, 0 and the position does not move, so a missing value uses up no gap
    // either.
    if (std::isnan(ys[i])) continue;
    // The factor r / (1 - r) + 1 equals 1 / (1 - r), so the bands share what the gaps leave:
    // values 1 and 3 with sum 4 and r 0.2 get heights 0.2 and 0.6, at 0 and 0.4.
    const double h = finiteOrNone(std::abs(ys[i]) / ((r / (1 - r) + 1) * sum));
    bands[i] = {position, h};
    position += h + gap;
  }
  return bands;
}

std::vector<KRPyramidSeries::Band> KRPyramidSeries::surfaceBands(double sum, std::int64_t count,
                                                                 double gap) const {
  std::vector<Band> bands(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
  const auto& ys = yValues();
  const double whole = getSurfaceHeightWithYValueAndSurface(0, sum);
  // The loop works in units where the whole triangle is the square root of sum high, so the gap
  // share is converted to them first.
  const double gapUnits = whole * gap;
  double position = 0;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const double v = i < ys.size() && !std::isnan(ys[i]) ? std::abs(ys[i]) : 0.0;
    const double h = getSurfaceHeightWithYValueAndSurface(position, v);
    bands[i] = {position, h};
    position += gapUnits + h;
  }
  // Scales the bands and the gaps between them to the whole height.
  const double k = 1 / (position - gapUnits);
  // The position has run one gap past the last band, which k takes off again. Values 1 and 3
  // without gaps give heights 1 and 1, so k is 0.5 and the bands start at 0 and 0.5.
  for (auto& band : bands) {
    band.yPosition = finiteOrNone(k * band.yPosition);
    band.height = finiteOrNone(k * band.height);
  }
  return bands;
}

void KRPyramidSeries::appendBand(std::int64_t i, const Band& band, double yValue) {
  auto segment = std::make_shared<KRPyramidSegment>();
  segment->setAlpha(alpha());
  segment->setColor(colorForSegmentIndex(i));
  segment->setBorderWidth(borderWidth());
  segment->setBorderColor(borderColor());
  if (std::isnan(yValue)) {
    segment->setEmpty(true);
  } else {
    segment->setYPosition(band.yPosition);
    segment->setHeight(band.height);
    segment->setXValue(static_cast<double>(i));
    segment->setYValue(yValue);
    segment->setExploded(isExplodedAtPosition(i));
    // Replaces the colour set above; an empty band does not get here and keeps its index colour.
    if (enableDataPointSelection() && selectedDataPointIndex() == i) {
      segment->setColor(selectedDataPointColor());
    }
  }
  segment->setIndex(i);
  segment->setSeries(weak_from_this());
  segments().push_back(std::move(segment));
}

void KRPyramidSeries::calculateLinearSegmentsWithSumValuesCount(double sum, std::int64_t count) {
  const auto bands = linearBands(sum, count);
  const auto& ys = yValues();
  for (std::size_t i = 0; i < bands.size() && i < ys.size(); ++i) {
    // The absolute value of a NaN is still NaN, so appendBand still recognises a missing value.
    appendBand(static_cast<std::int64_t>(i), bands[i], std::abs(ys[i]));
  }
}

void KRPyramidSeries::calculateSurfaceSegmentsWithSumValuesCountGapHeight(double sum,
                                                                          std::int64_t count,
                                                                          double gap) {
  const auto bands = surfaceBands(sum, count, gap);
  const auto& ys = yValues();
  for (std::size_t i = 0; i < bands.size() && i < ys.size(); ++i) {
    appendBand(static_cast<std::int64_t>(i), bands[i], ys[i]);
  }
}

void KRPyramidSeries::createSegments() {
  const auto count = static_cast<std::int64_t>(dataPointCount());
  const double sum = calculateYSumValuesWithCount(count);
  segments().reserve(static_cast<std::size_t>(count));
  if (pyramidMode_ != KRPyramidMode::Linear) {
    calculateSurfaceSegmentsWithSumValuesCountGapHeight(sum, count, gapHeight(count));
  } else {
    calculateLinearSegmentsWithSumValuesCount(sum, count);
  }
}

void KRPyramidSeries::notifyObserverForKey(std::string_view key) {
  // Holds the series alive until the method returns, whatever the calls below release.
  auto self = weak_from_this().lock();
  if (key == kPyramidModeKey || key == kGapRatioKey) {
    const auto count = static_cast<std::int64_t>(dataPointCount());
    const double sum = calculateYSumValuesWithCount(count);
    const auto bands = pyramidMode_ == KRPyramidMode::Surface
                           ? surfaceBands(sum, count, gapHeight(count))
                           : linearBands(sum, count);
    const auto& ys = yValues();
    for (std::size_t i = 0; i < bands.size() && i < ys.size(); ++i) {
      auto* band = bandAt(static_cast<std::int64_t>(i));
      // Empty bands were given no position or height when made, and are left that way here.
      if (!band || std::isnan(ys[i])) continue;
      band->setYPosition(bands[i].yPosition);
      band->setHeight(bands[i].height);
    }
  } else {
    KRTriangularSeries::notifyObserverForKey(key);
    return;
  }
  setRequiredSeriesRefresh(true);
  needsDisplay();
}

}  // namespace kr
