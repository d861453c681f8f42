#pragma once

#include <vector>

#include "platform/ui/CollectionViewFlowLayout.h"

namespace kr {

// The legend's item layout: a flow layout that lays its items out again on
// every bounds change, so that scrolling through a legend never shows a stale
// arrangement.
class KRLegendLayout : public plat::ui::CollectionViewFlowLayout {
 public:
  KRLegendLayout() = default;
  ~KRLegendLayout() override;

  std::vector<plat::ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
      const plat::cg::Rect& rect) const override;
  bool shouldInvalidateLayoutForBoundsChange(const plat::cg::Rect& newBounds) const override;
};

}  // namespace kr
