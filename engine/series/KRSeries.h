#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/axes/KRAxisClient.h"
#include "engine/core/KRChartKeyNotification.h"
#include "engine/core/KRDataMarkerOwner.h"
#include "engine/core/KRDoubleRange.h"
#include "engine/core/KRDrawing.h"
#include "engine/core/KRLegendTypes.h"
#include "engine/core/KRSeriesDataType.h"
#include "engine/series/KRSeriesKindTraits.h"
#include "engine/series/KRSeriesLabels.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace plat::ca {
class Animation;
class DisplayLink;
}  // namespace plat::ca

namespace plat::ns {
class Formatter;
}  // namespace plat::ns

namespace plat::ui {
class View;
}  // namespace plat::ui

namespace kr {

class KRAnimationLayer;
class KRAxis;
class KRChartHost;
class KRChartColorModel;
class KRChartDataMarker;
class KRChartDataPoint;
class KRChartDelegate;
class KRChartSegment;
class KRDataMarkerView;
class KRStackingSeries;

// The base of every series kind: a plain object (not a view) that the chart
// owns in its series list and drives from its layout pass. It keeps its own copy
// of the data points the chart's data source supplies, the x and y values read
// out of them as plain doubles, the ranges the axes read, the segments that draw
// it, its colour and switch settings, its data marker and a set of pending-work
// flags that the chart's layout pass consumes.
//
// A series that is only a plain KRSeries makes an accumulation chart. Kinds
// override the hooks (createSegments, updateRange, the transforms, the label
// hooks) and answer kindTraits() where the shared algorithms branch on a kind.
//
// Values. Entry i of xValues()/yValues() belongs to data point i, and the three
// lists always have one length. The x reading is the x value's double (a date
// its seconds since 1970) when the value is of the kind the series' dataType
// names, else NaN: a missing x, as is a NaN or infinite number. The y reading is
// the y value's double, or NaN where it is missing (plat::ns::isMissingNumber:
// nil, the null object, NaN, infinite or beyond the float range); the y objects
// themselves stay available through the points.
//
// Ownership: create series with std::make_shared. The series holds its chart
// weakly; it owns its points, value lists, ranges, segments, colour model, data
// marker, both layers and the marker host view. It observes its colour model and
// data marker, and draws both of its layers as their delegate; that wiring needs
// the series' own shared pointer, so it is made on the first use of any of them.
class KRSeries : public plat::ns::Object,
                 public KRKeyObserver,
                 public KRAxisClient,
                 public KRDataMarkerOwner,
                 public plat::ca::LayerDelegate,
                 public std::enable_shared_from_this<KRSeries> {
 public:
  using Value = plat::ns::Value;

  // Keys announced by the series' own setters.
  static constexpr std::string_view kColorKey = "color";
  static constexpr std::string_view kLabelKey = "label";
  static constexpr std::string_view kVisibleKey = "visible";
  static constexpr std::string_view kLegendIconKey = "legendIcon";
  static constexpr std::string_view kVisibleOnLegendKey = "visibleOnLegend";
  static constexpr std::string_view kAlphaKey = "alpha";
  static constexpr std::string_view kSelectedDataPointIndexKey = "selectedDataPointIndex";
  static constexpr std::string_view kEnableDataPointSelectionKey = "enableDataPointSelection";
  static constexpr std::string_view kEnableTooltipKey = "enableTooltip";
  static constexpr std::string_view kSelectedDataPointColorKey = "selectedDataPointColor";
  // Keys of the kinds that the base dispatch handles for them.
  static constexpr std::string_view kBorderColorKey = "borderColor";
  static constexpr std::string_view kBorderWidthKey = "borderWidth";
  static constexpr std::string_view kBullFillColorKey = "bullFillColor";
  static constexpr std::string_view kBearFillColorKey = "bearFillColor";
  static constexpr std::string_view kIsTransposedKey = "isTransposed";
  static constexpr std::string_view kXAxisKey = "xAxis";
  static constexpr std::string_view kYAxisKey = "yAxis";
  static constexpr std::string_view kExplodeAllKey = "explodeAll";
  static constexpr std::string_view kExplodeRadiusKey = "explodeRadius";
  static constexpr std::string_view kDataMarkerPositionKey = "dataMarkerPosition";
  static constexpr std::string_view kExplodeIndexKey = "explodeIndex";
  static constexpr std::string_view kStartAngleKey = "startAngle";
  static constexpr std::string_view kCircularCoefficientKey = "circularCoefficient";
  static constexpr std::string_view kLabelPositionKey = "labelPosition";
  static constexpr std::string_view kDoughnutCoefficientKey = "doughnutCoefficient";
  static constexpr std::string_view kConnectorLineTypeKey = "connectorLineType";
  static constexpr std::string_view kExplodeOnTouchKey = "explodeOnTouch";
  static constexpr std::string_view kSeriesNameKey = "seriesName";
  // The key of the marker layer's fade-in animation.
  static constexpr std::string_view kMarkerAnimationKey = "opacity";

  // Layers, host view, empty lists, the colour model (no palette) and the data
  // marker; visible, on the legend with a circle icon, alpha 1, animation off
  // with a duration of 1 second, no selection (-1) in the selection colour
  // (0.318, 0.247, 0.247); needToUpdateRange and needToCreateSegments set.
  KRSeries();
  KRSeries(const KRSeries&) = delete;
  KRSeries& operator=(const KRSeries&) = delete;
  ~KRSeries() override;

  std::string className() const override { return "KRSeries"; }

  // Where the shared algorithms branch on a series kind (see KRSeriesKindTraits).
  virtual KRSeriesKindTraits kindTraits() const { return {}; }
  // The name technical indicators bind to a financial series by; none for the
  // kinds that are not financial.
  virtual const std::string* financialSeriesName() const { return nullptr; }

  // ---- Chart ----

  std::shared_ptr<KRChartHost> chart() const { return chart_.lock(); }
  // Detaches the layers and host view from the old chart, stores the new one
  // weakly and adds the series layer to it.
  virtual void setChart(const std::shared_ptr<KRChartHost>& chart);
  // The index the series asks its data source for its points with: the one
  // the chart fetched it under, else its position in the chart's series list;
  // -1 without a chart or when the chart does not hold it.
  std::int64_t seriesIndexForDataSource() const;
  // The series' position in the chart's series list, -1 when not listed.
  std::int64_t positionInChart() const;

  // ---- Settings ----

  // Nil: the palette colour is used. Identity compare; announces "color" after
  // recolouring the segments.
  const plat::cg::ColorRef& color() const { return color_; }
  void setColor(plat::cg::ColorRef color);
  const std::shared_ptr<KRChartColorModel>& colorModel() const;
  // The series name shown in the legend; nil (nullopt) by default.
  const std::optional<std::string>& label() const { return label_; }
  void setLabel(std::optional<std::string> label);
  const std::shared_ptr<KRChartDataMarker>& dataMarker() const;
  KRLegendIconType legendIcon() const { return legendIcon_; }
  void setLegendIcon(KRLegendIconType icon);
  bool visibleOnLegend() const { return visibleOnLegend_; }
  void setVisibleOnLegend(bool visible);
  bool isVisible() const override { return visible_; }
  virtual void setVisible(bool visible);
  // Whether a tap explodes a point: a setting of the accumulation kinds; false
  // for every other series.
  virtual bool explodeOnTouch() const { return false; }
  // A tap on point `index` of a series that explodes on touch: the kind
  // explodes or restores that point. Nothing for kinds that do not explode.
  virtual void toggleExplodeIndex(std::int64_t index) { (void)index; }
  // The glyph the legend draws for the kind (legend icon SeriesType); none for
  // a plain series.
  virtual KRShapeDrawFunction legendGlyph() const { return nullptr; }
  // The group a stacked series shares its side-by-side slot with; empty for
  // kinds that do not stack.
  virtual std::string stackedGroupLabel() const { return {}; }
  // The stacks of a stacked kind; none for the kinds that do not stack.
  virtual const KRStackingSeries* stackingPart() const { return nullptr; }
  // The axes the series brings itself (not the chart's it falls back to),
  // which leave the chart's list with it.
  virtual std::pair<std::shared_ptr<KRAxis>, std::shared_ptr<KRAxis>> ownAxes() const { return {}; }
  bool enableTooltip() const { return enableTooltip_; }
  void setEnableTooltip(bool enable);
  // Announces nothing; also sets needToAnimateSeries and
  // needToStopMarkerAnimation to the same value.
  bool enableAnimation() const { return enableAnimation_; }
  void setEnableAnimation(bool enable);
  // Seconds; announces nothing. A negative or non-finite duration is refused.
  double animationDuration() const { return animationDuration_; }
  void setAnimationDuration(double seconds);
  // Stored clamped to [0, 1] (NaN refused); compared unclamped.
  float alpha() const { return alpha_; }
  void setAlpha(float alpha);
  bool enableDataPointSelection() const { return enableDataPointSelection_; }
  void setEnableDataPointSelection(bool enable);
  const plat::cg::ColorRef& selectedDataPointColor() const { return selectedDataPointColor_; }
  void setSelectedDataPointColor(plat::cg::ColorRef color);
  // -1: none. A change first copies the old value into
  // previousSelectedDataPointIndex.
  std::int64_t selectedDataPointIndex() const { return selectedDataPointIndex_; }
  void setSelectedDataPointIndex(std::int64_t index);
  std::int64_t previousSelectedDataPointIndex() const { return previousSelectedDataPointIndex_; }
  void setPreviousSelectedDataPointIndex(std::int64_t index) {
    previousSelectedDataPointIndex_ = index;
  }
  // The index the last hit test found.
  std::int64_t tooltipDataPointIndex() const { return tooltipDataPointIndex_; }
  void setTooltipDataPointIndex(std::int64_t index) { tooltipDataPointIndex_ = index; }

  // ---- Data ----

  // The series' own copy of its points, in order; empty (and
  // hasLoadedDataPoints() false) until the first reload.
  const std::vector<std::shared_ptr<KRChartDataPoint>>& dataPoints() const { return points(); }
  bool hasLoadedDataPoints() const { return dataPointsLoaded_; }
  std::size_t dataPointCount() const override { return dataPoints_.size() - removedFront_; }
  // The point at the index, null out of range.
  std::shared_ptr<KRChartDataPoint> dataPointAtIndex(std::int64_t index) const;
  // x and y readings, one per point (see the class comment).
  const std::vector<double>& xValues() const { return xs(); }
  const std::vector<double>& yValues() const { return ys(); }
  // The x object as the series holds it (a date as a number of its seconds) and
  // the y object unchanged; nil out of range.
  Value xValueObjectAtIndex(std::int64_t index) const;
  Value yValueObjectAtIndex(std::int64_t index) const;
  // True out of range too.
  bool isYValueMissingAtIndex(std::int64_t index) const;
  // How the x values are read; decided from the first point.
  KRSeriesDataType dataType() const { return dataType_; }
  void setDataType(KRSeriesDataType type) { dataType_ = type; }
  // The x position of point i is i itself: the x axis is a category axis, or
  // the first x value is a string.
  // (The category-axis half of the test joins with the category axis.)
  bool isIndexed() const;
  // The x position of a point in data units: its index for an indexed series,
  // else its x reading. NaN out of range.
  double xPositionAtIndex(std::int64_t index) const;
  // The x and y readings are one per point (see the class comment); checked by
  // every load, insertion and removal in debug builds.
  bool valueListsMatchPoints() const {
    return xValues_.size() == dataPoints_.size() && yValues_.size() == dataPoints_.size();
  }

  // ---- Ranges ----

  // Results of updateRange; none until then and after a reload.
  const std::optional<KRDoubleRange>& xRange() const override { return xRange_; }
  void setXRange(std::optional<KRDoubleRange> range) { xRange_ = range; }
  const std::optional<KRDoubleRange>& yRange() const override { return yRange_; }
  void setYRange(std::optional<KRDoubleRange> range) { yRange_ = range; }
  // Set by the cartesian and polar range computations (computeSeededExtremes); unknown until
  // one ran. Setting a range leaves them as they are.
  std::optional<bool> xRangeHoldsValues() const override { return xRangeHoldsValues_; }
  std::optional<bool> yRangeHoldsValues() const override { return yRangeHoldsValues_; }

  // ---- Axes and geometry ----

  // None in the base; the cartesian and polar bases supply them.
  std::shared_ptr<KRAxis> actualXAxis() const override;
  std::shared_ptr<KRAxis> actualYAxis() const override;
  bool isActualTransposed() const override { return false; }
  bool isPolarRadar() const override { return kindTraits().polarRadar; }
  std::string xValueLabelText(std::int64_t index,
                              const std::shared_ptr<plat::ns::Formatter>& formatter) const override;
  virtual bool isSideBySide() const { return isSideBySide_; }
  void setIsSideBySide(bool value) { isSideBySide_ = value; }
  virtual bool isStacked() const { return isStacked_; }
  void setIsStacked(bool value) { isStacked_ = value; }
  std::int64_t sideBySideIndex() const { return sideBySideIndex_; }
  void setSideBySideIndex(std::int64_t index) { sideBySideIndex_ = index; }
  std::int64_t stackedIndex() const { return stackedIndex_; }
  // The slot of a side-by-side series, as offsets from a point's x; none for
  // the other kinds and before the first segment creation.
  virtual std::optional<KRDoubleRange> getSideBySideInfo() const { return std::nullopt; }
  void setStackedIndex(std::int64_t index) { stackedIndex_ = index; }
  // Data units to layer points; the zero point in the base.
  plat::cg::Point transformVisiblePointForXValueAndYValue(double x, double y) const override;
  // The point's position: x as xPositionAtIndex, y its y reading at single
  // precision. Data units in the base; the cartesian and polar bases answer
  // layer points. NaN for both out of range.
  virtual void positionsAtIndexWithXAndY(std::int64_t index, double& x, double& y) const;
  // The x value's double reading plus the offset.
  virtual double calculateSideBySideWithSbsValueWithXValue(double offset, const Value& x) const;

  // ---- Layers ----

  // The frame of both layers and the host view in the chart view.
  const plat::cg::Rect& layerFrame() const { return layerFrame_; }
  virtual void setLayerFrame(const plat::cg::Rect& frame);
  // The layer the segments draw into.
  const std::shared_ptr<KRAnimationLayer>& seriesRenderingSurface() const;
  // The layer markers, labels and connectors draw into.
  const std::shared_ptr<plat::ca::Layer>& markerRenderingSurface() const;
  // Hosts the label views the chart's delegate supplies.
  const std::shared_ptr<KRDataMarkerView>& markerRenderingView() const;
  void setMarkerRenderingView(std::shared_ptr<KRDataMarkerView> view);
  void removeLayers();
  void removeDataMarkerViewsFromSuperView();

  // ---- Segments ----

  // Segments read here carry their current colours (see setNeedsSegmentColors).
  const std::vector<std::shared_ptr<KRChartSegment>>& segments() const {
    applyPendingSegmentColors();
    return segments_;
  }
  std::vector<std::shared_ptr<KRChartSegment>>& segments() {
    applyPendingSegmentColors();
    return segments_;
  }
  // Drops every segment, with the animation layers of those that animate: a segment
  // dropped mid-animation leaves nothing on screen.
  void clearSegments();
  // A segment of the series made itself an animation layer: the next stop or drop
  // of the segments' animations walks the segments.
  void segmentDidMakeAnimationLayer() { segmentAnimationLayersGiven_ = true; }
  // Builds segments from the value lists; nothing in the base. The chart's
  // layout pass empties segments() first.
  virtual void createSegments();
  // A new segment of the kind's segment class (a plain KRChartSegment here).
  virtual std::shared_ptr<KRChartSegment> createSegmentInstance();
  // Both set needToCreateSegments, then stopAnimation.
  virtual void removeSegmentForDataPointAtIndex(std::int64_t index);
  virtual void insertSegmentForDataPointAtIndex(std::int64_t index);

  // ---- Loading ----

  // Fetches the points again from the chart's data source (nothing without
  // one), rebuilds the value lists and sets the pending-work flags.
  virtual void reloadData();
  // Fetch one point at the index into the points and value lists, or drop one.
  // An index out of range (insert: beyond the count; remove: not a point), a
  // point the data source does not deliver, or no data source changes nothing
  // and answers false.
  virtual bool insertDataPointAtIndex(std::int64_t index);
  virtual bool removeDataPointAtIndex(std::int64_t index);
  // Rebuild the value lists from the points (generateDatePoints for dates).
  virtual void generatePoints();
  virtual void generateDatePoints();
  // The range of the x readings and of the present y readings (at single
  // precision). An empty series, or one without a present value, keeps the
  // working values of the previous call (zero at first).
  virtual void updateRange();

  // ---- Pending-work flags ----

  bool needToUpdateRange() const { return needToUpdateRange_; }
  void setNeedToUpdateRange(bool value) { needToUpdateRange_ = value; }
  bool needToCreateSegments() const { return needToCreateSegments_; }
  void setNeedToCreateSegments(bool value) { needToCreateSegments_ = value; }
  bool requiredSeriesRefresh() const { return requiredSeriesRefresh_; }
  void setRequiredSeriesRefresh(bool value) { requiredSeriesRefresh_ = value; }
  bool requiredMarkerRefresh() const { return requiredMarkerRefresh_; }
  void setRequiredMarkerRefresh(bool value) { requiredMarkerRefresh_ = value; }
  bool needToAnimateSeries() const { return needToAnimateSeries_; }
  void setNeedToAnimateSeries(bool value) { needToAnimateSeries_ = value; }
  bool needToStopMarkerAnimation() const { return needToStopMarkerAnimation_; }
  void setNeedToStopMarkerAnimation(bool value) { needToStopMarkerAnimation_ = value; }
  bool requiredAutoScrollingDeltaRefresh() const { return requiredAutoScrollingDeltaRefresh_; }
  void setRequiredAutoScrollingDeltaRefresh(bool value) {
    requiredAutoScrollingDeltaRefresh_ = value;
  }
  // A label view from the chart's delegate is shown in the current label pass.
  bool isCustomView() const { return isCustomView_; }
  void setIsCustomView(bool value) { isCustomView_ = value; }

  // ---- Animation ----

  // enableAnimation and needToAnimateSeries both set.
  virtual bool canAnimate() const;
  void animate();
  void stopAnimation();
  // The marker layer's fade-in ("opacity" -1.5 to 1, 3 s at speed 2), unless
  // one is attached.
  void addMarkerAnimation();
  void removeMarkerAnimation();
  // None in the base; the kinds supply their animations.
  virtual std::shared_ptr<plat::ca::Animation> animationForSegment(KRChartSegment& segment);
  // Whether every segment of the kind takes one and the same animation of the whole series
  // layer (the reveal of the line and area kinds). Such a series draws its segments once into
  // one animation layer that carries animationForSegmentsLayer, instead of a layer, an
  // animation and a drawing per segment and frame. False in the base.
  virtual bool animatesSegmentsInOneLayer() const { return false; }
  // The animation of that layer (which it may anchor); none in the base.
  virtual std::shared_ptr<plat::ca::Animation> animationForSegmentsLayer(plat::ca::Layer& layer);
  // The layer the segments draw into while they animate as one, kept after the animation's
  // end until the series layer draws again; none otherwise.
  const std::shared_ptr<plat::ca::Layer>& segmentsAnimationLayer() const {
    return segmentsAnimationLayer_;
  }
  // While the segments draw into their one animation layer: they draw through
  // drawSegmentInAnimationFrame.
  bool isDrawingSegmentsAnimationLayer() const { return drawingSegmentsAnimationLayer_; }
  // Whether that layer draws the segments again as its animation's progress moves on, each as
  // the kind's animation shows it then, because the segments do not move as one; at the
  // animation's end the layer goes and the series layer draws them still. False: the layer draws
  // them still once and its animation moves the whole picture, and its last frame stays as the
  // series' picture. False in the base.
  virtual bool animatesSegmentsFrameByFrame() const { return false; }
  // The progress of the segments' one animation at the frame being drawn (its
  // kKRSegmentsProgressKey), in as many steps as kSegmentDrawsPerAnimation allows: a long
  // series is drawn again fewer times; 1 without that layer.
  double segmentsAnimationRatio() const;
  // How many segment draws the frames of one animation may take together: at 60 frames a
  // second a series of up to about 8,000 segments over a second redraws at every frame, one of
  // 250,000 or more twice (at the start and half way), besides its still drawing at the end.
  static constexpr double kSegmentDrawsPerAnimation = 5e5;
  // Draws a segment, with its geometry computed, into the segments' one animation layer as the
  // animation shows it at the frame being drawn: still (drawSegment) in the base.
  virtual void drawSegmentInAnimationFrame(KRChartSegment& segment, plat::cg::Context& context);

  // ---- Drawing ----

  // The drawing delegate of both layers: the series layer draws the segments,
  // the marker layer the markers and labels.
  void drawLayerInContext(plat::ca::Layer& layer, plat::cg::Context& context) override;
  // Every segment in order, inside one saved graphics state.
  virtual void drawInContext(plat::cg::Context& context);
  // The clip segments draw in, in the series layer and in their animation layers: the layer's
  // bounds alone here.
  virtual void clipSegmentsInContext(plat::cg::Context& context) const;
  // Both layers redraw.
  void needsDisplay();
  // The series layer redraws when the series' or the chart's
  // requiredSeriesRefresh is set, the marker layer when requiredMarkerRefresh is.
  void needsLayout();
  void needsLayoutAndDisplay() { needsLayout(); }
  void dataMarkerStyleDidChange(bool markerOnly) override;

  // ---- Colours ----

  // Every segment takes colorForSegmentIndex of its position.
  virtual void resetColorForSeries();
  // The segments take their colours again (resetColorForSeries) when they are next read or
  // drawn, and both layers redraw. A colour setting then costs the same for any number of
  // points; the one walk over the segments is left to the frame that draws them anyway.
  void setNeedsSegmentColors();
  // Gives the segments the colours setNeedsSegmentColors left for later, if any. Colours are
  // part of what the series shows, not of its settings: const readers settle them too.
  void applyPendingSegmentColors() const {
    if (segmentColorsPending_) const_cast<KRSeries*>(this)->applySegmentColors();
  }
  // A segment's colour, alpha or border changed: the series layer redraws. Ignored while the
  // series gives its segments their colours itself.
  void segmentAppearanceDidChange();
  // The selection colour for the selected point (when selection is on and
  // there is a segment per point), else the series' colour, else its colour
  // model's colour for the index, else the chart's palette colour for the
  // series' position. May be none.
  virtual plat::cg::ColorRef colorForSegmentIndex(std::int64_t index) const;
  // As colorForSegmentIndex without the selection colour.
  virtual plat::cg::ColorRef colorForLegendIcon(std::int64_t index) const;

  // ---- Hit tests ----

  // The first non-empty segment whose hitTest answers 0 or more at the location
  // (chart-view points); none: the point count plus one.
  virtual std::int64_t dataPointIndexAtPoint(plat::cg::Point location);
  // Sets tooltipDataPointIndex from dataPointIndexAtPoint; true when it names a
  // point. False without points.
  virtual bool isSeriesContainsPoint(plat::cg::Point location);
  // The tooltip text of a point: none when its y value is the null object (or
  // nil); else the formatter's text for the y number, or its plain text.
  virtual std::optional<std::string> tooltipLabelAtDataPointLabelFormatter(
      const KRChartDataPoint& point, const std::shared_ptr<plat::ns::Formatter>& formatter) const;

  // ---- Change handling ----

  void willChangeValueForKey(std::string_view key);
  void didChangeValueForKey(std::string_view key);
  // The work a change key asks of the series: of its own settings, its colour
  // model's, its data marker's and those of its kinds that the base handles.
  // Any other key asks the chart to lay out and redraw.
  enum class KeyWork {
    // The segments take their colours again and redraw.
    Recolor,
    // The segments take the alpha and redraw.
    Alpha,
    // As Recolor, and the chart lays out again and rebuilds its legend.
    Color,
    // Segments and markers redraw, the chart lays out, the indicators on the
    // series read its properties again.
    Axes,
    // As Axes, with the animation stopped and the chart's axes measured again.
    Visibility,
    // Segments and markers redraw, the chart measures its axes and rebuilds
    // its legend.
    Legend,
    // Segments and markers redraw with the animation stopped, and the chart
    // lays out.
    Explode,
    // Segments and markers redraw with the animation stopped.
    Redraw,
    // Segments and markers are laid out and redrawn.
    MarkerLayout,
    // Only the markers redraw.
    MarkerColors,
    // The selection colour repaints without a selection event.
    SelectionColor,
    // The chart gets the behaviours the switches ask for; the selection
    // repaints.
    SelectionSwitch,
    // The chart gets the behaviours the switches ask for.
    TooltipSwitch,
    // The animation stops and the selection repaints and is reported.
    Selection,
    // The chart adds or removes its explode gesture.
    ExplodeOnTouch,
    // The chart binds its indicators by series name again.
    SeriesName,
  };
  struct KeyRoute {
    std::string_view key;
    KeyWork work;
  };
  static std::span<const KeyRoute> keyRoutes();
  // Does the work of the key's route (see KeyWork).
  void notifyObserverForKey(std::string_view key) override;
  // After a selection change: recolours and repaints, then reports to the
  // selection behaviour.
  void updateOnSelection();

  // ---- Data-marker labels ----

  // The marker-and-label pass, run when the marker layer draws.
  virtual void drawMarkerAndLabelInContext(plat::cg::Context& context);
  // The value whose y position decides the label's visibility: the y reading.
  virtual double calculateDataMarkerLabelPositionAtIndex(std::int64_t index) const;
  // Sum of the positive y values at single precision (missing ones skipped).
  float sumOfYValues() const;
  // The value itself, or for the percentage content its share of the total in
  // percent, rounded half up to two decimals (single precision; NaN when the
  // share is not finite).
  double labelContentAtValueWithTotalValue(double value, double total) const;
  // Appends "%" for the percentage content.
  std::string formattedDataMarkerLabel(const std::string& text) const;
  // The label text of a value: its content (the value, or its share of the
  // total), through the label style's formatter or as plain text, then
  // formattedDataMarkerLabel; empty when the content is not finite.
  std::string dataMarkerLabelText(double value, double total) const;
  // The label background's fill and border for a point of the colour: the
  // label style's colours, the point's colour standing in for the fill when
  // the marker uses the series palette; both none when the style has neither
  // colour and the palette is not used.
  std::pair<plat::cg::ColorRef, plat::cg::ColorRef> dataMarkerLabelBackground(
      const plat::cg::ColorRef& pointColor) const;

  // Which of the chart delegate's label callbacks a label pass may call,
  // tested once per pass.
  struct DataMarkerLabelCallbacks {
    std::shared_ptr<KRChartHost> chart;
    std::shared_ptr<KRChartDelegate> delegate;
    bool view = false;
    bool textInSeries = false;
    bool text = false;
  };
  DataMarkerLabelCallbacks dataMarkerLabelCallbacks() const;
  // The delegate's label view for the point, or none.
  std::shared_ptr<plat::ui::View> dataMarkerLabelView(const DataMarkerLabelCallbacks& callbacks,
                                                      const std::string& text, std::int64_t index);
  // The delegate's text for the point (the one naming the series first), or
  // the text itself.
  std::string dataMarkerLabelDelegateText(const DataMarkerLabelCallbacks& callbacks,
                                          std::string text, std::int64_t index);
  // (x + h cos a, y + h sin a), h the connector height.
  virtual plat::cg::Point calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
      double x, double y, std::int64_t index, plat::cg::Size size, float angle);
  // Clamps the point into the layer.
  plat::cg::Point setConnectorLineAutoPositionWithXY(double x, double y) const;
  // Where the label of point `index` goes for a centre: KRPlaceLabel with the
  // series' label styles, its kind's traits and its inner and outer hooks. The
  // kinds that place their labels themselves override it.
  virtual KRLabelPlacement labelPlacementAt(double x, double y, std::int64_t index,
                                            plat::cg::Size size);
  // The box of labelPlacementAt.
  plat::cg::Rect alignLabelPositionWithCenterXCenterYLabelIndexLabelSize(double x, double y,
                                                                         std::int64_t index,
                                                                         plat::cg::Size size);
  // Box origins on the inner and outer side of the point; (x, y) in the base.
  virtual plat::cg::Point calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t index, plat::cg::Size size);
  virtual plat::cg::Point calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
      double x, double y, std::int64_t index, plat::cg::Size size);
  // Whether point i stands above its neighbours.
  bool isTopWithLabelIndex(std::int64_t index) const;
  // Concatenates the label rotation (about the label centre, shifted by the
  // growth of its bounding box) to the context.
  void rotateDataMarkerLabelWithContextHorizontalDifferenceVerticalDifferenceLabelRectAndLabelSize(
      plat::cg::Context& context, double dx, double dy, const plat::cg::Rect& labelRect,
      plat::cg::Size labelSize);
  virtual void drawMarkerInContextWithCenterXAndCenterYForIndex(plat::cg::Context& context,
                                                                double x, double y,
                                                                std::int64_t index);
  virtual void drawLabelInContextWithCenterXAndCenterYForIndex(const std::string& text,
                                                               plat::cg::Context& context, double x,
                                                               double y, std::int64_t index);
  virtual void drawConnectorLineInContextWithX1Y1X2Y2LineColorForIndex(
      plat::cg::Context& context, double x1, double y1, double x2, double y2,
      const plat::cg::ColorRef& lineColor, std::int64_t index);

 protected:
  // Connects the colour model, the data marker and the layers to this series
  // (needs the series' shared pointer); done once, on first use.
  void ensureWired() const;

  // The chart has a selection behaviour.
  bool chartHasSelectionBehavior() const;

  // The extremes the cartesian and polar ranges start from, into minX_ ...
  // maxY_: x over 0 ... count - 1 when indexed, else from the smallest to the
  // largest finite x value; y over the present values at single precision,
  // seeded with the unset pair, so all-negative values reach up to FLT_MIN. A
  // side without values keeps minimum FLT_MAX and maximum FLT_MIN. Also sets
  // the flags of xRangeHoldsValues and yRangeHoldsValues.
  void computeSeededExtremes();
  // For kinds that compute their extremes themselves.
  void setRangesHoldValues(bool x, bool y) {
    xRangeHoldsValues_ = x;
    yRangeHoldsValues_ = y;
  }

  // Kinds that keep lists of their own, one entry per point, keep them in step here, by stored
  // position (see storedPointCount): entries [first, first + count) go when a point further in is
  // removed, and when the entries of the points removed from the front are erased (first 0), each
  // time after the series' own. A kind reads its lists after settleRemovedFront(), as the series
  // reads its own.
  virtual void erasePointEntries(std::size_t first, std::size_t count) {
    (void)first;
    (void)count;
  }
  // The entry of a point inserted at stored position `at`, after the series' own.
  virtual void insertPointEntries(std::size_t at, const KRChartDataPoint& point) {
    (void)at;
    (void)point;
  }
  // Erases the entries of the points removed from the front, in every list.
  void settleRemovedFront() const {
    if (removedFront_ != 0) eraseRemovedFront();
  }
  // The entries each list holds until then: those of the points removed from the front, then
  // one per point.
  std::size_t storedPointCount() const { return dataPoints_.size(); }

  // Working values of the range computations, kept between calls.
  double minX_ = 0;
  double maxX_ = 0;
  double minY_ = 0;
  double maxY_ = 0;

 private:
  // Reads one x value by the series' data type (NaN for another kind).
  double readX(const Value& x) const;
  static double readY(const Value& y);
  double readXOf(const KRChartDataPoint& point) const;
  static double readYOf(const KRChartDataPoint& point);
  // A number or date x read as readX reads it for the data type.
  static double readPlainX(const KRChartDataPoint& point, KRSeriesDataType type);
  // Whether the lists hold what a reload read as the points arrived (once: the mark clears).
  bool takeValuesReadAsLoaded();
  static KRSeriesDataType dataTypeOfXValue(const Value& x);
  void afterPointChange();
  void eraseRemovedFront() const;
  std::vector<std::shared_ptr<KRChartDataPoint>>& points() const {
    settleRemovedFront();
    return dataPoints_;
  }
  std::vector<double>& xs() const {
    settleRemovedFront();
    return xValues_;
  }
  std::vector<double>& ys() const {
    settleRemovedFront();
    return yValues_;
  }
  class SegmentsAnimationStopForwarder;
  // Attaches the one animation layer of the segments when some segment animates and the kind
  // animates them as one; false when the segments draw as usual.
  bool attachSegmentsAnimationLayer();
  void dropSegmentsAnimationLayer();
  void segmentsAnimationDidStop();
  // Redraws the frame-by-frame layer whenever its progress reaches another step.
  void followSegmentsProgress();
  void requestChartLayoutAndDisplay() const;
  void refreshIndicatorsSeriesProperties() const;
  void applySegmentColors();
  void addBehaviorsForSwitches();

  std::weak_ptr<KRChartHost> chart_;

  plat::cg::Rect layerFrame_;
  plat::cg::ColorRef color_;
  std::shared_ptr<KRChartColorModel> colorModel_;
  std::optional<std::string> label_;
  std::shared_ptr<KRChartDataMarker> dataMarker_;
  KRLegendIconType legendIcon_ = KRLegendIconType::Circle;
  bool visibleOnLegend_ = true;
  bool visible_ = true;
  bool enableTooltip_ = false;
  bool enableAnimation_ = false;
  double animationDuration_ = 1;
  float alpha_ = 1;
  bool enableDataPointSelection_ = false;
  plat::cg::ColorRef selectedDataPointColor_;
  std::int64_t selectedDataPointIndex_ = -1;
  std::int64_t previousSelectedDataPointIndex_ = -1;
  std::int64_t tooltipDataPointIndex_ = 0;

  std::optional<KRDoubleRange> xRange_;
  std::optional<KRDoubleRange> yRange_;
  std::optional<bool> xRangeHoldsValues_;
  std::optional<bool> yRangeHoldsValues_;
  KRSeriesDataType dataType_ = KRSeriesDataType::Number;
  // The points and their readings. Points removed from the front leave their entries here
  // (removedFront_ of them, the points themselves released) until the lists are next read, which
  // goes through points(), xs() and ys().
  mutable std::vector<std::shared_ptr<KRChartDataPoint>> dataPoints_;
  bool dataPointsLoaded_ = false;
  // Set by a reload whose value lists were read as the points arrived, until generatePoints.
  bool valuesReadAsLoaded_ = false;
  mutable std::vector<double> xValues_;
  mutable std::vector<double> yValues_;
  mutable std::size_t removedFront_ = 0;

  std::shared_ptr<KRAnimationLayer> seriesRenderingSurface_;
  std::shared_ptr<plat::ca::Layer> markerRenderingSurface_;
  std::shared_ptr<KRDataMarkerView> markerRenderingView_;
  mutable bool wired_ = false;

  bool isSideBySide_ = false;
  bool isStacked_ = false;
  std::vector<std::shared_ptr<KRChartSegment>> segments_;
  // The segments' colours wait for their next reading (setNeedsSegmentColors); set while they
  // are being given.
  bool segmentColorsPending_ = false;
  bool applyingSegmentColors_ = false;
  std::shared_ptr<plat::ca::Layer> segmentsAnimationLayer_;
  // Counts the animations of that layer handed out and dropped: a late stop is ignored.
  std::uint64_t segmentsAnimationGeneration_ = 0;
  bool drawingSegmentsAnimationLayer_ = false;
  // While the layer draws frame by frame: the link that redraws it when the progress reaches its
  // next step, the number of steps and the step drawn last.
  std::shared_ptr<plat::ca::DisplayLink> segmentsFrameLink_;
  double segmentsProgressSteps_ = 0;
  std::int64_t segmentsProgressStep_ = -1;
  bool segmentAnimationLayersGiven_ = false;
  std::int64_t sideBySideIndex_ = 0;
  std::int64_t stackedIndex_ = 0;

  bool needToUpdateRange_ = true;
  bool needToCreateSegments_ = true;
  bool requiredSeriesRefresh_ = false;
  bool requiredMarkerRefresh_ = false;
  bool needToAnimateSeries_ = false;
  bool needToStopMarkerAnimation_ = false;
  bool requiredAutoScrollingDeltaRefresh_ = false;
  bool isCustomView_ = false;

  bool willRaiseSelectionEvent_ = false;
};

// A y value as the segments draw it: at single precision, NaN when it is
// missing there (not finite, or beyond a float's range).
double KRSeriesFloatY(double y);

// The label text of x value i of the series by its data type (the number, date,
// string or description form of KRXValueLabelText); empty out of range.
std::string KRXValueLabelText(std::int64_t index, const KRSeries& series,
                              const std::shared_ptr<plat::ns::Formatter>& formatter);

}  // namespace kr
