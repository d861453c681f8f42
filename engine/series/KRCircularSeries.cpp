/*
 * Computes the geometry of a series drawn as slices of a circle: where the circle's centre goes
 * for a partial arc, and where data labels and their connector lines go. Setters ignore an
 * unchanged value and report a changed one under its key. setLayerFrame derives center_ from the
 * angles, the coefficient and the frame size. The connector method depends on call order: its
 * first call measures the left and right label columns, and with smart labels it records the
 * rectangles it places in rectCollection_ and prevRect_, so that later labels can move out of
 * their way.
 */
#include "engine/series/KRCircularSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/KRChartHost.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/series/KRPieSegment.h"
#include "platform/text/TextDrawing.h"

namespace kr {

namespace {

// Marks a label column not measured yet, and an angle that does not exist. NaN equals nothing,
// itself included, so test for it with std::isnan and not with ==.
constexpr float kUnmeasured = std::numeric_limits<float>::quiet_NaN();
constexpr float kTurn = 6.2831855f;

// The left half of the circle, for an angle in 0..2π.
bool isLeftHalf(float angle) {
  // The limits are π/2 and 3π/2 cut to two decimals. An angle outside one turn gives a wrong side,
  // so callers pass it through reducedAngle first.
  return angle > 1.57f && angle < 4.71f;
}

plat::cg::Point pointAtDegrees(plat::cg::Point centre, double radius, double degrees) {
  const double radians = degrees * 2 * std::numbers::pi / 360;
  return {centre.x + radius * std::cos(radians), centre.y + radius * std::sin(radians)};
}

}  // namespace

KRCircularSeries::KRCircularSeries()
    : borderColor_(plat::cg::Color::clearColor()),
      labelExtendLeft_(kUnmeasured),
      labelExtendRight_(kUnmeasured) {
  if (const auto& style = dataMarker()->labelStyle())
    style->setColor(plat::cg::Color::whiteColor());
}

KRCircularSeries::~KRCircularSeries() = default;

// ---- Settings -------------------------------------------------------------------------------

void KRCircularSeries::setStartAngle(std::int64_t degrees) {
  if (startAngle_ == degrees) return;
  startAngle_ = degrees;
  setRequiredSeriesRefresh(true);
  notifyObserverForKey(kStartAngleKey);
}

void KRCircularSeries::setEndAngle(std::int64_t degrees) {
  if (endAngle_ == degrees) return;
  endAngle_ = degrees;
  setRequiredSeriesRefresh(true);
  notifyObserverForKey(kEndAngleKey);
}

void KRCircularSeries::setCircularCoefficient(float coefficient) {
  // NaN has to be refused before the comparison: it differs from itself, so once stored it would
  // make each later call look like a change.
  if (!std::isfinite(coefficient) || circularCoefficient_ == coefficient) return;
  circularCoefficient_ = coefficient;
  setRequiredSeriesRefresh(true);
  notifyObserverForKey(kCircularCoefficientKey);
}

void KRCircularSeries::setDataMarkerPosition(KRCircularDataMarkerPosition position) {
  if (dataMarkerPosition_ == position) return;
  dataMarkerPosition_ = position;
  setRequiredSeriesRefresh(true);
  notifyObserverForKey(kDataMarkerPositionKey);
}

void KRCircularSeries::setConnectorLineType(KRConnectorLineType type) {
  if (connectorLineType_ == type) return;
  connectorLineType_ = type;
  setRequiredSeriesRefresh(true);
  notifyObserverForKey(kConnectorLineTypeKey);
}

void KRCircularSeries::setExplodeRadius(float radius) {
  if (!std::isfinite(radius) || explodeRadius_ == radius) return;
  explodeRadius_ = radius;
  notifyObserverForKey(kExplodeRadiusKey);
}

void KRCircularSeries::setBorderColor(plat::cg::ColorRef color) {
  if (borderColor_ == color) return;
  willChangeValueForKey(kBorderColorKey);
  borderColor_ = std::move(color);
  setRequiredSeriesRefresh(true);
  didChangeValueForKey(kBorderColorKey);
}

void KRCircularSeries::setBorderWidth(double width) {
  if (!std::isfinite(width) || borderWidth_ == width) return;
  willChangeValueForKey(kBorderWidthKey);
  borderWidth_ = width;
  setRequiredSeriesRefresh(true);
  didChangeValueForKey(kBorderWidthKey);
}

void KRCircularSeries::setEnableSmartLabels(bool enable) {
  if (enableSmartLabels_ == enable) return;
  willChangeValueForKey(kEnableSmartLabelsKey);
  enableSmartLabels_ = enable;
  setRequiredSeriesRefresh(true);
  didChangeValueForKey(kEnableSmartLabelsKey);
}

// ---- Geometry -------------------------------------------------------------------------------

void KRCircularSeries::setLayerFrame(const plat::cg::Rect& frame) {
  // The base call comes first because the centre is computed from layerFrame(), which must already
  // hold the new frame.
  KRSeries::setLayerFrame(frame);
  center_ = getActualCenter(layerFrame().size);
}

// Moves the centre off the middle of the plot so that the visible part of the circle is centred
// instead. The number of axis directions (multiples of 90 degrees) strictly inside the arc tells
// which extremes bound it. For 180 to 360 degrees in a 200 by 200 plot with a coefficient of 0.8,
// r is 80 and only 270 lies inside; the centre becomes (100, 140) and the half circle spans y 60
// to 140.
plat::cg::Point KRCircularSeries::getActualCenter(plat::cg::Size size) const {
  const plat::cg::Point c(size.width / 2, size.height / 2);
  const double r = std::min(size.width / 2, size.height / 2) * circularCoefficient_;
  const auto s = static_cast<double>(startAngle_);
  const auto e = static_cast<double>(endAngle_);
  if (!std::isfinite(r)) return c;

  // The quadrant directions inside the arc, each reduced into 0..360.
  std::vector<double> quadrants;
  // Covers -630 to 630 degrees, so negative angles and arcs running past 360 are found too. The
  // comparisons are strict: an axis on which the arc starts or ends is not counted, and 0 to 90
  // gives no quadrant at all. A start above the end is treated as the same span with its ends
  // swapped.
  for (int k = -7; k <= 7; ++k) {
    const double q = 90.0 * k;
    if ((s < e && q > s && q < e) || (s >= e && q > e && q < s)) {
      double reduced = std::fmod(q, 360.0);
      if (reduced < 0) reduced += 360;
      quadrants.push_back(reduced);
    }
  }

  const plat::cg::Point S = pointAtDegrees(c, r, s);
  const plat::cg::Point E = pointAtDegrees(c, r, e);
  plat::cg::Point centre = c;
  switch (quadrants.size()) {
    case 0: {
      // Within one quadrant: centre the sector's bounding box.
      const double xFar = std::abs(S.x - c.x) > std::abs(E.x - c.x) ? S.x : E.x;
      const double yFar = std::abs(S.y - c.y) > std::abs(E.y - c.y) ? S.y : E.y;
      // The box runs from the centre to the farther end on each axis. For 0 to 90 degrees with c =
      // (100, 100) and r = 80, both far coordinates are 180, so the centre becomes 200 - 280 / 2 =
      // 60 on each axis and the slice spans 60 to 140.
      centre = {2 * c.x - std::abs(c.x + xFar) / 2, 2 * c.y - std::abs(c.y + yFar) / 2};
      break;
    }
    case 1: {
      const double k = quadrants[0];
      const plat::cg::Point P = pointAtDegrees(c, r, k);
      double y0 = 0, y1 = 0, x0 = 0, x1 = 0;
      // Along the axis inside the arc, the box reaches from the centre to the rim point P; across
      // it, from one arc end to the other. The order within a pair is free, since only the sums
      // are used below.
      if (k == 270) {
        y0 = c.y, y1 = P.y, x0 = S.x, x1 = E.x;
      } else if (k == 0) {
        y0 = S.y, y1 = E.y, x0 = c.x, x1 = P.x;
      } else if (k == 90) {
        y0 = P.y, y1 = c.y, x0 = E.x, x1 = S.x;
      } else {
        y0 = E.y, y1 = S.y, x0 = P.x, x1 = c.x;
      }
      const double dy = c.y - (y0 + y1) / 2;
      const double dx = c.x - (x0 + x1) / 2;
      if (dy < r) centre.y += dy;
      if (dx < r) centre.x += dx;
      break;
    }
    case 2: {
      // Two neighbouring multiples of 90 are one horizontal and one vertical direction. The arc
      // touches the rim at both, which gives one extreme per axis; the opposite extreme comes from
      // the arc's ends.
      const bool firstHorizontal = quadrants[0] == 0 || quadrants[0] == 180;
      const double h = firstHorizontal ? quadrants[0] : quadrants[1];
      const double v = firstHorizontal ? quadrants[1] : quadrants[0];
      const double Q = pointAtDegrees(c, r, h).x;
      const double P = pointAtDegrees(c, r, v).y;
      const double R = getMinMaxValueAndPoint2Degree(S, E, h);
      const double T = getMinMaxValueAndPoint2Degree(S, E, v);
      // An extent of a full diameter is centred already, and 0 then stands for no shift on that
      // axis. For 0 to 270 degrees both extents are 2r, so the centre stays in the middle.
      const double xc = std::abs(Q - R) / 2 >= r ? 0 : (Q + R) / 2;
      const double yc = std::abs(P - T) / 2 >= r ? 0 : (P + T) / 2;
      if (xc != 0 && c.x - xc < r) centre.x += c.x - xc;
      if (yc != 0 && c.y - yc < r) centre.y += c.y - yc;
      break;
    }
    // With three or more directions inside, as in a full circle from 0 to 360 (90, 180 and 270),
    // the centre stays in the middle of the plot.
    default:
      break;
  }
  return centre;
}

// Gives the coordinate of whichever arc end lies farthest against the given direction: the smaller
// x for 0, the larger x for 180, and likewise y for 90 and 270. The exact comparisons work because
// the caller passes reduced multiples of 90.
double KRCircularSeries::getMinMaxValueAndPoint2Degree(plat::cg::Point p1, plat::cg::Point p2,
                                                       double degree) {
  if (degree == 0 || degree == 360) return std::min(p1.x, p2.x);
  if (degree == 90) return std::min(p1.y, p2.y);
  if (degree == 180) return std::max(p1.x, p2.x);
  if (degree == 270) return std::max(p1.y, p2.y);
  return 0;
}

// The pointer does not own the segment, so it must not outlive the series' list. It is null for an
// index outside the list and for a segment of another kind.
KRPieSegment* KRCircularSeries::pieSegmentAt(std::int64_t index) const {
  const auto& list = segments();
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return dynamic_cast<KRPieSegment*>(list[static_cast<std::size_t>(index)].get());
}

float KRCircularSeries::LabelAngleInSegmentIndex(std::int64_t index) const {
  const KRPieSegment* slice = pieSegmentAt(index);
  if (!slice || std::isnan(slice->angleOfSlice())) return kUnmeasured;
  return (slice->startAngle() + slice->endAngle()) / 2;
}

// Magnitudes are added, so negative values take up their share of the circle, and missing values
// (NaN) are skipped: -3, NaN and 5 give 8.
double KRCircularSeries::sumOfYValuesForCircularSeries() const {
  // Summed in double, as the triangular kinds do: values near FLT_MAX would overflow a float sum.
  double sum = 0;
  for (double y : yValues()) {
    if (!std::isnan(y)) sum += std::abs(static_cast<double>(static_cast<float>(y)));
  }
  return sum;
}

float KRCircularSeries::validateCoefficientValue(float value) {
  // Written as a negation so that NaN, which fails every ordered comparison, also becomes 0.
  if (!(value >= 0)) return 0;
  return value > 1 ? 1 : value;
}

float KRCircularSeries::reducedAngle(float angle) {
  // std::fmod keeps the sign of its argument, hence the added turn: -π/2 becomes 3π/2.
  float reduced = std::fmod(angle, kTurn);
  if (reduced < 0) reduced += kTurn;
  return reduced;
}

// ---- Label geometry -------------------------------------------------------------------------

plat::cg::Point KRCircularSeries::labelBesideAnchor(double ax, double ay, std::int64_t index,
                                                    plat::cg::Size size, bool inner) {
  const auto& style = dataMarker()->labelStyle();
  const auto& connector = dataMarker()->connectorLineStyle();
  const double connectorHeight = connector ? connector->connectorHeight() : 0.0;
  // The padding replaces the gap a connector would make, so it applies only when the connector has
  // no height.
  const double pad = (connectorHeight <= 0 && style) ? style->labelPadding() : 0.0;
  plat::cg::EdgeInsets m;
  double b = 0;
  if (style && !isCustomView()) {
    m = style->margin();
    b = style->borderWidth() / 2.0;
  }
  const double W = layerFrame().size.width;
  const double H = layerFrame().size.height;
  const double right = ax + b + m.left / 2 + m.right / 2;
  const double left = ax - size.width - b - m.left / 2 - m.right / 2;
  // Inner: on the side of the anchor that faces the centre; outer: away.
  const bool leftHalf = ax <= W / 2;
  // For a label 40 wide without border or margins and an anchor at x 50 in a 200 wide layer, the
  // inner label starts at 50 and the outer one at 10. An anchor exactly in the middle counts as
  // left, and further down as upper.
  const double x = leftHalf == inner ? right : left;
  if ((connectorHeight > 0 ||
       dataMarkerPosition_ == KRCircularDataMarkerPosition::OutsideExtended) &&
      dataMarkerPosition_ != KRCircularDataMarkerPosition::Inside) {
    return {x, ay - size.height / 2};
  }
  const double above = ay - size.height - b - m.top / 2 - m.bottom / 2;
  const double below = ay + b + m.top / 2 + m.bottom / 2;
  const bool lowerHalf = ay > H / 2;
  const double y = lowerHalf == inner ? above : below;
  const float mid = LabelAngleInSegmentIndex(index);
  if (std::isnan(mid)) return {x, y};
  // The padding acts along the slice's middle angle, outwards for an outer label and back towards
  // the centre for an inner one.
  const double sign = inner ? -1 : 1;
  return {x + sign * pad * std::cos(mid), y + sign * pad * std::sin(mid)};
}

plat::cg::Point
KRCircularSeries::calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t index, plat::cg::Size size) {
  return labelBesideAnchor(x, y, index, size, true);
}

plat::cg::Point
KRCircularSeries::calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t index, plat::cg::Size size) {
  return labelBesideAnchor(x, y, index, size, false);
}

void KRCircularSeries::calculateLabelMaximumSizeWithRadius(float radius) {
  const auto& style = dataMarker()->labelStyle();
  const double extra =
      style ? style->margin().left + style->margin().right + 2.0 * style->borderWidth() : 0.0;
  const auto font = style ? style->font() : nullptr;
  const auto& texts = formattedYValues_;
  const auto& ys = yValues();
  for (std::size_t i = 0; i < ys.size(); ++i) {
    if (std::isnan(ys[i])) continue;
    const float mid = LabelAngleInSegmentIndex(static_cast<std::int64_t>(i));
    if (std::isnan(mid)) continue;
    const double width =
        i < texts.size() ? plat::text::measureText(texts[i], font.get()).width : 0.0;
    const auto extent = static_cast<float>(extra + width);
    if (isLeftHalf(reducedAngle(mid))) {
      labelExtendLeft_ = std::max(labelExtendLeft_, extent);
    } else {
      labelExtendRight_ = std::max(labelExtendRight_, extent);
    }
  }
  const auto W = static_cast<float>(layerFrame().size.width);
  // Up to here both members hold the widest label of their side; from here they are x positions,
  // the inner edges of the two columns. With a width of 400, a radius of 100 and widest labels of
  // 40 and 80, the edges start at 40 and 320. The limits of 1.5 radii from the middle (50 and 350)
  // then move the left one to 50.
  labelExtendRight_ = W - labelExtendRight_;
  labelExtendLeft_ = std::max(labelExtendLeft_, W / 2 - 1.5f * radius);
  labelExtendRight_ = std::min(labelExtendRight_, W / 2 + 1.5f * radius);
}

std::vector<plat::cg::Point>
KRCircularSeries::drawConnectorLineInContextConnectorAngleIndexRadiusLabelSizeExplodedAndGetXAndY(
    plat::cg::Context& context, float angle, std::int64_t index, float radius,
    plat::cg::Size labelSize, bool exploded, float& x, float& y) {
  (void)context;
  (void)exploded;
  // x and y come in as the connector's starting point and go out as the label's position, so the
  // start is copied before they are overwritten. Nothing is drawn here; the caller gets the
  // points.
  const float x0 = x;
  const float y0 = y;
  std::vector<plat::cg::Point> points{{x0, y0}};
  const float leg = radius * (enableSmartLabels_ ? 0.15f : 0.05f);
  const plat::cg::Point p1(x0 + leg * std::cos(angle), y0 + leg * std::sin(angle));
  points.push_back(p1);
  const bool left = isLeftHalf(reducedAngle(angle));
  if (std::isnan(labelExtendLeft_)) {
    // The zeros must be set before measuring: std::max with NaN as its first argument returns NaN,
    // so the columns would never get a value.
    labelExtendLeft_ = 0;
    labelExtendRight_ = 0;
    calculateLabelMaximumSizeWithRadius(radius);
  }
  const double w = labelSize.width;
  const double h = labelSize.height;
  const double xc = left ? labelExtendLeft_ - w / 2 : labelExtendRight_ + w / 2;
  const double half = left ? w / 2 : -w / 2;
  // Pulls the label towards the circle by a fifth of the distance between the anchor and its place
  // in the column.
  const double s = std::hypot(x0 - xc, y0 - p1.y) / 5;
  const double xe = left ? xc + s : xc - s;

  if (!enableSmartLabels_) {
    const plat::cg::Point position(xe + half, p1.y);
    points.push_back(position);
    x = static_cast<float>(position.x);
    y = static_cast<float>(position.y);
  } else {
    const auto& style = dataMarker()->labelStyle();
    const double border = style ? 2.0 * style->borderWidth() : 0.0;
    const double hx = style ? style->margin().left + style->margin().right + border : 0.0;
    const double vy = style ? style->margin().top + style->margin().bottom + border : 0.0;
    const double U = w + hx;
    const double V = h + vy;
    double labelY = p1.y;
    if (IsIntersectwithCurrentRectAndBounds({xe, labelY, U, V}, rectCollection_)) {
      // Adds a bend at the old height one leg before the label, but not back beyond p1, so that
      // the line can then slope down to the moved label.
      points.emplace_back(left ? std::min(xe + half + leg, p1.x) : std::max(xe + half - leg, p1.x),
                          labelY);
      // An overlap needs a label placed earlier, so prevRect_ is set here. A previous label at y
      // 50 with a height of 20 puts this one at 72.
      labelY = prevRect_.origin.y + prevRect_.size.height + 2;
    }
    points.emplace_back(left ? xe + half : xe + half - hx, labelY);
    prevRect_ = {xe, labelY, U, V};
    rectCollection_.push_back(prevRect_);
    // A label pushed out of the chart gets no connector.
    if (!isLabelRectInsideChartClip(prevRect_)) points.assign(1, plat::cg::Point(0, 0));
    x = static_cast<float>(xe - U / 2);
    y = static_cast<float>(labelY - h / 2);
  }
  // The last data point ends the pass; labels kept beyond it would push the next pass's labels
  // aside.
  if (index == static_cast<std::int64_t>(xValues().size()) - 1) rectCollection_.clear();
  return points;
}

bool KRCircularSeries::IsIntersectwithCurrentRectAndBounds(
    const plat::cg::Rect& rect, const std::vector<plat::cg::Rect>& bounds) {
  // Crowded pies test every candidate against every placed label: a plain
  // overlap test on positive sizes, inline.
  const plat::cg::Rect r = rect.standardized();
  const double minX = r.origin.x, maxX = r.origin.x + r.size.width;
  const double minY = r.origin.y, maxY = r.origin.y + r.size.height;
  // The search starts at the newest label, and its order does not affect the answer. Comparisons
  // are strict, so rectangles that merely share an edge do not overlap.
  for (auto it = bounds.rbegin(); it != bounds.rend(); ++it) {
    const double ox = it->origin.x, oy = it->origin.y;
    if (minX < ox + it->size.width && ox < maxX && minY < oy + it->size.height && oy < maxY) {
      return true;
    }
  }
  return false;
}

bool KRCircularSeries::isLabelRectInsideChartClip(const plat::cg::Rect& rect) const {
  auto owner = chart();
  // Without a chart there is nothing to clip against, and the connector is kept.
  if (!owner) return true;
  // The label lies in series-layer points, the clip rectangle in chart-view
  // points: the layer sits at the layer frame's origin.
  const plat::cg::Point origin = layerFrame().origin;
  return owner->chartClipRect().containsRect(rect.offsetBy(origin.x, origin.y));
}

// Forgets the placed labels but keeps the measured column edges.
void KRCircularSeries::resetLabelColumns() {
  rectCollection_.clear();
  prevRect_ = {};
}

}  // namespace kr
