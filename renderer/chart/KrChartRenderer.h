#pragma once

#include <memory>
#include <string>

#include "platform/formsui/ViewRenderer.h"
#include "renderer/core/RendererTypes.h"

namespace Kestrune::KrChart::XForms::iOS {
class ChartContext;
class ChartDataSource;
class PeerStore;
}  // namespace Kestrune::KrChart::XForms::iOS

namespace Kestrune::KrChart::XForms::iOS::Renderers {

// Shows a model chart as an engine chart. Attaching runs, in order: the base hook, the detach of
// the old chart, clearing every series' peer, the chart's property-changing subscription, a new
// engine chart, the replay of the chart's recorded names, the engine chart as the chart's peer,
// at most one tooltip helper, the engine chart as native control, the delegate, then the data
// source (the engine reloads). Every handler goes through the chart's context, so a detach or a
// disposal leaves the model with no handler of the renderer's.
class KrChartRenderer : public xf::ViewRenderer {
 public:
  // Registers the renderer for KrChart (and the range navigator's renderer) with the renderer
  // registry and the renderer's rows; once per process (later calls do nothing). Call it at
  // start-up, after the forms start-up.
  static void Init();

  KrChartRenderer();
  ~KrChartRenderer() override;
  using xf::ViewRenderer::Dispose;

  std::string className() const { return "Kestrune_KrChart_XForms_iOS_Renderers_KrChartRenderer"; }

  std::shared_ptr<KrChart> FormsChart() const;
  const std::shared_ptr<ChartContext>& Context() const { return ctx_; }
  std::shared_ptr<proxy::KRChart> NativeChart() const;

  std::shared_ptr<plat::ui::View> HitTest(const plat::cg::Point& point,
                                          plat::ui::Event* event) override;

  // The model axis whose engine axis is the object: primary, secondary, then each cartesian
  // series' x and y axis, first match; null for none.
  std::shared_ptr<ChartAxis> FindModelForNative(const proxy::NSObject* native) const;

  // --- Class-wide operations ---
  // A chart served without a renderer (an off-screen image): the context with a new engine
  // chart, the series' peers cleared, the replay and the peer in the given store.
  static std::shared_ptr<ChartContext> CreateNativeChart(const std::shared_ptr<KrChart>& chart,
                                                         PeerStore* peers = nullptr);
  // The delegate (through the hook that makes it) and the data source, in that order.
  static void AttachDelegateAndDataSource(ChartContext& ctx);
  // Disposes what the engine chart holds (behaviours, delegate, the data source's caches and the
  // data source) and the engine chart.
  static void DisposeNativeChart(ChartContext& ctx);
  static bool HasTooltipBehavior(proxy::KRChart* chart);
  static std::shared_ptr<ChartAxis> FindModelForNative(ChartContext& ctx, KrChart& chart,
                                                       const proxy::NSObject* native);
  // Copies each engine axis' zoom factor and position to its model axis.
  static void CopyAxisZoomToModel(ChartContext& ctx, proxy::KRChart& native, KrChart& chart);
  // The view's renderer (made and stored when it has none); a template view's native view
  // measured at its requested size and laid out at the origin.
  static std::shared_ptr<xf::ViewRenderer> GetOrCreateRenderer(xf::View& view, KrChart* chart);
  static std::shared_ptr<plat::ui::View> ConvertViewToNative(xf::View& view, KrChart* chart);
  // The data source a context's engine chart was given.
  static std::shared_ptr<ChartDataSource> DataSourceOf(ChartContext& ctx);

 protected:
  void OnElementChanged(const xf::ElementChangedEventArgs& e) override;
  void OnElementPropertyChanged(xf::RefObject& sender,
                                const xf::PropertyChangedEventArgs& e) override;
  void Dispose(bool disposing) override;

 private:
  void Detach(const std::shared_ptr<KrChart>& old);
  void ReleaseChart(ChartContext& ctx, KrChart& chart);

  std::shared_ptr<ChartContext> ctx_;
};

}  // namespace Kestrune::KrChart::XForms::iOS::Renderers
