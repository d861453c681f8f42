#include "platform/animation/Layer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/animation/AnimationEngine.h"
#include "platform/animation/Compositor.h"
#include "platform/foundation/Check.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Image.h"

namespace plat::ca {

namespace {

// The largest cached content image, in pixels per side and in all: beyond that the content is
// drawn at a lower scale rather than not at all.
constexpr double kMaxContentPixelsPerSide = 16384;
constexpr double kMaxContentPixels = 64.0 * 1024 * 1024;

// All the backing images layers keep together may take this much: past it a layer draws at a
// lower scale (never below kMinBackingBytes) rather than a huge chart taking gigabytes, one
// window-sized image per layer.
constexpr double kMaxBackingBytes = 256.0 * 1024 * 1024;
constexpr double kMinBackingBytes = 256.0 * 1024;
// Device positions this close to a pixel edge count as on it.
constexpr double kPixelTolerance = 1e-6;
double gBackingBytes = 0;  // layers live on the main thread

double imageBytes(const cg::Image& image) {
  return 4.0 * image.pixelWidth() * image.pixelHeight();
}
double imageBytes(const std::shared_ptr<cg::Image>& image) {
  return image ? imageBytes(*image) : 0.0;
}

// Every change of a layer's backing image goes through here, so the total stays true.
void setBacking(std::shared_ptr<cg::Image>& slot, std::shared_ptr<cg::Image> image) {
  gBackingBytes -= imageBytes(slot);
  slot = std::move(image);
  gBackingBytes += imageBytes(slot);
}

// The part of a drawn image that holds ink, copied with a clear pixel around it where there is
// one (a layer between device pixels is resampled, and its ink's edges blend with the clear pixels
// beside them as before), when that is much smaller than the image: a marker layer, a legend, a
// band. Null when keeping the whole is as good.
struct InkPart {
  std::shared_ptr<cg::Image> image;
  cg::Point origin;  // in the drawn image, in points
};
InkPart inkPart(const cg::Image& image, const cg::Rect& ink) {
  constexpr double kMinBytesToTrim = 64 * 1024;
  const double whole = imageBytes(image);
  const double s = image.scale();
  const long x0 = std::max(0L, std::lround(ink.minX() * s) - 1);
  const long y0 = std::max(0L, std::lround(ink.minY() * s) - 1);
  const long x1 = std::min<long>(image.pixelWidth(), std::lround(ink.maxX() * s) + 1);
  const long y1 = std::min<long>(image.pixelHeight(), std::lround(ink.maxY() * s) + 1);
  const double part = 4.0 * static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0);
  if (whole < kMinBytesToTrim || part > whole / 2) return {};
  return {image.copyPixels(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                           static_cast<int>(y1 - y0)),
          {static_cast<double>(x0) / s, static_cast<double>(y0) / s}};
}

}  // namespace

struct Layer::AttachedAnimation {
  std::string key;
  std::shared_ptr<Animation> animation;
  double begin = 0;
  bool started = false;
  bool stopped = false;
  bool drawsContent = false;
  bool remove = false;
};

// Collects the values animations produce: the geometry keys into a LayerGeometry, other keys into
// a list (custom properties).
class Layer::PresentationTarget : public AnimationTarget {
 public:
  PresentationTarget(const Layer& layer, LayerGeometry& geometry,
                     std::vector<std::pair<std::string, AnimationValue>>* custom)
      : layer_(layer), geometry_(geometry), custom_(custom) {}

  std::optional<AnimationValue> currentValue(std::string_view key) const override {
    if (auto v = geometry_.value(key)) return v;
    if (custom_) {
      for (const auto& [k, v] : *custom_) {
        if (k == key) return v;
      }
    }
    return layer_.valueForKey(key);
  }
  std::optional<AnimationValue> modelValue(std::string_view key) const override {
    return layer_.valueForKey(key);
  }
  void setValue(std::string_view key, const AnimationValue& value) override {
    if (geometry_.setValue(key, value) || !custom_) return;
    for (auto& [k, v] : *custom_) {
      if (k == key) {
        v = value;
        return;
      }
    }
    custom_->emplace_back(std::string(key), value);
  }

 private:
  const Layer& layer_;
  LayerGeometry& geometry_;
  std::vector<std::pair<std::string, AnimationValue>>* custom_;
};

// ---------------------------------------------------------------------------------------------
// LayerGeometry

cg::AffineTransform LayerGeometry::toSuperlayer() const {
  const cg::Rect b = bounds.standardized();
  const double ax = b.origin.x + anchorPoint.x * b.size.width;
  const double ay = b.origin.y + anchorPoint.y * b.size.height;
  cg::AffineTransform m =
      cg::AffineTransform::concat(cg::AffineTransform::translation(-ax, -ay), transform);
  return cg::AffineTransform::concat(m, cg::AffineTransform::translation(position.x, position.y));
}

cg::Rect LayerGeometry::frame() const {
  const cg::Rect b = bounds.standardized();
  if (transform.isIdentity()) {
    return {position.x - anchorPoint.x * b.size.width, position.y - anchorPoint.y * b.size.height,
            b.size.width, b.size.height};
  }
  return toSuperlayer().apply(b);
}

double LayerGeometry::scaleX(const cg::AffineTransform& t) {
  return t.b == 0 ? t.a : std::hypot(t.a, t.b);
}

double LayerGeometry::scaleY(const cg::AffineTransform& t) {
  return t.c == 0 ? t.d : std::hypot(t.c, t.d);
}

cg::AffineTransform LayerGeometry::withScaleX(const cg::AffineTransform& t, double sx) {
  cg::AffineTransform r = t;
  if (t.b == 0 && t.c == 0) {
    r.a = sx;
    return r;
  }
  const double current = std::hypot(t.a, t.b);
  const double angle = current > 0 ? std::atan2(t.b, t.a) : std::atan2(-t.c, t.d);
  r.a = sx * std::cos(angle);
  r.b = sx * std::sin(angle);
  return r;
}

cg::AffineTransform LayerGeometry::withScaleY(const cg::AffineTransform& t, double sy) {
  cg::AffineTransform r = t;
  if (t.b == 0 && t.c == 0) {
    r.d = sy;
    return r;
  }
  const double current = std::hypot(t.c, t.d);
  const double angle = current > 0 ? std::atan2(-t.c, t.d) : std::atan2(t.b, t.a);
  r.c = -sy * std::sin(angle);
  r.d = sy * std::cos(angle);
  return r;
}

std::optional<AnimationValue> LayerGeometry::value(std::string_view key) const {
  using K = LayerKeys;
  if (key == K::kOpacity) return opacity;
  if (key == K::kPositionX) return position.x;
  if (key == K::kPositionY) return position.y;
  if (key == K::kPosition) return position;
  if (key == K::kBounds) return bounds;
  if (key == K::kBoundsWidth) return bounds.size.width;
  if (key == K::kBoundsHeight) return bounds.size.height;
  if (key == K::kBoundsSize) return bounds.size;
  if (key == K::kBoundsOrigin) return bounds.origin;
  if (key == K::kTransformScale) return (scaleX(transform) + scaleY(transform)) / 2;
  if (key == K::kTransformScaleX) return scaleX(transform);
  if (key == K::kTransformScaleY) return scaleY(transform);
  if (key == K::kAnchorPoint) return anchorPoint;
  if (key == K::kZPosition) return zPosition;
  return std::nullopt;
}

bool LayerGeometry::setValue(std::string_view key, const AnimationValue& value) {
  using K = LayerKeys;
  const double* number = std::get_if<double>(&value);
  const cg::Point* point = std::get_if<cg::Point>(&value);
  if (number && !std::isfinite(*number)) number = nullptr;
  if (point && !point->isFinite()) point = nullptr;

  if (key == K::kOpacity) {
    if (number) opacity = *number;
  } else if (key == K::kPositionX) {
    if (number) position.x = *number;
  } else if (key == K::kPositionY) {
    if (number) position.y = *number;
  } else if (key == K::kPosition) {
    if (point) position = *point;
  } else if (key == K::kBounds) {
    if (auto* r = std::get_if<cg::Rect>(&value); r && r->isFinite()) bounds = *r;
  } else if (key == K::kBoundsWidth) {
    if (number) bounds.size.width = *number;
  } else if (key == K::kBoundsHeight) {
    if (number) bounds.size.height = *number;
  } else if (key == K::kBoundsSize) {
    if (auto* s = std::get_if<cg::Size>(&value); s && s->isFinite()) bounds.size = *s;
  } else if (key == K::kBoundsOrigin) {
    if (point) bounds.origin = *point;
  } else if (key == K::kTransformScale) {
    if (number) transform = withScaleY(withScaleX(transform, *number), *number);
  } else if (key == K::kTransformScaleX) {
    if (number) transform = withScaleX(transform, *number);
  } else if (key == K::kTransformScaleY) {
    if (number) transform = withScaleY(transform, *number);
  } else if (key == K::kAnchorPoint) {
    if (point) anchorPoint = *point;
  } else if (key == K::kZPosition) {
    if (number) zPosition = *number;
  } else {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Layer: life and tree

Layer::Layer() = default;

Layer::~Layer() {
  setBacking(backing_, nullptr);
  for (auto& sublayer : sublayers_) {
    if (sublayer && sublayer->superlayerRaw_ == this) {
      sublayer->superlayerRaw_ = nullptr;
      sublayer->superlayer_.reset();
    }
  }
  // Animations that never reported their stop still owe their delegates one.
  if (auto engine = engine_.lock()) {
    for (auto& attached : animations_) {
      if (attached.stopped) continue;
      auto animation = attached.animation;
      if (auto delegate = animation->delegate()) {
        animation->releaseDelegate();
        engine->post([animation, delegate] { delegate->animationDidStop(*animation, false); });
      }
    }
  }
}

const std::vector<std::shared_ptr<Layer>>& Layer::sublayers() const {
  closeVacantSlots();
  return sublayers_;
}

void Layer::closeVacantSlots() const {
  if (vacantSlots_ == 0) return;
  std::erase(sublayers_, nullptr);
  for (std::size_t i = 0; i < sublayers_.size(); ++i)
    sublayers_[i]->slot_ = i;
  vacantSlots_ = 0;
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) {
  insertSublayer(layer, static_cast<std::size_t>(-1));
}

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index) {
  if (!layer || layer.get() == this || isSublayerOf(*layer)) return;
  attach(layer, index);
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
  if (!layer || layer.get() == sibling) return;
  closeVacantSlots();
  const bool found = sibling && sibling->superlayerRaw_ == this;
  insertSublayer(layer, found ? sibling->slot_ : sublayers_.size());
}

void Layer::insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
  if (!layer || layer.get() == sibling) return;
  closeVacantSlots();
  const bool found = sibling && sibling->superlayerRaw_ == this;
  insertSublayer(layer, found ? sibling->slot_ + 1 : sublayers_.size());
}

void Layer::attach(const std::shared_ptr<Layer>& layer, std::size_t index) {
  std::shared_ptr<Layer> keep = layer;
  KR_DCHECK(!layer->superlayerRaw_ || layer->superlayer_.lock().get() == layer->superlayerRaw_);
  const bool append = index >= sublayers_.size() - vacantSlots_;
  if (layer->superlayerRaw_ == this) {
    closeVacantSlots();
    const std::size_t old = layer->slot_;
    sublayers_.erase(sublayers_.begin() + static_cast<std::ptrdiff_t>(old));
    for (std::size_t i = old; i < sublayers_.size(); ++i)
      sublayers_[i]->slot_ = i;
    if (old < index) --index;
  } else if (layer->superlayerRaw_) {
    layer->detachFromSuperlayer();
  }
  if (append) {
    // Appending leaves the vacant slots where they are: no renumbering.
    layer->slot_ = sublayers_.size();
    sublayers_.push_back(std::move(keep));
  } else {
    closeVacantSlots();
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), std::move(keep));
    for (std::size_t i = index; i < sublayers_.size(); ++i)
      sublayers_[i]->slot_ = i;
  }
  layer->superlayer_ = weak_from_this();
  layer->superlayerRaw_ = this;
  KR_DCHECK(sublayers_[layer->slot_] == layer);
  if (layer->needsDisplay_ || layer->descendantNeedsDisplay_) {
    layer->propagateNeedsDisplay();
    ns::RunLoop::main().wakeUp();
  }
  setNeedsComposite();
}

void Layer::detachFromSuperlayer() {
  Layer* parent = superlayerRaw_;
  if (!parent) return;
  parent->setNeedsComposite();
  KR_DCHECK(slot_ < parent->sublayers_.size() && parent->sublayers_[slot_].get() == this);
  KR_DCHECK(superlayer_.lock().get() == parent);
  superlayer_.reset();
  superlayerRaw_ = nullptr;
  if (slot_ < parent->sublayers_.size() && parent->sublayers_[slot_].get() == this) {
    parent->sublayers_[slot_].reset();
    if (slot_ + 1 == parent->sublayers_.size()) {
      parent->sublayers_.pop_back();
    } else {
      ++parent->vacantSlots_;
    }
  }
}

void Layer::removeFromSuperlayer() {
  if (!superlayerRaw_) return;
  auto keep = weak_from_this().lock();  // the superlayer may hold the last reference
  detachFromSuperlayer();
  stopAnimationsInSubtree();
}

void Layer::stopAnimationsInSubtree() {
  removeAllAnimations();
  for (const auto& sublayer : sublayers_) {
    if (sublayer) sublayer->stopAnimationsInSubtree();
  }
}

bool Layer::isSublayerOf(const Layer& ancestor) const {
  for (const Layer* p = superlayerRaw_; p; p = p->superlayerRaw_) {
    if (p == &ancestor) return true;
  }
  return false;
}

std::vector<Layer*> Layer::sublayersInDrawingOrder() const {
  std::vector<Layer*> order;
  order.reserve(sublayers_.size() - vacantSlots_);
  bool sorted = true;
  for (const auto& l : sublayers_) {
    if (!l) continue;
    if (!order.empty() && l->geometry_.zPosition < order.back()->geometry_.zPosition)
      sorted = false;
    order.push_back(l.get());
  }
  if (!sorted) {
    std::stable_sort(order.begin(), order.end(), [](const Layer* a, const Layer* b) {
      return a->geometry_.zPosition < b->geometry_.zPosition;
    });
  }
  return order;
}

// ---------------------------------------------------------------------------------------------
// Layer: geometry and appearance

void Layer::setBounds(const cg::Rect& bounds) {
  if (!bounds.isFinite()) return;
  const cg::Rect b = bounds.standardized();
  if (b == geometry_.bounds) return;
  geometry_.bounds = b;
  if (needsDisplayOnBoundsChange_) setNeedsDisplay();
  setNeedsComposite();
  redisplayIfOffGrid();
}

void Layer::setPosition(cg::Point position) {
  if (!position.isFinite() || position == geometry_.position) return;
  geometry_.position = position;
  setNeedsComposite();
  redisplayIfOffGrid();
}

void Layer::setAnchorPoint(cg::Point anchor) {
  if (!anchor.isFinite() || anchor == geometry_.anchorPoint) return;
  geometry_.anchorPoint = anchor;
  setNeedsComposite();
  redisplayIfOffGrid();
}

void Layer::setZPosition(double z) {
  if (!std::isfinite(z) || z == geometry_.zPosition) return;
  geometry_.zPosition = z;
  setNeedsComposite();
}

void Layer::setAffineTransform(const cg::AffineTransform& transform) {
  if (!transform.isFinite() || transform == geometry_.transform) return;
  geometry_.transform = transform;
  setNeedsComposite();
}

void Layer::setFrame(const cg::Rect& frame) {
  if (!frame.isFinite()) return;
  const cg::Rect f = frame.standardized();
  const cg::Point anchor = geometry_.anchorPoint;
  setBounds({geometry_.bounds.origin, f.size});
  setPosition({f.origin.x + anchor.x * f.size.width, f.origin.y + anchor.y * f.size.height});
}

namespace {

// The transform from a layer's bounds space to its root's superlayer space.
cg::AffineTransform toRootSpace(const Layer* layer) {
  cg::AffineTransform t;
  for (const Layer* l = layer; l; l = l->superlayer().get()) {
    t = cg::AffineTransform::concat(t, l->model().toSuperlayer());
  }
  return t;
}

}  // namespace

cg::Point Layer::convertPointToLayer(cg::Point p, const Layer* layer) const {
  cg::AffineTransform t = toRootSpace(this);
  if (layer) t = cg::AffineTransform::concat(t, toRootSpace(layer).inverted());
  return t.apply(p);
}

cg::Point Layer::convertPointFromLayer(cg::Point p, const Layer* layer) const {
  cg::AffineTransform t = toRootSpace(this).inverted();
  if (layer) t = cg::AffineTransform::concat(toRootSpace(layer), t);
  return t.apply(p);
}

cg::Rect Layer::convertRectToLayer(const cg::Rect& r, const Layer* layer) const {
  cg::AffineTransform t = toRootSpace(this);
  if (layer) t = cg::AffineTransform::concat(t, toRootSpace(layer).inverted());
  return t.apply(r);
}

void Layer::setOpacity(double opacity) {
  if (std::isnan(opacity) || opacity == geometry_.opacity) return;
  geometry_.opacity = opacity;
  setNeedsComposite();
}

void Layer::setHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  setNeedsComposite();
}

void Layer::setMasksToBounds(bool masks) {
  if (masks == masksToBounds_) return;
  masksToBounds_ = masks;
  setNeedsComposite();
}

void Layer::setDrawsOnComposite(bool draws) {
  if (draws == drawsOnComposite_) return;
  drawsOnComposite_ = draws;
  setNeedsDisplay();
}

void Layer::setBackgroundColor(cg::ColorRef color) {
  if (color == backgroundColor_) return;
  backgroundColor_ = std::move(color);
  setNeedsComposite();
}

void Layer::setBorderColor(cg::ColorRef color) {
  if (color == borderColor_) return;
  borderColor_ = std::move(color);
  setNeedsComposite();
}

void Layer::setBorderWidth(double width) {
  if (std::isnan(width) || width == borderWidth_) return;
  borderWidth_ = width;
  setNeedsComposite();
}

void Layer::setContentsScale(double scale) {
  if (!std::isfinite(scale) || scale <= 0 || scale == contentsScale_) return;
  contentsScale_ = scale;
  // Content drawn at the old scale is redrawn; set contents keep their own scale.
  if (contentsRect_) setNeedsDisplay();
}

void Layer::setContents(std::shared_ptr<const cg::Image> image) {
  contents_ = std::move(image);
  contentsRect_.reset();
  contentsInk_.reset();
  setBacking(backing_, nullptr);
  setNeedsComposite();
}

std::uint32_t Layer::contentsPixelAt(cg::Point p) const {
  const cg::Rect b = geometry_.bounds;
  if (!contents_ || contents_->isEmpty() || !p.isFinite() || !b.containsPoint(p)) return 0;
  if (contentsRect_)
    return contents_->pixelAtPoint({p.x - contentsRect_->minX(), p.y - contentsRect_->minY()});
  const cg::Size s = contents_->size();
  return contents_->pixelAtPoint(
      {(p.x - b.minX()) * s.width / b.size.width, (p.y - b.minY()) * s.height / b.size.height});
}

// ---------------------------------------------------------------------------------------------
// Layer: drawing

void Layer::setNeedsComposite() {
  Layer* root = this;
  while (root->superlayerRaw_)
    root = root->superlayerRaw_;
  if (root->compositeDirty_) return;
  root->compositeDirty_ = true;
  ns::RunLoop::main().wakeUp();
}

void Layer::propagateNeedsDisplay() {
  for (Layer* p = superlayerRaw_; p && !p->descendantNeedsDisplay_; p = p->superlayerRaw_) {
    p->descendantNeedsDisplay_ = true;
  }
}

void Layer::setNeedsDisplay() {
  if (needsDisplay_) return;
  needsDisplay_ = true;
  propagateNeedsDisplay();
  ns::RunLoop::main().wakeUp();
}

void Layer::displayIfNeeded() {
  auto keep = weak_from_this().lock();
  if (needsDisplay_) display();
  if (!descendantNeedsDisplay_) return;
  // Cleared before the walk: a layer marked while its siblings draw marks its ancestors again and
  // is drawn in this walk or the next.
  descendantNeedsDisplay_ = false;
  const auto sublayers = sublayers_;
  for (const auto& sublayer : sublayers) {
    if (sublayer && (sublayer->needsDisplay_ || sublayer->descendantNeedsDisplay_))
      sublayer->displayIfNeeded();
  }
}

cg::Point Layer::devicePhase(cg::Point p, double scale) const {
  cg::AffineTransform toRoot;
  const Layer* root = this;
  for (; root->superlayerRaw_; root = root->superlayerRaw_)
    toRoot = cg::AffineTransform::concat(toRoot, root->geometry_.toSuperlayer());
  if (toRoot.a != 1 || toRoot.b != 0 || toRoot.c != 0 || toRoot.d != 1) return {};
  const cg::Point o = toRoot.apply(p);
  auto phase = [scale](double v) {
    const double f = v * scale - std::floor(v * scale);
    return f < kPixelTolerance || f > 1 - kPixelTolerance ? 0.0 : f;
  };
  return {phase(o.x - root->geometry_.bounds.origin.x),
          phase(o.y - root->geometry_.bounds.origin.y)};
}

void Layer::redisplayIfOffGrid() {
  // Only drawn content that the layer can draw again: a delegate that is gone would leave it
  // empty. Moving an ancestor leaves its sublayers resampled: finding them would cost every move.
  if (needsDisplay_ || !contents_ || !contentsRect_ || delegate_.expired()) return;
  const cg::Point phase = devicePhase(contentsRect_->origin, contents_->scale());
  if (phase.x != 0 || phase.y != 0) setNeedsDisplay();
}

double Layer::backingScale() const {
  const double w = geometry_.bounds.size.width, h = geometry_.bounds.size.height;
  double scale = contentsScale_;
  scale = std::min({scale, kMaxContentPixelsPerSide / w, kMaxContentPixelsPerSide / h,
                    std::sqrt(kMaxContentPixels / (w * h))});
  // What the other layers keep leaves this one the rest of the budget (its own image is replaced),
  // and no layer alone takes more than a quarter of it.
  const double room = std::max(
      kMinBackingBytes,
      std::min(kMaxBackingBytes / 4, kMaxBackingBytes - gBackingBytes + imageBytes(backing_)));
  const double wanted = 4.0 * std::ceil(w * scale) * std::ceil(h * scale);
  if (wanted > room) scale *= std::sqrt(room / wanted) * 0.999;
  return scale;
}

void Layer::display() {
  auto keep = weak_from_this().lock();
  needsDisplay_ = false;
  const cg::Rect b = geometry_.bounds;
  const double w = b.size.width, h = b.size.height;
  if (drawsOnComposite_ || !(w > 0 && h > 0) || w > kMaxContentPoints || h > kMaxContentPoints) {
    contents_.reset();
    setBacking(backing_, nullptr);
    contentsRect_ = b;
    contentsInk_.reset();
    setNeedsComposite();
    return;
  }
  const double scale = backingScale();

  // The image starts on the device pixel that holds the bounds origin and ends on the one that
  // holds the far corner: composited where it was drawn, its pixels land one to one.
  const cg::Point phase = devicePhase(b.origin, scale);
  const cg::Point origin{b.origin.x - phase.x / scale, b.origin.y - phase.y / scale};
  const double spanX = phase.x + w * scale, spanY = phase.y + h * scale;
  const int pw = std::max(1, static_cast<int>(std::ceil(spanX - kPixelTolerance)));
  const int ph = std::max(1, static_cast<int>(std::ceil(spanY - kPixelTolerance)));
  // Edges inside a pixel cut the drawing there; on pixel edges the image's own edges do it.
  const bool clipsToBounds =
      phase.x != 0 || phase.y != 0 || pw - spanX > kPixelTolerance || ph - spanY > kPixelTolerance;

  // Reuse the last image when nobody else holds it and it has the right size.
  std::shared_ptr<cg::Image> image;
  if (backing_ && backing_.use_count() <= 2 && contents_.get() == backing_.get() &&
      backing_->pixelWidth() == pw && backing_->pixelHeight() == ph && backing_->scale() == scale) {
    image = backing_;
  } else {
    contents_.reset();
    setBacking(backing_, nullptr);
    // Pixels a layer released (often in this very pass) come back cleared.
    image = cg::Image::createPixels(pw, ph, scale);
  }
  if (!image) {
    contentsRect_ = b;
    setNeedsComposite();
    return;
  }

  bool painted = false;
  {
    // All of it: a bounds size that is not whole pixels leaves edge pixels a rectangle only
    // partly covers.
    if (image == backing_) image->clear();
    cg::Context context(image);
    context.translateCTM(-origin.x, -origin.y);
    // Exactly, as drawing straight into the window would be: the compositor then copies the edge
    // pixels as they are instead of cutting them again.
    if (clipsToBounds) context.clipToRect(b);

    // The values animations give properties that need display, set through their setters for the
    // time of the drawing.
    std::vector<std::pair<std::string, std::optional<AnimationValue>>> saved;
    if (!animations_.empty()) {
      std::vector<std::pair<std::string, AnimationValue>> custom;
      LayerGeometry g = geometry_;
      evaluate(ns::RunLoop::main().mediaTime(), g, &custom);
      applyingPresentation_ = true;
      for (const auto& [key, value] : custom) {
        if (!needsDisplayForKey(key)) continue;
        saved.emplace_back(key, valueForKey(key));
        setValueForKey(key, value);
      }
      applyingPresentation_ = false;
    }

    drawInContext(context);

    if (!saved.empty()) {
      applyingPresentation_ = true;
      for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        if (it->second) {
          setValueForKey(it->first, *it->second);
        } else if (auto v = values_.find(it->first); v != values_.end()) {
          values_.erase(v);
        }
      }
      applyingPresentation_ = false;
    }
    painted = context.hasPainted();
  }
  // At the image's own size: the bounds may end inside a pixel, and stretching the whole pixels
  // over them would resample (blur) the content.
  contentsRect_ = cg::Rect(origin, image->size());
  drawnBounds_ = b;
  // The image was clear before the drawing: if nothing was painted it still is.
  const cg::Rect ink = painted ? image->inkExtent() : cg::Rect{};
  contentsInk_ = ink.offsetBy(origin.x, origin.y);
  if (ink.isEmpty()) {
    // Nothing to show: keep no image (a layer that draws nothing costs no memory); the clear
    // pixels serve the next layer that draws without another clearing.
    setBacking(backing_, nullptr);
    contents_.reset();
    cg::Image::releaseClear(std::move(image));
  } else if (auto part = inkPart(*image, ink); part.image) {
    // Much less than the whole holds ink: keep that part only, placed where it was drawn; the
    // whole image goes back to the spare pixels for the next drawing of its size.
    contentsRect_ =
        cg::Rect({origin.x + part.origin.x, origin.y + part.origin.y}, part.image->size());
    setBacking(backing_, std::move(part.image));
    contents_ = backing_;
  } else {
    setBacking(backing_, image);
    contents_ = image;
  }
  setNeedsComposite();
}

void Layer::drawInContext(cg::Context& context) {
  if (auto delegate = delegate_.lock()) delegate->drawLayerInContext(*this, context);
}

void Layer::renderVectorContent(cg::Context&) const {}

void Layer::renderInContext(cg::Context& context) {
  Compositor::renderLayer(*this, context, ns::RunLoop::main().mediaTime(), false);
}

// ---------------------------------------------------------------------------------------------
// Layer: properties by key

bool Layer::needsDisplayForKey(std::string_view) const {
  return false;
}

std::optional<AnimationValue> Layer::valueForKey(std::string_view key) const {
  if (auto v = geometry_.value(key)) return v;
  if (auto it = values_.find(key); it != values_.end()) return it->second;
  return std::nullopt;
}

void Layer::setValueForKey(std::string_view key, const AnimationValue& value) {
  LayerGeometry g = geometry_;
  if (g.setValue(key, value)) {
    setBounds(g.bounds);
    setPosition(g.position);
    setAnchorPoint(g.anchorPoint);
    setZPosition(g.zPosition);
    setAffineTransform(g.transform);
    setOpacity(g.opacity);
    return;
  }
  if (auto it = values_.find(key); it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  didChangeValueForKey(key);
}

void Layer::didChangeValueForKey(std::string_view key) {
  if (!applyingPresentation_ && needsDisplayForKey(key)) setNeedsDisplay();
}

// ---------------------------------------------------------------------------------------------
// Layer: animations

void Layer::addAnimation(const std::shared_ptr<const Animation>& animation,
                         const std::string& key) {
  if (!animation) return;
  if (!key.empty()) {
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [&](const AttachedAnimation& a) { return a.key == key; });
    if (it != animations_.end()) {
      stopAnimation(*it, false);
      animations_.erase(it);
    }
  }
  AttachedAnimation attached;
  attached.key = key;
  attached.animation = animation->copy();
  const double begin = attached.animation->beginTime();
  attached.begin = begin == 0 ? ns::RunLoop::main().mediaTime() : begin;
  std::vector<std::string> keyPaths;
  attached.animation->collectKeyPaths(keyPaths);
  for (const auto& k : keyPaths) {
    if (needsDisplayForKey(k)) attached.drawsContent = true;
  }
  const bool drawsContent = attached.drawsContent;
  animations_.push_back(std::move(attached));

  if (auto self = weak_from_this().lock()) {
    auto engine = AnimationEngine::forMainLoop();
    if (engine_.lock() != engine) engine->registerAnimatedLayer(self);
  }
  setNeedsComposite();
  if (drawsContent) setNeedsDisplay();
}

std::shared_ptr<const Animation> Layer::animationForKey(std::string_view key) const {
  if (key.empty()) return nullptr;
  for (const auto& a : animations_) {
    if (a.key == key) return a.animation;
  }
  return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& a : animations_) {
    if (!a.key.empty()) keys.push_back(a.key);
  }
  return keys;
}

void Layer::removeAnimationForKey(std::string_view key) {
  if (key.empty()) return;
  auto it = std::find_if(animations_.begin(), animations_.end(),
                         [&](const AttachedAnimation& a) { return a.key == key; });
  if (it == animations_.end()) return;
  stopAnimation(*it, false);
  animations_.erase(it);
  setNeedsComposite();
}

void Layer::removeAllAnimations() {
  if (animations_.empty()) return;
  auto removed = std::move(animations_);
  animations_.clear();
  for (auto& a : removed)
    stopAnimation(a, false);
  setNeedsComposite();
}

void Layer::stopAnimation(AttachedAnimation& attached, bool finished) {
  if (attached.stopped) return;
  attached.stopped = true;
  auto animation = attached.animation;
  if (auto delegate = animation->delegate()) {
    // The notification holds the delegate until it is delivered; the animation no longer does.
    animation->releaseDelegate();
    AnimationEngine::forMainLoop()->post(
        [animation, delegate, finished] { delegate->animationDidStop(*animation, finished); });
  }
  // The content goes back to the model values (or to the filled end values).
  if (attached.drawsContent) setNeedsDisplay();
}

bool Layer::stepAnimations(double now, bool frameDue) {
  bool needsFrames = false;
  bool changed = false;
  for (auto& a : animations_) {
    if (a.stopped) continue;
    if (!a.started && now >= a.begin) {
      a.started = true;
      changed = true;
      if (auto delegate = a.animation->delegate()) {
        AnimationEngine::forMainLoop()->post(
            [animation = a.animation, delegate] { delegate->animationDidStart(*animation); });
      }
    }
    if (a.animation->isFinishedAt(now, a.begin)) {
      changed = true;
      stopAnimation(a, true);
      if (a.animation->isRemovedOnCompletion()) a.remove = true;
    } else {
      needsFrames = true;
      if (a.drawsContent && frameDue) setNeedsDisplay();
    }
  }
  if (changed) {
    std::erase_if(animations_, [](const AttachedAnimation& a) { return a.remove; });
  }
  if (changed || (needsFrames && frameDue)) setNeedsComposite();
  return needsFrames;
}

void Layer::evaluate(double time, LayerGeometry& geometry,
                     std::vector<std::pair<std::string, AnimationValue>>* custom) const {
  PresentationTarget target(*this, geometry, custom);
  for (const auto& a : animations_)
    a.animation->apply(time, a.begin, target);
}

LayerGeometry Layer::presentation() const {
  return presentationAt(ns::RunLoop::main().mediaTime());
}

LayerGeometry Layer::presentationAt(double mediaTime) const {
  LayerGeometry g = geometry_;
  if (!animations_.empty()) evaluate(mediaTime, g, nullptr);
  return g;
}

std::optional<AnimationValue> Layer::presentationValue(std::string_view key) const {
  return presentationValueAt(key, ns::RunLoop::main().mediaTime());
}

std::optional<AnimationValue> Layer::presentationValueAt(std::string_view key,
                                                         double mediaTime) const {
  LayerGeometry g = geometry_;
  std::vector<std::pair<std::string, AnimationValue>> custom;
  evaluate(mediaTime, g, &custom);
  if (auto v = g.value(key)) return v;
  for (const auto& [k, v] : custom) {
    if (k == key) return v;
  }
  return valueForKey(key);
}

}  // namespace plat::ca
