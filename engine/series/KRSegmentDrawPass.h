#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::ns {
class Array;
}  // namespace plat::ns

namespace kr {

class KRChartSegment;
class KRSeries;

// What the segments of one draw of a series share, worked out once for the draw instead of once
// per segment: the series itself (the draw holds it), its layer's bounds and size, the colour a
// run of segments paints with, the line width and dash lengths. Lives on the stack of one draw;
// a segment drawn on its own makes one for itself.
class KRSegmentDrawPass {
 public:
  explicit KRSegmentDrawPass(KRSeries& series);
  KRSegmentDrawPass(const KRSegmentDrawPass&) = delete;
  KRSegmentDrawPass& operator=(const KRSegmentDrawPass&) = delete;

  KRSeries& series() const { return series_; }
  // The series layer's bounds, which every segment records as its bounds.
  const plat::cg::Rect& surfaceBounds() const { return surfaceBounds_; }
  // The size of the series' layer frame, the area a segment must meet to be drawn.
  const plat::cg::Size& layerSize() const { return layerSize_; }
  // Inside the series' one animation layer every segment draws as it stands still.
  bool drawsStill() const { return drawsStill_; }

  // The segment's colour with its alpha (getColorWithAlpha), made once for a run of segments with
  // one colour and alpha.
  const plat::cg::ColorRef& colorWithAlpha(const KRChartSegment& segment);
  // The width of the series' lines (a line segment owner's), 0 for other series.
  double lineWidth();
  // The lengths of a dash array as a line is dashed with them; converted once per array.
  std::span<const double> dashLengths(const std::shared_ptr<const plat::ns::Array>& dashes);

 private:
  KRSeries& series_;
  plat::cg::Rect surfaceBounds_;
  plat::cg::Size layerSize_;
  bool drawsStill_ = false;
  const plat::cg::Color* colorSource_ = nullptr;
  float colorAlpha_ = 0;
  plat::cg::ColorRef color_;
  std::optional<double> lineWidth_;
  const plat::ns::Array* dashSource_ = nullptr;
  std::vector<double> dashLengths_;
};

}  // namespace kr
