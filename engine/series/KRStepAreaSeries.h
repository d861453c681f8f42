#pragma once

#include <string>
#include <vector>

#include "engine/series/KRAreaSegment.h"
#include "engine/series/KRAreaSeries.h"

namespace kr {

// One run of a step area: the area under a step line, whose top edge runs
// level from every point to the next point's x and then jumps to its value.
// On a category axis that places its labels between ticks every x moves half a
// category to the left and the last level runs on to the right edge of the
// last category. The border follows the steps only.
class KRStepAreaSegment : public KRAreaSegment {
 public:
  std::string className() const override { return "KRStepAreaSegment"; }

  // The series' transform, shifted half a category to the left between ticks.
  plat::cg::Point getPointForSegment(double x, double y) const override;

 protected:
  void appendPointsAfterIndex(std::size_t index,
                              std::vector<plat::cg::Point>& points) const override;
  void closeVisiblePoints(std::vector<plat::cg::Point>& points) const override;
  std::size_t borderEndIndex() const override;

 private:
  bool isBetweenTicks() const;
};

// The area under a step line (see KRStepAreaSegment): runs, border, range,
// wipe and hit tests are the area series'.
class KRStepAreaSeries : public KRAreaSeries {
 public:
  KRShapeDrawFunction legendGlyph() const override { return KRDrawStepAreaIcon; }
  std::string className() const override { return "KRStepAreaSeries"; }
  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
};

}  // namespace kr
