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
#include "engine/core/KRDoubleRange.h"
#include "engine/core/KRSeriesDataType.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace plat::cg {
class Context;
}  // namespace plat::cg

namespace plat::ca {
class Layer;
}  // namespace plat::ca

namespace kr {

class KRAnimationLayer;
class KRAxis;
class KRChartHost;
class KRChartDataPoint;
class KRTechnicalIndicatorSegment;

// How the trackball words an indicator's values: one value with its period
// (getSignalPoints, getTrackBallPeriod), one value alone, the three bands, the
// stochastic's %K and %D, or the MACD's line and signal, histogram or both
// (getSignalArray and getTrackBallArray).
enum class KRIndicatorTrackballForm {
  Period,
  Plain,
  Bands,
  Stochastic,
  MACDLinesAndHistogram,
  MACDLines,
  MACDHistogram,
};

// The base of the technical indicators. It holds the prices of one indicator
// (x, high, low, open, close and volume values, one entry per data point, the
// null object for an absent value), fetched from the chart's data source or
// copied from a financial series of the chart named by seriesName; the values
// the kind computes from them; the ranges it reports to the axes; its own axes;
// one rendering surface (z position 10) that it draws into as the surface's
// delegate; and its segments: one polyline per unbroken run of a computed line
// and, for the MACD, one column per histogram value. It refers to its chart
// weakly.
//
// Loading, insertion and removal only record pending work; the chart's layout
// pass calls createSegments, where each kind computes its lines from scratch
// (clearing what it computed before, so nothing stale is left to read) and
// hands every line to createSegments(xs, ys). Not-a-number and infinite values
// are gaps in a line, never points of a path.
//
// Change keys reach notifyObserverForKey through the indicator's own
// did-change hook.
//
// Create indicators with std::make_shared: segments refer back to their
// indicator weakly.
class KRTechnicalIndicator : public plat::ns::Object,
                             public KRKeyObserver,
                             public KRAxisClient,
                             public std::enable_shared_from_this<KRTechnicalIndicator> {
 public:
  static constexpr std::string_view kXAxisKey = "xAxis";
  static constexpr std::string_view kYAxisKey = "yAxis";
  static constexpr std::string_view kVisibleKey = "visible";
  static constexpr std::string_view kLineWidthKey = "lineWidth";
  static constexpr std::string_view kSeriesNameKey = "seriesName";
  static constexpr double kZPosition = 10;

  KRTechnicalIndicator();
  ~KRTechnicalIndicator() override;
  KRTechnicalIndicator(const KRTechnicalIndicator&) = delete;
  KRTechnicalIndicator& operator=(const KRTechnicalIndicator&) = delete;

  std::string className() const override { return "KRTechnicalIndicator"; }

  // ---- Chart and axes ---------------------------------------------------------------------
  std::shared_ptr<KRChartHost> chart() const { return chart_.lock(); }
  // Moves the surface to the new chart (through its addSublayer) and hands
  // the own axes the chart, appending them to its axes.
  virtual void setChart(const std::shared_ptr<KRChartHost>& chart);
  const std::shared_ptr<KRAxis>& xAxis() const { return xAxis_; }
  virtual void setXAxis(const std::shared_ptr<KRAxis>& axis);
  const std::shared_ptr<KRAxis>& yAxis() const { return yAxis_; }
  virtual void setYAxis(const std::shared_ptr<KRAxis>& axis);
  // The axes of the financial series the indicator reads from, when bound.
  const std::shared_ptr<KRAxis>& seriesXAxis() const { return seriesXAxis_; }
  void setSeriesXAxis(std::shared_ptr<KRAxis> axis) { seriesXAxis_ = std::move(axis); }
  const std::shared_ptr<KRAxis>& seriesYAxis() const { return seriesYAxis_; }
  void setSeriesYAxis(std::shared_ptr<KRAxis> axis) { seriesYAxis_ = std::move(axis); }
  // The own axis, else (with a chart) the series axis, else the chart's
  // primary (secondary) axis; null without a chart and own axis.
  std::shared_ptr<KRAxis> actualXAxis() const override;
  std::shared_ptr<KRAxis> actualYAxis() const override;

  // ---- Settings ---------------------------------------------------------------------------
  const std::string& seriesName() const { return seriesName_; }
  virtual void setSeriesName(std::string name);
  bool visible() const { return visible_; }
  bool isVisible() const override { return visible_; }
  virtual void setVisible(bool visible);
  double lineWidth() const { return lineWidth_; }
  virtual void setLineWidth(double width);
  bool enableAnimation() const { return enableAnimation_; }
  // Also sets needToAnimateIndicator to the same value.
  virtual void setEnableAnimation(bool enable);
  double animationDuration() const { return animationDuration_; }
  void setAnimationDuration(double duration) { animationDuration_ = duration; }
  const plat::cg::ColorRef& lineColor() const { return lineColor_; }
  void setLineColor(plat::cg::ColorRef color) { lineColor_ = std::move(color); }
  bool isTransposed() const { return isTransposed_; }
  void setIsTransposed(bool transposed) { isTransposed_ = transposed; }
  const std::string& indicatorName() const { return indicatorName_; }
  void setIndicatorName(std::string name) { indicatorName_ = std::move(name); }
  bool isSeriesDataSource() const { return isSeriesDataSource_; }
  void setIsSeriesDataSource(bool flag) { isSeriesDataSource_ = flag; }

  // ---- Data -------------------------------------------------------------------------------
  const std::vector<std::shared_ptr<KRChartDataPoint>>& dataPoints() const { return dataPoints_; }
  std::vector<std::shared_ptr<KRChartDataPoint>>& dataPoints() { return dataPoints_; }
  std::size_t dataPointCount() const override { return dataPoints_.size(); }
  // The x value of point `index` by the data type; a missing point's is nil.
  std::string xValueLabelText(std::int64_t index,
                              const std::shared_ptr<plat::ns::Formatter>& formatter) const override;
  plat::ns::Array& xValues() { return xValues_; }
  plat::ns::Array& highValues() { return highValues_; }
  plat::ns::Array& lowValues() { return lowValues_; }
  plat::ns::Array& openValues() { return openValues_; }
  plat::ns::Array& closeValues() { return closeValues_; }
  plat::ns::Array& volumeValues() { return volumeValues_; }
  KRSeriesDataType dataType() const { return dataType_; }
  void setDataType(KRSeriesDataType type) { dataType_ = type; }
  // Null before they are computed.
  const std::optional<KRDoubleRange>& xRange() const override { return xRange_; }
  void setXRange(std::optional<KRDoubleRange> range) { xRange_ = range; }
  const std::optional<KRDoubleRange>& yRange() const override { return yRange_; }
  void setYRange(std::optional<KRDoubleRange> range) { yRange_ = range; }
  // The x values are point indexes: a category x axis or string x values.
  virtual bool isIndexed() const;

  // Fetches the prices again (nothing without a data source): the whole array
  // when the data source answers one, else point by point, else from the
  // financial series named seriesName. Records pending work when points came.
  virtual void reloadData();
  // Rebuild xValues and dataType from the points (dates as seconds since 1970).
  void generatePoints();
  void generateDatePoints();
  // Keep the prices in step with one inserted or removed point. An index out of
  // range, a point the data source does not deliver, or no data source changes
  // nothing and answers false.
  virtual bool insertDataPointAtIndex(std::int64_t index);
  virtual bool removeDataPointAtIndex(std::int64_t index);
  // The index the chart fetched the indicator under from its data source; the
  // indicator asks for its points with it. -1 until fetched.
  std::int64_t dataSourceIndex() const { return dataSourceIndex_; }
  void setDataSourceIndex(std::int64_t index) { dataSourceIndex_ = index; }
  // Copies the prices of the financial series named seriesName (the first
  // one; the last one for a kind that reads volumes), then its properties.
  void setSeriesDataSource();
  // Takes over visibility, transposition and axes of the first financial
  // series named seriesName; only while bound to one.
  virtual void setSeriesProperties();
  // The volumes are read: the accumulation/distribution kind.
  virtual bool readsVolumes() const { return false; }

  // ---- Computed values and ranges ------------------------------------------------------------
  // The x and y values of the main computed line.
  const std::vector<double>& xPoints() const { return xPoints_; }
  const std::vector<double>& yPoints() const { return yPoints_; }
  // Nothing without points. The x range spans the finite x values, padded for
  // histogram columns (padsXRangeForHistogram); the y range spans the finite y
  // values from the bounds the kind seeded into minY/maxY.
  void updateRange(std::span<const double> xs, std::span<const double> ys);
  double minY() const { return minY_; }
  double maxY() const { return maxY_; }
  // The MACD kind answers true while it draws its histogram.
  virtual bool padsXRangeForHistogram() const { return false; }

  // ---- Trackball hooks ----------------------------------------------------------------------
  // The main line's value at a data index; not a number where there is none.
  virtual double getSignalPoints(int index) const;
  // The values of the several lines at a data index; null where there are none.
  virtual std::shared_ptr<plat::ns::Array> getSignalArray(int index) const;
  // The period shown by the trackball; 0 for none.
  virtual int getTrackBallPeriod() const;
  // The periods shown by the trackball; null for none.
  virtual std::shared_ptr<plat::ns::Array> getTrackBallArray() const;
  virtual KRIndicatorTrackballForm trackballForm() const {
    return KRIndicatorTrackballForm::Period;
  }

  // ---- Segments ---------------------------------------------------------------------------
  std::vector<std::shared_ptr<KRTechnicalIndicatorSegment>>& segments() { return segments_; }
  std::vector<std::shared_ptr<KRTechnicalIndicatorSegment>>& histogramSegments() {
    return histogramSegments_;
  }
  // Computes the lines and builds the segments; the base does nothing.
  virtual void createSegments();
  // Appends one polyline segment per unbroken run of the line (values read at
  // single precision; not-a-number and infinite ones break runs) in lineColor.
  void createSegments(std::span<const double> xs, std::span<const double> ys);
  // Appends one column per value from the value to 0, spanning the side-by-side
  // slot around its x; a value that is not a number gives no column.
  void createSegmentsHistogram(std::span<const double> xs, std::span<const double> ys);
  std::shared_ptr<KRTechnicalIndicatorSegment> createColumnSegmentWithXYIndex(double x, double y,
                                                                              int index);
  double calculateSideBySideWithSbsValueWithXValue(double offset, double x) const {
    return x + offset;
  }
  // The slot of a column around its x: +-(1 - spacing) * w / 2, w the chart's
  // sideBySideMinWidth after updateMinDelta.
  KRDoubleRange sbsInfo(float spacing);
  const KRDoubleRange& sbs() const { return sbs_; }
  bool needToCreateSegments() const { return needToCreateSegments_; }
  void setNeedToCreateSegments(bool flag) { needToCreateSegments_ = flag; }
  bool needToAnimateIndicator() const { return needToAnimateIndicator_; }
  void setNeedToAnimateIndicator(bool flag) { needToAnimateIndicator_ = flag; }
  bool requiredIndicatorRefresh() const { return requiredIndicatorRefresh_; }
  void setRequiredIndicatorRefresh(bool flag) { requiredIndicatorRefresh_ = flag; }

  // ---- Animation --------------------------------------------------------------------------
  bool canAnimate() const { return enableAnimation_ && needToAnimateIndicator_; }
  // Every segment (and histogram segment) animates with the indicator's duration.
  virtual void animate();
  // Ends the running line animations: their layers go, needToAnimateIndicator clears.
  virtual void stopAnimation();

  // ---- Surface ----------------------------------------------------------------------------
  const std::shared_ptr<KRAnimationLayer>& indicatorRenderingSurface() const { return surface_; }
  const plat::cg::Rect& layerFrame() const { return layerFrame_; }
  // Nothing when the surface already has the frame; else frames it without animation.
  void setLayerFrame(const plat::cg::Rect& frame);
  void removeLayers();
  void needsDisplay();
  // Redraws only when the indicator's or the chart's requiredIndicatorRefresh is set.
  void needsLayoutAndDisplay();
  // The surface's drawing: the kinds draw their segments. The base draws nothing.
  virtual void drawIndicatorContext(plat::cg::Context& context);
  // Data units to surface points through the actual axes, swapped when the
  // indicator or the first series on its x axis is transposed.
  plat::cg::Point transformVisiblePointForXValueAndYValue(double x, double y) const override;

  // Merges the smallest x distance into the chart's sideBySideMinWidth.
  virtual void updateMinDelta();

  // ---- Change dispatch --------------------------------------------------------------------
  virtual void willChangeValueForKey(std::string_view key);
  virtual void didChangeValueForKey(std::string_view key);
  void notifyObserverForKey(std::string_view key) override;
  // Only when bound to a series and transposed: the own axes swap orientation.
  virtual void setAxisOrientation();

 protected:
  // The kinds' setters: nothing when the value is unchanged; else stores it and
  // announces the key.
  template <class T>
  void setAndAnnounce(T& field, T value, std::string_view key) {
    if (field == value) return;
    willChangeValueForKey(key);
    field = std::move(value);
    didChangeValueForKey(key);
  }

  // Work shared by the kinds' computations.
  // Empties the ranges, segments and the main line, and seeds minY/maxY.
  void beginComputation(double minY, double maxY);
  // The x values the lines are drawn at, one per data point: point indices
  // when indexed, else the x values' numbers.
  std::vector<double> lineXValues() const;
  // The prices of one input list as numbers, an absent price read as 0; with
  // replaceAbsent the list itself then holds 0 there.
  static std::vector<double> prices(plat::ns::Array& values, bool replaceAbsent);
  // `count` x values from index `first` on (fewer where the list ends): the x
  // values of a line that starts at data point `first`.
  static std::vector<double> slice(const std::vector<double>& xs, std::size_t first,
                                   std::size_t count);
  // Sets lineColor and appends the line's segments.
  void addLine(const plat::cg::ColorRef& color, std::span<const double> xs,
               std::span<const double> ys);
  // Draws every polyline segment, or every column, in order.
  void drawLines(plat::cg::Context& context);
  void drawColumns(plat::cg::Context& context);
  std::int64_t pointCount() const { return static_cast<std::int64_t>(dataPoints_.size()); }
  // The line value of a data index whose line starts at `first`; not a number
  // outside the line.
  static double valueAt(const std::vector<double>& line, std::int64_t first, int index);
  std::vector<double>& mutableXPoints() { return xPoints_; }
  std::vector<double>& mutableYPoints() { return yPoints_; }

 private:
  void dropAnimationLayers();
  class SurfaceDelegate;

  // The index the data source knows the indicator by.
  std::int64_t indexForDataSource() const;
  void requestLayoutAndDisplay();

  std::weak_ptr<KRChartHost> chart_;
  std::int64_t dataSourceIndex_ = -1;
  std::shared_ptr<KRAxis> xAxis_;
  std::shared_ptr<KRAxis> yAxis_;
  std::shared_ptr<KRAxis> seriesXAxis_;
  std::shared_ptr<KRAxis> seriesYAxis_;
  std::string seriesName_;
  bool visible_ = true;
  double lineWidth_ = 1;
  bool enableAnimation_ = false;
  double animationDuration_ = 1;
  plat::cg::ColorRef lineColor_;
  bool isTransposed_ = false;
  std::string indicatorName_;
  bool isSeriesDataSource_ = false;
  std::vector<std::shared_ptr<KRChartDataPoint>> dataPoints_;
  plat::ns::Array xValues_;
  plat::ns::Array highValues_;
  plat::ns::Array lowValues_;
  plat::ns::Array openValues_;
  plat::ns::Array closeValues_;
  plat::ns::Array volumeValues_;
  KRSeriesDataType dataType_{};
  std::optional<KRDoubleRange> xRange_;
  std::optional<KRDoubleRange> yRange_;
  std::vector<std::shared_ptr<KRTechnicalIndicatorSegment>> segments_;
  std::vector<std::shared_ptr<KRTechnicalIndicatorSegment>> histogramSegments_;
  bool needToCreateSegments_ = true;
  bool needToAnimateIndicator_ = false;
  bool requiredIndicatorRefresh_ = false;
  std::shared_ptr<KRAnimationLayer> surface_;
  std::shared_ptr<SurfaceDelegate> surfaceDelegate_;
  plat::cg::Rect layerFrame_{};
  std::vector<double> xPoints_;
  std::vector<double> yPoints_;
  double minX_ = 0;
  double maxX_ = 0;
  double minY_ = 0;
  double maxY_ = 0;
  KRDoubleRange sbs_;
};

}  // namespace kr
