/*
 * Carries the settings of zoom-pan, trackball and tooltip behaviours from the model to the
 * engine's native helpers, one property name at a time. Registration fills two tables: one maps a
 * behaviour class to a factory for its helper, the other maps a property name to a mapper that
 * copies that property. The same three mappers serve later edits, when the change handler finds
 * the behaviour's peer in the context and passes the changed name on. A trackball also owns three
 * nested styles with subscriptions of their own, which are dropped before a style is replaced and
 * again when the behaviour is unhooked. Subscriptions live in the context's handler store, so
 * hooking and unhooking must use the same key constants.
 */
#include "renderer/chart/BehaviorMapping.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "binding/UIColor.h"
#include "binding/generated/BehaviorsProxies.h"
#include "model/control/KrChart.h"
#include "model/series/ChartTrackballBehavior.h"
#include "model/series/ChartZoomPanBehavior.h"
#include "platform/forms/ValueTypes.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "renderer/chart/ChartBehaviorHelper.h"
#include "renderer/chart/ChartSelectionBehaviorHelper.h"
#include "renderer/chart/ChartTooltipBehaviorHelper.h"
#include "renderer/chart/ChartTrackballBehaviorHelper.h"
#include "renderer/chart/ChartZoomPanBehaviorHelper.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/NullHandleProxies.h"
#include "renderer/core/RendererConstants.h"
#include "renderer/mapping/LegendTitleMapping.h"
#include "renderer/mapping/Mapping.h"
#include "renderer/mapping/MappingValues.h"
#include "renderer/mapping/StyleMapping.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace behavior_mapping_detail {

// Mappers choose their branch by comparing names as text, so a name that matches no property falls
// through the whole chain and changes nothing.
bool Named(std::string_view name, const xf::BindableProperty& property) {
  return name == property.PropertyName();
}

// A single-precision setting widened for the engine; none when it is not finite.
std::optional<double> Finite(double value) {
  // NaN and both infinities come back empty. Callers then skip the setter, which leaves the native
  // object with the value it had before.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// The test comes after the conversion, not before it, so a value that was finite in the model but
// became infinite on the way is dropped as well.
std::optional<double> ThroughFiniteFloat(double value) {
  return Finite(MappingValues::ThroughFloat(value));
}

// The helper of a behaviour's kind, given its behaviour and the chart's context. A behaviour
// that has no chart yet gets the context's; one that belongs to another chart is left there
// (setting it would take it out of that chart's collection).
template <class Helper>
std::shared_ptr<proxy::NSObject> MakeHelper(ChartContext& ctx, ChartBehavior& behavior) {
  auto helper = std::make_shared<Helper>();
  // The helper receives a shared pointer, so the behaviour must already be owned by one; for an
  // object without such an owner the lock gives null and the helper would be handed no behaviour.
  // The cast brings the pointer to the type SetBehavior takes.
  helper->SetBehavior(std::dynamic_pointer_cast<ChartBehavior>(behavior.weak_from_this().lock()));
  helper->SetContext(ctx.weak_from_this().lock());
  // A context that has no chart at the moment leaves the behaviour unattached.
  if (auto chart = ctx.Chart(); chart && !behavior.Chart()) behavior.SetChart(chart);
  return helper;
}

// Registers one row per property, all leading to the same mapper. Each row remembers its own name
// and passes it back, which is how a single function can serve a whole class.
template <class M, class N>
void AddRows(std::initializer_list<const xf::BindableProperty*> properties,
             void (*mapper)(ChartContext&, std::string_view, M&, N&)) {
  for (const auto* p : properties) {
    // The row's lambda captures this view and not a copy of the text, so the property's name must
    // outlive the row table.
    std::string_view name = p->PropertyName();
    BehaviorRows().Add<M, N>(
        name, [name, mapper](ChartContext& ctx, M& m, N& n) { mapper(ctx, name, m, n); });
  }
}

// A property missing from these lists gets no row here, even if its mapper has a branch for it. A
// new property therefore needs both a branch and an entry.
void RegisterRows() {
  auto& kinds = BehaviorKinds();
  kinds.Add<ChartSelectionBehavior>([](ChartContext& ctx, ChartSelectionBehavior& b) {
    return MakeHelper<ChartSelectionBehaviorHelper>(ctx, b);
  });
  kinds.Add<ChartTrackballBehavior>([](ChartContext& ctx, ChartTrackballBehavior& b) {
    return MakeHelper<ChartTrackballBehaviorHelper>(ctx, b);
  });
  kinds.Add<ChartZoomPanBehavior>([](ChartContext& ctx, ChartZoomPanBehavior& b) {
    return MakeHelper<ChartZoomPanBehaviorHelper>(ctx, b);
  });
  kinds.Add<ChartTooltipBehavior>([](ChartContext& ctx, ChartTooltipBehavior& b) {
    return MakeHelper<ChartTooltipBehaviorHelper>(ctx, b);
  });
  // Every behaviour is also a ChartBehavior, so this is the catch-all entry and stands after the
  // four specific kinds.
  kinds.Add<ChartBehavior>(
      [](ChartContext& ctx, ChartBehavior& b) { return MakeHelper<ChartBehaviorHelper>(ctx, b); });

  using Z = ChartZoomPanBehavior;
  AddRows({&Z::EnableZoomingProperty, &Z::EnablePanningProperty, &Z::EnableSelectionZoomingProperty,
           &Z::EnableDoubleTapProperty, &Z::ZoomModeProperty, &Z::MaximumZoomLevelProperty,
           &Z::SelectionRectStrokeColorProperty, &Z::SelectionRectFillColorProperty,
           &Z::SelectionRectStrokeWidthProperty, &Z::SelectionRectStrokeDashArrayProperty},
          &MapChartZoomPanBehaviorProperty);
  using T = ChartTrackballBehavior;
  AddRows({&T::LabelDisplayModeProperty, &T::ShowLineProperty, &T::ShowLabelProperty,
           &T::MarkerStyleProperty, &T::LineStyleProperty, &T::LabelStyleProperty},
          &MapChartTrackballBehaviorProperty);
  using P = ChartTooltipBehavior;
  AddRows(
      {&P::OffsetXProperty, &P::OffsetYProperty, &P::DurationProperty, &P::BackgroundColorProperty,
       &P::MarginProperty, &P::TextColorProperty, &P::LabelFormatProperty, &P::FontProperty,
       &P::BorderColorProperty, &P::BorderWidthProperty},
      &MapChartTooltipBehaviorProperty);

  // Gives code that works through the hook table a way to reach UnhookBehavior without depending
  // on this module.
  Hooks().unhookBehavior = [](ChartContext& ctx, ChartBehavior& behavior) {
    UnhookBehavior(ctx, behavior);
  };
}

// Covers only the styles the trackball holds now; those replaced earlier were released by
// OnBehaviorPropertyChanging. Each style is released under the same StyleHandler value that the
// mapper passed to ReplayStyle, and the two must stay paired.
void ReleaseTrackballStyles(ChartContext& ctx, ChartTrackballBehavior& trackball) {
  UnhookStyle(ctx, trackball.MarkerStyle().get(), StyleHandler::TrackballMarkerStyle);
  UnhookStyle(ctx, trackball.LineStyle().get(), StyleHandler::TrackballLineStyle);
  UnhookStyle(ctx, trackball.LabelStyle().get(), StyleHandler::LabelStyle);
}

}  // namespace behavior_mapping_detail

namespace bmd = behavior_mapping_detail;

void RegisterBehaviorRows() {
  bmd::RegisterRows();
}

// Numbers and the mode are skipped when unusable, while unset colours are replaced by a default,
// so clearing a colour in the model does reach the native object.
void MapChartZoomPanBehaviorProperty(ChartContext&, std::string_view name, ChartZoomPanBehavior& m,
                                     proxy::KRChartZoomPanBehavior& n) {
  using Z = ChartZoomPanBehavior;
  using behavior_mapping_detail::Finite;
  if (bmd::Named(name, Z::EnableZoomingProperty)) {
    n.SetEnableZooming(m.EnableZooming());
  } else if (bmd::Named(name, Z::EnablePanningProperty)) {
    n.SetEnablePanning(m.EnablePanning());
  } else if (bmd::Named(name, Z::EnableSelectionZoomingProperty)) {
    n.SetEnableSelectionZooming(m.EnableSelectionZooming());
  } else if (bmd::Named(name, Z::EnableDoubleTapProperty)) {
    n.SetEnableDoubleTap(m.EnableDoubleTap());
  } else if (bmd::Named(name, Z::ZoomModeProperty)) {
    const int mode = static_cast<int>(m.ZoomMode());
    // Only modes 0 to 2 are passed on. A value of 3 or -1, possible through an integer cast,
    // leaves the current mode in place.
    if (mode >= 0 && mode <= 2) n.SetZoomMode(mode);
  } else if (bmd::Named(name, Z::MaximumZoomLevelProperty)) {
    if (auto level = Finite(m.MaximumZoomLevel())) n.SetMaximumZoomLevel(*level);
  } else if (bmd::Named(name, Z::SelectionRectStrokeColorProperty)) {
    n.SetSelectionRectBorderColor(MappingValues::ColorOr(
        m.SelectionRectStrokeColor(),
        RendererConstants::ColorFromHex(ChartDefaultStyles::SelectionRectStrokeHexColor)));
  } else if (bmd::Named(name, Z::SelectionRectFillColorProperty)) {
    n.SetSelectionRectFillColor(MappingValues::ColorOr(
        m.SelectionRectFillColor(),
        RendererConstants::ColorFromHex(ChartDefaultStyles::SelectionRectFillHexColor)));
  } else if (bmd::Named(name, Z::SelectionRectStrokeWidthProperty)) {
    if (auto width = Finite(m.SelectionRectStrokeWidth())) n.SetSelectionRectBorderWidth(*width);
  } else if (bmd::Named(name, Z::SelectionRectStrokeDashArrayProperty)) {
    auto dashes = m.SelectionRectStrokeDashArray();
    // The setter runs even without a dash array, so removing the array in the model is passed on
    // too. The local keeps hold of the array while its item list is read by pointer.
    n.SetSelectionRectBorderDashes(ToNSNumberArray(dashes ? &dashes->Items() : nullptr));
  }
}

// Show flags and styles meet on the same nested native objects: ShowLine and ShowLabel write the
// visibility of the style that LineStyle and LabelStyle fill in. A native style that is absent
// makes its branch do nothing.
void MapChartTrackballBehaviorProperty(ChartContext& ctx, std::string_view name,
                                       ChartTrackballBehavior& m,
                                       proxy::KRChartTrackballBehavior& n) {
  using T = ChartTrackballBehavior;
  if (bmd::Named(name, T::LabelDisplayModeProperty)) {
    // Grouped labels (2) are the engine's too.
    const int mode = static_cast<int>(m.LabelDisplayMode());
    if (mode >= 0 && mode <= 2) n.SetLabelDisplayMode(mode);
  } else if (bmd::Named(name, T::ShowLineProperty)) {
    // Visibility belongs to the native line style, not to the trackball helper itself.
    if (auto line = n.LineStyle()) line->SetVisible(m.ShowLine());
  } else if (bmd::Named(name, T::ShowLabelProperty)) {
    if (auto label = n.LabelStyle()) label->SetVisible(m.ShowLabel());
  } else if (bmd::Named(name, T::MarkerStyleProperty)) {
    if (auto native = n.MarkerStyle()) {
      // Defaults go first and the model's style is replayed over them. In the opposite order the
      // defaults would wipe out the model's values; without them, settings of a replaced style
      // could linger on the native object, which is reused.
      ChartDefaultStyles::TrackballMarkerStyle(*native);
      ReplayStyle(ctx, m.MarkerStyle().get(), *native, StyleHandler::TrackballMarkerStyle);
    }
  } else if (bmd::Named(name, T::LineStyleProperty)) {
    if (auto native = n.LineStyle()) {
      ChartDefaultStyles::TrackballLineStyle(*native);
      ReplayStyle(ctx, m.LineStyle().get(), *native, StyleHandler::TrackballLineStyle);
    }
  } else if (bmd::Named(name, T::LabelStyleProperty)) {
    if (auto native = n.LabelStyle()) {
      ChartDefaultStyles::TrackballLabelStyle(*native);
      ReplayStyle(ctx, m.LabelStyle().get(), *native, StyleHandler::LabelStyle, false);
    }
  }
}

void MapChartTooltipBehaviorProperty(ChartContext&, std::string_view name, ChartTooltipBehavior& m,
                                     proxy::KRChartTooltipBehavior& n) {
  using P = ChartTooltipBehavior;
  using behavior_mapping_detail::Finite;
  using behavior_mapping_detail::ThroughFiniteFloat;
  if (bmd::Named(name, P::OffsetXProperty)) {
    if (auto offset = ThroughFiniteFloat(m.OffsetX())) n.SetOffsetX(*offset);
  } else if (bmd::Named(name, P::OffsetYProperty)) {
    // Zero and negative offsets pass through, as only non-finite results are held back.
    if (auto offset = ThroughFiniteFloat(m.OffsetY())) n.SetOffsetY(*offset);
  } else if (bmd::Named(name, P::DurationProperty)) {
    if (auto duration = Finite(m.Duration())) n.SetDuration(*duration);
  } else if (bmd::Named(name, P::BackgroundColorProperty)) {
    // Unset: the engine keeps its own choice.
    n.SetBackgroundColor(MappingValues::ColorOrNil(m.BackgroundColor()));
  } else if (bmd::Named(name, P::MarginProperty)) {
    n.SetEdgeInsets(UntruncatedInsets(m.Margin()));
  } else if (bmd::Named(name, P::TextColorProperty)) {
    // An unset text colour becomes white here, whereas an unset background is passed on as nil.
    n.SetTextColor(MappingValues::ColorOr(m.TextColor(), xf::Color::White));
  } else if (bmd::Named(name, P::LabelFormatProperty)) {
    // A formatter is built anew for each change of the format, so the native side never shares one
    // with an earlier format.
    n.SetLabelFormatter(plat::ns::NumberFormatter::make(m.LabelFormat()));
  } else if (bmd::Named(name, P::FontProperty)) {
    n.SetFont(ToUIFont(m.Font()));
  } else if (bmd::Named(name, P::BorderColorProperty)) {
    n.SetBorderColor(MappingValues::ColorOr(m.BorderColor(), xf::Color::Black));
  } else if (bmd::Named(name, P::BorderWidthProperty)) {
    // Checked as a float, after narrowing: the largest float is about 3.4e38, so a width such as
    // 1e39 cannot be represented and must not reach the engine as infinity.
    const float width = MappingValues::ToFloat(m.BorderWidth());
    if (std::isfinite(width)) n.SetBorderWidth(width);
  }
}

// Runs for every property change of a hooked behaviour, including names without a mapping, which
// the mappers ignore.
void OnBehaviorPropertyChanged(ChartContext& ctx, xf::RefObject& sender,
                               const xf::PropertyChangedEventArgs& e) {
  auto* behavior = dynamic_cast<ChartBehavior*>(&sender);
  if (!behavior) return;
  // The peer is the helper stored when the behaviour was created on the native side. Without one
  // there is nothing to update, and the change is dropped.
  auto helper = ctx.PeerAs<proxy::KRChartBehavior>(behavior);
  if (!helper) return;
  const std::string& name = e.PropertyName();
  if (auto* zoomPan = dynamic_cast<ChartZoomPanBehavior*>(behavior)) {
    // Model class and native class are tested separately, so a peer of another kind is skipped
    // instead of being written through a wrong type.
    if (auto* native = dynamic_cast<proxy::KRChartZoomPanBehavior*>(helper.get()))
      MapChartZoomPanBehaviorProperty(ctx, name, *zoomPan, *native);
  } else if (auto* trackball = dynamic_cast<ChartTrackballBehavior*>(behavior)) {
    if (auto* native = dynamic_cast<proxy::KRChartTrackballBehavior*>(helper.get()))
      MapChartTrackballBehaviorProperty(ctx, name, *trackball, *native);
  } else if (auto* tooltip = dynamic_cast<ChartTooltipBehavior*>(behavior)) {
    if (auto* native = dynamic_cast<proxy::KRChartTooltipBehavior*>(helper.get()))
      MapChartTooltipBehaviorProperty(ctx, name, *tooltip, *native);
  }
}

// Has to act before the change, while the getters still return the outgoing style. Once the new
// value is in place, the old style can no longer be reached from the trackball to be unhooked.
void OnBehaviorPropertyChanging(ChartContext& ctx, xf::RefObject& sender,
                                const xf::PropertyChangingEventArgs& e) {
  auto* trackball = dynamic_cast<ChartTrackballBehavior*>(&sender);
  if (!trackball) return;
  using T = ChartTrackballBehavior;
  const std::string& name = e.PropertyName();
  if (bmd::Named(name, T::MarkerStyleProperty)) {
    UnhookStyle(ctx, trackball->MarkerStyle().get(), StyleHandler::TrackballMarkerStyle);
  } else if (bmd::Named(name, T::LineStyleProperty)) {
    UnhookStyle(ctx, trackball->LineStyle().get(), StyleHandler::TrackballLineStyle);
  } else if (bmd::Named(name, T::LabelStyleProperty)) {
    UnhookStyle(ctx, trackball->LabelStyle().get(), StyleHandler::LabelStyle);
  }
}

// Call it in a pair with UnhookBehavior, which removes entries by the same behaviour, event and
// key.
void HookBehavior(ChartContext& ctx, ChartBehavior& behavior) {
  ctx.Handlers().Add(behavior, behavior.PropertyChanged(), kOnBehaviorPropertyChanged,
                     ctx.Bind(&OnBehaviorPropertyChanged));
  // Only trackballs have replaceable nested styles here, so other behaviours need no notice ahead
  // of a change.
  if (dynamic_cast<ChartTrackballBehavior*>(&behavior))
    ctx.Handlers().Add(behavior, behavior.PropertyChanging(), kOnBehaviorPropertyChanging,
                       ctx.Bind(&OnBehaviorPropertyChanging));
}

void UnhookBehavior(ChartContext& ctx, ChartBehavior& behavior) {
  // The styles are found through the trackball's current properties, so they are released while it
  // still holds them.
  if (auto* trackball = dynamic_cast<ChartTrackballBehavior*>(&behavior))
    behavior_mapping_detail::ReleaseTrackballStyles(ctx, *trackball);
  ctx.Handlers().Remove(behavior, behavior.PropertyChanged(), kOnBehaviorPropertyChanged);
  // Removed for every kind although only trackballs add it, so this relies on Remove accepting an
  // entry that was never added.
  ctx.Handlers().Remove(behavior, behavior.PropertyChanging(), kOnBehaviorPropertyChanging);
}

void UnhookBehaviorAndStyles(ChartContext& ctx, ChartBehavior* behavior) {
  if (behavior) UnhookBehavior(ctx, *behavior);
}

namespace ChartDefaultStyles {

// Sets visibility as well, unlike the line and label defaults, because no trackball property
// mapped here controls whether markers show.
void TrackballMarkerStyle(proxy::KRChartTrackballMarkerStyle& style) {
  style.SetVisible(true);
  style.SetHeight(4);
  style.SetWidth(4);
  style.SetColor(std::make_shared<CustomColor>());
  style.SetBorderColor(ToUIColor(xf::Color::Transparent));
  style.SetBorderWidth(1);
  style.SetMarkerType(0);
}

// Leaves visibility alone on purpose: the mapper runs this each time LineStyle is replaced, and
// setting it here would overwrite what ShowLine last wrote to the same object.
void TrackballLineStyle(proxy::KRChartTrackballLineStyle& style) {
  style.SetLineColor(ToUIColor(xf::Color::Black));
  style.SetLineWidth(plat::ns::Value::number(1.5));
  // An empty array, not a skipped call, so that dashes from a previous style are cleared.
  style.SetDashes(std::make_shared<plat::ns::Array>());
}

// Does not touch visibility, for the same reason as the line defaults: ShowLabel writes it on this
// object, and a replaced LabelStyle must not undo that.
void TrackballLabelStyle(proxy::KRChartTrackballLabelStyle& style) {
  style.SetColor(ToUIColor(xf::Color::White));
  style.SetFont(
      ToUIFont(xf::Font::OfSize(std::string(RendererConstants::RendererTrackballFontFamily), 11)));
  style.SetMargin(plat::cg::EdgeInsets(3, 3, 3, 3));
  style.SetBorderWidth(0.1f);
  style.SetBackgroundColor(std::make_shared<CustomColor>());
  style.SetBorderColor(ToUIColor(xf::Color::Black));
}

}  // namespace ChartDefaultStyles

}  // namespace Kestrune::KrChart::XForms::iOS
