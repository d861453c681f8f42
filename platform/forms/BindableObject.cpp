/*
 * Stores property values in slots keyed by descriptor address and carries changes out to
 * callbacks, events and bindings. SetValue and ClearValue announce a change, store it, then
 * notify. A new binding context goes through ApplyContext, which stores it and makes the bindings
 * read again, and these write back through SetValue. Store and StoreContext choose between a
 * strong and a weak hold, and RefreshHolds repeats that choice down the tree. Handlers can
 * re-enter during notifications, so slots are looked up again after the changing event and the
 * object is kept alive meanwhile.
 */
#include "platform/forms/BindableObject.h"

#include <algorithm>

#include "platform/forms/Binding.h"

namespace xf {

BindableObject::BindableObject() = default;
BindableObject::~BindableObject() = default;

// The pointer lasts only until slots_ grows. Slots are never erased: ClearValue just unsets them.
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

const RefObject* HolderOf(const RefObject& object) {
  const auto* held = dynamic_cast<const IHeld*>(&object);
  return held ? held->Holder() : nullptr;
}

// Say H is held by P, which also holds S. The chain from H is H, P, so P as the target matches at
// once, and S matches when its own holder P is found in the chain. An object held by H climbs to H
// first and gives false.
bool ReachesBack(const RefObject& holder, const RefObject& target) {
  // Trees are shallow; the bound only guards against a holder chain that loops.
  constexpr int kDeepest = 64;
  std::vector<const RefObject*> chain;
  for (const RefObject* at = &holder; at && chain.size() < kDeepest; at = HolderOf(*at)) {
    if (at == &target) return true;
    chain.push_back(at);
  }
  int steps = 0;
  for (const RefObject* at = HolderOf(target); at && steps < kDeepest;
       at = HolderOf(*at), ++steps) {
    if (at == &holder) return false;  // the holder's own part: held strongly
    if (std::find(chain.begin(), chain.end(), at) != chain.end()) return true;
  }
  return false;
}

Object BindableObject::GetValue(const BindableProperty& property) const {
  const Slot* slot = Find(property);
  // A slot whose weakly held object has died still counts as set, so this gives an empty
  // reference, not the default.
  return slot && slot->isSet ? slot->Value() : property.DefaultValue();
}

bool BindableObject::IsHeldWeakly(const BindableProperty& property) const {
  const Slot* slot = Find(property);
  return slot && slot->isSet && slot->isWeak;
}

bool BindableObject::HoldsWeakly(const BindableProperty&, const RefObject&) const {
  return false;
}

void BindableObject::ForEachHeld(const std::function<void(BindableObject&)>& visit) {
  const auto mine = [this](const Object& value) {
    // Only values that name this object as their holder count; one merely referred to may belong
    // to another part of the tree.
    return value.Get() && HolderOf(*value.Get()) == this;
  };
  // A copy: a visit may change the values.
  std::vector<Object> values;
  for (const Slot& slot : slots_)
    if (slot.isSet && !slot.isWeak && mine(slot.value)) values.push_back(slot.value);
  for (const Object& value : values) {
    if (auto* held = dynamic_cast<BindableObject*>(value.Get())) visit(*held);
    if (auto* items = dynamic_cast<IEnumerable*>(value.Get())) {
      for (auto e = items->GetEnumerator(); e->MoveNext();) {
        const Object item = e->Current();
        if (auto* held = dynamic_cast<BindableObject*>(item.Get()); held && mine(item))
          visit(*held);
      }
    }
  }
}

void BindableObject::Store(Slot& slot, const Object& value) {
  slot.weak.reset();
  slot.isWeak = value.Get() && HoldsWeakly(*slot.property, *value.Get());
  if (slot.isWeak) {
    slot.weak = value.Ref();
    slot.value = Object();
  } else {
    slot.value = value;
  }
}

void BindableObject::RefreshHolds() {
  RefreshHoldsAt(0);
}

void BindableObject::RefreshHoldsAt(int depth) {
  // Trees are shallow; the bound only guards against holders that name each other.
  if (depth > 64) return;
  auto keepAlive = weak_from_this().lock();
  // Both held strongly here while they are decided again.
  const Object context = BindingContext();
  // No events are raised here, since the values stay the same and only the way they are held can
  // change.
  StoreContext(context, contextIsPassed_);
  for (Slot& slot : slots_) {
    if (!slot.isSet) continue;
    const Object value = slot.Value();
    Store(slot, value);
  }
  ForEachHeld([depth](BindableObject& held) { held.RefreshHoldsAt(depth + 1); });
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
  // A property never set compares as its default: setting 0 on one that defaults to 0 raises
  // nothing, yet the slot is still stored and marked set.
  Object old = slot && slot->isSet ? slot->Value() : property.DefaultValue();
  // The handlers may drop the caller's last reference to this object.
  std::shared_ptr<RefObject> keepAlive;
  if (!xf::Equals(old, value)) {
    keepAlive = weak_from_this().lock();
    OnPropertyChanging(property.PropertyName());
    // A handler may have set values meanwhile (moving the slots, or this very property).
    slot = Find(property);
    old = slot && slot->isSet ? slot->Value() : property.DefaultValue();
  }
  if (!slot) {
    slots_.push_back(Slot{&property, Object(), false, {}, false});
    slot = &slots_.back();
  }
  Store(*slot, value);
  slot->isSet = true;
  // The old value was read again after the changing handlers, so if one of them already stored an
  // equal value, the change is not reported twice.
  if (xf::Equals(old, value)) return;
  if (auto changed = property.PropertyChanged()) changed(*this, property, old, value);
  OnPropertyChanged(property.PropertyName());
}

void BindableObject::ClearValue(const BindableProperty& property) {
  Slot* slot = Find(property);
  if (!slot || !slot->isSet) return;
  auto keepAlive = weak_from_this().lock();
  if (!xf::Equals(slot->Value(), property.DefaultValue())) {
    OnPropertyChanging(property.PropertyName());
    slot = Find(property);
    // A changing handler may have cleared the property itself.
    if (!slot || !slot->isSet) return;
  }
  Object old = slot->Value();
  // Unset before the callback runs, so that GetValue already returns the default there.
  slot->isSet = false;
  slot->value = Object();
  slot->weak.reset();
  slot->isWeak = false;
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

Object BindableObject::BindingContext() const {
  return contextIsWeak_ ? Object(weakContext_.lock()) : bindingContext_;
}

void BindableObject::SetBindingContext(const Object& context) {
  // Applies to a null context too: once that is set here, inherited contexts are ignored.
  contextIsExplicit_ = true;
  ApplyContext(context, false);
}

void BindableObject::SetPassedBindingContext(const Object& context) {
  contextIsExplicit_ = true;
  ApplyContext(context, true);
}

void BindableObject::SetInheritedBindingContext(const Object& context) {
  if (contextIsExplicit_) return;
  ApplyContext(context, true);
}

void BindableObject::StoreContext(const Object& context, bool passed) {
  contextIsPassed_ = passed;
  weakContext_.reset();
  contextIsWeak_ = context.Get() && (passed || ReachesBack(*this, *context.Get()));
  if (contextIsWeak_) {
    weakContext_ = context.Ref();
    bindingContext_ = Object();
  } else {
    bindingContext_ = context;
  }
}

void BindableObject::ApplyContext(const Object& context, bool passed) {
  const Object current = BindingContext();
  // Even an equal context is stored again, because it may be a different object or its hold may
  // change from strong to weak; the bindings are then not run again.
  const bool same = SameObject(current, context) || xf::Equals(current, context);
  auto keepAlive = weak_from_this().lock();
  StoreContext(context, passed);
  if (!same) OnBindingContextChanged();
}

void BindableObject::OnBindingContextChanged() {
  // Goes by index because a handler run by Apply may add a binding and so reallocate the vector.
  for (size_t i = 0; i < bindings_.size(); ++i)
    bindings_[i]->Apply();
  OnPropertyChanged("BindingContext");
}

void BindableObject::SetBinding(const BindableProperty& property, const Binding& binding) {
  // Keeps at most one binding per property; with two, both expressions would write to the same
  // target.
  RemoveBinding(property);
  bindings_.push_back(std::make_unique<BindingExpression>(*this, property, binding));
  bindings_.back()->Apply();
}

void BindableObject::RemoveBinding(const BindableProperty& property) {
  for (auto it = bindings_.begin(); it != bindings_.end(); ++it) {
    if (&(*it)->Property() == &property) {
      // Destroys the expression, whose destructor unsubscribes it; the property keeps the value
      // last written.
      bindings_.erase(it);
      return;
    }
  }
}

}  // namespace xf
