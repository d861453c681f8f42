/*
 * Maintains the element tree: adding a child links both directions and passes the binding context
 * down, and removing it undoes the links. Layouts also keep a typed list of their views, while
 * content holders and the application swap a single child by removing the old one before adding
 * the new. Name lookup climbs the parents until it meets a name scope.
 */
#include "platform/forms/Element.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/NameScope.h"

namespace xf {

std::shared_ptr<RefObject> Element::FindByName(std::string_view name) const {
  // The nearest scope decides alone: a name it lacks is not sought further up.
  if (nameScope_) return nameScope_->Find(name);
  auto parent = parent_.lock();
  return parent ? parent->FindByName(name) : nullptr;
}

void Element::AddLogicalChild(const std::shared_ptr<Element>& child) {
  if (!child) throw ArgumentException("child must not be null");
  if (auto old = child->Parent()) old->RemoveLogicalChild(child);
  children_.push_back(child);
  // shared_from_this needs this parent to be owned by a shared_ptr already, so children cannot be
  // added in its constructor.
  child->parent_ = std::static_pointer_cast<Element>(shared_from_this());
  child->SetInheritedBindingContext(BindingContext());
  child->RefreshHolds();  // what reached back into its new tree is held weakly now
}

void Element::RemoveLogicalChild(const std::shared_ptr<Element>& child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  child->parent_.reset();
  child->RefreshHolds();
}

void Element::ForEachHeld(const std::function<void(BindableObject&)>& visit) {
  BindableObject::ForEachHeld(visit);
  // A copy: a visit may change the children.
  const auto children = children_;
  for (const auto& child : children)
    visit(*child);
}

void Element::OnBindingContextChanged() {
  // Indexing with a fresh size each time tolerates a call that changes children_, which could
  // invalidate iterators.
  for (size_t i = 0; i < children_.size(); ++i)
    children_[i]->SetInheritedBindingContext(BindingContext());
  BindableObject::OnBindingContextChanged();
}

const BindableProperty View::WidthRequestProperty =
    BindableProperty::Create<View, double>("WidthRequest", -1.0);
const BindableProperty View::HeightRequestProperty =
    BindableProperty::Create<View, double>("HeightRequest", -1.0);

SizeRequest View::Measure(double widthConstraint, double heightConstraint) {
  return OnMeasure(widthConstraint, heightConstraint);
}

// Ignores the constraints. With a width request of 120 and no height request (-1), the result is
// 120 by 0.
SizeRequest View::OnMeasure(double, double) {
  Size size{std::max(0.0, WidthRequest()), std::max(0.0, HeightRequest())};
  return SizeRequest{size, size};
}

void Layout::Add(const std::shared_ptr<View>& view) {
  // Goes first so that a null view throws before views_ changes.
  AddLogicalChild(view);
  views_.push_back(view);
}

void Layout::Remove(const std::shared_ptr<View>& view) {
  auto it = std::find(views_.begin(), views_.end(), view);
  if (it == views_.end()) return;
  views_.erase(it);
  RemoveLogicalChild(view);
}

void ContentView::SetContent(const std::shared_ptr<View>& view) {
  // content_ still owns the old view while it is being removed. A null view just clears the
  // content.
  if (content_) Remove(content_);
  content_ = view;
  if (view) Add(view);
}

void Page::SetContent(const std::shared_ptr<View>& view) {
  if (content_) RemoveLogicalChild(content_);
  content_ = view;
  if (view) AddLogicalChild(view);
}

// Weak, so something else must own the application or Current() returns null.
std::weak_ptr<Application> Application::current_;

void Application::SetMainPage(const std::shared_ptr<Page>& page) {
  if (mainPage_) RemoveLogicalChild(mainPage_);
  mainPage_ = page;
  if (page) AddLogicalChild(page);
}

}  // namespace xf
