#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"

namespace plat::text {
namespace {

using cg::Size;
using cg::TextAlignment;

FontRef liberation12() {
  return Font::named("Liberation Sans", 12);
}

TEST(TextMeasuringTest, OneLineIsAdvanceByLineHeight) {
  FontRef f = liberation12();
  Size hello = measureText("Hello", f.get());
  // Advances in Liberation Sans (2048 units an em): H 1479, e 1139, l 455, l 455, o 1139.
  EXPECT_NEAR(hello.width, (1479 + 1139 + 455 + 455 + 1139) / 2048.0 * 12, 0.01);
  EXPECT_DOUBLE_EQ(hello.height, f->lineHeight());
  EXPECT_NE(hello.width, std::round(hello.width));  // fractional, not hinted to pixels

  // The Helvetica stand-ins measure as the face they are drawn with; bold is wider.
  EXPECT_EQ(measureText("Hello", Font::named("Helvetica neue", 12).get()), hello);
  EXPECT_GT(measureText("Hello", Font::named("HelveticaNeue-Bold", 12).get()).width,
            hello.width + 0.5);
  EXPECT_NEAR(measureText("Hello", f->withSize(24).get()).width, 2 * hello.width, 1e-6);

  // Trailing blanks take room, as on the host.
  EXPECT_GT(measureText("Hello ", f.get()).width, hello.width + 3);
}

TEST(TextMeasuringTest, EmptyTextAndNoFont) {
  FontRef f = liberation12();
  EXPECT_EQ(measureText("", f.get()), Size(0, 0));
  EXPECT_EQ(measureText("", nullptr), Size(0, 0));
  EXPECT_EQ(measureText("", f.get(), 100, TextAlignment::Left), Size(0, 0));
  EXPECT_EQ(measureText("Hello", nullptr), measureText("Hello", Font::defaultFont().get()));
  EXPECT_EQ(measureText("Hello", nullptr, 100, TextAlignment::Center),
            measureText("Hello", Font::systemFont(12).get()));
}

TEST(TextMeasuringTest, NewlinesAndTabs) {
  FontRef f = liberation12();
  const double line = f->lineHeight();
  Size two = measureText("Hello\nHello world", f.get());
  EXPECT_DOUBLE_EQ(two.width, measureText("Hello world", f.get()).width);
  EXPECT_NEAR(two.height, 2 * line, 1e-9);
  EXPECT_NEAR(measureText("a\n\nb", f.get()).height, 3 * line, 1e-9);
  // Tab stops every 28 points.
  EXPECT_NEAR(measureText("a\tb", f.get()).width, 28 + measureText("b", f.get()).width, 0.01);
  EXPECT_NEAR(measureText("a\t\tb", f.get()).width, 56 + measureText("b", f.get()).width, 0.01);
}

TEST(TextMeasuringTest, WrapsAtWordsWithinTheWidth) {
  FontRef f = liberation12();
  const double line = f->lineHeight();
  const std::string text = "one two three four five six";
  const double oneLine = measureText(text, f.get()).width;

  Size wide = measureText(text, f.get(), oneLine + 1, TextAlignment::Left);
  EXPECT_NEAR(wide.width, oneLine, 1e-9);
  EXPECT_NEAR(wide.height, line, 1e-9);

  const double narrow = measureText("one two three", f.get()).width + 0.5;
  Size wrapped = measureText(text, f.get(), narrow, TextAlignment::Left);
  EXPECT_LE(wrapped.width, narrow);
  EXPECT_NEAR(wrapped.width, measureText("one two three", f.get()).width, 0.01);
  EXPECT_NEAR(wrapped.height, 2 * line, 1e-9);
  // Alignment moves lines, it does not change the size; justified lines fill the width.
  EXPECT_EQ(measureText(text, f.get(), narrow, TextAlignment::Right), wrapped);
  EXPECT_EQ(measureText(text, f.get(), narrow, TextAlignment::Center), wrapped);
  EXPECT_NEAR(measureText(text, f.get(), narrow, TextAlignment::Justified).width, narrow, 0.01);

  // A word longer than the width is broken between characters.
  Size broken = measureText("abcdefghijklmnopqrstuvwxyz", f.get(), 40, TextAlignment::Left);
  EXPECT_LE(broken.width, 40);
  EXPECT_GE(broken.height, 3 * line - 1e-9);
}

TEST(TextMeasuringTest, WidthsThatCannotWrapMeasureOneLine) {
  FontRef f = liberation12();
  const std::string text = "one two three four";
  const Size oneLine = measureText(text, f.get());
  constexpr double inf = std::numeric_limits<double>::infinity();
  for (double w : {0.0, -5.0, std::nan(""), inf, -inf, 1e300}) {
    SCOPED_TRACE(w);
    EXPECT_EQ(measureText(text, f.get(), w, TextAlignment::Left), oneLine);
  }
}

TEST(TextMeasuringTest, InvalidUtf8AndNulShowAsReplacementCharacters) {
  FontRef f = liberation12();
  const Size replaced = measureText(
      "a\xEF\xBF\xBD"
      "b",
      f.get());
  EXPECT_EQ(measureText("a\xFF"
                        "b",
                        f.get()),
            replaced);
  EXPECT_EQ(measureText(std::string_view("a\0b", 3), f.get()), replaced);
  EXPECT_EQ(measureText("a\xC3", f.get(), 50, TextAlignment::Left),
            measureText("a\xEF\xBF\xBD", f.get()));
}

TEST(TextMeasuringTest, CachedMeasurementsMatchFreshOnes) {
  // A font of its own, so that its cache starts empty; more strings than the cache holds.
  FontRef f = Font::named("DejaVu Sans", 10.25);
  const Size first = measureText("12,345.6", f.get());
  for (int i = 0; i < 10000; ++i)
    measureText(std::to_string(i), f.get());
  EXPECT_EQ(measureText("12,345.6", f.get()), first);
  EXPECT_EQ(measureText("9999", f.get()), measureText("9999", f.get()));
  // Long strings bypass the cache and still measure.
  const std::string longText(1000, 'x');
  EXPECT_NEAR(measureText(longText, f.get()).width, 1000 * measureText("x", f.get()).width, 0.01);
}

}  // namespace
}  // namespace plat::text
