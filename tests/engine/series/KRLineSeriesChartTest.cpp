// A line series in a real chart: numerical axes, title, legend in every dock
// position, markers with labels, rendered into PNGs and probed; the stroke hit
// test through the chart's axes; the reveal animation under the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/chart/KRLegendCell.h"
#include "engine/chart/KRLegendIcon.h"
#include "engine/chart/KRLegendView.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartLegend.h"
#include "engine/core/KRChartTitle.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KRLineSeries.h"
#include "engine/series/KRStepLineSeries.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Window.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/support/NonFinite.h"
#include "tests/support/PixelProbes.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using plat::ns::Value;
using test_support::kNaN;
using testing::FakeDataSource;
using testing::point;

// The limit of 130 lets through a red stroke blended half with white, about (255, 128, 128), so
// antialiased lines still count.
bool lineChartIsRed(std::uint32_t argb) {
  const test_support::Rgb c = test_support::rgbOf(argb);
  return c.r > 180 && c.g < 130 && c.b < 130;
}
// Stricter than the red test: half-blended blue has red and green near 128 and fails, so probes
// should hit the solid inside of a marker.
bool lineChartIsBlue(std::uint32_t argb) {
  const test_support::Rgb c = test_support::rgbOf(argb);
  return c.b > 180 && c.r < 100 && c.g < 100;
}
// Any red pixel within the square of the given half side around the point.
bool lineChartRedNear(const plat::cg::Image& image, Point p, int half) {
  return test_support::anyPixelNear(image, p, half, lineChartIsRed);
}
// Samples the centre of each unit square, starting half a point in, so a rectangle 10 wide at
// whole coordinates gives 10 columns. An empty rectangle gives 0.
int lineChartDarkPixelsIn(const plat::cg::Image& image, const Rect& r) {
  int dark = 0;
  for (double x = r.minX() + 0.5; x < r.maxX(); x += 1) {
    for (double y = r.minY() + 0.5; y < r.maxY(); y += 1) {
      const test_support::Rgb c = test_support::rgbOf(image.pixelAtPoint({x, y}));
      dark += (c.r < 100 && c.g < 100 && c.b < 100) ? 1 : 0;
    }
  }
  return dark;
}

class KRLineSeriesChartTest : public ::testing::Test {
 protected:
  KRLineSeriesChartTest() {
    window->addSubview(chart);
    chart->setBackgroundColor(Color::whiteColor());
    chart->setPrimaryAxis(KRNumericalAxis::make());
    chart->setSecondaryAxis(KRNumericalAxis::make());
  }

  // Appends a series and its points at the same place in two parallel lists, which have to stay in
  // step. Point i gets x = i + 1, and NaN becomes a null value, that is, a missing point. Run the
  // loop afterwards before reading any positions.
  template <class S = KRLineSeries>
  std::shared_ptr<S> addSeries(const std::vector<double>& ys) {
    auto series = std::make_shared<S>();
    series->setColor(Color::rgba(1, 0, 0));
    series->setLabel(std::string("Sales"));
    std::vector<std::shared_ptr<KRChartDataPoint>> list;
    for (std::size_t i = 0; i < ys.size(); ++i) {
      list.push_back(point(Value::number(static_cast<double>(i + 1)),
                           std::isnan(ys[i]) ? Value::null() : Value::number(ys[i])));
    }
    source->seriesList.push_back(series);
    source->points.push_back(std::move(list));
    chart->setDataSource(source);
    chart->reloadData();
    return series;
  }

  // The series' layer position of point i in the window.
  Point pointInWindow(const KRSeries& series, std::int64_t i) {
    // The series answers relative to its layer. Adding the layer frame's origin gives chart
    // coordinates, and converting to a null view gives window coordinates, the ones snapshot
    // pixels are read in.
    double x = 0, y = 0;
    series.positionsAtIndexWithXAndY(i, x, y);
    return chart->convertPointToView(
        {x + series.layerFrame().origin.x, y + series.layerFrame().origin.y}, nullptr);
  }

  // A point to probe a marker at: its centre, moved 3 points into the plot
  // area when it lies on the edge (the marker layer clips there).
  Point markerProbe(const KRSeries& series, std::int64_t i) {
    // With the plot's left edge at 40, a point at x = 40 is probed at 43, still inside a marker 10
    // wide. The plot must be at least 6 points in both directions, because std::clamp needs its
    // lower bound not to exceed the upper one.
    const Point p = pointInWindow(series, i);
    const Rect plot = chart->convertRectToView(series.layerFrame(), nullptr);
    return {std::clamp(p.x, plot.minX() + 3, plot.maxX() - 3),
            std::clamp(p.y, plot.minY() + 3, plot.maxY() - 3)};
  }

  // Declared first, so the virtual loop is in place before the window and chart are built and goes
  // away after them.
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(Rect(0, 0, 480, 320));
  std::shared_ptr<KRChart> chart = KRChart::make(Rect(0, 0, 480, 320));
  std::shared_ptr<FakeDataSource> source = std::make_shared<FakeDataSource>();
};

TEST_F(KRLineSeriesChartTest, RendersTitleLegendLineAndMarkersWhereTheLayoutSays) {
  const struct {
    KRLegendDockPosition dock;
    const char* name;
  } docks[] = {{KRLegendDockPosition::Left, "left"},
               {KRLegendDockPosition::Top, "top"},
               {KRLegendDockPosition::Right, "right"},
               {KRLegendDockPosition::Bottom, "bottom"}};
  chart->title()->setText("Monthly sales");
  chart->legend()->setVisible(true);
  // The NaN makes point 3 missing with present neighbours on both sides, which is the gap probed
  // at the end of the loop.
  auto series = addSeries({3, 7, 5, kNaN, 6, 9});
  auto& marker = *series->dataMarker();
  marker.setShowMarker(true);
  marker.setShowLabel(true);
  // Blue markers on a red line let a single pixel tell which of the two was drawn there.
  marker.setMarkerColor(Color::rgba(0, 0, 1));
  marker.setMarkerWidth(10);
  marker.setMarkerHeight(10);

  for (const auto& d : docks) {
    SCOPED_TRACE(d.name);
    chart->legend()->setDockPosition(d.dock);
    // The new dock position takes effect in a layout pass on the loop, so a snapshot taken before
    // this would show the old one.
    loop->runUntilIdle();
    auto image = window->snapshot();
    ASSERT_TRUE(image);
    // The picture is for looking at when a check fails; no assertion reads it back.
    image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/line_chart_legend_" + d.name + ".png");

    // The title's text lies in its band.
    const Rect band = chart->titleBackgroundRect();
    ASSERT_GT(band.size.height, 5);
    EXPECT_GT(lineChartDarkPixelsIn(*image, band), 10);

    // The legend icon (a red line glyph) is where the legend placed it, on the
    // docked side of the plot area.
    auto legendView = std::dynamic_pointer_cast<KRLegendView>(chart->legendView());
    ASSERT_TRUE(legendView);
    ASSERT_TRUE(legendView->collectionView());
    auto cell = std::dynamic_pointer_cast<KRLegendCell>(
        legendView->collectionView()->cellForItemAtIndexPath(plat::ui::IndexPath(0, 0)));
    ASSERT_TRUE(cell);
    const Point icon = cell->convertPointToView(cell->legendIcon()->frame().center(), nullptr);
    EXPECT_TRUE(lineChartRedNear(*image, icon, 2));
    // This frame is in chart coordinates and the icon in window coordinates. They can be compared
    // directly because the chart fills the window from its origin.
    const Rect plot = series->layerFrame();
    switch (d.dock) {
      case KRLegendDockPosition::Left:
        EXPECT_LT(icon.x, plot.minX());
        break;
      case KRLegendDockPosition::Right:
        EXPECT_GT(icon.x, plot.maxX());
        break;
      case KRLegendDockPosition::Top:
        EXPECT_LT(icon.y, plot.minY());
        // At the top the legend has to fit between the title and the plot, so both sides are
        // checked.
        EXPECT_GT(icon.y, band.maxY());
        break;
      default:
        EXPECT_GT(icon.y, plot.maxY());
        break;
    }

    // Blue markers on every present point, none on the missing one; the line
    // runs between points 0 and 1, not across the gap.
    for (std::int64_t i : {0, 1, 2, 4, 5}) {
      EXPECT_TRUE(lineChartIsBlue(image->pixelAtPoint(markerProbe(*series, i)))) << i;
    }
    const Point a = pointInWindow(*series, 0), b = pointInWindow(*series, 1);
    EXPECT_TRUE(lineChartRedNear(*image, {(a.x + b.x) / 2, (a.y + b.y) / 2}, 1));
    const Point c = pointInWindow(*series, 2), e = pointInWindow(*series, 4);
    // Midway between points 2 and 4 is the x of missing point 3. A line bridging the gap would
    // have to cross this column at some height, so the whole column is scanned, less a point at
    // both ends for the plot's border.
    const double gapX = (c.x + e.x) / 2;
    for (double y = plot.minY() + 1; y < plot.maxY() - 1; y += 1) {
      ASSERT_FALSE(lineChartIsRed(image->pixelAtPoint({gapX, y}))) << y;
    }
  }
}

TEST_F(KRLineSeriesChartTest, StrokeHitTestSkipsSegmentsNextToAGap) {
  auto series = addSeries<KRStepLineSeries>({2, 8, kNaN, 4, 6});
  series->setLineWidth(6);
  series->dataMarker()->setShowLabel(true);
  loop->runUntilIdle();
  window->snapshot()->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/step_line_chart_gap.png");
  const Rect frame = series->layerFrame();
  // Gives chart coordinates, which the hit test takes, not window coordinates as pointInWindow
  // does.
  auto local = [&](std::int64_t i) {
    double x = 0, y = 0;
    series->positionsAtIndexWithXAndY(i, x, y);
    return Point(x + frame.origin.x, y + frame.origin.y);
  };
  const Point p0 = local(0), p1 = local(1), p3 = local(3), p4 = local(4);
  // The probes below sit 20 points from a data point. With more than 60 between neighbours they
  // stay clear of both points' hit boxes, so a hit there can come from the stroke alone.
  ASSERT_GT(p1.x - p0.x, 60);

  // The step of segment 0 runs at point 0's height to point 1's x, then up.
  EXPECT_TRUE(series->isSeriesContainsPoint({p1.x - 20, p0.y + 1}));
  // The hit test also records the point for the tooltip, so this has to be read straight after the
  // call that hit.
  EXPECT_EQ(series->tooltipDataPointIndex(), 1);
  // Left of the rise and below point 1's height, this lies on neither part of the step.
  EXPECT_FALSE(series->isSeriesContainsPoint({p1.x - 20, p1.y + 20}));
  // Point 3 has a missing left neighbour: its left step is no hit area, its
  // right one is, and its own box still is.
  EXPECT_FALSE(series->isSeriesContainsPoint({p3.x - 20, (p1.y + p3.y) / 2}));
  EXPECT_TRUE(series->isSeriesContainsPoint({p3.x + 20, p3.y}));
  // 14 points off in both directions is far beyond half the line width of 6, so the hit comes from
  // the point's box and not from the stroke.
  EXPECT_TRUE(series->isSeriesContainsPoint({p3.x + 14, p3.y - 14}));
  EXPECT_EQ(series->tooltipDataPointIndex(), 3);
  (void)p4;
}

TEST_F(KRLineSeriesChartTest, RevealRunsToItsEndThenMarkersAppear) {
  auto series = addSeries({3, 7, 5, 6});
  series->setEnableAnimation(true);
  series->setAnimationDuration(1);
  auto& marker = *series->dataMarker();
  marker.setShowMarker(true);
  marker.setMarkerColor(Color::rgba(0, 0, 1));
  marker.setMarkerWidth(10);
  marker.setMarkerHeight(10);
  // addSeries has already reloaded once with animation off; this reload lets the settings above
  // take part in the first layout the loop runs.
  chart->reloadData();
  loop->runUntilIdle();

  // Mid-animation: the series' one animation layer grows from the left, markers wait.
  ASSERT_TRUE(series->needToStopMarkerAnimation());
  ASSERT_TRUE(series->segmentsAnimationLayer());
  EXPECT_TRUE(series->segmentsAnimationLayer()->isSublayerOf(*series->seriesRenderingSurface()));
  // The series reveals its line as one picture, so no segment may own a running layer as well.
  for (const auto& segment : series->segments())
    EXPECT_FALSE(segment->actualAnimationLayer());
  // Half of the one-second duration on the virtual clock, which moves just when the test advances
  // it.
  loop->advance(0.5);
  auto image = window->snapshot();
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/line_chart_reveal_mid.png");
  // The reveal has already passed point 0 by now, so a marker missing here shows that markers wait
  // for the end instead of following the line.
  EXPECT_FALSE(lineChartIsBlue(image->pixelAtPoint(markerProbe(*series, 0))));
  const Point last = pointInWindow(*series, 3);
  EXPECT_FALSE(lineChartRedNear(*image, last, 1));

  loop->advance(2);
  loop->runUntilIdle();
  // The layer's last frame stays as the series' picture until the series draws again.
  ASSERT_TRUE(series->segmentsAnimationLayer());
  // The layer outlives its animation: removing it at once would leave the line undrawn until the
  // next drawing pass.
  EXPECT_FALSE(series->segmentsAnimationLayer()->hasAnimations());
  for (const auto& segment : series->segments())
    EXPECT_FALSE(segment->enableAnimation());
  EXPECT_FALSE(series->needToStopMarkerAnimation());
  // Gives whatever the end of the reveal started, the markers among it, time to finish before
  // pixels are read.
  loop->advance(5);
  loop->runUntilIdle();
  image = window->snapshot();
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/line_chart_reveal_end.png");
  for (std::int64_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(lineChartIsBlue(image->pixelAtPoint(markerProbe(*series, i)))) << i;
  }
  const Point a = pointInWindow(*series, 2);
  EXPECT_TRUE(lineChartRedNear(*image, {(a.x + last.x) / 2, (a.y + last.y) / 2}, 1));

  // The next drawing of the series layer takes over with the same picture (but for the rounding
  // of a pixel or two that the extra compositing step gives).
  series->needsDisplay();
  // This drawing pass paints the line into the series' own layer, after which the animation layer
  // is dropped.
  loop->runUntilIdle();
  EXPECT_FALSE(series->segmentsAnimationLayer());
  EXPECT_LE(test_support::differingPixels(*window->snapshot(), *image), 4);
}

TEST_F(KRLineSeriesChartTest, RevealDirectionFollowsTranspositionAndInversion) {
  auto series = addSeries({3, 7});
  loop->runUntilIdle();
  // The anchor is the edge the line starts from, and the position is the anchor times the
  // segment's size: (1, 0) on 200 by 100 gives (200, 0). Plain lines grow from the left, inverted
  // ones from the right, transposed ones from the bottom, and with both set from the top.
  const struct {
    bool transposed, inversed;
    const char* keyPath;
    Point anchor, position;
  } cases[] = {
      {false, false, "bounds.size.width", {0, 0}, {0, 0}},
      {false, true, "bounds", {1, 0}, {200, 0}},
      {true, false, "bounds", {0, 1}, {0, 100}},
      {true, true, "bounds.size.height", {0, 0}, {0, 0}},
  };
  auto& segment = *series->segments().front();
  // Bounds are set by hand so that the expected positions do not depend on the chart's layout.
  segment.setSegmentBounds({0, 0, 200, 100});
  segment.setAnimationDuration(2);
  for (const auto& c : cases) {
    series->setIsTransposed(c.transposed);
    chart->primaryAxis()->setIsInversed(c.inversed);
    // The previous case left animation on, so it is switched off again to check that a segment
    // without it gets no animation object.
    segment.setEnableAnimation(false);
    EXPECT_FALSE(series->animationForSegment(segment));
    segment.setEnableAnimation(true);
    auto animation =
        std::dynamic_pointer_cast<plat::ca::BasicAnimation>(series->animationForSegment(segment));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->keyPath(), c.keyPath);
    EXPECT_EQ(animation->duration(), 2);
    EXPECT_FALSE(animation->isRemovedOnCompletion());
    // Filling both ways and staying after completion, the animation shows its first value before
    // it starts and holds its last one, so the line does not jump at either end.
    EXPECT_EQ(animation->fillMode(), plat::ca::FillMode::Both);
    // animationForSegment does more than return an animation: it also sets up the segment's layer,
    // whose anchor and position must agree or the picture would shift.
    EXPECT_EQ(segment.animationLayer()->anchorPoint(), c.anchor) << c.keyPath;
    EXPECT_EQ(segment.animationLayer()->position(), c.position) << c.keyPath;
  }
}

TEST_F(KRLineSeriesChartTest, TransposedLineRunsUpTheChart) {
  auto series = addSeries({3, 7, 5, 6});
  series->setIsTransposed(true);
  series->dataMarker()->setShowMarker(true);
  series->dataMarker()->setMarkerColor(Color::rgba(0, 0, 1));
  series->dataMarker()->setMarkerWidth(10);
  series->dataMarker()->setMarkerHeight(10);
  loop->runUntilIdle();
  auto image = window->snapshot();
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/line_chart_transposed.png");
  // x runs vertically: later points sit higher.
  const Point first = pointInWindow(*series, 0), last = pointInWindow(*series, 3);
  // Window y grows downwards, so a smaller y is higher up.
  EXPECT_GT(first.y, last.y);
  for (std::int64_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(lineChartIsBlue(image->pixelAtPoint(markerProbe(*series, i)))) << i;
  }
  const Point a = pointInWindow(*series, 1), b = pointInWindow(*series, 2);
  EXPECT_TRUE(lineChartRedNear(*image, {(a.x + b.x) / 2, (a.y + b.y) / 2}, 1));
}

TEST_F(KRLineSeriesChartTest, XValuesOfAnotherKindAreMissingPoints) {
  auto series = std::make_shared<KRLineSeries>();
  // Filled directly because addSeries can make number x values only.
  source->seriesList = {series};
  source->points = {
      {point(Value::number(1), Value::number(2)), point(Value::string("two"), Value::number(3)),
       point(Value::number(3), Value::number(4)), point(Value::number(4), Value::number(5))}};
  chart->setDataSource(source);
  chart->reloadData();
  loop->runUntilIdle();
  // Four points make three joins. The string is at point 1, which empties the joins on either side
  // of it and leaves the one from x = 3 to x = 4.
  ASSERT_EQ(series->segments().size(), 3u);
  EXPECT_TRUE(series->segments()[0]->isEmpty());
  EXPECT_TRUE(series->segments()[1]->isEmpty());
  EXPECT_FALSE(series->segments()[2]->isEmpty());
  ASSERT_TRUE(series->xRange());
  // The range runs over the numeric x values, so the string neither widens it nor adds its index.
  EXPECT_EQ(*series->xRange(), KRDoubleRange(1, 4));
  EXPECT_NO_THROW(window->snapshot());
}

}  // namespace
}  // namespace kr
