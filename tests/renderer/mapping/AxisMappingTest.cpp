/*
 * Checks how a model axis is turned into an engine axis and kept in step with it. An engine axis
 * is made on first request with the renderer's defaults and then the model's values; after that,
 * changes on the model, its styles, title and strip lines are forwarded to it. The tests follow
 * that life: choice of the engine class, single properties with odd and missing values, defaults,
 * replaced and shared children, and letting go. Much of the checking is about what must not
 * happen, such as an old style still reaching the engine, so tests keep the old objects and change
 * them again afterwards.
 */
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/BehaviorsProxies.h"
#include "binding/generated/IndicatorsProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/ChartStripLine.h"
#include "model/chart/RangeAxisBase.h"
#include "model/series/CartesianSeries.h"
#include "model/series/TechnicalIndicator.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NumberFormatter.h"
#include "renderer/chart/ChartPropertyMapping.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/RendererConstants.h"
#include "renderer/mapping/AxisMapping.h"
#include "renderer/mapping/NativeCounterparts.h"
#include "tests/renderer/mapping/MappingTestSupport.h"

namespace Kestrune::KrChart::XForms::iOS::test {
namespace {

namespace RC = RendererConstants;

// A strip line of the test's own with a kind of its own, so that the engine strip lines exist
// whatever the strip-line rows of the renderer are.
class TestStripLine : public ChartNumericalStripLine {};

// Works on the context that MappingTest supplies, which also counts the handlers on each model
// object; several tests use that count to show that a replaced child was let go.
class AxisMapping : public MappingTest {
 protected:
  // Registers the renderer's rows once for the suite and then adds a row for TestStripLine, whose
  // factory makes a plain engine strip line and ignores the model's values. The strip-line test
  // counts lines and so needs no more.
  static void SetUpTestSuite() {
    RegisterRendererRows();
    StripLineKinds().Add<TestStripLine>([](ChartContext&, TestStripLine&) {
      return std::make_shared<proxy::KRChartNumericalStripLine>();
    });
  }

  // Gives null both when the axis has no engine counterpart and when the counterpart is of another
  // class than N. Asking again for the same model axis gives the same engine axis, which the
  // sharing test relies on.
  template <class N, class M>
  std::shared_ptr<N> Engine(M& axis) {
    return std::dynamic_pointer_cast<N>(GetOrCreateNativeCounterpart(*ctx_, &axis));
  }
};

double Width(const std::shared_ptr<proxy::KRLineStyle>& style) {
  return style->LineWidth().doubleValue();
}

// The default colour of axis lines and ticks, as the tests expect it; written out here, not taken
// from the renderer's constants.
const xf::Color kGrey184 = xf::Color::FromRgb(184, 184, 184);

// Channels are fractions, and 184 / 255 has no exact value, so they are compared within 1e-6. One
// step of an 8-bit channel is about 0.004, so a colour off by a single step still fails.
void ExpectRgba(const std::shared_ptr<proxy::UIColor>& color, const xf::Color& expected) {
  const auto rgba = Rgba(color);
  EXPECT_NEAR(rgba[0], expected.R(), 1e-6);
  EXPECT_NEAR(rgba[1], expected.G(), 1e-6);
  EXPECT_NEAR(rgba[2], expected.B(), 1e-6);
  EXPECT_NEAR(rgba[3], expected.A(), 1e-6);
}

TEST_F(AxisMapping, EveryKindMakesItsEngineAxisAndNoRowIsHiddenByAnEarlierOne) {
  // A fifth row in the kind table fails here, as a reminder that the list below needs a case for
  // it.
  ASSERT_EQ(AxisKindTable().size(), 4u);
  // Each model class with the engine class it must get, written here rather than read from the
  // kind table.
  const std::vector<std::pair<std::shared_ptr<ChartAxis>, std::string>> cases{
      {std::make_shared<CategoryAxis>(), "KRCategoryAxis"},
      {std::make_shared<NumericalAxis>(), "KRNumericalAxis"},
      {std::make_shared<DateTimeAxis>(), "KRDateTimeAxis"},
      {std::make_shared<LogarithmicAxis>(), "KRLogarithmicAxis"},
  };
  for (const auto& [model, engineClass] : cases) {
    SCOPED_TRACE(engineClass);
    // The first row that takes an axis of a row's own class must be that row.
    const AxisKind* kind = FindAxisKind(*model);
    ASSERT_NE(kind, nullptr);
    // makeModel gives a fresh model of the row's own class, and typeid compares the exact classes.
    // If an earlier row also accepted this axis, the search would stop there and the two types
    // would differ.
    EXPECT_EQ(typeid(*kind->makeModel()), typeid(*model));
    auto made = GetOrCreateNativeCounterpart(*ctx_, model.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->className(), engineClass);
  }
  // Subclasses count as their kind; bases of no kind get no engine axis.
  class MyAxis : public NumericalAxis {};
  // MyAxis has no row of its own. The numerical row has to accept it as a NumericalAxis, so rows
  // match by more than the exact class.
  auto mine = std::make_shared<MyAxis>();
  EXPECT_NE(Engine<proxy::KRNumericalAxis>(*mine), nullptr);
  for (std::shared_ptr<ChartAxis> bare : std::vector<std::shared_ptr<ChartAxis>>{
           std::make_shared<ChartAxis>(), std::make_shared<RangeAxisBase>()}) {
    // No row, no counterpart, and no peer left on the model: a failed request must leave the axis
    // as it was.
    EXPECT_EQ(FindAxisKind(*bare), nullptr);
    EXPECT_EQ(GetOrCreateNativeCounterpart(*ctx_, bare.get()), nullptr);
    EXPECT_TRUE(bare->NativePeer().IsNull());
  }
}

// Each case sets one property of a model axis that already has its engine axis; the change
// reaches the engine axis through the axis' forwarder.
struct Case {
  // Names the case in the failure trace, since all cases run in one test.
  std::string name;
  std::function<void(NumericalAxis&)> set;
  std::function<void(proxy::KRNumericalAxis&)> check;
};

TEST_F(AxisMapping, ChartAxisAndRangeAxisProperties) {
  const std::vector<Case> cases{
      {"IsVisible", [](auto& m) { m.SetIsVisible(false); },
       [](auto& n) { EXPECT_FALSE(n.Visible()); }},
      {"OpposedPosition", [](auto& m) { m.SetOpposedPosition(true); },
       [](auto& n) { EXPECT_TRUE(n.OpposedPosition()); }},
      {"IsInversed", [](auto& m) { m.SetIsInversed(true); },
       [](auto& n) { EXPECT_TRUE(n.IsInversed()); }},
      {"ShowMajorGridLines", [](auto& m) { m.SetShowMajorGridLines(false); },
       [](auto& n) { EXPECT_FALSE(n.ShowMajorGridLines()); }},
      {"EnableAutoIntervalOnZooming", [](auto& m) { m.SetEnableAutoIntervalOnZooming(false); },
       [](auto& n) { EXPECT_FALSE(n.EnableAutoIntervalOnZooming()); }},
      {"LabelRotationAngle", [](auto& m) { m.SetLabelRotationAngle(45.3); },
       [](auto& n) { EXPECT_EQ(n.LabelRotationAngle(), 45.3f); }},
      {"LabelExtent", [](auto& m) { m.SetLabelExtent(12.5); },
       [](auto& n) { EXPECT_EQ(n.LabelExtent(), 12.5f); }},
      {"AxisLineOffset", [](auto& m) { m.SetAxisLineOffset(3); },
       [](auto& n) { EXPECT_EQ(n.AxisLineOffset(), 3.0f); }},
      {"PlotOffset", [](auto& m) { m.SetPlotOffset(7.25); },
       [](auto& n) { EXPECT_EQ(n.PlotOffset(), 7.25f); }},
      {"ZoomFactor 0.1 in single precision", [](auto& m) { m.SetZoomFactor(0.1); },
       [](auto& n) { EXPECT_EQ(n.ZoomFactor(), 0.1f); }},
      {"ZoomPosition", [](auto& m) { m.SetZoomPosition(0.3); },
       [](auto& n) { EXPECT_EQ(n.ZoomPosition(), 0.3f); }},
      {"ZoomFactor not a number changes nothing",
       [](auto& m) {
         // A good value goes first. Without it the check could not tell an ignored value from a
         // default that was never touched.
         m.SetZoomFactor(0.5);
         m.SetZoomFactor(kNaN);
       },
       [](auto& n) { EXPECT_EQ(n.ZoomFactor(), 0.5f); }},
      {"ZoomPosition infinite changes nothing",
       [](auto& m) {
         m.SetZoomPosition(0.25);
         m.SetZoomPosition(kInf);
       },
       [](auto& n) { EXPECT_EQ(n.ZoomPosition(), 0.25f); }},
      {"LabelRotationAngle infinite keeps the angle",
       [](auto& m) {
         m.SetLabelRotationAngle(30);
         m.SetLabelRotationAngle(-kInf);
       },
       [](auto& n) { EXPECT_EQ(n.LabelRotationAngle(), 30.0f); }},
      {"MaximumLabels 3 gives 3.0", [](auto& m) { m.SetMaximumLabels(3); },
       [](auto& n) { EXPECT_EQ(n.MaximumLabels(), 3.0f); }},
      {"AutoScrollingDelta through single precision", [](auto& m) { m.SetAutoScrollingDelta(1.1); },
       [](auto& n) {
         // The value passes through a float on its way: 1.1 becomes about 1.10000002, which is not
         // equal to the double 1.1. The expected value takes the same path, so the comparison can
         // be exact.
         EXPECT_EQ(n.AutoScrollingDelta(), static_cast<double>(static_cast<float>(1.1)));
       }},
      {"AutoScrollingDelta missing is not a number",
       [](auto& m) {
         // Starts from 4 so that the result must come from the missing value. The check uses isnan
         // because NaN is not equal even to itself.
         m.SetAutoScrollingDelta(4.0);
         m.SetAutoScrollingDelta(std::nullopt);
       },
       [](auto& n) { EXPECT_TRUE(std::isnan(n.AutoScrollingDelta())); }},
      {"LabelsIntersectAction 1",
       [](auto& m) { m.SetLabelsIntersectAction(LabelsIntersectAction::MultipleRows); },
       [](auto& n) { EXPECT_EQ(n.LabelsIntersectAction(), 1); }},
      {"LabelsIntersectAction 5 gives none",
       [](auto& m) {
         // An unknown action is not ignored but becomes 0. The enums below behave differently:
         // there an unknown value leaves the engine as it was.
         m.SetLabelsIntersectAction(LabelsIntersectAction::Hide);
         m.SetLabelsIntersectAction(static_cast<LabelsIntersectAction>(5));
       },
       [](auto& n) { EXPECT_EQ(n.LabelsIntersectAction(), 0); }},
      {"EdgeLabelsDrawingMode",
       [](auto& m) { m.SetEdgeLabelsDrawingMode(EdgeLabelsDrawingMode::Fit); },
       [](auto& n) { EXPECT_EQ(n.EdgeLabelsDrawingMode(), 2); }},
      {"EdgeLabelsDrawingMode 5 changes nothing",
       [](auto& m) {
         // Hide reaches the engine as 3 and has to stay there when 5, which is no mode, follows.
         m.SetEdgeLabelsDrawingMode(EdgeLabelsDrawingMode::Hide);
         m.SetEdgeLabelsDrawingMode(static_cast<EdgeLabelsDrawingMode>(5));
       },
       [](auto& n) { EXPECT_EQ(n.EdgeLabelsDrawingMode(), 3); }},
      {"TickPosition inside moves major and minor ticks",
       [](auto& m) { m.SetTickPosition(AxisElementPosition::Inside); },
       [](auto& n) {
         // The model has one tick position for the axis, while the engine keeps one on each tick
         // style, so a single change must arrive in two places.
         EXPECT_EQ(n.MajorTickStyle()->TickPosition(), 0);
         EXPECT_EQ(n.MinorTickStyle()->TickPosition(), 0);
       }},
      {"TickPosition 7 changes nothing",
       [](auto& m) {
         // Inside, engine value 0, is set first so that the check sees the second value being
         // ignored.
         m.SetTickPosition(AxisElementPosition::Inside);
         m.SetTickPosition(static_cast<AxisElementPosition>(7));
       },
       [](auto& n) { EXPECT_EQ(n.MajorTickStyle()->TickPosition(), 0); }},
      {"ShowTrackballLabel", [](auto& m) { m.SetShowTrackballLabel(true); },
       [](auto& n) { EXPECT_TRUE(n.TrackballLabelStyle()->Visible()); }},
      {"Name", [](auto& m) { m.SetName("left"); }, [](auto& n) { EXPECT_EQ(n.Name(), "left"); }},
      {"MinorTicksPerInterval", [](auto& m) { m.SetMinorTicksPerInterval(4); },
       [](auto& n) { EXPECT_EQ(n.MinorTicksPerInterval(), 4); }},
      {"ShowMinorGridLines", [](auto& m) { m.SetShowMinorGridLines(false); },
       [](auto& n) { EXPECT_FALSE(n.ShowMinorGridLines()); }},
      {"EdgeLabelsVisibilityMode",
       [](auto& m) {
         m.SetEdgeLabelsVisibilityMode(EdgeLabelsVisibilityMode::VisibleWhenNotZoomed);
       },
       [](auto& n) { EXPECT_EQ(n.EdgeLabelsVisibilityMode(), 2); }},
      {"EdgeLabelsVisibilityMode 9 changes nothing",
       [](auto& m) {
         // AlwaysVisible is 1 on the engine, and the unknown 9 must not replace it.
         m.SetEdgeLabelsVisibilityMode(EdgeLabelsVisibilityMode::AlwaysVisible);
         m.SetEdgeLabelsVisibilityMode(static_cast<EdgeLabelsVisibilityMode>(9));
       },
       [](auto& n) { EXPECT_EQ(n.EdgeLabelsVisibilityMode(), 1); }},
      {"Interval, Minimum, Maximum",
       [](auto& m) {
         m.SetInterval(5.0);
         m.SetMinimum(-2.0);
         m.SetMaximum(40.0);
       },
       [](auto& n) {
         // The engine holds these as number objects that can also be nil, so they are unwrapped
         // before comparing.
         EXPECT_EQ(n.Interval().doubleValue(), 5.0);
         EXPECT_EQ(n.Minimum().doubleValue(), -2.0);
         EXPECT_EQ(n.Maximum().doubleValue(), 40.0);
       }},
      {"Interval, Minimum, Maximum without a value are automatic again",
       [](auto& m) {
         // All three are set and then cleared. The nil at the end shows that clearing is sent to
         // the engine, not merely that nothing was ever set.
         m.SetInterval(5.0);
         m.SetMinimum(-2.0);
         m.SetMaximum(40.0);
         m.SetInterval(std::nullopt);
         m.SetMinimum(std::nullopt);
         m.SetMaximum(std::nullopt);
       },
       [](auto& n) {
         EXPECT_TRUE(n.Interval().isNil());
         EXPECT_TRUE(n.Minimum().isNil());
         EXPECT_TRUE(n.Maximum().isNil());
       }},
      {"RangePadding normal is the engine's 4",
       [](auto& m) { m.SetRangePadding(NumericalPadding::Normal); },
       [](auto& n) { EXPECT_EQ(n.RangePadding(), 4); }},
      {"RangePadding additional is the engine's 3",
       [](auto& m) { m.SetRangePadding(NumericalPadding::Additional); },
       [](auto& n) { EXPECT_EQ(n.RangePadding(), 3); }},
      {"RangePadding round", [](auto& m) { m.SetRangePadding(NumericalPadding::Round); },
       [](auto& n) { EXPECT_EQ(n.RangePadding(), 2); }},
      {"RangePadding 9 changes nothing",
       [](auto& m) {
         // None is 1 on the engine. The numbering does not follow the order one might expect:
         // round is 2, additional 3 and normal 4, as the cases above show.
         m.SetRangePadding(NumericalPadding::None);
         m.SetRangePadding(static_cast<NumericalPadding>(9));
       },
       [](auto& n) { EXPECT_EQ(n.RangePadding(), 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new axis for each case, so no value carries over from one to the next.
    auto axis = std::make_shared<NumericalAxis>();
    // The engine axis is made before the property is set. Swapping the two would test the first
    // replay of all properties instead of the forwarding of one change.
    auto native = Engine<proxy::KRNumericalAxis>(*axis);
    ASSERT_NE(native, nullptr);
    c.set(*axis);
    c.check(*native);
  }
}

TEST_F(AxisMapping, CategoryLogarithmicAndDateTimeProperties) {
  auto category = std::make_shared<CategoryAxis>();
  // Set before the engine axis exists, so these values arrive by the replay when it is made; the
  // cleared interval further down arrives as a change.
  category->SetInterval(2.0);
  category->SetLabelPlacement(LabelPlacement::BetweenTicks);
  category->SetTickPosition(AxisElementPosition::Inside);
  auto c = Engine<proxy::KRCategoryAxis>(*category);
  EXPECT_EQ(c->Interval().doubleValue(), 2.0);
  EXPECT_EQ(c->LabelPlacement(), 1);
  EXPECT_EQ(c->MajorTickStyle()->TickPosition(), 0) << "a category axis has major ticks only";
  category->SetInterval(std::nullopt);
  EXPECT_TRUE(c->Interval().isNil());

  auto log = std::make_shared<LogarithmicAxis>();
  log->SetLogarithmicBase(2.0);
  log->SetMinimum(1.0);
  auto l = Engine<proxy::KRLogarithmicAxis>(*log);
  EXPECT_EQ(l->LogarithmicBase(), 2.0);
  EXPECT_EQ(l->Minimum().doubleValue(), 1.0);
  // A missing base keeps the last one, unlike a missing minimum or interval, which becomes nil.
  log->SetLogarithmicBase(std::nullopt);
  EXPECT_EQ(l->LogarithmicBase(), 2.0) << "no base is not sent";

  auto dates = std::make_shared<DateTimeAxis>();
  // Noon UTC on 1 March 2020 is 1583064000 seconds after the start of 1970. The UTC kind keeps the
  // result independent of the machine's time zone.
  const xf::DateTime start(2020, 3, 1, 12, 0, 0, 0, xf::DateTimeKind::Utc);
  dates->SetMinimum(start);
  auto d = Engine<proxy::KRDateTimeAxis>(*dates);
  // The engine's minimum can hold a number or a date, and the kind is checked before the value,
  // because doubleValue alone would not tell them apart.
  ASSERT_TRUE(d->Minimum().isDate());
  EXPECT_EQ(d->Minimum().doubleValue(), ToNSDate(start).secondsSince1970);
  dates->SetMinimum(std::nullopt);
  EXPECT_TRUE(d->Minimum().isNil());

  // One model number with the two engine numbers it must become. The two engine enums are ordered
  // differently, so one table cannot serve both: model 6, years, is interval type 7 but delta type
  // 1.
  struct TypeCase {
    int model, interval, delta;
  };
  // Model auto, days, hours, minutes, months, seconds, years, milliseconds; the engine's
  // interval types end milliseconds, years, its delta types run years, months, days, ...
  for (const TypeCase& t : std::vector<TypeCase>{{0, 0, 0},
                                                 {1, 1, 3},
                                                 {2, 2, 4},
                                                 {3, 3, 5},
                                                 {4, 4, 2},
                                                 {5, 5, 6},
                                                 {6, 7, 1},
                                                 {7, 6, 7}}) {
    SCOPED_TRACE(t.model);
    dates->SetIntervalType(static_cast<DateTimeIntervalType>(t.model));
    dates->SetAutoScrollingDeltaType(static_cast<DateTimeDeltaType>(t.model));
    EXPECT_EQ(d->IntervalType(), t.interval);
    EXPECT_EQ(d->AutoScrollingDeltaType(), t.delta);
  }
  // The loop ended with model 7, which left interval type 6 and delta type 7. One value just past
  // the end and one below zero must leave both as they are.
  dates->SetIntervalType(static_cast<DateTimeIntervalType>(8));
  dates->SetAutoScrollingDeltaType(static_cast<DateTimeDeltaType>(-1));
  EXPECT_EQ(d->IntervalType(), 6) << "a value outside the eight changes nothing";
  EXPECT_EQ(d->AutoScrollingDeltaType(), 7);
  dates->SetRangePadding(DateTimeRangePadding::Additional);
  EXPECT_EQ(d->RangePadding(), 3);
  // Additional is 3 on the engine; 4 is outside the enum and must not replace it.
  dates->SetRangePadding(static_cast<DateTimeRangePadding>(4));
  EXPECT_EQ(d->RangePadding(), 3);
}

TEST_F(AxisMapping, NamesNoMapperKnowsChangeNothing) {
  auto axis = std::make_shared<NumericalAxis>();
  // Made by hand and not linked to the model axis, so MapAxisOfKind alone decides what happens.
  // Its result tells whether a mapper took the name.
  auto native = std::make_shared<proxy::KRNumericalAxis>();
  EXPECT_FALSE(MapAxisOfKind(*ctx_, "TrackballLabelTemplate", *axis, *native));
  // The name is real, but it belongs to another kind of axis and so must not be taken for a
  // numerical one.
  EXPECT_FALSE(MapAxisOfKind(*ctx_, "LabelPlacement", *axis, *native)) << "a category name";
  EXPECT_FALSE(MapAxisOfKind(*ctx_, "", *axis, *native));
  // The counterpart to the refusals above: the same pair of axes with a known name is mapped.
  EXPECT_TRUE(MapAxisOfKind(*ctx_, "IsInversed", *axis, *native));
  // A model axis on an engine axis of another class: nothing.
  auto category = std::make_shared<CategoryAxis>();
  // IsInversed is known for both kinds, so the refusal comes from the mismatch of model and engine
  // class.
  EXPECT_FALSE(MapAxisOfKind(*ctx_, "IsInversed", *category, *native));
}

TEST_F(AxisMapping, EngineStylesGetTheRendererDefaultsBeforeTheModelStyles) {
  auto axis = std::make_shared<NumericalAxis>();
  // With all children null there is nothing to replay, and what the engine styles hold afterwards
  // is the renderer's defaults alone.
  axis->SetAxisLineStyle(nullptr);
  axis->SetMajorGridLineStyle(nullptr);
  axis->SetMinorGridLineStyle(nullptr);
  axis->SetMajorTickStyle(nullptr);
  axis->SetMinorTickStyle(nullptr);
  axis->SetTrackballLabelStyle(nullptr);
  axis->SetTitle(nullptr);
  auto n = Engine<proxy::KRNumericalAxis>(*axis);

  EXPECT_EQ(Width(n->AxisLineStyle()), 1);
  ExpectRgba(n->AxisLineStyle()->LineColor(), kGrey184);
  // No dashes is an empty array, not a null one; count() is called on it directly.
  EXPECT_EQ(n->AxisLineStyle()->Dashes()->count(), 0u);
  // 0.2 and 0.1 have no exact binary form, so these two widths are compared with a tolerance,
  // while 1, 5 and 2.5 can be compared exactly.
  EXPECT_NEAR(Width(n->MajorGridLineStyle()), 0.2, 1e-9);
  EXPECT_NEAR(Width(n->MinorGridLineStyle()), 0.1, 1e-9);
  EXPECT_EQ(n->MajorTickStyle()->LineSize().doubleValue(), 5);
  EXPECT_EQ(n->MinorTickStyle()->LineSize().doubleValue(), 2.5);
  // Here 1 is the default side; Inside would be 0, as the tick position cases show.
  EXPECT_EQ(n->MinorTickStyle()->TickPosition(), 1);
  ExpectRgba(n->MinorTickStyle()->LineColor(), kGrey184);

  auto label = n->LabelStyle();
  EXPECT_EQ(label->LabelsPosition(), 1);
  ExpectRgba(label->Color(), RC::ColorFromHex(RC::AxisLabelHexColor));
  EXPECT_EQ(label->Margin(), plat::cg::EdgeInsets(1, 1, 1, 1));
  EXPECT_EQ(Rgba(label->BackgroundColor()), (std::array<double, 4>{-1, -1, -1, -1}));
  auto formatter = std::dynamic_pointer_cast<plat::ns::NumberFormatter>(label->LabelFormatter());
  ASSERT_NE(formatter, nullptr);
  EXPECT_EQ(formatter->positiveFormat(), RC::AxisNumberFormat);

  auto trackball = n->TrackballLabelStyle();
  ExpectRgba(trackball->Color(), RC::RendererColorA);
  // Unlike the plain labels, the trackball label has a background by default: opaque black.
  EXPECT_EQ(Rgba(trackball->BackgroundColor()), (std::array<double, 4>{0, 0, 0, 1}));
  EXPECT_EQ(trackball->Margin(), plat::cg::EdgeInsets(3, 3, 3, 3));
  EXPECT_EQ(trackball->LabelAlignment(), 2);
  // Even without a model title the engine title exists, with an empty text.
  EXPECT_EQ(n->Title()->Text(), "");
  ExpectRgba(n->Title()->Color(), RC::RendererColorC);
}

TEST_F(AxisMapping, LabelFormattersFollowTheAxisKindAndTheNumericFlag) {
  // The default formatter of the axis kind; none on a category axis.
  auto category = std::make_shared<CategoryAxis>();
  // Built by hand so that its label formatter can be read before any mapping. The mapper must
  // report the style as handled and still leave that formatter alone.
  auto cn = std::make_shared<proxy::KRCategoryAxis>();
  const auto before = cn->LabelStyle()->LabelFormatter();
  EXPECT_TRUE(MapAxisOfKind(*ctx_, "LabelStyle", *category, *cn));
  EXPECT_EQ(cn->LabelStyle()->LabelFormatter(), before);
  EXPECT_FALSE(category->LabelStyle()->IsNumericAxis());

  auto dates = std::make_shared<DateTimeAxis>();
  auto d = Engine<proxy::KRDateTimeAxis>(*dates);
  auto dateFormatter =
      std::dynamic_pointer_cast<plat::ns::DateFormatter>(d->LabelStyle()->LabelFormatter());
  ASSERT_NE(dateFormatter, nullptr);
  EXPECT_EQ(dateFormatter->dateFormat(), RC::AxisDateFormat);

  // A format: always numbers on a numerical axis; elsewhere by the probe date.
  struct FormatCase {
    // numericalAxis picks the model class to build and number tells which formatter class is
    // expected. They are separate because a date-time axis can end up with a number formatter.
    std::string format;
    bool numericalAxis;
    bool number;
  };
  // The first two rows use the same text and differ only in the axis: on a numerical axis it is a
  // number pattern, on a date-time axis a date pattern. "#.##" has no date letters and gives a
  // number formatter even on a date-time axis.
  for (const FormatCase& c : std::vector<FormatCase>{{"MM/dd/yyyy", true, true},
                                                     {"MM/dd/yyyy", false, false},
                                                     {"#.##", false, true},
                                                     {"0.0", true, true}}) {
    SCOPED_TRACE(c.format);
    std::shared_ptr<ChartAxis> axis;
    if (c.numericalAxis)
      axis = std::make_shared<NumericalAxis>();
    else
      axis = std::make_shared<DateTimeAxis>();
    axis->LabelStyle()->SetLabelFormat(c.format);
    auto native = GetOrCreateNativeCounterpart(*ctx_, axis.get());
    // The flag follows the kind of axis, not the formatter. For "#.##" on a date-time axis it is
    // false although the formatter is one for numbers.
    EXPECT_EQ(axis->LabelStyle()->IsNumericAxis(), c.numericalAxis);
    auto formatter = native->LabelStyle()->LabelFormatter();
    if (c.number) {
      auto number = std::dynamic_pointer_cast<plat::ns::NumberFormatter>(formatter);
      ASSERT_NE(number, nullptr);
      EXPECT_EQ(number->positiveFormat(), c.format);
    } else {
      auto date = std::dynamic_pointer_cast<plat::ns::DateFormatter>(formatter);
      ASSERT_NE(date, nullptr);
      EXPECT_EQ(date->dateFormat(), c.format);
    }
  }

  // A logarithmic axis shows numbers: a format set back to none gives the default number
  // pattern, not dates.
  auto logarithmic = std::make_shared<LogarithmicAxis>();
  logarithmic->LabelStyle()->SetLabelFormat(std::string("0.0"));
  auto ln = GetOrCreateNativeCounterpart(*ctx_, logarithmic.get());
  EXPECT_TRUE(logarithmic->LabelStyle()->IsNumericAxis());
  // Clearing the format after the engine axis exists makes the mapper choose a default again, now
  // with nothing but the flag to go by.
  logarithmic->LabelStyle()->SetLabelFormat(std::nullopt);
  auto number =
      std::dynamic_pointer_cast<plat::ns::NumberFormatter>(ln->LabelStyle()->LabelFormatter());
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->positiveFormat(), RC::AxisNumberFormat);
}

TEST_F(AxisMapping, AReplacedStyleIsReplayedOntoTheSameEngineStyleAfterTheDefaults) {
  auto axis = std::make_shared<NumericalAxis>();
  // Kept so that it can be changed after it has been replaced, to show that it no longer reaches
  // the engine.
  auto oldStyle = axis->AxisLineStyle();
  oldStyle->SetStrokeWidth(3);
  oldStyle->SetStrokeDashArray(std::make_shared<DoubleArray>(std::vector<double>{4, 1, 2}));
  auto n = Engine<proxy::KRNumericalAxis>(*axis);
  auto engineStyle = n->AxisLineStyle();
  EXPECT_EQ(Width(engineStyle), 3);
  EXPECT_EQ(Numbers(engineStyle->Dashes()), (std::vector<double>{4, 1, 2}));
  oldStyle->SetStrokeWidth(4);
  EXPECT_EQ(Width(engineStyle), 4) << "followed";

  auto newStyle = std::make_shared<ChartLineStyle>();
  // Only the colour is set on the new style. Width and dashes must therefore fall back to the
  // defaults and not stay at the old style's 4 and its dash pattern.
  newStyle->SetStrokeColor(xf::Color(1, 0, 0, 1));
  axis->SetAxisLineStyle(newStyle);
  // Others may hold the engine style, so its identity is kept: defaults are written over it first
  // and the new style after them. In the other order the defaults would wipe out the red.
  EXPECT_EQ(n->AxisLineStyle(), engineStyle) << "the engine child is never replaced";
  EXPECT_EQ(Width(engineStyle), 1) << "the old style's width does not survive";
  EXPECT_EQ(engineStyle->Dashes()->count(), 0u);
  EXPECT_EQ(Rgba(engineStyle->LineColor()), (std::array<double, 4>{1, 0, 0, 1}));

  oldStyle->SetStrokeWidth(9);
  EXPECT_EQ(Width(engineStyle), 1) << "the old style no longer reaches the engine";
  // Checks the handler itself as well as its effect; a leftover one would pile up with each
  // replacement.
  EXPECT_EQ(ctx_->Handlers().CountOn(*oldStyle), 0u);
  newStyle->SetStrokeWidth(2);
  EXPECT_EQ(Width(engineStyle), 2);

  // Removing the style altogether also brings the defaults back and lets go of the last one
  // followed.
  axis->SetAxisLineStyle(nullptr);
  EXPECT_EQ(Width(engineStyle), 1);
  ExpectRgba(engineStyle->LineColor(), kGrey184);
  newStyle->SetStrokeWidth(6);
  EXPECT_EQ(Width(engineStyle), 1);
  EXPECT_EQ(ctx_->Handlers().CountOn(*newStyle), 0u);
}

TEST_F(AxisMapping, TheAxisTitleIsReplayedAndFollowed) {
  auto axis = std::make_shared<DateTimeAxis>();
  auto title = axis->Title();
  title->SetText("Date");
  auto n = Engine<proxy::KRDateTimeAxis>(*axis);
  EXPECT_EQ(n->Title()->Text(), "Date");
  title->SetText("When");
  EXPECT_EQ(n->Title()->Text(), "When");
  // The new title has no text of its own, so the engine text must go back to empty and not stay at
  // "When".
  axis->SetTitle(std::make_shared<ChartAxisTitle>());
  EXPECT_EQ(n->Title()->Text(), "") << "the renderer's default, not the old title's";
  // The replaced title is still alive here, held by this test, but a change to it must not arrive.
  title->SetText("Late");
  EXPECT_EQ(n->Title()->Text(), "");
}

TEST_F(AxisMapping, ANewTickStyleKeepsTheAxisTickPosition) {
  auto axis = std::make_shared<NumericalAxis>();
  // In the model the position belongs to the axis, not to the tick style. Replacing a style writes
  // the defaults over the engine style, position 1 among them, so the axis' own position has to be
  // applied again afterwards.
  axis->SetTickPosition(AxisElementPosition::Inside);
  auto n = Engine<proxy::KRNumericalAxis>(*axis);
  axis->SetMajorTickStyle(std::make_shared<ChartAxisTickStyle>());
  axis->SetMinorTickStyle(std::make_shared<ChartAxisTickStyle>());
  EXPECT_EQ(n->MajorTickStyle()->TickPosition(), 0);
  EXPECT_EQ(n->MinorTickStyle()->TickPosition(), 0);
  // The default size shows that the new style really was replayed and the old engine values did
  // not simply stay.
  EXPECT_EQ(n->MajorTickStyle()->LineSize().doubleValue(), 5);
}

TEST_F(AxisMapping, AStyleSharedByTwoAxesReachesBoth) {
  auto grid = std::make_shared<ChartLineStyle>();
  grid->SetStrokeWidth(0.5);
  auto a = std::make_shared<NumericalAxis>();
  auto b = std::make_shared<CategoryAxis>();
  // One style fills three slots: two on the first axis and one on the second. Following must be
  // kept for each slot, since keeping it for each style or each axis would lose one of them.
  a->SetMajorGridLineStyle(grid);
  a->SetMinorGridLineStyle(grid);
  b->SetMajorGridLineStyle(grid);
  auto na = Engine<proxy::KRNumericalAxis>(*a);
  auto nb = Engine<proxy::KRCategoryAxis>(*b);
  EXPECT_EQ(Width(na->MajorGridLineStyle()), 0.5);
  EXPECT_EQ(Width(na->MinorGridLineStyle()), 0.5);
  EXPECT_EQ(Width(nb->MajorGridLineStyle()), 0.5);

  grid->SetStrokeWidth(2);
  EXPECT_EQ(Width(na->MajorGridLineStyle()), 2);
  EXPECT_EQ(Width(na->MinorGridLineStyle()), 2);
  EXPECT_EQ(Width(nb->MajorGridLineStyle()), 2);

  // One slot lets go; the others still follow.
  a->SetMajorGridLineStyle(std::make_shared<ChartLineStyle>());
  grid->SetStrokeWidth(3);
  EXPECT_NEAR(Width(na->MajorGridLineStyle()), 0.2, 1e-9);
  EXPECT_EQ(Width(na->MinorGridLineStyle()), 3);
  EXPECT_EQ(Width(nb->MajorGridLineStyle()), 3);

  // Unhooking stops the following but does not undo anything: the engine style keeps its last
  // width, 3, while the first axis goes on to 4.
  UnhookAxis(*ctx_, b.get());
  grid->SetStrokeWidth(4);
  EXPECT_EQ(Width(nb->MajorGridLineStyle()), 3);
  EXPECT_EQ(Width(na->MinorGridLineStyle()), 4);
  UnhookAxis(*ctx_, a.get());
  // The count reaches zero only after the last slot has let go, here the minor grid lines of the
  // first axis.
  EXPECT_EQ(ctx_->Handlers().CountOn(*grid), 0u) << "no slot follows it any more";
  grid->SetStrokeWidth(5);
  EXPECT_EQ(Width(na->MinorGridLineStyle()), 4);
}

TEST_F(AxisMapping, AxisSharedByChartSeriesAndIndicatorHasOneEngineAxis) {
  auto axis = std::make_shared<NumericalAxis>();
  axis->SetIsInversed(true);
  auto series = std::make_shared<LineSeries>();
  series->SetYAxis(axis);
  auto indicator = std::make_shared<SMAIndicator>();
  indicator->SetYAxis(axis);
  chart_->SetSecondaryAxis(axis);

  // The engine axis exists before the series and the indicator are made, so both must find it and
  // not make another.
  auto first = Engine<proxy::KRNumericalAxis>(*axis);
  auto engineSeries =
      std::dynamic_pointer_cast<proxy::KRLineSeries>(CreateNativeSeries(*ctx_, *series));
  // Hooked before its engine indicator is created, so the indicator's axis is already followed
  // when the two are joined.
  HookIndicator(*ctx_, *indicator);
  auto engineIndicator =
      std::dynamic_pointer_cast<proxy::KRSMAIndicator>(CreateNativeIndicator(*ctx_, *indicator));
  ASSERT_NE(engineSeries, nullptr);
  ASSERT_NE(engineIndicator, nullptr);
  EXPECT_EQ(engineSeries->YAxis(), first);
  EXPECT_EQ(engineIndicator->YAxis(), first);
  EXPECT_EQ(Engine<proxy::KRNumericalAxis>(*axis), first);
  // The count stays at 2 however many owners share the axis. If each owner added its own handlers,
  // one change would be mapped several times.
  EXPECT_EQ(ctx_->Handlers().CountOn(*axis), 2u) << "followed once";

  // One change, mapped once onto the one engine axis.
  axis->SetIsInversed(false);
  EXPECT_FALSE(first->IsInversed());

  // The indicator lets go of the axis: the chart and the series still hold it.
  indicator->SetYAxis(nullptr);
  // The change is dispatched directly with the property's name, and the engine indicator must then
  // lose its axis.
  DispatchIndicatorPropertyChange(*ctx_, *indicator, "YAxis");
  EXPECT_EQ(engineIndicator->YAxis(), nullptr);
  // One owner leaving must not stop the following for the others, so the count is unchanged and
  // the next change still arrives.
  EXPECT_EQ(ctx_->Handlers().CountOn(*axis), 2u);
  axis->SetIsInversed(true);
  EXPECT_TRUE(first->IsInversed());
}

TEST_F(AxisMapping, StripLinesAreRebuiltAndAReplacedCollectionNoLongerReachesTheAxis) {
  auto axis = std::make_shared<NumericalAxis>();
  auto lines = std::make_shared<NumericalStripLineCollection>();
  lines->Add(std::make_shared<TestStripLine>());
  // Three items go in and two engine lines come out. A null entry is allowed in the collection and
  // must not end the rebuild.
  lines->Add(nullptr);
  lines->Add(std::make_shared<TestStripLine>());
  axis->SetStripLines(lines);
  auto n = Engine<proxy::KRNumericalAxis>(*axis);
  EXPECT_EQ(n->StripLines().size(), 2u) << "null items are skipped";
  // The collection's peer is the engine axis itself; that link is what a change in the collection
  // is traced back through, and it is cleared again on replacement.
  EXPECT_EQ(lines->NativePeer().Get(), n.get());
  lines->Add(std::make_shared<TestStripLine>());
  EXPECT_EQ(n->StripLines().size(), 3u) << "the collection is followed";

  auto other = std::make_shared<NumericalStripLineCollection>();
  other->Add(std::make_shared<TestStripLine>());
  axis->SetStripLines(other);
  EXPECT_EQ(n->StripLines().size(), 1u);
  // Adding and clearing are both tried on the old collection. If it were still followed, the add
  // would give the axis four lines and the clear none, in place of the one from the new
  // collection.
  lines->Add(std::make_shared<TestStripLine>());
  lines->Clear();
  EXPECT_EQ(n->StripLines().size(), 1u) << "the old collection no longer reaches the axis";
  EXPECT_TRUE(lines->NativePeer().IsNull());

  // A null collection empties the engine's lines and also lets go of the last collection, as the
  // add that follows shows.
  axis->SetStripLines(nullptr);
  EXPECT_TRUE(n->StripLines().empty());
  other->Add(std::make_shared<TestStripLine>());
  EXPECT_TRUE(n->StripLines().empty());
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS::test
