/*
 * Checks small value and service types: conversion to double, dates counted in ticks, defaults and
 * equality of value types, the choice of a value by platform, and implementations looked up by
 * interface. The last test works on registrations that outlive a test, so it clears its entry
 * before and after.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/forms/Convert.h"
#include "platform/forms/DateTime.h"
#include "platform/forms/Device.h"
#include "platform/forms/Services.h"
#include "platform/forms/ValueTypes.h"

namespace {

using xf::Object;

TEST(ConvertTest, ToDoubleFollowsTheHostsRules) {
  EXPECT_EQ(xf::Convert::ToDouble(Object()), 0.0);
  EXPECT_EQ(xf::Convert::ToDouble(Object::From(3)), 3.0);
  EXPECT_EQ(xf::Convert::ToDouble(Object::From(2.5f)), 2.5);
  EXPECT_EQ(xf::Convert::ToDouble(Object::From(true)), 1.0);
  EXPECT_EQ(xf::Convert::ToDouble(Object::From(" -1.25e2 ")), -125.0);
  EXPECT_TRUE(std::isnan(xf::Convert::ToDouble(Object::From("NaN"))));
  EXPECT_THROW(xf::Convert::ToDouble(Object::From("12abc")), xf::FormatException);
  // Empty text is an error, although a null Object converts to 0.
  EXPECT_THROW(xf::Convert::ToDouble(Object::From("")), xf::FormatException);
  EXPECT_THROW(xf::Convert::ToDouble(Object::From(xf::DateTime(2020, 1, 1))),
               xf::InvalidCastException);
}

TEST(DateTimeTest, TicksFromYearOneAndFieldChecks) {
  EXPECT_EQ(xf::DateTime(1, 1, 1).Ticks(), 0);
  xf::DateTime d(2020, 2, 29, 13, 45, 30, 250, xf::DateTimeKind::Utc);
  // A tick is 100 ns: the 30.25 seconds past 13:45 make up the last 302500000 ticks of this
  // number.
  EXPECT_EQ(d.Ticks(), 637185807302500000);
  EXPECT_EQ(d.Year(), 2020);
  EXPECT_EQ(d.Month(), 2);
  EXPECT_EQ(d.Day(), 29);
  EXPECT_EQ(d.Millisecond(), 250);
  EXPECT_EQ(d, xf::DateTime(d.Ticks()));  // kind is not compared
  EXPECT_EQ(d.ToString(), "2020-02-29T13:45:30.2500000");
  EXPECT_THROW(xf::DateTime(2021, 2, 29), xf::ArgumentException);
  EXPECT_THROW(xf::DateTime(-1), xf::ArgumentException);
  // Going past the last date throws instead of wrapping.
  EXPECT_THROW(xf::DateTime::MaxValue().AddSeconds(1), xf::ArgumentException);
}

TEST(ValueTypesTest, DefaultsAndEquality) {
  EXPECT_TRUE(xf::Color().IsDefault());
  EXPECT_FALSE(xf::Color::Black.IsDefault());
  EXPECT_TRUE(xf::Font().IsDefault());
  EXPECT_FALSE(xf::Font::SystemFontOfSize(0, xf::FontAttributes::Bold).IsDefault());
  // Thickness equality treats NaN as equal to itself, which the built-in comparison of doubles
  // does not.
  EXPECT_TRUE(Equals(Object::From(xf::Thickness(NAN)), Object::From(xf::Thickness(NAN))));
  EXPECT_FALSE(Equals(Object::From(1), Object::From(1.0)));  // boxed types differ
  EXPECT_EQ(xf::Device::OnPlatform(1, 2, 3), 1);
  // Without a platform argument the first value was chosen; naming Windows picks the third.
  EXPECT_EQ(xf::Device::OnPlatform(1, 2, 3, xf::Device::Windows), 3);
}

struct Greeter {
  virtual ~Greeter() = default;
  virtual int Hello() = 0;
};
struct English : Greeter {
  int Hello() override { return 1; }
};

TEST(DependencyServiceTest, RegisteredAndMissingImplementations) {
  // Starts from an empty slot whatever ran before; the call must also work when there is no entry.
  xf::DependencyService::Unregister<Greeter>();
  EXPECT_THROW(xf::DependencyService::Get<Greeter>(), xf::InvalidOperationException);
  xf::DependencyService::Register<Greeter>(std::make_shared<English>());
  EXPECT_EQ(xf::DependencyService::Get<Greeter>()->Hello(), 1);
  xf::DependencyService::Unregister<Greeter>();
}

}  // namespace
