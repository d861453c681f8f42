#include "platform/animation/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace plat::ca {

namespace {

double finiteOr(double v, double fallback) {
  return std::isfinite(v) ? v : fallback;
}

}  // namespace

TimingFunction::TimingFunction(double x1, double y1, double x2, double y2)
    : x1_(std::clamp(finiteOr(x1, 0.0), 0.0, 1.0)),
      y1_(finiteOr(y1, 0.0)),
      x2_(std::clamp(finiteOr(x2, 1.0), 0.0, 1.0)),
      y2_(finiteOr(y2, 1.0)) {
  // B(t) = 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3, written as a t^3 + b t^2 + c t.
  cx_ = 3.0 * x1_;
  bx_ = 3.0 * (x2_ - x1_) - cx_;
  ax_ = 1.0 - cx_ - bx_;
  cy_ = 3.0 * y1_;
  by_ = 3.0 * (y2_ - y1_) - cy_;
  ay_ = 1.0 - cy_ - by_;
}

std::shared_ptr<const TimingFunction> TimingFunction::withControlPoints(double x1, double y1,
                                                                        double x2, double y2) {
  return std::make_shared<const TimingFunction>(x1, y1, x2, y2);
}

const TimingFunctionRef& TimingFunction::linear() {
  static const TimingFunctionRef f = withControlPoints(0, 0, 1, 1);
  return f;
}
const TimingFunctionRef& TimingFunction::easeIn() {
  static const TimingFunctionRef f = withControlPoints(0.42, 0, 1, 1);
  return f;
}
const TimingFunctionRef& TimingFunction::easeOut() {
  static const TimingFunctionRef f = withControlPoints(0, 0, 0.58, 1);
  return f;
}
const TimingFunctionRef& TimingFunction::easeInEaseOut() {
  static const TimingFunctionRef f = withControlPoints(0.42, 0, 0.58, 1);
  return f;
}
const TimingFunctionRef& TimingFunction::defaultFunction() {
  static const TimingFunctionRef f = withControlPoints(0.25, 0.1, 0.25, 1);
  return f;
}

double TimingFunction::evaluate(double fraction) const {
  if (std::isnan(fraction)) fraction = 0;
  fraction = std::clamp(fraction, 0.0, 1.0);
  if (fraction == 0 || fraction == 1) return fraction;
  auto xAt = [&](double t) { return ((ax_ * t + bx_) * t + cx_) * t; };
  auto dxAt = [&](double t) { return (3.0 * ax_ * t + 2.0 * bx_) * t + cx_; };
  constexpr double kEpsilon = 1e-9;

  // Newton's method from the fraction itself converges in a few steps on every ordinary curve.
  double t = fraction;
  bool solved = false;
  for (int i = 0; i < 8; ++i) {
    const double error = xAt(t) - fraction;
    if (std::fabs(error) < kEpsilon) {
      solved = true;
      break;
    }
    const double slope = dxAt(t);
    if (std::fabs(slope) < 1e-6) break;
    t -= error / slope;
    if (t < 0 || t > 1) break;
  }
  if (!solved) {
    // x(t) is monotonic on [0, 1] because both control x values lie in [0, 1]: bisection always
    // finds the root where the derivative is flat or Newton left the interval.
    double lo = 0, hi = 1;
    t = fraction;
    for (int i = 0; i < 100; ++i) {
      const double x = xAt(t);
      if (std::fabs(x - fraction) < kEpsilon) break;
      if (x < fraction) {
        lo = t;
      } else {
        hi = t;
      }
      t = 0.5 * (lo + hi);
    }
  }
  return ((ay_ * t + by_) * t + cy_) * t;
}

}  // namespace plat::ca
