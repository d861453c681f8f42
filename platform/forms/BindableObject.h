#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/BindableProperty.h"
#include "platform/forms/Collections.h"

namespace xf {

class Binding;
class BindingExpression;

// An object that knows what holds it in a tree of owners (an element's parent, a collection's
// owner, a model object's owner), so that references back into that tree can be held weakly.
class IHeld {
 public:
  virtual ~IHeld() = default;
  // Null when nothing holds it (or it does not know).
  virtual const RefObject* Holder() const = 0;
};

// What holds `object`, when it says.
const RefObject* HolderOf(const RefObject& object);
// Whether `target` is `holder` itself, one of the objects that hold it, or something one of
// those already holds beside it: a reference from `holder` to it would keep the tree that
// holds `holder` alive through `holder`.
bool ReachesBack(const RefObject& holder, const RefObject& target);

// An object whose settings live in bindable properties. SetValue stores a value of the
// property's type, and only when it differs from the current one (by the host's equality) raises
// PropertyChanging before the store, then runs the property's change callback and raises
// PropertyChanged. Both events carry the property's registered name.
//
// Ownership: a binding context passed down by what holds this object (inherited from a parent
// element, or handed on by a model owner) is held weakly, since the holder keeps it; a context
// set directly is held weakly only when it reaches back into the tree that holds this object.
// A subclass may hold a property value weakly by the same reasoning (HoldsWeakly).
class BindableObject : public RefObject,
                       public INotifyPropertyChanged,
                       public INotifyPropertyChanging,
                       public IHeld {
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

  Object BindingContext() const;
  // Sets the context explicitly; an explicit context is not replaced by an inherited one.
  void SetBindingContext(const Object& context);
  // Sets the context as SetBindingContext does, as handed on by the object that holds this one
  // (which keeps it alive).
  void SetPassedBindingContext(const Object& context);
  // Sets the context unless one was set explicitly (used for the children of elements).
  void SetInheritedBindingContext(const Object& context);

  const RefObject* Holder() const override { return nullptr; }
  // Decides again how the context and the property values are held, after the tree that holds
  // this object changed; then does the same for what this object holds.
  void RefreshHolds();
  bool IsHeldWeakly(const BindableProperty& property) const;

  // Binds a property to a path on the binding context (or on the binding's own source); the
  // value is read again when the context or any object along the path changes.
  void SetBinding(const BindableProperty& property, const Binding& binding);
  void RemoveBinding(const BindableProperty& property);

  PropertyChangedEvent& PropertyChanged() override { return propertyChanged_; }
  PropertyChangingEvent& PropertyChanging() override { return propertyChanging_; }

 protected:
  virtual void OnBindingContextChanged();
  void OnPropertyChanged(const std::string& propertyName);
  void OnPropertyChanging(const std::string& propertyName);
  // Whether the value of `property` is to be held weakly; none is by default.
  virtual bool HoldsWeakly(const BindableProperty& property, const RefObject& value) const;
  // The objects this one holds whose holds depend on where it stands (RefreshHolds reaches
  // them): by default the property values, and the items of collection values, that name this
  // object as their holder.
  virtual void ForEachHeld(const std::function<void(BindableObject&)>& visit);

 private:
  friend class BindingExpression;
  struct Slot {
    const BindableProperty* property;
    Object value;
    bool isSet = false;
    std::weak_ptr<RefObject> weak;
    bool isWeak = false;
    Object Value() const { return isWeak ? Object(weak.lock()) : value; }
  };
  Slot* Find(const BindableProperty& property);
  const Slot* Find(const BindableProperty& property) const;
  void Store(Slot& slot, const Object& value);
  void ApplyContext(const Object& context, bool passed);
  void RefreshHoldsAt(int depth);
  void StoreContext(const Object& context, bool passed);

  std::vector<Slot> slots_;
  std::vector<std::unique_ptr<BindingExpression>> bindings_;
  Object bindingContext_;
  std::weak_ptr<RefObject> weakContext_;
  bool contextIsWeak_ = false;
  bool contextIsPassed_ = false;
  bool contextIsExplicit_ = false;
  PropertyChangedEvent propertyChanged_;
  PropertyChangingEvent propertyChanging_;
};

}  // namespace xf
