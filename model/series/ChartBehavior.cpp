/*
 * Connects interaction behaviours with the chart that hosts them and with the native side. An
 * event comes in through the type registry, where the hooks are registered by name, and reaches a
 * virtual hook; the base version sends it back to the platform service together with the native
 * peer, so that the native default runs. The event payloads are registered here as well, so their
 * fields can be read and written by name. Both registrations run during static initialisation,
 * through two constants at the end.
 */
#include "model/series/ChartBehavior.h"

#include "model/chart/ChartCollections.h"

namespace Kestrune::KrChart::XForms {

// The result shares ownership with the host but points at its KrChart, so holding it keeps the
// whole host alive. It is null when no chart was set or the host is already gone.
std::shared_ptr<KrChart> ChartBehavior::Chart() const {
  auto host = chart_.lock();
  return host ? std::shared_ptr<KrChart>(host, &host->HostChart()) : nullptr;
}

// Setting null also takes the behaviour out of its current chart, and setting the same chart again
// leaves the collection alone. Moving from chart A to chart B removes it from A's collection and
// then points it at B.
void ChartBehavior::SetChart(const std::shared_ptr<ChartBehaviorHost>& chart) {
  auto current = chart_.lock();
  if (current && current != chart) {
    if (auto behaviors = current->HostedBehaviors()) {
      // Remove needs a shared pointer to this object. A behaviour that no shared_ptr owns yields
      // null here, and the removal is skipped.
      auto self = std::dynamic_pointer_cast<ChartBehavior>(weak_from_this().lock());
      if (self) behaviors->Remove(self);
    }
  }
  // Assigned after the removal, so the new chart stands even if removing the behaviour cleared the
  // reference on the way.
  chart_ = chart;
}

// An override that wants the native default as well calls this base version; the coordinates go on
// unchanged.
void ChartBehavior::OnTouchBegan(float x, float y) {
  PlatformService()->RequestNativeTouchBegan(NativePeer(), x, y);
}
void ChartBehavior::OnTouchMoved(float x, float y) {
  PlatformService()->RequestNativeTouchMoved(NativePeer(), x, y);
}
void ChartBehavior::OnTouchEnded(float x, float y) {
  PlatformService()->RequestNativeTouchEnded(NativePeer(), x, y);
}
void ChartBehavior::OnDoubleTap(float x, float y) {
  PlatformService()->RequestNativeDoubleTap(NativePeer(), x, y);
}
// The payload is passed by reference, so a null one has to stop here; the native default is then
// not continued.
void ChartBehavior::OnSelectionChanging(const std::shared_ptr<ChartSelectionEventArgs>& args) {
  if (args) PlatformService()->ContinueNativeSelectionChanging(*args, NativePeer());
}
void ChartBehavior::OnSelectionChanged(const std::shared_ptr<ChartSelectionEventArgs>& args) {
  if (args) PlatformService()->ContinueNativeSelectionChanged(*args, NativePeer());
}

// The renderer reaches the hooks and fills the payloads by name.
struct BehaviorMembers {
  // A friend of ChartBehavior, since the hooks are protected and their addresses cannot be taken
  // from outside. The pointers name virtual functions, so a call through them reaches the override
  // of a derived behaviour.
  static bool Register() {
    RegisterModelType<ChartBehavior, xf::BindableObject>("ChartBehavior");
    xf::TypeRegistry::Extend<ChartBehavior>()
        .Method("OnTouchBegan", &ChartBehavior::OnTouchBegan, false)
        .Method("OnTouchMoved", &ChartBehavior::OnTouchMoved, false)
        .Method("OnTouchEnded", &ChartBehavior::OnTouchEnded, false)
        .Method("OnDoubleTap", &ChartBehavior::OnDoubleTap, false)
        .Method("OnSelectionChanging", &ChartBehavior::OnSelectionChanging, false)
        .Method("OnSelectionChanged", &ChartBehavior::OnSelectionChanged, false);
    // Adds no hooks of its own and names ChartBehavior as its base, which is registered just
    // above.
    RegisterModelType<ChartSelectionBehavior, ChartBehavior>("ChartSelectionBehavior");
    return true;
  }
};

struct SelectionArgsAccess {
  // The selection fields are private with read-only accessors, so event handlers can look at them
  // but not change them. As a friend, this struct gives the registry getters and setters for them,
  // while public members such as Cancel need no more than Field.
  static bool Register() {
    xf::TypeRegistry::Class<ChartSelectionEventArgs>("ChartSelectionEventArgs")
        .Custom(
            "SelectedDataPointIndex",
            [](const xf::RefObject* o) {
              return xf::Object::From(
                  static_cast<const ChartSelectionEventArgs*>(o)->selectedDataPointIndex_);
            },
            [](xf::RefObject* o, const xf::Object& v) {
              // The static_cast checks nothing: the object has to be a ChartSelectionEventArgs or
              // derived from it.
              static_cast<ChartSelectionEventArgs*>(o)->selectedDataPointIndex_ = v.As<int>();
            })
        .Custom(
            "PreviousSelectedIndex",
            [](const xf::RefObject* o) {
              return xf::Object::From(
                  static_cast<const ChartSelectionEventArgs*>(o)->previousSelectedIndex_);
            },
            [](xf::RefObject* o, const xf::Object& v) {
              static_cast<ChartSelectionEventArgs*>(o)->previousSelectedIndex_ = v.As<int>();
            })
        .Custom(
            "SelectedSeries",
            [](const xf::RefObject* o) {
              return static_cast<const ChartSelectionEventArgs*>(o)->selectedSeries_;
            },
            [](xf::RefObject* o, const xf::Object& v) {
              // Stored as the boxed object it came in, with no conversion, unlike the two indexes.
              static_cast<ChartSelectionEventArgs*>(o)->selectedSeries_ = v;
            })
        .Field("Cancel", &ChartSelectionEventArgs::Cancel);
    xf::TypeRegistry::Class<ChartSelectionChangingEventArgs>("ChartSelectionChangingEventArgs")
        .Inherits<ChartSelectionEventArgs>();
    xf::TypeRegistry::Class<ChartZoomEventArgs>("ChartZoomEventArgs")
        .Field("Axis", &ChartZoomEventArgs::Axis)
        .Field("CurrentZoomFactor", &ChartZoomEventArgs::CurrentZoomFactor)
        .Field("CurrentZoomPosition", &ChartZoomEventArgs::CurrentZoomPosition);
    // Cancel is registered for the start and delta payloads separately and not on their common
    // base, because ChartZoomEventArgs has no such member.
    xf::TypeRegistry::Class<ChartZoomStartEventArgs>("ChartZoomStartEventArgs")
        .Inherits<ChartZoomEventArgs>()
        .Field("Cancel", &ChartZoomStartEventArgs::Cancel);
    xf::TypeRegistry::Class<ChartZoomDeltaEventArgs>("ChartZoomDeltaEventArgs")
        .Inherits<ChartZoomEventArgs>()
        .Field("Cancel", &ChartZoomDeltaEventArgs::Cancel)
        .Field("PreviousZoomFactor", &ChartZoomDeltaEventArgs::PreviousZoomFactor)
        .Field("PreviousZoomPosition", &ChartZoomDeltaEventArgs::PreviousZoomPosition);
    xf::TypeRegistry::Class<ChartPanEventArgs>("ChartPanEventArgs")
        .Field("Axis", &ChartPanEventArgs::Axis)
        .Field("Cancel", &ChartPanEventArgs::Cancel)
        .Field("ZoomPosition", &ChartPanEventArgs::ZoomPosition);
    xf::TypeRegistry::Class<ChartResetZoomEventArgs>("ChartResetZoomEventArgs")
        .Field("Axis", &ChartResetZoomEventArgs::Axis)
        .Field("PreviousZoomFactor", &ChartResetZoomEventArgs::PreviousZoomFactor)
        .Field("PreviousZoomPosition", &ChartResetZoomEventArgs::PreviousZoomPosition);
    xf::TypeRegistry::Class<ChartSelectionZoomEventArgs>("ChartSelectionZoomEventArgs")
        .Field("ZoomRect", &ChartSelectionZoomEventArgs::ZoomRect);
    xf::TypeRegistry::Class<ChartSelectionZoomDeltaEventArgs>("ChartSelectionZoomDeltaEventArgs")
        .Inherits<ChartSelectionZoomEventArgs>()
        .Field("Cancel", &ChartSelectionZoomDeltaEventArgs::Cancel);
    return true;
  }
};

namespace {
// The values are of no interest; initialising the constants is what runs the registrations, in
// this order.
const bool ChartBehaviorRegistered = BehaviorMembers::Register();
const bool SelectionArgsRegistered = SelectionArgsAccess::Register();
}  // namespace

}  // namespace Kestrune::KrChart::XForms
