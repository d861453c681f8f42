/*
 * Tests how the layout shares the chart's rectangle between the axes and the plot. The axes are
 * replaced by ones whose room across is fixed or depends on the offered size, so the expected
 * rectangles can be worked out by hand. Axes join the chart first; then measure() sizes the two
 * orientations in turn, sets the plot's clip rectangle on the chart and arranges the axes around
 * it. The recorded sizes show how often and with what room an axis was measured.
 */
#include "engine/axes/KRCartesianAxisLayoutRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/axes/KRAxis.h"
#include "engine/chart/KRChart.h"
#include "tests/engine/core/ChartTestSupport.h"

namespace kr {
namespace {

using plat::cg::Rect;
using plat::cg::Size;

// An axis that takes a fixed room across (or what `across` answers for the
// size it is measured at) and records every size it is measured at.
class SizedAxis : public KRAxis {
 public:
  static std::shared_ptr<SizedAxis> make(KRAxisOrientation orientation, double across,
                                         bool opposed = false, float padding = 0) {
    auto axis = makeAxis<SizedAxis>();
    axis->setOrientation(orientation);
    axis->setOpposedPosition(opposed);
    axis->fixedAcross = across;
    axis->padding = padding;
    return axis;
  }
  // Mimics the results that the layout reads from a real axis: inner padding, desired size and
  // computed size. Along its direction the axis takes all that is offered, across it the chosen
  // room.
  void computeDesiredSize(Size size) override {
    measuredAt.push_back(size);
    const double a = across ? across(size) : fixedAcross;
    const bool vertical = isVertical();
    setInnerPadding(padding);
    const Size desired = vertical ? Size(a, size.height) : Size(size.width, a);
    setDesiredSize(desired);
    Size computed = desired;
    // The padding of a side's first axis lies inside the plot, so it is taken off the room that
    // the plot loses. A later axis keeps its full size here.
    if (isFirstAxis()) (vertical ? computed.width : computed.height) -= padding;
    setComputedSize(computed);
  }

  double fixedAcross = 0;
  float padding = 0;
  std::function<double(Size)> across;
  std::vector<Size> measuredAt;
};

// A chart and its layout, joined before a test adds axes.
struct Fixture {
  explicit Fixture(Size size = Size(300, 200))
      : chart(KRChart::make(Rect(0, 0, size.width, size.height))),
        layout(KRCartesianAxisLayoutRenderer::make()) {
    layout->setChart(chart);
  }
  template <class... Axes>
  void add(const Axes&... axes) {
    // The cast to the base pointer lets axes of different classes share one list. They are
    // appended in argument order, which decides how the axes of one side stack.
    for (const auto& axis : {std::static_pointer_cast<KRAxis>(axes)...}) {
      axis->setChart(chart);
      chart->axes().push_back(axis);
    }
  }
  std::shared_ptr<KRChart> chart;
  std::shared_ptr<KRCartesianAxisLayoutRenderer> layout;
};

TEST(KRCartesianAxisLayoutRendererTest, LayerSettingsAndChart) {
  Fixture f;
  EXPECT_EQ(f.layout->chart(), f.chart);
  EXPECT_EQ(f.layout->zPosition(), 10);
  EXPECT_EQ(f.layout->axisLayoutLayer().get(), f.layout.get());
  EXPECT_EQ(f.layout->frame(), Rect(0, 0, 300, 200));
}

TEST(KRCartesianAxisLayoutRendererTest, WithoutAxesThePlotIsTheWholeRect) {
  Fixture f;
  f.layout->measure(Size(300, 200));
  EXPECT_EQ(f.chart->seriesClipRect(), Rect(0, 0, 300, 200));
}

TEST(KRCartesianAxisLayoutRendererTest, MeasuresTheOrientationsInTurnUntilTheySettle) {
  Fixture f;
  const auto bottom = SizedAxis::make(KRAxisOrientation::Horizontal, 30);
  const auto left = SizedAxis::make(KRAxisOrientation::Vertical, 40);
  f.add(bottom, left);
  f.layout->measure(Size(300, 200));
  // The vertical axis is measured first, with the full size, and takes 40. The horizontal one then
  // gets a width of 300 - 40 = 260 and takes 30, which leaves a height of 170 for the second pass.
  // The left axis still needs 40, so the width of 260 stands and the bottom axis is not measured
  // again.
  EXPECT_EQ(left->measuredAt, (std::vector<Size>{Size(300, 200), Size(300, 170)}));
  EXPECT_EQ(bottom->measuredAt, (std::vector<Size>{Size(260, 200)}));
  EXPECT_EQ(f.chart->seriesClipRect(), Rect(40, 0, 260, 170));
  EXPECT_EQ(left->arrangeRect(), Rect(0, 0, 40, 170));
  EXPECT_EQ(bottom->arrangeRect(), Rect(40, 170, 260, 30));
  EXPECT_EQ(f.layout->lastMeasurePasses(), 2);
}

TEST(KRCartesianAxisLayoutRendererTest, AxesOfOneSideStackOutwardsInChartOrder) {
  Fixture f;
  const auto left1 = SizedAxis::make(KRAxisOrientation::Vertical, 40);
  const auto left2 = SizedAxis::make(KRAxisOrientation::Vertical, 30);
  const auto right = SizedAxis::make(KRAxisOrientation::Vertical, 40, true);
  const auto top = SizedAxis::make(KRAxisOrientation::Horizontal, 25, true);
  f.add(left1, left2, right, top);
  f.layout->measure(Size(300, 200));
  EXPECT_TRUE(left1->isFirstAxis());
  EXPECT_FALSE(left2->isFirstAxis());
  EXPECT_TRUE(right->isFirstAxis());
  // The first axis lies next to the plot and the second outside it, so left1 starts after the 30
  // of left2. On the right the axis starts at 300 - 40 = 260. The top axis spans just the plot:
  // 300 - 70 - 40 = 190.
  EXPECT_EQ(left1->arrangeRect().origin.x, 30);
  EXPECT_EQ(left2->arrangeRect().origin.x, 0);
  EXPECT_EQ(right->arrangeRect().origin.x, 260);
  EXPECT_EQ(top->arrangeRect(), Rect(70, 0, 190, 25));
  EXPECT_EQ(f.chart->seriesClipRect(), Rect(70, 25, 190, 175));
}

TEST(KRCartesianAxisLayoutRendererTest, InnerPaddingMovesTheSideIntoThePlot) {
  Fixture f;
  const auto left = SizedAxis::make(KRAxisOrientation::Vertical, 50, false, 20);
  f.add(left);
  f.layout->measure(Size(300, 200));
  // The plot loses only the computed width; the axis reaches 20 into it.
  EXPECT_EQ(f.chart->seriesClipRect(), Rect(30, 0, 270, 200));
  EXPECT_EQ(left->arrangeRect(), Rect(0, 0, 50, 200));

  // A later axis of the side with a padding moves the whole side.
  Fixture g;
  const auto first = SizedAxis::make(KRAxisOrientation::Vertical, 40);
  const auto second = SizedAxis::make(KRAxisOrientation::Vertical, 30, false, 15);
  g.add(first, second);
  g.layout->measure(Size(300, 200));
  EXPECT_EQ(g.chart->seriesClipRect(), Rect(70, 0, 230, 200));
  // The plot starts at 40 + 30 = 70, since the second axis keeps its full computed width. Its
  // padding of 15 then moves both axes: the second from 0 to 15 and the first from 30 to 45, so
  // the first reaches 15 into the plot.
  EXPECT_EQ(first->arrangeRect().origin.x, 45);
  EXPECT_EQ(second->arrangeRect().origin.x, 15);
}

TEST(KRCartesianAxisLayoutRendererTest, AxesThatNeverSettleStopAfterTheLastPass) {
  Fixture f;
  const auto left = SizedAxis::make(KRAxisOrientation::Vertical, 0);
  const auto bottom = SizedAxis::make(KRAxisOrientation::Horizontal, 0);
  // Each orientation's size swings with the other's.
  left->across = [](Size s) { return s.height > 150 ? 80.0 : 20.0; };
  bottom->across = [](Size s) { return s.width < 250 ? 80.0 : 20.0; };
  // Left takes 80 at height 200, bottom then 80 at width 220, left 20 at height 120 and bottom 20
  // at width 280. That brings the height back to 180 and left to 80, so the sizes go round without
  // end.
  f.add(left, bottom);
  f.layout->measure(Size(300, 200));
  // Without a cap on the passes this measuring would never return. The last sizes are used as they
  // are, so the plot need not fit exactly, but it must not become negative.
  EXPECT_EQ(f.layout->lastMeasurePasses(), KRCartesianAxisLayoutRenderer::kMaxMeasurePasses);
  const Rect plot = f.chart->seriesClipRect();
  EXPECT_GE(plot.size.width, 0);
  EXPECT_GE(plot.size.height, 0);
}

TEST(KRCartesianAxisLayoutRendererTest, AxesLargerThanTheChartLeaveAnEmptyPlot) {
  Fixture f;
  const auto left = SizedAxis::make(KRAxisOrientation::Vertical, 400);
  const auto bottom = SizedAxis::make(KRAxisOrientation::Horizontal, 300);
  f.add(left, bottom);
  f.layout->measure(Size(300, 200));
  const Rect plot = f.chart->seriesClipRect();
  // 300 - 400 and 200 - 300 are both negative; the plot stops at 0 instead of getting a negative
  // size.
  EXPECT_EQ(plot.size, Size(0, 0));
}

TEST(KRCartesianAxisLayoutRendererTest, WithoutAChartNothingIsMeasured) {
  const auto layout = KRCartesianAxisLayoutRenderer::make();
  layout->measure(Size(300, 200));
  EXPECT_TRUE(layout->horizontalAxes().empty());
  // The axes are found through the chart, so without one the lists stay empty and the margins keep
  // their defaults.
  EXPECT_EQ(layout->margins(), KRMargins{});
}

TEST(KRCartesianAxisLayoutRendererTest, NonFiniteSizesGiveFiniteRectangles) {
  Fixture f;
  const auto left = SizedAxis::make(KRAxisOrientation::Vertical, 40);
  const auto bottom = SizedAxis::make(KRAxisOrientation::Horizontal, 30);
  f.add(left, bottom);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  f.layout->measure(Size(nan, std::numeric_limits<double>::infinity()));
  // A NaN that got into one rectangle could spread to the others through the shared margins, so
  // the plot and both axes are checked.
  for (const Rect& r : {f.chart->seriesClipRect(), left->arrangeRect(), bottom->arrangeRect()}) {
    EXPECT_TRUE(std::isfinite(r.origin.x) && std::isfinite(r.origin.y) &&
                std::isfinite(r.size.width) && std::isfinite(r.size.height));
  }
}

}  // namespace
}  // namespace kr
