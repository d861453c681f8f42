#pragma once

#include <memory>
#include <string_view>

#include "renderer/mapping/SeriesKinds.h"

namespace xf {
class RefObject;
class PropertyChangingEventArgs;
}  // namespace xf

namespace Kestrune::KrChart::XForms::iOS {

// The series mappers, one per model series class. Each handles the names its class adds (and
// for some kinds ChartSeries.StrokeWidth and a stroke colour) and hands every other name to
// its base class' mapper, up to MapChartSeriesProperty, which ignores what it does not know.
// The candle mapper hands over to the financial base, not to OHLC, and the 100 % stacking
// mappers to the mapper of their base kind.
const SeriesMapper& MapChartSeriesProperty();
const SeriesMapper& MapCartesianSeriesProperty();
const SeriesMapper& MapPolarRadarSeriesBaseProperty();
const SeriesMapper& MapPolarSeriesProperty();
const SeriesMapper& MapRadarSeriesProperty();
const SeriesMapper& MapXyDataSeriesProperty();
const SeriesMapper& MapRangeSeriesProperty();
const SeriesMapper& MapFinancialSeriesBaseProperty();
const SeriesMapper& MapAccumulationSeriesProperty();
const SeriesMapper& MapLineSeriesProperty();
const SeriesMapper& MapSplineSeriesProperty();
const SeriesMapper& MapStepLineSeriesProperty();
const SeriesMapper& MapFastLineSeriesProperty();
const SeriesMapper& MapAreaSeriesProperty();
const SeriesMapper& MapSplineAreaSeriesProperty();
const SeriesMapper& MapStepAreaSeriesProperty();
const SeriesMapper& MapColumnSeriesProperty();
const SeriesMapper& MapBarSeriesProperty();
const SeriesMapper& MapBubbleSeriesProperty();
const SeriesMapper& MapScatterSeriesProperty();
const SeriesMapper& MapStackingSeriesProperty();
const SeriesMapper& MapStackingColumnSeriesProperty();
const SeriesMapper& MapStackingBarSeriesProperty();
const SeriesMapper& MapStackingAreaSeriesProperty();
const SeriesMapper& MapStackingColumn100SeriesProperty();
const SeriesMapper& MapStackingBar100SeriesProperty();
const SeriesMapper& MapStackingArea100SeriesProperty();
const SeriesMapper& MapRangeAreaSeriesProperty();
const SeriesMapper& MapRangeColumnSeriesProperty();
const SeriesMapper& MapOHLCSeriesProperty();
const SeriesMapper& MapCandleSeriesProperty();
const SeriesMapper& MapCircularSeriesProperty();
const SeriesMapper& MapPieSeriesProperty();
const SeriesMapper& MapDoughnutSeriesProperty();
const SeriesMapper& MapTriangularSeriesProperty();
const SeriesMapper& MapFunnelSeriesProperty();
const SeriesMapper& MapPyramidSeriesProperty();

// The engine series of a series' kind, before its replay (a scatter series already at alpha
// 1.0: the engine's own scatter alpha is not the model's); null for a series of no kind. The
// core's CreateNativeSeries replays and stores it; these are its rows.
std::shared_ptr<proxy::KRSeries> MakeNativeSeries(ChartSeries& series);
// Maps one name through the mapper of the series' kind; nothing for a series of no kind.
void MapSeriesOfKind(ChartContext& ctx, std::string_view name, ChartSeries& series,
                     proxy::NSObject& native);

// The series' property-changing handler (subscribed with the chart's series hooks): the axis,
// colour model or data marker about to be replaced loses the renderer's handlers; the new one
// is taken up when the change is mapped.
inline constexpr std::string_view kOnSeriesPropertyChanging = "OnSeriesPropertyChanging";
void OnSeriesPropertyChanging(ChartContext& ctx, xf::RefObject& sender,
                              const xf::PropertyChangingEventArgs& e);
// Takes the renderer's handlers off a series' axes, colour model and data marker. An axis that
// the chart, an indicator or another series of the chart still uses keeps its handlers.
void ReleaseSeriesChildren(ChartContext& ctx, ChartSeries& series);

// Adds the series kinds and rows (run once by RegisterRendererRows()).
void RegisterSeriesRows();

}  // namespace Kestrune::KrChart::XForms::iOS
