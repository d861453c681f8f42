/*
 * Unwraps engine proxies into the platform objects they hold. ArrayOf builds on PlainObjectOf, and
 * both return pointers that share ownership with the proxy.
 */
#include "renderer/core/NativeViews.h"

#include "binding/NSObject.h"
#include "platform/foundation/Array.h"
#include "platform/ui/View.h"

namespace Kestrune::KrChart::XForms::iOS {

std::shared_ptr<plat::ui::View> ViewOf(const proxy::UIView* view) {
  return view ? view->NativeView() : nullptr;
}

std::shared_ptr<plat::ns::Object> PlainObjectOf(const std::shared_ptr<proxy::NSObject>& object) {
  auto* plain = object ? object->NativeObject().get() : nullptr;
  if (!plain) return nullptr;
  // Aliasing constructor: the pointer leads to the engine object, but the reference it counts is
  // the proxy's, so no second owner of the engine object arises.
  return std::shared_ptr<plat::ns::Object>(object, plain);
}

std::shared_ptr<plat::ns::Array> ArrayOf(const std::shared_ptr<proxy::NSMutableArray>& array) {
  auto plain = PlainObjectOf(array);
  auto* engineArray = dynamic_cast<plat::ns::Array*>(plain.get());
  if (!engineArray) return nullptr;
  return std::shared_ptr<plat::ns::Array>(plain, engineArray);
}

}  // namespace Kestrune::KrChart::XForms::iOS
