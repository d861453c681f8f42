// What the navigator's layers draw and where: label bands, texts and their
// alignment and selection, the tooltips' sides and stacking, the thumbs and
// the overlay at the track's ends, and the grid lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/navigator/KRRangeNavigatorLayers.h"
#include "engine/navigator/KRRangeNavigatorStyles.h"
#include "platform/graphics/Image.h"
#include "tests/engine/navigator/NavigatorTestSupport.h"
#include "tests/support/PixelProbes.h"

namespace kr {
namespace {

using plat::cg::Point;
using plat::cg::Rect;
using test_support::pixelBox;
using test_support::rgbOf;
using testing::utcDate;

bool layerInkIsDark(std::uint32_t argb) {
  const auto c = rgbOf(argb);
  return (argb >> 24) > 128 && c.r < 100 && c.g < 100 && c.b < 100;
}
bool layerInkIsAccent(std::uint32_t argb) {
  const auto c = rgbOf(argb);
  return (argb >> 24) > 128 && c.b > 200 && c.r < 100;
}
bool layerInkIsBandGrey(std::uint32_t argb) {
  const auto c = rgbOf(argb);
  return (argb >> 24) > 200 && c.r > 230 && c.r < 245 && c.b > 240;
}
bool layerInkIsPainted(std::uint32_t argb) {
  return (argb >> 24) > 40;
}

class KRRangeNavigatorLayersTest : public testing::NavigatorFixture {};

TEST_F(KRRangeNavigatorLayersTest, LabelBandsTextsAlignmentAndSelection) {
  navigator->setViewRangeStart(utcDate(1970, 7, 10));
  navigator->setViewRangeEnd(utcDate(1970, 7, 20));
  settle();
  auto style = std::make_shared<KRRangeNavigatorScaleStyle>();
  style->setLabelTextAlignment(0);
  style->setSelectedLabelTextAlignment(2);
  auto layer = std::make_shared<KRRangeNavigatorLabelLayer>();
  layer->setRangeNavigator(navigator);
  layer->setScaleStyle(style);
  layer->setBounds({0, 0, 300, 20});
  layer->setLabelPositions({0, 100, 200, 300});
  layer->setLabelDates(
      {utcDate(1970, 6, 1), utcDate(1970, 7, 1), utcDate(1970, 8, 1), utcDate(1970, 9, 1)});
  layer->setLabels({std::make_shared<KRRangeNavigatorLabel>("Jun"),
                    std::make_shared<KRRangeNavigatorLabel>("Jul"),
                    std::make_shared<KRRangeNavigatorLabel>("A label far wider than its band")});
  layer->display();
  ASSERT_TRUE(layer->contents());
  const auto& content = *layer;

  // Only July meets the view range: its text is the selected colour, right
  // aligned inside the margin; June's is plain, left aligned.
  const Rect june = pixelBox(content, {0, 0, 100, 20}, layerInkIsDark);
  const Rect july = pixelBox(content, {100, 0, 100, 20}, layerInkIsAccent);
  ASSERT_FALSE(june.isEmpty());
  ASSERT_FALSE(july.isEmpty());
  EXPECT_NEAR(june.minX(), 4, 1.5);
  EXPECT_GT(july.minX(), 170);
  EXPECT_NEAR(july.maxX(), 195, 2.5);
  EXPECT_TRUE(pixelBox(content, {0, 0, 100, 20}, layerInkIsAccent).isEmpty());
  EXPECT_TRUE(pixelBox(content, {100, 0, 100, 20}, layerInkIsDark).isEmpty());
  // The third text is wider than its band: band without text.
  EXPECT_TRUE(layerInkIsBandGrey(layer->contentsPixelAt({250, 10})));
  EXPECT_TRUE(pixelBox(content, {201, 1, 98, 18}, layerInkIsDark).isEmpty());

  // A hidden label draws nothing at all; no labels, no content.
  layer->labels()[0]->setIsVisible(false);
  layer->display();
  EXPECT_FALSE(layerInkIsPainted(layer->contentsPixelAt({50, 10})));
  layer->setLabels({});
  layer->display();
  EXPECT_FALSE(layer->contents());
}

TEST_F(KRRangeNavigatorLayersTest, TooltipsKeepBesideTheirThumbsAndStackWhenTheyMeet) {
  const struct {
    const char* name;
    plat::ns::Date start, end;
    bool leftOnLeft, rightOnLeft, leftBelow, rightBelow;
  } cases[] = {
      {"apart", utcDate(1970, 4, 1), utcDate(1970, 9, 1), true, false, false, false},
      {"at both ends", utcDate(1970, 1, 1), utcDate(1971, 1, 1), false, true, false, false},
      {"close at the start", utcDate(1970, 1, 1), utcDate(1970, 1, 3), false, false, false, true},
      {"close at the end", utcDate(1970, 12, 29), utcDate(1971, 1, 1), true, true, true, false},
  };
  const auto& tooltip = *navigator->tooltipLayer();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    navigator->setViewRangeStart(c.start);
    navigator->setViewRangeEnd(c.end);
    settle();
    navigator->tooltipLayer()->measureTooltipFrames();
    EXPECT_EQ(tooltip.isLeftTooltipOnLeft(), c.leftOnLeft);
    EXPECT_EQ(tooltip.isRightTooltipOnLeft(), c.rightOnLeft);
    const Rect l = tooltip.leftTooltipRect(), r = tooltip.rightTooltipRect();
    EXPECT_DOUBLE_EQ(c.leftOnLeft ? l.maxX() : l.minX(), navigator->leftThumbPosition());
    EXPECT_DOUBLE_EQ(c.rightOnLeft ? r.maxX() : r.minX(), navigator->rightThumbPosition());
    EXPECT_DOUBLE_EQ(l.minY(), c.leftBelow ? r.height() + 2 : 0);
    EXPECT_DOUBLE_EQ(r.minY(), c.rightBelow ? l.height() + 2 : 0);
  }
}

TEST_F(KRRangeNavigatorLayersTest, ThumbAtTheTrackStartHangsIntoTheMarginWithoutOverlay) {
  navigator->setViewRangeStart(navigator->minimum());
  settle();
  auto& thumbs = *navigator->thumbLayer();
  thumbs.display();
  ASSERT_TRUE(thumbs.contents());
  const Rect container = navigator->contentContainer()->frame();
  // The grip's left half lies in the margin; above it, no overlay left of the track.
  EXPECT_TRUE(layerInkIsPainted(thumbs.contentsPixelAt({container.minX() - 5, container.midY()})));
  EXPECT_FALSE(
      layerInkIsPainted(thumbs.contentsPixelAt({container.minX() - 3, container.minY() + 2})));
  // Right of the right thumb the overlay covers the content.
  const double right = container.minX() + navigator->rightThumbPosition();
  EXPECT_TRUE(layerInkIsPainted(thumbs.contentsPixelAt({right + 20, container.minY() + 2})));
  const Point aboveGrip{container.minX() - 5, container.midY() - 10};
  const std::uint32_t gripPixel = thumbs.contentsPixelAt(aboveGrip);

  // An unknown shape draws the grip.
  const auto grip = thumbs.contents();
  navigator->leftThumbStyle()->setShape(7);
  navigator->rightThumbStyle()->setShape(7);
  thumbs.display();
  auto seven = thumbs.contents();
  ASSERT_TRUE(seven);
  bool same = true;
  for (int x = 0; x < grip->pixelWidth() && same; ++x) {
    for (int y = 0; y < grip->pixelHeight() && same; ++y)
      same = grip->pixelAt(x, y) == seven->pixelAt(x, y);
  }
  EXPECT_TRUE(same);
  navigator->leftThumbStyle()->setShape(KRRangeNavigatorThumbShapeDiamond);
  thumbs.display();
  EXPECT_NE(thumbs.contentsPixelAt(aboveGrip), gripPixel);
}

TEST_F(KRRangeNavigatorLayersTest, GridLinesFollowTheScalesThatShowThem) {
  // Lines a point wide, so that each shows in the probes wherever it falls.
  navigator->minorScaleStyle()->setGridLineWidth(1);
  navigator->majorScaleStyle()->setGridLineWidth(1);
  settle();
  auto& grid = *navigator->gridLineLayer();
  const auto countLines = [&] {
    grid.display();
    int lines = 0;
    if (!grid.contents()) return lines;
    bool inLine = false;
    for (double x = 0.25; x < grid.bounds().size.width; x += 0.5) {
      const bool ink = layerInkIsPainted(grid.contentsPixelAt({x, grid.bounds().size.height / 2}));
      lines += ink && !inLine ? 1 : 0;
      inLine = ink;
    }
    return lines;
  };
  const auto minorLines = navigator->lowerLabelPositions().size();
  ASSERT_EQ(minorLines, 13u);
  // The lines at the track's two ends lie on the layer's edges, half drawn.
  EXPECT_GE(countLines(), 11);
  navigator->minorScaleStyle()->setShowGridLines(false);
  EXPECT_EQ(countLines(), 0);
  navigator->majorScaleStyle()->setShowGridLines(true);
  EXPECT_GE(countLines(), 3);
}

}  // namespace
}  // namespace kr
