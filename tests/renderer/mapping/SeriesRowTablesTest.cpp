// Every series kind's mapping rows, set before the chart is shown and changed while it is shown,
// read back from the engine series.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "model/chart/RangeAxisBase.h"
#include "model/series/AccumulationSeries.h"
#include "model/series/CartesianSeries.h"
#include "model/series/MultiValueSeries.h"
#include "tests/renderer/mapping/MappingRowTables.h"

namespace Kestrune::KrChart::XForms::iOS::test {
namespace series_row_tables {

using Text = std::optional<std::string>;

// Gives each test one call per series kind. The row helpers below build lists of model and engine
// values, the tests join them with + where a kind adds rows of its own, and Check runs the joined
// list on a single series.
class SeriesRowTables : public ShownChartTest {
 protected:
  // Checks the rows on a series of kind M shown alone in a chart; the engine series must be of
  // the class named.
  template <class M, class N>
  void Check(const std::string& engineClass, const MappingRowList<M, N>& rows) {
    SCOPED_TRACE(engineClass);
    auto series = std::make_shared<M>();
    auto chart = std::make_shared<KrChart>();
    // The first callback adds the series to the chart and shows it, and the second looks up its
    // engine peer. The lookup is a callback because there is no peer until the chart has been
    // shown. Both capture by reference, so series and chart must outlive this call.
    CheckRows<M, N>(
        *series, rows,
        [&] {
          chart->Series()->Add(series);
          Show(chart);
        },
        [&] { return PeerOf<N>(*series); });
    // Read after CheckRows, which has shown the chart by then; earlier there would be no peer to
    // find.
    auto native = PeerOf<proxy::NSObject>(*series);
    ASSERT_TRUE(native);
    // A cast to N would also accept a subclass of N, so the class name is compared to pin down the
    // exact engine class.
    EXPECT_EQ(native->className(), engineClass);
  }
};

// Columns and bars, plain and stacked: model top, bottom, centre are the engine's top (0),
// bottom (2), centre (1).
template <class M, class N>
MappingRowList<M, N> ColumnShapeRows() {
  // A row reads: model property, its two values, engine property, the two results expected. Both
  // results differ, so an engine default can match at most one of them and a mapper that does
  // nothing fails. Spacing and width are single precision in the engine, hence 0.15f and not 0.15.
  return {KR_MAP_ROW(Spacing, 0.15, 0.3, Spacing, 0.15f, 0.3f),
          KR_MAP_ROW(Width, 0.55, 0.7, Width, 0.55f, 0.7f),
          KR_MAP_ROW(DataMarkerPosition, ColumnDataMarkerPosition::Bottom,
                     ColumnDataMarkerPosition::Center, DataMarkerPosition, 2, 1)};
}

template <class M, class N>
MappingRowList<M, N> ColumnRows() {
  // Adds the border rows for plain columns and bars. The shape rows stay in a helper of their own
  // because the stacked kinds use them without these two.
  auto rows = ColumnShapeRows<M, N>();
  // The engine border width is a double that has passed through single precision, so the result
  // expected for 1.7 is about 1.70000005 and not 1.7.
  rows.push_back(KR_MAP_ROW(StrokeWidth, 1.7, 2.9, BorderWidth, ViaFloat(1.7), ViaFloat(2.9)));
  // The numbers in colour rows run on from 1 and 2 here to 23 and 24 for candles, and none is used
  // twice. A new colour row should continue the sequence.
  rows.push_back(KR_COLOR_MAP_ROW(StrokeColor, BorderColor, 1, 2));
  return rows;
}

template <class M, class N>
MappingRowList<M, N> AreaRows() {
  // Shared by the plain, stacked and range areas. Their stroke is drawn as a border, so
  // StrokeWidth is read from BorderWidth, unlike in the line kinds.
  return {KR_MAP_ROW(StrokeWidth, 2.3, 3.1, BorderWidth, ViaFloat(2.3), ViaFloat(3.1)),
          KR_COLOR_MAP_ROW(StrokeColor, BorderColor, 3, 4)};
}

template <class M, class N>
MappingRowList<M, N> LineRows() {
  // A list with one row, so that a caller such as the fast line test can append its own rows with
  // +.
  return {KR_MAP_ROW(StrokeWidth, 2.3, 3.1, LineWidth, ViaFloat(2.3), ViaFloat(3.1))};
}

template <class M, class N>
MappingRowList<M, N> PolarRows() {
  using Widths = std::pair<double, double>;
  // The stroke width row is written out because one model value has to land on two engine
  // properties. The reader returns both as a pair, so a mapper that sets just one of them fails:
  // 2.3 must give the single-precision 2.3 twice.
  return {MapRow<M, N>(
              "StrokeWidth", [](M& m, double v) { m.SetStrokeWidth(v); },
              [](N& n) { return Widths(n.LineWidth(), n.BorderWidth()); }, 2.3,
              Widths(ViaFloat(2.3), ViaFloat(2.3)), 3.1, Widths(ViaFloat(3.1), ViaFloat(3.1))),
          KR_COLOR_MAP_ROW(StrokeColor, BorderColor, 5, 6),
          KR_MAP_ROW(IsClosed, false, true, Closed, false, true),
          KR_MAP_ROW(DrawType, PolarChartDrawType::Area, PolarChartDrawType::Line, DrawType, 1, 0)};
}

template <class M, class N>
MappingRowList<M, N> StackingRows() {
  // Text is an optional string, so a label that was never set compares as different from both
  // names and from an empty label.
  return {KR_MAP_ROW(GroupingLabel, "North", "South", GroupingLabel, Text("North"), Text("South"))};
}

template <class M, class N>
MappingRowList<M, N> FinancialRows() {
  // Holds what OHLC and candle series have in common. Stroke width is left to the callers, since
  // OHLC reads it from the line width and candles from the border width. Name arrives under
  // another engine name, SeriesName, and as a plain string rather than a Text.
  return {
      KR_COLOR_MAP_ROW(BearFillColor, BearFillColor, 7, 8),
      KR_COLOR_MAP_ROW(BullFillColor, BullFillColor, 9, 10),
      KR_MAP_ROW(Name, "Stock", "Index", SeriesName, std::string("Stock"), std::string("Index")),
      KR_MAP_ROW(Spacing, 0.15, 0.3, Spacing, 0.15f, 0.3f),
      KR_MAP_ROW(Width, 0.55, 0.7, Width, 0.55f, 0.7f)};
}

template <class M, class N>
MappingRowList<M, N> AccumulationRows() {
  // The flags go to true and then to false, so both directions have to cross. ExplodeIndex ends on
  // -1, which must arrive as it is and not be clamped to 0.
  return {KR_MAP_ROW(ExplodeAll, true, false, ExplodeAll, true, false),
          KR_MAP_ROW(ExplodeIndex, 2, -1, ExplodeIndex, 2, -1),
          KR_MAP_ROW(ExplodeOnTouch, true, false, ExplodeOnTouch, true, false),
          KR_MAP_ROW(StrokeWidth, 1.7, 2.9, BorderWidth, ViaFloat(1.7), ViaFloat(2.9)),
          KR_COLOR_MAP_ROW(StrokeColor, BorderColor, 11, 12)};
}

// Explode radius and coefficients are single-precision points and fractions; angles are whole
// degrees truncated toward zero; marker position and connector type keep their numbers.
template <class M, class N>
MappingRowList<M, N> CircularRows() {
  auto rows = AccumulationRows<M, N>();
  // The list is a temporary, but the range-based loop keeps it alive until the loop ends. In the
  // angle rows, -45.5 must give -45; rounding down would give -46. The radii 12.5 and 20.25 are
  // exact in single precision, while the coefficients 0.6 and 0.85 are not, so those two show the
  // narrowing.
  for (auto row : MappingRowList<M, N>{
           KR_MAP_ROW(ExplodeRadius, 12.5, 20.25, ExplodeRadius, 12.5f, 20.25f),
           KR_MAP_ROW(CircularCoefficient, 0.6, 0.85, CircularCoefficient, 0.6f, 0.85f),
           KR_MAP_ROW(DataMarkerPosition, CircularDataMarkerPosition::OutsideExtended,
                      CircularDataMarkerPosition::Outside, DataMarkerPosition, 2, 1),
           KR_MAP_ROW(ConnectorLineType, ConnectorLineType::Bezier, ConnectorLineType::Line,
                      ConnectorLineType, 1, 0),
           KR_MAP_ROW(StartAngle, 90.9, -45.5, StartAngle, 90, -45),
           KR_MAP_ROW(EndAngle, 300.7, 200.2, EndAngle, 300, 200),
           KR_MAP_ROW(EnableSmartLabels, true, false, EnableSmartLabels, true, false)})
    rows.push_back(row);
  return rows;
}

template <class M, class N>
MappingRowList<M, N> TriangularRows() {
  auto rows = AccumulationRows<M, N>();
  // GapRatio is expected as the double 0.15, while the column spacing of the same value is 0.15f.
  // Sending it through single precision would break this row.
  rows.push_back(KR_MAP_ROW(GapRatio, 0.15, 0.05, GapRatio, 0.15, 0.05));
  // Both offsets are exact in either precision, so this row checks the value and the route but
  // says nothing about narrowing.
  rows.push_back(KR_MAP_ROW(ExplodeOffset, 12.5, 7.5, ExplodeOffset, 12.5, 7.5));
  return rows;
}

// Uses a line series to stand for the properties that are not tied to one kind, so the other tests
// can list just the rows their own kind adds.
TEST_F(SeriesRowTables, SharedSeriesRows) {
  using M = LineSeries;
  using N = proxy::KRLineSeries;
  // M and N are spelled out because a braced list gives the compiler nothing to deduce them from.
  // Opacity is read from Alpha in single precision, so 0.3 is expected as 0.3f. AnimationDuration
  // stays a double, and Diamond and Hexagon must arrive as 5 and 12.
  Check<M, N>(
      "KRLineSeries",
      {
          KR_COLOR_MAP_ROW(Color, Color, 13, 14),
          KR_MAP_ROW(IsVisible, false, true, Visible, false, true),
          KR_MAP_ROW(VisibleOnLegend, false, true, VisibleOnLegend, false, true),
          KR_MAP_ROW(EnableTooltip, true, false, EnableTooltip, true, false),
          KR_MAP_ROW(EnableAnimation, true, false, EnableAnimation, true, false),
          KR_MAP_ROW(EnableDataPointSelection, true, false, EnableDataPointSelection, true, false),
          KR_MAP_ROW(AnimationDuration, 0.75, 1.25, AnimationDuration, 0.75, 1.25),
          KR_MAP_ROW(Label, "North", "South", Label, Text("North"), Text("South")),
          KR_COLOR_MAP_ROW(SelectedDataPointColor, SelectedDataPointColor, 15, 16),
          KR_MAP_ROW(LegendIcon, ChartLegendIcon::Diamond, ChartLegendIcon::Hexagon, LegendIcon, 5,
                     12),
          KR_MAP_ROW(SelectedDataPointIndex, 2, 4, SelectedDataPointIndex, 2, 4),
          KR_MAP_ROW(Opacity, 0.3, 0.55, Alpha, 0.3f, 0.55f),
          KR_MAP_ROW(IsTransposed, true, false, IsTransposed, true, false),
          KR_MAP_ROW(StrokeWidth, 2.3, 3.1, LineWidth, ViaFloat(2.3), ViaFloat(3.1)),
      });
}

TEST_F(SeriesRowTables, SeriesAxesAreTheEngineCounterparts) {
  using M = ColumnSeries;
  using N = proxy::KRColumnSeries;
  // Each slot gets two axes of different kinds, category then numerical for X and numerical then
  // logarithmic for Y, so the change while shown needs an engine axis of another class.
  auto x1 = std::make_shared<CategoryAxis>();
  auto x2 = std::make_shared<NumericalAxis>();
  auto y1 = std::make_shared<NumericalAxis>();
  auto y2 = std::make_shared<LogarithmicAxis>();
  // The casts to the base pointer give both values of a slot one type, although the axes
  // themselves are of different classes. X accepts any ChartAxis, while Y is limited to
  // RangeAxisBase.
  Check<M, N>(
      "KRColumnSeries",
      AxisSlotRows<M, N>(std::shared_ptr<ChartAxis>(x1), std::shared_ptr<ChartAxis>(x2),
                         std::shared_ptr<RangeAxisBase>(y1), std::shared_ptr<RangeAxisBase>(y2)));
}

TEST_F(SeriesRowTables, LineAndAreaKinds) {
  // M and N are deduced from the row list here, so the helper's template arguments are the one
  // place that ties a model class to its engine class. The name beside it is checked separately.
  Check("KRLineSeries", LineRows<LineSeries, proxy::KRLineSeries>());
  Check("KRSplineSeries", LineRows<SplineSeries, proxy::KRSplineSeries>());
  Check("KRStepLineSeries", LineRows<StepLineSeries, proxy::KRStepLineSeries>());
  {
    using M = FastLineSeries;
    using N = proxy::KRFastLineSeries;
    // Asymmetric dashes compared element by element: a reversed or dropped dash fails.
    using Values = std::vector<double>;
    // The second array has four dashes and the first has three, so the change while shown has to
    // replace the whole array, its length included.
    Check("KRFastLineSeries",
          LineRows<M, N>() +
              MappingRowList<M, N>{MapRow<M, N>(
                  "StrokeDashArray", [](M& m, DoubleArrayPtr v) { m.SetStrokeDashArray(v); },
                  [](N& n) { return Numbers(n.Dashes()); }, Dashes({4, 1, 2}), Values{4, 1, 2},
                  Dashes({6, 3, 1, 2}), Values{6, 3, 1, 2})});
  }
  Check("KRAreaSeries", AreaRows<AreaSeries, proxy::KRAreaSeries>());
  Check("KRSplineAreaSeries", AreaRows<SplineAreaSeries, proxy::KRSplineAreaSeries>());
  Check("KRStepAreaSeries", AreaRows<StepAreaSeries, proxy::KRStepAreaSeries>());
}

TEST_F(SeriesRowTables, ColumnBarBubbleAndScatterKinds) {
  // Columns and bars share all five rows; only the classes differ.
  Check("KRColumnSeries", ColumnRows<ColumnSeries, proxy::KRColumnSeries>());
  Check("KRBarSeries", ColumnRows<BarSeries, proxy::KRBarSeries>());
  {
    using M = BubbleSeries;
    using N = proxy::KRBubbleSeries;
    // Both radii stay doubles, so no f suffix appears. The values keep the minimum below the
    // maximum: 6.25 is the largest minimum and 18.5 the smallest maximum.
    Check<M, N>("KRBubbleSeries",
                {KR_MAP_ROW(MinimumRadius, 4.5, 6.25, MinimumRadius, 4.5, 6.25),
                 KR_MAP_ROW(MaximumRadius, 18.5, 24.75, MaximumRadius, 18.5, 24.75),
                 KR_MAP_ROW(StrokeWidth, 1.7, 2.9, BorderWidth, ViaFloat(1.7), ViaFloat(2.9)),
                 KR_COLOR_MAP_ROW(StrokeColor, BorderColor, 17, 18)});
  }
  {
    using M = ScatterSeries;
    using N = proxy::KRScatterSeries;
    // Width and height use four different values, so a mapper that crossed the two would fail in
    // both rows.
    Check<M, N>("KRScatterSeries",
                {KR_MAP_ROW(ScatterWidth, 9.5, 11.25, ScatterWidth, 9.5, 11.25),
                 KR_MAP_ROW(ScatterHeight, 7.5, 13.5, ScatterHeight, 7.5, 13.5),
                 KR_MAP_ROW(StrokeWidth, 1.7, 2.9, BorderWidth, ViaFloat(1.7), ViaFloat(2.9)),
                 KR_COLOR_MAP_ROW(StrokeColor, BorderColor, 19, 20)});
  }
}

// The stacked column and bar borders cross through a binding path of their own; they are
// checked where that path is.
TEST_F(SeriesRowTables, StackingKinds) {
  // Combines the grouping label with the shape rows. ColumnRows would be wrong here, because it
  // also brings the border rows that the comment above leaves out.
  Check("KRStackingColumnSeries",
        StackingRows<StackingColumnSeries, proxy::KRStackingColumnSeries>() +
            ColumnShapeRows<StackingColumnSeries, proxy::KRStackingColumnSeries>());
  // The 100 percent kind repeats the rows of the plain one on its own classes. If creation picked
  // the plain engine class, the class name check would show it.
  Check("KRStackingColumn100Series",
        StackingRows<StackingColumn100Series, proxy::KRStackingColumn100Series>() +
            ColumnShapeRows<StackingColumn100Series, proxy::KRStackingColumn100Series>());
  Check("KRStackingBarSeries",
        StackingRows<StackingBarSeries, proxy::KRStackingBarSeries>() +
            ColumnShapeRows<StackingBarSeries, proxy::KRStackingBarSeries>());
  Check("KRStackingBar100Series",
        StackingRows<StackingBar100Series, proxy::KRStackingBar100Series>() +
            ColumnShapeRows<StackingBar100Series, proxy::KRStackingBar100Series>());
  // Stacked areas do include the border rows, since AreaRows carries the stroke width and colour.
  Check("KRStackingAreaSeries", StackingRows<StackingAreaSeries, proxy::KRStackingAreaSeries>() +
                                    AreaRows<StackingAreaSeries, proxy::KRStackingAreaSeries>());
  Check("KRStackingArea100Series",
        StackingRows<StackingArea100Series, proxy::KRStackingArea100Series>() +
            AreaRows<StackingArea100Series, proxy::KRStackingArea100Series>());
}

TEST_F(SeriesRowTables, RangeAndFinancialKinds) {
  // A range area needs nothing beyond the rows of a plain area.
  Check("KRRangeAreaSeries", AreaRows<RangeAreaSeries, proxy::KRRangeAreaSeries>());
  {
    using M = RangeColumnSeries;
    using N = proxy::KRRangeColumnSeries;
    // These are the rows of ColumnRows without DataMarkerPosition, written out because that helper
    // cannot leave a row out.
    Check<M, N>("KRRangeColumnSeries",
                {KR_MAP_ROW(Spacing, 0.15, 0.3, Spacing, 0.15f, 0.3f),
                 KR_MAP_ROW(Width, 0.55, 0.7, Width, 0.55f, 0.7f),
                 KR_MAP_ROW(StrokeWidth, 1.7, 2.9, BorderWidth, ViaFloat(1.7), ViaFloat(2.9)),
                 KR_COLOR_MAP_ROW(StrokeColor, BorderColor, 21, 22)});
  }
  {
    using M = OHLCSeries;
    using N = proxy::KROHLCSeries;
    // OHLC adds a single row, with the stroke width read from LineWidth. It has no stroke colour
    // row, while the candle below has one.
    Check("KROHLCSeries",
          FinancialRows<M, N>() + MappingRowList<M, N>{KR_MAP_ROW(StrokeWidth, 1.7, 2.9, LineWidth,
                                                                  ViaFloat(1.7), ViaFloat(2.9))});
  }
  {
    using M = CandleSeries;
    using N = proxy::KRCandleSeries;
    // The same stroke width values as for OHLC must arrive in BorderWidth here, so the two kinds
    // cannot share one stroke mapping.
    Check("KRCandleSeries",
          FinancialRows<M, N>() +
              MappingRowList<M, N>{
                  KR_MAP_ROW(StrokeWidth, 1.7, 2.9, BorderWidth, ViaFloat(1.7), ViaFloat(2.9)),
                  KR_COLOR_MAP_ROW(StrokeColor, BorderColor, 23, 24)});
  }
}

TEST_F(SeriesRowTables, CircularTriangularPolarAndRadarKinds) {
  // A pie is covered by the circular rows alone, which already include the accumulation rows for
  // exploding and stroke.
  Check("KRPieSeries", CircularRows<PieSeries, proxy::KRPieSeries>());
  {
    using M = DoughnutSeries;
    using N = proxy::KRDoughnutSeries;
    // Adds the one property that pies lack. 0.35 and 0.55 are not exact in binary, so the f suffix
    // matters.
    Check("KRDoughnutSeries", CircularRows<M, N>() + MappingRowList<M, N>{KR_MAP_ROW(
                                                         DoughnutCoefficient, 0.35, 0.55,
                                                         DoughnutCoefficient, 0.35f, 0.55f)});
  }
  {
    using M = FunnelSeries;
    using N = proxy::KRFunnelSeries;
    // MinimumWidth goes down from 30.5 to 12.25 and stays a double, like the other sizes of the
    // triangular kinds.
    Check("KRFunnelSeries",
          TriangularRows<M, N>() + MappingRowList<M, N>{KR_MAP_ROW(MinimumWidth, 30.5, 12.25,
                                                                   MinimumWidth, 30.5, 12.25)});
  }
  {
    using M = PyramidSeries;
    using N = proxy::KRPyramidSeries;
    // Surface must arrive as 1 and Linear as 0. Ending on 0 shows that the mode can also be
    // changed back while the chart is shown.
    Check("KRPyramidSeries", TriangularRows<M, N>() + MappingRowList<M, N>{KR_MAP_ROW(
                                                          PyramidMode, PyramidMode::Surface,
                                                          PyramidMode::Linear, PyramidMode, 1, 0)});
  }
  // Polar and radar run the same rows on different engine classes, so both must set line and
  // border width from the one stroke width.
  Check("KRPolarSeries", PolarRows<PolarSeries, proxy::KRPolarSeries>());
  Check("KRRadarSeries", PolarRows<RadarSeries, proxy::KRRadarSeries>());
}

}  // namespace series_row_tables
}  // namespace Kestrune::KrChart::XForms::iOS::test
