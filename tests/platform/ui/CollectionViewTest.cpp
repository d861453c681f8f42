#include "platform/ui/CollectionView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace plat::ui {
namespace {

using cg::EdgeInsets;
using cg::Point;
using cg::Rect;
using cg::Size;

// A data source and flow delegate driven by plain fields.
struct Source : CollectionViewDataSource, CollectionViewDelegateFlowLayout {
  std::vector<std::int64_t> counts{0};
  std::map<std::int64_t, Size> sizes;  // per item of section 0; others use the layout's size
  std::optional<EdgeInsets> inset;
  std::optional<double> interitem, lineSpacing;
  int cellRequests = 0;
  int scrolls = 0;

  std::int64_t numberOfSectionsInCollectionView(CollectionView&) override {
    return static_cast<std::int64_t>(counts.size());
  }
  std::int64_t collectionViewNumberOfItemsInSection(CollectionView&, std::int64_t s) override {
    return counts[static_cast<std::size_t>(s)];
  }
  std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(
      CollectionView& cv, const IndexPath& ip) override {
    ++cellRequests;
    return cv.dequeueReusableCellWithReuseIdentifierForIndexPath("cell", ip);
  }
  std::optional<Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView&,
                                                                 CollectionViewLayout&,
                                                                 const IndexPath& ip) override {
    auto it = sizes.find(ip.item);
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

  void make(Rect frame) {
    cv = std::make_shared<CollectionView>(frame, layout);
    cv->registerClassForCellWithReuseIdentifier([] { return std::make_shared<CountingCell>(); },
                                                "cell");
    cv->setDataSource(source);
    cv->setDelegate(source);
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
  }
  Rect frameOf(std::int64_t item, std::int64_t section = 0) {
    auto a = cv->layoutAttributesForItemAtIndexPath({item, section});
    return a ? a->frame : Rect::null();
  }
};

TEST_F(CollectionViewFixture, VerticalFlowWrapsWithInsetsAndSpacing) {
  make({0, 0, 100, 60});
  source->counts = {5};
  layout->setItemSize({30, 20});
  layout->setSectionInset({5, 10, 7, 10});  // 80 points of line
  layout->setMinimumInteritemSpacing(4);
  layout->setMinimumLineSpacing(6);
  source->sizes[3] = {30, 30};  // taller: its line is 30 high and the others centre in it
  cv->reloadData();
  EXPECT_EQ(frameOf(0), Rect(10, 5, 30, 20));
  EXPECT_EQ(frameOf(1), Rect(44, 5, 30, 20));
  // 78 + 30 > 90: the third item starts the next line.
  EXPECT_EQ(frameOf(2), Rect(10, 36, 30, 20));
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
  layout->invalidateLayout();
  EXPECT_EQ(frameOf(0), Rect(0, 5, 50, 10));  // a 10-high item centred in a 20 line
  EXPECT_EQ(frameOf(1), Rect(60, 0, 30, 20));
  EXPECT_EQ(frameOf(2), Rect(0, 26, 30, 20));  // the line below is 30 high (item 3)
}

TEST_F(CollectionViewFixture, ItemsThatFillTheLineExactlyStayOnIt) {
  make({0, 0, 90, 100});
  source->counts = {3};
  layout->setItemSize({30, 10});
  cv->reloadData();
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
  EXPECT_EQ(frameOf(0, 2), Rect(0, 14, 60, 10));  // the empty section takes no space
  EXPECT_EQ(frameOf(1, 2), Rect(0, 24, 60, 10));
  EXPECT_EQ(cv->contentSize(), Size(100, 36));
}

TEST_F(CollectionViewFixture, BadSizesAndCountsAreContained) {
  make({0, 0, 100, 100});
  source->counts = {-3};
  cv->reloadData();
  EXPECT_EQ(cv->numberOfItemsInSection(0), 0);
  EXPECT_EQ(cv->numberOfItemsInSection(5), 0);
  EXPECT_EQ(cv->contentSize(), Size(100, 0));

  source->counts = {3};
  source->sizes[0] = {NAN, -5};
  source->sizes[1] = {INFINITY, 10};
  source->interitem = NAN;
  source->inset = EdgeInsets(-1, NAN, INFINITY, 0);
  cv->reloadData();
  // Bad sizes count as 0; the line is as high as item 2 (the layout's 50 x 50).
  EXPECT_EQ(frameOf(0), Rect(0, 25, 0, 0));
  EXPECT_EQ(frameOf(1), Rect(0, 20, 0, 10));
  EXPECT_EQ(frameOf(2), Rect(0, 0, 50, 50));
  cv->layoutIfNeeded();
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
  cv->layoutIfNeeded();
  EXPECT_EQ(cv->indexPathsForVisibleItems(), (std::vector<IndexPath>{{5, 0}, {6, 0}, {7, 0}}));
  EXPECT_EQ(CountingCell::made, 3);  // reused, not made
  EXPECT_EQ(cell0->superview(), cv);
  EXPECT_GE(cell0->indexPath().item, 5);
  EXPECT_EQ(static_cast<CountingCell&>(*cell0).reused, 1);
  EXPECT_EQ(source->scrolls, 1);
  EXPECT_EQ(cv->cellForItemAtIndexPath({0, 0}), nullptr);
  // A cell's frame is in content coordinates; the offset scrolls them.
  auto cell5 = cv->cellForItemAtIndexPath({5, 0});
  EXPECT_EQ(cell5->frame(), Rect(0, 100, 100, 20));
  auto holder = std::make_shared<View>(Rect(0, 0, 100, 50));
  holder->addSubview(cv);
  EXPECT_EQ(cell5->convertPointToView({0, 0}, holder.get()), Point(0, 0));

  const int requests = source->cellRequests;
  cv->reloadData();
  cv->layoutIfNeeded();
  EXPECT_EQ(source->cellRequests, requests + 3);
  EXPECT_EQ(CountingCell::made, 3);
  int reusedTotal = 0;
  for (auto& c : cv->visibleCells())
    reusedTotal += static_cast<CountingCell&>(*c).reused;
  EXPECT_EQ(reusedTotal, 6);  // each of the three cells reused twice now
}

TEST_F(CollectionViewFixture, OffsetIsClampedToTheContent) {
  make({0, 0, 100, 50});
  source->counts = {10};
  layout->setItemSize({100, 20});  // content 200 high
  cv->setContentOffset({30, 500});
  EXPECT_EQ(cv->contentOffset(), Point(0, 150));
  cv->setContentOffset({0, -20});
  EXPECT_EQ(cv->contentOffset(), Point(0, 0));
  cv->setContentOffset({NAN, 10});
  EXPECT_EQ(cv->contentOffset(), Point(0, 0));
  EXPECT_EQ(cv->maximumContentOffset(), Point(0, 150));

  // Content that shrinks takes the offset back with it at the next layout.
  cv->setContentOffset({0, 150});
  source->counts = {3};
  cv->reloadData();
  cv->layoutIfNeeded();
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
  struct EveryChange : CollectionViewFlowLayout {
    bool shouldInvalidateLayoutForBoundsChange(const Rect&) const override { return true; }
  };
  make({0, 0, 100, 100});
  source->counts = {4};
  layout->setItemSize({40, 40});
  cv->layoutIfNeeded();
  EXPECT_EQ(frameOf(2), Rect(0, 40, 40, 40));
  cv->setFrame({0, 0, 200, 100});  // wider: all four on one line
  EXPECT_TRUE(layout->isInvalid());
  cv->layoutIfNeeded();
  EXPECT_EQ(frameOf(2), Rect(80, 0, 40, 40));
  EXPECT_EQ(cv->cellForItemAtIndexPath({2, 0})->frame(), Rect(80, 0, 40, 40));

  // Scrolling leaves a flow layout alone unless it asks for every change.
  cv->setFrame({0, 0, 50, 100});
  cv->layoutIfNeeded();
  cv->setContentOffset({0, 10});
  EXPECT_FALSE(layout->isInvalid());
  auto every = std::make_shared<EveryChange>();
  every->setItemSize({40, 40});
  cv->setCollectionViewLayout(every);
  EXPECT_EQ(every->collectionView(), cv.get());
  EXPECT_EQ(layout->collectionView(), nullptr);
  cv->layoutIfNeeded();
  cv->setContentOffset({0, 20});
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
  EXPECT_EQ(cv->indexPathForItemAtPoint({75, 60}), IndexPath(3, 0));
  EXPECT_EQ(cv->indexPathForItemAtPoint({75, 160}), std::nullopt);
}

}  // namespace
}  // namespace plat::ui
