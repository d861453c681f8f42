#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/KRChartKeyNotification.h"
#include "engine/navigator/KRRangeNavigatorTypes.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"

namespace plat::ns {
class Array;
class DateFormatter;
}  // namespace plat::ns

namespace kr {

// The looks of the range navigator: one thumb style per thumb, one tooltip
// style per date tooltip, one scale style per scale. The navigator observes
// them; the key a setter reports decides whether it redraws one layer or lays
// out again. Setters compare (objects by identity, numbers by value) and report
// nothing for an equal value; widths and sizes refuse values that are not
// finite. The inset setters report every time. A copy is a fresh style with
// the defaults.

// Accent blue of the thumbs and tooltips, and the grey of the scale bands.
plat::cg::ColorRef KRRangeNavigatorAccentColor();
plat::cg::ColorRef KRRangeNavigatorScaleGreyColor();

class KRRangeNavigatorThumbStyle : public KRChartKeyNotification {
 public:
  static constexpr std::string_view kKey = "KRRangeNavigatorThumbStyle";

  KRRangeNavigatorThumbStyle();

  std::string className() const override { return "KRRangeNavigatorThumbStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  const plat::cg::ColorRef& lineColor() const { return lineColor_; }
  void setLineColor(plat::cg::ColorRef color);
  float lineWidth() const { return lineWidth_; }
  void setLineWidth(float width);
  // Dash lengths of the thumb line; none or empty: solid.
  const std::shared_ptr<const plat::ns::Array>& lineDashes() const { return lineDashes_; }
  void setLineDashes(std::shared_ptr<const plat::ns::Array> dashes);
  const plat::cg::ColorRef& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(plat::cg::ColorRef color);
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);
  float borderWidth() const { return borderWidth_; }
  void setBorderWidth(float width);
  // A KRRangeNavigatorThumbShape; any other value draws the grip.
  int shape() const { return shape_; }
  void setShape(int shape);
  float height() const { return height_; }
  void setHeight(float height);
  // Half of it is the track margin on the thumb's side.
  float width() const { return width_; }
  void setWidth(float width);

 private:
  plat::cg::ColorRef lineColor_;
  float lineWidth_ = 1;
  std::shared_ptr<const plat::ns::Array> lineDashes_;
  plat::cg::ColorRef backgroundColor_;
  plat::cg::ColorRef borderColor_;
  float borderWidth_ = 1;
  int shape_ = 0;
  float height_ = 24;
  float width_ = 13;
};

class KRRangeNavigatorTooltipStyle : public KRChartKeyNotification {
 public:
  static constexpr std::string_view kKey = "tooltipStyle";
  static constexpr std::string_view kDefaultDateFormat = "MM/dd/yy";

  KRRangeNavigatorTooltipStyle();
  ~KRRangeNavigatorTooltipStyle() override;

  std::string className() const override { return "KRRangeNavigatorTooltipStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  const plat::cg::ColorRef& textColor() const { return textColor_; }
  void setTextColor(plat::cg::ColorRef color);
  const plat::cg::ColorRef& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(plat::cg::ColorRef color);
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);
  float borderWidth() const { return borderWidth_; }
  void setBorderWidth(float width);
  const plat::text::FontRef& font() const { return font_; }
  void setFont(plat::text::FontRef font);
  // Turns the range start (end) into the tooltip's text; none: no text.
  const std::shared_ptr<plat::ns::DateFormatter>& labelFormatter() const { return labelFormatter_; }
  void setLabelFormatter(std::shared_ptr<plat::ns::DateFormatter> formatter);
  // The formatter the style made for itself. The navigator gives it its
  // calendar's time zone; a formatter the application sets keeps its own.
  bool hasDefaultLabelFormatter() const {
    return labelFormatter_ && labelFormatter_ == defaultLabelFormatter_;
  }
  const plat::cg::EdgeInsets& margin() const { return margin_; }
  void setMargin(const plat::cg::EdgeInsets& margin);

 private:
  plat::cg::ColorRef textColor_;
  plat::cg::ColorRef backgroundColor_;
  plat::cg::ColorRef borderColor_;
  float borderWidth_ = 1;
  plat::text::FontRef font_;
  std::shared_ptr<plat::ns::DateFormatter> labelFormatter_;
  std::shared_ptr<plat::ns::DateFormatter> defaultLabelFormatter_;
  plat::cg::EdgeInsets margin_{0, 2, 0, 2};
};

class KRRangeNavigatorScaleStyle : public KRChartKeyNotification {
 public:
  // Grid lines only: the grid-line layer redraws.
  static constexpr std::string_view kGridLineKey = "gridLineStyle";
  // Colours, widths and alignments of the bands: the label layers redraw.
  static constexpr std::string_view kLabelKey = "labelStyle";
  // Fonts, margins, position and visibility change the band heights and which
  // formats fit: the navigator lays out again.
  static constexpr std::string_view kNewLabelKey = "newLabelStyle";

  KRRangeNavigatorScaleStyle();

  std::string className() const override { return "KRRangeNavigatorScaleStyle"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;

  bool showGridLines() const { return showGridLines_; }
  void setShowGridLines(bool show);
  const plat::cg::ColorRef& gridLineColor() const { return gridLineColor_; }
  void setGridLineColor(plat::cg::ColorRef color);
  const std::shared_ptr<const plat::ns::Array>& gridLineDashes() const { return gridLineDashes_; }
  void setGridLineDashes(std::shared_ptr<const plat::ns::Array> dashes);
  float gridLineWidth() const { return gridLineWidth_; }
  void setGridLineWidth(float width);
  const plat::cg::ColorRef& tickColor() const { return tickColor_; }
  void setTickColor(plat::cg::ColorRef color);
  float tickWidth() const { return tickWidth_; }
  void setTickWidth(float width);

  const plat::cg::ColorRef& labelTextColor() const { return labelTextColor_; }
  void setLabelTextColor(plat::cg::ColorRef color);
  const plat::text::FontRef& labelFont() const { return labelFont_; }
  void setLabelFont(plat::text::FontRef font);
  const plat::cg::ColorRef& labelBackgroundColor() const { return labelBackgroundColor_; }
  void setLabelBackgroundColor(plat::cg::ColorRef color);
  const plat::cg::ColorRef& labelBorderColor() const { return labelBorderColor_; }
  void setLabelBorderColor(plat::cg::ColorRef color);
  float labelBorderWidth() const { return labelBorderWidth_; }
  void setLabelBorderWidth(float width);
  const plat::cg::EdgeInsets& labelMargin() const { return labelMargin_; }
  void setLabelMargin(const plat::cg::EdgeInsets& margin);
  // 0 left, 2 right, anything else centred.
  int labelTextAlignment() const { return labelTextAlignment_; }
  void setLabelTextAlignment(int alignment);

  const plat::cg::ColorRef& selectedLabelTextColor() const { return selectedLabelTextColor_; }
  void setSelectedLabelTextColor(plat::cg::ColorRef color);
  const plat::text::FontRef& selectedLabelFont() const { return selectedLabelFont_; }
  void setSelectedLabelFont(plat::text::FontRef font);
  const plat::cg::ColorRef& selectedLabelBackgroundColor() const {
    return selectedLabelBackgroundColor_;
  }
  void setSelectedLabelBackgroundColor(plat::cg::ColorRef color);
  const plat::cg::ColorRef& selectedLabelBorderColor() const { return selectedLabelBorderColor_; }
  void setSelectedLabelBorderColor(plat::cg::ColorRef color);
  float selectedLabelBorderWidth() const { return selectedLabelBorderWidth_; }
  void setSelectedLabelBorderWidth(float width);
  const plat::cg::EdgeInsets& selectedLabelMargin() const { return selectedLabelMargin_; }
  void setSelectedLabelMargin(const plat::cg::EdgeInsets& margin);
  int selectedLabelTextAlignment() const { return selectedLabelTextAlignment_; }
  void setSelectedLabelTextAlignment(int alignment);

  // A KRRangeNavigatorScalePosition; any non-zero value is outside.
  int position() const { return position_; }
  void setPosition(int position);
  bool isVisible() const { return visible_; }
  void setIsVisible(bool visible);

 private:
  bool showGridLines_ = true;
  plat::cg::ColorRef gridLineColor_;
  std::shared_ptr<const plat::ns::Array> gridLineDashes_;
  float gridLineWidth_ = 0.1f;
  plat::cg::ColorRef tickColor_;
  float tickWidth_ = 0.5f;
  plat::cg::ColorRef labelTextColor_;
  plat::text::FontRef labelFont_;
  plat::cg::ColorRef labelBackgroundColor_;
  plat::cg::ColorRef labelBorderColor_;
  float labelBorderWidth_ = 1;
  plat::cg::EdgeInsets labelMargin_{4, 4, 4, 4};
  int labelTextAlignment_ = 1;
  plat::cg::ColorRef selectedLabelTextColor_;
  plat::text::FontRef selectedLabelFont_;
  plat::cg::ColorRef selectedLabelBackgroundColor_;
  plat::cg::ColorRef selectedLabelBorderColor_;
  float selectedLabelBorderWidth_ = 1;
  plat::cg::EdgeInsets selectedLabelMargin_{4, 4, 4, 4};
  int selectedLabelTextAlignment_ = 1;
  int position_ = KRRangeNavigatorScalePositionOutside;
  bool visible_ = true;
};

}  // namespace kr
