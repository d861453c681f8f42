#include "sample/AppDelegate.h"

#include "model/control/ModelTypes.h"
#include "platform/formsui/DefaultRenderers.h"
#include "renderer/chart/KrChartRenderer.h"
#include "sample/SampleApplication.h"
#include "sample/SampleViewModel.h"

namespace Ploventa::iOS {

bool AppDelegate::applicationDidFinishLaunching(plat::ui::Application& application) {
  xf::Forms::Init();
  // The chart renderer's explicit initialiser: it registers the renderer for the chart view and
  // keeps the renderer's own registrations linked into the program.
  Kestrune::KrChart::XForms::iOS::Renderers::KrChartRenderer::Init();
  // The model's types and ours are named only in the page markup: registered here, explicitly,
  // since a registration the program never calls would be dropped by the linker.
  Kestrune::KrChart::XForms::RegisterModelTypes();
  RegisterSampleTypes();
  LoadApplication(SampleApplication::Create());
  return FormsApplicationDelegate::applicationDidFinishLaunching(application);
}

}  // namespace Ploventa::iOS
