#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/series/KRXyDataSeries.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::ns {
class Random;
}  // namespace plat::ns

namespace kr {

class KRBubbleSegment;

// Draws each data point as a filled and outlined circle whose radius grows with
// the point's size (its third value): one KRBubbleSegment per point, in point
// order. Radii run from minimumRadius for a size of 0 to maximumRadius for the
// largest absolute size; a negative size takes the radius of its magnitude. The
// bubbles pop in with random durations and hit tests find the topmost first.
//
// Missing input. A point whose y or size is missing (null, NaN, infinite, or
// not a number), or whose x is of another kind than the series' data type, gets
// an empty segment: neither drawn nor hit. When every size is missing or 0
// there is nothing to scale by and every segment is empty: the series draws no
// bubbles. A radius setting that is not finite counts as 0.
//
// The series keeps the sizes in sizeValues, in step with the points through
// reloads, insertions and removals. The radii do not widen the ranges.
class KRBubbleSeries : public KRXyDataSeries {
 public:
  static constexpr std::string_view kMinimumRadiusKey = "minimumRadius";
  static constexpr std::string_view kMaximumRadiusKey = "maximumRadius";

  // Radii 10 to 30 points, border 2 in the clear colour.
  KRBubbleSeries();
  ~KRBubbleSeries() override;

  std::string className() const override { return "KRBubbleSeries"; }
  KRShapeDrawFunction legendGlyph() const override { return KRDrawEllipse; }
  // Cartesian, scatter-or-bubble, bubble, automatic labels centred.
  KRSeriesKindTraits kindTraits() const override;

  // ---- Settings (a change sets the chart's series refresh and announces) ----

  double minimumRadius() const { return minimumRadius_; }
  void setMinimumRadius(double radius);
  double maximumRadius() const { return maximumRadius_; }
  void setMaximumRadius(double radius);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);

  // The source the animation durations are drawn from; the shared one unless
  // set (null returns to the shared one).
  plat::ns::Random& random() const;
  void setRandom(std::shared_ptr<plat::ns::Random> random) { random_ = std::move(random); }

  // ---- Sizes ----

  // One size per point, read from the point's size object: its number, NaN
  // where it is missing or not a number. Plain numbers, so that editing a long
  // series moves no objects.
  const std::vector<double>& sizeValues() const {
    settleRemovedFront();
    return sizeValues_;
  }
  // The largest absolute usable size at the last segment creation; 0 for none.
  double maximumSizeValue() const { return maximumSizeValue_; }
  void calculateMaximumSizeValue();
  // The radius of a size with the current radius settings, or NaN when the
  // size is missing or there is no maximum size to scale by.
  double radiusForSize(double size) const;

  // ---- Loading (the base's steps, keeping the sizes in step) ----

  void generatePoints() override;

  // ---- Segments ----

  // Computes the maximum size, then one segment per point.
  void createSegments() override;
  // A configured segment for point `index` at (x, y) in data units with its
  // size; empty when x, y or the size is missing or nothing scales the size.
  std::shared_ptr<KRBubbleSegment> createBubbleSegmentWithXYSizeIndex(double x, double y,
                                                                      double size,
                                                                      std::int64_t index);
  std::shared_ptr<KRChartSegment> createSegmentInstance() override;

  // ---- Animation ----

  // A group of the segment's duration d holding one "transform.scale" 0 -> 1
  // animation of a random duration in [d / 2, d), linear, kept after
  // completion, filling both ways. Nothing when the segment does not animate.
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

  // Outer: the rim in the direction of the angle; inner: as far in as the
  // label's half height allows (the anchor when it does not fit); otherwise the
  // anchor.
  plat::cg::Point calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
      double x, double y, std::int64_t index, plat::cg::Size size, float angle) override;
  plat::cg::Point calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t index, plat::cg::Size size) override;
  plat::cg::Point calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t index, plat::cg::Size size) override;

  // ---- Change handling and hit tests ----

  // Radius changes re-scale every non-empty segment in place with the stored
  // maximum size; border changes reach every segment; all four redraw. Every
  // other key goes to the base.
  void notifyObserverForKey(std::string_view key) override;
  // The topmost (last drawn) non-empty bubble under the location (chart-view
  // points); none: the point count plus one.
  std::int64_t dataPointIndexAtPoint(plat::cg::Point location) override;

 protected:
  void insertPointEntries(std::size_t at, const KRChartDataPoint& point) override;
  void erasePointEntries(std::size_t first, std::size_t count) override;

 private:
  void afterSettingChange(std::string_view key);
  double radiusAtIndex(std::int64_t index) const;
  void syncSizeValues();

  double minimumRadius_ = 10;
  double maximumRadius_ = 30;
  double borderWidth_ = 2;
  plat::cg::ColorRef borderColor_;
  std::vector<double> sizeValues_;
  double maximumSizeValue_ = 0;
  std::shared_ptr<plat::ns::Random> random_;
  // The grow time of each segment's mark in the running animation (0: none).
  std::vector<float> markGrowTimes_;
};

}  // namespace kr
