#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KRChartAreaType.h"
#include "platform/graphics/Geometry.h"

namespace plat::ca {
class Layer;
}  // namespace plat::ca

namespace plat::ui {
class View;
}  // namespace plat::ui

namespace kr {

class KRAdornmentLayer;
class KRAxis;
class KRAxisClient;
class KRChart;
class KRChartBehavior;
class KRChartColorModel;
class KRChartDataSource;
class KRChartDelegate;
class KRSeries;
class KRTechnicalIndicator;

// Side-by-side groups: group key to the series of the group, in joining order.
using KRSideBySideGroups = std::map<std::string, std::vector<std::shared_ptr<KRSeries>>>;

// What the axes, series, indicators and behaviours use of the chart they are
// placed on. They hold it weakly through this interface and never include the
// chart itself, so the chart sits above them all. The setters of engine state
// store only (no key, no request), like the chart's own.
class KRChartHost {
 public:
  virtual ~KRChartHost() = default;

  // The chart as the object handed to its data source and delegate.
  virtual KRChart& hostChart() = 0;
  // The chart as a view: bounds, layer and subviews.
  virtual plat::ui::View& hostView() = 0;
  virtual const plat::ui::View& hostView() const = 0;

  // ---- Data source and delegate -----------------------------------------------------------
  virtual std::shared_ptr<KRChartDataSource> dataSource() const = 0;
  virtual std::shared_ptr<KRChartDelegate> delegate() const = 0;
  // kNotFound when the chart does not hold the series.
  static constexpr std::size_t kNotFound = 9223372036854775807ull;
  virtual std::size_t indexOfSeries(const KRSeries* series) const = 0;
  // The data-source index a series (indicator) was fetched under; -1 when the
  // chart does not hold it.
  virtual std::int64_t dataSourceIndexOfSeries(const KRSeries* series) const = 0;
  virtual std::int64_t dataSourceIndexOfIndicator(const KRTechnicalIndicator* indicator) const = 0;
  // The series has moved to another chart (a series belongs to one chart): this
  // chart lets it go, with the axes it brought, and lays out without it.
  virtual void seriesDidMoveToAnotherChart(const KRSeries& series) = 0;

  // ---- What is on the chart ---------------------------------------------------------------
  virtual const std::vector<std::shared_ptr<KRSeries>>& series() const = 0;
  virtual const std::vector<std::shared_ptr<KRSeries>>& visibleSeries() const = 0;
  virtual const std::vector<std::shared_ptr<KRTechnicalIndicator>>& indicators() const = 0;
  // The same lists as their axes see them.
  virtual std::vector<std::shared_ptr<KRAxisClient>> seriesAsAxisClients() const = 0;
  virtual std::vector<std::shared_ptr<KRAxisClient>> visibleSeriesAsAxisClients() const = 0;
  virtual std::vector<std::shared_ptr<KRAxisClient>> indicatorsAsAxisClients() const = 0;
  virtual const std::vector<std::shared_ptr<KRAxis>>& axes() const = 0;
  // Series and indicators enter their own axes into the chart's list.
  virtual std::vector<std::shared_ptr<KRAxis>>& axes() = 0;
  virtual const std::shared_ptr<KRAxis>& primaryAxis() const = 0;
  virtual const std::shared_ptr<KRAxis>& secondaryAxis() const = 0;
  virtual const std::vector<std::shared_ptr<KRChartBehavior>>& behaviors() const = 0;
  virtual std::shared_ptr<KRChartBehavior> selectionBehavior() const = 0;
  virtual std::shared_ptr<KRChartBehavior> tooltipBehavior() const = 0;
  // What a series that switches selection or tooltips on asks for: a new
  // behaviour of that kind when the chart has none.
  virtual void addSelectionBehaviorIfNone() = 0;
  // A series drew a selection change: the selection behaviour, if any, raises
  // its did-select event.
  virtual void seriesDidRaiseSelection(KRSeries& series, std::int64_t index,
                                       std::int64_t previous) = 0;
  virtual void addTooltipBehaviorIfNone() = 0;
  // The view the tooltip behaviour currently shows, or none.
  virtual const std::shared_ptr<plat::ui::View>& tooltipView() const = 0;
  virtual void setTooltipView(std::shared_ptr<plat::ui::View> view) = 0;
  // Set while the trackball shows a custom label view: the layout pass then
  // leaves the adornment layer undrawn.
  virtual void setIsCustomTrackballView(bool flag) = 0;
  virtual const std::shared_ptr<KRChartColorModel>& colorModel() const = 0;

  // ---- Plot area and layers ---------------------------------------------------------------
  virtual KRChartAreaType areaType() const = 0;
  virtual const plat::cg::Rect& seriesClipRect() const = 0;
  virtual void setSeriesClipRect(const plat::cg::Rect& rect) = 0;
  virtual const plat::cg::Rect& chartClipRect() const = 0;
  virtual const plat::cg::Point& polarSeriesCenter() const = 0;
  virtual const std::shared_ptr<KRAdornmentLayer>& adornmentLayer() const = 0;
  // The behaviours' adornments draw again.
  virtual void adornmentLayerNeedsDisplay() = 0;
  virtual const std::shared_ptr<plat::ca::Layer>& stripLinesLayer() const = 0;
  virtual void addSublayer(const std::shared_ptr<plat::ca::Layer>& layer) = 0;

  // ---- Side-by-side groups and stacking ---------------------------------------------------
  virtual bool canPlaceSeriesSideBySide() const = 0;
  // Null until the first layout pass.
  virtual const std::shared_ptr<KRSideBySideGroups>& sbsDictionary() const = 0;
  virtual double sideBySideMinWidth() const = 0;
  virtual void setSideBySideMinWidth(double width) = 0;
  virtual double previousEnd() const = 0;
  virtual void setPreviousEnd(double end) = 0;
  virtual void updateSeriesWithoutDatapoinChange() = 0;
  // Rebuilds the side-by-side groups (a stacked series' grouping label changed).
  virtual void updateSideBySideSeries() = 0;
  // The 100 % share of a stacked value at a point index among the group's
  // series; computeSum asks for the sums of that index first.
  virtual float calculatePercentageForStackedseriesDatapoint(
      const std::vector<std::shared_ptr<KRSeries>>& series, float yValue, std::int32_t index,
      bool computeSum) = 0;
  virtual float percentageYValueInIndex(float yValue, std::int32_t index) const = 0;

  // ---- Value conversions ------------------------------------------------------------------
  // A position in view coordinates: the axis' point plus the plot's origin.
  virtual double pointForValueWithAxis(double value, const KRAxis& axis) const = 0;
  virtual double valueForPointWithAxis(const plat::cg::Point& point, const KRAxis& axis) const = 0;
  // A value below the radial axis' start sits at the centre, not across it.
  virtual plat::cg::Point polarPointForXValueAndYValue(double xValue, double yValue) const = 0;
  // The distance from the polar centre of a radial value, before that clamp: the outer ring
  // lies at the radius of the radial axis' visible end. 0 without both axes.
  virtual double polarRadiusForYValue(double yValue) const = 0;

  // ---- Pending work and refresh requests --------------------------------------------------
  virtual bool requiredSeriesRefresh() const = 0;
  virtual void setRequiredSeriesRefresh(bool flag) = 0;
  virtual bool requiredIndicatorRefresh() const = 0;
  virtual void setRequiredIndicatorRefresh(bool flag) = 0;
  virtual bool requiredAxisRefresh() const = 0;
  virtual void setRequiredAxisRefresh(bool flag) = 0;
  virtual bool requiredLegendRefresh() const = 0;
  virtual void setRequiredLegendRefresh(bool flag) = 0;
  // The chart has a legend that is visible.
  virtual bool showsLegend() const = 0;
  virtual void needDisplay() = 0;
  virtual void needLayout() = 0;
  virtual void needsLayoutAndDisplay() = 0;
  // A series setting the indicators copy changed: every indicator takes it again.
  virtual void refreshIndicatorsSeriesProperties() = 0;
  // A series' name changed: every indicator reloads (it may name its series).
  virtual void reloadIndicatorsForSeriesName() = 0;
  // The explode tap of accumulation series.
  virtual void addExplodeGesture() = 0;
  virtual void removeExplodeGesture() = 0;

 protected:
  KRChartHost() = default;
};

}  // namespace kr
