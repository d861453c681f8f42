/*
 * Registers a property descriptor with its owner's type, so that reads and writes by name end in
 * the same GetValue and SetValue calls as direct ones.
 */
#include "platform/forms/BindableProperty.h"

#include "platform/forms/BindableObject.h"
#include "platform/forms/TypeRegistry.h"

namespace xf {

BindableProperty::BindableProperty(std::string name, std::type_index owner, std::type_index type,
                                   AcceptsFn accepts, Object defaultValue, ChangedCallback changed,
                                   BindingMode mode)
    : name_(std::move(name)),
      owner_(owner),
      type_(type),
      accepts_(accepts),
      default_(std::move(defaultValue)),
      changed_(changed),
      mode_(mode) {
  // Created in place in the owner's static member, so `this` is the descriptor for good.
  const BindableProperty* self = this;
  // The casts in both accessors are unchecked, so the owner must derive from BindableObject.
  PropertyInfo& info = TypeRegistry::Custom(
      TypeRegistry::Ensure(owner), name_,
      [self](const RefObject* o) { return static_cast<const BindableObject*>(o)->GetValue(*self); },
      [self](RefObject* o, const Object& v) {
        static_cast<BindableObject*>(o)->SetValue(*self, v);
      });
  info.ValueType = type_;
  info.Bindable = self;
  // Lets a caller that goes by name test a value first, since SetValue throws on one the property
  // can't hold.
  info.Accepts = [self](const Object& v) { return self->CanHold(v); };
}

}  // namespace xf
