#include "platform/forms/BindableObject.h"

#include "platform/forms/Binding.h"

namespace xf {

BindableObject::BindableObject() = default;
BindableObject::~BindableObject() = default;

BindableObject::Slot* BindableObject::Find(const BindableProperty& property) {
  for (Slot& slot : slots_)
    if (slot.property == &property) return &slot;
  return nullptr;
}

const BindableObject::Slot* BindableObject::Find(const BindableProperty& property) const {
  for (const Slot& slot : slots_)
    if (slot.property == &property) return &slot;
  return nullptr;
}

Object BindableObject::GetValue(const BindableProperty& property) const {
  const Slot* slot = Find(property);
  return slot && slot->isSet ? slot->value : property.DefaultValue();
}

bool BindableObject::IsSet(const BindableProperty& property) const {
  const Slot* slot = Find(property);
  return slot && slot->isSet;
}

void BindableObject::SetValue(const BindableProperty& property, const Object& value) {
  if (!property.CanHold(value)) {
    throw ArgumentException("Value of type '" + value.RuntimeTypeName() +
                            "' is not assignable to property '" + property.PropertyName() +
                            "' of type '" + TypeName(property.ReturnType()) + "'.");
  }
  Slot* slot = Find(property);
  Object old = slot && slot->isSet ? slot->value : property.DefaultValue();
  // The handlers may drop the caller's last reference to this object.
  std::shared_ptr<RefObject> keepAlive;
  if (!xf::Equals(old, value)) {
    keepAlive = weak_from_this().lock();
    OnPropertyChanging(property.PropertyName());
    // A handler may have set values meanwhile (moving the slots, or this very property).
    slot = Find(property);
    old = slot && slot->isSet ? slot->value : property.DefaultValue();
  }
  if (!slot) {
    slots_.push_back(Slot{&property, Object(), false});
    slot = &slots_.back();
  }
  slot->value = value;
  slot->isSet = true;
  if (xf::Equals(old, value)) return;
  if (auto changed = property.PropertyChanged()) changed(*this, property, old, value);
  OnPropertyChanged(property.PropertyName());
}

void BindableObject::ClearValue(const BindableProperty& property) {
  Slot* slot = Find(property);
  if (!slot || !slot->isSet) return;
  auto keepAlive = weak_from_this().lock();
  if (!xf::Equals(slot->value, property.DefaultValue())) {
    OnPropertyChanging(property.PropertyName());
    slot = Find(property);
    if (!slot || !slot->isSet) return;
  }
  Object old = slot->value;
  slot->isSet = false;
  slot->value = Object();
  if (xf::Equals(old, property.DefaultValue())) return;
  if (auto changed = property.PropertyChanged())
    changed(*this, property, old, property.DefaultValue());
  OnPropertyChanged(property.PropertyName());
}

void BindableObject::OnPropertyChanged(const std::string& propertyName) {
  propertyChanged_.Raise(*this, PropertyChangedEventArgs(propertyName));
}

void BindableObject::OnPropertyChanging(const std::string& propertyName) {
  propertyChanging_.Raise(*this, PropertyChangingEventArgs(propertyName));
}

void BindableObject::SetBindingContext(const Object& context) {
  contextIsExplicit_ = true;
  ApplyContext(context);
}

void BindableObject::SetInheritedBindingContext(const Object& context) {
  if (contextIsExplicit_) return;
  ApplyContext(context);
}

void BindableObject::ApplyContext(const Object& context) {
  if (SameObject(bindingContext_, context) || xf::Equals(bindingContext_, context)) return;
  auto keepAlive = weak_from_this().lock();
  bindingContext_ = context;
  OnBindingContextChanged();
}

void BindableObject::OnBindingContextChanged() {
  for (size_t i = 0; i < bindings_.size(); ++i)
    bindings_[i]->Apply();
  OnPropertyChanged("BindingContext");
}

void BindableObject::SetBinding(const BindableProperty& property, const Binding& binding) {
  RemoveBinding(property);
  bindings_.push_back(std::make_unique<BindingExpression>(*this, property, binding));
  bindings_.back()->Apply();
}

void BindableObject::RemoveBinding(const BindableProperty& property) {
  for (auto it = bindings_.begin(); it != bindings_.end(); ++it) {
    if (&(*it)->Property() == &property) {
      bindings_.erase(it);
      return;
    }
  }
}

}  // namespace xf
