/*
 * Places labels and ticks on an axis whose values are point indexes. The range is widened by half
 * a category when labels sit between ticks, and the interval never falls below one category unless
 * it was set explicitly. generateVisibleLabels() then walks the visible range, takes texts from
 * the longest series or, past its end, from the longest indicator, and records the tick positions
 * that suit the label placement.
 */
#include "engine/axes/KRCategoryAxis.h"

#include <cmath>
#include <set>

#include "engine/axes/KRAxisClient.h"
#include "engine/axes/KRAxisFormatting.h"
#include "engine/axes/KRAxisLabel.h"
#include "engine/axes/KRAxisMath.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRRangeAxisBase.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRFormatting.h"

namespace kr {

void KRCategoryAxis::setLabelPlacement(KRCategoryLabelPlacement placement) {
  if (labelPlacement_ == placement) return;
  labelPlacement_ = placement;
  notifyObserverForKey(kLabelPlacementKey);
}

KRDoubleRange KRCategoryAxis::rangeByApplyingRangePaddingForRangeAndIntervalAndSize(
    const KRDoubleRange& range, double interval, plat::cg::Size size) {
  (void)interval;
  (void)size;
  // The test on -0.5 keeps an already widened range from growing again: 0 to 4 becomes -0.5 to
  // 4.5, which then passes through unchanged.
  if (labelPlacement_ == KRCategoryLabelPlacement::BetweenTicks && range.start() != -0.5) {
    return {-0.5, range.end() + 0.5};
  }
  return range;
}

double KRCategoryAxis::calculateActualIntervalWithRangeAndSize(const KRDoubleRange& range,
                                                               plat::cg::Size size) {
  // Kept in double precision: a float would make 1e-300 zero and 1e300 infinite.
  if (const auto set = axis_math::setInterval(interval())) return *set;
  const double n = getActualDesiredIntervalsCountForSize(size);
  // A range of 10 with 4 desired intervals gives 2; a range of 3 with 5 would give 0 and is raised
  // to 1, so the label walk can advance.
  return std::max(std::floor(range.delta() / n), 1.0);
}

std::shared_ptr<KRAxisClient> KRCategoryAxis::longestSeries() const {
  const auto chart = this->chart();
  if (!chart) return nullptr;
  std::shared_ptr<KRAxisClient> longest;
  for (const auto& series : chart->seriesAsAxisClients()) {
    if (!series || series->actualXAxis().get() != this || !series->isVisible()) continue;
    if (!longest || series->dataPointCount() > longest->dataPointCount()) longest = series;
  }
  return longest;
}

std::shared_ptr<KRAxisClient> KRCategoryAxis::longestIndicator() const {
  const auto chart = this->chart();
  if (!chart) return nullptr;
  std::shared_ptr<KRAxisClient> longest;
  for (const auto& indicator : chart->indicatorsAsAxisClients()) {
    // Visibility is not asked here, unlike for series: a hidden indicator still counts.
    if (!indicator || indicator->actualXAxis().get() != this) continue;
    if (!longest || indicator->dataPointCount() > longest->dataPointCount()) {
      longest = indicator;
    }
  }
  return longest;
}

void KRCategoryAxis::generateVisibleLabels() {
  const auto chart = this->chart();
  if (!chart) return;
  const bool hasIndicators = !chart->indicators().empty();
  if (!hasIndicators && (chart->series().empty() || !visibleRange())) return;
  const auto indicator = longestIndicator();
  const auto series = longestSeries();
  const double ni = indicator ? static_cast<double>(indicator->dataPointCount()) : 0;
  const double ns = series ? static_cast<double>(series->dataPointCount()) : 0;
  const double n = std::max(ni, ns);
  // Ticks are dropped before the range is checked, so an axis that has indicators but no visible
  // range ends up without old ticks.
  majorTickPositions().clear();
  if (!visibleRange()) return;
  const auto& formatter = labelStyle()->labelFormatter();
  const KRDoubleRange visible = *visibleRange();

  // The walk's positions run in single precision; the intervals stay doubles,
  // which a float would turn into 0 or infinity at their extremes.
  const double a = actualInterval();
  const float start = static_cast<float>(visible.start());
  const float end = static_cast<float>(visible.end());
  // Rounding up keeps the walk on whole categories: an interval of 1.5 steps by 2.
  const double step = std::ceil(visibleInterval());
  if (!std::isfinite(a) || !(a > 0) || !std::isfinite(step) || !(step > 0)) return;
  const bool onTicks = labelPlacement_ == KRCategoryLabelPlacement::OnTicks;
  // Starts at a multiple of the interval: a visible start of 7 with interval 5 begins at 5, which
  // the test in the loop then skips. A start of -0.5 with interval 1 begins at 0, as fmod keeps
  // the sign.
  float k = static_cast<float>(start - std::fmod(start, a));
  for (int count = 0; k <= end && count < KRRangeAxisBase::kMaxWalkSteps; ++count) {
    if (visible.inside(k) && k < n && k > -1) {
      const double index = std::round(static_cast<double>(k));
      std::optional<std::string> text;
      // With 10 points in the series and 12 in the indicator, indexes 10 and 11 are labelled by
      // the indicator.
      if (index >= ns && hasIndicators) {
        if (indicator && index < ni) {
          text = indicator->xValueLabelText(static_cast<std::int64_t>(index), formatter);
        }
      } else if (series && index < ns) {
        // Only series texts pass through the delegate; indicator texts are used as they come.
        text = axis_formatting::delegateLabelText(
            *this, series->xValueLabelText(static_cast<std::int64_t>(index), formatter),
            plat::ns::Value::number(k));
      }
      // A position whose index its source does not have gets no label.
      if (text) {
        visibleLabels().push_back(std::make_shared<KRAxisLabel>(index, std::move(*text)));
        if (onTicks) majorTickPositions().push_back(k);
      }
    }
    const auto next = static_cast<float>(k + step);
    // In single precision a small step can vanish beside a large position, as 1 does at 16777216;
    // the walk ends there instead of standing still.
    if (!(next > k)) break;
    k = next;
  }
  if (onTicks) return;

  // Between ticks: the ticks are the boundaries between the categories.
  std::set<double> boundaries;
  // This walk moves by half categories whatever the label interval, so categories without a label
  // still get their boundaries. Several positions round to one index, and the set merges the
  // repeated boundaries.
  auto w = static_cast<float>(start - std::fmod(start, a));
  double last = 0;
  for (int count = 0; w <= end && count < KRRangeAxisBase::kMaxWalkSteps; ++count) {
    if (visible.inside(w) && w < n && w > -1) {
      const double index = std::round(static_cast<double>(w));
      last = index;
      // Leaves out a boundary that would fall before the visible start.
      if (index >= start + 0.5) boundaries.insert(index - 0.5);
    }
    const float next = w + 0.5f;
    if (!(next > w)) break;
    w = next;
  }
  // Closes the last category when its far edge is still visible: last 2 and end 2.5 add a tick at
  // 2.5.
  if (last <= end - 0.5) boundaries.insert(last + 0.5);
  majorTickPositions().assign(boundaries.begin(), boundaries.end());
}

}  // namespace kr
