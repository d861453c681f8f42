// Whole polar and radar charts in a window: the chart's own polar layout
// places the axes, the chart draws the grid, the layout layer the axes, the
// series their lines; rendered into PNGs and probed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/axes/KRPolarAxisLayout.h"
#include "engine/chart/KRChart.h"
#include "engine/series/KRPolarSeries.h"
#include "engine/series/KRRadarSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"
#include "tests/engine/axes/KRPolarTestSupport.h"
#include "tests/engine/core/ChartTestSupport.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using plat::ns::Value;
using test_support::anyPixelNear;
using test_support::pixelBox;
using testing::polarIsBlue;
using testing::polarIsDark;
using testing::polarIsRed;
using testing::TestDataSource;

bool polarChartIsGreen(std::uint32_t argb) {
  const test_support::Rgb c = test_support::rgbOf(argb);
  return c.g > 100 && c.g > c.r + 50 && c.g > c.b + 50;
}

// A 360 x 320 window with a white chart: blue grid lines, black labels, the
// series drawn as a red line.
class KRPolarAxisLayoutChartTest : public ::testing::Test {
 protected:
  KRPolarAxisLayoutChartTest() {
    chart->setBackgroundColor(Color::whiteColor());
    window->addSubview(chart);
    window->makeKeyAndVisible();
  }

  void setAxes(const std::shared_ptr<KRAxis>& angular, const std::shared_ptr<KRAxis>& radial) {
    for (const auto& axis : {angular, radial}) {
      axis->majorGridLineStyle()->setLineColor(Color::rgba(0, 0, 1));
      axis->majorGridLineStyle()->setLineWidth(Value::number(1));
      axis->labelStyle()->setColor(Color::blackColor());
    }
    chart->setPrimaryAxis(angular);
    chart->setSecondaryAxis(radial);
  }

  template <class S>
  std::shared_ptr<S> load(std::vector<std::shared_ptr<KRChartDataPoint>> points) {
    auto series = std::make_shared<S>();
    series->setDrawType(KRPolarChartDrawType::Line);
    series->setColor(Color::rgba(1, 0, 0));
    series->setLineWidth(2);
    source->series = {series};
    source->points[0] = std::move(points);
    chart->setDataSource(source);
    chart->reloadData();
    loop->runUntilIdle();
    return series;
  }

  std::shared_ptr<plat::cg::Image> render(const std::string& name) {
    loop->runUntilIdle();
    auto image = window->snapshot();
    if (image) image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/" + name + ".png");
    return image;
  }

  // The polar centre, the radius and points about the centre in the window.
  Point center() const {
    const Rect clip = chart->chartClipRect();
    return {clip.origin.x + chart->polarSeriesCenter().x,
            clip.origin.y + chart->polarSeriesCenter().y};
  }
  double radius() const { return chart->secondaryAxis()->desiredSize().height; }
  Point at(double r, double degrees) const {
    const double a = (degrees - 90) * M_PI / 180;
    return {center().x + r * std::cos(a), center().y + r * std::sin(a)};
  }
  Point valuePoint(double x, double y) const {
    const Rect clip = chart->chartClipRect();
    const Point p = chart->polarPointForXValueAndYValue(x, y);
    return {clip.origin.x + p.x, clip.origin.y + p.y};
  }

  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(Rect(0, 0, 360, 320));
  std::shared_ptr<KRChart> chart = KRChart::make(Rect(0, 0, 360, 320));
  std::shared_ptr<TestDataSource> source = std::make_shared<TestDataSource>();
};

std::vector<std::shared_ptr<KRChartDataPoint>> polarChartPoints(const std::vector<double>& xs,
                                                                const std::vector<double>& ys) {
  std::vector<std::shared_ptr<KRChartDataPoint>> list;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    list.push_back(
        KRChartDataPoint::makeWithXValueAndYValue(Value::number(xs[i]), Value::number(ys[i])));
  }
  return list;
}

TEST_F(KRPolarAxisLayoutChartTest, PolarChartHasCircularRingsAndItsAngularAxisAround) {
  auto angular = KRNumericalAxis::make();
  angular->setMinimum(Value::number(0));
  angular->setMaximum(Value::number(360));
  angular->setInterval(Value::number(45));
  auto radial = KRNumericalAxis::make();
  setAxes(angular, radial);
  load<KRPolarSeries>(
      polarChartPoints({0, 45, 90, 135, 180, 225, 270, 315}, {6, 8, 5, 9, 4, 7, 6, 8}));
  const auto image = render("polar_chart");
  ASSERT_TRUE(image);
  ASSERT_EQ(chart->areaType(), KRChartAreaType::Polar);
  const double r = radius();
  ASSERT_GT(r, 80);
  // The circle fits inside the chart, with room for the labels around it.
  const Rect clip = chart->chartClipRect();
  EXPECT_GT(center().y - r, clip.minY() + 8);
  EXPECT_LT(center().y + r, clip.maxY() - 8);

  // The series passes through its points.
  for (const auto& [x, y] : {std::pair{45.0, 8.0}, {135.0, 9.0}, {270.0, 6.0}})
    EXPECT_TRUE(anyPixelNear(*image, valuePoint(x, y), 1, polarIsRed)) << x;
  // Spokes at the label angles, circular rings (the radial axis' values 0 to
  // 10: the outermost one is the circle itself).
  EXPECT_TRUE(anyPixelNear(*image, at(r * 0.35, 112.5 - 22.5), 1, polarIsBlue));
  EXPECT_TRUE(anyPixelNear(*image, at(r, 22.5), 1, polarIsBlue));
  EXPECT_TRUE(anyPixelNear(*image, at(r, 202.5), 1, polarIsBlue));
  // Labels all around: "0" above, "90" right, "180" below, "270" left; no
  // "360" over the "0".
  const Point top = at(r + 5, 0);
  const Rect above = pixelBox(*image, Rect(top.x - 30, top.y - 20, 60, 20), polarIsDark);
  EXPECT_NEAR(above.midX(), top.x, 1.5);
  EXPECT_LT(above.size.width, 8);
  const Point right = at(r + 5, 90);
  EXPECT_FALSE(pixelBox(*image, Rect(right.x + 1, right.y - 8, 20, 16), polarIsDark).isEmpty());
  const Point bottom = at(r + 5, 180);
  EXPECT_FALSE(pixelBox(*image, Rect(bottom.x - 15, bottom.y + 1, 30, 16), polarIsDark).isEmpty());
  const Point left = at(r + 5, 270);
  EXPECT_FALSE(pixelBox(*image, Rect(left.x - 25, left.y - 8, 24, 16), polarIsDark).isEmpty());
}

TEST_F(KRPolarAxisLayoutChartTest, RadarChartHasPolygonRingsThroughItsCategories) {
  std::vector<std::shared_ptr<KRChartDataPoint>> points;
  const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri"};
  const double values[] = {7, 4, 9, 6, 8};
  for (int i = 0; i < 5; ++i) {
    points.push_back(KRChartDataPoint::makeWithXValueAndYValue(Value::string(days[i]),
                                                               Value::number(values[i])));
  }
  setAxes(KRCategoryAxis::make(), KRNumericalAxis::make());
  load<KRRadarSeries>(std::move(points));
  const auto image = render("radar_chart");
  ASSERT_TRUE(image);
  const double r = radius();
  ASSERT_GT(r, 80);
  ASSERT_EQ(chart->primaryAxis()->visibleLabels().size(), 5u);

  // The outermost ring is a pentagon: its edge passes between two spokes
  // inside the circle, the circle there stays empty.
  const double between = 36;  // halfway between the spokes at 0 and 72 degrees
  const double edge = r * std::cos(between * M_PI / 180);
  EXPECT_TRUE(anyPixelNear(*image, at(edge, between), 1, polarIsBlue));
  EXPECT_FALSE(anyPixelNear(*image, at(r, between), 1, polarIsBlue));
  // Every category has its label, "Mon" straight above the centre.
  const Point top = at(r + 5, 0);
  const Rect above = pixelBox(*image, Rect(top.x - 30, top.y - 20, 60, 20), polarIsDark);
  EXPECT_NEAR(above.midX(), top.x, 1.5);
  EXPECT_GT(above.size.width, 12);
  // The series runs through its points.
  EXPECT_TRUE(anyPixelNear(*image, valuePoint(2, 9), 1, polarIsRed));
}

TEST_F(KRPolarAxisLayoutChartTest, ADisplayOnlyChangeRedrawsTheAngularAxis) {
  auto angular = KRNumericalAxis::make();
  angular->setMinimum(Value::number(0));
  angular->setMaximum(Value::number(4));
  angular->setInterval(Value::number(1));
  angular->majorTickStyle()->setLineColor(Color::rgba(1, 0, 0));
  angular->majorTickStyle()->setLineWidth(Value::number(3));
  setAxes(angular, KRNumericalAxis::make());
  load<KRPolarSeries>(polarChartPoints({0, 1, 2, 3}, {1, 2, 3, 4}));
  auto image = render("polar_tick_colour_before");
  const double r = radius();
  ASSERT_TRUE(anyPixelNear(*image, at(r + 2.5, 90), 1, polarIsRed));

  // A tick colour asks for display only, not for layout.
  angular->majorTickStyle()->setLineColor(Color::rgba(0, 0.6, 0));
  image = render("polar_tick_colour_after");
  EXPECT_TRUE(anyPixelNear(*image, at(r + 2.5, 90), 1, polarChartIsGreen));
  EXPECT_FALSE(anyPixelNear(*image, at(r + 2.5, 90), 1, polarIsRed));
}

}  // namespace
}  // namespace kr
