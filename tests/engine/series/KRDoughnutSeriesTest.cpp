// Doughnut series and ring slices: the radii, hit tests in the ring and across
// the turn, coefficients at and beyond their ends, the explode offset applied
// once, and the ring's animation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/KRAnimationLayer.h"
#include "engine/series/KRDoughnutSegment.h"
#include "engine/series/KRDoughnutSeries.h"
#include "platform/animation/Animation.h"
#include "platform/animation/TimingFunction.h"
#include "tests/engine/series/AccumulationTestSupport.h"

namespace kr {
namespace {

using plat::cg::Point;

constexpr double kRingPi = std::numbers::pi;

const KRDoughnutSegment& ring(const KRSeries& series, std::size_t k) {
  return dynamic_cast<const KRDoughnutSegment&>(*series.segments().at(k));
}

// A point at the angle and distance from the centre, in chart-view points.
Point ringPoint(const KRCircularSeries& series, Point centre, double angle, double distance) {
  return {series.layerFrame().origin.x + centre.x + distance * std::cos(angle),
          series.layerFrame().origin.y + centre.y + distance * std::sin(angle)};
}

TEST(KRDoughnutSeriesRadiusTest, RingRunsFromTheHoleToTheRim) {
  auto series = std::make_shared<KRDoughnutSeries>();
  series->setLayerFrame({0, 0, 300, 200});
  float outer = 0, inner = 0;
  Point centre;
  series->calculateRadiusInnerRadiusAndCenterPointWithExplode(outer, inner, centre, true);
  EXPECT_NEAR(outer, 80, 1e-4);
  EXPECT_NEAR(inner, 32, 1e-4);
  EXPECT_EQ(centre, Point(150, 100));
  // Coefficients beyond their ends are clamped for the radii.
  series->setCircularCoefficient(1.5f);
  series->setDoughnutCoefficient(-1);
  series->calculateRadiusInnerRadiusAndCenterPointWithExplode(outer, inner, centre, false);
  EXPECT_NEAR(outer, 100, 1e-4);
  EXPECT_EQ(inner, 0);
}

class KRDoughnutSeriesTest : public testing::AccumulationChartTest {};

TEST_F(KRDoughnutSeriesTest, HitsOnlyStrictlyInsideTheRing) {
  // Slices 0..π/2, π/2..3π/2 and 3π/2..2π.
  auto series = load<KRDoughnutSeries>({1, 2, 1});
  const Point c = series->center();
  const plat::cg::Size size = series->layerFrame().size;
  const double outer = std::min(size.width / 2, size.height / 2) * series->circularCoefficient();
  const double inner = outer * series->doughnutCoefficient();
  const double a = 3 * kRingPi / 4;
  EXPECT_EQ(series->dataPointIndexAtPoint(ringPoint(*series, c, a, (inner + outer) / 2)), 1);
  for (double d : {0.0, inner / 2, outer + 1}) {
    EXPECT_GT(series->dataPointIndexAtPoint(ringPoint(*series, c, a, d)), 3) << d;
  }
  // Just either side of the circles.
  EXPECT_GT(series->dataPointIndexAtPoint(ringPoint(*series, c, kRingPi, outer + 0.01)), 3);
  EXPECT_EQ(series->dataPointIndexAtPoint(ringPoint(*series, c, kRingPi, outer - 0.01)), 1);
  EXPECT_GT(series->dataPointIndexAtPoint(ringPoint(*series, c, kRingPi, inner - 0.01)), 3);
  EXPECT_EQ(series->dataPointIndexAtPoint(ringPoint(*series, c, kRingPi, inner + 0.01)), 1);
}

TEST_F(KRDoughnutSeriesTest, CoefficientAtItsEnds) {
  auto series =
      load<KRDoughnutSeries>({1, 1}, [](KRDoughnutSeries& s) { s.setDoughnutCoefficient(0); });
  const Point c = series->center();
  // No hole: every point inside the circle but the centre hits.
  EXPECT_EQ(series->dataPointIndexAtPoint(ringPoint(*series, c, 1, 2)), 0);
  EXPECT_GT(series->dataPointIndexAtPoint(ringPoint(*series, c, 0, 0)), 2);

  // No ring: nothing is hit and nothing filled.
  series->setDoughnutCoefficient(1);
  settle();
  EXPECT_EQ(ring(*series, 0).innerRadius(), ring(*series, 0).radius());
  const double r = ring(*series, 0).radius();
  for (double d : {r * 0.5, r * 0.99}) {
    EXPECT_GT(series->dataPointIndexAtPoint(ringPoint(*series, c, 1, d)), 2) << d;
  }
  const auto image = snapshot();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelAtPoint(ringPoint(*series, c, 1, r * 0.5)), 0xffffffffu);
}

TEST_F(KRDoughnutSeriesTest, TapBelowTheFirstSliceIsTestedATurnLater) {
  // The first slice starts near 1 radian and the last ends past a turn.
  auto series = load<KRDoughnutSeries>({1, 1, 1}, [](KRDoughnutSeries& s) {
    s.setStartAngle(57);
    s.setEndAngle(417);
  });
  ASSERT_GT(ring(*series, 2).endAngle(), 6.283f);
  const Point c = series->center();
  const double middle = (ring(*series, 0).radius() + ring(*series, 0).innerRadius()) / 2;
  EXPECT_EQ(series->dataPointIndexAtPoint(ringPoint(*series, c, 0.5, middle)), 2);
}

TEST_F(KRDoughnutSeriesTest, ExplodedRingSliceMovesOutOnce) {
  auto series = load<KRDoughnutSeries>({1, 1}, [](KRDoughnutSeries& s) { s.setExplodeIndex(0); });
  const auto& moved = ring(*series, 0);
  // Slice 0 spans 0..π: it moves straight down by the explode radius.
  EXPECT_NEAR(moved.center().x, series->center().x, 1e-4);
  EXPECT_NEAR(moved.center().y - series->center().y, series->explodeRadius(), 1e-4);
  EXPECT_EQ(ring(*series, 1).center(), series->center());
}

TEST_F(KRDoughnutSeriesTest, RingsAnimateTheirRatioAndSweep) {
  auto series = load<KRDoughnutSeries>({1, 3}, [](KRDoughnutSeries& s) {
    s.setEnableAnimation(true);
    s.setAnimationDuration(0.4);
  });
  auto segment = series->segments()[0];
  segment->setEnableAnimation(true);
  segment->setAnimationDuration(0.4);
  const auto animation =
      std::dynamic_pointer_cast<plat::ca::BasicAnimation>(series->animationForSegment(*segment));
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->keyPath(), KRAnimationLayer::kAnimationRatioKey);
  EXPECT_EQ(animation->duration(), 0.4);
  EXPECT_EQ(animation->timingFunction(), plat::ca::TimingFunction::easeOut());
  loop.loop().advance(1);
  settle();
  EXPECT_FALSE(ring(*series, 1).isSweeping());
  EXPECT_FALSE(ring(*series, 1).actualAnimationLayer());
  const auto image = snapshot();
  ASSERT_TRUE(image);
  const double middle = (ring(*series, 1).radius() + ring(*series, 1).innerRadius()) / 2;
  EXPECT_NE(image->pixelAtPoint(ringPoint(*series, series->center(), 3 * kRingPi / 2, middle)),
            0xffffffffu);
  EXPECT_EQ(image->pixelAtPoint(ringPoint(*series, series->center(), 0, 0)), 0xffffffffu);
}

}  // namespace
}  // namespace kr
