/*
 * Checks that animated layer properties reach the drawing code with their in-between values. The
 * helpers record the ratio or clip rectangle at the moment of drawing, since reading the layer
 * afterwards gives the model value instead. The animated tests add a one-second animation, advance
 * a virtual clock by half, call display and look at the last recorded value.
 */
#include "engine/core/KRAnimationLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/indicators/KRChartIndicatorAnimationLayer.h"
#include "engine/indicators/KRTechnicalIndicatorSegment.h"
#include "engine/series/KRChartSegment.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "platform/animation/Animation.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/BitmapContext.h"

namespace kr {
namespace {

using plat::cg::Rect;

// Reads the surface's ratio whenever the surface draws.
class RatioReader : public plat::ca::LayerDelegate {
 public:
  void drawLayerInContext(plat::ca::Layer& layer, plat::cg::Context&) override {
    // The cast is unchecked, so this delegate may only be attached to a KRAnimationLayer.
    ratios.push_back(static_cast<KRAnimationLayer&>(layer).animationRatio());
  }
  std::vector<float> ratios;
};

class ClipSegment : public KRChartSegment {
 public:
  void drawSegment(plat::cg::Context&) override { drawnClips.push_back(clipRect()); }
  std::vector<Rect> drawnClips;
};

// Records only through the histogram hook, so an empty list means the layer drew the segment some
// other way.
class HistogramSegment : public KRTechnicalIndicatorSegment {
 public:
  void drawHistogramSegment(plat::cg::Context&) override { drawnClips.push_back(clipRect()); }
  std::vector<Rect> drawnClips;
};

TEST(KRAnimationLayerTest, RatioIgnoresNegativeValues) {
  auto layer = KRAnimationLayer::layer();
  EXPECT_EQ(layer->animationRatio(), 0);
  layer->setAnimationRatio(0.3f);
  layer->setAnimationRatio(-0.5f);
  // NaN compares false with every number, so a plain below-zero check would not catch it. The
  // earlier 0.3 must survive both bad values.
  layer->setAnimationRatio(NAN);
  EXPECT_FLOAT_EQ(layer->animationRatio(), 0.3f);
  // Zero is the boundary and is accepted, so a ratio can be put back to its start.
  layer->setAnimationRatio(0);
  EXPECT_EQ(layer->animationRatio(), 0);
  EXPECT_TRUE(layer->needsDisplayForKey("animationRatio"));
  EXPECT_FALSE(layer->needsDisplayForKey("opacity"));
  EXPECT_FALSE(layer->needsDisplayForKey("bounds"));
}

TEST(KRAnimationLayerTest, AnAnimatedRatioRedrawsEveryFrame) {
  plat::ns::ScopedVirtualRunLoop loop;
  auto layer = KRAnimationLayer::layer();
  auto reader = std::make_shared<RatioReader>();
  layer->setDelegate(reader);
  layer->setBounds({0, 0, 10, 10});
  auto animation = plat::ca::BasicAnimation::animationWithKeyPath("animationRatio");
  animation->setFromValue(plat::ca::AnimationValue(0.0));
  animation->setToValue(plat::ca::AnimationValue(1.0));
  animation->setDuration(1);
  layer->addAnimation(animation, "sweep");
  // The model value already sits at the end value, so a draw that ignored the animation would
  // record 1 and not 0.5.
  layer->setAnimationRatio(1);
  loop->advance(0.5);
  layer->display();
  // Stops the test here if nothing was drawn, because back() on an empty vector is undefined.
  ASSERT_FALSE(reader->ratios.empty());
  EXPECT_NEAR(reader->ratios.back(), 0.5, 0.05);
  // The model value is back after the frame.
  EXPECT_EQ(layer->animationRatio(), 1);
}

TEST(KRSegmentAnimationLayerTest, ClipRectGoesToTheSegmentAndRedraws) {
  auto segment = std::make_shared<ClipSegment>();
  auto layer = KRChartSegmentAnimationLayer::layer();
  layer->setBounds({0, 0, 20, 20});
  layer->setSegment(segment);
  // This first draw clears the pending flag, so the redraw request checked further down can only
  // come from setClipRect.
  layer->display();
  EXPECT_FALSE(layer->needsDisplay());
  layer->setClipRect({1, 2, 3, 4});
  EXPECT_EQ(segment->clipRect(), Rect(1, 2, 3, 4));
  EXPECT_TRUE(layer->needsDisplay());
  EXPECT_TRUE(layer->needsDisplayForKey("clipRect"));
  EXPECT_FALSE(layer->needsDisplayForKey("path"));
  layer->display();
  // One entry per display call: the first draw came before a clip was set and saw the zero
  // rectangle.
  EXPECT_EQ(segment->drawnClips, (std::vector<Rect>{{0, 0, 0, 0}, {1, 2, 3, 4}}));

  // Set by key, as animation frames set it.
  layer->setValueForKey("clipRect", plat::ca::AnimationValue(Rect(5, 5, 5, 5)));
  EXPECT_EQ(segment->clipRect(), Rect(5, 5, 5, 5));

  // Without a segment: nothing drawn, nothing kept.
  auto lone = KRChartSegmentAnimationLayer::layer();
  lone->setBounds({0, 0, 20, 20});
  lone->setClipRect({1, 1, 1, 1});
  plat::cg::BitmapContext bitmap({20, 20});
  // With no segment to record the draw, the layer draws straight into a bitmap and a sampled pixel
  // serves as evidence.
  lone->drawInContext(bitmap.context());
  EXPECT_EQ(bitmap.pixelAtPoint({10, 10}), 0xffffffffu);
}

TEST(KRSegmentAnimationLayerTest, IndicatorLayerDrawsTheHistogram) {
  plat::ns::ScopedVirtualRunLoop loop;
  auto segment = std::make_shared<HistogramSegment>();
  auto layer = KRChartIndicatorAnimationLayer::layer();
  layer->setBounds({0, 0, 20, 20});
  layer->setSegment(segment);
  auto animation = plat::ca::BasicAnimation::animationWithKeyPath("clipRect");
  // Grows from a flat strip on the edge at y = 20 to the full bounds. Halfway, the rectangle is
  // (0, 10, 20, 10), hence the expected height of 10.
  animation->setFromValue(plat::ca::AnimationValue(Rect(0, 20, 20, 0)));
  animation->setToValue(plat::ca::AnimationValue(Rect(0, 0, 20, 20)));
  animation->setDuration(1);
  layer->addAnimation(animation, "grow");
  loop->advance(0.5);
  layer->display();
  ASSERT_FALSE(segment->drawnClips.empty());
  EXPECT_NEAR(segment->drawnClips.back().size.height, 10, 0.5);
  EXPECT_TRUE(layer->needsDisplayForKey("clipRect"));
}

}  // namespace
}  // namespace kr
