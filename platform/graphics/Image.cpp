#include "platform/graphics/Image.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/graphics/CairoOwned.h"
#include "platform/graphics/PngEncoder.h"

namespace plat::cg {

namespace {

constexpr int kMaxSide = 32767;  // Cairo's image surface limit

double sanitizeScale(double scale) {
  return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

int pixelsFor(double points, double scale) {
  if (!std::isfinite(points) || points <= 0) return 0;
  const double px = std::ceil(points * scale - 1e-6);
  if (!(px <= kMaxSide)) return -1;
  return std::max(0, static_cast<int>(px));
}

std::uint32_t unpremultiply(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 0) return 0;
  if (a == 255) return p;
  auto ch = [&](int shift) {
    const std::uint32_t c = (p >> shift) & 0xff;
    return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) << shift;
  };
  return (a << 24) | ch(16) | ch(8) | ch(0);
}

struct Reader {
  const std::vector<std::uint8_t>* data;
  std::size_t pos = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  if (r->data->size() - r->pos < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->data->data() + r->pos, length);
  r->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

// libjpeg reports errors through a callback that must not return.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void jpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void jpegSilence(j_common_ptr, int) {}

// Cairo's ARGB32 words in memory order, with the alpha byte left out: the premultiplied colour,
// which is the image over black.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr J_COLOR_SPACE kSurfaceColorSpace = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kSurfaceColorSpace = JCS_EXT_XRGB;
#endif

// Encodes the surface's rows as they are, without a copy of the picture. Plain C data only
// between setjmp and longjmp.
bool encodeJpeg(const unsigned char* pixels, int width, int height, int stride, int quality,
                unsigned char** outData, unsigned long* outSize) {
  jpeg_compress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegErrorExit;
  err.mgr.emit_message = jpegSilence;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, outData, outSize);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 4;
  cinfo.in_color_space = kSurfaceColorSpace;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels + static_cast<std::size_t>(cinfo.next_scanline) *
                                                     static_cast<std::size_t>(stride));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Pixels of released images, per thread, the most recently released first. Small images are not
// kept: the allocator serves them well, and they would push out the window-sized ones. Together
// they stay within the largest image released so far (about one window image): a frame's layers
// that draw nothing take their image and give it back one after the other, and more spare pixels
// than that would cost memory without saving more page faults.
class SparePixels {
 public:
  static constexpr std::size_t kMinBytes = 256 * 1024;
  static constexpr std::size_t kMaxBytes = 48 * 1024 * 1024;
  static constexpr std::size_t kMaxCount = 4;

  // Null while the thread ends (images may be released after the pool is gone).
  static SparePixels* local() {
    if (tGone) return nullptr;
    thread_local SparePixels pool;
    return &pool;
  }

  ~SparePixels() {
    for (const auto& e : entries_)
      cairo_surface_destroy(e.surface);
    tGone = true;
  }

  static std::size_t bytesOf(int w, int h) {
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  }

  // A surface of the pixel size, or null; `clear` tells whether it is known to be clear.
  cairo_surface_t* take(int w, int h, bool& clear) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->width == w && it->height == h) {
        cairo_surface_t* s = it->surface;
        clear = it->clear;
        bytes_ -= bytesOf(w, h);
        entries_.erase(it);
        return s;
      }
    }
    return nullptr;
  }

  // Takes the caller's reference to the surface.
  void put(cairo_surface_t* s, int w, int h, bool clear) {
    const std::size_t size = bytesOf(w, h);
    if (size < kMinBytes || size > kMaxBytes) {
      cairo_surface_destroy(s);
      return;
    }
    entries_.insert(entries_.begin(), {s, w, h, clear});
    bytes_ += size;
    largest_ = std::max(largest_, size);
    while (entries_.size() > kMaxCount || bytes_ > largest_) {
      bytes_ -= bytesOf(entries_.back().width, entries_.back().height);
      cairo_surface_destroy(entries_.back().surface);
      entries_.pop_back();
    }
  }

  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    cairo_surface_t* surface;
    int width, height;
    bool clear;
  };
  std::vector<Entry> entries_;
  std::size_t bytes_ = 0;
  std::size_t largest_ = 0;
  static thread_local bool tGone;
};

thread_local bool SparePixels::tGone = false;

}  // namespace

Image::Image(cairo_surface_t* surface, int w, int h, double scale)
    : surface_(surface), width_(w), height_(h), scale_(scale) {}

void Image::SurfaceRelease::operator()(cairo_surface_t* surface) const noexcept {
  cairo_surface_destroy(surface);
}

Image::~Image() {
  // Only pixels nothing else refers to (a pattern or a Cairo context may still hold them).
  SparePixels* spare = SparePixels::local();
  if (spare && surface_ && cairo_surface_get_reference_count(surface_.get()) == 1 &&
      cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS) {
    spare->put(surface_.release(), width_, height_, knownClear_);
  }
}

void Image::releaseClear(std::shared_ptr<Image>&& image) {
  if (image && image.use_count() == 1) image->knownClear_ = true;
  image.reset();
}

std::size_t Image::spareBytes() {
  const SparePixels* spare = SparePixels::local();
  return spare ? spare->bytes() : 0;
}

std::shared_ptr<Image> Image::createPixels(int w, int h, double scale, Background background) {
  scale = sanitizeScale(scale);
  w = std::max(0, w);
  h = std::max(0, h);
  if (w > kMaxSide || h > kMaxSide) return nullptr;
  bool clear = true;
  SparePixels* spare = SparePixels::local();
  CairoSurfacePtr s(spare ? spare->take(w, h, clear) : nullptr);
  const bool recycled = s != nullptr;
  if (!recycled) s.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  std::shared_ptr<Image> image(new Image(s.release(), w, h, scale));
  if (recycled) {
    if (clear) {
      cairo_surface_mark_dirty(image->surface());
    } else {
      image->clear();
    }
  }
  if (background == Background::White && w > 0 && h > 0) {
    CairoPtr cr(cairo_create(image->surface()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
  }
  return image;
}

std::shared_ptr<Image> Image::create(Size size, double scale, Background background) {
  scale = sanitizeScale(scale);
  const int w = pixelsFor(size.width, scale);
  const int h = pixelsFor(size.height, scale);
  if (w < 0 || h < 0) return nullptr;
  return createPixels(w, h, scale, background);
}

std::shared_ptr<Image> Image::fromSurface(cairo_surface_t* surface, double scale) {
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
    return nullptr;
  }
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  auto image = createPixels(w, h, scale);
  if (!image || image->isEmpty()) return image;
  cairo_surface_flush(surface);
  CairoPtr cr(cairo_create(image->surface()));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr.get(), surface, 0, 0);
  cairo_paint(cr.get());
  return image;
}

std::shared_ptr<Image> Image::readPng(const std::string& path, double scale) {
  const CairoSurfacePtr s(cairo_image_surface_create_from_png(path.c_str()));
  return fromSurface(s.get(), scale);
}

std::shared_ptr<Image> Image::fromPngData(const std::vector<std::uint8_t>& data, double scale) {
  Reader reader{&data};
  const CairoSurfacePtr s(cairo_image_surface_create_from_png_stream(readBytes, &reader));
  return fromSurface(s.get(), scale);
}

std::uint32_t Image::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  cairo_surface_flush(surface());
  const unsigned char* data = cairo_image_surface_get_data(surface());
  const int stride = cairo_image_surface_get_stride(surface());
  std::uint32_t p;
  std::memcpy(&p, data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4, 4);
  return unpremultiply(p);
}

std::uint32_t Image::pixelAtPoint(Point p) const {
  if (!p.isFinite()) return 0;
  const double x = std::floor(p.x * scale_), y = std::floor(p.y * scale_);
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixelAt(static_cast<int>(x), static_cast<int>(y));
}

void Image::clear() {
  if (isEmpty()) return;
  cairo_surface_flush(surface());
  unsigned char* data = cairo_image_surface_get_data(surface());
  if (!data) return;
  std::memset(data, 0,
              static_cast<std::size_t>(cairo_image_surface_get_stride(surface())) *
                  static_cast<std::size_t>(height_));
  cairo_surface_mark_dirty(surface());
}

std::shared_ptr<Image> Image::copyPixels(int x, int y, int w, int h) const {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = static_cast<int>(std::min<long long>(width_, static_cast<long long>(x) + w));
  const int y1 = static_cast<int>(std::min<long long>(height_, static_cast<long long>(y) + h));
  if (x1 <= x0 || y1 <= y0) return nullptr;
  auto copy = createPixels(x1 - x0, y1 - y0, scale_);
  if (!copy) return nullptr;
  cairo_surface_flush(surface());
  cairo_surface_flush(copy->surface());
  const unsigned char* from = cairo_image_surface_get_data(surface());
  unsigned char* to = cairo_image_surface_get_data(copy->surface());
  if (!from || !to) return nullptr;
  const auto fromStride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface()));
  const auto toStride = static_cast<std::size_t>(cairo_image_surface_get_stride(copy->surface()));
  const auto rowBytes = static_cast<std::size_t>(x1 - x0) * 4;
  for (int row = y0; row < y1; ++row) {
    std::memcpy(
        to + static_cast<std::size_t>(row - y0) * toStride,
        from + static_cast<std::size_t>(row) * fromStride + static_cast<std::size_t>(x0) * 4,
        rowBytes);
  }
  cairo_surface_mark_dirty(copy->surface());
  return copy;
}

Rect Image::inkExtent() const {
  if (isEmpty()) return {};
  cairo_surface_flush(surface());
  const unsigned char* data = cairo_image_surface_get_data(surface());
  if (!data) return {0, 0, size().width, size().height};
  const int stride = cairo_image_surface_get_stride(surface());
  const int w = width_, h = height_;
  // Premultiplied: a pixel is fully transparent exactly when all of it is zero.
  auto row = [&](int y) {
    return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
  };
  // Blocks of pixels OR-ed together without an early exit inside the block, which the compiler
  // turns into vector code: most of a layer's image is usually empty, and all of it is read.
  auto rowEmpty = [&](int y) {
    constexpr int kBlock = 64;
    const std::uint32_t* r = row(y);
    int x = 0;
    for (; x + kBlock <= w; x += kBlock) {
      std::uint32_t any = 0;
      for (int k = 0; k < kBlock; ++k)
        any |= r[x + k];
      if (any) return false;
    }
    for (; x < w; ++x) {
      if (r[x]) return false;
    }
    return true;
  };
  int top = 0;
  while (top < h && rowEmpty(top))
    ++top;
  if (top == h) return {};
  int bottom = h - 1;
  while (bottom > top && rowEmpty(bottom))
    --bottom;
  // The sides in blocks too: a layer whose ink lies along two edges (axes) has rows that are empty
  // but for a few pixels at one end, and each of them is read up to the other side's edge so far.
  constexpr int kSideBlock = 32;
  auto blockClear = [](const std::uint32_t* p) {
    std::uint32_t any = 0;
    for (int k = 0; k < kSideBlock; ++k)
      any |= p[k];
    return any == 0;
  };
  // The first pixel with ink in [from, to), or `to`.
  auto firstInk = [&](const std::uint32_t* r, int from, int to) {
    int x = from;
    while (x + kSideBlock <= to && blockClear(r + x))
      x += kSideBlock;
    for (; x < to; ++x) {
      if (r[x]) return x;
    }
    return to;
  };
  // The last pixel with ink in [from, to), or `from - 1`.
  auto lastInk = [&](const std::uint32_t* r, int from, int to) {
    int x = to;
    while (x - kSideBlock >= from && blockClear(r + x - kSideBlock))
      x -= kSideBlock;
    for (--x; x >= from; --x) {
      if (r[x]) return x;
    }
    return from - 1;
  };
  int left = w, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint32_t* r = row(y);
    left = firstInk(r, 0, left);
    right = std::max(right, lastInk(r, std::max(right + 1, 0), w));
  }
  return {left / scale_, top / scale_, (right - left + 1) / scale_, (bottom - top + 1) / scale_};
}

std::optional<std::vector<std::uint8_t>> Image::pngData() const {
  if (isEmpty()) return std::nullopt;
  cairo_surface_flush(surface());
  const unsigned char* data = cairo_image_surface_get_data(surface());
  if (!data) return std::nullopt;
  auto out = encodePng(data, width_, height_, cairo_image_surface_get_stride(surface()));
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::vector<std::uint8_t>> Image::jpegData(double quality) const {
  if (isEmpty()) return std::nullopt;
  if (std::isnan(quality)) quality = 1.0;
  const int q =
      std::clamp(static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)), 1, 100);
  cairo_surface_flush(surface());
  const unsigned char* data = cairo_image_surface_get_data(surface());
  if (!data) return std::nullopt;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool ok = encodeJpeg(data, width_, height_, cairo_image_surface_get_stride(surface()), q,
                             &buffer, &size);
  std::optional<std::vector<std::uint8_t>> out;
  if (ok && buffer) out.emplace(buffer, buffer + size);
  std::free(buffer);
  return out;
}

bool Image::writePng(const std::string& path) const {
  const auto bytes = pngData();
  return bytes && writeFile(path, *bytes);
}

bool Image::writeJpeg(const std::string& path, double quality) const {
  const auto bytes = jpegData(quality);
  return bytes && writeFile(path, *bytes);
}

}  // namespace plat::cg
