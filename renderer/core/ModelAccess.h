#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Object.h"

namespace xf {
struct MethodInfo;
struct PropertyInfo;
}  // namespace xf

namespace Kestrune::KrChart::XForms::iOS {

// How the renderer reaches the model. What the model offers in C++ is called directly
// (PendingChanges(), NativePeer(), the Raise... operations, the collection mirrors,
// ItemsBeforeClear(), IsNumericAxis(), SetChart, HasHandlers()); only what the model registered
// with the type registry as non-public is reached by name, and every such name is in the one
// list below, which a test resolves entry by entry.
//
// Adding a lookup: add an enumerator and its row in ModelAccess.cpp (declaring class as
// registered, member, method or property, parameter count). Nothing else may look a model
// member up by a name of its own.
enum class ByName {
  // Touch hooks of ChartBehavior (x, y).
  OnTouchBegan,
  OnTouchMoved,
  OnTouchEnded,
  OnDoubleTap,
  // Selection hooks of ChartBehavior (one ChartSelectionEventArgs).
  OnSelectionChanging,
  OnSelectionChanged,
  // Gesture hooks of ChartZoomPanBehavior (x, y, scale; x, y, translation x, translation y).
  OnPinchStarted,
  OnPinching,
  OnPinchEnded,
  OnPanning,
  // The selection payload's members whose setters are the model's own.
  SelectedDataPointIndex,
  PreviousSelectedIndex,
  SelectedSeries,
};

struct ByNameMember {
  ByName id;
  std::string_view type;  // the class that registers the member
  std::string_view member;
  bool isMethod;
  int parameterCount;  // methods only
};

// Every by-name lookup of the renderer, in enumerator order.
std::span<const ByNameMember> ByNameMembers();
const ByNameMember& ByNameEntry(ByName id);

// The registered member, or null when the registry has none (or, for a method, not with the
// listed parameter count).
const xf::MethodInfo* FindNonPublicMethod(ByName id);
const xf::PropertyInfo* FindNamedProperty(ByName id);

// Invokes the non-public method on the target with the arguments. True when it ran to the end;
// false when the target is not of the member's class, the member is missing, or the model code
// failed: a failure stops here, since the caller is usually the engine in the middle of a
// callback. Arguments that are objects carry back what the method wrote into them.
bool InvokeNonPublicMethod(xf::RefObject& target, ByName method,
                           const std::vector<xf::Object>& arguments);

// Sets the named property on the target. A missing member, or a target of another class,
// changes nothing; a failure of the setter itself reaches the caller.
void SetPropertyByName(xf::RefObject& target, ByName property, const xf::Object& value);
xf::Object GetPropertyByName(const xf::RefObject& target, ByName property);

// The names a recording model object has recorded, in order, without the list's seed entry:
// a snapshot, so that mapping may record further names while it is replayed. Empty for null,
// for an object that records nothing, and once recording has stopped.
std::vector<std::string> GetPendingChanges(const xf::RefObject* model);

// The model's own NativePeer slot (see PeerStore::Default; renderer code goes through the
// chart's PeerStore instead, so that a private store can stand in).
xf::Object GetNonPublicPropertyValue(const xf::RefObject* model);
void SetNonPublicPropertyValue(xf::RefObject* model, const xf::Object& value);

// Runs model code (a handler raised for an engine callback) so that its failure stops here.
// False when it threw.
bool RunModelCode(const std::function<void()>& code);

}  // namespace Kestrune::KrChart::XForms::iOS
