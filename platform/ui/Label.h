#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

namespace plat::text {
class Font;
}  // namespace plat::text

namespace plat::ui {

// A view that shows a piece of text in one font and colour, aligned horizontally and centred
// vertically in its bounds. One line by default (text after a line break is not shown);
// with numberOfLines 0 (any) or above 1 the text wraps to the width. A label takes no
// touches by default, has no background and is not opaque.
class Label : public View {
 public:
  static constexpr double kDefaultFontSize = 17;

  Label();
  explicit Label(const cg::Rect& frame);
  ~Label() override;

  const std::string& text() const { return text_; }
  void setText(std::string text);
  // Never null: setting null gives text::Font::defaultFont(), the font text is measured in
  // when given none.
  const std::shared_ptr<const text::Font>& font() const { return font_; }
  void setFont(std::shared_ptr<const text::Font> font);
  // Never null: setting null gives black.
  const std::shared_ptr<const cg::Color>& textColor() const { return textColor_; }
  void setTextColor(std::shared_ptr<const cg::Color> color);
  cg::TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(cg::TextAlignment alignment);
  std::int64_t numberOfLines() const { return numberOfLines_; }
  // Negative counts as 0.
  void setNumberOfLines(std::int64_t lines);

  // The text's size (rounded up to whole points), wrapped to the given width when the label
  // has more than one line. Empty text measures zero.
  cg::Size sizeThatFits(const cg::Size& size) const override;
  cg::Size intrinsicContentSize() const override;

  void drawRect(const cg::Rect& rect) override;

 private:
  // The text shown: all of it, or up to the first line break for a one-line label.
  std::string_view shownText() const;
  // The unrounded text size, for a given wrapping width (ignored for one line).
  cg::Size textSize(double width) const;

  std::string text_;
  std::shared_ptr<const text::Font> font_;
  std::shared_ptr<const cg::Color> textColor_;
  cg::TextAlignment alignment_ = cg::TextAlignment::Natural;
  std::int64_t numberOfLines_ = 1;
};

}  // namespace plat::ui
