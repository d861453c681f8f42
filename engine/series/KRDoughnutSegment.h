#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/series/KRPieSegment.h"

namespace kr {

// A ring slice of a doughnut series: drawn, swept and hit between innerRadius
// and radius instead of from the centre.
class KRDoughnutSegment : public KRPieSegment {
 public:
  std::string className() const override { return "KRDoughnutSegment"; }

  // The doughnut's radii and centre, moved out when exploded.
  void placeSlice(const KRCircularSeries& series) override;
  void drawSegment(plat::cg::Context& context) override;
  std::shared_ptr<plat::cg::Path> createPieSliceWithStartAngleEndAngle(double a,
                                                                       double b) const override;
  // Strictly between the inner and outer circle (coefficients as set) and
  // strictly between the slice's angles.
  std::int64_t hitTest(plat::cg::Point location) override;
};

}  // namespace kr
