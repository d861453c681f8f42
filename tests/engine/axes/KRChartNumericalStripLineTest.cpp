/*
 * Checks the bands that numerical strip lines produce: their position, repetition, limits across
 * the axis and behaviour on unusable numbers. Unless a test sets other ranges, the x axis maps
 * 0..10 to 100 points and the y axis maps 0..10 to 80 points with 10 at the top, which gives the
 * expected rectangles. A line gets its bands when it is added to an axis, and setters called
 * afterwards recompute them. Segment limits also depend on a second axis, found by name through
 * the chart or else taken from the associated axis.
 */
#include "engine/axes/KRChartNumericalStripLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRStripLineLabelStyle.h"
#include "engine/chart/KRChart.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "tests/engine/axes/KRStripLineTestSupport.h"
#include "tests/engine/core/ChartTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Rect;
using plat::ns::Value;
using test_support::kInf;
using test_support::kNaN;
using testing::bandSpans;
using testing::rectNear;
using testing::StripLineAxes;
using Spans = std::vector<std::pair<double, double>>;

// NaN as the limit means no limit, so the repetition runs to the visible end. Everything is set
// before the line has an axis; the bands appear once the caller adds it.
std::shared_ptr<KRChartNumericalStripLine> numericLine(double start, double width, double every = 0,
                                                       double until = kNaN) {
  auto l = KRChartNumericalStripLine::make();
  l->setStart(start);
  l->setWidth(width);
  l->setRepeatEvery(every);
  l->setRepeatUntil(until);
  return l;
}

TEST(KRChartNumericalStripLineTest, Defaults) {
  const auto l = KRChartNumericalStripLine::make();
  EXPECT_TRUE(std::isnan(l->start()));
  EXPECT_TRUE(std::isnan(l->repeatUntil()));
  EXPECT_EQ(l->width(), 0);
  EXPECT_EQ(l->repeatEvery(), 0);
  EXPECT_TRUE(l->isVisible());
  EXPECT_FALSE(l->isPixelWidth());
  EXPECT_FALSE(l->isEnableSegmentStripLine());
  // The border has a width but a clear colour, so it does not show until a colour is set.
  EXPECT_EQ(l->borderWidth(), 2);
  EXPECT_EQ(l->cornerRadius(), 0);
  EXPECT_TRUE(Color::isClearColor(l->borderColor()));
  ASSERT_TRUE(l->backgroundColor());
  EXPECT_NEAR(l->backgroundColor()->alpha(), 0.9, 1e-9);
  EXPECT_NEAR(l->backgroundColor()->red(), 0.86667, 1e-9);
  // Its own observer, and its label style's.
  EXPECT_EQ(l->observer().get(), l.get());
  EXPECT_EQ(l->labelStyle()->observer().get(), l.get());
  EXPECT_FALSE(l->axis());
  // A copy is fresh: default settings, observing itself.
  l->setWidth(4);
  const auto copy = std::dynamic_pointer_cast<KRChartNumericalStripLine>(l->copy());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->width(), 0);
  // If the copy kept the original as its observer, changes to the copy would be reported to the
  // wrong line.
  EXPECT_EQ(copy->observer().get(), copy.get());
}

// The spans are listed in walking order, so a downward repetition begins with the highest band.
// Within a pair the lower edge comes first, even for a negative width.
struct BandCase {
  const char* name;
  double start, width, every, until;
  Spans spans;  // in points along the horizontal axis (10 points per unit)
};

TEST(KRChartNumericalStripLineTest, BandsAlongAHorizontalAxis) {
  // Worked examples: start 2 with step 3 gives 2, 5 and 8, and 11 is past the visible end. Start 8
  // going down to 1 gives 8, 5 and 2, as -1 is below the limit. Width -2 from 5 covers 3..5. A
  // band 9..14 is cut to 9..10. For a start at 12 only the end is pulled back to 10, which leaves
  // the span 100..120 outside the axis.
  const BandCase cases[] = {
      {"one band", 2, 1, 0, kNaN, {{20, 30}}},
      {"repeat to the visible end", 2, 1, 3, kNaN, {{20, 30}, {50, 60}, {80, 90}}},
      {"repeat until", 2, 1, 3, 6, {{20, 30}, {50, 60}}},
      {"repeat downwards", 8, 1, 3, 1, {{80, 90}, {50, 60}, {20, 30}}},
      {"negative step downwards", 8, 1, -3, 1, {{80, 90}, {50, 60}, {20, 30}}},
      {"negative step forwards", 2, 1, -3, kNaN, {{20, 30}, {50, 60}, {80, 90}}},
      {"cut at the visible end", 9, 5, 0, kNaN, {{90, 100}}},
      {"negative width", 5, -2, 0, kNaN, {{30, 50}}},
      {"width 0", 5, 0, 0, kNaN, {{50, 50}}},
      {"first band beyond the limit", 5, 1, 2, 5, {{50, 60}}},
      {"start beyond the visible end", 12, 1, 0, kNaN, {{100, 120}}},
  };
  for (const auto& c : cases) {
    StripLineAxes axes;
    const auto l = numericLine(c.start, c.width, c.every, c.until);
    axes.x->addStripLine(l);
    EXPECT_EQ(bandSpans(l->stripRects(), false), c.spans) << c.name;
    // Start values and rectangles run in parallel, one start for each band.
    ASSERT_EQ(l->stripStartArray().size(), c.spans.size()) << c.name;
    for (const auto& r : l->stripRects()) {
      EXPECT_EQ(r.origin.y, 0) << c.name;
      EXPECT_EQ(r.size.height, 80) << c.name;  // the vertical axis' height
    }
  }
}

TEST(KRChartNumericalStripLineTest, StartValuesOfTheBands) {
  StripLineAxes axes;
  const auto l = numericLine(8, 1, 3, 1);
  axes.x->addStripLine(l);
  // The starts are in axis units, not points, and keep the order of the walk.
  EXPECT_EQ(l->stripStartArray(), (std::vector<double>{8, 5, 2}));
}

TEST(KRChartNumericalStripLineTest, BandsAlongAVerticalAxis) {
  StripLineAxes axes;  // 8 points per unit, 10 at the top
  // The bands start at 2 and 7; 12 would be past the visible end.
  const auto l = numericLine(2, 1, 5);
  axes.y->addStripLine(l);
  ASSERT_EQ(l->stripRects().size(), 2u);
  EXPECT_TRUE(rectNear(l->stripRects()[0],
                       Rect(0, 56, 100, 8)));  // 2..3 from the bottom; the x axis' width
  // The band 7..8 has its top at 80 - 8 * 8 = 16, since y grows downwards while the values grow
  // upwards.
  EXPECT_TRUE(rectNear(l->stripRects()[1], Rect(0, 16, 100, 8)));

  // A pixel width of 20 goes upwards from the start value.
  const auto p = numericLine(5, 20);
  p->setIsPixelWidth(true);
  axes.y->addStripLine(p);
  ASSERT_EQ(p->stripRects().size(), 1u);
  // Value 5 lies at y = 40, so 20 points upwards put the top at 20. Counted in axis units, a width
  // of 20 would be 160 points.
  EXPECT_TRUE(rectNear(p->stripRects()[0], Rect(0, 20, 100, 20)));
}

TEST(KRChartNumericalStripLineTest, PixelWidthOnAHorizontalAxis) {
  StripLineAxes axes;
  const auto l = numericLine(5, 20);
  l->setIsPixelWidth(true);
  axes.x->addStripLine(l);
  ASSERT_EQ(l->stripRects().size(), 1u);
  // On a horizontal axis the pixel width runs to the right of the start, from 50 to 70.
  EXPECT_TRUE(rectNear(l->stripRects()[0], Rect(50, 0, 20, 80)));
}

TEST(KRChartNumericalStripLineTest, NoBands) {
  struct Case {
    const char* name;
    std::shared_ptr<KRChartNumericalStripLine> line;
  };
  // Start and width are usable here, so visibility alone is what removes the band.
  auto invisible = numericLine(2, 1);
  invisible->setVisible(false);
  const Case cases[] = {
      {"unset start", numericLine(kNaN, 1)},
      {"width not a number", numericLine(2, kNaN)},
      {"infinite start", numericLine(kInf, 1)},
      {"infinite width", numericLine(2, kInf)},
      {"invisible", invisible},
  };
  for (const auto& c : cases) {
    StripLineAxes axes;
    axes.x->addStripLine(c.line);
    EXPECT_TRUE(c.line->stripRects().empty()) << c.name;
    EXPECT_TRUE(c.line->stripStartArray().empty()) << c.name;
  }
  // No axis, or an axis without a visible range.
  const auto free = numericLine(2, 1);
  // Updating a line that has no axis must be harmless and leave it empty.
  free->updateStripLine();
  EXPECT_TRUE(free->stripRects().empty());
  const auto bare = KRNumericalAxis::make();
  bare->addStripLine(free);
  EXPECT_TRUE(free->stripRects().empty());
  // The base class has no start.
  StripLineAxes axes;
  // It gets a width but has no start to set, so even an axis that is fully laid out yields no
  // band.
  const auto base = KRChartStripLine::make();
  base->setWidth(1);
  axes.x->addStripLine(base);
  EXPECT_TRUE(base->stripRects().empty());
}

// The number of bands must stay finite whatever the step, limit or range. A walk ends when it
// passes its bound, when the step is unusable or no longer changes the value, or when kMaxBands is
// reached.
TEST(KRChartNumericalStripLineTest, RepetitionAlwaysEnds) {
  struct Case {
    const char* name;
    KRDoubleRange range;
    double start, every, until;
    std::size_t bands;
  };
  // Near 1e17 neighbouring doubles are 16 apart, so adding 1 changes nothing and one band remains.
  // The huge range spans 2^128, which is 16 steps of 2^124; the start that would fall exactly on
  // the visible end is not counted. At 10 points per unit, -1e308 overflows a double, so that
  // start gets no band.
  const Case cases[] = {
      {"step not a number", {0, 10}, 1, kNaN, kNaN, 1},
      {"infinite step", {0, 10}, 1, kInf, kNaN, 1},
      {"step beyond a float", {0, 10}, 1, 1e300, kNaN, 1},
      {"step too small to move a large start", {0, 1e20}, 1e17, 1, kNaN, 1},
      {"many steps capped", {0, 1e9}, 0, 1, kNaN, KRChartStripLine::kMaxBands},
      {"limit minus infinity capped", {0, 10}, 5, 1, -kInf, KRChartStripLine::kMaxBands},
      {"huge range",
       {-std::ldexp(1.0, 127), std::ldexp(1.0, 127)},
       -std::ldexp(1.0, 127),
       std::ldexp(1.0, 124),
       kNaN,
       16},
      {"start too far out to place", {0, 10}, -1e308, 1, kNaN, 0},
  };
  for (const auto& c : cases) {
    StripLineAxes axes(c.range);
    const auto l = numericLine(c.start, 1, c.every, c.until);
    axes.x->addStripLine(l);
    EXPECT_EQ(l->stripRects().size(), c.bands) << c.name;
    for (const auto& r : l->stripRects()) {
      // The count alone would not reveal an infinite or NaN coordinate, so the geometry is checked
      // too.
      EXPECT_TRUE(std::isfinite(r.origin.x) && std::isfinite(r.size.width)) << c.name;
    }
  }
}

TEST(KRChartNumericalStripLineTest, SegmentLimits) {
  StripLineAxes axes;
  const auto l = numericLine(2, 1);
  l->setEnableSegmentStripLine(true);
  l->setSegmentStartValue(Value::number(2));
  axes.x->addStripLine(l);
  EXPECT_TRUE(l->stripRects().empty());  // only one limit: nothing

  l->setSegmentEndValue(Value::number(7));
  ASSERT_EQ(l->stripRects().size(), 1u);
  // Value 7 lies at 80 - 56 = 24 and value 2 at 80 - 16 = 64, hence a height of 40.
  EXPECT_TRUE(rectNear(l->stripRects()[0], Rect(20, 24, 10, 40)));  // y 7..2 on the vertical axis

  // Given the wrong way round, the same band.
  l->setSegmentStartValue(Value::number(7));
  l->setSegmentEndValue(Value::number(2));
  ASSERT_EQ(l->stripRects().size(), 1u);
  EXPECT_TRUE(rectNear(l->stripRects()[0], Rect(20, 24, 10, 40)));

  // Not a number, infinite or the null object: no band at all.
  for (const Value& bad : {Value::number(kNaN), Value::number(kInf), Value::null(), Value()}) {
    l->setSegmentEndValue(bad);
    // An unusable limit removes the band; it does not fall back to the whole cross extent.
    EXPECT_TRUE(l->stripRects().empty()) << bad.description();
  }
  // Switched off, the band spans the whole cross extent again.
  l->setEnableSegmentStripLine(false);
  // The last unusable end value is still stored, but it is ignored while segments are off.
  ASSERT_EQ(l->stripRects().size(), 1u);
  EXPECT_TRUE(rectNear(l->stripRects()[0], Rect(20, 0, 10, 80)));
}

TEST(KRChartNumericalStripLineTest, SegmentOfAHorizontalBand) {
  StripLineAxes axes;
  const auto l = numericLine(5, 2);
  l->setEnableSegmentStripLine(true);
  l->setSegmentStartValue(Value::number(1));
  l->setSegmentEndValue(Value::date(4));  // a date reads as its seconds
  axes.y->addStripLine(l);
  ASSERT_EQ(l->stripRects().size(), 1u);
  // The roles swap on the y axis: the band 5..7 sets y 24..40, and the segment 1..4 is measured on
  // the x axis as 10..40.
  EXPECT_TRUE(rectNear(l->stripRects()[0], Rect(10, 24, 30, 16)));
}

TEST(KRChartNumericalStripLineTest, SegmentAxisByName) {
  // Declared first so that it is destroyed last, after the chart and the axes.
  plat::ns::ScopedVirtualRunLoop loop;
  const auto chart = KRChart::make(Rect(0, 0, 200, 200));
  StripLineAxes axes;
  const auto other = KRNumericalAxis::make();
  other->setOrientation(KRAxisOrientation::Vertical);
  // This axis has half a point per unit, so a segment measured on it cannot be mistaken for one on
  // the y axis with its 8 points per unit.
  other->setVisibleRange(KRDoubleRange(0, 100));
  other->setArrangeRect(Rect(0, 0, 30, 50));
  for (const auto& axis : {axes.x, axes.y, std::static_pointer_cast<KRAxis>(other)}) {
    // The links are made by hand in both directions: the axis needs its chart, and the chart's
    // list is where a segment axis is looked up by name.
    axis->setChart(chart);
    chart->axes().push_back(axis);
  }
  const auto l = numericLine(2, 1);
  l->setEnableSegmentStripLine(true);
  l->setSegmentStartValue(Value::number(20));
  l->setSegmentEndValue(Value::number(60));
  axes.x->addStripLine(l);
  EXPECT_EQ(l->getSegmentAxis(), axes.y);  // no name: the associated axis
  ASSERT_EQ(l->stripRects().size(), 1u);
  // Segment values are not cut to the axis range: 60 lies at 80 - 480 = -400 and 20 at 80 - 160 =
  // -80.
  EXPECT_TRUE(
      rectNear(l->stripRects()[0], Rect(20, -400, 10, 320)));  // 60..20 beyond the range 0..10

  l->setSegmentAxisName("nobody");
  // A name that no axis carries falls back to the associated axis instead of removing the band.
  EXPECT_EQ(l->getSegmentAxis(), axes.y);

  // Another axis taking the name is found at the next computation.
  other->setName("nobody");
  EXPECT_EQ(l->getSegmentAxis(), other);
  // The renamed axis does not own this line, so the test asks for the new computation itself.
  l->updateStripLine();
  ASSERT_EQ(l->stripRects().size(), 1u);
  // On the 50-point axis 60 lies at 50 - 30 = 20 and 20 at 50 - 10 = 40.
  EXPECT_TRUE(
      rectNear(l->stripRects()[0], Rect(20, 20, 10, 20)));  // 60..20 of 0..100 over 50 points

  // A strip line without a segment axis cannot be limited.
  const auto lone = KRNumericalAxis::make();
  // This axis has no chart and no associated axis, so there is nothing to measure a segment on.
  lone->setVisibleRange(KRDoubleRange(0, 10));
  lone->setArrangeRect(Rect(0, 0, 100, 20));
  const auto m = numericLine(2, 1);
  m->setEnableSegmentStripLine(true);
  m->setSegmentStartValue(Value::number(1));
  m->setSegmentEndValue(Value::number(2));
  lone->addStripLine(m);
  EXPECT_TRUE(m->stripRects().empty());
  m->setEnableSegmentStripLine(false);
  // With segments off the band exists again, only without height, because no cross axis supplies
  // one.
  ASSERT_EQ(m->stripRects().size(), 1u);
  EXPECT_EQ(m->stripRects()[0].size.height, 0);  // no cross extent
}

TEST(KRChartNumericalStripLineTest, AxisNameChangeRecomputesItsStripLines) {
  plat::ns::ScopedVirtualRunLoop loop;
  const auto chart = KRChart::make(Rect(0, 0, 200, 200));
  StripLineAxes axes;
  const auto other = KRNumericalAxis::make();
  other->setOrientation(KRAxisOrientation::Vertical);
  other->setVisibleRange(KRDoubleRange(0, 100));
  other->setArrangeRect(Rect(0, 0, 30, 50));
  for (const auto& axis : {axes.x, axes.y, std::static_pointer_cast<KRAxis>(other)}) {
    axis->setChart(chart);
    chart->axes().push_back(axis);
  }
  // The name is given before the line is added, so the first computation already finds this axis.
  other->setName("limits");
  const auto l = numericLine(2, 1);
  l->setEnableSegmentStripLine(true);
  l->setSegmentStartValue(Value::number(20));
  l->setSegmentEndValue(Value::number(60));
  l->setSegmentAxisName("limits");
  axes.x->addStripLine(l);
  EXPECT_TRUE(rectNear(l->stripRects().at(0), Rect(20, 20, 10, 20)));
  // The x axis takes the name first in the chart's order: it limits the band
  // at once, without a layout pass.
  axes.x->setName("limits");
  EXPECT_EQ(l->getSegmentAxis(), axes.x);
  // At 10 points per unit, 20..60 become 200..600, used here as the vertical extent of the band.
  EXPECT_TRUE(rectNear(l->stripRects().at(0), Rect(20, 200, 10, 400)));  // x points of 20..60
}

}  // namespace
}  // namespace kr
