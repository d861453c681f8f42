/*
 * Builds a line as runs cut at its missing values, and hit-tests it. createSegments copies the
 * data into the runs' own vectors, and the thinning is left to the segments at draw time. The
 * tooltip test reads the series' data instead of the runs, so it works on unthinned points.
 */
#include "engine/series/KRFastLineSeries.h"

#include <cmath>

#include "engine/core/KRChartHost.h"
#include "engine/core/KRLargeStorage.h"
#include "engine/series/KRFastLineSegment.h"
#include "platform/graphics/Path.h"

namespace kr {

std::shared_ptr<KRChartSegment> KRFastLineSeries::createSegmentInstance() {
  return std::make_shared<KRFastLineSegment>();
}

void KRFastLineSeries::createSegments() {
  const auto& xs = xValues();
  const auto& ys = yValues();
  const std::size_t n = std::min(xs.size(), ys.size());
  const bool indexed = isIndexed();
  auto& list = segments();
  std::shared_ptr<KRFastLineSegment> run;
  std::int64_t runs = 0;
  // Ends the current run and appends it. Without an open run it does nothing, so neighbouring gaps
  // leave no empty segment and use up no number: indexed y values 1, 2, NaN, NaN, 5 give run 0
  // with x 0 and 1, and run 1 with x 4.
  auto close = [&] {
    if (!run) return;
    run->setAlpha(alpha());
    run->setColor(colorForSegmentIndex(0));
    run->setSeries(weak_from_this());
    run->setDashes(dashes());
    run->setIndex(runs++);
    list.push_back(std::move(run));
    run = nullptr;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const double x = indexed ? static_cast<double>(i) : xs[i];
    const double y = KRSeriesFloatY(ys[i]);
    if (std::isnan(y) || !std::isfinite(x)) {
      close();
      continue;
    }
    if (!run) {
      run = std::make_shared<KRFastLineSegment>();
      // A run usually holds every point: one allocation.
      run->xValues().reserve(n - i);
      run->yValues().reserve(n - i);
      // The advice needs the reserved block's address and full capacity, so it follows reserve and
      // precedes the first value.
      KRAdviseLargeFill(run->xValues().data(), run->xValues().capacity() * sizeof(double));
      KRAdviseLargeFill(run->yValues().data(), run->yValues().capacity() * sizeof(double));
    }
    run->xValues().push_back(x);
    run->yValues().push_back(y);
  }
  // The last run has no gap after it that would close it.
  close();
}

void KRFastLineSeries::notifyObserverForKey(std::string_view key) {
  if (key == kDashesKey) {
    // Each run holds its own dash pattern, so the runs are updated before the base handles the
    // key.
    for (const auto& segment : segments()) {
      if (auto* run = dynamic_cast<KRFastLineSegment*>(segment.get())) run->setDashes(dashes());
    }
  }
  KRLineSeries::notifyObserverForKey(key);
}

bool KRFastLineSeries::isSeriesContainsPoint(plat::cg::Point location) {
  if (KRXyDataSeries::isSeriesContainsPoint(location)) return true;
  const auto count = static_cast<std::int64_t>(dataPointCount());
  if (count == 0) return false;
  const std::int64_t t = findNearestDataPointIndexInLocation(location);
  if (t < 0) return false;
  // Stored before the remaining checks, so the index stays set even when the stroke test then
  // returns false.
  setTooltipDataPointIndex(t);
  if (isYValueMissingAtIndex(t)) return false;
  auto chart = this->chart();
  const auto xAxis = actualXAxis();
  const auto yAxis = actualYAxis();
  if (!chart || !xAxis || !yAxis) return false;
  auto at = [&](std::int64_t k) {
    return transformVisiblePointForXValueAndYValue(xPositionAtIndex(k),
                                                   KRSeriesFloatY(yValues()[k]));
  };
  std::vector<plat::cg::Point> line;
  if (t > 0 && !isYValueMissingAtIndex(t - 1)) line.push_back(at(t - 1));
  line.push_back(at(t));
  // The last point has no successor and is added twice, which gives the path a second point even
  // in a series of one.
  if (t == count - 1) {
    line.push_back(at(t));
  } else if (!isYValueMissingAtIndex(t + 1)) {
    line.push_back(at(t + 1));
  }
  plat::cg::Path path;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!std::isfinite(line[i].x) || !std::isfinite(line[i].y)) return false;
    if (i == 0) {
      path.moveTo(line[i]);
    } else {
      path.lineTo(line[i]);
    }
  }
  const double width = lineWidth();
  if (!std::isfinite(width) || width <= 0) return false;
  // Converting the location to axis values and back through the same transform brings it into the
  // space of the line's points.
  const plat::cg::Point p =
      transformVisiblePointForXValueAndYValue(chart->valueForPointWithAxis(location, *xAxis),
                                              chart->valueForPointWithAxis(location, *yAxis));
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  plat::cg::StrokeStyle style;
  style.width = width;
  style.cap = plat::cg::LineCap::Square;
  style.join = plat::cg::LineJoin::Miter;
  style.miterLimit = 0;
  return path.strokeContainsPoint(p, style);
}

}  // namespace kr
