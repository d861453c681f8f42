/*
 * Gives the model's classes, collections and enumerations the names under which markup can refer
 * to them. RegisterModelTypes is the single entry point: it runs its body once, naming the classes
 * with their bases, then the collections with their item types, then excluding the template
 * members, and finally registering the enumeration texts. The small helpers decide what a class
 * gets: Named records name, base and namespace, Concrete adds a factory on top, and CollectionOf
 * records an item type in place of a base. The class names repeat those used where the classes
 * register their own members, so both places must agree.
 */
#include "model/control/ModelTypes.h"

#include "model/chart/RangeAxisBase.h"
#include "model/chart/RangeNavigatorStyle.h"
#include "model/control/KrChart.h"
#include "model/control/KrRangeNavigator.h"
#include "model/series/AccumulationSeries.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartTrackballBehavior.h"
#include "model/series/ChartZoomPanBehavior.h"
#include "model/series/MultiValueSeries.h"
#include "model/series/TechnicalIndicator.h"
#include "platform/forms/ValueConverters.h"

namespace Kestrune::KrChart::XForms {

namespace {

// Names the type and its base again (each class also does so in its own file, which the
// linker drops when nothing else refers to it) and places it in the markup namespace; a
// concrete class also gets a factory.
template <class T, class Base>
xf::TypeRegistry::Builder<T> Named(const char* name) {
  // Returned to the caller so that Concrete can go on with the same registration.
  auto builder = xf::TypeRegistry::Class<T>(name);
  builder.template Inherits<Base>().InNamespace(std::string(ModelTypeNamespace));
  return builder;
}

// For classes that can be instantiated; a base meant only for deriving goes through Named, so
// markup can refer to it but not create it.
template <class T, class Base>
void Concrete(const char* name) {
  Named<T, Base>(name).Creatable();
}

// The item type is recorded as a shared pointer, the form in which the collections take their
// items. Naming a base such as ChartSeries covers its derived classes through that pointer.
template <class Collection, class Item>
void CollectionOf(const char* name) {
  xf::TypeRegistry::Class<Collection>(name)
      .InNamespace(std::string(ModelTypeNamespace))
      .Creatable()
      .template Items<std::shared_ptr<Item>>();
}

// Makes the text from the enumerator itself, so the two can't drift apart:
// KR_MEMBER(ChartZoomMode, XY) becomes { "XY", ChartZoomMode::XY }. Renaming an enumerator
// therefore also changes the text that markup has to use.
#define KR_MEMBER(Enum, Member) \
  { #Member, Enum::Member }

// Each pair carries its own value, so the order within a list says nothing about the numbers
// behind it. An enumerator added to one of these types needs an entry here as well, or it has no
// text.
void RegisterEnumerations() {
  xf::ValueConverters::Enum<AxisElementPosition>(
      {KR_MEMBER(AxisElementPosition, Inside), KR_MEMBER(AxisElementPosition, Outside)});
  xf::ValueConverters::Enum<ChartLabelAlignment>({KR_MEMBER(ChartLabelAlignment, Center),
                                                  KR_MEMBER(ChartLabelAlignment, End),
                                                  KR_MEMBER(ChartLabelAlignment, Start)});
  xf::ValueConverters::Enum<DataMarkerLabelPosition>(
      {KR_MEMBER(DataMarkerLabelPosition, Auto), KR_MEMBER(DataMarkerLabelPosition, Inner),
       KR_MEMBER(DataMarkerLabelPosition, Outer), KR_MEMBER(DataMarkerLabelPosition, Center)});
  xf::ValueConverters::Enum<LabelsIntersectAction>({KR_MEMBER(LabelsIntersectAction, None),
                                                    KR_MEMBER(LabelsIntersectAction, MultipleRows),
                                                    KR_MEMBER(LabelsIntersectAction, Hide)});
  xf::ValueConverters::Enum<EdgeLabelsDrawingMode>(
      {KR_MEMBER(EdgeLabelsDrawingMode, Center), KR_MEMBER(EdgeLabelsDrawingMode, Shift),
       KR_MEMBER(EdgeLabelsDrawingMode, Fit), KR_MEMBER(EdgeLabelsDrawingMode, Hide)});
  // The same three names as ChartLabelAlignment, in another order. The types are distinct, so each
  // needs its own list.
  xf::ValueConverters::Enum<ChartTitleAlignment>({KR_MEMBER(ChartTitleAlignment, Start),
                                                  KR_MEMBER(ChartTitleAlignment, Center),
                                                  KR_MEMBER(ChartTitleAlignment, End)});
  xf::ValueConverters::Enum<LegendDockPosition>(
      {KR_MEMBER(LegendDockPosition, Left), KR_MEMBER(LegendDockPosition, Top),
       KR_MEMBER(LegendDockPosition, Right), KR_MEMBER(LegendDockPosition, Bottom),
       KR_MEMBER(LegendDockPosition, Floating)});
  xf::ValueConverters::Enum<LegendOrientation>({KR_MEMBER(LegendOrientation, Auto),
                                                KR_MEMBER(LegendOrientation, Horizontal),
                                                KR_MEMBER(LegendOrientation, Vertical)});
  // These shape names differ in part from those of ChartLegendIcon below: a marker has Ellipse and
  // Square, a legend icon Circle and Rectangle.
  xf::ValueConverters::Enum<DataMarkerType>(
      {KR_MEMBER(DataMarkerType, Ellipse), KR_MEMBER(DataMarkerType, Cross),
       KR_MEMBER(DataMarkerType, Diamond), KR_MEMBER(DataMarkerType, Hexagon),
       KR_MEMBER(DataMarkerType, HorizontalLine), KR_MEMBER(DataMarkerType, InvertedTriangle),
       KR_MEMBER(DataMarkerType, Pentagon), KR_MEMBER(DataMarkerType, Plus),
       KR_MEMBER(DataMarkerType, Square), KR_MEMBER(DataMarkerType, Triangle),
       KR_MEMBER(DataMarkerType, VerticalLine)});
  xf::ValueConverters::Enum<DataMarkerLabelContent>(
      {KR_MEMBER(DataMarkerLabelContent, YValue), KR_MEMBER(DataMarkerLabelContent, Percentage)});
  xf::ValueConverters::Enum<ChartColorPalette>(
      {KR_MEMBER(ChartColorPalette, None), KR_MEMBER(ChartColorPalette, Metro),
       KR_MEMBER(ChartColorPalette, TomatoSpectrum), KR_MEMBER(ChartColorPalette, Pineapple),
       KR_MEMBER(ChartColorPalette, Custom)});
  // Has no Auto, unlike the two date-time types further down: a strip line's interval has to name
  // its unit.
  xf::ValueConverters::Enum<StripLineIntervalType>(
      {KR_MEMBER(StripLineIntervalType, Days), KR_MEMBER(StripLineIntervalType, Hours),
       KR_MEMBER(StripLineIntervalType, Minutes), KR_MEMBER(StripLineIntervalType, Months),
       KR_MEMBER(StripLineIntervalType, Seconds), KR_MEMBER(StripLineIntervalType, Years),
       KR_MEMBER(StripLineIntervalType, Milliseconds)});
  xf::ValueConverters::Enum<EdgeLabelsVisibilityMode>(
      {KR_MEMBER(EdgeLabelsVisibilityMode, Default),
       KR_MEMBER(EdgeLabelsVisibilityMode, AlwaysVisible),
       KR_MEMBER(EdgeLabelsVisibilityMode, VisibleWhenNotZoomed)});
  xf::ValueConverters::Enum<NumericalPadding>(
      {KR_MEMBER(NumericalPadding, Auto), KR_MEMBER(NumericalPadding, None),
       KR_MEMBER(NumericalPadding, Round), KR_MEMBER(NumericalPadding, Normal),
       KR_MEMBER(NumericalPadding, Additional)});
  // Lists the same eight names as DateTimeDeltaType, but the two are separate types and a change
  // to one does not carry over to the other.
  xf::ValueConverters::Enum<DateTimeIntervalType>(
      {KR_MEMBER(DateTimeIntervalType, Auto), KR_MEMBER(DateTimeIntervalType, Days),
       KR_MEMBER(DateTimeIntervalType, Hours), KR_MEMBER(DateTimeIntervalType, Minutes),
       KR_MEMBER(DateTimeIntervalType, Months), KR_MEMBER(DateTimeIntervalType, Seconds),
       KR_MEMBER(DateTimeIntervalType, Years), KR_MEMBER(DateTimeIntervalType, Milliseconds)});
  xf::ValueConverters::Enum<DateTimeDeltaType>(
      {KR_MEMBER(DateTimeDeltaType, Auto), KR_MEMBER(DateTimeDeltaType, Days),
       KR_MEMBER(DateTimeDeltaType, Hours), KR_MEMBER(DateTimeDeltaType, Minutes),
       KR_MEMBER(DateTimeDeltaType, Months), KR_MEMBER(DateTimeDeltaType, Seconds),
       KR_MEMBER(DateTimeDeltaType, Years), KR_MEMBER(DateTimeDeltaType, Milliseconds)});
  // Lacks the Normal that NumericalPadding has, so that text fits numerical axes but not date-time
  // ones.
  xf::ValueConverters::Enum<DateTimeRangePadding>(
      {KR_MEMBER(DateTimeRangePadding, Auto), KR_MEMBER(DateTimeRangePadding, None),
       KR_MEMBER(DateTimeRangePadding, Round), KR_MEMBER(DateTimeRangePadding, Additional)});
  xf::ValueConverters::Enum<LabelPlacement>(
      {KR_MEMBER(LabelPlacement, OnTicks), KR_MEMBER(LabelPlacement, BetweenTicks)});
  xf::ValueConverters::Enum<RangeNavigatorScalePosition>(
      {KR_MEMBER(RangeNavigatorScalePosition, Inside),
       KR_MEMBER(RangeNavigatorScalePosition, Outside)});
  // Uses Left and Right where the chart's own label alignment uses Start and End; the texts are
  // not interchangeable.
  xf::ValueConverters::Enum<RangeNavigatorLabelAlignment>(
      {KR_MEMBER(RangeNavigatorLabelAlignment, Left),
       KR_MEMBER(RangeNavigatorLabelAlignment, Right),
       KR_MEMBER(RangeNavigatorLabelAlignment, Center)});
  // Nine shapes share their names with DataMarkerType; None, SeriesType, Rectangle and Circle
  // exist only for the legend.
  xf::ValueConverters::Enum<ChartLegendIcon>(
      {KR_MEMBER(ChartLegendIcon, None), KR_MEMBER(ChartLegendIcon, SeriesType),
       KR_MEMBER(ChartLegendIcon, Rectangle), KR_MEMBER(ChartLegendIcon, HorizontalLine),
       KR_MEMBER(ChartLegendIcon, Circle), KR_MEMBER(ChartLegendIcon, Diamond),
       KR_MEMBER(ChartLegendIcon, Pentagon), KR_MEMBER(ChartLegendIcon, Triangle),
       KR_MEMBER(ChartLegendIcon, InvertedTriangle), KR_MEMBER(ChartLegendIcon, Cross),
       KR_MEMBER(ChartLegendIcon, Plus), KR_MEMBER(ChartLegendIcon, VerticalLine),
       KR_MEMBER(ChartLegendIcon, Hexagon)});
  xf::ValueConverters::Enum<ColumnDataMarkerPosition>(
      {KR_MEMBER(ColumnDataMarkerPosition, Top), KR_MEMBER(ColumnDataMarkerPosition, Bottom),
       KR_MEMBER(ColumnDataMarkerPosition, Center)});
  xf::ValueConverters::Enum<CircularDataMarkerPosition>(
      {KR_MEMBER(CircularDataMarkerPosition, Inside),
       KR_MEMBER(CircularDataMarkerPosition, Outside),
       KR_MEMBER(CircularDataMarkerPosition, OutsideExtended)});
  xf::ValueConverters::Enum<ConnectorLineType>(
      {KR_MEMBER(ConnectorLineType, Line), KR_MEMBER(ConnectorLineType, Bezier)});
  xf::ValueConverters::Enum<PyramidMode>(
      {KR_MEMBER(PyramidMode, Linear), KR_MEMBER(PyramidMode, Surface)});
  xf::ValueConverters::Enum<PolarChartDrawType>(
      {KR_MEMBER(PolarChartDrawType, Line), KR_MEMBER(PolarChartDrawType, Area)});
  xf::ValueConverters::Enum<MacdType>(
      {KR_MEMBER(MacdType, Both), KR_MEMBER(MacdType, Line), KR_MEMBER(MacdType, Histogram)});
  xf::ValueConverters::Enum<TrackballLabelDisplayMode>(
      {KR_MEMBER(TrackballLabelDisplayMode, Nearest),
       KR_MEMBER(TrackballLabelDisplayMode, EachPoint),
       KR_MEMBER(TrackballLabelDisplayMode, Grouped)});
  // XY is a member of its own, so both directions are written as one name and not as a combination
  // of X and Y.
  xf::ValueConverters::Enum<ChartZoomMode>(
      {KR_MEMBER(ChartZoomMode, X), KR_MEMBER(ChartZoomMode, Y), KR_MEMBER(ChartZoomMode, XY)});
  // The one call that passes a final true. The values of this type are single bits joined with
  // operator|: Year and Month give 1 | 4 = 5, which no single name stands for. A further interval
  // would need the next free bit, 64, to stay distinct in a combination.
  xf::ValueConverters::Enum<RangeNavigatorIntervals>(
      {KR_MEMBER(RangeNavigatorIntervals, Year), KR_MEMBER(RangeNavigatorIntervals, Quarter),
       KR_MEMBER(RangeNavigatorIntervals, Month), KR_MEMBER(RangeNavigatorIntervals, Week),
       KR_MEMBER(RangeNavigatorIntervals, Day), KR_MEMBER(RangeNavigatorIntervals, Hour)},
      true);
}

#undef KR_MEMBER

}  // namespace

// Unlike the registrations that run while constants are initialised at start-up, this one has to
// be called, and before markup that uses these names is read.
void RegisterModelTypes() {
  // A local static is initialised on the first call, also when several threads arrive together,
  // and later calls skip the body. If the body throws, the next call runs it again.
  static const bool registered = [] {
    // Bases come before the classes derived from them throughout this list; put a new class below
    // its base.
    Named<ChartAxis, xf::BindableObject>("ChartAxis");
    Named<RangeAxisBase, ChartAxis>("RangeAxisBase");
    Concrete<NumericalAxis, RangeAxisBase>("NumericalAxis");
    Concrete<LogarithmicAxis, RangeAxisBase>("LogarithmicAxis");
    Concrete<DateTimeAxis, RangeAxisBase>("DateTimeAxis");
    // Sits directly under ChartAxis, so it inherits nothing recorded for RangeAxisBase. It can be
    // a chart's PrimaryAxis but not its SecondaryAxis, whose type is RangeAxisBase.
    Concrete<CategoryAxis, ChartAxis>("CategoryAxis");
    Concrete<ChartTitle, xf::BindableObject>("ChartTitle");
    // Not derived from ChartTitle despite the similar name, so neither can stand in for the other.
    Concrete<ChartAxisTitle, xf::BindableObject>("ChartAxisTitle");
    Concrete<ChartLegend, xf::BindableObject>("ChartLegend");
    Concrete<ChartDataMarker, xf::BindableObject>("ChartDataMarker");
    Concrete<ChartColorModel, xf::BindableObject>("ChartColorModel");
    Concrete<ChartLineStyle, xf::BindableObject>("ChartLineStyle");
    // The base is creatable too, so markup can make either a plain line style or this one.
    Concrete<ConnectorLineStyle, ChartLineStyle>("ConnectorLineStyle");
    Concrete<ChartAxisTickStyle, xf::BindableObject>("ChartAxisTickStyle");
    Concrete<ChartTrackballMarkerStyle, xf::BindableObject>("ChartTrackballMarkerStyle");
    Concrete<ChartLabelStyle, xf::BindableObject>("ChartLabelStyle");
    Concrete<ChartAxisLabelStyle, ChartLabelStyle>("ChartAxisLabelStyle");
    Concrete<ChartStripLineLabelStyle, ChartLabelStyle>("ChartStripLineLabelStyle");
    Concrete<DataMarkerLabelStyle, ChartLabelStyle>("DataMarkerLabelStyle");
    Concrete<ChartTrackballAxisLabelStyle, ChartLabelStyle>("ChartTrackballAxisLabelStyle");
    Concrete<ChartTrackballLabelStyle, ChartLabelStyle>("ChartTrackballLabelStyle");
    // Derives from BindableObject, not from ChartLabelStyle like the five styles above, so it
    // doesn't fit where a ChartLabelStyle is expected.
    Concrete<ChartLegendLabelStyle, xf::BindableObject>("ChartLegendLabelStyle");
    Named<ChartStripLine, xf::BindableObject>("ChartStripLine");
    Concrete<ChartNumericalStripLine, ChartStripLine>("ChartNumericalStripLine");
    Concrete<ChartDateTimeStripLine, ChartStripLine>("ChartDateTimeStripLine");
    // The three styles below are those the navigator's constructor creates for itself; with
    // factories, markup can make replacements for them.
    Named<RangeNavigatorStyleBase, xf::BindableObject>("RangeNavigatorStyleBase");
    Concrete<RangeNavigatorTooltipStyle, RangeNavigatorStyleBase>("RangeNavigatorTooltipStyle");
    Concrete<RangeNavigatorScaleStyle, RangeNavigatorStyleBase>("RangeNavigatorScaleStyle");
    Concrete<RangeNavigatorThumbStyle, RangeNavigatorStyleBase>("RangeNavigatorThumbStyle");
    // Three families start from this base: cartesian series, accumulation series, and polar and
    // radar series. What is recorded for one family does not reach the other two.
    Named<ChartSeries, xf::BindableObject>("ChartSeries");
    Named<CartesianSeries, ChartSeries>("CartesianSeries");
    Named<XyDataSeries, CartesianSeries>("XyDataSeries");
    // Also the type the range navigator builds for its default content.
    Concrete<LineSeries, XyDataSeries>("LineSeries");
    Concrete<SplineSeries, XyDataSeries>("SplineSeries");
    Concrete<StepLineSeries, XyDataSeries>("StepLineSeries");
    Concrete<FastLineSeries, XyDataSeries>("FastLineSeries");
    Concrete<AreaSeries, XyDataSeries>("AreaSeries");
    Concrete<SplineAreaSeries, XyDataSeries>("SplineAreaSeries");
    Concrete<StepAreaSeries, XyDataSeries>("StepAreaSeries");
    Concrete<ColumnSeries, XyDataSeries>("ColumnSeries");
    Concrete<BarSeries, XyDataSeries>("BarSeries");
    Concrete<ScatterSeries, XyDataSeries>("ScatterSeries");
    Named<StackingSeries, XyDataSeries>("StackingSeries");
    Concrete<StackingAreaSeries, StackingSeries>("StackingAreaSeries");
    // Derives from the plain stacking area, so a type test for StackingAreaSeries matches this one
    // too. Code that tells them apart must test for the 100 variant first; the same goes for the
    // bars and columns below.
    Concrete<StackingArea100Series, StackingAreaSeries>("StackingArea100Series");
    Concrete<StackingBarSeries, StackingSeries>("StackingBarSeries");
    Concrete<StackingBar100Series, StackingBarSeries>("StackingBar100Series");
    Concrete<StackingColumnSeries, StackingSeries>("StackingColumnSeries");
    Concrete<StackingColumn100Series, StackingColumnSeries>("StackingColumn100Series");
    Concrete<BubbleSeries, XyDataSeries>("BubbleSeries");
    // Branches off at CartesianSeries, so members recorded for XyDataSeries are not available to
    // range series. The financial series branch off at the same point.
    Named<RangeSeries, CartesianSeries>("RangeSeries");
    Concrete<RangeAreaSeries, RangeSeries>("RangeAreaSeries");
    Concrete<RangeColumnSeries, RangeSeries>("RangeColumnSeries");
    Named<FinancialSeriesBase, CartesianSeries>("FinancialSeriesBase");
    Concrete<OHLCSeries, FinancialSeriesBase>("OHLCSeries");
    // A candle series is an OHLC series as well, so a test for the base matches both.
    Concrete<CandleSeries, OHLCSeries>("CandleSeries");
    Named<AccumulationSeries, ChartSeries>("AccumulationSeries");
    Named<CircularSeries, AccumulationSeries>("CircularSeries");
    Concrete<PieSeries, CircularSeries>("PieSeries");
    // Inherits from the creatable PieSeries, so whatever is recorded for a pie holds for a
    // doughnut too.
    Concrete<DoughnutSeries, PieSeries>("DoughnutSeries");
    Named<TriangularSeries, AccumulationSeries>("TriangularSeries");
    Concrete<FunnelSeries, TriangularSeries>("FunnelSeries");
    Concrete<PyramidSeries, TriangularSeries>("PyramidSeries");
    Named<PolarRadarSeriesBase, ChartSeries>("PolarRadarSeriesBase");
    Concrete<PolarSeries, PolarRadarSeriesBase>("PolarSeries");
    Concrete<RadarSeries, PolarRadarSeriesBase>("RadarSeries");
    // Indicators are not series: they have their own base and go into their own collection on the
    // chart.
    Named<TechnicalIndicator, xf::BindableObject>("TechnicalIndicator");
    Concrete<ADIndicator, TechnicalIndicator>("ADIndicator");
    Concrete<ATRIndicator, TechnicalIndicator>("ATRIndicator");
    Concrete<BBIndicator, TechnicalIndicator>("BBIndicator");
    Concrete<EMAIndicator, TechnicalIndicator>("EMAIndicator");
    Concrete<MACDIndicator, TechnicalIndicator>("MACDIndicator");
    Concrete<MomentumIndicator, TechnicalIndicator>("MomentumIndicator");
    Concrete<RSIIndicator, TechnicalIndicator>("RSIIndicator");
    Concrete<SMAIndicator, TechnicalIndicator>("SMAIndicator");
    Concrete<StochasticIndicator, TechnicalIndicator>("StochasticIndicator");
    Concrete<TMAIndicator, TechnicalIndicator>("TMAIndicator");
    Named<ChartBehavior, xf::BindableObject>("ChartBehavior");
    Concrete<ChartSelectionBehavior, ChartBehavior>("ChartSelectionBehavior");
    Concrete<ChartZoomPanBehavior, ChartBehavior>("ChartZoomPanBehavior");
    Concrete<ChartTooltipBehavior, ChartBehavior>("ChartTooltipBehavior");
    Concrete<ChartTrackballBehavior, ChartBehavior>("ChartTrackballBehavior");
    // The two controls derive from View, so they can be placed in a page, unlike the bindable
    // parts above.
    Concrete<KrChart, xf::View>("KrChart");
    Concrete<KrRangeNavigator, xf::View>("KrRangeNavigator");
    // The types of the chart's three collection properties, creatable so that markup can write a
    // whole collection.
    CollectionOf<ChartSeriesCollection, ChartSeries>("ChartSeriesCollection");
    CollectionOf<TechnicalIndicatorCollection, TechnicalIndicator>("TechnicalIndicatorCollection");
    CollectionOf<ChartBehaviorCollection, ChartBehavior>("ChartBehaviorCollection");
    // The two kinds of strip line have separate collections typed by the concrete class, so a
    // date-time strip line can't end up among numerical ones.
    CollectionOf<NumericalStripLineCollection, ChartNumericalStripLine>(
        "NumericalStripLineCollection");
    CollectionOf<DateTimeStripLineCollection, ChartDateTimeStripLine>(
        "DateTimeStripLineCollection");
    // Templates are made in code; the markup has no way to describe one.
    xf::TypeRegistry::Extend<ChartSeries>().NotInMarkup("TooltipTemplate");
    // Named for two types because neither derives from the other: excluding the member on one
    // leaves it in place on the other. Extend takes no name, so these lines belong below the calls
    // that register the names.
    xf::TypeRegistry::Extend<CartesianSeries>().NotInMarkup("TrackballLabelTemplate");
    xf::TypeRegistry::Extend<ChartAxis>().NotInMarkup("TrackballLabelTemplate");
    xf::TypeRegistry::Extend<ChartDataMarker>().NotInMarkup("LabelTemplate");
    // Kept inside the same initialiser so that the converters, too, are registered once.
    RegisterEnumerations();
    return true;
  }();
  (void)registered;
}

}  // namespace Kestrune::KrChart::XForms
