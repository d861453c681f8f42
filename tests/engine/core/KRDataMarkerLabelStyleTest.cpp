/*
 * Checks the defaults, key reporting and copying of the data marker label style. Settings are
 * changed with a recorder attached, and the collected keys show which calls counted as changes.
 * Equal values and non-finite lengths leave both the stored value and the key list alone.
 */
#include "engine/core/KRDataMarkerLabelStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/text/Font.h"
#include "tests/engine/core/KeyRecorder.h"

namespace kr {
namespace {

using testing::observe;

TEST(KRDataMarkerLabelStyleTest, DefaultsDifferFromThePlainLabelStyle) {
  KRDataMarkerLabelStyle style;
  ASSERT_TRUE(style.font());
  EXPECT_EQ(style.font()->fontName(), "HelveticaNeue-Bold");
  EXPECT_TRUE(style.font()->isBold());
  EXPECT_EQ(style.font()->pointSize(), 11);
  EXPECT_EQ(style.margin(), (plat::cg::EdgeInsets{2, 3, 2, 3}));
  EXPECT_EQ(style.borderWidth(), 1);
  // The colours and the formatter start as null, so code that reads them has to handle their
  // absence.
  EXPECT_FALSE(style.color());
  EXPECT_FALSE(style.backgroundColor());
  EXPECT_FALSE(style.borderColor());
  EXPECT_FALSE(style.labelFormatter());
  EXPECT_EQ(style.labelPadding(), 3);
  EXPECT_EQ(style.offsetX(), 0);
  EXPECT_EQ(style.offsetY(), 0);
  EXPECT_EQ(style.labelPosition(), KRDataMarkerLabelPosition::Auto);
  EXPECT_EQ(style.angle(), 0);
}

// Although the class is a data marker style, its keys start with "KRLabelStyle.". An observer that
// matches on the key text depends on that prefix. Padding and angle are set twice to show that the
// repeat is silent.
TEST(KRDataMarkerLabelStyleTest, OwnSettingsReportUnderTheLabelStylePrefixOnce) {
  KRDataMarkerLabelStyle style;
  auto keys = observe(style);
  style.setLabelPadding(5);
  style.setLabelPadding(5);
  style.setOffsetX(2);
  style.setOffsetY(-2);
  style.setLabelPosition(KRDataMarkerLabelPosition::Center);
  style.setAngle(45);
  style.setAngle(45);
  EXPECT_EQ(keys->takeKeys(),
            (std::vector<std::string>{"KRLabelStyle.labelPadding", "KRLabelStyle.offsetX",
                                      "KRLabelStyle.offsetY", "KRLabelStyle.labelPosition",
                                      "KRLabelStyle.angle"}));
}

TEST(KRDataMarkerLabelStyleTest, NonFiniteLengthsAreRefused) {
  KRDataMarkerLabelStyle style;
  auto keys = observe(style);
  style.setLabelPadding(std::numeric_limits<double>::quiet_NaN());
  style.setOffsetX(std::numeric_limits<double>::infinity());
  // Negative infinity is refused as well, so a check for positive infinity alone would not be
  // enough. A finite negative offset such as -2 is accepted above.
  style.setOffsetY(-std::numeric_limits<double>::infinity());
  EXPECT_TRUE(keys->takeKeys().empty());
  EXPECT_EQ(style.labelPadding(), 3);
  EXPECT_EQ(style.offsetX(), 0);
  EXPECT_EQ(style.offsetY(), 0);
}

TEST(KRDataMarkerLabelStyleTest, CopyCarriesDefaultsAndNoObserver) {
  KRDataMarkerLabelStyle style;
  // The angle is moved off its default of 0, so that the 0 found on the copy can only come from a
  // fresh style.
  style.setAngle(30);
  auto keys = observe(style);
  auto copy = std::dynamic_pointer_cast<KRDataMarkerLabelStyle>(style.copy());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->angle(), 0);
  EXPECT_FALSE(copy->observer());
}

}  // namespace
}  // namespace kr
