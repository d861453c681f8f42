/*
 * Feeds batches of mouse events to the mapper and checks the touch changes that come out. The
 * mapper keeps its state between batches: whether the primary button is down, and the time, place
 * and count of the last press. It turns the primary button into one finger, drops what is not part
 * of a drag, and folds runs of motion into one move. The last test passes its output on to a
 * dispatcher, which has to keep the tap count it is given.
 */
#include "platform/ui/PointerInput.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Touch.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"

namespace {

using plat::ui::PointerEvent;
using plat::ui::PointerTouchMapper;
using plat::ui::TouchPhase;
using Kind = PointerEvent::Kind;
using Input = plat::ui::TouchDispatcher::TouchInput;

// The button defaults to 1, the one that acts as the finger. The tests use 2 and 3 for the other
// buttons, and 4 and 5 for the wheel.
PointerEvent press(double x, double y, double t, int button = 1) {
  return {Kind::Press, button, {x, y}, t};
}
PointerEvent release(double x, double y, double t, int button = 1) {
  return {Kind::Release, button, {x, y}, t};
}
PointerEvent motion(double x, double y, double t = 0) {
  return {Kind::Motion, 0, {x, y}, t};
}

// Phase, location and tap count of each change, as one readable line.
std::vector<std::string> lines(const std::vector<Input>& changes) {
  std::vector<std::string> out;
  for (const auto& c : changes) {
    char line[96];
    std::snprintf(line, sizeof line, "%d %g,%g tap %d", static_cast<int>(c.phase), c.location.x,
                  c.location.y, c.tapCount);
    // A cancel is written as a bare word, so these tests do not depend on the location or tap
    // count it carries.
    out.push_back(c.phase == TouchPhase::Cancelled ? "cancelled" : line);
  }
  return out;
}

TEST(PointerTouchMapperTest, PrimaryButtonIsOneFingerInWindowPoints) {
  PointerTouchMapper mapper(2);
  auto changes = mapper.map({motion(10, 10), press(20, 40, 1), motion(30, 40, 1.1),
                             release(32, 44, 1.2), motion(50, 50, 1.3)});
  // Motion with the button up is nothing; the press is tap 1; locations are pixels over 2.
  EXPECT_EQ(lines(changes),
            (std::vector<std::string>{"0 10,20 tap 1", "1 15,20 tap 0", "3 16,22 tap 0"}));
  // One fixed identifier ties the press, moves and release together as the same finger.
  for (const auto& c : changes)
    EXPECT_EQ(c.identifier, PointerTouchMapper::kTouchIdentifier);
  // The release clears the pressed state, which is also why the motion after it gave no change.
  EXPECT_FALSE(mapper.isPressed());
}

TEST(PointerTouchMapperTest, OtherButtonsTheWheelAndStrayReleasesAreNotTouches) {
  PointerTouchMapper mapper;
  // The last event is a release of the primary button with no press before it; it must not end a
  // touch that was never begun.
  EXPECT_TRUE(mapper
                  .map({press(1, 1, 0, 3), release(1, 1, 0, 3), press(1, 1, 0, 2),
                        press(1, 1, 0, 4), press(1, 1, 0, 5), release(1, 1, 0, 1)})
                  .empty());
  // A wheel step while the finger is down changes nothing either.
  auto changes = mapper.map({press(5, 5, 1), press(5, 5, 1.1, 4), release(5, 5, 1.2, 3),
                             press(5, 5, 1.3), release(6, 6, 1.4)});
  // While the primary button is held, neither the release of button 3 nor a second primary press
  // at 1.3 shows up. The one touch runs from the first press to the release at (6, 6).
  EXPECT_EQ(lines(changes), (std::vector<std::string>{"0 5,5 tap 1", "3 6,6 tap 0"}));
}

TEST(PointerTouchMapperTest, PressesCloseInTimeAndPlaceCountUp) {
  struct Case {
    const char* name;
    double dt, dx;
    int secondTap;
  };
  // Both limits are inclusive: exactly at the interval or the distance still counts as 2. A press
  // dated before the previous one starts over at 1.
  const Case cases[] = {
      {"quick and still", 0.2, 0, 2},
      {"at the interval", PointerTouchMapper::kMultiPressInterval, 0, 2},
      {"at the distance", 0.2, PointerTouchMapper::kMultiPressDistance, 2},
      {"too late", PointerTouchMapper::kMultiPressInterval + 0.01, 0, 1},
      {"too far", 0.2, PointerTouchMapper::kMultiPressDistance + 0.5, 1},
      {"clock went back", -0.1, 0, 1},
  };
  for (const auto& c : cases) {
    PointerTouchMapper mapper;
    auto changes = mapper.map(
        {press(100, 100, 10), release(100, 100, 10.05), press(100 + c.dx, 100, 10 + c.dt)});
    ASSERT_EQ(changes.size(), 3u) << c.name;
    EXPECT_EQ(changes[2].tapCount, c.secondTap) << c.name;
  }
  PointerTouchMapper triple;
  // Each press is compared with the one before, not with the first: 0 to 0.3 and 0.3 to 0.6 are
  // both quick enough, so the count climbs to 3.
  auto changes = triple.map({press(0, 0, 0), release(0, 0, 0.1), press(1, 0, 0.3),
                             release(1, 0, 0.35), press(2, 1, 0.6)});
  EXPECT_EQ(changes.back().tapCount, 3);
}

TEST(PointerTouchMapperTest, LostGrabWhilePressedCancelsTheTouch) {
  PointerTouchMapper mapper;
  // With no button down there is no touch to cancel, so a lost grab gives nothing.
  EXPECT_TRUE(mapper.map({{Kind::GrabLost, 0, {}, 0}}).empty());
  // After the cancel the button counts as up. The later motion and the real release are then
  // strays, and the touch does not end twice.
  auto changes = mapper.map({press(3, 3, 0),
                             motion(4, 4),
                             {Kind::GrabLost, 0, {}, 0.1},
                             motion(9, 9),
                             release(9, 9, 0.2)});
  EXPECT_EQ(lines(changes), (std::vector<std::string>{"0 3,3 tap 1", "1 4,4 tap 0", "cancelled"}));
}

TEST(PointerTouchMapperTest, AFloodOfMotionMovesOncePerBatch) {
  PointerTouchMapper mapper;
  // The batch holds a drag of 10000 motions and its release, then a second press with 50 motions
  // and no release. A pending move has to go out before the release, or the touch would end
  // without its last move.
  std::vector<PointerEvent> batch{press(0, 0, 0)};
  for (int i = 1; i <= 10000; ++i)
    batch.push_back(motion(i, i / 2.0));
  batch.push_back(release(10000, 5000, 1));
  batch.push_back(press(20, 20, 2));
  for (int i = 0; i < 50; ++i)
    batch.push_back(motion(20 + i, 20));
  auto changes = mapper.map(batch);
  // The last motion before the release moves the touch; the run that ends the batch moves the
  // next touch once.
  EXPECT_EQ(lines(changes),
            (std::vector<std::string>{"0 0,0 tap 1", "1 10000,5000 tap 0", "3 10000,5000 tap 0",
                                      "0 20,20 tap 1", "1 69,20 tap 0"}));
  EXPECT_TRUE(mapper.map({}).empty());
}

// The dispatcher takes a tap count from the input source instead of counting itself.
TEST(PointerTouchMapperTest, TheDispatcherKeepsTheMappersTapCount) {
  plat::ns::ScopedVirtualRunLoop loop;
  // The test holds the root itself, because the dispatcher does not keep it alive.
  auto root = std::make_shared<plat::ui::View>(plat::cg::Rect{0, 0, 100, 100});
  auto dispatcher = plat::ui::TouchDispatcher::make(root);
  PointerTouchMapper mapper;
  std::vector<int> taps;
  auto send = [&](const std::vector<PointerEvent>& events) {
    dispatcher->sendTouches(mapper.map(events));
    // Only a touch that is still down is listed, so the two batches with a release add nothing:
    // five calls give three counts.
    for (const auto& t : dispatcher->activeTouches())
      taps.push_back(t->tapCount());
  };
  send({press(10, 10, 0)});
  send({release(10, 10, 0.1)});
  // Within the dispatcher's own distance, but too far for a mouse: a new sequence.
  send({press(30, 10, 0.2)});
  send({release(30, 10, 0.25)});
  // One point and 0.1 s from the press before, so the mapper counts 2 and the dispatcher passes
  // that on.
  send({press(31, 10, 0.3)});
  EXPECT_EQ(taps, (std::vector<int>{1, 1, 2}));
}

}  // namespace
