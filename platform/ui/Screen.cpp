/*
 * Keeps the state of the one shared screen and tells the windows when its geometry changes.
 * Setters check their input first, then store it, then pass the old bounds to
 * Window::screenDidChange, which can compare them with the new ones already in place.
 */
#include "platform/ui/Screen.h"

#include <cmath>

#include "platform/ui/Window.h"

namespace plat::ui {

Screen& Screen::main() {
  static Screen screen;
  return screen;
}

void Screen::setScale(double scale) {
  if (!std::isfinite(scale) || scale <= 0 || scale > 16) return;
  scale_ = scale;
}

void Screen::setBounds(const cg::Rect& bounds) {
  const double w = bounds.size.width, h = bounds.size.height;
  if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0) return;
  const cg::Rect old = bounds_;
  // The caller's origin is dropped, and setting the same size again notifies nobody.
  bounds_ = cg::Rect(0, 0, w, h);
  if (bounds_ != old) boundsChanged(old);
}

bool isLandscape(DeviceOrientation o) {
  return o == DeviceOrientation::LandscapeLeft || o == DeviceOrientation::LandscapeRight;
}

bool isPortrait(DeviceOrientation o) {
  return o == DeviceOrientation::Portrait || o == DeviceOrientation::PortraitUpsideDown;
}

void Screen::setOrientation(DeviceOrientation orientation) {
  const int raw = static_cast<int>(orientation);
  if (raw < 0 || raw > 6) orientation = DeviceOrientation::Unknown;
  if (orientation == orientation_) return;
  orientation_ = orientation;
  const cg::Rect old = bounds_;
  const double w = bounds_.size.width, h = bounds_.size.height;
  // From 375 x 667, LandscapeLeft gives 667 x 375; turning on to LandscapeRight keeps that, since
  // the width is already the longer side. FaceUp, FaceDown and Unknown match neither test and
  // leave the size alone.
  if ((isLandscape(orientation) && w < h) || (isPortrait(orientation) && w > h)) {
    bounds_ = cg::Rect(0, 0, h, w);
  }
  // Views compare the orientation when they lay out, so the whole tree lays out again even
  // where no size changed.
  Window::screenDidChange(old, /*relayoutAll=*/true);
}

void Screen::boundsChanged(const cg::Rect& old) {
  Window::screenDidChange(old, false);
}

void Screen::reset() {
  scale_ = kDefaultScale;
  orientation_ = DeviceOrientation::Unknown;
  setBounds({0, 0, kDefaultWidth, kDefaultHeight});
}

}  // namespace plat::ui
