#include "platform/animation/Compositor.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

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

struct Compositor::Pass {
  double mediaTime = 0;
  // The alpha the tree is rendered with (inside an opacity group it starts at 1 again).
  double alpha = 1;
};

void Compositor::renderLayer(const Layer& layer, cg::Context& context, double mediaTime,
                             bool applyGeometry) {
  renderTree(layer, context, Pass{mediaTime, context.alpha()}, applyGeometry);
}

void Compositor::renderSnapshot(Layer& root, cg::Context& context, double mediaTime) {
  const Pass pass{mediaTime, context.alpha()};
  displayUnlessDrawnDirectly(root, context.ctm(), pass);
  renderTree(root, context, pass, false);
}

namespace {

// Moves an image's rectangle by the rounding error onto whole device pixels when its pixels land
// one to one on them (the same scale, no turn, an origin within a rounding error of a pixel edge):
// Cairo then copies them instead of resampling. False, and the rectangle unchanged, otherwise.
bool snapToDevicePixels(cg::Rect& rect, const cg::AffineTransform& device, double scale) {
  constexpr double kTolerance = 1e-4;
  if (device.b != 0 || device.c != 0 || std::abs(device.a - scale) > kTolerance * scale ||
      std::abs(device.d - scale) > kTolerance * scale)
    return false;
  const cg::Point o = device.apply(rect.origin);
  const double dx = std::round(o.x) - o.x, dy = std::round(o.y) - o.y;
  if (std::abs(dx) > kTolerance || std::abs(dy) > kTolerance) return false;
  rect.origin.x += dx / device.a;
  rect.origin.y += dy / device.d;
  return true;
}

}  // namespace

bool Compositor::drawsDirectly(const Layer& layer, const cg::AffineTransform& device,
                               double alpha) {
  if (!layer.needsDisplay_ || !layer.animations_.empty() || layer.hidden_ || alpha != 1)
    return false;
  const LayerGeometry& g = layer.geometry_;
  if (!(g.opacity >= 1) || !g.transform.isIdentity()) return false;
  const cg::Rect& b = g.bounds;
  const double w = b.size.width, h = b.size.height;
  if (!(w > 0 && h > 0) || w > Layer::kMaxContentPoints || h > Layer::kMaxContentPoints)
    return false;
  // The backing's pixels would land one to one on device pixels (it is drawn on the pixel grid
  // where the layer stands); at another scale or turned, compositing resamples them, and drawing
  // directly would give a sharper, different picture.
  const double scale = layer.backingScale();
  return device.b == 0 && device.c == 0 && device.a == scale && device.d == scale;
}

void Compositor::displayUnlessDrawnDirectly(Layer& layer, const cg::AffineTransform& device,
                                            const Pass& pass) {
  const auto keep = layer.weak_from_this().lock();
  if (layer.needsDisplay_) {
    if (drawsDirectly(layer, device, pass.alpha)) {
      // Stays marked: its ancestors, cleared on the way down, learn of it again.
      layer.propagateNeedsDisplay();
    } else {
      layer.display();
    }
  }
  if (!layer.descendantNeedsDisplay_) return;
  layer.descendantNeedsDisplay_ = false;
  const auto sublayers = layer.sublayers_;
  for (const auto& sublayer : sublayers) {
    if (!sublayer || !(sublayer->needsDisplay_ || sublayer->descendantNeedsDisplay_)) continue;
    const LayerGeometry g = sublayer->animations_.empty()
                                ? sublayer->geometry_
                                : sublayer->presentationAt(pass.mediaTime);
    displayUnlessDrawnDirectly(*sublayer, cg::AffineTransform::concat(g.toSuperlayer(), device),
                               pass);
  }
}

void Compositor::drawDirectly(Layer& layer, cg::Context& context, const cg::Rect& bounds) {
  context.save();
  context.clipToRect(bounds);
  {
    // A context of its own, as the backing's would be: the default state, and whatever the
    // drawing leaves saved undone when it ends.
    cg::Context target(context.cairo());
    layer.drawingDirectly_ = true;
    layer.drawInContext(target);
    layer.drawingDirectly_ = false;
  }
  context.restore();
}

namespace {

// The sublayers in drawing order, held: a drawing during a snapshot may take them out of the tree.
std::vector<std::shared_ptr<Layer>> heldDrawingOrder(const Layer& layer) {
  std::vector<std::shared_ptr<Layer>> order = layer.sublayers();
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a->zPosition() < b->zPosition(); });
  return order;
}

}  // namespace

// L is const Layer for a plain composite, which changes nothing, and Layer for a snapshot, which
// draws stale content on the way.
template <class L>
void Compositor::renderTree(L& layer, cg::Context& context, const Pass& pass, bool applyGeometry) {
  constexpr bool kSnapshot = !std::is_const_v<L>;
  if (layer.hidden_) return;
  const LayerGeometry g =
      layer.animations_.empty() ? layer.geometry_ : layer.presentationAt(pass.mediaTime);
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
  bool drawn = false;
  if (layer.drawsOnComposite_) {
    // The drawing changes nothing of the layer: a plain composite may run it as well.
    Layer& drawing = const_cast<Layer&>(static_cast<const Layer&>(layer));
    const bool translucent = context.alpha() < 1;
    if (translucent) context.beginTransparencyLayer();
    drawDirectly(drawing, context, bounds);
    if (translucent) context.endTransparencyLayer();
    drawn = true;
  } else if constexpr (kSnapshot) {
    if (layer.needsDisplay_) {
      if (drawsDirectly(layer, context.ctm(), context.alpha())) {
        drawDirectly(layer, context, bounds);
        drawn = true;
      } else {
        // Marked since the first walk, or no longer fit to draw directly.
        layer.display();
      }
    }
  }
  if (!drawn && layer.contents_ && !layer.contents_->isEmpty()) {
    // Drawn content stays where it was drawn in bounds space (a changed bounds origin shifts it);
    // set contents fill the bounds. Neither reaches outside the bounds, and only the part that
    // holds visible pixels is composited.
    cg::Rect where = layer.contentsRect_ ? *layer.contentsRect_ : bounds;
    cg::Rect clip = bounds;
    if (layer.contentsRect_ && bounds == layer.drawnBounds_ &&
        snapToDevicePixels(where, context.ctm(), layer.contents_->scale())) {
      // Where it was drawn, already cut to these bounds: its pixels are copied as they are.
      clip = where;
    }
    if (layer.contentsInk_)
      clip =
          layer.contentsInk_->isEmpty() ? cg::Rect::null() : clip.intersection(*layer.contentsInk_);
    if (!clip.isNull() && !clip.isEmpty()) {
      context.save();
      context.clipToRect(clip);
      context.drawImage(*layer.contents_, where);
      context.restore();
    }
  }
  if (layer.masksToBounds_) context.clipToRect(bounds);
  layer.renderVectorContent(context);
  if (layer.sublayers_.size() > layer.vacantSlots_) {
    if constexpr (kSnapshot) {
      for (const auto& sublayer : heldDrawingOrder(layer))
        renderTree(*sublayer, context, pass, true);
    } else {
      for (const Layer* sublayer : layer.sublayersInDrawingOrder())
        renderTree(*sublayer, context, pass, true);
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
