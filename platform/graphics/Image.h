#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace plat::cg {

class Color;

// A bitmap (premultiplied ARGB, 8 bits per channel) at a scale: its size in
// points is its pixel size divided by the scale.
class Image {
 public:
  enum class Background { Transparent, White };

  // Pixel size is the point size times the scale, rounded up. NaN, negative
  // or infinite sizes count as 0; a zero size is a valid, empty image. A
  // non-finite or non-positive scale counts as 1. Answers nullptr only when
  // the bitmap cannot be made (larger than 32767 pixels a side or out of
  // memory).
  //
  // The pixels of a large image nobody holds any more are kept for the next
  // image of the same pixel size made on the same thread (cleared first): a
  // frame's backings and snapshots come and go at one size, and fresh pixels
  // cost page faults and the kernel's clearing every time. At most the
  // largest image released so far is kept (in one or a few images).
  static std::shared_ptr<Image> create(Size pointSize, double scale = 1.0,
                                       Background background = Background::Transparent);
  static std::shared_ptr<Image> createPixels(int pixelWidth, int pixelHeight, double scale = 1.0,
                                             Background background = Background::Transparent);
  // A copy of an image surface's pixels (any Cairo surface: it is painted
  // into a new image surface). Null or broken surface: nullptr.
  static std::shared_ptr<Image> fromSurface(cairo_surface_t* surface, double scale = 1.0);
  // Decodes a PNG file or bytes; nullptr when unreadable.
  static std::shared_ptr<Image> readPng(const std::string& path, double scale = 1.0);
  static std::shared_ptr<Image> fromPngData(const std::vector<std::uint8_t>& data,
                                            double scale = 1.0);

  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  double scale() const { return scale_; }
  Size size() const { return {width_ / scale_, height_ / scale_}; }
  bool isEmpty() const { return width_ == 0 || height_ == 0; }

  // Unpremultiplied 0xAARRGGBB at a pixel; 0 outside the image.
  std::uint32_t pixelAt(int x, int y) const;
  // The pixel under a point (in points).
  std::uint32_t pixelAtPoint(Point p) const;

  // Encodings. An empty image cannot be encoded: nullopt / false.
  std::optional<std::vector<std::uint8_t>> pngData() const;
  // Quality 0 (smallest) to 1 (best), clamped; NaN counts as 1. JPEG has no
  // alpha: the colour is stored composited over black, as the host does.
  std::optional<std::vector<std::uint8_t>> jpegData(double quality) const;
  bool writePng(const std::string& path) const;
  bool writeJpeg(const std::string& path, double quality) const;

  // The underlying Cairo image surface (ARGB32), owned by the image.
  cairo_surface_t* surface() const { return surface_.get(); }

  // Makes every pixel fully transparent, edge pixels included.
  void clear();

  // A new image of a rectangle of this one's pixels (clipped to it), at the same scale; null when
  // nothing is left or the image cannot be made.
  std::shared_ptr<Image> copyPixels(int x, int y, int width, int height) const;

  // Lets go of an image the caller knows to be clear: when nobody else holds
  // it, its pixels serve the next image of its size without another clearing.
  static void releaseClear(std::shared_ptr<Image>&& image);
  // The bytes of released pixels this thread keeps for reuse.
  static std::size_t spareBytes();

  // The part of the image that holds any pixel that is not fully transparent, in points; an empty
  // rectangle when there is none. One pass over the pixels at most.
  Rect inkExtent() const;

 private:
  struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const noexcept;
  };

  Image(cairo_surface_t* surface, int w, int h, double scale);

  std::unique_ptr<cairo_surface_t, SurfaceRelease> surface_;
  int width_ = 0;
  int height_ = 0;
  double scale_ = 1.0;
  bool knownClear_ = false;  // set when released clear
};

}  // namespace plat::cg
