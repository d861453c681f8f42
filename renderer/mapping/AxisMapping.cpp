/*
 * Carries chart axis properties from the model to the engine axis, one property name at a time.
 * Registered names lead to MapAxisOfKind, which finds the kind of the model axis and tries its row
 * tables from the most specific to the general one. Style-valued names go through MapStyleSlot,
 * which applies defaults, replays the recorded names and follows the model style for later
 * changes; strip lines are rebuilt and followed in a similar way. Who follows what is kept in the
 * context's state, and the Release functions take it down again.
 */
#include "renderer/mapping/AxisMapping.h"
#include "renderer/mapping/MappingValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "binding/UIColor.h"
#include "binding/generated/AxesProxies.h"
#include "binding/generated/BehaviorsProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/ChartStripLine.h"
#include "model/chart/RangeAxisBase.h"
#include "platform/forms/ValueTypes.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/ModelAccess.h"
#include "renderer/core/NullHandleProxies.h"
#include "renderer/core/RendererConstants.h"
#include "renderer/mapping/Mapping.h"
#include "renderer/mapping/MappingValues.h"
#include "renderer/mapping/NativeCounterparts.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace axis_mapping {

using Ctx = ChartContext;
namespace RC = RendererConstants;

// The key under which Follow adds the style handler and DropSlot removes it; both have to use the
// same text, or the handler would stay on a style that no slot follows.
constexpr std::string_view kOnAxisStylePropertyChanged = "OnAxisStylePropertyChanged";

using MappingValues::ToFloat;

// The engine's automatic setting is no value at all.
plat::ns::Value NumberOrNil(const std::optional<double>& v) {
  return v ? plat::ns::Value::number(*v) : plat::ns::Value();
}
// The date goes through ToNSDate and is passed as seconds since 1970. An empty optional gives an
// empty value, so clearing Minimum or Maximum in the model puts the engine back on its automatic
// range.
plat::ns::Value DateOrNil(const std::optional<xf::DateTime>& v) {
  return v ? plat::ns::Value::date(ToNSDate(*v).secondsSince1970) : plat::ns::Value();
}

// One object built on the first call and shared by the tick, grid line and axis line defaults at
// the end of the file.
const xf::Color& LineColor() {
  static const xf::Color color = xf::Color::FromRgb(184, 184, 184);
  return color;
}

// --- Which engine style object an axis property stands for -------------------------------

// The axis' own style object for a style-valued property; null for any other name.
std::shared_ptr<proxy::NSObject> EngineStyle(proxy::KRAxis& native, std::string_view property) {
  // The names tested here and in ModelStyle have to match: a name known to one function alone is
  // either skipped by MapStyleSlot or treated as a slot without a model style.
  if (property == ChartAxis::TitleProperty.PropertyName()) return native.Title();
  if (property == ChartAxis::AxisLineStyleProperty.PropertyName()) return native.AxisLineStyle();
  if (property == ChartAxis::LabelStyleProperty.PropertyName()) return native.LabelStyle();
  if (property == ChartAxis::MajorGridLineStyleProperty.PropertyName())
    return native.MajorGridLineStyle();
  if (property == ChartAxis::MajorTickStyleProperty.PropertyName()) return native.MajorTickStyle();
  if (property == ChartAxis::TrackballLabelStyleProperty.PropertyName())
    return native.TrackballLabelStyle();
  // Minor grid lines and minor ticks exist on range axes alone, so their names give null for an
  // axis of another class.
  if (auto* range = dynamic_cast<proxy::KRRangeAxisBase*>(&native)) {
    if (property == RangeAxisBase::MinorGridLineStyleProperty.PropertyName())
      return range->MinorGridLineStyle();
    if (property == RangeAxisBase::MinorTickStyleProperty.PropertyName())
      return range->MinorTickStyle();
  }
  return nullptr;
}

// The model style an axis holds under a style-valued property.
xf::BindableObject* ModelStyle(ChartAxis& axis, std::string_view property) {
  // The returned pointer owns nothing; it is good as long as the axis, or someone else, holds the
  // style. Null means the slot is empty or the name is not a style's.
  if (property == ChartAxis::TitleProperty.PropertyName()) return axis.Title().get();
  if (property == ChartAxis::AxisLineStyleProperty.PropertyName())
    return axis.AxisLineStyle().get();
  if (property == ChartAxis::LabelStyleProperty.PropertyName()) return axis.LabelStyle().get();
  if (property == ChartAxis::MajorGridLineStyleProperty.PropertyName())
    return axis.MajorGridLineStyle().get();
  if (property == ChartAxis::MajorTickStyleProperty.PropertyName())
    return axis.MajorTickStyle().get();
  if (property == ChartAxis::TrackballLabelStyleProperty.PropertyName())
    return axis.TrackballLabelStyle().get();
  if (auto* range = dynamic_cast<RangeAxisBase*>(&axis)) {
    if (property == RangeAxisBase::MinorGridLineStyleProperty.PropertyName())
      return range->MinorGridLineStyle().get();
    if (property == RangeAxisBase::MinorTickStyleProperty.PropertyName())
      return range->MinorTickStyle().get();
  }
  return nullptr;
}

// Decides between the two style mappers in MapOneStyleName: titles go to MapTitleProperty, the
// other styles to MapStyleProperty.
bool IsTitle(std::string_view property) {
  return property == ChartAxis::TitleProperty.PropertyName();
}

// The numeric-axis flag of an axis' label style: labels of numbers, not dates, by default. A
// logarithmic axis shows numbers too: without the flag, a label format set back to none would
// format its values as dates.
bool IsNumeric(const ChartAxis& axis) {
  return dynamic_cast<const NumericalAxis*>(&axis) != nullptr ||
         dynamic_cast<const LogarithmicAxis*>(&axis) != nullptr;
}

// --- Styles that follow their model style ------------------------------------------------
//
// One model style object may be held by several axes of a chart (a shared resource), so a
// change of it is mapped onto every engine style replayed from it, not only onto the last one
// (its peer). Each axis slot that replayed the style is one target; a target names the axis
// and the property, and the engine style is looked up when a change arrives, so a target never
// outlives the engine axis it stands for.

struct StyleTarget {
  // The address serves for comparison, and may be dereferenced only after axisLife has been found
  // unexpired.
  const ChartAxis* axis;
  std::weak_ptr<void> axisLife;
  // An owned copy, since the name arrives as a view and the target is kept after the call that
  // made it.
  std::string property;

  bool Is(const ChartAxis& a, std::string_view p) const { return axis == &a && property == p; }
};

// One model style with the axis slots that replayed it. The entry does not keep the style alive:
// life tells whether the pointer still leads to the same object.
struct StyleFollower {
  xf::BindableObject* style;
  std::weak_ptr<void> life;
  std::vector<StyleTarget> targets;
};

struct AxisStyleFollowers {
  std::vector<StyleFollower> followers;

  // The result points into the vector, so adding or erasing followers invalidates it. That is why
  // Follow runs DropSlot before it calls this.
  StyleFollower* Find(const xf::BindableObject& style) {
    for (auto& f : followers)
      if (f.style == &style && !f.life.expired()) return &f;
    return nullptr;
  }
};

// Maps one recorded or changed name of a model style onto one engine style. Both the first replay
// in MapStyleSlot and later changes in OnAxisStylePropertyChanged come through here, so the two
// treat a name alike. The axis supplies the numeric flag, and the slot's property selects the
// mapper.
void MapOneStyleName(Ctx& ctx, std::string_view name, xf::BindableObject& style,
                     const ChartAxis& axis, std::string_view property, proxy::NSObject& native) {
  if (IsTitle(property))
    MapTitleProperty(ctx, name, style, native);
  else
    MapStyleProperty(ctx, name, style, native, IsNumeric(axis));
  // Each style mapper registers its engine style as the model style's peer at its end.
  ctx.SetPeer(&style, native.shared_from_this());
}

// Passes a change of a model style on to each slot that follows it. If two axes share one label
// style, its follower has two targets, and a new text colour is mapped twice, once onto each axis'
// engine label style.
void OnAxisStylePropertyChanged(Ctx& ctx, xf::RefObject& sender,
                                const xf::PropertyChangedEventArgs& e) {
  auto* style = dynamic_cast<xf::BindableObject*>(&sender);
  if (!style) return;
  StyleFollower* follower = ctx.State<AxisStyleFollowers>().Find(*style);
  if (!follower) return;
  // Copied: mapping runs no model code that could change the targets, but stays safe if it did.
  const std::vector<StyleTarget> targets = follower->targets;
  for (const StyleTarget& target : targets) {
    // Has to come before the pointer is used below; targets of dead axes are not removed here but
    // in DropSlot or ReleaseStyleOf.
    if (target.axisLife.expired()) continue;
    // The target keeps the axis as const because mapping a style does not change it; ModelStyle
    // needs a non-const axis for its lookup.
    auto* axis = const_cast<ChartAxis*>(target.axis);
    // A slot that holds another style by now changes nothing.
    if (ModelStyle(*axis, target.property) != style) continue;
    // Looked up on each change, so an axis that has received another engine axis since the replay
    // is served through its current peer.
    auto native = ctx.PeerAs<proxy::KRAxis>(axis);
    if (!native) continue;
    if (auto engineStyle = EngineStyle(*native, target.property))
      MapOneStyleName(ctx, e.PropertyName(), *style, *axis, target.property, *engineStyle);
  }
}

// Takes the axis slot off every style it follows but `keep`; a style no slot follows any more
// loses its handler.
void DropSlot(Ctx& ctx, const ChartAxis& axis, std::string_view property,
              const xf::BindableObject* keep) {
  // Works in two passes. The first takes this slot, and slots of axes that have gone, off the
  // other followers and removes handlers that lost their last target; the second erases the
  // emptied entries. The handler removal needs the style pointer from the entry, so the erasing
  // must come second. A null keep takes the slot off all styles.
  auto& followers = ctx.State<AxisStyleFollowers>().followers;
  for (auto& f : followers) {
    if (f.style == keep) continue;
    std::erase_if(f.targets, [&](const StyleTarget& t) { return t.Is(axis, property); });
    std::erase_if(f.targets, [](const StyleTarget& t) { return t.axisLife.expired(); });
    // The lifetime test comes before the style is dereferenced; a style that has gone has no
    // handler left to remove.
    if (f.targets.empty() && !f.life.expired())
      ctx.Handlers().Remove(*f.style, f.style->PropertyChanged(), kOnAxisStylePropertyChanged);
  }
  // The kept entry survives even with no targets, because Follow is about to add the slot to it.
  std::erase_if(followers, [&](const StyleFollower& f) {
    return f.style != keep && (f.targets.empty() || f.life.expired());
  });
}

// Makes the slot follow this style and no other. When an axis' LabelStyle changes from one style
// to a second, the slot first leaves the first style's follower, which loses its handler if no
// other slot uses it, and then joins the second's.
void Follow(Ctx& ctx, xf::BindableObject& style, const ChartAxis& axis, std::string_view property) {
  DropSlot(ctx, axis, property, &style);
  auto& state = ctx.State<AxisStyleFollowers>();
  StyleFollower* follower = state.Find(style);
  if (!follower) {
    // An entry of a style that has gone may share its address.
    std::erase_if(state.followers, [&](const StyleFollower& f) { return f.style == &style; });
    // Starts without targets; the slot is added below, on the same path as for a style that other
    // slots already follow.
    state.followers.push_back({&style, style.Lifetime(), {}});
    follower = &state.followers.back();
  }
  // Mapping the same property again must not list the slot twice, or each change of the style
  // would be mapped onto the same engine style twice.
  const bool known = std::any_of(follower->targets.begin(), follower->targets.end(),
                                 [&](const StyleTarget& t) { return t.Is(axis, property); });
  if (!known) follower->targets.push_back({&axis, axis.Lifetime(), std::string(property)});
  ctx.Handlers().Add(style, style.PropertyChanged(), kOnAxisStylePropertyChanged,
                     ctx.Bind(&OnAxisStylePropertyChanged));
}

// Ends one slot's use of a style. While other slots remain, it stops after removing the target and
// leaves the handler in place. With the last slot gone, or with no follower found, it removes all
// of this context's handlers on the style, not just the one added by Follow.
void ReleaseStyleOf(Ctx& ctx, ChartAxis& axis, std::string_view property,
                    xf::BindableObject& style) {
  auto& followers = ctx.State<AxisStyleFollowers>().followers;
  if (StyleFollower* follower = ctx.State<AxisStyleFollowers>().Find(style)) {
    std::erase_if(follower->targets, [&](const StyleTarget& t) {
      return t.Is(axis, property) || t.axisLife.expired();
    });
    if (!follower->targets.empty()) return;
  }
  // No slot of the chart follows the style any more: the chart keeps no handler on it.
  ctx.Handlers().RemoveAllFrom(style);
  // Compares addresses without the lifetime, so a stale entry at the same address goes too.
  std::erase_if(followers, [&](const StyleFollower& f) { return f.style == &style; });
}

// The steps every style-valued name takes: the engine style gets the renderer's defaults, then
// (for a model style) the model style's recorded names, and follows it from then on.
template <class N>
void MapStyleSlot(Ctx& ctx, ChartAxis& axis, proxy::KRAxis& native,
                  const xf::BindableProperty& property, void (*defaults)(N&)) {
  // N is deduced from the defaults function passed in, so the row that names the property also
  // fixes the engine style class expected here.
  const std::string& name = property.PropertyName();
  auto engineStyle = std::dynamic_pointer_cast<N>(EngineStyle(native, name));
  // A missing engine style, or one that is not an N, ends the mapping before the model style is
  // followed.
  if (!engineStyle) return;
  // The engine style object is reused when the model gets a new style, so the defaults have to
  // come before the replay: they clear what the former style had set and the new one does not
  // record.
  defaults(*engineStyle);
  xf::BindableObject* style = ModelStyle(axis, name);
  if constexpr (std::is_same_v<N, proxy::KRAxisLabelStyle>) {
    // Category axes are left out and keep the formatter they have; the other axes get the default
    // one, made for this engine axis. It has to be set before the replay below, so that a recorded
    // label format can still replace it.
    if (!dynamic_cast<proxy::KRCategoryAxis*>(&native))
      engineStyle->SetLabelFormatter(CreateDefaultAxisLabelFormatter(&native));
    if (auto* label = dynamic_cast<ChartAxisLabelStyle*>(style))
      label->SetIsNumericAxis(IsNumeric(axis));
  }
  if constexpr (std::is_same_v<N, proxy::KRAxisTickStyle>) {
    // The tick position is the axis' setting, not the style's: a new tick style keeps it.
    const int position = static_cast<int>(axis.TickPosition());
    // The defaults above have just set position 1, so a model value of 0 would be lost without
    // this line. Any other number leaves the default 1. It applies to major and minor ticks, which
    // share this engine class.
    if (position == 0 || position == 1) engineStyle->SetTickPosition(position);
  }
  // The defaults alone remain in force, and the null passed as keep removes the slot from whatever
  // style it followed before.
  if (!style) {
    // A slot without a model style follows none.
    DropSlot(ctx, axis, name, nullptr);
    return;
  }
  // A snapshot taken before the handler is attached and the peer set, so neither step can alter
  // the list being replayed.
  const auto names = GetPendingChanges(style);
  Follow(ctx, *style, axis, name);
  // Needed although MapOneStyleName also sets the peer: with no recorded names the loop below does
  // not run, and this call alone registers it.
  ctx.SetPeer(style, engineStyle);
  for (const auto& recorded : names)
    MapOneStyleName(ctx, recorded, *style, axis, name, *engineStyle);
}

// --- Strip lines ----------------------------------------------------------------------------

// Which strip-line collection each engine axis of a chart follows, so that a replaced
// collection's later changes no longer reach the axis.
struct FollowedStripLines {
  // Holds both objects weakly, so following a collection keeps neither the axis nor the collection
  // alive.
  struct Entry {
    const ChartAxis* axis;
    std::weak_ptr<void> axisLife;
    std::weak_ptr<xf::RefObject> collection;
  };
  std::vector<Entry> entries;
};

// Undoes what following a collection set up: the subscription to the collection, its peer, and the
// hooks on its single lines. Null lines are skipped here just as they are in MapStripLines.
template <class Collection>
void LetGoOfStripLines(Ctx& ctx, Collection& collection) {
  UnfollowStripLines(ctx, &collection);
  ctx.SetPeer(&collection, xf::Object());
  for (const auto& line : collection.Items())
    if (line) UnhookStripLine(ctx, *line);
}

// The entry stores the collection under its base class, so the concrete type has to be found
// again. An object of neither class is left as it is.
void LetGoOfCollection(Ctx& ctx, const std::shared_ptr<xf::RefObject>& collection) {
  if (auto numerical = std::dynamic_pointer_cast<NumericalStripLineCollection>(collection))
    LetGoOfStripLines(ctx, *numerical);
  else if (auto dates = std::dynamic_pointer_cast<DateTimeStripLineCollection>(collection))
    LetGoOfStripLines(ctx, *dates);
}

// Rebuilds the engine axis' strip lines from the collection and records which collection the axis
// follows. It is a full rebuild each time, not a merge: a collection of three lines, one of them
// null, leaves at most two engine strip lines, whatever was there before.
template <class Collection>
void MapStripLines(Ctx& ctx, ChartAxis& axis, proxy::KRAxis& native,
                   const std::shared_ptr<Collection>& collection) {
  auto& followed = ctx.State<FollowedStripLines>();
  // Must precede the search, which compares addresses only: an axis created at the address of one
  // that has gone would otherwise find the old entry.
  std::erase_if(followed.entries, [](const auto& e) { return e.axisLife.expired(); });
  auto entry = std::find_if(followed.entries.begin(), followed.entries.end(),
                            [&](const auto& e) { return e.axis == &axis; });
  if (entry != followed.entries.end()) {
    auto old = entry->collection.lock();
    // The same collection mapped again is not let go, since it is about to be followed anew.
    if (old && old != collection) LetGoOfCollection(ctx, old);
    // Removed in each case and added again at the end, so an axis has one entry at most, and none
    // once its collection is null.
    followed.entries.erase(entry);
  }
  // Comes before the null test, so setting the collection to null also empties the engine axis.
  native.ClearStripLines();
  if (!collection) return;
  // FollowStripLines takes shared ownership of the proxy, while this function has only a
  // reference.
  auto axisProxy = std::dynamic_pointer_cast<proxy::KRAxis>(native.shared_from_this());
  // A copy: creating engine strip lines runs no model code, but the list is the model's.
  const auto lines = collection->Items();
  for (const auto& line : lines) {
    if (!line) continue;
    // A line for which no engine object is made is left out, and the rest are still added.
    if (auto made = CreateNativeStripLine(ctx, *line)) native.AddStripLine(made);
  }
  FollowStripLines(ctx, collection.get(), axisProxy);
  followed.entries.push_back({&axis, axis.Lifetime(), collection});
}

// --- Mapper rows ------------------------------------------------------------------------------

template <class M, class N>
struct Row {
  // Points at the static property object, so the name is read when it is needed and not when the
  // table is built.
  const xf::BindableProperty* property;
  void (*map)(Ctx&, M&, N&);
};

// Runs the first row with the given name. True means that a row was found, not that the engine was
// changed: a ZoomPosition that is not a number still gives true, and the callers then try no
// further table.
template <class M, class N, size_t K>
bool MapRows(const std::array<Row<M, N>, K>& rows, Ctx& ctx, std::string_view name, M& model,
             N& native) {
  for (const auto& row : rows)
    if (row.property->PropertyName() == name) {
      row.map(ctx, model, native);
      return true;
    }
  return false;
}

using AxisRow = Row<ChartAxis, proxy::KRAxis>;
using RangeRow = Row<RangeAxisBase, proxy::KRRangeAxisBase>;

// Rows shared by all axis kinds, and the last table each kind's mapper tries. The array is built
// on the first call and lives until the program ends; its lambdas capture nothing, which lets them
// be stored as plain function pointers.
const auto& ChartAxisRows() {
  static const std::array rows{
      AxisRow{&ChartAxis::TitleProperty,
              [](Ctx& c, ChartAxis& m, proxy::KRAxis& n) {
                MapStyleSlot(c, m, n, ChartAxis::TitleProperty,
                             &ChartDefaultStyles::AxisTitleDefaults);
              }},
      AxisRow{&ChartAxis::AxisLineStyleProperty,
              [](Ctx& c, ChartAxis& m, proxy::KRAxis& n) {
                MapStyleSlot(c, m, n, ChartAxis::AxisLineStyleProperty,
                             &ChartDefaultStyles::AxisLineDefaults);
              }},
      AxisRow{&ChartAxis::LabelStyleProperty,
              [](Ctx& c, ChartAxis& m, proxy::KRAxis& n) {
                MapStyleSlot(c, m, n, ChartAxis::LabelStyleProperty,
                             &ChartDefaultStyles::AxisLabelDefaults);
              }},
      AxisRow{&ChartAxis::MajorGridLineStyleProperty,
              [](Ctx& c, ChartAxis& m, proxy::KRAxis& n) {
                MapStyleSlot(c, m, n, ChartAxis::MajorGridLineStyleProperty,
                             &ChartDefaultStyles::MajorGridLineDefaults);
              }},
      AxisRow{&ChartAxis::MajorTickStyleProperty,
              [](Ctx& c, ChartAxis& m, proxy::KRAxis& n) {
                MapStyleSlot(c, m, n, ChartAxis::MajorTickStyleProperty,
                             &ChartDefaultStyles::MajorTickDefaults);
              }},
      AxisRow{&ChartAxis::TrackballLabelStyleProperty,
              [](Ctx& c, ChartAxis& m, proxy::KRAxis& n) {
                MapStyleSlot(c, m, n, ChartAxis::TrackballLabelStyleProperty,
                             &ChartDefaultStyles::TrackballAxisLabelDefaults);
              }},
      AxisRow{&ChartAxis::IsVisibleProperty,
              [](Ctx&, ChartAxis& m, proxy::KRAxis& n) { n.SetVisible(m.IsVisible()); }},
      AxisRow{
          &ChartAxis::OpposedPositionProperty,
          [](Ctx&, ChartAxis& m, proxy::KRAxis& n) { n.SetOpposedPosition(m.OpposedPosition()); }},
      AxisRow{&ChartAxis::IsInversedProperty,
              [](Ctx&, ChartAxis& m, proxy::KRAxis& n) { n.SetIsInversed(m.IsInversed()); }},
      AxisRow{&ChartAxis::ShowMajorGridLinesProperty,
              [](Ctx&, ChartAxis& m, proxy::KRAxis& n) {
                n.SetShowMajorGridLines(m.ShowMajorGridLines());
              }},
      AxisRow{&ChartAxis::EnableAutoIntervalOnZoomingProperty,
              [](Ctx&, ChartAxis& m, proxy::KRAxis& n) {
                n.SetEnableAutoIntervalOnZooming(m.EnableAutoIntervalOnZooming());
              }},
      AxisRow{&ChartAxis::LabelRotationAngleProperty,
              [](Ctx&, ChartAxis& m, proxy::KRAxis& n) {
                n.SetLabelRotationAngle(ToFloat(m.LabelRotationAngle()));
              }},
      AxisRow{
          &ChartAxis::LabelExtentProperty,
          [](Ctx&, ChartAxis& m, proxy::KRAxis& n) { n.SetLabelExtent(ToFloat(m.LabelExtent())); }},
      AxisRow{&ChartAxis::AxisLineOffsetProperty,
              [](Ctx&, ChartAxis& m, proxy::KRAxis& n) {
                n.SetAxisLineOffset(ToFloat(m.AxisLineOffset()));
              }},
      AxisRow{
          &ChartAxis::PlotOffsetProperty,
          [](Ctx&, ChartAxis& m, proxy::KRAxis& n) { n.SetPlotOffset(ToFloat(m.PlotOffset())); }},
      // The engine keeps a zoom value that is not a number as it is; one that never was a
      // position leaves the engine's as it was.
      AxisRow{&ChartAxis::ZoomPositionProperty,
              [](Ctx&, ChartAxis& m, proxy::KRAxis& n) {
                if (std::isfinite(m.ZoomPosition())) n.SetZoomPosition(ToFloat(m.ZoomPosition()));
              }},
      AxisRow{&ChartAxis::ZoomFactorProperty,
              [](Ctx&, ChartAxis& m, proxy::KRAxis& n) {
                if (std::isfinite(m.ZoomFactor())) n.SetZoomFactor(ToFloat(m.ZoomFactor()));
              }},
      AxisRow{&ChartAxis::MaximumLabelsProperty,
              [](Ctx&, ChartAxis& m, proxy::KRAxis& n) {
                n.SetMaximumLabels(static_cast<float>(m.MaximumLabels()));
              }},
      // Not a number is the engine's "no auto-scrolling".
      AxisRow{&ChartAxis::AutoScrollingDeltaProperty,
              [](Ctx&, ChartAxis& m, proxy::KRAxis& n) {
                const auto delta = m.AutoScrollingDelta();
                n.SetAutoScrollingDelta(delta ? static_cast<double>(ToFloat(*delta))
                                              : std::numeric_limits<double>::quiet_NaN());
              }},
      AxisRow{&ChartAxis::LabelsIntersectActionProperty,
              [](Ctx&, ChartAxis& m, proxy::KRAxis& n) {
                // Unknown numbers fall back to 0 here: 1 and 2 pass, 3 becomes 0. The drawing mode
                // below differs, as an unknown number leaves the engine's setting alone.
                const int action = static_cast<int>(m.LabelsIntersectAction());
                n.SetLabelsIntersectAction(action == 1 || action == 2 ? action : 0);
              }},
      AxisRow{&ChartAxis::EdgeLabelsDrawingModeProperty,
              [](Ctx&, ChartAxis& m, proxy::KRAxis& n) {
                const int mode = static_cast<int>(m.EdgeLabelsDrawingMode());
                if (mode >= 0 && mode <= 3) n.SetEdgeLabelsDrawingMode(mode);
              }},
      AxisRow{&ChartAxis::TickPositionProperty,
              [](Ctx&, ChartAxis& m, proxy::KRAxis& n) {
                // The engine keeps the tick position on its tick styles, so one axis setting is
                // written to the major style and, on a range axis, to the minor one. MapStyleSlot
                // writes it again whenever a tick style is mapped, because the defaults reset it.
                const int position = static_cast<int>(m.TickPosition());
                if (position != 0 && position != 1) return;
                if (auto major = n.MajorTickStyle()) major->SetTickPosition(position);
                if (auto* range = dynamic_cast<proxy::KRRangeAxisBase*>(&n))
                  if (auto minor = range->MinorTickStyle()) minor->SetTickPosition(position);
              }},
      AxisRow{&ChartAxis::ShowTrackballLabelProperty,
              [](Ctx&, ChartAxis& m, proxy::KRAxis& n) {
                // The model has this flag on the axis, the engine on the trackball label style.
                // TrackballAxisLabelDefaults does not touch the visibility, so applying the
                // defaults for a new style keeps it.
                if (auto style = n.TrackballLabelStyle()) style->SetVisible(m.ShowTrackballLabel());
              }},
      AxisRow{&ChartAxis::NameProperty,
              [](Ctx&, ChartAxis& m, proxy::KRAxis& n) { n.SetName(m.Name()); }},
  };
  return rows;
}

// Rows that numerical, logarithmic and date-time axes have in common. Category axes do not come
// here, so their mapper answers false for these names.
const auto& RangeAxisBaseRows() {
  static const std::array rows{
      RangeRow{&RangeAxisBase::MinorTicksPerIntervalProperty,
               [](Ctx&, RangeAxisBase& m, proxy::KRRangeAxisBase& n) {
                 n.SetMinorTicksPerInterval(m.MinorTicksPerInterval());
               }},
      RangeRow{&RangeAxisBase::MinorGridLineStyleProperty,
               [](Ctx& c, RangeAxisBase& m, proxy::KRRangeAxisBase& n) {
                 MapStyleSlot(c, m, n, RangeAxisBase::MinorGridLineStyleProperty,
                              &ChartDefaultStyles::MinorGridLineDefaults);
               }},
      RangeRow{&RangeAxisBase::MinorTickStyleProperty,
               [](Ctx& c, RangeAxisBase& m, proxy::KRRangeAxisBase& n) {
                 MapStyleSlot(c, m, n, RangeAxisBase::MinorTickStyleProperty,
                              &ChartDefaultStyles::MinorTickDefaults);
               }},
      RangeRow{&RangeAxisBase::ShowMinorGridLinesProperty,
               [](Ctx&, RangeAxisBase& m, proxy::KRRangeAxisBase& n) {
                 n.SetShowMinorGridLines(m.ShowMinorGridLines());
               }},
      RangeRow{&RangeAxisBase::EdgeLabelsVisibilityModeProperty,
               [](Ctx&, RangeAxisBase& m, proxy::KRRangeAxisBase& n) {
                 // Modes 0 to 2 are passed on with the same number; any other leaves the engine's
                 // mode unchanged.
                 const int mode = static_cast<int>(m.EdgeLabelsVisibilityMode());
                 if (mode >= 0 && mode <= 2) n.SetEdgeLabelsVisibilityMode(mode);
               }},
  };
  return rows;
}

using CategoryRow = Row<CategoryAxis, proxy::KRCategoryAxis>;
// Tried before ChartAxisRows for a category axis. The interval becomes an empty value when the
// model has none, which returns the engine to its automatic interval.
const auto& CategoryAxisRows() {
  static const std::array rows{
      CategoryRow{&CategoryAxis::IntervalProperty,
                  [](Ctx&, CategoryAxis& m, proxy::KRCategoryAxis& n) {
                    n.SetInterval(NumberOrNil(m.Interval()));
                  }},
      CategoryRow{&CategoryAxis::LabelPlacementProperty,
                  [](Ctx&, CategoryAxis& m, proxy::KRCategoryAxis& n) {
                    // The number goes over unchanged, so the two enumerations have to agree on it.
                    n.SetLabelPlacement(static_cast<std::int32_t>(m.LabelPlacement()));
                  }},
      CategoryRow{&CategoryAxis::StripLinesProperty,
                  [](Ctx& c, CategoryAxis& m, proxy::KRCategoryAxis& n) {
                    // The collection's type decides which MapStripLines is instantiated; the
                    // followed collection is recorded per axis, whichever kind it is.
                    MapStripLines(c, m, n, m.StripLines());
                  }},
  };
  return rows;
}

// Model auto, none, round, normal, additional; the engine has additional before normal.
std::optional<std::int32_t> NumericalPaddingOf(NumericalPadding padding) {
  // The first three numbers are equal on both sides and the last two change places: normal, 3 in
  // the model, becomes 4, and additional, 4 in the model, becomes 3. Any other number gives no
  // value, and the row then leaves the engine's padding as it was.
  switch (static_cast<int>(padding)) {
    case 0:
    case 1:
    case 2:
      return static_cast<std::int32_t>(padding);
    case 3:
      return 4;
    case 4:
      return 3;
    default:
      return std::nullopt;
  }
}

using NumericalRow = Row<NumericalAxis, proxy::KRNumericalAxis>;
// Tried first for a numerical axis, before the range and general rows. Interval, Minimum and
// Maximum each go over as a number or as an empty value, so each can return to automatic without
// the others.
const auto& NumericalAxisRows() {
  static const std::array rows{
      NumericalRow{&NumericalAxis::IntervalProperty,
                   [](Ctx&, NumericalAxis& m, proxy::KRNumericalAxis& n) {
                     n.SetInterval(NumberOrNil(m.Interval()));
                   }},
      NumericalRow{&NumericalAxis::MinimumProperty,
                   [](Ctx&, NumericalAxis& m, proxy::KRNumericalAxis& n) {
                     n.SetMinimum(NumberOrNil(m.Minimum()));
                   }},
      NumericalRow{&NumericalAxis::MaximumProperty,
                   [](Ctx&, NumericalAxis& m, proxy::KRNumericalAxis& n) {
                     n.SetMaximum(NumberOrNil(m.Maximum()));
                   }},
      NumericalRow{&NumericalAxis::RangePaddingProperty,
                   [](Ctx&, NumericalAxis& m, proxy::KRNumericalAxis& n) {
                     if (auto padding = NumericalPaddingOf(m.RangePadding()))
                       n.SetRangePadding(*padding);
                   }},
      NumericalRow{&NumericalAxis::StripLinesProperty,
                   [](Ctx& c, NumericalAxis& m, proxy::KRNumericalAxis& n) {
                     MapStripLines(c, m, n, m.StripLines());
                   }},
  };
  return rows;
}

using LogarithmicRow = Row<LogarithmicAxis, proxy::KRLogarithmicAxis>;
// The same names as for a numerical axis, apart from the base in place of the range padding. The
// rows are separate because each table is typed to its own model and engine class.
const auto& LogarithmicAxisRows() {
  static const std::array rows{
      LogarithmicRow{&LogarithmicAxis::IntervalProperty,
                     [](Ctx&, LogarithmicAxis& m, proxy::KRLogarithmicAxis& n) {
                       n.SetInterval(NumberOrNil(m.Interval()));
                     }},
      LogarithmicRow{&LogarithmicAxis::MinimumProperty,
                     [](Ctx&, LogarithmicAxis& m, proxy::KRLogarithmicAxis& n) {
                       n.SetMinimum(NumberOrNil(m.Minimum()));
                     }},
      LogarithmicRow{&LogarithmicAxis::MaximumProperty,
                     [](Ctx&, LogarithmicAxis& m, proxy::KRLogarithmicAxis& n) {
                       n.SetMaximum(NumberOrNil(m.Maximum()));
                     }},
      // No base leaves the engine's.
      LogarithmicRow{&LogarithmicAxis::LogarithmicBaseProperty,
                     [](Ctx&, LogarithmicAxis& m, proxy::KRLogarithmicAxis& n) {
                       if (auto base = m.LogarithmicBase()) n.SetLogarithmicBase(*base);
                     }},
      LogarithmicRow{&LogarithmicAxis::StripLinesProperty,
                     [](Ctx& c, LogarithmicAxis& m, proxy::KRLogarithmicAxis& n) {
                       MapStripLines(c, m, n, m.StripLines());
                     }},
  };
  return rows;
}

// By member name: the model lists days to seconds, years, milliseconds; the engine's interval
// types end with milliseconds, years, and its delta types run from years down.
std::optional<std::int32_t> IntervalTypeOf(DateTimeIntervalType type) {
  // Indexed by the model's number. Only the last two differ: years, 6 in the model, gives 7, and
  // milliseconds, 7 in the model, gives 6.
  static constexpr std::array<std::int32_t, 8> engine{0, 1, 2, 3, 4, 5, 7, 6};
  const int v = static_cast<int>(type);
  // Guards the array index. A member added to the model's enumeration gives no value, and so no
  // change in the engine, until the array is extended.
  if (v < 0 || v >= static_cast<int>(engine.size())) return std::nullopt;
  return engine[static_cast<size_t>(v)];
}
// Almost all numbers move here: days, 1 in the model, gives 3, months, 4, gives 2, and years, 6,
// gives 1. As with IntervalTypeOf, a number outside the array gives no value and the row then sets
// nothing.
std::optional<std::int32_t> DeltaTypeOf(DateTimeDeltaType type) {
  // Model auto, days, hours, minutes, months, seconds, years, milliseconds.
  static constexpr std::array<std::int32_t, 8> engine{0, 3, 4, 5, 2, 6, 1, 7};
  const int v = static_cast<int>(type);
  if (v < 0 || v >= static_cast<int>(engine.size())) return std::nullopt;
  return engine[static_cast<size_t>(v)];
}

using DateTimeRow = Row<DateTimeAxis, proxy::KRDateTimeAxis>;
// Tried first for a date-time axis. Minimum and Maximum go over as dates through DateOrNil, while
// the interval is a plain number.
const auto& DateTimeAxisRows() {
  static const std::array rows{
      DateTimeRow{&DateTimeAxis::IntervalProperty,
                  [](Ctx&, DateTimeAxis& m, proxy::KRDateTimeAxis& n) {
                    n.SetInterval(NumberOrNil(m.Interval()));
                  }},
      DateTimeRow{&DateTimeAxis::MinimumProperty,
                  [](Ctx&, DateTimeAxis& m, proxy::KRDateTimeAxis& n) {
                    n.SetMinimum(DateOrNil(m.Minimum()));
                  }},
      DateTimeRow{&DateTimeAxis::MaximumProperty,
                  [](Ctx&, DateTimeAxis& m, proxy::KRDateTimeAxis& n) {
                    n.SetMaximum(DateOrNil(m.Maximum()));
                  }},
      DateTimeRow{&DateTimeAxis::IntervalTypeProperty,
                  [](Ctx&, DateTimeAxis& m, proxy::KRDateTimeAxis& n) {
                    if (auto type = IntervalTypeOf(m.IntervalType())) n.SetIntervalType(*type);
                  }},
      DateTimeRow{&DateTimeAxis::AutoScrollingDeltaTypeProperty,
                  [](Ctx&, DateTimeAxis& m, proxy::KRDateTimeAxis& n) {
                    if (auto type = DeltaTypeOf(m.AutoScrollingDeltaType()))
                      n.SetAutoScrollingDeltaType(*type);
                  }},
      DateTimeRow{&DateTimeAxis::RangePaddingProperty,
                  [](Ctx&, DateTimeAxis& m, proxy::KRDateTimeAxis& n) {
                    // Unlike the numerical padding, these four numbers are passed on without
                    // translation.
                    const int padding = static_cast<int>(m.RangePadding());
                    if (padding >= 0 && padding <= 3) n.SetRangePadding(padding);
                  }},
      DateTimeRow{&DateTimeAxis::StripLinesProperty,
                  [](Ctx& c, DateTimeAxis& m, proxy::KRDateTimeAxis& n) {
                    MapStripLines(c, m, n, m.StripLines());
                  }},
  };
  return rows;
}

// --- The kind table ---------------------------------------------------------------------------

template <class M, class N, bool (*Map)(Ctx&, std::string_view, M&, N&)>
bool MapKind(Ctx& ctx, std::string_view name, ChartAxis& axis, proxy::KRAxis& native) {
  auto* m = dynamic_cast<M*>(&axis);
  auto* n = dynamic_cast<N*>(&native);
  return m && n && Map(ctx, name, *m, *n);
}

// Makes one entry of the kind table: the model class name as text, a test for the class, a maker
// for a model axis, a maker for an engine axis, and the mapper wrapped by MapKind. The values are
// given by position, so their order has to follow the fields of AxisKind.
#define KR_AXIS_KIND(Model, Native, Mapper)                                                        \
  AxisKind {                                                                                       \
#Model,                                                                                        \
        [](const ChartAxis&                                                                        \
               a) { return dynamic_cast<const Model*>(&a) != nullptr; }, []() -> std::shared_ptr < \
                                                                                     ChartAxis>    \
    { return std::make_shared<Model>(); }, []() -> std::shared_ptr < proxy::KRAxis>                \
    { return std::make_shared<proxy::Native>(); }, &MapKind < Model, proxy::Native, &Mapper>       \
  }

// FindAxisKind takes the first entry that accepts the axis, and the test also accepts derived
// classes. A kind whose model class derives from another listed one would therefore have to stand
// before it.
const auto& Kinds() {
  static const std::array kinds{
      KR_AXIS_KIND(CategoryAxis, KRCategoryAxis, MapCategoryAxisProperty),
      KR_AXIS_KIND(NumericalAxis, KRNumericalAxis, MapNumericalAxisProperty),
      KR_AXIS_KIND(DateTimeAxis, KRDateTimeAxis, MapDateTimeAxisProperty),
      KR_AXIS_KIND(LogarithmicAxis, KRLogarithmicAxis, MapLogarithmicAxisProperty),
  };
  return kinds;
}

#undef KR_AXIS_KIND

// Adds the names not yet in the list. The result holds views, so the text has to stay with the
// static properties for as long as the lambdas registered in RegisterRows use it.
template <class Rows>
void CollectNames(const Rows& rows, std::vector<std::string_view>& names) {
  for (const auto& row : rows) {
    std::string_view name = row.property->PropertyName();
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
}

// The core makes engine axes and maps their names through its tables; the kind and every name
// of these mappers lead here.
void RegisterRows() {
  // An axis of no listed kind gives null, so no engine axis is made for it.
  AxisKinds().Add<ChartAxis>([](Ctx&, ChartAxis& axis) -> std::shared_ptr<proxy::NSObject> {
    const AxisKind* kind = FindAxisKind(axis);
    return kind ? kind->make() : nullptr;
  });
  // Several tables share names, such as Interval and StripLines, but each name is registered once.
  // The row added for it decides nothing itself: MapAxisOfKind sends Interval to CategoryAxisRows
  // for a category axis and to DateTimeAxisRows for a date-time axis.
  std::vector<std::string_view> names;
  CollectNames(ChartAxisRows(), names);
  CollectNames(RangeAxisBaseRows(), names);
  CollectNames(CategoryAxisRows(), names);
  CollectNames(NumericalAxisRows(), names);
  CollectNames(LogarithmicAxisRows(), names);
  CollectNames(DateTimeAxisRows(), names);
  for (std::string_view name : names)
    AxisRows().Add<ChartAxis, proxy::KRAxis>(
        name, [name](Ctx& ctx, ChartAxis& axis, proxy::KRAxis& native) {
          MapAxisOfKind(ctx, name, axis, native);
        });
  // Lets the core release a style through the hook instead of calling this file's function
  // directly.
  Hooks().releaseAxisStyle = &ReleaseAxisStyle;
}

}  // namespace axis_mapping

using axis_mapping::Ctx;

// Has to run before the core makes or maps an axis, since its tables get these kinds and names
// here.
void RegisterAxisRows() {
  axis_mapping::RegisterRows();
}

// The end of each kind's chain: false from here means that no table tried for the axis has the
// name.
bool MapChartAxisProperty(Ctx& ctx, std::string_view name, ChartAxis& axis, proxy::KRAxis& native) {
  return axis_mapping::MapRows(axis_mapping::ChartAxisRows(), ctx, name, axis, native);
}

// The || stops at the first table that knows the name, so a row for the more specific class takes
// precedence over a general one.
bool MapRangeAxisBaseProperty(Ctx& ctx, std::string_view name, RangeAxisBase& axis,
                              proxy::KRRangeAxisBase& native) {
  return axis_mapping::MapRows(axis_mapping::RangeAxisBaseRows(), ctx, name, axis, native) ||
         MapChartAxisProperty(ctx, name, axis, native);
}

// Goes straight to the general rows. A name like MinorTicksPerInterval, found only among the range
// rows, gives false for a category axis.
bool MapCategoryAxisProperty(Ctx& ctx, std::string_view name, CategoryAxis& axis,
                             proxy::KRCategoryAxis& native) {
  return axis_mapping::MapRows(axis_mapping::CategoryAxisRows(), ctx, name, axis, native) ||
         MapChartAxisProperty(ctx, name, axis, native);
}

// Three tables in turn: Title is missed by the numerical and the range rows and found among the
// general ones, while Minimum is found at once.
bool MapNumericalAxisProperty(Ctx& ctx, std::string_view name, NumericalAxis& axis,
                              proxy::KRNumericalAxis& native) {
  return axis_mapping::MapRows(axis_mapping::NumericalAxisRows(), ctx, name, axis, native) ||
         MapRangeAxisBaseProperty(ctx, name, axis, native);
}

bool MapLogarithmicAxisProperty(Ctx& ctx, std::string_view name, LogarithmicAxis& axis,
                                proxy::KRLogarithmicAxis& native) {
  return axis_mapping::MapRows(axis_mapping::LogarithmicAxisRows(), ctx, name, axis, native) ||
         MapRangeAxisBaseProperty(ctx, name, axis, native);
}

bool MapDateTimeAxisProperty(Ctx& ctx, std::string_view name, DateTimeAxis& axis,
                             proxy::KRDateTimeAxis& native) {
  return axis_mapping::MapRows(axis_mapping::DateTimeAxisRows(), ctx, name, axis, native) ||
         MapRangeAxisBaseProperty(ctx, name, axis, native);
}

std::span<const AxisKind> AxisKindTable() {
  return axis_mapping::Kinds();
}

// The pointer leads into the static table and stays good for the whole run. Null means that the
// axis belongs to no listed kind, which MapAxisOfKind reports as false.
const AxisKind* FindAxisKind(const ChartAxis& axis) {
  for (const AxisKind& kind : axis_mapping::Kinds())
    if (kind.accepts(axis)) return &kind;
  return nullptr;
}

bool MapAxisOfKind(Ctx& ctx, std::string_view name, ChartAxis& axis, proxy::KRAxis& native) {
  const AxisKind* kind = FindAxisKind(axis);
  return kind && kind->map(ctx, name, axis, native);
}

void ReleaseAxisStyle(Ctx& ctx, ChartAxis& axis, std::string_view property,
                      xf::BindableObject& style) {
  axis_mapping::ReleaseStyleOf(ctx, axis, property, style);
}

// Counterpart of MapStripLines for an axis that is being let go. It ends the following but leaves
// the strip lines already on the engine axis in place. A second call finds no entry and does
// nothing.
void ReleaseAxisStripLines(Ctx& ctx, ChartAxis& axis) {
  auto& followed = ctx.State<axis_mapping::FollowedStripLines>();
  std::erase_if(followed.entries, [](const auto& e) { return e.axisLife.expired(); });
  auto entry = std::find_if(followed.entries.begin(), followed.entries.end(),
                            [&](const auto& e) { return e.axis == &axis; });
  if (entry == followed.entries.end()) return;
  // The lock keeps the collection alive until it has been let go; if it has already gone, removing
  // the entry is all that is left to do.
  auto collection = entry->collection.lock();
  followed.entries.erase(entry);
  if (collection) axis_mapping::LetGoOfCollection(ctx, collection);
}

}  // namespace Kestrune::KrChart::XForms::iOS

namespace Kestrune::KrChart::XForms::iOS::ChartDefaultStyles {

namespace {
namespace RC = RendererConstants;

// Common part of the tick defaults; size is the tick's length setting, while width, position and
// colour are fixed. MapStyleSlot replaces the position with the axis' own right after.
void AxisTick(proxy::KRAxisTickStyle& style, double size) {
  style.SetLineSize(plat::ns::Value::number(size));
  style.SetTickPosition(1);
  style.SetLineWidth(plat::ns::Value::number(1));
  style.SetLineColor(ToUIColor(axis_mapping::LineColor()));
}
template <class N>
void AxisLine(N& style, double width) {
  style.SetLineWidth(plat::ns::Value::number(width));
  style.SetLineColor(ToUIColor(axis_mapping::LineColor()));
  // The empty array takes away a dash pattern that a former model style may have left on the same
  // engine style.
  style.SetDashes(std::make_shared<plat::ns::Array>());
}
void LabelMargin(proxy::KRLabelStyle& style, double side) {
  style.SetMargin(plat::cg::EdgeInsets(side, side, side, side));
}
}  // namespace

void MajorTickDefaults(proxy::KRAxisTickStyle& style) {
  AxisTick(style, 5);
}

void MinorTickDefaults(proxy::KRAxisTickStyle& style) {
  AxisTick(style, 5);
  // Has to follow AxisTick, which has just set the size to 5; the minor tick ends at 2.5, half the
  // major one.
  style.SetLineSize(plat::ns::Value::number(2.5));
}

void MajorGridLineDefaults(proxy::KRAxisGridLineStyle& style) {
  AxisLine(style, 0.2);
}

// Half the width of the major grid lines, in the same colour.
void MinorGridLineDefaults(proxy::KRAxisGridLineStyle& style) {
  AxisLine(style, 0.1);
}

void AxisLineDefaults(proxy::KRAxisLineStyle& style) {
  AxisLine(style, 1);
}

// Sets no dashes, unlike AxisLine, so a pattern already on the style remains. The grey is also
// darker: 0.537 of 255 is about 137, against 184 for the axis lines.
void PlainLineDefaults(proxy::KRLineStyle& style) {
  style.SetLineWidth(plat::ns::Value::number(1));
  style.SetLineColor(proxy::UIColor::FromRGBA(0.537, 0.537, 0.537, 1));
}

// The base for axis labels and axis titles. Background and border colour are set so that neither
// shows, although the border width is 1: a model style that sets just a border colour gets a
// visible border.
void LabelDefaults(proxy::KRLabelStyle& style) {
  style.SetColor(ToUIColor(RC::RendererColorC));
  style.SetFont(ToUIFont(xf::Font::OfSize(std::string(RC::RendererLabelFontFamily), 9)));
  LabelMargin(style, 1);
  style.SetBorderWidth(1);
  style.SetBackgroundColor(std::make_shared<CustomColor>());
  style.SetBorderColor(ToUIColor(RC::RendererColorB));
}

// The base comes first because colour and font are then replaced; margin, border and background
// stay as LabelDefaults set them. The hex text gives a grey of 0.4 per channel.
void AxisLabelDefaults(proxy::KRAxisLabelStyle& style) {
  LabelDefaults(style);
  style.SetLabelsPosition(1);
  style.SetColor(ToUIColor(RC::ColorFromHex(RC::AxisLabelHexColor)));
  style.SetFont(ToUIFont(xf::Font::SystemFontOfSize(9)));
}

// Emptying the text matters when a title is replaced: without it, a new title that records no text
// would go on showing the former one.
void AxisTitleDefaults(proxy::KRAxisTitleStyle& style) {
  style.SetText("");
  LabelDefaults(style);
}

// Does not build on LabelDefaults, so a change there does not reach trackball labels. The text is
// white on opaque black, with a margin of 3 on each side where ordinary labels have 1.
void TrackballAxisLabelDefaults(proxy::KRChartTrackballAxisLabelStyle& style) {
  style.SetColor(ToUIColor(RC::RendererColorA));
  style.SetFont(ToUIFont(xf::Font::OfSize(std::string(RC::RendererTrackballFontFamily), 11)));
  LabelMargin(style, 3);
  style.SetBorderWidth(1);
  style.SetBackgroundColor(proxy::UIColor::FromRGBA(0, 0, 0, 1));
  style.SetBorderColor(ToUIColor(RC::RendererColorB));
  style.SetLabelAlignment(2);
}

}  // namespace Kestrune::KrChart::XForms::iOS::ChartDefaultStyles
