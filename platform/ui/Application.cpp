/*
 * Runs one application at a time, from looking up its delegate to returning its exit status.
 * main() makes the delegate, picks a host, opens the X display if one is needed, publishes the
 * application through shared(), lets the delegate launch and then hands control to run().
 * Termination signals and the X window's close handler both lead to terminate(), which tells the
 * delegate and stops the main run loop. Delegate classes and host options are process-wide state
 * that main() reads at its start, so they must be set before it is called.
 */
#include "platform/ui/Application.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/X11Host.h"

namespace plat::ui {

namespace {

// Built on first use, so a registration made during static initialisation finds a constructed map.
// The transparent comparator lets a string_view be looked up without making a string.
std::map<std::string, Application::DelegateFactory, std::less<>>& registry() {
  static std::map<std::string, Application::DelegateFactory, std::less<>> factories;
  return factories;
}

// Points at an object on main()'s stack, so a pointer from shared() must not be kept after main()
// returns.
Application* gShared = nullptr;
HostOptions gHostOptions;
StartFailure gLastFailure = StartFailure::None;

// The write end of the pipe the termination signals are reported through (a handler may do
// little more than write()).
volatile int gSignalPipe = -1;

extern "C" void onTerminationSignal(int) {
  // The signal may land between a failed call and its check of errno, so the value is put back on
  // the way out.
  const int saved = errno;
  if (gSignalPipe >= 0) {
    const char byte = 1;
    // A full pipe makes this non-blocking write fail, which loses nothing: the bytes already
    // waiting will wake the loop.
    [[maybe_unused]] ssize_t n = ::write(gSignalPipe, &byte, 1);
  }
  errno = saved;
}

// While main() runs on the real clock: SIGINT and SIGTERM terminate the application from the run
// loop (its delegate told, the loop stopped, main() returning as usual).
class TerminationSignals {
 public:
  explicit TerminationSignals(Application& application) {
    // Non-blocking on both ends: the handler must not hang on a full pipe, and the draining read
    // below ends when the pipe is empty.
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
      fds_[0] = fds_[1] = -1;
      return;
    }
    // Set before the handlers are installed, so that the first signal already has a pipe to write
    // to.
    gSignalPipe = fds_[1];
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
    const int readEnd = fds_[0];
    // The callback holds a reference to the application, so this object must be destroyed before
    // it.
    source_ = ns::RunLoop::main().addInputSource(readEnd, [readEnd, &application] {
      char buffer[64];
      // Empties the pipe, so several signals that arrive together lead to one terminate().
      while (::read(readEnd, buffer, sizeof buffer) > 0) {
      }
      application.terminate();
    });
  }
  ~TerminationSignals() {
    // The pipe was never made, so no handler or input source was installed either.
    if (fds_[0] < 0) return;
    // The old handlers come back before the descriptors close; otherwise a late signal would write
    // to a closed or reused descriptor.
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
    gSignalPipe = -1;
    ns::RunLoop::main().removeInputSource(source_);
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 private:
  int fds_[2] = {-1, -1};
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
  std::uint64_t source_ = 0;
};

}  // namespace

ApplicationDelegate::~ApplicationDelegate() = default;

bool ApplicationDelegate::applicationDidFinishLaunching(Application&) {
  return true;
}

void ApplicationDelegate::applicationWillTerminate(Application&) {}

void Application::registerDelegateClass(std::string name, DelegateFactory factory) {
  if (!factory) {
    registry().erase(name);
    return;
  }
  registry()[std::move(name)] = std::move(factory);
}

bool Application::isDelegateClassRegistered(std::string_view name) {
  return registry().find(name) != registry().end();
}

Application* Application::shared() {
  return gShared;
}

void Application::setHostOptions(HostOptions options) {
  gHostOptions = std::move(options);
}

const HostOptions& Application::hostOptions() {
  return gHostOptions;
}

StartFailure Application::lastStartFailure() {
  return gLastFailure;
}

int Application::main(int argc, char** argv, std::string_view delegateClassName) {
  gLastFailure = StartFailure::None;
  if (gShared) {
    std::fprintf(stderr, "Application::main: an application is already running\n");
    gLastFailure = StartFailure::AlreadyRunning;
    return 1;
  }
  auto found = registry().find(delegateClassName);
  std::shared_ptr<ApplicationDelegate> delegate;
  // The factory runs before gShared is set, so shared() is still null inside it.
  if (found != registry().end()) delegate = found->second();
  if (!delegate) {
    std::fprintf(stderr, "Application::main: no application delegate class named '%.*s'\n",
                 static_cast<int>(delegateClassName.size()), delegateClassName.data());
    gLastFailure = StartFailure::NoDelegate;
    return 1;
  }

  // Tests run on a virtual clock: they never open a display, whatever the environment says.
  const bool realClock = !ns::RunLoop::main().isVirtual();
  // A copy, so setHostOptions() called while the application runs affects the next main() and not
  // this one.
  const HostOptions options = gHostOptions;
  HostKind kind = options.kind;
  // A program that left the choice to us and then asks for a window is told why none shows.
  bool noDisplay = false;
  if (kind == HostKind::Automatic) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset.
    kind = realClock && display && *display ? HostKind::X11 : HostKind::Headless;
    noDisplay = realClock && kind == HostKind::Headless;
  }
  std::unique_ptr<X11Host> x11;
  if (kind == HostKind::X11) {
    std::string error;
    x11 = X11Host::open(options.displayName, error);
    if (!x11) {
      const char* env = std::getenv("DISPLAY");
      const std::string name =
          !options.displayName.empty() ? options.displayName : (env ? env : "");
      std::fprintf(stderr, "cannot open the X display \"%s\": %s\n", name.c_str(), error.c_str());
      gLastFailure = StartFailure::DisplayUnavailable;
      return 1;
    }
    // Desktop pixels are the window's points; the screen stands for the area the window opens
    // with.
    Screen::main().setScale(1);
    Screen::main().setBounds({0, 0, X11Host::kDefaultWidth, X11Host::kDefaultHeight});
    x11->setTrace(options.trace);
  }

  Application application;
  for (int i = 0; argv && i < argc; ++i) {
    if (argv[i]) application.arguments_.emplace_back(argv[i]);
  }
  application.delegate_ = std::move(delegate);
  application.host_ = kind;
  gShared = &application;
  // A launch that throws leaves no application behind (the exception is the caller's).
  struct Unshare {
    // Declared after application and so destroyed before it: shared() is null again by the time
    // the object goes away.
    ~Unshare() { gShared = nullptr; }
  } unshare;
  std::unique_ptr<TerminationSignals> signals;
  if (realClock) signals = std::make_unique<TerminationSignals>(application);
  application.delegate_->applicationDidFinishLaunching(application);
  // Read after launching, because that is where the delegate makes its window; having none is
  // allowed.
  std::shared_ptr<Window> window = application.delegate_->window();
  if (window) window->makeKeyAndVisible();
  if (window && noDisplay) {
    std::fprintf(stderr, "DISPLAY is not set: running headless, the window is not shown\n");
  }
  if (x11) {
    x11->setCloseHandler([&application](int status, const std::string& reason) {
      if (!reason.empty()) std::fprintf(stderr, "%s\n", reason.c_str());
      // A zero status keeps an exit status the application has set itself.
      if (status != 0) application.setExitStatus(status);
      application.terminate();
    });
    if (window) x11->show(window, options.windowTitle);
  }
  application.run();
  // x11 is declared before application and would otherwise be destroyed after it, with a close
  // handler that still refers to it.
  x11.reset();
  signals.reset();
  return application.exitStatus_;
}

void Application::run() {
  ns::RunLoop& loop = ns::RunLoop::main();
  if (!loop.isVirtual()) {
    // A stop() or terminate() during launch keeps the loop from starting.
    if (!stopped_) loop.run();
    return;
  }
  // Counted from the clock's present time: starting at 10, the limit is 3610.
  const double limit = loop.mediaTime() + kVirtualRunLimit;
  while (!stopped_) {
    const bool settled = loop.runUntilIdle();
    if (stopped_) break;
    const double now = loop.mediaTime();
    const double next = loop.nextFireDate();
    // A next fire date that is not finite means there is nothing left to wait for.
    if (!std::isfinite(next) || next > limit) break;
    if (next <= now && !settled) break;  // it keeps itself busy at one instant
    // Jumps straight to the next timer: at time 5 with one due at 7.5 the clock advances by 2.5.
    // An overdue timer advances it by 0, as time must not go back.
    loop.advance(std::max(0.0, next - now));
  }
}

void Application::stop() {
  stopped_ = true;
  ns::RunLoop::main().stop();
}

void Application::terminate() {
  if (!terminated_) {
    // Set before the delegate is told, so a terminate() from inside applicationWillTerminate does
    // not tell it again.
    terminated_ = true;
    if (delegate_) delegate_->applicationWillTerminate(*this);
  }
  stop();
}

}  // namespace plat::ui
