#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace xf {

// The forms toolkit's cast failure: a stored or passed value is not of the type asked for.
class InvalidCastException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A caller passed something the operation cannot take (a value of the wrong type, an unknown
// name, an object used after disposal).
class ArgumentException : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class InvalidOperationException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// What holds a resource to let go of before the last reference is gone. Dispose may run more
// than once; the second time does nothing.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

// Every object with identity derives from RefObject; it is always held by std::shared_ptr.
// Value types (numbers, strings, colours, dates) reach untyped slots boxed in a Boxed<T>, which
// compares by value as the host's boxed values do.
class RefObject : public std::enable_shared_from_this<RefObject> {
 public:
  RefObject() = default;
  RefObject(const RefObject&) = delete;
  RefObject& operator=(const RefObject&) = delete;
  virtual ~RefObject() = default;

  // Identity unless a subclass is a value.
  virtual bool Equals(const RefObject& other) const { return this == &other; }
  virtual std::string ToString() const;

  // A token that lives exactly as long as this object; events hold their targets through it.
  std::weak_ptr<void> Lifetime() const {
    if (!life_) life_ = std::make_shared<char>();
    return life_;
  }

 private:
  mutable std::shared_ptr<void> life_;
};

std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);

namespace detail {
// Value equality of the host: NaN equals NaN, everything else by ==.
template <class T>
bool ValueEquals(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return a == b || (std::isnan(a) && std::isnan(b));
  } else {
    return a == b;
  }
}
std::string FormatNumber(double value);
}  // namespace detail

template <class T>
class Boxed final : public RefObject {
 public:
  explicit Boxed(T value) : value_(std::move(value)) {}
  const T& Value() const { return value_; }
  bool Equals(const RefObject& other) const override {
    auto* o = dynamic_cast<const Boxed<T>*>(&other);
    return o && detail::ValueEquals(value_, o->value_);
  }
  std::string ToString() const override;

 private:
  T value_;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
  using Value = T;
};

// An untyped value: null, an object with identity, or a boxed value. Copying shares the object.
class Object {
 public:
  Object() = default;
  Object(std::nullptr_t) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<RefObject, T>>>
  Object(std::shared_ptr<T> ref) : ref_(std::move(ref)) {}

  // Boxes a value, wraps a reference, or gives null for an empty optional.
  template <class T>
  static Object From(T value);
  static Object From(const char* text) { return From(std::string(text)); }

  bool IsNull() const { return !ref_; }
  explicit operator bool() const { return ref_ != nullptr; }
  const std::shared_ptr<RefObject>& Ref() const { return ref_; }
  RefObject* Get() const { return ref_.get(); }
  std::type_index RuntimeType() const;  // of the boxed value, not of the box
  std::string RuntimeTypeName() const;

  template <class T>
  bool Is() const;
  // The held value as T; InvalidCastException when it is something else. Null reads as an
  // empty pointer or optional; null asked for as a plain value type is a cast failure.
  template <class T>
  T As() const;
  // The boxed value, or nullptr when the object is not a Boxed<T>.
  template <class T>
  const T* TryValue() const {
    auto* b = dynamic_cast<const Boxed<T>*>(ref_.get());
    return b ? &b->Value() : nullptr;
  }

  std::string ToString() const { return ref_ ? ref_->ToString() : std::string(); }

 private:
  std::shared_ptr<RefObject> ref_;
};

// The host's object.Equals(a, b): both null, the same object, or equal values.
inline bool Equals(const Object& a, const Object& b) {
  if (a.Ref() == b.Ref()) return true;
  if (!a.Ref() || !b.Ref()) return false;
  return a.Ref()->Equals(*b.Ref());
}
// Identity only, as ReferenceEquals.
inline bool SameObject(const Object& a, const Object& b) {
  return a.Ref() == b.Ref();
}

template <class T>
Object Object::From(T value) {
  if constexpr (IsSharedPtr<T>::value) {
    return Object(std::static_pointer_cast<RefObject>(std::move(value)));
  } else if constexpr (IsOptional<T>::value) {
    if (!value) return Object();
    return From(std::move(*value));
  } else if constexpr (std::is_same_v<T, Object>) {
    return value;
  } else {
    Object o;
    o.ref_ = std::make_shared<Boxed<T>>(std::move(value));
    return o;
  }
}

template <class T>
bool Object::Is() const {
  if constexpr (IsSharedPtr<T>::value) {
    return dynamic_cast<typename IsSharedPtr<T>::Element*>(ref_.get()) != nullptr;
  } else if constexpr (IsOptional<T>::value) {
    return TryValue<typename IsOptional<T>::Value>() != nullptr;
  } else if constexpr (std::is_same_v<T, Object>) {
    return true;
  } else {
    return TryValue<T>() != nullptr;
  }
}

[[noreturn]] void ThrowInvalidCast(const Object& value, const std::type_info& to);

template <class T>
T Object::As() const {
  if constexpr (std::is_same_v<T, Object>) {
    return *this;
  } else if constexpr (IsSharedPtr<T>::value) {
    using E = typename IsSharedPtr<T>::Element;
    if (!ref_) return nullptr;
    auto cast = std::dynamic_pointer_cast<E>(ref_);
    if (!cast) ThrowInvalidCast(*this, typeid(E));
    return cast;
  } else if constexpr (IsOptional<T>::value) {
    using V = typename IsOptional<T>::Value;
    if (!ref_) return std::nullopt;
    if (auto* v = TryValue<V>()) return *v;
    ThrowInvalidCast(*this, typeid(V));
  } else {
    if (auto* v = TryValue<T>()) return *v;
    ThrowInvalidCast(*this, typeid(T));
  }
}

// Text form of a boxed value, as the host's ToString would give it (invariant culture).
template <class T>
std::string Boxed<T>::ToString() const {
  if constexpr (std::is_same_v<T, std::string>) {
    return value_;
  } else if constexpr (std::is_same_v<T, bool>) {
    return value_ ? "True" : "False";
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<long long>(value_));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return detail::FormatNumber(static_cast<double>(value_));
  } else if constexpr (requires(const T& t) { t.ToString(); }) {
    return value_.ToString();
  } else {
    return TypeName(typeid(T));
  }
}

}  // namespace xf
