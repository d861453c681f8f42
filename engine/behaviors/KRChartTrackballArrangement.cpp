// Moves trackball labels that stick out of the plot, overlap each other or
// cover another point, just before they are drawn.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/behaviors/KRChartTrackballBehavior.h"
#include "engine/behaviors/KRChartTrackballStyles.h"
#include "engine/core/KRChartHost.h"
#include "engine/series/KRBubbleSegment.h"
#include "engine/series/KRColumnSegment.h"
#include "engine/series/KRFinancialSegment.h"
#include "engine/series/KRScatterSegment.h"
#include "engine/series/KRSeries.h"

namespace kr {

namespace {

using plat::cg::Point;
using plat::cg::Rect;

// The shape a label's point needs room for when the label moves beside it.
struct ArrangedShape {
  bool sideBySide = false;
  bool bubble = false;
  bool scatter = false;
  double radius = 0;
  double scatterWidth = 0;
  double scatterHeight = 0;
  // A financial series, with its figure when the record has one.
  bool financial = false;
  // Null when the record's segment is missing or of another class; the passes then skip the move
  // beside it.
  const KRFinancialSegment* figure = nullptr;
  // A range column, with its column when the record has one.
  bool rangeColumn = false;
  const KRColumnSegment* column = nullptr;
};

// The plot edge the label crossed. Left and Top put the label to the right of the figure, Right to
// its left.
enum class ArrangedEdge { Left, Top, Right };

// A record without a series yields the default shape, which is handled as a plain point. The
// figure and column pointers are borrowed from the record's segment, so the shape must not outlive
// the record.
ArrangedShape arrangedShapeOf(const KRChartPointInfo& info) {
  ArrangedShape shape;
  const auto& series = info.series();
  if (!series) return shape;
  const KRSeriesKindTraits traits = series->kindTraits();
  shape.sideBySide = series->isSideBySide();
  shape.financial = traits.financial;
  shape.rangeColumn = traits.range && shape.sideBySide;
  if (shape.financial) shape.figure = dynamic_cast<const KRFinancialSegment*>(info.segment().get());
  if (shape.rangeColumn) shape.column = dynamic_cast<const KRColumnSegment*>(info.segment().get());
  shape.bubble = traits.bubble;
  shape.scatter = traits.scatterOrBubble && !traits.bubble;
  if (const auto* bubble = dynamic_cast<const KRBubbleSegment*>(info.segment().get())) {
    shape.radius = bubble->segmentRadius();
  }
  if (const auto* scatter = dynamic_cast<const KRScatterSegment*>(info.segment().get())) {
    shape.scatterWidth = scatter->scatterWidth();
    shape.scatterHeight = scatter->scatterHeight();
  }
  return shape;
}

// The connector moves to the lower right of a bubble or scatter shape (or back
// to its left side for `towardLeft`), and the label beside it.
void arrangedBesideShape(const ArrangedShape& shape, double mw, double mh, double d, Point& p,
                         Rect& r, bool towardLeft) {
  // Half the shape or half the marker, whichever is larger, so the connector clears both: a bubble
  // of radius 10 with a marker 8 high moves it 10 down, a scatter shape 12 high with a marker 20
  // high also 10.
  const double down =
      shape.bubble ? std::max(shape.radius, mh / 2) : std::max(shape.scatterHeight, mh) * 0.5;
  const double across =
      shape.bubble ? std::max(shape.radius, mw / 2) : std::max(shape.scatterWidth, mw) * 0.5;
  p.y += down;
  p.x += towardLeft ? -across : across;
  r.origin.x = towardLeft ? p.x - d - r.size.width : p.x + d;
}

// Places of the data values (a along x, b along y) of a record's series in
// chart-view points, exchanged for a turned series.
struct ArrangedAxes {
  const KRChartHost& chart;
  const KRSeries& series;
  // The axes are read from `series`, so that member must stay declared above them.
  std::shared_ptr<KRAxis> xAxis = series.actualXAxis();
  std::shared_ptr<KRAxis> yAxis = series.actualYAxis();

  double xPixel(double a) const { return xAxis ? chart.pointForValueWithAxis(a, *xAxis) : 0; }
  double yPixel(double b) const { return yAxis ? chart.pointForValueWithAxis(b, *yAxis) : 0; }
  Point pixels(double a, double b) const {
    Point p{xPixel(a), yPixel(b)};
    if (series.isActualTransposed()) std::swap(p.x, p.y);
    return p;
  }
  bool insideY(double b) const {
    // Without an axis or a visible range nothing counts as inside. Both ends of the range do.
    const auto& range = yAxis ? yAxis->visibleRange() : std::nullopt;
    return range && range->start() <= b && b <= range->end();
  }
};

// Keeps a label beside a range column inside the plot, its connector along.
void arrangedColumnClamp(const Rect& c, Point& p, Rect& r) {
  // A label that sticks out at both ends is aligned with the top.
  if (r.minY() < c.minY()) {
    r.origin.y = c.minY();
    p.y = c.minY();
  } else if (r.maxY() > c.maxY()) {
    r.origin.y = c.maxY() - r.size.height;
    p.y = c.maxY();
  }
}

// Works like arrangedColumnClamp, except that at the top a connector already inside the plot keeps
// its height.
void arrangedFinancialClamp(const Rect& c, Point& p, Rect& r) {
  if (r.minY() < c.minY()) {
    if (p.y < c.minY()) p.y = c.minY();
    r.origin.y = c.minY();
  } else if (r.maxY() > c.maxY()) {
    r.origin.y = c.maxY() - r.size.height;
    p.y = c.maxY();
  }
}

// The label of a financial point moves beside the top of its wick, or beside
// its candle's body when the wick would run through the label.
void arrangedBesideFigure(const ArrangedAxes& axes, const KRFinancialSegment& figure,
                          ArrangedEdge edge, const Rect& c, double d, Point& p, Rect& r) {
  const double w = r.size.width;
  const double h = r.size.height;
  const bool toRight = edge != ArrangedEdge::Right;
  // Placement starts from the wick's high. The y set in the switch serves the clamp and the wick
  // test; the connector's final y is set after them.
  const Point high = axes.pixels(figure.high().x, figure.high().y);
  p.x = high.x;
  switch (edge) {
    case ArrangedEdge::Left:
      p.y = high.y;
      arrangedFinancialClamp(c, p, r);
      r.origin.x = p.x + d;
      break;
    case ArrangedEdge::Top:
      p.y = high.y;
      r.origin.x = p.x + d;
      r.origin.y = p.y - h / 2;
      arrangedFinancialClamp(c, p, r);
      break;
    case ArrangedEdge::Right:
      p.y = high.y - h;
      r.origin.x = p.x - d - w;
      r.origin.y = high.y - h / 2;
      arrangedFinancialClamp(c, p, r);
      break;
  }
  double closeY = axes.yPixel(figure.closeEnd().y);
  if (dynamic_cast<const KRCandleSegment*>(&figure)) {
    double openY = axes.yPixel(figure.openStart().y);
    if (edge != ArrangedEdge::Left && axes.series.isActualTransposed()) std::swap(openY, closeY);
    // standardized() turns a negative height into a positive one, so the test also works when the
    // strip runs upward.
    const Rect wick = Rect(r.minX(), openY, 1, closeY - p.y).standardized();
    if (r.intersects(wick)) {
      const Point body = toRight ? axes.pixels(figure.closeEnd().x, figure.openStart().y)
                                 : axes.pixels(figure.openStart().x, figure.openStart().y);
      p.x = body.x;
      r.origin.x = toRight ? p.x + d : p.x - d - w;
      r.origin.y = body.y;
      if (r.minY() < c.minY()) {
        r.origin.y = c.minY();
      } else if (r.maxY() > c.maxY()) {
        r.origin.y = c.maxY() - h;
      }
    }
  }
  // The connector meets the label at half height unless the close lies higher inside the plot:
  // with the label's middle at 50 and the plot's top at 0, a close at 30 moves it to 30, while a
  // close at 70 leaves it at 50.
  p.y = r.minY() + h / 2;
  if (c.minY() < closeY && closeY < p.y) p.y = closeY;
  // With neither open nor close in the visible range, a move to the body is taken back and the
  // label stands beside the high's x again.
  if (!axes.insideY(figure.closeEnd().y) && !axes.insideY(figure.openStart().y)) {
    p.x = axes.xPixel(figure.high().x);
    r.origin.x = toRight ? p.x + d : p.x - d - w;
  }
}

// The label of a range column moves beside the middle of the column's side.
void arrangedBesideColumn(const ArrangedAxes& axes, const KRColumnSegment& column, bool toRight,
                          const Rect& c, double d, Point& p, Rect& r) {
  // Halfway along the column's side: y1 = 10 and y2 = 30 give 20. The clamp comes last because it
  // needs the label's new y.
  p = axes.pixels(toRight ? column.x2() : column.x1(),
                  column.y1() + (column.y2() - column.y1()) * 0.5);
  r.origin.x = toRight ? p.x + d : p.x - d - r.size.width;
  r.origin.y = p.y - r.size.height / 2;
  arrangedColumnClamp(c, p, r);
}

}  // namespace

// Results are written back into the given records. Only pass 1 moves the points; the later passes
// shift the label rects alone, and the order of the records decides how they stack.
void KRChartTrackballBehavior::arrangeSmartLabelsInPointsInfo(const KRChartPointInfo::List& infos) {
  const auto chart = this->chart();
  if (!chart || infos.empty()) return;
  const Rect c = chart->seriesClipRect();
  const double d = kArrowDistance;

  // Pass 1: every label back into the plot, with a better anchor where the
  // shape of the point offers one.
  for (const auto& info : infos) {
    if (!info) continue;
    // Works on local copies. The edges are checked left, top, right, bottom, each on the result of
    // the one before, so a later check may override an earlier one.
    Rect r = info->arrangedRect();
    Point p = info->point();
    const auto& marker = info->markerStyle();
    const bool markerShows = marker && marker->isVisible();
    // A hidden marker takes no room.
    const double mw = markerShows ? marker->width() : 0;
    const double mh = markerShows ? marker->height() : 0;
    const ArrangedShape shape = arrangedShapeOf(*info);
    const bool shaped = shape.bubble || shape.scatter;
    const double w = r.size.width;
    const double h = r.size.height;

    if (r.minX() < c.minX()) {
      // A plain shift to the edge is not enough when the shifted label would cover its own point
      // or the point lies within half a label width: with the edge at 0 and a width of 40, a point
      // at x = 15 needs a new anchor, since 15 <= 20.
      const bool needsAnchor =
          Rect(c.minX(), r.minY(), w, h).containsPoint(p) || p.x <= c.minX() + w / 2;
      if (!needsAnchor || (!shape.sideBySide && !shaped)) {
        r.origin.x = c.minX();
      } else if (shape.sideBySide && shape.financial) {
        if (shape.figure) {
          arrangedBesideFigure(ArrangedAxes{*chart, *info->series()}, *shape.figure,
                               ArrangedEdge::Left, c, d, p, r);
        } else {
          r.origin.x = c.minX();
        }
      } else if (shape.rangeColumn) {
        if (shape.column) {
          arrangedBesideColumn(ArrangedAxes{*chart, *info->series()}, *shape.column, true, c, d, p,
                               r);
        } else {
          r.origin.x = c.minX();
        }
      } else if (shape.sideBySide) {
        r.origin.x = p.x + d + mw;
      } else {
        arrangedBesideShape(shape, mw, mh, d, p, r, false);
        r.origin.y = std::max(c.minY(), p.y - h / 2);
      }
    }
    if (r.minY() < c.minY()) {
      // The same test for the top, but here the point itself must lie on or above the edge; there
      // is no half-label margin.
      const bool needsAnchor = Rect(r.minX(), c.minY(), w, h).containsPoint(p) || p.y <= c.minY();
      if (!needsAnchor || (!shape.sideBySide && !shaped)) {
        r.origin.y = c.minY();
      } else if (shape.sideBySide && shape.financial) {
        if (shape.figure) {
          arrangedBesideFigure(ArrangedAxes{*chart, *info->series()}, *shape.figure,
                               ArrangedEdge::Top, c, d, p, r);
        } else {
          r.origin.y = c.minY();
        }
      } else if (shape.rangeColumn) {
        if (shape.column) {
          arrangedBesideColumn(ArrangedAxes{*chart, *info->series()}, *shape.column, true, c, d, p,
                               r);
        } else {
          r.origin.y = c.minY();
        }
      } else if (shape.sideBySide) {
        // The label flips below its point: p.y = 5 and a marker 8 high put the connector at 13 and
        // the label's top d below it.
        p.y += mh;
        r.origin.y = p.y + d;
      } else {
        arrangedBesideShape(shape, mw, mh, d, p, r, false);
        r.origin.y = std::max(c.minY(), p.y - h / 2);
      }
    }
    if (r.maxX() > c.maxX()) {
      if (!shape.financial) {
        // The label flips to the left: p.x = 200 and a marker 10 wide put the connector at 190 and
        // the label's right edge at 190 - d. Financial labels are placed from their figure
        // instead.
        p.x -= mw;
        r.origin.x = p.x - d - w;
      }
      if (shape.sideBySide && shape.financial) {
        if (shape.figure)
          arrangedBesideFigure(ArrangedAxes{*chart, *info->series()}, *shape.figure,
                               ArrangedEdge::Right, c, d, p, r);
      } else if (shape.rangeColumn) {
        if (shape.column) {
          arrangedBesideColumn(ArrangedAxes{*chart, *info->series()}, *shape.column, false, c, d, p,
                               r);
          // The left check has already run, so a label that now sticks out on that side is caught
          // here.
          if (r.minX() < c.minX()) {
            r.origin.x = c.minX();
            p.x = c.minX();
          }
        }
      } else if (shape.sideBySide) {
        r.origin.y += r.minY() < p.y ? d : -d;
      } else if (shaped) {
        // Gives back the marker width taken off above, because arrangedBesideShape measures from
        // the point itself.
        p.x += mw;
        arrangedBesideShape(shape, mw, mh, d, p, r, true);
        r.origin.y = p.y - h / 2;
      }
    }
    // Runs last, so a label the steps above pushed past the bottom still ends up above its point.
    if (r.maxY() > c.maxY()) {
      p.y -= mh;
      r.origin.y = p.y - d - h;
    }
    info->setArrangedRect(r);
    info->setX(p.x);
    info->setY(p.y);
  }

  // Pass 2: a label that still collides gets one new place beside its point.
  std::vector<Rect> moved;
  // Parallel to `moved`: the index in `infos` of each moved label, in ascending order.
  std::vector<std::size_t> movedAt;
  for (std::size_t i = 0; i < infos.size(); ++i) {
    if (!infos[i]) continue;
    const Rect ri = infos[i]->arrangedRect();
    const Point pi = infos[i]->point();
    for (std::size_t j = 0; j < infos.size(); ++j) {
      if (j == i || !infos[j]) continue;
      const Rect rj = infos[j]->arrangedRect();
      const Point pj = infos[j]->point();
      // A label stays only when neither point lies in the other's label, the labels do not overlap
      // and its own is wholly inside the plot. Nothing is written back before pass 3, so these are
      // the rects of pass 1. A lone record has nothing to compare with and stays.
      if (!rj.containsPoint(pi) && !ri.containsPoint(pj) && !ri.intersects(rj) &&
          c.containsRect(ri)) {
        continue;
      }
      Rect n(pi.x + d, pi.y - ri.size.height / 2, ri.size.width, ri.size.height);
      if (n.maxX() > c.maxX()) {
        // The room right of the point becomes the gap on its left: a plot edge at 300, a point at
        // 280 and a width of 50 give m = 20 and x = 210.
        const double m = c.maxX() - pi.x;
        n.origin.x = std::round(m) == 0 ? pi.x - ri.size.width : pi.x - m - ri.size.width;
      }
      // A neighbour to the right at the same height would be covered, so the label's bottom rises
      // to the point's height.
      if (pj.y == pi.y && pj.x > pi.x) n.origin.y = pi.y - ri.size.height;
      // Drops the label's top to the neighbour's height: 40 and 55 give 55.
      if (n.containsPoint(pj)) n.origin.y += std::abs(n.origin.y - pj.y);
      moved.push_back(n);
      movedAt.push_back(i);
      // The first collision decides, so a label enters the list once.
      break;
    }
  }
  if (moved.empty()) return;

  // Pass 3: the moved labels stack upward from the last one.
  const std::size_t count = moved.size();
  for (std::size_t k = count; k-- > 0;) {
    auto& info = *infos[movedAt[k]];
    Rect nk = moved[k];
    if (k == count - 1) {
      if (!(nk.maxY() < c.maxY())) {
        nk.origin.y -= nk.maxY() - c.maxY();
        // Stored in `moved` too, since the next label up is compared with it.
        moved[k] = nk;
      }
      info.setArrangedRect(nk);
      continue;
    }
    // An overlapping label ends one point above the placed one below it: a top of 100 there and a
    // height of 20 here give y = 79.
    const double y = nk.intersects(moved[k + 1])
                         ? infos[movedAt[k + 1]]->arrangedRect().minY() - nk.size.height - 1
                         : nk.minY();
    info.setArrangedRect({nk.minX(), y, nk.size.width, nk.size.height});
  }

  // Pass 4: when the first has left the top, all restack from the top down.
  if (infos[movedAt.front()]->arrangedRect().minY() < c.minY()) {
    for (std::size_t k = 0; k < count; ++k) {
      // Heights of 20, 30 and 25 under a plot top of 0 start at 0, 21 and 52. Each rect is stored
      // because the next one reads its bottom edge.
      const double y = k == 0 ? c.minY() : moved[k - 1].maxY() + 1;
      moved[k] = {moved[k].minX(), y, moved[k].size.width, moved[k].size.height};
      infos[movedAt[k]]->setArrangedRect(moved[k]);
    }
  }
}

}  // namespace kr
