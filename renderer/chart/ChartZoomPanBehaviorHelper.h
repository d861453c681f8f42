#pragma once

#include "renderer/chart/ChartBehaviorHelper.h"

namespace Kestrune::KrChart::XForms::iOS {

class ChartDelegate;

// The helper of a model zoom-and-pan behaviour: touches, the double tap, the pinch and the pan
// go to the model's hooks, and reach the engine only when a hook asks. A pinch the start hook
// did not accept stays invisible to the engine; one request of the pinching hook holds for the
// rest of the pinch. A pinch or pan that is cancelled or fails ends like one that ended.
class ChartZoomPanBehaviorHelper : public BehaviorHelperBase<proxy::KRChartZoomPanBehavior> {
 public:
  ChartZoomPanBehaviorHelper() = default;
  std::string className() const override {
    return "Kestrune_KrChart_XForms_iOS_ChartZoomPanBehaviorHelper";
  }

  void RequestNativePinchStarted(float, float, float) { pinchBegan_ = true; }
  void RequestNativePinching(float, float, float) { pinchChanged_ = true; }
  void RequestNativePinchEnded(float, float, float) {}
  void RequestNativePanning(float, float, float, float) { pan_ = true; }

  // Taken out of the engine chart, the helper hears nothing more of a pinch under way (its
  // recogniser drops the gesture silently): the zoom the pinch reached goes to the model as at
  // a pinch's end. Nothing when no pinch is under way.
  void FinishOpenPinch();

  bool PinchAccepted() const { return pinchBegan_; }
  bool PinchingRequested() const { return pinchChanged_; }
  bool PanningRequested() const { return pan_; }

  void TapWithGestureRecognizer(
      const std::shared_ptr<plat::ui::GestureRecognizer>& recognizer) override;
  void PinchWithGestureRecognizer(
      const std::shared_ptr<plat::ui::GestureRecognizer>& recognizer) override;
  void PanWithGestureRecognizer(
      const std::shared_ptr<plat::ui::GestureRecognizer>& recognizer) override;

  void TouchesBeganWithEvent(const Touches& touches, const EventPtr& event) override;
  void TouchesMovedWithEvent(const Touches& touches, const EventPtr& event) override;
  void TouchesEndedWithEvent(const Touches& touches, const EventPtr& event) override;
  void TouchesCancelledWithEvent(const Touches& touches, const EventPtr& event) override;

 private:
  // The engine chart's delegate, when it is the renderer's.
  std::shared_ptr<ChartDelegate> Delegate() const;

  // From a pinch's start to its end, whether or not the start hook accepted it.
  bool pinchOpen_ = false;
  bool pinchBegan_ = false;
  bool pinchChanged_ = false;
  bool pan_ = false;
};

// FinishOpenPinch for every zoom-and-pan helper of the engine chart; run before the chart's
// behaviours are cleared or the chart is let go of.
void FinishOpenPinches(proxy::KRChart& native);

}  // namespace Kestrune::KrChart::XForms::iOS
