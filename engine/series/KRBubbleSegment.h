#pragma once

#include <cstdint>
#include <string>

#include "engine/series/KRChartSegment.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace kr {

// The mark of one bubble point: a filled and outlined circle whose radius the
// bubble series computed from the point's size. The point stays in data units;
// its centre is found at every draw and every hit test through the series'
// transform.
//
// Every field starts zeroed and no setter reports a change: the creating series
// sets them all and redraws itself when it changes them.
class KRBubbleSegment : public KRChartSegment {
 public:
  std::string className() const override { return "KRBubbleSegment"; }

  // The data point, in data units.
  double x() const { return x_; }
  void setX(double x) { x_ = x; }
  double y() const { return y_; }
  void setY(double y) { y_ = y; }
  // Points.
  double segmentRadius() const { return segmentRadius_; }
  void setSegmentRadius(double radius) { segmentRadius_ = radius; }
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width) { borderWidth_ = width; }
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color) { borderColor_ = std::move(color); }

  // The layer position of the point; the origin without a series.
  plat::cg::Point centerPoint() const;

  // Fills, then strokes, the circle inscribed in segmentBounds, unless the
  // segment is empty or that square misses the series layer's area.
  void drawSegment(plat::cg::Context& context) override;
  // The segment's position in its series' segments for a location (layer
  // points) inside the series layer's area and strictly closer to the centre
  // than the radius; else -1. A radius of 0 (or less) is never hit.
  std::int64_t hitTest(plat::cg::Point location) override;
  // segmentBounds becomes the circle's square around the centre; then the
  // segment draws, or attaches its animation layer framed to that square.
  void drawSegmentInContext(plat::cg::Context& context) override;

 private:
  double x_ = 0;
  double y_ = 0;
  double segmentRadius_ = 0;
  double borderWidth_ = 0;
  plat::cg::ColorRef borderColor_;
};

}  // namespace kr
