/*
 * Checks scale, velocity and centre of a two-finger pinch. The scale is the current distance
 * between the fingers over the distance at the start, unless a target sets it anew. Targets read
 * the values at each state change, and the log shows the begin and the end. Further cases cover a
 * reset scale, fingers that start together, and a third finger.
 */
#include "platform/ui/PinchGestureRecognizer.h"

#include <cmath>

#include "tests/platform/ui/TouchTestSupport.h"

namespace plat::ui::testing {
namespace {

using State = GestureRecognizerState;

class PinchGestureRecognizerTest : public TouchTest {};

TEST_F(PinchGestureRecognizerTest, ScaleAndCentroidOfTwoFingers) {
  auto pinch = add<PinchGestureRecognizer>(root, "pinch");
  std::vector<double> scales;
  std::vector<cg::Point> locations;
  double velocity = 0;
  pinch->addTarget([&](GestureRecognizer& r) {
    scales.push_back(pinch->scale());
    velocity = pinch->velocity();
    locations.push_back(r.locationInView(nullptr));
  });
  script.pinch({200, 150}, 100, 200, 10, 0.5);
  auto states = entries("pinch");
  ASSERT_GE(states.size(), 3u);
  EXPECT_EQ(states.front(), "pinch:1");
  EXPECT_EQ(states.back(), "pinch:3");
  // The distance goes from 100 to 200 points in 10 steps of 10, so the first step gives 110 / 100
  // = 1.1. The scale at the begin is measured from the touch down, not restarted at 1.
  EXPECT_DOUBLE_EQ(scales.front(), 1.1);  // began once the fingers were 10 points further apart
  EXPECT_DOUBLE_EQ(scales.back(), 2.0);
  for (const auto& location : locations)
    EXPECT_EQ(location, cg::Point(200, 150));
  // The distance doubles in 0.5 s at a steady pace: the scale grows by 2 per second.
  EXPECT_NEAR(velocity, 2.0, 1e-9);
}

TEST_F(PinchGestureRecognizerTest, ResettingTheScaleGivesTheChangeSinceLastTime) {
  auto pinch = add<PinchGestureRecognizer>(root, "pinch");
  double product = 1;
  double velocity = 0;
  pinch->addTarget([&](GestureRecognizer&) {
    // With the scale set back to 1 each time, every callback sees the factor since the last one.
    // Their product is the whole change, 50 / 200 = 0.25.
    product *= pinch->scale();
    velocity = pinch->velocity();
    pinch->setScale(1);
  });
  script.pinch({200, 150}, 200, 50, 6, 0.3);
  EXPECT_NEAR(product, 0.25, 1e-12);
  // Closing fingers give a negative velocity, and resetting the scale must not hide that.
  EXPECT_LT(velocity, 0);

  // Nonsense scales are ignored.
  PinchGestureRecognizer idle;
  idle.setScale(0);
  idle.setScale(-2);
  idle.setScale(std::nan(""));
  idle.setScale(INFINITY);
  EXPECT_EQ(idle.scale(), 1);
}

TEST_F(PinchGestureRecognizerTest, NeedsTwoFingersAndAClearChange) {
  auto pinch = add<PinchGestureRecognizer>(root, "pinch");
  script.pan({100, 100}, {200, 200});
  script.pinch({200, 150}, 100, 105, 5, 0.2);  // 5 points: below the threshold
  // Fingers that start at one point.
  script.pinch({200, 150}, 0, 60, 6, 0.2);
  auto states = entries("pinch");
  ASSERT_FALSE(states.empty());
  // Fingers that start at one point have a distance of 0, which cannot serve as the divisor of a
  // scale; a pinch must still come out of such a start.
  EXPECT_EQ(states.front(), "pinch:1");
  EXPECT_EQ(pinch->state(), State::Possible);
}

TEST_F(PinchGestureRecognizerTest, LiftingOneFingerEndsAndAThirdIsIgnored) {
  auto pinch = add<PinchGestureRecognizer>(root, "pinch");
  script.event({{0, TouchPhase::Began, {100, 100}}, {1, TouchPhase::Began, {200, 100}}});
  script.down(2, {150, 250});
  // The third finger is not taken on, so it cannot shift the centre or the distance of the first
  // two.
  EXPECT_EQ(pinch->numberOfTouches(), 2u);
  script.event({{0, TouchPhase::Moved, {80, 100}}, {1, TouchPhase::Moved, {220, 100}}});
  EXPECT_EQ(entries("pinch"), (std::vector<std::string>{"pinch:1"}));
  // The distance grew from 200 - 100 = 100 to 220 - 80 = 140 points.
  EXPECT_DOUBLE_EQ(pinch->scale(), 1.4);
  // The pinch ends although two fingers are still down: the third does not step in for the lifted
  // one.
  script.up(1);
  EXPECT_EQ(entries("pinch").back(), "pinch:3");
  script.up(0).up(2);
  EXPECT_EQ(pinch->state(), State::Possible);
}

}  // namespace
}  // namespace plat::ui::testing
