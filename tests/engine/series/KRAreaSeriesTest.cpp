// The area series: runs cut at missing values, bad input, the y range, the
// label hooks, settings, the legend glyph, and in a real chart the hit tests,
// the reveal animation under the virtual clock and a rendered area chart with
// markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/chart/KRLegendIcon.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRAreaSegment.h"
#include "engine/series/KRAreaSeries.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "platform/animation/Animation.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using plat::ns::Value;
using test_support::kInf;
using test_support::kNaN;
using testing::FakeDataSource;
using testing::point;

// Checks the area series at two depths. AreaSeriesFixture loads points through a chart that is
// never laid out and builds the segments by hand, which is enough for runs, ranges, label
// arithmetic and settings. KRAreaSeriesChartTest puts the chart in a window on a virtual run loop;
// its tests change settings, run the loop so that layout happens, then turn data positions into
// window points and read pixels there. Both get their points from areaPoints, which numbers x
// upwards from firstX in steps of 1 and turns NaN, but not infinity, into a null value.
std::vector<std::shared_ptr<KRChartDataPoint>> areaPoints(const std::vector<double>& ys,
                                                          double firstX = 0) {
  std::vector<std::shared_ptr<KRChartDataPoint>> list;
  for (std::size_t i = 0; i < ys.size(); ++i) {
    list.push_back(point(Value::number(firstX + static_cast<double>(i)),
                         std::isnan(ys[i]) ? Value::null() : Value::number(ys[i])));
  }
  return list;
}

// A series loaded through a chart without layout; segments built on demand.
struct AreaSeriesFixture {
  // Replaces whatever the source held, so the chart has just this series. Segments are cleared
  // before they are created, so that the tests count the runs of this one call and none left from
  // the reload.
  std::shared_ptr<KRAreaSeries> load(std::vector<std::shared_ptr<KRChartDataPoint>> points) {
    auto series = std::make_shared<KRAreaSeries>();
    source->seriesList = {series};
    source->points = {std::move(points)};
    chart->setDataSource(source);
    chart->reloadData();
    series->segments().clear();
    series->createSegments();
    return series;
  }
  std::shared_ptr<KRChart> chart = KRChart::make(Rect(0, 0, 200, 200));
  std::shared_ptr<FakeDataSource> source = std::make_shared<FakeDataSource>();
};

const KRAreaSegment& areaRun(const KRSeries& series, std::size_t i) {
  // A wrong index or segment type throws here, which gtest reports as a failure, rather than
  // reading invalid memory.
  return dynamic_cast<const KRAreaSegment&>(*series.segments().at(i));
}

TEST(KRAreaSeriesTest, MissingValuesCutRuns) {
  AreaSeriesFixture f;
  // The x values are 0 to 5 with 1 and 4 missing, which leaves the runs {0}, {2, 3} and {5}. A
  // single point between gaps is still a run.
  auto series = f.load(areaPoints({3, kNaN, 4, 5, kNaN, 6}));
  ASSERT_EQ(series->segments().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(areaRun(*series, i).index(), static_cast<std::int64_t>(i));
    EXPECT_EQ(areaRun(*series, i).series(), series);
    // One colour for the series, whatever the run.
    EXPECT_EQ(areaRun(*series, i).color(), series->colorForSegmentIndex(0));
  }
  EXPECT_EQ(areaRun(*series, 0).yValues(), std::vector<double>({3}));
  EXPECT_EQ(areaRun(*series, 1).xValues(), std::vector<double>({2, 3}));
  EXPECT_EQ(areaRun(*series, 1).yValues(), std::vector<double>({4, 5}));
  EXPECT_EQ(areaRun(*series, 2).xValues(), std::vector<double>({5}));
}

TEST(KRAreaSeriesTest, BadInputHasDefinedRuns) {
  // Infinities reach the series as numbers and must count as missing there. So must 1e39, which is
  // finite as a double but above the largest float, about 3.4e38. The doubled gap in the last case
  // must not leave an empty run between its two halves.
  const struct {
    const char* name;
    std::vector<double> ys;
    std::vector<std::size_t> runLengths;
  } cases[] = {
      {"empty", {}, {}},
      {"single point", {4}, {1}},
      {"all missing", {kNaN, kInf, -kInf, 1e39}, {}},
      {"gaps at both ends and doubled", {kNaN, 1, 2, kNaN, kNaN, 3, kNaN}, {2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AreaSeriesFixture f;
    auto series = f.load(areaPoints(c.ys));
    ASSERT_EQ(series->segments().size(), c.runLengths.size());
    for (std::size_t i = 0; i < c.runLengths.size(); ++i) {
      EXPECT_EQ(areaRun(*series, i).pointCount(), c.runLengths[i]);
      // Run numbers count runs, not the gaps between them.
      EXPECT_EQ(areaRun(*series, i).index(), static_cast<std::int64_t>(i));
    }
    // Must cope with a series that has no usable value at all.
    series->updateRange();
    // The hit test stands left of the && so that it runs for each case, though only the empty
    // series has its answer fixed.
    EXPECT_FALSE(series->isSeriesContainsPoint({50, 50}) && c.ys.empty());
  }
}

TEST(KRAreaSeriesTest, XValuesOfAnotherKindCutTheRun) {
  AreaSeriesFixture f;
  auto series = f.load(
      {point(Value::number(0), Value::number(1)), point(Value::number(1), Value::number(2)),
       point(Value::string("x"), Value::number(3)), point(Value::number(3), Value::number(4))});
  // The third point has a valid y but a string x among numbers. It ends the run and belongs to
  // neither side, so the next run starts at x = 3.
  ASSERT_EQ(series->segments().size(), 2u);
  EXPECT_EQ(areaRun(*series, 0).xValues(), std::vector<double>({0, 1}));
  EXPECT_EQ(areaRun(*series, 1).xValues(), std::vector<double>({3}));
}

// A lowest value above 0 pulls the start down to the baseline, 2 becoming 0, while a negative one
// such as -2 stays as it is.
TEST(KRAreaSeriesTest, YRangeReachesDownToZeroOnlyFromAbove) {
  const struct {
    std::vector<double> ys;
    double start, end;
  } cases[] = {
      {{2, 9, 5}, 0, 9},
      {{-2, 9, 5}, -2, 9},
  };
  for (const auto& c : cases) {
    AreaSeriesFixture f;
    auto series = f.load(areaPoints(c.ys));
    series->updateRange();
    ASSERT_TRUE(series->yRange());
    EXPECT_EQ(series->yRange()->start(), c.start);
    EXPECT_EQ(series->yRange()->end(), c.end);
  }
  // All negative: not taken up to 0 (the maximum seeded as the cartesian
  // range does).
  AreaSeriesFixture f;
  auto series = f.load(areaPoints({-5, -3}));
  series->updateRange();
  ASSERT_TRUE(series->yRange());
  // Only the start is pinned down for this case.
  EXPECT_EQ(series->yRange()->start(), -5);
}

TEST(KRAreaSeriesTest, LabelHooksPutTheInnerSideTowardsTheBaseline) {
  AreaSeriesFixture f;
  // Index 0 is the positive value and index 1 the negative one; the hooks look up the sign by
  // index, as the centre passed in is the same for both.
  auto series = f.load(areaPoints({5, -5}));
  auto& marker = *series->dataMarker();
  const auto style = marker.labelStyle();
  ASSERT_TRUE(style);
  style->setBorderWidth(2);
  style->setMargin({2, 3, 2, 3});
  const double pad = style->labelPadding();
  // With border 2 and margins of 2 above and below, the gap is 3 plus the padding. The inner label
  // of the positive value thus starts at y = 103 + pad and the outer one at 85 - pad. Its x is 100
  // less half the width of 20.
  const double gap = 1 + 2 + pad;  // half border, half vertical margins, padding
  const plat::cg::Size size(20, 12);
  // Positive: inner below, outer above; negative: the mirror image.
  EXPECT_EQ(series->calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(100, 100,
                                                                                          0, size),
            Point(90, 100 + gap));
  EXPECT_EQ(series->calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(100, 100,
                                                                                          0, size),
            Point(90, 100 - 12 - gap));
  EXPECT_EQ(series->calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(100, 100,
                                                                                          1, size),
            Point(90, 100 - 12 - gap));
  // Transposed: inner left of a positive value, right of a negative one.
  series->setIsTransposed(true);
  // Sideways the margins are 3, so this gap is 4 plus the padding: the label of the positive value
  // starts at x = 76 - pad, that of the negative one at 104 + pad. Now y is centred, 100 less half
  // the height of 12.
  const double hGap = 1 + 3 + pad;
  EXPECT_EQ(series->calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(100, 100,
                                                                                          0, size),
            Point(100 - 20 - hGap, 94));
  EXPECT_EQ(series->calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(100, 100,
                                                                                          1, size),
            Point(100 + hGap, 94));

  // The connector of a positive value rises, of a negative one falls; an inner
  // label turns both round.
  auto connector = marker.connectorLineStyle();
  ASSERT_TRUE(connector);
  connector->setConnectorHeight(10);
  // The angle as the label pass computes it from the default rotation of 90 degrees.
  const float up = (connector->connectorRotationAngle() / -360.0f + 1.0f) * 6.28f;
  // Reads the label style at each call, so the same lambda shows the change of position below. The
  // series is still transposed here, yet the connectors run along y.
  auto end = [&](std::int64_t i) {
    return series->calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(50, 50, i,
                                                                                     size, up);
  };
  // A height of 10 from y = 50 ends at 40 or 60. As 6.28 falls a little short of a full turn, the
  // end is not exactly there, but the error in y is far below 1e-3.
  EXPECT_NEAR(end(0).y, 40, 1e-3);
  EXPECT_NEAR(end(1).y, 60, 1e-3);
  style->setLabelPosition(KRDataMarkerLabelPosition::Inner);
  EXPECT_NEAR(end(0).y, 60, 1e-3);
  EXPECT_NEAR(end(1).y, 40, 1e-3);
}

TEST(KRAreaSeriesTest, BorderSettingsRedrawWithoutRebuildingAndShowAnAreaGlyph) {
  AreaSeriesFixture f;
  auto series = f.load(areaPoints({1, 2}));
  EXPECT_EQ(series->borderWidth(), 2);
  EXPECT_EQ(series->borderColor(), Color::clearColor());
  // Loading leaves these flags in an unknown state. Both are lowered first, so that what is read
  // later comes from the setters alone.
  series->setNeedToCreateSegments(false);
  f.chart->setRequiredSeriesRefresh(false);
  // NaN is ignored and the old width stays.
  series->setBorderWidth(kNaN);
  EXPECT_EQ(series->borderWidth(), 2);
  series->setBorderWidth(3);
  EXPECT_EQ(series->borderWidth(), 3);
  EXPECT_TRUE(f.chart->requiredSeriesRefresh());
  // Lowered again, or the check after the colour change would pass on the flag raised by the
  // width.
  f.chart->setRequiredSeriesRefresh(false);
  series->setBorderColor(Color::rgba(0, 0, 1));
  EXPECT_TRUE(f.chart->requiredSeriesRefresh());
  // Checked after both setters: a border change asks for a redraw but keeps the segments.
  EXPECT_FALSE(series->needToCreateSegments());

  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(*series), &KRDrawAreaIcon);
}

// ---- In a chart ----------------------------------------------------------------------------

bool areaChartIsRed(std::uint32_t argb) {
  // Pixels are 0xAARRGGBB and alpha is not looked at. The limits leave room for blending at edges,
  // yet white fails on green, and black and blue fail on red.
  const auto r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
  return r > 180 && g < 140 && b < 140;
}
// Stricter on the other two channels than the red test, so that a marker blended with the red fill
// is not taken for blue.
bool areaChartIsBlue(std::uint32_t argb) {
  const auto r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
  return b > 180 && r < 100 && g < 100;
}

class KRAreaSeriesChartTest : public ::testing::Test {
 protected:
  KRAreaSeriesChartTest() {
    window->addSubview(chart);
    chart->setBackgroundColor(Color::whiteColor());
    chart->setPrimaryAxis(KRNumericalAxis::make());
    chart->setSecondaryAxis(KRNumericalAxis::make());
  }
  // Adds to the source instead of replacing, so a second call puts another series in the same
  // chart. Here x starts at 1, which places point i at x = i + 1. Positions are valid only once
  // the caller has run the loop. Opaque red keeps the fill within the limits of areaChartIsRed.
  std::shared_ptr<KRAreaSeries> addSeries(const std::vector<double>& ys) {
    auto series = std::make_shared<KRAreaSeries>();
    series->setColor(Color::rgba(1, 0, 0));
    series->setAlpha(1);
    source->seriesList.push_back(series);
    source->points.push_back(areaPoints(ys, 1));
    chart->setDataSource(source);
    chart->reloadData();
    return series;
  }
  // Point i of the series in chart-view points.
  Point local(const KRSeries& series, std::int64_t i) {
    double x = 0, y = 0;
    series.positionsAtIndexWithXAndY(i, x, y);
    return {x + series.layerFrame().origin.x, y + series.layerFrame().origin.y};
  }
  Point inWindow(const KRSeries& series, std::int64_t i) {
    return chart->convertPointToView(local(series, i), nullptr);
  }
  // Where to probe a marker: its centre, moved 3 points into the plot when it
  // lies on the edge (the marker layer clips there).
  Point markerProbe(const KRSeries& series, std::int64_t i) {
    // A marker on the left edge of a plot that starts at x = 40 is probed at 43. With markers 10
    // wide this still hits, even in a corner, where the shift is about 4.2 of a radius of 5. The
    // plot must be at least 6 points wide and high, or the clamp has its limits crossed.
    const Point p = inWindow(series, i);
    const Rect plot = chart->convertRectToView(series.layerFrame(), nullptr);
    return {std::clamp(p.x, plot.minX() + 3, plot.maxX() - 3),
            std::clamp(p.y, plot.minY() + 3, plot.maxY() - 3)};
  }
  // The layer point of a data position, in window points.
  Point dataInWindow(const KRSeries& series, double x, double y) {
    // Unlike inWindow this takes any data position, so it can probe between points or beside a
    // gap.
    const Point p = series.transformVisiblePointForXValueAndYValue(x, y);
    return chart->convertPointToView(
        {p.x + series.layerFrame().origin.x, p.y + series.layerFrame().origin.y}, nullptr);
  }

  // Declared first, so the virtual clock is in place before the window and chart are built and
  // goes away after them.
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(Rect(0, 0, 480, 320));
  std::shared_ptr<KRChart> chart = KRChart::make(Rect(0, 0, 480, 320));
  std::shared_ptr<FakeDataSource> source = std::make_shared<FakeDataSource>();
};

TEST_F(KRAreaSeriesChartTest, RendersRunsWithBordersAndMarkers) {
  auto series = addSeries({3, 7, 5, kNaN, 6, 9, 4, kNaN, 5});
  series->setBorderColor(Color::rgba(0, 0, 0));
  series->setBorderWidth(2);
  auto& marker = *series->dataMarker();
  marker.setShowMarker(true);
  marker.setShowLabel(true);
  marker.setMarkerColor(Color::rgba(0, 0, 1));
  marker.setMarkerWidth(10);
  marker.setMarkerHeight(10);
  // Runs the layout with all the settings above already made; before it there is nothing to
  // snapshot or measure.
  loop->runUntilIdle();
  auto image = window->snapshot();
  ASSERT_TRUE(image);
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/area_chart_markers.png");

  ASSERT_EQ(series->segments().size(), 3u);
  // Filled below the runs of two or more points, between their points.
  const Point fillA = dataInWindow(*series, 1.5, 2);
  // The edge lies at 5 for x = 1.5, halfway between 3 and 7, and at 6.5 for x = 6.5, halfway
  // between 9 and 4. Both probes are well below it.
  const Point fillB = dataInWindow(*series, 6.5, 3);
  EXPECT_TRUE(areaChartIsRed(image->pixelAtPoint(fillA)));
  EXPECT_TRUE(areaChartIsRed(image->pixelAtPoint(fillB)));
  // Nothing across the gaps, and the one-point run keeps only its marker.
  EXPECT_FALSE(areaChartIsRed(image->pixelAtPoint(dataInWindow(*series, 4, 1))));
  // Just left of the lone point at x = 9, which has no neighbour to span an area with.
  EXPECT_FALSE(areaChartIsRed(image->pixelAtPoint(dataInWindow(*series, 8.7, 1))));
  // Indices 3 and 7 are the missing values and have no marker.
  for (std::int64_t i : {0, 1, 2, 4, 5, 6, 8}) {
    EXPECT_TRUE(areaChartIsBlue(image->pixelAtPoint(markerProbe(*series, i)))) << i;
  }
}

TEST_F(KRAreaSeriesChartTest, TransposedAreaFillsTowardsTheLeftBaseline) {
  auto series = addSeries({3, 7, 5, 6});
  series->setIsTransposed(true);
  series->setBorderColor(Color::rgba(0, 0, 0));
  loop->runUntilIdle();
  auto image = window->snapshot();
  ASSERT_TRUE(image);
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/area_chart_transposed.png");
  const Point top = inWindow(*series, 3), bottom = inWindow(*series, 0);
  ASSERT_LT(top.y, bottom.y);  // x runs up the chart
  // At x = 2.5 the edge is at 6, midway between 7 and 5, so value 1 lies in the fill and 6.5
  // beyond it.
  EXPECT_TRUE(areaChartIsRed(image->pixelAtPoint(dataInWindow(*series, 2.5, 1))));
  EXPECT_FALSE(areaChartIsRed(image->pixelAtPoint(dataInWindow(*series, 2.5, 6.5))));
}

TEST_F(KRAreaSeriesChartTest, HitTestCoversTheFillBetweenTheNearestPointAndItsNeighbours) {
  auto series = addSeries({4, 8, 6, kNaN, 5});
  loop->runUntilIdle();
  // Gives chart-view points, the coordinates the hit tests take, and not window points as the
  // pixel probes do.
  auto at = [&](double x, double y) {
    const Point p = series->transformVisiblePointForXValueAndYValue(x, y);
    return Point(p.x + series->layerFrame().origin.x, p.y + series->layerFrame().origin.y);
  };
  // Point boxes first.
  EXPECT_EQ(series->dataPointIndexAtPoint(local(*series, 1)), 1);
  // No point box is hit, which is reported as an index one past the count and not as -1.
  EXPECT_EQ(series->dataPointIndexAtPoint(at(4, 0.1)),
            static_cast<std::int64_t>(series->dataPointCount()) + 1);
  // Inside the fill between point 1 (x = 2) and its right neighbour, below both
  // values and above 0.
  EXPECT_TRUE(series->isSeriesContainsPoint(at(2.3, 3)));
  // Set by the hit test just before, so it has to be read before the next call.
  EXPECT_EQ(series->tooltipDataPointIndex(), 1);
  // Left of the same point: the edge runs from 4 up to 8 and is at 6.8 here. On the right, at x =
  // 2.3, it is at 7.4, which is why 7.9 misses below.
  EXPECT_TRUE(series->isSeriesContainsPoint(at(1.7, 3)));
  // Above the area, and below the baseline: not contained.
  EXPECT_FALSE(series->isSeriesContainsPoint(at(2.3, 7.9)));
  EXPECT_FALSE(series->isSeriesContainsPoint(at(2.3, -0.5)));
  // Next to the gap: nothing on the missing side of point 2.
  EXPECT_FALSE(series->isSeriesContainsPoint(at(3.6, 1)));
  // Point 2 has a neighbour on its left only. There the edge is at 6.4, so the value 1 is inside.
  EXPECT_TRUE(series->isSeriesContainsPoint(at(2.8, 1)));
}

TEST_F(KRAreaSeriesChartTest, RevealRunsToItsEndThenMarkersAppear) {
  auto series = addSeries({3, 7, kNaN, 5, 6});
  series->setEnableAnimation(true);
  series->setAnimationDuration(1);
  series->setBorderColor(Color::rgba(0, 0, 0));
  auto& marker = *series->dataMarker();
  marker.setShowMarker(true);
  marker.setMarkerColor(Color::rgba(0, 0, 1));
  marker.setMarkerWidth(10);
  marker.setMarkerHeight(10);
  // addSeries has already loaded the series without animation, so it is loaded again for the
  // reveal to start.
  chart->reloadData();
  loop->runUntilIdle();

  // Both runs (with their borders) wipe in together in the series' one animation layer.
  ASSERT_EQ(series->segments().size(), 2u);
  ASSERT_TRUE(series->segmentsAnimationLayer());
  // The segments have no layers of their own, since the series' layer draws them all.
  for (const auto& segment : series->segments())
    EXPECT_FALSE(segment->actualAnimationLayer());
  // Halfway through the duration of 1 the wipe has passed x = 1.2 but not x = 4.8. Point 0 lies in
  // the part already shown, so its lack of blue means that markers wait for the end and do not
  // follow the wipe.
  loop->advance(0.5);
  auto image = window->snapshot();
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/area_chart_reveal_mid.png");
  EXPECT_TRUE(areaChartIsRed(image->pixelAtPoint(dataInWindow(*series, 1.2, 1))));
  EXPECT_FALSE(areaChartIsRed(image->pixelAtPoint(dataInWindow(*series, 4.8, 1))));
  EXPECT_FALSE(areaChartIsBlue(image->pixelAtPoint(inWindow(*series, 0))));

  loop->advance(2);
  loop->runUntilIdle();
  // The layer's last frame stays as the series' picture until the series draws again.
  ASSERT_TRUE(series->segmentsAnimationLayer());
  // The layer is kept but idle. With the animation flag of each segment also off, a later draw
  // does not start the reveal again.
  EXPECT_FALSE(series->segmentsAnimationLayer()->hasAnimations());
  for (const auto& segment : series->segments())
    EXPECT_FALSE(segment->enableAnimation());
  // Gives the markers time to appear after the reveal; they are probed only after this.
  loop->advance(5);
  loop->runUntilIdle();
  image = window->snapshot();
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/area_chart_reveal_end.png");
  EXPECT_TRUE(areaChartIsRed(image->pixelAtPoint(dataInWindow(*series, 4.8, 1))));
  // Index 2 is the missing value.
  for (std::int64_t i : {0, 1, 3, 4}) {
    EXPECT_TRUE(areaChartIsBlue(image->pixelAtPoint(markerProbe(*series, i)))) << i;
  }
}

TEST_F(KRAreaSeriesChartTest, BadSeriesLayOutAndDrawWithoutHarm) {
  // No point, one point, and points without a usable value. All three series pile up in the same
  // chart, so each is laid out beside the earlier ones. The hit test asks at the centre of the
  // chart, where none of them has a fill.
  for (const auto& ys : std::vector<std::vector<double>>{{}, {4}, {kNaN, kInf}}) {
    auto series = addSeries(ys);
    loop->runUntilIdle();
    ASSERT_TRUE(window->snapshot());
    EXPECT_FALSE(series->isSeriesContainsPoint({240, 160}));
  }
}

}  // namespace
}  // namespace kr
