#include <gtest/gtest.h>

#include <set>

#include "binding/generated/ChartProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/ChartAxis.h"
#include "model/chart/ChartTitle.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/control/ModelTypes.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartBehavior.h"
#include "platform/formsui/DefaultRenderers.h"
#include "platform/formsui/Platform.h"
#include "platform/formsui/ViewRenderer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/TouchScript.h"
#include "platform/ui/Window.h"
#include "renderer/chart/KrChartRenderer.h"
#include "sample/ChartPage.h"
#include "sample/ChartTrace.h"
#include "sample/SampleApplication.h"
#include "sample/SampleViewModel.h"

namespace {

namespace model = Kestrune::KrChart::XForms;
namespace proxy = Kestrune::KrChart::iOS;
using Ploventa::ChartPage;
using Ploventa::SampleViewModel;

class SamplePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model::RegisterModelTypes();
    Ploventa::RegisterSampleTypes();
  }

  struct Shown {
    std::shared_ptr<ChartPage> page;
    std::shared_ptr<plat::ui::Window> window;
    std::shared_ptr<xf::ViewRenderer> renderer;
  };
  // The page as the application shows it: in the key window, through the renderers, laid out.
  static Shown ShowPage(plat::ns::RunLoop& loop) {
    xf::Forms::Init();
    Kestrune::KrChart::XForms::iOS::Renderers::KrChartRenderer::Init();
    Shown shown{ChartPage::Create(), std::make_shared<plat::ui::Window>(), nullptr};
    shown.renderer = xf::Platform::GetOrCreateRenderer(*shown.page);
    shown.window->setRootView(shown.renderer->NativeView());
    shown.window->makeKeyAndVisible();
    loop.runUntilIdle();
    return shown;
  }
};

TEST_F(SamplePageTest, TheViewModelHoldsFourNamedValuesInOrder) {
  SampleViewModel viewModel;
  ASSERT_EQ(viewModel.Items()->Count(), 4);
  std::vector<double> values;
  std::set<std::string> names;
  for (const auto& item : *viewModel.Items()) {
    values.push_back(item->Value());
    names.insert(item->Name());
  }
  EXPECT_EQ(values, (std::vector<double>{180, 170, 160, 182}));
  EXPECT_EQ(names.size(), 4u);
}

// The markup builds the chart: titled, a category and a numerical axis each titled, one column
// series bound to the view model's items, labels and a selection behaviour.
TEST_F(SamplePageTest, ThePageLoadsItsChartFromTheMarkup) {
  auto page = ChartPage::Create();
  auto chart = page->Chart();
  ASSERT_TRUE(chart);
  EXPECT_EQ(page->Content(), chart);
  ASSERT_TRUE(chart->Title());
  EXPECT_FALSE(chart->Title()->Text().empty());
  auto x = std::dynamic_pointer_cast<model::CategoryAxis>(chart->PrimaryAxis());
  auto y = std::dynamic_pointer_cast<model::NumericalAxis>(chart->SecondaryAxis());
  ASSERT_TRUE(x && y);
  ASSERT_TRUE(x->Title() && y->Title());
  EXPECT_FALSE(x->Title()->Text().empty());
  EXPECT_FALSE(y->Title()->Text().empty());
  ASSERT_EQ(chart->Series()->Count(), 1);
  auto series = std::dynamic_pointer_cast<model::ColumnSeries>(chart->Series()->At(0));
  ASSERT_TRUE(series);
  ASSERT_TRUE(series->DataMarker());
  EXPECT_TRUE(series->DataMarker()->ShowLabel());
  ASSERT_EQ(chart->ChartBehaviors()->Count(), 1);
  EXPECT_TRUE(
      std::dynamic_pointer_cast<model::ChartSelectionBehavior>(chart->ChartBehaviors()->At(0)));

  // The series reads the page's view model through its binding and value paths.
  auto viewModel = page->BindingContext().As<std::shared_ptr<SampleViewModel>>();
  ASSERT_TRUE(viewModel);
  EXPECT_EQ(series->ItemsSource(), viewModel->Items());
  auto points = series->GenerateDataPoints();
  ASSERT_TRUE(points);
  ASSERT_EQ(points->Count(), 4);
  const double expected[] = {180, 170, 160, 182};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(points->At(i)->YValue(), expected[i]);
    EXPECT_EQ(points->At(i)->XValue().ToString(), viewModel->Items()->At(i)->Name());
  }
}

TEST_F(SamplePageTest, TheApplicationsMainPageIsTheChartPage) {
  auto application = Ploventa::SampleApplication::Create();
  auto page = std::dynamic_pointer_cast<ChartPage>(application->MainPage());
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->Chart());
  EXPECT_EQ(page->Parent(), application);
}

// Shown in a window, the page's renderer shows the chart's renderer, filling the page.
TEST_F(SamplePageTest, ThePageShowsInAWindow) {
  plat::ns::ScopedVirtualRunLoop loop;
  plat::ui::Screen::main().reset();
  Shown shown = ShowPage(loop.loop());
  auto& [page, window, renderer] = shown;
  auto chartRenderer = xf::Platform::GetRenderer(*page->Chart());
  ASSERT_TRUE(chartRenderer);
  EXPECT_EQ(chartRenderer->NativeView()->frame(), window->bounds());
  auto image = window->snapshot();
  ASSERT_TRUE(image);
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/sample_page.png");
  renderer->Dispose();
}

// Attached in a window, the chart's renderer makes the engine chart and records it as the chart's
// peer; its one series holds the four values in order.
TEST_F(SamplePageTest, AttachedInAWindowTheChartHasItsEngineChart) {
  plat::ns::ScopedVirtualRunLoop loop;
  Shown shown = ShowPage(loop.loop());
  auto& [page, window, renderer] = shown;
  auto native = page->Chart()->NativePeer().As<std::shared_ptr<proxy::KRChart>>();
  ASSERT_TRUE(native);
  auto source = native->DataSource();
  ASSERT_TRUE(source);
  ASSERT_EQ(source->NumberOfSeriesInChart(native), 1);
  ASSERT_EQ(source->ChartNumberOfDataPointsForSeriesAtIndex(native, 0), 4);
  std::vector<double> values;
  for (int i = 0; i < 4; ++i) {
    auto point = source->ChartDataPointAtIndexForSeriesAtIndex(native, i, 0);
    ASSERT_TRUE(point);
    values.push_back(point->YValue().doubleValue());
  }
  EXPECT_EQ(values, (std::vector<double>{180, 170, 160, 182}));
  renderer->Dispose();
}

}  // namespace

namespace {

// A tap on the third column selects it: the page's behaviour reaches the engine and the engine's
// answer comes back to the model as SelectionChanged with the series and the point.
TEST_F(SamplePageTest, ATapOnTheThirdColumnSelectsIt) {
  plat::ns::ScopedVirtualRunLoop loop;
  Shown shown = ShowPage(loop.loop());
  auto& [page, window, renderer] = shown;
  auto chart = page->Chart();
  const auto centres = Ploventa::iOS::ChartTrace::ColumnCentres(*chart);
  ASSERT_EQ(centres.size(), 4u);
  std::vector<std::pair<int, int>> selections;
  chart->SelectionChanged.Add([&](xf::RefObject&, model::ChartSelectionEventArgs& args) {
    selections.emplace_back(chart->Series()->IndexOf(args.SelectedSeries()),
                            args.SelectedDataPointIndex());
  });
  plat::ui::TouchScript script(plat::ui::TouchDispatcher::make(window));
  script.tap(centres[2]).wait(1);
  loop->runUntilIdle();
  EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{0, 2}}));
  renderer->Dispose();
}

}  // namespace
