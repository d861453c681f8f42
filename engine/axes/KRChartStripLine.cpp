/*
 * Turns the settings of a strip line into band rectangles and paints them. A changed key arrives
 * in notifyObserverForKey(), which asks for a repaint and, for keys that move bands, first runs
 * updateStripLine(). That method fills two parallel arrays, the rectangles and the axis values
 * they start at, using the start, limit and calendar steps supplied by subclasses. drawInContext()
 * only reads these arrays: cartesian charts get rectangles with labels, polar charts get rings or
 * sectors, so the bands must be up to date before drawing.
 */
#include "engine/axes/KRChartStripLine.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRAxisClient.h"
#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRChartNumericalStripLine.h"
#include "engine/axes/KRStripLineLabelStyle.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRDrawing.h"
#include "engine/core/KRGeometry.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/Context.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"

namespace kr {

namespace {

using plat::cg::Point;
using plat::cg::Rect;

// Keys that change only the look, so the computed bands stay valid. The KRLabelStyle entries and
// the alignments come from the label style, which reports to the strip line as its observer.
constexpr std::string_view kStripLineAppearanceKeys[] = {
    "backgroundColor",
    "borderWidth",
    "borderColor",
    "borderDashes",
    "cornerRadius",
    "KRLabelStyle.color",
    "KRLabelStyle.backgroundColor",
    "KRLabelStyle.font",
    "KRLabelStyle.margin",
    "KRLabelStyle.borderColor",
    "KRLabelStyle.borderWidth",
    "verticalAlignment",
    "horizontalAlignment",
    "text",
    "angle",
};

// Keys that move or resize bands, including those of the date-time subclass. A key that is in
// neither list causes no update and no repaint.
constexpr std::string_view kStripLineGeometryKeys[] = {
    "repeatEvery",
    "repeatUntil",
    "start",
    "width",
    "segmentStartValue",
    "segmentEndValue",
    "enableSegmentStripLine",
    "segmentAxisName",
    "visible",
    "widthType",
    "repeatEveryType",
    "isPixelWidth",
};

template <std::size_t N>
bool stripLineKeyIn(std::string_view key, const std::string_view (&group)[N]) {
  return std::find(std::begin(group), std::end(group), key) != std::end(group);
}

// A segment limit as a double: a number or a date (its seconds), a string by
// its leading number; none for an absent or non-finite value.
std::optional<double> stripLineSegmentValue(const plat::ns::Value& value) {
  if (value.isNil() || value.isNull() || value.isObject()) return std::nullopt;
  const double v = value.doubleValue();
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

constexpr double kStripLineFullTurn = 2 * std::numbers::pi;
// The most polygon corners one radar band walks.
constexpr std::size_t kStripLineMaxRadarCorners = 10000;

// A border of a negative or non-finite width is not drawn (the context would
// keep its own width).
bool stripLineStrokes(float width) {
  // A width of 0 passes this test; only negative and non-finite widths are refused.
  return std::isfinite(width) && width >= 0;
}

// Circles or polygons: the chart's first series decides.
KRPolarShape stripLinePolarShape(const KRChartHost& chart) {
  const auto series = chart.seriesAsAxisClients();
  return series.empty() || !series.front() ? KRPolarShape::None : series.front()->polarShape();
}

// Finds where the segments p-q and r-t cross. u and v are the fractions along each segment, and
// both must lie in 0 to 1, ends included; d is 0 for parallel lines. For (0,0)-(4,4) and
// (0,4)-(4,0), d is -32, u and v are 0.5 and the result is (2,2).
std::optional<Point> stripLineCrossing(Point p, Point q, Point r, Point t) {
  const double d = (q.x - p.x) * (t.y - r.y) - (q.y - p.y) * (t.x - r.x);
  if (d == 0 || !std::isfinite(d)) return std::nullopt;
  const double u = ((r.x - p.x) * (t.y - r.y) - (r.y - p.y) * (t.x - r.x)) / d;
  const double v = ((q.y - p.y) * (r.x - p.x) - (q.x - p.x) * (r.y - p.y)) / d;
  if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return std::nullopt;
  return Point(p.x + u * (q.x - p.x), p.y + u * (q.y - p.y));
}

// The slice of the outer radar polygon between the edges p1 (at the value x)
// and p2 (at e), from the centre: along the polygon's corners, which sit at
// whole-number label positions one visible interval apart. `edge` maps an
// angular value to its point on the outer polygon. Answers false (no path)
// when the axis has no spokes or its interval is below 1: the corners cannot
// be walked then.
template <class Edge>
bool addRadarSlicePath(plat::cg::Context& context, const KRAxis& angular, const Edge& edge,
                       Point centre, Point p1, Point p2, double x, double e) {
  const double step = std::trunc(angular.visibleInterval());
  if (!(step >= 1) || !std::isfinite(step)) return false;
  std::optional<double> corner;
  double largest = -std::numeric_limits<double>::infinity();
  for (const auto& label : angular.visibleLabels()) {
    if (!label) continue;
    const double position = std::trunc(label->position());
    if (!std::isfinite(position)) continue;
    largest = std::max(largest, position);
    // Looks for the lowest spoke at or after x without relying on the order of the labels.
    if (position >= x && (!corner || position < *corner)) corner = position;
  }
  if (!std::isfinite(largest)) return false;
  // With no spoke at or after x, the walk starts from the last one.
  double c = corner.value_or(largest);

  context.moveTo(centre);
  // The slice begins where the line from the centre to p1 meets the polygon side leading to the
  // first corner: for x at 1.5 and a step of 1, that is the side from 1 to 2.
  if (const auto cut = stripLineCrossing(centre, p1, edge(c - step), edge(c))) {
    context.lineTo(*cut);
  }
  std::optional<Point> last;
  // Adds each corner up to e and leaves c at the first one beyond it. The cap and the test on next
  // end the walk for huge ranges or values too large for the step to change.
  for (std::size_t n = 0; c <= e && n < kStripLineMaxRadarCorners; ++n) {
    last = edge(c);
    context.lineTo(*last);
    const double next = c + step;
    if (!(next > c)) break;
    c = next;
  }
  // The last side may be shorter than a full step, so its far end must not pass the range's end.
  if (angular.actualRange() && c > angular.actualRange()->end()) c = angular.actualRange()->end();
  // If c was cut back to the range's end and e lies there too, that needs no closing point.
  // Otherwise the slice ends on the side leading to c: with e at 3.2 and a step of 1, between the
  // corners 3 and 4.
  if (c != e) {
    // A slice that lies between two spokes has no corner of its own, so the side is taken from the
    // spoke before c: 1.2 to 1.8 uses the side from 1 to 2.
    const Point from = last.value_or(edge(c - step));
    if (const auto cut = stripLineCrossing(centre, p2, from, edge(c))) context.lineTo(*cut);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

KRChartStripLine::KRChartStripLine()
    : backgroundColor_(plat::cg::Color::rgba(0.86667, 0.86667, 0.86667, 0.9)),
      borderColor_(plat::cg::Color::clearColor()),
      labelStyle_(std::make_shared<KRStripLineLabelStyle>()) {}

KRChartStripLine::~KRChartStripLine() = default;

// The strip line observes itself and its label style, so changes of either arrive in the same
// notifyObserverForKey(). The shared_ptr is passed in because a constructor has none to itself
// yet.
void KRChartStripLine::labelStyleObserve(const std::shared_ptr<KRChartStripLine>& self) {
  const auto observer = std::static_pointer_cast<plat::ns::Object>(self);
  setObserver(observer);
  labelStyle_->setObserver(observer);
}

std::shared_ptr<KRChartKeyNotification> KRChartStripLine::copy() const {
  return makeStripLine<KRChartStripLine>();
}

// ---------------------------------------------------------------------------
// Settings

void KRChartStripLine::setWidth(double width) {
  changeValue(width_, width, kWidthKey);
}

void KRChartStripLine::setIsPixelWidth(bool pixelWidth) {
  changeValue(isPixelWidth_, pixelWidth, kIsPixelWidthKey);
}

void KRChartStripLine::setRepeatEvery(double step) {
  changeValue(repeatEvery_, step, kRepeatEveryKey);
}

void KRChartStripLine::setVisible(bool visible) {
  changeValue(visible_, visible, kVisibleKey);
}

void KRChartStripLine::setBackgroundColor(plat::cg::ColorRef color) {
  changeValue(backgroundColor_, std::move(color), kBackgroundColorKey);
}

void KRChartStripLine::setBorderColor(plat::cg::ColorRef color) {
  changeValue(borderColor_, std::move(color), kBorderColorKey);
}

void KRChartStripLine::setBorderWidth(float width) {
  changeFiniteValue(borderWidth_, width, kBorderWidthKey);
}

void KRChartStripLine::setCornerRadius(float radius) {
  changeFiniteValue(cornerRadius_, radius, kCornerRadiusKey);
}

void KRChartStripLine::setBorderDashes(std::shared_ptr<const plat::ns::Array> dashes) {
  changeValue(borderDashes_, std::move(dashes), kBorderDashesKey);
}

void KRChartStripLine::setEnableSegmentStripLine(bool enable) {
  changeValue(enableSegmentStripLine_, enable, kEnableSegmentStripLineKey);
}

// The value is stored as given and read only when bands are computed; one that cannot be read as a
// finite number then leaves the strip line without bands while segments are enabled.
void KRChartStripLine::setSegmentStartValue(plat::ns::Value value) {
  changeValue(segmentStartValue_, std::move(value), kSegmentStartValueKey);
}

void KRChartStripLine::setSegmentEndValue(plat::ns::Value value) {
  changeValue(segmentEndValue_, std::move(value), kSegmentEndValueKey);
}

void KRChartStripLine::setSegmentAxisName(std::string name) {
  changeValue(segmentAxisName_, std::move(name), kSegmentAxisNameKey);
}

void KRChartStripLine::setText(std::string text) {
  changeValue(text_, std::move(text), kTextKey);
}

// ---------------------------------------------------------------------------
// Operations of the subclasses

double KRChartStripLine::convertStartToDouble() const {
  // With no start of its own the base class produces no bands; a subclass has to override this.
  return std::numeric_limits<double>::quiet_NaN();
}

double KRChartStripLine::convertRepeatUntilToDouble() const {
  return std::numeric_limits<double>::quiet_NaN();
}

std::optional<plat::ns::Date> KRChartStripLine::addWidthDate(plat::ns::Date date,
                                                             double width) const {
  (void)date;
  (void)width;
  // No date means that there is no calendar to use: bandEndValue() keeps its plain sum of start
  // and width.
  return std::nullopt;
}

std::optional<plat::ns::Date> KRChartStripLine::addRepeatEveryDate(plat::ns::Date date,
                                                                   double step) const {
  (void)date;
  (void)step;
  // Likewise nextStart() falls back to adding the step as a number.
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Change routing

void KRChartStripLine::notifyObserverForKey(std::string_view key) {
  if (stripLineKeyIn(key, kStripLineAppearanceKeys)) {
    setNeedsDisplay();
  } else if (stripLineKeyIn(key, kStripLineGeometryKeys)) {
    // The bands are rebuilt before the repaint is requested, since drawing uses the stored
    // rectangles as they are.
    updateStripLine();
    setNeedsDisplay();
  }
}

// The layer is reached through the axis and its chart. Any missing link ends the call quietly, so
// a strip line can be configured before it is attached to an axis.
void KRChartStripLine::setNeedsDisplay() {
  const auto axis = axis_.lock();
  if (!axis) return;
  const auto chart = axis->chart();
  if (!chart) return;
  if (const auto& layer = chart->stripLinesLayer()) layer->setNeedsDisplay();
}

// ---------------------------------------------------------------------------
// Bands

std::shared_ptr<KRAxis> KRChartStripLine::getSegmentAxis() const {
  // Finds the axis that bounds the band in the other direction. The first axis of the chart with
  // the given name wins; an empty or unknown name falls back to the associated axis.
  const auto axis = axis_.lock();
  if (!axis) return nullptr;
  if (!segmentAxisName_.empty()) {
    if (const auto chart = axis->chart()) {
      for (const auto& candidate : chart->axes()) {
        if (candidate && candidate->name() == segmentAxisName_) return candidate;
      }
    }
  }
  return axis->associatedAxis();
}

void KRChartStripLine::swapWithStartAndEnd(double& start, double& end) {
  std::swap(start, end);
}

// Works in axis values, not pixels. Start 8 and width 5 with a visible end of 10 give 10, so the
// band stops at the visible edge.
double KRChartStripLine::bandEndValue(double start, double width) const {
  double end = start + width;
  // A calendar result replaces the plain sum, so that a width in months follows the real month
  // lengths.
  if (const auto date = addWidthDate(plat::ns::Date(start), width)) end = date->secondsSince1970;
  const auto axis = axis_.lock();
  if (axis && axis->visibleRange()) {
    const KRDoubleRange& visible = *axis->visibleRange();
    if (end > visible.end()) end = visible.end();
    // An end overflowing downwards stops at the visible start, so that the
    // mapping stays finite and meaningful.
    if (!std::isfinite(end)) end = visible.start();
  }
  return end;
}

void KRChartStripLine::calculateHorizontalStripLinePosition(double& x1, double& x2, double start,
                                                            double width) const {
  // A pixel width is added after the mapping to the screen, so it is not held back at the visible
  // end.
  if (isPixelWidth_) {
    x2 = x1 + width;
  } else {
    const auto axis = axis_.lock();
    // Without an axis the band collapses to zero width.
    x2 = axis ? axis->pointForValue(bandEndValue(start, width)) : x1;
  }
  // An inversed axis or a negative width puts the end left of the start; the swap keeps x1 as the
  // left edge.
  if (x2 < x1) swapWithStartAndEnd(x1, x2);
}

void KRChartStripLine::calculateVerticalStripLinePosition(double& y1, double& y2, double start,
                                                          double width) const {
  if (isPixelWidth_) {
    // Screen y grows downwards, so the width is subtracted to extend the band upwards: y1 at 100
    // and a width of 20 give 80, and the swap below turns this into 80 to 100.
    y2 = y1 - width;
  } else {
    const auto axis = axis_.lock();
    y2 = axis ? axis->pointForValue(bandEndValue(start, width)) : y1;
  }
  if (y2 < y1) swapWithStartAndEnd(y1, y2);
}

// Returns the start itself when no step can be made, which the loop in updateStripLine() takes as
// its end. A start of 10 with step 3 going backwards gives 7.
double KRChartStripLine::nextStart(double start, double step, bool forwards) const {
  const double signedStep = forwards ? step : -step;
  if (const auto date = addRepeatEveryDate(plat::ns::Date(start), signedStep)) {
    const double next = date->secondsSince1970;
    // A calendar step of less than a second counts as no step.
    if (!std::isfinite(next) || std::fabs(next - start) < 1) return start;
    return next;
  }
  const double next = start + signedStep;
  return std::isfinite(next) ? next : start;
}

// Rebuilds both arrays from nothing. They are emptied before any check, so a hidden or unplaceable
// strip line leaves no old bands to draw.
void KRChartStripLine::updateStripLine() {
  stripRects_.clear();
  stripStartArray_.clear();
  const auto axis = axis_.lock();
  if (!axis || !axis->visibleRange() || !visible_) return;
  double start = convertStartToDouble();
  const double width = width_;
  // An infinite start or width has no place on the axis either.
  if (!std::isfinite(start) || !std::isfinite(width)) return;

  const double until = convertRepeatUntilToDouble();
  // Without a limit the bands repeat up to the end of the visible range.
  const double limit = std::isnan(until) ? axis->visibleRange()->end() : until;
  // The sign of the step is dropped, because the direction follows from the limit alone. A step
  // too large for a float counts as 0, which means no repetition.
  const float floatStep = std::fabs(static_cast<float>(repeatEvery_));
  const double step = std::isfinite(floatStep) ? floatStep : 0.0;
  // A limit below the start makes the bands run downwards, as with start 10 and limit 2.
  const bool forwards = std::isnan(until) || !(until < start);

  const bool vertical = axis->isVertical();
  const auto segmentAxis = getSegmentAxis();
  double extent = 0;
  if (segmentAxis) {
    // Without segments a band spans the whole length of the other axis: its width for a vertical
    // strip line axis, its height for a horizontal one.
    const Rect arrange = segmentAxis->arrangeRect();
    extent = vertical ? arrange.size.width : arrange.size.height;
  }
  double segmentFrom = 0;
  double segmentTo = 0;
  if (enableSegmentStripLine_) {
    const auto from = stripLineSegmentValue(segmentStartValue_);
    const auto to = stripLineSegmentValue(segmentEndValue_);
    // Limits that cannot be placed give no band at all.
    if (!from || !to || !segmentAxis) return;
    // The limits are mapped by the other axis and are the same for all bands, so they are worked
    // out once before the loop.
    segmentFrom = segmentAxis->pointForValue(*from);
    segmentTo = segmentAxis->pointForValue(*to);
  }

  // Lets a subclass prepare state for the loop. From here on the loop is left by break and not by
  // return, so that didUpdateBands() is reached to release that state.
  willUpdateBands();
  // The cap bounds the work and memory when a tiny step meets a wide range.
  for (std::size_t made = 0; made < kMaxBands; ++made) {
    const double p1 = axis->pointForValue(start);
    Rect band;
    if (!vertical) {
      double x1 = p1;
      double x2 = p1;
      calculateHorizontalStripLinePosition(x1, x2, start, width);
      // The end limit serves as the top edge because larger values normally lie higher on the
      // screen: limits mapped to 150 and 50 give y 50 and height 100.
      band = enableSegmentStripLine_ ? Rect(x1, segmentTo, x2 - x1, segmentFrom - segmentTo)
                                     : Rect(x1, 0, x2 - x1, extent);
    } else {
      double y1 = p1;
      double y2 = p1;
      calculateVerticalStripLinePosition(y1, y2, start, width);
      band = enableSegmentStripLine_ ? Rect(segmentFrom, y1, segmentTo - segmentFrom, y2 - y1)
                                     : Rect(0, y1, extent, y2 - y1);
    }
    // Segment limits given the wrong way round still bound the same band.
    band = band.standardized();
    // The two arrays grow together, so that an index means the same band in both; polar drawing
    // depends on this. A band that cannot be placed is left out, but the repetition goes on.
    if (band.isFinite()) {
      stripRects_.push_back(band);
      stripStartArray_.push_back(start);
    }
    // The check comes after the first band, so a strip line without a step still shows once.
    if (step == 0) break;
    const double next = nextStart(start, step, forwards);
    // Stops when the step made no progress in the wanted direction, which would otherwise repeat
    // one band up to the cap.
    if (forwards ? !(next > start) : !(next < start)) break;
    start = next;
    // The limit itself is excluded: start 0, step 2 and limit 6 give bands at 0, 2 and 4.
    // Downwards, start 10, step 3 and limit 2 give 10, 7 and 4.
    if (forwards ? !(start < limit) : !(start > limit)) break;
  }
  didUpdateBands();
}

// ---------------------------------------------------------------------------
// Drawing

void KRChartStripLine::drawInContext(plat::cg::Context& context) {
  const auto axis = axis_.lock();
  if (!axis) return;
  const auto chart = axis->chart();
  if (!chart) return;
  // Polar charts take their own path, and accumulation charts show no strip lines; other area
  // types go on to the rectangles below.
  switch (chart->areaType()) {
    case KRChartAreaType::Polar:
      drawPolarInContext(context);
      return;
    case KRChartAreaType::Accumulation:
      return;
    default:
      break;
  }
  const auto& layer = chart->stripLinesLayer();
  const Rect bounds = layer ? layer->bounds() : Rect();
  plat::cg::Context::push(&context);
  for (const Rect& band : stripRects_) {
    drawInRect(context, band);
    // Measuring and drawing text is spared for bands that lie outside the layer.
    if (!text_.empty() && band.intersects(bounds)) drawLabelInRect(context, text_, band);
  }
  plat::cg::Context::pop();
}

// ---------------------------------------------------------------------------
// Polar and radar charts

void KRChartStripLine::drawPolarInContext(plat::cg::Context& context) {
  const auto axis = axis_.lock();
  if (!axis || !axis->actualRange()) return;
  const auto chart = axis->chart();
  if (!chart) return;
  // In a polar chart the vertical axis runs along the radius, so its bands are rings, while those
  // of the other axis are sectors.
  const bool radial = axis->isVertical();
  // Date-time bands have no place on the angular axis.
  if (!radial && !dynamic_cast<const KRChartNumericalStripLine*>(this)) return;
  const double rangeEnd = axis->actualRange()->end();
  // Moves the radial axis' top to its height above the centre.
  const double lift = chart->polarSeriesCenter().y - axis->desiredSize().height;
  plat::cg::Context::push(&context);
  const std::size_t count = std::min(stripRects_.size(), stripStartArray_.size());
  for (std::size_t i = 0; i < count; ++i) {
    const float start = static_cast<float>(stripStartArray_[i]);
    // A band crossing the end of the range would wrap past the start of the circle.
    if (!(width_ + start <= rangeEnd)) continue;
    if (radial) {
      // Stored rectangles are relative to the top of the axis. With the centre at y 200 and an
      // axis height of 150 they move down by 50, so that the axis' lower end meets the centre.
      drawPolarCircularStripLineInRect(context, stripRects_[i].offsetBy(0, lift));
    } else {
      // A sector is worked out from axis values, so it needs the band's start and not its
      // rectangle.
      drawPolarVerticalStripLineInRect(context, stripRects_[i], start);
    }
  }
  plat::cg::Context::pop();
}

// Reads the vertical extent of the band as two radii and fills the area between them. With the
// centre at y 200, a band from y 80 with height 30 becomes a ring from radius 90 to 120.
void KRChartStripLine::drawPolarCircularStripLineInRect(plat::cg::Context& context,
                                                        const Rect& rect) const {
  const auto axis = axis_.lock();
  if (!axis || !rect.isFinite()) return;
  const auto chart = axis->chart();
  if (!chart) return;
  const Point centre = chart->polarSeriesCenter();
  const float outer = static_cast<float>(centre.y - rect.origin.y);
  const float inner = static_cast<float>(outer - rect.size.height);
  // A band wholly below the visible start lies behind the centre; one that
  // starts below it is a disc.
  if (!(outer > 0) || !std::isfinite(outer)) return;
  const double r1 = outer;
  // An inner radius at or below 0 becomes 0, which turns the ring into a disc.
  const double r2 = std::isfinite(inner) && inner > 0 ? inner : 0.0;
  const KRPolarShape kind = stripLinePolarShape(*chart);

  std::vector<double> angles;
  // The polygon has one corner per label of the angular axis, so these angles must be collected
  // before an outline can be built.
  if (kind != KRPolarShape::Circle) {
    const auto angular = axis->associatedAxis();
    if (!angular) return;
    for (const auto& label : angular->visibleLabels()) {
      if (label) angles.push_back(KRPolarAngleToScreenRadians(label->angle()));
    }
  }
  // One closed outline at the radius: a circle, or the polygon through the
  // spokes; `reversed` runs it the other way, so that the inner outline cuts
  // a hole into the outer one.
  const auto addOutline = [&](double radius, bool reversed) {
    if (kind == KRPolarShape::Circle) {
      context.moveTo(Point(centre.x + radius, centre.y));
      context.addArc(centre, radius, reversed ? kStripLineFullTurn : 0,
                     reversed ? 0 : kStripLineFullTurn, !reversed);
    } else {
      for (std::size_t i = 0; i < angles.size(); ++i) {
        // Reversed means the same corners taken from last to first.
        const double angle = angles[reversed ? angles.size() - 1 - i : i];
        const Point corner = axis->pointForRadiusAndAngle(radius, angle);
        if (i == 0) {
          context.moveTo(corner);
        } else {
          context.lineTo(corner);
        }
      }
    }
    context.closePath();
  };

  context.save();
  KRSetLineDash(context, borderDashes_);
  context.beginPath();
  addOutline(r1, false);
  // Both outlines belong to one path, so a single fill leaves the inner area open.
  addOutline(r2, true);
  context.setFillColor(backgroundColor_);
  context.fillPath();
  if (stripLineStrokes(borderWidth_)) {
    context.setLineWidth(borderWidth_);
    context.setStrokeColor(borderColor_);
    // The borders are separate paths, one per radius. Their direction does not matter for a
    // stroke, so neither is reversed.
    for (const double r : {r1, r2}) {
      context.beginPath();
      addOutline(r, false);
      context.strokePath();
    }
  }
  // Leaves an empty path behind, so that no outline is carried into the next drawing call.
  context.beginPath();
  context.restore();
}

// Draws a band of the angular axis as a slice from the centre to the rim: a circle sector, or a
// piece of the radar polygon.
void KRChartStripLine::drawPolarVerticalStripLineInRect(plat::cg::Context& context,
                                                        const Rect& rect, double startStrip) const {
  (void)rect;
  const auto axis = axis_.lock();
  if (!axis || !axis->visibleRange()) return;
  const auto chart = axis->chart();
  if (!chart || chart->series().empty() || !chart->series().front()) return;
  const auto radial = axis->associatedAxis();
  if (!radial || !radial->visibleRange()) return;
  const auto first = chart->seriesAsAxisClients().front();
  const KRAxisClient& series = *first;
  const KRPolarShape kind = stripLinePolarShape(*chart);
  if (kind == KRPolarShape::None) return;

  const double x = startStrip;
  // The radial value found at the rim: the end of the visible range, or its start when the radial
  // axis is inversed.
  const double g =
      radial->isInversed() ? radial->visibleRange()->start() : radial->visibleRange()->end();
  // A slice reaching past the visible end is cut there: start 3 and width 4 with an end of 5 stop
  // at 5.
  const double e = std::min(x + width_, axis->visibleRange()->end());
  if (!std::isfinite(x) || !std::isfinite(g) || !std::isfinite(e)) return;
  const Point centre = chart->polarSeriesCenter();
  Point p1 = series.transformVisiblePointForXValueAndYValue(x, g);
  Point p2 = series.transformVisiblePointForXValueAndYValue(e, g);
  const auto edge = [&](double value) {
    return series.transformVisiblePointForXValueAndYValue(value, g);
  };

  context.save();
  KRSetLineDash(context, borderDashes_);
  context.setFillColor(backgroundColor_);
  const bool strokes = stripLineStrokes(borderWidth_);
  if (strokes) {
    context.setLineWidth(borderWidth_);
    context.setStrokeColor(borderColor_);
  }
  context.beginPath();
  bool drawn = false;
  if (kind == KRPolarShape::Circle) {
    const bool inversed = axis->isInversed();
    // The arc below is drawn in one fixed direction. Ordering the rim points by the sense of the
    // axis makes it cover the band and not the rest of the circle.
    if ((!inversed && e < x) || (inversed && e >= x)) std::swap(p1, p2);
    const auto angleOf = [&](Point p) {
      const float radians =
          std::atan2(static_cast<float>(p.y - centre.y), static_cast<float>(p.x - centre.x));
      const float degrees = std::fmod(radians * 180.0f / std::numbers::pi_v<float>, 360.0f);
      return KRDegreesToRadians(degrees);
    };
    const double from = angleOf(p1);
    // Both edges of a band round the whole circle fall on one angle: the
    // sector is then the full disc, not an empty sliver.
    const double turns =
        std::fabs(axis->polarCoefficientForValue(e) - axis->polarCoefficientForValue(x));
    // The small tolerance lets a band count as a full circle even if rounding leaves it just short
    // of one turn.
    const double to = turns >= 1 - 1e-9 ? from + kStripLineFullTurn : angleOf(p2);
    context.moveTo(centre);
    context.lineTo(p1);
    // The length of the radial axis is the radius of the chart's circle.
    context.addArc(centre, radial->desiredSize().height, from, to, true);
    drawn = true;
  } else {
    // The polygon walk can fail when the axis has no usable spokes; the result decides whether
    // anything is painted.
    drawn = addRadarSlicePath(context, *axis, edge, centre, p1, p2, x, e);
  }
  if (drawn) {
    context.closePath();
    // Fill and border are painted in one step, and the border is left out when its width cannot be
    // drawn.
    context.drawPath(strokes ? plat::cg::DrawingMode::FillStroke : plat::cg::DrawingMode::Fill);
  }
  context.beginPath();
  context.restore();
}

// Answers a default point when the segments do not meet, so a caller cannot tell that case from a
// crossing at that very point.
Point KRChartStripLine::pointOfIntersectionForLine(Point p, Point q, Point r, Point t) {
  return stripLineCrossing(p, q, r, t).value_or(Point());
}

void KRChartStripLine::drawInRect(plat::cg::Context& context, const Rect& rect) const {
  if (!rect.isFinite()) return;
  KRDrawRoundedRect(context, backgroundColor_, borderColor_, borderDashes_, rect, cornerRadius_,
                    borderWidth_);
}

// Places a box made of the text and its margins inside the band, then turns box and text together.
// x and y are the top left corner of that box before the rotation.
void KRChartStripLine::drawLabelInRect(plat::cg::Context& context, const std::string& text,
                                       const Rect& band) const {
  if (!band.isFinite()) return;
  const KRStripLineLabelStyle& style = *labelStyle_;
  const plat::cg::Size size = plat::text::measureText(text, style.font().get());
  const double tw = size.width;
  const double th = size.height;
  const auto& m = style.margin();
  const double b = style.borderWidth();

  double y = band.origin.y;
  switch (style.verticalAlignment()) {
    case KRStripLineLabelAlignment::Center:
      // Centres the box, not the bare text: a band from 100 with height 60, text 14 high and
      // margins of 3 give y 120, so the box of 20 spans 120 to 140.
      y = band.origin.y + band.size.height / 2 - th / 2 - m.top / 2 - m.bottom / 2;
      break;
    case KRStripLineLabelAlignment::End:
      // Half the border width is kept free, since a border is stroked half outside its box. With
      // the same band and a border of 2, the box ends at 159 and its border at 160.
      y = band.origin.y + band.size.height - th - m.top - m.bottom - b / 2;
      break;
    case KRStripLineLabelAlignment::Start:
      y = band.origin.y + b / 2;
      break;
  }
  double x = band.origin.x;
  switch (style.horizontalAlignment()) {
    case KRStripLineLabelAlignment::Center:
      // The same rule as for the vertical direction, with the text width and the side margins.
      x = band.origin.x + band.size.width / 2 - tw / 2 - m.left / 2 - m.right / 2;
      break;
    case KRStripLineLabelAlignment::End:
      x = band.origin.x + band.size.width - tw - m.left - m.right - b / 2;
      break;
    case KRStripLineLabelAlignment::Start:
      x = band.origin.x + b / 2;
      break;
  }
  if (!std::isfinite(x) || !std::isfinite(y)) return;

  context.save();
  const float angle = style.angle();
  if (angle != 0) {
    // The middle of the box with its margins; turning about it keeps the label in place whatever
    // its angle.
    const double cx = x + tw / 2 + m.left / 2 + m.right / 2;
    const double cy = y + th / 2 + m.top / 2 + m.bottom / 2;
    context.translateCTM(cx, cy);
    context.rotateCTM(KRDegreesToRadians(angle));
    context.translateCTM(-cx, -cy);
  }
  // Only the text size is passed here, because drawLabelBackground() adds the margins itself;
  // adding them here would count them twice.
  drawLabelBackground(context, Rect(x, y, tw, th));
  drawLabelAt(context, text, x, y);
  context.restore();
}

void KRChartStripLine::drawLabelBackground(plat::cg::Context& context, const Rect& rect) const {
  const KRStripLineLabelStyle& style = *labelStyle_;
  // One colour is enough for the box to be drawn; with neither there is nothing to paint.
  if (!style.backgroundColor() && !style.borderColor()) return;
  const auto& m = style.margin();
  const Rect box(rect.origin.x, rect.origin.y, rect.size.width + m.left + m.right,
                 rect.size.height + m.top + m.bottom);
  KRDrawRectangle(context, style.backgroundColor(), style.borderColor(), box, style.borderWidth());
}

void KRChartStripLine::drawLabelAt(plat::cg::Context& context, const std::string& text, double x,
                                   double y) const {
  const KRStripLineLabelStyle& style = *labelStyle_;
  const auto& m = style.margin();
  // A label style without a text colour draws in black.
  const plat::cg::ColorRef& color = style.color() ? style.color() : plat::cg::Color::blackColor();
  // The text is shifted by the mean of opposite margins, which centres it in the box: side margins
  // of 2 and 6 move it by 4 and leave 4 on each side.
  plat::text::drawText(context, text,
                       plat::cg::Point(x + m.left / 2 + m.right / 2, y + m.top / 2 + m.bottom / 2),
                       style.font().get(), color.get());
}

}  // namespace kr
