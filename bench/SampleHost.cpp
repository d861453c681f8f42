// The sample's start-up and the window host's input-to-screen delay.
//
// SampleStartToPng: the sample program from start to its written PNG (headless; warm: the first
// run fills the caches before the timed ones).
// PointerMoveToFrame: on the X display in $DISPLAY (skipped without one), a pointer move sent to
// the window until the frame that shows it has been drawn to the window: the server's delivery,
// the run loop's wake-up, the touch, layout, compositing and the Xlib presentation.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/X11Host.h"

// clang-format off
#include <X11/Xlib.h>
// clang-format on

namespace {

void SampleStartToPng(benchmark::State& state) {
  const std::string png =
      (std::filesystem::temp_directory_path() / ("kr-bench-" + std::to_string(::getpid()) + ".png"))
          .string();
  auto once = [&] {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::unsetenv("DISPLAY");
      if (!std::freopen("/dev/null", "w", stdout)) ::_exit(126);
      ::execl(KR_SAMPLE_BINARY, KR_SAMPLE_BINARY, "--headless", "--png", png.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  if (!once()) {
    state.SkipWithError("the sample did not write its PNG");
    return;
  }
  for (auto _ : state) {
    if (!once()) state.SkipWithError("the sample did not write its PNG");
  }
  std::filesystem::remove(png);
}
BENCHMARK(SampleStartToPng)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A view that follows the finger: each move changes its frame, so each move needs a new frame.
class Follower : public plat::ui::View {
 public:
  std::shared_ptr<plat::ui::View> dot;
  void touchesBegan(const std::vector<std::shared_ptr<plat::ui::Touch>>& t,
                    plat::ui::Event*) override {
    follow(t);
  }
  void touchesMoved(const std::vector<std::shared_ptr<plat::ui::Touch>>& t,
                    plat::ui::Event*) override {
    follow(t);
  }

 private:
  void follow(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches) {
    if (touches.empty()) return;
    const auto p = touches.front()->locationInView(this);
    dot->setFrame({p.x - 20, p.y - 20, 40, 40});
  }
};

void PointerMoveToFrame(benchmark::State& state) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    state.SkipWithError("needs an X display ($DISPLAY), for example Xvfb");
    return;
  }
  plat::ns::RunLoop::setMain(plat::ns::RunLoop::make(plat::ns::RunLoop::ClockKind::kReal));
  std::string error;
  auto host = plat::ui::X11Host::open("", error);
  if (!host) {
    state.SkipWithError(error.c_str());
    return;
  }
  plat::ui::Screen::main().setScale(1);
  plat::ui::Screen::main().setBounds({0, 0, 800, 600});
  auto window = std::make_shared<plat::ui::Window>();
  auto root = std::make_shared<Follower>();
  root->setBackgroundColor(plat::cg::Color::whiteColor());
  root->dot = std::make_shared<plat::ui::View>(plat::cg::Rect{0, 0, 40, 40});
  root->dot->setBackgroundColor(plat::cg::Color::blueColor());
  root->addSubview(root->dot);
  window->setRootView(root);
  window->makeKeyAndVisible();
  host->show(window, "bench");
  auto& loop = plat::ns::RunLoop::main();
  loop.runFor(0.3);  // mapped and first frame drawn

  // The events come from a second connection, as from the server's input: a press, then moves.
  Display* input = XOpenDisplay(name);
  ::Window target = 0;
  {
    ::Window rootWindow, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(input, DefaultRootWindow(input), &rootWindow, &parent, &children, &count);
    for (unsigned i = 0; i < count && !target; ++i) {
      char* title = nullptr;
      if (XFetchName(input, children[i], &title) && title && std::string(title) == "bench")
        target = children[i];
      if (title) XFree(title);
    }
    if (children) XFree(children);
  }
  if (!target) {
    state.SkipWithError("the window did not appear");
    return;
  }
  auto send = [&](int type, int x, int y) {
    XEvent e{};
    if (type == MotionNotify) {
      e.xmotion.type = MotionNotify;
      e.xmotion.send_event = True;
      e.xmotion.display = input;
      e.xmotion.window = target;
      e.xmotion.x = e.xmotion.x_root = x;
      e.xmotion.y = e.xmotion.y_root = y;
      e.xmotion.state = Button1Mask;
      e.xmotion.same_screen = True;
    } else {
      e.xbutton.type = type;
      e.xbutton.send_event = True;
      e.xbutton.display = input;
      e.xbutton.window = target;
      e.xbutton.x = e.xbutton.x_root = x;
      e.xbutton.y = e.xbutton.y_root = y;
      e.xbutton.button = Button1;
      e.xbutton.same_screen = True;
    }
    XSendEvent(input, target, False, type == MotionNotify ? PointerMotionMask : ButtonPressMask,
               &e);
    XFlush(input);
  };
  send(ButtonPress, 100, 100);
  loop.runFor(0.05);
  int step = 0;
  for (auto _ : state) {
    const auto frames = host->presentedFrameCount();
    ++step;
    send(MotionNotify, 100 + step % 500, 100 + (step * 7) % 400);
    const double limit = loop.mediaTime() + 1;
    while (host->presentedFrameCount() == frames && loop.mediaTime() < limit)
      loop.runFor(0.0005);
  }
  XCloseDisplay(input);
  host.reset();
}
BENCHMARK(PointerMoveToFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace
