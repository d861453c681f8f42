/*
 * Works from an observer on the main run loop. After a turn's compositing, Check finds the key
 * window, counts its frames, asks IsSettled whether it is at rest and then passes it to Capture.
 * What one turn learns reaches the next through watched_, frames_, timedOut_ and done_.
 */
#include "sample/HeadlessCapture.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/animation/Compositor.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/FileWriting.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace Ploventa::iOS {

namespace {

bool animates(const plat::ca::Layer& layer) {
  if (layer.hasAnimations()) return true;
  for (const auto& sublayer : layer.sublayers())
    if (sublayer && animates(*sublayer)) return true;
  return false;
}

}  // namespace

HeadlessCapture::HeadlessCapture(std::string path, bool makeDirectory, Trace trace)
    : path_(std::move(path)), makeDirectory_(makeDirectory), trace_(std::move(trace)) {}

// The observer and the timer both capture this, so they must go before the members do. The
// composite handler holds only a weak pointer to frames_ and needs no removal.
HeadlessCapture::~HeadlessCapture() {
  if (deadline_) deadline_->invalidate();
  if (observer_) plat::ns::RunLoop::main().removeObserver(observer_);
}

void HeadlessCapture::Install() {
  if (observer_) return;
  // After the turn's compositing: the frame this turn drew is known by then.
  observer_ = plat::ns::RunLoop::main().addObserver(plat::ns::RunLoopStage::kComposite + 100,
                                                    [this] { Check(); });
}

void HeadlessCapture::Check() {
  auto* application = plat::ui::Application::shared();
  if (done_ || !application || application->host() != plat::ui::HostKind::Headless) return;
  plat::ui::Window* window = plat::ui::Window::keyWindow();
  if (!window) return;
  // Another key window starts the count again from 0. The deadline is not renewed, so kMaxWait
  // runs from the first window found.
  if (window != watched_) {
    watched_ = window;
    *frames_ = 0;
    // A headless window composites nowhere; the handler only tells that a frame was drawn.
    std::weak_ptr<int> frames = frames_;
    window->compositor()->setCompositeHandler([frames](plat::ca::Compositor&) {
      if (auto f = frames.lock()) ++*f;
    });
    window->compositor()->setNeedsComposite();
    window->requestTurn();
    if (!deadline_) {
      // Only sets the flag. The wake-up makes the loop take a turn, and that turn's observer calls
      // Check, which does the capture.
      deadline_ = plat::ns::Timer::scheduledTimer(kMaxWait, [this](plat::ns::Timer&) {
        timedOut_ = true;
        plat::ns::RunLoop::main().wakeUp();
      });
    }
    return;
  }
  if (*frames_ == 0) return;
  if (timedOut_ || IsSettled(*window)) Capture(*window, timedOut_);
}

bool HeadlessCapture::IsSettled(plat::ui::Window& window) const {
  auto& loop = plat::ns::RunLoop::main();
  if (loop.needsTurn()) return false;
  if (window.layer() && animates(*window.layer())) return false;
  // Seconds until the loop's next timer. One due in 0.016 s gives false, one due in 5 s gives
  // true; exactly kQuietInterval still counts as busy.
  const double next = loop.nextFireDate() - loop.mediaTime();
  // The deadline's own timer is far away; an animation's next frame is not.
  return next > kQuietInterval;
}

void HeadlessCapture::Capture(plat::ui::Window& window, bool timedOut) {
  // Set before the snapshot, so a later turn's Check returns at once.
  done_ = true;
  if (deadline_) deadline_->invalidate();
  auto* application = plat::ui::Application::shared();
  auto fail = [&](const std::string& reason) {
    std::fprintf(stderr, "ploventa: %s\n", reason.c_str());
    application->setExitStatus(1);
    application->terminate();
  };
  if (timedOut) {
    std::fprintf(stderr, "ploventa: the page still changed after %g s; writing it as it stands\n",
                 kMaxWait);
  }
  if (trace_) trace_("frame ready");
  auto image = window.snapshot();
  if (!image || image->isEmpty()) return fail("the window drew no picture");
  const auto png = image->pngData();
  if (!png) return fail("the picture could not be encoded as PNG");
  namespace fs = std::filesystem;
  const fs::path path(path_);
  std::error_code ec;
  if (makeDirectory_ && path.has_parent_path()) {
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
      return fail("cannot make the directory \"" + path.parent_path().string() +
                  "\": " + ec.message());
    }
  }
  std::string error;
  if (!plat::ns::writeFileAtomically(path_, png->data(), png->size(), &error)) return fail(error);
  // The error-code form does not throw on failure; the path is then printed as it was given.
  const fs::path absolute = fs::absolute(path, ec).lexically_normal();
  std::printf("%s\n", (ec ? path : absolute).c_str());
  std::fflush(stdout);
  application->terminate();
}

}  // namespace Ploventa::iOS
