#include "sample/ApplicationMain.h"

#include <cstdio>
#include <exception>

#include "platform/forms/XamlLoader.h"
#include "platform/ui/Application.h"
#include "sample/AppDelegate.h"
#include "sample/ChartTrace.h"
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
  ChartTrace chartTrace(options->trace ? ChartTrace::Trace(printTrace) : nullptr);
  chartTrace.Install();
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

// Read by LeakSanitizer when the program is built with it (the sanitizer build of the tests).
//
// Cairo (1.16) uploads a frame to the X server through shared memory when the server offers it,
// and keeps a small record (32 bytes) of each shared segment it used; the records of the last few
// are still held when the connection closes and are never freed. They are bounded (two or three
// whatever the number of frames), cairo's own, and gone on a server without shared memory. Cairo
// is built without frame pointers, so the recorded stacks end inside it and only the library can
// be named. The test programs, which draw with cairo but open no display, keep catching cairo
// objects of ours that leak.
//
// Pango (1.50) matches a font both on a worker thread and, when the worker has not finished, on
// the thread that needs it; when both complete, one match is overwritten without being freed. It
// shows under load, is bounded by the number of distinct fonts, and is not ours to fix; its
// stacks end inside fontconfig (the test programs suppress it for the same reason).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libcairo.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
  return Ploventa::iOS::ApplicationMain::Main(argc, argv);
}
