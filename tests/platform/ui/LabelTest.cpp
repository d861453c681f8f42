/*
 * Checks a label's defaults, its measured size and the pixels it draws. Size cases compare the
 * label with text::measureText, rounded up to whole points. Drawing cases put labels in a white
 * window, take a snapshot and reduce it with inkBox to the rectangle the dark pixels cover, which
 * is then held against the label's frame and the font's metrics. The run loop is virtual, so a
 * test decides when pending redraws happen.
 */
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/animation/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace plat::ui {
namespace {

using cg::Rect;
using cg::Size;

// The box around the pixels darker than mid grey, in points; null when there are none.
Rect inkBox(const cg::Image& image, const Rect& area) {
  // Areas come in points while pixels are read by index, so the bounds are multiplied by the
  // scale: at 2, an area 280 by 50 points is scanned as 560 by 100 pixels.
  const double s = image.scale();
  // The extremes start inverted so that the first dark pixel sets all four. A maxX still at -1
  // afterwards means none was found.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  for (int y = static_cast<int>(area.minY() * s); y < static_cast<int>(area.maxY() * s); ++y) {
    for (int x = static_cast<int>(area.minX() * s); x < static_cast<int>(area.maxX() * s); ++x) {
      const std::uint32_t p = image.pixelAt(x, y);
      const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      // The mean of the channels decides, so pure blue (0, 0, 255) averages 85 and counts as ink.
      // The alpha test keeps transparent pixels out, whose zero channels would otherwise pass as
      // black.
      if ((r + g + b) / 3 < 128 && (p >> 24) > 128) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  if (maxX < 0) return Rect::null();
  // The maxima are inclusive, hence the +1: columns 20 to 29 at scale 2 give x = 10 and a width of
  // 10 / 2 = 5 points.
  return {minX / s, minY / s, (maxX + 1 - minX) / s, (maxY + 1 - minY) / s};
}

struct LabelFixture : ::testing::Test {
  // Declared before the window, so the loop exists when the window is built and outlives it at
  // teardown.
  ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 300, 200));
  text::FontRef font = text::Font::named("Helvetica Neue", 30);

  void SetUp() override {
    // The screen is shared by all tests in the process, so settings left by an earlier one are
    // cleared first.
    Screen::main().reset();
    window->setBackgroundColor(cg::Color::whiteColor());
  }
  std::shared_ptr<Label> addLabel(Rect frame, std::string text, cg::TextAlignment alignment) {
    auto label = std::make_shared<Label>(frame);
    label->setText(std::move(text));
    label->setFont(font);
    label->setTextAlignment(alignment);
    window->addSubview(label);
    return label;
  }
  // Also writes the image as a PNG for viewing. A missing image is reported with EXPECT because
  // the fatal ASSERT macros cannot be used in a function that returns a value, so the caller can
  // get null.
  std::shared_ptr<cg::Image> snapshot(const std::string& name) {
    auto image = window->snapshot();
    EXPECT_TRUE(image);
    if (image) image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/" + name + ".png");
    return image;
  }
};

TEST_F(LabelFixture, DefaultsOfALabel) {
  Label label;
  EXPECT_FALSE(label.isUserInteractionEnabled());
  EXPECT_FALSE(label.isOpaque());
  EXPECT_EQ(label.backgroundColor(), nullptr);
  EXPECT_EQ(label.numberOfLines(), 1);
  EXPECT_EQ(label.textColor(), cg::Color::blackColor());
  ASSERT_TRUE(label.font());
  EXPECT_EQ(label.font()->pointSize(), Label::kDefaultFontSize);
  // Null does not leave the label without a font or colour: the getters then answer with the
  // default font and black.
  label.setFont(nullptr);
  label.setTextColor(nullptr);
  // No font is the font text is measured in when given none, not a size of its own.
  EXPECT_EQ(label.font(), text::Font::defaultFont());
  EXPECT_EQ(label.textColor(), cg::Color::blackColor());
  // No text has been set yet, so the size is zero whatever space is offered.
  EXPECT_EQ(label.sizeThatFits({100, 100}), Size(0, 0));
  label.setText("Legend");
  const Size measured = text::measureText("Legend", nullptr);
  EXPECT_EQ(label.sizeThatFits({100, 100}),
            Size(std::ceil(measured.width), std::ceil(measured.height)));

  // A label is not hit, so a touch goes to what is behind it.
  auto holder = std::make_shared<View>(Rect(0, 0, 100, 100));
  auto onTop = std::make_shared<Label>(Rect(0, 0, 100, 100));
  holder->addSubview(onTop);
  EXPECT_EQ(holder->hitTest({50, 50}, nullptr), holder);
}

TEST_F(LabelFixture, SizeComesFromTextMeasuring) {
  auto label = std::make_shared<Label>();
  label->setFont(font);
  label->setText("Sales");
  const Size measured = text::measureText("Sales", font.get());
  // The offered size here is zero by zero, yet the full text size comes back, so an empty size
  // does not squeeze the text. Rounding up keeps a fractional width such as 61.2 from being cut
  // off.
  EXPECT_EQ(label->sizeThatFits({}), Size(std::ceil(measured.width), std::ceil(measured.height)));
  EXPECT_EQ(label->intrinsicContentSize(), label->sizeThatFits({}));
  label->sizeToFit();
  EXPECT_EQ(label->bounds().size, label->sizeThatFits({}));

  // One line: what follows a line break is not shown or measured.
  label->setText("Sales\nmore");
  EXPECT_EQ(label->sizeThatFits({}).height, std::ceil(measured.height));
  label->setNumberOfLines(0);
  // Zero lines means no limit, so both lines count. The factor 1.5 is a loose floor that tells two
  // lines from one without relying on exact line spacing.
  EXPECT_GT(label->sizeThatFits({}).height, 1.5 * measured.height);
  // A negative count is stored as 0, that is, as no limit.
  label->setNumberOfLines(-4);
  EXPECT_EQ(label->numberOfLines(), 0);
}

TEST_F(LabelFixture, TextIsAlignedAndVerticallyCentred) {
  // The three bands cover y 10 to 60, 75 to 125 and 140 to 190. They do not overlap, so each ink
  // box holds the glyphs of one label.
  const Rect left(10, 10, 280, 50), centre(10, 75, 280, 50), right(10, 140, 280, 50);
  addLabel(left, "HHH", cg::TextAlignment::Left);
  addLabel(centre, "HHH", cg::TextAlignment::Center);
  auto r = addLabel(right, "HHH", cg::TextAlignment::Right);
  r->setTextColor(cg::Color::blueColor());
  auto image = snapshot("label_alignment");
  ASSERT_TRUE(image);

  const Rect inkLeft = inkBox(*image, left);
  const Rect inkCentre = inkBox(*image, centre);
  const Rect inkRight = inkBox(*image, right);
  ASSERT_FALSE(inkLeft.isNull());
  ASSERT_FALSE(inkCentre.isNull());
  ASSERT_FALSE(inkRight.isNull());
  // The tolerance leaves room for the blank margin a glyph has at its side, so ink does not start
  // exactly at the frame's edge.
  EXPECT_NEAR(inkLeft.minX(), left.minX(), 4);
  EXPECT_NEAR(inkCentre.midX(), centre.midX(), 2);
  EXPECT_NEAR(inkRight.maxX(), right.maxX(), 4);
  // Capitals sit a little above the line box's centre (the box has room for descenders), so
  // centring is judged against the line box.
  const double lineHeight = font->lineHeight();
  const double top = left.midY() - lineHeight / 2;
  const double baseline = top + font->ascender();
  // H has no descender, so the lowest ink row lies on the baseline.
  EXPECT_NEAR(inkLeft.maxY(), baseline, 1.5);
  // Both sides are offsets from the label's own top edge, which makes labels at different heights
  // comparable: alignment must not shift the text vertically.
  EXPECT_NEAR(inkCentre.maxY() - centre.minY(), inkLeft.maxY() - left.minY(), 0.5);
  // Blue text is not dark by red+green+blue: check its colour directly.
  const std::uint32_t p = image->pixelAtPoint({inkRight.midX(), inkRight.midY()});
  EXPECT_GT(p & 0xff, 0x80u);

  // Nothing drawn outside the labels.
  EXPECT_TRUE(inkBox(*image, Rect(0, 0, 300, 10)).isNull());
}

TEST_F(LabelFixture, ChangesRedrawOnTheNextTurn) {
  auto label = addLabel({0, 0, 300, 200}, "", cg::TextAlignment::Center);
  // Draws the empty label first, so the later text can only appear if setText itself asks for a
  // redraw.
  loop->runUntilIdle();
  EXPECT_TRUE(inkBox(*snapshot("label_empty"), {0, 0, 300, 200}).isNull());
  label->setText("HH");
  loop->runUntilIdle();
  // Checked before the snapshot is taken, so it is the loop's turn that cleared the flag and not
  // the drawing of the snapshot.
  EXPECT_FALSE(label->layer()->needsDisplay());
  EXPECT_FALSE(inkBox(*snapshot("label_changed"), {0, 0, 300, 200}).isNull());
}

}  // namespace
}  // namespace plat::ui
