/*
 * Feeds small lists of y values to spline line and spline area charts, renders them and checks the
 * resulting numbers: Bezier control points, value ranges, gaps and hit tests. Each inner list is
 * one series whose values sit at x = 1, 2, 3 and so on. Pieces and ranges come out of the layout,
 * so a chart is rendered before they are read.
 */
#include "engine/series/KRSplineSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/chart/KRLegendIcon.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRSplineAreaSeries.h"
#include "engine/series/KRSplineSegment.h"
#include "platform/foundation/Array.h"
#include "tests/engine/series/ColumnChartTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Point;
using test_support::kNaN;
using Ys = std::vector<std::vector<double>>;
using Splines = testing::RectangleChart<KRSplineSeries>;
using SplineAreas = testing::RectangleChart<KRSplineAreaSeries>;

TEST(KRSplineSeriesTest, PiecesFollowTheNaturalSpline) {
  Splines f(Ys{{0, 1, 1, 0}});
  f.render("spline_pieces");
  auto& s = *f.series[0];
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(s), &KRDrawSplineIcon);
  ASSERT_EQ(s.segments().size(), 3u);
  const auto middle = f.segment<KRSplineSegment>(0, 1);
  // Second derivatives 0, -1.2, -1.2, 0 (x = 1 .. 4).
  EXPECT_NEAR(middle->cx1(), 2 + 1.0 / 3, 1e-9);
  // The slope at x = 2 is -(2 * -1.2 - 1.2) / 6 = 0.6; a third of it added to y = 1 gives 1.2.
  EXPECT_NEAR(middle->cy1(), 1.2, 1e-6);
  EXPECT_NEAR(middle->cx2(), 2 + 2.0 / 3, 1e-9);
  EXPECT_NEAR(middle->cy2(), 1.2, 1e-6);
  // The range covers the control points, not just the curve, which peaks at (1 + 3.6 + 3.6 + 1) /
  // 8 = 1.15.
  EXPECT_NEAR(s.yRange()->end(), 1.2, 1e-6);
  EXPECT_EQ(s.yRange()->start(), 0);
  // The drawn curve passes above the straight line between the points.
  const Point top = s.transformVisiblePointForXValueAndYValue(2.5, 1.15);
  EXPECT_TRUE(
      s.isSeriesContainsPoint({top.x + s.layerFrame().origin.x, top.y + s.layerFrame().origin.y}));
}

TEST(KRSplineSeriesTest, MissingValuesAndSinglePoints) {
  Splines gaps(Ys{{0, kNaN, 2, 3}, {4}});
  gaps.render();
  const auto& s = *gaps.series[0];
  ASSERT_EQ(s.segments().size(), 3u);
  // A piece joins two neighbours, so one NaN empties the pieces on both sides of it, yet they keep
  // their places in the list.
  EXPECT_TRUE(s.segments()[0]->isEmpty());
  EXPECT_TRUE(s.segments()[1]->isEmpty());
  EXPECT_FALSE(s.segments()[2]->isEmpty());
  ASSERT_EQ(gaps.series[1]->segments().size(), 1u);
  EXPECT_TRUE(gaps.series[1]->segments()[0]->isEmpty());
}

TEST(KRSplineSeriesTest, HitsDashesAndTheLastPoint) {
  Splines f(Ys{{1, 3, 2}});
  f.render();
  auto& s = *f.series[0];
  const Point origin = s.layerFrame().origin;
  const Point p = s.transformVisiblePointForXValueAndYValue(2, 3);
  EXPECT_EQ(s.dataPointIndexAtPoint({p.x + 10 + origin.x, p.y + 10 + origin.y}), 1);
  // Three points have indices 0 to 2, so 4 stands for a miss.
  EXPECT_EQ(s.dataPointIndexAtPoint({p.x + 16 + origin.x, p.y + origin.y}), 4);
  const Point last = s.transformVisiblePointForXValueAndYValue(3, 2);
  // A segment is tested in layer coordinates, so the layer origin is not added here.
  EXPECT_EQ(s.segments().back()->hitTest({last.x - 1, last.y}), 2);
  const auto dashes = std::make_shared<plat::ns::Array>(
      std::vector<plat::ns::Value>{plat::ns::Value::number(4), plat::ns::Value::number(2)});
  const auto first = f.segment<KRSplineSegment>(0, 0);
  s.setDashes(dashes);
  EXPECT_EQ(f.segment<KRSplineSegment>(0, 0), first);
  EXPECT_EQ(first->dashes(), dashes);
}

TEST(KRSplineSeriesTest, SplineAreaRunsAndRange) {
  SplineAreas f(Ys{{1, 3, kNaN, 2, 4}, {0, 1, 1, 0}, {5}});
  f.render("spline_area_runs");
  const auto& gaps = *f.series[0];
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(gaps), &KRDrawSplineAreaIcon);
  ASSERT_EQ(gaps.segments().size(), 2u);
  const auto second = std::dynamic_pointer_cast<KRSplineAreaSegment>(gaps.segments()[1]);
  EXPECT_EQ(second->index(), 1);
  EXPECT_EQ(second->xValues(), (std::vector<double>{4, 5}));
  ASSERT_EQ(second->controlPoints1().size(), 1u);
  // Filled down to the baseline; the curve's overshoot widens the range.
  EXPECT_EQ(gaps.yRange()->start(), 0);
  EXPECT_NEAR(f.series[1]->yRange()->end(), 1.2, 1e-6);
  // One point: one run that draws nothing.
  EXPECT_EQ(f.series[2]->segments().size(), 1u);
  // Undershoot of all-positive data lowers the start below 0.
  SplineAreas dip(Ys{{0.1, 5, 0.1, 5}});
  // The curve itself stays just above 0; the last piece's first control point, at about 0.1 -
  // 1.633 / 3 = -0.44, is what goes negative.
  dip.render();
  EXPECT_LT(dip.series[0]->yRange()->start(), 0);
}

}  // namespace
}  // namespace kr
