#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/series/KRChartSegment.h"
#include "platform/graphics/Geometry.h"

namespace plat::ca {
class ShapeLayer;
}  // namespace plat::ca

namespace kr {

// What an area segment reads from its series at every draw: the border. The
// area series implements it (and the stacked, spline, step and polar area kinds
// that come later).
class KRAreaSegmentOwner {
 public:
  virtual ~KRAreaSegmentOwner() = default;
  // Points; a non-finite or non-positive width strokes no border.
  virtual double borderWidth() const = 0;
  virtual const plat::cg::ColorRef& borderColor() const = 0;
};

// One run of consecutive present values of an area-like series, filled between
// the baseline y = 0 and the run's points, with a border along the top edge.
//
// The run keeps its points in data units (x of an indexed series: the point
// index) and rebuilds its polygon in layer points (visiblePoints) before every
// draw, so zooming and panning only redraw. The polygon of a plain run is
// (x0, base), the run's points, (x_last, 0).
//
// The kinds that build on it override the hooks: getYBottomValueAtIndex (the
// band bottom of a stacked run), baseValue (the polar base), getPointForSegment (the
// category shift of a step area), appendPointsAfterIndex (a step area's corner)
// and closeVisiblePoints (the stacked band's bottom edge).
//
// A run of one point is kept but draws nothing: its marker and label still show.
class KRAreaSegment : public KRChartSegment {
 public:
  KRAreaSegment() = default;
  KRAreaSegment(std::vector<double> xValues, std::vector<double> yValues);
  ~KRAreaSegment() override;

  std::string className() const override { return "KRAreaSegment"; }

  // The run's points: x positions in data units, y values as given (present).
  std::vector<double>& xValues() { return xValues_; }
  const std::vector<double>& xValues() const { return xValues_; }
  std::vector<double>& yValues() { return yValues_; }
  const std::vector<double>& yValues() const { return yValues_; }
  std::size_t pointCount() const { return std::min(xValues_.size(), yValues_.size()); }

  // The polygon of the last draw, in layer points.
  const std::vector<plat::cg::Point>& visiblePoints() const { return visiblePoints_; }

  // Rebuilds visiblePoints from the series' current transform.
  void computeVisiblePoints();

  // Lines (no move) through visible points start ... count - 1 into the
  // context's current path; the stroke variant is the top edge of a band,
  // each point moved down by strokeShift().
  void drawLinesInContext(plat::cg::Context& context, std::size_t count, std::size_t start) const;
  void drawStrokeInContext(plat::cg::Context& context, std::size_t count, std::size_t start) const;
  // Moves to visible point start and lines to start + 1 ... count - 1; every y
  // moved down by half the border width when isStroke.
  // The spline area draws curves instead.
  virtual void drawAreaInPath(plat::cg::Path& path, std::size_t count, std::size_t start,
                              bool isStroke) const;

  // Fill and border straight into the context (runs of 2 or more points). The
  // border of an open polar or radar figure runs from the centre along the run
  // and back to the centre.
  void drawSegment(plat::cg::Context& context) override;
  // Computes the polygon, then draws as the base does.
  void drawSegmentInContext(plat::cg::Context& context) override;
  // The fill outline for the animation layer, which also receives a border
  // layer on top; none unless a cartesian series animates this segment.
  std::shared_ptr<const plat::cg::Path> pathForSegment() override;

  // The band bottom below run point i: 0 for a plain area.
  virtual double getYBottomValueAtIndex(std::size_t index) const;
  // Data position to layer point: the series' transform.
  virtual plat::cg::Point getPointForSegment(double x, double y) const;

 protected:
  // The y value the polygon starts from before the stacked bottom: 0, and for
  // a polar or radar series the radial axis' visible start (its end when the
  // chart's radial axis is inversed), which is the centre.
  virtual double baseValue() const;
  // Whether the series stacks its runs (bands with a bottom edge).
  bool isSeriesStacked() const;
  // Extra polygon points after run point i (a step's corner); none here.
  virtual void appendPointsAfterIndex(std::size_t index,
                                      std::vector<plat::cg::Point>& points) const;
  // The closing points: the baseline under the last point, or the bottom
  // edge of a stacked band, backwards.
  virtual void closeVisiblePoints(std::vector<plat::cg::Point>& points) const;
  // Index past the last top-edge point of the animated border: n + 1 for a
  // plain run (points 1 ... n).
  virtual std::size_t borderEndIndex() const { return pointCount() + 1; }
  // The downward shift of the border points of a stacked band.
  double strokeShift() const;
  double ownerBorderWidth() const;
  plat::cg::ColorRef ownerBorderColor() const;

 private:
  std::vector<double> xValues_;
  std::vector<double> yValues_;
  std::vector<plat::cg::Point> visiblePoints_;
  std::shared_ptr<plat::ca::ShapeLayer> borderLayer_;
};

}  // namespace kr
