// Strip lines in real polar and radar charts: the chart lays out its polar
// axes, the strip-lines layer draws a ring on the radial axis and a sector (or
// radar slice) on the angular axis behind a line series; rendered into PNGs
// and probed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRChartNumericalStripLine.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/series/KRPolarSeries.h"
#include "engine/series/KRRadarSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"
#include "tests/engine/core/ChartTestSupport.h"
#include "tests/support/PixelProbes.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using plat::ns::Value;

bool polarChartIsGreen(std::uint32_t argb) {
  const auto c = test_support::rgbOf(argb);
  return c.g > 180 && c.r < 120 && c.b < 120;
}
bool polarChartIsBlue(std::uint32_t argb) {
  const auto c = test_support::rgbOf(argb);
  return c.b > 180 && c.r < 120 && c.g < 180;
}
bool polarChartIsWhite(std::uint32_t argb) {
  const auto c = test_support::rgbOf(argb);
  return c.r > 240 && c.g > 240 && c.b > 240;
}
bool polarChartIsDark(std::uint32_t argb) {
  const auto c = test_support::rgbOf(argb);
  return c.r < 90 && c.g < 90 && c.b < 90;
}

// A polar chart of four categories with a radial axis 0..100 and a line
// series close to the centre, so that it stays clear of the probes.
template <class S>
struct PolarStripChart {
  PolarStripChart() {
    chart->setBackgroundColor(Color::whiteColor());
    angular->setShowMajorGridLines(false);
    radial->setMinimum(Value::number(0));
    radial->setMaximum(Value::number(100));
    radial->setShowMajorGridLines(false);
    chart->setPrimaryAxis(angular);
    chart->setSecondaryAxis(radial);
    series->setDrawType(KRPolarChartDrawType::Line);
    series->setColor(Color::rgba(1, 0, 0));
    source->series.push_back(series);
    source->setPoints(0, {{0, 5}, {1, 6}, {2, 5}, {3, 6}});
    chart->setDataSource(source);
    window->addSubview(chart);
    window->makeKeyAndVisible();
    chart->reloadData();
  }

  std::shared_ptr<KRChartNumericalStripLine> band(const std::shared_ptr<KRAxis>& axis, double start,
                                                  double width, plat::cg::ColorRef color) {
    auto line = KRChartNumericalStripLine::make();
    line->setStart(start);
    line->setWidth(width);
    line->setBackgroundColor(std::move(color));
    axis->addStripLine(line);
    return line;
  }

  std::shared_ptr<plat::cg::Image> render(const std::string& name) {
    chart->setNeedsLayout();
    auto image = window->snapshot();
    if (image) image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/" + name + ".png");
    return image;
  }

  // The window point of an angular value at a radial value, as the series
  // maps it.
  Point at(double x, double y) const {
    const Point p = series->transformVisiblePointForXValueAndYValue(x, y);
    const Point origin = chart->chartClipRect().origin;
    return Point(p.x + origin.x, p.y + origin.y);
  }

  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(Rect(0, 0, 400, 360));
  std::shared_ptr<KRChart> chart = KRChart::make(Rect(0, 0, 400, 360));
  std::shared_ptr<KRCategoryAxis> angular = KRCategoryAxis::make();
  std::shared_ptr<KRNumericalAxis> radial = KRNumericalAxis::make();
  std::shared_ptr<S> series = std::make_shared<S>();
  std::shared_ptr<testing::TestDataSource> source = std::make_shared<testing::TestDataSource>();
};

template <class S>
void expectRingAndSector(PolarStripChart<S>& f, const std::string& name, bool polar) {
  const auto ring = f.band(f.radial, 20, 20, Color::rgba(0.2, 0.8, 0.2));
  ring->setBorderColor(Color::blackColor());
  ring->setBorderWidth(2);
  const auto sector = f.band(f.angular, 1, 1, Color::rgba(0.2, 0.4, 1));
  const auto image = f.render(name);
  ASSERT_TRUE(image);
  ASSERT_EQ(f.chart->areaType(), KRChartAreaType::Polar);
  ASSERT_EQ(ring->stripRects().size(), 1u);
  ASSERT_EQ(sector->stripRects().size(), 1u);

  // The ring all round, between the radii of 20 and 40 on the spokes (the
  // radial axis' line runs up from the centre, at 0) and closer in between
  // them in a radar chart.
  for (const double x : {0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5}) {
    SCOPED_TRACE(x);
    const bool spoke = x == static_cast<int>(x);
    EXPECT_TRUE(polarChartIsGreen(image->pixelAtPoint(f.at(x, spoke ? 30 : 24))));
    EXPECT_FALSE(polarChartIsGreen(image->pixelAtPoint(f.at(x, 12))));
  }
  // Its borders on the two radii, on a spoke.
  int dark = 0;
  for (double y = 36; y <= 44; y += 0.5)
    dark += polarChartIsDark(image->pixelAtPoint(f.at(1, y)));
  EXPECT_GT(dark, 0);
  // The sector between the spokes 1 and 2 (the lower right quarter) reaches
  // out to the outer circle; the rest stays white.
  EXPECT_TRUE(polarChartIsBlue(image->pixelAtPoint(f.at(1.5, 60))));
  EXPECT_TRUE(polarChartIsBlue(image->pixelAtPoint(f.at(1.1, 80))));
  EXPECT_EQ(polarChartIsBlue(image->pixelAtPoint(f.at(1.5, 95))), polar);
  for (const double x : {0.5, 2.5, 3.5}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(polarChartIsWhite(image->pixelAtPoint(f.at(x, 60))));
  }
}

TEST(KRChartStripLinePolarChartTest, PolarChartDrawsACircularRingAndASector) {
  PolarStripChart<KRPolarSeries> f;
  expectRingAndSector(f, "strip_lines_polar_chart", true);
}

TEST(KRChartStripLinePolarChartTest, RadarChartDrawsAPolygonalRingAndASlice) {
  PolarStripChart<KRRadarSeries> f;
  expectRingAndSector(f, "strip_lines_radar_chart", false);
  // Between the spokes the polygonal ring comes closer in than the circle.
  const auto image = f.render("strip_lines_radar_chart");
  EXPECT_FALSE(polarChartIsGreen(image->pixelAtPoint(f.at(0.5, 36))));
  EXPECT_TRUE(polarChartIsGreen(image->pixelAtPoint(f.at(2, 36))));
}

}  // namespace
}  // namespace kr
