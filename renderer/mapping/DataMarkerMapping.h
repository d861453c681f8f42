#pragma once

#include <string_view>

#include "renderer/mapping/MapperChain.h"

namespace xf {
class RefObject;
class PropertyChangedEventArgs;
class PropertyChangingEventArgs;
}  // namespace xf

namespace Kestrune::KrChart::iOS {
class KRChartDataMarker;
}

namespace Kestrune::KrChart::XForms::iOS {

// The data marker of a series (its point markers and value labels) with its two child styles.
// The flag is the bar-connector flag: set for a bar series (BarSeries, StackingBarSeries and
// their subclasses), whose connector lines leave the point sideways; it only chooses the
// connector line's default rotation.
using DataMarkerMapper = MapperChain<ChartDataMarker, bool>;
const DataMarkerMapper& MapChartDataMarkerProperty();

// Maps one name and then records the engine marker as the model marker's peer, whatever the
// name.
void MapDataMarker(ChartContext& ctx, std::string_view name, ChartDataMarker& marker,
                   proxy::KRChartDataMarker& native, bool barConnector);

// The bar-connector flag of the series that owns an engine data marker.
bool IsBarConnector(proxy::KRChartDataMarker& native);

// Handlers on the model marker: later changes are mapped with the owning series' flag; a child
// style about to be replaced loses its handler first.
void OnDataMarkerPropertyChanged(ChartContext& ctx, xf::RefObject& sender,
                                 const xf::PropertyChangedEventArgs& e);
void OnDataMarkerPropertyChanging(ChartContext& ctx, xf::RefObject& sender,
                                  const xf::PropertyChangingEventArgs& e);
inline constexpr std::string_view kOnDataMarkerPropertyChanged = "OnDataMarkerPropertyChanged";
inline constexpr std::string_view kOnDataMarkerPropertyChanging = "OnDataMarkerPropertyChanging";

// Subscribes both handlers; Unhook removes them and the handlers of the marker's two styles.
void HookDataMarker(ChartContext& ctx, ChartDataMarker& marker);
void UnhookDataMarker(ChartContext& ctx, ChartDataMarker& marker);

// A series' data marker after a (re)mapping of ChartSeries.DataMarker: the engine marker gets
// the renderer's defaults; for a model marker the engine marker becomes its peer, shows labels
// when the model's ShowLabel is true (its default, which is never recorded), is followed, and
// receives the recorded names. A null model marker leaves the defaults.
void ReplayDataMarker(ChartContext& ctx, ChartDataMarker* marker, proxy::KRChartDataMarker& native,
                      bool barConnector);

// Adds the data-marker rows (run once by RegisterRendererRows()).
void RegisterDataMarkerRows();

}  // namespace Kestrune::KrChart::XForms::iOS
