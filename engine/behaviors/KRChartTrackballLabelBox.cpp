// The label box with a nose that the trackball, the tooltip and the range
// navigator draw their labels in.
#include <cmath>
#include <utility>

#include "engine/behaviors/KRChartTrackballBehavior.h"
#include "platform/graphics/Context.h"

namespace kr {

namespace {

using plat::cg::Point;
using plat::cg::Rect;

// The box corners, at single precision.
struct LabelBoxCorners {
  double x0, y0, x1, y1;
};

// The far corner is added up in double and rounded once afterwards, so each corner is the nearest
// float to its true place. The points from labelNoseBase are not rounded this way, which matters
// where labelBoxPath compares the two.
LabelBoxCorners labelBoxCorners(const Rect& box) {
  const auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  return {f(box.origin.x), f(box.origin.y), f(box.origin.x + box.size.width),
          f(box.origin.y + box.size.height)};
}

// A rounded corner at `corner` between the edge the path is on and the edge
// toward `next`; a straight line into the corner when not rounded.
void labelBoxCorner(plat::cg::Context& context, Point corner, Point next, double radius,
                    bool rounded) {
  // addArcTo also draws the straight line up to where the arc starts, so the path needs no lineTo
  // between two rounded corners.
  if (rounded && radius > 0) {
    context.addArcTo(corner, next, radius);
  } else {
    context.lineTo(corner);
  }
}

// The path of the box with its nose; `nose` names the edge carrying it.
void labelBoxPath(plat::cg::Context& context, const Rect& box, Point connector, Point start,
                  Point end, double r, KRChartLabelPosition nose) {
  const LabelBoxCorners c = labelBoxCorners(box);
  const Point tl{c.x0, c.y0};
  const Point tr{c.x1, c.y0};
  const Point br{c.x1, c.y1};
  const Point bl{c.x0, c.y1};
  context.beginPath();
  // The label's side is where the box lies seen from the connector, so the nose sits on the
  // opposite edge. With y growing downward the outline runs clockwise in every case.
  switch (nose) {
    case KRChartLabelPosition::Left: {  // nose on the right edge
      // The tip stops half a point short of the connector, on the box's side.
      const Point tip{connector.x - 0.5, connector.y};
      context.moveTo(c.x0, c.y0 + r);
      labelBoxCorner(context, tl, tr, r, true);
      // The arc aims at start because the right edge is broken there by the nose. When
      // labelNoseBase has put start level with the box top, the corner stays square, as an arc
      // would end below start and the path would have to turn back.
      labelBoxCorner(context, tr, start, r, start.y > c.y0);
      context.lineTo(start);
      context.lineTo(tip);
      context.lineTo(end);
      labelBoxCorner(context, br, bl, r, true);
      labelBoxCorner(context, bl, tl, r, true);
      break;
    }
    case KRChartLabelPosition::Top: {  // nose on the bottom edge
      const Point tip{connector.x, connector.y - 0.5};
      context.moveTo(c.x0, c.y0 + r);
      labelBoxCorner(context, tl, tr, r, true);
      labelBoxCorner(context, tr, br, r, true);
      // The bottom edge is walked from right to left, so end, the larger x, comes before start
      // here.
      labelBoxCorner(context, br, end, r, end.x < c.x1);
      context.lineTo(end);
      context.lineTo(tip);
      context.lineTo(start);
      labelBoxCorner(context, bl, tl, r, start.x > c.x0);
      break;
    }
    case KRChartLabelPosition::Bottom: {  // nose on the top edge
      const Point tip{connector.x, connector.y - 0.5};
      context.moveTo(c.x0, c.y0 + r);
      labelBoxCorner(context, tl, start, r, start.x > c.x0);
      context.lineTo(start);
      context.lineTo(tip);
      context.lineTo(end);
      labelBoxCorner(context, tr, br, r, true);
      labelBoxCorner(context, br, bl, r, true);
      labelBoxCorner(context, bl, tl, r, true);
      break;
    }
    case KRChartLabelPosition::Right: {  // nose on the left edge
      const Point tip{connector.x + 0.5, connector.y};
      // Starting at the tip leaves the last side of the nose, from end back to the tip, to
      // closePath.
      context.moveTo(tip);
      context.lineTo(start);
      labelBoxCorner(context, tl, tr, r, true);
      labelBoxCorner(context, tr, br, r, true);
      labelBoxCorner(context, br, bl, r, true);
      labelBoxCorner(context, bl, end, r, end.y < c.y1);
      context.lineTo(end);
      break;
    }
  }
  context.closePath();
}

// Any value other than 0, 1 and 2 counts as Right, so the switch in labelBoxPath gets a side it
// handles.
KRChartLabelPosition labelBoxSide(std::int64_t position) {
  switch (position) {
    case 0:
      return KRChartLabelPosition::Top;
    case 1:
      return KRChartLabelPosition::Left;
    case 2:
      return KRChartLabelPosition::Bottom;
    default:
      return KRChartLabelPosition::Right;
  }
}

}  // namespace

std::pair<Point, Point> KRChartTrackballBehavior::labelNoseBase(const Rect& box, Point connector,
                                                                std::int64_t position,
                                                                float noseLength,
                                                                float cornerRadius) {
  // Half the width of the nose's base. A length of 6 gives 2, so a base of 4; lengths over 8 stay
  // at a base of 8.
  const float k = noseLength > 8 ? 4.0f : noseLength / 3.0f;
  const double x = box.origin.x;
  const double y = box.origin.y;
  const double w = box.size.width;
  const double h = box.size.height;
  const double r = cornerRadius;
  // Places the base along an edge from lo to lo + length. With lo 10, length 100, r 2 and k 2, a
  // connector at 60 gives 58 to 62, at 11 gives 12 to 16 (clear of the rounded corner), and at 5
  // gives 10 to 14 (flush with the end). The tests for a connector beyond the ends must come
  // first, since it would pass the corner tests too.
  const auto along = [&](double c, double lo, double length) {
    double s = 0;
    if (c <= lo) {
      s = lo;
    } else if (c >= lo + length) {
      s = lo + length - 2 * k;
    } else if (c <= lo + r) {
      s = lo + r;
    } else if (c >= lo + length - r) {
      s = lo + length - r - 2 * k;
    } else {
      s = c - k;
    }
    return std::pair<double, double>{s, s + 2 * k};
  };
  const KRChartLabelPosition side = labelBoxSide(position);
  if (side == KRChartLabelPosition::Top || side == KRChartLabelPosition::Bottom) {
    auto [s, e] = along(connector.x, x, w);
    // Left of the box the nose starts at the box's left x cut to a whole number.
    if (connector.x <= x) {
      s = std::trunc(x);
      // The end moves along with the start, so the base keeps its width of 2 * k.
      e = s + 2 * k;
    }
    const double edge = side == KRChartLabelPosition::Top ? y + h : y;
    return {{s, edge}, {e, edge}};
  }
  const auto [s, e] = along(connector.y, y, h);
  const double edge = side == KRChartLabelPosition::Left ? x + w : x;
  return {{edge, s}, {edge, e}};
}

void KRChartTrackballBehavior::drawLabelBackgroundConnectorPoint(
    const Rect& box, Point connector, const plat::cg::ColorRef& fill,
    const plat::cg::ColorRef& border, float borderWidth, std::int64_t position, float noseLength,
    float cornerRadius) {
  // Without a current context nothing is drawn, so the call belongs inside a drawing pass.
  auto* context = plat::cg::Context::current();
  if (!context) return;
  // Base and path must be worked out from the same position, or the nose would be joined to the
  // wrong edge.
  const auto [start, end] = labelNoseBase(box, connector, position, noseLength, cornerRadius);
  context->save();
  context->setStrokeColor(border);
  context->setLineWidth(borderWidth);
  context->setFillColor(fill);
  labelBoxPath(*context, box, connector, start, end, cornerRadius, labelBoxSide(position));
  context->drawPath(plat::cg::DrawingMode::FillStroke);
  context->restore();
}

}  // namespace kr
