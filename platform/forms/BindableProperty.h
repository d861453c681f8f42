#pragma once

#include <string>
#include <typeindex>

#include "platform/forms/Object.h"

namespace xf {

class BindableObject;

enum class BindingMode { Default = 0, TwoWay = 1, OneWay = 2, OneWayToSource = 3, OneTime = 4 };

// The descriptor of one bindable property: registered once per class, held in a static member
// of the declaring class, and the key of the property in every instance's value store.
// Creating one also makes the property readable by name through the type registry.
class BindableProperty {
 public:
  // Runs after the stored value changed (never when a set leaves it equal).
  using ChangedCallback = void (*)(BindableObject& bindable, const BindableProperty& property,
                                   const Object& oldValue, const Object& newValue);

  template <class Owner, class T>
  static BindableProperty Create(std::string name, T defaultValue,
                                 ChangedCallback changed = nullptr,
                                 BindingMode mode = BindingMode::OneWay) {
    return BindableProperty(std::move(name), typeid(Owner), typeid(T), &Accepts<T>,
                            Object::From(std::move(defaultValue)), changed, mode);
  }

  BindableProperty(const BindableProperty&) = delete;
  BindableProperty& operator=(const BindableProperty&) = delete;

  const std::string& PropertyName() const { return name_; }
  std::type_index DeclaringType() const { return owner_; }
  std::type_index ReturnType() const { return type_; }
  const Object& DefaultValue() const { return default_; }
  BindingMode DefaultBindingMode() const { return mode_; }
  ChangedCallback PropertyChanged() const { return changed_; }
  // Whether the value may be stored: null for references and optionals, exactly T for values.
  bool CanHold(const Object& value) const { return accepts_(value); }

 private:
  using AcceptsFn = bool (*)(const Object&);
  BindableProperty(std::string name, std::type_index owner, std::type_index type, AcceptsFn accepts,
                   Object defaultValue, ChangedCallback changed, BindingMode mode);

  template <class T>
  static bool Accepts(const Object& value) {
    if constexpr (IsSharedPtr<T>::value || IsOptional<T>::value) {
      return value.IsNull() || value.Is<T>();
    } else {
      return value.Is<T>();
    }
  }

  std::string name_;
  std::type_index owner_;
  std::type_index type_;
  AcceptsFn accepts_;
  Object default_;
  ChangedCallback changed_;
  BindingMode mode_;
};

}  // namespace xf
