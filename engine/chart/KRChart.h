#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/KRChartAreaType.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRChartKeyNotification.h"
#include "engine/core/KRChartTitle.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

namespace plat::ca {
class Layer;
}  // namespace plat::ca

namespace plat::ui {
class GestureRecognizer;
class TapGestureRecognizer;
class Touch;
}  // namespace plat::ui

namespace kr {

class KRAdornmentLayer;
class KRAxis;
class KRChartAxisLayout;
class KRChartBehavior;
class KRChartColorModel;
class KRChartDataSource;
class KRChartDelegate;
class KRChartLegend;
class KRLegendItem;
class KRSeries;
class KRTechnicalIndicator;
class KRTitleLabel;

// The chart view: the object an application places in its window and the hub
// every other engine object refers back to (weakly). It pulls series,
// indicators and data points from its data source, turns every change of a
// setting into pending-work flags, and lays out title, legend, axes and plot
// area in one layout pass (its layer's sublayer layout).
//
// Create it with make(): the chart hands weak references to itself to its
// settings objects, so it must be owned by a shared_ptr before they exist.
//
// Properties marked "engine" are read and written by the axes, series,
// indicators and behaviours; their setters store only (no key, no request).
class KRChart : public plat::ui::View,
                public plat::ns::Object,
                public KRKeyObserver,
                public KRChartTitleHost,
                public KRChartHost {
 public:
  // Keys the chart reports for its own properties.
  static constexpr std::string_view kPrimaryAxisKey = "primaryAxis";
  static constexpr std::string_view kSecondaryAxisKey = "secondaryAxis";
  static constexpr std::string_view kSideBySideSeriesPlacementKey = "sideBySideSeriesPlacement";
  static constexpr std::string_view kTitleKey = "title";

  // The size a chart takes at its first layout pass when its frame is empty.
  static constexpr double kDefaultWidth = 300;
  static constexpr double kDefaultHeight = 450;
  // Factor on the title text height for the "Helvetica Neue" family.
  static constexpr double kTitleTextHeightFactor = 1.15;
  // Gap below a title with text (unless a visible top legend with items follows).
  static constexpr double kTitleGap = 10;
  // Gap below a visible top-docked legend with items.
  static constexpr double kTopLegendGap = 5;
  static constexpr double kDefaultEdgeInset = 10;
  // Not-found answer of indexOfSeries / indexOfIndicator.
  using KRChartHost::kNotFound;

  static std::shared_ptr<KRChart> make(const plat::cg::Rect& frame = {});

  // Use make(); public only for make_shared.
  explicit KRChart(const plat::cg::Rect& frame);
  ~KRChart() override;

  std::string className() const override { return "KRChart"; }

  // ---- Data source and loading ------------------------------------------------------------
  std::shared_ptr<KRChartDataSource> dataSource() const override { return dataSource_.lock(); }
  // Reloads unless the same object is set again; setting null always reloads.
  void setDataSource(const std::shared_ptr<KRChartDataSource>& dataSource);
  std::shared_ptr<KRChartDelegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<KRChartDelegate>& delegate) { delegate_ = delegate; }

  // Rebuilds series and indicators from the data source; the layout pass does the rest.
  void reloadData();
  // Indices from outside: an index that names no series (indicator) is ignored entirely.
  void insertDataPointAtIndexInSeriesAtIndex(std::int64_t pointIndex, std::int64_t seriesIndex);
  void removeDataPointAtIndexInSeriesAtIndex(std::int64_t pointIndex, std::int64_t seriesIndex);
  void insertDataPointAtIndexInIndicatorAtIndex(std::int64_t pointIndex,
                                                std::int64_t indicatorIndex);
  void removeDataPointAtIndexInIndicatorAtIndex(std::int64_t pointIndex,
                                                std::int64_t indicatorIndex);
  void removeIndicatorAtIndex(std::int64_t index);
  void clearAllIndicators();
  // Null for an index out of range.
  std::shared_ptr<KRSeries> seriesAtIndex(std::size_t index) const;
  std::shared_ptr<KRTechnicalIndicator> indicatorAtIndex(std::size_t index) const;
  // kNotFound when the chart does not hold it.
  std::size_t indexOfSeries(const KRSeries* series) const override;
  void seriesDidMoveToAnotherChart(const KRSeries& series) override;
  std::size_t indexOfIndicator(const KRTechnicalIndicator* indicator) const;
  // The data-source index a series (indicator) was fetched under, which it
  // passes back to the data source for its points; -1 when the chart does not
  // hold it. A series the data source skipped shifts no other's index.
  std::int64_t dataSourceIndexOfSeries(const KRSeries* series) const override;
  std::int64_t dataSourceIndexOfIndicator(const KRTechnicalIndicator* indicator) const override;
  void animateSeries();
  void animateIndicators();

  // ---- Public settings --------------------------------------------------------------------
  const std::shared_ptr<KRAxis>& primaryAxis() const override { return primaryAxis_; }
  void setPrimaryAxis(const std::shared_ptr<KRAxis>& axis);
  // A range axis (numerical, logarithmic or date-time) in practice.
  const std::shared_ptr<KRAxis>& secondaryAxis() const override { return secondaryAxis_; }
  void setSecondaryAxis(const std::shared_ptr<KRAxis>& axis);
  bool canPlaceSeriesSideBySide() const override { return sideBySideSeriesPlacement_; }
  void setSideBySideSeriesPlacement(bool placement);
  const std::shared_ptr<KRChartLegend>& legend() const { return legend_; }
  const std::shared_ptr<KRChartColorModel>& colorModel() const override { return colorModel_; }
  const std::shared_ptr<KRChartTitle>& title() const { return title_; }
  void setTitle(const std::shared_ptr<KRChartTitle>& title);
  // Plain store (non-finite insets are refused); takes effect at the next layout pass.
  const plat::cg::EdgeInsets& edgeInsets() const { return edgeInsets_; }
  void setEdgeInsets(const plat::cg::EdgeInsets& insets);
  // The plot area in view coordinates.
  const plat::cg::Rect& seriesClipRect() const override { return seriesClipRect_; }
  void setSeriesClipRect(const plat::cg::Rect& rect) override { seriesClipRect_ = rect; }
  // The bounds less the edge insets, title and legend.
  const plat::cg::Rect& chartClipRect() const override { return chartClipRect_; }
  void setChartClipRect(const plat::cg::Rect& rect) { chartClipRect_ = rect; }

  // ---- Behaviours -------------------------------------------------------------------------
  const std::vector<std::shared_ptr<KRChartBehavior>>& behaviors() const override {
    return behaviors_;
  }
  // Stores a copy of the list; the behaviours are not given the chart.
  void setBehaviors(std::vector<std::shared_ptr<KRChartBehavior>> behaviors);
  void addChartBehavior(const std::shared_ptr<KRChartBehavior>& behavior);
  void removeChartBehavior(const std::shared_ptr<KRChartBehavior>& behavior);
  void clearChartBehaviors();
  void addSelectionBehavior(const std::shared_ptr<KRChartBehavior>& behavior);
  void addTooltipBehavior(const std::shared_ptr<KRChartBehavior>& behavior);
  std::shared_ptr<KRChartBehavior> selectionBehavior() const override;
  std::shared_ptr<KRChartBehavior> tooltipBehavior() const override;
  void removeSelectionBehaviorIfExist();
  void removeTooltipBehaviorIfExist();
  // What a series that switches selection or tooltips on asks for: a new
  // behaviour of that kind when the chart has none.
  void addSelectionBehaviorIfNone() override;
  void addTooltipBehaviorIfNone() override;
  // The explode tap of accumulation series.
  void addExplodeGesture() override;
  void removeExplodeGesture() override;
  void internalTapWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer);

  // ---- Engine: lists ----------------------------------------------------------------------
  std::vector<std::shared_ptr<KRSeries>>& series() { return series_; }
  const std::vector<std::shared_ptr<KRSeries>>& series() const override { return series_; }
  void setSeries(std::vector<std::shared_ptr<KRSeries>> series);
  std::vector<std::shared_ptr<KRTechnicalIndicator>>& indicators() { return indicators_; }
  const std::vector<std::shared_ptr<KRTechnicalIndicator>>& indicators() const override {
    return indicators_;
  }
  void setIndicators(std::vector<std::shared_ptr<KRTechnicalIndicator>> indicators);
  std::vector<std::shared_ptr<KRAxis>>& axes() override { return axes_; }
  const std::vector<std::shared_ptr<KRAxis>>& axes() const override { return axes_; }
  void setAxes(std::vector<std::shared_ptr<KRAxis>> axes) { axes_ = std::move(axes); }
  std::vector<std::shared_ptr<KRSeries>>& visibleSeries() { return visibleSeries_; }
  const std::vector<std::shared_ptr<KRSeries>>& visibleSeries() const override {
    return visibleSeries_;
  }
  void setVisibleSeries(std::vector<std::shared_ptr<KRSeries>> series) {
    visibleSeries_ = std::move(series);
  }
  std::vector<std::shared_ptr<KRLegendItem>>& legendItems() { return legendItems_; }
  const std::vector<std::shared_ptr<KRLegendItem>>& legendItems() const { return legendItems_; }
  void setLegendItems(std::vector<std::shared_ptr<KRLegendItem>> items) {
    legendItems_ = std::move(items);
  }

  // ---- Engine: state ----------------------------------------------------------------------
  KRChartAreaType areaType() const override { return areaType_; }
  void setAreaType(KRChartAreaType type) { areaType_ = type; }
  // Null until the first layout pass.
  const std::shared_ptr<KRSideBySideGroups>& sbsDictionary() const override {
    return sbsDictionary_;
  }
  void setSbsDictionary(std::shared_ptr<KRSideBySideGroups> groups) {
    sbsDictionary_ = std::move(groups);
  }
  // Smallest x distance over the side-by-side series; never reset by the chart.
  double sideBySideMinWidth() const override { return sideBySideMinWidth_; }
  void setSideBySideMinWidth(double width) override { sideBySideMinWidth_ = width; }
  double previousEnd() const override { return previousEnd_; }
  void setPreviousEnd(double end) override { previousEnd_ = end; }
  // Once set, the chart never clears these two.
  bool requiredSeriesRefresh() const override { return requiredSeriesRefresh_; }
  void setRequiredSeriesRefresh(bool flag) override { requiredSeriesRefresh_ = flag; }
  bool requiredIndicatorRefresh() const override { return requiredIndicatorRefresh_; }
  void setRequiredIndicatorRefresh(bool flag) override { requiredIndicatorRefresh_ = flag; }
  bool requiredAxisRefresh() const override { return requiredAxisRefresh_; }
  void setRequiredAxisRefresh(bool flag) override { requiredAxisRefresh_ = flag; }
  bool requiredLegendRefresh() const override { return requiredLegendRefresh_; }
  void setRequiredLegendRefresh(bool flag) override { requiredLegendRefresh_ = flag; }
  bool showsLegend() const override;
  const plat::cg::Point& polarSeriesCenter() const override { return polarSeriesCenter_; }
  void setPolarSeriesCenter(const plat::cg::Point& center) { polarSeriesCenter_ = center; }
  bool isUpdatedDataPoint() const { return isUpdatedDataPoint_; }
  void setIsUpdatedDataPoint(bool flag) { isUpdatedDataPoint_ = flag; }
  // The title band of the last layout pass.
  const plat::cg::Rect& titleBackgroundRect() const { return titleBackgroundRect_; }
  int deviceOrientation() const { return deviceOrientation_; }
  // One number per point index: the sums of the 100 % stacked series.
  const std::vector<float>& sumStackedSeriesValues() const { return sumStackedSeriesValues_; }

  // ---- Engine: views and layers -----------------------------------------------------------
  // The title text's state and the view that shows it.
  const std::shared_ptr<KRTitleLabel>& titleAlias() const { return titleAlias_; }
  void setTitleAlias(std::shared_ptr<KRTitleLabel> label);
  const std::shared_ptr<plat::ui::View>& titleAliasView() const { return titleAliasView_; }
  // The legend view; it takes part in the layout through KRLegendViewInterface.
  const std::shared_ptr<plat::ui::View>& legendView() const { return legendView_; }
  void setLegendView(std::shared_ptr<plat::ui::View> view);
  const std::shared_ptr<KRAdornmentLayer>& adornmentLayer() const override {
    return adornmentLayer_;
  }
  void adornmentLayerNeedsDisplay() override;
  void setAdornmentLayer(std::shared_ptr<KRAdornmentLayer> layer) {
    adornmentLayer_ = std::move(layer);
  }
  const std::shared_ptr<plat::ca::Layer>& stripLinesLayer() const override {
    return stripLinesLayer_;
  }
  void setStripLinesLayer(std::shared_ptr<plat::ca::Layer> layer) {
    stripLinesLayer_ = std::move(layer);
  }
  const std::shared_ptr<plat::ui::View>& tooltipView() const override { return tooltipView_; }
  void setTooltipView(std::shared_ptr<plat::ui::View> view) override {
    tooltipView_ = std::move(view);
  }
  bool isCustomTrackballView() const { return isCustomTrackballView_; }
  void setIsCustomTrackballView(bool flag) override { isCustomTrackballView_ = flag; }
  const std::shared_ptr<plat::ui::TapGestureRecognizer>& tapGestureRecognizer() const {
    return tapGestureRecognizer_;
  }
  void setTapGestureRecognizer(std::shared_ptr<plat::ui::TapGestureRecognizer> recognizer);
  // The axis layouts the layout pass measures through; null measures nothing
  // (the plot area is then the chart clip rectangle).
  const std::shared_ptr<KRChartAxisLayout>& cartesianAxisLayout() const {
    return cartesianAxisLayout_;
  }
  void setCartesianAxisLayout(std::shared_ptr<KRChartAxisLayout> layout);
  const std::shared_ptr<KRChartAxisLayout>& polarAxisLayout() const { return polarAxisLayout_; }
  void setPolarAxisLayout(std::shared_ptr<KRChartAxisLayout> layout);
  // The layers added through addSublayer.
  const std::vector<std::shared_ptr<plat::ca::Layer>>& chartSublayers() const { return sublayers_; }

  // ---- Visible series, groups, sums, conversions ------------------------------------------
  void updateVisibleSeries();
  void updateSideBySideSeries() override;
  void updateLegendItemSource();
  // After a width change of a side-by-side series: every series rebuilds.
  void updateSeriesWithoutDatapoinChange() override;
  float calculatePercentageForStackedseriesDatapoint(
      const std::vector<std::shared_ptr<KRSeries>>& series, float yValue, std::int32_t index,
      bool computeSum) override;
  float percentageYValueInIndex(float yValue, std::int32_t index) const override;
  double coefficientForValueWithAxis(double value, const KRAxis& axis) const;
  double valueForCoefficientWithAxis(double coefficient, const KRAxis& axis) const;
  double pointForValueWithAxis(double value, const KRAxis& axis) const override;
  double valueForPointWithAxis(const plat::cg::Point& point, const KRAxis& axis) const override;
  plat::cg::Point polarPointForXValueAndYValue(double xValue, double yValue) const override;
  double polarRadiusForYValue(double yValue) const override;

  // ---- Layout -----------------------------------------------------------------------------
  void layoutSublayersOfLayer(plat::ca::Layer& layer) override;
  plat::cg::Rect measureChartTitle(const plat::cg::Rect& rect) const;
  void measureLegend();
  // Adds the layer to the view's layer and keeps it in chartSublayers().
  void addSublayer(const std::shared_ptr<plat::ca::Layer>& layer) override;
  void didOrientationChanged();
  void updateStripLines();

  // ---- Change dispatch and refresh requests -----------------------------------------------
  // The work a change key reported to the chart asks for: of the chart's own
  // settings, its colour model and its legend. Any other key lays out and
  // redraws.
  enum class KeyWork {
    // The axes and the series are measured again.
    Axes,
    // Every series makes its segments again.
    SideBySidePlacement,
    // Every series takes its colour again; the legend is rebuilt.
    Palette,
    // The legend view is laid out and drawn again; the legend is rebuilt.
    Legend,
  };
  struct KeyRoute {
    std::string_view key;
    KeyWork work;
  };
  static std::span<const KeyRoute> keyRoutes();
  void willChangeValueForKey(std::string_view key);
  void didChangeValueForKey(std::string_view key);
  void notifyObserverForKey(std::string_view key) override;
  void needDisplay() override;
  void needLayout() override;
  void needsLayoutAndDisplay() override;

  // ---- Drawing and touches ----------------------------------------------------------------
  void drawRect(const plat::cg::Rect& rect) override;
  void touchesBegan(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                    plat::ui::Event* event) override;
  void touchesMoved(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                    plat::ui::Event* event) override;
  void touchesEnded(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                    plat::ui::Event* event) override;
  void touchesCancelled(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                        plat::ui::Event* event) override;

  // ---- KRChartTitleHost -------------------------------------------------------------------
  Kind chartTitleHostKind() const override { return Kind::Chart; }
  std::shared_ptr<KRTitleLabel> titleAliasForChartTitle() const override { return titleAlias_; }
  void setNeedsLayoutForChartTitle() override { setNeedsLayout(); }

  // ---- KRChartHost ------------------------------------------------------------------------
  void seriesDidRaiseSelection(KRSeries& series, std::int64_t index,
                               std::int64_t previous) override;
  std::vector<std::shared_ptr<KRAxisClient>> seriesAsAxisClients() const override;
  std::vector<std::shared_ptr<KRAxisClient>> visibleSeriesAsAxisClients() const override;
  std::vector<std::shared_ptr<KRAxisClient>> indicatorsAsAxisClients() const override;
  void refreshIndicatorsSeriesProperties() override;
  void reloadIndicatorsForSeriesName() override;
  KRChart& hostChart() override { return *this; }
  plat::ui::View& hostView() override { return *this; }
  const plat::ui::View& hostView() const override { return *this; }

  // This chart as a shared pointer (null while it is not owned by one).
  std::shared_ptr<KRChart> sharedChart();
  std::shared_ptr<const KRChart> sharedChart() const;

 private:
  void setDefaultProperties();
  // Makes `axis` the primary (horizontal) or secondary axis, linked to the other one.
  void replaceAxis(const std::shared_ptr<KRAxis>& axis, bool horizontal, std::string_view key);
  bool hasSublayer(const plat::ca::Layer* layer) const;
  bool hasSubview(const plat::ui::View* view) const;

  // The steps of the layout pass, in their order.
  // Visible series make their segments, animation layers and ranges as pending, and have their
  // marker layer and view in the chart; the same for the indicators.
  void prepareSeriesForLayout();
  void prepareIndicatorsForLayout();
  // Tells the behaviours of a changed device orientation.
  void noteOrientation();
  // The active area type's axis layer redraws, the other one only to clear what it showed.
  void redrawAxisLayoutLayers();
  // The title band at the top of the clip rectangle, with the title view in it, and the gap
  // below it (unless a top legend with items follows).
  void placeTitleBand(bool topLegendWithItems);
  // An outside legend takes its side of the clip rectangle; a top one with items a gap too.
  void placeOutsideLegend(bool topLegendWithItems);
  // The axis layout of the area type measures the axes in the clip rectangle; answers the plot
  // area (the clip rectangle for polar and accumulation charts).
  plat::cg::Rect placeAxes(const plat::cg::Rect& viewBounds);
  // An inside legend lies over the plot area and takes no room.
  void placeInsideLegend();
  // The series and indicator layers cover the plot area; hidden ones get an empty frame.
  void placeSeriesAndIndicatorFrames(const plat::cg::Rect& plot);
  void placeStripLines();
  // The adornment layer on top of every other layer, over the whole view.
  void placeAdornmentLayer(const plat::cg::Rect& viewBounds);
  // Moves the clip rectangle's top edge down (its height stays at least 0).
  void takeFromTopOfChartClipRect(double height);

  std::weak_ptr<KRChartDataSource> dataSource_;
  std::weak_ptr<KRChartDelegate> delegate_;
  std::shared_ptr<KRAxis> primaryAxis_;
  std::shared_ptr<KRAxis> secondaryAxis_;
  bool sideBySideSeriesPlacement_ = true;
  std::shared_ptr<KRChartLegend> legend_;
  std::shared_ptr<KRChartColorModel> colorModel_;
  std::shared_ptr<KRChartTitle> title_;
  plat::cg::EdgeInsets edgeInsets_{kDefaultEdgeInset, kDefaultEdgeInset, kDefaultEdgeInset,
                                   kDefaultEdgeInset};
  plat::cg::Rect seriesClipRect_{};
  plat::cg::Rect chartClipRect_{};
  std::vector<std::shared_ptr<KRChartBehavior>> behaviors_;

  std::vector<std::shared_ptr<KRSeries>> series_;
  // The data-source index each series was fetched under (weak: only a series
  // still listed counts).
  std::vector<std::pair<std::weak_ptr<KRSeries>, std::int64_t>> seriesSourceIndexes_;
  std::vector<std::shared_ptr<KRTechnicalIndicator>> indicators_;
  std::vector<std::shared_ptr<KRAxis>> axes_;
  std::vector<std::shared_ptr<KRSeries>> visibleSeries_;
  std::vector<std::shared_ptr<KRLegendItem>> legendItems_;
  KRChartAreaType areaType_ = KRChartAreaType::Cartesian;
  std::shared_ptr<KRSideBySideGroups> sbsDictionary_;
  double sideBySideMinWidth_;
  double previousEnd_ = 0;
  bool requiredSeriesRefresh_ = false;
  bool requiredIndicatorRefresh_ = false;
  bool requiredAxisRefresh_ = false;
  bool requiredLegendRefresh_ = false;
  plat::cg::Point polarSeriesCenter_{};
  std::shared_ptr<KRTitleLabel> titleAlias_;
  std::shared_ptr<plat::ui::View> titleAliasView_;
  std::shared_ptr<plat::ui::View> legendView_;
  std::shared_ptr<KRAdornmentLayer> adornmentLayer_;
  std::shared_ptr<plat::ca::Layer> stripLinesLayer_;
  std::shared_ptr<plat::ui::View> tooltipView_;
  bool isCustomTrackballView_ = false;
  std::shared_ptr<plat::ui::TapGestureRecognizer> tapGestureRecognizer_;
  std::vector<std::shared_ptr<plat::ca::Layer>> sublayers_;
  std::shared_ptr<KRChartAxisLayout> cartesianAxisLayout_;
  std::shared_ptr<KRChartAxisLayout> polarAxisLayout_;
  std::vector<float> sumStackedSeriesValues_;
  bool isUpdatedDataPoint_ = false;
  plat::cg::Rect titleBackgroundRect_{};
  int deviceOrientation_ = 0;
};

}  // namespace kr
