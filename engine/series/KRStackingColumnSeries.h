#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/series/KRStackingColumnSeriesBase.h"

namespace kr {

class KRColumnSegment;

// Columns stacked on the columns of the other stacked series of their group
// (see KRStackingColumnSeriesBase and KRStackingSeries).
class KRStackingColumnSeries : public KRStackingColumnSeriesBase {
 public:
  std::string className() const override { return "KRStackingColumnSeries"; }
  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  // One piece for point `index` at x (data units) from its stacked bottom to
  // its stacked end; empty for a missing y.
  std::shared_ptr<KRColumnSegment> createColumnSegmentWithXYIndex(double x, double y,
                                                                  std::int64_t index);

 protected:
  std::shared_ptr<KRChartSegment> createRectangleSegmentWithXYIndex(double x, double y,
                                                                    std::int64_t index) override;
  bool isBarKind() const override { return false; }
};

// Stacks each value's percentage share of its x value's stack.
class KRStackingColumn100Series : public KRStackingColumnSeries {
 public:
  std::string className() const override { return "KRStackingColumn100Series"; }
  bool isHundredPercent() const override { return true; }
};

}  // namespace kr
