/*
 * Supplies the do-nothing behaviour of each delegate callback, plus the list of selectors that
 * name them. A delegate overrides what it needs; the remaining callbacks leave their arguments
 * untouched and return either the given label or no view, so calling one changes nothing on the
 * chart.
 */
#include "engine/core/KRChartDelegate.h"

namespace kr {

const std::vector<std::string_view>& KRChartDelegate::allSelectors() {
  // Built once, on the first call, and shared by later callers. The views point at string
  // literals, so they stay valid for the whole run. The list is kept by hand: a new selector
  // constant has to be added here as well.
  static const std::vector<std::string_view> selectors = {
      kChartFormattedAxisLabelForLabelForValueAxis,
      kChartDidActualRangeChangeInAxisRangeInfo,
      kChartViewForDataMarkerLabelAtDataPointIndexInSeries,
      kChartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries,
      kChartFormattedDataMarkerLabelForLabelDataPointAtIndex,
      kChartWillZoom,
      kChartDidZoom,
      kChartWillPan,
      kChartDidPan,
      kChartWillSelectionZoom,
      kChartDidSelectionZoom,
      kChartDidResetZoom,
      kChartWillDataPointSelect,
      kChartDidDataPointSelect,
      kChartDidTrackballLabelsGenerate,
      kChartDidAxisTrackballLabelsGenerate,
      kChartWillShowTooltip,
      kChartDidShowTooltip,
      kChartWillHideTooltip,
      kChartDidHideTooltip,
  };
  return selectors;
}

// Returns the label itself rather than an empty string, which would blank the axis text.
std::string KRChartDelegate::chartFormattedAxisLabelForLabelForValueAxis(KRChart&,
                                                                         const std::string& label,
                                                                         const plat::ns::Value&,
                                                                         KRAxis&) {
  return label;
}

// The range info is left as it came, so the axis takes back the same minimum and maximum.
void KRChartDelegate::chartDidActualRangeChangeInAxisRangeInfo(KRChart&, KRAxis&,
                                                               KRAxisRangeInfo&) {}

// Null sends the caller on to the text callbacks.
std::shared_ptr<plat::ui::View>
KRChartDelegate::chartViewForDataMarkerLabelAtDataPointIndexInSeries(KRChart&, const std::string&,
                                                                     std::int64_t, KRSeries&) {
  return nullptr;
}

std::string KRChartDelegate::chartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries(
    KRChart&, const std::string& label, std::int64_t, KRSeries&) {
  return label;
}

// The variant without a series: a delegate that serves several series cannot tell from these
// arguments which one the index belongs to.
std::string KRChartDelegate::chartFormattedDataMarkerLabelForLabelDataPointAtIndex(
    KRChart&, const std::string& label, std::int64_t) {
  return label;
}

// The "will" defaults leave the record's cancel flag as they find it, so they veto nothing.
void KRChartDelegate::chartWillZoom(KRChart&, KRChartZoomingInfo&) {}
void KRChartDelegate::chartDidZoom(KRChart&, KRChartZoomInfo&) {}
void KRChartDelegate::chartWillPan(KRChart&, KRChartPanningInfo&) {}
void KRChartDelegate::chartDidPan(KRChart&, KRChartPanInfo&) {}
void KRChartDelegate::chartWillSelectionZoom(KRChart&, KRChartSelectionZoomingInfo&) {}
void KRChartDelegate::chartDidSelectionZoom(KRChart&, KRChartSelectionZoomInfo&) {}
void KRChartDelegate::chartDidResetZoom(KRChart&, KRChartResetZoomInfo&) {}
void KRChartDelegate::chartWillDataPointSelect(KRChart&, KRChartSelectionChangingInfo&) {}
void KRChartDelegate::chartDidDataPointSelect(KRChart&, KRChartSelectionInfo&) {}
// The array arrives by mutable reference, so an override can change the labels in place; this
// default keeps them as generated.
void KRChartDelegate::chartDidTrackballLabelsGenerate(
    KRChart&, std::vector<std::shared_ptr<KRChartPointInfo>>&) {}
void KRChartDelegate::chartDidAxisTrackballLabelsGenerate(
    KRChart&, std::vector<std::shared_ptr<KRChartPointInfo>>&) {}
void KRChartDelegate::chartWillShowTooltip(KRChart&, KRChartTooltip&) {}
void KRChartDelegate::chartDidShowTooltip(KRChart&, KRChartTooltip&) {}
void KRChartDelegate::chartWillHideTooltip(KRChart&, KRChartTooltip&) {}
void KRChartDelegate::chartDidHideTooltip(KRChart&, KRChartTooltip&) {}

}  // namespace kr
