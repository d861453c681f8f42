#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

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

  // Dense runs of a line. A straight piece narrower than a device pixel along the x axis, solid,
  // in an opaque colour, is gathered here when it starts where the gathered run ends in the same
  // colour and width, and the run is stroked as one polyline through what shows in each pixel
  // column (a million pieces stroked one by one cost a Cairo stroke each and add no pixel).
  // False when the piece is to be stroked by itself (after strokeGatheredLine).
  bool gatherLinePiece(plat::cg::Context& context, plat::cg::Point start, plat::cg::Point end,
                       const plat::cg::ColorRef& color, double width, bool solid);
  // Strokes what was gathered; a run of one piece strokes as the piece would by itself.
  void strokeGatheredLine(plat::cg::Context& context);

  // What a gathered run of many vertices keeps of each device pixel column: its first, lowest,
  // highest and last vertex in their order (all of them when there are at most four). Fed one
  // vertex at a time, so a million pieces never stand in memory at once.
  class ColumnReducer {
   public:
    // False (every vertex kept) where the device transform rotates, skews or flattens.
    bool begin(bool vertical, const plat::cg::AffineTransform& toDevice);
    void add(plat::cg::Point p, std::vector<plat::cg::Point>& out);
    // Closes the open column into out.
    void finish(std::vector<plat::cg::Point>& out);
    bool reduces() const { return reduces_; }

   private:
    double across(const plat::cg::Point& p) const { return vertical_ ? p.x : p.y; }

    bool reduces_ = false;
    bool vertical_ = false;
    double scale_ = 1;
    double offset_ = 0;
    double column_ = 0;
    std::size_t count_ = 0;
    plat::cg::Point first_[4];
    plat::cg::Point low_;
    plat::cg::Point high_;
    plat::cg::Point last_;
    std::size_t lowAt_ = 0;
    std::size_t highAt_ = 0;
  };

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
  // The gathered run as it will be stroked (its closed columns reduced), how many vertices it
  // had and where it ends.
  std::vector<plat::cg::Point> gathered_;
  std::size_t gatheredCount_ = 0;
  plat::cg::Point gatheredEnd_;
  plat::cg::AffineTransform gatheredDevice_;
  ColumnReducer columns_;
  plat::cg::ColorRef gatheredColor_;
  double gatheredWidth_ = 0;
};

}  // namespace kr
