// What the trackball draws into the adornment layer: the line, the markers,
// the point, grouped and axis labels, and the rectangles of the labels.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRChartTrackballAxisLabelStyle.h"
#include "engine/behaviors/KRChartTrackballBehavior.h"
#include "engine/behaviors/KRChartTrackballStyles.h"
#include "engine/behaviors/KRChartTrackballView.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRDrawing.h"
#include "engine/series/KRBubbleSegment.h"
#include "engine/series/KRCartesianSeries.h"
#include "engine/series/KRChartSegment.h"
#include "engine/series/KRColumnSegment.h"
#include "engine/series/KRFinancialSegment.h"
#include "engine/series/KRScatterSegment.h"
#include "platform/graphics/Context.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"

namespace kr {

namespace {

using plat::cg::ColorRef;
using plat::cg::Point;
using plat::cg::Rect;

// Each value names where a box lies as seen from its anchor: an anchor above the box gives bottom,
// an anchor left of it gives right. The hosts receive the same numbers through setActualPosition,
// and contentFrameWithPointInfo compares against them.
constexpr std::int64_t kTrackballTop = 0;
constexpr std::int64_t kTrackballLeft = 1;
constexpr std::int64_t kTrackballBottom = 2;
constexpr std::int64_t kTrackballRight = 3;

// The comparison is exact on purpose: calculateGroupAllLabelRectWithArray answers a default
// rectangle when there is no room for the box, and drawInContext tells that answer from a real box
// here.
bool trackballIsZeroRect(const Rect& rect) {
  return rect.origin.x == 0 && rect.origin.y == 0 && rect.size.width == 0 && rect.size.height == 0;
}

// A record whose segment is null or of another kind gives 0, so callers can take the larger of
// radius and marker without checking the segment first.
double trackballBubbleRadius(const KRChartPointInfo& info) {
  const auto* bubble = dynamic_cast<const KRBubbleSegment*>(info.segment().get());
  return bubble ? bubble->segmentRadius() : 0;
}

double trackballScatterHeight(const KRChartPointInfo& info) {
  const auto* scatter = dynamic_cast<const KRScatterSegment*>(info.segment().get());
  return scatter ? scatter->scatterHeight() : 0;
}

// The marker allowance of a record: its marker size when the marker shows.
plat::cg::Size trackballMarkerAllowance(const KRChartPointInfo& info) {
  const auto& marker = info.markerStyle();
  if (!marker || !marker->isVisible()) return {};
  return {marker->width(), marker->height()};
}

// A series without a y axis counts as not inversed.
bool trackballYInversed(const KRSeries& series) {
  const auto axis = series.actualYAxis();
  return axis && axis->isInversed();
}

// The side of a point label from where its anchor lies against the box.
std::int64_t trackballLabelSide(Point anchor, const Rect& box, double referenceX) {
  // Height is tested first, so a box below its anchor is a bottom label even when the two also
  // line up in x.
  if (anchor.y < box.minY()) return kTrackballBottom;
  // Both sides are rounded so that fractions of a pixel don't turn a centred label into a side
  // label: an anchor at 100.3 and a reference at 99.8 both round to 100 and give top.
  if (std::round(anchor.x) == std::round(referenceX)) return kTrackballTop;
  return anchor.x < referenceX ? kTrackballRight : kTrackballLeft;
}

void trackballDrawMarkerShape(plat::cg::Context& context, std::int64_t type, const ColorRef& fill,
                              const ColorRef& stroke, const Rect& rect, float width) {
  using Shape = void (*)(plat::cg::Context&, const ColorRef&, const ColorRef&, const Rect&, float);
  // The marker type is the index into this table, so the order is part of the contract: 0 draws an
  // ellipse, 8 a rectangle, 10 a vertical line. A new shape has to go at the end, or the existing
  // types draw something else.
  static constexpr Shape kShapes[] = {KRDrawEllipse,  KRDrawCross,          KRDrawDiamond,
                                      KRDrawHexagon,  KRDrawHorizontalLine, KRDrawInvertedTriangle,
                                      KRDrawPentagon, KRDrawPlus,           KRDrawRectangle,
                                      KRDrawTriangle, KRDrawVerticalLine};
  // A type outside the table draws nothing. The negative test has to come along, since the type is
  // signed and is used directly as an index.
  if (type < 0 || type >= static_cast<std::int64_t>(std::size(kShapes))) return;
  kShapes[type](context, fill, stroke, rect, width);
}

}  // namespace

// ---- Label rectangles ------------------------------------------------------------------------

void KRChartTrackballBehavior::calculateIndividualLabelRects() {
  // Stores a background rectangle in each copied record. Grouped mode stacks them as rows;
  // otherwise the series kind decides the side of the point. The anchors must not yet have been
  // moved by drawTrackballMarkers, because the marker allowance is added here separately.
  const auto chart = this->chart();
  if (!chart) return;
  const Rect plot = chart->seriesClipRect();
  const double d = kArrowDistance;
  const bool grouped = labelDisplayMode_ == KRChartTrackballLabelDisplayMode::Grouped;
  double stackY = plot.minY();
  for (const auto& info : actualPointInfos_) {
    // The style is dereferenced unchecked, so a record must have a label style by the time it gets
    // here.
    const auto& style = *info->labelStyle();
    plat::cg::Size size = plat::text::measureText(info->label().value_or(""), style.font().get());
    // A custom view replaces the measured text size with its own frame size, but the margins are
    // still added around it.
    if (info->view() && info->view()->customView()) size = info->view()->customView()->frame().size;
    const auto& m = style.margin();
    const double w = size.width + m.right + m.left;
    const double h = size.height + m.bottom + m.top;
    const plat::cg::Size marker = trackballMarkerAllowance(*info);
    const Point p = info->point();
    const auto& series = info->series();
    Rect rect(p.x, p.y, w, h);
    if (grouped) {
      // Rows start at the top of the plot and follow each other without gaps: heights 20, 20 and
      // 25 put the rows at offsets 0, 20 and 40. The heights are summed again for the group box.
      rect.origin = {linePoint1_.x, stackY};
      stackY += h;
    } else if (series) {
      const KRSeriesKindTraits traits = series->kindTraits();
      const bool scatterLike = traits.scatterOrBubble;
      // A record without data is treated like one with a missing value: present becomes false, and
      // the label stays on the positive side.
      const auto& yObject = info->data() ? info->data()->yValue() : plat::ns::Value();
      const bool present = !yObject.isNull() && !yObject.isNil();
      const double y = yObject.doubleValue();
      const bool inversed = trackballYInversed(*series);
      // Says whether the value lies on the negative side of zero as drawn: -5 on a normal axis or
      // 5 on an inversed one. Zero never does.
      const bool negativeSide = present && ((inversed && y > 0) || (!inversed && y < 0));
      // Transposed series put the label beside the point, centred on its y: to the left for the
      // negative side, to the right otherwise. Scatter and bubble series are left to the next
      // branch even when transposed.
      if (series->isActualTransposed() && !scatterLike) {
        bool left = negativeSide;
        rect.origin = {left ? p.x - d - w : p.x + d, p.y - h / 2};
        // A left label that would reach or cross the left edge of the layer goes to the right
        // instead. With the layer starting at 0, a point at 50 and a label 60 wide, the left edge
        // would be below 0, so the label flips.
        if (left && p.x - w - d - marker.width / 2 <= series->layerFrame().minX()) {
          left = false;
          // The whole marker width is added because the step below takes half of it back when y is
          // negative: a marker 8 wide gives +8 and then -4, which leaves the label half a marker
          // away from the point.
          rect.origin.x = p.x + d + marker.width;
        }
        if (marker.width > 0) {
          rect.origin.x += (present && y < 0) ? -marker.width / 2 : marker.width / 2;
        }
      } else if (series->isSideBySide() || scatterLike) {
        const auto* cartesian = dynamic_cast<const KRCartesianSeries*>(series.get());
        const bool transposedFlag = cartesian && cartesian->isTransposed();
        // Upright columns and bars (stacked or not) keep their labels above,
        // whatever the sign.
        const bool staysAbove = traits.column || (traits.bar && transposedFlag) ||
                                (cartesian && cartesian->isStackingSlotKind());
        // The label is centred on the point in x. Above, its lower edge is the arrow distance away
        // from the point; below, its upper edge is.
        rect.origin = {p.x - w / 2, (negativeSide && !staysAbove) ? p.y + d : p.y - d - h};
        if (traits.bubble) {
          const double r = trackballBubbleRadius(*info);
          // Lifts the label by the bubble's radius, or by half the marker when the radius is less
          // than the marker height: a radius of 20 with a marker of 10 lifts by 20, a radius of 3
          // lifts by 5.
          rect.origin.y -= r < marker.height ? marker.height / 2 : r;
        } else if (scatterLike) {
          // The taller of symbol and marker counts, and half of it is used because the point is
          // the centre: a symbol of 12 and a marker of 8 lift the label by 6.
          rect.origin.y -= std::max(trackballScatterHeight(*info), marker.height) / 2;
        } else {
          rect.origin.y -= marker.height / 2;
        }
      } else {
        // The remaining kinds, such as lines, get the label to the right of the point, clear of
        // the half of the marker that reaches that way.
        rect.origin = {p.x + d + marker.width / 2, p.y - h / 2};
      }
    }
    info->setLabelBackgroundRect(rect);
  }
}

// Adds up the rows and takes the widest: rows of 80 by 20 and 100 by 20 give 100 by 40. The origin
// stays at zero, since the callers place the box themselves, and an empty list gives an empty
// size.
Rect KRChartTrackballBehavior::calculateGroupAllLabelRect(const KRChartPointInfo::List& infos) {
  double width = 0;
  double height = 0;
  for (const auto& info : infos) {
    width = std::max(width, info->labelBackgroundRect().size.width);
    height += info->labelBackgroundRect().size.height;
  }
  return {0, 0, width, height};
}

// Besides returning the box and its connector, this moves one end of the trackball line so that
// the line stops at the arrow distance from the box. It must therefore run before the line is
// drawn, and drawInContext has to restore the line points afterwards.
Rect KRChartTrackballBehavior::calculateGroupAllLabelRectWithArray(
    Point& connector, const KRChartPointInfo::List& infos) {
  const auto chart = this->chart();
  if (!chart) return {};
  const Rect plot = chart->seriesClipRect();
  const Rect size = calculateGroupAllLabelRect(infos);
  const double w = size.size.width;
  const double h = size.size.height;
  const double d = kArrowDistance;
  // Here the box sits at the right edge of the plot, centred on the line's y and pushed back
  // inside at the top or bottom. The connector keeps the line's y, so it need not point at the
  // middle of the box.
  if (isTransportedSeries_) {
    const double x = plot.maxX() - w;
    double y = linePoint1_.y - h / 2;
    if (y <= plot.minY()) {
      y = plot.minY();
    } else if (y + h >= plot.maxY()) {
      y = plot.maxY() - h;
    }
    connector = {x - d, linePoint1_.y};
    linePoint2_.x = x - d;
    return {x, y, w, h};
  }
  double x = linePoint1_.x - w / 2;
  // With a plot from 0 to 300, a box 100 wide and the line at x 20, the box would start at -30 and
  // is moved to 0. Just one of the two clamps runs, so a box wider than the plot still sticks out.
  if (x < plot.minX()) {
    x = plot.minX();
  } else if (x + w > plot.maxX()) {
    x = plot.maxX() - w;
  }
  // The line now starts below the box instead of running behind its text.
  linePoint1_.y = plot.minY() + h + d;
  // When the box leaves no room for the line in the plot, the result is the zero rectangle and
  // drawInContext draws no group box. The line point stays outside the plot, so the same test
  // there drops the line too.
  if (!plotShows(plot, linePoint1_)) return {};
  connector = {linePoint1_.x, plot.minY() + h + d};
  return {x, plot.minY(), w, h};
}

// ---- Drawing ---------------------------------------------------------------------------------

void KRChartTrackballBehavior::drawInContext(plat::cg::Context& context) {
  // The base class draws first, even when the tests below find nothing to show for the trackball.
  KRChartBehavior::drawInContext(context);
  const auto chart = this->chart();
  if (!chart || !trackballPointInfos_) return;
  const Rect plot = chart->seriesClipRect();
  // A location of exactly 0, 0 is treated as no location, even where the plot contains that point.
  if (!isActive_ || !plotShows(plot, locationInChart_) || locationInChart_ == Point{0, 0}) return;
  // The drawing works on copies of the records: the anchors the markers and the
  // arrangement move, and the line the grouped box shortens, stay as gathered.
  const Point gatheredLine1 = linePoint1_;
  const Point gatheredLine2 = linePoint2_;
  actualPointInfos_.clear();
  for (const auto& info : *trackballPointInfos_) {
    if (!info || !info->isVisible()) continue;
    auto copy = info->copyInfo();
    // The list is handed over as it is: its entries are still the gathered records, not the copies
    // made here.
    copy->setGroupedInfo(info->groupedInfo());
    actualPointInfos_.push_back(std::move(copy));
  }
  // Needed before the group box, whose size is summed from these rectangles.
  calculateIndividualLabelRects();
  const bool grouped = labelDisplayMode_ == KRChartTrackballLabelDisplayMode::Grouped;
  Point connector;
  Rect groupBox;
  // Comes before the line is drawn because it shortens the line to end at the box.
  if (grouped) groupBox = calculateGroupAllLabelRectWithArray(connector, actualPointInfos_);
  if (lineStyle_->isVisible() && plotShows(plot, linePoint1_)) {
    drawTrackballLineFromPointToPoint(linePoint1_, linePoint2_);
  }
  // Markers go over the line and under the labels. This step also moves the anchors of the copies
  // to the marker edges, and the label connectors drawn below start from those moved anchors.
  drawTrackballMarkers();
  if (!grouped) {
    KRChartPointInfo::List labels;
    KRChartPointInfo::List groupedRecords;
    // Starts at -1 so that the first financial series gets group 0, which is also the index of its
    // list in financialTrackballPointInfos_.
    int group = -1;
    const KRSeries* groupSeries = nullptr;
    for (const auto& info : actualPointInfos_) {
      if (!info->isFinancialSeries()) {
        labels.push_back(info);
        continue;
      }
      // Only neighbouring records are compared, so a group is a run of records from one series:
      // the order A, A, B gives 0, 0, 1, while A, B, A would give three groups.
      if (info->series().get() != groupSeries) {
        ++group;
        groupSeries = info->series().get();
      }
      info->setGroupedIndex(group);
      groupedRecords.push_back(info);
    }
    financialTrackballPointInfos_.clear();
    KRChartPointInfo::List open;
    int counter = 0;
    // Ends the open group. Its box is centred on the first record, above it or, on an inversed
    // axis, below it. That first record stands for the whole group when the labels are arranged,
    // and the list is kept for drawing all its lines.
    const auto close = [&] {
      if (open.empty()) return;
      const Rect size = calculateGroupAllLabelRect(open);
      const auto& first = open.front();
      const bool inversed = first->series() && trackballYInversed(*first->series());
      const double w = size.size.width;
      const double h = size.size.height;
      first->setLabelGroupBackgroundRect(
          {first->x() - w / 2,
           inversed ? first->y() + kArrowDistance : first->y() - kArrowDistance - h, w, h});
      financialTrackballPointInfos_.push_back(open);
      labels.push_back(first);
      open.clear();
    };
    for (const auto& info : groupedRecords) {
      // Lists are stored in the order of the group numbers: with indices 0, 0, 1 the third record
      // closes list 0 and moves the counter to 1. The test for an open list keeps an empty group
      // from being counted.
      if (info->groupedIndex() != counter && !open.empty()) {
        close();
        ++counter;
      }
      open.push_back(info);
    }
    // The last group has no successor to close it, so it is closed here. Without financial records
    // the list is empty and nothing happens.
    close();
    // The arrangement may move the rectangles, so they are read for drawing only after this call.
    arrangeSmartLabelsInPointsInfo(labels);
    for (const auto& info : labels) {
      if (info->isFinancialSeries()) {
        // The cast turns a negative group number into a very large index, so the one bound check
        // below covers it as well.
        const auto index = static_cast<std::size_t>(info->groupedIndex());
        // A group number without a list draws nothing.
        if (index >= financialTrackballPointInfos_.size()) continue;
        drawTrackballGroupedLabelsWithPointsInfoConnectorPointAndRect(
            financialTrackballPointInfos_[index], info->point(), info->labelGroupBackgroundRect());
      } else {
        drawTrackballLabelLabelRect(info, info->labelBackgroundRect());
      }
    }
  } else if (!trackballIsZeroRect(groupBox)) {
    drawTrackballGroupedLabelsWithPointsInfoConnectorPointAndRect(actualPointInfos_, connector,
                                                                  groupBox);
  }
  drawTrackballAxisLabels();
  // Restores the line shortened by the grouped box. An early return added between the saving and
  // this point would leave the shortened line behind for the next drawing.
  linePoint1_ = gatheredLine1;
  linePoint2_ = gatheredLine2;
}

// Draws into the current context, not one passed in, and does nothing when there is none. Save and
// restore keep the colour, width and dash pattern away from the markers and labels drawn next.
void KRChartTrackballBehavior::drawTrackballLineFromPointToPoint(Point from, Point to) {
  auto* context = plat::cg::Context::current();
  if (!isActive_ || !context) return;
  context->save();
  context->setStrokeColor(lineStyle_->lineColor());
  context->setLineWidth(lineStyle_->lineWidth().floatValue());
  if (lineStyle_->dashes()) KRSetLineDash(*context, lineStyle_->dashes());
  context->beginPath();
  context->moveTo(from);
  context->lineTo(to);
  context->strokePath();
  context->restore();
}

// Draws each marker centred on its point, then moves the record's anchor to the marker's edge so
// that the label's connector ends there instead of in the middle.
void KRChartTrackballBehavior::drawTrackballMarkers() {
  const auto chart = this->chart();
  if (!chart) return;
  const Rect plot = chart->seriesClipRect();
  for (const auto& info : actualPointInfos_) {
    const auto& marker = info->markerStyle();
    const auto& series = info->series();
    // A record without a visible marker keeps its anchor on the data point.
    if (!marker || !marker->isVisible() || !series) continue;
    const double x = info->x();
    const double y = info->y();
    const double w = marker->width();
    const double h = marker->height();
    const KRSeriesKindTraits traits = series->kindTraits();
    Point moved{x, y};
    // Side-by-side series take the edge facing the end of the value: the top normally, the bottom
    // on an inversed axis, or the right and left edge when transposed. A marker 10 high at y 100
    // gives 95, or 105 when inversed.
    if (series->isSideBySide()) {
      const bool inversed = trackballYInversed(*series);
      if (isTransportedSeries_) {
        moved.x += inversed ? -w / 2 : w / 2;
      } else {
        moved.y += inversed ? h / 2 : -h / 2;
      }
    } else if (!traits.scatterOrBubble) {
      moved.x += w / 2;
    }
    // The moved anchor is tested, not the centre, while the rectangle is still built around the
    // original x and y. Except for scatter and bubble, a marker whose anchor edge lies outside the
    // plot is therefore not drawn.
    if (plotShows(plot, moved)) drawMarkerInRectPointInfo({x - w / 2, y - h / 2, w, h}, *info);
    // Bubble and scatter anchors are moved up after the visibility test, so for them that test
    // looked at the centre.
    if (traits.bubble) {
      const double r = trackballBubbleRadius(*info);
      moved.y = r < h ? y - h / 2 : y - r;
    } else if (traits.scatterOrBubble) {
      const double sh = trackballScatterHeight(*info);
      // The larger of symbol and marker decides: a symbol of 12 with a marker of 8 puts the anchor
      // 6 above the centre.
      moved.y = y - (sh < h ? h / 2 : sh / 2);
    }
    info->setX(moved.x);
    info->setY(moved.y);
  }
}

void KRChartTrackballBehavior::drawMarkerInRectPointInfo(const Rect& rect,
                                                         const KRChartPointInfo& info) {
  auto* context = plat::cg::Context::current();
  const auto& marker = info.markerStyle();
  if (!isActive_ || !context || !marker) return;
  // A marker without a colour of its own takes the record's colour.
  const ColorRef fill = marker->color() ? marker->color() : info.color();
  trackballDrawMarkerShape(*context, marker->markerType(), fill, marker->borderColor(), rect,
                           marker->borderWidth());
}

// Returns either two usable colours or two empty ones. Neither a fill nor a border means both stay
// empty; if just one is set, the other becomes the clear colour so that the drawing code gets a
// complete pair.
std::pair<ColorRef, ColorRef> KRChartTrackballBehavior::labelColors(
    const KRLabelStyle& style, const ColorRef& fallback) const {
  ColorRef fill = style.backgroundColor() ? style.backgroundColor() : fallback;
  ColorRef stroke = style.borderColor();
  if (!fill && !stroke) return {};
  if (!fill) fill = plat::cg::Color::clearColor();
  if (!stroke) stroke = plat::cg::Color::clearColor();
  return {fill, stroke};
}

// Hands the view all it needs to draw the label itself later. noseLength_ must already be set,
// which both label methods do at their start.
void KRChartTrackballBehavior::placeHost(KRChartPointInfo& info, const Rect& frame, Point connector,
                                         std::int64_t position, const ColorRef& fill) {
  const auto& host = info.view();
  if (!host) return;
  Rect placed = frame;
  // Keeps the view from starting above the series layer: a frame at -12 over a layer at 0 is moved
  // to 0. The connector is not moved along.
  if (info.series() && placed.minY() <= info.series()->layerFrame().minY()) {
    placed.origin.y = info.series()->layerFrame().minY();
  }
  host->setFrame(placed);
  // The resolved fill is stored in the record because drawRectWithPointInfo takes the background
  // from the record's colour.
  info.setColor(fill);
  host->setConnectorPoint(connector);
  host->setNoseLength(noseLength_);
  host->setActualPosition(position);
  host->setCornerRadius(kLabelCornerRadius);
  host->setNeedsDisplay();
  host->setNeedsLayout();
}

void KRChartTrackballBehavior::drawTrackballLabelLabelRect(
    const std::shared_ptr<KRChartPointInfo>& info, const Rect& rect) {
  noseLength_ = kLabelNoseLength;
  if (!info || !info->label() || info->label()->empty()) return;
  const auto& style = *info->labelStyle();
  const auto& series = info->series();
  const bool centred = series && (series->isSideBySide() || series->kindTraits().scatterOrBubble);
  // Matches the placement in calculateIndividualLabelRects: labels centred on their point are
  // compared by their middle, those set beside it by their left edge.
  const double referenceX = centred ? rect.minX() + rect.size.width / 2 : rect.minX();
  const Point anchor = info->point();
  const std::int64_t position = trackballLabelSide(anchor, rect, referenceX);
  const auto [fill, stroke] = labelColors(style, info->color());
  // Remembered for drawLabelWithXAndYLabelStyle, which derives a readable text colour from it when
  // the style has none.
  if (fill) actualBackgroundColor_ = fill;
  // Without a view the label is painted at once. With one, the rest of the method just places the
  // view, which gets the layer's size rather than the label's.
  if (!info->view()) {
    drawLabelBackgroundConnectorPoint(rect, anchor, fill, stroke, style.borderWidth(), position,
                                      kLabelNoseLength, kLabelCornerRadius);
    drawLabelWithXAndYLabelStyle(*info->label(), rect.minX() + style.margin().left,
                                 rect.minY() + style.margin().top, style);
    return;
  }
  const double n = kLabelNoseLength;
  const Rect layer = series ? series->layerFrame() : Rect{};
  Rect frame(rect.minX(), rect.minY(), layer.size.width, layer.size.height);
  // The width grows by the label's own width here, as the label lies to the left of the point the
  // nose has to reach. Columns and transposed series also start one nose higher.
  if (position == kTrackballLeft) {
    const bool column = dynamic_cast<const KRColumnSegment*>(info->segment().get()) ||
                        (series && series->isActualTransposed());
    frame = column ? Rect(rect.minX(), rect.minY() - n, rect.size.width + layer.size.width,
                          layer.size.height)
                   : Rect(rect.minX(), rect.minY(), rect.size.width + layer.size.width,
                          layer.size.height);
  } else if (position == kTrackballBottom) {
    // This shift and the one for the right side are undone by contentFrameWithPointInfo, which
    // moves the content by one nose down or two noses to the right. Changing one without the other
    // moves the label away from its rectangle.
    frame.origin.y -= n;
  } else if (position == kTrackballRight) {
    frame.origin.x -= 2 * n;
  }
  info->view()->setPointInfo(info);
  placeHost(*info, frame, anchor, position, fill);
}

// Draws several records as lines in one box, either for the whole grouped mode or for one
// financial group. The background comes from the behavior's own style, the text from each record's
// style, and the first record supplies the view if there is one.
void KRChartTrackballBehavior::drawTrackballGroupedLabelsWithPointsInfoConnectorPointAndRect(
    const KRChartPointInfo::List& infos, Point connector, const Rect& box) {
  if (infos.empty() || !infos.front()) return;
  noseLength_ = kLabelNoseLength;
  const auto& first = infos.front();
  const auto& group = *labelStyle_;
  const bool grouped = labelDisplayMode_ == KRChartTrackballLabelDisplayMode::Grouped;
  std::int64_t position = kTrackballRight;
  ColorRef fallback;
  if (grouped) {
    // Height is decided before x: the usual box at the top of the plot has its connector below,
    // which gives top. For the box at the right edge the connector lies level with it and to the
    // left, which gives right.
    if (connector.y > box.maxY()) {
      position = kTrackballTop;
    } else if (connector.y < box.minY()) {
      position = kTrackballBottom;
    } else if (connector.x < box.minX()) {
      position = kTrackballRight;
    } else {
      position = kTrackballLeft;
    }
    fallback = plat::cg::Color::blackColor();
  } else {
    const bool centred = first->series() && first->series()->isSideBySide();
    position = trackballLabelSide(first->point(), box,
                                  centred ? box.minX() + box.size.width / 2 : box.minX());
    fallback = first->color();
  }
  const auto [fill, stroke] = labelColors(group, fallback);
  if (!first->view()) {
    drawLabelBackgroundConnectorPoint(box, connector, fill, stroke, group.borderWidth(), position,
                                      kLabelNoseLength, kLabelCornerRadius);
    double y = box.minY();
    bool firstLine = true;
    for (const auto& info : infos) {
      if (!info) continue;
      // Copied because grouped mode recolours the text to match the record, and the record's own
      // style must stay as it is.
      auto style = info->labelStyle()->copyStyle();
      if (grouped) style->setColor(info->color());
      // The group's top margin is added to the first line alone. With the box at 100, a margin of
      // 4 and rows of 20, the lines are placed at 104, 120 and 140.
      drawLabelWithXAndYLabelStyle(info->label().value_or(""), box.minX() + style->margin().left,
                                   y + (firstLine ? group.margin().top : 0), *style);
      firstLine = false;
      // The same row heights make up the box in calculateGroupAllLabelRect, so the rows fill it
      // exactly.
      y += info->labelBackgroundRect().size.height;
    }
    return;
  }
  const double n = kLabelNoseLength;
  const Rect lb = first->labelBackgroundRect();
  const Rect layer = first->series() ? first->series()->layerFrame() : Rect{};
  const bool transposed = first->series() && first->series()->isActualTransposed();
  // The view's present frame is the starting value and remains where no case below fits, as for a
  // right label whose segment is neither financial nor a range column.
  Rect frame = first->view()->frame();
  Point hostConnector = connector;
  const auto& series = first->series();
  const auto chart = this->chart();
  const auto xAxis = series ? series->actualXAxis() : nullptr;
  const auto yAxis = series ? series->actualYAxis() : nullptr;
  const auto* figure = dynamic_cast<const KRFinancialSegment*>(first->segment().get());
  const auto* column = series && series->kindTraits().range
                           ? dynamic_cast<const KRColumnSegment*>(first->segment().get())
                           : nullptr;
  const auto xPixel = [&](double v) {
    return chart && xAxis ? chart->pointForValueWithAxis(v, *xAxis) : 0.0;
  };
  // Gives the pixel halfway between the column's two values: 10 and 30 are placed as 20. It
  // dereferences column, so call it only where column is not null.
  const auto columnMiddle = [&] {
    return chart && yAxis ? chart->pointForValueWithAxis((column->y1() + column->y2()) / 2, *yAxis)
                          : 0.0;
  };
  if (position == kTrackballRight) {
    if (figure) {
      const double x = xPixel(figure->high().x);
      if (transposed) {
        frame = {lb.minX() - n, lb.minY(), layer.size.width, layer.size.height};
        // In a transposed chart the x axis runs vertically, so the pixel of the x value serves as
        // the connector's y.
        hostConnector = {connector.x, x};
      } else {
        frame = {lb.minX() + lb.size.width / 2, lb.minY(), layer.size.width, layer.size.height};
        hostConnector = {x, connector.y};
      }
    } else if (column) {
      frame = {xPixel(column->x2()), columnMiddle() - lb.size.height / 2, layer.size.width,
               layer.size.height};
    }
  } else if (position == kTrackballBottom) {
    frame = {lb.minX(), lb.minY() - n, layer.size.width, layer.size.height};
  } else if (position == kTrackballTop) {
    frame = transposed
                ? Rect(lb.minX() - lb.size.width / 2 - n, lb.minY() - lb.size.height / 2 - 2 * n,
                       layer.size.width, layer.size.height)
                : Rect(lb.minX(), lb.minY(), layer.size.width, layer.size.height);
  } else if (position == kTrackballLeft) {
    // Starts left of the column's left edge, by the label's width and two noses, and is widened so
    // that it reaches across to the column.
    frame = column ? Rect(xPixel(column->x1()) - lb.size.width - 2 * n,
                          columnMiddle() - lb.size.height / 2, lb.size.width + layer.size.width,
                          layer.size.height)
                   : Rect(lb.minX() - lb.size.width / 2 - 2 * n, lb.minY(),
                          lb.size.width + layer.size.width, layer.size.height);
  }
  first->view()->setPointInfo(first);
  placeHost(*first, frame, hostConnector, position, fill);
}

void KRChartTrackballBehavior::drawTrackballAxisLabels() {
  if (!axisPointInfos_) return;
  for (const auto& info : *axisPointInfos_) {
    // A record needs both a series and that series' x axis, since the axis supplies the label
    // style, the orientation and the side.
    const auto axis = info && info->series() ? info->series()->actualXAxis() : nullptr;
    if (!axis) continue;
    drawTrackballAxisLabelWithAxisLocationPointAndPointInfo(info->label().value_or(""), *axis,
                                                            info->point(), info);
  }
}

void KRChartTrackballBehavior::drawTrackballAxisLabelWithAxisLocationPointAndPointInfo(
    const std::string& text, const KRAxis& axis, Point anchor,
    const std::shared_ptr<KRChartPointInfo>& info) {
  const auto chart = this->chart();
  const auto& style = axis.trackballLabelStyle();
  if (text.empty() || !chart || !style) return;
  noseLength_ = kAxisLabelNoseLength;
  plat::cg::Size size = plat::text::measureText(text, style->font().get());
  if (info && info->customView()) size = info->customView()->frame().size;
  const auto& m = style->margin();
  const double w = size.width + m.left + m.right;
  const double h = size.height + m.top + m.bottom;
  const double g = kArrowDistance;
  const Rect plot = chart->seriesClipRect();
  Point connector = anchor;
  Rect box(0, 0, w, h);
  std::int64_t position = 0;
  // Places a length along the axis relative to the anchor. For an anchor at 200 and a length of
  // 60, the box starts at 140 for end, 170 for centre and 200 otherwise.
  const auto along = [&](double at, double length) {
    switch (style->labelAlignment()) {
      case KRChartTrackballAxisLabelStyle::kAlignmentEnd:
        return at - length;
      case KRChartTrackballAxisLabelStyle::kAlignmentCenter:
        return at - length / 2;
      default:
        return at;
    }
  };
  // Labels lie outside the axis: right or left of a vertical one, above or below a horizontal one.
  // Along the axis they are pushed back into the plot while the connector stays near the anchor.
  if (axis.orientation() == KRAxisOrientation::Vertical) {
    position = axis.isOpposedPosition() ? kTrackballRight : kTrackballLeft;
    box.origin.x = axis.isOpposedPosition() ? anchor.x + g : anchor.x - g - w;
    box.origin.y = along(anchor.y, h);
    if (box.minY() < plot.minY()) {
      box.origin.y = plot.minY();
    } else if (box.maxY() > plot.maxY()) {
      box.origin.y = plot.maxY() - h;
      connector.y += 1;
    }
  } else {
    position = axis.isOpposedPosition() ? kTrackballTop : kTrackballBottom;
    box.origin.y = axis.isOpposedPosition() ? anchor.y - g - h : anchor.y + g;
    box.origin.x = along(anchor.x, w);
    if (box.minX() < plot.minX()) {
      box.origin.x = plot.minX();
    } else if (box.maxX() > plot.maxX()) {
      box.origin.x = plot.maxX() - w;
      connector.x += 1;
    }
  }
  const auto [fill, stroke] = labelColors(*style, plat::cg::Color::blackColor());
  if (fill) actualBackgroundColor_ = fill;
  if (!info || !info->view()) {
    drawLabelBackgroundConnectorPoint(box, connector, fill, stroke, style->borderWidth(), position,
                                      kAxisLabelNoseLength, kLabelCornerRadius);
    drawLabelWithXAndYLabelStyle(text, box.minX() + m.left, box.minY() + m.top, *style);
    return;
  }
  const double n = kAxisLabelNoseLength;
  // The frame is the box plus room for the nose on the side facing the axis. A bottom label has
  // its nose above, so the frame starts one nose higher and is one nose taller.
  Rect frame;
  switch (position) {
    case kTrackballBottom:
      frame = {box.minX(), box.minY() - n, w, h + n};
      break;
    case kTrackballTop:
      frame = {box.minX(), box.minY(), w, h + n};
      break;
    case kTrackballRight:
      frame = {box.minX() - n, box.minY(), w + n, h + n};
      break;
    default:
      frame = {box.minX(), box.minY(), w + n, h + n};
      break;
  }
  // drawRectWithPointInfo reads the label's size back from the record, so the rectangle has to be
  // stored before the view draws.
  info->setLabelBackgroundRect(box);
  info->view()->setPointInfo(info);
  const auto& host = info->view();
  // Set directly rather than through placeHost, which would push a label above the series layer
  // down into it.
  host->setFrame(frame);
  info->setColor(fill);
  host->setConnectorPoint(connector);
  host->setNoseLength(kAxisLabelNoseLength);
  host->setActualPosition(position);
  host->setCornerRadius(kLabelCornerRadius);
  host->setNeedsDisplay();
  host->setNeedsLayout();
}

void KRChartTrackballBehavior::drawLabelWithXAndYLabelStyle(const std::string& text, double x,
                                                            double y, const KRLabelStyle& style) {
  // Without a colour in the style, the text contrasts with the fill last stored in
  // actualBackgroundColor_.
  const ColorRef color =
      style.color() ? style.color() : KRContrastTextColor(actualBackgroundColor_);
  const auto& m = style.margin();
  // Shifts by half the difference of opposite margins: 10 on the left and 4 on the right move the
  // text by 3. Equal margins change nothing.
  plat::text::drawText(text, {x + m.left / 2 - m.right / 2, y + m.top / 2 - m.bottom / 2},
                       style.font().get(), color.get());
}

// Gives the label's box in the view's own coordinates, inset by the border. With a border of 1 and
// a nose of 6, a right label starts at 13, 1 and a bottom label at 1, 7.
Rect KRChartTrackballBehavior::contentFrameWithPointInfo(const KRChartPointInfo& info) const {
  const double b = labelStyle_->borderWidth();
  Rect frame({b, b}, info.labelBackgroundRect().size);
  if (const auto& host = info.view()) {
    if (host->actualPosition() == kTrackballRight) frame.origin.x += 2 * host->noseLength();
    if (host->actualPosition() == kTrackballBottom) frame.origin.y += host->noseLength();
  }
  return frame;
}

void KRChartTrackballBehavior::drawRectWithPointInfo(const Rect& dirty,
                                                     const KRChartPointInfo& info) {
  const auto chart = this->chart();
  // The flag is set before the tests below, so it is set even if nothing gets drawn.
  if (chart) chart->setIsCustomTrackballView(true);
  const auto& host = info.view();
  if (!host || trackballIsZeroRect(dirty)) return;
  const Rect content = contentFrameWithPointInfo(info);
  // The connector was stored in the chart view's coordinates, while drawing happens in those of
  // the label's view.
  const Point tip =
      host->convertPointFromView(host->connectorPoint(), chart ? &chart->hostView() : nullptr);
  const auto& style = *info.labelStyle();
  drawLabelBackgroundConnectorPoint(
      content, tip, info.color(), style.borderColor(), style.borderWidth(), host->actualPosition(),
      static_cast<float>(host->noseLength()), static_cast<float>(host->cornerRadius()));
  // A custom view supplies its own content, so only the background and nose are drawn for it.
  if (!host->customView() && info.isVisible() && info.label() && !info.label()->empty()) {
    const auto& m = style.margin();
    const Rect& label = info.labelBackgroundRect();
    // The stored rectangle includes the margins, which are taken off again: a label 100 wide with
    // margins of 5 leaves 90 for the text.
    const Rect textRect(content.minX() + m.left, content.minY() + m.top,
                        label.size.width - m.left - m.right, label.size.height - m.top - m.bottom);
    const ColorRef color = style.color() ? style.color() : KRContrastTextColor(info.color());
    plat::text::drawText(*info.label(), textRect, style.font().get(), color.get(),
                         host->textAlignment());
  }
}

}  // namespace kr
