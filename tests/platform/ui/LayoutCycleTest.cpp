/*
 * Pins down when and in what order views are laid out. setNeedsLayout only marks a view; the next
 * turn of the virtual run loop lays out marked views, parents before children, and repeats in
 * passes while new requests come in, up to Window::kMaxLayoutPasses. layoutIfNeeded does the work
 * at once instead. Probe views log each layout and can run a hook inside it, which lets a test
 * provoke requests in the middle of a pass. The last cases turn to the shared Screen, whose
 * orientation and bounds drive windows made without a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace plat::ui {
namespace {

using cg::Rect;

// Records its layouts into a shared log; what it does during layout is up to the test.
struct Probe : View {
  std::string name;
  // Not owned and may be null; it has to outlive the probe.
  std::vector<std::string>* log = nullptr;
  std::function<void(Probe&)> onLayout;
  int layouts = 0;
  // Each probe starts at 50 by 50, so a later frame of that size is a move and not a resize.
  Probe(std::string n, std::vector<std::string>* l)
      : View(Rect(0, 0, 50, 50)), name(std::move(n)), log(l) {}
  void layoutSubviews() override {
    ++layouts;
    if (log) log->push_back(name);
    // Runs after the name is logged, so a view stands in the log ahead of any layout its hook sets
    // off.
    if (onLayout) onLayout(*this);
  }
};

struct LayoutCycleFixture : ::testing::Test {
  ns::ScopedVirtualRunLoop loop;
  // Declared before the window so that it is destroyed after it: the probes in the window point
  // into this log.
  std::vector<std::string> log;
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 200, 200));

  std::shared_ptr<Probe> probe(const std::string& name, View& parent) {
    auto p = std::make_shared<Probe>(name, &log);
    parent.addSubview(p);
    return p;
  }
  // Uses up the first layout that new views get and clears the log, so a test sees only its own
  // requests. Each probe's layouts counter is not reset and stands at 1 afterwards. A failed
  // ASSERT leaves only this helper, not the test.
  void settle() {
    ASSERT_TRUE(loop->runUntilIdle());
    log.clear();
  }
};

TEST_F(LayoutCycleFixture, RequestsAreCoalescedAndParentsGoFirst) {
  auto a = probe("a", *window);
  auto b = probe("b", *a);
  auto c = probe("c", *window);
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));  // new views lay out once
  log.clear();

  b->setNeedsLayout();
  b->setNeedsLayout();
  a->setNeedsLayout();
  EXPECT_TRUE(loop->needsTurn());
  ASSERT_TRUE(loop->runUntilIdle());
  // b asked twice and before a, yet each runs once and the parent comes first. c asked for
  // nothing, so its count stays at the 1 from its first layout.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(c->layouts, 1);
  EXPECT_FALSE(a->needsLayout());
  EXPECT_EQ(window->lastLayoutPassCount(), 1);

  // Nothing asked: nothing runs.
  const auto turns = loop->turnCount();
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(loop->turnCount(), turns);
}

TEST_F(LayoutCycleFixture, SizeChangesAndSubviewChangesRequestLayout) {
  auto a = probe("a", *window);
  auto b = probe("b", *a);
  settle();

  a->setFrame({10, 10, 50, 50});  // same size: moved only
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_TRUE(log.empty());

  a->setFrame({10, 10, 60, 50});
  ASSERT_TRUE(loop->runUntilIdle());
  // Growing a from 50 to 60 wide lays out a alone; b keeps its size and is not touched.
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  log.clear();

  b->removeFromSuperview();
  ASSERT_TRUE(loop->runUntilIdle());
  // Losing a subview marks the former parent. Adding it back, below, marks both the parent and the
  // added view.
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  log.clear();

  a->addSubview(b);
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(LayoutCycleFixture, LayoutRequestedDuringLayoutRunsInTheSameTurn) {
  auto first = probe("first", *window);
  auto second = probe("second", *window);
  settle();
  // The second view's layout asks the first (already laid out in this pass) for another.
  int asks = 1;
  second->onLayout = [&](Probe&) {
    if (asks-- > 0) first->setNeedsLayout();
  };
  second->setNeedsLayout();
  const auto turns = loop->turnCount();
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(loop->turnCount(), turns + 1);
  EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
  // Pass one lays out second, whose hook marks first; pass two lays out first. Both belong to one
  // turn of the loop.
  EXPECT_EQ(window->lastLayoutPassCount(), 2);
  EXPECT_FALSE(window->lastLayoutHitBound());
}

TEST_F(LayoutCycleFixture, EndlessRequestsStopAtTheBound) {
  auto restless = probe("restless", *window);
  settle();
  restless->onLayout = [](Probe& p) { p.setNeedsLayout(); };
  restless->setNeedsLayout();
  ASSERT_TRUE(loop->runUntilIdle());  // reaches idle
  // One layout comes from settle(), the others are the passes up to the bound.
  EXPECT_EQ(restless->layouts, 1 + Window::kMaxLayoutPasses);
  EXPECT_TRUE(window->lastLayoutHitBound());
  // Hitting the bound also drops the request still pending; otherwise the loop would never become
  // idle.
  EXPECT_FALSE(restless->needsLayout());
  // A later request is honoured again.
  restless->onLayout = nullptr;
  restless->setNeedsLayout();
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(restless->layouts, 2 + Window::kMaxLayoutPasses);
}

TEST_F(LayoutCycleFixture, ViewRebuildingItsSubviewsInLayoutSettles) {
  auto legend = probe("legend", *window);
  // Replaces all children on each layout. The probes returned by probe() are discarded, so the
  // legend alone owns them and removing them destroys them.
  legend->onLayout = [this](Probe& p) {
    while (!p.subviews().empty())
      p.subviews().back()->removeFromSuperview();
    probe("title", p);
    probe("items", p);
  };
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(log, (std::vector<std::string>{"legend", "title", "items"}));
  // Children added during their parent's layout are still reached in the same pass, because the
  // walk goes from parent to child.
  EXPECT_EQ(window->lastLayoutPassCount(), 1);
  log.clear();
  legend->setNeedsLayout();
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(log, (std::vector<std::string>{"legend", "title", "items"}));
  EXPECT_EQ(legend->subviews().size(), 2u);
}

TEST_F(LayoutCycleFixture, LayoutIfNeededRunsAtOnceFromTheTopmostDirtyAncestor) {
  auto a = probe("a", *window);
  auto b = probe("b", *a);
  settle();
  a->onLayout = [&](Probe&) { b->setFrame({0, 0, 20, 20}); };
  a->setNeedsLayout();
  // Called on b, but a is marked too, so the work starts at a. Its hook resizes b, and b is then
  // laid out with the new frame before the call returns.
  b->layoutIfNeeded();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(b->frame(), Rect(0, 0, 20, 20));
  // Views outside a window lay out only when asked.
  auto loose = std::make_shared<Probe>("loose", &log);
  loose->setNeedsLayout();
  // A turn of the loop does not reach a view without a window, so its mark stays until
  // layoutIfNeeded is called on it.
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(loose->layouts, 0);
  loose->layoutIfNeeded();
  EXPECT_EQ(loose->layouts, 1);
}

TEST_F(LayoutCycleFixture, LayoutIfNeededFromInsideALayoutDoesNotRecurse) {
  auto a = probe("a", *window);
  auto b = probe("b", *a);
  settle();
  // a asks for itself again and lays its subtree out at once; b does the same with its
  // superview. Neither may re-enter a layout that is running.
  a->onLayout = [&](Probe& p) {
    p.setNeedsLayout();
    b->setNeedsLayout();
    p.layoutIfNeeded();
  };
  b->onLayout = [&](Probe&) { a->layoutIfNeeded(); };
  a->setNeedsLayout();
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_TRUE(window->lastLayoutHitBound());
  // An upper limit rather than an exact count: one layout from settle(), the passes up to the
  // bound, and one to spare. Recursion would overshoot it or never return.
  EXPECT_LE(a->layouts, 2 + Window::kMaxLayoutPasses);
  EXPECT_FALSE(a->needsLayout());
}

TEST_F(LayoutCycleFixture, RootViewFollowsTheWindow) {
  auto root = std::make_shared<Probe>("root", &log);
  window->setRootView(root);
  ASSERT_TRUE(loop->runUntilIdle());
  // The probe began at 50 by 50, so the window must have given it this frame.
  EXPECT_EQ(root->frame(), window->bounds());
  window->setFrame({0, 0, 300, 100});
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(root->frame(), Rect(0, 0, 300, 100));
}

struct OrientationFixture : LayoutCycleFixture {
  // Puts the shared screen back even when a test stops early, so a turned device does not leak
  // into later tests.
  void TearDown() override { Screen::main().reset(); }
};

TEST_F(OrientationFixture, TurningTheDeviceLaysEverythingOutAgain) {
  Screen::main().reset();
  // Made without a frame, so it takes the screen's bounds and follows them when the device turns.
  auto screenWindow = std::make_shared<Window>();
  EXPECT_EQ(screenWindow->frame(), Rect(0, 0, 375, 667));
  auto a = probe("a", *screenWindow);
  auto b = probe("b", *a);
  settle();
  std::vector<DeviceOrientation> seen;
  // Reads the orientation during layout, which shows that the screen is already updated by the
  // time views are laid out.
  b->onLayout = [&](Probe&) { seen.push_back(Screen::main().orientation()); };

  // Landscape swaps the sides, 375 by 667 becoming 667 by 375. The screen's bounds change at once;
  // the window's frame is checked after the loop has run.
  Screen::main().setOrientation(DeviceOrientation::LandscapeLeft);
  EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 667, 375));
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(screenWindow->frame(), Rect(0, 0, 667, 375));
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(seen, (std::vector<DeviceOrientation>{DeviceOrientation::LandscapeLeft}));

  // Lying flat keeps the last bounds, here the landscape ones.
  Screen::main().setOrientation(DeviceOrientation::FaceUp);  // no size change, still a layout
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 667, 375));
  EXPECT_EQ(seen.back(), DeviceOrientation::FaceUp);

  Screen::main().setOrientation(DeviceOrientation::PortraitUpsideDown);
  EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 375, 667));
  EXPECT_EQ(static_cast<int>(Screen::main().orientation()), 2);

  // 42 matches no orientation and is stored as Unknown instead of being kept as it is.
  Screen::main().setOrientation(static_cast<DeviceOrientation>(42));
  EXPECT_EQ(Screen::main().orientation(), DeviceOrientation::Unknown);

  // A window with its own frame keeps it.
  EXPECT_EQ(window->frame(), Rect(0, 0, 200, 200));
}

TEST(ScreenTest, ScaleAndBoundsRejectNonsense) {
  Screen& s = Screen::main();
  s.reset();
  EXPECT_EQ(s.scale(), 2);
  // Zero, negative, NaN, infinite and far too large scales are ignored, leaving the scale at 2.
  for (double bad : {0.0, -1.0, double(NAN), double(INFINITY), 100.0})
    s.setScale(bad);
  EXPECT_EQ(s.scale(), 2);
  s.setScale(3);
  EXPECT_EQ(s.scale(), 3);
  s.setBounds({0, 0, -5, 10});
  s.setBounds({0, 0, NAN, 10});
  EXPECT_EQ(s.bounds(), Rect(0, 0, 375, 667));
  // Only the size is taken over; the origin (7, 7) is replaced by zero.
  s.setBounds({7, 7, 320, 480});
  EXPECT_EQ(s.bounds(), Rect(0, 0, 320, 480));
  // This test has no fixture to clean up after it, so it restores the shared screen itself.
  s.reset();
}

}  // namespace
}  // namespace plat::ui
