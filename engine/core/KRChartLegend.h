#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/KRChartKeyNotification.h"
#include "engine/core/KRLegendTypes.h"
#include "platform/graphics/Geometry.h"

namespace kr {

class KRChartTitle;
class KRLegendLabelStyle;
class KRTitleLabel;

// The chart legend's settings. The chart view owns one and observes it (and
// its label style); the chart's legend view observes its title. Every setter
// reports "legend." followed by the property name.
//
// Its three parts (label style, title and title label) always exist: setting
// one to null is refused. Non-finite icon sizes, offsets and item margins are
// refused likewise; other values are stored as given.
class KRChartLegend : public KRChartKeyNotification {
 public:
  static constexpr std::string_view kVisibleKey = "legend.visible";
  static constexpr std::string_view kDockPositionKey = "legend.dockPosition";
  static constexpr std::string_view kPlacementKey = "legend.placement";
  static constexpr std::string_view kOrientationKey = "legend.orientation";
  static constexpr std::string_view kIsIconVisibleKey = "legend.isIconVisible";
  static constexpr std::string_view kIconWidthKey = "legend.iconWidth";
  static constexpr std::string_view kIconHeightKey = "legend.iconHeight";
  static constexpr std::string_view kItemMarginKey = "legend.itemMargin";
  static constexpr std::string_view kOffsetXKey = "legend.offsetX";
  static constexpr std::string_view kOffsetYKey = "legend.offsetY";
  static constexpr std::string_view kToggleSeriesVisibilityKey = "legend.toggleSeriesVisibility";
  static constexpr std::string_view kLabelStyleKey = "legend.labelStyle";
  static constexpr std::string_view kTitleKey = "legend.title";
  static constexpr std::string_view kTitleAliasKey = "legend.titleAlias";

  // The title label's look until the title's font is set.
  static constexpr double kTitleAliasFontSize = 11;

  // Not visible, docked at the top, outside, automatic orientation, icons
  // shown at 10 x 10, item margin 0, 3, 10, 3 (top, left, bottom, right), no
  // offsets, no toggling; a new label style, a new title with its defaults, and
  // a title label in the bold system font of size 11 with centred text.
  KRChartLegend();
  ~KRChartLegend() override;

  std::string className() const override { return "KRChartLegend"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  bool isVisible() const { return visible_; }
  void setVisible(bool visible);
  KRLegendDockPosition dockPosition() const { return dockPosition_; }
  void setDockPosition(KRLegendDockPosition position);
  KRLegendPlacement placement() const { return placement_; }
  void setPlacement(KRLegendPlacement placement);
  KRLegendOrientation orientation() const { return orientation_; }
  void setOrientation(KRLegendOrientation orientation);
  // The icon setting reads as shouldShowIcon.
  bool shouldShowIcon() const { return iconVisible_; }
  void setIsIconVisible(bool visible);
  float iconWidth() const { return iconWidth_; }
  void setIconWidth(float width);
  float iconHeight() const { return iconHeight_; }
  void setIconHeight(float height);
  const plat::cg::EdgeInsets& itemMargin() const { return itemMargin_; }
  void setItemMargin(const plat::cg::EdgeInsets& margin);
  float offsetX() const { return offsetX_; }
  void setOffsetX(float offset);
  float offsetY() const { return offsetY_; }
  void setOffsetY(float offset);
  bool toggleSeriesVisibility() const { return toggleSeriesVisibility_; }
  void setToggleSeriesVisibility(bool toggle);

  const std::shared_ptr<KRLegendLabelStyle>& labelStyle() const { return labelStyle_; }
  void setLabelStyle(std::shared_ptr<KRLegendLabelStyle> style);
  const std::shared_ptr<KRChartTitle>& title() const { return title_; }
  void setTitle(std::shared_ptr<KRChartTitle> title);
  const std::shared_ptr<KRTitleLabel>& titleAlias() const { return titleAlias_; }
  void setTitleAlias(std::shared_ptr<KRTitleLabel> label);

 private:
  bool visible_ = false;
  KRLegendDockPosition dockPosition_ = KRLegendDockPosition::Top;
  KRLegendPlacement placement_ = KRLegendPlacement::Outside;
  KRLegendOrientation orientation_ = KRLegendOrientation::Auto;
  bool iconVisible_ = true;
  float iconWidth_ = 10;
  float iconHeight_ = 10;
  plat::cg::EdgeInsets itemMargin_{0, 3, 10, 3};
  float offsetX_ = 0;
  float offsetY_ = 0;
  bool toggleSeriesVisibility_ = false;
  std::shared_ptr<KRLegendLabelStyle> labelStyle_;
  std::shared_ptr<KRChartTitle> title_;
  std::shared_ptr<KRTitleLabel> titleAlias_;
};

}  // namespace kr
