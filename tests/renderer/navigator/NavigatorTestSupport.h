#pragma once

// What the navigator renderer's tests share: colours read back from the engine in a form that
// compares, and the non-finite inputs.

#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "binding/UIColor.h"
#include "platform/forms/ValueTypes.h"
#include "platform/graphics/Color.h"

namespace Kestrune::RangeNavigator::XForms::iOS::navigator_test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Channels to four places: the engine keeps them in single precision.
inline std::array<double, 4> Rounded(std::array<double, 4> c) {
  for (double& v : c)
    v = std::round(v * 1e4) / 1e4;
  return c;
}

// An engine colour's channels; all -1 for none.
inline std::array<double, 4> Rgba(const std::shared_ptr<::Kestrune::KrChart::iOS::UIColor>& color) {
  if (!color || !color->Handle()) return {-1, -1, -1, -1};
  return Rounded(color->Handle()->components());
}

inline std::array<double, 4> Rgba(const xf::Color& c) {
  return Rounded({c.R(), c.G(), c.B(), c.A()});
}

}  // namespace Kestrune::RangeNavigator::XForms::iOS::navigator_test
