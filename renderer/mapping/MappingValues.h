#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "renderer/core/RendererTypes.h"

namespace xf {
class Color;
}
namespace plat::ns {
class Formatter;
}

// Conversions the element mappers share, on top of the core's.
namespace Kestrune::KrChart::XForms::iOS::MappingValues {

// A double narrowed for a single-precision engine property. Finite values beyond the float
// range become the infinity of their sign instead of relying on the conversion.
inline float ToFloat(double v) {
  constexpr double max = std::numeric_limits<float>::max();
  if (v > max) return std::numeric_limits<float>::infinity();
  if (v < -max) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}
// A double narrowed to single precision and widened again.
inline double ThroughFloat(double v) {
  return static_cast<double>(ToFloat(v));
}

// Truncated toward zero to a 32-bit whole number (saturated); none for a value that is not a
// number or infinite, which leaves the engine's angle as it is.
inline std::optional<std::int32_t> WholeDegrees(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double t = std::trunc(v);
  if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(t);
}

// The colour, or the fallback when the model leaves it at the platform's default colour.
std::shared_ptr<proxy::UIColor> ColorOr(const xf::Color& color, const xf::Color& fallback);
// The colour, or no colour (a CustomColor) for the default colour.
std::shared_ptr<proxy::UIColor> ColorOrNil(const xf::Color& color);

// The label formatter of a label style's LabelFormat (a new one at every call). No format: the
// default number formatter on a numeric axis, else the default date formatter. A format on a
// numeric axis: a number formatter. Elsewhere the format is tried on a date (2001-01-02 21:00
// UTC): a pattern with no date field writes itself, and then formats numbers, else dates.
std::shared_ptr<plat::ns::Formatter> LabelFormatter(const std::optional<std::string>& format,
                                                    bool numericAxis);

}  // namespace Kestrune::KrChart::XForms::iOS::MappingValues
