#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/chart/KRLegendViewInterface.h"
#include "engine/core/KRChartTitle.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

namespace kr {

class KRChart;
class KRChartLegend;
class KRLegendItem;
class KRTitleLabelView;

// The chart's legend: a title on top and, below it, a scrolling collection of
// one cell per legend item of the chart, each an icon followed by the item's
// text. It measures the room it needs from the legend settings, docks itself at
// an edge of the chart's clip rectangle (outside) or of the plot area (inside),
// or floats at the legend's offset, and builds its collection anew at every
// layout of its layer (so a cell keeps nothing beyond one rebuild).
//
// Items lie in a column when the orientation is vertical, or automatic and the
// legend is not docked at the top or bottom; otherwise in a row. A row wider
// than a chart frame of non-zero width takes that width and scrolls
// horizontally; a column is never taller than its chart frame and scrolls
// vertically. Neighbouring items are the item margin's left + right apart
// along a row and its top + bottom apart down a column, as measured.
//
// A legend with a title and no items is as wide as its title's text and placed
// by its dock position like any other legend; measure() still answers the
// width of its items (0), so the chart reserves no width for a title alone.
//
// Create it with make(): its collection and its title reach it through weak
// references. Main thread only.
class KRLegendView : public plat::ui::View,
                     public plat::ns::Object,
                     public KRChartTitleHost,
                     public KRLegendViewInterface,
                     public plat::ui::CollectionViewDataSource,
                     public plat::ui::CollectionViewDelegateFlowLayout {
 public:
  static constexpr std::string_view kCellIdentifier = "cellIdentifier";
  static constexpr double kZPosition = 20;

  static std::shared_ptr<KRLegendView> make(const plat::cg::Rect& frame = {});

  // Use make(); public only for make_shared. Zero measures, clear background,
  // z position 20.
  explicit KRLegendView(const plat::cg::Rect& frame);
  ~KRLegendView() override;

  std::string className() const override { return "KRLegendView"; }

  // ---- Chart and settings -----------------------------------------------------------------
  std::shared_ptr<KRChart> chart() const { return chart_.lock(); }
  void setChart(const std::weak_ptr<KRChart>& chart) override;
  const std::shared_ptr<KRChartLegend>& chartLegend() const { return chartLegend_; }
  // Also makes this view the observer and the legend view of the legend's title.
  void setChartLegend(const std::shared_ptr<KRChartLegend>& legend) override;
  // The settings in force: chartLegend(), else the chart's legend; null without either.
  std::shared_ptr<KRChartLegend> legendSettings() const;

  // ---- Measures (recomputed by every measure()) ------------------------------------------
  const plat::cg::Rect& chartFrame() const { return chartFrame_; }
  void setChartFrame(const plat::cg::Rect& rect);
  const plat::cg::Size& frameSize() const { return frameSize_; }
  const plat::cg::Size& titleSize() const { return titleSize_; }
  const plat::cg::Rect& collectionViewFrame() const { return collectionViewFrame_; }
  double frameX() const { return frameX_; }
  double frameY() const { return frameY_; }

  // The current collection (null before the first rebuild with items) and the
  // label that shows the legend's title.
  const std::shared_ptr<plat::ui::CollectionView>& collectionView() const {
    return collectionView_;
  }
  const std::shared_ptr<KRTitleLabelView>& titleLabel() const { return titleLabel_; }

  // True when the items lie in a column (the collection scrolls vertically).
  bool isVerticalLayout() const;

  // ---- Measuring --------------------------------------------------------------------------
  // Measures and places the legend in `rect` (the chart clip rectangle; a
  // rectangle that is not finite counts as the zero rectangle), frames this
  // view and answers the size of the legend, title included, before a
  // legend without items takes its title's width. The zero size, and nothing
  // changed, while the legend is not visible.
  plat::cg::Size measure(const plat::cg::Rect& rect) override;
  // frameSize := (frameWidth, frameHeight).
  void measureLegendFrame();
  // 0 without items or for a dock position or orientation outside its enumeration.
  double frameWidth() const;
  // As frameWidth, plus the title's height when the title has text.
  double frameHeight() const;
  double horizontalFrameWidth() const;
  double horizontalFrameHeight() const;
  double verticalFrameWidth() const;
  double verticalFrameHeight() const;
  // The title's text size in the title's font, heightened by its top and bottom
  // insets; zero without text.
  plat::cg::Size measureLegendTitle() const;
  // The widest item text (0 without items).
  double maxLabelSize() const;
  // The icon width when icons are shown and some item's series has one, else 0.
  double sizeForLegendIcon() const;
  // An item's cell: its text, the label margins and (when it has an icon) the
  // icon width across; the larger of the icon height and the rounded text height
  // plus margins down. A null item measures as an empty text without icon.
  plat::cg::Size cellSize(const KRLegendItem* item) const;
  double cellWidth(const KRLegendItem* item) const;
  double cellHeight(const KRLegendItem* item) const;
  // (widest cellWidth, cellHeight of the last item); zero without items.
  plat::cg::Size cellMaxWidth() const;

  // ---- Placing ----------------------------------------------------------------------------
  // Takes the chart frame from the chart by the placement, sets frameX and
  // frameY by the dock position and answers the item collection's frame.
  plat::cg::Rect measureCollectionViewFrame();
  double frameXTopBottom() const;
  double frameXLeft() const;
  double frameXRight() const;
  double frameYTop() const;
  double frameYBottom() const;
  double frameYLeftRight() const;

  // ---- Rebuild ----------------------------------------------------------------------------
  // Moves the collection frame below the title and answers the title's frame.
  plat::cg::Rect titleFrame();
  void addTitle();
  // Removes every subview, then (when the legend is visible) adds the title and
  // (when the chart has legend items) a new collection of cells.
  void layoutSublayersOfLayer(plat::ca::Layer& layer) override;

  // ---- Collection data source and flow-layout delegate ------------------------------------
  std::int64_t collectionViewNumberOfItemsInSection(plat::ui::CollectionView& collectionView,
                                                    std::int64_t section) override;
  std::shared_ptr<plat::ui::CollectionViewCell> collectionViewCellForItemAtIndexPath(
      plat::ui::CollectionView& collectionView, const plat::ui::IndexPath& indexPath) override;
  std::optional<plat::cg::Size> collectionViewLayoutSizeForItemAtIndexPath(
      plat::ui::CollectionView& collectionView, plat::ui::CollectionViewLayout& layout,
      const plat::ui::IndexPath& indexPath) override;
  std::optional<plat::cg::EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(
      plat::ui::CollectionView& collectionView, plat::ui::CollectionViewLayout& layout,
      std::int64_t section) override;
  std::optional<double> collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
      plat::ui::CollectionView& collectionView, plat::ui::CollectionViewLayout& layout,
      std::int64_t section) override;
  std::optional<double> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
      plat::ui::CollectionView& collectionView, plat::ui::CollectionViewLayout& layout,
      std::int64_t section) override;

  // ---- KRChartTitleHost -------------------------------------------------------------------
  Kind chartTitleHostKind() const override { return Kind::LegendView; }
  std::shared_ptr<KRTitleLabel> titleAliasForChartTitle() const override;
  std::shared_ptr<KRChartTitleHost> chartForChartTitle() const override;

 private:
  // Copies the legend's title label state into titleLabel().
  void updateTitleLabel();
  // Whether the item's cell shows an icon.
  bool showsIcon(const KRLegendItem* item) const;
  // The item's text size in the label style's font.
  plat::cg::Size labelSize(const KRLegendItem* item) const;
  // The icon sizes in use: negative ones count as 0.
  double iconWidth() const;
  double iconHeight() const;

  std::weak_ptr<KRChart> chart_;
  std::shared_ptr<KRChartLegend> chartLegend_;
  std::shared_ptr<plat::ui::CollectionView> collectionView_;
  std::shared_ptr<KRTitleLabelView> titleLabel_;
  plat::cg::Rect chartFrame_{};
  plat::cg::Size frameSize_{};
  plat::cg::Size titleSize_{};
  plat::cg::Rect collectionViewFrame_{};
  plat::cg::Size columnCellSize_{};
  double frameX_ = 0;
  double frameY_ = 0;
};

}  // namespace kr
