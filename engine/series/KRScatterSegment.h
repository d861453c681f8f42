#pragma once

#include <cstdint>
#include <string>

#include "engine/series/KRChartSegment.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace kr {

// The mark of one scatter point: a filled and outlined ellipse of a fixed size
// in points, centred on the point's layer position. The point stays in data
// units; its centre is found at every draw and every hit test through the
// series' transform, so zooming and panning only redraw.
//
// Every field starts zeroed and no setter reports a change: the creating series
// sets them all and redraws itself when it changes them.
class KRScatterSegment : public KRChartSegment {
 public:
  std::string className() const override { return "KRScatterSegment"; }

  // The data point, in data units.
  double x() const { return x_; }
  void setX(double x) { x_ = x; }
  double y() const { return y_; }
  void setY(double y) { y_ = y; }
  // The ellipse's size in points.
  double scatterWidth() const { return scatterWidth_; }
  void setScatterWidth(double width) { scatterWidth_ = width; }
  double scatterHeight() const { return scatterHeight_; }
  void setScatterHeight(double height) { scatterHeight_ = height; }
  // The outline; centred on the ellipse's edge, half of it outside.
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width) { borderWidth_ = width; }
  const plat::cg::ColorRef& borderColor() const { return borderColor_; }
  void setBorderColor(plat::cg::ColorRef color) { borderColor_ = std::move(color); }

  // The layer position of the point (the series' transform); the origin
  // without a series.
  plat::cg::Point centerPoint() const;

  // Fills, then strokes, the ellipse inscribed in segmentBounds, unless that
  // rectangle misses the series layer.
  void drawSegment(plat::cg::Context& context) override;
  // The segment's position in its series' segments for a location (layer
  // points) inside the series layer and inside the ellipse, outline curve
  // included; else -1. An empty segment, or an ellipse of zero width or height,
  // is never hit. The border plays no part.
  std::int64_t hitTest(plat::cg::Point location) override;
  // segmentBounds becomes the ellipse's rectangle around the centre; then the
  // segment draws, or attaches its animation layer framed to that rectangle so
  // that the mark grows about its centre.
  void drawSegmentInContext(plat::cg::Context& context) override;

 private:
  double x_ = 0;
  double y_ = 0;
  double scatterWidth_ = 0;
  double scatterHeight_ = 0;
  double borderWidth_ = 0;
  plat::cg::ColorRef borderColor_;
};

// The segment's position in the series' segments list, or -1 when the series
// no longer lists it. Shared by the marks that answer hit tests by position.
std::int64_t KRSegmentPositionInSeries(const KRChartSegment& segment, const KRSeries& series);

// Fills the ellipse in the rectangle, then strokes it once with the border. A
// border of no width (or one that is not a number) leaves only the fill, where a
// zero-width stroke would paint a hairline. Shared by the scatter and bubble
// marks.
void KRFillAndStrokeMarkEllipse(plat::cg::Context& context, const plat::cg::Rect& rect,
                                const plat::cg::ColorRef& fill, const plat::cg::ColorRef& stroke,
                                double borderWidth);

}  // namespace kr
