#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/KRDrawing.h"
#include "engine/series/KRTriangularSeries.h"

namespace kr {

// Stacks its data points as horizontal bands of an inverted triangle, widest
// at the top of the plot and narrowing downward to a neck at least
// minimumWidth points wide: one KRFunnelSegment per point, in reverse point
// order (the last point is the top band). Band heights are proportional to
// the absolute values, with gapRatio of the height left empty between bands.
//
// Positions. Every index that comes from a touch, explodeIndex and
// selectedDataPointIndex count bands from the top: position k shows data point
// n - 1 - k, while colours stay with their points.
//
// Bad input: a missing value gives an empty band that takes no height and adds
// no gap; a total of 0 gives every band height 0.
class KRFunnelSeries : public KRTriangularSeries {
 public:
  KRShapeDrawFunction legendGlyph() const override { return KRDrawInvertedTriangle; }
  static constexpr std::string_view kMinimumWidthKey = "minimumWidth";

  std::string className() const override { return "KRFunnelSeries"; }
  // Also: segments run in reverse point order.
  KRSeriesKindTraits kindTraits() const override;

  // Points; 40 by default. A non-finite width is refused.
  double minimumWidth() const { return minimumWidth_; }
  void setMinimumWidth(double width);

  void createSegments() override;
  std::int64_t pointIndexAtPosition(std::int64_t position) const override;

  // "gapRatio" lays the existing bands out again; the rest goes to the base.
  void notifyObserverForKey(std::string_view key) override;

 private:
  double minimumWidth_ = 40;
};

}  // namespace kr
