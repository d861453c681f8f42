#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/series/KRLineSeries.h"

namespace kr {

class KRSplineSegment;

// A smooth curve through the points: the natural cubic spline of the points
// (the cartesian series' coefficientValues), cut into one KRSplineSegment per
// pair of neighbouring points, so segment i starts at point i. A missing value
// empties the pieces on both of its sides and starts a new spline behind it;
// one point gives one empty piece (its marker and label still show).
//
// Line width, dashes, the wipe animation and the point hit test are the line
// series'; the y range takes in the control points, and the tooltip's stroke
// test follows the curve.
class KRSplineSeries : public KRLineSeries {
 public:
  KRShapeDrawFunction legendGlyph() const override { return KRDrawSplineIcon; }
  std::string className() const override { return "KRSplineSeries"; }

  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  void createSegments() override;
  // One piece from (x1, y1) to (x2, y2) through the control points (data
  // units); empty when either end is missing.
  std::shared_ptr<KRSplineSegment> createSplineSegmentWithX1Y1X2Y2Cx1Cy1Cx2Cy2Index(
      double x1, double y1, double x2, double y2, double cx1, double cy1, double cx2, double cy2,
      std::int64_t index);
  // The cartesian range, widened by the control values of the drawn pieces.
  void updateRange() override;

 protected:
  void appendHitPiece(plat::cg::Path& path, const KRLineSegment& line) const override;
};

}  // namespace kr
