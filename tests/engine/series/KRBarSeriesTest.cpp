/*
 * Renders charts of bar series and compares the edges of their segments with the points the axes
 * give for the same values. Values go in through the chart's data source, render() lays them out,
 * and the tests read the resulting segments back by series and point index. Segment edges are
 * relative to the series' layer, so the layer's origin is added before a hit test or a pixel read.
 * Tests that change a series before loading pass false as the last fixture argument and set the
 * data source themselves, after their settings.
 */
#include "engine/series/KRBarSeries.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/chart/KRLegendIcon.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRBarSegment.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "tests/engine/series/ColumnChartTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using test_support::kNaN;
using BarChart = testing::RectangleChart<KRBarSeries>;

// Matches only fully opaque white, the unpainted background; any tint counts as painted.
bool isWhiteBarPixel(std::uint32_t pixel) {
  return pixel == 0xFFFFFFFF;
}

TEST(KRBarSeriesTest, Defaults) {
  auto series = std::make_shared<KRBarSeries>();
  // A bar series is transposed by nature, so the actual state is the opposite of the flag: setting
  // isTransposed turns it upright.
  EXPECT_TRUE(series->isActualTransposed());
  series->setIsTransposed(true);
  EXPECT_FALSE(series->isActualTransposed());
  EXPECT_TRUE(series->kindTraits().bar);
  EXPECT_FALSE(series->kindTraits().column);
  EXPECT_EQ(series->dataMarker()->connectorLineStyle()->connectorRotationAngle(), 0);
  EXPECT_TRUE(std::dynamic_pointer_cast<KRBarSegment>(series->createSegmentInstance()));
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(*series), &KRDrawRectangle);
}

TEST(KRBarSeriesTest, BarsGrowSidewaysFromTheBaseline) {
  // One positive, one negative and one missing value, so point 2 yields a segment that exists but
  // is empty.
  BarChart f({{5, -2, kNaN}});
  f.render("bar_geometry");
  // The x axis runs vertically, the y axis horizontally.
  EXPECT_TRUE(f.x->isVertical());
  EXPECT_FALSE(f.y->isVertical());
  const auto bar = f.segment<KRBarSegment>(0, 0);
  ASSERT_TRUE(bar);
  // Left is the baseline and right is the value, whichever lies further left on screen. That is
  // why the bar for -2 has its right below its left.
  EXPECT_DOUBLE_EQ(bar->left(), f.y->pointForValue(0));
  EXPECT_DOUBLE_EQ(bar->right(), f.y->pointForValue(5));
  EXPECT_GT(bar->right(), bar->left());
  EXPECT_DOUBLE_EQ(bar->top(), f.x->pointForValue(bar->x2()));
  EXPECT_DOUBLE_EQ(bar->bottom(), f.x->pointForValue(bar->x1()));
  // Thinner across than long.
  EXPECT_LT(std::abs(bar->top() - bar->bottom()), std::abs(bar->right() - bar->left()));
  // The negative bar reaches left of the baseline.
  EXPECT_LT(f.segment<KRBarSegment>(0, 1)->right(), f.segment<KRBarSegment>(0, 1)->left());
  EXPECT_TRUE(f.segment<KRBarSegment>(0, 2)->isEmpty());
  // Hit in the middle of the first bar; none beside it.
  const Point origin = f.series[0]->layerFrame().origin;
  EXPECT_EQ(f.series[0]->dataPointIndexAtPoint({(bar->left() + bar->right()) / 2 + origin.x,
                                                (bar->top() + bar->bottom()) / 2 + origin.y}),
            0);
  // A miss answers 4 here, not the -1 of a segment's hitTest. With three points the valid indices
  // are 0 to 2.
  EXPECT_EQ(f.series[0]->dataPointIndexAtPoint(
                {bar->right() + 5 + origin.x, (bar->top() + bar->bottom()) / 2 + origin.y}),
            4);
}

TEST(KRBarSeriesTest, ATransposedBarSeriesDrawsColumns) {
  BarChart f({{5, 3}}, false, false);
  // Set before the data source, so the first layout already runs transposed.
  f.series[0]->setIsTransposed(true);
  f.chart->setDataSource(f.source);
  f.render("bar_transposed_geometry");
  EXPECT_FALSE(f.x->isVertical());
  const auto bar = f.segment<KRBarSegment>(0, 0);
  // Read crosswise from the base corner first: top is the baseline here.
  EXPECT_DOUBLE_EQ(bar->top(), f.y->pointForValue(0));
  EXPECT_DOUBLE_EQ(bar->bottom(), f.y->pointForValue(5));
  EXPECT_LT(std::abs(bar->left() - bar->right()), std::abs(bar->top() - bar->bottom()));
}

TEST(KRBarSeriesTest, LabelAnchorAndConnectorFollowTheHorizontalValue) {
  BarChart f({{10, -4}});
  f.render();
  auto& s = *f.series[0];
  const double baseline = f.y->pointForValue(0);
  double x = 0;
  double y = 0;
  // Fills x and y by reference. The position is worked out on each call, so the marker position
  // changes below take effect without another render.
  s.positionsAtIndexWithXAndY(0, x, y);
  EXPECT_NEAR(x, f.y->pointForValue(10), 1e-9);  // horizontal: the value
  // The first point sits at x 1, and its label goes to the middle of the bar's slot. A slot from
  // -0.4 to 0.4 has its middle at 0, which gives pointForValue(1).
  EXPECT_NEAR(
      y,
      f.x->pointForValue(1 + (s.getSideBySideInfo()->start() + s.getSideBySideInfo()->end()) / 2),
      1e-9);
  s.setDataMarkerPosition(KRColumnDataMarkerPosition::Center);
  s.positionsAtIndexWithXAndY(0, x, y);
  EXPECT_NEAR(x, (f.y->pointForValue(10) + baseline) / 2, 1e-9);
  s.setDataMarkerPosition(KRColumnDataMarkerPosition::Bottom);
  s.positionsAtIndexWithXAndY(0, x, y);
  EXPECT_NEAR(x, baseline, 1e-9);
  // The outer label of a positive bar at the baseline lies left of it.
  const plat::cg::Size size(20, 10);
  // The result is the label's top left corner. Its 20 points of width end before x 100, and its y
  // is 50 - 10 / 2 = 45, centred on the bar.
  const Point outer =
      s.calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(100, 50, 0, size);
  EXPECT_LT(outer.x + size.width, 100);
  EXPECT_EQ(outer.y, 45);
  // Connector (angle 0 for a bar): along the value direction by the sign.
  s.setDataMarkerPosition(KRColumnDataMarkerPosition::Top);
  s.dataMarker()->connectorLineStyle()->setConnectorHeight(10);
  // Zero degrees becomes 6.28, just short of a full turn. The cosine is about 0.999995, so a
  // connector of 10 ends within 0.0001 of 60 or 40, well inside the tolerance.
  const float angle = (0 / -360.0f + 1.0f) * 6.28f;
  Point end =
      s.calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(50, 50, 0, {}, angle);
  EXPECT_NEAR(end.x, 60, 1e-2);
  end = s.calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(50, 50, 1, {}, angle);
  EXPECT_NEAR(end.x, 40, 1e-2);
}

TEST(KRBarSeriesTest, GrowAnimationRunsSidewaysToItsEnd) {
  BarChart f({{4, 6}}, false, false);
  // Has to precede the data source, so that the animation is on when the segments are first laid
  // out.
  f.series[0]->setEnableAnimation(true);
  f.chart->setDataSource(f.source);
  f.render("bar_animation_start");
  // The series' one layer scales along x about the baseline, which stays where it is.
  const auto layer = f.series[0]->segmentsAnimationLayer();
  ASSERT_TRUE(layer);
  // The segments have no layers of their own, because the series' layer moves them all together.
  EXPECT_FALSE(f.segment<KRBarSegment>(0, 0)->actualAnimationLayer());
  const auto g = layer->presentation();
  const double baseline = f.y->pointForValue(0);
  // At the start the x scale is 0 and the y scale is 1: the bars have no length yet but their full
  // thickness.
  EXPECT_NEAR(g.transform.a, 0, 1e-9);
  EXPECT_NEAR(g.transform.d, 1, 1e-9);
  EXPECT_NEAR(g.position.x, baseline, 1e-3);
  // Moves the clock past the end of the animation, then drains the loop so that whatever the end
  // sets off has run before the last render.
  plat::ns::RunLoop::main().advance(1.1);
  plat::ns::RunLoop::main().runUntilIdle();
  f.render("bar_animation_end");
  for (const auto& segment : f.series[0]->segments())
    EXPECT_FALSE(segment->actualAnimationLayer());
  EXPECT_FALSE(f.series[0]->needToAnimateSeries());
}

TEST(KRBarSeriesTest, RendersBarsWithMarkersAndLabels) {
  for (bool transposed : {false, true}) {
    BarChart f({{4, 7, -3, 5}, {6, 2, 3, kNaN}, {1, 3, 5, 2}}, true, false);
    for (const auto& s : f.series) {
      s->setIsTransposed(transposed);
      s->dataMarker()->setShowMarker(true);
      s->dataMarker()->setShowLabel(true);
      s->setBorderColor(Color::blackColor());
      s->setBorderWidth(1);
    }
    f.series[2]->setDataMarkerPosition(KRColumnDataMarkerPosition::Bottom);
    f.chart->setDataSource(f.source);
    const auto image = f.render(transposed ? "bar_chart_transposed" : "bar_chart");
    ASSERT_TRUE(image);
    const Point origin = f.series[0]->layerFrame().origin;
    for (std::size_t k = 0; k < 3; ++k) {
      const auto bar = f.segment<KRBarSegment>(k, 0);
      // Samples a quarter of the way from left to right, at 25 for a bar from 0 to 100, which
      // keeps clear of the border at both ends.
      const std::uint32_t pixel =
          image->pixelAtPoint({(bar->left() * 3 + bar->right()) / 4 + origin.x,
                               (bar->top() + bar->bottom()) / 2 + origin.y});
      EXPECT_FALSE(isWhiteBarPixel(pixel)) << k << " " << transposed;
    }
    const auto bar = f.segment<KRBarSegment>(0, 1);
    // The long side tells the direction: vertical when transposed, horizontal otherwise.
    if (transposed) {
      EXPECT_LT(std::abs(bar->left() - bar->right()), std::abs(bar->top() - bar->bottom()));
    } else {
      EXPECT_LT(std::abs(bar->top() - bar->bottom()), std::abs(bar->left() - bar->right()));
    }
  }
}

}  // namespace
}  // namespace kr
