/*
 * Packs a collection view's items into lines and answers questions about the result. prepareLayout
 * walks the sections in order, taking each measure from the delegate or else from the stored
 * properties, and rebuilds attributes_, sections_ and contentSize_ together. The queries read just
 * those three, so they answer nothing before the first prepareLayout and keep the old answers
 * after a setter until it runs again. Setters clean their input and call invalidateLayout rather
 * than compute anything. Axes turns widths, heights and insets into main and cross values, so the
 * packing loop does not depend on the direction.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CollectionView.h"

namespace plat::ui {

namespace {

cg::Size sanitized(const cg::Size& s) {
  return {cg::finiteNonNegative(s.width), cg::finiteNonNegative(s.height)};
}

cg::EdgeInsets sanitized(const cg::EdgeInsets& e) {
  return {cg::finiteNonNegative(e.top), cg::finiteNonNegative(e.left),
          cg::finiteNonNegative(e.bottom), cg::finiteNonNegative(e.right)};
}

// Lines run along the main axis (x for vertical scrolling, y for horizontal) and follow each
// other along the cross axis. These helpers let one algorithm serve both directions.
struct Axes {
  bool horizontal;  // scrolling direction
  double main(const cg::Size& s) const { return horizontal ? s.height : s.width; }
  double cross(const cg::Size& s) const { return horizontal ? s.width : s.height; }
  // Leading and trailing insets along the main axis, then along the cross axis.
  double mainLead(const cg::EdgeInsets& e) const { return horizontal ? e.top : e.left; }
  double mainTrail(const cg::EdgeInsets& e) const { return horizontal ? e.bottom : e.right; }
  double crossLead(const cg::EdgeInsets& e) const { return horizontal ? e.left : e.top; }
  double crossTrail(const cg::EdgeInsets& e) const { return horizontal ? e.right : e.bottom; }
  // Only the position is swapped; the size is already in x and y terms. With horizontal scrolling,
  // mainPos 10 and crossPos 60 give x 60 and y 10.
  cg::Rect rect(double mainPos, double crossPos, const cg::Size& s) const {
    return horizontal ? cg::Rect(crossPos, mainPos, s.width, s.height)
                      : cg::Rect(mainPos, crossPos, s.width, s.height);
  }
};

// Fit tolerance, so that items whose sizes add up to the line exactly are not pushed to the
// next line by rounding.
constexpr double kFitTolerance = 1e-9;

}  // namespace

CollectionViewFlowLayout::~CollectionViewFlowLayout() = default;

void CollectionViewFlowLayout::setScrollDirection(CollectionViewScrollDirection direction) {
  // Setting the same direction again keeps the prepared layout, whereas the other setters
  // invalidate even for an unchanged value.
  if (direction == scrollDirection_) return;
  scrollDirection_ = direction;
  invalidateLayout();
}

void CollectionViewFlowLayout::setItemSize(const cg::Size& size) {
  itemSize_ = sanitized(size);
  invalidateLayout();
}

void CollectionViewFlowLayout::setSectionInset(const cg::EdgeInsets& inset) {
  sectionInset_ = sanitized(inset);
  invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumInteritemSpacing(double spacing) {
  minimumInteritemSpacing_ = cg::finiteNonNegative(spacing);
  invalidateLayout();
}

void CollectionViewFlowLayout::setMinimumLineSpacing(double spacing) {
  minimumLineSpacing_ = cg::finiteNonNegative(spacing);
  invalidateLayout();
}

void CollectionViewFlowLayout::prepareLayout() {
  // Cleared before the collection view is checked, so that a layout without one reports no items
  // and a zero content size instead of stale ones.
  attributes_.clear();
  sections_.clear();
  contentSize_ = {};
  CollectionView* cv = collectionView();
  if (!cv) return;

  const Axes axes{scrollDirection_ == CollectionViewScrollDirection::Horizontal};
  // Null when there is no delegate or it does not implement the flow layout interface; the
  // properties then apply to everything.
  auto delegate = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(cv->delegate());
  const cg::Size viewSize = sanitized(cv->bounds().size);
  const double lineLength = axes.main(viewSize);

  double crossEnd = 0;  // where the content ends along the cross (scrolling) axis
  const std::int64_t sectionCount = cv->numberOfSections();
  sections_.reserve(static_cast<std::size_t>(sectionCount));
  for (std::int64_t s = 0; s < sectionCount; ++s) {
    Section section;
    // Taken before the section's items are appended, so item i of the section is at firstAttribute
    // + i. layoutAttributesForItemAtIndexPath depends on this.
    section.firstAttribute = static_cast<std::int64_t>(attributes_.size());
    section.count = cv->numberOfItemsInSection(s);
    sections_.push_back(section);
    // An empty section keeps its entry, so that sections_ can still be indexed by section number,
    // but it adds neither insets nor spacing to crossEnd.
    if (section.count == 0) continue;

    cg::EdgeInsets inset = sectionInset_;
    double interitem = minimumInteritemSpacing_;
    double lineSpacing = minimumLineSpacing_;
    if (delegate) {
      if (auto v = delegate->collectionViewLayoutInsetForSectionAtIndex(*cv, *this, s)) {
        inset = sanitized(*v);
      }
      if (auto v = delegate->collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
              *cv, *this, s)) {
        interitem = cg::finiteNonNegative(*v);
      }
      if (auto v =
              delegate->collectionViewLayoutMinimumLineSpacingForSectionAtIndex(*cv, *this, s)) {
        lineSpacing = cg::finiteNonNegative(*v);
      }
    }

    const double lineStart = axes.mainLead(inset);
    // This can fall below lineStart when the insets exceed the view. Each item then gets a line of
    // its own, because the first item on a line is not tested against the limit.
    const double lineLimit = lineLength - axes.mainTrail(inset);
    double lineCross = crossEnd + axes.crossLead(inset);  // the current line's leading edge
    double cursor = lineStart;                            // where the next item may start
    double lineThickness = 0;
    std::size_t lineFirst = attributes_.size();
    // Main positions of the open line, in step with attributes_ from lineFirst on. They wait here
    // because the frames need the line's thickness, which is known only once its last item is in.
    std::vector<double> mainPositions;

    auto finishLine = [&]() {
      // Centre each item of the line across it.
      for (std::size_t i = lineFirst; i < attributes_.size(); ++i) {
        auto& a = attributes_[i];
        const double offset = (lineThickness - axes.cross(a.frame.size)) / 2;
        a.frame = axes.rect(mainPositions[i - lineFirst], lineCross + offset, a.frame.size);
      }
      mainPositions.clear();
    };

    for (std::int64_t i = 0; i < section.count; ++i) {
      const IndexPath indexPath(i, s);
      cg::Size size = itemSize_;
      if (delegate) {
        if (auto v = delegate->collectionViewLayoutSizeForItemAtIndexPath(*cv, *this, indexPath)) {
          size = sanitized(*v);
        }
      }
      const bool lineEmpty = attributes_.size() == lineFirst;
      double position = lineEmpty ? lineStart : cursor + interitem;
      // With a limit of 320, items 50 wide and a spacing of 10, the fifth item starts at 240 and
      // ends at 290. The sixth would end at 300 + 50 = 350, so it opens the next line at
      // lineStart.
      if (!lineEmpty && position + axes.main(size) > lineLimit + kFitTolerance) {
        finishLine();
        lineCross += lineThickness + lineSpacing;
        lineThickness = 0;
        lineFirst = attributes_.size();
        position = lineStart;
      }
      CollectionViewLayoutAttributes a;
      a.indexPath = indexPath;
      a.frame.size = size;
      attributes_.push_back(a);
      mainPositions.push_back(position);
      cursor = position + axes.main(size);
      lineThickness = std::max(lineThickness, axes.cross(size));
    }
    // The loop closes a line only when a further item overflows it, so the last line is still open
    // here.
    finishLine();
    crossEnd = lineCross + lineThickness + axes.crossTrail(inset);
  }

  // Along the lines the content is exactly as long as the view, even if a lone item sticks out, so
  // it extends only in the scrolling direction.
  contentSize_ =
      axes.horizontal ? cg::Size(crossEnd, viewSize.height) : cg::Size(viewSize.width, crossEnd);
}

cg::Size CollectionViewFlowLayout::collectionViewContentSize() const {
  return contentSize_;
}

// Tests every item in turn; since attributes_ is filled section by section, the result comes out
// in index order.
std::vector<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForElementsInRect(const cg::Rect& rect) const {
  std::vector<CollectionViewLayoutAttributes> found;
  for (const auto& a : attributes_) {
    // Zero-size items count where they sit, so that they still get (empty) cells.
    if (rect.intersects(a.frame) || rect.containsPoint(a.frame.origin)) found.push_back(a);
  }
  return found;
}

std::optional<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const {
  if (indexPath.section < 0 || indexPath.section >= static_cast<std::int64_t>(sections_.size())) {
    return std::nullopt;
  }
  const Section& section = sections_[static_cast<std::size_t>(indexPath.section)];
  if (indexPath.item < 0 || indexPath.item >= section.count) return std::nullopt;
  return attributes_[static_cast<std::size_t>(section.firstAttribute + indexPath.item)];
}

// Frames depend on the size of the bounds and not on their origin, so scrolling leaves them valid.
bool CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const cg::Rect&) const {
  return false;
}

}  // namespace plat::ui
