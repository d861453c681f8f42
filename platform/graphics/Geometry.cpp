/*
 * Does the arithmetic for points, sizes, rectangles and affine transforms, always returning new
 * values and leaving its operands unchanged. The null rectangle is marked by a positive infinite
 * origin, so the methods that build a rectangle from others test for it before doing edge
 * arithmetic. Edges come from minX() to maxY(), which accept negative sizes, or from
 * standardized(), and results are rebuilt as a minimum corner plus a size. Transforms are composed
 * through concat(), whose argument order decides which one acts first.
 */
#include "platform/graphics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat::cg {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

// Needed before std::min and std::max: they return their first argument when a comparison with NaN
// fails, so a NaN in the second one would silently vanish.
bool hasNaN(const Rect& r) {
  return std::isnan(r.origin.x) || std::isnan(r.origin.y) || std::isnan(r.size.width) ||
         std::isnan(r.size.height);
}

}  // namespace

bool Point::isFinite() const {
  return std::isfinite(x) && std::isfinite(y);
}

bool Size::isFinite() const {
  return std::isfinite(width) && std::isfinite(height);
}

double finiteOrZero(double value) {
  return std::isfinite(value) ? value : 0.0;
}

float finiteOrZero(float value) {
  return std::isfinite(value) ? value : 0.0f;
}

Rect Rect::null() {
  return {kInf, kInf, 0, 0};
}

Rect Rect::fromPoints(Point a, Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// One positive infinite coordinate is enough, whatever the size; negative infinity does not count
// as null.
bool Rect::isNull() const {
  return origin.x == kInf || origin.y == kInf;
}

// A negative size is not empty. NaN needs its own test because NaN != 0 is true.
bool Rect::isEmpty() const {
  return isNull() || !(size.width != 0) || !(size.height != 0) || std::isnan(size.width) ||
         std::isnan(size.height);
}

bool Rect::isInfinite() const {
  return std::isinf(size.width) && std::isinf(size.height) && !isNull();
}

// The origin has to move before the sign flips, while the size is still negative: {10, 0, -4, 2}
// becomes {6, 0, 4, 2}.
Rect Rect::standardized() const {
  if (isNull()) return null();
  Rect r = *this;
  if (r.size.width < 0) {
    r.origin.x += r.size.width;
    r.size.width = -r.size.width;
  }
  if (r.size.height < 0) {
    r.origin.y += r.size.height;
    r.size.height = -r.size.height;
  }
  return r;
}

// {10, 0, -4, 2} equals {6, 0, 4, 2} here. A rectangle with a NaN member equals nothing, not even
// itself.
bool Rect::isEqualTo(const Rect& other) const {
  if (isNull() || other.isNull()) return isNull() && other.isNull();
  return standardized() == other.standardized();
}

double Rect::minX() const {
  return std::min(origin.x, origin.x + size.width);
}
double Rect::maxX() const {
  return std::max(origin.x, origin.x + size.width);
}
double Rect::midX() const {
  return origin.x + size.width / 2;
}
double Rect::minY() const {
  return std::min(origin.y, origin.y + size.height);
}
double Rect::maxY() const {
  return std::max(origin.y, origin.y + size.height);
}
double Rect::midY() const {
  return origin.y + size.height / 2;
}
double Rect::width() const {
  return std::fabs(size.width);
}
double Rect::height() const {
  return std::fabs(size.height);
}

bool Rect::containsPoint(Point p) const {
  if (isNull()) return false;
  return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::containsRect(const Rect& other) const {
  if (isNull() || other.isNull()) return false;
  return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
         other.maxY() <= maxY();
}

bool Rect::intersects(const Rect& other) const {
  return !intersection(other).isNull();
}

Rect Rect::intersection(const Rect& other) const {
  if (isNull() || other.isNull() || hasNaN(*this) || hasNaN(other)) return null();
  const Rect a = standardized();
  const Rect b = other.standardized();
  const double x1 = std::max(a.minX(), b.minX());
  const double x2 = std::min(a.maxX(), b.maxX());
  const double y1 = std::max(a.minY(), b.minY());
  const double y2 = std::min(a.maxY(), b.maxY());
  // NaN comparisons fail, so a NaN rectangle intersects nothing.
  if (!(x1 <= x2) || !(y1 <= y2)) return null();
  // Rectangles of positive extent that only meet along an edge are disjoint;
  // a degenerate rectangle lying on or inside the other is not.
  if (x1 == x2 && a.size.width > 0 && b.size.width > 0) return null();
  // {0, 0, 10, 10} and {0, 10, 10, 5} meet at y = 10 and give null, but with a second height of 0
  // the result is {0, 10, 10, 0}.
  if (y1 == y2 && a.size.height > 0 && b.size.height > 0) return null();
  return {x1, y1, x2 - x1, y2 - y1};
}

// Only null is skipped; an empty rectangle still stretches the result: the zero rectangle with {5,
// 5, 1, 1} gives {0, 0, 6, 6}.
Rect Rect::unionWith(const Rect& other) const {
  if (isNull()) return other.standardized();
  if (other.isNull()) return standardized();
  const double x1 = std::min(minX(), other.minX());
  const double x2 = std::max(maxX(), other.maxX());
  const double y1 = std::min(minY(), other.minY());
  const double y2 = std::max(maxY(), other.maxY());
  return {x1, y1, x2 - x1, y2 - y1};
}

Rect Rect::insetBy(double dx, double dy) const {
  if (isNull()) return null();
  Rect r = standardized();
  r.origin.x += dx;
  r.origin.y += dy;
  r.size.width -= 2 * dx;
  r.size.height -= 2 * dy;
  // Zero size survives: {0, 0, 10, 10} inset by 5 is {5, 5, 0, 0}, by 6 it is null. The negated
  // tests also turn a NaN size into null.
  if (!(r.size.width >= 0) || !(r.size.height >= 0)) return null();
  return r;
}

Rect Rect::offsetBy(double dx, double dy) const {
  if (isNull()) return null();
  Rect r = standardized();
  r.origin.x += dx;
  r.origin.y += dy;
  return r;
}

// Rounds the edges, not the size: {0.5, 0.5, 1, 1} has edges 0.5 and 1.5 and becomes {0, 0, 2, 2}.
Rect Rect::integral() const {
  if (isNull()) return null();
  const Rect r = standardized();
  const double x1 = std::floor(r.minX());
  const double y1 = std::floor(r.minY());
  const double x2 = std::ceil(r.maxX());
  const double y2 = std::ceil(r.maxY());
  return {x1, y1, x2 - x1, y2 - y1};
}

Rect EdgeInsets::insetRect(const Rect& r) const {
  Rect out = r;
  out.origin.x += left;
  out.origin.y += top;
  out.size.width -= left + right;
  out.size.height -= top + bottom;
  return out;
}

AffineTransform AffineTransform::rotation(double angle) {
  const double s = std::sin(angle);
  const double c = std::cos(angle);
  return {c, s, -s, c, 0, 0};
}

// The translation of t1 passes through the linear part of t2: moving by 10 and then scaling by 2
// gives tx = 20, the reverse order gives 10.
AffineTransform AffineTransform::concat(const AffineTransform& t1, const AffineTransform& t2) {
  return {t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
          t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
          t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

bool AffineTransform::isFinite() const {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
         std::isfinite(tx) && std::isfinite(ty);
}

// A nonzero determinant is not enough: scaling both axes by 1e-155 gives about 1e-310, whose
// reciprocal overflows. Each product used by inverted() is therefore checked too.
bool AffineTransform::isInvertible() const {
  if (!isFinite()) return false;
  const double det = determinant();
  if (det == 0 || !std::isfinite(det)) return false;
  const double inv = 1.0 / det;
  return std::isfinite(inv) && std::isfinite(a * inv) && std::isfinite(b * inv) &&
         std::isfinite(c * inv) && std::isfinite(d * inv) &&
         std::isfinite((c * ty - d * tx) * inv) && std::isfinite((b * tx - a * ty) * inv);
}

// The result does not reveal failure, so callers that must know ask isInvertible() first.
AffineTransform AffineTransform::inverted() const {
  if (!isInvertible()) return *this;
  const double inv = 1.0 / determinant();
  return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

AffineTransform AffineTransform::translated(double x, double y) const {
  return concat(translation(x, y), *this);
}

AffineTransform AffineTransform::scaled(double sx, double sy) const {
  return concat(scale(sx, sy), *this);
}

AffineTransform AffineTransform::rotated(double angle) const {
  return concat(rotation(angle), *this);
}

// All four corners are needed because rotation or skew can make any of them extreme: a quarter
// turn takes {0, 0, 4, 2} to about {-2, 0, 2, 4}.
Rect AffineTransform::apply(const Rect& r) const {
  if (r.isNull()) return r;
  const Rect s = r.standardized();
  const Point p[4] = {apply(Point{s.minX(), s.minY()}), apply(Point{s.maxX(), s.minY()}),
                      apply(Point{s.minX(), s.maxY()}), apply(Point{s.maxX(), s.maxY()})};
  // Starts from a real corner, since starting from 0 would pull the coordinate origin into the
  // box.
  double x1 = p[0].x, x2 = p[0].x, y1 = p[0].y, y2 = p[0].y;
  for (const Point& q : p) {
    x1 = std::min(x1, q.x);
    x2 = std::max(x2, q.x);
    y1 = std::min(y1, q.y);
    y2 = std::max(y2, q.y);
  }
  return {x1, y1, x2 - x1, y2 - y1};
}

double distance(Point a, Point b) {
  // std::hypot avoids the overflow that squaring large differences could cause.
  return std::hypot(a.x - b.x, a.y - b.y);
}

double finiteNonNegative(double value) {
  return std::isfinite(value) && value > 0 ? value : 0;
}

}  // namespace plat::cg
