#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
class Image;
}  // namespace plat::cg

namespace plat::ca {

class Layer;
class AnimationEngine;
class Compositor;

// Draws a layer's content for it. Held weakly by the layer; one delegate may draw several layers
// and tells them apart by identity.
class LayerDelegate {
 public:
  virtual ~LayerDelegate() = default;
  virtual void drawLayerInContext(Layer& layer, cg::Context& context) = 0;
};

// The key paths layers know, for animations and for valueForKey()/setValueForKey().
struct LayerKeys {
  static constexpr std::string_view kOpacity = "opacity";
  static constexpr std::string_view kZPosition = "zPosition";
  static constexpr std::string_view kPosition = "position";
  static constexpr std::string_view kPositionX = "position.x";
  static constexpr std::string_view kPositionY = "position.y";
  static constexpr std::string_view kAnchorPoint = "anchorPoint";
  static constexpr std::string_view kBounds = "bounds";
  static constexpr std::string_view kBoundsOrigin = "bounds.origin";
  static constexpr std::string_view kBoundsSize = "bounds.size";
  static constexpr std::string_view kBoundsWidth = "bounds.size.width";
  static constexpr std::string_view kBoundsHeight = "bounds.size.height";
  static constexpr std::string_view kTransformScale = "transform.scale";
  static constexpr std::string_view kTransformScaleX = "transform.scale.x";
  static constexpr std::string_view kTransformScaleY = "transform.scale.y";
};

// The geometry and opacity of a layer: its model values, or the values animations give it at one
// moment (its presentation).
//
// Geometry follows the host: a point p of the layer's own (bounds) coordinate space lands at
//   position + transform(p - bounds.origin - anchorPoint * bounds.size)
// in its superlayer's space, so the transform acts about the anchor point, and the bounds origin
// shifts the content and the sublayers. The frame is the bounding box of the bounds so mapped.
struct LayerGeometry {
  cg::Rect bounds;
  cg::Point position;
  cg::Point anchorPoint{0.5, 0.5};
  double zPosition = 0;
  cg::AffineTransform transform;
  double opacity = 1;

  cg::Rect frame() const;
  // From the layer's bounds coordinates to its superlayer's coordinates.
  cg::AffineTransform toSuperlayer() const;

  // The scale components of a transform, and the transform with one of them replaced (the
  // rotation and translation stay).
  static double scaleX(const cg::AffineTransform& t);
  static double scaleY(const cg::AffineTransform& t);
  static cg::AffineTransform withScaleX(const cg::AffineTransform& t, double sx);
  static cg::AffineTransform withScaleY(const cg::AffineTransform& t, double sy);

  // Reads and writes a key path of LayerKeys; false / nullopt for other keys.
  std::optional<AnimationValue> value(std::string_view keyPath) const;
  bool setValue(std::string_view keyPath, const AnimationValue& value);
};

// A node of the layer tree. Create layers with std::make_shared (or Layer::layer()): a layer hands
// out weak references to itself to its sublayers and to the animation engine.
//
// Content is drawn in the run loop's display pass (after layout) into a cached image at the
// layer's contents scale; the compositor draws the tree from those images. There are no implicit
// animations: every change shows at the next composite.
class Layer : public std::enable_shared_from_this<Layer> {
 public:
  static std::shared_ptr<Layer> layer() { return std::make_shared<Layer>(); }

  Layer();
  virtual ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // ---- Tree ----

  std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
  const std::vector<std::shared_ptr<Layer>>& sublayers() const;
  // Appends the layer (on top among equal z positions), taking it from its previous superlayer. A
  // null layer, this layer or one of its ancestors is ignored (it would make a cycle).
  void addSublayer(const std::shared_ptr<Layer>& layer);
  // Inserts at an index of sublayers(); an index past the end appends.
  void insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index);
  // Inserts just below or above a sibling; a sibling that is not a sublayer appends.
  void insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling);
  void insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling);
  // Leaves the tree: the layer's animations and those of its sublayers stop (interrupted).
  void removeFromSuperlayer();
  // True when `ancestor` is this layer's superlayer or one of its ancestors.
  bool isSublayerOf(const Layer& ancestor) const;
  // Sublayers in drawing order: by z position, ties in sublayers() order (the last on top).
  std::vector<Layer*> sublayersInDrawingOrder() const;

  // ---- Geometry (model values). Non-finite values are ignored: the old value stays. ----

  const LayerGeometry& model() const { return geometry_; }
  const cg::Rect& bounds() const { return geometry_.bounds; }
  // A negative size is standardised.
  void setBounds(const cg::Rect& bounds);
  const cg::Point& position() const { return geometry_.position; }
  void setPosition(cg::Point position);
  // Keeps the position: the frame moves.
  const cg::Point& anchorPoint() const { return geometry_.anchorPoint; }
  void setAnchorPoint(cg::Point anchor);
  double zPosition() const { return geometry_.zPosition; }
  void setZPosition(double z);
  // Keeps the position; applies about the anchor point.
  const cg::AffineTransform& affineTransform() const { return geometry_.transform; }
  void setAffineTransform(const cg::AffineTransform& transform);
  const cg::AffineTransform& transform() const { return geometry_.transform; }
  void setTransform(const cg::AffineTransform& transform) { setAffineTransform(transform); }
  cg::Rect frame() const { return geometry_.frame(); }
  // Sets the position and the bounds size as if the transform were the identity (the bounds origin
  // stays). The rectangle is standardised.
  void setFrame(const cg::Rect& frame);

  // Point and rectangle conversion between layers of one tree (through the model geometry). A null
  // layer means the root's superlayer space.
  cg::Point convertPointToLayer(cg::Point p, const Layer* layer) const;
  cg::Point convertPointFromLayer(cg::Point p, const Layer* layer) const;
  cg::Rect convertRectToLayer(const cg::Rect& r, const Layer* layer) const;

  // ---- Appearance ----

  // Stored as set (not a number ignored); clamped to [0, 1] when composited.
  double opacity() const { return geometry_.opacity; }
  void setOpacity(double opacity);
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  // Clips the sublayers (and a shape layer's shape) to the bounds. Content never reaches outside
  // the bounds.
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool masks);
  const cg::ColorRef& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(cg::ColorRef color);
  const cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(cg::ColorRef color);
  // Drawn inside the bounds, above the sublayers. Negative or not a number draws no border.
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  // Pixels per point of the cached content. Not finite or not positive: ignored.
  double contentsScale() const { return contentsScale_; }
  void setContentsScale(double scale);
  // Redraw when the bounds change.
  bool needsDisplayOnBoundsChange() const { return needsDisplayOnBoundsChange_; }
  void setNeedsDisplayOnBoundsChange(bool needs) { needsDisplayOnBoundsChange_ = needs; }
  // Stored and otherwise ignored: there are no implicit animations.
  using ActionTable = std::map<std::string, std::any, std::less<>>;
  const ActionTable& actions() const { return actions_; }
  void setActions(ActionTable actions) { actions_ = std::move(actions); }

  // The cached content: drawn by the display pass, or set directly (then stretched over the
  // bounds). Setting contents replaces what the display pass drew until the next display.
  std::shared_ptr<const cg::Image> contents() const { return contents_; }
  void setContents(std::shared_ptr<const cg::Image> image);
  // The content's pixel (unpremultiplied 0xAARRGGBB) under a point of the bounds, as the
  // compositor places it: drawn content where it was drawn (its image may hold only the part
  // with ink), set contents stretched over the bounds. 0 outside the bounds or the content.
  std::uint32_t contentsPixelAt(cg::Point p) const;

  // ---- Drawing ----

  std::shared_ptr<LayerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<LayerDelegate>& delegate) { delegate_ = delegate; }

  // Marks the content for redrawing in the next display pass (and asks the run loop for a turn).
  void setNeedsDisplay();
  bool needsDisplay() const { return needsDisplay_; }
  // Draws every layer of this tree that needs display, this one first.
  void displayIfNeeded();
  // Draws this layer's content now, into an image at the contents scale that covers the device
  // pixels the bounds touch where the layer is placed now (see devicePhase()), so that compositing
  // copies its pixels one to one while the layer stays there; the drawing is clipped to the bounds.
  // A layer with empty bounds (or wider or taller than kMaxContentPoints) keeps no content and
  // draws nothing; a drawing that leaves every pixel clear keeps no content either. While an
  // animation of a property that needs display runs, the drawing sees the animated value,
  // afterwards the model value again.
  void display();
  // The content itself, in bounds coordinates. The base asks the delegate.
  virtual void drawInContext(cg::Context& context);
  // True while the layer draws straight into a snapshot rather than into its backing (see
  // Compositor::renderSnapshot): the context's target then holds other layers' pixels too.
  bool isDrawingDirectly() const { return drawingDirectly_; }
  // Draws the content straight into the target at every composite and keeps no image of it: for
  // content that is cheap to draw over a large area (a few lines across a window), whose image
  // would cost more memory and more compositing than the drawing. The display pass then only
  // marks the tree for compositing. Off by default.
  bool drawsOnComposite() const { return drawsOnComposite_; }
  void setDrawsOnComposite(bool draws);

  // Composites this layer and its sublayers into the context in this layer's own coordinate space
  // (its position and transform are not applied), with animations at the current media time.
  void renderInContext(cg::Context& context);

  static constexpr double kMaxContentPoints = 1e6;

  // ---- Properties by key ----

  // True for properties whose change, plain or animated, redraws the content. The base answers
  // false; a subclass with a custom animatable property answers true for its key.
  virtual bool needsDisplayForKey(std::string_view key) const;
  // The value of a key path: the geometry keys of LayerKeys, then values stored under other keys. A
  // subclass with custom properties answers its own keys first.
  virtual std::optional<AnimationValue> valueForKey(std::string_view key) const;
  // Sets through the property's setter (which may reject the value). Keys the layer does not know
  // are stored and answered by valueForKey().
  virtual void setValueForKey(std::string_view key, const AnimationValue& value);

  // ---- Animations ----

  // Adds a copy of the animation (a null one is ignored). A non-empty key replaces the animation
  // under that key, which stops as interrupted; an empty key adds an anonymous animation. A begin
  // time of 0 starts it now.
  void addAnimation(const std::shared_ptr<const Animation>& animation, const std::string& key = {});
  std::shared_ptr<const Animation> animationForKey(std::string_view key) const;
  // Keys of the attached animations in the order added (anonymous ones have none).
  std::vector<std::string> animationKeys() const;
  void removeAnimationForKey(std::string_view key);
  void removeAllAnimations();
  bool hasAnimations() const { return !animations_.empty(); }

  // ---- Presentation: model values with the attached animations applied ----

  // At the main run loop's current media time.
  LayerGeometry presentation() const;
  LayerGeometry presentationAt(double mediaTime) const;
  std::optional<AnimationValue> presentationValue(std::string_view key) const;
  std::optional<AnimationValue> presentationValueAt(std::string_view key, double mediaTime) const;

 protected:
  // Setters of custom properties call this after storing a new value: a key that needs display
  // redraws the layer (not while an animation frame is being drawn).
  void didChangeValueForKey(std::string_view key);
  // Marks the tree this layer belongs to for compositing (something visible changed).
  void setNeedsComposite();

  // Vector content drawn over the cached content at composite time (shape layers).
  virtual void renderVectorContent(cg::Context& context) const;

 private:
  friend class AnimationEngine;
  friend class Compositor;
  struct AttachedAnimation;
  class PresentationTarget;

  void attach(const std::shared_ptr<Layer>& layer, std::size_t index);
  void detachFromSuperlayer();
  void closeVacantSlots() const;
  // The scale display() draws the backing at: the contents scale, lowered for huge layers and
  // when the backing images together exceed their budget.
  double backingScale() const;
  // Where a point of the bounds space lands inside a device pixel at a scale, in pixels ([0, 1) per
  // axis), composing the model geometry up to the root, whose bounds origin is on a whole pixel
  // (the window places it there). Zero when a transform on the way scales or turns the layer: its
  // backing is resampled wherever it lands.
  cg::Point devicePhase(cg::Point p, double scale) const;
  // After the layer moved: drawn content that no longer lies on the device pixel grid is drawn
  // again where it now stands.
  void redisplayIfOffGrid();
  void propagateNeedsDisplay();
  void stopAnimationsInSubtree();
  void stopAnimation(AttachedAnimation& attached, bool finished);
  // Updates start/stop state at a time; answers whether the layer still needs frames.
  bool stepAnimations(double now, bool frameDue);
  void evaluate(double time, LayerGeometry& geometry,
                std::vector<std::pair<std::string, AnimationValue>>* custom) const;

  std::string name_;
  LayerGeometry geometry_;
  bool hidden_ = false;
  bool masksToBounds_ = false;
  bool needsDisplayOnBoundsChange_ = false;
  cg::ColorRef backgroundColor_;
  cg::ColorRef borderColor_;
  double borderWidth_ = 0;
  double contentsScale_ = 1;
  ActionTable actions_;
  std::weak_ptr<LayerDelegate> delegate_;

  std::weak_ptr<Layer> superlayer_;
  Layer* superlayerRaw_ = nullptr;  // valid while superlayer_ is: the parent clears it
  // Removal leaves a null slot behind (constant time: many animation layers leave in one frame);
  // the slots close up, in order, before anything reads the list by position.
  mutable std::vector<std::shared_ptr<Layer>> sublayers_;
  mutable std::size_t vacantSlots_ = 0;
  mutable std::size_t slot_ = 0;  // this layer's index in its superlayer's sublayers_

  bool needsDisplay_ = false;
  bool descendantNeedsDisplay_ = false;
  bool compositeDirty_ = false;  // meaningful on the root of a tree
  bool applyingPresentation_ = false;
  bool drawingDirectly_ = false;
  bool drawsOnComposite_ = false;

  std::shared_ptr<const cg::Image> contents_;
  std::shared_ptr<cg::Image> backing_;  // the image the display pass draws into, reused
  // The bounds-space rectangle the drawn content covers; nullopt for set contents (stretched).
  std::optional<cg::Rect> contentsRect_;
  // The bounds the drawn content was clipped to.
  cg::Rect drawnBounds_;
  // The part of the drawn content that holds any visible pixel (empty when nothing was drawn);
  // compositing skips the rest. nullopt when unknown.
  std::optional<cg::Rect> contentsInk_;

  std::map<std::string, AnimationValue, std::less<>> values_;
  std::vector<AttachedAnimation> animations_;
  std::weak_ptr<AnimationEngine> engine_;
};

}  // namespace plat::ca
