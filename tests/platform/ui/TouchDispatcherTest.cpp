/*
 * Checks the path of a touch from raw input to views and gesture recognisers. The dispatcher
 * hit-tests a touch when it goes down and keeps it tied to that view until it ends. The
 * recognisers of the view and its ancestors follow it as well, and when one of them recognises,
 * the views are normally sent a cancel in place of the end. The tests read the shared log, where
 * views write name and phase and recognisers name and state number. Most of them clear it between
 * steps, so that an entry from one step is not taken for another's.
 */
#include "platform/ui/TouchDispatcher.h"

#include <cmath>

#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/TouchTestSupport.h"

namespace plat::ui::testing {
namespace {

using State = GestureRecognizerState;
using Strings = std::vector<std::string>;

// A chart-like tree: the chart fills the root, a plot overlay covers part of it, a legend with
// one cell sits in a corner.
class TouchDispatcherTest : public TouchTest {
 protected:
  // Fingers in the tests are placed by these frames. (100, 100) lies in the overlay, at (50, 50)
  // of its own coordinates. (350, 20) lies in the cell, which covers (310, 10) to (390, 40) of the
  // root.
  void SetUp() override {
    chart = addView("chart", {0, 0, 400, 300});
    overlay = addView("overlay", {50, 50, 200, 150}, chart);
    legend = addView("legend", {300, 0, 100, 100}, chart);
    cell = addView("cell", {10, 10, 80, 30}, legend);
    root->keepsTouches = true;
  }

  std::shared_ptr<LoggingView> chart;
  std::shared_ptr<LoggingView> overlay;
  std::shared_ptr<LoggingView> legend;
  std::shared_ptr<LoggingView> cell;
};

// --- Hit testing and the responder chain
// ----------------------------------------------------------

TEST_F(TouchDispatcherTest, TouchesGoToTheHitViewThenUpTheResponderChain) {
  // Every phase climbs from the overlay through the chart to the root before the next phase
  // starts.
  script.down(0, {100, 100}).move(0, {120, 110}).up(0);
  EXPECT_EQ(log,
            (Strings{"overlay:began", "chart:began", "root:began", "overlay:moved", "chart:moved",
                     "root:moved", "overlay:ended", "chart:ended", "root:ended"}));
  // The chart sees the same touch, located in its own coordinates.
  ASSERT_EQ(chart->lastTouches.size(), 1u);
  const auto& touch = chart->lastTouches.front();
  // The chart is handed the overlay's touch itself, so the touch still names the overlay as its
  // view.
  EXPECT_EQ(touch->view(), overlay);
  EXPECT_EQ(touch->phase(), TouchPhase::Ended);
  EXPECT_EQ(touch->locationInView(chart.get()), cg::Point(120, 110));
  EXPECT_EQ(touch->locationInView(overlay.get()), cg::Point(70, 60));
  // The lift happens where the last move ended, so the previous and the current location are the
  // same.
  EXPECT_EQ(touch->previousLocationInView(overlay.get()), cg::Point(70, 60));
}

TEST_F(TouchDispatcherTest, ViewsThatTakeNoTouchesAreNotHit) {
  struct Case {
    const char* name;
    std::function<void(View&)> configure;
    const char* expected;
  };
  // A view with alpha 0.005 lets the touch through and one with 0.02 takes it; the cut-off lies
  // between them.
  const Case cases[] = {
      {"interactive", [](View&) {}, "overlay:began"},
      {"hidden", [](View& v) { v.setHidden(true); }, "chart:began"},
      {"nearly transparent", [](View& v) { v.setAlpha(0.005); }, "chart:began"},
      {"just visible", [](View& v) { v.setAlpha(0.02); }, "overlay:began"},
      {"no interaction (a label)", [](View& v) { v.setUserInteractionEnabled(false); },
       "chart:began"},
  };
  // The probe gets the same name and frame as the fixture's overlay. That one has to go first, or
  // it would take the touches the probe lets through and log them under the expected name.
  overlay->removeFromSuperview();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto probe = addView("overlay", {50, 50, 200, 150}, chart);
    c.configure(*probe);
    log.clear();
    // The cancel closes the touch, so finger 0 can go down afresh in the next case.
    script.down(0, {100, 100}).cancel(0);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), c.expected);
    probe->removeFromSuperview();
  }
  // Outside every view nothing is hit and nobody hears of the touch.
  log.clear();
  // The root is 400 points wide, so x = 500 is outside it.
  script.down(0, {500, 100}).up(0);
  EXPECT_TRUE(log.empty());
}

TEST_F(TouchDispatcherTest, TheTouchKeepsItsViewWhenItLeavesIt) {
  // The overlay ends at (250, 200). The move goes far beyond that, and still the overlay hears of
  // the move and the end, because the hit test is not repeated.
  script.down(0, {100, 100}).move(0, {390, 290}).up(0);
  EXPECT_EQ(entries("overlay"), (Strings{"overlay:began", "overlay:moved", "overlay:ended"}));
  EXPECT_TRUE(entries("legend").empty());
}

TEST_F(TouchDispatcherTest, TapCountsFollowQuickNearbyTaps) {
  std::vector<int> counts;
  auto counter = std::make_shared<TapGestureRecognizer>();
  // The counts are read from the chart's last touch. A recogniser that cancelled the views'
  // touches would get in the way of the chart seeing each tap to its end.
  counter->setCancelsTouchesInView(false);
  chart->addGestureRecognizer(counter);
  // Reads the touch the chart saw last, so it has to run after each tap and before the next one.
  auto record = [&] { counts.push_back(chart->lastTouches.front()->tapCount()); };

  script.tap({100, 100});
  record();
  script.wait(0.2).tap({120, 110});  // 0.2 s, 22 points
  record();
  script.wait(0.2).tap({130, 110});
  record();
  script.wait(0.5).tap({130, 110});  // too late
  record();
  script.wait(0.1).tap({200, 110});  // too far
  record();
  script.wait(0.1).down(0, {200, 110}).move(0, {200, 200}).up(0);  // a drag is no tap
  record();
  script.wait(0.1).tap({200, 200});
  record();
  // The drag starts 0.1 s after a tap at the same point, so it still reports 2. Its 90 points of
  // movement then break the sequence, and the tap at the very place where it ended counts as 1.
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1, 1, 2, 1}));
}

TEST_F(TouchDispatcherTest, NonsenseInputIsDropped) {
  auto& d = *dispatcher;
  // A touch with no usable location is not started, and moves, lifts and cancels for fingers that
  // never went down are ignored.
  d.touchDown(0, {NAN, 10});
  d.touchMove(7, {10, 10});
  d.touchUp(8, {10, 10});
  d.touchCancel(9);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(d.activeTouches().empty());

  d.touchDown(0, {100, 100});
  d.touchDown(0, {120, 120});  // already down
  ASSERT_EQ(d.activeTouches().size(), 1u);
  // The bad location is dropped but the touch lives on at (100, 100).
  d.touchMove(0, {INFINITY, 5});
  EXPECT_EQ(d.touchWithIdentifier(0)->locationInRoot(), cg::Point(100, 100));
  // A stationary finger is no news, so no view hears of it.
  d.sendTouches({{0, TouchPhase::Stationary, {1, 1}}});
  // A lift must not be dropped like a bad move, or the finger would stay down for good.
  d.touchUp(0, {NAN, NAN});  // ends where it was
  EXPECT_EQ(overlay->lastTouches.front()->locationInRoot(), cg::Point(100, 100));
  EXPECT_EQ(entries("overlay"), (Strings{"overlay:began", "overlay:ended"}));
  EXPECT_TRUE(d.activeTouches().empty());

  // A down and an up for one finger in one batch stay two events.
  log.clear();
  // Merging changes by finger would lose one of the two phases; the view has to see both, in
  // order.
  d.sendTouches({{3, TouchPhase::Began, {100, 100}}, {3, TouchPhase::Ended, {100, 100}}});
  EXPECT_EQ(entries("overlay"), (Strings{"overlay:began", "overlay:ended"}));
}

TEST_F(TouchDispatcherTest, CancelAllTouchesAndALostRoot) {
  // The fingers rest on two views, the overlay and the cell, and each must get a cancel for its
  // own touch.
  script.down(0, {100, 100}).down(1, {350, 20});
  dispatcher->cancelAllTouches();
  EXPECT_EQ(entries("overlay").back(), "overlay:cancelled");
  EXPECT_EQ(entries("cell").back(), "cell:cancelled");
  EXPECT_TRUE(dispatcher->activeTouches().empty());

  // The root is a temporary that dies with this statement. The dispatcher holds no owning
  // reference, so whoever makes one has to keep the root alive.
  auto lonely = TouchDispatcher::make(std::make_shared<View>(cg::Rect(0, 0, 10, 10)));
  lonely->touchDown(0, {5, 5});  // the root is already gone
  EXPECT_TRUE(lonely->activeTouches().empty());
}

// --- Recognisers and views ----------------------------------------------------------------------

TEST_F(TouchDispatcherTest, RecognisersOfAncestorsSeeTheirSubviewsTouches) {
  auto tap = add<TapGestureRecognizer>(chart, "chartTap");
  script.tap({100, 100});  // lands on the overlay
  EXPECT_EQ(entries("chartTap"), (Strings{"chartTap:3"}));
  ASSERT_FALSE(dispatcher->activeTouches().size());
  // The recogniser heard of it before the views.
  EXPECT_EQ(log.front(), "overlay:began");
  EXPECT_EQ(tap->view(), chart);
}

TEST_F(TouchDispatcherTest, RecognisingCancelsTheViewsTouchesUnlessTold) {
  auto tap = add<TapGestureRecognizer>(chart, "tap");
  script.tap({100, 100});
  // The views hear a cancel in place of the end, so a view that acts on a lift does not act on a
  // tap already used by the recogniser.
  EXPECT_EQ(entries("overlay"), (Strings{"overlay:began", "overlay:cancelled"}));
  EXPECT_EQ(entries("chart"), (Strings{"chart:began", "chart:cancelled"}));

  // Held too long for a tap: the views see the touch end (a press on a range thumb, say).
  log.clear();
  // The first wait sets this touch apart from the tap before; the second holds the finger until
  // the tap has failed.
  script.wait(1).down(0, {100, 100}).wait(1).up(0);
  EXPECT_EQ(entries("overlay"), (Strings{"overlay:began", "overlay:ended"}));
  EXPECT_TRUE(entries("tap").empty());

  log.clear();
  // With this off the tap is still recognised, but the overlay sees its touch end as usual.
  tap->setCancelsTouchesInView(false);
  script.wait(1).tap({100, 100});
  EXPECT_EQ(entries("overlay"), (Strings{"overlay:began", "overlay:ended"}));
}

TEST_F(TouchDispatcherTest, ALongPressTakesTheTouchWhenItsTimerFires) {
  add<LongPressGestureRecognizer>(chart, "press");
  // The finger does nothing during the wait. The press begins from its timer after 0.5 s, and the
  // views are cancelled then, without waiting for the next event.
  script.down(0, {100, 100}).wait(0.6);
  EXPECT_EQ(entries("overlay"), (Strings{"overlay:began", "overlay:cancelled"}));
  script.move(0, {150, 100}).up(0);
  EXPECT_EQ(entries("overlay").size(), 2u);  // nothing more for the views
  EXPECT_EQ(entries("press"), (Strings{"press:1", "press:2", "press:3"}));
}

TEST_F(TouchDispatcherTest, ADeeperViewsRecogniserWins) {
  add<TapGestureRecognizer>(chart, "chartTap");
  add<TapGestureRecognizer>(cell, "cellTap");
  // The point is in the cell, whose ancestor is the chart, so both taps could claim this touch.
  // The cell's wins, and the chart's must not fire as well.
  script.tap({350, 20});
  EXPECT_EQ(entries("cellTap"), (Strings{"cellTap:3"}));
  EXPECT_TRUE(entries("chartTap").empty());
  // Elsewhere the chart's own tap works.
  script.wait(1).tap({100, 100});
  EXPECT_EQ(entries("chartTap"), (Strings{"chartTap:3"}));
}

TEST_F(TouchDispatcherTest, OfEqualTapsTheFirstAddedAlwaysFires) {
  add<TapGestureRecognizer>(chart, "first");
  add<TapGestureRecognizer>(chart, "second");
  add<TapGestureRecognizer>(chart, "third");
  for (int i = 0; i < 3; ++i)
    script.tap({100, 100}).wait(0.1);
  // Each tap brings one action, from the recogniser added first; the other two stay silent.
  EXPECT_EQ(actions(), (Strings{"first:3", "first:3", "first:3"}));
}

TEST_F(TouchDispatcherTest, SingleTapsDoNotWaitForADoubleTap) {
  // The double tap added first and last: the order does not matter.
  for (bool doubleFirst : {true, false}) {
    SCOPED_TRACE(doubleFirst);
    // A new view for each round, so that the recognisers are attached in the order under test and
    // none are left over from the round before.
    auto chartView = addView("c", {0, 0, 400, 300});
    std::shared_ptr<TapGestureRecognizer> doubleTap;
    if (doubleFirst) doubleTap = add<TapGestureRecognizer>(chartView, "double");
    add<TapGestureRecognizer>(chartView, "single");
    add<TapGestureRecognizer>(chartView, "single2");
    if (!doubleFirst) doubleTap = add<TapGestureRecognizer>(chartView, "double");
    doubleTap->setNumberOfTapsRequired(2);

    log.clear();
    script.tap({100, 100});
    // The single tap fires at the lift, with no delay to see whether a second tap follows. An
    // action on a single tap must therefore be fit to run before the double tap's action.
    EXPECT_EQ(actions(), (Strings{"single:3"}));
    script.wait(0.1).tap({100, 100});
    // The second tap goes to the double tap alone; the single tap does not fire a second time,
    // whichever was added first.
    EXPECT_EQ(actions(), (Strings{"single:3", "double:3"}));
    // A third tap starts over: a single tap again.
    script.wait(0.1).tap({100, 100});
    EXPECT_EQ(actions().back(), "single:3");
    // Ends the tap sequence, so the first tap of the next round is not counted on from this one.
    script.wait(1);
    chartView->removeFromSuperview();
  }
}

TEST_F(TouchDispatcherTest, ContinuousGesturesExcludeEachOther) {
  // All four are on the same view and follow the same touches. Whichever recognises first shuts
  // out the others until the fingers are gone.
  auto pan = add<PanGestureRecognizer>(chart, "pan");
  auto press = add<LongPressGestureRecognizer>(chart, "press");
  auto pinch = add<PinchGestureRecognizer>(chart, "pinch");
  auto tap = add<TapGestureRecognizer>(chart, "tap");

  script.pan({100, 100}, {200, 100});
  EXPECT_EQ(entries("pan").front(), "pan:1");
  EXPECT_TRUE(entries("press").empty());
  EXPECT_TRUE(entries("pinch").empty());
  EXPECT_TRUE(entries("tap").empty());

  log.clear();
  // The move of 100 points would be plenty for a pan, but it comes after 0.6 s, when the press has
  // already begun and owns the touch.
  script.wait(1).down(0, {100, 100}).wait(0.6).move(0, {200, 100}).up(0);
  EXPECT_EQ(entries("press"), (Strings{"press:1", "press:2", "press:3"}));
  EXPECT_TRUE(entries("pan").empty());

  log.clear();
  // The fingers spread about a fixed centre, so the distance between them changes while their
  // middle stays where it is.
  script.wait(1).pinch({150, 120}, 50, 150);
  EXPECT_EQ(entries("pinch").front(), "pinch:1");
  EXPECT_TRUE(entries("pan").empty());
  EXPECT_TRUE(entries("press").empty());

  // A short tap beats them all.
  log.clear();
  script.wait(1).tap({100, 100});
  EXPECT_EQ(entries("tap"), (Strings{"tap:3"}));
  EXPECT_TRUE(entries("pan").empty());
  EXPECT_TRUE(entries("press").empty());
  // The losers have to return to Possible, or they would miss the next gesture.
  EXPECT_EQ(pan->state(), State::Possible);
  EXPECT_EQ(press->state(), State::Possible);
  EXPECT_EQ(pinch->state(), State::Possible);
}

TEST_F(TouchDispatcherTest, SecondTapOfADoubleTapCanStartADrag) {
  // The double-tap-and-drag of rectangle zooming: the second touch reports tap count 2 to the
  // double tap's delegate, then the drag fails the double tap and starts the pan.
  class Arming : public GestureRecognizerDelegate {
   public:
    // Tap count of the touch offered last; 0 until one arrives.
    int armedWith = 0;
    bool respondsTo(std::string_view s) const override { return s == kShouldReceiveTouch; }
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, Touch& touch) override {
      // The count is read as the touch arrives, before it is clear whether a tap or a drag will
      // follow. Returning true lets the recogniser have the touch in either case.
      armedWith = touch.tapCount();
      return true;
    }
  };
  auto arming = std::make_shared<Arming>();
  auto doubleTap = add<TapGestureRecognizer>(chart, "double");
  doubleTap->setNumberOfTapsRequired(2);
  doubleTap->setDelegate(arming);
  add<PanGestureRecognizer>(chart, "pan");

  script.tap({100, 100}).wait(0.1);
  EXPECT_EQ(arming->armedWith, 1);
  // The second touch lands at the same point shortly after the tap, so it reports 2. Its movement
  // then goes beyond what a tap allows, which fails the double tap and leaves the drag to the pan.
  script.pan({100, 100}, {200, 150});
  EXPECT_EQ(arming->armedWith, 2);
  EXPECT_TRUE(entries("double").empty());
  EXPECT_EQ(entries("pan").front(), "pan:1");
  EXPECT_EQ(entries("pan").back(), "pan:3");
}

TEST_F(TouchDispatcherTest, ActionsMayDismantleTheTreeOrInjectTouches) {
  auto tap = add<TapGestureRecognizer>(overlay, "tap");
  auto chartTap = add<TapGestureRecognizer>(chart, "chartTap");
  // The action must not own the overlay: a strong reference in it would keep the view alive and
  // the check for its destruction could not hold.
  std::weak_ptr<LoggingView> weakOverlay = overlay;
  tap->addTarget([&](GestureRecognizer&) {
    if (auto v = weakOverlay.lock()) v->removeFromSuperview();
    chart->removeFromSuperview();
    dispatcher->touchDown(5, {10, 10});  // delivered after this event
  });
  // Drops the fixture's own reference. When the action takes the view out of the tree, nothing but
  // the dispatch in progress may still hold it, and that has to let go by the end of the tap.
  overlay.reset();
  script.tap({100, 100});
  EXPECT_TRUE(weakOverlay.expired());
  EXPECT_EQ(entries("tap"), (Strings{"tap:3"}));
  ASSERT_EQ(dispatcher->activeTouches().size(), 1u);
  // The injected touch is hit-tested after the chart has been removed, so at (10, 10) it finds the
  // root and not the chart.
  EXPECT_EQ(dispatcher->activeTouches().front()->view(), root);
  script.up(5);
}

TEST(TouchDispatcherWindowTest, AWindowIsARootLikeAnyOther) {
  // This test has no fixture, so it makes its own virtual loop. Declared first, it is destroyed
  // last, after the window and the recogniser that use it.
  ns::ScopedVirtualRunLoop loop;
  auto window = std::make_shared<Window>(cg::Rect(0, 0, 320, 480));
  auto content = std::make_shared<View>();
  window->setRootView(content);
  // The content view is made without a frame, so the layout has to run before the touch for it to
  // have an area to be hit in.
  window->layoutTree();
  auto press = std::make_shared<LongPressGestureRecognizer>();
  cg::Point at;
  press->addTarget([&](GestureRecognizer& r) { at = r.locationInView(content.get()); });
  content->addGestureRecognizer(press);

  // The hold of 0.7 s is longer than the default 0.5 s, so the press begins. The content fills the
  // window from its origin, which is why the location is the same in both.
  TouchScript(TouchDispatcher::make(window)).longPress({160, 240}, 0.7);
  EXPECT_EQ(at, cg::Point(160, 240));
  EXPECT_EQ(press->state(), GestureRecognizerState::Possible);
}

}  // namespace
}  // namespace plat::ui::testing
