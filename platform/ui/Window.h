#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace plat::cg {
class Image;
}  // namespace plat::cg

namespace plat::ns {
class RunLoop;
}  // namespace plat::ns

namespace plat::ca {
class Compositor;
}  // namespace plat::ca

namespace plat::ui {

// The root of a view tree. A window registers an end-of-turn observer on the main run loop (the
// one current when it is made) at the layout stage that lays its tree out, and hosts its layer
// tree in a compositor, whose display stage (after layout) draws the layers marked for display.
// A window made without a frame fills the screen and follows it when the screen's size or
// orientation changes.
class Window : public View {
 public:
  // Layout passes one turn may run before the window stops honouring layout requests made
  // during layout (those are then dropped, so that the loop comes to rest).
  static constexpr int kMaxLayoutPasses = 16;

  Window();
  explicit Window(const cg::Rect& frame);
  ~Window() override;

  // The view that fills the window; resized to the window's bounds when the window lays out.
  const std::shared_ptr<View>& rootView() const { return rootView_; }
  void setRootView(std::shared_ptr<View> view);

  // Shows the window and makes it the key window.
  void makeKeyAndVisible();
  bool isKeyWindow() const { return keyWindow() == this; }
  static Window* keyWindow();
  // Every window alive, oldest first.
  static const std::vector<Window*>& windows();

  // The stages' work, callable directly: lays out the tree (a layout requested during a pass
  // runs in a further pass, up to kMaxLayoutPasses; returns the passes run), and draws the
  // layers marked for display.
  int layoutTree();
  void displayTree();
  const std::shared_ptr<ca::Compositor>& compositor() const { return compositor_; }

  // Lays out, then renders the whole layer tree into an image of the window's size at the
  // screen's scale (animations as they stand at the run loop's time), drawing stale content on
  // the way (ca::Compositor::renderSnapshot: layers it draws straight into the image stay marked
  // for display). Null for an empty window.
  std::shared_ptr<cg::Image> snapshot();

  // Asks the run loop the window works on for a turn.
  void requestTurn();
  // True while layoutTree() runs (requests made then are served by its further passes).
  bool isLayingOut() const { return layingOut_; }
  // Passes the last layoutTree() that found work ran.
  int lastLayoutPassCount() const { return lastPassCount_; }
  // True when that layout hit kMaxLayoutPasses with layout still requested.
  bool lastLayoutHitBound() const { return lastHitBound_; }

  void layoutSubviews() override;

  // The screen changed size or orientation: windows that fill it follow; with relayoutAll every
  // view of every window is asked to lay out again.
  static void screenDidChange(const cg::Rect& oldBounds, bool relayoutAll);

 private:
  void registerStages();
  void unregisterStages();

  std::shared_ptr<View> rootView_;
  std::weak_ptr<ns::RunLoop> loop_;
  std::uint64_t layoutObserver_ = 0;
  std::shared_ptr<ca::Compositor> compositor_;
  bool followsScreen_ = false;
  int lastPassCount_ = 0;
  bool lastHitBound_ = false;
  bool layingOut_ = false;
};

}  // namespace plat::ui
