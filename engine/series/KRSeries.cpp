#include "engine/series/KRSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRCategoryAxis.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartColorModel.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/core/KRDataMarkerLabelStyle.h"
#include "engine/core/KRDataMarkerView.h"
#include "engine/core/KRDrawing.h"
#include "engine/core/KRFormatting.h"
#include "engine/core/KRGeometry.h"
#include "engine/series/KRChartSegment.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "platform/animation/Animation.h"
#include "platform/animation/TimingFunction.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Formatter.h"
#include "platform/graphics/Context.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace kr {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Counts above this are read as this many points (the count is a 32-bit number
// to the data source's protocol).
constexpr std::int64_t kMaxDataPointCount = std::numeric_limits<std::int32_t>::max();

bool isOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void prepareSurface(plat::ca::Layer& layer) {
  layer.setNeedsDisplayOnBoundsChange(true);
  layer.setContentsScale(plat::ui::Screen::main().scale());
  layer.setMasksToBounds(true);
}

}  // namespace

// ---- Creation -------------------------------------------------------------------------------

KRSeries::KRSeries()
    : colorModel_(std::make_shared<KRChartColorModel>(KRChartColorPalette::None)),
      dataMarker_(KRChartDataMarker::make({})),
      selectedDataPointColor_(plat::cg::Color::rgba(0.318, 0.247, 0.247, 1)),
      seriesRenderingSurface_(KRAnimationLayer::layer()),
      markerRenderingSurface_(plat::ca::Layer::layer()),
      markerRenderingView_(std::make_shared<KRDataMarkerView>()) {
  prepareSurface(*seriesRenderingSurface_);
  prepareSurface(*markerRenderingSurface_);
  markerRenderingView_->setClipsToBounds(true);
  markerRenderingView_->setUserInteractionEnabled(true);
}

KRSeries::~KRSeries() = default;

void KRSeries::ensureWired() const {
  if (wired_) return;
  auto self = const_cast<KRSeries*>(this)->weak_from_this();
  auto strong = self.lock();
  // Not owned by a shared pointer yet (inside a constructor): wire later.
  if (!strong) return;
  wired_ = true;
  colorModel_->setObserver(self);
  dataMarker_->setSeries(self);
  dataMarker_->setObserver(self);
  seriesRenderingSurface_->setDelegate(strong);
  markerRenderingSurface_->setDelegate(strong);
}

// ---- Chart ----------------------------------------------------------------------------------

void KRSeries::setChart(const std::shared_ptr<KRChartHost>& chart) {
  ensureWired();
  if (seriesRenderingSurface_->superlayer()) seriesRenderingSurface_->removeFromSuperlayer();
  if (markerRenderingSurface_->superlayer()) markerRenderingSurface_->removeFromSuperlayer();
  if (markerRenderingView_->superview()) markerRenderingView_->removeFromSuperview();
  // A series belongs to one chart: the chart it leaves for another lets it go, or
  // both would take its layers back on every layout.
  if (const auto previous = chart_.lock(); previous && chart && previous != chart) {
    chart_.reset();
    previous->seriesDidMoveToAnotherChart(*this);
  }
  chart_ = chart;
  if (!chart) return;
  chart->addSublayer(seriesRenderingSurface_);
  addBehaviorsForSwitches();
}

std::int64_t KRSeries::positionInChart() const {
  auto chart = chart_.lock();
  if (!chart) return -1;
  const std::size_t index = chart->indexOfSeries(this);
  return index == KRChartHost::kNotFound ? -1 : static_cast<std::int64_t>(index);
}

std::int64_t KRSeries::seriesIndexForDataSource() const {
  auto chart = chart_.lock();
  if (!chart) return -1;
  const std::int64_t index = chart->dataSourceIndexOfSeries(this);
  return index >= 0 ? index : positionInChart();
}

bool KRSeries::chartHasSelectionBehavior() const {
  auto chart = chart_.lock();
  return chart && chart->selectionBehavior() != nullptr;
}

void KRSeries::addBehaviorsForSwitches() {
  auto chart = chart_.lock();
  if (!chart) return;
  if (enableDataPointSelection_) chart->addSelectionBehaviorIfNone();
  if (enableTooltip_) chart->addTooltipBehaviorIfNone();
}

void KRSeries::requestChartLayoutAndDisplay() const {
  if (auto chart = chart_.lock()) chart->needsLayoutAndDisplay();
}

void KRSeries::dataMarkerStyleDidChange(bool markerOnly) {
  setRequiredSeriesRefresh(!markerOnly);
  setRequiredMarkerRefresh(true);
  if (markerOnly) {
    needsDisplay();
  } else {
    needsLayoutAndDisplay();
  }
}

void KRSeries::refreshIndicatorsSeriesProperties() const {
  if (auto chart = chart_.lock()) chart->refreshIndicatorsSeriesProperties();
}

// ---- Settings -------------------------------------------------------------------------------

void KRSeries::setColor(plat::cg::ColorRef color) {
  if (color_ == color) return;
  willChangeValueForKey(kColorKey);
  color_ = std::move(color);
  resetColorForSeries();
  didChangeValueForKey(kColorKey);
}

const std::shared_ptr<KRChartColorModel>& KRSeries::colorModel() const {
  ensureWired();
  return colorModel_;
}

void KRSeries::setLabel(std::optional<std::string> label) {
  if (label_ == label) return;
  willChangeValueForKey(kLabelKey);
  label_ = std::move(label);
  didChangeValueForKey(kLabelKey);
}

const std::shared_ptr<KRChartDataMarker>& KRSeries::dataMarker() const {
  ensureWired();
  return dataMarker_;
}

void KRSeries::setLegendIcon(KRLegendIconType icon) {
  if (legendIcon_ == icon) return;
  willChangeValueForKey(kLegendIconKey);
  legendIcon_ = icon;
  didChangeValueForKey(kLegendIconKey);
}

void KRSeries::setVisibleOnLegend(bool visible) {
  if (visibleOnLegend_ == visible) return;
  willChangeValueForKey(kVisibleOnLegendKey);
  visibleOnLegend_ = visible;
  didChangeValueForKey(kVisibleOnLegendKey);
}

void KRSeries::setVisible(bool visible) {
  if (visible_ == visible) return;
  willChangeValueForKey(kVisibleKey);
  visible_ = visible;
  notifyObserverForKey(kVisibleKey);
}

void KRSeries::setEnableTooltip(bool enable) {
  if (enableTooltip_ == enable) return;
  willChangeValueForKey(kEnableTooltipKey);
  enableTooltip_ = enable;
  didChangeValueForKey(kEnableTooltipKey);
}

void KRSeries::setEnableAnimation(bool enable) {
  enableAnimation_ = enable;
  needToAnimateSeries_ = enable;
  needToStopMarkerAnimation_ = enable;
}

void KRSeries::setAnimationDuration(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return;
  animationDuration_ = seconds;
}

void KRSeries::setAlpha(float alpha) {
  if (std::isnan(alpha) || alpha_ == alpha) return;
  willChangeValueForKey(kAlphaKey);
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
  didChangeValueForKey(kAlphaKey);
}

void KRSeries::setEnableDataPointSelection(bool enable) {
  if (enableDataPointSelection_ == enable) return;
  willChangeValueForKey(kEnableDataPointSelectionKey);
  enableDataPointSelection_ = enable;
  didChangeValueForKey(kEnableDataPointSelectionKey);
}

void KRSeries::setSelectedDataPointColor(plat::cg::ColorRef color) {
  if (selectedDataPointColor_ == color) return;
  willChangeValueForKey(kSelectedDataPointColorKey);
  selectedDataPointColor_ = std::move(color);
  didChangeValueForKey(kSelectedDataPointColorKey);
}

void KRSeries::setSelectedDataPointIndex(std::int64_t index) {
  if (selectedDataPointIndex_ == index) return;
  willChangeValueForKey(kSelectedDataPointIndexKey);
  previousSelectedDataPointIndex_ = selectedDataPointIndex_;
  selectedDataPointIndex_ = index;
  didChangeValueForKey(kSelectedDataPointIndexKey);
}

// ---- Data -----------------------------------------------------------------------------------

std::shared_ptr<KRChartDataPoint> KRSeries::dataPointAtIndex(std::int64_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= dataPoints_.size()) return nullptr;
  return dataPoints_[static_cast<std::size_t>(index)];
}

plat::ns::Value KRSeries::xValueObjectAtIndex(std::int64_t index) const {
  auto point = dataPointAtIndex(index);
  if (!point) return {};
  const Value& x = point->xValue();
  if (dataType_ == KRSeriesDataType::Date && x.isDate()) return Value::number(x.doubleValue());
  return x;
}

plat::ns::Value KRSeries::yValueObjectAtIndex(std::int64_t index) const {
  auto point = dataPointAtIndex(index);
  return point ? point->yValue() : Value();
}

bool KRSeries::isYValueMissingAtIndex(std::int64_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= yValues_.size()) return true;
  return std::isnan(yValues_[static_cast<std::size_t>(index)]);
}

bool KRSeries::isIndexed() const {
  // A category x axis makes every series on it indexed.
  if (dynamic_cast<const KRCategoryAxis*>(actualXAxis().get())) return true;
  if (dataPoints_.empty()) return false;
  return dataPoints_.front()->xValue().isString();
}

double KRSeries::xPositionAtIndex(std::int64_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= xValues_.size()) return kNaN;
  return isIndexed() ? static_cast<double>(index) : xValues_[static_cast<std::size_t>(index)];
}

KRSeriesDataType KRSeries::dataTypeOfXValue(const Value& x) {
  if (x.isDate()) return KRSeriesDataType::Date;
  if (x.isString()) return KRSeriesDataType::String;
  if (x.isNumber()) return KRSeriesDataType::Number;
  return KRSeriesDataType::Other;
}

double KRSeries::readX(const Value& x) const {
  bool sameKind = false;
  switch (dataType_) {
    case KRSeriesDataType::Number:
      sameKind = x.isNumber();
      break;
    case KRSeriesDataType::Date:
      sameKind = x.isDate();
      break;
    case KRSeriesDataType::String:
      sameKind = x.isString();
      break;
    case KRSeriesDataType::Other:
      sameKind = x.isObject();
      break;
  }
  if (!sameKind) return kNaN;
  const double value = x.doubleValue();
  return std::isfinite(value) ? value : kNaN;
}

double KRSeries::readY(const Value& y) {
  return plat::ns::isMissingNumber(y) ? kNaN : y.doubleValue();
}

void KRSeries::generatePoints() {
  xValues_.clear();
  yValues_.clear();
  if (dataPoints_.empty()) return;
  dataType_ = dataTypeOfXValue(dataPoints_.front()->xValue());
  if (dataType_ == KRSeriesDataType::Date) {
    generateDatePoints();
    return;
  }
  xValues_.reserve(dataPoints_.size());
  yValues_.reserve(dataPoints_.size());
  for (const auto& point : dataPoints_) {
    xValues_.push_back(readX(point->xValue()));
    yValues_.push_back(readY(point->yValue()));
  }
}

void KRSeries::generateDatePoints() {
  xValues_.clear();
  yValues_.clear();
  xValues_.reserve(dataPoints_.size());
  yValues_.reserve(dataPoints_.size());
  // readX keeps a date's seconds and reads any other kind as missing.
  for (const auto& point : dataPoints_) {
    xValues_.push_back(readX(point->xValue()));
    yValues_.push_back(readY(point->yValue()));
  }
}

// ---- Loading --------------------------------------------------------------------------------

void KRSeries::reloadData() {
  ensureWired();
  // The data source may drop the series while it answers.
  auto self = weak_from_this().lock();
  removeDataMarkerViewsFromSuperView();
  auto chart = chart_.lock();
  if (!chart) return;
  auto dataSource = chart->dataSource();
  if (!dataSource) return;

  xRange_.reset();
  yRange_.reset();
  auto xAxis = actualXAxis();
  auto yAxis = actualYAxis();
  if (xAxis && yAxis) {
    xAxis->setAssociatedAxis(yAxis);
    yAxis->setAssociatedAxis(xAxis);
  }
  if (dataPointsLoaded_) setSelectedDataPointIndex(-1);

  std::vector<std::shared_ptr<KRChartDataPoint>> points;
  const std::int64_t seriesIndex = seriesIndexForDataSource();
  const std::int64_t count = std::clamp<std::int64_t>(
      dataSource->chartNumberOfDataPointsForSeriesAtIndex(chart->hostChart(), seriesIndex), 0,
      kMaxDataPointCount);
  if (dataSource->respondsTo(KRChartDataSource::kChartDataPointsForSeriesAtIndex)) {
    if (auto array = dataSource->chartDataPointsForSeriesAtIndex(chart->hostChart(), seriesIndex)) {
      points.reserve(array->count());
      for (std::size_t i = 0; i < array->count(); ++i) {
        if (auto point = array->objectAtIndex(i).objectAs<KRChartDataPoint>()) {
          points.push_back(std::move(point));
        }
      }
    }
  } else {
    points.reserve(static_cast<std::size_t>(std::min<std::int64_t>(count, 1 << 20)));
    for (std::int64_t i = 0; i < count; ++i) {
      if (auto point = dataSource->chartDataPointAtIndexForSeriesAtIndex(chart->hostChart(), i,
                                                                         seriesIndex)) {
        points.push_back(std::move(point));
      }
    }
  }
  dataPoints_ = std::move(points);
  dataPointsLoaded_ = true;

  clearSegments();
  generatePoints();
  if (!dataPoints_.empty()) {
    needToUpdateRange_ = true;
    needToCreateSegments_ = true;
    if (enableAnimation_) {
      needToAnimateSeries_ = true;
      needToStopMarkerAnimation_ = true;
    }
  }
  if (kindTraits().accumulation) chart->setRequiredLegendRefresh(true);
  chart->hostView().setNeedsLayout();
  needsDisplay();
}

bool KRSeries::insertDataPointAtIndex(std::int64_t index) {
  auto self = weak_from_this().lock();
  auto chart = chart_.lock();
  if (!chart) return false;
  auto dataSource = chart->dataSource();
  if (!dataSource) return false;
  if (index < 0 || static_cast<std::size_t>(index) > dataPoints_.size()) return false;
  auto point = dataSource->chartDataPointAtIndexForSeriesAtIndex(chart->hostChart(), index,
                                                                 seriesIndexForDataSource());
  // The answer may have changed the series (a reload); check the index again.
  if (!point || static_cast<std::size_t>(index) > dataPoints_.size()) return false;

  const auto at = static_cast<std::size_t>(index);
  dataPoints_.insert(dataPoints_.begin() + static_cast<std::ptrdiff_t>(at), point);
  dataPointsLoaded_ = true;
  const KRSeriesDataType previousType = dataType_;
  dataType_ = dataTypeOfXValue(dataPoints_.front()->xValue());
  if (dataType_ != previousType) {
    // Every x is read again by the new kind.
    xValues_.insert(xValues_.begin() + static_cast<std::ptrdiff_t>(at), kNaN);
    for (std::size_t i = 0; i < dataPoints_.size(); ++i) {
      xValues_[i] = readX(dataPoints_[i]->xValue());
    }
  } else {
    xValues_.insert(xValues_.begin() + static_cast<std::ptrdiff_t>(at), readX(point->xValue()));
  }
  yValues_.insert(yValues_.begin() + static_cast<std::ptrdiff_t>(at), readY(point->yValue()));
  insertSegmentForDataPointAtIndex(index);
  afterPointChange();
  return true;
}

bool KRSeries::removeDataPointAtIndex(std::int64_t index) {
  auto self = weak_from_this().lock();
  auto chart = chart_.lock();
  if (!chart || !chart->dataSource()) return false;
  if (index < 0 || static_cast<std::size_t>(index) >= dataPoints_.size()) return false;
  const auto at = static_cast<std::ptrdiff_t>(index);
  dataPoints_.erase(dataPoints_.begin() + at);
  xValues_.erase(xValues_.begin() + at);
  yValues_.erase(yValues_.begin() + at);
  removeSegmentForDataPointAtIndex(index);
  afterPointChange();
  return true;
}

void KRSeries::afterPointChange() {
  needToUpdateRange_ = true;
  const KRSeriesKindTraits traits = kindTraits();
  auto chart = chart_.lock();
  if (chart && traits.accumulation) chart->setRequiredLegendRefresh(true);
  if (chart) chart->hostView().setNeedsLayout();
  needsDisplay();
  if (traits.cartesian) {
    requiredAutoScrollingDeltaRefresh_ = true;
    for (const auto& axis : {actualXAxis(), actualYAxis()}) {
      if (axis && !axis->isTouchDown()) axis->setIsScrolling(false);
    }
  }
}

// ---- Ranges and geometry --------------------------------------------------------------------

void KRSeries::updateRange() {
  if (!xValues_.empty()) {
    bool seeded = false;
    for (double x : xValues_) {
      if (std::isnan(x)) continue;
      if (!seeded) {
        minX_ = maxX_ = x;
        seeded = true;
      } else if (x > maxX_) {
        maxX_ = x;
      } else if (x < minX_) {
        minX_ = x;
      }
    }
    seeded = false;
    for (double y : yValues_) {
      if (std::isnan(y)) continue;
      const double value = static_cast<float>(y);
      if (!seeded) {
        minY_ = maxY_ = value;
        seeded = true;
      } else if (value > maxY_) {
        maxY_ = value;
      } else if (value < minY_) {
        minY_ = value;
      }
    }
  }
  xRange_ = KRDoubleRange(minX_, maxX_);
  yRange_ = KRDoubleRange(minY_, maxY_);
}

double KRSeriesFloatY(double y) {
  const float f = static_cast<float>(y);
  return std::isfinite(f) ? static_cast<double>(f) : std::nan("");
}

void KRSeries::computeSeededExtremes() {
  minX_ = minY_ = KRDoubleRange::kUnsetEnd;
  maxX_ = maxY_ = KRDoubleRange::kUnsetStart;
  bool foundX = false;
  if (isIndexed()) {
    if (!dataPoints_.empty()) {
      minX_ = 0;
      maxX_ = static_cast<double>(dataPoints_.size() - 1);
      foundX = true;
    }
  } else {
    // Not seeded: x values all below 0 (dates before 1970) end at the largest
    // of them, not just above 0.
    for (double x : xValues_) {
      if (!std::isfinite(x)) continue;
      if (!foundX || x > maxX_) maxX_ = x;
      if (!foundX || x < minX_) minX_ = x;
      foundX = true;
    }
  }
  bool foundY = false;
  for (double value : yValues_) {
    const double y = KRSeriesFloatY(value);
    if (std::isnan(y)) continue;
    if (y > maxY_) maxY_ = y;
    if (y < minY_) minY_ = y;
    foundY = true;
  }
  xRangeHoldsValues_ = foundX;
  yRangeHoldsValues_ = foundY;
}

std::shared_ptr<KRAxis> KRSeries::actualXAxis() const {
  return nullptr;
}

std::shared_ptr<KRAxis> KRSeries::actualYAxis() const {
  return nullptr;
}

plat::cg::Point KRSeries::transformVisiblePointForXValueAndYValue(double x, double y) const {
  (void)x;
  (void)y;
  return {};
}

void KRSeries::positionsAtIndexWithXAndY(std::int64_t index, double& x, double& y) const {
  if (index < 0 || static_cast<std::size_t>(index) >= yValues_.size()) {
    x = kNaN;
    y = kNaN;
    return;
  }
  x = xPositionAtIndex(index);
  y = static_cast<float>(yValues_[static_cast<std::size_t>(index)]);
}

double KRSeries::calculateSideBySideWithSbsValueWithXValue(double offset, const Value& x) const {
  return x.doubleValue() + offset;
}

// ---- Layers ---------------------------------------------------------------------------------

void KRSeries::setLayerFrame(const plat::cg::Rect& frame) {
  if (!frame.isFinite()) return;
  if (frame == seriesRenderingSurface_->frame()) return;
  layerFrame_ = frame;
  markerRenderingView_->setFrame(frame);
  KRSetLayerFrameWithoutAnimation(*seriesRenderingSurface_, frame);
  KRSetLayerFrameWithoutAnimation(*markerRenderingSurface_, frame);
  if (needToStopMarkerAnimation_) {
    addMarkerAnimation();
  } else {
    stopAnimation();
  }
}

const std::shared_ptr<KRAnimationLayer>& KRSeries::seriesRenderingSurface() const {
  ensureWired();
  return seriesRenderingSurface_;
}

const std::shared_ptr<plat::ca::Layer>& KRSeries::markerRenderingSurface() const {
  ensureWired();
  return markerRenderingSurface_;
}

const std::shared_ptr<KRDataMarkerView>& KRSeries::markerRenderingView() const {
  ensureWired();
  return markerRenderingView_;
}

void KRSeries::setMarkerRenderingView(std::shared_ptr<KRDataMarkerView> view) {
  if (!view) return;
  markerRenderingView_ = std::move(view);
}

void KRSeries::removeLayers() {
  seriesRenderingSurface_->removeFromSuperlayer();
  markerRenderingSurface_->removeFromSuperlayer();
  markerRenderingView_->removeFromSuperview();
}

void KRSeries::removeDataMarkerViewsFromSuperView() {
  const auto subviews = markerRenderingView_->subviews();
  for (const auto& view : subviews)
    view->removeFromSuperview();
}

// ---- Segments -------------------------------------------------------------------------------

void KRSeries::clearSegments() {
  for (const auto& segment : segments_) {
    if (segment) segment->dropAnimationLayer();
  }
  dropSegmentsAnimationLayer();
  segments_.clear();
}

void KRSeries::createSegments() {}

std::shared_ptr<KRChartSegment> KRSeries::createSegmentInstance() {
  return std::make_shared<KRChartSegment>();
}

void KRSeries::removeSegmentForDataPointAtIndex(std::int64_t index) {
  (void)index;
  needToCreateSegments_ = true;
  stopAnimation();
}

void KRSeries::insertSegmentForDataPointAtIndex(std::int64_t index) {
  (void)index;
  needToCreateSegments_ = true;
  stopAnimation();
}

// ---- Animation ------------------------------------------------------------------------------

bool KRSeries::canAnimate() const {
  return enableAnimation_ && needToAnimateSeries_;
}

void KRSeries::animate() {
  for (const auto& segment : segments_) {
    segment->setEnableAnimation(true);
    segment->setAnimationDuration(animationDuration_);
  }
  needToAnimateSeries_ = true;
  needToStopMarkerAnimation_ = true;
  addMarkerAnimation();
  needsDisplay();
}

void KRSeries::stopAnimation() {
  for (const auto& segment : segments_)
    segment->dropAnimationLayer();
  dropSegmentsAnimationLayer();
  needToAnimateSeries_ = false;
  needToStopMarkerAnimation_ = false;
  removeMarkerAnimation();
}

void KRSeries::addMarkerAnimation() {
  if (markerRenderingSurface_->animationForKey(kMarkerAnimationKey)) return;
  auto fade = plat::ca::BasicAnimation::animationWithKeyPath(std::string(kMarkerAnimationKey));
  fade->setFromValue(-1.5);
  fade->setToValue(1.0);
  fade->setTimingFunction(plat::ca::TimingFunction::easeIn());
  fade->setDuration(3);
  fade->setSpeed(2);
  fade->setRemovedOnCompletion(false);
  fade->setFillMode(plat::ca::FillMode::Both);
  markerRenderingSurface_->addAnimation(fade, std::string(kMarkerAnimationKey));
}

void KRSeries::removeMarkerAnimation() {
  markerRenderingSurface_->removeAllAnimations();
}

std::shared_ptr<plat::ca::Animation> KRSeries::animationForSegment(KRChartSegment& segment) {
  (void)segment;
  return nullptr;
}

std::shared_ptr<plat::ca::Animation> KRSeries::animationForSegmentsLayer(plat::ca::Layer& layer) {
  (void)layer;
  return nullptr;
}

// Hands the stop of the segments' one animation to the series, unless the series has attached
// another one or dropped the layer since.
class KRSeries::SegmentsAnimationStopForwarder : public plat::ca::AnimationDelegate {
 public:
  SegmentsAnimationStopForwarder(std::weak_ptr<KRSeries> series, std::uint64_t generation)
      : series_(std::move(series)), generation_(generation) {}

  void animationDidStop(plat::ca::Animation& animation, bool finished) override {
    (void)animation;
    (void)finished;
    auto series = series_.lock();
    if (!series || series->segmentsAnimationGeneration_ != generation_) return;
    series->segmentsAnimationDidStop();
  }

 private:
  std::weak_ptr<KRSeries> series_;
  std::uint64_t generation_;
};

bool KRSeries::attachSegmentsAnimationLayer() {
  if (!animatesSegmentsInOneLayer()) return false;
  const bool animating = std::any_of(segments_.begin(), segments_.end(), [](const auto& segment) {
    return segment && !segment->isEmpty() && segment->enableAnimation();
  });
  if (!animating) return false;
  // A redraw while the animation runs starts it again, as it does for a layer per segment.
  dropSegmentsAnimationLayer();
  auto layer = plat::ca::Layer::layer();
  KRSetLayerFrameWithoutAnimation(*layer, seriesRenderingSurface_->bounds());
  layer->setMasksToBounds(true);
  layer->setContentsScale(plat::ui::Screen::main().scale());
  layer->setDelegate(std::static_pointer_cast<plat::ca::LayerDelegate>(shared_from_this()));
  auto animation = animationForSegmentsLayer(*layer);
  if (!animation) {
    for (const auto& segment : segments_) {
      if (segment) segment->setEnableAnimation(false);
    }
    return false;
  }
  animation->setDelegate(std::make_shared<SegmentsAnimationStopForwarder>(
      weak_from_this(), ++segmentsAnimationGeneration_));
  layer->addAnimation(animation);
  segmentsAnimationLayer_ = layer;
  seriesRenderingSurface_->addSublayer(layer);
  layer->setNeedsDisplay();
  return true;
}

void KRSeries::dropSegmentsAnimationLayer() {
  if (!segmentsAnimationLayer_) return;
  ++segmentsAnimationGeneration_;
  const auto layer = std::move(segmentsAnimationLayer_);
  segmentsAnimationLayer_.reset();
  layer->removeFromSuperlayer();
}

void KRSeries::segmentsAnimationDidStop() {
  for (const auto& segment : segments_) {
    if (segment) segment->setEnableAnimation(false);
  }
  needToStopMarkerAnimation_ = false;
  needToAnimateSeries_ = false;
  // At its end the layer shows every segment as the series layer would draw it: it stays as the
  // series' picture until the series layer draws again, so that a long series is not drawn a
  // second time when its entry animation ends.
  ++segmentsAnimationGeneration_;
  if (segmentsAnimationLayer_) segmentsAnimationLayer_->removeAllAnimations();
  markerRenderingSurface_->setNeedsDisplay();
}

// ---- Drawing --------------------------------------------------------------------------------

void KRSeries::drawLayerInContext(plat::ca::Layer& layer, plat::cg::Context& context) {
  if (&layer == seriesRenderingSurface_.get()) {
    if (!attachSegmentsAnimationLayer()) {
      dropSegmentsAnimationLayer();
      drawInContext(context);
    }
    return;
  }
  if (&layer == segmentsAnimationLayer_.get()) {
    drawingSegmentsAnimationLayer_ = true;
    drawInContext(context);
    drawingSegmentsAnimationLayer_ = false;
    return;
  }
  if (needToStopMarkerAnimation_) return;
  if (!dataMarker_->showLabel()) removeDataMarkerViewsFromSuperView();
  if (!dataMarker_->showMarker() && !dataMarker_->showLabel()) return;
  drawMarkerAndLabelInContext(context);
}

void KRSeries::clipSegmentsInContext(plat::cg::Context& context) const {
  (void)context;
}

void KRSeries::drawInContext(plat::cg::Context& context) {
  context.save();
  clipSegmentsInContext(context);
  for (const auto& segment : segments_)
    segment->drawSegmentInContext(context);
  context.restore();
}

void KRSeries::needsDisplay() {
  seriesRenderingSurface_->setNeedsDisplay();
  markerRenderingSurface_->setNeedsDisplay();
}

void KRSeries::needsLayout() {
  auto chart = chart_.lock();
  if (requiredSeriesRefresh_ || (chart && chart->requiredSeriesRefresh())) {
    seriesRenderingSurface_->setNeedsDisplay();
  }
  if (requiredMarkerRefresh_) markerRenderingSurface_->setNeedsDisplay();
}

// ---- Colours --------------------------------------------------------------------------------

void KRSeries::resetColorForSeries() {
  const bool reversed = kindTraits().reversedSegments;
  const auto count = static_cast<std::int64_t>(segments_.size());
  for (std::int64_t k = 0; k < count; ++k) {
    const std::int64_t position = reversed ? count - 1 - k : k;
    segments_[static_cast<std::size_t>(k)]->setColor(colorForSegmentIndex(position));
  }
}

plat::cg::ColorRef KRSeries::colorForSegmentIndex(std::int64_t index) const {
  if (enableDataPointSelection_ && segments_.size() == dataPoints_.size()) {
    const KRSeriesKindTraits traits = kindTraits();
    if (traits.reversedSegments) {
      if (index == static_cast<std::int64_t>(segments_.size()) - 1 - selectedDataPointIndex_) {
        return selectedDataPointColor_;
      }
    } else if (!traits.polarRadar && index == selectedDataPointIndex_) {
      return selectedDataPointColor_;
    }
  }
  return colorForLegendIcon(index);
}

plat::cg::ColorRef KRSeries::colorForLegendIcon(std::int64_t index) const {
  if (color_) return color_;
  if (auto color = colorModel_->colorForIndex(index)) return color;
  auto chart = chart_.lock();
  if (!chart || !chart->colorModel()) return nullptr;
  return chart->colorModel()->colorForIndex(positionInChart());
}

// ---- Hit tests ------------------------------------------------------------------------------

std::int64_t KRSeries::dataPointIndexAtPoint(plat::cg::Point location) {
  const plat::cg::Point local(location.x - layerFrame_.origin.x, location.y - layerFrame_.origin.y);
  for (const auto& segment : segments_) {
    if (segment->isEmpty()) continue;
    const std::int64_t index = segment->hitTest(local);
    if (index >= 0) return index;
  }
  return static_cast<std::int64_t>(dataPoints_.size()) + 1;
}

bool KRSeries::isSeriesContainsPoint(plat::cg::Point location) {
  if (dataPoints_.empty()) return false;
  tooltipDataPointIndex_ = dataPointIndexAtPoint(location);
  return tooltipDataPointIndex_ >= 0 &&
         tooltipDataPointIndex_ < static_cast<std::int64_t>(dataPoints_.size());
}

std::optional<std::string> KRSeries::tooltipLabelAtDataPointLabelFormatter(
    const KRChartDataPoint& point, const std::shared_ptr<plat::ns::Formatter>& formatter) const {
  const Value& y = point.yValue();
  if (y.isNull() || y.isNil()) return std::nullopt;
  if (formatter) return formatter->stringFromNumber(y.doubleValue());
  return y.stringValue();
}

// ---- Change handling ------------------------------------------------------------------------

void KRSeries::willChangeValueForKey(std::string_view key) {
  (void)key;
}

void KRSeries::didChangeValueForKey(std::string_view key) {
  notifyObserverForKey(key);
}

void KRSeries::notifyObserverForKey(std::string_view key) {
  // The chart may drop the series while it handles a request.
  auto self = weak_from_this().lock();
  auto chart = chart_.lock();

  if (isOneOf(key, {kBorderColorKey, kBorderWidthKey, kBullFillColorKey, kBearFillColorKey})) {
    requiredSeriesRefresh_ = true;
    resetColorForSeries();
    needsDisplay();
  } else if (key == kAlphaKey) {
    for (const auto& segment : segments_)
      segment->setAlpha(alpha_);
    requiredSeriesRefresh_ = true;
    needsDisplay();
  } else if (isOneOf(key, {kColorKey, KRChartColorModel::kPaletteKey,
                           KRChartColorModel::kCustomColorsKey})) {
    requiredSeriesRefresh_ = true;
    resetColorForSeries();
    needsDisplay();
    requestChartLayoutAndDisplay();
    if (chart) chart->setRequiredLegendRefresh(true);
  } else if (isOneOf(key, {kIsTransposedKey, kXAxisKey, kYAxisKey})) {
    requiredSeriesRefresh_ = true;
    requiredMarkerRefresh_ = true;
    needsDisplay();
    requestChartLayoutAndDisplay();
    refreshIndicatorsSeriesProperties();
  } else if (key == kVisibleKey) {
    requiredMarkerRefresh_ = true;
    requiredSeriesRefresh_ = true;
    if (chart) chart->setRequiredAxisRefresh(true);
    stopAnimation();
    needsDisplay();
    requestChartLayoutAndDisplay();
    refreshIndicatorsSeriesProperties();
  } else if (isOneOf(key, {kLabelKey, kLegendIconKey, kVisibleOnLegendKey})) {
    requiredMarkerRefresh_ = true;
    requiredSeriesRefresh_ = true;
    if (chart) chart->setRequiredAxisRefresh(true);
    needsDisplay();
    if (chart) chart->setRequiredLegendRefresh(true);
    requestChartLayoutAndDisplay();
  } else if (isOneOf(key, {kExplodeAllKey, kExplodeRadiusKey, kDataMarkerPositionKey,
                           kExplodeIndexKey})) {
    requiredMarkerRefresh_ = true;
    requiredSeriesRefresh_ = true;
    stopAnimation();
    needsDisplay();
    requestChartLayoutAndDisplay();
  } else if (isOneOf(key, {kStartAngleKey, kCircularCoefficientKey, kLabelPositionKey,
                           kDoughnutCoefficientKey, kConnectorLineTypeKey})) {
    requiredMarkerRefresh_ = true;
    requiredSeriesRefresh_ = true;
    stopAnimation();
    needsDisplay();
  } else if (isOneOf(key,
                     {KRChartDataMarker::kConnectorLineStyleKey, KRChartDataMarker::kMarkerTypeKey,
                      KRChartDataMarker::kMarkerWidthKey, KRChartDataMarker::kMarkerHeightKey,
                      KRChartDataMarker::kLabelStyleKey, KRChartDataMarker::kShowLabelKey,
                      KRChartDataMarker::kShowMarkerKey, KRChartDataMarker::kLabelContentKey})) {
    requiredSeriesRefresh_ = true;
    requiredMarkerRefresh_ = true;
    needsLayoutAndDisplay();
  } else if (isOneOf(key, {KRChartDataMarker::kMarkerBorderColorKey,
                           KRChartDataMarker::kMarkerBorderWidthKey,
                           KRChartDataMarker::kUseSeriesPaletteKey,
                           KRChartDataMarker::kMarkerColorKey})) {
    requiredSeriesRefresh_ = false;
    requiredMarkerRefresh_ = true;
    needsDisplay();
  } else if (key == kSelectedDataPointColorKey) {
    if (chartHasSelectionBehavior()) willRaiseSelectionEvent_ = true;
    updateOnSelection();
  } else if (key == kEnableDataPointSelectionKey) {
    addBehaviorsForSwitches();
    updateOnSelection();
  } else if (key == kEnableTooltipKey) {
    addBehaviorsForSwitches();
  } else if (key == kSelectedDataPointIndexKey) {
    stopAnimation();
    updateOnSelection();
  } else if (key == kExplodeOnTouchKey) {
    if (chart) {
      if (explodeOnTouch()) {
        chart->addExplodeGesture();
      } else {
        chart->removeExplodeGesture();
      }
    }
  } else if (key == kSeriesNameKey) {
    if (chart) chart->reloadIndicatorsForSeriesName();
  } else {
    requestChartLayoutAndDisplay();
  }
}

void KRSeries::updateOnSelection() {
  if (!chartHasSelectionBehavior()) return;
  auto chart = chart_.lock();
  requiredSeriesRefresh_ = true;
  requiredMarkerRefresh_ = true;
  resetColorForSeries();
  needsDisplay();
  chart->needsLayoutAndDisplay();
  if (kindTraits().accumulation) chart->setRequiredLegendRefresh(true);
  if (willRaiseSelectionEvent_) {
    willRaiseSelectionEvent_ = false;
    return;
  }
  chart->seriesDidRaiseSelection(*this, selectedDataPointIndex_, previousSelectedDataPointIndex_);
}

// ---- Data-marker labels ---------------------------------------------------------------------

double KRSeries::calculateDataMarkerLabelPositionAtIndex(std::int64_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= yValues_.size()) return kNaN;
  return yValues_[static_cast<std::size_t>(index)];
}

float KRSeries::sumOfYValues() const {
  float sum = 0;
  for (double y : yValues_) {
    if (std::isnan(y)) continue;
    const auto value = static_cast<float>(y);
    if (value > 0) sum += value;
  }
  return sum;
}

double KRSeries::labelContentAtValueWithTotalValue(double value, double total) const {
  if (dataMarker_->labelContent() != KRDataMarkerLabelContent::Percentage) return value;
  const float share =
      std::floor(static_cast<float>(value) / static_cast<float>(total) * 100.0f * 100.0f + 0.5f) /
      100.0f;
  return std::isfinite(share) ? share : kNaN;
}

std::string KRSeries::formattedDataMarkerLabel(const std::string& text) const {
  if (dataMarker_->labelContent() == KRDataMarkerLabelContent::Percentage) return text + "%";
  return text;
}

std::string KRSeries::dataMarkerLabelText(double value, double total) const {
  const double content = labelContentAtValueWithTotalValue(value, total);
  if (!std::isfinite(content)) return {};
  const auto& style = dataMarker_->labelStyle();
  const auto& formatter = style ? style->labelFormatter() : nullptr;
  return formattedDataMarkerLabel(formatter
                                      ? formatter->stringFromNumber(content).value_or(std::string())
                                      : plat::ns::numberText(content));
}

std::pair<plat::cg::ColorRef, plat::cg::ColorRef> KRSeries::dataMarkerLabelBackground(
    const plat::cg::ColorRef& pointColor) const {
  const auto& style = dataMarker_->labelStyle();
  plat::cg::ColorRef fill = style ? style->backgroundColor() : nullptr;
  plat::cg::ColorRef border = style ? style->borderColor() : nullptr;
  const bool palette = dataMarker_->useSeriesPalette();
  if (fill || border || palette) {
    if (!fill) fill = palette ? pointColor : plat::cg::Color::clearColor();
    if (!border) border = plat::cg::Color::clearColor();
  }
  return {fill, border};
}

KRSeries::DataMarkerLabelCallbacks KRSeries::dataMarkerLabelCallbacks() const {
  DataMarkerLabelCallbacks callbacks;
  callbacks.chart = chart_.lock();
  callbacks.delegate = callbacks.chart ? callbacks.chart->delegate() : nullptr;
  const auto& delegate = callbacks.delegate;
  if (!delegate) return callbacks;
  callbacks.view =
      delegate->respondsTo(KRChartDelegate::kChartViewForDataMarkerLabelAtDataPointIndexInSeries);
  callbacks.textInSeries = delegate->respondsTo(
      KRChartDelegate::kChartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries);
  callbacks.text =
      delegate->respondsTo(KRChartDelegate::kChartFormattedDataMarkerLabelForLabelDataPointAtIndex);
  return callbacks;
}

std::shared_ptr<plat::ui::View> KRSeries::dataMarkerLabelView(
    const DataMarkerLabelCallbacks& callbacks, const std::string& text, std::int64_t index) {
  if (!callbacks.view) return nullptr;
  return callbacks.delegate->chartViewForDataMarkerLabelAtDataPointIndexInSeries(
      callbacks.chart->hostChart(), text, index, *this);
}

std::string KRSeries::dataMarkerLabelDelegateText(const DataMarkerLabelCallbacks& callbacks,
                                                  std::string text, std::int64_t index) {
  if (callbacks.textInSeries) {
    return callbacks.delegate->chartFormattedDataMarkerLabelForLabelDataPointAtIndexInSeries(
        callbacks.chart->hostChart(), text, index, *this);
  }
  if (callbacks.text) {
    return callbacks.delegate->chartFormattedDataMarkerLabelForLabelDataPointAtIndex(
        callbacks.chart->hostChart(), text, index);
  }
  return text;
}

plat::cg::Point KRSeries::calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
    double x, double y, std::int64_t index, plat::cg::Size size, float angle) {
  (void)index;
  (void)size;
  const auto& connector = dataMarker_->connectorLineStyle();
  const double height = connector ? connector->connectorHeight() : 0.0;
  return {x + height * std::cos(angle), y + height * std::sin(angle)};
}

plat::cg::Point KRSeries::setConnectorLineAutoPositionWithXY(double x, double y) const {
  const double width = layerFrame_.size.width;
  const double height = layerFrame_.size.height;
  return {std::clamp(x, 0.0, std::max(width, 0.0)), std::clamp(y, 0.0, std::max(height, 0.0))};
}

plat::cg::Point KRSeries::calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t index, plat::cg::Size size) {
  (void)index;
  (void)size;
  return {x, y};
}

plat::cg::Point KRSeries::calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(
    double x, double y, std::int64_t index, plat::cg::Size size) {
  (void)index;
  (void)size;
  return {x, y};
}

bool KRSeries::isTopWithLabelIndex(std::int64_t index) const {
  const auto count = static_cast<std::int64_t>(yValues_.size());
  if (count < 2 || index < 0 || index >= count) return false;
  const auto at = [this](std::int64_t i) { return yValues_[static_cast<std::size_t>(i)]; };
  const double y = at(index);
  if (index == 0) {
    const double next = at(1);
    return std::isnan(next) || y > next;
  }
  if (index == count - 1) {
    const double previous = at(index - 1);
    return std::isnan(previous) || y > previous;
  }
  const double previous = at(index - 1);
  const double next = at(index + 1);
  const bool previousMissing = std::isnan(previous);
  const bool nextMissing = std::isnan(next);
  if (previousMissing && nextMissing) return true;
  if (previousMissing) return y >= next;
  if (nextMissing) return y >= previous;
  return y > (previous + next) / 2;
}

plat::cg::Rect KRSeries::alignLabelPositionWithCenterXCenterYLabelIndexLabelSize(
    double cx, double cy, std::int64_t index, plat::cg::Size size) {
  const auto& style = dataMarker_->labelStyle();
  const auto& connector = dataMarker_->connectorLineStyle();
  const double connectorHeight = connector ? connector->connectorHeight() : 0.0;
  const double pad = (connectorHeight <= 0 && style) ? style->labelPadding() : 0.0;
  double mV = 0;
  double mH = 0;
  double b = 0;
  if (!isCustomView_ && style) {
    mV = (style->margin().top + style->margin().bottom) / 2;
    mH = (style->margin().left + style->margin().right) / 2;
    b = style->borderWidth() / 2.0;
  }
  const double w = size.width;
  const double h = size.height;
  const double t = index >= 0 && static_cast<std::size_t>(index) < yValues_.size()
                       ? yValues_[static_cast<std::size_t>(index)]
                       : kNaN;
  const int angle = style ? style->angle() : 0;
  const plat::cg::Size rotated = KRRotatedSize(w, h, angle);

  const double centredX = cx - w / 2;
  const double centredY = cy - h / 2;
  const double above = cy - h - b - mV - pad;
  const double below = cy + b + mV + pad;
  const double left = cx - w - b - mH - pad;
  const double right = cx + b + mH + pad;

  const KRSeriesKindTraits traits = kindTraits();
  const bool transposed = isActualTransposed();
  const auto position = style ? style->labelPosition() : KRDataMarkerLabelPosition::Auto;
  double x = cx;
  double y = cy;

  const auto placeOuter = [&] {
    if (traits.lineFamily) {
      const bool top = isTopWithLabelIndex(index);
      isInner_ = !top;
      if (!transposed) {
        x = centredX;
        y = top ? above : below;
      } else {
        y = centredY;
        x = top ? right : left;
      }
    } else {
      const plat::cg::Point origin =
          calculateDataMarkerOuterPositionWithCenterXCenterYLabelIndexLabelSize(cx, cy, index,
                                                                                size);
      x = origin.x;
      y = origin.y;
      isInner_ = t < 0;
    }
  };
  const auto placeInnerHook = [&] {
    const plat::cg::Point origin =
        calculateDataMarkerInnerPositionWithCenterXCenterYLabelIndexLabelSize(cx, cy, index, size);
    x = origin.x;
    y = origin.y;
    isInner_ = t >= 0;
  };

  switch (position) {
    case KRDataMarkerLabelPosition::Center:
      isCenter_ = true;
      return {centredX, centredY, w, h};
    case KRDataMarkerLabelPosition::Inner:
      if (traits.lineFamily) {
        const bool top = isTopWithLabelIndex(index);
        isInner_ = top;
        if (!transposed) {
          x = centredX;
          y = top ? below : above;
        } else {
          y = centredY;
          x = top ? left : right;
        }
      } else {
        placeInnerHook();
      }
      return {x, y, w, h};
    case KRDataMarkerLabelPosition::Auto:
      break;
    default:  // Outer, and any value outside the enumeration.
      placeOuter();
      return {x, y, w, h};
  }

  if (traits.stackedAutoLabel) {
    placeInnerHook();
  } else if (traits.centredAutoLabel) {
    x = centredX;
    y = centredY;
    isCenter_ = true;
  } else {
    placeOuter();
  }
  if (traits.pie) return {x, y, w, h};

  const double layerWidth = layerFrame_.size.width;
  const double layerHeight = layerFrame_.size.height;
  if (traits.column || traits.bar) {
    const bool horizontal = transposed;
    const double dh = static_cast<float>(rotated.height - h);
    const double dw = static_cast<float>((rotated.width - w) / 2);
    if (!horizontal &&
        (y - b - mV - pad / 2 - dh < 0 || y + h + b + mV + pad / 2 + dh > layerHeight)) {
      placeInnerHook();
    }
    if (horizontal &&
        (x - b - mH - pad / 2 - dw < 0 || x + w + b + mH + pad / 2 + dw > layerWidth)) {
      placeInnerHook();
    }
  }
  if (y - b - mV < 0) {
    y = pad + b + mV;
    if (connectorHeight <= 0) y += traits.scatterHeight / 2;
    isInner_ = true;
  } else if (y + h + b + mV > layerHeight) {
    y = layerHeight - h - b - mV - pad;
  }
  if (x - b - mH < 0) {
    x = pad + b + mH;
  } else if (x + w + b + mH > layerWidth) {
    x = layerWidth - w - b - mH - pad;
  }
  return {x, y, w, h};
}

void KRSeries::
    rotateDataMarkerLabelWithContextHorizontalDifferenceVerticalDifferenceLabelRectAndLabelSize(
        plat::cg::Context& context, double dx, double dy, const plat::cg::Rect& labelRect,
        plat::cg::Size labelSize) {
  const auto& style = dataMarker_->labelStyle();
  const int angle = style ? style->angle() : 0;
  const double centreX = labelRect.origin.x + labelSize.width / 2;
  const double centreY = labelRect.origin.y + labelSize.height / 2;
  if (isActualTransposed()) {
    context.translateCTM(centreX + dx, centreY);
  } else {
    context.translateCTM(centreX, centreY + dy);
  }
  context.rotateCTM(KRDegreesToRadians(angle));
  context.translateCTM(-centreX, -centreY);
}

void KRSeries::drawMarkerInContextWithCenterXAndCenterYForIndex(plat::cg::Context& context,
                                                                double x, double y,
                                                                std::int64_t index) {
  (void)index;
  dataMarker_->drawMarkerInContextWithCenterXAndCenterY(context, x, y);
}

void KRSeries::drawLabelInContextWithCenterXAndCenterYForIndex(const std::string& text,
                                                               plat::cg::Context& context, double x,
                                                               double y, std::int64_t index) {
  (void)index;
  dataMarker_->drawLabelInContextWithXAndY(text, context, x, y);
}

void KRSeries::drawConnectorLineInContextWithX1Y1X2Y2LineColorForIndex(
    plat::cg::Context& context, double x1, double y1, double x2, double y2,
    const plat::cg::ColorRef& lineColor, std::int64_t index) {
  (void)index;
  dataMarker_->drawConnectorLineInContextWithX1Y1X2Y2LineColor(context, x1, y1, x2, y2, lineColor);
}

void KRSeries::drawMarkerAndLabelInContext(plat::cg::Context& context) {
  auto self = weak_from_this().lock();
  KRCurrentContextScope currentContext(context);
  isCustomView_ = false;
  removeDataMarkerViewsFromSuperView();

  const auto marker = dataMarker_;
  const auto style = marker->labelStyle();
  const auto connector = marker->connectorLineStyle();
  const bool percentage = marker->labelContent() == KRDataMarkerLabelContent::Percentage;
  const double total = percentage ? sumOfYValues() : 0.0;
  const auto font = style ? style->font() : nullptr;

  const DataMarkerLabelCallbacks callbacks = dataMarkerLabelCallbacks();

  // A series without axes (an accumulation series) has no visible window to
  // test against: all its points count as visible.
  const auto xAxis = actualXAxis();
  const auto yAxis = actualYAxis();
  const bool testsX = xAxis && xAxis->visibleRange().has_value();
  const bool testsY = yAxis && yAxis->visibleRange().has_value();
  const KRDoubleRange xVisible = testsX ? *xAxis->visibleRange() : KRDoubleRange();
  const KRDoubleRange yVisible = testsY ? *yAxis->visibleRange() : KRDoubleRange();
  const bool notZoomed =
      (!xAxis || xAxis->zoomFactor() >= 1) && (!yAxis || yAxis->zoomFactor() >= 1);

  const KRSeriesKindTraits traits = kindTraits();
  const bool indexed = isIndexed();
  const double connectorHeight = connector ? connector->connectorHeight() : 0.0;
  const auto labelPosition = style ? style->labelPosition() : KRDataMarkerLabelPosition::Auto;
  const int labelAngle = style ? style->angle() : 0;
  const double offsetX = style ? style->offsetX() : 0.0;
  const double offsetY = style ? style->offsetY() : 0.0;

  for (std::size_t i = 0; i < xValues_.size() && i < yValues_.size(); ++i) {
    const auto index = static_cast<std::int64_t>(i);
    const double yValue = yValues_[i];
    if (std::isnan(yValue)) continue;
    const double x = indexed ? static_cast<double>(i) : xValues_[i];
    const double yPosition = calculateDataMarkerLabelPositionAtIndex(index);
    if (!std::isfinite(x) || std::isnan(yPosition)) continue;
    if (testsX && !xVisible.inside(x)) continue;
    if (testsY && !yVisible.inside(yPosition)) continue;

    double anchorX = 0;
    double anchorY = 0;
    positionsAtIndexWithXAndY(index, anchorX, anchorY);
    if (!std::isfinite(anchorX) || !std::isfinite(anchorY)) continue;

    // A share that is not finite (a zero total) gets no text, hence no label.
    std::string text = dataMarkerLabelText(yValue, total);
    const std::shared_ptr<plat::ui::View> labelView = dataMarkerLabelView(callbacks, text, index);
    if (labelView) {
      isCustomView_ = true;
    } else {
      text = dataMarkerLabelDelegateText(callbacks, std::move(text), index);
    }
    // The delegate may have reloaded the series meanwhile.
    if (i >= xValues_.size() || i >= yValues_.size()) break;
    if (text.empty()) continue;

    const plat::cg::Size size =
        labelView ? labelView->frame().size : plat::text::measureText(text, font.get());

    plat::cg::ColorRef pointColor;
    plat::cg::Rect box;
    if (marker->showLabel()) {
      pointColor = colorForSegmentIndex(index);
      if (enableDataPointSelection_ && index == selectedDataPointIndex_) {
        pointColor = selectedDataPointColor_;
      }
      double centreX = anchorX;
      double centreY = anchorY;
      if (connectorHeight > 0) {
        plat::cg::ColorRef lineColor = connector->lineColor();
        if (!lineColor) {
          lineColor = marker->useSeriesPalette() ? pointColor : plat::cg::Color::clearColor();
        }
        const float angle = (connector->connectorRotationAngle() / -360.0f + 1.0f) * 6.28f;
        const bool clampEnds = labelPosition == KRDataMarkerLabelPosition::Auto && notZoomed;
        plat::cg::Point end = calculateConnectorLinePositionWithCenterXCenterYIndexSizeAndAngle(
            anchorX, anchorY, index, size, angle);
        if (clampEnds && !traits.bubble) end = setConnectorLineAutoPositionWithXY(end.x, end.y);
        if (traits.scatterOrBubble) {
          plat::cg::Point farEnd(end.x + connectorHeight * std::cos(angle),
                                 end.y + connectorHeight * std::sin(angle));
          if (clampEnds) farEnd = setConnectorLineAutoPositionWithXY(farEnd.x, farEnd.y);
          drawConnectorLineInContextWithX1Y1X2Y2LineColorForIndex(context, end.x, end.y, farEnd.x,
                                                                  farEnd.y, lineColor, index);
          centreX = farEnd.x;
          centreY = farEnd.y;
        } else {
          drawConnectorLineInContextWithX1Y1X2Y2LineColorForIndex(context, anchorX, anchorY, end.x,
                                                                  end.y, lineColor, index);
          centreX = end.x;
          centreY = end.y;
        }
      }
      box = alignLabelPositionWithCenterXCenterYLabelIndexLabelSize(centreX + offsetX,
                                                                    centreY + offsetY, index, size);
    }

    if (marker->showMarker()) {
      drawMarkerInContextWithCenterXAndCenterYForIndex(context, anchorX, anchorY, index);
    }

    if (!marker->showLabel()) continue;
    if (labelView) {
      labelView->setFrame(box);
      markerRenderingView_->addSubview(labelView);
      continue;
    }
    context.save();
    const auto [fill, border] = dataMarkerLabelBackground(pointColor);
    if (labelAngle != 0) {
      const plat::cg::Size rotated = KRRotatedSize(size.width, size.height, labelAngle);
      const double dx = static_cast<float>((rotated.width - size.width) / 2);
      const double dy = static_cast<float>((rotated.height - size.height) / 2);
      double horizontal = dx;
      double vertical = -dy;
      if (isInner_) {
        horizontal = -dx;
        vertical = dy;
      } else if (isCenter_) {
        horizontal = 0;
        vertical = 0;
      }
      rotateDataMarkerLabelWithContextHorizontalDifferenceVerticalDifferenceLabelRectAndLabelSize(
          context, horizontal, vertical, box, size);
      isInner_ = false;
      isCenter_ = false;
    }
    marker->drawLabelBackgroundInContextInRectColorBorderColor(context, box, fill, border);
    drawLabelInContextWithCenterXAndCenterYForIndex(text, context, box.origin.x, box.origin.y,
                                                    index);
    context.restore();
  }
}

KRCurrentContextScope::KRCurrentContextScope(plat::cg::Context& context) {
  plat::cg::Context::push(&context);
}

KRCurrentContextScope::~KRCurrentContextScope() {
  plat::cg::Context::pop();
}

// ---- Free functions -------------------------------------------------------------------------

std::string KRSeries::xValueLabelText(std::int64_t index,
                                      const std::shared_ptr<plat::ns::Formatter>& formatter) const {
  return KRXValueLabelText(index, *this, formatter);
}

std::string KRXValueLabelText(std::int64_t index, const KRSeries& series,
                              const std::shared_ptr<plat::ns::Formatter>& formatter) {
  const plat::ns::Value x = series.xValueObjectAtIndex(index);
  if (x.isNil()) return {};
  return KRXValueLabelText(series.dataType(), x, formatter);
}

}  // namespace kr
