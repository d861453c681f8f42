#include "platform/animation/Compositor.h"

#include <algorithm>

#include "platform/animation/AnimationEngine.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"

namespace plat::ca {

std::shared_ptr<Compositor> Compositor::create(std::shared_ptr<Layer> root) {
  auto compositor = std::make_shared<Compositor>(std::move(root));
  auto engine = AnimationEngine::forMainLoop();
  engine->addCompositor(compositor);
  compositor->engine_ = engine;
  return compositor;
}

Compositor::Compositor(std::shared_ptr<Layer> root) : root_(std::move(root)) {}

Compositor::~Compositor() {
  if (auto engine = engine_.lock()) engine->removeCompositor(this);
}

void Compositor::setRootLayer(std::shared_ptr<Layer> root) {
  root_ = std::move(root);
  dirty_ = true;
  ns::RunLoop::main().wakeUp();
}

Layer* Compositor::treeRoot() const {
  Layer* top = root_.get();
  while (top && top->superlayerRaw_)
    top = top->superlayerRaw_;
  return top;
}

void Compositor::displayIfNeeded() {
  if (root_) root_->displayIfNeeded();
}

bool Compositor::needsComposite() const {
  if (dirty_) return true;
  const Layer* top = treeRoot();
  return top && top->compositeDirty_;
}

void Compositor::render(cg::Context& context) {
  dirty_ = false;
  if (Layer* top = treeRoot()) top->compositeDirty_ = false;
  if (root_) renderLayer(*root_, context, ns::RunLoop::main().mediaTime(), true);
}

std::shared_ptr<cg::Image> Compositor::renderImage(cg::Size size, double scale) {
  auto image = cg::Image::create(size, scale);
  if (!image) return nullptr;
  cg::Context context(image);
  render(context);
  return image;
}

void Compositor::renderLayer(const Layer& layer, cg::Context& context, double mediaTime,
                             bool applyGeometry) {
  if (layer.hidden_) return;
  const LayerGeometry g =
      layer.animations_.empty() ? layer.geometry_ : layer.presentationAt(mediaTime);
  const double opacity = std::clamp(g.opacity, 0.0, 1.0);
  if (!(opacity > 0)) return;
  const cg::Rect bounds = g.bounds.standardized();

  context.save();
  if (applyGeometry) context.concatCTM(g.toSuperlayer());
  // Translucency applies to the layer and its sublayers as one picture.
  const bool group = opacity < 1;
  if (group) {
    context.setAlpha(context.alpha() * opacity);
    context.beginTransparencyLayer();
  }
  context.save();

  if (layer.backgroundColor_) {
    context.setFillColor(layer.backgroundColor_);
    context.fillRect(bounds);
  }
  if (layer.contents_ && !layer.contents_->isEmpty()) {
    // Drawn content stays where it was drawn in bounds space (a changed bounds origin shifts it);
    // set contents fill the bounds. Neither reaches outside the bounds, and only the part that
    // holds visible pixels is composited.
    cg::Rect clip = bounds;
    if (layer.contentsInk_)
      clip =
          layer.contentsInk_->isEmpty() ? cg::Rect::null() : clip.intersection(*layer.contentsInk_);
    if (!clip.isNull() && !clip.isEmpty()) {
      context.save();
      context.clipToRect(clip);
      context.drawImage(*layer.contents_, layer.contentsRect_ ? *layer.contentsRect_ : bounds);
      context.restore();
    }
  }
  if (layer.masksToBounds_) context.clipToRect(bounds);
  layer.renderVectorContent(context);
  if (layer.sublayers_.size() > layer.vacantSlots_) {
    for (const Layer* sublayer : layer.sublayersInDrawingOrder()) {
      renderLayer(*sublayer, context, mediaTime, true);
    }
  }
  const double bw = layer.borderWidth_;
  if (bw > 0 && layer.borderColor_) {
    // Inside the bounds; a border wider than half the layer covers it.
    const cg::Rect inner = bounds.insetBy(bw / 2, bw / 2);
    if (inner.isNull() || inner.isEmpty()) {
      context.setFillColor(layer.borderColor_);
      context.fillRect(bounds);
    } else {
      context.setStrokeColor(layer.borderColor_);
      context.setLineWidth(bw);
      context.setLineDash(0, {});
      context.strokeRect(inner);
    }
  }

  context.restore();
  if (group) context.endTransparencyLayer();
  context.restore();
}

}  // namespace plat::ca
