// The axis kinds' mapping rows and those of their styles, titles and strip lines, set before
// the chart is shown and changed while it is shown, read back from the engine axis.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/ChartLabelStyle.h"
#include "model/chart/ChartStripLine.h"
#include "model/chart/RangeAxisBase.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"
#include "tests/renderer/mapping/MappingRowTables.h"

namespace Kestrune::KrChart::XForms::iOS::test {
namespace axis_row_tables {

using Insets = plat::cg::EdgeInsets;
using Ticks = std::pair<std::int32_t, std::int32_t>;

// A number, or none for the engine's automatic setting.
std::optional<double> NumberOrNone(const plat::ns::Value& value) {
  // Nil is tested before the number is read, so an unset limit compares as none and stays distinct
  // from a real value such as 0. LogarithmicAxisRows relies on this for its second values.
  if (value.isNil()) return std::nullopt;
  return value.doubleValue();
}

// Common path for the tests below. Check puts the axis into a new chart and hands CheckRows two
// callbacks: one shows the chart, the other finds the engine object to read. CheckAxis is the case
// where the mapped object is the axis itself, and it also compares the engine class name. The
// engine object is looked up inside the callback, starting from the model axis, so nothing has to
// exist on the engine side when Check starts.
class AxisRowTables : public ShownChartTest {
 protected:
  // Checks rows of a model object that belongs to the axis (the axis itself, a style, a strip
  // line); engine finds its engine object from the engine axis.
  template <class M, class N, class EA, class A>
  void Check(const std::shared_ptr<A>& axis, M& model, const MappingRowList<M, N>& rows,
             std::function<std::shared_ptr<N>(EA&)> engine, bool primary = false) {
    // The callbacks below capture this chart, the axis and engine by reference, so they are valid
    // only while Check is running and must not be stored beyond it.
    auto chart = std::make_shared<KrChart>();
    CheckRows<M, N>(
        model, rows,
        [&] {
          // The secondary slot is compiled in only for axis types derived from RangeAxisBase. For
          // other axis types this block is discarded, so they go to the primary slot whatever the
          // primary flag says.
          if constexpr (std::is_base_of_v<RangeAxisBase, A>) {
            if (!primary) {
              // The return after showing matters: without it the same axis would go on to be set
              // as the primary axis too, and the chart would be shown a second time.
              chart->SetSecondaryAxis(axis);
              Show(chart);
              return;
            }
          }
          chart->SetPrimaryAxis(axis);
          Show(chart);
        },
        [&]() -> std::shared_ptr<N> {
          // The peer is looked up on each call instead of being kept, so a read uses the engine
          // axis the model has at that moment. With no peer the result is null, and engine is not
          // called with a missing axis.
          auto native = PeerOf<EA>(*axis);
          return native ? engine(*native) : nullptr;
        });
  }
  // Checks rows whose engine object is the axis itself. N is the type the getters need and EA the
  // type the peer is fetched as; the callers here pass the same class for both. M is also the type
  // of the shared pointer, so it decides at compile time whether the secondary slot is available.
  template <class M, class N, class EA>
  void CheckAxis(const std::shared_ptr<M>& axis, const MappingRowList<M, N>& rows,
                 const std::string& engineClass, bool primary = false) {
    // Adds the engine class to failure messages raised in this scope, including those from inside
    // Check, which tells apart the axis kinds that share the same row names.
    SCOPED_TRACE(engineClass);
    // The cast turns the engine axis's own shared pointer into one of type N, sharing ownership
    // with the existing object. An axis of another type gives null here.
    Check<M, N, EA>(
        axis, *axis, rows, [](EA& n) { return std::dynamic_pointer_cast<N>(n.shared_from_this()); },
        primary);
    // The peer is fetched again, as a plain NSObject, so the name comparison does not depend on
    // the cast to N. That cast would also accept a subclass, while the name has to match exactly.
    auto native = PeerOf<proxy::NSObject>(*axis);
    // Stops this function before the null peer would be dereferenced in the next check. It returns
    // only from CheckAxis, not from the test that called it.
    ASSERT_TRUE(native);
    EXPECT_EQ(native->className(), engineClass);
  }
};

// The rows every axis kind shares, on a numerical axis.
TEST_F(AxisRowTables, SharedAxisRows) {
  using M = NumericalAxis;
  using N = proxy::KRNumericalAxis;
  // KR_MAP_ROW takes both model values first and then both expected engine values, whereas MapRow
  // takes them in pairs: value, expected, value, expected. Expected numbers carry the f suffix
  // where the engine property is a float, because 45.3 as a double is not equal to 45.3f. Enum
  // rows expect plain engine numbers, for example Fit reads back as 2 and Shift as 1. The limits
  // are chosen so that each minimum (-2, -5) lies below each maximum (40, 50), whichever values
  // are combined.
  const MappingRowList<M, N> rows{
      KR_MAP_ROW(IsVisible, false, true, Visible, false, true),
      KR_MAP_ROW(OpposedPosition, true, false, OpposedPosition, true, false),
      KR_MAP_ROW(IsInversed, true, false, IsInversed, true, false),
      KR_MAP_ROW(ShowMajorGridLines, false, true, ShowMajorGridLines, false, true),
      KR_MAP_ROW(EnableAutoIntervalOnZooming, false, true, EnableAutoIntervalOnZooming, false,
                 true),
      KR_MAP_ROW(LabelRotationAngle, 45.3, 30.5, LabelRotationAngle, 45.3f, 30.5f),
      KR_MAP_ROW(LabelExtent, 12.5, 20.3, LabelExtent, 12.5f, 20.3f),
      KR_MAP_ROW(AxisLineOffset, 3.5, 4.1, AxisLineOffset, 3.5f, 4.1f),
      KR_MAP_ROW(PlotOffset, 7.25, 9.7, PlotOffset, 7.25f, 9.7f),
      KR_MAP_ROW(MaximumLabels, 3, 5, MaximumLabels, 3.0f, 5.0f),
      KR_MAP_ROW(AutoScrollingDelta, std::optional<double>(1.1), std::optional<double>(2.7),
                 AutoScrollingDelta, ViaFloat(1.1), ViaFloat(2.7)),
      KR_MAP_ROW(LabelsIntersectAction, LabelsIntersectAction::MultipleRows,
                 LabelsIntersectAction::Hide, LabelsIntersectAction, 1, 2),
      KR_MAP_ROW(EdgeLabelsDrawingMode, EdgeLabelsDrawingMode::Fit, EdgeLabelsDrawingMode::Shift,
                 EdgeLabelsDrawingMode, 2, 1),
      // Both the major and the minor ticks of a range axis.
      MapRow<M, N>(
          "TickPosition", [](M& m, AxisElementPosition v) { m.SetTickPosition(v); },
          [](N& n) {
            // Returning both styles as one pair makes a half-applied change fail: if only the
            // major ticks followed, a reading such as (0, 1) would match neither (0, 0) nor (1,
            // 1).
            return Ticks(n.MajorTickStyle()->TickPosition(), n.MinorTickStyle()->TickPosition());
          },
          AxisElementPosition::Inside, Ticks(0, 0), AxisElementPosition::Outside, Ticks(1, 1)),
      KR_MAP_ROW(ShowTrackballLabel, true, false, TrackballLabelStyle()->Visible, true, false),
      KR_MAP_ROW(Name, "left", "right", Name, std::string("left"), std::string("right")),
      KR_MAP_ROW(MinorTicksPerInterval, 4, 2, MinorTicksPerInterval, 4, 2),
      KR_MAP_ROW(ShowMinorGridLines, true, false, ShowMinorGridLines, true, false),
      KR_MAP_ROW(EdgeLabelsVisibilityMode, EdgeLabelsVisibilityMode::VisibleWhenNotZoomed,
                 EdgeLabelsVisibilityMode::AlwaysVisible, EdgeLabelsVisibilityMode, 2, 1),
      // The model's normal and additional paddings are the engine's 4 and 3.
      KR_MAP_ROW(RangePadding, NumericalPadding::Normal, NumericalPadding::Additional, RangePadding,
                 4, 3),
      KR_MAP_ROW(Interval, std::optional<double>(5), std::optional<double>(10),
                 Interval().doubleValue, 5.0, 10.0),
      KR_MAP_ROW(Minimum, std::optional<double>(-2), std::optional<double>(-5),
                 Minimum().doubleValue, -2.0, -5.0),
      KR_MAP_ROW(Maximum, std::optional<double>(40), std::optional<double>(50),
                 Maximum().doubleValue, 40.0, 50.0),
  };
  // The primary flag is left at false, so the numerical axis is shown in the secondary slot.
  CheckAxis<M, N, N>(std::make_shared<M>(), rows, "KRNumericalAxis");
}

// Apart from the auto-scrolling delta, which zooms the axis itself.
TEST_F(AxisRowTables, ZoomRows) {
  using M = NumericalAxis;
  using N = proxy::KRNumericalAxis;
  // The model holds these as doubles and the engine values are compared as floats, hence 0.1f and
  // not 0.1 as the expected value.
  CheckAxis<M, N, N>(std::make_shared<M>(),
                     {KR_MAP_ROW(ZoomFactor, 0.5, 0.1, ZoomFactor, 0.5f, 0.1f),
                      KR_MAP_ROW(ZoomPosition, 0.3, 0.2, ZoomPosition, 0.3f, 0.2f)},
                     "KRNumericalAxis");
}

// Unlike the shared TickPosition row, which reads a pair, the row here reads the major ticks
// alone, so a plain 0 or 1 is expected and KR_MAP_ROW is enough.
TEST_F(AxisRowTables, CategoryAxisRows) {
  using M = CategoryAxis;
  using N = proxy::KRCategoryAxis;
  // The last argument, true, asks for the primary slot.
  CheckAxis<M, N, N>(
      std::make_shared<M>(),
      {KR_MAP_ROW(Interval, std::optional<double>(2), std::optional<double>(3),
                  Interval().doubleValue, 2.0, 3.0),
       KR_MAP_ROW(LabelPlacement, LabelPlacement::BetweenTicks, LabelPlacement::OnTicks,
                  LabelPlacement, 1, 0),
       KR_MAP_ROW(TickPosition, AxisElementPosition::Inside, AxisElementPosition::Outside,
                  MajorTickStyle()->TickPosition, 0, 1)},
      "KRCategoryAxis", true);
}

// A minimum or maximum set back to no value is the engine's automatic setting again.
TEST_F(AxisRowTables, LogarithmicAxisRows) {
  using M = LogarithmicAxis;
  using N = proxy::KRLogarithmicAxis;
  using Number = std::optional<double>;
  // Builds a row that first sets a limit and then clears it. For the minimum, 1 must read back as
  // 1, and an empty optional must then read back as nil, which NumberOrNone turns into none.
  auto limit = [](std::string what, auto set, auto get, double value) {
    // The getter is captured by value because the row outlives this call; a reference to the
    // parameter would dangle by the time the row is read.
    return MapRow<M, N>(
        what, set, [get](N& n) { return NumberOrNone(get(n)); }, Number(value), Number(value),
        Number(), Number());
  };
  // Both limits are positive, as a logarithmic scale needs, and 1 lies below 1000. The base is
  // compared directly as a double, while the interval goes through doubleValue.
  CheckAxis<M, N, N>(
      std::make_shared<M>(),
      {KR_MAP_ROW(Interval, std::optional<double>(2), std::optional<double>(3),
                  Interval().doubleValue, 2.0, 3.0),
       limit(
           "Minimum", [](M& m, Number v) { m.SetMinimum(v); }, [](N& n) { return n.Minimum(); }, 1),
       limit(
           "Maximum", [](M& m, Number v) { m.SetMaximum(v); }, [](N& n) { return n.Maximum(); },
           1000),
       KR_MAP_ROW(LogarithmicBase, std::optional<double>(2), std::optional<double>(5),
                  LogarithmicBase, 2.0, 5.0)},
      "KRLogarithmicAxis");
}

// Besides the limits, this covers three enums whose engine numbers are independent of each other:
// months are 4 as an interval type but 2 as a delta type, so the two conversions cannot share one
// table.
TEST_F(AxisRowTables, DateTimeAxisRows) {
  using M = DateTimeAxis;
  using N = proxy::KRDateTimeAxis;
  using Date = std::optional<xf::DateTime>;
  // The first minimum is at noon so that the time of day is checked as well: 18322 whole days give
  // 1583020800 seconds, and 12 hours add 43200, making 1583064000. The UTC kind keeps the expected
  // seconds the same in whatever time zone the test runs.
  const Date march(xf::DateTime(2020, 3, 1, 12, 0, 0, 0, xf::DateTimeKind::Utc));
  const Date february(xf::DateTime(2020, 2, 3, 0, 0, 0, 0, xf::DateTimeKind::Utc));
  // The two maximum values. Both are later than both minimum values, so the range stays in order
  // for any combination. This one is 18793 days of 86400 seconds, which is 1623715200.
  const Date june(xf::DateTime(2021, 6, 15, 0, 0, 0, 0, xf::DateTimeKind::Utc));
  const Date december(xf::DateTime(2020, 12, 31, 0, 0, 0, 0, xf::DateTimeKind::Utc));
  // Engine dates are seconds since 1970.
  CheckAxis<M, N, N>(
      std::make_shared<M>(),
      {KR_MAP_ROW(Interval, std::optional<double>(2), std::optional<double>(3),
                  Interval().doubleValue, 2.0, 3.0),
       KR_MAP_ROW(Minimum, march, february, Minimum().doubleValue, 1583064000.0, 1580688000.0),
       KR_MAP_ROW(Maximum, june, december, Maximum().doubleValue, 1623715200.0, 1609372800.0),
       // The engine's interval types end milliseconds (6), years (7); its delta types run
       // years (1), months (2), days (3).
       KR_MAP_ROW(IntervalType, DateTimeIntervalType::Months, DateTimeIntervalType::Years,
                  IntervalType, 4, 7),
       KR_MAP_ROW(AutoScrollingDeltaType, DateTimeDeltaType::Months, DateTimeDeltaType::Days,
                  AutoScrollingDeltaType, 2, 3),
       KR_MAP_ROW(RangePadding, DateTimeRangePadding::Additional, DateTimeRangePadding::Round,
                  RangePadding, 3, 2)},
      "KRDateTimeAxis", true);
}

// Line styles: colour, width as a number and dashes compared element by element.
template <class N>
MappingRowList<ChartLineStyle, N> LineStyleRows(int shade) {
  using M = ChartLineStyle;
  using Values = std::vector<double>;
  // Each call uses two shades, shade and shade + 1, so callers step the argument by two to keep
  // their colours apart. The dash arrays differ in length (three entries, then four), so a change
  // must replace the whole array; a stale or missing entry would show. Their entries are not
  // sorted, so a wrong order shows too.
  return {KR_COLOR_MAP_ROW(StrokeColor, LineColor, shade, shade + 1),
          KR_MAP_ROW(StrokeWidth, 1.5, 2.25, LineWidth().doubleValue, 1.5, 2.25),
          MapRow<M, N>(
              "StrokeDashArray", [](M& m, DoubleArrayPtr v) { m.SetStrokeDashArray(v); },
              [](N& n) { return Numbers(n.Dashes()); }, Dashes({4, 1, 2}), Values{4, 1, 2},
              Dashes({5, 2, 3, 1}), Values{5, 2, 3, 1})};
}

// Tick counterpart of LineStyleRows: the same colour and width mapping, with the tick length in
// place of the dashes. It also uses two shades per call.
template <class N>
MappingRowList<ChartAxisTickStyle, N> TickStyleRows(int shade) {
  using M = ChartAxisTickStyle;
  // Widths and sizes such as 2.25 and 3.25 are exact in binary, so a passage through float would
  // not alter them and they can be compared as doubles.
  return {KR_COLOR_MAP_ROW(StrokeColor, LineColor, shade, shade + 1),
          KR_MAP_ROW(StrokeWidth, 1.5, 2.25, LineWidth().doubleValue, 1.5, 2.25),
          KR_MAP_ROW(LineSize, 6.5, 3.25, LineSize().doubleValue, 6.5, 3.25)};
}

// The same row lists are run against several styles of one axis. What differs between the major
// and minor checks is which model style is changed, which getter finds the engine style, and the
// starting shade.
TEST_F(AxisRowTables, AxisLineGridAndTickStyles) {
  using A = proxy::KRNumericalAxis;
  auto axis = std::make_shared<NumericalAxis>();
  Check<ChartLineStyle, proxy::KRAxisLineStyle, A>(axis, *axis->AxisLineStyle(),
                                                   LineStyleRows<proxy::KRAxisLineStyle>(1),
                                                   [](A& n) { return n.AxisLineStyle(); });
  // A new axis for each style, because Check has already shown the previous one; its rows have to
  // start from an axis that has not been in a chart.
  axis = std::make_shared<NumericalAxis>();
  Check<ChartLineStyle, proxy::KRAxisGridLineStyle, A>(axis, *axis->MajorGridLineStyle(),
                                                       LineStyleRows<proxy::KRAxisGridLineStyle>(3),
                                                       [](A& n) { return n.MajorGridLineStyle(); });
  // Major and minor grid lines share one engine class, so the type cannot reveal a mix-up. The
  // getter and the shades (3 and 4 for major, 5 and 6 for minor) tell them apart.
  axis = std::make_shared<NumericalAxis>();
  Check<ChartLineStyle, proxy::KRAxisGridLineStyle, A>(axis, *axis->MinorGridLineStyle(),
                                                       LineStyleRows<proxy::KRAxisGridLineStyle>(5),
                                                       [](A& n) { return n.MinorGridLineStyle(); });
  axis = std::make_shared<NumericalAxis>();
  Check<ChartAxisTickStyle, proxy::KRAxisTickStyle, A>(axis, *axis->MajorTickStyle(),
                                                       TickStyleRows<proxy::KRAxisTickStyle>(7),
                                                       [](A& n) { return n.MajorTickStyle(); });
  // Minor ticks use shades 9 and 10, following 7 and 8 for the major ticks.
  axis = std::make_shared<NumericalAxis>();
  Check<ChartAxisTickStyle, proxy::KRAxisTickStyle, A>(axis, *axis->MinorTickStyle(),
                                                       TickStyleRows<proxy::KRAxisTickStyle>(9),
                                                       [](A& n) { return n.MinorTickStyle(); });
}

// Three separate blocks, each with its own model and engine types and its own axis. The starting
// shades 11, 17 and 23 leave six shades to each block; the title block uses its six as three
// colour rows of two.
TEST_F(AxisRowTables, AxisLabelTrackballLabelAndTitleStyles) {
  using A = proxy::KRNumericalAxis;
  {
    using M = ChartAxisLabelStyle;
    using N = proxy::KRAxisLabelStyle;
    // A format on a numerical axis is always a number format.
    auto format = [](N& n) {
      // The cast gives null both for a missing formatter and for one of another kind, such as a
      // date formatter.
      auto number = std::dynamic_pointer_cast<plat::ns::NumberFormatter>(n.LabelFormatter());
      // The marker text equals neither expected format, so a wrong formatter ends as a readable
      // mismatch instead of a null dereference.
      return number ? number->positiveFormat() : std::string("(no number formatter)");
    };
    auto axis = std::make_shared<NumericalAxis>();
    // The rows common to label styles are joined with those found only on axis labels. The second
    // format looks like a date pattern on purpose of the row: on a numerical axis it must still
    // arrive unchanged as the number formatter's positive format.
    Check<M, N, A>(axis, *axis->LabelStyle(),
                   LabelStyleRows<M, N>(11) +
                       MappingRowList<M, N>{
                           KR_MAP_ROW(LabelsPosition, AxisElementPosition::Inside,
                                      AxisElementPosition::Outside, LabelsPosition, 0, 1),
                           MapRow<M, N>(
                               "LabelFormat", [](M& m, std::string v) { m.SetLabelFormat(v); },
                               format, std::string("0.0"), std::string("0.0"),
                               std::string("MM/dd/yyyy"), std::string("MM/dd/yyyy"))},
                   [](A& n) { return n.LabelStyle(); });
  }
  {
    using M = ChartTrackballAxisLabelStyle;
    using N = proxy::KRChartTrackballAxisLabelStyle;
    // Only start and end are exercised for the alignment; centre is not set by these rows.
    auto axis = std::make_shared<NumericalAxis>();
    // The model's centre, end, start are the engine's 2, 1, 0.
    Check<M, N, A>(axis, *axis->TrackballLabelStyle(),
                   LabelStyleRows<M, N>(17) + MappingRowList<M, N>{KR_MAP_ROW(
                                                  LabelAlignment, ChartLabelAlignment::Start,
                                                  ChartLabelAlignment::End, LabelAlignment, 0, 1)},
                   [](A& n) { return n.TrackballLabelStyle(); });
  }
  {
    using M = ChartAxisTitle;
    using N = proxy::KRAxisTitleStyle;
    auto axis = std::make_shared<NumericalAxis>();
    // Margins change both order and precision. The model's thickness is left, top, right, bottom,
    // the engine's insets are top, left, bottom, right, and fractions are cut off, not rounded:
    // (0.5, 2.7, 1.2, 3.9) becomes (2, 0, 3, 1), where rounding would make the top 3. For the font
    // only the point size is compared, so these rows say nothing about the family.
    Check<M, N, A>(
        axis, *axis->Title(),
        {KR_MAP_ROW(Text, "Sales", "Costs", Text, std::string("Sales"), std::string("Costs")),
         KR_COLOR_MAP_ROW(TextColor, Color, 23, 24),
         KR_MAP_ROW(Font, xf::Font::OfSize("DejaVu Sans", 17.5),
                    xf::Font::OfSize("DejaVu Sans", 12.5), Font()->pointSize, 17.5, 12.5),
         KR_MAP_ROW(Margin, xf::Thickness(0.5, 2.7, 1.2, 3.9), xf::Thickness(4.9, 3.1, 2.2, 1.8),
                    Margin, Insets(2, 0, 3, 1), Insets(3, 4, 1, 2)),
         KR_COLOR_MAP_ROW(BackgroundColor, BackgroundColor, 25, 26),
         KR_COLOR_MAP_ROW(BorderColor, BorderColor, 27, 28),
         KR_MAP_ROW(BorderWidth, 2.5, 1.25, BorderWidth, 2.5f, 1.25f)},
        [](A& n) { return n.Title(); });
  }
}

// The strip lines of an axis: the first engine strip line of the engine axis.
template <class N, class A>
std::shared_ptr<N> FirstStripLine(A& axis) {
  auto lines = axis.StripLines();
  // Null when the axis has no strip lines or when the first one is not an N. Only the front entry
  // is looked at, so a test using this must add a single line or put the one it checks first.
  return lines.empty() ? nullptr : std::dynamic_pointer_cast<N>(lines.front());
}

// The strip line is reached through its axis: the rows change the model line, while the getter
// goes from the engine axis to its first strip line.
TEST_F(AxisRowTables, NumericalStripLineRows) {
  using A = proxy::KRNumericalAxis;
  using M = ChartNumericalStripLine;
  using N = proxy::KRChartNumericalStripLine;
  auto axis = std::make_shared<NumericalAxis>();
  // The line is kept in a local pointer because the rows go on changing this same object after it
  // has been added to the axis.
  auto line = std::make_shared<M>();
  axis->StripLines()->Add(line);
  // Segment bounds are untyped objects, so one row passes a number and reads doubleValue, and the
  // other passes text and reads stringValue. Together they cover both kinds of value.
  Check<M, N, A>(
      axis, *line,
      {KR_MAP_ROW(Start, 2.5, 3.5, Start, 2.5, 3.5), KR_MAP_ROW(Width, 1.5, 2.5, Width, 1.5, 2.5),
       KR_MAP_ROW(RepeatUntil, 20.0, 30.0, RepeatUntil, 20.0, 30.0),
       KR_MAP_ROW(RepeatEvery, 4.0, 6.0, RepeatEvery, 4.0, 6.0),
       KR_MAP_ROW(SegmentStartValue, xf::Object::From(12.5), xf::Object::From(7.5),
                  SegmentStartValue().doubleValue, 12.5, 7.5),
       KR_MAP_ROW(SegmentEndValue, xf::Object::From(std::string("Mar")),
                  xf::Object::From(std::string("Apr")), SegmentEndValue().stringValue,
                  std::string("Mar"), std::string("Apr")),
       KR_MAP_ROW(IsPixelWidth, true, false, IsPixelWidth, true, false),
       KR_MAP_ROW(EnableSegmentStripLine, true, false, EnableSegmentStripLine, true, false),
       KR_MAP_ROW(SegmentAxisName, "x2", "x3", SegmentAxisName, std::string("x2"),
                  std::string("x3")),
       KR_MAP_ROW(Text, "Target", "Goal", Text, std::string("Target"), std::string("Goal")),
       KR_MAP_ROW(IsVisible, false, true, Visible, false, true),
       KR_COLOR_MAP_ROW(FillColor, BackgroundColor, 29, 30),
       KR_COLOR_MAP_ROW(StrokeColor, BorderColor, 31, 32),
       KR_MAP_ROW(StrokeWidth, 2.5f, 1.25f, BorderWidth, 2.5f, 1.25f)},
      [](A& n) { return FirstStripLine<N>(n); });
}

// Start and RepeatUntil are dates and are compared as seconds, while Width and RepeatEvery stay
// plain numbers whose unit is held by the separate type properties. For example, 6 January 2020 is
// 18267 days of 86400 seconds, or 1578268800.
TEST_F(AxisRowTables, DateTimeStripLineRows) {
  using A = proxy::KRDateTimeAxis;
  using M = ChartDateTimeStripLine;
  using N = proxy::KRChartDateTimeStripLine;
  using Date = std::optional<xf::DateTime>;
  auto axis = std::make_shared<DateTimeAxis>();
  auto line = std::make_shared<M>();
  // The two type rows below use values that do not overlap, 3 and 7 for the width and 6 and 4 for
  // the repeat, so exchanging the two properties would be noticed.
  axis->StripLines()->Add(line);
  // The model's interval types days, hours, minutes, months, seconds, years, milliseconds are
  // the engine's 1, 2, 3, 4, 5, 7, 6.
  Check<M, N, A>(
      axis, *line,
      {KR_MAP_ROW(Start, Date(xf::DateTime(2020, 1, 6, 0, 0, 0, 0, xf::DateTimeKind::Utc)),
                  Date(xf::DateTime(2020, 2, 3, 0, 0, 0, 0, xf::DateTimeKind::Utc)),
                  Start().doubleValue, 1578268800.0, 1580688000.0),
       KR_MAP_ROW(Width, 7.0, 3.0, Width, 7.0, 3.0),
       KR_MAP_ROW(WidthType, StripLineIntervalType::Minutes, StripLineIntervalType::Years,
                  WidthType, 3, 7),
       KR_MAP_ROW(RepeatEveryType, StripLineIntervalType::Milliseconds,
                  StripLineIntervalType::Months, RepeatEveryType, 6, 4),
       KR_MAP_ROW(RepeatEvery, 14.0, 21.0, RepeatEvery, 14.0, 21.0),
       KR_MAP_ROW(RepeatUntil, Date(xf::DateTime(2020, 12, 31, 0, 0, 0, 0, xf::DateTimeKind::Utc)),
                  Date(xf::DateTime(2021, 3, 31, 0, 0, 0, 0, xf::DateTimeKind::Utc)),
                  RepeatUntil().doubleValue, 1609372800.0, 1617148800.0)},
      [](A& n) { return FirstStripLine<N>(n); }, true);
}

// The mapped object sits two levels below the axis, in the label style of a strip line. The two
// alignment rows run in opposite order, vertical 0 then 1 and horizontal 1 then 0, so a swap of
// the two directions cannot go unseen.
TEST_F(AxisRowTables, StripLineLabelStyleRows) {
  using A = proxy::KRNumericalAxis;
  using M = ChartStripLineLabelStyle;
  using N = proxy::KRStripLineLabelStyle;
  auto axis = std::make_shared<NumericalAxis>();
  auto line = std::make_shared<ChartNumericalStripLine>();
  // The line must be on the axis before Check runs, since the engine label style is found only
  // through the axis's strip lines.
  axis->StripLines()->Add(line);
  // Alignments: the model's centre, end, start are the engine's 2, 1, 0.
  Check<M, N, A>(
      axis, *line->LabelStyle(),
      LabelStyleRows<M, N>(33) +
          MappingRowList<M, N>{KR_MAP_ROW(VerticalAlignment, ChartLabelAlignment::Start,
                                          ChartLabelAlignment::End, VerticalAlignment, 0, 1),
                               KR_MAP_ROW(HorizontalAlignment, ChartLabelAlignment::End,
                                          ChartLabelAlignment::Start, HorizontalAlignment, 1, 0),
                               KR_MAP_ROW(Angle, 30.5, 15.25, Angle, 30.5f, 15.25f)},
      [](A& n) {
        auto engine = FirstStripLine<proxy::KRChartNumericalStripLine>(n);
        // A missing strip line is passed on as a null style, the same result Check gives for a
        // missing axis peer, so the lookup itself does not dereference null.
        return engine ? engine->LabelStyle() : nullptr;
      });
}

}  // namespace axis_row_tables
}  // namespace Kestrune::KrChart::XForms::iOS::test
