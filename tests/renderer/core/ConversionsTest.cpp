/*
 * Checks the conversions between the forms side's values and the platform's: colours, fonts,
 * dates, number arrays and chart values, and the parsing of hex colours. Most tests push a table
 * of inputs through one function and compare the results with numbers worked out by hand. Dates
 * are counted in seconds from a fixed reference instant, under a default time zone set for the
 * length of the test, so the results do not depend on the machine's zone. Odd input, such as NaN,
 * null or malformed text, must give a defined fallback value instead of an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "binding/UIColor.h"
#include "platform/forms/ValueTypes.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/Color.h"
#include "platform/text/Font.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/RendererConstants.h"

namespace Kestrune::KrChart::XForms::iOS {
namespace {

// 31 years with 8 leap days are 11323 days of 86400 seconds.
constexpr double kReference2001 = 978307200;  // 2001-01-01 00:00:00 UTC since 1970

// Runs a test in another default time zone and restores the one before.
class InZone {
 public:
  // The old zone is saved in the initializer, before the body replaces it. The default zone is
  // shared by the whole process, so a test left without restoring it would shift the dates of
  // later ones.
  explicit InZone(const char* name) : before_(plat::ns::TimeZone::defaultTimeZone()) {
    plat::ns::TimeZone::setDefaultTimeZone(plat::ns::TimeZone::named(name));
  }
  // Running in the destructor, the restore also happens when a failed ASSERT leaves the test
  // early.
  ~InZone() { plat::ns::TimeZone::setDefaultTimeZone(before_); }

 private:
  std::shared_ptr<const plat::ns::TimeZone> before_;
};

TEST(Conversions, ColoursKeepTheirComponentsAlphaLast) {
  struct Case {
    xf::Color in;
    double r, g, b, a;
  } cases[] = {
      {xf::Color(1, 0, 0, 1), 1, 0, 0, 1},
      {xf::Color(0.25, 0.5, 0.75, 0.5), 0.25, 0.5, 0.75, 0.5},
      {xf::Color(0, 0, 0, 0), 0, 0, 0, 0},
  };
  // The half-transparent case also shows that components are not multiplied by alpha: 0.25 at
  // alpha 0.5 stays 0.25.
  for (const auto& c : cases) {
    auto color = ToUIColor(c.in);
    ASSERT_TRUE(color && color->Handle());
    auto comps = color->Handle()->components();
    EXPECT_DOUBLE_EQ(comps[0], c.r);
    EXPECT_DOUBLE_EQ(comps[1], c.g);
    EXPECT_DOUBLE_EQ(comps[2], c.b);
    EXPECT_DOUBLE_EQ(comps[3], c.a);
  }
}

TEST(Conversions, FontsBySizeFamilyAndTraits) {
  struct Case {
    xf::Font in;
    double size;
    bool bold, italic;
    // Whether the result should belong to the system family, which tells a fallback from a font
    // that was really found.
    bool system;
  } cases[] = {
      {xf::Font::SystemFontOfSize(12), 12, false, false, true},
      {xf::Font::OfSize("", 14), 14, false, false, true},
      {xf::Font::OfSize("Helvetica neue", 9, xf::FontAttributes::Bold), 9, true, false, false},
      {xf::Font::OfSize("Helvetica neue", 9, xf::FontAttributes::Bold | xf::FontAttributes::Italic),
       9, true, true, false},
      // A family that is not installed: the system font of that size, traits kept.
      {xf::Font::OfSize("No Such Family", 11, xf::FontAttributes::Italic), 11, false, true, true},
      // Sizes that are no sizes: the default size, never a failure.
      {xf::Font::SystemFontOfSize(std::nan("")), plat::text::Font::kDefaultPointSize, false, false,
       true},
      {xf::Font::SystemFontOfSize(0), plat::text::Font::kDefaultPointSize, false, false, true},
  };
  // Asked from the platform instead of written down, so the test does not depend on the system
  // font's name.
  const auto systemFamily = plat::text::Font::systemFont(12)->familyName();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.ToString());
    auto font = ToUIFont(c.in);
    ASSERT_NE(font, nullptr);
    EXPECT_DOUBLE_EQ(font->pointSize(), c.size);
    EXPECT_EQ(font->isBold(), c.bold);
    EXPECT_EQ(font->isItalic(), c.italic);
    // Works both ways: a named family must not fall back, and a missing one must.
    EXPECT_EQ(font->familyName() == systemFamily, c.system);
  }
}

// The two local cases differ in their offset, so one fixed offset for the zone could not satisfy
// both. An unspecified kind is read as local time. July 1 is day 181 after January 1: 31 + 28 + 31
// + 30 + 31 + 30.
TEST(Conversions, DatesToInstantsUseTheOffsetOfEachInstant) {
  InZone zone("America/New_York");
  struct Case {
    xf::DateTime in;
    double seconds;
  } cases[] = {
      {xf::DateTime(2001, 1, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc), kReference2001},
      {xf::DateTime(2001, 1, 1, 0, 0, 0, 500, xf::DateTimeKind::Utc), kReference2001 + 0.5},
      // Local winter time is five hours behind, summer time four.
      {xf::DateTime(2001, 1, 1, 0, 0, 0, 0, xf::DateTimeKind::Local), kReference2001 + 5 * 3600},
      {xf::DateTime(2001, 7, 1, 0, 0, 0, 0, xf::DateTimeKind::Unspecified),
       kReference2001 + 181 * 86400 + 4 * 3600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.ToString());
    EXPECT_DOUBLE_EQ(ToNSDate(c.in).secondsSince1970, c.seconds);
  }
}

TEST(Conversions, InstantsToLocalDatesAndBack) {
  InZone zone("America/New_York");
  // Midnight UTC is 19:00 of the day before in New York, so even the year changes.
  auto reference = ToDateTime(plat::ns::Date(kReference2001));
  EXPECT_EQ(reference.Kind(), xf::DateTimeKind::Local);
  EXPECT_EQ(reference, xf::DateTime(2000, 12, 31, 19, 0, 0));
  // The summer case of the test above in reverse: the added four hours are taken off again and
  // leave local midnight.
  auto summer = ToDateTime(plat::ns::Date(kReference2001 + 181 * 86400 + 4 * 3600));
  EXPECT_EQ(summer, xf::DateTime(2001, 7, 1));
  // Two winter instants and one in summer. The quarter second is exact in binary, so a lost
  // fraction would show.
  for (double s : {0.0, kReference2001, 1.5e9 + 0.25})
    EXPECT_DOUBLE_EQ(ToNSDate(ToDateTime(plat::ns::Date(s))).secondsSince1970, s);
  // Instants no model date can hold give the nearest end, never a failure.
  EXPECT_EQ(ToDateTime(plat::ns::Date(std::nan(""))), xf::DateTime::MinValue());
  // Minus infinity goes to the same end as NaN above; a finite value that is far too large goes to
  // the other end.
  EXPECT_EQ(ToDateTime(plat::ns::Date(-std::numeric_limits<double>::infinity())),
            xf::DateTime::MinValue());
  EXPECT_EQ(ToDateTime(plat::ns::Date(1e300)), xf::DateTime::MaxValue());
}

// Differs from ToNSDate in both respects: the first case, marked UTC with 500 ms, would give the
// reference plus 0.5 there, but here gives the reference plus five hours.
TEST(Conversions, DatesByComponentsDropMillisecondsAndReadTheWallClock) {
  InZone zone("America/New_York");
  // The fields are read in the device's zone (five hours behind in winter, four in summer)
  // whatever the kind.
  struct Case {
    xf::DateTime in;
    double seconds;
  } cases[] = {
      {xf::DateTime(2001, 1, 1, 0, 0, 0, 500, xf::DateTimeKind::Utc), kReference2001 + 5 * 3600},
      {xf::DateTime(2001, 3, 4, 5, 6, 7, 890, xf::DateTimeKind::Local),
       kReference2001 + 62 * 86400 + (5 + 5) * 3600 + 6 * 60 + 7},
      {xf::DateTime(2001, 7, 1, 23, 59, 59, 999, xf::DateTimeKind::Unspecified),
       kReference2001 + 181 * 86400 + (23 + 4) * 3600 + 59 * 60 + 59},
  };
  // For March 4, 62 days have passed (31 + 28 + 3), and 05:06:07 gains five hours. In the July
  // case 23 + 4 makes 27 hours, so the instant falls on the next UTC day.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.ToString());
    EXPECT_DOUBLE_EQ(ToNSDateByComponents(c.in).secondsSince1970, c.seconds);
  }
}

TEST(Conversions, NumberArrays) {
  std::vector<double> values{2, 4};
  auto array = ToNSNumberArray(&values);
  // Checked first, since the elements are read by index below.
  ASSERT_EQ(array->count(), 2u);
  EXPECT_EQ(array->objectAtIndex(0).doubleValue(), 2);
  EXPECT_EQ(array->objectAtIndex(1).doubleValue(), 4);
  // A null list gives an empty array, not a null one, so callers can use the result without a
  // check.
  EXPECT_EQ(ToNSNumberArray(nullptr)->count(), 0u);
}

TEST(Conversions, XValues) {
  // No x value becomes the platform's nil value, not zero.
  EXPECT_TRUE(ToNativeXValue(nullptr).isNil());
  EXPECT_EQ(ToNativeXValue(xf::Object::From(2.5)), plat::ns::Value::number(2.5));
  EXPECT_EQ(ToNativeXValue(xf::Object::From(7)), plat::ns::Value::number(7));
  // Booleans have no kind of their own here and become the number 1.
  EXPECT_EQ(ToNativeXValue(xf::Object::From(true)), plat::ns::Value::number(1));
  EXPECT_EQ(ToNativeXValue(xf::Object::From(std::string("Mon"))), plat::ns::Value::string("Mon"));
  auto date =
      ToNativeXValue(xf::Object::From(xf::DateTime(2001, 1, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc)));
  // The kind is checked apart from the number, because a plain number with the same seconds would
  // pass the comparison below.
  ASSERT_TRUE(date.isDate());
  EXPECT_DOUBLE_EQ(date.doubleValue(), kReference2001);
}

// The requested type steers how numbers are converted. Text and nil ignore it: "a" stays text and
// nil gives null even when a double is asked for.
TEST(Conversions, ManagedValuesByRequestedType) {
  auto n = plat::ns::Value::number(3.5);
  // The fraction is cut off, not rounded: 3.5 gives 3.
  EXPECT_EQ(ToManagedValue(n, typeid(int32_t)).As<int32_t>(), 3);
  EXPECT_EQ(ToManagedValue(n, typeid(double)).As<double>(), 3.5);
  EXPECT_EQ(ToManagedValue(n, typeid(float)).As<float>(), 3.5f);
  EXPECT_EQ(ToManagedValue(n, typeid(bool)).As<bool>(), true);
  // Out of range is clamped to the nearest limit, and NaN below becomes 0; a plain cast of either
  // would be undefined behaviour in C++.
  EXPECT_EQ(ToManagedValue(plat::ns::Value::number(-1e20), typeid(int32_t)).As<int32_t>(),
            std::numeric_limits<int32_t>::min());
  EXPECT_EQ(ToManagedValue(plat::ns::Value::number(std::nan("")), typeid(int64_t)).As<int64_t>(),
            0);
  EXPECT_EQ(ToManagedValue(n, typeid(std::string)).As<double>(), 3.5) << "other types: a double";
  EXPECT_EQ(ToManagedValue(plat::ns::Value::string("a"), typeid(double)).As<std::string>(), "a");
  EXPECT_TRUE(ToManagedValue(plat::ns::Value(), typeid(double)).IsNull());
  auto date = ToManagedValue(plat::ns::Value::date(kReference2001), typeid(xf::DateTime));
  EXPECT_EQ(date.As<xf::DateTime>(), xf::DateTime(2001, 1, 1));
}

TEST(RendererConstants, HexColours) {
  auto grey = RendererConstants::ColorFromHex(RendererConstants::AxisLabelHexColor);
  // 0x66 is 102, so the component is 0.4. The tolerance allows for rounding in the division.
  EXPECT_NEAR(grey.R(), 0x66 / 255.0, 1e-12);
  EXPECT_EQ(grey.A(), 1);
  // With eight digits the alpha comes first: 80 is 128 of 255, and FF is the red. The order is the
  // reverse of the platform components above, where alpha is last.
  auto translucent = RendererConstants::ColorFromHex("#80FF0000");
  EXPECT_NEAR(translucent.A(), 128 / 255.0, 1e-12);
  EXPECT_EQ(translucent.R(), 1);
  // Text that cannot be read gives a fully transparent colour, and so does the wrong number of
  // digits, five in the next line.
  EXPECT_EQ(RendererConstants::ColorFromHex("nonsense").A(), 0);
  EXPECT_EQ(RendererConstants::ColorFromHex("#12345").A(), 0);
}

}  // namespace
}  // namespace Kestrune::KrChart::XForms::iOS
