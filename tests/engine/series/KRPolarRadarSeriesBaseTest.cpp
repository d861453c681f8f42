// The polar and radar series base in a chart laid out by its polar axis
// layout: line and area segments (closing, gaps, bad input), ranges, settings
// and their keys, the rebuild on a draw-type or closing change, the mapping
// through the chart, label positions, hit tests, the segment animation, the
// polar area base and open border, and the legend glyphs.
#include "engine/series/KRPolarRadarSeriesBase.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/chart/KRLegendIcon.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRAreaSegment.h"
#include "engine/series/KRLineSegment.h"
#include "engine/series/KRPolarSeries.h"
#include "engine/series/KRRadarSeries.h"
#include "platform/animation/Animation.h"
#include "platform/animation/TimingFunction.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Window.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;
using plat::ns::Value;
using test_support::kInf;
using test_support::kNaN;
using testing::FakeDataSource;
using testing::point;

// Records the keys the series handles.
class RecordingPolarSeries : public KRPolarSeries {
 public:
  void notifyObserverForKey(std::string_view key) override {
    // The key is noted before the base class handles it, so any key reported from within that
    // handling comes after it in the list.
    keys.emplace_back(key);
    KRPolarSeries::notifyObserverForKey(key);
  }
  std::vector<std::string> keys;
};

// Points (i, y_i); NaN stands for the null object.
std::vector<std::shared_ptr<KRChartDataPoint>> polarPoints(const std::vector<double>& ys) {
  std::vector<std::shared_ptr<KRChartDataPoint>> list;
  for (std::size_t i = 0; i < ys.size(); ++i) {
    // Only NaN becomes null. Infinity goes in as a number, which lets the tests tell a missing
    // value from one that is not finite.
    list.push_back(point(Value::number(static_cast<double>(i)),
                         std::isnan(ys[i]) ? Value::null() : Value::number(ys[i])));
  }
  return list;
}

// A 300 x 300 chart in a window with a numerical angular and radial axis.
class KRPolarRadarSeriesBaseTest : public ::testing::Test {
 protected:
  KRPolarRadarSeriesBaseTest() {
    window->addSubview(chart);
    chart->setPrimaryAxis(KRNumericalAxis::make());
    chart->setSecondaryAxis(KRNumericalAxis::make());
  }

  template <class S = RecordingPolarSeries>
  std::shared_ptr<S> load(std::vector<std::shared_ptr<KRChartDataPoint>> points,
                          KRPolarChartDrawType type = KRPolarChartDrawType::Area,
                          bool closed = true) {
    auto series = std::make_shared<S>();
    // Draw type and closing are set before the chart receives the series, so they do not count as
    // later changes that call for a rebuild.
    series->setDrawType(type);
    series->setClosed(closed);
    // Both lists are replaced and not added to, so each load leaves exactly one series in the
    // source and its points at the matching position.
    source->seriesList = {series};
    source->points = {std::move(points)};
    chart->setDataSource(source);
    chart->reloadData();
    // The queued work has to run before segments, ranges and positions can be read.
    loop->runUntilIdle();
    return series;
  }

  // As with area(), a wrong index or a segment of the other type throws instead of returning
  // something unusable.
  static const KRLineSegment& line(const KRSeries& series, std::size_t i) {
    return dynamic_cast<const KRLineSegment&>(*series.segments().at(i));
  }
  static const KRAreaSegment& area(const KRSeries& series, std::size_t i) {
    return dynamic_cast<const KRAreaSegment&>(*series.segments().at(i));
  }

  // The layer position of point i in chart-view points.
  static Point chartPoint(const KRSeries& series, std::int64_t i) {
    // A missing point gives NaN for both coordinates, and adding the origin keeps them NaN, so use
    // this only for points that exist.
    double x = 0, y = 0;
    series.positionsAtIndexWithXAndY(i, x, y);
    return {x + series.layerFrame().origin.x, y + series.layerFrame().origin.y};
  }

  // Declared first, so the virtual loop is there before the window and the chart are made and is
  // destroyed after them.
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(Rect(0, 0, 300, 300));
  std::shared_ptr<KRChart> chart = KRChart::make(Rect(0, 0, 300, 300));
  std::shared_ptr<FakeDataSource> source = std::make_shared<FakeDataSource>();
};

TEST_F(KRPolarRadarSeriesBaseTest, DefaultsTraitsAndAxes) {
  auto series = load({});
  // A series that never met a chart or the load() helper shows the constructor's own defaults,
  // whereas load() sets draw type and closing.
  const KRPolarRadarSeriesBase fresh;
  EXPECT_EQ(fresh.drawType(), KRPolarChartDrawType::Area);
  EXPECT_TRUE(fresh.isClosed());
  EXPECT_EQ(fresh.lineWidth(), 1);
  EXPECT_EQ(fresh.borderWidth(), 1);
  EXPECT_EQ(fresh.borderColor(), Color::clearColor());
  EXPECT_FALSE(fresh.dashes());
  EXPECT_TRUE(fresh.kindTraits().polarRadar);
  EXPECT_FALSE(fresh.kindTraits().cartesian);
  // Without a chart: no axes, the zero point.
  EXPECT_FALSE(fresh.actualXAxis());
  EXPECT_EQ(fresh.transformVisiblePointForXValueAndYValue(1, 2), Point());

  EXPECT_EQ(series->actualXAxis(), chart->primaryAxis());
  EXPECT_EQ(series->actualYAxis(), chart->secondaryAxis());
  EXPECT_EQ(chart->areaType(), KRChartAreaType::Polar);
  EXPECT_FALSE(series->isCategoryAxis());
  chart->setPrimaryAxis(KRCategoryAxis::make());
  // No reload comes in between: the answer has to follow the axis the chart holds at the moment.
  EXPECT_TRUE(series->isCategoryAxis());
  EXPECT_EQ(KRPolarSeries().className(), "KRPolarSeries");
  EXPECT_EQ(KRRadarSeries().className(), "KRRadarSeries");
}

TEST_F(KRPolarRadarSeriesBaseTest, LineSegmentsJoinNeighboursAndCloseBackToTheFirst) {
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed);
    auto series = load(polarPoints({3, 4, 5, 6, 7}), KRPolarChartDrawType::Line, closed);
    // Five points have four neighbouring pairs; closing adds the pair of the last and the first.
    ASSERT_EQ(series->segments().size(), closed ? 5u : 4u);
    for (std::size_t i = 0; i < series->segments().size(); ++i) {
      const auto& s = line(*series, i);
      EXPECT_EQ(s.index(), static_cast<std::int64_t>(i));
      EXPECT_EQ(s.x1(), static_cast<double>(i));
      EXPECT_EQ(s.y1(), 3.0 + static_cast<double>(i));
      EXPECT_FALSE(s.isEmpty());
      EXPECT_EQ(s.series(), series);
    }
    if (closed) {
      // The closing segment starts at the last point (4, 7) and ends at the first, (0, 3).
      EXPECT_EQ(line(*series, 4).x2(), 0);
      EXPECT_EQ(line(*series, 4).y2(), 3);
    }
  }
}

TEST_F(KRPolarRadarSeriesBaseTest, LineSegmentsTouchingAMissingPointAreEmpty) {
  const struct {
    const char* name;
    std::vector<std::shared_ptr<KRChartDataPoint>> points;
    std::vector<bool> empty;
  } cases[] = {
      {"null", polarPoints({1, kNaN, 3, 4}), {true, true, false, false}},
      {"infinite and beyond float", polarPoints({kInf, 2, 1e39, 4}), {true, true, true, true}},
      {"first missing: the closing segment too", polarPoints({kNaN, 2, 3}), {true, false, true}},
      {"x of another kind",
       {point(Value::number(0), Value::number(1)), point(Value::string("b"), Value::number(2)),
        point(Value::number(2), Value::number(3))},
       {true, true, false}},
      {"single point closes on itself", polarPoints({5}), {false}},
  };
  // The second case has a finite double in 1e39, but it is above the largest float, about 3.4e38,
  // and counts as missing like infinity. With points 0 and 2 both out, each of the four segments
  // touches one of them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto series = load(c.points, KRPolarChartDrawType::Line);
    ASSERT_EQ(series->segments().size(), c.empty.size());
    for (std::size_t i = 0; i < c.empty.size(); ++i) {
      EXPECT_EQ(series->segments()[i]->isEmpty(), c.empty[i]) << i;
    }
  }
}

TEST_F(KRPolarRadarSeriesBaseTest, AreaRunsSplitAtGapsAndTheLastRunClosesOnTheFirstPoint) {
  const struct {
    const char* name;
    std::vector<double> ys;
    bool closed;
    // The x value of a point is its index, so a 0 at the end of a run is the first point repeated
    // to close the figure.
    std::vector<std::vector<double>> runXs;
  } cases[] = {
      {"gap, closed", {3, 4, kNaN, 5, 6}, true, {{0, 1}, {3, 4, 0}}},
      {"gap, open", {3, 4, kNaN, 5, 6}, false, {{0, 1}, {3, 4}}},
      {"no gap, closed", {3, 4, 5}, true, {{0, 1, 2, 0}}},
      {"last missing: no closing", {3, 4, kNaN}, true, {{0, 1}}},
      {"first missing: no closing", {kNaN, 4, 5}, true, {{1, 2}}},
      {"all missing", {kNaN, kInf, kNaN}, true, {}},
      {"empty", {}, true, {}},
  };
  // Closing needs both the first and the last point. In 3, 4, null, 5, 6 the gap makes the runs 0,
  // 1 and 3, 4, and only the last one gets the 0 appended; with either end missing no run is
  // closed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto series = load(polarPoints(c.ys), KRPolarChartDrawType::Area, c.closed);
    ASSERT_EQ(series->segments().size(), c.runXs.size());
    for (std::size_t i = 0; i < c.runXs.size(); ++i) {
      const auto& run = area(*series, i);
      EXPECT_EQ(run.xValues(), c.runXs[i]);
      // The index counts runs and not points: the second run has index 1 although it starts at
      // point 3.
      EXPECT_EQ(run.index(), static_cast<std::int64_t>(i));
      // Every run takes the colour of segment 0, so an area broken by gaps keeps one colour.
      EXPECT_EQ(run.color(), series->colorForSegmentIndex(0));
    }
  }
  auto series = load(polarPoints({3, 4, kNaN, 5, 6}));
  // The closing point brings its y along with its x: 3 is the value of point 0.
  EXPECT_EQ(area(*series, 1).yValues(), std::vector<double>({5, 6, 3}));

  // An x of another kind than the first point's cuts a run like a missing y.
  auto mixed =
      load({point(Value::number(0), Value::number(1)), point(Value::string("b"), Value::number(2)),
            point(Value::number(2), Value::number(3)), point(Value::number(3), Value::number(4))});
  // The first point is cut off on its own and still makes a run of one point; the last run closes
  // back on it.
  ASSERT_EQ(mixed->segments().size(), 2u);
  EXPECT_EQ(area(*mixed, 0).xValues(), std::vector<double>({0}));
  EXPECT_EQ(area(*mixed, 1).xValues(), std::vector<double>({2, 3, 0}));
}

TEST_F(KRPolarRadarSeriesBaseTest, AnotherDrawTypeBuildsNothingButPointsStillHit) {
  // An enum class can hold 7 without an enumerator of that value, so it matches neither line nor
  // area.
  auto series = load(polarPoints({3, 4, 5}), static_cast<KRPolarChartDrawType>(7));
  EXPECT_TRUE(series->segments().empty());
  // The hit comes from the point's position alone, since there is no segment to ask.
  EXPECT_EQ(series->dataPointIndexAtPoint(chartPoint(*series, 1)), 1);
}

TEST_F(KRPolarRadarSeriesBaseTest, Ranges) {
  // FLT_MIN is the smallest normal positive float, about 1.2e-38, and not the most negative one.
  // That is why the range of -5 and -2 ends a hair above 0 and not at -2.
  const double fmin = static_cast<double>(FLT_MIN);
  const double fmax = static_cast<double>(FLT_MAX);
  const struct {
    const char* name;
    std::vector<double> ys;
    KRPolarChartDrawType type;
    KRDoubleRange y;
  } cases[] = {
      {"area grows from the centre", {2, 9, 5}, KRPolarChartDrawType::Area, {0, 9}},
      {"line keeps its start", {2, 9, 5}, KRPolarChartDrawType::Line, {2, 9}},
      {"all negative reaches just above 0", {-5, -2}, KRPolarChartDrawType::Line, {-5, fmin}},
      {"area across 0 is kept", {-5, 4}, KRPolarChartDrawType::Area, {-5, 4}},
      {"all null: unset, line", {kNaN, kNaN}, KRPolarChartDrawType::Line, {fmin, fmax}},
      {"all null: unset, area", {kNaN, kInf}, KRPolarChartDrawType::Area, {fmin, fmax}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto series = load(polarPoints(c.ys), c.type);
    ASSERT_TRUE(series->yRange());
    // The draw type alone changes the start: 2, 9, 5 gives 0 to 9 as an area and 2 to 9 as lines.
    // An area that already begins below 0 keeps its start.
    EXPECT_EQ(*series->yRange(), c.y);
    // The x range counts points without a y as well, so two null values still span 0 to 1.
    EXPECT_EQ(*series->xRange(), KRDoubleRange(0, static_cast<double>(c.ys.size() - 1)));
  }
  // Without points the earlier ranges stay.
  auto series = load(polarPoints({1, 2}));
  // A range that does not fit the points is put in on purpose, to tell a recomputed range from one
  // left alone.
  series->setXRange(KRDoubleRange(4, 5));
  series->updateRange();
  EXPECT_EQ(*series->xRange(), KRDoubleRange(0, 1));
  auto empty = load({});
  empty->setXRange(KRDoubleRange(4, 5));
  // With no points to measure, the update must leave 4 to 5 standing.
  empty->updateRange();
  EXPECT_EQ(*empty->xRange(), KRDoubleRange(4, 5));

  // x values of another kind do not widen the x range; a category axis
  // ranges the indexes.
  auto mixed =
      load({point(Value::number(2), Value::number(1)), point(Value::string("x"), Value::number(2)),
            point(Value::number(6), Value::number(3))});
  // The string between 2 and 6 is passed over and does not count as 0 or as its index.
  EXPECT_EQ(*mixed->xRange(), KRDoubleRange(2, 6));
  chart->setPrimaryAxis(KRCategoryAxis::make());
  // The update is called directly, without a reload. With the category axis the three points span
  // the indexes 0 to 2, whatever their x values are.
  mixed->updateRange();
  EXPECT_EQ(*mixed->xRange(), KRDoubleRange(0, 2));
}

TEST_F(KRPolarRadarSeriesBaseTest, SettersReportOnlyChanges) {
  auto series = load(polarPoints({1, 2, 3}), KRPolarChartDrawType::Line);
  auto dashes =
      std::make_shared<const plat::ns::Array>(plat::ns::Array{Value::number(4), Value::number(2)});
  auto red = Color::rgba(1, 0, 0);
  // The load has set properties and may have reported keys, so the list starts empty here.
  series->keys.clear();
  // Down to setClosed, each call repeats the value in force, and none of them may report a key.
  series->setLineWidth(1);
  series->setDashes(nullptr);
  series->setBorderWidth(1);
  series->setBorderColor(Color::clearColor());
  series->setDrawType(KRPolarChartDrawType::Line);
  series->setClosed(true);
  // NaN compares unequal to everything, so a plain test for a changed value would let it in. It
  // must be refused before that.
  series->setLineWidth(kNaN);
  EXPECT_TRUE(series->keys.empty());

  series->setLineWidth(3);
  series->setDashes(dashes);
  series->setBorderWidth(2);
  series->setBorderColor(red);
  series->setClosed(false);
  series->setDrawType(KRPolarChartDrawType::Area);
  // One key for each change and in the order of the calls. The closing setter reports under the
  // name of its getter, isClosed.
  EXPECT_EQ(series->keys, (std::vector<std::string>{"lineWidth", "dashes", "borderWidth",
                                                    "borderColor", "isClosed", "drawType"}));
  EXPECT_EQ(series->lineWidth(), 3);
  EXPECT_EQ(series->dashes(), dashes);
  EXPECT_EQ(series->borderWidth(), 2);
  EXPECT_EQ(series->borderColor(), red);
  EXPECT_FALSE(series->isClosed());
  EXPECT_EQ(series->drawType(), KRPolarChartDrawType::Area);
}

TEST_F(KRPolarRadarSeriesBaseTest, DashesReachLineSegmentsOnly) {
  auto dashes =
      std::make_shared<const plat::ns::Array>(plat::ns::Array{Value::number(4), Value::number(2)});
  auto series = load(polarPoints({1, 2, 3}), KRPolarChartDrawType::Line);
  // The load leaves its own refresh request behind; it is cleared so that the flag below can only
  // come from setDashes.
  chart->setRequiredSeriesRefresh(false);
  series->setDashes(dashes);
  for (const auto& s : series->segments()) {
    // The segments that exist receive the very same array, compared by pointer, before the run
    // loop turns.
    EXPECT_EQ(dynamic_cast<const KRLineSegment&>(*s).dashes(), dashes);
  }
  EXPECT_TRUE(chart->requiredSeriesRefresh());

  // With areas there is nothing to dash: no refresh either.
  auto areas = load(polarPoints({1, 2, 3}));
  chart->setRequiredSeriesRefresh(false);
  // The request can be held by the chart or by the series, so both flags are cleared and both are
  // checked.
  areas->setRequiredSeriesRefresh(false);
  areas->setDashes(dashes);
  EXPECT_FALSE(chart->requiredSeriesRefresh());
  EXPECT_FALSE(areas->requiredSeriesRefresh());
  // A line built later takes the pattern.
  areas->setDrawType(KRPolarChartDrawType::Line);
  loop->runUntilIdle();
  ASSERT_FALSE(areas->segments().empty());
  // The series has kept the pattern while it drew areas, so nothing needs to be set again after
  // the change to lines.
  EXPECT_EQ(line(*areas, 0).dashes(), dashes);
}

TEST_F(KRPolarRadarSeriesBaseTest, DrawTypeAndClosingChangesRebuildSegmentsAndRange) {
  // The null at index 2 leaves the runs 0, 1 and 3, 0, the second one closed on the first point.
  auto series = load(polarPoints({2, 9, kNaN, 5}));
  ASSERT_EQ(series->segments().size(), 2u);
  ASSERT_EQ(*series->yRange(), KRDoubleRange(0, 9));

  series->setDrawType(KRPolarChartDrawType::Line);
  // The setter only marks the work. Segments and range are still the old ones until the run loop
  // turns.
  EXPECT_TRUE(series->needToCreateSegments());
  EXPECT_TRUE(series->needToUpdateRange());
  loop->runUntilIdle();
  // Lines keep a segment for each pair, empty ones included, so four closed points give four where
  // the area had two.
  ASSERT_EQ(series->segments().size(), 4u);
  EXPECT_TRUE(dynamic_cast<const KRLineSegment*>(series->segments()[0].get()));
  // Without the area's pull to 0 the range starts at the smallest value.
  EXPECT_EQ(*series->yRange(), KRDoubleRange(2, 9));
  // The radial axis follows the new range.
  ASSERT_TRUE(chart->secondaryAxis()->actualRange());
  EXPECT_GT(chart->secondaryAxis()->actualRange()->start(), 0);

  series->setClosed(false);
  loop->runUntilIdle();
  // Opening the figure drops the segment from the last point to the first.
  EXPECT_EQ(series->segments().size(), 3u);

  series->setDrawType(KRPolarChartDrawType::Area);
  loop->runUntilIdle();
  ASSERT_EQ(series->segments().size(), 2u);
  // Now open, the last run is left with point 3 alone, and the range again starts at 0.
  EXPECT_EQ(area(*series, 1).xValues(), std::vector<double>({3}));
  EXPECT_EQ(*series->yRange(), KRDoubleRange(0, 9));
}

TEST_F(KRPolarRadarSeriesBaseTest, PositionsGoThroughThePolarTransform) {
  auto series = load(polarPoints({4, 8, kNaN}));
  const Point centre = chart->polarSeriesCenter();
  // A centre of 0 would mean that the chart has not been laid out, and the comparisons below would
  // prove nothing.
  ASSERT_GT(centre.x, 0);
  for (std::int64_t i : {0, 1}) {
    double x = 0, y = 0;
    series->positionsAtIndexWithXAndY(i, x, y);
    const Point expected =
        chart->polarPointForXValueAndYValue(static_cast<double>(i), i == 0 ? 4.0 : 8.0);
    // Compared exactly: the position by index and the transform by value must go through the same
    // mapping of the chart.
    EXPECT_EQ(Point(x, y), expected);
    EXPECT_EQ(
        series->transformVisiblePointForXValueAndYValue(static_cast<double>(i), i == 0 ? 4.0 : 8.0),
        expected);
  }
  // Point 1 lies farther from the centre than point 0.
  const Point p0 = chartPoint(*series, 0), p1 = chartPoint(*series, 1);
  // chartPoint() has added the layer's origin while the centre is in layer coordinates, so the
  // origin is taken off again before measuring.
  const Point o = series->layerFrame().origin;
  EXPECT_GT(std::hypot(p1.x - o.x - centre.x, p1.y - o.y - centre.y),
            std::hypot(p0.x - o.x - centre.x, p0.y - o.y - centre.y));
  // Missing and out of range: no position.
  for (std::int64_t i : {2, -1, 3}) {
    double x = 0, y = 0;
    series->positionsAtIndexWithXAndY(i, x, y);
    EXPECT_TRUE(std::isnan(x) && std::isnan(y)) << i;
  }
}

TEST_F(KRPolarRadarSeriesBaseTest, AreaHitTestUsesThePointBoxInsideThePlot) {
  auto series = load(polarPoints({4, 8, kNaN, 6}));
  const Point p = chartPoint(*series, 1);
  // A miss is the number of points plus one, here 4 + 1.
  const std::int64_t none = 5;
  // The box round a point reaches more than 14 and less than 16 to the side, which these two
  // probes enclose.
  EXPECT_EQ(series->dataPointIndexAtPoint({p.x + 14, p.y}), 1);
  EXPECT_EQ(series->dataPointIndexAtPoint({p.x + 16, p.y}), none);
  EXPECT_EQ(series->dataPointIndexAtPoint({-1000, -1000}), none);
  // Besides its answer, the call keeps the index it found, which the next check reads as the
  // tooltip's point.
  EXPECT_TRUE(series->isSeriesContainsPoint({p.x, p.y - 10}));
  EXPECT_EQ(series->tooltipDataPointIndex(), 1);
}

TEST_F(KRPolarRadarSeriesBaseTest, LineHitTestFindsTheFirstPointThroughTheClosingSegment) {
  // Point 1 is missing: segment 0 is empty and only the closing segment
  // reaches point 0; the answer is point 0, not one past the last point.
  auto series = load(polarPoints({6, kNaN, 5, 7}), KRPolarChartDrawType::Line);
  // Of the closed segments 0-1, 1-2, 2-3 and 3-0 the first two are empty, so point 0 can only be
  // reached as the end of the last one.
  const Point p0 = chartPoint(*series, 0);
  EXPECT_EQ(series->dataPointIndexAtPoint(p0), 0);
  EXPECT_EQ(series->dataPointIndexAtPoint(chartPoint(*series, 2)), 2);
  EXPECT_EQ(series->dataPointIndexAtPoint(chartPoint(*series, 3)), 3);
  EXPECT_EQ(series->dataPointIndexAtPoint({p0.x + 16, p0.y}), 5);
  EXPECT_TRUE(series->isSeriesContainsPoint(p0));
  // The index kept for the tooltip must wrap to 0 in the same way as the direct answer.
  EXPECT_EQ(series->tooltipDataPointIndex(), 0);
}

TEST_F(KRPolarRadarSeriesBaseTest, LabelPositionsFaceTheCentreOrAwayFromIt) {
  auto series = load(polarPoints({4, 8}));
  auto& style = *series->dataMarker()->labelStyle();
  // In the sums below the vertical margin shows as 2 and the horizontal one as 3; the border of 1
  // counts with half its width, 0.5.
  style.setMargin({2, 3, 2, 3});
  style.setBorderWidth(1);
  style.setLabelPadding(3);
  // A height of 0 means placement without a connector. The later part sets 10 and gets other
  // positions for the same label.
  series->dataMarker()->connectorLineStyle()->setConnectorHeight(0);
  const Size frame = series->layerFrame().size;
  const Point c = chart->polarSeriesCenter();
  // The centre must be the middle of the layer, or the points built from it below would not lie
  // straight to its right and straight below it.
  ASSERT_EQ(c, Point(frame.width / 2, frame.height / 2));
  const Size label(20, 10);

  // Straight right of the centre: inner top edge 5 above the point, left edge
  // w + b + margins + padding to its left; outer to its right.
  const Point right(c.x + 50, c.y);
  const Point inner = series->calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
      right.x, right.y, 0, label);
  EXPECT_DOUBLE_EQ(inner.y, right.y - 5);
  // Label width 20, half border 0.5, margin 3 and padding 3 put the left edge 26.5 to the left, so
  // the label ends short of the point on the side of the centre.
  EXPECT_DOUBLE_EQ(inner.x, right.x - 20 - 0.5 - 3 - 3);
  const Point outer = series->calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
      right.x, right.y, 0, label);
  EXPECT_DOUBLE_EQ(outer.x, right.x + 0.5 + 3 + 3);
  // The terms add up to 6 above the point, one more than half the label's height of 10.
  EXPECT_DOUBLE_EQ(outer.y, right.y - 10 - 0.5 - 2 + 1 + 5 + 0.5);

  // Straight below: centred on the point horizontally (inner) or moved by
  // half the label (outer); the vertical side follows the centre.
  const Point below(c.x, c.y + 50);
  const Point innerBelow =
      series->calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
          below.x, below.y, 0, label);
  // The sum comes to -10, half the label's width, which centres it on the point. Margin and half
  // border cancel out.
  EXPECT_NEAR(innerBelow.x, below.x + 0.5 + 3 - (3 + 10 + 0.5), 1e-6);
  EXPECT_NEAR(innerBelow.y, below.y - 10 - 0.5 - 2 - 3, 1e-6);
  const Point outerBelow =
      series->calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
          below.x, below.y, 0, label);
  // The outer label begins 5.5 below the point, away from the centre, while the inner one above it
  // starts 15.5 higher than the point: its height of 10 and the same 5.5.
  EXPECT_NEAR(outerBelow.y, below.y + 0.5 + 2 + 3, 1e-6);

  // A connector centres the label vertically on the point; no padding.
  series->dataMarker()->connectorLineStyle()->setConnectorHeight(10);
  const Point diagonal(c.x + 40, c.y - 30);
  const Point withConnector =
      series->calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
          diagonal.x, diagonal.y, 0, label);
  // To the right only half the border and the margin remain, 3.5 in all, and half the label's
  // height of 10 is taken off the y.
  EXPECT_EQ(withConnector, Point(diagonal.x + 0.5 + 3, diagonal.y - 5));

  // Delegate label views drop margins and border.
  series->setIsCustomView(true);
  // The connector is still on, so the label stays centred vertically; only the 3.5 to the side is
  // gone.
  EXPECT_EQ(series->calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
                diagonal.x, diagonal.y, 0, label),
            Point(diagonal.x, diagonal.y - 5));

  // Non-finite input stays defined (no crash, no rounding of NaN).
  const Point bad = series->calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
      kNaN, kInf, 0, label);
  (void)bad;
}

TEST_F(KRPolarRadarSeriesBaseTest, SegmentAnimationScalesUpFromNothing) {
  auto series = load(polarPoints({4, 8}));
  KRLineSegment segment;
  // A segment whose animation is off gets no animation object at all, so a caller has to allow for
  // null.
  EXPECT_FALSE(series->animationForSegment(segment));
  segment.setEnableAnimation(true);
  segment.setAnimationDuration(1.5);
  auto animation = series->animationForSegment(segment);
  auto group = std::dynamic_pointer_cast<plat::ca::AnimationGroup>(animation);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->duration(), 1.5);
  // Filling both ways and staying after completion keep the segment at its final scale once the
  // time is up.
  EXPECT_EQ(group->fillMode(), plat::ca::FillMode::Both);
  EXPECT_FALSE(group->isRemovedOnCompletion());
  EXPECT_EQ(group->timingFunction(), plat::ca::TimingFunction::easeInEaseOut());
  ASSERT_EQ(group->animations().size(), 1u);
  auto grow = std::dynamic_pointer_cast<plat::ca::BasicAnimation>(group->animations()[0]);
  ASSERT_TRUE(grow);
  EXPECT_EQ(grow->keyPath(), "transform.scale");
  EXPECT_EQ(grow->duration(), 1.5);
  EXPECT_EQ(grow->fillMode(), plat::ca::FillMode::Both);
  // The inner animation eases in on its own, within a group that eases in and out, so the two
  // curves act one on top of the other.
  EXPECT_EQ(grow->timingFunction(), plat::ca::TimingFunction::easeIn());
}

TEST_F(KRPolarRadarSeriesBaseTest, AreaStartsFromTheRadialBaseAtTheCentre) {
  auto series = load(polarPoints({4, 8, 6}));
  // The helper hands out a const reference, but the segment itself is not const and computing its
  // points changes it.
  auto& run = const_cast<KRAreaSegment&>(area(*series, 0));
  run.computeVisiblePoints();
  const auto& axis = *chart->secondaryAxis();
  ASSERT_TRUE(axis.visibleRange());
  const double start = axis.visibleRange()->start();
  const double end = axis.visibleRange()->end();
  // Were the two ends equal, the check on the inversed axis below would pass whichever end was
  // used.
  ASSERT_NE(start, end);
  // (x0, base), the run's four points (the last repeats point 0), (x_last, 0).
  ASSERT_EQ(run.visiblePoints().size(), 6u);
  // Entry 0 is the base at the first x and entry 1 is point 0 itself, so point 1 with its value 8
  // stands at entry 2.
  EXPECT_EQ(run.visiblePoints()[0], series->transformVisiblePointForXValueAndYValue(0, start));
  EXPECT_EQ(run.visiblePoints()[2], series->transformVisiblePointForXValueAndYValue(1, 8));

  // An inversed radial axis starts from its visible end.
  chart->secondaryAxis()->setIsInversed(true);
  // The points are computed again by hand, because the run loop does not turn after the axis is
  // inversed.
  run.computeVisiblePoints();
  EXPECT_EQ(run.visiblePoints()[0], series->transformVisiblePointForXValueAndYValue(0, end));
}

// Whether a pixel of the bitmap is mostly blue.
bool polarBaseIsBlue(const plat::cg::BitmapContext& bitmap, Point p) {
  const std::uint32_t argb = bitmap.pixelAtPoint(p);
  // The low byte is blue and bits 16 to 23 are red. White has full blue too and is ruled out by
  // its red; the loose limits leave room for smoothed edges.
  return (argb & 0xff) > 180 && ((argb >> 16) & 0xff) < 100;
}

TEST_F(KRPolarRadarSeriesBaseTest, OpenAreaBorderRunsFromTheCentreAndBack) {
  // Equal values put all four points at the same distance from the centre, so both spokes have the
  // same length.
  auto series = load(polarPoints({8, 8, 8, 8}), KRPolarChartDrawType::Area, false);
  // With the fill clear, any blue pixel has to come from the border.
  series->setColor(Color::clearColor());
  series->setBorderColor(Color::rgba(0, 0, 1));
  series->setBorderWidth(3);
  loop->runUntilIdle();
  ASSERT_EQ(series->segments().size(), 1u);
  const Size size = series->layerFrame().size;
  const Point c = chart->polarSeriesCenter();
  const Point p0 = series->transformVisiblePointForXValueAndYValue(0, 8);
  const Point p1 = series->transformVisiblePointForXValueAndYValue(1, 8);
  const Point p3 = series->transformVisiblePointForXValueAndYValue(3, 8);
  // The middle of each spoke is far from both the centre and the rim, so no other part of the
  // border can colour it.
  const Point mid0 = {(c.x + p0.x) / 2, (c.y + p0.y) / 2};
  const Point mid3 = {(c.x + p3.x) / 2, (c.y + p3.y) / 2};
  const Point top = {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};

  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    series->setClosed(closed);
    loop->runUntilIdle();
    // The bitmap has the layer's size and the probes are in layer coordinates, so no origin is
    // added here.
    plat::cg::BitmapContext bitmap(size);
    series->drawInContext(bitmap.context());
    // The edge between points 0 and 1 belongs to the border in both states and shows that it was
    // drawn at all; without it, missing spokes would prove nothing.
    EXPECT_TRUE(polarBaseIsBlue(bitmap, top));
    // Only the open figure strokes the two spokes to the centre.
    EXPECT_EQ(polarBaseIsBlue(bitmap, mid0), !closed);
    EXPECT_EQ(polarBaseIsBlue(bitmap, mid3), !closed);
  }
}

TEST(KRPolarRadarSeriesLegendTest, GlyphsByKind) {
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(KRPolarSeries()), &KRDrawPolarIcon);
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(KRRadarSeries()), &KRDrawRadarIcon);
  // The shared base has no glyph of its own, so a caller must expect a null function for a kind
  // that is neither polar nor radar.
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(KRPolarRadarSeriesBase()), nullptr);
}

}  // namespace
}  // namespace kr
