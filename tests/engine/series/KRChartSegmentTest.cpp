/*
 * Exercises a chart segment alone and inside a series: default values, colour with alpha, refresh
 * requests to the series, and drawing. A static draw paints straight into the context passed in,
 * while an animated one goes to a layer hung under the series' rendering surface. That layer lives
 * until its animation stops, which then resets the segment and the series. The animated tests use
 * a virtual run loop, so each test decides when time passes and when a stop arrives.
 */
#include "engine/series/KRChartSegment.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/KRAnimationLayer.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "platform/animation/Animation.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"
#include "tests/engine/series/SeriesTestSupport.h"

namespace kr {
namespace {

using plat::cg::BitmapContext;
using plat::cg::Color;
using plat::cg::Rect;
using testing::TestSegment;
using testing::TestSeries;

// A series with one segment at (20, 20), framed 100 x 100.
struct OneSegment {
  std::shared_ptr<TestSeries> series = std::make_shared<TestSeries>();
  std::shared_ptr<TestSegment> segment = std::make_shared<TestSegment>();

  OneSegment() {
    series->setLayerFrame({0, 0, 100, 100});
    segment->setSeries(series);
    segment->center = {20, 20};
    // Opaque red at alpha 1 gives the exact pixel 0xFFFF0000. The redraw test also sets these same
    // two values again to show that an unchanged value requests nothing.
    segment->setColor(Color::redColor());
    segment->setAlpha(1);
    // Drawing through the series reaches the segment by way of this list.
    series->segments().push_back(segment);
  }
};

// The duration is in seconds and decides whether the fade can finish within the time a test lets
// pass.
std::shared_ptr<plat::ca::Animation> fadeAnimation(double duration) {
  auto animation = plat::ca::BasicAnimation::animationWithKeyPath("opacity");
  animation->setFromValue(0.0);
  animation->setToValue(1.0);
  animation->setDuration(duration);
  return animation;
}

TEST(KRChartSegmentTest, StartsZeroed) {
  KRChartSegment segment;
  EXPECT_FALSE(segment.series());
  EXPECT_FALSE(segment.color());
  EXPECT_EQ(segment.alpha(), 0);
  EXPECT_EQ(segment.index(), 0);
  EXPECT_FALSE(segment.isEmpty());
  EXPECT_FALSE(segment.enableAnimation());
  EXPECT_EQ(segment.animationDuration(), 0);
  EXPECT_FALSE(segment.actualAnimationLayer());
  EXPECT_EQ(segment.segmentBounds(), Rect());
  // -1 means that the point hit no segment.
  EXPECT_EQ(segment.hitTest({0, 0}), -1);
  EXPECT_FALSE(segment.pathForSegment());
  EXPECT_TRUE(KRChartSegment::needsDisplayForKey("clipRect"));
  EXPECT_FALSE(KRChartSegment::needsDisplayForKey("bounds"));
  EXPECT_FALSE(KRChartSegment::needsDisplayForKey("color"));
}

TEST(KRChartSegmentTest, ColourWithAlpha) {
  KRChartSegment segment;
  segment.setAlpha(0.3f);
  // A colour that already carries its own alpha comes back as the same object: 0.5 stays 0.5 and
  // is not multiplied by the segment's 0.3.
  const auto translucent = Color::rgba(1, 0, 0, 0.5);
  EXPECT_EQ(segment.getColorWithAlpha(translucent), translucent);
  const auto red = segment.getColorWithAlpha(Color::redColor());
  EXPECT_EQ(red->red(), 1);
  EXPECT_FLOAT_EQ(red->alpha(), 0.3f);
  const auto grey = segment.getColorWithAlpha(Color::grey(0.4));
  // The grey colour stays in its own space, so its level is read with white() and only the alpha
  // is replaced.
  EXPECT_EQ(grey->space(), plat::cg::ColorSpaceKind::Gray);
  EXPECT_DOUBLE_EQ(grey->white(), 0.4);
  EXPECT_FLOAT_EQ(grey->alpha(), 0.3f);
  const auto pattern = Color::pattern(nullptr);
  EXPECT_EQ(segment.getColorWithAlpha(pattern), pattern);
  EXPECT_FALSE(segment.getColorWithAlpha(nullptr));
  // A later alpha is honoured although the colour is the same.
  segment.setAlpha(0.6f);
  EXPECT_FLOAT_EQ(segment.getColorWithAlpha(Color::redColor())->alpha(), 0.6f);
}

TEST(KRChartSegmentTest, ColourAndAlphaChangesRedrawTheSeries) {
  OneSegment fixture;
  auto& series = *fixture.series;
  // Cleared after the fixture's own setters have run, so that the flag reflects only the calls
  // below.
  series.setRequiredSeriesRefresh(false);
  fixture.segment->setColor(Color::redColor());  // the same object
  fixture.segment->setAlpha(1);
  EXPECT_FALSE(series.requiredSeriesRefresh());
  fixture.segment->setColor(Color::blueColor());
  EXPECT_TRUE(series.requiredSeriesRefresh());
  EXPECT_TRUE(series.seriesRenderingSurface()->needsDisplay());
  series.setRequiredSeriesRefresh(false);
  // Notifying by key takes the same path as a setter: "borderWidth" affects the picture and asks
  // for a refresh, "index" does not.
  fixture.segment->notifyObserverForKey("borderWidth");
  EXPECT_TRUE(series.requiredSeriesRefresh());
  series.setRequiredSeriesRefresh(false);
  fixture.segment->notifyObserverForKey("index");
  EXPECT_FALSE(series.requiredSeriesRefresh());
}

TEST(KRChartSegmentTest, EmptySegmentsDrawNothing) {
  OneSegment fixture;
  fixture.segment->setEmpty(true);
  BitmapContext bitmap({100, 100});
  fixture.segment->drawSegmentInContext(bitmap.context());
  // The second draw has everything an animation needs, which shows that emptiness is checked
  // before a layer is created.
  fixture.segment->setEnableAnimation(true);
  fixture.series->segmentAnimation = fadeAnimation(1);
  fixture.segment->drawSegmentInContext(bitmap.context());
  EXPECT_EQ(fixture.segment->drawCount, 0);
  EXPECT_FALSE(fixture.segment->actualAnimationLayer());
}

TEST(KRChartSegmentTest, StaticDrawingTakesTheSurfaceBounds) {
  OneSegment fixture;
  BitmapContext bitmap({100, 100});
  fixture.series->drawInContext(bitmap.context());
  EXPECT_EQ(fixture.segment->drawCount, 1);
  // The bounds are the whole 100 x 100 surface, not the area around the segment's centre.
  EXPECT_EQ(fixture.segment->segmentBounds(), (Rect{0, 0, 100, 100}));
  EXPECT_EQ(bitmap.pixelAtPoint({20, 20}), 0xFFFF0000);
}

TEST(KRChartSegmentTest, WithoutAnAnimationTheSegmentDrawsAtOnce) {
  OneSegment fixture;
  fixture.segment->setEnableAnimation(true);
  BitmapContext bitmap({100, 100});
  fixture.segment->drawSegmentInContext(bitmap.context());
  EXPECT_FALSE(fixture.segment->enableAnimation());
  EXPECT_EQ(fixture.segment->drawCount, 1);
  // The layer has been created by this point but was never attached, because the series supplied
  // no animation to run on it.
  EXPECT_FALSE(fixture.segment->actualAnimationLayer()->superlayer());
}

TEST(KRChartSegmentTest, AnimatedSegmentsDrawThroughTheirLayerUntilTheAnimationEnds) {
  // Declared before the fixture and so destroyed after it.
  plat::ns::ScopedVirtualRunLoop loop;
  OneSegment fixture;
  auto& series = *fixture.series;
  auto& segment = *fixture.segment;
  series.segmentAnimation = fadeAnimation(0.5);
  series.setEnableAnimation(true);
  segment.setEnableAnimation(true);
  BitmapContext bitmap({100, 100});
  segment.drawSegmentInContext(bitmap.context());
  // This copy keeps the layer alive after the segment drops it, so its removal from the surface
  // can still be checked at the end.
  const auto layer = segment.actualAnimationLayer();
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->superlayer(), series.seriesRenderingSurface());
  EXPECT_EQ(layer->segment().get(), &segment);
  EXPECT_TRUE(layer->masksToBounds());
  EXPECT_EQ(layer->frame(), (Rect{0, 0, 100, 100}));
  EXPECT_TRUE(layer->hasAnimations());
  EXPECT_EQ(bitmap.pixelAtPoint({20, 20}), 0xFFFFFFFF);  // not into the series' context
  EXPECT_TRUE(segment.enableAnimation());

  series.seriesRenderingSurface()->display();
  series.markerRenderingSurface()->display();
  // One second passes the end of the 0.5 second fade; running the loop until idle then delivers
  // the stop.
  loop->advance(1);
  loop->runUntilIdle();
  EXPECT_FALSE(segment.enableAnimation());
  EXPECT_FALSE(segment.actualAnimationLayer());
  EXPECT_FALSE(layer->superlayer());
  // This is the series' only segment, so its end also finishes the animation of the series.
  EXPECT_FALSE(series.needToAnimateSeries());
  EXPECT_FALSE(series.needToStopMarkerAnimation());
}

TEST(KRChartSegmentTest, TheLateStopOfAReplacedAnimationIsIgnored) {
  plat::ns::ScopedVirtualRunLoop loop;
  OneSegment fixture;
  auto& series = *fixture.series;
  auto& segment = *fixture.segment;
  // The clock is never advanced here, so a 5 second fade cannot end by itself and any stop
  // delivered belongs to the first animation.
  series.segmentAnimation = fadeAnimation(5);
  segment.setEnableAnimation(true);
  BitmapContext bitmap({100, 100});
  segment.drawSegmentInContext(bitmap.context());
  // The series stops everything and starts again before the stop is delivered.
  series.stopAnimation();
  series.animate();
  segment.drawSegmentInContext(bitmap.context());
  loop->runUntilIdle();
  // Had the old stop been taken for the new animation's, the flag would be off and the layer gone,
  // as after a normal end.
  EXPECT_TRUE(segment.enableAnimation());
  ASSERT_TRUE(segment.actualAnimationLayer());
  EXPECT_TRUE(segment.actualAnimationLayer()->superlayer());
  EXPECT_TRUE(series.needToAnimateSeries());
}

TEST(KRChartSegmentTest, AnEndedAnimationWithoutSeriesOnlyResetsTheSegment) {
  plat::ns::ScopedVirtualRunLoop loop;
  auto segment = std::make_shared<TestSegment>();
  segment->setEnableAnimation(true);
  // Called for its side effect: it creates the layer, whereas actualAnimationLayer() only reports
  // one. Without it the last check would hold from the start.
  segment->animationLayer();
  auto animation = fadeAnimation(1);
  // The callback is invoked by hand, since there is no series to supply and start an animation.
  segment->animationDidStop(*animation, true);
  EXPECT_FALSE(segment->enableAnimation());
  EXPECT_FALSE(segment->actualAnimationLayer());
}

}  // namespace
}  // namespace kr
