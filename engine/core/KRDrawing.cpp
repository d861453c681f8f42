/*
 * Draws the engine's small shapes and prepares what they are painted with. A shape function turns
 * its rectangle into a Box of reference lines, then hands paintShape a builder that adds the path;
 * paintShape alone sets colours and width, paints, and restores the context. The polar and radar
 * icons reuse the ellipse and pentagon functions instead. The rest stands apart from that path: a
 * contrast colour, dash patterns, an unanimated layer frame, and the thinning of long polylines to
 * what device pixels can show.
 */
#include "engine/core/KRDrawing.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/animation/Layer.h"
#include "platform/animation/Transaction.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/Context.h"

namespace kr {

using plat::cg::ColorRef;
using plat::cg::Context;
using plat::cg::DrawingMode;
using plat::cg::Point;
using plat::cg::Rect;

namespace {

// The rectangle's reference lines, read from the standardised rectangle.
struct Box {
  double x, y, w, h;
  // Edges and centre lines; y points down, so minY is the top. A rectangle at (0, 0) of 20 by 10
  // gives midX 10, maxX 20, midY 5 and maxY 10.
  double minX, midX, maxX, minY, midY, maxY;

  explicit Box(const Rect& r) {
    // Standardising first keeps w and h from being negative, so the fractions taken of them below
    // point inwards from the min edges and outwards from the centre.
    const Rect s = r.standardized();
    x = s.origin.x;
    y = s.origin.y;
    w = s.size.width;
    h = s.size.height;
    minX = x;
    midX = x + w / 2;
    maxX = x + w;
    minY = y;
    midY = y + h / 2;
    maxY = y + h;
  }
};

// The two differ in what an unusable line width leaves: FillAndStroke still fills, StrokeOnly
// paints nothing.
enum class Paint { FillAndStroke, StrokeOnly };

// NaN and the infinities fail the finite test; 0 passes and counts as a stroke.
bool usableWidth(float width) {
  return std::isfinite(width) && width >= 0;
}

// Builds the path with `build` and paints it inside a saved graphics state.
template <class Build>
void paintShape(Context& context, const ColorRef& fill, const ColorRef& stroke, float lineWidth,
                Paint paint, Build build) {
  // The save comes before any colour or width is set, so the matching restore undoes them all. The
  // new path keeps points already in the context out of this shape.
  context.save();
  context.beginPath();
  build(context);
  context.setFillColor(fill);
  context.setStrokeColor(stroke);
  const bool strokes = usableWidth(lineWidth);
  // An unusable width is never handed to the context; the branches below then leave the stroke
  // out.
  if (strokes) context.setLineWidth(lineWidth);
  if (paint == Paint::StrokeOnly) {
    if (strokes) context.strokePath();
  } else if (strokes) {
    // One call fills and strokes the same path, so the builder runs only once.
    context.drawPath(DrawingMode::FillStroke);
  } else {
    context.fillPath();
  }
  context.beginPath();  // whatever was not painted goes
  context.restore();
}

// A closed polygon through the points in order.
void addPolygon(Context& context, std::initializer_list<Point> points) {
  // The first point opens a subpath with moveTo and the others extend it. The callers pass three
  // or more points.
  bool first = true;
  for (const Point& p : points) {
    if (first) {
      context.moveTo(p);
      first = false;
    } else {
      context.lineTo(p);
    }
  }
  // Closing draws the last edge back to the first point, so callers don't repeat that point.
  context.closePath();
}

// An open polyline.
void addPolyline(Context& context, std::initializer_list<Point> points) {
  // Each call starts a new subpath and leaves its end as the current point. Callers rely on both:
  // some go on with lineTo or a curve from there, others call again for a separate line.
  bool first = true;
  for (const Point& p : points) {
    if (first) {
      context.moveTo(p);
      first = false;
    } else {
      context.lineTo(p);
    }
  }
}

void polygonShape(Context& context, const ColorRef& fill, const ColorRef& stroke, float lineWidth,
                  std::initializer_list<Point> points) {
  // The points are captured by reference, which holds because paintShape runs the builder before
  // it returns, while the caller's list still exists.
  paintShape(context, fill, stroke, lineWidth, Paint::FillAndStroke,
             [&](Context& c) { addPolygon(c, points); });
}

// Narrows a coordinate to single precision; the rounded rectangle passes its points through it.
float roundToFloat(double v) {
  return static_cast<float>(v);
}

// The step line glyph's points, shared by the step line and step area glyphs.
void addStepLine(Context& c, const Box& b) {
  // The vertical offsets are fifths of the width, like the horizontal ones are fractions of it. A
  // 30 by 30 rectangle at the origin gives (0, 15), (10, 15), (10, 6), (20, 6), (20, 24) and (45,
  // 24), the last one beyond the right edge.
  addPolyline(c, {{b.minX, b.midY},
                  {b.minX + b.w / 3, b.midY},
                  {b.minX + b.w / 3, b.minY + b.w / 5},
                  {b.maxX - b.w / 3, b.minY + b.w / 5},
                  {b.maxX - b.w / 3, b.maxY - b.w / 5},
                  {b.maxX + b.w / 2, b.maxY - b.w / 5}});
}

void addSpline(Context& c, const Box& b) {
  // Runs from low on the left to high on the right, with the control points above the top and
  // below the bottom to bend it into a wave. For 20 by 20 at the origin: from (0, 15), controls
  // (5, -5) and (15, 25), to (20, 5).
  c.moveTo(b.minX, b.midY + b.h / 4);
  c.curveTo({b.minX + b.w / 4, b.minY - b.h / 4}, {b.midX + b.w / 4, b.maxY + b.h / 4},
            {b.maxX, b.midY - b.h / 4});
}

}  // namespace

// --- Marker shapes ------------------------------------------------------------------------------

void KRDrawRectangle(Context& context, const ColorRef& fill, const ColorRef& stroke,
                     const Rect& rect, float lineWidth) {
  const Box b(rect);
  paintShape(context, fill, stroke, lineWidth, Paint::FillAndStroke, [&](Context& c) {
    c.addRect({b.x, b.y, b.w, b.h});
  });
}

void KRDrawEllipse(Context& context, const ColorRef& fill, const ColorRef& stroke, const Rect& rect,
                   float lineWidth) {
  const Box b(rect);
  paintShape(context, fill, stroke, lineWidth, Paint::FillAndStroke, [&](Context& c) {
    c.addEllipseInRect({b.x, b.y, b.w, b.h});
  });
}

void KRDrawTriangle(Context& context, const ColorRef& fill, const ColorRef& stroke,
                    const Rect& rect, float lineWidth) {
  const Box b(rect);
  // Base along the bottom edge, apex at the middle of the top edge.
  polygonShape(context, fill, stroke, lineWidth,
               {{b.minX, b.maxY}, {b.midX, b.minY}, {b.maxX, b.maxY}});
}

void KRDrawInvertedTriangle(Context& context, const ColorRef& fill, const ColorRef& stroke,
                            const Rect& rect, float lineWidth) {
  const Box b(rect);
  // The same triangle turned over: base on top, apex at the middle of the bottom edge.
  polygonShape(context, fill, stroke, lineWidth,
               {{b.minX, b.minY}, {b.maxX, b.minY}, {b.midX, b.maxY}});
}

void KRDrawDiamond(Context& context, const ColorRef& fill, const ColorRef& stroke, const Rect& rect,
                   float lineWidth) {
  const Box b(rect);
  // The corners are the midpoints of the four edges, taken from the top one clockwise on screen.
  polygonShape(context, fill, stroke, lineWidth,
               {{b.midX, b.minY}, {b.maxX, b.midY}, {b.midX, b.maxY}, {b.minX, b.midY}});
}

void KRDrawPlus(Context& context, const ColorRef& fill, const ColorRef& stroke, const Rect& rect,
                float lineWidth) {
  const Box b(rect);
  // Half the thickness of each arm, so an arm is two fifths of the side. In a 10 by 10 rectangle
  // at the origin a and c are 2: the upright arm spans x 3 to 7, the level one y 3 to 7.
  const double a = b.w / 5;
  const double c = b.h / 5;
  polygonShape(context, fill, stroke, lineWidth,
               {{b.midX + a, b.minY},
                {b.midX + a, b.midY - c},
                {b.maxX, b.midY - c},
                {b.maxX, b.midY + c},
                {b.midX + a, b.midY + c},
                {b.midX + a, b.maxY},
                {b.midX - a, b.maxY},
                {b.midX - a, b.midY + c},
                {b.minX, b.midY + c},
                {b.minX, b.midY - c},
                {b.midX - a, b.midY - c},
                {b.midX - a, b.minY}});
}

void KRDrawCross(Context& context, const ColorRef& fill, const ColorRef& stroke, const Rect& rect,
                 float lineWidth) {
  const Box b(rect);
  // Here a and c cut the corners and set the notches between the arms. In a 10 by 10 rectangle at
  // the origin the top right arm ends at (8, 0) and (10, 2), and the notches lie at (7, 5), (5,
  // 7), (3, 5) and (5, 3).
  const double a = b.w / 5;
  const double c = b.h / 5;
  polygonShape(context, fill, stroke, lineWidth,
               {{b.maxX - a, b.minY},
                {b.maxX, b.minY + c},
                {b.midX + a, b.midY},
                {b.maxX, b.maxY - c},
                {b.maxX - a, b.maxY},
                {b.midX, b.midY + c},
                {b.minX + a, b.maxY},
                {b.minX, b.maxY - c},
                {b.midX - a, b.midY},
                {b.minX, b.minY + c},
                {b.minX + a, b.minY},
                {b.midX, b.midY - c}});
}

void KRDrawHorizontalLine(Context& context, const ColorRef& fill, const ColorRef& stroke,
                          const Rect& rect, float lineWidth) {
  const Box b(rect);
  // Not a single line but a band two fifths of the height thick, so it takes the fill colour too:
  // y 3 to 7 in a rectangle 10 high.
  polygonShape(context, fill, stroke, lineWidth,
               {{b.minX, b.midY - b.h / 5},
                {b.maxX, b.midY - b.h / 5},
                {b.maxX, b.midY + b.h / 5},
                {b.minX, b.midY + b.h / 5}});
}

void KRDrawVerticalLine(Context& context, const ColorRef& fill, const ColorRef& stroke,
                        const Rect& rect, float lineWidth) {
  const Box b(rect);
  // The upright counterpart, a band two fifths of the width: x 3 to 7 in a rectangle 10 wide.
  polygonShape(context, fill, stroke, lineWidth,
               {{b.midX + b.w / 5, b.minY},
                {b.midX + b.w / 5, b.maxY},
                {b.midX - b.w / 5, b.maxY},
                {b.midX - b.w / 5, b.minY}});
}

void KRDrawPentagon(Context& context, const ColorRef& fill, const ColorRef& stroke,
                    const Rect& rect, float lineWidth) {
  const Box b(rect);
  // Not a regular pentagon: the shoulders sit a third of the way down and the base is inset by a
  // fifth on both sides. For 15 by 15 at the origin the shoulders are at y 5 and the base runs
  // from x 3 to 12.
  polygonShape(context, fill, stroke, lineWidth,
               {{b.midX, b.minY},
                {b.maxX, b.minY + b.h / 3},
                {b.maxX - b.w / 5, b.maxY},
                {b.minX + b.w / 5, b.maxY},
                {b.minX, b.minY + b.h / 3}});
}

void KRDrawHexagon(Context& context, const ColorRef& fill, const ColorRef& stroke, const Rect& rect,
                   float lineWidth) {
  const Box b(rect);
  // Points at the top and bottom, with upright sides between the quarter heights, y 5 to 15 in a
  // rectangle 20 high.
  polygonShape(context, fill, stroke, lineWidth,
               {{b.midX, b.minY},
                {b.maxX, b.minY + b.h / 4},
                {b.maxX, b.maxY - b.h / 4},
                {b.midX, b.maxY},
                {b.minX, b.maxY - b.h / 4},
                {b.minX, b.minY + b.h / 4}});
}

void KRDrawRoundedRect(Context& context, const ColorRef& fill, const ColorRef& stroke,
                       const std::shared_ptr<const plat::ns::Array>& dashes, const Rect& rect,
                       float cornerRadius, float lineWidth) {
  const Box b(rect);
  // The dashes are set before paintShape makes its own save, so its restore would bring them back.
  // This outer pair is what removes them from the caller's context.
  context.save();
  KRSetLineDash(context, dashes);
  paintShape(context, fill, stroke, lineWidth, Paint::FillAndStroke, [&](Context& c) {
    // Written as a negated comparison so that a NaN radius also takes the plain rectangle.
    if (!(cornerRadius >= 1)) {
      c.addRect({b.x, b.y, b.w, b.h});
      return;
    }
    const double r = cornerRadius;
    auto p = [](double x, double y) { return Point(roundToFloat(x), roundToFloat(y)); };
    // Starts on the left edge just below the top left corner and goes round clockwise on screen.
    // Each arc takes the true corner and the point where the next edge begins: with radius 3 on a
    // 10 by 10 rectangle at the origin, from (0, 3) round (0, 0) to (3, 0), then a line to (7, 0).
    c.moveTo(p(b.x, b.y + r));
    c.addArcTo(p(b.x, b.y), p(b.x + r, b.y), r);
    c.lineTo(p(b.x + b.w - r, b.y));
    c.addArcTo(p(b.x + b.w, b.y), p(b.x + b.w, b.y + r), r);
    c.lineTo(p(b.x + b.w, b.y + b.h - r));
    c.addArcTo(p(b.x + b.w, b.y + b.h), p(b.x + b.w - r, b.y + b.h), r);
    c.lineTo(p(b.x + r, b.y + b.h));
    c.addArcTo(p(b.x, b.y + b.h), p(b.x, b.y + b.h - r), r);
    c.lineTo(p(b.x, b.y + r));
    c.closePath();
  });
  context.restore();
}

// --- Legend glyphs -------------------------------------------------------------------------------

void KRDrawLineIcon(Context& context, const ColorRef& fill, const ColorRef&, const Rect& rect,
                    float) {
  const Box b(rect);
  // The fill colour is passed as the stroke colour too, since only the stroke shows.
  paintShape(context, fill, fill, 1, Paint::StrokeOnly, [&](Context& c) {
    addPolyline(c, {{b.minX, b.midY},
                    {b.minX + b.w / 3, b.midY},
                    {b.maxX - b.w / 3, b.minY},
                    {b.maxX, b.maxY}});
  });
}

void KRDrawStepLineIcon(Context& context, const ColorRef& fill, const ColorRef&, const Rect& rect,
                        float) {
  const Box b(rect);
  // The open step line is stroked but not filled; filling would join its ends and colour the area
  // between.
  paintShape(context, fill, fill, 1, Paint::StrokeOnly, [&](Context& c) { addStepLine(c, b); });
}

void KRDrawStepAreaIcon(Context& context, const ColorRef& fill, const ColorRef&, const Rect& rect,
                        float) {
  const Box b(rect);
  paintShape(context, fill, fill, 1, Paint::FillAndStroke, [&](Context& c) {
    addStepLine(c, b);
    // From the step line's last point the outline drops to the bottom right corner, follows the
    // bottom edge and returns to the start, which gives the fill its area.
    c.lineTo(b.maxX, b.maxY);
    c.lineTo(b.minX, b.maxY);
    c.lineTo(b.minX, b.midY);
  });
}

void KRDrawSplineIcon(Context& context, const ColorRef& fill, const ColorRef&, const Rect& rect,
                      float) {
  const Box b(rect);
  // Strokes the bare curve; the spline area icon adds a base to the same curve.
  paintShape(context, fill, fill, 1, Paint::StrokeOnly, [&](Context& c) { addSpline(c, b); });
}

void KRDrawAreaIcon(Context& context, const ColorRef& fill, const ColorRef& stroke,
                    const Rect& rect, float lineWidth) {
  const Box b(rect);
  paintShape(context, fill, stroke, lineWidth, Paint::FillAndStroke, [&](Context& c) {
    // The last point repeats the first, so the left edge is stroked as well without closing the
    // path.
    addPolyline(c, {{b.minX, b.midY},
                    {b.minX + b.w / 3, b.minY},
                    {b.maxX - b.w / 3, b.maxY - b.h / 3},
                    {b.maxX, b.minY + b.h / 3},
                    {b.maxX, b.maxY},
                    {b.minX, b.maxY},
                    {b.minX, b.midY}});
  });
}

void KRDrawSplineAreaIcon(Context& context, const ColorRef& fill, const ColorRef&, const Rect& rect,
                          float) {
  const Box b(rect);
  paintShape(context, fill, fill, 1, Paint::FillAndStroke, [&](Context& c) {
    addSpline(c, b);
    // Continues from the curve's end on the right edge, down and along the bottom, then up the
    // left edge to midY, a quarter of the height above the curve's start.
    c.lineTo(b.maxX, b.maxY);
    c.lineTo(b.minX, b.maxY);
    c.lineTo(b.minX, b.midY);
  });
}

void KRDrawPieIcon(Context& context, const ColorRef& fill, const ColorRef&, const Rect& rect,
                   float) {
  const Box b(rect);
  // Width 0 still counts as a stroke, the thinnest one, so the outline stays a hairline at any
  // icon size.
  paintShape(context, fill, fill, 0, Paint::FillAndStroke, [&](Context& c) {
    addPolyline(c, {{b.minX, b.midY - b.h / 4}, {b.midX, b.maxY}, {b.maxX, b.midY - b.h / 4}});
    // The rim arches from the right corner back to the left. Its control point lies above the
    // rectangle, but the curve only touches the top edge: for 20 by 20 at the origin the ends are
    // at y 5, the control at y -5 and the peak at y 0.
    c.quadCurveTo({b.midX, b.minY - b.h / 4}, {b.minX, b.midY - b.h / 4});
  });
}

void KRDrawDoughnutIcon(Context& context, const ColorRef& fill, const ColorRef&, const Rect& rect,
                        float) {
  const Box b(rect);
  paintShape(context, fill, fill, 0, Paint::FillAndStroke, [&](Context& c) {
    addPolyline(c, {{b.minX, b.midY - b.h / 4}, {b.midX - b.w / 4, b.maxY}});
    // The inner rim: a shallow arch between the two lower corners. For 20 by 20 at the origin it
    // runs from (5, 20) to (15, 20) with its control at (10, 15), so it peaks at y 17.5. The outer
    // rim below is the same curve as the pie icon's.
    c.quadCurveTo({b.midX, b.midY + b.h / 4}, {b.midX + b.w / 4, b.maxY});
    c.lineTo(b.maxX, b.midY - b.h / 4);
    c.quadCurveTo({b.midX, b.minY - b.h / 4}, {b.minX, b.midY - b.h / 4});
  });
}

void KRDrawCandleIcon(Context& context, const ColorRef& fill, const ColorRef&, const Rect& rect,
                      float) {
  const Box b(rect);
  paintShape(context, fill, fill, 1, Paint::FillAndStroke, [&](Context& c) {
    // The upper wick and the body in one stroke: down to the body's top edge, round the body and
    // back to the middle. In a rectangle 20 high the body covers y 5 to 15.
    addPolyline(c, {{b.midX, b.minY},
                    {b.midX, b.minY + b.h / 4},
                    {b.maxX, b.minY + b.h / 4},
                    {b.maxX, b.maxY - b.h / 4},
                    {b.minX, b.maxY - b.h / 4},
                    {b.minX, b.minY + b.h / 4},
                    {b.midX, b.minY + b.h / 4}});
    // A second line runs through the body from a quarter height above the rectangle to its bottom
    // edge, y -5 to 20 in the same example.
    addPolyline(c, {{b.midX, b.minY - b.h / 4}, {b.midX, b.maxY}});
  });
}

void KRDrawOHLCIcon(Context& context, const ColorRef& fill, const ColorRef&, const Rect& rect,
                    float) {
  const Box b(rect);
  paintShape(context, fill, fill, 1, Paint::FillAndStroke, [&](Context& c) {
    // Three separate lines: the upright, a tick to the right at mid height and a tick to the left
    // at the bottom. A straight line encloses no area, so only the stroke shows.
    addPolyline(c, {{b.midX, b.minY}, {b.midX, b.maxY}});
    addPolyline(c, {{b.midX, b.midY}, {b.maxX, b.midY}});
    addPolyline(c, {{b.minX, b.maxY}, {b.midX, b.maxY}});
  });
}

void KRDrawPolarIcon(Context& context, const ColorRef& fill, const ColorRef&, const Rect& rect,
                     float) {
  const Box b(rect);
  // The inset leaves room for the half of the width 1 stroke that falls outside the path. The max
  // stops a rectangle narrower than 2 from giving a negative size, which the ellipse's Box would
  // turn around and draw to the other side.
  KRDrawEllipse(context, plat::cg::Color::clearColor(), fill,
                {b.x + 1, b.y + 1, std::max(0.0, b.w - 2), std::max(0.0, b.h - 2)}, 1);
}

void KRDrawRadarIcon(Context& context, const ColorRef& fill, const ColorRef&, const Rect& rect,
                     float) {
  const Box b(rect);
  // Inset and clamped as for the polar icon, with the pentagon as outline.
  KRDrawPentagon(context, plat::cg::Color::clearColor(), fill,
                 {b.x + 1, b.y + 1, std::max(0.0, b.w - 2), std::max(0.0, b.h - 2)}, 1);
}

// --- Thumb glyphs --------------------------------------------------------------------------------

void KRDrawThumbGrip(Context& context, const ColorRef& fill, const ColorRef& stroke,
                     const Rect& rect, float lineWidth) {
  const Box b(rect);
  const double x = b.x, y = b.y, w = b.w, h = b.h;
  paintShape(context, fill, stroke, lineWidth, Paint::FillAndStroke, [&](Context& c) {
    // The corners are curves over a fixed 4 units, with the true corner as control point, so they
    // don't scale with the rectangle.
    c.moveTo(x + 4, y);
    c.lineTo(x + w - 4, y);
    c.quadCurveTo({x + w, y}, {x + w, y + 4});
    c.lineTo(x + w, y + h - 4);
    c.quadCurveTo({x + w, y + h}, {x + w - 4, y + h});
    c.lineTo(x + 4, y + h);
    c.quadCurveTo({x, y + h}, {x, y + h - 4});
    c.lineTo(x, y + 4);
    c.quadCurveTo({x, y}, {x + 4, y});
    // Two upright grip lines, a fifth of the width either side of the centre and 6 units short of
    // the top and bottom. In a 20 by 30 rectangle at the origin they stand at x 6 and 14, from y
    // 24 to 6.
    for (double gx : {x + w / 2 - w / 5, x + w / 2 + w / 5}) {
      c.moveTo(gx, y + h - 6);
      c.lineTo(gx, y + 6);
    }
  });
}

void KRDrawRightArrow(Context& context, const ColorRef& fill, const ColorRef& stroke,
                      const Rect& rect, float lineWidth) {
  const Box b(rect);
  paintShape(context, fill, stroke, lineWidth, Paint::FillAndStroke, [&](Context& c) {
    // The head is left open: filling joins its ends and colours the triangle, while the stroke
    // draws only the two slanted edges. The shaft is a separate line from the left edge to the
    // centre.
    addPolyline(c, {{b.midX, b.minY}, {b.maxX, b.midY}, {b.midX, b.maxY}});
    addPolyline(c, {{b.minX, b.midY}, {b.midX, b.midY}});
  });
}

void KRDrawLeftArrow(Context& context, const ColorRef& fill, const ColorRef& stroke,
                     const Rect& rect, float lineWidth) {
  const Box b(rect);
  paintShape(context, fill, stroke, lineWidth, Paint::FillAndStroke, [&](Context& c) {
    // Mirror image of the right arrow: the tip is on the left edge and the shaft comes from the
    // right.
    addPolyline(c, {{b.midX, b.minY}, {b.minX, b.midY}, {b.midX, b.maxY}});
    addPolyline(c, {{b.maxX, b.midY}, {b.midX, b.midY}});
  });
}

// --- Colour and dashes ---------------------------------------------------------------------------

ColorRef KRContrastTextColor(const ColorRef& background) {
  const ColorRef& black = plat::cg::Color::blackColor();
  // The null test must come first, as the lines below read through the pointer.
  if (!background || plat::cg::Color::isClearColor(background)) return black;
  const int count = background->componentCount();
  if (count == 0) return black;
  const auto c = background->components();
  // Two components are taken as grey and alpha, otherwise the first three as red, green and blue;
  // alpha isn't weighed. The weights add up to 1, so an equal red, green and blue gives the same
  // lightness as that grey.
  const double lightness =
      count == 2 ? c[0]
                 : std::sqrt(0.241 * c[0] * c[0] + 0.691 * c[1] * c[1] + 0.068 * c[2] * c[2]);
  // Pure red gives about 0.49 and so white text; pure green gives about 0.83 and so black.
  return lightness <= 0.8 ? plat::cg::Color::whiteColor() : black;
}

void KRDashLengths(const std::shared_ptr<const plat::ns::Array>& dashes,
                   std::vector<double>& lengths) {
  // Cleared before the null test, so a reused vector never keeps the lengths of an earlier call.
  lengths.clear();
  if (!dashes) return;
  lengths.reserve(dashes->count());
  for (const plat::ns::Value& v : *dashes)
    lengths.push_back(v.floatValue());
}

void KRSetLineDash(Context& context, const std::shared_ptr<const plat::ns::Array>& dashes) {
  std::vector<double> lengths;
  KRDashLengths(dashes, lengths);
  // Set even when there are no lengths, which replaces an earlier pattern with a solid line. The
  // context isn't saved here, so a caller that wants its old dashes back must save and restore
  // around the call.
  context.setLineDash(0, lengths);
}

// --- Layers --------------------------------------------------------------------------------------

void KRSetLayerFrameWithoutAnimation(plat::ca::Layer& layer, const Rect& frame) {
  // The transaction covers only the frame change made here; the action table set below covers
  // later changes.
  plat::ca::Transaction::begin();
  plat::ca::Transaction::setDisableActions(true);
  layer.setFrame(frame);
  plat::ca::Layer::ActionTable actions;
  // The position isn't among these keys, so the table doesn't cover a later move of the layer.
  for (const char* key : {"onOrderIn", "onOrderOut", "sublayers", "contents", "bounds"}) {
    actions.emplace(key, plat::ns::Value::null());
  }
  layer.setActions(std::move(actions));
  plat::ca::Transaction::commit();
}

bool KRCollapsePixelColumns(std::span<const Point> points, bool vertical,
                            const plat::cg::AffineTransform& toDevice, std::vector<Point>& out) {
  // Both refusals come before out is touched. With b and c zero, a device coordinate depends on
  // one coordinate of the point alone, which lets a column be found from x, or a row from y.
  if (toDevice.b != 0 || toDevice.c != 0) return false;
  const double scale = vertical ? toDevice.d : toDevice.a;
  const double offset = vertical ? toDevice.ty : toDevice.tx;
  // A zero scale would put the whole line into a single column.
  if (!std::isfinite(scale) || !std::isfinite(offset) || scale == 0) return false;
  const auto column = [&](const Point& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nan("");
    // With scale 2 and offset 0.5, x 10.1 falls into column 20 and x 10.3 into column 21.
    return std::floor((vertical ? p.y : p.x) * scale + offset);
  };
  // The coordinate at right angles to the columns' direction, in which a run's extremes are
  // sought.
  const auto across = [vertical](const Point& p) { return vertical ? p.x : p.y; };
  // The points must not be a view of out, since it is emptied before they are read.
  out.clear();
  // The cap keeps a very long line from reserving its full length when far fewer points are likely
  // to remain; out still grows past it if needed.
  out.reserve(std::min<std::size_t>(points.size(), 8192));
  std::size_t start = 0;
  while (start < points.size()) {
    // A non-finite vertex has no column (NaN compares unequal) and stays a run of its own.
    const double at = column(points[start]);
    std::size_t end = start + 1;
    std::size_t low = start;
    std::size_t high = start;
    while (end < points.size() && column(points[end]) == at) {
      // Strict comparisons keep the first of equal extremes, and both indexes start at the run's
      // first vertex.
      if (across(points[end]) < across(points[low])) low = end;
      if (across(points[end]) > across(points[high])) high = end;
      ++end;
    }
    // Four is the most a longer run can keep, so shorter ones are copied whole.
    if (end - start <= 4) {
      out.insert(out.end(), points.begin() + static_cast<std::ptrdiff_t>(start),
                 points.begin() + static_cast<std::ptrdiff_t>(end));
    } else {
      // In the order of the vertices; the picks never decrease, so a repeat is adjacent.
      std::size_t previous = end;
      // For a run of vertices 10 to 19 with the lowest at 12 and the highest at 15, this keeps 10,
      // 12, 15 and 19. If the extremes are the ends themselves, the picks 10, 10, 19, 19 leave
      // just 10 and 19. Starting previous at end, which is never picked, lets the first one
      // through.
      for (const std::size_t i : {start, std::min(low, high), std::max(low, high), end - 1}) {
        if (i != previous) out.push_back(points[i]);
        previous = i;
      }
    }
    start = end;
  }
  return true;
}

}  // namespace kr
