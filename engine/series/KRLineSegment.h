#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/series/KRChartSegment.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Path;
}  // namespace plat::cg

namespace plat::ns {
class Array;
}  // namespace plat::ns

namespace kr {

// What a line or step-line segment reads from the series that owns it at every
// draw: the line width and the dash pattern. The line series and the polar and
// radar series implement it.
class KRLineSegmentOwner {
 public:
  virtual ~KRLineSegmentOwner() = default;
  // Points; a non-finite or negative width draws nothing.
  virtual double lineWidth() const = 0;
  // Dash lengths in points; none: a solid line.
  virtual const std::shared_ptr<const plat::ns::Array>& dashes() const = 0;
};

// One straight piece of a line: the stroke between two neighbouring points of a
// series. The ends are kept in data units (x of an indexed series: the point
// index) and mapped to layer points at every draw through the series'
// transform, so zoom and pan only redraw. A segment built for a missing value is
// empty and leaves a gap.
//
// Hit tests answer the data point at the segment's first end within a 30 x 30
// point box, and for the last segment of the series also its second end; the
// stroke between the points is not hit here (the series tests it).
class KRLineSegment : public KRChartSegment {
 public:
  // Every field zeroed; the creating series fills them.
  KRLineSegment() = default;
  ~KRLineSegment() override;

  std::string className() const override { return "KRLineSegment"; }

  double x1() const { return x1_; }
  void setX1(double v) { x1_ = v; }
  double y1() const { return y1_; }
  void setY1(double v) { y1_ = v; }
  double x2() const { return x2_; }
  void setX2(double v) { x2_ = v; }
  double y2() const { return y2_; }
  void setY2(double v) { y2_ = v; }
  // The static stroke's dash pattern; none: solid.
  const std::shared_ptr<const plat::ns::Array>& dashes() const { return strokeDashes(); }
  void setDashes(std::shared_ptr<const plat::ns::Array> dashes) {
    setStrokeDashes(std::move(dashes));
  }

  // Layer points of the ends (and the step corner) from the last draw.
  const plat::cg::Point& startPoint() const { return startPoint_; }
  void setStartPoint(const plat::cg::Point& p) { startPoint_ = p; }
  const plat::cg::Point& endPoint() const { return endPoint_; }
  void setEndPoint(const plat::cg::Point& p) { endPoint_ = p; }
  // The step corner (the origin until set). Only a step segment draws through it.
  const plat::cg::Point& midPoint() const;
  void setMidPoint(const plat::cg::Point& p);

  // Whether the segment turns through a step corner (the step-line kind).
  virtual bool isStep() const { return false; }

  // Strokes start to end in the segment's colour and the series' line width;
  // skipped when the span misses the layer area.
  void drawSegment(plat::cg::Context& context) override;
  // The point index hit at the location (layer points), or -1.
  std::int64_t hitTest(plat::cg::Point location) override;
  // Maps the ends (and corner) to layer points, then draws as the base does.
  void drawSegmentInContext(plat::cg::Context& context) override;
  // As drawSegmentInContext, with the series and its pen from the pass.
  void drawSegmentInPass(plat::cg::Context& context, KRSegmentDrawPass& pass) override;
  // The outline the animation layer shows, with the layer's stroke set up;
  // none unless the segment animates through its layer.
  std::shared_ptr<const plat::cg::Path> pathForSegment() override;

  // The location lies in the 30 x 30 box centred on the point (minimum edges
  // inside, maximum edges outside).
  static bool segmentPointHitTest(plat::cg::Point segmentPoint, plat::cg::Point location);

 protected:
  // Where a segment that turns through a step corner keeps the corner; none for a straight one,
  // so that a long line does not carry a corner per segment.
  virtual plat::cg::Point* stepCorner() const { return nullptr; }
  // The piece of the last draw in layer points: a move to the start, then
  // lines (through the step corner) to the end. False when an end is not
  // finite (nothing is added).
  virtual bool appendPieceToPath(plat::cg::Path& path) const;
  // The same piece as the context's current path.
  virtual bool addPieceToContext(plat::cg::Context& context) const;
  // Maps the ends (and the step corner) to layer points through the series' transform.
  virtual void placeInLayer(const KRSeries& owner);
  // Strokes the piece from the last placing, skipped when it misses the layer area.
  virtual void drawPiece(plat::cg::Context& context, KRSegmentDrawPass& pass);
  // Strokes the piece in the segment's colour with the series' width and the segment's dashes,
  // handing the context only what differs from what it holds: neighbouring segments share them.
  void strokePiece(plat::cg::Context& context, KRSegmentDrawPass& pass);
  // The owner's width and dashes; 0 and none without an owner.
  double ownerLineWidth() const;
  std::shared_ptr<const plat::ns::Array> ownerDashes() const;
  // The owning series' transform of a data pair.
  plat::cg::Point transform(double x, double y) const;

 private:
  template <class Sink>
  bool addPiece(Sink& sink) const;

  double x1_ = 0;
  double y1_ = 0;
  double x2_ = 0;
  double y2_ = 0;
  plat::cg::Point startPoint_;
  plat::cg::Point endPoint_;
};

}  // namespace kr
