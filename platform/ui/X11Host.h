#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace plat::ui {

class Window;

// Shows one window on an X display: an X window of the window's size into which every composited
// frame is drawn (through plat::cg::XlibPresenter), redrawn from the last frame on exposure,
// resized and laid out when the X window is, with the mouse as one finger (PointerTouchMapper)
// and the window manager's close button ending the application. The connection's descriptor is
// an input source of the main run loop, so the loop sleeps until X input or its next timer.
//
// The X headers stay inside X11Host.cpp.
class X11Host {
 public:
  static constexpr int kDefaultWidth = 800;
  static constexpr int kDefaultHeight = 600;
  // A window the server makes larger than this lays out and draws this much of itself (the rest
  // is white): a frame of 20,000 pixels a side would need gigabytes of pixels.
  static constexpr int kMaxSide = 4096;

  using Trace = std::function<void(const std::string&)>;

  // A side as the window lays it out: at least 1 (X has no empty windows, but a size of 0 must not
  // reach the layout as one), at most kMaxSide.
  static int clampSide(int pixels);

  // Opens the display (an empty name means $DISPLAY). Null when it cannot, with the reason in
  // `error`.
  static std::unique_ptr<X11Host> open(std::string_view displayName, std::string& error);

  ~X11Host();
  X11Host(const X11Host&) = delete;
  X11Host& operator=(const X11Host&) = delete;

  // The display's name as opened.
  const std::string& displayName() const;

  // Shows the window in a new X window of its size in pixels (at the main screen's scale), titled
  // `title`, and starts serving it on the main run loop. One window per host: a second call
  // changes nothing and answers false.
  bool show(const std::shared_ptr<Window>& window, const std::string& title);

  // Lines telling what arrived: touches made from the mouse, resizes, closing.
  void setTrace(Trace trace);

  // What ends the window's life: the close button (status 0) or a broken connection (status 1,
  // after which nothing is sent to the server). Called once, on the run loop. Without one the
  // host stops the main run loop.
  void setCloseHandler(std::function<void(int status, const std::string& reason)> handler);

  bool isConnectionLost() const;

  // The number of frames drawn to the X window so far, and the media time of the last one.
  std::uint64_t presentedFrameCount() const;
  double lastPresentTime() const;

 private:
  struct Impl;
  explicit X11Host(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat::ui
