/*
 * Implements change recording, native peer release and holder tracking for the model classes. A
 * property change arrives in Record or RecordChild, which ends by adding the name to the pending
 * list; RecordChild first moves the holder and binding context to the new child.
 */
#include "model/chart/ModelObject.h"

#include <algorithm>

namespace Kestrune::KrChart::XForms {

namespace {
// Constant-initialised, so the defaults registered during static start-up already see them.
int gPlatformId = xf::Device::RuntimePlatform;
int gDeviceIdiom = xf::Device::Idiom;
}  // namespace

int PlatformId() {
  return gPlatformId;
}
void SetPlatformId(int platform) {
  gPlatformId = platform;
}
int DeviceIdiom() {
  return gDeviceIdiom;
}
void SetDeviceIdiom(int idiom) {
  gDeviceIdiom = idiom;
}

ChangeRecorder::ChangeRecorder() {
  ResetPendingChanges();
}

void ChangeRecorder::ResetPendingChanges() {
  // A new list is made instead of emptying the old one, so whoever still shares the old list keeps
  // its contents.
  pendingChanges_ = std::make_shared<PendingChangeList>();
  pendingChanges_->Add(std::string(PendingChangesMarker));
}

void ChangeRecorder::RecordChange(std::string_view name) {
  // An empty list means recording has ended, which is why the marker must be present from the
  // start. Setting Margin, Angle, then Margin again gives marker, "Margin", "Angle".
  if (!pendingChanges_ || pendingChanges_->Count() == 0) return;
  const auto& items = pendingChanges_->Items();
  if (std::find(items.begin(), items.end(), name) != items.end()) return;
  pendingChanges_->Add(std::string(name));
}

void ChangeRecorder::ReleaseNativePeer() {
  if (auto* disposable = dynamic_cast<xf::IDisposable*>(nativePeer_.Get())) {
    auto peer = nativePeer_;  // alive while it disposes
    disposable->Dispose();
    // Clearing the peer makes a second call do nothing.
    SetNativePeer(xf::Object());
  }
}

void ModelObject::SetHolder(const xf::RefObject* holder) {
  const xf::RefObject* previous = Holder();
  // Holder() gives null once the holder's lifetime has expired, so a dead holder counts as none.
  if (holder == previous) return;
  holder_ = holder;
  holderLife_ = holder ? holder->Lifetime() : std::weak_ptr<void>();
  // A context the previous holder handed on was kept alive by that holder, which no longer
  // holds this object: the object keeps it itself now, as if it had been set here.
  if (previous) {
    if (const xf::Object context = BindingContext(); !context.IsNull()) SetBindingContext(context);
  }
  RefreshHolds();
}

void PushBindingContext(const xf::BindableObject& owner, xf::BindableObject* child) {
  if (child) child->SetPassedBindingContext(owner.BindingContext());
}

void AdoptChild(const xf::RefObject& owner, const xf::Object& child) {
  if (auto* model = dynamic_cast<ModelObject*>(child.Get())) model->SetHolder(&owner);
}

void ReleaseChild(const xf::RefObject& owner, const xf::Object& child) {
  // Lets go only if owner is still the holder, so a child already moved elsewhere keeps its new
  // one.
  if (auto* model = dynamic_cast<ModelObject*>(child.Get())) model->ReleaseHolder(&owner);
}

namespace Changes {
void Record(xf::BindableObject& bindable, const xf::BindableProperty& property, const xf::Object&,
            const xf::Object&) {
  // The reference cast throws std::bad_cast if the object isn't a ChangeRecorder.
  dynamic_cast<ChangeRecorder&>(bindable).RecordChange(property.PropertyName());
}

void RecordChild(xf::BindableObject& bindable, const xf::BindableProperty& property,
                 const xf::Object& oldValue, const xf::Object& newValue) {
  // Release comes before adoption: if both values were the same object, the reverse order would
  // leave it without a holder.
  ReleaseChild(bindable, oldValue);
  AdoptChild(bindable, newValue);
  PushBindingContext(bindable, dynamic_cast<xf::BindableObject*>(newValue.Get()));
  dynamic_cast<ChangeRecorder&>(bindable).RecordChange(property.PropertyName());
}
}  // namespace Changes

}  // namespace Kestrune::KrChart::XForms
