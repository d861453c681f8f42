#pragma once

// Plain geometry values with the host's rules. Everything is double precision;
// screen space has y pointing down.

namespace plat::cg {

struct Point {
  double x = 0;
  double y = 0;

  constexpr Point() = default;
  constexpr Point(double x_, double y_) : x(x_), y(y_) {}
  static constexpr Point zero() { return {}; }
  bool isFinite() const;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

// The straight-line distance between two points.
double distance(Point a, Point b);

// A length as a setting may hold it: a negative, NaN or infinite value reads 0.
double finiteNonNegative(double value);
// The value, or 0 when it is NaN or infinite.
double finiteOrZero(double value);
float finiteOrZero(float value);

struct Size {
  double width = 0;
  double height = 0;

  constexpr Size() = default;
  constexpr Size(double w, double h) : width(w), height(h) {}
  static constexpr Size zero() { return {}; }
  bool isFinite() const;
  friend constexpr bool operator==(const Size&, const Size&) = default;
};

// A rectangle may carry a negative width or height; every operation below
// works on the standardised rectangle (origin moved to the minimum corner).
// The null rectangle (infinite origin, zero size) is what the intersection of
// disjoint rectangles answers; it is distinct from the zero rectangle.
struct Rect {
  Point origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(Point o, Size s) : origin(o), size(s) {}
  constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}

  static constexpr Rect zero() { return {}; }
  static Rect null();
  // A rectangle whose corners are the two points (in any order).
  static Rect fromPoints(Point a, Point b);

  // Member-by-member equality (two null rectangles are equal). Use
  // isEqualTo() for the host's comparison of standardised rectangles.
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
  bool isEqualTo(const Rect& other) const;

  bool isNull() const;
  // Null, or zero (or NaN) width or height.
  bool isEmpty() const;
  bool isInfinite() const;
  // All four members are finite (the null rectangle is not).
  bool isFinite() const { return origin.isFinite() && size.isFinite(); }

  Rect standardized() const;

  double minX() const;
  double midX() const;
  double maxX() const;
  double minY() const;
  double midY() const;
  double maxY() const;
  // Absolute width and height of the standardised rectangle.
  double width() const;
  double height() const;
  Point center() const { return {midX(), midY()}; }

  // Half-open: the minimum edges are inside, the maximum edges outside.
  // Null and empty rectangles contain no point.
  bool containsPoint(Point p) const;
  // Inclusive: a rectangle inside with shared edges is contained, and a
  // zero-size rectangle is an inclusive point test. A null rectangle neither
  // contains nor is contained.
  bool containsRect(const Rect& other) const;
  // True when the intersection is not null. Rectangles that only share an
  // edge do not intersect; a zero-width or zero-height rectangle lying inside
  // (edges included) does.
  bool intersects(const Rect& other) const;

  // Null when disjoint (or when touching only along an edge).
  Rect intersection(const Rect& other) const;
  // The union with a null rectangle is the other rectangle.
  Rect unionWith(const Rect& other) const;

  // Standardised rectangle moved inwards by dx on the left and right and dy at
  // the top and bottom (negative values grow it). Null when it would turn
  // inside out, or when applied to the null rectangle.
  Rect insetBy(double dx, double dy) const;
  Rect offsetBy(double dx, double dy) const;
  // The smallest rectangle with integer edges that contains this one.
  Rect integral() const;
};

// Insets of the four edges, in the host's member order. Compared member by
// member.
struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;

  constexpr EdgeInsets() = default;
  constexpr EdgeInsets(double t, double l, double b, double r)
      : top(t), left(l), bottom(b), right(r) {}
  static constexpr EdgeInsets zero() { return {}; }
  friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;

  // The rectangle with each edge moved inwards by its inset. Plain
  // arithmetic, as the host does: no standardisation, the size may turn
  // negative.
  Rect insetRect(const Rect& r) const;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// Composition follows the host: concat(t1, t2) applies t1 first, then t2.
struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  constexpr AffineTransform() = default;
  constexpr AffineTransform(double a_, double b_, double c_, double d_, double tx_, double ty_)
      : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

  static constexpr AffineTransform identity() { return {}; }
  static constexpr AffineTransform translation(double tx, double ty) {
    return {1, 0, 0, 1, tx, ty};
  }
  static constexpr AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Positive angles (radians) turn clockwise on a y-down screen.
  static AffineTransform rotation(double angle);
  // t1 first, then t2.
  static AffineTransform concat(const AffineTransform& t1, const AffineTransform& t2);

  friend constexpr bool operator==(const AffineTransform&, const AffineTransform&) = default;
  bool isIdentity() const { return *this == AffineTransform(); }
  bool isFinite() const;
  double determinant() const { return a * d - b * c; }
  // The inverse; a singular (or non-finite) transform answers itself.
  AffineTransform inverted() const;
  bool isInvertible() const;

  // These apply the operation before this transform (the host's
  // "translate/scale/rotate a transform"): the result maps p to
  // this(op(p)).
  AffineTransform translated(double tx, double ty) const;
  AffineTransform scaled(double sx, double sy) const;
  AffineTransform rotated(double angle) const;
  // this first, then other.
  AffineTransform concatenated(const AffineTransform& other) const { return concat(*this, other); }

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Sizes ignore the translation.
  Size apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
  // The bounding box of the transformed corners; null stays null.
  Rect apply(const Rect& r) const;
};

enum class TextAlignment : int { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

}  // namespace plat::cg
