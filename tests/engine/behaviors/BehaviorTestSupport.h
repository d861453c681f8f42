/*
 * Lets a behaviour test put data on a chart, touch it and read back what happened as short lines
 * of text. BehaviorChart wires a window, a chart, a data source and a logging delegate together;
 * its add functions append a series with its points to the source, reload the chart and drain the
 * run loop before they return. Touches then go through one shared script, and the delegate writes
 * a line per callback that tests compare word for word. The source's series and point lists run in
 * parallel and must change together. The virtual loop has to exist before, and outlive, the
 * objects that schedule work on it.
 */
#pragma once

// A cartesian chart in a window with real axes and series, scripted touches
// under the virtual clock, and a delegate that logs what the behaviours raise.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/behaviors/KRChartPointInfo.h"
#include "engine/behaviors/KREventRecords.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/indicators/KRTechnicalIndicator.h"
#include "engine/series/KRSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/TouchScript.h"
#include "platform/ui/Window.h"

namespace kr::testing {

// Hands out its series and their points, and indicators bound to a series by
// name (they copy that series' prices).
class BehaviorDataSource : public KRChartDataSource {
 public:
  // Runs in parallel with `points`: points[i] belongs to seriesList[i]. Code that adds to or
  // clears one list must do the same to the other, and a series without an entry there reports
  // zero points.
  std::vector<std::shared_ptr<KRSeries>> seriesList;
  std::vector<std::vector<std::shared_ptr<KRChartDataPoint>>> points;
  std::vector<std::shared_ptr<KRTechnicalIndicator>> indicators;

  // Says yes to the indicator count alone. A caller that asks about another selector is told no,
  // even where this class overrides the method.
  bool respondsTo(std::string_view selector) const override {
    return selector == kNumberOfIndicatorsInChart;
  }
  std::int64_t numberOfIndicatorsInChart(KRChart&) override {
    return static_cast<std::int64_t>(indicators.size());
  }
  std::shared_ptr<KRTechnicalIndicator> chartIndicatorAtIndex(KRChart&,
                                                              std::int64_t index) override {
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // number. With two indicators, 0 and 1 give an object while -1 and 2 give null.
    return index >= 0 && static_cast<std::size_t>(index) < indicators.size()
               ? indicators[static_cast<std::size_t>(index)]
               : nullptr;
  }

  std::int64_t numberOfSeriesInChart(KRChart&) override {
    return static_cast<std::int64_t>(seriesList.size());
  }
  std::shared_ptr<KRSeries> chartSeriesAtIndex(KRChart&, std::int64_t index) override {
    return index >= 0 && static_cast<std::size_t>(index) < seriesList.size()
               ? seriesList[static_cast<std::size_t>(index)]
               : nullptr;
  }
  std::int64_t chartNumberOfDataPointsForSeriesAtIndex(KRChart&, std::int64_t series) override {
    // A series index out of range counts as zero points instead of failing, which the point lookup
    // below relies on.
    return series >= 0 && static_cast<std::size_t>(series) < points.size()
               ? static_cast<std::int64_t>(points[static_cast<std::size_t>(series)].size())
               : 0;
  }
  std::shared_ptr<KRChartDataPoint> chartDataPointAtIndexForSeriesAtIndex(
      KRChart& chart, std::int64_t point, std::int64_t series) override {
    // One test guards both subscripts: a bad series index has a count of 0, so no point index can
    // pass. In a series of 4 points, index 3 passes and index 4 returns null.
    if (point < 0 || point >= chartNumberOfDataPointsForSeriesAtIndex(chart, series))
      return nullptr;
    return points[static_cast<std::size_t>(series)][static_cast<std::size_t>(point)];
  }
};

// Logs every behaviour event as one line; answers only the callbacks listed in
// `implemented` (all of them when it is empty) and vetoes as told.
class BehaviorLogDelegate : public KRChartDelegate {
 public:
  std::vector<std::string> log;
  // These are views and not copies, so the text behind them must outlive the delegate. The tooltip
  // tests fill the list with the selector constants of KRChartDelegate.
  std::vector<std::string_view> implemented;
  // The veto flags are read after the line is logged, so a refused event still shows its will
  // line. `inside` also runs before that and can still change the flag.
  bool vetoZoom = false;
  bool vetoPan = false;
  bool vetoSelectionZoom = false;
  bool vetoSelect = false;
  // Run inside every callback (a delegate that reloads the chart, say).
  std::function<void()> inside;
  std::shared_ptr<KRChartPointInfo::List> lastTrackball;

  bool respondsTo(std::string_view selector) const override {
    if (implemented.empty()) return true;
    for (const auto& s : implemented) {
      if (s == selector) return true;
    }
    return false;
  }
  void chartWillZoom(KRChart&, KRChartZoomingInfo& info) override {
    // A line reads like "willZoom x 2.00 0.25 s1": the axis, the factor and position to two
    // decimals, then the state as its integer value. Tests match this text exactly, so a change of
    // format breaks them.
    add("willZoom " + axisName(info.axis()) + " " + num(info.currentZoomFactor()) + " " +
        num(info.currentZoomPosition()) + " s" + std::to_string(static_cast<int>(info.state())));
    if (vetoZoom) info.setCancel(true);
  }
  void chartDidZoom(KRChart&, KRChartZoomInfo& info) override {
    add("didZoom " + axisName(info.axis()) + " " + num(info.currentZoomFactor()) + " " +
        num(info.currentZoomPosition()) + " s" + std::to_string(static_cast<int>(info.state())));
  }
  void chartDidResetZoom(KRChart&, KRChartResetZoomInfo& info) override {
    // Logs the factor and position from before the reset, not the ones the axis has afterwards.
    add("didReset " + axisName(info.axis()) + " " + num(info.previousZoomFactor()) + " " +
        num(info.previousZoomPosition()));
  }
  void chartWillPan(KRChart&, KRChartPanningInfo& info) override {
    // Carries no state, unlike the did line for panning.
    add("willPan " + axisName(info.axis()) + " " + num(info.currentZoomPosition()));
    if (vetoPan) info.setCancel(true);
  }
  void chartDidPan(KRChart&, KRChartPanInfo& info) override {
    add("didPan " + axisName(info.axis()) + " " + num(info.currentZoomPosition()) + " s" +
        std::to_string(static_cast<int>(info.state())));
  }
  void chartWillSelectionZoom(KRChart&, KRChartSelectionZoomingInfo& info) override {
    add("willRect s" + std::to_string(static_cast<int>(info.state())));
    if (vetoSelectionZoom) info.setCancel(true);
  }
  void chartDidSelectionZoom(KRChart&, KRChartSelectionZoomInfo& info) override {
    add("didRect s" + std::to_string(static_cast<int>(info.state())));
    // Stored after the line is logged, so code run by `inside` during this event still sees the
    // previous rectangle.
    lastRect = info.zoomRect();
  }
  void chartWillDataPointSelect(KRChart&, KRChartSelectionChangingInfo& info) override {
    // The new index comes first and the previous one second, with -1 for no point: "willSelect 2
    // 1" moves the selection from point 1 to point 2.
    add("willSelect " + std::to_string(info.selectedDataPointIndex()) + " " +
        std::to_string(info.previousSelectedIndex()));
    if (vetoSelect) info.setCancel(true);
  }
  void chartDidDataPointSelect(KRChart&, KRChartSelectionInfo& info) override {
    add("didSelect " + std::to_string(info.selectedDataPointIndex()) + " " +
        std::to_string(info.previousSelectedIndex()));
  }
  void chartDidTrackballLabelsGenerate(KRChart&,
                                       std::vector<std::shared_ptr<KRChartPointInfo>>&) override {
    add("trackball");
  }
  void chartWillShowTooltip(KRChart&, KRChartTooltip&) override { add("willShow"); }
  void chartDidShowTooltip(KRChart&, KRChartTooltip&) override { add("didShow"); }
  void chartWillHideTooltip(KRChart&, KRChartTooltip&) override { add("willHide"); }
  void chartDidHideTooltip(KRChart&, KRChartTooltip&) override { add("didHide"); }

  plat::cg::Rect lastRect;
  // The axis that is written as "x" in the log. It is compared by identity, so a test that
  // replaces the chart's primary axis must set this again.
  std::shared_ptr<KRAxis> horizontal;

 private:
  void add(std::string line) {
    // The line is stored before `inside` runs, so events raised from within the callback appear
    // after the one that caused them.
    log.push_back(std::move(line));
    if (inside) inside();
  }
  std::string axisName(const std::shared_ptr<KRAxis>& axis) const {
    if (!axis) return "none";
    // Everything that is neither null nor the horizontal axis is written as "y", without a check
    // that it is the secondary axis.
    return axis == horizontal ? "x" : "y";
  }
  static std::string num(double v) {
    char buffer[32];
    // Two decimals keep small floating point differences out of the compared text: 0.123 becomes
    // "0.12". snprintf cuts off what would not fit in the buffer.
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
  }
};

// A 480 x 320 window holding a chart with two numerical axes.
class BehaviorChart {
 public:
  BehaviorChart() {
    window->addSubview(chart);
    chart->setBackgroundColor(plat::cg::Color::whiteColor());
    chart->setPrimaryAxis(KRNumericalAxis::make());
    chart->setSecondaryAxis(KRNumericalAxis::make());
    // Must follow setPrimaryAxis, since it keeps the very object the chart now uses. The delegate
    // is attached last, so nothing raised while the axes are set reaches its log.
    delegate->horizontal = chart->primaryAxis();
    chart->setDelegate(delegate);
  }

  // Adds a series of kind S with points (1, y1), (2, y2), ... (NaN: missing).
  template <class S>
  std::shared_ptr<S> add(const std::vector<double>& ys, plat::cg::ColorRef color = nullptr) {
    auto series = std::make_shared<S>();
    if (color) series->setColor(std::move(color));
    std::vector<std::shared_ptr<KRChartDataPoint>> list;
    for (std::size_t i = 0; i < ys.size(); ++i) {
      // A missing value keeps its place, so later indices and x values do not shift: {3, NaN, 5}
      // gives points at x = 1, 2 and 3, the second with a null y.
      list.push_back(KRChartDataPoint::makeWithXValueAndYValue(
          plat::ns::Value::number(static_cast<double>(i + 1)),
          std::isnan(ys[i]) ? plat::ns::Value::null() : plat::ns::Value::number(ys[i])));
    }
    // Both lists grow before the reload, so the chart never asks for a series whose points are not
    // there yet.
    source->seriesList.push_back(series);
    source->points.push_back(std::move(list));
    chart->setDataSource(source);
    chart->reloadData();
    // Runs the work queued by the reload, so that callers can ask for point positions and segments
    // right after this returns.
    loop->runUntilIdle();
    return series;
  }

  // Adds a series of kind S with price points (x, open, high, low, close) at
  // x = 1, 2, ...; NaN: missing.
  template <class S>
  std::shared_ptr<S> addPrices(const std::vector<std::vector<double>>& ohlc,
                               plat::cg::ColorRef color = nullptr) {
    auto series = std::make_shared<S>();
    if (color) series->setColor(std::move(color));
    const auto value = [](double v) {
      return std::isnan(v) ? plat::ns::Value::null() : plat::ns::Value::number(v);
    };
    std::vector<std::shared_ptr<KRChartDataPoint>> list;
    for (std::size_t i = 0; i < ohlc.size(); ++i) {
      // Each row must hold at least four values, in the order open, high, low, close; the
      // subscripts are not checked. The x value comes from the row's index and is not part of the
      // row, and the volume is a constant 100.
      const auto& p = ohlc[i];
      list.push_back(KRChartDataPoint::makeWithXValueOpenHighLowCloseAndVolume(
          plat::ns::Value::number(static_cast<double>(i + 1)), value(p[0]), value(p[1]),
          value(p[2]), value(p[3]), plat::ns::Value::number(100)));
    }
    source->seriesList.push_back(series);
    source->points.push_back(std::move(list));
    chart->setDataSource(source);
    chart->reloadData();
    loop->runUntilIdle();
    return series;
  }

  // Point i of the series in chart view (and window) points.
  plat::cg::Point pointOf(const KRSeries& series, std::int64_t i) const {
    double x = 0;
    double y = 0;
    series.positionsAtIndexWithXAndY(i, x, y);
    // Positions are relative to the series layer, so its origin is added: (40, 25) in a layer that
    // starts at (30, 10) becomes (70, 35). The result doubles as a window point only while the
    // chart sits at the window's origin.
    return {x + series.layerFrame().origin.x, y + series.layerFrame().origin.y};
  }

  plat::cg::Rect plot() const { return chart->seriesClipRect(); }
  // One script for the whole test, so that a finger put down in one step can be
  // lifted in another.
  plat::ui::TouchScript& touches() { return script; }
  std::shared_ptr<plat::cg::Image> snapshot() {
    // Pending work runs first, so the picture shows the outcome of the latest change.
    loop->runUntilIdle();
    return window->snapshot();
  }

  // Declared first, so it is in place before the window and the chart are built and, as members
  // are destroyed in reverse order, goes after them.
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, 480, 320));
  std::shared_ptr<KRChart> chart = KRChart::make(plat::cg::Rect(0, 0, 480, 320));
  // Built from `window`, so it must stay declared below it.
  plat::ui::TouchScript script{window};
  std::shared_ptr<BehaviorDataSource> source = std::make_shared<BehaviorDataSource>();
  std::shared_ptr<BehaviorLogDelegate> delegate = std::make_shared<BehaviorLogDelegate>();
};

// The directory comes from a macro that the build must define as a string. This only joins the two
// parts and does not create the directory.
inline std::string behaviorOutputPath(const std::string& name) {
  return std::string(KR_TEST_OUTPUT_DIR) + "/" + name;
}

}  // namespace kr::testing
