#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/BitmapContext.h"

namespace plat::cg::testing {

inline std::string outputPath(const std::string& name, const char* ext = ".png") {
  return std::string(KR_TEST_OUTPUT_DIR) + "/graphics_" + name + ext;
}

inline int alphaOf(std::uint32_t p) {
  return static_cast<int>(p >> 24);
}
inline int redOf(std::uint32_t p) {
  return static_cast<int>((p >> 16) & 0xff);
}
inline int greenOf(std::uint32_t p) {
  return static_cast<int>((p >> 8) & 0xff);
}
inline int blueOf(std::uint32_t p) {
  return static_cast<int>(p & 0xff);
}

// Opaque and dark on a white canvas: the ink of a black stroke.
inline bool isInk(std::uint32_t p) {
  return alphaOf(p) == 255 && redOf(p) < 64 && blueOf(p) < 64;
}
inline bool isWhite(std::uint32_t p) {
  return p == 0xffffffffu;
}

// Counts pixels of a row (y) or column (x) with ink, in device pixels.
inline int inkInRow(const Image& image, int y) {
  int n = 0;
  for (int x = 0; x < image.pixelWidth(); ++x)
    n += isInk(image.pixelAt(x, y)) ? 1 : 0;
  return n;
}

inline int inkInColumn(const Image& image, int x) {
  int n = 0;
  for (int y = 0; y < image.pixelHeight(); ++y)
    n += isInk(image.pixelAt(x, y)) ? 1 : 0;
  return n;
}

inline int countNonWhite(const Image& image) {
  int n = 0;
  for (int y = 0; y < image.pixelHeight(); ++y) {
    for (int x = 0; x < image.pixelWidth(); ++x)
      n += isWhite(image.pixelAt(x, y)) ? 0 : 1;
  }
  return n;
}

}  // namespace plat::cg::testing
