#pragma once

#include <memory>
#include <vector>

#include "platform/formsui/ViewRenderer.h"

namespace plat::ui {
class Label;
}  // namespace plat::ui

namespace xf {

// A page: an opaque white view whose content fills it.
class PageRenderer : public ViewRenderer {
 protected:
  void OnElementChanged(const ElementChangedEventArgs& e) override;
  std::vector<std::shared_ptr<View>> VisualChildren() const override;
};

// A layout's children: a stack layout stacks them along its orientation at the sizes they ask
// for (spaced kSpacing apart, each filling the other direction); a content view's content and
// the children of any other layout fill it.
class LayoutRenderer : public ViewRenderer {
 public:
  static constexpr double kSpacing = 6;

 protected:
  std::vector<std::shared_ptr<View>> VisualChildren() const override;
  void LayoutChildren(const plat::cg::Rect& bounds) override;
};

// A label: the platform's label with the element's text, colour, size and attributes.
class LabelRenderer : public ViewRenderer {
 protected:
  void OnElementChanged(const ElementChangedEventArgs& e) override;
  void OnElementPropertyChanged(RefObject& sender, const PropertyChangedEventArgs& e) override;

 private:
  void Update();
  std::shared_ptr<plat::ui::Label> label_;
};

// The platform's start-up for forms applications.
class Forms {
 public:
  // Registers the renderers above for pages, layouts and labels, and the empty ViewRenderer for
  // every other view, with RendererRegistry. Once per process; repeating it changes nothing, and
  // renderers registered later for a class win over these.
  static void Init();
  static bool IsInitialized();
};

}  // namespace xf
