/*
 * Runs display links on a loop whose time the tests move by hand with advance(), so the number and
 * times of frames can be worked out exactly. A link delivers nothing until addToMainRunLoop();
 * from then on the loop holds it and calls its target once per frame, 60 times a second, until it
 * is paused or invalidated. Callbacks capture test locals, so three tests invalidate the link
 * themselves and one does it from inside the callback.
 */
#include "platform/animation/DisplayLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayerTestSupport.h"

namespace plat::ca {
namespace {

using testing::LayerTest;

TEST_F(LayerTest, DisplayLinkFiresSixtyTimesASecondWithTheFrameTime) {
  std::vector<double> stamps;
  auto link = DisplayLink::displayLinkWithTarget([&](DisplayLink& l) {
    stamps.push_back(l.timestamp());
    EXPECT_DOUBLE_EQ(l.timestamp(), now());
  });
  link->addToMainRunLoop();
  link->addToMainRunLoop();  // twice: still one call per frame
  EXPECT_TRUE(stamps.empty());
  loop().advance(1.0);
  ASSERT_EQ(stamps.size(), 60u);
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    EXPECT_NEAR(stamps[i], (i + 1) / 60.0, 1e-9);
  }
  EXPECT_NEAR(link->duration(), 1.0 / 60, 1e-12);
  // The last frame came at 1.0; the target time is that of the frame after it.
  EXPECT_NEAR(link->targetTimestamp(), 1.0 + 1.0 / 60, 1e-9);
  link->invalidate();
}

TEST_F(LayerTest, DisplayLinkStageRunsBeforeLayout) {
  std::vector<std::string> order;
  loop().addObserver(ns::RunLoopStage::kLayout, [&] { order.push_back("layout"); });
  auto link = DisplayLink::displayLinkWithTarget([&](DisplayLink&) { order.push_back("frame"); });
  link->addToMainRunLoop();
  loop().advance(1.0 / 60);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], "frame");
  EXPECT_EQ(order[1], "layout");
  link->invalidate();
}

TEST_F(LayerTest, DisplayLinkHoldsItsTargetUntilInvalidated) {
  auto target = std::make_shared<int>(0);
  std::weak_ptr<int> weak = target;
  std::weak_ptr<DisplayLink> weakLink;
  {
    auto link = DisplayLink::displayLinkWithTarget([target](DisplayLink& l) {
      if (++*target == 10) l.invalidate();  // from inside its own callback
    });
    weakLink = link;
    link->addToMainRunLoop();
  }
  target.reset();
  // 0.1 s holds 6 frames, short of the 10 that end the link.
  loop().advance(0.1);
  ASSERT_FALSE(weak.expired());  // the run loop keeps the link, the link its target
  EXPECT_EQ(*weak.lock(), 6);
  // Four more frames bring the count to 10, and the link lets go of everything.
  loop().advance(1);
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(weakLink.expired());
  EXPECT_EQ(loop().pendingTimerCount(), 0u);  // no frames once nothing needs them
}

TEST_F(LayerTest, PausedOrInvalidatedLinkGetsNoFrames) {
  int frames = 0;
  auto link = DisplayLink::displayLinkWithTarget([&](DisplayLink&) { ++frames; });
  link->addToMainRunLoop();
  link->setPaused(true);
  loop().advance(0.5);
  EXPECT_EQ(frames, 0);
  link->setPaused(false);
  // Half a second gives 30 frames, so those missed while paused are not made up.
  loop().advance(0.5);
  EXPECT_EQ(frames, 30);
  link->invalidate();
  link->invalidate();
  EXPECT_FALSE(link->isValid());
  link->addToMainRunLoop();  // after invalidate: nothing
  loop().advance(0.5);
  EXPECT_EQ(frames, 30);
}

}  // namespace
}  // namespace plat::ca
