/*
 * Fills a legend entry's label and icon from its item, and turns a tap on the entry into a
 * visibility change of the item's series. Both paths colour the entry through the same two
 * helpers. Filling uses the item passed in, while a tap reads the stored legendItem_, so the two
 * must name the same item. The legend and index_ have to be set before filling, because the font
 * and the colours depend on them.
 */
#include "engine/chart/KRLegendCell.h"

#include "engine/chart/KRLegendIcon.h"
#include "engine/chart/KRLegendItem.h"
#include "engine/chart/KRLegendView.h"
#include "engine/core/KRChartLegend.h"
#include "engine/core/KRLegendLabelStyle.h"
#include "engine/series/KRSeries.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace kr {

using plat::cg::Color;

namespace {

// An accumulation series has one entry per point, each in its point's colour;
// other series have one entry in the series' colour.
plat::cg::ColorRef legendCellIconColor(const KRSeries& series, std::int32_t index) {
  if (series.kindTraits().accumulation) return series.colorForSegmentIndex(index);
  return series.colorForLegendIcon(index);
}

}  // namespace

std::shared_ptr<KRLegendCell> KRLegendCell::make(const plat::cg::Rect& frame) {
  auto cell = std::make_shared<KRLegendCell>(frame);
  auto tap = std::make_shared<plat::ui::TapGestureRecognizer>();
  // Needs a cell already owned by a shared_ptr, so it cannot move into the constructor. The cell
  // holds the recogniser, so a strong reference back would keep both alive forever.
  tap->addTarget(cell, &KRLegendCell::handleSingleTap);
  cell->addGestureRecognizer(tap);
  return cell;
}

KRLegendCell::KRLegendCell(const plat::cg::Rect& frame)
    : CollectionViewCell(frame),
      label_(std::make_shared<plat::ui::Label>()),
      legendIcon_(std::make_shared<KRLegendIcon>()) {
  contentView()->addSubview(label_);
  layer()->addSublayer(legendIcon_);
}

KRLegendCell::~KRLegendCell() = default;

void KRLegendCell::applyShownColors(const KRSeries* series) {
  // Without a legend or its settings the label keeps its last text colour, even the grey of a
  // hidden entry; the icon is still recoloured.
  if (const auto legendView = legend()) {
    if (const auto settings = legendView->legendSettings()) {
      label_->setTextColor(settings->labelStyle()->color());
    }
  }
  legendIcon_->setIconFillColor(series ? legendCellIconColor(*series, index_) : nullptr);
}

void KRLegendCell::applyHiddenColors() {
  label_->setTextColor(Color::lightGrayColor());
  legendIcon_->setIconFillColor(Color::lightGrayColor());
}

void KRLegendCell::prepareCellForLegendItem(const std::shared_ptr<KRLegendItem>& item) {
  label_->setText(item ? item->label() : std::string());
  label_->setTextAlignment(plat::cg::TextAlignment::Left);
  if (const auto legendView = legend()) {
    if (const auto settings = legendView->legendSettings()) {
      label_->setFont(settings->labelStyle()->font());
    }
  }
  label_->setBackgroundColor(Color::clearColor());
  const auto& series = item ? item->series() : nullptr;
  // An item without a series counts as shown: its icon gets a null fill colour.
  if (!series || series->isVisible()) {
    applyShownColors(series.get());
  } else {
    applyHiddenColors();
  }
  legendIcon_->setNeedsDisplay();
}

void KRLegendCell::handleSingleTap(plat::ui::GestureRecognizer&) {
  const auto legendView = legend();
  const auto settings = legendView ? legendView->legendSettings() : nullptr;
  if (!settings || !settings->toggleSeriesVisibility()) return;
  // Held for the whole change: the series' report may lead to a new legend.
  const auto series = legendItem_ ? legendItem_->series() : nullptr;
  if (!series) return;
  if (series->isVisible()) {
    applyHiddenColors();
    legendIcon_->setNeedsDisplay();
    // Comes after the recolouring, since the series' report may already replace the legend this
    // cell belongs to.
    series->setVisible(false);
  } else {
    setBackgroundColor(Color::clearColor());
    setNeedsDisplay();
    applyShownColors(series.get());
    legendIcon_->setNeedsDisplay();
    series->setVisible(true);
  }
}

}  // namespace kr
