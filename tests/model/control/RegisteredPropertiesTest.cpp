// Every property every model type registers with the type registry, as page markup and value
// paths reach it: set by name, it lands in the member its typed getter reads, and in no other.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "model/chart/ChartAxis.h"
#include "model/chart/ChartDataPoint.h"
#include "model/chart/ChartLabelStyle.h"
#include "model/chart/ModelObject.h"
#include "model/control/KrRangeNavigator.h"
#include "model/control/ModelTypes.h"
#include "model/series/ChartBehavior.h"
#include "platform/forms/BindableObject.h"
#include "platform/forms/Collections.h"
#include "platform/forms/DateTime.h"
#include "platform/forms/Services.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/forms/ValueConverters.h"
#include "platform/forms/ValueTypes.h"

namespace Kestrune::KrChart::XForms {
namespace registered_properties_test {

using Getter = std::function<xf::Object(const xf::RefObject*)>;

// Wraps a typed getter so that it can be called on a plain object reference. The object must be a
// T or derived from it; naming an inherited member through a subclass deduces T as the class that
// declares it.
template <class T, class R>
Getter Typed(R (T::*getter)() const) {
  return [getter](const xf::RefObject* o) {
    return xf::Object::From((dynamic_cast<const T*>(o)->*getter)());
  };
}
// The same for public data members, which the event payloads use, as with Start and End of the
// range arguments. A pointer to a member function would fit this pattern as well, but the overload
// above is more specialised and wins for it.
template <class T, class R>
Getter Typed(R T::*field) {
  return [field](const xf::RefObject* o) {
    return xf::Object::From(dynamic_cast<const T*>(o)->*field);
  };
}

// A member registered by hand (not a bindable property): its typed getter, and the type of its
// value where the registration does not tell it.
struct HandRegistered {
  Getter typed;
  // Void stands for "not given here". It is consulted when the registry's own value type is void
  // too.
  std::type_index valueType = typeid(void);
};

// Keyed by type name, a dot and the property name, which is how the test spells its lookup. A
// readable and writable member that is registered by hand needs an entry here, unless it is one of
// the recorder's two; without one the test reports it.
const std::map<std::string, HandRegistered>& HandRegisteredMembers() {
  static const std::map<std::string, HandRegistered> members = {
      {"ChartDataPoint.XValue", {Typed(&ChartDataPoint::XValue)}},
      {"ChartDataPoint.YValue", {Typed(&ChartDataPoint::YValue)}},
      {"ChartDataPoint.Size", {Typed(&ChartDataPoint::Size)}},
      {"ChartDataPoint.High", {Typed(&ChartDataPoint::High)}},
      {"ChartDataPoint.Low", {Typed(&ChartDataPoint::Low)}},
      {"ChartDataPoint.Open", {Typed(&ChartDataPoint::Open)}},
      {"ChartDataPoint.Close", {Typed(&ChartDataPoint::Close)}},
      {"ChartDataPoint.Volume", {Typed(&ChartDataPoint::Volume)}},
      {"ChartAxisLabel.Content", {Typed(&ChartAxisLabel::Content)}},
      {"ChartAxisLabel.Position", {Typed(&ChartAxisLabel::Position)}},
      {"ChartAxisLabelStyle.IsNumericAxis", {Typed(&ChartAxisLabelStyle::IsNumericAxis)}},
      {"KrRangeNavigator.NativePeer", {Typed(&KrRangeNavigator::NativePeer), typeid(xf::Object)}},
      {"ChartAxisRangeEventArgs.ActualMinimum", {Typed(&ChartAxisRangeEventArgs::ActualMinimum)}},
      {"ChartAxisRangeEventArgs.ActualMaximum", {Typed(&ChartAxisRangeEventArgs::ActualMaximum)}},
      {"ChartAxisRangeEventArgs.VisibleMinimum", {Typed(&ChartAxisRangeEventArgs::VisibleMinimum)}},
      {"ChartAxisRangeEventArgs.VisibleMaximum", {Typed(&ChartAxisRangeEventArgs::VisibleMaximum)}},
      {"RangeNavigatorRangeEventArgs.Start", {Typed(&RangeNavigatorRangeEventArgs::Start)}},
      {"RangeNavigatorRangeEventArgs.End", {Typed(&RangeNavigatorRangeEventArgs::End)}},
      {"ChartSelectionEventArgs.SelectedDataPointIndex",
       {Typed(&ChartSelectionEventArgs::SelectedDataPointIndex), typeid(int)}},
      {"ChartSelectionEventArgs.PreviousSelectedIndex",
       {Typed(&ChartSelectionEventArgs::PreviousSelectedIndex), typeid(int)}},
      {"ChartSelectionEventArgs.SelectedSeries",
       {Typed(&ChartSelectionEventArgs::SelectedSeries), typeid(xf::Object)}},
      {"ChartSelectionEventArgs.Cancel", {Typed(&ChartSelectionEventArgs::Cancel)}},
      {"ChartZoomEventArgs.Axis", {Typed(&ChartZoomEventArgs::Axis)}},
      {"ChartZoomEventArgs.CurrentZoomFactor", {Typed(&ChartZoomEventArgs::CurrentZoomFactor)}},
      {"ChartZoomEventArgs.CurrentZoomPosition", {Typed(&ChartZoomEventArgs::CurrentZoomPosition)}},
      {"ChartZoomStartEventArgs.Cancel", {Typed(&ChartZoomStartEventArgs::Cancel)}},
      {"ChartZoomDeltaEventArgs.Cancel", {Typed(&ChartZoomDeltaEventArgs::Cancel)}},
      {"ChartZoomDeltaEventArgs.PreviousZoomFactor",
       {Typed(&ChartZoomDeltaEventArgs::PreviousZoomFactor)}},
      {"ChartZoomDeltaEventArgs.PreviousZoomPosition",
       {Typed(&ChartZoomDeltaEventArgs::PreviousZoomPosition)}},
      {"ChartPanEventArgs.Axis", {Typed(&ChartPanEventArgs::Axis)}},
      {"ChartPanEventArgs.Cancel", {Typed(&ChartPanEventArgs::Cancel)}},
      {"ChartPanEventArgs.ZoomPosition", {Typed(&ChartPanEventArgs::ZoomPosition)}},
      {"ChartResetZoomEventArgs.Axis", {Typed(&ChartResetZoomEventArgs::Axis)}},
      {"ChartResetZoomEventArgs.PreviousZoomFactor",
       {Typed(&ChartResetZoomEventArgs::PreviousZoomFactor)}},
      {"ChartResetZoomEventArgs.PreviousZoomPosition",
       {Typed(&ChartResetZoomEventArgs::PreviousZoomPosition)}},
      {"ChartSelectionZoomEventArgs.ZoomRect", {Typed(&ChartSelectionZoomEventArgs::ZoomRect)}},
      {"ChartSelectionZoomDeltaEventArgs.Cancel",
       {Typed(&ChartSelectionZoomDeltaEventArgs::Cancel)}},
  };
  return members;
}

// The renderer's two members of every recording root class.
std::optional<HandRegistered> RecorderMember(const std::string& name) {
  if (name == "PendingChanges")
    return HandRegistered{
        // The list is wrapped as an object so that it can be compared with the planted one.
        [](const xf::RefObject* o) {
          return xf::Object(dynamic_cast<const ChangeRecorder*>(o)->PendingChanges());
        },
        typeid(std::shared_ptr<PendingChangeList>)};
  if (name == "NativePeer")
    return HandRegistered{
        // The peer already is an untyped object and is passed on unwrapped.
        [](const xf::RefObject* o) { return dynamic_cast<const ChangeRecorder*>(o)->NativePeer(); },
        typeid(xf::Object)};
  // The name alone decides here. The caller must also check that the instance is a change
  // recorder, since another class may have a member of the same name.
  return std::nullopt;
}

// Gives the factories one common signature. The pointer to make_shared itself would not fit the
// table, because it returns a pointer to the concrete type.
template <class T>
std::shared_ptr<xf::RefObject> Made() {
  return std::make_shared<T>();
}

// Instances of the model types the registry cannot make itself.
std::shared_ptr<xf::RefObject> MakeUncreatable(std::type_index type) {
  static const std::map<std::type_index, std::shared_ptr<xf::RefObject> (*)()> made = {
      {typeid(ChartDataPoint), &Made<ChartDataPoint>},
      {typeid(ChartAxisLabel),
       [] {
         // A label takes its content and position in the constructor, so Made cannot build it. A
         // lambda without captures converts to the function pointer the table holds.
         return std::shared_ptr<xf::RefObject>(
             std::make_shared<ChartAxisLabel>(xf::Object::From(std::string("0")), 0.0));
       }},
      {typeid(ChartAxisRangeEventArgs), &Made<ChartAxisRangeEventArgs>},
      {typeid(RangeNavigatorRangeEventArgs), &Made<RangeNavigatorRangeEventArgs>},
      {typeid(ChartSelectionEventArgs), &Made<ChartSelectionEventArgs>},
      {typeid(ChartSelectionChangingEventArgs), &Made<ChartSelectionChangingEventArgs>},
      {typeid(ChartZoomEventArgs), &Made<ChartZoomEventArgs>},
      {typeid(ChartZoomStartEventArgs), &Made<ChartZoomStartEventArgs>},
      {typeid(ChartZoomDeltaEventArgs), &Made<ChartZoomDeltaEventArgs>},
      {typeid(ChartPanEventArgs), &Made<ChartPanEventArgs>},
      {typeid(ChartResetZoomEventArgs), &Made<ChartResetZoomEventArgs>},
      {typeid(ChartSelectionZoomEventArgs), &Made<ChartSelectionZoomEventArgs>},
      {typeid(ChartSelectionZoomDeltaEventArgs), &Made<ChartSelectionZoomDeltaEventArgs>},
  };
  auto it = made.find(type);
  // Null tells InstanceOf to go on looking for a subclass.
  return it == made.end() ? nullptr : it->second();
}

// Decides by the C++ name of the type, not by the namespace it was registered under. Helper
// classes that tests keep in an unnamed namespace may sit in the same registry and are left out.
bool IsModelType(const xf::Type& type) {
  const std::string name = xf::TypeName(type.Id());
  return name.starts_with("Kestrune::") && name.find("(anonymous") == std::string::npos;
}

// An instance of the type: its own, or one of a creatable subclass for an abstract type.
std::shared_ptr<xf::RefObject> InstanceOf(const xf::Type& type) {
  // The order matters: a type's own instance comes first, then the table, then the first creatable
  // subclass found. The last step serves abstract bases such as ChartSeries, whose properties are
  // then set on some concrete series. Null, when nothing fits, becomes a test failure in the
  // caller.
  if (type.CanCreate()) return type.CreateInstance();
  if (auto made = MakeUncreatable(type.Id())) return made;
  for (const xf::Type* other : xf::TypeRegistry::All())
    if (other->CanCreate() && other->IsSubclassOf(type)) return other->CreateInstance();
  return nullptr;
}

// The text of the n-th value (attempt `attempt`) of the value types markup converts from text.
std::optional<std::string> ValueText(std::type_index type, int n, int attempt) {
  // Each retry moves seven values on, away from those handed to neighbouring properties. For n =
  // 2, attempt 0 gives k = 2 and the number "5", attempt 1 gives k = 9 and "12".
  const int k = n + 7 * attempt;
  // The argument serves for its type alone. A property of T and one of an optional T take the same
  // text.
  auto is = [&](auto tag) {
    using T = decltype(tag);
    return type == typeid(T) || type == typeid(std::optional<T>);
  };
  if (is(double()) || is(float()) || is(int())) return std::to_string(3 + k);
  // With two values there is nothing to count through, so the attempts alternate: a property that
  // is true by default gets its "False" at attempt 1.
  if (is(bool())) return attempt % 2 ? "False" : "True";
  // An untyped property takes any value, and text will do.
  if (is(std::string()) || type == typeid(xf::Object)) return "Value " + std::to_string(k);
  char hex[8];
  // Two hex digits, kept in range by the modulus: k = 0 gives 17, written "11", and so the colour
  // "#102011".
  std::snprintf(hex, sizeof hex, "%02X", (17 + k) % 256);
  if (is(xf::Color())) return std::string("#1020") + hex;
  if (is(xf::Thickness())) return std::to_string(1 + k);
  if (is(xf::Font())) return "Serif, " + std::to_string(5 + k);
  // The month runs from 1 to 12 and the day from 1 to 28, so the date exists in any month. A zero
  // is put before single digits: k = 9 gives "2021-10-10", k = 30 gives "2021-07-03".
  if (type == typeid(xf::DateTime) || type == typeid(std::optional<xf::DateTime>))
    return "2021-" + std::string(k % 12 < 9 ? "0" : "") + std::to_string(k % 12 + 1) + "-" +
           std::string(k % 28 < 9 ? "0" : "") + std::to_string(k % 28 + 1);
  if (type == typeid(std::shared_ptr<xf::List<double>>))
    return std::to_string(k) + ", " + std::to_string(k + 1);
  if (type == typeid(std::shared_ptr<xf::List<xf::Color>>))
    return std::string("#1020") + hex + ", #3040" + hex;
  // No text is known for the type; MakeValue then looks for a model element instead.
  return std::nullopt;
}

// A value of the type for the n-th property of an instance (attempt `attempt`), or null when the
// test knows no way to make one.
xf::Object MakeValue(std::type_index type, const xf::PropertyInfo& property, int n, int attempt) {
  // Here a retry moves on by one, so that a short set of choices is walked through completely. For
  // n = 5 and an enum of four members the picks are 1, 2, 3 and 0.
  const int k = n + attempt;
  // Handled before the enums because these are flags: the combination of both is a value of its
  // own and takes part as the third choice.
  if (type == typeid(xf::FontAttributes)) {
    const xf::FontAttributes choices[] = {xf::FontAttributes::Bold, xf::FontAttributes::Italic,
                                          xf::FontAttributes::Bold | xf::FontAttributes::Italic};
    return xf::Object::From(choices[k % 3]);
  }
  // Four different numbers, so that corners swapped on the way would show.
  if (type == typeid(ChartDoubleQuad))
    return xf::Object::From(ChartDoubleQuad{1.0 + k, 2.0 + k, 3.0 + k, 4.0 + k});
  if (type == typeid(std::shared_ptr<PendingChangeList>))
    return xf::Object(std::make_shared<PendingChangeList>());
  if (type == typeid(std::shared_ptr<xf::DataTemplate>))
    return xf::Object(std::make_shared<xf::DataTemplate>(nullptr));
  // A property that takes any object is content with a list of numbers.
  if (type == typeid(std::shared_ptr<xf::RefObject>))
    return xf::Object(std::make_shared<xf::List<double>>());
  // Empty for a type that is no enum, and that sends it to ValueText.
  const auto members = xf::ValueConverters::EnumMembers(type);
  std::optional<std::string> text;
  if (!members.empty())
    text = members[static_cast<std::size_t>(k) % members.size()];
  else
    text = ValueText(type, n, attempt);
  // Once there is a text, its conversion decides. Without a converter, or when the text is
  // refused, the result is null and no element is searched for; the caller then tries its next
  // attempt.
  if (text) {
    const xf::ValueConverter* converter = xf::ValueConverters::Find(type);
    xf::Object value;
    if (converter && converter->FromText(*text, value)) return value;
    return xf::Object();
  }
  // A model element: a fresh one of the first creatable type the property takes.
  if (property.Accepts)
    for (const xf::Type* candidate : xf::TypeRegistry::All())
      if (candidate->CanCreate() && IsModelType(*candidate))
        if (auto instance = candidate->CreateInstance(); property.Accepts(xf::Object(instance)))
          return xf::Object(instance);
  // The search above ignores n and attempt: a retry brings another new instance of the same type,
  // or null again.
  return xf::Object();
}

// What one property was given, kept until the whole instance has been filled. The descriptor
// belongs to the registry and is merely pointed at.
struct Planted {
  const xf::PropertyInfo* property;
  Getter typed;
  xf::Object value;
};

// catches: a property registered with another property's setter (Low with SetHigh): a point set
// in markup or by path gets the wrong field.
TEST(RegisteredProperties, EachSetByNameLandsWhereItsTypedGetterReads) {
  RegisterModelTypes();
  int types = 0, checked = 0;
  for (const xf::Type* type : xf::TypeRegistry::All()) {
    // Types without properties are passed over before they are counted.
    if (!IsModelType(*type) || type->Properties().empty()) continue;
    auto instance = InstanceOf(*type);
    if (!instance) {
      // Records the failure and goes on, so that one type without an instance does not hide the
      // results of the others.
      ADD_FAILURE() << type->Name() << ": no instance to set its properties on";
      continue;
    }
    ++types;
    // Every property gets a value of its own, distinct from what it held and from the values
    // of the other properties (where its type has enough values), all set before any is read.
    std::vector<Planted> planted;
    for (const auto& property : type->Properties()) {
      // A member that cannot be both set and read back by name is skipped and does not add to the
      // count.
      if (!property->CanRead() || !property->CanWrite()) continue;
      const std::string name = type->Name() + "." + property->Name;
      HandRegistered how;
      if (property->Bindable) {
        // A bindable property's typed getter reads its descriptor's value in the instance.
        const xf::BindableProperty* descriptor = property->Bindable;
        // Asks the object for the descriptor's value directly instead of going through the
        // registered getter, so that the two ways can be compared.
        how.typed = [descriptor](const xf::RefObject* o) {
          return dynamic_cast<const xf::BindableObject*>(o)->GetValue(*descriptor);
        };
      } else if (auto recorder = RecorderMember(property->Name);
                 recorder && dynamic_cast<ChangeRecorder*>(instance.get())) {
        how = *recorder;
      } else if (auto it = HandRegisteredMembers().find(name);
                 it != HandRegisteredMembers().end()) {
        how = it->second;
      } else {
        ADD_FAILURE() << name << ": registered by hand, and no typed getter is named for it";
        continue;
      }
      // The registration's own type has priority; the one named by hand fills in where it is void.
      const std::type_index valueType =
          property->ValueType != typeid(void) ? property->ValueType : how.valueType;
      // Read before the setter runs. A planted value equal to this one would prove nothing,
      // because a setter without effect would pass.
      const xf::Object before = property->Getter(instance.get());
      xf::Object value, fallback;
      // Takes the first candidate that differs from both the old value and the values planted so
      // far. For a second bool that is false by default, "True" is already planted and "False" is
      // the old value, so after twelve attempts the fallback "True" is used.
      for (int attempt = 0; attempt < 12 && value.IsNull(); ++attempt) {
        // The number of values planted so far serves as the property's index, which gives
        // neighbours different starting points.
        xf::Object candidate =
            MakeValue(valueType, *property, static_cast<int>(planted.size()), attempt);
        if (candidate.IsNull() || xf::Equals(candidate, before)) continue;
        // The first candidate that at least differs from the old value, kept in case none is
        // unique.
        if (fallback.IsNull()) fallback = candidate;
        bool distinct = true;
        for (const auto& other : planted)
          distinct = distinct && !xf::Equals(candidate, other.value);
        if (distinct) value = candidate;
      }
      if (value.IsNull()) value = fallback;  // a type with fewer values than properties
      if (value.IsNull()) {
        ADD_FAILURE() << name << ": no value of " << xf::TypeName(valueType)
                      << " other than its default";
        continue;
      }
      // Setting is kept apart from checking: a setter that writes into another property's member
      // overwrites what was planted there, or is itself overwritten, and the pass below sees it.
      property->Setter(instance.get(), value);
      planted.push_back({property.get(), how.typed, value});
    }
    for (const auto& p : planted) {
      const std::string name = type->Name() + "." + p.property->Name;
      // By name in both directions: the registered getter has to return what the registered setter
      // stored.
      EXPECT_TRUE(xf::Equals(p.property->Getter(instance.get()), p.value))
          << name << " reads back " << p.property->Getter(instance.get()).ToString() << " for "
          << p.value.ToString();
      // A registered getter and setter that both point at the same wrong member agree with each
      // other and pass the check above. The typed getter reads the right member and exposes them.
      EXPECT_TRUE(xf::Equals(p.typed(instance.get()), p.value))
          << name << ": the typed getter answers " << p.typed(instance.get()).ToString() << " for "
          << p.value.ToString();
      ++checked;
    }
  }
  // Every kind of the model, the data point and the event payloads.
  EXPECT_GT(types, 80);
  // Lower bounds on types and properties, so that the loops cannot succeed by skipping nearly
  // everything.
  EXPECT_GT(checked, 420);
}

}  // namespace registered_properties_test
}  // namespace Kestrune::KrChart::XForms
