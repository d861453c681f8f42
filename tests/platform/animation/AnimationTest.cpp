/*
 * Checks timing curves, the values that animations show on a layer, and the start and stop reports
 * sent to delegates. Most tests add an animation to a layer and then either ask for the
 * presentation at a chosen time or advance a virtual run loop and look at the result. Presentation
 * values are computed beside the model values, which stay as they were set. Delegate calls arrive
 * from the run loop, so a test has to run it before it reads the recorded events.
 */
#include "platform/animation/Animation.h"

#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LayerTestSupport.h"
#include "platform/animation/Layer.h"
#include "platform/animation/TimingFunction.h"

namespace plat::ca {
namespace {

using testing::expectRect;

using testing::LayerTest;

using test_support::kNaN;

// ---- Timing functions ----

// The curve's y at the x, found by bisection on a fine parameter grid: an independent reference.
double referenceBezier(double x1, double y1, double x2, double y2, double x) {
  // One coordinate of a cubic curve that runs from 0 to 1. The term of the first end point is zero
  // and drops out, and that of the last is t cubed.
  auto bez = [](double p1, double p2, double t) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
  };
  // Halving the interval finds the right t because x never decreases along the curve while x1 and
  // x2 lie in 0 to 1, as they do in all cases below.
  double lo = 0, hi = 1;
  // Far more halvings than a double can resolve, so the error left is only that of rounding.
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (bez(x1, x2, mid) < x ? lo : hi) = mid;
  }
  return bez(y1, y2, (lo + hi) / 2);
}

TEST(TimingFunctionTest, NamedCurvesAreSolvedAccurately) {
  struct Case {
    const char* name;
    TimingFunctionRef f;
    double x1, y1, x2, y2;
  };
  // The numbers after each function repeat its control points for the reference. The steep curve
  // makes a poor solver show: its x is 1 - (1 - t)^3 and its y is t^3, so at x = 0.875 the
  // parameter is 0.5 and y only 0.125, with nearly all of the rise still to come. The overshoot
  // case has y control points outside 0 to 1, which are allowed; only x is limited to that range.
  const Case cases[] = {
      {"linear", TimingFunction::linear(), 0, 0, 1, 1},
      {"easeIn", TimingFunction::easeIn(), 0.42, 0, 1, 1},
      {"easeOut", TimingFunction::easeOut(), 0, 0, 0.58, 1},
      {"easeInEaseOut", TimingFunction::easeInEaseOut(), 0.42, 0, 0.58, 1},
      {"steep", TimingFunction::withControlPoints(1, 0, 1, 0), 1, 0, 1, 0},
      {"overshoot", TimingFunction::withControlPoints(0.3, 1.6, 0.7, -0.5), 0.3, 1.6, 0.7, -0.5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.f->evaluate(0), 0) << c.name;
    EXPECT_EQ(c.f->evaluate(1), 1) << c.name;
    // The step is a power of two, so adding it up is exact and the loop ends after 0.9375 without
    // ever reaching 1.
    for (double x = 0.0625; x < 1; x += 0.0625) {
      const double want = referenceBezier(c.x1, c.y1, c.x2, c.y2, x);
      EXPECT_NEAR(c.f->evaluate(x), want, 1e-6) << c.name << " at " << x;
    }
  }
  // The control points mirror each other about the centre, so the curve passes through (0.5, 0.5)
  // and a tighter tolerance is possible.
  EXPECT_NEAR(TimingFunction::easeInEaseOut()->evaluate(0.5), 0.5, 1e-9);
  EXPECT_EQ(TimingFunction::easeIn(), TimingFunction::easeIn());  // one shared object
}

TEST(TimingFunctionTest, OutOfRangeInputIsClamped) {
  const auto& f = TimingFunction::easeIn();
  EXPECT_EQ(f->evaluate(-1), 0);
  EXPECT_EQ(f->evaluate(2), 1);
  EXPECT_EQ(f->evaluate(kNaN), 0);
  // The x values are clamped to 0 and 1 and the NaN becomes 0. That leaves the control points (0,
  // 0) and (1, 1), a straight line, which is why 0.3 maps to 0.3 below.
  const auto odd = TimingFunction::withControlPoints(-3, kNaN, 7, 1);
  EXPECT_EQ(odd->x1(), 0);
  EXPECT_EQ(odd->y1(), 0);
  EXPECT_EQ(odd->x2(), 1);
  EXPECT_NEAR(odd->evaluate(0.3), 0.3, 1e-6);
}

// ---- Key paths and timing ----

std::shared_ptr<BasicAnimation> basic(std::string keyPath, AnimationValue from, AnimationValue to,
                                      double duration,
                                      TimingFunctionRef timing = TimingFunction::linear()) {
  // Fill mode, begin time and removal on completion keep their defaults here; tests that depend on
  // them set them on the returned object before adding it.
  auto a = BasicAnimation::animationWithKeyPath(std::move(keyPath));
  a->setFromValue(from);
  a->setToValue(to);
  a->setDuration(duration);
  a->setTimingFunction(std::move(timing));
  return a;
}

// A missing value or one of another kind becomes NaN. EXPECT_NEAR fails on NaN, so such a case
// cannot pass by accident.
double number(const std::optional<AnimationValue>& v) {
  return v && std::holds_alternative<double>(*v) ? std::get<double>(*v) : kNaN;
}

TEST_F(LayerTest, EveryNumericKeyPathFollowsItsTimingCurve) {
  struct Case {
    const char* keyPath;
    double from, to;
    TimingFunctionRef timing;
  };
  const Case cases[] = {
      {"opacity", 0, 1, TimingFunction::linear()},
      {"transform.scale", 0, 1, TimingFunction::easeIn()},
      {"transform.scale.x", 0, 2, TimingFunction::easeOut()},
      {"transform.scale.y", 1, 0, TimingFunction::easeInEaseOut()},
      {"position.x", 10, 110, TimingFunction::linear()},
      {"position.y", 200, 0, TimingFunction::easeIn()},
      {"bounds.size.width", 0, 300, TimingFunction::easeOut()},
      {"bounds.size.height", 0, 50, TimingFunction::easeInEaseOut()},
  };
  for (const auto& c : cases) {
    auto layer = Layer::layer();
    layer->setFrame({0, 0, 40, 40});
    // Presentation times are absolute, so each sample is offset from the loop's time at the moment
    // the animation is added.
    const double start = now();
    layer->addAnimation(basic(c.keyPath, c.from, c.to, 2.0, c.timing), "k");
    for (double t : {0.0, 0.3, 1.0, 1.7}) {
      // Progress is the share of the two seconds that has passed, bent by the curve. For
      // position.x at t = 0.3 it is 0.15, giving 10 + 100 * 0.15 = 25.
      const double want = c.from + (c.to - c.from) * c.timing->evaluate(t / 2.0);
      EXPECT_NEAR(number(layer->presentationValueAt(c.keyPath, start + t)), want, 1e-9)
          << c.keyPath << " at " << t;
    }
    // The model value stays as set.
    EXPECT_EQ(layer->frame(), cg::Rect(0, 0, 40, 40));
    EXPECT_EQ(layer->opacity(), 1);
  }
}

TEST_F(LayerTest, PresentationFollowsTheRunLoopsMediaTime) {
  auto layer = Layer::layer();
  layer->setFrame({0, 0, 100, 100});
  loop().advance(0.5);  // the animation begins in the turn it is added in, not at 0
  layer->addAnimation(basic("bounds", cg::Rect(100, 0, 0, 100), cg::Rect(0, 0, 100, 100), 1.0));
  loop().advance(0.25);
  // A quarter of the way, x has gone from 100 to 75 and the width from 0 to 25. Half a second
  // later they are 25 and 75; the last advance passes the end, and the model bounds show again.
  expectRect(layer->presentation().bounds, {75, 0, 25, 100});
  loop().advance(0.5);
  expectRect(layer->presentation().bounds, {25, 0, 75, 100});
  loop().advance(0.5);
  expectRect(layer->presentation().bounds, {0, 0, 100, 100});
  EXPECT_FALSE(layer->hasAnimations());  // removed on completion
}

TEST_F(LayerTest, FillModesDecideWhereTheAnimationAppliesOutsideItsTime) {
  struct Case {
    FillMode mode;
    bool removed;
    double before, after;  // opacity shown before the begin time and after the end
  };
  // Model opacity 1; the animation goes 0.2 -> 0.6 from t = 1 to t = 2.
  const Case cases[] = {
      {FillMode::Removed, false, 1, 1},     {FillMode::Forwards, false, 1, 0.6},
      {FillMode::Backwards, false, 0.2, 1}, {FillMode::Both, false, 0.2, 0.6},
      {FillMode::Both, true, 0.2, 1},
  };
  for (const auto& c : cases) {
    // Every case gets its own loop, so the begin time of 1 means the same for each. The three
    // advances then look at 0.5 (before), 1.5 (halfway, 0.2 + 0.4 * 0.5 = 0.4) and 2.5 (after).
    ns::ScopedVirtualRunLoop fresh;
    auto layer = Layer::layer();
    auto a = basic("opacity", 0.2, 0.6, 1.0);
    a->setFillMode(c.mode);
    // When removal is on, even FillMode::Both shows the model value after the end, because no
    // attached animation is left to fill with.
    a->setRemovedOnCompletion(c.removed);
    a->setBeginTime(1.0);
    layer->addAnimation(a, "fade");
    fresh->advance(0.5);
    EXPECT_NEAR(layer->presentation().opacity, c.before, 1e-9) << int(c.mode);
    fresh->advance(1.0);
    EXPECT_NEAR(layer->presentation().opacity, 0.4, 1e-9) << int(c.mode);
    fresh->advance(1.0);
    EXPECT_NEAR(layer->presentation().opacity, c.after, 1e-9) << int(c.mode);
    // A kept animation stays attached after its end.
    EXPECT_EQ(layer->animationForKey("fade") != nullptr, !c.removed) << int(c.mode);
  }
}

TEST_F(LayerTest, GroupTimingAppliesBeforeMemberTiming) {
  auto layer = Layer::layer();
  layer->setPosition({0, 7});
  auto scale = basic("transform.scale.y", 0, 1, 1.0, TimingFunction::easeIn());
  scale->setFillMode(FillMode::Both);
  auto position = basic("position.y", 100, 50, 0.5);
  position->setBeginTime(0.5);  // seconds into the group
  position->setFillMode(FillMode::Backwards);
  auto group = AnimationGroup::animation();
  // The null entry is dropped, which the size check below confirms.
  group->setAnimations({scale, position, nullptr});
  group->setDuration(1.0);
  group->setTimingFunction(TimingFunction::easeInEaseOut());
  group->setFillMode(FillMode::Both);
  group->setRemovedOnCompletion(false);
  EXPECT_EQ(group->animations().size(), 2u);
  layer->addAnimation(group, "grow");

  const auto& ease = TimingFunction::easeInEaseOut();
  for (double t : {0.2, 0.5, 0.8}) {
    // The group's curve bends the time first, and the members then take the bent time as their
    // own. The scale is therefore eased twice: once by the group and once by its own curve.
    const double groupTime = ease->evaluate(t);
    // The loop has not been advanced, so the group began at 0 and t serves as an absolute time.
    const LayerGeometry g = layer->presentationAt(t);
    EXPECT_NEAR(LayerGeometry::scaleY(g.transform), TimingFunction::easeIn()->evaluate(groupTime),
                1e-9);
    // The position member starts half a second into the group and fills backwards, so it shows 100
    // until then. At a group time of 0.75 it would be halfway, at 75.
    const double expectY = groupTime < 0.5 ? 100 : 100 + (50 - 100) * ((groupTime - 0.5) / 0.5);
    EXPECT_NEAR(g.position.y, expectY, 1e-9) << t;
  }
  // The group holds its end (fill both), where each member follows its own fill mode: the scale
  // filling forwards keeps its end value, the position filling only backwards shows the model.
  const LayerGeometry end = layer->presentationAt(5);
  EXPECT_NEAR(LayerGeometry::scaleY(end.transform), 1, 1e-9);
  EXPECT_EQ(end.position.y, 7);
}

TEST_F(LayerTest, GroupMemberShorterThanTheGroupStopsApplyingWithoutForwardFill) {
  auto layer = Layer::layer();
  layer->setAffineTransform(cg::AffineTransform::scale(1, 1));
  auto member = basic("transform.scale", 0, 1, 0.5, TimingFunction::easeIn());
  member->setFillMode(FillMode::Backwards);
  auto group = AnimationGroup::animation();
  group->setAnimations({member});
  group->setDuration(1.0);
  group->setFillMode(FillMode::Backwards);
  group->setRemovedOnCompletion(false);
  layer->addAnimation(group);
  // The member lasts half as long as the group, so 0.25 s is its midpoint. At 0.75 only the group
  // is still running, and at 3 both are over.
  EXPECT_NEAR(LayerGeometry::scaleX(layer->presentationAt(0.25).transform),
              TimingFunction::easeIn()->evaluate(0.5), 1e-9);
  EXPECT_EQ(LayerGeometry::scaleX(layer->presentationAt(0.75).transform), 1);
  EXPECT_EQ(LayerGeometry::scaleX(layer->presentationAt(3).transform), 1);
  EXPECT_TRUE(layer->animationKeys().empty());  // added under no key
  // An animation without a key is not listed among the keys, yet it counts as attached.
  EXPECT_TRUE(layer->hasAnimations());
}

TEST_F(LayerTest, LaterAnimationsWinAndKeysReplace) {
  auto layer = Layer::layer();
  layer->addAnimation(basic("opacity", 0, 1, 1), "a");
  layer->addAnimation(basic("opacity", 1, 0.5, 1), "b");
  // The result is b's own value, 1 - 0.5 * 0.5 = 0.75. The earlier animation, at 0.5, is
  // overridden and not blended in.
  EXPECT_NEAR(layer->presentationAt(0.5).opacity, 0.75, 1e-9);
  EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"a", "b"}));

  // Re-using a key replaces that animation and puts the new one last.
  layer->addAnimation(basic("opacity", 0, 0.2, 1), "a");
  EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"b", "a"}));
  EXPECT_NEAR(layer->presentationAt(0.5).opacity, 0.1, 1e-9);

  layer->removeAnimationForKey("a");
  // Removing a key that is not there does nothing.
  layer->removeAnimationForKey("nothing");
  EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"b"}));
  layer->removeAllAnimations();
  EXPECT_FALSE(layer->hasAnimations());
  EXPECT_EQ(layer->presentationAt(0.5).opacity, 1);
}

TEST_F(LayerTest, LayerKeepsACopyOfTheAnimation) {
  auto layer = Layer::layer();
  auto a = basic("opacity", 0, 1, 1);
  layer->addAnimation(a, "fade");
  // These changes come after the animation was added and must not reach the layer. If they did,
  // the opacity at 0.5 would be 0 instead of 0.5.
  a->setToValue(0.0);
  a->setDuration(10);
  auto attached = std::dynamic_pointer_cast<const BasicAnimation>(layer->animationForKey("fade"));
  ASSERT_TRUE(attached);
  EXPECT_NE(attached.get(), a.get());
  EXPECT_EQ(attached->duration(), 1);
  EXPECT_NEAR(layer->presentationAt(0.5).opacity, 0.5, 1e-9);
  layer->addAnimation(nullptr, "x");  // ignored
  EXPECT_EQ(layer->animationKeys().size(), 1u);
}

TEST_F(LayerTest, MissingEndsAndBadValuesFallBackToTheLayersValues) {
  auto layer = Layer::layer();
  layer->setPosition({10, 20});
  auto toOnly = BasicAnimation::animationWithKeyPath("position.x");
  toOnly->setToValue(110.0);
  toOnly->setDuration(1);
  layer->addAnimation(toOnly, "to");
  // The missing start is taken from the layer's own position: from 10 to 110, halfway is 60.
  // Below, the missing end is the model's 20, so halfway from 0 is 10.
  EXPECT_NEAR(layer->presentationAt(0.5).position.x, 60, 1e-9);  // from the current value

  auto fromOnly = BasicAnimation::animationWithKeyPath("position.y");
  fromOnly->setFromValue(0.0);
  fromOnly->setDuration(1);
  layer->addAnimation(fromOnly, "from");
  EXPECT_NEAR(layer->presentationAt(0.5).position.y, 10, 1e-9);  // to the model value

  // Values of the wrong kind or not finite leave the value alone.
  layer->addAnimation(basic("position.x", cg::Rect(), 5.0, 1), "kind");
  layer->addAnimation(basic("position.y", kNaN, 5.0, 1), "nan");
  layer->addAnimation(basic("bounds", cg::Rect(0, 0, kNaN, 1), cg::Rect(0, 0, 1, 1), 1), "nanr");
  // The bad animations were added last and would win if they applied. Instead the earlier ones for
  // the same key paths still show through, at 60 and 10, and the bounds stay as they were.
  const LayerGeometry g = layer->presentationAt(0.5);
  EXPECT_NEAR(g.position.x, 60, 1e-9);
  EXPECT_NEAR(g.position.y, 10, 1e-9);
  EXPECT_EQ(g.bounds, cg::Rect());
}

TEST_F(LayerTest, SpeedScalesTheAnimationsTime) {
  auto layer = Layer::layer();
  auto fast = basic("opacity", 0, 1, 1);
  fast->setSpeed(2);
  layer->addAnimation(fast, "fast");
  // At double speed a quarter of a second covers half of the duration.
  EXPECT_NEAR(layer->presentationAt(0.25).opacity, 0.5, 1e-9);
  loop().advance(0.6);
  EXPECT_FALSE(layer->animationForKey("fast"));  // ended after half a second

  auto frozen = basic("opacity", 0.3, 1, 1);
  frozen->setSpeed(-4);  // negative counts as 0: frozen at its start
  EXPECT_EQ(frozen->speed(), 0);
  frozen->setSpeed(kNaN);
  EXPECT_EQ(frozen->speed(), 1);
  // Set again because the NaN just before put the speed back to 1.
  frozen->setSpeed(0);
  layer->addAnimation(frozen, "frozen");
  loop().advance(10);
  // At speed 0 the animation's own time never moves, so after ten seconds it still shows its start
  // value and has not ended.
  EXPECT_NEAR(layer->presentation().opacity, 0.3, 1e-9);
  EXPECT_TRUE(layer->animationForKey("frozen"));
}

TEST_F(LayerTest, ZeroDurationEndsAfterTheFirstFrame) {
  auto layer = Layer::layer();
  auto a = basic("opacity", 0, 0.5, 0);
  a->setFillMode(FillMode::Forwards);
  a->setRemovedOnCompletion(false);
  a->setDuration(-3);  // negative counts as 0
  EXPECT_EQ(a->duration(), 0);
  layer->addAnimation(a, "now");
  EXPECT_NEAR(layer->presentation().opacity, 0.5, 1e-9);  // already at its end
  // One frame is enough to let the loop finish the animation. It stays attached because removal is
  // off, and the forward fill keeps its end value.
  loop().advance(1.0 / 60);
  EXPECT_TRUE(layer->animationForKey("now"));
  EXPECT_NEAR(layer->presentation().opacity, 0.5, 1e-9);
}

// ---- Delegate delivery ----

class RecordingAnimationDelegate : public AnimationDelegate {
 public:
  void animationDidStart(Animation&) override { events.push_back("start"); }
  void animationDidStop(Animation&, bool finished) override {
    events.push_back(finished ? "stop finished" : "stop interrupted");
  }
  // Kept in order of arrival, so comparing the vector checks the sequence as well as the number of
  // calls.
  std::vector<std::string> events;
};

TEST_F(LayerTest, DelegateHearsStartAndFinishedStopFromTheRunLoop) {
  auto layer = Layer::layer();
  auto delegate = std::make_shared<RecordingAnimationDelegate>();
  auto a = basic("opacity", 0, 1, 0.5);
  a->setDelegate(delegate);
  layer->addAnimation(a, "fade");
  EXPECT_TRUE(delegate->events.empty());  // never from inside addAnimation
  loop().runUntilIdle();
  loop().advance(1.0 / 60);
  EXPECT_EQ(delegate->events, std::vector<std::string>{"start"});
  // About 0.42 s have passed in total, short of the 0.5 s duration, so no stop may arrive yet. The
  // next 0.2 s cross the end.
  loop().advance(0.4);
  EXPECT_EQ(delegate->events.size(), 1u);
  loop().advance(0.2);
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "stop finished"}));
  loop().advance(1);
  EXPECT_EQ(delegate->events.size(), 2u);  // once only
}

TEST_F(LayerTest, RemovingAnAnimationStopsItAsInterrupted) {
  auto layer = Layer::layer();
  auto delegate = std::make_shared<RecordingAnimationDelegate>();
  auto a = basic("opacity", 0, 1, 5);
  a->setDelegate(delegate);
  layer->addAnimation(a, "fade");
  // Gives the loop time to deliver the start, so the removal below interrupts a running animation.
  loop().advance(0.1);
  layer->removeAnimationForKey("fade");
  EXPECT_EQ(delegate->events, std::vector<std::string>{"start"});  // not synchronously
  loop().runUntilIdle();
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "stop interrupted"}));

  // Replaced under its key, or removed with all the others.
  delegate->events.clear();
  // The same object can be added repeatedly because the layer keeps copies. The second add under
  // "k" stops the first, and removeAllAnimations stops the other two, which makes three reports.
  // No start appears among them, since the loop does not run until all of them are gone.
  layer->addAnimation(a, "k");
  layer->addAnimation(a, "k");
  layer->addAnimation(a);
  layer->removeAllAnimations();
  loop().runUntilIdle();
  EXPECT_EQ(delegate->events, std::vector<std::string>(3, "stop interrupted"));
}

TEST_F(LayerTest, LeavingTheTreeStopsTheSubtreesAnimations) {
  auto root = Layer::layer(), child = Layer::layer(), grandchild = Layer::layer();
  root->addSublayer(child);
  child->addSublayer(grandchild);
  auto delegate = std::make_shared<RecordingAnimationDelegate>();
  auto a = basic("opacity", 0, 1, 5);
  a->setDelegate(delegate);
  grandchild->addAnimation(a, "fade");
  // Moving to another parent keeps the layer in a tree: its animations go on.
  auto other = Layer::layer();
  // Adding the child here takes it from its former parent in one step, without a moment outside a
  // tree that would stop the animation.
  other->addSublayer(child);
  EXPECT_TRUE(grandchild->animationForKey("fade"));
  child->removeFromSuperlayer();
  // Only the child was removed, but the stop reaches down to the layers below it.
  EXPECT_FALSE(grandchild->hasAnimations());
  loop().runUntilIdle();
  // There is no start before the stop, because the loop first runs after the removal.
  EXPECT_EQ(delegate->events, std::vector<std::string>{"stop interrupted"});
}

TEST_F(LayerTest, AnimationKeepsItsDelegateAliveUntilItStops) {
  auto layer = Layer::layer();
  std::weak_ptr<RecordingAnimationDelegate> weak;
  {
    // The delegate and the animation leave scope with this block, so afterwards only the animation
    // held by the layer can keep the delegate alive.
    auto delegate = std::make_shared<RecordingAnimationDelegate>();
    weak = delegate;
    auto a = basic("opacity", 0, 1, 0.2);
    a->setDelegate(delegate);
    layer->addAnimation(a);
  }
  loop().advance(0.1);
  EXPECT_FALSE(weak.expired());
  // At 0.3 s the animation of 0.2 s has ended and been removed. The layer still exists, so it is
  // the end of the animation that frees the delegate.
  loop().advance(0.2);
  EXPECT_TRUE(weak.expired());
}

TEST_F(LayerTest, DestroyedLayerStillReportsItsAnimationsStop) {
  auto delegate = std::make_shared<RecordingAnimationDelegate>();
  {
    auto layer = Layer::layer();
    auto a = basic("opacity", 0, 1, 5);
    a->setDelegate(delegate);
    layer->addAnimation(a);
    loop().advance(0.1);
  }
  // The layer is already destroyed at this point. Its stop report was left with the loop and is
  // delivered without it.
  loop().runUntilIdle();
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "stop interrupted"}));
}

TEST_F(LayerTest, UnknownKeyPathOrALayerOutsideATreeStillRunsAndStops) {
  auto loose = Layer::layer();  // in no tree
  auto delegate = std::make_shared<RecordingAnimationDelegate>();
  auto a = basic("no.such.property", 0, 1, 0.3);
  a->setDelegate(delegate);
  loose->addAnimation(a, "x");
  // A key path the layer does not know is still interpolated when asked for by name: 0.15 of 0.3 s
  // is halfway.
  EXPECT_NEAR(number(loose->presentationValueAt("no.such.property", 0.15)), 0.5, 1e-9);
  loop().advance(0.5);
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "stop finished"}));
  EXPECT_FALSE(loose->hasAnimations());
}

TEST_F(LayerTest, KeptAnimationReportsItsStopAndThenHoldsItsFill) {
  auto layer = Layer::layer();
  auto delegate = std::make_shared<RecordingAnimationDelegate>();
  auto a = basic("transform.scale.y", 0, 1, 0.25);
  a->setFillMode(FillMode::Both);
  a->setRemovedOnCompletion(false);
  a->setDelegate(delegate);
  // The model is set to the opposite of the animation's end, so the checks below can tell the
  // filled value, 1, from the model's 0.
  layer->setAffineTransform(cg::AffineTransform::scale(1, 0));
  layer->addAnimation(a, "grow");
  loop().advance(1);
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "stop finished"}));
  EXPECT_EQ(LayerGeometry::scaleY(layer->presentation().transform), 1);
  EXPECT_EQ(LayerGeometry::scaleY(layer->affineTransform()), 0);  // the model is untouched
  layer->removeAnimationForKey("grow");  // already stopped: no second report
  loop().runUntilIdle();
  EXPECT_EQ(delegate->events.size(), 2u);
}

}  // namespace
}  // namespace plat::ca
