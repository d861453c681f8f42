#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace plat::ui {
class View;
}  // namespace plat::ui

namespace kr {

class KRAxis;
class KRAxisRangeInfo;
class KRChart;
class KRChartPanInfo;
class KRChartPanningInfo;
class KRChartPointInfo;
class KRChartResetZoomInfo;
class KRChartSelectionChangingInfo;
class KRChartSelectionInfo;
class KRChartSelectionZoomInfo;
class KRChartSelectionZoomingInfo;
class KRChartTooltip;
class KRChartZoomInfo;
class KRChartZoomingInfo;
class KRSeries;

// How an application learns about, and adjusts, what the chart does. The chart
// holds it weakly and raises nothing itself: axes, series and behaviours ask
// their chart for the delegate and call it.
//
// Every callback is optional. A caller asks respondsTo() with the selector
// constant below first and does nothing when the answer is false (or there is
// no delegate); an implementer answers true for exactly the callbacks it
// overrides. The defaults are harmless (the label text unchanged, no view).
class KRChartDelegate : public plat::ns::Object {
 public:
  static constexpr std::string_view kChartFormattedAxisLabelForLabelForValueAxis =
      "chart:formattedAxisLabelForLabel:forValue:axis:";
  static constexpr std::string_view kChartDidActualRangeChangeInAxisRangeInfo =
      "chart:didActualRangeChangeInAxis:rangeInfo:";
  static constexpr std::string_view kChartViewForDataMarkerLabelAtDataPointIndexInSeries =
      "chart:viewForDataMarkerLabel:atDataPointIndex:inSeries:";
  static constexpr std::string_view kChartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries =
      "chart:formattedDataMarkerLabelForLabel:dataPointAtIndex:inSeries:";
  static constexpr std::string_view kChartFormattedDataMarkerLabelForLabelDataPointAtIndex =
      "chart:formattedDataMarkerLabelForLabel:dataPointAtIndex:";
  static constexpr std::string_view kChartWillZoom = "chart:willZoom:";
  static constexpr std::string_view kChartDidZoom = "chart:didZoom:";
  static constexpr std::string_view kChartWillPan = "chart:willPan:";
  static constexpr std::string_view kChartDidPan = "chart:didPan:";
  static constexpr std::string_view kChartWillSelectionZoom = "chart:willSelectionZoom:";
  static constexpr std::string_view kChartDidSelectionZoom = "chart:didSelectionZoom:";
  static constexpr std::string_view kChartDidResetZoom = "chart:didResetZoom:";
  static constexpr std::string_view kChartWillDataPointSelect = "chart:willDataPointSelect:";
  static constexpr std::string_view kChartDidDataPointSelect = "chart:didDataPointSelect:";
  static constexpr std::string_view kChartDidTrackballLabelsGenerate =
      "chart:didTrackballLabelsGenerate:";
  static constexpr std::string_view kChartDidAxisTrackballLabelsGenerate =
      "chart:didAxisTrackballLabelsGenerate:";
  static constexpr std::string_view kChartWillShowTooltip = "chart:willShowTooltip:";
  static constexpr std::string_view kChartDidShowTooltip = "chart:didShowTooltip:";
  static constexpr std::string_view kChartWillHideTooltip = "chart:willHideTooltip:";
  static constexpr std::string_view kChartDidHideTooltip = "chart:didHideTooltip:";

  // The twenty selectors above, in this order.
  static const std::vector<std::string_view>& allSelectors();

  std::string className() const override { return "KRChartDelegate"; }

  // The answer becomes the label's text (an empty answer leaves it blank). The
  // value is a number, or a date for date-time axes.
  virtual std::string chartFormattedAxisLabelForLabelForValueAxis(KRChart& chart,
                                                                  const std::string& label,
                                                                  const plat::ns::Value& value,
                                                                  KRAxis& axis);
  // The axis takes back the minimum and maximum left in the range info.
  virtual void chartDidActualRangeChangeInAxisRangeInfo(KRChart& chart, KRAxis& axis,
                                                        KRAxisRangeInfo& rangeInfo);
  // A view shown in place of the drawn label, or null to fall back to the
  // text callbacks.
  virtual std::shared_ptr<plat::ui::View> chartViewForDataMarkerLabelAtDataPointIndexInSeries(
      KRChart& chart, const std::string& label, std::int64_t index, KRSeries& series);
  // Only one of the two text callbacks is asked: this one when implemented.
  virtual std::string chartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries(
      KRChart& chart, const std::string& label, std::int64_t index, KRSeries& series);
  virtual std::string chartFormattedDataMarkerLabelForLabelDataPointAtIndex(
      KRChart& chart, const std::string& label, std::int64_t index);

  // The records are reused by the behaviour for every event; copy what you
  // keep. A "will" record's cancel flag vetoes the change, as far as the
  // raising behaviour honours it.
  virtual void chartWillZoom(KRChart& chart, KRChartZoomingInfo& info);
  virtual void chartDidZoom(KRChart& chart, KRChartZoomInfo& info);
  virtual void chartWillPan(KRChart& chart, KRChartPanningInfo& info);
  virtual void chartDidPan(KRChart& chart, KRChartPanInfo& info);
  virtual void chartWillSelectionZoom(KRChart& chart, KRChartSelectionZoomingInfo& info);
  virtual void chartDidSelectionZoom(KRChart& chart, KRChartSelectionZoomInfo& info);
  virtual void chartDidResetZoom(KRChart& chart, KRChartResetZoomInfo& info);
  virtual void chartWillDataPointSelect(KRChart& chart, KRChartSelectionChangingInfo& info);
  virtual void chartDidDataPointSelect(KRChart& chart, KRChartSelectionInfo& info);

  // The trackball keeps and draws the very array (and records) it passes, so
  // edits made here show in the trackball.
  virtual void chartDidTrackballLabelsGenerate(
      KRChart& chart, std::vector<std::shared_ptr<KRChartPointInfo>>& pointInfos);
  virtual void chartDidAxisTrackballLabelsGenerate(
      KRChart& chart, std::vector<std::shared_ptr<KRChartPointInfo>>& pointInfos);

  // Raised only while the chart's tooltip view is a KRChartTooltip;
  // willShowTooltip may change the view before it is shown.
  virtual void chartWillShowTooltip(KRChart& chart, KRChartTooltip& tooltip);
  virtual void chartDidShowTooltip(KRChart& chart, KRChartTooltip& tooltip);
  virtual void chartWillHideTooltip(KRChart& chart, KRChartTooltip& tooltip);
  virtual void chartDidHideTooltip(KRChart& chart, KRChartTooltip& tooltip);
};

}  // namespace kr
