/*
 * Holds the table of type records and answers lookups by id, name, namespace or live object. The
 * builder fills records through Ensure, AddProperty, AddMethod and SetBase; member lookups then
 * climb from a record to its base through the table. A second map caches the answers for
 * unregistered classes and is emptied whenever a class or base is registered.
 */
#include "platform/forms/TypeRegistry.h"

#include <memory>

namespace xf {

namespace {
std::unordered_map<std::type_index, std::unique_ptr<Type>>& Types() {
  static std::unordered_map<std::type_index, std::unique_ptr<Type>> types;
  return types;
}

std::unordered_map<std::type_index, const Type*>& Nearest() {
  static std::unordered_map<std::type_index, const Type*> nearest;
  return nearest;
}
}  // namespace

// A base of void marks the root, which ends every loop that climbs the chain.
const Type* Type::BaseType() const {
  if (base_ == std::type_index(typeid(void))) return nullptr;
  return TypeRegistry::Find(base_);
}

bool Type::IsSubclassOf(const Type& other) const {
  for (const Type* t = BaseType(); t; t = t->BaseType())
    if (t == &other) return true;
  return false;
}

// A non-public match does not end the search when only public members are wanted: a public member
// of that name in a base is still found.
const PropertyInfo* Type::GetProperty(std::string_view name, bool includeNonPublic) const {
  for (const Type* t = this; t; t = t->BaseType()) {
    auto it = t->propertyByName_.find(std::string(name));
    if (it != t->propertyByName_.end() && (includeNonPublic || it->second->IsPublic))
      return it->second;
  }
  return nullptr;
}

const MethodInfo* Type::GetMethod(std::string_view name, bool includeNonPublic) const {
  for (const Type* t = this; t; t = t->BaseType()) {
    auto it = t->methodByName_.find(std::string(name));
    if (it != t->methodByName_.end() && (includeNonPublic || it->second->IsPublic))
      return it->second;
  }
  return nullptr;
}

const PropertyInfo* Type::ContentProperty() const {
  // The nearest type that names a content property settles the answer. The name is looked up from
  // that type, not from this one, so a subclass's property of the same name is not used.
  for (const Type* t = this; t; t = t->BaseType())
    if (!t->contentProperty_.empty()) return t->GetProperty(t->contentProperty_);
  return nullptr;
}

bool Type::IsCollection() const {
  for (const Type* t = this; t; t = t->BaseType())
    if (t->adder_) return true;
  return false;
}

void Type::AddItem(RefObject& collection, const Object& item) const {
  for (const Type* t = this; t; t = t->BaseType()) {
    if (t->adder_) {
      t->adder_(collection, item);
      return;
    }
  }
  throw ArgumentException(name_ + " is not a collection.");
}

Type& TypeRegistry::Ensure(std::type_index id) {
  // Records are held by pointer, so the returned reference stays valid when the map rehashes.
  auto& slot = Types()[id];
  if (!slot) slot.reset(new Type(id));
  return *slot;
}

const Type* TypeRegistry::Find(std::type_index id) {
  auto& types = Types();
  auto it = types.find(id);
  return it == types.end() ? nullptr : it->second.get();
}

const Type* TypeRegistry::FindByName(std::string_view name) {
  for (auto& [id, type] : Types())
    if (type->Name() == name) return type.get();
  return nullptr;
}

const Type* TypeRegistry::FindInNamespace(std::string_view ns, std::string_view name) {
  for (auto& [id, type] : Types())
    if (type->Name() == name && type->Namespace() == ns) return type.get();
  return nullptr;
}

bool TypeRegistry::HasNamespace(std::string_view ns) {
  for (auto& [id, type] : Types())
    if (!ns.empty() && type->Namespace() == ns) return true;
  return false;
}

std::vector<const Type*> TypeRegistry::All() {
  std::vector<const Type*> all;
  for (auto& [id, type] : Types())
    if (!type->Name().empty()) all.push_back(type.get());
  return all;
}

// An exact record wins; otherwise the deepest registered class the object belongs to is chosen.
// For an unregistered subclass of C, with A, B and C registered as a chain, the depths are 0, 1
// and 2, so C is returned. Depth counts declared bases only, so a class registered without its
// base counts as 0.
const Type* TypeRegistry::TypeOf(const RefObject& object) {
  const std::type_index id = typeid(object);
  if (const Type* exact = Find(id)) return exact;
  auto& nearest = Nearest();
  if (auto it = nearest.find(id); it != nearest.end()) return it->second;
  const Type* best = nullptr;
  int bestDepth = -1;
  for (auto& [key, type] : Types()) {
    if (!type->isInstance_ || !type->isInstance_(object)) continue;
    int depth = 0;
    for (const Type* t = type->BaseType(); t; t = t->BaseType())
      ++depth;
    if (depth > bestDepth) {
      best = type.get();
      bestDepth = depth;
    }
  }
  // A null result is cached too, so a class with no registered base is not searched for again.
  nearest.emplace(id, best);
  return best;
}

PropertyInfo& TypeRegistry::AddProperty(Type& type, std::string name, bool isPublic) {
  auto info = std::make_unique<PropertyInfo>();
  info->Name = name;
  info->IsPublic = isPublic;
  info->DeclaringType = &type;
  PropertyInfo& ref = *info;
  // Registering a name again redirects lookups to the new record; the old one stays in the list,
  // so pointers to it remain valid.
  type.propertyByName_[name] = &ref;
  type.properties_.push_back(std::move(info));
  return ref;
}

MethodInfo& TypeRegistry::AddMethod(Type& type, std::string name, bool isPublic) {
  auto info = std::make_unique<MethodInfo>();
  info->Name = name;
  info->IsPublic = isPublic;
  info->DeclaringType = &type;
  MethodInfo& ref = *info;
  type.methodByName_[name] = &ref;
  type.methods_.push_back(std::move(info));
  return ref;
}

void TypeRegistry::SetBase(Type& type, std::type_index base) {
  // Creates the base's record if needed, so BaseType can find it whichever class is registered
  // first.
  Ensure(base);
  type.base_ = base;
  ForgetNearest();
}

void TypeRegistry::ForgetNearest() {
  Nearest().clear();
}

}  // namespace xf
