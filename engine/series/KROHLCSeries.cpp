/*
 * Turns the points of an open-high-low-close series into bar or candle segments, colours them and
 * locates the marks of their values. createSegments reads the value lists kept by the base class,
 * computes six points per entry in data units and hands them to figureAtIndex, which builds a bar
 * here and a candle in KRCandleSeries. Recolouring and mark lookup later work on those stored
 * segments, not on the value lists. Both take a segment's position in the list as its point index,
 * so createSegments has to run first and the list must keep the order of the points.
 */
#include "engine/series/KROHLCSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/axes/KRAxis.h"
#include "engine/core/KRChartHost.h"
#include "engine/series/KRFinancialSegment.h"
#include "platform/animation/Animation.h"

namespace kr {

namespace {

// Coordinate answered for a mark that is not drawn.
constexpr double kOhlcNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

KROHLCSeries::KROHLCSeries() = default;
KROHLCSeries::~KROHLCSeries() = default;

// NaN has to be refused by its own test: it compares unequal to everything, itself included, so
// the equality test would let it through and notify on every call. Observers are told around the
// store, and the refresh is requested only while a chart owns the series.
void KROHLCSeries::setLineWidth(double width) {
  if (std::isnan(width) || width == lineWidth_) return;
  willChangeValueForKey(kLineWidthKey);
  lineWidth_ = width;
  if (auto owner = chart()) owner->setRequiredSeriesRefresh(true);
  didChangeValueForKey(kLineWidthKey);
}

std::shared_ptr<KRChartSegment> KROHLCSeries::createSegmentInstance() {
  return std::make_shared<KRFinancialSegment>();
}

// Picks the fill by the same rule as figureAtIndex, so a recoloured bar matches a newly built one.
void KROHLCSeries::colourSegment(KRFinancialSegment& segment, std::int64_t index) const {
  segment.setColor(
      getInteriorColorIndex(isBearAtIndex(index) ? bearFillColor() : bullFillColor(), index));
}

void KROHLCSeries::createSegments() {
  const KRDoubleRange slot = computeSideBySideInfo();
  const double centreOffset = (slot.start() + slot.end()) / 2;
  const auto xAxis = actualXAxis();
  // On an inversed x axis the open tick keeps its side of the bar on screen.
  const bool inversed = xAxis && xAxis->isInversed();
  // For a slot of 0 to 0.4 on an inversed axis the open tick starts at x + 0.4 and the close tick
  // ends at x.
  const double openOffset = inversed ? slot.end() : slot.start();
  const double closeOffset = inversed ? slot.start() : slot.end();
  const bool candles = drawsCandles();
  const auto count = static_cast<std::int64_t>(dataPointCount());
  auto& list = segments();
  list.reserve(list.size() + static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    const double x = xPositionAtIndex(i);
    // A point may carry all four values and still lack a usable x, so both are tested.
    const bool complete = isPointCompleteAtIndex(i) && std::isfinite(x);
    // high, low, open start, open end, close start, close end; zero for an empty figure.
    std::array<plat::cg::Point, 6> points{};
    if (complete) {
      const double centre = x + centreOffset;
      // Values are narrowed to single precision, the precision at which the y range reads them.
      const double o = static_cast<float>(valueAt(kOpen, i));
      const double h = static_cast<float>(valueAt(kHigh, i));
      const double l = static_cast<float>(valueAt(kLow, i));
      const double k = static_cast<float>(valueAt(kClose, i));
      // A candle's stem is stretched to cover its body: open 10, high 12, low 9, close 13 gives a
      // top of 13, while a bar keeps 12.
      points = {plat::cg::Point{centre, candles ? std::max({o, h, l, k}) : h},
                plat::cg::Point{centre, candles ? std::min({o, h, l, k}) : l},
                plat::cg::Point{x + openOffset, o},
                plat::cg::Point{centre, o},
                plat::cg::Point{centre, k},
                plat::cg::Point{x + closeOffset, k}};
    }
    auto segment = figureAtIndex(i, complete, points);
    if (!segment) continue;
    // An incomplete point still gets a segment, flagged empty, so that later segments keep
    // positions equal to their point indices.
    segment->setEmpty(!complete);
    segment->setIndex(i);
    list.push_back(std::move(segment));
  }
}

std::shared_ptr<KRFinancialSegment> KROHLCSeries::
    financialSegmentWithHighValueLowValueOpenStartValueOpenEndValueCloseStartValueCloseEndValueInterior(
        plat::cg::Point high, plat::cg::Point low, plat::cg::Point openStart,
        plat::cg::Point openEnd, plat::cg::Point closeStart, plat::cg::Point closeEnd,
        plat::cg::ColorRef interior) {
  auto segment = std::make_shared<KRFinancialSegment>();
  segment->setHigh(high);
  segment->setLow(low);
  segment->setOpenStart(openStart);
  segment->setOpenEnd(openEnd);
  segment->setCloseStart(closeStart);
  segment->setCloseEnd(closeEnd);
  segment->setAlpha(alpha());
  // weak_from_this() yields an empty reference unless a shared_ptr already owns the series.
  segment->setSeries(weak_from_this());
  segment->setColor(std::move(interior));
  return segment;
}

// Completeness does not matter to a bar's colour; createSegments sets the empty flag on the
// result.
std::shared_ptr<KRFinancialSegment> KROHLCSeries::figureAtIndex(
    std::int64_t index, bool complete, const std::array<plat::cg::Point, 6>& points) {
  (void)complete;
  return financialSegmentWithHighValueLowValueOpenStartValueOpenEndValueCloseStartValueCloseEndValueInterior(
      points[0], points[1], points[2], points[3], points[4], points[5],
      getInteriorColorIndex(isBearAtIndex(index) ? bearFillColor() : bullFillColor(), index));
}

// Recolours the existing segments in place, leaving their geometry alone.
void KROHLCSeries::resetColorForSeries() {
  const auto& list = segments();
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (auto* segment = dynamic_cast<KRFinancialSegment*>(list[k].get())) {
      colourSegment(*segment, static_cast<std::int64_t>(k));
    }
  }
}

// A segment with its animation switched off is left to the base class; the others get the scale
// animation.
std::shared_ptr<plat::ca::Animation> KROHLCSeries::animationForSegment(KRChartSegment& segment) {
  if (!segment.enableAnimation()) return KRFinancialSeries::animationForSegment(segment);
  return scaleAnimationForSegment(segment);
}

std::shared_ptr<plat::ca::Animation> KROHLCSeries::animationForSegmentsLayer(
    plat::ca::Layer& layer) {
  (void)layer;
  return scaleProgressForSegmentsLayer();
}

void KROHLCSeries::drawSegmentInAnimationFrame(KRChartSegment& segment,
                                               plat::cg::Context& context) {
  drawSegmentScaledFromItsMiddle(segment, context);
}

// Answers null for an index out of range, a segment of another type or an empty one, so callers
// need a single test.
const KRFinancialSegment* KROHLCSeries::drawnSegmentAtIndex(std::int64_t index) const {
  const auto& list = segments();
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  const auto* segment = dynamic_cast<const KRFinancialSegment*>(list[index].get());
  return segment && !segment->isEmpty() ? segment : nullptr;
}

// Finds the layer position of one value of a point. Both outputs are set to NaN first and stay so
// when nothing is drawn there. The mark is read from the segment in data units and then
// transformed, so a candle's high mark sits at the top of its stretched stem, which may lie above
// the high value itself.
void KROHLCSeries::markAtIndex(std::int64_t index, ValueKind kind, double& x, double& y) const {
  x = y = kOhlcNaN;
  const KRFinancialSegment* segment = drawnSegmentAtIndex(index);
  if (!segment) return;
  plat::cg::Point mark;
  switch (kind) {
    case kOpen:
      // A candle marks its open and close at the slot centre.
      mark = drawsCandles() ? segment->openEnd() : segment->openStart();
      break;
    case kClose:
      mark = drawsCandles() ? segment->closeStart() : segment->closeEnd();
      break;
    case kHigh:
      mark = segment->high();
      break;
    // Low, and also whatever other kind labelMarkAtIndex casts from its plain number.
    default:
      mark = segment->low();
      break;
  }
  const plat::cg::Point p = transformVisiblePointForXValueAndYValue(mark.x, mark.y);
  x = p.x;
  y = p.y;
}

// The high stands for the point as a whole.
void KROHLCSeries::positionsAtIndexWithXAndY(std::int64_t index, double& x, double& y) const {
  markAtIndex(index, kHigh, x, y);
}

void KROHLCSeries::labelMarkAtIndex(std::int64_t index, std::size_t kind, double& x,
                                    double& y) const {
  markAtIndex(index, static_cast<ValueKind>(kind), x, y);
}

void KROHLCSeries::positionsAtIndexWithXAndOpen(std::int64_t index, double& x, double& y) const {
  markAtIndex(index, kOpen, x, y);
}

void KROHLCSeries::positionsAtIndexWithXAndClose(std::int64_t index, double& x, double& y) const {
  markAtIndex(index, kClose, x, y);
}

void KROHLCSeries::positionsAtIndexWithXAndHigh(std::int64_t index, double& x, double& y) const {
  markAtIndex(index, kHigh, x, y);
}

void KROHLCSeries::positionsAtIndexWithXAndLow(std::int64_t index, double& x, double& y) const {
  markAtIndex(index, kLow, x, y);
}

// ---- Candles --------------------------------------------------------------------------------

KRCandleSeries::KRCandleSeries() : borderColor_(plat::cg::Color::clearColor()) {}
KRCandleSeries::~KRCandleSeries() = default;

// Infinite widths are refused along with NaN; observers are notified after the new width is
// stored.
void KRCandleSeries::setBorderWidth(double width) {
  if (!std::isfinite(width) || width == borderWidth_) return;
  borderWidth_ = width;
  notifyObserverForKey(kBorderWidthKey);
}

void KRCandleSeries::setBorderColor(plat::cg::ColorRef color) {
  if (color == borderColor_) return;
  borderColor_ = std::move(color);
  notifyObserverForKey(kBorderColorKey);
}

std::shared_ptr<KRChartSegment> KRCandleSeries::createSegmentInstance() {
  return std::make_shared<KRCandleSegment>();
}

std::shared_ptr<KRCandleSegment> KRCandleSeries::
    candleSegmentWithHighValueLowValueOpenStartValueOpenEndValueCloseStartValueCloseEndValueInteriorBorderColor(
        plat::cg::Point high, plat::cg::Point low, plat::cg::Point openStart,
        plat::cg::Point openEnd, plat::cg::Point closeStart, plat::cg::Point closeEnd,
        plat::cg::ColorRef interior, plat::cg::ColorRef borderColor) {
  auto segment = std::make_shared<KRCandleSegment>();
  segment->setHigh(high);
  segment->setLow(low);
  segment->setOpenStart(openStart);
  segment->setOpenEnd(openEnd);
  segment->setCloseStart(closeStart);
  segment->setCloseEnd(closeEnd);
  segment->setAlpha(alpha());
  segment->setSeries(weak_from_this());
  segment->setCandleBorderColor(std::move(borderColor));
  segment->setColor(std::move(interior));
  return segment;
}

// Builds a candle from the six points. A clear border colour means none was chosen, and the border
// then takes the interior colour. That colour is worked out before the white body is applied, so a
// candle with open 12 and close 10 has a white body inside a border in its fill colour.
std::shared_ptr<KRFinancialSegment> KRCandleSeries::figureAtIndex(
    std::int64_t index, bool complete, const std::array<plat::cg::Point, 6>& points) {
  const plat::cg::ColorRef interior =
      getInteriorColorIndex(isBearAtIndex(index) ? bearFillColor() : bullFillColor(), index);
  const plat::cg::ColorRef border =
      borderColor_ == plat::cg::Color::clearColor() ? interior : borderColor_;
  // A candle that opens above its close has a white body.
  const bool falling = complete && points[2].y > points[5].y;
  return candleSegmentWithHighValueLowValueOpenStartValueOpenEndValueCloseStartValueCloseEndValueInteriorBorderColor(
      points[0], points[1], points[2], points[3], points[4], points[5],
      falling ? plat::cg::Color::whiteColor() : interior, border);
}

// Repeats the colour rules of figureAtIndex on a finished segment, so the two must change together
// or a recolour would alter the look of the candles. Open and close are read back from the
// segment, which must therefore have its points and empty flag set.
void KRCandleSeries::colourSegment(KRFinancialSegment& segment, std::int64_t index) const {
  const plat::cg::ColorRef interior =
      getInteriorColorIndex(isBearAtIndex(index) ? bearFillColor() : bullFillColor(), index);
  if (auto* candle = dynamic_cast<KRCandleSegment*>(&segment)) {
    candle->setCandleBorderColor(borderColor_ == plat::cg::Color::clearColor() ? interior
                                                                               : borderColor_);
  }
  const bool falling = !segment.isEmpty() && segment.openStart().y > segment.closeEnd().y;
  segment.setColor(falling ? plat::cg::Color::whiteColor() : interior);
}

}  // namespace kr
