#pragma once

#include <cstdint>
#include <string>

#include "engine/series/KRChartSegment.h"

namespace kr {

// The rectangle of one data point of a column-like series (column, stacking
// column, range column). Its geometry stays in data units, two corners that
// are never ordered: (x1, y1) is the slot's start with the value end, (x2, y2)
// the slot's end with the base end. Every draw converts the corners through the
// series' transform into pixel edges; hit tests use the edges of the last draw.
//
// The border is stroked at twice its width and clipped to the rectangle, so it
// shows borderWidth points wide inside and the column never grows by it.
class KRColumnSegment : public KRChartSegment {
 public:
  std::string className() const override { return "KRColumnSegment"; }

  // Plain stores; the creating series copies its own border into every segment.
  double x1() const { return x1_; }
  void setX1(double value) { x1_ = value; }
  double y1() const { return y1_; }
  void setY1(double value) { y1_ = value; }
  double x2() const { return x2_; }
  void setX2(double value) { x2_ = value; }
  double y2() const { return y2_; }
  void setY2(double value) { y2_ = value; }
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width) { borderWidth_ = width; }
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color) { borderColor_ = std::move(color); }

  // Pixel edges of the last draw in the series layer's points (0 before it).
  // left/right are horizontal positions, top/bottom vertical ones.
  double left() const { return left_; }
  double right() const { return right_; }
  double top() const { return top_; }
  double bottom() const { return bottom_; }

  void drawSegment(plat::cg::Context& context) override;
  // The segment's position in its series' segments when the location lies
  // strictly inside the last drawn rectangle, else -1.
  std::int64_t hitTest(plat::cg::Point location) override;
  void drawSegmentInContext(plat::cg::Context& context) override;
  // In a draw of the whole series: a column narrower than a device pixel is gathered with its
  // neighbours in the pass (see KRSegmentDrawPass::gatherColumn).
  void drawSegmentInPass(plat::cg::Context& context, KRSegmentDrawPass& pass) override;

 protected:
  void setEdges(double left, double right, double top, double bottom);

 private:
  double x1_ = 0;
  double y1_ = 0;
  double x2_ = 0;
  double y2_ = 0;
  double borderWidth_ = 0;
  plat::cg::ColorRef borderColor_;
  double left_ = 0;
  double right_ = 0;
  double top_ = 0;
  double bottom_ = 0;
};

// Shared by the column and bar segments (same rules on their own edges).

// Fills and strokes the segment's bounds: fill with the segment colour at its
// alpha, border at twice the width clipped to the clip rectangle (while it
// animates with a clip rectangle set) or the bounds. The border is stroked only
// when top and bottom differ. Nothing reaches the context for non-finite bounds.
void KRDrawRectangleSegment(KRChartSegment& segment, plat::cg::Context& context,
                            const plat::cg::ColorRef& borderColor, double borderWidth, double top,
                            double bottom);
// The segment's position in its series' segments when the location lies
// strictly inside the rectangle of the edges, else -1.
std::int64_t KRRectangleSegmentHitTest(const KRChartSegment& segment, plat::cg::Point location,
                                       double left, double right, double top, double bottom);

}  // namespace kr
