/*
 * Checks how the legend view measures its entries, places itself in the chart and builds the
 * collection that shows them. One group of tests sets the items and clip rectangles by hand and
 * calls measure, which returns the size to reserve and also sets the frame, so the frames are read
 * after it. The other group shows series in a chart and lets the layout settle, then inspects the
 * real cells, the title label and rendered pixels. Expected sizes are built from measured text
 * plus the margins, so they follow the font in use.
 */
#include "engine/chart/KRLegendView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRLegendCell.h"
#include "engine/chart/KRLegendIcon.h"
#include "engine/core/KRChartTitle.h"
#include "engine/core/KRLegendLabelStyle.h"
#include "engine/core/KRTitleLabel.h"
#include "engine/core/KRTitleLabelView.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "tests/engine/chart/LegendTestSupport.h"

namespace kr {
namespace {

using plat::cg::Color;
using plat::cg::ColorRef;
using plat::cg::EdgeInsets;
using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;
using plat::ui::CollectionViewScrollDirection;
using testing::makeLegendSeries;

class KRLegendViewTest : public testing::LegendChartTest {
 protected:
  // Measures with the legend's current label font, so an expected width holds for whatever font
  // the style carries.
  Size textSize(const std::string& text) {
    return plat::text::measureText(text, legend().labelStyle()->font().get());
  }
  // The title has a font of its own, so its text must not be measured with the label font.
  Size titleTextSize(const std::string& text) {
    return plat::text::measureText(text, legend().title()->font().get());
  }
  // The three items most tests measure.
  void setThreeItems() {
    setItems({{makeLegendSeries("Sales", Color::redColor()), "Sales"},
              {makeLegendSeries("Profit", Color::greenColor()), "Profit"},
              {makeLegendSeries("Costs", Color::blueColor()), "Costs"}});
  }
  // Bare cell widths: the item margins at the ends and between the cells have to be added by the
  // caller.
  double sumOfCellWidths() {
    double sum = 0;
    for (const auto& item : chart->legendItems())
      sum += legendView->cellWidth(item.get());
    return sum;
  }
  // The centre of a cell's icon in window coordinates.
  Point iconCentreInWindow(const KRLegendCell& cell) {
    const Rect icon = cell.legendIcon()->frame();
    return cell.convertPointToView(icon.center(), nullptr);
  }
  // The result has one entry for each item, and an entry is null where the collection has no cell
  // of the expected type for it. A matching size therefore does not prove that the cells exist.
  // Without a collection the result is empty.
  std::vector<std::shared_ptr<KRLegendCell>> cellsInOrder() {
    std::vector<std::shared_ptr<KRLegendCell>> cells;
    const auto collection = legendView->collectionView();
    if (!collection) return cells;
    for (std::int64_t i = 0; i < collection->numberOfItemsInSection(0); ++i) {
      cells.push_back(std::dynamic_pointer_cast<KRLegendCell>(
          collection->cellForItemAtIndexPath(plat::ui::IndexPath(i, 0))));
    }
    return cells;
  }
};

// ---- Layout direction ---------------------------------------------------------------------

TEST_F(KRLegendViewTest, OrientationAndDockDecideColumnOrRow) {
  struct Case {
    KRLegendDockPosition dock;
    KRLegendOrientation orientation;
    bool column;
  };
  // Auto follows the dock: top and bottom give a row, while left, right and floating give a
  // column. An explicit orientation overrides the dock, so a vertical legend at the top is a
  // column and a horizontal one at the left is a row.
  const Case cases[] = {
      {KRLegendDockPosition::Top, KRLegendOrientation::Auto, false},
      {KRLegendDockPosition::Bottom, KRLegendOrientation::Auto, false},
      {KRLegendDockPosition::Left, KRLegendOrientation::Auto, true},
      {KRLegendDockPosition::Right, KRLegendOrientation::Auto, true},
      {KRLegendDockPosition::Floating, KRLegendOrientation::Auto, true},
      {KRLegendDockPosition::Top, KRLegendOrientation::Vertical, true},
      {KRLegendDockPosition::Left, KRLegendOrientation::Horizontal, false},
      // Outside the enumeration: not horizontal, so the dock position decides.
      {KRLegendDockPosition::Top, static_cast<KRLegendOrientation>(7), false},
      {KRLegendDockPosition::Left, static_cast<KRLegendOrientation>(7), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dock " << static_cast<int>(c.dock) << " orientation "
                                      << static_cast<int>(c.orientation));
    legend().setDockPosition(c.dock);
    legend().setOrientation(c.orientation);
    EXPECT_EQ(legendView->isVerticalLayout(), c.column);
  }
}

// ---- Item measures ------------------------------------------------------------------------

TEST_F(KRLegendViewTest, CellsMeasureTextMarginsAndIcon) {
  const auto circle = makeLegendSeries("Sales", Color::redColor());
  const auto none = makeLegendSeries("Profit", Color::greenColor(), KRLegendIconType::None);
  setItems({{circle, "Sales"}, {none, "Profit"}});
  const auto& items = chart->legendItems();
  const Size sales = textSize("Sales");
  const Size profit = textSize("Profit");
  // Were the text to measure as zero, the sums below could hold without the text being counted at
  // all.
  ASSERT_GT(sales.width, 0);

  // Label margin left 5; the icon's 10 only where the series has an icon.
  EXPECT_DOUBLE_EQ(legendView->cellWidth(items[0].get()), sales.width + 5 + 10);
  EXPECT_DOUBLE_EQ(legendView->cellWidth(items[1].get()), profit.width + 5);
  // The taller of the icon and the rounded text; the icon counts without an icon.
  const double textHeight = std::round(profit.height);
  EXPECT_DOUBLE_EQ(legendView->cellHeight(items[1].get()), std::max(10.0, textHeight));
  legend().setIconHeight(30);
  EXPECT_DOUBLE_EQ(legendView->cellHeight(items[1].get()), 30);
  legend().setIconHeight(2);
  EXPECT_DOUBLE_EQ(legendView->cellHeight(items[1].get()), textHeight);
  // The insets are top, left, bottom, right, so 4 + 6 = 10 is added to the height. The icon height
  // is still 2 here, which leaves the text as the taller part.
  legend().labelStyle()->setMargin(EdgeInsets(4, 5, 6, 0));
  EXPECT_DOUBLE_EQ(legendView->cellHeight(items[1].get()), textHeight + 10);

  // This is the widest text alone, with neither margin nor icon.
  EXPECT_DOUBLE_EQ(legendView->maxLabelSize(), std::max(sales.width, profit.width));
  EXPECT_DOUBLE_EQ(legendView->sizeForLegendIcon(), 10);
  const Size widest = legendView->cellMaxWidth();
  // The widest cell need not hold the widest text. With texts 30 and 36 wide the cells are 30 + 15
  // = 45 and 36 + 5 = 41, so the shorter text wins through its icon.
  EXPECT_DOUBLE_EQ(widest.width, std::max(sales.width + 15, profit.width + 5));
  EXPECT_DOUBLE_EQ(widest.height, legendView->cellHeight(items[1].get()));

  // Icons switched off: no icon space anywhere.
  legend().setIsIconVisible(false);
  EXPECT_DOUBLE_EQ(legendView->cellWidth(items[0].get()), sales.width + 5);
  EXPECT_DOUBLE_EQ(legendView->sizeForLegendIcon(), 0);
}

TEST_F(KRLegendViewTest, BadIconSizesAndItemsMeasureAsNothing) {
  const auto series = makeLegendSeries("A", Color::redColor());
  setItems({{series, "A"}});
  const KRLegendItem& item = *chart->legendItems()[0];
  const double label = textSize("A").width;

  // Not-a-number sizes never reach the legend; negative ones count as none.
  legend().setIconWidth(std::numeric_limits<float>::quiet_NaN());
  legend().setIconHeight(std::numeric_limits<float>::infinity());
  // The width of 10 set before is still counted, so the rejected value did not reset it to zero.
  EXPECT_DOUBLE_EQ(legendView->cellWidth(&item), label + 5 + 10);
  legend().setIconWidth(-20);
  legend().setIconHeight(-20);
  // A negative width adds nothing; taken as it is, it would make the cell 20 narrower than its
  // text and margin.
  EXPECT_DOUBLE_EQ(legendView->cellWidth(&item), label + 5);
  EXPECT_DOUBLE_EQ(legendView->cellHeight(&item), std::round(textSize("A").height));

  // A null item, and an item without a series: an empty text without icon.
  EXPECT_DOUBLE_EQ(legendView->cellWidth(nullptr), 5);
  const KRLegendItem orphan(nullptr, "Orphan");
  // The orphan keeps its own text; what it loses is the icon's 10, because there is no series to
  // name an icon.
  EXPECT_DOUBLE_EQ(legendView->cellWidth(&orphan), textSize("Orphan").width + 5);

  // No items at all.
  setItems({});
  // With an empty list the maximum has no starting item, and the measures fall back to zero.
  EXPECT_EQ(legendView->cellMaxWidth(), Size());
  EXPECT_EQ(legendView->maxLabelSize(), 0);
  EXPECT_EQ(legendView->sizeForLegendIcon(), 0);
}

// ---- Frame size ---------------------------------------------------------------------------

TEST_F(KRLegendViewTest, RowIsTheSumOfItsCellsAndGapsWithinTheChartFrame) {
  legend().setVisible(true);
  setThreeItems();
  // The item margins add 6 across the two ends and 6 in each of the two gaps. Cells of 40, 42 and
  // 38 give 120 + 6 + 12 = 138.
  const double full = sumOfCellWidths() + 6 + 2 * 6;
  // A row is one cell high, plus 10 for the top and bottom item margins.
  const double height = legendView->cellHeight(chart->legendItems()[0].get()) + 10;

  chart->setChartClipRect(Rect(0, 0, 300, 400));
  EXPECT_EQ(legendView->measure(chart->chartClipRect()), Size(full, height));
  // Narrower than the row: the chart frame's width. A zero-width frame limits nothing.
  chart->setChartClipRect(Rect(0, 0, 100, 400));
  EXPECT_EQ(legendView->measure(chart->chartClipRect()), Size(100, height));
  chart->setChartClipRect(Rect(0, 0, 0, 400));
  EXPECT_EQ(legendView->measure(chart->chartClipRect()), Size(full, height));

  // A title adds its height.
  legend().title()->setText("Legend");
  // The two fives are the title's margins above and below its text.
  const double title = titleTextSize("Legend").height + 5 + 5;
  chart->setChartClipRect(Rect(0, 0, 300, 400));
  EXPECT_EQ(legendView->measure(chart->chartClipRect()), Size(full, height + title));
  // The title's height includes its margins, but its width is that of the text alone.
  EXPECT_EQ(legendView->titleSize(), Size(titleTextSize("Legend").width, title));
}

TEST_F(KRLegendViewTest, ColumnIsItsWidestLabelAndNeverTallerThanTheChartFrame) {
  legend().setVisible(true);
  legend().setDockPosition(KRLegendDockPosition::Left);
  setThreeItems();
  // The widest text plus the icon's 10, the label's left margin of 5 and the item margins' 6. Icon
  // and margin are added once, to the widest label.
  const double width = legendView->maxLabelSize() + 10 + 5 + 6;
  double cells = 0;
  for (const auto& item : chart->legendItems())
    cells += legendView->cellHeight(item.get());
  // The vertical item margins add 10 at the ends and 10 in each of the two gaps. Three cells of 14
  // give 42 + 10 + 20 = 72.
  const double height = cells + 10 + 2 * 10;

  chart->setChartClipRect(Rect(0, 0, 300, 400));
  EXPECT_EQ(legendView->measure(chart->chartClipRect()), Size(width, height));
  chart->setChartClipRect(Rect(0, 0, 300, 30));
  // The height is cut to that of the chart frame while the width stays, and the entries that no
  // longer fit are reached by scrolling.
  EXPECT_EQ(legendView->measure(chart->chartClipRect()), Size(width, 30));
}

TEST_F(KRLegendViewTest, UnknownDockOrOrientationMeasuresOnlyTheTitle) {
  legend().setVisible(true);
  setThreeItems();
  legend().title()->setText("Legend");
  const Size title(titleTextSize("Legend").width, titleTextSize("Legend").height + 10);
  chart->setChartClipRect(Rect(0, 0, 300, 400));
  legend().setOrientation(static_cast<KRLegendOrientation>(9));
  // The items are visible and present but have no direction to be laid out in, so they add
  // nothing. The title adds its height and no width.
  EXPECT_EQ(legendView->measure(chart->chartClipRect()), Size(0, title.height));
  // Back to a valid orientation, so that the dock position is the one bad value in the next step.
  legend().setOrientation(KRLegendOrientation::Auto);
  legend().setDockPosition(static_cast<KRLegendDockPosition>(-1));
  EXPECT_EQ(legendView->measure(chart->chartClipRect()), Size(0, title.height));
  // Placed at the origin as a legend of no width, then widened to its title about it.
  EXPECT_EQ(legendView->frame(), Rect(Point(-title.width / 2, 0), title));
}

// ---- Placing ------------------------------------------------------------------------------

TEST_F(KRLegendViewTest, DockPositionsPlaceTheLegendInTheChartFrame) {
  legend().setVisible(true);
  // Set for all the cases, though the floating one alone may use them: a docked legend that took
  // the offsets into account would miss its expected origin.
  legend().setOffsetX(33);
  legend().setOffsetY(44);
  setThreeItems();
  // An origin away from zero and unequal sides expose code that confuses width with right edge or
  // x with y. The rectangle's centre is (150, 220) and its far corner (290, 420).
  const Rect clip(10, 20, 280, 400);
  chart->setChartClipRect(clip);
  struct Case {
    KRLegendDockPosition dock;
    // The expected origin from the measured size.
    Point (*origin)(const Rect& clip, Size size);
  };
  const Case cases[] = {
      {KRLegendDockPosition::Top,
       [](const Rect& c, Size s) { return Point(c.midX() - s.width / 2, c.minY()); }},
      {KRLegendDockPosition::Bottom,
       [](const Rect& c, Size s) { return Point(c.midX() - s.width / 2, c.maxY() - s.height); }},
      {KRLegendDockPosition::Left,
       [](const Rect& c, Size s) { return Point(c.minX(), c.midY() - s.height / 2); }},
      {KRLegendDockPosition::Right,
       [](const Rect& c, Size s) { return Point(c.maxX() - s.width, c.midY() - s.height / 2); }},
      {KRLegendDockPosition::Floating, [](const Rect&, Size) { return Point(33, 44); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.dock));
    legend().setDockPosition(c.dock);
    // The rectangle passed in differs from the clip rectangle on purpose. With a chart present,
    // the legend is placed in the chart's own rectangle and not in the argument.
    const Size size = legendView->measure(Rect(0, 0, 1000, 1000));
    EXPECT_EQ(legendView->chartFrame(), clip);
    EXPECT_EQ(legendView->frame(), Rect(c.origin(clip, size), size));
    // There is no title here, so the collection takes up the whole legend.
    EXPECT_EQ(legendView->collectionViewFrame(), legendView->frame());
  }
}

TEST_F(KRLegendViewTest, InsideLegendSitsOverThePlotAreaBelowItsTitle) {
  legend().setVisible(true);
  legend().setPlacement(KRLegendPlacement::Inside);
  legend().title()->setText("Legend");
  setThreeItems();
  chart->setChartClipRect(Rect(10, 20, 280, 400));
  // Both rectangles have their middle at x 150, so it is the top edge, 60 against 20, that shows
  // which of them was used.
  chart->setSeriesClipRect(Rect(50, 60, 200, 300));
  const Size size = legendView->measure(chart->chartClipRect());
  const double title = legendView->titleSize().height;
  EXPECT_EQ(legendView->chartFrame(), chart->seriesClipRect());
  // The measured height includes the title, and the top is moved down by the title's height as
  // well. With a title of 24 and a measured height of 48 the frame starts at y 84 and is 48 high,
  // and the collection starts there too but is 24 high.
  EXPECT_EQ(legendView->frame(), Rect(150 - size.width / 2, 60 + title, size.width, size.height));
  EXPECT_EQ(legendView->collectionViewFrame(),
            Rect(150 - size.width / 2, 60 + title, size.width, size.height - title));

  // Whatever the area type, an inside legend lies in the plot rectangle.
  for (const auto area : {KRChartAreaType::Polar, KRChartAreaType::Accumulation}) {
    chart->setAreaType(area);
    legend().setDockPosition(KRLegendDockPosition::Bottom);
    legendView->measure(chart->chartClipRect());
    EXPECT_EQ(legendView->chartFrame(), chart->seriesClipRect());
    // 60 + 300 is the plot's lower edge. The chart's own rectangle would have given 420.
    EXPECT_EQ(legendView->frame().maxY(), 360);
  }
}

TEST_F(KRLegendViewTest, ATitleWithoutItemsIsPlacedWithItsOwnWidth) {
  legend().setVisible(true);
  legend().title()->setText("Legend title");
  const Size text = titleTextSize("Legend title");
  const Size title(text.width, text.height + 10);
  chart->setChartClipRect(Rect(10, 20, 280, 400));

  // The chart reserves the measured size: no width for a title alone. The legend is placed as
  // one of no width, then widened to the title and moved left by half of it.
  EXPECT_EQ(legendView->measure(chart->chartClipRect()), Size(0, title.height));
  EXPECT_EQ(legendView->frame(), Rect(150 - title.width / 2, 20, title.width, title.height));
  // The collection frame has no width, so the title starts half its width left of the view.
  legendView->layoutSublayersOfLayer(*legendView->layer());
  EXPECT_EQ(legendView->titleLabel()->frame(), Rect(Point(-title.width / 2, 0), title));
  EXPECT_EQ(legendView->collectionView(), nullptr);
  legend().setDockPosition(KRLegendDockPosition::Left);
  legendView->measure(chart->chartClipRect());
  // The left edge 10 is where the legend of no width was placed, and widening it about that point
  // leaves half of the title on either side. Vertically it is centred on 20 + 400 / 2 = 220.
  EXPECT_EQ(legendView->frame(),
            Rect(10 - title.width / 2, 220 - title.height / 2, title.width, title.height));
  legend().setDockPosition(KRLegendDockPosition::Right);
  legendView->measure(chart->chartClipRect());
  // The right edge is 10 + 280 = 290, and the title is centred on that edge in the same way.
  EXPECT_EQ(legendView->frame().minX(), 290 - title.width / 2);
}

// Visibility is not switched on in this test. The odd frame set by hand is a marker: measure has
// to return zero and leave the frame as it was.
TEST_F(KRLegendViewTest, AHiddenLegendMeasuresNothingAndKeepsItsFrame) {
  setThreeItems();
  legendView->setFrame(Rect(1, 2, 3, 4));
  chart->setChartClipRect(Rect(10, 20, 280, 400));
  EXPECT_EQ(legendView->measure(chart->chartClipRect()), Size());
  EXPECT_EQ(legendView->frame(), Rect(1, 2, 3, 4));
  EXPECT_EQ(legendView->frameSize(), Size());
}

TEST_F(KRLegendViewTest, WithoutChartOrSettingsNothingIsMeasured) {
  // No chart and no settings are attached, so measure has to manage without either of them.
  const auto lone = KRLegendView::make();
  EXPECT_EQ(lone->measure(Rect(0, 0, 100, 100)), Size());
  EXPECT_EQ(lone->legendSettings(), nullptr);

  // Settings without a chart: no items; the rectangle given is the chart frame.
  const auto settings = std::make_shared<KRChartLegend>();
  settings->setVisible(true);
  lone->setChartLegend(settings);
  // A title with text gives the legend something to measure, since without a chart there are no
  // items.
  settings->title()->setText("Alone");
  const double height = titleTextSize("Alone").height + 10;
  EXPECT_EQ(lone->measure(Rect(0, 0, 100, 100)), Size(0, height));
  EXPECT_EQ(lone->chartFrame(), Rect(0, 0, 100, 100));
  // A rectangle that is not finite counts as the zero rectangle.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  lone->measure(Rect(nan, 0, 100, 100));
  EXPECT_EQ(lone->chartFrame(), Rect());
  // A value that is not a number would spread through the centring sums into the frame, so it has
  // to be stopped before placing.
  EXPECT_TRUE(std::isfinite(lone->frame().origin.x));
}

// ---- The legend's title -------------------------------------------------------------------

TEST_F(KRLegendViewTest, TheTitleLabelShowsTheLegendTitle) {
  // The legend view observes the legend's title, so the title's text reaches
  // the legend's title label and the chart is asked for a layout.
  EXPECT_EQ(legend().title()->observer().get(), static_cast<plat::ns::Object*>(legendView.get()));
  legend().setVisible(true);
  legend().title()->setText("Series");
  legend().title()->setTextColor(Color::redColor());
  EXPECT_EQ(legend().titleAlias()->text(), "Series");
  // Goes through the chart's full layout, which is what creates the label and puts it into the
  // legend view.
  showSeries({makeLegendSeries("Sales", Color::blueColor())});

  const auto& label = legendView->titleLabel();
  ASSERT_EQ(label->superview().get(), legendView.get());
  EXPECT_EQ(label->text(), "Series");
  EXPECT_EQ(label->textColor(), Color::redColor());
  const double title = legendView->titleSize().height;
  // The label is stretched to the legend's full width and does not stop at the width of its text.
  EXPECT_EQ(label->frame(), Rect(0, 0, legendView->frame().size.width, title));
  ASSERT_TRUE(legendView->collectionView());
  // The collection begins right under the title, in the legend view's own coordinates.
  EXPECT_EQ(legendView->collectionView()->frame().origin, Point(0, title));
  snapshot("krlegend_title.png");

  // A new text reaches the label at the chart's next layout.
  legend().title()->setText("Renamed");
  settle();
  EXPECT_EQ(label->text(), "Renamed");
}

// ---- Rebuild and collection ---------------------------------------------------------------

TEST_F(KRLegendViewTest, EveryLayoutBuildsANewCollectionOfItsItems) {
  legend().setVisible(true);
  showSeries({makeLegendSeries("Sales", Color::redColor()),
              makeLegendSeries("Profit", Color::greenColor())});
  // Holding this pointer keeps the first collection alive. A new one then cannot reuse its
  // address, which makes the later comparison reliable, and its superview can still be checked
  // once it has been replaced.
  const auto first = legendView->collectionView();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->numberOfItemsInSection(0), 2);
  EXPECT_EQ(first->backgroundColor(), Color::clearColor());
  EXPECT_EQ(legendView->layer()->zPosition(), 20);

  legendView->setNeedsLayout();
  settle();
  ASSERT_TRUE(legendView->collectionView());
  EXPECT_NE(legendView->collectionView(), first);
  // The old collection has to be taken out of the view, or its cells would stay on screen beneath
  // the new ones.
  EXPECT_EQ(first->superview(), nullptr);
  EXPECT_EQ(legendView->subviews().size(), 2u);  // the title label and the collection

  // Hidden: every subview goes.
  legend().setVisible(false);
  settle();
  EXPECT_TRUE(legendView->subviews().empty());
  // The pointer is dropped along with the subviews, so code that reads it has to allow for null
  // while the legend is hidden.
  EXPECT_EQ(legendView->collectionView(), nullptr);
}

TEST_F(KRLegendViewTest, ARowFitsItsItemsOneMarginPairApart) {
  legend().setVisible(true);
  showSeries({makeLegendSeries("Sales", Color::redColor()),
              makeLegendSeries("Profit", Color::greenColor()),
              makeLegendSeries("Costs", Color::blueColor())});
  const auto collection = legendView->collectionView();
  ASSERT_TRUE(collection);
  const auto* layout =
      dynamic_cast<plat::ui::CollectionViewFlowLayout*>(collection->collectionViewLayout().get());
  // The cast gives null for another kind of layout, and the scroll direction is read through it
  // next.
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->scrollDirection(), CollectionViewScrollDirection::Horizontal);
  // Measured and laid out alike: nothing to scroll.
  EXPECT_EQ(collection->contentSize(), collection->bounds().size);
  const auto cells = cellsInOrder();
  ASSERT_EQ(cells.size(), 3u);
  // The first cell starts after the left item margin of 3. The gap of 6 between neighbours is one
  // right and one left margin together, which is the sum the measured width is built on.
  EXPECT_EQ(cells[0]->frame().origin, Point(3, 0));
  for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
    EXPECT_DOUBLE_EQ(cells[i + 1]->frame().minX() - cells[i]->frame().maxX(), 6);
    // In a row each cell keeps the size of its own item, unlike in a column.
    EXPECT_EQ(cells[i]->frame().size, legendView->cellSize(chart->legendItems()[i].get()));
  }
}

TEST_F(KRLegendViewTest, AColumnGivesEveryCellTheWidestSize) {
  legend().setVisible(true);
  legend().setDockPosition(KRLegendDockPosition::Right);
  // One label is much longer than the others, so cells sized by their own text would fail the
  // comparison.
  showSeries({makeLegendSeries("Sales", Color::redColor()),
              makeLegendSeries("Profit and loss", Color::greenColor()),
              makeLegendSeries("Costs", Color::blueColor())});
  const auto collection = legendView->collectionView();
  ASSERT_TRUE(collection);
  // Equal sizes mean that measuring and laying out count margins alike; a column measured too
  // short would scroll although it fits.
  EXPECT_EQ(collection->contentSize(), collection->bounds().size);
  const auto cells = cellsInOrder();
  ASSERT_EQ(cells.size(), 3u);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i]->frame().size, legendView->cellMaxWidth());
    if (i > 0) {
      // The gap is the bottom margin of one cell and the top margin of the next. The first cell
      // has no upper neighbour, hence the check on the index.
      EXPECT_DOUBLE_EQ(cells[i]->frame().minY() - cells[i - 1]->frame().maxY(), 10);
    }
  }
}

TEST_F(KRLegendViewTest, LongLegendsScroll) {
  std::vector<std::shared_ptr<KRSeries>> many;
  const ColorRef colours[] = {Color::redColor(), Color::greenColor(), Color::blueColor()};
  // Twelve entries are wider together than the chart, so the row has to be cut to the chart's
  // width.
  for (int i = 0; i < 12; ++i) {
    many.push_back(makeLegendSeries("Series " + std::to_string(i), colours[i % 3]));
  }
  legend().setVisible(true);
  showSeries(many);

  // A row wider than the chart frame takes its width and scrolls sideways.
  auto collection = legendView->collectionView();
  ASSERT_TRUE(collection);
  EXPECT_EQ(legendView->frame().size.width, chart->chartClipRect().size.width);
  EXPECT_GT(collection->contentSize().width, collection->bounds().size.width);
  // An offset far past the end. The last item has to come into view, so the scrolling must stop at
  // the end of the content and not leave the view empty.
  collection->setContentOffset(Point(1e6, 0));
  settle();
  auto shown = collection->indexPathsForVisibleItems();
  ASSERT_FALSE(shown.empty());
  // Items count from zero, so 11 is the last of the twelve.
  EXPECT_EQ(shown.back().item, 11);
  snapshot("krlegend_row_scrolled.png");

  // A column taller than the chart frame takes its height and scrolls down.
  legend().setDockPosition(KRLegendDockPosition::Left);
  chart->setFrame(Rect(0, 0, 300, 150));
  settle();
  // The change of dock and frame led to a new layout, and the collection held before no longer
  // belongs to the legend.
  collection = legendView->collectionView();
  ASSERT_TRUE(collection);
  const auto* layout =
      dynamic_cast<plat::ui::CollectionViewFlowLayout*>(collection->collectionViewLayout().get());
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->scrollDirection(), CollectionViewScrollDirection::Vertical);
  // The chart is 150 high and has insets of 10 at the top and at the bottom, which leaves 130.
  EXPECT_EQ(legendView->frame().size.height, 130);
  EXPECT_GT(collection->contentSize().height, collection->bounds().size.height);
  collection->setContentOffset(Point(0, 1e6));
  settle();
  shown = collection->indexPathsForVisibleItems();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().item, 11);
  snapshot("krlegend_column_scrolled.png");
}

TEST_F(KRLegendViewTest, NoSeriesOrEmptyEntriesBuildNothingToShow) {
  legend().setVisible(true);
  showSeries({});
  EXPECT_TRUE(chart->legendItems().empty());
  // Without items no collection is made at all, so null is the normal state here and not a
  // failure.
  EXPECT_EQ(legendView->collectionView(), nullptr);
  EXPECT_EQ(legendView->frame().size, Size());

  // Entries of zero size: empty texts, no icons, no margins.
  legend().setIconWidth(0);
  legend().setIconHeight(0);
  legend().setItemMargin(EdgeInsets());
  legend().labelStyle()->setMargin(EdgeInsets());
  showSeries({makeLegendSeries("", Color::redColor()), makeLegendSeries("", Color::blueColor())});
  EXPECT_EQ(chart->legendItems().size(), 2u);
  EXPECT_EQ(legendView->frame().size, Size());
  // Entries exist, so a collection is built even though it has no area. Being empty is decided by
  // the item count and not by the size.
  ASSERT_TRUE(legendView->collectionView());
  EXPECT_EQ(legendView->collectionView()->frame().size, Size());
  // Rendering is part of the test: a legend without area still has to get through drawing.
  snapshot("krlegend_zero_size.png");
}

TEST_F(KRLegendViewTest, AnInsideLegendOfACartesianChartLiesOverItsPlotArea) {
  chart->setPrimaryAxis(KRNumericalAxis::make());
  const auto y = KRNumericalAxis::make();
  // The second axis has to be vertical to take room at the left, which sets the plot area apart
  // from the chart's rectangle.
  y->setOrientation(KRAxisOrientation::Vertical);
  chart->setSecondaryAxis(y);
  legend().setVisible(true);
  legend().setPlacement(KRLegendPlacement::Inside);
  legend().setDockPosition(KRLegendDockPosition::Left);
  showSeries({makeLegendSeries("Sales", Color::redColor()),
              makeLegendSeries("Costs", Color::blueColor())});
  const Rect plot = chart->seriesClipRect();
  const Rect clip = chart->chartClipRect();
  // Guards the checks below: with equal left edges they could not tell the plot area from the
  // chart's rectangle.
  ASSERT_GT(plot.minX(), clip.minX());  // the y axis takes room on the left
  // It takes no room of its own: the clip rectangle is the chart's less its insets.
  EXPECT_EQ(clip, Rect(10, 10, 280, 430));
  EXPECT_EQ(legendView->chartFrame(), plot);
  const Rect frame = legendView->frame();
  // Docked left, the legend touches the plot's left edge and is centred on the plot's height.
  EXPECT_EQ(frame.origin, Point(plot.minX(), plot.midY() - frame.size.height / 2));
  const auto image = snapshot("krlegend_inside_cartesian.png");
  ASSERT_TRUE(image);
  const auto cell = cellsInOrder().front();
  ASSERT_TRUE(cell);
  EXPECT_EQ(image->pixelAtPoint(iconCentreInWindow(*cell)), 0xFFFF0000u);
}

// ---- Rendering in each dock position ------------------------------------------------------

TEST_F(KRLegendViewTest, IconsAreDrawnWhereTheLayoutPutsThem) {
  struct Case {
    const char* name;
    KRLegendDockPosition dock;
    KRLegendPlacement placement;
  };
  const Case cases[] = {
      {"top", KRLegendDockPosition::Top, KRLegendPlacement::Outside},
      {"bottom", KRLegendDockPosition::Bottom, KRLegendPlacement::Outside},
      {"left", KRLegendDockPosition::Left, KRLegendPlacement::Outside},
      {"right", KRLegendDockPosition::Right, KRLegendPlacement::Outside},
      {"floating", KRLegendDockPosition::Floating, KRLegendPlacement::Outside},
      {"inside_top", KRLegendDockPosition::Top, KRLegendPlacement::Inside},
      {"inside_right", KRLegendDockPosition::Right, KRLegendPlacement::Inside},
  };
  // The pixels below are in the same order as these colours, and both are matched to the cells by
  // index.
  const ColorRef colours[] = {Color::redColor(), Color::greenColor(), Color::blueColor()};
  const std::uint32_t pixels[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  legend().setVisible(true);
  // The offsets matter to the floating case alone; the docked cases run with them set and have to
  // ignore them.
  legend().setOffsetX(40);
  legend().setOffsetY(200);
  legend().title()->setText("Legend");
  showSeries({makeLegendSeries("Sales", colours[0]),
              makeLegendSeries("Profit", colours[1], KRLegendIconType::Rectangle),
              makeLegendSeries("Costs", colours[2], KRLegendIconType::Diamond)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    legend().setDockPosition(c.dock);
    legend().setPlacement(c.placement);
    // Each case changes the same live chart, so the frames and the clip rectangle are read after
    // its layout has settled.
    settle();
    const Rect frame = legendView->frame();
    const Rect clip = chart->chartClipRect();
    // An inside legend takes no room from the chart, so its case is sent to the branch that checks
    // nothing. For an outside legend the chart's rectangle has to end where the legend begins, and
    // the comparisons allow a gap but no overlap.
    switch (c.placement == KRLegendPlacement::Inside ? KRLegendDockPosition::Floating : c.dock) {
      case KRLegendDockPosition::Top:
        EXPECT_GE(clip.minY(), frame.maxY());
        break;
      case KRLegendDockPosition::Bottom:
        EXPECT_LE(clip.maxY(), frame.minY());
        break;
      case KRLegendDockPosition::Left:
        EXPECT_GE(clip.minX(), frame.maxX());
        break;
      case KRLegendDockPosition::Right:
        EXPECT_LE(clip.maxX(), frame.minX());
        break;
      case KRLegendDockPosition::Floating:
        break;
    }
    if (c.dock == KRLegendDockPosition::Floating) {
      // A floating legend lies exactly at its offsets, even with a title.
      EXPECT_EQ(frame.origin, Point(40, 200));
    }
    if (c.placement == KRLegendPlacement::Inside) {
      // The frame includes the title, so title and entries together have to stay within the plot
      // area.
      EXPECT_TRUE(chart->seriesClipRect().containsRect(frame));
    }
    const auto image = snapshot(std::string("krlegend_dock_") + c.name + ".png");
    ASSERT_TRUE(image);
    const auto cells = cellsInOrder();
    ASSERT_EQ(cells.size(), 3u);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      ASSERT_TRUE(cells[i]);
      // The centre is a good probe for these shapes because each of them is filled there. A wrong
      // colour means that an icon was drawn elsewhere or that the entries changed order.
      EXPECT_EQ(image->pixelAtPoint(iconCentreInWindow(*cells[i])), pixels[i]) << i;
    }
    // The title sits on top of the legend.
    EXPECT_EQ(legendView->titleLabel()
                  ->convertRectToView(legendView->titleLabel()->bounds(), nullptr)
                  .origin,
              frame.origin);
  }
}

}  // namespace
}  // namespace kr
