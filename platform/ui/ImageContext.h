#pragma once

#include <cstddef>
#include <memory>

#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Image;
}  // namespace plat::cg

namespace plat::ca {
class Layer;
}  // namespace plat::ca

namespace plat::ui {

// Off-screen drawing into a bitmap, as a stack: begin() makes an image context and makes its
// drawing context the current one (cg::Context::current()); end() takes it away again, making
// the context below current. Main thread only.
class ImageContext {
 public:
  // A context of `size` points at `scale` pixels per point; a scale of 0 (or not a positive
  // finite number) means the main screen's. An opaque context starts black, another one
  // transparent. A size that cannot be made into an image (not finite, negative, too large)
  // still begins a context, with no image: drawing into it does nothing and currentImage()
  // answers null.
  static void begin(cg::Size size, bool opaque = false, double scale = 0);
  // A copy of what the innermost image context holds now; null when there is none.
  static std::shared_ptr<cg::Image> currentImage();
  // Ends the innermost image context; does nothing when there is none.
  static void end();
  // Ends the innermost image context and hands over the image it drew into, not a copy: a
  // large picture that is only encoded is then held once. Null when there is no context or it
  // has no image.
  static std::shared_ptr<cg::Image> endTakingImage();
  // Open image contexts.
  static std::size_t depth();

  // Renders the layer and its sublayers into the current context, in the layer's own bounds
  // space, with animations as they stand at the run loop's time. Nothing without a context.
  static void renderLayer(const ca::Layer& layer);
};

}  // namespace plat::ui
