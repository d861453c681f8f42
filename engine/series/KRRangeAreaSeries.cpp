/*
 * Draws the band between high and low values and finds the point or band under a location.
 * createSegments cuts the points into runs and stores each run in a segment in data units.
 * drawSegmentInContext maps a run to layer points, which the fill, the border and the animation
 * path all read, so it has to run before them. The hit tests don't use the segments: they map the
 * series' values afresh.
 */
#include "engine/series/KRRangeAreaSeries.h"

#include <cmath>

#include "engine/core/KRChartHost.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "platform/animation/ShapeLayer.h"
#include "platform/animation/Transaction.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"

namespace kr {

namespace {

constexpr double kRangeAreaHitHalfBox = 15;

bool rangeAreaFinite(const plat::cg::Point& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// The box is half open: a point at x 100 is hit from 85 up to, but not including, 115.
bool rangeAreaInBox(plat::cg::Point p, plat::cg::Point location) {
  return location.x >= p.x - kRangeAreaHitHalfBox && location.x < p.x + kRangeAreaHitHalfBox &&
         location.y >= p.y - kRangeAreaHitHalfBox && location.y < p.y + kRangeAreaHitHalfBox;
}

}  // namespace

// ---- Segment --------------------------------------------------------------------------------

KRRangeAreaSegment::~KRRangeAreaSegment() {
  // The border layer hangs in the animation layer, so it is taken out here rather than left
  // showing after the segment is gone.
  if (borderLayer_) borderLayer_->removeFromSuperlayer();
}

// One bad point rejects the whole band. The equal sizes checked here let drawAreaInPath walk both
// lists without further tests.
bool KRRangeAreaSegment::drawable() const {
  if (visibleHighPoints_.size() < 2 || visibleLowPoints_.size() != visibleHighPoints_.size()) {
    return false;
  }
  for (std::size_t i = 0; i < visibleHighPoints_.size(); ++i) {
    if (!rangeAreaFinite(visibleHighPoints_[i]) || !rangeAreaFinite(visibleLowPoints_[i])) {
      return false;
    }
  }
  return true;
}

void KRRangeAreaSegment::drawSegmentInContext(plat::cg::Context& context) {
  const auto owner = series();
  if (isEmpty() || !owner) return;
  // The points are rebuilt at each draw; without clearing, a second draw would append to the first
  // one's outline.
  visibleHighPoints_.clear();
  visibleLowPoints_.clear();
  // The three lists can be changed separately through their accessors, so the shortest sets the
  // count: sizes 3, 3 and 2 give two points.
  const std::size_t n = std::min({xValues_.size(), highValues_.size(), lowValues_.size()});
  for (std::size_t i = 0; i < n; ++i) {
    visibleHighPoints_.push_back(
        owner->transformVisiblePointForXValueAndYValue(xValues_[i], highValues_[i]));
    visibleLowPoints_.push_back(
        owner->transformVisiblePointForXValueAndYValue(xValues_[i], lowValues_[i]));
  }
  KRChartSegment::drawSegmentInContext(context);
}

void KRRangeAreaSegment::drawAreaInPath(plat::cg::Path& path) const {
  if (!drawable()) return;
  path.moveTo(visibleHighPoints_[0]);
  for (std::size_t i = 1; i < visibleHighPoints_.size(); ++i)
    path.lineTo(visibleHighPoints_[i]);
  // The test reads i before lowering it, so index 0 is still visited and the unsigned counter ends
  // the loop. Two points give the outline high 0, high 1, low 1, low 0.
  for (std::size_t i = visibleLowPoints_.size(); i-- > 0;)
    path.lineTo(visibleLowPoints_[i]);
  path.closeSubpath();
}

void KRRangeAreaSegment::drawInContext(plat::cg::Context& context) const {
  if (!drawable()) return;
  plat::cg::Path band;
  drawAreaInPath(band);
  context.addPath(band);
}

void KRRangeAreaSegment::drawSegment(plat::cg::Context& context) {
  // This shared pointer keeps the series alive while the raw range pointer is in use.
  const auto owner = series();
  const auto* range = dynamic_cast<const KRRangeAreaSeries*>(owner.get());
  if (isEmpty() || !range || !drawable()) return;
  // Without a fill colour the band is skipped, but the border below can still be drawn.
  if (auto fill = getColorWithAlpha(color())) {
    context.setFillColor(std::move(fill));
    context.beginPath();
    drawInContext(context);
    context.fillPath();
  }
  const double width = range->borderWidth();
  if (range->borderColor() && std::isfinite(width) && width > 0) {
    context.setStrokeColor(range->borderColor());
    context.setLineWidth(width);
    // Starts a fresh path and adds the band again, so the stroke does not depend on what the fill
    // left behind.
    context.beginPath();
    drawInContext(context);
    context.strokePath();
  }
}

std::shared_ptr<const plat::cg::Path> KRRangeAreaSegment::pathForSegment() {
  const auto& layer = actualAnimationLayer();
  const auto owner = series();
  const auto* range = dynamic_cast<const KRRangeAreaSeries*>(owner.get());
  if (!enableAnimation() || !layer || !range) return nullptr;
  auto band = std::make_shared<plat::cg::Path>();
  // Uses the layer points of the last draw; if they are not drawable the path stays empty, yet it
  // is still returned.
  drawAreaInPath(*band);
  layer->setFillColor(getColorWithAlpha(color()));
  layer->setStrokeColor(plat::cg::Color::clearColor());
  // The border rides on the band's layer, so the wipe uncovers both.
  plat::ca::Transaction::begin();
  // Switches off implicit animations, so the border layer's changes take effect at once instead of
  // fading in. The begin and commit calls must stay paired.
  plat::ca::Transaction::setDisableActions(true);
  // Drops the border of an earlier call; otherwise borders would pile up on the layer.
  if (borderLayer_) borderLayer_->removeFromSuperlayer();
  borderLayer_ = plat::ca::ShapeLayer::layer();
  // Taking the layer's bounds as frame lets both layers use the same path without shifting it.
  borderLayer_->setFrame(layer->bounds());
  borderLayer_->setFillColor(plat::cg::Color::clearColor());
  borderLayer_->setPath(band);
  borderLayer_->setStrokeColor(range->borderColor());
  const double width = range->borderWidth();
  borderLayer_->setLineWidth(std::isfinite(width) && width > 0 ? width : 0);
  layer->addSublayer(borderLayer_);
  plat::ca::Transaction::commit();
  return band;
}

// ---- Series ---------------------------------------------------------------------------------

KRRangeAreaSeries::KRRangeAreaSeries() : borderColor_(plat::cg::Color::clearColor()) {
  setAlpha(0.6f);
}

KRRangeAreaSeries::~KRRangeAreaSeries() = default;

void KRRangeAreaSeries::setBorderColor(plat::cg::ColorRef color) {
  if (color == borderColor_) return;
  borderColor_ = std::move(color);
  // The refresh is requested before the key is announced, so code run by the announcement already
  // finds it set.
  if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
  notifyObserverForKey(kBorderColorKey);
}

void KRRangeAreaSeries::setBorderWidth(double width) {
  // A NaN equals nothing, not even itself, so the comparison alone would let it through every
  // time.
  if (!std::isfinite(width) || width == borderWidth_) return;
  borderWidth_ = width;
  if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
  notifyObserverForKey(kBorderWidthKey);
}

std::shared_ptr<KRChartSegment> KRRangeAreaSeries::createSegmentInstance() {
  return std::make_shared<KRRangeAreaSegment>();
}

void KRRangeAreaSeries::createSegments() {
  const auto count = static_cast<std::int64_t>(dataPointCount());
  auto& list = segments();
  std::vector<double> xs, highs, lows;
  std::int64_t run = 0;
  auto close = [&] {
    // Leading or repeated gaps close nothing and use up no run number.
    if (xs.empty()) return;
    auto segment = std::make_shared<KRRangeAreaSegment>();
    segment->xValues() = std::move(xs);
    segment->highValues() = std::move(highs);
    segment->lowValues() = std::move(lows);
    segment->setAlpha(alpha());
    segment->setColor(colorForSegmentIndex(0));
    segment->setSeries(weak_from_this());
    // Counts runs, not points: with point 3 of 0 to 5 missing, points 0 to 2 become segment 0 and
    // points 4 and 5 segment 1.
    segment->setIndex(run++);
    list.push_back(std::move(segment));
    // A moved-from vector has unspecified contents, so the lists are cleared before the next run
    // fills them.
    xs.clear();
    highs.clear();
    lows.clear();
  };
  for (std::int64_t i = 0; i < count; ++i) {
    const double x = xPositionAtIndex(i);
    if (!isPointCompleteAtIndex(i) || !std::isfinite(x)) {
      close();
      continue;
    }
    xs.push_back(x);
    highs.push_back(valueAt(kHigh, i));
    lows.push_back(valueAt(kLow, i));
  }
  // No gap follows the last run, so it is closed here.
  close();
}

std::shared_ptr<plat::ca::Animation> KRRangeAreaSeries::animationForSegment(
    KRChartSegment& segment) {
  // With its animation off the segment goes to the base; otherwise it gets the reveal.
  if (!segment.enableAnimation()) return KRRangeSeries::animationForSegment(segment);
  return revealAnimationForSegment(segment);
}

void KRRangeAreaSeries::positionsAtIndexWithXAndHigh(std::int64_t index, double& x,
                                                     double& y) const {
  const plat::cg::Point p =
      transformVisiblePointForXValueAndYValue(xPositionAtIndex(index), valueAt(kHigh, index));
  x = p.x;
  y = p.y;
}

void KRRangeAreaSeries::positionsAtIndexWithXAndLow(std::int64_t index, double& x,
                                                    double& y) const {
  const plat::cg::Point p =
      transformVisiblePointForXValueAndYValue(xPositionAtIndex(index), valueAt(kLow, index));
  x = p.x;
  y = p.y;
}

std::int64_t KRRangeAreaSeries::dataPointIndexAtPoint(plat::cg::Point location) {
  const auto count = static_cast<std::int64_t>(dataPointCount());
  const plat::cg::Rect frame = layerFrame();
  if (!frame.containsPoint(location)) return count + 1;
  // The boxes lie around layer points, so the frame origin is taken off: origin (10, 20) turns
  // (60, 70) into (50, 50).
  const plat::cg::Point local(location.x - frame.origin.x, location.y - frame.origin.y);
  for (std::int64_t i = 0; i < count; ++i) {
    if (!isPointCompleteAtIndex(i)) continue;
    double x = 0, y = 0;
    positionsAtIndexWithXAndHigh(i, x, y);
    // Returns at the first match in index order, so where boxes overlap the lower index wins even
    // if a later point is nearer.
    if (rangeAreaFinite({x, y}) && rangeAreaInBox({x, y}, local)) return i;
    positionsAtIndexWithXAndLow(i, x, y);
    if (rangeAreaFinite({x, y}) && rangeAreaInBox({x, y}, local)) return i;
  }
  return count + 1;
}

bool KRRangeAreaSeries::isSeriesContainsPoint(plat::cg::Point location) {
  if (KRRangeSeries::isSeriesContainsPoint(location)) return true;
  if (dataPointCount() == 0) return false;
  const std::int64_t t = findNearestDataPointIndexInLocation(location);
  if (t < 0) return false;
  // Stored before the band is tested, so the tooltip index changes even when the method then
  // returns false.
  setTooltipDataPointIndex(t);
  if (!isPointCompleteAtIndex(t)) return false;
  auto chart = this->chart();
  const auto xAxis = actualXAxis();
  const auto yAxis = actualYAxis();
  if (!chart || !xAxis || !yAxis) return false;
  auto mark = [&](std::int64_t k, ValueKind kind) {
    return transformVisiblePointForXValueAndYValue(getXValueAndIndex(k), valueAt(kind, k));
  };
  // The corners run round the band from the high of t: with t 2 and both neighbours complete they
  // are high 2, high 1, low 1, low 2, low 3, high 3. Without a complete neighbour just two corners
  // remain, which enclose no area.
  std::vector<plat::cg::Point> polygon{mark(t, kHigh)};
  if (t > 0 && isPointCompleteAtIndex(t - 1)) {
    polygon.push_back(mark(t - 1, kHigh));
    polygon.push_back(mark(t - 1, kLow));
  }
  polygon.push_back(mark(t, kLow));
  if (isPointCompleteAtIndex(t + 1)) {
    polygon.push_back(mark(t + 1, kLow));
    polygon.push_back(mark(t + 1, kHigh));
  }
  plat::cg::Path band;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    if (!rangeAreaFinite(polygon[i])) return false;
    if (i == 0) {
      band.moveTo(polygon[i]);
    } else {
      band.lineTo(polygon[i]);
    }
  }
  band.closeSubpath();
  // Takes the location to data values through the axes and back through the series' transform, so
  // it is in the same coordinates as the polygon.
  const plat::cg::Point p =
      transformVisiblePointForXValueAndYValue(chart->valueForPointWithAxis(location, *xAxis),
                                              chart->valueForPointWithAxis(location, *yAxis));
  return rangeAreaFinite(p) && band.containsPoint(p, plat::cg::FillRule::EvenOdd);
}

}  // namespace kr
