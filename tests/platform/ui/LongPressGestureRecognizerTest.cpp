/*
 * Drives a long press with scripted fingers and checks which states its targets hear of. Waits in
 * the script advance the loop's clock, so the time limit is reached exactly and without real
 * delay. Logged entries read as name and state number: 1 began, 2 changed, 3 ended, 4 cancelled. A
 * press that fails logs nothing and is back at Possible once the fingers are gone.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include <cmath>

#include "tests/platform/ui/TouchTestSupport.h"

namespace plat::ui::testing {
namespace {

using State = GestureRecognizerState;

class LongPressGestureRecognizerTest : public TouchTest {
 protected:
  double now() { return ns::RunLoop::main().mediaTime(); }
};

TEST_F(LongPressGestureRecognizerTest, BeginsWhenTheTimeIsUpThenChangesAndEnds) {
  auto press = add<LongPressGestureRecognizer>(root, "press");
  double beganAt = -1;
  cg::Point changedAt;
  press->addTarget([&](GestureRecognizer& r) {
    if (r.state() == State::Began) beganAt = now();
    if (r.state() == State::Changed) changedAt = r.locationInView(nullptr);
  });

  // The waits add up to 0.51 s, yet the press reports 0.5: its timer fires at the due time, not at
  // the end of the wait that passes it.
  script.down(0, {100, 100}).wait(0.49);
  EXPECT_TRUE(entries("press").empty());
  script.wait(0.02);
  EXPECT_DOUBLE_EQ(beganAt, 0.5);
  // Once on, the finger may travel any distance.
  script.move(0, {250, 180}).up(0, {250, 180});
  EXPECT_EQ(entries("press"), (std::vector<std::string>{"press:1", "press:2", "press:3"}));
  EXPECT_EQ(changedAt, cg::Point(250, 180));
  EXPECT_EQ(press->state(), State::Possible);
}

TEST_F(LongPressGestureRecognizerTest, FailsBeforeTheTimeIsUp) {
  struct Case {
    const char* name;
    std::function<void(TouchScript&)> play;
  };
  const Case cases[] = {
      {"early lift",
       [](TouchScript& s) {
         s.down(0, {100, 100}).wait(0.3).up(0);
       }},
      {"moved too far",
       [](TouchScript& s) {
         // 11 points is just over the allowance of 10, and the wait of 1 s would be long enough to
         // begin if the move had not failed the press.
         s.down(0, {100, 100}).move(0, {111, 100}).wait(1).up(0);
       }},
      {"a second finger",
       [](TouchScript& s) {
         s.down(0, {100, 100}).down(1, {150, 100}).wait(1).up(0).up(1);
       }},
      {"cancelled",
       [](TouchScript& s) {
         s.down(0, {100, 100}).wait(0.2).cancel(0).wait(1);
       }},
  };
  auto press = add<LongPressGestureRecognizer>(root, "press");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One recogniser plays all the cases, so a case that left it in another state would also spoil
    // the next one.
    log.clear();
    c.play(script);
    EXPECT_TRUE(entries("press").empty());
    EXPECT_EQ(press->state(), State::Possible);
  }
  // Within the allowance it still holds.
  script.down(0, {100, 100}).move(0, {106, 106}).wait(0.6).up(0);
  // A move of (6, 6) is about 8.5 points, under the allowance of 10. It came before the press
  // began, so there is no change entry between begin and end.
  EXPECT_EQ(entries("press"), (std::vector<std::string>{"press:1", "press:3"}));
}

TEST_F(LongPressGestureRecognizerTest, CancelledTouchCancelsARunningPress) {
  auto press = add<LongPressGestureRecognizer>(root, "press");
  script.down(0, {100, 100}).wait(0.6).cancel(0);
  EXPECT_EQ(entries("press"), (std::vector<std::string>{"press:1", "press:4"}));
}

TEST_F(LongPressGestureRecognizerTest, SettingsRejectNonsense) {
  LongPressGestureRecognizer press;
  EXPECT_DOUBLE_EQ(press.minimumPressDuration(), 0.5);
  EXPECT_DOUBLE_EQ(press.allowableMovement(), 10);
  // NaN compares false with everything, so a plain check for negative values would let it through;
  // it has to end up as 0 like the negative duration below.
  press.setMinimumPressDuration(std::nan(""));
  EXPECT_EQ(press.minimumPressDuration(), 0);
  press.setMinimumPressDuration(-1);
  EXPECT_EQ(press.minimumPressDuration(), 0);
  press.setAllowableMovement(-5);
  EXPECT_EQ(press.allowableMovement(), 0);
  press.setNumberOfTouchesRequired(0);
  EXPECT_EQ(press.numberOfTouchesRequired(), 1);
}

TEST_F(LongPressGestureRecognizerTest, ZeroDurationBeginsAtTheNextTurn) {
  auto press = add<LongPressGestureRecognizer>(root, "press");
  press->setMinimumPressDuration(0);
  script.down(0, {100, 100});
  // There is no wait in this script: with a duration of 0 the press has begun by the time the
  // touch down returns.
  EXPECT_EQ(entries("press"), (std::vector<std::string>{"press:1"}));
  script.up(0);
}

}  // namespace
}  // namespace plat::ui::testing
