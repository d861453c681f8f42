// The worst inputs of each group, over every series kind and every axis kind: non-finite,
// extreme and missing values, disordered and mixed x values, bad bubble sizes, degenerate chart
// sizes and axis settings, and out-of-range edits. Each combination is loaded, laid out, drawn
// and edited; it must not crash, hang or trip the sanitizers, and what it computes for drawing
// must stay finite and bounded.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRDateTimeAxis.h"
#include "engine/axes/KRLogarithmicAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/axes/KRRangeAxisBase.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/series/KRAreaSeries.h"
#include "engine/series/KRBarSeries.h"
#include "engine/series/KRBubbleSeries.h"
#include "engine/series/KRColumnSeries.h"
#include "engine/series/KRDoughnutSeries.h"
#include "engine/series/KRFastLineSeries.h"
#include "engine/series/KRFunnelSeries.h"
#include "engine/series/KRLineSeries.h"
#include "engine/series/KROHLCSeries.h"
#include "engine/series/KRPieSeries.h"
#include "engine/series/KRPolarSeries.h"
#include "engine/series/KRPyramidSeries.h"
#include "engine/series/KRRadarSeries.h"
#include "engine/series/KRRangeAreaSeries.h"
#include "engine/series/KRRangeColumnSeries.h"
#include "engine/series/KRScatterSeries.h"
#include "engine/series/KRSplineAreaSeries.h"
#include "engine/series/KRSplineSeries.h"
#include "engine/series/KRStackingAreaSeries.h"
#include "engine/series/KRStackingBarSeries.h"
#include "engine/series/KRStackingColumnSeries.h"
#include "engine/series/KRStepAreaSeries.h"
#include "engine/series/KRStepLineSeries.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Rect;
using plat::ns::Value;

using test_support::kInf;
using test_support::kNaN;
// The largest float, widened to double because numbers() takes doubles. Other inputs go beyond it:
// 1e308 fits a double but no float.
constexpr double kFltMax = static_cast<double>(FLT_MAX);

// ---- Series kinds: a new kind joins the sweep by adding its row. ----

struct SweepKind {
  const char* name;
  // Called afresh for each run, so edits and visibility changes made to one series never carry
  // into the next combination.
  std::function<std::shared_ptr<KRSeries>()> make;
  // Skips the axis kinds whose polarToo is false, and puts the kind in the polar family when the
  // axesOnly inputs pick their one representative.
  bool polar = false;
  // Drawn without axes: tried on one axis kind only.
  bool accumulation = false;
};

// Markers and labels are switched on so that their placement meets the bad values too, not just
// the segments.
template <class S>
std::shared_ptr<KRSeries> makeSweepSeries() {
  auto series = std::make_shared<S>();
  series->dataMarker()->setShowMarker(true);
  series->dataMarker()->setShowLabel(true);
  return series;
}

// For the kinds that take a random source. Each series gets its own generator, built with the same
// argument, so what one run draws does not depend on how many combinations ran before it.
template <class S>
std::shared_ptr<KRSeries> makeRandomSweepSeries() {
  auto series = std::make_shared<S>();
  series->setRandom(std::make_shared<plat::ns::Random>(5));
  series->dataMarker()->setShowLabel(true);
  return series;
}

// Rows are filled by position, so the pie kinds must spell out polar as false to reach
// accumulation. Order matters in one respect: the first cartesian row (line) and the first polar
// row (polar) are the ones that also take the axesOnly inputs.
const std::vector<SweepKind>& sweepKinds() {
  static const std::vector<SweepKind> kinds = {
      {"line", makeSweepSeries<KRLineSeries>},
      {"step line", makeSweepSeries<KRStepLineSeries>},
      {"area", makeSweepSeries<KRAreaSeries>},
      {"column", makeSweepSeries<KRColumnSeries>},
      {"bar", makeSweepSeries<KRBarSeries>},
      {"scatter", makeRandomSweepSeries<KRScatterSeries>},
      {"bubble", makeRandomSweepSeries<KRBubbleSeries>},
      {"polar", makeSweepSeries<KRPolarSeries>, true},
      {"radar", makeSweepSeries<KRRadarSeries>, true},
      {"spline", makeSweepSeries<KRSplineSeries>},
      {"fast line", makeSweepSeries<KRFastLineSeries>},
      {"spline area", makeSweepSeries<KRSplineAreaSeries>},
      {"step area", makeSweepSeries<KRStepAreaSeries>},
      {"stacked column", makeSweepSeries<KRStackingColumnSeries>},
      {"stacked column 100", makeSweepSeries<KRStackingColumn100Series>},
      {"stacked bar", makeSweepSeries<KRStackingBarSeries>},
      {"stacked bar 100", makeSweepSeries<KRStackingBar100Series>},
      {"stacked area", makeSweepSeries<KRStackingAreaSeries>},
      {"stacked area 100", makeSweepSeries<KRStackingArea100Series>},
      {"range column", makeSweepSeries<KRRangeColumnSeries>},
      {"range area", makeSweepSeries<KRRangeAreaSeries>},
      {"OHLC", makeSweepSeries<KROHLCSeries>},
      {"candle", makeSweepSeries<KRCandleSeries>},
      {"pie", makeSweepSeries<KRPieSeries>, false, true},
      {"doughnut", makeSweepSeries<KRDoughnutSeries>, false, true},
      {"pyramid", makeSweepSeries<KRPyramidSeries>, false, true},
      {"funnel", makeSweepSeries<KRFunnelSeries>, false, true},
  };
  return kinds;
}

// ---- Axis kinds for x: a new axis kind joins by adding its row. ----

struct SweepAxis {
  const char* name;
  std::function<std::shared_ptr<KRAxis>()> make;
  // False keeps the polar kinds off this axis; cartesian kinds use every row regardless.
  bool polarToo = true;
};

// The first row has a second role: it is the one axis the accumulation kinds run on. The test
// finds it by comparing addresses, so this must keep returning a reference to the same static
// vector, not a copy.
const std::vector<SweepAxis>& sweepAxes() {
  static const std::vector<SweepAxis> axes = {
      {"numerical", [] { return KRNumericalAxis::make(); }},
      {"logarithmic", [] { return KRLogarithmicAxis::make(); }, false},
      {"category", [] { return KRCategoryAxis::make(); }},
      {"date-time", [] { return KRDateTimeAxis::make(); }, false},
  };
  return axes;
}

// ---- Inputs: the worst of each group. ----

struct SweepInput {
  const char* name;
  // Sets the number of points. A row needs at least as many ys as xs, because run() indexes both
  // with the same counter; sizes may be shorter or empty.
  std::vector<Value> xs;
  std::vector<Value> ys;
  std::vector<Value> sizes;  // bubble sizes, cycled
  // The chart's frame only. The window around it stays 160 by 120 for every input.
  Rect frame{0, 0, 160, 120};
  // Settings applied to the chart and its two axes before loading.
  std::function<void(KRChart&, KRAxis& x, KRAxis& y)> configure = nullptr;
  // Settings of the axes alone: tried on every axis kind but with one series kind of each
  // family (cartesian, polar), since the series kinds share their axes' work. Their worst
  // cases (ten thousand labels) are the sweep's slowest.
  bool axesOnly = false;
};

// NaN in the list stands for a missing value and becomes null, while infinities pass through as
// numbers. An input that wants a real NaN number must build it with Value::number(kNaN), as the
// first row of sweepInputs() does.
std::vector<Value> numbers(const std::vector<double>& values) {
  std::vector<Value> list;
  for (double v : values)
    list.push_back(std::isnan(v) ? Value::null() : Value::number(v));
  return list;
}

std::vector<Value> plainXs() {
  return numbers({1, 2, 3, 4, 5, 6});
}

std::vector<Value> plainYs() {
  return numbers({3, 1, 4, 1, 5, 9});
}

// Axis kinds not derived from KRRangeAxisBase are left as they are, which lets one configure
// function serve every axis kind.
void setRange(KRAxis& axis, Value minimum, Value maximum) {
  if (auto* range = dynamic_cast<KRRangeAxisBase*>(&axis)) {
    range->setMinimum(std::move(minimum));
    range->setMaximum(std::move(maximum));
  }
}

// Fields left off the end of a row keep their defaults: the 160 by 120 frame, no configure step,
// and axesOnly false. The configure functions capture nothing, so a row behaves the same however
// often it is run.
const std::vector<SweepInput>& sweepInputs() {
  static const std::vector<SweepInput> inputs = {
      {"non-finite and huge y",
       plainXs(),
       {Value::number(kNaN), Value::number(kInf), Value::number(-kInf), Value::number(1e308),
        Value::number(-1e308), Value::null()},
       numbers({1})},
      {"float extremes", plainXs(),
       numbers({kFltMax, -kFltMax, static_cast<double>(FLT_MIN), 0, 1e-45, kFltMax}), numbers({1})},
      {"every y missing", plainXs(), numbers({kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}), numbers({1})},
      {"one point", numbers({7}), numbers({2}), numbers({3})},
      {"no points", {}, {}, {}},
      {"x repeated, unordered and extreme",
       {Value::number(5), Value::number(5), Value::number(-1e15), Value::number(1e15),
        Value::number(kInf), Value::number(kNaN)},
       plainYs(),
       numbers({1})},
      {"x of mixed kinds",
       {Value::string("a"), Value::date(-1e12), Value::number(3), Value::null(), Value(),
        Value::date(1e12)},
       plainYs(),
       numbers({1})},
      {"bad bubble sizes", plainXs(), plainYs(), numbers({kNaN, -5, 1e308, 0, kInf, -kInf})},
      {"a chart of one point", plainXs(), plainYs(), numbers({1}), Rect(0, 0, 1, 1)},
      {"insets larger than the chart", plainXs(), plainYs(), numbers({1}), Rect(0, 0, 160, 120),
       [](KRChart& chart, KRAxis&, KRAxis&) {
         // Leaves less than nothing for the plot: 160 - 500 - 500 = -840 wide and 120 - 500 - 500
         // = -880 high.
         chart.setEdgeInsets({500, 500, 500, 500});
       }},
      {"axis bounds reversed and extreme", plainXs(), plainYs(), numbers({1}), Rect(0, 0, 160, 120),
       [](KRChart&, KRAxis& x, KRAxis& y) {
         // The x minimum lies above its maximum. On y each bound is a finite double, but their
         // difference, 2e308, overflows to infinity.
         setRange(x, Value::number(10), Value::number(-10));
         setRange(y, Value::number(-1e308), Value::number(1e308));
       },
       true},
      {"tiny, huge and negative intervals", plainXs(), plainYs(), numbers({1}),
       Rect(0, 0, 160, 120),
       [](KRChart&, KRAxis& x, KRAxis& y) {
         // The x values run from 1 to 6, so stepping by 1e-300 would take about 5e300 steps.
         // Adding it to 1 also gives exactly 1 again, so a loop that only adds the interval would
         // never advance.
         x.setInterval(Value::number(1e-300));
         y.setInterval(Value::number(-4));
         if (auto* range = dynamic_cast<KRRangeAxisBase*>(&y)) {
           range->setMinorTicksPerInterval(1000000);
         }
       },
       true},
      {"degenerate zoom and labels", plainXs(), plainYs(), numbers({1}), Rect(0, 0, 160, 120),
       [](KRChart&, KRAxis& x, KRAxis& y) {
         // Exactly zero on x against tiny but non-zero on y, so that a check for zero alone does
         // not cover both. The 1e30 label count is far beyond what any integer type of 64 bits can
         // hold.
         x.setZoomFactor(0);
         x.setZoomPosition(1);
         y.setZoomFactor(1e-30f);
         y.setZoomPosition(0.5f);
         y.setMaximumLabels(1e30f);
         x.setLabelRotationAngle(1e30f);
       },
       true},
  };
  return inputs;
}

// What the chart computed for drawing stays finite and bounded.
void expectSaneAxis(const KRAxis& axis) {
  // However small the interval, the label list may not outgrow the axis's own cap on steps.
  EXPECT_LE(axis.visibleLabels().size(), static_cast<std::size_t>(KRRangeAxisBase::kMaxWalkSteps));
  for (const auto& label : axis.visibleLabels()) {
    EXPECT_TRUE(std::isfinite(label->position()));
  }
  // Only finiteness is asked of the rectangle. An empty or negative size passes, since a one-point
  // chart or oversized insets may leave no room.
  const Rect r = axis.renderedRect();
  EXPECT_TRUE(std::isfinite(r.origin.x) && std::isfinite(r.origin.y) &&
              std::isfinite(r.size.width) && std::isfinite(r.size.height));
}

class KRBadInputSweepTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ui::Screen::main().setScale(1); }
  // The main screen is shared by the whole process, so its scale is put back for the tests that
  // follow.
  void TearDown() override { plat::ui::Screen::main().reset(); }

  // Takes one combination through its whole life: configure the axes, load, draw, edit, draw
  // again, then check the axes and the plot rectangle. A failed ASSERT leaves only this function,
  // so the sweep goes on with the next combination.
  void run(const SweepKind& kind, const SweepAxis& axisKind, const SweepInput& input) {
    auto window = std::make_shared<plat::ui::Window>(Rect(0, 0, 160, 120));
    auto chart = KRChart::make(input.frame);
    auto x = axisKind.make();
    auto y = KRNumericalAxis::make();
    chart->setPrimaryAxis(x);
    chart->setSecondaryAxis(y);
    // Comes before the data source is set, so the first layout already meets the bad settings.
    if (input.configure) input.configure(*chart, *x, *y);
    auto source = std::make_shared<testing::FakeDataSource>();
    auto series = kind.make();
    std::vector<std::shared_ptr<KRChartDataPoint>> points;
    const std::size_t inputCount = input.xs.size();
    for (std::size_t i = 0; i < inputCount; ++i) {
      // The conditional yields a temporary, which the const reference keeps alive to the end of
      // the loop body. A single size is shared by every point, as i % 1 is 0.
      const Value& size = input.sizes.empty() ? Value() : input.sizes[i % input.sizes.size()];
      auto point = KRChartDataPoint::makeWithXValueYValueAndSize(input.xs[i], input.ys[i], size);
      // The range and financial kinds read their values from the same bad y values, shifted so
      // that each point mixes them.
      point->setHigh(input.ys[i]);
      // The indices wrap round. With six points the last one has high ys[5], low ys[0], open ys[1]
      // and close ys[2]; with one point all four are the same value.
      point->setLow(input.ys[(i + 1) % inputCount]);
      point->setOpen(input.ys[(i + 2) % inputCount]);
      point->setClose(input.ys[(i + 3) % inputCount]);
      points.push_back(std::move(point));
    }
    source->seriesList.push_back(series);
    source->points.push_back(points);
    window->addSubview(chart);
    window->makeKeyAndVisible();
    chart->setDataSource(source);
    loop.loop().runUntilIdle();
    ASSERT_TRUE(window->snapshot());

    // Edits out of range change nothing; edits in range keep the chart drawable.
    const auto count = static_cast<std::int64_t>(points.size());
    // With six points the indices are 7, -1 and INT32_MAX. count + 1 is used because count itself
    // is the position just past the last point, where an insertion could be valid.
    for (const std::int64_t index : {count + 1, std::int64_t{-1}, std::int64_t{INT32_MAX}}) {
      chart->insertDataPointAtIndexInSeriesAtIndex(index, 0);
      chart->removeDataPointAtIndexInSeriesAtIndex(index, 0);
    }
    EXPECT_EQ(static_cast<std::int64_t>(series->dataPoints().size()), count);
    if (count > 0) {
      chart->removeDataPointAtIndexInSeriesAtIndex(0, 0);
      // Keeps the source in step with the chart, which was told of the same removal on the line
      // before.
      source->points[0].erase(source->points[0].begin());
    }
    series->setVisible(false);
    series->setVisible(true);
    loop.loop().runUntilIdle();
    ASSERT_TRUE(window->snapshot());
    expectSaneAxis(*x);
    expectSaneAxis(*y);
    const Rect plot = chart->seriesClipRect();
    EXPECT_TRUE(std::isfinite(plot.origin.x) && std::isfinite(plot.origin.y) &&
                std::isfinite(plot.size.width) && std::isfinite(plot.size.height));
  }

  // Shared by all combinations of the test, so each run drains it with runUntilIdle(). As a
  // fixture member it is built before SetUp() and destroyed after TearDown().
  plat::ns::ScopedVirtualRunLoop loop;
};

// The line series takes 4 axes by 13 inputs, 52 runs; other cartesian kinds skip the three
// axesOnly inputs and take 40. The polar series takes 2 by 13, 26 runs, and each accumulation kind
// takes 10.
TEST_F(KRBadInputSweepTest, EverySeriesKindOnEveryAxisKindWithTheWorstInputs) {
  bool firstCartesian = true, firstPolar = true;
  for (const auto& kind : sweepKinds()) {
    // The axis settings alone are tried with the first kind of each family that has axes.
    bool familyFirst = false;
    // std::exchange hands back the old flag and clears it, so just the first kind of a family sees
    // true. Accumulation kinds never touch the flags and so never run the axesOnly inputs.
    if (!kind.accumulation)
      familyFirst = std::exchange(kind.polar ? firstPolar : firstCartesian, false);
    for (const auto& axis : sweepAxes()) {
      if (kind.polar && !axis.polarToo) continue;
      if (kind.accumulation && &axis != &sweepAxes().front()) continue;
      for (const auto& input : sweepInputs()) {
        if (input.axesOnly && !familyFirst) continue;
        // Names the combination in any failure raised inside run(), whose own line numbers are the
        // same for all of them.
        SCOPED_TRACE(std::string(kind.name) + " on a " + axis.name + " axis: " + input.name);
        run(kind, axis, input);
      }
    }
  }
}

}  // namespace
}  // namespace kr
