// The axis together with its chart: the range of the bound series, the
// delegate's label and range callbacks, refresh requests and polar labels.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisRangeInfo.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRLogarithmicAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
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
using testing::TestSeries;

// FLT_MIN is the smallest positive normal float, not the most negative one, so a range that ends
// here ends just above zero.
constexpr double kFloatMin = static_cast<double>(FLT_MIN);
constexpr double kFloatMax = static_cast<double>(FLT_MAX);

// The axes are attached to the chart before a test touches them, so range, delegate and refresh
// requests have a chart to go to. Series are added by the tests, and a fixture without them is
// valid too.
struct ChartFixture {
  ChartFixture()
      : chart(KRChart::make(Rect(0, 0, 300, 200))),
        x(KRNumericalAxis::make()),
        y(KRNumericalAxis::make()) {
    chart->setPrimaryAxis(x);
    chart->setSecondaryAxis(y);
  }

  // A visible series on the two axes with the ranges given.
  std::shared_ptr<TestSeries> addSeries(std::optional<KRDoubleRange> xRange,
                                        std::optional<KRDoubleRange> yRange, bool visible = true) {
    // The name comes from the count before the push, so the first series is s0 and the next s1.
    auto series = TestSeries::make("s" + std::to_string(chart->series().size()));
    series->xAxis = x;
    series->yAxis = y;
    series->setXRange(xRange);
    series->setYRange(yRange);
    if (!visible) series->setVisible(false);
    chart->series().push_back(series);
    // A hidden series goes into this list as well, so its own visible flag is what has to keep it
    // out of a range.
    chart->visibleSeries().push_back(series);
    // Both axes are told of the series, since belonging to the chart's lists and being registered
    // with an axis are separate steps here.
    x->addRegisteredSeries(series);
    y->addRegisteredSeries(series);
    return series;
  }

  std::shared_ptr<KRChart> chart;
  std::shared_ptr<KRNumericalAxis> x;
  std::shared_ptr<KRNumericalAxis> y;
};

TEST(KRAxisChartTest, RangeIsTheUnionOfTheVisibleBoundSeries) {
  ChartFixture f;
  f.addSeries(KRDoubleRange(0, 10), KRDoubleRange(3, 20));
  f.addSeries(KRDoubleRange(5, 30), KRDoubleRange(-5, 10));
  f.addSeries(KRDoubleRange(-100, 100), KRDoubleRange(-100, 100), false);  // hidden
  // On x the ends are min(0, 5) = 0 and max(10, 30) = 30, on y min(3, -5) = -5 and max(20, 10) =
  // 20. The hidden series would have stretched both to at least -100 to 100.
  EXPECT_EQ(f.x->boundValuesRange(), KRDoubleRange(0, 30));
  EXPECT_EQ(f.y->boundValuesRange(), KRDoubleRange(-5, 20));

  // A series on other axes takes no part.
  const auto other = KRNumericalAxis::make();
  auto series = TestSeries::make("other");
  series->xAxis = other;
  series->yAxis = other;
  series->setYRange(KRDoubleRange(-1000, 1000));
  // The series is in the chart's visible list, so what excludes it is that its axes are not this
  // one. Counted by mistake, it would widen y to -1000 to 1000.
  f.chart->visibleSeries().push_back(series);
  EXPECT_EQ(f.y->boundValuesRange(), KRDoubleRange(-5, 20));
}

TEST(KRAxisChartTest, RangesWithoutRealValuesTakeNoPart) {
  ChartFixture f;
  // A column series of missing values: (0, FLT_MAX); a series of none: unset.
  f.addSeries(KRDoubleRange(0, 4), KRDoubleRange(0, kFloatMax));
  f.addSeries(KRDoubleRange(0, 4), KRDoubleRange::unset());
  f.addSeries(KRDoubleRange(0, 4), KRDoubleRange(3, 20));
  // The placeholder range stands both before and after the real one, so the result cannot depend
  // on the order of the series.
  f.addSeries(KRDoubleRange(0, 4), KRDoubleRange(0, kFloatMax));
  // A placeholder that took part would show at both ends: its 0 would pull the start below 3, and
  // FLT_MAX would replace 20.
  EXPECT_EQ(f.y->boundValuesRange(), KRDoubleRange(3, 20));

  // All-negative values keep FLT_MIN as their end, and stay in.
  f.addSeries(KRDoubleRange(0, 4), KRDoubleRange(-7, kFloatMin));
  // The tiny positive end loses against 20, while the start moves from 3 to -7. Dropping every
  // range that touches a float limit would lose the -7.
  EXPECT_EQ(f.y->boundValuesRange(), KRDoubleRange(-7, 20));
}

TEST(KRAxisChartTest, AxisOfOnlyMissingValuesShowsZeroToOne) {
  ChartFixture f;
  f.addSeries(KRDoubleRange(0, 4), KRDoubleRange(0, kFloatMax));
  // No range at all is reported, rather than an empty one, and the measuring below then falls back
  // to 0 to 1.
  EXPECT_FALSE(f.y->boundValuesRange());
  f.y->computeDesiredSize(Size(300, 200));
  EXPECT_EQ(*f.y->actualRange(), KRDoubleRange(0, 1));
}

TEST(KRAxisChartTest, AutoPaddingRoundsTheValueAxisOfItsSeries) {
  ChartFixture f;
  // Both axes get the same data, so a difference in their padded ranges can come from their roles
  // alone.
  f.addSeries(KRDoubleRange(3, 97), KRDoubleRange(3, 97));
  f.x->setOrientation(KRAxisOrientation::Horizontal);
  f.y->setOrientation(KRAxisOrientation::Vertical);
  f.y->computeDesiredSize(Size(100, 500));
  // The value axis rounds 3 to 97 out to 0 to 100, while the other axis, measured below, keeps the
  // data's own ends.
  EXPECT_EQ(*f.y->actualRange(), KRDoubleRange(0, 100));
  f.x->computeDesiredSize(Size(500, 100));
  EXPECT_EQ(*f.x->actualRange(), KRDoubleRange(3, 97));

  // A transposed series swaps the roles.
  auto& series = static_cast<TestSeries&>(*f.chart->series().front());
  // The flag is changed on a series that is already bound, so the next measuring has to work out
  // the axis' role afresh. With x now carrying the values, its automatic padding resolves to
  // Round.
  series.transposed = true;
  f.x->computeDesiredSize(Size(500, 100));
  EXPECT_EQ(f.x->actualRangePadding(), KRAxisRangePadding::Round);
}

// A delegate that rewrites label texts and adjusts ranges as told.
class RangeDelegate : public KRChartDelegate {
 public:
  // The two flags decide which callbacks the delegate claims to have. With both off, it answers no
  // for either selector and must not be called.
  bool respondsTo(std::string_view selector) const override {
    return (labels && selector == kChartFormattedAxisLabelForLabelForValueAxis) ||
           (ranges && selector == kChartDidActualRangeChangeInAxisRangeInfo);
  }
  std::string chartFormattedAxisLabelForLabelForValueAxis(KRChart&, const std::string& label,
                                                          const Value& value, KRAxis&) override {
    // The text and the raw value are both written out, so a wrong value handed along with a right
    // text still shows: 43 becomes <43|43>.
    return "<" + label + "|" + value.description() + ">";
  }
  void chartDidActualRangeChangeInAxisRangeInfo(KRChart&, KRAxis& axis,
                                                KRAxisRangeInfo& info) override {
    ++calls;
    receivedMinimum = info.actualMinimum();
    receivedMaximum = info.actualMaximum();
    EXPECT_EQ(info.axis().get(), &axis);
    // The visible bounds arrive as nil and are there for the delegate to fill in, while the actual
    // bounds arrive with the axis' own numbers.
    EXPECT_TRUE(info.visibleMinimum().isNil());
    // A nil member leaves the bound as it was received, so a test sets just the bounds it wants to
    // change.
    if (!actualMaximum.isNil()) info.setActualMaximum(actualMaximum);
    if (!visibleMinimum.isNil()) info.setVisibleMinimum(visibleMinimum);
  }

  bool labels = false;
  bool ranges = false;
  int calls = 0;
  Value receivedMinimum;
  Value receivedMaximum;
  Value actualMaximum;
  Value visibleMinimum;
};

TEST(KRAxisChartTest, DelegateRewritesEveryLabelTextTheEndLabelIncluded) {
  ChartFixture f;
  const auto delegate = std::make_shared<RangeDelegate>();
  delegate->labels = true;
  f.chart->setDelegate(delegate);
  f.x->setVisibleRange(KRDoubleRange(3, 97));
  f.x->setVisibleInterval(40);
  f.x->setEdgeLabelsVisibilityMode(KRAxisEdgeLabelsVisibilityMode::AlwaysVisible);
  f.x->updateLabels();
  // Steps of 40 from 3 give 3, 43 and 83. The next, 123, lies past the end, so 97 is the extra end
  // label, and it must go through the delegate like the others.
  EXPECT_EQ(labelPositions(*f.x), (std::vector<double>{3, 43, 83, 97}));
  EXPECT_EQ(labelTexts(*f.x), (std::vector<std::string>{"<3|3>", "<43|43>", "<83|83>", "<97|97>"}));
}

TEST(KRAxisChartTest, DelegateMayChangeTheActualAndVisibleRange) {
  ChartFixture f;
  f.addSeries(KRDoubleRange(0, 100), KRDoubleRange(0, 100));
  const auto delegate = std::make_shared<RangeDelegate>();
  delegate->ranges = true;
  f.chart->setDelegate(delegate);

  delegate->visibleMinimum = Value::number(20);
  f.x->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(delegate->calls, 1);
  EXPECT_EQ(delegate->receivedMinimum, Value::number(0));
  EXPECT_EQ(delegate->receivedMaximum, Value::number(100));
  EXPECT_EQ(*f.x->actualRange(), KRDoubleRange(0, 100));
  // The delegate gave no visible maximum, so the visible range takes its end from the actual
  // range: 20 to 100.
  EXPECT_EQ(*f.x->visibleRange(), KRDoubleRange(20, 100));

  // Back to nil, so that the visible range has to follow the new actual maximum instead of keeping
  // the start of 20.
  delegate->visibleMinimum = Value();
  delegate->actualMaximum = Value::number(200);
  f.x->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(*f.x->actualRange(), KRDoubleRange(0, 200));
  EXPECT_EQ(*f.x->visibleRange(), KRDoubleRange(0, 200));
  // Both intervals follow the new range: the nice interval of [0, 200].
  EXPECT_EQ(f.x->actualInterval(), 50);
  EXPECT_EQ(f.x->visibleInterval(), 50);

  // A range far wider than the series' gets a handful of labels, not one per old step.
  delegate->actualMaximum = Value::number(1000);
  f.x->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(*f.x->visibleRange(), KRDoubleRange(0, 1000));
  EXPECT_EQ(f.x->visibleInterval(), 200);
  // Steps of 200 from 0 to 1000 make 6 labels. The step of 50 from the measuring before would make
  // 21.
  EXPECT_LE(f.x->visibleLabels().size(), 6u);

  // Bounds that cannot be read leave the axis' own.
  delegate->actualMaximum = Value::number(std::numeric_limits<double>::quiet_NaN());
  // NaN is a number value and not nil, so the delegate does write it. The axis then has to reject
  // it and return to the series' 100, not to the 1000 of the measuring before.
  f.x->computeDesiredSize(Size(320, 100));
  EXPECT_EQ(*f.x->actualRange(), KRDoubleRange(0, 100));
}

TEST(KRAxisChartTest, WithoutTheCallbackTheDelegateIsNotAsked) {
  ChartFixture f;
  const auto delegate = std::make_shared<RangeDelegate>();
  f.chart->setDelegate(delegate);
  f.x->computeDesiredSize(Size(320, 100));
  // The delegate is attached but both of its flags are off, so neither the range callback nor the
  // label rewriting may happen. A rewritten label would begin with "<".
  EXPECT_EQ(delegate->calls, 0);
  EXPECT_EQ(labelTexts(*f.x).front(), "0");
}

TEST(KRAxisChartTest, KeysSetTheChartsRefreshFlagsByGroup) {
  {
    ChartFixture f;
    // The flags are cleared after the fixture is built, so a true one below comes from the key
    // being set and not from the set-up.
    f.chart->setRequiredAxisRefresh(false);
    f.chart->setRequiredSeriesRefresh(false);
    // The change is made on the style object, not on the axis, and still has to reach the chart.
    f.x->majorGridLineStyle()->setLineColor(plat::cg::Color::blackColor());
    EXPECT_TRUE(f.chart->requiredAxisRefresh());
    EXPECT_FALSE(f.chart->requiredSeriesRefresh());  // a redraw only
  }
  {
    ChartFixture f;
    f.chart->setRequiredSeriesRefresh(false);
    f.x->setInterval(Value::number(5));
    EXPECT_TRUE(f.chart->requiredAxisRefresh());
    EXPECT_TRUE(f.chart->requiredSeriesRefresh());
  }
  {
    ChartFixture f;
    f.chart->setRequiredAxisRefresh(false);
    f.chart->setRequiredSeriesRefresh(false);
    f.x->setName("x");  // strip lines only
    EXPECT_FALSE(f.chart->requiredAxisRefresh());
    EXPECT_FALSE(f.chart->requiredSeriesRefresh());
  }
  {
    ChartFixture f;
    const auto series = f.addSeries(KRDoubleRange(0, 1), KRDoubleRange(0, 1));
    // The refresh is looked for on the bound series here, so the series' own flag has to be
    // cleared too.
    series->setRequiredSeriesRefresh(false);
    f.chart->setRequiredAxisRefresh(false);
    f.x->setRangePadding(KRAxisRangePadding::Round);  // not an axis key: the chart's refresh
    EXPECT_FALSE(f.chart->requiredAxisRefresh());
    EXPECT_TRUE(series->requiredSeriesRefresh());
  }
}

TEST(KRAxisChartTest, AngularLabelsOfAPolarChart) {
  ChartFixture f;
  // Built by hand because addSeries makes no polar series. Registering it with x is needed for the
  // polar check below.
  auto series = TestSeries::makePolar("polar");
  series->xAxis = f.x;
  series->yAxis = f.y;
  series->setXRange(KRDoubleRange(3, 97));
  series->setYRange(KRDoubleRange(1, 9));
  f.chart->series().push_back(series);
  f.chart->visibleSeries().push_back(series);
  f.x->addRegisteredSeries(series);
  f.y->addRegisteredSeries(series);
  ASSERT_TRUE(f.x->isPolarRadarSeries());
  f.x->setInterval(Value::number(25));
  f.x->setRangePadding(KRAxisRangePadding::Round);
  f.x->computeDesiredSize(Size(300, 300));
  EXPECT_EQ(*f.x->actualRange(), KRDoubleRange(0, 100));
  // The base padding rounds polar ranges out to whole intervals.
  EXPECT_EQ(f.x->KRAxis::rangeByApplyingRangePaddingForRangeAndIntervalAndSize({3, 97}, 25,
                                                                               Size(300, 300)),
            KRDoubleRange(0, 100));
  // An interval of 25 over 0 to 100 gives 0, 25, 50, 75 and 100.
  ASSERT_EQ(f.x->visibleLabels().size(), 5u);
  // Angles are in degrees and follow the share of the range: 25 of 100 is a quarter turn. The last
  // label keeps 360 and is not wrapped to 0.
  EXPECT_DOUBLE_EQ(f.x->visibleLabels()[1]->angle(), 90);
  EXPECT_DOUBLE_EQ(f.x->visibleLabels()[4]->angle(), 360);
  // The radial axis' labels have no angle.
  f.y->computeDesiredSize(Size(300, 300));
  EXPECT_EQ(f.y->visibleLabels().front()->angle(), 0);
}

TEST(KRAxisChartTest, PlacementAddsTheClipOriginAndPolarPointsTurnAboutTheCentre) {
  ChartFixture f;
  f.chart->setChartClipRect(Rect(10, 20, 200, 100));
  f.chart->setPolarSeriesCenter(plat::cg::Point(100, 50));
  f.x->setArrangeRect(Rect(5, 6, 100, 30));
  // The origins add up, 10 + 5 and 20 + 6, and the size stays as arranged.
  EXPECT_EQ(f.x->actualArrangeRect(), Rect(15, 26, 100, 30));
  // This angle is in radians, unlike the label angles. The point is (100 + 10 cos, 50 + 10 sin) =
  // (100, 60), with no clip origin added to the centre.
  const plat::cg::Point p = f.x->pointForRadiusAndAngle(10, M_PI / 2);
  EXPECT_NEAR(p.x, 100, 1e-9);
  EXPECT_NEAR(p.y, 60, 1e-9);  // clockwise on the screen: straight down
}

TEST(KRAxisChartTest, LogarithmicAxisOfASeries) {
  ChartFixture f;
  const auto log = KRLogarithmicAxis::make();
  f.chart->setSecondaryAxis(log);
  auto series = TestSeries::make("s");
  series->xAxis = f.x;
  series->yAxis = log;
  series->setXRange(KRDoubleRange(0, 10));
  series->setYRange(KRDoubleRange(3, 450));
  f.chart->series().push_back(series);
  f.chart->visibleSeries().push_back(series);
  log->addRegisteredSeries(series);

  log->computeDesiredSize(Size(100, 500));
  // The log range holds exponents: log10 of 3 is about 0.48 and rounds down to 0, log10 of 450 is
  // about 2.65 and rounds up to 3. The actual range holds the powers, 1 and 1000.
  EXPECT_EQ(log->logRange(), KRDoubleRange(0, 3));
  EXPECT_EQ(*log->actualRange(), KRDoubleRange(1, 1000));
  // The interval counts exponents, so 1 means one label per power of ten.
  EXPECT_EQ(log->actualInterval(), 1);
  EXPECT_EQ(labelTexts(*log), (std::vector<std::string>{"1", "10", "100", "1000"}));

  log->setMinimum(Value::number(20));
  log->computeDesiredSize(Size(100, 500));
  // A minimum that was set is taken as it is, log10 of 20, and is not rounded down to a whole
  // power. The end is still rounded from the data.
  EXPECT_NEAR(log->logRange().start(), 1.30103, 1e-5);
  EXPECT_NEAR(log->logRange().end(), 3, 1e-12);
  EXPECT_NEAR(log->actualRange()->start(), 20, 1e-9);
  EXPECT_NEAR(log->actualRange()->end(), 1000, 1e-9);

  log->setMinimum(Value());
  // The delta is in values, not exponents: 1000 - 900 = 100. From 100 to 1000 is one of the three
  // powers of ten, hence the zoom factor of 1/3.
  log->setAutoScrollingDelta(900);
  log->computeDesiredSize(Size(100, 500));
  EXPECT_FLOAT_EQ(log->zoomFactor(), 1.0f / 3);
  EXPECT_NEAR(log->visibleRange()->start(), 100, 1e-3);
  EXPECT_NEAR(log->visibleRange()->end(), 1000, 1e-3);
}

}  // namespace
}  // namespace kr
