#include "model/chart/ChartPlatformService.h"

#include "platform/forms/Services.h"

namespace Kestrune::KrChart::XForms {

std::shared_ptr<ChartPlatformService> PlatformService() {
  return xf::DependencyService::Get<ChartPlatformService>();
}

std::shared_ptr<ChartEventHookService> EventHookService() {
  return xf::DependencyService::Get<ChartEventHookService>();
}

}  // namespace Kestrune::KrChart::XForms
