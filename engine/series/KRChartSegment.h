#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/KRChartKeyNotification.h"
#include "platform/animation/Animation.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
class Path;
}  // namespace plat::cg

namespace plat::ns {
class Array;
}  // namespace plat::ns

namespace kr {

class KRSeries;
class KRChartSegmentAnimationLayer;
class KRSegmentDrawPass;
class KRSegmentBlock;

// The base of every drawable piece of a series: a line piece, a column, an area
// run, a bubble, a slice. A series creates its segments, keeps them in its
// segments() list in drawing order and owns them; a segment holds its series
// weakly.
//
// Segments keep their geometry in data units and convert it to layer points at
// every draw through the series' transformVisiblePointForXValueAndYValue, so that
// zooming, panning and a resized plot only redraw.
//
// While a segment animates it draws through a shape layer of its own (its
// actualAnimationLayer), placed in the series' rendering layer and carrying the
// animation the series supplies for it (animationForSegment); the end of that
// animation (finished or interrupted) returns the segment to static drawing.
// Most kinds instead animate all their segments in one layer of the series
// (KRSeries::animatesSegmentsInOneLayer): the segment then draws into that
// layer through its series' drawSegmentInAnimationFrame and has no layer.
//
// Create segments with std::make_shared: a segment hands itself to its animation
// as its delegate. A series making many segments of one class at once may instead
// place them in one block (KRSegmentArray): they then share the block's
// single allocation and owner, and weak_from_this answers through the block; their
// settings (series, colour, alpha, bounds...) point to a few copies the block keeps.
class KRChartSegment : public plat::ns::Object,
                       public KRKeyObserver,
                       public plat::ca::AnimationDelegate,
                       public std::enable_shared_from_this<KRChartSegment> {
 public:
  static constexpr std::string_view kColorKey = "color";
  static constexpr std::string_view kAlphaKey = "alpha";
  static constexpr std::string_view kBorderColorKey = "borderColor";
  static constexpr std::string_view kBorderWidthKey = "borderWidth";
  static constexpr std::string_view kClipRectKey = "clipRect";

  // Everything zeroed: no series, no colour, alpha 0, index 0, not empty,
  // animation off, duration 0, no layer, zero rectangles. The creating series
  // sets series, index, colour, alpha and empty.
  KRChartSegment() = default;
  KRChartSegment(const KRChartSegment&) = delete;
  KRChartSegment& operator=(const KRChartSegment&) = delete;
  ~KRChartSegment() override;

  std::string className() const override { return "KRChartSegment"; }

  // As std::enable_shared_from_this answers, for a segment made alone or in a block alike.
  std::weak_ptr<KRChartSegment> weak_from_this() noexcept;
  std::weak_ptr<const KRChartSegment> weak_from_this() const noexcept;
  std::shared_ptr<KRChartSegment> shared_from_this();
  std::shared_ptr<const KRChartSegment> shared_from_this() const;

  // True exactly for "clipRect": the animatable property whose change redraws a
  // segment's animation layer.
  static bool needsDisplayForKey(std::string_view key);

  // ---- Settings ----

  std::shared_ptr<KRSeries> series() const { return shared().series.lock(); }
  void setSeries(std::weak_ptr<KRSeries> series);

  // Identity compare; a change reports "color". Read, it is the colour the series gives the
  // segment now, also while the series has left recolouring for later.
  const plat::cg::ColorRef& color() const {
    settleSeriesColors();
    return shared().color;
  }
  void setColor(plat::cg::ColorRef color);
  // Stores the colour without a report, for a series that recolours all its segments and
  // redraws once.
  void setColorQuietly(plat::cg::ColorRef color);
  // Value compare; a change reports "alpha". Stored as given (the series clamps
  // its own alpha before handing it over).
  float alpha() const { return shared().alpha; }
  void setAlpha(float alpha);

  // A segment built for a missing value: never drawn.
  bool isEmpty() const { return shared().empty; }
  void setEmpty(bool empty);

  // The data point's index (for area-like runs, the run number).
  std::int64_t index() const { return index_; }
  void setIndex(std::int64_t index) { index_ = index; }

  // The rectangle, in layer points, that the last draw used.
  const plat::cg::Rect& segmentBounds() const { return shared().segmentBounds; }
  void setSegmentBounds(const plat::cg::Rect& bounds);

  // The rectangle the column and bar kinds clip to while they animate; set by
  // the animation layer at every frame.
  const plat::cg::Rect& clipRect() const;
  virtual void setClipRect(const plat::cg::Rect& rect);

  bool enableAnimation() const { return shared().enableAnimation; }
  void setEnableAnimation(bool enable);
  double animationDuration() const { return shared().animationDuration; }
  void setAnimationDuration(double seconds);

  const std::shared_ptr<KRChartSegmentAnimationLayer>& actualAnimationLayer() const;
  void setActualAnimationLayer(std::shared_ptr<KRChartSegmentAnimationLayer> layer);

  // ---- Drawing ----

  // Draws the segment with point geometry. Nothing in the base.
  virtual void drawSegment(plat::cg::Context& context);
  // The data point index the location (layer points) hits, or -1. -1 in the base.
  virtual std::int64_t hitTest(plat::cg::Point location);
  // The series draws every segment through this. Nothing for an empty segment;
  // otherwise segmentBounds becomes the bounds of the series' rendering layer
  // and the segment draws with drawSegment, or, while it animates, through its
  // animation layer (addSegmentShapeLayerWithFrameAndSegmentContext). Kinds
  // compute their point geometry first, then call this.
  virtual void drawSegmentInContext(plat::cg::Context& context);
  // The series' own draw goes through this, handing what all its segments share; by default the
  // segment draws as drawSegmentInContext does.
  virtual void drawSegmentInPass(plat::cg::Context& context, KRSegmentDrawPass& pass);
  // The outline the animation layer shows instead of drawing through
  // drawSegment; none in the base.
  virtual std::shared_ptr<const plat::cg::Path> pathForSegment();

  // While the series draws its segments' one animation layer (the segment draws into it, not
  // into a layer of its own).
  bool isInSeriesAnimationLayer() const;
  // Draws the segment unless it animates through a layer of its own: still without animation,
  // or into its series' one animation layer as the series shows it at the frame
  // (drawSegmentInAnimationFrame). False, with nothing drawn, when it needs its own layer.
  bool drawSegmentWithoutOwnLayer(plat::cg::Context& context);
  // Draws the segment (drawSegment) scaled by (sx, sy) about a point, as a layer of its own
  // scaled about that point would show it, pen included; nothing at a scale of (about) 0 or one
  // that is not finite.
  void drawSegmentScaledAbout(plat::cg::Context& context, plat::cg::Point centre, double sx,
                              double sy);
  // Attaches the animation layer at the frame with the series' animation for
  // this segment. Without an animation the segment draws at once into the
  // context and its animation is switched off.
  void addSegmentShapeLayerWithFrameAndSegmentContext(const plat::cg::Rect& frame,
                                                      plat::cg::Context& context);
  // Takes the animation layer out of the tree and gives it up, so that nothing of a
  // segment that is dropped or stops animating stays on screen; a late stop of its
  // animation changes nothing.
  void dropAnimationLayer();
  // The segment's layer, created on first use and kept in actualAnimationLayer.
  std::shared_ptr<KRChartSegmentAnimationLayer> animationLayer();
  // The series' animationForSegment for this segment (none without a series).
  std::shared_ptr<plat::ca::Animation> segmentAnimation();
  // segmentAnimation with the segment as its delegate; enableAnimation stays on
  // only when an animation came back.
  std::shared_ptr<plat::ca::Animation> actualSegmentAnimation();

  // The colour to paint with: an opaque colour takes the segment's alpha; a
  // colour that carries its own transparency, or one without components (a
  // pattern), is returned unchanged; none stays none.
  plat::cg::ColorRef getColorWithAlpha(const plat::cg::ColorRef& color) const;

  // Has the series give its segments the colours it left for later (nothing when there are
  // none): every getter of a colour the series sets calls it first.
  void settleSeriesColors() const {
    const Shared& settings = shared();
    if (settings.seriesObject && !settings.series.expired()) {
      settleSeriesColorsOf(*settings.seriesObject);
    }
  }

  // ---- Change handling ----

  virtual void didChangeValueForKey(std::string_view key);
  // "color", "alpha", "borderColor", "borderWidth": the series redraws (its
  // requiredSeriesRefresh set, both layers marked). Other keys are ignored.
  void notifyObserverForKey(std::string_view key) override;

  // ---- Animation delegate ----

  // The end of the segment's animation, finished or interrupted alike: the
  // layer goes, animation is off, the series' animation flags clear and both
  // its layers redraw. The late stop of an animation the segment has replaced
  // since (a new attach, or its layer dropped) changes nothing.
  void animationDidStop(plat::ca::Animation& animation, bool finished) override;

 protected:
  // The dash pattern of the line kinds' static stroke, kept with the settings segments share.
  const std::shared_ptr<const plat::ns::Array>& strokeDashes() const { return shared().dashes; }
  void setStrokeDashes(std::shared_ptr<const plat::ns::Array> dashes);

 private:
  class AnimationStopForwarder;
  static void settleSeriesColorsOf(const KRSeries& series);
  friend class KRSegmentBlock;

  // What only a segment that animates on its own (or clips) needs: a long series of
  // still segments carries none of it.
  struct AnimationState {
    plat::cg::Rect clipRect;
    std::shared_ptr<KRChartSegmentAnimationLayer> layer;
    // Counts the animations handed out and the layers dropped: the stop of an
    // animation the segment has since replaced or dropped is ignored.
    std::uint64_t generation = 0;
  };
  AnimationState& animationState();

  // The settings the segments of a series nearly always hold alike. A segment made alone keeps
  // its own (made at the first setting); the segments of a block point to one of a few copies the
  // block keeps for all of them, so that a million segments do not carry a million copies of one
  // series, colour and bounds. Every field compares as the setters do.
  struct Shared {
    // The block that keeps this copy; none for the own copy of a segment made alone.
    const KRSegmentBlock* block = nullptr;
    std::weak_ptr<KRSeries> series;
    // The series `series` points to, read without locking it: only while it has not expired.
    const KRSeries* seriesObject = nullptr;
    plat::cg::ColorRef color;
    plat::cg::Rect segmentBounds;
    double animationDuration = 0;
    std::shared_ptr<const plat::ns::Array> dashes;
    float alpha = 0;
    bool empty = false;
    bool enableAnimation = false;
    // How many segments of a block point to this copy.
    std::size_t uses = 0;

    bool sameSeries(const std::weak_ptr<KRSeries>& other, const KRSeries* object) const {
      return seriesObject == object && !series.owner_before(other) && !other.owner_before(series);
    }
  };
  static const Shared kDefaultShared;
  const Shared& shared() const { return shared_ ? *shared_ : kDefaultShared; }
  // Changes the settings as `change` does to a copy; `matches` tells a copy that already reads
  // as the changed settings in the field being set (the other fields are compared as they are).
  template <class Change, class Matches>
  void changeShared(int field, Change&& change, Matches&& matches);

  const KRSegmentBlock* block() const { return shared_ ? shared_->block : nullptr; }

  Shared* shared_ = nullptr;
  std::int64_t index_ = 0;
  std::unique_ptr<AnimationState> animationState_;
};

}  // namespace kr
