/*
 * Checks layers in four areas: the tree, geometry, drawn content and properties reached by key.
 * Geometry tests set one property and read another that is derived from it. Drawing tests paint
 * through a weakly held delegate or a Layer subclass that overrides drawInContext(), then inspect
 * the image left in contents(). display() and displayIfNeeded() do that work at once, while the
 * compositor test leaves it to the run loop. Tests that count draws depend on the needs-display
 * mark, which a draw clears.
 */
#include "platform/animation/Layer.h"

#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "LayerTestSupport.h"
#include "platform/animation/Compositor.h"
#include "platform/animation/Transaction.h"
#include "platform/graphics/Context.h"

namespace plat::ca {
namespace {

using testing::expectRect;
using testing::LayerTest;
using testing::RatioLayer;

using test_support::kInf;
using test_support::kNaN;

// ---- Tree ----

TEST_F(LayerTest, AddingALayerTakesItFromItsPreviousParent) {
  auto a = Layer::layer(), b = Layer::layer(), c = Layer::layer();
  a->addSublayer(c);
  EXPECT_EQ(c->superlayer(), a);
  // There is no removal from a first: adding has to detach c itself, or c would be listed under
  // two parents.
  b->addSublayer(c);
  EXPECT_TRUE(a->sublayers().empty());
  ASSERT_EQ(b->sublayers().size(), 1u);
  EXPECT_EQ(c->superlayer(), b);
  EXPECT_TRUE(c->isSublayerOf(*b));
  EXPECT_FALSE(c->isSublayerOf(*a));
  EXPECT_FALSE(b->isSublayerOf(*c));
}

TEST_F(LayerTest, SublayerOrderInsertionAndReAdding) {
  auto root = Layer::layer();
  auto x = Layer::layer(), y = Layer::layer(), z = Layer::layer(), w = Layer::layer();
  root->addSublayer(x);
  root->addSublayer(y);
  root->insertSublayer(z, 0);
  // "Above" means directly after the sibling in the list: z, x, y becomes z, w, x, y.
  root->insertSublayerAbove(w, z.get());
  EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{z, w, x, y}));
  root->addSublayer(z);  // re-adding moves it to the top
  EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{w, x, y, z}));
  // y is already a sublayer, so this is a move: w, x, y, z loses y and gets it back in front of w.
  root->insertSublayerBelow(y, w.get());
  EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{y, w, x, z}));
  root->insertSublayer(x, 99);  // past the end appends
  EXPECT_EQ(root->sublayers().back(), x);
}

// Removals leave gaps that close up later; a run of mixed tree edits against a plain list shows
// that order and membership stay exact whether or not the list was read in between.
TEST_F(LayerTest, TreeEditsKeepTheOrderOfAPlainList) {
  auto root = Layer::layer(), other = Layer::layer();
  std::vector<std::shared_ptr<Layer>> pool(40), model;
  for (auto& l : pool)
    l = Layer::layer();
  // The layer must be in the model. For an absent one this gives model.size(), and erasing there
  // is undefined, hence the member checks before each erase.
  auto position = [&](const std::shared_ptr<Layer>& l) {
    return std::find(model.begin(), model.end(), l) - model.begin();
  };
  // The fixed seed makes each run take the same steps, so a reported step number can be
  // reproduced. Unsigned overflow simply wraps; the shift drops the low bits, which repeat after
  // short periods in such a generator.
  std::uint32_t seed = 7;
  auto next = [&](std::size_t n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::size_t>((seed >> 8) % n);
  };
  for (int step = 0; step < 3000; ++step) {
    const auto& layer = pool[next(pool.size())];
    const auto& sibling = pool[next(pool.size())];
    const std::size_t op = next(6);
    // Taken before the edit, which may change the parent. A layer can be under root, under other
    // or under no parent, and the model lists just those under root.
    const bool member = layer->superlayer() == root;
    if (op == 0 || op == 1) {
      if (member) model.erase(model.begin() + position(layer));
      root->addSublayer(layer);
      model.push_back(layer);
    } else if (op == 2) {
      // Ranges from 0 to size + 1, so inserting past the end is tried too.
      const std::size_t index = next(model.size() + 2);
      std::size_t at = index;
      if (member) {
        const std::size_t old = position(layer);
        model.erase(model.begin() + old);
        // The index counts places before the layer leaves its old one. Moving b from 1 to index 3
        // in a, b, c, d therefore means place 2 once b is out, giving a, c, b, d.
        if (old < at) --at;
      }
      root->insertSublayer(layer, index);
      model.insert(model.begin() + std::min(at, model.size()), layer);
    } else if (op == 3 && layer != sibling) {
      if (member) model.erase(model.begin() + position(layer));
      // Without a sibling under root there is no place to insert next to, so the layer stays at
      // the end where the append put it.
      const bool found = sibling->superlayer() == root;
      const bool above = next(2) == 1;
      root->insertSublayerAbove(layer, nullptr);  // appends, then moves next to the sibling
      model.push_back(layer);
      if (found) {
        // The layer was just pushed last, so this removes exactly that entry. The sibling's
        // position is then looked up in a list without the layer, which keeps the + 1 for "above"
        // right.
        model.pop_back();
        if (above) {
          root->insertSublayerAbove(layer, sibling.get());
        } else {
          root->insertSublayerBelow(layer, sibling.get());
        }
        model.insert(model.begin() + position(sibling) + (above ? 1 : 0), layer);
      }
    } else if (op == 4) {
      if (member) model.erase(model.begin() + position(layer));
      // Also reached by layers under other or without a parent; the model must then stay as it is.
      layer->removeFromSuperlayer();
    } else if (op == 5) {
      if (member) model.erase(model.begin() + position(layer));
      other->addSublayer(layer);
    }
    std::vector<Layer*> expected;
    for (const auto& l : model)
      expected.push_back(l.get());
    // No layer here sets a z position, so all tie and drawing order must equal list order.
    ASSERT_EQ(root->sublayersInDrawingOrder(), expected) << "step " << step;
    // The owning list is read only at steps 0, 7, 14 and so on, so several edits pass between two
    // reads of it.
    if (step % 7 == 0) {
      ASSERT_EQ(root->sublayers(), model) << "step " << step;
    }
  }
}

TEST_F(LayerTest, CyclesAndNullLayersAreIgnored) {
  auto a = Layer::layer(), b = Layer::layer(), c = Layer::layer();
  a->addSublayer(b);
  b->addSublayer(c);
  // Accepting this would close the ring a, b, c, a. Refusing it must leave both ends untouched: a
  // without a parent and c without sublayers.
  c->addSublayer(a);  // a is an ancestor of c
  a->addSublayer(a);
  a->addSublayer(nullptr);
  EXPECT_EQ(a->superlayer(), nullptr);
  EXPECT_TRUE(c->sublayers().empty());
  // Only b is counted; neither a itself nor the null pointer was added.
  EXPECT_EQ(a->sublayers().size(), 1u);
}

TEST_F(LayerTest, RemovingALayerHeldOnlyByItsParentIsSafe) {
  auto parent = Layer::layer();
  std::weak_ptr<Layer> weak;
  {
    auto child = Layer::layer();
    child->addSublayer(Layer::layer());
    parent->addSublayer(child);
    weak = child;
  }
  // The temporary from lock() keeps the child alive while its parent drops it. It dies at the end
  // of this statement, so the weak pointer is expired on the next line.
  weak.lock()->removeFromSuperlayer();
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(parent->sublayers().empty());

  // A sublayer outliving its parent forgets it.
  auto child = Layer::layer();
  {
    auto shortLived = Layer::layer();
    shortLived->addSublayer(child);
  }
  EXPECT_EQ(child->superlayer(), nullptr);
  // With no parent left, this call has nothing to do and must just return.
  child->removeFromSuperlayer();
}

TEST_F(LayerTest, DrawingOrderIsByZPositionTiesInInsertionOrder) {
  auto root = Layer::layer();
  std::vector<std::shared_ptr<Layer>> l;
  for (double z : {5.0, 0.0, 5.0, -1.0, 0.0}) {
    l.push_back(Layer::layer());
    l.back()->setZPosition(z);
    root->addSublayer(l.back());
  }
  // The z values by index are 5, 0, 5, -1, 0. Index 3 comes first with -1, then 1 and 4 with 0,
  // then 0 and 2 with 5; each pair keeps the order in which it was added.
  EXPECT_EQ(root->sublayersInDrawingOrder(),
            (std::vector<Layer*>{l[3].get(), l[1].get(), l[4].get(), l[0].get(), l[2].get()}));
}

// ---- Geometry ----

TEST_F(LayerTest, FrameIsDerivedFromPositionAnchorBoundsAndTransform) {
  auto layer = Layer::layer();
  layer->setBounds({0, 0, 100, 40});
  layer->setPosition({200, 100});
  // The origin is position minus anchor times size. With the default anchor at the middle that is
  // 200 - 0.5 * 100 = 150 and 100 - 0.5 * 40 = 80.
  expectRect(layer->frame(), {150, 80, 100, 40});

  // The anchor point moves the frame, not the position.
  layer->setAnchorPoint({0, 1});
  EXPECT_EQ(layer->position(), cg::Point(200, 100));
  // Anchor (0, 1) puts the position at x = 200 on one side and at y = 100 on the other, so y
  // starts at 100 - 40 = 60.
  expectRect(layer->frame(), {200, 60, 100, 40});

  // The transform applies about the anchor point and keeps the position.
  layer->setAffineTransform(cg::AffineTransform::scale(2, 0.5));
  EXPECT_EQ(layer->position(), cg::Point(200, 100));
  // The size becomes 200 by 20, and the anchor stays at (200, 100), so y starts at 100 - 20 = 80.
  expectRect(layer->frame(), {200, 80, 200, 20});
  layer->setAnchorPoint({0.5, 0.5});
  expectRect(layer->frame(), {100, 90, 200, 20});

  // The bounds origin does not move the frame.
  layer->setBounds({30, -10, 100, 40});
  expectRect(layer->frame(), {100, 90, 200, 20});
}

TEST_F(LayerTest, SettingTheFrameSetsPositionAndBoundsSize) {
  auto layer = Layer::layer();
  layer->setBounds({5, 6, 1, 1});
  layer->setAnchorPoint({1, 0.5});
  layer->setFrame({10, 20, 30, 40});
  // The position is the frame origin plus anchor times size: 10 + 1 * 30 = 40 and 20 + 0.5 * 40 =
  // 40.
  EXPECT_EQ(layer->position(), cg::Point(40, 40));
  EXPECT_EQ(layer->bounds(), cg::Rect(5, 6, 30, 40));  // the bounds origin stays
  expectRect(layer->frame(), {10, 20, 30, 40});

  // A negative size is standardised.
  layer->setFrame({10, 20, -10, -20});
  // Width -10 from x = 10 spans 0 to 10, and height -20 from y = 20 spans 0 to 20.
  expectRect(layer->frame(), {0, 0, 10, 20});
}

TEST_F(LayerTest, NonFiniteGeometryIsIgnored) {
  auto layer = Layer::layer();
  layer->setFrame({1, 2, 3, 4});
  layer->setFrame({kNaN, 0, 1, 1});
  // One bad component rejects the whole rectangle; the finite height of 1 is not taken over
  // either.
  layer->setBounds({0, 0, kInf, 1});
  layer->setPosition({kNaN, kNaN});
  layer->setAnchorPoint({kInf, 0});
  layer->setZPosition(kNaN);
  layer->setAffineTransform({kNaN, 0, 0, 1, 0, 0});
  layer->setOpacity(kNaN);
  // Zero is finite but still refused: a contents scale has to be positive.
  layer->setContentsScale(0);
  layer->setContentsScale(kInf);
  // The frame follows from bounds, position, anchor and transform together, so this one check
  // shows that none of them took a bad value.
  expectRect(layer->frame(), {1, 2, 3, 4});
  EXPECT_EQ(layer->zPosition(), 0);
  EXPECT_TRUE(layer->affineTransform().isIdentity());
  EXPECT_EQ(layer->opacity(), 1);
  EXPECT_EQ(layer->contentsScale(), 1);
}

TEST_F(LayerTest, ScaleKeyPathsReplaceTheirComponent) {
  auto layer = Layer::layer();
  layer->setAffineTransform(cg::AffineTransform::scale(3, 0));
  // No factor turns a scale of 0 into 2, so the component has to be replaced, not multiplied by
  // new over old.
  layer->setValueForKey(LayerKeys::kTransformScaleY, 2.0);
  EXPECT_EQ(layer->affineTransform(), cg::AffineTransform::scale(3, 2));
  layer->setValueForKey(LayerKeys::kTransformScaleX, 0.5);
  EXPECT_EQ(layer->affineTransform(), cg::AffineTransform::scale(0.5, 2));
  // The key without an axis sets both, whatever they were: (0.5, 2) becomes (4, 4).
  layer->setValueForKey(LayerKeys::kTransformScale, 4.0);
  EXPECT_EQ(layer->affineTransform(), cg::AffineTransform::scale(4, 4));

  // A rotated transform keeps its rotation and translation.
  const auto rotated = cg::AffineTransform::concat(cg::AffineTransform::rotation(0.5),
                                                   cg::AffineTransform::translation(7, 8));
  layer->setAffineTransform(rotated);
  layer->setValueForKey(LayerKeys::kTransformScaleX, 2.0);
  const auto& t = layer->affineTransform();
  // The x scale is the length of (a, b), here 1 along the direction of the rotation. Setting it to
  // 2 stretches that pair and leaves c and d, the y axis, alone.
  EXPECT_NEAR(t.a, 2 * std::cos(0.5), 1e-12);
  EXPECT_NEAR(t.b, 2 * std::sin(0.5), 1e-12);
  EXPECT_NEAR(t.c, rotated.c, 1e-12);
  EXPECT_NEAR(t.d, rotated.d, 1e-12);
  EXPECT_EQ(t.tx, 7);
  // Reading back has to take the length too: a alone is about 1.755, not 2.
  EXPECT_NEAR(std::get<double>(*layer->valueForKey(LayerKeys::kTransformScaleX)), 2, 1e-12);
}

TEST_F(LayerTest, PointsConvertThroughPositionsTransformsAndBoundsOrigins) {
  auto root = Layer::layer();
  root->setFrame({0, 0, 400, 400});
  auto a = Layer::layer();
  a->setFrame({100, 50, 100, 100});
  a->setBounds({10, 0, 100, 100});  // content shifted left by 10
  auto b = Layer::layer();
  b->setAnchorPoint({0, 0});
  b->setPosition({20, 20});
  b->setBounds({0, 0, 10, 10});
  b->setAffineTransform(cg::AffineTransform::scale(2, 2));
  root->addSublayer(a);
  a->addSublayer(b);

  const cg::Point p = b->convertPointToLayer({5, 5}, root.get());
  // Scaling takes (5, 5) to (10, 10), and b's position moves it to (30, 30) in a. Subtracting a's
  // bounds origin (10, 0) and adding its frame origin (100, 50) gives (120, 80).
  EXPECT_NEAR(p.x, 100 + (20 - 10) + 10, 1e-9);
  EXPECT_NEAR(p.y, 50 + 20 + 10, 1e-9);
  const cg::Point back = b->convertPointFromLayer(p, root.get());
  EXPECT_NEAR(back.x, 5, 1e-9);
  EXPECT_NEAR(back.y, 5, 1e-9);
  // The conversion ends in a's own coordinates, so a's bounds origin is not subtracted here.
  expectRect(b->convertRectToLayer({0, 0, 10, 10}, a.get()), {20, 20, 20, 20});
}

// ---- Content drawing ----

class RecordingDelegate : public LayerDelegate {
 public:
  // Fills the whole bounds because a drawing that leaves its image clear keeps no contents. The
  // bounds are copied at the time of the call, so later changes to the layer do not alter the
  // record.
  void drawLayerInContext(Layer& layer, cg::Context& context) override {
    drawn.push_back(&layer);
    boundsSeen.push_back(layer.bounds());
    context.setFillColor(cg::Color::redColor());
    context.fillRect(layer.bounds());
  }
  std::vector<Layer*> drawn;
  std::vector<cg::Rect> boundsSeen;
};

TEST_F(LayerTest, DelegateDrawsTheLayersThatNeedDisplayAndIsHeldWeakly) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto root = Layer::layer(), a = Layer::layer(), b = Layer::layer();
  // The braces hold copies of the shared pointers, but these point to the same three layers, so
  // the settings reach root, a and b.
  for (auto& l : {root, a, b}) {
    l->setDelegate(delegate);
    l->setFrame({0, 0, 10, 10});
  }
  root->addSublayer(a);
  a->addSublayer(b);
  EXPECT_FALSE(root->needsDisplay());  // nothing is drawn until asked

  b->setNeedsDisplay();
  root->setNeedsDisplay();
  root->displayIfNeeded();
  // The pass reaches b through a, which is not marked and so is not drawn. A parent is drawn
  // before its descendants.
  EXPECT_EQ(delegate->drawn, (std::vector<Layer*>{root.get(), b.get()}));
  EXPECT_FALSE(b->needsDisplay());
  ASSERT_TRUE(b->contents());
  EXPECT_EQ(b->contents()->pixelWidth(), 10);

  delegate->drawn.clear();
  root->displayIfNeeded();
  EXPECT_TRUE(delegate->drawn.empty());

  // The layer does not keep its delegate.
  std::weak_ptr<RecordingDelegate> weak = delegate;
  delegate.reset();
  EXPECT_TRUE(weak.expired());
  // With the delegate gone the layer still goes through a display and loses its mark, or it would
  // be asked to draw again on each pass.
  a->setNeedsDisplay();
  a->displayIfNeeded();
  EXPECT_FALSE(a->needsDisplay());
  EXPECT_FALSE(a->contents());  // nothing drawn: no image kept
}

TEST_F(LayerTest, ContentIsDrawnAtTheContentsScaleInBoundsCoordinates) {
  class Probe : public Layer {
   public:
    void drawInContext(cg::Context& context) override {
      ctm = context.ctm();
      context.setFillColor(cg::Color::blueColor());
      context.fillRect({20, 10, 5, 5});  // the bounds' top-left corner
    }
    cg::AffineTransform ctm;
  };
  auto layer = std::make_shared<Probe>();
  layer->setBounds({20, 10, 30, 20});
  layer->setContentsScale(2);
  layer->display();
  ASSERT_TRUE(layer->contents());
  // Pixels are points times scale: 30 * 2 = 60 wide and 20 * 2 = 40 high.
  EXPECT_EQ(layer->contents()->pixelWidth(), 60);
  EXPECT_EQ(layer->contents()->pixelHeight(), 40);
  EXPECT_TRUE(testing::pixelNear(*layer->contents(), 1, 1, testing::kBlue));
  EXPECT_TRUE(testing::pixelNear(*layer->contents(), 8, 8, testing::kNone));
}

// A layer that leaves its image clear hands it on to the next layer of that size: nothing it drew
// before may show there, not even in the last, partly covered row of pixels. The second layer's
// small drawing is kept as an image of its ink only, read where it was drawn.
TEST_F(LayerTest, AnImageALayerLeftClearServesTheNextLayerClear) {
  class Painter : public Layer {
   public:
    // Replaceable between displays, so one layer can draw something first and nothing later. It
    // must be set before display(), since calling an empty std::function throws.
    std::function<void(cg::Context&)> paint;
    void drawInContext(cg::Context& context) override { paint(context); }
  };
  // At scale 1 the half point leaves the last row of pixels, from 299 to 300, only half covered.
  const cg::Rect bounds{0, 0, 400, 299.5};
  auto first = std::make_shared<Painter>();
  first->setBounds(bounds);
  first->paint = [&](cg::Context& c) {
    c.setFillColor(cg::Color::redColor());
    c.fillRect(bounds);
  };
  first->display();
  ASSERT_TRUE(first->contents());
  // Drawing nothing leaves the image clear, so the red contents from before are dropped, not kept.
  first->paint = [](cg::Context&) {};
  first->display();
  EXPECT_FALSE(first->contents());

  auto second = std::make_shared<Painter>();
  second->setBounds(bounds);
  second->paint = [](cg::Context& c) {
    c.setFillColor(cg::Color::blueColor());
    c.fillRect({0, 0, 2, 2});
    // The two squares together span 202 by 152 points, which is why the image kept can be narrower
    // than the 400 of the bounds.
    c.fillRect({200, 150, 2, 2});
  };
  second->display();
  ASSERT_TRUE(second->contents());
  EXPECT_LT(second->contents()->pixelWidth(), 400);
  for (const cg::Point p : {cg::Point{1, 1}, cg::Point{201.5, 151.5}})
    EXPECT_EQ(second->contentsPixelAt(p), 0xff0000ffu) << p.x;
  // At y = 100 the first two samples lie inside the span of the ink but between the squares, the
  // other two outside it. At y = 299.2 all four fall in the half-covered row, where red left by
  // the first layer would show.
  for (double x : {0.5, 20.5, 300.5, 399.5}) {
    EXPECT_EQ(second->contentsPixelAt({x, 299.2}), 0u) << x;
    EXPECT_EQ(second->contentsPixelAt({x, 100}), 0u) << x;
  }
}

TEST_F(LayerTest, EmptyOrHugeBoundsDrawNothingAndKeepNoContent) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto layer = Layer::layer();
  layer->setDelegate(delegate);
  // Two million points on one side is refused outright, unlike the 200,000 a side of the next
  // test, which is drawn at a lower scale.
  for (cg::Rect bounds : {cg::Rect(0, 0, 0, 10), cg::Rect(0, 0, 10, 0), cg::Rect(0, 0, 2e6, 1)}) {
    layer->setBounds(bounds);
    layer->display();
    EXPECT_FALSE(layer->contents());
  }
  EXPECT_TRUE(delegate->drawn.empty());

  // Large but drawable content is drawn at a lower scale rather than refused.
  layer->setBounds({0, 0, 20000, 10});
  layer->setContentsScale(2);
  layer->display();
  ASSERT_TRUE(layer->contents());
  // Scale 2 would need 40,000 pixels; to fit 16,384 the scale has to fall to about 0.82 or less.
  EXPECT_LE(layer->contents()->pixelWidth(), 16384);
  // The one call is from this last display; the three refused bounds never reached the delegate.
  EXPECT_EQ(delegate->drawn.size(), 1u);
}

// A huge frame (a chart of 200,000 points a side at scale 2) would take the largest image for
// every layer: together they stay within a bound, each drawn at a lower scale, none left out.
TEST_F(LayerTest, HugeLayersTogetherKeepBoundedBackingAtALowerScale) {
  auto delegate = std::make_shared<RecordingDelegate>();
  std::vector<std::shared_ptr<Layer>> layers;
  double bytes = 0;
  for (int i = 0; i < 8; ++i) {
    auto layer = Layer::layer();
    layer->setDelegate(delegate);
    layer->setBounds({0, 0, 2e5, 2e5});
    layer->setContentsScale(2);
    layer->display();
    ASSERT_TRUE(layer->contents()) << i;
    const auto& image = *layer->contents();
    EXPECT_GE(image.pixelWidth(), 256) << i;
    EXPECT_TRUE(testing::pixelNear(image, image.pixelWidth() / 2.0, image.pixelHeight() / 2.0,
                                   testing::kRed))
        << i;
    bytes += 4.0 * image.pixelWidth() * image.pixelHeight();
    // Keeps the layer and its image alive, so that all eight count against the bound at the same
    // time.
    layers.push_back(layer);
  }
  // At 4 bytes a pixel, a single image of 16384 by 16384 would take 1 GiB. Sharing 260 MiB among
  // eight leaves each about 32 MiB on average, roughly 2,900 pixels a side.
  EXPECT_LE(bytes, 260.0 * 1024 * 1024);
  // Letting one go leaves room for the next at a higher scale again.
  const double last = layers.back()->contents()->pixelWidth();
  // The vector holds the last reference, so this frees the first layer and its image. The last
  // layer must then draw again to make use of the room.
  layers.front().reset();
  layers.back()->setNeedsDisplay();
  layers.back()->display();
  EXPECT_GT(layers.back()->contents()->pixelWidth(), last);
}

TEST_F(LayerTest, BoundsChangeRedrawsOnlyWhenAskedTo) {
  auto layer = Layer::layer();
  layer->setBounds({0, 0, 10, 10});
  EXPECT_FALSE(layer->needsDisplay());
  layer->setNeedsDisplayOnBoundsChange(true);
  layer->setBounds({0, 0, 10, 10});  // unchanged
  EXPECT_FALSE(layer->needsDisplay());
  layer->setBounds({0, 0, 10, 20});
  EXPECT_TRUE(layer->needsDisplay());
}

// The display pass runs after layout in the same turn, so what drawing records is current once
// the loop is idle.
TEST_F(LayerTest, DisplayPassRunsAfterLayoutInTheSameTurn) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto root = Layer::layer();
  root->setFrame({0, 0, 50, 50});
  auto surface = Layer::layer();
  surface->setDelegate(delegate);
  surface->setNeedsDisplayOnBoundsChange(true);
  root->addSublayer(surface);
  auto compositor = Compositor::create(root);

  int layouts = 0;
  loop().addObserver(ns::RunLoopStage::kLayout, [&] {
    // Changes the frame in the first layout only. The new bounds mark the surface for display, and
    // this happens after the turn has begun, so a display pass ahead of layout would miss it.
    if (layouts++ == 0) surface->setFrame({0, 0, 40, 30});
  });
  loop().wakeUp();
  EXPECT_TRUE(loop().runUntilIdle());
  // Exactly one draw, at the new size: the surface was not drawn with its empty bounds first, nor
  // a second time afterwards.
  ASSERT_EQ(delegate->boundsSeen.size(), 1u);
  EXPECT_EQ(delegate->boundsSeen[0], cg::Rect(0, 0, 40, 30));
  // A second layout turn is accepted, but drawing must not keep asking for more.
  EXPECT_LE(layouts, 2);
}

// ---- Properties by key ----

TEST_F(LayerTest, CustomPropertySetRedrawsAndUnknownKeysAreStored) {
  auto layer = std::make_shared<RatioLayer>();
  layer->setBounds({0, 0, 4, 4});
  layer->setAnimationRatio(0.3f);
  EXPECT_TRUE(layer->needsDisplay());
  layer->display();
  // Setting by key goes through the property's own setter, so its range check holds here too: -0.5
  // leaves 0.3 in place, while 0 below is accepted.
  layer->setValueForKey(RatioLayer::kRatio, -0.5);  // rejected by the setter
  EXPECT_FLOAT_EQ(layer->animationRatio(), 0.3f);
  layer->setValueForKey(RatioLayer::kRatio, 0.0);
  EXPECT_FLOAT_EQ(layer->animationRatio(), 0.0f);

  layer->setValueForKey("somethingElse", cg::Rect(1, 2, 3, 4));
  EXPECT_EQ(std::get<cg::Rect>(*layer->valueForKey("somethingElse")), cg::Rect(1, 2, 3, 4));
  // A key that was never set gives an empty optional, so the result has to be tested before it is
  // dereferenced as above.
  EXPECT_FALSE(layer->valueForKey("missing"));
  // A value of the wrong kind for a geometry key changes nothing.
  layer->setValueForKey(LayerKeys::kPositionX, cg::Rect());
  EXPECT_EQ(layer->position(), cg::Point(0, 0));
}

TEST_F(LayerTest, ActionsAndTransactionsAreStoredAndChangeNothing) {
  auto layer = Layer::layer();
  Transaction::begin();
  Transaction::setDisableActions(true);
  Layer::ActionTable actions;
  // The value is empty but the key still counts as an entry, which gives the size of 2 checked
  // below.
  actions["bounds"] = std::any();
  actions["contents"] = std::any();
  layer->setActions(actions);
  layer->setFrame({0, 0, 10, 10});
  Transaction::begin();
  EXPECT_TRUE(Transaction::disableActions());  // nested transactions inherit
  Transaction::commit();
  Transaction::commit();
  // Two begins are already matched by two commits. This third one must not take the depth below 0,
  // which as an unsigned value would wrap to a huge number.
  Transaction::commit();  // unbalanced: nothing happens
  EXPECT_FALSE(Transaction::disableActions());
  EXPECT_EQ(Transaction::depth(), 0u);
  EXPECT_EQ(layer->actions().size(), 2u);
  EXPECT_FALSE(layer->hasAnimations());
  // With no animation running, the presented frame is the one just set, with no step in between.
  expectRect(layer->presentation().frame(), {0, 0, 10, 10});
}

}  // namespace
}  // namespace plat::ca
