/*
 * Checks the PNG encoder by decoding its output and comparing pixels, not bytes, since two valid
 * encoders may compress differently. Each test picture is written into a Cairo surface, encoded
 * both by encodePng and by Cairo, and both results are read back through the same reader, so
 * rounding in that reader affects both alike. A second test bounds the output size for a mostly
 * white picture and checks that unusable arguments give an empty result.
 */
#include "platform/graphics/PngEncoder.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/CairoOwned.h"
#include "platform/graphics/Image.h"

namespace plat::cg {
namespace {

// Cairo calls this repeatedly with pieces of the file, so each piece is added at the end of the
// vector passed as closure.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Every pixel of two decoded images, unpremultiplied.
void expectSamePixels(const Image& a, const Image& b, const std::string& what) {
  // A failed ASSERT leaves only this helper, which is enough to keep the loops below from
  // comparing images of different sizes.
  ASSERT_EQ(a.pixelWidth(), b.pixelWidth()) << what;
  ASSERT_EQ(a.pixelHeight(), b.pixelHeight()) << what;
  int differing = 0;
  for (int y = 0; y < a.pixelHeight(); ++y) {
    for (int x = 0; x < a.pixelWidth(); ++x) {
      // The counter rises only for pixels that differ, and the first three are reported, so a
      // broken encoder does not flood the log.
      if (a.pixelAt(x, y) != b.pixelAt(x, y) && ++differing < 4) {
        ADD_FAILURE() << what << " at " << x << "," << y << ": " << std::hex << a.pixelAt(x, y)
                      << " vs " << b.pixelAt(x, y);
      }
    }
  }
  EXPECT_EQ(differing, 0) << what;
}

// Each picture decodes (through the PNG reader) to the pixels Cairo's own PNG writer gives:
// runs, rows that repeat, translucent and clear pixels, noise, rows too long for the deflate
// window, a single pixel.
TEST(PngEncoderTest, DecodesToThePixelsOfCairosOwnEncoder) {
  // A fixed seed makes the noise the same on each run. Both noise pictures draw from this one
  // generator, so moving or adding a case changes their pixels.
  std::mt19937 random(7);
  struct Case {
    std::string name;
    int width, height;
    std::function<std::uint32_t(int x, int y)> pixel;  // premultiplied ARGB
  } cases[] = {
      {"white with a line", 300, 200,
       [](int x, int y) { return x == y ? 0xff102030u : 0xffffffffu; }},
      {"stripes", 257, 130, [](int x, int) { return x % 7 < 3 ? 0xff0000ffu : 0xffffff00u; }},
      {"translucent", 120, 90,
       [](int x, int y) {
         // Premultiplied channels must not exceed alpha: for a = 200 they are 100, 200 and 33.
         const std::uint32_t a = static_cast<std::uint32_t>((x * 3 + y) % 256);
         const std::uint32_t c = a / 2;
         return (a << 24) | (c << 16) | (a << 8) | (c / 3);
       }},
      {"clear", 64, 64, [](int, int) { return 0u; }},
      {"noise", 211, 97, [&](int, int) { return random() | 0xff000000u; }},
      {"noise with alpha", 101, 67,
       [&](int, int) {
         // The modulus a + 1 keeps the colour between 0 and alpha, and a clear pixel gets no
         // colour.
         const std::uint32_t a = random() & 0xff;
         const std::uint32_t c = a ? (random() % (a + 1)) : 0;
         return (a << 24) | (c << 16) | ((c / 2) << 8) | c;
       }},
      {"rows beyond the window", 9000, 6,
       [](int x, int y) { return (x / 50 + y) % 2 ? 0x80402010u : 0xff00ff00u; }},
      {"one pixel", 1, 1, [](int, int) { return 0xff123456u; }},
  };
  for (const auto& c : cases) {
    // The 9000-pixel rows take 36,000 bytes at four channels, more than deflate's 32,768-byte
    // window, so a match with the row above is out of reach.
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.width, c.height));
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const std::uint32_t p = c.pixel(x, y);
        std::memcpy(data + static_cast<std::size_t>(y) * stride + x * 4, &p, 4);
      }
    }
    // The pixels were written directly, so Cairo has to be told before it reads the surface for
    // its own encoding.
    cairo_surface_mark_dirty(surface.get());
    const std::vector<std::uint8_t> ours = encodePng(data, c.width, c.height, stride);
    std::vector<std::uint8_t> theirs;
    ASSERT_EQ(cairo_surface_write_to_png_stream(surface.get(), appendTo, &theirs),
              CAIRO_STATUS_SUCCESS);
    const auto a = Image::fromPngData(ours);
    const auto b = Image::fromPngData(theirs);
    ASSERT_TRUE(a) << c.name;
    ASSERT_TRUE(b) << c.name;
    expectSamePixels(*a, *b, c.name);
  }
}

TEST(PngEncoderTest, ChartLikePicturesStaySmallAndBadInputGivesNothing) {
  // A white 1600 x 900 picture with a few lines: a few kilobytes, not megabytes.
  std::vector<std::uint32_t> pixels(1600 * 900, 0xffffffffu);
  for (int x = 0; x < 1600; ++x) {
    // The line climbs one row every 40 pixels, through rows 450 to 489, so nearly all neighbouring
    // rows are alike and compress well.
    pixels[static_cast<std::size_t>(450 + (x / 40) % 100) * 1600 + x] = 0xff3366ccu;
    pixels[static_cast<std::size_t>(800) * 1600 + x] = 0xff000000u;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
  const auto png = encodePng(bytes, 1600, 900, 1600 * 4);
  // The lower bound keeps an empty result from passing as a small one; the raw pixels are
  // 5,760,000 bytes.
  EXPECT_GT(png.size(), 100u);
  EXPECT_LT(png.size(), 64u * 1024);

  // Each call spoils one argument only. Four pixels need 16 bytes per row, so a stride of 15 is
  // just too short.
  EXPECT_TRUE(encodePng(nullptr, 4, 4, 16).empty());
  EXPECT_TRUE(encodePng(bytes, 0, 4, 16).empty());
  EXPECT_TRUE(encodePng(bytes, 4, -1, 16).empty());
  EXPECT_TRUE(encodePng(bytes, 4, 4, 15).empty());  // a stride shorter than a row
}

}  // namespace
}  // namespace plat::cg
