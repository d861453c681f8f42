#include "engine/axes/KRPolarGridlinesRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/axes/KRAxisStyles.h"
#include "engine/series/KRLineSeries.h"
#include "platform/graphics/BitmapContext.h"
#include "tests/engine/axes/KRPolarTestSupport.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;
using test_support::anyPixelNear;
using test_support::kInf;
using test_support::kNaN;
using test_support::pixelBox;
using testing::PolarChartFixture;
using testing::polarIsBlue;

bool polarGridBlueNear(const plat::cg::Image& image, Point p) {
  return anyPixelNear(image, p, 1, polarIsBlue);
}

TEST(KRPolarGridlinesRendererTest, PolarSeriesGetCirclesRadarSeriesPolygons) {
  for (const bool radar : {false, true}) {
    SCOPED_TRACE(radar ? "radar" : "polar");
    PolarChartFixture f(radar);
    const auto image = f.render(radar ? "radar_grid" : "polar_grid");
    ASSERT_TRUE(image);
    EXPECT_EQ(f.y->polarGridlinesRenderer()->isPolarSeries(), !radar);
    const double r = f.radius();
    ASSERT_GT(r, 50);
    const Point c = f.center();
    // Spokes at the four labels' directions (0, 90, 180, 270 degrees), the
    // same for both.
    for (const double degrees : {90.0, 180.0, 270.0})
      EXPECT_TRUE(polarGridBlueNear(*image, f.at(r / 2, degrees))) << degrees;
    // The ring of 8 (of 0..10) halfway between two spokes: on the circle, or
    // on the straight edge between the spokes' ends.
    const double ring = 0.8 * r;
    for (const double degrees : {45.0, 135.0, 225.0, 315.0}) {
      SCOPED_TRACE(degrees);
      const Point onCircle = f.at(ring, degrees);
      const Point onEdge = f.at(ring * std::sqrt(0.5), degrees);
      EXPECT_EQ(polarGridBlueNear(*image, onCircle), !radar);
      EXPECT_EQ(polarGridBlueNear(*image, onEdge), radar);
    }
    // Nothing beyond the outermost ring (the ticks are red).
    EXPECT_FALSE(polarGridBlueNear(*image, Point(c.x + r + 4, c.y + 1.5)));
  }
}

TEST(KRPolarGridlinesRendererTest, OnlyPositionsOnTheRadialAxisGetRings) {
  // Positions drawn straight onto a polar chart's radial axis (0..10 over the
  // radius): 5 draws a ring; beyond either end, not a number or infinite draw
  // none.
  PolarChartFixture f;
  f.x->setShowMajorGridLines(false);
  f.y->setShowMajorGridLines(false);
  f.y->setShowMinorGridLines(false);
  f.render("polar_grid_none");
  plat::cg::BitmapContext bitmap(f.size, 1.0, plat::cg::Image::Background::White);
  auto& renderer = *f.y->polarGridlinesRenderer();
  renderer.drawGridLinesInContext(bitmap.context());  // takes the centre, draws nothing
  renderer.drawSecondaryAxisGridLinesInContext(bitmap.context(), *f.y->majorGridLineStyle(),
                                               {-5, 5, 15, kNaN, kInf});
  const auto& image = *bitmap.image();
  bitmap.savePng(std::string(KR_TEST_OUTPUT_DIR) + "/polar_grid_positions.png");
  const double r = f.radius();
  EXPECT_TRUE(polarGridBlueNear(image, f.at(0.5 * r, 45)));
  EXPECT_FALSE(polarGridBlueNear(image, f.at(1.5 * r, 45)));
  // Only the ring of 5 shows anywhere.
  const Rect ring = pixelBox(image, Rect(0, 0, 300, 300), polarIsBlue);
  EXPECT_NEAR(ring.size.width, r, 3);  // the line's width and its soft edges
  EXPECT_NEAR(ring.midX(), f.center().x, 1);
}

TEST(KRPolarGridlinesRendererTest, GridSettingsOfEachAxisDecide) {
  const struct {
    const char* name;
    bool angularMajor;
    bool radialMajor;
    bool radialMinor;
    bool spokes;
    bool majorRing;
    bool minorRing;
  } cases[] = {
      {"all", true, true, true, true, true, true},
      {"no spokes", false, true, true, false, true, true},
      {"minor rings without major ones", true, false, true, true, false, true},
      {"no rings", true, false, false, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PolarChartFixture f;
    f.y->setMinorTicksPerInterval(1);  // a minor ring halfway: at 1, 3, 5, 7, 9
    f.x->setShowMajorGridLines(c.angularMajor);
    f.y->setShowMajorGridLines(c.radialMajor);
    f.y->setShowMinorGridLines(c.radialMinor);
    const auto image = f.render("polar_grid_settings");
    const double r = f.radius();
    EXPECT_EQ(polarGridBlueNear(*image, f.at(0.55 * r, 90)), c.spokes);  // between two rings
    EXPECT_EQ(polarGridBlueNear(*image, f.at(0.6 * r, 45)), c.majorRing);
    EXPECT_EQ(polarGridBlueNear(*image, f.at(0.7 * r, 45)), c.minorRing);
  }
}

TEST(KRPolarGridlinesRendererTest, WhatCountsAsAPolarSeries) {
  PolarChartFixture f;
  const auto& renderer = *f.x->polarGridlinesRenderer();
  EXPECT_TRUE(renderer.isPolarSeries());
  f.chart->visibleSeries().insert(f.chart->visibleSeries().begin(),
                                  std::make_shared<KRRadarSeries>());
  EXPECT_FALSE(renderer.isPolarSeries());
  f.chart->visibleSeries().front() = std::make_shared<KRLineSeries>();
  EXPECT_FALSE(renderer.isPolarSeries());
  f.chart->visibleSeries().clear();
  EXPECT_FALSE(renderer.isPolarSeries());
  EXPECT_FALSE(KRPolarGridlinesRenderer().isPolarSeries());  // no axis
}

TEST(KRPolarGridlinesRendererTest, NoCircleNoGrid) {
  // Labels larger than the chart leave a radius of 0: neither spokes nor rings.
  for (const bool radar : {false, true}) {
    SCOPED_TRACE(radar);
    PolarChartFixture f(radar, Size(40, 40));
    const auto image = f.render("polar_grid_no_room");
    EXPECT_EQ(f.radius(), 0);
    EXPECT_TRUE(pixelBox(*image, Rect(0, 0, 40, 40), polarIsBlue).isEmpty());
  }
}

}  // namespace
}  // namespace kr
