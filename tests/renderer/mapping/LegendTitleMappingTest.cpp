/*
 * Checks how the values of a model legend, its label style and title, a chart title and an axis
 * title arrive on their engine objects. Single legend properties are mapped one at a time. Whole
 * objects go through the replay functions, which write the renderer's defaults first, then the
 * properties the model recorded, and afterwards forward later changes through handlers kept in the
 * context. Most tests follow that path: set the model, replay, change the model again, and in
 * places release it to see that nothing more arrives.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/SettingsProxies.h"
#include "model/chart/ChartLegend.h"
#include "model/chart/ChartTitle.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"
#include "renderer/mapping/LegendTitleMapping.h"
#include "tests/renderer/mapping/MappingTestSupport.h"

namespace Kestrune::KrChart::XForms::iOS::test {
namespace legend_title_tests {

using Insets = plat::cg::EdgeInsets;

// Uses the context of the base fixture and one engine chart per test; the legend and chart title
// are the children that chart owns, not objects made by the tests.
class LegendTitleMapping : public MappingTest {
 protected:
  std::shared_ptr<proxy::KRChartLegend> Legend() { return engine_->Legend(); }
  std::shared_ptr<proxy::KRChart> engine_ = std::make_shared<proxy::KRChart>();
};

TEST_F(LegendTitleMapping, LegendNamesAndConversions) {
  // One legend property: set writes the model, property gives the name handed to the mapper, and
  // expect reads the engine legend. The property is held by reference, which works because the
  // bindable properties are static members.
  struct Case {
    std::string what;
    std::function<void(ChartLegend&)> set;
    const xf::BindableProperty& property;
    std::function<void(proxy::KRChartLegend&)> expect;
  };
  using L = ChartLegend;
  // Thickness runs left, top, right, bottom, while Insets runs top, left, bottom, right. So (0.5,
  // 2.7, 1.2, 3.9) is cut to whole numbers and becomes (2, 0, 3, 1). A margin side that is NaN or
  // infinite becomes 0, whereas a NaN icon width or an infinite offset leaves the engine's value
  // as it was. Cutting goes toward zero: -3.7 gives -3, not -4.
  const std::vector<Case> cases = {
      {"visible", [](L& m) { m.SetIsVisible(true); }, L::IsVisibleProperty,
       [](proxy::KRChartLegend& n) { EXPECT_TRUE(n.Visible()); }},
      {"dock bottom", [](L& m) { m.SetDockPosition(LegendDockPosition::Bottom); },
       L::DockPositionProperty, [](proxy::KRChartLegend& n) { EXPECT_EQ(n.DockPosition(), 3); }},
      {"icon width truncated", [](L& m) { m.SetIconWidth(10.9); }, L::IconWidthProperty,
       [](proxy::KRChartLegend& n) { EXPECT_EQ(n.IconWidth(), 10.0f); }},
      {"icon height truncated toward zero", [](L& m) { m.SetIconHeight(-3.7); },
       L::IconHeightProperty, [](proxy::KRChartLegend& n) { EXPECT_EQ(n.IconHeight(), -3.0f); }},
      {"icon width NaN changes nothing", [](L& m) { m.SetIconWidth(kNaN); }, L::IconWidthProperty,
       [](proxy::KRChartLegend& n) { EXPECT_EQ(n.IconWidth(), 10.0f); }},
      {"offset not truncated", [](L& m) { m.SetOffsetX(10.9); }, L::OffsetXProperty,
       [](proxy::KRChartLegend& n) { EXPECT_EQ(n.OffsetX(), 10.9f); }},
      {"infinite offset changes nothing", [](L& m) { m.SetOffsetY(kInf); }, L::OffsetYProperty,
       [](proxy::KRChartLegend& n) { EXPECT_EQ(n.OffsetY(), 0.0f); }},
      {"item margin truncated", [](L& m) { m.SetItemMargin(xf::Thickness(0.5, 2.7, 1.2, 3.9)); },
       L::ItemMarginProperty,
       [](proxy::KRChartLegend& n) { EXPECT_EQ(n.ItemMargin(), Insets(2, 0, 3, 1)); }},
      {"item margin NaN sides", [](L& m) { m.SetItemMargin(xf::Thickness(kNaN, 4, kInf, -2.5)); },
       L::ItemMarginProperty,
       [](proxy::KRChartLegend& n) { EXPECT_EQ(n.ItemMargin(), Insets(4, 0, -2, 0)); }},
      {"orientation", [](L& m) { m.SetOrientation(LegendOrientation::Vertical); },
       L::OrientationProperty, [](proxy::KRChartLegend& n) { EXPECT_EQ(n.Orientation(), 2); }},
      {"toggling", [](L& m) { m.SetToggleSeriesVisibility(true); },
       L::ToggleSeriesVisibilityProperty,
       [](proxy::KRChartLegend& n) { EXPECT_TRUE(n.ToggleSeriesVisibility()); }},
      {"icons hidden", [](L& m) { m.SetIsIconVisible(false); }, L::IsIconVisibleProperty,
       [](proxy::KRChartLegend& n) { EXPECT_FALSE(n.IsIconVisible()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine chart for each case, so that no case sees a value left by another.
    auto engine = std::make_shared<proxy::KRChart>();
    auto native = engine->Legend();
    // The defaults give the "changes nothing" cases a known start: an icon width of 10 and an
    // offset of 0.
    ChartDefaultStyles::Legend(*native);
    auto model = std::make_shared<ChartLegend>();
    c.set(*model);
    MapChartLegendProperty(*ctx_, c.property.PropertyName(), *model, *native);
    c.expect(*native);
    // Mapping a single property is enough to make the engine legend the model's peer in the
    // context.
    EXPECT_EQ(ctx_->PeerAs<proxy::KRChartLegend>(model.get()), native);
  }
}

TEST_F(LegendTitleMapping, LegendStaysHiddenUntilVisibilityIsRecorded) {
  auto native = Legend();
  // Values that differ from the defaults, to show that the replay overwrites what the engine held
  // before.
  native->SetVisible(true);
  native->SetIconWidth(40);
  auto legend = std::make_shared<ChartLegend>();
  // Leaves just the seed entry in the recorded list, so the replay has no property to apply and
  // the defaults stand alone.
  ForgetRecordedNames(*legend);
  ReplayLegend(*ctx_, legend.get(), *native);
  EXPECT_FALSE(native->Visible()) << "the model's default (visible) was never recorded";
  EXPECT_EQ(native->IconWidth(), 10.0f);
  EXPECT_EQ(native->ItemMargin(), Insets(0, 3, 10, 3));
  EXPECT_EQ(native->DockPosition(), 1);
  EXPECT_EQ(ctx_->PeerAs<proxy::KRChartLegend>(legend.get()), native)
      << "a legend with nothing recorded still follows its changes";

  // The model already holds true, so it goes through false first; otherwise the second call would
  // not be a change to forward.
  legend->SetIsVisible(false);
  legend->SetIsVisible(true);
  EXPECT_TRUE(native->Visible());

  // A new legend records its visibility at once.
  auto fresh = std::make_shared<ChartLegend>();
  ReplayLegend(*ctx_, fresh.get(), *native);
  EXPECT_TRUE(native->Visible());
  EXPECT_EQ(native->Title()->TextAlignment(), 0) << "the legend title's recorded start";

  // No model legend: the defaults alone.
  ReplayLegend(*ctx_, nullptr, *native);
  // The replay for the legend before left the engine legend visible, so reading false here shows
  // that the defaults were written again.
  EXPECT_FALSE(native->Visible());
}

TEST_F(LegendTitleMapping, LabelStyleAndTitleConversions) {
  auto legend = std::make_shared<ChartLegend>();
  auto style = legend->LabelStyle();
  // Setting red and then the unset colour leaves a recorded name with an unset value. That takes
  // the fallback path, which differs by property: black for text, transparent for a background.
  style->SetTextColor(xf::Color(1, 0, 0));
  style->SetTextColor(xf::Color());
  // The NaN bottom becomes 0 and the other sides are cut, so the engine reads top 2, left 1,
  // bottom 0, right 3.
  style->SetMargin(xf::Thickness(1.9, 2.9, 3.9, kNaN));
  style->SetFont(xf::Font::OfSize("DejaVu Sans", 17.5));
  auto title = legend->Title();
  title->SetText("Legend");
  title->SetTextColor(xf::Color(0, 0, 1));
  title->SetTextColor(xf::Color());
  title->SetBackgroundColor(xf::Color(0, 0, 1));
  title->SetBackgroundColor(xf::Color());
  title->SetMargin(xf::Thickness(0.5, 2.7, 1.2, 3.9));
  title->SetBorderWidth(2.5);
  // One replay of the legend also carries its label style and title onto the engine legend's own
  // children.
  ReplayLegend(*ctx_, legend.get(), *Legend());

  auto nativeStyle = Legend()->LabelStyle();
  EXPECT_EQ(Rgba(nativeStyle->Color()), (std::array<double, 4>{0, 0, 0, 1})) << "unset: black";
  EXPECT_EQ(nativeStyle->Margin(), Insets(2, 1, 0, 3));
  EXPECT_EQ(nativeStyle->Font()->pointSize(), 17.5);
  auto nativeTitle = Legend()->Title();
  EXPECT_EQ(nativeTitle->Text(), "Legend");
  EXPECT_EQ(Rgba(nativeTitle->TextColor()), (std::array<double, 4>{0, 0, 0, 1}));
  // Rgba answers -1 for a missing colour, so an alpha of 0 means a real, fully transparent colour
  // was set.
  EXPECT_EQ(Rgba(nativeTitle->BackgroundColor())[3], 0) << "unset: transparent";
  EXPECT_EQ(nativeTitle->EdgeInsets(), Insets(2, 0, 3, 1));
  EXPECT_EQ(nativeTitle->BorderWidth(), 2.5f);
  EXPECT_EQ(ctx_->PeerAs<proxy::KRLegendLabelStyle>(style.get()), nativeStyle);
  EXPECT_EQ(ctx_->PeerAs<proxy::KRChartTitle>(title.get()), nativeTitle);

  // An alignment outside the table changes nothing; the others pass.
  title->SetTextAlignment(ChartTitleAlignment::End);
  EXPECT_EQ(nativeTitle->TextAlignment(), 2);
  // The value 3 lies outside the mapped alignments, so the 2 written for End stays. The NaN border
  // width further down is dropped the same way and 2.5 stays.
  title->SetTextAlignment(static_cast<ChartTitleAlignment>(3));
  EXPECT_EQ(nativeTitle->TextAlignment(), 2);
  title->SetBorderWidth(kNaN);
  EXPECT_EQ(nativeTitle->BorderWidth(), 2.5f);
}

TEST_F(LegendTitleMapping, ChartTitleDefaultsThenRecordedNames) {
  auto native = engine_->Title();
  native->SetText("old");
  native->SetBorderWidth(9);
  auto title = std::make_shared<ChartTitle>();
  // Text is the one property set here, so after the replay the border width of 9 gives way to the
  // default 1 while the text comes from the model.
  title->SetText("Sales");
  ReplayChartTitle(*ctx_, title.get(), *native);
  EXPECT_EQ(native->Text(), "Sales");
  EXPECT_EQ(native->BorderWidth(), 1.0f) << "never recorded: the renderer's default";
  EXPECT_EQ(native->EdgeInsets(), Insets(0, 10, 10, 10));
  EXPECT_EQ(native->Font()->pointSize(), 15);
  title->SetText("Revenue");
  EXPECT_EQ(native->Text(), "Revenue");
}

TEST_F(LegendTitleMapping, AxisTitleConversions) {
  auto native = std::make_shared<proxy::KRAxisTitleStyle>();
  auto title = std::make_shared<ChartAxisTitle>();
  title->SetText("Year");
  title->SetTextColor(xf::Color(1, 0, 0));
  title->SetTextColor(xf::Color());
  title->SetBorderColor(xf::Color(1, 0, 0));
  title->SetBorderColor(xf::Color());
  // The negative top is cut toward zero as well: -1.5 gives -1, and the engine reads top -1, left
  // 1, bottom 0, right 2.
  title->SetMargin(xf::Thickness(1.5, -1.5, 2.5, 0.2));
  ReplayAxisTitle(*ctx_, title.get(), *native);
  EXPECT_EQ(native->Text(), "Year");
  EXPECT_EQ(Rgba(native->Color()), (std::array<double, 4>{0, 0, 0, 1}));
  EXPECT_EQ(Rgba(native->BorderColor())[3], 0);
  EXPECT_EQ(native->Margin(), Insets(-1, 1, 0, 2));
  title->SetText("Month");
  EXPECT_EQ(native->Text(), "Month");
  // After this the model title is on its own: "Day" must not arrive, and the context must hold no
  // handler.
  UnhookAxisTitle(*ctx_, title.get());
  title->SetText("Day");
  EXPECT_EQ(native->Text(), "Month");
  EXPECT_EQ(ctx_->Handlers().Count(), 0u);
}

// Replacing the legend's label style or title: the old one stops reaching the engine, the new
// one is replayed onto the same engine child after the defaults.
TEST_F(LegendTitleMapping, ReplacedChildrenAreReplayedOntoTheSameEngineChild) {
  auto legend = std::make_shared<ChartLegend>();
  auto oldStyle = legend->LabelStyle();
  oldStyle->SetMargin(xf::Thickness(7));
  auto oldTitle = legend->Title();
  oldTitle->SetText("old");
  ReplayLegend(*ctx_, legend.get(), *Legend());
  auto engineStyle = Legend()->LabelStyle();
  auto engineTitle = Legend()->Title();
  EXPECT_EQ(engineStyle->Margin(), Insets(7, 7, 7, 7));

  // The new style sets nothing but its font, so the margin must fall back to the default and not
  // keep the old style's 7 on each side.
  auto newStyle = std::make_shared<ChartLegendLabelStyle>();
  newStyle->SetFont(xf::Font::OfSize("DejaVu Sans", 21));
  legend->SetLabelStyle(newStyle);
  auto newTitle = std::make_shared<ChartTitle>();
  newTitle->SetText("new");
  legend->SetTitle(newTitle);

  // Engine children are reused, not replaced, so pointers taken before the swap stay valid for the
  // checks below.
  EXPECT_EQ(Legend()->LabelStyle(), engineStyle);
  EXPECT_EQ(Legend()->Title(), engineTitle);
  EXPECT_EQ(engineStyle->Margin(), Insets(0, 5, 0, 0)) << "defaults, then the new style";
  EXPECT_EQ(engineStyle->Font()->pointSize(), 21);
  EXPECT_EQ(engineTitle->Text(), "new");

  // Changes to the replaced objects must no longer reach the engine, and their handlers must be
  // gone from the context.
  oldStyle->SetMargin(xf::Thickness(30));
  oldTitle->SetText("stale");
  EXPECT_EQ(engineStyle->Margin(), Insets(0, 5, 0, 0));
  EXPECT_EQ(engineTitle->Text(), "new");
  EXPECT_EQ(ctx_->Handlers().CountOn(*oldStyle), 0u);
  EXPECT_EQ(ctx_->Handlers().CountOn(*oldTitle), 0u);

  // A null title leaves the defaults and follows nothing.
  legend->SetTitle(nullptr);
  EXPECT_EQ(engineTitle->Text(), "");
  newTitle->SetText("gone");
  EXPECT_EQ(engineTitle->Text(), "");

  // Releasing the legend also drops the handlers of its label style; the offset set afterwards
  // stays at 0 on the engine.
  ReleaseLegend(*ctx_, legend.get());
  EXPECT_EQ(ctx_->Handlers().Count(), 0u) << "no handler left behind";
  legend->SetOffsetX(3);
  EXPECT_EQ(Legend()->OffsetX(), 0.0f);
}

}  // namespace legend_title_tests
}  // namespace Kestrune::KrChart::XForms::iOS::test
