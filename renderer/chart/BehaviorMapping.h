#pragma once

#include <string_view>

#include "renderer/core/RendererTypes.h"

namespace xf {
class RefObject;
class PropertyChangedEventArgs;
class PropertyChangingEventArgs;
}  // namespace xf
namespace Kestrune::KrChart::iOS {
class KRChartZoomPanBehavior;
class KRChartTrackballBehavior;
class KRChartTooltipBehavior;
class KRChartTrackballMarkerStyle;
class KRChartTrackballLineStyle;
class KRChartTrackballLabelStyle;
}  // namespace Kestrune::KrChart::iOS
namespace Kestrune::KrChart::XForms {
class ChartZoomPanBehavior;
class ChartTrackballBehavior;
class ChartTooltipBehavior;
}  // namespace Kestrune::KrChart::XForms

namespace Kestrune::KrChart::XForms::iOS {

class ChartContext;

// Behaviour helpers. CreateBehaviorHelper (Mapping.h) makes, for a selection, trackball,
// zoom-pan or tooltip behaviour (a subclass counts), that kind's helper and for any other
// behaviour the plain helper; replays the recorded names (a selection behaviour has none to
// replay); gives the helper its model behaviour and the chart's context, gives a behaviour that
// has no chart the context's chart, and stores the helper as the behaviour's peer. Adding the
// helper to the engine chart is the caller's step.

inline constexpr std::string_view kOnBehaviorPropertyChanged = "OnBehaviorPropertyChanged";
inline constexpr std::string_view kOnBehaviorPropertyChanging = "OnBehaviorPropertyChanging";

// The three behaviour mappers (no peer registration: the helper is the peer from creation).
void MapChartZoomPanBehaviorProperty(ChartContext& ctx, std::string_view name,
                                     ChartZoomPanBehavior& behavior,
                                     proxy::KRChartZoomPanBehavior& native);
void MapChartTrackballBehaviorProperty(ChartContext& ctx, std::string_view name,
                                       ChartTrackballBehavior& behavior,
                                       proxy::KRChartTrackballBehavior& native);
void MapChartTooltipBehaviorProperty(ChartContext& ctx, std::string_view name,
                                     ChartTooltipBehavior& behavior,
                                     proxy::KRChartTooltipBehavior& native);

// A later change of a behaviour: mapped onto its helper by the behaviour's class; selection and
// plain behaviours have nothing to map.
void OnBehaviorPropertyChanged(ChartContext& ctx, xf::RefObject& sender,
                               const xf::PropertyChangedEventArgs& e);
// Before a trackball's marker, line or label style is replaced, the outgoing style stops
// reaching the engine style it stood for.
void OnBehaviorPropertyChanging(ChartContext& ctx, xf::RefObject& sender,
                                const xf::PropertyChangingEventArgs& e);

// Follows a behaviour's changes; unhooking also releases a trackball's three styles, so nothing
// of the behaviour stays subscribed.
void HookBehavior(ChartContext& ctx, ChartBehavior& behavior);
void UnhookBehavior(ChartContext& ctx, ChartBehavior& behavior);
// The same as UnhookBehavior, under the name the detach uses; nothing for null.
void UnhookBehaviorAndStyles(ChartContext& ctx, ChartBehavior* behavior);

namespace ChartDefaultStyles {
// Selection rectangle colours when the model leaves them unset: the engine's own.
inline constexpr std::string_view SelectionRectStrokeHexColor = "#80000000";
inline constexpr std::string_view SelectionRectFillHexColor = "#80F6F6F6";

// Shown 4 x 4 markers of type 0, no fill colour of their own, a transparent 1-point border.
void TrackballMarkerStyle(proxy::KRChartTrackballMarkerStyle& style);
// A black line 1.5 wide, not dashed (whether it shows is the behaviour's ShowLine).
void TrackballLineStyle(proxy::KRChartTrackballLineStyle& style);
// White bold text of size 11, margins of 3, a black 0.1-point border, no background of its own
// (whether it shows is the behaviour's ShowLabel).
void TrackballLabelStyle(proxy::KRChartTrackballLabelStyle& style);
}  // namespace ChartDefaultStyles

// Adds the behaviour kinds and rows and the behaviour hook (run once by RegisterRendererRows()).
void RegisterBehaviorRows();

}  // namespace Kestrune::KrChart::XForms::iOS
