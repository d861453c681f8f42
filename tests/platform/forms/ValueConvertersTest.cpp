/*
 * Checks the text that value converters refuse and the values that accepted text gives. The first
 * test looks up a converter by type for each row, so it covers the same table a caller would use.
 * The second mostly calls the parse functions directly, then tries an optional and an enumeration
 * through the table. The enumeration is looked up only after the forms types are registered.
 */
#include "platform/forms/ValueConverters.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/forms/Collections.h"
#include "platform/forms/DateTime.h"
#include "platform/forms/ValueTypes.h"
#include "platform/forms/XamlLoader.h"

namespace {

// What text each converter refuses: the loader turns a refusal into an error naming the value.
TEST(ValueConvertersTest, EachConverterRefusesTextThatIsNoValueOfItsType) {
  struct Case {
    std::type_index type;
    const char* text;
  };
  // Some rows sit just past a limit: 1e39 fits a double but not a float, 3000000000 is above the
  // int maximum of 2147483647, and eight fraction digits are one more than a time may have.
  // 13/1/2020 fails because the month comes first. Case counts for nan, which is refused while the
  // number parser takes NaN.
  const Case refused[] = {
      {typeid(double), ""},
      {typeid(double), "1,5"},
      {typeid(double), "inf"},
      {typeid(double), "nan"},
      {typeid(double), "0x10"},
      {typeid(double), "1e999"},
      {typeid(double), "++1"},
      {typeid(float), "1e39"},
      {typeid(int), "1.5"},
      {typeid(int), "3000000000"},
      {typeid(int), "2e3"},
      {typeid(bool), "yes"},
      {typeid(bool), "1"},
      {typeid(xf::Color), "#12"},
      {typeid(xf::Color), "#GGG"},
      {typeid(xf::Color), "#123456789"},
      {typeid(xf::Color), "Reddish"},
      {typeid(xf::Thickness), "1,2,3"},
      {typeid(xf::Thickness), "1,,2"},
      {typeid(xf::Thickness), "1,2,3,4,5"},
      {typeid(xf::Thickness), "NaN"},
      {typeid(xf::Font), "Serif, Sans"},
      {typeid(xf::Font), "12, 13"},
      {typeid(xf::Font), "-3"},
      {typeid(xf::Font), "Serif,"},
      {typeid(xf::DateTime), "2020-02-30"},
      {typeid(xf::DateTime), "2020-1-5"},
      {typeid(xf::DateTime), "2020-01-05T25:00"},
      {typeid(xf::DateTime), "2020-01-05T10:00:00.12345678"},
      {typeid(xf::DateTime), "13/1/2020"},
      {typeid(xf::DateTime), "yesterday"},
      {typeid(std::shared_ptr<xf::List<double>>), "1,x"},
      {typeid(std::shared_ptr<xf::List<double>>), "1,Infinity"},
      {typeid(std::shared_ptr<xf::List<double>>), "1,"},
      {typeid(std::shared_ptr<xf::List<xf::Color>>), "Red,Blu"},
      {typeid(std::optional<double>), "x"},
  };
  for (const Case& c : refused) {
    const xf::ValueConverter* converter = xf::ValueConverters::Find(c.type);
    ASSERT_NE(converter, nullptr) << xf::TypeName(c.type);
    xf::Object value;
    EXPECT_FALSE(converter->FromText(c.text, value)) << xf::TypeName(c.type) << " " << c.text;
  }
  // This object type has no converter, and the lookup says so with null, so a caller must test the
  // result before using it.
  EXPECT_EQ(xf::ValueConverters::Find(typeid(std::shared_ptr<xf::RefObject>)), nullptr);
}

TEST(ValueConvertersTest, AcceptedTextGivesTheValueTheHostWouldGive) {
  double d = 0;
  EXPECT_TRUE(xf::Parse::Double(" -1.25e2 ", d));
  EXPECT_EQ(d, -125);
  EXPECT_TRUE(xf::Parse::Double("+.5", d));
  EXPECT_EQ(d, 0.5);
  EXPECT_TRUE(xf::Parse::Double("NaN", d));
  EXPECT_TRUE(std::isnan(d));
  EXPECT_TRUE(xf::Parse::Double("-Infinity", d));
  EXPECT_EQ(d, -INFINITY);
  int i = 0;
  EXPECT_TRUE(xf::Parse::Int("+42", i));
  EXPECT_EQ(i, 42);
  EXPECT_TRUE(xf::Parse::Int("-2147483648", i));
  EXPECT_EQ(i, -2147483648);
  bool b = false;
  EXPECT_TRUE(xf::Parse::Bool(" TRUE ", b));
  EXPECT_TRUE(b);

  struct ColourCase {
    const char* text;
    xf::Color expected;
  };
  // In the short forms each digit is doubled, so 8 becomes 88 hex, and alpha comes first when
  // there is one: #8F00 is red with alpha 136/255.
  const ColourCase colours[] = {
      {"#F00", xf::Color(1, 0, 0)},
      {"#8F00", xf::Color(1, 0, 0, 0x88 / 255.0)},
      {"#00ff00", xf::Color(0, 1, 0)},
      {"#80000000", xf::Color(0, 0, 0, 0x80 / 255.0)},
      {"cornflowerblue", xf::Color::FromRgb(0x64, 0x95, 0xED)},
      {"Green", xf::Color::Green},
      {"Transparent", xf::Color::Transparent},
      {"Default", xf::Color::Default()},
  };
  for (const auto& c : colours) {
    xf::Color colour;
    EXPECT_TRUE(xf::Parse::Colour(c.text, colour)) << c.text;
    EXPECT_EQ(colour, c.expected) << c.text;
  }

  xf::Thickness t;
  EXPECT_TRUE(xf::Parse::Thickness("3", t));
  EXPECT_EQ(t, xf::Thickness(3));
  // Blanks and commas both separate, and a comma with blanks around it is one separator; two
  // commas in a row are refused above.
  EXPECT_TRUE(xf::Parse::Thickness("1 2 , 3 4", t));
  EXPECT_EQ(t, xf::Thickness(1, 2, 3, 4));

  xf::Font f;
  EXPECT_TRUE(xf::Parse::Font("Bold, 14, Italic", f));
  EXPECT_EQ(f,
            xf::Font::SystemFontOfSize(14, xf::FontAttributes::Bold | xf::FontAttributes::Italic));
  // Text that is neither a number nor an attribute is the family, blanks included, and a missing
  // size becomes 0.
  EXPECT_TRUE(xf::Parse::Font("Helvetica Neue", f));
  EXPECT_EQ(f, xf::Font::OfSize("Helvetica Neue", 0));

  xf::DateTime date;
  EXPECT_TRUE(xf::Parse::Date("2021-03-04", date));
  EXPECT_EQ(date, xf::DateTime(2021, 3, 4));
  // The slash form puts the month first, so this is 4 March.
  EXPECT_TRUE(xf::Parse::Date("3/4/2021 10:30", date));
  EXPECT_EQ(date, xf::DateTime(2021, 3, 4, 10, 30));
  EXPECT_TRUE(xf::Parse::Date("2021-03-04T10:30:15.1234567", date));
  // Seven fraction digits count ticks of 100 ns, so .1234567 adds 1234567 ticks.
  EXPECT_EQ(date.Ticks(), xf::DateTime(2021, 3, 4, 10, 30, 15).Ticks() + 1234567);

  // Starts with an element to show that empty text succeeds and clears the list.
  std::vector<double> numbers{9};
  EXPECT_TRUE(xf::Parse::Numbers("", numbers));
  EXPECT_TRUE(numbers.empty());

  // Optionals and enumerations convert through the same table.
  xf::Object value;
  ASSERT_TRUE(xf::ValueConverters::Find(typeid(std::optional<double>))->FromText("2", value));
  EXPECT_EQ(value.As<std::optional<double>>(), 2.0);
  xf::RegisterFormsTypes();
  const xf::ValueConverter* attributes = xf::ValueConverters::Find(typeid(xf::FontAttributes));
  ASSERT_NE(attributes, nullptr);
  ASSERT_TRUE(attributes->FromText(" Italic,Bold ", value));
  EXPECT_EQ(value.As<xf::FontAttributes>(), xf::FontAttributes::Bold | xf::FontAttributes::Italic);
  EXPECT_FALSE(attributes->FromText("bold", value));
  EXPECT_FALSE(attributes->FromText("Bold,", value));
  EXPECT_EQ(attributes->Expected, "one or more of None, Bold, Italic, joined by commas");
}

}  // namespace
