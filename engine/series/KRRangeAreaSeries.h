#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/series/KRChartSegment.h"
#include "engine/series/KRRangeSeries.h"

namespace plat::ca {
class ShapeLayer;
}  // namespace plat::ca

namespace kr {

// One run of a range area: the band between the polyline of the high values
// and that of the low values, filled in the segment's colour and outlined all
// around in the series' border. The run keeps its points in data units and
// rebuilds their layer points at every draw; a run of one point draws nothing.
class KRRangeAreaSegment : public KRChartSegment {
 public:
  ~KRRangeAreaSegment() override;

  std::string className() const override { return "KRRangeAreaSegment"; }

  std::vector<double>& xValues() { return xValues_; }
  const std::vector<double>& xValues() const { return xValues_; }
  std::vector<double>& highValues() { return highValues_; }
  const std::vector<double>& highValues() const { return highValues_; }
  std::vector<double>& lowValues() { return lowValues_; }
  const std::vector<double>& lowValues() const { return lowValues_; }
  // Layer points of the last draw.
  const std::vector<plat::cg::Point>& visibleHighPoints() const { return visibleHighPoints_; }
  const std::vector<plat::cg::Point>& visibleLowPoints() const { return visibleLowPoints_; }

  void drawSegmentInContext(plat::cg::Context& context) override;
  void drawSegment(plat::cg::Context& context) override;
  // The band for the animation layer, with a border layer on top; none
  // unless the segment animates through its layer.
  std::shared_ptr<const plat::cg::Path> pathForSegment() override;
  // The closed band outline: the high points forwards, the low points back.
  void drawAreaInPath(plat::cg::Path& path) const;
  // The same outline added to the context's current path (nothing while the band is not
  // drawable).
  void drawInContext(plat::cg::Context& context) const;

 private:
  bool drawable() const;

  std::vector<double> xValues_;
  std::vector<double> highValues_;
  std::vector<double> lowValues_;
  std::vector<plat::cg::Point> visibleHighPoints_;
  std::vector<plat::cg::Point> visibleLowPoints_;
  std::shared_ptr<plat::ca::ShapeLayer> borderLayer_;
};

// The band between each point's low and high value: one KRRangeAreaSegment per
// run of complete points (a missing high or low cuts the band), in the
// series' colour of index 0, at alpha 0.6 by default; the line series' wipe
// reveals it.
class KRRangeAreaSeries : public KRRangeSeries {
 public:
  KRShapeDrawFunction legendGlyph() const override { return KRDrawAreaIcon; }
  // Border width 2, the clear border colour, alpha 0.6.
  KRRangeAreaSeries();
  ~KRRangeAreaSeries() override;

  std::string className() const override { return "KRRangeAreaSeries"; }

  // Identity compare; a change sets the chart's requiredSeriesRefresh and
  // announces "borderColor".
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color);
  // Points; value compare (non-finite refused); announces "borderWidth".
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);

  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  void createSegments() override;
  std::shared_ptr<plat::ca::Animation> animationForSegment(KRChartSegment& segment) override;
  // Every segment takes the same reveal: the series animates as one layer.
  bool animatesSegmentsInOneLayer() const override { return true; }

  void positionsAtIndexWithXAndHigh(std::int64_t index, double& x, double& y) const override;
  void positionsAtIndexWithXAndLow(std::int64_t index, double& x, double& y) const override;
  // The x used by the band hit test: the index for an indexed series, else
  // the x reading (NaN out of range).
  double getXValueAndIndex(std::int64_t index) const { return xPositionAtIndex(index); }

  // The first complete point whose high (then low) 30 x 30 box holds the
  // location (chart-view points, inside layerFrame); none: count plus one.
  std::int64_t dataPointIndexAtPoint(plat::cg::Point location) override;
  // The point test, else the band around the nearest point up to its complete
  // neighbours (even-odd).
  bool isSeriesContainsPoint(plat::cg::Point location) override;

 private:
  plat::cg::ColorRef borderColor_;
  double borderWidth_ = 2;
};

}  // namespace kr
