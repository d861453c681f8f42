/*
 * Sizes a chart legend from its items and settings, docks it in the chart and feeds the collection
 * that shows the items. measure() has to run first: it stores the chart frame, the total and title
 * sizes and the collection's frame, which the later layer layout reads to place the title and
 * build a fresh collection. That collection then calls back for counts, cells, sizes and gaps,
 * which come from the same cell measures and item margins as the frame. The chart is held weakly
 * and the settings are looked up at each use, so either may be absent at any call.
 */
#include "engine/chart/KRLegendView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/chart/KRChart.h"
#include "engine/chart/KRLegendCell.h"
#include "engine/chart/KRLegendIcon.h"
#include "engine/chart/KRLegendItem.h"
#include "engine/chart/KRLegendLayout.h"
#include "engine/core/KRChartLegend.h"
#include "engine/core/KRLegendLabelStyle.h"
#include "engine/core/KRTitleLabel.h"
#include "engine/core/KRTitleLabelView.h"
#include "engine/series/KRSeries.h"
#include "platform/animation/Layer.h"
#include "platform/graphics/Color.h"
#include "platform/text/TextDrawing.h"

namespace kr {

using plat::cg::EdgeInsets;
using plat::cg::Rect;
using plat::cg::Size;

namespace {

using LegendItemList = std::vector<std::shared_ptr<KRLegendItem>>;

// Gives callers without a chart an empty list that lives for the whole program, so a reference to
// it never dangles.
const LegendItemList& noLegendItems() {
  static const LegendItemList none;
  return none;
}

// An enum variable can hold a value cast from an integer that matches no enumerator. Such a value
// falls past the switch to false, and the item measures then come out as 0.
bool isKnownDockPosition(KRLegendDockPosition position) {
  switch (position) {
    case KRLegendDockPosition::Left:
    case KRLegendDockPosition::Top:
    case KRLegendDockPosition::Right:
    case KRLegendDockPosition::Bottom:
    case KRLegendDockPosition::Floating:
      return true;
  }
  return false;
}

bool isKnownOrientation(KRLegendOrientation orientation) {
  switch (orientation) {
    case KRLegendOrientation::Auto:
    case KRLegendOrientation::Horizontal:
    case KRLegendOrientation::Vertical:
      return true;
  }
  return false;
}

}  // namespace

std::shared_ptr<KRLegendView> KRLegendView::make(const Rect& frame) {
  return std::make_shared<KRLegendView>(frame);
}

KRLegendView::KRLegendView(const Rect& frame)
    : View(frame), titleLabel_(std::make_shared<KRTitleLabelView>()) {
  layer()->setZPosition(kZPosition);
  setBackgroundColor(plat::cg::Color::clearColor());
  setOpaque(false);
}

KRLegendView::~KRLegendView() = default;

// ---- Chart and settings -------------------------------------------------------------------

void KRLegendView::setChart(const std::weak_ptr<KRChart>& chart) {
  chart_ = chart;
}

void KRLegendView::setChartLegend(const std::shared_ptr<KRChartLegend>& legend) {
  // Stored before the null check, so passing null removes the view's own settings and
  // legendSettings() goes back to the chart's legend.
  chartLegend_ = legend;
  if (!legend) return;
  // The legend's title pushes its text and looks into the legend's title label
  // through this view.
  if (const auto self = std::static_pointer_cast<KRLegendView>(sharedView())) {
    legend->title()->setObserver(std::weak_ptr<plat::ns::Object>(self));
    legend->title()->setLegend(std::weak_ptr<KRChartTitleHost>(self));
  }
  setNeedsLayout();
}

// The result is an owning pointer, so the settings stay alive while a caller works with them, even
// if the chart goes away meanwhile.
std::shared_ptr<KRChartLegend> KRLegendView::legendSettings() const {
  if (chartLegend_) return chartLegend_;
  if (const auto c = chart()) return c->legend();
  return nullptr;
}

void KRLegendView::setChartFrame(const Rect& rect) {
  // A NaN or infinite value would spread through the docking sums into the view's frame. The zero
  // rectangle used instead leaves a row's width unlimited but caps a column's height at 0.
  chartFrame_ = rect.isFinite() ? rect : Rect::zero();
}

bool KRLegendView::isVerticalLayout() const {
  const auto settings = legendSettings();
  if (!settings) return false;
  const KRLegendOrientation orientation = settings->orientation();
  if (orientation == KRLegendOrientation::Vertical) return true;
  if (orientation == KRLegendOrientation::Horizontal) return false;
  const KRLegendDockPosition dock = settings->dockPosition();
  // Only Auto is meant to get here: docked left or right, or floating, it gives a column; at the
  // top or bottom, a row. An orientation outside the enumeration would land here too, but
  // frameWidth() and frameHeight() rule it out before they ask.
  return dock != KRLegendDockPosition::Top && dock != KRLegendDockPosition::Bottom;
}

// ---- Item measures ------------------------------------------------------------------------

double KRLegendView::iconWidth() const {
  const auto settings = legendSettings();
  // A NaN width also becomes 0, because std::max keeps its first argument when the comparison is
  // false.
  return settings ? std::max(0.0, static_cast<double>(settings->iconWidth())) : 0.0;
}

double KRLegendView::iconHeight() const {
  const auto settings = legendSettings();
  return settings ? std::max(0.0, static_cast<double>(settings->iconHeight())) : 0.0;
}

// Both the measured cell width and the cell's icon frame depend on this answer, so the room
// reserved and the content placed stay in step.
bool KRLegendView::showsIcon(const KRLegendItem* item) const {
  const auto settings = legendSettings();
  if (!settings || !settings->shouldShowIcon() || !item || !item->series()) return false;
  return item->series()->legendIcon() != KRLegendIconType::None;
}

Size KRLegendView::labelSize(const KRLegendItem* item) const {
  if (!item) return Size::zero();
  const auto settings = legendSettings();
  const plat::text::Font* font = settings ? settings->labelStyle()->font().get() : nullptr;
  return plat::text::measureText(item->label(), font);
}

double KRLegendView::cellWidth(const KRLegendItem* item) const {
  const auto settings = legendSettings();
  if (!settings) return 0;
  const EdgeInsets& margin = settings->labelStyle()->margin();
  // A label 40 wide with side margins of 4 and 6 takes 50, or 62 with an icon 12 wide.
  double width = labelSize(item).width + margin.left + margin.right;
  if (showsIcon(item)) width += iconWidth();
  return width;
}

double KRLegendView::cellHeight(const KRLegendItem* item) const {
  const auto settings = legendSettings();
  if (!settings) return 0;
  const EdgeInsets& margin = settings->labelStyle()->margin();
  // Only the text height is rounded. Text 14.4 high with margins of 3 and 3 gives 14 + 6 = 20; an
  // icon 16 high leaves the cell at 20, while one 24 high raises it to 24.
  const double text = std::round(labelSize(item).height) + margin.top + margin.bottom;
  return std::max(iconHeight(), text);
}

Size KRLegendView::cellSize(const KRLegendItem* item) const {
  return {cellWidth(item), cellHeight(item)};
}

Size KRLegendView::cellMaxWidth() const {
  // Holding the chart in a local keeps it alive while its item list is being read.
  const auto c = chart();
  const LegendItemList& items = c ? c->legendItems() : noLegendItems();
  if (items.empty()) return Size::zero();
  double widest = 0;
  for (const auto& item : items)
    widest = std::max(widest, cellWidth(item.get()));
  // One item's height serves for the whole column, as the items share one font, one label margin
  // and one icon height.
  return {widest, cellHeight(items.back().get())};
}

double KRLegendView::maxLabelSize() const {
  const auto c = chart();
  const LegendItemList& items = c ? c->legendItems() : noLegendItems();
  double widest = 0;
  for (const auto& item : items)
    widest = std::max(widest, labelSize(item.get()).width);
  return widest;
}

double KRLegendView::sizeForLegendIcon() const {
  const auto c = chart();
  const LegendItemList& items = c ? c->legendItems() : noLegendItems();
  // One item with an icon is enough to reserve the icon width for the whole column.
  for (const auto& item : items) {
    if (showsIcon(item.get())) return iconWidth();
  }
  return 0;
}

// ---- Frame size ---------------------------------------------------------------------------

double KRLegendView::horizontalFrameWidth() const {
  const auto c = chart();
  const auto settings = legendSettings();
  const LegendItemList& items = c ? c->legendItems() : noLegendItems();
  if (items.empty() || !settings) return 0;
  const EdgeInsets& margin = settings->itemMargin();
  const double gap = margin.left + margin.right;
  // The first gap is the margin at the two outer ends, the others lie between neighbours. Three
  // cells of 50 with left and right margins of 5 need 10 + 2 * 10 + 150 = 180. The early return
  // for an empty list keeps the unsigned size() - 1 from wrapping round.
  double width = gap + static_cast<double>(items.size() - 1) * gap;
  for (const auto& item : items)
    width += cellWidth(item.get());
  const double available = chartFrame_.size.width;
  if (available != 0 && available < width) width = available;
  return width;
}

double KRLegendView::horizontalFrameHeight() const {
  const auto c = chart();
  const auto settings = legendSettings();
  const LegendItemList& items = c ? c->legendItems() : noLegendItems();
  if (items.empty() || !settings) return 0;
  const EdgeInsets& margin = settings->itemMargin();
  // A row is a single line of cells, so its height is that of one cell, here the first, plus the
  // item margins.
  return cellHeight(items.front().get()) + margin.top + margin.bottom;
}

double KRLegendView::verticalFrameWidth() const {
  const auto c = chart();
  const auto settings = legendSettings();
  const LegendItemList& items = c ? c->legendItems() : noLegendItems();
  if (items.empty() || !settings) return 0;
  const EdgeInsets& labelMargin = settings->labelStyle()->margin();
  const EdgeInsets& margin = settings->itemMargin();
  // The widest label and the icon may belong to different items, so the result can exceed the
  // widest cell. A label of 60 without an icon and one of 50 with an icon of 12 give 72 before
  // margins, while the widest cell is 62.
  return maxLabelSize() + sizeForLegendIcon() + labelMargin.left + labelMargin.right + margin.left +
         margin.right;
}

double KRLegendView::verticalFrameHeight() const {
  const auto c = chart();
  const auto settings = legendSettings();
  const LegendItemList& items = c ? c->legendItems() : noLegendItems();
  if (items.empty() || !settings) return 0;
  const EdgeInsets& margin = settings->itemMargin();
  const double gap = margin.top + margin.bottom;
  // Counted like the row's width, but downwards: one gap for the outer margins and one between
  // each pair of neighbours.
  double height = gap + static_cast<double>(items.size() - 1) * gap;
  for (const auto& item : items)
    height += cellHeight(item.get());
  return std::min(height, chartFrame_.size.height);
}

double KRLegendView::frameWidth() const {
  const auto settings = legendSettings();
  if (!settings || !isKnownOrientation(settings->orientation()) ||
      !isKnownDockPosition(settings->dockPosition())) {
    return 0;
  }
  const double width = isVerticalLayout() ? verticalFrameWidth() : horizontalFrameWidth();
  // Negative margins can bring the sum below 0, which is no usable width. The title's width plays
  // no part here; measure() turns to it only when this result is 0.
  return std::max(0.0, width);
}

double KRLegendView::frameHeight() const {
  const auto settings = legendSettings();
  if (!settings) return 0;
  double height = 0;
  if (isKnownOrientation(settings->orientation()) &&
      isKnownDockPosition(settings->dockPosition())) {
    height = std::max(0.0, isVerticalLayout() ? verticalFrameHeight() : horizontalFrameHeight());
  }
  // The title's height is added outside the check above, so a title keeps its room even when the
  // items measure 0.
  return height + measureLegendTitle().height;
}

void KRLegendView::measureLegendFrame() {
  frameSize_ = Size(frameWidth(), frameHeight());
}

Size KRLegendView::measureLegendTitle() const {
  const auto settings = legendSettings();
  if (!settings) return Size::zero();
  const KRChartTitle& title = *settings->title();
  // Without text the insets are dropped as well, so an untitled legend has no blank band above its
  // items.
  if (title.text().empty()) return Size::zero();
  const Size text = plat::text::measureText(title.text(), title.font().get());
  const EdgeInsets& insets = title.edgeInsets();
  return {text.width, text.height + insets.top + insets.bottom};
}

// ---- Placing ------------------------------------------------------------------------------

double KRLegendView::frameXTopBottom() const {
  // Equal widths return the origin itself, with no rounding from the two halves. Otherwise the
  // legend is centred: a legend 100 wide in a frame 300 wide at x 10 starts at 10 + 150 - 50 =
  // 110.
  if (chartFrame_.size.width == frameSize_.width) return chartFrame_.origin.x;
  return chartFrame_.origin.x + chartFrame_.size.width / 2 - frameSize_.width / 2;
}

double KRLegendView::frameXLeft() const {
  return chartFrame_.origin.x;
}

double KRLegendView::frameXRight() const {
  return chartFrame_.origin.x + chartFrame_.size.width - frameSize_.width;
}

double KRLegendView::frameYTop() const {
  const auto settings = legendSettings();
  double y = chartFrame_.origin.y;
  // Relies on titleSize_ being current, which is why measure() sets it before placing the legend.
  if (settings && settings->placement() == KRLegendPlacement::Inside) y += titleSize_.height;
  return y;
}

double KRLegendView::frameYBottom() const {
  // frameSize_ includes the title, so the whole legend ends at the bottom edge: 60 high in a frame
  // 400 high at y 0, it starts at 340.
  return chartFrame_.origin.y + chartFrame_.size.height - frameSize_.height;
}

double KRLegendView::frameYLeftRight() const {
  return chartFrame_.origin.y + chartFrame_.size.height / 2 - frameSize_.height / 2;
}

Rect KRLegendView::measureCollectionViewFrame() {
  const auto settings = legendSettings();
  // The frame taken here serves for placing only, since measure() has already sized the legend
  // against the rectangle it was given. Without a chart, that earlier rectangle stays in use.
  if (settings) {
    if (const auto c = chart()) {
      if (settings->placement() == KRLegendPlacement::Outside) {
        setChartFrame(c->chartClipRect());
      } else if (settings->placement() == KRLegendPlacement::Inside) {
        setChartFrame(c->seriesClipRect());
      }
    }
  }
  // These zeros remain for a dock position outside the enumeration, which matches no case below.
  frameX_ = 0;
  frameY_ = 0;
  // Missing settings count as Top, so the Floating case can read its offsets without a null check.
  switch (settings ? settings->dockPosition() : KRLegendDockPosition::Top) {
    case KRLegendDockPosition::Bottom:
      frameX_ = frameXTopBottom();
      frameY_ = frameYBottom();
      break;
    case KRLegendDockPosition::Top:
      frameX_ = frameXTopBottom();
      frameY_ = frameYTop();
      break;
    case KRLegendDockPosition::Left:
      frameX_ = frameXLeft();
      frameY_ = frameYLeftRight();
      break;
    case KRLegendDockPosition::Right:
      frameX_ = frameXRight();
      frameY_ = frameYLeftRight();
      break;
    case KRLegendDockPosition::Floating:
      frameX_ = settings->offsetX();
      frameY_ = settings->offsetY();
      break;
  }
  // The origin is still the legend's own position in the chart; titleFrame() later replaces it
  // with one inside this view. The height is what the title leaves over: 100 in all with a title
  // of 20 gives 80.
  return {frameX_, frameY_, frameSize_.width, std::max(0.0, frameSize_.height - titleSize_.height)};
}

Size KRLegendView::measure(const Rect& rect) {
  const auto settings = legendSettings();
  if (!settings || !settings->isVisible()) return Size::zero();
  // The order of these steps matters: measureLegendFrame() reads chartFrame_ for its limits, and
  // the placing reads both frameSize_ and titleSize_.
  setChartFrame(rect);
  measureLegendFrame();
  const Size measured = frameSize_;
  titleSize_ = measureLegendTitle();
  collectionViewFrame_ = measureCollectionViewFrame();
  // A legend without items is its title alone, placed as a legend of no width
  // and then widened to the title about that place.
  if (frameSize_.width == 0) {
    // With a title 80 wide at the top of a frame 300 wide at x 0, the legend of no width is placed
    // at 150, then moved to 110 and widened to 80.
    frameSize_.width = titleSize_.width;
    frameX_ -= titleSize_.width / 2;
  }
  setFrame(Rect(frameX_, frameY_, frameSize_.width, frameSize_.height));
  updateTitleLabel();
  return measured;
}

// ---- Rebuild ------------------------------------------------------------------------------

Rect KRLegendView::titleFrame() {
  const double height = titleSize_.height;
  // Changes the stored frame, not just a local: from here on its origin is in this view's
  // coordinates. Running it again gives the same origin until the next measure().
  collectionViewFrame_.origin = {0, height};
  double x = 0;
  double width = collectionViewFrame_.size.width;
  if (width == 0) {
    width = titleSize_.width;
    x = -width / 2;
  }
  return {x, 0, width, height};
}

void KRLegendView::updateTitleLabel() {
  const auto settings = legendSettings();
  if (!settings) return;
  // The label object is replaced only when the settings hold a different one, but update() runs
  // each time to copy changes made within the same one.
  if (titleLabel_->label() != settings->titleAlias()) titleLabel_->setLabel(settings->titleAlias());
  titleLabel_->update();
}

void KRLegendView::addTitle() {
  titleLabel_->setFrame(titleFrame());
  updateTitleLabel();
  addSubview(titleLabel_);
}

void KRLegendView::layoutSublayersOfLayer(plat::ca::Layer&) {
  // The loop runs over a copy, because removing a view changes the list of subviews.
  const auto shown = subviews();
  for (const auto& view : shown)
    view->removeFromSuperview();
  // Cleared ahead of the early returns, so collectionView() is null whenever the rebuild ends
  // without a collection.
  collectionView_.reset();

  const auto settings = legendSettings();
  if (!settings || !settings->isVisible()) return;
  // Has to precede the collection: it moves collectionViewFrame_ below the title, and the
  // collection is created with that frame.
  addTitle();
  const auto c = chart();
  if (!c || c->legendItems().empty()) return;

  const auto self = std::static_pointer_cast<KRLegendView>(sharedView());
  // The data source and delegate links need an owning pointer to this view; without one only the
  // title is shown.
  if (!self) return;
  // Every cell of a column has this size; the layout asks for it per item at
  // every scroll, so it is measured once per rebuild.
  columnCellSize_ = cellMaxWidth();
  auto layout = std::make_shared<KRLegendLayout>();
  layout->setScrollDirection(isVerticalLayout()
                                 ? plat::ui::CollectionViewScrollDirection::Vertical
                                 : plat::ui::CollectionViewScrollDirection::Horizontal);
  auto collection = std::make_shared<plat::ui::CollectionView>(collectionViewFrame_, layout);
  // Registered before the data source is attached, as the cell callback dequeues by this
  // identifier.
  collection->registerClassForCellWithReuseIdentifier([] { return KRLegendCell::make(); },
                                                      std::string(kCellIdentifier));
  collection->setDataSource(std::weak_ptr<plat::ui::CollectionViewDataSource>(self));
  collection->setDelegate(std::weak_ptr<plat::ui::CollectionViewDelegate>(self));
  collection->setBackgroundColor(plat::cg::Color::clearColor());
  collection->setOpaque(false);
  addSubview(collection);
  collectionView_ = std::move(collection);
}

// ---- Collection data source and flow-layout delegate --------------------------------------

std::int64_t KRLegendView::collectionViewNumberOfItemsInSection(plat::ui::CollectionView&,
                                                                std::int64_t) {
  const auto c = chart();
  return c ? static_cast<std::int64_t>(c->legendItems().size()) : 0;
}

std::shared_ptr<plat::ui::CollectionViewCell> KRLegendView::collectionViewCellForItemAtIndexPath(
    plat::ui::CollectionView& collectionView, const plat::ui::IndexPath& indexPath) {
  const auto c = chart();
  const auto settings = legendSettings();
  // The chart may have rebuilt its items since the collection was laid out, so the path is checked
  // against the present list before a cell is dequeued.
  if (!c || !settings || indexPath.item < 0 ||
      indexPath.item >= static_cast<std::int64_t>(c->legendItems().size())) {
    return nullptr;
  }
  // A copy of the pointer keeps the item alive even if the chart replaces its list while the cell
  // is being filled.
  const std::shared_ptr<KRLegendItem> item =
      c->legendItems()[static_cast<std::size_t>(indexPath.item)];
  auto dequeued =
      collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(kCellIdentifier, indexPath);
  const auto cell = std::dynamic_pointer_cast<KRLegendCell>(dequeued);
  if (!cell) return dequeued;

  const double height = cellHeight(item.get());
  const Size label = labelSize(item.get());
  const EdgeInsets& labelMargin = settings->labelStyle()->margin();
  // Starts out as the position beside an icon: an icon 12 wide and a left margin of 4 put the text
  // at x 16. In a cell 24 high, a label 14 high sits at y 12 - 7 = 5.
  Rect labelFrame(iconWidth() + labelMargin.left, height / 2 - label.height / 2, label.width,
                  label.height);
  KRLegendIcon& icon = *cell->legendIcon();
  if (showsIcon(item.get())) {
    icon.setFrame(Rect(0, height / 2 - iconHeight() / 2, iconWidth(), iconHeight()));
    // The icon rectangle is in the icon layer's own coordinates, so it starts at 0 while the frame
    // above carries the centring offset.
    icon.setIconRect(Rect(0, 0, iconWidth(), iconHeight()));
  } else {
    // Without an icon the text moves left to its margin. A reused cell may still carry an earlier
    // item's icon frame, so both rectangles are reset, and an empty iconRect draws nothing.
    labelFrame.origin.x = labelMargin.left;
    icon.setFrame(Rect::zero());
    icon.setIconRect(Rect::zero());
  }
  cell->label()->setFrame(labelFrame);
  icon.setSeries(item ? item->series() : nullptr);
  cell->setLegendItem(item);
  cell->setLegend(std::static_pointer_cast<KRLegendView>(sharedView()));
  cell->setIndex(static_cast<std::int32_t>(indexPath.item));
  // Comes last, so the frames, item, legend and index are all in place when the cell prepares
  // itself.
  cell->prepareCellForLegendItem(item);
  return cell;
}

std::optional<Size> KRLegendView::collectionViewLayoutSizeForItemAtIndexPath(
    plat::ui::CollectionView&, plat::ui::CollectionViewLayout&,
    const plat::ui::IndexPath& indexPath) {
  // A column answers the size stored at the last rebuild without looking at the path; a row
  // measures the item itself and so needs the range check below.
  if (isVerticalLayout()) return columnCellSize_;
  const auto c = chart();
  if (!c || indexPath.item < 0 ||
      indexPath.item >= static_cast<std::int64_t>(c->legendItems().size())) {
    return Size::zero();
  }
  return cellSize(c->legendItems()[static_cast<std::size_t>(indexPath.item)].get());
}

std::optional<EdgeInsets> KRLegendView::collectionViewLayoutInsetForSectionAtIndex(
    plat::ui::CollectionView&, plat::ui::CollectionViewLayout&, std::int64_t) {
  const auto settings = legendSettings();
  // These are the outer margins that the frame measures count as their first gap.
  return settings ? settings->itemMargin() : EdgeInsets::zero();
}

// A flow line is a row of a vertically scrolling collection and a column of a
// horizontally scrolling one. The legend puts one item on each line, so the
// line spacing is the gap between neighbouring items: top + bottom down a
// column, left + right along a row, as the frame was measured.

std::optional<double> KRLegendView::collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(
    plat::ui::CollectionView&, plat::ui::CollectionViewLayout&, std::int64_t) {
  const auto settings = legendSettings();
  if (!settings) return 0.0;
  const EdgeInsets& margin = settings->itemMargin();
  // With one item on each line there are no neighbours for this spacing to part; it is the margin
  // sum across the direction of scrolling.
  return isVerticalLayout() ? margin.left + margin.right : margin.top + margin.bottom;
}

std::optional<double> KRLegendView::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
    plat::ui::CollectionView&, plat::ui::CollectionViewLayout&, std::int64_t) {
  const auto settings = legendSettings();
  if (!settings) return 0.0;
  const EdgeInsets& margin = settings->itemMargin();
  // With margins of top 2, bottom 3, left 5 and right 5, neighbours are 5 apart in a column and 10
  // apart in a row. This must stay equal to the gap in verticalFrameHeight() and
  // horizontalFrameWidth(), or the items no longer fill the measured frame exactly.
  return isVerticalLayout() ? margin.top + margin.bottom : margin.left + margin.right;
}

// ---- KRChartTitleHost ---------------------------------------------------------------------

std::shared_ptr<KRTitleLabel> KRLegendView::titleAliasForChartTitle() const {
  const auto settings = legendSettings();
  return settings ? settings->titleAlias() : nullptr;
}

std::shared_ptr<KRChartTitleHost> KRLegendView::chartForChartTitle() const {
  // Null once the chart is gone, since the view does not keep it alive.
  return chart();
}

}  // namespace kr
