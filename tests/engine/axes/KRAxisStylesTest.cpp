/*
 * Pins down the defaults, change reports and copying of the style objects that an axis uses for
 * its title, labels, lines, grid and ticks. Setters are watched through a recorder attached as the
 * style's observer; taking its keys also empties it, so a later check sees just the newer changes.
 * A setter is expected to report its key when the stored value really changes, and to stay silent
 * for an equal or refused value.
 */
#include "engine/axes/KRAxisStyles.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/foundation/Array.h"
#include "tests/engine/core/KeyRecorder.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::ns::Value;
using plat::text::Font;
using testing::observe;
using Keys = std::vector<std::string>;

TEST(KRAxisStylesTest, Defaults) {
  KRAxisTitleStyle title;
  EXPECT_TRUE(title.text().empty());
  ASSERT_TRUE(title.font());
  EXPECT_EQ(title.font()->familyName(), "Helvetica Neue");
  EXPECT_EQ(title.font()->pointSize(), 11);
  EXPECT_EQ(title.color(), Color::blackColor());

  KRAxisLabelStyle labels;
  ASSERT_TRUE(labels.font());
  EXPECT_EQ(labels.font(), Font::systemFont(9));
  ASSERT_TRUE(labels.color());
  EXPECT_NEAR(labels.color()->red(), 0.537, 1e-9);
  EXPECT_NEAR(labels.color()->blue(), 0.537, 1e-9);
  EXPECT_EQ(labels.labelsPosition(), KRAxisLabelsPosition::Outside);
  EXPECT_EQ(labels.margin(), plat::cg::EdgeInsets(1, 1, 1, 1));

  KRAxisLineStyle line;
  EXPECT_EQ(line.lineColor(), Color::lightGrayColor());
  EXPECT_EQ(line.lineWidth(), Value::integer(1));
  EXPECT_FALSE(line.dashes());

  KRAxisGridLineStyle grid;
  EXPECT_EQ(grid.lineColor(), Color::lightGrayColor());
  EXPECT_EQ(grid.lineWidth(), Value::number(0.2));

  KRAxisTickStyle plainTick;
  EXPECT_TRUE(plainTick.lineWidth().isNil());
  EXPECT_TRUE(plainTick.lineSize().isNil());
  // An unset length is nil rather than zero; KRLineStyleLength turns nil into 0, so drawing code
  // can use the result as a number.
  EXPECT_EQ(KRLineStyleLength(plainTick.lineSize()), 0);
  EXPECT_EQ(plainTick.tickPosition(), KRAxisTickPosition::Outside);

  KRAxisTickStyle tick(Value::number(1), Value::number(5));
  EXPECT_EQ(tick.lineColor(), Color::lightGrayColor());
  EXPECT_EQ(KRLineStyleLength(tick.lineWidth()), 1);
  EXPECT_EQ(KRLineStyleLength(tick.lineSize()), 5);
}

TEST(KRAxisStylesTest, SettersReportTheirKeysOnceForANewValue) {
  KRAxisTitleStyle title;
  auto titleKeys = observe(title);
  title.setText("Sales");
  title.setText("Sales");
  title.setFont(Font::named("Helvetica neue", 12));
  // The prefix of a key need not be the class of the style: the font of a title style reports as
  // KRLabelStyle.font, and below a tick position reports under KRAxisLineStyle. Code that matches
  // keys depends on these exact strings.
  EXPECT_EQ(titleKeys->takeKeys(), (Keys{"KRAxisTitleStyle.text", "KRLabelStyle.font"}));

  KRAxisLabelStyle labels;
  auto labelKeys = observe(labels);
  labels.setLabelsPosition(KRAxisLabelsPosition::Inside);
  labels.setLabelsPosition(KRAxisLabelsPosition::Inside);
  EXPECT_EQ(labelKeys->takeKeys(), (Keys{"KRLabelStyle.labelsPosition"}));

  KRAxisTickStyle tick(Value::number(1), Value::number(5));
  auto tickKeys = observe(tick);
  tick.setTickPosition(KRAxisTickPosition::Inside);
  // The integer 5 equals the stored number 5, so no key is expected for this call. The three keys
  // below come from the other setters, in call order.
  tick.setLineSize(Value::integer(5));  // equal by value
  tick.setLineSize(Value::number(7));
  tick.setLineWidth(Value::number(2));
  EXPECT_EQ(tickKeys->takeKeys(), (Keys{"KRAxisLineStyle.tickPosition", "KRLineStyle.lineSize",
                                        "KRLineStyle.lineWidth"}));
}

TEST(KRAxisStylesTest, DashesCompareByIdentity) {
  KRAxisGridLineStyle grid;
  auto keys = observe(grid);
  auto dashes =
      std::make_shared<const plat::ns::Array>(plat::ns::Array{Value::number(2), Value::number(2)});
  grid.setDashes(dashes);
  grid.setDashes(dashes);
  EXPECT_EQ(keys->takeKeys(), (Keys{"KRLineStyle.dashes"}));
  // Equal contents in a new array count as a change, because the setter compares the pointers and
  // not the elements.
  grid.setDashes(
      std::make_shared<const plat::ns::Array>(plat::ns::Array{Value::number(2), Value::number(2)}));
  EXPECT_EQ(keys->takeKeys(), (Keys{"KRLineStyle.dashes"}));
}

TEST(KRAxisStylesTest, NonFiniteTickLengthIsRefused) {
  KRAxisTickStyle tick(Value::number(1), Value::number(5));
  auto keys = observe(tick);
  tick.setLineSize(Value::number(std::numeric_limits<double>::quiet_NaN()));
  tick.setLineSize(Value::number(std::numeric_limits<double>::infinity()));
  // 1e300 is finite as a double but would become infinite as a float, so it is refused like the
  // two before it and the length stays 5.
  tick.setLineSize(Value::number(1e300));  // beyond the float range
  EXPECT_TRUE(keys->takeKeys().empty());
  EXPECT_EQ(KRLineStyleLength(tick.lineSize()), 5);
}

TEST(KRAxisStylesTest, CopiesAreFreshDefaultsOfTheSameClass) {
  KRAxisTitleStyle title;
  auto keys = observe(title);
  title.setText("Changed");
  // The copy takes over neither the changed text nor the observer, though the source has both. The
  // cast proves that copy() makes the concrete class and not a base style.
  const auto copy = std::dynamic_pointer_cast<KRAxisTitleStyle>(title.copy());
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->text().empty());
  EXPECT_FALSE(copy->observer());
  EXPECT_TRUE(std::dynamic_pointer_cast<KRAxisTickStyle>(KRAxisTickStyle().copy()));
  EXPECT_TRUE(std::dynamic_pointer_cast<KRAxisGridLineStyle>(KRAxisGridLineStyle().copy()));
  EXPECT_TRUE(std::dynamic_pointer_cast<KRAxisLineStyle>(KRAxisLineStyle().copy()));
  EXPECT_TRUE(std::dynamic_pointer_cast<KRAxisLabelStyle>(KRAxisLabelStyle().copy()));
}

}  // namespace
}  // namespace kr
