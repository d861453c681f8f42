#pragma once

#include <cmath>
#include <optional>

#include "engine/core/KRDoubleRange.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

// Arithmetic the axis classes share.
namespace kr::axis_math {

inline bool isFiniteRange(const KRDoubleRange& range) {
  return std::isfinite(range.start()) && std::isfinite(range.end()) && std::isfinite(range.delta());
}

// A user interval in force: a number (or a string read by its leading number)
// that is finite and above 0. Nil, the null object, 0 and every other value
// mean automatic.
inline std::optional<double> setInterval(const plat::ns::Value& interval) {
  if (!interval.isNumber() && !interval.isString()) return std::nullopt;
  const double value = interval.doubleValue();
  if (!std::isfinite(value) || !(value > 0)) return std::nullopt;
  return value;
}

// The smallest of 10p, 5p, 2p and p (p the power of ten at or below delta /
// count) that divides delta into at most `count` intervals; delta / count
// itself when even 10p gives more. On a logarithmic axis the candidates start
// from delta itself. 0 for a delta that is 0 or not finite.
inline double niceInterval(double delta, double count, bool logarithmic) {
  if (!std::isfinite(delta) || !(delta > 0)) return 0;
  const double x = logarithmic ? delta : delta / count;
  const double p = std::pow(10.0, std::floor(std::log10(x)));
  double result = x;
  for (const double m : {10.0, 5.0, 2.0, 1.0}) {
    const double c = p * m;
    if (delta / c > count) break;
    result = c;
  }
  return result;
}

// The rectangle with every non-finite component replaced by 0.
inline plat::cg::Rect finiteRect(const plat::cg::Rect& rect) {
  const auto f = [](double v) { return std::isfinite(v) ? v : 0.0; };
  return plat::cg::Rect(f(rect.origin.x), f(rect.origin.y), f(rect.size.width),
                        f(rect.size.height));
}

// A label position of a walk by `interval` that misses 0 only by accumulated error (-1 + 5 * 0.2
// is -1.1e-16) is 0: its label would read "-0" and its delegate get a value that is no round
// number. A billionth of the interval is far above the error of the walk's longest run and far
// below any position the walk means.
inline double snappedToZero(double position, double interval) {
  return std::fabs(position) < std::fabs(interval) * 1e-9 ? 0.0 : position;
}

// Rounds half away from zero to 8 decimals.
inline double roundTo8Decimals(double value) {
  return std::round(value * 1e8) / 1e8;
}

}  // namespace kr::axis_math
