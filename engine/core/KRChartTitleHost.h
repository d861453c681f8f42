#pragma once

#include <memory>

namespace kr {

class KRTitleLabel;

// What a title needs of the view it titles. The chart view and the legend view
// implement it (the chart's title and the legend's title push their settings
// into a label), and so does the axis (an axis' title only reports keys). A
// host that observes a title is a plat::ns::Object like every observer.
class KRChartTitleHost {
 public:
  enum class Kind { Chart, LegendView, Axis };

  virtual ~KRChartTitleHost() = default;
  virtual Kind chartTitleHostKind() const = 0;
  // The label that shows the title: the chart's titleAlias, or for a legend
  // view the titleAlias of its legend settings.
  virtual std::shared_ptr<KRTitleLabel> titleAliasForChartTitle() const { return nullptr; }
  // A legend view's chart, which a legend title adopts when its text is set.
  virtual std::shared_ptr<KRChartTitleHost> chartForChartTitle() const { return nullptr; }
  // The chart's request for a new layout pass.
  virtual void setNeedsLayoutForChartTitle() {}

 protected:
  KRChartTitleHost() = default;
};

}  // namespace kr
