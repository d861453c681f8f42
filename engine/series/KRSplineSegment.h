#pragma once

#include <string>

#include "engine/series/KRLineSegment.h"

namespace kr {

// One piece of a spline: the cubic Bezier curve from point i to point i + 1
// through two control points, all kept in data units (the series computes the
// control points from the natural cubic spline of its points) and converted to
// layer points at every draw. Stroke, dashes, emptiness and the point hit test
// are the line segment's.
class KRSplineSegment : public KRLineSegment {
 public:
  std::string className() const override { return "KRSplineSegment"; }

  double cx1() const { return cx1_; }
  void setCx1(double v) { cx1_ = v; }
  double cy1() const { return cy1_; }
  void setCy1(double v) { cy1_ = v; }
  double cx2() const { return cx2_; }
  void setCx2(double v) { cx2_ = v; }
  double cy2() const { return cy2_; }
  void setCy2(double v) { cy2_ = v; }
  // Layer points of the control points at the last draw.
  const plat::cg::Point& controlStartPoint() const { return controlStartPoint_; }
  const plat::cg::Point& controlEndPoint() const { return controlEndPoint_; }

 protected:
  // The ends and the control points.
  void placeInLayer(const KRSeries& owner) override;
  // A move to the start and one curve to the end.
  bool appendPieceToPath(plat::cg::Path& path) const override;
  bool addPieceToContext(plat::cg::Context& context) const override;

 private:
  template <class Sink>
  bool addPiece(Sink& sink) const;

  double cx1_ = 0;
  double cy1_ = 0;
  double cx2_ = 0;
  double cy2_ = 0;
  plat::cg::Point controlStartPoint_;
  plat::cg::Point controlEndPoint_;
};

}  // namespace kr
