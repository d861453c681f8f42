/*
 * Carries a chart model's own properties over to the engine chart and keeps following the objects
 * those properties hold. RegisterRows pairs property names with the Map functions, which push the
 * current value to the engine chart and, for collections and the colour model, subscribe to later
 * changes. OnChartPropertyChanging is the opposite half: it lets go of the outgoing value and has
 * to run while the chart still returns it. Between the two, the collection handlers hook what is
 * added and unhook what is removed. The hooked series and indicators are recorded in a
 * HookedElements kept in the ChartContext, which the reset handling relies on.
 */
#include "renderer/chart/ChartPropertyMapping.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/BehaviorsProxies.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartBehavior.h"
#include "model/series/TechnicalIndicator.h"
#include "renderer/chart/BehaviorMapping.h"
#include "renderer/chart/ChartDataSource.h"
#include "renderer/chart/ChartZoomPanBehaviorHelper.h"
#include "renderer/core/ChartContext.h"
#include "renderer/mapping/LegendTitleMapping.h"
#include "renderer/mapping/Mapping.h"
#include "renderer/mapping/NativeCounterparts.h"
#include "renderer/mapping/SeriesMapping.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace chart_mapping_detail {

// Handlers are added and removed by name, so the Add and the Remove of one subscription must pass
// the same constant.
inline constexpr std::string_view kOnChartSeriesChanged = "OnChartSeriesChanged";
inline constexpr std::string_view kOnChartIndicatorsChanged = "OnChartIndicatorsChanged";
inline constexpr std::string_view kOnIndicatorPropertyChanging = "OnIndicatorPropertyChanging";

bool Named(std::string_view name, const xf::BindableProperty& property) {
  return name == property.PropertyName();
}

// Answers null for a missing list, an index past its end or an item of another class, so callers
// need only one null test. For example, index 0 of an empty list fails the test 0 >= 0 and gives
// null.
template <class T>
std::shared_ptr<T> ItemAt(const xf::NotifyCollectionChangedEventArgs::Items& items, size_t i) {
  if (!items || i >= items->size()) return nullptr;
  return std::dynamic_pointer_cast<T>((*items)[i].Ref());
}

// The series and indicators this chart hooked, so that a reset of their collection, which
// lists no items, still unhooks what left it.
struct HookedElements {
  // Holds the element weakly, so being recorded here does not keep a removed series or indicator
  // alive.
  struct Entry {
    std::weak_ptr<xf::RefObject> element;
  };
  // Keyed by the element's address. An address can be used again once its object is gone, so a key
  // alone does not prove that the element is still there; Live checks it against the weak
  // reference.
  std::unordered_map<const void*, Entry> series;
  std::unordered_map<const void*, Entry> indicators;

  // Returns strong references to the recorded elements that still exist and drops the stale
  // entries on the way. The result is a separate list, so a caller may unhook while looping over
  // it, although unhooking erases from this same map. T must be the class whose address was used
  // as the key, or the address comparison could fail.
  template <class T>
  static std::vector<std::shared_ptr<T>> Live(std::unordered_map<const void*, Entry>& map) {
    std::vector<std::shared_ptr<T>> out;
    for (auto it = map.begin(); it != map.end();) {
      auto element = std::dynamic_pointer_cast<T>(it->second.element.lock());
      if (!element || element.get() != it->first) {
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
        // skips the increment below.
        it = map.erase(it);
        continue;
      }
      out.push_back(std::move(element));
      ++it;
    }
    return out;
  }
};

// Compares by identity: only the very same object counts as held.
template <class Collection>
bool Holds(const Collection& collection, const xf::RefObject* item) {
  for (const auto& element : collection.Items())
    if (element.get() == item) return true;
  return false;
}

// Whether an axis the chart lets go of is still used by its other axis, a series or an
// indicator of the chart (a model axis may be shared), so that it must keep its handlers.
bool AxisStillUsed(KrChart& chart, const ChartAxis* axis, bool primary) {
  // The slot being vacated still holds the axis at this point, so only the other slot is compared;
  // testing both would make every outgoing axis look used.
  if (primary ? chart.SecondaryAxis().get() == axis : chart.PrimaryAxis().get() == axis)
    return true;
  if (auto series = chart.Series())
    for (const auto& s : series->Items())
      if (auto* cartesian = dynamic_cast<const CartesianSeries*>(s.get()))
        if (cartesian->XAxis().get() == axis || cartesian->YAxis().get() == axis) return true;
  if (auto indicators = chart.TechnicalIndicators())
    for (const auto& i : indicators->Items())
      if (i && (i->XAxis().get() == axis || i->YAxis().get() == axis)) return true;
  return false;
}

// An axis the chart lets go of stops being followed and forgets its engine axis, so that the
// axis set again later gets a fresh engine axis that follows it (a stored one would be
// answered without its handlers).
void ReleaseChartAxis(ChartContext& ctx, KrChart& chart, ChartAxis* axis, bool primary) {
  // An axis still in use keeps both its handlers and its engine axis. For example, an axis that is
  // the chart's primary axis and also a series' XAxis is left untouched when the chart's primary
  // axis is replaced.
  if (!axis || AxisStillUsed(chart, axis, primary)) return;
  UnhookAxis(ctx, axis);
  ctx.SetPeer(axis, xf::Object());
}

void OnChartSeriesChanged(ChartContext& ctx, xf::RefObject& sender,
                          const xf::NotifyCollectionChangedEventArgs& e);
void OnChartIndicatorsChanged(ChartContext& ctx, xf::RefObject& sender,
                              const xf::NotifyCollectionChangedEventArgs& e);

// Subscribes to the collection and then hooks what it already holds, since those items raise no
// add of their own. OnChartPropertyChanging undoes both parts.
void FollowSeries(ChartContext& ctx, const std::shared_ptr<ChartSeriesCollection>& series) {
  if (!series) return;
  ctx.Handlers().Add(*series, series->CollectionChanged(), kOnChartSeriesChanged,
                     ctx.Bind(&OnChartSeriesChanged));
  // Loops over a copy, so a change to the collection while its items are being hooked cannot
  // invalidate the loop.
  for (const auto& s : std::vector(series->Items()))
    if (s) HookSeries(ctx, *s);
}

void FollowIndicators(ChartContext& ctx,
                      const std::shared_ptr<TechnicalIndicatorCollection>& indicators) {
  if (!indicators) return;
  ctx.Handlers().Add(*indicators, indicators->CollectionChanged(), kOnChartIndicatorsChanged,
                     ctx.Bind(&OnChartIndicatorsChanged));
  for (const auto& i : std::vector(indicators->Items()))
    if (i) HookIndicator(ctx, *i);
}

// Keeps the series hooks in step with the collection: added series are hooked, removed ones
// unhooked; after a reset every hooked series the collection no longer holds is unhooked.
void OnChartSeriesChanged(ChartContext& ctx, xf::RefObject& sender,
                          const xf::NotifyCollectionChangedEventArgs& e) {
  auto* collection = dynamic_cast<ChartSeriesCollection*>(&sender);
  if (!collection) return;
  if (e.Action() == xf::NotifyCollectionChangedAction::Reset) {
    // For example, with A and B recorded and a collection that holds only B after the reset, A is
    // unhooked and B keeps its handler.
    for (const auto& s : HookedElements::Live<ChartSeries>(ctx.State<HookedElements>().series))
      if (!Holds(*collection, s.get())) UnhookSeries(ctx, *s);
    return;
  }
  // A removed series is unhooked only if the collection no longer holds it. One that was merely
  // moved, or that is in the collection twice and lost one place, must stay followed.
  if (auto old = ItemAt<ChartSeries>(e.OldItems(), 0);
      old && collection->IndexOf(xf::Object(old)) < 0)
    UnhookSeries(ctx, *old);
  if (auto added = ItemAt<ChartSeries>(e.NewItems(), 0)) HookSeries(ctx, *added);
}

void OnChartIndicatorsChanged(ChartContext& ctx, xf::RefObject& sender,
                              const xf::NotifyCollectionChangedEventArgs& e) {
  auto* collection = dynamic_cast<TechnicalIndicatorCollection*>(&sender);
  if (!collection) return;
  // Works as for the series: the recorded indicators are compared with what the collection holds
  // now, because a reset does not list what left.
  if (e.Action() == xf::NotifyCollectionChangedAction::Reset) {
    for (const auto& i :
         HookedElements::Live<TechnicalIndicator>(ctx.State<HookedElements>().indicators))
      if (!Holds(*collection, i.get())) UnhookIndicator(ctx, *i);
    return;
  }
  // The same test as for series: an indicator still found in the collection keeps its handler.
  if (auto old = ItemAt<TechnicalIndicator>(e.OldItems(), 0);
      old && collection->IndexOf(xf::Object(old)) < 0)
    UnhookIndicator(ctx, *old);
  if (auto added = ItemAt<TechnicalIndicator>(e.NewItems(), 0)) HookIndicator(ctx, *added);
}

void OnIndicatorPropertyChanging(ChartContext& ctx, xf::RefObject& sender,
                                 const xf::PropertyChangingEventArgs& e) {
  // The hook is looked up on each change, so one filled in after the indicator was hooked still
  // takes effect. An empty hook means the change is ignored.
  if (auto& forward = Hooks().indicatorPropertyChanging) forward(ctx, sender, e);
}

// A behaviour's helper as the engine takes it; null for a behaviour without one.
std::shared_ptr<proxy::KRChartBehavior> HelperOf(ChartContext& ctx, ChartBehavior& behavior) {
  return ctx.PeerAs<proxy::KRChartBehavior>(&behavior);
}

// Creates the helper and gives it to the engine chart. A null result, or one that is not an engine
// behaviour, adds nothing.
void AddHelper(ChartContext& ctx, proxy::KRChart& native, ChartBehavior& behavior) {
  auto helper =
      std::dynamic_pointer_cast<proxy::KRChartBehavior>(CreateBehaviorHelper(ctx, &behavior));
  if (helper) native.AddChartBehavior(helper);
}

// A helper taken out mid-pinch hears no end of it: the zoom reached goes to the model first.
void RemoveHelper(ChartContext& ctx, proxy::KRChart& native, ChartBehavior& behavior) {
  // Uses the helper stored as the behaviour's peer, as the engine must be given the same object
  // that was added. Without one there is nothing to take out.
  auto helper = HelperOf(ctx, behavior);
  if (!helper) return;
  if (auto zoomPan = std::dynamic_pointer_cast<ChartZoomPanBehaviorHelper>(helper))
    zoomPan->FinishOpenPinch();
  native.RemoveChartBehavior(helper);
}

void ClearHelpers(proxy::KRChart& native) {
  // As in RemoveHelper, open pinches are finished before the helpers leave the engine chart.
  FinishOpenPinches(native);
  native.ClearChartBehaviors();
}

// --- The rows --------------------------------------------------------------------------------

void MapPrimaryAxis(ChartContext& ctx, KrChart& chart, proxy::KRChart& native) {
  native.SetPrimaryAxis(GetOrCreateNativeCounterpart(ctx, chart.PrimaryAxis().get()));
}

void MapSecondaryAxis(ChartContext& ctx, KrChart& chart, proxy::KRChart& native) {
  auto axis = GetOrCreateNativeCounterpart(ctx, chart.SecondaryAxis().get());
  // An axis that is not a range axis becomes null in the cast, and the null is still passed on, so
  // the previous secondary axis does not remain in the engine chart.
  native.SetSecondaryAxis(std::dynamic_pointer_cast<proxy::KRRangeAxisBase>(axis));
}

// The data source gets the new collection first and the reload comes last, so that the engine
// reads the new series and not the old ones.
void MapSeries(ChartContext& ctx, KrChart& chart, proxy::KRChart& native) {
  if (auto source = std::dynamic_pointer_cast<ChartDataSource>(native.DataSource()))
    source->SetSeriesCollection(chart.Series());
  FollowSeries(ctx, chart.Series());
  native.ReloadData();
}

// Follows the same order as MapSeries: source, hooks, then reload.
void MapIndicators(ChartContext& ctx, KrChart& chart, proxy::KRChart& native) {
  if (auto source = std::dynamic_pointer_cast<ChartDataSource>(native.DataSource()))
    source->SetIndicatorCollection(chart.TechnicalIndicators());
  FollowIndicators(ctx, chart.TechnicalIndicators());
  native.ReloadData();
}

void MapLegend(ChartContext& ctx, KrChart& chart, proxy::KRChart& native) {
  if (auto legend = native.Legend()) ReplayLegend(ctx, chart.Legend().get(), *legend);
}

void MapColorModel(ChartContext& ctx, KrChart& chart, proxy::KRChart& native) {
  auto engine = native.ColorModel();
  if (!engine) return;
  // The engine's colour model is reused, so it is reset before the replay. If the old model had
  // set custom colours and the new one records only a palette, the old colours would otherwise
  // remain. A chart without a colour model ends with just these defaults.
  engine->SetPalette(1);
  engine->SetCustomColors({});
  auto model = chart.ColorModel();
  if (!model) return;
  // Stored before the replay: a colour model with nothing recorded still follows its changes.
  ctx.SetPeer(model.get(), xf::Object(engine));
  HookColorModel(ctx, *model);
  for (const auto& name : GetPendingChanges(model.get()))
    MapChartColorModelProperty(ctx, name, *model, engine);
}

void MapSideBySide(ChartContext&, KrChart& chart, proxy::KRChart& native) {
  native.SetSideBySideSeriesPlacement(chart.SideBySideSeriesPlacement());
}

void MapTitle(ChartContext& ctx, KrChart& chart, proxy::KRChart& native) {
  if (auto title = native.Title()) ReplayChartTitle(ctx, chart.Title().get(), *title);
}

// Rebuilds the engine's behaviours from nothing, so running it again does not leave the helpers of
// an earlier collection behind. A null collection leaves the engine chart with none.
void MapBehaviors(ChartContext& ctx, KrChart& chart, proxy::KRChart& native) {
  ClearHelpers(native);
  auto behaviors = chart.ChartBehaviors();
  if (!behaviors) return;
  for (const auto& behavior : std::vector(behaviors->Items())) {
    if (!behavior) continue;
    HookBehavior(ctx, *behavior);
    AddHelper(ctx, native, *behavior);
  }
  // The collection's peer is the engine chart itself. OnChartBehaviorsChanged finds the chart to
  // update through it and ignores a collection that has no such peer.
  ctx.SetPeer(behaviors.get(), xf::Object(native.shared_from_this()));
  ctx.Handlers().Add(*behaviors, behaviors->CollectionChanged(), "OnChartBehaviorsChanged",
                     ctx.Bind(&OnChartBehaviorsChanged));
}

// Fills the row table and the hooks through which other code reaches this mapping. The hooks are
// assigned, so a repeated run replaces them and does not stack them.
void RegisterRows() {
  auto& rows = ChartRows();
  using Row = void (*)(ChartContext&, KrChart&, proxy::KRChart&);
  const std::pair<const xf::BindableProperty*, Row> table[] = {
      {&KrChart::PrimaryAxisProperty, &MapPrimaryAxis},
      {&KrChart::SecondaryAxisProperty, &MapSecondaryAxis},
      {&KrChart::SeriesProperty, &MapSeries},
      {&KrChart::TechnicalIndicatorsProperty, &MapIndicators},
      {&KrChart::LegendProperty, &MapLegend},
      {&KrChart::ColorModelProperty, &MapColorModel},
      {&KrChart::SideBySideSeriesPlacementProperty, &MapSideBySide},
      {&KrChart::TitleProperty, &MapTitle},
      {&KrChart::ChartBehaviorsProperty, &MapBehaviors},
  };
  for (const auto& [property, row] : table)
    rows.Add<KrChart, proxy::KRChart>(property->PropertyName(), row);

  auto& hooks = Hooks();
  hooks.onChartPropertyChanging = [](ChartContext& ctx, KrChart& chart, const std::string& name) {
    OnChartPropertyChanging(ctx, chart, name);
  };
  hooks.unhookSeries = [](ChartContext& ctx, ChartSeries& series) { UnhookSeries(ctx, series); };
  hooks.unhookIndicator = [](ChartContext& ctx, TechnicalIndicator& indicator) {
    UnhookIndicator(ctx, indicator);
  };
  hooks.unhookLegend = [](ChartContext& ctx, ChartLegend& legend) { ReleaseLegend(ctx, &legend); };
  hooks.unhookTitleAndColorModel = [](ChartContext& ctx, KrChart& chart) {
    UnhookChartTitleAndColorModel(ctx, chart);
  };
}

}  // namespace chart_mapping_detail

namespace cmd = chart_mapping_detail;

void RegisterChartRows() {
  cmd::RegisterRows();
}

// The names are compared one after another and at most one branch runs; a property not listed here
// has nothing to release. The getters are expected to return the outgoing value, so calling this
// after the replacement would release the new one.
void OnChartPropertyChanging(ChartContext& ctx, KrChart& chart, std::string_view name) {
  namespace d = chart_mapping_detail;
  if (cmd::Named(name, KrChart::PrimaryAxisProperty)) {
    d::ReleaseChartAxis(ctx, chart, chart.PrimaryAxis().get(), true);
  } else if (cmd::Named(name, KrChart::SecondaryAxisProperty)) {
    d::ReleaseChartAxis(ctx, chart, chart.SecondaryAxis().get(), false);
  } else if (cmd::Named(name, KrChart::LegendProperty)) {
    ReleaseLegend(ctx, chart.Legend().get());
  } else if (cmd::Named(name, KrChart::TitleProperty)) {
    UnhookChartTitle(ctx, chart.Title().get());
  } else if (cmd::Named(name, KrChart::ColorModelProperty)) {
    if (auto model = chart.ColorModel()) UnhookColorModel(ctx, *model);
  } else if (cmd::Named(name, KrChart::SeriesProperty)) {
    if (auto series = chart.Series()) {
      // Reverses FollowSeries: the collection's handler goes first, then the hooks of each series
      // in it.
      ctx.Handlers().Remove(*series, series->CollectionChanged(), d::kOnChartSeriesChanged);
      for (const auto& s : std::vector(series->Items()))
        if (s) UnhookSeries(ctx, *s);
    }
  } else if (cmd::Named(name, KrChart::TechnicalIndicatorsProperty)) {
    if (auto indicators = chart.TechnicalIndicators()) {
      ctx.Handlers().Remove(*indicators, indicators->CollectionChanged(),
                            d::kOnChartIndicatorsChanged);
      for (const auto& i : std::vector(indicators->Items()))
        if (i) UnhookIndicator(ctx, *i);
    }
  } else if (cmd::Named(name, KrChart::ChartBehaviorsProperty)) {
    if (auto behaviors = chart.ChartBehaviors()) {
      // Stops following the behaviours but leaves their helpers in the engine chart; MapBehaviors
      // clears those when it maps the next value.
      for (const auto& b : std::vector(behaviors->Items()))
        if (b) UnhookBehavior(ctx, *b);
      ctx.Handlers().Remove(*behaviors, behaviors->CollectionChanged(), "OnChartBehaviorsChanged");
    }
  }
}

void OnChartBehaviorsChanged(ChartContext& ctx, xf::RefObject& sender,
                             const xf::NotifyCollectionChangedEventArgs& e) {
  namespace d = chart_mapping_detail;
  auto* collection = dynamic_cast<ChartBehaviorCollection*>(&sender);
  if (!collection) return;
  auto native = ctx.PeerAs<proxy::KRChart>(collection);
  if (!native) return;
  // The owner is needed for its mirror of the behaviours, which the reset case reads and rewrites.
  auto* chart = dynamic_cast<KrChart*>(collection->Owner());
  if (!chart) return;
  auto added = d::ItemAt<ChartBehavior>(e.NewItems(), 0);
  auto removed = d::ItemAt<ChartBehavior>(e.OldItems(), 0);
  using Action = xf::NotifyCollectionChangedAction;
  switch (e.Action()) {
    case Action::Add:
      if (added) {
        d::AddHelper(ctx, *native, *added);
        HookBehavior(ctx, *added);
      }
      break;
    case Action::Remove:
      if (removed) {
        d::RemoveHelper(ctx, *native, *removed);
        UnhookBehavior(ctx, *removed);
      }
      break;
    case Action::Replace:
    case Action::Move:
      // The outgoing item is dealt with before the incoming one. When a move lists the same
      // behaviour in both, the other order would take out the helper and handlers that had just
      // been added.
      if (removed) {
        UnhookBehavior(ctx, *removed);
        d::RemoveHelper(ctx, *native, *removed);
      }
      if (added) {
        d::AddHelper(ctx, *native, *added);
        HookBehavior(ctx, *added);
      }
      break;
    case Action::Reset: {
      d::ClearHelpers(*native);
      // What the collection held before it was cleared; it is the chart's list of what the
      // renderer last knew, brought up to date here.
      if (auto& mirror = chart->ChartBehaviorsMirror()) {
        for (const auto& b : std::vector(mirror->Items()))
          if (b) UnhookBehavior(ctx, *b);
      }
      // Either list may be null and is then skipped. The helper is looked up, not created: a
      // listed behaviour without one is hooked but adds nothing to the engine chart.
      for (const auto* items : {&e.OldItems(), &e.NewItems()}) {
        if (!*items) continue;
        for (const auto& item : **items) {
          auto behavior = std::dynamic_pointer_cast<ChartBehavior>(item.Ref());
          if (!behavior) continue;
          if (auto helper = d::HelperOf(ctx, *behavior)) native->AddChartBehavior(helper);
          HookBehavior(ctx, *behavior);
        }
      }
      // Refreshed last, because the unhooking above needs the mirror's earlier contents. From here
      // it matches the collection and serves the next reset.
      if (auto& mirror = chart->ChartBehaviorsMirror()) {
        mirror->Clear();
        for (const auto& b : collection->Items())
          mirror->Add(b);
      }
      break;
    }
  }
}

// The series is recorded only when Add reports success, so the record goes with a handler that was
// really added. The entry is what lets a later reset find this series.
void HookSeries(ChartContext& ctx, ChartSeries& series) {
  if (ctx.Handlers().Add(series, series.PropertyChanging(), kOnSeriesPropertyChanging,
                         ctx.Bind(&OnSeriesPropertyChanging)))
    ctx.State<chart_mapping_detail::HookedElements>().series[&series] = {series.weak_from_this()};
}

// Also fine for a series that is not recorded, as erasing a missing key does nothing. Callers
// looping over the recorded series must use the list from Live, since this changes the map.
void UnhookSeries(ChartContext& ctx, ChartSeries& series) {
  ReleaseSeriesChildren(ctx, series);
  ctx.Handlers().Remove(series, series.PropertyChanging(), kOnSeriesPropertyChanging);
  ctx.State<chart_mapping_detail::HookedElements>().series.erase(&series);
}

// The indicator counterpart of HookSeries, with its own map, so a reset of one collection does not
// touch the elements of the other.
void HookIndicator(ChartContext& ctx, TechnicalIndicator& indicator) {
  namespace d = chart_mapping_detail;
  if (ctx.Handlers().Add(indicator, indicator.PropertyChanging(), d::kOnIndicatorPropertyChanging,
                         ctx.Bind(&d::OnIndicatorPropertyChanging)))
    ctx.State<d::HookedElements>().indicators[&indicator] = {indicator.weak_from_this()};
}

void UnhookIndicator(ChartContext& ctx, TechnicalIndicator& indicator) {
  namespace d = chart_mapping_detail;
  // The axes are released through a hook that may be empty; the handler and the record are removed
  // in either case.
  if (auto& release = Hooks().releaseIndicatorAxes) release(ctx, indicator);
  ctx.Handlers().Remove(indicator, indicator.PropertyChanging(), d::kOnIndicatorPropertyChanging);
  ctx.State<d::HookedElements>().indicators.erase(&indicator);
}

// Works on the title and colour model the chart holds now. A missing colour model is skipped,
// while the title is passed on even when null.
void UnhookChartTitleAndColorModel(ChartContext& ctx, KrChart& chart) {
  UnhookChartTitle(ctx, chart.Title().get());
  if (auto model = chart.ColorModel()) UnhookColorModel(ctx, *model);
}

}  // namespace Kestrune::KrChart::XForms::iOS
