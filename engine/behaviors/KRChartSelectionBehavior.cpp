/*
 * Turns a tap on the chart into a selection change on one series. The visible series are tried
 * from the last to the first, and the tapped index goes through a will-select record, the chart's
 * delegate and an overridable hook, which writes it into the series. The did-select event runs
 * separately in the same manner. Both records are refilled for the next event, so a receiver that
 * wants to keep their values must copy them.
 */
#include "engine/behaviors/KRChartSelectionBehavior.h"

#include <vector>

#include "engine/behaviors/KRBehaviorGestureBridge.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRChartHost.h"
#include "engine/series/KRChartSegment.h"
#include "engine/series/KRSeries.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace kr {

// Null on either side counts as different, so a behaviour without a recogniser is not handed the
// other's tap.
bool KRSameTapConfiguration(const plat::ui::TapGestureRecognizer* a,
                            const plat::ui::TapGestureRecognizer* b) {
  return a && b && a->numberOfTapsRequired() == b->numberOfTapsRequired() &&
         a->numberOfTouchesRequired() == b->numberOfTouchesRequired();
}

KRChartSelectionBehavior::KRChartSelectionBehavior()
    : willSelect_(std::make_shared<KRChartSelectionChangingInfo>()),
      didSelect_(std::make_shared<KRChartSelectionInfo>()),
      bridge_(
          std::make_shared<KRBehaviorGestureBridge<KRChartSelectionBehavior>>(this, false, false)) {
  auto tap = std::make_shared<plat::ui::TapGestureRecognizer>();
  // Bound first, because the next statement moves the pointer away.
  KRBehaviorGestureBridge<KRChartSelectionBehavior>::bind(
      bridge_, *tap, &KRChartSelectionBehavior::internalTapWithGestureRecognizer);
  setTapGestureRecognizer(std::move(tap));
}

KRChartSelectionBehavior::~KRChartSelectionBehavior() = default;

// A new behaviour with a recogniser of its own; the chart is not carried over.
std::shared_ptr<KRChartKeyNotification> KRChartSelectionBehavior::copy() const {
  return std::make_shared<KRChartSelectionBehavior>();
}

void KRChartSelectionBehavior::setChart(const std::shared_ptr<KRChartHost>& chart) {
  // Runs while chart() still answers the old chart, from which the recogniser has to be taken.
  moveRecognizersToChart(chart, {tapGestureRecognizer()});
  KRChartBehavior::setChart(chart);
}

void KRChartSelectionBehavior::internalTapWithGestureRecognizer(
    plat::ui::GestureRecognizer& recognizer) {
  tapWithGestureRecognizer(recognizer);
  // Read after the selection has run, since a delegate called on the way may have taken the
  // behaviour off its chart.
  const auto chart = this->chart();
  if (!chart) return;
  const auto tooltip = chart->tooltipBehavior();
  if (tooltip &&
      KRSameTapConfiguration(tooltip->tapGestureRecognizer().get(), tapGestureRecognizer().get())) {
    // The plain tap, not the tooltip's internal one: that would hand the tap back and toggle the
    // selection a second time.
    tooltip->tapWithGestureRecognizer(recognizer);
  }
}

void KRChartSelectionBehavior::tapWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer) {
  const auto chart = this->chart();
  if (!chart) return;
  const auto location = recognizer.locationInView(&chart->hostView());
  // A copy: the series a delegate reloads must not vanish under the walk.
  const std::vector<std::shared_ptr<KRSeries>> visible = chart->visibleSeries();
  for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
    const auto& series = *it;
    if (!series || !series->enableDataPointSelection()) continue;
    const std::int64_t previous = series->selectedDataPointIndex();
    const std::int64_t hit = series->dataPointIndexAtPoint(location);
    const std::int64_t index = validateSelectedIndexWithSeries(hit, *series);
    // The deselecting answer -1 passes this test too. With 5 points, -1 and 4 are taken here,
    // while 5 sends the walk on to the next series.
    if (index < static_cast<std::int64_t>(series->dataPointCount())) {
      series->setPreviousSelectedDataPointIndex(series->selectedDataPointIndex());
      willRaiseSeriesSelectedDatapointIndexAndPreviousIndex(*series, index, previous);
      return;
    }
  }
}

std::int64_t KRChartSelectionBehavior::validateSelectedIndexWithSeries(std::int64_t index,
                                                                       const KRSeries& series) {
  reportChange(KRSeries::kSelectedDataPointIndexKey);
  // With point 3 selected, a hit on 3 gives -1 and a hit on 4 gives 4.
  return index == series.selectedDataPointIndex() ? -1 : index;
}

std::shared_ptr<KRChartSegment> KRChartSelectionBehavior::segmentOfPoint(const KRSeries& series,
                                                                         std::int64_t index) {
  const auto& segments = series.segments();
  const auto points = static_cast<std::int64_t>(series.dataPointCount());
  const auto count = static_cast<std::int64_t>(segments.size());
  if (index < 0 || index >= points || count == 0) return nullptr;
  if (count == points) return segments[static_cast<std::size_t>(index)];
  // Six points over five segments: index 4 takes segment 4, and index 5, equal to the segment
  // count, steps back to segment 4.
  if (points == count + 1)
    return segments[static_cast<std::size_t>(index == count ? index - 1 : index)];
  return segments.front();
}

void KRChartSelectionBehavior::willRaiseSeriesSelectedDatapointIndexAndPreviousIndex(
    KRSeries& series, std::int64_t index, std::int64_t previous) {
  auto& record = *willSelect_;
  record.setSelectedDataPointIndex(static_cast<int>(index));
  record.setPreviousSelectedIndex(static_cast<int>(previous));
  record.setSelectedSeries(series.shared_from_this());
  // The record is reused, so a cancel left from an earlier event would block this one.
  record.setCancel(false);
  if (auto segment = segmentOfPoint(series, index)) record.setSelectedSegment(segment);
  // Own references for the length of the call: the delegate may cause the record or the series to
  // be let go while both are still in use.
  const auto keep = willSelect_;
  const auto keepSeries = series.shared_from_this();
  if (const auto chart = this->chart()) {
    const auto delegate = chart->delegate();
    if (delegate && delegate->respondsTo(KRChartDelegate::kChartWillDataPointSelect)) {
      delegate->chartWillDataPointSelect(chart->hostChart(), record);
    }
  }
  willDataPointSelect(record);
}

// Applies what the record holds, not what was tapped, so an index or series put there by the
// delegate takes effect.
void KRChartSelectionBehavior::willDataPointSelect(KRChartSelectionChangingInfo& info) {
  if (info.isCancel()) return;
  const auto series = info.selectedSeries();
  if (!series) return;
  // Has to come before the next statement, which overwrites the index read here.
  series->setPreviousSelectedDataPointIndex(series->selectedDataPointIndex());
  series->setSelectedDataPointIndex(info.selectedDataPointIndex());
}

// Has no cancel flag to clear or test, and the base hook at its end changes nothing.
void KRChartSelectionBehavior::didRaiseSeriesSelectedDatapointIndexAndPreviousIndex(
    KRSeries& series, std::int64_t index, std::int64_t previous) {
  auto& record = *didSelect_;
  record.setSelectedDataPointIndex(static_cast<int>(index));
  record.setPreviousSelectedIndex(static_cast<int>(previous));
  record.setSelectedSeries(series.shared_from_this());
  if (auto segment = segmentOfPoint(series, index)) record.setSelectedSegment(segment);
  const auto keep = didSelect_;
  if (const auto chart = this->chart()) {
    const auto delegate = chart->delegate();
    if (delegate && delegate->respondsTo(KRChartDelegate::kChartDidDataPointSelect)) {
      delegate->chartDidDataPointSelect(chart->hostChart(), record);
    }
  }
  didDataPointSelect(record);
}

void KRChartSelectionBehavior::didDataPointSelect(KRChartSelectionInfo& /*info*/) {}

}  // namespace kr
