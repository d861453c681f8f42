/*
 * Makes the engine series for a model series and carries its properties over by name. A model
 * class has a mapper, a function-local static chained to its base class' mapper, whose rows read
 * the model's current value and set it on the engine object. RegisterSeriesRows enters creation
 * and names into the core's tables, from where calls come back through MakeNativeSeries and
 * MapSeriesOfKind, which ask the kind table. Colour models, data markers and axes carry handlers
 * of their own, so they are unhooked when a series drops them, an axis only if nothing else in the
 * chart uses it.
 */
#include "renderer/mapping/SeriesMapping.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "binding/UIColor.h"
#include "binding/generated/AxesProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/control/KrChart.h"
#include "model/series/AccumulationSeries.h"
#include "model/series/MultiValueSeries.h"
#include "model/series/TechnicalIndicator.h"
#include "renderer/core/ChartContext.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/ModelAccess.h"
#include "renderer/core/RendererConstants.h"
#include "renderer/mapping/ChartDefaultStyles.h"
#include "renderer/mapping/DataMarkerMapping.h"
#include "renderer/mapping/Mapping.h"
#include "renderer/mapping/MappingValues.h"
#include "renderer/mapping/NativeCounterparts.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {

using namespace MappingValues;
using Ctx = ChartContext;
namespace RC = RendererConstants;

// Guards the numeric rows: a NaN or infinite model value makes no engine call at all, so the
// engine keeps the value it had and is not put back to a default.
template <class Set>
void IfFinite(double v, Set set) {
  if (std::isfinite(v)) set(v);
}

// The hex text is converted once, on first use; later calls return the same static object, so the
// reference stays valid.
const xf::Color& SelectedPointFallback() {
  static const xf::Color color = RC::ColorFromHex(ChartDefaultStyles::SelectedPointHexColor);
  return color;
}

// Columns and bars: model top, bottom, centre; engine top, centre, bottom.
std::int32_t ColumnMarkerPosition(ColumnDataMarkerPosition position) {
  // The two enumerations order their members differently, so a plain cast would swap bottom and
  // centre: model 1 (bottom) becomes engine 2, and model 2 (centre) becomes engine 1. Model 0 and
  // values outside the enumeration give 0, top.
  switch (static_cast<int>(position)) {
    case 1:
      return 2;
    case 2:
      return 1;
    default:
      return 0;
  }
}

// Whether an axis that one owner lets go of is still used elsewhere in the chart, so that its
// handlers must stay (a model axis may be shared by the chart, its series and indicators).
bool AxisUsedElsewhere(Ctx& ctx, const ChartAxis* axis, const ChartSeries* owner, bool ownerX,
                       bool ownerY) {
  // ownerX and ownerY tell which of the owner's own references are ending and must not count as
  // uses. If one axis is both X and Y of a series and only its X is being replaced, the flags are
  // true and false: the X test is skipped, the Y test still matches, and the handlers stay.
  auto chart = ctx.Chart();
  // Without a chart there is nobody to share the axis with, so the answer is false and ReleaseAxis
  // goes on to unhook it.
  if (!axis || !chart) return false;
  if (chart->PrimaryAxis().get() == axis || chart->SecondaryAxis().get() == axis) return true;
  if (auto series = chart->Series()) {
    for (const auto& s : series->Items()) {
      // Series outside the Cartesian family have no X or Y axis to compare. A null item also ends
      // up here, since casting a null pointer gives null.
      auto* cartesian = dynamic_cast<const CartesianSeries*>(s.get());
      if (!cartesian) continue;
      if (cartesian->XAxis().get() == axis && !(cartesian == owner && ownerX)) return true;
      if (cartesian->YAxis().get() == axis && !(cartesian == owner && ownerY)) return true;
    }
  }
  // Indicators have no owner exception: a reference from one of them is enough to keep the
  // handlers, whichever series is letting go.
  if (auto indicators = chart->TechnicalIndicators()) {
    for (const auto& i : indicators->Items())
      if (i && (i->XAxis().get() == axis || i->YAxis().get() == axis)) return true;
  }
  return false;
}

// x and y are the owner's references that are ending, passed on as ownerX and ownerY. A null axis
// is accepted and does nothing, so callers can pass the getter's result unchecked.
void ReleaseAxis(Ctx& ctx, ChartAxis* axis, const ChartSeries& owner, bool x, bool y) {
  if (axis && !AxisUsedElsewhere(ctx, axis, &owner, x, y)) UnhookAxis(ctx, axis);
}

// Colour model of a series: the engine's is reset, then replayed from the model's.
void MapSeriesColorModel(Ctx& ctx, ChartSeries& m, proxy::KRSeries& n) {
  // The reset comes before the model is looked at, so values from a previous colour model do not
  // survive a switch. A series whose model is null stops after it, with the engine on the
  // defaults, or on palette 1 for a circular series.
  auto native = n.ColorModel();
  if (!native) return;
  ChartDefaultStyles::ColorModel(*native);
  // Pie and doughnut series colour each point; their engine models start on a palette.
  if (dynamic_cast<CircularSeries*>(&m)) native->SetPalette(1);
  // Hooking here pairs with the UnhookColorModel calls in OnSeriesPropertyChanging and
  // ReleaseSeriesChildren. The replay then goes through the names GetPendingChanges reports, each
  // mapped onto the engine model that was just reset.
  auto model = m.ColorModel();
  if (!model) return;
  ctx.SetPeer(model.get(), native);
  HookColorModel(ctx, *model);
  for (const auto& name : GetPendingChanges(model.get()))
    MapChartColorModelProperty(ctx, name, *model, native);
}

// Unlike the colour model, a null data marker is not filtered out here: the raw pointer goes to
// ReplayDataMarker as it is. The last argument carries the connector direction, which depends on
// the series' class and not on the marker.
void MapSeriesDataMarker(Ctx& ctx, ChartSeries& m, proxy::KRSeries& n) {
  auto native = n.DataMarker();
  if (!native) return;
  ReplayDataMarker(ctx, m.DataMarker().get(), *native, IsBarConnectorSeries(m));
}

}  // namespace

// Base is evaluated while the static is being built on the first call, so a base mapper is
// complete before the mapper that points to it, and is destroyed after it. The rows come in as
// variadic arguments because commas in them would otherwise split them up. A mapper without rows
// passes (void)t, which merely uses the parameter.
#define KR_SERIES_MAPPER(Name, Base, ...)                                               \
  const SeriesMapper& Name() {                                                          \
    static const SeriesMapper mapper(#Name, Base, [](SeriesMapper& t) { __VA_ARGS__ }); \
    return mapper;                                                                      \
  }

// Root of the chain, hence the null base. Its rows may use only what ChartSeries and KRSeries
// offer, since series of every family reach it. The + before a lambda turns it into a plain
// function pointer, which works only while the lambda captures nothing: a row gets all it needs
// from its arguments.
KR_SERIES_MAPPER(
    MapChartSeriesProperty, nullptr, using M = ChartSeries; using N = proxy::KRSeries;
    t.On(M::ColorModelProperty, &MapSeriesColorModel)
        .On(M::DataMarkerProperty, &MapSeriesDataMarker)
        .On(
            M::ColorProperty, +[](Ctx&, M& m, N& n) { n.SetColor(ColorOrNil(m.Color())); })
        .On(
            M::IsVisibleProperty, +[](Ctx&, M& m, N& n) { n.SetVisible(m.IsVisible()); })
        .On(
            M::VisibleOnLegendProperty,
            +[](Ctx&, M& m, N& n) { n.SetVisibleOnLegend(m.VisibleOnLegend()); })
        .On(
            M::EnableTooltipProperty,
            +[](Ctx&, M& m, N& n) { n.SetEnableTooltip(m.EnableTooltip()); })
        .On(
            M::EnableAnimationProperty,
            +[](Ctx&, M& m, N& n) { n.SetEnableAnimation(m.EnableAnimation()); })
        .On(
            M::EnableDataPointSelectionProperty,
            +[](Ctx&, M& m, N& n) { n.SetEnableDataPointSelection(m.EnableDataPointSelection()); })
        .On(
            M::AnimationDurationProperty,
            +[](Ctx&, M& m, N& n) {
              IfFinite(m.AnimationDuration(), [&](double v) { n.SetAnimationDuration(v); });
            })
        .On(
            M::LabelProperty, +[](Ctx&, M& m, N& n) { n.SetLabel(m.Label()); })
        .On(
            M::SelectedDataPointColorProperty,
            +[](Ctx&, M& m, N& n) {
              // Color above goes through ColorOrNil, but this row supplies a concrete fallback
              // colour for the highlight.
              n.SetSelectedDataPointColor(
                  ColorOr(m.SelectedDataPointColor(), SelectedPointFallback()));
            })
        .On(
            M::LegendIconProperty,
            +[](Ctx&, M& m, N& n) { n.SetLegendIcon(static_cast<std::int32_t>(m.LegendIcon())); })
        .On(
            M::SelectedDataPointIndexProperty,
            +[](Ctx&, M& m, N& n) { n.SetSelectedDataPointIndex(m.SelectedDataPointIndex()); })
        // Each kind maps its stroke width onto its own engine property.
        .Ignore(M::StrokeWidthProperty)
        .On(
            M::OpacityProperty, +[](Ctx&, M& m, N& n) {
              // For a scatter series this replaces the alpha of 1 that MakeNativeSeries sets, so
              // the creation value lasts only until Opacity is mapped with a finite number.
              IfFinite(m.Opacity(), [&](double v) { n.SetAlpha(ToFloat(v)); });
            });)

KR_SERIES_MAPPER(MapCartesianSeriesProperty, &MapChartSeriesProperty(), using M = CartesianSeries;
                 using N = proxy::KRCartesianSeries;
                 t.On(
                      M::XAxisProperty,
                      +[](Ctx& ctx, M& m, N& n) {
                        // No axis, or one with no engine kind: the series goes back to the chart's
                        // axes.
                        n.SetXAxis(GetOrCreateNativeCounterpart(ctx, m.XAxis().get()));
                      })
                     .On(
                         M::YAxisProperty,
                         +[](Ctx& ctx, M& m, N& n) {
                           // The engine's Y axis must be a range axis. A counterpart of another
                           // class fails the cast and becomes null, just as a missing axis does,
                           // so SetYAxis receives null in both cases.
                           n.SetYAxis(std::dynamic_pointer_cast<proxy::KRRangeAxisBase>(
                               GetOrCreateNativeCounterpart(ctx, m.YAxis().get())));
                         })
                     .On(
                         M::IsTransposedProperty,
                         +[](Ctx&, M& m, N& n) { n.SetIsTransposed(m.IsTransposed()); });)

KR_SERIES_MAPPER(MapPolarRadarSeriesBaseProperty, &MapChartSeriesProperty(),
                 using M = PolarRadarSeriesBase;
                 using N = proxy::KRPolarRadarSeriesBase;
                 t.On(
                      M::StrokeWidthProperty,
                      +[](Ctx&, M& m, N& n) {
                        // The root mapper ignores StrokeWidth, so polar and radar series get it
                        // here. One model value feeds two engine properties, and both calls share
                        // one check: a non-finite width changes neither.
                        IfFinite(m.StrokeWidth(), [&](double v) {
                          n.SetLineWidth(ThroughFloat(v));
                          n.SetBorderWidth(ThroughFloat(v));
                        });
                      })
                     .On(
                         M::StrokeColorProperty,
                         +[](Ctx&, M& m, N& n) {
                           // This is the same fallback SetBorderColor uses, so polar and radar
                           // borders match those of the other kinds when it applies.
                           n.SetBorderColor(ColorOr(m.StrokeColor(), RC::RendererColorB));
                         })
                     .On(
                         M::IsClosedProperty, +[](Ctx&, M& m, N& n) { n.SetClosed(m.IsClosed()); })
                     .On(
                         M::DrawTypeProperty, +[](Ctx&, M& m, N& n) {
                           // Only 0 and 1 are passed on. Another number cast into the enumeration
                           // leaves the engine's draw type as it was; compare PyramidMode, where
                           // an unknown value is turned into 1.
                           const int type = static_cast<int>(m.DrawType());
                           if (type == 0 || type == 1) n.SetDrawType(type);
                         });)

KR_SERIES_MAPPER(MapPolarSeriesProperty, &MapPolarRadarSeriesBaseProperty(), (void)t;)
KR_SERIES_MAPPER(MapRadarSeriesProperty, &MapPolarRadarSeriesBaseProperty(), (void)t;)
KR_SERIES_MAPPER(MapXyDataSeriesProperty, &MapCartesianSeriesProperty(), (void)t;)
KR_SERIES_MAPPER(MapRangeSeriesProperty, &MapCartesianSeriesProperty(), (void)t;)

KR_SERIES_MAPPER(
    MapFinancialSeriesBaseProperty, &MapCartesianSeriesProperty(), using M = FinancialSeriesBase;
    using N = proxy::KRFinancialSeries;
    t.On(
         M::BearFillColorProperty,
         +[](Ctx&, M& m, N& n) {
           // The fallback is an opaque red, about 193, 82, 68 on a scale of 0 to 255 (0.757 × 255
           // ≈ 193).
           n.SetBearFillColor(ColorOr(m.BearFillColor(), xf::Color(0.757, 0.322, 0.267, 1)));
         })
        .On(
            M::BullFillColorProperty,
            +[](Ctx&, M& m, N& n) {
              // The fallback is an opaque green, about 144, 168, 78 on a scale of 0 to 255 (0.565
              // × 255 ≈ 144).
              n.SetBullFillColor(ColorOr(m.BullFillColor(), xf::Color(0.565, 0.659, 0.306, 1)));
            })
        .On(
            M::NameProperty, +[](Ctx&, M& m, N& n) { n.SetSeriesName(m.Name()); });)

KR_SERIES_MAPPER(
    MapAccumulationSeriesProperty, &MapChartSeriesProperty(), using M = AccumulationSeries;
    using N = proxy::KRAccumulationSeries;
    t.On(
         M::ExplodeAllProperty, +[](Ctx&, M& m, N& n) { n.SetExplodeAll(m.ExplodeAll()); })
        .On(
            M::ExplodeIndexProperty, +[](Ctx&, M& m, N& n) { n.SetExplodeIndex(m.ExplodeIndex()); })
        .On(
            M::ExplodeOnTouchProperty,
            +[](Ctx&, M& m, N& n) { n.SetExplodeOnTouch(m.ExplodeOnTouch()); });)

namespace {
// One of two targets for the same model property: a kind whose stroke is the line itself registers
// this helper, a kind with an outline registers SetBorderWidth. The model parameter is ChartSeries
// because StrokeWidth is declared there, so only the engine class varies.
template <class N>
void SetLineWidth(Ctx&, ChartSeries& m, N& n) {
  IfFinite(m.StrokeWidth(), [&](double v) { n.SetLineWidth(ThroughFloat(v)); });
}
// N may be a base of the engine class a kind really gets: the stacking kinds use KRStackingSeries,
// funnel and pyramid KRTriangularSeries. It only has to offer SetBorderWidth.
template <class N>
void SetBorderWidth(Ctx&, ChartSeries& m, N& n) {
  IfFinite(m.StrokeWidth(), [&](double v) { n.SetBorderWidth(ThroughFloat(v)); });
}
// A kind's own StrokeColor onto borderColor.
template <class M, class N>
void SetBorderColor(Ctx&, M& m, N& n) {
  // M is the class that declares StrokeColor, which need not be the kind itself: circular, funnel
  // and pyramid series pass AccumulationSeries.
  n.SetBorderColor(ColorOr(m.StrokeColor(), RC::RendererColorB));
}
// M is a template parameter because the column, bar, stacking, range and OHLC classes are each
// named with a Spacing of their own; the helper needs nothing but the getter.
template <class M, class N>
void SetSpacing(Ctx&, M& m, N& n) {
  IfFinite(m.Spacing(), [&](double v) { n.SetSpacing(ToFloat(v)); });
}
// Works like SetSpacing: the value is narrowed to float, and a non-finite width leaves the
// engine's alone.
template <class M, class N>
void SetWidth(Ctx&, M& m, N& n) {
  IfFinite(m.Width(), [&](double v) { n.SetWidth(ToFloat(v)); });
}
// The position has to go through ColumnMarkerPosition and not a cast, because the numbers differ:
// a model value of 2 must reach the engine as 1. Range columns and the financial kinds do not
// register this row.
template <class M, class N>
void SetColumnMarkerPosition(Ctx&, M& m, N& n) {
  n.SetDataMarkerPosition(ColumnMarkerPosition(m.DataMarkerPosition()));
}
}  // namespace

// The four line kinds each need their own StrokeWidth row, since the root mapper ignores that name
// and the mappers in between have no row for it. A new line kind without one would not pass its
// stroke width on.
KR_SERIES_MAPPER(MapLineSeriesProperty, &MapXyDataSeriesProperty(),
                 t.On(ChartSeries::StrokeWidthProperty, &SetLineWidth<proxy::KRLineSeries>);)
KR_SERIES_MAPPER(MapSplineSeriesProperty, &MapXyDataSeriesProperty(),
                 t.On(ChartSeries::StrokeWidthProperty, &SetLineWidth<proxy::KRSplineSeries>);)
KR_SERIES_MAPPER(MapStepLineSeriesProperty, &MapXyDataSeriesProperty(),
                 t.On(ChartSeries::StrokeWidthProperty, &SetLineWidth<proxy::KRStepLineSeries>);)
KR_SERIES_MAPPER(MapFastLineSeriesProperty, &MapXyDataSeriesProperty(),
                 t.On(ChartSeries::StrokeWidthProperty, &SetLineWidth<proxy::KRFastLineSeries>)
                     .On(
                         FastLineSeries::StrokeDashArrayProperty,
                         +[](Ctx&, FastLineSeries& m, proxy::KRFastLineSeries& n) {
                           // The dash list is copied in order into a local vector of doubles. A
                           // null list leaves the vector empty, and the setter is still called, so
                           // taking the dashes away in the model reaches the engine instead of
                           // leaving the old pattern in place.
                           auto dashes = m.StrokeDashArray();
                           std::vector<double> values;
                           if (dashes)
                             values.assign(dashes->Items().begin(), dashes->Items().end());
                           n.SetDashes(ToNSNumberArray(&values));
                         });)

KR_SERIES_MAPPER(MapAreaSeriesProperty, &MapXyDataSeriesProperty(),
                 t.On(ChartSeries::StrokeWidthProperty, &SetBorderWidth<proxy::KRAreaSeries>)
                     .On(AreaSeries::StrokeColorProperty,
                         &SetBorderColor<AreaSeries, proxy::KRAreaSeries>);)
KR_SERIES_MAPPER(MapSplineAreaSeriesProperty, &MapXyDataSeriesProperty(),
                 t.On(ChartSeries::StrokeWidthProperty, &SetBorderWidth<proxy::KRAreaSeries>)
                     .On(SplineAreaSeries::StrokeColorProperty,
                         &SetBorderColor<SplineAreaSeries, proxy::KRAreaSeries>);)
KR_SERIES_MAPPER(MapStepAreaSeriesProperty, &MapXyDataSeriesProperty(),
                 t.On(ChartSeries::StrokeWidthProperty, &SetBorderWidth<proxy::KRAreaSeries>)
                     .On(StepAreaSeries::StrokeColorProperty,
                         &SetBorderColor<StepAreaSeries, proxy::KRAreaSeries>);)

#define KR_COLUMN_ROWS(M, N)                                    \
  t.On(M::SpacingProperty, &SetSpacing<M, N>)                   \
      .On(ChartSeries::StrokeWidthProperty, &SetBorderWidth<N>) \
      .On(M::WidthProperty, &SetWidth<M, N>)                    \
      .On(M::StrokeColorProperty, &SetBorderColor<M, N>)        \
      .On(M::DataMarkerPositionProperty, &SetColumnMarkerPosition<M, N>);

KR_SERIES_MAPPER(MapColumnSeriesProperty, &MapXyDataSeriesProperty(),
                 KR_COLUMN_ROWS(ColumnSeries, proxy::KRColumnSeries))
KR_SERIES_MAPPER(MapBarSeriesProperty, &MapXyDataSeriesProperty(),
                 KR_COLUMN_ROWS(BarSeries, proxy::KRBarSeries))
#undef KR_COLUMN_ROWS

KR_SERIES_MAPPER(MapBubbleSeriesProperty, &MapXyDataSeriesProperty(), using M = BubbleSeries;
                 using N = proxy::KRBubbleSeries;
                 t.On(
                      M::MinimumRadiusProperty,
                      +[](Ctx&, M& m, N& n) {
                        // Minimum and maximum are separate rows with separate checks, so a
                        // non-finite value in one does not hold back the other. Neither row
                        // compares the two radii.
                        IfFinite(m.MinimumRadius(), [&](double v) { n.SetMinimumRadius(v); });
                      })
                     .On(
                         M::MaximumRadiusProperty,
                         +[](Ctx&, M& m, N& n) {
                           IfFinite(m.MaximumRadius(), [&](double v) { n.SetMaximumRadius(v); });
                         })
                     .On(ChartSeries::StrokeWidthProperty, &SetBorderWidth<N>)
                     .On(M::StrokeColorProperty, &SetBorderColor<M, N>);)

// Scatter sizes pass through single precision, as the engine's marker geometry keeps them.
KR_SERIES_MAPPER(MapScatterSeriesProperty, &MapXyDataSeriesProperty(), using M = ScatterSeries;
                 using N = proxy::KRScatterSeries;
                 t.On(
                      M::ScatterWidthProperty,
                      +[](Ctx&, M& m, N& n) {
                        // Rounding to single precision alters numbers a float cannot hold: 0.1
                        // becomes about 0.10000000149, while 12.5 stays exact.
                        IfFinite(m.ScatterWidth(),
                                 [&](double v) { n.SetScatterWidth(ThroughFloat(v)); });
                      })
                     .On(
                         M::ScatterHeightProperty,
                         +[](Ctx&, M& m, N& n) {
                           // Height is independent of width: changing one in the model does not
                           // send the other again.
                           IfFinite(m.ScatterHeight(),
                                    [&](double v) { n.SetScatterHeight(ThroughFloat(v)); });
                         })
                     .On(ChartSeries::StrokeWidthProperty, &SetBorderWidth<N>)
                     .On(M::StrokeColorProperty, &SetBorderColor<M, N>);)

KR_SERIES_MAPPER(MapStackingSeriesProperty, &MapXyDataSeriesProperty(), using M = StackingSeries;
                 using N = proxy::KRStackingSeries;
                 t.On(
                      M::GroupingLabelProperty,
                      +[](Ctx&, M& m, N& n) { n.SetGroupingLabel(m.GroupingLabel()); })
                     .On(M::StrokeColorProperty, &SetBorderColor<M, N>);)

#define KR_STACKING_COLUMN_ROWS(M, N)                                                 \
  t.On(M::SpacingProperty, &SetSpacing<M, N>)                                         \
      .On(ChartSeries::StrokeWidthProperty, &SetBorderWidth<proxy::KRStackingSeries>) \
      .On(M::WidthProperty, &SetWidth<M, N>)                                          \
      .On(M::DataMarkerPositionProperty, &SetColumnMarkerPosition<M, N>);

KR_SERIES_MAPPER(MapStackingColumnSeriesProperty, &MapStackingSeriesProperty(),
                 KR_STACKING_COLUMN_ROWS(StackingColumnSeries, proxy::KRStackingColumnSeries))
KR_SERIES_MAPPER(MapStackingBarSeriesProperty, &MapStackingSeriesProperty(),
                 KR_STACKING_COLUMN_ROWS(StackingBarSeries, proxy::KRStackingBarSeries))
#undef KR_STACKING_COLUMN_ROWS

KR_SERIES_MAPPER(MapStackingAreaSeriesProperty, &MapStackingSeriesProperty(),
                 t.On(ChartSeries::StrokeWidthProperty, &SetBorderWidth<proxy::KRStackingSeries>);)
KR_SERIES_MAPPER(MapStackingColumn100SeriesProperty, &MapStackingColumnSeriesProperty(), (void)t;)
KR_SERIES_MAPPER(MapStackingBar100SeriesProperty, &MapStackingBarSeriesProperty(), (void)t;)
KR_SERIES_MAPPER(MapStackingArea100SeriesProperty, &MapStackingAreaSeriesProperty(), (void)t;)

KR_SERIES_MAPPER(MapRangeAreaSeriesProperty, &MapRangeSeriesProperty(),
                 t.On(ChartSeries::StrokeWidthProperty, &SetBorderWidth<proxy::KRRangeAreaSeries>)
                     .On(RangeAreaSeries::StrokeColorProperty,
                         &SetBorderColor<RangeAreaSeries, proxy::KRRangeAreaSeries>);)
KR_SERIES_MAPPER(MapRangeColumnSeriesProperty, &MapRangeSeriesProperty(),
                 using M = RangeColumnSeries;
                 using N = proxy::KRRangeColumnSeries;
                 t.On(ChartSeries::StrokeWidthProperty, &SetBorderWidth<N>)
                     .On(M::SpacingProperty, &SetSpacing<M, N>)
                     .On(M::StrokeColorProperty, &SetBorderColor<M, N>)
                     .On(M::WidthProperty, &SetWidth<M, N>);)

KR_SERIES_MAPPER(MapOHLCSeriesProperty, &MapFinancialSeriesBaseProperty(), using M = OHLCSeries;
                 using N = proxy::KROHLCSeries;
                 t.On(M::SpacingProperty, &SetSpacing<M, N>)
                     .On(M::WidthProperty, &SetWidth<M, N>)
                     .On(ChartSeries::StrokeWidthProperty, &SetLineWidth<N>);)
// A candle's stroke is its border; its line width is left alone.
KR_SERIES_MAPPER(MapCandleSeriesProperty, &MapFinancialSeriesBaseProperty(), using M = CandleSeries;
                 using N = proxy::KRCandleSeries;
                 t.On(OHLCSeries::SpacingProperty, &SetSpacing<OHLCSeries, N>)
                     .On(OHLCSeries::WidthProperty, &SetWidth<OHLCSeries, N>)
                     .On(M::StrokeColorProperty, &SetBorderColor<M, N>)
                     .On(ChartSeries::StrokeWidthProperty, &SetBorderWidth<N>);)

KR_SERIES_MAPPER(
    MapCircularSeriesProperty, &MapAccumulationSeriesProperty(), using M = CircularSeries;
    using N = proxy::KRCircularSeries;
    t.On(
         M::ExplodeRadiusProperty,
         +[](Ctx&, M& m, N& n) {
           // This mapper holds what pie and doughnut share. Pie adds no rows, and doughnut is
           // chained to pie, so a row placed here reaches both.
           IfFinite(m.ExplodeRadius(), [&](double v) { n.SetExplodeRadius(ToFloat(v)); });
         })
        .On(
            M::CircularCoefficientProperty,
            +[](Ctx&, M& m, N& n) {
              IfFinite(m.CircularCoefficient(),
                       [&](double v) { n.SetCircularCoefficient(ToFloat(v)); });
            })
        .On(
            M::DataMarkerPositionProperty,
            +[](Ctx&, M& m, N& n) {
              // The model's number goes to the engine unchanged, unlike the column position, which
              // is translated. The two enumerations therefore have to keep the same numbering;
              // reordering the model's would silently move the markers.
              n.SetDataMarkerPosition(static_cast<std::int32_t>(m.DataMarkerPosition()));
            })
        .On(
            M::ConnectorLineTypeProperty,
            +[](Ctx&, M& m, N& n) {
              // This too is a plain cast, so it depends on the connector line types having equal
              // numbers on both sides.
              n.SetConnectorLineType(static_cast<std::int32_t>(m.ConnectorLineType()));
            })
        .On(
            M::StartAngleProperty,
            +[](Ctx&, M& m, N& n) {
              // WholeDegrees may give no result, and then the engine keeps its start angle. The
              // two angles are sent separately, so one can change while the other is held back.
              if (auto degrees = WholeDegrees(m.StartAngle())) n.SetStartAngle(*degrees);
            })
        .On(
            M::EndAngleProperty,
            +[](Ctx&, M& m, N& n) {
              if (auto degrees = WholeDegrees(m.EndAngle())) n.SetEndAngle(*degrees);
            })
        .On(AccumulationSeries::StrokeColorProperty, &SetBorderColor<AccumulationSeries, N>)
        .On(ChartSeries::StrokeWidthProperty, &SetBorderWidth<N>)
        .On(
            M::EnableSmartLabelsProperty,
            +[](Ctx&, M& m, N& n) { n.SetEnableSmartLabels(m.EnableSmartLabels()); });)

KR_SERIES_MAPPER(MapPieSeriesProperty, &MapCircularSeriesProperty(), (void)t;)
KR_SERIES_MAPPER(MapDoughnutSeriesProperty, &MapPieSeriesProperty(),
                 t.On(
                     DoughnutSeries::DoughnutCoefficientProperty,
                     +[](Ctx&, DoughnutSeries& m, proxy::KRDoughnutSeries& n) {
                       // Only this row is the doughnut's own; the mapper is chained to the pie's,
                       // and through it to the circular rows.
                       IfFinite(m.DoughnutCoefficient(),
                                [&](double v) { n.SetDoughnutCoefficient(ToFloat(v)); });
                     });)

KR_SERIES_MAPPER(MapTriangularSeriesProperty, &MapAccumulationSeriesProperty(),
                 using M = TriangularSeries;
                 using N = proxy::KRTriangularSeries;
                 t.On(
                      M::GapRatioProperty,
                      +[](Ctx&, M& m, N& n) {
                        // Gap ratio and explode offset are handed over as doubles, without the
                        // narrowing to float used for the circular coefficients.
                        IfFinite(m.GapRatio(), [&](double v) { n.SetGapRatio(v); });
                      })
                     .On(
                         M::ExplodeOffsetProperty, +[](Ctx&, M& m, N& n) {
                           IfFinite(m.ExplodeOffset(), [&](double v) { n.SetExplodeOffset(v); });
                         });)

KR_SERIES_MAPPER(MapFunnelSeriesProperty, &MapTriangularSeriesProperty(),
                 t.On(
                      FunnelSeries::MinimumWidthProperty,
                      +[](Ctx&, FunnelSeries& m, proxy::KRFunnelSeries& n) {
                        // MinimumWidth belongs to the funnel alone. The stroke rows after it are
                        // repeated in the pyramid mapper, since the triangular mapper they share
                        // has none, so a change to the stroke has to be made in both.
                        IfFinite(m.MinimumWidth(), [&](double v) { n.SetMinimumWidth(v); });
                      })
                     .On(ChartSeries::StrokeWidthProperty,
                         &SetBorderWidth<proxy::KRTriangularSeries>)
                     .On(AccumulationSeries::StrokeColorProperty,
                         &SetBorderColor<AccumulationSeries, proxy::KRTriangularSeries>);)
KR_SERIES_MAPPER(MapPyramidSeriesProperty, &MapTriangularSeriesProperty(),
                 t.On(
                      PyramidSeries::PyramidModeProperty,
                      +[](Ctx&, PyramidSeries& m, proxy::KRPyramidSeries& n) {
                        // Two modes exist on the engine side: model 0 stays 0, and every other
                        // value becomes 1, so a number outside the enumeration still selects a
                        // mode.
                        n.SetPyramidMode(static_cast<int>(m.PyramidMode()) == 0 ? 0 : 1);
                      })
                     .On(ChartSeries::StrokeWidthProperty,
                         &SetBorderWidth<proxy::KRTriangularSeries>)
                     .On(AccumulationSeries::StrokeColorProperty,
                         &SetBorderColor<AccumulationSeries, proxy::KRTriangularSeries>);)

#undef KR_SERIES_MAPPER

std::shared_ptr<proxy::KRSeries> MakeNativeSeries(ChartSeries& series) {
  // A series of no kind, such as a bare XyDataSeries, gives null, which callers must expect.
  const SeriesKind* kind = FindSeriesKind(series);
  if (!kind) return nullptr;
  auto native = kind->make();
  // This is set at creation, before any property is mapped, so that a mapped Opacity can still
  // override it. The cast also covers subclasses of ScatterSeries.
  if (dynamic_cast<ScatterSeries*>(&series)) native->SetAlpha(1.0f);
  return native;
}

// The kind is looked up again for each name, which is cheap because FindSeriesKind remembers its
// answer per class. For a series of no kind the call does nothing and reports nothing.
void MapSeriesOfKind(Ctx& ctx, std::string_view name, ChartSeries& series,
                     proxy::NSObject& native) {
  if (const SeriesKind* kind = FindSeriesKind(series))
    kind->mapper().Map(ctx, name, series, native);
}

// Has to run while the getters still return the outgoing objects. Once the property holds its new
// value, the old axis, marker or colour model can no longer be reached from the series, and its
// handlers would stay behind. Senders that are not series are ignored.
void OnSeriesPropertyChanging(Ctx& ctx, xf::RefObject& sender,
                              const xf::PropertyChangingEventArgs& e) {
  auto* series = dynamic_cast<ChartSeries*>(&sender);
  if (!series) return;
  const std::string& name = e.PropertyName();
  if (auto* cartesian = dynamic_cast<CartesianSeries*>(series)) {
    // Only the reference being replaced is discounted: true, false here and false, true for the Y
    // axis. An axis the series also uses in its other role therefore keeps its handlers.
    if (name == CartesianSeries::XAxisProperty.PropertyName()) {
      ReleaseAxis(ctx, cartesian->XAxis().get(), *series, true, false);
    } else if (name == CartesianSeries::YAxisProperty.PropertyName()) {
      ReleaseAxis(ctx, cartesian->YAxis().get(), *series, false, true);
    }
  }
  if (name == ChartSeries::DataMarkerProperty.PropertyName()) {
    // Only the old marker is dealt with here; the new one is taken up when the DataMarker row runs
    // MapSeriesDataMarker.
    if (auto marker = series->DataMarker()) UnhookDataMarker(ctx, *marker);
  } else if (name == ChartSeries::ColorModelProperty.PropertyName()) {
    if (auto model = series->ColorModel()) UnhookColorModel(ctx, *model);
  }
}

// For a series that goes away as a whole. It removes handlers only: the series keeps its axes,
// colour model and marker as property values.
void ReleaseSeriesChildren(Ctx& ctx, ChartSeries& series) {
  if (auto* cartesian = dynamic_cast<CartesianSeries*>(&series)) {
    // Both flags are true because both references end together. With X and Y on the same axis, a
    // single flag would let the remaining reference count as a use and keep the handlers. An axis
    // that is also the chart's primary or secondary axis stays hooked.
    ReleaseAxis(ctx, cartesian->XAxis().get(), series, true, true);
    ReleaseAxis(ctx, cartesian->YAxis().get(), series, true, true);
  }
  if (auto model = series.ColorModel()) UnhookColorModel(ctx, *model);
  if (auto marker = series.DataMarker()) UnhookDataMarker(ctx, *marker);
}

// The core creates and dispatches through its tables; every kind and every name of these
// mappers lead here.
void RegisterSeriesRows() {
  // Every kind derives from one of the three family bases; the kind table decides.
  const auto make = [](Ctx&, ChartSeries& series) -> std::shared_ptr<proxy::NSObject> {
    // The lambda spells out its return type so that the KRSeries pointer converts to the NSObject
    // pointer that KindRows expects.
    return MakeNativeSeries(series);
  };
  // A family base also accepts bare classes that have no row in the kind table.
  // SeriesKinds().Accepts can thus be true for a series for which Make returns null.
  SeriesKinds().Add<CartesianSeries>(make);
  SeriesKinds().Add<AccumulationSeries>(make);
  SeriesKinds().Add<PolarRadarSeriesBase>(make);
  // These are views, and the row lambdas below capture them as views too. The text ForEachName
  // hands out must live as long as the rows do.
  std::vector<std::string_view> names;
  for (const SeriesKind& kind : SeriesKindTable())
    kind.mapper().ForEachName([&](std::string_view n) {
      // Kinds share names: StrokeWidth, for one, has a row in both the line and the spline mapper.
      // A second row for a name would never run, because PropertyRows::Map stops at the first one
      // that applies, so each name is kept once.
      if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    });
  // The rows are registered for the base classes, so PropertyRows has no more derived row to
  // prefer, and the choice by class is left to the kind's mapper. Map therefore answers true for a
  // listed name even if the series' own mapper has no row for it, as with ExplodeAll on a line
  // series.
  for (std::string_view name : names)
    SeriesRows().Add<ChartSeries, proxy::KRSeries>(
        name, [name](Ctx& ctx, ChartSeries& series, proxy::KRSeries& native) {
          MapSeriesOfKind(ctx, name, series, native);
        });
}

}  // namespace Kestrune::KrChart::XForms::iOS
