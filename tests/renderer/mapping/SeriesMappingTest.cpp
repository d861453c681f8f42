/*
 * Checks the path from a model series to its engine series. The kind table is searched for
 * unreachable rows, then CreateNativeSeries must make the right engine class and store it as the
 * series' peer in the context. After that, single properties are changed on the model, sent
 * through DispatchSeriesPropertyChange and read back from the engine object. The last tests
 * replace colour models, axes and markers, and count the handlers left on each to show what the
 * context still follows.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/RangeAxisBase.h"
#include "model/series/AccumulationSeries.h"
#include "model/series/MultiValueSeries.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/foundation/Array.h"
#include "renderer/mapping/SeriesKinds.h"
#include "renderer/mapping/SeriesMapping.h"
#include "tests/renderer/mapping/MappingTestSupport.h"

namespace Kestrune::KrChart::XForms::iOS::test {
namespace {

// Every kind row must be reachable: no earlier row may take its class (a base before its
// subclass), and every row sits in the group of its model base.
TEST(SeriesKinds, NoRowIsShadowedByAnEarlierRow) {
  auto kinds = SeriesKindTable();
  // The count equals the 27 cases with an engine class in SeriesCreation below. A new kind needs a
  // table row, this number and a case there.
  ASSERT_EQ(kinds.size(), 27u);
  for (size_t j = 0; j < kinds.size(); ++j) {
    const xf::Type* later = xf::TypeRegistry::Find(kinds[j].type);
    // Fatal rather than expected, because the pointer is dereferenced on the next line and in the
    // inner loop.
    ASSERT_NE(later, nullptr) << kinds[j].modelClass;
    EXPECT_EQ(later->Name(), kinds[j].modelClass);
    const xf::Type* group = xf::TypeRegistry::FindByName(kinds[j].group);
    ASSERT_NE(group, nullptr) << kinds[j].group;
    EXPECT_TRUE(later->IsSubclassOf(*group)) << kinds[j].modelClass << " in " << kinds[j].group;
    // Compares each row with all rows before it, so the order of the table is what is tested. A
    // base at row 2 and its subclass at row 5 fails when j is 5 and i is 2; the reverse order
    // passes.
    for (size_t i = 0; i < j; ++i) {
      const xf::Type* earlier = xf::TypeRegistry::Find(kinds[i].type);
      // Equality is asked separately so that the same class listed twice is caught whatever
      // IsSubclassOf answers for a type and itself.
      EXPECT_FALSE(later == earlier || later->IsSubclassOf(*earlier))
          << kinds[j].modelClass << " can never match: row " << i << " (" << kinds[i].modelClass
          << ") takes it";
    }
  }
}

// Pairs a factory with the class name its engine series must report. The factory is stored instead
// of a series so that each object is built inside the loop that tests it.
struct KindCase {
  std::function<std::shared_ptr<ChartSeries>()> make;
  std::string engineClass;  // empty: no engine series
};

// Returns a factory, not a series: nothing is constructed until the returned function is called,
// and each call gives a new object.
template <class T>
std::function<std::shared_ptr<ChartSeries>()> Make() {
  return [] { return std::make_shared<T>(); };
}

class SeriesCreation : public MappingTest {};

TEST_F(SeriesCreation, EveryKindGetsItsOwnEngineSeriesAndBareBasesGetNone) {
  // The first 27 cases are concrete kinds. The last ten are base classes with an empty engine
  // class, for which creation must return null.
  const std::vector<KindCase> cases{
      {Make<PolarSeries>(), "KRPolarSeries"},
      {Make<RadarSeries>(), "KRRadarSeries"},
      {Make<StackingColumn100Series>(), "KRStackingColumn100Series"},
      {Make<StackingColumnSeries>(), "KRStackingColumnSeries"},
      {Make<StackingBar100Series>(), "KRStackingBar100Series"},
      {Make<StackingBarSeries>(), "KRStackingBarSeries"},
      {Make<StackingArea100Series>(), "KRStackingArea100Series"},
      {Make<StackingAreaSeries>(), "KRStackingAreaSeries"},
      {Make<LineSeries>(), "KRLineSeries"},
      {Make<SplineSeries>(), "KRSplineSeries"},
      {Make<StepLineSeries>(), "KRStepLineSeries"},
      {Make<FastLineSeries>(), "KRFastLineSeries"},
      {Make<AreaSeries>(), "KRAreaSeries"},
      {Make<SplineAreaSeries>(), "KRSplineAreaSeries"},
      {Make<StepAreaSeries>(), "KRStepAreaSeries"},
      {Make<ColumnSeries>(), "KRColumnSeries"},
      {Make<BarSeries>(), "KRBarSeries"},
      {Make<BubbleSeries>(), "KRBubbleSeries"},
      {Make<ScatterSeries>(), "KRScatterSeries"},
      {Make<RangeAreaSeries>(), "KRRangeAreaSeries"},
      {Make<RangeColumnSeries>(), "KRRangeColumnSeries"},
      {Make<CandleSeries>(), "KRCandleSeries"},
      {Make<OHLCSeries>(), "KROHLCSeries"},
      {Make<DoughnutSeries>(), "KRDoughnutSeries"},
      {Make<PieSeries>(), "KRPieSeries"},
      {Make<FunnelSeries>(), "KRFunnelSeries"},
      {Make<PyramidSeries>(), "KRPyramidSeries"},
      {Make<ChartSeries>(), ""},
      {Make<CartesianSeries>(), ""},
      {Make<XyDataSeries>(), ""},
      {Make<StackingSeries>(), ""},
      {Make<RangeSeries>(), ""},
      {Make<FinancialSeriesBase>(), ""},
      {Make<AccumulationSeries>(), ""},
      {Make<CircularSeries>(), ""},
      {Make<TriangularSeries>(), ""},
      {Make<PolarRadarSeriesBase>(), ""},
  };
  for (const KindCase& c : cases) {
    auto series = c.make();
    // Adds the model class to any failure in this pass, since all 37 cases share the same
    // assertions.
    SCOPED_TRACE(xf::TypeRegistry::TypeOf(*series)->Name());
    // A peer left from an earlier attachment must not survive a failed creation.
    ctx_->SetPeer(series.get(), std::make_shared<proxy::KRLineSeries>());
    auto native = CreateNativeSeries(*ctx_, *series);
    if (c.engineClass.empty()) {
      EXPECT_EQ(native, nullptr);
      // A null return is not enough: the line series peer planted above must be gone too, or later
      // lookups would find an engine object that does not belong to this series.
      EXPECT_TRUE(ctx_->Peer(series.get()).IsNull());
    } else {
      ASSERT_NE(native, nullptr);
      EXPECT_EQ(native->className(), c.engineClass);
      // Compares pointers, not classes. For LineSeries the planted peer has the right class as
      // well, and only identity shows that it was replaced by the new object.
      EXPECT_EQ(ctx_->PeerAs<proxy::NSObject>(series.get()), native);
    }
  }
}

TEST_F(SeriesCreation, ScatterStartsOpaqueBeforeItsRecordedOpacity) {
  // This opacity comes from construction and is replayed when the engine series is created, so the
  // read below gives 0.6 in single precision.
  auto recorded = std::make_shared<ScatterSeries>();  // records Opacity 0.6
  auto native =
      std::dynamic_pointer_cast<proxy::KRScatterSeries>(CreateNativeSeries(*ctx_, *recorded));
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->Alpha(), 0.6f);

  auto unrecorded = std::make_shared<ScatterSeries>();
  // With the recorded names cleared there is no opacity to replay, so the alpha read below is the
  // one creation itself starts from, 1.0.
  ForgetRecordedNames(*unrecorded);
  native =
      std::dynamic_pointer_cast<proxy::KRScatterSeries>(CreateNativeSeries(*ctx_, *unrecorded));
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->Alpha(), 1.0f);
}

// One mapped name: the model value is set, the change dispatched, the engine value read back.
struct MapCase {
  // Shown with any failure of the case; it has no effect on the mapping.
  std::string what;
  std::function<std::shared_ptr<ChartSeries>()> make;
  // Runs after the engine series exists, so creation cannot have carried this value across.
  std::function<void(ChartSeries&)> set;
  std::string name;
  // Takes the base proxy type so that cases for different engine classes fit in one vector; Case
  // puts the cast back to the real class around it.
  std::function<void(proxy::NSObject&)> check;
};

// Wraps typed callbacks into the untyped MapCase. M picks the series to build and N the engine
// class to read, which may be a base such as KRSeries. A setter given the wrong model class throws
// from the reference cast, while a wrong engine class fails the assertion in the check.
template <class M, class N>
MapCase Case(std::string what, const xf::BindableProperty& property, std::function<void(M&)> set,
             std::function<void(N&)> check) {
  return MapCase{std::move(what), [] { return std::make_shared<M>(); },
                 [set](ChartSeries& s) { set(dynamic_cast<M&>(s)); }, property.PropertyName(),
                 [check](proxy::NSObject& n) {
                   auto* native = dynamic_cast<N*>(&n);
                   // ASSERT returns from this lambda only. That is enough to guard the dereference
                   // below, and Run goes on with the next case.
                   ASSERT_NE(native, nullptr);
                   check(*native);
                 }};
}

class SeriesMappers : public MappingTest {
 protected:
  // Runs each case on a fresh series. Recorded names are cleared before creation, so values set by
  // the constructor are not replayed and the engine starts from its creation state. Only then is
  // the model value set and its name dispatched. Setting the value before creation would no longer
  // test the dispatch alone.
  void Run(const std::vector<MapCase>& cases) {
    for (const MapCase& c : cases) {
      SCOPED_TRACE(c.what);
      auto series = c.make();
      ForgetRecordedNames(*series);
      auto native = CreateNativeSeries(*ctx_, *series);
      // Ends Run at once, so the cases after a failed creation are not run.
      ASSERT_NE(native, nullptr);
      c.set(*series);
      DispatchSeriesPropertyChange(*ctx_, *series, c.name);
      c.check(*native);
    }
  }
};

TEST_F(SeriesMappers, SharedSeriesProperties) {
  using S = ChartSeries;
  using N = proxy::KRSeries;
  // Cases that expect "changes nothing" read back the engine's starting value, such as alpha 1.0
  // after a NaN opacity. The first case sets red before the default colour, so that the default is
  // a real change of the model value and not a repeat of what it already held.
  Run({
      Case<LineSeries, N>(
          "default colour is no colour", S::ColorProperty,
          [](auto& s) { s.SetColor(xf::Color(1, 0, 0)), s.SetColor(xf::Color()); },
          [](N& n) { EXPECT_EQ(Rgba(n.Color())[0], -1); }),
      Case<LineSeries, N>(
          "colour", S::ColorProperty, [](auto& s) { s.SetColor(xf::Color(0.25, 0.5, 0.75, 1)); },
          [](N& n) {
            // These components are exact in binary at either precision, so plain equality is
            // enough.
            EXPECT_EQ(Rgba(n.Color()), (std::array<double, 4>{0.25, 0.5, 0.75, 1}));
          }),
      Case<LineSeries, N>(
          "opacity in single precision", S::OpacityProperty, [](auto& s) { s.SetOpacity(0.3); },
          [](N& n) { EXPECT_EQ(n.Alpha(), 0.3f); }),
      Case<LineSeries, N>(
          "opacity NaN changes nothing", S::OpacityProperty, [](auto& s) { s.SetOpacity(kNaN); },
          [](N& n) { EXPECT_EQ(n.Alpha(), 1.0f); }),
      Case<LineSeries, N>(
          "label", S::LabelProperty, [](auto& s) { s.SetLabel("Sales"); },
          [](N& n) { EXPECT_EQ(n.Label(), "Sales"); }),
      Case<LineSeries, N>(
          "animation duration unchanged", S::AnimationDurationProperty,
          [](auto& s) { s.SetAnimationDuration(0.123456789); },
          [](N& n) { EXPECT_EQ(n.AnimationDuration(), 0.123456789); }),
      Case<LineSeries, N>(
          "visible", S::IsVisibleProperty, [](auto& s) { s.SetIsVisible(false); },
          [](N& n) { EXPECT_FALSE(n.Visible()); }),
      Case<LineSeries, N>(
          "legend icon number", S::LegendIconProperty,
          [](auto& s) { s.SetLegendIcon(ChartLegendIcon::Diamond); },
          [](N& n) { EXPECT_EQ(n.LegendIcon(), 5); }),
      Case<LineSeries, N>(
          "selected index", S::SelectedDataPointIndexProperty,
          [](auto& s) { s.SetSelectedDataPointIndex(4); },
          [](N& n) { EXPECT_EQ(n.SelectedDataPointIndex(), 4); }),
      Case<LineSeries, N>(
          "selected colour falls back to the engine's", S::SelectedDataPointColorProperty,
          [](auto& s) { s.SetSelectedDataPointColor(xf::Color()); },
          [](N& n) { EXPECT_NEAR(Rgba(n.SelectedDataPointColor())[0], 0x51 / 255.0, 1e-6); }),
  });
}

TEST_F(SeriesMappers, StrokeWidthGoesWhereEachKindDrawsIt) {
  // The engine width is a double but the value passes through single precision on the way. 2.3
  // arrives as about 2.29999995, so comparing with the plain double 2.3 would fail.
  const double expected = static_cast<double>(2.3f);
  // One model property, StrokeWidth, ends up as line width, border width or both, depending on the
  // kind. The last two cases send NaN and infinity, which must be dropped: the line keeps its
  // width of 2.0 and the column border stays finite.
  Run({
      Case<LineSeries, proxy::KRLineSeries>(
          "line", ChartSeries::StrokeWidthProperty, [](auto& s) { s.SetStrokeWidth(2.3); },
          [&](auto& n) { EXPECT_EQ(n.LineWidth(), expected); }),
      Case<ColumnSeries, proxy::KRColumnSeries>(
          "column", ChartSeries::StrokeWidthProperty, [](auto& s) { s.SetStrokeWidth(2.3); },
          [&](auto& n) { EXPECT_EQ(n.BorderWidth(), expected); }),
      Case<PolarSeries, proxy::KRPolarSeries>(
          "polar line and border", ChartSeries::StrokeWidthProperty,
          [](auto& s) { s.SetStrokeWidth(2.3); },
          [&](auto& n) {
            // Polar series need both widths, so a mapper that wrote just one of them would fail
            // here.
            EXPECT_EQ(n.LineWidth(), expected);
            EXPECT_EQ(n.BorderWidth(), expected);
          }),
      Case<OHLCSeries, proxy::KROHLCSeries>(
          "ohlc", ChartSeries::StrokeWidthProperty, [](auto& s) { s.SetStrokeWidth(2.3); },
          [&](auto& n) { EXPECT_EQ(n.LineWidth(), expected); }),
      Case<CandleSeries, proxy::KRCandleSeries>(
          "candle: border, never line", ChartSeries::StrokeWidthProperty,
          [](auto& s) { s.SetStrokeWidth(2.3); },
          [&](auto& n) {
            EXPECT_EQ(n.BorderWidth(), expected);
            // Guards against the candle taking the OHLC route, where the same property sets the
            // line width.
            EXPECT_NE(n.LineWidth(), expected);
          }),
      Case<StackingArea100Series, proxy::KRStackingArea100Series>(
          "stacking area 100", ChartSeries::StrokeWidthProperty,
          [](auto& s) { s.SetStrokeWidth(2.3); },
          [&](auto& n) { EXPECT_EQ(n.BorderWidth(), expected); }),
      Case<PyramidSeries, proxy::KRPyramidSeries>(
          "pyramid", ChartSeries::StrokeWidthProperty, [](auto& s) { s.SetStrokeWidth(2.3); },
          [&](auto& n) { EXPECT_EQ(n.BorderWidth(), expected); }),
      Case<LineSeries, proxy::KRLineSeries>(
          "NaN changes nothing", ChartSeries::StrokeWidthProperty,
          [](auto& s) { s.SetStrokeWidth(kNaN); }, [](auto& n) { EXPECT_EQ(n.LineWidth(), 2.0); }),
      Case<ColumnSeries, proxy::KRColumnSeries>(
          "infinity changes nothing", ChartSeries::StrokeWidthProperty,
          [](auto& s) { s.SetStrokeWidth(kInf); },
          [](auto& n) { EXPECT_TRUE(std::isfinite(n.BorderWidth())); }),
  });
}

TEST_F(SeriesMappers, KindTablesAndTheirConversions) {
  std::vector<MapCase> cases;
  // Model numbers 1 and 2 swap places on the engine side, so passing the number straight through
  // would fail. The value 5 is outside the mapped numbers and must read back as 0.
  for (auto [model, engine] : std::vector<std::pair<int, int>>{{0, 0}, {1, 2}, {2, 1}, {5, 0}}) {
    cases.push_back(Case<ColumnSeries, proxy::KRColumnSeries>(
        "column marker position " + std::to_string(model), ColumnSeries::DataMarkerPositionProperty,
        [model](auto& s) {
          // Center goes in first so that the value under test, 0 for instance, is a real change of
          // the model property. Run dispatches once after both calls, so it is the second value
          // that is mapped.
          s.SetDataMarkerPosition(ColumnDataMarkerPosition::Center);
          s.SetDataMarkerPosition(static_cast<ColumnDataMarkerPosition>(model));
        },
        [engine](auto& n) { EXPECT_EQ(n.DataMarkerPosition(), engine); }));
  }
  // Angles are cut toward zero. 90.9 gives 90 where rounding would give 91, and -0.5 gives 0 where
  // rounding down would give -1.
  for (auto [model, engine] : std::vector<std::pair<double, int>>{{90.9, 90}, {-0.5, 0}}) {
    cases.push_back(Case<PieSeries, proxy::KRPieSeries>(
        "start angle " + std::to_string(model), CircularSeries::StartAngleProperty,
        [model](auto& s) { s.SetStartAngle(model); },
        [engine](auto& n) { EXPECT_EQ(n.StartAngle(), engine); }));
  }
  // Converting NaN to an integer is undefined in C++, so it must be turned away before the cast.
  // The engine keeps its 360.
  cases.push_back(Case<PieSeries, proxy::KRPieSeries>(
      "NaN end angle changes nothing", CircularSeries::EndAngleProperty,
      [](auto& s) { s.SetEndAngle(kNaN); }, [](auto& n) { EXPECT_EQ(n.EndAngle(), 360); }));
  // Mode 3 is outside the named modes and must still arrive as 1, not as 3 and not ignored.
  cases.push_back(Case<PyramidSeries, proxy::KRPyramidSeries>(
      "pyramid mode 3", PyramidSeries::PyramidModeProperty,
      [](auto& s) { s.SetPyramidMode(static_cast<PyramidMode>(3)); },
      [](auto& n) { EXPECT_EQ(n.PyramidMode(), 1); }));
  // The expected value comes from a newly built proxy, so the case holds whatever draw type the
  // engine class starts with.
  cases.push_back(Case<PolarSeries, proxy::KRPolarSeries>(
      "draw type 2 changes nothing", PolarRadarSeriesBase::DrawTypeProperty,
      [](auto& s) { s.SetDrawType(static_cast<PolarChartDrawType>(2)); },
      [](auto& n) { EXPECT_EQ(n.DrawType(), proxy::KRPolarSeries().DrawType()); }));
  cases.push_back(Case<RadarSeries, proxy::KRRadarSeries>(
      "draw type area", PolarRadarSeriesBase::DrawTypeProperty,
      [](auto& s) { s.SetDrawType(PolarChartDrawType::Area); },
      [](auto& n) { EXPECT_EQ(n.DrawType(), 1); }));
  // The dispatched name is taken from OHLCSeries although the series is a candle, so the candle
  // mapper has to answer to that name as well.
  cases.push_back(Case<CandleSeries, proxy::KRCandleSeries>(
      "candle width under the OHLC name", OHLCSeries::WidthProperty,
      [](auto& s) { s.SetWidth(0.55); }, [](auto& n) { EXPECT_EQ(n.Width(), 0.55f); }));
  // The property belongs to StackingBarSeries, while the model and engine objects are the 100
  // percent kind. The mapping must reach it through the base class.
  cases.push_back(Case<StackingBar100Series, proxy::KRStackingBar100Series>(
      "stacking bar 100 through the stacking bar mapper", StackingBarSeries::SpacingProperty,
      [](auto& s) { s.SetSpacing(0.25); }, [](auto& n) { EXPECT_EQ(n.Spacing(), 0.25f); }));
  cases.push_back(Case<StackingColumnSeries, proxy::KRStackingColumnSeries>(
      "grouping label", StackingSeries::GroupingLabelProperty,
      [](auto& s) { s.SetGroupingLabel("A"); },
      [](auto& n) { EXPECT_EQ(n.GroupingLabel(), "A"); }));
  // Only the alpha component is compared: a default colour must leave a border that does not show,
  // whatever its other components are.
  cases.push_back(Case<AreaSeries, proxy::KRAreaSeries>(
      "area stroke colour falls back to no stroke", AreaSeries::StrokeColorProperty,
      [](auto& s) { s.SetStrokeColor(xf::Color()); },
      [](auto& n) { EXPECT_EQ(Rgba(n.BorderColor())[3], 0); }));
  // White is set first so that going back to the default colour is a change. The green component
  // then has to be the fallback's 0.659 and not white's 1.
  cases.push_back(Case<CandleSeries, proxy::KRCandleSeries>(
      "bull colour fallback", FinancialSeriesBase::BullFillColorProperty,
      [](auto& s) { s.SetBullFillColor(xf::Color(1, 1, 1)), s.SetBullFillColor(xf::Color()); },
      [](auto& n) { EXPECT_NEAR(Rgba(n.BullFillColor())[1], 0.659, 1e-6); }));
  cases.push_back(Case<FastLineSeries, proxy::KRFastLineSeries>(
      "dashes", FastLineSeries::StrokeDashArrayProperty,
      [](auto& s) {
        s.SetStrokeDashArray(std::make_shared<DoubleArray>(std::vector<double>{4, 1, 2}));
      },
      [](auto& n) {
        // The whole list is compared in order. As 4, 1, 2 is not symmetric, a reversed list fails
        // too.
        EXPECT_EQ(Numbers(n.Dashes()), (std::vector<double>{4, 1, 2}));
      }));
  // A null dash array must reach the engine as an empty array, not as null, since the check calls
  // count on the result.
  cases.push_back(Case<FastLineSeries, proxy::KRFastLineSeries>(
      "no dashes", FastLineSeries::StrokeDashArrayProperty,
      [](auto& s) { s.SetStrokeDashArray(nullptr); },
      [](auto& n) { EXPECT_EQ(n.Dashes()->count(), 0u); }));
  // Goes through single precision even though the engine value is a double: 8.1 arrives as about
  // 8.1000004. The bubble radius in the next case must instead arrive as exactly 12.1.
  cases.push_back(Case<ScatterSeries, proxy::KRScatterSeries>(
      "scatter width through single precision", ScatterSeries::ScatterWidthProperty,
      [](auto& s) { s.SetScatterWidth(8.1); },
      [](auto& n) { EXPECT_EQ(n.ScatterWidth(), static_cast<double>(8.1f)); }));
  cases.push_back(Case<BubbleSeries, proxy::KRBubbleSeries>(
      "bubble radius unchanged", BubbleSeries::MaximumRadiusProperty,
      [](auto& s) { s.SetMaximumRadius(12.1); },
      [](auto& n) { EXPECT_EQ(n.MaximumRadius(), 12.1); }));
  // Setting 3 first makes -1 a real change. The negative index must pass through unclamped.
  cases.push_back(Case<FunnelSeries, proxy::KRFunnelSeries>(
      "explode index", AccumulationSeries::ExplodeIndexProperty,
      [](auto& s) { s.SetExplodeIndex(3), s.SetExplodeIndex(-1); },
      [](auto& n) { EXPECT_EQ(n.ExplodeIndex(), -1); }));
  cases.push_back(Case<DoughnutSeries, proxy::KRDoughnutSeries>(
      "doughnut coefficient", DoughnutSeries::DoughnutCoefficientProperty,
      [](auto& s) { s.SetDoughnutCoefficient(0.3); },
      [](auto& n) { EXPECT_EQ(n.DoughnutCoefficient(), 0.3f); }));
  // The setter is empty because only the dispatch matters: an unmapped name must be ignored, and
  // the column keeps its width of 0.8.
  cases.push_back(Case<ColumnSeries, proxy::KRColumnSeries>(
      "a name no mapper knows changes nothing", ChartSeries::ItemsSourceProperty, [](auto&) {},
      [](auto& n) { EXPECT_EQ(n.Width(), 0.8f); }));
  Run(cases);
}

TEST_F(SeriesMappers, ColourModelIsResetThenReplayed) {
  // Pie kinds start on palette 1 after the reset; other kinds on none.
  for (auto [series, palette] : std::vector<std::pair<std::shared_ptr<ChartSeries>, int>>{
           {std::make_shared<DoughnutSeries>(), 1}, {std::make_shared<FunnelSeries>(), 0}}) {
    // Clears the colour model's own recorded names, so that nothing is replayed and the palette
    // read below is the one the reset leaves.
    ForgetRecordedNames(*series->ColorModel());
    auto native = std::dynamic_pointer_cast<proxy::KRSeries>(CreateNativeSeries(*ctx_, *series));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->ColorModel()->Palette(), palette);
    // The replayed model follows later changes.
    series->ColorModel()->SetPalette(ChartColorPalette::Pineapple);
    // No dispatch was called after SetPalette. The value gets here because creation also
    // subscribed to the colour model itself.
    EXPECT_EQ(native->ColorModel()->Palette(), 3);
  }

  // A replaced colour model: the old one stops reaching the engine, the new one is replayed
  // onto the same engine colour model after the defaults.
  auto series = std::make_shared<ColumnSeries>();
  auto native = std::dynamic_pointer_cast<proxy::KRSeries>(CreateNativeSeries(*ctx_, *series));
  ASSERT_NE(native, nullptr);
  // Kept so that later checks can prove that the engine object is reused, not replaced, when the
  // model's colour model changes.
  auto engineModel = native->ColorModel();
  auto old = series->ColorModel();
  old->SetPalette(ChartColorPalette::TomatoSpectrum);
  EXPECT_EQ(engineModel->Palette(), 2);
  // Must be attached before SetColorModel, because the changing event is raised while the old
  // model is still the series' value. Attached later it would miss this replacement, and the old
  // model would stay followed.
  ctx_->Handlers().Add(*series, series->PropertyChanging(), kOnSeriesPropertyChanging,
                       ctx_->Bind(&OnSeriesPropertyChanging));
  auto fresh = std::make_shared<ChartColorModel>();
  // Set before the model joins the series, so the 3 read below can only come from the replay and
  // not from a change event.
  fresh->SetPalette(ChartColorPalette::Pineapple);
  series->SetColorModel(fresh);
  DispatchSeriesPropertyChange(*ctx_, *series, ChartSeries::ColorModelProperty.PropertyName());
  EXPECT_EQ(native->ColorModel(), engineModel);
  EXPECT_EQ(engineModel->Palette(), 3);
  old->SetPalette(ChartColorPalette::Metro);
  EXPECT_EQ(engineModel->Palette(), 3);
  // The unchanged palette alone could hide a handler that does nothing, so the count shows that
  // the subscription itself is gone.
  EXPECT_EQ(ctx_->Handlers().CountOn(*old), 0u);
}

TEST_F(SeriesMappers, AxesAreCounterpartsOrNoneAndSharedAxesStayFollowed) {
  auto primary = std::make_shared<NumericalAxis>();
  chart_->SetPrimaryAxis(primary);
  auto other = std::make_shared<CategoryAxis>();
  auto series = std::make_shared<ColumnSeries>();
  series->SetXAxis(primary);
  // Creation must not fail because of an axis it cannot convert; the engine's Y axis is simply
  // left null.
  series->SetYAxis(std::make_shared<RangeAxisBase>());  // no engine kind
  auto native =
      std::dynamic_pointer_cast<proxy::KRColumnSeries>(CreateNativeSeries(*ctx_, *series));
  ASSERT_NE(native, nullptr);
  // Fatal because the comparison below would also hold if both sides were null.
  ASSERT_NE(native->XAxis(), nullptr);
  EXPECT_EQ(native->XAxis(), ctx_->PeerAs<proxy::KRAxis>(primary.get()));
  EXPECT_EQ(native->YAxis(), nullptr) << "an axis with no counterpart leaves the chart's axes";
  chart_->Series()->Add(series);
  // Releasing a replaced axis depends on this handler, which sees the old axis while the series
  // still refers to it.
  ctx_->Handlers().Add(*series, series->PropertyChanging(), kOnSeriesPropertyChanging,
                       ctx_->Bind(&OnSeriesPropertyChanging));

  // The chart still shows the replaced axis, so it keeps following its changes.
  series->SetXAxis(other);
  DispatchSeriesPropertyChange(*ctx_, *series, CartesianSeries::XAxisProperty.PropertyName());
  EXPECT_EQ(native->XAxis(), ctx_->PeerAs<proxy::KRAxis>(other.get()));
  // The context keeps its handlers on primary although the series has dropped it, because the
  // chart still uses it as its primary axis.
  EXPECT_GT(ctx_->Handlers().CountOn(*primary), 0u);

  // An axis nothing else uses is let go; no axis puts the series back on the chart's axes.
  series->SetXAxis(nullptr);
  DispatchSeriesPropertyChange(*ctx_, *series, CartesianSeries::XAxisProperty.PropertyName());
  EXPECT_EQ(native->XAxis(), nullptr);
  // Unlike primary, this axis was used by this series alone, so dropping it must remove every
  // handler.
  EXPECT_EQ(ctx_->Handlers().CountOn(*other), 0u);

  // Releasing the series lets go of everything it alone held.
  auto marker = std::make_shared<ChartDataMarker>();
  series->SetDataMarker(marker);
  DispatchSeriesPropertyChange(*ctx_, *series, ChartSeries::DataMarkerProperty.PropertyName());
  auto own = std::make_shared<NumericalAxis>();
  series->SetYAxis(own);
  DispatchSeriesPropertyChange(*ctx_, *series, CartesianSeries::YAxisProperty.PropertyName());
  // Proves that the axis was being followed, without which the zero count after the release would
  // mean nothing.
  EXPECT_GT(ctx_->Handlers().CountOn(*own), 0u);
  // The series leaves the chart before its children are released, so the chart no longer reaches
  // the axis through it.
  chart_->Series()->Remove(series);
  ReleaseSeriesChildren(*ctx_, *series);
  EXPECT_EQ(ctx_->Handlers().CountOn(*own), 0u);
  EXPECT_EQ(ctx_->Handlers().CountOn(*marker), 0u);
  EXPECT_EQ(ctx_->Handlers().CountOn(*series->ColorModel()), 0u);
  // The release must stop at what the series owned. The chart's primary axis was used by it
  // earlier and has to stay followed.
  EXPECT_GT(ctx_->Handlers().CountOn(*primary), 0u);
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS::test
