// The mapping rows of a chart's own settings, its legend and titles and a series' data marker,
// set before the chart is shown and changed while it is shown, read back from the engine.
#include <string>
#include <vector>

#include "binding/generated/ChartProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/ChartDataMarker.h"
#include "model/chart/ChartLegend.h"
#include "model/chart/ChartTitle.h"
#include "model/chart/RangeAxisBase.h"
#include "model/series/CartesianSeries.h"
#include "tests/renderer/mapping/MappingRowTables.h"

namespace Kestrune::KrChart::XForms::iOS::test {
namespace chart_parts_row_tables {

using Insets = plat::cg::EdgeInsets;

// Fixture for the row tables. A test builds a chart with the settings object already in place,
// then passes Check the model object, its rows and a way to find the matching engine object. The
// data marker tests start from MarkedChart instead and find their engine object through series_.
class ChartPartsRowTables : public ShownChartTest {
 protected:
  // Checks rows of a model object of the chart; engine finds its engine object from the
  // engine chart.
  template <class M, class N>
  void Check(const std::shared_ptr<KrChart>& chart, M& model, const MappingRowList<M, N>& rows,
             std::function<std::shared_ptr<N>(proxy::KRChart&)> engine) {
    // Both steps go in as callbacks, so CheckRows decides when the chart is shown and the engine
    // object is looked up anew at each call. The lambdas capture chart and engine by reference and
    // must not be kept beyond this call.
    CheckRows<M, N>(
        model, rows, [&] { Show(chart); },
        [&]() -> std::shared_ptr<N> {
          // Without an engine chart the lookup gives null, so the engine callbacks can take a
          // reference and need no check of their own.
          auto native = EngineChart();
          return native ? engine(*native) : nullptr;
        });
  }

  // A line series with a data marker of its own, for the marker's tables.
  std::shared_ptr<KrChart> MarkedChart() {
    // Each call makes a new chart and a new series and overwrites series_, so EngineMarker
    // afterwards refers to the latest chart only.
    auto chart = std::make_shared<KrChart>();
    series_ = std::make_shared<LineSeries>();
    series_->SetDataMarker(std::make_shared<ChartDataMarker>());
    chart->Series()->Add(series_);
    return chart;
  }
  // Goes from the model series to its engine peer and not through the engine chart, which is why
  // the marker tests' callbacks ignore their KRChart argument. Gives null while the series has no
  // peer.
  std::shared_ptr<proxy::KRChartDataMarker> EngineMarker() {
    auto native = PeerOf<proxy::KRSeries>(*series_);
    return native ? native->DataMarker() : nullptr;
  }
  // Set by MarkedChart and null before it. EngineMarker dereferences it, so MarkedChart has to run
  // first.
  std::shared_ptr<LineSeries> series_;
};

TEST_F(ChartPartsRowTables, ChartRows) {
  using M = KrChart;
  using N = proxy::KRChart;
  auto chart = std::make_shared<KrChart>();
  // The chart itself is the object under test, so the callback has to turn the reference it gets
  // back into a shared pointer. shared_from_this joins the existing ownership, and the cast brings
  // the result to the proxy type.
  Check<M, N>(
      chart, *chart,
      {KR_MAP_ROW(SideBySideSeriesPlacement, false, true, SideBySideSeriesPlacement, false, true)},
      [](N& n) { return std::dynamic_pointer_cast<N>(n.shared_from_this()); });
}

// A row names the model property, two model values, the engine getter and the value expected for
// each, in the same order. Thickness runs left, top, right, bottom but the engine's insets run
// top, left, bottom, right: (0.5, 2.7, 1.2, 3.9) truncates to 0, 2, 1, 3 and is expected as
// Insets(2, 0, 3, 1).
TEST_F(ChartPartsRowTables, LegendRows) {
  using M = ChartLegend;
  using N = proxy::KRChartLegend;
  auto chart = std::make_shared<KrChart>();
  auto legend = std::make_shared<ChartLegend>();
  chart->SetLegend(legend);
  // Icon sizes are truncated toward zero; offsets are not; the margin is truncated.
  Check<M, N>(
      chart, *legend,
      {KR_MAP_ROW(IsVisible, true, false, Visible, true, false),
       KR_MAP_ROW(DockPosition, LegendDockPosition::Bottom, LegendDockPosition::Right, DockPosition,
                  3, 2),
       KR_MAP_ROW(IconWidth, 12.9, 8.2, IconWidth, 12.0f, 8.0f),
       KR_MAP_ROW(ToggleSeriesVisibility, true, false, ToggleSeriesVisibility, true, false),
       KR_MAP_ROW(IsIconVisible, false, true, IsIconVisible, false, true),
       KR_MAP_ROW(IconHeight, 14.7, 6.1, IconHeight, 14.0f, 6.0f),
       KR_MAP_ROW(ItemMargin, xf::Thickness(0.5, 2.7, 1.2, 3.9), xf::Thickness(4.9, 3.1, 2.2, 1.8),
                  ItemMargin, Insets(2, 0, 3, 1), Insets(3, 4, 1, 2)),
       KR_MAP_ROW(Orientation, LegendOrientation::Vertical, LegendOrientation::Horizontal,
                  Orientation, 2, 1),
       KR_MAP_ROW(OffsetX, 10.9, 4.5, OffsetX, 10.9f, 4.5f),
       KR_MAP_ROW(OffsetY, 6.7, 2.25, OffsetY, 6.7f, 2.25f)},
      [](proxy::KRChart& n) { return n.Legend(); });
}

TEST_F(ChartPartsRowTables, LegendLabelStyleRows) {
  using M = ChartLegendLabelStyle;
  using N = proxy::KRLegendLabelStyle;
  auto chart = std::make_shared<KrChart>();
  auto legend = std::make_shared<ChartLegend>();
  chart->SetLegend(legend);
  // The style is the one the new legend already carries; the test assigns none. The engine getter
  // may have another name (TextColor is read back as Color) or be a chain, as in
  // Font()->pointSize, so the font row compares the size and not the family.
  Check<M, N>(
      chart, *legend->LabelStyle(),
      {KR_MAP_ROW(Margin, xf::Thickness(0.5, 2.7, 1.2, 3.9), xf::Thickness(4.9, 3.1, 2.2, 1.8),
                  Margin, Insets(2, 0, 3, 1), Insets(3, 4, 1, 2)),
       KR_COLOR_MAP_ROW(TextColor, Color, 1, 2),
       KR_MAP_ROW(Font, xf::Font::OfSize("DejaVu Sans", 17.5),
                  xf::Font::OfSize("DejaVu Sans", 12.5), Font()->pointSize, 17.5, 12.5)},
      [](proxy::KRChart& n) { return n.Legend()->LabelStyle(); });
}

// The chart's title and the legend's title share their rows.
template <class M, class N>
MappingRowList<M, N> TitleRows(int shade) {
  // The colour rows use six numbers, shade to shade + 5. The chart title's 3 takes 3 to 8 and the
  // legend title's 9 takes 9 to 14, clear of the legend labels' 1 and 2 and of the data marker's
  // 15 to 18. Another colour row here means moving the numbers that follow.
  return {KR_MAP_ROW(Text, "Sales", "Costs", Text, std::string("Sales"), std::string("Costs")),
          KR_COLOR_MAP_ROW(TextColor, TextColor, shade, shade + 1),
          KR_MAP_ROW(Font, xf::Font::OfSize("DejaVu Sans", 17.5),
                     xf::Font::OfSize("DejaVu Sans", 12.5), Font()->pointSize, 17.5, 12.5),
          KR_MAP_ROW(TextAlignment, ChartTitleAlignment::End, ChartTitleAlignment::Center,
                     TextAlignment, 2, 1),
          KR_MAP_ROW(Margin, xf::Thickness(0.5, 2.7, 1.2, 3.9), xf::Thickness(4.9, 3.1, 2.2, 1.8),
                     EdgeInsets, Insets(2, 0, 3, 1), Insets(3, 4, 1, 2)),
          KR_COLOR_MAP_ROW(BackgroundColor, BackgroundColor, shade + 2, shade + 3),
          KR_COLOR_MAP_ROW(BorderColor, BorderColor, shade + 4, shade + 5),
          KR_MAP_ROW(BorderWidth, 2.5, 1.25, BorderWidth, 2.5f, 1.25f)};
}

TEST_F(ChartPartsRowTables, ChartAndLegendTitleRows) {
  using M = ChartTitle;
  using N = proxy::KRChartTitle;
  auto chart = std::make_shared<KrChart>();
  auto title = std::make_shared<ChartTitle>();
  chart->SetTitle(title);
  Check<M, N>(chart, *title, TitleRows<M, N>(3), [](proxy::KRChart& n) { return n.Title(); });

  // The legend's title is checked on a chart of its own, which has no chart title, so nothing set
  // by the first table carries over.
  chart = std::make_shared<KrChart>();
  auto legend = std::make_shared<ChartLegend>();
  chart->SetLegend(legend);
  Check<M, N>(chart, *legend->Title(), TitleRows<M, N>(9),
              [](proxy::KRChart& n) { return n.Legend()->Title(); });
}

// Unlike the legend's icon sizes, marker sizes keep their fraction: 12.5 is expected as 12.5f.
// Enum values are compared as the engine's numbers, for example Diamond as 2 and Triangle as 9.
TEST_F(ChartPartsRowTables, DataMarkerRows) {
  using M = ChartDataMarker;
  using N = proxy::KRChartDataMarker;
  auto chart = MarkedChart();
  Check<M, N>(
      chart, *series_->DataMarker(),
      {KR_MAP_ROW(UseSeriesPalette, false, true, UseSeriesPalette, false, true),
       KR_MAP_ROW(ShowLabel, true, false, ShowLabel, true, false),
       KR_MAP_ROW(ShowMarker, true, false, ShowMarker, true, false),
       KR_MAP_ROW(MarkerType, DataMarkerType::Diamond, DataMarkerType::Triangle, MarkerType, 2, 9),
       KR_MAP_ROW(LabelContent, DataMarkerLabelContent::Percentage, DataMarkerLabelContent::YValue,
                  LabelContent, 1, 0),
       KR_MAP_ROW(MarkerWidth, 12.5, 9.25, MarkerWidth, 12.5f, 9.25f),
       KR_MAP_ROW(MarkerHeight, 10.5, 6.25, MarkerHeight, 10.5f, 6.25f),
       KR_COLOR_MAP_ROW(MarkerColor, MarkerColor, 15, 16),
       KR_COLOR_MAP_ROW(MarkerBorderColor, MarkerBorderColor, 17, 18),
       KR_MAP_ROW(MarkerBorderWidth, 2.5, 1.75, MarkerBorderWidth, 2.5f, 1.75f)},
      [this](proxy::KRChart&) { return EngineMarker(); });
}

// Two independent checks, each in its own scope so that M, N and chart can be named again. The
// second call of MarkedChart replaces series_, so the connector rows run on a fresh marker.
TEST_F(ChartPartsRowTables, DataMarkerLabelAndConnectorStyleRows) {
  {
    using M = DataMarkerLabelStyle;
    using N = proxy::KRDataMarkerLabelStyle;
    auto chart = MarkedChart();
    // Positions 0 to 2 keep their numbers; the angle is truncated toward zero.
    Check<M, N>(
        chart, *series_->DataMarker()->LabelStyle(),
        LabelStyleRows<M, N>(19) +
            MappingRowList<M, N>{KR_MAP_ROW(LabelPadding, 4.5, 2.25, LabelPadding, 4.5, 2.25),
                                 KR_MAP_ROW(OffsetX, 3.5, -2.5, OffsetX, 3.5, -2.5),
                                 KR_MAP_ROW(OffsetY, -6.5, 1.5, OffsetY, -6.5, 1.5),
                                 KR_MAP_ROW(LabelPosition, DataMarkerLabelPosition::Outer,
                                            DataMarkerLabelPosition::Inner, LabelPosition, 2, 1),
                                 KR_MAP_ROW(Angle, 45.9, -30.5, Angle, 45, -30)},
        [this](proxy::KRChart&) {
          // The style hangs off the engine marker, so a missing marker has to give null here
          // before the style is asked for.
          auto marker = EngineMarker();
          return marker ? marker->LabelStyle() : nullptr;
        });
  }
  {
    using M = ConnectorLineStyle;
    using N = proxy::KRConnectorLineStyle;
    using Values = std::vector<double>;
    auto chart = MarkedChart();
    // The dash row is written out as a MapRow because its setter takes an array pointer and its
    // getter needs Numbers to turn the engine's list into plain doubles. Its values have three and
    // four entries, and both must come back with the same length and order. The stroke width is
    // read through a number object, hence doubleValue.
    Check<M, N>(
        chart, *series_->DataMarker()->ConnectorLineStyle(),
        {KR_MAP_ROW(ConnectorHeight, 12.5, 6.25, ConnectorHeight, 12.5f, 6.25f),
         KR_MAP_ROW(ConnectorRotationAngle, 45.5, 30.25, ConnectorRotationAngle, 45.5f, 30.25f),
         MapRow<M, N>(
             "StrokeDashArray", [](M& m, DoubleArrayPtr v) { m.SetStrokeDashArray(v); },
             [](N& n) { return Numbers(n.Dashes()); }, Dashes({4, 1, 2}), Values{4, 1, 2},
             Dashes({5, 2, 3, 1}), Values{5, 2, 3, 1}),
         KR_COLOR_MAP_ROW(StrokeColor, LineColor, 25, 26),
         KR_MAP_ROW(StrokeWidth, 1.5, 2.25, LineWidth().doubleValue, 1.5, 2.25)},
        [this](proxy::KRChart&) {
          auto marker = EngineMarker();
          return marker ? marker->ConnectorLineStyle() : nullptr;
        });
  }
}

}  // namespace chart_parts_row_tables
}  // namespace Kestrune::KrChart::XForms::iOS::test
