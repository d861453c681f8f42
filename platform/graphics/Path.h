#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace plat::cg {

enum class FillRule { NonZero, EvenOdd };
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

// The settings that shape a stroke (for hit tests on a stroked outline).
struct StrokeStyle {
  double width = 1.0;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  // A miter limit below 1 (0 included) bevels every join.
  double miterLimit = 10.0;
};

// Arc direction, used the same way by Path and Context: `clockwise` means
// the angle grows from start to end, which turns clockwise on a y-down
// screen. Angles are radians measured from the positive x axis, so the point
// at angle t is (cx + r cos t, cy + r sin t).
//
// A path is a value: copy it freely; share it as std::shared_ptr<const Path>
// once built. Arcs, ellipses and rounded corners are stored as cubic curves.
// A non-finite coordinate never enters a path: it ends the current subpath
// (a gap), and the next line or curve to a finite point starts a new one.
class Path {
 public:
  enum class Op : std::uint8_t { MoveTo, LineTo, QuadTo, CubicTo, Close };

  Path() = default;

  void moveTo(Point p);
  void moveTo(double x, double y) { moveTo({x, y}); }
  // With no current point a line or curve starts a subpath at its end point.
  void lineTo(Point p);
  void lineTo(double x, double y) { lineTo({x, y}); }
  void quadCurveTo(Point control, Point end);
  void curveTo(Point control1, Point control2, Point end);
  // Adds a line from the current point (if any) to the arc's start, then the
  // arc. The sweep runs in the given direction from startAngle to endAngle
  // (an end behind the start wraps round); a sweep of a full turn or more
  // draws one full circle. A negative or non-finite radius or a non-finite
  // angle is a gap; radius 0 adds a line to the centre.
  void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
  // The host's tangent arc: a line from the current point towards p1, then an
  // arc of the radius tangent to the lines current->p1 and p1->p2, ending at
  // the tangent point on p1->p2. Collinear points or radius 0 add a line to
  // p1. Without a current point it moves to p1. Non-finite input or a
  // negative radius is a gap.
  void addArcTo(Point p1, Point p2, double radius);
  // Closed subpaths, clockwise on a y-down screen, starting at the minimum
  // corner (the ellipse at its rightmost point). A zero-size rectangle is
  // still added (stroking it draws a line or a point); null or non-finite
  // rectangles add nothing.
  void addRect(const Rect& r);
  void addEllipseInRect(const Rect& r);
  // Corner radius clamped to half the shorter side; 0, negative or NaN is a
  // plain rectangle. The two-radius form clamps each to half its side.
  void addRoundedRect(const Rect& r, double cornerRadius);
  void addRoundedRect(const Rect& r, double cornerWidth, double cornerHeight);
  // An open polyline through the points (move to the first).
  void addLines(std::span<const Point> points);
  void addPath(const Path& other);
  void addPath(const Path& other, const AffineTransform& t);
  void closeSubpath();

  void apply(const AffineTransform& t);
  Path transformed(const AffineTransform& t) const;

  bool isEmpty() const { return ops_.empty(); }
  std::optional<Point> currentPoint() const;
  // Bounding box of every point, control points included (the host's
  // "bounding box"); null for an empty path.
  Rect boundingBox() const;
  // Tight bounding box of the curves (the host's "path bounding box").
  Rect pathBoundingBox() const;

  // Hit tests. An empty or NaN point is outside. Open subpaths count as
  // closed for fill containment.
  bool containsPoint(Point p, FillRule rule = FillRule::NonZero) const;
  bool strokeContainsPoint(Point p, const StrokeStyle& style) const;

  void clear();

  // Raw access: each op consumes 0 (Close), 1 (MoveTo, LineTo), 2 (QuadTo)
  // or 3 (CubicTo) points, in order.
  const std::vector<Op>& ops() const { return ops_; }
  const std::vector<Point>& points() const { return points_; }
  void reserve(std::size_t ops, std::size_t points);

  friend bool operator==(const Path&, const Path&) = default;

 private:
  // After a close the next segment starts a new subpath at the old start.
  void beginSegment();
  void gap() { hasCurrent_ = false; }
  // Appends an arc as cubic curves; the current point is its start.
  void appendArcCurves(Point center, double rx, double ry, double start, double sweep);

  std::vector<Op> ops_;
  std::vector<Point> points_;
  Point start_;    // start of the current subpath
  Point current_;  // current point, valid when hasCurrent_
  bool hasCurrent_ = false;
  bool needMove_ = false;  // last op was a close
};

}  // namespace plat::cg
