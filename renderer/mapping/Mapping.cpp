/*
 * Keeps the shared tables that say which engine object belongs to a model object and how each
 * property is copied, and offers the functions that route calls through them. Creating a
 * counterpart makes the engine object from the kind table, replays the model's names through the
 * property rows and stores the result as the peer. A later change is dispatched by looking up that
 * peer and mapping one name. The tables are filled by registration functions such as
 * RegisterLegendTitleRows, which must have run before objects are created or changes dispatched.
 */
#include "renderer/mapping/Mapping.h"

#include "binding/generated/ChartProxies.h"
#include "model/chart/ChartDataMarker.h"
#include "model/chart/ChartLegend.h"
#include "model/chart/ChartStripLine.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/ChartBehavior.h"
#include "model/series/ChartSeries.h"
#include "model/series/TechnicalIndicator.h"
#include "platform/forms/TypeRegistry.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace detail {
// Counts the registered base types above a class: 0 for a root, 2 for a class with a parent and a
// grandparent.
int ModelClassDepth(std::type_index type) {
  const xf::Type* t = xf::TypeRegistry::Find(type);
  // An unregistered or nameless type gets 1048576, a depth no real class hierarchy reaches.
  if (!t || t->Name().empty()) return 1 << 20;
  int depth = 0;
  for (const xf::Type* b = t->BaseType(); b; b = b->BaseType())
    ++depth;
  return depth;
}
}  // namespace detail

// Each table is a static inside its accessor, built on the first call, so rows can be added during
// static initialisation whatever the order of the source files. All callers share the one
// instance.
#define KR_TABLE(Type, Name) \
  Type& Name() {             \
    static Type table;       \
    return table;            \
  }
KR_TABLE(PropertyRows<KrChart>, ChartRows)
KR_TABLE(KindRows<ChartSeries>, SeriesKinds)
KR_TABLE(PropertyRows<ChartSeries>, SeriesRows)
KR_TABLE(KindRows<TechnicalIndicator>, IndicatorKinds)
KR_TABLE(PropertyRows<TechnicalIndicator>, IndicatorRows)
KR_TABLE(KindRows<ChartBehavior>, BehaviorKinds)
KR_TABLE(PropertyRows<ChartBehavior>, BehaviorRows)
KR_TABLE(KindRows<ChartAxis>, AxisKinds)
KR_TABLE(PropertyRows<ChartAxis>, AxisRows)
KR_TABLE(KindRows<ChartStripLine>, StripLineKinds)
KR_TABLE(PropertyRows<ChartStripLine>, StripLineRows)
using StyleTable = PropertyRows<xf::BindableObject, bool>;
// The alias is needed because the preprocessor would split the template's two arguments at their
// comma and see three macro arguments. MarkerTable exists for the same reason.
KR_TABLE(StyleTable, StyleRows)
using MarkerTable = PropertyRows<ChartDataMarker, bool>;
KR_TABLE(MarkerTable, DataMarkerRows)
KR_TABLE(PropertyRows<xf::BindableObject>, LegendRows)
KR_TABLE(PropertyRows<xf::BindableObject>, TitleRows)
KR_TABLE(RendererHooks, Hooks)
#undef KR_TABLE

std::vector<std::function<void()>>& RowRegistrations() {
  static std::vector<std::function<void()>> registrations;
  return registrations;
}

namespace {

// Makes the engine object of a kind, replays the model object's names onto it and stores it as
// the peer (null too, so that no earlier peer survives).
template <class Model>
std::shared_ptr<proxy::NSObject> CreateCounterpart(ChartContext& ctx, const KindRows<Model>& kinds,
                                                   const PropertyRows<Model>& rows, Model& model) {
  // Null when no engine object is made for the model; the replay is then skipped.
  auto native = kinds.Make(ctx, model);
  if (native) Replay(ctx, rows, model, *native);
  // Stored after the replay, so a row's action that looks up this model's peer meanwhile does not
  // find the new object unless a mapper has already stored it.
  ctx.SetPeer(&model, native ? xf::Object(native) : xf::Object());
  return native;
}

template <class Model>
void Dispatch(ChartContext& ctx, const PropertyRows<Model>& rows, Model& model,
              std::string_view name) {
  // Asks only for the common base class, since the concrete engine class depends on the model's
  // kind. Without a peer the change is ignored.
  auto native = ctx.PeerAs<proxy::NSObject>(&model);
  if (native) rows.Map(ctx, name, model, *native);
}

}  // namespace

// Takes a pointer, unlike the mappers below, and does nothing when the chart has no engine object.
void MapChartProperty(ChartContext& ctx, std::string_view name, KrChart& chart,
                      proxy::KRChart* native) {
  if (native) ChartRows().Map(ctx, name, chart, *native);
}

std::shared_ptr<proxy::NSObject> CreateNativeSeries(ChartContext& ctx, ChartSeries& series) {
  return CreateCounterpart(ctx, SeriesKinds(), SeriesRows(), series);
}
void MapSeriesProperty(ChartContext& ctx, std::string_view name, ChartSeries& series,
                       proxy::NSObject& native) {
  SeriesRows().Map(ctx, name, series, native);
}
// Looks up the engine object itself, whereas MapSeriesProperty writes to the one it is given.
// Indicators and behaviors have the same pair.
void DispatchSeriesPropertyChange(ChartContext& ctx, ChartSeries& series, std::string_view name) {
  Dispatch(ctx, SeriesRows(), series, name);
}

std::shared_ptr<proxy::NSObject> CreateNativeIndicator(ChartContext& ctx,
                                                       TechnicalIndicator& indicator) {
  return CreateCounterpart(ctx, IndicatorKinds(), IndicatorRows(), indicator);
}
void MapIndicatorProperty(ChartContext& ctx, std::string_view name, TechnicalIndicator& indicator,
                          proxy::NSObject& native) {
  IndicatorRows().Map(ctx, name, indicator, native);
}
void DispatchIndicatorPropertyChange(ChartContext& ctx, TechnicalIndicator& indicator,
                                     std::string_view name) {
  Dispatch(ctx, IndicatorRows(), indicator, name);
}

std::shared_ptr<proxy::NSObject> CreateBehaviorHelper(ChartContext& ctx, ChartBehavior* behavior) {
  // There is no model object to store a peer for, so this returns before any table is used.
  if (!behavior) return nullptr;
  return CreateCounterpart(ctx, BehaviorKinds(), BehaviorRows(), *behavior);
}
void MapBehaviorProperty(ChartContext& ctx, std::string_view name, ChartBehavior& behavior,
                         proxy::NSObject& native) {
  BehaviorRows().Map(ctx, name, behavior, native);
}
void DispatchBehaviorPropertyChange(ChartContext& ctx, ChartBehavior& behavior,
                                    std::string_view name) {
  Dispatch(ctx, BehaviorRows(), behavior, name);
}

// For axes and strip lines the caller supplies the engine object; no create or dispatch function
// is offered here.
void MapAxisProperty(ChartContext& ctx, std::string_view name, ChartAxis& axis,
                     proxy::NSObject& native) {
  AxisRows().Map(ctx, name, axis, native);
}

void MapStripLineProperty(ChartContext& ctx, std::string_view name, ChartStripLine& line,
                          proxy::NSObject& native) {
  StripLineRows().Map(ctx, name, line, native);
}

// The flag is handed on to the style rows unchanged, as it is for data markers.
void MapStyleProperty(ChartContext& ctx, std::string_view name, xf::BindableObject& style,
                      proxy::NSObject& native, bool flag) {
  StyleRows().Map(ctx, name, style, native, flag);
}
void MapDataMarkerProperty(ChartContext& ctx, std::string_view name, ChartDataMarker& marker,
                           proxy::NSObject& native, bool flag) {
  DataMarkerRows().Map(ctx, name, marker, native, flag);
}
// Takes any bindable object because the table holds rows for both ChartLegend and
// ChartLegendLabelStyle.
void MapLegendProperty(ChartContext& ctx, std::string_view name, xf::BindableObject& legend,
                       proxy::NSObject& native) {
  LegendRows().Map(ctx, name, legend, native);
}
// Chart titles and axis titles share this table and both have a text, font and margin, so their
// rows are registered per class.
void MapTitleProperty(ChartContext& ctx, std::string_view name, xf::BindableObject& title,
                      proxy::NSObject& native) {
  TitleRows().Map(ctx, name, title, native);
}

}  // namespace Kestrune::KrChart::XForms::iOS
