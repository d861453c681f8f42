/*
 * Checks the chart object itself: loading series, indicators and points from a data source,
 * grouping series by area type, axis and slot, converting between values and positions, and
 * turning property changes into refresh flags. Load tests hand a test source to the chart and
 * compare the calls it logs with the expected order. Axis tests set the series directly and call
 * the update steps by hand; updateVisibleSeries() comes before the side-by-side and legend steps,
 * which build on its result. Where a test checks that a change does or does not ask for a layout,
 * the run loop is first brought to rest so that no earlier request is pending.
 */
#include "engine/chart/KRChart.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRAdornmentLayer.h"
#include "engine/chart/KRLegendItem.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartColorModel.h"
#include "engine/core/KRChartLegend.h"
#include "engine/series/KRLineSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "tests/engine/core/ChartTestSupport.h"

namespace kr {
namespace {

using plat::cg::Rect;
using testing::CallLog;
using testing::TestDataSource;
using testing::TestIndicator;
using testing::TestSeries;

// The loop is declared first, so it outlives the window and the chart. The test holds the source
// because the chart refers to it weakly.
class KRChartTest : public ::testing::Test {
 protected:
  KRChartTest() { window->addSubview(chart); }

  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(Rect(0, 0, 300, 450));
  std::shared_ptr<KRChart> chart = KRChart::make();
  std::shared_ptr<TestDataSource> source = std::make_shared<TestDataSource>();
  CallLog log;

  // Hands out the log and leaves an empty one behind, so an expectation sees just the calls made
  // since the previous one.
  std::vector<std::string> takeLog() { return std::exchange(log, {}); }
};

TEST_F(KRChartTest, StartsWithItsDefaults) {
  // Read before the loop runs: the frame comes with the first layout, and no series have been
  // grouped into slots yet.
  EXPECT_EQ(chart->frame(), Rect{});
  EXPECT_FALSE(chart->sbsDictionary());
  loop->runUntilIdle();
  EXPECT_EQ(chart->frame(), Rect(0, 0, 300, 450));
  EXPECT_EQ(chart->chartClipRect(), Rect(10, 10, 280, 430));
  EXPECT_EQ(chart->edgeInsets(), (plat::cg::EdgeInsets{10, 10, 10, 10}));
  EXPECT_TRUE(chart->canPlaceSeriesSideBySide());
  // The limit is the largest float held as a double. Widening a float is exact, so a plain
  // equality works.
  EXPECT_EQ(chart->sideBySideMinWidth(), static_cast<double>(FLT_MAX));
  EXPECT_EQ(chart->areaType(), KRChartAreaType::Cartesian);
  ASSERT_TRUE(chart->legend() && chart->colorModel() && chart->title() && chart->titleAlias());
  // Both sides are compared as the same base class, since a pointer to a base can differ in
  // address from one to the derived object.
  EXPECT_EQ(chart->legend()->observer().get(), static_cast<plat::ns::Object*>(chart.get()));
  EXPECT_EQ(chart->colorModel()->observer().get(), static_cast<plat::ns::Object*>(chart.get()));
  EXPECT_TRUE(chart->clipsToBounds());
  ASSERT_TRUE(chart->tapGestureRecognizer());
  // The tap recogniser exists from the start but is not attached to the view.
  EXPECT_TRUE(chart->gestureRecognizers().empty());
  EXPECT_FALSE(chart->requiredSeriesRefresh());
  ASSERT_TRUE(chart->adornmentLayer());
  EXPECT_EQ(chart->adornmentLayer()->chart(), chart);
}

// ---- Loading ----------------------------------------------------------------------------------

TEST_F(KRChartTest, SettingTheDataSourceReloadsOnlyOnAChange) {
  source->log = &log;
  chart->setDataSource(source);
  // This source lists no indicator support and has no series, so a load comes down to a single
  // question. One entry therefore stands for one load.
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"numberOfSeries"}));
  chart->setDataSource(source);
  EXPECT_TRUE(takeLog().empty());

  auto other = std::make_shared<TestDataSource>();
  other->log = &log;
  chart->setDataSource(other);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"numberOfSeries"}));

  // Nothing while nothing is set still reloads, and empties the chart.
  auto empty = KRChart::make();
  auto series = TestSeries::make("A");
  empty->setSeries({series});
  empty->setDataSource(nullptr);
  EXPECT_TRUE(empty->series().empty());
}

TEST_F(KRChartTest, ReloadAsksForIndicatorsFirstAndLoadsTheirPointsAfterTheSeries) {
  source->log = &log;
  source->optional = {std::string(KRChartDataSource::kNumberOfIndicatorsInChart)};
  source->indicators = {TestIndicator::make("I", &log)};
  source->series = {TestSeries::make("A", &log), TestSeries::make("B", &log)};
  chart->setDataSource(source);
  // Indicators are collected before the series, but their points are loaded last, once the points
  // of both series are in.
  EXPECT_EQ(takeLog(),
            (std::vector<std::string>{"numberOfIndicators", "indicator 0", "numberOfSeries",
                                      "series 0", "count 0", "series 1", "count 1", "reload I"}));
  EXPECT_TRUE(chart->requiredLegendRefresh());
  EXPECT_TRUE(chart->needsLayout());
}

TEST_F(KRChartTest, ASkippedSeriesShiftsNoOtherSeriesData) {
  auto a = TestSeries::make("A");
  auto b = TestSeries::make("B");
  source->series = {a, nullptr, b};
  source->setPoints(0, {{1, 10}});
  // Three decoy points at the index of the missing series. If B were loaded by its place in the
  // chart, 1, it would get these three instead of its own two.
  source->setPoints(1, {{9, 9}, {9, 9}, {9, 9}});
  source->setPoints(2, {{1, 20}, {2, 30}});
  chart->setDataSource(source);

  ASSERT_EQ(chart->series().size(), 2u);
  EXPECT_EQ(chart->series()[1], b);
  // B has two indexes that must not be mixed up: 2 in the data source, because the missing entry
  // still counts there, and 1 in the chart's list.
  EXPECT_EQ(chart->dataSourceIndexOfSeries(b.get()), 2);
  EXPECT_EQ(chart->indexOfSeries(b.get()), 1u);
  ASSERT_EQ(b->yValues().size(), 2u);
  EXPECT_EQ(b->yValues()[1], 30);

  // An insert fetches with the same index.
  source->points[2].insert(source->points[2].begin(),
                           KRChartDataPoint::makeWithXValueAndYValue(plat::ns::Value::number(0),
                                                                     plat::ns::Value::number(5)));
  // The caller gives the place in the chart, 1, and the chart turns it into source index 2 for the
  // fetch. The source has to hold the new point before this call, since the point is read from it.
  chart->insertDataPointAtIndexInSeriesAtIndex(0, 1);
  ASSERT_EQ(b->yValues().size(), 3u);
  EXPECT_EQ(b->yValues()[0], 5);
}

TEST_F(KRChartTest, TheSameSeriesTwiceIsListedAndReloadedOnce) {
  auto a = TestSeries::make("A");
  source->series = {a, a};
  source->setPoints(0, {{1, 1}});
  source->log = &log;
  chart->setDataSource(source);
  EXPECT_EQ(chart->series().size(), 1u);
  EXPECT_EQ(a->chart(), chart);
  // The source is asked for entry 1, but since that is the series already listed, no second point
  // count follows.
  EXPECT_EQ(takeLog(),
            (std::vector<std::string>{"numberOfSeries", "series 0", "count 0", "series 1"}));
}

// A series belongs to one chart: the chart that takes it last holds it (and its layers), the
// other lets it go, and neither takes the layers back on its layouts (which would never end).
TEST_F(KRChartTest, ASeriesHandedToASecondChartLeavesTheFirst) {
  auto shared = std::make_shared<KRLineSeries>();
  auto other = std::make_shared<KRLineSeries>();
  source->series = {shared, other};
  source->setPoints(0, {{1, 1}, {2, 3}});
  source->setPoints(1, {{1, 2}, {2, 1}});
  window->makeKeyAndVisible();
  chart->setDataSource(source);
  loop->runUntilIdle();

  auto second = KRChart::make(Rect(0, 200, 300, 200));
  window->addSubview(second);
  second->setDataSource(source);
  // runUntilIdle() answers true when the loop comes to rest. Two charts taking the layers from
  // each other in turn would keep it from getting there.
  EXPECT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(shared->chart(), second);
  // Both series come from the same source, so the first chart loses both and is left with none.
  EXPECT_EQ(chart->series(), (std::vector<std::shared_ptr<KRSeries>>{}));
  ASSERT_EQ(second->series().size(), 2u);
  EXPECT_TRUE(shared->seriesRenderingSurface()->isSublayerOf(*second->layer()));
  EXPECT_EQ(chart->indexOfSeries(shared.get()), KRChartHost::kNotFound);
  // The index now refers to the load by the second chart, where the series again comes first.
  EXPECT_EQ(shared->seriesIndexForDataSource(), 0);

  // Layouts of either chart leave the series where it is, and the run loop comes to rest.
  chart->setNeedsLayout();
  second->setNeedsLayout();
  EXPECT_TRUE(loop->runUntilIdle());
  EXPECT_TRUE(shared->seriesRenderingSurface()->isSublayerOf(*second->layer()));
  // The marker surface is a layer of its own and has to move along with the series surface.
  EXPECT_TRUE(shared->markerRenderingSurface()->isSublayerOf(*second->layer()));

  // Reloading the first chart takes both back from the second.
  chart->reloadData();
  // Ownership follows the latest load, so the same exchange has to work in the other direction and
  // settle again.
  EXPECT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(chart->series().size(), 2u);
  EXPECT_TRUE(second->series().empty());
  EXPECT_TRUE(shared->seriesRenderingSurface()->isSublayerOf(*chart->layer()));
}

TEST_F(KRChartTest, FlagsFollowWhetherASeriesHasPoints) {
  auto full = TestSeries::make("full");
  auto empty = TestSeries::make("empty");
  source->series = {full, empty};
  source->setPoints(0, {{1, 1}, {2, 2}});
  chart->setDataSource(source);
  EXPECT_TRUE(full->needToCreateSegments());
  EXPECT_TRUE(full->needToUpdateRange());
  // A series without points has nothing to build and no range to add, so the load leaves both
  // flags clear.
  EXPECT_FALSE(empty->needToCreateSegments());
  EXPECT_FALSE(empty->needToUpdateRange());
}

TEST_F(KRChartTest, AbsentOrVanishedDataSourceLeavesAnEmptyChart) {
  source->series = {TestSeries::make("A")};
  source->setPoints(0, {{1, 1}});
  chart->setDataSource(source);
  ASSERT_EQ(chart->series().size(), 1u);
  source.reset();  // held weakly: gone
  EXPECT_FALSE(chart->dataSource());
  // The loss of the source is not noticed by itself; the next reload finds it gone and empties
  // both lists.
  chart->reloadData();
  EXPECT_TRUE(chart->series().empty());
  EXPECT_TRUE(chart->indicators().empty());
}

TEST_F(KRChartTest, CountsBelowOneAndNilAnswersLoadNothing) {
  // The count is overridden so that it disagrees with the list. A negative count must load
  // nothing, even though the source has a series to give.
  source->seriesCount = -5;
  source->series = {TestSeries::make("A")};
  chart->setDataSource(source);
  EXPECT_TRUE(chart->series().empty());
  source->seriesCount = 3;  // more than it answers: the rest are nil
  chart->reloadData();
  EXPECT_EQ(chart->series().size(), 1u);
}

TEST_F(KRChartTest, ADataSourceWithoutIndicatorsDropsTheOldOnes) {
  source->optional = {std::string(KRChartDataSource::kNumberOfIndicatorsInChart)};
  auto indicator = TestIndicator::make("I");
  source->indicators = {indicator, nullptr};
  chart->setDataSource(source);
  // The nil entry is skipped, so two answers leave one indicator.
  ASSERT_EQ(chart->indicators().size(), 1u);
  EXPECT_EQ(indicator->indicatorRenderingSurface()->superlayer(), chart->layer());

  auto plain = std::make_shared<TestDataSource>();
  chart->setDataSource(plain);
  EXPECT_TRUE(chart->indicators().empty());
  // Dropping an indicator also has to take its layer out of the chart, or its last drawing would
  // stay on screen.
  EXPECT_FALSE(indicator->indicatorRenderingSurface()->superlayer());
}

TEST_F(KRChartTest, InsertsAndRemovesOutOfRangeAreIgnoredEntirely) {
  auto a = TestSeries::make("A");
  source->series = {a};
  source->setPoints(0, {{1, 1}, {2, 2}});
  source->optional = {std::string(KRChartDataSource::kNumberOfIndicatorsInChart)};
  auto indicator = TestIndicator::make("I", &log);
  source->indicators = {indicator};
  chart->setDataSource(source);
  // Completes the layout asked for by the load; otherwise needsLayout() would already be true for
  // the cases below.
  loop->runUntilIdle();
  takeLog();

  struct Case {
    std::int64_t point, series;
    bool insert;
  };
  // The single series has two points, so 0 and 1 are the valid positions. Removing at 2 is one
  // past the end, and inserting at 5 asks for a point the source does not have. The largest 64-bit
  // value catches a bounds check that adds to the index before comparing it.
  for (const Case& c : {Case{0, 1, true}, Case{0, -1, true}, Case{5, 0, true}, Case{-1, 0, true},
                        Case{0, 7, false}, Case{2, 0, false}, Case{-1, 0, false},
                        Case{std::numeric_limits<std::int64_t>::max(), 0, false}}) {
    if (c.insert) {
      chart->insertDataPointAtIndexInSeriesAtIndex(c.point, c.series);
    } else {
      chart->removeDataPointAtIndexInSeriesAtIndex(c.point, c.series);
    }
    // A refused call must leave no trace, since either flag would cause a needless update.
    EXPECT_FALSE(chart->isUpdatedDataPoint()) << c.point << " " << c.series;
    EXPECT_FALSE(chart->needsLayout()) << c.point << " " << c.series;
  }
  EXPECT_EQ(a->dataPointCount(), 2u);
  EXPECT_TRUE(takeLog().empty());

  chart->insertDataPointAtIndexInIndicatorAtIndex(0, 3);
  chart->removeDataPointAtIndexInIndicatorAtIndex(0, -1);
  EXPECT_TRUE(takeLog().empty());
  chart->removeDataPointAtIndexInIndicatorAtIndex(4, 0);  // the indicator refuses it
  EXPECT_FALSE(chart->isUpdatedDataPoint());
}

TEST_F(KRChartTest, InsertingReloadsNoIndicatorOfAPlainSeriesRemovingReloadsThemAll) {
  auto a = TestSeries::make("A");
  source->series = {a};
  source->setPoints(0, {{1, 1}, {2, 2}});
  source->optional = {std::string(KRChartDataSource::kNumberOfIndicatorsInChart)};
  source->indicators = {TestIndicator::make("I", &log), TestIndicator::make("J", &log)};
  chart->setDataSource(source);
  takeLog();

  // The source still holds two points, so its point 1 is fetched a second time and the series
  // grows from 2 to 3.
  chart->insertDataPointAtIndexInSeriesAtIndex(1, 0);
  EXPECT_TRUE(takeLog().empty());
  EXPECT_TRUE(chart->isUpdatedDataPoint());
  EXPECT_EQ(a->dataPointCount(), 3u);

  // Cleared so that the removal has to set the flag itself.
  chart->setIsUpdatedDataPoint(false);
  chart->removeDataPointAtIndexInSeriesAtIndex(0, 0);
  // Removal reloads both indicators, although neither is tied to the series. An insert leaves such
  // indicators alone.
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"reload I", "reload J"}));
  EXPECT_TRUE(chart->isUpdatedDataPoint());
  EXPECT_EQ(a->dataPointCount(), 2u);
}

TEST_F(KRChartTest, LookupsAnswerNothingOutOfRange) {
  source->series = {TestSeries::make("A"), TestSeries::make("B")};
  chart->setDataSource(source);
  EXPECT_FALSE(chart->seriesAtIndex(3));
  EXPECT_EQ(chart->seriesAtIndex(1), source->series[1]);
  EXPECT_FALSE(chart->indicatorAtIndex(0));
  auto foreign = TestSeries::make("F");
  // Lookups by position answer 2^63 - 1 when nothing is found, not the largest unsigned value. The
  // data source index is signed and answers -1 instead, so callers must test for different values.
  EXPECT_EQ(chart->indexOfSeries(foreign.get()), 9223372036854775807ull);
  EXPECT_EQ(chart->indexOfIndicator(nullptr), KRChart::kNotFound);
  EXPECT_EQ(chart->dataSourceIndexOfSeries(foreign.get()), -1);
}

TEST_F(KRChartTest, RemovingAnIndicatorClearsBothOfItsAxes) {
  auto indicator = TestIndicator::make("I");
  auto y = KRNumericalAxis::make();
  indicator->setYAxis(y);
  // The list and the link back to the chart are set separately here, as no data source does the
  // loading.
  chart->setIndicators({indicator});
  indicator->setChart(chart);
  // The y axis came with the indicator, and through it joins the chart's axes. That is why it must
  // leave again when the indicator is removed.
  ASSERT_EQ(chart->axes().size(), 1u);

  // The list holds one indicator, so both -1 and 1 are out of range and change nothing.
  chart->removeIndicatorAtIndex(-1);
  chart->removeIndicatorAtIndex(1);
  EXPECT_EQ(chart->indicators().size(), 1u);

  chart->removeIndicatorAtIndex(0);
  EXPECT_TRUE(chart->indicators().empty());
  EXPECT_FALSE(indicator->yAxis());
  EXPECT_FALSE(indicator->xAxis());
  EXPECT_FALSE(indicator->chart());
  EXPECT_TRUE(chart->axes().empty());
  EXPECT_FALSE(indicator->indicatorRenderingSurface()->superlayer());

  auto a = TestIndicator::make("A");
  auto b = TestIndicator::make("B");
  chart->setIndicators({a, b});
  a->setChart(chart);
  b->setChart(chart);
  chart->clearAllIndicators();
  EXPECT_TRUE(chart->indicators().empty());
  EXPECT_FALSE(a->chart());
  EXPECT_FALSE(b->chart());
}

// ---- Visible series, area type, groups ---------------------------------------------------------

class KRChartAxesTest : public KRChartTest {
 protected:
  // Runs after the base constructor, so the chart already sits in the window. Setting both axes
  // also links x and y to one another.
  void SetUp() override {
    chart->setPrimaryAxis(x);
    chart->setSecondaryAxis(y);
  }
  // Adds a series without a data source: the list is copied, extended and set again, and the link
  // to the chart is made by hand. Calls append, so the order of the calls decides the order of the
  // slots and which series comes first.
  std::shared_ptr<TestSeries> add(std::shared_ptr<TestSeries> series) {
    auto list = chart->series();
    list.push_back(series);
    chart->setSeries(list);
    series->setChart(chart);
    return series;
  }
  // A series that takes a slot of its own beside its neighbours.
  std::shared_ptr<TestSeries> column(std::string name) {
    auto series = add(TestSeries::make(std::move(name)));
    series->setIsSideBySide(true);
    return series;
  }
  // A series that shares one slot with the stacked series of the same group on the same x axis.
  std::shared_ptr<TestSeries> stacked(std::string name) {
    auto series = add(TestSeries::make(std::move(name)));
    series->setIsStacked(true);
    return series;
  }

  std::shared_ptr<KRNumericalAxis> x = KRNumericalAxis::make();
  std::shared_ptr<KRNumericalAxis> y = KRNumericalAxis::make();
};

TEST_F(KRChartAxesTest, TheFirstSeriesDecidesTheAreaType) {
  chart->updateVisibleSeries();
  // An empty chart counts as cartesian, so the area type is defined before any data arrives.
  EXPECT_EQ(chart->areaType(), KRChartAreaType::Cartesian);
  EXPECT_TRUE(chart->visibleSeries().empty());

  auto pie = add(TestSeries::makeAccumulation("pie"));
  auto line = add(TestSeries::make("line"));
  // The line gets an axis of its own to show that a series left out because of the area type does
  // not bring its axes into the chart either.
  line->xAxis = KRNumericalAxis::make();
  chart->updateVisibleSeries();
  // The pie was added first, so it sets the type, and the line that follows is left out of the
  // visible series.
  EXPECT_EQ(chart->areaType(), KRChartAreaType::Accumulation);
  ASSERT_EQ(chart->visibleSeries().size(), 1u);
  EXPECT_EQ(chart->visibleSeries()[0], pie);
  EXPECT_FALSE(x->hasRegisteredSeries());
  for (const auto& axis : chart->axes())
    EXPECT_NE(axis, line->xAxis);

  chart->setSeries({TestSeries::makePolar("polar")});
  chart->updateVisibleSeries();
  EXPECT_EQ(chart->areaType(), KRChartAreaType::Polar);
}

TEST_F(KRChartAxesTest, AxesRefuseASeriesOfTheOtherDirection) {
  auto c1 = column("c1");
  auto c2 = column("c2");
  auto bar = column("bar");
  bar->transposed = true;
  chart->updateVisibleSeries();
  // The first column settles the directions, with x horizontal and y vertical. The bar would need
  // them the other way round, so it is left out instead of turning the axes.
  EXPECT_EQ(chart->visibleSeries(), (std::vector<std::shared_ptr<KRSeries>>{c1, c2}));
  EXPECT_EQ(x->registeredSeries().size(), 2u);
  EXPECT_EQ(x->orientation(), KRAxisOrientation::Horizontal);
  EXPECT_EQ(y->orientation(), KRAxisOrientation::Vertical);

  // A series' own axes join the chart's axes even when refused.
  auto own = KRNumericalAxis::make();
  bar->yAxis = own;
  chart->updateVisibleSeries();
  EXPECT_EQ(chart->axes().back(), own);
  EXPECT_FALSE(own->hasRegisteredSeries());
}

TEST_F(KRChartAxesTest, SideBySideSeriesTakeSlotsInOrder) {
  auto c1 = column("c1");
  auto c2 = column("c2");
  auto hidden = column("hidden");
  hidden->setVisible(false);
  // A value no slot here would produce: finding 9 again afterwards shows that the hidden series
  // was never given a slot.
  hidden->setSideBySideIndex(9);
  chart->updateVisibleSeries();
  chart->updateSideBySideSeries();
  EXPECT_EQ(c1->sideBySideIndex(), 0);
  EXPECT_EQ(c2->sideBySideIndex(), 1);
  EXPECT_EQ(hidden->sideBySideIndex(), 9);
  // Hidden series do not count, so the width is divided between two columns, not three.
  EXPECT_EQ(x->sbsSeriesCount(), 2);
  ASSERT_TRUE(chart->sbsDictionary());
  // A plain column is filed under its slot number alone, unlike a stacked group, whose key is
  // longer.
  EXPECT_EQ(chart->sbsDictionary()->count("0"), 1u);
  EXPECT_EQ(chart->sbsDictionary()->count("1"), 1u);
}

TEST_F(KRChartAxesTest, StackedSeriesShareTheSlotOfTheirGroup) {
  auto c1 = column("c1");
  auto s1 = stacked("s1");
  auto c2 = column("c2");
  auto s2 = stacked("s2");
  chart->updateVisibleSeries();
  chart->updateSideBySideSeries();
  // In order: c1 takes slot 0, s1 opens slot 1 for its group, c2 takes slot 2, and s2 finds its
  // group and goes back to slot 1. Four series therefore need three slots.
  EXPECT_EQ(c1->sideBySideIndex(), 0);
  EXPECT_EQ(s1->sideBySideIndex(), 1);
  EXPECT_EQ(c2->sideBySideIndex(), 2);
  EXPECT_EQ(s2->sideBySideIndex(), 1);
  EXPECT_EQ(x->sbsSeriesCount(), 3);
  const auto& groups = *chart->sbsDictionary();
  // The second digit goes with the x axis: the same group on the second axis below has 01 where
  // this key has 00.
  ASSERT_EQ(groups.count("00xKRNoneGroup"), 1u);
  EXPECT_EQ(groups.at("00xKRNoneGroup"), (std::vector<std::shared_ptr<KRSeries>>{s1, s2}));

  // On a second x axis the slots start again at 0, with its own key part.
  auto x2 = KRNumericalAxis::make();
  auto s3 = stacked("s3");
  auto s4 = stacked("s4");
  s3->xAxis = x2;
  s4->xAxis = x2;
  chart->updateVisibleSeries();
  chart->updateSideBySideSeries();
  EXPECT_EQ(s3->sideBySideIndex(), 0);
  EXPECT_EQ(s4->sideBySideIndex(), 0);
  EXPECT_EQ(x2->sbsSeriesCount(), 1);
  EXPECT_EQ(chart->sbsDictionary()->count("01xKRNoneGroup"), 1u);
}

TEST_F(KRChartAxesTest, PercentagesOfColumnSums) {
  auto a = add(TestSeries::make("a"));
  auto b = add(TestSeries::make("b"));
  auto c = add(TestSeries::make("c"));
  // The source is still empty here, so this load clears the series added above; they return
  // through the reload once the source has been filled.
  chart->setDataSource(source);
  source->series = {a, b, c};
  source->setPoints(0, {{0, 10}, {1, 1}, {2, 0}});
  source->setPoints(1, {{0, -30}, {1, 2}});  // shorter than the others
  source->points[2] = {KRChartDataPoint::makeWithXValueAndYValue(plat::ns::Value::number(0),
                                                                 plat::ns::Value::null())};
  chart->reloadData();
  // A copy of the chart's list, whose order decides which series' points go into the sums.
  std::vector<std::shared_ptr<KRSeries>> list(chart->series().begin(), chart->series().end());

  // Sums use absolute values and count a null as zero: 10 + 30 + 0 = 40, and -30 of 40 is -75
  // percent. The sign of the value is kept.
  EXPECT_FLOAT_EQ(chart->calculatePercentageForStackedseriesDatapoint(list, -30, 0, true), -75);
  EXPECT_EQ(chart->sumStackedSeriesValues(), (std::vector<float>{40}));
  // With false as the last argument the stored sum of 40 is used again, and 10 of 40 gives 25.
  EXPECT_FLOAT_EQ(chart->calculatePercentageForStackedseriesDatapoint(list, 10, 0, false), 25);
  // Index 1: 1 + 2, nothing read past the ends of the shorter series.
  EXPECT_FLOAT_EQ(chart->calculatePercentageForStackedseriesDatapoint(list, 1, 1, true), 33.333f);
  // Results are rounded down to three decimals, not to the nearest: a third gives 33.333, but
  // minus a third gives -33.334.
  EXPECT_FLOAT_EQ(chart->percentageYValueInIndex(-1, 1), -33.334f);
  // Index 2: 0 from the first series only, a zero column.
  EXPECT_FLOAT_EQ(chart->calculatePercentageForStackedseriesDatapoint(list, 7, 2, true), 7);
  // The two calls treat a zero column differently: the one above hands the value back as it is,
  // and this one answers 0.
  EXPECT_FLOAT_EQ(chart->percentageYValueInIndex(7, 2), 0);
  // Indexes never computed behave as zero columns.
  EXPECT_FLOAT_EQ(chart->calculatePercentageForStackedseriesDatapoint(list, 4, 9, false), 4);
  EXPECT_FLOAT_EQ(chart->percentageYValueInIndex(4, 9), 0);
  EXPECT_FLOAT_EQ(chart->percentageYValueInIndex(4, -1), 0);
  // Indexes past every series' points are ignored: the sums do not grow to them.
  for (const std::int32_t far : {3, 1000, INT32_MAX}) {
    EXPECT_FLOAT_EQ(chart->calculatePercentageForStackedseriesDatapoint(list, 5, far, true), 5);
    EXPECT_EQ(chart->sumStackedSeriesValues().size(), 3u) << far;
  }
  // A restart at 0 drops the old sums.
  chart->calculatePercentageForStackedseriesDatapoint(list, 1, 0, true);
  EXPECT_EQ(chart->sumStackedSeriesValues().size(), 1u);
}

TEST_F(KRChartAxesTest, LegendItemsOfAPieListItsPoints) {
  auto pie = TestSeries::makeAccumulation("pie");
  source->series = {pie};
  // 31 days of 86400 seconds after 1 January 1970 is 1 February, so the label 02/01/1970 has the
  // month first. The other two points cover a number and a text as x value.
  source->points[0] = {KRChartDataPoint::makeWithXValueAndYValue(plat::ns::Value::date(86400 * 31),
                                                                 plat::ns::Value::number(1)),
                       KRChartDataPoint::makeWithXValueAndYValue(plat::ns::Value::number(2.5),
                                                                 plat::ns::Value::number(1)),
                       KRChartDataPoint::makeWithXValueAndYValue(plat::ns::Value::string("Tea"),
                                                                 plat::ns::Value::number(1))};
  chart->setDataSource(source);
  chart->updateVisibleSeries();
  chart->updateLegendItemSource();
  // A pie lists one item per point, while the line further down lists one item for the whole
  // series.
  ASSERT_EQ(chart->legendItems().size(), 3u);
  EXPECT_EQ(chart->legendItems()[0]->label(), "02/01/1970");
  EXPECT_EQ(chart->legendItems()[1]->label(), "2.5");
  EXPECT_EQ(chart->legendItems()[2]->label(), "Tea");
  EXPECT_EQ(chart->legendItems()[2]->series(), pie);
  EXPECT_EQ(pie->markerRenderingSurface()->superlayer(), chart->layer());

  auto line = TestSeries::make("line");
  line->setLabel("Sales");
  auto off = TestSeries::make("off");
  // Visible in the chart but kept out of the legend, so two series give one item.
  off->setVisibleOnLegend(false);
  source->series = {line, off};
  chart->reloadData();
  chart->updateVisibleSeries();
  chart->updateLegendItemSource();
  ASSERT_EQ(chart->legendItems().size(), 1u);
  EXPECT_EQ(chart->legendItems()[0]->label(), "Sales");
}

TEST_F(KRChartAxesTest, ConversionsAddAndRemoveThePlotOrigin) {
  chart->setSeriesClipRect({30, 15, 200, 100});
  x->setVisibleRange(KRDoubleRange(0, 10));
  y->setVisibleRange(KRDoubleRange(0, 10));
  x->setArrangeRect({0, 0, 200, 20});
  y->setArrangeRect({0, 0, 20, 100});
  EXPECT_DOUBLE_EQ(chart->coefficientForValueWithAxis(5, *x), 0.5);
  EXPECT_DOUBLE_EQ(chart->valueForCoefficientWithAxis(0.25, *x), 2.5);
  // 5 is halfway along the range, so 0.5 of the 200-point width is 100, plus the plot origin of
  // 30.
  EXPECT_DOUBLE_EQ(chart->pointForValueWithAxis(5, *x), 30 + 100);
  // The y axis runs upwards while positions grow downwards: 2 lies at 0.2 from the bottom, which
  // is 0.8 of 100 from the top, plus the origin of 15.
  EXPECT_DOUBLE_EQ(chart->pointForValueWithAxis(2, *y), 15 + 80);
  // The way back uses just the coordinate along the axis, so the other one can be left at 0.
  EXPECT_DOUBLE_EQ(chart->valueForPointWithAxis({130, 0}, *x), 5);
  EXPECT_DOUBLE_EQ(chart->valueForPointWithAxis({0, 95}, *y), 2);

  // Without both axes a polar position is the centre.
  chart->setPolarSeriesCenter({7, 8});
  chart->setSecondaryAxis(nullptr);
  EXPECT_EQ(chart->polarPointForXValueAndYValue(1, 2), plat::cg::Point(7, 8));
}

// ---- Change dispatch --------------------------------------------------------------------------

TEST_F(KRChartAxesTest, PaletteChangesRecolourAndRebuildTheLegendWithoutLayout) {
  auto a = add(TestSeries::make("a"));
  loop->runUntilIdle();
  chart->setRequiredLegendRefresh(false);
  chart->colorModel()->setPalette(KRChartColorPalette::TomatoSpectrum);
  EXPECT_TRUE(a->requiredSeriesRefresh());
  EXPECT_TRUE(chart->requiredLegendRefresh());
  // Colours do not change sizes, so a new palette must not cost a layout pass.
  EXPECT_FALSE(chart->needsLayout());
}

TEST_F(KRChartAxesTest, SideBySidePlacementRebuildsEverySeries) {
  auto a = add(TestSeries::make("a"));
  auto hidden = add(TestSeries::make("hidden"));
  hidden->setVisible(false);
  a->setNeedToCreateSegments(false);
  hidden->setNeedToCreateSegments(false);
  loop->runUntilIdle();
  chart->setSideBySideSeriesPlacement(false);
  EXPECT_TRUE(a->needToCreateSegments());
  // Hidden series are flagged too, so they do not show segments built for the old placement when
  // they become visible again.
  EXPECT_TRUE(hidden->needToCreateSegments());
  EXPECT_TRUE(chart->needsLayout());
}

TEST_F(KRChartAxesTest, LegendKeysRelayoutAndRebuildTheLegend) {
  loop->runUntilIdle();
  chart->setRequiredLegendRefresh(false);
  chart->legend()->setDockPosition(KRLegendDockPosition::Bottom);
  EXPECT_TRUE(chart->requiredLegendRefresh());
  EXPECT_TRUE(chart->needsLayout());
  // The legend view has to be told separately, since a layout request on the chart does not show
  // that its items or dock changed.
  EXPECT_TRUE(chart->legendView()->needsLayout());
}

TEST_F(KRChartAxesTest, EveryRoutedKeyDoesTheWorkOfItsRoute) {
  auto a = add(TestSeries::make("a"));
  // Walks the chart's own table, so a key added to it is checked without a change here. A new kind
  // of work does need its own case below, as the switch has no default.
  for (const auto& route : KRChart::keyRoutes()) {
    SCOPED_TRACE(std::string(route.key));
    // The previous key may have left a layout pending, which would make the checks on
    // needsLayout() meaningless.
    loop->runUntilIdle();
    chart->setRequiredAxisRefresh(false);
    chart->setRequiredLegendRefresh(false);
    a->setRequiredSeriesRefresh(false);
    a->setNeedToCreateSegments(false);
    // The key is announced directly, without changing a property, so the test covers the dispatch
    // alone.
    chart->notifyObserverForKey(route.key);
    switch (route.work) {
      case KRChart::KeyWork::Axes:
        EXPECT_TRUE(chart->requiredAxisRefresh());
        EXPECT_TRUE(chart->needsLayout());
        break;
      case KRChart::KeyWork::SideBySidePlacement:
        EXPECT_TRUE(a->needToCreateSegments());
        EXPECT_TRUE(chart->needsLayout());
        break;
      case KRChart::KeyWork::Palette:
        EXPECT_TRUE(a->requiredSeriesRefresh());
        EXPECT_TRUE(chart->requiredLegendRefresh());
        EXPECT_FALSE(chart->needsLayout());
        break;
      case KRChart::KeyWork::Legend:
        EXPECT_TRUE(chart->requiredLegendRefresh());
        EXPECT_TRUE(chart->legendView()->needsLayout());
        break;
    }
  }
}

TEST_F(KRChartAxesTest, OtherKeysRefreshEverythingAndUpdateCartesianRanges) {
  auto line = add(TestSeries::make("line"));
  auto pie = add(TestSeries::makeAccumulation("pie"));
  loop->runUntilIdle();
  line->setNeedToUpdateRange(false);
  pie->setNeedToUpdateRange(false);
  // This key has no route of its own and so gets the general treatment: refresh the series, update
  // the ranges of cartesian ones and lay out again.
  chart->notifyObserverForKey("title");
  EXPECT_TRUE(line->needToUpdateRange());
  EXPECT_FALSE(pie->needToUpdateRange());
  EXPECT_TRUE(line->requiredSeriesRefresh());
  EXPECT_TRUE(chart->needsLayout());

  pie->setRequiredMarkerRefresh(false);
  // Called directly, needLayout() goes further than an unrouted key: the pie, passed over above,
  // is flagged for its range as well.
  chart->needLayout();
  EXPECT_TRUE(pie->needToUpdateRange());
  EXPECT_TRUE(pie->requiredMarkerRefresh());
}

TEST_F(KRChartAxesTest, ReplacingThePrimaryAxisRelinksTheAxes) {
  EXPECT_EQ(x->associatedAxis(), y);
  EXPECT_EQ(y->associatedAxis(), x);
  auto x2 = KRNumericalAxis::make();
  // Deliberately the wrong direction, to show that becoming the primary axis makes it horizontal.
  x2->setOrientation(KRAxisOrientation::Vertical);
  chart->setPrimaryAxis(x2);
  // The old axis is taken out and the new one goes to the end, so y now comes first. Code must not
  // assume that the primary axis leads the list.
  EXPECT_EQ(chart->axes(), (std::vector<std::shared_ptr<KRAxis>>{y, x2}));
  EXPECT_EQ(y->associatedAxis(), x2);
  EXPECT_EQ(x2->orientation(), KRAxisOrientation::Horizontal);
  EXPECT_EQ(x2->chart(), chart);
  EXPECT_TRUE(chart->requiredAxisRefresh());

  chart->setRequiredAxisRefresh(false);
  // Setting the axis it already has must do no work, so the flag stays clear.
  chart->setPrimaryAxis(x2);
  EXPECT_FALSE(chart->requiredAxisRefresh());

  chart->setSecondaryAxis(nullptr);
  EXPECT_EQ(chart->axes(), (std::vector<std::shared_ptr<KRAxis>>{x2}));
  // The link is cleared on the remaining axis too, or it would still point to an axis the chart
  // has given up.
  EXPECT_FALSE(x2->associatedAxis());
}

TEST_F(KRChartAxesTest, EdgeInsetsAloneRequestNoLayout) {
  loop->runUntilIdle();
  chart->setEdgeInsets({1, 2, 3, 4});
  // New insets are just stored and take effect with the next layout that something else asks for.
  EXPECT_FALSE(chart->needsLayout());
  // A NaN does not replace the stored inset, so the first value stays 1. Once stored, it would
  // spread through the sums that make up the clip rectangle.
  chart->setEdgeInsets({NAN, 2, 3, 4});
  EXPECT_EQ(chart->edgeInsets(), (plat::cg::EdgeInsets{1, 2, 3, 4}));
}

}  // namespace
}  // namespace kr
