// The tooltip: show and hide timing with pop and fade under the virtual clock,
// placement on columns and bars, edges and offsets, wrapping, custom views,
// bad durations, and pictures of the bubble in every label position.
#include "engine/behaviors/KRChartTooltipBehavior.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/behaviors/KRChartSelectionBehavior.h"
#include "engine/behaviors/KRChartTooltip.h"
#include "engine/behaviors/KRChartTrackballBehavior.h"
#include "engine/chart/KRChart.h"
#include "engine/series/KRBarSeries.h"
#include "engine/series/KRColumnSeries.h"
#include "engine/series/KRLineSeries.h"
#include "engine/series/KRPolarSeries.h"
#include "platform/graphics/Color.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/engine/behaviors/BehaviorTestSupport.h"
#include "tests/support/PixelProbes.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;
using testing::BehaviorChart;

// Adds its own tooltip behaviour before any series exists, so the tests can set up and question
// the one that handles their taps.
class TooltipTest : public ::testing::Test {
 protected:
  TooltipTest() {
    f.chart->addChartBehavior(tooltip);
    // Limits the log to the four tooltip events. Selection or trackball lines would otherwise
    // break the tests that compare the whole log.
    f.delegate->implemented = {
        KRChartDelegate::kChartWillShowTooltip, KRChartDelegate::kChartDidShowTooltip,
        KRChartDelegate::kChartWillHideTooltip, KRChartDelegate::kChartDidHideTooltip};
  }
  std::shared_ptr<KRColumnSeries> addColumns() {
    // Point 1 is the highest, and the index tapped decides the text: 1 shows "7" and 3 shows "6".
    // The dark green stands apart from the red bubble in the picture test.
    auto series = f.add<KRColumnSeries>({3, 7, 5, 6}, plat::cg::Color::rgba(0.1, 0.5, 0.1));
    series->setEnableTooltip(true);
    f.loop->runUntilIdle();
    return series;
  }
  // A point inside column i, a little below its top.
  Point inColumn(const KRSeries& series, std::int64_t i) {
    const Point top = f.pointOf(series, i);
    return {top.x, top.y + 8};
  }
  // Null while no bubble is on the chart.
  std::shared_ptr<plat::ui::View> shown() const { return f.chart->tooltipView(); }

  BehaviorChart f;
  std::shared_ptr<KRChartTooltipBehavior> tooltip = std::make_shared<KRChartTooltipBehavior>();
};

TEST_F(TooltipTest, ATapPopsTheBubbleUpAndItHidesAfterItsDuration) {
  auto columns = addColumns();
  f.touches().tap(inColumn(*columns, 1));
  ASSERT_TRUE(shown());
  EXPECT_EQ(tooltip->actualMessage(), "7");
  // The will event comes with the tap itself; the did event has to wait until the pop is over.
  EXPECT_EQ(f.delegate->log, std::vector<std::string>{"willShow"});
  f.loop->advance(0.15);
  EXPECT_EQ(f.delegate->log.back(), "didShow");
  // Counted from the tap, this reaches 1.95 and the bubble still stands. At 2.05 hiding has begun,
  // and at 2.20 the pop down is over and the view is gone.
  f.loop->advance(1.8);
  EXPECT_TRUE(shown());
  f.loop->advance(0.1);
  EXPECT_EQ(f.delegate->log.back(), "willHide");
  EXPECT_TRUE(shown());  // popping down
  f.loop->advance(0.15);
  EXPECT_EQ(f.delegate->log.back(), "didHide");
  EXPECT_FALSE(shown());
  // The point is forgotten together with the bubble, so no stale index is left for the next tap.
  EXPECT_EQ(tooltip->dataPointIndex(), -1);
}

// Records the show and hide animations the behaviour runs, keeping the engine's own.
class AnimationHookTooltip : public KRChartTooltipBehavior {
 public:
  // Logs and then calls the base method, as the other three hooks do. The base must run, because
  // the test also checks that the bubble is gone at the end.
  void popUpView(const std::shared_ptr<plat::ui::View>& view) override {
    log.push_back("popUp");
    KRChartTooltipBehavior::popUpView(view);
  }
  void popDownView(const std::shared_ptr<plat::ui::View>& view) override {
    log.push_back("popDown");
    KRChartTooltipBehavior::popDownView(view);
  }
  void fadeInView(const std::shared_ptr<plat::ui::View>& view) override {
    log.push_back("fadeIn");
    KRChartTooltipBehavior::fadeInView(view);
  }
  void fadeOutView(const std::shared_ptr<plat::ui::View>& view) override {
    log.push_back("fadeOut");
    KRChartTooltipBehavior::fadeOutView(view);
  }
  std::vector<std::string> log;
};

TEST(TooltipHookTest, OverriddenShowAndHideAnimationsRun) {
  // Each animation maps to its own pair of hooks, show first and then hide. None uses no hook at
  // all, so its log stays empty.
  const std::pair<KRChartTooltipAnimation, std::vector<std::string>> cases[] = {
      {KRChartTooltipAnimation::Pop, {"popUp", "popDown"}},
      {KRChartTooltipAnimation::Fade, {"fadeIn", "fadeOut"}},
      {KRChartTooltipAnimation::None, {}}};
  for (const auto& [animation, expected] : cases) {
    // A new chart and tooltip for each case, so hooks logged by one do not show up in the next.
    BehaviorChart f;
    auto tooltip = std::make_shared<AnimationHookTooltip>();
    tooltip->setAnimation(animation);
    f.chart->addChartBehavior(tooltip);
    auto series = f.add<KRColumnSeries>({3, 7, 5, 6}, plat::cg::Color::rgba(0.1, 0.5, 0.1));
    series->setEnableTooltip(true);
    f.loop->runUntilIdle();
    const Point top = f.pointOf(*series, 1);
    f.touches().tap({top.x, top.y + 8});
    EXPECT_TRUE(f.chart->tooltipView());
    // Long enough for the show animation, the default duration and the hide animation together.
    f.loop->advance(3);
    EXPECT_EQ(tooltip->log, expected);
    EXPECT_FALSE(f.chart->tooltipView());
  }
  // No view: nothing to animate.
  auto lone = std::make_shared<AnimationHookTooltip>();
  // The qualified call skips the override and reaches the engine's method directly, with a null
  // view and no chart.
  lone->KRChartTooltipBehavior::popUpView(nullptr);
  lone->KRChartTooltipBehavior::fadeOutView(nullptr);
}

TEST_F(TooltipTest, AnotherTapReplacesTheBubbleWithoutHideEvents) {
  auto columns = addColumns();
  // With an endless duration the timer cannot remove the bubble, so what happens to it later comes
  // from the taps alone.
  tooltip->setDuration(std::numeric_limits<double>::infinity());
  f.touches().tap(inColumn(*columns, 1));
  f.loop->advance(10);
  ASSERT_TRUE(shown());
  const auto first = shown();
  f.touches().wait(1).tap(inColumn(*columns, 3));
  // The second tap builds a new view instead of moving the first. `first` keeps the old one alive,
  // so the two addresses cannot be equal by chance.
  EXPECT_NE(shown(), first);
  EXPECT_EQ(tooltip->actualMessage(), "6");
  // Eight characters are the length of "willHide". A shorter line such as "didShow" is compared
  // whole.
  for (const auto& line : f.delegate->log)
    EXPECT_NE(line.substr(0, 8), "willHide");
  // A tap beside every point removes it.
  f.touches().wait(1).tap({f.plot().minX() + 3, f.plot().minY() + 3});
  EXPECT_FALSE(shown());
}

TEST_F(TooltipTest, WithoutAnimationNoDidEventsAreRaised) {
  auto columns = addColumns();
  tooltip->setAnimation(KRChartTooltipAnimation::None);
  f.touches().tap(inColumn(*columns, 2));
  f.loop->advance(3);
  // The did events are tied to the end of an animation, so without one the log holds just the two
  // will lines.
  EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"willShow", "willHide"}));
  EXPECT_FALSE(shown());
}

TEST_F(TooltipTest, BadDurationsHideAtTheNextTurnOrAreRefused) {
  auto columns = addColumns();
  // NaN is refused and leaves the duration at its default. Zero and negative values are accepted
  // and make the bubble hide almost at once.
  tooltip->setDuration(std::nan(""));
  EXPECT_EQ(tooltip->duration(), KRChartTooltipBehavior::kDefaultDuration);
  for (const double duration : {0.0, -5.0}) {
    SCOPED_TRACE(duration);
    tooltip->setDuration(duration);
    tooltip->setAnimation(KRChartTooltipAnimation::Fade);
    f.touches().wait(1).tap(inColumn(*columns, 1));
    // One second is less than the default duration but enough for both fades, so a bubble that
    // fell back to the default would still be there.
    f.loop->advance(1);
    EXPECT_FALSE(shown());
  }
}

TEST_F(TooltipTest, AColumnBubbleSitsCentredAboveTheColumnWithItsPointerDown) {
  auto columns = addColumns();
  f.touches().tap(inColumn(*columns, 2));
  f.loop->advance(0.5);  // the pop settles back to the identity transform
  ASSERT_TRUE(shown());
  const Point top = f.pointOf(*columns, 2);
  EXPECT_NEAR(tooltip->actualPreferredLocation().x, top.x, 0.5);
  // Position 0 puts the bubble above its anchor.
  EXPECT_EQ(tooltip->actualPosition(), 0);
  const Rect frame = shown()->frame();
  const plat::cg::Size content = tooltip->size();
  // The frame is slightly larger than the content: 30 x 20 of content would give a frame of 30.6 x
  // 28.6. The extra height is on top of the box, so the two margins differ.
  EXPECT_NEAR(frame.size.width, content.width + 0.6, 1e-3);
  EXPECT_NEAR(frame.size.height, content.height + 8.6, 1e-3);
  EXPECT_NEAR(frame.midX(), top.x, 0.5);
  EXPECT_NEAR(frame.maxY(), top.y + 0.6, 1e-3);  // the border grows the box downward

  // With offsetX 10 the bubble lands 20 points further right.
  tooltip->setOffsetX(10);
  f.touches().wait(1).tap(inColumn(*columns, 2));
  f.loop->advance(0.5);
  EXPECT_NEAR(shown()->frame().midX(), top.x + 20, 0.5);
}

TEST_F(TooltipTest, APointAtTheTopFlipsTheBubbleBelowIt) {
  // The middle point is the highest and lies close to the top of the plot, where a bubble above it
  // finds no room.
  auto line = f.add<KRLineSeries>({3, 9, 5}, plat::cg::Color::redColor());
  line->setEnableTooltip(true);
  f.loop->runUntilIdle();
  const Point peak = f.pointOf(*line, 1);
  f.touches().tap({peak.x, peak.y + 1});
  ASSERT_TRUE(shown());
  // Position 2 means below. The default of 0 was replaced because of the lack of room, not by a
  // setting.
  EXPECT_EQ(tooltip->actualPosition(), 2);
  EXPECT_GE(shown()->frame().minY(), peak.y - 1);
}

TEST_F(TooltipTest, ABarBubbleMovesItsAnchorToTheBarsEdge) {
  auto bars = f.add<KRBarSeries>({3, 7, 5}, plat::cg::Color::blueColor());
  bars->setEnableTooltip(true);
  f.loop->runUntilIdle();
  // Bars run along the horizontal, so the position of a point is the end of its bar and the tap
  // has to move left to be inside it.
  const Point end = f.pointOf(*bars, 1);
  // Inside the bar, a little left of its end.
  f.touches().tap({end.x - 20, end.y});
  ASSERT_TRUE(shown());
  const Rect bar = tooltip->getBarRect();
  // The anchor is the middle of the bar's upper edge, neither the tapped place nor the bar's end.
  EXPECT_NEAR(tooltip->actualPreferredLocation().y, bar.minY(), 1);
  EXPECT_NEAR(tooltip->actualPreferredLocation().x, bar.midX(), 1);
}

TEST_F(TooltipTest, LongTextsWrapAtTheClipWidthOrTheMaximumWidth) {
  // A narrow chart leaves less room inside the clip, which makes the width limit easy to reach.
  f.chart->setFrame({0, 0, 160, 320});
  auto columns = addColumns();
  // With neither a formatter nor a delegate, the tap must still produce a bubble.
  tooltip->setLabelFormatter(nullptr);
  f.chart->setDelegate(nullptr);
  f.touches().tap(inColumn(*columns, 1));
  ASSERT_TRUE(shown());
  // A custom view instead of a text takes its own size.
  auto custom = std::make_shared<plat::ui::View>(Rect(0, 0, 40, 20));
  tooltip->showWithView({80, 100}, custom, false);
  ASSERT_TRUE(shown());
  // The content is the custom view plus 6 in each direction: 40 + 6 = 46 and 20 + 6 = 26.
  EXPECT_EQ(tooltip->size().width, 46);
  EXPECT_EQ(tooltip->size().height, 26);
  EXPECT_EQ(static_cast<KRChartTooltip&>(*shown()).customView(), custom);

  tooltip->setActualMessage(std::string(200, 'w') + " " + std::string(200, 'w'));
  auto wrapping = std::make_shared<KRChartTooltip>();
  // Replaces the bubble that holds the custom view with an empty one, so the size below is
  // measured from the message.
  f.chart->setTooltipView(wrapping);
  // Text may take the clip width less 20, then 6 is added around it, with 1 as tolerance. A clip
  // 140 wide would allow 140 - 20 + 6 + 1 = 127.
  EXPECT_LE(tooltip->sizeOfContent().width, f.chart->chartClipRect().size.width - 20 + 6 + 1);
  tooltip->setMaximumWidth(100);
  tooltip->setActualMessage(std::string("one two three four five six seven eight nine"));
  // A maximum width, once set, limits the text before the same 6 is added, so the bound is 107.
  EXPECT_LE(tooltip->sizeOfContent().width, 100 + 6 + 1);
  // One line plus the margin of 6 would be lower than two line heights, so this height proves that
  // the text was broken.
  EXPECT_GT(tooltip->sizeOfContent().height,
            2 * plat::text::Font::named("Helvetica neue", 13)->lineHeight());
}

TEST_F(TooltipTest, TheBubbleShowsInEveryLabelPosition) {
  auto columns = addColumns();
  // Indexed by the position value, so the order has to match: 0 top, 1 left, 2 bottom, 3 right.
  const char* names[] = {"top", "left", "bottom", "right"};
  for (std::int64_t position = 0; position < 4; ++position) {
    SCOPED_TRACE(names[position]);
    tooltip->setPosition(position);
    // No animation and no timeout, so the picture shows the bubble at full size and it cannot
    // vanish before the snapshot.
    tooltip->setAnimation(KRChartTooltipAnimation::None);
    tooltip->setDuration(std::numeric_limits<double>::infinity());
    tooltip->setBackgroundColor(plat::cg::Color::rgba(0.9, 0.2, 0.1));
    f.touches().wait(1).tap(inColumn(*columns, 2));
    ASSERT_TRUE(shown());
    EXPECT_EQ(tooltip->actualPosition(), position);
    auto image = f.snapshot();
    ASSERT_TRUE(image);
    image->writePng(
        testing::behaviorOutputPath(std::string("tooltip_") + names[position] + ".png"));
    const Rect frame = shown()->frame();
    // The content frame is relative to the bubble, so the bubble's origin is added to get a point
    // in the picture.
    const Rect box = tooltip->contentFrame().offsetBy(frame.minX(), frame.minY());
    const auto c = test_support::rgbOf(image->pixelAtPoint({box.minX() + 2, box.midY()}));
    // The background has red 0.9 and green 0.2, about 230 and 51 out of 255. The limits leave room
    // for blending, while the dark green of the columns fails on red and a white backdrop fails on
    // green.
    EXPECT_GT(c.r, 180);
    EXPECT_LT(c.g, 120);
    // The pointer lies between the box and the anchor, on the side of the position.
    const Point a = tooltip->actualPreferredLocation();
    // The probe is 3 points from the anchor towards the bubble. For an anchor at (200, 100), top
    // gives (200, 97), left (197, 100), bottom (200, 103) and right (203, 100).
    const Point nose = position == 0   ? Point{a.x, a.y - 3}
                       : position == 1 ? Point{a.x - 3, a.y}
                       : position == 2 ? Point{a.x, a.y + 3}
                                       : Point{a.x + 3, a.y};
    EXPECT_GT(test_support::rgbOf(image->pixelAtPoint(nose)).r, 150);
  }
}

TEST(TooltipEdgeTest, ATooltipViewTakesANewText) {
  auto view = KRChartTooltip::makeWithText("plain");
  view->setText(std::string("changed"));
  EXPECT_EQ(view->text(), "changed");
}

// Every entry point of the tooltip and trackball behaviours, run on behaviours that never had a
// chart and on behaviours whose chart went while the bubble and the trackball showed: each only
// clears the state, and the bubble's timer firing afterwards does too; a hide animation started
// while the chart was there is cut short as it goes.
TEST(TooltipEdgeTest, EveryEntryPointWithoutAChartOnlyClearsTheState) {
  // One call to try. `trackball` selects which behaviour's state is checked afterwards, and
  // `beforeTheChartGoes` moves the call ahead of the chart's removal.
  struct Entry {
    const char* name;
    bool trackball;
    std::function<void(KRChartTooltipBehavior&, KRChartTrackballBehavior&)> run;
    bool beforeTheChartGoes = false;
  };
  // Attached to no view and just passed to the handlers. The lambdas below capture them by
  // reference, so they must outlive the table.
  plat::ui::TapGestureRecognizer tap;
  plat::ui::LongPressGestureRecognizer press;
  // The "timer" entry does nothing by itself, which leaves the clearing to the timer that the
  // earlier show started. The last entry starts hiding while the chart is still there.
  const std::vector<Entry> entries = {
      {"tap", false, [&](auto& t, auto&) { t.tapWithGestureRecognizer(tap); }},
      {"internal tap", false, [&](auto& t, auto&) { t.internalTapWithGestureRecognizer(tap); }},
      {"show", false,
       [](auto& t, auto&) {
         t.show({60, 60}, true);
       }},
      {"show with view", false,
       [](auto& t, auto&) {
         t.showWithView({60, 60}, std::make_shared<plat::ui::View>(), true);
       }},
      {"show tooltip view", false,
       [](auto& t, auto&) { t.showTooltipView(KRChartTooltip::makeWithText("x"), true); }},
      {"hide", false, [](auto& t, auto&) { t.hide(true); }},
      {"remove animated", false, [](auto& t, auto&) { t.removeSuperViewAnimated(true); }},
      {"tooltip orientation", false, [](auto& t, auto&) { t.didOrientationChanged(); }},
      {"long press", true, [&](auto&, auto& b) { b.longPressWithGestureRecognizer(press); }},
      {"trackball show", true,
       [](auto&, auto& b) {
         b.show({60, 60});
       }},
      {"trackball hide", true, [](auto&, auto& b) { b.hide(); }},
      {"trackball orientation", true, [](auto&, auto& b) { b.didOrientationChanged(); }},
      {"points updated", true, [](auto&, auto& b) { b.didUpdateDataPoints(); }},
      {"timer", false, [](auto&, auto&) {}},
      {"pop-down ending", false, [](auto& t, auto&) { t.hide(true); }, true},
  };
  const auto expectCleared = [](const Entry& entry, const KRChartTooltipBehavior& t,
                                const KRChartTrackballBehavior& b, const std::string& what) {
    if (entry.trackball) {
      EXPECT_FALSE(b.isActive()) << what;
      // No list and an empty list both count as cleared, since a trackball that never had a chart
      // may not have made one.
      EXPECT_TRUE(!b.trackballPointsInfo() || b.trackballPointsInfo()->empty()) << what;
    } else {
      EXPECT_EQ(t.dataPointIndex(), -1) << what;
      EXPECT_FALSE(t.actualMessage()) << what;
      EXPECT_FALSE(t.series()) << what;
    }
  };
  // The first round uses behaviours that never had a chart, the second ones that lost theirs.
  // `what` names the entry and the round in a failure message.
  for (const bool hadChart : {false, true}) {
    for (const auto& entry : entries) {
      const std::string what = std::string(entry.name) + (hadChart ? " after the chart" : "");
      BehaviorChart f;
      auto tooltip = std::make_shared<KRChartTooltipBehavior>();
      auto trackball = KRChartTrackballBehavior::make();
      if (hadChart) {
        f.chart->addChartBehavior(tooltip);
        f.chart->addChartBehavior(trackball);
        auto columns = f.add<KRColumnSeries>({3, 7, 5, 6});
        columns->setEnableTooltip(true);
        f.loop->runUntilIdle();
        const Point top = f.pointOf(*columns, 1);
        // Calls show directly instead of tapping, so bubble and trackball are both up for the same
        // column.
        tooltip->show({top.x, top.y + 8}, true);
        trackball->show({top.x, top.y + 8});
        f.loop->advance(0.5);  // the bubble has popped up
        if (entry.beforeTheChartGoes) entry.run(*tooltip, *trackball);
        // Holds even when a hide was started just above: the state stays until the animation has
        // ended, so the removal really interrupts it.
        ASSERT_EQ(tooltip->dataPointIndex(), 1) << what;
        ASSERT_TRUE(trackball->isActive()) << what;
        f.chart->removeFromSuperview();
        // The window and the fixture both held the chart, so it goes only after both have let go.
        // The check two lines down proves that nothing else, such as a running animation or timer,
        // keeps it alive.
        f.chart.reset();
        // The source would otherwise keep the series alive after the chart is gone.
        f.source->seriesList.clear();
        ASSERT_FALSE(tooltip->chart()) << what;
      }
      // Together with the call above this runs each entry exactly once per round. Without a chart
      // there is no earlier moment, so the last entry runs here as well.
      if (!hadChart || !entry.beforeTheChartGoes) entry.run(*tooltip, *trackball);
      // Twice the default duration takes the clock well past the time at which the bubble's timer
      // is due.
      f.loop->advance(2 * KRChartTooltipBehavior::kDefaultDuration);
      expectCleared(entry, *tooltip, *trackball, what);
    }
  }
}

// A delegate that takes the behaviours off the chart inside the selection event, then a tap on
// a polar line chart: the tooltip's tap finds no chart and shows nothing, and the bubble that
// showed before goes with the behaviour.
TEST(TooltipEdgeTest, ADelegateThatRemovesTheBehavioursInsideATapLeavesNothingShown) {
  BehaviorChart f;
  auto tooltip = std::make_shared<KRChartTooltipBehavior>();
  auto selection = std::make_shared<KRChartSelectionBehavior>();
  f.chart->addChartBehavior(tooltip);  // its recogniser fires first and asks the selection
  f.chart->addChartBehavior(selection);
  auto polar = f.add<KRPolarSeries>({3, 7, 5, 6});
  polar->setEnableTooltip(true);
  polar->setEnableDataPointSelection(true);
  f.loop->runUntilIdle();
  // With no timeout, the old bubble can disappear only through the removal of its behaviour.
  tooltip->setDuration(std::numeric_limits<double>::infinity());
  // Shown for point 2 while the tap below goes to point 1, so a bubble left over and a new one
  // would differ.
  tooltip->show(f.pointOf(*polar, 2), false);
  const auto before = f.chart->tooltipView();
  ASSERT_TRUE(before);
  // Set after the first show, so it acts during the tap alone. It runs in every later callback,
  // where removing a behaviour that is already gone does nothing. The local pointers keep both
  // behaviours alive while their own handlers are still running.
  f.delegate->inside = [&] {
    f.chart->removeChartBehavior(tooltip);
    f.chart->removeChartBehavior(selection);
  };
  const Point on = f.pointOf(*polar, 1);
  f.touches().tap(on);
  f.loop->advance(3);
  const auto& log = f.delegate->log;
  // Searches for the line instead of comparing the whole log, since this delegate answers every
  // callback and other events may be logged too. It proves that the tap reached the selection.
  EXPECT_NE(std::find(log.begin(), log.end(), "willSelect 1 -1"), log.end());
  EXPECT_FALSE(f.chart->tooltipView());
  // `before` still owns the old view, so this checks that it was really taken out of the view tree
  // and not merely forgotten by the chart.
  EXPECT_FALSE(before->superview());
  EXPECT_EQ(tooltip->dataPointIndex(), -1);
}

}  // namespace
}  // namespace kr
