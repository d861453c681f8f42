#pragma once

#include <memory>
#include <string>

#include "engine/series/KRLineSeries.h"

namespace kr {

// A line series whose joins are steps: horizontally to the next x, then to the
// next y (KRStepLineSegment).
class KRStepLineSeries : public KRLineSeries {
 public:
  std::string className() const override { return "KRStepLineSeries"; }
  KRShapeDrawFunction legendGlyph() const override { return KRDrawStepLineIcon; }
  std::shared_ptr<KRChartSegment> createSegmentInstance() override;

 protected:
  bool drawsSteps() const override { return true; }
};

}  // namespace kr
