#pragma once

#include "renderer/chart/ChartBehaviorHelper.h"

namespace Kestrune::KrChart::XForms::iOS {

// The helper of a model trackball behaviour: touches go to the model's hooks, and the labels of
// series and axes with a trackball label template are views made from that template.
class ChartTrackballBehaviorHelper : public BehaviorHelperBase<proxy::KRChartTrackballBehavior> {
 public:
  ChartTrackballBehaviorHelper() = default;
  std::string className() const override {
    return "Kestrune_KrChart_XForms_iOS_ChartTrackballBehaviorHelper";
  }

  std::shared_ptr<plat::ui::View> ViewForTrackballLabel(
      const std::shared_ptr<proxy::KRChartPointInfo>& pointInfo) override;
  // A grouped label shows the first point's template view.
  std::shared_ptr<plat::ui::View> ViewForGroupedTrackballLabel(
      const std::vector<std::shared_ptr<proxy::KRChartPointInfo>>& pointsInfo) override;
  std::shared_ptr<plat::ui::View> ViewForAxisLabelWithPointInfo(
      const std::shared_ptr<proxy::KRAxis>& axis,
      const std::shared_ptr<proxy::KRChartPointInfo>& pointInfo) override;

  void TouchesBeganWithEvent(const Touches& touches, const EventPtr& event) override;
  void TouchesMovedWithEvent(const Touches& touches, const EventPtr& event) override;
  void TouchesEndedWithEvent(const Touches& touches, const EventPtr& event) override;

 private:
  std::shared_ptr<plat::ui::View> CreateTrackballLabelView(
      const std::shared_ptr<proxy::KRChartPointInfo>& pointInfo);
};

}  // namespace Kestrune::KrChart::XForms::iOS
