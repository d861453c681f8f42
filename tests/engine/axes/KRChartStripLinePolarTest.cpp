#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRChartDateTimeStripLine.h"
#include "engine/axes/KRChartNumericalStripLine.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/axes/KRStripLineLabelStyle.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartAreaType.h"
#include "engine/series/KRPolarSeries.h"
#include "engine/series/KRRadarSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using test_support::kInf;
using test_support::kNaN;

constexpr std::uint32_t kPolarBlank = 0x00000000;
constexpr std::uint32_t kPolarFill = 0xff0000ff;  // opaque blue

// A 200 x 200 polar chart with its axes placed by hand as the polar layout
// would: the angular axis a category axis over the whole clip area with four
// spokes at 0, 1, 2 and 3 (angles 0, 90, 180, 270), the radial axis 0..100 rising 100 points
// from the centre (100, 100) to the top of the circle.
struct PolarStripFixture {
  explicit PolarStripFixture(bool polar) {
    chart = KRChart::make(Rect(0, 0, 200, 200));
    chart->setChartClipRect(Rect(0, 0, 200, 200));
    chart->setPolarSeriesCenter(Point(100, 100));
    chart->setAreaType(KRChartAreaType::Polar);
    angular = KRCategoryAxis::make();
    radial = KRNumericalAxis::make();
    chart->setPrimaryAxis(angular);
    chart->setSecondaryAxis(radial);
    angular->setOrientation(KRAxisOrientation::Horizontal);
    radial->setOrientation(KRAxisOrientation::Vertical);
    angular->setActualRange(KRDoubleRange(0, 3));
    angular->setVisibleRange(KRDoubleRange(0, 3));
    angular->setVisibleInterval(1);
    for (int i = 0; i < 4; ++i) {
      auto label = std::make_shared<KRAxisLabel>(i, std::to_string(i));
      label->setAngle(90.0 * i);
      angular->visibleLabels().push_back(label);
    }
    radial->setActualRange(KRDoubleRange(0, 100));
    radial->setVisibleRange(KRDoubleRange(0, 100));
    radial->setVisibleInterval(20);
    radial->setDesiredSize(plat::cg::Size(30, 100));
    angular->setArrangeRect(Rect(0, 0, 200, 200));
    radial->setArrangeRect(Rect(70, 0, 30, 100));
    if (polar) {
      series = std::make_shared<KRPolarSeries>();
    } else {
      series = std::make_shared<KRRadarSeries>();
    }
    chart->series().push_back(series);
    series->setChart(chart);
  }

  std::shared_ptr<KRChartNumericalStripLine> band(const std::shared_ptr<KRAxis>& axis, double start,
                                                  double width) {
    auto line = KRChartNumericalStripLine::make();
    line->setStart(start);
    line->setWidth(width);
    line->setBackgroundColor(Color::rgba(0, 0, 1, 1));
    axis->addStripLine(line);
    return line;
  }

  std::shared_ptr<plat::cg::Image> draw(const std::string& name) {
    auto image = plat::cg::Image::create(plat::cg::Size(200, 200));
    {
      plat::cg::Context context(image);
      radial->drawStripLinesInContext(context);
      angular->drawStripLinesInContext(context);
    }
    image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/" + name + ".png");
    return image;
  }

  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<KRChart> chart;
  std::shared_ptr<KRCategoryAxis> angular;
  std::shared_ptr<KRNumericalAxis> radial;
  std::shared_ptr<KRSeries> series;
};

// The pixel at the radius and the angle in degrees clockwise from the top.
std::uint32_t polarPixel(const plat::cg::Image& image, double radius, double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  return image.pixelAtPoint(Point(100 + radius * std::sin(a), 100 - radius * std::cos(a)));
}

struct PolarProbe {
  double radius;
  double degrees;
  bool filled;
};

void expectPolarProbes(const plat::cg::Image& image, const std::vector<PolarProbe>& probes) {
  for (const auto& p : probes) {
    EXPECT_EQ(polarPixel(image, p.radius, p.degrees), p.filled ? kPolarFill : kPolarBlank)
        << "radius " << p.radius << " at " << p.degrees << " degrees";
  }
}

TEST(KRChartStripLinePolarTest, RadialBandIsACircularRingForPolarSeries) {
  PolarStripFixture f(true);
  f.band(f.radial, 20, 20);
  const auto image = f.draw("strip_polar_ring");
  std::vector<PolarProbe> probes;
  for (const double degrees : {0.0, 30.0, 45.0, 100.0, 200.0, 315.0}) {
    probes.push_back({30, degrees, true});
    probes.push_back({38, degrees, true});
    probes.push_back({22, degrees, true});
    probes.push_back({15, degrees, false});
    probes.push_back({45, degrees, false});
  }
  expectPolarProbes(*image, probes);
}

TEST(KRChartStripLinePolarTest, RadialBandIsAPolygonalRingForRadarSeries) {
  PolarStripFixture f(false);
  f.band(f.radial, 20, 20);
  const auto image = f.draw("strip_radar_ring");
  // On the spokes the ring spans the radii 20..40; between them the polygon's
  // edges are closer in: at 45 degrees 14.1..28.3.
  expectPolarProbes(*image, {{30, 0, true},
                             {38, 90, true},
                             {22, 180, true},
                             {30, 270, true},
                             {45, 0, false},
                             {15, 90, false},
                             {35, 45, false},
                             {35, 225, false},
                             {20, 45, true},
                             {20, 135, true},
                             {20, 315, true},
                             {10, 45, false}});
}

TEST(KRChartStripLinePolarTest, AngularBandIsASectorOrARadarSlice) {
  struct Case {
    bool polar;
    bool inversed;
    double start;
    double width;
    std::vector<PolarProbe> probes;
  };
  const std::vector<Case> cases = {
      // From 90 to 180 degrees clockwise from the top: the lower right quarter.
      {true,
       false,
       1,
       1,
       {{90, 135, true}, {50, 100, true}, {50, 170, true}, {50, 45, false}, {50, 225, false}}},
      // A negative width covers the same quarter.
      {true, false, 2, -1, {{90, 135, true}, {50, 45, false}, {50, 225, false}}},
      // An inversed angular axis runs anticlockwise: 1..2 lies at 270..180.
      {true, true, 1, 1, {{90, 225, true}, {50, 135, false}, {50, 315, false}}},
      // The radar slice ends at the polygon edge between the two spokes.
      {false,
       false,
       1,
       1,
       {{60, 135, true}, {90, 135, false}, {90, 95, true}, {50, 45, false}, {50, 225, false}}},
      // Half a sector: from the spoke at 90 to the middle of the next edge.
      {false, false, 1, 0.5, {{40, 110, true}, {40, 160, false}, {90, 95, true}, {50, 45, false}}},
      // Starting between spokes: the slice begins at the crossing with the edge.
      {false, false, 0.5, 1, {{40, 60, true}, {40, 120, true}, {40, 30, false}, {40, 150, false}}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.polar ? "polar" : "radar") << " start " << c.start
                                      << " width " << c.width << (c.inversed ? " inversed" : ""));
    PolarStripFixture f(c.polar);
    if (c.inversed) f.angular->setIsInversed(true);
    f.band(f.angular, c.start, c.width);
    const auto image = f.draw("strip_polar_sector_" + std::to_string(n++));
    expectPolarProbes(*image, c.probes);
  }
}

TEST(KRChartStripLinePolarTest, AngularBandRoundTheWholeCircleIsAFullDisc) {
  PolarStripFixture f(true);
  // Four categories between ticks: the band over all of them is the whole turn.
  f.angular->setActualRange(KRDoubleRange(-0.5, 3.5));
  f.angular->setVisibleRange(KRDoubleRange(-0.5, 3.5));
  f.band(f.angular, -0.5, 4);
  const auto image = f.draw("strip_polar_full_turn");
  expectPolarProbes(*image, {{90, 10, true},
                             {90, 100, true},
                             {90, 190, true},
                             {90, 280, true},
                             {90, 350, true},
                             {20, 45, true},
                             {105, 45, false}});
}

TEST(KRChartStripLinePolarTest, BandsThatAreNotDrawn) {
  for (const bool polar : {true, false}) {
    SCOPED_TRACE(polar ? "polar" : "radar");
    PolarStripFixture f(polar);
    // Ending beyond the end of the actual range: 2.5 + 1 > 3, 90 + 20 > 100.
    f.band(f.angular, 2.5, 1);
    const auto ring = f.band(f.radial, 90, 20);
    ASSERT_EQ(ring->stripRects().size(), 1u);
    // Date-time strip lines on the angular axis.
    const auto dates = KRChartDateTimeStripLine::make();
    dates->setStart(plat::ns::Date(1));
    dates->setWidth(1);
    dates->setWidthType(KRDateTimeIntervalType::Seconds);
    dates->setBackgroundColor(Color::rgba(0, 0, 1, 1));
    f.angular->addStripLine(dates);
    ASSERT_EQ(dates->stripRects().size(), 1u);
    // A drawn ring carries a text that a polar chart never draws.
    const auto labelled = f.band(f.radial, 20, 20);
    labelled->setBackgroundColor(Color::rgba(0, 1, 0, 1));
    labelled->setText("Text");
    labelled->labelStyle()->setColor(Color::rgba(1, 0, 0, 1));
    labelled->labelStyle()->setBackgroundColor(Color::rgba(1, 0, 0, 1));
    const auto image = f.draw("strip_polar_not_drawn");
    int blue = 0;
    int green = 0;
    int red = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        const std::uint32_t pixel = image->pixelAt(x, y);
        if (pixel & 0xff) ++blue;
        if ((pixel >> 8) & 0xff) ++green;
        if ((pixel >> 16) & 0xff) ++red;
      }
    }
    EXPECT_EQ(blue, 0);
    EXPECT_GT(green, 1000);
    EXPECT_EQ(red, 0);
  }
}

TEST(KRChartStripLinePolarTest, RadarAngularBandBelowAWholeInterval) {
  // The polygon's corners cannot be walked with a step below 1: not drawn.
  PolarStripFixture f(false);
  f.angular->setVisibleInterval(0.5);
  f.band(f.angular, 1, 1);
  const auto image = f.draw("strip_radar_small_interval");
  expectPolarProbes(*image, {{50, 135, false}, {20, 100, false}});
  // The polar sector does not walk corners and is drawn.
  PolarStripFixture g(true);
  g.angular->setVisibleInterval(0.5);
  g.band(g.angular, 1, 1);
  expectPolarProbes(*g.draw("strip_polar_small_interval"), {{50, 135, true}});
}

TEST(KRChartStripLinePolarTest, RadarWalkIsBounded) {
  // A visible range of a billion steps and a start too large to step from.
  PolarStripFixture f(false);
  f.angular->setActualRange(KRDoubleRange(0, 1e9));
  f.angular->setVisibleRange(KRDoubleRange(0, 1e9));
  f.band(f.angular, 0, 1e9);
  PolarStripFixture g(false);
  g.angular->setActualRange(KRDoubleRange(0, 1e18));
  g.angular->setVisibleRange(KRDoubleRange(0, 1e18));
  g.angular->visibleLabels().push_back(std::make_shared<KRAxisLabel>(1e17, "far"));
  g.band(g.angular, 1e17, 10);
  const auto begin = std::chrono::steady_clock::now();
  f.draw("strip_radar_walk_long");
  g.draw("strip_radar_walk_stuck");
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

TEST(KRChartStripLinePolarTest, BadGeometryDrawsNothing) {
  PolarStripFixture f(true);
  const auto line = f.band(f.radial, 20, 20);
  const auto image = plat::cg::Image::create(plat::cg::Size(200, 200));
  plat::cg::Context context(image);
  // Non-finite rectangles and a ring wholly below the centre.
  line->drawPolarCircularStripLineInRect(context, Rect(0, kNaN, 30, 20));
  line->drawPolarCircularStripLineInRect(context, Rect(0, kInf, 30, 20));
  line->drawPolarCircularStripLineInRect(context, Rect(0, 150, 30, 20));
  // Non-finite start values on the angular axis.
  const auto sector = f.band(f.angular, 1, 1);
  sector->drawPolarVerticalStripLineInRect(context, Rect(), kNaN);
  sector->drawPolarVerticalStripLineInRect(context, Rect(), -kInf);
  // A non-finite centre.
  f.chart->setPolarSeriesCenter(Point(kNaN, kNaN));
  line->drawPolarCircularStripLineInRect(context, Rect(0, 60, 30, 20));
  sector->drawPolarVerticalStripLineInRect(context, Rect(), 1);
  for (int y = 0; y < 200; y += 5) {
    for (int x = 0; x < 200; x += 5)
      EXPECT_EQ(image->pixelAt(x, y), kPolarBlank);
  }
  // A ring reaching below the centre is a disc.
  f.chart->setPolarSeriesCenter(Point(100, 100));
  line->drawPolarCircularStripLineInRect(context, Rect(0, 80, 30, 40));
  EXPECT_EQ(polarPixel(*image, 0, 0), kPolarFill);
  EXPECT_EQ(polarPixel(*image, 15, 60), kPolarFill);
  EXPECT_EQ(polarPixel(*image, 25, 60), kPolarBlank);
}

TEST(KRChartStripLinePolarTest, PointOfIntersection) {
  struct Case {
    Point p, q, r, t;
    Point expected;
  };
  const std::vector<Case> cases = {
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, {5, 5}},      // crossing diagonals
      {{1, 1}, {1, 9}, {0, 4}, {4, 4}, {1, 4}},          // at an inner point
      {{2, 2}, {6, 6}, {6, 6}, {9, 0}, {6, 6}},          // touching at the ends
      {{0, 0}, {4, 4}, {10, 0}, {0, 10}, {0, 0}},        // the lines cross beyond q
      {{0, 0}, {10, 0}, {0, 1}, {10, 1}, {0, 0}},        // parallel
      {{0, 0}, {10, 0}, {2, 0}, {5, 0}, {0, 0}},         // overlapping on one line
      {{0, 0}, {10, 10}, {3, 3}, {3, 3}, {0, 0}},        // a segment of length 0
      {{0, 0}, {kNaN, 10}, {0, 10}, {10, 0}, {0, 0}},    // not a number
      {{0, 0}, {kInf, 10}, {0, 10}, {10, 0}, {0, 0}},    // infinite
      {{5, 5}, {15, 5}, {10, 0}, {10, 1e300}, {10, 5}},  // a huge but finite segment
  };
  for (const auto& c : cases) {
    const Point got = KRChartStripLine::pointOfIntersectionForLine(c.p, c.q, c.r, c.t);
    EXPECT_NEAR(got.x, c.expected.x, 1e-9) << c.p.x << "," << c.p.y << " -> " << c.q.x;
    EXPECT_NEAR(got.y, c.expected.y, 1e-9) << c.p.x << "," << c.p.y << " -> " << c.q.x;
  }
}

}  // namespace
}  // namespace kr
