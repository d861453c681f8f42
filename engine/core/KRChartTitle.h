#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/KRChartKeyNotification.h"
#include "engine/core/KRChartTitleHost.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"

namespace kr {

class KRAxis;

// The settings of a title text: the chart's title above the plot area and the
// legend's title. Unlike other settings objects it pushes most changes straight
// into the label that shows the text, by the kind of its observer:
//  - a chart: into the titleAlias of the title's `chart`;
//  - a legend view: into the legend's titleAlias (the title's `legend`); a new
//    text also makes the legend view's chart the title's `chart`;
//  - an axis: only the keys below are reported (the axis handles them);
//  - any other observer, or none: values are only stored.
// Every setter stores unconditionally (no comparison), and a new text or font
// asks the title's `chart`, when set, for a new layout.
//
// Non-finite edge insets, border widths and opacities are refused (nothing is
// stored, pushed or reported), so that none reaches layout or drawing.
class KRChartTitle : public KRChartKeyNotification {
 public:
  static constexpr std::string_view kTextKey = "KRChartTitle.text";
  static constexpr std::string_view kTextColorKey = "KRChartTitle.textColor";
  static constexpr std::string_view kFontKey = "KRChartTitle.font";
  static constexpr std::string_view kTextAlignmentKey = "KRChartTitle.textAlignment";
  static constexpr std::string_view kBackgroundColorKey = "KRChartTitle.backgroundColor";
  static constexpr std::string_view kBorderColorKey = "KRChartTitle.borderColor";
  static constexpr std::string_view kBorderWidthKey = "KRChartTitle.borderWidth";

  static constexpr std::string_view kDefaultFontName = "Helvetica neue";
  static constexpr double kDefaultFontSize = 15;

  // No text, no text colour, font "Helvetica neue" 15, centred, insets 5, 10,
  // 5, 10 (top, left, bottom, right), the clear background colour, no border
  // colour, border width 0, opacity 0 (the label keeps its own until set).
  KRChartTitle();

  std::string className() const override { return "KRChartTitle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  // Empty means no text.
  const std::string& text() const { return text_; }
  void setText(std::string text);
  const plat::cg::ColorRef& textColor() const { return textColor_; }
  void setTextColor(plat::cg::ColorRef color);
  const plat::text::FontRef& font() const { return font_; }
  void setFont(plat::text::FontRef font);
  plat::cg::TextAlignment textAlignment() const { return textAlignment_; }
  void setTextAlignment(plat::cg::TextAlignment alignment);
  const plat::cg::ColorRef& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(plat::cg::ColorRef color);
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);
  float borderWidth() const { return borderWidth_; }
  void setBorderWidth(float width);
  float opacity() const { return opacity_; }
  void setOpacity(float opacity);

  // Stored only.
  const plat::cg::EdgeInsets& edgeInsets() const { return edgeInsets_; }
  void setEdgeInsets(const plat::cg::EdgeInsets& insets);
  // Back references, stored only (weak: the chart, the legend view and the axis
  // own their titles).
  std::shared_ptr<KRChartTitleHost> chart() const { return chart_.lock(); }
  void setChart(std::weak_ptr<KRChartTitleHost> chart) { chart_ = std::move(chart); }
  std::shared_ptr<KRChartTitleHost> legend() const { return legend_.lock(); }
  void setLegend(std::weak_ptr<KRChartTitleHost> legend) { legend_ = std::move(legend); }
  std::shared_ptr<KRAxis> axis() const { return axis_.lock(); }
  void setAxis(std::weak_ptr<KRAxis> axis) { axis_ = std::move(axis); }

  // The label the title was given; setting it copies the title's font,
  // alignment and text colour onto it.
  const std::shared_ptr<KRTitleLabel>& label() const { return label_; }
  void setLabel(std::shared_ptr<KRTitleLabel> label);

  // Zero when there is no text; otherwise the size of the text in the title's
  // font, widened by the left and right insets and heightened by the top and
  // bottom insets (each sum rounded to single precision).
  plat::cg::Size measureChartTitle() const;
  // The available width (0 when it is negative or not finite) by the measured
  // height.
  plat::cg::Size computeSize(plat::cg::Size available) const;

 private:
  enum class Target { None, ChartLabel, LegendLabel, AxisKeys };
  Target target() const;
  // The label of the chart or legend column, or null.
  std::shared_ptr<KRTitleLabel> targetLabel(Target target) const;
  void requestChartLayout() const;

  std::string text_;
  plat::cg::ColorRef textColor_;
  plat::text::FontRef font_;
  plat::cg::TextAlignment textAlignment_ = plat::cg::TextAlignment::Center;
  plat::cg::EdgeInsets edgeInsets_{5, 10, 5, 10};
  plat::cg::ColorRef backgroundColor_;
  plat::cg::ColorRef borderColor_;
  float borderWidth_ = 0;
  float opacity_ = 0;
  std::weak_ptr<KRChartTitleHost> chart_;
  std::weak_ptr<KRChartTitleHost> legend_;
  std::weak_ptr<KRAxis> axis_;
  std::shared_ptr<KRTitleLabel> label_;
};

}  // namespace kr
