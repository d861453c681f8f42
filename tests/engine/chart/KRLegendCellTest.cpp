/*
 * Puts series into a chart that sits in a window, takes the legend cells the layout built, and
 * checks their frames, colours and reaction to taps. The fixture's base supplies the chart, the
 * legend view and the window; the helpers here fetch a cell by item index and turn its centre into
 * the window point that is tapped or read from a snapshot. After a settle a test has to fetch its
 * cell again, because a layout builds a new collection. The last test does without all that and
 * drives a lone cell by direct calls.
 */
#include "engine/chart/KRLegendCell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/chart/KRLegendIcon.h"
#include "engine/core/KRChartColorModel.h"
#include "engine/core/KRLegendLabelStyle.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TouchScript.h"
#include "tests/engine/chart/LegendTestSupport.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::ColorRef;
using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;
using testing::makeLegendSeries;

constexpr std::uint32_t kRedPixel = 0xFFFF0000;
constexpr std::uint32_t kBluePixel = 0xFF0000FF;
// Alpha is in the top byte, and 0xAA is 170, two thirds of 255, which is the light grey a hidden
// entry's icon is drawn in.
constexpr std::uint32_t kLightGreyPixel = 0xFFAAAAAA;

class KRLegendCellTest : public testing::LegendChartTest {
 protected:
  // Gives null when the legend has no collection, and also when the cell is missing or of another
  // type, since the cast then fails.
  std::shared_ptr<KRLegendCell> cellAt(std::int64_t index) {
    const auto collection = legendView->collectionView();
    if (!collection) return nullptr;
    return std::dynamic_pointer_cast<KRLegendCell>(
        collection->cellForItemAtIndexPath(plat::ui::IndexPath(index, 0)));
  }
  // The conversion starts from the cell's own coordinates, so it takes the centre of the bounds;
  // the frame's centre would count the cell's position twice. The null target stands for the
  // window, the space in which taps are given.
  Point centreInWindow(const KRLegendCell& cell) {
    return cell.convertPointToView(cell.bounds().center(), nullptr);
  }
  // The icon's frame lies in the cell's coordinates, so the cell does the converting.
  Point iconCentreInWindow(const KRLegendCell& cell) {
    return cell.convertPointToView(cell.legendIcon()->frame().center(), nullptr);
  }
  // Counts the taps the chart itself recognises.
  int addChartTapCounter() {
    auto tap = std::make_shared<plat::ui::TapGestureRecognizer>();
    // The handler writes to the fixture through the captured pointer, so the fixture has to
    // outlive the recogniser.
    tap->addTarget([this](plat::ui::GestureRecognizer&) { ++chartTaps; });
    chart->addGestureRecognizer(tap);
    return 0;
  }
  int chartTaps = 0;
};

TEST_F(KRLegendCellTest, ACellPlacesItsIconAndTextForTheItem) {
  legend().setVisible(true);
  const auto sales = makeLegendSeries("Sales", Color::redColor());
  const auto profit = makeLegendSeries("Profit", Color::blueColor(), KRLegendIconType::None);
  showSeries({sales, profit});
  const auto& style = *legend().labelStyle();

  const auto first = cellAt(0);
  ASSERT_TRUE(first);
  const double height = legendView->cellHeight(chart->legendItems()[0].get());
  const Size text = plat::text::measureText("Sales", style.font().get());
  // The text starts after the icon's 10 and the label's left margin of 5, so at x 15. It is
  // centred vertically: a text 14 high in a cell 20 high starts at y 3.
  EXPECT_EQ(first->label()->frame(),
            Rect(10 + 5, height / 2 - text.height / 2, text.width, text.height));
  EXPECT_EQ(first->label()->text(), "Sales");
  EXPECT_EQ(first->label()->font(), style.font());
  EXPECT_EQ(first->label()->textColor(), style.color());
  EXPECT_EQ(first->label()->textAlignment(), plat::cg::TextAlignment::Left);
  EXPECT_EQ(first->legendIcon()->frame(), Rect(0, height / 2 - 5, 10, 10));
  // This rectangle is in the icon's own space, so its origin is zero wherever the icon sits in the
  // cell.
  EXPECT_EQ(first->legendIcon()->iconRect(), Rect(0, 0, 10, 10));
  EXPECT_EQ(first->legendIcon()->series(), sales);
  EXPECT_EQ(first->legendIcon()->iconFillColor(), Color::redColor());
  EXPECT_EQ(first->legendIcon()->iconBorderColor(), nullptr);
  EXPECT_EQ(first->legendItem(), chart->legendItems()[0]);
  EXPECT_EQ(first->legend(), legendView);
  EXPECT_EQ(first->index(), 0);

  // No icon: the text starts at the label margin and the icon takes no room.
  const auto second = cellAt(1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->label()->frame().origin.x, 5);
  EXPECT_EQ(second->legendIcon()->frame(), Rect());
  EXPECT_EQ(second->legendIcon()->iconRect(), Rect());
  EXPECT_EQ(second->index(), 1);
}

TEST_F(KRLegendCellTest, TappingTogglesTheSeriesOnlyWhenTheLegendAllowsIt) {
  legend().setVisible(true);
  const auto sales = makeLegendSeries("Sales", Color::redColor());
  const auto costs = makeLegendSeries("Costs", Color::blueColor());
  showSeries({sales, costs});
  addChartTapCounter();
  plat::ui::TouchScript touches(window);
  const auto& style = *legend().labelStyle();

  // Not toggling: a tap changes nothing.
  auto cell = cellAt(0);
  ASSERT_TRUE(cell);
  touches.tap(centreInWindow(*cell));
  EXPECT_TRUE(sales->isVisible());
  EXPECT_EQ(cell->label()->textColor(), style.color());

  // Toggling: the first tap greys the entry and hides the series.
  legend().setToggleSeriesVisibility(true);
  settle();
  // The layout that has just settled may have replaced the cell held so far.
  cell = cellAt(0);
  ASSERT_TRUE(cell);
  touches.tap(centreInWindow(*cell));
  EXPECT_FALSE(sales->isVisible());
  EXPECT_TRUE(costs->isVisible());
  // Read before the next settle: the tap itself has to recolour this very cell, without waiting
  // for a rebuild.
  EXPECT_EQ(cell->label()->textColor(), Color::lightGrayColor());
  EXPECT_EQ(cell->legendIcon()->iconFillColor(), Color::lightGrayColor());
  settle();
  auto image = snapshot("krlegend_cell_hidden.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelAtPoint(iconCentreInWindow(*cellAt(0))), kLightGreyPixel);
  EXPECT_EQ(image->pixelAtPoint(iconCentreInWindow(*cellAt(1))), kBluePixel);

  // A hidden series' entry stays grey through a rebuild of the legend.
  legendView->setNeedsLayout();
  settle();
  cell = cellAt(0);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->label()->textColor(), Color::lightGrayColor());

  // The second tap restores the colours and shows the series.
  touches.tap(centreInWindow(*cell));
  EXPECT_TRUE(sales->isVisible());
  EXPECT_EQ(cell->label()->textColor(), style.color());
  EXPECT_EQ(cell->legendIcon()->iconFillColor(), Color::redColor());
  EXPECT_EQ(cell->backgroundColor(), Color::clearColor());
  settle();
  image = snapshot("krlegend_cell_shown.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelAtPoint(iconCentreInWindow(*cellAt(0))), kRedPixel);

  // The cells' taps beat the chart's own.
  EXPECT_EQ(chartTaps, 0);
  // A point away from the cells. It proves that the chart's recogniser does work, so the zero
  // above comes from the cells winning and not from a dead counter.
  touches.tap(Point(150, 300));
  EXPECT_EQ(chartTaps, 1);
}

TEST_F(KRLegendCellTest, AccumulationEntriesTakeTheirPointColoursAndToggleTheWholeSeries) {
  const auto pie = testing::TestSeries::makeAccumulation("Pie");
  pie->colorModel()->setCustomColors(std::make_shared<const KRColorList>(
      KRColorList{Color::redColor(), Color::greenColor(), Color::blueColor()}));
  pie->colorModel()->setPalette(KRChartColorPalette::Custom);
  legend().setVisible(true);
  legend().setToggleSeriesVisibility(true);
  source->series = {pie};
  source->setPoints(0, {{1, 10}, {2, 20}, {3, 30}});
  chart->setDataSource(source);
  window->addSubview(chart);
  settle();
  // One series with three points yields three entries, so an index names a point here and not a
  // series.
  ASSERT_EQ(chart->legendItems().size(), 3u);
  const ColorRef colours[] = {Color::redColor(), Color::greenColor(), Color::blueColor()};
  for (std::int64_t i = 0; i < 3; ++i) {
    const auto cell = cellAt(i);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->legendIcon()->iconFillColor(), colours[i]);
  }
  snapshot("krlegend_accumulation.png");

  const auto middle = cellAt(1);
  plat::ui::TouchScript(window).tap(centreInWindow(*middle));
  // The three entries share one series and so one visibility: a tap on the middle point's entry
  // hides the whole pie, and a second tap brings it back.
  EXPECT_FALSE(pie->isVisible());
  plat::ui::TouchScript(window).tap(centreInWindow(*middle));
  EXPECT_TRUE(pie->isVisible());
  EXPECT_EQ(middle->legendIcon()->iconFillColor(), Color::greenColor());
}

TEST_F(KRLegendCellTest, ACellWithoutLegendOrSeriesIgnoresTaps) {
  const auto cell = KRLegendCell::make(Rect(0, 0, 50, 20));
  ASSERT_EQ(cell->gestureRecognizers().size(), 1u);
  plat::ui::TapGestureRecognizer tap;
  // Called directly, because this cell is in no window. It has neither an item nor a legend yet,
  // and the handler has to cope with both being absent.
  cell->handleSingleTap(tap);
  cell->prepareCellForLegendItem(nullptr);
  EXPECT_EQ(cell->label()->text(), "");
  EXPECT_EQ(cell->legendIcon()->iconFillColor(), nullptr);

  const auto orphan = std::make_shared<KRLegendItem>(nullptr, "Orphan");
  // The item is stored as well as prepared, so the next tap finds an item but no series behind it.
  cell->setLegendItem(orphan);
  cell->prepareCellForLegendItem(orphan);
  EXPECT_EQ(cell->label()->text(), "Orphan");
  cell->handleSingleTap(tap);
  EXPECT_EQ(cell->legendIcon()->iconFillColor(), nullptr);
}

}  // namespace
}  // namespace kr
