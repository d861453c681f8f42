// Pie series and slices: angles from the values over the arc, the total of 0,
// explode settings and the explode tap, re-angling, hit tests across the turn,
// and the sweep under the virtual clock.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/KRChartColorModel.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KRDoughnutSeries.h"
#include "engine/series/KRPieSegment.h"
#include "engine/series/KRPieSeries.h"
#include "platform/graphics/Path.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TouchScript.h"
#include "tests/engine/series/AccumulationTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Point;
using test_support::kNaN;
using testing::RecordingSeries;

constexpr double kPi = std::numbers::pi;
// Angles are single precision, and the arc's reduction by a turn is too.
constexpr double kAngleTolerance = 1e-4;

// An index past the last segment or a segment of another type throws here, so a test fails at this
// call instead of reading the wrong object.
const KRPieSegment& slice(const KRSeries& series, std::size_t k) {
  return dynamic_cast<const KRPieSegment&>(*series.segments().at(k));
}

// A point at the angle and the share of the radius from the slice centre, in
// chart-view points.
Point aroundCentre(const KRCircularSeries& series, Point centre, double angle, double distance) {
  // Slice centres are in the series layer's coordinates while hit tests, taps and snapshots take
  // chart-view points, so the layer's origin is added. As y grows downwards, a growing angle turns
  // clockwise on the screen: π/2 lies below the centre and 3π/2 above it.
  return {series.layerFrame().origin.x + centre.x + distance * std::cos(angle),
          series.layerFrame().origin.y + centre.y + distance * std::sin(angle)};
}

class KRPieSeriesTest : public testing::AccumulationChartTest {};

TEST_F(KRPieSeriesTest, SlicesSpreadOverTheArcByAbsoluteValue) {
  struct Case {
    const char* name;
    std::vector<double> values;
    // Degrees, whereas the expected slices below are in radians.
    std::int64_t start, end;
    // Start and end angle of each slice; NaN: an empty slice.
    std::vector<std::pair<double, double>> slices;
  };
  // The arc is the difference of the two angles with whole turns taken off, except that a
  // difference of whole turns counts as one full circle. So 540 leaves 180 degrees and two equal
  // values get 90 each, while 720 and 3600 are drawn as 360.
  const std::vector<Case> cases = {
      {"1, 1, 2 over the full circle",
       {1, 1, 2},
       0,
       360,
       {{0, kPi / 2}, {kPi / 2, kPi}, {kPi, 2 * kPi}}},
      {"the other way round",
       {1, 1, 2},
       360,
       0,
       {{3 * kPi / 2, 2 * kPi}, {kPi, 3 * kPi / 2}, {0, kPi}}},
      {"0 to 540 is a half circle", {1, 1}, 0, 540, {{0, kPi / 2}, {kPi / 2, kPi}}},
      {"0 to 720 is a full circle", {1, 1}, 0, 720, {{0, kPi}, {kPi, 2 * kPi}}},
      {"many turns reduce to the remainder", {1}, 0, 3600, {{0, 2 * kPi}}},
      {"a negative value sweeps by its size",
       {-1, 1, 2},
       0,
       360,
       {{0, kPi / 2}, {kPi / 2, kPi}, {kPi, 2 * kPi}}},
      {"a missing value leaves no gap",
       {1, kNaN, 1},
       0,
       360,
       {{0, kPi}, {kNaN, kNaN}, {kPi, 2 * kPi}}},
      {"a single slice fills the arc", {7}, 90, 270, {{kPi / 2, 3 * kPi / 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share the fixture's source, so the previous case's series and points have to go
    // before the next load.
    source->seriesList.clear();
    source->points.clear();
    auto series = load<KRPieSeries>(c.values, [&](KRPieSeries& s) {
      s.setStartAngle(c.start);
      s.setEndAngle(c.end);
    });
    // A missing value still has its segment, so slice k belongs to value k. The check has to stop
    // the test on a difference, because the loop below indexes both lists.
    ASSERT_EQ(series->segments().size(), c.slices.size());
    for (std::size_t k = 0; k < c.slices.size(); ++k) {
      const auto& s = slice(*series, k);
      // NaN would fail every comparison below, so an expected NaN pair is checked through
      // isEmpty() alone.
      if (std::isnan(c.slices[k].first)) {
        EXPECT_TRUE(s.isEmpty()) << k;
        continue;
      }
      EXPECT_NEAR(s.startAngle(), c.slices[k].first, kAngleTolerance) << k;
      EXPECT_NEAR(s.endAngle(), c.slices[k].second, kAngleTolerance) << k;
      EXPECT_NEAR(s.angleOfSlice(), (c.slices[k].first + c.slices[k].second) / 2, kAngleTolerance)
          << k;
      // The start stays below the end even when the arc runs backwards: from 360 to 0 the first of
      // 1, 1, 2 covers 3π/2 to 2π, not 2π to 3π/2.
      EXPECT_LT(s.startAngle(), s.endAngle()) << k;
    }
  }
}

TEST_F(KRPieSeriesTest, NegativeValueKeepsItsSignAndEveryPointItsPaletteColour) {
  auto series = load<KRPieSeries>({-3, 2, kNaN});
  EXPECT_FLOAT_EQ(slice(*series, 0).value(), -3);
  // The sizes add up, 3 + 2, and the missing value adds nothing. A signed sum would give -1.
  EXPECT_FLOAT_EQ(series->grandTotal(), 5);
  EXPECT_NE(slice(*series, 0).color(), slice(*series, 1).color());
  // The missing third point takes a palette colour of its own as well, so a gap does not shift the
  // colours of the points around it.
  EXPECT_NE(slice(*series, 1).color(), slice(*series, 2).color());
  EXPECT_EQ(series->colorModel()->palette(), KRChartColorPalette::Metro);
}

TEST_F(KRPieSeriesTest, ZeroTotalDrawsLabelsHitsAndExplodesNothing) {
  // A total of 0 comes about in two ways: from values that are all 0, whose slices exist without a
  // sweep, and from values that are all missing.
  for (const auto& values : {std::vector<double>{0, 0, 0}, std::vector<double>{kNaN, kNaN}}) {
    source->seriesList.clear();
    source->points.clear();
    auto series = load<KRPieSeries>(values, [](KRPieSeries& s) {
      s.setExplodeAll(true);
      s.dataMarker()->setShowMarker(true);
      s.dataMarker()->setShowLabel(true);
    });
    ASSERT_EQ(series->segments().size(), values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
      // With nothing to divide by there is no middle angle. NaN marks that, since 0 would be a
      // valid direction.
      EXPECT_TRUE(std::isnan(slice(*series, k).angleOfSlice()));
      EXPECT_TRUE(std::isnan(series->LabelAngleInSegmentIndex(static_cast<std::int64_t>(k))));
      // Not moved out, whatever explodeAll says.
      if (!slice(*series, k).isEmpty()) {
        EXPECT_EQ(slice(*series, k).center(), series->center());
      }
    }
    const Point middle = aroundCentre(*series, series->center(), 0, 0);
    for (double a = 0; a < 2 * kPi; a += 0.3) {
      // A miss is reported as an index past the last point and not as -1, so the comparison is
      // with the number of points.
      EXPECT_GT(series->dataPointIndexAtPoint(aroundCentre(*series, series->center(), a, 40)),
                static_cast<std::int64_t>(values.size()));
    }
    // Labels and markers were both switched on above, so empty lists mean they were held back for
    // want of an angle.
    EXPECT_TRUE(series->labels.empty());
    EXPECT_TRUE(series->markers.empty());
    const auto image = snapshot();
    ASSERT_TRUE(image);
    // Opaque white is what shows where no slice is painted.
    EXPECT_EQ(image->pixelAtPoint(middle), 0xffffffffu);
  }
}

TEST_F(KRPieSeriesTest, ValuesAtTheEndsOfTheFloatRangeAreDrawn) {
  // A slice of FLT_MAX (either sign) beside a small one takes all but a sliver of the circle,
  // in a pie and in a doughnut alike.
  const double big = static_cast<double>(FLT_MAX);
  // The sweep goes by the absolute value, so both signs must give the same wide slice.
  for (const double value : {big, -big}) {
    for (const bool doughnut : {false, true}) {
      SCOPED_TRACE(std::string(doughnut ? "doughnut " : "pie ") + std::to_string(value));
      source->seriesList.clear();
      source->points.clear();
      std::shared_ptr<KRPieSeries> series;
      if (doughnut) {
        series = load<KRDoughnutSeries>({1, value, 2});
      } else {
        series = load<KRPieSeries>({1, value, 2});
      }
      const auto& wide = slice(*series, 1);
      // Multiplying FLT_MAX by an angle above 1 in single precision gives infinity, and dividing
      // that by the total would not bring it back. This check catches such an order of operations.
      ASSERT_TRUE(std::isfinite(wide.startAngle()) && std::isfinite(wide.endAngle()));
      // The values 1 and 2 are about 3e-39 and 6e-39 of the total, far below the tolerance, so the
      // wide slice may be compared with a whole turn.
      EXPECT_NEAR(wide.endAngle() - wide.startAngle(), 2 * kPi, kAngleTolerance);
      const auto image = snapshot();
      ASSERT_TRUE(image);
      // Halfway between the inner and the outer radius, the probes lie on the ring of a doughnut
      // and not in its hole.
      const double radius = (slice(*series, 1).radius() + slice(*series, 1).innerRadius()) / 2;
      ASSERT_GT(radius, 10);
      // The probes begin at 0.2, clear of angle 0 where the slivers of the small values lie, and
      // go round in nine steps up to 5.8.
      for (double a = 0.2; a < 2 * kPi; a += 0.7) {
        const Point p = aroundCentre(*series, series->center(), a, radius);
        EXPECT_NE(image->pixelAtPoint(p), 0xffffffffu) << a;
      }
    }
  }
}

TEST_F(KRPieSeriesTest, EmptySeriesHasNoSlicesAndDrawsNothing) {
  auto series = load<KRPieSeries>({});
  EXPECT_TRUE(series->segments().empty());
  // The answer for a miss is the number of points plus one, hence 1 for a series without points.
  EXPECT_EQ(series->dataPointIndexAtPoint({200, 150}), 1);
  redrawLabels(*series);
  EXPECT_TRUE(series->labels.empty());
}

TEST_F(KRPieSeriesTest, ExplodedSliceMovesOutAlongItsMidAngle) {
  // Of 1, 1, 2 the slice at index 1 covers π/2 to π, so its middle is 3π/4 and it moves left and
  // down by about 10.6 each, 15 in all. Nothing in this test sets that distance.
  auto series = load<KRPieSeries>({1, 1, 2}, [](KRPieSeries& s) { s.setExplodeIndex(1); });
  const Point c = series->center();
  const auto& exploded = slice(*series, 1);
  EXPECT_TRUE(exploded.isExploded());
  EXPECT_NEAR(exploded.center().x, c.x + 15 * std::cos(3 * kPi / 4), 1e-4);
  EXPECT_NEAR(exploded.center().y, c.y + 15 * std::sin(3 * kPi / 4), 1e-4);
  // Exact equality: a slice that is not exploded takes the series centre itself, without a
  // computed offset of 0.
  EXPECT_EQ(slice(*series, 0).center(), c);
  // The radius: 0.8 of half the smaller side.
  EXPECT_NEAR(exploded.radius(),
              std::min(series->layerFrame().size.width, series->layerFrame().size.height) * 0.4,
              1e-3);
}

TEST_F(KRPieSeriesTest, SingleExplodedSliceStaysCentred) {
  auto series = load<KRPieSeries>({5}, [](KRPieSeries& s) { s.setExplodeAll(true); });
  // The flag and the move are separate: the slice counts as exploded but keeps the centre, as
  // there is no other slice to part from.
  EXPECT_TRUE(slice(*series, 0).isExploded());
  EXPECT_EQ(slice(*series, 0).center(), series->center());
}

TEST_F(KRPieSeriesTest, ExplodeAllThenIndexLeavesOnlyThatSliceUntilRecreated) {
  auto series = load<KRPieSeries>({1, 2, 3, 4});
  // Keys recorded during the load would mix with those of the setters under test.
  series->keys.clear();
  // -1 and false are the values already in force, so neither call may report a key.
  series->setExplodeIndex(-1);
  series->setExplodeAll(false);
  EXPECT_TRUE(series->keys.empty());
  series->setExplodeAll(true);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_TRUE(slice(*series, k).isExploded());
  // The index takes over from explodeAll for the slices that exist, but explodeAll itself stays
  // true. That is why all four are exploded again after the reload below.
  series->setExplodeIndex(2);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_EQ(slice(*series, k).isExploded(), k == 2) << k;
  EXPECT_EQ(series->keys, (std::vector<std::string>{"explodeAll", "explodeIndex"}));
  // Setting the same index again neither toggles the slice nor adds a third key.
  series->setExplodeIndex(2);
  EXPECT_EQ(series->keys.size(), 2u);
  // Created again, the creation rule applies both settings.
  series->reloadData();
  settle();
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_TRUE(slice(*series, k).isExploded());
}

TEST_F(KRPieSeriesTest, TapTogglesTheExplosionWhenExplodeOnTouchIsSet) {
  auto series = load<KRPieSeries>({1, 1, 2}, [](KRPieSeries& s) { s.setExplodeOnTouch(true); });
  // The recognizer is looked for by identity, since the chart may hold others in the same list.
  const auto installed = [&] {
    for (const auto& r : chart->gestureRecognizers()) {
      if (r.get() == chart->tapGestureRecognizer().get()) return true;
    }
    return false;
  };
  EXPECT_TRUE(installed());
  plat::ui::TouchScript touches(window);
  // The third slice covers π to 2π with its middle above the centre at 3π/2; the first covers 0 to
  // π/2 with its middle at π/4.
  const Point onThird = aroundCentre(*series, series->center(), 3 * kPi / 2, 50);
  const Point onFirst = aroundCentre(*series, series->center(), kPi / 4, 50);
  touches.tap(onThird);
  settle();
  EXPECT_EQ(series->explodeIndex(), 2);
  EXPECT_TRUE(slice(*series, 2).isExploded());
  // The exploded slice moved out; a tap on it now puts it back.
  touches.tap(aroundCentre(*series, slice(*series, 2).center(), 3 * kPi / 2, 50));
  settle();
  // A tap on the slice that is already exploded resets the index to -1, the value for none.
  EXPECT_EQ(series->explodeIndex(), -1);
  touches.tap(onFirst);
  settle();
  EXPECT_EQ(series->explodeIndex(), 0);
  // A point in the corner, away from the pie: a tap that hits no slice leaves the exploded one as
  // it is.
  touches.tap({2, 2});
  settle();
  EXPECT_EQ(series->explodeIndex(), 0);
  series->setExplodeOnTouch(false);
  // No settle() comes before this check, so the recognizer has to leave the chart within the
  // setter.
  EXPECT_FALSE(installed());
}

TEST_F(KRPieSeriesTest, ChangingTheArcReanglesTheSlicesInPlace) {
  auto series = load<KRPieSeries>({1, kNaN, 1}, [](KRPieSeries& s) { s.setExplodeIndex(0); });
  // The address is kept to show that the arc setters change the existing segments and do not build
  // new ones.
  const auto* first = series->segments()[0].get();
  const Point fullCentre = series->center();
  series->setStartAngle(180);
  series->setEndAngle(360);
  EXPECT_EQ(series->segments()[0].get(), first);
  // The arc is now 180 degrees and the two values of 1 share it: π to 3π/2 and 3π/2 to 2π. The
  // missing point between them takes no part of it.
  EXPECT_NEAR(slice(*series, 0).startAngle(), kPi, kAngleTolerance);
  EXPECT_NEAR(slice(*series, 0).endAngle(), 3 * kPi / 2, kAngleTolerance);
  EXPECT_TRUE(slice(*series, 1).isEmpty());
  EXPECT_NEAR(slice(*series, 2).startAngle(), 3 * kPi / 2, kAngleTolerance);
  // The explosion set at load has to survive the re-angling, as the segment is not created anew.
  EXPECT_TRUE(slice(*series, 0).isExploded());
  // The upper half moves down by half the radius.
  const double r =
      std::min(series->layerFrame().size.width, series->layerFrame().size.height) * 0.4;
  EXPECT_NEAR(series->center().y - fullCentre.y, r / 2, 1e-6);
  // An arc closed to nothing leaves no slice to draw.
  series->setEndAngle(180);
  // Equal start and end angles, 180 and 180, give an empty arc. This differs from 0 to 720, where
  // the difference is a whole number of turns and gives a full circle.
  EXPECT_TRUE(std::isnan(slice(*series, 0).angleOfSlice()));
  EXPECT_EQ(slice(*series, 2).startAngle(), slice(*series, 2).endAngle());
}

TEST_F(KRPieSeriesTest, HitTestsByDistanceAndAngleAcrossTheTurn) {
  // Ending at 450 makes the last slice run past 360, so some of its points have an angle below the
  // start of the arc.
  auto series = load<KRPieSeries>({1, 1, 2}, [](KRPieSeries& s) {
    s.setStartAngle(90);
    s.setEndAngle(450);
  });
  const Point c = series->center();
  const double r =
      std::min(series->layerFrame().size.width, series->layerFrame().size.height) * 0.4;
  struct Case {
    double angle, distance;
    std::int64_t expected;  // -1: nothing
  };
  // Slices: 90..180, 180..270 and 270..450 degrees.
  const std::vector<Case> cases = {
      {kPi * 0.75, r / 2, 0},  {kPi * 1.25, r / 2, 1},
      {kPi * 1.75, r / 2, 2},  {0.5, r / 2, 2},  // below the first slice's start: shifted by a turn
      {kPi * 0.75, r + 3, -1},
  };
  // The angle 0.5 is about 28.6 degrees, before the arc's start at 90. A turn added gives 388.6,
  // which lies in 270 to 450, so slice 2 is hit.
  for (const auto& c2 : cases) {
    SCOPED_TRACE(c2.angle);
    const std::int64_t hit =
        series->dataPointIndexAtPoint(aroundCentre(*series, c, c2.angle, c2.distance));
    // Any index from 3 up means a miss; it is folded into -1 to fit the table.
    EXPECT_EQ(hit < 3 ? hit : -1, c2.expected);
  }
}

TEST_F(KRPieSeriesTest, PointsOnAnEdgeOrTheRimHitNothing) {
  // Slices 0..π/2, π/2..3π/2 and 3π/2..2π.
  auto series = load<KRPieSeries>({1, 2, 1});
  const Point c = series->center();
  const plat::cg::Size size = series->layerFrame().size;
  const double r = std::min(size.width / 2, size.height / 2) * series->circularCoefficient();
  // Angle 0 is where the first slice starts and the last ends.
  EXPECT_GT(series->dataPointIndexAtPoint(aroundCentre(*series, c, 0, r / 2)), 2);
  // π is in the middle of the second slice, so only the distance can decide here: a point exactly
  // one radius away is already outside. Half a point further in, the same angle hits slice 1.
  EXPECT_GT(series->dataPointIndexAtPoint(aroundCentre(*series, c, kPi, r)), 2);
  EXPECT_EQ(series->dataPointIndexAtPoint(aroundCentre(*series, c, kPi, r - 0.5)), 1);
}

TEST_F(KRPieSeriesTest, CoefficientOutsideTheRangeDrawsClampedButHitsAsSet) {
  auto series = load<KRPieSeries>({1, 1}, [](KRPieSeries& s) { s.setCircularCoefficient(1.5f); });
  const double half =
      std::min(series->layerFrame().size.width, series->layerFrame().size.height) / 2;
  // Drawing limits 1.5 to 1, so the slice reaches half the smaller side and no further.
  EXPECT_NEAR(slice(*series, 0).radius(), half, 1e-3);
  // 1.3 halves lie outside the drawn slice but within the 1.5 that was set, so the hit test still
  // finds slice 0, which covers 0 to π.
  EXPECT_EQ(series->dataPointIndexAtPoint(aroundCentre(*series, series->center(), 1, half * 1.3)),
            0);
  series->setCircularCoefficient(-2);
  settle();
  // Drawing limits the negative coefficient to 0. The hit test uses -2 as set, and no distance is
  // below a negative radius.
  EXPECT_EQ(slice(*series, 0).radius(), 0);
  EXPECT_GT(series->dataPointIndexAtPoint(aroundCentre(*series, series->center(), 1, 5)), 1);
  series->setCircularCoefficient(kNaN);
  // NaN is refused and the getter gives back the value as set, not the clamped one.
  EXPECT_EQ(series->circularCoefficient(), -2);
}

TEST_F(KRPieSeriesTest, SweepGrowsEverySliceFromTheStartAngleUnderTheVirtualClock) {
  auto series = load<KRPieSeries>({1, 1, 2}, [](KRPieSeries& s) {
    s.setEnableAnimation(true);
    s.setAnimationDuration(1);
  });
  const auto& third = slice(*series, 2);
  // The slices sweep in the series' one layer, which draws them at every frame.
  ASSERT_TRUE(series->segmentsAnimationLayer());
  EXPECT_FALSE(third.actualAnimationLayer());
  // The segment reports no sweep of its own although the animation is running, because the series'
  // layer drives it.
  EXPECT_FALSE(third.isSweeping());
  // Half of the duration of 1 set above.
  loop.loop().advance(0.5);
  settle();
  const Point c = third.center();
  const double r = third.radius();
  const auto white = [](std::uint32_t pixel) { return pixel == 0xffffffffu; };
  // Halfway the pie is half its size and the third slice runs from π/2 to π (below and left of
  // the centre), half its angles from the start angle 0.
  auto image = snapshot();
  ASSERT_TRUE(image);
  // 0.3 of the radius is inside the half-size pie, and 3π/4 is within the third slice's present
  // span of π/2 to π.
  EXPECT_FALSE(white(image->pixelAtPoint(aroundCentre(*series, c, 3 * kPi / 4, 0.3 * r))));
  // The same direction at 0.75 of the radius is still empty, which shows that the size grows along
  // with the angles.
  EXPECT_TRUE(white(image->pixelAtPoint(aroundCentre(*series, c, 3 * kPi / 4, 0.75 * r))));
  // 3π/2 is the middle of the third slice in its final place, but halfway the slices together
  // reach only to π.
  EXPECT_TRUE(white(image->pixelAtPoint(aroundCentre(*series, c, 3 * kPi / 2, 0.3 * r))));
  // The clock now stands at 1.5, past the end of the sweep, so the layer must be gone and the
  // segment's own animation flag cleared.
  loop.loop().advance(1);
  settle();
  EXPECT_FALSE(series->segmentsAnimationLayer());
  EXPECT_FALSE(third.enableAnimation());
  image = snapshot();
  ASSERT_TRUE(image);
  EXPECT_FALSE(white(image->pixelAtPoint(aroundCentre(*series, c, 3 * kPi / 2, 0.75 * r))));
}

TEST_F(KRPieSeriesTest, SweepOfNoDurationShowsTheEndStateAtOnce) {
  auto series = load<KRPieSeries>({1, 1}, [](KRPieSeries& s) {
    s.setEnableAnimation(true);
    s.setAnimationDuration(0);
  });
  EXPECT_FALSE(slice(*series, 0).isSweeping());
  loop.loop().advance(0.1);
  settle();
  const auto image = snapshot();
  ASSERT_TRUE(image);
  // The first of two equal slices covers 0 to π, so π/2 is its middle.
  const Point inFirst = aroundCentre(*series, slice(*series, 0).center(), kPi / 2, 40);
  EXPECT_NE(image->pixelAtPoint(inFirst), 0xffffffffu);
}

}  // namespace
}  // namespace kr
