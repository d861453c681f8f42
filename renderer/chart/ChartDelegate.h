#pragma once

#include <memory>
#include <string>
#include <vector>

#include "binding/generated/ChartProxies.h"
#include "renderer/core/RendererTypes.h"

namespace Kestrune::KrChart::XForms::iOS {

class ChartContext;

// The engine chart's delegate: turns the engine's zoom, pan, selection-zoom, reset and
// selection callbacks into the model chart's events and the axis range and label callbacks
// into the model axis' events, copies "will" vetoes back into the engine's records and writes
// the zoom state a gesture reached into the model axes. Data-marker labels of a series with a
// label template come from that template.
//
// Model code runs inside engine callbacks: a handler that throws counts as not run (its veto
// is not taken), and the gesture goes on.
class ChartDelegate : public proxy::KRChartDelegateBase<ChartDelegate> {
 public:
  // The context is held weakly: the engine chart the delegate serves belongs to it.
  explicit ChartDelegate(const std::shared_ptr<ChartContext>& context);
  ChartDelegate(const std::shared_ptr<KrChart>& chart,
                const std::shared_ptr<ChartContext>& context);
  std::string className() const override { return "Kestrune_KrChart_XForms_iOS_ChartDelegate"; }

  std::shared_ptr<KrChart> FormsChart() const { return formsChart_.lock(); }
  void SetFormsChart(const std::shared_ptr<KrChart>& chart) { formsChart_ = chart; }

  // The engine axis of the last range (label) callback and its model axis. Handing the same axis
  // again keeps the model axis found before, as long as its counterpart is still that axis.
  std::shared_ptr<proxy::KRAxis> RangeAxis() const { return rangeAxis_.engine.lock(); }
  void SetRangeAxis(const std::shared_ptr<proxy::KRAxis>& axis) { Resolve(rangeAxis_, axis); }
  std::shared_ptr<ChartAxis> RangeModelAxis() const { return rangeAxis_.model.lock(); }
  std::shared_ptr<proxy::KRAxis> LabelAxis() const { return labelAxis_.engine.lock(); }
  void SetLabelAxis(const std::shared_ptr<proxy::KRAxis>& axis) { Resolve(labelAxis_, axis); }
  std::shared_ptr<ChartAxis> LabelModelAxis() const { return labelAxis_.model.lock(); }
  // Read at every call, so that handlers added at any time take effect.
  bool HasRangeHandlers() const;
  bool HasLabelHandlers() const;

  // The veto of the last ZoomStarting: it holds for the rest of that zoom gesture.
  bool ZoomStartCancelled() const { return zoomStartCancelled_; }

  // A pinch reports its steps as under way and its last step, which changes nothing, not at
  // all: the zoom/pan helper marks the gesture's bounds. At its end (cancelled or failed
  // included) every axis the gesture zoomed gets the engine axis' zoom state and Zoomed is
  // raised once for it, unless the engine's own end step already did.
  void ZoomGestureBegan();
  void ZoomGestureEnded();

  void ChartWillPan(const std::shared_ptr<proxy::KRChart>& chart,
                    const std::shared_ptr<proxy::KRChartPanningInfo>& info) override;
  void ChartWillZoom(const std::shared_ptr<proxy::KRChart>& chart,
                     const std::shared_ptr<proxy::KRChartZoomingInfo>& info) override;
  void ChartDidZoom(const std::shared_ptr<proxy::KRChart>& chart,
                    const std::shared_ptr<proxy::KRChartZoomInfo>& info) override;
  void ChartWillSelectionZoom(
      const std::shared_ptr<proxy::KRChart>& chart,
      const std::shared_ptr<proxy::KRChartSelectionZoomingInfo>& info) override;
  void ChartDidSelectionZoom(const std::shared_ptr<proxy::KRChart>& chart,
                             const std::shared_ptr<proxy::KRChartSelectionZoomInfo>& info) override;
  void ChartDidResetZoom(const std::shared_ptr<proxy::KRChart>& chart,
                         const std::shared_ptr<proxy::KRChartResetZoomInfo>& info) override;
  void ChartWillDataPointSelect(
      const std::shared_ptr<proxy::KRChart>& chart,
      const std::shared_ptr<proxy::KRChartSelectionChangingInfo>& info) override;
  void ChartDidDataPointSelect(const std::shared_ptr<proxy::KRChart>& chart,
                               const std::shared_ptr<proxy::KRChartSelectionInfo>& info) override;
  void ChartDidActualRangeChangeInAxisRangeInfo(
      const std::shared_ptr<proxy::KRChart>& chart, const std::shared_ptr<proxy::KRAxis>& axis,
      const std::shared_ptr<proxy::KRAxisRangeInfo>& rangeInfo) override;
  std::string ChartFormattedAxisLabelForLabelForValueAxis(
      const std::shared_ptr<proxy::KRChart>& chart, const std::string& label,
      const plat::ns::Value& value, const std::shared_ptr<proxy::KRAxis>& axis) override;
  std::shared_ptr<plat::ui::View> ChartViewForDataMarkerLabelAtDataPointIndexInSeries(
      const std::shared_ptr<proxy::KRChart>& chart, const std::string& label, std::int64_t index,
      const std::shared_ptr<proxy::KRSeries>& series) override;

 private:
  struct AxisCache {
    std::weak_ptr<proxy::KRAxis> engine;
    std::weak_ptr<ChartAxis> model;
  };
  void Resolve(AxisCache& cache, const std::shared_ptr<proxy::KRAxis>& axis);
  std::shared_ptr<ChartAxis> ModelAxis(const std::shared_ptr<proxy::KRAxis>& axis) const;
  // Raises ZoomChanging for a zoom step; answers the veto to store in the record.
  bool RaiseZoomChanging(KrChart& chart, const proxy::KRChartZoomingInfo& info);
  bool RaiseSelectionZoomChanging(KrChart& chart, const proxy::KRChartSelectionZoomingInfo& info);

  std::weak_ptr<KrChart> formsChart_;
  std::weak_ptr<ChartContext> context_;
  AxisCache rangeAxis_;
  AxisCache labelAxis_;
  bool zoomStartCancelled_ = false;
  // The engine axes zoomed by steps of the current gesture that has not ended yet.
  std::vector<std::weak_ptr<proxy::KRAxis>> zoomedInGesture_;
  // Copies the engine axis' zoom state to its model axis and raises Zoomed.
  void FinishZoom(KrChart& chart, const std::shared_ptr<proxy::KRAxis>& engineAxis, float factor,
                  float position);
};

}  // namespace Kestrune::KrChart::XForms::iOS
