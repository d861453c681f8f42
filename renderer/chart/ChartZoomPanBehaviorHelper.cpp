#include "renderer/chart/ChartZoomPanBehaviorHelper.h"

#include "model/series/ChartBehavior.h"
#include "platform//ui/GestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/View.h"
#include "renderer/chart/ChartDelegate.h"
#include "renderer/chart/ChartEventSupport.h"
#include "renderer/core/ModelAccess.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {

using ZoomPanState = plat::ui::GestureRecognizerState;

bool ZoomPanGestureEnds(ZoomPanState state) {
  return state == ZoomPanState::Ended || state == ZoomPanState::Cancelled ||
         state == ZoomPanState::Failed;
}

}  // namespace

std::shared_ptr<ChartDelegate> ChartZoomPanBehaviorHelper::Delegate() const {
  auto chart = this->Chart();
  return chart ? std::dynamic_pointer_cast<ChartDelegate>(chart->Delegate()) : nullptr;
}

void ChartZoomPanBehaviorHelper::TapWithGestureRecognizer(
    const std::shared_ptr<plat::ui::GestureRecognizer>& recognizer) {
  if (!recognizer) return;
  float x = 0, y = 0;
  RecognizerLocation(*recognizer, x, y);
  doubleTap_ = false;
  if (CallHook(ByName::OnDoubleTap, {x, y}) && doubleTap_)
    KRChartZoomPanBehavior::TapWithGestureRecognizer(recognizer);
  doubleTap_ = false;
}

void ChartZoomPanBehaviorHelper::PinchWithGestureRecognizer(
    const std::shared_ptr<plat::ui::GestureRecognizer>& recognizer) {
  if (!recognizer) return;
  float x = 0, y = 0;
  RecognizerLocation(*recognizer, x, y);
  auto* pinch = dynamic_cast<const plat::ui::PinchGestureRecognizer*>(recognizer.get());
  const float scale = pinch ? ToHookFloat(pinch->scale()) : 1.0f;
  const ZoomPanState state = recognizer->state();

  if (state == ZoomPanState::Began) {
    pinchOpen_ = true;
    if (auto delegate = Delegate()) delegate->ZoomGestureBegan();
    pinchBegan_ = false;
    pinchChanged_ = false;
    if (!CallHook(ByName::OnPinchStarted, {x, y, scale})) pinchBegan_ = false;
    if (pinchBegan_) {
      if (CallHook(ByName::OnPinching, {x, y, scale}) && pinchChanged_)
        KRChartZoomPanBehavior::PinchWithGestureRecognizer(recognizer);
      pinchChanged_ = false;
    }
    return;
  }
  if (!pinchBegan_) return;
  if (state == ZoomPanState::Changed) {
    // A request made by a hook that then failed does not count.
    const bool before = pinchChanged_;
    if (!CallHook(ByName::OnPinching, {x, y, scale})) pinchChanged_ = before;
    if (pinchChanged_) KRChartZoomPanBehavior::PinchWithGestureRecognizer(recognizer);
  } else if (ZoomPanGestureEnds(state)) {
    // The engine sees the end of a pinch it followed, and the model hears of every end.
    if (pinchChanged_) KRChartZoomPanBehavior::PinchWithGestureRecognizer(recognizer);
    pinchOpen_ = false;
    // The engine's end step changes nothing and so reports nothing: the zoom the pinch reached
    // goes back to the model here, as the engine's end step does for the other gestures.
    if (auto delegate = Delegate()) delegate->ZoomGestureEnded();
    CallHook(ByName::OnPinchEnded, {x, y, scale});
    pinchBegan_ = false;
    pinchChanged_ = false;
  }
}

void ChartZoomPanBehaviorHelper::FinishOpenPinch() {
  if (!pinchOpen_) return;
  // Cleared first: a Zoomed handler may take the helper out again.
  pinchOpen_ = false;
  pinchBegan_ = false;
  pinchChanged_ = false;
  if (auto delegate = Delegate()) delegate->ZoomGestureEnded();
}

void ChartZoomPanBehaviorHelper::PanWithGestureRecognizer(
    const std::shared_ptr<plat::ui::GestureRecognizer>& recognizer) {
  if (!recognizer) return;
  float x = 0, y = 0;
  RecognizerLocation(*recognizer, x, y);
  float tx = 0, ty = 0;
  if (auto* pan = dynamic_cast<const plat::ui::PanGestureRecognizer*>(recognizer.get())) {
    auto view = ChartView();
    const HookPoint t = ToHookPoint(pan->translationInView(view.get()));
    tx = t.x;
    ty = t.y;
  }
  pan_ = false;
  if (CallHook(ByName::OnPanning, {x, y, tx, ty}) && pan_)
    KRChartZoomPanBehavior::PanWithGestureRecognizer(recognizer);
  pan_ = false;
  if (ZoomPanGestureEnds(recognizer->state())) {
    // A request made here has no touch to run on: it is dropped with the gesture.
    CallHook(ByName::OnTouchEnded, {x, y});
    touchEnded_ = false;
  }
}

void ChartZoomPanBehaviorHelper::TouchesBeganWithEvent(const Touches& touches,
                                                       const EventPtr& event) {
  HandleTouch(Phase::Began, touches, event);
}
void ChartZoomPanBehaviorHelper::TouchesMovedWithEvent(const Touches& touches,
                                                       const EventPtr& event) {
  HandleTouch(Phase::Moved, touches, event);
}
void ChartZoomPanBehaviorHelper::TouchesEndedWithEvent(const Touches& touches,
                                                       const EventPtr& event) {
  HandleTouchEnd(Phase::Ended, touches, event);
}
void ChartZoomPanBehaviorHelper::TouchesCancelledWithEvent(const Touches& touches,
                                                           const EventPtr& event) {
  HandleTouchCancel(touches, event);
}

void FinishOpenPinches(proxy::KRChart& native) {
  // A copy: a Zoomed handler may edit the chart's behaviours.
  const auto behaviors = native.Behaviors();
  for (const auto& behavior : behaviors)
    if (auto helper = std::dynamic_pointer_cast<ChartZoomPanBehaviorHelper>(behavior))
      helper->FinishOpenPinch();
}

}  // namespace Kestrune::KrChart::XForms::iOS
