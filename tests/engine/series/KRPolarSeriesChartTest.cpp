// Polar and radar series in a real chart: a polar chart with an area and a
// line series, a radar chart on a category axis, both with markers, labels and
// legend, rendered into PNGs and probed; the grow animation under the virtual
// clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/axes/KRRangeAxisBase.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartLegend.h"
#include "engine/core/KRChartTitle.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/series/KRPolarSeries.h"
#include "engine/series/KRRadarSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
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

bool polarChartIsRed(std::uint32_t argb) {
  const test_support::Rgb c = test_support::rgbOf(argb);
  return c.r > 180 && c.g < 130 && c.b < 130;
}
// The half-transparent blue fill over white.
bool polarChartIsFill(std::uint32_t argb) {
  const test_support::Rgb c = test_support::rgbOf(argb);
  return c.b > 200 && c.r > 80 && c.r < 180 && c.g > 80 && c.g < 180;
}
bool polarChartIsGreen(std::uint32_t argb) {
  const test_support::Rgb c = test_support::rgbOf(argb);
  return c.g > 100 && c.r < 80 && c.b < 80;
}
bool polarChartRedNear(const plat::cg::Image& image, Point p, int half) {
  return test_support::anyPixelNear(image, p, half, polarChartIsRed);
}

class KRPolarSeriesChartTest : public ::testing::Test {
 protected:
  KRPolarSeriesChartTest() {
    window->addSubview(chart);
    chart->setBackgroundColor(Color::whiteColor());
  }

  template <class S>
  std::shared_ptr<S> addSeries(const std::vector<double>& ys, KRPolarChartDrawType type,
                               plat::cg::ColorRef color, const std::string& label,
                               std::vector<Value> xs = {}) {
    auto series = std::make_shared<S>();
    series->setDrawType(type);
    series->setColor(std::move(color));
    series->setLabel(label);
    series->setLegendIcon(KRLegendIconType::SeriesType);
    std::vector<std::shared_ptr<KRChartDataPoint>> list;
    for (std::size_t i = 0; i < ys.size(); ++i) {
      const Value x = i < xs.size() ? xs[i] : Value::number(static_cast<double>(i));
      list.push_back(point(x, std::isnan(ys[i]) ? Value::null() : Value::number(ys[i])));
    }
    source->seriesList.push_back(series);
    source->points.push_back(std::move(list));
    chart->setDataSource(source);
    chart->reloadData();
    return series;
  }

  // A numerical angular axis over 0 ... 360 degrees (360 lies on 0, so the
  // points stop short of it) and a numerical radial axis; answers the x values
  // 0, step, 2 step, ... below 360.
  std::vector<Value> useCompassAxes(double step) {
    auto angular = KRNumericalAxis::make();
    angular->setMinimum(Value::number(0));
    angular->setMaximum(Value::number(360));
    angular->setInterval(Value::number(step));
    chart->setPrimaryAxis(angular);
    chart->setSecondaryAxis(KRNumericalAxis::make());
    std::vector<Value> xs;
    for (double x = 0; x < 360; x += step)
      xs.push_back(Value::number(x));
    return xs;
  }

  Point inWindow(const KRSeries& series, Point layerPoint) {
    return chart->convertPointToView(
        {layerPoint.x + series.layerFrame().origin.x, layerPoint.y + series.layerFrame().origin.y},
        nullptr);
  }
  Point pointInWindow(const KRSeries& series, std::int64_t i) {
    double x = 0, y = 0;
    series.positionsAtIndexWithXAndY(i, x, y);
    return inWindow(series, {x, y});
  }
  Point centreInWindow(const KRSeries& series) {
    return inWindow(series, chart->polarSeriesCenter());
  }
  static Point between(Point a, Point b, double t = 0.5) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }

  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(Rect(0, 0, 420, 360));
  std::shared_ptr<KRChart> chart = KRChart::make(Rect(0, 0, 420, 360));
  std::shared_ptr<FakeDataSource> source = std::make_shared<FakeDataSource>();
};

TEST_F(KRPolarSeriesChartTest, PolarAreaAndLineWithMarkersAndLabels) {
  const auto degrees = useCompassAxes(45);
  chart->title()->setText("Wind by direction");
  chart->legend()->setVisible(true);
  auto areaSeries = addSeries<KRPolarSeries>({6, 8, 5, 9, 7, 4, 8, 6}, KRPolarChartDrawType::Area,
                                             Color::rgba(0, 0, 1), "Area", degrees);
  areaSeries->setAlpha(0.5);
  auto lineSeries =
      addSeries<KRPolarSeries>({3, 4, kNaN, 5, 3, 2, 4, 3}, KRPolarChartDrawType::Line,
                               Color::rgba(1, 0, 0), "Line", degrees);
  lineSeries->setLineWidth(2);
  auto& marker = *lineSeries->dataMarker();
  marker.setShowMarker(true);
  marker.setShowLabel(true);
  marker.setMarkerColor(Color::rgba(0, 0.5, 0));
  marker.setMarkerWidth(8);
  marker.setMarkerHeight(8);
  // Without a connector the labels keep clear of the markers.
  marker.connectorLineStyle()->setConnectorHeight(0);
  loop->runUntilIdle();
  auto image = window->snapshot();
  ASSERT_TRUE(image);
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/polar_chart_area_line.png");

  ASSERT_EQ(chart->areaType(), KRChartAreaType::Polar);
  const Point c = centreInWindow(*areaSeries);
  // The area is filled between the centre and its points: halfway out towards
  // point 3 (value 9), beyond the red line's reach.
  const Point p3 = pointInWindow(*areaSeries, 3);
  EXPECT_TRUE(polarChartIsFill(image->pixelAtPoint(between(c, p3, 0.75))));
  // Outside the figure, beyond point 3, there is no fill.
  EXPECT_FALSE(polarChartIsFill(image->pixelAtPoint(between(c, p3, 1.15))));

  // The line runs between present neighbours and closes back to point 0; it
  // breaks around the missing point 2.
  const Point l0 = pointInWindow(*lineSeries, 0), l1 = pointInWindow(*lineSeries, 1);
  const Point l3 = pointInWindow(*lineSeries, 3), l4 = pointInWindow(*lineSeries, 4);
  const Point l7 = pointInWindow(*lineSeries, 7);
  EXPECT_TRUE(polarChartRedNear(*image, between(l0, l1), 1));
  EXPECT_TRUE(polarChartRedNear(*image, between(l3, l4), 1));
  EXPECT_TRUE(polarChartRedNear(*image, between(l7, l0), 1));
  // Point 2 sits on the angle between 1 and 3: nothing red on that spoke.
  const Point l2 = chart->polarPointForXValueAndYValue(90, 4.5);
  EXPECT_FALSE(polarChartRedNear(*image, inWindow(*lineSeries, l2), 2));

  // Markers at the present points (probed beside the centre: the radial axis
  // line runs over point 0).
  for (std::int64_t i : {0, 1, 3, 4, 5, 6, 7}) {
    const Point p = pointInWindow(*lineSeries, i);
    EXPECT_TRUE(polarChartIsGreen(image->pixelAtPoint({p.x + 2, p.y}))) << i;
  }
}

TEST_F(KRPolarSeriesChartTest, TheRadialRangeBoundsTheSeries) {
  // The radial axis shows 5 to 10: a value below sits at the centre, not across it, and a
  // value beyond draws no farther than the outer ring.
  const auto degrees = useCompassAxes(45);
  auto radial = std::static_pointer_cast<KRRangeAxisBase>(chart->secondaryAxis());
  radial->setMinimum(Value::number(5));
  radial->setMaximum(Value::number(10));
  auto series = addSeries<KRPolarSeries>({2, 8, 30, 8, 30, 8, 8, 8}, KRPolarChartDrawType::Line,
                                         Color::rgba(1, 0, 0), "Line", degrees);
  series->setLineWidth(2);
  loop->runUntilIdle();
  auto image = window->snapshot();
  ASSERT_TRUE(image);
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/polar_chart_radial_bounds.png");

  const Point c = centreInWindow(*series);
  const Point low = pointInWindow(*series, 0);
  EXPECT_NEAR(low.x, c.x, 1e-6);
  EXPECT_NEAR(low.y, c.y, 1e-6);
  const double ring = chart->secondaryAxis()->desiredSize().height;
  ASSERT_GT(ring, 60);
  int inside = 0, outside = 0;
  for (int py = 0; py < image->pixelHeight(); ++py) {
    for (int px = 0; px < image->pixelWidth(); ++px) {
      if (!polarChartIsRed(image->pixelAt(px, py))) continue;
      const double scale = image->scale();
      const double d = std::hypot((px + 0.5) / scale - c.x, (py + 0.5) / scale - c.y);
      ++(d <= ring + 2 ? inside : outside);
    }
  }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
}

TEST_F(KRPolarSeriesChartTest, RadarAreaOnACategoryAxis) {
  chart->setPrimaryAxis(KRCategoryAxis::make());
  chart->setSecondaryAxis(KRNumericalAxis::make());
  chart->legend()->setVisible(true);
  const std::vector<Value> names = {Value::string("Speed"), Value::string("Range"),
                                    Value::string("Cost"), Value::string("Comfort"),
                                    Value::string("Safety")};
  auto radar = addSeries<KRRadarSeries>({7, 5, 8, 4, 6}, KRPolarChartDrawType::Area,
                                        Color::rgba(0, 0, 1), "Model A", names);
  radar->setAlpha(0.5);
  radar->setBorderColor(Color::rgba(1, 0, 0));
  radar->setBorderWidth(2);
  auto& marker = *radar->dataMarker();
  marker.setShowMarker(true);
  marker.setShowLabel(true);
  marker.setMarkerColor(Color::rgba(0, 0.5, 0));
  loop->runUntilIdle();
  auto image = window->snapshot();
  ASSERT_TRUE(image);
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/radar_chart_area.png");

  ASSERT_TRUE(radar->isIndexed());
  ASSERT_EQ(radar->segments().size(), 1u);
  const Point c = centreInWindow(*radar);
  // Filled inside, the red border on the closed edge between points 4 and 0.
  EXPECT_TRUE(polarChartIsFill(image->pixelAtPoint(between(c, pointInWindow(*radar, 2), 0.6))));
  EXPECT_TRUE(
      polarChartRedNear(*image, between(pointInWindow(*radar, 4), pointInWindow(*radar, 0)), 1));
  // Closed: no border along the spoke from the centre to point 0.
  EXPECT_FALSE(polarChartRedNear(*image, between(c, pointInWindow(*radar, 0), 0.5), 1));

  // Open: the border runs out from the centre to point 0 and back from point 4.
  radar->setClosed(false);
  loop->runUntilIdle();
  image = window->snapshot();
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/radar_chart_area_open.png");
  EXPECT_TRUE(polarChartRedNear(*image, between(c, pointInWindow(*radar, 0), 0.5), 1));
  EXPECT_TRUE(polarChartRedNear(*image, between(c, pointInWindow(*radar, 4), 0.5), 1));
  EXPECT_FALSE(
      polarChartRedNear(*image, between(pointInWindow(*radar, 4), pointInWindow(*radar, 0)), 1));
}

TEST_F(KRPolarSeriesChartTest, GrowAnimationRunsToItsEnd) {
  const auto xs = useCompassAxes(90);
  auto series = addSeries<KRPolarSeries>({6, 8, 5, 9}, KRPolarChartDrawType::Line,
                                         Color::rgba(1, 0, 0), "Line", xs);
  series->setLineWidth(3);
  // An area under it animates as well.
  auto areaSeries = addSeries<KRPolarSeries>({4, 4, 4, 4}, KRPolarChartDrawType::Area,
                                             Color::rgba(0, 0, 1), "Area", xs);
  areaSeries->setAlpha(0.5);
  for (const auto& s : {series, areaSeries}) {
    s->setEnableAnimation(true);
    s->setAnimationDuration(1);
  }
  chart->reloadData();
  loop->runUntilIdle();
  // Each series grows in one layer of its own, its segments in none.
  for (const auto& s : {series, areaSeries}) {
    ASSERT_TRUE(s->segmentsAnimationLayer());
    for (const auto& segment : s->segments())
      EXPECT_FALSE(segment->actualAnimationLayer());
  }
  ASSERT_EQ(areaSeries->segments().size(), 1u);
  // Early on the figure is still small: the far ends are not reached yet.
  loop->advance(0.2);
  auto image = window->snapshot();
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/polar_chart_grow_early.png");
  const Point p1 = pointInWindow(*series, 1), p3 = pointInWindow(*series, 3);
  EXPECT_FALSE(polarChartRedNear(*image, p1, 1));
  EXPECT_FALSE(polarChartRedNear(*image, p3, 1));
  loop->advance(0.4);
  window->snapshot()->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/polar_chart_grow_mid.png");

  loop->advance(2);
  loop->runUntilIdle();
  for (const auto& s : {series, areaSeries}) {
    for (const auto& segment : s->segments()) {
      EXPECT_FALSE(segment->actualAnimationLayer());
      EXPECT_FALSE(segment->enableAnimation());
    }
  }
  image = window->snapshot();
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/polar_chart_grow_end.png");
  const Point p0 = pointInWindow(*series, 0);
  EXPECT_TRUE(polarChartRedNear(*image, between(p0, p1), 1));
  EXPECT_TRUE(polarChartRedNear(*image, between(p3, p0), 1));
  const Point c = centreInWindow(*areaSeries);
  EXPECT_TRUE(polarChartIsFill(image->pixelAtPoint(between(c, between(p0, p1), 0.3))));
}

}  // namespace
}  // namespace kr
