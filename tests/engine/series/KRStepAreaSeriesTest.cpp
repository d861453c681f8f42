/*
 * Renders small step area charts and checks the segments they produce. Each test builds a chart
 * from lists of y values and renders it before looking at the segments. The outlines are mapped
 * back through the series' actual axes, so expected points are plain data values and do not depend
 * on the chart's size.
 */
#include "engine/series/KRStepAreaSeries.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/axes/KRAxisTypes.h"
#include "engine/chart/KRLegendIcon.h"
#include "engine/core/KRDrawing.h"
#include "tests/engine/series/ColumnChartTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Point;
using test_support::kNaN;
using Ys = std::vector<std::vector<double>>;
using StepAreas = testing::RectangleChart<KRStepAreaSeries>;

// The outline of a segment in data units, read back through the transform.
std::vector<Point> stepOutline(const KRSeries& series, const KRAreaSegment& segment) {
  const auto x = series.actualXAxis();
  const auto y = series.actualYAxis();
  std::vector<Point> points;
  for (const auto& p : segment.visiblePoints()) {
    points.emplace_back(x->valueForPoint(p), y->valueForPoint(p));
  }
  return points;
}

void expectOutline(const std::vector<Point>& got, const std::vector<Point>& want) {
  // A size mismatch ends this helper here, which keeps the loop from indexing past the end of
  // `want`.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << i;
  }
}

TEST(KRStepAreaSeriesTest, OutlineRunsThroughTheSteps) {
  StepAreas f(Ys{{1, 3, 2}});
  f.render("step_area");
  const auto& s = *f.series[0];
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(s), &KRDrawStepAreaIcon);
  const auto segment = std::dynamic_pointer_cast<KRStepAreaSegment>(s.segments().at(0));
  ASSERT_TRUE(segment);
  // Each value holds until the next x: 1 runs from x = 1 to 2, then 3 runs to x = 3. The last
  // value, 2, has no next x, so its step has no width and falls straight to the zero line.
  expectOutline(stepOutline(s, *segment), {{1, 0}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 2}, {3, 0}});
}

TEST(KRStepAreaSeriesTest, BetweenTicksShiftsHalfACategory) {
  StepAreas f(Ys{{1, 3, 2}}, true, false);
  std::static_pointer_cast<KRCategoryAxis>(f.x)->setLabelPlacement(
      KRCategoryLabelPlacement::BetweenTicks);
  f.chart->setDataSource(f.source);
  f.render("step_area_between_ticks");
  const auto& s = *f.series[0];
  const auto segment = std::dynamic_pointer_cast<KRStepAreaSegment>(s.segments().at(0));
  // Each category now spans half a unit either side of its index, so the last value gets a full
  // step too, from 1.5 to 2.5.
  expectOutline(stepOutline(s, *segment),
                {{-0.5, 0}, {-0.5, 1}, {0.5, 1}, {0.5, 3}, {1.5, 3}, {1.5, 2}, {2.5, 2}, {2.5, 0}});
}

TEST(KRStepAreaSeriesTest, RangeReachesZeroAndGapsCutRuns) {
  StepAreas f(Ys{{5, 7, 6}, {-2, 4}, {1, kNaN, 2, 3}});
  f.render();
  EXPECT_EQ(f.series[0]->yRange()->start(), 0);
  EXPECT_EQ(f.series[1]->yRange()->start(), -2);
  // The NaN splits the values into the runs {1} and {2, 3}.
  EXPECT_EQ(f.series[2]->segments().size(), 2u);
}

}  // namespace
}  // namespace kr
