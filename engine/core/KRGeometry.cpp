/*
 * Plane geometry for chart layout and hit tests: insetting rectangles, converting angles,
 * measuring rotated boxes and testing overlap. The functions keep no state, and the rotating ones
 * share one degree-to-radian conversion.
 */
#include "engine/core/KRGeometry.h"

#include <algorithm>
#include <cmath>

namespace kr {

using plat::cg::AffineTransform;
using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;

namespace {

using plat::cg::finiteOrZero;

}  // namespace

Rect KRRectInsetByMargins(const Rect& rect, const KRMargins& margins) {
  const float left = finiteOrZero(margins.left);
  const float right = finiteOrZero(margins.right);
  const float top = finiteOrZero(margins.top);
  const float bottom = finiteOrZero(margins.bottom);
  const float across = left + right;
  const float down = top + bottom;
  // Margins of 10 and 20 leave 70 of a width of 100, and 0 of a width of 25. The origin still
  // moves by the full left and top margins when the size collapses.
  const double width = rect.size.width > across ? rect.size.width - across : 0.0;
  const double height = rect.size.height > down ? rect.size.height - down : 0.0;
  return {rect.origin.x + left, rect.origin.y + top, width, height};
}

double KRDegreesToRadians(double degrees) {
  return degrees * 6.283185307179586 / 360;
}

// 0 degrees gives -pi/2 (up), 90 gives 0 (right) and 180 gives pi/2 (down).
double KRPolarAngleToScreenRadians(double degrees) {
  return KRDegreesToRadians(static_cast<float>(degrees) - 90.0f);
}

// Takes the extent of the four corners turned about the origin; where the box lands cancels out in
// the subtraction. 100 x 50 at 90 degrees gives about 50 x 100.
Size KRRotatedSize(double width, double height, double degrees) {
  const AffineTransform t = AffineTransform::rotation(KRDegreesToRadians(degrees));
  const Point corners[4] = {t.apply(Point(0, 0)), t.apply(Point(width, 0)),
                            t.apply(Point(0, height)), t.apply(Point(width, height))};
  double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Point& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {maxX - minX, maxY - minY};
}

bool KRRectsIntersect(const Rect& a, const Rect& b) {
  return !(b.origin.x > a.origin.x + a.size.width || b.origin.y > a.origin.y + a.size.height ||
           b.origin.x + b.size.width < a.origin.x || b.origin.y + b.size.height < a.origin.y);
}

bool KRLineSegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3,
                             double x4, double y4) {
  const double d = (x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3);
  if (d == 0) return false;
  // ua and ub are the crossing's positions along P1-P2 and P3-P4, from 0 to 1. For (0,0)-(2,2) and
  // (0,2)-(2,0), d is -8 and both come to -4 / -8 = 0.5, the point (1,1).
  const double ua = ((y1 - y3) * (x4 - x3) - (x1 - x3) * (y4 - y3)) / d;
  if (!(ua >= 0 && ua <= 1)) return false;
  const double ub = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / d;
  return ub >= 0 && ub <= 1;
}

bool KRPolygonsIntersect(std::span<const Point> a, std::span<const Point> b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Point& a1 = a[i];
    // The modulo closes the polygon. An empty one never enters its loop, so there is no division
    // by zero.
    const Point& a2 = a[(i + 1) % a.size()];
    for (std::size_t j = 0; j < b.size(); ++j) {
      const Point& b1 = b[j];
      const Point& b2 = b[(j + 1) % b.size()];
      if (KRLineSegmentsIntersect(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y)) return true;
    }
  }
  return false;
}

std::array<Point, 4> KRRotatedRectCorners(float degrees, float x, float y, float width,
                                          float height, float tx, float ty) {
  // Rotation comes first in the concatenation; the other way round, the offset (tx, ty) would be
  // rotated too.
  const AffineTransform t = AffineTransform::concat(
      AffineTransform::rotation(KRDegreesToRadians(degrees)), AffineTransform::translation(tx, ty));
  const float right = x + width;
  const float bottom = y + height;
  return {t.apply(Point(x, y)), t.apply(Point(right, y)), t.apply(Point(right, bottom)),
          t.apply(Point(x, bottom))};
}

}  // namespace kr
