/*
 * Checks block-based view animations on a virtual clock, so that half-way values can be compared
 * exactly and no test waits in real time. A test changes properties inside View::animate, advances
 * the loop by seconds, and reads two sides: the view holds the final value at once, while the
 * layer's presentation holds what is showing now. Completions come back through the fixture's
 * record(). After the last advance, runUntilIdle delivers completions that are still queued, so
 * expectations on them come after it.
 */
#include "platform/ui/ViewAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/animation/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace plat::ui {
namespace {

using cg::AffineTransform;
using cg::Point;
using cg::Rect;

// The loop is declared first, so it exists before the window and view are made and is destroyed
// after them.
struct ViewAnimationFixture : ::testing::Test {
  ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 100, 100));
  std::shared_ptr<View> view = std::make_shared<View>(Rect(20, 20, 40, 40));
  // Empty until a completion runs, which keeps "not called yet" apart from "called with false".
  std::optional<bool> finished;
  // Counts calls, since a second completion with the same flag would not show in finished.
  int completions = 0;

  void SetUp() override {
    window->addSubview(view);
    // Drains whatever adding the view has queued, so each test starts from an idle loop.
    ASSERT_TRUE(loop->runUntilIdle());
  }
  // The closure keeps a plain pointer to the fixture, so it may only run while the fixture exists.
  std::function<void(bool)> record() {
    return [this](bool f) {
      finished = f;
      ++completions;
    };
  }
  double shownAlpha() { return view->layer()->presentation().opacity; }
  AffineTransform shownTransform() { return view->layer()->presentation().transform; }
};

TEST_F(ViewAnimationFixture, AlphaFollowsTheCurveAndCompletes) {
  view->setAlpha(0.2);  // outside a block: at once
  EXPECT_DOUBLE_EQ(shownAlpha(), 0.2);
  View::animate(
      0.4, 0, ViewAnimationCurve::Linear, [&] { view->setAlpha(1); }, record());
  EXPECT_EQ(view->alpha(), 1);  // the model changes at once
  EXPECT_TRUE(view->hasRunningAnimations());
  EXPECT_NEAR(shownAlpha(), 0.2, 1e-9);
  loop->advance(0.1);
  // A quarter of the 0.4 s has passed: 0.2 + 0.8 * 0.25 = 0.4. At 0.3 s it is 0.2 + 0.8 * 0.75 =
  // 0.8.
  EXPECT_NEAR(shownAlpha(), 0.4, 1e-6);
  loop->advance(0.2);
  EXPECT_NEAR(shownAlpha(), 0.8, 1e-6);
  EXPECT_FALSE(finished);
  // The clock now stands at 0.5 s, past the end at 0.4 s.
  loop->advance(0.2);
  loop->runUntilIdle();
  EXPECT_EQ(finished, true);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(view->hasRunningAnimations());
  EXPECT_DOUBLE_EQ(shownAlpha(), 1);
}

TEST_F(ViewAnimationFixture, EaseInOutIsTheDefaultCurve) {
  View::animate(1.0, [&] { view->setAlpha(0); });
  loop->advance(0.25);
  // Alpha falls from 1 to 0, so 1 minus the shown value is the progress made in the first quarter
  // of the time.
  const double quarter = 1 - shownAlpha();
  loop->advance(0.25);
  EXPECT_NEAR(shownAlpha(), 0.5, 1e-6);  // symmetric curve: half way at half time
  EXPECT_LT(quarter, 0.25);              // slow start
}

TEST_F(ViewAnimationFixture, ScalePopsUpAndTranslationSlides) {
  // Set outside a block, so this is the starting value and not an animation of its own.
  view->setTransform(AffineTransform::scale(0.1, 0.1));
  View::animate(1.0, 0, ViewAnimationCurve::Linear,
                [&] { view->setTransform(AffineTransform::translation(10, 0).scaled(1, 1)); });
  EXPECT_EQ(view->transform(), AffineTransform::translation(10, 0));
  loop->advance(0.5);
  // Half way from 0.1 to 1 is 0.1 + 0.9 * 0.5 = 0.55.
  EXPECT_NEAR(shownTransform().a, 0.55, 1e-6);
  EXPECT_NEAR(shownTransform().d, 0.55, 1e-6);
  // The layer's centre sits at the view's centre plus the translation, half way there.
  const auto g = view->layer()->presentation();
  // Position and translation are checked as a sum, so the test does not depend on which of the two
  // carries the slide. The view's centre is 20 + 40 / 2 = 40.
  EXPECT_NEAR(g.position.x + g.transform.tx, 40 + 5, 1e-6);
  loop->advance(0.6);
  loop->runUntilIdle();
  EXPECT_FALSE(view->hasRunningAnimations());
  EXPECT_EQ(shownTransform(), AffineTransform::translation(10, 0));

  // A turn cannot be animated through scales: it applies at once, with no animation.
  View::animate(1.0, [&] { view->setTransform(AffineTransform::rotation(1)); });
  EXPECT_FALSE(view->hasRunningAnimations());
  EXPECT_EQ(shownTransform(), AffineTransform::rotation(1));
}

TEST_F(ViewAnimationFixture, DelayKeepsTheOldValueShowing) {
  View::animate(
      0.2, 0.3, ViewAnimationCurve::Linear, [&] { view->setAlpha(0); }, record());
  // Still inside the 0.3 s delay, so the old alpha of 1 shows although the model is already 0.
  loop->advance(0.2);
  EXPECT_NEAR(shownAlpha(), 1, 1e-9);
  loop->advance(0.2);  // 0.1 into the animation
  EXPECT_NEAR(shownAlpha(), 0.5, 1e-6);
  loop->advance(0.2);
  loop->runUntilIdle();
  EXPECT_EQ(finished, true);
}

TEST_F(ViewAnimationFixture, RemovedViewCompletesAtOnceNotFinished) {
  auto inner = std::make_shared<View>(Rect(0, 0, 10, 10));
  view->addSubview(inner);
  View::animate(
      1.0, [&] { inner->setAlpha(0); }, record());
  loop->advance(0.3);
  view->removeFromSuperview();  // the animated view goes with its superview
  // Checked before the loop runs again: removal itself calls the completion, with false.
  EXPECT_EQ(finished, false);
  EXPECT_FALSE(inner->hasRunningAnimations());
  // Passes the original end time, to show that the cancelled animation does not complete a second
  // time.
  loop->advance(1.0);
  loop->runUntilIdle();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(inner->alpha(), 0);
}

// A completion may take its own view, and its neighbours, out of the tree that is being cut
// short (a bubble that hides itself when its hide animation ends).
TEST_F(ViewAnimationFixture, ACompletionThatRemovesViewsOfTheCancelledTreeIsSafe) {
  // Watches inner without owning it. Once the block below closes, the test holds no strong
  // reference, so expiry proves that the completion's removal let the view go.
  std::weak_ptr<View> gone;
  {
    auto inner = std::make_shared<View>(Rect(0, 0, 10, 10));
    auto sibling = std::make_shared<View>(Rect(10, 0, 10, 10));
    view->addSubview(inner);
    view->addSubview(sibling);
    gone = inner;
    View::animate(
        1.0, [&] { inner->setAlpha(0); },
        [weak = gone, sibling](bool) {
          if (const auto v = weak.lock()) v->removeFromSuperview();
          sibling->removeFromSuperview();
        });
  }
  loop->advance(0.3);
  // Runs the completion in the middle of the removal, while the subviews of view are being cut
  // short. The fixture still owns view, so its subviews can be read afterwards.
  view->removeFromSuperview();
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(view->subviews().empty());
}

TEST_F(ViewAnimationFixture, BlockWithoutChangesCompletesOnALaterTurn) {
  View::animate(
      0.5, [] {}, record());
  EXPECT_FALSE(finished);  // never from inside the call
  loop->runUntilIdle();
  EXPECT_EQ(finished, true);
  // A zero or nonsense duration changes at once.
  finished.reset();
  View::animate(
      NAN, [&] { view->setAlpha(0.5); }, record());
  EXPECT_FALSE(view->hasRunningAnimations());
  EXPECT_DOUBLE_EQ(shownAlpha(), 0.5);
  loop->runUntilIdle();
  EXPECT_EQ(finished, true);
  // Setting the same value animates nothing.
  finished.reset();
  // Alpha is already 0.5 from the step before, so there is no change to animate, yet the
  // completion still reports true.
  View::animate(
      0.5, [&] { view->setAlpha(0.5); }, record());
  EXPECT_FALSE(view->hasRunningAnimations());
  loop->runUntilIdle();
  EXPECT_EQ(finished, true);
}

TEST_F(ViewAnimationFixture, ASecondBlockTakesOverFromWhereTheFirstIs) {
  std::optional<bool> first, second;
  View::animate(
      1.0, 0, ViewAnimationCurve::Linear, [&] { view->setAlpha(0); }, [&](bool f) { first = f; });
  loop->advance(0.5);
  View::animate(
      1.0, 0, ViewAnimationCurve::Linear, [&] { view->setAlpha(1); }, [&](bool f) { second = f; });
  EXPECT_NEAR(shownAlpha(), 0.5, 1e-6);
  loop->advance(0.5);
  EXPECT_NEAR(shownAlpha(), 0.75, 1e-6);
  loop->advance(0.6);
  loop->runUntilIdle();
  // The first block also reports true: its time ran out normally, although its target of 0 was
  // never shown.
  EXPECT_EQ(first, true);
  EXPECT_EQ(second, true);
  EXPECT_DOUBLE_EQ(shownAlpha(), 1);
}

TEST_F(ViewAnimationFixture, SnapshotShowsTheAnimatedAlpha) {
  view->setBackgroundColor(cg::Color::blackColor());
  window->setBackgroundColor(cg::Color::whiteColor());
  View::animate(1.0, 0, ViewAnimationCurve::Linear, [&] { view->setAlpha(0); });
  loop->advance(0.5);
  auto image = window->snapshot();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 200);  // the screen's scale of 2
  const std::uint32_t mid = image->pixelAtPoint({40, 40});
  // Takes the red channel from bits 16 to 23. Black at alpha 0.5 over white gives about 255 * 0.5
  // = 127.5; the tolerance of 3 leaves room for rounding.
  const int red = (mid >> 16) & 0xff;
  EXPECT_NEAR(red, 128, 3);
  // Outside the view, whose frame starts at (20, 20), so only the window's opaque white shows.
  EXPECT_EQ(image->pixelAtPoint({5, 5}), 0xffffffffu);
}

}  // namespace
}  // namespace plat::ui
