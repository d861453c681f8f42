#pragma once

#include <string_view>

#include "renderer/core/RendererTypes.h"

namespace xf {
class RefObject;
class NotifyCollectionChangedEventArgs;
}  // namespace xf

namespace Kestrune::KrChart::XForms::iOS {

class ChartContext;

// The chart's own properties onto the engine chart (the rows MapChartProperty runs):
//
//   PrimaryAxis                the engine axis of the model axis; none (nil) for a null axis
//                              or one of no kind
//   SecondaryAxis              the same, taken only when it is a range axis
//   Series, TechnicalIndicators  the renderer's data source follows the new collection (when
//                              the engine chart's data source is the renderer's), the series
//                              or indicators are hooked, and the engine chart reloads (always)
//   Legend, Title              the engine's own legend or title gets the renderer's defaults,
//                              then the model child's recorded names (a null child: defaults)
//   ColorModel                 the engine colour model gets palette 1 (metro) and no custom
//                              colours, then the model colour model's recorded names
//   SideBySideSeriesPlacement  passed on
//   ChartBehaviors             the engine's behaviours are cleared and one helper per model
//                              behaviour is added; later collection changes are followed
//
// Engine children are never replaced, only reset and replayed.

// Before a chart property is replaced: the outgoing value (axis, legend, title, colour model,
// the series, indicators and behaviours of an outgoing collection) stops being followed. An
// axis that a series, an indicator or the chart's other axis still uses keeps its handlers.
void OnChartPropertyChanging(ChartContext& ctx, KrChart& chart, std::string_view name);

// Follows the chart's behaviour collection. Add, remove, replace and move handle the first
// item of each list only (the model reports one item per change; a null item is skipped). A
// reset clears every behaviour of the engine chart (the tooltip behaviour the renderer added
// for series too), unhooks every behaviour the chart still knew (ChartBehaviorsMirror()) and
// adds back the helpers of the behaviours the change lists.
void OnChartBehaviorsChanged(ChartContext& ctx, xf::RefObject& sender,
                             const xf::NotifyCollectionChangedEventArgs& e);

// A series' or indicator's property-changing handler, which releases an axis, colour model or
// data marker about to be replaced. Only that one: the data source already maps every other
// change, so a second changed handler would map each change twice. Unhooking releases the
// children first.
void HookSeries(ChartContext& ctx, ChartSeries& series);
void UnhookSeries(ChartContext& ctx, ChartSeries& series);
void HookIndicator(ChartContext& ctx, TechnicalIndicator& indicator);
void UnhookIndicator(ChartContext& ctx, TechnicalIndicator& indicator);

// The colour model and title handlers the chart's rows subscribed (detach).
void UnhookChartTitleAndColorModel(ChartContext& ctx, KrChart& chart);

// Adds the chart rows and the chart hooks (run once by RegisterRendererRows()).
void RegisterChartRows();

}  // namespace Kestrune::KrChart::XForms::iOS
