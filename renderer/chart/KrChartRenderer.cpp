/*
 * Ties a model chart to an engine chart for as long as the renderer shows it. OnElementChanged
 * releases the old chart, then builds a context, maps the pending properties onto a new engine
 * chart and attaches the delegate and data source last, which starts the engine's loading. Later
 * property changes go through the same mapping. Detach and Dispose undo this, handing over an open
 * pinch's zoom while the delegate is still there. The context ctx_ is the shared state: it holds
 * both charts, the peers and the handlers. Hit testing and template view conversion stand beside
 * this cycle.
 */
#include "renderer/chart/KrChartRenderer.h"

#include <any>
#include <cmath>
#include <limits>
#include <type_traits>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/BehaviorsProxies.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "platform/forms/Services.h"
#include "platform/formsui/Platform.h"
#include "platform/ui/View.h"
#include "renderer/chart/BehaviorMapping.h"
#include "renderer/chart/ChartDataSource.h"
#include "renderer/chart/ChartPlatformBridge.h"
#include "renderer/chart/ChartPropertyMapping.h"
#include "renderer/chart/ChartZoomPanBehaviorHelper.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/ModelAccess.h"
#include "renderer/core/NativeViews.h"
#include "renderer/mapping/AxisMapping.h"
#include "renderer/mapping/DataMarkerMapping.h"
#include "renderer/mapping/IndicatorMapping.h"
#include "renderer/mapping/LegendTitleMapping.h"
#include "renderer/mapping/Mapping.h"
#include "renderer/mapping/NativeCounterparts.h"
#include "renderer/mapping/SeriesMapping.h"
#include "renderer/mapping/StripLineMapping.h"
#include "renderer/mapping/StyleMapping.h"
#include "renderer/navigator/KrRangeNavigatorRenderer.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {
// Guards the registration for the whole program and is never reset. It is a plain bool without a
// lock.
bool rowsRegistered = false;
}  // namespace

// Named here, not left to static initialisers: a program links the renderer as any other library,
// and the linker keeps only the files something names.
void RegisterRendererRows() {
  if (rowsRegistered) return;
  // Set before the calls below, so a registration that leads back here returns at once instead of
  // running the rows twice.
  rowsRegistered = true;
  RegisterBehaviorRows();
  InstallChartEventSupport();
  RegisterChartRows();
  RegisterAxisRows();
  RegisterDataMarkerRows();
  RegisterIndicatorRows();
  RegisterLegendTitleRows();
  RegisterSeriesRows();
  RegisterStripLineRows();
  RegisterStyleRows();
  // The additional registrations run after the built-in rows, and empty entries are skipped.
  for (const auto& registration : RowRegistrations())
    if (registration) registration();
}

// True from the moment registration starts, not only once it has finished.
bool RendererRowsRegistered() {
  return rowsRegistered;
}

}  // namespace Kestrune::KrChart::XForms::iOS

namespace Kestrune::KrChart::XForms::iOS::Renderers {

namespace {

// The key under which OnElementChanged adds the property-changing handler; Detach removes the
// handler by the same key, so both must use this constant.
constexpr std::string_view kOnChartPropertyChanging = "OnChartPropertyChanging";

// What a chart's context keeps of the renderer's own objects.
struct RendererState {
  // Set by AttachDelegateAndDataSource and read through DataSourceOf. Detach only releases the
  // source, while DisposeNativeChart also clears this pointer.
  std::shared_ptr<ChartDataSource> dataSource;
};

// A copy of a collection's items: handlers may edit the collection while it is walked.
template <class C>
auto Items(const std::shared_ptr<C>& collection) {
  // A null collection gives an empty list, so callers can loop without a check. The auto return
  // type drops references, which is what makes the result a copy.
  return collection ? collection->Items() : std::remove_cvref_t<decltype(collection->Items())>();
}

bool FrameContains(const std::shared_ptr<plat::ui::View>& view, const plat::cg::Point& p) {
  return view && view->frame().containsPoint(p);
}

// Adds at most one helper: the first series with tooltips enabled settles the matter, and the loop
// ends there whether or not a helper was made. An engine chart that already has a tooltip
// behaviour gets no second one.
void AddTooltipHelper(ChartContext& ctx, KrChart& chart, proxy::KRChart& native) {
  for (const auto& series : Items(chart.Series())) {
    if (!series || !series->EnableTooltip()) continue;
    if (KrChartRenderer::HasTooltipBehavior(&native) || !Hooks().createTooltipHelper) return;
    if (auto helper =
            std::dynamic_pointer_cast<proxy::KRChartBehavior>(Hooks().createTooltipHelper(ctx)))
      native.AddChartBehavior(helper);
    return;
  }
}

}  // namespace

// Can be called repeatedly; only the first call registers. The property rows are registered before
// the renderer factory, so they are in place when the first renderer maps a chart.
void KrChartRenderer::Init() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterRendererRows();
  xf::RendererRegistry::Register<KrChart>(
      [](xf::Element&) { return std::make_shared<KrChartRenderer>(); });
  ::Kestrune::RangeNavigator::XForms::iOS::KrRangeNavigatorRenderer::Init();
}

KrChartRenderer::KrChartRenderer() = default;
KrChartRenderer::~KrChartRenderer() = default;

// Null before a chart is attached and again after Detach or Dispose, so callers must check the
// result.
std::shared_ptr<KrChart> KrChartRenderer::FormsChart() const {
  return ctx_ ? ctx_->Chart() : nullptr;
}

std::shared_ptr<proxy::KRChart> KrChartRenderer::NativeChart() const {
  return ctx_ ? ctx_->NativeChart() : nullptr;
}

// --- Attach and detach ---------------------------------------------------------------------

std::shared_ptr<ChartContext> KrChartRenderer::CreateNativeChart(
    const std::shared_ptr<KrChart>& chart, PeerStore* peers) {
  if (!chart) return nullptr;
  auto ctx = std::make_shared<ChartContext>(chart, peers);
  // No series keeps an engine series of an earlier engine chart.
  for (const auto& series : Items(chart->Series()))
    if (series) ctx->SetPeer(series.get(), nullptr);
  // The engine chart is put into the context before the mapping, so mapping code can reach it
  // there. The peer is set only afterwards, once the pending changes have been applied.
  auto native = std::make_shared<proxy::KRChart>();
  ctx->SetNativeChart(native);
  for (const auto& name : GetPendingChanges(chart.get()))
    MapChartProperty(*ctx, name, *chart, native.get());
  ctx->SetPeer(chart.get(), xf::Object(native));
  return ctx;
}

// Expects the engine chart to be in the context already and does nothing without one. The delegate
// goes in before the data source, so it is present when the reload begins.
void KrChartRenderer::AttachDelegateAndDataSource(ChartContext& ctx) {
  auto native = ctx.NativeChart();
  if (!native) return;
  if (Hooks().createDelegate)
    if (auto delegate = Hooks().createDelegate(ctx)) native->SetDelegate(delegate);
  auto source = ChartDataSource::Create(ctx.shared_from_this());
  // Stored before SetDataSource, because code run by the reload may ask DataSourceOf for it.
  ctx.State<RendererState>().dataSource = source;
  native->SetDataSource(source);  // the engine reloads: series and indicators are made from here
}

std::shared_ptr<ChartDataSource> KrChartRenderer::DataSourceOf(ChartContext& ctx) {
  return ctx.State<RendererState>().dataSource;
}

void KrChartRenderer::OnElementChanged(const xf::ElementChangedEventArgs& e) {
  xf::ViewRenderer::OnElementChanged(e);
  // The old chart is released first, while ctx_ still belongs to it; the new context replaces ctx_
  // further down. With no new chart the renderer is left without a context.
  if (auto old = std::dynamic_pointer_cast<KrChart>(e.OldElement)) Detach(old);
  auto chart = std::dynamic_pointer_cast<KrChart>(e.NewElement);
  if (!chart) return;

  // The context is made first so that the property-changing handler is the chart's from the
  // start; the engine chart follows.
  auto ctx = std::make_shared<ChartContext>(chart);
  for (const auto& series : Items(chart->Series()))
    if (series) ctx->SetPeer(series.get(), nullptr);
  // Bind supplies the context to the handler as its first argument. The model is fetched from it
  // on each call and checked, so a change that arrives after the model has gone is ignored.
  ctx->Handlers().Add(
      *chart, chart->PropertyChanging(), kOnChartPropertyChanging,
      ctx->Bind([](ChartContext& c, xf::RefObject&, const xf::PropertyChangingEventArgs& args) {
        auto model = c.Chart();
        if (model && Hooks().onChartPropertyChanging)
          Hooks().onChartPropertyChanging(c, *model, args.PropertyName());
      }));
  auto native = std::make_shared<proxy::KRChart>();
  ctx->SetNativeChart(native);
  for (const auto& name : GetPendingChanges(chart.get()))
    MapChartProperty(*ctx, name, *chart, native.get());
  ctx->SetPeer(chart.get(), xf::Object(native));
  ctx_ = ctx;
  // Runs after the mapping, so the search for an existing tooltip behaviour sees those the mapping
  // has put on the engine chart.
  AddTooltipHelper(*ctx, *chart, *native);
  SetNativeControl(ViewOf(native.get()));
  // Comes last because loading starts inside this call; by then ctx_, the peer and the native
  // control are all in place.
  AttachDelegateAndDataSource(*ctx);
}

void KrChartRenderer::ReleaseChart(ChartContext& ctx, KrChart& chart) {
  // The chart's own release leaves its peer: the engine chart is gone, so the peer goes too.
  chart.Dispose();
  // The peer is cleared only if it is still this context's engine chart. A peer that has since
  // been replaced by another engine chart is left alone.
  if (ctx.Peer(&chart).Get() == ctx.NativeChart().get()) ctx.SetPeer(&chart, nullptr);
  ctx.Handlers().RemoveAll();
}

void KrChartRenderer::Detach(const std::shared_ptr<KrChart>& old) {
  // The local copy keeps the context alive through the whole release, even if a handler run along
  // the way changes ctx_.
  auto ctx = ctx_;
  if (!ctx) return;
  // The engine chart goes: a pinch under way ends here, with its zoom handed to the model.
  if (auto native = ctx->NativeChart()) FinishOpenPinches(*native);
  // The source is released before the engine chart is disposed.
  if (auto source = DataSourceOf(*ctx)) source->Release();
  if (Control()) {
    if (auto native = ctx->NativeChart()) native->Dispose();
    SetNativeControl(nullptr);
  }
  KrChart& chart = *old;
  // The unhooking below walks the model's axes, legend, series and behaviours, so it has to come
  // before ReleaseChart disposes the chart. Optional hooks are tested first, as they may not be
  // installed.
  UnhookAxis(*ctx, chart.PrimaryAxis().get());
  UnhookAxis(*ctx, chart.SecondaryAxis().get());
  if (auto legend = chart.Legend(); legend && Hooks().unhookLegend)
    Hooks().unhookLegend(*ctx, *legend);
  if (Hooks().unhookTitleAndColorModel) Hooks().unhookTitleAndColorModel(*ctx, chart);
  for (const auto& indicator : Items(chart.TechnicalIndicators()))
    if (indicator && Hooks().unhookIndicator) Hooks().unhookIndicator(*ctx, *indicator);
  for (const auto& series : Items(chart.Series()))
    if (series && Hooks().unhookSeries) Hooks().unhookSeries(*ctx, *series);
  for (const auto& behavior : Items(chart.ChartBehaviors()))
    if (behavior && Hooks().unhookBehavior) Hooks().unhookBehavior(*ctx, *behavior);
  ctx->Handlers().Remove(chart, chart.PropertyChanging(), kOnChartPropertyChanging);
  ReleaseChart(*ctx, chart);
  ctx_.reset();
}

void KrChartRenderer::OnElementPropertyChanged(xf::RefObject& sender,
                                               const xf::PropertyChangedEventArgs& e) {
  // The copy holds the context for the duration of the mapping. The target is the chart's current
  // peer rather than the context's engine chart, so it may be null and is passed on as such. The
  // base class hears of the change afterwards.
  if (auto ctx = ctx_) {
    if (auto chart = ctx->Chart())
      MapChartProperty(*ctx, e.PropertyName(), *chart,
                       ctx->PeerAs<proxy::KRChart>(chart.get()).get());
  }
  xf::ViewRenderer::OnElementPropertyChanged(sender, e);
}

// Takes the parts down from the outside in: behaviours, delegate and data source first, the engine
// chart that refers to them last. The stored source is reset too, so DataSourceOf returns null
// afterwards.
void KrChartRenderer::DisposeNativeChart(ChartContext& ctx) {
  auto native = ctx.NativeChart();
  if (!native) return;
  for (const auto& behavior : native->Behaviors())
    if (behavior) behavior->Dispose();
  if (auto delegate = native->Delegate()) delegate->Dispose();
  if (auto source = DataSourceOf(ctx)) {
    source->Release();
    source->Dispose();
    ctx.State<RendererState>().dataSource.reset();
  }
  native->Dispose();
}

void KrChartRenderer::Dispose(bool disposing) {
  if (auto ctx = ctx_) {
    // Must precede DisposeNativeChart, because finishing a pinch reports to the engine chart's
    // delegate, which is disposed there.
    if (auto native = ctx->NativeChart()) FinishOpenPinches(*native);
    DisposeNativeChart(*ctx);
    if (auto chart = ctx->Chart()) ReleaseChart(*ctx, *chart);
    // Repeats the removal in ReleaseChart for the case where the model chart is already gone and
    // that call was skipped.
    ctx->Handlers().RemoveAll();
    ctx_.reset();
  }
  xf::ViewRenderer::Dispose(disposing);
}

// --- Lookups -------------------------------------------------------------------------------

bool KrChartRenderer::HasTooltipBehavior(proxy::KRChart* chart) {
  if (!chart) return false;
  for (const auto& behavior : chart->Behaviors())
    if (std::dynamic_pointer_cast<proxy::KRChartTooltipBehavior>(behavior)) return true;
  return false;
}

std::shared_ptr<ChartAxis> KrChartRenderer::FindModelForNative(
    const proxy::NSObject* native) const {
  auto chart = FormsChart();
  if (!ctx_ || !chart) return nullptr;
  return FindModelForNative(*ctx_, *chart, native);
}

std::shared_ptr<ChartAxis> KrChartRenderer::FindModelForNative(ChartContext& ctx, KrChart& chart,
                                                               const proxy::NSObject* native) {
  // Without this check a null pointer could match an axis that has no engine peer, since the
  // comparison below is by address.
  if (!native) return nullptr;
  auto matches = [&](const std::shared_ptr<ChartAxis>& axis) {
    return axis && ctx.Peer(axis.get()).Get() == native;
  };
  if (auto axis = chart.PrimaryAxis(); matches(axis)) return axis;
  if (std::shared_ptr<ChartAxis> axis = chart.SecondaryAxis(); matches(axis)) return axis;
  // The chart's own axes are tried first, then those of each cartesian series; the first match is
  // returned, so an axis shared by several series is found once.
  for (const auto& series : Items(chart.Series())) {
    auto cartesian = std::dynamic_pointer_cast<CartesianSeries>(series);
    if (!cartesian) continue;
    if (auto axis = cartesian->XAxis(); matches(axis)) return axis;
    if (std::shared_ptr<ChartAxis> axis = cartesian->YAxis(); matches(axis)) return axis;
  }
  return nullptr;
}

// Carries the engine's zoom back to the model, axis by axis. If the engine's axis list cannot be
// read as the expected type, nothing is copied, and an engine axis without a model counterpart is
// skipped.
void KrChartRenderer::CopyAxisZoomToModel(ChartContext& ctx, proxy::KRChart& native,
                                          KrChart& chart) {
  std::vector<std::shared_ptr<proxy::KRAxis>> axes;
  try {
    axes = std::any_cast<std::vector<std::shared_ptr<proxy::KRAxis>>>(native.ValueForKey("axes"));
  } catch (const std::exception&) {
    return;
  }
  for (const auto& axis : axes) {
    auto model = FindModelForNative(ctx, chart, axis.get());
    if (!model) continue;
    model->SetZoomFactor(static_cast<double>(axis->ZoomFactor()));
    model->SetZoomPosition(static_cast<double>(axis->ZoomPosition()));
  }
}

// --- Touches -------------------------------------------------------------------------------

std::shared_ptr<plat::ui::View> KrChartRenderer::HitTest(const plat::cg::Point& p,
                                                         plat::ui::Event* event) {
  auto control = Control();
  auto native = NativeChart();
  // NaN and infinite coordinates are left to the base class before any frame comparison is made.
  if (!control || !native || !std::isfinite(p.x) || !std::isfinite(p.y))
    return xf::ViewRenderer::HitTest(p, event);
  const plat::cg::Rect plot = native->SeriesClipRect();
  auto base = [&] { return xf::ViewRenderer::HitTest(p, event); };
  auto markerViewHit = [&] {
    std::vector<std::shared_ptr<proxy::KRSeries>> series;
    try {
      series = std::any_cast<std::vector<std::shared_ptr<proxy::KRSeries>>>(
          native->ValueForKey("series"));
    } catch (const std::exception&) {
    }
    for (const auto& s : series) {
      if (!s) continue;
      std::shared_ptr<plat::ui::View> markers;
      try {
        markers =
            std::any_cast<std::shared_ptr<plat::ui::View>>(s->ValueForKey("markerRenderingView"));
      } catch (const std::exception&) {
      }
      // The marker view covers the plot; a touch lands on it where it shows a view of its own
      // (a label template's).
      if (!markers || markers->isHidden() || !markers->frame().containsPoint(p)) continue;
      const plat::cg::Rect frame = markers->frame();
      // Subview frames are relative to the marker view, so the point is shifted by its origin:
      // (60, 50) with an origin of (40, 20) becomes (20, 30).
      const plat::cg::Point local{p.x - frame.origin.x, p.y - frame.origin.y};
      for (const auto& sub : markers->subviews())
        if (sub && !sub->isHidden() && sub->frame().containsPoint(local)) return true;
    }
    return false;
  };
  if (plot.containsPoint(p) && FormsChart()) {
    bool interactive = false;
    // A chart counts as interactive if it has any behaviour, or if its first series is an
    // accumulation series that explodes on touch.
    interactive = !native->Behaviors().empty();
    if (!interactive) {
      auto first = std::dynamic_pointer_cast<proxy::KRAccumulationSeries>(native->SeriesAtIndex(0));
      interactive = first && first->ExplodeOnTouch();
    }
    if (interactive) {
      // A value that holds no view makes any_cast throw; the catch treats this as no tooltip, and
      // the search moves on to the trackball labels.
      try {
        if (FrameContains(
                std::any_cast<std::shared_ptr<plat::ui::View>>(native->ValueForKey("tooltipView")),
                p))
          return base();
      } catch (const std::exception&) {
      }
      for (const auto& behavior : native->Behaviors()) {
        auto trackball = std::dynamic_pointer_cast<proxy::KRChartTrackballBehavior>(behavior);
        if (!trackball) continue;
        for (const auto& info : trackball->TrackballPointsInfo()) {
          if (!info) continue;
          try {
            if (FrameContains(
                    std::any_cast<std::shared_ptr<plat::ui::View>>(info->ValueForKey("view")), p))
              return base();
          } catch (const std::exception&) {
          }
        }
      }
      if (markerViewHit()) return base();
      return control;
    }
    if (markerViewHit()) return base();
    return NativeView();
  }
  auto hit = base();
  const int dock = native->Legend() ? native->Legend()->DockPosition() : 0;
  if (dock == 2 || dock == 3) {
    if (hit == control && !control->frame().containsRect(plot)) return NativeView();
    return hit;
  }
  // With a plot origin of (40, 20), a hit view whose bounds are 300 by 200 from zero contains it
  // and is replaced by the native view; one of 30 by 10 does not and is returned itself.
  if (hit && hit->bounds().containsPoint(plot.origin)) return NativeView();
  return hit;
}

// --- Template views ------------------------------------------------------------------------

std::shared_ptr<xf::ViewRenderer> KrChartRenderer::GetOrCreateRenderer(xf::View& view, KrChart*) {
  // The chart's host has no counterpart here: a template view is shown by its own renderer.
  return xf::Platform::GetOrCreateRenderer(view);
}

// Gives a template view its native view, sized and placed at the origin. The result is null when
// there is no renderer or it has no native view.
std::shared_ptr<plat::ui::View> KrChartRenderer::ConvertViewToNative(xf::View& view,
                                                                     KrChart* chart) {
  auto renderer = GetOrCreateRenderer(view, chart);
  auto native = renderer ? renderer->NativeView() : nullptr;
  if (!native) return nullptr;
  const double inf = std::numeric_limits<double>::infinity();
  // Measured as the platform measures a view: the renderer knows what its native view needs
  // (a label its text), the element only what it requests.
  const xf::SizeRequest request = renderer->GetDesiredSize(inf, inf);
  // Turns an unusable size into zero: -1, NaN and infinity all give 0, while 80 stays 80. The
  // measuring above is unbounded, so a non-finite answer must not reach the frame.
  auto side = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
  const double w = side(request.Request.Width), h = side(request.Request.Height);
  // The element and its native view get the same rectangle, so the content laid out in the one
  // fits the other.
  view.Layout(xf::Rectangle{0, 0, w, h});
  native->setFrame(plat::cg::Rect{{0, 0}, {w, h}});
  return native;
}

}  // namespace Kestrune::KrChart::XForms::iOS::Renderers
