#pragma once

#include <string>

#include "engine/series/KRLineSegment.h"

namespace kr {

// A line segment drawn as a step: horizontally (in x) from the first point to
// the second point's x at the first point's y, then to the second point. On a
// transposed series the transform turns it into the vertical-first step. Drawn
// with square caps and never culled.
class KRStepLineSegment : public KRLineSegment {
 public:
  std::string className() const override { return "KRStepLineSegment"; }
  bool isStep() const override { return true; }

 protected:
  // Strokes through the corner with square caps, not culled.
  void drawPiece(plat::cg::Context& context, KRSegmentDrawPass& pass) override;
  plat::cg::Point* stepCorner() const override { return &corner_; }

 private:
  mutable plat::cg::Point corner_;
};

}  // namespace kr
