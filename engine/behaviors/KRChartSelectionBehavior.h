#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/behaviors/KRChartBehavior.h"
#include "engine/behaviors/KREventRecords.h"

namespace kr {

class KRChartSegment;
template <class B>
class KRBehaviorGestureBridge;

// Selects one data point of a series by a tap and deselects it by tapping it
// again. The selection itself lives on the series (its selected and previous
// index); the behaviour finds the tapped point, raises the cancellable
// will-select event, writes the new index into the series, and raises the
// did-select event when the series reports back that it has redrawn.
//
// A chart keeps at most one selection behaviour; a series that switches
// selection on adds one to a chart without.
class KRChartSelectionBehavior : public KRChartBehavior {
 public:
  // Two records made once and reused for every event, and a one-tap recogniser.
  KRChartSelectionBehavior();
  ~KRChartSelectionBehavior() override;

  std::string className() const override { return "KRChartSelectionBehavior"; }
  std::shared_ptr<KRChartKeyNotification> copy() const override;
  bool isSelectionBehavior() const override { return true; }

  // Installs the tap recogniser on the chart view (or takes it off the old one
  // for null), then stores the chart.
  void setChart(const std::shared_ptr<KRChartHost>& chart) override;

  // The recogniser's action: this behaviour's tap, then the tooltip's when its
  // recogniser is configured alike.
  void internalTapWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer);
  // Selects or deselects the point under the tap on the topmost selectable series.
  void tapWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer) override;

  // Hooks after the delegate. The base applies the selection unless the record
  // is cancelled; a subclass that does not call it leaves the series unchanged.
  virtual void willDataPointSelect(KRChartSelectionChangingInfo& info);
  // Nothing here.
  virtual void didDataPointSelect(KRChartSelectionInfo& info);

  void willRaiseSeriesSelectedDatapointIndexAndPreviousIndex(KRSeries& series, std::int64_t index,
                                                             std::int64_t previous);
  void didRaiseSeriesSelectedDatapointIndexAndPreviousIndex(KRSeries& series, std::int64_t index,
                                                            std::int64_t previous) override;
  // Reports "selectedDataPointIndex" through the change hooks; -1 when the
  // index is the series' selected one (a tap on it deselects), else the index.
  std::int64_t validateSelectedIndexWithSeries(std::int64_t index, const KRSeries& series);

  const KRChartSelectionChangingInfo& willSelect() const { return *willSelect_; }
  const KRChartSelectionInfo& didSelect() const { return *didSelect_; }

  // The segment of a point: one segment per point, one fewer (line-like:
  // the last point takes the last segment) or segment 0; null for an index
  // that names no point or a series without segments.
  static std::shared_ptr<KRChartSegment> segmentOfPoint(const KRSeries& series, std::int64_t index);

  bool gestureRecognizerShouldBegin(plat::ui::GestureRecognizer&) { return true; }
  bool gestureRecognizerShouldReceiveTouch(plat::ui::GestureRecognizer&, plat::ui::Touch&) {
    return true;
  }

 private:
  std::shared_ptr<KRChartSelectionChangingInfo> willSelect_;
  std::shared_ptr<KRChartSelectionInfo> didSelect_;
  std::shared_ptr<KRBehaviorGestureBridge<KRChartSelectionBehavior>> bridge_;
};

// Whether two tap recognisers require the same taps and touches (UIKit fires
// only one of several such; the behaviours then hand the tap to each other).
bool KRSameTapConfiguration(const plat::ui::TapGestureRecognizer* a,
                            const plat::ui::TapGestureRecognizer* b);

}  // namespace kr
