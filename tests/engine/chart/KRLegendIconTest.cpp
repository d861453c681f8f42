/*
 * Draws single legend icons straight into bitmaps, with no chart or view around them, and checks a
 * few pixels of the result. Each icon is given its series, colours and rectangle first and is then
 * asked to draw, since drawing works from the values held at that moment. The series carries the
 * icon type, and a pixel that is still white means nothing was painted there.
 */
#include "engine/chart/KRLegendIcon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/series/KRSeries.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Screen.h"

namespace kr {
namespace {

using plat::cg::BitmapContext;
using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

std::shared_ptr<KRSeries> seriesWithIcon(KRLegendIconType type) {
  auto series = std::make_shared<KRSeries>();
  series->setLegendIcon(type);
  return series;
}

// An icon drawing into (10, 10, 40, 40) of a 60 x 60 tile, with a probe
// inside and one outside its shape.
struct IconCase {
  KRLegendIconType type;
  // Both probes count from the tile's corner, so the tile's origin is added before the sheet is
  // read.
  Point inside;
  Point outside;
};

// The outside probes are chosen to tell similar shapes apart. For the circle, centre (30, 30) and
// radius 20, the point (12, 12) is about 25.5 away and stays white, while the rectangle covers
// that same point.
const IconCase kIcons[] = {
    {KRLegendIconType::Rectangle, {12, 12}, {8, 30}},
    {KRLegendIconType::HorizontalLine, {12, 30}, {30, 15}},
    {KRLegendIconType::Circle, {30, 30}, {12, 12}},
    {KRLegendIconType::Diamond, {30, 30}, {12, 12}},
    {KRLegendIconType::Pentagon, {30, 30}, {12, 48}},
    {KRLegendIconType::Triangle, {30, 45}, {12, 12}},
    {KRLegendIconType::InvertedTriangle, {30, 15}, {12, 48}},
    {KRLegendIconType::Cross, {30, 30}, {30, 13}},
    {KRLegendIconType::Plus, {30, 12}, {12, 12}},
    {KRLegendIconType::VerticalLine, {30, 12}, {15, 30}},
    {KRLegendIconType::Hexagon, {30, 30}, {11, 11}},
};

TEST(KRLegendIconTest, EachIconTypeDrawsItsShapeInTheFillColour) {
  constexpr int kColumns = 4;
  // Three rows of four give 12 tiles: the 11 shapes of the table and the empty icon. A further
  // shape needs a fourth row.
  BitmapContext sheet(Size(60 * kColumns, 60 * 3));
  int tile = 0;
  // Tiles run row by row: tile 5 is column 1, row 1, so its origin is (60, 60).
  auto origin = [](int t) { return Point(60.0 * (t % kColumns), 60.0 * (t / kColumns)); };
  for (const IconCase& c : kIcons) {
    KRLegendIcon icon;
    icon.setSeries(seriesWithIcon(c.type));
    icon.setIconFillColor(Color::redColor());
    const Point o = origin(tile++);
    icon.setIconRect(Rect(o.x + 10, o.y + 10, 40, 40));
    icon.drawInContext(sheet.context());
  }
  // The last tile: no icon.
  KRLegendIcon none;
  none.setSeries(seriesWithIcon(KRLegendIconType::None));
  none.setIconFillColor(Color::redColor());
  const Point last = origin(tile);
  none.setIconRect(Rect(last.x + 10, last.y + 10, 40, 40));
  none.drawInContext(sheet.context());
  sheet.savePng(std::string(KR_TEST_OUTPUT_DIR) + "/krlegend_icons.png");

  // The second pass must visit the tiles in the drawing order. Reading starts after all the icons
  // are drawn, so a later icon that spilled onto a neighbour's probe would show up.
  tile = 0;
  for (const IconCase& c : kIcons) {
    SCOPED_TRACE(static_cast<int>(c.type));
    const Point o = origin(tile++);
    EXPECT_EQ(sheet.pixelAtPoint(Point(o.x + c.inside.x, o.y + c.inside.y)), kRed);
    EXPECT_EQ(sheet.pixelAtPoint(Point(o.x + c.outside.x, o.y + c.outside.y)), kWhite);
  }
  EXPECT_EQ(sheet.pixelAtPoint(Point(last.x + 30, last.y + 30)), kWhite);
}

TEST(KRLegendIconTest, WithoutABorderColourTheIconIsFilledNotOutlined) {
  KRLegendIcon icon;
  icon.setSeries(seriesWithIcon(KRLegendIconType::Rectangle));
  icon.setIconFillColor(Color::redColor());
  icon.setIconRect(Rect(10, 10, 40, 40));
  icon.setIconBorderWidth(4);
  BitmapContext filled(Size(60, 60));
  icon.drawInContext(filled.context());
  EXPECT_EQ(filled.pixelAtPoint(Point(10.5, 30)), kRed);
  // An outline 4 wide and centred on the edge at x 10 would cover x 8 to 12. White at 8.5
  // therefore shows that the border width alone draws no outline.
  EXPECT_EQ(filled.pixelAtPoint(Point(8.5, 30)), kWhite);

  icon.setIconBorderColor(Color::blueColor());
  BitmapContext outlined(Size(60, 60));
  icon.drawInContext(outlined.context());
  // The same kind of point inside the edge is now blue, so the border is painted over the fill and
  // not under it.
  EXPECT_EQ(outlined.pixelAtPoint(Point(10.5, 30)), kBlue);
  EXPECT_EQ(outlined.pixelAtPoint(Point(30, 30)), kRed);
}

TEST(KRLegendIconTest, NothingIsDrawnForBadInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::shared_ptr<KRSeries> series;
    Rect rect;
  };
  const Case cases[] = {
      {"no series", nullptr, Rect(10, 10, 40, 40)},
      {"type outside the enumeration", seriesWithIcon(static_cast<KRLegendIconType>(13)),
       Rect(10, 10, 40, 40)},
      {"negative type", seriesWithIcon(static_cast<KRLegendIconType>(-1)), Rect(10, 10, 40, 40)},
      // A plain series is of no kind with a glyph.
      {"series kind without glyph", seriesWithIcon(KRLegendIconType::SeriesType),
       Rect(10, 10, 40, 40)},
      {"empty rectangle", seriesWithIcon(KRLegendIconType::Rectangle), Rect(30, 30, 0, 0)},
      {"rectangle not a number", seriesWithIcon(KRLegendIconType::Rectangle),
       Rect(nan, 10, 40, 40)},
      {"infinite rectangle", seriesWithIcon(KRLegendIconType::Rectangle),
       Rect(10, 10, std::numeric_limits<double>::infinity(), 40)},
  };
  // Fill and border are both red and the border has a width, so a shape drawn by either step would
  // colour a probe.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KRLegendIcon icon;
    icon.setSeries(c.series);
    icon.setIconFillColor(Color::redColor());
    icon.setIconBorderColor(Color::redColor());
    icon.setIconBorderWidth(2);
    icon.setIconRect(c.rect);
    BitmapContext bitmap(Size(60, 60));
    icon.drawInContext(bitmap.context());
    // The centre also catches the empty rectangle at (30, 30), where an outline 2 wide could still
    // leave a dot.
    for (const Point p : {Point(30, 30), Point(12, 12), Point(30, 11)}) {
      EXPECT_EQ(bitmap.pixelAtPoint(p), kWhite);
    }
  }
}

TEST(KRLegendIconTest, DrawsAtTheScreenScale) {
  auto& screen = plat::ui::Screen::main();
  // The screen is shared by the whole process, so it is reset before and after; a scale left at 3
  // would reach later tests.
  screen.reset();
  KRLegendIcon icon;
  EXPECT_EQ(icon.contentsScale(), screen.scale());
  screen.setScale(3);
  BitmapContext bitmap(Size(10, 10));
  // The scale changed after the icon was made, so drawing has to read the screen's scale again.
  icon.drawInContext(bitmap.context());
  EXPECT_EQ(icon.contentsScale(), 3);
  screen.reset();
}

}  // namespace
}  // namespace kr
