#include "engine/series/KRMultiValueSeries.h"

#include <cmath>
#include <limits>

#include "engine/core/KRChartDataPoint.h"
#include "platform/foundation/Formatter.h"
#include "platform/foundation/Value.h"

namespace kr {

namespace {

constexpr double kMultiValueNaN = std::numeric_limits<double>::quiet_NaN();

double multiValueReading(const plat::ns::Value& value) {
  return plat::ns::isMissingNumber(value) ? kMultiValueNaN : value.doubleValue();
}

}  // namespace

KRMultiValueSeries::~KRMultiValueSeries() = default;

void KRMultiValueSeries::readValueLists() {
  const std::size_t kinds = valueKindCount();
  values_.assign(kinds, {});
  const auto& points = dataPoints();
  for (std::size_t k = 0; k < kinds; ++k) {
    auto& list = values_[k];
    list.reserve(points.size());
    for (const auto& point : points)
      list.push_back(multiValueReading(valueOfPoint(*point, k)));
  }
}

void KRMultiValueSeries::generatePoints() {
  KRCartesianSeries::generatePoints();
  readValueLists();
}

void KRMultiValueSeries::generateDatePoints() {
  KRCartesianSeries::generateDatePoints();
  readValueLists();
}

bool KRMultiValueSeries::insertDataPointAtIndex(std::int64_t index) {
  if (!KRCartesianSeries::insertDataPointAtIndex(index)) return false;
  const auto point = dataPointAtIndex(index);
  if (values_.size() != valueKindCount()) values_.assign(valueKindCount(), {});
  for (std::size_t k = 0; k < values_.size(); ++k) {
    auto& list = values_[k];
    const auto at = static_cast<std::size_t>(index);
    // A list out of step (never loaded) is read again whole.
    if (list.size() + 1 != dataPointCount() || at > list.size()) {
      readValueLists();
      return true;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at),
                point ? multiValueReading(valueOfPoint(*point, k)) : kMultiValueNaN);
  }
  return true;
}

bool KRMultiValueSeries::removeDataPointAtIndex(std::int64_t index) {
  if (!KRCartesianSeries::removeDataPointAtIndex(index)) return false;
  for (auto& list : values_) {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }
  return true;
}

void KRMultiValueSeries::updateRange() {
  minX_ = minY_ = KRDoubleRange::kUnsetEnd;
  maxX_ = maxY_ = KRDoubleRange::kUnsetStart;
  if (isIndexed()) {
    minX_ = 0;
    maxX_ = static_cast<double>(dataPointCount()) - 1;
  } else {
    for (double x : xValues()) {
      if (!std::isfinite(x)) continue;
      if (x < minX_) minX_ = x;
      if (x > maxX_) maxX_ = x;
    }
  }
  for (const auto& list : values_) {
    for (double value : list) {
      const double y = KRSeriesFloatY(value);
      if (std::isnan(y)) continue;
      if (y < minY_) minY_ = y;
      if (y > maxY_) maxY_ = y;
    }
  }
  if (isSideBySide()) padSideBySideXRange();
  setXRange(KRDoubleRange(minX_, maxX_));
  setYRange(KRDoubleRange(minY_, maxY_));
}

const std::vector<double>& KRMultiValueSeries::valuesOfKind(std::size_t kind) const {
  static const std::vector<double> none;
  return kind < values_.size() ? values_[kind] : none;
}

double KRMultiValueSeries::valueAt(std::size_t kind, std::int64_t index) const {
  const auto& list = valuesOfKind(kind);
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return kMultiValueNaN;
  return list[static_cast<std::size_t>(index)];
}

bool KRMultiValueSeries::isPointCompleteAtIndex(std::int64_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= dataPointCount()) return false;
  for (std::size_t k = 0; k < valueKindCount(); ++k) {
    if (std::isnan(KRSeriesFloatY(valueAt(k, index)))) return false;
  }
  return true;
}

float KRMultiValueSeries::sumOfValues(std::size_t kind) const {
  float sum = 0;
  for (double value : valuesOfKind(kind)) {
    const double y = KRSeriesFloatY(value);
    if (y > 0) sum += static_cast<float>(y);
  }
  return sum;
}

std::string KRMultiValueSeries::valueText(const plat::ns::Value& value,
                                          const std::shared_ptr<plat::ns::Formatter>& formatter) {
  if (formatter) {
    if (auto text = formatter->stringFromNumber(value.doubleValue())) return *text;
    return {};
  }
  return value.stringValue();
}

}  // namespace kr
