#include "engine/indicators/KRTechnicalIndicator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "engine/axes/KRAxis.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRDrawing.h"
#include "engine/core/KRFormatting.h"
#include "engine/indicators/KRChartIndicatorAnimationLayer.h"
#include "engine/indicators/KRTechnicalIndicatorSegment.h"
#include "platform/ui/Screen.h"

namespace kr {

// Draws the surface for its indicator. The indicator owns it and the surface
// holds it weakly, so a surface that outlives its indicator draws nothing.
class KRTechnicalIndicator::SurfaceDelegate : public plat::ca::LayerDelegate {
 public:
  explicit SurfaceDelegate(KRTechnicalIndicator* owner) : owner_(owner) {}
  void drawLayerInContext(plat::ca::Layer& /*layer*/, plat::cg::Context& context) override {
    owner_->drawIndicatorContext(context);
  }

 private:
  KRTechnicalIndicator* owner_;
};

namespace {

template <class T>
bool indicatorListContains(const std::vector<std::shared_ptr<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [item](const auto& e) { return e.get() == item; });
}

void indicatorListRemove(std::vector<std::shared_ptr<KRAxis>>& list, const KRAxis* item) {
  list.erase(
      std::remove_if(list.begin(), list.end(), [item](const auto& e) { return e.get() == item; }),
      list.end());
}

// The x axis kind whose values are point indexes; none is known here yet.
bool indicatorAxisIsCategory(const KRAxis& /*axis*/) {
  return false;
}

}  // namespace

KRTechnicalIndicator::KRTechnicalIndicator()
    : lineColor_(plat::cg::Color::rgba(0.6, 0.4, 0.2)),
      surface_(std::make_shared<KRAnimationLayer>()),
      surfaceDelegate_(std::make_shared<SurfaceDelegate>(this)) {
  surface_->setNeedsDisplayOnBoundsChange(true);
  surface_->setDelegate(surfaceDelegate_);
  surface_->setContentsScale(plat::ui::Screen::main().scale());
  surface_->setZPosition(kZPosition);
}

KRTechnicalIndicator::~KRTechnicalIndicator() {
  surface_->setDelegate(nullptr);
}

// ---- Chart and axes -------------------------------------------------------------------------

void KRTechnicalIndicator::setChart(const std::shared_ptr<KRChartHost>& chart) {
  surface_->removeFromSuperlayer();
  chart_ = chart;
  if (!chart) return;
  chart->addSublayer(surface_);
  for (const auto& axis : {yAxis_, xAxis_}) {
    if (!axis) continue;
    axis->setChart(chart);
    if (!indicatorListContains(chart->axes(), axis.get())) chart->axes().push_back(axis);
  }
}

void KRTechnicalIndicator::setXAxis(const std::shared_ptr<KRAxis>& axis) {
  if (axis == xAxis_) return;
  const auto chart = chart_.lock();
  if (chart && xAxis_) indicatorListRemove(chart->axes(), xAxis_.get());
  xAxis_ = axis;
  if (axis) {
    axis->setOrientation(KRAxisOrientation::Horizontal);
    axis->setChart(chart);
    const auto y = actualYAxis();
    axis->setAssociatedAxis(y);
    if (y) y->setAssociatedAxis(actualXAxis());
    if (chart) {
      chart->setRequiredAxisRefresh(true);
      chart->setRequiredIndicatorRefresh(true);
      if (!indicatorListContains(chart->axes(), axis.get())) chart->axes().push_back(axis);
    }
  }
  willChangeValueForKey(kXAxisKey);
  didChangeValueForKey(kXAxisKey);
}

void KRTechnicalIndicator::setYAxis(const std::shared_ptr<KRAxis>& axis) {
  if (axis == yAxis_) return;
  const auto chart = chart_.lock();
  if (chart && yAxis_) indicatorListRemove(chart->axes(), yAxis_.get());
  yAxis_ = axis;
  if (axis) {
    axis->setOrientation(KRAxisOrientation::Vertical);
    axis->setChart(chart);
    const auto x = actualXAxis();
    axis->setAssociatedAxis(x);
    if (x) x->setAssociatedAxis(actualYAxis());
    if (chart) {
      chart->setRequiredAxisRefresh(true);
      chart->setRequiredIndicatorRefresh(true);
      if (!indicatorListContains(chart->axes(), axis.get())) chart->axes().push_back(axis);
    }
  }
  willChangeValueForKey(kYAxisKey);
  didChangeValueForKey(kYAxisKey);
}

std::shared_ptr<KRAxis> KRTechnicalIndicator::actualXAxis() const {
  if (xAxis_) return xAxis_;
  const auto chart = chart_.lock();
  if (!chart) return nullptr;
  return seriesXAxis_ ? seriesXAxis_ : chart->primaryAxis();
}

std::shared_ptr<KRAxis> KRTechnicalIndicator::actualYAxis() const {
  if (yAxis_) return yAxis_;
  const auto chart = chart_.lock();
  if (!chart) return nullptr;
  return seriesYAxis_ ? seriesYAxis_ : chart->secondaryAxis();
}

void KRTechnicalIndicator::setAxisOrientation() {
  if (!isTransposed_) return;
  if (yAxis_) yAxis_->setOrientation(KRAxisOrientation::Horizontal);
  if (xAxis_) xAxis_->setOrientation(KRAxisOrientation::Vertical);
}

// ---- Settings -------------------------------------------------------------------------------

void KRTechnicalIndicator::setSeriesName(std::string name) {
  if (name == seriesName_) return;
  willChangeValueForKey(kSeriesNameKey);
  seriesName_ = std::move(name);
  didChangeValueForKey(kSeriesNameKey);
}

void KRTechnicalIndicator::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  notifyObserverForKey(kVisibleKey);
}

void KRTechnicalIndicator::setLineWidth(double width) {
  if (!std::isfinite(width) || width == lineWidth_) return;
  lineWidth_ = width;
  notifyObserverForKey(kLineWidthKey);
}

void KRTechnicalIndicator::setEnableAnimation(bool enable) {
  enableAnimation_ = enable;
  needToAnimateIndicator_ = enable;
}

bool KRTechnicalIndicator::isIndexed() const {
  if (const auto x = actualXAxis(); x && indicatorAxisIsCategory(*x)) return true;
  return !xValues_.empty() && xValues_.firstObject().isString();
}

// ---- Data and segments: completed by the indicator kinds -------------------------------------

void KRTechnicalIndicator::reloadData() {}

bool KRTechnicalIndicator::insertDataPointAtIndex(std::int64_t /*index*/) {
  return false;
}

bool KRTechnicalIndicator::removeDataPointAtIndex(std::int64_t /*index*/) {
  return false;
}

void KRTechnicalIndicator::setSeriesProperties() {}

void KRTechnicalIndicator::createSegments() {}

void KRTechnicalIndicator::drawIndicatorContext(plat::cg::Context& /*context*/) {}

// ---- Animation ------------------------------------------------------------------------------

void KRTechnicalIndicator::animate() {
  for (auto* list : {&segments_, &histogramSegments_}) {
    for (const auto& segment : *list) {
      if (!segment) continue;
      segment->setEnableAnimation(true);
      segment->setAnimationDuration(animationDuration_);
    }
  }
  needToAnimateIndicator_ = true;
  surface_->setNeedsDisplay();
}

void KRTechnicalIndicator::stopAnimation() {
  for (const auto& segment : segments_) {
    if (!segment) continue;
    if (const auto& layer = segment->actualAnimationLayer()) layer->removeFromSuperlayer();
    segment->setActualAnimationLayer(nullptr);
  }
  needToAnimateIndicator_ = false;
}

// ---- Surface --------------------------------------------------------------------------------

void KRTechnicalIndicator::setLayerFrame(const plat::cg::Rect& frame) {
  if (surface_->frame() == frame) return;
  layerFrame_ = frame;
  KRSetLayerFrameWithoutAnimation(*surface_, frame);
}

void KRTechnicalIndicator::removeLayers() {
  surface_->removeFromSuperlayer();
}

void KRTechnicalIndicator::needsDisplay() {
  surface_->setNeedsDisplay();
}

void KRTechnicalIndicator::needsLayoutAndDisplay() {
  const auto chart = chart_.lock();
  if (requiredIndicatorRefresh_ || (chart && chart->requiredIndicatorRefresh())) {
    surface_->setNeedsDisplay();
  }
}

void KRTechnicalIndicator::updateMinDelta() {
  const auto chart = chart_.lock();
  if (!chart) return;
  constexpr double kFloatMax = static_cast<double>(FLT_MAX);
  double delta = 1;
  if (!isIndexed() && dataPoints_.size() >= 2) {
    std::vector<double> xs;
    xs.reserve(xValues_.count());
    for (const auto& x : xValues_) {
      const double v = x.doubleValue();
      if (std::isfinite(v)) xs.push_back(v);
    }
    std::sort(xs.begin(), xs.end());
    delta = kFloatMax;
    for (std::size_t i = 1; i < xs.size(); ++i) {
      const double d = std::fabs(xs[i] - xs[i - 1]);
      if (d != 0 && d < delta) delta = d;
    }
  }
  const double current = chart->sideBySideMinWidth();
  double width = current > 1 ? std::min(current, delta) : std::min(delta, kFloatMax);
  if (!(width > 0) || width >= kFloatMax) width = 1;
  chart->setSideBySideMinWidth(width);
}

// ---- Change dispatch ------------------------------------------------------------------------

void KRTechnicalIndicator::willChangeValueForKey(std::string_view /*key*/) {}

void KRTechnicalIndicator::didChangeValueForKey(std::string_view key) {
  notifyObserverForKey(key);
}

void KRTechnicalIndicator::notifyObserverForKey(std::string_view key) {
  static constexpr std::string_view kComputeKeys[] = {
      "period",  "standardDeviations", "shortPeriod", "longPeriod", "kPeriod", "dPeriod",
      "trigger", "lineWidth",          "macdType"};
  static constexpr std::string_view kColorKeys[] = {
      "signalLineColor", "upperLineColor", "lowerLineColor", "centerLineColor",
      "periodLineColor", "histogramColor", "macdLineColor"};
  const auto contains = [key](const auto& keys) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
  };
  const auto chart = chart_.lock();
  if (key == kXAxisKey || key == kYAxisKey) {
    if (isSeriesDataSource_) setAxisOrientation();
    requiredIndicatorRefresh_ = true;
    needsDisplay();
    if (chart) chart->needsLayoutAndDisplay();
  } else if (contains(kComputeKeys)) {
    requiredIndicatorRefresh_ = true;
    needToCreateSegments_ = true;
    needsDisplay();
    if (chart) chart->needsLayoutAndDisplay();
  } else if (contains(kColorKeys)) {
    needToCreateSegments_ = true;
    if (chart) chart->needsLayoutAndDisplay();
  } else if (key == kSeriesNameKey) {
    reloadData();
    needsDisplay();
  } else if (key == kVisibleKey) {
    requiredIndicatorRefresh_ = true;
    if (chart) chart->setRequiredAxisRefresh(true);
    stopAnimation();
    needsDisplay();
    if (chart) chart->needsLayoutAndDisplay();
  }
}

std::string KRTechnicalIndicator::xValueLabelText(
    std::int64_t index, const std::shared_ptr<plat::ns::Formatter>& formatter) const {
  if (index < 0 || static_cast<std::size_t>(index) >= dataPoints_.size()) return {};
  const auto& point = dataPoints_[static_cast<std::size_t>(index)];
  return KRXValueLabelText(dataType_, point ? point->xValue() : plat::ns::Value(), formatter);
}

}  // namespace kr
