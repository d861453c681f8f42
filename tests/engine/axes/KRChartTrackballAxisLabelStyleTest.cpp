/*
 * Checks the defaults of the trackball's axis label style, the keys its setters report to an
 * observer, and what a copy takes over.
 */
#include "engine/axes/KRChartTrackballAxisLabelStyle.h"

#include <gtest/gtest.h>

#include "tests/engine/core/KeyRecorder.h"

namespace kr {
namespace {

using Keys = std::vector<std::string>;

TEST(KRChartTrackballAxisLabelStyleTest, Defaults) {
  KRChartTrackballAxisLabelStyle style;
  EXPECT_FALSE(style.isVisible());
  EXPECT_EQ(style.labelAlignment(), KRChartTrackballAxisLabelStyle::kAlignmentCenter);
  ASSERT_TRUE(style.font());
  EXPECT_EQ(style.font()->familyName(), "Helvetica Neue");
  EXPECT_TRUE(style.font()->isBold());
  EXPECT_EQ(style.font()->pointSize(), 11);
  EXPECT_EQ(style.backgroundColor(), plat::cg::Color::blackColor());
  EXPECT_FALSE(style.labelFormatter());
}

TEST(KRChartTrackballAxisLabelStyleTest, SettersReportTheirKeysOnce) {
  KRChartTrackballAxisLabelStyle style;
  auto keys = testing::observe(style);
  style.setVisible(true);
  // Setting an equal value again reports nothing, so each key is expected once.
  style.setVisible(true);
  style.setLabelAlignment(0);
  style.setLabelAlignment(0);
  // Margin belongs to the base style and is reported under that class's name.
  style.setMargin({3, 3, 3, 3});
  EXPECT_EQ(keys->takeKeys(),
            (Keys{"TrackballAxisLabelStyle.visible", "TrackballAxisLabelStyle.labelAlignment",
                  "KRLabelStyle.margin"}));
  // The copy starts hidden although the source is visible by now, and it has no observer.
  const auto copy = std::dynamic_pointer_cast<KRChartTrackballAxisLabelStyle>(style.copy());
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->isVisible());
  EXPECT_FALSE(copy->observer());
}

}  // namespace
}  // namespace kr
