// Tells whether a PNG an example wrote holds a picture: it decodes, has the expected size in
// pixels (when given) and is not one flat colour.
//
//   example_png_check FILE [WIDTH HEIGHT]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/graphics/Image.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: example_png_check FILE [WIDTH HEIGHT]\n");
    return 2;
  }
  const std::string path = argv[1];
  auto image = plat::cg::Image::readPng(path, 1);
  if (!image || image->isEmpty()) {
    std::fprintf(stderr, "%s: not a PNG with pixels\n", path.c_str());
    return 1;
  }
  const int width = image->pixelWidth(), height = image->pixelHeight();
  if (argc == 4 && (width != std::atoi(argv[2]) || height != std::atoi(argv[3]))) {
    std::fprintf(stderr, "%s: %d x %d pixels, expected %s x %s\n", path.c_str(), width, height,
                 argv[2], argv[3]);
    return 1;
  }
  // A chart on a plain background: a good share of the pixels differ from the corner's.
  const std::uint32_t corner = image->pixelAt(0, 0);
  long other = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (image->pixelAt(x, y) != corner) ++other;
  const long total = static_cast<long>(width) * height;
  if (other * 100 < total) {
    std::fprintf(stderr, "%s: blank (%ld of %ld pixels differ from the corner)\n", path.c_str(),
                 other, total);
    return 1;
  }
  std::printf("%s: %d x %d pixels, %ld differ from the corner\n", path.c_str(), width, height,
              other);
  return 0;
}
