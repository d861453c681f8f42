#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/chart/ModelObject.h"
#include "platform/forms/DateTime.h"
#include "platform/forms/Object.h"

namespace xf {
class View;
}

namespace Kestrune::KrChart::XForms {

class ChartAxis;
class ChartSelectionEventArgs;

// The platform operations the model hands native objects to. Every peer is passed as an
// untyped object; an implementation does nothing with a peer of a class it does not expect.
// The model fetches the implementation from the dependency service at every call.
class ChartPlatformService {
 public:
  virtual ~ChartPlatformService() = default;

  // Behaviour hooks: let the native default handling of the event run.
  virtual void RequestNativeTouchBegan(const xf::Object& peer, float x, float y) = 0;
  virtual void RequestNativeTouchMoved(const xf::Object& peer, float x, float y) = 0;
  virtual void RequestNativeTouchEnded(const xf::Object& peer, float x, float y) = 0;
  virtual void RequestNativeDoubleTap(const xf::Object& peer, float x, float y) = 0;
  virtual void ContinueNativeSelectionChanging(ChartSelectionEventArgs& args,
                                               const xf::Object& peer) = 0;
  virtual void ContinueNativeSelectionChanged(ChartSelectionEventArgs& args,
                                              const xf::Object& peer) = 0;

  // Trackball.
  virtual void ShowTrackball(const xf::Object& peer, float x, float y) = 0;
  virtual void HideTrackball(const xf::Object& peer) = 0;

  // Zoom and pan.
  virtual void ZoomIn(const xf::Object& peer) = 0;
  virtual void ZoomOut(const xf::Object& peer) = 0;
  virtual void ResetZoom(const xf::Object& peer) = 0;
  virtual void ZoomToRange(const xf::Object& peer, const xf::Object& axisPeer, double start,
                           double end) = 0;
  virtual void ZoomToRange(const xf::Object& peer, const xf::Object& axisPeer, xf::DateTime start,
                           xf::DateTime end) = 0;
  virtual void ZoomAxis(const xf::Object& peer, const xf::Object& axisPeer, float position,
                        float factor) = 0;
  virtual void ZoomByFactor(const xf::Object& peer, float factor) = 0;
  virtual void ZoomToRect(const xf::Object& peer, ChartDoubleQuad rect) = 0;
  virtual void ZoomByCumulativeScale(const xf::Object& peer, const xf::Object& axisPeer,
                                     float scale, float origin) = 0;
  virtual void RequestNativePinchStarted(const xf::Object& peer, float x, float y, float scale) = 0;
  virtual void RequestNativePinching(const xf::Object& peer, float x, float y, float scale) = 0;
  virtual void RequestNativePinchEnded(const xf::Object& peer, float x, float y, float scale) = 0;
  virtual void RequestNativePanning(const xf::Object& peer, float x, float y, float translationX,
                                    float translationY) = 0;

  // Chart, axes and series. SaveChartAsImage's peer is the chart's engine chart, or the model
  // chart itself when it is not shown.
  virtual void SaveChartAsImage(const std::string& fileName, const xf::Object& peer) = 0;
  virtual xf::Object ConvertViewToNative(const std::shared_ptr<xf::View>& view) = 0;
  virtual double ConvertChartValue(ChartAxis& axis, const xf::Object& peer, double value) = 0;
  virtual double ConvertChartPoint(ChartAxis& axis, const xf::Object& peer, double x, double y) = 0;
  virtual double AxisValueToPoint(const xf::Object& peer, double value) = 0;
  virtual double AxisValueToCoefficient(const xf::Object& peer, double value) = 0;
  virtual double AxisCoefficientToValue(const xf::Object& peer, double coefficient) = 0;
  virtual double AxisPointToValue(const xf::Object& peer, double x, double y) = 0;
  virtual int32_t GetActualIntervalType(const xf::Object& peer) = 0;
  virtual int32_t FindDataPointIndex(const xf::Object& peer, float x, float y) = 0;
};

// Connects model events to native events on platforms where that is done by hand (never on
// iOS). The event is named by its owner and event name, e.g. "AxisLabelCreated",
// "AxisActualRangeChanged", "ChartZoomStarting", "RangeNavigatorRangeChanged".
class ChartEventHookService {
 public:
  virtual ~ChartEventHookService() = default;
  virtual void Hook(std::string_view event, xf::RefObject& owner, const xf::Object& peer) = 0;
  virtual void Unhook(std::string_view event, xf::RefObject& owner, const xf::Object& peer) = 0;
};

// The registered implementations; InvalidOperationException when none is registered (for the
// platform service, naming the renderer's initialiser, which registers it).
std::shared_ptr<ChartPlatformService> PlatformService();
std::shared_ptr<ChartEventHookService> EventHookService();

// An event of a model object whose every subscription change is reported to the owner, so that
// the owner can hook the native event on platforms that need it. Handlers get the sender and
// the argument object, which they may change in place.
template <class TArgs>
class ModelEvent {
 public:
  using Handler = std::function<void(xf::RefObject& sender, TArgs& args)>;
  explicit ModelEvent(std::function<void(bool added)> onSubscriptionChanged = nullptr)
      : onChange_(std::move(onSubscriptionChanged)) {}

  template <class T>
  void Add(T* target, void (T::*method)(xf::RefObject&, TArgs&)) {
    event_.Add(target, method);
    Changed(true);
  }
  template <class T>
  void Remove(T* target, void (T::*method)(xf::RefObject&, TArgs&)) {
    event_.Remove(target, method);
    Changed(false);
  }
  xf::HandlerKey Add(Handler handler) {
    auto key = event_.Add(std::move(handler));
    Changed(true);
    return key;
  }
  void Remove(const xf::HandlerKey& key) {
    event_.Remove(key);
    Changed(false);
  }
  bool HasHandlers() const { return event_.HasHandlers(); }
  void Raise(xf::RefObject& sender, TArgs& args) const { event_.Raise(sender, args); }

 private:
  void Changed(bool added) {
    if (onChange_) onChange_(added);
  }
  xf::Event<xf::RefObject&, TArgs&> event_;
  std::function<void(bool)> onChange_;
};

}  // namespace Kestrune::KrChart::XForms
