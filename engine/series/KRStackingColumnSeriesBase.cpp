/*
 * Turns the plain column and bar behaviour into the stacked one by answering the base's questions
 * about a value's end and base from the stack instead of from zero. createSegments fills the stack
 * before the pieces are made, and updateRange then reads their ends. Reloads, point changes and
 * keys drop the stacks, so the next createSegments computes them again.
 */
#include "engine/series/KRStackingColumnSeriesBase.h"

#include <algorithm>
#include <cmath>

#include "engine/series/KRBarSegment.h"
#include "engine/series/KRColumnSegment.h"

namespace kr {

KRStackingColumnSeriesBase::~KRStackingColumnSeriesBase() = default;

KRSeriesKindTraits KRStackingColumnSeriesBase::kindTraits() const {
  KRSeriesKindTraits traits = KRColumnSeriesBase::kindTraits();
  traits.column = false;
  traits.bar = false;
  traits.stackedAutoLabel = true;
  return traits;
}

void KRStackingColumnSeriesBase::reloadData() {
  KRColumnSeriesBase::reloadData();
  clearStackingData();
}

bool KRStackingColumnSeriesBase::insertDataPointAtIndex(std::int64_t index) {
  // Without a change to the points the group keeps its stacks and no series is rebuilt.
  if (!KRColumnSeriesBase::insertDataPointAtIndex(index)) return false;
  rebuildGroupAfterPointChange();
  return true;
}

bool KRStackingColumnSeriesBase::removeDataPointAtIndex(std::int64_t index) {
  if (!KRColumnSeriesBase::removeDataPointAtIndex(index)) return false;
  rebuildGroupAfterPointChange();
  return true;
}

void KRStackingColumnSeriesBase::createSegments() {
  // Has to come first: stackSegment marks a piece empty while its stacked end is NaN.
  ensureStack();
  KRColumnSeriesBase::createSegments();
}

double KRStackingColumnSeriesBase::valueEndAtIndex(std::int64_t index) const {
  // A missing value stacks with height 0, so its stacked end would be a real position; NaN keeps
  // it recognisable as missing.
  if (std::isnan(valueAtIndex(index))) return std::nan("");
  return stackedTopYValueAtIndex(index);
}

double KRStackingColumnSeriesBase::valueBaseAtIndex(std::int64_t index) const {
  return stackedBottomYValueAtIndex(index);
}

bool KRStackingColumnSeriesBase::isConnectorInner(KRDataMarkerLabelPosition position) const {
  return position != KRDataMarkerLabelPosition::Outer;
}

void KRStackingColumnSeriesBase::updateRange() {
  KRXyDataSeries::updateRange();
  const auto& raw = yRange();
  const bool hundred = isHundredPercent();
  float low = hundred || !raw ? 0.0f : static_cast<float>(raw->start());
  float high = hundred || !raw ? 0.0f : static_cast<float>(raw->end());
  const auto& list = segments();
  for (std::size_t k = 0; k < list.size(); ++k) {
    // Takes segment k to be point k, so the list must hold one piece per point, empty ones
    // included.
    if (std::isnan(valueAtIndex(static_cast<std::int64_t>(k)))) continue;
    double y1 = 0;
    double y2 = 0;
    if (const auto* column = dynamic_cast<const KRColumnSegment*>(list[k].get())) {
      y1 = column->y1();
      y2 = column->y2();
    } else if (const auto* bar = dynamic_cast<const KRBarSegment*>(list[k].get())) {
      y1 = bar->y1();
      y2 = bar->y2();
    } else {
      continue;
    }
    if (list[k]->isEmpty()) continue;
    // y1 is the stacked end and y2 the bottom; either may be the lower one, as negative pieces run
    // downwards.
    low = std::min({low, static_cast<float>(y1), static_cast<float>(y2)});
    high = std::max({high, static_cast<float>(y1), static_cast<float>(y2)});
  }
  if (hundred) {
    low = std::max(low, -100.0f);
    high = std::min(high, 100.0f);
  }
  setYRange(KRDoubleRange(low, high));
}

void KRStackingColumnSeriesBase::notifyObserverForKey(std::string_view key) {
  handleStackingKey(key);
  KRColumnSeriesBase::notifyObserverForKey(key);
}

}  // namespace kr
