/*
 * Ties an element to its renderer through an attached property, so that asking again for the same
 * element finds the renderer already showing it. Creation and storing are separate steps:
 * CreateRenderer leaves the slot alone, and GetOrCreateRenderer fills it.
 */
#include "platform/formsui/Platform.h"

#include "platform/forms/Element.h"
#include "platform/forms/Services.h"
#include "platform/formsui/ViewRenderer.h"

namespace xf {

const BindableProperty Platform::RendererProperty =
    BindableProperty::Create<Platform, std::shared_ptr<RefObject>>("Renderer", nullptr);

std::shared_ptr<ViewRenderer> Platform::GetRenderer(const BindableObject& bindable) {
  // The slot is typed as a plain RefObject, so the cast turns anything else stored there into
  // null.
  return std::dynamic_pointer_cast<ViewRenderer>(bindable.GetValue(RendererProperty).Ref());
}

void Platform::SetRenderer(BindableObject& bindable, std::shared_ptr<ViewRenderer> renderer) {
  if (renderer) {
    bindable.SetValue(RendererProperty, Object(std::move(renderer)));
  } else {
    bindable.ClearValue(RendererProperty);
  }
}

std::shared_ptr<ViewRenderer> Platform::CreateRenderer(Element& element) {
  auto renderer =
      std::dynamic_pointer_cast<ViewRenderer>(RendererRegistry::CreateRenderer(element));
  if (!renderer) renderer = std::make_shared<ViewRenderer>();
  // shared_from_this requires the element to be owned by a shared_ptr already.
  renderer->SetElement(std::static_pointer_cast<Element>(element.shared_from_this()));
  return renderer;
}

std::shared_ptr<ViewRenderer> Platform::GetOrCreateRenderer(Element& element) {
  // A disposed renderer takes no element any more, so one found in the slot is replaced.
  if (auto renderer = GetRenderer(element); renderer && !renderer->IsDisposed()) return renderer;
  auto renderer = CreateRenderer(element);
  SetRenderer(element, renderer);
  return renderer;
}

}  // namespace xf
