#pragma once

#include <string_view>

#include "renderer/mapping/MapperChain.h"

namespace xf {
class BindableObject;
class RefObject;
class PropertyChangedEventArgs;
}  // namespace xf

namespace Kestrune::KrChart::XForms::iOS {

// The mappers of the model's style objects (line, connector, tick, trackball marker and label
// styles) onto the engine's. One model style class may stand for several engine classes (a
// ChartLineStyle for an axis line, a grid line or the trackball line), so there is one mapper
// per engine class; MapStyle picks the one that matches the pair. The flag is the numeric-axis
// flag of an axis label style (a null LabelFormat then means numbers, not dates); every other
// style maps with it clear.
using StyleMapper = MapperChain<xf::BindableObject, bool>;

const StyleMapper& MapChartLineStyleProperty();      // ChartLineStyle on KRLineStyle
const StyleMapper& MapAxisLineStyleProperty();       // ChartLineStyle on KRAxisLineStyle
const StyleMapper& MapGridLineStyleProperty();       // ChartLineStyle on KRAxisGridLineStyle
const StyleMapper& MapTrackballLineStyleProperty();  // ... on KRChartTrackballLineStyle
const StyleMapper& MapConnectorLineStyleProperty();  // ConnectorLineStyle, KRConnectorLineStyle
const StyleMapper& MapChartAxisTickStyleProperty();  // ChartAxisTickStyle, KRAxisTickStyle
const StyleMapper& MapChartTrackballMarkerStyleProperty();
const StyleMapper& MapChartLabelStyleProperty();  // ChartLabelStyle on KRLabelStyle
const StyleMapper& MapChartAxisLabelStyleProperty();
const StyleMapper& MapChartTrackballAxisLabelStyleProperty();
const StyleMapper& MapDataMarkerLabelStyleProperty();

// The mapper for a model style on an engine style: the first row of the style kinds whose
// model and engine classes both match (subclasses first). Null for a pair of no known kind.
const StyleMapper* FindStyleMapper(const xf::BindableObject& style, const proxy::NSObject& native);

// Maps one name and then records the engine style as the model style's peer, whatever the
// name. A pair of no known kind only records the peer.
void MapStyle(ChartContext& ctx, std::string_view name, xf::BindableObject& style,
              proxy::NSObject& native, bool numericAxis = false);

// The property-changed handlers, one per engine class a style can stand for. Each maps the
// changed name onto the style's peer (nothing without one); a label style's numeric flag is
// read back from the model (ChartAxisLabelStyle::IsNumericAxis).
enum class StyleHandler {
  LineStyle,             // "OnLineStylePropertyChanged" (plain KRLineStyle)
  AxisLineStyle,         // "OnAxisLineStylePropertyChanged"
  GridLineStyle,         // "OnGridLineStylePropertyChanged"
  TrackballLineStyle,    // "OnTrackballLineStylePropertyChanged"
  ConnectorLineStyle,    // "OnConnectorLineStylePropertyChanged"
  TickStyle,             // "OnTickStylePropertyChanged"
  TrackballMarkerStyle,  // "OnTrackballMarkerStylePropertyChanged"
  LabelStyle,            // "OnLabelStylePropertyChanged" (every ChartLabelStyle)
};
std::string_view StyleHandlerName(StyleHandler handler);
void OnStylePropertyChanged(ChartContext& ctx, xf::RefObject& sender,
                            const xf::PropertyChangedEventArgs& e);

// Subscribes or removes one handler on a style (once per style and handler; null does nothing).
void HookStyle(ChartContext& ctx, xf::BindableObject* style, StyleHandler handler);
void UnhookStyle(ChartContext& ctx, xf::BindableObject* style, StyleHandler handler);

// A style child's replay, after the caller gave the engine child its defaults: nothing more for
// a null model style; otherwise the engine style becomes its peer, the handler is subscribed
// and the recorded names are mapped in order.
void ReplayStyle(ChartContext& ctx, xf::BindableObject* style, proxy::NSObject& native,
                 StyleHandler handler, bool numericAxis = false);

// Adds the style rows (run once by RegisterRendererRows()).
void RegisterStyleRows();

}  // namespace Kestrune::KrChart::XForms::iOS
