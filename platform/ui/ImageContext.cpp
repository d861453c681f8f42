/*
 * Keeps a stack of off-screen bitmaps, each paired with the drawing context that writes into it.
 * begin() makes the new context current, drawing code then finds it through
 * cg::Context::current(), and end() or endTakingImage() destroys it again. A begin() that gets no
 * image still adds an entry, so calls must stay paired whatever the outcome.
 */
#include "platform/ui/ImageContext.h"

#include <cmath>
#include <vector>

#include "platform/animation/Compositor.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"

namespace plat::ui {

namespace {

struct Entry {
  std::shared_ptr<cg::Image> image;
  // Declared after image, so it is destroyed before the entry lets go of its own reference to the
  // image.
  std::unique_ptr<cg::Context> context;  // null when the image could not be made
};

std::vector<Entry>& stack() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

void ImageContext::begin(cg::Size size, bool opaque, double scale) {
  if (!std::isfinite(scale) || scale <= 0) scale = Screen::main().scale();
  Entry entry;
  const bool sane = std::isfinite(size.width) && std::isfinite(size.height) && size.width >= 0 &&
                    size.height >= 0;
  if (sane) entry.image = cg::Image::create(size, scale);
  if (entry.image) {
    entry.context = std::make_unique<cg::Context>(entry.image);
    if (opaque) {
      entry.context->setFillColor(cg::Color::blackColor());
      entry.context->fillRect(cg::Rect({}, size));
    }
    cg::Context::push(entry.context.get());
  }
  // Moving the entry moves only the unique_ptr, not the Context, so the raw pointer pushed above
  // stays valid, also when the vector grows.
  stack().push_back(std::move(entry));
}

std::shared_ptr<cg::Image> ImageContext::currentImage() {
  if (stack().empty() || !stack().back().image) return nullptr;
  const auto& image = stack().back().image;
  return cg::Image::fromSurface(image->surface(), image->scale());
}

void ImageContext::end() {
  if (stack().empty()) return;
  // Destroying the context takes it off the current-context stack wherever it is.
  stack().pop_back();
}

std::shared_ptr<cg::Image> ImageContext::endTakingImage() {
  if (stack().empty()) return nullptr;
  // Taken out before the pop, which would otherwise drop the entry's reference.
  std::shared_ptr<cg::Image> image = std::move(stack().back().image);
  stack().pop_back();
  return image;
}

std::size_t ImageContext::depth() {
  return stack().size();
}

void ImageContext::renderLayer(const ca::Layer& layer) {
  if (cg::Context* context = cg::Context::current()) {
    ca::Compositor::renderLayer(layer, *context, ns::RunLoop::main().mediaTime(),
                                /*applyGeometry=*/false);
  }
}

}  // namespace plat::ui
