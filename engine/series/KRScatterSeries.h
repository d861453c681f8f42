#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/series/KRXyDataSeries.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::ns {
class Random;
}  // namespace plat::ns

namespace kr {

class KRScatterSegment;

// Draws each data point as a filled and outlined ellipse of a fixed size in
// points, centred on the point: one KRScatterSegment per point, in point order.
// The marks pop in with a grow animation whose duration is drawn at random for
// every point, hit tests find the topmost mark first, and the label hooks place
// labels and connectors around the ellipse.
//
// Missing points. A point whose y is missing (null, NaN, infinite) or whose x is
// of another kind than the series' data type gets an empty segment: neither
// drawn nor hit. A width or height that is not finite counts as 0: marks of no
// size in that direction, which no touch can hit.
//
// Randomness comes from the shared plat::ns::Random unless the series is given
// a source of its own (tests seed one to fix the durations).
class KRScatterSeries : public KRXyDataSeries {
 public:
  static constexpr std::string_view kScatterWidthKey = "scatterWidth";
  static constexpr std::string_view kScatterHeightKey = "scatterHeight";
  // The border keys are the series base's kBorderWidthKey and kBorderColorKey.

  // 8 x 8 points, border 2 in the clear colour, alpha 0.6; the data marker does
  // not use the series palette.
  KRScatterSeries();
  ~KRScatterSeries() override;

  std::string className() const override { return "KRScatterSeries"; }
  KRShapeDrawFunction legendGlyph() const override { return KRDrawEllipse; }
  // Cartesian, scatter-or-bubble, with the scatter height the label pass
  // clears at the top edge.
  KRSeriesKindTraits kindTraits() const override;

  // ---- Settings (a change, by value or colour identity, announces its key) ----

  double scatterWidth() const { return scatterWidth_; }
  void setScatterWidth(double width);
  double scatterHeight() const { return scatterHeight_; }
  void setScatterHeight(double height);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);

  // The source the animation durations are drawn from; the shared one unless
  // set (null returns to the shared one).
  plat::ns::Random& random() const;
  void setRandom(std::shared_ptr<plat::ns::Random> random) { random_ = std::move(random); }

  // ---- Segments ----

  // One segment per point (nothing for a series without points).
  void createSegments() override;
  // A configured segment for point `index` at (x, y) in data units; empty when
  // either is missing (NaN or infinite).
  std::shared_ptr<KRScatterSegment> createScatterSegmentWithXYIndex(double x, double y,
                                                                    std::int64_t index);
  // A new, empty mark; every segment comes from here, so a subclass can supply
  // another mark class.
  virtual std::shared_ptr<KRScatterSegment> createScatterSegment();
  std::shared_ptr<KRChartSegment> createSegmentInstance() override;

  // ---- Animation ----

  // A group of the segment's duration holding one "transform.scale" 0 -> 1
  // animation of a random duration in [0.05, duration), ease-in, kept after
  // completion, filling backwards. Nothing when the segment does not animate.
  std::shared_ptr<plat::ca::Animation> animationForSegment(KRChartSegment& segment) override;
  // a + (b - a) r, r a fraction in [0, 1) from 31 random bits.
  float randomFloatBetweenAnd(float a, float b) const;
  // The marks pop in as animationForSegment has them, each over a random time of its own, drawn
  // frame by frame into the series' one layer: the layer's progress is the group's time, and
  // every animating mark draws one random time, in segment order, when the layer is attached.
  bool animatesSegmentsInOneLayer() const override { return true; }
  bool animatesSegmentsFrameByFrame() const override { return true; }
  std::shared_ptr<plat::ca::Animation> animationForSegmentsLayer(plat::ca::Layer& layer) override;
  void drawSegmentInAnimationFrame(KRChartSegment& segment, plat::cg::Context& context) override;

  // ---- Labels ----

  // Outer: the rim of the ellipse in the direction of the angle; inner: as far
  // in as the label's half height allows (the anchor when it does not fit);
  // otherwise the anchor.
  plat::cg::Point calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
      double x, double y, std::int64_t index, plat::cg::Size size, float angle) override;
  // Label origins centred horizontally below (inner) or above (outer) the
  // anchor, clear of the ellipse when there is no connector.
  plat::cg::Point calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t index, plat::cg::Size size) override;
  plat::cg::Point calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t index, plat::cg::Size size) override;

  // ---- Change handling and hit tests ----

  // Size and border changes update every segment in place and redraw; every
  // other key goes to the base.
  void notifyObserverForKey(std::string_view key) override;
  // The topmost (last drawn) non-empty mark under the location (chart-view
  // points); none: the point count plus one.
  std::int64_t dataPointIndexAtPoint(plat::cg::Point location) override;

 private:
  // The mark size of the point's segment (the series' own without one).
  plat::cg::Size markSizeAtIndex(std::int64_t index) const;

  double scatterWidth_ = 8;
  double scatterHeight_ = 8;
  double borderWidth_ = 2;
  plat::cg::ColorRef borderColor_;
  std::shared_ptr<plat::ns::Random> random_;
  // The grow time of each segment's mark in the running animation (0: none).
  std::vector<float> markGrowTimes_;
};

// Where the scatter and bubble kinds place labels and connectors around a mark
// of half extents (a, b) (an ellipse, or a circle with a == b); shared so the
// two kinds stay in step.
struct KRMarkLabelPlacement {
  // The connector start for the label style's position.
  static plat::cg::Point connectorStart(const KRSeries& series, double x, double y,
                                        plat::cg::Size labelSize, float angle, double a, double b);
  // The label origin below (inner) or above (outer) the anchor.
  static plat::cg::Point labelOrigin(const KRSeries& series, double x, double y,
                                     plat::cg::Size labelSize, double halfHeight, bool inner);
  // The topmost non-empty segment under the location; none: count + 1.
  static std::int64_t topmostHit(const KRSeries& series, plat::cg::Point location);
};

}  // namespace kr
