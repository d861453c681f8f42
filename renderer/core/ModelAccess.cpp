/*
 * Resolves model members by the names in one fixed table and calls them through the type registry,
 * for hooks and payload setters that the model does not offer as C++ calls. An id leads to its
 * table row, then to the registered method or property, and TypeFor checks the target's class
 * before anything is invoked. Method calls end in RunModelCode, which turns an exception into
 * false, while property access lets one through to the caller. The remaining functions read
 * recorded change names and pass peers to the default PeerStore.
 */
#include "renderer/core/ModelAccess.h"

#include <array>

#include "model/chart/ModelObject.h"
#include "platform/forms/TypeRegistry.h"
#include "renderer/core/PeerStore.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {

// ByNameEntry indexes this array with the enumerator's number, so the rows must stand in the order
// of ByName. OnPinching is enumerator 7 and must be row 7; a row inserted elsewhere would shift
// each later lookup to the wrong member.
constexpr std::array kMembers{
    ByNameMember{ByName::OnTouchBegan, "ChartBehavior", "OnTouchBegan", true, 2},
    ByNameMember{ByName::OnTouchMoved, "ChartBehavior", "OnTouchMoved", true, 2},
    ByNameMember{ByName::OnTouchEnded, "ChartBehavior", "OnTouchEnded", true, 2},
    ByNameMember{ByName::OnDoubleTap, "ChartBehavior", "OnDoubleTap", true, 2},
    ByNameMember{ByName::OnSelectionChanging, "ChartBehavior", "OnSelectionChanging", true, 1},
    ByNameMember{ByName::OnSelectionChanged, "ChartBehavior", "OnSelectionChanged", true, 1},
    ByNameMember{ByName::OnPinchStarted, "ChartZoomPanBehavior", "OnPinchStarted", true, 3},
    ByNameMember{ByName::OnPinching, "ChartZoomPanBehavior", "OnPinching", true, 3},
    ByNameMember{ByName::OnPinchEnded, "ChartZoomPanBehavior", "OnPinchEnded", true, 3},
    ByNameMember{ByName::OnPanning, "ChartZoomPanBehavior", "OnPanning", true, 4},
    ByNameMember{ByName::SelectedDataPointIndex, "ChartSelectionEventArgs",
                 "SelectedDataPointIndex", false, 0},
    ByNameMember{ByName::PreviousSelectedIndex, "ChartSelectionEventArgs", "PreviousSelectedIndex",
                 false, 0},
    ByNameMember{ByName::SelectedSeries, "ChartSelectionEventArgs", "SelectedSeries", false, 0},
};

// The registered class of the member, when the target belongs to it.
const xf::Type* TypeFor(const xf::RefObject& target, const ByNameMember& entry) {
  // Null also when the registry knows neither class. Callers use the result just as a yes or no;
  // the member itself is looked up on the declaring class.
  const xf::Type* declared = xf::TypeRegistry::FindByName(entry.type);
  const xf::Type* actual = xf::TypeRegistry::TypeOf(target);
  if (!declared || !actual) return nullptr;
  if (actual != declared && !actual->IsSubclassOf(*declared)) return nullptr;
  return actual;
}

}  // namespace

std::span<const ByNameMember> ByNameMembers() {
  return kMembers;
}

const ByNameMember& ByNameEntry(ByName id) {
  return kMembers[static_cast<size_t>(id)];
}

const xf::MethodInfo* FindNonPublicMethod(ByName id) {
  const ByNameMember& entry = ByNameEntry(id);
  if (!entry.isMethod) return nullptr;
  const xf::Type* type = xf::TypeRegistry::FindByName(entry.type);
  const xf::MethodInfo* method = type ? type->GetMethod(entry.member, true) : nullptr;
  // A public method under the listed name is refused too, as is one without an invoker or with
  // another parameter count, so callers can use Invoker without a test.
  if (!method || method->IsPublic || method->ParameterCount != entry.parameterCount ||
      !method->Invoker)
    return nullptr;
  return method;
}

const xf::PropertyInfo* FindNamedProperty(ByName id) {
  const ByNameMember& entry = ByNameEntry(id);
  if (entry.isMethod) return nullptr;
  const xf::Type* type = xf::TypeRegistry::FindByName(entry.type);
  return type ? type->GetProperty(entry.member, true) : nullptr;
}

bool InvokeNonPublicMethod(xf::RefObject& target, ByName id,
                           const std::vector<xf::Object>& arguments) {
  const ByNameMember& entry = ByNameEntry(id);
  if (!entry.isMethod || !TypeFor(target, entry)) return false;
  const xf::MethodInfo* method = FindNonPublicMethod(id);
  if (!method) return false;
  // Checked before the call: OnPanning takes 4 arguments, so a vector of 3 gives false and the
  // model code does not run.
  if (static_cast<int>(arguments.size()) != method->ParameterCount) return false;
  return RunModelCode([&] { method->Invoker(&target, arguments); });
}

void SetPropertyByName(xf::RefObject& target, ByName id, const xf::Object& value) {
  const ByNameMember& entry = ByNameEntry(id);
  if (entry.isMethod || !TypeFor(target, entry)) return;
  const xf::PropertyInfo* property = FindNamedProperty(id);
  if (!property || !property->CanWrite()) return;
  property->Setter(&target, value);
}

xf::Object GetPropertyByName(const xf::RefObject& target, ByName id) {
  const ByNameMember& entry = ByNameEntry(id);
  // Null can mean a wrong class, a method id, an unreadable property or a value that is itself
  // null; the caller cannot tell these apart.
  if (entry.isMethod || !TypeFor(target, entry)) return nullptr;
  const xf::PropertyInfo* property = FindNamedProperty(id);
  if (!property || !property->CanRead()) return nullptr;
  return property->Getter(&target);
}

std::vector<std::string> GetPendingChanges(const xf::RefObject* model) {
  std::vector<std::string> names;
  auto* recorder = dynamic_cast<const ChangeRecorder*>(model);
  if (!recorder || !recorder->PendingChanges()) return names;
  const auto& list = *recorder->PendingChanges();
  names.reserve(list.Items().size());
  // The reserve above counts the marker too, so it is an upper bound.
  for (const auto& name : list.Items())
    if (name != PendingChangesMarker) names.push_back(name);
  return names;
}

xf::Object GetNonPublicPropertyValue(const xf::RefObject* model) {
  return PeerStore::Default().Get(model);
}

void SetNonPublicPropertyValue(xf::RefObject* model, const xf::Object& value) {
  PeerStore::Default().Set(model, value);
}

bool RunModelCode(const std::function<void()>& code) {
  // What the code changed before it threw stays changed.
  try {
    code();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace Kestrune::KrChart::XForms::iOS
