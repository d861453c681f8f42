#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/series/KRStackingColumnSeriesBase.h"

namespace kr {

class KRBarSegment;

// Horizontal bars stacked on the bars of the other stacked series of their
// group: the stacked columns turned a quarter, as the bar series is the
// column series turned (drawn transposed unless isTransposed is set; the data
// marker's connector starts at a rotation of 0).
class KRStackingBarSeries : public KRStackingColumnSeriesBase {
 public:
  KRStackingBarSeries();

  std::string className() const override { return "KRStackingBarSeries"; }
  bool isActualTransposed() const override { return !isTransposed(); }
  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  std::shared_ptr<KRBarSegment> createBarSegmentWithXYIndex(double x, double y, std::int64_t index);

 protected:
  std::shared_ptr<KRChartSegment> createRectangleSegmentWithXYIndex(double x, double y,
                                                                    std::int64_t index) override;
  bool isBarKind() const override { return true; }
};

// Stacks each value's percentage share of its x value's stack.
class KRStackingBar100Series : public KRStackingBarSeries {
 public:
  std::string className() const override { return "KRStackingBar100Series"; }
  bool isHundredPercent() const override { return true; }
};

}  // namespace kr
