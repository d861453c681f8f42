/*
 * Checks that a model behaviour gets the right engine helper, and that its properties reach that
 * helper both when it is created and when they change later. Tests usually set properties first,
 * call Create, which builds the helper, checks its links and hooks up change handling, and then
 * change more properties and read the same helper again. Values the engine cannot use are covered
 * too: unset colours, enum values outside the table and numbers that are not finite. The handlers
 * live in the shared context, so tests of unhooking count what is left there.
 */
#include <string>
#include <vector>

#include "binding/generated/BehaviorsProxies.h"
#include "model/control/KrChart.h"
#include "model/series/ChartTrackballBehavior.h"
#include "model/series/ChartZoomPanBehavior.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"
#include "renderer/chart/BehaviorMapping.h"
#include "renderer/chart/ChartBehaviorHelper.h"
#include "renderer/chart/ChartSelectionBehaviorHelper.h"
#include "renderer/chart/ChartTooltipBehaviorHelper.h"
#include "renderer/chart/ChartTrackballBehaviorHelper.h"
#include "renderer/chart/ChartZoomPanBehaviorHelper.h"
#include "renderer/core/RendererConstants.h"
#include "tests/renderer/mapping/MappingTestSupport.h"

namespace Kestrune::KrChart::XForms::iOS::test {
namespace behavior_mapping_tests {

using Insets = plat::cg::EdgeInsets;

// An application's own zoom-pan behaviour.
class PinchOnlyBehavior : public ChartZoomPanBehavior {};
// A behaviour of no particular kind.
class TapBehavior : public ChartBehavior {};

class BehaviorMapping : public MappingTest {
 protected:
  // Creates the helper, checks that behaviour, helper and chart refer to one another, and hooks
  // the behaviour last so that later property changes arrive. The caller names the helper type it
  // expects, and a helper that is not of that type gives null.
  template <class Helper>
  std::shared_ptr<Helper> Create(const std::shared_ptr<ChartBehavior>& behavior) {
    auto helper = std::dynamic_pointer_cast<Helper>(CreateBehaviorHelper(*ctx_, behavior.get()));
    EXPECT_NE(helper, nullptr);
    // EXPECT_NE records the failure but does not stop, so this return avoids using a null helper.
    // Tests that go on to use the result check it with ASSERT_NE for the same reason.
    if (!helper) return nullptr;
    EXPECT_EQ(helper->Behavior(), behavior);
    EXPECT_EQ(ctx_->PeerAs<Helper>(behavior.get()), helper) << "the helper is the peer";
    EXPECT_EQ(behavior->Chart(), chart_) << "the behaviour gets its chart";
    HookBehavior(*ctx_, *behavior);
    return helper;
  }
};

TEST_F(BehaviorMapping, CreationPicksTheHelperOfEachKind) {
  EXPECT_NE(Create<ChartSelectionBehaviorHelper>(std::make_shared<ChartSelectionBehavior>()),
            nullptr);
  EXPECT_NE(Create<ChartTrackballBehaviorHelper>(std::make_shared<ChartTrackballBehavior>()),
            nullptr);
  EXPECT_NE(Create<ChartZoomPanBehaviorHelper>(std::make_shared<ChartZoomPanBehavior>()), nullptr);
  EXPECT_NE(Create<ChartTooltipBehaviorHelper>(std::make_shared<ChartTooltipBehavior>()), nullptr);
  EXPECT_NE(Create<ChartBehaviorHelper>(std::make_shared<TapBehavior>()), nullptr);
  EXPECT_NE(Create<ChartBehaviorHelper>(std::make_shared<ChartBehavior>()), nullptr);
  // No behaviour means no helper, without a failure.
  EXPECT_EQ(CreateBehaviorHelper(*ctx_, nullptr), nullptr);

  // A subclass gets its base kind's helper and its recorded names.
  auto pinch = std::make_shared<PinchOnlyBehavior>();
  // Set before creation, so these values can reach the helper only by being replayed from what the
  // behaviour has recorded.
  pinch->SetEnablePanning(false);
  pinch->SetZoomMode(ChartZoomMode::Y);
  auto helper = Create<ChartZoomPanBehaviorHelper>(pinch);
  ASSERT_NE(helper, nullptr);
  EXPECT_FALSE(helper->EnablePanning());
  EXPECT_EQ(helper->ZoomMode(), 1);
  pinch->SetZoomMode(ChartZoomMode::XY);
  EXPECT_EQ(helper->ZoomMode(), 2) << "later changes follow";

  // A behaviour that belongs to another chart stays there.
  auto other = std::make_shared<KrChart>();
  auto elsewhere = std::make_shared<ChartSelectionBehavior>();
  other->ChartBehaviors()->Add(elsewhere);
  // Called directly because Create would expect the behaviour to belong to the fixture's chart,
  // which is exactly what must not happen here.
  CreateBehaviorHelper(*ctx_, elsewhere.get());
  EXPECT_EQ(elsewhere->Chart(), other);
  EXPECT_EQ(other->ChartBehaviors()->Count(), 1);
}

TEST_F(BehaviorMapping, ZoomPanNamesAndFallbacks) {
  auto zoom = std::make_shared<ChartZoomPanBehavior>();
  zoom->SetEnableZooming(false);
  zoom->SetEnableSelectionZooming(true);
  zoom->SetEnableDoubleTap(false);
  zoom->SetMaximumZoomLevel(50.5f);
  zoom->SetSelectionRectStrokeWidth(2.25f);
  // A real colour is followed by the unset one, so the property holds a recorded value that has no
  // colour. The engine must then show its own default, and a red part of 0 proves that the first
  // colour did not stay.
  zoom->SetSelectionRectStrokeColor(xf::Color(1, 0, 0));
  zoom->SetSelectionRectStrokeColor(xf::Color());
  zoom->SetSelectionRectFillColor(xf::Color(0, 1, 0, 0.5));
  zoom->SetSelectionRectStrokeDashArray(std::make_shared<DoubleArray>(std::vector<double>{3, 2}));
  auto helper = Create<ChartZoomPanBehaviorHelper>(zoom);
  ASSERT_NE(helper, nullptr);
  EXPECT_FALSE(helper->EnableZooming());
  EXPECT_TRUE(helper->EnableSelectionZooming());
  EXPECT_FALSE(helper->EnableDoubleTap());
  EXPECT_EQ(helper->MaximumZoomLevel(), 50.5);
  EXPECT_EQ(helper->SelectionRectBorderWidth(), 2.25);
  const auto stroke = Rgba(helper->SelectionRectBorderColor());
  EXPECT_EQ(stroke[0], 0);
  EXPECT_NEAR(stroke[3], 128 / 255.0, 1e-6) << "unset: the engine's half-transparent black";
  EXPECT_EQ(Rgba(helper->SelectionRectFillColor()), (std::array<double, 4>{0, 1, 0, 0.5}));
  auto dashes = helper->SelectionRectBorderDashes();
  ASSERT_EQ(dashes->count(), 2u);
  EXPECT_EQ(dashes->objectAtIndex(0).doubleValue(), 3);

  zoom->SetSelectionRectFillColor(xf::Color());
  // Clearing the fill after creation falls back in the same way: the red part goes from 0 to that
  // of the engine's default fill, 246 / 255 or about 0.965.
  EXPECT_NEAR(Rgba(helper->SelectionRectFillColor())[0], 246 / 255.0, 1e-6);
  // Read before the bad value is set, since the test is about the mode staying as it was and not
  // about which mode it is.
  const int mode = helper->ZoomMode();
  zoom->SetZoomMode(static_cast<ChartZoomMode>(5));
  EXPECT_EQ(helper->ZoomMode(), mode) << "outside the table: unchanged";
  // A level that is not a number is ignored and the last good one, 50.5, stays.
  zoom->SetMaximumZoomLevel(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(helper->MaximumZoomLevel(), 50.5);
}

TEST_F(BehaviorMapping, TrackballNamesDefaultsAndStyles) {
  auto trackball = std::make_shared<ChartTrackballBehavior>();
  trackball->SetLabelDisplayMode(TrackballLabelDisplayMode::Grouped);
  // Recording the width alone leaves the other marker settings to their defaults, which the checks
  // below rely on.
  trackball->MarkerStyle()->SetWidth(9);
  trackball->LineStyle()->SetStrokeWidth(3);
  auto helper = Create<ChartTrackballBehaviorHelper>(trackball);
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->LabelDisplayMode(), 2) << "grouped labels reach the engine";
  auto marker = helper->MarkerStyle();
  EXPECT_EQ(marker->Width(), 9.0f);
  EXPECT_EQ(marker->Height(), 4.0f) << "never recorded: the renderer's default";
  EXPECT_TRUE(marker->Visible());
  EXPECT_EQ(Rgba(marker->Color())[3], -1) << "no colour of its own";
  auto line = helper->LineStyle();
  EXPECT_EQ(line->LineWidth().doubleValue(), 3);
  EXPECT_EQ(line->Dashes()->count(), 0u);
  auto label = helper->LabelStyle();
  EXPECT_EQ(label->Font()->pointSize(), 11);
  EXPECT_TRUE(label->Font()->isBold());
  EXPECT_EQ(Rgba(label->Color()), (std::array<double, 4>{1, 1, 1, 1}));

  trackball->SetLabelDisplayMode(static_cast<TrackballLabelDisplayMode>(7));
  EXPECT_EQ(helper->LabelDisplayMode(), 2) << "outside the table: unchanged";
  // The switch belongs to the trackball but ends up on the engine's line style. It must change
  // visibility alone and not replay the defaults, or the width would fall from 3 to 1.5.
  trackball->SetShowLine(false);
  EXPECT_FALSE(line->Visible());
  EXPECT_EQ(line->LineWidth().doubleValue(), 3) << "the line style's other settings stay";
  trackball->SetShowLabel(false);
  EXPECT_FALSE(label->Visible());
  // A change made on the nested style object, not on the trackball, must arrive as well, and while
  // the line is hidden.
  trackball->LineStyle()->SetStrokeWidth(4);
  EXPECT_EQ(line->LineWidth().doubleValue(), 4);
}

// Replacing a trackball style replays the new one onto the same engine style after the
// defaults; the old style's changes stop reaching it.
TEST_F(BehaviorMapping, ReplacedTrackballStylesStopReachingTheEngine) {
  auto trackball = std::make_shared<ChartTrackballBehavior>();
  // The old styles are kept so that they can still be changed after the trackball has let go of
  // them.
  auto oldMarker = trackball->MarkerStyle();
  oldMarker->SetWidth(9);
  auto oldLine = trackball->LineStyle();
  auto oldLabel = trackball->LabelStyle();
  auto helper = Create<ChartTrackballBehaviorHelper>(trackball);
  ASSERT_NE(helper, nullptr);
  auto marker = helper->MarkerStyle();

  auto newMarker = std::make_shared<ChartTrackballMarkerStyle>();
  newMarker->SetHeight(12);
  trackball->SetMarkerStyle(newMarker);
  trackball->SetLineStyle(std::make_shared<ChartLineStyle>());
  // Null is accepted as a style: the label goes back to its defaults, as the white text below
  // shows.
  trackball->SetLabelStyle(nullptr);
  // The engine's style object is kept and refilled, so references taken earlier remain valid.
  EXPECT_EQ(helper->MarkerStyle(), marker);
  // The old style had set 9 and the new one records no width, so the value is 4 only if the
  // defaults are applied before the new style. The recorded height of 12 then overrides its
  // default of 4.
  EXPECT_EQ(marker->Width(), 4.0f) << "defaults first";
  EXPECT_EQ(marker->Height(), 12.0f);

  oldMarker->SetWidth(30);
  oldLine->SetStrokeWidth(30);
  oldLabel->SetTextColor(xf::Color(1, 0, 0));
  EXPECT_EQ(marker->Width(), 4.0f);
  EXPECT_EQ(helper->LineStyle()->LineWidth().doubleValue(), 1.5);
  EXPECT_EQ(Rgba(helper->LabelStyle()->Color()), (std::array<double, 4>{1, 1, 1, 1}));
  // Unchanged values alone could hide a handler that is still attached but has no effect, so the
  // handlers on each old style are counted too.
  EXPECT_EQ(ctx_->Handlers().CountOn(*oldMarker), 0u);
  EXPECT_EQ(ctx_->Handlers().CountOn(*oldLine), 0u);
  EXPECT_EQ(ctx_->Handlers().CountOn(*oldLabel), 0u);

  UnhookBehavior(*ctx_, *trackball);
  EXPECT_EQ(ctx_->Handlers().Count(), 0u) << "no handler left behind";
  // After unhooking, even the style currently in use no longer reaches the engine, and the height
  // stays at 12.
  newMarker->SetHeight(2);
  EXPECT_EQ(marker->Height(), 12.0f);
}

TEST_F(BehaviorMapping, TooltipNamesAndConversions) {
  auto tooltip = std::make_shared<ChartTooltipBehavior>();
  tooltip->SetMargin(xf::Thickness(2.5));
  tooltip->SetLabelFormat("MM/dd/yyyy");
  tooltip->SetOffsetX(0.1);
  tooltip->SetDuration(4);
  tooltip->SetBorderWidth(1.5);
  tooltip->SetTextColor(xf::Color(1, 0, 0));
  tooltip->SetTextColor(xf::Color());
  tooltip->SetBorderColor(xf::Color(1, 0, 0));
  tooltip->SetBorderColor(xf::Color());
  tooltip->SetBackgroundColor(xf::Color(1, 0, 0));
  tooltip->SetBackgroundColor(xf::Color());
  tooltip->SetFont(xf::Font::OfSize("DejaVu Sans", 14));
  auto helper = Create<ChartTooltipBehaviorHelper>(tooltip);
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->EdgeInsets(), Insets(2.5, 2.5, 2.5, 2.5)) << "not truncated";
  auto formatter = std::dynamic_pointer_cast<plat::ns::NumberFormatter>(helper->LabelFormatter());
  ASSERT_NE(formatter, nullptr) << "a date pattern still gives a number formatter";
  EXPECT_EQ(formatter->positiveFormat(), "MM/dd/yyyy");
  EXPECT_EQ(formatter->negativeFormat(), "MM/dd/yyyy");
  // 0.1 has no exact binary form, and its single-precision value widens to about 0.1000000015.
  // Comparing with plain 0.1 would fail.
  EXPECT_EQ(helper->OffsetX(), static_cast<double>(0.1f)) << "through single precision";
  EXPECT_EQ(helper->Duration(), 4);
  EXPECT_EQ(helper->BorderWidth(), 1.5f);
  EXPECT_EQ(Rgba(helper->TextColor()), (std::array<double, 4>{1, 1, 1, 1})) << "unset: white";
  EXPECT_EQ(Rgba(helper->BorderColor()), (std::array<double, 4>{0, 0, 0, 1})) << "unset: black";
  EXPECT_EQ(helper->Font()->pointSize(), 14);

  // The thickness is given as left, top, right, bottom, while the insets are top, left, bottom,
  // right. Left and right are unusable and become 0, top 1.5 and bottom 2 are kept, giving 1.5, 0,
  // 2, 0.
  tooltip->SetMargin(xf::Thickness(kNaN, 1.5, kInf, 2));
  EXPECT_EQ(helper->EdgeInsets(), Insets(1.5, 0, 2, 0)) << "sides that are no number give 0";
  // Unlike the maximum zoom level, which keeps its last value, an offset that is not a number
  // becomes 0.
  tooltip->SetOffsetY(kNaN);
  EXPECT_EQ(helper->OffsetY(), 0);
}

TEST_F(BehaviorMapping, SelectionAndPlainBehavioursIgnoreChanges) {
  auto selection = std::make_shared<ChartSelectionBehavior>();
  auto helper = Create<ChartSelectionBehaviorHelper>(selection);
  ASSERT_NE(helper, nullptr);
  selection->SetBindingContext(xf::Object::From(1.0));  // no property of its own to map
  UnhookBehaviorAndStyles(*ctx_, selection.get());
  // Unhooking accepts null, so a caller need not check whether there is a behaviour.
  UnhookBehaviorAndStyles(*ctx_, nullptr);
  EXPECT_EQ(ctx_->Handlers().Count(), 0u);
}

}  // namespace behavior_mapping_tests
}  // namespace Kestrune::KrChart::XForms::iOS::test
