/*
 * Checks a legend, its label style and its legend item through their getters and through the keys
 * they send to an attached recorder. A recorder is attached before the setters under test run, and
 * takeKeys hands over what arrived since the last call, so one recorder can serve several steps.
 * Numbers and margins count as changed when their value differs, while parts such as the title,
 * colours and styles are compared as objects. The copy tests establish that a copy starts from
 * defaults and carries over neither settings nor observer.
 */
#include "engine/core/KRChartLegend.h"

#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <functional>
#include <limits>

#include "engine/chart/KRLegendItem.h"
#include "engine/core/KRChartTitle.h"
#include "engine/core/KRLegendLabelStyle.h"
#include "engine/core/KRTitleLabel.h"
#include "platform/foundation/Value.h"
#include "tests/engine/core/KeyRecorder.h"

namespace kr {
using test_support::kInff;
using test_support::kNaNf;

namespace {

using plat::cg::Color;
using plat::cg::EdgeInsets;
using plat::text::Font;
using testing::observe;
using Keys = std::vector<std::string>;

// These values are the baseline for the tests below: a setter that is given one of them must stay
// silent, so a changed default here also changes what counts as a new value there.
TEST(KRChartLegendTest, Defaults) {
  KRChartLegend legend;
  EXPECT_FALSE(legend.isVisible());
  EXPECT_EQ(legend.dockPosition(), KRLegendDockPosition::Top);
  EXPECT_EQ(legend.placement(), KRLegendPlacement::Outside);
  EXPECT_EQ(legend.orientation(), KRLegendOrientation::Auto);
  EXPECT_TRUE(legend.shouldShowIcon());
  EXPECT_EQ(legend.iconWidth(), 10);
  EXPECT_EQ(legend.iconHeight(), 10);
  EXPECT_EQ(legend.itemMargin(), EdgeInsets(0, 3, 10, 3));
  EXPECT_EQ(legend.offsetX(), 0);
  EXPECT_EQ(legend.offsetY(), 0);
  EXPECT_FALSE(legend.toggleSeriesVisibility());

  ASSERT_TRUE(legend.labelStyle());
  ASSERT_TRUE(legend.title());
  EXPECT_EQ(legend.title()->font(), Font::named("Helvetica neue", 15));
  ASSERT_TRUE(legend.titleAlias());
  EXPECT_EQ(legend.titleAlias()->font(), Font::boldSystemFont(11));
  EXPECT_EQ(legend.titleAlias()->textAlignment(), plat::cg::TextAlignment::Center);
}

TEST(KRChartLegendTest, EachSetterReportsItsLegendKeyOnceForANewValue) {
  struct Case {
    std::string_view key;
    std::function<void(KRChartLegend&)> set;
  };
  // Every entry has to pass a value that differs from the default, or no key would be reported at
  // all. For example, the icon width goes from 10 to 12 and visibility from false to true.
  const Case cases[] = {
      {"legend.visible", [](KRChartLegend& l) { l.setVisible(true); }},
      {"legend.dockPosition",
       [](KRChartLegend& l) { l.setDockPosition(KRLegendDockPosition::Floating); }},
      {"legend.placement", [](KRChartLegend& l) { l.setPlacement(KRLegendPlacement::Inside); }},
      {"legend.orientation",
       [](KRChartLegend& l) { l.setOrientation(KRLegendOrientation::Vertical); }},
      {"legend.isIconVisible", [](KRChartLegend& l) { l.setIsIconVisible(false); }},
      {"legend.iconWidth", [](KRChartLegend& l) { l.setIconWidth(12); }},
      {"legend.iconHeight", [](KRChartLegend& l) { l.setIconHeight(8); }},
      {"legend.itemMargin",
       [](KRChartLegend& l) {
         // Only the third inset differs from the default {0, 3, 10, 3}, so a comparison that
         // skipped that component would report nothing and fail the case.
         l.setItemMargin({0, 3, 11, 3});
       }},
      {"legend.offsetX", [](KRChartLegend& l) { l.setOffsetX(40); }},
      {"legend.offsetY", [](KRChartLegend& l) { l.setOffsetY(-4); }},
      {"legend.toggleSeriesVisibility",
       [](KRChartLegend& l) { l.setToggleSeriesVisibility(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A fresh legend for each case keeps the settings of earlier cases from influencing this one.
    KRChartLegend legend;
    auto recorder = observe(legend);
    c.set(legend);
    // The second call passes the value that is now stored, so the list must still hold a single
    // key.
    c.set(legend);
    EXPECT_EQ(recorder->takeKeys(), Keys{std::string(c.key)});
  }
}

TEST(KRChartLegendTest, CurrentValuesAndNonFiniteValuesReportNothing) {
  KRChartLegend legend;
  auto recorder = observe(legend);
  legend.setItemMargin({0, 3, 10, 3});
  legend.setVisible(false);
  legend.setIconWidth(10);
  // NaN compares unequal even to itself, so a plain "did it change" test would let it through. The
  // setter has to reject it explicitly, and the stored 10 must survive.
  legend.setIconWidth(kNaNf);
  legend.setIconHeight(std::numeric_limits<float>::infinity());
  legend.setOffsetX(kNaNf);
  // One NaN component is enough to refuse the whole margin. The finite components are not stored
  // on their own, as the unchanged margin below shows.
  legend.setItemMargin({0, kNaNf, 10, 3});
  EXPECT_TRUE(recorder->takeKeys().empty());
  EXPECT_EQ(legend.iconWidth(), 10);
  EXPECT_EQ(legend.iconHeight(), 10);
  EXPECT_EQ(legend.offsetX(), 0);
  EXPECT_EQ(legend.itemMargin(), EdgeInsets(0, 3, 10, 3));
}

TEST(KRChartLegendTest, PartsAreReplacedByIdentityAndNeverByNull) {
  KRChartLegend legend;
  auto recorder = observe(legend);
  // The original parts are held here so that the later comparisons can tell "kept" from "replaced
  // by an equal one".
  const auto style = legend.labelStyle();
  const auto title = legend.title();
  const auto alias = legend.titleAlias();
  // A null part is ignored rather than stored, so callers can rely on the label style, title and
  // title alias of a legend being present.
  legend.setLabelStyle(nullptr);
  legend.setTitle(nullptr);
  legend.setTitleAlias(nullptr);
  legend.setLabelStyle(style);
  EXPECT_EQ(legend.labelStyle(), style);
  EXPECT_EQ(legend.title(), title);
  EXPECT_EQ(legend.titleAlias(), alias);
  EXPECT_TRUE(recorder->takeKeys().empty());

  // These parts are new objects with default contents. They count as changes because the objects
  // differ, and the keys arrive in the order of the calls.
  legend.setLabelStyle(std::make_shared<KRLegendLabelStyle>());
  legend.setTitle(std::make_shared<KRChartTitle>());
  legend.setTitleAlias(std::make_shared<KRTitleLabel>());
  EXPECT_EQ(recorder->takeKeys(), (Keys{"legend.labelStyle", "legend.title", "legend.titleAlias"}));
}

TEST(KRChartLegendTest, CopyIsADefaultLegendWithItsOwnParts) {
  KRChartLegend legend;
  auto recorder = observe(legend);
  // Visibility is moved away from its default first. Otherwise the check on the copy could not
  // tell a default value from a copied one.
  legend.setVisible(true);
  auto copy = std::dynamic_pointer_cast<KRChartLegend>(legend.copy());
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->isVisible());
  EXPECT_FALSE(copy->observer());
  // Sharing a part would let an edit to the copy's label style or title show up in the original
  // legend.
  EXPECT_NE(copy->labelStyle(), legend.labelStyle());
  EXPECT_NE(copy->title(), legend.title());
}

TEST(KRLegendLabelStyleTest, DefaultsAndKeys) {
  KRLegendLabelStyle style;
  EXPECT_EQ(style.font(), Font::systemFont(11));
  ASSERT_TRUE(style.color());
  EXPECT_DOUBLE_EQ(style.color()->red(), 0.537);
  EXPECT_DOUBLE_EQ(style.color()->green(), 0.537);
  EXPECT_DOUBLE_EQ(style.color()->blue(), 0.537);
  EXPECT_EQ(style.color()->alpha(), 1);
  EXPECT_EQ(style.margin(), EdgeInsets(0, 5, 0, 0));

  auto recorder = observe(style);
  style.setColor(style.color());  // the same object
  style.setMargin({0, 5, 0, 0});
  // This margin is refused because of its NaN component, so it reports no key, just like the equal
  // margin above it.
  style.setMargin({0, 5, kNaNf, 0});
  EXPECT_TRUE(recorder->takeKeys().empty());
  // The channels match the current colour, yet the key is expected, because colours are compared
  // by object and not by channel values.
  style.setColor(Color::rgba(0.537, 0.537, 0.537));  // equal, but another object
  style.setFont(Font::named("Helvetica neue", 11));
  style.setMargin({0, 6, 0, 0});
  EXPECT_EQ(recorder->takeKeys(),
            (Keys{"legendLabelStyle.color", "legendLabelStyle.font", "legendLabelStyle.margin"}));
}

TEST(KRLegendLabelStyleTest, CopyHasTheDefaultFontAgainAndNoObserver) {
  KRLegendLabelStyle style;
  auto recorder = observe(style);
  style.setFont(Font::named("Helvetica neue", 30));
  auto copy = std::dynamic_pointer_cast<KRLegendLabelStyle>(style.copy());
  ASSERT_TRUE(copy);
  // The font was set to size 30 on the source, so getting the 11 point system font back shows that
  // the copy is built from defaults.
  EXPECT_EQ(copy->font(), Font::systemFont(11));
  EXPECT_FALSE(copy->observer());
}

TEST(KRLegendItemTest, HoldsASeriesAndAnyText) {
  KRLegendItem item;
  EXPECT_FALSE(item.series());
  EXPECT_TRUE(item.label().empty());
  // The label mixes ASCII with a dash and a currency sign that take several bytes in UTF-8, and it
  // has to come back unchanged.
  item.setLabel("Revenue 2024 — €");
  EXPECT_EQ(item.label(), "Revenue 2024 — €");
  EXPECT_EQ(plat::ns::Value::object(std::make_shared<KRLegendItem>()).description(),
            "KRLegendItem");
}

}  // namespace
}  // namespace kr
