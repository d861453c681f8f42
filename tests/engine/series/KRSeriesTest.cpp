/*
 * Exercises KRSeries through its public calls: loading, inserting and removing points, computing
 * ranges, reacting to change keys, choosing colours, hit testing, placing labels, animating and
 * drawing. Many tests build a chart with loadChart, alter the data source behind it and then call
 * the series directly. Pending work lives in boolean flags on the series and its chart, so a test
 * lowers those flags first, performs one operation and reads which ones changed. Label tests share
 * LabelPass, whose delegate records the texts handed to it during a drawing pass. Drawing tests
 * sample single pixels, with point i expected at layer x = 20 + 40 * i and y = 180 - 10 * value.
 */
#include "engine/series/KRSeries.h"

#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartColorModel.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRChartLegend.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRDataMarkerView.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"
#include "tests/engine/series/SeriesTestSupport.h"

namespace kr {
namespace {

using plat::cg::BitmapContext;
using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;
using plat::ns::Value;
using testing::FakeDataSource;
using testing::loadChart;
using testing::LoadedChart;
using testing::numberPoints;
using testing::point;
using testing::TestSegment;
using testing::TestSeries;

using test_support::kInf;
using test_support::kNaN;

// KR_TEST_OUTPUT_DIR must be something a std::string can be built from. Converting it first makes
// both + operators join strings, which two plain character arrays could not do.
std::string outputPath(const std::string& name) {
  return std::string(KR_TEST_OUTPUT_DIR) + "/" + name;
}

// Clears the pending-work flags so that a test sees which ones an operation sets.
void clearFlags(KRSeries& series) {
  // A new series starts with needToUpdateRange and needToCreateSegments raised, so without this
  // reset a later check for true would pass even if the operation under test did nothing. The
  // chart keeps flags of its own, such as requiredAxisRefresh, and a test that reads those has to
  // lower them itself.
  series.setNeedToUpdateRange(false);
  series.setNeedToCreateSegments(false);
  series.setNeedToAnimateSeries(false);
  series.setNeedToStopMarkerAnimation(false);
  series.setRequiredSeriesRefresh(false);
  series.setRequiredMarkerRefresh(false);
  series.setRequiredAutoScrollingDeltaRefresh(false);
}

// ---- Defaults -------------------------------------------------------------------------------

TEST(KRSeriesTest, NewSeriesDefaults) {
  auto series = std::make_shared<KRSeries>();
  EXPECT_TRUE(series->isVisible());
  EXPECT_TRUE(series->visibleOnLegend());
  EXPECT_EQ(series->legendIcon(), KRLegendIconType::Circle);
  EXPECT_FALSE(series->label());
  EXPECT_FALSE(series->color());
  EXPECT_EQ(series->colorModel()->palette(), KRChartColorPalette::None);
  // The colour model, and further down both rendering surfaces, already refer back to the series
  // although it belongs to no chart yet. Change reports and drawing calls therefore have a
  // receiver from the start.
  EXPECT_EQ(series->colorModel()->observer(), series);
  EXPECT_EQ(series->alpha(), 1);
  EXPECT_EQ(series->animationDuration(), 1);
  EXPECT_FALSE(series->enableAnimation());
  EXPECT_FALSE(series->enableTooltip());
  EXPECT_FALSE(series->enableDataPointSelection());
  // Index 0 is a real point, so -1 stands for no selection, both for the current and for the
  // previous index.
  EXPECT_EQ(series->selectedDataPointIndex(), -1);
  EXPECT_EQ(series->previousSelectedDataPointIndex(), -1);
  ASSERT_TRUE(series->selectedDataPointColor());
  EXPECT_NEAR(series->selectedDataPointColor()->red(), 0.318, 1e-9);
  EXPECT_NEAR(series->selectedDataPointColor()->green(), 0.247, 1e-9);
  // A new series owes its ranges and its segments, but asks for no redraw until something changes.
  EXPECT_TRUE(series->needToUpdateRange());
  EXPECT_TRUE(series->needToCreateSegments());
  EXPECT_FALSE(series->requiredSeriesRefresh());
  EXPECT_FALSE(series->hasLoadedDataPoints());
  EXPECT_FALSE(series->xRange());
  EXPECT_FALSE(series->yRange());
  EXPECT_EQ(series->dataType(), KRSeriesDataType::Number);
  EXPECT_FALSE(series->isIndexed());
  EXPECT_FALSE(series->isSideBySide());
  EXPECT_FALSE(series->isStacked());
  EXPECT_FALSE(series->actualXAxis());
  EXPECT_EQ(series->seriesRenderingSurface()->delegate(), series);
  EXPECT_EQ(series->markerRenderingSurface()->delegate(), series);
  EXPECT_TRUE(series->markerRenderingView()->clipsToBounds());
  EXPECT_TRUE(series->markerRenderingView()->isUserInteractionEnabled());
  // Without a chart and axes there is nothing to transform with, and the answer is the default
  // point instead of a failure.
  EXPECT_EQ(series->transformVisiblePointForXValueAndYValue(3, 4), Point());
}

// Finite alphas are clamped to 0..1, so 1.5 becomes 1 and -1 becomes 0, while NaN is refused and
// the old value stays.
TEST(KRSeriesTest, AlphaIsClampedAndNaNRefused) {
  auto series = std::make_shared<KRSeries>();
  series->setAlpha(1.5f);
  EXPECT_EQ(series->alpha(), 1);
  series->setAlpha(-1);
  EXPECT_EQ(series->alpha(), 0);
  // NaN arrives while alpha is 0, not the default 1, so a setter that fell back to the default
  // would fail the next check.
  series->setAlpha(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(series->alpha(), 0);
  series->setAnimationDuration(-2);
  // Negative and infinite durations are refused rather than clamped: after -2 and infinity the
  // initial 1 is still there.
  series->setAnimationDuration(kInf);
  EXPECT_EQ(series->animationDuration(), 1);
}

// Turning animation on is itself a request to animate, so it raises the flag for the segments and
// the one that holds back the markers. Turning it off withdraws the segment request as well, not
// just the permission that canAnimate reports.
TEST(KRSeriesTest, EnableAnimationSetsBothAnimationFlags) {
  auto series = std::make_shared<KRSeries>();
  series->setEnableAnimation(true);
  EXPECT_TRUE(series->needToAnimateSeries());
  EXPECT_TRUE(series->needToStopMarkerAnimation());
  EXPECT_TRUE(series->canAnimate());
  series->setEnableAnimation(false);
  EXPECT_FALSE(series->needToAnimateSeries());
  EXPECT_FALSE(series->canAnimate());
}

// ---- Loading --------------------------------------------------------------------------------

TEST(KRSeriesTest, ReloadSkipsNilPointsAndMovesLaterOnesUp) {
  // loadChart has already loaded the five points, so clearing entry 2 in the data source changes
  // nothing until reloadData runs. The points behind the gap move up in the list but keep their
  // own x, which gives x 0, 1, 3, 4 beside y 1, 2, 4, 5.
  auto loaded = loadChart({numberPoints({1, 2, 3, 4, 5})});
  loaded.dataSource->points[0][2] = nullptr;
  auto series = loaded.series(0);
  // The load done by loadChart was counted too. Resetting both counters leaves the calls of this
  // one reload.
  loaded.dataSource->countCalls = 0;
  loaded.dataSource->pointCalls = 0;
  series->reloadData();
  EXPECT_EQ(loaded.dataSource->countCalls, 1);
  // The nil entry is asked for like the others and dropped afterwards, hence five calls for four
  // stored points.
  EXPECT_EQ(loaded.dataSource->pointCalls, 5);
  ASSERT_EQ(series->dataPointCount(), 4u);
  EXPECT_EQ(series->yValues(), (std::vector<double>{1, 2, 4, 5}));
  EXPECT_EQ(series->xValues(), (std::vector<double>{0, 1, 3, 4}));
  EXPECT_TRUE(series->hasLoadedDataPoints());
}

// When the data source answers whole arrays, the array's own length decides. The count of 10 is
// still asked for once, no point is fetched singly, and three points arrive.
TEST(KRSeriesTest, ReloadTakesTheWholeArrayWhateverTheCount) {
  auto loaded = loadChart({numberPoints({1, 2, 3})});
  loaded.dataSource->answersArrays = true;
  loaded.dataSource->countOverride = 10;
  auto series = loaded.series(0);
  loaded.dataSource->countCalls = 0;
  loaded.dataSource->pointCalls = 0;
  series->reloadData();
  EXPECT_EQ(loaded.dataSource->countCalls, 1);
  EXPECT_EQ(loaded.dataSource->pointCalls, 0);
  EXPECT_EQ(series->dataPointCount(), 3u);
}

// The count comes from outside and may not match the data. A count of -5 loads nothing, and 1000
// over a list of two ends with two points.
TEST(KRSeriesTest, ReloadWithAHugeOrNegativeCountStaysBounded) {
  auto loaded = loadChart({numberPoints({1, 2})});
  auto series = loaded.series(0);
  loaded.dataSource->countOverride = -5;
  series->reloadData();
  EXPECT_EQ(series->dataPointCount(), 0u);
  // The points past the list are nil and skipped.
  loaded.dataSource->countOverride = 1000;
  series->reloadData();
  EXPECT_EQ(series->dataPointCount(), 2u);
}

// The x of the first point fixes the type of the whole series, and later points whose x is of
// another kind read as NaN. A string or other first x gives the reading 0, so it does not count as
// missing.
TEST(KRSeriesTest, DataTypeComesFromTheFirstPointAndOtherKindsAreMissing) {
  struct Case {
    const char* name;
    Value firstX;
    KRSeriesDataType type;
    double firstReading;
  };
  const Case cases[] = {
      {"number", Value::number(2.5), KRSeriesDataType::Number, 2.5},
      {"date", Value::date(86400), KRSeriesDataType::Date, 86400},
      {"string", Value::string("Jan"), KRSeriesDataType::String, 0},
      {"other", Value::object(std::make_shared<plat::ns::Object>()), KRSeriesDataType::Other, 0},
  };
  for (const auto& c : cases) {
    // The row name goes into any failure message, since all four rows run through the same checks
    // below.
    SCOPED_TRACE(c.name);
    // The second point's x is of yet another kind (a number or a string).
    const Value other = c.firstX.isNumber() ? Value::string("7") : Value::number(7);
    // All three y values are ordinary numbers, so x alone decides what is missing. In the number
    // row the second x is the string "7", which must read as missing and not be parsed into 7.
    auto loaded = loadChart({{point(c.firstX, Value::number(1)), point(other, Value::number(2)),
                              point(Value::null(), Value::number(3))}});
    auto series = loaded.series(0);
    EXPECT_EQ(series->dataType(), c.type);
    ASSERT_EQ(series->xValues().size(), 3u);
    EXPECT_EQ(series->xValues()[0], c.firstReading);
    EXPECT_TRUE(std::isnan(series->xValues()[1]));
    EXPECT_TRUE(std::isnan(series->xValues()[2]));
    // Strings have no numeric position, so such a series is the one kind here that places its
    // points by index.
    EXPECT_EQ(series->isIndexed(), c.type == KRSeriesDataType::String);
  }
}

// A date point is stored as its seconds. Asking for the x object at index 1 therefore gives the
// plain number 200 and not a date, and an index past the end gives nil.
TEST(KRSeriesTest, DateSeriesHoldSecondsAndTheirObjectsAsNumbers) {
  auto loaded = loadChart(
      {{point(Value::date(100), Value::number(1)), point(Value::date(200), Value::number(2))}});
  auto series = loaded.series(0);
  EXPECT_EQ(series->dataType(), KRSeriesDataType::Date);
  EXPECT_EQ(series->xValues(), (std::vector<double>{100, 200}));
  EXPECT_EQ(series->xValueObjectAtIndex(1), Value::number(200));
  EXPECT_EQ(series->yValueObjectAtIndex(1), Value::number(2));
  EXPECT_TRUE(series->xValueObjectAtIndex(2).isNil());
  // The first x is 100 seconds, which falls on the first day of the count from 1 January 1970. The
  // label still comes out as a date because the series type, not the stored number, selects the
  // format. Index 5 is past the two points and yields an empty text.
  EXPECT_EQ(KRXValueLabelText(0, *series, nullptr), "01/01/1970");
  EXPECT_EQ(KRXValueLabelText(5, *series, nullptr), "");
}

TEST(KRSeriesTest, MissingYValues) {
  // The first four values are missing for different reasons: null, NaN, infinity, and 1e39. The
  // last is finite as a double but exceeds the largest float, about 3.4e38, and values have to be
  // finite at single precision to count.
  auto loaded = loadChart(
      {{point(Value::number(0), Value::null()), point(Value::number(1), Value::number(kNaN)),
        point(Value::number(2), Value::number(kInf)), point(Value::number(3), Value::number(1e39)),
        point(Value::number(4), Value::string("12abc")),
        point(Value::number(5), Value::number(-3))}});
  auto series = loaded.series(0);
  const auto& ys = series->yValues();
  ASSERT_EQ(ys.size(), 6u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(std::isnan(ys[static_cast<std::size_t>(i)])) << i;
    EXPECT_TRUE(series->isYValueMissingAtIndex(i)) << i;
  }
  // A string y is read by its leading number, so "12abc" gives 12 and is not missing.
  EXPECT_EQ(ys[4], 12);
  EXPECT_EQ(ys[5], -3);
  // Indexes on either side of the list count as missing too, so a caller may look at a neighbour
  // without checking bounds first.
  EXPECT_TRUE(series->isYValueMissingAtIndex(-1));
  EXPECT_TRUE(series->isYValueMissingAtIndex(6));
  // The objects stay as the points hold them.
  EXPECT_TRUE(series->yValueObjectAtIndex(0).isNull());
}

// The value lists read every kind of value in a point as the value itself reads: x by the
// series' type (another kind, or one that is not finite, missing), y missing when nil, null or
// not finite at single precision, else its double.
TEST(KRSeriesTest, ValueListsReadEveryKindAsTheValueReads) {
  // The values sit at the edges of what can be read. 9007199254740993 is 2^53 + 1, which a double
  // cannot hold exactly, so both sides of the comparison must round it alike. 3.4028234e38 still
  // fits a float, while 3.4028236e38 rounds to infinity there and so is a missing y, though it
  // remains a valid x in a number series.
  const Value values[] = {
      Value(),
      Value::null(),
      Value::number(2.5),
      Value::integer(-7),
      Value::integer(9007199254740993LL),
      Value::number(kNaN),
      Value::number(kInf),
      Value::number(-kInf),
      Value::number(3.4028234e38),
      Value::number(3.4028236e38),
      Value::date(86400.5),
      Value::date(kInf),
      Value::string("12abc"),
      Value::object(std::make_shared<plat::ns::Object>()),
  };
  // Numbers and dates alone are read as the points arrive; any other kind among them has the
  // lists read afterwards.
  for (const bool numbersAndDatesOnly : {true, false}) {
    std::vector<Value> kinds;
    for (const Value& v : values) {
      // The filter goes by kind and not by finiteness, so NaN, the infinities and the infinite
      // date stay in the first round.
      if (!numbersAndDatesOnly || v.isNumber() || v.isDate()) kinds.push_back(v);
    }
    // The leading point exists to settle the series type, once as a number and once as a date, so
    // the same values are read under both rules for x.
    for (const Value& first : {Value::number(0), Value::date(0)}) {
      SCOPED_TRACE(numbersAndDatesOnly ? "numbers and dates" : "every kind");
      std::vector<std::shared_ptr<KRChartDataPoint>> points{point(first, Value::number(0))};
      for (const Value& v : kinds)
        points.push_back(point(v, v));
      auto loaded = loadChart({points});
      auto series = loaded.series(0);
      ASSERT_EQ(series->xValues().size(), points.size());
      ASSERT_EQ(series->yValues().size(), points.size());
      const bool dates = first.isDate();
      // Index 0 is that leading point. The values under test follow it, shifted by one, so
      // points[1] carries kinds[0].
      for (std::size_t i = 1; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        const Value& v = kinds[i - 1];
        // For x the kind matters as well as the value: 86400.5 as a date is NaN in a number series
        // and 86400.5 in a date series.
        const bool sameKind = dates ? v.isDate() : v.isNumber();
        const double x = sameKind && std::isfinite(v.doubleValue()) ? v.doubleValue() : kNaN;
        // isMissingNumber serves as the reference for y, which takes values of any kind and does
        // not depend on the series type.
        const double y = plat::ns::isMissingNumber(v) ? kNaN : v.doubleValue();
        const double readX = series->xValues()[i];
        const double readY = series->yValues()[i];
        // NaN is not equal to itself, so two missing readings match through the second half of the
        // condition.
        EXPECT_TRUE(readX == x || (std::isnan(readX) && std::isnan(x))) << readX << " " << x;
        EXPECT_TRUE(readY == y || (std::isnan(readY) && std::isnan(y))) << readY << " " << y;
      }
    }
  }
}

TEST(KRSeriesTest, ReloadFlagsAndSelectionReset) {
  // The selection is moved to 3 before the reload because a reset from -1 would be no change at
  // all. The keys are cleared after that, so the list at the end holds just what came later.
  auto loaded = loadChart({numberPoints({1, 2, 3, 4})});
  auto series = loaded.series(0);
  clearFlags(*series);
  series->setSelectedDataPointIndex(3);
  series->keys.clear();
  // This call raises the animation flags by itself. They are lowered again on the next line so
  // that the reload has to raise them.
  series->setEnableAnimation(true);
  clearFlags(*series);
  series->reloadData();
  EXPECT_TRUE(series->needToUpdateRange());
  EXPECT_TRUE(series->needToCreateSegments());
  EXPECT_TRUE(series->needToAnimateSeries());
  EXPECT_TRUE(series->needToStopMarkerAnimation());
  // The old indexes mean nothing for new data, so the selection falls back to -1. The former index
  // 3 moves to previousSelectedDataPointIndex, and observers hear of the change once.
  EXPECT_EQ(series->selectedDataPointIndex(), -1);
  EXPECT_EQ(series->previousSelectedDataPointIndex(), 3);
  EXPECT_EQ(series->keys, (std::vector<std::string>{"selectedDataPointIndex"}));
}

// With no selection yet, the reset goes from -1 to -1 and must stay silent. Setting the data
// source is enough to load the points, with no call to reloadData.
TEST(KRSeriesTest, FirstReloadAnnouncesNoSelectionChange) {
  auto chart = KRChart::make({0, 0, 100, 100});
  auto dataSource = std::make_shared<FakeDataSource>();
  auto series = std::make_shared<TestSeries>();
  dataSource->seriesList = {series};
  dataSource->points = {numberPoints({1, 2})};
  chart->setDataSource(dataSource);
  EXPECT_EQ(series->dataPointCount(), 2u);
  EXPECT_TRUE(series->keys.empty());
}

TEST(KRSeriesTest, EmptyDataSetSetsNoFlagAndLeavesRangesUnset) {
  auto loaded = loadChart({numberPoints({1, 2})});
  auto series = loaded.series(0);
  // Ranges and segments are both built from the old two points first, so that the reload has
  // something to discard. An empty result on a series that had none would prove little.
  series->updateRange();
  loaded.dataSource->points[0].clear();
  series->createSegments();
  clearFlags(*series);
  series->reloadData();
  EXPECT_EQ(series->dataPointCount(), 0u);
  EXPECT_TRUE(series->xValues().empty());
  EXPECT_TRUE(series->segments().empty());
  EXPECT_FALSE(series->xRange());
  EXPECT_FALSE(series->yRange());
  // With no points there is nothing to measure or build, so the reload leaves both flags down,
  // unlike a reload that finds data.
  EXPECT_FALSE(series->needToUpdateRange());
  EXPECT_FALSE(series->needToCreateSegments());
}

TEST(KRSeriesTest, WithoutADataSourceLoadingChangesNothing) {
  auto loaded = loadChart({numberPoints({1, 2, 3})});
  auto series = loaded.series(0);
  // This view takes the place of a label view left by an earlier pass. The reload must clear it
  // away even though no data source is there to load from.
  series->markerRenderingView()->addSubview(std::make_shared<plat::ui::View>());
  // The chart drops its series with its data source; hand the series the chart again.
  loaded.chart->setDataSource(nullptr);
  series->setChart(loaded.chart);
  clearFlags(*series);
  series->reloadData();
  EXPECT_TRUE(series->markerRenderingView()->subviews().empty());
  // A reload without a source keeps the three points it has instead of emptying the list, and
  // insertion and removal are refused as well.
  EXPECT_EQ(series->dataPointCount(), 3u);
  EXPECT_FALSE(series->insertDataPointAtIndex(0));
  EXPECT_FALSE(series->removeDataPointAtIndex(0));
  EXPECT_EQ(series->dataPointCount(), 3u);
  EXPECT_FALSE(series->needToUpdateRange());
  EXPECT_FALSE(series->needToCreateSegments());
}

TEST(KRSeriesTest, ASkippedSeriesShiftsNoOtherSeriesData) {
  auto chart = KRChart::make({0, 0, 100, 100});
  auto dataSource = std::make_shared<FakeDataSource>();
  auto series = std::make_shared<TestSeries>();
  // The null entry keeps its position. The series stands at index 1 and must get the second list,
  // 5, 6, 7, and not move up to the list holding 1.
  dataSource->seriesList = {nullptr, series};
  dataSource->points = {numberPoints({1}), numberPoints({5, 6, 7})};
  chart->setDataSource(dataSource);
  EXPECT_EQ(series->yValues(), (std::vector<double>{5, 6, 7}));
}

// ---- Insert and remove ----------------------------------------------------------------------

TEST(KRSeriesTest, InsertFetchesThePointAtTheIndexAndDecidesTheTypeAgain) {
  // An insertion fetches one point from the data source at the given index, so the source has to
  // hold that point before the call. The type is then decided afresh from the new first point.
  auto loaded = loadChart({numberPoints({1, 2, 3})});
  auto series = loaded.series(0);
  series->setEnableAnimation(true);
  clearFlags(*series);
  // Raised by hand after the reset, so that finding it down at the end can be put down to the
  // insertion.
  series->setNeedToAnimateSeries(true);
  // The data source now has a date point at index 0.
  loaded.dataSource->points[0].insert(loaded.dataSource->points[0].begin(),
                                      point(Value::date(50), Value::number(9)));
  EXPECT_TRUE(series->insertDataPointAtIndex(0));
  EXPECT_EQ(series->dataPointCount(), 4u);
  EXPECT_EQ(series->dataType(), KRSeriesDataType::Date);
  // The new first x is a date, which turns the series into a date series. The three number x
  // values behind it no longer fit and read as NaN, while the y values are untouched.
  EXPECT_EQ(series->xValues()[0], 50);
  EXPECT_TRUE(std::isnan(series->xValues()[1]));  // numbers are now of another kind
  EXPECT_EQ(series->yValues(), (std::vector<double>{9, 1, 2, 3}));
  EXPECT_TRUE(series->needToUpdateRange());
  EXPECT_TRUE(series->needToCreateSegments());
  EXPECT_FALSE(series->needToAnimateSeries());  // insertion stops animations
}

TEST(KRSeriesTest, InsertAndRemoveIgnoreIndexesOutOfRangeAndNilPoints) {
  auto loaded = loadChart({numberPoints({1, 2, 3})});
  auto series = loaded.series(0);
  clearFlags(*series);
  // With three points, insertion accepts 0 to 3 and removal 0 to 2, so each pair of calls tries
  // one step beyond both ends. Index 3 passes the range test for insertion and fails because the
  // data source returns no point for it.
  EXPECT_FALSE(series->insertDataPointAtIndex(-1));
  EXPECT_FALSE(series->insertDataPointAtIndex(4));
  EXPECT_FALSE(series->insertDataPointAtIndex(3));  // the data source has no point 3
  EXPECT_FALSE(series->removeDataPointAtIndex(-1));
  EXPECT_FALSE(series->removeDataPointAtIndex(3));
  // A refused call must leave no trace: the points are unchanged and no flag is raised.
  EXPECT_EQ(series->yValues(), (std::vector<double>{1, 2, 3}));
  EXPECT_FALSE(series->needToUpdateRange());
  EXPECT_FALSE(series->needToCreateSegments());

  loaded.dataSource->points[0].push_back(point(3, 4));
  EXPECT_TRUE(series->insertDataPointAtIndex(3));  // appends
  // After the append the y values are 1, 2, 3, 4, and dropping the first leaves 2, 3, 4. The x
  // values stay 1, 2, 3 and are not renumbered from 0. Removal acts on the series' own list, as
  // the data source still holds four points here.
  EXPECT_TRUE(series->removeDataPointAtIndex(0));
  EXPECT_EQ(series->yValues(), (std::vector<double>{2, 3, 4}));
  EXPECT_EQ(series->xValues(), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(series->dataPointCount(), 3u);
  EXPECT_TRUE(series->needToUpdateRange());
  EXPECT_TRUE(series->needToCreateSegments());
}

TEST(KRSeriesTest, CartesianInsertEndsScrollingOnAxesNotTouched) {
  auto loaded = loadChart({numberPoints({1, 2})});
  auto series = loaded.series(0);
  // Axis handling applies to cartesian series, so the trait must be on before the change is made.
  series->traits.cartesian = true;
  series->xAxis = KRAxis::make();
  series->yAxis = KRAxis::make();
  series->xAxis->setIsScrolling(true);
  series->yAxis->setIsScrolling(true);
  // A touched axis is still being dragged by the user, so its scrolling state has to survive the
  // change of data. The x axis has no touch and loses its state.
  series->yAxis->setIsTouchDown(true);
  // A removal is used as the trigger here. It also asks for the auto scrolling delta to be worked
  // out again, as the number of points has changed.
  EXPECT_TRUE(series->removeDataPointAtIndex(1));
  EXPECT_TRUE(series->requiredAutoScrollingDeltaRefresh());
  EXPECT_FALSE(series->xAxis->isScrolling());
  EXPECT_TRUE(series->yAxis->isScrolling());
}

// ---- Ranges and positions -------------------------------------------------------------------

TEST(KRSeriesTest, RangesSkipMissingValuesAndKeepTheLastOnesWithoutAny) {
  auto loaded = loadChart({numberPoints({kNaN, kNaN, 3, -2, 7})});
  auto series = loaded.series(0);
  loaded.dataSource->points[0][1] = point(Value::number(1), Value::number(kNaN));
  series->reloadData();
  // The y range spans 3, -2 and 7, giving -2 to 7. The x range still counts the points whose y is
  // missing, so it starts at 0 and not at 2.
  series->updateRange();
  ASSERT_TRUE(series->yRange());
  EXPECT_EQ(*series->yRange(), KRDoubleRange(-2, 7));
  EXPECT_EQ(*series->xRange(), KRDoubleRange(0, 4));

  // All missing: the y range of the previous call stays.
  loaded.dataSource->points[0] = numberPoints({kNaN, kNaN});
  series->reloadData();
  series->updateRange();
  EXPECT_EQ(*series->yRange(), KRDoubleRange(-2, 7));
  // The x range moves on with the new data even though the y range stands still, so after such a
  // reload the two may describe different sets of points.
  EXPECT_EQ(*series->xRange(), KRDoubleRange(0, 1));

  // Single precision.
  loaded.dataSource->points[0] = numberPoints({0.1, 0.3});
  series->reloadData();
  series->updateRange();
  // The stored bound is 0.1 rounded to a float and widened again, about 0.1000000015. Comparing
  // with the double 0.1 would fail.
  EXPECT_EQ(series->yRange()->start(), static_cast<double>(0.1f));
}

TEST(KRSeriesTest, PositionsOfAnIndexedSeriesUseTheIndex) {
  auto chart = KRChart::make({0, 0, 100, 100});
  auto dataSource = std::make_shared<FakeDataSource>();
  auto series = std::make_shared<KRSeries>();
  dataSource->seriesList = {series};
  dataSource->points = {
      {point(Value::string("a"), Value::number(0.1)), point(Value::string("b"), Value::number(2))}};
  chart->setDataSource(dataSource);
  ASSERT_TRUE(series->isIndexed());
  double x = 0;
  double y = 0;
  // Both results come back through reference parameters: x is the index itself, as the strings
  // have no numeric place, and y is the value at single precision.
  series->positionsAtIndexWithXAndY(1, x, y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  series->positionsAtIndexWithXAndY(0, x, y);
  EXPECT_EQ(y, static_cast<double>(0.1f));
  // There are two points, so index 2 is out of range. Both outputs are overwritten with NaN and do
  // not keep the numbers of the previous call.
  series->positionsAtIndexWithXAndY(2, x, y);
  EXPECT_TRUE(std::isnan(x));
  EXPECT_TRUE(std::isnan(y));
  // The side-by-side offset is added to the x value: 0.25 + 2 = 2.25.
  EXPECT_EQ(series->calculateSideBySideWithSbsValueWithXValue(0.25, Value::number(2)), 2.25);
}

// ---- Change keys ----------------------------------------------------------------------------

TEST(KRSeriesTest, ColourRecoloursSegmentsAndRefreshesTheLegend) {
  auto loaded = loadChart({numberPoints({1, 2, 3})});
  auto series = loaded.series(0);
  // Setting a colour repaints segments that already exist, so they have to be created first or the
  // loop below would check nothing.
  series->createSegments();
  loaded.chart->legend()->setVisible(true);
  // Showing the legend may raise this flag itself, so it is lowered before the colour change.
  loaded.chart->setRequiredLegendRefresh(false);
  series->keys.clear();
  series->setColor(Color::redColor());
  // Setting an equal colour again is no change, and the key list shows a single entry for the two
  // calls.
  series->setColor(Color::redColor());
  EXPECT_EQ(series->keys, (std::vector<std::string>{"color"}));
  for (const auto& segment : series->segments())
    EXPECT_EQ(segment->color(), Color::redColor());
  EXPECT_TRUE(series->requiredSeriesRefresh());
  EXPECT_TRUE(loaded.chart->requiredLegendRefresh());
}

TEST(KRSeriesTest, AlphaReachesEverySegment) {
  auto loaded = loadChart({numberPoints({1, 2, 3})});
  auto series = loaded.series(0);
  series->createSegments();
  // The value 0.5 is exact in binary, so the segments can be compared with it without a tolerance.
  series->setAlpha(0.5f);
  for (const auto& segment : series->segments())
    EXPECT_EQ(segment->alpha(), 0.5f);
  EXPECT_TRUE(series->requiredSeriesRefresh());
}

TEST(KRSeriesTest, KeysSetTheirFlags) {
  struct Case {
    std::string_view key;
    bool seriesRefresh;
    bool markerRefresh;
    bool stopsAnimation;
    bool axisRefresh;
  };
  // Each row gives a key and the flags expected after it has been reported. The rows for visible,
  // explodeIndex, startAngle and the selection also stop a running animation, and visible and
  // label are the two that make the chart refresh its axes.
  const Case cases[] = {
      {"borderColor", true, false, false, false},
      {"isTransposed", true, true, false, false},
      {"visible", true, true, true, true},
      {"label", true, true, false, true},
      {"explodeIndex", true, true, true, false},
      {"startAngle", true, true, true, false},
      {"dataMarker.showLabel", true, true, false, false},
      {"dataMarker.markerColor", false, true, false, false},
      {"selectedDataPointIndex", false, false, true, false},
  };
  auto loaded = loadChart({numberPoints({1, 2})});
  auto series = loaded.series(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    clearFlags(*series);
    // For the marker colour the flag starts raised, because that key must actively lower it: a new
    // marker colour redraws the markers and not the segments. For the other keys it starts down,
    // so finding it raised is due to the key.
    series->setRequiredSeriesRefresh(c.key == "dataMarker.markerColor");
    // This starts raised as well, so that a key which stops the animation can be told from one
    // that leaves it alone.
    series->setNeedToAnimateSeries(true);
    loaded.chart->setRequiredAxisRefresh(false);
    series->notifyObserverForKey(c.key);
    EXPECT_EQ(series->requiredSeriesRefresh(), c.seriesRefresh);
    EXPECT_EQ(series->requiredMarkerRefresh(), c.markerRefresh);
    // The column states whether the key stops the animation, which is the opposite of the flag
    // still being up.
    EXPECT_EQ(series->needToAnimateSeries(), !c.stopsAnimation);
    EXPECT_EQ(loaded.chart->requiredAxisRefresh(), c.axisRefresh);
  }
}

TEST(KRSeriesTest, EveryRoutedKeyDoesTheWorkOfItsRoute) {
  using W = KRSeries::KeyWork;
  // The flags that one kind of work leaves behind, on the series and on its chart. Keys sharing a
  // route must share these effects, so the table is kept by kind of work and not by key.
  struct Effect {
    bool seriesRefresh;
    bool markerRefresh;
    bool stopsAnimation;
    bool axisRefresh;
    bool legendRefresh;
  };
  // Without a selection behaviour, explode gesture or indicator the switches
  // and the selection change no flag.
  const std::map<W, Effect> effects = {
      {W::Recolor, {true, false, false, false, false}},
      {W::Alpha, {true, false, false, false, false}},
      {W::Color, {true, false, false, false, false}},  // no legend shown
      {W::Axes, {true, true, false, false, false}},
      {W::Visibility, {true, true, true, true, false}},
      {W::Legend, {true, true, false, true, true}},
      {W::Explode, {true, true, true, false, false}},
      {W::Redraw, {true, true, true, false, false}},
      {W::MarkerLayout, {true, true, false, false, false}},
      {W::MarkerColors, {false, true, false, false, false}},
      {W::SelectionColor, {false, false, false, false, false}},
      {W::SelectionSwitch, {false, false, false, false, false}},
      {W::TooltipSwitch, {false, false, false, false, false}},
      {W::Selection, {false, false, true, false, false}},
      {W::ExplodeOnTouch, {false, false, false, false, false}},
      {W::SeriesName, {false, false, false, false, false}},
  };
  auto loaded = loadChart({numberPoints({1, 2})});
  auto series = loaded.series(0);
  // Routes that recolour or change alpha work on the segments, which therefore have to exist.
  series->createSegments();
  std::set<std::string_view> keys;
  for (const auto& route : KRSeries::keyRoutes()) {
    SCOPED_TRACE(std::string(route.key));
    // insert reports false when the key is already in the set, which exposes a key listed on two
    // routes.
    EXPECT_TRUE(keys.insert(route.key).second) << "routed twice";
    // A kind of work without a row in the table stops the test here with a clear failure, before
    // at() would throw. Adding a kind of work and routing a key to it means adding its row above.
    ASSERT_TRUE(effects.count(route.work));
    const Effect& effect = effects.at(route.work);
    clearFlags(*series);
    // Starts raised for the marker colours alone, the one kind of work expected to lower it.
    series->setRequiredSeriesRefresh(route.work == W::MarkerColors);
    series->setNeedToAnimateSeries(true);
    loaded.chart->setRequiredAxisRefresh(false);
    loaded.chart->setRequiredLegendRefresh(false);
    series->notifyObserverForKey(route.key);
    EXPECT_EQ(series->requiredSeriesRefresh(), effect.seriesRefresh);
    EXPECT_EQ(series->requiredMarkerRefresh(), effect.markerRefresh);
    EXPECT_EQ(series->needToAnimateSeries(), !effect.stopsAnimation);
    EXPECT_EQ(loaded.chart->requiredAxisRefresh(), effect.axisRefresh);
    EXPECT_EQ(loaded.chart->requiredLegendRefresh(), effect.legendRefresh);
  }
  // A key of no route asks the chart to lay out and redraw every series.
  clearFlags(*series);
  // The text "title" is just a key without a route, and such a key still has to lead to a redraw.
  series->notifyObserverForKey("title");
  EXPECT_TRUE(series->requiredSeriesRefresh());
}

TEST(KRSeriesTest, DataMarkerSettingsReachTheSeries) {
  auto series = std::make_shared<TestSeries>();
  // The marker reports its changes to the series, which gives the key the prefix "dataMarker." so
  // that it cannot be mistaken for a setting of the series itself.
  series->dataMarker()->setShowMarker(true);
  series->dataMarker()->setMarkerColor(Color::redColor());
  EXPECT_EQ(series->keys,
            (std::vector<std::string>{"dataMarker.showMarker", "dataMarker.markerColor"}));
  // The marker colour came last and asks for the markers alone, so whatever the first key wanted
  // for the segments is withdrawn.
  EXPECT_FALSE(series->requiredSeriesRefresh());
  EXPECT_TRUE(series->requiredMarkerRefresh());
  // The colour model reports to the series too, but its key arrives without a prefix.
  series->colorModel()->setPalette(KRChartColorPalette::Metro);
  EXPECT_EQ(series->keys.back(), "palette");
}

TEST(KRSeriesTest, NeedsLayoutRedrawsOnlyWhatTheFlagsAsk) {
  auto loaded = loadChart({numberPoints({1, 2})});
  auto series = loaded.series(0);
  series->setLayerFrame({0, 0, 50, 50});
  // needsLayout also heeds the chart's flag, as the end of the test shows, so that one must be
  // down for the marker case to stand alone.
  loaded.chart->setRequiredSeriesRefresh(false);
  // Displaying both surfaces uses up their pending redraws. A needsDisplay seen afterwards must
  // come from the call made since.
  const auto settle = [&] {
    series->seriesRenderingSurface()->display();
    series->markerRenderingSurface()->display();
  };
  settle();
  series->dataMarker()->setMarkerColor(Color::redColor());  // marker only
  // Settling after the colour change removes any redraw the setter itself requested. The series'
  // marker flag outlasts it, and needsLayout acts on that flag.
  settle();
  series->needsLayout();
  EXPECT_FALSE(series->seriesRenderingSurface()->needsDisplay());
  EXPECT_TRUE(series->markerRenderingSurface()->needsDisplay());
  settle();
  loaded.chart->setRequiredSeriesRefresh(true);
  series->needsLayout();
  EXPECT_TRUE(series->seriesRenderingSurface()->needsDisplay());
}

// ---- Colours --------------------------------------------------------------------------------

TEST(KRSeriesTest, ColourSources) {
  auto loaded = loadChart({numberPoints({1}), numberPoints({1}), numberPoints({1, 2, 3})});
  auto third = loaded.series(2);
  // The reference points into the colour model of the chart, which stays alive as long as loaded
  // does.
  const auto& metro = *loaded.chart->colorModel()->metroColors();
  // No colour, no palette: the chart's colour for the series' position.
  EXPECT_EQ(third->colorForSegmentIndex(0), metro[2]);
  // Here the position of the series among its siblings counts and not the segment: the third
  // series gets entry 2 whatever index is passed.
  EXPECT_EQ(third->colorForLegendIcon(1), metro[2]);
  // Its own palette, by index.
  third->colorModel()->setPalette(KRChartColorPalette::Metro);
  // Once the series has a palette of its own, the segment index selects the entry, so the points
  // differ in colour.
  EXPECT_EQ(third->colorForSegmentIndex(1), third->colorModel()->metroColors()->at(1));
  // Its own colour wins.
  third->setColor(Color::greenColor());
  EXPECT_EQ(third->colorForSegmentIndex(1), Color::greenColor());
  // A series without a chart and without colours has none.
  EXPECT_FALSE(std::make_shared<KRSeries>()->colorForSegmentIndex(0));
}

TEST(KRSeriesTest, SelectionColourNeedsASegmentPerPoint) {
  auto loaded = loadChart({numberPoints({1, 2, 3, 4, 5})});
  auto series = loaded.series(0);
  // A fixed series colour keeps palettes out of the picture, so blue means not selected throughout
  // the test.
  series->setColor(Color::blueColor());
  series->setEnableDataPointSelection(true);
  series->setSelectedDataPointIndex(1);
  const auto& selected = series->selectedDataPointColor();
  EXPECT_EQ(series->colorForSegmentIndex(1), Color::blueColor());  // no segments yet
  series->createSegments();
  EXPECT_EQ(series->colorForSegmentIndex(1), selected);
  EXPECT_EQ(series->colorForSegmentIndex(3), Color::blueColor());
  // Legend icons show the series and not a point's state, so the selected index keeps its normal
  // colour there.
  EXPECT_EQ(series->colorForLegendIcon(1), Color::blueColor());

  series->traits.reversedSegments = true;  // a funnel
  // Reversed segments count from the end: of five, segment 3 shows point 5 - 1 - 3 = 1, which is
  // the selected one. Segment 1 shows point 3 and stays blue.
  EXPECT_EQ(series->colorForSegmentIndex(3), selected);
  EXPECT_EQ(series->colorForSegmentIndex(1), Color::blueColor());
  // Recolouring counts backwards as well. Position 1 is coloured through index 3, and index 3 is
  // the one that just gave the selection colour.
  series->resetColorForSeries();
  EXPECT_EQ(series->segments()[1]->color(), selected);  // position 1 is point 5 - 1 - 1

  series->traits = {};
  // With this trait a segment does not stand for a single point, so no index receives the
  // selection colour, though point 1 is still selected and the segments still exist.
  series->traits.polarRadar = true;
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(series->colorForSegmentIndex(i), Color::blueColor());
}

// ---- Hit tests ------------------------------------------------------------------------------

TEST(KRSeriesTest, HitTestsAskNonEmptySegmentsInLayerPoints) {
  auto loaded = loadChart({numberPoints({1, kNaN, 3})});
  auto series = loaded.series(0);
  series->createSegments();
  // Points to test are given in the chart view, so the layer's origin has to be subtracted first:
  // (121, 221) becomes (21, 171), one unit off the centre of point 0.
  series->setLayerFrame({100, 50, 200, 200});
  // Point 0 sits at layer (20, 170), i.e. (120, 220) in the chart view.
  EXPECT_EQ(series->dataPointIndexAtPoint({121, 221}), 0);
  EXPECT_TRUE(series->isSeriesContainsPoint({121, 221}));
  EXPECT_EQ(series->tooltipDataPointIndex(), 0);
  // Point 1 is missing: its (empty) segment is never asked.
  std::static_pointer_cast<TestSegment>(series->segments()[1])->center = {60, 170};
  // Taking off the origin gives (60, 170), exactly where the empty segment was put, and it is
  // still a miss. A miss is answered with an index past the end, 4 for these three points, and not
  // with -1.
  EXPECT_EQ(series->dataPointIndexAtPoint({160, 220}), 4);
  EXPECT_FALSE(series->isSeriesContainsPoint({160, 220}));
  // The tooltip index follows the latest query, so a miss replaces the 0 left by the earlier hit.
  EXPECT_EQ(series->tooltipDataPointIndex(), 4);
  EXPECT_FALSE(std::make_shared<KRSeries>()->isSeriesContainsPoint({0, 0}));
}

TEST(KRSeriesTest, TooltipTexts) {
  // The tooltip text depends on the data point and the formatter alone, so a bare series without a
  // chart is enough.
  KRSeries series;
  const auto formatter = plat::ns::NumberFormatter::make("0.0");
  EXPECT_FALSE(series.tooltipLabelAtDataPointLabelFormatter(*point(Value::number(1), Value::null()),
                                                            formatter));
  // The value 2.25 is exact in binary and lies halfway between 2.2 and 2.3. The formatter settles
  // such ties towards the even digit.
  EXPECT_EQ(series.tooltipLabelAtDataPointLabelFormatter(*point(1, 2.25), formatter), "2.2");
  EXPECT_EQ(series.tooltipLabelAtDataPointLabelFormatter(*point(1, 2.25), nullptr), "2.25");
  // At one decimal -0.01 rounds to zero, and the sign must go with it so that the tooltip does not
  // read "-0.0".
  EXPECT_EQ(series.tooltipLabelAtDataPointLabelFormatter(*point(1, -0.01), formatter), "0.0");
  EXPECT_EQ(series.tooltipLabelAtDataPointLabelFormatter(*point(1, -0.0), nullptr), "0");
}

// ---- Labels ---------------------------------------------------------------------------------

TEST(KRSeriesTest, IsTopComparesWithTheNeighbours) {
  struct Case {
    std::vector<double> ys;
    std::int64_t index;
    bool top;
  };
  // Neighbours that are missing or lie outside the list are left out of the comparison, so a point
  // with two missing neighbours is a top, and 4 before a 3 is one as well. A list of one point has
  // no top, and neither has an index outside the list. With 5, 4, NaN the left neighbour alone
  // settles it.
  const Case cases[] = {
      {{5, 9, 6}, 1, true},    {{5, 6, 9}, 1, false},    {{kNaN, 4, kNaN}, 1, true},
      {{kNaN, 4, 3}, 1, true}, {{kNaN, 4, 5}, 1, false}, {{5, 4, kNaN}, 1, false},
      {{4, 3}, 0, true},       {{kNaN, 3}, 1, true},     {{3, kNaN}, 0, true},
      {{3}, 0, false},         {{3, 4}, 5, false},
  };
  for (const auto& c : cases) {
    auto loaded = loadChart({numberPoints(c.ys)});
    EXPECT_EQ(loaded.series(0)->isTopWithLabelIndex(c.index), c.top) << c.index;
  }
}

TEST(KRSeriesTest, LineLabelsGoAbovePeaksAndBelowValleys) {
  auto loaded = loadChart({numberPoints({5, 9, 6, 2, 4})});
  auto series = loaded.series(0);
  KRLabelPlacement placed;
  const auto place = [&](double x, double y, std::int64_t index, Size size) {
    placed = series->labelPlacementAt(x, y, index, size);
    return placed.box;
  };
  series->traits.lineFamily = true;
  series->setLayerFrame({0, 0, 300, 200});
  const Size size{20, 12};
  Rect box = place(100, 100, 1, size);
  // Index 1 holds 9 between 5 and 6, a peak, so the label goes above. The x is centred, 100 - 20 /
  // 2 = 90, and y is 100 - 12 - 0.5 - 3 - 2 = 82.5: height, border, padding and vertical margin.
  EXPECT_EQ(box.origin, (Point{90, 82.5}));
  EXPECT_FALSE(placed.inner);
  box = place(100, 100, 3, size);
  // Index 3 holds 2 between 6 and 4, a valley. The label hangs below the point with the same
  // clearance, 100 + 0.5 + 3 + 2 = 105.5, and this side counts as inner.
  EXPECT_EQ(box.origin, (Point{90, 105.5}));
  EXPECT_TRUE(placed.inner);

  // Inner swaps the sides; transposed series place left and right.
  series->dataMarker()->labelStyle()->setLabelPosition(KRDataMarkerLabelPosition::Inner);
  box = place(100, 100, 1, size);
  EXPECT_EQ(box.origin, (Point{90, 105.5}));
  // Transposing swaps the axes: the label is now centred in y, 100 - 12 / 2 = 94, and pushed
  // sideways with the horizontal margin of 3 instead of 2.
  series->transposed = true;
  box = place(100, 100, 1, size);
  EXPECT_EQ(box.origin, (Point{100 - 20 - 0.5 - 3 - 3, 94}));
  series->dataMarker()->labelStyle()->setLabelPosition(KRDataMarkerLabelPosition::Outer);
  box = place(100, 100, 1, size);
  EXPECT_EQ(box.origin, (Point{100 + 0.5 + 3 + 3, 94}));
  series->dataMarker()->labelStyle()->setLabelPosition(KRDataMarkerLabelPosition::Center);
  box = place(100, 100, 1, size);
  // Centred labels take no clearance at all, just half the size off each coordinate.
  EXPECT_EQ(box, (Rect{90, 94, 20, 12}));
  EXPECT_TRUE(placed.centre);
}

TEST(KRSeriesTest, AutomaticLabelsAreClampedIntoTheLayer) {
  auto loaded = loadChart({numberPoints({5, 9, 6})});
  auto series = loaded.series(0);
  KRLabelPlacement placed;
  const auto place = [&](double x, double y, std::int64_t index, Size size) {
    placed = series->labelPlacementAt(x, y, index, size);
    return placed.box;
  };
  series->traits.lineFamily = true;
  series->setLayerFrame({0, 0, 300, 200});
  const Size size{20, 12};
  // A peak at the top edge: pushed down to pad + b + mV and counted as inner.
  Rect box = place(150, 5, 1, size);
  // Unfitted, the label would start at 5 - 12 - 5.5 = -12.5, above the layer. It is moved down to
  // 5.5, where it covers the point, which is why it counts as inner.
  EXPECT_EQ(box.origin.y, 3 + 0.5 + 2);
  EXPECT_TRUE(placed.inner);
  // Near the left, right and bottom edges.
  box = place(2, 100, 1, size);
  // Centring would put the left edge at 2 - 10 = -8, so the label moves to the least allowed x,
  // 6.5.
  EXPECT_EQ(box.origin.x, 3 + 0.5 + 3);
  box = place(298, 100, 1, size);
  // Centring gives 288 and a right edge at 308, beyond the width of 300, so the start is pulled
  // back to 273.5.
  EXPECT_EQ(box.origin.x, 300 - 20 - 0.5 - 3 - 3);
  box = place(150, 199, 0, size);
  // Index 0 has a higher neighbour, so its label goes below, at 199 + 5.5 = 204.5. That is outside
  // the layer, and it is pulled up to 182.5.
  EXPECT_EQ(box.origin.y, 200 - 12 - 0.5 - 2 - 3);
  // Outer placement is not fitted.
  series->dataMarker()->labelStyle()->setLabelPosition(KRDataMarkerLabelPosition::Outer);
  box = place(150, 5, 1, size);
  // The same peak that was pushed down under automatic placement now keeps its -12.5, as an
  // explicit position is taken at its word.
  EXPECT_LT(box.origin.y, 0);
  // Values outside the enumeration place like Outer.
  series->dataMarker()->labelStyle()->setLabelPosition(static_cast<KRDataMarkerLabelPosition>(9));
  box = place(150, 5, 1, size);
  EXPECT_LT(box.origin.y, 0);
}

TEST(KRSeriesTest, AutomaticPlacementByKind) {
  auto loaded = loadChart({numberPoints({5, -3})});
  auto series = loaded.series(0);
  KRLabelPlacement placed;
  const auto place = [&](double x, double y, std::int64_t index, Size size) {
    placed = series->labelPlacementAt(x, y, index, size);
    return placed.box;
  };
  series->setLayerFrame({0, 0, 300, 200});
  const Size size{20, 12};
  // Other kinds: the outer hook; isInner for negative values.
  Rect box = place(100, 100, 0, size);
  // The box starts at the anchor plus the offset of the hook that was used. From (100, 100) the
  // outer hook gives (95, 70), an offset of (-5, -30), and the inner hook further down gives (95,
  // 120), an offset of (-5, 20).
  EXPECT_EQ(box.origin, (Point{95, 70}));
  EXPECT_FALSE(placed.inner);
  place(100, 100, 1, size);
  EXPECT_TRUE(placed.inner);
  // Stacked kinds: the inner hook.
  series->traits.stackedAutoLabel = true;
  box = place(100, 100, 0, size);
  EXPECT_EQ(box.origin, (Point{95, 120}));
  EXPECT_TRUE(placed.inner);
  // Centred kinds (a pie is not fitted).
  series->traits = {};
  series->traits.centredAutoLabel = true;
  series->traits.pie = true;
  box = place(-50, 100, 0, size);
  // Half the label size comes off each coordinate, -50 - 10 = -60 and 100 - 6 = 94, and the
  // negative x is kept.
  EXPECT_EQ(box.origin, (Point{-60, 94}));
  // A column label that does not fit above its column moves inside.
  series->traits = {};
  series->traits.column = true;
  series->outerOffset = {-10, -20};
  series->innerOffset = {-10, 10};
  box = place(100, 15, 0, size);
  // Outside, the label would start at 15 - 20 = -5, above the layer. The inner offset replaces the
  // outer one altogether: 15 + 10 = 25.
  EXPECT_EQ(box.origin, (Point{90, 25}));
  EXPECT_TRUE(placed.inner);
  // A transposed bar sticking out on the right moves inside.
  series->traits = {};
  series->traits.bar = true;
  series->transposed = true;
  series->outerOffset = {10, -6};
  series->innerOffset = {-40, -6};
  box = place(290, 100, 0, size);
  // Outside, the label would run from 300 to 320 in a layer 300 wide, so the inner offset is
  // taken: 290 - 40 = 250.
  EXPECT_EQ(box.origin, (Point{250, 94}));
}

TEST(KRSeriesTest, CustomViewLabelsTakeNoMarginOrBorderClearance) {
  auto loaded = loadChart({numberPoints({5, 9, 6})});
  auto series = loaded.series(0);
  series->traits.lineFamily = true;
  series->setLayerFrame({0, 0, 300, 200});
  // A view supplied by the delegate is kept off the point by the padding of 3 alone. A text label
  // of the same size would sit 2.5 higher, for its margin of 2 and border of 0.5.
  series->setIsCustomView(true);
  const Rect box =
      series->alignLabelPositionWithCenterXCenterYLabelIndexLabelSize(100, 100, 1, {40, 20});
  EXPECT_EQ(box.origin, (Point{80, 100 - 20 - 3}));
}

TEST(KRSeriesTest, ConnectorEndUsesTheEnginesAngleConstant) {
  auto series = std::make_shared<KRSeries>();
  series->dataMarker()->connectorLineStyle()->setConnectorHeight(10);
  // The factor is 6.28 and not 2 * pi, so 90 degrees becomes 0.75 * 6.28 = 4.71, a little short of
  // a true quarter turn. Its cosine, about -0.0024, moves the end 0.024 to the left over a height
  // of 10. With the exact constant x would be 50 and miss the tolerance below.
  const float angle = (90 / -360.0f + 1.0f) * 6.28f;
  const Point end = series->calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
      50, 50, 0, {}, angle);
  EXPECT_NEAR(end.x, 49.98, 0.005);
  EXPECT_NEAR(end.y, 40.00, 0.005);
  series->setLayerFrame({0, 0, 100, 80});
  // The end point is clamped to the layer on each axis separately: -5 rises to 0 and 90 drops to
  // 80.
  EXPECT_EQ(series->setConnectorLineAutoPositionWithXY(-5, 90), (Point{0, 80}));
  EXPECT_EQ(series->setConnectorLineAutoPositionWithXY(50, 40), (Point{50, 40}));
}

TEST(KRSeriesTest, RotatedLabelsTurnAboutTheirCentreAndMoveByTheirGrowth) {
  auto series = std::make_shared<KRSeries>();
  series->dataMarker()->labelStyle()->setAngle(90);
  // Just the transformation matrix is read in this test, so a tiny bitmap will do although the
  // label box lies outside it.
  BitmapContext bitmap({10, 10});
  auto& context = bitmap.context();
  const Rect box{90, 82.5, 20, 12};
  // Above a point (outer): lifted by half the height growth, (20 - 12) / 2.
  context.save();
  // The method changes the context's matrix and draws nothing, so the caller has to save and
  // restore around it. The centre of the box is (100, 88.5), and the vertical difference of -4
  // lifts it to 84.5. The horizontal difference of 4 leaves x at 100.
  series
      ->rotateDataMarkerLabelWithContextHorizontalDifferenceVerticalDifferenceLabelRectAndLabelSize(
          context, 4, -4, box, box.size);
  const Point centre = context.ctm().apply(Point{100, 88.5});
  EXPECT_NEAR(centre.x, 100, 1e-9);
  EXPECT_NEAR(centre.y, 84.5, 1e-9);
  // This corner lies (-10, -6) from the centre. A quarter turn with y pointing down makes that (6,
  // -10), which lands on (106, 74.5).
  const Point corner = context.ctm().apply(Point{90, 82.5});
  EXPECT_NEAR(corner.x, 106, 1e-9);  // turned a quarter about the centre
  EXPECT_NEAR(corner.y, 74.5, 1e-9);
  context.restore();
}

// A delegate that records the label texts it is given and answers its own.
class LabelDelegate : public KRChartDelegate {
 public:
  // These switches decide which callbacks respondsTo admits to, so a test can offer or withdraw
  // one between two passes on the same delegate.
  bool textWithSeries = true;
  bool textWithoutSeries = false;
  bool views = false;
  std::string prefix;
  // Holds the labels as the series passed them in, before the prefix is added, so a test sees the
  // series' own formatting.
  std::vector<std::string> texts;
  // Sharing ownership of the views lets a test check that the very same object ended up on screen.
  std::vector<std::shared_ptr<plat::ui::View>> madeViews;

  // The optional callbacks are announced by selector name. A callback whose switch is off is
  // reported as absent, although its override exists.
  bool respondsTo(std::string_view selector) const override {
    return (textWithSeries &&
            selector == kChartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries) ||
           (textWithoutSeries &&
            selector == kChartFormattedDataMarkerLabelForLabelDataPointAtIndex) ||
           (views && selector == kChartViewForDataMarkerLabelAtDataPointIndexInSeries);
  }
  std::string chartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries(
      KRChart&, const std::string& label, std::int64_t, KRSeries&) override {
    texts.push_back(label);
    return prefix + label;
  }
  std::string chartFormattedDataMarkerLabelForLabelDataPointAtIndex(KRChart&,
                                                                    const std::string& label,
                                                                    std::int64_t) override {
    // The added word marks the callback without the series, so the recorded texts show which of
    // the two was asked.
    texts.push_back("plain " + label);
    return prefix + label;
  }
  std::shared_ptr<plat::ui::View> chartViewForDataMarkerLabelAtDataPointIndexInSeries(
      KRChart&, const std::string&, std::int64_t index, KRSeries&) override {
    if (index != 0) return nullptr;  // the others fall back to the text callbacks
    auto view = std::make_shared<plat::ui::View>(Rect{0, 0, 40, 20});
    madeViews.push_back(view);
    return view;
  }
};

// A chart with one series made ready for label passes, with a recording delegate, a 300 x 200
// layer and labels switched on. It shares ownership of the delegate, which therefore lives at
// least as long as the fixture. Tests adjust the series between construction and run().
struct LabelPass {
  LoadedChart loaded;
  std::shared_ptr<LabelDelegate> delegate = std::make_shared<LabelDelegate>();

  explicit LabelPass(std::vector<double> ys) : loaded(loadChart({numberPoints(std::move(ys))})) {
    loaded.chart->setDelegate(delegate);
    series()->setLayerFrame({0, 0, 300, 200});
    series()->dataMarker()->setShowLabel(true);
  }
  std::shared_ptr<TestSeries> series() const { return loaded.series(0); }
  // Draws one pass into a throwaway bitmap of the layer's size and returns the texts of that pass
  // alone, as the earlier ones are cleared first.
  std::vector<std::string> run() {
    delegate->texts.clear();
    BitmapContext bitmap({300, 200});
    series()->drawMarkerAndLabelInContext(bitmap.context());
    return delegate->texts;
  }
};

TEST(KRSeriesTest, LabelTextsAreFormattedValuesOrPercentages) {
  LabelPass pass({1, 2, kNaN, -4});
  // The missing third value gets no label, so the delegate is called three times for four points.
  EXPECT_EQ(pass.run(), (std::vector<std::string>{"1", "2", "-4"}));
  pass.series()->dataMarker()->setLabelContent(KRDataMarkerLabelContent::Percentage);
  // The sum takes in positive values alone, 1 + 2, and leaves out -4. The shares follow from it: 1
  // / 3 is 33.33%, and -4 / 3 is -133.33%.
  EXPECT_EQ(pass.series()->sumOfYValues(), 3);
  EXPECT_EQ(pass.run(), (std::vector<std::string>{"33.33%", "66.67%", "-133.33%"}));
  // Without positive values the share is not finite: an empty text.
  LabelPass negative({-1, -2});
  // Both values are negative, so the sum is 0 and the division gives an infinite share.
  negative.series()->dataMarker()->setLabelContent(KRDataMarkerLabelContent::Percentage);
  EXPECT_EQ(negative.run(), (std::vector<std::string>{"", ""}));
  // Without a formatter the plain number text.
  pass.series()->dataMarker()->setLabelContent(KRDataMarkerLabelContent::YValue);
  pass.series()->dataMarker()->labelStyle()->setLabelFormatter(nullptr);
  EXPECT_EQ(pass.run(), (std::vector<std::string>{"1", "2", "-4"}));

  // Zero has no sign: negative zero, or a value the format rounds to zero, reads "0".
  LabelPass zeros({-0.0, -0.001, 0.5});
  // The default format rounds -0.001 to zero, and its sign is dropped. Without a formatter, as
  // checked next, nothing is rounded, so -0.001 stays while negative zero still reads "0".
  EXPECT_EQ(zeros.run(), (std::vector<std::string>{"0", "0", "0.5"}));
  zeros.series()->dataMarker()->labelStyle()->setLabelFormatter(nullptr);
  EXPECT_EQ(zeros.run(), (std::vector<std::string>{"0", "-0.001", "0.5"}));
}

TEST(KRSeriesTest, OnlyOneTextCallbackIsAsked) {
  LabelPass pass({1, 2});
  // Both callbacks are offered now, and the one that receives the series takes precedence. The
  // other gets its turn once the first is withdrawn.
  pass.delegate->textWithoutSeries = true;
  EXPECT_EQ(pass.run(), (std::vector<std::string>{"1", "2"}));
  pass.delegate->textWithSeries = false;
  EXPECT_EQ(pass.run(), (std::vector<std::string>{"plain 1", "plain 2"}));
}

TEST(KRSeriesTest, PointsOutsideTheVisibleRangeGetNoLabel) {
  LabelPass pass({1, 2, 3, 4});
  auto series = pass.series();
  series->xAxis = KRAxis::make();
  series->yAxis = KRAxis::make();
  // Both ends of the range count as visible, so the points at x 1 and 2 keep their labels and
  // those at 0 and 3 lose them.
  series->xAxis->setVisibleRange(KRDoubleRange(1, 2));
  series->yAxis->setVisibleRange(KRDoubleRange(0, 10));
  EXPECT_EQ(pass.run(), (std::vector<std::string>{"2", "3"}));
  // The y axis filters as well: 2 lies below 2.5, which leaves the point with value 3.
  series->yAxis->setVisibleRange(KRDoubleRange(2.5, 10));
  EXPECT_EQ(pass.run(), (std::vector<std::string>{"3"}));
}

TEST(KRSeriesTest, DelegateViewsReplaceTextLabels) {
  LabelPass pass({2, 1});
  pass.series()->traits.lineFamily = true;
  pass.delegate->views = true;
  pass.run();
  const auto& host = pass.series()->markerRenderingView();
  ASSERT_EQ(host->subviews().size(), 1u);
  EXPECT_EQ(host->subviews()[0], pass.delegate->madeViews.at(0));
  // The mark is still up after the pass, although point 1, the last one, received a text label.
  EXPECT_TRUE(pass.series()->isCustomView());
  // Point 0, a peak at layer (20, 160): a 40 x 20 view above it with the
  // padding only, no margin or border clearance (so x = 0 is not clamped).
  EXPECT_EQ(host->subviews()[0]->frame(), (Rect{0, 160 - 20 - 3, 40, 20}));
  // Point 1 fell back to the text callback.
  EXPECT_EQ(pass.delegate->texts, (std::vector<std::string>{"1"}));
  // A second pass replaces the views; hiding the labels removes them.
  pass.run();
  EXPECT_EQ(host->subviews().size(), 1u);
  pass.series()->dataMarker()->setShowLabel(false);
  // Markers stay on so that the marker layer still has something to draw. The pass that follows
  // must then remove the old label view by itself.
  pass.series()->dataMarker()->setShowMarker(true);
  BitmapContext bitmap({300, 200});
  pass.series()->drawLayerInContext(*pass.series()->markerRenderingSurface(), bitmap.context());
  EXPECT_TRUE(host->subviews().empty());
}

TEST(KRSeriesTest, EmptyDelegateTextsDropMarkerAndLabel) {
  LabelPass pass({1, 2});
  auto series = pass.series();
  series->dataMarker()->setShowMarker(true);
  // With labels off and markers on, the text callback still has a say: its answer decides whether
  // the marker appears.
  series->dataMarker()->setShowLabel(false);
  pass.delegate->prefix = "";
  BitmapContext bitmap({300, 200});
  series->drawMarkerAndLabelInContext(bitmap.context());
  EXPECT_EQ(bitmap.pixelAtPoint({20, 170}), 0xFF0000FF);  // point 0's marker
  // A delegate answering the empty text removes it.
  class Blank : public LabelDelegate {
    std::string chartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries(KRChart&,
                                                                              const std::string&,
                                                                              std::int64_t,
                                                                              KRSeries&) override {
      return {};
    }
  };
  auto blank = std::make_shared<Blank>();
  pass.loaded.chart->setDelegate(blank);
  // A fresh bitmap is needed, as the marker from the first pass would still be visible in the old
  // one.
  BitmapContext second({300, 200});
  series->drawMarkerAndLabelInContext(second.context());
  EXPECT_EQ(second.pixelAtPoint({20, 170}), 0xFFFFFFFF);
}

TEST(KRSeriesTest, ADelegateThatReloadsTheSeriesMidPassEndsThePassSafely) {
  LabelPass pass({1, 2, 3, 4});
  class Reloading : public LabelDelegate {
   public:
    std::shared_ptr<FakeDataSource> dataSource;
    std::string chartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries(
        KRChart&, const std::string& label, std::int64_t index, KRSeries& series) override {
      texts.push_back(label);
      // The reload happens inside the pass, from within the callback for point 1. It replaces four
      // points with one, so the index being handled no longer exists when the callback returns.
      if (index == 1) {
        dataSource->points[0] = numberPoints({7});
        series.reloadData();
      }
      return label;
    }
  };
  auto reloading = std::make_shared<Reloading>();
  reloading->dataSource = pass.loaded.dataSource;
  pass.loaded.chart->setDelegate(reloading);
  BitmapContext bitmap({300, 200});
  pass.series()->drawMarkerAndLabelInContext(bitmap.context());
  // The pass stops after the callback that reloaded. Points 2 and 3 are not asked about, and the
  // new point waits for a later pass.
  EXPECT_EQ(reloading->texts, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(pass.series()->dataPointCount(), 1u);
}

TEST(KRSeriesTest, MarkerLayerStaysBlankWhileSegmentsAnimate) {
  LabelPass pass({1, 2});
  auto series = pass.series();
  series->dataMarker()->setShowMarker(true);
  // While this flag is up the segments are taken to be animating, and markers drawn now would sit
  // at their final places too early.
  series->setNeedToStopMarkerAnimation(true);
  BitmapContext bitmap({300, 200});
  series->drawLayerInContext(*series->markerRenderingSurface(), bitmap.context());
  EXPECT_EQ(bitmap.pixelAtPoint({20, 170}), 0xFFFFFFFF);
  series->setNeedToStopMarkerAnimation(false);
  // The same bitmap can be used again because the first call left it blank.
  series->drawLayerInContext(*series->markerRenderingSurface(), bitmap.context());
  EXPECT_EQ(bitmap.pixelAtPoint({20, 170}), 0xFF0000FF);
}

// ---- Animation ------------------------------------------------------------------------------

TEST(KRSeriesTest, MarkerFadeIsAddedOnceAndLayerFramesStartOrStopIt) {
  plat::ns::ScopedVirtualRunLoop loop;
  auto series = std::make_shared<KRSeries>();
  const auto& marker = series->markerRenderingSurface();
  series->addMarkerAnimation();
  auto first = marker->animationForKey("opacity");
  ASSERT_TRUE(first);
  // A second request while the fade is present keeps the same animation object, so the fade does
  // not start over.
  series->addMarkerAnimation();
  EXPECT_EQ(marker->animationForKey("opacity"), first);
  EXPECT_EQ(marker->animationKeys().size(), 1u);
  // A new frame without a pending fade stops everything.
  series->setLayerFrame({0, 0, 40, 40});
  EXPECT_FALSE(marker->hasAnimations());
  EXPECT_EQ(marker->frame(), (Rect{0, 0, 40, 40}));
  EXPECT_EQ(series->markerRenderingView()->frame(), (Rect{0, 0, 40, 40}));
  // The same frame again does nothing; a new one with a pending fade starts it.
  series->setNeedToStopMarkerAnimation(true);
  series->setLayerFrame({0, 0, 40, 40});
  EXPECT_FALSE(marker->hasAnimations());
  series->setLayerFrame({0, 0, 50, 40});
  EXPECT_TRUE(marker->animationForKey("opacity"));
  // Non-finite frames are refused.
  series->setLayerFrame({0, 0, kNaN, 40});
  EXPECT_EQ(series->layerFrame(), (Rect{0, 0, 50, 40}));
}

TEST(KRSeriesTest, AnimateEnablesEverySegmentAndStopAnimationDropsTheirLayers) {
  auto loaded = loadChart({numberPoints({1, 2})});
  auto series = loaded.series(0);
  // Animation settings are handed to existing segments, so they are created before animate().
  series->createSegments();
  series->setAnimationDuration(2);
  series->animate();
  for (const auto& segment : series->segments()) {
    EXPECT_TRUE(segment->enableAnimation());
    EXPECT_EQ(segment->animationDuration(), 2);
    // Asking for the layer brings it into being, which gives stopAnimation something to drop. The
    // check after the stop uses actualAnimationLayer instead, which can report that there is none.
    segment->animationLayer();
  }
  EXPECT_TRUE(series->needToAnimateSeries());
  EXPECT_TRUE(series->needToStopMarkerAnimation());
  EXPECT_TRUE(series->markerRenderingSurface()->animationForKey("opacity"));
  series->stopAnimation();
  for (const auto& segment : series->segments())
    EXPECT_FALSE(segment->actualAnimationLayer());
  EXPECT_FALSE(series->needToAnimateSeries());
  EXPECT_FALSE(series->markerRenderingSurface()->hasAnimations());
}

// ---- Chart attachment -----------------------------------------------------------------------

TEST(KRSeriesTest, SetChartMovesTheSeriesLayer) {
  auto first = KRChart::make({0, 0, 100, 100});
  auto second = KRChart::make({0, 0, 100, 100});
  auto series = std::make_shared<KRSeries>();
  series->setChart(first);
  EXPECT_EQ(series->seriesRenderingSurface()->superlayer(), first->layer());
  // The series layer has one parent at a time, so attaching to a second chart also takes it out of
  // the first. A null chart detaches it and clears the back reference.
  series->setChart(second);
  EXPECT_EQ(series->seriesRenderingSurface()->superlayer(), second->layer());
  series->setChart(nullptr);
  EXPECT_FALSE(series->seriesRenderingSurface()->superlayer());
  EXPECT_FALSE(series->chart());
}

// ---- Rendering ------------------------------------------------------------------------------

uint32_t opaqueArgb(const plat::cg::ColorRef& c) {
  // Packs a colour in the order pixelAtPoint uses, alpha highest, then red, green and blue. Alpha
  // is forced to 255, so the result suits colours drawn fully opaque. Channels must lie in 0..1,
  // as a larger one would spill into its neighbour's bits, and the pointer must not be null. For
  // example, 0.2 * 255 = 51 gives the byte 0x33.
  return 0xFF000000u | (static_cast<std::uint32_t>(std::lround(c->red() * 255)) << 16) |
         (static_cast<std::uint32_t>(std::lround(c->green() * 255)) << 8) |
         static_cast<std::uint32_t>(std::lround(c->blue() * 255));
}

TEST(KRSeriesTest, RendersSegmentsMarkersAndLabels) {
  LabelPass pass({3, 12, 7, kNaN, 15, 1});
  // With both text callbacks off the labels are drawn as the series formats them.
  pass.delegate->textWithSeries = false;
  auto series = pass.series();
  series->traits.lineFamily = true;
  series->createSegments();
  const auto& marker = series->dataMarker();
  marker->setShowMarker(true);
  marker->setMarkerWidth(9);
  marker->setMarkerHeight(9);
  marker->labelStyle()->setColor(Color::whiteColor());
  BitmapContext bitmap({300, 200});
  // Segments go first and markers second, as each call paints over what is already there.
  series->drawInContext(bitmap.context());
  series->drawMarkerAndLabelInContext(bitmap.context());
  ASSERT_TRUE(bitmap.savePng(outputPath("series-markers-and-labels.png")));

  const std::uint32_t colour = opaqueArgb(series->colorForSegmentIndex(0));
  // Markers at the anchors (the segments' squares lie under them).
  EXPECT_EQ(bitmap.pixelAtPoint({20, 150}), 0xFF0000FF);
  // Value 12 at index 1 lands at x = 20 + 40 = 60 and y = 180 - 120 = 60.
  EXPECT_EQ(bitmap.pixelAtPoint({60, 60}), 0xFF0000FF);
  // The peak's label background ends just above it (box bottom 60 - 0.5 - 3,
  // grown by the bottom margin of 2), the last point's starts just below it.
  EXPECT_EQ(bitmap.pixelAtPoint({67, 58.5}), 0xFFFFFFFF);
  EXPECT_EQ(bitmap.pixelAtPoint({60, 55.5}), colour);
  // The last point is at (220, 170) with its label below: the box starts at 175.5 and its
  // background 2 higher, at 173.5. The sample at 174.5 is inside, and the one at 172.5 is in the
  // gap. The gap samples are 6 or 7 units to the side, past the marker's half width of 4.5.
  EXPECT_EQ(bitmap.pixelAtPoint({220, 174.5}), colour);
  EXPECT_EQ(bitmap.pixelAtPoint({226, 172.5}), 0xFFFFFFFF);
  // The missing point has nothing.
  EXPECT_EQ(bitmap.pixelAtPoint({140, 180}), 0xFFFFFFFF);
}

// Whether two opaque pixels differ by at most `tolerance` in every channel.
bool nearColour(std::uint32_t a, std::uint32_t b, int tolerance) {
  // The shifts walk through blue, green, red and alpha. Each channel becomes a signed int before
  // the subtraction, since a difference of unsigned values would wrap instead of going negative.
  // With a tolerance of 12, 0x40 and 0x4C still match.
  for (int shift : {0, 8, 16, 24}) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

TEST(KRSeriesTest, RendersConnectorsAndRotatedLabels) {
  LabelPass pass({3, 8, 5, 9, 1});
  // The prefix makes the text long, so that the turned label is clearly taller than it is wide.
  pass.delegate->prefix = "value ";
  auto series = pass.series();
  series->traits.lineFamily = true;
  const auto& marker = series->dataMarker();
  marker->setShowMarker(true);
  marker->setMarkerType(KRDataMarkerType::Diamond);
  marker->setMarkerWidth(10);
  marker->setMarkerHeight(10);
  // The peak with value 8 is at (60, 100), so a height of 25 puts the connector's end at y = 75.
  marker->connectorLineStyle()->setConnectorHeight(25);
  marker->connectorLineStyle()->setLineWidth(Value::number(2));
  marker->labelStyle()->setAngle(90);
  marker->labelStyle()->setBackgroundColor(Color::rgba(0.2, 0.2, 0.2));
  marker->labelStyle()->setBorderColor(Color::redColor());
  BitmapContext bitmap({300, 200});
  series->drawMarkerAndLabelInContext(bitmap.context());
  ASSERT_TRUE(bitmap.savePng(outputPath("series-connectors-and-rotated-labels.png")));

  // The connector rises from the peak at (60, 100) in the point's colour.
  const std::uint32_t colour = opaqueArgb(series->colorForSegmentIndex(0));
  // At y = 88 the sample lies between the marker's top at 95 and the connector's end at 75. The
  // tolerance leaves room for blended edges on the line.
  EXPECT_TRUE(nearColour(bitmap.pixelAtPoint({60, 88}), colour, 12));
  // Its label turned upright above the connector's end (60, 75): the label's
  // background spans more height than width, and all of it lies above y = 75.
  double minX = 300, maxX = 0, minY = 200, maxY = 0;
  // The bounds start inside out, so the first matching pixel sets all four. The scan steps through
  // pixel centres, and its x range of 30 to 90 leaves out the anchors of the neighbouring points
  // at 20 and 100.
  for (double y = 0.5; y < 100; y += 1) {
    for (double x = 30.5; x < 90; x += 1) {
      // This is the label background of 0.2 per channel, 51 or 0x33 each. The exact match skips
      // blended edge pixels and the text.
      if (bitmap.pixelAtPoint({x, y}) != 0xFF333333) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  EXPECT_GT(maxY - minY, 1.5 * (maxX - minX));
  EXPECT_LT(maxY, 75);
  // The label must be centred on its point. Were no pixel to match, the untouched bounds would
  // give 150 here and fail the test, which the two checks above would not do.
  EXPECT_NEAR((minX + maxX) / 2, 60, 1.5);
}

TEST(KRSeriesTest, ChartLayersShowTheSeriesAtThePlotRectangle) {
  plat::ns::ScopedVirtualRunLoop loop;
  auto window = std::make_shared<plat::ui::Window>(Rect(0, 0, 320, 240));
  auto chart = KRChart::make({0, 0, 320, 240});
  chart->setBackgroundColor(Color::whiteColor());
  window->addSubview(chart);
  auto dataSource = std::make_shared<FakeDataSource>();
  auto series = std::make_shared<TestSeries>();
  // Set before the data source is assigned, so that the chart already treats the series as
  // cartesian when it takes it in.
  series->traits.cartesian = true;
  series->traits.lineFamily = true;
  series->dataMarker()->setShowMarker(true);
  series->dataMarker()->setShowLabel(true);
  series->dataMarker()->setMarkerWidth(8);
  series->dataMarker()->setMarkerHeight(8);
  dataSource->seriesList = {series};
  dataSource->points = {numberPoints({2, 6, 4, 8})};
  chart->setDataSource(dataSource);
  // Layout, segments and drawing have to come from the chart itself this time, so the loop runs
  // until no work is left before anything is read.
  loop->runUntilIdle();

  const Rect plot = series->layerFrame();
  // Anchors are at y = 180 - 10 * value in the layer, so a smaller plot could cut off the points
  // that are sampled below.
  ASSERT_GT(plot.size.width, 180);
  ASSERT_GT(plot.size.height, 180);
  EXPECT_EQ(series->segments().size(), 4u);
  EXPECT_EQ(series->markerRenderingSurface()->superlayer(), chart->layer());
  EXPECT_EQ(series->markerRenderingView()->superview(), chart);
  auto image = window->snapshot();
  ASSERT_TRUE(image);
  image->writePng(outputPath("series-in-chart.png"));
  // Point 1 (x 1, y 6) at layer (60, 120): its marker, with its label above.
  const Point anchor{plot.origin.x + 60, plot.origin.y + 120};
  EXPECT_EQ(image->pixelAtPoint(anchor), 0xFF0000FFu);
  const std::uint32_t colour = opaqueArgb(series->colorForSegmentIndex(0));
  // Value 6 stands between 2 and 4, a peak, so its label is above. The background ends 3.5 above
  // the anchor, the border of 0.5 plus the padding of 3, and the sample is one unit further in. It
  // also clears the marker, whose half size is 4.
  EXPECT_EQ(image->pixelAtPoint({anchor.x - 5, anchor.y - 0.5 - 3 - 1}), colour);
}

}  // namespace
}  // namespace kr
