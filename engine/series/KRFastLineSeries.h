#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/series/KRLineSeries.h"

namespace kr {

// A line for large data sets: one KRFastLineSegment per run of consecutive
// present points (a missing value cuts the line), each drawn as one polyline
// thinned to about one vertex per screen point at every draw. Line width,
// dashes, the wipe animation and the point hit test are the line series'; the
// tooltip's stroke test covers the line next to the nearest point.
class KRFastLineSeries : public KRLineSeries {
 public:
  std::string className() const override { return "KRFastLineSeries"; }

  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  // The runs, numbered 0, 1, 2 ... in order; every run in the colour of
  // index 0.
  void createSegments() override;
  // "dashes": every run takes the new pattern; then as the line series.
  void notifyObserverForKey(std::string_view key) override;
  // The point test, else the stroke from the nearest point to its present
  // neighbours (width lineWidth, square caps, miter joins).
  bool isSeriesContainsPoint(plat::cg::Point location) override;
};

}  // namespace kr
