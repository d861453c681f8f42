/*
 * Computes where each point of a stacked series begins and how high it is, and decides when those
 * results are out of date. A change forgets stacks and flags series for new segments; ensureStack
 * later runs the engine, which walks the chart's side-by-side groups and hands every visible
 * stacked series its bottoms and heights through setStack. The stackComputed_ flag links the two
 * halves: after one run the other series of the chart find their stacks ready.
 */
#include "engine/series/KRStackingSeries.h"

#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/axes/KRAxis.h"
#include "engine/core/KRChartHost.h"
#include "engine/series/KRSeries.h"
#include "platform/ui/View.h"

namespace kr {

namespace {

constexpr double kStackingNaN = std::numeric_limits<double>::quiet_NaN();

KRStackingSeries* stackingPartOf(const std::shared_ptr<KRSeries>& series) {
  return series ? dynamic_cast<KRStackingSeries*>(series.get()) : nullptr;
}

// New segments and a new range go together, since the range is taken from the pieces. A series
// without points has neither to rebuild.
void flagStackRebuild(KRSeries& series) {
  if (series.dataPointCount() == 0) return;
  series.setNeedToCreateSegments(true);
  series.setNeedToUpdateRange(true);
}

}  // namespace

KRStackingSeries::~KRStackingSeries() = default;

void KRStackingSeries::setStack(std::vector<double> bottoms, std::vector<double> tops) {
  bottomYValue_ = std::move(bottoms);
  topYValue_ = std::move(tops);
  stackComputed_ = true;
}

void KRStackingSeries::forgetStack() {
  bottomYValue_.clear();
  topYValue_.clear();
  stackComputed_ = false;
}

double KRStackingSeries::stackedTopYValueAtIndex(std::int64_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= bottomYValue_.size() ||
      static_cast<std::size_t>(index) >= topYValue_.size()) {
    return kStackingNaN;
  }
  const auto i = static_cast<std::size_t>(index);
  // Added as floats, like the engine's sums, so that this end matches the bottom of the next piece
  // as closely as single precision allows.
  return static_cast<float>(static_cast<float>(topYValue_[i]) +
                            static_cast<float>(bottomYValue_[i]));
}

double KRStackingSeries::stackedBottomYValueAtIndex(std::int64_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= bottomYValue_.size()) return kStackingNaN;
  return bottomYValue_[static_cast<std::size_t>(index)];
}

// Goes through all groups, not just this series' own, because an axis change can move it from one
// group to another and both sums change.
void KRStackingSeries::clearStackingData() {
  KRSeries& self = stackingSeries();
  if (auto chart = self.chart(); chart && chart->sbsDictionary()) {
    for (const auto& [key, group] : *chart->sbsDictionary()) {
      for (const auto& series : group) {
        KRStackingSeries* part = stackingPartOf(series);
        if (!part || !series->isStacked()) continue;
        part->forgetStack();
        flagStackRebuild(*series);
      }
    }
  }
  // Repeated for this series, which may have no chart or be in none of its groups.
  forgetStack();
  flagStackRebuild(self);
}

void KRStackingSeries::setGroupingLabel(std::optional<std::string> label) {
  // An equal label returns here and so costs no regrouping or rebuild.
  if (label == groupingLabel_) return;
  groupingLabel_ = std::move(label);
  auto chart = stackingSeries().chart();
  if (!chart) {
    forgetStack();
    flagStackRebuild(stackingSeries());
    return;
  }
  chart->setRequiredSeriesRefresh(true);
  chart->updateSideBySideSeries();
  // Works on a copy of the list, so the calls in the loop cannot invalidate the iteration.
  for (const auto& series : std::vector(chart->visibleSeries())) {
    if (!series) continue;
    series->setNeedToUpdateRange(true);
    series->setNeedToCreateSegments(true);
    series->needsDisplay();
    if (KRStackingSeries* part = stackingPartOf(series)) part->forgetStack();
  }
  // A hidden series is not in the visible list, yet its old stack belongs to the former group.
  forgetStack();
  chart->needsLayoutAndDisplay();
}

void KRStackingSeries::rebuildGroupAfterPointChange() {
  KRSeries& self = stackingSeries();
  auto chart = self.chart();
  if (!chart) return;
  auto rebuild = [](KRSeries& series) {
    if (KRStackingSeries* part = dynamic_cast<KRStackingSeries*>(&series)) part->forgetStack();
    series.setNeedToUpdateRange(true);
    series.setNeedToCreateSegments(true);
    series.needsDisplay();
    series.setRequiredAutoScrollingDeltaRefresh(true);
    for (const auto& axis : {series.actualXAxis(), series.actualYAxis()}) {
      // Ends a running scroll, but leaves an axis alone while it is being touched.
      if (axis && !axis->isTouchDown()) axis->setIsScrolling(false);
    }
  };
  for (const auto& series : std::vector(chart->visibleSeries())) {
    KRStackingSeries* part = stackingPartOf(series);
    // This series is skipped here and handled after the loop, where a hidden one loses its stack
    // without being flagged.
    if (!part || series.get() == &self || !series->isStacked()) continue;
    if (part->groupingLabel() == groupingLabel_) rebuild(*series);
  }
  forgetStack();
  if (self.isVisible()) rebuild(self);
  chart->hostView().setNeedsLayout();
}

void KRStackingSeries::handleStackingKey(std::string_view key) {
  if (key == KRSeries::kXAxisKey || key == KRSeries::kYAxisKey || key == KRSeries::kVisibleKey) {
    clearStackingData();
  }
}

// Can return with the stack still not computed: without a chart, or when the engine passes over
// this series. Callers must cope with NaN or empty stacks afterwards.
void KRStackingSeries::ensureStack() {
  if (stackComputed_) return;
  if (auto chart = stackingSeries().chart()) stackingBottomYValue(*chart);
}

void KRStackingSeries::stackingBottomYValue(KRChartHost& chart) {
  const auto groups = chart.sbsDictionary();
  if (!groups) return;
  for (const auto& [key, group] : *groups) {
    // Per x value: the running negative and positive sums.
    std::unordered_map<double, std::pair<float, float>> sums;
    // The indexes whose 100 % sums this group has asked for.
    std::vector<bool> shared;
    for (const auto& series : group) {
      KRStackingSeries* part = stackingPartOf(series);
      // A hidden series adds nothing to the sums, so the pieces above it close up.
      if (!part || !series->isStacked() || !series->isVisible()) continue;
      const auto& xs = series->xValues();
      const auto& ys = series->yValues();
      const std::size_t count = std::min(xs.size(), ys.size());
      const bool indexed = series->isIndexed();
      std::vector<double> bottoms;
      std::vector<double> tops;
      bottoms.reserve(count);
      tops.reserve(count);
      for (std::size_t n = 0; n < count; ++n) {
        const double reading = KRSeriesFloatY(ys[n]);
        float v = std::isnan(reading) ? 0.0f : static_cast<float>(reading);
        if (part->isHundredPercent()) {
          // True once per index in each group, whichever series gets there first; a longer series
          // extends the list for its extra points.
          const bool first = n >= shared.size() || !shared[n];
          if (first) {
            if (shared.size() <= n) shared.resize(n + 1, false);
            shared[n] = true;
          }
          v = chart.calculatePercentageForStackedseriesDatapoint(
              group, v, static_cast<std::int32_t>(n), first);
        }
        // Points of one series with the same x stack on each other too, unless the series is
        // indexed.
        const double x = indexed ? static_cast<double>(n) : xs[n];
        std::pair<float, float> fresh{0.0f, 0.0f};
        // A point without an x stands on a stack of its own.
        auto& pair = std::isnan(x) ? fresh : sums[x];
        // Zero, and so a missing value, counts as positive: it gets the current positive sum as
        // its bottom and a height of 0.
        float& sum = v >= 0 ? pair.second : pair.first;
        sum += v;
        // The values 10, -4 and 5 at one x give the bottoms 0, 0 and 10 and the heights 10, -4 and
        // 5, so the pieces end at 10, -4 and 15.
        bottoms.push_back(static_cast<float>(sum - v));
        tops.push_back(v);
      }
      part->setStack(std::move(bottoms), std::move(tops));
    }
  }
}

}  // namespace kr
