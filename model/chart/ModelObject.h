#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/BindableObject.h"
#include "platform/forms/DateTime.h"
#include "platform/forms/Device.h"
#include "platform/forms/Event.h"
#include "platform/forms/TypeRegistry.h"

namespace xf {
class DataTemplate;
}

namespace Kestrune::KrChart::XForms {

using DataTemplatePtr = std::shared_ptr<xf::DataTemplate>;
using OptionalDateTime = std::optional<xf::DateTime>;

// The first entry of every PendingChanges list; never the name of a property.
inline constexpr std::string_view PendingChangesMarker = "<PendingChangesMarker>";

// The device platform the model runs on (1 on iOS) and its idiom (1 a tablet): what native
// event hooks and per-platform values are decided by. Runtime settings, so that the other
// platforms' paths can be exercised; this build starts as iOS on a phone. Defaults registered
// with a property are chosen once, when the class is first used.
int PlatformId();
void SetPlatformId(int platform);
int DeviceIdiom();
void SetDeviceIdiom(int idiom);

// The model's choice of a value by platform: iOS, Android, then the rest.
template <class T>
T PlatformSelect(T ios, T android, T other, int platform = PlatformId()) {
  return platform == xf::Device::iOS ? ios : platform == xf::Device::Android ? android : other;
}
// Five values: iOS, Android, Windows Phone, Windows on a tablet, and the rest.
template <class T>
T PlatformSelect(T ios, T android, T winPhone, T windowsTablet, T other,
                 int platform = PlatformId(), int idiom = DeviceIdiom()) {
  switch (platform) {
    case xf::Device::iOS:
      return ios;
    case xf::Device::Android:
      return android;
    case xf::Device::WinPhone:
      return winPhone;
    case xf::Device::Windows:
      return idiom == xf::Device::TabletIdiom ? windowsTablet : other;
    default:
      return other;
  }
}

// A rectangle given by its edges: left, right, top, bottom.
struct ChartDoubleQuad {
  double Item1 = 0, Item2 = 0, Item3 = 0, Item4 = 0;
  friend bool operator==(const ChartDoubleQuad&, const ChartDoubleQuad&) = default;
};

using PendingChangeList = xf::List<std::string>;

// What every recording model object keeps for the renderer: the names of the properties set
// since construction, each once in the order of its first change, behind PendingChangesMarker;
// and the native object made for it. Recording stops for good once the list is emptied.
// The renderer reaches both by name, as the non-public members "PendingChanges" and
// "NativePeer", through the type registry.
class ChangeRecorder : public xf::IDisposable {
 public:
  ChangeRecorder();
  const std::shared_ptr<PendingChangeList>& PendingChanges() const { return pendingChanges_; }
  void SetPendingChanges(std::shared_ptr<PendingChangeList> list) {
    pendingChanges_ = std::move(list);
  }
  const xf::Object& NativePeer() const { return nativePeer_; }
  virtual void SetNativePeer(const xf::Object& peer) { nativePeer_ = peer; }

  void RecordChange(std::string_view name);
  // Releases the children, then a disposable NativePeer. Safe to call again.
  void Dispose() override { ReleaseNativePeer(); }

 protected:
  // Starts a fresh list holding the marker alone.
  void ResetPendingChanges();
  // Disposes and clears a NativePeer that supports disposal; any other peer stays.
  void ReleaseNativePeer();

 private:
  std::shared_ptr<PendingChangeList> pendingChanges_;
  xf::Object nativePeer_;
};

// A bindable object that records its changes. It knows which model object holds it (the owner
// of the property or collection it was last put into), only so that references back into that
// owner's tree are held weakly; nothing else reads it.
class ModelObject : public xf::BindableObject, public ChangeRecorder {
 public:
  const xf::RefObject* Holder() const override { return holderLife_.expired() ? nullptr : holder_; }
  // Names the holder (none: let go) and decides the holds again. A context the previous
  // holder handed on stays with the object, which now keeps it itself.
  void SetHolder(const xf::RefObject* holder);
  // Lets go of the holder when it is `holder`.
  void ReleaseHolder(const xf::RefObject* holder) {
    if (Holder() == holder) SetHolder(nullptr);
  }

 private:
  const xf::RefObject* holder_ = nullptr;
  std::weak_ptr<void> holderLife_;
};

// Hands the binding context of owner on to child when the child is there; the child holds it
// through the owner (weakly).
void PushBindingContext(const xf::BindableObject& owner, xf::BindableObject* child);
// Names owner as the holder of a model object child (none for anything else), or lets go.
void AdoptChild(const xf::RefObject& owner, const xf::Object& child);
void ReleaseChild(const xf::RefObject& owner, const xf::Object& child);

// The change callbacks every model class uses.
namespace Changes {
// Records the property's name.
void Record(xf::BindableObject& bindable, const xf::BindableProperty& property,
            const xf::Object& oldValue, const xf::Object& newValue);
// Gives a new child the owner's binding context, then records.
void RecordChild(xf::BindableObject& bindable, const xf::BindableProperty& property,
                 const xf::Object& oldValue, const xf::Object& newValue);
}  // namespace Changes

// Registers a model class for lookups by name; a recording root class also exposes its
// PendingChanges and NativePeer as non-public members.
template <class T, class Base>
void RegisterModelType(const char* name) {
  auto builder = xf::TypeRegistry::Class<T>(name);
  builder.template Inherits<Base>();
  if constexpr (std::is_base_of_v<ChangeRecorder, T> && !std::is_base_of_v<ChangeRecorder, Base>) {
    builder.Custom(
        "PendingChanges",
        [](const xf::RefObject* o) {
          return xf::Object(static_cast<const T*>(o)->PendingChanges());
        },
        [](xf::RefObject* o, const xf::Object& v) {
          static_cast<T*>(o)->SetPendingChanges(v.As<std::shared_ptr<PendingChangeList>>());
        },
        false);
    builder.Custom(
        "NativePeer", [](const xf::RefObject* o) { return static_cast<const T*>(o)->NativePeer(); },
        [](xf::RefObject* o, const xf::Object& v) { static_cast<T*>(o)->SetNativePeer(v); }, false);
  }
}

}  // namespace Kestrune::KrChart::XForms

// A bindable property: its descriptor, a typed getter and a typed setter.
#define KR_PROPERTY(Type, Name)                     \
  static const xf::BindableProperty Name##Property; \
  Type Name() const;                                \
  void Set##Name(Type value)

#define KR_DEFINE_PROPERTY(Class, Type, Name, Default, Callback)           \
  const xf::BindableProperty Class::Name##Property =                       \
      xf::BindableProperty::Create<Class, Type>(#Name, Default, Callback); \
  Type Class::Name() const {                                               \
    return Get<Type>(Name##Property);                                      \
  }                                                                        \
  void Class::Set##Name(Type value) {                                      \
    Set(Name##Property, std::move(value));                                 \
  }

#define KR_RECORDED(Class, Type, Name, Default) \
  KR_DEFINE_PROPERTY(Class, Type, Name, Default, &::Kestrune::KrChart::XForms::Changes::Record)
#define KR_CHILD(Class, Type, Name) \
  KR_DEFINE_PROPERTY(Class, Type, Name, nullptr, &::Kestrune::KrChart::XForms::Changes::RecordChild)

// Registers Class (deriving from Base) with the type registry at start-up.
#define KR_REGISTER_MODEL_TYPE(Class, Base)                                        \
  namespace {                                                                      \
  const bool Class##Registered =                                                   \
      (::Kestrune::KrChart::XForms::RegisterModelType<Class, Base>(#Class), true); \
  }
