#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/KRChartKeyNotification.h"
#include "engine/core/KRLabelStyle.h"
#include "engine/core/KRLineStyle.h"
#include "platform/graphics/Color.h"

namespace plat::ns {
class Array;
}  // namespace plat::ns

namespace kr {

// The trackball line: black, 1.5 points, solid, visible.
class KRChartTrackballLineStyle : public KRLineStyle {
 public:
  static constexpr std::string_view kVisibleKey = "TrackballLineStyle.visible";
  static constexpr std::string_view kDashesKey = "TrackballLineStyle.dashes";

  KRChartTrackballLineStyle();
  std::string className() const override { return "KRChartTrackballLineStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  bool isVisible() const { return visible_; }
  void setVisible(bool visible);
  // Dash lengths; none is solid. Identity compare.
  const std::shared_ptr<const plat::ns::Array>& dashes() const { return dashes_; }
  void setDashes(std::shared_ptr<const plat::ns::Array> dashes);

 private:
  bool visible_ = true;
  std::shared_ptr<const plat::ns::Array> dashes_;
};

// The marker the trackball puts on every point it labels: a 4 by 4 ellipse in
// the point's colour (no colour of its own), a 1-point clear border.
class KRChartTrackballMarkerStyle : public KRChartKeyNotification {
 public:
  static constexpr std::string_view kVisibleKey = "TrackballMarkerStyle.visible";
  static constexpr std::string_view kWidthKey = "TrackballMarkerStyle.width";
  static constexpr std::string_view kHeightKey = "TrackballMarkerStyle.height";
  static constexpr std::string_view kColorKey = "TrackballMarkerStyle.color";
  static constexpr std::string_view kBorderWidthKey = "TrackballMarkerStyle.borderWidth";
  static constexpr std::string_view kBorderColorKey = "TrackballMarkerStyle.borderColor";
  static constexpr std::string_view kMarkerTypeKey = "TrackballMarkerStyle.markerType";

  KRChartTrackballMarkerStyle();
  std::string className() const override { return "KRChartTrackballMarkerStyle"; }
  // Copies the values (not the observer).
  std::shared_ptr<KRChartKeyNotification> copy() const override { return copyStyle(); }
  std::shared_ptr<KRChartTrackballMarkerStyle> copyStyle() const;

  bool isVisible() const { return visible_; }
  void setVisible(bool visible);
  // Non-finite sizes and widths are refused.
  float width() const { return width_; }
  void setWidth(float width);
  float height() const { return height_; }
  void setHeight(float height);
  const plat::cg::ColorRef& color() const { return color_; }
  void setColor(plat::cg::ColorRef color);
  float borderWidth() const { return borderWidth_; }
  void setBorderWidth(float width);
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);
  // A KRDataMarkerType value; values that name no shape draw nothing.
  std::int64_t markerType() const { return markerType_; }
  void setMarkerType(std::int64_t type);

 private:
  bool visible_ = true;
  float width_ = 4;
  float height_ = 4;
  plat::cg::ColorRef color_;
  float borderWidth_ = 1;
  plat::cg::ColorRef borderColor_;
  std::int64_t markerType_ = 0;
};

// The look of a trackball point label: bold 11-point text, a thin black
// border, 3-point margins and a "#.##" number formatter; no text or background
// colour (the point's colour and its contrast colour are used).
class KRChartTrackballLabelStyle : public KRLabelStyle {
 public:
  static constexpr std::string_view kVisibleKey = "TrackballLabelStyle.visible";

  KRChartTrackballLabelStyle();
  std::string className() const override { return "KRChartTrackballLabelStyle"; }
  // Copies the values (the formatter object is shared), not the observer.
  std::shared_ptr<KRChartKeyNotification> copy() const override { return copyStyle(); }
  std::shared_ptr<KRChartTrackballLabelStyle> copyStyle() const;

  bool isVisible() const { return visible_; }
  void setVisible(bool visible);

 private:
  bool visible_ = true;
};

}  // namespace kr
