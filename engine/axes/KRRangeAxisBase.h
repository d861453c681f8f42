#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/axes/KRAxis.h"

namespace kr {

// The base of the value axes (numerical, logarithmic, date-time): an optional
// fixed minimum and maximum, minor ticks with their own grid line and tick
// styles, the edge-label visibility rule, and labels, major and minor tick
// positions at multiples of the interval.
//
// Every walk along the range stops when a step does not move the position
// forward and after kMaxWalkSteps steps at most; what was made so far stands.
class KRRangeAxisBase : public KRAxis {
 public:
  static constexpr std::string_view kMinimumKey = "minimum";
  static constexpr std::string_view kMaximumKey = "maximum";
  static constexpr std::string_view kMinorTicksPerIntervalKey = "minorTicksPerInterval";
  static constexpr std::string_view kShowMinorGridLinesKey = "showMinorGridLines";
  static constexpr std::string_view kEdgeLabelsVisibilityModeKey = "edgeLabelsVisibilityMode";

  static constexpr int kMaxWalkSteps = 10000;

  std::string className() const override { return "KRRangeAxisBase"; }

  // A number (a date on a date-time axis); nil or the null object: automatic.
  const plat::ns::Value& minimum() const { return minimum_; }
  void setMinimum(plat::ns::Value minimum);
  const plat::ns::Value& maximum() const { return maximum_; }
  void setMaximum(plat::ns::Value maximum);
  std::int32_t minorTicksPerInterval() const { return minorTicksPerInterval_; }
  void setMinorTicksPerInterval(std::int32_t count);
  bool showMinorGridLines() const { return showMinorGridLines_; }
  void setShowMinorGridLines(bool show);
  KRAxisEdgeLabelsVisibilityMode edgeLabelsVisibilityMode() const {
    return edgeLabelsVisibilityMode_;
  }
  void setEdgeLabelsVisibilityMode(KRAxisEdgeLabelsVisibilityMode mode);

  const std::shared_ptr<KRAxisGridLineStyle>& minorGridLineStyle() const {
    return minorGridLineStyle_;
  }
  const std::shared_ptr<KRAxisTickStyle>& minorTickStyle() const { return minorTickStyle_; }

  bool isAutoSetRange() const override;
  void generateVisibleLabels() override;
  void addSmallTicksPointwithPosition(double position) override;
  double polarCoefficientForValue(double value) const override;

 protected:
  KRRangeAxisBase();
  void didMake() override;

  // Whether the exact range edges are labelled (the edge visibility rule).
  bool labelsRangeEdges() const;
  // The label text of a value (v(b)) and of the number the delegate receives.
  virtual std::string labelTextForValue(double value, double delegateValue) const;

 private:
  plat::ns::Value minimum_;
  plat::ns::Value maximum_;
  std::int32_t minorTicksPerInterval_ = 0;
  bool showMinorGridLines_ = true;
  KRAxisEdgeLabelsVisibilityMode edgeLabelsVisibilityMode_ =
      KRAxisEdgeLabelsVisibilityMode::Default;
  std::shared_ptr<KRAxisGridLineStyle> minorGridLineStyle_;
  std::shared_ptr<KRAxisTickStyle> minorTickStyle_;
};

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
  KRDoubleRange rangeByApplyingRangePaddingForRangeAndIntervalAndSize(
      const KRDoubleRange& range, double interval, plat::cg::Size size) override;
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
