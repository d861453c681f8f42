/*
 * Routes the engine's selection steps through the model's hooks and back. On the first pass a
 * will-select or did-select step is kept, turned into event args and handed to the model's
 * non-public hook, and the engine's own step is not run. A Continue call then raises a flag and
 * re-enters the same method with the kept record, which now goes to the engine's base class. Each
 * Continue call therefore needs an earlier step of its kind. Touches are passed to the shared
 * handlers of the base.
 */
#include "renderer/chart/ChartSelectionBehaviorHelper.h"

#include "model/control/KrChart.h"
#include "model/series/ChartBehavior.h"
#include "renderer/chart/ChartEventSupport.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/ModelAccess.h"

namespace Kestrune::KrChart::XForms::iOS {

void ChartSelectionBehaviorHelper::WillDataPointSelect(
    const std::shared_ptr<proxy::KRChartSelectionChangingInfo>& info) {
  // The second pass, entered from ContinueSelectionChanging. The flag drops before the engine's
  // step runs, so a further will-select raised inside it goes to the hook again.
  if (continueChanging_) {
    continueChanging_ = false;
    KRChartSelectionBehavior::WillDataPointSelect(info);
    return;
  }
  if (!info) return;
  auto behavior = Behavior();
  auto native = this->Chart();
  auto chart = SelectionChart(native.get(), behavior ? behavior->Chart() : nullptr);
  auto args = std::make_shared<ChartSelectionChangingEventArgs>();
  FillSelectionArgs(chart.get(), native.get(), *info, *args);
  args->Cancel = info->Cancel();
  // Kept before the hook is called, because the hook may continue the selection while it is still
  // running.
  changingInfo_ = info;
  if (behavior) InvokeNonPublicMethod(*behavior, ByName::OnSelectionChanging, {xf::Object(args)});
}

void ChartSelectionBehaviorHelper::ContinueSelectionChanging(
    const XForms::ChartSelectionEventArgs& args) {
  if (!changingInfo_) return;
  // A hook that set Cancel to true has it written into the record here, so the engine's step below
  // receives the veto with the record.
  changingInfo_->SetCancel(args.Cancel);
  continueChanging_ = true;
  WillDataPointSelect(changingInfo_);
  continueChanging_ = false;
}

void ChartSelectionBehaviorHelper::DidDataPointSelect(
    const std::shared_ptr<proxy::KRChartSelectionInfo>& info) {
  if (continueChanged_) {
    continueChanged_ = false;
    KRChartSelectionBehavior::DidDataPointSelect(info);
    return;
  }
  if (!info) return;
  changedInfo_ = info;
  auto behavior = Behavior();
  auto native = this->Chart();
  auto chart = SelectionChart(native.get(), behavior ? behavior->Chart() : nullptr);
  auto args = std::make_shared<ChartSelectionEventArgs>();
  FillSelectionArgs(chart.get(), native.get(), *info, *args);
  if (behavior) InvokeNonPublicMethod(*behavior, ByName::OnSelectionChanged, {xf::Object(args)});
}

void ChartSelectionBehaviorHelper::ContinueSelectionChanged(
    const XForms::ChartSelectionEventArgs&) {
  if (!changedInfo_) return;
  continueChanged_ = true;
  DidDataPointSelect(changedInfo_);
  continueChanged_ = false;
}

void ChartSelectionBehaviorHelper::TouchesBeganWithEvent(const Touches& touches,
                                                         const EventPtr& event) {
  HandleTouch(Phase::Began, touches, event);
}
void ChartSelectionBehaviorHelper::TouchesMovedWithEvent(const Touches& touches,
                                                         const EventPtr& event) {
  HandleTouch(Phase::Moved, touches, event);
}
void ChartSelectionBehaviorHelper::TouchesEndedWithEvent(const Touches& touches,
                                                         const EventPtr& event) {
  HandleTouchEnd(Phase::Ended, touches, event);
}
void ChartSelectionBehaviorHelper::TouchesCancelledWithEvent(const Touches& touches,
                                                             const EventPtr& event) {
  HandleTouchCancel(touches, event);
}

}  // namespace Kestrune::KrChart::XForms::iOS
