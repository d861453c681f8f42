#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// The base of the technical indicators. It owns its input and computed
// values, its segments and one rendering surface (z position 10) that it draws
// into as the surface's delegate; it refers to its chart weakly. The base
// frames and removes the surface, answers display requests, switches the
// animation of its segments and merges its x spacing into the chart's
// side-by-side width. Loading, computing, segments and ranges are virtual and
// are completed by the indicator kinds.
//
// Change keys reach notifyObserverForKey through the indicator's own
// did-change hook.
class KRTechnicalIndicator : public plat::ns::Object, public KRKeyObserver, public KRAxisClient {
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

  // Fetches the input; the base does nothing.
  virtual void reloadData();
  // Keep the input in step with one inserted or removed point. An index out of
  // range, or a point the data source does not deliver, changes nothing and
  // answers false. The base changes nothing.
  virtual bool insertDataPointAtIndex(std::int64_t index);
  virtual bool removeDataPointAtIndex(std::int64_t index);
  // The index the chart fetched the indicator under from its data source; the
  // indicator asks for its points with it. -1 until fetched.
  std::int64_t dataSourceIndex() const { return dataSourceIndex_; }
  void setDataSourceIndex(std::int64_t index) { dataSourceIndex_ = index; }
  // Takes over the properties of the followed series; the base does nothing.
  virtual void setSeriesProperties();

  // ---- Segments ---------------------------------------------------------------------------
  std::vector<std::shared_ptr<KRTechnicalIndicatorSegment>>& segments() { return segments_; }
  std::vector<std::shared_ptr<KRTechnicalIndicatorSegment>>& histogramSegments() {
    return histogramSegments_;
  }
  // Builds the segments from the computed values; the base does nothing.
  virtual void createSegments();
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

  // Merges the smallest x distance into the chart's sideBySideMinWidth.
  virtual void updateMinDelta();

  // ---- Change dispatch --------------------------------------------------------------------
  virtual void willChangeValueForKey(std::string_view key);
  virtual void didChangeValueForKey(std::string_view key);
  void notifyObserverForKey(std::string_view key) override;
  // Only when bound to a series and transposed: the own axes swap orientation.
  virtual void setAxisOrientation();

 private:
  class SurfaceDelegate;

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
};

}  // namespace kr
