// Line and step-line series and segments on a fixed linear transform: segment
// building with gaps and bad input, drawn geometry, the point box hit tests,
// settings and the reveal animation's set-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/chart/KRChart.h"
#include "engine/chart/KRLegendIcon.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRLineSegment.h"
#include "engine/series/KRLineSeries.h"
#include "engine/series/KRStepLineSegment.h"
#include "engine/series/KRStepLineSeries.h"
#include "platform/animation/Animation.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Color.h"
#include "tests/engine/series/SeriesTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::ns::Value;
using test_support::kInf;
using test_support::kNaN;
using testing::FakeDataSource;
using testing::point;

constexpr std::uint32_t kLineRed = 0xffff0000u;
constexpr std::uint32_t kLineWhite = 0xffffffffu;

// Mostly red (a diagonal stroke is antialiased at its edges).
bool isLineRed(std::uint32_t argb) {
  const auto r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
  return r > 200 && g < 120 && b < 120;
}

// Layer x = 20 + 40 x, layer y = 180 - 5 y.
template <class Base>
class LinearLineSeries : public Base {
 public:
  Point transformVisiblePointForXValueAndYValue(double x, double y) const override {
    return {20 + 40 * x, 180 - 5 * y};
  }
};

struct LineFixture {
  template <class S>
  std::shared_ptr<S> load(std::vector<std::shared_ptr<KRChartDataPoint>> points) {
    auto series = std::make_shared<S>();
    series->setColor(plat::cg::Color::rgba(1, 0, 0));
    source->seriesList = {series};
    source->points = {std::move(points)};
    chart->setDataSource(source);
    chart->reloadData();
    series->setLayerFrame({0, 0, 200, 200});
    series->segments().clear();
    series->createSegments();
    return series;
  }
  std::shared_ptr<plat::cg::BitmapContext> draw(KRSeries& series) {
    auto bitmap = std::make_shared<plat::cg::BitmapContext>(plat::cg::Size(200, 200));
    bitmap->context().setFillColor(plat::cg::Color::whiteColor());
    bitmap->context().fillRect({0, 0, 200, 200});
    series.drawInContext(bitmap->context());
    return bitmap;
  }
  std::shared_ptr<KRChart> chart = KRChart::make(plat::cg::Rect(0, 0, 200, 200));
  std::shared_ptr<FakeDataSource> source = std::make_shared<FakeDataSource>();
};

std::vector<std::shared_ptr<KRChartDataPoint>> linePointsXY(const std::vector<double>& xs,
                                                            const std::vector<double>& ys) {
  std::vector<std::shared_ptr<KRChartDataPoint>> list;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    list.push_back(
        point(Value::number(xs[i]), std::isnan(ys[i]) ? Value::null() : Value::number(ys[i])));
  }
  return list;
}

const KRLineSegment& lineSegmentAt(const KRSeries& series, std::size_t i) {
  return dynamic_cast<const KRLineSegment&>(*series.segments().at(i));
}

TEST(KRLineSeriesTest, SegmentsJoinNeighboursAndMissingValuesEmptyBothSides) {
  LineFixture f;
  auto series =
      f.load<LinearLineSeries<KRLineSeries>>(linePointsXY({0, 1, 2, 3}, {10, 20, kNaN, 40}));
  ASSERT_EQ(series->segments().size(), 3u);
  EXPECT_FALSE(lineSegmentAt(*series, 0).isEmpty());
  EXPECT_TRUE(lineSegmentAt(*series, 1).isEmpty());
  EXPECT_TRUE(lineSegmentAt(*series, 2).isEmpty());
  EXPECT_EQ(lineSegmentAt(*series, 0).x2(), 1);
  EXPECT_EQ(lineSegmentAt(*series, 0).y2(), 20);
  EXPECT_EQ(lineSegmentAt(*series, 2).index(), 2);
  EXPECT_EQ(lineSegmentAt(*series, 0).series(), series);

  // Only the join from the first to the second point is drawn.
  auto bitmap = f.draw(*series);
  EXPECT_TRUE(isLineRed(bitmap->pixelAtPoint({40, 105})));  // between points 0 and 1
  EXPECT_EQ(bitmap->pixelAtPoint({120, 30}), kLineWhite);   // between points 2 and 3
}

TEST(KRLineSeriesTest, BadInputHasDefinedSegments) {
  struct Case {
    const char* name;
    std::vector<double> xs, ys;
    std::size_t segments;
    std::size_t empty;
  };
  const Case cases[] = {
      {"empty", {}, {}, 0, 0},
      {"single", {3}, {5}, 1, 1},
      {"all missing", {0, 1, 2}, {kNaN, kInf, 1e300}, 2, 2},
      {"unsorted and duplicated x", {3, 1, 1, 2}, {1, 2, 3, 4}, 3, 0},
      {"non-finite x", {0, kInf, 2}, {1, 2, 3}, 2, 2},
  };
  for (const auto& c : cases) {
    LineFixture f;
    auto series = f.load<LinearLineSeries<KRLineSeries>>(linePointsXY(c.xs, c.ys));
    ASSERT_EQ(series->segments().size(), c.segments) << c.name;
    std::size_t empty = 0;
    for (const auto& s : series->segments())
      empty += s->isEmpty() ? 1 : 0;
    EXPECT_EQ(empty, c.empty) << c.name;
    series->updateRange();
    f.draw(*series);  // never crashes, never hands Cairo a non-finite point
    EXPECT_LE(series->dataPointIndexAtPoint({20, 20}),
              static_cast<std::int64_t>(series->dataPointCount()) + 1);
  }
  // A single point keeps its x; its segment has no second end.
  LineFixture f;
  auto single = f.load<LinearLineSeries<KRLineSeries>>(linePointsXY({3}, {5}));
  EXPECT_EQ(lineSegmentAt(*single, 0).x1(), 3);
  EXPECT_TRUE(std::isnan(lineSegmentAt(*single, 0).x2()));
  // Its point box still finds it.
  EXPECT_EQ(single->dataPointIndexAtPoint({140, 155}), 0);
}

TEST(KRLineSeriesTest, StringXValuesAreIndexed) {
  LineFixture f;
  auto series = f.load<LinearLineSeries<KRLineSeries>>(
      {point(Value::string("a"), Value::number(1)), point(Value::string("b"), Value::number(2)),
       point(Value::string("c"), Value::number(3))});
  ASSERT_EQ(series->segments().size(), 2u);
  EXPECT_EQ(lineSegmentAt(*series, 0).x1(), 0);
  EXPECT_EQ(lineSegmentAt(*series, 1).x1(), 1);
  EXPECT_EQ(lineSegmentAt(*series, 1).x2(), 2);
  EXPECT_EQ(series->getXValueAndIndex(Value::string("q"), 7), 7);
}

TEST(KRLineSeriesTest, LineAndStepGeometry) {
  LineFixture f;
  auto line = f.load<LinearLineSeries<KRLineSeries>>(linePointsXY({0, 1, 2}, {10, 20, 20}));
  auto bitmap = f.draw(*line);
  EXPECT_EQ(lineSegmentAt(*line, 0).startPoint(), Point(20, 130));
  EXPECT_EQ(lineSegmentAt(*line, 0).endPoint(), Point(60, 80));
  EXPECT_TRUE(isLineRed(bitmap->pixelAtPoint({40, 105})));  // the diagonal
  EXPECT_EQ(bitmap->pixelAtPoint({40, 130}), kLineWhite);   // no step
  EXPECT_EQ(bitmap->pixelAtPoint({80, 80}), kLineRed);      // the flat join is drawn
  // A straight segment keeps a corner it is given, and draws no step through it.
  const auto straight = std::dynamic_pointer_cast<KRLineSegment>(line->segments()[0]);
  ASSERT_TRUE(straight);
  EXPECT_EQ(straight->midPoint(), Point());
  straight->setMidPoint({40, 130});
  EXPECT_EQ(straight->midPoint(), Point(40, 130));
  EXPECT_EQ(lineSegmentAt(*line, 1).midPoint(), Point());
  bitmap = f.draw(*line);
  EXPECT_EQ(bitmap->pixelAtPoint({40, 130}), kLineWhite);

  LineFixture g;
  auto step = g.load<LinearLineSeries<KRStepLineSeries>>(linePointsXY({0, 1, 2}, {10, 20, 20}));
  ASSERT_TRUE(dynamic_cast<const KRStepLineSegment*>(step->segments()[0].get()));
  bitmap = g.draw(*step);
  EXPECT_EQ(lineSegmentAt(*step, 0).midPoint(), Point(60, 130));
  EXPECT_EQ(bitmap->pixelAtPoint({40, 130}), kLineRed);    // horizontal first
  EXPECT_EQ(bitmap->pixelAtPoint({60, 105}), kLineRed);    // then vertical
  EXPECT_EQ(bitmap->pixelAtPoint({40, 105}), kLineWhite);  // no diagonal
  EXPECT_EQ(bitmap->pixelAtPoint({60, 130}), kLineRed);    // square corner
}

TEST(KRLineSeriesTest, DashesComeFromTheSeries) {
  LineFixture f;
  auto line = f.load<LinearLineSeries<KRLineSeries>>(linePointsXY({0, 4}, {10, 10}));
  auto dashes =
      std::make_shared<const plat::ns::Array>(plat::ns::Array{Value::number(4), Value::number(4)});
  line->setDashes(dashes);
  EXPECT_EQ(lineSegmentAt(*line, 0).dashes(), dashes);
  auto bitmap = f.draw(*line);
  int red = 0;
  for (int x = 22; x < 170; ++x)
    red += bitmap->pixelAtPoint({x + 0.5, 130}) == kLineRed ? 1 : 0;
  EXPECT_GT(red, 50);
  EXPECT_LT(red, 100);
}

// One draw hands the context only the colour that changes from one segment to the next: each
// segment must still paint its own colour and alpha, and a colour coming back must be taken again.
TEST(KRLineSeriesTest, SegmentsOfOneDrawPaintTheirOwnColours) {
  LineFixture f;
  auto line =
      f.load<LinearLineSeries<KRLineSeries>>(linePointsXY({0, 1, 2, 3, 4}, {10, 10, 10, 10, 10}));
  ASSERT_EQ(line->segments().size(), 4u);
  line->segments()[1]->setColor(plat::cg::Color::rgba(0, 0, 1));
  line->segments()[2]->setAlpha(0.5f);
  auto bitmap = f.draw(*line);
  EXPECT_EQ(bitmap->pixelAtPoint({40, 130}), kLineRed);
  EXPECT_EQ(bitmap->pixelAtPoint({80, 130}), 0xff0000ffu);
  const std::uint32_t half = bitmap->pixelAtPoint({120, 130});
  EXPECT_EQ(half >> 16 & 0xff, 0xffu);
  EXPECT_NEAR(static_cast<int>(half >> 8 & 0xff), 128, 2);
  EXPECT_EQ(bitmap->pixelAtPoint({160, 130}), kLineRed);
}

TEST(KRLineSeriesTest, SegmentHitTestsAnswerTheirFirstAndTheLastPoint) {
  LineFixture f;
  auto series =
      f.load<LinearLineSeries<KRLineSeries>>(linePointsXY({0, 1, 2, 3, 4}, {10, 20, 10, 20, 10}));
  auto& s3 = *series->segments()[3];
  const Point p3(140, 80);
  EXPECT_EQ(s3.hitTest({p3.x - 14, p3.y - 14}), 3);
  EXPECT_EQ(s3.hitTest({p3.x + 15, p3.y}), -1);
  EXPECT_EQ(s3.hitTest({180, 130}), 4);   // the last point
  EXPECT_EQ(s3.hitTest({160, 105}), -1);  // midway along
  EXPECT_EQ(series->segments()[0]->hitTest({180, 130}), -1);

  // The series' point box: 14 points away hits, 16 does not; outside the layer
  // nothing does.
  EXPECT_EQ(series->dataPointIndexAtPoint({p3.x + 14, p3.y}), 3);
  EXPECT_EQ(series->dataPointIndexAtPoint({p3.x + 16, p3.y}), 6);
  series->setLayerFrame({10, 10, 200, 200});
  EXPECT_EQ(series->dataPointIndexAtPoint({p3.x + 10, p3.y + 10}), 3);
  EXPECT_EQ(series->dataPointIndexAtPoint({5, 5}), 6);
}

TEST(KRLineSeriesTest, GapPointIsStillFoundByItsBox) {
  LineFixture f;
  auto series =
      f.load<LinearLineSeries<KRLineSeries>>(linePointsXY({0, 1, 2, 3}, {10, kNaN, 10, 20}));
  // Point 2 has a missing left neighbour; its box still finds it, the
  // missing point is never found.
  EXPECT_EQ(series->dataPointIndexAtPoint({100, 130}), 2);
  EXPECT_EQ(series->dataPointIndexAtPoint({60, 180}), 5);
}

TEST(KRLineSeriesTest, SettingsRedrawWithoutRebuilding) {
  LineFixture f;
  auto series = f.load<LinearLineSeries<KRLineSeries>>(linePointsXY({0, 1}, {1, 2}));
  EXPECT_EQ(series->lineWidth(), 2);
  series->setNeedToCreateSegments(false);
  f.chart->setRequiredSeriesRefresh(false);
  series->setLineWidth(2);
  EXPECT_FALSE(f.chart->requiredSeriesRefresh());
  series->setLineWidth(5);
  EXPECT_TRUE(f.chart->requiredSeriesRefresh());
  EXPECT_FALSE(series->needToCreateSegments());
  series->setLineWidth(kNaN);
  EXPECT_EQ(series->lineWidth(), 5);
  series->setLineWidth(-3);  // stored; draws nothing
  f.draw(*series);
  EXPECT_TRUE(series->kindTraits().lineFamily);
  EXPECT_TRUE(series->kindTraits().cartesian);
}

TEST(KRLineSeriesTest, LegendGlyphFollowsTheKind) {
  const auto line = std::make_shared<KRLineSeries>();
  const auto step = std::make_shared<KRStepLineSeries>();
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(*line), &KRDrawLineIcon);
  EXPECT_EQ(KRLegendIcon::drawFunctionForSeriesKind(*step), &KRDrawStepLineIcon);
}

TEST(KRLineSeriesTest, LineSegmentsOutsideTheLayerAreaAreCulledStepsAreNot) {
  // The layer area is 100 points wide; the bitmap shows what lies beyond it.
  for (bool stepKind : {false, true}) {
    LineFixture f;
    std::shared_ptr<KRLineSeries> series =
        stepKind ? std::shared_ptr<KRLineSeries>(f.load<LinearLineSeries<KRStepLineSeries>>(
                       linePointsXY({0, 3, 4}, {10, 10, 20})))
                 : f.load<LinearLineSeries<KRLineSeries>>(linePointsXY({0, 3, 4}, {10, 10, 20}));
    series->setLayerFrame({0, 0, 100, 200});
    auto bitmap = f.draw(*series);
    EXPECT_EQ(bitmap->pixelAtPoint({60, 130}), kLineRed) << stepKind;  // crosses the area
    // Segment 1 runs from x pixel 140 to 180, wholly outside.
    if (stepKind) {
      EXPECT_EQ(bitmap->pixelAtPoint({180, 105}), kLineRed);  // the step's rise
    } else {
      EXPECT_FALSE(isLineRed(bitmap->pixelAtPoint({160, 105})));  // the diagonal
    }
  }
}

}  // namespace
}  // namespace kr
