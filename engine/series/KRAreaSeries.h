#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/series/KRAreaSegment.h"
#include "engine/series/KRXyDataSeries.h"

namespace kr {

// Fills the region between its line and the baseline y = 0. The points are cut
// into runs of consecutive present values (a y that is null, NaN, infinite or
// beyond float, or an x of another kind than the series' data type, ends a
// run); each run is one KRAreaSegment numbered 0, 1, 2 ... in order. A run of one
// point draws nothing but keeps its marker and label; a series without a
// present value has no segment.
//
// The y range reaches down to 0 when all values are positive; a range that
// already starts at or below 0 is kept (an all-negative area is not extended up
// to 0).
//
// Hit tests: a point is hit within the 30 x 30 box around it; the tooltip test
// also accepts the fill on both sides of the nearest point up to its present
// neighbours.
//
// The reveal animation is the line series' wipe along the x axis.
class KRAreaSeries : public KRXyDataSeries, public KRAreaSegmentOwner {
 public:
  // Border width 2, the clear border colour.
  KRAreaSeries();
  ~KRAreaSeries() override;

  std::string className() const override { return "KRAreaSeries"; }
  KRShapeDrawFunction legendGlyph() const override { return KRDrawAreaIcon; }

  // Identity compare; a change sets the chart's requiredSeriesRefresh and
  // announces "borderColor" (redraw only).
  const plat::cg::ColorRef& borderColor() const override { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);
  // Points. Value compare; a NaN is refused; a change sets the chart's
  // requiredSeriesRefresh and announces "borderWidth". 0 or less: no border.
  double borderWidth() const override { return borderWidth_; }
  void setBorderWidth(double width);

  // One segment per run of present values.
  void createSegments() override;
  // A new empty KRAreaSegment; the spline and step kinds answer their own.
  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  // The reveal wipe; none when the segment's animation is off.
  std::shared_ptr<plat::ca::Animation> animationForSegment(KRChartSegment& segment) override;
  // Every segment takes the same reveal: the series animates as one layer.
  bool animatesSegmentsInOneLayer() const override { return true; }
  // The cartesian range, the y range taken down to 0 when it starts above 0.
  void updateRange() override;

  // Label hooks. The connector of a non-negative value rises (of a negative
  // value or an inner label falls); the inner label sits towards the baseline,
  // the outer one away from it.
  plat::cg::Point calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
      double x, double y, std::int64_t index, plat::cg::Size size, float angle) override;
  plat::cg::Point calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t index, plat::cg::Size size) override;
  plat::cg::Point calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t index, plat::cg::Size size) override;

  // The first present point whose 30 x 30 box holds the location (chart-view
  // points, inside layerFrame); none: the point count plus one.
  std::int64_t dataPointIndexAtPoint(plat::cg::Point location) override;
  // The x position of point index as a double: the index for an indexed
  // series, else the x value (NaN outside the data).
  double getXValueAndIndex(std::int64_t index) const;
  // The point test, else the fill around the nearest point (its sides up to
  // the present neighbours, down to the baseline), even-odd.
  bool isSeriesContainsPoint(plat::cg::Point location) override;

 protected:
  // A run closes: a new segment from createSegmentInstance with the lists,
  // alpha, the colour of position 0, the series and the run number.
  virtual std::shared_ptr<KRAreaSegment> makeSegmentForRun(std::vector<double> xs,
                                                           std::vector<double> ys,
                                                           std::int64_t run);

 private:
  // The y reading of point index at single precision; NaN when missing.
  double presentYAtIndex(std::int64_t index) const;
  plat::cg::Point labelOrigin(double cx, double cy, std::int64_t index, plat::cg::Size size,
                              bool inner);

  plat::cg::ColorRef borderColor_;
  double borderWidth_ = 2;
};

}  // namespace kr
