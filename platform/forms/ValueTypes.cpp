/*
 * Defines the named colours and the text forms of the colour, edge-width and font values; numbers
 * in the text go through detail::FormatNumber, except the font attributes, which print as an
 * integer.
 */
#include "platform/forms/ValueTypes.h"

#include "platform/forms/Object.h"

namespace xf {

const Color Color::Black{0, 0, 0};
const Color Color::White{1, 1, 1};
const Color Color::Red{1, 0, 0};
const Color Color::Green{0, 0.5, 0};
const Color Color::Blue{0, 0, 1};
const Color Color::Transparent{1, 1, 1, 0};

std::string Color::ToString() const {
  using detail::FormatNumber;
  return "[Color: A=" + FormatNumber(a_) + ", R=" + FormatNumber(r_) + ", G=" + FormatNumber(g_) +
         ", B=" + FormatNumber(b_) + "]";
}

std::string Thickness::ToString() const {
  using detail::FormatNumber;
  return FormatNumber(left_) + "," + FormatNumber(top_) + "," + FormatNumber(right_) + "," +
         FormatNumber(bottom_);
}

std::string Font::ToString() const {
  // A font without a family prints an empty family name; Bold combined with Italic prints 3.
  return "FontFamily: " + family_.value_or("") + ", FontSize: " + detail::FormatNumber(size_) +
         ", FontAttributes: " + std::to_string(static_cast<int>(attributes_));
}

}  // namespace xf
