/*
 * Checks how stacked columns, bars and areas, plain and hundred percent, pile their values up per
 * x and per grouping label. The layout computes a bottom and a top array for each series, and
 * pieces, ranges, label anchors and hit tests are then checked against those stacks. Stacks depend
 * on the other series in the same group, so a change to data or labels in one series shows up in
 * its neighbours after another render.
 */
#include "engine/series/KRStackingSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/chart/KRLegendIcon.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRBarSegment.h"
#include "engine/series/KRColumnSegment.h"
#include "engine/series/KRStackingAreaSeries.h"
#include "engine/series/KRStackingBarSeries.h"
#include "engine/series/KRStackingColumnSeries.h"
#include "tests/engine/series/ColumnChartTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::ns::Value;
using test_support::kNaN;
using Ys = std::vector<std::vector<double>>;
using StackedColumns = testing::RectangleChart<KRStackingColumnSeries>;
using StackedColumns100 = testing::RectangleChart<KRStackingColumn100Series>;
using StackedBars = testing::RectangleChart<KRStackingBarSeries>;
using StackedAreas = testing::RectangleChart<KRStackingAreaSeries>;
using StackedAreas100 = testing::RectangleChart<KRStackingArea100Series>;

// The tops are each series' own values or shares, not heights measured from zero: 4 stacked on 3
// has bottom 3 and top 4, and only stackedTopYValueAtIndex adds them to 7. A failed size check
// leaves just this helper, which keeps the loop from indexing past the shorter array.
template <class Chart>
void expectStack(const Chart& f, std::size_t s, const std::vector<double>& bottoms,
                 const std::vector<double>& tops) {
  SCOPED_TRACE("series " + std::to_string(s));
  // Shares are cut to three decimals at single precision.
  const auto& b = f.series[s]->bottomYValue();
  const auto& t = f.series[s]->topYValue();
  ASSERT_EQ(b.size(), bottoms.size());
  ASSERT_EQ(t.size(), tops.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    EXPECT_NEAR(b[i], bottoms[i], 2e-3) << i;
    EXPECT_NEAR(t[i], tops[i], 2e-3) << i;
  }
}

TEST(KRStackingSeriesTest, KindsAnswerWhatTheyAre) {
  auto column = std::make_shared<KRStackingColumn100Series>();
  EXPECT_TRUE(column->isStacked());
  EXPECT_TRUE(column->isSideBySide());
  EXPECT_TRUE(column->isHundredPercent());
  EXPECT_TRUE(column->kindTraits().stackedAutoLabel);
  // The plain column trait stays off even though the series is side by side, so code that looks
  // for columns through that trait does not match stacked ones.
  EXPECT_FALSE(column->kindTraits().column);
  EXPECT_EQ(column->borderWidth(), 2);
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(*column), &KRDrawRectangle);
  auto bar = std::make_shared<KRStackingBarSeries>();
  EXPECT_TRUE(bar->isActualTransposed());
  EXPECT_FALSE(bar->isHundredPercent());
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(*bar), &KRDrawRectangle);
  auto area = std::make_shared<KRStackingAreaSeries>();
  EXPECT_TRUE(area->isStacked());
  EXPECT_FALSE(area->isSideBySide());
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(*area), &KRDrawAreaIcon);
  // Nothing computed yet: the stacked accessors answer NaN.
  EXPECT_TRUE(std::isnan(area->stackedTopYValueAtIndex(0)));
  EXPECT_TRUE(std::isnan(area->stackedBottomYValueAtIndex(-1)));
}

TEST(KRStackingSeriesTest, PositiveAndNegativeValuesStackApartPerX) {
  StackedColumns f(Ys{{3, -2}, {4, -1}});
  f.render();
  expectStack(f, 0, {0, 0}, {3, -2});
  expectStack(f, 1, {3, -2}, {4, -1});
  EXPECT_EQ(f.series[1]->stackedTopYValueAtIndex(0), 7);
  // Negatives pile downwards from zero on their own: -2 and then -1 reach -3. An index past the
  // last point gives NaN.
  EXPECT_EQ(f.series[1]->stackedTopYValueAtIndex(1), -3);
  EXPECT_TRUE(std::isnan(f.series[1]->stackedTopYValueAtIndex(2)));

  // A missing value stacks as 0 on the positive side.
  StackedColumns gaps(Ys{{5}, {kNaN}, {2}});
  gaps.render();
  expectStack(gaps, 0, {0}, {5});
  expectStack(gaps, 1, {5}, {0});
  // The gap adds nothing, so the third series still starts at 5.
  expectStack(gaps, 2, {5}, {2});
  EXPECT_TRUE(gaps.segment<KRColumnSegment>(1, 0)->isEmpty());
}

TEST(KRStackingSeriesTest, GroupsStackApartAndShareTheirSlot) {
  StackedColumns f(Ys{{1}, {2}, {4}, {8}}, false, false);
  f.series[2]->setGroupingLabel(std::string("B"));
  f.series[3]->setGroupingLabel(std::string("B"));
  // The labels are set before the data source is handed over, so the first layout already sees two
  // groups: 1 and 2 in one, 4 and 8 in the other.
  f.chart->setDataSource(f.source);
  f.render();
  expectStack(f, 1, {1}, {2});
  expectStack(f, 2, {0}, {4});
  expectStack(f, 3, {4}, {8});
  // One slot per group, the group's series on top of each other.
  const auto a = *f.series[0]->getSideBySideInfo();
  EXPECT_EQ(*f.series[1]->getSideBySideInfo(), a);
  EXPECT_EQ(*f.series[3]->getSideBySideInfo(), *f.series[2]->getSideBySideInfo());
  EXPECT_NEAR(f.series[2]->getSideBySideInfo()->start(), a.end(), 1e-9);

  // Regrouping takes effect at the next layout pass.
  f.series[1]->setGroupingLabel(std::string("B"));
  f.render();
  // Series order decides the order inside a group: series 1 now comes first in B and starts at 0,
  // and series 2 moves up to sit on its 2.
  expectStack(f, 1, {0}, {2});
  expectStack(f, 2, {2}, {4});
}

TEST(KRStackingSeriesTest, HundredPercentSharesIncludingLongerSeriesAndZeroSums) {
  StackedColumns100 f(Ys{{1, 0, -30}, {1, 0, -70}, {2, 0, 0, 5}});
  f.render("stacking_column_100");
  // Shares divide by the sum of absolute values at each x: 1 of 1 + 1 + 2 gives 25, and -30 of 30
  // + 70 gives -30, so the sign survives.
  expectStack(f, 0, {0, 0, 0}, {25, 0, -30});
  expectStack(f, 1, {25, 0, -30}, {25, 0, -70});
  // The third series' extra point stacks its own share (100 %), not its raw
  // value; a zero sum gives 0 %.
  expectStack(f, 2, {50, 0, 0, 0}, {50, 0, 0, 100});
  // The range uses stacked ends: -30 - 70 = -100 below and 25 + 25 = 50 above.
  EXPECT_NEAR(f.series[1]->yRange()->start(), -100, 2e-3);
  EXPECT_EQ(f.series[1]->yRange()->end(), 50);
  EXPECT_EQ(*f.series[2]->yRange(), KRDoubleRange(0, 100));
}

TEST(KRStackingSeriesTest, PointsWithoutAnXNeverShareAStack) {
  auto pointAt = [](double x, double y) { return testing::point(x, y); };
  StackedColumns f(std::in_place,
                   {{pointAt(1, 2), pointAt(NAN, 3)}, {pointAt(1, 4), pointAt(NAN, 5)}});
  f.render();
  // Both second points have NaN as x, so the 5 starts at 0 instead of resting on the 3, while the
  // points at x = 1 stack as usual.
  expectStack(f, 1, {2, 0}, {4, 5});
}

TEST(KRStackingSeriesTest, ColumnPiecesSlotsAndRanges) {
  StackedColumns f(Ys{{2}, {3}, {-1}});
  f.render("stacking_columns");
  const auto piece = [&](std::size_t s) { return f.segment<KRColumnSegment>(s, 0); };
  const std::pair<double, double> spans[] = {{2, 0}, {5, 2}, {-1, 0}};
  for (std::size_t s = 0; s < 3; ++s) {
    // The three series share one slot 0.8 wide, centred on x = 1.
    EXPECT_NEAR(piece(s)->x1(), 0.6, 1e-6);
    EXPECT_NEAR(piece(s)->x2(), 1.4, 1e-6);
    // y1 is the end away from zero and y2 the end nearer to it, so the negative piece has y1 = -1
    // below y2 = 0.
    EXPECT_EQ(piece(s)->y1(), spans[s].first);
    EXPECT_EQ(piece(s)->y2(), spans[s].second);
  }
  EXPECT_EQ(*f.series[1]->yRange(), KRDoubleRange(2, 5));
  // A spacing change moves the existing pieces in place.
  const auto before = piece(1);
  f.series[1]->setSpacing(0.5);
  EXPECT_EQ(piece(1), before);
  // Spacing 0.5 halves the width from 0.8 to 0.4 around the same centre, and no render is needed
  // for it.
  EXPECT_NEAR(before->x1(), 0.8, 1e-6);
  EXPECT_NEAR(before->x2(), 1.2, 1e-6);
}

TEST(KRStackingSeriesTest, LabelAnchorsAlongThePiece) {
  StackedColumns f(Ys{{2}, {3}});
  f.render();
  auto& s = *f.series[1];
  const struct {
    KRColumnDataMarkerPosition position;
    double value;
  } cases[] = {{KRColumnDataMarkerPosition::Top, 5},
               {KRColumnDataMarkerPosition::Center, 3.5},
               {KRColumnDataMarkerPosition::Bottom, 2}};
  for (const auto& c : cases) {
    s.setDataMarkerPosition(c.position);
    // The piece runs from 2 to 5, so its centre is 3.5; anchors follow the stacked piece, not the
    // raw value 3.
    EXPECT_EQ(s.calculateDataMarkerLabelPositionAtIndex(0), c.value);
    double x = 0, y = 0;
    s.positionsAtIndexWithXAndY(0, x, y);
    EXPECT_NEAR(y, f.y->pointForValue(c.value), 1e-6);
  }
}

TEST(KRStackingSeriesTest, BarsStackSideways) {
  StackedBars f(Ys{{3}, {-2}, {4}});
  f.render("stacking_bars");
  const auto third = f.segment<KRBarSegment>(2, 0);
  // The -2 lies on the negative side, so the third bar rests on the first: 3 + 4 = 7.
  EXPECT_EQ(third->y1(), 7);
  EXPECT_EQ(third->y2(), 3);
  EXPECT_EQ(f.segment<KRBarSegment>(1, 0)->y1(), -2);
  // The value runs horizontally.
  EXPECT_NEAR(std::fabs(third->right() - third->left()),
              std::fabs(f.y->pointForValue(7) - f.y->pointForValue(3)), 1e-6);
}

TEST(KRStackingSeriesTest, AreaBandsRunsRangesAndHits) {
  StackedAreas f(Ys{{1, 2, 3}, {2, 2, 2}});
  f.render("stacking_areas");
  auto& upper = *f.series[1];
  ASSERT_EQ(upper.segments().size(), 1u);
  const auto band = std::dynamic_pointer_cast<KRStackingAreaSegment>(upper.segments()[0]);
  EXPECT_EQ(band->yBottomValues(), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(*f.series[0]->yRange(), KRDoubleRange(0, 3));
  // The range runs from the lowest bottom, 1, to the highest stacked top, 3 + 2 = 5, and does not
  // reach down to 0.
  EXPECT_EQ(*upper.yRange(), KRDoubleRange(1, 5));
  // A touch beside a stacked top hits that point; farther off, inside the
  // band, the tooltip test still finds it.
  const Point origin = upper.layerFrame().origin;
  const Point top = upper.transformVisiblePointForXValueAndYValue(2, 4);
  EXPECT_EQ(upper.dataPointIndexAtPoint({top.x + 10 + origin.x, top.y + origin.y}), 1);
  const Point inside{top.x + 20 + origin.x, top.y + 25 + origin.y};
  EXPECT_EQ(upper.dataPointIndexAtPoint(inside), 4);
  EXPECT_TRUE(upper.isSeriesContainsPoint(inside));
  // This getter takes no point: it answers from state left by earlier calls, so the containment
  // test has to run first.
  EXPECT_EQ(upper.tooltipDataPointIndex(), 1);

  // Runs split at missing values; a one-point run draws nothing.
  StackedAreas runs(Ys{{1, 2, kNaN, 4, 5, 6}, {kNaN, 3, kNaN}});
  runs.render();
  ASSERT_EQ(runs.series[0]->segments().size(), 2u);
  EXPECT_EQ(runs.series[0]->segments()[1]->index(), 1);
  EXPECT_EQ(runs.series[1]->segments().size(), 1u);

  StackedAreas100 shares(Ys{{3, 3}, {3, 3}});
  shares.render();
  EXPECT_EQ(*shares.series[0]->yRange(), KRDoubleRange(0, 50));
  // The upper band covers only 50 to 100, yet its range starts at 0, unlike the plain stacked area
  // above.
  EXPECT_EQ(*shares.series[1]->yRange(), KRDoubleRange(0, 100));
}

TEST(KRStackingSeriesTest, InsertingRebuildsEveryEqualLabel) {
  StackedColumns f(Ys{{1, 1}, {2, 2}}, false, false);
  f.series[0]->setGroupingLabel(std::string("G"));
  f.series[1]->setGroupingLabel(std::string("G"));
  f.chart->setDataSource(f.source);
  f.render();
  f.source->points[0].insert(f.source->points[0].begin(), testing::point(1, 10));
  // The source must already hold the new point when the series is told about it. An index beyond
  // the data is refused with false.
  EXPECT_TRUE(f.series[0]->insertDataPointAtIndex(0));
  // Not computed until the next layout pass: no stack, NaN, no hit.
  EXPECT_FALSE(f.series[1]->isStackComputed());
  EXPECT_TRUE(std::isnan(f.series[0]->stackedTopYValueAtIndex(0)));
  EXPECT_FALSE(f.series[0]->insertDataPointAtIndex(99));
  f.render();
  // Two points of the first series now share x = 1, and both count: 10 + 1 = 11 lies under the
  // second series there.
  expectStack(f, 1, {11, 1}, {2, 2});
}

TEST(KRStackingSeriesTest, HundredsOfSeriesStackLinearly) {
  std::vector<std::vector<double>> ys(300, std::vector<double>{1, -1, kNaN});
  StackedColumns f(ys);
  // Layout only: drawing hundreds of full-size layers says nothing here.
  f.chart->layoutIfNeeded();
  EXPECT_EQ(f.series.back()->stackedTopYValueAtIndex(0), 300);
  EXPECT_EQ(f.series.back()->stackedTopYValueAtIndex(1), -300);
  // Where all values are missing, the stacked top is 0 rather than NaN.
  EXPECT_EQ(f.series.back()->stackedTopYValueAtIndex(2), 0);
}

}  // namespace
}  // namespace kr
