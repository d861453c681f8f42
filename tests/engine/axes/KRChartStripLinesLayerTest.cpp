/*
 * Draws strip lines, the coloured bands of an axis, in a small chart and reads pixels back to
 * check where fills, borders and labels land. The drawing cases build a StripChart, give its axes
 * lines, call render and probe the image; at turns axis values into window points and relies on
 * the layout done by render. The band fills are light, so dark pixels stand for text or borders.
 * One case watches the layer's needsDisplay flag instead, which has to be cleared by a render
 * before the next change can be told from the last.
 */
#include "engine/axes/KRChartStripLinesLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRChartDateTimeStripLine.h"
#include "engine/axes/KRChartNumericalStripLine.h"
#include "engine/axes/KRDateTimeAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/axes/KRStripLineLabelStyle.h"
#include "engine/chart/KRChart.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using plat::ns::Value;

// Packed as alpha, red, green, blue from the top byte down. A channel of 0.9 is 229.5 of 255 and
// rounds up to 0xe6.
constexpr std::uint32_t kStripWhite = 0xffffffff;
constexpr std::uint32_t kStripPink = 0xffffcccc;   // rgba(1, 0.8, 0.8)
constexpr std::uint32_t kStripBlue = 0xffcce6ff;   // rgba(0.8, 0.9, 1)
constexpr std::uint32_t kStripGreen = 0xff99e699;  // rgba(0.6, 0.9, 0.6)

// Dark means mostly opaque with a channel sum below 288. Pink sums to 663 and stays well clear,
// but pure red sums to 255 and would count, so red bands don't suit the dark counts.
bool stripIsDark(std::uint32_t pixel) {
  const int r = (pixel >> 16) & 0xff;
  const int g = (pixel >> 8) & 0xff;
  const int b = pixel & 0xff;
  return (pixel >> 24) > 0x80 && r + g + b < 3 * 0x60;
}

// Samples the centre of each one-point cell, starting at the rect's own origin. A rect of 24 by 20
// gives 480 samples, and an empty one gives 0.
int stripDarkCount(const plat::cg::Image& image, const Rect& rect) {
  int count = 0;
  for (double y = rect.origin.y; y < rect.maxY(); y += 1) {
    for (double x = rect.origin.x; x < rect.maxX(); x += 1) {
      if (stripIsDark(image.pixelAtPoint(Point(x + 0.5, y + 0.5)))) ++count;
    }
  }
  return count;
}

// A chart with numerical axes 0..100 without grid lines, in a window.
struct StripChart {
  // The chart fills the window from (0, 0), so chart and window coordinates agree, which at
  // depends on. Fixed limits keep the bands from moving the range, and without grid lines the plot
  // stays plain white between bands.
  StripChart() : window(std::make_shared<plat::ui::Window>(Rect(0, 0, 360, 260))) {
    chart = KRChart::make(Rect(0, 0, 360, 260));
    chart->setBackgroundColor(Color::whiteColor());
    x = KRNumericalAxis::make();
    y = KRNumericalAxis::make();
    for (const auto& axis : {x, y}) {
      axis->setMinimum(Value::number(0));
      axis->setMaximum(Value::number(100));
      axis->setShowMajorGridLines(false);
      axis->labelStyle()->setColor(Color::blackColor());
      axis->axisLineStyle()->setLineColor(Color::blackColor());
    }
    chart->setPrimaryAxis(x);
    chart->setSecondaryAxis(y);
    window->addSubview(chart);
    window->makeKeyAndVisible();
  }

  std::shared_ptr<plat::cg::Image> render(const std::string& name) {
    // Asks for a layout pass even if nothing else did, since the bands are placed again during
    // layout.
    chart->setNeedsLayout();
    auto image = window->snapshot();
    // A failed snapshot is returned as null, so tests that read pixels assert on the image first.
    if (image) image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/" + name + ".png");
    // The snapshot leaves the layers it drew straight in marked; the next turn displays them.
    loop->runUntilIdle();
    return image;
  }

  // A point of the plot at axis values, in window coordinates.
  Point at(double xValue, double yValue) const {
    // pointForValue counts from the plot's corner, so the clip rect's origin is added. On the
    // vertical axis value 0 is at the bottom, so a larger value gives a smaller y.
    const Rect plot = chart->seriesClipRect();
    return Point(plot.origin.x + x->pointForValue(xValue),
                 plot.origin.y + y->pointForValue(yValue));
  }

  // Members are built in this order and destroyed in reverse, so the loop is in place before the
  // window and the chart exist and outlives both.
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window;
  std::shared_ptr<KRChart> chart;
  std::shared_ptr<KRNumericalAxis> x;
  std::shared_ptr<KRNumericalAxis> y;
};

// Start and width are in axis units, not points. The line belongs to no axis until a test adds it
// to one.
std::shared_ptr<KRChartNumericalStripLine> stripBand(double start, double width,
                                                     plat::cg::ColorRef color) {
  auto l = KRChartNumericalStripLine::make();
  l->setStart(start);
  l->setWidth(width);
  l->setBackgroundColor(std::move(color));
  return l;
}

TEST(KRChartStripLinesLayerTest, TheChartsLayer) {
  plat::ns::ScopedVirtualRunLoop loop;
  const auto chart = KRChart::make(Rect(0, 0, 200, 100));
  // The cast gives null for a layer of another class, which the assertion turns into a stop before
  // the pointer is used.
  const auto layer = std::dynamic_pointer_cast<KRChartStripLinesLayer>(chart->stripLinesLayer());
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->chart(), chart);
  EXPECT_EQ(layer->zPosition(), 0);
  EXPECT_TRUE(layer->needsDisplayOnBoundsChange());
  ASSERT_FALSE(chart->chartSublayers().empty());
  EXPECT_EQ(chart->chartSublayers().front(), layer);  // beneath the series
}

TEST(KRChartStripLinesLayerTest, RendersBandsAndLabels) {
  StripChart f;
  // Starts at 10 and repeats every 30 up to the limit of 100, so the starts are 10, 40 and 70.
  const auto columns = stripBand(10, 10, Color::rgba(1, 0.8, 0.8));
  columns->setRepeatEvery(30);
  columns->setText("Column");
  f.x->addStripLine(columns);
  const auto row = stripBand(60, 15, Color::rgba(0.8, 0.9, 1));
  row->setText("Row");
  row->labelStyle()->setHorizontalAlignment(KRStripLineLabelAlignment::Start);
  f.y->addStripLine(row);
  const auto segment = stripBand(85, 10, Color::rgba(0.6, 0.9, 0.6));
  // Limits the band to a stretch of the other axis: it spans 85..95 across and only 20..40
  // upwards.
  segment->setEnableSegmentStripLine(true);
  segment->setSegmentStartValue(Value::number(20));
  segment->setSegmentEndValue(Value::number(40));
  segment->setBorderColor(Color::blackColor());
  segment->setBorderWidth(1);
  segment->setCornerRadius(4);
  segment->setBorderDashes(
      std::make_shared<plat::ns::Array>(plat::ns::Array{Value::number(3), Value::number(2)}));
  f.x->addStripLine(segment);

  const auto image = f.render("strip_lines_bands");
  ASSERT_TRUE(image);
  // Bands follow the axes: 10..20, 40..50, 70..80 across the whole height.
  EXPECT_EQ(columns->stripRects().size(), 3u);  // the next start, 100, is the limit
  // The probes keep near the band edges or away from mid-height, as the centred label text would
  // change the colour read.
  EXPECT_EQ(image->pixelAtPoint(f.at(12, 5)), kStripPink);
  EXPECT_EQ(image->pixelAtPoint(f.at(48, 95)), kStripPink);
  EXPECT_EQ(image->pixelAtPoint(f.at(78, 30)), kStripPink);
  EXPECT_EQ(image->pixelAtPoint(f.at(30, 30)), kStripWhite);
  // The row band 60..75 across the whole width; drawn after the columns.
  EXPECT_EQ(image->pixelAtPoint(f.at(30, 62)), kStripBlue);
  // Value 15 lies in the first column and 62 in the row, so this pixel is covered by both and
  // shows which one is on top.
  EXPECT_EQ(image->pixelAtPoint(f.at(15, 62)), kStripBlue);
  // The segment band only between 20 and 40 on the vertical axis.
  EXPECT_EQ(image->pixelAtPoint(f.at(90, 30)), kStripGreen);
  EXPECT_EQ(image->pixelAtPoint(f.at(90, 50)), kStripWhite);
  EXPECT_EQ(image->pixelAtPoint(f.at(90, 10)), kStripWhite);
  // Its dashed border: dark pixels along its left edge, with gaps.
  const Point edgeTop = f.at(85, 40);
  const Point edgeBottom = f.at(85, 20);
  // The probed strip is 2 points wide and straddles the edge. Cutting 5 points off each end leaves
  // out the corners, which are rounded with a radius of 4.
  const int border =
      stripDarkCount(*image, Rect(edgeTop.x - 1, edgeTop.y + 5, 2, edgeBottom.y - edgeTop.y - 10));
  EXPECT_GT(border, 4);
  EXPECT_LT(border, 2 * (edgeBottom.y - edgeTop.y - 10));

  // Labels: centred in every column band, at the start of the row band.
  const Point c1 = f.at(15, 50);
  // Only a minimum is asked for, since the exact number of dark pixels depends on how the font is
  // drawn.
  EXPECT_GT(stripDarkCount(*image, Rect(c1.x - 12, c1.y - 10, 24, 20)), 5);
  const Point r1 = f.at(0, 67.5);
  EXPECT_GT(stripDarkCount(*image, Rect(r1.x, r1.y - 8, 25, 16)), 5);
  // Starts at the middle of the plot, where the right half of the text would be if the row's label
  // were centred.
  EXPECT_EQ(stripDarkCount(*image, Rect(f.at(50, 67.5).x, r1.y - 8, 25, 16)), 0);
}

TEST(KRChartStripLinesLayerTest, RendersRotatedAndAlignedLabels) {
  StripChart f;
  const auto rotated = stripBand(20, 20, Color::rgba(1, 0.8, 0.8));
  rotated->setText("Turned label");
  // In degrees, so the text makes a quarter turn.
  rotated->labelStyle()->setAngle(90);
  f.x->addStripLine(rotated);
  const auto corner = stripBand(60, 30, Color::rgba(0.8, 0.9, 1));
  corner->setText("End");
  corner->labelStyle()->setHorizontalAlignment(KRStripLineLabelAlignment::End);
  // End on the vertical means the bottom of the plot, as the probes around value 0 below show.
  corner->labelStyle()->setVerticalAlignment(KRStripLineLabelAlignment::End);
  corner->labelStyle()->setBackgroundColor(Color::rgba(1, 1, 0.6));
  corner->labelStyle()->setBorderColor(Color::blackColor());
  f.x->addStripLine(corner);
  const auto image = f.render("strip_lines_labels");
  ASSERT_TRUE(image);

  // Turned: the text runs down the band's middle, taller than it is wide.
  const Point mid = f.at(30, 50);
  const int inColumn = stripDarkCount(*image, Rect(mid.x - 8, mid.y - 40, 16, 80));
  EXPECT_GT(inColumn, 20);
  // Covers 40 to 15 points left of the band's middle, where the front of the text would reach if
  // it were not turned.
  EXPECT_EQ(stripDarkCount(*image, Rect(mid.x - 40, mid.y - 5, 25, 10)), 0);
  // End-aligned: in the bottom right corner of its band, on its background.
  const Point corner90 = f.at(90, 0);
  EXPECT_GT(stripDarkCount(*image, Rect(corner90.x - 30, corner90.y - 16, 30, 16)), 5);
  int background = 0;
  for (double py = corner90.y - 16; py < corner90.y; py += 1) {
    for (double px = corner90.x - 30; px < corner90.x; px += 1) {
      // The label background of (1, 1, 0.6) as a packed pixel, 0.6 of 255 being 0x99. Pixels
      // blended with text or border don't match.
      if (image->pixelAtPoint(Point(px + 0.5, py + 0.5)) == 0xffffff99u) ++background;
    }
  }
  EXPECT_GT(background, 30);
  // The opposite corner, at the top left of the band 60..90, has to be free of text.
  EXPECT_EQ(stripDarkCount(*image, Rect(f.at(62, 0).x, f.at(0, 90).y, 20, 20)), 0);
}

TEST(KRChartStripLinesLayerTest, RendersDateTimeBands) {
  StripChart f;
  const auto axis = KRDateTimeAxis::make();
  // Midnight UTC on 1 January 2024. That is a leap year, so 365 days on is 31 December, and the
  // band that would start in January 2025 is out of range.
  constexpr double jan1 = 1704067200;
  axis->setMinimum(Value::date(jan1));
  axis->setMaximum(Value::date(jan1 + 365 * 86400.0));
  axis->setShowMajorGridLines(false);
  axis->labelStyle()->setColor(Color::blackColor());
  // Takes the place of f.x, so at no longer fits horizontally and the probes below work out x from
  // the new axis.
  f.chart->setPrimaryAxis(axis);
  const auto months = KRChartDateTimeStripLine::make();
  months->setStart(plat::ns::Date(jan1));
  months->setWidth(1);
  months->setWidthType(KRDateTimeIntervalType::Months);
  months->setRepeatEvery(2);
  months->setRepeatEveryType(KRDateTimeIntervalType::Months);
  months->setBackgroundColor(Color::rgba(0.6, 0.9, 0.6));
  months->setText("M");
  axis->addStripLine(months);
  const auto image = f.render("strip_lines_dates");
  ASSERT_TRUE(image);
  // January, March, May, July, September, November.
  EXPECT_EQ(months->stripRects().size(), 6u);
  const Rect plot = f.chart->seriesClipRect();
  const double feb10 = plot.origin.x + axis->pointForValue(jan1 + 40 * 86400.0);
  const double mar10 = plot.origin.x + axis->pointForValue(jan1 + 69 * 86400.0);
  // Day 40 is 10 February, in a gap. Day 69 is 10 March, as January and February have 60 days
  // together. Both probes stay 5 points below the top, away from the centred labels.
  EXPECT_EQ(image->pixelAtPoint(Point(feb10, plot.origin.y + 5)), kStripWhite);
  EXPECT_EQ(image->pixelAtPoint(Point(mar10, plot.origin.y + 5)), kStripGreen);
}

TEST(KRChartStripLinesLayerTest, ChangesReachTheChart) {
  StripChart f;
  const auto l = stripBand(10, 10, Color::rgba(1, 0.8, 0.8));
  f.x->addStripLine(l);
  f.render("strip_lines_keys");
  const auto& layer = f.chart->stripLinesLayer();
  // If the flag were still set here, the checks below would pass without any change having reached
  // the layer.
  ASSERT_FALSE(layer->needsDisplay());
  // A copy, because the rects are compared with new ones after the line has changed.
  const auto before = l->stripRects();

  // Appearance: a redisplay, no new bands.
  l->setBackgroundColor(Color::rgba(0.8, 0.9, 1));
  EXPECT_TRUE(layer->needsDisplay());
  f.render("strip_lines_keys");
  // The style is an object of its own, so its change has to pass through the line to reach the
  // layer.
  l->labelStyle()->setAngle(45);
  EXPECT_TRUE(layer->needsDisplay());
  f.render("strip_lines_keys");

  // Geometry: new bands at once, and a redisplay.
  l->setWidth(20);
  EXPECT_TRUE(layer->needsDisplay());
  // Read without a render in between, so the new width must have been worked out in the setter's
  // call.
  ASSERT_EQ(l->stripRects().size(), 1u);
  EXPECT_NEAR(l->stripRects()[0].size.width, 2 * before[0].size.width, 1e-6);

  // Zooming moves the bands at the next layout pass.
  f.render("strip_lines_keys");
  const Rect unzoomed = l->stripRects()[0];
  // Half of the range now fills the same plot width, so the band's 20 units cover twice as many
  // points.
  f.x->setZoomFactor(0.5);
  f.render("strip_lines_zoomed");
  ASSERT_EQ(l->stripRects().size(), 1u);
  EXPECT_NEAR(l->stripRects()[0].size.width, 2 * unzoomed.size.width, 1e-6);

  // Removing and clearing let the line go and redisplay.
  f.render("strip_lines_keys");
  f.x->removeStripLine(l);
  EXPECT_FALSE(l->axis());
  EXPECT_TRUE(f.x->stripLines().empty());
  EXPECT_TRUE(layer->needsDisplay());
  f.render("strip_lines_keys");
  l->setBackgroundColor(Color::redColor());  // a free line requests nothing
  EXPECT_FALSE(layer->needsDisplay());

  f.x->addStripLine(l);
  // A second add of the same line and an add of null leave the list as it was, so one entry
  // remains.
  f.x->addStripLine(l);  // once only
  f.x->addStripLine(nullptr);
  EXPECT_EQ(f.x->stripLines().size(), 1u);
  // Added to another axis, it leaves the first.
  f.y->addStripLine(l);
  EXPECT_TRUE(f.x->stripLines().empty());
  EXPECT_EQ(l->axis(), f.y);
  f.y->clearStripLines();
  EXPECT_FALSE(l->axis());
  EXPECT_TRUE(f.y->stripLines().empty());
}

TEST(KRChartStripLinesLayerTest, NothingInAnAccumulationChart) {
  StripChart f;
  // Covers the whole horizontal range, so the probe at (50, 50) is inside the band.
  const auto l = stripBand(0, 100, Color::redColor());
  f.x->addStripLine(l);
  f.render("strip_lines_accumulation_before");
  // Shows that there is a band to draw, so the empty image below is not due to a line without
  // rects.
  ASSERT_EQ(l->stripRects().size(), 1u);
  const auto image = plat::cg::Image::create(plat::cg::Size(360, 260));
  ASSERT_TRUE(image);
  f.chart->setAreaType(KRChartAreaType::Accumulation);
  {
    // The context lives only in this block and is gone before the pixels are read.
    plat::cg::Context context(image);
    f.chart->stripLinesLayer()->drawInContext(context);
  }
  // The top byte is alpha, and 0 means that nothing was painted here.
  EXPECT_EQ(image->pixelAtPoint(Point(50, 50)) >> 24, 0u);
  // The same image and line are used again with no render between, so only the area type differs
  // from the empty drawing.
  f.chart->setAreaType(KRChartAreaType::Cartesian);
  {
    plat::cg::Context context(image);
    f.chart->stripLinesLayer()->drawInContext(context);
  }
  EXPECT_EQ(image->pixelAtPoint(Point(50, 50)), 0xffff0000u);
}

}  // namespace
}  // namespace kr
