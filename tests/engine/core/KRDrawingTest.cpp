/*
 * Checks the drawing helpers by rendering into small bitmaps and reading back single pixels.
 * Untouched pixels are white, so each probe tells whether fill, stroke or nothing reached that
 * point. Most helpers share one signature (context, fill, stroke, rectangle, line width), which
 * lets tables of function pointers drive the shape and glyph tests. The remaining tests cover
 * graphics state that has to be restored, unusable input, dash patterns, the choice of text colour
 * and the layer frame helper.
 */
#include "engine/core/KRDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/animation/Layer.h"
#include "platform/animation/Transaction.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Context.h"

namespace kr {
namespace {

using plat::cg::BitmapContext;
using plat::cg::Color;
using plat::cg::ColorRef;
using plat::cg::Context;
using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;
using plat::ns::Array;
using plat::ns::Value;

using DrawFn = void (*)(Context&, const ColorRef&, const ColorRef&, const Rect&, float);

// Pixels are compared as 32-bit values with alpha in the top byte, followed by red, green and
// blue. The probes need exact matches, so they must avoid blended edge pixels.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// KR_TEST_OUTPUT_DIR is a string literal supplied by the build. It is wrapped in std::string
// because two char pointers could not be joined with +.
std::string outputPath(const std::string& name) {
  return std::string(KR_TEST_OUTPUT_DIR) + "/" + name;
}

// A probe inside and one outside each filled shape, drawn in (10, 10, 40, 40).
struct ShapeCase {
  const char* name;
  DrawFn draw;
  Point inside;
  Point outside;
};

// The rectangle spans 10 to 50 on both axes with its centre at (30, 30). The outside probes mostly
// lie within that rectangle but off the shape: for the ellipse of radius 20, (12, 12) is 18 away
// on each axis, and 18² + 18² = 648 exceeds 20² = 400.
const ShapeCase kShapes[] = {
    {"rectangle", KRDrawRectangle, {12, 12}, {8, 30}},
    {"ellipse", KRDrawEllipse, {30, 30}, {12, 12}},
    {"triangle", KRDrawTriangle, {30, 45}, {12, 12}},
    {"inverted triangle", KRDrawInvertedTriangle, {30, 15}, {12, 48}},
    {"diamond", KRDrawDiamond, {30, 30}, {12, 12}},
    {"plus", KRDrawPlus, {30, 12}, {12, 12}},
    {"cross", KRDrawCross, {30, 30}, {30, 13}},
    {"horizontal line", KRDrawHorizontalLine, {12, 30}, {30, 15}},
    {"vertical line", KRDrawVerticalLine, {30, 12}, {15, 30}},
    {"pentagon", KRDrawPentagon, {30, 30}, {12, 48}},
    {"hexagon", KRDrawHexagon, {30, 30}, {11, 11}},
};

TEST(KRDrawingTest, ShapesFillTheirPathAndNothingElse) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    BitmapContext bitmap(Size(60, 60));
    // The stroke colour is null, so a coloured probe can only come from the fill.
    c.draw(bitmap.context(), Color::redColor(), nullptr, Rect(10, 10, 40, 40), 1);
    EXPECT_EQ(bitmap.pixelAtPoint(c.inside), kRed);
    EXPECT_EQ(bitmap.pixelAtPoint(c.outside), kWhite);
    // This point lies outside the drawing rectangle for all shapes and catches paint that spills
    // over it.
    EXPECT_EQ(bitmap.pixelAtPoint({55, 55}), kWhite);
  }
}

TEST(KRDrawingTest, ShapesStrokeInTheStrokeColourAndRestoreTheState) {
  BitmapContext bitmap(Size(60, 60));
  Context& context = bitmap.context();
  context.setFillColor(Color::greenColor());
  // The width of 7 and the green fill differ from what the call below passes, so a helper that
  // leaves its own state behind is noticed.
  context.setLineWidth(7);
  const ColorRef strokeBefore = context.strokeColor();
  KRDrawRectangle(context, Color::redColor(), Color::blueColor(), Rect(10, 10, 40, 40), 4);
  EXPECT_EQ(bitmap.pixelAtPoint({10.5, 30}), kBlue);  // on the edge
  EXPECT_EQ(bitmap.pixelAtPoint({30, 30}), kRed);
  EXPECT_EQ(context.fillColor(), Color::greenColor());
  EXPECT_EQ(context.lineWidth(), 7);
  EXPECT_EQ(context.strokeColor(), strokeBefore);
  // A leftover path would be picked up by the next fill or stroke on the same context.
  EXPECT_TRUE(context.isPathEmpty());
}

TEST(KRDrawingTest, BadInputDrawsSafely) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  BitmapContext bitmap(Size(60, 60));
  Context& context = bitmap.context();
  // A width that cannot be used strokes nothing; the fill still shows.
  KRDrawRectangle(context, Color::redColor(), Color::blueColor(), Rect(10, 10, 40, 40), nan);
  // The fill begins at x = 10, so this edge pixel is red when no stroke covers it.
  EXPECT_EQ(bitmap.pixelAtPoint({10.5, 30}), kRed);
  KRDrawRectangle(context, nullptr, Color::blueColor(), Rect(10, 10, 40, 40), -3);
  // With no fill colour and a negative width the second call paints nothing, and the red of the
  // first call remains.
  EXPECT_EQ(bitmap.pixelAtPoint({10.5, 30}), kRed);
  // A negative size is turned around.
  KRDrawEllipse(context, Color::blueColor(), nullptr, Rect(50, 50, -10, -10), 1);
  // Starting at 50 with a size of -10, the ellipse covers 40 to 50 on both axes, which puts its
  // centre at (45, 45).
  EXPECT_EQ(bitmap.pixelAtPoint({45, 45}), kBlue);
  // Non-finite rectangles, an empty one and no colours at all draw nothing.
  const Rect bad[] = {{nan, 0, 10, 10}, {0, 0, INFINITY, 10}, {0, 0, 0, 0}};
  // A new bitmap is needed because the first one already carries paint.
  BitmapContext clean(Size(20, 20));
  for (const ShapeCase& c : kShapes) {
    for (const Rect& r : bad)
      c.draw(clean.context(), Color::redColor(), Color::redColor(), r, 1);
    // Here the rectangle is valid and covers the whole bitmap, so only the two null colours can
    // keep it white.
    c.draw(clean.context(), nullptr, nullptr, Rect(0, 0, 20, 20), 1);
  }
  for (double x : {1.0, 10.0, 19.0})
    EXPECT_EQ(clean.pixelAtPoint({x, 10}), kWhite);
}

TEST(KRDrawingTest, RoundedRectRoundsCornersFromRadiusOne) {
  // An empty dash list and a null one are both used in this test, and both mean a solid border.
  const auto noDashes = std::make_shared<const Array>();
  BitmapContext plain(Size(60, 60));
  KRDrawRoundedRect(plain.context(), Color::redColor(), nullptr, noDashes, Rect(10, 10, 40, 40),
                    0.5f, 1);
  EXPECT_EQ(plain.pixelAtPoint({10.5, 10.5}), kRed);  // a square corner

  BitmapContext rounded(Size(60, 60));
  KRDrawRoundedRect(rounded.context(), Color::redColor(), Color::blueColor(), nullptr,
                    Rect(10, 10, 40, 40), 10, 2);
  // With radius 10 the arc's centre is (20, 20). The point (11, 11) is about 12.7 away from it,
  // while the border of width 2 reaches out to 11, so the pixel stays white.
  EXPECT_EQ(rounded.pixelAtPoint({11, 11}), kWhite);  // cut off by the arc
  EXPECT_EQ(rounded.pixelAtPoint({30, 30}), kRed);
  EXPECT_EQ(rounded.pixelAtPoint({30, 10}), kBlue);  // the straight top edge
  // NaN radius: the plain rectangle.
  BitmapContext nanRadius(Size(60, 60));
  KRDrawRoundedRect(nanRadius.context(), Color::redColor(), nullptr, nullptr, Rect(10, 10, 40, 40),
                    std::numeric_limits<float>::quiet_NaN(), 1);
  EXPECT_EQ(nanRadius.pixelAtPoint({10.5, 10.5}), kRed);
}

TEST(KRDrawingTest, RoundedRectDashesTheBorder) {
  // The top edge starts at x = 10: a dash covers 10 to 14, a gap 14 to 18 and the next dash 18 to
  // 22. The probes at 12, 16 and 20 sit in the middle of these stretches, away from their ends.
  auto dashes = std::make_shared<const Array>(Array{Value::number(4), Value::number(4)});
  BitmapContext bitmap(Size(60, 60));
  KRDrawRoundedRect(bitmap.context(), nullptr, Color::blueColor(), dashes, Rect(10, 10, 40, 40), 0,
                    2);
  // Along the top edge, dashes and gaps alternate every 4 points.
  EXPECT_EQ(bitmap.pixelAtPoint({12, 10}), kBlue);
  EXPECT_EQ(bitmap.pixelAtPoint({16, 10}), kWhite);
  EXPECT_EQ(bitmap.pixelAtPoint({20, 10}), kBlue);
  EXPECT_TRUE(bitmap.context().lineDash().empty());  // restored
}

TEST(KRDrawingTest, SetLineDashReadsFloatValues) {
  BitmapContext bitmap(Size(4, 4));
  Context& context = bitmap.context();
  KRSetLineDash(context, std::make_shared<const Array>(
                             Array{Value::number(3.3), Value::integer(2), Value::string("1")}));
  // Entries pass through float on the way, so 3.3 comes back as the nearest float and not as the
  // double 3.3. The integer and the numeric string are converted as well.
  EXPECT_EQ(context.lineDash(), (std::vector<double>{static_cast<float>(3.3), 2, 1}));
  KRSetLineDash(context, std::make_shared<const Array>());
  EXPECT_TRUE(context.lineDash().empty());
  // A pattern is set first so that the null call has something to clear.
  KRSetLineDash(context, std::make_shared<const Array>(Array{Value::number(2)}));
  KRSetLineDash(context, nullptr);
  EXPECT_TRUE(context.lineDash().empty());
  // A pattern the context refuses is solid.
  KRSetLineDash(context, std::make_shared<const Array>(Array{Value::number(NAN)}));
  EXPECT_TRUE(context.lineDash().empty());
}

TEST(KRDrawingTest, ContrastTextColor) {
  const ColorRef& white = Color::whiteColor();
  const ColorRef& black = Color::blackColor();
  struct Case {
    const char* name;
    ColorRef background;
    ColorRef expected;
  };
  // The clear colour, a missing colour and a pattern are special cases that give black.
  // Transparency alone does not: the fresh transparent grey gives white. For the rest, brightness
  // decides, and 0.8 itself still gives white. Yellow shows that the channels do not count
  // equally, since their plain mean of about 0.67 would fall below that limit.
  const Case cases[] = {
      {"clear colour", Color::clearColor(), black},
      {"a fresh transparent grey is not the clear colour", Color::grey(0, 0), white},
      {"no colour", nullptr, black},
      {"pattern", Color::pattern(nullptr), black},
      {"white", Color::rgba(1, 1, 1), black},
      {"black", Color::rgba(0, 0, 0), white},
      {"blue", Color::blueColor(), white},
      {"grey 0.8 is inclusive", Color::grey(0.8), white},
      {"grey 0.81", Color::grey(0.81), black},
      {"yellow", Color::rgba(1, 1, 0), black},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KRContrastTextColor(c.background), c.expected);
  }
}

// Every glyph on one sheet, for a person to look at, with a few probes.
TEST(KRDrawingTest, GlyphSheet) {
  struct Glyph {
    const char* name;
    DrawFn draw;
  };
  const Glyph glyphs[] = {
      {"line", KRDrawLineIcon},
      {"step line", KRDrawStepLineIcon},
      {"step area", KRDrawStepAreaIcon},
      {"spline", KRDrawSplineIcon},
      {"area", KRDrawAreaIcon},
      {"spline area", KRDrawSplineAreaIcon},
      {"pie", KRDrawPieIcon},
      {"doughnut", KRDrawDoughnutIcon},
      {"candle", KRDrawCandleIcon},
      {"ohlc", KRDrawOHLCIcon},
      {"polar", KRDrawPolarIcon},
      {"radar", KRDrawRadarIcon},
      {"thumb grip", KRDrawThumbGrip},
      {"right arrow", KRDrawRightArrow},
      {"left arrow", KRDrawLeftArrow},
  };
  const double cell = 40;
  // The grid has 6 columns and 5 rows. The 11 shapes take cells 0 to 10 and the 15 glyphs take
  // cells 12 to 26, so adding entries to either table can run into the next group or off the
  // sheet.
  BitmapContext sheet(Size(cell * 6, cell * 5), 2);
  int i = 0;
  for (const ShapeCase& s : kShapes) {
    // The column is the remainder and the row the integer quotient of the index by 6. A margin of
    // 8 on each side leaves a 24 point square in the 40 point cell.
    const Rect r((i % 6) * cell + 8, (i / 6) * cell + 8, 24, 24);
    s.draw(sheet.context(), Color::orangeColor(), Color::blackColor(), r, 1);
    ++i;
  }
  // The glyphs start on a new row and leave cell 11 empty. The probes below use fixed cell
  // numbers, so this start and the order of the table must stay in step with them.
  i = 12;
  for (const Glyph& g : glyphs) {
    const Rect r((i % 6) * cell + 8, (i / 6) * cell + 8, 24, 24);
    g.draw(sheet.context(), Color::blueColor(), Color::redColor(), r, 2);
    ++i;
  }
  EXPECT_TRUE(sheet.savePng(outputPath("KRDrawingGlyphs.png")));

  // The pie glyph (cell 18) is filled in the fill colour; the polar glyph
  // (cell 22) is only outlined, its centre left clear.
  auto centre = [&](int index) { return Point((index % 6) * cell + 20, (index / 6) * cell + 22); };
  EXPECT_EQ(sheet.pixelAtPoint(centre(18)), kBlue);
  EXPECT_EQ(sheet.pixelAtPoint(centre(22)), kWhite);
  // The polar square starts at x = 168, so this probe at 169.2 hits the left part of the outline.
  // The blue shows that this glyph draws its outline in the fill colour argument.
  EXPECT_EQ(sheet.pixelAtPoint({(22 % 6) * cell + 9.2, (22 / 6) * cell + 20}), kBlue);
  // The area glyph strokes in the stroke colour along its bottom edge.
  EXPECT_EQ(sheet.pixelAtPoint({(16 % 6) * cell + 20, (16 / 6) * cell + 32}), kRed);
}

TEST(KRDrawingTest, SetLayerFrameWithoutAnimation) {
  auto layer = std::make_shared<plat::ca::Layer>();
  // The depth is compared with its earlier value and not with zero, so the check also holds if a
  // transaction is already open.
  const std::size_t depth = plat::ca::Transaction::depth();
  KRSetLayerFrameWithoutAnimation(*layer, Rect(10, 20, 30, 40));
  EXPECT_EQ(layer->frame(), Rect(10, 20, 30, 40));
  EXPECT_EQ(plat::ca::Transaction::depth(), depth);  // its transaction is closed
  EXPECT_FALSE(plat::ca::Transaction::disableActions());
  const auto& actions = layer->actions();
  // The exact count matters: an additional key would silence the implicit action of another
  // property as well.
  ASSERT_EQ(actions.size(), 5u);
  for (const char* key : {"onOrderIn", "onOrderOut", "sublayers", "contents", "bounds"}) {
    SCOPED_TRACE(key);
    // This stops the test before find could return the end iterator, which must not be
    // dereferenced.
    ASSERT_TRUE(actions.count(key));
    EXPECT_TRUE(std::any_cast<Value>(actions.find(key)->second).isNull());
  }
  // A frame with a NaN coordinate is refused as a whole, and the earlier frame stays.
  KRSetLayerFrameWithoutAnimation(*layer, Rect(std::nan(""), 0, 5, 5));
  EXPECT_EQ(layer->frame(), Rect(10, 20, 30, 40));
}

}  // namespace
}  // namespace kr
