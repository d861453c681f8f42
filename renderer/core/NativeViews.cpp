#include "renderer/core/NativeViews.h"

#include "binding/NSObject.h"
#include "platform/foundation/Array.h"
#include "platform/ui/View.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {
// The binding keeps a view proxy's engine object as the platform view it is, but answers it
// only to its own classes; a class derived from the proxy root may name the member.
struct HandleAccess : proxy::UIView {
  static void* Raw(const proxy::NSObject& object) { return (object.*(&HandleAccess::RawHandle))(); }
};
}  // namespace

std::shared_ptr<plat::ui::View> ViewOf(const proxy::UIView* view) {
  if (!view || !view->HasHandle()) return nullptr;
  auto* raw = static_cast<plat::ui::View*>(HandleAccess::Raw(*view));
  if (!raw) return nullptr;
  return std::static_pointer_cast<plat::ui::View>(raw->shared_from_this());
}

std::shared_ptr<plat::ns::Object> PlainObjectOf(const std::shared_ptr<proxy::NSObject>& object) {
  if (!object || !object->HasHandle()) return nullptr;
  // A proxy rooted in a plain object keeps its engine object as that plain object.
  auto* plain = static_cast<plat::ns::Object*>(HandleAccess::Raw(*object));
  if (!plain) return nullptr;
  return std::shared_ptr<plat::ns::Object>(object, plain);
}

std::shared_ptr<plat::ns::Array> ArrayOf(const std::shared_ptr<proxy::NSMutableArray>& array) {
  auto plain = PlainObjectOf(array);
  auto* engineArray = dynamic_cast<plat::ns::Array*>(plain.get());
  if (!engineArray) return nullptr;
  return std::shared_ptr<plat::ns::Array>(plain, engineArray);
}

}  // namespace Kestrune::KrChart::XForms::iOS
