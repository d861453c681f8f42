/*
 * Checks the label, line and connector line styles: their defaults, which values their setters
 * refuse, and which keys they report. Apart from the test of the label defaults, each test
 * attaches a recorder with observe, calls setters and then reads the keys. Reading empties the
 * recorder, so a later check sees only what changed since the one before. A setter that is handed
 * the current value, or one it refuses, must leave no key.
 */
#include "engine/core/KRLabelStyle.h"

#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <functional>
#include <limits>

#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRLineStyle.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/NumberFormatter.h"
#include "tests/engine/core/KeyRecorder.h"

namespace kr {
using test_support::kInff;
using test_support::kNaNf;

namespace {

using plat::cg::Color;
using plat::cg::EdgeInsets;
using plat::ns::Value;
using plat::text::Font;
using testing::observe;
using Keys = std::vector<std::string>;

TEST(KRLabelStyleTest, Defaults) {
  KRLabelStyle style;
  ASSERT_TRUE(style.font());
  EXPECT_EQ(style.font()->familyName(), "Helvetica Neue");
  EXPECT_EQ(style.font()->pointSize(), 9);
  // The lookup gives one object for the same name and size, which the identity test below relies
  // on when it sets the default font again.
  EXPECT_EQ(style.font(), Font::named("Helvetica neue", 9));  // the shared font object
  EXPECT_FALSE(style.color());
  EXPECT_FALSE(style.backgroundColor());
  EXPECT_FALSE(style.borderColor());
  EXPECT_FALSE(style.labelFormatter());
  EXPECT_EQ(style.borderWidth(), 1);
  EXPECT_EQ(style.margin(), EdgeInsets(1, 1, 1, 1));
}

// Each setter, given a new value twice, reports its key exactly once.
TEST(KRLabelStyleTest, EachSetterReportsItsKeyOnceForANewValue) {
  const auto red = Color::rgba(1, 0, 0);
  const auto formatter = plat::ns::NumberFormatter::make("#.##");
  const auto font = Font::named("Helvetica neue", 12);
  struct Case {
    std::string_view key;
    std::function<void(KRLabelStyle&)> set;
  };
  // Each value has to differ from the default, or the first call would report nothing: the border
  // width, for instance, starts at 1 and is set to 2.5.
  const Case cases[] = {
      {"KRLabelStyle.labelFormatter", [&](KRLabelStyle& s) { s.setLabelFormatter(formatter); }},
      {"KRLabelStyle.color", [&](KRLabelStyle& s) { s.setColor(red); }},
      {"KRLabelStyle.font", [&](KRLabelStyle& s) { s.setFont(font); }},
      {"KRLabelStyle.backgroundColor", [&](KRLabelStyle& s) { s.setBackgroundColor(red); }},
      {"KRLabelStyle.borderColor", [&](KRLabelStyle& s) { s.setBorderColor(red); }},
      {"KRLabelStyle.borderWidth", [&](KRLabelStyle& s) { s.setBorderWidth(2.5f); }},
      {"KRLabelStyle.margin",
       [&](KRLabelStyle& s) {
         // A change in one of the four insets is enough to count as a new margin.
         s.setMargin({1, 1, 4, 1});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A fresh style and recorder for each case keep the keys of one setter out of the next check.
    KRLabelStyle style;
    auto recorder = observe(style);
    c.set(style);
    // The second call passes the same object or number again and must stay silent.
    c.set(style);
    EXPECT_EQ(recorder->takeKeys(), Keys{std::string(c.key)});
  }
}

TEST(KRLabelStyleTest, ComparesObjectsByIdentityAndValuesByValue) {
  KRLabelStyle style;
  auto recorder = observe(style);
  style.setFont(Font::named("Helvetica neue", 9));  // the same shared object: no change
  style.setBorderWidth(1);
  style.setMargin({1, 1, 1, 1});
  // The colour starts as null, so this changes nothing.
  style.setColor(nullptr);
  EXPECT_TRUE(recorder->takeKeys().empty());

  style.setColor(Color::rgba(0, 0, 1));
  style.setColor(Color::rgba(0, 0, 1));  // equal but distinct
  // Two keys, because colours are compared as objects: the second blue has the same components but
  // is another object.
  EXPECT_EQ(recorder->takeKeys(), (Keys{"KRLabelStyle.color", "KRLabelStyle.color"}));
  style.setColor(nullptr);  // back to none is a change too
  EXPECT_EQ(recorder->takeKeys(), Keys{"KRLabelStyle.color"});
  EXPECT_FALSE(style.color());
}

TEST(KRLabelStyleTest, RefusesNonFiniteWidthAndMargin) {
  KRLabelStyle style;
  auto recorder = observe(style);
  for (float bad : {kNaNf, kInff, -kInff}) {
    style.setBorderWidth(bad);
    // One bad inset is enough to refuse the margin.
    style.setMargin({1, bad, 1, 1});
  }
  EXPECT_EQ(style.borderWidth(), 1);
  EXPECT_EQ(style.margin(), EdgeInsets(1, 1, 1, 1));
  EXPECT_TRUE(recorder->takeKeys().empty());
  // Negative widths are ordinary values: the owners decide what they draw.
  style.setBorderWidth(-1);
  EXPECT_EQ(style.borderWidth(), -1);
}

TEST(KRLabelStyleTest, CopyHasTheDefaultsOfItsClassAndNoObserver) {
  KRLabelStyle style;
  auto recorder = observe(style);
  style.setFont(Font::named("Helvetica neue", 20));
  style.setBorderWidth(3);
  // The copy comes back as a more general type, so it is cast to reach the label properties.
  auto copy = std::dynamic_pointer_cast<KRLabelStyle>(style.copy());
  ASSERT_TRUE(copy);
  // The changed font size 20 and width 3 are not carried over; the copy starts again from 9 and 1.
  EXPECT_EQ(copy->font(), Font::named("Helvetica neue", 9));
  EXPECT_EQ(copy->borderWidth(), 1);
  EXPECT_EQ(copy->observer(), nullptr);
  copy->setBorderWidth(5);
  EXPECT_EQ(recorder->takeKeys().size(), 2u);  // only the original's two changes
}

TEST(KRLineStyleTest, StartsAbsentAndReportsItsKeys) {
  KRLineStyle style;
  EXPECT_FALSE(style.lineColor());
  EXPECT_TRUE(style.lineWidth().isNil());
  auto recorder = observe(style);
  style.setLineWidth(Value::integer(2));
  // An integer 2 and a number 2.0 compare equal, so only the first call reports.
  style.setLineWidth(Value::number(2.0));  // equal number
  style.setLineColor(Color::grayColor());
  style.setLineColor(Color::grayColor());  // the same shared colour
  EXPECT_EQ(recorder->takeKeys(), (Keys{"KRLineStyle.lineWidth", "KRLineStyle.lineColor"}));
}

TEST(KRLineStyleTest, RefusesWidthsThatAreNotFiniteAsFloats) {
  KRLineStyle style;
  auto recorder = observe(style);
  // The last value is a finite double, but it is far above the largest float, about 3.4e38, and
  // would become infinite when narrowed.
  for (double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
    style.setLineWidth(Value::number(bad));
  }
  EXPECT_TRUE(style.lineWidth().isNil());
  EXPECT_TRUE(recorder->takeKeys().empty());
  style.setLineWidth(Value::number(0.5));
  // An empty value is not refused like the ones above: it clears the width and reports the key a
  // second time.
  style.setLineWidth(Value());  // back to absent
  EXPECT_EQ(recorder->takeKeys(), (Keys{"KRLineStyle.lineWidth", "KRLineStyle.lineWidth"}));
}

TEST(KRConnectorLineStyleTest, DefaultsAndKeys) {
  KRConnectorLineStyle style;
  // Unlike the plain line style, whose width starts absent, this one starts at 1.
  EXPECT_EQ(style.lineWidth(), Value::integer(1));
  EXPECT_FALSE(style.lineColor());
  EXPECT_FALSE(style.dashes());
  EXPECT_EQ(style.connectorHeight(), 0);
  EXPECT_EQ(style.connectorRotationAngle(), 90);

  auto recorder = observe(style);
  auto dashes =
      std::make_shared<const plat::ns::Array>(plat::ns::Array{Value::number(3), Value::number(2)});
  style.setLineWidth(Value::number(1));  // equal to the integer 1
  style.setLineWidth(Value::number(2));
  style.setDashes(dashes);
  style.setDashes(dashes);
  style.setConnectorHeight(12);
  style.setConnectorRotationAngle(45);
  // The two non-finite values are refused, so the 12 and 45 set just before must survive.
  style.setConnectorHeight(kNaNf);
  style.setConnectorRotationAngle(kInff);
  // Eight calls leave four keys. The width key keeps the KRLineStyle prefix although it is set on
  // a connector style.
  EXPECT_EQ(recorder->takeKeys(), (Keys{"KRLineStyle.lineWidth", "KRConnectorLineStyle.dashes",
                                        "KRConnectorLineStyle.connectorHeight",
                                        "KRConnectorLineStyle.connectorRotationAngle"}));
  EXPECT_EQ(style.connectorHeight(), 12);
  EXPECT_EQ(style.connectorRotationAngle(), 45);

  auto copy = style.copy();
  // Copying through the general type still yields the connector class, with its height back at 0
  // and not 12.
  EXPECT_EQ(copy->className(), "KRConnectorLineStyle");
  EXPECT_EQ(std::dynamic_pointer_cast<KRConnectorLineStyle>(copy)->connectorHeight(), 0);
}

}  // namespace
}  // namespace kr
