/*
 * Runs the application's entry point inside the test process and checks how it returns: after a
 * termination signal, when a named display cannot be opened, and when it falls back to running
 * without one. A test sets the host options, registers a delegate factory under a name, calls
 * Application::main with that name and then clears the registration with null. Options,
 * registrations, the main run loop, signal handlers and DISPLAY belong to the whole process, so
 * the order of setting and restoring them matters. A separate test checks the limits on a window's
 * side lengths.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/X11Host.h"

namespace plat::ui {
namespace {

// Restores the host options and the main loop the other tests expect.
class ApplicationHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // setMain hands back the loop it replaces, which is kept for TearDown. The new loop runs on
    // the real clock, so the signal timer comes due as time passes.
    previous_ = ns::RunLoop::setMain(ns::RunLoop::make(ns::RunLoop::ClockKind::kReal));
  }
  void TearDown() override {
    // TearDown runs even when an assertion ends a test early, so the options do not leak into
    // later tests.
    Application::setHostOptions({});
    ns::RunLoop::setMain(previous_);
  }

 private:
  std::shared_ptr<ns::RunLoop> previous_;
};

// Sends the process a signal shortly after launch and records the termination callback. The events
// pointer has to be set before main() runs, because the callback uses it unchecked.
struct SignalDelegate : ApplicationDelegate {
  int signal = SIGTERM;
  std::vector<std::string>* events = nullptr;
  bool applicationDidFinishLaunching(Application&) override {
    // Copied to a local so that the timer's closure holds the number and does not depend on the
    // delegate.
    const int which = signal;
    // Raised from a timer so that the signal arrives while the loop is running, not during launch.
    ns::Timer::scheduledTimer(0.01, [which](ns::Timer&) { std::raise(which); });
    return true;
  }
  void applicationWillTerminate(Application&) override { events->push_back("terminate"); }
};

TEST_F(ApplicationHostTest, TerminationSignalsEndTheLoopAsTerminateDoes) {
  for (int signal : {SIGTERM, SIGINT}) {
    std::vector<std::string> events;
    HostOptions headless;
    headless.kind = HostKind::Headless;
    Application::setHostOptions(headless);
    // The factory refers to this round's locals, so it is good only for the main() call below. The
    // next round registers a new one, and the null registration after the loop drops the last.
    Application::registerDelegateClass("Signalled", [&] {
      auto d = std::make_shared<SignalDelegate>();
      d->signal = signal;
      d->events = &events;
      return d;
    });
    EXPECT_EQ(Application::main(0, nullptr, "Signalled"), 0) << signal;
    // The comparison is with the whole list, so a second termination callback would fail as well.
    EXPECT_EQ(events, std::vector<std::string>{"terminate"}) << signal;
  }
  Application::registerDelegateClass("Signalled", nullptr);
  // The handlers are gone with main(): the default would end this process, so only look.
  struct sigaction now {};
  // With a null new action, sigaction changes nothing and only reports the current one.
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(ApplicationHostTest, ADisplayThatCannotBeOpenedIsAStartFailure) {
  HostOptions options;
  options.kind = HostKind::X11;
  options.displayName = ":4917";  // no server listens there
  Application::setHostOptions(options);
  bool launched = false;
  struct Launch : ApplicationDelegate {
    bool* launched = nullptr;
    bool applicationDidFinishLaunching(Application&) override { return *launched = true; }
  };
  Application::registerDelegateClass("NoDisplay", [&] {
    auto d = std::make_shared<Launch>();
    d->launched = &launched;
    return d;
  });
  testing::internal::CaptureStderr();
  EXPECT_EQ(Application::main(0, nullptr, "NoDisplay"), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  // The message has to quote the display's name, so that the user can see which one was tried.
  EXPECT_NE(err.find("\":4917\""), std::string::npos) << err;
  EXPECT_EQ(Application::lastStartFailure(), StartFailure::DisplayUnavailable);
  // The failure comes before the delegate's launch callback, which would have set the flag.
  EXPECT_FALSE(launched);
  Application::registerDelegateClass("NoDisplay", nullptr);
}

// A program that lets the host choose and asks for a window, with no display to show it on, is
// told so in one line; one that asked for headless, or made no window, hears nothing.
TEST_F(ApplicationHostTest, AWindowAskedForWithoutADisplayIsNamedOnStderr) {
  const char* was = std::getenv("DISPLAY");
  // Copied because the pointer from getenv may not survive the setenv and unsetenv calls below.
  // The optional keeps an unset variable apart from an empty one, so either can be restored at the
  // end.
  const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
  struct Launch : ApplicationDelegate {
    bool makesWindow = true;
    bool applicationDidFinishLaunching(Application& application) override {
      if (makesWindow) setWindow(std::make_shared<Window>(cg::Rect(0, 0, 100, 100)));
      // Stopping during launch lets main() return at once with 0, so no timer or signal is needed.
      application.stop();
      return true;
    }
  };
  // The message is due only when the host was left to choose, no display is named and a window was
  // made. The last two rows each take away one of these conditions.
  const struct {
    HostKind kind;
    const char* display;  // null: unset
    bool makesWindow;
    bool told;
  } cases[] = {
      {HostKind::Automatic, nullptr, true, true},
      {HostKind::Automatic, "", true, true},
      {HostKind::Automatic, nullptr, false, false},
      {HostKind::Headless, nullptr, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << int(c.kind) << " " << (c.display ? "empty" : "unset") << " " << c.makesWindow);
    if (c.display) {
      setenv("DISPLAY", c.display, 1);
    } else {
      unsetenv("DISPLAY");
    }
    HostOptions options;
    options.kind = c.kind;
    Application::setHostOptions(options);
    const bool makesWindow = c.makesWindow;
    Application::registerDelegateClass("Windowed", [makesWindow] {
      auto d = std::make_shared<Launch>();
      d->makesWindow = makesWindow;
      return d;
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(Application::main(0, nullptr, "Windowed"), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.told) {
      // An exact match, so any further output on stderr fails the case too.
      EXPECT_EQ(err, "DISPLAY is not set: running headless, the window is not shown\n");
    } else {
      EXPECT_EQ(err, "");
    }
  }
  Application::registerDelegateClass("Windowed", nullptr);
  if (saved) {
    setenv("DISPLAY", saved->c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

// What a window of any size the server reports lays out and draws: never empty, never so large
// that a frame's pixels would not fit in memory.
TEST(X11HostTest, SidesAreClampedToWhatTheWindowCanDraw) {
  // Sides below 1 become 1 and sides above kMaxSide become kMaxSide. The rows assume that kMaxSide
  // lies between 800 and 20000.
  const std::pair<int, int> cases[] = {{0, 1},
                                       {-5, 1},
                                       {1, 1},
                                       {800, 800},
                                       {X11Host::kMaxSide, X11Host::kMaxSide},
                                       {20000, X11Host::kMaxSide}};
  for (const auto& [given, expected] : cases)
    EXPECT_EQ(X11Host::clampSide(given), expected) << given;
}

}  // namespace
}  // namespace plat::ui
