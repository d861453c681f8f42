/*
 * Checks when a pan begins, what translation and velocity it reports, and how it treats delegates,
 * finger counts and scaled views. Most tests read the pan from inside its target, because the
 * values of interest are those at the moment of each state change. Passing a null view asks for
 * root coordinates, and passing a view converts into that view's own. Velocities depend on the
 * waits between moves, so the scripts space their moves in time before they check one.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

#include "tests/platform/ui/TouchTestSupport.h"

namespace plat::ui::testing {
namespace {

using State = GestureRecognizerState;

class PanGestureRecognizerTest : public TouchTest {};

// Delegate that answers the question whether to begin, and notes how often it was asked and how
// fast the pan was at that moment. The answer is no until a test changes it.
class Veto : public GestureRecognizerDelegate {
 public:
  bool answer = false;
  int asked = 0;
  cg::Point velocity;
  // Claims one selector, so the recogniser has no reason to put other questions to this delegate.
  bool respondsTo(std::string_view selector) const override { return selector == kShouldBegin; }
  bool gestureRecognizerShouldBegin(GestureRecognizer& r) override {
    ++asked;
    // The cast is unchecked, so this delegate may be set on pan recognisers only.
    velocity = static_cast<PanGestureRecognizer&>(r).velocityInView(nullptr);
    return answer;
  }
};

TEST_F(PanGestureRecognizerTest, BeginsAfterTheThresholdWithTheWholeMovement) {
  auto pan = add<PanGestureRecognizer>(root, "pan");
  std::vector<cg::Point> translations;
  pan->addTarget(
      [&](GestureRecognizer&) { translations.push_back(pan->translationInView(nullptr)); });

  // (6, 3) is about 6.7 points from the start, not yet enough to begin.
  script.down(0, {100, 100}).wait(0.05).move(0, {106, 103});
  EXPECT_TRUE(entries("pan").empty());
  script.wait(0.05).move(0, {112, 100});
  EXPECT_EQ(entries("pan"), (std::vector<std::string>{"pan:1"}));
  // The translation counts from the touch down, not from the point where the threshold was passed:
  // 112 - 100 = 12, with the earlier move included.
  EXPECT_EQ(translations.back(), cg::Point(12, 0));
  script.wait(0.05).move(0, {120, 90}).up(0, {121, 90});
  EXPECT_EQ(entries("pan"), (std::vector<std::string>{"pan:1", "pan:2", "pan:3"}));
  // The lift carries a location of its own, and it counts: (121 - 100, 90 - 100) = (21, -10).
  EXPECT_EQ(translations.back(), cg::Point(21, -10));
}

TEST_F(PanGestureRecognizerTest, SetTranslationRebasesWithoutTouchingTheVelocity) {
  auto pan = add<PanGestureRecognizer>(root, "pan");
  std::vector<cg::Point> steps;
  std::vector<cg::Point> velocities;
  pan->addTarget([&](GestureRecognizer&) {
    steps.push_back(pan->translationInView(nullptr));
    velocities.push_back(pan->velocityInView(nullptr));
    // Setting zero in each callback turns the next translation into a step since this one. The
    // steps must then add up to the full 100 points, with nothing lost or counted twice.
    pan->setTranslation({0, 0}, nullptr);
  });
  // 100 points right in 0.5 s, in 10 steps: 200 points per second.
  script.pan({100, 100}, {200, 100}, 10, 0.5);
  ASSERT_EQ(steps.size(), 11u);  // began on the first step (10 points), then changes, then end
  double total = 0;
  for (const auto& step : steps)
    total += step.x;
  EXPECT_DOUBLE_EQ(total, 100);
  EXPECT_EQ(steps.front(), cg::Point(10, 0));
  // The last velocity, reported with the end, is left out of the check.
  for (std::size_t i = 0; i + 1 < velocities.size(); ++i) {
    EXPECT_NEAR(velocities[i].x, 200, 1e-9) << i;
    EXPECT_NEAR(velocities[i].y, 0, 1e-9);
  }
  pan->setTranslation({std::nan(""), 0}, nullptr);  // ignored, not stored
}

TEST_F(PanGestureRecognizerTest, VelocityIsZeroAfterAPauseAndKnownWhenAskedToBegin) {
  auto pan = add<PanGestureRecognizer>(root, "pan");
  auto veto = std::make_shared<Veto>();
  veto->answer = true;
  pan->setDelegate(veto);
  // A start value that no correct result matches, so the zero at the end has to come from the
  // callback.
  cg::Point lastVelocity{-1, -1};
  pan->addTarget([&](GestureRecognizer&) { lastVelocity = pan->velocityInView(nullptr); });

  script.down(0, {100, 100}).wait(0.1).move(0, {100, 130});
  EXPECT_EQ(veto->asked, 1);
  // 30 points in 0.1 s is 300 points per second, already known when the delegate is asked, before
  // the pan has begun.
  EXPECT_NEAR(veto->velocity.y, 300, 1e-9);
  // The finger rests for 0.5 s before it lifts, so the speed of the earlier move must not be
  // reported as the speed at release.
  script.wait(0.5).up(0);
  EXPECT_EQ(lastVelocity, cg::Point(0, 0));
}

TEST_F(PanGestureRecognizerTest, AVetoFailsThePanForTheRestOfTheTouch) {
  auto pan = add<PanGestureRecognizer>(root, "pan");
  auto veto = std::make_shared<Veto>();
  pan->setDelegate(veto);
  script.pan({100, 100}, {200, 100});
  // Asked once for the whole drag: after a no, further moves of the same touch do not repeat the
  // question.
  EXPECT_EQ(veto->asked, 1);
  EXPECT_TRUE(entries("pan").empty());
  // The view was not robbed of its touch.
  EXPECT_EQ(log.back(), "root:ended");

  veto->answer = true;
  // A new touch gets a new question, so the earlier veto does not stick to the recogniser.
  script.pan({100, 100}, {200, 100});
  EXPECT_EQ(entries("pan").front(), "pan:1");
}

TEST_F(PanGestureRecognizerTest, FingersJoiningAndLeavingDoNotMakeTheTranslationJump) {
  auto pan = add<PanGestureRecognizer>(root, "pan");
  script.down(0, {100, 100}).move(0, {120, 100});
  EXPECT_EQ(pan->translationInView(nullptr), cg::Point(20, 0));
  // The second finger shifts the centre from (120, 100) to (210, 150). A translation taken
  // straight from the centre would jump by (90, 50), so it has to be rebased when the set of
  // fingers changes.
  script.down(1, {300, 200});
  EXPECT_EQ(pan->numberOfTouches(), 2u);
  EXPECT_EQ(pan->translationInView(nullptr), cg::Point(20, 0));
  // Both fingers move by (10, 10) in one event, so the centre does too, and the translation goes
  // from (20, 0) to (30, 10).
  script.event({{0, TouchPhase::Moved, {130, 110}}, {1, TouchPhase::Moved, {310, 210}}});
  EXPECT_EQ(pan->translationInView(nullptr), cg::Point(30, 10));
  script.up(1);
  EXPECT_EQ(pan->translationInView(nullptr), cg::Point(30, 10));
  EXPECT_EQ(pan->state(), State::Changed);
  // With one finger left, its 5 points count in full: 30 + 5 = 35.
  script.move(0, {135, 110});
  EXPECT_EQ(pan->translationInView(nullptr), cg::Point(35, 10));
  script.up(0);
  EXPECT_EQ(entries("pan").back(), "pan:3");
}

TEST_F(PanGestureRecognizerTest, TouchCountLimits) {
  auto one = add<PanGestureRecognizer>(root, "one");
  one->setMaximumNumberOfTouches(1);
  auto two = add<PanGestureRecognizer>(root, "two");
  two->setMinimumNumberOfTouches(2);
  // Two fingers moving together: too many for the first, enough for the second.
  script.event({{0, TouchPhase::Began, {100, 100}}, {1, TouchPhase::Began, {140, 100}}});
  // Both moves are sent as one event, so the pan sees the centre after both fingers have moved:
  // (120, 130).
  script.event({{0, TouchPhase::Moved, {100, 130}}, {1, TouchPhase::Moved, {140, 130}}});
  EXPECT_TRUE(entries("one").empty());
  EXPECT_EQ(entries("two"), (std::vector<std::string>{"two:1"}));
  EXPECT_EQ(two->locationInView(nullptr), cg::Point(120, 130));
  // Below the minimum it ends.
  script.up(1);
  EXPECT_EQ(entries("two").back(), "two:3");
  script.up(0);

  // One finger: the second pan never begins.
  log.clear();
  script.pan({100, 100}, {200, 100});
  EXPECT_EQ(entries("one").front(), "one:1");
  EXPECT_TRUE(entries("two").empty());
}

TEST_F(PanGestureRecognizerTest, TranslationAndVelocityInAScaledView) {
  // 100 x 100 points scaled twice about its centre: it covers (100, 50)-(300, 250) of the root.
  auto zoomed = addView("zoomed", {150, 100, 100, 100});
  // Scaling about the centre (200, 150) doubles the size, so one point in the view is two points
  // in the root.
  zoomed->setTransform(cg::AffineTransform::scale(2, 2));
  auto pan = add<PanGestureRecognizer>(zoomed, "pan");
  cg::Point inView, inRoot, velocityInView, location;
  pan->addTarget([&](GestureRecognizer&) {
    inView = pan->translationInView(zoomed.get());
    inRoot = pan->translationInView(nullptr);
    velocityInView = pan->velocityInView(zoomed.get());
    location = pan->locationInView(zoomed.get());
  });
  // The finger moves (100, 20) in the root, which is (50, 10) in the view. Over 0.1 s that gives a
  // velocity of (500, 100) there. The end point is ((250 - 100) / 2, (170 - 50) / 2) = (75, 60) in
  // the view.
  script.down(0, {150, 150}).wait(0.1).move(0, {250, 170});
  EXPECT_EQ(inRoot, cg::Point(100, 20));
  EXPECT_EQ(inView, cg::Point(50, 10));
  EXPECT_NEAR(velocityInView.x, 500, 1e-9);
  EXPECT_NEAR(velocityInView.y, 100, 1e-9);
  EXPECT_EQ(location, cg::Point(75, 60));

  // The value given is in the view's points, so 10 of them read back as 20 in the root.
  pan->setTranslation({10, 0}, zoomed.get());
  EXPECT_EQ(pan->translationInView(nullptr), cg::Point(20, 0));
  script.up(0);
}

}  // namespace
}  // namespace plat::ui::testing
