/*
 * Turns the points of a pie series into slices and places their markers, labels and connector
 * lines. createSegments sums the values, works out the arc and passes a running angle from slice
 * to slice; a change of start or end angle repeats this on the existing slices with the stored
 * total. Property changes are copied into the slices where these keep their own copy, and then a
 * redraw is requested. The label pass gathers the texts first, then places the labels one after
 * another, with bounds_ holding the rectangles taken by smart labels, and paints markers and
 * labels last.
 */
#include "engine/series/KRPieSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRDataMarkerView.h"
#include "engine/core/KRSegmentAnimations.h"
#include "engine/series/KRPieSegment.h"
#include "platform/animation/Animation.h"
#include "platform/animation/TimingFunction.h"
#include "platform/foundation/Formatter.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"

namespace kr {

namespace {

// Marks a slice that has no place on the pie. Tests for it must use isnan, as NaN compares unequal
// even to itself.
constexpr float kNoAngle = std::numeric_limits<float>::quiet_NaN();
// The smart-label searches step round the centre by this much, for at most
// one turn.
constexpr float kSearchStep = 0.01f;
// 629 steps of 0.01 make 6.29 radians, just past a full turn of about 6.283, so no gap is left
// untested at the end.
constexpr int kSearchSteps = 629;

// Steps the candidate point round the centre at distance R from the angle on
// until the rectangle of the size at it overlaps none of the placed ones. True
// when a free place was found within one turn; otherwise angle and point are
// left as they came.
bool searchFreePlace(const std::vector<plat::cg::Rect>& placed, plat::cg::Point centre, double R,
                     plat::cg::Size size, float& angle, plat::cg::Point& q) {
  // The search works on a copy, so a failed turn leaves the caller's angle and point untouched.
  float a = angle;
  for (int step = 0; step < kSearchSteps; ++step) {
    // The step comes before the test: from an angle of 1.00 the first place tried is at 1.01, on
    // the circle of radius R and not at the caller's own point.
    a += kSearchStep;
    const plat::cg::Point candidate(centre.x + R * std::cos(a), centre.y + R * std::sin(a));
    if (!KRCircularSeries::IsIntersectwithCurrentRectAndBounds({candidate, size}, placed)) {
      angle = a;
      q = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

KRPieSeries::KRPieSeries() = default;
KRPieSeries::~KRPieSeries() = default;

KRSeriesKindTraits KRPieSeries::kindTraits() const {
  KRSeriesKindTraits traits = KRCircularSeries::kindTraits();
  traits.pie = true;
  return traits;
}

// ---- Angles ---------------------------------------------------------------------------------

float KRPieSeries::radianForDegree(std::int64_t degrees) {
  // Computed in double and narrowed once at the end: 90 degrees give about 1.5708.
  return static_cast<float>(static_cast<double>(degrees) * std::numbers::pi / 180);
}

// Returns the sweep of a value, not an end angle. The sign of the value is dropped, so -25 of a
// total of 100 on an arc of 6.283 takes 0.25 of it, about 1.571. The sign of the arc is kept,
// which makes the sweep negative on a reversed arc. The total is a divisor, so callers check
// isDrawableTotal first.
float KRPieSeries::getEndAngleWithYValue(double value) const {
  // The share first, in double: |value| x arcLength overflows a float for values near FLT_MAX.
  const double share = std::abs(static_cast<double>(static_cast<float>(value))) / grandTotal_;
  return static_cast<float>(share * static_cast<double>(arcLength_));
}

// Must run before sweeps are computed, and again after the start or end angle changes, because
// getEndAngleWithYValue reads the stored arc.
void KRPieSeries::computeArc() {
  const float s = getStartAngle();
  const float e = getEndAngle();
  arcLength_ = e - s;
  // The limit lies slightly above two pi, so a full turn stays whole where a remainder by two pi
  // would shrink it to nothing. A longer arc keeps its remainder: from 0 to 7.5 leaves about
  // 1.217. The remainder has the sign of the difference, so a reversed arc stays reversed.
  if (std::abs(e - s) > 6.28319f) arcLength_ = std::fmod(e - s, 6.28319f);
}

// Guards the division in getEndAngleWithYValue. A NaN total fails the first comparison, and an
// infinite one is refused because finite values would get a share of 0 and infinite ones NaN.
bool KRPieSeries::isDrawableTotal() const {
  // An arc of no sweep (equal angles) has no room for any slice either.
  return grandTotal_ > 0 && std::isfinite(grandTotal_) && arcLength_ != 0;
}

// Gives the slice no width at the running angle. The caller does not advance that angle, so the
// next slice starts where this one would have.
void KRPieSeries::markUndrawable(KRPieSegment& slice, float running) {
  slice.setStartAngle(running);
  slice.setEndAngle(running);
  slice.setAngleOfSlice(kNoAngle);
}

// Keeps the start angle at or below the end angle in both directions, which the hit test relies
// on. On a reversed arc the sweep is negative: running 3 and sweep -1 give a slice from 2 to 3
// with its mid angle at 2.5. The caller adds the sweep to the running angle itself.
void KRPieSeries::angleSlice(KRPieSegment& slice, float running, float sweep) const {
  if (endAngle() < startAngle()) {
    slice.setEndAngle(running);
    slice.setStartAngle(running + sweep);
  } else {
    slice.setStartAngle(running);
    slice.setEndAngle(running + sweep);
  }
  slice.setAngleOfSlice((2 * running + sweep) / 2);
}

// Leaves its arguments as they came, so drawMarkerAndLabelInContext goes on with the base radius,
// an inner radius of 0 and the series' centre.
void KRPieSeries::calculateRadiusInnerRadiusAndCenterPointWithExplode(float& radius,
                                                                      float& innerRadius,
                                                                      plat::cg::Point& centre,
                                                                      bool explode) const {
  (void)radius;
  (void)innerRadius;
  (void)centre;
  (void)explode;
}

// ---- Segments -------------------------------------------------------------------------------

std::shared_ptr<KRChartSegment> KRPieSeries::createSegmentInstance() {
  return std::make_shared<KRPieSegment>();
}

// Appends one slice per point, so the list has to be empty beforehand for slice i to belong to
// point i. The total and the arc come first, since both the drawable test and the sweeps read
// them. Without points it returns after updating these two.
void KRPieSeries::createSegments() {
  grandTotal_ = sumOfYValuesForCircularSeries();
  computeArc();
  const std::size_t count = dataPointCount();
  if (count == 0) return;
  const bool drawable = isDrawableTotal();
  const auto self = std::static_pointer_cast<KRSeries>(shared_from_this());
  const auto& ys = yValues();
  auto& list = segments();
  list.reserve(count);
  float running = getStartAngle();
  for (std::size_t i = 0; i < count; ++i) {
    const auto position = static_cast<std::int64_t>(i);
    auto slice = std::dynamic_pointer_cast<KRPieSegment>(createSegmentInstance());
    // An override of createSegmentInstance may return another kind of segment or null; a plain
    // slice then takes the place, so positions still match.
    if (!slice) slice = std::make_shared<KRPieSegment>();
    // A point without a y value counts as missing, the same as one whose value is NaN.
    const double y = i < ys.size() ? ys[i] : std::numeric_limits<double>::quiet_NaN();
    slice->setAlpha(alpha());
    slice->setColor(colorForSegmentIndex(position));
    // A missing point still gets its slice, flagged empty, so that later positions do not shift.
    // It takes no share of the arc.
    if (std::isnan(y)) {
      markUndrawable(*slice, running);
      slice->setEmpty(true);
    } else {
      if (drawable) {
        const float sweep = getEndAngleWithYValue(y);
        angleSlice(*slice, running, sweep);
        // The next slice begins where this one stops: values 1 and 3 on a full turn from 0 give 0
        // to 1.571 and 1.571 to 6.283.
        running += sweep;
      } else {
        // A total of 0: no slice can be drawn, and no angle is computed.
        markUndrawable(*slice, running);
      }
      // The value keeps its sign for the label text, although the sweep was computed from its
      // magnitude.
      slice->setValue(static_cast<float>(y));
      slice->setExploded(isExplodedAtPosition(position));
      slice->setBorderColor(borderColor());
      slice->setBorderWidth(borderWidth());
      // Comes after the regular colour was set, because it replaces it for the selected point.
      if (enableDataPointSelection() && selectedDataPointIndex() == position) {
        slice->setColor(selectedDataPointColor());
      }
    }
    slice->setIndex(position);
    slice->setSeries(self);
    list.push_back(std::move(slice));
  }
}

// Moves the existing slices to new angles without rebuilding them, so their colours and exploded
// flags survive. It reuses the total from the last createSegments, which is enough because an
// angle change leaves the values alone.
void KRPieSeries::resetSegmentStartAngle() {
  setCenter(getActualCenter(layerFrame().size));
  computeArc();
  const bool drawable = isDrawableTotal();
  const auto& ys = yValues();
  float running = getStartAngle();
  const auto& list = segments();
  for (std::size_t k = 0; k < list.size(); ++k) {
    auto* slice = pieSegmentAt(static_cast<std::int64_t>(k));
    // Missing points are passed over without advancing the running angle, just as when the slices
    // were created.
    if (!slice || k >= ys.size() || std::isnan(ys[k])) continue;
    if (!drawable) {
      markUndrawable(*slice, running);
      continue;
    }
    const float sweep = getEndAngleWithYValue(ys[k]);
    angleSlice(*slice, running, sweep);
    running += sweep;
  }
}

std::shared_ptr<plat::ca::Animation> KRPieSeries::animationForSegment(KRChartSegment& segment) {
  auto animation = KRCircularSeries::animationForSegment(segment);
  // An animation from the base class takes precedence, and a segment that does not animate keeps
  // the null result. Otherwise the slice grows from nothing to full size.
  if (animation || !segment.enableAnimation()) return animation;
  auto scale = plat::ca::BasicAnimation::animationWithKeyPath("transform.scale");
  scale->setFromValue(0.0);
  scale->setToValue(1.0);
  scale->setDuration(segment.animationDuration());
  // Filling both ways holds the scale at 0 before the start and at 1 after the end, so the slice
  // does not flash at full size while it waits.
  scale->setFillMode(plat::ca::FillMode::Both);
  scale->setTimingFunction(plat::ca::TimingFunction::linear());
  return scale;
}

std::shared_ptr<plat::ca::Animation> KRPieSeries::animationForSegmentsLayer(
    plat::ca::Layer& layer) {
  (void)layer;
  const double duration = animationDuration();
  // Progress and scale share duration and linear timing, so the layer reaches full size just as
  // the progress ends.
  auto sweep = KRProgressAnimation(duration, plat::ca::TimingFunction::linear());
  auto scale = plat::ca::BasicAnimation::animationWithKeyPath(
      std::string(plat::ca::LayerKeys::kTransformScale));
  scale->setFromValue(0.0);
  scale->setToValue(1.0);
  scale->setDuration(duration);
  scale->setFillMode(plat::ca::FillMode::Both);
  scale->setTimingFunction(plat::ca::TimingFunction::linear());
  auto group = plat::ca::AnimationGroup::animation();
  group->setAnimations({sweep, scale});
  group->setDuration(duration);
  group->setFillMode(plat::ca::FillMode::Both);
  // Together with the fill mode this holds the final state on the layer until the animation is
  // removed.
  group->setRemovedOnCompletion(false);
  return group;
}

// Draws a slice at the current progress of the shared animation. KRPieSegment calls it after
// placing itself, so the outline uses the current centre and radius.
void KRPieSeries::drawSegmentInAnimationFrame(KRChartSegment& segment, plat::cg::Context& context) {
  auto* slice = dynamic_cast<KRPieSegment*>(&segment);
  if (!slice) {
    segment.drawSegment(context);
    return;
  }
  // An undrawable slice has equal start and end angles, and its outline would still stroke a line
  // from centre to rim.
  if (std::isnan(slice->angleOfSlice())) return;
  const double t = segmentsAnimationRatio();
  const double s = static_cast<float>(static_cast<double>(startAngle()) * std::numbers::pi / 180);
  // Both edges are interpolated from the series' start angle, so the slices fan out together: with
  // s = 1 and a slice from 2 to 4, t = 0.5 gives 1.5 to 2.5.
  const auto path = slice->createPieSliceWithStartAngleEndAngle(s + t * (slice->startAngle() - s),
                                                                s + t * (slice->endAngle() - s));
  context.save();
  if (auto fill = slice->getColorWithAlpha(slice->color())) {
    context.setFillColor(std::move(fill));
    context.fillPathObject(*path, plat::cg::FillRule::NonZero);
  }
  // The border follows the fill, so its inner half is not painted over. Without a colour or a
  // positive width there is no stroke.
  if (borderColor() && borderWidth() > 0) {
    context.setStrokeColor(borderColor());
    context.setLineWidth(borderWidth());
    context.strokePathObject(*path);
  }
  context.restore();
}

// ---- Change handling ------------------------------------------------------------------------

void KRPieSeries::notifyObserverForKey(std::string_view key) {
  // Holding a strong reference keeps the series alive until the handler is done, even if a call
  // below drops the last outside one.
  auto self = weak_from_this().lock();
  const auto& list = segments();
  if (key == kExplodeAllKey) {
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (auto* slice = pieSegmentAt(static_cast<std::int64_t>(k)))
        slice->setExploded(explodeAll());
    }
    stopAnimation();
  } else if (key == kExplodeIndexKey) {
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (auto* slice = pieSegmentAt(static_cast<std::int64_t>(k))) {
        // Setting the flag on all slices also pulls back the one exploded before; an index that
        // matches no slice pulls them all in.
        slice->setExploded(static_cast<std::int64_t>(k) == explodeIndex());
      }
    }
    stopAnimation();
  } else if (key == kExplodeRadiusKey || key == kEnableSmartLabelsKey) {
    // The slices hold no copy of these settings and the series is asked again at the next draw, so
    // there is nothing to pass on.
    stopAnimation();
  } else if (key == kStartAngleKey || key == kEndAngleKey) {
    stopAnimation();
    // The slices store their own angles, so these must be recomputed or the next draw would show
    // the old arc.
    resetSegmentStartAngle();
  } else if (key == kBorderColorKey) {
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (auto* slice = pieSegmentAt(static_cast<std::int64_t>(k))) {
        // The static drawing strokes with the slice's own copy of the border, hence the update
        // here.
        slice->setBorderColor(borderColor());
      }
    }
  } else if (key == kBorderWidthKey) {
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (auto* slice = pieSegmentAt(static_cast<std::int64_t>(k))) {
        slice->setBorderWidth(borderWidth());
      }
    }
  } else {
    // Keys not handled above go to the base class, and the early return leaves out the refresh and
    // redraw below.
    KRCircularSeries::notifyObserverForKey(key);
    return;
  }
  setRequiredSeriesRefresh(true);
  needsDisplay();
}

// ---- Labels ---------------------------------------------------------------------------------

std::vector<std::int64_t> KRPieSeries::calculateOrderedIndexWithRadius(float radius) const {
  struct Entry {
    double y;
    std::int64_t index;
  };
  std::vector<Entry> left;
  std::vector<Entry> right;
  const bool several = dataPointCount() > 1;
  const auto& list = segments();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto* slice = pieSegmentAt(static_cast<std::int64_t>(i));
    if (!slice) continue;
    const float mid = LabelAngleInSegmentIndex(static_cast<std::int64_t>(i));
    if (std::isnan(mid)) continue;
    const float a = reducedAngle(mid);
    double y0 = center().y;
    // The height includes the explode offset under the same conditions as the drawing, so the
    // order matches what is seen on screen.
    if (slice->isExploded() && !std::isnan(slice->angleOfSlice()) && several) {
      y0 += explodeRadius() * std::sin(slice->angleOfSlice());
    }
    // The half is chosen at about a quarter and three quarters of a turn: a reduced angle of 3.0
    // goes left, 0.5 goes right.
    const Entry entry{y0 + radius * std::sin(mid), slice->index()};
    (a > 1.57f && a < 4.71f ? left : right).push_back(entry);
  }
  const auto byHeight = [](const Entry& a, const Entry& b) { return a.y < b.y; };
  // A stable sort keeps slices of equal height in point order, so the labels do not swap between
  // draws.
  std::stable_sort(left.begin(), left.end(), byHeight);
  std::stable_sort(right.begin(), right.end(), byHeight);
  std::vector<std::int64_t> order;
  order.reserve(left.size() + right.size());
  for (const auto& e : left)
    order.push_back(e.index);
  for (const auto& e : right)
    order.push_back(e.index);
  return order;
}

// Takes the marker point in x and y and replaces it with the label's place. The first try lies one
// connector height outward along the slice's angle; if that is taken, a free place is searched
// round the pie. Returns the two ends of the connector line.
std::vector<plat::cg::Point>
KRPieSeries::calculateInsideSmartLabelWithBoundsRadiusAngleCurrentRectActualXActualY(
    float radius, float angle, const plat::cg::Rect& currentRect, float& x, float& y) {
  const auto& connector = dataMarker()->connectorLineStyle();
  const double h = connector ? connector->connectorHeight() : 0.0;
  const plat::cg::Point c = center();
  const plat::cg::Point start(x, y);
  plat::cg::Point q(start.x + h * std::cos(angle), start.y + h * std::sin(angle));
  if (IsIntersectwithCurrentRectAndBounds({q, currentRect.size}, bounds_)) {
    // The inside mode halved the radius: twice it lies just outside the rim.
    const double R = (currentRect.size.width + currentRect.size.height) / 2 + 2.0 * radius + h;
    // For a 40 by 20 rectangle, a radius of 50 and a height of 10, R is 30 + 100 + 10 = 140. The
    // result is ignored on purpose: a failed search leaves q at the first try, and the label
    // overlaps there.
    searchFreePlace(bounds_, c, R, currentRect.size, angle, q);
  }
  const plat::cg::Point p = setConnectorLineAutoPositionWithXY(q.x, q.y);
  // The place is recorded even if it overlaps, so labels placed later keep clear of it. Earlier
  // labels therefore win over later ones.
  bounds_.emplace_back(p, currentRect.size);
  x = static_cast<float>(p.x);
  y = static_cast<float>(p.y);
  return {start, p};
}

// Works like the inside variant, but the radius was not halved, so it enters the search distance
// once. The result has four points: the marker point, a bend, the adjusted position and a short
// horizontal end piece. For a label that was not moved, the bend is simply the first try.
std::vector<plat::cg::Point>
KRPieSeries::calculateOutsideSmartLabelWithBoundsRadiusIndexCurrentRectActualXActualY(
    float radius, std::int64_t index, const plat::cg::Rect& currentRect, float& x, float& y) {
  const auto& connector = dataMarker()->connectorLineStyle();
  const double h = connector ? connector->connectorHeight() : 0.0;
  const plat::cg::Point c = center();
  const float startAngle = LabelAngleInSegmentIndex(index);
  float angle = startAngle;
  const plat::cg::Point start(x, y);
  plat::cg::Point q(start.x + h * std::cos(angle), start.y + h * std::sin(angle));
  plat::cg::Point bend = q;
  bool moved = false;
  if (IsIntersectwithCurrentRectAndBounds({q, currentRect.size}, bounds_)) {
    const double R = (currentRect.size.width + currentRect.size.height) / 2 + h + radius;
    if (searchFreePlace(bounds_, c, R, currentRect.size, angle, q)) {
      // The bend stays on the slice's own angle although the label went elsewhere, so the line
      // still leaves the slice straight. A height of 15 and an explode radius of 10 give a leg of
      // 15 + 10 - 10 = 15.
      const double leg = h + explodeRadius() - h / 1.5;
      bend = {start.x + leg * std::cos(startAngle), start.y + leg * std::sin(startAngle)};
      moved = true;
    }
  }
  const plat::cg::Point p = setConnectorLineAutoPositionWithXY(q.x, q.y);
  bounds_.emplace_back(p, currentRect.size);
  const float a = reducedAngle(angle);
  // Uses the angle after the search, since a moved label may have ended up on the other side of
  // the pie.
  const bool right = a >= 4.71f || (a >= 0 && a <= 1.55f);
  const double k = right ? h / 5 : -h / 5;
  double labelX = q.x + k;
  // Continuing the horizontal end piece, a moved label goes out by half its width as well: with
  // height 15 and width 40 on the right, x is q.x + 3 + 20.
  if (moved) labelX += right ? currentRect.size.width / 2 : -currentRect.size.width / 2;
  x = static_cast<float>(labelX);
  y = static_cast<float>(q.y);
  return {start, bend, p, {q.x + k, q.y}};
}

void KRPieSeries::drawConnectorLineInContextWithDrawingPointsAndColor(
    plat::cg::Context& context, const std::vector<plat::cg::Point>& points,
    const plat::cg::ColorRef& color) {
  // A line needs two points; this also keeps the segment count below, one less than the number of
  // points, from reaching zero or wrapping round.
  if (!dataMarker()->showLabel() || points.size() < 2) return;
  std::vector<double> xs;
  std::vector<double> ys;
  xs.reserve(points.size());
  ys.reserve(points.size());
  for (const auto& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  dataMarker()->drawConnectorLineInContextWithXPointsAndYPointsLineColorLineTypeAndCount(
      context, xs, ys, color, connectorLineType(), points.size() - 1);
}

// Runs in stages: reset what the last pass left, collect the texts, place the labels, paint.
// Connector lines are drawn during placement and labels afterwards, so no line crosses over a
// label's background or text. Callbacks may change the series while the texts are collected, so
// the sizes are checked again before placement.
void KRPieSeries::drawMarkerAndLabelInContext(plat::cg::Context& context) {
  auto self = weak_from_this().lock();
  // Rectangles left from the previous pass would push labels away from places that are free now.
  bounds_.clear();
  resetLabelColumns();
  setIsCustomView(false);
  removeDataMarkerViewsFromSuperView();

  const auto marker = dataMarker();
  const auto style = marker->labelStyle();
  const auto connector = marker->connectorLineStyle();
  const auto font = style ? style->font() : nullptr;
  const double W = layerFrame().size.width;
  const double H = layerFrame().size.height;
  const KRCircularDataMarkerPosition mode = dataMarkerPosition();
  const bool inside = mode == KRCircularDataMarkerPosition::Inside;
  const bool extended = mode == KRCircularDataMarkerPosition::OutsideExtended;
  const bool ordered = enableSmartLabels() && extended;
  float baseRadius = static_cast<float>(std::min(W / 2, H / 2)) * circularCoefficient();
  // Half the radius puts an inside label midway between centre and rim.
  if (inside) baseRadius /= 2;

  KRCurrentContextScope current(context);

  // The smaller of the two sizes keeps the indices valid when points and segments do not match in
  // number.
  const std::size_t count = std::min(dataPointCount(), segments().size());
  std::vector<std::int64_t> order;
  if (ordered) {
    order = calculateOrderedIndexWithRadius(baseRadius);
  } else {
    order.resize(count);
    for (std::size_t i = 0; i < count; ++i)
      order[i] = static_cast<std::int64_t>(i);
  }

  // Texts, by point index.
  const DataMarkerLabelCallbacks callbacks = dataMarkerLabelCallbacks();
  auto& texts = formattedYValues();
  // Texts are stored by point index and not by visiting order, so the placement loop can look them
  // up with k in either order.
  texts.assign(count, std::string());
  std::vector<std::shared_ptr<plat::ui::View>> views(callbacks.view ? count : 0);
  for (const std::int64_t k : order) {
    const auto* slice = pieSegmentAt(k);
    if (!slice) continue;
    std::string text = dataMarkerLabelText(slice->value(), grandTotal_);
    if (callbacks.view) {
      auto view = dataMarkerLabelView(callbacks, text, k);
      setIsCustomView(view != nullptr);
      if (view) {
        // The view of an empty slice is not added to the screen, as the placement loop skips that
        // slice and would give it no frame.
        if (!slice->isEmpty()) markerRenderingView()->addSubview(view);
        views[static_cast<std::size_t>(k)] = std::move(view);
        texts[static_cast<std::size_t>(k)] = std::move(text);
        // A point with a view of its own keeps the plain text and does not ask the delegate for
        // another.
        continue;
      }
    }
    text = dataMarkerLabelDelegateText(callbacks, std::move(text), k);
    // The delegate may have reloaded the series meanwhile.
    if (static_cast<std::size_t>(k) >= texts.size()) break;
    texts[static_cast<std::size_t>(k)] = std::move(text);
  }
  // A delegate that reloaded the series leaves nothing to place.
  if (texts.size() != std::min(dataPointCount(), segments().size())) return;

  // Geometry.
  const bool customView = isCustomView();
  const bool hasViews = customView && !markerRenderingView()->subviews().empty();
  const double connectorHeight = connector ? connector->connectorHeight() : 0.0;
  plat::cg::EdgeInsets margin;
  double border = 0;
  // For custom views margin and border stay 0, so their rectangles are not padded for a background
  // that is not drawn.
  if (style && !customView) {
    margin = style->margin();
    border = style->borderWidth();
  }
  const auto labelPosition = style ? style->labelPosition() : KRDataMarkerLabelPosition::Auto;
  const double offsetX = style ? style->offsetX() : 0.0;
  const double offsetY = style ? style->offsetY() : 0.0;
  const bool several = dataPointCount() > 1;

  std::vector<plat::cg::Point> markerPoints;
  std::vector<std::string> labels;
  std::vector<plat::cg::Rect> labelRects;
  std::vector<plat::cg::Size> labelSizes;
  std::vector<plat::cg::ColorRef> colors;
  markerPoints.reserve(order.size());
  labels.reserve(order.size());
  labelRects.reserve(order.size());
  labelSizes.reserve(order.size());
  colors.reserve(order.size());

  for (std::size_t visit = 0; visit < order.size(); ++visit) {
    const std::int64_t k = order[visit];
    auto* slice = pieSegmentAt(k);
    if (!slice || slice->isEmpty()) continue;
    const float mid = LabelAngleInSegmentIndex(k);
    if (std::isnan(mid)) continue;
    plat::cg::Point c = center();
    float radius = baseRadius;
    float inner = 0;
    calculateRadiusInnerRadiusAndCenterPointWithExplode(radius, inner, c, slice->isExploded());
    const bool ring = hasRing();
    // Moves the label to the middle of the ring: a radius of 100 and an inner radius of 60 give
    // 80.
    if (ring && inside) radius -= (radius - inner) / 2;
    // Repeats the offset from the slice's own placement, so that marker and label follow an
    // exploded slice.
    if (slice->isExploded() && !std::isnan(slice->angleOfSlice()) && several) {
      c.x += explodeRadius() * std::cos(slice->angleOfSlice());
      c.y += explodeRadius() * std::sin(slice->angleOfSlice());
    }
    const plat::cg::Point p(static_cast<float>(c.x + radius * std::cos(mid)),
                            static_cast<float>(c.y + radius * std::sin(mid)));
    const std::string& text = texts[static_cast<std::size_t>(k)];
    plat::cg::Size size = plat::text::measureText(text, font.get());
    const auto& view = views.empty() ? nullptr : views[static_cast<std::size_t>(k)];
    // A custom view takes the room of its own frame instead of the measured text.
    if (hasViews && view) size = view->frame().size;

    plat::cg::Rect rect;
    if (marker->showLabel()) {
      plat::cg::ColorRef lineColor = connector ? connector->lineColor() : nullptr;
      if (!lineColor) {
        // Without a line colour of its own the connector takes the slice's colour, or the clear
        // colour, which makes it invisible, if the palette is not used.
        lineColor = marker->useSeriesPalette() ? slice->color() : plat::cg::Color::clearColor();
      }
      double x = p.x;
      double y = p.y;
      if (extended) {
        float fx = static_cast<float>(p.x);
        float fy = static_cast<float>(p.y);
        // The helper receives the position in the visiting order and not the point index; the two
        // differ once the labels are ordered by height. It returns the line's points and leaves
        // the label's place in fx and fy.
        const auto points =
            drawConnectorLineInContextConnectorAngleIndexRadiusLabelSizeExplodedAndGetXAndY(
                context, mid, static_cast<std::int64_t>(visit), radius, size, slice->isExploded(),
                fx, fy);
        drawConnectorLineInContextWithDrawingPointsAndColor(context, points, lineColor);
        x = fx;
        y = fy;
      } else {
        x = p.x + connectorHeight * std::cos(mid);
        y = p.y + connectorHeight * std::sin(mid);
        if (labelPosition == KRDataMarkerLabelPosition::Auto) {
          // Auto position keeps the anchor within the layer: with a width of 300, an x of 320
          // becomes 300. The inner max keeps the upper bound from falling below 0, which
          // std::clamp does not allow.
          x = std::clamp(x, 0.0, std::max(W, 0.0));
          y = std::clamp(y, 0.0, std::max(H, 0.0));
        }
        if (enableSmartLabels()) {
          // The searches read just the size of this rectangle. A text 40 wide with a border of 1
          // and side margins of 4 reserves 40 + 2 + 2 + 2 = 46.
          const plat::cg::Rect padded(
              x, y, size.width + 2 * border + margin.left / 2 + margin.right / 2,
              size.height + 2 * border + margin.top / 2 + margin.bottom / 2);
          // A smart label starts again from the marker point, so the connector height and the
          // clamping above do not affect it.
          float fx = static_cast<float>(p.x);
          float fy = static_cast<float>(p.y);
          std::vector<plat::cg::Point> points;
          if (inside) {
            const float searchRadius = ring ? radius - (radius - inner) / 2 : radius;
            points = calculateInsideSmartLabelWithBoundsRadiusAngleCurrentRectActualXActualY(
                searchRadius, mid, padded, fx, fy);
          } else {
            points = calculateOutsideSmartLabelWithBoundsRadiusIndexCurrentRectActualXActualY(
                radius, k, padded, fx, fy);
          }
          drawConnectorLineInContextWithDrawingPointsAndColor(context, points, lineColor);
          x = fx;
          y = fy;
        } else {
          drawConnectorLineInContextWithX1Y1X2Y2LineColorForIndex(context, p.x, p.y, x, y,
                                                                  lineColor, k);
        }
      }
      if (ordered) {
        const double hx = margin.left + margin.right + 2 * border;
        const double vy = margin.top + margin.bottom + 2 * border;
        // Serves the clip test alone and includes margin and border, so the background counts as
        // well as the text.
        const plat::cg::Rect stacked(x + (size.width + hx) / 2, y + size.height / 2,
                                     size.width + hx, size.height + vy);
        // A label pushed out of the chart is dropped with its marker.
        if (!isLabelRectInsideChartClip(stacked)) continue;
        // Ordered labels keep the place the column layout gave them; the style's offsets and
        // alignment apply in the other branch.
        rect = {x, y, size.width, size.height};
      } else {
        rect = alignLabelPositionWithCenterXCenterYLabelIndexLabelSize(x + offsetX, y + offsetY, k,
                                                                       size);
      }
      if (hasViews && view) view->setFrame(rect);
    }
    // The five lists grow together and a skipped point adds to none of them, so entry i describes
    // the same label in each.
    markerPoints.push_back(p);
    labels.push_back(text);
    labelRects.push_back(rect);
    labelSizes.push_back(size);
    colors.push_back(slice->color());
  }

  drawMarkerandLabelInContextWithMarkerPointsLabelsLabelRectsLabelSizesColors(
      context, markerPoints, labels, labelRects, labelSizes, colors);
  // NaN marks the extents as unset, so the next pass does not start from this one's columns.
  setLabelExtendLeft(kNoAngle);
  setLabelExtendRight(kNoAngle);
  // Nothing of the columns outlives the pass, also when its last point was
  // skipped.
  resetLabelColumns();
}

void KRPieSeries::drawMarkerandLabelInContextWithMarkerPointsLabelsLabelRectsLabelSizesColors(
    plat::cg::Context& context, const std::vector<plat::cg::Point>& markerPoints,
    const std::vector<std::string>& labels, const std::vector<plat::cg::Rect>& labelRects,
    const std::vector<plat::cg::Size>& labelSizes, const std::vector<plat::cg::ColorRef>& colors) {
  const auto marker = dataMarker();
  const auto style = marker->labelStyle();
  const int angle = style ? style->angle() : 0;
  // The shortest list sets the limit, so lists of unequal length cannot be read past their end.
  const std::size_t count = std::min(
      {markerPoints.size(), labels.size(), labelRects.size(), labelSizes.size(), colors.size()});
  for (std::size_t i = 0; i < count; ++i) {
    const auto index = static_cast<std::int64_t>(i);
    if (marker->showMarker()) {
      drawMarkerInContextWithCenterXAndCenterYForIndex(context, markerPoints[i].x,
                                                       markerPoints[i].y, index);
    }
    // Custom views display themselves as subviews, so background and text are left out for them
    // while the marker is still drawn.
    if (!marker->showLabel() || isCustomView()) continue;
    if (angle != 0) {
      // Saved after the marker is drawn, so the marker stays upright, and restored after the text,
      // so the rotation does not carry over to the next label.
      context.save();
      rotateDataMarkerLabelWithContextHorizontalDifferenceVerticalDifferenceLabelRectAndLabelSize(
          context, 0, 0, labelRects[i], labelSizes[i]);
    }
    const auto [fill, edge] = dataMarkerLabelBackground(colors[i]);
    // Without colours it fills nothing, but the text then takes its default colour.
    marker->drawLabelBackgroundInContextInRectColorBorderColor(context, labelRects[i], fill, edge);
    drawLabelInContextWithCenterXAndCenterYForIndex(labels[i], context, labelRects[i].origin.x,
                                                    labelRects[i].origin.y, index);
    if (angle != 0) context.restore();
  }
}

}  // namespace kr
