#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/CollectionViewCell.h"

namespace plat::ui {
class GestureRecognizer;
class Label;
}  // namespace plat::ui

namespace kr {

class KRLegendIcon;
class KRLegendItem;
class KRSeries;
class KRLegendView;

// One legend entry: an icon followed by the item's text, and the tap target
// that shows or hides the item's series when the legend toggles visibility.
// The legend view fills it for an item at every rebuild of its collection; a
// tap changes only the cell's colours and the series' visibility.
//
// Create cells with make(): the tap recogniser reaches the cell weakly.
class KRLegendCell : public plat::ui::CollectionViewCell {
 public:
  static std::shared_ptr<KRLegendCell> make(const plat::cg::Rect& frame = {});

  // Use make(); public only for make_shared. The cell has no tap recogniser yet.
  explicit KRLegendCell(const plat::cg::Rect& frame);
  ~KRLegendCell() override;

  // In the cell's content view.
  const std::shared_ptr<plat::ui::Label>& label() const { return label_; }
  // A sublayer of the cell's layer.
  const std::shared_ptr<KRLegendIcon>& legendIcon() const { return legendIcon_; }
  const std::shared_ptr<KRLegendItem>& legendItem() const { return legendItem_; }
  void setLegendItem(std::shared_ptr<KRLegendItem> item) { legendItem_ = std::move(item); }
  std::shared_ptr<KRLegendView> legend() const { return legend_.lock(); }
  void setLegend(std::weak_ptr<KRLegendView> legend) { legend_ = std::move(legend); }
  std::int32_t index() const { return index_; }
  void setIndex(std::int32_t index) { index_ = index; }

  // Text, font and colours for the item: the label style's colour and the
  // series' colour while the series is visible, light grey while it is hidden.
  void prepareCellForLegendItem(const std::shared_ptr<KRLegendItem>& item);
  // Shows a hidden series or hides a visible one, when the legend toggles
  // visibility; otherwise nothing happens.
  void handleSingleTap(plat::ui::GestureRecognizer& recognizer);

 private:
  // The colours of a shown entry: the label style's text colour and the icon in
  // the series' colour for this entry.
  void applyShownColors(const KRSeries* series);
  void applyHiddenColors();

  std::shared_ptr<plat::ui::Label> label_;
  std::shared_ptr<KRLegendIcon> legendIcon_;
  std::shared_ptr<KRLegendItem> legendItem_;
  std::weak_ptr<KRLegendView> legend_;
  std::int32_t index_ = 0;
};

}  // namespace kr
