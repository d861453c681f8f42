/*
 * Gives a legend its three parts at construction and sends each setter through the base class
 * helpers, which compare, store and report in that order. A report carries just the key, so an
 * observer reads the new value back through the getters, which already return it by then.
 */
#include "engine/core/KRChartLegend.h"

#include "engine/core/KRChartTitle.h"
#include "engine/core/KRLegendLabelStyle.h"
#include "engine/core/KRTitleLabel.h"

namespace kr {

// The parts are made here because make_shared needs their full classes, which the header only
// forward declares.
KRChartLegend::KRChartLegend()
    : labelStyle_(std::make_shared<KRLegendLabelStyle>()),
      title_(std::make_shared<KRChartTitle>()),
      titleAlias_(std::make_shared<KRTitleLabel>(
          plat::text::Font::boldSystemFont(kTitleAliasFontSize), plat::cg::TextAlignment::Center)) {
}

KRChartLegend::~KRChartLegend() = default;

std::shared_ptr<KRChartKeyNotification> KRChartLegend::copy() const {
  return std::make_shared<KRChartLegend>();
}

void KRChartLegend::setVisible(bool visible) {
  changeValue(visible_, visible, kVisibleKey);
}

void KRChartLegend::setDockPosition(KRLegendDockPosition position) {
  changeValue(dockPosition_, position, kDockPositionKey);
}

void KRChartLegend::setPlacement(KRLegendPlacement placement) {
  changeValue(placement_, placement, kPlacementKey);
}

void KRChartLegend::setOrientation(KRLegendOrientation orientation) {
  changeValue(orientation_, orientation, kOrientationKey);
}

void KRChartLegend::setIsIconVisible(bool visible) {
  changeValue(iconVisible_, visible, kIsIconVisibleKey);
}

// NaN never equals itself, so the equality test alone would store and report it on every call. On
// a new legend, 10 matches the stored width and does nothing, while -4 is finite and is stored.
void KRChartLegend::setIconWidth(float width) {
  changeFiniteValue(iconWidth_, width, kIconWidthKey);
}

void KRChartLegend::setIconHeight(float height) {
  changeFiniteValue(iconHeight_, height, kIconHeightKey);
}

void KRChartLegend::setItemMargin(const plat::cg::EdgeInsets& margin) {
  changeFiniteInsets(itemMargin_, margin, kItemMarginKey);
}

void KRChartLegend::setOffsetX(float offset) {
  changeFiniteValue(offsetX_, offset, kOffsetXKey);
}

void KRChartLegend::setOffsetY(float offset) {
  changeFiniteValue(offsetY_, offset, kOffsetYKey);
}

void KRChartLegend::setToggleSeriesVisibility(bool toggle) {
  changeValue(toggleSeriesVisibility_, toggle, kToggleSeriesVisibilityKey);
}

// Styles compare by pointer, so a different object with equal settings is still reported. The old
// style's observer is not carried over here.
void KRChartLegend::setLabelStyle(std::shared_ptr<KRLegendLabelStyle> style) {
  if (!style) return;
  changeValue(labelStyle_, std::move(style), kLabelStyleKey);
}

void KRChartLegend::setTitle(std::shared_ptr<KRChartTitle> title) {
  if (!title) return;
  changeValue(title_, std::move(title), kTitleKey);
}

void KRChartLegend::setTitleAlias(std::shared_ptr<KRTitleLabel> label) {
  if (!label) return;
  changeValue(titleAlias_, std::move(label), kTitleAliasKey);
}

}  // namespace kr
