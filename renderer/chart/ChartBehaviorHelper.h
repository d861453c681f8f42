#pragma once

#include <memory>
#include <string>
#include <vector>

#include "binding/generated/BehaviorsProxies.h"
#include "renderer/core/RendererTypes.h"

namespace plat::ui {
class Touch;
class Event;
class GestureRecognizer;
}  // namespace plat::ui

namespace Kestrune::KrChart::XForms::iOS {

class ChartContext;
enum class ByName;

// What every behaviour helper shares, over the engine behaviour it stands for (Proxy): the
// model behaviour it serves, the chart context it belongs to, and the request flags through
// which the model's hooks ask for the engine's own handling of the input being processed.
//
// The engine hands the helper its touches and gestures; the helper calls the model
// behaviour's hook by name, and runs the engine's handling only when the hook asked for it
// (through the platform bridge, which sets a flag while the hook runs). A hook that is missing
// or fails counts as not having asked.
template <class Proxy>
class BehaviorHelperBase : public Proxy {
 public:
  std::shared_ptr<ChartBehavior> Behavior() const { return behavior_.lock(); }
  // The model behaviour is held weakly: it holds this helper as its counterpart.
  void SetBehavior(const std::shared_ptr<ChartBehavior>& behavior) { behavior_ = behavior; }
  std::shared_ptr<ChartContext> Context() const { return context_.lock(); }
  void SetContext(const std::shared_ptr<ChartContext>& context) { context_ = context; }

  // The requests of the platform bridge; the coordinates are not used.
  void RequestNativeTouchBegan(float, float) { touchBegan_ = true; }
  void RequestNativeTouchMoved(float, float) { touchMoved_ = true; }
  void RequestNativeTouchEnded(float, float) { touchEnded_ = true; }
  void RequestNativeDoubleTap(float, float) { doubleTap_ = true; }

  bool TouchBeganRequested() const { return touchBegan_; }
  bool TouchMovedRequested() const { return touchMoved_; }
  bool TouchEndedRequested() const { return touchEnded_; }
  bool DoubleTapRequested() const { return doubleTap_; }

 protected:
  BehaviorHelperBase() : Proxy(proxy::SubclassTag{}) {}

  using Touches = std::vector<std::shared_ptr<plat::ui::Touch>>;
  using EventPtr = std::shared_ptr<plat::ui::Event>;
  enum class Phase { Began, Moved, Ended, Cancelled };

  // The engine's own handling of a touch phase: every touch the engine gets from a helper goes
  // through here.
  virtual void RunEngineTouch(Phase phase, const Touches& touches, const EventPtr& event);
  // Began and moved: the hook, then the engine method when the hook asked.
  void HandleTouch(Phase phase, const Touches& touches, const EventPtr& event);
  // Ended: the hook; when it asked, a second tap goes to the double-tap hook first and the
  // engine method runs only if that one asked too. The tooltip runs the same for a cancel.
  void HandleTouchEnd(Phase engine, const Touches& touches, const EventPtr& event);
  // Cancelled: reaches the model as an end; the engine's cancel runs when the hook asked.
  void HandleTouchCancel(const Touches& touches, const EventPtr& event);

  // Calls a hook of the model behaviour with single-precision arguments; false when there is
  // no behaviour, no such hook, or it failed.
  bool CallHook(ByName hook, std::initializer_list<float> arguments);
  // The location of the first touch (or of a recogniser) in the engine chart's view.
  bool TouchLocation(const Touches& touches, float& x, float& y, int* tapCount = nullptr) const;
  bool RecognizerLocation(const plat::ui::GestureRecognizer& recognizer, float& x, float& y) const;
  std::shared_ptr<plat::ui::View> ChartView() const;

  std::weak_ptr<ChartBehavior> behavior_;
  std::weak_ptr<ChartContext> context_;
  bool touchBegan_ = false;
  bool touchMoved_ = false;
  bool touchEnded_ = false;
  bool doubleTap_ = false;
};

extern template class BehaviorHelperBase<proxy::KRChartBehavior>;
extern template class BehaviorHelperBase<proxy::KRChartZoomPanBehavior>;
extern template class BehaviorHelperBase<proxy::KRChartSelectionBehavior>;
extern template class BehaviorHelperBase<proxy::KRChartTrackballBehavior>;
extern template class BehaviorHelperBase<proxy::KRChartTooltipBehavior>;

// The helper of a model behaviour of no particular kind: touches only.
class ChartBehaviorHelper : public BehaviorHelperBase<proxy::KRChartBehavior> {
 public:
  ChartBehaviorHelper() = default;
  std::string className() const override {
    return "Kestrune_KrChart_XForms_iOS_ChartBehaviorHelper";
  }

  void TouchesBeganWithEvent(const Touches& touches, const EventPtr& event) override;
  void TouchesMovedWithEvent(const Touches& touches, const EventPtr& event) override;
  void TouchesEndedWithEvent(const Touches& touches, const EventPtr& event) override;
};

}  // namespace Kestrune::KrChart::XForms::iOS
