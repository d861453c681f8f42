#include "platform/graphics/Path.h"

#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace plat::cg {
namespace {

using Op = Path::Op;
using test_support::kInf;
using test_support::kNaN;
constexpr double kPi = std::numbers::pi;

void expectRectNear(const Rect& got, const Rect& want, double tol = 1e-9) {
  EXPECT_NEAR(got.minX(), want.minX(), tol);
  EXPECT_NEAR(got.minY(), want.minY(), tol);
  EXPECT_NEAR(got.maxX(), want.maxX(), tol);
  EXPECT_NEAR(got.maxY(), want.maxY(), tol);
}

TEST(PathTest, NonFiniteCoordinateEndsTheSubpath) {
  Path p;
  p.moveTo(0, 0);
  p.lineTo(10, 0);
  p.lineTo(kNaN, 5);
  EXPECT_FALSE(p.currentPoint());
  p.lineTo(20, 0);  // starts a new subpath
  p.lineTo(30, 0);
  p.curveTo({40, 0}, {kInf, 0}, {50, 0});  // a gap again
  p.quadCurveTo({60, 0}, {70, 0});
  EXPECT_EQ(p.ops(), (std::vector<Op>{Op::MoveTo, Op::LineTo, Op::MoveTo, Op::LineTo, Op::MoveTo,
                                      Op::QuadTo}));
  for (const Point& pt : p.points())
    EXPECT_TRUE(pt.isFinite());
  EXPECT_EQ(p.points()[2], Point(20, 0));
  EXPECT_EQ(p.points()[4], Point(60, 0));  // the curve started at its control point
}

TEST(PathTest, CloseReturnsToStartAndNextSegmentStartsThere) {
  Path p;
  p.closeSubpath();  // nothing to close
  EXPECT_TRUE(p.isEmpty());
  p.moveTo(1, 1);
  p.moveTo(2, 2);  // consecutive moves collapse
  p.lineTo(5, 2);
  p.closeSubpath();
  p.closeSubpath();
  EXPECT_EQ(p.currentPoint(), Point(2, 2));
  p.lineTo(2, 8);
  EXPECT_EQ(p.ops(), (std::vector<Op>{Op::MoveTo, Op::LineTo, Op::Close, Op::MoveTo, Op::LineTo}));
  EXPECT_EQ(p.points()[2], Point(2, 2));
}

TEST(PathTest, ClockwiseArcGrowsTheAngle) {
  // Clockwise: from 3 o'clock down to 6 o'clock on a y-down screen.
  Path cw;
  cw.addArc({0, 0}, 10, 0, kPi / 2, true);
  expectRectNear(cw.pathBoundingBox(), {0, 0, 10, 10});
  EXPECT_NEAR(cw.currentPoint()->x, 0, 1e-9);
  EXPECT_NEAR(cw.currentPoint()->y, 10, 1e-9);
  // The other direction goes the long way round.
  Path ccw;
  ccw.addArc({0, 0}, 10, 0, kPi / 2, false);
  expectRectNear(ccw.pathBoundingBox(), {-10, -10, 20, 20});
  // An end behind the start wraps round in the clockwise direction.
  Path wrap;
  wrap.addArc({0, 0}, 10, kPi / 2, 0, true);
  expectRectNear(wrap.pathBoundingBox(), {-10, -10, 20, 20});
  // Two turns draw one circle.
  Path twice;
  twice.addArc({0, 0}, 10, 0, 4 * kPi, true);
  EXPECT_EQ(twice.ops().size(), 5u);  // move + four quarter curves
  // Radius error on the approximation stays tiny.
  Path circle;
  circle.addArc({0, 0}, 100, 0, 2 * kPi, true);
  EXPECT_TRUE(circle.containsPoint({99.97, 0.5}));
  EXPECT_TRUE(circle.containsPoint({70.7, 70.7}));
  EXPECT_FALSE(circle.containsPoint({70.75, 70.75}));
}

TEST(PathTest, ArcContinuesFromCurrentPointAndRejectsBadInput) {
  Path p;
  p.moveTo(0, 0);
  p.addArc({20, 0}, 5, kPi, 0, true);  // line to (15, 0), then over the top
  EXPECT_EQ(p.ops()[1], Op::LineTo);
  expectRectNear(p.pathBoundingBox(), {0, -5, 25, 5});
  Path bad;
  bad.moveTo(0, 0);
  bad.addArc({20, 0}, -5, 0, 1, true);
  EXPECT_FALSE(bad.currentPoint());
  bad.addArc({20, 0}, kNaN, 0, 1, true);
  bad.addArc({20, 0}, 5, 0, kInf, true);
  EXPECT_EQ(bad.ops().size(), 1u);
}

TEST(PathTest, TangentArcTo) {
  Path p;
  p.moveTo(0, 0);
  p.addArcTo({10, 0}, {10, 10}, 5);
  // A line to the first tangent point, a quarter arc about (5, 5) to the second.
  EXPECT_NEAR(p.points()[1].x, 5, 1e-9);
  EXPECT_NEAR(p.points()[1].y, 0, 1e-9);
  EXPECT_NEAR(p.currentPoint()->x, 10, 1e-9);
  EXPECT_NEAR(p.currentPoint()->y, 5, 1e-9);
  expectRectNear(p.pathBoundingBox(), {0, 0, 10, 5});

  Path collinear;
  collinear.moveTo(0, 0);
  collinear.addArcTo({10, 0}, {20, 0}, 5);
  EXPECT_EQ(collinear.currentPoint(), Point(10, 0));

  Path noCurrent;
  noCurrent.addArcTo({10, 0}, {10, 10}, 5);
  EXPECT_EQ(noCurrent.currentPoint(), Point(10, 0));
}

TEST(PathTest, RectEllipseRoundedRect) {
  Path r;
  r.addRect({10, 10, -10, -5});  // standardised
  EXPECT_EQ(r.boundingBox(), Rect(0, 5, 10, 5));
  EXPECT_EQ(r.ops().back(), Op::Close);
  Path zero;
  zero.addRect({3, 3, 0, 0});
  EXPECT_FALSE(zero.isEmpty());
  Path none;
  none.addRect(Rect::null());
  none.addRect({kNaN, 0, 1, 1});
  none.addEllipseInRect(Rect::null());
  EXPECT_TRUE(none.isEmpty());

  Path e;
  e.addEllipseInRect({0, 0, 20, 10});
  expectRectNear(e.pathBoundingBox(), {0, 0, 20, 10});
  EXPECT_TRUE(e.containsPoint({19.9, 5}));
  EXPECT_FALSE(e.containsPoint({19.9, 4}));

  Path rr;
  rr.addRoundedRect({0, 0, 10, 4}, 50);  // clamped to 2
  expectRectNear(rr.pathBoundingBox(), {0, 0, 10, 4});
  EXPECT_FALSE(rr.containsPoint({0.2, 0.2}));
  EXPECT_TRUE(rr.containsPoint({2, 0.2}));
  Path plain;
  plain.addRoundedRect({0, 0, 10, 4}, kNaN);
  Path rect;
  rect.addRect({0, 0, 10, 4});
  EXPECT_EQ(plain, rect);
}

TEST(PathTest, BoundingBoxes) {
  Path p;
  EXPECT_TRUE(p.boundingBox().isNull());
  p.moveTo(0, 0);
  p.curveTo({0, 10}, {10, 10}, {10, 0});
  EXPECT_EQ(p.boundingBox(), Rect(0, 0, 10, 10));        // control points
  expectRectNear(p.pathBoundingBox(), {0, 0, 10, 7.5});  // the curve itself
}

TEST(PathTest, FillContainmentRules) {
  Path p;
  p.addRect({0, 0, 10, 10});
  p.addRect({2, 2, 6, 6});  // same direction
  EXPECT_TRUE(p.containsPoint({5, 5}, FillRule::NonZero));
  EXPECT_FALSE(p.containsPoint({5, 5}, FillRule::EvenOdd));
  EXPECT_TRUE(p.containsPoint({1, 5}, FillRule::EvenOdd));

  // Edges: minimum edges inside, maximum edges outside, as for rectangles.
  Path r;
  r.addRect({0, 0, 10, 10});
  struct Case {
    Point p;
    bool inside;
  } cases[] = {{{0, 5}, true},   {{5, 0}, true},   {{10, 5}, false},
               {{5, 10}, false}, {{-1, 5}, false}, {{kNaN, 5}, false}};
  for (const auto& c : cases)
    EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;

  // Open subpaths are closed for the test.
  Path tri;
  tri.moveTo(0, 0);
  tri.lineTo(10, 0);
  tri.lineTo(0, 10);
  EXPECT_TRUE(tri.containsPoint({2, 2}));
  EXPECT_FALSE(tri.containsPoint({6, 6}));

  // Far-reaching shapes are tested in double precision.
  Path huge;
  huge.moveTo(0, 0);
  huge.lineTo(1e12, 0);
  huge.lineTo(0, 1e12);
  huge.closeSubpath();
  EXPECT_TRUE(huge.containsPoint({1, 1}));
  EXPECT_TRUE(huge.containsPoint({4.9e11, 5e11}));
  EXPECT_FALSE(huge.containsPoint({-1, 1}));
}

TEST(PathTest, StrokeContainment) {
  Path line;
  line.moveTo(0, 0);
  line.lineTo(100, 0);
  StrokeStyle s{.width = 10};
  EXPECT_TRUE(line.strokeContainsPoint({50, 4.9}, s));
  EXPECT_FALSE(line.strokeContainsPoint({50, 5.1}, s));
  EXPECT_FALSE(line.strokeContainsPoint({-1, 0}, s));
  s.cap = LineCap::Square;
  EXPECT_TRUE(line.strokeContainsPoint({-4, 4}, s));
  s.cap = LineCap::Round;
  EXPECT_TRUE(line.strokeContainsPoint({-3, 3}, s));
  EXPECT_FALSE(line.strokeContainsPoint({-4, 4}, s));
  EXPECT_FALSE(line.strokeContainsPoint({50, 0}, {.width = 0}));
  EXPECT_FALSE(line.strokeContainsPoint({50, 0}, {.width = kNaN}));
  EXPECT_FALSE(line.strokeContainsPoint({kNaN, 0}, s));

  // A right-angle corner: the miter reaches (55, -5); a miter limit of 0
  // bevels it, a round join rounds it.
  Path corner;
  corner.moveTo(0, 0);
  corner.lineTo(50, 0);
  corner.lineTo(50, 50);
  EXPECT_TRUE(corner.strokeContainsPoint({54, -4}, {.width = 10}));
  EXPECT_FALSE(corner.strokeContainsPoint({54, -4}, {.width = 10, .miterLimit = 0}));
  EXPECT_TRUE(corner.strokeContainsPoint({52, -2}, {.width = 10, .miterLimit = 0}));
  EXPECT_FALSE(corner.strokeContainsPoint({54, -4}, {.width = 10, .join = LineJoin::Round}));
  EXPECT_TRUE(corner.strokeContainsPoint({53, -3}, {.width = 10, .join = LineJoin::Round}));

  // A zero-length subpath: a square with square caps, a dot with round caps.
  Path dot;
  dot.moveTo(10, 10);
  dot.lineTo(10, 10);
  EXPECT_TRUE(dot.strokeContainsPoint({11.5, 11.5}, {.width = 4, .cap = LineCap::Square}));
  EXPECT_FALSE(dot.strokeContainsPoint({11.5, 11.5}, {.width = 4, .cap = LineCap::Round}));
  EXPECT_TRUE(dot.strokeContainsPoint({11, 11}, {.width = 4, .cap = LineCap::Round}));
  EXPECT_FALSE(dot.strokeContainsPoint({10.5, 10.5}, {.width = 4}));

  // Coordinates beyond Cairo's fixed point range.
  Path far;
  far.moveTo(-1e12, 5);
  far.lineTo(1e12, 5);
  EXPECT_TRUE(far.strokeContainsPoint({0, 5.9}, {.width = 2}));
  EXPECT_FALSE(far.strokeContainsPoint({0, 6.1}, {.width = 2}));
  EXPECT_TRUE(far.strokeContainsPoint({9.99e11, 4.5}, {.width = 2}));
}

TEST(PathTest, TransformAndAddPath) {
  Path r;
  r.addRect({0, 0, 10, 10});
  const Path moved = r.transformed(AffineTransform::translation(5, 5));
  EXPECT_EQ(moved.boundingBox(), Rect(5, 5, 10, 10));
  EXPECT_EQ(moved.ops(), r.ops());

  Path combined;
  combined.addPath(r);
  combined.addPath(r, AffineTransform::scale(2, 2));
  EXPECT_EQ(combined.boundingBox(), Rect(0, 0, 20, 20));
  combined.addPath(combined);  // adding itself is safe
  EXPECT_EQ(combined.ops().size(), 4 * r.ops().size());

  // A transform that makes every point non-finite leaves only gaps.
  Path gone = r;
  gone.apply({kNaN, 0, 0, 1, 0, 0});
  EXPECT_TRUE(gone.isEmpty());

  const Point pts[] = {{0, 0}, {5, 5}, {10, 0}};
  Path lines;
  lines.addLines(pts);
  EXPECT_EQ(lines.ops(), (std::vector<Op>{Op::MoveTo, Op::LineTo, Op::LineTo}));
}

}  // namespace
}  // namespace plat::cg
