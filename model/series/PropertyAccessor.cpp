/*
 * Reads and writes properties and calls methods through callers that are built once and then
 * reused. A lookup goes from an object's runtime type and a name to the type registry, and the
 * answer is kept for later lookups. The tables and the maker of method callers are shared by the
 * whole process, created on first use and replaceable.
 */
#include "model/series/PropertyAccessor.h"

namespace Kestrune::KrChart::XForms {

MethodCaller::MethodCaller(const xf::MethodInfo& method)
    : name_(method.Name), invoker_(method.Invoker) {}

MethodCaller::MethodCaller(std::string name, Invoker invoker)
    : name_(std::move(name)), invoker_(std::move(invoker)) {}

xf::Object MethodCaller::Invoke(xf::RefObject* target,
                                const std::vector<xf::Object>& arguments) const {
  return invoker_(target, arguments);
}

// Keeps a reference to the property description, which must therefore outlive the accessor. A
// property without a setter leaves the writer null, and SetValue tests for that.
PropertyAccessor::PropertyAccessor(const xf::PropertyInfo& property)
    : property_(property), reader_(property.Getter) {
  if (property.Setter) {
    auto setter = property.Setter;
    writer_ = std::make_unique<MethodCaller>(
        "set_" + property.Name,
        [setter](xf::RefObject* target, const std::vector<xf::Object>& args) {
          // The check must come before args[0], which does not exist in an empty list.
          if (args.size() != 1) throw xf::ArgumentException("Parameter count mismatch.");
          setter(target, args[0]);
          return xf::Object();
        });
  }
}

xf::Object PropertyAccessor::GetValue(const xf::RefObject& instance) const {
  if (!reader_)
    throw xf::InvalidOperationException("The property '" + property_.Name +
                                        "' has no readable getter.");
  // A static property belongs to no instance, so its getter receives null.
  return reader_(property_.IsStatic ? nullptr : &instance);
}

void PropertyAccessor::SetValue(xf::RefObject& instance, const xf::Object& value) const {
  if (!writer_)
    throw xf::InvalidOperationException("The property '" + property_.Name + "' cannot be written.");
  writer_->Invoke(&instance, {value});
}

const PropertyAccessor* PropertyAccessorTable::Find(const xf::RefObject& instance,
                                                    std::string_view name) {
  const std::type_index type = typeid(instance);
  // The view key lets the probe run without building a string.
  auto it = byTypeAndName_.find(KeyView{type, name});
  // The stored pointer may be null, which records that an earlier search found nothing.
  if (it != byTypeAndName_.end()) return it->second;
  const xf::Type* registered = xf::TypeRegistry::TypeOf(instance);
  const xf::PropertyInfo* info = registered ? registered->GetProperty(name) : nullptr;
  const PropertyAccessor* accessor = info ? &Get(info) : nullptr;
  // Misses are stored as well. Reading one name from 100 objects of the same type searches the
  // registry once and then hits this map 99 times, even if the property does not exist. A property
  // registered after a miss stays unseen by this table. The key owns its copy of the name, since
  // the caller's view may not last.
  byTypeAndName_.emplace(Key{type, std::string(name)}, accessor);
  return accessor;
}

std::unique_ptr<PropertyAccessor> PropertyAccessorTable::Create(
    const xf::PropertyInfo* const& property) {
  return std::make_unique<PropertyAccessor>(*property);
}

std::unique_ptr<MethodCaller> MethodCallerMaker::Create(const xf::MethodInfo& method) {
  return std::make_unique<MethodCaller>(method);
}

std::unique_ptr<MethodCaller> MethodCallerTable::Create(const xf::MethodInfo* const& method) {
  // The maker is asked only when a method is first requested, so replacing it does not change
  // callers already in the table. Property writers do not go through it.
  return AccessorMakers::Maker().Create(*method);
}

namespace {
struct TableSlots {
  std::unique_ptr<PropertyAccessorTable> properties = std::make_unique<PropertyAccessorTable>();
  std::unique_ptr<MethodCallerTable> methods = std::make_unique<MethodCallerTable>();
};
TableSlots& Tables() {
  static TableSlots slots;
  return slots;
}
}  // namespace

PropertyAccessorTable& AccessorTables::PropertyAccessors() {
  return *Tables().properties;
}

MethodCallerTable& AccessorTables::MethodCallers() {
  return *Tables().methods;
}

void AccessorTables::SetPropertyAccessors(std::unique_ptr<PropertyAccessorTable> table) {
  // Ignoring null keeps the slot filled, so PropertyAccessors can dereference it without a check.
  if (table) Tables().properties = std::move(table);
}

void AccessorTables::SetMethodCallers(std::unique_ptr<MethodCallerTable> table) {
  if (table) Tables().methods = std::move(table);
}

namespace {
std::unique_ptr<MethodCallerMaker>& MakerSlot() {
  static std::unique_ptr<MethodCallerMaker> maker = std::make_unique<MethodCallerMaker>();
  return maker;
}
}  // namespace

MethodCallerMaker& AccessorMakers::Maker() {
  return *MakerSlot();
}

void AccessorMakers::SetMaker(std::unique_ptr<MethodCallerMaker> maker) {
  if (maker) MakerSlot() = std::move(maker);
}

}  // namespace Kestrune::KrChart::XForms
