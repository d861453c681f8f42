#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/series/KRAreaSegment.h"
#include "engine/series/KRAreaSeries.h"

namespace kr {

// One run of a spline area: the area between the baseline and the run's
// natural-spline curve. Entry i of the control lists (data units) belongs to
// the piece from run point i to point i + 1; entries past the run's last piece
// are ignored. The control points are converted to layer points at every draw;
// the border follows the curve only. A run of one point draws nothing.
class KRSplineAreaSegment : public KRAreaSegment {
 public:
  std::string className() const override { return "KRSplineAreaSegment"; }

  std::vector<double>& cx1() { return cx1_; }
  std::vector<double>& cy1() { return cy1_; }
  std::vector<double>& cx2() { return cx2_; }
  std::vector<double>& cy2() { return cy2_; }
  const std::vector<double>& cy1() const { return cy1_; }
  const std::vector<double>& cy2() const { return cy2_; }
  // Layer points of the control points at the last draw.
  const std::vector<plat::cg::Point>& controlPoints1() const { return controlPoints1_; }
  const std::vector<plat::cg::Point>& controlPoints2() const { return controlPoints2_; }

  void drawSegmentInContext(plat::cg::Context& context) override;
  void drawSegment(plat::cg::Context& context) override;
  // From start 0: the filled outline (base, curve, base); from start 1: the
  // curve alone.
  void drawAreaInPath(plat::cg::Path& path, std::size_t count, std::size_t start,
                      bool isStroke) const override;

 private:
  std::size_t curveCount() const;
  bool drawable() const;

  std::vector<double> cx1_, cy1_, cx2_, cy2_;
  std::vector<plat::cg::Point> controlPoints1_, controlPoints2_;
};

// The area under a spline (see KRSplineAreaSegment): one segment per run of
// present values with the control points of the spline through all points
// (every run ends like a natural spline, since the second derivatives are 0
// next to a gap). Border, wipe, hit tests and labels are the area series'; the
// y range takes in the control values, still starting at 0 for positive data.
class KRSplineAreaSeries : public KRAreaSeries {
 public:
  KRShapeDrawFunction legendGlyph() const override { return KRDrawSplineAreaIcon; }
  std::string className() const override { return "KRSplineAreaSeries"; }
  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  void createSegments() override;
  void updateRange() override;
};

}  // namespace kr
