#include "platform/animation/Compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "LayerTestSupport.h"
#include "platform/animation/Layer.h"
#include "platform/animation/ShapeLayer.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

namespace plat::ca {
namespace {

using testing::kBlack;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::kWhite;
using testing::LayerTest;
using testing::pixelNear;

class CompositorTest : public LayerTest {
 protected:
  // A white root of the size, composited at scale 2.
  std::shared_ptr<Layer> makeRoot(double w, double h) {
    root_ = testing::coloredLayer({0, 0, w, h}, cg::Color::whiteColor());
    compositor_ = Compositor::create(root_);
    size_ = {w, h};
    return root_;
  }
  std::shared_ptr<cg::Image> render(const char* name = nullptr) {
    compositor_->displayIfNeeded();
    auto image = compositor_->renderImage(size_, 2);
    if (name && image) testing::writeOutput(*image, name);
    return image;
  }

  std::shared_ptr<Layer> root_;
  std::shared_ptr<Compositor> compositor_;
  cg::Size size_;
};

class FillDelegate : public LayerDelegate {
 public:
  explicit FillDelegate(cg::ColorRef color, cg::Rect rect = {0, 0, 1e4, 1e4})
      : color_(std::move(color)), rect_(rect) {}
  void drawLayerInContext(Layer&, cg::Context& context) override {
    ++draws;
    context.setFillColor(color_);
    context.fillRect(rect_);
  }
  int draws = 0;

 private:
  cg::ColorRef color_;
  cg::Rect rect_;
};

TEST_F(CompositorTest, LayersDrawInZOrderTiesInInsertionOrder) {
  auto root = makeRoot(40, 10);
  auto red = testing::coloredLayer({0, 0, 20, 10}, cg::Color::redColor());
  auto green = testing::coloredLayer({10, 0, 30, 10}, cg::Color::greenColor());
  auto blue = testing::coloredLayer({15, 0, 20, 10}, cg::Color::blueColor());
  red->setZPosition(1);
  blue->setZPosition(1);
  root->addSublayer(red);
  root->addSublayer(green);  // z 0: below both
  root->addSublayer(blue);   // z 1 and added last: on top
  auto image = render("z_order");
  ASSERT_TRUE(image);
  EXPECT_TRUE(pixelNear(*image, 5, 5, kRed));
  EXPECT_TRUE(pixelNear(*image, 12, 5, kRed));
  EXPECT_TRUE(pixelNear(*image, 17, 5, kBlue));
  EXPECT_TRUE(pixelNear(*image, 30, 5, kBlue));
  EXPECT_TRUE(pixelNear(*image, 37, 5, kGreen));
}

TEST_F(CompositorTest, OpacityIsClampedAndAppliesToTheLayerAndItsSublayersAsOne) {
  auto root = makeRoot(40, 10);
  auto half = testing::coloredLayer({0, 0, 10, 10}, cg::Color::redColor());
  half->setOpacity(0.5);
  auto over = testing::coloredLayer({10, 0, 10, 10}, cg::Color::redColor());
  over->setOpacity(3);
  auto under = testing::coloredLayer({20, 0, 10, 10}, cg::Color::redColor());
  under->setOpacity(-1);
  auto group = Layer::layer();
  group->setFrame({30, 0, 10, 10});
  group->setOpacity(0.5);
  group->addSublayer(testing::coloredLayer({0, 0, 10, 10}, cg::Color::redColor()));
  group->addSublayer(testing::coloredLayer({0, 0, 10, 10}, cg::Color::blueColor()));
  for (auto& l : {half, over, under, group})
    root->addSublayer(l);

  auto image = render("opacity");
  EXPECT_TRUE(pixelNear(*image, 5, 5, {255, 127, 127, 255}));
  EXPECT_TRUE(pixelNear(*image, 15, 5, kRed));
  EXPECT_TRUE(pixelNear(*image, 25, 5, kWhite));
  // Blue at half strength over white: the red beneath it inside the group does not show.
  EXPECT_TRUE(pixelNear(*image, 35, 5, {127, 127, 255, 255}));
}

TEST_F(CompositorTest, MasksToBoundsClipsSublayersAndTheBorderIsDrawnInsideOnTop) {
  auto root = makeRoot(50, 50);
  auto box = testing::coloredLayer({10, 10, 20, 20}, cg::Color::greenColor());
  box->addSublayer(testing::coloredLayer({5, 5, 30, 30}, cg::Color::redColor()));
  box->setBorderColor(cg::Color::blackColor());
  box->setBorderWidth(4);
  root->addSublayer(box);

  auto open = render("mask_off");
  EXPECT_TRUE(pixelNear(*open, 33, 33, kRed));        // outside the box
  EXPECT_TRUE(pixelNear(*open, 11, 11, kBlack));      // border over the background
  EXPECT_TRUE(pixelNear(*open, 28.5, 20, kBlack));    // border over the sublayer
  EXPECT_TRUE(pixelNear(*open, 14.5, 14.5, kGreen));  // inside the border
  EXPECT_TRUE(pixelNear(*open, 20, 20, kRed));

  box->setMasksToBounds(true);
  auto clipped = render("mask_on");
  EXPECT_TRUE(pixelNear(*clipped, 33, 33, kWhite));
  EXPECT_TRUE(pixelNear(*clipped, 20, 20, kRed));

  // A border wider than half the layer covers it.
  box->setBorderWidth(30);
  EXPECT_TRUE(pixelNear(*render(), 20, 20, kBlack));
  box->setBorderWidth(-2);
  EXPECT_TRUE(pixelNear(*render(), 11, 11, kGreen));
}

TEST_F(CompositorTest, TransformAppliesAboutTheAnchorPoint) {
  auto root = makeRoot(60, 60);
  auto layer = testing::coloredLayer({0, 0, 10, 10}, cg::Color::redColor());
  layer->setAnchorPoint({0, 0});
  layer->setPosition({20, 20});
  layer->setAffineTransform(cg::AffineTransform::scale(2, 2));
  root->addSublayer(layer);
  auto image = render();
  EXPECT_TRUE(pixelNear(*image, 21, 21, kRed));
  EXPECT_TRUE(pixelNear(*image, 39, 39, kRed));
  EXPECT_TRUE(pixelNear(*image, 19, 19, kWhite));

  layer->setAnchorPoint({0.5, 0.5});  // same position: the layer now centres on it
  image = render("anchor");
  EXPECT_TRUE(pixelNear(*image, 11, 11, kRed));
  EXPECT_TRUE(pixelNear(*image, 29, 29, kRed));
  EXPECT_TRUE(pixelNear(*image, 31, 31, kWhite));
}

TEST_F(CompositorTest, BoundsOriginShiftsContentAndSublayers) {
  auto root = makeRoot(40, 10);
  auto delegate = std::make_shared<FillDelegate>(cg::Color::redColor(), cg::Rect(0, 0, 10, 10));
  auto layer = Layer::layer();
  layer->setFrame({0, 0, 20, 10});
  layer->setDelegate(delegate);
  layer->setNeedsDisplay();
  layer->addSublayer(testing::coloredLayer({10, 0, 10, 10}, cg::Color::blueColor()));
  root->addSublayer(layer);
  auto image = render();
  EXPECT_TRUE(pixelNear(*image, 5, 5, kRed));
  EXPECT_TRUE(pixelNear(*image, 15, 5, kBlue));

  // Shifting the origin by 10 moves both left by 10; content never shows outside the bounds.
  layer->setBounds({10, 0, 20, 10});
  image = render("bounds_origin");
  EXPECT_EQ(delegate->draws, 1);
  EXPECT_TRUE(pixelNear(*image, 5, 5, kBlue));
  EXPECT_TRUE(pixelNear(*image, 15, 5, kWhite));
}

// The reveal of a line series on an inversed x axis: the layer keeps its right edge and its
// bounds grow leftwards from an empty rectangle at the right edge.
TEST_F(CompositorTest, BoundsWipeRevealsContentThatStaysInPlace) {
  auto root = makeRoot(40, 10);
  auto layer = ShapeLayer::layer();
  layer->setFrame({0, 0, 40, 10});
  layer->setMasksToBounds(true);
  auto delegate = std::make_shared<FillDelegate>(cg::Color::redColor());
  layer->setDelegate(delegate);
  layer->setNeedsDisplay();
  layer->setAnchorPoint({1, 0});
  layer->setPosition({40, 0});
  auto wipe = BasicAnimation::animationWithKeyPath("bounds");
  wipe->setFromValue(cg::Rect(40, 0, 0, 10));
  wipe->setToValue(cg::Rect(0, 0, 40, 10));
  wipe->setDuration(1);
  wipe->setFillMode(FillMode::Both);
  wipe->setRemovedOnCompletion(false);
  layer->addAnimation(wipe);
  root->addSublayer(layer);

  loop().advance(0.25);
  auto image = render("wipe_quarter");
  EXPECT_TRUE(pixelNear(*image, 35, 5, kRed));
  EXPECT_TRUE(pixelNear(*image, 25, 5, kWhite));
  loop().advance(0.5);
  image = render();
  EXPECT_TRUE(pixelNear(*image, 15, 5, kRed));
  EXPECT_TRUE(pixelNear(*image, 5, 5, kWhite));
  loop().advance(1);
  EXPECT_TRUE(pixelNear(*render(), 1, 5, kRed));
}

// A column growing out of its baseline: the layer's model transform collapses it, and the
// animation (filling both ways, kept) scales it back from the bottom edge.
TEST_F(CompositorTest, ColumnGrowsFromItsBaseline) {
  auto root = makeRoot(30, 50);
  auto column = testing::coloredLayer({10, 10, 10, 30}, cg::Color::redColor());
  column->setAnchorPoint({0.5, 1});
  column->setAffineTransform(cg::AffineTransform::scale(1, 0));
  root->addSublayer(column);
  EXPECT_TRUE(pixelNear(*render(), 15, 35, kWhite));

  auto position = BasicAnimation::animationWithKeyPath("position.y");
  position->setFromValue(40.0);
  position->setToValue(40.0);
  position->setDuration(1);
  position->setFillMode(FillMode::Both);
  auto scale = BasicAnimation::animationWithKeyPath("transform.scale.y");
  scale->setFromValue(0.0);
  scale->setToValue(1.0);
  scale->setDuration(1);
  scale->setFillMode(FillMode::Both);
  auto group = AnimationGroup::animation();
  group->setAnimations({scale, position});
  group->setDuration(1);
  group->setFillMode(FillMode::Both);
  group->setRemovedOnCompletion(false);
  column->addAnimation(group);

  loop().advance(0.5);
  const cg::Rect frame = column->presentation().frame();
  EXPECT_NEAR(frame.origin.y, 25, 1e-9);
  EXPECT_NEAR(frame.size.height, 15, 1e-9);
  auto image = render("column_half");
  EXPECT_TRUE(pixelNear(*image, 15, 30, kRed));
  EXPECT_TRUE(pixelNear(*image, 15, 20, kWhite));
  loop().advance(1);
  EXPECT_TRUE(pixelNear(*render(), 15, 12, kRed));
}

TEST_F(CompositorTest, ShapeLayerDrawsOwnContentThenShapeThenSublayers) {
  auto root = makeRoot(20, 20);
  auto delegate = std::make_shared<FillDelegate>(cg::Color::redColor());
  auto shape = ShapeLayer::layer();
  shape->setFrame({0, 0, 20, 20});
  shape->setDelegate(delegate);
  shape->setNeedsDisplay();
  auto path = std::make_shared<cg::Path>();
  path->addRect({5, 5, 10, 10});
  shape->setPath(path);
  shape->setFillColor(cg::Color::greenColor());
  shape->addSublayer(testing::coloredLayer({8, 8, 4, 4}, cg::Color::blueColor()));
  root->addSublayer(shape);

  auto image = render("shape_order");
  EXPECT_TRUE(pixelNear(*image, 2, 2, kRed));
  EXPECT_TRUE(pixelNear(*image, 6, 6, kGreen));
  EXPECT_TRUE(pixelNear(*image, 10, 10, kBlue));

  // Setting the path redraws the shape, not the layer's content.
  auto moved = std::make_shared<cg::Path>();
  moved->addRect({0, 0, 4, 4});
  shape->setPath(moved);
  EXPECT_TRUE(compositor_->needsComposite());
  image = render();
  EXPECT_EQ(delegate->draws, 1);
  EXPECT_TRUE(pixelNear(*image, 2, 2, kGreen));
  EXPECT_TRUE(pixelNear(*image, 6, 6, kRed));

  // No fill is not the clear colour, though neither shows.
  shape->setFillColor(nullptr);
  EXPECT_EQ(shape->fillColor(), nullptr);
  EXPECT_TRUE(pixelNear(*render(), 2, 2, kRed));
  shape->setFillColor(cg::Color::clearColor());
  EXPECT_TRUE(cg::Color::isClearColor(shape->fillColor()));
  EXPECT_TRUE(pixelNear(*render(), 2, 2, kRed));

  // A stroke with a dash pattern; width 0 strokes nothing.
  shape->setStrokeColor(cg::Color::blackColor());
  shape->setLineWidth(2);
  shape->setLineDashPattern({100, 0});
  EXPECT_TRUE(pixelNear(*render(), 4, 2, kBlack));
  shape->setLineWidth(0);
  EXPECT_TRUE(pixelNear(*render(), 4, 2, kRed));
}

TEST_F(CompositorTest, ShapeLayerWithoutAPathShowsOnlyItsContent) {
  auto root = makeRoot(10, 10);
  auto shape = ShapeLayer::layer();
  shape->setFrame({0, 0, 10, 10});
  auto delegate = std::make_shared<FillDelegate>(cg::Color::blueColor());
  shape->setDelegate(delegate);
  shape->setNeedsDisplay();
  root->addSublayer(shape);
  EXPECT_TRUE(pixelNear(*render(), 5, 5, kBlue));
}

TEST_F(CompositorTest, CachedContentIsDrawnOnlyWhenItNeedsDisplay) {
  auto root = makeRoot(10, 10);
  auto delegate = std::make_shared<FillDelegate>(cg::Color::redColor());
  auto layer = Layer::layer();
  layer->setFrame({0, 0, 10, 10});
  layer->setDelegate(delegate);
  layer->setNeedsDisplay();
  root->addSublayer(layer);
  for (int i = 0; i < 3; ++i)
    render();
  EXPECT_EQ(delegate->draws, 1);
  layer->setPosition({6, 5});  // moving does not redraw
  EXPECT_TRUE(pixelNear(*render(), 1.5, 5, kRed));
  EXPECT_EQ(delegate->draws, 1);
  layer->setNeedsDisplay();
  render();
  EXPECT_EQ(delegate->draws, 2);
}

TEST_F(CompositorTest, ALayerThatDrawsOnCompositeKeepsNoImageAndDrawsAtEachComposite) {
  auto root = makeRoot(20, 10);
  auto delegate = std::make_shared<FillDelegate>(cg::Color::redColor(), cg::Rect{2, 0, 30, 10});
  auto layer = Layer::layer();
  layer->setFrame({5, 0, 10, 10});
  layer->setDelegate(delegate);
  layer->setDrawsOnComposite(true);
  root->addSublayer(layer);
  auto image = render();
  EXPECT_FALSE(layer->contents());
  EXPECT_FALSE(layer->needsDisplay());
  // Cut at its bounds, as an image of it would be.
  EXPECT_TRUE(pixelNear(*image, 10, 5, kRed));
  EXPECT_TRUE(pixelNear(*image, 6, 5, kWhite));
  EXPECT_TRUE(pixelNear(*image, 16, 5, kWhite));
  render();
  EXPECT_EQ(delegate->draws, 2);
  // Translucent, it shows through as one picture; in a snapshot it draws as well.
  layer->setOpacity(0.5);
  const std::uint32_t half = render()->pixelAt(20, 10);
  EXPECT_NEAR(static_cast<int>((half >> 8) & 0xff), 128, 2);
  auto snapshot = cg::Image::create(size_, 2);
  cg::Context context(snapshot);
  Compositor::renderSnapshot(*root, context, now());
  EXPECT_EQ(snapshot->pixelAt(20, 10), half);
  // Back to a cached image at the next display.
  layer->setDrawsOnComposite(false);
  render();
  EXPECT_TRUE(layer->contents());
}

TEST_F(CompositorTest, CompositeHandlerRunsOnlyWhenTheTreeChangedOrAnimates) {
  auto root = makeRoot(10, 10);
  int composites = 0;
  compositor_->setCompositeHandler([&](Compositor& c) {
    ++composites;
    auto image = cg::Image::create(size_, 1);
    cg::Context context(image);
    c.render(context);
  });
  loop().runUntilIdle();
  EXPECT_EQ(composites, 1);
  loop().advance(1);
  EXPECT_EQ(composites, 1);

  root->setBackgroundColor(cg::Color::redColor());
  loop().runUntilIdle();
  EXPECT_EQ(composites, 2);

  auto fade = BasicAnimation::animationWithKeyPath("opacity");
  fade->setFromValue(0.0);
  fade->setToValue(1.0);
  fade->setDuration(0.5);
  root->addAnimation(fade);
  loop().advance(1);
  // Every frame of the half second, and the one that ends it.
  EXPECT_GE(composites, 2 + 30);
  EXPECT_LE(composites, 2 + 32);
  const int settled = composites;
  loop().advance(1);
  EXPECT_EQ(composites, settled);
}

// ---- Custom animatable properties ----

using testing::RatioLayer;

TEST_F(CompositorTest, CustomAnimatedPropertyRedrawsEveryFrameThroughItsSetter) {
  auto root = makeRoot(10, 10);
  auto layer = std::make_shared<RatioLayer>();
  layer->setFrame({0, 0, 10, 10});
  layer->setAnimationRatio(0.25f);
  root->addSublayer(layer);
  loop().runUntilIdle();
  EXPECT_EQ(layer->seen, std::vector<float>{0.25f});  // a plain set redraws
  layer->seen.clear();

  auto a = BasicAnimation::animationWithKeyPath(std::string(RatioLayer::kRatio));
  a->setFromValue(-1.0);
  a->setToValue(1.0);
  a->setDuration(1);
  layer->addAnimation(a, "ratio");
  loop().advance(1.5);

  // One drawing per frame; the negative half was rejected (the model value shows), the rest
  // follows the animation; after the end the model value again.
  ASSERT_GE(layer->seen.size(), 60u);
  ASSERT_LE(layer->seen.size(), 63u);
  EXPECT_EQ(layer->seen[10], 0.25);
  const double atThreeQuarters = layer->seen[45];
  EXPECT_NEAR(atThreeQuarters, 0.5, 1.0 / 30);
  for (std::size_t i = 31; i + 2 < layer->seen.size(); ++i) {
    EXPECT_LT(layer->seen[i], layer->seen[i + 1]) << i;
  }
  EXPECT_EQ(layer->seen.back(), 0.25);
  EXPECT_EQ(layer->animationRatio(), 0.25);  // between drawings the model value stays
}

// A segment layer's clip rectangle is not kept by the layer: its setter hands every value to the
// segment it draws, and the segment keeps the last one.
struct Segment {
  cg::Rect clipRect;
  std::vector<cg::Rect> drawnWith;
};

class SegmentLayer : public Layer {
 public:
  static constexpr std::string_view kClipRect = "clipRect";
  std::weak_ptr<Segment> segment;
  void setClipRect(const cg::Rect& rect) {
    if (auto s = segment.lock()) s->clipRect = rect;
    didChangeValueForKey(kClipRect);
  }
  bool needsDisplayForKey(std::string_view key) const override { return key == kClipRect; }
  void setValueForKey(std::string_view key, const AnimationValue& value) override {
    if (key != kClipRect) return Layer::setValueForKey(key, value);
    if (auto* r = std::get_if<cg::Rect>(&value)) setClipRect(*r);
  }
  void drawInContext(cg::Context&) override {
    if (auto s = segment.lock()) s->drawnWith.push_back(s->clipRect);
  }
};

TEST_F(CompositorTest, AnimatedValueOfAPropertyTheLayerDoesNotKeepReachesItsSegment) {
  auto root = makeRoot(10, 10);
  auto segment = std::make_shared<Segment>();
  auto layer = std::make_shared<SegmentLayer>();
  layer->segment = segment;
  layer->setFrame({0, 0, 10, 10});
  root->addSublayer(layer);
  auto a = BasicAnimation::animationWithKeyPath(std::string(SegmentLayer::kClipRect));
  a->setFromValue(cg::Rect(0, 10, 10, 0));
  a->setToValue(cg::Rect(0, 0, 10, 10));
  a->setDuration(0.5);
  layer->addAnimation(a);
  EXPECT_FALSE(layer->valueForKey(SegmentLayer::kClipRect));
  loop().advance(1);

  ASSERT_GE(segment->drawnWith.size(), 30u);
  const cg::Rect& mid = segment->drawnWith[15];
  EXPECT_NEAR(mid.size.height, 5, 0.5);
  EXPECT_NEAR(mid.origin.y + mid.size.height, 10, 1e-9);
  // The last frame's value stays with the segment, which draws with it once the animation is over.
  EXPECT_GT(segment->clipRect.size.height, 9);
  EXPECT_EQ(segment->drawnWith.back(), segment->clipRect);
}

// ---- Snapshots
// ------------------------------------------------------------------------------------

// Antialiased, translucent and text-free content whose edges fall inside pixels.
class SceneDelegate : public LayerDelegate {
 public:
  void drawLayerInContext(Layer& layer, cg::Context& context) override {
    ++draws;
    const cg::Rect b = layer.bounds();
    context.setFillColor(cg::Color::rgba(0.9, 0.2, 0.1, 0.6));
    context.fillEllipseInRect(b.insetBy(1.3, 2.1));
    context.setStrokeColor(cg::Color::blueColor());
    context.setLineWidth(1.5);
    context.moveTo(b.minX(), b.minY());
    context.lineTo(b.maxX(), b.maxY() - 0.4);
    context.strokePath();
  }
  int draws = 0;
};

int maxChannelDifference(const cg::Image& a, const cg::Image& b) {
  int most = 0;
  for (int y = 0; y < a.pixelHeight(); ++y) {
    for (int x = 0; x < a.pixelWidth(); ++x) {
      const std::uint32_t p = a.pixelAt(x, y), q = b.pixelAt(x, y);
      for (int shift = 0; shift < 32; shift += 8) {
        const int d =
            std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff));
        // A nearly clear pixel's colour channels say little (unpremultiplied).
        if (shift < 24 && std::min(p >> 24, q >> 24) < 16) continue;
        most = std::max(most, d);
      }
    }
  }
  return most;
}

class SnapshotTest : public CompositorTest {
 protected:
  std::shared_ptr<Layer> sceneLayer(const cg::Rect& frame) {
    auto layer = Layer::layer();
    layer->setFrame(frame);
    layer->setContentsScale(2);
    layer->setDelegate(scene_);
    layer->setNeedsDisplay();
    return layer;
  }
  std::shared_ptr<cg::Image> snapshot(const char* name = nullptr) {
    auto image = cg::Image::create(size_, 2);
    cg::Context context(image);
    Compositor::renderSnapshot(*root_, context, now());
    if (name) testing::writeOutput(*image, name);
    return image;
  }
  std::shared_ptr<SceneDelegate> scene_ = std::make_shared<SceneDelegate>();
};

TEST_F(SnapshotTest, StaleLayersDrawDirectlyWithTheCompositedPixelsAndStayMarked) {
  auto root = makeRoot(80, 60);
  // Overlapping translucent content that crosses the bounds' edges, origins and sizes on whole
  // pixels, inside pixels and nearly on them, and a shifted bounds origin.
  auto a = sceneLayer({10, 5, 30.5, 20.5});
  auto b = sceneLayer({25.5, 12, 40, 30});
  b->setBounds({{-3.5, 2}, b->bounds().size});
  auto c = sceneLayer({3.3, 31.7, 20.15, 17.42});
  c->setBounds({{0.37, -1.2}, c->bounds().size});
  a->addSublayer(sceneLayer({4.1, 4.2, 10, 10.0000001}));
  root->addSublayer(a);
  root->addSublayer(b);
  root->addSublayer(c);
  const auto direct = snapshot("snapshot_direct");
  EXPECT_EQ(scene_->draws, 4);
  EXPECT_TRUE(a->needsDisplay() && b->needsDisplay() && c->needsDisplay());
  EXPECT_FALSE(a->contents() || b->contents() || c->contents());

  const auto composited = render("snapshot_composited");
  EXPECT_EQ(scene_->draws, 8);
  EXPECT_FALSE(a->needsDisplay() || b->needsDisplay() || c->needsDisplay());
  ASSERT_TRUE(a->contents() && b->contents() && c->contents());
  // Antialiased edges are blended once instead of twice: rounding, nothing more.
  EXPECT_LE(maxChannelDifference(*direct, *composited), 2);
}

TEST_F(CompositorTest, ContentBetweenDevicePixelsIsCopiedPixelForPixelAndCutAtTheBounds) {
  auto root = makeRoot(40, 20);
  // At scale 2 the bounds origin lands at device (20.5, 9.2); the black square's edges are on
  // whole device pixels (22 to 32, 10 to 20).
  auto square = Layer::layer();
  square->setFrame({10.25, 4.6, 15.3, 8});
  square->setContentsScale(2);
  auto black = std::make_shared<FillDelegate>(cg::Color::blackColor(), cg::Rect{0.75, 0.4, 5, 5});
  square->setDelegate(black);
  square->setNeedsDisplay();
  // A drawing past the bounds, which start and end in the middle of device pixels 60 and 70.
  auto band = Layer::layer();
  band->setFrame({30.25, 2, 5, 10});
  band->setContentsScale(2);
  auto everywhere = std::make_shared<FillDelegate>(cg::Color::blackColor());
  band->setDelegate(everywhere);
  band->setNeedsDisplay();
  auto holder = Layer::layer();
  holder->setFrame({0, 0, 40, 20});
  holder->addSublayer(band);
  root->addSublayer(square);
  root->addSublayer(holder);
  auto image = render("between_device_pixels");
  ASSERT_TRUE(image);
  // Crisp edges: not softened by resampling.
  for (int y : {10, 15, 19}) {
    EXPECT_EQ(image->pixelAt(21, y), 0xffffffffu) << y;
    EXPECT_EQ(image->pixelAt(22, y), 0xff000000u) << y;
    EXPECT_EQ(image->pixelAt(31, y), 0xff000000u) << y;
    EXPECT_EQ(image->pixelAt(32, y), 0xffffffffu) << y;
  }
  EXPECT_EQ(image->pixelAt(25, 9), 0xffffffffu);
  EXPECT_EQ(image->pixelAt(25, 20), 0xffffffffu);
  // The band covers half of its edge pixels (cut once, not twice) and nothing beyond them; its
  // backing holds the eleven pixels its bounds touch and reads in bounds space.
  ASSERT_TRUE(band->contents());
  EXPECT_EQ(band->contents()->pixelWidth(), 11);
  EXPECT_EQ(image->pixelAt(59, 10), 0xffffffffu);
  EXPECT_TRUE(pixelNear(*image, 30.1, 5, {128, 128, 128, 255}, 3));
  EXPECT_EQ(image->pixelAt(61, 10), 0xff000000u);
  EXPECT_TRUE(pixelNear(*image, 35.1, 5, {128, 128, 128, 255}, 3));
  EXPECT_EQ(image->pixelAt(71, 10), 0xffffffffu);
  EXPECT_EQ(band->contentsPixelAt({0.1, 5}) >> 24, 0x80u);
  EXPECT_EQ(band->contentsPixelAt({0.6, 5}), 0xff000000u);
  EXPECT_EQ(square->contentsPixelAt({0.7, 1}), 0u);
  EXPECT_EQ(square->contentsPixelAt({0.8, 1}), 0xff000000u);

  // Moved by half a pixel, it draws again where it stands; by a whole pixel, it need not.
  band->setPosition({band->position().x + 0.25, band->position().y});
  EXPECT_TRUE(band->needsDisplay());
  image = render();
  EXPECT_EQ(image->pixelAt(60, 10), 0xffffffffu);
  EXPECT_EQ(image->pixelAt(61, 10), 0xff000000u);
  EXPECT_EQ(image->pixelAt(70, 10), 0xff000000u);
  EXPECT_EQ(image->pixelAt(71, 10), 0xffffffffu);
  band->setPosition({band->position().x + 0.5, band->position().y});
  EXPECT_FALSE(band->needsDisplay());
  band->setPosition({band->position().x - 0.5, band->position().y});

  // Moved with its superlayer by a fraction of a pixel, it is not drawn again: resampled where it
  // stands now, still inside its bounds.
  holder->setPosition({holder->position().x + 0.15, holder->position().y});
  EXPECT_FALSE(band->needsDisplay());
  image = render();
  EXPECT_EQ(image->pixelAt(60, 10), 0xffffffffu);
  EXPECT_EQ(image->pixelAt(65, 10), 0xff000000u);
  EXPECT_EQ(image->pixelAt(72, 10), 0xffffffffu);
}

TEST_F(CompositorTest, DrawnContentKeepsItsPixelSizeWhenTheBoundsEndInsideAPixel) {
  // 10.25 points at scale 2 are 20.5 pixels: the backing has 21 rows, which stretched over the
  // bounds would move and blur the line near the bottom.
  auto root = makeRoot(20, 12);
  auto layer = Layer::layer();
  layer->setFrame({0, 0, 20, 10.25});
  layer->setContentsScale(2);
  auto line = std::make_shared<FillDelegate>(cg::Color::blackColor(), cg::Rect{0, 9, 20, 1});
  layer->setDelegate(line);
  layer->setNeedsDisplay();
  root->addSublayer(layer);
  const auto image = render();
  EXPECT_TRUE(pixelNear(*image, 5, 8.8, kWhite, 1));
  EXPECT_TRUE(pixelNear(*image, 5, 9.1, kBlack, 1));
  EXPECT_TRUE(pixelNear(*image, 5, 9.9, kBlack, 1));
}

TEST_F(SnapshotTest, LayersThatCompositeOtherwiseGoThroughTheirBacking) {
  struct Case {
    const char* name;
    void (*setUp)(Layer&);
  };
  const Case cases[] = {
      {"animated",
       [](Layer& l) {
         auto a = BasicAnimation::animationWithKeyPath(std::string(LayerKeys::kPositionX));
         a->setFromValue(20.0);
         a->setToValue(30.0);
         a->setDuration(1);
         l.addAnimation(a);
       }},
      {"translucent", [](Layer& l) { l.setOpacity(0.5); }},
      {"transformed", [](Layer& l) { l.setAffineTransform(cg::AffineTransform::scale(1.5, 1)); }},
      {"coarser contents scale", [](Layer& l) { l.setContentsScale(1); }},
      {"empty", [](Layer& l) { l.setBounds({}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = makeRoot(40, 40);
    auto layer = sceneLayer({10, 10, 20, 20});
    root->addSublayer(layer);
    c.setUp(*layer);
    const auto image = snapshot();
    EXPECT_FALSE(layer->needsDisplay());
    const bool drawable = !layer->bounds().isEmpty();
    EXPECT_EQ(scene_->draws, drawable ? 1 : 0);
    EXPECT_EQ(layer->contents() != nullptr, drawable);
    EXPECT_EQ(maxChannelDifference(*image, *render()), 0);
    scene_->draws = 0;
  }
}

TEST_F(SnapshotTest, DrawingThatChangesTheTreeDuringASnapshotIsSafe) {
  // The first layer's drawing takes itself and its sibling out of the tree (nothing else holds
  // them) and adds a new layer.
  class Rearranger : public LayerDelegate {
   public:
    void drawLayerInContext(Layer& layer, cg::Context& context) override {
      context.setFillColor(cg::Color::redColor());
      context.fillRect(layer.bounds());
      auto root = layer.superlayer();
      if (!root) return;
      for (const auto& sibling : std::vector<std::shared_ptr<Layer>>(root->sublayers()))
        sibling->removeFromSuperlayer();
      root->addSublayer(testing::coloredLayer({0, 0, 5, 5}, cg::Color::greenColor()));
    }
  };
  auto root = makeRoot(30, 10);
  auto rearranger = std::make_shared<Rearranger>();
  for (double x : {0.0, 10.0, 20.0}) {
    auto layer = Layer::layer();
    layer->setFrame({x, 0, 10, 10});
    layer->setContentsScale(2);
    layer->setDelegate(x == 0 ? std::static_pointer_cast<LayerDelegate>(rearranger) : scene_);
    layer->setNeedsDisplay();
    root->addSublayer(layer);
  }
  const auto image = snapshot();
  // The walk finishes the sublayers it started with; the new layer shows from the next frame.
  EXPECT_TRUE(pixelNear(*image, 7, 7, kRed));
  EXPECT_EQ(scene_->draws, 2);
  ASSERT_EQ(root->sublayers().size(), 1u);
  EXPECT_TRUE(pixelNear(*render(), 2, 2, kGreen));
}

TEST_F(SnapshotTest, ABackingKeptToItsInkCompositesWhereTheWholeOneDid) {
  // A small mark in a large layer: its backing keeps the mark (and a clear pixel round it) only.
  class Mark : public LayerDelegate {
   public:
    void drawLayerInContext(Layer& layer, cg::Context& context) override {
      const cg::Point o = layer.bounds().origin;
      context.setFillColor(cg::Color::redColor());
      context.fillEllipseInRect({o.x + 30.3, o.y + 20.6, 12.4, 9.2});
    }
  };
  struct Case {
    const char* name;
    double scale;
    cg::Point boundsOrigin;
    cg::Point frameOrigin;
  };
  for (const Case& c : {Case{"scale 1", 1, {}, {10, 10}}, Case{"scale 2", 2, {}, {10, 10}},
                        Case{"shifted bounds", 2, {-7, 5.5}, {10, 10}},
                        Case{"between pixels", 1, {0.3, 0}, {10.5, 10.25}}}) {
    SCOPED_TRACE(c.name);
    auto root = makeRoot(200, 150);
    auto mark = std::make_shared<Mark>();
    auto layer = Layer::layer();
    layer->setFrame({c.frameOrigin, {180, 130}});
    layer->setBounds({c.boundsOrigin, layer->bounds().size});
    layer->setContentsScale(c.scale);
    layer->setDelegate(mark);
    layer->setNeedsDisplay();
    root->addSublayer(layer);
    auto image = cg::Image::create(size_, c.scale);
    cg::Context context(image);
    Compositor::renderSnapshot(*root_, context, now());
    compositor_->displayIfNeeded();
    const auto composited = compositor_->renderImage(size_, c.scale);
    ASSERT_TRUE(layer->contents());
    EXPECT_LT(layer->contents()->pixelWidth(), 20 * c.scale);
    EXPECT_LE(maxChannelDifference(*image, *composited), 2);
    const cg::Point centre{c.boundsOrigin.x + 36, c.boundsOrigin.y + 25};
    EXPECT_EQ(layer->contentsPixelAt(centre), 0xffff0000u);
    EXPECT_TRUE(pixelNear(*composited, c.frameOrigin.x + 36, c.frameOrigin.y + 25, kRed));
    EXPECT_TRUE(pixelNear(*composited, c.frameOrigin.x + 28, c.frameOrigin.y + 25, kWhite));
    EXPECT_TRUE(pixelNear(*composited, c.frameOrigin.x + 36, c.frameOrigin.y + 32, kWhite));
  }
}

}  // namespace
}  // namespace plat::ca
