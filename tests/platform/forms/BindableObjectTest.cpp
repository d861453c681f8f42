/*
 * Checks how bindable properties store values, report changes and follow bindings. A small class
 * declares properties of several value types, most of them with one static callback that writes to
 * a shared log. The fixture makes a new gadget and empties that log for each test. Tests compare
 * the log with the events raised, which shows when a change counts as one and in which order the
 * notices come. Others cover binding paths, inherited contexts and lookup by name.
 */
#include "platform/forms/BindableObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/forms/Binding.h"
#include "platform/forms/Element.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/forms/ValueTypes.h"

namespace {

using xf::Object;

struct CallbackLog {
  std::vector<std::string> entries;
};
// Shared by all gadgets because the property callback is static and has no test object to write
// to; the fixture empties it before each test.
CallbackLog gLog;

class Gadget : public xf::BindableObject {
 public:
  // Runs for the four properties created with it and logs one line per change, such as Width:1->2,
  // so a test can check both the pairing of old and new values and the order of changes.
  static void Changed(xf::BindableObject&, const xf::BindableProperty& p, const Object& oldValue,
                      const Object& newValue) {
    gLog.entries.push_back(p.PropertyName() + ":" + oldValue.ToString() + "->" +
                           newValue.ToString());
  }
  static const xf::BindableProperty WidthProperty;
  static const xf::BindableProperty NameProperty;
  static const xf::BindableProperty MarginProperty;
  static const xf::BindableProperty ChildProperty;
  static const xf::BindableProperty LimitProperty;
};
const xf::BindableProperty Gadget::WidthProperty =
    xf::BindableProperty::Create<Gadget, double>("Width", 1.0, &Gadget::Changed);
const xf::BindableProperty Gadget::NameProperty =
    xf::BindableProperty::Create<Gadget, std::string>("Name", std::string(), &Gadget::Changed);
// The NaN default lets a test set NaN again and see that it counts as no change.
const xf::BindableProperty Gadget::MarginProperty =
    xf::BindableProperty::Create<Gadget, xf::Thickness>("Margin", xf::Thickness(NAN),
                                                        &Gadget::Changed);
const xf::BindableProperty Gadget::ChildProperty =
    xf::BindableProperty::Create<Gadget, std::shared_ptr<Gadget>>("Child", nullptr,
                                                                  &Gadget::Changed);
// Created without a callback, so changes to it do not reach gLog.
const xf::BindableProperty Gadget::LimitProperty =
    xf::BindableProperty::Create<Gadget, std::optional<double>>("Limit", std::nullopt);

class BindableObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog.entries.clear(); }
  std::shared_ptr<Gadget> gadget = std::make_shared<Gadget>();
  std::vector<std::string> changed;
  void Watch() {
    gadget->PropertyChanged().Add([this](xf::RefObject&, const xf::PropertyChangedEventArgs& e) {
      changed.push_back(e.PropertyName());
    });
  }
};

TEST_F(BindableObjectTest, DefaultsAndTypedAccess) {
  EXPECT_EQ(gadget->Get<double>(Gadget::WidthProperty), 1.0);
  EXPECT_EQ(gadget->Get<std::string>(Gadget::NameProperty), "");
  EXPECT_EQ(gadget->Get<std::shared_ptr<Gadget>>(Gadget::ChildProperty), nullptr);
  EXPECT_FALSE(gadget->Get<std::optional<double>>(Gadget::LimitProperty).has_value());
  EXPECT_FALSE(gadget->IsSet(Gadget::WidthProperty));
}

TEST_F(BindableObjectTest, WrongTypeIsRefusedOnSetAndOnGet) {
  // A boxed int is not turned into a double here, unlike text that arrives through a binding.
  EXPECT_THROW(gadget->SetValue(Gadget::WidthProperty, Object::From(3)), xf::ArgumentException);
  EXPECT_THROW(gadget->SetValue(Gadget::WidthProperty, Object()), xf::ArgumentException);
  EXPECT_THROW(gadget->SetValue(Gadget::ChildProperty, Object::From(1.0)), xf::ArgumentException);
  EXPECT_THROW(gadget->Get<int>(Gadget::WidthProperty), xf::InvalidCastException);
  EXPECT_EQ(gadget->Get<double>(Gadget::WidthProperty), 1.0);  // nothing was stored
  EXPECT_TRUE(gLog.entries.empty());
}

TEST_F(BindableObjectTest, CallbackThenEventOnlyWhenTheValueChangesByHostEquality) {
  Watch();
  gadget->Set(Gadget::WidthProperty, 1.0);  // equal to the default
  gadget->Set(Gadget::WidthProperty, 2.0);
  gadget->Set(Gadget::WidthProperty, 2.0);
  gadget->Set(Gadget::WidthProperty, std::nan(""));
  gadget->Set(Gadget::WidthProperty, std::nan(""));  // NaN equals NaN
  gadget->Set(Gadget::NameProperty, std::string("a"));
  gadget->Set(Gadget::NameProperty, std::string("a"));      // strings by value
  gadget->Set(Gadget::MarginProperty, xf::Thickness(NAN));  // thickness by value, NaN included
  gadget->Set(Gadget::MarginProperty, xf::Thickness(1, 2, 3, 4));
  auto child = std::make_shared<Gadget>();
  gadget->Set(Gadget::ChildProperty, child);
  gadget->Set(Gadget::ChildProperty, child);                       // the same object
  gadget->Set(Gadget::ChildProperty, std::make_shared<Gadget>());  // another object
  // Of the twelve sets above six change a value, and the event and the callback must each report
  // those six.
  EXPECT_EQ(changed,
            (std::vector<std::string>{"Width", "Width", "Name", "Margin", "Child", "Child"}));
  ASSERT_EQ(gLog.entries.size(), 6u);
  EXPECT_EQ(gLog.entries[0], "Width:1->2");
  EXPECT_EQ(gLog.entries[1], "Width:2->NaN");
}

TEST_F(BindableObjectTest, BindingFollowsContextAndSourceAlongAPath) {
  auto outer = std::make_shared<Gadget>();
  auto inner = std::make_shared<Gadget>();
  inner->Set(Gadget::WidthProperty, 5.0);
  outer->Set(Gadget::ChildProperty, inner);
  // Set before there is a context, the binding must wait and leave Width at its default 1.
  gadget->SetBinding(Gadget::WidthProperty, xf::Binding("Child.Width"));
  EXPECT_EQ(gadget->Get<double>(Gadget::WidthProperty), 1.0);  // no context yet
  gadget->SetBindingContext(outer);
  EXPECT_EQ(gadget->Get<double>(Gadget::WidthProperty), 5.0);
  inner->Set(Gadget::WidthProperty, 6.0);
  EXPECT_EQ(gadget->Get<double>(Gadget::WidthProperty), 6.0);
  auto other = std::make_shared<Gadget>();
  other->Set(Gadget::WidthProperty, 7.0);
  // Replacing the object in the middle of the path must read the rest of the path again from
  // other, so the width goes from 6 to 7 at once.
  outer->Set(Gadget::ChildProperty, other);
  EXPECT_EQ(gadget->Get<double>(Gadget::WidthProperty), 7.0);
  inner->Set(Gadget::WidthProperty, 8.0);  // no longer on the path
  EXPECT_EQ(gadget->Get<double>(Gadget::WidthProperty), 7.0);
  outer->Set(Gadget::ChildProperty, std::shared_ptr<Gadget>());  // null part-way: default
  EXPECT_EQ(gadget->Get<double>(Gadget::WidthProperty), 1.0);
}

TEST_F(BindableObjectTest, BindingConvertsAndIgnoresWhatItCannotConvertOrFind) {
  auto source = std::make_shared<Gadget>();
  source->Set(Gadget::NameProperty, std::string("12.5"));
  gadget->SetBinding(Gadget::WidthProperty, xf::Binding("Name", source));
  EXPECT_EQ(gadget->Get<double>(Gadget::WidthProperty), 12.5);
  // Text that is no number leaves the last converted value, 12.5, instead of returning Width to
  // its default 1.
  source->Set(Gadget::NameProperty, std::string("wide"));
  EXPECT_EQ(gadget->Get<double>(Gadget::WidthProperty), 12.5);
  gadget->SetBinding(Gadget::NameProperty, xf::Binding("NoSuchProperty", source));
  EXPECT_EQ(gadget->Get<std::string>(Gadget::NameProperty), "");
}

TEST_F(BindableObjectTest, BindingKeepsNoSourceAlive) {
  std::weak_ptr<Gadget> weak;
  {
    // The end of the block drops the test's own strong reference, so after it only the binding can
    // hold the source.
    auto source = std::make_shared<Gadget>();
    weak = source;
    gadget->SetBinding(Gadget::WidthProperty, xf::Binding("Width", source));
    gadget->SetBindingContext(Object());
  }
  // The binding's description holds its explicit source, as the host's does; dropping the
  // binding lets it go.
  gadget->RemoveBinding(Gadget::WidthProperty);
  EXPECT_TRUE(weak.expired());
}

TEST_F(BindableObjectTest, ElementsPassTheirContextToChildrenWithoutOne) {
  auto layout = std::make_shared<xf::StackLayout>();
  auto plain = std::make_shared<xf::View>();
  auto own = std::make_shared<xf::View>();
  own->SetBindingContext(Object::From(std::string("own")));
  layout->Add(plain);
  layout->Add(own);
  // Set after both views were added, the context must flow down to existing children; plain takes
  // it, while own keeps the one set on it directly.
  layout->SetBindingContext(Object::From(std::string("ctx")));
  EXPECT_EQ(plain->BindingContext().ToString(), "ctx");
  EXPECT_EQ(own->BindingContext().ToString(), "own");
  EXPECT_EQ(plain->Parent(), layout);
  EXPECT_THROW(layout->Add(nullptr), xf::ArgumentException);
}

TEST_F(BindableObjectTest, TypeRegistryFindsBindablePropertiesByName) {
  // No call here registers Gadget by hand; the type must still be found, along with the properties
  // created above with Gadget as their owner.
  const xf::Type* type = xf::TypeRegistry::Find(typeid(Gadget));
  ASSERT_NE(type, nullptr);
  const xf::PropertyInfo* width = type->GetProperty("Width");
  ASSERT_NE(width, nullptr);
  width->Setter(gadget.get(), Object::From(4.0));
  EXPECT_EQ(width->Getter(gadget.get()).As<double>(), 4.0);
  EXPECT_EQ(type->GetProperty("width"), nullptr);  // case-sensitive
}

// The renderer releases an old child from PropertyChanging: the event must come before the store,
// with the old value still readable, only for a real change, and keep old/new pairs consistent
// when a handler changes the property itself.
TEST_F(BindableObjectTest, PropertyChangingComesBeforeAChangeOnly) {
  std::vector<std::string> events;
  // Reads Width inside the handler to prove that the old value is still stored: the text must show
  // 1.000000 while the property is going from 1 to 2.
  gadget->PropertyChanging().Add([&](xf::RefObject&, const xf::PropertyChangingEventArgs& e) {
    events.push_back("changing " + e.PropertyName() + " " +
                     std::to_string(gadget->Get<double>(Gadget::WidthProperty)));
  });
  gadget->PropertyChanged().Add([&](xf::RefObject&, const xf::PropertyChangedEventArgs& e) {
    events.push_back("changed " + e.PropertyName());
  });
  gadget->Set(Gadget::WidthProperty, 1.0);  // equal to the default: nothing
  gadget->Set(Gadget::WidthProperty, 2.0);
  gadget->Set(Gadget::WidthProperty, 2.0);
  // Clearing counts as a change from 2 back to the default 1; the second clear finds nothing to
  // change and raises nothing.
  gadget->ClearValue(Gadget::WidthProperty);
  gadget->ClearValue(Gadget::WidthProperty);
  EXPECT_EQ(events, (std::vector<std::string>{"changing Width 1.000000", "changed Width",
                                              "changing Width 2.000000", "changed Width"}));
  EXPECT_EQ(gLog.entries, (std::vector<std::string>{"Width:1->2", "Width:2->1"}));
}

TEST_F(BindableObjectTest, PropertyChangingHandlerThatSetsTheSameProperty) {
  bool nested = false;
  gadget->PropertyChanging().Add([&](xf::RefObject&, const xf::PropertyChangingEventArgs&) {
    // The sets below raise this event again; the flag lets the handler act once and ends the
    // recursion.
    if (nested) return;
    nested = true;
    gadget->Set(Gadget::WidthProperty, 5.0);
    gadget->Set(Gadget::NameProperty, std::string("moved"));  // more slots: the store moves
  });
  // The outer set of 3 starts from 1, but its handler stores 5 first. The old value must be read
  // again after the event, so the log ends with 5->3 instead of 1->3, and the outer set still
  // wins.
  gadget->Set(Gadget::WidthProperty, 3.0);
  EXPECT_EQ(gadget->Get<double>(Gadget::WidthProperty), 3.0);
  EXPECT_EQ(gLog.entries, (std::vector<std::string>{"Width:1->5", "Name:->moved", "Width:5->3"}));
}

}  // namespace
