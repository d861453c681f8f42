#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
// Minor ticks are walked once per label, so their cap is the axis' own: one
// axis holds at most kMaxWalkSteps minor tick positions, whatever the number
// of labels and of minor ticks per interval.
class KRRangeAxisBase : public KRAxis {
 public:
  static constexpr std::string_view kMinimumKey = "minimum";
  static constexpr std::string_view kMaximumKey = "maximum";
  static constexpr std::string_view kMinorTicksPerIntervalKey = "minorTicksPerInterval";
  static constexpr std::string_view kShowMinorGridLinesKey = "showMinorGridLines";
  static constexpr std::string_view kEdgeLabelsVisibilityModeKey = "edgeLabelsVisibilityMode";

  static constexpr int kMaxWalkSteps = 10000;

  // Without it, make() would be KRAxis' own and answer a plain KRAxis.
  static std::shared_ptr<KRRangeAxisBase> make() { return makeAxis<KRRangeAxisBase>(); }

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

  // The reading of a fixed bound: a number, a date's seconds or a string's
  // leading number, when finite. Nil, the null object, other objects and
  // non-finite readings leave the bound automatic.
  static std::optional<double> boundValue(const plat::ns::Value& bound);

  bool isAutoSetRange() const override;
  void generateVisibleLabels() override;
  void addSmallTicksPointwithPosition(double position) override;
  double polarCoefficientForValue(double value) const override;

 protected:
  // Whether the axis may take another minor tick position.
  bool hasRoomForMinorTicks() const;
  KRRangeAxisBase();
  void didMake() override;

  // Whether the exact range edges are labelled (the edge visibility rule).
  bool labelsRangeEdges() const;
  // The value at a walk position: base^x on a logarithmic axis, x otherwise.
  double walkValue(double position) const;
  // Labels, major and minor ticks at multiples of the visible interval. A fixed
  // range walks the visible range in values, takes texts from the label
  // formatter itself and records minor ticks from every walk position.
  void generateValueLabels(bool fixedRange);
  // The text of a label at the value; the delegate receives delegateValue (the
  // exponent on a logarithmic axis).
  std::string labelText(double value, double delegateValue, bool fixedRange);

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

}  // namespace kr
