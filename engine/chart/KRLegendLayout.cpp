/*
 * Takes element attributes straight from the flow layout and answers every bounds change with an
 * invalidation, whatever the new bounds are.
 */
#include "engine/chart/KRLegendLayout.h"

namespace kr {

KRLegendLayout::~KRLegendLayout() = default;

std::vector<plat::ui::CollectionViewLayoutAttributes>
KRLegendLayout::layoutAttributesForElementsInRect(const plat::cg::Rect& rect) const {
  return CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
}

bool KRLegendLayout::shouldInvalidateLayoutForBoundsChange(const plat::cg::Rect&) const {
  return true;
}

}  // namespace kr
