// The navigator renderer: what reaches the engine at attach and afterwards, style objects that
// are replaced, shared or null, the content through the renderer factory, range changes back to
// the model from a scripted thumb drag, and a model-built navigator drawn to a PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "binding/UIColor.h"
#include "binding/generated/NavigatorProxies.h"
#include "engine/navigator/KRDateTimeRangeNavigator.h"
#include "model/chart/ChartDataPoint.h"
#include "model/control/KrChart.h"
#include "model/control/KrRangeNavigator.h"
#include "platform/forms/Collections.h"
#include "platform/formsui/Platform.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TimeZone.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/text/Font.h"
#include "platform/ui/TouchScript.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "renderer/chart/KrChartRenderer.h"
#include "renderer/core/Conversions.h"
#include "renderer/core/NativeViews.h"
#include "renderer/core/RendererConstants.h"
#include "renderer/navigator/KrRangeNavigatorRenderer.h"
#include "renderer/navigator/NavigatorMapping.h"
#include "renderer/navigator/RangeNavigatorDelegate.h"
#include "tests/renderer/navigator/NavigatorTestSupport.h"
#include "tests/support/PixelProbes.h"

namespace Kestrune::RangeNavigator::XForms::iOS {
namespace renderer_test {

namespace core = ::Kestrune::KrChart::XForms::iOS;
namespace constants = ::Kestrune::KrChart::XForms::iOS::RendererConstants;
using model::KrRangeNavigator;
using model::RangeNavigatorScaleStyle;
using model::RangeNavigatorThumbStyle;
using model::RangeNavigatorTooltipStyle;

using namespace navigator_test;

// A value that is no date gives kNaN. NaN compares unequal even to itself, so an EXPECT_EQ between
// two missing dates fails instead of passing by accident.
double Seconds(const plat::ns::Value& date) {
  return date.isDate() ? date.doubleValue() : kNaN;
}

// Takes the renderer's own conversion, so that expected model dates and the engine's dates are
// compared in one unit, seconds since 1970.
double Seconds(const xf::DateTime& date) {
  return core::ToNSDate(date).secondsSince1970;
}

// Counts the model's range changes with their dates.
struct RangeRecorder {
  // The handler captures this recorder by pointer and is never taken off. The recorder must
  // therefore not be copied or moved, and the navigator must raise nothing once the recorder is
  // gone.
  explicit RangeRecorder(KrRangeNavigator& navigator) {
    navigator.RangeChanged.Add([this](xf::RefObject&, model::RangeNavigatorRangeEventArgs& e) {
      ranges.push_back({e.Start, e.End});
    });
  }
  std::vector<std::pair<xf::DateTime, xf::DateTime>> ranges;
};

// Owns what a test needs to show one navigator: virtual run loop, window, model and renderer. A
// test sets up the model first, calls Attach, then reads the engine side through Native or Engine.
// Values set before Attach arrive by the first replay, values set after it as single changes.
class NavigatorRendererTest : public ::testing::Test {
 protected:
  // Runs once per suite, before any renderer is created. NavigatorDragTest inherits it, so that
  // suite gets its own call too.
  static void SetUpTestSuite() {
    ::Kestrune::KrChart::XForms::iOS::Renderers::KrChartRenderer::Init();
  }

  // The default time zone is shared by the whole process. Range events carry dates of kind Local,
  // so a machine's own zone would otherwise leak into the date comparisons.
  NavigatorRendererTest() { plat::ns::TimeZone::setDefaultTimeZone(plat::ns::TimeZone::utc()); }
  // The renderer is disposed here in the body, while the window, the model and the run loop still
  // exist. The null check is needed because some tests reset the renderer themselves.
  ~NavigatorRendererTest() override {
    if (renderer) renderer->Dispose();
    plat::ns::TimeZone::setDefaultTimeZone(nullptr);
  }

  // Shows the navigator through the renderer the registry gives for it, in the window.
  void Attach(const std::shared_ptr<KrRangeNavigator>& nav) {
    // The cast gives null when the registry answers with a renderer of another class, which the
    // assertion below reports.
    renderer =
        std::dynamic_pointer_cast<KrRangeNavigatorRenderer>(xf::Platform::CreateRenderer(*nav));
    // A failed assertion only leaves Attach, not the calling test. That is why the tests check
    // Native() again before they use it.
    ASSERT_TRUE(renderer);
    auto view = renderer->NativeView();
    // The same size as the window and at its origin, so positions in the view can be used directly
    // as positions in the window and in its snapshot.
    view->setFrame({0, 0, 480, 140});
    window->addSubview(view);
    // Lets work queued by the attach finish before a test reads geometry or sends touches.
    loop->runUntilIdle();
  }

  std::shared_ptr<proxy::KRDateTimeRangeNavigator> Native() const {
    return renderer ? renderer->NativeNavigator() : nullptr;
  }
  // Goes behind the proxy to the engine's own view, for the geometry that tests read there, such
  // as thumb rectangles and the content container.
  std::shared_ptr<kr::KRDateTimeRangeNavigator> Engine() const {
    return std::dynamic_pointer_cast<kr::KRDateTimeRangeNavigator>(core::ViewOf(Native().get()));
  }

  // Runs pending work and then takes the picture. With an empty name nothing is written, and tests
  // use that form just to push a navigator in an unusual state through layout and drawing.
  std::shared_ptr<plat::cg::Image> Snapshot(const std::string& file) {
    loop->runUntilIdle();
    auto image = window->snapshot();
    const auto dir = std::filesystem::path(KR_TEST_OUTPUT_DIR) / "renderer";
    std::filesystem::create_directories(dir);
    if (image && !file.empty()) image->writePng((dir / file).string());
    return image;
  }

  // Declared first, so it is built before the window and the renderer and destroyed after them.
  // Its time is virtual: waits in the touch script cost no real time.
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, 480, 140));
  std::shared_ptr<KrRangeNavigator> navigator = std::make_shared<KrRangeNavigator>();
  std::shared_ptr<KrRangeNavigatorRenderer> renderer;
};

// Every expectation on a property the test left alone is made against an untouched engine
// navigator, not against written-down numbers, so the test keeps holding when the engine's
// defaults change.
TEST_F(NavigatorRendererTest, AttachWithOnlyMaximumSetCopiesItAndWhatIsCopiedAlways) {
  const xf::DateTime maximum(2030, 6, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc);
  // Set before Attach, so it has to arrive through the first replay and not through a change
  // notification.
  navigator->SetMaximum(maximum);
  // The engine's own defaults.
  auto freshOwner = std::make_shared<proxy::KRDateTimeRangeNavigator>();
  // Never attached to a model, so nothing but the engine has written to it.
  auto& fresh = *freshOwner;
  Attach(navigator);
  auto native = Native();
  ASSERT_TRUE(native);

  EXPECT_EQ(Seconds(native->Maximum()), Seconds(maximum));
  // The minimum was not set, so the first replay must skip it. Copying the model's own default
  // here would overwrite the engine's.
  EXPECT_EQ(Seconds(native->Minimum()), Seconds(fresh.Minimum()));
  EXPECT_EQ(native->ShowTooltip(), fresh.ShowTooltip());
  EXPECT_EQ(native->EnableDeferredUpdate(), fresh.EnableDeferredUpdate());
  EXPECT_EQ(native->Intervals(), fresh.Intervals());
  EXPECT_EQ(Rgba(native->OverlayColor()), Rgba(fresh.OverlayColor()));
  EXPECT_FALSE(native->AllowSnapping());
  auto tooltip = native->LeftTooltipStyle();
  EXPECT_EQ(Rgba(tooltip->TextColor()), Rgba(fresh.LeftTooltipStyle()->TextColor()));
  EXPECT_EQ(tooltip->Margin(), fresh.LeftTooltipStyle()->Margin());
  EXPECT_EQ(tooltip->BorderWidth(), fresh.LeftTooltipStyle()->BorderWidth());
  EXPECT_EQ(native->LeftThumbStyle()->Width(), fresh.LeftThumbStyle()->Width());
  EXPECT_EQ(Rgba(native->RightThumbStyle()->BorderColor()),
            Rgba(fresh.RightThumbStyle()->BorderColor()));
  auto minor = native->MinorScaleStyle();
  EXPECT_EQ(minor->LabelMargin(), fresh.MinorScaleStyle()->LabelMargin());
  EXPECT_EQ(minor->LabelTextAlignment(), fresh.MinorScaleStyle()->LabelTextAlignment());
  EXPECT_EQ(minor->Position(), fresh.MinorScaleStyle()->Position());
  EXPECT_EQ(minor->GridLineWidth(), fresh.MinorScaleStyle()->GridLineWidth());

  // Copied always: the fonts (navigator family at 9) and the tick widths that are numbers.
  ASSERT_TRUE(tooltip->Font());
  EXPECT_EQ(tooltip->Font(), plat::text::Font::named(constants::NavigatorFontFamily, 9));
  EXPECT_EQ(minor->LabelFont(), plat::text::Font::named(constants::NavigatorFontFamily, 9));
  // The tick width is copied although nobody set it, so the model's 0 replaces whatever the engine
  // style had.
  EXPECT_EQ(minor->TickWidth(), 0.0f);
  // The major scale's grid lines were set off by the model itself.
  EXPECT_FALSE(native->MajorScaleStyle()->ShowGridLines());

  // The styles' peers are the engine's own styles; the navigator's is the engine navigator.
  EXPECT_EQ(navigator->NativePeer().Ref(), native);
  // The peer is the link from a model style to the engine style it writes to. Here it must be the
  // very object that the engine navigator hands out for that slot.
  EXPECT_EQ(navigator->LeftTooltipStyle()->NativePeer().Ref(), tooltip);
  EXPECT_TRUE(std::dynamic_pointer_cast<RangeNavigatorDelegate>(native->Delegate()));
  EXPECT_EQ(renderer->Control(), core::ViewOf(native.get()));
}

// Each setter is followed at once by a read of the engine, without running the loop, so a change
// has to be passed on synchronously.
TEST_F(NavigatorRendererTest, LaterChangesAndResetsToDefaultsReachTheEngine) {
  Attach(navigator);
  auto native = Native();
  ASSERT_TRUE(native);

  // Turning the tooltip off first makes the return to the default a real change. A mapping that
  // skipped default values after the attach would leave it off.
  navigator->SetEnableTooltip(false);
  EXPECT_FALSE(native->ShowTooltip());
  navigator->SetEnableTooltip(true);  // back to the default: copied as well
  EXPECT_TRUE(native->ShowTooltip());

  using I = model::RangeNavigatorIntervals;
  navigator->SetIntervals(I::Month | I::Day);
  // Month is engine type 2 and Day is type 4, and the list comes out in ascending order.
  EXPECT_EQ(native->Intervals(), (std::vector<std::int32_t>{2, 4}));
  navigator->SetIntervals(std::nullopt);  // back to the default: every interval type
  EXPECT_EQ(native->Intervals(), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));

  const xf::DateTime minimum(2019, 1, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc);
  const xf::DateTime maximum(2021, 1, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc);
  navigator->SetMinimum(minimum);
  navigator->SetMaximum(maximum);
  // The bounds are set first, so June 2019 already lies between them when the start arrives.
  navigator->SetViewRangeStart(xf::DateTime(2019, 6, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc));
  EXPECT_EQ(Seconds(native->Minimum()), Seconds(minimum));
  EXPECT_EQ(Seconds(native->Maximum()), Seconds(maximum));
  EXPECT_EQ(Seconds(native->ViewRangeStart()),
            Seconds(xf::DateTime(2019, 6, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc)));
  // A view range start without a value leaves the engine's where it is.
  navigator->SetViewRangeStart(std::nullopt);
  EXPECT_EQ(Seconds(native->ViewRangeStart()),
            Seconds(xf::DateTime(2019, 6, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc)));

  auto tooltip = navigator->LeftTooltipStyle();
  tooltip->SetTextColor(xf::Color(1, 0, 0, 1));
  EXPECT_EQ(Rgba(native->LeftTooltipStyle()->TextColor()), (std::array<double, 4>{1, 0, 0, 1}));
  // Going back to the default colour does not bring back the engine's own colour: the mapping puts
  // the navigator's hex colour in its place.
  tooltip->SetTextColor(xf::Color::Default());
  const xf::Color hex = constants::ColorFromHex(constants::NavigatorHexColor);
  EXPECT_EQ(Rgba(native->LeftTooltipStyle()->TextColor()),
            Rounded({hex.R(), hex.G(), hex.B(), hex.A()}));

  auto minor = navigator->MinorScaleStyle();
  minor->SetLabelTextAlignment(model::RangeNavigatorLabelAlignment::Right);
  // One model property feeds two engine properties, the plain and the selected label alignment.
  // Right is 2 on the engine side, which is not its number in the model.
  EXPECT_EQ(native->MinorScaleStyle()->LabelTextAlignment(), 2);
  EXPECT_EQ(native->MinorScaleStyle()->SelectedLabelTextAlignment(), 2);
  minor->SetPosition(model::RangeNavigatorScalePosition::Inside);
  EXPECT_EQ(native->MinorScaleStyle()->Position(), 0);
}

TEST_F(NavigatorRendererTest, ReplacedStylesStopReachingTheEngineAndSharedStylesReachEachSlot) {
  // Held before the replacement, so that the old style can still be changed and checked after it
  // has left the slot.
  auto first = navigator->LeftTooltipStyle();
  Attach(navigator);
  auto native = Native();
  ASSERT_TRUE(native);
  // Kept to show that replacing a model style rewrites this object and never puts another one in
  // the slot.
  auto engineLeft = native->LeftTooltipStyle();

  auto replacement = std::make_shared<RangeNavigatorTooltipStyle>();
  // Set before the style goes into the slot, so the 4 can only arrive by replaying the new style
  // as a whole.
  replacement->SetBorderWidth(4);
  navigator->SetLeftTooltipStyle(replacement);
  EXPECT_EQ(native->LeftTooltipStyle(), engineLeft) << "the engine style is never replaced";
  EXPECT_EQ(engineLeft->BorderWidth(), 4.0f);
  EXPECT_EQ(replacement->NativePeer().Ref(), engineLeft);
  EXPECT_FALSE(first->PropertyChanged().HasHandlers()) << "the old style is let go";

  // The engine must stay at 4 after this. If the handler on the old style had survived, the 9
  // would show up in a slot the style no longer fills.
  first->SetBorderWidth(9);
  EXPECT_EQ(engineLeft->BorderWidth(), 4.0f);
  replacement->SetBorderWidth(6);
  EXPECT_EQ(engineLeft->BorderWidth(), 6.0f);

  // The same style object in both tooltip slots shows in both.
  navigator->SetRightTooltipStyle(replacement);
  // A style has a single peer but now fills two slots, so a change must reach both engine styles
  // and not just the latest peer.
  replacement->SetBorderWidth(3);
  EXPECT_EQ(native->LeftTooltipStyle()->BorderWidth(), 3.0f);
  EXPECT_EQ(native->RightTooltipStyle()->BorderWidth(), 3.0f);
  // Taken out of one slot, it still shows in the other.
  navigator->SetLeftTooltipStyle(first);
  // Leaving the left slot must not take away the handler that the right slot still needs. The left
  // one now shows the first style, which carries the 9 set above, so it cannot read 2.
  replacement->SetBorderWidth(2);
  EXPECT_EQ(native->RightTooltipStyle()->BorderWidth(), 2.0f);
  EXPECT_NE(native->LeftTooltipStyle()->BorderWidth(), 2.0f);

  // A null style leaves the engine style as it is.
  const float thumbWidth = native->LeftThumbStyle()->Width();
  // The old style has to be let go even though no new style takes its place, hence the check of
  // its handlers below.
  auto oldThumb = navigator->LeftThumbStyle();
  navigator->SetLeftThumbStyle(nullptr);
  EXPECT_EQ(native->LeftThumbStyle()->Width(), thumbWidth);
  EXPECT_FALSE(oldThumb->PropertyChanged().HasHandlers());

  // A style whose peer is not the engine's style of its class is not followed onto it.
  auto scale = navigator->MinorScaleStyle();
  // A thumb style is put where a scale style's peer belongs. The grid line width of 5 set below
  // must then not be written to the engine's scale style, which keeps the width read just before.
  scale->SetNativePeer(xf::Object(std::make_shared<proxy::KRRangeNavigatorThumbStyle>()));
  const float grid = native->MinorScaleStyle()->GridLineWidth();
  scale->SetGridLineWidth(5);
  EXPECT_EQ(native->MinorScaleStyle()->GridLineWidth(), grid);
  // Lays out and draws the navigator with the null thumb style and the mismatched peer in place.
  // The image itself is not looked at.
  Snapshot("");
}

// The second renderer is created but never placed in the window, as creating it is enough to
// connect the shared style. The test disposes it itself, because the fixture looks after only the
// first.
TEST_F(NavigatorRendererTest, AStyleSharedByTwoNavigatorsShowsInBoth) {
  auto shared = std::make_shared<RangeNavigatorThumbStyle>();
  navigator->SetLeftThumbStyle(shared);
  auto other = std::make_shared<KrRangeNavigator>();
  other->SetLeftThumbStyle(shared);
  Attach(navigator);
  auto second =
      std::dynamic_pointer_cast<KrRangeNavigatorRenderer>(xf::Platform::CreateRenderer(*other));
  ASSERT_TRUE(second);
  shared->SetBorderWidth(5);
  EXPECT_EQ(Native()->LeftThumbStyle()->BorderWidth(), 5.0f);
  EXPECT_EQ(second->NativeNavigator()->LeftThumbStyle()->BorderWidth(), 5.0f);
  // The second renderer goes; its engine style was the style's last peer.
  second->Dispose();
  // The first navigator must still follow the style after the second has gone. Taking off handlers
  // by style alone, or trusting the last peer, would lose this 7.
  shared->SetBorderWidth(7);
  EXPECT_EQ(Native()->LeftThumbStyle()->BorderWidth(), 7.0f);
}

TEST_F(NavigatorRendererTest, DetachDisposesTheEngineNavigatorAndTakesEveryHandlerOff) {
  Attach(navigator);
  auto native = Native();
  ASSERT_TRUE(native);
  // One style of each class stands for the six slots. The casts to the common base give the braced
  // list one element type, without which auto could not deduce it.
  auto styles = {std::static_pointer_cast<xf::BindableObject>(navigator->LeftTooltipStyle()),
                 std::static_pointer_cast<xf::BindableObject>(navigator->MajorScaleStyle()),
                 std::static_pointer_cast<xf::BindableObject>(navigator->RightThumbStyle())};
  for (const auto& style : styles)
    EXPECT_TRUE(style->PropertyChanged().HasHandlers());

  auto other = std::make_shared<KrRangeNavigator>();
  other->SetEnableDeferredUpdate(false);
  // The same renderer gets a new element, so it must detach from the old navigator, build a new
  // engine navigator and replay the new model onto it.
  renderer->SetElement(other);
  // The local pointer keeps the old proxy object alive, so that its lost handle can be seen.
  EXPECT_FALSE(native->HasHandle()) << "the old engine navigator is disposed";
  for (const auto& style : styles)
    EXPECT_FALSE(style->PropertyChanged().HasHandlers());
  ASSERT_TRUE(Native());
  EXPECT_NE(Native(), native);
  EXPECT_FALSE(Native()->EnableDeferredUpdate()) << "the new element is replayed";
  EXPECT_EQ(other->NativePeer().Ref(), Native());

  // A change of the old navigator reaches nothing.
  navigator->SetEnableTooltip(false);
  EXPECT_TRUE(Native()->ShowTooltip());
  EXPECT_TRUE(other->LeftThumbStyle()->PropertyChanged().HasHandlers());
  renderer->Dispose();
  EXPECT_FALSE(other->LeftThumbStyle()->PropertyChanged().HasHandlers());
  // With the pointer empty, the fixture's destructor does not dispose this renderer a second time.
  renderer.reset();
}

TEST_F(NavigatorRendererTest, ARendererLetGoWithoutDisposeLeavesNothingBehind) {
  auto chart = std::make_shared<::Kestrune::KrChart::XForms::KrChart>();
  navigator->SetContent(chart);
  Attach(navigator);
  // This reference keeps the content's renderer alive past its owner, so that its disposed state
  // can be read at the end.
  auto content = xf::Platform::GetRenderer(*chart);
  ASSERT_TRUE(content);
  std::weak_ptr<KrRangeNavigatorRenderer> gone = renderer;
  // The view leaves the window before the last reference to the renderer is dropped, so the window
  // does not hold on to it.
  renderer->NativeView()->removeFromSuperview();
  renderer.reset();
  // Expiry proves that no handler, delegate or view holds a strong reference back to the renderer.
  // A cycle would keep it alive here.
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(content->IsDisposed());
  // The chart's own link to its renderer must be cleared as well, or a later lookup would find a
  // disposed one.
  EXPECT_EQ(xf::Platform::GetRenderer(*chart), nullptr);
  EXPECT_FALSE(navigator->LeftTooltipStyle()->PropertyChanged().HasHandlers());
}

TEST_F(NavigatorRendererTest, ContentGoesThroughTheRendererFactoryWithZeroLayoutMargins) {
  auto chart = std::make_shared<::Kestrune::KrChart::XForms::KrChart>();
  navigator->SetContent(chart);
  Attach(navigator);
  auto native = Native();
  ASSERT_TRUE(native);
  // Looks up the renderer that the attach made for the chart; the test has created none itself.
  auto contentRenderer = xf::Platform::GetRenderer(*chart);
  ASSERT_TRUE(
      std::dynamic_pointer_cast<::Kestrune::KrChart::XForms::iOS::Renderers::KrChartRenderer>(
          contentRenderer));
  EXPECT_EQ(renderer->ContentRenderer(), contentRenderer);
  EXPECT_EQ(native->Content(), contentRenderer->NativeView());
  EXPECT_EQ(contentRenderer->NativeView()->layoutMargins(), plat::cg::EdgeInsets::zero());
  // A plain view starts with margins of 8 on each side, which shows that the zero margins above
  // were set on purpose and are not the view's default.
  EXPECT_EQ(plat::ui::View().layoutMargins(), plat::cg::EdgeInsets(8, 8, 8, 8));

  // A null content clears the engine's content; the content's renderer made here goes.
  navigator->SetContent(nullptr);
  // Clearing leaves an empty view in the engine, not null, so the check is for a different view
  // without subviews.
  ASSERT_TRUE(native->Content());
  EXPECT_NE(native->Content(), contentRenderer->NativeView());
  EXPECT_TRUE(native->Content()->subviews().empty());
  EXPECT_TRUE(contentRenderer->IsDisposed());
  EXPECT_EQ(xf::Platform::GetRenderer(*chart), nullptr);

  // Shown again: a new renderer for it.
  navigator->SetContent(chart);
  // The old renderer was disposed with the null content and cannot be used again, so showing the
  // same chart must create one anew.
  ASSERT_TRUE(xf::Platform::GetRenderer(*chart));
  EXPECT_EQ(native->Content(), xf::Platform::GetRenderer(*chart)->NativeView());
  Snapshot("");
}

// A navigator over 2021 with the range April to August, drawn in the window.
class NavigatorDragTest : public NavigatorRendererTest {
 protected:
  // The range keeps the thumbs well apart. If the content took the full 480 points, 1 April (day
  // 90 of 365) would lie near 118 and 1 August (day 212) near 279, so a drag of 30 or 40 points to
  // the right does not reach the other thumb.
  void SetUpNavigator(bool deferred) {
    navigator->SetMinimum(xf::DateTime(2021, 1, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc));
    navigator->SetMaximum(xf::DateTime(2022, 1, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc));
    navigator->SetViewRangeStart(xf::DateTime(2021, 4, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc));
    navigator->SetViewRangeEnd(xf::DateTime(2021, 8, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc));
    navigator->SetEnableDeferredUpdate(deferred);
    Attach(navigator);
  }
  // The touch script gets this as a window point. No offset is added, because Attach puts the view
  // at the window's origin.
  plat::cg::Point LeftThumb() const { return Engine()->leftThumbRect().center(); }

  // Built after the base class members, so the window it takes already exists, and destroyed
  // before them.
  plat::ui::TouchScript touches{window};
};

TEST_F(NavigatorDragTest, AThumbDragRaisesRangeChangedOnceWithBothDates) {
  SetUpNavigator(true);
  ASSERT_TRUE(Engine());
  // Created after the attach, so that changes raised while the first range is set up are not
  // counted.
  RangeRecorder recorder(*navigator);
  const auto from = LeftThumb();
  touches.down(0, from);
  // Six moves of 5 points, 0.05 s apart, make 30 points in 0.3 s. Each gap is shorter than the
  // engine's 0.5 s delay, so no notification falls due during the drag.
  for (int i = 1; i <= 6; ++i)
    touches.wait(0.05).move(0, {from.x + 5 * i, from.y});
  EXPECT_TRUE(recorder.ranges.empty()) << "deferred: nothing while the finger moves";
  // Longer than the 0.5 s delay, with the finger still down: the notification comes from the
  // pause, not from lifting the finger.
  touches.wait(0.6);
  ASSERT_EQ(recorder.ranges.size(), 1u) << "one engine notification, 0.5 s after the last move";
  touches.up(0);
  const auto start = Native()->ViewRangeStart();
  const auto end = Native()->ViewRangeEnd();
  // Dragging the left thumb to the right must make the start later than 1 April.
  EXPECT_LT(Seconds(xf::DateTime(2021, 4, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc)), Seconds(start));
  EXPECT_EQ(recorder.ranges[0].first, core::ToDateTime(plat::ns::Date(Seconds(start))));
  EXPECT_EQ(recorder.ranges[0].second, core::ToDateTime(plat::ns::Date(Seconds(end))));
  // The model receives local dates although the test set UTC ones. The fixture's UTC zone keeps
  // both on the same clock time.
  EXPECT_EQ(recorder.ranges[0].first.Kind(), xf::DateTimeKind::Local);
}

// Stands between the engine and the renderer's delegate and counts what the engine sends.
class CountingDelegate : public proxy::KRRangeNavigatorDelegateBase<CountingDelegate> {
 public:
  explicit CountingDelegate(std::shared_ptr<RangeNavigatorDelegate> inner)
      : inner_(std::move(inner)) {}
  std::string className() const override { return "NavigatorTestCountingDelegate"; }
  // Records first and then forwards the same arguments, so entry i here and entry i of a range
  // recorder come from the same notification.
  void RangeNavigatorDidChangeStartDateAndEndDate(
      const std::shared_ptr<proxy::KRDateTimeRangeNavigator>& nav, const plat::ns::Value& start,
      const plat::ns::Value& end) override {
    sent.push_back({Seconds(start), Seconds(end)});
    inner_->RangeNavigatorDidChangeStartDateAndEndDate(nav, start, end);
  }
  std::vector<std::pair<double, double>> sent;

 private:
  // Shared ownership keeps the renderer's delegate alive while this one stands in its place.
  std::shared_ptr<RangeNavigatorDelegate> inner_;
};

TEST_F(NavigatorDragTest, EveryEngineNotificationRaisesRangeChangedOnce) {
  SetUpNavigator(false);
  auto native = Native();
  ASSERT_TRUE(native);
  auto ours = std::dynamic_pointer_cast<RangeNavigatorDelegate>(native->Delegate());
  ASSERT_TRUE(ours);
  EXPECT_EQ(ours->Navigator(), navigator);
  auto counting = std::make_shared<CountingDelegate>(ours);
  // Swapped in after the attach, since it needs the delegate that the renderer has installed by
  // then.
  native->SetDelegate(counting);
  RangeRecorder recorder(*navigator);
  const auto from = LeftThumb();
  touches.pan(from, {from.x + 40, from.y}, 8, 0.4);
  // With a single notification this test could not tell immediate updates from deferred ones, so
  // at least two are required before the counts are compared.
  ASSERT_GE(counting->sent.size(), 2u) << "not deferred: the engine tells of each move";
  ASSERT_EQ(recorder.ranges.size(), counting->sent.size());
  for (std::size_t i = 0; i < counting->sent.size(); ++i) {
    // Comparing pair by pair also catches events that arrive in the wrong order or repeat an
    // earlier range, which equal counts alone would miss.
    EXPECT_EQ(recorder.ranges[i].first, core::ToDateTime(plat::ns::Date(counting->sent[i].first)));
    EXPECT_EQ(recorder.ranges[i].second,
              core::ToDateTime(plat::ns::Date(counting->sent[i].second)));
  }
  // Puts the renderer's own delegate back, so that the fixture disposes the renderer in the state
  // it set up.
  native->SetDelegate(ours);
}

TEST(RangeNavigatorDelegateTest, ValuesThatAreNoDatesAndAGoneNavigatorRaiseNothing) {
  auto navigator = std::make_shared<KrRangeNavigator>();
  RangeRecorder recorder(*navigator);
  auto delegate = std::make_shared<RangeNavigatorDelegate>(navigator);
  // The answer depends on what the delegate implements: the range change is handled, the creation
  // of major labels is not.
  EXPECT_TRUE(delegate->respondsTo("rangeNavigator:didChangeStartDate:andEndDate:"));
  EXPECT_FALSE(delegate->respondsTo("rangeNavigator:didCreateMajorScaleLabels:"));
  // Only the start is no date while the end is a valid one, so a single bad value is enough to
  // hold the event back.
  delegate->RangeNavigatorDidChangeStartDateAndEndDate(nullptr, plat::ns::Value(),
                                                       plat::ns::Value::date(0));
  EXPECT_TRUE(recorder.ranges.empty());
  // A handler that fails stops inside the callback.
  navigator->RangeChanged.Add([](xf::RefObject&, model::RangeNavigatorRangeEventArgs&) {
    throw std::runtime_error("application handler");
  });
  // The recorder was added before the failing handler, so it still sees this change. The two dates
  // are one day, 86400 seconds, apart.
  EXPECT_NO_THROW(delegate->RangeNavigatorDidChangeStartDateAndEndDate(
      nullptr, plat::ns::Value::date(0), plat::ns::Value::date(86400)));
  // Exactly one entry: the call without a start date added none, and the failing handler did not
  // undo this one.
  ASSERT_EQ(recorder.ranges.size(), 1u);
  // From here the delegate has no model to raise the event on, and the callback must simply
  // return.
  navigator.reset();
  EXPECT_NO_THROW(delegate->RangeNavigatorDidChangeStartDateAndEndDate(
      nullptr, plat::ns::Value::date(0), plat::ns::Value::date(86400)));
}

// All the values are set before the attach, so they go through the first replay together. A number
// the mapping cannot use leaves the engine's own value in place, which is why most checks compare
// with a fresh navigator.
TEST_F(NavigatorRendererTest, BadValuesGiveDefinedOutcomes) {
  auto tooltip = navigator->LeftTooltipStyle();
  tooltip->SetBorderWidth(kNaN);
  tooltip->SetFontSize(kInf);
  // One side for each bad kind: no number, both infinities, and a finite value far beyond what an
  // integer can hold.
  tooltip->SetMargin(xf::Thickness(kNaN, kInf, -kInf, 1e300));
  tooltip->SetFontAttributes(static_cast<xf::FontAttributes>(99));
  auto thumb = navigator->RightThumbStyle();
  thumb->SetWidth(std::numeric_limits<float>::quiet_NaN());
  thumb->SetHeight(std::numeric_limits<float>::infinity());
  thumb->SetLineDashArray(std::make_shared<model::DoubleArray>(std::vector<double>{kNaN, -2}));
  auto minor = navigator->MinorScaleStyle();
  minor->SetGridLineWidth(kInf);
  minor->SetTickWidth(-kInf);
  minor->SetLabelFontSize(-3);
  // Enum values outside the declared ones can be made by a cast, and the mapping must leave the
  // engine's position and alignment alone for them.
  minor->SetPosition(static_cast<model::RangeNavigatorScalePosition>(42));
  minor->SetLabelTextAlignment(static_cast<model::RangeNavigatorLabelAlignment>(-7));
  // In two's complement -1 has every bit set. The six known interval types are therefore all
  // chosen, and the bits beyond them are dropped.
  navigator->SetIntervals(static_cast<model::RangeNavigatorIntervals>(-1));
  // The minimum lies after the maximum, at the two ends of the date range, so the engine must also
  // lay out and draw with reversed bounds.
  navigator->SetMinimum(xf::DateTime(9999, 12, 31, 0, 0, 0, 0, xf::DateTimeKind::Utc));
  navigator->SetMaximum(xf::DateTime(1, 1, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc));
  // One style object in two slots from the start.
  navigator->SetRightTooltipStyle(tooltip);
  auto freshOwner = std::make_shared<proxy::KRDateTimeRangeNavigator>();
  auto& fresh = *freshOwner;
  Attach(navigator);
  auto native = Native();
  ASSERT_TRUE(native);
  EXPECT_EQ(native->LeftTooltipStyle()->BorderWidth(), fresh.LeftTooltipStyle()->BorderWidth());
  EXPECT_EQ(native->RightThumbStyle()->Width(), fresh.RightThumbStyle()->Width());
  EXPECT_EQ(native->MinorScaleStyle()->Position(), fresh.MinorScaleStyle()->Position());
  EXPECT_EQ(native->MinorScaleStyle()->LabelTextAlignment(),
            fresh.MinorScaleStyle()->LabelTextAlignment());
  EXPECT_EQ(native->Intervals(), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
  // A font is always copied, so the infinite size cannot just be skipped; it must still lead to a
  // usable font.
  EXPECT_TRUE(native->LeftTooltipStyle()->Font());
  EXPECT_TRUE(native->RightTooltipStyle()->Font());
  auto image = Snapshot("");
  EXPECT_TRUE(image);
  // Both slots held this style before the attach. The right one must follow a later change just as
  // if it had been assigned afterwards.
  tooltip->SetBorderWidth(2);
  EXPECT_EQ(native->RightTooltipStyle()->BorderWidth(), 2.0f);
}

// --- A model-built navigator, drawn -----------------------------------------------------------

using Points = xf::ObservableCollection<std::shared_ptr<model::ChartDataPoint>>;

TEST_F(NavigatorRendererTest, AModelBuiltNavigatorShowsItsItemsBetweenThumbsAndDateScales) {
  auto items = std::make_shared<Points>();
  // Every third day from 0 to 363 gives 122 items, enough for a continuous line over the year.
  for (int day = 0; day < 365; day += 3) {
    const xf::DateTime date =
        xf::DateTime(2021, 1, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc).AddDays(day);
    // Two waves around 50 keep the values between 17 and 83, so the line moves visibly up and down
    // inside the content.
    const double y = 50 + 25 * std::sin(day / 20.0) + 8 * std::cos(day / 5.0);
    items->Add(std::make_shared<model::ChartDataPoint>(xf::Object::From(date), y));
  }
  navigator->SetXValuePath(std::string("XValue"));
  navigator->SetYValuePath(std::string("YValue"));
  navigator->SetItemsSource(items);
  navigator->SetViewRangeStart(xf::DateTime(2021, 4, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc));
  navigator->SetViewRangeEnd(xf::DateTime(2021, 8, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc));
  navigator->LeftThumbStyle()->SetLineColor(xf::Color(0.1, 0.3, 0.9, 1));
  navigator->RightThumbStyle()->SetLineColor(xf::Color(0.1, 0.3, 0.9, 1));
  // No content was set, so the navigator has to build a default one from the items and the two
  // value paths.
  ASSERT_TRUE(navigator->DefaultContent());
  Attach(navigator);
  auto native = Native();
  ASSERT_TRUE(native);
  // The minimum was never set either. It must come from the date of the first item.
  EXPECT_EQ(Seconds(native->Minimum()),
            Seconds(xf::DateTime(2021, 1, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc)));
  EXPECT_EQ(native->Content(),
            xf::Platform::GetRenderer(*navigator->DefaultContent())->NativeView());

  auto image = Snapshot("navigator_model_built.png");
  ASSERT_TRUE(image);
  auto engine = Engine();
  ASSERT_TRUE(engine);
  // Both thumb lines in the model's blue, inside the content.
  const auto content = engine->contentContainer()->frame();
  // The line colour (0.1, 0.3, 0.9) is about (26, 77, 230) in bytes. The limits leave room for
  // blending at the edges of a thin line.
  const auto blue = [](std::uint32_t argb) {
    const auto c = test_support::rgbOf(argb);
    return c.b > 180 && c.r < 80 && c.g < 120;
  };
  // Thumb positions count from the content's left edge, so its origin is added. The probe sits 4
  // points above the content's lower edge and accepts blue within 2 points.
  for (double position : {engine->leftThumbPosition(), engine->rightThumbPosition()})
    EXPECT_TRUE(test_support::anyPixelNear(
        *image, {content.origin.x + position, content.maxY() - 4}, 2, blue))
        << position;
  // The line of the items is drawn in the content, and labels in the scale bands.
  const auto inked = [](std::uint32_t argb) {
    // The sum runs from 0 for black to 765 for white. A light grey of 184 per channel gives 552
    // and does not count as ink.
    const auto c = test_support::rgbOf(argb);
    return c.r + c.g + c.b < 500;
  };
  EXPECT_FALSE(test_support::pixelBox(*image, content, inked).isEmpty());
  // Starts one point under the content and ends at the window's bottom: maxY + 1 + 139 - maxY =
  // 140.
  const auto below = plat::cg::Rect(0, content.maxY() + 1, 480, 139 - content.maxY());
  EXPECT_FALSE(test_support::pixelBox(*image, below, inked).isEmpty());
}

// Dates before 1970 are negative in seconds, 1 April 1950 being -623376000. A negative number must
// pass as a real date and not as a missing one. All four dates are set before the attach, so the
// first replay alone has to carry them.
TEST_F(NavigatorDragTest, AViewRangeBefore1970KeepsItsDatesThroughTheFirstReplay) {
  navigator->SetMinimum(xf::DateTime(1950, 1, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc));
  navigator->SetMaximum(xf::DateTime(1951, 1, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc));
  navigator->SetViewRangeStart(xf::DateTime(1950, 4, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc));
  navigator->SetViewRangeEnd(xf::DateTime(1950, 8, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc));
  Attach(navigator);
  ASSERT_TRUE(Native());
  EXPECT_EQ(Seconds(Native()->ViewRangeStart()),
            Seconds(xf::DateTime(1950, 4, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc)));
  EXPECT_EQ(Seconds(Native()->ViewRangeEnd()),
            Seconds(xf::DateTime(1950, 8, 1, 0, 0, 0, 0, xf::DateTimeKind::Utc)));
}

}  // namespace renderer_test
}  // namespace Kestrune::RangeNavigator::XForms::iOS
