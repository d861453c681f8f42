#include "model/chart/ChartPlatformService.h"

#include "platform/forms/Services.h"

namespace Kestrune::KrChart::XForms {

std::shared_ptr<ChartPlatformService> PlatformService() {
  // The model cannot see the renderer that implements the service, so it cannot register it on
  // first use; the error names the call that does.
  try {
    return xf::DependencyService::Get<ChartPlatformService>();
  } catch (const xf::InvalidOperationException&) {
    throw xf::InvalidOperationException(
        "No chart platform service is registered: the chart renderer registers it. Call "
        "Kestrune::KrChart::XForms::iOS::Renderers::KrChartRenderer::Init() "
        "(renderer/chart/KrChartRenderer.h) once at start-up, before a model chart is shown, "
        "drawn or saved.");
  }
}

std::shared_ptr<ChartEventHookService> EventHookService() {
  return xf::DependencyService::Get<ChartEventHookService>();
}

}  // namespace Kestrune::KrChart::XForms
