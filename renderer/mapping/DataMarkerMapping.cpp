/*
 * Carries a model data marker's settings over to the engine's marker object and keeps doing so
 * while the model changes. ReplayDataMarker starts the link: defaults, peer, handlers, then the
 * recorded names one by one through the mapper. From then on the property-changed handler finds
 * the engine marker through the peer kept in the context and sends the changed name through the
 * same mapper, whose rows read the current value from the model. The property-changing handler
 * runs ahead of that and lets go of a child style about to be replaced.
 */
#include "renderer/mapping/DataMarkerMapping.h"

#include <any>
#include <cmath>

#include "binding/UIColor.h"
#include "binding/generated/SeriesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/ChartDataMarker.h"
#include "platform/animation/Layer.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/ModelAccess.h"
#include "renderer/core/RendererConstants.h"
#include "renderer/mapping/ChartDefaultStyles.h"
#include "renderer/mapping/Mapping.h"
#include "renderer/mapping/MappingValues.h"
#include "renderer/mapping/StyleMapping.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {

using namespace MappingValues;
using Ctx = ChartContext;
using M = ChartDataMarker;
using N = proxy::KRChartDataMarker;

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so a marker
// without a series, or with something else under the key, yields null. Callers have to allow for
// that.
std::shared_ptr<proxy::KRSeries> SeriesOf(N& marker) {
  std::any value = marker.ValueForKey("series");
  auto* series = std::any_cast<std::shared_ptr<proxy::KRSeries>>(&value);
  return series ? *series : nullptr;
}

// The series draws its labels as views from the label template while one is set; without one
// it draws them itself again (with the label style's margins).
void MarkCustomLabelViews(N& marker, bool custom) {
  auto series = SeriesOf(marker);
  if (!series) return;
  series->SetValueForKey(std::any(custom), "isCustomView");
  // With no layer under this key the flag is still set, but no redraw is requested.
  std::any surface = series->ValueForKey("markerRenderingSurface");
  if (auto* layer = std::any_cast<std::shared_ptr<plat::ca::Layer>>(&surface); layer && *layer)
    (*layer)->setNeedsDisplay();
}

}  // namespace

const DataMarkerMapper& MapChartDataMarkerProperty() {
  static const DataMarkerMapper mapper(
      "MapChartDataMarkerProperty", nullptr, [](DataMarkerMapper& t) {
        t.On(
             M::ConnectorLineStyleProperty,
             +[](Ctx& ctx, M& m, N& n, bool barConnector) {
               // Defaults go on before the replay because the engine's style object stays while
               // the model's is swapped. If the old style had set a line width of 3 and the new
               // one recorded none, the width returns to 1 here instead of staying at 3.
               auto native = n.ConnectorLineStyle();
               if (!native) return;
               ChartDefaultStyles::ConnectorLineStyle(*native, barConnector);
               ReplayStyle(ctx, m.ConnectorLineStyle().get(), *native,
                           StyleHandler::ConnectorLineStyle);
             })
            .On(
                M::LabelStyleProperty,
                +[](Ctx& ctx, M& m, N& n, bool) {
                  auto native = n.LabelStyle();
                  if (!native) return;
                  ChartDefaultStyles::DataMarkerLabelStyle(*native);
                  ReplayStyle(ctx, m.LabelStyle().get(), *native, StyleHandler::LabelStyle);
                })
            .On(
                M::UseSeriesPaletteProperty,
                +[](Ctx&, M& m, N& n, bool) { n.SetUseSeriesPalette(m.UseSeriesPalette()); })
            .On(
                M::ShowLabelProperty,
                +[](Ctx&, M& m, N& n, bool) { n.SetShowLabel(m.ShowLabel()); })
            .On(
                M::ShowMarkerProperty,
                +[](Ctx&, M& m, N& n, bool) { n.SetShowMarker(m.ShowMarker()); })
            .On(
                M::MarkerTypeProperty,
                +[](Ctx&, M& m, N& n, bool) {
                  n.SetMarkerType(static_cast<std::int32_t>(m.MarkerType()));
                })
            .On(
                M::LabelContentProperty,
                +[](Ctx&, M& m, N& n, bool) {
                  // Other values are dropped, so the engine keeps the content it had.
                  const int content = static_cast<int>(m.LabelContent());
                  if (content == 0 || content == 1) n.SetLabelContent(content);
                })
            .On(
                M::MarkerWidthProperty,
                +[](Ctx&, M& m, N& n, bool) {
                  // NaN and infinities are skipped and leave the engine's last width in place: 7
                  // straight after the defaults. Height and border width follow the same rule.
                  if (std::isfinite(m.MarkerWidth())) n.SetMarkerWidth(ToFloat(m.MarkerWidth()));
                })
            .On(
                M::MarkerHeightProperty,
                +[](Ctx&, M& m, N& n, bool) {
                  if (std::isfinite(m.MarkerHeight())) n.SetMarkerHeight(ToFloat(m.MarkerHeight()));
                })
            .On(
                M::MarkerColorProperty,
                +[](Ctx&, M& m, N& n, bool) {
                  n.SetMarkerColor(ColorOr(m.MarkerColor(), RendererConstants::MarkerDefaultColor));
                })
            .On(
                M::MarkerBorderColorProperty,
                +[](Ctx&, M& m, N& n, bool) {
                  n.SetMarkerBorderColor(ColorOr(m.MarkerBorderColor(), xf::Color::Transparent));
                })
            .On(
                M::MarkerBorderWidthProperty,
                +[](Ctx&, M& m, N& n, bool) {
                  if (std::isfinite(m.MarkerBorderWidth()))
                    n.SetMarkerBorderWidth(ToFloat(m.MarkerBorderWidth()));
                })
            .On(
                M::LabelTemplateProperty, +[](Ctx&, M& m, N& n, bool) {
                  MarkCustomLabelViews(n, m.LabelTemplate() != nullptr);
                });
      });
  return mapper;
}

void MapDataMarker(Ctx& ctx, std::string_view name, M& marker, N& native, bool barConnector) {
  MapChartDataMarkerProperty().Map(ctx, name, marker, native, barConnector);
  // The engine marker must already be held by a shared_ptr, or shared_from_this() throws.
  ctx.SetPeer(&marker, native.shared_from_this());
}

bool IsBarConnector(N& native) {
  auto series = SeriesOf(native);
  // A null series makes both casts null, so a marker without one counts as not a bar and its
  // connectors default to 90 degrees.
  return dynamic_cast<proxy::KRBarSeries*>(series.get()) ||
         dynamic_cast<proxy::KRStackingBarSeries*>(series.get());
}

void OnDataMarkerPropertyChanged(Ctx& ctx, xf::RefObject& sender,
                                 const xf::PropertyChangedEventArgs& e) {
  auto* marker = dynamic_cast<M*>(&sender);
  if (!marker) return;
  // The handler can act only through the peer, which is why ReplayDataMarker sets it before
  // hooking.
  auto native = ctx.PeerAs<N>(marker);
  if (!native) return;
  MapDataMarker(ctx, e.PropertyName(), *marker, *native, IsBarConnector(*native));
}

void OnDataMarkerPropertyChanging(Ctx& ctx, xf::RefObject& sender,
                                  const xf::PropertyChangingEventArgs& e) {
  auto* marker = dynamic_cast<M*>(&sender);
  if (!marker) return;
  const std::string& name = e.PropertyName();
  // The model still holds the outgoing style here; once the change is through, the getter would
  // return its replacement.
  if (name == M::ConnectorLineStyleProperty.PropertyName()) {
    UnhookStyle(ctx, marker->ConnectorLineStyle().get(), StyleHandler::ConnectorLineStyle);
  } else if (name == M::LabelStyleProperty.PropertyName()) {
    UnhookStyle(ctx, marker->LabelStyle().get(), StyleHandler::LabelStyle);
  }
}

void HookDataMarker(Ctx& ctx, M& marker) {
  ctx.Handlers().Add(marker, marker.PropertyChanged(), kOnDataMarkerPropertyChanged,
                     ctx.Bind(&OnDataMarkerPropertyChanged));
  ctx.Handlers().Add(marker, marker.PropertyChanging(), kOnDataMarkerPropertyChanging,
                     ctx.Bind(&OnDataMarkerPropertyChanging));
}

void UnhookDataMarker(Ctx& ctx, M& marker) {
  ctx.Handlers().Remove(marker, marker.PropertyChanged(), kOnDataMarkerPropertyChanged);
  ctx.Handlers().Remove(marker, marker.PropertyChanging(), kOnDataMarkerPropertyChanging);
  UnhookStyle(ctx, marker.ConnectorLineStyle().get(), StyleHandler::ConnectorLineStyle);
  UnhookStyle(ctx, marker.LabelStyle().get(), StyleHandler::LabelStyle);
}

void ReplayDataMarker(Ctx& ctx, M* marker, N& native, bool barConnector) {
  // Defaults come first: they clear settings left by an earlier model marker, and applied later
  // they would overwrite the replayed ones.
  ChartDefaultStyles::DataMarker(native, barConnector);
  if (!marker) return;
  ctx.SetPeer(marker, native.shared_from_this());
  // The defaults have just turned labels off. A model marker with nothing recorded and ShowLabel
  // true gets them back here; one with ShowLabel false keeps them off.
  if (marker->ShowLabel()) native.SetShowLabel(true);
  HookDataMarker(ctx, *marker);
  for (const auto& name : GetPendingChanges(marker))
    MapDataMarker(ctx, name, *marker, native, barConnector);
}

// Reached through the core's data-marker table too.
void RegisterDataMarkerRows() {
  // The rows keep the name as a view, so its text must outlive them. Unlike MapDataMarker, they do
  // not set the peer.
  MapChartDataMarkerProperty().ForEachName([](std::string_view name) {
    DataMarkerRows().Add<ChartDataMarker, N>(
        name, [name](Ctx& ctx, M& marker, N& native, bool barConnector) {
          MapChartDataMarkerProperty().Map(ctx, name, marker, native, barConnector);
        });
  });
}

}  // namespace Kestrune::KrChart::XForms::iOS
