/*
 * Fills a page from markup compiled into the program, then looks up its chart by name.
 */
#include "sample/ChartPage.h"

#include "model/control/KrChart.h"
#include "platform/forms/XamlLoader.h"
#include "sample/ChartPageXaml.h"

namespace Ploventa {

std::shared_ptr<ChartPage> ChartPage::Create() {
  auto page = std::make_shared<ChartPage>();
  page->LoadChartPageXaml();
  return page;
}

std::string_view ChartPage::Markup() {
  return ChartPageXaml();
}

void ChartPage::LoadChartPageXaml() {
  // Dropped before parsing, so a load that throws cannot leave an earlier load's chart behind.
  chart_.reset();
  xf::LoadFromXaml(std::static_pointer_cast<xf::Element>(shared_from_this()), Markup(),
                   "ChartPage.xaml");
  chart_ = FindByName<Kestrune::KrChart::XForms::KrChart>("Chart");
}

}  // namespace Ploventa
