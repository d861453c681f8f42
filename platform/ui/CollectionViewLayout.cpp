/*
 * Supplies the defaults of a layout that places nothing, and the invalidation that subclasses
 * share.
 */
#include "platform/ui/CollectionViewLayout.h"

#include "platform/ui/CollectionView.h"

namespace plat::ui {

CollectionViewLayout::~CollectionViewLayout() = default;

void CollectionViewLayout::prepareLayout() {}

cg::Size CollectionViewLayout::collectionViewContentSize() const {
  return {};
}

std::vector<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForElementsInRect(
    const cg::Rect&) const {
  return {};
}

std::optional<CollectionViewLayoutAttributes>
CollectionViewLayout::layoutAttributesForItemAtIndexPath(const IndexPath&) const {
  return std::nullopt;
}

bool CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(const cg::Rect&) const {
  return false;
}

void CollectionViewLayout::invalidateLayout() {
  // Recorded even while no collection view is attached, so a change made then is not lost; the
  // request for a layout pass needs the view.
  invalid_ = true;
  if (collectionView_) collectionView_->setNeedsLayout();
}

}  // namespace plat::ui
