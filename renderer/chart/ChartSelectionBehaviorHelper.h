#pragma once

#include "renderer/chart/ChartBehaviorHelper.h"

namespace Kestrune::KrChart::XForms {
class ChartSelectionEventArgs;
}

namespace Kestrune::KrChart::XForms::iOS {

// The helper of a model selection behaviour. The engine's will-select and did-select steps go
// to the model's selection hooks; the engine applies a selection only when a hook continues it
// (with the hook's veto copied into the kept record).
class ChartSelectionBehaviorHelper : public BehaviorHelperBase<proxy::KRChartSelectionBehavior> {
 public:
  ChartSelectionBehaviorHelper() = default;
  std::string className() const override {
    return "Kestrune_KrChart_XForms_iOS_ChartSelectionBehaviorHelper";
  }

  // The records of the last will-select and did-select steps.
  const std::shared_ptr<proxy::KRChartSelectionChangingInfo>& SelectionChangingInfo() const {
    return changingInfo_;
  }
  void SetSelectionChangingInfo(const std::shared_ptr<proxy::KRChartSelectionChangingInfo>& info) {
    changingInfo_ = info;
  }
  const std::shared_ptr<proxy::KRChartSelectionInfo>& SelectionChangedInfo() const {
    return changedInfo_;
  }
  void SetSelectionChangedInfo(const std::shared_ptr<proxy::KRChartSelectionInfo>& info) {
    changedInfo_ = info;
  }

  // The bridge's continuations of the model's hooks.
  void ContinueSelectionChanging(const XForms::ChartSelectionEventArgs& args);
  void ContinueSelectionChanged(const XForms::ChartSelectionEventArgs& args);

  void WillDataPointSelect(
      const std::shared_ptr<proxy::KRChartSelectionChangingInfo>& info) override;
  void DidDataPointSelect(const std::shared_ptr<proxy::KRChartSelectionInfo>& info) override;

  void TouchesBeganWithEvent(const Touches& touches, const EventPtr& event) override;
  void TouchesMovedWithEvent(const Touches& touches, const EventPtr& event) override;
  void TouchesEndedWithEvent(const Touches& touches, const EventPtr& event) override;
  void TouchesCancelledWithEvent(const Touches& touches, const EventPtr& event) override;

 private:
  std::shared_ptr<proxy::KRChartSelectionChangingInfo> changingInfo_;
  std::shared_ptr<proxy::KRChartSelectionInfo> changedInfo_;
  bool continueChanging_ = false;
  bool continueChanged_ = false;
};

}  // namespace Kestrune::KrChart::XForms::iOS
