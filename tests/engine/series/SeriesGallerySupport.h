#pragma once

// Contact sheets for rendering galleries: chart snapshots placed in a grid
// with a caption above each, written as one PNG, plus the colour tests the
// gallery probes share.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"
#include "tests/support/PixelProbes.h"

namespace kr::testing {

// A grid of captioned cells, filled row by row.
class GallerySheet {
 public:
  static constexpr double kMargin = 8;
  static constexpr double kCaptionHeight = 18;
  static constexpr double kTitleHeight = 26;

  GallerySheet(std::string title, int columns, plat::cg::Size cell)
      : title_(std::move(title)), columns_(std::max(columns, 1)), cell_(cell) {}

  void add(std::string caption, std::shared_ptr<plat::cg::Image> image) {
    cells_.push_back({std::move(caption), std::move(image)});
  }

  // Draws the sheet at scale 1 and writes it; false when it cannot be made
  // or written.
  bool write(const std::string& path) const {
    const int rows = static_cast<int>((cells_.size() + columns_ - 1) / columns_);
    const plat::cg::Size size{kMargin + columns_ * (cell_.width + kMargin),
                              kTitleHeight + rows * (kCaptionHeight + cell_.height + kMargin)};
    auto sheet = plat::cg::Image::create(size, 1, plat::cg::Image::Background::White);
    if (!sheet) return false;
    plat::cg::Context context(sheet);
    const auto titleFont = plat::text::Font::boldSystemFont(14);
    const auto captionFont = plat::text::Font::systemFont(12);
    const auto ink = plat::cg::Color::grey(0.15);
    plat::text::drawText(context, title_, {kMargin, 5}, titleFont.get(), ink.get());
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      const double x = kMargin + static_cast<double>(i % columns_) * (cell_.width + kMargin);
      const double y = kTitleHeight + static_cast<double>(i / columns_) *
                                          (kCaptionHeight + cell_.height + kMargin);
      plat::text::drawText(context, cells_[i].caption, {x + 2, y + 2}, captionFont.get(),
                           ink.get());
      const plat::cg::Rect frame{x, y + kCaptionHeight, cell_.width, cell_.height};
      if (cells_[i].image) context.drawImage(*cells_[i].image, frame);
      // A hairline frame, so that where one chart ends shows on the sheet.
      context.setStrokeColor(plat::cg::Color::grey(0.8));
      context.setLineWidth(1);
      context.strokeRect(frame.insetBy(-0.5, -0.5));
    }
    return sheet->writePng(path);
  }

 private:
  struct Cell {
    std::string caption;
    std::shared_ptr<plat::cg::Image> image;
  };
  std::string title_;
  std::size_t columns_;
  plat::cg::Size cell_;
  std::vector<Cell> cells_;
};

using GalleryRgb = test_support::Rgb;

// Whether the pixel shows the colour, within a small tolerance per channel
// (antialiased edges do not count).
inline bool galleryMatches(std::uint32_t argb, GalleryRgb want, int tolerance = 24) {
  const GalleryRgb c = test_support::rgbOf(argb);
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

// Pixels of the colour inside the rectangle.
inline int galleryCount(const plat::cg::Image& image, const plat::cg::Rect& rect, GalleryRgb want) {
  const plat::cg::Rect scan = rect.intersection(plat::cg::Rect({0, 0}, image.size()));
  if (scan.isNull()) return 0;
  int count = 0;
  for (double y = std::floor(scan.minY()) + 0.5; y < scan.maxY(); y += 1) {
    for (double x = std::floor(scan.minX()) + 0.5; x < scan.maxX(); x += 1) {
      if (galleryMatches(image.pixelAtPoint({x, y}), want)) ++count;
    }
  }
  return count;
}

// Pixels of each colour in one pass over the image, split by a test of the
// pixel's centre (in points): entry k counts colour k where the test holds
// (`in`) and where it does not (`out`).
struct GalleryTally {
  int in = 0;
  int out = 0;
};
template <class Test>
std::vector<GalleryTally> galleryTally(const plat::cg::Image& image,
                                       const std::vector<GalleryRgb>& colours, Test test) {
  std::vector<GalleryTally> tally(colours.size());
  const double scale = image.scale();
  for (int py = 0; py < image.pixelHeight(); ++py) {
    for (int px = 0; px < image.pixelWidth(); ++px) {
      const std::uint32_t pixel = image.pixelAt(px, py);
      for (std::size_t k = 0; k < colours.size(); ++k) {
        if (!galleryMatches(pixel, colours[k])) continue;
        const bool in = test(plat::cg::Point((px + 0.5) / scale, (py + 0.5) / scale));
        ++(in ? tally[k].in : tally[k].out);
      }
    }
  }
  return tally;
}

// Any pixel of the colour in the square of the given half side around p.
inline bool galleryNear(const plat::cg::Image& image, plat::cg::Point p, GalleryRgb want,
                        int half) {
  for (int dy = -half; dy <= half; ++dy) {
    for (int dx = -half; dx <= half; ++dx) {
      if (galleryMatches(image.pixelAtPoint({p.x + dx, p.y + dy}), want)) return true;
    }
  }
  return false;
}

}  // namespace kr::testing
