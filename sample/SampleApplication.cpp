/*
 * Makes the application under shared ownership first, then gives it a fresh chart page.
 */
#include "sample/SampleApplication.h"

#include "sample/ChartPage.h"

namespace Ploventa {

std::shared_ptr<SampleApplication> SampleApplication::Create() {
  auto application = std::make_shared<SampleApplication>();
  application->SetMainPage(ChartPage::Create());
  return application;
}

}  // namespace Ploventa
