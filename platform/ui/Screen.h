#pragma once

#include "platform/graphics/Geometry.h"

namespace plat::ui {

// The host's device orientation numbering.
enum class DeviceOrientation : int {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  FaceUp = 5,
  FaceDown = 6,
};

// The display the windows are shown on: its size in points, its scale (pixels per point) and
// the orientation the device is held in.
class Screen {
 public:
  static constexpr double kDefaultScale = 2;
  static constexpr double kDefaultWidth = 375;
  static constexpr double kDefaultHeight = 667;

  static Screen& main();

  double scale() const { return scale_; }
  // A scale that is not a finite number in (0, 16] is ignored.
  void setScale(double scale);

  // Origin zero; the size is the portrait or landscape size for the current orientation.
  const cg::Rect& bounds() const { return bounds_; }
  // A size with a non-finite or negative side is ignored. Windows that fill the screen follow.
  void setBounds(const cg::Rect& bounds);

  DeviceOrientation orientation() const { return orientation_; }
  // Turning between portrait and landscape swaps the screen's width and height; every window
  // is then resized to the screen where it filled it, and laid out again from its root. A value
  // outside the enumeration counts as Unknown.
  void setOrientation(DeviceOrientation orientation);

  // Back to scale 2, 375 x 667 points, orientation Unknown (tests call it between cases).
  void reset();

 private:
  Screen() = default;
  void boundsChanged(const cg::Rect& old);

  double scale_ = kDefaultScale;
  cg::Rect bounds_{0, 0, kDefaultWidth, kDefaultHeight};
  DeviceOrientation orientation_ = DeviceOrientation::Unknown;
};

bool isLandscape(DeviceOrientation orientation);
bool isPortrait(DeviceOrientation orientation);

}  // namespace plat::ui
