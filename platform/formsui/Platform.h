#pragma once

#include <memory>

#include "platform/forms/BindableProperty.h"

namespace xf {

class BindableObject;
class Element;
class ViewRenderer;

// Where a view's renderer lives: an attached property of the element (any bindable object can
// hold it), set by the factory below. The slot holds the renderer; disposing the renderer
// empties it.
class Platform {
 public:
  static const BindableProperty RendererProperty;

  // The renderer in the slot, or null (also when the slot holds something that is no renderer).
  static std::shared_ptr<ViewRenderer> GetRenderer(const BindableObject& bindable);
  static void SetRenderer(BindableObject& bindable, std::shared_ptr<ViewRenderer> renderer);

  // A new renderer for the element, showing it: the one registered with RendererRegistry for its
  // class (the closest registration), or a plain ViewRenderer, which shows an empty view, when
  // none is registered or the factory answers no renderer. Not stored in the slot.
  static std::shared_ptr<ViewRenderer> CreateRenderer(Element& element);
  // The renderer in the element's slot; made with CreateRenderer and stored there when the slot
  // is empty.
  static std::shared_ptr<ViewRenderer> GetOrCreateRenderer(Element& element);
};

}  // namespace xf
