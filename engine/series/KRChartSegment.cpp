/*
 * Gives a chart segment its settings, its identity and its drawing, whether it stands alone or
 * lives inside a block with many others. Settings changes go through changeShared, so a standalone
 * segment edits its own copy, while segments in a block point at counted copies that the block
 * holds. Drawing starts at drawSegmentInContext, which paints straight into the context, hands the
 * segment to its series, or sets up a layer of its own with an animation. When that animation
 * stops, a forwarder checks that it is still the current one; the segment then switches animation
 * off, drops the layer and has the series' surfaces redrawn.
 */
#include "engine/series/KRChartSegment.h"

#include <cmath>

#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KRSegmentBlock.h"
#include "engine/series/KRSeries.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Screen.h"

namespace kr {

namespace {

// The last colour getColorWithAlpha made: neighbouring segments of one series
// share their colour and alpha, so a long series makes one colour, not one per
// segment and draw.
struct AlphaColorCache {
  // Weak, so the cache does not keep the source colour alive. Once that colour is gone, lock()
  // gives null, so a new colour made at the same address cannot be mistaken for it.
  std::weak_ptr<const plat::cg::Color> source;
  float alpha = 0;
  plat::cg::ColorRef result;
};

}  // namespace

// Hands the stop of one attached animation to its segment, unless the segment
// has attached another animation or dropped its layer since.
class KRChartSegment::AnimationStopForwarder : public plat::ca::AnimationDelegate {
 public:
  AnimationStopForwarder(std::weak_ptr<KRChartSegment> segment, std::uint64_t generation)
      : segment_(std::move(segment)), generation_(generation) {}

  void animationDidStop(plat::ca::Animation& animation, bool finished) override {
    auto segment = segment_.lock();
    // The generation moves on when another animation is attached or the layer is replaced. If this
    // stop belongs to generation 5 and the segment is already at 6, it is dropped; otherwise it
    // would tear down the layer of the newer animation.
    if (!segment || !segment->animationState_ ||
        segment->animationState_->generation != generation_) {
      return;
    }
    segment->animationDidStop(animation, finished);
  }

 private:
  // Weak, so a running animation does not keep its segment alive.
  std::weak_ptr<KRChartSegment> segment_;
  std::uint64_t generation_;
};

namespace {

// Names the setting a change is about, so that the comparison in changeShared leaves it out. A
// setting added to Shared needs a value here and a line in sameBut; without them a segment could
// move to a copy that differs in that setting and silently take over its value.
enum SharedField {
  kSeriesField,
  kColorField,
  kBoundsField,
  kDurationField,
  kDashesField,
  kAlphaField,
  kEmptyField,
  kAnimationField
};

// Equal, or both NaN: a setting given NaN again is no change.
bool sameNumber(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameRect(const plat::cg::Rect& a, const plat::cg::Rect& b) {
  return sameNumber(a.origin.x, b.origin.x) && sameNumber(a.origin.y, b.origin.y) &&
         sameNumber(a.size.width, b.size.width) && sameNumber(a.size.height, b.size.height);
}

// A block scans at most this many of its copies of the settings for one that fits; beyond that
// (segments that each hold settings of their own) a change makes a new copy at once.
constexpr std::size_t kSharedScan = 32;

}  // namespace

// Constant-initialised: segments made by static initialisers elsewhere read it safely.
constinit const KRChartSegment::Shared KRChartSegment::kDefaultShared{};

// In a block the copies belong to the block, so the segment just gives back its use. A standalone
// segment owns its copy, or has none if no setting was ever changed, and deleting null does
// nothing.
KRChartSegment::~KRChartSegment() {
  if (block()) {
    --shared_->uses;
  } else {
    delete shared_;
  }
}

// Applies one settings change. The caller passes the change itself and a test for copies that
// already hold the new value. In a block the segment moves to a fitting copy instead of editing
// the one it shares, which would alter its neighbours too. When 100 segments that share one copy
// turn red in turn, the first makes a red copy and the other 99 find it through recentShared_.
template <class Change, class Matches>
void KRChartSegment::changeShared(int field, Change&& change, Matches&& matches) {
  const KRSegmentBlock* block = this->block();
  if (!block) {
    if (!shared_) shared_ = new Shared();
    change(*shared_);
    return;
  }
  const Shared& current = *shared_;
  // True when the other copy agrees in each setting except the one being changed, so moving to it
  // alters nothing else.
  auto sameBut = [&](const Shared& other) {
    return (field == kSeriesField || other.sameSeries(current.series, current.seriesObject)) &&
           (field == kColorField || other.color == current.color) &&
           (field == kBoundsField || sameRect(other.segmentBounds, current.segmentBounds)) &&
           (field == kDurationField ||
            sameNumber(other.animationDuration, current.animationDuration)) &&
           (field == kDashesField || other.dashes == current.dashes) &&
           (field == kAlphaField || sameNumber(other.alpha, current.alpha)) &&
           (field == kEmptyField || other.empty == current.empty) &&
           (field == kAnimationField || other.enableAnimation == current.enableAnimation);
  };
  auto fits = [&](const Shared* other) {
    return other && other != shared_ && matches(*other) && sameBut(*other);
  };
  auto& copies = block->sharedCopies_;
  // The copy chosen last is tried first, since neighbouring segments tend to receive the same
  // change one after another. It is tried even when the block holds too many copies to scan.
  Shared* next = fits(block->recentShared_) ? block->recentShared_ : nullptr;
  if (!next && copies.size() <= kSharedScan) {
    for (const auto& copy : copies) {
      if (fits(copy.get())) {
        next = copy.get();
        break;
      }
    }
  }
  if (!next) {
    // The new settings are built aside from the current ones, with a use count of 0, because the
    // segment is counted further down, whichever way the copy was found.
    Shared made = current;
    made.uses = 0;
    change(made);
    // A copy no segment points to any more is taken again; never the first, which every segment
    // made into the block starts from.
    if (copies.size() <= kSharedScan) {
      for (std::size_t i = 1; i < copies.size(); ++i) {
        if (copies[i]->uses == 0 && copies[i].get() != shared_) {
          next = copies[i].get();
          break;
        }
      }
    }
    auto& unused = block->unusedShared_;
    // A listed copy may have been taken up again through recentShared_ since it was put here, so
    // its count is checked once more before it is overwritten.
    while (!next && !unused.empty()) {
      Shared* candidate = unused.back();
      unused.pop_back();
      if (candidate->uses == 0 && candidate != shared_) next = candidate;
    }
    if (next) {
      *next = std::move(made);
    } else {
      copies.push_back(std::make_unique<Shared>(std::move(made)));
      next = copies.back().get();
    }
  }
  // The old copy is released after the new one is settled, as its values were needed until then.
  // It is listed for reuse just when the block has more than 32 copies; up to that number the loop
  // above finds unused copies itself.
  if (shared_ && --shared_->uses == 0 && shared_ != copies.front().get() &&
      copies.size() > kSharedScan) {
    block->unusedShared_.push_back(shared_);
  }
  ++next->uses;
  shared_ = next;
  block->recentShared_ = next;
}

// A segment in a block is not held by a shared_ptr of its own. The pointer made here shares
// ownership with the block's owner but points at this segment, so locking it keeps that owner
// alive. Without an owner the result is empty.
std::weak_ptr<KRChartSegment> KRChartSegment::weak_from_this() noexcept {
  const KRSegmentBlock* block = this->block();
  if (!block) return std::enable_shared_from_this<KRChartSegment>::weak_from_this();
  auto owner = block->owner();
  if (!owner) return {};
  return std::shared_ptr<KRChartSegment>(std::move(owner), this);
}

std::weak_ptr<const KRChartSegment> KRChartSegment::weak_from_this() const noexcept {
  const KRSegmentBlock* block = this->block();
  if (!block) return std::enable_shared_from_this<KRChartSegment>::weak_from_this();
  auto owner = block->owner();
  if (!owner) return {};
  return std::shared_ptr<const KRChartSegment>(std::move(owner), this);
}

// Throws std::bad_weak_ptr when weak_from_this has nothing to lock, as for a block segment whose
// block has no owner.
std::shared_ptr<KRChartSegment> KRChartSegment::shared_from_this() {
  return std::shared_ptr<KRChartSegment>(weak_from_this());
}

std::shared_ptr<const KRChartSegment> KRChartSegment::shared_from_this() const {
  return std::shared_ptr<const KRChartSegment>(weak_from_this());
}

// Made on first need, so a segment that is never animated or clipped carries no animation state.
// The readers clipRect and actualAnimationLayer answer a static empty value instead of creating
// it.
KRChartSegment::AnimationState& KRChartSegment::animationState() {
  if (!animationState_) animationState_ = std::make_unique<AnimationState>();
  return *animationState_;
}

const plat::cg::Rect& KRChartSegment::clipRect() const {
  static const plat::cg::Rect none;
  return animationState_ ? animationState_->clipRect : none;
}

void KRChartSegment::setClipRect(const plat::cg::Rect& rect) {
  // Clearing a clip that was never set must not create the state.
  if (!animationState_ && rect == plat::cg::Rect{}) return;
  animationState().clipRect = rect;
}

const std::shared_ptr<KRChartSegmentAnimationLayer>& KRChartSegment::actualAnimationLayer() const {
  static const std::shared_ptr<KRChartSegmentAnimationLayer> none;
  return animationState_ ? animationState_->layer : none;
}

bool KRChartSegment::needsDisplayForKey(std::string_view key) {
  return key == kClipRectKey;
}

void KRChartSegment::setSeries(std::weak_ptr<KRSeries> series) {
  const KRSeries* object = series.lock().get();
  if (shared().sameSeries(series, object)) return;
  changeShared(
      kSeriesField,
      [&](Shared& settings) {
        settings.series = series;
        settings.seriesObject = object;
      },
      [&](const Shared& other) { return other.sameSeries(series, object); });
}

void KRChartSegment::settleSeriesColorsOf(const KRSeries& series) {
  series.applyPendingSegmentColors();
}

// Colours are compared by identity, so an equal colour in another object counts as a change. The
// new colour is stored before the announcement, so the series already reads it when told.
void KRChartSegment::setColor(plat::cg::ColorRef color) {
  if (shared().color == color) return;
  setColorQuietly(std::move(color));
  didChangeValueForKey(kColorKey);
}

void KRChartSegment::setColorQuietly(plat::cg::ColorRef color) {
  if (shared().color == color) return;
  changeShared(
      kColorField, [&](Shared& settings) { settings.color = color; },
      [&](const Shared& other) { return other.color == color; });
}

void KRChartSegment::setSegmentBounds(const plat::cg::Rect& bounds) {
  if (sameRect(shared().segmentBounds, bounds)) return;
  changeShared(
      kBoundsField, [&](Shared& settings) { settings.segmentBounds = bounds; },
      [&](const Shared& other) { return sameRect(other.segmentBounds, bounds); });
}

void KRChartSegment::setAnimationDuration(double seconds) {
  if (sameNumber(shared().animationDuration, seconds)) return;
  changeShared(
      kDurationField, [&](Shared& settings) { settings.animationDuration = seconds; },
      [&](const Shared& other) { return sameNumber(other.animationDuration, seconds); });
}

void KRChartSegment::setStrokeDashes(std::shared_ptr<const plat::ns::Array> dashes) {
  if (shared().dashes == dashes) return;
  changeShared(
      kDashesField, [&](Shared& settings) { settings.dashes = dashes; },
      [&](const Shared& other) { return other.dashes == dashes; });
}

void KRChartSegment::setAlpha(float alpha) {
  if (shared().alpha == alpha) return;
  changeShared(
      kAlphaField, [&](Shared& settings) { settings.alpha = alpha; },
      [&](const Shared& other) { return other.alpha == alpha; });
  didChangeValueForKey(kAlphaKey);
}

void KRChartSegment::setEmpty(bool empty) {
  if (shared().empty == empty) return;
  changeShared(
      kEmptyField, [&](Shared& settings) { settings.empty = empty; },
      [&](const Shared& other) { return other.empty == empty; });
}

void KRChartSegment::setEnableAnimation(bool enable) {
  if (shared().enableAnimation == enable) return;
  changeShared(
      kAnimationField, [&](Shared& settings) { settings.enableAnimation = enable; },
      [&](const Shared& other) { return other.enableAnimation == enable; });
}

void KRChartSegment::setActualAnimationLayer(std::shared_ptr<KRChartSegmentAnimationLayer> layer) {
  // A segment that never animated has nothing to give up.
  if (!layer && !animationState_) return;
  // Whatever ran on the layer given up no longer speaks for this segment.
  AnimationState& state = animationState();
  // Bumped for a new layer as well as for none, so a late stop from the old layer is ignored by
  // the forwarder.
  ++state.generation;
  state.layer = std::move(layer);
  if (state.layer) {
    if (const auto owner = series()) owner->segmentDidMakeAnimationLayer();
  }
}

void KRChartSegment::dropAnimationLayer() {
  // The layer leaves the layer tree first, because the next call gives up the segment's reference
  // to it.
  if (const auto& layer = actualAnimationLayer()) layer->removeFromSuperlayer();
  setActualAnimationLayer(nullptr);
}

void KRChartSegment::drawSegment(plat::cg::Context& context) {
  (void)context;
}

std::int64_t KRChartSegment::hitTest(plat::cg::Point location) {
  (void)location;
  return -1;
}

// Empty segments draw nothing and keep their old bounds. The others take the bounds of the series'
// surface, or a zero rect without a series, before any drawing.
void KRChartSegment::drawSegmentInContext(plat::cg::Context& context) {
  if (isEmpty()) return;
  auto owner = series();
  setSegmentBounds(owner ? owner->seriesRenderingSurface()->bounds() : plat::cg::Rect{});
  if (!enableAnimation()) {
    drawSegment(context);
  } else if (isInSeriesAnimationLayer()) {
    // The owner cannot be null here, since isInSeriesAnimationLayer is false without a series.
    owner->drawSegmentInAnimationFrame(*this, context);
  } else {
    addSegmentShapeLayerWithFrameAndSegmentContext(segmentBounds(), context);
  }
}

bool KRChartSegment::isInSeriesAnimationLayer() const {
  const auto owner = series();
  return owner && owner->isDrawingSegmentsAnimationLayer();
}

void KRChartSegment::drawSegmentScaledAbout(plat::cg::Context& context, plat::cg::Point centre,
                                            double sx, double sy) {
  // Below this a figure is far thinner than a pixel.
  constexpr double kInvisible = 1e-6;
  // The negated comparisons also turn away NaN, zero and negative scales; infinite values need the
  // separate tests.
  if (!(sx > kInvisible) || !(sy > kInvisible) || !std::isfinite(sx) || !std::isfinite(sy) ||
      !std::isfinite(centre.x) || !std::isfinite(centre.y)) {
    return;
  }
  if (sx == 1 && sy == 1) {
    drawSegment(context);
    return;
  }
  // Moves the centre to the origin, scales, and moves it back, so the centre stays put. With
  // centre (10, 20), sx 1 and sy 0.5, the point (10, 40) lands at (10, 30). Save and restore keep
  // the scale from reaching whatever is drawn next.
  context.save();
  context.translateCTM(centre.x, centre.y);
  context.scaleCTM(sx, sy);
  context.translateCTM(-centre.x, -centre.y);
  drawSegment(context);
  context.restore();
}

// Answers false, with nothing drawn, when the segment needs a layer of its own. The empty check
// and the bounds update of drawSegmentInContext are not done here and are left to the caller.
bool KRChartSegment::drawSegmentWithoutOwnLayer(plat::cg::Context& context) {
  if (!enableAnimation()) {
    drawSegment(context);
    return true;
  }
  if (const auto owner = series(); owner && owner->isDrawingSegmentsAnimationLayer()) {
    owner->drawSegmentInAnimationFrame(*this, context);
    return true;
  }
  return false;
}

void KRChartSegment::drawSegmentInPass(plat::cg::Context& context, KRSegmentDrawPass& /*pass*/) {
  drawSegmentInContext(context);
}

std::shared_ptr<const plat::cg::Path> KRChartSegment::pathForSegment() {
  return nullptr;
}

void KRChartSegment::addSegmentShapeLayerWithFrameAndSegmentContext(const plat::cg::Rect& frame,
                                                                    plat::cg::Context& context) {
  // The old layer is taken out and its path cleared, but the segment keeps it, so animationLayer
  // below returns the same one for reuse.
  if (const auto& old = actualAnimationLayer()) {
    old->removeFromSuperlayer();
    old->setPath(nullptr);
  }
  auto layer = animationLayer();
  KRSetLayerFrameWithoutAnimation(*layer, frame);
  layer->setSegment(weak_from_this());
  layer->setMasksToBounds(true);
  layer->setContentsScale(plat::ui::Screen::main().scale());
  // Must come before the enableAnimation test, because it switches animation off when the series
  // supplies none. The segment is then drawn straight into the context and its layer is not added
  // to the surface.
  auto animation = actualSegmentAnimation();
  if (animation) layer->addAnimation(animation);
  if (!enableAnimation()) {
    drawSegment(context);
    return;
  }
  if (auto owner = series()) owner->seriesRenderingSurface()->addSublayer(layer);
  // A segment with a path lets the layer show that path; one without, as in the base class, has
  // the layer redisplayed.
  if (auto path = pathForSegment()) {
    layer->setPath(std::move(path));
  } else {
    layer->setNeedsDisplay();
  }
  setSegmentBounds(layer->bounds());
}

// Makes the layer on first use and tells the series just then. Unlike setActualAnimationLayer it
// leaves the generation alone.
std::shared_ptr<KRChartSegmentAnimationLayer> KRChartSegment::animationLayer() {
  AnimationState& state = animationState();
  if (!state.layer) {
    state.layer = KRChartSegmentAnimationLayer::layer();
    if (const auto owner = series()) owner->segmentDidMakeAnimationLayer();
  }
  return state.layer;
}

std::shared_ptr<plat::ca::Animation> KRChartSegment::segmentAnimation() {
  auto owner = series();
  return owner ? owner->animationForSegment(*this) : nullptr;
}

std::shared_ptr<plat::ca::Animation> KRChartSegment::actualSegmentAnimation() {
  auto animation = segmentAnimation();
  // This can turn animation off but not on: a segment already switched off stays off even if the
  // series offers an animation.
  if (enableAnimation()) setEnableAnimation(animation != nullptr);
  if (animation) {
    // Each attached animation gets a fresh generation, which makes the stops of earlier ones
    // stale.
    const std::uint64_t generation = ++animationState().generation;
    animation->setDelegate(std::make_shared<AnimationStopForwarder>(weak_from_this(), generation));
  }
  return animation;
}

plat::cg::ColorRef KRChartSegment::getColorWithAlpha(const plat::cg::ColorRef& color) const {
  if (!color) return nullptr;
  if (color->componentCount() == 0) return color;
  // The segment's alpha applies to opaque colours. With alpha 0.5 an opaque red becomes half
  // transparent, while a colour that already has alpha 0.8 is returned as it is.
  if (color->alpha() < 1) return color;
  // One cache per thread, so no lock is needed.
  thread_local AlphaColorCache cache;
  if (cache.alpha == alpha() && cache.result && cache.source.lock() == color) return cache.result;
  auto result = color->withAlpha(alpha());
  cache.source = color;
  cache.alpha = alpha();
  cache.result = result;
  return result;
}

void KRChartSegment::didChangeValueForKey(std::string_view key) {
  notifyObserverForKey(key);
}

void KRChartSegment::notifyObserverForKey(std::string_view key) {
  // Just these four keys affect what the series must show anew; others are ignored.
  if (key != kBorderColorKey && key != kBorderWidthKey && key != kColorKey && key != kAlphaKey) {
    return;
  }
  if (auto owner = series()) owner->segmentAppearanceDidChange();
}

void KRChartSegment::animationDidStop(plat::ca::Animation& animation, bool finished) {
  (void)animation;
  (void)finished;
  // Switched off before the redraw requested below, so that the segment is then painted into the
  // context instead of starting another animation. An interrupted animation is treated like a
  // finished one.
  setEnableAnimation(false);
  dropAnimationLayer();
  auto owner = series();
  if (!owner) return;
  owner->setNeedToStopMarkerAnimation(false);
  owner->setNeedToAnimateSeries(false);
  owner->seriesRenderingSurface()->setNeedsDisplay();
  // The markers have a surface of their own, so it needs its own redraw.
  owner->markerRenderingSurface()->setNeedsDisplay();
}

}  // namespace kr
