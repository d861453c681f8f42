/*
 * Joins a view tree to the run loop and the screen. Construction puts the window in a process-wide
 * list, then registers a layout observer and a compositor; destruction undoes these. A turn
 * reaches the tree through the observer, while a snapshot lays out first and then renders
 * directly. Screen changes walk the list and resize the windows that fill the screen.
 */
#include "platform/ui/Window.h"

#include <algorithm>

#include "platform/animation/Compositor.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"

namespace plat::ui {

namespace {

std::vector<Window*>& liveWindows() {
  static std::vector<Window*> windows;
  return windows;
}

Window* gKeyWindow = nullptr;

// A layout pass covers only the dirty part of a tree, so every descendant is marked, not just the
// root.
void relayoutAll(View& view) {
  view.setNeedsLayout();
  for (const auto& s : view.subviews())
    relayoutAll(*s);
}

}  // namespace

Window::Window() : Window(Screen::main().bounds()) {
  followsScreen_ = true;
}

Window::Window(const cg::Rect& frame) : View(frame) {
  window_ = this;
  liveWindows().push_back(this);
  registerStages();
}

Window::~Window() {
  unregisterStages();
  auto& windows = liveWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  if (gKeyWindow == this) gKeyWindow = nullptr;
}

const std::vector<Window*>& Window::windows() {
  return liveWindows();
}

Window* Window::keyWindow() {
  return gKeyWindow;
}

void Window::makeKeyAndVisible() {
  setHidden(false);
  gKeyWindow = this;
  setNeedsLayout();
}

void Window::setRootView(std::shared_ptr<View> view) {
  if (view == rootView_) return;
  // The old root view may have been moved to another superview since; then it is left there.
  if (rootView_ && rootView_->superviewPointer() == this) rootView_->removeFromSuperview();
  rootView_ = std::move(view);
  if (rootView_) {
    rootView_->setFrame(bounds());
    addSubview(rootView_);
  }
}

void Window::layoutSubviews() {
  if (rootView_ && rootView_->superviewPointer() == this) rootView_->setFrame(bounds());
}

void Window::registerStages() {
  auto loop = ns::RunLoop::mainShared();
  // The observer captures a bare pointer to this window, so the destructor must remove it from
  // this same loop, if that still exists.
  loop_ = loop;
  layoutObserver_ = loop->addObserver(ns::RunLoopStage::kLayout, [this] { layoutTree(); });
  compositor_ = ca::Compositor::create(layer());
  loop->wakeUp();
}

void Window::unregisterStages() {
  if (auto loop = loop_.lock()) {
    loop->removeObserver(layoutObserver_);
  }
  compositor_.reset();
}

void Window::requestTurn() {
  if (auto loop = loop_.lock()) loop->wakeUp();
}

int Window::layoutTree() {
  const std::shared_ptr<View> keep = sharedView();  // a layout may drop the last owner
  // Restoring the earlier value keeps the flag true for an outer layoutTree() when a view's layout
  // calls snapshot().
  const bool wasLayingOut = layingOut_;
  layingOut_ = true;
  const auto [passes, hitBound] = layoutUntilClean();
  layingOut_ = wasLayingOut;
  // A run that finds nothing dirty keeps the figures of the last one that did.
  if (passes > 0) {
    lastPassCount_ = passes;
    lastHitBound_ = hitBound;
  }
  return passes;
}

void Window::displayTree() {
  compositor_->displayIfNeeded();
}

std::shared_ptr<cg::Image> Window::snapshot() {
  layoutTree();
  const double scale = Screen::main().scale();
  auto image = cg::Image::create(bounds().size, scale);
  if (!image || image->isEmpty()) {
    displayTree();
    return nullptr;
  }
  cg::Context context(image);
  // The window's layer is the root: draw it in its own bounds, not where its frame puts it.
  context.translateCTM(-bounds().origin.x, -bounds().origin.y);
  ca::Compositor::renderSnapshot(*layer(), context, ns::RunLoop::main().mediaTime());
  return image;
}

void Window::screenDidChange(const cg::Rect& oldBounds, bool relayout) {
  const cg::Rect now = Screen::main().bounds();
  const auto windows = liveWindows();
  for (Window* w : windows) {
    // With old bounds of 320 by 480 at the origin, a window given exactly that frame follows too;
    // a 200 by 100 one stays.
    if (w->followsScreen_ || w->frame() == oldBounds) w->setFrame(now);
    if (relayout) relayoutAll(*w);
  }
}

}  // namespace plat::ui
