/*
 * A cell is a non-opaque view filled by its content view: applyLayoutAttributes() places the cell,
 * and its layout pass then fits the content view to the new bounds.
 */
#include "platform/ui/CollectionViewCell.h"

namespace plat::ui {

CollectionViewCell::CollectionViewCell() : CollectionViewCell(cg::Rect::zero()) {}

CollectionViewCell::CollectionViewCell(const cg::Rect& frame)
    : View(frame), contentView_(std::make_shared<View>(cg::Rect({}, frame.size))) {
  setOpaque(false);
  contentView_->setOpaque(false);
  addSubview(contentView_);
}

CollectionViewCell::~CollectionViewCell() = default;

void CollectionViewCell::prepareForReuse() {}

void CollectionViewCell::applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes) {
  // Keeps indexPath() right for cells that never went through dequeue.
  indexPath_ = attributes.indexPath;
  setFrame(attributes.frame);
  setAlpha(attributes.alpha);
  setHidden(attributes.hidden);
}

void CollectionViewCell::layoutSubviews() {
  contentView_->setFrame(bounds());
}

}  // namespace plat::ui
