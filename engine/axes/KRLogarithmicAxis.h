#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/axes/KRRangeAxisBase.h"

namespace kr {

// The axis that spreads positive values by their logarithm to a base. Mapping,
// labels, ticks, zooming and the nice interval work on the exponent range
// (logRange); actualRange and visibleRange hold the base raised to its ends,
// which is what series and behaviours read. Values at or below 0 map as 1.
class KRLogarithmicAxis : public KRRangeAxisBase {
 public:
  static constexpr std::string_view kLogarithmicBaseKey = "logarithmicBase";
  static constexpr double kDefaultBase = 10;

  static std::shared_ptr<KRLogarithmicAxis> make() { return makeAxis<KRLogarithmicAxis>(); }

  std::string className() const override { return "KRLogarithmicAxis"; }

  // A base at or below 1, or not finite, is stored as 10.
  double logarithmicBase() const { return logarithmicBase_; }
  void setLogarithmicBase(double base);

  std::optional<KRDoubleRange> calculateActualRange() override;
  void setActualMinimumAndMaximum();
  // The whole exponents around the values' range (sets logRange and the visible
  // range); none for none.
  std::optional<KRDoubleRange> calculateLogRangeWithActualRange(
      const std::optional<KRDoubleRange>& range);
  // logRange <- [start, end] and visibleRange <- the base raised to them.
  KRDoubleRange setVisibleRangeWithStartAndEnd(double start, double end);
  double calculateActualIntervalWithRangeAndSize(const KRDoubleRange& range,
                                                 plat::cg::Size size) override;
  double calculateAutoScrollingDelta() override;
  // Infinite (not -1) for a value whose exponent is not a number.
  double coefficientForValue(double value) const override;
  double valueForCoefficient(double coefficient) const override;
  void addSmallTicksPointwithPosition(double position) override;

  // The logarithm of the value to the axis' base.
  double logOf(double value) const;

 protected:
  KRLogarithmicAxis();
  double exponentBase() const override { return logarithmicBase_; }

 private:
  double logarithmicBase_ = kDefaultBase;
  double resolvedMinimum_ = 0;
  double resolvedMaximum_ = 0;
};

}  // namespace kr
