/*
 * Parses the renderer's hex colour texts into platform colours, with transparent black as the
 * answer to malformed input.
 */
#include "renderer/core/RendererConstants.h"

namespace Kestrune::KrChart::XForms::iOS::RendererConstants {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

xf::Color ColorFromHex(std::string_view hex) {
  if (hex.empty() || hex.front() != '#') return xf::Color(0, 0, 0, 0);
  hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return xf::Color(0, 0, 0, 0);
  int bytes[4] = {255, 0, 0, 0};
  const size_t count = hex.size() / 2;
  for (size_t i = 0; i < count; ++i) {
    const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return xf::Color(0, 0, 0, 0);
    // Bytes are in the order alpha, red, green, blue and filled from the right. "#666666" has 3
    // pairs, so they land in 1 to 3 as 102 each, alpha keeps its preset 255, and the result is
    // 0.4, 0.4, 0.4, 1; 8 digits start at 0 and replace the alpha.
    bytes[4 - count + i] = hi * 16 + lo;
  }
  return xf::Color(bytes[1] / 255.0, bytes[2] / 255.0, bytes[3] / 255.0, bytes[0] / 255.0);
}

}  // namespace Kestrune::KrChart::XForms::iOS::RendererConstants
