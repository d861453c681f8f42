#include "platform/ui/X11Host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/animation/Compositor.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/XlibPresenter.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

// Last: the X headers define macros (Above, Below, None, Bool...) that the headers above use as
// names.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on

namespace plat::ui {

namespace {

// Xlib reports a broken connection through process-wide handlers that know only the display;
// these are the connections that broke.
std::vector<Display*>& lostDisplays() {
  static std::vector<Display*> lost;
  return lost;
}

bool isLost(Display* display) {
  const auto& lost = lostDisplays();
  return std::find(lost.begin(), lost.end(), display) != lost.end();
}

int ignoreProtocolError(Display*, XErrorEvent*) {
  // A request about a window the server already destroyed, for example: nothing to do, and the
  // default handler would end the process.
  return 0;
}

int noteBrokenConnection(Display* display) {
  if (!isLost(display)) lostDisplays().push_back(display);
  return 0;
}

void returnFromBrokenConnection(Display* display, void*) {
  // Returning (instead of exiting, as the default does) makes Xlib give up the call in progress;
  // the host then ends the application itself.
  noteBrokenConnection(display);
}

// A side of a size that is not a finite number counts as 0; the clamp then makes it 1.
int pixelsFor(double points, double scale) {
  const double pixels = std::ceil(points * scale - 1e-9);
  if (!std::isfinite(pixels) || pixels < 0) return 0;
  return static_cast<int>(std::min(pixels, 1e9));
}

}  // namespace

struct X11Host::Impl {
  Display* display = nullptr;
  std::string name;
  ::Window xwindow = 0;
  Atom wmDelete = 0;
  Atom wmProtocols = 0;
  std::weak_ptr<Window> window;
  std::unique_ptr<cg::XlibPresenter> presenter;
  std::shared_ptr<cg::Image> lastFrame;
  std::shared_ptr<TouchDispatcher> touches;
  PointerTouchMapper mapper;
  Trace trace;
  std::function<void(int, const std::string&)> onClose;
  std::uint64_t sourceId = 0;
  std::uint64_t flushObserver = 0;
  int width = 0, height = 0;  // the X window's pixels
  bool closed = false;
  std::uint64_t frames = 0;
  double lastPresent = 0;

  bool lost() const { return isLost(display); }

  void say(const std::string& line) const {
    if (trace) trace(line);
  }

  void close(int status, const std::string& reason) {
    if (closed) return;
    closed = true;
    say(status == 0 ? "window closed" : "connection lost");
    stopServing();
    if (onClose) {
      onClose(status, reason);
    } else {
      ns::RunLoop::main().stop();
    }
  }

  void stopServing() {
    auto& loop = ns::RunLoop::main();
    if (sourceId) loop.removeInputSource(sourceId);
    if (flushObserver) loop.removeObserver(flushObserver);
    sourceId = flushObserver = 0;
    if (auto w = window.lock()) {
      if (auto compositor = w->compositor()) compositor->setCompositeHandler(nullptr);
    }
  }

  void renderFrame(ca::Compositor& compositor) {
    auto w = window.lock();
    if (!w || closed) return;
    const double scale = Screen::main().scale();
    auto image = cg::Image::create(w->bounds().size, scale);
    if (!image) return;
    {
      cg::Context context(image);
      compositor.render(context);
    }
    lastFrame = std::move(image);
    if (!presenter || lost()) return;
    presenter->present(lastFrame.get());
    ++frames;
    lastPresent = ns::RunLoop::main().mediaTime();
  }

  void resized(int newWidth, int newHeight) {
    if (newWidth == width && newHeight == height) return;
    width = newWidth;
    height = newHeight;
    if (presenter) presenter->setSize(width, height);
    const double scale = Screen::main().scale();
    const cg::Rect frame{0, 0, clampSide(width) / scale, clampSide(height) / scale};
    say("resize " + std::to_string(width) + " " + std::to_string(height));
    if (auto w = window.lock()) {
      Screen::main().setBounds(frame);
      w->setFrame(frame);
      w->setNeedsLayout();
      if (auto compositor = w->compositor()) compositor->setNeedsComposite();
      w->requestTurn();
    }
  }

  void deliver(const std::vector<PointerEvent>& pointer) {
    if (pointer.empty()) return;
    const auto changes = mapper.map(pointer);
    if (changes.empty() || !touches) return;
    static const char* const kPhases[] = {"began", "moved", "stationary", "ended", "cancelled"};
    for (const auto& change : changes) {
      char line[128];
      std::snprintf(line, sizeof line, "touch %s %.1f %.1f tap %d",
                    kPhases[static_cast<int>(change.phase)], change.location.x, change.location.y,
                    std::max(change.tapCount, 1));
      say(line);
    }
    touches->sendTouches(changes);
  }

  // Reads what the server sent. Pointer events of one batch are mapped together, so that a run of
  // motion moves the touch once.
  void drain() {
    if (closed) return;
    std::vector<PointerEvent> pointer;
    const double now = ns::RunLoop::main().mediaTime();
    while (!lost() && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (lost()) break;
      switch (event.type) {
        case Expose:
          if (event.xexpose.count == 0 && presenter && lastFrame) {
            presenter->present(lastFrame.get());
          }
          break;
        case ConfigureNotify:
          resized(event.xconfigure.width, event.xconfigure.height);
          break;
        case ButtonPress:
        case ButtonRelease:
          pointer.push_back(
              {event.type == ButtonPress ? PointerEvent::Kind::Press : PointerEvent::Kind::Release,
               static_cast<int>(event.xbutton.button),
               {double(event.xbutton.x), double(event.xbutton.y)},
               now});
          break;
        case MotionNotify:
          pointer.push_back({PointerEvent::Kind::Motion,
                             0,
                             {double(event.xmotion.x), double(event.xmotion.y)},
                             now});
          break;
        case LeaveNotify:
          // Another client took the pointer while the button was down.
          if (event.xcrossing.mode == NotifyGrab) {
            pointer.push_back({PointerEvent::Kind::GrabLost, 0, {}, now});
          }
          break;
        case UnmapNotify:
          pointer.push_back({PointerEvent::Kind::GrabLost, 0, {}, now});
          break;
        case ClientMessage:
          if (event.xclient.message_type == wmProtocols && event.xclient.format == 32 &&
              static_cast<Atom>(event.xclient.data.l[0]) == wmDelete) {
            deliver(pointer);
            close(0, {});
            return;
          }
          break;
        case DestroyNotify:
          if (event.xdestroywindow.window == xwindow) {
            deliver(pointer);
            close(0, {});
            return;
          }
          break;
        default:
          break;
      }
    }
    deliver(pointer);
    if (lost()) close(1, "lost the connection to the X display \"" + name + "\"");
  }
};

int X11Host::clampSide(int pixels) {
  return std::clamp(pixels, 1, kMaxSide);
}

std::unique_ptr<X11Host> X11Host::open(std::string_view displayName, std::string& error) {
  XSetErrorHandler(ignoreProtocolError);
  XSetIOErrorHandler(noteBrokenConnection);
  const std::string requested(displayName);
  Display* display = XOpenDisplay(requested.empty() ? nullptr : requested.c_str());
  if (!display) {
    error = requested.empty() && !XDisplayName(nullptr)[0] ? "no display name is set"
                                                           : "the server did not answer";
    return nullptr;
  }
  XSetIOErrorExitHandler(display, returnFromBrokenConnection, nullptr);
  auto impl = std::make_unique<Impl>();
  impl->display = display;
  impl->name = DisplayString(display);
  impl->wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
  impl->wmDelete = XInternAtom(display, "WM_DELETE_WINDOW", False);
  return std::unique_ptr<X11Host>(new X11Host(std::move(impl)));
}

X11Host::X11Host(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Host::~X11Host() {
  impl_->stopServing();
  impl_->presenter.reset();
  Display* display = impl_->display;
  const bool lost = impl_->lost();
  if (!lost && impl_->xwindow) XDestroyWindow(display, impl_->xwindow);
  // Closing also frees what Xlib and Cairo keep per connection; on a broken connection the close
  // sends nothing.
  XCloseDisplay(display);
  auto& list = lostDisplays();
  list.erase(std::remove(list.begin(), list.end(), display), list.end());
}

const std::string& X11Host::displayName() const {
  return impl_->name;
}

void X11Host::setTrace(Trace trace) {
  impl_->trace = std::move(trace);
}

void X11Host::setCloseHandler(std::function<void(int, const std::string&)> handler) {
  impl_->onClose = std::move(handler);
}

bool X11Host::isConnectionLost() const {
  return impl_->lost();
}

std::uint64_t X11Host::presentedFrameCount() const {
  return impl_->frames;
}

double X11Host::lastPresentTime() const {
  return impl_->lastPresent;
}

bool X11Host::show(const std::shared_ptr<Window>& window, const std::string& title) {
  Impl& d = *impl_;
  if (!window || d.xwindow || d.lost()) return false;
  Display* display = d.display;
  const int screen = DefaultScreen(display);
  const double scale = Screen::main().scale();
  d.mapper.setScale(scale);
  d.window = window;
  d.width = clampSide(pixelsFor(window->bounds().size.width, scale));
  d.height = clampSide(pixelsFor(window->bounds().size.height, scale));

  XSetWindowAttributes attributes{};
  // No background: every pixel is the presenter's, and the server paints nothing of its own
  // between a resize and the frame that follows it.
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                          PointerMotionMask | LeaveWindowMask;
  Visual* visual = DefaultVisual(display, screen);
  d.xwindow = XCreateWindow(display, RootWindow(display, screen), 0, 0, d.width, d.height, 0,
                            DefaultDepth(display, screen), InputOutput, visual,
                            CWBackPixmap | CWEventMask, &attributes);
  XStoreName(display, d.xwindow, title.c_str());
  XChangeProperty(display, d.xwindow, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  XClassHint classHint{};
  std::string resName = title.empty() ? std::string("app") : title;
  classHint.res_name = resName.data();
  classHint.res_class = resName.data();
  XSetClassHint(display, d.xwindow, &classHint);
  XSetWMProtocols(display, d.xwindow, &d.wmDelete, 1);
  d.presenter = std::make_unique<cg::XlibPresenter>(display, d.xwindow, visual, d.width, d.height);

  d.touches = TouchDispatcher::make(window);
  Impl* self = impl_.get();
  window->compositor()->setCompositeHandler(
      [self](ca::Compositor& compositor) { self->renderFrame(compositor); });
  window->compositor()->setNeedsComposite();

  auto& loop = ns::RunLoop::main();
  d.sourceId = loop.addInputSource(ConnectionNumber(display), [self] { self->drain(); });
  // Xlib reads events into its own queue while it waits for replies: they would not wake the
  // loop, so every turn ends by handing requests to the server and taking what it queued.
  d.flushObserver = loop.addObserver(ns::RunLoopStage::kComposite + 50, [self] {
    if (self->closed || self->lost()) return;
    XFlush(self->display);
    if (XQLength(self->display) > 0) self->drain();
  });

  XMapWindow(display, d.xwindow);
  XFlush(display);
  window->requestTurn();
  return true;
}

}  // namespace plat::ui
