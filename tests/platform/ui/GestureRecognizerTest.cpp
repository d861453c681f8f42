/*
 * Feeds scripted touches to tap, pan and long press recognizers and checks who is told, when, and
 * in which state. A recognizer is attached to a view, script plays touch events into it, and the
 * outcome is read from counters or from entries(), whose strings pair a recognizer's name with its
 * numeric state. The cases cover target lists, a delegate that can refuse touches, disabling or
 * removing a recognizer in mid gesture, moving between views, and the coordinates reported for
 * several touches.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/platform/ui/TouchTestSupport.h"

namespace plat::ui::testing {
namespace {

using State = GestureRecognizerState;

// Adds nothing to TouchTest; it gives these tests their own suite name while they use its root,
// script, add(), addView() and entries().
class GestureRecognizerTest : public TouchTest {};

// The numbers are pinned because the logs in this suite contain them: "pan:4" is a cancelled pan.
// Ended and Recognized share 3, so one switch cannot have a case for both.
TEST(GestureRecognizerStateTest, KeepsTheHostNumbering) {
  EXPECT_EQ(static_cast<int>(State::Possible), 0);
  EXPECT_EQ(static_cast<int>(State::Began), 1);
  EXPECT_EQ(static_cast<int>(State::Changed), 2);
  EXPECT_EQ(static_cast<int>(State::Ended), 3);
  EXPECT_EQ(static_cast<int>(State::Recognized), 3);
  EXPECT_EQ(static_cast<int>(State::Cancelled), 4);
  EXPECT_EQ(static_cast<int>(State::Failed), 5);
}

struct Handler {
  int calls = 0;
  void handle(GestureRecognizer&) { ++calls; }
};

TEST_F(GestureRecognizerTest, TargetsCanBeRemovedOneByOneOrAll) {
  auto tap = std::make_shared<TapGestureRecognizer>();
  root->addGestureRecognizer(tap);
  int a = 0;
  int b = 0;
  const auto idA = tap->addTarget([&](GestureRecognizer&) { ++a; });
  tap->addTarget([&](GestureRecognizer&) { ++b; });
  // An empty action is refused with id 0 and leaves the list alone, which is why the count below
  // is two and not three.
  EXPECT_EQ(tap->addTarget(GestureRecognizer::Action{}), 0u);
  EXPECT_EQ(tap->numberOfTargets(), 2u);

  script.tap({10, 10});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_TRUE(tap->removeTarget(idA));
  // An id works once. The second removal reports false and must not hit the remaining target, so
  // the next tap raises b to 2 while a stays at 1.
  EXPECT_FALSE(tap->removeTarget(idA));
  script.wait(1).tap({10, 10});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  tap->removeAllTargets();
  script.wait(1).tap({10, 10});
  EXPECT_EQ(b, 2);
}

TEST_F(GestureRecognizerTest, ObjectTargetsAreNotKeptAlive) {
  auto tap = std::make_shared<TapGestureRecognizer>();
  root->addGestureRecognizer(tap);
  auto handler = std::make_shared<Handler>();
  tap->addTarget(handler, &Handler::handle);
  script.tap({10, 10});
  EXPECT_EQ(handler->calls, 1);
  std::weak_ptr<Handler> weak = handler;
  // This drops the only strong reference besides whatever the target keeps, so the weak pointer
  // expires only if the target does not own its object.
  handler.reset();
  EXPECT_TRUE(weak.expired());
  script.wait(1).tap({10, 10});  // no call into a dead object
}

TEST_F(GestureRecognizerTest, AnActionMayRemoveOtherTargetsAndTheRecognizer) {
  auto tap = std::make_shared<TapGestureRecognizer>();
  root->addGestureRecognizer(tap);
  std::weak_ptr<TapGestureRecognizer> weak = tap;
  int later = 0;
  // Declared before the first action because that lambda captures it by reference; it gets the
  // real id below, before any touch runs the action.
  GestureRecognizer::TargetId second = 0;
  tap->addTarget([&](GestureRecognizer& r) {
    // The second target has not been reached yet in this round of calls, and removing it now must
    // already keep it from being called: later stays 0.
    r.removeTarget(second);
    root->removeGestureRecognizer(&r);
  });
  second = tap->addTarget([&](GestureRecognizer&) { ++later; });
  // From here on the test no longer owns the recognizer, so the removal inside the action takes it
  // away from its view while it is still calling targets. It has to survive until that call
  // returns, and be gone once the tap is over.
  tap.reset();
  script.tap({10, 10});
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(root->gestureRecognizers().empty());
}

// A delegate whose answers the test can switch. It claims the receive selector only while
// implementsReceive is set, and counts how often the question is really put to it.
class Delegate : public GestureRecognizerDelegate {
 public:
  bool implementsReceive = true;
  bool receive = true;
  int receiveAsked = 0;
  bool respondsTo(std::string_view selector) const override {
    return implementsReceive && selector == kShouldReceiveTouch;
  }
  bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, Touch&) override {
    ++receiveAsked;
    return receive;
  }
};

TEST_F(GestureRecognizerTest, DelegateIsAskedOnlyForWhatItImplements) {
  GestureRecognizerDelegate plain;
  EXPECT_FALSE(plain.respondsTo(GestureRecognizerDelegate::kShouldBegin));
  EXPECT_FALSE(plain.respondsTo(GestureRecognizerDelegate::kShouldReceiveTouch));

  auto tap = add<TapGestureRecognizer>(root, "tap");
  auto delegate = std::make_shared<Delegate>();
  tap->setDelegate(delegate);
  EXPECT_EQ(tap->delegate(), delegate);

  // Asked once per new touch, however often the touch moves.
  delegate->receive = false;
  script.down(0, {10, 10}).move(0, {12, 10}).move(0, {13, 10}).up(0);
  EXPECT_EQ(delegate->receiveAsked, 1);
  EXPECT_TRUE(entries("tap").empty());

  // Not implemented: never asked, and the default (receive) holds.
  delegate->implementsReceive = false;
  // The receive flag is still false here, so a recognized tap proves that the stored answer is not
  // consulted once respondsTo() says no.
  script.wait(1).tap({10, 10});
  EXPECT_EQ(delegate->receiveAsked, 1);
  EXPECT_EQ(entries("tap").size(), 1u);

  // The delegate is weak.
  delegate.reset();
  EXPECT_EQ(tap->delegate(), nullptr);
  script.wait(1).tap({10, 10});
  EXPECT_EQ(entries("tap").size(), 2u);
}

TEST_F(GestureRecognizerTest, DisablingStopsOrCancelsTheGesture) {
  auto pan = add<PanGestureRecognizer>(root, "pan");
  pan->setEnabled(false);
  script.pan({100, 100}, {200, 100});
  EXPECT_TRUE(entries("pan").empty());

  pan->setEnabled(true);
  // The 50 point move is enough for the pan to begin, which logs state 1.
  script.down(0, {100, 100}).move(0, {150, 100});
  EXPECT_EQ(entries("pan"), (std::vector<std::string>{"pan:1"}));
  // Disabling in mid gesture reports Cancelled (4) at once, without waiting for another touch
  // event. The rest of that touch then adds no entry, and the recognizer is back at Possible.
  pan->setEnabled(false);
  EXPECT_EQ(entries("pan"), (std::vector<std::string>{"pan:1", "pan:4"}));
  script.move(0, {180, 100}).up(0);
  EXPECT_EQ(entries("pan").size(), 2u);
  EXPECT_EQ(pan->state(), State::Possible);
}

TEST_F(GestureRecognizerTest, KnowsItsViewAndMovesBetweenViews) {
  auto a = addView("a", {0, 0, 100, 100});
  auto b = addView("b", {200, 0, 100, 100});
  auto tap = std::make_shared<TapGestureRecognizer>();
  EXPECT_EQ(tap->view(), nullptr);
  a->addGestureRecognizer(tap);
  EXPECT_EQ(tap->view(), a);
  // Adding to a second view takes the recognizer away from the first, so it has at most one view
  // at a time.
  b->addGestureRecognizer(tap);
  EXPECT_EQ(tap->view(), b);
  EXPECT_TRUE(a->gestureRecognizers().empty());
  ASSERT_EQ(b->gestureRecognizers().size(), 1u);
  b->removeGestureRecognizer(tap.get());
  EXPECT_EQ(tap->view(), nullptr);

  b->addGestureRecognizer(tap);
  b.reset();
  // b was added after a, so it is the last subview of root. Once it is destroyed, the recognizer,
  // still held by the test, must answer null rather than point at a dead view.
  root->subviews().back()->removeFromSuperview();  // the last owner lets go of b
  EXPECT_EQ(tap->view(), nullptr);
}

TEST_F(GestureRecognizerTest, RemovedMidGestureItStopsQuietly) {
  auto press = add<LongPressGestureRecognizer>(root, "press");
  script.down(0, {100, 100}).wait(0.6);
  EXPECT_EQ(entries("press"), (std::vector<std::string>{"press:1"}));
  // Unlike disabling, removal sends no Cancelled action: the state returns to Possible and the log
  // keeps its single entry.
  root->removeGestureRecognizer(press.get());
  EXPECT_EQ(press->state(), State::Possible);
  script.move(0, {150, 100}).up(0);
  EXPECT_EQ(entries("press").size(), 1u);
}

TEST_F(GestureRecognizerTest, LocationsOfTheTouches) {
  auto child = addView("child", {50, 40, 100, 100});
  auto pan = add<PanGestureRecognizer>(child, "pan");
  // Both touches arrive in one event. Their mean is ((60+80)/2, (50+70)/2) = (70, 60), and
  // subtracting the child's origin (50, 40) gives (20, 20). Touch 1 alone is (80-50, 70-40) = (30,
  // 30) in the child, and index 2 is past the end, so it yields nullopt.
  script.event({{0, TouchPhase::Began, {60, 50}}, {1, TouchPhase::Began, {80, 70}}});
  EXPECT_EQ(pan->numberOfTouches(), 2u);
  EXPECT_EQ(pan->locationInView(nullptr), cg::Point(70, 60));
  EXPECT_EQ(pan->locationInView(child.get()), cg::Point(20, 20));
  EXPECT_EQ(pan->locationOfTouch(1, child.get()), cg::Point(30, 30));
  EXPECT_EQ(pan->locationOfTouch(2, child.get()), std::nullopt);
  script.up(0).up(1);
}

}  // namespace
}  // namespace plat::ui::testing
