// Selecting and deselecting points by taps: events, vetoes, the topmost
// selectable series, the segment of a point, and the tap shared with the tooltip.
#include "engine/behaviors/KRChartSelectionBehavior.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/behaviors/KRChartTooltipBehavior.h"
#include "engine/chart/KRChart.h"
#include "engine/series/KRChartSegment.h"
#include "engine/series/KRColumnSeries.h"
#include "engine/series/KRLineSeries.h"
#include "platform/graphics/Color.h"
#include "tests/engine/behaviors/BehaviorTestSupport.h"

namespace kr {
namespace {

using plat::cg::Point;
using testing::BehaviorChart;

// Each test starts with one column series at 3, 7, 5, 6 that accepts selection, nothing selected,
// and an empty log.
class SelectionTest : public ::testing::Test {
 protected:
  SelectionTest() {
    columns = f.add<KRColumnSeries>({3, 7, 5, 6}, plat::cg::Color::blueColor());
    // Switching selection on repaints through the selection report (-1, -1).
    columns->setEnableDataPointSelection(true);
    // Draining the loop here brings out the report of the switch, so it can be checked and cleared
    // before a test counts events of its own.
    f.loop->runUntilIdle();
    EXPECT_EQ(f.delegate->log, std::vector<std::string>{"didSelect -1 -1"});
    f.delegate->log.clear();
  }
  // A point inside column i.
  Point inColumn(std::int64_t i) {
    const Point top = f.pointOf(*columns, i);
    // y grows downward in the view, so adding 10 goes from the column's top edge into its body.
    return {top.x, top.y + 10};
  }

  BehaviorChart f;
  std::shared_ptr<KRColumnSeries> columns;
};

TEST_F(SelectionTest, ASeriesThatSwitchesSelectionOnGetsOneBehaviour) {
  ASSERT_TRUE(f.chart->selectionBehavior());
  auto line = f.add<KRLineSeries>({1, 2, 3, 4});
  line->setEnableDataPointSelection(true);
  int count = 0;
  // Each flag adds 0 or 1, so the sum is the number of selection behaviours. Two would handle
  // every tap twice and undo the first selection.
  for (const auto& behavior : f.chart->behaviors())
    count += behavior->isSelectionBehavior();
  EXPECT_EQ(count, 1);
}

TEST_F(SelectionTest, TapsSelectMoveAndDeselectWithPairedEvents) {
  f.touches().tap(inColumn(1));
  EXPECT_EQ(columns->selectedDataPointIndex(), 1);
  f.touches().wait(1).tap(inColumn(2));
  EXPECT_EQ(columns->selectedDataPointIndex(), 2);
  f.touches().wait(1).tap(inColumn(2));
  EXPECT_EQ(columns->selectedDataPointIndex(), -1);
  // Each pair names the new index and then the previous one. The first tap goes from -1 to 1, the
  // second from 1 to 2, and the third hits the selected point again and goes from 2 to -1.
  const std::vector<std::string> want = {"willSelect 1 -1", "didSelect 1 -1",  "willSelect 2 1",
                                         "didSelect 2 1",   "willSelect -1 2", "didSelect -1 2"};
  EXPECT_EQ(f.delegate->log, want);
  // The selected point shows the selection colour.
  f.touches().wait(1).tap(inColumn(0));
  // Columns have one segment per point, so point 0 is drawn by segment 0.
  EXPECT_EQ(columns->segments()[0]->color(), columns->selectedDataPointColor());
}

TEST_F(SelectionTest, AVetoKeepsTheSelectionAndRaisesNoDidEvent) {
  f.touches().tap(inColumn(1));
  // The veto starts only after point 1 is selected, so there is an earlier selection to keep.
  f.delegate->vetoSelect = true;
  f.delegate->log.clear();
  f.touches().wait(1).tap(inColumn(3));
  EXPECT_EQ(columns->selectedDataPointIndex(), 1);
  EXPECT_EQ(f.delegate->log, std::vector<std::string>{"willSelect 3 1"});
}

TEST_F(SelectionTest, TapsBesideEveryPointOrOnUnselectableSeriesRaiseNothing) {
  // Just inside the top left corner of the plot, above the lowest column, so no point lies under
  // it.
  f.touches().tap({f.plot().minX() + 2, f.plot().minY() + 2});
  EXPECT_TRUE(f.delegate->log.empty());
  columns->setEnableDataPointSelection(false);
  // Switching selection off may itself write to the log; it is cleared so that the check below
  // sees the tap alone.
  f.delegate->log.clear();
  f.touches().wait(1).tap(inColumn(1));
  EXPECT_TRUE(f.delegate->log.empty());
  EXPECT_EQ(columns->selectedDataPointIndex(), -1);
}

TEST_F(SelectionTest, TheSegmentOfAPointFollowsTheSegmentCount) {
  f.touches().tap(inColumn(2));
  const auto& behavior = static_cast<KRChartSelectionBehavior&>(*f.chart->selectionBehavior());
  EXPECT_EQ(behavior.didSelect().selectedSegment(), columns->segments()[2]);
  auto line = f.add<KRLineSeries>({1, 2, 3, 4});
  // Four points are joined by three line segments, so the last point has no segment of its own and
  // takes the one that ends at it: point 3 gives segment 2, while point 1 gives segment 1. Indices
  // outside the points, 4 and -1, give null.
  ASSERT_EQ(line->segments().size() + 1, line->dataPointCount());
  EXPECT_EQ(KRChartSelectionBehavior::segmentOfPoint(*line, 3), line->segments()[2]);
  EXPECT_EQ(KRChartSelectionBehavior::segmentOfPoint(*line, 1), line->segments()[1]);
  EXPECT_EQ(KRChartSelectionBehavior::segmentOfPoint(*line, 4), nullptr);
  EXPECT_EQ(KRChartSelectionBehavior::segmentOfPoint(*line, -1), nullptr);
}

TEST_F(SelectionTest, OneTapReachesTheSelectionBeforeTheTooltip) {
  columns->setEnableTooltip(true);
  f.loop->runUntilIdle();
  ASSERT_TRUE(f.chart->tooltipBehavior());
  f.touches().tap(inColumn(1));
  // Stops the test before the subscripts below could read past the end. More lines may follow,
  // since just the order of the first three matters.
  ASSERT_GE(f.delegate->log.size(), 3u);
  EXPECT_EQ(f.delegate->log[0], "willSelect 1 -1");
  EXPECT_EQ(f.delegate->log[1], "didSelect 1 -1");
  EXPECT_EQ(f.delegate->log[2], "willShow");
}

TEST_F(SelectionTest, ADelegateThatReloadsTheChartInsideTheEventDoesNoHarm) {
  // Runs in the will event as well as in the did event, so the chart is reloaded twice while the
  // tap is being handled.
  f.delegate->inside = [this] { f.chart->reloadData(); };
  f.touches().tap(inColumn(1));
  f.loop->runUntilIdle();
  // The reload inside did-select clears the selection it reported.
  EXPECT_EQ(columns->selectedDataPointIndex(), -1);
  // The event still carries the tapped index, although the reload has already replaced the chart's
  // data once.
  EXPECT_EQ(f.delegate->log.at(1), "didSelect 1 -1");
  // A series removed from the chart leaves a record that reads as none.
  f.source->seriesList.clear();
  f.source->points.clear();
  // The reloading hook is removed so that the remaining steps start one reload themselves.
  f.delegate->inside = nullptr;
  f.chart->reloadData();
  // Drops the test's own reference, as the record holds its series weakly and would still find it
  // otherwise.
  columns.reset();
  f.loop->runUntilIdle();
  f.touches().wait(1).tap({200, 150});
  const auto& behavior = static_cast<KRChartSelectionBehavior&>(*f.chart->selectionBehavior());
  EXPECT_EQ(behavior.didSelect().selectedSeries(), nullptr);
}

}  // namespace
}  // namespace kr
