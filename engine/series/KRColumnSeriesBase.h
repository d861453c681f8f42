#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/series/KRXyDataSeries.h"

namespace kr {

// Where a column's or bar's label sits along its value direction.
enum class KRColumnDataMarkerPosition : long {
  Top = 0,     // at the value end
  Center = 1,  // halfway between the value end and the baseline
  Bottom = 2,  // at the baseline
};

// What the column and the bar series share: one rectangle per point from the
// baseline (the y axis' 0) to the point's value, inside the series' slot among
// the chart's side-by-side series; a border; the label position along the
// rectangle; the grow animation; and the label hooks of the data-marker pass.
//
// The two kinds differ only in orientation (a bar series is drawn transposed
// unless its isTransposed is set), in their segment class, in the data
// marker's connector rotation (a bar starts at 0) and in the way the connector
// end follows the value direction. Everything that depends on the orientation
// reads isActualTransposed().
//
// Width and spacing. width is the share of the chart's side-by-side minimum
// width the slot takes, spacing the share of the slot left empty (half on each
// side, clamped to 0..1 by the slot computation). Either change lays every
// side-by-side slot out again at the next layout pass, so the slots of the
// other series never jump.
class KRColumnSeriesBase : public KRXyDataSeries {
 public:
  static constexpr std::string_view kWidthKey = "width";
  static constexpr std::string_view kSpacingKey = "spacing";

  // width 0.8, spacing 0, borderWidth 2, borderColor the clear colour,
  // dataMarkerPosition Top.
  KRColumnSeriesBase();
  ~KRColumnSeriesBase() override;

  // cartesian, plus column or bar.
  KRSeriesKindTraits kindTraits() const override;
  bool isSideBySide() const override { return true; }

  // ---- Settings ----

  // Value compare; a change announces "width" / "spacing". A non-finite value
  // is refused (the setting keeps its value).
  double width() const override { return width_; }
  void setWidth(float width);
  float spacing() const { return spacing_; }
  void setSpacing(float spacing);
  // Points; value compare (non-finite refused). A change sets the chart's
  // requiredSeriesRefresh and announces "borderWidth".
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  // Identity compare; a change sets the chart's requiredSeriesRefresh and
  // announces "borderColor".
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);
  // A change sets both refresh flags and announces "dataMarkerPosition".
  KRColumnDataMarkerPosition dataMarkerPosition() const { return dataMarkerPosition_; }
  void setDataMarkerPosition(KRColumnDataMarkerPosition position);

  // The slot of the last createSegments, as offsets from a point's x; none
  // before the first.
  std::optional<KRDoubleRange> getSideBySideInfo() const override { return sbs_; }

  // ---- Segments and ranges ----

  // Takes the series' slot (also without points, so the group keeps its
  // order), then one segment per point in order.
  void createSegments() override;
  // The cartesian range; a y range starting above 0 then starts at 0, so that
  // positive columns stand on the baseline.
  void updateRange() override;
  // The grow animation out of the baseline (none while the segment's animation
  // is off, or without a y axis or finite geometry).
  std::shared_ptr<plat::ca::Animation> animationForSegment(KRChartSegment& segment) override;
  // Every column grows out of the same baseline by the same share: the series animates as one
  // layer, which grows about the baseline.
  bool animatesSegmentsInOneLayer() const override { return true; }
  std::shared_ptr<plat::ca::Animation> animationForSegmentsLayer(plat::ca::Layer& layer) override;

  // ---- Change handling ----

  // "width", "spacing": every side-by-side slot is laid out again (every
  // series with points rebuilds at the next layout pass); "borderColor",
  // "borderWidth": every segment takes the series' value. Then the series
  // redraws. Other keys go to the series base.
  void notifyObserverForKey(std::string_view key) override;

  // ---- Label hooks ----

  // The label anchor in layer points (x horizontal, y vertical): the middle of
  // the slot at the value, moved along the value direction by the marker
  // position. NaN for both out of range.
  void positionsAtIndexWithXAndY(std::int64_t index, double& x, double& y) const override;
  // The value at which the label sits: the value (Top), half of it (Center),
  // 0 (Bottom). NaN for a missing value or out of range.
  double calculateDataMarkerLabelPositionAtIndex(std::int64_t index) const override;
  // The label's top-left corner on the inner or outer side of the anchor.
  plat::cg::Point calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t index, plat::cg::Size size) override;
  plat::cg::Point calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t index, plat::cg::Size size) override;
  // The far end of the connector line.
  plat::cg::Point calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
      double x, double y, std::int64_t index, plat::cg::Size size, float angle) override;

 protected:
  // The value the rectangle of point i reaches and the value it stands on, in
  // data units: the y reading (single precision; NaN when missing or out of
  // range) and 0. The stacked kinds answer their stack.
  virtual double valueEndAtIndex(std::int64_t index) const { return valueAtIndex(index); }
  virtual double valueBaseAtIndex(std::int64_t index) const;
  // Whether the connector treats the label position as inner: Inner only; the
  // stacked kinds also count an automatic or centred label as inner.
  virtual bool isConnectorInner(KRDataMarkerLabelPosition position) const;
  // A spacing change moves the existing segments in place within this
  // series' new slot (the stacked kinds, whose slot starts from their group's
  // index) instead of laying every side-by-side slot out again.
  virtual bool movesSegmentsOnSpacingChange() const { return false; }
  // The slot again from the current width and spacing, every segment's x
  // edges moved into it.
  void placeSegmentsInSlot();
  // The y reading at single precision; NaN when missing or out of range.
  double valueAtIndex(std::int64_t index) const;

  // A new segment of the kind for point `index` at x (data units, the index
  // for an indexed series) with the y reading (NaN when missing).
  virtual std::shared_ptr<KRChartSegment> createRectangleSegmentWithXYIndex(double x, double y,
                                                                            std::int64_t index) = 0;
  // The bar reads the transform's coordinates exchanged.
  virtual bool isBarKind() const = 0;

  // Fills a new column or bar segment: the slot around x, the value (empty
  // when x or y is missing), the base 0, colour (the selection colour for the
  // selected point), alpha, border, series and index.
  template <class Segment>
  std::shared_ptr<Segment> makeRectangleSegment(double x, double y, std::int64_t index);

 private:
  // The label's top-left corner on one side of the anchor.
  plat::cg::Point labelOrigin(double cx, double cy, std::int64_t index, plat::cg::Size size,
                              bool outer);
  // The value's position in layer points along the y axis; NaN without a y
  // axis.
  double valuePoint(double value) const;
  void applyBorderToSegments();

  float width_ = 0.8f;
  float spacing_ = 0;
  double borderWidth_ = 2;
  plat::cg::ColorRef borderColor_;
  KRColumnDataMarkerPosition dataMarkerPosition_ = KRColumnDataMarkerPosition::Top;
  std::optional<KRDoubleRange> sbs_;
};

template <class Segment>
std::shared_ptr<Segment> KRColumnSeriesBase::makeRectangleSegment(double x, double y,
                                                                  std::int64_t index) {
  auto segment = std::make_shared<Segment>();
  const KRDoubleRange slot = sbs_.value_or(KRDoubleRange());
  segment->setX1(x + slot.start());
  segment->setX2(x + slot.end());
  const bool missing = std::isnan(x) || std::isnan(y);
  segment->setEmpty(missing);
  segment->setY1(missing ? 0.0 : static_cast<double>(static_cast<float>(y)));
  segment->setY2(0);
  segment->setAlpha(alpha());
  if (enableDataPointSelection() && selectedDataPointIndex() == index) {
    segment->setColor(selectedDataPointColor());
  } else {
    segment->setColor(colorForSegmentIndex(index));
  }
  segment->setBorderWidth(borderWidth_);
  segment->setBorderColor(borderColor_);
  segment->setSeries(weak_from_this());
  segment->setIndex(index);
  return segment;
}

}  // namespace kr
