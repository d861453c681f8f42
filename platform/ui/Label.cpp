/*
 * Measures and draws one string in one font and colour. The setters ask for a redraw only when the
 * stored value changes. Measuring and drawing both go through shownText() and textSize(), so a
 * label sized by sizeThatFits() is drawn by the same line rules it was measured with.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"

namespace plat::ui {

Label::Label() : Label(cg::Rect::zero()) {}

Label::Label(const cg::Rect& frame)
    : View(frame),
      font_(text::Font::systemFont(kDefaultFontSize)),
      textColor_(cg::Color::blackColor()) {
  setUserInteractionEnabled(false);
  setOpaque(false);
}

Label::~Label() = default;

void Label::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  setNeedsDisplay();
}

void Label::setFont(std::shared_ptr<const text::Font> font) {
  // No font is the default font that measuring and drawing use when given none, so that text
  // measured without a font fits the label that shows it.
  if (!font) font = text::Font::defaultFont();
  // Compares pointers, not contents: an equal font held in another object still causes a redraw.
  if (font == font_) return;
  font_ = std::move(font);
  setNeedsDisplay();
}

void Label::setTextColor(std::shared_ptr<const cg::Color> color) {
  if (!color) color = cg::Color::blackColor();
  if (color == textColor_) return;
  textColor_ = std::move(color);
  setNeedsDisplay();
}

void Label::setTextAlignment(cg::TextAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  setNeedsDisplay();
}

void Label::setNumberOfLines(std::int64_t lines) {
  lines = std::max<std::int64_t>(lines, 0);
  if (lines == numberOfLines_) return;
  numberOfLines_ = lines;
  setNeedsDisplay();
}

std::string_view Label::shownText() const {
  std::string_view shown = text_;
  // Without a line break find() gives npos and substr() keeps everything; "ab\ncd" is cut to "ab".
  // The view points into text_, so it must not be kept across setText().
  if (numberOfLines_ == 1) shown = shown.substr(0, shown.find('\n'));
  return shown;
}

cg::Size Label::textSize(double width) const {
  const std::string_view shown = shownText();
  if (shown.empty()) return {};
  if (numberOfLines_ == 1) return text::measureText(shown, font_.get());
  cg::Size size = text::measureText(shown, font_.get(), width, alignment_);
  if (numberOfLines_ > 1) {
    // Caps the wrapped height at the allowed lines: with a line height of 20 and 3 lines, a
    // measured 100 becomes 60. The width stays that of the whole wrapped text.
    size.height = std::min(size.height, font_->lineHeight() * static_cast<double>(numberOfLines_));
  }
  return size;
}

cg::Size Label::sizeThatFits(const cg::Size& size) const {
  const cg::Size s = textSize(size.width);
  return {std::ceil(s.width), std::ceil(s.height)};
}

cg::Size Label::intrinsicContentSize() const {
  // One line ignores the zero width; otherwise it is passed on as the wrapping width.
  return sizeThatFits({0, 0});
}

void Label::drawRect(const cg::Rect&) {
  cg::Context* context = cg::Context::current();
  const std::string_view shown = shownText();
  if (!context || shown.empty()) return;
  const cg::Rect b = bounds();
  const cg::Size size = textSize(b.size.width);
  // In bounds 50 high, text 20 high starts 15 down. Text taller than the bounds gives a negative
  // offset and sticks out equally above and below.
  const double y = b.origin.y + (b.size.height - size.height) / 2;
  if (numberOfLines_ == 1) {
    // Other alignments keep the left edge. For 60 points of text in a width of 100, Center adds 20
    // and Right adds 40.
    double x = b.origin.x;
    if (alignment_ == cg::TextAlignment::Center) x += (b.size.width - size.width) / 2;
    if (alignment_ == cg::TextAlignment::Right) x += b.size.width - size.width;
    text::drawText(*context, shown, cg::Point(x, y), font_.get(), textColor_.get());
  } else {
    const cg::Rect area(b.origin.x, y, b.size.width, size.height);
    text::drawText(*context, shown, area, font_.get(), textColor_.get(), alignment_);
  }
}

}  // namespace plat::ui
