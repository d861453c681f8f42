#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/KRChartKeyNotification.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"

namespace kr {

// The look of the legend's item texts. Not a KRLabelStyle: it has its own
// three settings and reports them under "legendLabelStyle." keys to the chart.
// A non-finite margin is refused.
class KRLegendLabelStyle : public KRChartKeyNotification {
 public:
  static constexpr std::string_view kFontKey = "legendLabelStyle.font";
  static constexpr std::string_view kColorKey = "legendLabelStyle.color";
  static constexpr std::string_view kMarginKey = "legendLabelStyle.margin";

  static constexpr double kDefaultFontSize = 11;
  static constexpr double kDefaultGrey = 0.537;

  // The system font of size 11, grey 0.537 (as red, green and blue), margin
  // 0, 5, 0, 0 (top, left, bottom, right).
  KRLegendLabelStyle();

  std::string className() const override { return "KRLegendLabelStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  const plat::text::FontRef& font() const { return font_; }
  void setFont(plat::text::FontRef font);
  const plat::cg::ColorRef& color() const { return color_; }
  void setColor(plat::cg::ColorRef color);
  const plat::cg::EdgeInsets& margin() const { return margin_; }
  void setMargin(const plat::cg::EdgeInsets& margin);

 private:
  plat::text::FontRef font_;
  plat::cg::ColorRef color_;
  plat::cg::EdgeInsets margin_{0, 5, 0, 0};
};

}  // namespace kr
