/*
 * Builds immutable colours and hands them out through shared pointers. The factories clamp
 * components before construction, and withAlpha builds a new object rather than changing the old
 * one. Named colours are created on first use and kept, giving each a stable address for identity
 * tests, while isEqual compares contents.
 */
#include "platform/graphics/Color.h"

#include <algorithm>
#include <cmath>

namespace plat::cg {

namespace {

double clampUnit(double v) {
  // std::clamp would pass NaN through, since its comparisons with the bounds are all false.
  if (std::isnan(v)) return 0.0;
  return std::clamp(v, 0.0, 1.0);
}

}  // namespace

// Public so that make_shared can call it. Values are stored as given; clamping is left to the
// factories.
Color::Color(Private, ColorSpaceKind space, double r, double g, double b, double a,
             std::shared_ptr<const Image> pattern)
    : space_(space), r_(r), g_(g), b_(b), a_(a), pattern_(std::move(pattern)) {}

ColorRef Color::rgba(double r, double g, double b, double a) {
  return std::make_shared<const Color>(Private{}, ColorSpaceKind::RGB, clampUnit(r), clampUnit(g),
                                       clampUnit(b), clampUnit(a), nullptr);
}

ColorRef Color::grey(double white, double a) {
  const double w = clampUnit(white);
  // The level fills all three channels, so red(), green() and blue() need no check of the space.
  return std::make_shared<const Color>(Private{}, ColorSpaceKind::Gray, w, w, w, clampUnit(a),
                                       nullptr);
}

ColorRef Color::pattern(std::shared_ptr<const Image> tile, double alpha) {
  return std::make_shared<const Color>(Private{}, ColorSpaceKind::Pattern, 0, 0, 0,
                                       clampUnit(alpha), std::move(tile));
}

// Function-local statics: one object per named colour for the whole process.
const ColorRef& Color::blackColor() {
  static const ColorRef c = grey(0);
  return c;
}
const ColorRef& Color::whiteColor() {
  static const ColorRef c = grey(1);
  return c;
}
const ColorRef& Color::grayColor() {
  static const ColorRef c = grey(0.5);
  return c;
}
const ColorRef& Color::lightGrayColor() {
  static const ColorRef c = grey(2.0 / 3.0);
  return c;
}
const ColorRef& Color::clearColor() {
  static const ColorRef c = grey(0, 0);
  return c;
}
const ColorRef& Color::blueColor() {
  static const ColorRef c = rgba(0, 0, 1);
  return c;
}
const ColorRef& Color::redColor() {
  static const ColorRef c = rgba(1, 0, 0);
  return c;
}
const ColorRef& Color::greenColor() {
  static const ColorRef c = rgba(0, 1, 0);
  return c;
}
const ColorRef& Color::orangeColor() {
  static const ColorRef c = rgba(1, 0.5, 0);
  return c;
}
const ColorRef& Color::brownColor() {
  static const ColorRef c = rgba(0.6, 0.4, 0.2);
  return c;
}

int Color::componentCount() const {
  switch (space_) {
    case ColorSpaceKind::Gray:
      return 2;
    case ColorSpaceKind::RGB:
      return 4;
    case ColorSpaceKind::Pattern:
      return 0;
  }
  return 0;
}

std::array<double, 4> Color::components() const {
  switch (space_) {
    case ColorSpaceKind::Gray:
      // Alpha comes second for grey, not fourth, so callers must index by componentCount().
      return {r_, a_, 0, 0};
    case ColorSpaceKind::RGB:
      return {r_, g_, b_, a_};
    case ColorSpaceKind::Pattern:
      break;
  }
  return {0, 0, 0, 0};
}

ColorRef Color::withAlpha(double alpha) const {
  // The result is a new object even when alpha is unchanged, so clearColor()->withAlpha(0) no
  // longer passes isClearColor.
  return std::make_shared<const Color>(Private{}, space_, r_, g_, b_, clampUnit(alpha), pattern_);
}

bool Color::isEqual(const Color& other) const {
  // The space counts too: grey(0) and rgba(0, 0, 0) differ although their channels match. Patterns
  // are compared by image pointer, not by pixels.
  return space_ == other.space_ && r_ == other.r_ && g_ == other.g_ && b_ == other.b_ &&
         a_ == other.a_ && pattern_ == other.pattern_;
}

}  // namespace plat::cg
