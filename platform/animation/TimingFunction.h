#pragma once

#include <memory>

namespace plat::ca {

// A timing curve: the cubic Bézier from (0, 0) to (1, 1) through two control points, mapping the
// fraction of an animation's duration that has passed to the fraction of its change. Immutable
// and shared; the named curves are singletons.
class TimingFunction {
 public:
  // Control-point x values are clamped to [0, 1] (so the curve stays a function of time); a
  // non-finite control value counts as the linear curve's.
  static std::shared_ptr<const TimingFunction> withControlPoints(double x1, double y1, double x2,
                                                                 double y2);
  static const std::shared_ptr<const TimingFunction>& linear();
  static const std::shared_ptr<const TimingFunction>& easeIn();           // 0.42, 0, 1, 1
  static const std::shared_ptr<const TimingFunction>& easeOut();          // 0, 0, 0.58, 1
  static const std::shared_ptr<const TimingFunction>& easeInEaseOut();    // 0.42, 0, 0.58, 1
  static const std::shared_ptr<const TimingFunction>& defaultFunction();  // 0.25, 0.1, 0.25, 1

  // The eased fraction for a time fraction, solved to within 1e-7 of the exact curve. The input is
  // clamped to [0, 1]; not a number counts as 0.
  double evaluate(double fraction) const;

  double x1() const { return x1_; }
  double y1() const { return y1_; }
  double x2() const { return x2_; }
  double y2() const { return y2_; }

  TimingFunction(double x1, double y1, double x2, double y2);

 private:
  double x1_, y1_, x2_, y2_;
  // Polynomial coefficients of x(t) and y(t).
  double ax_, bx_, cx_, ay_, by_, cy_;
};

using TimingFunctionRef = std::shared_ptr<const TimingFunction>;

}  // namespace plat::ca
