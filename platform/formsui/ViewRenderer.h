#pragma once

#include <memory>
#include <vector>

#include "platform/forms/Element.h"
#include "platform/graphics/Geometry.h"

namespace plat::ui {
class Event;
class View;
}  // namespace plat::ui

namespace xf {

class RendererView;

// The element a renderer showed and the one it shows now (either may be null).
struct ElementChangedEventArgs {
  std::shared_ptr<Element> OldElement;
  std::shared_ptr<Element> NewElement;
};

// Shows one element of the forms tree in the native view tree. The renderer owns a native view
// that stands for the element (NativeView(), placed and sized by the parent's renderer) and may
// install a native control in it that fills it (Control()); the renderers of the element's
// visual children (a page's content, a layout's children) are made through the platform's
// factory and their native views placed above the control.
//
// Subclasses override the hooks: OnElementChanged when an element arrives or leaves,
// OnElementPropertyChanged for each property change of the element, Dispose(bool) to let go of
// what they made, HitTest to decide which native view takes a touch inside the native view.
//
// A renderer and its element hold each other (the element through its renderer slot, see
// Platform): Dispose() breaks the cycle, and disposes the child renderers with it.
class ViewRenderer : public RefObject {
 public:
  ViewRenderer();
  ~ViewRenderer() override;

  const std::shared_ptr<xf::Element>& Element() const { return element_; }
  // Shows another element: the old one is let go (its property changes no longer heard, its
  // renderer slot emptied when it holds this renderer), then
  // OnElementChanged runs with both, and the new one's property changes are heard from then on.
  // The same element again changes nothing; a disposed renderer takes none.
  void SetElement(std::shared_ptr<xf::Element> element);

  // The native view that stands for the element; made with the renderer.
  std::shared_ptr<plat::ui::View> NativeView() const;
  // The native control installed with SetNativeControl, or null.
  const std::shared_ptr<plat::ui::View>& Control() const { return control_; }

  // The size the element asks for within the constraints (infinity: none): the element's own
  // measure where it requests a size, else what the control needs (its sizeThatFits).
  virtual SizeRequest GetDesiredSize(double widthConstraint, double heightConstraint);

  // Which native view takes a touch at a point of the native view's coordinates. The default is
  // the native view's own hit test (the deepest view that takes touches, this one included).
  virtual std::shared_ptr<plat::ui::View> HitTest(const plat::cg::Point& point,
                                                  plat::ui::Event* event);

  // The renderers of the visual children, in order.
  const std::vector<std::shared_ptr<ViewRenderer>>& ChildRenderers() const { return children_; }

  // Lets go of the element (clearing its renderer slot), the child renderers (disposed) and the
  // native views; runs Dispose(true) once. Harmless when repeated.
  void Dispose();
  bool IsDisposed() const { return disposed_; }

 protected:
  virtual void OnElementChanged(const ElementChangedEventArgs& e);
  virtual void OnElementPropertyChanged(RefObject& sender, const PropertyChangedEventArgs& e);
  // With disposing true from Dispose(). The base lets go of the control.
  virtual void Dispose(bool disposing);

  // Installs the native control: it fills the native view, beneath the children's views. A new
  // control replaces the old one; null removes it.
  void SetNativeControl(std::shared_ptr<plat::ui::View> control);

  // The visual children of the element (none by default): a page's content, a layout's views.
  virtual std::vector<std::shared_ptr<View>> VisualChildren() const;
  // Places the children's native views in the native view's bounds (the default: each fills
  // them), after the element's Layout has been given the same rectangles.
  virtual void LayoutChildren(const plat::cg::Rect& bounds);
  // Makes, keeps or disposes child renderers so that they match VisualChildren().
  void SyncChildren();
  // The native view's own hit test, without this renderer's.
  std::shared_ptr<plat::ui::View> NativeHitTest(const plat::cg::Point& point,
                                                plat::ui::Event* event);
  // Places one child (its element's Layout and its native view's frame).
  static void PlaceChild(ViewRenderer& child, const plat::cg::Rect& frame);

 private:
  friend class RendererView;
  void HandlePropertyChanged(RefObject& sender, const PropertyChangedEventArgs& e);
  void LayoutNativeView();

  std::shared_ptr<xf::Element> element_;
  std::shared_ptr<RendererView> nativeView_;
  std::shared_ptr<plat::ui::View> control_;
  std::vector<std::shared_ptr<ViewRenderer>> children_;
  bool disposed_ = false;
};

}  // namespace xf
