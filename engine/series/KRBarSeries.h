#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/series/KRColumnSeriesBase.h"

namespace kr {

class KRBarSegment;

// The column series turned a quarter: its x axis runs vertically and its
// rectangles grow sideways from the baseline, unless isTransposed is set (then
// it draws vertical rectangles like a column series). Its data marker's
// connector starts at a rotation of 0.
class KRBarSeries : public KRColumnSeriesBase {
 public:
  KRBarSeries();

  std::string className() const override { return "KRBarSeries"; }
  KRShapeDrawFunction legendGlyph() const override { return KRDrawRectangle; }

  // The opposite of isTransposed.
  bool isActualTransposed() const override { return !isTransposed(); }

  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  std::shared_ptr<KRBarSegment> createBarSegmentWithXYIndex(double x, double y, std::int64_t index);

 protected:
  std::shared_ptr<KRChartSegment> createRectangleSegmentWithXYIndex(double x, double y,
                                                                    std::int64_t index) override;
  bool isBarKind() const override { return true; }
};

}  // namespace kr
