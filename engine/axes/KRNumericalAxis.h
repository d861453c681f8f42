#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/axes/KRRangeAxisBase.h"

namespace kr {

// The axis for plain numbers: fixed bounds, nice intervals and range padding.
class KRNumericalAxis : public KRRangeAxisBase {
 public:
  static constexpr std::string_view kRangePaddingKey = "rangePadding";

  static std::shared_ptr<KRNumericalAxis> make() { return makeAxis<KRNumericalAxis>(); }

  std::string className() const override { return "KRNumericalAxis"; }

  KRAxisRangePadding rangePadding() const { return rangePadding_; }
  void setRangePadding(KRAxisRangePadding padding);
  // The padding in force: rangePadding, or for Auto, Round on the axis that
  // carries its series' values and None on the other.
  KRAxisRangePadding actualRangePadding() const;

  std::optional<KRDoubleRange> calculateActualRange() override;
  void setActualMinimumAndMaximum();
  double calculateActualIntervalWithRangeAndSize(const KRDoubleRange& range,
                                                 plat::cg::Size size) override;
  KRDoubleRange rangeByApplyingRangePaddingForRangeAndIntervalAndSize(const KRDoubleRange& range,
                                                                      double interval,
                                                                      plat::cg::Size size) override;
  void generateVisibleLabels() override;

 protected:
  KRNumericalAxis();

 private:
  KRAxisRangePadding rangePadding_ = KRAxisRangePadding::Auto;
  double resolvedMinimum_ = 0;
  double resolvedMaximum_ = 0;
  double resolvedInterval_ = 0;
};

}  // namespace kr
