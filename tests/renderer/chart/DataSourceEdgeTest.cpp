// The chart's data source under input the engine does not see the model's way: series and
// indicators the engine lists at other positions than the model collection (nulls and repeats),
// items sources that are no lists, accumulation points without an x value, and the Y value
// path of polar and radar series changed while shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "binding/NativeMessaging.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/IndicatorsProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "engine/behaviors/KREventRecords.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/indicators/KRTechnicalIndicator.h"
#include "engine/series/KRSeries.h"
#include "model/chart/ChartDataPoint.h"
#include "model/control/KrChart.h"
#include "model/control/ModelTypes.h"
#include "model/series/AccumulationSeries.h"
#include "model/series/CartesianSeries.h"
#include "model/series/TechnicalIndicator.h"
#include "platform/forms/Collections.h"
#include "platform/forms/Element.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/forms/XamlLoader.h"
#include "platform/formsui/Platform.h"
#include "platform/formsui/ViewRenderer.h"
#include "renderer/chart/ChartDataSource.h"
#include "renderer/chart/ChartDelegate.h"
#include "renderer/chart/ChartEventSupport.h"
#include "renderer/chart/KrChartRenderer.h"
#include "renderer/core/ChartContext.h"
#include "tests/renderer/chart/ShownChartSupport.h"

namespace Kestrune::KrChart::XForms::iOS {
namespace data_source_edge_test {

using Renderers::KrChartRenderer;
using Items = test::PointItems;
using test::EngineOf;
using test::PricePoints;

// Anything that is no list of items.
class NotAList : public xf::RefObject {
 public:
  std::string name = "not a list";
};

// An item with two values a Y value path can name.
class Reading : public xf::RefObject {
 public:
  // The field at supplies x, while near and far are alternative y values that differ for the same
  // item, so a point shows which path it was read through.
  double at = 0, near = 0, far = 0;
};

// The test calls this in each round of its loop; the function-local static runs the registration
// the first time and skips it afterwards.
void RegisterReading() {
  static const bool registered = [] {
    xf::TypeRegistry::Class<Reading>("Reading")
        .InNamespace("DataSourceEdgeTest")
        .Field("At", &Reading::at)
        .Field("Near", &Reading::near)
        .Field("Far", &Reading::far);
    return true;
  }();
  (void)registered;
}

// Adds a view from the model side into the engine to the line chart fixture: a model element leads
// to its proxy through the context, and the proxy to the engine object whose points are read.
class DataSourceEdge : public test::ShownLineChart {
 protected:
  // Usable only once a renderer exists, so tests call Show before they use this or any helper
  // built on it.
  std::shared_ptr<ChartContext> Ctx() const { return renderer->Context(); }
  std::shared_ptr<ChartDataSource> Source() const { return KrChartRenderer::DataSourceOf(*Ctx()); }

  // How many points the engine series or indicator of a model element holds; -1 for none.
  long EngineSeriesPoints(const xf::RefObject* model) const {
    // A missing proxy or engine object gives -1, which keeps an element the engine does not know
    // apart from one that is known and has 0 points.
    auto peer = Ctx()->PeerAs<proxy::KRSeries>(model);
    auto engine = peer ? EngineOf<kr::KRSeries>(*peer) : nullptr;
    return engine ? static_cast<long>(engine->dataPoints().size()) : -1;
  }
  long EngineIndicatorPoints(const xf::RefObject* model) const {
    auto peer = Ctx()->PeerAs<proxy::KRTechnicalIndicator>(model);
    auto engine = peer ? EngineOf<kr::KRTechnicalIndicator>(*peer) : nullptr;
    return engine ? static_cast<long>(engine->dataPoints().size()) : -1;
  }
  // Returns null for an unknown element and also for an index past the end, so callers assert on
  // the result before they read its values.
  std::shared_ptr<kr::KRChartDataPoint> EnginePoint(const xf::RefObject* model, size_t i) const {
    auto peer = Ctx()->PeerAs<proxy::KRSeries>(model);
    auto engine = peer ? EngineOf<kr::KRSeries>(*peer) : nullptr;
    if (!engine || i >= engine->dataPoints().size()) return nullptr;
    return engine->dataPoints()[i];
  }
};

// --- Model positions and engine positions --------------------------------------------------------

// A null or a repeated series in front moves every later series to another engine position.
enum class Layout { NullInFront, RepeatInFront };

class EnginePositions : public DataSourceEdge, public ::testing::WithParamInterface<Layout> {};

// The second series is at model position 2 but engine position 1, so an edit or event that mixes
// up the two numberings reaches the wrong series or none. The point counts differ on purpose, 6
// against 2, to show which one was touched.
TEST_P(EnginePositions, EditsAndEventsReachTheElementTheEngineListsForTheModelOne) {
  const bool repeat = GetParam() == Layout::RepeatInFront;
  auto second = std::make_shared<LineSeries>();
  auto secondItems = test::LinePoints(2);
  second->SetItemsSource(secondItems);
  // Model [null, A, B] or [A, A, B]; the engine lists [A, B] either way.
  if (repeat)
    chart->Series()->Add(series);
  else
    chart->Series()->Insert(0, nullptr);
  chart->Series()->Add(second);
  // Indicators are shifted in the same way. The model holds [null, sma] or [front, front, sma],
  // and sma is then at engine position 0 or 1. Its 10 points set it apart from the 5 of front.
  auto prices = PricePoints(10);
  auto sma = std::make_shared<SMAIndicator>();
  sma->SetItemsSource(prices);
  auto front = std::make_shared<SMAIndicator>();
  front->SetItemsSource(PricePoints(5));
  if (repeat) {
    chart->TechnicalIndicators()->Add(front);
    chart->TechnicalIndicators()->Add(front);
  } else {
    chart->TechnicalIndicators()->Add(nullptr);
  }
  chart->TechnicalIndicators()->Add(sma);
  Show();
  ASSERT_EQ(EngineSeriesPoints(series.get()), 6);
  ASSERT_EQ(EngineSeriesPoints(second.get()), 2);
  ASSERT_EQ(EngineIndicatorPoints(sma.get()), 10);

  // Both series are checked after each edit: the first goes from 6 to 7 and back to 6, the second
  // from 2 to 3 and back to 2, and neither may move when the other is edited.
  items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(6.0), 70));
  EXPECT_EQ(EngineSeriesPoints(series.get()), 7);
  EXPECT_EQ(EngineSeriesPoints(second.get()), 2);
  secondItems->Add(std::make_shared<ChartDataPoint>(xf::Object::From(2.0), 30));
  EXPECT_EQ(EngineSeriesPoints(series.get()), 7);
  EXPECT_EQ(EngineSeriesPoints(second.get()), 3);
  items->RemoveAt(0);
  EXPECT_EQ(EngineSeriesPoints(series.get()), 6);
  EXPECT_EQ(EngineSeriesPoints(second.get()), 3);
  secondItems->RemoveAt(0);
  EXPECT_EQ(EngineSeriesPoints(series.get()), 6);
  EXPECT_EQ(EngineSeriesPoints(second.get()), 2);
  // The point with y 30 was appended at index 2; removing index 0 moves it to 1. Finding it there
  // shows that the right point went, which the count alone would not.
  ASSERT_TRUE(EnginePoint(second.get(), 1));
  EXPECT_EQ(EnginePoint(second.get(), 1)->yValue().doubleValue(), 30);

  prices->Add(std::make_shared<ChartDataPoint>(xf::Object::From(10.0), 60.0, 65.0, 55.0, 62.0));
  EXPECT_EQ(EngineIndicatorPoints(sma.get()), 11);
  prices->RemoveAt(0);
  EXPECT_EQ(EngineIndicatorPoints(sma.get()), 10);
  // In the other layout front is never added to the chart, so it has no engine points to compare.
  if (repeat) {
    EXPECT_EQ(EngineIndicatorPoints(front.get()), 5);
  }

  // Engine events name the engine series: the model series is the one behind it.
  auto engineSecond = Ctx()->PeerAs<proxy::KRSeries>(second.get());
  ASSERT_TRUE(engineSecond);
  // Raw pointers are enough because they are compared for identity alone and the test keeps both
  // series alive.
  std::vector<const xf::RefObject*> reported;
  chart->SelectionChanged.Add([&](xf::RefObject&, ChartSelectionEventArgs& a) {
    reported.push_back(a.SelectedSeries().Get());
  });
  // A delegate made by the test is called directly with a hand-built selection, so no touch or hit
  // testing is involved.
  auto delegate = std::make_shared<ChartDelegate>(chart, Ctx());
  auto did = std::make_shared<kr::KRChartSelectionInfo>();
  did->setSelectedSeries(EngineOf<kr::KRSeries>(*engineSecond));
  did->setSelectedDataPointIndex(1);
  delegate->ChartDidDataPointSelect(Native(),
                                    proxy::detail::Wrap<proxy::KRChartSelectionInfo>(did));
  // Exactly one event, naming the second series. It is at engine position 1, where the model has
  // the first series in both layouts, so using the engine position as a model index would report
  // the wrong one.
  EXPECT_EQ(reported, (std::vector<const xf::RefObject*>{second.get()}));
  EXPECT_EQ(second->SelectedDataPointIndex(), 1);
  EXPECT_EQ(series->SelectedDataPointIndex(), -1);
  // The same lookup without an event: from an engine series back to its model series, for both of
  // them.
  EXPECT_EQ(ModelSeriesAt(chart.get(), Native().get(), engineSecond), second);
  EXPECT_EQ(
      ModelSeriesAt(chart.get(), Native().get(), Ctx()->PeerAs<proxy::KRSeries>(series.get())),
      series);
}

// The last argument gives the two runs readable names in place of the numeric suffixes 0 and 1
// that googletest would use.
INSTANTIATE_TEST_SUITE_P(DataSourceEdge, EnginePositions,
                         ::testing::Values(Layout::NullInFront, Layout::RepeatInFront),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                           return std::string(info.param == Layout::NullInFront ? "NullInFront"
                                                                                : "RepeatInFront");
                         });

// --- Data names of polar and radar series -------------------------------------------------------

TEST_F(DataSourceEdge, APolarOrRadarYValuePathChangedWhileShownRebuildsThePoints) {
  // Both kinds share one chart. The first round shows it with the polar series already in place;
  // the second swaps the radar series into a chart that is on display.
  for (const bool radar : {false, true}) {
    SCOPED_TRACE(radar ? "radar" : "polar");
    std::shared_ptr<PolarRadarSeriesBase> polar;
    if (radar)
      polar = std::make_shared<RadarSeries>();
    else
      polar = std::make_shared<PolarSeries>();
    RegisterReading();
    auto points = std::make_shared<xf::ObservableCollection<std::shared_ptr<Reading>>>();
    for (int i = 0; i < 4; ++i) {  // near 10, 20 ...; far 1, 2 ...
      auto reading = std::make_shared<Reading>();
      reading->at = i;
      reading->near = 10.0 * (i + 1);
      reading->far = i + 1;
      points->Add(reading);
    }
    polar->SetXValuePath("At");
    polar->SetYValuePath("Near");
    polar->SetItemsSource(points);
    chart->Series()->Clear();
    chart->Series()->Add(polar);
    if (!renderer) Show();
    loop->runUntilIdle();
    ASSERT_TRUE(EnginePoint(polar.get(), 3));
    // The item at index 3 has near = 10 * (3 + 1) = 40 and far = 3 + 1 = 4, so the y value must
    // change from 40 to 4 with the path.
    EXPECT_EQ(EnginePoint(polar.get(), 3)->yValue().doubleValue(), 40);
    polar->SetYValuePath("Far");
    // The loop is not run between the setter and this check, so the points have to be rebuilt
    // within SetYValuePath itself.
    ASSERT_TRUE(EnginePoint(polar.get(), 3));
    EXPECT_EQ(EnginePoint(polar.get(), 3)->yValue().doubleValue(), 4);
  }
}

// --- Items sources that are no lists ------------------------------------------------------------

TEST_F(DataSourceEdge, AnItemsSourceThatIsNoListShowsNoPointsAndStopsNothing) {
  auto stranger = std::make_shared<NotAList>();
  auto sma = std::make_shared<SMAIndicator>();
  sma->SetItemsSource(stranger);
  chart->TechnicalIndicators()->Add(sma);
  // The setter takes any object; it is the typed getter that throws when the stored value is no
  // list. Code that reads the source for the engine must therefore cope with that case.
  series->SetItemsSource(stranger);
  // The application still hears of it from the model.
  EXPECT_THROW(series->ItemsSource(), xf::InvalidCastException);
  EXPECT_THROW(sma->ItemsSource(), xf::InvalidCastException);

  // Shown with it.
  ASSERT_NO_THROW(Show());
  ASSERT_TRUE(renderer);
  auto source = Source();
  EXPECT_EQ(EngineSeriesPoints(series.get()), 0);
  // Asks the data source directly as well, at position 0 for the series and for the indicator, so
  // the answer does not depend on what the engine has stored.
  EXPECT_EQ(source->ChartNumberOfDataPointsForSeriesAtIndex(Native(), 0), 0);
  EXPECT_EQ(source->ChartNumberOfDataPointsForIndicatorAtIndex(Native(), 0), 0);
  // At most 0 allows for two outcomes: an indicator without points, or -1 for one that has no
  // engine object.
  EXPECT_LE(EngineIndicatorPoints(sma.get()), 0);

  // A list again brings the points; no list again takes them away, from the setter.
  series->SetItemsSource(items);
  // Counts are read right after the setters, with no run of the loop between. The series returns
  // to 6 points and the indicator gets 8, then both lose them again.
  sma->SetItemsSource(PricePoints(8));
  EXPECT_EQ(EngineSeriesPoints(series.get()), 6);
  EXPECT_EQ(EngineIndicatorPoints(sma.get()), 8);
  EXPECT_NO_THROW(series->SetItemsSource(stranger));
  EXPECT_NO_THROW(sma->SetItemsSource(stranger));
  EXPECT_EQ(EngineSeriesPoints(series.get()), 0);
  EXPECT_LE(EngineIndicatorPoints(sma.get()), 0);
  // The unusable source is still set here, so a full reload and any work left in the loop have to
  // get past it too.
  EXPECT_NO_THROW(Native()->ReloadData());
  EXPECT_NO_THROW(loop->runUntilIdle());
}

// A page whose chart binds its series to the page's view model, which is no list.
class NoListViewModel : public xf::RefObject {
 public:
  std::string title = "Sales";
};

// A {Binding} without a path yields the binding context itself, so both series receive the view
// model as their items source. One is cartesian and the other a pie, and the name Chart is what
// the test looks up.
constexpr const char* kNoListPage = R"(<?xml version="1.0" encoding="utf-8"?>
<ContentPage xmlns="http://xamarin.com/schemas/2014/forms"
             xmlns:x="http://schemas.microsoft.com/winfx/2009/xaml"
             xmlns:chart="clr-namespace:Kestrune.KrChart.XForms;assembly=Kestrune.KrChart.XForms"
             xmlns:local="clr-namespace:DataSourceEdgeTest">
  <ContentPage.BindingContext>
    <local:NoListViewModel/>
  </ContentPage.BindingContext>
  <chart:KrChart x:Name="Chart">
    <chart:KrChart.PrimaryAxis><chart:NumericalAxis/></chart:KrChart.PrimaryAxis>
    <chart:KrChart.SecondaryAxis><chart:NumericalAxis/></chart:KrChart.SecondaryAxis>
    <chart:KrChart.Series>
      <chart:LineSeries ItemsSource="{Binding}" XValuePath="XValue" YValuePath="YValue"/>
      <chart:PieSeries ItemsSource="{Binding}"/>
    </chart:KrChart.Series>
  </chart:KrChart>
</ContentPage>
)";

TEST_F(DataSourceEdge, APageBindingItsSeriesToAViewModelThatIsNoListIsShown) {
  // The model types and the view model must be registered before the page is loaded, since the
  // markup names them. The view model is Creatable, unlike Reading, because the markup creates an
  // instance of it.
  RegisterModelTypes();
  xf::TypeRegistry::Class<NoListViewModel>("NoListViewModel")
      .InNamespace("DataSourceEdgeTest")
      .Creatable()
      .Field("Title", &NoListViewModel::title);
  auto page = std::make_shared<xf::ContentPage>();
  xf::LoadFromXaml(page, kNoListPage, "NoList.xaml");
  auto shownChart = page->FindByName<KrChart>("Chart");
  ASSERT_TRUE(shownChart);
  ASSERT_EQ(shownChart->Series()->Count(), 2);
  // Reads the stored value through GetValue because the typed ItemsSource getter throws for an
  // object that is no list.
  ASSERT_TRUE(shownChart->Series()->At(0)->GetValue(ChartSeries::ItemsSourceProperty).Ref())
      << "the binding set the view model as the items source";

  std::shared_ptr<xf::ViewRenderer> pageRenderer;
  // The renderer is made for the whole page, not for the chart alone; the chart's own renderer is
  // looked up after the loop has run. The fixture's Show is not used in this test.
  ASSERT_NO_THROW(pageRenderer = xf::Platform::GetOrCreateRenderer(*page));
  ASSERT_TRUE(pageRenderer);
  auto shownWindow = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, 320, 240));
  shownWindow->setRootView(pageRenderer->NativeView());
  ASSERT_NO_THROW(loop->runUntilIdle());
  auto chartRenderer =
      std::dynamic_pointer_cast<KrChartRenderer>(xf::Platform::GetRenderer(*shownChart));
  ASSERT_TRUE(chartRenderer);
  auto source = KrChartRenderer::DataSourceOf(*chartRenderer->Context());
  ASSERT_TRUE(source);
  for (std::int64_t i = 0; i < 2; ++i)
    EXPECT_EQ(source->ChartNumberOfDataPointsForSeriesAtIndex(chartRenderer->NativeChart(), i), 0);
  // The view model changed for another that is no list either: still nothing leaves.
  EXPECT_NO_THROW(page->SetBindingContext(xf::Object(std::make_shared<NoListViewModel>())));
  EXPECT_NO_THROW(loop->runUntilIdle());
  pageRenderer->Dispose();
}

// --- Accumulation points without an x value -----------------------------------------------------

// An accumulation series keeps a point for every item, also one whose x path gives nothing: such
// a point takes its position as its x, as a category axis would place it.
TEST_F(DataSourceEdge, AnAccumulationPointWithoutXTakesItsIndexAsX) {
  std::vector<std::pair<std::string, std::shared_ptr<AccumulationSeries>>> kinds = {
      {"pie", std::make_shared<PieSeries>()},
      {"doughnut", std::make_shared<DoughnutSeries>()},
      {"funnel", std::make_shared<FunnelSeries>()},
      {"pyramid", std::make_shared<PyramidSeries>()}};
  for (const auto& [name, accumulation] : kinds) {
    SCOPED_TRACE(name);
    auto slices = std::make_shared<Items>();
    // The middle item has an empty x between two with text. Its index is 1, so it must get the
    // number 1 as x while its neighbour keeps "C".
    slices->Add(std::make_shared<ChartDataPoint>(xf::Object::From(std::string("A")), 3.0));
    slices->Add(std::make_shared<ChartDataPoint>(xf::Object(), 4.0));
    slices->Add(std::make_shared<ChartDataPoint>(xf::Object::From(std::string("C")), 5.0));
    accumulation->SetItemsSource(slices);
    chart->Series()->Clear();
    chart->Series()->Add(accumulation);
    // The chart is shown in the first round alone; the other three kinds are put into a chart that
    // already has its renderer.
    if (!renderer) {
      ASSERT_NO_THROW(Show());
    }
    ASSERT_NO_THROW(loop->runUntilIdle());
    const xf::RefObject* model = accumulation.get();
    ASSERT_EQ(EngineSeriesPoints(model), 3);
    ASSERT_TRUE(EnginePoint(model, 1));
    EXPECT_TRUE(EnginePoint(model, 1)->xValue().isNumber());
    EXPECT_EQ(EnginePoint(model, 1)->xValue().doubleValue(), 1);
    EXPECT_EQ(EnginePoint(model, 1)->yValue().doubleValue(), 4);
    EXPECT_EQ(EnginePoint(model, 2)->xValue().stringValue(), "C");

    // Added while shown, and put in place of another.
    ASSERT_NO_THROW(slices->Add(std::make_shared<ChartDataPoint>(xf::Object(), 6.0)));
    ASSERT_EQ(EngineSeriesPoints(model), 4);
    EXPECT_EQ(EnginePoint(model, 3)->xValue().doubleValue(), 3);
    EXPECT_EQ(EnginePoint(model, 3)->yValue().doubleValue(), 6);
    // Replaces the item that had "A" as x with one that has none, so the point at index 0 must
    // change from text to the number 0 while the count stays at 4.
    ASSERT_NO_THROW(slices->Set(0, std::make_shared<ChartDataPoint>(xf::Object(), 7.0)));
    ASSERT_EQ(EngineSeriesPoints(model), 4);
    EXPECT_EQ(EnginePoint(model, 0)->xValue().doubleValue(), 0);
    EXPECT_EQ(EnginePoint(model, 0)->yValue().doubleValue(), 7);
    // Asks the data source for point 1 of series 0, past the engine's own list. The edits at
    // indexes 3 and 0 must have left this point with x 1.
    auto cached = Source()->ChartDataPointAtIndexForSeriesAtIndex(Native(), 1, 0);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->XValue().doubleValue(), 1);
  }
}

}  // namespace data_source_edge_test
}  // namespace Kestrune::KrChart::XForms::iOS
