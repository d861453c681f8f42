#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/CollectionViewLayout.h"

namespace plat::ui {

enum class CollectionViewScrollDirection { Vertical, Horizontal };

// Lays items out in lines: with vertical scrolling a line is a row filled left to right and
// lines follow downwards; with horizontal scrolling a line is a column filled top to bottom and
// lines follow rightwards. An item that does not fit after the items already on a line starts
// the next line (a lone item wider than the line keeps its size). Items are packed at the
// minimum inter-item spacing from the leading inset and centred across their line; lines are
// the minimum line spacing apart; each non-empty section sits inside its insets, after the
// section before it.
//
// Sizes, insets and spacings come from the collection view's delegate where it answers them
// (CollectionViewDelegateFlowLayout), else from the properties here. A negative or non-finite
// size, inset or spacing counts as 0.
class CollectionViewFlowLayout : public CollectionViewLayout {
 public:
  CollectionViewFlowLayout() = default;
  ~CollectionViewFlowLayout() override;

  CollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
  void setScrollDirection(CollectionViewScrollDirection direction);
  const cg::Size& itemSize() const { return itemSize_; }
  void setItemSize(const cg::Size& size);
  const cg::EdgeInsets& sectionInset() const { return sectionInset_; }
  void setSectionInset(const cg::EdgeInsets& inset);
  double minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
  void setMinimumInteritemSpacing(double spacing);
  double minimumLineSpacing() const { return minimumLineSpacing_; }
  void setMinimumLineSpacing(double spacing);

  void prepareLayout() override;
  cg::Size collectionViewContentSize() const override;
  std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
      const cg::Rect& rect) const override;
  std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
      const IndexPath& indexPath) const override;
  bool shouldInvalidateLayoutForBoundsChange(const cg::Rect& newBounds) const override;

 private:
  struct Section {
    std::int64_t firstAttribute = 0;  // index into attributes_
    std::int64_t count = 0;
  };

  CollectionViewScrollDirection scrollDirection_ = CollectionViewScrollDirection::Vertical;
  cg::Size itemSize_{50, 50};
  cg::EdgeInsets sectionInset_;
  double minimumInteritemSpacing_ = 10;
  double minimumLineSpacing_ = 10;

  std::vector<CollectionViewLayoutAttributes> attributes_;
  std::vector<Section> sections_;
  cg::Size contentSize_;
};

}  // namespace plat::ui
