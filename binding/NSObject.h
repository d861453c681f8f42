#pragma once

#include <any>
#include <memory>
#include <string>

#include "binding/Exceptions.h"
#include "platform/forms/Object.h"
#include "platform/foundation/Object.h"

namespace plat::ns {
class Array;
}  // namespace plat::ns
namespace plat::ui {
class View;
}  // namespace plat::ui
namespace plat::ca {
class Layer;
}  // namespace plat::ca

namespace Kestrune::KrChart::iOS {

// Selects the wrapping constructor: the proxy takes an engine object that already exists.
struct WrapTag {
  explicit WrapTag() = default;
};

// Selects the constructor an outside subclass runs. Its engine object is a trampoline, an engine
// subclass that hands the engine's calls of the bound virtual members to the proxy's virtual
// members, and the binding's own members then run the engine's implementation, so an override
// that calls them does not come back to itself.
struct SubclassTag {
  explicit SubclassTag() = default;
};

// The engine object a proxy holds: a shared pointer to it as the proxy root's platform type
// (plat::ns::Object, plat::ui::View or plat::ca::Layer) and its most-derived address, which is
// its identity.
struct NativeHandle {
  std::shared_ptr<void> object;
  const void* identity = nullptr;
  // The same object as a plain object, where it is one (it can then travel inside a value).
  plat::ns::Object* plainObject = nullptr;
};

namespace detail {
class TrampolineLink;
struct Access;
// What a constructor hands to its base: the handle, and the trampoline when the instance is one
// of an outside subclass.
struct Native {
  NativeHandle handle;
  TrampolineLink* link = nullptr;
};
}  // namespace detail

// The root of every proxy. It holds its engine object (keeping it alive) until Dispose. One live
// proxy stands for one engine object: every engine result that names an object with a live
// proxy answers that very proxy.
//
// A member of a proxy without an engine object (disposed, or wrapping nothing) sends nothing
// and answers zero, an empty value or null.
class NSObject : public xf::RefObject, public xf::IDisposable, public plat::ns::Object {
 public:
  using NativeType = plat::ns::Object;
  using NativeRoot = plat::ns::Object;

  NSObject(WrapTag, NativeHandle handle);
  ~NSObject() override;

  bool HasHandle() const noexcept { return handle_.object != nullptr; }
  // The engine object's identity (its address); null once disposed.
  const void* Handle() const noexcept { return handle_.identity; }
  // Set for an instance of an outside subclass (built with SubclassTag).
  bool NativeSuperDispatch() const noexcept { return superDispatch_; }
  // The engine object as a plain object (one that can travel inside a value), sharing its
  // ownership; null once disposed and for an engine object that is none.
  std::shared_ptr<plat::ns::Object> NativeObject() const;

  // Lets go of the engine object and empties the kept slots; a second call does nothing.
  void Dispose() override;

  // The registered class name: the engine class name for the binding's classes. Outside
  // subclasses answer their own registered names.
  std::string className() const override;

  // The few values the engine keeps without a member of its own, read and written by name.
  // Every other key raises UndefinedKeyException.
  virtual std::any ValueForKey(const std::string& key);
  virtual void SetValueForKey(const std::any& value, const std::string& key);

  std::string ToString() const override { return className(); }

 protected:
  explicit NSObject(detail::Native native);

  void* RawHandle() const noexcept { return handle_.object.get(); }
  // Runs once the handle is gone: classes with kept slots empty them here.
  virtual void ClearKeptSlots() {}

 private:
  friend struct detail::Access;
  void Release() noexcept;

  NativeHandle handle_;
  detail::TrampolineLink* link_ = nullptr;
  bool superDispatch_ = false;
  // Set by Dispose only: a proxy that never wrapped an engine object is not a disposed one.
  bool disposed_ = false;
};

// The proxy roots of the engine's views, layers and arrays.
class UIView : public NSObject {
 public:
  using NativeType = plat::ui::View;
  using NativeRoot = plat::ui::View;
  UIView(WrapTag, NativeHandle handle) : NSObject(detail::Native{std::move(handle)}) {}

  // The engine view (what a host installs in its view tree), sharing its ownership; null once
  // disposed.
  std::shared_ptr<plat::ui::View> NativeView() const;

 protected:
  explicit UIView(detail::Native native) : NSObject(std::move(native)) {}
};

class CALayer : public NSObject {
 public:
  using NativeType = plat::ca::Layer;
  using NativeRoot = plat::ca::Layer;
  CALayer(WrapTag, NativeHandle handle) : NSObject(detail::Native{std::move(handle)}) {}

  // The engine layer, sharing its ownership; null once disposed.
  std::shared_ptr<plat::ca::Layer> NativeLayer() const;

 protected:
  explicit CALayer(detail::Native native) : NSObject(std::move(native)) {}
};

class NSMutableArray : public NSObject {
 public:
  using NativeType = plat::ns::Array;
  using NativeRoot = plat::ns::Object;
  NSMutableArray(WrapTag, NativeHandle handle) : NSObject(detail::Native{std::move(handle)}) {}

  // The engine array (what the engine reads from a data source), sharing its ownership; null
  // once disposed.
  std::shared_ptr<plat::ns::Array> NativeArray() const;

 protected:
  explicit NSMutableArray(detail::Native native) : NSObject(std::move(native)) {}
};

}  // namespace Kestrune::KrChart::iOS
