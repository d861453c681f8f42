// The navigator's conversion tables: names, alignments, positions, widths, intervals, margins,
// colours and fonts, each from a model value to what the engine style receives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "binding/UIColor.h"
#include "binding/generated/NavigatorProxies.h"
#include "model/control/KrRangeNavigator.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/graphics/Color.h"
#include "platform/text/Font.h"
#include "renderer/core/RendererConstants.h"
#include "renderer/navigator/NavigatorMapping.h"
#include "tests/renderer/navigator/NavigatorTestSupport.h"

namespace Kestrune::RangeNavigator::XForms::iOS {
namespace mapping_test {

namespace constants = ::Kestrune::KrChart::XForms::iOS::RendererConstants;
using model::KrRangeNavigator;
using model::RangeNavigatorScaleStyle;
using model::RangeNavigatorThumbStyle;
using model::RangeNavigatorTooltipStyle;

using namespace navigator_test;

// A host that only counts what the navigator mapper hands it.
struct CountingHost : NavigatorHost {
  // The style and its engine peer are ignored: the mapper's part ends with calling the host, and
  // replaying a style is the host's own work.
  void ReplayStyle(const std::shared_ptr<model::RangeNavigatorStyleBase>&,
                   const std::shared_ptr<proxy::NSObject>&) override {
    ++styles;
  }
  // Counting next to keeping the view tells a call with a null view apart from no call at all, as
  // both leave lastContent null.
  void ShowContent(const std::shared_ptr<xf::View>& view) override {
    ++contents;
    lastContent = view;
  }
  int styles = 0;
  int contents = 0;
  std::shared_ptr<xf::View> lastContent;
};

TEST(NavigatorMapping, ReplayNamesAreTheModelsOwnSettings) {
  // The names are looked up by the model's type and come back in the order in which a replay walks
  // through them.
  const std::vector<std::string> navigator = ListPropertyNames(typeid(KrRangeNavigator));
  const std::set<std::string> expected{
      "OverlayColor",     "XValuePath",        "YValuePath",          "ItemsSource",
      "Minimum",          "Maximum",           "ViewRangeStart",      "ViewRangeEnd",
      "LeftTooltipStyle", "RightTooltipStyle", "MajorScaleStyle",     "MinorScaleStyle",
      "LeftThumbStyle",   "RightThumbStyle",   "Intervals",           "EnableTooltip",
      "TooltipFormat",    "Content",           "EnableDeferredUpdate"};
  // The size is checked beside the set, because a set would hide a name that is listed twice.
  EXPECT_EQ(navigator.size(), 19u);
  EXPECT_EQ(std::set<std::string>(navigator.begin(), navigator.end()), expected);
  // The minimum goes before the maximum, as the model declares them.
  EXPECT_LT(std::find(navigator.begin(), navigator.end(), "Minimum"),
            std::find(navigator.begin(), navigator.end(), "Maximum"));
  EXPECT_EQ(ListPropertyNames(typeid(RangeNavigatorTooltipStyle)).size(), 8u);
  EXPECT_EQ(ListPropertyNames(typeid(RangeNavigatorThumbStyle)).size(), 8u);
  EXPECT_EQ(ListPropertyNames(typeid(RangeNavigatorScaleStyle)).size(), 19u);
  // A type without a table gives an empty list, so replaying it does nothing.
  EXPECT_TRUE(ListPropertyNames(typeid(int)).empty());
}

TEST(NavigatorMapping, LabelAlignmentSwapsRightAndCentreOnBothEngineAlignments) {
  // Model 1 becomes engine 2 and model 2 becomes engine 1, while 0 stays. The 5 is no alignment in
  // this table; it marks the rows where the engine must be left as it was.
  const struct {
    int model;
    std::int64_t engine;
  } rows[] = {{0, 0}, {1, 2}, {2, 1}, {7, 5}, {-1, 5}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.model);
    auto styleOwner = std::make_shared<RangeNavigatorScaleStyle>();
    auto& style = *styleOwner;
    auto nativeOwner = std::make_shared<proxy::KRRangeNavigatorScaleStyle>();
    auto& native = *nativeOwner;
    // Both alignments start at the marker. For 7 and -1 it must still be there afterwards, so an
    // unknown value may not be turned into some default.
    native.SetLabelTextAlignment(5);
    native.SetSelectedLabelTextAlignment(5);
    style.SetLabelTextAlignment(static_cast<model::RangeNavigatorLabelAlignment>(row.model));
    MapRangeNavigatorScaleStyleProperty("LabelTextAlignment", style, native, false);
    EXPECT_EQ(native.LabelTextAlignment(), row.engine);
    EXPECT_EQ(native.SelectedLabelTextAlignment(), row.engine);
  }
}

TEST(NavigatorMapping, PositionPassesOnlyInsideAndOutside) {
  // The 9 is a marker like the 5 in the alignment test: model values 2 and -3 have no engine
  // position and must leave it in place.
  const struct {
    int model;
    std::int32_t engine;
  } rows[] = {{0, 0}, {1, 1}, {2, 9}, {-3, 9}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.model);
    auto styleOwner = std::make_shared<RangeNavigatorScaleStyle>();
    auto& style = *styleOwner;
    auto nativeOwner = std::make_shared<proxy::KRRangeNavigatorScaleStyle>();
    auto& native = *nativeOwner;
    native.SetPosition(9);
    style.SetPosition(static_cast<model::RangeNavigatorScalePosition>(row.model));
    // The last argument tells whether this is the first replay. With false the value is copied as
    // a change, whether or not the application set it.
    MapRangeNavigatorScaleStyleProperty("Position", style, native, false);
    EXPECT_EQ(native.Position(), row.engine);
  }
}

TEST(NavigatorMapping, TickWidthIsCopiedAlwaysUnlessItIsNoNumber) {
  auto styleOwner = std::make_shared<RangeNavigatorScaleStyle>();
  auto& style = *styleOwner;
  auto nativeOwner = std::make_shared<proxy::KRRangeNavigatorScaleStyle>();
  auto& native = *nativeOwner;
  // A start value that differs from the model's 0, so that the copy can be seen.
  native.SetTickWidth(3);
  // Not set by the application, and still copied in the first replay.
  MapRangeNavigatorScaleStyleProperty("TickWidth", style, native, true);
  EXPECT_EQ(native.TickWidth(), 0.0f);
  style.SetTickWidth(2.5);
  MapRangeNavigatorScaleStyleProperty("TickWidth", style, native, false);
  EXPECT_EQ(native.TickWidth(), 2.5f);
  // NaN is the one case in which the row does not copy, and the 2.5 from the step before must
  // survive.
  style.SetTickWidth(kNaN);
  MapRangeNavigatorScaleStyleProperty("TickWidth", style, native, false);
  EXPECT_EQ(native.TickWidth(), 2.5f);
}

TEST(NavigatorMapping, DashArraysAreCopiedWhenPresent) {
  auto thumbOwner = std::make_shared<RangeNavigatorThumbStyle>();
  auto& thumb = *thumbOwner;
  auto nativeThumbOwner = std::make_shared<proxy::KRRangeNavigatorThumbStyle>();
  auto& nativeThumb = *nativeThumbOwner;
  // The style has no dash array yet, so the engine's dashes stay null and are not replaced by an
  // empty array.
  MapRangeNavigatorThumbStyleProperty("LineDashArray", thumb, nativeThumb, true);
  EXPECT_EQ(nativeThumb.LineDashes(), nullptr);
  thumb.SetLineDashArray(std::make_shared<model::DoubleArray>(std::vector<double>{2, 4}));
  MapRangeNavigatorThumbStyleProperty("LineDashArray", thumb, nativeThumb, true);
  ASSERT_NE(nativeThumb.LineDashes(), nullptr);
  EXPECT_EQ(nativeThumb.LineDashes()->count(), 2u);

  auto scaleOwner = std::make_shared<RangeNavigatorScaleStyle>();
  auto& scale = *scaleOwner;
  auto nativeScaleOwner = std::make_shared<proxy::KRRangeNavigatorScaleStyle>();
  auto& nativeScale = *nativeScaleOwner;
  // An odd number of entries is passed on as it is; the mapping does not fill it up to pairs.
  scale.SetGridLineDashArray(std::make_shared<model::DoubleArray>(std::vector<double>{1, 1, 3}));
  MapRangeNavigatorScaleStyleProperty("GridLineDashArray", scale, nativeScale, true);
  ASSERT_NE(nativeScale.GridLineDashes(), nullptr);
  EXPECT_EQ(nativeScale.GridLineDashes()->count(), 3u);
}

TEST(NavigatorMapping, IntervalFlagsGiveEngineTypesYearToHour) {
  using I = model::RangeNavigatorIntervals;
  // Bit n of the flags stands for engine type n. So 63, the bits 0 to 5, gives all six types, and
  // 64 | 2 keeps only bit 1. Zero and no value are different cases: zero selects nothing, no value
  // selects everything.
  const struct {
    std::optional<int> flags;
    std::vector<std::int32_t> types;
  } rows[] = {
      {static_cast<int>(I::Month | I::Day), {2, 4}},
      {static_cast<int>(I::Hour | I::Year | I::Week), {0, 3, 5}},
      {63, {0, 1, 2, 3, 4, 5}},
      {0, {}},
      {64 | 2, {1}},  // a flag the engine has no type for is dropped
      {std::nullopt, {0, 1, 2, 3, 4, 5}},
  };
  for (const auto& row : rows) {
    // The trace shows -1 for the row without a value; no row uses -1 as its flags.
    SCOPED_TRACE(row.flags.value_or(-1));
    EXPECT_EQ(ToNavigatorIntervals(row.flags), row.types);
  }
}

TEST(NavigatorMapping, MarginsAreTruncatedTowardZeroAndLoseSidesThatAreNoNumbers) {
  // The two types order their sides differently. The thickness is left 2.7, top 3.9, right 0,
  // bottom 1.5, and the insets are top 3, left 2, bottom 1, right 0.
  const auto insets = ToNavigatorMargin(xf::Thickness(2.7, 3.9, 0, 1.5));
  EXPECT_EQ(insets, plat::cg::EdgeInsets(3, 2, 1, 0));
  // The left side of -1.8 becomes -1, where rounding down would give -2. The sides that are NaN or
  // infinite become 0 one by one, without costing the left side its value.
  EXPECT_EQ(ToNavigatorMargin(xf::Thickness(-1.8, kNaN, kInf, -kInf)),
            plat::cg::EdgeInsets(0, -1, 0, 0));

  auto styleOwner = std::make_shared<RangeNavigatorScaleStyle>();
  auto& style = *styleOwner;
  auto nativeOwner = std::make_shared<proxy::KRRangeNavigatorScaleStyle>();
  auto& native = *nativeOwner;
  style.SetLabelMargin(xf::Thickness(2.7, 3.9, 0, 1.5));
  // The margin counts as set by the application, so the row copies it even in the first replay.
  MapRangeNavigatorScaleStyleProperty("LabelMargin", style, native, true);
  EXPECT_EQ(native.LabelMargin(), plat::cg::EdgeInsets(3, 2, 1, 0));
}

TEST(NavigatorMapping, DefaultColoursFallBackPerRow) {
  const xf::Color hex = constants::ColorFromHex(constants::NavigatorHexColor);
  auto tooltipOwner = std::make_shared<RangeNavigatorTooltipStyle>();
  auto& tooltip = *tooltipOwner;
  auto nativeTooltipOwner = std::make_shared<proxy::KRRangeNavigatorTooltipStyle>();
  auto& nativeTooltip = *nativeTooltipOwner;
  // Text and background are put to the default colour explicitly, while the border is left
  // untouched. As the calls below pass false, the untouched one is copied too.
  tooltip.SetTextColor(xf::Color::Default());
  tooltip.SetBackgroundColor(xf::Color::Default());
  for (const char* name : {"TextColor", "BackgroundColor", "BorderColor"})
    MapRangeNavigatorTooltipStyleProperty(name, tooltip, nativeTooltip, false);
  EXPECT_EQ(Rgba(nativeTooltip.TextColor()), Rgba(hex));
  EXPECT_EQ(Rgba(nativeTooltip.BorderColor()), Rgba(hex));
  // The fallback belongs to the row and not to the style: text and border take the navigator's hex
  // colour, the background takes another constant.
  EXPECT_EQ(Rgba(nativeTooltip.BackgroundColor()), Rgba(constants::RendererColorA));
  tooltip.SetTextColor(xf::Color(1, 0, 0, 1));
  MapRangeNavigatorTooltipStyleProperty("TextColor", tooltip, nativeTooltip, false);
  // A colour that was really set goes through unchanged, and the fallback must not get in its way.
  EXPECT_EQ(Rgba(nativeTooltip.TextColor()), (std::array<double, 4>{1, 0, 0, 1}));

  auto scaleOwner = std::make_shared<RangeNavigatorScaleStyle>();
  auto& scale = *scaleOwner;
  auto nativeScaleOwner = std::make_shared<proxy::KRRangeNavigatorScaleStyle>();
  auto& nativeScale = *nativeScaleOwner;
  // None of the four was set, so every result below is the fallback of its own row.
  for (const char* name :
       {"LabelTextColor", "SelectedLabelTextColor", "GridLineColor", "TickColor"})
    MapRangeNavigatorScaleStyleProperty(name, scale, nativeScale, false);
  EXPECT_EQ(Rgba(nativeScale.LabelTextColor()), Rgba(constants::RendererColorC));
  EXPECT_EQ(Rgba(nativeScale.SelectedLabelTextColor()), Rgba(hex));
  EXPECT_EQ(Rgba(nativeScale.GridLineColor()), Rgba(xf::Color::FromRgb(184, 184, 184)));
  EXPECT_EQ(Rgba(nativeScale.TickColor()), Rgba(constants::RendererColorB));
}

TEST(NavigatorMapping, FontsFallBackToTheNavigatorFamilyAndSizeAndKeepBoldAndItalic) {
  using A = xf::FontAttributes;
  // Neither a family nor a usable size is given, so both fallbacks apply at once.
  const auto plain = ToNavigatorFont(A::None, std::nullopt, kNaN);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->pointSize(), 9);
  // Makes sure that the navigator family can be found at all, so that the next comparison is made
  // with a real font.
  EXPECT_TRUE(plat::text::Font::named(constants::NavigatorFontFamily, 9));
  EXPECT_EQ(plain, plat::text::Font::named(constants::NavigatorFontFamily, 9));

  // The value 12 has only bits 4 and 8 set, neither of which is bold (1) or italic (2), so it must
  // act like no attribute.
  const struct {
    A attributes;
    bool bold, italic;
  } rows[] = {{A::None, false, false},
              {A::Bold, true, false},
              {A::Italic, false, true},
              {A::Bold | A::Italic, true, true},
              {static_cast<A>(12), false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.attributes));
    const auto font = ToNavigatorFont(row.attributes, std::string("Helvetica neue"), 14);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->isBold(), row.bold);
    EXPECT_EQ(font->isItalic(), row.italic);
    EXPECT_EQ(font->pointSize(), 14);
  }

  // A family that is not installed, or an empty one, gives the system font of the size.
  for (const std::string family : {"No Such Family", ""}) {
    const auto font = ToNavigatorFont(A::Bold | A::Italic, family, 11);
    ASSERT_TRUE(font) << family;
    // The family names are compared and not the fonts, because the result is bold and italic while
    // the plain system font is not.
    EXPECT_EQ(font->familyName(), plat::text::Font::systemFont(11)->familyName());
    EXPECT_TRUE(font->isBold());
    EXPECT_TRUE(font->isItalic());
  }
  // Sizes that are no finite positive number still give a font.
  EXPECT_TRUE(ToNavigatorFont(A::None, std::nullopt, kInf));
  // A negative size must be caught before a font is asked for, just like the infinite one.
  EXPECT_TRUE(ToNavigatorFont(A::None, std::nullopt, -4));

  // The font rows copy always, from the style's three settings together.
  auto styleOwner = std::make_shared<RangeNavigatorTooltipStyle>();
  auto& style = *styleOwner;
  auto nativeOwner = std::make_shared<proxy::KRRangeNavigatorTooltipStyle>();
  auto& native = *nativeOwner;
  // Nothing was set on the style, and this is a first replay. Most rows would skip here, but a
  // font row still writes one, at the fallback size of 9.
  MapRangeNavigatorTooltipStyleProperty("FontSize", style, native, true);
  ASSERT_TRUE(native.Font());
  EXPECT_EQ(native.Font()->pointSize(), 9);
  style.SetFontAttributes(A::Bold | A::Italic);
  // Any of the font names rebuilds the whole font from family, size and attributes, so changing
  // the attributes alone is enough.
  MapRangeNavigatorTooltipStyleProperty("FontAttributes", style, native, false);
  EXPECT_TRUE(native.Font()->isBold());
  EXPECT_TRUE(native.Font()->isItalic());
}

TEST(NavigatorMapping, FirstReplayCopiesWhatTheApplicationSetEvenAtItsDefault) {
  auto styleOwner = std::make_shared<RangeNavigatorThumbStyle>();
  auto& style = *styleOwner;
  auto nativeOwner = std::make_shared<proxy::KRRangeNavigatorThumbStyle>();
  auto& native = *nativeOwner;
  // Read before any mapping, as it is the value that the first call must leave in place.
  const float engineWidth = native.Width();
  MapRangeNavigatorThumbStyleProperty("Width", style, native, true);
  EXPECT_EQ(native.Width(), engineWidth);  // never set: the engine keeps its own
  // The value does not change, but the assignment marks the property as set. The first replay goes
  // by that mark and not by a comparison with the default.
  style.SetWidth(style.Width());           // set to the model's default
  MapRangeNavigatorThumbStyleProperty("Width", style, native, true);
  EXPECT_EQ(native.Width(), style.Width());
  // Without a difference between the two defaults, the checks above could not tell a copy from a
  // skip.
  EXPECT_NE(native.Width(), engineWidth);

  // A name no row knows, and a style of another class, change nothing.
  MapRangeNavigatorThumbStyleProperty("NoSuchName", style, native, false);
  auto scaleOwner = std::make_shared<proxy::KRRangeNavigatorScaleStyle>();
  auto& scale = *scaleOwner;
  // The general entry point checks that model and engine style belong together. A thumb style with
  // a scale style is refused, and the caller learns it from the false result.
  EXPECT_FALSE(MapRangeNavigatorStyleProperty("Width", style, scale, false));
}

TEST(NavigatorMapping, NavigatorNamesReachTheirEngineProperties) {
  auto navigator = std::make_shared<KrRangeNavigator>();
  auto nativeOwner = std::make_shared<proxy::KRDateTimeRangeNavigator>();
  auto& native = *nativeOwner;
  // No renderer is attached, so the setters below reach nothing by themselves. Each effect comes
  // from the mapping call that follows.
  CountingHost host;
  const auto intervals = native.Intervals();
  // In the first replay nothing the application left alone is copied.
  for (const auto& name : ListPropertyNames(typeid(KrRangeNavigator)))
    MapRangeNavigatorProperty(name, *navigator, native, host, true);
  // Two tooltip, two scale and two thumb slots. They are handed over even when unset, because each
  // style decides for itself which of its own values to copy.
  EXPECT_EQ(host.styles, 6);  // the style slots replay always
  EXPECT_EQ(host.contents, 0);
  EXPECT_EQ(native.Intervals(), intervals);

  navigator->SetEnableTooltip(false);
  MapRangeNavigatorProperty("EnableTooltip", *navigator, native, host, false);
  EXPECT_FALSE(native.ShowTooltip());
  navigator->SetTooltipFormat(std::string("dd MMM"));
  MapRangeNavigatorProperty("TooltipFormat", *navigator, native, host, false);
  ASSERT_TRUE(native.LeftTooltipStyle()->LabelFormatter());
  // Both tooltips share one formatter object, so the format has to be set on one object only.
  EXPECT_EQ(native.LeftTooltipStyle()->LabelFormatter(),
            native.RightTooltipStyle()->LabelFormatter());
  EXPECT_EQ(native.LeftTooltipStyle()->LabelFormatter()->dateFormat(), "dd MMM");
  navigator->SetOverlayColor(xf::Color(0, 0, 1, 0.25));
  MapRangeNavigatorProperty("OverlayColor", *navigator, native, host, false);
  EXPECT_EQ(Rgba(native.OverlayColor()), (std::array<double, 4>{0, 0, 1, 0.25}));
  // The data names show the content again only when there is one.
  MapRangeNavigatorProperty("ItemsSource", *navigator, native, host, false);
  EXPECT_EQ(host.contents, 0);
  auto view = std::make_shared<xf::View>();
  navigator->SetContent(view);
  // The content chart takes its data through these names, so a change to one of them hands the
  // existing view to the host again.
  MapRangeNavigatorProperty("XValuePath", *navigator, native, host, false);
  EXPECT_EQ(host.contents, 1);
  EXPECT_EQ(host.lastContent, view);
  navigator->SetContent(nullptr);
  // Unlike the data names, the content row calls the host for null as well. That call is how the
  // old content gets cleared.
  MapRangeNavigatorProperty("Content", *navigator, native, host, false);
  EXPECT_EQ(host.contents, 2);
  EXPECT_EQ(host.lastContent, nullptr);
  // A name without a row must simply return, so properties that the mapper does not handle can be
  // passed to it.
  MapRangeNavigatorProperty("NoSuchName", *navigator, native, host, false);
}

}  // namespace mapping_test
}  // namespace Kestrune::RangeNavigator::XForms::iOS
