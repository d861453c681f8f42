#pragma once

#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"

namespace kr {

// The label that shows a title's text (the chart's and the legend's
// "titleAlias"): its text, colour, font and alignment, and the background,
// border and opacity of its layer. A title pushes its settings into it; the
// chart view and the legend view place and draw it.
//
// It holds state only, so that titles and the legend settings work without a
// view tree. Non-finite widths and opacities are refused (the old value stays).
class KRTitleLabel {
 public:
  KRTitleLabel() = default;
  KRTitleLabel(plat::text::FontRef font, plat::cg::TextAlignment alignment)
      : font_(std::move(font)), textAlignment_(alignment) {}

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  // None draws in the default text colour (black).
  const plat::cg::ColorRef& textColor() const { return textColor_; }
  void setTextColor(plat::cg::ColorRef color) { textColor_ = std::move(color); }
  // None draws with the default font.
  const plat::text::FontRef& font() const { return font_; }
  void setFont(plat::text::FontRef font) { font_ = std::move(font); }
  plat::cg::TextAlignment textAlignment() const { return textAlignment_; }
  void setTextAlignment(plat::cg::TextAlignment alignment) { textAlignment_ = alignment; }

  // The layer's looks.
  const plat::cg::ColorRef& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(plat::cg::ColorRef color) { backgroundColor_ = std::move(color); }
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color) { borderColor_ = std::move(color); }
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  // 1 until set.
  double opacity() const { return opacity_; }
  void setOpacity(double opacity);

 private:
  std::string text_;
  plat::cg::ColorRef textColor_;
  plat::text::FontRef font_;
  plat::cg::TextAlignment textAlignment_ = plat::cg::TextAlignment::Natural;
  plat::cg::ColorRef backgroundColor_;
  plat::cg::ColorRef borderColor_;
  double borderWidth_ = 0;
  double opacity_ = 1;
};

}  // namespace kr
