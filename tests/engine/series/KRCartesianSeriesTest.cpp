// The cartesian base: ranges (missing values, FLT_MIN seeding, side-by-side
// padding), the minimum x distance merge, side-by-side slots, the transform and
// the nearest-point searches, and own axes joining and leaving the chart.
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <vector>

#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRDateTimeAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/series/KRCartesianSeries.h"
#include "engine/series/KRXyDataSeries.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::ns::Value;
using test_support::kInf;
using test_support::kNaN;
using testing::FakeDataSource;
using testing::point;

// FLT_MIN is the smallest positive normal float, not the most negative one. A maximum seeded with
// it ends just above 0 when all values are negative.
constexpr double kCartesianTestFltMin = static_cast<double>(FLT_MIN);

// A side-by-side kind of a given width (what the column kinds are).
class CartesianSlotSeries : public KRXyDataSeries {
 public:
  // Plain fields behind the overrides, so that a test can change the width or turn one loaded
  // series into a stacking kind without building a new one.
  double slotWidth = 0.8;
  bool stacking = false;
  bool isSideBySide() const override { return true; }
  double width() const override { return slotWidth; }
  bool isStackingSlotKind() const override { return stacking; }
};

struct CartesianFixture {
  // The body may use members declared further down, because all of them are initialized before it
  // runs.
  CartesianFixture() {
    chart->setPrimaryAxis(x);
    chart->setSecondaryAxis(y);
  }
  // Adds the series with the points and loads it.
  template <class S>
  std::shared_ptr<S> add(std::vector<std::shared_ptr<KRChartDataPoint>> points) {
    auto series = std::make_shared<S>();
    source->seriesList.push_back(series);
    // The series and its points are appended together: the position in one list must match the
    // position in the other.
    source->points.push_back(std::move(points));
    chart->setDataSource(source);
    // Each call reloads the whole chart, so series added earlier are loaded again, in the order in
    // which they were added.
    chart->reloadData();
    // The visible list is filled by hand with all series added so far, as no window lays the chart
    // out here.
    chart->visibleSeries() = chart->series();
    return series;
  }
  std::shared_ptr<KRChart> chart = KRChart::make(plat::cg::Rect(0, 0, 400, 300));
  std::shared_ptr<KRNumericalAxis> x = KRNumericalAxis::make();
  std::shared_ptr<KRNumericalAxis> y = KRNumericalAxis::make();
  std::shared_ptr<FakeDataSource> source = std::make_shared<FakeDataSource>();
};

std::vector<std::shared_ptr<KRChartDataPoint>> cartesianXyPoints(const std::vector<double>& xs,
                                                                 const std::vector<Value>& ys) {
  std::vector<std::shared_ptr<KRChartDataPoint>> list;
  // An x goes in as a number even when it is NaN, while the y values are passed as given. The ys
  // must be at least as long as the xs.
  for (std::size_t i = 0; i < xs.size(); ++i)
    list.push_back(point(Value::number(xs[i]), ys[i]));
  return list;
}

TEST(KRCartesianSeriesTest, RangesSkipMissingValuesAndSeedMaximaWithFloatMin) {
  struct Case {
    std::vector<Value> ys;
    KRDoubleRange expected;
  };
  // In the first case -2 does not exceed the FLT_MIN seed, so the range ends there and not at -2.
  // In the third, infinity is no value and 1e300 lies beyond what a float can hold, about 3.4e38,
  // so y has no range at all.
  const Case cases[] = {
      {{Value::number(-5), Value::number(-2), Value::null()},
       KRDoubleRange(-5, kCartesianTestFltMin)},
      {{Value::number(2), Value::number(kNaN), Value::number(5)}, KRDoubleRange(2, 5)},
      {{Value::number(kInf), Value::number(1e300), Value::null()}, KRDoubleRange::unset()},
  };
  for (const auto& c : cases) {
    CartesianFixture f;
    auto series = f.add<KRXyDataSeries>(cartesianXyPoints({1, 2, 3}, c.ys));
    series->updateRange();
    ASSERT_TRUE(series->yRange());
    EXPECT_EQ(*series->yRange(), c.expected);
    // The x range does not depend on y: it runs to 3 although some of the points have no usable y.
    EXPECT_EQ(*series->xRange(), KRDoubleRange(1, 3));
  }
}

TEST(KRCartesianSeriesTest, ExtremeAndNegativeValuesAreValuesOnTheAxes) {
  // x values all below 0 (dates before 1970) end at the largest of them; y keeps its FLT_MIN
  // seed. A value equal to FLT_MAX is a value, not the mark of a range without one.
  const double fltMax = static_cast<double>(FLT_MAX);
  struct Case {
    std::vector<double> xs;
    std::vector<Value> ys;
    KRDoubleRange x;
    KRDoubleRange y;
  };
  const Case cases[] = {
      {{-1000, -997, -995},
       {Value::number(-3), Value::number(-1), Value::number(-2)},
       {-1000, -995},
       {-3, kCartesianTestFltMin}},
      {{1, 2, 3}, {Value::number(1), Value::number(fltMax), Value::null()}, {1, 3}, {1, fltMax}},
  };
  // The range is checked twice, on the series and on the axis that gathers it, since the axis must
  // also accept a maximum below 0 and one equal to FLT_MAX.
  for (const auto& c : cases) {
    CartesianFixture f;
    auto series = f.add<KRXyDataSeries>(cartesianXyPoints(c.xs, c.ys));
    f.chart->updateVisibleSeries();
    series->updateRange();
    EXPECT_EQ(*series->xRange(), c.x);
    EXPECT_EQ(*series->yRange(), c.y);
    EXPECT_EQ(f.x->boundValuesRange(), c.x);
    EXPECT_EQ(f.y->boundValuesRange(), c.y);
  }
}

TEST(KRCartesianSeriesTest, EmptySeriesKeepsNoRangeAndStringXIsIndexed) {
  CartesianFixture f;
  auto empty = f.add<KRXyDataSeries>({});
  empty->updateRange();
  // No points means no range object at all, which a caller can tell from a range of zero width.
  EXPECT_FALSE(empty->xRange());

  auto indexed = f.add<KRXyDataSeries>(
      {point(Value::string("a"), Value::number(1)), point(Value::string("b"), Value::number(2)),
       point(Value::string("c"), Value::number(3)), point(Value::string("d"), Value::number(4))});
  indexed->updateRange();
  // Strings have no position of their own, so the four points stand at 0, 1, 2 and 3.
  EXPECT_EQ(*indexed->xRange(), KRDoubleRange(0, 3));
}

TEST(KRCartesianSeriesTest, NumbersOnACategoryAxisAreReadByTheirIndex) {
  CartesianFixture f;
  f.chart->setPrimaryAxis(KRCategoryAxis::make());
  auto series = f.add<KRXyDataSeries>(
      cartesianXyPoints({10, 20, 40}, {Value::number(1), Value::number(2), Value::number(3)}));
  EXPECT_TRUE(series->isIndexed());
  // The last x is 40, but on a category axis its place is its index, 2. The range below is 0 to 2
  // for the same reason, not 10 to 40.
  EXPECT_EQ(series->xPositionAtIndex(2), 2);
  series->updateRange();
  EXPECT_EQ(*series->xRange(), KRDoubleRange(0, 2));
}

TEST(KRCartesianSeriesTest, SideBySidePaddingFollowsTheAxisPadding) {
  CartesianFixture f;
  auto series = f.add<CartesianSlotSeries>(
      cartesianXyPoints({1, 2, 3}, {Value::number(1), Value::number(2), Value::number(3)}));
  EXPECT_EQ(f.chart->sideBySideMinWidth(), 1);
  series->updateRange();
  // The columns at both ends need room for half a slot each. The smallest x distance is 1, so the
  // range grows by 0.5 on either side: 1 - 0.5 and 3 + 0.5.
  EXPECT_EQ(*series->xRange(), KRDoubleRange(0.5, 3.5));
  // The padding mode is read on each updateRange call, so no reload is needed for the change to
  // show.
  f.x->setRangePadding(KRAxisRangePadding::None);
  series->updateRange();
  EXPECT_EQ(*series->xRange(), KRDoubleRange(1, 3));
}

TEST(KRCartesianSeriesTest, SideBySidePaddingOnADateTimeAxisWidensNarrowSlots) {
  CartesianFixture f;
  auto dates = KRDateTimeAxis::make();
  f.chart->setPrimaryAxis(dates);
  auto series = f.add<CartesianSlotSeries>(
      {point(Value::date(1000), Value::number(1)), point(Value::date(3000), Value::number(2))});
  EXPECT_EQ(f.chart->sideBySideMinWidth(), 2000);
  struct Case {
    double minWidth;
    KRAxisRangePadding padding;
    KRDoubleRange expected;
  };
  // A width of 2000 pads by half, 1000 on each side. The tiny width 0.0008 is added whole and not
  // halved, while at 0.001 the range is expected to stay at 1000 to 3000.
  const Case cases[] = {
      {2000, KRAxisRangePadding::Auto, KRDoubleRange(0, 4000)},
      {0.0008, KRAxisRangePadding::Auto, KRDoubleRange(1000 - 0.0008, 3000 + 0.0008)},
      {0.001, KRAxisRangePadding::Auto, KRDoubleRange(1000, 3000)},
      {2000, KRAxisRangePadding::None, KRDoubleRange(1000, 3000)},
  };
  for (const auto& c : cases) {
    // Overwrites the 2000 that loading found, so that widths no pair of loaded dates has can be
    // tried on the same series.
    f.chart->setSideBySideMinWidth(c.minWidth);
    dates->setRangePadding(c.padding);
    series->updateRange();
    EXPECT_EQ(*series->xRange(), c.expected) << c.minWidth;
  }
}

TEST(KRCartesianSeriesTest, MinimumDistanceMergeReplacesAtOrBelowOneAndShrinksAbove) {
  struct Case {
    double firstGap, secondGap, expected;
  };
  // With gaps of 0.5 and then 2, the stored 0.5 is not above 1, so 2 replaces it although it is
  // larger. Once the stored value is above 1 it can only shrink: 3 then 2 gives 2, and 2 then 3
  // stays at 2.
  for (const Case c : {Case{0.5, 2, 2}, Case{3, 2, 2}, Case{2, 3, 2}}) {
    CartesianFixture f;
    f.add<CartesianSlotSeries>(cartesianXyPoints(
        {0, c.firstGap, 2 * c.firstGap}, {Value::number(1), Value::number(1), Value::number(1)}));
    f.add<CartesianSlotSeries>(cartesianXyPoints(
        {0, c.secondGap, 2 * c.secondGap}, {Value::number(1), Value::number(1), Value::number(1)}));
    EXPECT_DOUBLE_EQ(f.chart->sideBySideMinWidth(), c.expected) << c.firstGap << " " << c.secondGap;
  }
  // Unsorted, duplicated and missing x values: the smallest non-zero gap.
  CartesianFixture f;
  // Sorted and without the NaN the values are 1, 1, 3 and 5. The gaps are 0, 2 and 2, and the 0 of
  // the repeated value is skipped, as it would leave the columns no width.
  f.add<CartesianSlotSeries>(
      cartesianXyPoints({5, 1, 1, kNaN, 3}, std::vector<Value>(5, Value::number(1))));
  EXPECT_DOUBLE_EQ(f.chart->sideBySideMinWidth(), 2);
  // All x equal: no gap, 1 is stored.
  CartesianFixture g;
  g.add<CartesianSlotSeries>(cartesianXyPoints({4, 4}, {Value::number(1), Value::number(1)}));
  EXPECT_DOUBLE_EQ(g.chart->sideBySideMinWidth(), 1);
}

TEST(KRCartesianSeriesTest, SideBySideSlotsFollowOneAnother) {
  CartesianFixture f;
  std::vector<std::shared_ptr<CartesianSlotSeries>> list;
  for (int i = 0; i < 3; ++i) {
    list.push_back(f.add<CartesianSlotSeries>(
        cartesianXyPoints({1, 2, 3}, {Value::number(1), Value::number(2), Value::number(3)})));
  }
  // The number of series sharing the axis is set by hand; it is what the total width of 0.8 is
  // divided by.
  f.x->setSbsSeriesCount(3);
  const double third = 0.8 / 3;
  for (float spacing : {0.0f, 0.5f}) {
    for (int i = 0; i < 3; ++i) {
      list[static_cast<std::size_t>(i)]->setSideBySideIndex(i);
      const KRDoubleRange slot =
          list[static_cast<std::size_t>(i)]->sbsInfoAndSegmentWidth(spacing, 0.8f);
      // The group is centred on the value, so it starts at -0.8 / 2 = -0.4 and each series takes
      // 0.8 / 3, about 0.267. Slot 1 therefore runs from about -0.133 to 0.133.
      const double start = -0.4 + i * third;
      // Spacing is the share of a slot left free, split between both sides. With 0.5 each side
      // loses 0.5 * 0.267 / 2, about 0.067, so slot 0 shrinks to about -0.333 to -0.2.
      const double inset = spacing * third / 2;
      // The widths are passed as floats, so 0.8f differs slightly from the double 0.8 and an exact
      // comparison would fail.
      EXPECT_NEAR(slot.start(), start + inset, 1e-6) << i;
      EXPECT_NEAR(slot.end(), start + third - inset, 1e-6) << i;
    }
  }
  // Bad widths and spacings give a defined, empty or clamped slot.
  const KRDoubleRange nanSlot = list[0]->sbsInfoAndSegmentWidth(kNaN, static_cast<float>(kNaN));
  EXPECT_TRUE(std::isfinite(nanSlot.start()) && nanSlot.delta() == 0);
  list[0]->setSideBySideIndex(0);
  // A spacing of 1 already uses up the whole slot, so 7 is held to that and the slot has no width,
  // instead of an end that lies before its start.
  const KRDoubleRange wide = list[0]->sbsInfoAndSegmentWidth(7, 0.8f);
  EXPECT_NEAR(wide.delta(), 0, 1e-9);

  // Placement off: every slot starts at the widest's left edge; stacking kinds
  // centre on the value.
  f.chart->setSideBySideSeriesPlacement(false);
  list[2]->setSideBySideIndex(2);
  // The widest series has 0.8, so its left edge is -0.4, and a segment of 0.4 ends at 0. The index
  // 2 no longer moves the slot.
  const KRDoubleRange off = list[2]->sbsInfoAndSegmentWidth(0, 0.4f);
  EXPECT_NEAR(off.start(), -0.4, 1e-6);
  EXPECT_NEAR(off.end(), 0.0, 1e-6);
  list[2]->stacking = true;
  // The same width is now spread evenly around the value, -0.2 to 0.2, so stacked segments of
  // different widths share a centre.
  const KRDoubleRange stacked = list[2]->sbsInfoAndSegmentWidth(0, 0.4f);
  EXPECT_NEAR(stacked.start(), -0.2, 1e-6);
  EXPECT_NEAR(stacked.end(), 0.2, 1e-6);
}

TEST(KRCartesianSeriesTest, TransformSwapsForTransposedAndIsZeroWithoutAxes) {
  // A series that belongs to no chart has no axes to ask, and must answer with the origin instead
  // of failing.
  auto lone = std::make_shared<KRXyDataSeries>();
  EXPECT_EQ(lone->transformVisiblePointForXValueAndYValue(3, 4), plat::cg::Point(0, 0));
  EXPECT_FALSE(lone->actualXAxis());

  CartesianFixture f;
  auto series =
      f.add<KRXyDataSeries>(cartesianXyPoints({0, 10}, {Value::number(0), Value::number(10)}));
  // Orientation and visible range are set by hand, because no layout runs that would do it.
  f.x->setOrientation(KRAxisOrientation::Horizontal);
  f.y->setOrientation(KRAxisOrientation::Vertical);
  f.x->setVisibleRange(KRDoubleRange(0, 10));
  f.y->setVisibleRange(KRDoubleRange(0, 10));
  const plat::cg::Point plain = series->transformVisiblePointForXValueAndYValue(2, 3);
  EXPECT_EQ(plain.x, f.x->pointForValue(2));
  EXPECT_EQ(plain.y, f.y->pointForValue(3));
  // Only the series is transposed; the axes keep their orientation and ranges. The two coordinates
  // therefore stay the same numbers and just change places.
  series->setIsTransposed(true);
  EXPECT_TRUE(series->isActualTransposed());
  const plat::cg::Point swapped = series->transformVisiblePointForXValueAndYValue(2, 3);
  EXPECT_EQ(swapped.x, plain.y);
  EXPECT_EQ(swapped.y, plain.x);
}

TEST(KRCartesianSeriesTest, OwnAxesJoinAndLeaveTheChart) {
  CartesianFixture f;
  auto series =
      f.add<KRXyDataSeries>(cartesianXyPoints({0, 1}, {Value::number(0), Value::number(1)}));
  auto ownX = KRNumericalAxis::make();
  auto ownY = KRNumericalAxis::make();
  series->setXAxis(ownX);
  series->setYAxis(ownY);
  EXPECT_EQ(series->actualXAxis(), ownX);
  EXPECT_EQ(ownX->orientation(), KRAxisOrientation::Horizontal);
  EXPECT_EQ(ownY->orientation(), KRAxisOrientation::Vertical);
  // The two axes of a series have to point at each other, whichever was set first.
  EXPECT_EQ(ownX->associatedAxis(), ownY);
  EXPECT_EQ(ownY->associatedAxis(), ownX);
  // Counts instead of just searching, so that an axis added twice is noticed too.
  auto count = [&](const std::shared_ptr<KRAxis>& a) {
    return std::count(f.chart->axes().begin(), f.chart->axes().end(), a);
  };
  EXPECT_EQ(count(ownX), 1);
  series->setXAxis(ownX);  // unchanged: nothing added twice
  EXPECT_EQ(count(ownX), 1);
  // Clearing the own axis takes it off the chart, and the series falls back to the chart's primary
  // axis.
  series->setXAxis(nullptr);
  EXPECT_EQ(count(ownX), 0);
  EXPECT_EQ(series->actualXAxis(), f.x);
  // Reloading the chart drops the series' own axes with it.
  f.chart->reloadData();
  // Still one and not two: after a reload the series' axis must be on the chart exactly once.
  EXPECT_EQ(count(ownY), 1);
}

TEST(KRCartesianSeriesTest, NearestPointSearches) {
  CartesianFixture f;
  auto series = f.add<KRXyDataSeries>(cartesianXyPoints(
      {0, 2, 2, 5}, {Value::number(1), Value::number(2), Value::number(3), Value::number(4)}));
  f.x->setOrientation(KRAxisOrientation::Horizontal);
  f.x->setVisibleRange(KRDoubleRange(0, 10));
  // The visible range of 10 over a width of 100 makes 10 points per unit, so the data points lie
  // at 0, 20, 20 and 50.
  f.x->setArrangeRect(plat::cg::Rect(0, 0, 100, 20));
  f.chart->setSeriesClipRect(plat::cg::Rect(0, 0, 100, 100));
  ASSERT_NEAR(f.x->pointForValue(2), 20, 1e-9);

  // Exactly under the location, the first point examined too.
  EXPECT_EQ(series->findNearestDataPointIndexInLocation({0, 5}), 0);
  // Points 1 and 2 share x 2 and are both 1 away from the location. Both are returned although
  // their y values differ, so only the distance along x counts.
  auto all = series->findNearestsDataPointsInLocation({21, 5});
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 2u);
  EXPECT_EQ((*all)[0], series->dataPoints()[1]);
  // A tie goes to the later point.
  EXPECT_EQ(series->findNearestDataPointIndexInLocation({21, 5}), 2);
  EXPECT_EQ(series->findNearestDataPointInLocation({49, 5}), series->dataPoints()[3]);

  // Nothing beyond the visible start: nearer to it than to any point.
  f.x->setVisibleRange(KRDoubleRange(4, 10));
  EXPECT_EQ(series->findNearestDataPointIndexInLocation({0, 5}), -1);

  auto lone = std::make_shared<KRXyDataSeries>();
  // Without axes nothing can be measured, so both searches return null and the second gives no
  // empty list.
  EXPECT_FALSE(lone->findNearestDataPointInLocation({0, 0}));
  EXPECT_FALSE(lone->findNearestsDataPointsInLocation({0, 0}));
}

TEST(KRCartesianSeriesTest, SplineCoefficientsAndControlPoints) {
  struct Case {
    const char* name;
    std::vector<double> xs;
    std::vector<Value> ys;
    std::vector<double> expected;
  };
  const Value n1 = Value::number(1), n0 = Value::number(0);
  // The coefficients are the second derivatives of a natural cubic spline, 0 at both ends. For the
  // peak with steps of 1 the middle one solves 4 * m = 6 * ((0 - 1) - (1 - 0)) = -12, so m = -3. A
  // repeated x would divide by a step of 0 and gives zeros instead.
  const Case cases[] = {
      {"peak", {0, 1, 2}, {n0, n1, n0}, {0, -3, 0}},
      {"repeated x", {0, 1, 1}, {n0, n1, n0}, {0, 0, 0}},
      {"none", {}, {}, {0, 0}},
      {"one", {0}, {n1}, {0, 0}},
      {"two", {0, 1}, {n0, n1}, {0, 0}},
  };
  for (const auto& c : cases) {
    CartesianFixture f;
    auto series = f.add<KRXyDataSeries>(cartesianXyPoints(c.xs, c.ys));
    const std::vector<double> m = series->coefficientValues();
    // The size is checked first because it does not simply follow the points: with no point or one
    // point the list still has two entries.
    ASSERT_EQ(m.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < m.size(); ++i)
      EXPECT_NEAR(m[i], c.expected[i], 1e-12) << c.name;
  }
  // A missing y at point 3 of 7 splits the curve: 0 at points 2, 3 and 4.
  CartesianFixture f;
  auto split = f.add<KRXyDataSeries>(
      cartesianXyPoints({0, 1, 2, 3, 4, 5, 6}, {n0, n1, n0, Value::null(), n0, n1, n0}));
  // Each side of the gap is a curve of its own with its ends at 0, so points 2 and 4 are ends and
  // points 1 and 5 are the bent middles.
  const std::vector<double> m = split->coefficientValues();
  ASSERT_EQ(m.size(), 7u);
  EXPECT_EQ(m[2], 0);
  EXPECT_EQ(m[3], 0);
  EXPECT_EQ(m[4], 0);
  EXPECT_NE(m[1], 0);
  EXPECT_NE(m[5], 0);

  CartesianFixture g;
  auto straight = g.add<KRXyDataSeries>(cartesianXyPoints({0, 3}, {n0, Value::number(3)}));
  // With both coefficients 0 the segment from (0, 0) to (3, 3) is a straight line, and its control
  // points lie at one and two thirds: (1, 1) and (2, 2).
  const auto cp = straight->controlPointsForIndexCy1Cy2(0, 0, 0);
  EXPECT_NEAR(cp[0], 1, 1e-12);
  EXPECT_NEAR(cp[1], 1, 1e-12);
  EXPECT_NEAR(cp[2], 2, 1e-12);
  EXPECT_NEAR(cp[3], 2, 1e-12);
  // A segment runs from a point to the next one. The last point has no next, the one after point 2
  // of the split curve is missing, and -1 is no point; each gives four zeros.
  EXPECT_EQ(straight->controlPointsForIndexCy1Cy2(1, 0, 0), (std::array<double, 4>{0, 0, 0, 0}));
  EXPECT_EQ(split->controlPointsForIndexCy1Cy2(2, 0, 0), (std::array<double, 4>{0, 0, 0, 0}));
  EXPECT_EQ(split->controlPointsForIndexCy1Cy2(-1, 0, 0), (std::array<double, 4>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace kr
