#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "renderer/mapping/PropertyRows.h"

namespace xf {
class BindableObject;
class RefObject;
class PropertyChangingEventArgs;
}  // namespace xf

namespace Kestrune::KrChart::iOS {
class KRChartDelegate;
}

namespace Kestrune::KrChart::XForms::iOS {

// The entry points through which the chart renderer, its data source and the counterparts
// reach the element mappers, and the tables those mappers fill. The entry points work with no
// rows at all: a name no row knows changes nothing, a model object of no registered kind gets
// no engine object.
//
// Adding rows. Each element helper adds its rows from a Register...Rows() function of its own
// files; RegisterRendererRows() (with the renderer's initialiser, which calls it, and called by
// tests) runs each of them by name, once per process, before the first chart is attached, and
// then every registration a program added to RowRegistrations() before that:
//
//   RowRegistrations().push_back([] {
//     ChartRows().Add<KrChart, proxy::KRChart>("SideBySideSeriesPlacement", ...);
//   });
//
// Creation runs the same way for every family: the kind row makes the engine object, the
// model object's recorded names are replayed through the family's rows in order, and the
// engine object is stored as the model object's peer (the chart's PeerStore). Later changes
// arrive through the Dispatch... operations, which find the peer and map the one name.

// --- Tables -----------------------------------------------------------------------------
PropertyRows<KrChart>& ChartRows();    // engine object: proxy::KRChart
KindRows<ChartSeries>& SeriesKinds();  // makes a proxy::KRSeries
PropertyRows<ChartSeries>& SeriesRows();
KindRows<TechnicalIndicator>& IndicatorKinds();  // makes a proxy::KRTechnicalIndicator
PropertyRows<TechnicalIndicator>& IndicatorRows();
KindRows<ChartBehavior>& BehaviorKinds();  // makes a behaviour helper (a proxy::KRChartBehavior)
PropertyRows<ChartBehavior>& BehaviorRows();
KindRows<ChartAxis>& AxisKinds();  // the four axis kinds (filled by the counterparts)
PropertyRows<ChartAxis>& AxisRows();
KindRows<ChartStripLine>& StripLineKinds();  // makes a proxy::KRChartStripLine
PropertyRows<ChartStripLine>& StripLineRows();
// Styles (label, line, connector, tick, trackball styles); the flag is the numeric-axis flag of
// axis label styles and the bar-connector flag of connector lines.
PropertyRows<xf::BindableObject, bool>& StyleRows();
// Data markers; the flag is the bar-connector flag.
PropertyRows<ChartDataMarker, bool>& DataMarkerRows();
// The legend and its label style.
PropertyRows<xf::BindableObject>& LegendRows();
// Chart, legend and axis titles.
PropertyRows<xf::BindableObject>& TitleRows();

// A program's own registrations, run after the renderer's own rows.
std::vector<std::function<void()>>& RowRegistrations();
// Adds the renderer's own rows, then runs every registration, once per process; later calls do
// nothing. Defined with the renderer's initialiser (KrChartRenderer::Init() calls it).
void RegisterRendererRows();
// Whether RegisterRendererRows() has run. Before it no model element has an engine kind: a chart
// would come out as an empty frame.
bool RendererRowsRegistered();

// --- Hooks other helpers fill -------------------------------------------------------------
struct RendererHooks {
  // The engine chart's delegate for a chart; unset: the chart gets none.
  std::function<std::shared_ptr<proxy::KRChartDelegate>(ChartContext&)> createDelegate;
  // A tooltip behaviour helper that no model behaviour stands behind; unset: none is added.
  std::function<std::shared_ptr<proxy::NSObject>(ChartContext&)> createTooltipHelper;
  // The chart's property-changing handler (it releases the old value of a chart property
  // before it is replaced); the renderer subscribes it while it serves the chart.
  std::function<void(ChartContext&, KrChart&, const std::string& name)> onChartPropertyChanging;
  // Releases the renderer's subscriptions of one chart's element (called at detach, in the
  // chart's order); unset: only the handlers in the chart's book are taken off.
  std::function<void(ChartContext&, ChartSeries&)> unhookSeries;
  std::function<void(ChartContext&, TechnicalIndicator&)> unhookIndicator;
  std::function<void(ChartContext&, ChartBehavior&)> unhookBehavior;
  std::function<void(ChartContext&, ChartLegend&)> unhookLegend;
  // The chart title's and colour model's handlers (beyond what the book holds).
  std::function<void(ChartContext&, KrChart&)> unhookTitleAndColorModel;
  // Lets go of one style object an axis holds under the named property (the axis mapping
  // follows a style shared by several axes onto each); unset: every handler on it is taken off.
  std::function<void(ChartContext&, ChartAxis&, std::string_view, xf::BindableObject&)>
      releaseAxisStyle;
  // What the strip-line mapping follows besides a strip line (its label style), released with it.
  std::function<void(ChartContext&, ChartStripLine&)> unhookStripLineChildren;
  // An indicator's property-changing handler (it releases an axis about to be replaced), and
  // the release of an indicator's axes when the chart lets the indicator go.
  std::function<void(ChartContext&, xf::RefObject&, const xf::PropertyChangingEventArgs&)>
      indicatorPropertyChanging;
  std::function<void(ChartContext&, TechnicalIndicator&)> releaseIndicatorAxes;
};
RendererHooks& Hooks();

// --- Entry points -------------------------------------------------------------------------
// Maps one chart property onto the engine chart; nothing without an engine chart.
void MapChartProperty(ChartContext& ctx, std::string_view name, KrChart& chart,
                      proxy::KRChart* native);

std::shared_ptr<proxy::NSObject> CreateNativeSeries(ChartContext& ctx, ChartSeries& series);
void MapSeriesProperty(ChartContext& ctx, std::string_view name, ChartSeries& series,
                       proxy::NSObject& native);
// A later change of a series: mapped onto its peer, when it has one.
void DispatchSeriesPropertyChange(ChartContext& ctx, ChartSeries& series, std::string_view name);

std::shared_ptr<proxy::NSObject> CreateNativeIndicator(ChartContext& ctx,
                                                       TechnicalIndicator& indicator);
void MapIndicatorProperty(ChartContext& ctx, std::string_view name, TechnicalIndicator& indicator,
                          proxy::NSObject& native);
void DispatchIndicatorPropertyChange(ChartContext& ctx, TechnicalIndicator& indicator,
                                     std::string_view name);

std::shared_ptr<proxy::NSObject> CreateBehaviorHelper(ChartContext& ctx, ChartBehavior* behavior);
void MapBehaviorProperty(ChartContext& ctx, std::string_view name, ChartBehavior& behavior,
                         proxy::NSObject& native);
void DispatchBehaviorPropertyChange(ChartContext& ctx, ChartBehavior& behavior,
                                    std::string_view name);

void MapAxisProperty(ChartContext& ctx, std::string_view name, ChartAxis& axis,
                     proxy::NSObject& native);

// CreateNativeStripLine, the axis counterparts and the colour model are in NativeCounterparts.h.
void MapStripLineProperty(ChartContext& ctx, std::string_view name, ChartStripLine& line,
                          proxy::NSObject& native);

void MapStyleProperty(ChartContext& ctx, std::string_view name, xf::BindableObject& style,
                      proxy::NSObject& native, bool flag = false);
void MapDataMarkerProperty(ChartContext& ctx, std::string_view name, ChartDataMarker& marker,
                           proxy::NSObject& native, bool flag = false);
void MapLegendProperty(ChartContext& ctx, std::string_view name, xf::BindableObject& legend,
                       proxy::NSObject& native);
void MapTitleProperty(ChartContext& ctx, std::string_view name, xf::BindableObject& title,
                      proxy::NSObject& native);

// Replays every recorded name of a model object through a family's rows, in order.
template <class Model, class... Extra>
void Replay(ChartContext& ctx, const PropertyRows<Model, Extra...>& rows, Model& model,
            proxy::NSObject& native, Extra... extra);

}  // namespace Kestrune::KrChart::XForms::iOS

#include "renderer/core/ModelAccess.h"

template <class Model, class... Extra>
void Kestrune::KrChart::XForms::iOS::Replay(ChartContext& ctx,
                                            const PropertyRows<Model, Extra...>& rows, Model& model,
                                            proxy::NSObject& native, Extra... extra) {
  for (const auto& name : GetPendingChanges(&model))
    rows.Map(ctx, name, model, native, extra...);
}
