#pragma once

#include <string>

#include "engine/series/KRTriangularSegment.h"

namespace kr {

// One band of a pyramid: the slice of a triangle with its apex at the top
// centre of the layer, whose width at share t of the height is t times the
// layer width. Exploded, it moves right by the series' explodeOffset.
class KRPyramidSegment : public KRTriangularSegment {
 public:
  std::string className() const override { return "KRPyramidSegment"; }

  // Computes the corners for the series' layer, then draws.
  void drawSegmentInContext(plat::cg::Context& context) override;
  // The band filled, its border inside it.
  void drawSegment(plat::cg::Context& context) override;
};

}  // namespace kr
