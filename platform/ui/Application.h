#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::ui {

class Application;
class Window;

// Told about the application's life. Holds the main window, as the host's delegates do.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate();
  // After start-up, before the main loop runs: make the window here. The answer is not used.
  virtual bool applicationDidFinishLaunching(Application& application);
  // When the application is told to terminate, before the main loop stops.
  virtual void applicationWillTerminate(Application& application);

  const std::shared_ptr<Window>& window() const { return window_; }
  void setWindow(std::shared_ptr<Window> window) { window_ = std::move(window); }

 private:
  std::shared_ptr<Window> window_;
};

// Where the windows show. Automatic is an X display when DISPLAY names one and the main run loop
// runs on the real clock, else headless (windows draw only when asked for a snapshot); on the
// real clock without a display, a delegate that makes a window is told so in one line on stderr.
enum class HostKind { Automatic, Headless, X11 };

struct HostOptions {
  HostKind kind = HostKind::Automatic;
  // The X display to open; empty means $DISPLAY.
  std::string displayName;
  std::string windowTitle;
  // Told, line by line, what input and window events arrived (the X11 host's touches made from
  // the mouse, resizes, closing).
  std::function<void(const std::string&)> trace;
};

// Why main() did not run the application.
enum class StartFailure { None, NoDelegate, AlreadyRunning, DisplayUnavailable };

// The running application: made by main(), which creates the delegate registered under a name,
// lets it finish launching and runs the main run loop until stop() or terminate(). On the real
// clock, SIGINT and SIGTERM terminate it while main() runs.
class Application {
 public:
  using DelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;

  // On a virtual main loop, main() runs the timers as they come due, up to this much virtual
  // time, so that a loop that never ends (a display link left running) still returns.
  static constexpr double kVirtualRunLimit = 3600;

  // Registering a name again replaces its factory; an empty factory unregisters it.
  static void registerDelegateClass(std::string name, DelegateFactory factory);
  static bool isDelegateClassRegistered(std::string_view name);

  // Starts the application: its exit status (0 unless set) when it ran and was stopped, 1 when
  // no delegate class is registered under the name (or its factory made none), an application
  // is already running or the X display cannot be opened (the reason on stderr, see
  // lastStartFailure()). The main loop's clock decides how it runs: real time until stopped, or
  // on a virtual clock through the timers as they come due (see kVirtualRunLimit).
  static int main(int argc, char** argv, std::string_view delegateClassName);

  // Options for the next main().
  static void setHostOptions(HostOptions options);
  static const HostOptions& hostOptions();
  static StartFailure lastStartFailure();

  // The application main() is running, or null.
  static Application* shared();

  const std::vector<std::string>& arguments() const { return arguments_; }
  const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }

  // The host main() chose: Headless or X11.
  HostKind host() const { return host_; }

  // What main() returns once the loop stops.
  int exitStatus() const { return exitStatus_; }
  void setExitStatus(int status) { exitStatus_ = status; }

  // Ends the main loop after the current turn (or keeps it from starting).
  void stop();
  // Tells the delegate (once), then stops.
  void terminate();
  bool isStopped() const { return stopped_; }

 private:
  Application() = default;
  void run();

  std::vector<std::string> arguments_;
  std::shared_ptr<ApplicationDelegate> delegate_;
  HostKind host_ = HostKind::Headless;
  int exitStatus_ = 0;
  bool stopped_ = false;
  bool terminated_ = false;
};

}  // namespace plat::ui
