/*
 * Checks where a category axis puts its labels and ticks and which texts it gives them. Positions
 * are point indexes and texts come from the points' string x values, so most tests compare the two
 * lists side by side. The fixture builds a chart with one series per requested count; a test then
 * either measures the axis, which derives range and interval, or sets a window and interval by
 * hand and rebuilds the labels. Later tests add a delegate, an indicator and the polar coefficient
 * on top of the same fixture.
 */
#include "engine/axes/KRCategoryAxis.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDelegate.h"
#include "tests/engine/axes/KRAxisTestSupport.h"
#include "tests/engine/core/ChartTestSupport.h"

namespace kr {
namespace {

using plat::cg::Rect;
using plat::cg::Size;
using plat::ns::Value;
using testing::labelPositions;
using testing::labelTexts;
using testing::TestDataSource;
using testing::TestSeries;
using Positions = std::vector<double>;
using Texts = std::vector<std::string>;

// Each x value is a single letter counted up from first, so a text tells which point and which
// source it came from: with 'P', index 3 is S. The y value is the index.
std::vector<std::shared_ptr<KRChartDataPoint>> categoryPoints(std::size_t count, char first = 'A') {
  std::vector<std::shared_ptr<KRChartDataPoint>> points;
  for (std::size_t i = 0; i < count; ++i) {
    points.push_back(KRChartDataPoint::makeWithXValueAndYValue(
        Value::string(std::string(1, static_cast<char>(first + i))),
        Value::number(static_cast<double>(i))));
  }
  return points;
}

// A chart with a category x axis and series of category points.
struct CategoryChart {
  explicit CategoryChart(std::vector<std::size_t> counts)
      : chart(KRChart::make(Rect(0, 0, 320, 240))),
        x(KRCategoryAxis::make()),
        y(KRNumericalAxis::make()),
        source(std::make_shared<TestDataSource>()) {
    chart->setPrimaryAxis(x);
    chart->setSecondaryAxis(y);
    for (std::size_t i = 0; i < counts.size(); ++i) {
      auto series = TestSeries::make("s" + std::to_string(i));
      source->series.push_back(series);
      source->points[static_cast<std::int64_t>(i)] = categoryPoints(counts[i]);
    }
    chart->setDataSource(source);
    // The chart has no series to iterate until the visible series are updated, so this comes after
    // the data source and before the ranges.
    chart->updateVisibleSeries();
    for (const auto& series : chart->series()) {
      // The range runs over indexes: 5 points give 0 to 4.
      const double last = static_cast<double>(series->dataPointCount()) - 1;
      series->setXRange(KRDoubleRange(0, last));
      series->setYRange(KRDoubleRange(0, last));
    }
  }

  // Labels for a visible window and interval set by hand.
  void labelWindow(KRDoubleRange window, double interval) {
    // Window and both intervals have to be in place before updateLabels, which builds labels and
    // ticks from them. No measuring takes place, so the values stay exactly as given.
    x->setVisibleRange(window);
    x->setActualInterval(interval);
    x->setVisibleInterval(interval);
    x->updateLabels();
  }

  std::shared_ptr<KRChart> chart;
  std::shared_ptr<KRCategoryAxis> x;
  std::shared_ptr<KRNumericalAxis> y;
  std::shared_ptr<TestDataSource> source;
};

TEST(KRCategoryAxisTest, LabelsOnTicks) {
  CategoryChart f({5});
  ASSERT_EQ(f.chart->series().size(), 1u);
  // Measuring derives the range, the interval and the labels in one go, with no window set by
  // hand.
  f.x->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(*f.x->actualRange(), KRDoubleRange(0, 4));
  EXPECT_EQ(f.x->actualInterval(), 1);
  EXPECT_EQ(labelPositions(*f.x), (Positions{0, 1, 2, 3, 4}));
  EXPECT_EQ(labelTexts(*f.x), (Texts{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(f.x->majorTickPositions(), (Positions{0, 1, 2, 3, 4}));
}

TEST(KRCategoryAxisTest, LabelsBetweenTicks) {
  CategoryChart f({5});
  f.x->setLabelPlacement(KRCategoryLabelPlacement::BetweenTicks);
  f.x->computeDesiredSize(Size(320, 100));
  // Half a category is added at each end, so five labels lie between six ticks.
  EXPECT_EQ(*f.x->actualRange(), KRDoubleRange(-0.5, 4.5));
  EXPECT_EQ(labelPositions(*f.x), (Positions{0, 1, 2, 3, 4}));
  EXPECT_EQ(f.x->majorTickPositions(), (Positions{-0.5, 0.5, 1.5, 2.5, 3.5, 4.5}));
  // A range starting above 0 still starts at -0.5.
  EXPECT_EQ(f.x->rangeByApplyingRangePaddingForRangeAndIntervalAndSize({2, 4}, 1, Size(320, 100)),
            KRDoubleRange(-0.5, 4.5));
}

TEST(KRCategoryAxisTest, TextsComeFromTheLongestVisibleSeries) {
  CategoryChart f({3, 5});
  f.labelWindow({0, 4}, 1);
  EXPECT_EQ(labelPositions(*f.x).size(), 5u);
  // With the five-point series hidden, the longest one left has three points. The window still
  // reaches to 4, but positions 3 and 4 have no text and get no label.
  f.chart->series()[1]->setVisible(false);
  f.labelWindow({0, 4}, 1);
  EXPECT_EQ(labelPositions(*f.x), (Positions{0, 1, 2}));
}

TEST(KRCategoryAxisTest, ZoomedWindowsAndIntervals) {
  CategoryChart f({10});
  // The walk starts at the first multiple of the interval inside the window: 1.3 goes up to 2,
  // then 3, and 4 is past 3.7.
  f.labelWindow({1.3, 3.7}, 1);
  EXPECT_EQ(labelPositions(*f.x), (Positions{2, 3}));
  f.labelWindow({0, 9}, 2);
  EXPECT_EQ(labelPositions(*f.x), (Positions{0, 2, 4, 6, 8}));
  // A fractional visible interval steps by its ceiling.
  f.labelWindow({0, 9}, 2.5);
  // labelWindow sets both intervals to 2.5; only the visible one should stay fractional here. Its
  // ceiling, 3, is the step, giving 0, 3, 6 and 9.
  f.x->setActualInterval(1);
  f.x->updateLabels();
  EXPECT_EQ(labelPositions(*f.x), (Positions{0, 3, 6, 9}));
  // A step that is not positive makes nothing.
  for (const double interval : {0.0, -1.0}) {
    // With such a step the walk would never reach the end of the window.
    f.labelWindow({0, 9}, interval);
    EXPECT_TRUE(f.x->visibleLabels().empty()) << interval;
    EXPECT_TRUE(f.x->majorTickPositions().empty()) << interval;
  }
}

TEST(KRCategoryAxisTest, IntervalSettingKeepsDoublePrecision) {
  CategoryChart f({10});
  f.x->setInterval(Value::number(2));
  EXPECT_EQ(f.x->calculateActualIntervalWithRangeAndSize({0, 9}, Size(320, 100)), 2);
  // Null returns the axis to its automatic interval.
  f.x->setInterval(Value::null());
  // floor(9 / 5.184) = 1
  EXPECT_EQ(f.x->calculateActualIntervalWithRangeAndSize({0, 9}, Size(320, 100)), 1);

  // Beyond single precision: neither 0 nor infinity, and the labels still show.
  struct Case {
    double interval;
    Positions labels;
  };
  // As floats these would become 0 and infinity. Kept as doubles, 1e-300 has the ceiling 1 and
  // labels all ten categories, while 1e300 leaves the window after the first step, so only 0 is
  // labelled.
  const Case cases[] = {{1e-300, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {1e300, {0}}};
  for (const Case& c : cases) {
    f.x->setInterval(Value::number(c.interval));
    EXPECT_EQ(f.x->calculateActualIntervalWithRangeAndSize({0, 9}, Size(320, 100)), c.interval);
    f.x->computeDesiredSize(Size(320, 100));
    EXPECT_EQ(labelPositions(*f.x), c.labels) << c.interval;
  }
}

class PositionDelegate : public KRChartDelegate {
 public:
  // Claims just the one callback, so the chart's other optional ones are not routed here.
  bool respondsTo(std::string_view selector) const override {
    return selector == kChartFormattedAxisLabelForLabelForValueAxis;
  }
  std::string chartFormattedAxisLabelForLabelForValueAxis(KRChart&, const std::string& label,
                                                          const Value& value, KRAxis&) override {
    // Appending the raw value makes the position handed to the delegate visible in the label text.
    return label + "@" + value.description();
  }
};

TEST(KRCategoryAxisTest, DelegateReceivesTheUnroundedPosition) {
  CategoryChart f({5});
  const auto delegate = std::make_shared<PositionDelegate>();
  f.chart->setDelegate(delegate);
  f.labelWindow({0.5, 4}, 1);
  // Set after labelWindow, which would overwrite it. The steps are 0.5, 1.5, 2.5 and 3.5; text and
  // label position use them rounded with halves going up (0.5 gives 1, so B), while the delegate
  // still gets the unrounded number.
  f.x->setActualInterval(0.25);  // the walk starts at 0.5, aligned to 0.25
  f.x->updateLabels();
  EXPECT_EQ(labelTexts(*f.x), (Texts{"B@0.5", "C@1.5", "D@2.5", "E@3.5"}));
  EXPECT_EQ(labelPositions(*f.x), (Positions{1, 2, 3, 4}));
}

TEST(KRCategoryAxisTest, AnIndicatorExtendsTheLabelsWithoutTheDelegate) {
  CategoryChart f({3});
  const auto delegate = std::make_shared<PositionDelegate>();
  f.chart->setDelegate(delegate);
  const auto indicator = testing::TestIndicator::make("i");
  // The texts are P, Q, R, S and T. The series covers 0 to 2 with A, B and C, so the indicator
  // supplies only indexes 3 and 4, S and T, and those carry no @ because the delegate is not
  // asked.
  for (const auto& point : categoryPoints(5, 'P'))
    indicator->dataPoints().push_back(point);
  indicator->setDataType(KRSeriesDataType::String);
  f.chart->indicators().push_back(indicator);
  ASSERT_EQ(indicator->actualXAxis(), nullptr);  // no chart given: not on this axis yet
  // Gives the indicator its axis, so it has to come before the labels are built.
  indicator->setChart(f.chart);
  ASSERT_EQ(indicator->actualXAxis(), f.x);
  f.labelWindow({0, 4}, 1);
  EXPECT_EQ(labelTexts(*f.x), (Texts{"A@0", "B@1", "C@2", "S", "T"}));
}

TEST(KRCategoryAxisTest, PolarCoefficientDividesByTheCategoryCount) {
  // Four categories make a full turn whether every label shows, every other one or none.
  CategoryChart f({4});
  f.labelWindow({0, 3}, 1);
  EXPECT_DOUBLE_EQ(f.x->polarCoefficientForValue(1), 0.25);
  // An interval of 2 leaves two labels, yet the divisor stays 4: 1 / 4 = 0.25. Dividing by the
  // labels would give 0.5.
  f.labelWindow({0, 3}, 2);
  ASSERT_EQ(f.x->visibleLabels().size(), 2u);
  EXPECT_DOUBLE_EQ(f.x->polarCoefficientForValue(1), 0.25);
  // Allows no labels, so the divisor cannot come from the label list: 3 / 4 = 0.75.
  f.x->setMaximumLabels(0);
  f.labelWindow({0, 3}, 1);
  ASSERT_TRUE(f.x->visibleLabels().empty());
  EXPECT_DOUBLE_EQ(f.x->polarCoefficientForValue(3), 0.75);
  // Half categories at the ends of the window do not count.
  f.labelWindow({-0.5, 3.5}, 1);
  EXPECT_DOUBLE_EQ(f.x->polarCoefficientForValue(2), 0.5);
}

}  // namespace
}  // namespace kr
