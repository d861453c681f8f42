#include "binding/NSObject.h"

#include <unordered_map>

#include "binding/NativeMessaging.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/Color.h"

namespace Kestrune::KrChart::iOS {

namespace {

// Engine object identity -> its live proxy. A proxy enters at construction and leaves when it
// is disposed or destroyed, and it keeps its engine object alive in between, so an entry never
// outlives its engine object and no new object at a recycled address can find it. The table
// itself keeps nothing alive. It lives for the process: proxies may outlive static destruction.
std::unordered_map<const void*, NSObject*>& Table() {
  static auto* table = new std::unordered_map<const void*, NSObject*>();
  return *table;
}

void Enter(const void* identity, NSObject* proxy) {
  if (identity) Table()[identity] = proxy;
}

void Leave(const void* identity, const NSObject* proxy) {
  if (!identity) return;
  auto& table = Table();
  auto found = table.find(identity);
  if (found != table.end() && found->second == proxy) table.erase(found);
}

}  // namespace

NSObject::NSObject(WrapTag, NativeHandle handle) : NSObject(detail::Native{std::move(handle)}) {}

NSObject::NSObject(detail::Native native)
    : handle_(std::move(native.handle)),
      link_(native.link),
      superDispatch_(native.link != nullptr) {
  if (link_) link_->Attach(this);
  Enter(handle_.identity, this);
}

NSObject::~NSObject() {
  Release();
}

void NSObject::Release() noexcept {
  // The trampoline lives inside the engine object, which may go with the handle: a disposed
  // proxy must not reach it again from its destructor.
  if (link_) link_->Detach();
  link_ = nullptr;
  Leave(handle_.identity, this);
  handle_ = {};
}

void NSObject::Dispose() {
  if (!HasHandle()) return;
  Release();
  disposed_ = true;
  ClearKeptSlots();
}

std::shared_ptr<plat::ns::Object> NSObject::NativeObject() const {
  if (!handle_.object || !handle_.plainObject) return nullptr;
  return std::shared_ptr<plat::ns::Object>(handle_.object, handle_.plainObject);
}

std::shared_ptr<plat::ui::View> UIView::NativeView() const {
  return std::static_pointer_cast<plat::ui::View>(detail::Access::Handle(*this).object);
}

std::shared_ptr<plat::ca::Layer> CALayer::NativeLayer() const {
  return std::static_pointer_cast<plat::ca::Layer>(detail::Access::Handle(*this).object);
}

std::shared_ptr<plat::ns::Array> NSMutableArray::NativeArray() const {
  return std::dynamic_pointer_cast<plat::ns::Array>(NativeObject());
}

std::string NSObject::className() const {
  return "NSObject";
}

std::any NSObject::ValueForKey(const std::string& key) {
  throw UndefinedKeyException(className(), key);
}

void NSObject::SetValueForKey(const std::any&, const std::string& key) {
  throw UndefinedKeyException(className(), key);
}

namespace detail {

std::shared_ptr<NSObject> LiveProxy(const void* identity) {
  if (!identity) return nullptr;
  auto& table = Table();
  auto found = table.find(identity);
  if (found == table.end()) return nullptr;
  NSObject* proxy = found->second;
  // A proxy being destroyed (or not owned by a shared pointer) cannot be handed out.
  auto owner = proxy->weak_from_this().lock();
  if (!owner) return nullptr;
  return std::shared_ptr<NSObject>(owner, proxy);
}

std::size_t IdentityTableSize() {
  return Table().size();
}

std::shared_ptr<NSObject> WrapDeepest(const std::shared_ptr<plat::ns::Object>& object) {
  if (!object) return nullptr;
  if (auto live = LiveProxy(IdentityOf(object.get()))) return live;
  if (auto made = MakeDeepestProxy(object)) return made;
  // An object of no bound class still crosses as an object.
  return std::make_shared<NSObject>(WrapTag{}, MakeHandle<plat::ns::Object>(object));
}

plat::ns::Value UnwrapValue(const plat::ns::Value& value) {
  auto proxy = value.objectAs<NSObject>();
  if (!proxy) return value;
  const auto& handle = Access::Handle(*proxy);
  if (!handle.plainObject) return plat::ns::Value();
  return plat::ns::Value::object(
      std::shared_ptr<plat::ns::Object>(handle.object, handle.plainObject));
}

plat::ns::Value OutObject(const plat::ns::Value& value) {
  if (!value.isObject() || value.objectAs<NSObject>()) return value;
  return plat::ns::Value::object(WrapDeepest(value.objectValue()));
}

std::shared_ptr<UIColor> OutColor(const plat::cg::ColorRef& color) {
  return color ? std::make_shared<UIColor>(color) : nullptr;
}

}  // namespace detail

}  // namespace Kestrune::KrChart::iOS
