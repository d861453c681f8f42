#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/series/KRChartSegment.h"
#include "platform/graphics/Geometry.h"

namespace plat::ns {
class Array;
}  // namespace plat::ns

namespace kr {

// One run of consecutive present points of a fast line, drawn as a single
// polyline. At every draw it drops each point that lies less than one screen
// point from the last point it kept along both axes (compared with the last
// kept point, not the previous one), so the vertices are bounded by the plot's
// size rather than by the data, and zooming in shows more detail without new
// segments. The first point is always drawn; the last only when it passes the
// same test.
class KRFastLineSegment : public KRChartSegment {
 public:
  std::string className() const override { return "KRFastLineSegment"; }

  // The run in data units (x of an indexed series: the point index).
  std::vector<double>& xValues() { return xValues_; }
  const std::vector<double>& xValues() const { return xValues_; }
  std::vector<double>& yValues() { return yValues_; }
  const std::vector<double>& yValues() const { return yValues_; }
  // The static stroke's dash pattern; none: solid.
  const std::shared_ptr<const plat::ns::Array>& dashes() const { return dashes_; }
  void setDashes(std::shared_ptr<const plat::ns::Array> dashes) { dashes_ = std::move(dashes); }

  // The layer points of the last reduction, the first point included.
  const std::vector<plat::cg::Point>& plottingPoints() const { return plottingPoints_; }

  // Reduces the run to its kept vertices, then draws as the base does.
  void drawSegmentInContext(plat::cg::Context& context) override;
  // Strokes the kept vertices in the segment's colour at the series' line
  // width with the segment's dashes.
  void drawSegment(plat::cg::Context& context) override;
  std::shared_ptr<const plat::cg::Path> pathForSegment() override;

  // The kept vertices for data-unit thresholds (one screen point along each
  // axis; 0 keeps every point), mapped through the transform.
  template <class Transform>
  static void reduce(const std::vector<double>& xs, const std::vector<double>& ys,
                     double xThreshold, double yThreshold, Transform transform,
                     std::vector<plat::cg::Point>& out);

 private:
  void reduceForCurrentAxes();

  std::vector<double> xValues_;
  std::vector<double> yValues_;
  std::shared_ptr<const plat::ns::Array> dashes_;
  std::vector<plat::cg::Point> plottingPoints_;
};

template <class Transform>
void KRFastLineSegment::reduce(const std::vector<double>& xs, const std::vector<double>& ys,
                               double xThreshold, double yThreshold, Transform transform,
                               std::vector<plat::cg::Point>& out) {
  out.clear();
  const std::size_t n = std::min(xs.size(), ys.size());
  if (n == 0) return;
  double lastX = xs[0];
  double lastY = ys[0];
  out.push_back(transform(lastX, lastY));
  for (std::size_t i = 1; i < n; ++i) {
    const double x = xs[i];
    const double y = ys[i];
    if (std::abs(lastX - x) >= xThreshold || std::abs(lastY - y) >= yThreshold) {
      out.push_back(transform(x, y));
      lastX = x;
      lastY = y;
    }
  }
}

}  // namespace kr
