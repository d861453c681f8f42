/*
 * Shows a data source's items as reusable cells inside a clipped, scrollable view. Each layout
 * pass asks the layout which items meet the visible bounds, keeps the cells already shown for
 * them, queues the others and gets cells for new items from the data source. The bounds origin is
 * the content offset, so scrolling is a bounds change that requests another pass. Changes only
 * mark the layout invalid; prepareLayoutIfNeeded() does the work when an answer is needed, and
 * must run before the layout is queried.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"

namespace plat::ui {

namespace {

// Counts from a data source beyond these are taken as these: a layout keeps attributes for
// every item, and an absurd count must not exhaust memory.
constexpr std::int64_t kMaxSections = 10000;
constexpr std::int64_t kMaxItemsPerSection = 1000000;

}  // namespace

CollectionViewDataSource::~CollectionViewDataSource() = default;

std::int64_t CollectionViewDataSource::numberOfSectionsInCollectionView(CollectionView&) {
  return 1;
}

CollectionViewDelegate::~CollectionViewDelegate() = default;

void CollectionViewDelegate::scrollViewDidScroll(CollectionView&) {}

CollectionViewDelegateFlowLayout::~CollectionViewDelegateFlowLayout() = default;

std::optional<cg::Size>
CollectionViewDelegateFlowLayout::collectionViewLayoutSizeForItemAtIndexPath(CollectionView&,
                                                                             CollectionViewLayout&,
                                                                             const IndexPath&) {
  return std::nullopt;
}

std::optional<cg::EdgeInsets>
CollectionViewDelegateFlowLayout::collectionViewLayoutInsetForSectionAtIndex(CollectionView&,
                                                                             CollectionViewLayout&,
                                                                             std::int64_t) {
  return std::nullopt;
}

std::optional<double>
CollectionViewDelegateFlowLayout::collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
    CollectionView&, CollectionViewLayout&, std::int64_t) {
  return std::nullopt;
}

std::optional<double>
CollectionViewDelegateFlowLayout::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
    CollectionView&, CollectionViewLayout&, std::int64_t) {
  return std::nullopt;
}

CollectionView::CollectionView(const cg::Rect& frame, std::shared_ptr<CollectionViewLayout> layout)
    : View(frame) {
  setClipsToBounds(true);
  // layout_ is used without null checks throughout, so it has to be set here; later calls ignore
  // null and cannot clear it.
  setCollectionViewLayout(layout ? std::move(layout)
                                 : std::make_shared<CollectionViewFlowLayout>());
}

CollectionView::~CollectionView() {
  // The layout is shared and may outlive this view, so its plain back pointer is cleared, unless
  // another view has taken the layout over since.
  if (layout_ && layout_->collectionView_ == this) layout_->collectionView_ = nullptr;
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout) {
  if (!layout || layout == layout_) return;
  if (layout_ && layout_->collectionView_ == this) layout_->collectionView_ = nullptr;
  layout_ = std::move(layout);
  layout_->collectionView_ = this;
  layout_->invalidateLayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  // Cells filled by the previous source must not stay on screen.
  reloadData();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
  delegate_ = std::move(delegate);
  // The delegate may answer item sizes, insets and spacings, so positions worked out under the old
  // one no longer hold.
  layout_->invalidateLayout();
}

void CollectionView::registerClassForCellWithReuseIdentifier(CellFactory factory,
                                                             std::string identifier) {
  if (!factory) {
    factories_.erase(identifier);
    return;
  }
  // Cells already queued under the identifier stay there, and dequeue hands them out before it
  // asks the new factory.
  factories_[std::move(identifier)] = std::move(factory);
}

std::shared_ptr<CollectionViewCell>
CollectionView::dequeueReusableCellWithReuseIdentifierForIndexPath(std::string_view identifier,
                                                                   const IndexPath& indexPath) {
  std::shared_ptr<CollectionViewCell> cell;
  auto queue = reuseQueues_.find(identifier);
  if (queue != reuseQueues_.end() && !queue->second.empty()) {
    // Takes the cell queued last.
    cell = std::move(queue->second.back());
    queue->second.pop_back();
    cell->prepareForReuse();
  } else {
    auto factory = factories_.find(identifier);
    if (factory != factories_.end()) cell = factory->second();
    // Covers both an unregistered identifier and a factory that returned null.
    if (!cell) cell = std::make_shared<CollectionViewCell>();
    // enqueue() files the cell under this name later; a cell from a queue already carries it.
    cell->reuseIdentifier_ = std::string(identifier);
  }
  cell->indexPath_ = indexPath;
  // Placed before it is returned, so the data source can fill the cell knowing its size. An index
  // path the layout has no attributes for leaves the frame as it was.
  if (auto attributes = layoutAttributesForItemAtIndexPath(indexPath)) {
    cell->applyLayoutAttributes(*attributes);
  }
  return cell;
}

void CollectionView::enqueue(const std::shared_ptr<CollectionViewCell>& cell) {
  // A cell that has been moved into another view is left there.
  if (cell->superviewPointer() == this) cell->removeFromSuperview();
  if (cell->reuseIdentifier_.empty()) return;  // not ours to hand out again
  reuseQueues_[cell->reuseIdentifier_].push_back(cell);
}

void CollectionView::reloadData() {
  const auto shown = std::move(visible_);
  // A moved-from map has no specified content, so it is cleared to be surely empty.
  visible_.clear();
  for (const auto& [indexPath, cell] : shown)
    enqueue(cell);
  layout_->invalidateLayout();
  setNeedsLayout();
}

std::int64_t CollectionView::numberOfSections() {
  auto source = dataSource();
  // The source is held weakly: once it is gone the view has no sections.
  if (!source) return 0;
  return std::clamp<std::int64_t>(source->numberOfSectionsInCollectionView(*this), 0, kMaxSections);
}

std::int64_t CollectionView::numberOfItemsInSection(std::int64_t section) {
  auto source = dataSource();
  if (!source || section < 0 || section >= numberOfSections()) return 0;
  // A count of -3 becomes 0 and 5000000 becomes 1000000.
  return std::clamp<std::int64_t>(source->collectionViewNumberOfItemsInSection(*this, section), 0,
                                  kMaxItemsPerSection);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
  std::vector<std::shared_ptr<CollectionViewCell>> cells;
  cells.reserve(visible_.size());
  // visible_ is a sorted map, so the cells come in index path order, not in the order they were
  // added.
  for (const auto& [indexPath, cell] : visible_)
    cells.push_back(cell);
  return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
  std::vector<IndexPath> paths;
  paths.reserve(visible_.size());
  for (const auto& [indexPath, cell] : visible_)
    paths.push_back(indexPath);
  return paths;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(
    const IndexPath& indexPath) const {
  auto it = visible_.find(indexPath);
  return it == visible_.end() ? nullptr : it->second;
}

void CollectionView::prepareLayoutIfNeeded() {
  if (!layout_->invalid_) return;
  // Cleared before preparing, so that a layout which calls back into this view does not start
  // preparing again, and an invalidation made meanwhile is kept for the next time.
  layout_->invalid_ = false;
  layout_->prepareLayout();
}

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(
    const IndexPath& indexPath) {
  prepareLayoutIfNeeded();
  return layout_->layoutAttributesForItemAtIndexPath(indexPath);
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const cg::Point& point) {
  prepareLayoutIfNeeded();
  const cg::Rect probe(point, cg::Size());
  for (const auto& a : layout_->layoutAttributesForElementsInRect(probe)) {
    // The layout may return items that only touch the probe, so each frame is tested. Where frames
    // overlap, the first one the layout lists wins.
    if (a.frame.containsPoint(point)) return a.indexPath;
  }
  return std::nullopt;
}

cg::Size CollectionView::contentSize() {
  prepareLayoutIfNeeded();
  const cg::Size s = layout_->collectionViewContentSize();
  // NaN, infinite and negative lengths become 0, which keeps the offset arithmetic below finite.
  const auto clean = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
  return {clean(s.width), clean(s.height)};
}

cg::Point CollectionView::maximumContentOffset() {
  const cg::Size content = contentSize();
  // Content 1000 high in a view 400 high can scroll to 600; content 300 high gives 0 rather than
  // -100.
  return {std::max(0.0, content.width - bounds().size.width),
          std::max(0.0, content.height - bounds().size.height)};
}

cg::Point CollectionView::clampedOffset(const cg::Point& offset) {
  const cg::Point most = maximumContentOffset();
  // std::clamp needs its upper bound to be no less than the lower, which maximumContentOffset()
  // ensures. With a maximum of 600, -20 becomes 0 and 700 becomes 600.
  return {std::clamp(offset.x, 0.0, most.x), std::clamp(offset.y, 0.0, most.y)};
}

void CollectionView::setContentOffset(const cg::Point& offset) {
  if (!offset.isFinite()) return;
  const cg::Point clamped = clampedOffset(offset);
  // Pushing on past the end changes nothing, so the delegate is not told.
  if (clamped == bounds().origin) return;
  cg::Rect b = bounds();
  b.origin = clamped;
  setBounds(b);
  // Told after the bounds are set, so the delegate reads the new offset.
  if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void CollectionView::boundsDidChange(const cg::Rect& oldBounds) {
  const cg::Rect now = bounds();
  // A new size always drops the prepared layout, while a mere scroll keeps it unless the layout
  // asks otherwise.
  if (now.size != oldBounds.size || layout_->shouldInvalidateLayoutForBoundsChange(now)) {
    layout_->invalidateLayout();
  }
  // Scrolling shows other items.
  setNeedsLayout();
}

void CollectionView::layoutSubviews() {
  View::layoutSubviews();
  prepareLayoutIfNeeded();
  // A smaller content or a larger view may leave the offset out of range.
  const cg::Point offset = clampedOffset(bounds().origin);
  if (offset != bounds().origin) {
    cg::Rect b = bounds();
    b.origin = offset;
    setBounds(b);
    // The bounds change may have invalidated the layout again, and updateVisibleCells() queries it
    // directly.
    prepareLayoutIfNeeded();
  }
  updateVisibleCells();
}

// Works in two passes over the attributes: the first keeps cells, the second makes them. The
// layout must be prepared already.
void CollectionView::updateVisibleCells() {
  const auto attributes = layout_->layoutAttributesForElementsInRect(bounds());
  std::map<IndexPath, std::shared_ptr<CollectionViewCell>> shown;
  // Cells that stay visible keep their cell; the rest go back to the queues first, so that the
  // new items can reuse them.
  for (const auto& a : attributes) {
    auto it = visible_.find(a.indexPath);
    if (it != visible_.end()) {
      it->second->applyLayoutAttributes(a);
      shown.emplace(a.indexPath, std::move(it->second));
      // What remains in visible_ after this loop is exactly the cells no longer needed.
      visible_.erase(it);
    }
  }
  for (const auto& [indexPath, cell] : visible_)
    enqueue(cell);
  visible_.clear();

  auto source = dataSource();
  for (const auto& a : attributes) {
    // Also skips a repeated index path, so an item listed twice gets one cell.
    if (shown.count(a.indexPath)) continue;
    // Without a source no new cells can be made, but those kept above stay.
    if (!source) break;
    auto cell = source->collectionViewCellForItemAtIndexPath(*this, a.indexPath);
    if (!cell) continue;
    // Applied even though dequeue has done so, since the source may return a cell it made itself.
    cell->applyLayoutAttributes(a);
    shown.emplace(a.indexPath, cell);
    // Queued cells were taken out of the view by enqueue(), so they are added again here.
    if (cell->superviewPointer() != this) addSubview(cell);
  }
  // Until this assignment visible_ is empty, so a source that asks for visible cells while making
  // one finds none.
  visible_ = std::move(shown);
}

}  // namespace plat::ui
