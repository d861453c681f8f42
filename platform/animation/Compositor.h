#pragma once

#include <functional>
#include <memory>

#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
class Image;
}  // namespace plat::cg

namespace plat::ca {

class Layer;
class AnimationEngine;

// Hosts a layer tree on the main run loop (a window holds one for its root layer). In every turn
// the display stage draws the tree's layers that need display, and the composite stage calls the
// composite handler when something in the tree changed or animates; the handler renders the tree
// with render().
//
// Rendering draws each layer from its cached content with its presentation geometry, transform and
// opacity at the current media time: background colour, content (clipped to the bounds), a shape
// layer's shape, the sublayers in z order (clipped to the bounds when the layer masks to its
// bounds), then the border. A layer with opacity below 1 is composited as a group. Drawn content
// lies on the device pixel grid where the layer stood when it was drawn and is copied pixel for
// pixel while it stands there; moved since by a fraction of a pixel, it is resampled.
class Compositor : public std::enable_shared_from_this<Compositor> {
 public:
  using Handler = std::function<void(Compositor&)>;

  // A compositor registered with the main run loop's stages.
  static std::shared_ptr<Compositor> create(std::shared_ptr<Layer> root = nullptr);
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  const std::shared_ptr<Layer>& rootLayer() const { return root_; }
  void setRootLayer(std::shared_ptr<Layer> root);

  // Draws the layers of the tree that need display (the display stage calls it).
  void displayIfNeeded();
  // True when the tree changed, or animates, since the last render().
  bool needsComposite() const;
  void setNeedsComposite() { dirty_ = true; }

  // Renders the tree into the context (in the context's current space, the root placed by its own
  // geometry) at the main run loop's media time.
  void render(cg::Context& context);
  // Renders into a new transparent image of the size (points) at the scale.
  std::shared_ptr<cg::Image> renderImage(cg::Size size, double scale);

  // Called in the composite stage of a turn in which the tree needs compositing.
  void setCompositeHandler(Handler handler) { handler_ = std::move(handler); }

  // Renders one layer and its sublayers at a media time. With `applyGeometry` false the layer is
  // drawn in its own bounds space (its position and transform left out).
  static void renderLayer(const Layer& layer, cg::Context& context, double mediaTime,
                          bool applyGeometry = true);

  // Renders a tree, in the root's own bounds space, into a picture that is read once (a
  // snapshot), drawing what is stale on the way. A layer that needs display, has no animation and
  // is composited as it stands (no opacity group, no transform, the device scale its backing's)
  // draws straight into the context where its backing would have been composited, cut to its
  // bounds as the backing is: the picture is the same but for the rounding of antialiased edges
  // (and edges that an ancestor's clip cuts again when composited), without a
  // backing image being made, cleared, scanned and composited. Such a layer stays marked for
  // display, so the next display pass gives it its backing as before: a snapshot reads the tree
  // and leaves what later frames show unchanged. Other stale layers are displayed first, in the
  // display pass's order. A drawing may change the tree while it is rendered.
  static void renderSnapshot(Layer& root, cg::Context& context, double mediaTime);

  explicit Compositor(std::shared_ptr<Layer> root);

 private:
  friend class AnimationEngine;
  Layer* treeRoot() const;

  struct Pass;
  template <class L>
  static void renderTree(L& layer, cg::Context& context, const Pass& pass, bool applyGeometry);
  static void displayUnlessDrawnDirectly(Layer& layer, const cg::AffineTransform& device,
                                         const Pass& pass);
  static bool drawsDirectly(const Layer& layer, const cg::AffineTransform& device, double alpha);
  static void drawDirectly(Layer& layer, cg::Context& context, const cg::Rect& bounds);

  std::shared_ptr<Layer> root_;
  Handler handler_;
  bool dirty_ = true;
  std::weak_ptr<AnimationEngine> engine_;
};

}  // namespace plat::ca
