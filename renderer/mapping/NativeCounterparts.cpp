/*
 * Makes the engine axes and strip lines that stand behind model objects and keeps them, and the
 * engine colour model, in step with later model changes. Creation asks the kind table for an
 * engine object, replays the recorded names onto it, and leaves a peer and handlers in the chart's
 * context. A change handler then finds the engine object through that peer and maps the one
 * changed name. Strip-line collections work the same way, except that their peer is the engine
 * axis their lines belong to. Releasing takes handlers off but leaves peers stored, so a stored
 * peer alone does not mean that the object is still followed.
 */
#include "renderer/mapping/NativeCounterparts.h"

#include "binding/generated/AxesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/ChartColorModel.h"
#include "model/chart/ChartStripLine.h"
#include "model/chart/RangeAxisBase.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NumberFormatter.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/RendererConstants.h"
#include "renderer/mapping/AxisMapping.h"
#include "renderer/mapping/Mapping.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {

// A formatter that formats nothing, for axes whose labels need no format.
class PlainFormatter final : public plat::ns::Formatter {};

// The property name goes along so that the hook can tell which of the axis' styles is being let
// go. The fallback goes by the style object alone.
void ReleaseStyle(ChartContext& ctx, ChartAxis& axis, const xf::BindableProperty& property,
                  xf::BindableObject* style) {
  if (!style) return;
  if (Hooks().releaseAxisStyle)
    Hooks().releaseAxisStyle(ctx, axis, property.PropertyName(), *style);
  else
    ctx.Handlers().RemoveAllFrom(*style);
}

void OnAxisPropertyChanged(ChartContext& ctx, xf::RefObject& sender,
                           const xf::PropertyChangedEventArgs& e) {
  auto* axis = dynamic_cast<ChartAxis*>(&sender);
  if (!axis) return;
  auto native = ctx.PeerAs<proxy::KRAxis>(axis);
  // An axis of no kind is followed too, but its peer is null, so its changes end here.
  if (!native || !AxisKinds().Accepts(*axis)) return;
  MapAxisProperty(ctx, e.PropertyName(), *axis, *native);
}

// Runs before the property changes, while the getters still answer the old style.
void OnAxisPropertyChanging(ChartContext& ctx, xf::RefObject& sender,
                            const xf::PropertyChangingEventArgs& e) {
  auto* axis = dynamic_cast<ChartAxis*>(&sender);
  if (!axis) return;
  const std::string& name = e.PropertyName();
  // The minor styles exist on range axes only, hence the cast. A range axis also runs through the
  // chain below, which handles the styles it shares with every other axis; a name matches in one
  // place at most.
  if (auto* range = dynamic_cast<RangeAxisBase*>(axis)) {
    if (name == RangeAxisBase::MinorGridLineStyleProperty.PropertyName())
      ReleaseStyle(ctx, *range, RangeAxisBase::MinorGridLineStyleProperty,
                   range->MinorGridLineStyle().get());
    else if (name == RangeAxisBase::MinorTickStyleProperty.PropertyName())
      ReleaseStyle(ctx, *range, RangeAxisBase::MinorTickStyleProperty,
                   range->MinorTickStyle().get());
  }
  if (name == ChartAxis::TitleProperty.PropertyName())
    ReleaseStyle(ctx, *axis, ChartAxis::TitleProperty, axis->Title().get());
  else if (name == ChartAxis::AxisLineStyleProperty.PropertyName())
    ReleaseStyle(ctx, *axis, ChartAxis::AxisLineStyleProperty, axis->AxisLineStyle().get());
  else if (name == ChartAxis::LabelStyleProperty.PropertyName())
    ReleaseStyle(ctx, *axis, ChartAxis::LabelStyleProperty, axis->LabelStyle().get());
  else if (name == ChartAxis::MajorGridLineStyleProperty.PropertyName())
    ReleaseStyle(ctx, *axis, ChartAxis::MajorGridLineStyleProperty,
                 axis->MajorGridLineStyle().get());
  else if (name == ChartAxis::MajorTickStyleProperty.PropertyName())
    ReleaseStyle(ctx, *axis, ChartAxis::MajorTickStyleProperty, axis->MajorTickStyle().get());
  else if (name == ChartAxis::TrackballLabelStyleProperty.PropertyName())
    ReleaseStyle(ctx, *axis, ChartAxis::TrackballLabelStyleProperty,
                 axis->TrackballLabelStyle().get());
}

// The peer is looked up at each change, not captured when the handler is added, so a strip line
// that was given a new engine object is mapped onto the new one.
void OnStripLinePropertyChanged(ChartContext& ctx, xf::RefObject& sender,
                                const xf::PropertyChangedEventArgs& e) {
  auto* line = dynamic_cast<ChartStripLine*>(&sender);
  if (!line) return;
  auto native = ctx.PeerAs<proxy::KRChartStripLine>(line);
  if (native) MapStripLineProperty(ctx, e.PropertyName(), *line, *native);
}

void OnColorModelPropertyChanged(ChartContext& ctx, xf::RefObject& sender,
                                 const xf::PropertyChangedEventArgs& e) {
  auto* model = dynamic_cast<ChartColorModel*>(&sender);
  if (!model) return;
  auto native = ctx.PeerAs<proxy::KRChartColorModel>(model);
  if (native) MapChartColorModelProperty(ctx, e.PropertyName(), *model, native);
}

void OnStripLinesChanged(ChartContext& ctx, xf::RefObject& sender,
                         const xf::NotifyCollectionChangedEventArgs& e) {
  OnAxisStripLinesChanged(ctx, sender, e);
}

// Null for a missing or empty list and for an item that is not a strip line; the callers take null
// as nothing to add or remove.
std::shared_ptr<ChartStripLine> StripLineOf(
    const xf::NotifyCollectionChangedEventArgs::Items& items) {
  if (!items || items->empty()) return nullptr;
  return std::dynamic_pointer_cast<ChartStripLine>((*items)[0].Ref());
}

// Runs f on the collection under its concrete type, and not at all for any other object. Since f
// is compiled for both types, callers pass a generic lambda; the comma drops its result and
// answers true.
template <class F>
bool WithStripLineCollection(xf::RefObject& sender, F&& f) {
  if (auto* numerical = dynamic_cast<NumericalStripLineCollection*>(&sender))
    return f(*numerical), true;
  if (auto* dates = dynamic_cast<DateTimeStripLineCollection*>(&sender)) return f(*dates), true;
  return false;
}

// A line of no kind adds nothing to the engine axis, though CreateNativeStripLine has by then
// followed it and set its peer to null.
void AddStripLine(ChartContext& ctx, proxy::KRAxis& axis, ChartStripLine* line) {
  if (!line) return;
  auto native = CreateNativeStripLine(ctx, *line);
  if (native) axis.AddStripLine(native);
}

void RemoveStripLine(ChartContext& ctx, proxy::KRAxis& axis, ChartStripLine* line) {
  if (!line) return;
  // An old strip line without an engine counterpart leaves the engine axis as it is.
  if (auto native = ctx.PeerAs<proxy::KRChartStripLine>(line)) axis.RemoveStripLine(native);
}

}  // namespace

std::shared_ptr<proxy::KRAxis> GetOrCreateNativeCounterpart(ChartContext& ctx, ChartAxis* axis) {
  if (!axis) return nullptr;
  // A stored engine axis counts only while this chart follows the axis: one the chart let go of
  // (or one of another chart) answered again would no longer hear the axis' changes. One whose
  // proxy the application disposed wraps nothing any more: a slot given it would refuse it, so
  // the axis gets a fresh engine axis as a disposed model axis does.
  if (auto existing = ctx.PeerAs<proxy::KRAxis>(axis);
      existing && existing->HasHandle() &&
      ctx.Handlers().Contains(*axis, axis->PropertyChanged(), kOnAxisPropertyChanged))
    return existing;
  // Null when the axis has no registered kind, or when its kind makes something other than an
  // engine axis.
  auto native = std::dynamic_pointer_cast<proxy::KRAxis>(AxisKinds().Make(ctx, *axis));
  // On a first request the replay runs before the forwarders are added, so a property change
  // raised meanwhile is not mapped a second time through them.
  if (native) Replay(ctx, AxisRows(), *axis, *native);
  // One pair of forwarders per axis and chart, however often an axis of no kind is asked for.
  ctx.Handlers().Add(*axis, axis->PropertyChanged(), kOnAxisPropertyChanged,
                     ctx.Bind(&OnAxisPropertyChanged));
  ctx.Handlers().Add(*axis, axis->PropertyChanging(), kOnAxisPropertyChanging,
                     ctx.Bind(&OnAxisPropertyChanging));
  // Storing null matters as well: it replaces an engine axis kept from an earlier request, so
  // OnAxisPropertyChanged cannot map onto the old one.
  ctx.SetPeer(axis, native ? xf::Object(native) : xf::Object());
  return native;
}

// Releases the styles the axis holds now. Those replaced while the axis was followed were already
// released by OnAxisPropertyChanging.
void UnhookAxisStyles(ChartContext& ctx, ChartAxis* axis) {
  if (!axis) return;
  if (auto* range = dynamic_cast<RangeAxisBase*>(axis)) {
    ReleaseStyle(ctx, *range, RangeAxisBase::MinorGridLineStyleProperty,
                 range->MinorGridLineStyle().get());
    ReleaseStyle(ctx, *range, RangeAxisBase::MinorTickStyleProperty, range->MinorTickStyle().get());
  }
  ReleaseStyle(ctx, *axis, ChartAxis::TitleProperty, axis->Title().get());
  ReleaseStyle(ctx, *axis, ChartAxis::AxisLineStyleProperty, axis->AxisLineStyle().get());
  ReleaseStyle(ctx, *axis, ChartAxis::LabelStyleProperty, axis->LabelStyle().get());
  ReleaseStyle(ctx, *axis, ChartAxis::MajorGridLineStyleProperty, axis->MajorGridLineStyle().get());
  ReleaseStyle(ctx, *axis, ChartAxis::MajorTickStyleProperty, axis->MajorTickStyle().get());
  ReleaseStyle(ctx, *axis, ChartAxis::TrackballLabelStyleProperty,
               axis->TrackballLabelStyle().get());
}

// The peer stays stored. Taking off the PropertyChanged forwarder is what makes
// GetOrCreateNativeCounterpart build a new engine axis at the next request, because it looks for
// that handler before it reuses a peer.
void UnhookAxis(ChartContext& ctx, ChartAxis* axis) {
  if (!axis) return;
  UnhookAxisStyles(ctx, axis);
  ReleaseAxisStripLines(ctx, *axis);
  ctx.Handlers().Remove(*axis, axis->PropertyChanged(), kOnAxisPropertyChanged);
  ctx.Handlers().Remove(*axis, axis->PropertyChanging(), kOnAxisPropertyChanging);
}

// A null axis fails every cast and gets the plain formatter, so the result is never null on that
// account.
std::shared_ptr<plat::ns::Formatter> CreateDefaultAxisLabelFormatter(const proxy::KRAxis* axis) {
  if (dynamic_cast<const proxy::KRDateTimeAxis*>(axis)) {
    auto formatter = std::make_shared<plat::ns::DateFormatter>();
    formatter->setDateFormat(RendererConstants::AxisDateFormat);
    return formatter;
  }
  if (dynamic_cast<const proxy::KRNumericalAxis*>(axis) ||
      dynamic_cast<const proxy::KRLogarithmicAxis*>(axis)) {
    return plat::ns::NumberFormatter::make(RendererConstants::AxisNumberFormat);
  }
  return std::make_shared<PlainFormatter>();
}

void FollowStripLines(ChartContext& ctx, xf::RefObject* collection,
                      const std::shared_ptr<proxy::KRAxis>& axis) {
  if (!collection) return;
  WithStripLineCollection(*collection, [&](auto& c) {
    // A collection change names only the collection as its sender, so the engine axis is stored as
    // the collection's peer for OnAxisStripLinesChanged to find. With a null axis the collection
    // is still followed, but its changes do nothing until an engine axis is stored.
    ctx.SetPeer(&c, axis ? xf::Object(axis) : xf::Object());
    ctx.Handlers().Add(c, c.CollectionChanged(), kOnAxisStripLinesChanged,
                       ctx.Bind(&OnStripLinesChanged));
  });
}

// Takes off the handler only; the engine axis remains the collection's peer until FollowStripLines
// stores another.
void UnfollowStripLines(ChartContext& ctx, xf::RefObject* collection) {
  if (!collection) return;
  WithStripLineCollection(*collection, [&](auto& c) {
    ctx.Handlers().Remove(c, c.CollectionChanged(), kOnAxisStripLinesChanged);
  });
}

void OnAxisStripLinesChanged(ChartContext& ctx, xf::RefObject& sender,
                             const xf::NotifyCollectionChangedEventArgs& change) {
  auto axis = ctx.PeerAs<proxy::KRAxis>(&sender);
  if (!axis) return;
  auto newLine = StripLineOf(change.NewItems());
  auto oldLine = StripLineOf(change.OldItems());
  using Action = xf::NotifyCollectionChangedAction;
  switch (change.Action()) {
    case Action::Add:
      AddStripLine(ctx, *axis, newLine.get());
      break;
    case Action::Remove:
      // A line without an engine counterpart is still unhooked, since CreateNativeStripLine
      // follows such lines too.
      if (oldLine) {
        RemoveStripLine(ctx, *axis, oldLine.get());
        UnhookStripLine(ctx, *oldLine);
      }
      break;
    case Action::Replace:
    case Action::Move:
      if (oldLine) {
        // Unhooking first does not hinder the removal: UnhookStripLine itself leaves the peer by
        // which RemoveStripLine finds the engine line.
        UnhookStripLine(ctx, *oldLine);
        RemoveStripLine(ctx, *axis, oldLine.get());
      }
      // Must come after the removal. When a line is moved, the same object can be both old and
      // new, and adding it makes a new engine line that overwrites the peer; the old engine line
      // could then no longer be found and would stay on the axis.
      AddStripLine(ctx, *axis, newLine.get());
      break;
    case Action::Reset:
      WithStripLineCollection(sender, [&](auto& c) {
        // A reset does not list the lines that went, so they come from the collection's own
        // record. After clearing three lines, all three are unhooked here, and a single
        // ClearStripLines then empties the engine axis. Without a record only the engine axis is
        // cleared.
        if (auto known = c.ItemsBeforeClear()) {
          // Copied first: unhooking runs no model code, but the list is the model's.
          auto lines = known->Items();
          for (const auto& line : lines)
            if (line) UnhookStripLine(ctx, *line);
          // Emptied so that the next reset does not unhook the same lines again, by which time
          // they may have been added elsewhere.
          known->Clear();
        }
      });
      axis->ClearStripLines();
      break;
  }
}

// Makes a new engine line at every call, unlike GetOrCreateNativeCounterpart, and overwrites the
// peer. A caller that still has the previous engine line on an axis must remove it first.
std::shared_ptr<proxy::KRChartStripLine> CreateNativeStripLine(ChartContext& ctx,
                                                               ChartStripLine& line) {
  auto made = StripLineKinds().Make(ctx, line);
  auto native = std::dynamic_pointer_cast<proxy::KRChartStripLine>(made);
  if (native) Replay(ctx, StripLineRows(), line, *native);
  ctx.SetPeer(&line, native ? xf::Object(native) : xf::Object());
  HookStripLine(ctx, line);
  return native;
}

void HookStripLine(ChartContext& ctx, ChartStripLine& line) {
  ctx.Handlers().Add(line, line.PropertyChanged(), kOnStripLinePropertyChanged,
                     ctx.Bind(&OnStripLinePropertyChanged));
}

void UnhookStripLine(ChartContext& ctx, ChartStripLine& line) {
  if (const auto& children = Hooks().unhookStripLineChildren) children(ctx, line);
  ctx.Handlers().Remove(line, line.PropertyChanged(), kOnStripLinePropertyChanged);
}

void MapChartColorModelProperty(ChartContext& ctx, std::string_view name, ChartColorModel& model,
                                const std::shared_ptr<proxy::KRChartColorModel>& native) {
  if (!native) return;
  if (name == ChartColorModel::PaletteProperty.PropertyName()) {
    const int palette = static_cast<int>(model.Palette());
    // A palette of 4 is passed on; 5 or -1 leaves the engine palette as it was.
    if (palette >= 0 && palette <= 4) native->SetPalette(palette);
  } else if (name == ChartColorModel::CustomColorsProperty.PropertyName()) {
    // An empty list is not the same as null: it sets an empty list of engine colours, while null
    // keeps the present ones.
    if (auto colors = model.CustomColors()) {
      std::vector<std::shared_ptr<proxy::UIColor>> converted;
      converted.reserve(colors->Items().size());
      for (const auto& color : colors->Items())
        converted.push_back(ToUIColor(color));
      native->SetCustomColors(converted);
    }
  }
  // Reached for names that map nothing as well. This peer is what OnColorModelPropertyChanged
  // looks up, so later changes have no effect until one call here has stored it.
  ctx.SetPeer(&model, xf::Object(native));
}

// Adds the handler only and maps no present value; the engine colour model must come from
// MapChartColorModelProperty.
void HookColorModel(ChartContext& ctx, ChartColorModel& model) {
  ctx.Handlers().Add(model, model.PropertyChanged(), kOnColorModelPropertyChanged,
                     ctx.Bind(&OnColorModelPropertyChanged));
}

void UnhookColorModel(ChartContext& ctx, ChartColorModel& model) {
  ctx.Handlers().Remove(model, model.PropertyChanged(), kOnColorModelPropertyChanged);
}

}  // namespace Kestrune::KrChart::XForms::iOS
