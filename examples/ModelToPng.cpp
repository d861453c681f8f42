// The model: a column chart whose series is bound to a list of the program's own objects, drawn
// through the renderer into a PNG without showing it.
//
//   model_to_png [PATH]     (default model-chart.png)

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "model/chart/ChartTitle.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "platform/forms/Collections.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/formsui/DefaultRenderers.h"
#include "platform/foundation/FileWriting.h"
#include "renderer/chart/ChartPlatformBridge.h"
#include "renderer/chart/KrChartRenderer.h"

namespace model = Kestrune::KrChart::XForms;
namespace renderer = Kestrune::KrChart::XForms::iOS;

// The program's own item. The series reads its values by property name, so the properties are
// registered once with the type registry.
class Sale : public xf::RefObject {
 public:
  Sale(std::string month, double units) : month_(std::move(month)), units_(units) {}
  const std::string& Month() const { return month_; }
  double Units() const { return units_; }

 private:
  std::string month_;
  double units_;
};

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "model-chart.png";

  xf::Forms::Init();
  renderer::Renderers::KrChartRenderer::Init();
  xf::TypeRegistry::Class<Sale>("Sale")
      .Property("Month", &Sale::Month)
      .Property("Units", &Sale::Units);

  auto sales = std::make_shared<xf::List<std::shared_ptr<Sale>>>();
  sales->Add(std::make_shared<Sale>("Jan", 42));
  sales->Add(std::make_shared<Sale>("Feb", 55));
  sales->Add(std::make_shared<Sale>("Mar", 48));
  sales->Add(std::make_shared<Sale>("Apr", 61));

  auto chart = std::make_shared<model::KrChart>();
  auto title = std::make_shared<model::ChartTitle>();
  title->SetText("Units sold");
  chart->SetTitle(title);
  chart->SetPrimaryAxis(std::make_shared<model::CategoryAxis>());
  chart->SetSecondaryAxis(std::make_shared<model::NumericalAxis>());
  auto series = std::make_shared<model::ColumnSeries>();
  series->SetItemsSource(sales);
  series->SetXValuePath("Month");
  series->SetYValuePath("Units");
  chart->Series()->Add(series);
  // Without these the image is as large as the main screen (375 x 667 points).
  chart->SetWidthRequest(480);
  chart->SetHeightRequest(320);

  // Draws through a private engine chart: the model chart need not be on a page.
  renderer::ChartPlatformBridge bridge;
  const auto png = bridge.GetChartImage(chart);
  std::string error;
  if (!png || !plat::ns::writeFileAtomically(path, png->data(), png->size(), &error)) {
    std::fprintf(stderr, "model_to_png: cannot write %s %s\n", path.c_str(), error.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}
