#pragma once

#include "renderer/chart/ChartBehaviorHelper.h"

namespace Kestrune::KrChart::XForms::iOS {

// The helper of a model tooltip behaviour, or the tooltip behaviour the renderer adds for
// series that ask for tooltips when the chart declares none (then it serves the chart and
// hands every touch straight to the engine). A series' tooltip template fills the tooltip's
// custom view; the engine's tooltip is shown in every case.
class ChartTooltipBehaviorHelper : public BehaviorHelperBase<proxy::KRChartTooltipBehavior> {
 public:
  ChartTooltipBehaviorHelper() = default;
  explicit ChartTooltipBehaviorHelper(const std::shared_ptr<KrChart>& chart) : formsChart_(chart) {}
  std::string className() const override {
    return "Kestrune_KrChart_XForms_iOS_ChartTooltipBehaviorHelper";
  }

  std::shared_ptr<KrChart> FormsChart() const { return formsChart_.lock(); }
  void SetFormsChart(const std::shared_ptr<KrChart>& chart) { formsChart_ = chart; }

  std::shared_ptr<plat::ui::View> ViewForTooltip(
      const std::shared_ptr<proxy::KRChartTooltip>& tooltip) override;

  void TouchesBeganWithEvent(const Touches& touches, const EventPtr& event) override;
  void TouchesMovedWithEvent(const Touches& touches, const EventPtr& event) override;
  void TouchesEndedWithEvent(const Touches& touches, const EventPtr& event) override;
  void TouchesCancelledWithEvent(const Touches& touches, const EventPtr& event) override;

 private:
  std::weak_ptr<KrChart> formsChart_;
};

}  // namespace Kestrune::KrChart::XForms::iOS
