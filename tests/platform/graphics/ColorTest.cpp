/*
 * Checks the Color objects: the components each colour space stores, the shared named colours,
 * clamping of bad input, and copies with another alpha. Grey and RGB colours answer the same red,
 * green, blue and alpha readings, so the tests can compare them alike. The clear colour is special
 * in that it is recognised as one particular object and not by its components.
 */
#include "platform/graphics/Color.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/graphics/Image.h"

namespace plat::cg {
namespace {

TEST(ColorTest, SpacesAndComponentCounts) {
  const auto rgb = Color::rgba(0.1, 0.2, 0.3, 0.4);
  EXPECT_EQ(rgb->space(), ColorSpaceKind::RGB);
  EXPECT_EQ(rgb->componentCount(), 4);
  EXPECT_EQ(rgb->components(), (std::array<double, 4>{0.1, 0.2, 0.3, 0.4}));

  // A grey colour stores only white and alpha, in that order; red, green and blue all read the
  // white value.
  const auto grey = Color::grey(0.25, 0.5);
  EXPECT_EQ(grey->space(), ColorSpaceKind::Gray);
  EXPECT_EQ(grey->componentCount(), 2);
  EXPECT_EQ(grey->components()[0], 0.25);
  EXPECT_EQ(grey->components()[1], 0.5);
  EXPECT_EQ(grey->red(), 0.25);
  EXPECT_EQ(grey->green(), 0.25);
  EXPECT_EQ(grey->blue(), 0.25);

  // A pattern paints with an image, so it has a space of its own and no numeric components.
  const auto pattern = Color::pattern(Image::createPixels(2, 2));
  EXPECT_EQ(pattern->space(), ColorSpaceKind::Pattern);
  EXPECT_EQ(pattern->componentCount(), 0);
}

TEST(ColorTest, NamedColoursAreSharedObjects) {
  // Two calls must hand out the same object, since isClearColor depends on identity.
  EXPECT_EQ(Color::clearColor(), Color::clearColor());
  EXPECT_TRUE(Color::isClearColor(Color::clearColor()));
  // Same components, different object: not the clear colour.
  const auto lookalike = Color::grey(0, 0);
  EXPECT_TRUE(lookalike->isEqual(*Color::clearColor()));
  EXPECT_FALSE(Color::isClearColor(lookalike));
  EXPECT_FALSE(Color::isClearColor(nullptr));

  struct Named {
    const ColorRef& c;
    ColorSpaceKind space;
    double r, g, b, a;
  } named[] = {
      {Color::blackColor(), ColorSpaceKind::Gray, 0, 0, 0, 1},
      {Color::whiteColor(), ColorSpaceKind::Gray, 1, 1, 1, 1},
      {Color::grayColor(), ColorSpaceKind::Gray, 0.5, 0.5, 0.5, 1},
      {Color::lightGrayColor(), ColorSpaceKind::Gray, 2.0 / 3, 2.0 / 3, 2.0 / 3, 1},
      {Color::clearColor(), ColorSpaceKind::Gray, 0, 0, 0, 0},
      {Color::blueColor(), ColorSpaceKind::RGB, 0, 0, 1, 1},
      {Color::redColor(), ColorSpaceKind::RGB, 1, 0, 0, 1},
      {Color::greenColor(), ColorSpaceKind::RGB, 0, 1, 0, 1},
      {Color::orangeColor(), ColorSpaceKind::RGB, 1, 0.5, 0, 1},
      {Color::brownColor(), ColorSpaceKind::RGB, 0.6, 0.4, 0.2, 1},
  };
  // EXPECT_DOUBLE_EQ accepts a few units of rounding in the last place, which suits values such as
  // 2.0 / 3.
  for (const auto& n : named) {
    EXPECT_EQ(n.c->space(), n.space);
    EXPECT_DOUBLE_EQ(n.c->red(), n.r);
    EXPECT_DOUBLE_EQ(n.c->green(), n.g);
    EXPECT_DOUBLE_EQ(n.c->blue(), n.b);
    EXPECT_DOUBLE_EQ(n.c->alpha(), n.a);
  }
}

TEST(ColorTest, OutOfRangeAndNaNComponentsAreClamped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Components are limited to 0 to 1, so -1 becomes 0 and 2 becomes 1. NaN has no nearest limit
  // and is taken as 0.
  const auto c = Color::rgba(-1, 2, nan, nan);
  EXPECT_EQ(c->red(), 0);
  EXPECT_EQ(c->green(), 1);
  EXPECT_EQ(c->blue(), 0);
  EXPECT_EQ(c->alpha(), 0);  // NaN alpha is transparent
  EXPECT_EQ(Color::grey(1e9, -3)->white(), 1);
  EXPECT_EQ(Color::grey(1e9, -3)->alpha(), 0);
}

TEST(ColorTest, WithAlphaKeepsSpaceAndMakesNewObject) {
  const auto half = Color::redColor()->withAlpha(0.5);
  EXPECT_NE(half, Color::redColor());
  EXPECT_EQ(half->space(), ColorSpaceKind::RGB);
  EXPECT_EQ(half->red(), 1);
  EXPECT_EQ(half->alpha(), 0.5);
  EXPECT_EQ(Color::redColor()->alpha(), 1);  // the shared colour is untouched
  // withAlpha clamps like the constructors do, so 2 becomes 1, and a grey stays in the grey space
  // instead of turning into RGB.
  const auto g = Color::grayColor()->withAlpha(2);
  EXPECT_EQ(g->space(), ColorSpaceKind::Gray);
  EXPECT_EQ(g->alpha(), 1);
  // A clear copy of black is not the clear colour.
  EXPECT_FALSE(Color::isClearColor(Color::blackColor()->withAlpha(0)));
}

}  // namespace
}  // namespace plat::cg
