#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/forms/TypeRegistry.h"

namespace Kestrune::KrChart::XForms {

// Calls one method (or a property's set step) through a stored invoker built once.
class MethodCaller {
 public:
  using Invoker = std::function<xf::Object(xf::RefObject*, const std::vector<xf::Object>&)>;
  explicit MethodCaller(const xf::MethodInfo& method);
  MethodCaller(std::string name, Invoker invoker);
  // A void method answers null. Wrong arguments fail with the invoker's error.
  xf::Object Invoke(xf::RefObject* target, const std::vector<xf::Object>& arguments) const;
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  Invoker invoker_;
};

// Reads (and, where it can, writes) one property through a reader built once.
class PropertyAccessor {
 public:
  explicit PropertyAccessor(const xf::PropertyInfo& property);
  // xf::InvalidOperationException when the property has no readable getter.
  xf::Object GetValue(const xf::RefObject& instance) const;
  // xf::InvalidOperationException when the property cannot be written.
  void SetValue(xf::RefObject& instance, const xf::Object& value) const;
  const xf::PropertyInfo& Property() const { return property_; }
  bool CanRead() const { return static_cast<bool>(reader_); }

 private:
  const xf::PropertyInfo& property_;
  std::function<xf::Object(const xf::RefObject*)> reader_;
  std::unique_ptr<MethodCaller> writer_;
};

// A table that makes its value on the first request for a key and keeps it for the process.
template <class Key, class Value>
class AccessorTable {
 public:
  virtual ~AccessorTable() = default;
  Value& Get(const Key& key) {
    auto it = entries_.find(key);
    if (it != entries_.end()) return *it->second;
    auto made = Create(key);
    Value& ref = *made;
    entries_.emplace(key, std::move(made));
    return ref;
  }

 protected:
  virtual std::unique_ptr<Value> Create(const Key& key) = 0;

 private:
  std::unordered_map<Key, std::unique_ptr<Value>> entries_;
};

class PropertyAccessorTable : public AccessorTable<const xf::PropertyInfo*, PropertyAccessor> {
 public:
  // The accessor of the public property `name` on the runtime type `type`, or nullptr when the
  // type has no such property. One hash probe on the pair once the pair was seen.
  const PropertyAccessor* Find(const xf::RefObject& instance, std::string_view name);

 protected:
  std::unique_ptr<PropertyAccessor> Create(const xf::PropertyInfo* const& property) override;

 private:
  struct Key {
    std::type_index type;
    std::string name;
    bool operator==(const Key&) const = default;
  };
  struct KeyView {
    std::type_index type;
    std::string_view name;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const {
      return k.type.hash_code() * 31 ^ std::hash<std::string_view>()(k.name);
    }
    size_t operator()(const Key& k) const { return (*this)(KeyView{k.type, k.name}); }
  };
  struct Equal {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return a.type == b.type && std::string_view(a.name) == std::string_view(b.name);
    }
  };
  std::unordered_map<Key, const PropertyAccessor*, Hash, Equal> byTypeAndName_;
};

class MethodCallerMaker {
 public:
  virtual ~MethodCallerMaker() = default;
  virtual std::unique_ptr<MethodCaller> Create(const xf::MethodInfo& method);
};

class MethodCallerTable : public AccessorTable<const xf::MethodInfo*, MethodCaller> {
 protected:
  std::unique_ptr<MethodCaller> Create(const xf::MethodInfo* const& method) override;
};

// The process-wide tables, made together on first use. They take no lock: every user runs on
// the user-interface thread. A table can be replaced (a null one is refused); what the old one
// handed out goes with it.
struct AccessorTables {
  static PropertyAccessorTable& PropertyAccessors();
  static MethodCallerTable& MethodCallers();
  static void SetPropertyAccessors(std::unique_ptr<PropertyAccessorTable> table);
  static void SetMethodCallers(std::unique_ptr<MethodCallerTable> table);
};

struct AccessorMakers {
  static MethodCallerMaker& Maker();
  static void SetMaker(std::unique_ptr<MethodCallerMaker> maker);
};

}  // namespace Kestrune::KrChart::XForms
