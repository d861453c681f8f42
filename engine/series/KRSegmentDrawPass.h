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

  // Dense columns. A column rectangle narrower than a device pixel, in a plain colour, that would
  // be filled alone (no border, no clip, not animating) is gathered with the ones beside it of the
  // same colour in the device pixel column it covers (two, when it crosses a pixel edge). The
  // pixel column is then filled in bands of whole pixels, each with the alpha the columns filled
  // one over another would give its pixels: the same colour laid over itself composes into one
  // alpha. Ten thousand fills that each blend the whole height of their pixel column become a few
  // fills per pixel column, and the picture stays. False when the rectangle is to be filled by
  // itself (what was gathered is filled first).
  bool gatherColumn(plat::cg::Context& context, const plat::cg::Rect& rect,
                    const plat::cg::ColorRef& color);
  // Fills what was gathered; a single column fills as it would by itself.
  void fillGatheredColumns(plat::cg::Context& context);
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

  // One gathered column's share of its pixel column: its colour's alpha times the part of the
  // pixel's width it covers, and its top and bottom in device pixels.
  struct ColumnShare {
    double alpha, top, bottom;
  };
  // Where the alpha of a band of rows changes: from `row` on, the product of (1 - alpha) of the
  // shares over it gains the factor exp(logFactor), and `opaque` more or fewer shares cover it
  // whole.
  struct RowEvent {
    double row, logFactor;
    int opaque;
  };
  void fillColumnBand(plat::cg::Context& context, double firstRow, double endRow, double alpha);
  std::vector<ColumnShare> columnShares_;
  std::vector<RowEvent> rowEvents_;
  plat::cg::Rect columnRect_;  // the last gathered rectangle, for a pixel column of one
  plat::cg::ColorRef columnColor_;
  plat::cg::ColorRef columnOpaque_;  // columnColor_ at alpha 1
  plat::cg::AffineTransform columnCtm_;
  double columnPixel_ = 0;  // the device x of the gathered pixel column's left edge
};

}  // namespace kr
