/*
 * Pairs an image with a context that draws into it.
 */
#include "platform/graphics/BitmapContext.h"

namespace plat::cg {

BitmapContext::BitmapContext(Size size, double scale, Image::Background background)
    : image_(Image::create(size, scale, background)) {
  // The inline accessors dereference image_ unchecked, so it must not stay null.
  if (!image_) image_ = Image::createPixels(0, 0, scale);
  context_ = std::make_unique<Context>(image_);
}

}  // namespace plat::cg
