// Where the tooltip points on range columns, candles, stacks, pie slices and
// pyramid bands, how it moves at the plot's edges there, and pictures of each.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/behaviors/KRChartTooltip.h"
#include "engine/behaviors/KRChartTooltipBehavior.h"
#include "engine/chart/KRChart.h"
#include "engine/series/KRDoughnutSeries.h"
#include "engine/series/KROHLCSeries.h"
#include "engine/series/KRPieSegment.h"
#include "engine/series/KRPieSeries.h"
#include "engine/series/KRPyramidSeries.h"
#include "engine/series/KRRangeColumnSeries.h"
#include "engine/series/KRStackingColumnSeries.h"
#include "engine/series/KRTriangularSegment.h"
#include "platform/graphics/Color.h"
#include "tests/engine/behaviors/BehaviorTestSupport.h"
#include "tests/support/PixelProbes.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;
using testing::BehaviorChart;

// Scripted taps on a chart are checked against positions worked out separately from axis values or
// layer frames. The shared fixture attaches one tooltip behavior, and each test adds a series,
// lets the loop settle, taps, then reads the anchor, the side and the bubble's frame. The loop
// must go idle after each change of series, axis or size, before coordinates are read, because the
// expected points come from the finished layout. Sides are numbers: 0 puts the bubble above its
// anchor, 1 to the left, 2 below, 3 to the right.
constexpr double kPlacementNaN = std::numeric_limits<double>::quiet_NaN();

class TooltipPlacementTest : public ::testing::Test {
 protected:
  TooltipPlacementTest() {
    f.chart->addChartBehavior(tooltip);
    // Without animation the frame can be read right after a tap, and the infinite duration keeps
    // the bubble from timing out before the checks and the picture.
    tooltip->setAnimation(KRChartTooltipAnimation::None);
    tooltip->setDuration(std::numeric_limits<double>::infinity());
  }
  template <class S>
  std::shared_ptr<S> withTooltips(std::shared_ptr<S> series) {
    series->setEnableTooltip(true);
    f.loop->runUntilIdle();
    return series;
  }
  // Null both when the chart has no tooltip view and when that view is of another type, so
  // ASSERT_TRUE(shown()) covers both.
  std::shared_ptr<KRChartTooltip> shown() const {
    return std::dynamic_pointer_cast<KRChartTooltip>(f.chart->tooltipView());
  }
  // A point inside pie slice k, at the share of its radius.
  Point inSlice(const KRPieSeries& pie, std::int64_t k, double share = 0.5) const {
    // The segment is used without a null check, so k must be the index of a slice that is already
    // laid out.
    const KRPieSegment* slice = pie.pieSegmentAt(k);
    // Angles are in radians here. As y grows downwards, they run clockwise on screen: a middle of
    // 45 degrees lies to the lower right.
    const double mid = (slice->startAngle() + slice->endAngle()) / 2;
    const Rect frame = pie.layerFrame();
    const double r =
        std::min(frame.size.width, frame.size.height) / 2 * pie.circularCoefficient() * share;
    // The pie's centre is relative to its layer, so the layer's origin is added to get the chart
    // coordinates that taps use.
    return {frame.minX() + pie.center().x + r * std::cos(mid),
            frame.minY() + pie.center().y + r * std::sin(mid)};
  }
  void save(const std::string& name) {
    auto image = f.snapshot();
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_TRUE(image);
    image->writePng(testing::behaviorOutputPath(name));
  }

  BehaviorChart f;
  std::shared_ptr<KRChartTooltipBehavior> tooltip = std::make_shared<KRChartTooltipBehavior>();
};

TEST_F(TooltipPlacementTest, ARangeColumnPointsAtTheTopOfItsColumn) {
  // Each row is open, high, low, close. A range column needs just the middle two, so the outer
  // ones are NaN.
  auto columns =
      withTooltips(f.addPrices<KRRangeColumnSeries>({{kPlacementNaN, 6, 2, kPlacementNaN},
                                                     {kPlacementNaN, 8, 3, kPlacementNaN},
                                                     {kPlacementNaN, 5, 1, kPlacementNaN},
                                                     {kPlacementNaN, 9, 4, kPlacementNaN}},
                                                    plat::cg::Color::rgba(0.2, 0.45, 0.8)));
  const Point high = f.pointOf(*columns, 2);
  // Ten points under the high of 5 is inside the column, which reaches down to 1.
  f.touches().tap({high.x, high.y + 10});
  ASSERT_TRUE(shown());
  EXPECT_TRUE(tooltip->isHILOSeries());
  // The value starts seven characters after the start of "High": four letters and three characters
  // between. If both texts were missing, npos + 7 would wrap to 6 and the check would still fail.
  EXPECT_EQ(tooltip->actualMessage()->find("5"), tooltip->actualMessage()->find("High") + 7);
  EXPECT_NEAR(tooltip->actualPreferredLocation().x, high.x, 0.5);
  EXPECT_NEAR(tooltip->actualPreferredLocation().y, high.y, 0.5);
  EXPECT_EQ(tooltip->actualPosition(), 0);
  EXPECT_NEAR(shown()->frame().maxY(), high.y, 1);
  save("tooltip_range_column.png");

  // The highest column's bubble would leave the plot at the top: it goes
  // beside the column, its top one point below the plot's.
  const Point top = f.pointOf(*columns, 3);
  f.touches().tap({top.x, top.y + 10});
  ASSERT_TRUE(shown());
  const Rect frame = shown()->frame();
  EXPECT_GE(frame.minY(), f.plot().minY());
  // Either side is accepted; the next check only asks that the bubble does not straddle the
  // column's centre line.
  EXPECT_TRUE(tooltip->actualPosition() == 1 || tooltip->actualPosition() == 3);
  EXPECT_TRUE(frame.minX() >= top.x || frame.maxX() <= top.x);
}

TEST_F(TooltipPlacementTest, ACandlePointsAtItsHighOrAtItsLowOnAnInversedAxis) {
  auto candles = withTooltips(f.addPrices<KRCandleSeries>(
      {{10, 14, 8, 12}, {12, 16, 11, 15}, {15, 17, 12, 13}, {13, 15, 9, 10}}));
  // Room above the candles for the four lines of the bubble.
  std::dynamic_pointer_cast<KRNumericalAxis>(f.chart->secondaryAxis())
      ->setMaximum(plat::ns::Value::number(30));
  f.loop->runUntilIdle();
  const auto& yAxis = *candles->actualYAxis();
  const double x = f.pointOf(*candles, 1).x;
  // 13 lies between this candle's low of 11 and high of 16, so the tap hits it while the anchor is
  // expected away from the finger, at 16.
  f.touches().tap({x, f.chart->pointForValueWithAxis(13, yAxis)});
  ASSERT_TRUE(shown());
  EXPECT_NE(tooltip->actualMessage()->find("Close"), std::string::npos);
  EXPECT_NEAR(tooltip->actualPreferredLocation().x, x, 0.5);
  EXPECT_NEAR(tooltip->actualPreferredLocation().y, f.chart->pointForValueWithAxis(16, yAxis), 0.5);
  save("tooltip_candle.png");

  // It is the x axis that is inversed, not the value axis. The candles change places, so the x of
  // candle 1 is asked for again, and the anchor moves from the high to the low.
  f.chart->primaryAxis()->setIsInversed(true);
  f.loop->runUntilIdle();
  const double inversedX = f.pointOf(*candles, 1).x;
  f.touches().tap({inversedX, f.chart->pointForValueWithAxis(13, yAxis)});
  ASSERT_TRUE(shown());
  EXPECT_NEAR(tooltip->actualPreferredLocation().y, f.chart->pointForValueWithAxis(11, yAxis), 0.5);
}

TEST_F(TooltipPlacementTest, AStackedColumnPointsAtItsStackedEnd) {
  f.add<KRStackingColumnSeries>({2, 3, 1}, plat::cg::Color::redColor());
  auto upper = withTooltips(f.add<KRStackingColumnSeries>({4, 1, 2}, plat::cg::Color::blueColor()));
  const auto& yAxis = *upper->actualYAxis();
  const double x = f.pointOf(*upper, 0).x;
  // The upper piece spans 2 to 2 + 4 = 6, so 5 is inside it. The message gives the series' own
  // value, 4, while the anchor sits at the stacked 6.
  f.touches().tap({x, f.chart->pointForValueWithAxis(5, yAxis)});
  ASSERT_TRUE(shown());
  EXPECT_EQ(tooltip->actualMessage(), "4");
  EXPECT_NEAR(tooltip->actualPreferredLocation().y, f.chart->pointForValueWithAxis(6, yAxis), 0.5);
}

TEST_F(TooltipPlacementTest, APieSlicePointsAtItsRimOnTheSideItsAngleFaces) {
  auto pie = withTooltips(f.add<KRPieSeries>({3, 3, 3, 3}));
  const Rect frame = pie->layerFrame();
  // The 0.8 has to equal the pie's circular coefficient, which this test leaves unset; inSlice
  // reads it from the series instead.
  const double radius = std::min(frame.size.width, frame.size.height) / 2 * 0.8;
  // Four equal values make slices of 90 degrees starting at 0, hence middles at 45, 135, 225 and
  // 315.
  const struct {
    std::int64_t slice;
    double degrees;
    std::int64_t side;
  } cases[] = {
      {0, 45, 3},   // lower right: the box to the right of the rim
      {1, 135, 2},  // lower left: below, ending at the anchor
      {2, 225, 1},  // upper left: to the left
      {3, 315, 3},  // upper right: to the right, above the anchor
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slice);
    f.touches().tap(inSlice(*pie, c.slice));
    ASSERT_TRUE(shown());
    EXPECT_NEAR(tooltip->angle(), c.degrees, 1e-3);
    EXPECT_EQ(tooltip->actualPosition(), c.side);
    const double a = c.degrees * std::numbers::pi / 180;
    const Point rim{frame.minX() + pie->center().x + radius * std::cos(a),
                    frame.minY() + pie->center().y + radius * std::sin(a)};
    EXPECT_NEAR(tooltip->actualPreferredLocation().x, rim.x, 0.5);
    EXPECT_NEAR(tooltip->actualPreferredLocation().y, rim.y, 0.5);
    EXPECT_TRUE(frame.containsRect(shown()->frame()));
  }
  // 135 degrees: the box's right edge at the anchor, its top one point above.
  f.touches().tap(inSlice(*pie, 1));
  const Point a = tooltip->actualPreferredLocation();
  EXPECT_NEAR(shown()->frame().maxX(), a.x, 1);
  EXPECT_NEAR(shown()->frame().minY(), a.y - 1, 1);
  save("tooltip_pie.png");
}

TEST_F(TooltipPlacementTest, ADoughnutBubbleAtTheTopEdgeGoesBelowTheMiddleOfTheRing) {
  // Slice 2 spans 240 to 300 degrees: its rim touches the layer's top.
  auto doughnut = withTooltips(f.add<KRDoughnutSeries>({3, 1, 1, 1}));
  doughnut->setCircularCoefficient(1);
  f.loop->runUntilIdle();
  // The ring runs from 0.4 to 1 of the outer radius, so a share of 0.7 taps its middle, clear of
  // the hole.
  f.touches().tap(inSlice(*doughnut, 2, 0.7));
  ASSERT_TRUE(shown());
  EXPECT_NEAR(tooltip->angle(), 270, 1e-3);
  EXPECT_EQ(tooltip->actualPosition(), 2);
  // The anchor moves to the middle of the ring on the slice's start angle.
  const Rect frame = doughnut->layerFrame();
  const double outer = std::min(frame.size.width, frame.size.height) / 2;
  // With an outer radius of 100 this gives 70, halfway between the hole's edge at 40 and the rim.
  const double middle = outer * (1 + 0.4) / 2;
  const double a = 240 * std::numbers::pi / 180;
  const Point ring{frame.minX() + doughnut->center().x + middle * std::cos(a),
                   frame.minY() + doughnut->center().y + middle * std::sin(a)};
  EXPECT_NEAR(tooltip->actualPreferredLocation().x, ring.x, 0.5);
  EXPECT_NEAR(tooltip->actualPreferredLocation().y, ring.y, 0.5);
  // The box hangs below the anchor by the pointer's length, and its right edge lines up with the
  // anchor.
  EXPECT_NEAR(shown()->frame().minY(), ring.y + shown()->pointerLength(), 1);
  EXPECT_NEAR(shown()->frame().maxX(), ring.x, 1);
  save("tooltip_doughnut_top_edge.png");
}

TEST_F(TooltipPlacementTest, APyramidBandPointsAtTheMiddleOfItsTop) {
  auto pyramid = withTooltips(f.add<KRPyramidSeries>({2, 4, 6, 8}));
  const Rect frame = pyramid->layerFrame();
  const KRTriangularSegment* band = pyramid->bandAt(2);
  ASSERT_TRUE(band);
  // A band's position and height are shares of the layer's height: one starting at 0.3 with a
  // height of 0.2 would be tapped at 0.4.
  f.touches().tap(
      {frame.midX(), frame.minY() + frame.size.height * (band->yPosition() + band->height() / 2)});
  ASSERT_TRUE(shown());
  EXPECT_EQ(tooltip->actualMessage(), "6");
  EXPECT_NEAR(tooltip->actualPreferredLocation().x, frame.midX(), 0.5);
  // Although the tap is halfway down the band, the anchor is on its top edge, and the bubble's
  // bottom rests there.
  EXPECT_NEAR(tooltip->actualPreferredLocation().y,
              frame.minY() + frame.size.height * band->yPosition(), 0.5);
  EXPECT_NEAR(shown()->frame().maxY(), tooltip->actualPreferredLocation().y, 1);
  save("tooltip_pyramid.png");
}

}  // namespace
}  // namespace kr
