/*
 * Builds a model chart, lets the platform create its renderer, then edits the model and reads the
 * engine chart to see what arrived. The cases cover axes, series, colour model, legend, title and
 * behaviours, both when they are set before the renderer exists and when they are replaced while
 * it runs. Handler counts in the shared context, and HasHandlers on the model's own events, show
 * whether a replaced object has really been let go. Attach has to come before any use of native_
 * or ctx_, which are null until then.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "binding/UIColor.h"
#include "binding/generated/AxesProxies.h"
#include "binding/generated/BehaviorsProxies.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartTrackballBehavior.h"
#include "model/series/ChartZoomPanBehavior.h"
#include "model/series/TechnicalIndicator.h"
#include "platform/forms/Collections.h"
#include "platform/formsui/Platform.h"
#include "renderer/chart/ChartDataSource.h"
#include "renderer/chart/ChartPropertyMapping.h"
#include "renderer/chart/ChartTooltipBehaviorHelper.h"
#include "renderer/chart/ChartTrackballBehaviorHelper.h"
#include "renderer/chart/ChartZoomPanBehaviorHelper.h"
#include "renderer/chart/KrChartRenderer.h"
#include "renderer/core/ChartContext.h"
#include "tests/renderer/mapping/MappingTestSupport.h"

namespace Kestrune::KrChart::XForms::iOS::test {
namespace chart_mapping_tests {

using Renderers::KrChartRenderer;

// A data source of the application's own, which answers no series and counts the questions.
class CountingDataSource : public proxy::KRChartDataSourceBase<CountingDataSource> {
 public:
  // Counts the calls of NumberOfSeriesInChart alone; with no series to report, that question is
  // enough to show that the engine chart has reloaded.
  int asked = 0;
  std::int64_t NumberOfSeriesInChart(const std::shared_ptr<proxy::KRChart>&) override {
    ++asked;
    return 0;
  }
  std::shared_ptr<proxy::KRSeries> ChartSeriesAtIndex(const std::shared_ptr<proxy::KRChart>&,
                                                      std::int64_t) override {
    return nullptr;
  }
  std::int64_t ChartNumberOfDataPointsForSeriesAtIndex(const std::shared_ptr<proxy::KRChart>&,
                                                       std::int64_t) override {
    return 0;
  }
  std::shared_ptr<proxy::KRChartDataPoint> ChartDataPointAtIndexForSeriesAtIndex(
      const std::shared_ptr<proxy::KRChart>&, std::int64_t, std::int64_t) override {
    return nullptr;
  }
};

class ChartMapping : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { KrChartRenderer::Init(); }

  // Model state set before this call has to reach the engine when the renderer is created; state
  // set after it has to arrive through change handlers. ASSERT_TRUE needs a function returning
  // void, and a failure leaves just this helper, with native_ and ctx_ still null.
  void Attach() {
    renderer_ = std::dynamic_pointer_cast<KrChartRenderer>(xf::Platform::CreateRenderer(*chart_));
    ASSERT_TRUE(renderer_);
    native_ = renderer_->NativeChart();
    ctx_ = renderer_->Context();
  }
  // Matches by dynamic cast, so asking for a base type also finds objects of derived types. The
  // result holds strong references, which a call inside an EXPECT drops at the end of that
  // statement.
  template <class T>
  std::vector<std::shared_ptr<T>> EngineBehaviors() {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& b : native_->Behaviors())
      if (auto t = std::dynamic_pointer_cast<T>(b)) out.push_back(t);
    return out;
  }
  static std::shared_ptr<LineSeries> Line(bool tooltip = false) {
    auto series = std::make_shared<LineSeries>();
    series->SetEnableTooltip(tooltip);
    return series;
  }

  // googletest makes a new fixture object for every test, so no chart or renderer carries over.
  // Members are destroyed in reverse order, which leaves the model chart as the last of the four
  // references to go.
  std::shared_ptr<KrChart> chart_ = std::make_shared<KrChart>();
  std::shared_ptr<KrChartRenderer> renderer_;
  std::shared_ptr<proxy::KRChart> native_;
  std::shared_ptr<ChartContext> ctx_;
};

TEST_F(ChartMapping, AxesNilWhenAbsentOrOfTheWrongKind) {
  auto primary = std::make_shared<NumericalAxis>();
  chart_->SetPrimaryAxis(primary);
  chart_->SetSecondaryAxis(std::make_shared<NumericalAxis>());
  Attach();
  // Held to the end of the test so that its address cannot be used again; otherwise the later
  // check for a different engine axis could compare against a recycled pointer.
  auto engineAxis = native_->PrimaryAxis();
  EXPECT_TRUE(std::dynamic_pointer_cast<proxy::KRNumericalAxis>(engineAxis));
  EXPECT_TRUE(std::dynamic_pointer_cast<proxy::KRNumericalAxis>(native_->SecondaryAxis()));

  chart_->SetPrimaryAxis(nullptr);
  EXPECT_EQ(native_->PrimaryAxis(), nullptr) << "no fresh axis in its place";
  chart_->SetSecondaryAxis(nullptr);
  EXPECT_EQ(native_->SecondaryAxis(), nullptr);

  // A counterpart this chart did not make (left by another chart, of another kind) is not
  // taken over: the axis gets an engine axis of its own kind, which the chart follows.
  auto odd = std::make_shared<NumericalAxis>();
  auto foreign = std::make_shared<proxy::KRCategoryAxis>();
  // The planted counterpart is a category axis while the model axis is numerical, so taking it
  // over would fail the cast below.
  odd->SetNativePeer(xf::Object(foreign));
  chart_->SetSecondaryAxis(odd);
  EXPECT_TRUE(std::dynamic_pointer_cast<proxy::KRNumericalAxis>(native_->SecondaryAxis()));
  EXPECT_NE(odd->NativePeer().Get(), foreign.get());
  EXPECT_GE(ctx_->Handlers().CountOn(*odd), 2u);
  chart_->SetSecondaryAxis(nullptr);

  // An axis set again after it was let go of is followed again, on a fresh engine axis.
  EXPECT_EQ(ctx_->Handlers().CountOn(*primary), 0u);
  chart_->SetPrimaryAxis(primary);
  EXPECT_NE(native_->PrimaryAxis(), nullptr);
  EXPECT_NE(native_->PrimaryAxis(), engineAxis);
  EXPECT_GE(ctx_->Handlers().CountOn(*primary), 2u);
}

// One axis plays two parts here, primary axis of the chart and x axis of a series. Giving up the
// first part must not remove the handlers that the second still needs.
TEST_F(ChartMapping, AnAxisStillUsedBySeriesKeepsItsHandlers) {
  auto shared = std::make_shared<NumericalAxis>();
  chart_->SetPrimaryAxis(shared);
  auto series = Line();
  series->SetXAxis(shared);
  chart_->Series()->Add(series);
  Attach();
  // The count must be above zero before the replacement, or the equality afterwards would also
  // hold for an axis that nobody ever followed.
  const size_t before = ctx_->Handlers().CountOn(*shared);
  ASSERT_GT(before, 0u);
  chart_->SetPrimaryAxis(std::make_shared<NumericalAxis>());
  EXPECT_EQ(ctx_->Handlers().CountOn(*shared), before);
}

TEST_F(ChartMapping, ReplacingSeriesReloadsWhateverTheDataSource) {
  auto first = Line();
  chart_->Series()->Add(first);
  Attach();
  // Kept for two reasons: this same object must serve the new collection after SetSeries, and it
  // is put back on the engine chart at the end.
  auto source = KrChartRenderer::DataSourceOf(*ctx_);
  ASSERT_TRUE(source);
  EXPECT_TRUE(first->PropertyChanging().HasHandlers()) << "hooked";

  auto replacement = std::make_shared<ChartSeriesCollection>();
  auto second = Line();
  replacement->Add(second);
  // Fetched before SetSeries, because afterwards the chart returns the replacement and the old
  // collection's handlers could no longer be counted.
  auto old = chart_->Series();
  chart_->SetSeries(replacement);
  EXPECT_EQ(source->SeriesCollection(), replacement);
  EXPECT_FALSE(first->PropertyChanging().HasHandlers()) << "the old series are unhooked";
  EXPECT_TRUE(second->PropertyChanging().HasHandlers());
  EXPECT_EQ(ctx_->Handlers().CountOn(*old), 0u);

  // Series that come and go are hooked and unhooked; a clear unhooks every one.
  auto third = Line();
  replacement->Add(third);
  EXPECT_TRUE(third->PropertyChanging().HasHandlers());
  replacement->Remove(second);
  EXPECT_FALSE(second->PropertyChanging().HasHandlers());
  replacement->Clear();
  EXPECT_FALSE(third->PropertyChanging().HasHandlers());

  // Not the renderer's data source: the engine chart reloads all the same.
  auto counting = std::make_shared<CountingDataSource>();
  native_->SetDataSource(counting);
  // Setting the data source may itself ask for the series, so the starting count is taken after it
  // and the checks look for growth alone.
  const int asked = counting->asked;
  chart_->SetSeries(std::make_shared<ChartSeriesCollection>());
  EXPECT_GT(counting->asked, asked);
  chart_->SetTechnicalIndicators(std::make_shared<TechnicalIndicatorCollection>());
  // With a starting count of n, the series replacement brings at least n + 1; the two replacements
  // together must reach n + 2 or more.
  EXPECT_GT(counting->asked, asked + 1);
  native_->SetDataSource(source);
}

TEST_F(ChartMapping, ColorModelGetsMetroAndNoCustomColoursBeforeItsReplay) {
  Attach();
  auto engine = native_->ColorModel();
  EXPECT_EQ(engine->Palette(), 1) << "the chart's own colour model records metro";
  // Writes straight to the engine, past the model, to leave values that a missing reset would
  // show: palette 3 and one custom colour. The new model must bring back 1 and an empty list.
  engine->SetPalette(3);
  engine->SetCustomColors({proxy::UIColor::FromRGBA(1, 0, 0, 1)});
  auto model = std::make_shared<ChartColorModel>();
  // With no recorded names there is nothing to replay, so the palette of 1 and the empty colours
  // checked below can come only from the reset.
  ForgetRecordedNames(*model);
  auto old = chart_->ColorModel();
  chart_->SetColorModel(model);
  EXPECT_EQ(engine->Palette(), 1);
  EXPECT_TRUE(engine->CustomColors().empty());
  // Pineapple arrives as 3 in the engine. The two steps that follow must both leave that 3 alone:
  // a change on the replaced model, and the raw value 7 on the current one.
  model->SetPalette(ChartColorPalette::Pineapple);
  EXPECT_EQ(engine->Palette(), 3) << "followed though nothing was recorded";
  old->SetPalette(ChartColorPalette::TomatoSpectrum);
  EXPECT_EQ(engine->Palette(), 3) << "the replaced colour model no longer reaches it";
  model->SetPalette(static_cast<ChartColorPalette>(7));
  EXPECT_EQ(engine->Palette(), 3);
}

TEST_F(ChartMapping, LegendAndTitleAreReplayedOntoTheEngineChildren) {
  auto legend = std::make_shared<ChartLegend>();
  // Clearing the names before SetDockPosition leaves the dock position as the one thing recorded,
  // so visibility is not replayed and the engine legend stays hidden. Right arrives as 2.
  ForgetRecordedNames(*legend);
  legend->SetDockPosition(LegendDockPosition::Right);
  chart_->SetLegend(legend);
  chart_->Title()->SetText("Sales");
  Attach();
  auto engineLegend = native_->Legend();
  EXPECT_FALSE(engineLegend->Visible()) << "hidden until IsVisible is recorded";
  EXPECT_EQ(engineLegend->DockPosition(), 2);
  EXPECT_EQ(native_->Title()->Text(), "Sales");

  // A new legend: the old one and its children stop reaching the engine legend, which gets
  // fresh defaults and the new legend's names.
  auto oldStyle = legend->LabelStyle();
  auto oldTitle = legend->Title();
  // Unlike the first legend, this one keeps its recorded names, and the engine legend becomes
  // visible. Its dock position is never set here, so the engine value must fall from 2 back to 1.
  auto fresh = std::make_shared<ChartLegend>();
  fresh->SetOffsetY(4);
  chart_->SetLegend(fresh);
  // The engine legend object survives the swap and is set up anew in place; references to it taken
  // earlier stay valid.
  EXPECT_EQ(native_->Legend(), engineLegend);
  EXPECT_TRUE(engineLegend->Visible());
  EXPECT_EQ(engineLegend->DockPosition(), 1) << "fresh defaults";
  EXPECT_EQ(engineLegend->OffsetY(), 4.0f);
  EXPECT_EQ(ctx_->Handlers().CountOn(*legend), 0u);
  EXPECT_EQ(ctx_->Handlers().CountOn(*oldStyle), 0u);
  EXPECT_EQ(ctx_->Handlers().CountOn(*oldTitle), 0u);
  legend->SetOffsetY(9);
  EXPECT_EQ(engineLegend->OffsetY(), 4.0f);

  // A null title leaves the engine title at the defaults.
  auto oldChartTitle = chart_->Title();
  chart_->SetTitle(nullptr);
  EXPECT_EQ(native_->Title()->Text(), "");
  oldChartTitle->SetText("stale");
  EXPECT_EQ(native_->Title()->Text(), "");
  chart_->SetSideBySideSeriesPlacement(false);
  EXPECT_FALSE(native_->SideBySideSeriesPlacement());
}

// Traces the number of engine behaviours: trackball and tooltip make 2, the zoom behaviour makes
// 3, its removal returns to 2, and a reset gives 0.
TEST_F(ChartMapping, BehaviourCollectionChangesHandleTheirFirstItem) {
  auto trackball = std::make_shared<ChartTrackballBehavior>();
  chart_->ChartBehaviors()->Add(trackball);
  chart_->Series()->Add(Line(true));
  Attach();
  EXPECT_EQ(EngineBehaviors<ChartTrackballBehaviorHelper>().size(), 1u);
  EXPECT_EQ(native_->Behaviors().size(), 2u) << "and a tooltip behaviour for the series";

  auto zoom = std::make_shared<ChartZoomPanBehavior>();
  auto selection = std::make_shared<ChartSelectionBehavior>();
  // Passed as the sender of two hand-made notifications. These do not alter its contents: it goes
  // on holding the trackball alone, whatever the event arguments say.
  auto collection = chart_->ChartBehaviors();
  // Two items in one notification: only the first gets a helper.
  OnChartBehaviorsChanged(
      *ctx_, *collection,
      xf::NotifyCollectionChangedEventArgs::Added({xf::Object(zoom), xf::Object(selection)}, 1));
  EXPECT_EQ(EngineBehaviors<ChartZoomPanBehaviorHelper>().size(), 1u);
  EXPECT_EQ(native_->Behaviors().size(), 3u);
  EXPECT_TRUE(zoom->PropertyChanged().HasHandlers());
  EXPECT_FALSE(selection->PropertyChanged().HasHandlers());
  OnChartBehaviorsChanged(
      *ctx_, *collection,
      xf::NotifyCollectionChangedEventArgs::Removed({xf::Object(zoom), xf::Object(trackball)}, 1));
  EXPECT_TRUE(EngineBehaviors<ChartZoomPanBehaviorHelper>().empty());
  EXPECT_EQ(EngineBehaviors<ChartTrackballBehaviorHelper>().size(), 1u) << "only the first";
  EXPECT_FALSE(zoom->PropertyChanged().HasHandlers());

  // Through the collection itself; a null item is skipped.
  collection->Add(nullptr);
  collection->Add(zoom);
  EXPECT_EQ(EngineBehaviors<ChartZoomPanBehaviorHelper>().size(), 1u);
  collection->Remove(zoom);
  EXPECT_TRUE(EngineBehaviors<ChartZoomPanBehaviorHelper>().empty());
  EXPECT_EQ(ctx_->Handlers().CountOn(*zoom), 0u);

  // A reset clears every engine behaviour, the series' tooltip helper too, and leaves no handler
  // on what the collection held.
  auto marker = trackball->MarkerStyle();
  ASSERT_GT(ctx_->Handlers().CountOn(*marker), 0u);
  collection->Clear();
  EXPECT_TRUE(native_->Behaviors().empty());
  EXPECT_EQ(ctx_->Handlers().CountOn(*trackball), 0u);
  EXPECT_EQ(ctx_->Handlers().CountOn(*marker), 0u);
  EXPECT_EQ(chart_->ChartBehaviorsMirror()->Count(), 0) << "the mirror is brought up to date";
  collection->Add(selection);
  // One and not two: the series that asked for tooltips is still in the chart, yet adding a
  // behaviour after the reset does not bring its tooltip helper back.
  EXPECT_EQ(native_->Behaviors().size(), 1u);
}

// A series that asks for tooltips on a chart without a tooltip behaviour gets the renderer's
// tooltip helper; nothing in the model stands behind it, so the chart keeps it, or the engine
// would be left with a plain tooltip behaviour that no longer answers to the helper.
TEST_F(ChartMapping, TheTooltipHelperOfASeriesLivesAsLongAsTheChart) {
  chart_->Series()->Add(Line(true));
  Attach();
  // Nothing in the test holds on to the helper, so it is found only if something else keeps it
  // alive. A plain tooltip behaviour could pass the second check but not this one.
  EXPECT_EQ(EngineBehaviors<ChartTooltipBehaviorHelper>().size(), 1u);
  EXPECT_EQ(EngineBehaviors<proxy::KRChartTooltipBehavior>().size(), 1u);
}

TEST_F(ChartMapping, ReplacingTheBehaviourCollection) {
  auto trackball = std::make_shared<ChartTrackballBehavior>();
  chart_->ChartBehaviors()->Add(trackball);
  Attach();
  auto old = chart_->ChartBehaviors();
  auto replacement = std::make_shared<ChartBehaviorCollection>();
  auto zoom = std::make_shared<ChartZoomPanBehavior>();
  // Added before the collection is handed to the chart, so its helper has to come from reading the
  // contents and not from a change notification.
  replacement->Add(zoom);
  chart_->SetChartBehaviors(replacement);
  EXPECT_TRUE(EngineBehaviors<ChartTrackballBehaviorHelper>().empty());
  EXPECT_EQ(EngineBehaviors<ChartZoomPanBehaviorHelper>().size(), 1u);
  EXPECT_EQ(ctx_->Handlers().CountOn(*trackball), 0u);
  EXPECT_EQ(ctx_->Handlers().CountOn(*old), 0u);
  old->Add(std::make_shared<ChartZoomPanBehavior>());
  EXPECT_EQ(native_->Behaviors().size(), 1u) << "the old collection is no longer followed";

  // A null collection is accepted and leaves the engine chart with no behaviours.
  chart_->SetChartBehaviors(nullptr);
  EXPECT_TRUE(native_->Behaviors().empty());
}

// Fills the chart with two axes, a legend, two behaviours and a series with tooltips, so that
// detaching has many kinds of handler to remove.
TEST_F(ChartMapping, DetachLeavesNoHandler) {
  chart_->SetPrimaryAxis(std::make_shared<CategoryAxis>());
  chart_->SetSecondaryAxis(std::make_shared<NumericalAxis>());
  chart_->SetLegend(std::make_shared<ChartLegend>());
  chart_->ChartBehaviors()->Add(std::make_shared<ChartTrackballBehavior>());
  chart_->ChartBehaviors()->Add(std::make_shared<ChartZoomPanBehavior>());
  chart_->Series()->Add(Line(true));
  Attach();
  EXPECT_GT(ctx_->Handlers().Count(), 0u);
  // Detaches the renderer while the fixture still holds the model chart, which is why its parts
  // can be examined afterwards. The context's count covers the handlers it knows of; the
  // HasHandlers checks ask the model events themselves.
  renderer_->SetElement(nullptr);
  EXPECT_EQ(ctx_->Handlers().Count(), 0u);
  EXPECT_FALSE(chart_->Legend()->PropertyChanged().HasHandlers());
  EXPECT_FALSE(chart_->Title()->PropertyChanged().HasHandlers());
  EXPECT_FALSE(chart_->ColorModel()->PropertyChanged().HasHandlers());
  EXPECT_FALSE(chart_->Series()->At(0)->PropertyChanging().HasHandlers());
}

}  // namespace chart_mapping_tests
}  // namespace Kestrune::KrChart::XForms::iOS::test
