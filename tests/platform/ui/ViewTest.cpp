/*
 * Checks the view tree and what is derived from it: the order of layers, move hooks, coordinate
 * conversion, hit testing, tag lookup and the responder chain. Tests build small trees by hand and
 * compare results with values worked out from the frames. The order of subviews matters
 * throughout: a later sibling lies in front, its layer follows the same order, and hit testing
 * asks it first. Conversion and hit testing both pass through each view's frame position, bounds
 * origin and transform, so a change to that mapping shows up in both groups.
 */
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/animation/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace plat::ui {
namespace {

using cg::AffineTransform;
using cg::Point;
using cg::Rect;

// Tree tests pass {} for a default rectangle, as geometry plays no part in them.
std::shared_ptr<View> makeView(Rect frame) {
  return std::make_shared<View>(frame);
}

// Allows a small error, because a rotation by pi / 2 does not give exact zeros and ones in
// floating point.
void expectPointNear(Point actual, Point expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// --- Tree ------------------------------------------------------------------------------------

TEST(ViewTreeTest, SubviewsKeepOrderAndLayersFollowIt) {
  auto parent = makeView({0, 0, 100, 100});
  auto a = makeView({}), b = makeView({}), c = makeView({}), d = makeView({});
  parent->addSubview(a);
  parent->addSubview(c);
  parent->insertSubviewAtIndex(b, 1);
  // The order grows as a, then a c, then a b c, and d goes in below a.
  parent->insertSubviewBelowSubview(d, a.get());
  ASSERT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{d, a, b, c}));
  parent->bringSubviewToFront(d.get());
  parent->sendSubviewToBack(c.get());
  ASSERT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{c, a, b, d}));
  // c moves up from index 0, so its removal shifts b down by one. The new place must be worked out
  // with that in mind for c to land between b and d.
  parent->insertSubviewAboveSubview(c, b.get());
  ASSERT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{a, b, c, d}));

  // A plain sublayer keeps its place among the views' layers.
  auto plain = ca::Layer::layer();
  parent->layer()->insertSublayerAbove(plain, a->layer().get());
  // The plain layer makes indexes among sublayers differ from indexes among subviews. b must still
  // land last, and plain must stay directly above a.
  parent->addSubview(b);  // moves b to the front
  const auto& sublayers = parent->layer()->sublayers();
  ASSERT_EQ(sublayers.size(), 5u);
  EXPECT_EQ(sublayers[0], a->layer());
  EXPECT_EQ(sublayers[1], plain);
  EXPECT_EQ(sublayers[2], c->layer());
  EXPECT_EQ(sublayers[3], d->layer());
  EXPECT_EQ(sublayers[4], b->layer());
}

TEST(ViewTreeTest, LayerMadeLaterPicksUpSubviewsInOrder) {
  auto parent = makeView({});
  auto a = makeView({}), b = makeView({});
  parent->addSubview(a);
  parent->addSubview(b);
  // The parent's layer is first asked for here, after both subviews were added, so it has to take
  // them up from the existing list.
  const auto& sublayers = parent->layer()->sublayers();
  ASSERT_EQ(sublayers.size(), 2u);
  EXPECT_EQ(sublayers[0], a->layer());
  EXPECT_EQ(sublayers[1], b->layer());
}

TEST(ViewTreeTest, MovingRemovingAndRefusedCycles) {
  auto root = makeView({}), one = makeView({}), two = makeView({}), leaf = makeView({});
  root->addSubview(one);
  root->addSubview(two);
  one->addSubview(leaf);
  EXPECT_TRUE(leaf->isDescendantOfView(root.get()));
  // A view counts as its own descendant.
  EXPECT_TRUE(leaf->isDescendantOfView(leaf.get()));
  EXPECT_FALSE(leaf->isDescendantOfView(two.get()));
  EXPECT_FALSE(leaf->isDescendantOfView(nullptr));

  // Adding a view that already has a superview takes it out of the old one, and its layer moves
  // along with it.
  two->addSubview(leaf);  // moves
  EXPECT_TRUE(one->subviews().empty());
  EXPECT_EQ(leaf->superview(), two);
  EXPECT_EQ(leaf->layer()->superlayer(), two->layer());

  // Accepting either of these two would close a loop in the tree, and a walk up the superviews
  // would not end.
  one->addSubview(root);  // an ancestor: refused
  one->addSubview(one);   // itself: refused
  // Null is ignored. The check below that two is empty once leaf has left also shows that no null
  // entry was stored.
  two->addSubview(nullptr);
  EXPECT_TRUE(one->subviews().empty());
  EXPECT_EQ(root->superview(), nullptr);

  leaf->removeFromSuperview();
  EXPECT_EQ(leaf->superview(), nullptr);
  EXPECT_EQ(leaf->layer()->superlayer(), nullptr);
  EXPECT_TRUE(two->subviews().empty());
  leaf->removeFromSuperview();  // harmless again

  // Siblings and indexes from outside.
  auto stranger = makeView({});
  // Indexes are clamped: -5 becomes the back and 99 the front. one is moved here out of root.
  two->insertSubviewAtIndex(leaf, -5);
  two->insertSubviewAtIndex(one, 99);
  two->insertSubviewBelowSubview(stranger, root.get());  // not a subview: to the back
  EXPECT_EQ(two->subviews(), (std::vector<std::shared_ptr<View>>{stranger, leaf, one}));
  two->bringSubviewToFront(root.get());  // not a subview: nothing
  two->bringSubviewToFront(nullptr);
}

TEST(ViewTreeTest, DestroyedSuperviewLetsGoOfSubviews) {
  auto child = makeView({});
  {
    auto parent = makeView({});
    parent->addSubview(child);
    (void)parent->layer();
  }
  // The test's own reference keeps child alive past its parent, so both upward links must have
  // been cleared.
  EXPECT_EQ(child->superview(), nullptr);
  EXPECT_EQ(child->layer()->superlayer(), nullptr);
}

TEST(ViewTreeTest, HooksSeeTheMove) {
  struct Recording : View {
    // Must be set before the first move, as each hook writes through it.
    std::vector<std::string>* log;
    void willMoveToSuperview(View* v) override { log->push_back(v ? "willMove" : "willMoveNull"); }
    void didMoveToSuperview() override { log->push_back("didMove"); }
    void willMoveToWindow(Window* w) override {
      log->push_back(w ? "willWindow" : "willWindowNull");
    }
    void didMoveToWindow() override { log->push_back("didWindow"); }
  };
  ns::ScopedVirtualRunLoop loop;
  std::vector<std::string> log;
  auto window = std::make_shared<Window>(Rect(0, 0, 100, 100));
  auto view = std::make_shared<Recording>();
  view->log = &log;
  window->addSubview(view);
  EXPECT_EQ(view->window(), window);
  view->removeFromSuperview();
  EXPECT_EQ(view->window(), nullptr);
  // The window hooks fall between the two superview hooks, both on the way in and on the way out.
  // Leaving passes null to the "will" hooks.
  EXPECT_EQ(log,
            (std::vector<std::string>{"willMove", "willWindow", "didWindow", "didMove",
                                      "willMoveNull", "willWindowNull", "didWindow", "didMove"}));
}

// --- Geometry --------------------------------------------------------------------------------

TEST(ViewGeometryTest, FrameBoundsCenterAndTransform) {
  auto v = makeView({10, 20, 100, 50});
  EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));
  // The centre is (10 + 100 / 2, 20 + 50 / 2) = (60, 45).
  EXPECT_EQ(v->center(), Point(60, 45));
  v->setTransform(AffineTransform::scale(2, 2));
  // The transform works about the centre: 200 x 100 around (60, 45) starts at (60 - 100, 45 - 50)
  // = (-40, -5). The bounds do not change.
  EXPECT_EQ(v->frame(), Rect(-40, -5, 200, 100));
  EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));
  v->setTransform(AffineTransform::identity());
  v->setBounds({5, 5, 40, 40});  // origin scrolls, centre stays
  // The centre is still (60, 45), so a 40 x 40 size starts at (40, 25). The bounds origin of (5,
  // 5) has no part in the frame.
  EXPECT_EQ(v->frame(), Rect(40, 25, 40, 40));

  // Non-finite input is ignored.
  v->setFrame({NAN, 0, 1, 1});
  v->setBounds({0, 0, INFINITY, 1});
  v->setCenter({NAN, NAN});
  v->setTransform(AffineTransform(NAN, 0, 0, 1, 0, 0));
  EXPECT_EQ(v->frame(), Rect(40, 25, 40, 40));
  EXPECT_TRUE(v->transform().isIdentity());

  // Alpha is clamped to 0..1. Unlike the geometry setters, which keep the old value, it turns NaN
  // into 0.
  v->setAlpha(3);
  EXPECT_EQ(v->alpha(), 1);
  v->setAlpha(NAN);
  EXPECT_EQ(v->alpha(), 0);
  v->setAlpha(-1);
  EXPECT_EQ(v->alpha(), 0);
}

// --- Conversion ------------------------------------------------------------------------------

TEST(ViewConversionTest, ThroughOffsetsBoundsOriginsAndTransforms) {
  auto root = makeView({0, 0, 400, 400});
  auto a = makeView({50, 50, 200, 200});
  auto b = makeView({10, 20, 100, 100});
  auto c = makeView({300, 300, 20, 20});
  root->addSubview(a);
  a->addSubview(b);
  root->addSubview(c);

  // The offsets add up: (50 + 10, 50 + 20) = (60, 70). A null view, as in the next check, stands
  // for the space of the tree's root.
  expectPointNear(b->convertPointToView({0, 0}, root.get()), {60, 70});
  expectPointNear(b->convertPointToView({0, 0}, nullptr), {60, 70});
  expectPointNear(root->convertPointToView({60, 70}, b.get()), {0, 0});
  // Goes up to the root and down again: (5, 5) becomes (65, 75), less c's origin of (300, 300)
  // gives (-235, -225).
  expectPointNear(b->convertPointToView({5, 5}, c.get()), {-235, -225});
  expectPointNear(c->convertPointFromView({5, 5}, b.get()), {-235, -225});
  expectPointNear(b->convertPointFromView({60, 70}, nullptr), {0, 0});

  // A bounds origin scrolls what is inside.
  a->setBounds({0, 30, 200, 200});
  // a now shows its content from y = 30 on, so b appears 30 higher: 70 - 30 = 40.
  expectPointNear(b->convertPointToView({0, 0}, root.get()), {60, 40});

  // A rotation about the centre: a quarter turn clockwise (y down).
  a->setBounds({0, 0, 200, 200});
  a->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
  // a's centre is (150, 150); the local point (200, 100) is 100 right of a's bounds centre,
  // which turns to 100 below it.
  expectPointNear(a->convertPointToView({200, 100}, root.get()), {150, 250});
  expectPointNear(a->convertPointFromView({150, 250}, root.get()), {200, 100});

  // Relative to a's centre the rectangle spans x 0..100 and y 0..50. The turn maps (x, y) to (-y,
  // x), giving x -50..0 and y 0..100, which around (150, 150) is (100, 150, 50, 100).
  const Rect r = a->convertRectToView({100, 100, 100, 50}, root.get());
  EXPECT_NEAR(r.origin.x, 100, 1e-9);
  EXPECT_NEAR(r.origin.y, 150, 1e-9);
  EXPECT_NEAR(r.size.width, 50, 1e-9);
  EXPECT_NEAR(r.size.height, 100, 1e-9);
  // A quarter turn maps an upright rectangle onto another upright one, so the way back restores it
  // without growth.
  const Rect back = a->convertRectFromView(r, root.get());
  EXPECT_NEAR(back.origin.x, 100, 1e-9);
  EXPECT_NEAR(back.size.height, 50, 1e-9);
  EXPECT_TRUE(a->convertRectToView(Rect::null(), root.get()).isNull());
}

TEST(ViewConversionTest, ViewsInSeparateTreesMeetInTheirRootsSpace) {
  auto r1 = makeView({0, 0, 100, 100}), r2 = makeView({500, 500, 100, 100});
  auto a = makeView({10, 10, 10, 10}), b = makeView({20, 20, 10, 10});
  r1->addSubview(a);
  r2->addSubview(b);
  // Each point is taken in its own root's space and the roots' frames are left out: 10 - 20 = -10.
  // Counting r2's origin of 500 would give -510.
  expectPointNear(a->convertPointToView({0, 0}, b.get()), {-10, -10});
}

// --- Hit testing -----------------------------------------------------------------------------

struct HitFixture : ::testing::Test {
  std::shared_ptr<View> root = makeView({0, 0, 200, 200});
  std::shared_ptr<View> back = makeView({0, 0, 100, 100});
  std::shared_ptr<View> front = makeView({50, 50, 100, 100});
  std::shared_ptr<View> inner = makeView({10, 10, 20, 20});
  void SetUp() override {
    root->addSubview(back);
    root->addSubview(front);
    front->addSubview(inner);
  }
};

TEST_F(HitFixture, DeepestFrontmostViewIsHit) {
  EXPECT_EQ(root->hitTest({90, 90}, nullptr), front);  // overlap: the front one
  EXPECT_EQ(root->hitTest({25, 25}, nullptr), back);
  EXPECT_EQ(root->hitTest({65, 65}, nullptr), inner);
  EXPECT_EQ(root->hitTest({190, 10}, nullptr), root);
  EXPECT_EQ(root->hitTest({200, 10}, nullptr), nullptr);  // the maximum edge is outside
  // Outside the root itself the result is null, not the root.
  EXPECT_EQ(root->hitTest({-1, 10}, nullptr), nullptr);
  EXPECT_EQ(root->hitTest({NAN, 10}, nullptr), nullptr);
}

TEST_F(HitFixture, HiddenTransparentAndNonInteractiveViewsAreNotHit) {
  struct Case {
    const char* name;
    std::function<void(View&)> change;
    std::function<void(View&)> undo;
  };
  const Case cases[] = {
      {"hidden", [](View& v) { v.setHidden(true); }, [](View& v) { v.setHidden(false); }},
      {"alpha", [](View& v) { v.setAlpha(0.009); }, [](View& v) { v.setAlpha(1); }},
      {"interaction", [](View& v) { v.setUserInteractionEnabled(false); },
       [](View& v) { v.setUserInteractionEnabled(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // front is shared by all the cases, so each change is undone before the next one.
    c.change(*front);
    // Neither front nor its subview: the point goes to what lies behind.
    EXPECT_EQ(root->hitTest({65, 65}, nullptr), back);
    EXPECT_EQ(root->hitTest({140, 140}, nullptr), root);
    c.undo(*front);
  }
  // The limit itself still counts as visible: 0.01 is hit, while 0.009 above was not.
  front->setAlpha(0.01);
  EXPECT_EQ(root->hitTest({65, 65}, nullptr), inner);
}

TEST_F(HitFixture, SubviewsOutsideTheBoundsAreNotHit) {
  inner->setFrame({90, 90, 40, 40});  // pokes out of front's bounds
  // inner now covers 140..180 in the root and front ends at 150. Only the part inside both can be
  // hit, because a point outside front never reaches its subviews.
  EXPECT_EQ(root->hitTest({145, 145}, nullptr), inner);
  EXPECT_EQ(root->hitTest({155, 155}, nullptr), root);  // in inner's frame, outside front
}

TEST_F(HitFixture, TransformedAndScrolledViews) {
  front->setTransform(AffineTransform::scale(0.5, 0.5));  // front now covers 75..125
  EXPECT_EQ(root->hitTest({70, 70}, nullptr), back);
  // Undoing the scale about front's centre gives (80 - 100) / 0.5 + 50 = 10, which is inner's
  // minimum edge and so inside it.
  EXPECT_EQ(root->hitTest({80, 80}, nullptr), inner);
  front->setTransform(AffineTransform::scale(0, 0));  // collapsed: cannot be hit
  // back does not take this point either, as it ends at 100 and the maximum edge is outside.
  EXPECT_EQ(root->hitTest({100, 100}, nullptr), root);
  front->setTransform(AffineTransform::identity());
  front->setBounds({20, 20, 100, 100});  // scrolled: inner moves up-left by 20
  // inner now covers 40..60 in the root, but front still starts at 50, so 45 lies in inner's area
  // and outside front.
  EXPECT_EQ(root->hitTest({45, 45}, nullptr), back);
  EXPECT_EQ(root->hitTest({51, 51}, nullptr), inner);
}

TEST_F(HitFixture, OverridesDecide) {
  struct Round : View {
    using View::View;
    // The point arrives in the view's own coordinates, where the 80 x 80 bounds have their centre
    // at (40, 40).
    bool pointInside(const Point& p, Event*) const override {
      const double dx = p.x - 40, dy = p.y - 40;
      return dx * dx + dy * dy <= 40 * 40;
    }
  };
  auto round = std::make_shared<Round>(Rect(120, 120, 80, 80));
  root->addSubview(round);
  EXPECT_EQ(root->hitTest({160, 160}, nullptr), round);
  // Locally this is (75, 75): 35 * 35 + 35 * 35 = 2450, more than 40 * 40 = 1600. The refused
  // point falls through to the root.
  EXPECT_EQ(root->hitTest({195, 195}, nullptr), root);  // a corner, outside the circle
}

TEST(ViewTagTest, FindsByTag) {
  auto root = makeView({}), a = makeView({}), b = makeView({});
  root->addSubview(a);
  a->addSubview(b);
  b->setTag(7);
  EXPECT_EQ(root->viewWithTag(7), b.get());
  EXPECT_EQ(root->viewWithTag(8), nullptr);
  // Untagged views have the tag 0, and the search starts with the view it is called on, so the
  // root finds itself.
  EXPECT_EQ(root->viewWithTag(0), root.get());
}

TEST(ViewResponderTest, NextResponderIsTheSuperview) {
  auto root = makeView({}), child = makeView({});
  root->addSubview(child);
  EXPECT_EQ(child->nextResponder(), root);
  // A view without a superview ends the chain.
  EXPECT_EQ(root->nextResponder(), nullptr);
}

}  // namespace
}  // namespace plat::ui
