/*
 * Passes the engine chart's touches to hooks of the model behaviour and runs the engine's own
 * handling only when a hook asks for it. A touch is turned into a point in the chart's view, the
 * request flag for its phase is cleared, the hook runs and may set that flag, and the flag then
 * decides whether RunEngineTouch is called. The flags are members that outlive a call, so the one
 * in use is cleared before the hook and again afterwards.
 */
#include "renderer/chart/ChartBehaviorHelper.h"

#include "model/series/ChartBehavior.h"
#include "platform/ui/Event.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "renderer/chart/ChartEventSupport.h"
#include "renderer/core/ModelAccess.h"

namespace Kestrune::KrChart::XForms::iOS {

template <class Proxy>
bool BehaviorHelperBase<Proxy>::CallHook(ByName hook, std::initializer_list<float> arguments) {
  // The locked pointer keeps the weakly held model behaviour alive until its hook has returned.
  auto behavior = Behavior();
  if (!behavior) return false;
  std::vector<xf::Object> boxed;
  boxed.reserve(arguments.size());
  for (float value : arguments)
    boxed.push_back(xf::Object::From(value));
  return InvokeNonPublicMethod(*behavior, hook, boxed);
}

template <class Proxy>
std::shared_ptr<plat::ui::View> BehaviorHelperBase<Proxy>::ChartView() const {
  auto chart = this->Chart();
  return ChartViewOf(chart.get());
}

template <class Proxy>
bool BehaviorHelperBase<Proxy>::TouchLocation(const Touches& touches, float& x, float& y,
                                              int* tapCount) const {
  // Only the first non-null touch counts, and further fingers are ignored. With none, x and y keep
  // the caller's values and the result is false, on which the handlers drop the input without
  // calling a hook.
  for (const auto& touch : touches) {
    if (!touch) continue;
    auto view = ChartView();
    const HookPoint p = ToHookPoint(touch->locationInView(view.get()));
    x = p.x;
    y = p.y;
    if (tapCount) *tapCount = touch->tapCount();
    return true;
  }
  return false;
}

template <class Proxy>
bool BehaviorHelperBase<Proxy>::RecognizerLocation(const plat::ui::GestureRecognizer& recognizer,
                                                   float& x, float& y) const {
  auto view = ChartView();
  const HookPoint p = ToHookPoint(recognizer.locationInView(view.get()));
  x = p.x;
  y = p.y;
  return true;
}

template <class Proxy>
void BehaviorHelperBase<Proxy>::RunEngineTouch(Phase phase, const Touches& touches,
                                               const EventPtr& given) {
  // The engine may deliver a touch without its event; the binding takes none, so the engine's
  // handling gets an empty one rather than a failure in the middle of its own callback.
  const EventPtr event = given ? given : std::make_shared<plat::ui::Event>();
  // The calls are qualified with Proxy so that they reach the engine's method and not the helper's
  // override. An unqualified call would come back through HandleTouch and run the hook again.
  switch (phase) {
    case Phase::Began:
      Proxy::TouchesBeganWithEvent(touches, event);
      break;
    case Phase::Moved:
      Proxy::TouchesMovedWithEvent(touches, event);
      break;
    case Phase::Ended:
      Proxy::TouchesEndedWithEvent(touches, event);
      break;
    case Phase::Cancelled:
      Proxy::TouchesCancelledWithEvent(touches, event);
      break;
  }
}

template <class Proxy>
void BehaviorHelperBase<Proxy>::HandleTouch(Phase phase, const Touches& touches,
                                            const EventPtr& event) {
  float x = 0, y = 0;
  if (!TouchLocation(touches, x, y)) return;
  // The hook has to ask for the phase being processed: a request for a move made during a began
  // touch sets touchMoved_, so touchBegan_ stays false and the engine does not run.
  bool& flag = phase == Phase::Began ? touchBegan_ : touchMoved_;
  flag = false;
  const bool ran =
      CallHook(phase == Phase::Began ? ByName::OnTouchBegan : ByName::OnTouchMoved, {x, y});
  if (ran && flag) RunEngineTouch(phase, touches, event);
  flag = false;
}

template <class Proxy>
void BehaviorHelperBase<Proxy>::HandleTouchEnd(Phase engine, const Touches& touches,
                                               const EventPtr& event) {
  float x = 0, y = 0;
  int taps = 0;
  if (!TouchLocation(touches, x, y, &taps)) return;
  touchEnded_ = false;
  const bool ran = CallHook(ByName::OnTouchEnded, {x, y});
  if (ran && touchEnded_) {
    // With taps at 2, OnTouchEnded has to ask and then OnDoubleTap has to ask too before the
    // engine gets the touch. With 1 or 3 taps the first request is enough.
    if (taps == 2) {
      doubleTap_ = false;
      if (CallHook(ByName::OnDoubleTap, {x, y}) && doubleTap_)
        RunEngineTouch(engine, touches, event);
      doubleTap_ = false;
    } else {
      RunEngineTouch(engine, touches, event);
    }
  }
  touchEnded_ = false;
}

template <class Proxy>
void BehaviorHelperBase<Proxy>::HandleTouchCancel(const Touches& touches, const EventPtr& event) {
  float x = 0, y = 0;
  if (!TouchLocation(touches, x, y)) return;
  touchEnded_ = false;
  if (CallHook(ByName::OnTouchEnded, {x, y}) && touchEnded_)
    RunEngineTouch(Phase::Cancelled, touches, event);
  touchEnded_ = false;
}

// The template's members are defined here and the header declares these instances extern, so a
// helper over another Proxy needs a line in both places to link.
template class BehaviorHelperBase<proxy::KRChartBehavior>;
template class BehaviorHelperBase<proxy::KRChartZoomPanBehavior>;
template class BehaviorHelperBase<proxy::KRChartSelectionBehavior>;
template class BehaviorHelperBase<proxy::KRChartTrackballBehavior>;
template class BehaviorHelperBase<proxy::KRChartTooltipBehavior>;

void ChartBehaviorHelper::TouchesBeganWithEvent(const Touches& touches, const EventPtr& event) {
  HandleTouch(Phase::Began, touches, event);
}
void ChartBehaviorHelper::TouchesMovedWithEvent(const Touches& touches, const EventPtr& event) {
  HandleTouch(Phase::Moved, touches, event);
}
void ChartBehaviorHelper::TouchesEndedWithEvent(const Touches& touches, const EventPtr& event) {
  HandleTouchEnd(Phase::Ended, touches, event);
}

}  // namespace Kestrune::KrChart::XForms::iOS
