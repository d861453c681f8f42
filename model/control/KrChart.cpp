#include "model/control/KrChart.h"

#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/chart/RangeAxisBase.h"
#include "model/series/ChartBehavior.h"
#include "model/series/ChartSeries.h"
#include "model/series/TechnicalIndicator.h"

namespace Kestrune::KrChart::XForms {

KR_CHILD(KrChart, ChartTitlePtr, Title)
KR_DEFINE_PROPERTY(KrChart, ChartSeriesCollectionPtr, Series, nullptr, &KrChart::OnSeriesChanged)
KR_CHILD(KrChart, ChartAxisModelPtr, PrimaryAxis)
KR_CHILD(KrChart, RangeAxisModelPtr, SecondaryAxis)
KR_RECORDED(KrChart, bool, SideBySideSeriesPlacement, true)
KR_DEFINE_PROPERTY(KrChart, TechnicalIndicatorCollectionPtr, TechnicalIndicators, nullptr,
                   &KrChart::OnTechnicalIndicatorsChanged)
KR_CHILD(KrChart, ChartColorModelPtr, ColorModel)
KR_CHILD(KrChart, ChartLegendPtr, Legend)
KR_DEFINE_PROPERTY(KrChart, ChartBehaviorCollectionPtr, ChartBehaviors, nullptr,
                   &KrChart::OnChartBehaviorsChanged)

std::function<void(bool)> KrChart::Hooker(const char* event) {
  return [this, event](bool added) { HookNative(event, added); };
}

KrChart::KrChart()
    : PanStarting(Hooker("ChartPanStarting")),
      ZoomStarting(Hooker("ChartZoomStarting")),
      ZoomChanging(Hooker("ChartZoomChanging")),
      Zoomed(Hooker("ChartZoomed")),
      SelectionZoomStarting(Hooker("ChartSelectionZoomStarting")),
      SelectionZoomChanging(Hooker("ChartSelectionZoomChanging")),
      SelectionZoomed(Hooker("ChartSelectionZoomed")),
      ZoomReset(Hooker("ChartZoomReset")),
      SelectionChanging(Hooker("ChartSelectionChanging")),
      SelectionChanged(Hooker("ChartSelectionChanged")) {
  auto colors = std::make_shared<ChartColorModel>();
  colors->SetPalette(ChartColorPalette::Metro);
  SetColorModel(colors);
  SetSeries(std::make_shared<ChartSeriesCollection>());
  SetChartBehaviors(std::make_shared<ChartBehaviorCollection>());
  SetTechnicalIndicators(std::make_shared<TechnicalIndicatorCollection>());
  SetTitle(std::make_shared<ChartTitle>());
}

KrChart::~KrChart() = default;

void KrChart::HookNative(std::string_view event, bool hook) {
  if (NativePeer().IsNull() || PlatformId() == xf::Device::iOS) return;
  if (hook) {
    EventHookService()->Hook(event, *this, NativePeer());
  } else {
    EventHookService()->Unhook(event, *this, NativePeer());
  }
}

void KrChart::SetNativePeer(const xf::Object& peer) {
  ChangeRecorder::SetNativePeer(peer);
  if (peer.IsNull() || PlatformId() == xf::Device::iOS) return;
  auto hookIf = [&](bool has, const char* event) {
    if (has) EventHookService()->Hook(event, *this, peer);
  };
  hookIf(PanStarting.HasHandlers(), "ChartPanStarting");
  hookIf(ZoomStarting.HasHandlers(), "ChartZoomStarting");
  hookIf(ZoomChanging.HasHandlers(), "ChartZoomChanging");
  hookIf(Zoomed.HasHandlers(), "ChartZoomed");
  hookIf(SelectionZoomStarting.HasHandlers(), "ChartSelectionZoomStarting");
  hookIf(SelectionZoomChanging.HasHandlers(), "ChartSelectionZoomChanging");
  hookIf(SelectionZoomed.HasHandlers(), "ChartSelectionZoomed");
  hookIf(ZoomReset.HasHandlers(), "ChartZoomReset");
  hookIf(SelectionChanging.HasHandlers(), "ChartSelectionChanging");
  hookIf(SelectionChanged.HasHandlers(), "ChartSelectionChanged");
}

#define KR_RAISE(Event, Args)                                     \
  void KrChart::Raise##Event(const std::shared_ptr<Args>& args) { \
    if (args) Event.Raise(*this, *args);                          \
  }
KR_RAISE(PanStarting, ChartPanEventArgs)
KR_RAISE(ZoomStarting, ChartZoomStartEventArgs)
KR_RAISE(ZoomChanging, ChartZoomDeltaEventArgs)
KR_RAISE(Zoomed, ChartZoomEventArgs)
KR_RAISE(SelectionZoomStarting, ChartSelectionZoomEventArgs)
KR_RAISE(SelectionZoomChanging, ChartSelectionZoomDeltaEventArgs)
KR_RAISE(SelectionZoomed, ChartSelectionZoomEventArgs)
KR_RAISE(ZoomReset, ChartResetZoomEventArgs)
KR_RAISE(SelectionChanging, ChartSelectionChangingEventArgs)
KR_RAISE(SelectionChanged, ChartSelectionEventArgs)
#undef KR_RAISE

namespace {
template <class Collection>
using ItemOf = typename std::decay_t<decltype(std::declval<Collection&>().Items())>::value_type;

// The chart holds the items of its collection and of its mirror (which keeps what a clear took
// away): each of the candidates that is in neither any more lets the chart go.
template <class Collection, class Item>
void ReleaseGone(KrChart& chart, const std::vector<Item>& candidates,
                 const std::shared_ptr<Collection>& current,
                 const std::shared_ptr<Collection>& mirror) {
  std::unordered_set<const xf::RefObject*> kept;
  for (const auto* held : {current.get(), mirror.get()})
    if (held)
      for (const auto& item : held->Items())
        kept.insert(item.get());
  for (const auto& item : candidates)
    if (item && !kept.contains(item.get())) item->ReleaseHolder(&chart);
}

// Moves the change handler and the mirror to a new collection: Owner set, every item given the
// chart's binding context and copied into a new mirror; what only the old ones held is let go.
template <class Collection, class Handler>
void MoveMirror(KrChart& chart, const xf::Object& oldValue, const xf::Object& newValue,
                std::shared_ptr<Collection>& mirror, Handler handler) {
  auto fresh = newValue.As<std::shared_ptr<Collection>>();
  auto left = mirror ? mirror->Items() : std::vector<ItemOf<Collection>>();
  if (auto old = oldValue.As<std::shared_ptr<Collection>>()) {
    old->CollectionChanged().Remove(&chart, handler);
    left.insert(left.end(), old->Items().begin(), old->Items().end());
  }
  if (!fresh) {
    ReleaseGone(chart, left, fresh, mirror);  // the mirror stays as the renderer knew it
    return;
  }
  fresh->CollectionChanged().Add(&chart, handler);
  fresh->SetOwner(&chart);
  auto copy = std::make_shared<Collection>();
  for (const auto& item : fresh->Items()) {
    if (item) {
      item->SetHolder(&chart);
      item->SetPassedBindingContext(chart.BindingContext());
    }
    copy->Add(item);
  }
  mirror = std::move(copy);
  ReleaseGone(chart, left, fresh, mirror);
}

template <class Collection>
void GiveContextToItemsWithout(const KrChart& chart, const std::shared_ptr<Collection>& items) {
  // A chart without a context has none to give, and giving none to an item without one
  // changes nothing: the walk is skipped, so that a chart filled one item at a time without a
  // context does not walk all its items at each.
  const xf::Object context = chart.BindingContext();
  if (!items || context.IsNull()) return;
  for (const auto& item : items->Items())
    if (item && item->BindingContext().IsNull()) item->SetPassedBindingContext(context);
}

// Brings the mirror up to date with one change of the collection: the items that came name the
// chart as their holder; those that went, and an entry the mirror dropped, let it go unless
// the collection or the mirror still holds them. The work is that of the change, not of the
// collection: a chart that is given its series one by one pays once for each.
template <class Collection>
void FollowMirror(KrChart& chart, const xf::NotifyCollectionChangedEventArgs& e,
                  const std::shared_ptr<Collection>& current,
                  const std::shared_ptr<Collection>& mirror) {
  using Item = ItemOf<Collection>;
  using Action = xf::NotifyCollectionChangedAction;
  std::vector<Item> left;
  // Only a removal or a replacement takes an entry out of the mirror: the one at the old index.
  const int at = e.OldStartingIndex();
  if (mirror && (e.Action() == Action::Remove || e.Action() == Action::Replace) && e.OldItems() &&
      !e.OldItems()->empty() && at >= 0 && at < mirror->Count())
    left.push_back(mirror->Items()[static_cast<std::size_t>(at)]);
  if (mirror) FollowChange(*mirror, e);
  if (e.OldItems())
    for (const auto& item : *e.OldItems())
      left.push_back(item.template As<Item>());
  if (e.NewItems())
    for (const auto& item : *e.NewItems())
      if (auto added = item.template As<Item>()) added->SetHolder(&chart);
  if (!left.empty()) ReleaseGone(chart, left, current, mirror);
}
}  // namespace

void KrChart::OnSeriesChanged(xf::BindableObject& bindable, const xf::BindableProperty& property,
                              const xf::Object& oldValue, const xf::Object& newValue) {
  auto& chart = static_cast<KrChart&>(bindable);
  chart.RecordChange(property.PropertyName());
  MoveMirror(chart, oldValue, newValue, chart.seriesMirror_, &KrChart::SyncSeriesMirror);
}

void KrChart::OnTechnicalIndicatorsChanged(xf::BindableObject& bindable,
                                           const xf::BindableProperty& property,
                                           const xf::Object& oldValue, const xf::Object& newValue) {
  auto& chart = static_cast<KrChart&>(bindable);
  chart.RecordChange(property.PropertyName());
  MoveMirror(chart, oldValue, newValue, chart.indicatorsMirror_,
             &KrChart::SyncTechnicalIndicatorsMirror);
}

void KrChart::OnChartBehaviorsChanged(xf::BindableObject& bindable,
                                      const xf::BindableProperty& property,
                                      const xf::Object& oldValue, const xf::Object& newValue) {
  auto& chart = static_cast<KrChart&>(bindable);
  chart.RecordChange(property.PropertyName());
  MoveMirror(chart, oldValue, newValue, chart.behaviorsMirror_, &KrChart::SyncChartBehaviorsMirror);
  // The behaviours of the replaced collection leave the chart as a removal takes them out
  // (stored directly: the setter would edit the collection the application let go of).
  auto current = newValue.As<ChartBehaviorCollectionPtr>();
  if (auto old = oldValue.As<ChartBehaviorCollectionPtr>()) {
    for (const auto& behavior : old->Items()) {
      if (behavior && behavior->Chart().get() == &chart &&
          (!current || current->IndexOf(xf::Object(behavior)) < 0)) {
        behavior->ClearChart();
      }
    }
  }
  if (auto behaviors = current) {
    auto self = std::static_pointer_cast<KrChart>(chart.weak_from_this().lock());
    for (const auto& behavior : behaviors->Items())
      if (behavior && self) behavior->SetChart(self);
  }
}

void KrChart::SyncSeriesMirror(xf::RefObject&, const xf::NotifyCollectionChangedEventArgs& e) {
  FollowMirror(*this, e, Series(), seriesMirror_);
  GiveContextToItemsWithout(*this, Series());
}

void KrChart::SyncTechnicalIndicatorsMirror(xf::RefObject&,
                                            const xf::NotifyCollectionChangedEventArgs& e) {
  FollowMirror(*this, e, TechnicalIndicators(), indicatorsMirror_);
  GiveContextToItemsWithout(*this, TechnicalIndicators());
}

void KrChart::SyncChartBehaviorsMirror(xf::RefObject&,
                                       const xf::NotifyCollectionChangedEventArgs& e) {
  auto self = std::static_pointer_cast<KrChart>(weak_from_this().lock());
  auto forget = [&](const xf::Object& item) {
    // Stored directly: the behaviour's setter would take it out of this very collection again.
    auto behavior = item.As<std::shared_ptr<ChartBehavior>>();
    if (behavior && behavior->Chart().get() == this) behavior->ClearChart();
  };
  if (e.OldItems())
    for (const auto& item : *e.OldItems())
      forget(item);
  if (e.Action() == xf::NotifyCollectionChangedAction::Reset && behaviorsMirror_) {
    auto current = ChartBehaviors();
    for (const auto& behavior : behaviorsMirror_->Items())
      if (!current || current->IndexOf(xf::Object(behavior)) < 0) forget(xf::Object(behavior));
  }
  if (e.NewItems() && self)
    for (const auto& item : *e.NewItems())
      if (auto behavior = item.As<std::shared_ptr<ChartBehavior>>()) behavior->SetChart(self);
  FollowMirror(*this, e, ChartBehaviors(), behaviorsMirror_);
  GiveContextToItemsWithout(*this, ChartBehaviors());
}

void KrChart::OnBindingContextChanged() {
  auto push = [this](const auto& collection) {
    if (!collection) return;
    for (const auto& item : collection->Items())
      PushBindingContext(*this, item.get());
  };
  push(Series());
  push(ChartBehaviors());
  push(TechnicalIndicators());
  PushBindingContext(*this, PrimaryAxis().get());
  PushBindingContext(*this, SecondaryAxis().get());
  PushBindingContext(*this, Title().get());
  PushBindingContext(*this, Legend().get());
  PushBindingContext(*this, ColorModel().get());
  xf::View::OnBindingContextChanged();
}

void KrChart::Dispose() {
  if (auto child = Title()) child->Dispose();
  if (auto child = ColorModel()) child->Dispose();
  if (auto child = PrimaryAxis()) child->Dispose();
  if (auto child = SecondaryAxis()) child->Dispose();
  if (auto child = Legend()) child->Dispose();
  auto disposeAll = [](const auto& collection) {
    if (!collection) return;
    for (const auto& item : collection->Items())
      if (item) item->Dispose();
  };
  disposeAll(Series());
  disposeAll(TechnicalIndicators());
  disposeAll(ChartBehaviors());
}

xf::SizeRequest KrChart::OnMeasure(double width, double height) {
  if (!std::isfinite(width) || !std::isfinite(height)) {
    const xf::SizeRequest base = xf::View::OnMeasure(width, height);
    width = base.Request.Width;
    height = base.Request.Height;
  }
  xf::Size size{width, height};
  auto parent = Parent();
  if (auto* stack = dynamic_cast<xf::StackLayout*>(parent.get())) {
    size = stack->Orientation() == xf::StackOrientation::Horizontal ? xf::Size{0, height}
                                                                    : xf::Size{width, 0};
  } else if (auto* scroll = dynamic_cast<xf::ScrollView*>(parent.get())) {
    size = scroll->Orientation() == xf::ScrollOrientation::Horizontal ? xf::Size{0, height}
                                                                      : xf::Size{width, 0};
  }
  return xf::SizeRequest{size, size};
}

void KrChart::SaveAsImage(const std::string& fileName) {
  // A chart not shown has no engine chart yet: the platform draws the chart itself off-screen,
  // rather than the call saving nothing and returning as if it had.
  const xf::Object peer = NativePeer();
  PlatformService()->SaveChartAsImage(
      fileName, peer.IsNull()
                    ? xf::Object(std::static_pointer_cast<KrChart>(weak_from_this().lock()))
                    : peer);
}

xf::Object KrChart::GetNativeView() {
  return PlatformService()->ConvertViewToNative(
      std::static_pointer_cast<xf::View>(weak_from_this().lock()));
}

double KrChart::ConvertAxisValue(ChartAxis& axis, double value) {
  return PlatformService()->ConvertChartValue(axis, NativePeer(), value);
}

double KrChart::ConvertAxisPoint(ChartAxis& axis, double x, double y) {
  return PlatformService()->ConvertChartPoint(axis, NativePeer(), x, y);
}

namespace {
const bool KrChartRegistered = [] {
  RegisterModelType<KrChart, xf::View>("KrChart");
  xf::TypeRegistry::Extend<KrChart>()
      .Method("SetNativePeer", &KrChart::SetNativePeer, false)
      .Method("Dispose", &KrChart::Dispose, false)
      .Method("RaisePanStarting", &KrChart::RaisePanStarting, false)
      .Method("RaiseZoomStarting", &KrChart::RaiseZoomStarting, false)
      .Method("RaiseZoomChanging", &KrChart::RaiseZoomChanging, false)
      .Method("RaiseZoomed", &KrChart::RaiseZoomed, false)
      .Method("RaiseSelectionZoomStarting", &KrChart::RaiseSelectionZoomStarting, false)
      .Method("RaiseSelectionZoomChanging", &KrChart::RaiseSelectionZoomChanging, false)
      .Method("RaiseSelectionZoomed", &KrChart::RaiseSelectionZoomed, false)
      .Method("RaiseZoomReset", &KrChart::RaiseZoomReset, false)
      .Method("RaiseSelectionChanging", &KrChart::RaiseSelectionChanging, false)
      .Method("RaiseSelectionChanged", &KrChart::RaiseSelectionChanged, false);
  return true;
}();
}  // namespace

}  // namespace Kestrune::KrChart::XForms
