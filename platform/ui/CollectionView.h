#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/View.h"

namespace plat::ui {

class CollectionView;
class CollectionViewCell;

// Gives a collection view its items.
class CollectionViewDataSource {
 public:
  virtual ~CollectionViewDataSource();
  // A negative count counts as none.
  virtual std::int64_t collectionViewNumberOfItemsInSection(CollectionView& collectionView,
                                                            std::int64_t section) = 0;
  // The cell for the item, usually from dequeueReusableCellWithReuseIdentifierForIndexPath.
  // An item whose cell is null is not shown.
  virtual std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(
      CollectionView& collectionView, const IndexPath& indexPath) = 0;
  virtual std::int64_t numberOfSectionsInCollectionView(CollectionView& collectionView);
};

// Told about what happens in a collection view. Every method is optional.
class CollectionViewDelegate {
 public:
  virtual ~CollectionViewDelegate();
  // After the content offset changed.
  virtual void scrollViewDidScroll(CollectionView& collectionView);
};

// Answers per item or per section what a flow layout otherwise takes from its own properties.
// The defaults answer "no answer" (nullopt), which leaves the layout's property in force.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
 public:
  ~CollectionViewDelegateFlowLayout() override;
  virtual std::optional<cg::Size> collectionViewLayoutSizeForItemAtIndexPath(
      CollectionView& collectionView, CollectionViewLayout& layout, const IndexPath& indexPath);
  virtual std::optional<cg::EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(
      CollectionView& collectionView, CollectionViewLayout& layout, std::int64_t section);
  virtual std::optional<double> collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
      CollectionView& collectionView, CollectionViewLayout& layout, std::int64_t section);
  virtual std::optional<double> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
      CollectionView& collectionView, CollectionViewLayout& layout, std::int64_t section);
};

// A scrolling view that shows items as cells placed by a layout. Its bounds origin is the
// content offset; the offset stays within [0, contentSize - bounds size] (0 where the content is
// not larger than the view). Cells are made for the items whose frames meet the visible bounds,
// at each layout; cells that leave the bounds go back to the reuse queue of their identifier.
class CollectionView : public View {
 public:
  using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;

  // A null layout gets a CollectionViewFlowLayout.
  CollectionView(const cg::Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
  ~CollectionView() override;

  const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }
  // A null layout is ignored. The new layout is prepared at the next layout pass.
  void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);

  std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
  std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

  // Cells for `identifier` are made by `factory`; registering again replaces the factory.
  void registerClassForCellWithReuseIdentifier(CellFactory factory, std::string identifier);
  // A queued cell of that identifier (after prepareForReuse) or a new one from its factory.
  // An identifier nobody registered answers a plain CollectionViewCell (never null).
  std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifierForIndexPath(
      std::string_view identifier, const IndexPath& indexPath);

  // Forgets every cell shown and asks the data source again at the next layout.
  void reloadData();

  std::int64_t numberOfSections();
  std::int64_t numberOfItemsInSection(std::int64_t section);

  std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleItems() const;
  // The cell shown for the item, or null when it is not shown.
  std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath) const;
  // From the layout (prepared first if it was invalidated).
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
      const IndexPath& indexPath);
  // The item whose frame contains the point (in the collection view's coordinates).
  std::optional<IndexPath> indexPathForItemAtPoint(const cg::Point& point);

  // --- Scrolling -----------------------------------------------------------------------------
  // The layout's content size (prepared first if it was invalidated).
  cg::Size contentSize();
  cg::Point contentOffset() const { return bounds().origin; }
  // Clamped into the scrollable range; non-finite coordinates are ignored.
  void setContentOffset(const cg::Point& offset);
  // The largest offset the content allows.
  cg::Point maximumContentOffset();
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }

  void layoutSubviews() override;

 protected:
  void boundsDidChange(const cg::Rect& oldBounds) override;

 private:
  void prepareLayoutIfNeeded();
  void enqueue(const std::shared_ptr<CollectionViewCell>& cell);
  void updateVisibleCells();
  cg::Point clampedOffset(const cg::Point& offset);

  std::shared_ptr<CollectionViewLayout> layout_;
  std::weak_ptr<CollectionViewDataSource> dataSource_;
  std::weak_ptr<CollectionViewDelegate> delegate_;
  std::map<std::string, CellFactory, std::less<>> factories_;
  std::map<std::string, std::vector<std::shared_ptr<CollectionViewCell>>, std::less<>> reuseQueues_;
  std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
  bool scrollEnabled_ = true;
};

}  // namespace plat::ui
