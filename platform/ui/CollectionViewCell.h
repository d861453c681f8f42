#pragma once

#include <memory>
#include <string>

#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/View.h"

namespace plat::ui {

// One item of a collection view. Put the item's views into contentView(); subclasses add
// their own subviews and sublayers. Cells are reused: a cell that scrolled out of sight or was
// thrown away by reloadData is handed out again by dequeue, after prepareForReuse().
class CollectionViewCell : public View {
 public:
  CollectionViewCell();
  explicit CollectionViewCell(const cg::Rect& frame);
  ~CollectionViewCell() override;

  // Fills the cell; made with the cell.
  const std::shared_ptr<View>& contentView() const { return contentView_; }
  // The identifier the cell was dequeued under (empty for a cell made otherwise).
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  // The index path the cell shows now (as last placed by its collection view).
  const IndexPath& indexPath() const { return indexPath_; }

  // Called before a reused cell is handed out again. The default does nothing.
  virtual void prepareForReuse();
  // Places the cell where the layout says. Override to take more from the attributes.
  virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes);

  void layoutSubviews() override;

 private:
  friend class CollectionView;
  std::shared_ptr<View> contentView_;
  std::string reuseIdentifier_;
  IndexPath indexPath_;
};

}  // namespace plat::ui
