#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/Context.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace plat::cg {

// An image and a context drawing into it, in points: what rendering tests and
// offscreen drawing start from.
class BitmapContext {
 public:
  // A size that cannot be made gives an empty image; the context then draws
  // nothing.
  explicit BitmapContext(Size size, double scale = 1.0,
                         Image::Background background = Image::Background::White);

  Context& context() { return *context_; }
  const std::shared_ptr<Image>& image() const { return image_; }
  // Unpremultiplied 0xAARRGGBB under a point; 0 outside.
  std::uint32_t pixelAtPoint(Point p) const { return image_->pixelAtPoint(p); }
  bool savePng(const std::string& path) const { return image_->writePng(path); }

 private:
  std::shared_ptr<Image> image_;
  std::unique_ptr<Context> context_;
};

}  // namespace plat::cg
