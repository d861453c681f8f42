#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/series/KRLineSegment.h"
#include "engine/series/KRXyDataSeries.h"

namespace plat::cg {
class Path;
}  // namespace plat::cg

namespace plat::ns {
class Array;
}  // namespace plat::ns

namespace kr {

class KRLineSegment;

// Points joined by straight lines: one KRLineSegment per pair of neighbouring
// points, segment i joining points i and i + 1. A missing y value (null, NaN,
// infinite, beyond float) empties the segments on both of its sides, so the line
// breaks there; a one-point series has one empty segment and shows only its
// marker and label.
//
// Hit tests: a point is hit within the 30 x 30 box around it (also next to a
// gap); the tooltip test also accepts the stroke of the segments meeting at the
// nearest point, unless one of their ends is missing.
//
// The reveal animation wipes every segment's layer from the start of the x axis
// to its end (see animationForSegment); the area series shares it.
class KRLineSeries : public KRXyDataSeries, public KRLineSegmentOwner {
 public:
  static constexpr std::string_view kLineWidthKey = "lineWidth";
  static constexpr std::string_view kDashesKey = "dashes";

  // Line width 2, solid.
  KRLineSeries();
  ~KRLineSeries() override;

  std::string className() const override { return "KRLineSeries"; }
  KRShapeDrawFunction legendGlyph() const override { return KRDrawLineIcon; }
  // cartesian and lineFamily.
  KRSeriesKindTraits kindTraits() const override;

  // Points. Value compare; a change sets the chart's requiredSeriesRefresh and
  // announces "lineWidth". A NaN is refused.
  double lineWidth() const override { return lineWidth_; }
  void setLineWidth(double width);
  // Identity compare; a change sets the chart's requiredSeriesRefresh and
  // announces "dashes", on which every segment takes the new pattern.
  const std::shared_ptr<const plat::ns::Array>& dashes() const override { return dashes_; }
  void setDashes(std::shared_ptr<const plat::ns::Array> dashes);

  void createSegments() override;
  // A new KRLineSegment (KRStepLineSegment for the step-line series).
  std::shared_ptr<KRChartSegment> createSegmentInstance() override;
  // One segment between (x1, y1) and (x2, y2): y values read at single
  // precision, the segment empty when either is missing; alpha, colour of the
  // index, series, dashes and index set.
  std::shared_ptr<KRLineSegment> createLineSegmentWithX1Y1X2Y2Index(double x1, double y1, double x2,
                                                                    double y2, std::int64_t index);
  // The reveal wipe; none when the segment's animation is off.
  std::shared_ptr<plat::ca::Animation> animationForSegment(KRChartSegment& segment) override;
  // Every segment takes the same reveal: the series animates as one layer.
  bool animatesSegmentsInOneLayer() const override { return true; }

  // The x position of a value object: a date's seconds, the number, or the
  // index itself for a string or an indexed series.
  double getXValueAndIndex(const Value& x, std::int64_t index) const;

  // "dashes": segments take the pattern, the chart's requiredSeriesRefresh,
  // both layers redraw; "lineWidth": the same without touching segments.
  // Other keys go to the base.
  void notifyObserverForKey(std::string_view key) override;

  // The first present point whose 30 x 30 box holds the location (chart-view
  // points, inside layerFrame); none: the point count plus one.
  std::int64_t dataPointIndexAtPoint(plat::cg::Point location) override;
  // The point test, else the stroke of the segments meeting at the nearest
  // point (neither touching a missing value).
  bool isSeriesContainsPoint(plat::cg::Point location) override;

 protected:
  // Fills a fresh segment as createLineSegmentWithX1Y1X2Y2Index does.
  void setUpLineSegment(KRLineSegment& segment, double x1, double y1, double x2, double y2,
                        std::int64_t index, const std::weak_ptr<KRSeries>& self,
                        const plat::cg::ColorRef& color);
  // The stroke hit area runs through the step corner.
  virtual bool drawsSteps() const { return false; }
  // The piece of a segment the tooltip's stroke test covers, in layer points
  // fresh from the segment's data (nothing when an end is not finite).
  virtual void appendHitPiece(plat::cg::Path& path, const KRLineSegment& line) const;

 private:
  double lineWidth_ = 2;
  std::shared_ptr<const plat::ns::Array> dashes_;
};

}  // namespace kr
