/*
 * Cuts paths down to a box in double precision before they reach Cairo's fixed-point numbers, and
 * hands the result to a Cairo context. A single walker replays a path as begin, line, cubic and
 * end calls to one of three sinks, which clip for fills, clip for strokes, or dash and clip
 * together. Each sink gathers one subpath at a time and appends it to the output path at its end
 * call. Curves are halved until a piece can be kept, dropped or treated as its chord.
 */
#include "platform/graphics/PathSanitizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plat::cg::detail {

namespace {

using Op = Path::Op;

// Curves are split until a piece is inside the box, wholly outside one of its
// edges, or flat to this many device pixels.
constexpr double kFlatness = 0.05;
// Bounds the recursion for pieces that do not test flat, for example because of very large
// coordinates; at the limit the piece counts as its chord.
constexpr int kMaxDepth = 30;
// Half the length of the segment that stands in for a dot: two Cairo fixed
// point units.
constexpr double kDotHalf = 1.0 / 256;

Point lerp(Point a, Point b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Points computed on an edge of the box can land slightly past it through rounding. This pulls
// them back so that the output stays within the box.
Point clampTo(const Box& box, Point p) {
  return {std::clamp(p.x, box.x0, box.x1), std::clamp(p.y, box.y0, box.y1)};
}

struct Hull {
  double x0, y0, x1, y1;
};

// A Bezier curve lies within the hull of its control points, so a test on this box holds for the
// whole curve piece.
Hull hullOf(Point a, Point b, Point c, Point d) {
  return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
          std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
}

bool hullInside(const Hull& h, const Box& b) {
  return h.x0 >= b.x0 && h.x1 <= b.x1 && h.y0 >= b.y0 && h.y1 <= b.y1;
}

// Wholly beyond one edge of the box.
bool hullOutside(const Hull& h, const Box& b) {
  // This is a quick test, not an exact one: a piece passing diagonally by a corner of the box is
  // not reported, and the callers split it further.
  return h.x1 < b.x0 || h.x0 > b.x1 || h.y1 < b.y0 || h.y0 > b.y1;
}

bool flat(Point p0, Point p1, Point p2, Point p3, double tolerance) {
  const double dx = p3.x - p0.x, dy = p3.y - p0.y;
  const double len2 = dx * dx + dy * dy;
  // Squared distance of a control point from the line through the end points, or from p0 when both
  // ends coincide and there is no line to divide by. With a chord from (0, 0) to (10, 0) and a
  // control at (3, 0.04) it is 0.16 / 100 = 0.0016, within the 0.0025 that a tolerance of 0.05
  // allows.
  auto dist2 = [&](Point p) {
    if (len2 == 0) return (p.x - p0.x) * (p.x - p0.x) + (p.y - p0.y) * (p.y - p0.y);
    const double cross = (p.x - p0.x) * dy - (p.y - p0.y) * dx;
    return cross * cross / len2;
  };
  const double t2 = tolerance * tolerance;
  return dist2(p1) <= t2 && dist2(p2) <= t2;
}

// Splits at t = 0.5. Both halves hold the same middle point m, so consecutive pieces join without
// a gap.
void split(const Point p[4], Point left[4], Point right[4]) {
  const Point a = lerp(p[0], p[1], 0.5), b = lerp(p[1], p[2], 0.5), c = lerp(p[2], p[3], 0.5);
  const Point d = lerp(a, b, 0.5), e = lerp(b, c, 0.5), m = lerp(d, e, 0.5);
  left[0] = p[0], left[1] = a, left[2] = d, left[3] = m;
  right[0] = m, right[1] = e, right[2] = c, right[3] = p[3];
}

// Liang-Barsky: the parameter range of a->b inside the box.
bool clipSegment(Point a, Point b, const Box& box, double& t0, double& t1) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  // The difference of two huge coordinates can overflow; such a segment counts as outside. The
  // callers read t0 and t1 only after a true result, as they may be unset here.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
  t0 = 0;
  t1 = 1;
  // One entry per box edge: a negative p means the segment enters across that edge at q / p, a
  // positive one that it leaves. From (0, 5) to (20, 5) in a box of x 5 to 15 and y 0 to 10 the
  // entry is -5 / -20 = 0.25 and the exit 15 / 20 = 0.75.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      // The segment runs parallel to this edge and lies beyond it, so no part can be inside.
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  return t0 <= t1;
}

// Calls sink.begin(start), sink.line(a, b), sink.cubic(p0, p1, p2, p3) and
// sink.end(closed, start, current) for every subpath; quadratic curves are
// raised to cubics.
template <class Sink>
void walk(const Path& path, Sink& sink) {
  // Relies on Path starting each subpath with a MoveTo, also after a close, so a sink always gets
  // begin before any segment.
  const auto& pts = path.points();
  std::size_t i = 0;
  bool open = false;
  Point start{}, cur{};
  for (Op op : path.ops()) {
    switch (op) {
      case Op::MoveTo:
        if (open) sink.end(false, start, cur);
        start = cur = pts[i++];
        sink.begin(start);
        open = true;
        break;
      case Op::LineTo:
        sink.line(cur, pts[i]);
        cur = pts[i++];
        break;
      case Op::QuadTo: {
        const Point q = pts[i], e = pts[i + 1];
        sink.cubic(cur, lerp(cur, q, 2.0 / 3), lerp(e, q, 2.0 / 3), e);
        cur = e;
        i += 2;
        break;
      }
      case Op::CubicTo:
        sink.cubic(cur, pts[i], pts[i + 1], pts[i + 2]);
        cur = pts[i + 2];
        i += 3;
        break;
      case Op::Close:
        // The closing edge is not sent as a line. The sink gets both the start and the last point
        // and adds the edge itself if it needs one.
        sink.end(true, start, cur);
        open = false;
        cur = start;
        break;
    }
  }
  if (open) sink.end(false, start, cur);
}

// Re-adds ops [opBegin, opEnd) of a path whose first op there consumes the
// point at ptBegin; skipMove drops a leading MoveTo.
void appendOps(Path& out, const Path& in, std::size_t opBegin, std::size_t opEnd,
               std::size_t ptBegin, bool skipMove) {
  const auto& ops = in.ops();
  const auto& pts = in.points();
  std::size_t i = ptBegin;
  for (std::size_t k = opBegin; k < opEnd; ++k) {
    switch (ops[k]) {
      case Op::MoveTo:
        // With the move dropped, the following segments continue from the current point of out,
        // which is how two pieces become one.
        if (!(skipMove && k == opBegin)) out.moveTo(pts[i]);
        i += 1;
        break;
      case Op::LineTo:
        out.lineTo(pts[i]);
        i += 1;
        break;
      case Op::QuadTo:
        out.quadCurveTo(pts[i], pts[i + 1]);
        i += 2;
        break;
      case Op::CubicTo:
        out.curveTo(pts[i], pts[i + 1], pts[i + 2]);
        i += 3;
        break;
      case Op::Close:
        out.closeSubpath();
        break;
    }
  }
}

// Must agree with the number of points Path stores per op, since callers use it to step through
// the point list.
int pointCount(Op op) {
  switch (op) {
    case Op::MoveTo:
    case Op::LineTo:
      return 1;
    case Op::QuadTo:
      return 2;
    case Op::CubicTo:
      return 3;
    case Op::Close:
      return 0;
  }
  return 0;
}

// Appends the pieces of one subpath. With joinEnds, the last piece ends where
// the first begins (the subpath's start): the last piece goes first and runs
// on into the first, so the start gets its join instead of two caps.
void appendPieces(Path& out, const Path& sub, bool joinEnds) {
  // Finds where each piece begins. With moves at ops 0, 2 and 4 and joined ends, the output gets
  // ops 4 to the end, then ops 0 and 1 without their move, then ops 2 and 3.
  const auto& ops = sub.ops();
  std::vector<std::pair<std::size_t, std::size_t>> moves;  // (op index, point index)
  std::size_t pi = 0;
  for (std::size_t k = 0; k < ops.size(); ++k) {
    if (ops[k] == Op::MoveTo) moves.emplace_back(k, pi);
    pi += pointCount(ops[k]);
  }
  // A single piece has nothing to be joined with, so the order stays as it is.
  if (!joinEnds || moves.size() < 2 || moves[0].first != 0) {
    out.addPath(sub);
    return;
  }
  const auto [lastOp, lastPt] = moves.back();
  appendOps(out, sub, lastOp, ops.size(), lastPt, false);
  appendOps(out, sub, 0, moves[1].first, 0, true);
  appendOps(out, sub, moves[1].first, lastOp, moves[1].second, false);
}

// Segment clipping for strokes.
struct StrokeClipper {
  const Box& box;
  Path& out;
  // The visible pieces of the current subpath, each starting with a move.
  Path sub;
  // True while sub ends at the walker's current position, so the next segment can continue it
  // without a move.
  bool penDown = false;
  // Set once some part could not be taken over whole; end then no longer uses a real close.
  bool broken = false;

  void begin(Point s) {
    sub.clear();
    broken = !box.contains(s);
    penDown = !broken;
    if (penDown) sub.moveTo(s);
  }

  void line(Point a, Point b) {
    // With the pen down a is in the box, and a box is convex, so b inside means the whole segment
    // is inside.
    if (penDown && box.contains(b)) {
      sub.lineTo(b);
      return;
    }
    broken = true;
    double t0, t1;
    if (!clipSegment(a, b, box, t0, t1)) {
      penDown = false;
      return;
    }
    // An end that is not cut keeps its exact coordinates, so it still meets the neighbouring
    // segment.
    const Point pa = t0 > 0 ? clampTo(box, lerp(a, b, t0)) : a;
    const Point pb = t1 < 1 ? clampTo(box, lerp(a, b, t1)) : b;
    if (!penDown || t0 > 0) sub.moveTo(pa);
    sub.lineTo(pb);
    // The pen stays down only if the segment's own end was reached. Otherwise the path left the
    // box, and the next visible part starts a new piece.
    penDown = t1 >= 1;
  }

  void cubicPiece(const Point p[4], int depth) {
    const Hull h = hullOf(p[0], p[1], p[2], p[3]);
    // A piece whose control points all lie in the box is kept as a curve, without flattening.
    if (hullInside(h, box)) {
      if (!penDown) sub.moveTo(p[0]);
      sub.curveTo(p[1], p[2], p[3]);
      penDown = true;
      return;
    }
    broken = true;
    if (hullOutside(h, box)) {
      penDown = false;
      return;
    }
    if (depth >= kMaxDepth || flat(p[0], p[1], p[2], p[3], kFlatness)) return line(p[0], p[3]);
    Point l[4], r[4];
    split(p, l, r);
    // The left half must go first, because penDown carries over from one piece to the next in path
    // order.
    cubicPiece(l, depth + 1);
    cubicPiece(r, depth + 1);
  }

  void cubic(Point p0, Point p1, Point p2, Point p3) {
    const Point p[4] = {p0, p1, p2, p3};
    cubicPiece(p, 0);
  }

  void end(bool closed, Point start, Point cur) {
    if (closed) {
      // An untouched closed subpath keeps its real close, so the stroke has a join at the start
      // and no caps.
      if (!broken) {
        sub.closeSubpath();
        out.addPath(sub);
        return;
      }
      // For a cut subpath the closing edge is clipped like any other line. If the pen is then down
      // at a start inside the box, the last piece runs into the first.
      if (cur != start) line(cur, start);
    }
    appendPieces(out, sub, closed && penDown && box.contains(start));
  }
};

// Sutherland-Hodgman clipping for fills. A node is the edge from the previous
// node (cyclically) to this one; curve edges only ever lie inside the box.
struct Node {
  Point p;
  // When false, the edge is straight and c1 and c2 are not used.
  bool curve = false;
  Point c1, c2;

  explicit Node(Point end) : p(end) {}
  Node(Point end, Point control1, Point control2)
      : p(end), curve(true), c1(control1), c2(control2) {}
};

// Cuts the closed polygon in against one edge of the box. It clears out first, so the two must be
// different vectors. The cross function is called only for edges with one end on each side, so its
// division never has a zero divisor there.
template <class Inside, class Cross>
void clipPlane(const std::vector<Node>& in, std::vector<Node>& out, Inside inside, Cross cross) {
  out.clear();
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Node& prev = in[(i + n - 1) % n];
    const Node& cur = in[i];
    const bool pin = inside(prev.p), cin = inside(cur.p);
    if (cin) {
      if (pin) {
        // The whole node is copied, control points included. Curve nodes lie inside the box, so
        // they take this branch and stay curves.
        out.push_back(cur);
      } else {
        // Coming back in, the crossing point goes first: the edge leading to it runs along the
        // clip line from where the outline went out.
        out.push_back(Node(cross(prev.p, cur.p)));
        out.push_back(Node(cur.p));
      }
    } else if (pin) {
      out.push_back(Node(cross(prev.p, cur.p)));
    }
  }
}

struct FillClipper {
  const Box& box;
  Path& out;
  std::vector<Node> nodes, tmp;

  void begin(Point) { nodes.clear(); }
  // Only the end is stored, as a node's start is the node before it; end supplies the subpath's
  // first point.
  void line(Point, Point b) { nodes.push_back(Node(b)); }

  void cubicPiece(const Point p[4], int depth) {
    const Hull h = hullOf(p[0], p[1], p[2], p[3]);
    if (hullInside(h, box)) {
      nodes.push_back(Node(p[3], p[1], p[2]));
      return;
    }
    // Outside one edge, curve and chord wind alike round every point inside
    // the box.
    if (hullOutside(h, box) || depth >= kMaxDepth || flat(p[0], p[1], p[2], p[3], kFlatness)) {
      nodes.push_back(Node(p[3]));
      return;
    }
    Point l[4], r[4];
    split(p, l, r);
    cubicPiece(l, depth + 1);
    cubicPiece(r, depth + 1);
  }

  void cubic(Point p0, Point p1, Point p2, Point p3) {
    const Point p[4] = {p0, p1, p2, p3};
    cubicPiece(p, 0);
  }

  void end(bool, Point start, Point) {
    if (nodes.empty()) return;
    // The start goes in front, and because nodes are cyclic its edge is the one from the last
    // point back to the start. Open subpaths are thereby closed, as a fill needs.
    nodes.insert(nodes.begin(), Node(start));
    bool inside = true;
    for (const Node& n : nodes)
      inside = inside && box.contains(n.p);
    if (!inside) {
      const Box b = box;
      auto crossX = [](double x) {
        return [x](Point a, Point c) {
          const double t = (x - a.x) / (c.x - a.x);
          return Point{x, a.y + (c.y - a.y) * t};
        };
      };
      auto crossY = [](double y) {
        return [y](Point a, Point c) {
          const double t = (y - a.y) / (c.y - a.y);
          return Point{a.x + (c.x - a.x) * t, y};
        };
      };
      // Four passes swap between the two vectors, and the even number leaves the result in nodes.
      // Later passes work on corners made by earlier ones.
      clipPlane(
          nodes, tmp, [&](Point p) { return p.x >= b.x0; }, crossX(b.x0));
      clipPlane(
          tmp, nodes, [&](Point p) { return p.x <= b.x1; }, crossX(b.x1));
      clipPlane(
          nodes, tmp, [&](Point p) { return p.y >= b.y0; }, crossY(b.y0));
      clipPlane(
          tmp, nodes, [&](Point p) { return p.y <= b.y1; }, crossY(b.y1));
      for (Node& n : nodes)
        n.p = clampTo(box, n.p);
    }
    if (nodes.size() < 2) return;
    // The first node's edge begins at the last node, so drawing starts there. A triangle A, B, C
    // is written as a move to C, lines to A, B and C, and a close.
    out.moveTo(nodes.back().p);
    for (const Node& n : nodes) {
      if (n.curve) {
        out.curveTo(n.c1, n.c2, n.p);
      } else {
        out.lineTo(n.p);
      }
    }
    out.closeSubpath();
  }
};

// Maps the difference of the points, so the matrix's translation plays no part. With a matrix that
// halves both axes, 10 device units measure 5 user units.
double userLength(const AffineTransform& m, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::hypot(m.a * dx + m.c * dy, m.b * dx + m.d * dy);
}

// Dashing in double precision, measuring in user space.
struct Dasher {
  const Box& box;
  Path& out;
  const DashPattern& dash;
  std::vector<double> lengths;  // even count: on, off, on, off ...
  double period = 0;
  // Index of the current pattern element; even ones draw. The rem field is what is left of that
  // element in user units.
  std::size_t idx = 0;
  double rem = 0;
  Path sub;
  bool penDown = false;
  // Whether the subpath began inside a dash and inside the box, which decides if the first and
  // last dash can be joined at the start.
  bool startOn = false;
  double subLength = 0;

  Dasher(const Box& b, Path& o, const DashPattern& d) : box(b), out(o), dash(d) {
    lengths.assign(d.lengths.begin(), d.lengths.end());
    // An odd pattern repeats with on and off swapped, as if written twice.
    if (lengths.size() % 2 == 1) lengths.insert(lengths.end(), d.lengths.begin(), d.lengths.end());
    // Must be above zero before any walk: begin and line skip zero elements in loops that would
    // not end if all were zero. dashForStroke checks this.
    for (double l : lengths)
      period += l;
  }

  bool on() const { return idx % 2 == 0; }

  void next() {
    idx = (idx + 1) % lengths.size();
    rem = lengths[idx];
  }

  void advance(double dist) {
    if (dist < rem) {
      rem -= dist;
      return;
    }
    dist -= rem;
    next();
    // Whole periods are dropped in one step, so a long stretch costs at most about one pass over
    // the pattern. With lengths 4 and 2, an advance of 17 from the beginning leaves 13 after the
    // first dash, then 1, so 1 unit of the gap remains.
    dist = std::fmod(dist, period);
    for (std::size_t guard = 0; dist >= rem && guard <= lengths.size(); ++guard) {
      dist -= rem;
      next();
    }
    rem = std::max(0.0, rem - dist);
  }

  void dot(Point p, Point dir) {
    // A zero-length dash becomes a very short segment along the path, which gives its caps a
    // direction.
    if (!dash.dotsForZeroDashes || !box.contains(p)) return;
    sub.moveTo({p.x - dir.x * kDotHalf, p.y - dir.y * kDotHalf});
    sub.lineTo({p.x + dir.x * kDotHalf, p.y + dir.y * kDotHalf});
  }

  // Each subpath starts the pattern afresh at the phase instead of carrying on from the one
  // before.
  void begin(Point s) {
    sub.clear();
    idx = 0;
    rem = lengths[0];
    subLength = 0;
    penDown = false;
    advance(dash.phase);
    while (rem == 0)
      next();  // zero dashes at the very start draw nothing
    startOn = on() && box.contains(s);
  }

  void line(Point a, Point b) {
    const double len = userLength(dash.deviceToUser, a, b);
    if (!(len > 0) || !std::isfinite(len)) return;
    // Counts length outside the box as well, so end can tell a clipped subpath from one with no
    // length.
    subLength += len;
    double t0, t1;
    if (!clipSegment(a, b, box, t0, t1)) {
      // Hidden stretches still use up the pattern, so dashes that come back into view are where
      // they would be without clipping.
      advance(len);
      penDown = false;
      return;
    }
    const double dl = std::hypot(b.x - a.x, b.y - a.y);
    const Point dir{(b.x - a.x) / dl, (b.y - a.y) / dl};
    // Takes a distance in user units. Ratios along a straight line survive an affine map, so s /
    // len is also the fraction to use in device space.
    auto at = [&](double s) { return clampTo(box, lerp(a, b, s / len)); };
    const double s1 = t1 * len;
    double s = t0 * len;
    if (t0 > 0) {
      advance(s);
      penDown = false;
    }
    // With lengths 4 and 2 and a fully visible segment of 10 this draws 0 to 4 and 6 to 10. The
    // pen stays down from one segment to the next while the dash lasts, so a dash going round a
    // corner gets a join there.
    while (s < s1) {
      const double step = std::min(rem, s1 - s);
      if (on()) {
        if (!penDown) sub.moveTo(at(s));
        sub.lineTo(at(s + step));
        penDown = true;
      }
      s += step;
      rem -= step;
      if (rem <= 0) {
        penDown = false;
        next();
        // Passes zero-length elements where they occur; one that is on gives a dot.
        while (rem == 0) {
          if (on()) dot(at(s), dir);
          next();
        }
      }
    }
    if (t1 < 1) {
      advance(len - s1);
      penDown = false;
    }
  }

  void cubicPiece(const Point p[4], int depth) {
    const Hull h = hullOf(p[0], p[1], p[2], p[3]);
    const bool outside = hullOutside(h, box);
    // Outside the box only the length matters, so a tolerance of 1 and at most 8 halvings will do.
    // Inside, curves are always reduced to chords, since the pattern is measured along straight
    // segments.
    if (depth >= kMaxDepth || flat(p[0], p[1], p[2], p[3], outside ? 1.0 : kFlatness) ||
        (outside && depth >= 8)) {
      return line(p[0], p[3]);
    }
    Point l[4], r[4];
    split(p, l, r);
    cubicPiece(l, depth + 1);
    cubicPiece(r, depth + 1);
  }

  void cubic(Point p0, Point p1, Point p2, Point p3) {
    const Point p[4] = {p0, p1, p2, p3};
    cubicPiece(p, 0);
  }

  void end(bool closed, Point start, Point cur) {
    if (closed && cur != start) line(cur, start);
    if (subLength == 0) {
      // A zero-length subpath: a dot when the pattern starts on.
      if (startOn && (closed || cur == start)) {
        sub.moveTo(start);
        sub.lineTo(start);
      }
      out.addPath(sub);
      return;
    }
    if (closed && startOn && penDown) {
      // A single move means the dash was never interrupted from the start all the way round, so
      // the outline can be truly closed. Otherwise the last dash runs into the first: a loop of 9
      // with lengths 4 and 2 draws 0 to 4 and 6 to 9, which become one dash of 7 through the
      // start.
      const bool whole = std::count(sub.ops().begin(), sub.ops().end(), Op::MoveTo) == 1;
      if (whole) {
        sub.closeSubpath();
        out.addPath(sub);
        return;
      }
      appendPieces(out, sub, true);
      return;
    }
    out.addPath(sub);
  }
};

}  // namespace

bool insideBox(const Path& path, const Box& box) {
  for (const Point& p : path.points()) {
    // Written as a negated range test so that NaN counts as outside. Control points are tested
    // too, so true means that the curves are inside as well; an empty path also gives true.
    if (!(p.x >= box.x0 && p.x <= box.x1 && p.y >= box.y0 && p.y <= box.y1)) return false;
  }
  return true;
}

// Appends to out without clearing it, as the stroke and dash functions do. Quadratic curves come
// out as cubics or lines.
void clipForFill(const Path& in, const Box& box, Path& out) {
  FillClipper c{box, out, {}, {}};
  walk(in, c);
}

// Cut ends lie on the edge of the box and are capped there, so the box must extend past the area
// of interest by the reach of the pen, as strokeContainsPoint arranges.
void clipForStroke(const Path& in, const Box& box, Path& out) {
  StrokeClipper c{box, out, {}};
  walk(in, c);
}

void dashForStroke(const Path& in, const Box& box, const DashPattern& dash, Path& out) {
  Dasher d(box, out, dash);
  // An empty pattern or one without positive length cannot be stepped through, so the stroke is
  // drawn solid.
  if (!(d.period > 0)) return clipForStroke(in, box, out);
  walk(in, d);
}

// Adds to the context's current path and does not reset it, so the caller starts a new path first
// when that is wanted.
void emitPath(cairo_t* cr, const Path& path, bool squareCaps, Point dir) {
  const auto& ops = path.ops();
  const auto& pts = path.points();
  std::size_t i = 0;
  Point cur{}, start{};
  for (std::size_t k = 0; k < ops.size(); ++k) {
    switch (ops[k]) {
      case Op::MoveTo: {
        start = cur = pts[i];
        if (squareCaps) {
          // Does the subpath draw anything but its start point?
          std::size_t j = i + 1, m = k + 1;
          // Looks ahead over the subpath, with m counting ops and j points. One whose points all
          // equal its start has no direction of its own, so a tiny segment along dir replaces it
          // and orients the square caps. A lone move draws nothing and takes the normal route.
          bool degenerate = true;
          for (; m < ops.size() && ops[m] != Op::MoveTo; ++m) {
            for (int c = 0; c < pointCount(ops[m]); ++c)
              degenerate = degenerate && pts[j++] == start;
          }
          if (degenerate && m > k + 1) {
            cairo_move_to(cr, start.x - dir.x * kDotHalf, start.y - dir.y * kDotHalf);
            cairo_line_to(cr, start.x + dir.x * kDotHalf, start.y + dir.y * kDotHalf);
            i = j;
            // The loop's own increment then moves on to op m, the first one after the replaced
            // subpath; i has already been moved past its points.
            k = m - 1;
            break;
          }
        }
        cairo_move_to(cr, cur.x, cur.y);
        i += 1;
        break;
      }
      case Op::LineTo:
        cur = pts[i++];
        cairo_line_to(cr, cur.x, cur.y);
        break;
      case Op::QuadTo: {
        const Point q = pts[i], e = pts[i + 1];
        // Cairo has only cubic curves, so the quadratic is raised to the equal cubic.
        const Point c1 = lerp(cur, q, 2.0 / 3), c2 = lerp(e, q, 2.0 / 3);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, e.x, e.y);
        cur = e;
        i += 2;
        break;
      }
      case Op::CubicTo:
        cairo_curve_to(cr, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pts[i + 2].x,
                       pts[i + 2].y);
        cur = pts[i + 2];
        i += 3;
        break;
      case Op::Close:
        cairo_close_path(cr);
        cur = start;
        break;
    }
  }
}

cairo_line_cap_t toCairo(LineCap cap) {
  switch (cap) {
    case LineCap::Butt:
      return CAIRO_LINE_CAP_BUTT;
    case LineCap::Round:
      return CAIRO_LINE_CAP_ROUND;
    case LineCap::Square:
      return CAIRO_LINE_CAP_SQUARE;
  }
  return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t toCairo(LineJoin join) {
  switch (join) {
    case LineJoin::Miter:
      return CAIRO_LINE_JOIN_MITER;
    case LineJoin::Round:
      return CAIRO_LINE_JOIN_ROUND;
    case LineJoin::Bevel:
      return CAIRO_LINE_JOIN_BEVEL;
  }
  return CAIRO_LINE_JOIN_MITER;
}

}  // namespace plat::cg::detail
