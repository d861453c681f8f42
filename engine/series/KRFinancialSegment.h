#pragma once

#include <cstdint>
#include <string>

#include "engine/series/KRChartSegment.h"
#include "platform/graphics/Geometry.h"

namespace kr {

// The figure of one point of an OHLC series: a line from the high to the low
// value at the centre of the point's slot, a tick at the open value from one
// slot edge to the centre and a tick at the close value from the centre to the
// other edge. The six ends are kept in data units (x, value) and converted to
// layer points at every draw; the candle segment draws the same geometry as a
// wick and a body.
//
// A segment of a point with a missing value is empty: never drawn, never hit.
class KRFinancialSegment : public KRChartSegment {
 public:
  std::string className() const override { return "KRFinancialSegment"; }

  // Data units: (slot x, value). Plain stores.
  const plat::cg::Point& high() const { return high_; }
  void setHigh(const plat::cg::Point& p) { high_ = p; }
  const plat::cg::Point& low() const { return low_; }
  void setLow(const plat::cg::Point& p) { low_ = p; }
  const plat::cg::Point& openStart() const { return openStart_; }
  void setOpenStart(const plat::cg::Point& p) { openStart_ = p; }
  const plat::cg::Point& openEnd() const { return openEnd_; }
  void setOpenEnd(const plat::cg::Point& p) { openEnd_ = p; }
  const plat::cg::Point& closeStart() const { return closeStart_; }
  void setCloseStart(const plat::cg::Point& p) { closeStart_ = p; }
  const plat::cg::Point& closeEnd() const { return closeEnd_; }
  void setCloseEnd(const plat::cg::Point& p) { closeEnd_ = p; }

  // Their layer points as the last draw computed them (in the animation
  // layer's space while the segment animates).
  const plat::cg::Point& highPoint() const { return highPoint_; }
  const plat::cg::Point& lowPoint() const { return lowPoint_; }
  const plat::cg::Point& openStartPoint() const { return openStartPoint_; }
  const plat::cg::Point& openEndPoint() const { return openEndPoint_; }
  const plat::cg::Point& closeStartPoint() const { return closeStartPoint_; }
  const plat::cg::Point& closeEndPoint() const { return closeEndPoint_; }

  // Converts the six ends, sets segmentBounds to the figure's box, then draws
  // or hands the figure to its animation layer. Nothing when empty or when an
  // end does not map to a finite point.
  void drawSegmentInContext(plat::cg::Context& context) override;
  // The three lines in the segment's colour at the series' lineWidth, when
  // the figure meets the series layer.
  void drawSegment(plat::cg::Context& context) override;
  // Each line has a box 30 points across it (minimum edges inside), as long as
  // the line; a hit answers the segment's position in its series' segments.
  std::int64_t hitTest(plat::cg::Point location) override;

 protected:
  // The series' transform of a data-unit point.
  plat::cg::Point layerPoint(const plat::cg::Point& p) const;
  // The segment's position in its series' segments; -1 when not listed.
  std::int64_t positionInSeries() const;
  // The figure meets the series layer's rectangle.
  bool meetsSeriesLayer() const;
  bool isSeriesTransposed() const;

 private:
  plat::cg::Point high_, low_, openStart_, openEnd_, closeStart_, closeEnd_;
  plat::cg::Point highPoint_, lowPoint_, openStartPoint_, openEndPoint_, closeStartPoint_,
      closeEndPoint_;
};

// The figure of one point of a candle series: a wick from the highest to the
// lowest value and a body across the whole slot between the open and the close
// value, filled with the segment's colour and bordered, inside its edge, in
// candleBorderColor at the series' borderWidth. A body of no height (or no
// width) is drawn as one line.
class KRCandleSegment : public KRFinancialSegment {
 public:
  std::string className() const override { return "KRCandleSegment"; }

  const plat::cg::ColorRef& candleBorderColor() const {
    settleSeriesColors();
    return candleBorderColor_;
  }
  void setCandleBorderColor(plat::cg::ColorRef color) { candleBorderColor_ = std::move(color); }

  // Body edges in layer points as last drawn (0 before the first draw).
  double left() const { return left_; }
  double right() const { return right_; }
  double top() const { return top_; }
  double bottom() const { return bottom_; }

  void drawSegment(plat::cg::Context& context) override;
  // Strictly inside the body as last drawn, or in the wick's band 30 points
  // across (the whole span between high and low).
  std::int64_t hitTest(plat::cg::Point location) override;

 private:
  plat::cg::ColorRef candleBorderColor_;
  double left_ = 0;
  double right_ = 0;
  double top_ = 0;
  double bottom_ = 0;
};

}  // namespace kr
