/*
 * Checks which touches count as a tap and which do not. A tap is reported once, as state 3, when
 * the last finger lifts; a touch that fails logs nothing. The recogniser is back at Possible
 * afterwards, so the same one is played again within a test. The cases vary movement, holding
 * time, the number of fingers, and the gap between the taps of a double tap.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "tests/platform/ui/TouchTestSupport.h"

namespace plat::ui::testing {
namespace {

using State = GestureRecognizerState;

class TapGestureRecognizerTest : public TouchTest {};

TEST_F(TapGestureRecognizerTest, RecognisesOnLiftAtTheTapLocation) {
  auto tap = add<TapGestureRecognizer>(root, "tap");
  cg::Point seen;
  tap->addTarget([&](GestureRecognizer& r) { seen = r.locationInView(nullptr); });

  script.down(0, {100, 50}).wait(0.05);
  EXPECT_TRUE(entries("tap").empty());
  script.up(0, {103, 52});
  EXPECT_EQ(entries("tap"), (std::vector<std::string>{"tap:3"}));
  // The location is that of the lift, not of the touch down at (100, 50).
  EXPECT_EQ(seen, cg::Point(103, 52));
  EXPECT_EQ(tap->state(), State::Possible);  // ready for the next tap

  script.tap({10, 10});
  EXPECT_EQ(entries("tap").size(), 2u);
}

TEST_F(TapGestureRecognizerTest, FailsForTouchesThatAreNoTap) {
  struct Case {
    const char* name;
    std::function<void(TouchScript&)> play;
  };
  const Case cases[] = {
      {"moved beyond the allowance",
       [](TouchScript& s) {
         // The finger goes 11 points away and comes back before it lifts. Having left the
         // allowance once is enough to fail, even with the lift at the starting point.
         s.down(0, {100, 100}).move(0, {111, 100}).move(0, {100, 100}).up(0);
       }},
      {"lifted beyond the allowance",
       [](TouchScript& s) {
         // There is no move here; the lift itself is 12 points away and has to be checked as well.
         s.down(0, {100, 100}).up(0, {100, 112});
       }},
      {"two fingers for a one-finger tap",
       [](TouchScript& s) {
         s.tap({100, 100}, 2);
       }},
      {"cancelled",
       [](TouchScript& s) {
         s.down(0, {100, 100}).cancel(0);
       }},
      {"held too long",
       [](TouchScript& s) {
         // 0.8 s is too long, while the hold of 0.7 s after the loop still passes: the limit lies
         // between them.
         s.down(0, {100, 100}).wait(0.8).up(0);
       }},
  };
  auto tap = add<TapGestureRecognizer>(root, "tap");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    c.play(script);
    // Lets pending timers run out, so a late recognition would show up in the log before the
    // checks.
    script.wait(1);
    EXPECT_TRUE(entries("tap").empty());
    EXPECT_EQ(tap->state(), State::Possible);
  }
  // A small wobble, or a slow tap, is still a tap.
  script.down(0, {100, 100}).move(0, {108, 104}).up(0);
  script.down(0, {100, 100}).wait(0.7).up(0);
  EXPECT_EQ(entries("tap").size(), 2u);
}

TEST_F(TapGestureRecognizerTest, DoubleTapNeedsTheSecondTapSoonAndNearby) {
  auto tap = add<TapGestureRecognizer>(root, "double");
  tap->setNumberOfTapsRequired(2);

  script.tap({100, 100});
  EXPECT_TRUE(entries("double").empty());
  // The second tap is (10, -5) away, about 11 points. That is more than one finger may wander
  // during a tap, so nearness between taps has a wider limit.
  script.wait(0.2).tap({110, 95});
  EXPECT_EQ(entries("double"), (std::vector<std::string>{"double:3"}));

  log.clear();
  // The wait of 1 s at the end keeps the second tap of one pair from joining the first tap of the
  // next.
  script.tap({100, 100}).wait(0.4).tap({100, 100}).wait(1);  // too late
  script.tap({100, 100}).wait(0.1).tap({200, 100}).wait(1);  // too far
  EXPECT_TRUE(entries("double").empty());

  // After a failed sequence the next one counts again.
  script.doubleTap({50, 50});
  EXPECT_EQ(entries("double").size(), 1u);
}

TEST_F(TapGestureRecognizerTest, TwoFingerTapCountsTheFingers) {
  auto tap = add<TapGestureRecognizer>(root, "two");
  tap->setNumberOfTouchesRequired(2);
  std::size_t touches = 0;
  tap->addTarget([&](GestureRecognizer& r) { touches = r.numberOfTouches(); });

  // One finger is too few and three are too many: the number has to match exactly.
  script.tap({100, 100}, 1);
  script.tap({100, 100}, 3);
  EXPECT_TRUE(entries("two").empty());
  script.tap({100, 100}, 2);
  EXPECT_EQ(entries("two").size(), 1u);
  // The lifted fingers can still be counted while the action runs.
  EXPECT_EQ(touches, 2u);
  // The fingers may land and lift one after the other.
  script.down(0, {100, 100}).wait(0.02).down(1, {130, 100}).up(0).wait(0.02).up(1);
  // Finger 0 lifts while finger 1 is still down, and the tap is complete when the second one
  // lifts.
  EXPECT_EQ(entries("two").size(), 2u);
}

TEST_F(TapGestureRecognizerTest, RequirementsBelowOneCountAsOne) {
  TapGestureRecognizer tap;
  tap.setNumberOfTapsRequired(0);
  tap.setNumberOfTouchesRequired(-3);
  // Zero and negative values are raised to 1, since a tap without a touch could not be recognised.
  EXPECT_EQ(tap.numberOfTapsRequired(), 1);
  EXPECT_EQ(tap.numberOfTouchesRequired(), 1);
}

}  // namespace
}  // namespace plat::ui::testing
