/*
 * Strokes the piece between two data pairs and answers touches on its ends. A draw first maps the
 * data to layer points in placeInLayer; drawPiece works from those stored points, so placing has
 * to come first. drawPiece drops a piece that misses the layer, offers a straight one to the pass
 * for gathering, and otherwise strokes it through strokePiece. The animated route builds its
 * outline from the same stored points in pathForSegment, while hit tests map the data afresh.
 */
#include "engine/series/KRLineSegment.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KRSegmentDrawPass.h"
#include "engine/series/KRSeries.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"

namespace kr {

namespace {

bool lineSegmentFinitePoint(const plat::cg::Point& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// The half side of the box a touch must fall into around a point.
constexpr double kLineSegmentHitHalfBox = 15;

}  // namespace

namespace {

// The corners given to straight segments. Only a step segment draws through its corner, but the
// corner is a plain store on every line segment: a straight one keeps what it is given here, so
// that a long line does not carry a corner per segment. Segments live on the main thread.
std::unordered_map<const KRLineSegment*, plat::cg::Point>& straightCorners() {
  static std::unordered_map<const KRLineSegment*, plat::cg::Point> corners;
  return corners;
}

}  // namespace

// The table is keyed by address, so an entry left behind would hand its corner to a later segment
// allocated at the same place.
KRLineSegment::~KRLineSegment() {
  if (auto& corners = straightCorners(); !corners.empty()) corners.erase(this);
}

// Looks in the segment's own corner storage, then in the table, and falls back to a shared origin
// point. A reference into the table survives its growth, since unordered_map does not move its
// elements.
const plat::cg::Point& KRLineSegment::midPoint() const {
  static const plat::cg::Point none;
  if (const plat::cg::Point* corner = stepCorner()) return *corner;
  const auto& corners = straightCorners();
  if (corners.empty()) return none;
  const auto it = corners.find(this);
  return it == corners.end() ? none : it->second;
}

void KRLineSegment::setMidPoint(const plat::cg::Point& p) {
  if (plat::cg::Point* corner = stepCorner())
    *corner = p;
  else
    straightCorners()[this] = p;
}

double KRLineSegment::ownerLineWidth() const {
  auto owner = series();
  const auto* source = dynamic_cast<const KRLineSegmentOwner*>(owner.get());
  return source ? source->lineWidth() : 0;
}

std::shared_ptr<const plat::ns::Array> KRLineSegment::ownerDashes() const {
  auto owner = series();
  const auto* source = dynamic_cast<const KRLineSegmentOwner*>(owner.get());
  return source ? source->dashes() : nullptr;
}

plat::cg::Point KRLineSegment::transform(double x, double y) const {
  auto owner = series();
  if (!owner) return {};
  return owner->transformVisiblePointForXValueAndYValue(x, y);
}

// The corner takes the x of the second end and the y of the first: from (1, 10) to (2, 30) the
// line turns at (2, 10). Straight segments skip the store, which keeps them out of the corner
// table.
void KRLineSegment::placeInLayer(const KRSeries& owner) {
  startPoint_ = owner.transformVisiblePointForXValueAndYValue(x1_, y1_);
  endPoint_ = owner.transformVisiblePointForXValueAndYValue(x2_, y2_);
  if (isStep()) setMidPoint(owner.transformVisiblePointForXValueAndYValue(x2_, y1_));
}

void KRLineSegment::drawSegmentInContext(plat::cg::Context& context) {
  if (isEmpty()) return;
  auto owner = series();
  if (!owner) return;
  placeInLayer(*owner);
  KRChartSegment::drawSegmentInContext(context);
}

void KRLineSegment::drawSegmentInPass(plat::cg::Context& context, KRSegmentDrawPass& pass) {
  if (isEmpty()) return;
  placeInLayer(pass.series());
  setSegmentBounds(pass.surfaceBounds());
  // An animated segment is shown by its own layer, so it leaves before drawPiece and adds nothing
  // to the gathered line.
  if (enableAnimation() && !pass.drawsStill()) {
    addSegmentShapeLayerWithFrameAndSegmentContext(segmentBounds(), context);
    return;
  }
  drawPiece(context, pass);
}

// Uses the points of the last placing and a pass made for this one segment. drawPiece may only
// have gathered the piece, so strokeGatheredLine has to follow to bring it onto the context.
void KRLineSegment::drawSegment(plat::cg::Context& context) {
  if (isEmpty()) return;
  auto owner = series();
  if (!owner) return;
  KRSegmentDrawPass pass(*owner);
  drawPiece(context, pass);
  pass.strokeGatheredLine(context);
}

void KRLineSegment::drawPiece(plat::cg::Context& context, KRSegmentDrawPass& pass) {
  if (!lineSegmentFinitePoint(startPoint_) || !lineSegmentFinitePoint(endPoint_)) return;
  // The second end may lie left of or above the first: ends (50, 80) and (20, 10) give negative
  // sides until standardized into a 30 by 70 box at (20, 10).
  const plat::cg::Rect span =
      plat::cg::Rect{startPoint_.x, startPoint_.y, endPoint_.x - startPoint_.x,
                     endPoint_.y - startPoint_.y}
          .standardized();
  const plat::cg::Size& size = pass.layerSize();
  if (!span.intersects(plat::cg::Rect{0, 0, size.width, size.height})) return;
  if (!isStep()) {
    const double width = pass.lineWidth();
    const plat::cg::ColorRef& color = pass.colorWithAlpha(*this);
    // A piece the pass takes is finished here; a refused one falls through to strokePiece. Step
    // segments are kept out because a gathered piece carries two ends and no corner.
    if (std::isfinite(width) && width > 0 && color &&
        pass.gatherLinePiece(context, startPoint_, endPoint_, color, width,
                             pass.dashLengths(dashes()).empty())) {
      return;
    }
  }
  strokePiece(context, pass);
}

void KRLineSegment::strokePiece(plat::cg::Context& context, KRSegmentDrawPass& pass) {
  const double width = pass.lineWidth();
  if (!std::isfinite(width) || width <= 0) return;
  const plat::cg::ColorRef& color = pass.colorWithAlpha(*this);
  if (!color) return;
  context.beginPath();
  if (!addPieceToContext(context)) return;
  if (context.strokeColor() != color) context.setStrokeColor(color);
  if (context.lineWidth() != width) context.setLineWidth(width);
  const std::span<const double> lengths = pass.dashLengths(dashes());
  // The phase is compared too, because an equal pattern with a leftover phase would start its
  // dashes elsewhere.
  if (context.lineDashPhase() != 0 || !std::ranges::equal(context.lineDash(), lengths)) {
    context.setLineDash(0, lengths);
  }
  context.strokePath();
}

// Into a path or straight into the context's current path alike.
template <class Sink>
bool KRLineSegment::addPiece(Sink& sink) const {
  if (!lineSegmentFinitePoint(startPoint_) || !lineSegmentFinitePoint(endPoint_)) return false;
  sink.moveTo(startPoint_);
  if (isStep() && lineSegmentFinitePoint(midPoint())) sink.lineTo(midPoint());
  sink.lineTo(endPoint_);
  return true;
}

bool KRLineSegment::appendPieceToPath(plat::cg::Path& path) const {
  return addPiece(path);
}

bool KRLineSegment::addPieceToContext(plat::cg::Context& context) const {
  return addPiece(context);
}

std::int64_t KRLineSegment::hitTest(plat::cg::Point location) {
  auto owner = series();
  if (!owner) return -1;
  const auto& segments = owner->segments();
  std::int64_t position = -1;
  // Segments usually sit at their own index; search only when they do not.
  if (index() >= 0 && static_cast<std::size_t>(index()) < segments.size() &&
      segments[static_cast<std::size_t>(index())].get() == this) {
    position = index();
  }
  for (std::size_t i = 0; position < 0 && i < segments.size(); ++i) {
    if (segments[i].get() == this) {
      position = static_cast<std::int64_t>(i);
      break;
    }
  }
  if (position < 0) return -1;
  const plat::cg::Point p1 = owner->transformVisiblePointForXValueAndYValue(x1_, y1_);
  if (segmentPointHitTest(p1, location)) return position;
  // Segment i starts at point i, so only the last can answer for the final point: of 3 segments
  // over 4 points, segment 2 answers 2 at its first end and 3 at its second.
  if (position == static_cast<std::int64_t>(segments.size()) - 1) {
    const plat::cg::Point p2 = owner->transformVisiblePointForXValueAndYValue(x2_, y2_);
    if (segmentPointHitTest(p2, location)) return position + 1;
  }
  return -1;
}

bool KRLineSegment::segmentPointHitTest(plat::cg::Point segmentPoint, plat::cg::Point location) {
  if (!lineSegmentFinitePoint(segmentPoint) || !lineSegmentFinitePoint(location)) return false;
  // A point at (100, 50) takes x from 85 up to but not including 115, and y from 35 up to but not
  // including 65.
  const double minX = segmentPoint.x - kLineSegmentHitHalfBox;
  const double minY = segmentPoint.y - kLineSegmentHitHalfBox;
  const double side = 2 * kLineSegmentHitHalfBox;
  return location.x >= minX && location.x < minX + side && location.y >= minY &&
         location.y < minY + side;
}

// Needs the ends placed already. The pen goes to the layer because a path holds only geometry, and
// the clear fill keeps the area inside a step's bend unpainted. With an end that is not finite the
// answer is an empty path, not null.
std::shared_ptr<const plat::cg::Path> KRLineSegment::pathForSegment() {
  const auto& layer = actualAnimationLayer();
  if (!enableAnimation() || !layer) return nullptr;
  auto path = std::make_shared<plat::cg::Path>();
  appendPieceToPath(*path);
  layer->setStrokeColor(getColorWithAlpha(color()));
  const double width = ownerLineWidth();
  layer->setLineWidth(std::isfinite(width) && width > 0 ? width : 0);
  std::vector<double> pattern;
  if (auto dashes = ownerDashes()) {
    for (const plat::ns::Value& v : *dashes)
      pattern.push_back(v.doubleValue());
  }
  layer->setLineDashPattern(std::move(pattern));
  layer->setFillColor(plat::cg::Color::clearColor());
  return path;
}

}  // namespace kr
