#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/KRChartKeyNotification.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"

namespace plat::ns {
class Formatter;
}  // namespace plat::ns

namespace kr {

// How a text label is drawn: font, colours, border, margin and the formatter of
// its text. Holds values only; its owner (an axis, a strip line, a data marker,
// the trackball) reads them when it measures and draws, and receives a key for
// every change. The engine makes only subclasses, which change the defaults and
// report inherited settings under these "KRLabelStyle." keys.
//
// Absent (null) colours, formatter and font are stored as given; the owners
// decide what none means. A non-finite border width or margin is refused.
class KRLabelStyle : public KRChartKeyNotification {
 public:
  static constexpr std::string_view kLabelFormatterKey = "KRLabelStyle.labelFormatter";
  static constexpr std::string_view kColorKey = "KRLabelStyle.color";
  static constexpr std::string_view kFontKey = "KRLabelStyle.font";
  static constexpr std::string_view kBackgroundColorKey = "KRLabelStyle.backgroundColor";
  static constexpr std::string_view kBorderColorKey = "KRLabelStyle.borderColor";
  static constexpr std::string_view kBorderWidthKey = "KRLabelStyle.borderWidth";
  static constexpr std::string_view kMarginKey = "KRLabelStyle.margin";

  static constexpr std::string_view kDefaultFontName = "Helvetica neue";
  static constexpr double kDefaultFontSize = 9;

  // Font "Helvetica neue" 9, border width 1, margin 1 on every side, no
  // colours, no formatter.
  KRLabelStyle();

  std::string className() const override { return "KRLabelStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  const std::shared_ptr<plat::ns::Formatter>& labelFormatter() const { return labelFormatter_; }
  void setLabelFormatter(std::shared_ptr<plat::ns::Formatter> formatter);
  const plat::cg::ColorRef& color() const { return color_; }
  void setColor(plat::cg::ColorRef color);
  const plat::text::FontRef& font() const { return font_; }
  void setFont(plat::text::FontRef font);
  const plat::cg::ColorRef& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(plat::cg::ColorRef color);
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);
  float borderWidth() const { return borderWidth_; }
  void setBorderWidth(float width);
  const plat::cg::EdgeInsets& margin() const { return margin_; }
  void setMargin(const plat::cg::EdgeInsets& margin);

 private:
  std::shared_ptr<plat::ns::Formatter> labelFormatter_;
  plat::cg::ColorRef color_;
  plat::text::FontRef font_;
  plat::cg::ColorRef backgroundColor_;
  plat::cg::ColorRef borderColor_;
  float borderWidth_ = 1;
  plat::cg::EdgeInsets margin_{1, 1, 1, 1};
};

}  // namespace kr
