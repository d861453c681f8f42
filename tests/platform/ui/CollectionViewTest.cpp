/*
 * Checks where a flow layout puts items and how a collection view makes, reuses and scrolls the
 * cells that show them. In the fixture tests a Source of plain fields answers the view's
 * questions, and a test changes those fields, reloads or invalidates, and compares frames worked
 * out by hand. Asking for item attributes brings the layout up to date by itself, while cells
 * appear only once layoutIfNeeded or the run loop has done a layout pass. The closing scenario
 * puts a collection inside a view that builds it anew at each layout, and checks the result in a
 * window's snapshot.
 */
#include "platform/ui/CollectionView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/animation/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/text/Font.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace plat::ui {
namespace {

using cg::EdgeInsets;
using cg::Point;
using cg::Rect;
using cg::Size;

// A data source and flow delegate driven by plain fields.
struct Source : CollectionViewDataSource, CollectionViewDelegateFlowLayout {
  // One entry per section holding its item count, so the default is a single empty section.
  std::vector<std::int64_t> counts{0};
  std::map<std::int64_t, Size> sizes;  // per item of section 0; others use the layout's size
  // While these optionals are empty, the layout's own properties apply; a value set here wins over
  // them.
  std::optional<EdgeInsets> inset;
  std::optional<double> interitem, lineSpacing;
  int cellRequests = 0;
  int scrolls = 0;

  std::int64_t numberOfSectionsInCollectionView(CollectionView&) override {
    return static_cast<std::int64_t>(counts.size());
  }
  std::int64_t collectionViewNumberOfItemsInSection(CollectionView&, std::int64_t s) override {
    // The section is not range-checked, and a negative count is passed on as it is, which the test
    // of bad counts makes use of.
    return counts[static_cast<std::size_t>(s)];
  }
  std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(
      CollectionView& cv, const IndexPath& ip) override {
    // Counts requests, not new cells; a reused cell adds one here but leaves CountingCell::made
    // alone.
    ++cellRequests;
    return cv.dequeueReusableCellWithReuseIdentifierForIndexPath("cell", ip);
  }
  std::optional<Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView&,
                                                                 CollectionViewLayout&,
                                                                 const IndexPath& ip) override {
    auto it = sizes.find(ip.item);
    // The map is keyed by item alone, so without the section check its sizes would apply to the
    // same items of other sections too.
    if (ip.section != 0 || it == sizes.end()) return std::nullopt;
    return it->second;
  }
  std::optional<EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(CollectionView&,
                                                                       CollectionViewLayout&,
                                                                       std::int64_t) override {
    return inset;
  }
  std::optional<double> collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
      CollectionView&, CollectionViewLayout&, std::int64_t) override {
    return interitem;
  }
  std::optional<double> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
      CollectionView&, CollectionViewLayout&, std::int64_t) override {
    return lineSpacing;
  }
  void scrollViewDidScroll(CollectionView&) override { ++scrolls; }
};

// Counts how many cells are constructed and how often each one is reused. The made counter is
// shared by all tests in the process, so a test has to reset it before relying on it.
struct CountingCell : CollectionViewCell {
  static inline int made = 0;
  int reused = 0;
  CountingCell() { ++made; }
  void prepareForReuse() override { ++reused; }
};

struct CollectionViewFixture : ::testing::Test {
  std::shared_ptr<Source> source = std::make_shared<Source>();
  std::shared_ptr<CollectionViewFlowLayout> layout = std::make_shared<CollectionViewFlowLayout>();
  std::shared_ptr<CollectionView> cv;

  // Has to come first in each test, since cv is null until then. Tests can still change the source
  // and the layout afterwards, before the first layout.
  void make(Rect frame) {
    cv = std::make_shared<CollectionView>(frame, layout);
    cv->registerClassForCellWithReuseIdentifier([] { return std::make_shared<CountingCell>(); },
                                                "cell");
    cv->setDataSource(source);
    cv->setDelegate(source);
    // With both spacings at zero, positions follow from sizes and insets alone unless a test sets
    // more.
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
  }
  Rect frameOf(std::int64_t item, std::int64_t section = 0) {
    auto a = cv->layoutAttributesForItemAtIndexPath({item, section});
    // The null rectangle stands for an item without attributes, so a test can ask about items that
    // do not exist.
    return a ? a->frame : Rect::null();
  }
};

TEST_F(CollectionViewFixture, VerticalFlowWrapsWithInsetsAndSpacing) {
  make({0, 0, 100, 60});
  source->counts = {5};
  layout->setItemSize({30, 20});
  // The order is top, left, bottom, right, so lines run from x = 10 to x = 90 and the first one
  // starts at y = 5.
  layout->setSectionInset({5, 10, 7, 10});  // 80 points of line
  layout->setMinimumInteritemSpacing(4);
  layout->setMinimumLineSpacing(6);
  source->sizes[3] = {30, 30};  // taller: its line is 30 high and the others centre in it
  cv->reloadData();
  EXPECT_EQ(frameOf(0), Rect(10, 5, 30, 20));
  EXPECT_EQ(frameOf(1), Rect(44, 5, 30, 20));
  // 78 + 30 > 90: the third item starts the next line.
  EXPECT_EQ(frameOf(2), Rect(10, 36, 30, 20));
  // The second line starts at 5 + 20 + 6 = 31 and is 30 high, so the 20-high item before this one
  // is centred at 31 + 5 = 36. The third line starts at 31 + 30 + 6 = 67.
  EXPECT_EQ(frameOf(3), Rect(44, 31, 30, 30));
  EXPECT_EQ(frameOf(4), Rect(10, 67, 30, 20));
  EXPECT_EQ(cv->contentSize(), Size(100, 67 + 20 + 7));
  EXPECT_TRUE(frameOf(5).isNull());
  EXPECT_TRUE(frameOf(-1).isNull());
  EXPECT_TRUE(frameOf(0, 1).isNull());

  // The delegate's answers win over the layout's properties.
  source->inset = EdgeInsets(0, 0, 0, 0);
  source->interitem = 10;
  source->lineSpacing = 1;
  source->sizes[0] = {50, 10};
  // The source's fields are plain data that the layout does not watch, so it has to be told to ask
  // again.
  layout->invalidateLayout();
  EXPECT_EQ(frameOf(0), Rect(0, 5, 50, 10));  // a 10-high item centred in a 20 line
  // Without insets the line is 100 wide: 50 + 10 + 30 = 90 fits, and another 10 + 30 does not. The
  // next line starts at 20 + 1 = 21, and centring in its 30 points puts item 2 at 26.
  EXPECT_EQ(frameOf(1), Rect(60, 0, 30, 20));
  EXPECT_EQ(frameOf(2), Rect(0, 26, 30, 20));  // the line below is 30 high (item 3)
}

TEST_F(CollectionViewFixture, ItemsThatFillTheLineExactlyStayOnIt) {
  make({0, 0, 90, 100});
  source->counts = {3};
  layout->setItemSize({30, 10});
  cv->reloadData();
  // 3 * 30 = 90 is exactly the width of the line, so the fit test has to accept equality.
  EXPECT_EQ(frameOf(2), Rect(60, 0, 30, 10));
  // A lone item wider than the line keeps its size on its own line.
  source->sizes[1] = {200, 10};
  layout->invalidateLayout();
  EXPECT_EQ(frameOf(0), Rect(0, 0, 30, 10));
  EXPECT_EQ(frameOf(1), Rect(0, 10, 200, 10));
  EXPECT_EQ(frameOf(2), Rect(0, 20, 30, 10));
}

TEST_F(CollectionViewFixture, HorizontalFlowFillsColumns) {
  make({0, 0, 100, 50});
  source->counts = {5};
  layout->setScrollDirection(CollectionViewScrollDirection::Horizontal);
  layout->setItemSize({40, 20});
  layout->setSectionInset({5, 3, 5, 3});  // 40 points of column
  layout->setMinimumLineSpacing(2);
  cv->reloadData();
  // Each column holds two items of 20 in its 40 points. Columns start at 3, then 3 + 40 + 2 = 45,
  // then 87, and the right inset ends the content at 87 + 40 + 3 = 130.
  EXPECT_EQ(frameOf(0), Rect(3, 5, 40, 20));
  EXPECT_EQ(frameOf(1), Rect(3, 25, 40, 20));
  EXPECT_EQ(frameOf(2), Rect(45, 5, 40, 20));
  EXPECT_EQ(frameOf(4), Rect(87, 5, 40, 20));
  EXPECT_EQ(cv->contentSize(), Size(130, 50));
}

TEST_F(CollectionViewFixture, SectionsFollowEachOther) {
  make({0, 0, 100, 100});
  source->counts = {1, 0, 2};
  layout->setItemSize({60, 10});
  layout->setSectionInset({1, 0, 2, 0});
  cv->reloadData();
  EXPECT_EQ(frameOf(0, 0), Rect(0, 1, 60, 10));
  // Section 0 takes 1 + 10 + 2 = 13 points. The empty section adds nothing, not even its insets,
  // so the top inset of section 2 puts its first item at 14.
  EXPECT_EQ(frameOf(0, 2), Rect(0, 14, 60, 10));  // the empty section takes no space
  EXPECT_EQ(frameOf(1, 2), Rect(0, 24, 60, 10));
  // The last item ends at 34, and the bottom inset of 2 makes 36.
  EXPECT_EQ(cv->contentSize(), Size(100, 36));
}

TEST_F(CollectionViewFixture, BadSizesAndCountsAreContained) {
  make({0, 0, 100, 100});
  source->counts = {-3};
  cv->reloadData();
  EXPECT_EQ(cv->numberOfItemsInSection(0), 0);
  // The view has to answer for a missing section itself, since the source would index past the end
  // of its vector.
  EXPECT_EQ(cv->numberOfItemsInSection(5), 0);
  EXPECT_EQ(cv->contentSize(), Size(100, 0));

  source->counts = {3};
  // Between them the sizes, spacing and insets hold a NaN, a negative number and an infinity. The
  // frames below show that such values add nothing to positions and do not spread to the good
  // item.
  source->sizes[0] = {NAN, -5};
  source->sizes[1] = {INFINITY, 10};
  source->interitem = NAN;
  source->inset = EdgeInsets(-1, NAN, INFINITY, 0);
  cv->reloadData();
  // Bad sizes count as 0; the line is as high as item 2 (the layout's 50 x 50).
  EXPECT_EQ(frameOf(0), Rect(0, 25, 0, 0));
  // A height of 10 centred in a line of 50 sits at 20. Its infinite width counts as 0, which is
  // why item 2 still starts at x = 0.
  EXPECT_EQ(frameOf(1), Rect(0, 20, 0, 10));
  EXPECT_EQ(frameOf(2), Rect(0, 0, 50, 50));
  cv->layoutIfNeeded();
  // The two items without width still get cells.
  EXPECT_EQ(cv->visibleCells().size(), 3u);

  // No data source: nothing, and no crash.
  cv->setDataSource({});
  cv->layoutIfNeeded();
  EXPECT_TRUE(cv->visibleCells().empty());
}

TEST_F(CollectionViewFixture, CellsAreMadeForVisibleItemsAndReused) {
  make({0, 0, 100, 50});
  source->counts = {10};
  layout->setItemSize({100, 20});  // one item a line; 2.5 lines visible
  CountingCell::made = 0;
  // The layout pass is what creates the cells. The view shows 0 to 50, which touches items 0, 1
  // and 2.
  cv->layoutIfNeeded();
  EXPECT_EQ(cv->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(CountingCell::made, 3);
  auto cell0 = cv->cellForItemAtIndexPath({0, 0});
  ASSERT_TRUE(cell0);
  EXPECT_EQ(cell0->frame(), Rect(0, 0, 100, 20));
  EXPECT_EQ(cell0->reuseIdentifier(), "cell");
  EXPECT_EQ(cell0->superview(), cv);
  EXPECT_EQ(cell0->contentView()->superview(), cell0);

  cv->setContentOffset({0, 100});  // items 5 and 6 (and 7 from 140)
  // The offset alone does not move cells to other items; this pass does. The view now shows 100 to
  // 150.
  cv->layoutIfNeeded();
  EXPECT_EQ(cv->indexPathsForVisibleItems(), (std::vector<IndexPath>{{5, 0}, {6, 0}, {7, 0}}));
  EXPECT_EQ(CountingCell::made, 3);  // reused, not made
  EXPECT_EQ(cell0->superview(), cv);
  // Which of the three cells goes to which item is left open, so any item from 5 on is accepted.
  EXPECT_GE(cell0->indexPath().item, 5);
  EXPECT_EQ(static_cast<CountingCell&>(*cell0).reused, 1);
  EXPECT_EQ(source->scrolls, 1);
  EXPECT_EQ(cv->cellForItemAtIndexPath({0, 0}), nullptr);
  // A cell's frame is in content coordinates; the offset scrolls them.
  auto cell5 = cv->cellForItemAtIndexPath({5, 0});
  EXPECT_EQ(cell5->frame(), Rect(0, 100, 100, 20));
  // The conversion needs a view outside the collection. Item 5 lies at y = 100 in the content, and
  // the offset of 100 brings it to the holder's origin.
  auto holder = std::make_shared<View>(Rect(0, 0, 100, 50));
  holder->addSubview(cv);
  EXPECT_EQ(cell5->convertPointToView({0, 0}, holder.get()), Point(0, 0));

  const int requests = source->cellRequests;
  cv->reloadData();
  cv->layoutIfNeeded();
  // A reload asks again for each visible item but takes the cells from those already made.
  EXPECT_EQ(source->cellRequests, requests + 3);
  EXPECT_EQ(CountingCell::made, 3);
  int reusedTotal = 0;
  for (auto& c : cv->visibleCells())
    reusedTotal += static_cast<CountingCell&>(*c).reused;
  // Three reuses from the scroll and three from the reload.
  EXPECT_EQ(reusedTotal, 6);  // each of the three cells reused twice now
}

TEST_F(CollectionViewFixture, OffsetIsClampedToTheContent) {
  make({0, 0, 100, 50});
  source->counts = {10};
  layout->setItemSize({100, 20});  // content 200 high
  cv->setContentOffset({30, 500});
  // The content is 200 high and the view 50, so y stops at 150. The content is no wider than the
  // view, so x goes back to 0.
  EXPECT_EQ(cv->contentOffset(), Point(0, 150));
  cv->setContentOffset({0, -20});
  EXPECT_EQ(cv->contentOffset(), Point(0, 0));
  // One bad coordinate discards the whole request: the y of 10 would be valid but is not applied.
  cv->setContentOffset({NAN, 10});
  EXPECT_EQ(cv->contentOffset(), Point(0, 0));
  EXPECT_EQ(cv->maximumContentOffset(), Point(0, 150));

  // Content that shrinks takes the offset back with it at the next layout.
  cv->setContentOffset({0, 150});
  source->counts = {3};
  cv->reloadData();
  cv->layoutIfNeeded();
  // Three items are 60 high, so the furthest offset is 60 - 50 = 10.
  EXPECT_EQ(cv->contentOffset(), Point(0, 10));
  // Content smaller than the view does not scroll.
  source->counts = {1};
  cv->reloadData();
  cv->layoutIfNeeded();
  EXPECT_EQ(cv->contentOffset(), Point(0, 0));
  cv->setContentOffset({0, 5});
  EXPECT_EQ(cv->contentOffset(), Point(0, 0));
}

TEST_F(CollectionViewFixture, BoundsChangesInvalidateTheLayout) {
  // A flow layout that treats every change of bounds, scrolling included, as a reason to lay out
  // again.
  struct EveryChange : CollectionViewFlowLayout {
    bool shouldInvalidateLayoutForBoundsChange(const Rect&) const override { return true; }
  };
  make({0, 0, 100, 100});
  source->counts = {4};
  layout->setItemSize({40, 40});
  cv->layoutIfNeeded();
  // Two items of 40 fit across 100 points, so the third starts the second line.
  EXPECT_EQ(frameOf(2), Rect(0, 40, 40, 40));
  cv->setFrame({0, 0, 200, 100});  // wider: all four on one line
  EXPECT_TRUE(layout->isInvalid());
  cv->layoutIfNeeded();
  EXPECT_EQ(frameOf(2), Rect(80, 0, 40, 40));
  // The cell on show has to move along with the attributes.
  EXPECT_EQ(cv->cellForItemAtIndexPath({2, 0})->frame(), Rect(80, 0, 40, 40));

  // Scrolling leaves a flow layout alone unless it asks for every change.
  cv->setFrame({0, 0, 50, 100});
  cv->layoutIfNeeded();
  // At a width of 50 the four items stack 160 high in a view of 100, so an offset of 10 is in
  // range and really changes the bounds.
  cv->setContentOffset({0, 10});
  EXPECT_FALSE(layout->isInvalid());
  auto every = std::make_shared<EveryChange>();
  every->setItemSize({40, 40});
  cv->setCollectionViewLayout(every);
  // Changing layouts attaches the new one to the view and detaches the old one.
  EXPECT_EQ(every->collectionView(), cv.get());
  EXPECT_EQ(layout->collectionView(), nullptr);
  cv->layoutIfNeeded();
  cv->setContentOffset({0, 20});
  // The only change since the last pass is the offset, so the override is what made the layout
  // invalid.
  EXPECT_TRUE(every->isInvalid());
}

TEST_F(CollectionViewFixture, UnregisteredIdentifierStillGivesACell) {
  make({0, 0, 100, 100});
  auto cell = cv->dequeueReusableCellWithReuseIdentifierForIndexPath("nobody", {0, 0});
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->reuseIdentifier(), "nobody");
}

TEST_F(CollectionViewFixture, IndexPathForPoint) {
  make({0, 0, 100, 100});
  source->counts = {4};
  layout->setItemSize({50, 50});
  // Two items of 50 fit on a line, so item 3 covers 50 to 100 both ways. The query needs no layout
  // pass before it, and a point below the content finds nothing.
  EXPECT_EQ(cv->indexPathForItemAtPoint({75, 60}), IndexPath(3, 0));
  EXPECT_EQ(cv->indexPathForItemAtPoint({75, 160}), std::nullopt);
}

// --- A legend: a view that rebuilds a collection of icon-and-text cells at every layout ------

struct Icon : ca::Layer {
  cg::ColorRef fill;
  void drawInContext(cg::Context& context) override {
    context.setFillColor(fill);
    context.fillEllipseInRect(bounds());
  }
};

// The label is a view inside the content view, while the icon is a bare layer on the cell's own
// layer, so the two are placed and redrawn separately.
struct LegendCell : CollectionViewCell {
  std::shared_ptr<Label> label = std::make_shared<Label>();
  std::shared_ptr<Icon> icon = std::make_shared<Icon>();
  LegendCell() {
    contentView()->addSubview(label);
    layer()->addSublayer(icon);
  }
};

// A view that is data source and flow delegate for the collection it holds. At each layout pass it
// drops the old collection and builds another, so a pointer to the collection is outdated after
// the next pass.
struct Legend : View, CollectionViewDataSource, CollectionViewDelegateFlowLayout {
  std::vector<std::string> items;
  std::vector<cg::ColorRef> colours;
  CollectionViewScrollDirection direction = CollectionViewScrollDirection::Vertical;
  std::shared_ptr<CollectionView> collection;
  int rebuilds = 0;
  text::FontRef font = text::Font::named("Helvetica Neue", 12);

  using View::View;
  std::shared_ptr<Legend> self() { return std::static_pointer_cast<Legend>(sharedView()); }

  void layoutSublayersOfLayer(ca::Layer& layer) override {
    View::layoutSublayersOfLayer(layer);
    ++rebuilds;
    // Each removal shortens the list of subviews, which is what ends the loop.
    while (!subviews().empty())
      subviews().back()->removeFromSuperview();
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->setScrollDirection(direction);
    collection = std::make_shared<CollectionView>(bounds(), layout);
    // The aliasing constructor shares ownership with the legend itself while pointing at its data
    // source part. A separate shared_ptr made from the raw pointer would delete the legend a
    // second time.
    collection->setDataSource(std::shared_ptr<CollectionViewDataSource>(self(), this));
    collection->setDelegate(std::shared_ptr<CollectionViewDelegate>(self(), this));
    collection->registerClassForCellWithReuseIdentifier(
        [] { return std::make_shared<LegendCell>(); }, "cellIdentifier");
    collection->setBackgroundColor(cg::Color::clearColor());
    addSubview(collection);
  }

  std::int64_t collectionViewNumberOfItemsInSection(CollectionView&, std::int64_t) override {
    return static_cast<std::int64_t>(items.size());
  }
  std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(
      CollectionView& cv, const IndexPath& ip) override {
    // The cast is unchecked and relies on "cellIdentifier" being registered above with a factory
    // that makes LegendCell.
    auto cell = std::static_pointer_cast<LegendCell>(
        cv.dequeueReusableCellWithReuseIdentifierForIndexPath("cellIdentifier", ip));
    const auto size = cellSize(ip.item);
    cell->icon->setFrame({0, size.height / 2 - 5, 10, 10});
    // Colours repeat when there are more items than colours: with three of them, item 3 gets the
    // first again. The list must not be empty, or the remainder divides by zero.
    cell->icon->fill = colours[static_cast<std::size_t>(ip.item) % colours.size()];
    // The fill is a plain field, so the layer has to be told that its drawing is out of date.
    cell->icon->setNeedsDisplay();
    cell->label->setFont(font);
    cell->label->setText(items[static_cast<std::size_t>(ip.item)]);
    // The label starts after the 10-point icon and a gap of 4, the same 14 that cellSize adds to
    // the text's width.
    cell->label->setFrame({14, 0, size.width - 14, size.height});
    return cell;
  }
  // Measures the text with a temporary label in the same font, so the cell is just wide enough for
  // it. The minimum height of 10 keeps the icon from being taller than its cell.
  Size cellSize(std::int64_t item) const {
    Label probe;
    probe.setFont(font);
    probe.setText(items[static_cast<std::size_t>(item)]);
    const Size fit = probe.sizeThatFits({});
    return {fit.width + 14, std::max(fit.height, 10.0)};
  }
  std::optional<Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView&,
                                                                 CollectionViewLayout&,
                                                                 const IndexPath& ip) override {
    return cellSize(ip.item);
  }
  std::optional<EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(CollectionView&,
                                                                       CollectionViewLayout&,
                                                                       std::int64_t) override {
    return EdgeInsets(2, 2, 2, 2);
  }
  std::optional<double> collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
      CollectionView&, CollectionViewLayout&, std::int64_t) override {
    return 4;
  }
  std::optional<double> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
      CollectionView&, CollectionViewLayout&, std::int64_t) override {
    return 4;
  }
};

TEST(LegendScenarioTest, RebuiltAtEveryLayoutAndDrawn) {
  // Stands in for the main loop, so that runUntilIdle can carry out pending layout without waiting
  // in real time.
  ns::ScopedVirtualRunLoop loop;
  Screen::main().reset();
  auto window = std::make_shared<Window>(Rect(0, 0, 200, 120));
  window->setBackgroundColor(cg::Color::whiteColor());
  auto legend = std::make_shared<Legend>(Rect(10, 10, 180, 100));
  legend->items = {"Sales", "Profit", "Costs", "Forecast", "Budget", "Actual", "Target"};
  legend->colours = {cg::Color::redColor(), cg::Color::blueColor(), cg::Color::greenColor()};
  window->addSubview(legend);
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(legend->rebuilds, 1);
  // Adding a subview during layout must not set off a second pass, in which the legend would
  // rebuild itself again.
  EXPECT_EQ(window->lastLayoutPassCount(), 1);
  ASSERT_TRUE(legend->collection);
  EXPECT_EQ(legend->subviews().size(), 1u);
  const auto visible = legend->collection->indexPathsForVisibleItems();
  EXPECT_FALSE(visible.empty());

  auto image = window->snapshot();
  ASSERT_TRUE(image);
  image->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/legend_collection.png");
  // The first icon sits at the inset, vertically centred on its cell.
  auto first = legend->collection->layoutAttributesForItemAtIndexPath({0, 0});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->frame.origin, Point(2, 2));
  // In window coordinates: the legend's origin of 10, the inset of 2, then half of the 10-point
  // icon. Vertically the icon is centred on the cell.
  const Point iconCentre(10 + 2 + 5, 10 + 2 + first->frame.size.height / 2);
  EXPECT_EQ(image->pixelAtPoint(iconCentre), 0xffff0000u);

  // Another layout throws the collection away and makes a new one: one row of items, wider
  // than the legend, that scrolls sideways within its content.
  const auto old = legend->collection;
  legend->direction = CollectionViewScrollDirection::Horizontal;
  // The insets leave 20 - 4 = 16 points of height, too little for two lines of text, so each
  // column holds one item and the items form a row.
  legend->setFrame({10, 10, 180, 20});
  ASSERT_TRUE(loop->runUntilIdle());
  EXPECT_EQ(legend->rebuilds, 2);
  EXPECT_NE(legend->collection, old);
  EXPECT_EQ(old->superview(), nullptr);
  EXPECT_EQ(legend->collection->bounds().size, Size(180, 20));
  const Size content = legend->collection->contentSize();
  EXPECT_GT(content.width, 180);
  EXPECT_EQ(content.height, 20);
  const auto shownBefore = legend->collection->indexPathsForVisibleItems();
  legend->collection->setContentOffset({1e6, 0});
  // An offset far past the end stops where the right edge of the content meets the right edge of
  // the 180-point view.
  EXPECT_EQ(legend->collection->contentOffset(), Point(content.width - 180, 0));
  ASSERT_TRUE(loop->runUntilIdle());
  const auto shownAfter = legend->collection->indexPathsForVisibleItems();
  ASSERT_FALSE(shownAfter.empty());
  // Scrolled to the end, the last visible item is the seventh, with index 6.
  EXPECT_EQ(shownAfter.back().item, 6);
  EXPECT_NE(shownBefore, shownAfter);
  window->snapshot()->writePng(std::string(KR_TEST_OUTPUT_DIR) + "/legend_row_scrolled.png");
}

}  // namespace
}  // namespace plat::ui
