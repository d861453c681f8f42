#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/forms/Object.h"

namespace xf {

class Type;
class BindableProperty;

// Whether a value can be handed to a member of type V: null for references and optionals,
// exactly V for values, anything for an untyped member.
template <class V>
bool CanHoldAs(const Object& value) {
  if constexpr (std::is_same_v<V, Object>) {
    return true;
  } else if constexpr (IsSharedPtr<V>::value || IsOptional<V>::value) {
    return value.IsNull() || value.Is<V>();
  } else {
    return value.Is<V>();
  }
}

// One readable and/or writable member of a registered type. A missing getter or setter makes
// the member write-only or read-only.
struct PropertyInfo {
  std::string Name;
  bool IsPublic = true;
  bool IsStatic = false;
  const Type* DeclaringType = nullptr;
  std::function<Object(const RefObject* instance)> Getter;
  std::function<void(RefObject* instance, const Object& value)> Setter;
  // What page markup needs: the type of the value (void when unknown), the descriptor when the
  // member is a bindable property, which values the setter takes (empty: it decides itself),
  // and whether markup may set it at all.
  std::type_index ValueType = typeid(void);
  const BindableProperty* Bindable = nullptr;
  std::function<bool(const Object& value)> Accepts;
  bool SettableFromMarkup = true;

  bool CanRead() const { return static_cast<bool>(Getter); }
  bool CanWrite() const { return static_cast<bool>(Setter); }
};

struct MethodInfo {
  std::string Name;
  bool IsPublic = true;
  const Type* DeclaringType = nullptr;
  int ParameterCount = 0;
  std::function<Object(RefObject* instance, const std::vector<Object>& arguments)> Invoker;
};

// What the toolkit knows of a class: its name, its base and its members by name. Member
// lookups search the base classes too, the class's own members first.
class Type {
 public:
  const std::string& Name() const { return name_; }
  std::type_index Id() const { return id_; }
  const Type* BaseType() const;
  bool IsSubclassOf(const Type& other) const;
  const PropertyInfo* GetProperty(std::string_view name, bool includeNonPublic = false) const;
  const MethodInfo* GetMethod(std::string_view name, bool includeNonPublic = false) const;
  // Own members in registration order.
  const std::vector<std::unique_ptr<PropertyInfo>>& Properties() const { return properties_; }
  bool IsInstance(const RefObject& object) const { return isInstance_ && isInstance_(object); }

  // What page markup needs of a type. The namespace under which markup finds it by name (empty:
  // markup cannot name it).
  const std::string& Namespace() const { return namespace_; }
  bool CanCreate() const { return static_cast<bool>(factory_); }
  // A new instance made by the registered factory; nullptr when the type has none.
  std::shared_ptr<RefObject> CreateInstance() const { return factory_ ? factory_() : nullptr; }
  // The property that an element's content sets, of this type or its nearest base that names
  // one; nullptr when none does.
  const PropertyInfo* ContentProperty() const;
  // For a collection type (or a subclass of one): appends an item to an instance, throwing
  // ArgumentException for an item of the wrong type. False for other types.
  bool IsCollection() const;
  void AddItem(RefObject& collection, const Object& item) const;

 private:
  friend class TypeRegistry;
  explicit Type(std::type_index id) : id_(id), base_(typeid(void)) {}
  std::string name_;
  std::string namespace_;
  std::string contentProperty_;
  std::function<std::shared_ptr<RefObject>()> factory_;
  std::function<void(RefObject&, const Object&)> adder_;
  std::function<bool(const RefObject&)> isInstance_;
  std::type_index id_;
  std::type_index base_;
  std::vector<std::unique_ptr<PropertyInfo>> properties_;
  std::vector<std::unique_ptr<MethodInfo>> methods_;
  std::unordered_map<std::string, PropertyInfo*> propertyByName_;
  std::unordered_map<std::string, MethodInfo*> methodByName_;
};

// The process-wide table of registered types. A class is made readable by paths and reachable
// by name once, at start-up:
//
//   xf::TypeRegistry::Class<Sale>("Sale").Property("Amount", &Sale::Amount);
//
// Registration is meant for static initialisation and start-up; lookups afterwards take no
// lock.
class TypeRegistry {
 public:
  template <class T>
  class Builder {
   public:
    explicit Builder(Type& type) : type_(type) {}
    template <class B>
    Builder& Inherits() {
      static_assert(std::is_base_of_v<B, T>);
      TypeRegistry::SetBase(type_, typeid(B));
      return *this;
    }
    // A getter member function, optionally with a setter.
    template <class R>
    Builder& Property(std::string name, R (T::*getter)() const, bool isPublic = true) {
      PropertyInfo& p = TypeRegistry::AddProperty(type_, std::move(name), isPublic);
      p.Getter = [getter](const RefObject* o) {
        return Object::From((static_cast<const T*>(o)->*getter)());
      };
      p.ValueType = typeid(std::remove_cvref_t<R>);
      return *this;
    }
    template <class R, class A>
    Builder& Property(std::string name, R (T::*getter)() const, void (T::*setter)(A),
                      bool isPublic = true) {
      Property(name, getter, isPublic);
      SetterOf(name, setter);
      return *this;
    }
    // A setter without a getter: a write-only property.
    template <class A>
    Builder& WriteOnly(std::string name, void (T::*setter)(A), bool isPublic = true) {
      TypeRegistry::AddProperty(type_, name, isPublic);
      SetterOf(name, setter);
      return *this;
    }
    // A data member, readable and writable.
    template <class R>
    Builder& Field(std::string name, R T::*member, bool isPublic = true) {
      PropertyInfo& p = TypeRegistry::AddProperty(type_, std::move(name), isPublic);
      p.Getter = [member](const RefObject* o) {
        return Object::From(static_cast<const T*>(o)->*member);
      };
      p.Setter = [member](RefObject* o, const Object& v) {
        static_cast<T*>(o)->*member = v.As<R>();
      };
      p.ValueType = typeid(R);
      p.Accepts = &CanHoldAs<R>;
      return *this;
    }
    // Any reader and writer (either may be empty).
    Builder& Custom(std::string name, std::function<Object(const RefObject*)> getter,
                    std::function<void(RefObject*, const Object&)> setter, bool isPublic = true,
                    bool isStatic = false) {
      PropertyInfo& p = TypeRegistry::AddProperty(type_, std::move(name), isPublic);
      p.Getter = std::move(getter);
      p.Setter = std::move(setter);
      p.IsStatic = isStatic;
      return *this;
    }
    // Page markup: the namespace markup finds the type in, a factory for a default-constructed
    // instance, the property its element content sets, and, for a collection, how an item is
    // added (T::Add with an Item).
    Builder& InNamespace(std::string ns) {
      type_.namespace_ = std::move(ns);
      return *this;
    }
    Builder& Creatable() {
      static_assert(std::is_default_constructible_v<T>);
      type_.factory_ = [] { return std::static_pointer_cast<RefObject>(std::make_shared<T>()); };
      return *this;
    }
    Builder& ContentProperty(std::string name) {
      type_.contentProperty_ = std::move(name);
      return *this;
    }
    template <class Item>
    Builder& Items() {
      type_.adder_ = [](RefObject& collection, const Object& item) {
        if (item.IsNull() || !item.Is<Item>())
          throw ArgumentException("A " + item.RuntimeTypeName() + " is not an item of " +
                                  TypeName(typeid(T)) + ".");
        static_cast<T&>(collection).Add(item.As<Item>());
      };
      return *this;
    }
    // Marks a property (of this type or a base) as one page markup may not set.
    Builder& NotInMarkup(std::string_view name) {
      if (auto* p = const_cast<PropertyInfo*>(type_.GetProperty(name, true)))
        p->SettableFromMarkup = false;
      return *this;
    }
    template <class R, class... A>
    Builder& Method(std::string name, R (T::*method)(A...), bool isPublic = true) {
      MethodInfo& m = TypeRegistry::AddMethod(type_, std::move(name), isPublic);
      m.ParameterCount = sizeof...(A);
      m.Invoker = [method](RefObject* o, const std::vector<Object>& args) {
        return Call(static_cast<T*>(o), method, args, std::index_sequence_for<A...>());
      };
      return *this;
    }

   private:
    template <class A>
    void SetterOf(const std::string& name, void (T::*setter)(A)) {
      using V = std::remove_cvref_t<A>;
      auto* p = const_cast<PropertyInfo*>(type_.GetProperty(name, true));
      p->Setter = [setter](RefObject* o, const Object& v) {
        (static_cast<T*>(o)->*setter)(v.As<V>());
      };
      p->ValueType = typeid(V);
      p->Accepts = &CanHoldAs<V>;
    }
    template <class R, class... A, size_t... I>
    static Object Call(T* target, R (T::*method)(A...), const std::vector<Object>& args,
                       std::index_sequence<I...>) {
      if (args.size() != sizeof...(A)) throw ArgumentException("Parameter count mismatch.");
      if constexpr (std::is_void_v<R>) {
        (target->*method)(args[I].template As<std::remove_cvref_t<A>>()...);
        return Object();
      } else {
        return Object::From((target->*method)(args[I].template As<std::remove_cvref_t<A>>()...));
      }
    }
    Type& type_;
  };

  template <class T>
  static Builder<T> Class(std::string name) {
    Type& type = Ensure(typeid(T));
    type.name_ = std::move(name);
    type.isInstance_ = [](const RefObject& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    ForgetNearest();
    return Builder<T>(type);
  }
  // Adds members to a type registered elsewhere.
  template <class T>
  static Builder<T> Extend() {
    return Builder<T>(Ensure(typeid(T)));
  }
  // The record of a type, created empty on first mention.
  static Type& Ensure(std::type_index id);
  static const Type* Find(std::type_index id);
  static const Type* FindByName(std::string_view name);
  // The type registered under a name in a namespace (see Builder::InNamespace).
  static const Type* FindInNamespace(std::string_view ns, std::string_view name);
  // Whether any type was registered in the namespace.
  static bool HasNamespace(std::string_view ns);
  // Every type with a name, in no particular order.
  static std::vector<const Type*> All();
  // The registered type of an object's runtime class; for a class that was not registered (an
  // application's subclass of a registered class) the most derived registered class it
  // belongs to. nullptr when it belongs to none.
  static const Type* TypeOf(const RefObject& object);

  static PropertyInfo& AddProperty(Type& type, std::string name, bool isPublic);
  static PropertyInfo& Custom(Type& type, std::string name,
                              std::function<Object(const RefObject*)> getter,
                              std::function<void(RefObject*, const Object&)> setter,
                              bool isPublic = true) {
    PropertyInfo& p = AddProperty(type, std::move(name), isPublic);
    p.Getter = std::move(getter);
    p.Setter = std::move(setter);
    return p;
  }
  static MethodInfo& AddMethod(Type& type, std::string name, bool isPublic);
  static void SetBase(Type& type, std::type_index base);

 private:
  // TypeOf remembers the nearest registered type of unregistered classes; a registration
  // may change the answer.
  static void ForgetNearest();
};

}  // namespace xf
