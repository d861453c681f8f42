#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/series/KRColumnSeriesBase.h"

namespace kr {

class KRColumnSegment;

// Vertical rectangles from the baseline to each point's value, side by side
// with the chart's other side-by-side series; horizontal when isTransposed is
// set. See KRColumnSeriesBase for the settings, slots, animation and labels.
class KRColumnSeries : public KRColumnSeriesBase {
 public:
  std::string className() const override { return "KRColumnSeries"; }
  KRShapeDrawFunction legendGlyph() const override { return KRDrawRectangle; }

  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  // One column for point `index` at x (data units) with the y reading (NaN:
  // missing, giving an empty segment).
  std::shared_ptr<KRColumnSegment> createColumnSegmentWithXYIndex(double x, double y,
                                                                  std::int64_t index);

 protected:
  std::shared_ptr<KRChartSegment> createRectangleSegmentWithXYIndex(double x, double y,
                                                                    std::int64_t index) override;
  bool isBarKind() const override { return false; }
};

}  // namespace kr
