/*
 * Small value types for colours, edge widths, fonts and sizes, compared member by member. Color,
 * Thickness and Font have no setters, so a value changes only by being replaced as a whole. Their
 * equality goes through SameDouble, which lets NaN equal NaN, while Size uses the plain
 * comparison. Color and Font keep a recognisable unset state that IsDefault tests, so a caller can
 * tell "not chosen" from a real value.
 */
#pragma once

#include <cmath>
#include <optional>
#include <string>

namespace xf {

namespace detail {
// Plain == says NaN differs from itself, so a value holding NaN would never equal its own copy;
// this counts two NaNs as equal.
inline bool SameDouble(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}
}  // namespace detail

// An RGBA colour with components 0..1. The default value (all -1) stands for "no colour chosen".
class Color {
 public:
  constexpr Color() = default;
  constexpr Color(double r, double g, double b, double a = 1.0) : r_(r), g_(g), b_(b), a_(a) {}
  static constexpr Color Default() { return Color(); }
  // Dividing by 255.0 avoids integer division: 128 becomes about 0.502 and 255 becomes 1. Nothing
  // is clamped, so inputs outside 0..255 give components outside 0..1.
  static Color FromRgb(int r, int g, int b) { return Color(r / 255.0, g / 255.0, b / 255.0); }

  constexpr double R() const { return r_; }
  constexpr double G() const { return g_; }
  constexpr double B() const { return b_; }
  constexpr double A() const { return a_; }
  // All four components must be -1: Color(-1, -1, -1) has alpha 1 and is not the default.
  constexpr bool IsDefault() const { return r_ == -1 && g_ == -1 && b_ == -1 && a_ == -1; }

  friend bool operator==(const Color& x, const Color& y) {
    return detail::SameDouble(x.r_, y.r_) && detail::SameDouble(x.g_, y.g_) &&
           detail::SameDouble(x.b_, y.b_) && detail::SameDouble(x.a_, y.a_);
  }
  std::string ToString() const;

  static const Color Black, White, Red, Green, Blue, Transparent;

 private:
  double r_ = -1, g_ = -1, b_ = -1, a_ = -1;
};

// Four edge widths: left, top, right, bottom.
class Thickness {
 public:
  constexpr Thickness() = default;
  constexpr explicit Thickness(double uniform)
      : left_(uniform), top_(uniform), right_(uniform), bottom_(uniform) {}
  constexpr Thickness(double horizontal, double vertical)
      : left_(horizontal), top_(vertical), right_(horizontal), bottom_(vertical) {}
  constexpr Thickness(double left, double top, double right, double bottom)
      : left_(left), top_(top), right_(right), bottom_(bottom) {}

  constexpr double Left() const { return left_; }
  constexpr double Top() const { return top_; }
  constexpr double Right() const { return right_; }
  constexpr double Bottom() const { return bottom_; }

  friend bool operator==(const Thickness& x, const Thickness& y) {
    return detail::SameDouble(x.left_, y.left_) && detail::SameDouble(x.top_, y.top_) &&
           detail::SameDouble(x.right_, y.right_) && detail::SameDouble(x.bottom_, y.bottom_);
  }
  std::string ToString() const;

 private:
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

enum class FontAttributes { None = 0, Bold = 1, Italic = 2 };
constexpr FontAttributes operator|(FontAttributes a, FontAttributes b) {
  return static_cast<FontAttributes>(static_cast<int>(a) | static_cast<int>(b));
}
// True when the two share at least one bit: Bold | Italic is 3, and 3 & 2 is not 0, so it has
// Italic. Asking for None gives false for every value.
constexpr bool HasFlag(FontAttributes value, FontAttributes flag) {
  return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
}

// Family, size and attributes in one value. The default value has no family, size 0 and no
// attributes, and stands for "no font chosen".
class Font {
 public:
  Font() = default;
  static Font OfSize(std::string family, double size,
                     FontAttributes attributes = FontAttributes::None) {
    Font f;
    f.family_ = std::move(family);
    f.size_ = size;
    f.attributes_ = attributes;
    return f;
  }
  // Leaves the family unset, which is not equal to OfSize with an empty family string. With size 0
  // and no attributes the result equals Default().
  static Font SystemFontOfSize(double size, FontAttributes attributes = FontAttributes::None) {
    Font f;
    f.size_ = size;
    f.attributes_ = attributes;
    return f;
  }
  static Font Default() { return Font(); }

  const std::optional<std::string>& FontFamily() const { return family_; }
  double FontSize() const { return size_; }
  FontAttributes Attributes() const { return attributes_; }
  bool IsDefault() const { return !family_ && size_ == 0 && attributes_ == FontAttributes::None; }

  friend bool operator==(const Font& x, const Font& y) {
    return x.family_ == y.family_ && detail::SameDouble(x.size_, y.size_) &&
           x.attributes_ == y.attributes_;
  }
  std::string ToString() const;

 private:
  std::optional<std::string> family_;
  double size_ = 0;
  FontAttributes attributes_ = FontAttributes::None;
};

struct Size {
  double Width = 0;
  double Height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct SizeRequest {
  Size Request;
  Size Minimum;
};

}  // namespace xf
