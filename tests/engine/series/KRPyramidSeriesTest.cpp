// Pyramid series and bands: the linear and surface layouts with gaps, a single
// point, missing values and a zero total, the quadratic, layouts redone in
// place, explode, and the hit test by outline.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/series/KRPyramidSegment.h"
#include "engine/series/KRPyramidSeries.h"
#include "tests/engine/series/AccumulationTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Point;
using test_support::kNaN;

// Top and bottom of each band as shares of the height; NaN: an empty band.
using Bands = std::vector<std::pair<double, double>>;

// The ASSERT checks leave only this helper, so after a size mismatch the calling test still goes
// on to its next statement.
void expectBands(const KRTriangularSeries& series, const Bands& expected) {
  ASSERT_EQ(series.segments().size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const auto* band = series.bandAt(static_cast<std::int64_t>(k));
    ASSERT_TRUE(band);
    // Only the first number of a pair is tested, so a NaN there is enough to mark a band as empty
    // and its position is not compared.
    if (std::isnan(expected[k].first)) {
      EXPECT_TRUE(band->isEmpty()) << k;
      continue;
    }
    EXPECT_NEAR(band->yPosition(), expected[k].first, 1e-9) << k;
    EXPECT_NEAR(band->yPosition() + band->height(), expected[k].second, 1e-9) << k;
  }
}

class KRPyramidSeriesTest : public testing::AccumulationChartTest {};

TEST_F(KRPyramidSeriesTest, BandsOfBothModes) {
  struct Case {
    const char* name;
    std::vector<double> values;
    KRPyramidMode mode;
    // A share of the height, like the band edges: 0.2 between two equal bands leaves 0.8 for them,
    // 0.4 each, so the second starts at 0.6.
    double gap;
    Bands bands;
  };
  // Linear bands share the height by value: 1 of 6 gives 1/6. In surface mode the area down from
  // the apex grows with the square of the height, so 1 of a total of 4 ends at the square root of
  // 1/4, which is 0.5. A single band gives up the gap in linear mode (1 - 0.3 = 0.7) but fills the
  // height in surface mode.
  const std::vector<Case> cases = {
      {"linear 1, 2, 3",
       {1, 2, 3},
       KRPyramidMode::Linear,
       0,
       {{0, 1.0 / 6}, {1.0 / 6, 0.5}, {0.5, 1}}},
      {"linear with gaps", {1, 1}, KRPyramidMode::Linear, 0.2, {{0, 0.4}, {0.6, 1}}},
      {"surface: areas 1 and 3 take half the height each",
       {1, 3},
       KRPyramidMode::Surface,
       0,
       {{0, 0.5}, {0.5, 1}}},
      {"a single linear band with gaps", {4}, KRPyramidMode::Linear, 0.3, {{0, 0.7}}},
      {"a single surface band", {4}, KRPyramidMode::Surface, 0.3, {{0, 1}}},
      {"a negative value by its size",
       {-1, 2, 3},
       KRPyramidMode::Linear,
       0,
       {{0, 1.0 / 6}, {1.0 / 6, 0.5}, {0.5, 1}}},
      {"a missing value takes no height",
       {1, kNaN, 1},
       KRPyramidMode::Linear,
       0,
       {{0, 0.5}, {kNaN, kNaN}, {0.5, 1}}},
      {"a zero total", {0, 0}, KRPyramidMode::Linear, 0, {{0, 0}, {0, 0}}},
      {"a zero surface total", {0, kNaN}, KRPyramidMode::Surface, 0, {{0, 0}, {kNaN, kNaN}}},
  };
  for (const auto& c : cases) {
    // Failures in expectBands name only the band index, so the trace adds which case was running.
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the series and points of the case before are emptied first.
    source->seriesList.clear();
    source->points.clear();
    auto series = load<KRPyramidSeries>(c.values, [&](KRPyramidSeries& s) {
      s.setPyramidMode(c.mode);
      s.setGapRatio(c.gap);
    });
    expectBands(*series, c.bands);
  }
}

TEST_F(KRPyramidSeriesTest, CornersWidenFromTheApexAndExplodedBandsMoveRight) {
  auto series = load<KRPyramidSeries>({1, 2, 3}, [](KRPyramidSeries& s) { s.setExplodeIndex(1); });
  const plat::cg::Size size = series->layerFrame().size;
  const auto* top = series->bandAt(0);
  EXPECT_NEAR(top->topLeftPoint().x, size.width / 2, 1e-9);
  EXPECT_NEAR(top->topRightPoint().x, size.width / 2, 1e-9);
  const auto* bottom = series->bandAt(2);
  EXPECT_NEAR(bottom->bottomLeftpoint().x, 0, 1e-9);
  EXPECT_NEAR(bottom->bottomRightPoint().x, size.width, 1e-9);
  EXPECT_NEAR(bottom->bottomLeftpoint().y, size.height, 1e-9);
  // The middle band: shifted right by 40, its shape kept.
  const auto* middle = series->bandAt(1);
  // At share t of the height the outline is t times the full width and centred, so its left edge
  // lies at width * (1 - t) / 2; this band starts at t = 1/6.
  EXPECT_NEAR(middle->topLeftPoint().x, size.width * (1 - 1.0 / 6) / 2 + 40, 1e-9);
  EXPECT_NEAR(middle->topRightPoint().x - middle->topLeftPoint().x, size.width / 6, 1e-9);
  // Hit by its outline: the shifted band, not where it was.
  const Point origin = series->layerFrame().origin;
  // A third of the way down lies in the middle band (1/6 to 1/2), where the outline reaches width
  // / 6 to each side of its centre. The two probes tell the shifted band from the unshifted one
  // only while width / 6 is between 30 and 70.
  const double y = origin.y + size.height / 3;
  EXPECT_EQ(series->dataPointIndexAtPoint({origin.x + size.width / 2 + 40 + 30, y}), 1);
  // A miss comes back as a number above 3, beyond the band indexes 0 to 2.
  EXPECT_GT(series->dataPointIndexAtPoint({origin.x + size.width / 2 - 30, y}), 3);
  // Inside the layer's rectangle, but beside the narrow apex.
  EXPECT_GT(series->dataPointIndexAtPoint({origin.x + 5, origin.y + 5}), 3);
}

TEST_F(KRPyramidSeriesTest, ModeGapAndExplodeChangesReachTheExistingBands) {
  auto series = load<KRPyramidSeries>({1, 3});
  // Kept to show by its address that the mode change lays out the same segment again instead of
  // replacing it.
  const auto* first = series->segments()[0].get();
  series->setPyramidMode(KRPyramidMode::Surface);
  EXPECT_EQ(series->segments()[0].get(), first);
  expectBands(*series, {{0, 0.5}, {0.5, 1}});
  series->setPyramidMode(KRPyramidMode::Linear);
  series->setGapRatio(0.2);
  // The gap leaves 0.8: a quarter of it is 0.2 for the first band, and the other 0.6 runs from 0.4
  // to 1.
  expectBands(*series, {{0, 0.2}, {0.4, 1}});
  // explodeAll reaches the bands at once, and explodeIndex then wins.
  series->setExplodeAll(true);
  EXPECT_TRUE(series->bandAt(0)->isExploded());
  EXPECT_TRUE(series->bandAt(1)->isExploded());
  series->setExplodeIndex(1);
  EXPECT_FALSE(series->bandAt(0)->isExploded());
  EXPECT_TRUE(series->bandAt(1)->isExploded());
  // A gap ratio that is not a number reads as none.
  series->setGapRatio(kNaN);
  expectBands(*series, {{0, 0.25}, {0.25, 1}});
}

TEST(KRPyramidSeriesQuadraticTest, RootsAndSurfaceHeights) {
  // Starting at 7 makes a root that was set to 0 differ from one left untouched.
  double r1 = 7, r2 = 7;
  EXPECT_FALSE(
      KRPyramidSeries::solveQuadraticEquationWithABValueCValueRoot1AndRoot2(0, 0, 1, r1, r2));
  EXPECT_EQ(r1, 0);
  // With a = 0 the equation is linear, 2x - 4 = 0, and its one solution goes into both roots.
  EXPECT_TRUE(
      KRPyramidSeries::solveQuadraticEquationWithABValueCValueRoot1AndRoot2(0, 2, -4, r1, r2));
  EXPECT_EQ(r1, 2);
  EXPECT_EQ(r2, 2);
  // The discriminant is 0 - 4 = -4, so there is no real root.
  EXPECT_FALSE(
      KRPyramidSeries::solveQuadraticEquationWithABValueCValueRoot1AndRoot2(1, 0, 1, r1, r2));
  EXPECT_FALSE(
      KRPyramidSeries::solveQuadraticEquationWithABValueCValueRoot1AndRoot2(1, kNaN, 1, r1, r2));
  // (x + 3)(x - 1) = 0, with the smaller root first.
  EXPECT_TRUE(
      KRPyramidSeries::solveQuadraticEquationWithABValueCValueRoot1AndRoot2(1, 2, -3, r1, r2));
  EXPECT_EQ(r1, -3);
  EXPECT_EQ(r2, 1);
  // The height h solves h * h + 2 * y * h = surface: from y = 0 a surface of 4 needs 2, and from y
  // = 1 a surface of 3 needs 1, as 1 + 2 = 3. A negative surface at y = 0 has no real solution and
  // gives NaN.
  EXPECT_EQ(KRPyramidSeries::getSurfaceHeightWithYValueAndSurface(0, 4), 2);
  EXPECT_EQ(KRPyramidSeries::getSurfaceHeightWithYValueAndSurface(1, 3), 1);
  EXPECT_TRUE(std::isnan(KRPyramidSeries::getSurfaceHeightWithYValueAndSurface(0, -4)));
}

}  // namespace
}  // namespace kr
