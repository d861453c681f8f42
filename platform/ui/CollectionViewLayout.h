#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace plat::ui {

class CollectionView;

// An item's place in a collection: its section and its index within the section.
struct IndexPath {
  std::int64_t section = 0;
  std::int64_t item = 0;

  constexpr IndexPath() = default;
  constexpr IndexPath(std::int64_t item_, std::int64_t section_) : section(section_), item(item_) {}
  static constexpr IndexPath forItemInSection(std::int64_t item, std::int64_t section) {
    return IndexPath(item, section);
  }

  friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

// Where a layout puts one item.
struct CollectionViewLayoutAttributes {
  IndexPath indexPath;
  cg::Rect frame;
  double alpha = 1;
  bool hidden = false;
  int zIndex = 0;

  cg::Point center() const { return frame.center(); }
  cg::Size size() const { return frame.size; }
};

// Decides where a collection view's items go. The collection view asks it to prepare whenever
// it was invalidated (data reloaded, bounds changed, layout replaced), then asks for the
// attributes of what is visible and for the content size.
class CollectionViewLayout {
 public:
  CollectionViewLayout() = default;
  CollectionViewLayout(const CollectionViewLayout&) = delete;
  CollectionViewLayout& operator=(const CollectionViewLayout&) = delete;
  virtual ~CollectionViewLayout();

  // The collection view this layout works for, or null.
  CollectionView* collectionView() const { return collectionView_; }

  // Computes the layout; called by the collection view after an invalidation.
  virtual void prepareLayout();
  // The size of everything the layout placed (the scrollable extent).
  virtual cg::Size collectionViewContentSize() const;
  // Every item whose frame meets the rectangle, in index order.
  virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
      const cg::Rect& rect) const;
  // None for an index path the layout does not hold.
  virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
      const IndexPath& indexPath) const;
  // Whether a change of the collection view's bounds (scrolling included) calls for a new
  // layout. The collection view always lays out again when its size changes; the default
  // answers false for everything else.
  virtual bool shouldInvalidateLayoutForBoundsChange(const cg::Rect& newBounds) const;

  // Asks for prepareLayout before the next use, and for a layout of the collection view.
  void invalidateLayout();
  bool isInvalid() const { return invalid_; }

 private:
  friend class CollectionView;
  CollectionView* collectionView_ = nullptr;  // kept by the collection view that holds this
  bool invalid_ = true;
};

}  // namespace plat::ui
