#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Responder.h"

namespace plat::cg {
class Color;
class Context;
}  // namespace plat::cg

namespace plat::ca {
class Layer;
}  // namespace plat::ca

namespace plat::ui {

class Event;
class GestureRecognizer;
class View;
class ViewAnimationGroup;
class Window;

// Tells a recognizer which view holds it (null when it is taken off). View calls it from
// addGestureRecognizer (after storing it), removeGestureRecognizer (after dropping it) and its
// destructor; it is defined with GestureRecognizer. A recognizer that still belongs to another
// view when it is added to a new one should leave the old view here.
void gestureRecognizerDidMoveToView(GestureRecognizer& recognizer, View* view);

enum class ViewAnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// A rectangle on screen backed by a layer. Views form a tree: a view's layer holds its
// subviews' layers as sublayers, so views and plain layers share one z order. Create views
// with std::make_shared (the tree hands out shared pointers to them).
//
// Geometry follows the host: frame is in the superview's coordinates, bounds in the view's
// own (its origin scrolls the content), the transform applies about the centre. Setters only
// record state and request layout or display; the window's end-of-turn stages run the work.
class View : public Responder {
 public:
  View();
  explicit View(const cg::Rect& frame);
  ~View() override;

  // This view as a shared pointer; null for a view not owned by one.
  std::shared_ptr<View> sharedView();

  // --- Layer ---------------------------------------------------------------------------------
  // The backing layer, made on first use by makeLayer() (not from a base-class constructor, so
  // that an override is honoured), with the view's geometry, appearance and subviews' layers.
  // The view draws its layer's content (drawRect runs when the layer displays); layers have
  // no layout of their own, so the view's layout stands for its layer's and calls
  // layoutSublayersOfLayer with it.
  const std::shared_ptr<ca::Layer>& layer() const;
  // Override to back a view with another layer class (null gives a plain layer).
  virtual std::shared_ptr<ca::Layer> makeLayer() const;

  // --- Geometry ------------------------------------------------------------------------------
  // The bounding box of the transformed bounds, in the superview's coordinates. Setting it
  // sets the centre to its middle and the bounds size to its size (the bounds origin stays),
  // whatever the transform. Rectangles, points and transforms that are not finite are ignored.
  cg::Rect frame() const;
  void setFrame(const cg::Rect& frame);
  const cg::Rect& bounds() const { return bounds_; }
  void setBounds(const cg::Rect& bounds);
  const cg::Point& center() const { return center_; }
  void setCenter(const cg::Point& center);
  const cg::AffineTransform& transform() const { return transform_; }
  void setTransform(const cg::AffineTransform& transform);

  // --- Hierarchy -----------------------------------------------------------------------------
  std::shared_ptr<View> superview() const;
  View* superviewPointer() const { return superview_; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // The window at the root of this view's tree, or null when it is not in one.
  std::shared_ptr<Window> window() const;
  Window* windowPointer() const;

  // Adding a view that is already somewhere else moves it; adding a view to itself or to one
  // of its own descendants is refused (it would make a cycle).
  void addSubview(const std::shared_ptr<View>& view);
  // The index is clamped to [0, subviews().size()].
  void insertSubviewAtIndex(const std::shared_ptr<View>& view, std::ptrdiff_t index);
  // A sibling that is not a subview of this view places the view at the front (above) or
  // back (below).
  void insertSubviewAboveSubview(const std::shared_ptr<View>& view, const View* sibling);
  void insertSubviewBelowSubview(const std::shared_ptr<View>& view, const View* sibling);
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  void removeFromSuperview();
  // True for the view itself and every view below it.
  bool isDescendantOfView(const View* view) const;

  // Hooks around hierarchy changes, for subclasses.
  virtual void didAddSubview(View* subview);
  virtual void willRemoveSubview(View* subview);
  virtual void willMoveToSuperview(View* newSuperview);
  virtual void didMoveToSuperview();
  virtual void willMoveToWindow(Window* newWindow);
  virtual void didMoveToWindow();

  // --- Appearance ----------------------------------------------------------------------------
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  // Clamped to [0, 1]; NaN reads as 0.
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips);
  const std::shared_ptr<const cg::Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::shared_ptr<const cg::Color> color);
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque);
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled);
  std::int64_t tag() const { return tag_; }
  void setTag(std::int64_t tag) { tag_ = tag; }
  // This view or the first descendant (depth first, back to front) with the tag.
  View* viewWithTag(std::int64_t tag);

  // --- Layout --------------------------------------------------------------------------------
  // Requests are coalesced: the window's layout stage lays each dirty view out once per pass,
  // parents before their subviews. A request made during a pass for a view the pass already
  // went by runs in a further pass of the same turn (see Window::kMaxLayoutPasses). Changing
  // the bounds size and adding or removing a subview request layout.
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  // The space a view keeps free inside its edges for what it lays out against its margins
  // (8 points a side, as on the host). The views here lay out against their bounds; the margins
  // are kept for those that ask.
  const cg::EdgeInsets& layoutMargins() const { return layoutMargins_; }
  void setLayoutMargins(const cg::EdgeInsets& margins) { layoutMargins_ = margins; }
  // Lays out now: the topmost ancestor that waits for layout (its layout may move this view)
  // with everything dirty below it, or else this view's subtree. Called from a view's own
  // layout, it lays out the subviews only (and ancestors in the middle of their layout are
  // not laid out again).
  void layoutIfNeeded();
  // Override to place subviews. The default does nothing.
  virtual void layoutSubviews();
  // What a layout of the view runs, with the view's layer: the default calls layoutSubviews. A
  // view that places its layer's sublayers itself overrides this and calls
  // View::layoutSublayersOfLayer to keep layoutSubviews.
  virtual void layoutSublayersOfLayer(ca::Layer& layer);

  virtual cg::Size sizeThatFits(const cg::Size& size) const;
  void sizeToFit();
  // (-1, -1) means "no intrinsic size" as on the host.
  virtual cg::Size intrinsicContentSize() const;

  // --- Display -------------------------------------------------------------------------------
  // Marks the view's content stale; the display stage calls drawRect once however often
  // this is called in a turn.
  void setNeedsDisplay();
  void setNeedsDisplayInRect(const cg::Rect& rect);
  // Draws the view's content in its bounds' coordinates into cg::Context::current(), beneath
  // all of its sublayers. A view is displayed when it first shows, when its bounds size
  // changes and when it asks to be. The default draws nothing (the background colour is the
  // layer's); a view that drew nothing but the default keeps no content and is not displayed
  // again on a bounds change (only when it asks).
  virtual void drawRect(const cg::Rect& rect);
  // The layer delegate's drawing entry: makes the context current and calls drawRect.
  virtual void drawLayerInContext(ca::Layer& layer, cg::Context& context);

  // --- Hit testing ---------------------------------------------------------------------------
  // The deepest view containing the point (in this view's coordinates) that takes touches:
  // hidden views, views with alpha below 0.01 and views with user interaction off are not hit,
  // nor are points outside the bounds; subviews are asked front to back. Null when none.
  virtual std::shared_ptr<View> hitTest(const cg::Point& point, Event* event);
  // Whether the point (in this view's coordinates) is inside the bounds.
  virtual bool pointInside(const cg::Point& point, Event* event) const;

  // --- Conversion ----------------------------------------------------------------------------
  // Between this view's coordinates and another view's; a null view means the window (the
  // root of this view's tree). Respects bounds origins and transforms of every view between.
  cg::Point convertPointToView(const cg::Point& point, const View* view) const;
  cg::Point convertPointFromView(const cg::Point& point, const View* view) const;
  cg::Rect convertRectToView(const cg::Rect& rect, const View* view) const;
  cg::Rect convertRectFromView(const cg::Rect& rect, const View* view) const;

  // --- Gesture recognizers -------------------------------------------------------------------
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
    return gestureRecognizers_;
  }

  // --- Responder -----------------------------------------------------------------------------
  // The superview; a root view's next responder is none.
  std::shared_ptr<Responder> nextResponder() const override;

  // --- Animation -----------------------------------------------------------------------------
  // Runs `animations` at once; the alpha and transform changes it makes to views (of views
  // that have a layer) become animations of their layers from the value on screen to the new
  // one, over `duration` seconds after `delay` (the old value showing meanwhile), along
  // `curve`. Transforms animate their scale along the axes and their translation; a change
  // that turns or skews applies at once. `completion(finished)` runs once, on a later turn,
  // when all of them have stopped: finished unless one was cut short. A view removed from its
  // superview while animating stops its animations and gets the completion at once, not
  // finished. A block that animates nothing completes (finished) on the next turn. A
  // duration that is not positive changes at once. Changes made outside a block apply at once.
  static void animate(double duration, double delay, ViewAnimationCurve curve,
                      const std::function<void()>& animations,
                      std::function<void(bool finished)> completion = nullptr);
  static void animate(double duration, const std::function<void()>& animations,
                      std::function<void(bool finished)> completion = nullptr);
  // Whether the view's layer has an animation that has not finished.
  bool hasRunningAnimations() const;

 protected:
  // Bounds changes reach subclasses through this (the default does nothing).
  virtual void boundsDidChange(const cg::Rect& oldBounds);

 private:
  friend class Window;
  friend class ViewAnimationContext;
  class LayerBridge;

  enum class Placement { Index, Above, Below };
  void placeSubview(const std::shared_ptr<View>& view, Placement placement, std::size_t index,
                    const View* sibling);
  void reorderSubview(std::size_t from, std::size_t to);
  void attachSublayer(View& view, std::size_t index);
  void changeWindow(Window* window);
  void notifyWillMoveToWindow(Window* window);
  void notifyDidMoveToWindow();
  // Requests layout for an added or removed subview, unless this view is laying out now: a
  // view that rebuilds its subviews in its own layout would otherwise ask for itself forever.
  void hierarchyChanged();
  void markAncestorsForLayout();
  // One layout pass over the dirty part of this subtree.
  void layoutPass();
  bool subtreeNeedsLayout() const { return needsLayout_ || descendantNeedsLayout_; }
  // Lays the subtree out in passes until it is clean or the bound is reached; then drops the
  // requests left. Answers the number of passes and whether the bound was reached.
  std::pair<int, bool> layoutUntilClean();
  void dropLayoutRequests();
  void applyGeometryToLayer() const;
  cg::Point toSuperview(const cg::Point& p) const;
  cg::Point fromSuperview(const cg::Point& p) const;
  cg::Point toRoot(cg::Point p) const;
  cg::Point fromRoot(cg::Point p) const;
  void cancelAnimationsInSubtree();

  cg::Point center_{};
  cg::Rect bounds_{};
  cg::AffineTransform transform_ = cg::AffineTransform::identity();
  View* superview_ = nullptr;  // cleared by the superview when it lets go of this view
  Window* window_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
  std::shared_ptr<const cg::Color> backgroundColor_;
  mutable std::shared_ptr<ca::Layer> layer_;
  mutable std::shared_ptr<LayerBridge> bridge_;
  // The view animation blocks whose animations run on this view's layer.
  std::vector<std::weak_ptr<ViewAnimationGroup>> animationGroups_;
  double alpha_ = 1.0;
  std::int64_t tag_ = 0;
  cg::EdgeInsets layoutMargins_{8, 8, 8, 8};
  bool hidden_ = false;
  bool clipsToBounds_ = false;
  bool opaque_ = true;
  bool userInteractionEnabled_ = true;
  bool needsLayout_ = true;
  bool descendantNeedsLayout_ = false;
  bool inLayout_ = false;
  // A display requested before the layer exists (in constructors); handed on when it is made.
  mutable bool pendingDisplay_ = true;
  // The view's drawRect is the default one: its layer keeps no content.
  bool drawsNothing_ = false;
  bool drawRectWasDefault_ = false;
};

}  // namespace plat::ui
