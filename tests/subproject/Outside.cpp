// Draws a small picture through the checkout's platform library and writes it as a PNG.
#include <cstdio>

#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageContext.h"

int main(int argc, char** argv) {
  // The output path is the one argument; a wrong count exits with 2, a failed write with 1.
  if (argc != 2) return 2;
  plat::ui::ImageContext::begin({64, 48}, true, 1);
  auto* context = plat::cg::Context::current();
  context->setFillColor(plat::cg::Color::whiteColor());
  context->fillRect({0, 0, 64, 48});
  context->setFillColor(plat::cg::Color::rgba(0.2, 0.4, 0.8));
  // The three bars differ in height but share a bottom edge at y = 48: 16 + 32, 8 + 40 and 24 +
  // 24.
  context->fillRect({8, 16, 12, 32});
  context->fillRect({26, 8, 12, 40});
  context->fillRect({44, 24, 12, 24});
  // The picture is taken while its context is still open.
  auto image = plat::ui::ImageContext::currentImage();
  plat::ui::ImageContext::end();
  if (!image || !image->writePng(argv[1])) {
    std::fprintf(stderr, "outside: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
