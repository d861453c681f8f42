/*
 * Exercises images from creation through drawing, encoding and release of their pixel memory.
 * Sizes are given in points and multiplied by a scale to get pixels, and the tests check both
 * views. Encoded data is decoded again and compared, exactly for PNG and within a tolerance for
 * JPEG. Released pixel memory goes into a pool kept per thread, so the tests that count its bytes
 * run on fresh threads, where earlier tests cannot have left anything behind.
 */
#include "platform/graphics/Image.h"

#include <gtest/gtest.h>

#include "tests/support/NonFinite.h"

#include <cairo.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <thread>

#include "platform/graphics/BitmapContext.h"
#include "tests/platform/graphics/RenderSupport.h"
#include "tests/support/JpegDecode.h"

namespace plat::cg {
namespace {

using namespace plat::cg::testing;

using test_support::kInf;
using test_support::kNaN;

// Pixel counts are points times scale, rounded up: 10.2 at scale 1 gives 11, and 0.1 at scale 3
// gives 1. Negative, NaN or infinite lengths give 0 for that side only, and a scale that is NaN,
// zero or negative counts as 1.
TEST(ImageTest, SizesAndScales) {
  struct Case {
    Size points;
    double scale;
    int w, h;
  } cases[] = {
      {{10, 5}, 2, 20, 10}, {{10.2, 5}, 1, 11, 5}, {{0.1, 0.1}, 3, 1, 1},
      {{0, 7}, 2, 0, 14},   {{-5, kNaN}, 1, 0, 0}, {{kInf, 3}, 1, 0, 3},
      {{4, 4}, kNaN, 4, 4}, {{4, 4}, -2, 4, 4},    {{4, 4}, 0, 4, 4},
  };
  for (const auto& c : cases) {
    const auto img = Image::create(c.points, c.scale);
    // An empty image is still an object; null is kept for sizes that cannot be created.
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixelWidth(), c.w) << c.points.width;
    EXPECT_EQ(img->pixelHeight(), c.h) << c.points.height;
  }
  EXPECT_EQ(Image::create({10, 5}, 2)->size(), Size(10, 5));
  EXPECT_EQ(Image::create({40000, 1}), nullptr);  // beyond Cairo's limit
  EXPECT_EQ(Image::create({1e300, 1e300}), nullptr);
  EXPECT_EQ(Image::createPixels(-4, 3)->pixelWidth(), 0);
}

TEST(ImageTest, PixelAccessOutsideIsZero) {
  const auto img = Image::createPixels(4, 4, 2.0, Image::Background::White);
  EXPECT_EQ(img->pixelAt(0, 0), 0xffffffffu);
  EXPECT_EQ(img->pixelAt(-1, 0), 0u);
  EXPECT_EQ(img->pixelAt(4, 0), 0u);
  // At scale 2 the four pixels cover two points: 1.9 maps to 3.8 and so to pixel 3, while 2 maps
  // to pixel 4, just outside.
  EXPECT_EQ(img->pixelAtPoint({1.9, 1.9}), 0xffffffffu);
  EXPECT_EQ(img->pixelAtPoint({2, 0}), 0u);
  EXPECT_EQ(img->pixelAtPoint({kNaN, 0}), 0u);
  EXPECT_EQ(Image::createPixels(2, 2)->pixelAt(0, 0), 0u);  // transparent
}

TEST(ImageTest, PngRoundTripKeepsPixels) {
  BitmapContext bc({8, 8}, 1.0, Image::Background::Transparent);
  bc.context().setFillColor(Color::rgba(1, 0, 0, 0.5));
  bc.context().fillRect({0, 0, 4, 8});
  const auto png = bc.image()->pngData();
  ASSERT_TRUE(png);
  EXPECT_EQ((*png)[1], 'P');
  // The scale comes from the caller and does not change the pixel count, so the image stays 8
  // pixels wide.
  const auto back = Image::fromPngData(*png, 2.0);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->scale(), 2.0);
  EXPECT_EQ(back->pixelWidth(), 8);
  EXPECT_EQ(back->pixelAt(1, 1), bc.image()->pixelAt(1, 1));
  // Half opacity is 127.5 of 255 and is stored as 128.
  EXPECT_EQ(alphaOf(back->pixelAt(1, 1)), 128);
  EXPECT_EQ(back->pixelAt(6, 1), 0u);

  const std::string path = outputPath("roundtrip");
  ASSERT_TRUE(bc.image()->writePng(path));
  const auto fromFile = Image::readPng(path);
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->pixelAt(1, 1), bc.image()->pixelAt(1, 1));

  EXPECT_EQ(Image::fromPngData({1, 2, 3}), nullptr);
  // Twenty bytes hold the 8-byte signature and only the start of the header chunk, so this tests
  // truncated data with a valid beginning.
  EXPECT_EQ(Image::fromPngData(std::vector<std::uint8_t>(png->begin(), png->begin() + 20)),
            nullptr);
  EXPECT_EQ(Image::readPng("/nonexistent/file.png"), nullptr);
  EXPECT_EQ(Image::fromSurface(nullptr), nullptr);
}

TEST(ImageTest, JpegQualityAndAlpha) {
  BitmapContext bc({64, 64}, 1.0, Image::Background::Transparent);
  Context& c = bc.context();
  // Overlapping ellipses in changing colours give the encoder enough detail for the quality
  // setting to alter the size.
  for (int i = 0; i < 8; ++i) {
    c.setFillColor(Color::rgba(i / 7.0, 1 - i / 7.0, 0.5));
    c.fillEllipseInRect({i * 8.0, i * 4.0, 20, 30});
  }
  const auto best = bc.image()->jpegData(1.0);
  const auto worst = bc.image()->jpegData(0.0);
  const auto nan = bc.image()->jpegData(kNaN);
  ASSERT_TRUE(best && worst && nan);
  // 0xff 0xd8 is the marker that starts a JPEG stream.
  EXPECT_EQ((*best)[0], 0xff);
  EXPECT_EQ((*best)[1], 0xd8);
  EXPECT_LT(worst->size(), best->size());
  EXPECT_EQ(nan->size(), best->size());  // NaN counts as the best quality
  // A quality above 1 is held to the best quality.
  EXPECT_EQ(bc.image()->jpegData(7)->size(), best->size());
  ASSERT_TRUE(bc.image()->writeJpeg(outputPath("jpeg", ".jpg"), 0.8));
}

TEST(ImageTest, JpegKeepsTheColoursAndPutsWhatIsTransparentOverBlack) {
  BitmapContext bc({32, 16}, 1.0, Image::Background::Transparent);
  bc.context().setFillColor(Color::rgba(0, 0.4, 1));
  bc.context().fillRect({0, 0, 12, 16});
  bc.context().setFillColor(Color::rgba(1, 0, 0, 0.5));
  bc.context().fillRect({20, 0, 12, 16});
  const auto jpeg = bc.image()->jpegData(1.0);
  ASSERT_TRUE(jpeg);
  const auto decoded = test_support::decodeJpeg(*jpeg);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->width, 32);
  ASSERT_EQ(decoded->height, 16);
  // JPEG is lossy, so each channel may be off by up to 7.
  const auto near = [](test_support::Rgb c, int r, int g, int b) {
    return std::abs(c.r - r) < 8 && std::abs(c.g - g) < 8 && std::abs(c.b - b) < 8;
  };
  // The sample points lie at least four pixels from a colour edge, where compression blurs most.
  // The blue's green channel is 0.4 * 255 = 102, and half-opaque red over black leaves about 128.
  EXPECT_TRUE(near(decoded->at(4, 8), 0, 102, 255));
  EXPECT_TRUE(near(decoded->at(16, 8), 0, 0, 0));
  EXPECT_TRUE(near(decoded->at(27, 8), 128, 0, 0));
}

TEST(ImageTest, EmptyImagesCannotBeEncoded) {
  for (const auto& img :
       {Image::createPixels(0, 0), Image::createPixels(0, 5), Image::createPixels(5, 0)}) {
    EXPECT_FALSE(img->pngData());
    EXPECT_FALSE(img->jpegData(0.5));
    EXPECT_FALSE(img->writePng(outputPath("never")));
    EXPECT_FALSE(img->writeJpeg(outputPath("never", ".jpg"), 0.5));
    // Drawing into an empty image does nothing.
    Context c(img);
    c.fillRect({0, 0, 10, 10});
  }
  // A refused write must not leave a file behind, not even an empty one.
  std::ifstream never(outputPath("never"));
  EXPECT_FALSE(never.good());
  const auto img = Image::createPixels(2, 2);
  EXPECT_FALSE(img->writePng("/nonexistent/dir/out.png"));
}

TEST(ImageTest, ReleasedPixelsComeBackClearForTheNextImageOfTheirSize) {
  // The address of the pixel memory shows whether a later image reuses it; it is only compared,
  // not read through.
  const auto pixels = [](const Image& image) {
    return static_cast<const void*>(cairo_image_surface_get_data(image.surface()));
  };
  // Painting straight through Cairo leaves red in the memory, so a reuse that skipped the clearing
  // would show up.
  const auto paint = [](const Image& image) {
    cairo_t* cr = cairo_create(image.surface());
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  };
  // On a thread of its own, whose pool starts empty and is let go when the thread ends.
  std::thread([&] {
    auto image = Image::createPixels(640, 480);
    paint(*image);
    const void* first = pixels(*image);
    const std::size_t before = Image::spareBytes();
    EXPECT_EQ(before, 0u);
    // Dropping the last reference hands the memory to the pool, at four bytes per pixel.
    image.reset();
    EXPECT_EQ(Image::spareBytes(), before + 640 * 480 * 4);

    // The same pixels, cleared; and white where white is asked for.
    image = Image::createPixels(640, 480, 2);
    EXPECT_EQ(pixels(*image), first);
    EXPECT_EQ(image->scale(), 2);
    // An empty ink extent proves that the red from the previous image is gone.
    EXPECT_TRUE(image->inkExtent().isEmpty());
    paint(*image);
    image.reset();
    image = Image::createPixels(640, 480, 1, Image::Background::White);
    EXPECT_EQ(pixels(*image), first);
    EXPECT_EQ(image->pixelAt(639, 479), 0xffffffffu);

    // Pixels Cairo still holds are not taken back; small images are not kept.
    cairo_t* holder = cairo_create(image->surface());
    image.reset();
    EXPECT_EQ(Image::spareBytes(), before);
    cairo_destroy(holder);
    Image::createPixels(10, 10).reset();
    EXPECT_EQ(Image::spareBytes(), before);

    // A few images at most: never more than 4, nor more than 48 MB.
    for (int side : {1000, 1001, 1002, 1003, 1004, 1005, 3000, 3001}) {
      // Two of the big ones cannot stay together: 3000 x 3000 x 4 is 36,000,000 bytes, and the
      // limit is 50,331,648. Only the 3001 image remains at the end of the loop.
      Image::createPixels(side, side).reset();
      EXPECT_LE(Image::spareBytes(), 48u * 1024 * 1024);
    }
    EXPECT_EQ(Image::spareBytes(), 3001u * 3001 * 4);
    for (int side : {1000, 1001, 1002, 1003, 1004, 1005})
      Image::createPixels(side, side).reset();
    // The 3001 image makes way for the small ones, and the limit of four then drops the oldest,
    // 1000 and 1001.
    EXPECT_EQ(Image::spareBytes(), (1002u * 1002 + 1003u * 1003 + 1004u * 1004 + 1005u * 1005) * 4);
  }).join();
}

TEST(ImageTest, SparePixelsStayWithinTheLargestImageReleased) {
  // Two window-sized images released one after the other keep one window image's worth, the
  // later one; smaller ones fill up the room beside it.
  std::thread([] {
    Image::createPixels(1600, 900).reset();
    Image::createPixels(1552, 804).reset();
    // Keeping both would take 5,760,000 + 4,991,232 bytes, more than the largest image released,
    // so the older one goes.
    EXPECT_EQ(Image::spareBytes(), 1552u * 804 * 4);
    Image::createPixels(1600, 900).reset();
    EXPECT_EQ(Image::spareBytes(), 1600u * 900 * 4);
    Image::createPixels(400, 300).reset();
    Image::createPixels(500, 300).reset();
    // Even 480,000 bytes do not fit beside the 5,760,000 of the window image, so it is dropped,
    // and then both small ones fit.
    EXPECT_EQ(Image::spareBytes(), (500u * 300 + 400u * 300) * 4);
    // The pixels of the newest release are the ones taken back first.
    auto image = Image::createPixels(500, 300);
    EXPECT_EQ(Image::spareBytes(), 400u * 300 * 4);
  }).join();
}

TEST(ImageTest, InkExtentCoversEveryVisiblePixelInPoints) {
  auto image = Image::create({20, 10}, 2);
  EXPECT_TRUE(image->inkExtent().isEmpty());
  {
    Context c(image);
    // An alpha of 0.02 is about 5 of 255: faint, but any nonzero alpha counts as ink.
    c.setFillColor(Color::redColor()->withAlpha(0.02));
    c.fillRect({3, 2, 1, 1});
    c.setFillColor(Color::blueColor());
    c.fillRect({15.5, 6, 2, 3});
  }
  // The extent joins both rectangles: x from 3 to 17.5 and y from 2 to 9. The edge at 15.5 is
  // pixel 31 at scale 2, so halves of a point come out exact.
  EXPECT_EQ(image->inkExtent(), Rect(3, 2, 14.5, 7));
  EXPECT_TRUE(Image::create({0, 5})->inkExtent().isEmpty());
}

// The scan skips clear runs in blocks: ink at either end of a row, on a block edge or in a short
// tail must still be found, and ink in an earlier row must not hide ink further out in a later one.
TEST(ImageTest, InkExtentFindsSinglePixelsAtEveryColumn) {
  for (int width : {1, 31, 32, 33, 100}) {
    for (int x = 0; x < width; ++x) {
      auto image = Image::createPixels(width, 3);
      auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image->surface()));
      // Cairo gives the stride in bytes and may pad rows, so it is divided by 4 to step through
      // whole pixels.
      const int stride = cairo_image_surface_get_stride(image->surface()) / 4;
      data[x] = 0x01000000;                             // row 0
      data[2 * stride + (width - 1 - x)] = 0xff0000ff;  // row 2, mirrored
      // Cairo must be told when pixels are written behind its back.
      cairo_surface_mark_dirty(image->surface());
      // For width 33 and x = 5 the ink is in columns 5 and 27, giving Rect(5, 0, 23, 3). The lower
      // row is further out on one side each time.
      const int lo = std::min(x, width - 1 - x), hi = std::max(x, width - 1 - x);
      EXPECT_EQ(image->inkExtent(), Rect(lo, 0, hi - lo + 1, 3)) << width << " " << x;
    }
  }
}

}  // namespace
}  // namespace plat::cg
