#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/axes/KRAxisTypes.h"
#include "engine/core/KRChartKeyNotification.h"
#include "engine/core/KRChartTitleHost.h"
#include "engine/core/KRDoubleRange.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace kr {

class KRChartHost;
class KRAxisClient;
class KRAxisLabel;
class KRAxisTitleStyle;
class KRAxisLabelStyle;
class KRAxisLineStyle;
class KRAxisTickStyle;
class KRAxisGridLineStyle;
class KRChartTrackballAxisLabelStyle;
class KRCartesianAxisRenderer;
class KRPolarAxisRenderer;
class KRPolarGridlinesRenderer;
class KRChartStripLine;

// The base of every axis of a chart. The chart holds a primary (x) and a
// secondary (y) axis and registers the further axes its series and indicators
// name; each axis turns the ranges of the values bound to it into an actual
// range, an interval, a visible (zoomed) range with its interval, labels and
// tick positions, in every measurement of every layout pass, and maps values to
// points and back.
//
// Axes are held by shared_ptr and made by the `make` function of each concrete
// class (or makeAxis<T>() for a subclass), which also makes the axis the
// observer of its styles. The chart is a weak back reference: an axis without a
// chart computes nothing that needs one and requests nothing.
//
// Values are in the axis' units: numbers, point indexes on category axes,
// seconds since 1970 on date-time axes. No non-finite number leaves the mapping
// towards drawing unchecked: the renderers skip positions that are not finite.
class KRAxis : public plat::ns::Object, public KRKeyObserver, public KRChartTitleHost {
 public:
  // A chart title observed by an axis only reports its keys, which reach
  // notifyObserverForKey like those of the axis' own styles.
  Kind chartTitleHostKind() const override { return Kind::Axis; }

  // Change keys of the axis' own settings.
  static constexpr std::string_view kIntervalKey = "interval";
  static constexpr std::string_view kOpposedPositionKey = "opposedPosition";
  static constexpr std::string_view kLabelRotationAngleKey = "labelRotationAngle";
  static constexpr std::string_view kIsInversedKey = "isInversed";
  static constexpr std::string_view kLabelsIntersectActionKey = "labelsIntersectAction";
  static constexpr std::string_view kLabelExtentKey = "labelExtent";
  static constexpr std::string_view kAxisLineOffsetKey = "axisLineOffset";
  static constexpr std::string_view kPlotOffsetKey = "plotOffset";
  static constexpr std::string_view kMaximumLabelsKey = "maximumLabels";
  static constexpr std::string_view kEdgeLabelsDrawingModeKey = "edgeLabelsDrawingMode";
  static constexpr std::string_view kZoomFactorKey = "zoomFactor";
  static constexpr std::string_view kZoomPositionKey = "zoomPosition";
  static constexpr std::string_view kAutoScrollingDeltaKey = "autoScrollingDelta";
  static constexpr std::string_view kEnableAutoIntervalOnZoomingKey = "enableAutoIntervalOnZooming";
  static constexpr std::string_view kVisibleKey = "visible";
  static constexpr std::string_view kShowMajorGridLinesKey = "showMajorGridLines";
  static constexpr std::string_view kNameKey = "name";
  static constexpr std::string_view kTitleKey = "title";
  static constexpr std::string_view kLabelStyleKey = "labelStyle";
  static constexpr std::string_view kAxisLineStyleKey = "axisLineStyle";

  // The selectors of the chart delegate's optional callbacks an axis raises.
  static constexpr std::string_view kFormattedAxisLabelSelector =
      "chart:formattedAxisLabelForLabel:forValue:axis:";
  static constexpr std::string_view kDidActualRangeChangeSelector =
      "chart:didActualRangeChangeInAxis:rangeInfo:";

  // Labels per this many points of axis length (maximumLabels counts per it).
  static constexpr float kMaxPixelsCount = 100;

  ~KRAxis() override;
  KRAxis(const KRAxis&) = delete;
  KRAxis& operator=(const KRAxis&) = delete;

  std::string className() const override { return "KRAxis"; }

  // Makes an axis of class T (KRAxis or a subclass) with its arguments, then
  // lets it finish setting up (observing its styles).
  template <class T, class... Args>
  static std::shared_ptr<T> makeAxis(Args&&... args);
  static std::shared_ptr<KRAxis> make() { return makeAxis<KRAxis>(); }

  // ---- User settings (each setter compares, stores, sets the chart's
  // requiredAxisRefresh and reports its key). Non-finite lengths, offsets and
  // angles are refused: nothing is stored or reported.

  // nil, the null object or the number 0 mean automatic.
  const plat::ns::Value& interval() const { return interval_; }
  void setInterval(plat::ns::Value interval);
  bool isOpposedPosition() const { return opposedPosition_; }
  void setOpposedPosition(bool opposed);
  float labelRotationAngle() const { return labelRotationAngle_; }
  void setLabelRotationAngle(float degrees);
  bool isInversed() const { return isInversed_; }
  void setIsInversed(bool inversed);
  KRAxisLabelsIntersectAction labelsIntersectAction() const { return labelsIntersectAction_; }
  void setLabelsIntersectAction(KRAxisLabelsIntersectAction action);
  float labelExtent() const { return labelExtent_; }
  void setLabelExtent(float extent);
  float axisLineOffset() const { return axisLineOffset_; }
  void setAxisLineOffset(float offset);
  float plotOffset() const { return plotOffset_; }
  void setPlotOffset(float offset);
  // Labels per 100 points of axis length. Not a number is refused.
  float maximumLabels() const { return maximumLabels_; }
  void setMaximumLabels(float labels);
  KRAxisEdgeLabelsDrawingMode edgeLabelsDrawingMode() const { return edgeLabelsDrawingMode_; }
  void setEdgeLabelsDrawingMode(KRAxisEdgeLabelsDrawingMode mode);
  // Fraction of the range shown, clamped to 0..1 after the comparison.
  float zoomFactor() const { return zoomFactor_; }
  void setZoomFactor(float factor);
  // Fraction of the range before the window, clamped to 0..1.
  float zoomPosition() const { return zoomPosition_; }
  void setZoomPosition(float position);
  // Not a number means unset.
  double autoScrollingDelta() const { return autoScrollingDelta_; }
  void setAutoScrollingDelta(double delta);
  bool isEnableAutoIntervalOnZooming() const { return enableAutoIntervalOnZooming_; }
  void setEnableAutoIntervalOnZooming(bool enable);
  bool isVisible() const { return visible_; }
  void setVisible(bool visible);
  bool showMajorGridLines() const { return showMajorGridLines_; }
  void setShowMajorGridLines(bool show);
  const std::string& name() const { return name_; }
  void setName(std::string name);

  // Styles. The setters store without making the axis the new style's
  // observer (the initial styles are observed). A null style is refused.
  const std::shared_ptr<KRAxisTitleStyle>& title() const { return title_; }
  void setTitle(std::shared_ptr<KRAxisTitleStyle> title);
  const std::shared_ptr<KRAxisLabelStyle>& labelStyle() const { return labelStyle_; }
  void setLabelStyle(std::shared_ptr<KRAxisLabelStyle> style);
  const std::shared_ptr<KRAxisLineStyle>& axisLineStyle() const { return axisLineStyle_; }
  void setAxisLineStyle(std::shared_ptr<KRAxisLineStyle> style);
  const std::shared_ptr<KRAxisTickStyle>& majorTickStyle() const { return majorTickStyle_; }
  const std::shared_ptr<KRAxisGridLineStyle>& majorGridLineStyle() const {
    return majorGridLineStyle_;
  }
  const std::shared_ptr<KRChartTrackballAxisLabelStyle>& trackballLabelStyle() const {
    return trackballLabelStyle_;
  }

  // ---- Layout and pipeline state (plain accessors, nothing reported) ----

  std::shared_ptr<KRChartHost> chart() const { return chart_.lock(); }
  void setChart(const std::weak_ptr<KRChartHost>& chart) { chart_ = chart; }
  std::shared_ptr<KRAxis> associatedAxis() const { return associatedAxis_.lock(); }
  void setAssociatedAxis(const std::weak_ptr<KRAxis>& axis) { associatedAxis_ = axis; }
  KRAxisOrientation orientation() const { return orientation_; }
  void setOrientation(KRAxisOrientation orientation) { orientation_ = orientation; }
  bool isVertical() const { return orientation_ == KRAxisOrientation::Vertical; }

  // The series bound to this axis, maintained by the chart in every layout
  // pass. Held weakly (series hold their axes), so a series that is gone drops
  // out of the answer.
  std::vector<std::shared_ptr<KRAxisClient>> registeredSeries() const;
  bool hasRegisteredSeries() const;
  std::shared_ptr<KRAxisClient> firstRegisteredSeries() const;
  void addRegisteredSeries(const std::shared_ptr<KRAxisClient>& series);
  void removeAllRegisteredSeries() { registeredSeries_.clear(); }

  std::int32_t sbsSeriesCount() const { return sbsSeriesCount_; }
  void setSbsSeriesCount(std::int32_t count) { sbsSeriesCount_ = count; }

  // None until the first measurement.
  const std::optional<KRDoubleRange>& actualRange() const { return actualRange_; }
  void setActualRange(std::optional<KRDoubleRange> range) { actualRange_ = range; }
  double actualInterval() const { return actualInterval_; }
  void setActualInterval(double interval) { actualInterval_ = interval; }
  const std::optional<KRDoubleRange>& visibleRange() const { return visibleRange_; }
  void setVisibleRange(std::optional<KRDoubleRange> range) { visibleRange_ = range; }
  double visibleInterval() const { return visibleInterval_; }
  void setVisibleInterval(double interval) { visibleInterval_ = interval; }
  // The exponent range of a logarithmic axis (its visible range in
  // exponents); [0, 0] until one is set.
  KRDoubleRange logRange() const { return logRange_.value_or(KRDoubleRange()); }
  bool hasLogRange() const { return logRange_.has_value(); }
  void setLogRange(const KRDoubleRange& range) { logRange_ = range; }

  std::vector<std::shared_ptr<KRAxisLabel>>& visibleLabels() { return visibleLabels_; }
  const std::vector<std::shared_ptr<KRAxisLabel>>& visibleLabels() const { return visibleLabels_; }
  std::vector<double>& majorTickPositions() { return majorTickPositions_; }
  const std::vector<double>& majorTickPositions() const { return majorTickPositions_; }
  std::vector<double>& minorTickPositions() { return minorTickPositions_; }
  const std::vector<double>& minorTickPositions() const { return minorTickPositions_; }

  plat::cg::Size desiredSize() const { return desiredSize_; }
  void setDesiredSize(plat::cg::Size size) { desiredSize_ = size; }
  plat::cg::Size computedSize() const { return computedSize_; }
  void setComputedSize(plat::cg::Size size) { computedSize_ = size; }
  plat::cg::Rect arrangeRect() const { return arrangeRect_; }
  plat::cg::Rect renderedRect() const { return renderedRect_; }
  plat::cg::Rect actualArrangeRect() const { return actualArrangeRect_; }

  float actualPlotOffset() const { return actualPlotOffset_; }
  void setActualPlotOffset(float offset) { actualPlotOffset_ = offset; }
  float innerPadding() const { return innerPadding_; }
  void setInnerPadding(float padding) { innerPadding_ = padding; }
  bool isFirstAxis() const { return isFirstAxis_; }
  void setIsFirstAxis(bool first) { isFirstAxis_ = first; }
  bool isScrolling() const { return isScrolling_; }
  void setIsScrolling(bool scrolling) { isScrolling_ = scrolling; }
  bool isTouchDown() const { return isTouchDown_; }
  void setIsTouchDown(bool down) { isTouchDown_ = down; }
  bool cancelAxisZoom() const { return cancelAxisZoom_; }
  void setCancelAxisZoom(bool cancel) { cancelAxisZoom_ = cancel; }
  bool isLogarithmicAxis() const { return isLogarithmicAxis_; }

  // ---- Virtual operations of the pipeline ----

  // Whether the range comes from the bound values alone (no fixed bounds).
  virtual bool isAutoSetRange() const { return false; }
  // The fraction of the visible range at the value: 0 at its start, 1 at its
  // end (reversed when inversed); -1 for a non-finite result (a value that is
  // not finite, a visible range of width 0 or none).
  virtual double coefficientForValue(double value) const;
  virtual double valueForCoefficient(double coefficient) const;
  // Fills visibleLabels and the tick positions. Nothing here.
  virtual void generateVisibleLabels() {}
  virtual void addSmallTicksPointwithPosition(double position) { (void)position; }
  // The range of the bound values, or none when no value set one.
  virtual std::optional<KRDoubleRange> calculateActualRange();
  virtual double calculateActualIntervalWithRangeAndSize(const KRDoubleRange& range,
                                                         plat::cg::Size size);
  virtual KRDoubleRange rangeByApplyingRangePaddingForRangeAndIntervalAndSize(
      const KRDoubleRange& range, double interval, plat::cg::Size size);
  virtual double calculateAutoScrollingDelta() { return autoScrollingDelta_; }
  virtual void calculateVisibleRangeWithSize(plat::cg::Size size);
  virtual double calculateNiceIntervalForRangeAndSize(const KRDoubleRange& range,
                                                      plat::cg::Size size);
  virtual KRDoubleRange defaultRangeWithStart(double start) const { return {start, start + 1}; }

  // ---- Pipeline, measuring and labels ----

  // Runs the range pipeline and the labels for the size and measures the axis
  // (desiredSize, computedSize, innerPadding, actualPlotOffset).
  virtual void computeDesiredSize(plat::cg::Size size);
  void calculateRangeAndIntervalWithSize(plat::cg::Size size);
  void updateLabels();
  // Intervals the axis asks for at this size (at least 1).
  double getActualDesiredIntervalsCountForSize(plat::cg::Size size) const;
  // Hands the actual range to the chart delegate, which may change the actual
  // and the visible range.
  void raiseActualRangeDelegateWithSize(plat::cg::Size size);
  // The range of the bound series and indicators (without fixed bounds).
  std::optional<KRDoubleRange> boundValuesRange() const;

  // ---- Placement and mapping ----

  // Places the axis (in the chart clip rectangle's coordinates) and derives
  // renderedRect and actualArrangeRect.
  void setArrangeRect(const plat::cg::Rect& rect);
  // The position along the axis, from the left edge of arrangeRect (horizontal)
  // or its top edge (vertical).
  double pointForValue(double value) const;
  double valueForPoint(plat::cg::Point point) const;
  // The fraction of a full turn at the value on a polar chart: the value over
  // the number of categories (whole values) in the visible range; 0 for a
  // non-finite result.
  virtual double polarCoefficientForValue(double value) const;
  // The point at the radius and angle (radians, clockwise on the screen) about
  // the chart's polar centre.
  plat::cg::Point pointForRadiusAndAngle(double radius, double angle) const;
  // The zoom window: cuts the visible range out of the range by zoomFactor and
  // zoomPosition and recomputes the visible interval.
  void calculateRangeWithSize(plat::cg::Size size);

  // ---- Drawing (called by the chart and its layers) ----

  // The axis line, ticks, labels and title: nothing for an invisible axis or an
  // accumulation chart.
  void drawInContext(plat::cg::Context& context);
  // The grid lines, beneath everything (called by the chart's own drawing).
  void drawGridLinesInContext(plat::cg::Context& context);
  // Every strip line's drawing, in list order; nothing in an accumulation chart.
  void drawStripLinesInContext(plat::cg::Context& context);
  bool isPolarRadarSeries() const;
  const std::shared_ptr<KRCartesianAxisRenderer>& cartesianAxisRenderer() const {
    return cartesianAxisRenderer_;
  }
  const std::shared_ptr<KRPolarAxisRenderer>& polarAxisRenderer() const {
    return polarAxisRenderer_;
  }
  const std::shared_ptr<KRPolarGridlinesRenderer>& polarGridlinesRenderer() const {
    return polarGridlinesRenderer_;
  }

  // ---- Strip lines ----

  // The axis' strip lines, in the order they were added.
  const std::vector<std::shared_ptr<KRChartStripLine>>& stripLines() const { return stripLines_; }
  // Ignored for null or a line already in the list; otherwise the line joins
  // this axis (leaving another axis it belonged to), computes its bands and
  // the strip-lines layer redisplays.
  void addStripLine(const std::shared_ptr<KRChartStripLine>& stripLine);
  // When the line is in the list: it is removed and leaves the axis.
  void removeStripLine(const std::shared_ptr<KRChartStripLine>& stripLine);
  void clearStripLines();

  // ---- Refresh requests (nothing without a chart) ----

  void needsDisplay();
  void needsLayout();
  void needsLayoutAndDisplay();

  // ---- Change routing ----

  void notifyObserverForKey(std::string_view key) override;
  virtual void willChangeValueForKey(std::string_view key) { (void)key; }
  // Hands the key to notifyObserverForKey.
  virtual void didChangeValueForKey(std::string_view key) { notifyObserverForKey(key); }

 protected:
  KRAxis();
  // Runs once right after construction, when the axis is owned by a
  // shared_ptr: makes the axis the observer of its styles. Subclasses that own
  // further styles extend it.
  virtual void didMake();

  std::weak_ptr<KRAxis> weakSelf() const { return self_; }
  // The axis as an observer for its styles.
  std::weak_ptr<plat::ns::Object> weakObserver() const;

  // The setter pattern: compare, will-change, store, the chart's
  // requiredAxisRefresh, did-change. Answers whether it stored.
  template <class T, class U>
  bool changeSetting(T& stored, U&& value, std::string_view key) {
    if (stored == value) return false;
    willChangeValueForKey(key);
    stored = std::forward<U>(value);
    setChartRequiredAxisRefresh();
    didChangeValueForKey(key);
    return true;
  }
  void setChartRequiredAxisRefresh();

  void setIsLogarithmicAxis(bool logarithmic) { isLogarithmicAxis_ = logarithmic; }
  // A bound of the actual range as the delegate's range record carries it: a
  // number here, a date on a date-time axis.
  virtual plat::ns::Value rangeBoundValue(double value) const;
  // The angular axis of a polar chart (through the polar axis renderer, given
  // this axis first) and the polar grid lines.
  virtual void drawPolarAxisInContext(plat::cg::Context& context);
  virtual void drawPolarGridLinesInContext(plat::cg::Context& context);
  // After a change of `name`: the strip lines of the axis are brought up to date.
  virtual void nameDidChange();
  // The base of a logarithmic axis' exponents (used where the pipeline works in
  // exponent space). 10 here.
  virtual double exponentBase() const { return 10; }

  // Written by the pipeline directly: no clamping, no report.
  float zoomFactor_ = 1;
  float zoomPosition_ = 0;
  bool isNanAutoScrollValue_ = false;

 private:
  std::weak_ptr<KRAxis> self_;

  plat::ns::Value interval_;
  bool opposedPosition_ = false;
  float labelRotationAngle_ = 0;
  bool isInversed_ = false;
  KRAxisLabelsIntersectAction labelsIntersectAction_ = KRAxisLabelsIntersectAction::Hide;
  float labelExtent_ = 0;
  float axisLineOffset_ = 0;
  float plotOffset_ = 0;
  float maximumLabels_ = 3;
  KRAxisEdgeLabelsDrawingMode edgeLabelsDrawingMode_ = KRAxisEdgeLabelsDrawingMode::Center;
  double autoScrollingDelta_;
  bool enableAutoIntervalOnZooming_ = true;
  bool visible_ = true;
  bool showMajorGridLines_ = true;
  std::string name_;

  std::shared_ptr<KRAxisTitleStyle> title_;
  std::shared_ptr<KRAxisLabelStyle> labelStyle_;
  std::shared_ptr<KRAxisLineStyle> axisLineStyle_;
  std::shared_ptr<KRAxisTickStyle> majorTickStyle_;
  std::shared_ptr<KRAxisGridLineStyle> majorGridLineStyle_;
  std::shared_ptr<KRChartTrackballAxisLabelStyle> trackballLabelStyle_;

  std::weak_ptr<KRChartHost> chart_;
  std::weak_ptr<KRAxis> associatedAxis_;
  KRAxisOrientation orientation_ = KRAxisOrientation::Horizontal;
  std::vector<std::weak_ptr<KRAxisClient>> registeredSeries_;
  std::int32_t sbsSeriesCount_ = 0;
  std::optional<KRDoubleRange> actualRange_;
  double actualInterval_ = 0;
  std::optional<KRDoubleRange> visibleRange_;
  double visibleInterval_ = 0;
  std::optional<KRDoubleRange> logRange_;
  std::vector<std::shared_ptr<KRAxisLabel>> visibleLabels_;
  std::vector<double> majorTickPositions_;
  std::vector<double> minorTickPositions_;
  plat::cg::Size desiredSize_;
  plat::cg::Size computedSize_;
  plat::cg::Rect arrangeRect_;
  plat::cg::Rect renderedRect_;
  plat::cg::Rect actualArrangeRect_;
  float actualPlotOffset_ = 0;
  float innerPadding_ = 0;
  bool isFirstAxis_ = false;
  bool isScrolling_ = false;
  bool isTouchDown_ = false;
  bool cancelAxisZoom_ = false;
  bool isLogarithmicAxis_ = false;

  std::shared_ptr<KRCartesianAxisRenderer> cartesianAxisRenderer_;
  std::shared_ptr<KRPolarAxisRenderer> polarAxisRenderer_;
  std::shared_ptr<KRPolarGridlinesRenderer> polarGridlinesRenderer_;
  std::vector<std::shared_ptr<KRChartStripLine>> stripLines_;
};

template <class T, class... Args>
std::shared_ptr<T> KRAxis::makeAxis(Args&&... args) {
  // The constructors are protected: a local subclass reaches them.
  struct Made final : T {
    explicit Made(Args&&... a) : T(std::forward<Args>(a)...) {}
  };
  std::shared_ptr<T> axis = std::make_shared<Made>(std::forward<Args>(args)...);
  KRAxis& base = *axis;
  base.self_ = axis;
  base.didMake();
  return axis;
}

}  // namespace kr
