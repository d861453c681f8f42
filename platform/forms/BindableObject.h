#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/BindableProperty.h"
#include "platform/forms/Collections.h"

namespace xf {

class Binding;
class BindingExpression;

// An object whose settings live in bindable properties. SetValue stores a value of the
// property's type, and only when it differs from the current one (by the host's equality) runs
// the property's change callback and then raises PropertyChanged.
class BindableObject : public RefObject, public INotifyPropertyChanged {
 public:
  BindableObject();
  ~BindableObject() override;

  // The stored value, or the property's default.
  Object GetValue(const BindableProperty& property) const;
  // ArgumentException when the value is not of the property's type.
  void SetValue(const BindableProperty& property, const Object& value);
  void ClearValue(const BindableProperty& property);
  bool IsSet(const BindableProperty& property) const;

  template <class T>
  T Get(const BindableProperty& property) const {
    return GetValue(property).As<T>();
  }
  template <class T>
  void Set(const BindableProperty& property, T value) {
    SetValue(property, Object::From(std::move(value)));
  }

  const Object& BindingContext() const { return bindingContext_; }
  // Sets the context explicitly; an explicit context is not replaced by an inherited one.
  void SetBindingContext(const Object& context);
  // Sets the context unless one was set explicitly (used for the children of elements).
  void SetInheritedBindingContext(const Object& context);

  // Binds a property to a path on the binding context (or on the binding's own source); the
  // value is read again when the context or any object along the path changes.
  void SetBinding(const BindableProperty& property, const Binding& binding);
  void RemoveBinding(const BindableProperty& property);

  PropertyChangedEvent& PropertyChanged() override { return propertyChanged_; }

 protected:
  virtual void OnBindingContextChanged();
  void OnPropertyChanged(const std::string& propertyName);

 private:
  friend class BindingExpression;
  struct Slot {
    const BindableProperty* property;
    Object value;
    bool isSet = false;
  };
  Slot* Find(const BindableProperty& property);
  const Slot* Find(const BindableProperty& property) const;
  void ApplyContext(const Object& context);

  std::vector<Slot> slots_;
  std::vector<std::unique_ptr<BindingExpression>> bindings_;
  Object bindingContext_;
  bool contextIsExplicit_ = false;
  PropertyChangedEvent propertyChanged_;
};

}  // namespace xf
