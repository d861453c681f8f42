#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/series/KRSeries.h"

namespace kr {

// The common base of the kinds that show the parts of a whole, one segment per
// data point sized by the point's absolute y value, with no axes: the circular
// kinds (pie, doughnut) and the triangular ones (pyramid, funnel). It holds
// which points are pulled out of the whole (one by index, all of them, or the
// one the user taps) and gives every point its own palette colour.
//
// A point is exploded when explodeAll is set or its position equals
// explodeIndex. Positions are segment positions: point order for the pie and
// the pyramid, drawing order (top band first) for the funnel.
class KRAccumulationSeries : public KRSeries {
 public:
  // The keys are the series base's kExplodeIndexKey, kExplodeAllKey and
  // kExplodeOnTouchKey.

  // Nothing exploded, no explode on touch; the series' own colour model takes
  // the metro palette, so each point gets the next palette colour.
  KRAccumulationSeries();

  std::string className() const override { return "KRAccumulationSeries"; }
  // Accumulation; an automatic label is centred on its point.
  KRSeriesKindTraits kindTraits() const override;

  // ---- Settings (a change announces its key; an equal value nothing) ----

  // -1: none.
  std::int64_t explodeIndex() const { return explodeIndex_; }
  void setExplodeIndex(std::int64_t index);
  bool explodeAll() const { return explodeAll_; }
  void setExplodeAll(bool explode);
  bool explodeOnTouch() const override { return explodeOnTouch_; }
  void setExplodeOnTouch(bool explode);

  // Whether the segment at the position is drawn pulled out.
  bool isExplodedAtPosition(std::int64_t position) const {
    return explodeAll_ || position == explodeIndex_;
  }
  // The chart's explode tap on the segment at the position: a second tap on
  // the exploded segment puts it back, a tap elsewhere moves the explosion.
  void toggleExplodeIndex(std::int64_t position) override;

  // The base's, then the chart's explode tap when explodeOnTouch is set.
  void setChart(const std::shared_ptr<KRChartHost>& chart) override;

 private:
  std::int64_t explodeIndex_ = -1;
  bool explodeAll_ = false;
  bool explodeOnTouch_ = false;
};

}  // namespace kr
