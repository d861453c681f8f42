// A chart in a window: a page with a date-time spline chart and a trackball (touch and drag, or
// press and move the mouse), shown on the X display named by DISPLAY until the window is closed.
// Without a display the application runs headless: this program then writes the page as a PNG
// and exits.
//
//   chart_window [PATH]     (the PNG of a headless run, default chart-window.png)

#include <cstdio>
#include <memory>
#include <string>

#include "model/chart/ChartDataPoint.h"
#include "model/chart/ChartTitle.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartTrackballBehavior.h"
#include "platform/forms/Collections.h"
#include "platform/forms/Element.h"
#include "platform/formsui/DefaultRenderers.h"
#include "platform/formsui/FormsApplicationDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "renderer/chart/KrChartRenderer.h"

namespace model = Kestrune::KrChart::XForms;

namespace {

std::string gPngPath = "chart-window.png";

std::shared_ptr<xf::ContentPage> MakePage() {
  using Points = xf::ObservableCollection<std::shared_ptr<model::ChartDataPoint>>;
  auto points = std::make_shared<Points>();
  const xf::DateTime start(2026, 1, 1);
  const double closes[] = {101, 104, 103, 108, 112, 109, 115, 118, 114, 121};
  for (int day = 0; day < 10; ++day)
    points->Add(
        std::make_shared<model::ChartDataPoint>(xf::Object::From(start.AddDays(day)), closes[day]));

  auto chart = std::make_shared<model::KrChart>();
  auto title = std::make_shared<model::ChartTitle>();
  title->SetText("Closing price");
  chart->SetTitle(title);
  chart->SetPrimaryAxis(std::make_shared<model::DateTimeAxis>());
  chart->SetSecondaryAxis(std::make_shared<model::NumericalAxis>());
  auto series = std::make_shared<model::SplineSeries>();
  series->SetItemsSource(points);
  chart->Series()->Add(series);
  chart->ChartBehaviors()->Add(std::make_shared<model::ChartTrackballBehavior>());

  // A page gives the chart all of its room: the chart asks for no size of its own.
  auto page = std::make_shared<xf::ContentPage>();
  page->SetContent(chart);
  return page;
}

class AppDelegate : public xf::FormsApplicationDelegate {
 public:
  bool applicationDidFinishLaunching(plat::ui::Application& application) override {
    xf::Forms::Init();
    Kestrune::KrChart::XForms::iOS::Renderers::KrChartRenderer::Init();
    auto app = std::make_shared<xf::Application>();
    app->SetMainPage(MakePage());
    LoadApplication(app);
    const bool shown = FormsApplicationDelegate::applicationDidFinishLaunching(application);
    // Headless, nobody can close the window: draw it once the page has settled and stop.
    if (application.host() == plat::ui::HostKind::Headless)
      plat::ns::Timer::scheduledTimer(0.5, [](plat::ns::Timer&) { WritePngAndStop(); });
    return shown;
  }

 private:
  static void WritePngAndStop() {
    auto* application = plat::ui::Application::shared();
    auto* window = plat::ui::Window::keyWindow();
    auto image = window ? window->snapshot() : nullptr;
    if (image && image->writePng(gPngPath)) {
      std::printf("%s\n", gPngPath.c_str());
    } else {
      std::fprintf(stderr, "chart_window: cannot write %s\n", gPngPath.c_str());
      application->setExitStatus(1);
    }
    application->terminate();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) gPngPath = argv[1];
  plat::ui::HostOptions host;
  host.windowTitle = "Chart window";
  plat::ui::Application::setHostOptions(host);
  plat::ui::Application::registerDelegateClass("AppDelegate",
                                               [] { return std::make_shared<AppDelegate>(); });
  return plat::ui::Application::main(argc, argv, "AppDelegate");
}
