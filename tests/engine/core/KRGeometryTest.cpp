/*
 * Checks the plane geometry helpers: margins, rotation, and the intersection tests for rectangles,
 * segments and polygons. Results that involve sines and cosines are compared within a small
 * tolerance, while plain sums are compared exactly. Much of the weight is on borders, such as
 * touching edges, empty input and NaN, where a small change of a comparison would flip the answer.
 */
#include "engine/core/KRGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;

TEST(KRGeometryTest, RectInsetByMarginsNeverGoesNegative) {
  const Rect r(0, 0, 10, 20);
  // The margins come as left, right, top, bottom. Here 6 + 6 exceeds the width 10, so the width
  // stops at 0 while the origin still moves to 6; the height is 20 - 1 - 2 = 17.
  EXPECT_EQ(KRRectInsetByMargins(r, KRMarginsMake(6, 6, 1, 2)), Rect(6, 1, 0, 17));
  EXPECT_EQ(KRRectInsetByMargins(r, KRMarginsMake(1, 2, 3, 4)), Rect(1, 3, 7, 13));
  EXPECT_EQ(KRRectInsetByMargins(r, KRMarginsMake(0, 0, 10, 10)), Rect(0, 10, 10, 0));
  // Negative margins grow the rectangle.
  EXPECT_EQ(KRRectInsetByMargins(r, KRMarginsMake(-1, -1, 0, 0)), Rect(-1, 0, 12, 20));
  // The margin sums are single precision.
  const Rect inset = KRRectInsetByMargins(Rect(0, 0, 1, 1), KRMarginsMake(0.1f, 0.2f, 0, 0));
  // Adding in double would give about 0.3000000045 and not the float sum 0.3000000119, and this
  // exact comparison would fail.
  EXPECT_EQ(inset.size.width, 1.0 - static_cast<double>(0.1f + 0.2f));
  // A non-finite margin counts as 0.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(KRRectInsetByMargins(r, KRMarginsMake(nan, 1, INFINITY, 1)), Rect(0, 0, 9, 19));
}

TEST(KRGeometryTest, DegreesAndRotatedSizes) {
  EXPECT_EQ(KRDegreesToRadians(180), 6.283185307179586 * 180 / 360);
  EXPECT_NEAR(KRDegreesToRadians(90), M_PI / 2, 1e-15);
  EXPECT_EQ(KRRotatedSize(10, 4, 0), plat::cg::Size(10, 4));
  const auto quarter = KRRotatedSize(10, 4, 90);
  EXPECT_NEAR(quarter.width, 4, 1e-9);
  EXPECT_NEAR(quarter.height, 10, 1e-9);
  const auto diagonal = KRRotatedSize(10, 0, 45);
  // A flat line of length 10 at 45 degrees spans about 7.07 in both directions.
  EXPECT_NEAR(diagonal.width, 10 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(diagonal.height, 10 / std::sqrt(2.0), 1e-9);
}

TEST(KRGeometryTest, RectsIntersectCountsTouchingEdges) {
  const Rect a(0, 0, 10, 10);
  struct Case {
    Rect b;
    bool intersects;
  };
  const Case cases[] = {
      {{10, 0, 5, 5}, true},    {{10.5, 0, 5, 5}, false}, {{0, 10, 5, 5}, true},
      {{0, 10.5, 5, 5}, false}, {{-5, 0, 5, 5}, true},    {{-5.5, 0, 5, 5}, false},
      {{0, -5.5, 5, 5}, false}, {{2, 2, 1, 1}, true},     {{-10, -10, 30, 30}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KRRectsIntersect(a, c.b), c.intersects)
        << c.b.origin.x << "," << c.b.origin.y << " " << c.b.size.width;
  }
}

TEST(KRGeometryTest, LineSegmentsIntersect) {
  struct Case {
    const char* name;
    // Two segments, each as x and y of its start, then of its end.
    double s[8];
    bool crosses;
  };
  // Shared end points count as crossing, but parallel segments do not, even when they overlap on
  // one line. In the case beyond the segments the lines meet at (1.5, 1.5), past the first one's
  // end at (1, 1).
  const Case cases[] = {
      {"crossing", {0, 0, 10, 10, 0, 10, 10, 0}, true},
      {"meeting at an end point", {0, 0, 5, 5, 5, 5, 10, 0}, true},
      {"T junction", {0, 0, 10, 0, 5, 0, 5, 5}, true},
      {"collinear overlapping", {0, 0, 10, 0, 5, 0, 15, 0}, false},
      {"parallel", {0, 0, 10, 0, 0, 1, 10, 1}, false},
      {"apart", {0, 0, 1, 1, 5, 0, 6, -1}, false},
      {"lines cross beyond the segments", {0, 0, 1, 1, 3, 0, 2, 1}, false},
      {"NaN", {0, 0, NAN, 10, 0, 10, 10, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double* s = c.s;
    EXPECT_EQ(KRLineSegmentsIntersect(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]), c.crosses);
  }
}

TEST(KRGeometryTest, PolygonsIntersectOnlyByCrossingEdges) {
  const std::vector<Point> big{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<Point> inner{{4, 4}, {6, 4}, {6, 6}, {4, 6}};
  const std::vector<Point> straddling{{8, 8}, {12, 8}, {12, 12}, {8, 12}};
  const std::vector<Point> apart{{20, 20}, {21, 20}, {21, 21}};
  // A polygon wholly inside another crosses none of its edges, so the answer is false in both
  // orders.
  EXPECT_FALSE(KRPolygonsIntersect(big, inner));
  EXPECT_FALSE(KRPolygonsIntersect(inner, big));
  EXPECT_TRUE(KRPolygonsIntersect(big, straddling));
  EXPECT_FALSE(KRPolygonsIntersect(big, apart));
  EXPECT_FALSE(KRPolygonsIntersect(big, {}));
  EXPECT_FALSE(KRPolygonsIntersect({}, {}));
}

TEST(KRGeometryTest, RotatedRectCorners) {
  const auto plain = KRRotatedRectCorners(0, 1, 2, 3, 4, 10, 20);
  EXPECT_EQ(plain[0], Point(11, 22));
  EXPECT_EQ(plain[1], Point(14, 22));
  EXPECT_EQ(plain[2], Point(14, 26));
  EXPECT_EQ(plain[3], Point(11, 26));

  // A quarter turn clockwise on a y-down screen: (x, y) -> (-y, x), then moved.
  const auto turned = KRRotatedRectCorners(90, 0, 0, 4, 2, 5, 5);
  // The corner (4, 2) turns to (-2, 4) and moves by (5, 5) to (3, 9).
  const Point expected[4] = {{5, 5}, {5, 9}, {3, 9}, {3, 5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(turned[i].x, expected[i].x, 1e-9) << i;
    EXPECT_NEAR(turned[i].y, expected[i].y, 1e-9) << i;
  }
}

}  // namespace
}  // namespace kr
