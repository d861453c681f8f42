#pragma once

#include <array>
#include <memory>

namespace plat::cg {

class Color;
class Image;

// Colours are immutable and shared; the engine compares them by identity
// (pointer). A null ColorRef means "no colour": filling or stroking with it
// draws nothing, which is not the same as the clear colour.
using ColorRef = std::shared_ptr<const Color>;

enum class ColorSpaceKind {
  Gray,     // white and alpha: 2 components
  RGB,      // red, green, blue and alpha: 4 components
  Pattern,  // an image tiled as a colour: no components
};

class Color {
 public:
  // Components are clamped to [0, 1]; NaN becomes 0 (so a NaN alpha is
  // transparent).
  static ColorRef rgba(double r, double g, double b, double a = 1.0);
  static ColorRef grey(double white, double a = 1.0);
  // A pattern colour tiles the image (at the image's scale) from the user
  // space origin. A null image draws nothing.
  static ColorRef pattern(std::shared_ptr<const Image> tile, double alpha = 1.0);

  // Shared named colours: each call answers the same object.
  static const ColorRef& blackColor();      // grey 0
  static const ColorRef& whiteColor();      // grey 1
  static const ColorRef& grayColor();       // grey 0.5
  static const ColorRef& lightGrayColor();  // grey 2/3
  static const ColorRef& clearColor();      // grey 0, alpha 0
  static const ColorRef& blueColor();       // RGB 0, 0, 1
  static const ColorRef& redColor();        // RGB 1, 0, 0
  static const ColorRef& greenColor();      // RGB 0, 1, 0
  static const ColorRef& orangeColor();     // RGB 1, 0.5, 0
  static const ColorRef& brownColor();      // RGB 0.6, 0.4, 0.2

  // An identity test, as the host makes it: a fresh grey(0, 0) is not the
  // clear colour.
  static bool isClearColor(const ColorRef& c) { return c && c == clearColor(); }

  ColorSpaceKind space() const { return space_; }
  // 2 for grey, 4 for RGB, 0 for a pattern.
  int componentCount() const;
  // The first componentCount() entries are meaningful (grey: white, alpha).
  std::array<double, 4> components() const;

  // A grey colour answers its white level for red, green and blue. A
  // pattern answers 0.
  double red() const { return r_; }
  double green() const { return g_; }
  double blue() const { return b_; }
  double alpha() const { return a_; }
  double white() const { return r_; }  // grey only (red for others)
  const std::shared_ptr<const Image>& patternImage() const { return pattern_; }

  // A new colour in the same space with the given alpha.
  ColorRef withAlpha(double alpha) const;

  // Value comparison (same space and components); the engine mostly compares
  // by identity instead.
  bool isEqual(const Color& other) const;

 private:
  struct Private {};

 public:
  Color(Private, ColorSpaceKind space, double r, double g, double b, double a,
        std::shared_ptr<const Image> pattern);

 private:
  ColorSpaceKind space_;
  double r_, g_, b_, a_;
  std::shared_ptr<const Image> pattern_;
};

}  // namespace plat::cg
