/*
 * Checks a strip line's label style in two ways: directly, through its defaults and the keys it
 * reports to an observer, and by its effect, through labels that a numerical strip line draws into
 * an image. The drawing tests read pixels back, either to find the box the label filled or to
 * count its dark text pixels. Each test builds its own style or line, so no state passes between
 * them. Each drawing context lives in an inner block and is gone before the pixels are read.
 */
#include "engine/axes/KRStripLineLabelStyle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/axes/KRChartNumericalStripLine.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"
#include "tests/support/NonFinite.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::Point;
using plat::cg::Rect;
using Alignment = KRStripLineLabelAlignment;

// Records the keys it is told.
class StripLabelKeySpy : public plat::ns::Object, public KRKeyObserver {
 public:
  // Copies the view into an owned string, so the record stays valid after the caller's key is
  // gone.
  void notifyObserverForKey(std::string_view key) override { keys.emplace_back(key); }
  std::vector<std::string> keys;
};

TEST(KRStripLineLabelStyleTest, DefaultsAndKeys) {
  auto style = std::make_shared<KRStripLineLabelStyle>();
  EXPECT_EQ(style->color(), Color::blackColor());
  EXPECT_EQ(style->horizontalAlignment(), Alignment::Center);
  EXPECT_EQ(style->verticalAlignment(), Alignment::Center);
  EXPECT_EQ(style->angle(), 0);
  EXPECT_EQ(style->borderWidth(), 1);
  EXPECT_EQ(style->margin(), plat::cg::EdgeInsets(1, 1, 1, 1));
  ASSERT_TRUE(style->font());
  EXPECT_EQ(style->font()->pointSize(), 9);

  const auto spy = std::make_shared<StripLabelKeySpy>();
  style->setObserver(spy);
  style->setHorizontalAlignment(Alignment::End);
  style->setHorizontalAlignment(Alignment::End);  // equal: nothing
  style->setVerticalAlignment(Alignment::Start);
  style->setAngle(90);
  style->setAngle(test_support::kNaNf);  // refused
  style->setAngle(test_support::kInff);  // refused
  style->setColor(Color::redColor());
  // Comparing the whole list checks order and silence together: seven setter calls leave four
  // keys, as the repeated End, the NaN and the infinity add none.
  EXPECT_EQ(spy->keys, (std::vector<std::string>{"horizontalAlignment", "verticalAlignment",
                                                 "angle", "KRLabelStyle.color"}));
  EXPECT_EQ(style->angle(), 90);
  // The cast gives null if copy() returns only the base label style.
  EXPECT_TRUE(std::dynamic_pointer_cast<KRStripLineLabelStyle>(style->copy()));
}

// The label box of a band drawn with the alignments: the extent of its
// background colour in an image.
Rect stripLabelBox(Alignment horizontal, Alignment vertical) {
  const auto line = KRChartNumericalStripLine::make();
  const auto& style = line->labelStyle();
  style->setHorizontalAlignment(horizontal);
  style->setVerticalAlignment(vertical);
  style->setBackgroundColor(Color::rgba(1, 1, 0.6));
  style->setBorderWidth(0);
  style->setColor(Color::rgba(1, 1, 0.6));  // text in the same colour: one box
  const auto image = plat::cg::Image::create(plat::cg::Size(200, 100));
  {
    plat::cg::Context context(image);
    line->drawLabelInRect(context, "Label", Rect(20, 10, 160, 80));
  }
  // The limits start inverted so that the first match sets all four. With no match the width is
  // about -1e9, which fails the size checks.
  double minX = 1e9, minY = 1e9, maxX = -1, maxY = -1;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      // Samples the pixel's centre for the opaque background: 0.6 * 255 = 153 = 0x99 in blue. The
      // match is exact, so blended edge pixels don't count.
      if (image->pixelAtPoint(Point(x + 0.5, y + 0.5)) == 0xffffff99u) {
        minX = std::min<double>(minX, x);
        minY = std::min<double>(minY, y);
        maxX = std::max<double>(maxX, x + 1);
        maxY = std::max<double>(maxY, y + 1);
      }
    }
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

TEST(KRStripLineLabelStyleTest, LabelPlacementInTheBand) {
  const auto font = plat::text::Font::named(KRLabelStyle::kDefaultFontName, 9);
  const auto text = plat::text::measureText("Label", font.get());
  const double w = text.width + 2;  // margins 1 and 1
  const double h = text.height + 2;
  struct Case {
    Alignment horizontal, vertical;
    double x, y;  // the box's top-left corner
  };
  // The band spans 20 to 180 across and 10 to 90 down. With w = 30, End starts at 150 and Center
  // at 85. The last case mixes alignments, so swapped axes would show.
  const Case cases[] = {
      {Alignment::Start, Alignment::Start, 20, 10},
      {Alignment::End, Alignment::End, 180 - w, 90 - h},
      {Alignment::Center, Alignment::Center, 100 - w / 2, 50 - h / 2},
      {Alignment::Start, Alignment::End, 20, 90 - h},
  };
  for (const auto& c : cases) {
    const Rect box = stripLabelBox(c.horizontal, c.vertical);
    // The found box has whole-pixel edges while the measured text can be fractional, hence a
    // tolerance of just over one pixel.
    EXPECT_NEAR(box.origin.x, c.x, 1.01) << static_cast<int>(c.horizontal);
    EXPECT_NEAR(box.origin.y, c.y, 1.01) << static_cast<int>(c.vertical);
    EXPECT_NEAR(box.size.width, w, 1.01);
    EXPECT_NEAR(box.size.height, h, 1.01);
  }
}

TEST(KRStripLineLabelStyleTest, LabelWithoutColoursDrawsOnlyText) {
  const auto line = KRChartNumericalStripLine::make();
  line->labelStyle()->setColor(nullptr);  // black then
  line->labelStyle()->setFont(nullptr);   // the default font
  const auto image = plat::cg::Image::create(plat::cg::Size(100, 40));
  {
    plat::cg::Context context(image);
    line->drawLabelInRect(context, "Text", Rect(0, 0, 100, 40));
    // Bands that cannot be placed draw nothing.
    line->drawLabelInRect(context, "Text", Rect(test_support::kNaN, 0, 10, 10));
    line->drawInRect(context, Rect(0, test_support::kInf, 10, 10));
  }
  int dark = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 100; ++x) {
      const auto p = image->pixelAtPoint(Point(x + 0.5, y + 0.5));
      // An unpainted pixel of 0 also has low blue, so the alpha test keeps it out of the count.
      if ((p >> 24) > 0x80 && (p & 0xff) < 0x60) ++dark;
    }
  }
  EXPECT_GT(dark, 5);
}

}  // namespace
}  // namespace kr
