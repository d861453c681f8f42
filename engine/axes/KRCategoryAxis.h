#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/axes/KRAxis.h"

namespace kr {

class KRAxisClient;

// The x axis of series whose x values are categories or are read by point
// index: its values are the indexes 0, 1, 2, ... and its labels the x values of
// the longest visible series bound to it (and beyond its end, of the longest
// indicator). Labels sit on the ticks or between them; between ticks the range
// widens by half a category on each side.
class KRCategoryAxis : public KRAxis {
 public:
  static constexpr std::string_view kLabelPlacementKey = "KRCategoryAxis.labelPlacement";

  static std::shared_ptr<KRCategoryAxis> make() { return makeAxis<KRCategoryAxis>(); }

  std::string className() const override { return "KRCategoryAxis"; }

  KRCategoryLabelPlacement labelPlacement() const { return labelPlacement_; }
  void setLabelPlacement(KRCategoryLabelPlacement placement);

  KRDoubleRange rangeByApplyingRangePaddingForRangeAndIntervalAndSize(const KRDoubleRange& range,
                                                                      double interval,
                                                                      plat::cg::Size size) override;
  double calculateActualIntervalWithRangeAndSize(const KRDoubleRange& range,
                                                 plat::cg::Size size) override;
  void generateVisibleLabels() override;

  // The longest visible series on this axis (the first of the most points),
  // and the longest indicator; null when none.
  std::shared_ptr<KRAxisClient> longestSeries() const;
  std::shared_ptr<KRAxisClient> longestIndicator() const;

 protected:
  KRCategoryAxis() = default;

 private:
  KRCategoryLabelPlacement labelPlacement_ = KRCategoryLabelPlacement::OnTicks;
};

}  // namespace kr
