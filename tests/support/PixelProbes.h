#pragma once

// Pixel probes the rendering tests share: a pixel's channels, whether any
// pixel around a point passes a test, and the box of the pixels that do.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace test_support {

struct Rgb {
  int r, g, b;
};

// The colour channels of a premultiplied ARGB pixel as Image::pixelAtPoint gives it.
inline Rgb rgbOf(std::uint32_t argb) {
  return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
          static_cast<int>(argb & 0xff)};
}

// Whether any pixel within `half` points of p (a square) passes the test.
template <class Test>
bool anyPixelNear(const plat::cg::Image& image, plat::cg::Point p, int half, Test test) {
  for (int dx = -half; dx <= half; ++dx) {
    for (int dy = -half; dy <= half; ++dy) {
      if (test(image.pixelAtPoint({p.x + dx, p.y + dy}))) return true;
    }
  }
  return false;
}

// The pixel under a point of an image, or of a layer's content in its bounds space.
template <class Source>
std::uint32_t pixelUnder(const Source& source, plat::cg::Point p) {
  if constexpr (requires { source.contentsPixelAt(p); }) {
    return source.contentsPixelAt(p);
  } else {
    return source.pixelAtPoint(p);
  }
}

// The box around every pixel in r (of an image, or of a layer's content) that passes the test;
// empty for none.
template <class Source, class Test>
plat::cg::Rect pixelBox(const Source& image, const plat::cg::Rect& r, Test test) {
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (double x = r.minX() + 0.5; x < r.maxX(); x += 1) {
    for (double y = r.minY() + 0.5; y < r.maxY(); y += 1) {
      if (!test(pixelUnder(image, {x, y}))) continue;
      minX = std::min(minX, x - 0.5);
      maxX = std::max(maxX, x + 0.5);
      minY = std::min(minY, y - 0.5);
      maxY = std::max(maxY, y + 0.5);
    }
  }
  if (minX > maxX) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

// The number of pixels that differ between two pictures by more than a tolerance in a channel
// (all of them, plus one, when their sizes differ).
inline std::int64_t differingPixels(const plat::cg::Image& a, const plat::cg::Image& b,
                                    int tolerance = 0) {
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) {
    return static_cast<std::int64_t>(a.pixelWidth()) * a.pixelHeight() + 1;
  }
  auto differ = [tolerance](std::uint32_t p, std::uint32_t q) {
    for (int shift = 0; shift < 32; shift += 8) {
      const int d = static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff);
      if (d > tolerance || -d > tolerance) return true;
    }
    return false;
  };
  std::int64_t count = 0;
  for (int y = 0; y < a.pixelHeight(); ++y) {
    for (int x = 0; x < a.pixelWidth(); ++x)
      count += differ(a.pixelAt(x, y), b.pixelAt(x, y)) ? 1 : 0;
  }
  return count;
}

}  // namespace test_support
