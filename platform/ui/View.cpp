#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

namespace plat::ui {

// The layer's delegate. A separate small object so that View.h needs no layer header, and so
// that the layer's weak reference to it ends with the view.
class View::LayerBridge : public ca::LayerDelegate {
 public:
  explicit LayerBridge(View* view) : view_(view) {}
  void drawLayerInContext(ca::Layer& layer, cg::Context& context) override {
    view_->drawLayerInContext(layer, context);
  }

 private:
  View* view_;
};

View::View() = default;

View::View(const cg::Rect& frame) {
  setFrame(frame);
}

View::~View() {
  for (auto& subview : subviews_) {
    subview->superview_ = nullptr;
    subview->changeWindow(nullptr);
    if (subview->layer_) subview->layer_->removeFromSuperlayer();
  }
  for (auto& recognizer : gestureRecognizers_)
    gestureRecognizerDidMoveToView(*recognizer, nullptr);
}

std::shared_ptr<View> View::sharedView() {
  return std::static_pointer_cast<View>(weak_from_this().lock());
}

// --- Layer -----------------------------------------------------------------------------------

const std::shared_ptr<ca::Layer>& View::layer() const {
  if (layer_) return layer_;
  layer_ = makeLayer();
  if (!layer_) layer_ = ca::Layer::layer();
  bridge_ = std::make_shared<LayerBridge>(const_cast<View*>(this));
  layer_->setDelegate(bridge_);
  layer_->setContentsScale(Screen::main().scale());
  applyGeometryToLayer();
  layer_->setHidden(hidden_);
  layer_->setOpacity(alpha_);
  layer_->setMasksToBounds(clipsToBounds_);
  layer_->setBackgroundColor(backgroundColor_);
  for (const auto& subview : subviews_)
    layer_->addSublayer(subview->layer());
  if (pendingDisplay_) layer_->setNeedsDisplay();
  pendingDisplay_ = false;
  return layer_;
}

std::shared_ptr<ca::Layer> View::makeLayer() const {
  return ca::Layer::layer();
}

void View::applyGeometryToLayer() const {
  if (!layer_) return;
  layer_->setBounds(bounds_);
  layer_->setPosition(center_);
  layer_->setAffineTransform(transform_);
}

// --- Geometry --------------------------------------------------------------------------------

cg::Rect View::frame() const {
  const cg::Size size = bounds_.size;
  if (transform_.isIdentity()) {
    return {center_.x - size.width / 2, center_.y - size.height / 2, size.width, size.height};
  }
  const cg::Rect around(-size.width / 2, -size.height / 2, size.width, size.height);
  return transform_.apply(around).offsetBy(center_.x, center_.y);
}

void View::setFrame(const cg::Rect& frame) {
  if (!frame.isFinite()) return;
  center_ = {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
  cg::Rect bounds = bounds_;
  bounds.size = frame.size;
  if (layer_) layer_->setPosition(center_);
  setBounds(bounds);
}

void View::setBounds(const cg::Rect& bounds) {
  if (!bounds.isFinite() || bounds == bounds_) return;
  const cg::Rect old = bounds_;
  bounds_ = bounds;
  if (layer_) layer_->setBounds(bounds_);
  if (old.size != bounds_.size) {
    setNeedsLayout();
    // Content drawn for the old size is stale; a view known to draw nothing has none.
    if (!drawsNothing_) setNeedsDisplay();
  }
  boundsDidChange(old);
}

void View::setCenter(const cg::Point& center) {
  if (!center.isFinite()) return;
  center_ = center;
  if (layer_) layer_->setPosition(center_);
}

void View::setTransform(const cg::AffineTransform& transform) {
  if (!transform.isFinite()) return;
  ViewAnimationContext* animation = layer_ ? ViewAnimationContext::current() : nullptr;
  const cg::AffineTransform old = transform_;
  ca::LayerGeometry shown;
  if (animation) shown = layer_->presentation();
  transform_ = transform;
  if (layer_) layer_->setAffineTransform(transform_);
  if (animation && shown.transform != transform) {
    animation->animateTransform(*this, old, shown.transform, shown.position);
  }
}

void View::boundsDidChange(const cg::Rect&) {}

// --- Hierarchy -------------------------------------------------------------------------------

std::shared_ptr<View> View::superview() const {
  return superview_ ? superview_->sharedView() : nullptr;
}

std::shared_ptr<Window> View::window() const {
  if (!window_) return nullptr;
  return std::static_pointer_cast<Window>(window_->sharedView());
}

Window* View::windowPointer() const {
  return window_;
}

void View::addSubview(const std::shared_ptr<View>& view) {
  placeSubview(view, Placement::Index, subviews_.size(), nullptr);
}

void View::insertSubviewAtIndex(const std::shared_ptr<View>& view, std::ptrdiff_t index) {
  const auto count = static_cast<std::ptrdiff_t>(subviews_.size());
  placeSubview(view, Placement::Index,
               static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index, 0, count)), nullptr);
}

void View::insertSubviewAboveSubview(const std::shared_ptr<View>& view, const View* sibling) {
  placeSubview(view, Placement::Above, 0, sibling);
}

void View::insertSubviewBelowSubview(const std::shared_ptr<View>& view, const View* sibling) {
  placeSubview(view, Placement::Below, 0, sibling);
}

void View::bringSubviewToFront(const View* view) {
  if (!view || view->superview_ != this) return;
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& s) { return s.get() == view; });
  reorderSubview(static_cast<std::size_t>(it - subviews_.begin()), subviews_.size() - 1);
}

void View::sendSubviewToBack(const View* view) {
  if (!view || view->superview_ != this) return;
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& s) { return s.get() == view; });
  reorderSubview(static_cast<std::size_t>(it - subviews_.begin()), 0);
}

void View::placeSubview(const std::shared_ptr<View>& view, Placement placement, std::size_t index,
                        const View* sibling) {
  // Refuse what would make a cycle: the view itself or one of this view's ancestors.
  if (!view || isDescendantOfView(view.get())) return;

  // Where the view goes among the current subviews (not counting itself when it is one).
  auto indexAfterRemoval = [&]() -> std::size_t {
    std::vector<const View*> others;
    others.reserve(subviews_.size());
    for (const auto& s : subviews_) {
      if (s != view) others.push_back(s.get());
    }
    if (placement == Placement::Index) return std::min(index, others.size());
    auto it = std::find(others.begin(), others.end(), sibling);
    if (!sibling || sibling == view.get() || it == others.end()) {
      return placement == Placement::Above ? others.size() : 0;
    }
    const auto at = static_cast<std::size_t>(it - others.begin());
    return placement == Placement::Above ? at + 1 : at;
  };

  if (view->superview_ == this) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    reorderSubview(static_cast<std::size_t>(it - subviews_.begin()), indexAfterRemoval());
    return;
  }

  const std::shared_ptr<View> keep = view;
  Window* newWindow = window_;
  view->willMoveToSuperview(this);
  if (view->window_ != newWindow) view->notifyWillMoveToWindow(newWindow);
  if (View* old = view->superview_) {
    old->willRemoveSubview(view.get());
    // The hook may have moved the view already.
    if (view->superview_ == old) {
      auto it = std::find(old->subviews_.begin(), old->subviews_.end(), view);
      if (it != old->subviews_.end()) old->subviews_.erase(it);
      if (view->layer_) view->layer_->removeFromSuperlayer();
      view->superview_ = nullptr;
      old->hierarchyChanged();
    }
  }
  if (view->superview_ || isDescendantOfView(view.get())) return;  // a hook rearranged things

  const std::size_t at = indexAfterRemoval();
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(at), view);
  view->superview_ = this;
  attachSublayer(*view, at);
  const bool windowChanged = view->window_ != newWindow;
  if (windowChanged) view->changeWindow(newWindow);
  if (windowChanged) view->notifyDidMoveToWindow();
  view->didMoveToSuperview();
  didAddSubview(view.get());
  view->needsLayout_ = false;  // so that setNeedsLayout marks the new ancestors
  view->setNeedsLayout();
  if (view->descendantNeedsLayout_) view->markAncestorsForLayout();
  hierarchyChanged();
}

void View::reorderSubview(std::size_t from, std::size_t to) {
  if (from >= subviews_.size()) return;
  to = std::min(to, subviews_.size() - 1);
  if (from == to) return;
  std::shared_ptr<View> view = subviews_[from];
  subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(from));
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(to), view);
  attachSublayer(*view, to);
}

// Puts the subview's layer among this layer's sublayers so that the subviews' layers keep the
// subviews' order, with plain sublayers staying where they are relative to them.
void View::attachSublayer(View& view, std::size_t index) {
  if (!layer_) return;  // the layer picks up all subviews when it is made
  const auto& sublayer = view.layer();
  if (index + 1 < subviews_.size()) {
    layer_->insertSublayerBelow(sublayer, subviews_[index + 1]->layer().get());
  } else if (index > 0) {
    layer_->insertSublayerAbove(sublayer, subviews_[index - 1]->layer().get());
  } else {
    layer_->addSublayer(sublayer);
  }
}

void View::removeFromSuperview() {
  View* old = superview_;
  if (!old) return;
  const std::shared_ptr<View> keep = sharedView();
  old->willRemoveSubview(this);
  if (superview_ != old) return;  // the hook moved it
  willMoveToSuperview(nullptr);
  if (window_) notifyWillMoveToWindow(nullptr);
  if (superview_ != old) return;
  cancelAnimationsInSubtree();
  auto it = std::find_if(old->subviews_.begin(), old->subviews_.end(),
                         [&](const auto& s) { return s.get() == this; });
  std::shared_ptr<View> self;
  if (it != old->subviews_.end()) {
    self = *it;  // keeps this view alive until the hooks below have run
    old->subviews_.erase(it);
  }
  if (layer_) layer_->removeFromSuperlayer();
  superview_ = nullptr;
  const bool windowChanged = window_ != nullptr;
  if (windowChanged) {
    changeWindow(nullptr);
    notifyDidMoveToWindow();
  }
  didMoveToSuperview();
  old->hierarchyChanged();
}

bool View::isDescendantOfView(const View* view) const {
  if (!view) return false;
  for (const View* v = this; v; v = v->superview_) {
    if (v == view) return true;
  }
  return false;
}

void View::changeWindow(Window* window) {
  window_ = window;
  for (const auto& s : subviews_)
    s->changeWindow(window);
}

void View::notifyWillMoveToWindow(Window* window) {
  willMoveToWindow(window);
  const auto subviews = subviews_;
  for (const auto& s : subviews)
    s->notifyWillMoveToWindow(window);
}

void View::notifyDidMoveToWindow() {
  didMoveToWindow();
  const auto subviews = subviews_;
  for (const auto& s : subviews)
    s->notifyDidMoveToWindow();
}

void View::hierarchyChanged() {
  if (!inLayout_) setNeedsLayout();
}

void View::didAddSubview(View*) {}
void View::willRemoveSubview(View*) {}
void View::willMoveToSuperview(View*) {}
void View::didMoveToSuperview() {}
void View::willMoveToWindow(Window*) {}
void View::didMoveToWindow() {}

// --- Appearance ------------------------------------------------------------------------------

void View::setHidden(bool hidden) {
  hidden_ = hidden;
  if (layer_) layer_->setHidden(hidden);
}

void View::setAlpha(double alpha) {
  const double value = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
  ViewAnimationContext* animation = layer_ ? ViewAnimationContext::current() : nullptr;
  const double shown = animation ? layer_->presentation().opacity : alpha_;
  alpha_ = value;
  if (layer_) layer_->setOpacity(alpha_);
  if (animation && shown != value) animation->animateAlpha(*this, shown);
}

void View::setClipsToBounds(bool clips) {
  clipsToBounds_ = clips;
  if (layer_) layer_->setMasksToBounds(clips);
}

void View::setBackgroundColor(std::shared_ptr<const cg::Color> color) {
  backgroundColor_ = std::move(color);
  if (layer_) layer_->setBackgroundColor(backgroundColor_);
}

void View::setOpaque(bool opaque) {
  opaque_ = opaque;
}

void View::setUserInteractionEnabled(bool enabled) {
  userInteractionEnabled_ = enabled;
}

View* View::viewWithTag(std::int64_t tag) {
  if (tag_ == tag) return this;
  for (const auto& s : subviews_) {
    if (View* found = s->viewWithTag(tag)) return found;
  }
  return nullptr;
}

// --- Layout ----------------------------------------------------------------------------------

void View::setNeedsLayout() {
  if (!needsLayout_) {
    needsLayout_ = true;
    markAncestorsForLayout();
  }
  if (window_ && !window_->isLayingOut()) window_->requestTurn();
}

// Ancestors carry a mark that something below them waits for layout, so that a pass visits only
// the dirty branches. Every ancestor of a marked view is marked, so the walk stops at the first
// one that already is.
void View::markAncestorsForLayout() {
  for (View* v = superview_; v && !v->descendantNeedsLayout_; v = v->superview_) {
    v->descendantNeedsLayout_ = true;
  }
}

void View::layoutPass() {
  const std::shared_ptr<View> keep = sharedView();
  if (needsLayout_) {
    needsLayout_ = false;
    const bool wasInLayout = inLayout_;
    inLayout_ = true;
    layoutSublayersOfLayer(*layer());
    inLayout_ = wasInLayout;
  }
  if (!descendantNeedsLayout_) return;
  // By index, holding each subview: layouts may add and remove subviews as they go. The mark
  // stays up during the walk (requests from below stop at it) and is then taken from what is
  // still dirty: a subview dirtied behind the walk is laid out in a further pass.
  for (std::size_t i = 0; i < subviews_.size(); ++i) {
    const std::shared_ptr<View> subview = subviews_[i];
    if (subview->subtreeNeedsLayout()) subview->layoutPass();
  }
  descendantNeedsLayout_ = std::any_of(subviews_.begin(), subviews_.end(),
                                       [](const auto& s) { return s->subtreeNeedsLayout(); });
}

std::pair<int, bool> View::layoutUntilClean() {
  int passes = 0;
  while (subtreeNeedsLayout()) {
    if (passes == Window::kMaxLayoutPasses) {
      dropLayoutRequests();
      return {passes, true};
    }
    layoutPass();
    ++passes;
  }
  return {passes, false};
}

void View::dropLayoutRequests() {
  needsLayout_ = false;
  if (!descendantNeedsLayout_) return;
  descendantNeedsLayout_ = false;
  for (const auto& s : subviews_)
    s->dropLayoutRequests();
}

void View::layoutIfNeeded() {
  // Views that are laying out now (this one, or ancestors whose layout called this) are not
  // laid out again from inside their own layout: that could recurse without end.
  View* top = this;
  for (View* v = superview_; v && !v->inLayout_; v = v->superview_) {
    if (v->needsLayout_) top = v;
  }
  if (!top->inLayout_) {
    top->layoutUntilClean();
    return;
  }
  for (std::size_t i = 0; i < subviews_.size(); ++i) {
    const std::shared_ptr<View> subview = subviews_[i];
    if (subview->subtreeNeedsLayout()) subview->layoutUntilClean();
  }
}

void View::layoutSubviews() {}

void View::layoutSublayersOfLayer(ca::Layer&) {
  layoutSubviews();
}

cg::Size View::sizeThatFits(const cg::Size&) const {
  return bounds_.size;
}

void View::sizeToFit() {
  const cg::Size size = sizeThatFits(bounds_.size);
  cg::Rect f = frame();
  f.size = size;
  setFrame(f);
}

cg::Size View::intrinsicContentSize() const {
  return {-1, -1};
}

// --- Display ---------------------------------------------------------------------------------

void View::setNeedsDisplay() {
  if (layer_) {
    layer_->setNeedsDisplay();
  } else {
    pendingDisplay_ = true;
  }
}

// The layer redraws all of its content in any case.
void View::setNeedsDisplayInRect(const cg::Rect&) {
  setNeedsDisplay();
}

void View::drawRect(const cg::Rect&) {
  drawRectWasDefault_ = true;
}

namespace {

// Whether nothing visible was drawn into the image.
bool isClear(const cg::Image* image) {
  return !image || image->inkExtent().isEmpty();
}

}  // namespace

// A view whose drawRect is the default one (or which only called it) and drew nothing keeps
// no content, and its bounds changes do not display it again: plain container views cost no
// bitmap. An explicit setNeedsDisplay always displays.
void View::drawLayerInContext(ca::Layer& layer, cg::Context& context) {
  drawRectWasDefault_ = false;
  cg::Context::push(&context);
  drawRect(bounds_);
  cg::Context::pop();
  // Drawn into a snapshot, the target holds other layers too; the layer stays marked and learns
  // at its next display whether it drew anything.
  if (&layer != layer_.get() || layer.isDrawingDirectly()) return;
  // The layer's image was clear before the drawing: if nothing painted, it still is.
  const bool nothing =
      drawRectWasDefault_ && (!context.hasPainted() || isClear(context.image().get()));
  if (nothing) {
    // Let go of the empty content once the display pass is over.
    ns::RunLoop::main().perform([weak = std::weak_ptr<ca::Layer>(layer_)] {
      if (auto l = weak.lock()) l->setContents(nullptr);
    });
  }
  drawsNothing_ = nothing;
}

// --- Hit testing -----------------------------------------------------------------------------

std::shared_ptr<View> View::hitTest(const cg::Point& point, Event* event) {
  if (hidden_ || alpha_ < 0.01 || !userInteractionEnabled_) return nullptr;
  if (!pointInside(point, event)) return nullptr;
  // Front to back. By index, so that an override that changes the subviews cannot invalidate
  // the walk.
  for (std::size_t i = subviews_.size(); i-- > 0;) {
    if (i >= subviews_.size()) continue;
    const std::shared_ptr<View> subview = subviews_[i];
    if (!subview->transform_.isInvertible()) continue;
    if (auto hit = subview->hitTest(subview->fromSuperview(point), event)) return hit;
  }
  return sharedView();
}

bool View::pointInside(const cg::Point& point, Event*) const {
  return bounds_.containsPoint(point);
}

// --- Conversion ------------------------------------------------------------------------------

// A point in this view's bounds maps to its superview by moving the bounds' centre to the
// origin, applying the transform about it, then moving the origin to the view's centre.
cg::Point View::toSuperview(const cg::Point& p) const {
  const cg::Point local(p.x - bounds_.origin.x - bounds_.size.width / 2,
                        p.y - bounds_.origin.y - bounds_.size.height / 2);
  const cg::Point turned = transform_.isIdentity() ? local : transform_.apply(local);
  return {turned.x + center_.x, turned.y + center_.y};
}

cg::Point View::fromSuperview(const cg::Point& p) const {
  const cg::Point offset(p.x - center_.x, p.y - center_.y);
  const cg::Point local = transform_.isIdentity() ? offset : transform_.inverted().apply(offset);
  return {local.x + bounds_.origin.x + bounds_.size.width / 2,
          local.y + bounds_.origin.y + bounds_.size.height / 2};
}

cg::Point View::toRoot(cg::Point p) const {
  for (const View* v = this; v->superview_; v = v->superview_)
    p = v->toSuperview(p);
  return p;
}

cg::Point View::fromRoot(cg::Point p) const {
  // Apply the ancestors top down: collect the chain first.
  const View* chain[64];
  std::vector<const View*> longChain;
  std::size_t n = 0;
  for (const View* v = this; v->superview_; v = v->superview_) {
    if (n < 64) {
      chain[n++] = v;
    } else {
      if (longChain.empty()) longChain.assign(chain, chain + 64);
      longChain.push_back(v);
    }
  }
  if (!longChain.empty()) {
    for (auto it = longChain.rbegin(); it != longChain.rend(); ++it)
      p = (*it)->fromSuperview(p);
    return p;
  }
  while (n > 0)
    p = chain[--n]->fromSuperview(p);
  return p;
}

cg::Point View::convertPointToView(const cg::Point& point, const View* view) const {
  if (view == this) return point;
  if (view && view->superview_ == this) return view->fromSuperview(point);
  if (view && superview_ == view) return toSuperview(point);
  const cg::Point inRoot = toRoot(point);
  return view ? view->fromRoot(inRoot) : inRoot;
}

cg::Point View::convertPointFromView(const cg::Point& point, const View* view) const {
  if (view) return view->convertPointToView(point, this);
  return fromRoot(point);
}

namespace {

template <typename Convert>
cg::Rect convertRect(const cg::Rect& rect, Convert convert) {
  if (rect.isNull()) return rect;
  const cg::Rect r = rect.standardized();
  const cg::Point corners[4] = {
      convert(cg::Point(r.minX(), r.minY())), convert(cg::Point(r.maxX(), r.minY())),
      convert(cg::Point(r.minX(), r.maxY())), convert(cg::Point(r.maxX(), r.maxY()))};
  double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const auto& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

cg::Rect View::convertRectToView(const cg::Rect& rect, const View* view) const {
  return convertRect(rect, [&](const cg::Point& p) { return convertPointToView(p, view); });
}

cg::Rect View::convertRectFromView(const cg::Rect& rect, const View* view) const {
  return convertRect(rect, [&](const cg::Point& p) { return convertPointFromView(p, view); });
}

// --- Gesture recognizers ---------------------------------------------------------------------

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  if (!recognizer) return;
  if (std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer) !=
      gestureRecognizers_.end()) {
    return;
  }
  gestureRecognizers_.push_back(recognizer);
  gestureRecognizerDidMoveToView(*recognizer, this);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
  auto it = std::find_if(gestureRecognizers_.begin(), gestureRecognizers_.end(),
                         [&](const auto& r) { return r.get() == recognizer; });
  if (it == gestureRecognizers_.end()) return;
  const std::shared_ptr<GestureRecognizer> keep = *it;
  gestureRecognizers_.erase(it);
  gestureRecognizerDidMoveToView(*keep, nullptr);
}

// --- Responder -------------------------------------------------------------------------------

std::shared_ptr<Responder> View::nextResponder() const {
  return superview_ ? superview_->weak_from_this().lock() : nullptr;
}

}  // namespace plat::ui
