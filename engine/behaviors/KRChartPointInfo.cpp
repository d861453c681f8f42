/*
 * Holds what the trackball shows for one data point: its position, colour, label, styles and
 * views. Visibility, coordinates, colour and label go through changeValue with a key, while the
 * styles and views are plainly stored and report nothing. copyInfo duplicates the record without
 * going through the setters.
 */
#include "engine/behaviors/KRChartPointInfo.h"

#include <utility>

#include "engine/behaviors/KRChartTrackballStyles.h"
#include "engine/behaviors/KRChartTrackballView.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/series/KRChartSegment.h"
#include "engine/series/KRSeries.h"

namespace kr {

KRChartPointInfo::KRChartPointInfo()
    : labelStyle_(std::make_shared<KRChartTrackballLabelStyle>()) {}

KRChartPointInfo::~KRChartPointInfo() = default;

// The copy is shallow: the styles and views are shared pointers, so both records refer to the same
// objects, and editing a style through one shows in the other. The label style made by the new
// record's constructor is replaced by the shared one. Fields are listed by hand, so a newly added
// field is left at its default in copies until it is added here.
std::shared_ptr<KRChartPointInfo> KRChartPointInfo::copyInfo() const {
  auto copy = std::make_shared<KRChartPointInfo>();
  copy->color_ = color_;
  copy->x_ = x_;
  copy->y_ = y_;
  copy->data_ = data_;
  copy->series_ = series_;
  copy->markerStyle_ = markerStyle_;
  copy->labelStyle_ = labelStyle_;
  copy->visible_ = visible_;
  copy->label_ = label_;
  copy->customView_ = customView_;
  copy->index_ = index_;
  copy->xValue_ = xValue_;
  copy->sbsInfo_ = sbsInfo_;
  copy->segment_ = segment_;
  copy->labelBackgroundRect_ = labelBackgroundRect_;
  copy->labelGroupBackgroundRect_ = labelGroupBackgroundRect_;
  copy->groupedIndex_ = groupedIndex_;
  copy->isFinancialSeries_ = isFinancialSeries_;
  copy->view_ = view_;
  return copy;
}

void KRChartPointInfo::setVisible(bool visible) {
  changeValue(visible_, visible, kVisibleKey);
}
void KRChartPointInfo::setX(double x) {
  changeValue(x_, x, kXKey);
}
void KRChartPointInfo::setY(double y) {
  changeValue(y_, y, kYKey);
}
void KRChartPointInfo::setColor(plat::cg::ColorRef color) {
  changeValue(color_, std::move(color), kColorKey);
}
void KRChartPointInfo::setLabel(std::optional<std::string> label) {
  changeValue(label_, std::move(label), kLabelKey);
}
// Replaces the default style made in the constructor; a null argument is stored as it is.
void KRChartPointInfo::setLabelStyle(std::shared_ptr<KRChartTrackballLabelStyle> style) {
  labelStyle_ = std::move(style);
}
void KRChartPointInfo::setMarkerStyle(std::shared_ptr<KRChartTrackballMarkerStyle> style) {
  markerStyle_ = std::move(style);
}
void KRChartPointInfo::setView(std::shared_ptr<KRChartTrackballView> view) {
  view_ = std::move(view);
}
void KRChartPointInfo::setCustomView(std::shared_ptr<plat::ui::View> view) {
  customView_ = std::move(view);
}

}  // namespace kr
