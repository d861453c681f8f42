/*
 * Holds which segments of an accumulation series are exploded, reporting real changes to the
 * observer, and asks the chart for the touch gesture when attached.
 */
#include "engine/series/KRAccumulationSeries.h"

#include "engine/core/KRChartColorModel.h"
#include "engine/core/KRChartHost.h"

namespace kr {

KRAccumulationSeries::KRAccumulationSeries() {
  colorModel()->setPalette(KRChartColorPalette::Metro);
}

KRSeriesKindTraits KRAccumulationSeries::kindTraits() const {
  KRSeriesKindTraits traits;
  traits.accumulation = true;
  traits.centredAutoLabel = true;
  return traits;
}

// An equal index returns early, so repeated calls stay silent.
void KRAccumulationSeries::setExplodeIndex(std::int64_t index) {
  if (explodeIndex_ == index) return;
  explodeIndex_ = index;
  notifyObserverForKey(kExplodeIndexKey);
}

void KRAccumulationSeries::setExplodeAll(bool explode) {
  if (explodeAll_ == explode) return;
  explodeAll_ = explode;
  notifyObserverForKey(kExplodeAllKey);
}

void KRAccumulationSeries::setExplodeOnTouch(bool explode) {
  if (explodeOnTouch_ == explode) return;
  explodeOnTouch_ = explode;
  notifyObserverForKey(kExplodeOnTouchKey);
}

// With index 2 set, toggling 2 gives -1, while toggling 0 moves it to 0.
void KRAccumulationSeries::toggleExplodeIndex(std::int64_t position) {
  setExplodeIndex(position == explodeIndex_ ? -1 : position);
}

// The flag is read only while attaching; setting it later just notifies the observer. A null chart
// skips the gesture.
void KRAccumulationSeries::setChart(const std::shared_ptr<KRChartHost>& chart) {
  KRSeries::setChart(chart);
  if (chart && explodeOnTouch_) chart->addExplodeGesture();
}

}  // namespace kr
