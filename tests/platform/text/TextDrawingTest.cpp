/*
 * Draws short texts into small white images and checks where the ink lands and what colour it has.
 * The usual path is to make a canvas, draw through a Context that lives in an inner block, then
 * scan the pixels with inkBox and compare the result with a box built from measureText and the
 * font's metrics. Expected positions are in points, so the same numbers hold at any image scale.
 * Many tests also write their image as a PNG to look at, but no test compares those files. The
 * last tests cover input that must leave the canvas white, and drawing through the current
 * context.
 */
#include "platform/text/TextDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/text/Font.h"

namespace plat::text {
namespace {

using cg::Color;
using cg::Context;
using cg::Image;
using cg::Point;
using cg::Rect;
using cg::Size;
using cg::TextAlignment;

// The white background is a precondition of inkBox, which takes each pixel that is not white for
// ink.
std::shared_ptr<Image> canvas(double scale = 1) {
  return Image::create(Size(200, 100), scale, Image::Background::White);
}

void save(const Image& image, const std::string& name) {
  // KR_TEST_OUTPUT_DIR has to be defined by the build as a string, and tests that save under the
  // same name overwrite each other's image.
  image.writePng(std::string(KR_TEST_OUTPUT_DIR) + "/text-" + name + ".png");
}

// The box (in points) of the pixels that are not white: where ink landed.
std::optional<Rect> inkBox(const Image& image) {
  // The minimums start past the last pixel and the maximums at -1, so the first ink pixel sets all
  // four, and a maxX still at -1 means that there was no ink.
  int minX = image.pixelWidth(), minY = image.pixelHeight(), maxX = -1, maxY = -1;
  for (int y = 0; y < image.pixelHeight(); ++y) {
    for (int x = 0; x < image.pixelWidth(); ++x) {
      // The mask drops the alpha byte, so only the colour counts. Faint antialiased edge pixels
      // are ink too.
      if ((image.pixelAt(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
      minX = std::min(minX, x);
      minY = std::min(minY, y);
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return std::nullopt;
  const double s = image.scale();
  // The maximums are the last inked pixels themselves, hence the + 1. One inked pixel at x = 5 in
  // an image of scale 2 gives a box that starts at 2.5 and is 0.5 wide.
  return Rect(minX / s, minY / s, (maxX + 1 - minX) / s, (maxY + 1 - minY) / s);
}

// `inner` lies within `outer` grown by `slack` on every side.
::testing::AssertionResult within(const Rect& inner, const Rect& outer, double slack = 1) {
  // The slack leaves room for antialiased edges and glyphs that reach slightly past their advance
  // box. A blank image never gets here, because the callers first assert that there is ink.
  if (inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
      inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "ink (" << inner.minX() << ", " << inner.minY() << ", " << inner.width() << ", "
         << inner.height() << ") outside (" << outer.minX() << ", " << outer.minY() << ", "
         << outer.width() << ", " << outer.height() << ")";
}

FontRef font24() {
  return Font::named("Helvetica neue", 24);
}

TEST(TextDrawingTest, AtAPointTheLineBoxHangsBelowAndRightOfIt) {
  // The expectations are the same for both scales, because inkBox divides pixels by the scale.
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    auto image = canvas(scale);
    {
      // The context ends with this block, so drawing is over before the image is saved and
      // scanned.
      Context ctx(image);
      drawText(ctx, "Hello", Point(10, 20), font24().get(), nullptr);
    }
    save(*image, scale == 1 ? "at-point" : "at-point@2x");
    Size size = measureText("Hello", font24().get());
    std::optional<Rect> ink = inkBox(*image);
    ASSERT_TRUE(ink);
    EXPECT_TRUE(within(*ink, Rect(Point(10, 20), size)));
    // "Hello" has no descender: its ink stops at the baseline, and its capitals reach most of the
    // way up to the line's top.
    EXPECT_NEAR(ink->maxY(), 20 + font24()->ascender(), 1.5);  // round letters overshoot
    // Guards against text that is too small or too low: with an ascent near 21.7 points, the ink
    // has to begin less than about 7.6 points below the top of the line.
    EXPECT_LT(ink->minY(), 20 + font24()->ascender() * 0.35);
    EXPECT_NEAR(ink->minX(), 10 + 2, 1.5);  // H's left side bearing
    // No colour draws black.
    std::uint32_t darkest = 0xFFFFFFFF;
    // On opaque pixels the top byte is 0xFF throughout, so the smallest packed value can only be
    // 0xFF000000 if some pixel is fully black.
    for (int y = 0; y < image->pixelHeight(); ++y)
      for (int x = 0; x < image->pixelWidth(); ++x)
        darkest = std::min(darkest, image->pixelAt(x, y));
    EXPECT_EQ(darkest, 0xFF000000u);
  }
}

TEST(TextDrawingTest, InARectEachAlignmentPlacesTheLine) {
  const Rect box(10, 10, 180, 80);
  // Measured without a width, so it is the natural width of the line, from which the centred and
  // right-aligned left edges are worked out.
  const double textWidth = measureText("Hi", font24().get()).width;
  struct Case {
    TextAlignment alignment;
    const char* name;
    double lineLeft;
  } cases[] = {
      {TextAlignment::Left, "left", box.minX()},
      {TextAlignment::Natural, "natural", box.minX()},
      {TextAlignment::Justified, "justified", box.minX()},  // a last line is not stretched
      {TextAlignment::Center, "center", box.midX() - textWidth / 2},
      {TextAlignment::Right, "right", box.maxX() - textWidth},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = canvas();
    {
      Context ctx(image);
      drawText(ctx, "Hi", box, font24().get(), Color::blueColor().get(), c.alignment);
    }
    save(*image, std::string("rect-") + c.name);
    std::optional<Rect> ink = inkBox(*image);
    ASSERT_TRUE(ink);
    EXPECT_TRUE(within(*ink, Rect(c.lineLeft, box.minY(), textWidth, font24()->lineHeight())));
    // Being within the line box would also hold for a mere speck of ink, so a minimum width is
    // asked for as well.
    EXPECT_GT(ink->width(), textWidth * 0.6);
  }
}

TEST(TextDrawingTest, InARectTextWrapsAndLinesThatDoNotFitAreLeftOut) {
  FontRef f = Font::named("Helvetica neue", 16);
  const std::string text = "wrap these words";
  // Room for the first two words and 2 points to spare, which is too little for the third word.
  // The text therefore wraps into exactly two lines, and the assertion below stops the test if it
  // does not, since the later checks count on it.
  const double width = measureText("wrap these", f.get()).width + 2;
  const Size wrapped = measureText(text, f.get(), width, TextAlignment::Left);
  ASSERT_NEAR(wrapped.height, 2 * f->lineHeight(), 1e-9);

  auto all = canvas();
  {
    Context ctx(all);
    drawText(ctx, text, Rect(Point(5, 5), wrapped), f.get(), nullptr, TextAlignment::Left);
  }
  save(*all, "rect-wrapped");
  std::optional<Rect> ink = inkBox(*all);
  ASSERT_TRUE(ink);
  EXPECT_TRUE(within(*ink, Rect(Point(5, 5), wrapped)));
  // The first line ends at 5 + lineHeight, so ink half an ascent below that can only belong to the
  // second line.
  EXPECT_GT(ink->maxY(), 5 + f->lineHeight() + f->ascender() * 0.5);  // the second line is there

  auto cut = canvas();
  {
    Context ctx(cut);
    // One and a half lines high: the second line would fit only in part, and it is expected to be
    // missing entirely, not cut through the middle.
    drawText(ctx, text, Rect(5, 5, width, 1.5 * f->lineHeight()), f.get(), nullptr,
             TextAlignment::Left);
  }
  save(*cut, "rect-cut");
  ink = inkBox(*cut);
  ASSERT_TRUE(ink);
  EXPECT_LT(ink->maxY(), 5 + f->lineHeight() + 1);  // the first line, descenders and all
}

TEST(TextDrawingTest, RotatingTheContextRotatesTheText) {
  auto image = Image::create(Size(100, 200), 1, Image::Background::White);
  const Size size = measureText("Rotated", font24().get());
  {
    Context ctx(image);
    // The order matters: moving first and turning second makes (60, 10) the pivot. A text point
    // (x, y) then lands at (60 - y, 10 + x), which gives the box checked below.
    ctx.translateCTM(60, 10);
    ctx.rotateCTM(std::numbers::pi / 2);  // clockwise: the text runs down the page
    drawText(ctx, "Rotated", Point(0, 0), font24().get(), Color::redColor().get());
  }
  save(*image, "rotated");
  std::optional<Rect> ink = inkBox(*image);
  ASSERT_TRUE(ink);
  // The line box (0, 0, w, h) turned a quarter clockwise about (60, 10).
  EXPECT_TRUE(within(*ink, Rect(60 - size.height, 10, size.height, size.width)));
  // Together these two show that the long side of the text now runs vertically.
  EXPECT_GT(ink->height(), size.width * 0.8);
  EXPECT_LT(ink->width(), size.height);
}

TEST(TextDrawingTest, ColourAndContextAlphaApply) {
  auto image = canvas();
  {
    Context ctx(image);
    ctx.setAlpha(0.5);
    drawText(ctx, "\xE2\x96\x88\xE2\x96\x88", Point(10, 10), font24().get(),
             Color::redColor().get());  // full blocks: solid ink to sample
  }
  save(*image, "alpha");
  std::optional<Rect> ink = inkBox(*image);
  ASSERT_TRUE(ink);
  // The centre of two full blocks is solid ink, away from antialiased edges. In the checks below
  // the shift binds tighter than the mask, so p >> 8 & 0xFF is the green byte.
  const std::uint32_t p = image->pixelAtPoint(ink->center());
  EXPECT_EQ(p >> 16 & 0xFF, 0xFFu);
  // Half of white's 255 shows through in green and blue, about 128 or 0x80, while red is 255 in
  // both the ink and the background.
  EXPECT_NEAR(static_cast<int>(p >> 8 & 0xFF), 0x80, 2);  // red at half alpha over white
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x80, 2);
}

TEST(TextDrawingTest, PatternColoursTileTheirImage) {
  // A solid green tile, so the sampled colour does not depend on where the tiles begin.
  auto tile = Image::create(Size(2, 2), 1, Image::Background::Transparent);
  {
    Context ctx(tile);
    ctx.setFillColor(Color::greenColor());
    ctx.fillRect(Rect(0, 0, 2, 2));
  }
  for (double alpha : {1.0, 0.5}) {
    SCOPED_TRACE(alpha);
    auto image = canvas();
    {
      Context ctx(image);
      drawText(ctx, "\xE2\x96\x88", Point(10, 10), font24().get(),
               Color::pattern(tile, alpha).get());
    }
    std::optional<Rect> ink = inkBox(*image);
    ASSERT_TRUE(ink);
    const std::uint32_t p = image->pixelAtPoint(ink->center());
    // Green is 255 in both the tile and the white behind it, so it shows that the tile was painted
    // with its colour. Red tells the alpha: 0 when opaque, about 0x80 when half of the white shows
    // through.
    EXPECT_EQ(p >> 8 & 0xFF, 0xFFu);
    EXPECT_NEAR(static_cast<int>(p >> 16 & 0xFF), alpha == 1 ? 0 : 0x80, 2);
  }
}

TEST(TextDrawingTest, JustifiedLinesReachBothSides) {
  FontRef f = Font::named("Helvetica neue", 14);
  const std::string text = "a few words to fill two or three lines";
  const Rect box(10, 10, 120, 80);
  auto image = canvas();
  {
    Context ctx(image);
    // Without the clip the ink box would span all the lines, and one of them reaching an edge
    // would hide a first line that does not.
    ctx.clipToRect(Rect(0, 0, 200, box.minY() + f->lineHeight()));  // the first line only
    drawText(ctx, text, box, f.get(), nullptr, TextAlignment::Justified);
  }
  save(*image, "rect-justified-first-line");
  std::optional<Rect> ink = inkBox(*image);
  ASSERT_TRUE(ink);
  EXPECT_NEAR(ink->minX(), box.minX(), 2);
  EXPECT_NEAR(ink->maxX(), box.maxX(), 2);
}

TEST(TextDrawingTest, MultiLineAndTabsDrawAtThePoint) {
  auto image = canvas();
  FontRef f = Font::named("Helvetica neue", 14);
  {
    Context ctx(image);
    drawText(ctx, "first\n\tsecond", Point(4, 4), f.get(), nullptr);
  }
  save(*image, "multiline");
  std::optional<Rect> ink = inkBox(*image);
  ASSERT_TRUE(ink);
  EXPECT_TRUE(within(*ink, Rect(Point(4, 4), measureText("first\n\tsecond", f.get()))));
  // The tabbed second line starts at the first tab stop.
  auto second = Image::create(Size(200, 100), 1, Image::Background::White);
  {
    Context ctx(second);
    // Hides the first line, so that the left edge of the ink is that of the tabbed word.
    ctx.clipToRect(Rect(0, 4 + f->lineHeight(), 200, 100));
    drawText(ctx, "first\n\tsecond", Point(4, 4), f.get(), nullptr);
  }
  ink = inkBox(*second);
  ASSERT_TRUE(ink);
  // Tab stops count from the start of the line, not from the edge of the image: 4 + 28 = 32. The
  // tolerance covers the side bearing of the "s".
  EXPECT_NEAR(ink->minX(), 4 + 28, 2);
}

TEST(TextDrawingTest, BadInputDrawsNothing) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  FontRef f = font24();
  // Runs one drawing on a fresh canvas, so ink from one case cannot show up in another. It
  // succeeds only if every pixel stays white.
  auto check = [&](const char* what, auto draw) {
    SCOPED_TRACE(what);
    auto image = canvas();
    {
      Context ctx(image);
      draw(ctx);
    }
    EXPECT_FALSE(inkBox(*image));
  };
  check("nan point", [&](Context& c) { drawText(c, "x", Point(nan, 10), f.get(), nullptr); });
  check("inf point", [&](Context& c) { drawText(c, "x", Point(10, inf), f.get(), nullptr); });
  // This point and the next are finite but far outside the canvas, unlike the two above.
  check("far point", [&](Context& c) { drawText(c, "x", Point(-1e12, 10), f.get(), nullptr); });
  check("far right", [&](Context& c) { drawText(c, "x", Point(1e9, 1e9), f.get(), nullptr); });
  check("empty text", [&](Context& c) { drawText(c, "", Point(10, 10), f.get(), nullptr); });
  check("singular transform", [&](Context& c) {
    // A zero scale flattens the text to no width and leaves a matrix that has no inverse.
    c.scaleCTM(0, 1);
    drawText(c, "x", Point(10, 10), f.get(), nullptr);
  });
  check("nan transform", [&](Context& c) {
    c.rotateCTM(nan);
    drawText(c, "x", Point(10, 10), f.get(), nullptr);
  });
  for (Rect r :
       {Rect(10, 10, 0, 50), Rect(10, 10, 50, 0), Rect(nan, 10, 50, 50), Rect(10, 10, inf, 50),
        Rect(10, 10, 50, nan), Rect::null(), Rect(10, 10, 150, 5) /* shorter than a line */}) {
    check("rect",
          [&](Context& c) { drawText(c, "x", r, f.get(), nullptr, TextAlignment::Center); });
  }
  // Here the text, point and font are usable, so the paint alone is the reason that nothing shows.
  check("clear colour",
        [&](Context& c) { drawText(c, "x", Point(10, 10), f.get(), Color::clearColor().get()); });
  check("pattern without image", [&](Context& c) {
    drawText(c, "x", Point(10, 10), f.get(), Color::pattern(nullptr).get());
  });
}

TEST(TextDrawingTest, NegativeRectSizesAreStandardised) {
  auto image = canvas();
  {
    Context ctx(image);
    // The same area as Rect(10, 10, 180, 80): 190 - 180 = 10 and 90 - 80 = 10. The text must start
    // at that corner, not at (190, 90).
    drawText(ctx, "Hi", Rect(190, 90, -180, -80), font24().get(), nullptr, TextAlignment::Left);
  }
  std::optional<Rect> ink = inkBox(*image);
  ASSERT_TRUE(ink);
  EXPECT_TRUE(within(*ink, Rect(Point(10, 10), measureText("Hi", font24().get()))));
}

TEST(TextDrawingTest, CurrentContextIsUsedWhenThereIsOne) {
  auto image = canvas();
  drawText("lost", Point(10, 10), font24().get(), nullptr);  // no current context: nothing
  {
    Context ctx(image);
    // The context is pushed by address, so it has to be popped before this block ends and destroys
    // it.
    Context::push(&ctx);
    drawText("Hi", Point(10, 10), nullptr, nullptr);
    // Right-aligned in a box that ends at 100 + 90 = 190, which is where the ink must stop. With
    // the first text starting at 10, the ink of both spans at most 180 points on one line.
    drawText("Hi", Rect(100, 10, 90, 50), nullptr, nullptr, TextAlignment::Right);
    Context::pop();
  }
  save(*image, "current-context");
  std::optional<Rect> ink = inkBox(*image);
  ASSERT_TRUE(ink);
  const Size hi = measureText("Hi", nullptr);  // the default font
  EXPECT_TRUE(within(*ink, Rect(10, 10, 180, hi.height)));
  EXPECT_NEAR(ink->maxX(), 190, 2);
}

}  // namespace
}  // namespace plat::text
