/*
 * Records vector paths as a list of drawing ops plus a flat list of points that the ops consume in
 * order, and answers geometric questions about them. Shape builders such as rectangles, ellipses
 * and arcs reduce to moveTo, lineTo, curveTo and closeSubpath, so the current point, the subpath
 * start and the pending-move flag are kept in few places. Bounds and hit tests replay the ops
 * while stepping an index through the points. Fill tests count signed edge crossings here, while
 * stroke tests clip a scaled copy of the path and ask Cairo.
 */
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/CairoOwned.h"
#include "platform/graphics/PathSanitizer.h"

namespace plat::cg {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

bool finite(double v) {
  return std::isfinite(v);
}

Point lerp(Point a, Point b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Roots in (0, 1) of the derivative of a one-dimensional cubic Bezier.
int cubicExtrema(double p0, double p1, double p2, double p3, double out[2]) {
  // Coefficients of the derivative divided by 3, a*t^2 + b*t + c, which has the same roots. For
  // values 0, 1, 1, 0 they are a = 0, b = -2, c = 1, so the linear branch finds t = 0.5, where
  // cubicAt gives 0.75.
  const double a = -p0 + 3 * p1 - 3 * p2 + p3;
  const double b = 2 * (p0 - 2 * p1 + p2);
  const double c = p1 - p0;
  int n = 0;
  auto push = [&](double t) {
    // Roots at exactly 0 or 1 are end points, which pathBoundingBox adds by itself.
    if (t > 0 && t < 1) out[n++] = t;
  };
  // The test is relative to b and c, so it works at any coordinate scale. The tiny constant keeps
  // the right side above zero when a, b and c are all 0; that constant curve then reports no roots
  // instead of dividing by zero.
  if (std::fabs(a) < 1e-12 * (std::fabs(b) + std::fabs(c) + 1e-300)) {
    if (b != 0) push(-c / b);
    return n;
  }
  const double disc = b * b - 4 * a * c;
  if (disc < 0) return 0;
  const double s = std::sqrt(disc);
  push((-b + s) / (2 * a));
  push((-b - s) / (2 * a));
  return n;
}

double cubicAt(double p0, double p1, double p2, double p3, double t) {
  const double u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Winding contribution of the segment a->b to a ray going right from p.
// Upward and downward edges include their lower-y end only, so a point on a
// minimum edge is inside and a point on a maximum edge is outside.
int crossing(Point a, Point b, Point p) {
  if (a.y <= p.y) {
    if (b.y > p.y) {
      // For an upward edge a positive cross product puts p left of the edge, where the ray to the
      // right meets it. With a = (2, 0), b = (2, 4) and p = (0, 1) it is 0 * 1 - (-2) * 4 = 8, so
      // the edge counts 1.
      const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
      if (cross > 0) return 1;
    }
  } else if (b.y <= p.y) {
    const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    if (cross < 0) return -1;
  }
  return 0;
}

// A curve piece whose control box does not hold p winds around p as its chord
// does (the region between them does not contain p), so only the pieces
// near p are split.
int cubicCrossing(Point p0, Point p1, Point p2, Point p3, Point p, int depth) {
  const double minX = std::min({p0.x, p1.x, p2.x, p3.x});
  const double maxX = std::max({p0.x, p1.x, p2.x, p3.x});
  const double minY = std::min({p0.y, p1.y, p2.y, p3.y});
  const double maxY = std::max({p0.y, p1.y, p2.y, p3.y});
  const bool near = p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
  // A point on the curve itself stays inside some piece's box at each halving, so the depth limit
  // is what ends the recursion there.
  if (!near || depth >= 40) return crossing(p0, p3, p);
  // Halves the curve by repeated midpoints. Both halves use the same m, so their chords meet
  // exactly and no crossing is lost or counted twice at the seam.
  const Point a = lerp(p0, p1, 0.5), b = lerp(p1, p2, 0.5), c = lerp(p2, p3, 0.5);
  const Point d = lerp(a, b, 0.5), e = lerp(b, c, 0.5), m = lerp(d, e, 0.5);
  return cubicCrossing(p0, a, d, m, p, depth + 1) + cubicCrossing(m, e, c, p3, p, depth + 1);
}

}  // namespace

void Path::reserve(std::size_t ops, std::size_t points) {
  ops_.reserve(ops);
  points_.reserve(points);
}

void Path::clear() {
  ops_.clear();
  points_.clear();
  hasCurrent_ = false;
  needMove_ = false;
}

void Path::moveTo(Point p) {
  if (!p.isFinite()) return gap();
  // A move straight after a move replaces it, so moves to (1, 1) and (2, 2) followed by a line
  // store one MoveTo at (2, 2).
  if (!ops_.empty() && ops_.back() == Op::MoveTo) {
    points_.back() = p;
  } else {
    ops_.push_back(Op::MoveTo);
    points_.push_back(p);
  }
  start_ = current_ = p;
  hasCurrent_ = true;
  needMove_ = false;
}

// Writes the MoveTo that a segment after a close implies. Readers depend on it: containsPoint and
// the walk in PathSanitizer.cpp open a subpath only at a MoveTo, and would otherwise never end
// this one.
void Path::beginSegment() {
  if (needMove_) {
    ops_.push_back(Op::MoveTo);
    points_.push_back(start_);
    needMove_ = false;
  }
}

void Path::lineTo(Point p) {
  if (!p.isFinite()) return gap();
  // The first point after a gap, or in a new path, only sets the position and draws nothing.
  if (!hasCurrent_) return moveTo(p);
  beginSegment();
  ops_.push_back(Op::LineTo);
  points_.push_back(p);
  current_ = p;
}

void Path::quadCurveTo(Point control, Point end) {
  if (!control.isFinite() || !end.isFinite()) return gap();
  // Without a current point the curve starts at its own control point, since it needs some start;
  // curveTo does the same with its first control point.
  if (!hasCurrent_) moveTo(control);
  beginSegment();
  ops_.push_back(Op::QuadTo);
  points_.push_back(control);
  points_.push_back(end);
  current_ = end;
}

void Path::curveTo(Point c1, Point c2, Point end) {
  if (!c1.isFinite() || !c2.isFinite() || !end.isFinite()) return gap();
  if (!hasCurrent_) moveTo(c1);
  beginSegment();
  ops_.push_back(Op::CubicTo);
  points_.push_back(c1);
  points_.push_back(c2);
  points_.push_back(end);
  current_ = end;
}

void Path::closeSubpath() {
  // A second close in a row adds nothing, and a subpath already ended by a gap stays open.
  if (!hasCurrent_ || needMove_) return;
  ops_.push_back(Op::Close);
  current_ = start_;
  needMove_ = true;
}

void Path::appendArcCurves(Point c, double rx, double ry, double start, double sweep) {
  // Uses one cubic per quarter turn or part of one. The small subtraction stops rounding from
  // turning an exact quarter into two curves. The arc's start point is not written, so callers
  // must have made it the current point.
  const int n =
      std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9)));
  const double step = sweep / n;
  // Distance of the control points along the tangents, as a share of the radius: about 0.5523 for
  // a quarter turn. It takes the sign of the sweep, so the same formulas serve both directions. A
  // unit quarter from angle 0 gets controls (1, 0.5523) and (0.5523, 1).
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  double a0 = start;
  for (int i = 0; i < n; ++i) {
    // The last angle comes from the full sweep rather than from adding steps, so rounding does not
    // build up at the arc's end.
    const double a1 = (i == n - 1) ? start + sweep : a0 + step;
    const double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
    const Point p0{c.x + rx * c0, c.y + ry * s0};
    const Point p3{c.x + rx * c1, c.y + ry * s1};
    curveTo({p0.x - k * rx * s0, p0.y + k * ry * c0}, {p3.x + k * rx * s1, p3.y - k * ry * c1}, p3);
    a0 = a1;
  }
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
  if (!center.isFinite() || !finite(radius) || radius < 0 || !finite(startAngle) ||
      !finite(endAngle)) {
    return gap();
  }
  double sweep = endAngle - startAngle;
  // Two finite angles can still differ by more than a double can hold.
  if (!finite(sweep)) return gap();
  if (clockwise) {
    // Brings the sweep into 0 to a full turn. From 0 to -pi/2 clockwise gives -pi/2 + 2 pi, three
    // quarters of a turn. An end exactly whole turns behind the start comes out as a full turn and
    // is set to 0, leaving only the line to the start. The other branch mirrors this with negative
    // sweeps.
    if (sweep >= kTwoPi) {
      sweep = kTwoPi;
    } else if (sweep < 0) {
      sweep = std::fmod(sweep, kTwoPi) + kTwoPi;
      if (sweep >= kTwoPi) sweep = 0;
    }
  } else {
    if (sweep <= -kTwoPi) {
      sweep = -kTwoPi;
    } else if (sweep > 0) {
      sweep = std::fmod(sweep, kTwoPi) - kTwoPi;
      if (sweep <= -kTwoPi) sweep = 0;
    }
  }
  const Point first{center.x + radius * std::cos(startAngle),
                    center.y + radius * std::sin(startAngle)};
  if (hasCurrent_) {
    lineTo(first);
  } else {
    moveTo(first);
  }
  if (radius == 0 || sweep == 0) return;
  appendArcCurves(center, radius, radius, startAngle, sweep);
}

void Path::addArcTo(Point p1, Point p2, double radius) {
  if (!p1.isFinite() || !p2.isFinite() || !finite(radius) || radius < 0) return gap();
  if (!hasCurrent_) return moveTo(p1);
  const Point p0 = needMove_ ? start_ : current_;
  const double ux = p0.x - p1.x, uy = p0.y - p1.y;
  const double vx = p2.x - p1.x, vy = p2.y - p1.y;
  const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
  const double cross = ux * vy - uy * vx;
  // The cross product is lu * lv times the sine of the angle at p1, so this compares the sine
  // alone whatever the edge lengths. Coincident points must leave here too, because the code below
  // divides by lu and lv.
  if (radius == 0 || lu == 0 || lv == 0 || std::fabs(cross) <= 1e-12 * lu * lv) {
    return lineTo(p1);
  }
  // Half the angle between the two edges at p1.
  const double cosTheta = std::clamp((ux * vx + uy * vy) / (lu * lv), -1.0, 1.0);
  const double half = std::acos(cosTheta) / 2;
  // Distance from p1 to both tangent points. For (0, 0), (10, 0), (10, 10) and radius 2 the half
  // angle is 45 degrees, so dist is 2, the tangent points are (8, 0) and (10, 2), and the centre
  // is (8, 2). The edge lengths do not limit it: with a large radius t1 can lie behind the current
  // point.
  const double dist = radius / std::tan(half);
  const Point t1{p1.x + ux / lu * dist, p1.y + uy / lu * dist};
  const Point t2{p1.x + vx / lv * dist, p1.y + vy / lv * dist};
  const double bx = ux / lu + vx / lv, by = uy / lu + vy / lv;
  const double bl = std::hypot(bx, by);
  const double cd = radius / std::sin(half);
  const Point c{p1.x + bx / bl * cd, p1.y + by / bl * cd};
  lineTo(t1);
  const double a0 = std::atan2(t1.y - c.y, t1.x - c.x);
  const double a1 = std::atan2(t2.y - c.y, t2.x - c.x);
  double sweep = a1 - a0;
  // A tangent arc is shorter than half a turn, so a larger difference only means that atan2
  // wrapped. From 170 to -170 degrees the difference is -340, corrected to 20.
  if (sweep > std::numbers::pi) sweep -= kTwoPi;
  if (sweep < -std::numbers::pi) sweep += kTwoPi;
  if (!finite(sweep) || !c.isFinite()) return lineTo(p1);
  appendArcCurves(c, radius, radius, a0, sweep);
}

void Path::addRect(const Rect& rect) {
  if (rect.isNull()) return;
  const Rect r = rect.standardized();
  const Point a{r.minX(), r.minY()}, b{r.maxX(), r.minY()}, c{r.maxX(), r.maxY()},
      d{r.minX(), r.maxY()};
  // The corners b and d share their coordinates with a and c, so two checks cover all four.
  // Checking before moveTo leaves the path and its current point untouched for a bad rectangle.
  if (!a.isFinite() || !c.isFinite()) return;
  moveTo(a);
  lineTo(b);
  lineTo(c);
  lineTo(d);
  closeSubpath();
}

void Path::addEllipseInRect(const Rect& rect) {
  if (rect.isNull()) return;
  const Rect r = rect.standardized();
  const Point c{r.midX(), r.midY()};
  const double rx = r.width() / 2, ry = r.height() / 2;
  if (!c.isFinite() || !finite(rx) || !finite(ry)) return;
  // This move is needed because appendArcCurves does not write its own start. The full turn then
  // becomes four curves.
  moveTo({c.x + rx, c.y});
  appendArcCurves(c, rx, ry, 0, kTwoPi);
  closeSubpath();
}

void Path::addRoundedRect(const Rect& rect, double cornerRadius) {
  if (rect.isNull()) return;
  const Rect r = rect.standardized();
  const double limit = std::min(r.width(), r.height()) / 2;
  // For a 100 by 20 rectangle a radius of 50 becomes 10. A negative radius passes through here and
  // becomes 0 in the two-radius form.
  const double radius = std::isfinite(cornerRadius) ? std::min(cornerRadius, limit) : 0;
  addRoundedRect(r, radius, radius);
}

void Path::addRoundedRect(const Rect& rect, double cw, double ch) {
  if (rect.isNull()) return;
  const Rect r = rect.standardized();
  if (!r.origin.isFinite() || !finite(r.maxX()) || !finite(r.maxY())) return;
  // An infinite radius counts as 0, not as the largest one that fits. If either radius ends up 0
  // the corners are square.
  cw = finite(cw) && cw > 0 ? std::min(cw, r.width() / 2) : 0;
  ch = finite(ch) && ch > 0 ? std::min(ch, r.height() / 2) : 0;
  if (cw == 0 || ch == 0) return addRect(r);
  const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
  const double h = std::numbers::pi / 2;
  // Each line ends exactly where the next corner arc starts, as appendArcCurves requires. The
  // corners begin at -90, 0, 90 and 180 degrees and sweep a quarter turn each. When the radii use
  // up a whole side, its line has zero length but is still stored.
  moveTo({x0 + cw, y0});
  lineTo({x1 - cw, y0});
  appendArcCurves({x1 - cw, y0 + ch}, cw, ch, -h, h);
  lineTo({x1, y1 - ch});
  appendArcCurves({x1 - cw, y1 - ch}, cw, ch, 0, h);
  lineTo({x0 + cw, y1});
  appendArcCurves({x0 + cw, y1 - ch}, cw, ch, h, h);
  lineTo({x0, y0 + ch});
  appendArcCurves({x0 + cw, y0 + ch}, cw, ch, 2 * h, h);
  closeSubpath();
}

void Path::addLines(std::span<const Point> pts) {
  if (pts.empty()) return;
  moveTo(pts[0]);
  for (std::size_t i = 1; i < pts.size(); ++i)
    lineTo(pts[i]);
}

void Path::addPath(const Path& other) {
  addPath(other, AffineTransform::identity());
}

void Path::addPath(const Path& other, const AffineTransform& t) {
  // Appending a path to itself would grow the vectors while the loop below reads them, so it works
  // from a copy.
  if (&other == this) {
    const Path copy = other;
    return addPath(copy, t);
  }
  const bool ident = t.isIdentity();
  // The identity passes points through unchanged, so a plain append keeps exact coordinates.
  auto map = [&](Point p) { return ident ? p : t.apply(p); };
  std::size_t i = 0;
  // Replays through the public methods, so the current point and the close state follow along, and
  // a point that overflows under the transform becomes a gap. The index i must advance by each
  // op's point count, or all later ops read wrong points.
  for (Op op : other.ops_) {
    switch (op) {
      case Op::MoveTo:
        moveTo(map(other.points_[i]));
        i += 1;
        break;
      case Op::LineTo:
        lineTo(map(other.points_[i]));
        i += 1;
        break;
      case Op::QuadTo:
        quadCurveTo(map(other.points_[i]), map(other.points_[i + 1]));
        i += 2;
        break;
      case Op::CubicTo:
        curveTo(map(other.points_[i]), map(other.points_[i + 1]), map(other.points_[i + 2]));
        i += 3;
        break;
      case Op::Close:
        closeSubpath();
        break;
    }
  }
}

void Path::apply(const AffineTransform& t) {
  if (t.isIdentity()) return;
  // Rebuilds the path rather than mapping points_ in place, so that the start point, current point
  // and flags match the new coordinates.
  Path out;
  out.reserve(ops_.size(), points_.size());
  out.addPath(*this, t);
  // A transform of a path ending in an open subpath keeps that subpath open.
  *this = std::move(out);
}

Path Path::transformed(const AffineTransform& t) const {
  Path out;
  out.reserve(ops_.size(), points_.size());
  out.addPath(*this, t);
  return out;
}

std::optional<Point> Path::currentPoint() const {
  if (!hasCurrent_) return std::nullopt;
  return current_;
}

Rect Path::boundingBox() const {
  if (points_.empty()) return Rect::null();
  double x0 = points_[0].x, x1 = x0, y0 = points_[0].y, y1 = y0;
  for (const Point& p : points_) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Path::pathBoundingBox() const {
  if (points_.empty()) return Rect::null();
  double x0 = points_[0].x, x1 = x0, y0 = points_[0].y, y1 = y0;
  auto add = [&](Point p) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  };
  // The curve's start is already in the box, so its end and the turning points suffice. The x and
  // y extremes lie at different t, hence two passes.
  auto addCubic = [&](Point a, Point b, Point c, Point d) {
    add(d);
    double ts[2];
    for (int k = 0, n = cubicExtrema(a.x, b.x, c.x, d.x, ts); k < n; ++k) {
      add({cubicAt(a.x, b.x, c.x, d.x, ts[k]), cubicAt(a.y, b.y, c.y, d.y, ts[k])});
    }
    for (int k = 0, n = cubicExtrema(a.y, b.y, c.y, d.y, ts); k < n; ++k) {
      add({cubicAt(a.x, b.x, c.x, d.x, ts[k]), cubicAt(a.y, b.y, c.y, d.y, ts[k])});
    }
  };
  Point cur = points_[0], start = cur;
  std::size_t i = 0;
  for (Op op : ops_) {
    switch (op) {
      case Op::MoveTo:
        cur = start = points_[i++];
        // A move counts towards the box even when nothing is drawn from it.
        add(cur);
        break;
      case Op::LineTo:
        cur = points_[i++];
        add(cur);
        break;
      case Op::QuadTo: {
        const Point q = points_[i], e = points_[i + 1];
        // Raises the quadratic to the equal cubic, with controls two thirds of the way to q. Its
        // cubic term cancels apart from rounding, which is a case for the linear branch of
        // cubicExtrema.
        addCubic(cur, lerp(cur, q, 2.0 / 3), lerp(e, q, 2.0 / 3), e);
        cur = e;
        i += 2;
        break;
      }
      case Op::CubicTo:
        addCubic(cur, points_[i], points_[i + 1], points_[i + 2]);
        cur = points_[i + 2];
        i += 3;
        break;
      case Op::Close:
        cur = start;
        break;
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Path::containsPoint(Point p, FillRule rule) const {
  if (!p.isFinite() || ops_.empty()) return false;
  int winding = 0;
  Point cur{}, start{};
  bool open = false;
  std::size_t i = 0;
  // Adds the missing edge back to the start. It runs at a close, before each new subpath and after
  // the last op, so open subpaths fill as if closed; the open flag stops it from counting twice.
  auto closeSub = [&] {
    if (open) winding += crossing(cur, start, p);
    open = false;
  };
  for (Op op : ops_) {
    switch (op) {
      case Op::MoveTo:
        closeSub();
        cur = start = points_[i++];
        open = true;
        break;
      case Op::LineTo:
        winding += crossing(cur, points_[i], p);
        cur = points_[i++];
        break;
      case Op::QuadTo: {
        const Point q = points_[i], e = points_[i + 1];
        winding += cubicCrossing(cur, lerp(cur, q, 2.0 / 3), lerp(e, q, 2.0 / 3), e, p, 0);
        cur = e;
        i += 2;
        break;
      }
      case Op::CubicTo:
        winding += cubicCrossing(cur, points_[i], points_[i + 1], points_[i + 2], p, 0);
        cur = points_[i + 2];
        i += 3;
        break;
      case Op::Close:
        closeSub();
        cur = start;
        break;
    }
  }
  closeSub();
  // Inside two nested squares drawn the same way the winding is 2, which is inside under NonZero
  // and outside under EvenOdd.
  return rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
}

bool Path::strokeContainsPoint(Point p, const StrokeStyle& style) const {
  if (!p.isFinite() || ops_.empty() || !finite(style.width) || style.width <= 0) return false;
  // Cairo tests in 24.8 fixed point. Move the point to the origin and scale
  // so that the pen is a few hundred units wide; everything farther than the
  // pen can reach is clipped away in double precision first.
  const double half = style.width / 2;
  const double limit = style.join == LineJoin::Miter ? std::max(1.0, style.miterLimit) : 1.0;
  // A miter tip reaches limit half widths from the line and a square cap's corner sqrt(2). Width 2
  // with miter limit 10 gives half 1, reach 11, s 256 and a box of 12 * 256 + 64 = 3136 units each
  // way.
  const double reach = half * std::max(limit, std::numbers::sqrt2) + half;
  const double s = std::clamp(256.0 / half, 1e-9, 1e6);
  const AffineTransform toLocal = AffineTransform::concat(AffineTransform::translation(-p.x, -p.y),
                                                          AffineTransform::scale(s, s));
  const Path local = transformed(toLocal);
  const double box = (reach + half) * s + 64;
  Path clipped;
  detail::clipForStroke(local, detail::Box{-box, -box, box, box}, clipped);
  if (clipped.isEmpty()) return false;

  // cairo_in_stroke ignores the surface's size, so one pixel is enough to carry a context. The
  // context is kept per thread and holds its settings between calls, which is why everything the
  // test depends on is set again each time.
  struct Scratch {
    CairoSurfacePtr surface{cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)};
    CairoPtr cr{cairo_create(surface.get())};
  };
  thread_local Scratch scratch;
  cairo_t* cr = scratch.cr.get();
  cairo_new_path(cr);
  cairo_set_tolerance(cr, 0.01);
  detail::emitPath(cr, clipped, style.cap == LineCap::Square, {1, 0});
  cairo_set_line_width(cr, style.width * s);
  cairo_set_line_cap(cr, detail::toCairo(style.cap));
  cairo_set_line_join(cr, detail::toCairo(style.join));
  cairo_set_miter_limit(cr, finite(style.miterLimit) ? style.miterLimit : 10.0);
  const bool inside = cairo_in_stroke(cr, 0, 0);
  // Drops the path so the thread's context does not hold it until the next call.
  cairo_new_path(cr);
  return inside;
}

}  // namespace plat::cg
