/*
 * Declares the chart as the application sees it and as the renderer drives it. The application
 * fills bindable properties and attaches handlers to the events; the renderer sets the native
 * peer, reads the mirrors and calls the Raise methods, whose arguments reach those handlers.
 * Series, indicators and behaviours each have a property, a static change callback, a collection
 * handler and a mirror, so replacing a collection and editing one in place are handled separately.
 * Conversions, image saving and the native view go through platform operations.
 */
#pragma once

#include <memory>
#include <string>

#include "model/chart/ChartBehaviorHost.h"
#include "model/chart/ChartCollections.h"
#include "model/chart/ChartColorModel.h"
#include "model/chart/ChartLegend.h"
#include "model/chart/ChartPlatformService.h"
#include "model/chart/ChartTitle.h"
#include "platform/forms/Element.h"

namespace Kestrune::KrChart::XForms {

// Names alone are enough for the shared pointers and event declarations below. A caller that makes
// an axis or reads event arguments must include the defining header itself, as the range navigator
// does with RangeAxisBase.h.
class ChartAxis;
class RangeAxisBase;
class ChartPanEventArgs;
class ChartZoomStartEventArgs;
class ChartZoomDeltaEventArgs;
class ChartZoomEventArgs;
class ChartSelectionZoomEventArgs;
class ChartSelectionZoomDeltaEventArgs;
class ChartResetZoomEventArgs;
class ChartSelectionChangingEventArgs;
class ChartSelectionEventArgs;

using ChartSeriesCollectionPtr = std::shared_ptr<ChartSeriesCollection>;
using TechnicalIndicatorCollectionPtr = std::shared_ptr<TechnicalIndicatorCollection>;
using ChartBehaviorCollectionPtr = std::shared_ptr<ChartBehaviorCollection>;
using ChartLegendPtr = std::shared_ptr<ChartLegend>;
using ChartAxisModelPtr = std::shared_ptr<ChartAxis>;
using RangeAxisModelPtr = std::shared_ptr<RangeAxisBase>;

// The chart control of the model: its title, legend, axes and colour model, its series,
// indicators and behaviours, and the ten interaction events the renderer raises.
class KrChart : public xf::View, public ChangeRecorder, public ChartBehaviorHost {
 public:
  KrChart();
  ~KrChart() override;

  // Each KR_PROPERTY gives a getter named after the property, a setter with Set in front and a
  // static descriptor ending in Property.
  KR_PROPERTY(ChartTitlePtr, Title);
  KR_PROPERTY(ChartSeriesCollectionPtr, Series);
  // Takes any ChartAxis, a CategoryAxis included, whereas SecondaryAxis needs an axis derived from
  // RangeAxisBase.
  KR_PROPERTY(ChartAxisModelPtr, PrimaryAxis);
  KR_PROPERTY(RangeAxisModelPtr, SecondaryAxis);
  KR_PROPERTY(bool, SideBySideSeriesPlacement);
  KR_PROPERTY(TechnicalIndicatorCollectionPtr, TechnicalIndicators);
  KR_PROPERTY(ChartColorModelPtr, ColorModel);
  KR_PROPERTY(ChartLegendPtr, Legend);
  KR_PROPERTY(ChartBehaviorCollectionPtr, ChartBehaviors);

  // The collections as the renderer last knew them; a reset (clear) leaves them as they were.
  const std::shared_ptr<ChartSeriesCollection>& SeriesMirror() const { return seriesMirror_; }
  const std::shared_ptr<TechnicalIndicatorCollection>& TechnicalIndicatorsMirror() const {
    return indicatorsMirror_;
  }
  const std::shared_ptr<ChartBehaviorCollection>& ChartBehaviorsMirror() const {
    return behaviorsMirror_;
  }

  // Each event has a Raise method below with the same name and argument type. The start and the
  // end of a selection zoom share one argument type, so a handler attached to both can't tell them
  // apart by type.
  ModelEvent<ChartPanEventArgs> PanStarting;
  ModelEvent<ChartZoomStartEventArgs> ZoomStarting;
  ModelEvent<ChartZoomDeltaEventArgs> ZoomChanging;
  ModelEvent<ChartZoomEventArgs> Zoomed;
  ModelEvent<ChartSelectionZoomEventArgs> SelectionZoomStarting;
  ModelEvent<ChartSelectionZoomDeltaEventArgs> SelectionZoomChanging;
  ModelEvent<ChartSelectionZoomEventArgs> SelectionZoomed;
  ModelEvent<ChartResetZoomEventArgs> ZoomReset;
  ModelEvent<ChartSelectionChangingEventArgs> SelectionChanging;
  ModelEvent<ChartSelectionEventArgs> SelectionChanged;

  // The renderer's: run the handlers of one event with this chart as sender.
  void RaisePanStarting(const std::shared_ptr<ChartPanEventArgs>& args);
  void RaiseZoomStarting(const std::shared_ptr<ChartZoomStartEventArgs>& args);
  void RaiseZoomChanging(const std::shared_ptr<ChartZoomDeltaEventArgs>& args);
  void RaiseZoomed(const std::shared_ptr<ChartZoomEventArgs>& args);
  void RaiseSelectionZoomStarting(const std::shared_ptr<ChartSelectionZoomEventArgs>& args);
  void RaiseSelectionZoomChanging(const std::shared_ptr<ChartSelectionZoomDeltaEventArgs>& args);
  void RaiseSelectionZoomed(const std::shared_ptr<ChartSelectionZoomEventArgs>& args);
  void RaiseZoomReset(const std::shared_ptr<ChartResetZoomEventArgs>& args);
  void RaiseSelectionChanging(const std::shared_ptr<ChartSelectionChangingEventArgs>& args);
  void RaiseSelectionChanged(const std::shared_ptr<ChartSelectionEventArgs>& args);

  void SetNativePeer(const xf::Object& peer) override;

  // Platform operations. SaveAsImage hands the platform the engine chart, or the chart itself
  // when it has none yet, to be drawn off-screen.
  void SaveAsImage(const std::string& fileName);
  xf::Object GetNativeView();
  double ConvertAxisValue(ChartAxis& axis, double value);
  // Takes both coordinates but returns one number, the one that belongs to the given axis.
  double ConvertAxisPoint(ChartAxis& axis, double x, double y);

  // Releases the children; the chart's own peer stays for the renderer.
  void Dispose() override;

  // The change handlers of the three collections.
  void SyncSeriesMirror(xf::RefObject& sender, const xf::NotifyCollectionChangedEventArgs& e);
  void SyncTechnicalIndicatorsMirror(xf::RefObject& sender,
                                     const xf::NotifyCollectionChangedEventArgs& e);
  void SyncChartBehaviorsMirror(xf::RefObject& sender,
                                const xf::NotifyCollectionChangedEventArgs& e);

 protected:
  void OnBindingContextChanged() override;
  // In Forms layout a constraint can be infinite, so a size must not be derived from it as if it
  // were finite.
  xf::SizeRequest OnMeasure(double widthConstraint, double heightConstraint) override;

 private:
  KrChart& HostChart() override { return *this; }
  // Hands out the collection in the property, not the mirror.
  ChartBehaviorCollectionPtr HostedBehaviors() const override { return ChartBehaviors(); }

  // The property system calls these with the owner, the property, the old value and the new one.
  // They are static, so the chart has to be recovered from the first argument.
  static void OnSeriesChanged(xf::BindableObject&, const xf::BindableProperty&, const xf::Object&,
                              const xf::Object&);
  static void OnTechnicalIndicatorsChanged(xf::BindableObject&, const xf::BindableProperty&,
                                           const xf::Object&, const xf::Object&);
  static void OnChartBehaviorsChanged(xf::BindableObject&, const xf::BindableProperty&,
                                      const xf::Object&, const xf::Object&);
  void HookNative(std::string_view event, bool hook);
  // The result has the shape an event wants for its hook callback: a function of one bool. Pass a
  // string literal, which outlives whatever keeps the pointer.
  std::function<void(bool)> Hooker(const char* event);

  // Separate from the collections in the properties: after a clear the two can differ, so read
  // Series() for what the application holds now.
  std::shared_ptr<ChartSeriesCollection> seriesMirror_;
  std::shared_ptr<TechnicalIndicatorCollection> indicatorsMirror_;
  std::shared_ptr<ChartBehaviorCollection> behaviorsMirror_;
};

}  // namespace Kestrune::KrChart::XForms
