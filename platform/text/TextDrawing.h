#pragma once

#include <string_view>

#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Color;
class Context;
}  // namespace plat::cg

namespace plat::text {

class Font;

// Measuring and drawing plain text in one font and colour, with Pango.
//
// Text is UTF-8; invalid bytes and NULs show as U+FFFD. Each '\n' starts a new line; tabs advance
// to the next multiple of 28 points. Sizes are fractional points, the same at every device scale.
// No font (nullptr) means Font::defaultFont(), the system font at 12 points. Main thread only.

// The size of the text set without wrapping: the widest line's advance by the lines' height.
// The empty string measures (0, 0). Repeated measurements of the same short text in the same font
// are answered from a cache.
cg::Size measureText(std::string_view text, const Font* font);

// The size of the text wrapped at word boundaries to `maxWidth` (a word longer than a line is
// broken between characters): the widest line's advance (at most maxWidth, or exactly maxWidth for
// justified lines) by the lines' height. A maxWidth that is not a positive finite number does not
// wrap. The empty string measures (0, 0).
cg::Size measureText(std::string_view text, const Font* font, double maxWidth,
                     cg::TextAlignment alignment);

// Draws the text without wrapping, lines left aligned, with the top-left corner of the first line's
// box at `topLeft` in the context's user space (rotate or scale the context to rotate or scale the
// text). No colour (nullptr) draws black; the context's alpha applies. Nothing is drawn for a
// non-finite point or a context whose transform cannot be inverted.
void drawText(cg::Context& context, std::string_view text, cg::Point topLeft, const Font* font,
              const cg::Color* color);

// Draws the text wrapped to the rectangle's width (as measureText with that width) and aligned in
// it, from its top. Lines that do not fit in the rectangle's height (with half a point to spare for
// rounding) are left out. Natural alignment is left alignment. A rectangle that is empty or not
// finite draws nothing.
void drawText(cg::Context& context, std::string_view text, const cg::Rect& rect, const Font* font,
              const cg::Color* color, cg::TextAlignment alignment);

// The same into the current context (cg::Context::current()); nothing without one.
void drawText(std::string_view text, cg::Point topLeft, const Font* font, const cg::Color* color);
void drawText(std::string_view text, const cg::Rect& rect, const Font* font, const cg::Color* color,
              cg::TextAlignment alignment);

}  // namespace plat::text
