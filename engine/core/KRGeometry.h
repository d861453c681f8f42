#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "platform/graphics/Geometry.h"

namespace kr {

// Margins in single precision, in this order (the axis layout keeps its margins
// this way).
struct KRMargins {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;

  friend constexpr bool operator==(const KRMargins&, const KRMargins&) = default;
};

constexpr KRMargins KRMarginsMake(float left, float right, float top, float bottom) {
  return {left, right, top, bottom};
}

// x + left, y + top, width - (left + right), height - (top + bottom), the sums
// taken in single precision; a width or height not greater than its margin sum
// becomes 0 (never negative). A non-finite margin counts as 0.
plat::cg::Rect KRRectInsetByMargins(const plat::cg::Rect& rect, const KRMargins& margins);

// degrees * 2pi / 360, multiplied first and divided second.
double KRDegreesToRadians(double degrees);

// The screen direction (radians, 0 pointing right, clockwise on the y-down
// screen) of a polar angle in degrees measured clockwise from straight up: the
// angle less a quarter turn, taken in single precision.
double KRPolarAngleToScreenRadians(double degrees);

// The size of the axis-aligned box around a width x height rectangle rotated by
// the angle (degrees).
plat::cg::Size KRRotatedSize(double width, double height, double degrees);

// True unless B lies wholly right of, below, left of or above A; touching edges
// intersect. Plain arithmetic on the rectangles as given.
bool KRRectsIntersect(const plat::cg::Rect& a, const plat::cg::Rect& b);

// Whether the segment P1-P2 crosses the segment P3-P4 (end points included).
// Parallel and collinear segments never do, overlapping or not.
bool KRLineSegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3,
                             double x4, double y4);

// Whether any edge of polygon A crosses any edge of polygon B (the last point of
// each joins its first). A polygon wholly inside the other does not count.
bool KRPolygonsIntersect(std::span<const plat::cg::Point> a, std::span<const plat::cg::Point> b);

// The corners of the rectangle (x, y, width, height) under a rotation by the
// angle (degrees) about the origin followed by a translation by (tx, ty), in the
// order (x, y), (x + width, y), (x + width, y + height), (x, y + height); the
// far edges are rounded to single precision before they are transformed.
std::array<plat::cg::Point, 4> KRRotatedRectCorners(float degrees, float x, float y, float width,
                                                    float height, float tx, float ty);

}  // namespace kr
