#include "sample/ApplicationMain.h"

#include <cstdio>
#include <exception>

#include "platform/forms/XamlLoader.h"
#include "platform/ui/Application.h"
#include "sample/AppDelegate.h"
#include "sample/HeadlessCapture.h"
#include "sample/LaunchOptions.h"

namespace Ploventa::iOS {

namespace {

void printTrace(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

int ApplicationMain::Main(int argc, char** argv) {
  std::string error;
  const auto options = LaunchOptions::Parse(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "ploventa: %s\n%s", error.c_str(), LaunchOptions::Usage());
    return 2;
  }
  if (options->help) {
    std::fputs(LaunchOptions::Usage(), stdout);
    return 0;
  }
  // Here rather than in a static initialiser, which the linker would drop with its file.
  plat::ui::Application::registerDelegateClass("AppDelegate",
                                               [] { return std::make_shared<AppDelegate>(); });
  plat::ui::HostOptions host;
  host.kind = options->headless ? plat::ui::HostKind::Headless : plat::ui::HostKind::Automatic;
  host.windowTitle = "Ploventa";
  if (options->trace) host.trace = printTrace;
  plat::ui::Application::setHostOptions(host);
  HeadlessCapture capture(options->png, !options->pngGiven,
                          options->trace ? HeadlessCapture::Trace(printTrace) : nullptr);
  capture.Install();
  try {
    const int status = plat::ui::Application::main(argc, argv, "AppDelegate");
    if (plat::ui::Application::lastStartFailure() == plat::ui::StartFailure::DisplayUnavailable) {
      std::fprintf(stderr, "ploventa: run with --headless to draw the page without a display\n");
    }
    return status;
  } catch (const xf::MarkupException& e) {
    std::fprintf(stderr, "ploventa: bad page markup: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ploventa: %s\n", e.what());
    return 1;
  }
}

}  // namespace Ploventa::iOS

int main(int argc, char** argv) {
  return Ploventa::iOS::ApplicationMain::Main(argc, argv);
}
