/*
 * Pins the arithmetic of rectangles, edge insets and affine transforms with small literal numbers.
 * Results that went through a rotation are compared within 1e-12, the rest exactly. A rectangle
 * may store a negative width or height, and the queries answer as if it had been standardised
 * first. The null rectangle is kept apart from an empty one and stays null through insets, offsets
 * and transforms. The tests share no state, so they can run in any order.
 */
#include "platform/graphics/Geometry.h"

#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace plat::cg {
namespace {

using test_support::kInf;
using test_support::kNaN;

TEST(RectTest, NegativeSizesAreStandardised) {
  const Rect r{10, 20, -4, -6};
  // The corner moves by the negative size: 10 - 4 = 6 and 20 - 6 = 14, and the size turns
  // positive.
  EXPECT_EQ(r.standardized(), Rect(6, 14, 4, 6));
  EXPECT_EQ(r.minX(), 6);
  EXPECT_EQ(r.maxX(), 10);
  EXPECT_EQ(r.midX(), 8);
  EXPECT_EQ(r.minY(), 14);
  EXPECT_EQ(r.maxY(), 20);
  EXPECT_EQ(r.midY(), 17);
  EXPECT_EQ(r.width(), 4);
  EXPECT_EQ(r.height(), 6);
  EXPECT_TRUE(r.containsPoint({6, 14}));
  EXPECT_TRUE(r.isEqualTo(Rect(6, 14, 4, 6)));
  // Operator == compares the members as stored, so 10, 20, -4, -6 differs from 6, 14, 4, 6, while
  // isEqualTo treats both as the same area. The EXPECT_EQ checks here therefore also prove that a
  // result is stored in standard form.
  EXPECT_FALSE(r == Rect(6, 14, 4, 6));
  EXPECT_EQ(r.offsetBy(1, 1), Rect(7, 15, 4, 6));
}

TEST(RectTest, ContainsPointIsHalfOpen) {
  const Rect r{0, 0, 10, 10};
  struct Case {
    Point p;
    bool inside;
  } cases[] = {{{0, 0}, true},       {{9.999, 9.999}, true}, {{10, 5}, false}, {{5, 10}, false},
               {{-0.001, 5}, false}, {{kNaN, 5}, false},     {{5, 5}, true}};
  // A NaN coordinate must count as outside, which follows when the test is written as comparisons
  // that have to hold, since any comparison with NaN is false.
  for (const auto& c : cases)
    EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
  // With half-open edges a zero-size rectangle holds no point, not even its own origin: 5 >= 5
  // holds but 5 < 5 does not.
  EXPECT_FALSE(Rect(5, 5, 0, 0).containsPoint({5, 5}));
  EXPECT_FALSE(Rect::null().containsPoint({0, 0}));
}

TEST(RectTest, ContainsRectIncludesEdgesAndZeroSizeIsPointTest) {
  const Rect r{0, 0, 10, 10};
  EXPECT_TRUE(r.containsRect(r));
  EXPECT_TRUE(r.containsRect({2, 2, 8, 8}));
  EXPECT_FALSE(r.containsRect({2, 2, 8.5, 8}));
  // This differs from containsPoint, which rejects (10, 10) for the same rectangle.
  EXPECT_TRUE(r.containsRect({10, 10, 0, 0}));  // inclusive corner
  EXPECT_TRUE(r.containsRect({0, 5, 0, 0}));
  EXPECT_FALSE(r.containsRect({10.5, 5, 0, 0}));
  EXPECT_TRUE(r.containsRect({10, 10, -10, -10}));  // standardised
  EXPECT_FALSE(r.containsRect(Rect::null()));
  EXPECT_FALSE(Rect::null().containsRect(r));
}

TEST(RectTest, IntersectionAndIntersects) {
  // An overlap without area is null when both rectangles have area, as with the touching edge at x
  // = 10, but is kept when the other rectangle itself has zero width or height, even on that same
  // edge.
  const Rect a{0, 0, 10, 10};
  struct Case {
    Rect b;
    Rect expected;  // null when disjoint
  } cases[] = {
      {{5, 5, 10, 10}, {5, 5, 5, 5}},  {{20, 20, 5, 5}, Rect::null()},
      {{10, 0, 10, 10}, Rect::null()},  // touching edge
      {{10, 10, 5, 5}, Rect::null()},   // touching corner
      {{5, 2, 0, 4}, {5, 2, 0, 4}},     // zero width inside
      {{2, 5, 4, 0}, {2, 5, 4, 0}},     // zero height inside
      {{3, 3, 0, 0}, {3, 3, 0, 0}},     // a point inside
      {{10, 2, 0, 4}, {10, 2, 0, 4}},   // zero width on the max edge
      {{15, 2, 0, 4}, Rect::null()},   {{12, 12, -4, -4}, {8, 8, 2, 2}},
      {Rect::null(), Rect::null()},
  };
  for (const auto& c : cases) {
    const Rect got = a.intersection(c.b);
    EXPECT_EQ(got, c.expected) << c.b.origin.x << "," << c.b.origin.y;
    // The predicate must agree with intersection() in both argument orders, so a degenerate but
    // non-null overlap counts as intersecting.
    EXPECT_EQ(a.intersects(c.b), !c.expected.isNull());
    EXPECT_EQ(c.b.intersects(a), !c.expected.isNull());
  }
  EXPECT_FALSE(a.intersects({kNaN, 0, 5, 5}));
}

TEST(RectTest, UnionNullAndEmptiness) {
  const Rect a{0, 0, 10, 10};
  EXPECT_EQ(a.unionWith(Rect::null()), a);
  EXPECT_EQ(Rect::null().unionWith(a), a);
  EXPECT_TRUE(Rect::null().unionWith(Rect::null()).isNull());
  // The point at (20, -5) stretches the result to x 0..20 and y -5..10, hence a height of 15.
  EXPECT_EQ(a.unionWith({20, -5, 0, 0}), Rect(0, -5, 20, 15));  // zero-size rects count
  // The second rectangle spans x -5..5 once standardised, so the union runs from -5 to 10.
  EXPECT_EQ(a.unionWith({5, 5, -10, 2}), Rect(-5, 0, 15, 10));

  EXPECT_TRUE(Rect::null().isNull());
  EXPECT_TRUE(Rect::null().isEmpty());
  EXPECT_FALSE(Rect::zero().isNull());
  EXPECT_TRUE(Rect::zero().isEmpty());
  EXPECT_TRUE(Rect(0, 0, 5, 0).isEmpty());
  // A NaN size is empty, whereas a negative one is not, because it standardises to a real area.
  EXPECT_TRUE(Rect(0, 0, kNaN, 5).isEmpty());
  EXPECT_FALSE(Rect(0, 0, -5, 5).isEmpty());
  EXPECT_TRUE(Rect::null() == Rect::null());
  EXPECT_TRUE(Rect::null().isEqualTo(Rect::null()));
  EXPECT_FALSE(Rect::null().isEqualTo(Rect::zero()));
}

TEST(RectTest, FiniteOnlyWhenEveryMemberIsAndFiniteOrZero) {
  // Only finiteness counts here: a huge magnitude or a negative height is still finite.
  EXPECT_TRUE(Rect(-1e300, 0, 1e300, -3).isFinite());
  for (const Rect& r : {Rect::null(), Rect(kNaN, 0, 1, 1), Rect(0, -kInf, 1, 1),
                        Rect(0, 0, kNaN, 1), Rect(0, 0, 1, kInf)}) {
    EXPECT_FALSE(r.isFinite()) << r.origin.x << " " << r.origin.y;
  }
  EXPECT_EQ(finiteOrZero(kNaN), 0.0);
  EXPECT_EQ(finiteOrZero(-kInf), 0.0);
  EXPECT_EQ(finiteOrZero(-2.5), -2.5);
  EXPECT_EQ(finiteOrZero(std::numeric_limits<float>::infinity()), 0.0f);
  EXPECT_EQ(finiteOrZero(1.5f), 1.5f);
}

TEST(RectTest, InsetOffsetIntegral) {
  const Rect a{0, 0, 10, 10};
  // The inset is taken from both sides, so the size shrinks by twice the amount: 10 - 4 = 6 and 10
  // - 6 = 4.
  EXPECT_EQ(a.insetBy(2, 3), Rect(2, 3, 6, 4));
  EXPECT_EQ(a.insetBy(-1, -1), Rect(-1, -1, 12, 12));
  EXPECT_EQ(a.insetBy(5, 5), Rect(5, 5, 0, 0));
  // An inset of 6 would leave a width of 10 - 12 = -2, which becomes null; the inset of 5 above
  // leaves exactly zero and keeps its position.
  EXPECT_TRUE(a.insetBy(6, 0).isNull());
  EXPECT_TRUE(Rect::null().insetBy(1, 1).isNull());
  EXPECT_TRUE(Rect::null().offsetBy(1, 1).isNull());
  // The edges are rounded outwards, not the size: x 0.5..1.7 becomes 0..2 and y -0.5..0.7 becomes
  // -1..1.
  EXPECT_EQ(Rect(0.5, -0.5, 1.2, 1.2).integral(), Rect(0, -1, 2, 2));
}

TEST(EdgeInsetsTest, ComparedMemberwiseAndAppliedWithoutClamping) {
  EXPECT_EQ(EdgeInsets(1, 2, 3, 4), EdgeInsets(1, 2, 3, 4));
  EXPECT_NE(EdgeInsets(1, 2, 3, 4), EdgeInsets(1, 2, 4, 3));
  // The members run top, left, bottom, right: x = 2, y = 1, width 100 - 2 - 4 = 94, height 50 - 1
  // - 3 = 46.
  EXPECT_EQ(EdgeInsets(1, 2, 3, 4).insetRect({0, 0, 100, 50}), Rect(2, 1, 94, 46));
  // 5 - 20 = -15 is kept as it is, unlike insetBy, which returns null when too much is taken away.
  EXPECT_EQ(EdgeInsets(10, 10, 10, 10).insetRect({0, 0, 5, 5}), Rect(10, 10, -15, -15));
}

TEST(AffineTransformTest, ConcatAppliesFirstArgumentFirst) {
  const auto t = AffineTransform::translation(10, 0);
  const auto s = AffineTransform::scale(2, 3);
  // Translating first gives (11, 1), then scaling gives (22, 3); in the other order (2, 3) moves
  // to (12, 3).
  EXPECT_EQ(AffineTransform::concat(t, s).apply(Point{1, 1}), Point(22, 3));
  EXPECT_EQ(AffineTransform::concat(s, t).apply(Point{1, 1}), Point(12, 3));
  // translated() applies the translation before the receiver.
  EXPECT_EQ(s.translated(10, 0).apply(Point{1, 1}), Point(22, 3));
  // Like translated(), scaled() acts before the receiver, so the offset of 10 is not scaled.
  EXPECT_EQ(t.scaled(2, 3).apply(Point{1, 1}), Point(12, 3));
  EXPECT_TRUE(AffineTransform::identity().isIdentity());
}

TEST(AffineTransformTest, RotationTurnsClockwiseOnYDownScreen) {
  const Point p = AffineTransform::rotation(std::numbers::pi / 2).apply(Point{1, 0});
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);  // right turns to down
  const Point q = AffineTransform::identity().rotated(std::numbers::pi).apply(Point{1, 2});
  EXPECT_NEAR(q.x, -1, 1e-12);
  EXPECT_NEAR(q.y, -2, 1e-12);
}

TEST(AffineTransformTest, InvertAndSingular) {
  // Rotation, shear, uneven scale and translation are combined so that every term of the inverse
  // is exercised.
  const auto t =
      AffineTransform::concat(AffineTransform::rotation(0.3), AffineTransform(2, 0, 0.5, 4, 7, -3));
  const Point back = t.inverted().apply(t.apply(Point{3, -8}));
  EXPECT_NEAR(back.x, 3, 1e-12);
  EXPECT_NEAR(back.y, -8, 1e-12);
  const AffineTransform singular = AffineTransform::scale(0, 2);
  EXPECT_FALSE(singular.isInvertible());
  // A transform that cannot be inverted comes back unchanged, so callers who need to know must ask
  // isInvertible() first.
  EXPECT_EQ(singular.inverted(), singular);
  const AffineTransform nan{kNaN, 0, 0, 1, 0, 0};
  EXPECT_FALSE(nan.isInvertible());
  // Both scales are nonzero, but their product 1e-400 underflows to zero in double, so the
  // determinant is zero.
  EXPECT_FALSE(AffineTransform::scale(1e-200, 1e-200).isInvertible());
}

TEST(AffineTransformTest, AppliesToSizesAndRects) {
  const auto t =
      AffineTransform::concat(AffineTransform::scale(2, 1), AffineTransform::translation(5, 5));
  EXPECT_EQ(t.apply(Size{3, 4}), Size(6, 4));  // no translation
  EXPECT_EQ(t.apply(Rect{0, 0, 10, 10}), Rect(5, 5, 20, 10));
  // A rotated rectangle yields its bounding box. The corners land at (0, 0), (√2, √2), (-√2, √2)
  // and (0, 2√2), so x spans -√2 to √2.
  const Rect rotated = AffineTransform::rotation(std::numbers::pi / 4).apply(Rect{0, 0, 2, 2});
  EXPECT_NEAR(rotated.width(), 2 * std::numbers::sqrt2, 1e-12);
  EXPECT_NEAR(rotated.minX(), -std::numbers::sqrt2, 1e-12);
  EXPECT_TRUE(t.apply(Rect::null()).isNull());
}

// The numeric values are part of the contract: reordering the enumerators would still compile but
// fails here.
TEST(TextAlignmentTest, HostValues) {
  EXPECT_EQ(static_cast<int>(TextAlignment::Left), 0);
  EXPECT_EQ(static_cast<int>(TextAlignment::Center), 1);
  EXPECT_EQ(static_cast<int>(TextAlignment::Right), 2);
  EXPECT_EQ(static_cast<int>(TextAlignment::Justified), 3);
  EXPECT_EQ(static_cast<int>(TextAlignment::Natural), 4);
}

}  // namespace
}  // namespace plat::cg
