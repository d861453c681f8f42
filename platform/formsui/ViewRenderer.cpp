/*
 * Keeps a tree of native views in step with a tree of forms elements. Giving a renderer an element
 * runs OnElementChanged, which makes renderers for the visual children through Platform; each
 * native layout pass then calls back into the renderer, which matches the children again and
 * places them. Touches take the same way back, from the native view to the renderer's HitTest. The
 * renderer owns its native view while the view refers back weakly, and disposal ends the link for
 * good.
 */
#include "platform/formsui/ViewRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/formsui/Platform.h"
#include "platform/ui/View.h"

namespace xf {

// The native view of a renderer: its layout and hit test are the renderer's.
class RendererView : public plat::ui::View {
 public:
  explicit RendererView(std::weak_ptr<ViewRenderer> owner) : owner_(std::move(owner)) {
    setOpaque(false);
  }

  void layoutSubviews() override {
    if (auto owner = owner_.lock()) owner->LayoutNativeView();
  }

  std::shared_ptr<plat::ui::View> hitTest(const plat::cg::Point& point,
                                          plat::ui::Event* event) override {
    if (auto owner = owner_.lock()) return owner->HitTest(point, event);
    return View::hitTest(point, event);
  }

  std::shared_ptr<plat::ui::View> baseHitTest(const plat::cg::Point& point,
                                              plat::ui::Event* event) {
    return View::hitTest(point, event);
  }

  // Cuts the link to the renderer, after which layout does nothing and hit tests use the plain
  // view behaviour.
  void forget() { owner_.reset(); }

 private:
  std::weak_ptr<ViewRenderer> owner_;
};

ViewRenderer::ViewRenderer() = default;

ViewRenderer::~ViewRenderer() {
  if (nativeView_) nativeView_->forget();
}

std::shared_ptr<plat::ui::View> ViewRenderer::NativeView() const {
  // The view is made on first use because shared_from_this does not work inside the constructor.
  // After disposal none is made, so a renderer disposed before its first use answers null.
  if (!nativeView_ && !disposed_) {
    auto self = std::const_pointer_cast<ViewRenderer>(
        std::static_pointer_cast<const ViewRenderer>(shared_from_this()));
    const_cast<ViewRenderer*>(this)->nativeView_ = std::make_shared<RendererView>(self);
  }
  return nativeView_;
}

void ViewRenderer::SetElement(std::shared_ptr<xf::Element> element) {
  if (disposed_ || element == element_) return;
  // The old element's slot may hold the last reference to this renderer, and emptying it would
  // otherwise destroy the renderer in the middle of this method.
  auto keepAlive = std::static_pointer_cast<ViewRenderer>(shared_from_this());
  auto old = std::move(element_);
  if (old) {
    old->PropertyChanged().Remove(this, &ViewRenderer::HandlePropertyChanged);
    // The old element must not name a renderer that shows something else.
    if (Platform::GetRenderer(*old).get() == this) Platform::SetRenderer(*old, nullptr);
  }
  // Set before the hook runs, because VisualChildren and the subclasses read Element().
  element_ = element;
  OnElementChanged(ElementChangedEventArgs{old, element});
  // The hook may itself have changed the element or disposed this renderer. Subscribing only if
  // the element is still the same avoids a second subscription or one that disposal no longer
  // removes.
  if (element_ && element_ == element) {
    element_->PropertyChanged().Add(this, &ViewRenderer::HandlePropertyChanged);
  }
}

void ViewRenderer::HandlePropertyChanged(RefObject& sender, const PropertyChangedEventArgs& e) {
  if (disposed_) return;
  OnElementPropertyChanged(sender, e);
}

void ViewRenderer::OnElementChanged(const ElementChangedEventArgs&) {
  SyncChildren();
  if (auto view = NativeView()) view->setNeedsLayout();
}

void ViewRenderer::OnElementPropertyChanged(RefObject&, const PropertyChangedEventArgs&) {}

void ViewRenderer::SetNativeControl(std::shared_ptr<plat::ui::View> control) {
  if (control == control_) return;
  // Reads nativeView_ directly, so that removing a control never creates a view. A control that
  // has since moved to another parent is left there.
  if (control_ && control_->superviewPointer() == nativeView_.get())
    control_->removeFromSuperview();
  control_ = std::move(control);
  if (!control_) return;
  auto view = NativeView();
  if (!view) return;
  control_->setFrame(view->bounds());
  // Index 0 puts the control beneath children that were added earlier.
  view->insertSubviewAtIndex(control_, 0);
}

std::vector<std::shared_ptr<View>> ViewRenderer::VisualChildren() const {
  return {};
}

void ViewRenderer::SyncChildren() {
  if (disposed_) return;
  const auto wanted = VisualChildren();
  std::vector<std::shared_ptr<ViewRenderer>> next;
  next.reserve(wanted.size());
  for (const auto& child : wanted) {
    if (!child) continue;
    auto renderer = Platform::GetOrCreateRenderer(*child);
    if (renderer) next.push_back(std::move(renderer));
  }
  // Each layout pass comes through here, so an unchanged list must end the work: going on would
  // re-add the views and request another layout every time.
  if (next == children_) return;
  auto view = NativeView();
  // Children that left: their renderers go with them (they were made for this place).
  for (const auto& old : children_) {
    if (std::find(next.begin(), next.end(), old) != next.end()) continue;
    if (auto native = old->NativeView(); native && native->superviewPointer() == view.get())
      native->removeFromSuperview();
    // Disposing also empties the child element's slot, so the element gets a new renderer if it is
    // shown again.
    old->Dispose();
  }
  children_ = std::move(next);
  for (const auto& child : children_) {
    if (auto native = child->NativeView()) view->addSubview(native);  // in order, on top
  }
  view->setNeedsLayout();
}

void ViewRenderer::LayoutNativeView() {
  if (disposed_) return;
  auto view = NativeView();
  const plat::cg::Rect bounds = view->bounds();
  if (control_) control_->setFrame(bounds);
  // Children are matched before they are placed, so one added to the element since the last pass
  // is laid out in this one.
  SyncChildren();
  LayoutChildren(bounds);
}

void ViewRenderer::PlaceChild(ViewRenderer& child, const plat::cg::Rect& frame) {
  if (auto view = std::dynamic_pointer_cast<View>(child.Element())) {
    view->Layout(Rectangle{frame.origin.x, frame.origin.y, frame.size.width, frame.size.height});
  }
  if (auto native = child.NativeView()) native->setFrame(frame);
}

void ViewRenderer::LayoutChildren(const plat::cg::Rect& bounds) {
  for (const auto& child : children_)
    PlaceChild(*child, bounds);
}

SizeRequest ViewRenderer::GetDesiredSize(double widthConstraint, double heightConstraint) {
  SizeRequest request;
  auto view = std::dynamic_pointer_cast<View>(element_);
  if (view) request = view->Measure(widthConstraint, heightConstraint);
  if (control_) {
    // An unlimited or negative side reaches the control as 0, since sizeThatFits is never handed
    // infinity here.
    const double w = std::isfinite(widthConstraint) ? std::max(0.0, widthConstraint) : 0;
    const double h = std::isfinite(heightConstraint) ? std::max(0.0, heightConstraint) : 0;
    const plat::cg::Size fits = control_->sizeThatFits({w, h});
    // A requested side wins over what the control needs.
    const bool widthAsked = view && view->WidthRequest() >= 0;
    const bool heightAsked = view && view->HeightRequest() >= 0;
    // With WidthRequest 100, no height request and a control that fits 80 by 20, the width stays
    // as Measure gave it and the height becomes 20.
    if (!widthAsked && std::isfinite(fits.width)) request.Request.Width = fits.width;
    if (!heightAsked && std::isfinite(fits.height)) request.Request.Height = fits.height;
    request.Minimum = request.Request;
  }
  return request;
}

std::shared_ptr<plat::ui::View> ViewRenderer::NativeHitTest(const plat::cg::Point& point,
                                                            plat::ui::Event* event) {
  if (!nativeView_) return nullptr;
  // Calling hitTest here would lead back to HitTest and recurse without end; baseHitTest goes
  // straight to the plain view's test.
  return nativeView_->baseHitTest(point, event);
}

std::shared_ptr<plat::ui::View> ViewRenderer::HitTest(const plat::cg::Point& point,
                                                      plat::ui::Event* event) {
  return NativeHitTest(point, event);
}

void ViewRenderer::Dispose() {
  if (disposed_) return;
  // Emptying the slot below can drop the last outside reference. Locking the weak pointer gives
  // null rather than an exception if no shared_ptr owns the renderer.
  auto keepAlive = weak_from_this().lock();
  // The hook runs before the flag is set and the element released, so overrides can still reach
  // Element(), the children and the native view.
  Dispose(true);
  disposed_ = true;
  for (const auto& child : children_)
    child->Dispose();
  children_.clear();
  if (element_) {
    element_->PropertyChanged().Remove(this, &ViewRenderer::HandlePropertyChanged);
    if (Platform::GetRenderer(*element_).get() == this) Platform::SetRenderer(*element_, nullptr);
    element_.reset();
  }
  if (nativeView_) {
    // Forgetting comes first, so that nothing triggered by the removal calls back into the
    // disposed renderer.
    nativeView_->forget();
    nativeView_->removeFromSuperview();
  }
}

void ViewRenderer::Dispose(bool) {
  SetNativeControl(nullptr);
}

}  // namespace xf
