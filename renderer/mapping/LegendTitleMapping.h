#pragma once

#include <string_view>

#include "renderer/core/RendererTypes.h"

namespace xf {
class RefObject;
class Thickness;
class PropertyChangedEventArgs;
class PropertyChangingEventArgs;
}  // namespace xf
namespace plat::cg {
struct EdgeInsets;
}
namespace Kestrune::KrChart::iOS {
class KRChartLegend;
class KRLegendLabelStyle;
class KRChartTitle;
class KRAxisTitleStyle;
}  // namespace Kestrune::KrChart::iOS
namespace Kestrune::KrChart::XForms {
class ChartTitle;
class ChartAxisTitle;
class ChartLegendLabelStyle;
}  // namespace Kestrune::KrChart::XForms

namespace Kestrune::KrChart::XForms::iOS {

class ChartContext;

// The names under which the legend and title handlers are kept in a chart's HandlerBook.
inline constexpr std::string_view kOnLegendPropertyChanged = "OnLegendPropertyChanged";
inline constexpr std::string_view kOnLegendPropertyChanging = "OnLegendPropertyChanging";
inline constexpr std::string_view kOnLegendLabelStylePropertyChanged =
    "OnLegendLabelStylePropertyChanged";
inline constexpr std::string_view kOnChartTitlePropertyChanged = "OnChartTitlePropertyChanged";
inline constexpr std::string_view kOnAxisTitlePropertyChanged = "OnAxisTitlePropertyChanged";

// The mappers of the legend, its label style, the chart and legend titles and axis titles: one
// name onto the engine object, then (every call, whatever the name) the engine object becomes
// the model object's peer. A name they do not know changes nothing else.
void MapChartLegendProperty(ChartContext& ctx, std::string_view name, ChartLegend& legend,
                            proxy::KRChartLegend& native);
void MapChartLegendLabelStyleProperty(ChartContext& ctx, std::string_view name,
                                      ChartLegendLabelStyle& style,
                                      proxy::KRLegendLabelStyle& native);
void MapChartTitleProperty(ChartContext& ctx, std::string_view name, ChartTitle& title,
                           proxy::KRChartTitle& native);
void MapChartAxisTitleProperty(ChartContext& ctx, std::string_view name, ChartAxisTitle& title,
                               proxy::KRAxisTitleStyle& native);

// Child replays. The engine child is given the renderer's defaults first; a null model child
// stops there. Otherwise the model child is followed (its change handlers) and its recorded
// names are mapped in order, so what the model never recorded keeps the renderer's default.
// The legend stays hidden until the model records IsVisible.
void ReplayLegend(ChartContext& ctx, ChartLegend* legend, proxy::KRChartLegend& native);
void ReplayChartTitle(ChartContext& ctx, ChartTitle* title, proxy::KRChartTitle& native);
// An axis title: no defaults here (the axis mapping gives its own first).
void ReplayAxisTitle(ChartContext& ctx, ChartAxisTitle* title, proxy::KRAxisTitleStyle& native);

// The change handlers: each maps the changed name onto the sender's peer, nothing without one.
void OnLegendPropertyChanged(ChartContext& ctx, xf::RefObject& sender,
                             const xf::PropertyChangedEventArgs& e);
void OnLegendLabelStylePropertyChanged(ChartContext& ctx, xf::RefObject& sender,
                                       const xf::PropertyChangedEventArgs& e);
void OnChartTitlePropertyChanged(ChartContext& ctx, xf::RefObject& sender,
                                 const xf::PropertyChangedEventArgs& e);
void OnAxisTitlePropertyChanged(ChartContext& ctx, xf::RefObject& sender,
                                const xf::PropertyChangedEventArgs& e);
// Before the legend's label style or title is replaced, the outgoing one stops being followed.
void OnLegendPropertyChanging(ChartContext& ctx, xf::RefObject& sender,
                              const xf::PropertyChangingEventArgs& e);

// Stops following the legend's label style and title (each when present).
void UnhookLegend(ChartContext& ctx, ChartLegend& legend);
// Stops following the legend itself and its children.
void ReleaseLegend(ChartContext& ctx, ChartLegend* legend);
void UnhookChartTitle(ChartContext& ctx, ChartTitle* title);
void UnhookAxisTitle(ChartContext& ctx, ChartAxisTitle* title);

// Thickness to edge insets (top, left, bottom, right). Label, title and legend margins are
// truncated toward zero to whole points; a side that is not a finite number becomes 0 in both.
plat::cg::EdgeInsets TruncatedInsets(const xf::Thickness& thickness);
plat::cg::EdgeInsets UntruncatedInsets(const xf::Thickness& thickness);

// The renderer's settings for the engine's legend and title children, given before the model
// child's names are replayed.
namespace ChartDefaultStyles {
// Icons shown 10 x 10, item margins (0, 3, 10, 3), automatic orientation, no toggling, no
// offset, docked at the top, hidden.
void Legend(proxy::KRChartLegend& legend);
// Black text of size 9, margins (0, 5, 0, 0).
void LegendLabelStyle(proxy::KRLegendLabelStyle& style);
// No text, black text of size 15, insets (0, 10, 10, 10), a transparent 1-point border on a
// transparent background. Chart and legend titles.
void Title(proxy::KRChartTitle& title);
}  // namespace ChartDefaultStyles

// Adds the legend and title rows (run once by RegisterRendererRows()).
void RegisterLegendTitleRows();

}  // namespace Kestrune::KrChart::XForms::iOS
