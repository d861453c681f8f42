#pragma once

// The checked-send helpers every proxy member goes through: the null test of object arguments,
// the crossing of values between the proxy's types and the engine's, the identity table that
// turns engine results into their live proxies, and the choice between the engine object's own
// dispatch and the engine's implementation for outside subclasses. Only the binding's sources
// include this header; it stays free of engine headers, since the engine types it converts are
// template arguments.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/NSObject.h"
#include "binding/UIColor.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace Kestrune::KrChart::iOS {

namespace detail {

// Reaches the private state of a proxy for the helpers below.
struct Access {
  static void* Raw(const NSObject& proxy) noexcept { return proxy.RawHandle(); }
  static TrampolineLink* Link(const NSObject& proxy) noexcept { return proxy.link_; }
  static const NativeHandle& Handle(const NSObject& proxy) noexcept { return proxy.handle_; }
  static bool Disposed(const NSObject& proxy) noexcept { return proxy.disposed_; }
};

// The part of every trampoline that knows its proxy. The proxy's constructor attaches it, its
// destructor and Dispose detach it; while detached (or while the proxy is being destroyed) the
// trampoline runs the engine's own code.
class TrampolineLink {
 public:
  void Attach(NSObject* proxy) noexcept { proxy_ = proxy; }
  void Detach() noexcept { proxy_ = nullptr; }

  // The proxy as P while it is alive and shared; null otherwise.
  template <class P>
  std::shared_ptr<P> Lock() const {
    // A trampoline calls from its const members too.
    if (!proxy_) return nullptr;
    auto self = proxy_->weak_from_this().lock();
    if (!self) return nullptr;
    return std::shared_ptr<P>(self, static_cast<P*>(proxy_));
  }

  // The proxy for a call of the override point numbered `member` (its place in the
  // trampoline), held for the length of the call; empty while the proxy is gone, and while that
  // very override is already running on this object. An override that asks its own proxy for
  // something whose engine code calls the same member again (PointForValue inside
  // CoefficientForValue) then gets the engine's answer instead of coming back to itself without
  // end.
  template <class P>
  class Call;
  template <class P>
  Call<P> Enter(unsigned member) const;

  // The next entry into a bound virtual member runs the engine's implementation: a binding
  // member of an outside subclass is on its way to the engine.
  void RequestSuper() noexcept { super_ = true; }
  void CancelSuper() noexcept { super_ = false; }
  bool TakeSuper() const noexcept {
    bool requested = super_;
    super_ = false;
    return requested;
  }

 private:
  NSObject* proxy_ = nullptr;
  mutable bool super_ = false;
  // One bit per override point whose override is running.
  mutable std::uint64_t running_ = 0;
};

template <class P>
class TrampolineLink::Call {
 public:
  Call(const TrampolineLink& link, unsigned member) {
    const std::uint64_t bit = std::uint64_t{1} << member;
    if (link.running_ & bit) return;
    proxy_ = link.Lock<P>();
    if (!proxy_) return;
    link.running_ |= bit;
    link_ = &link;
    bit_ = bit;
  }
  ~Call() {
    if (link_) link_->running_ &= ~bit_;
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  explicit operator bool() const noexcept { return proxy_ != nullptr; }
  P* operator->() const noexcept { return proxy_.get(); }

 private:
  std::shared_ptr<P> proxy_;
  const TrampolineLink* link_ = nullptr;
  std::uint64_t bit_ = 0;
};

template <class P>
TrampolineLink::Call<P> TrampolineLink::Enter(unsigned member) const {
  return Call<P>(*this, member);
}

// While it lives, an engine call from a binding member of an outside subclass reaches the
// engine's implementation rather than the trampoline's override.
class SuperScope {
 public:
  explicit SuperScope(const NSObject& proxy) noexcept : link_(Access::Link(proxy)) {
    if (link_) link_->RequestSuper();
  }
  ~SuperScope() {
    if (link_) link_->CancelSuper();
  }
  SuperScope(const SuperScope&) = delete;
  SuperScope& operator=(const SuperScope&) = delete;

 private:
  TrampolineLink* link_;
};

// ---- Identity table ---------------------------------------------------------------------------

// The live proxy of an engine object, or null. One hash lookup.
std::shared_ptr<NSObject> LiveProxy(const void* identity);
// Number of entries (each a live proxy with its engine object).
std::size_t IdentityTableSize();

template <class T>
const void* IdentityOf(const T* object) noexcept {
  return object ? dynamic_cast<const void*>(object) : nullptr;
}

template <class Root, class T>
NativeHandle MakeHandle(std::shared_ptr<T> object) {
  if (!object) return {};
  const void* identity = IdentityOf(object.get());
  plat::ns::Object* plain = nullptr;
  if constexpr (std::is_base_of_v<plat::ns::Object, T>) {
    plain = object.get();
  } else {
    plain = dynamic_cast<plat::ns::Object*>(object.get());
  }
  std::shared_ptr<Root> root;
  if constexpr (std::is_base_of_v<Root, T>) {
    root = std::move(object);
  } else {
    // A mixin (the stacking series) reaches its platform root sideways.
    root = std::dynamic_pointer_cast<Root>(std::move(object));
  }
  return NativeHandle{std::shared_ptr<void>(std::move(root)), identity, plain};
}

// The engine object of a proxy as E (null without one).
template <class E, class P>
E* NativeOf(const P& proxy) noexcept {
  using Root = typename P::NativeRoot;
  auto* root = static_cast<Root*>(Access::Raw(proxy));
  if constexpr (std::is_base_of_v<Root, E>) {
    return static_cast<E*>(root);
  } else {
    return dynamic_cast<E*>(root);
  }
}

// An owning pointer to an engine object met by reference (a callback argument): its own shared
// owner when it can tell, else a pointer that does not own it, valid while the call runs.
template <class T>
std::shared_ptr<T> ShareOf(T& object) {
  if constexpr (requires { object.weak_from_this(); }) {
    if (auto owner = object.weak_from_this().lock()) return std::shared_ptr<T>(owner, &object);
  } else if constexpr (requires { object.sharedChart(); }) {
    if (auto owner = object.sharedChart()) return std::shared_ptr<T>(owner, &object);
  } else if constexpr (requires { object.weakSelf().lock(); }) {
    if (auto owner = object.weakSelf().lock()) return std::shared_ptr<T>(owner, &object);
  }
  return std::shared_ptr<T>(std::shared_ptr<T>(), &object);
}

// The engine hands some objects as const (callback arguments); their proxies may still change
// them, as the host's objects have no const.
template <class E, class T>
std::shared_ptr<E> CastTo(const std::shared_ptr<T>& object) {
  auto mutableObject = std::const_pointer_cast<std::remove_const_t<T>>(object);
  if constexpr (std::is_base_of_v<E, std::remove_const_t<T>>) {
    return mutableObject;
  } else {
    return std::dynamic_pointer_cast<E>(mutableObject);
  }
}

// The proxy of class P for an engine object: the live one, else a new wrapping proxy of P.
template <class P, class T>
std::shared_ptr<P> Wrap(const std::shared_ptr<T>& object) {
  using E = typename P::NativeType;
  std::shared_ptr<E> engine = CastTo<E>(object);
  if (!engine) return nullptr;
  if (auto live = LiveProxy(IdentityOf(engine.get()))) {
    if (auto* typed = dynamic_cast<P*>(live.get())) return std::shared_ptr<P>(live, typed);
  }
  if constexpr (std::is_abstract_v<P>) {
    return nullptr;
  } else {
    return std::make_shared<P>(WrapTag{}, MakeHandle<typename P::NativeRoot>(std::move(engine)));
  }
}
template <class P, class T>
std::shared_ptr<P> Wrap(const std::weak_ptr<T>& object) {
  return Wrap<P>(object.lock());
}
template <class P, class T>
std::shared_ptr<P> Wrap(T* object) {
  return object ? Wrap<P>(ShareOf(*object)) : nullptr;
}
template <class T>
struct IsSmartPointer : std::false_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsSmartPointer<std::weak_ptr<T>> : std::true_type {};

// The proxy of an engine object met by reference (a callback argument), for the length of the
// call it is passed to. An object with no owner the binding can find (a record the engine made
// on its stack for one callback) gets a proxy that is disposed when the call returns: one a
// callee kept then answers nothing, rather than reading a record that is gone, and it leaves the
// identity table before another object can take the same address.
template <class P>
class CallArgument {
 public:
  CallArgument(std::shared_ptr<P> proxy, bool scoped) noexcept
      : proxy_(std::move(proxy)), scoped_(scoped) {}
  ~CallArgument() {
    if (scoped_ && proxy_) proxy_->Dispose();
  }
  CallArgument(const CallArgument&) = delete;
  CallArgument& operator=(const CallArgument&) = delete;
  operator const std::shared_ptr<P>&() const noexcept { return proxy_; }

 private:
  std::shared_ptr<P> proxy_;
  bool scoped_;
};

template <class P, class T>
requires(!IsSmartPointer<std::remove_cv_t<T>>::value) CallArgument<P> Wrap(T& object) {
  auto shared = ShareOf(object);
  if (shared.use_count() > 0) return CallArgument<P>(Wrap<P>(shared), false);
  // Only a proxy made here is this call's own; a live one (an enclosing call's) stays as it is.
  auto live = LiveProxy(IdentityOf(&object));
  auto proxy = Wrap<P>(shared);
  const bool made = proxy && static_cast<NSObject*>(proxy.get()) != live.get();
  return CallArgument<P>(std::move(proxy), made);
}

// The proxy of the deepest bound class for an engine object (the result word "object").
std::shared_ptr<NSObject> WrapDeepest(const std::shared_ptr<plat::ns::Object>& object);
// A new proxy of the deepest bound class (the generated class table); null for an object of no
// bound class.
std::shared_ptr<NSObject> MakeDeepestProxy(const std::shared_ptr<plat::ns::Object>& object);
template <class T>
std::shared_ptr<NSObject> WrapDeepest(const std::shared_ptr<T>& object) {
  return WrapDeepest(std::shared_ptr<plat::ns::Object>(CastTo<plat::ns::Object>(object)));
}

template <class P, class V>
std::vector<std::shared_ptr<P>> WrapAll(const V& objects) {
  std::vector<std::shared_ptr<P>> proxies;
  proxies.reserve(objects.size());
  for (const auto& object : objects)
    proxies.push_back(Wrap<P>(object));
  return proxies;
}
template <class P, class V>
std::vector<std::shared_ptr<P>> WrapAll(const std::shared_ptr<V>& objects) {
  if (!objects) return {};
  return WrapAll<P, V>(*objects);
}

// A key-value argument as T; any other value is refused, naming the key.
template <class T>
T AnyAs(const std::any& value, const std::string& key) {
  if (const T* typed = std::any_cast<T>(&value)) return *typed;
  throw xf::ArgumentException("The value for the key " + key + " is of the wrong type.");
}

// ---- Null tests ------------------------------------------------------------------------------

template <class T>
void NotNull(const std::shared_ptr<T>& value, const char* name) {
  if (!value) throw ArgumentNullException(name);
}
inline void NotNull(const plat::ns::Value& value, const char* name) {
  if (value.isNil()) throw ArgumentNullException(name);
}

// ---- Crossing into the engine -----------------------------------------------------------------

// A 32-bit integer goes into the engine sign-extended, whatever integer or enumeration the
// engine declares; values outside an enumeration's members pass through.
struct Int32In {
  std::int32_t value;
  template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T>
  operator T() const noexcept {
    auto wide = static_cast<std::int64_t>(value);
    if constexpr (std::is_enum_v<T>) {
      return static_cast<T>(static_cast<std::underlying_type_t<T>>(wide));
    } else {
      return static_cast<T>(wide);
    }
  }
};
inline Int32In In32(std::int32_t value) noexcept {
  return {value};
}

// A 64-bit integer goes in unchanged (a UIKit text alignment as the engine's enumeration).
struct Int64In {
  std::int64_t value;
  template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T>
  operator T() const noexcept {
    if constexpr (std::is_enum_v<T>) {
      return static_cast<T>(static_cast<std::underlying_type_t<T>>(value));
    } else {
      return static_cast<T>(value);
    }
  }
};
inline Int64In In64(std::int64_t value) noexcept {
  return {value};
}

// A value word (number, date, object) as the engine declares it.
struct ValueIn {
  const plat::ns::Value& value;
  operator plat::ns::Value() const { return value; }
  operator double() const noexcept { return value.doubleValue(); }
  operator float() const noexcept { return value.floatValue(); }
  operator plat::ns::Date() const noexcept { return plat::ns::Date(value.doubleValue()); }
  operator std::optional<double>() const noexcept {
    if (value.isNil() || value.isNull()) return std::nullopt;
    return value.doubleValue();
  }
  operator std::optional<plat::ns::Date>() const noexcept {
    if (value.isNil() || value.isNull()) return std::nullopt;
    return plat::ns::Date(value.doubleValue());
  }
};
// A nil-able value word: nil (or the null object) reaches the engine as none. Only the forms
// that can hold none are offered; a plain number or date conversion would let std::optional's
// converting constructor turn nil into a NaN value.
struct OptionalValueIn {
  const plat::ns::Value& value;
  operator plat::ns::Value() const { return value; }
  operator std::optional<double>() const noexcept {
    if (value.isNil() || value.isNull()) return std::nullopt;
    return value.doubleValue();
  }
  operator std::optional<plat::ns::Date>() const noexcept {
    if (value.isNil() || value.isNull()) return std::nullopt;
    return plat::ns::Date(value.doubleValue());
  }
};
// An object word whose value holds a proxy reaches the engine as the proxy's engine object.
plat::ns::Value UnwrapValue(const plat::ns::Value& value);

// A proxy's value answer going back to the engine: the value itself, or the engine object it
// holds where the engine answers an object.
struct ValueBack {
  plat::ns::Value value;
  operator plat::ns::Value() const { return value; }
  template <class U>
  operator std::shared_ptr<U>() const {
    return value.objectAs<U>();
  }
};

// An optional text: the engine's optional string, or its plain text where it keeps one.
struct OptionalTextIn {
  const std::optional<std::string>& value;
  operator std::optional<std::string>() const { return value; }
  operator std::string() const { return value.value_or(std::string()); }
};

// A proxy argument as the engine declares it: shared pointer, weak pointer, reference or
// pointer, to the proxy's engine class or one of its bases. Callers test for null first.
template <class E>
struct ObjIn {
  E* object;
  std::shared_ptr<E> owner;

  template <class U>
  requires std::is_base_of_v<U, E>
  operator std::shared_ptr<U>() const { return owner; }
  template <class U>
  requires std::is_base_of_v<U, E>
  operator std::weak_ptr<U>() const { return owner; }
  template <class U>
  requires std::is_base_of_v<std::remove_cv_t<U>, E>
  operator U&() const noexcept { return *object; }
  template <class U>
  requires std::is_base_of_v<std::remove_cv_t<U>, E>
  operator U*() const noexcept { return object; }
};

// The engine object of a proxy argument; a proxy without one fails the null test too, since
// nothing could reach the engine in its place.
template <class E, class P>
ObjIn<E> InObject(const std::shared_ptr<P>& proxy, const char* name) {
  if (!proxy || !proxy->HasHandle()) throw ArgumentNullException(name);
  const auto& handle = Access::Handle(*proxy);
  E* object = NativeOf<E>(*proxy);
  if (!object) throw ArgumentNullException(name);
  return ObjIn<E>{object, std::shared_ptr<E>(handle.object, object)};
}
// As InObject, for a nil-able argument: a null proxy (or one that never wrapped an engine
// object) is no object. A disposed proxy is refused: the caller meant an object that is gone,
// and taking it as none would quietly send the receiver back to its default.
template <class E, class P>
ObjIn<E> InOptionalObject(const std::shared_ptr<P>& proxy) {
  if (proxy && Access::Disposed(*proxy)) throw ObjectDisposedException(proxy->className());
  if (!proxy || !proxy->HasHandle()) return ObjIn<E>{nullptr, nullptr};
  return InObject<E>(proxy, "value");
}

// A proxy's object answer going back to the engine (a data source's series or point): a null,
// empty or disposed proxy is no object, which the engine takes as an absent answer; nothing is
// thrown into the engine's own loop.
template <class E, class P>
std::shared_ptr<E> AnswerObject(const std::shared_ptr<P>& proxy) {
  if (!proxy || !proxy->HasHandle()) return nullptr;
  return InObject<E>(proxy, "result").owner;
}

// A list of proxies as the engine's list of objects: by value, by reference, or shared.
template <class E>
struct ObjectsIn {
  std::vector<std::shared_ptr<E>> objects;
  operator std::vector<std::shared_ptr<E>>&() noexcept { return objects; }
  operator std::shared_ptr<std::vector<std::shared_ptr<E>>>() const {
    return std::make_shared<std::vector<std::shared_ptr<E>>>(objects);
  }
};

template <class E, class P>
ObjectsIn<E> InObjects(const std::vector<std::shared_ptr<P>>& proxies, const char* name) {
  ObjectsIn<E> in;
  in.objects.reserve(proxies.size());
  for (const auto& proxy : proxies)
    in.objects.push_back(InObject<E>(proxy, name).owner);
  return in;
}

// A shared platform object (font, view, layer, array, formatter, gesture, event) as the engine
// declares it: shared pointer, reference or pointer. Callers test for null first.
template <class T>
struct SharedIn {
  const std::shared_ptr<T>& object;

  template <class U>
  requires std::is_base_of_v<std::remove_cv_t<U>, std::remove_cv_t<T>> &&
      (std::is_const_v<U> || !std::is_const_v<T>)
      operator std::shared_ptr<U>() const {
    return object;
  }
  template <class U>
  requires std::is_base_of_v<std::remove_cv_t<U>, std::remove_cv_t<T>> &&
      (std::is_const_v<U> || !std::is_const_v<T>)
      operator U&() const noexcept {
    return *object;
  }
  template <class U>
  requires std::is_base_of_v<std::remove_cv_t<U>, std::remove_cv_t<T>> &&
      (std::is_const_v<U> || !std::is_const_v<T>)
      operator U*() const noexcept {
    return object.get();
  }
};
template <class T>
SharedIn(const std::shared_ptr<T>&) -> SharedIn<T>;

// A list of numbers into whatever vector of numbers the engine keeps.
template <class T>
struct VectorIn {
  const std::vector<T>& values;
  template <class U>
  requires std::is_arithmetic_v<U>
  operator std::vector<U>() const { return std::vector<U>(values.begin(), values.end()); }
};
template <class T>
VectorIn(const std::vector<T>&) -> VectorIn<T>;

template <class T, class V>
std::vector<T> OutVector(const V& values) {
  return std::vector<T>(values.begin(), values.end());
}

// A proxy's plain object as the engine class E (null when it is no E).
template <class E>
std::shared_ptr<E> PlainObjectAs(const NSObject& proxy) {
  const auto& handle = Access::Handle(proxy);
  if (!handle.plainObject) return nullptr;
  auto* object = dynamic_cast<E*>(handle.plainObject);
  return object ? std::shared_ptr<E>(handle.object, object) : nullptr;
}

// Engine objects of a list of proxies answered to the engine (null entries stay null).
template <class E, class P>
std::vector<std::shared_ptr<E>> UnwrapAll(const std::vector<std::shared_ptr<P>>& proxies) {
  std::vector<std::shared_ptr<E>> objects;
  objects.reserve(proxies.size());
  for (const auto& proxy : proxies)
    objects.push_back(InOptionalObject<E>(proxy).owner);
  return objects;
}

inline plat::cg::ColorRef ColorOrNone(const std::shared_ptr<UIColor>& color) {
  return color ? color->Handle() : nullptr;
}

// A colour: the proxy's colour object; a colour proxy without one (a renderer's stand-in colour)
// passes no colour.
inline const plat::cg::ColorRef& InColor(const std::shared_ptr<UIColor>& color, const char* name) {
  if (!color) throw ArgumentNullException(name);
  return color->Handle();
}

// A list of colours (a colour list the engine shares, or a plain vector of colours).
struct ColorsIn {
  std::vector<plat::cg::ColorRef> colors;
  operator std::vector<plat::cg::ColorRef>() const { return colors; }
  operator std::shared_ptr<const std::vector<plat::cg::ColorRef>>() const {
    return std::make_shared<const std::vector<plat::cg::ColorRef>>(colors);
  }
};
inline ColorsIn InColors(const std::vector<std::shared_ptr<UIColor>>& colors, const char* name) {
  ColorsIn in;
  in.colors.reserve(colors.size());
  for (const auto& color : colors)
    in.colors.push_back(InColor(color, name));
  return in;
}

// ---- Crossing out of the engine ---------------------------------------------------------------

// The low 32 bits of the engine's integer or enumeration, sign-extended.
template <class T>
requires std::is_integral_v<T> || std::is_enum_v<T> std::int32_t Out32(T value)
noexcept {
  std::uint64_t bits;
  if constexpr (std::is_enum_v<T>) {
    bits = static_cast<std::uint64_t>(static_cast<std::underlying_type_t<T>>(value));
  } else {
    bits = static_cast<std::uint64_t>(value);
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}
template <class T>
requires std::is_integral_v<T> || std::is_enum_v<T> std::int64_t Out64(T value)
noexcept {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value));
  } else {
    return static_cast<std::int64_t>(value);
  }
}

inline plat::ns::Value OutNumber(const plat::ns::Value& value) {
  return value;
}
inline plat::ns::Value OutNumber(double value) {
  return plat::ns::Value::number(value);
}
template <class T>
plat::ns::Value OutNumber(const std::optional<T>& value) {
  return value ? OutNumber(*value) : plat::ns::Value();
}
inline plat::ns::Value OutDate(const plat::ns::Value& value) {
  return value;
}
inline plat::ns::Value OutDate(plat::ns::Date value) {
  return plat::ns::Value::date(value.secondsSince1970);
}
inline plat::ns::Value OutDate(double seconds) {
  return plat::ns::Value::date(seconds);
}
inline plat::ns::Value OutDate(const std::optional<plat::ns::Date>& value) {
  return value ? OutDate(*value) : plat::ns::Value();
}
// An object value: an engine object inside it comes out as its proxy.
plat::ns::Value OutObject(const plat::ns::Value& value);
template <class T>
plat::ns::Value OutObject(const std::shared_ptr<T>& object) {
  return plat::ns::Value::object(WrapDeepest(object));
}

inline std::string OutText(const std::string& text) {
  return text;
}
inline std::string OutText(std::string_view text) {
  return std::string(text);
}
inline std::string OutText(const std::optional<std::string>& text) {
  return text.value_or(std::string());
}
inline std::optional<std::string> OutOptionalText(const std::optional<std::string>& text) {
  return text;
}
inline std::optional<std::string> OutOptionalText(const std::string& text) {
  return text;
}

std::shared_ptr<UIColor> OutColor(const plat::cg::ColorRef& color);
inline std::vector<std::shared_ptr<UIColor>> OutColors(
    const std::vector<plat::cg::ColorRef>& colors) {
  std::vector<std::shared_ptr<UIColor>> out;
  out.reserve(colors.size());
  for (const auto& color : colors)
    out.push_back(OutColor(color));
  return out;
}
inline std::vector<std::shared_ptr<UIColor>> OutColors(
    const std::shared_ptr<const std::vector<plat::cg::ColorRef>>& colors) {
  return colors ? OutColors(*colors) : std::vector<std::shared_ptr<UIColor>>();
}

template <class T>
std::shared_ptr<T> OutShared(const std::shared_ptr<T>& object) {
  return object;
}
// Arrays cross as the mutable array type both ways; the engine's const arrays are not changed
// through them by the binding.
inline std::shared_ptr<plat::ns::Array> OutShared(
    const std::shared_ptr<const plat::ns::Array>& array) {
  return std::const_pointer_cast<plat::ns::Array>(array);
}
template <class T>
std::shared_ptr<T> OutShared(T* object) {
  return object ? ShareOf(*object) : nullptr;
}
template <class T>
std::shared_ptr<T> OutShared(T& object) {
  return ShareOf(object);
}

}  // namespace detail

}  // namespace Kestrune::KrChart::iOS
