/*
 * Turns the series' x and y lists into line segments and tests touches against points and strokes.
 * createSegments links neighbouring points, in one block for the plain series and one by one for
 * other kinds, and both ways fill segments through setUpLineSegment. Segments hold the dash array
 * themselves, so a change must be handed on to them, while the width stays with the series.
 * isSeriesContainsPoint tries the base's test first, then builds an outline from the segments
 * beside the nearest point, so it relies on the segments matching the current data.
 */
#include "engine/series/KRLineSeries.h"

#include <cmath>
#include <typeinfo>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartColorModel.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRLargeStorage.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KRSegmentBlock.h"
#include "platform/animation/Animation.h"
#include "platform/animation/TimingFunction.h"
#include "platform/animation/Transaction.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/Path.h"

namespace kr {

namespace {

constexpr double kLineSeriesHitHalfBox = 15;

// Whether the series' colorForSegmentIndex (its base's) answers one colour for every index: no
// selection colour can apply, and the colour is the series' own or its place in the chart's
// model.
bool lineSeriesColorIsUniform(const KRSeries& series) {
  // Selection is checked first because a selected point can differ in colour even when the series
  // has its own. After that, only a model with a non-empty list can vary by index.
  if (series.enableDataPointSelection() && series.selectedDataPointIndex() >= 0) return false;
  if (series.color()) return true;
  const auto& model = series.colorModel();
  if (!model) return true;
  const KRColorListRef list = model->colors();
  return !list || list->empty();
}

}  // namespace

KRLineSeries::KRLineSeries() = default;
KRLineSeries::~KRLineSeries() = default;

KRSeriesKindTraits KRLineSeries::kindTraits() const {
  KRSeriesKindTraits traits = KRXyDataSeries::kindTraits();
  traits.lineFamily = true;
  return traits;
}

void KRLineSeries::setLineWidth(double width) {
  // NaN needs its own test because it equals nothing, itself included, and would pass the compare
  // as a change every time.
  if (std::isnan(width) || width == lineWidth_) return;
  willChangeValueForKey(kLineWidthKey);
  lineWidth_ = width;
  // Raised before the announcement, so an observer acting on the key at once already finds the
  // flag set.
  if (auto chart = this->chart()) chart->setRequiredSeriesRefresh(true);
  didChangeValueForKey(kLineWidthKey);
}

void KRLineSeries::setDashes(std::shared_ptr<const plat::ns::Array> dashes) {
  if (dashes == dashes_) return;
  willChangeValueForKey(kDashesKey);
  dashes_ = std::move(dashes);
  if (auto chart = this->chart()) chart->setRequiredSeriesRefresh(true);
  didChangeValueForKey(kDashesKey);
}

std::shared_ptr<KRChartSegment> KRLineSeries::createSegmentInstance() {
  return std::make_shared<KRLineSegment>();
}

std::shared_ptr<KRLineSegment> KRLineSeries::createLineSegmentWithX1Y1X2Y2Index(
    double x1, double y1, double x2, double y2, std::int64_t index) {
  // A subclass may create a segment that is no KRLineSegment; the null answer makes createSegments
  // skip it.
  auto segment = std::dynamic_pointer_cast<KRLineSegment>(createSegmentInstance());
  if (!segment) return nullptr;
  setUpLineSegment(*segment, x1, y1, x2, y2, index, weak_from_this(), colorForSegmentIndex(index));
  return segment;
}

// Expects a fresh segment: the empty flag is only raised here, not lowered, so one reused from a
// gap would stay empty with good values. With y values 5, NaN and 7 both segments come out empty,
// though the first keeps y1 = 5 and the second y2 = 7.
void KRLineSeries::setUpLineSegment(KRLineSegment& segment, double x1, double y1, double x2,
                                    double y2, std::int64_t index,
                                    const std::weak_ptr<KRSeries>& self,
                                    const plat::cg::ColorRef& color) {
  segment.setX1(x1);
  const double fy1 = KRSeriesFloatY(y1);
  const double fy2 = KRSeriesFloatY(y2);
  if (std::isnan(fy1) || std::isnan(fy2)) {
    segment.setEmpty(true);
  }
  // A missing end stays 0, as the stroke hit test reads it.
  segment.setY1(std::isnan(fy1) ? 0 : fy1);
  segment.setX2(x2);
  segment.setY2(std::isnan(fy2) ? 0 : fy2);
  segment.setAlpha(alpha());
  segment.setColor(color);
  segment.setSeries(self);
  segment.setDashes(dashes_);
  segment.setIndex(index);
}

void KRLineSeries::createSegments() {
  const auto& xs = xValues();
  const auto& ys = yValues();
  const std::size_t n = std::min(xs.size(), ys.size());
  if (n == 0) return;
  auto& list = segments();
  const bool indexed = isIndexed();
  const double nan = std::nan("");
  if (n == 1) {
    auto segment = createLineSegmentWithX1Y1X2Y2Index(indexed ? 0 : xs[0], ys[0], nan, nan, 0);
    if (segment) {
      // The second end does not exist: nothing to draw, only the marker.
      segment->setEmpty(true);
      list.push_back(std::move(segment));
    }
    return;
  }
  // Reserving comes first so that the advised range is the storage the loops below fill. New
  // segments go after whatever the list holds, as nothing is cleared here.
  list.reserve(list.size() + n - 1);
  KRAdviseLargeFill(list.data() + list.size(), (list.capacity() - list.size()) * sizeof(list[0]));
  auto xAt = [&](std::size_t i) { return indexed ? static_cast<double>(i) : xs[i]; };
  // The plain line series makes its segments in one block, each set up as it is made; a kind of
  // its own (or an outside subclass, whose createSegmentInstance may hand other segments) makes
  // them one by one.
  if (typeid(*this) == typeid(KRLineSeries)) {
    const std::weak_ptr<KRSeries> self = weak_from_this();
    // Asked once when every index answers the same colour (a million asks look up the chart's
    // colour model a million times).
    const plat::cg::ColorRef uniformColor =
        lineSeriesColorIsUniform(*this) ? colorForSegmentIndex(0) : nullptr;
    // Segment i reads points i and i + 1, so n points give n - 1 segments: 4 points make segments
    // 0 to 2.
    auto block =
        KRSegmentArray<KRLineSegment>::make(n - 1, [&](KRLineSegment& line, std::size_t i) {
          const double x1 = xAt(i);
          const double x2 = xAt(i + 1);
          const auto index = static_cast<std::int64_t>(i);
          setUpLineSegment(line, x1, ys[i], x2, ys[i + 1], index, self,
                           uniformColor ? uniformColor : colorForSegmentIndex(index));
          // An x of another kind than the series' data type counts as missing.
          if (!std::isfinite(x1) || !std::isfinite(x2)) line.setEmpty(true);
        });
    for (std::size_t i = 0; i + 1 < n; ++i)
      list.push_back(KRSegmentArray<KRLineSegment>::share(block, i));
    return;
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double x1 = xAt(i);
    const double x2 = xAt(i + 1);
    auto line =
        createLineSegmentWithX1Y1X2Y2Index(x1, ys[i], x2, ys[i + 1], static_cast<std::int64_t>(i));
    // A skipped segment leaves later ones at a lower list position than their index, a case
    // KRLineSegment::hitTest covers by searching.
    if (!line) continue;
    if (!std::isfinite(x1) || !std::isfinite(x2)) line->setEmpty(true);
    list.push_back(std::move(line));
  }
}

std::shared_ptr<plat::ca::Animation> KRLineSeries::animationForSegment(KRChartSegment& segment) {
  if (!segment.enableAnimation()) return KRXyDataSeries::animationForSegment(segment);
  return revealAnimationForSegment(segment);
}

double KRLineSeries::getXValueAndIndex(const Value& x, std::int64_t index) const {
  if (x.isString() || isIndexed()) return static_cast<double>(index);
  return x.doubleValue();
}

void KRLineSeries::notifyObserverForKey(std::string_view key) {
  if (key == kDashesKey || key == kLineWidthKey) {
    if (key == kDashesKey) {
      // Existing segments draw with the array given to them at set-up, so each takes the new one
      // here instead of waiting to be rebuilt.
      for (const auto& segment : segments()) {
        if (auto* line = dynamic_cast<KRLineSegment*>(segment.get())) line->setDashes(dashes_);
      }
    }
    if (auto chart = this->chart()) chart->setRequiredSeriesRefresh(true);
    needsDisplay();
    return;
  }
  KRXyDataSeries::notifyObserverForKey(key);
}

// Maps the data again because the segment's stored layer points date from its last draw. An
// unusable end adds nothing, which the caller notices as an empty path.
void KRLineSeries::appendHitPiece(plat::cg::Path& path, const KRLineSegment& line) const {
  const plat::cg::Point p1 = transformVisiblePointForXValueAndYValue(line.x1(), line.y1());
  const plat::cg::Point p2 = transformVisiblePointForXValueAndYValue(line.x2(), line.y2());
  if (!std::isfinite(p1.x) || !std::isfinite(p1.y) || !std::isfinite(p2.x) ||
      !std::isfinite(p2.y)) {
    return;
  }
  path.moveTo(p1);
  if (drawsSteps()) path.lineTo(transformVisiblePointForXValueAndYValue(line.x2(), line.y1()));
  path.lineTo(p2);
}

std::int64_t KRLineSeries::dataPointIndexAtPoint(plat::cg::Point location) {
  const auto& xs = xValues();
  const auto& ys = yValues();
  const std::size_t n = std::min(xs.size(), ys.size());
  // One past the count can't be mistaken for a point: with 5 points the indexes run from 0 to 4
  // and a miss answers 6. Callers can't test for a miss with -1.
  const std::int64_t none = static_cast<std::int64_t>(dataPointCount()) + 1;
  const plat::cg::Rect frame = layerFrame();
  if (!frame.containsPoint(location)) return none;
  // The transform answers layer points, so the touch moves into the same space: with the frame at
  // (40, 10), a touch at (100, 60) becomes (60, 50).
  const plat::cg::Point local(location.x - frame.origin.x, location.y - frame.origin.y);
  const bool indexed = isIndexed();
  for (std::size_t i = 0; i < n; ++i) {
    const double y = KRSeriesFloatY(ys[i]);
    if (std::isnan(y)) continue;
    const double x = indexed ? static_cast<double>(i) : xs[i];
    if (!std::isfinite(x)) continue;
    const plat::cg::Point p = transformVisiblePointForXValueAndYValue(x, y);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    // Where boxes overlap the lower index wins, even if a later point is nearer.
    if (local.x >= p.x - kLineSeriesHitHalfBox && local.x < p.x + kLineSeriesHitHalfBox &&
        local.y >= p.y - kLineSeriesHitHalfBox && local.y < p.y + kLineSeriesHitHalfBox) {
      return static_cast<std::int64_t>(i);
    }
  }
  return none;
}

bool KRLineSeries::isSeriesContainsPoint(plat::cg::Point location) {
  if (KRXyDataSeries::isSeriesContainsPoint(location)) return true;
  const std::size_t count = dataPointCount();
  if (count == 0) return false;
  const std::int64_t t = findNearestDataPointIndexInLocation(location);
  if (t < 0) return false;
  // Stored before the remaining checks, so the nearest index is kept even when the answer turns
  // out false.
  setTooltipDataPointIndex(t);
  if (isYValueMissingAtIndex(t)) return false;

  auto chart = this->chart();
  const auto xAxis = actualXAxis();
  const auto yAxis = actualYAxis();
  if (!chart || !xAxis || !yAxis) return false;

  const auto& list = segments();
  std::vector<const KRLineSegment*> chosen;
  auto pick = [&](std::int64_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return;
    const auto* line = dynamic_cast<const KRLineSegment*>(list[static_cast<std::size_t>(i)].get());
    // A segment next to a missing value draws nothing, so its stroke is not
    // a hit area either.
    if (line && !line->isEmpty()) chosen.push_back(line);
  };
  const auto last = static_cast<std::int64_t>(count) - 1;
  // Segment t - 1 ends at point t and segment t starts there. With 5 points, t = 0 picks segment
  // 0, t = 4 picks 3, and t = 2 picks 1 and 2. A single point has one empty segment, which pick
  // drops.
  if (t == 0) {
    pick(0);
  } else if (t == last) {
    pick(t - 1);
  } else {
    pick(t - 1);
    pick(t);
  }
  if (chosen.empty()) return false;

  plat::cg::Path area;
  for (const auto* line : chosen)
    appendHitPiece(area, *line);
  if (area.isEmpty()) return false;
  // The touch goes to axis values and back through the series' transform, which puts it in the
  // same space as the outline.
  const double x = chart->valueForPointWithAxis(location, *xAxis);
  const double y = chart->valueForPointWithAxis(location, *yAxis);
  const plat::cg::Point p = transformVisiblePointForXValueAndYValue(x, y);
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  const double width = std::isfinite(lineWidth_) && lineWidth_ > 0 ? lineWidth_ : 0;
  if (width <= 0) return false;
  plat::cg::StrokeStyle style;
  style.width = width;
  // Square caps carry the hit area past the ends by half the width: a width of 6 reaches 3 points
  // beyond each.
  style.cap = plat::cg::LineCap::Square;
  style.join = plat::cg::LineJoin::Miter;
  style.miterLimit = 0;
  return area.strokeContainsPoint(p, style);
}

}  // namespace kr
