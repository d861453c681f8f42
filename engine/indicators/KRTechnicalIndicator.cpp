/*
 * Loads an indicator's points and prices from the chart's data source or from a series found by
 * name, turns computed lines into segments, and draws on a layer of its own. reloadData fills the
 * point list and the parallel x and price lists, in which entry i belongs to point i, and flags
 * the segments for rebuilding. A computation starts with beginComputation, reads its input through
 * lineXValues and prices, widens the ranges with updateRange and adds segments with addLine or
 * createSegmentsHistogram. The argument-free createSegments and drawIndicatorContext are empty
 * here and are supplied by concrete indicators. Setters report a key to notifyObserverForKey,
 * which decides between redrawing, recomputing and reloading.
 */
#include "engine/indicators/KRTechnicalIndicator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRDateTimeAxis.h"
#include "engine/axes/KRLogarithmicAxis.h"
#include "engine/axes/KRNumericalAxis.h"
#include "engine/core/KRAnimationLayer.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRDrawing.h"
#include "engine/core/KRFormatting.h"
#include "engine/indicators/KRChartIndicatorAnimationLayer.h"
#include "engine/indicators/KRTechnicalIndicatorSegment.h"
#include "engine/series/KRSeries.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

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
  // Plain pointer back to the indicator that holds this delegate, so it must not be followed once
  // that indicator is destroyed.
  KRTechnicalIndicator* owner_;
};

namespace {

// Compares by address, so two distinct objects with equal content count as different items.
template <class T>
bool indicatorListContains(const std::vector<std::shared_ptr<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [item](const auto& e) { return e.get() == item; });
}

// Erases by address and leaves the list as it was when the item is not in it.
void indicatorListRemove(std::vector<std::shared_ptr<KRAxis>>& list, const KRAxis* item) {
  list.erase(
      std::remove_if(list.begin(), list.end(), [item](const auto& e) { return e.get() == item; }),
      list.end());
}

constexpr double kIndicatorFltMax = static_cast<double>(FLT_MAX);
// FLT_MIN is the smallest positive normal float, about 1.18e-38, and not the most negative one, so
// a maximum that starts from it never falls to a negative value by comparison alone.
constexpr double kIndicatorFltMin = static_cast<double>(FLT_MIN);

bool indicatorAxisIsCategory(const KRAxis& axis) {
  return dynamic_cast<const KRCategoryAxis*>(&axis) != nullptr;
}

// Not a number, nil or the null object: a price the data source did not give.
bool indicatorPriceIsAbsent(const plat::ns::Value& value) {
  return value.isNull() || value.isNil();
}

// Falls through to Other when x is neither a date, a string nor a number.
KRSeriesDataType indicatorDataTypeOf(const plat::ns::Value& x) {
  if (x.isDate()) return KRSeriesDataType::Date;
  if (x.isString()) return KRSeriesDataType::String;
  if (x.isNumber()) return KRSeriesDataType::Number;
  return KRSeriesDataType::Other;
}

// The x object an indicator keeps for a point: a date as its seconds. A missing x stays missing:
// read as 0 it would be 1970, and the lines would run there and back.
plat::ns::Value indicatorXObject(const plat::ns::Value& x, KRSeriesDataType type) {
  if (type != KRSeriesDataType::Date || x.isNull() || x.isNil()) return x;
  return plat::ns::Value::number(x.doubleValue());
}

// A line value is drawn when it is finite at single precision.
bool indicatorValueIsDrawn(double y) {
  // The rounding to float comes first: 1e39 is finite as a double but beyond the float range, so
  // it counts as a gap in the line.
  return std::isfinite(plat::ns::doubleToFloat(y));
}

// Adds exactly one entry to each list, absent prices included. Callers add the same point to the
// point list, which keeps the indexes in step.
void indicatorAppendPrices(KRTechnicalIndicator& indicator, const KRChartDataPoint& point) {
  indicator.highValues().addObject(point.high());
  indicator.lowValues().addObject(point.low());
  indicator.openValues().addObject(point.open());
  indicator.closeValues().addObject(point.close());
  indicator.volumeValues().addObject(point.volume());
}

}  // namespace

// The surface exists from construction on, before there is a chart, so the other methods can use
// it without a null check.
KRTechnicalIndicator::KRTechnicalIndicator()
    : lineColor_(plat::cg::Color::brownColor()),
      surface_(std::make_shared<KRAnimationLayer>()),
      surfaceDelegate_(std::make_shared<SurfaceDelegate>(this)) {
  // Lines are laid out for the present bounds, so a change of size needs a new drawing rather than
  // the old picture scaled.
  surface_->setNeedsDisplayOnBoundsChange(true);
  surface_->setDelegate(surfaceDelegate_);
  // Matches the layer's pixels to the screen: at a scale of 2 each point is drawn with two pixels
  // per direction, where the default of 1 would look blurred.
  surface_->setContentsScale(plat::ui::Screen::main().scale());
  surface_->setZPosition(kZPosition);
}

KRTechnicalIndicator::~KRTechnicalIndicator() {
  // The layer is shared and may outlive the indicator in the chart's layer tree. Detaching the
  // delegate keeps a later redraw from reaching the destroyed owner.
  surface_->setDelegate(nullptr);
}

// ---- Chart and axes -------------------------------------------------------------------------

void KRTechnicalIndicator::setChart(const std::shared_ptr<KRChartHost>& chart) {
  // The surface leaves its old parent before the null check, so passing null takes the indicator
  // off the screen.
  surface_->removeFromSuperlayer();
  chart_ = chart;
  if (!chart) return;
  chart->addSublayer(surface_);
  // Only the indicator's own axes are registered; those it borrows through actualXAxis and
  // actualYAxis are left alone.
  for (const auto& axis : {yAxis_, xAxis_}) {
    if (!axis) continue;
    axis->setChart(chart);
    // The membership test keeps an axis from being listed twice when the same chart is set again.
    if (!indicatorListContains(chart->axes(), axis.get())) chart->axes().push_back(axis);
  }
}

void KRTechnicalIndicator::setXAxis(const std::shared_ptr<KRAxis>& axis) {
  if (axis == xAxis_) return;
  const auto chart = chart_.lock();
  // The old axis has to leave the chart's list before xAxis_ is overwritten, because xAxis_ is
  // what identifies it there.
  if (chart && xAxis_) indicatorListRemove(chart->axes(), xAxis_.get());
  xAxis_ = axis;
  if (axis) {
    axis->setOrientation(KRAxisOrientation::Horizontal);
    axis->setChart(chart);
    const auto y = actualYAxis();
    axis->setAssociatedAxis(y);
    // actualXAxis already returns the new axis, since xAxis_ was assigned above. Linking before
    // that assignment would tie the y axis to the old one.
    if (y) y->setAssociatedAxis(actualXAxis());
    if (chart) {
      chart->setRequiredAxisRefresh(true);
      chart->setRequiredIndicatorRefresh(true);
      if (!indicatorListContains(chart->axes(), axis.get())) chart->axes().push_back(axis);
    }
  }
  // Reached for a null axis too, so taking an axis away also leads to a redraw and a new chart
  // layout.
  willChangeValueForKey(kXAxisKey);
  didChangeValueForKey(kXAxisKey);
}

// Mirrors setXAxis for the vertical direction: the old axis leaves the chart's list, the new one
// is linked with the x axis in both directions, and the change is announced last.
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

// The indicator's own axis wins, then the axis taken over from the named series, then the chart's
// primary axis. Without a chart only the own axis is given, even if a series axis is still stored.
std::shared_ptr<KRAxis> KRTechnicalIndicator::actualXAxis() const {
  if (xAxis_) return xAxis_;
  const auto chart = chart_.lock();
  if (!chart) return nullptr;
  return seriesXAxis_ ? seriesXAxis_ : chart->primaryAxis();
}

// Same order of choice as actualXAxis, ending at the chart's secondary axis.
std::shared_ptr<KRAxis> KRTechnicalIndicator::actualYAxis() const {
  if (yAxis_) return yAxis_;
  const auto chart = chart_.lock();
  if (!chart) return nullptr;
  return seriesYAxis_ ? seriesYAxis_ : chart->secondaryAxis();
}

// For a transposed indicator the two directions are swapped, on its own axes only. setXAxis and
// setYAxis assign the normal directions, so this has to run after them.
void KRTechnicalIndicator::setAxisOrientation() {
  if (!isTransposed_) return;
  if (yAxis_) yAxis_->setOrientation(KRAxisOrientation::Horizontal);
  if (xAxis_) xAxis_->setOrientation(KRAxisOrientation::Vertical);
}

// ---- Settings -------------------------------------------------------------------------------

void KRTechnicalIndicator::setSeriesName(std::string name) {
  // Leaving early on an equal name matters here, because announcing this key reloads all data.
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
  // NaN and infinity are dropped and the last width stays. A stored NaN would never compare equal
  // to a new value, so the equality test could not stop repeated notifications.
  if (!std::isfinite(width) || width == lineWidth_) return;
  lineWidth_ = width;
  notifyObserverForKey(kLineWidthKey);
}

// Sets the pending flag along with the setting: switching on asks for an animation, switching off
// withdraws one that is still waiting.
void KRTechnicalIndicator::setEnableAnimation(bool enable) {
  enableAnimation_ = enable;
  needToAnimateIndicator_ = enable;
}

// When true, points stand at their list position instead of their x value: "Jan", "Feb" and "Mar"
// lie at 0, 1 and 2. Without a category axis only the first x is examined, so it decides for the
// whole list.
bool KRTechnicalIndicator::isIndexed() const {
  if (const auto x = actualXAxis(); x && indicatorAxisIsCategory(*x)) return true;
  return !xValues_.empty() && xValues_.firstObject().isString();
}

// ---- Loading --------------------------------------------------------------------------------

std::int64_t KRTechnicalIndicator::indexForDataSource() const {
  // Gives -1 without a chart or when the chart does not list this indicator. Otherwise a set
  // dataSourceIndex_ goes before the list position: with a setting of 4 at position 1 the result
  // is 4, with a negative setting it is 1.
  const auto chart = chart_.lock();
  if (!chart) return -1;
  const auto& listed = chart->indicators();
  const auto it = std::find_if(listed.begin(), listed.end(),
                               [this](const auto& indicator) { return indicator.get() == this; });
  if (it == listed.end()) return -1;
  return dataSourceIndex_ >= 0 ? dataSourceIndex_ : static_cast<std::int64_t>(it - listed.begin());
}

void KRTechnicalIndicator::requestLayoutAndDisplay() {
  if (const auto chart = chart_.lock()) chart->hostView().setNeedsLayout();
  surface_->setNeedsDisplay();
}

// Tries the sources in a fixed order: the whole list of points, then point by point, then the
// named series. Without a chart or data source it returns before anything is cleared, so the
// present points stay.
void KRTechnicalIndicator::reloadData() {
  const auto chart = chart_.lock();
  const auto source = chart ? chart->dataSource() : nullptr;
  if (!source) return;

  // The series axes must be dropped before actualXAxis is asked below. Otherwise an indicator no
  // longer fed by a series would go on using that series' axes instead of the chart's.
  isSeriesDataSource_ = false;
  xRange_.reset();
  yRange_.reset();
  seriesXAxis_.reset();
  seriesYAxis_.reset();
  // Points from an earlier load would outlive the emptied prices otherwise.
  dataPoints_.clear();
  for (auto* list : {&highValues_, &lowValues_, &openValues_, &closeValues_, &volumeValues_})
    list->removeAllObjects();

  const auto x = actualXAxis();
  const auto y = actualYAxis();
  if (x && y) {
    x->setAssociatedAxis(y);
    y->setAssociatedAxis(x);
  }

  const std::int64_t index = indexForDataSource();
  if (source->respondsTo(KRChartDataSource::kChartDataPointsForIndicatorAtIndex)) {
    const auto answer = source->chartDataPointsForIndicatorAtIndex(chart->hostChart(), index);
    if (!answer) {
      // Only a missing answer falls back to the named series. An empty list is a valid answer and
      // leaves the indicator without points.
      setSeriesDataSource();
    } else {
      for (const auto& value : *answer) {
        auto point = value.objectAs<KRChartDataPoint>();
        // An entry that is no data point is skipped before either list grows, so prices and points
        // stay aligned.
        if (!point) continue;
        indicatorAppendPrices(*this, *point);
        dataPoints_.push_back(std::move(point));
      }
    }
    // Also runs after the fallback to a series, and then rebuilds the x values from the points
    // copied there.
    generatePoints();
  } else if (source->respondsTo(KRChartDataSource::kChartDataPointAtIndexForIndicatorAtIndex)) {
    const std::int64_t count =
        source->chartNumberOfDataPointsForIndicatorAtIndex(chart->hostChart(), index);
    if (count <= 0) return;
    for (std::int64_t i = 0; i < count; ++i) {
      auto point = source->chartDataPointAtIndexForIndicatorAtIndex(chart->hostChart(), i, index);
      if (!point) continue;
      indicatorAppendPrices(*this, *point);
      dataPoints_.push_back(std::move(point));
    }
    generatePoints();
  } else {
    setSeriesDataSource();
  }

  if (!dataPoints_.empty()) {
    needToCreateSegments_ = true;
    // stopAnimation may have cleared this flag, so each load that brings points asks for the
    // animation again.
    if (enableAnimation_) needToAnimateIndicator_ = true;
    requestLayoutAndDisplay();
  }
}

void KRTechnicalIndicator::generatePoints() {
  xValues_.removeAllObjects();
  if (dataPoints_.empty()) return;
  // The first point's x sets the type for the whole list; later points are not checked against it.
  dataType_ = indicatorDataTypeOf(dataPoints_.front()->xValue());
  if (dataType_ == KRSeriesDataType::Date) {
    generateDatePoints();
    return;
  }
  xValues_.reserve(dataPoints_.size());
  for (const auto& point : dataPoints_)
    xValues_.addObject(point->xValue());
}

void KRTechnicalIndicator::generateDatePoints() {
  xValues_.reserve(dataPoints_.size());
  for (const auto& point : dataPoints_) {
    xValues_.addObject(indicatorXObject(point->xValue(), KRSeriesDataType::Date));
  }
}

void KRTechnicalIndicator::setSeriesDataSource() {
  if (seriesName_.empty()) return;
  const auto chart = chart_.lock();
  if (!chart) return;
  // Walks a copy of the series list, so the loop stays valid if the chart's own list changes
  // during the calls.
  for (const auto& series : std::vector(chart->series())) {
    const std::string* name = series ? series->financialSeriesName() : nullptr;
    if (!name || *name != seriesName_) continue;
    // The series' own points are copied: every price, the volumes included,
    // comes from the same point, so the lists stay one per point.
    dataPoints_ = series->dataPoints();
    dataType_ = series->dataType();
    // Emptied inside the loop, because an indicator that reads volumes goes on to further series
    // of the same name, and a second match must replace the first one's entries rather than add to
    // them.
    xValues_.removeAllObjects();
    for (auto* list : {&highValues_, &lowValues_, &openValues_, &closeValues_, &volumeValues_})
      list->removeAllObjects();
    for (const auto& point : dataPoints_) {
      xValues_.addObject(indicatorXObject(point->xValue(), dataType_));
      indicatorAppendPrices(*this, *point);
    }
    isSeriesDataSource_ = true;
    if (!readsVolumes()) break;
  }
  // Called even when no series matched; isSeriesDataSource_ is still false after a reload in that
  // case, and the call returns at once.
  setSeriesProperties();
}

void KRTechnicalIndicator::setSeriesProperties() {
  if (!isSeriesDataSource_ || seriesName_.empty()) return;
  const auto chart = chart_.lock();
  if (!chart) return;
  for (const auto& series : std::vector(chart->series())) {
    const std::string* name = series ? series->financialSeriesName() : nullptr;
    if (!name || *name != seriesName_) continue;
    // Written directly instead of through setVisible, whose notification would stop a running
    // animation and ask for a new layout in the middle of loading.
    visible_ = series->isVisible();
    isTransposed_ = series->isActualTransposed();
    // These serve as a fallback only: an axis set on the indicator itself still goes first in
    // actualXAxis and actualYAxis.
    seriesXAxis_ = series->actualXAxis();
    seriesYAxis_ = series->actualYAxis();
    setAxisOrientation();
    return;
  }
}

// Works only with a data source that answers point by point. Each refusal returns false before any
// list is changed.
bool KRTechnicalIndicator::insertDataPointAtIndex(std::int64_t index) {
  const auto chart = chart_.lock();
  const auto source = chart ? chart->dataSource() : nullptr;
  if (!source || !source->respondsTo(KRChartDataSource::kChartDataPointAtIndexForIndicatorAtIndex))
    return false;
  // An index equal to the number of points is allowed and appends, while removeDataPointAtIndex
  // needs an index below it.
  if (index < 0 || static_cast<std::uint64_t>(index) > dataPoints_.size()) return false;
  auto point = source->chartDataPointAtIndexForIndicatorAtIndex(chart->hostChart(), index,
                                                                indexForDataSource());
  // The data source may have changed the indicator's points while it answered.
  if (!point || static_cast<std::uint64_t>(index) > dataPoints_.size()) return false;
  const auto at = static_cast<std::size_t>(index);
  dataPoints_.insert(dataPoints_.begin() + static_cast<std::ptrdiff_t>(at), point);
  // Read again after the insertion, since the new point may now be the first one, or the only one.
  // The x stored below is converted according to this type.
  dataType_ = indicatorDataTypeOf(dataPoints_.front()->xValue());
  const auto insert = [at](plat::ns::Array& list, plat::ns::Value value) {
    // The position is capped at the end of the list, because a list may be shorter than the point
    // list: position 5 in a list of 3 becomes 3, an append.
    list.insertObjectAtIndex(std::move(value), std::min(at, list.count()));
  };
  insert(xValues_, indicatorXObject(point->xValue(), dataType_));
  insert(highValues_, point->high());
  insert(lowValues_, point->low());
  insert(openValues_, point->open());
  insert(closeValues_, point->close());
  if (readsVolumes()) insert(volumeValues_, point->volume());
  needToCreateSegments_ = true;
  requestLayoutAndDisplay();
  return true;
}

bool KRTechnicalIndicator::removeDataPointAtIndex(std::int64_t index) {
  if (index < 0 || static_cast<std::uint64_t>(index) >= dataPoints_.size()) return false;
  const auto at = static_cast<std::size_t>(index);
  dataPoints_.erase(dataPoints_.begin() + static_cast<std::ptrdiff_t>(at));
  // The same index leaves every one of these lists, or later prices would belong to the wrong
  // points.
  for (auto* list : {&xValues_, &highValues_, &openValues_, &lowValues_, &closeValues_})
    list->removeObjectAtIndex(at);
  if (readsVolumes()) volumeValues_.removeObjectAtIndex(at);
  needToCreateSegments_ = true;
  requestLayoutAndDisplay();
  return true;
}

// ---- Computation ----------------------------------------------------------------------------

void KRTechnicalIndicator::createSegments() {}

// The given y bounds are a starting range that updateRange only widens: starting at 25 to 85,
// values between 10 and 60 give 10 to 85.
void KRTechnicalIndicator::beginComputation(double minY, double maxY) {
  xRange_.reset();
  yRange_.reset();
  // Must come before the segment lists are emptied, since the animation layers are found through
  // the segments.
  dropAnimationLayers();
  segments_.clear();
  histogramSegments_.clear();
  xPoints_.clear();
  yPoints_.clear();
  minY_ = minY;
  maxY_ = maxY;
}

// Returns one x per data point, gaps included, so an index into the result is also a data point
// index.
std::vector<double> KRTechnicalIndicator::lineXValues() const {
  std::vector<double> xs;
  xs.reserve(dataPoints_.size());
  if (isIndexed()) {
    for (std::size_t i = 0; i < dataPoints_.size(); ++i)
      xs.push_back(static_cast<double>(i));
  } else {
    // A missing x (nil, the null object, not a number) is NaN: the line breaks there.
    for (std::size_t i = 0; i < dataPoints_.size(); ++i) {
      double x = std::numeric_limits<double>::quiet_NaN();
      if (i < xValues_.count()) {
        const auto& value = xValues_.objectAtIndex(i);
        if (!value.isNull() && !value.isNil()) x = value.doubleValue();
      }
      xs.push_back(x);
    }
  }
  return xs;
}

// Keeps one number per entry so that indexes still match the points: 5, absent, 7 becomes 5, 0, 7.
// With replaceAbsent the 0 is also written into the caller's list, and later readers no longer see
// a gap.
std::vector<double> KRTechnicalIndicator::prices(plat::ns::Array& values, bool replaceAbsent) {
  std::vector<double> numbers;
  numbers.reserve(values.count());
  for (std::size_t i = 0; i < values.count(); ++i) {
    const auto& value = values.objectAtIndex(i);
    if (indicatorPriceIsAbsent(value)) {
      numbers.push_back(0);
      if (replaceAbsent) values.replaceObjectAtIndexWithObject(i, plat::ns::Value::number(0));
    } else {
      numbers.push_back(value.doubleValue());
    }
  }
  return numbers;
}

std::vector<double> KRTechnicalIndicator::slice(const std::vector<double>& xs, std::size_t first,
                                                std::size_t count) {
  if (first >= xs.size()) return {};
  // Limits count by what is left after first, because first + count could overflow for a very
  // large count. Of five values, first 3 and count 10 give the last two.
  const std::size_t end = first + std::min(count, xs.size() - first);
  return {xs.begin() + static_cast<std::ptrdiff_t>(first),
          xs.begin() + static_cast<std::ptrdiff_t>(end)};
}

// Looks up a line whose element 0 belongs to data index first: with first 13, index 15 reads
// line[2]. Outside the line the result is NaN, so callers test with isnan or isfinite and not
// against 0.
double KRTechnicalIndicator::valueAt(const std::vector<double>& line, std::int64_t first,
                                     int index) {
  const std::int64_t k = static_cast<std::int64_t>(index) - first;
  if (index < first || k < 0 || static_cast<std::uint64_t>(k) >= line.size()) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return line[static_cast<std::size_t>(k)];
}

// Needs beginComputation first, because y only widens the bounds set there, while the x bounds
// start afresh on each call. Without data points both ranges stay as they were.
void KRTechnicalIndicator::updateRange(std::span<const double> xs, std::span<const double> ys) {
  if (dataPoints_.empty()) return;
  minX_ = kIndicatorFltMax;
  maxX_ = kIndicatorFltMin;
  // x starts from the first finite value, so that dates before 1970 do not stretch to FLT_MIN.
  bool foundX = false;
  for (const double x : xs) {
    if (!std::isfinite(x)) continue;
    if (!foundX || x > maxX_) maxX_ = x;
    if (!foundX || x < minX_) minX_ = x;
    foundX = true;
  }
  for (const double y : ys) {
    if (!std::isfinite(y)) continue;
    if (y > maxY_) maxY_ = y;
    if (y < minY_) minY_ = y;
  }
  const auto chart = chart_.lock();
  const auto axis = actualXAxis();
  // Columns reach half a slot beyond their x, so the first and last would be cut off without extra
  // room: x from 0 to 9 with a slot width of 1 becomes -0.5 to 9.5. A logarithmic axis gets no
  // such room.
  if (padsXRangeForHistogram() && chart && axis) {
    const double w = chart->sideBySideMinWidth();
    const double half = w / 2;
    const auto* numerical = dynamic_cast<const KRNumericalAxis*>(axis.get());
    const auto* dates = dynamic_cast<const KRDateTimeAxis*>(axis.get());
    if (indicatorAxisIsCategory(*axis) ||
        (numerical && !dynamic_cast<const KRLogarithmicAxis*>(axis.get()) &&
         numerical->rangePadding() != KRAxisRangePadding::None)) {
      minX_ -= half;
      maxX_ += half;
    } else if (dates && dates->rangePadding() != KRAxisRangePadding::None) {
      // Slots wider than a millisecond get half a slot of room on each side,
      // narrower ones a whole slot.
      if (half > 0.0005) {
        minX_ -= half;
        maxX_ += half;
      } else if (half < 0.0005) {
        minX_ -= w;
        maxX_ += w;
      }
    }
  }
  xRange_ = KRDoubleRange(minX_, maxX_);
  yRange_ = KRDoubleRange(minY_, maxY_);
}

// ---- Segments -------------------------------------------------------------------------------

void KRTechnicalIndicator::createSegments(std::span<const double> xs, std::span<const double> ys) {
  // Splits the line at each pair that cannot be drawn: y values 1, 2, NaN, 4 give one segment with
  // 1 and 2 and another with 4. If the lists differ in length, the surplus is ignored.
  const std::size_t n = std::min(xs.size(), ys.size());
  // Segments refer back weakly, so they do not keep alive the indicator that owns them. The
  // indicator itself has to be held by a shared_ptr for this reference to work.
  const std::weak_ptr<KRTechnicalIndicator> self = weak_from_this();
  std::vector<double> runX;
  std::vector<double> runY;
  const auto close = [&] {
    // Several gaps in a row, or one at the start, close nothing and must not leave an empty
    // segment.
    if (runY.empty()) return;
    auto segment = std::make_shared<KRTechnicalIndicatorSegment>();
    segment->xValues() = std::move(runX);
    segment->yValues() = std::move(runY);
    segment->setColor(lineColor_);
    segment->setIndicator(self);
    segment->setLineWidth(lineWidth_);
    segment->setAnimationDuration(animationDuration_);
    segments_.push_back(std::move(segment));
    // A vector that has been moved from is valid but its content is unspecified, so both are
    // cleared before the next run starts.
    runX.clear();
    runY.clear();
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isfinite(xs[i]) && indicatorValueIsDrawn(ys[i])) {
      runX.push_back(xs[i]);
      runY.push_back(ys[i]);
    } else {
      close();
    }
  }
  // The last run has no gap after it to close it.
  close();
}

void KRTechnicalIndicator::createSegmentsHistogram(std::span<const double> xs,
                                                   std::span<const double> ys) {
  // Must be set before the loop, because createColumnSegmentWithXYIndex reads sbs_ for both edges
  // of each column.
  sbs_ = sbsInfo(0.35f);
  const std::size_t n = std::min(xs.size(), ys.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(xs[i]) || !indicatorValueIsDrawn(ys[i])) continue;
    histogramSegments_.push_back(createColumnSegmentWithXYIndex(xs[i], ys[i], static_cast<int>(i)));
  }
}

std::shared_ptr<KRTechnicalIndicatorSegment> KRTechnicalIndicator::createColumnSegmentWithXYIndex(
    double x, double y, int /*index*/) {
  auto segment = std::make_shared<KRTechnicalIndicatorSegment>();
  segment->setX1(calculateSideBySideWithSbsValueWithXValue(sbs_.start(), x));
  segment->setY1(y);
  segment->setX2(calculateSideBySideWithSbsValueWithXValue(sbs_.end(), x));
  // Columns stand on the zero line, so a negative value hangs down from it.
  segment->setY2(0);
  segment->setColor(lineColor_);
  segment->setIndicator(weak_from_this());
  segment->setAnimationDuration(animationDuration_);
  return segment;
}

// Gives the column's edges relative to its x, centred on 0, with spacing as the share of the slot
// left free: 0.35 and a slot width of 1 give about -0.325 to 0.325.
KRDoubleRange KRTechnicalIndicator::sbsInfo(float spacing) {
  // Comes first because it stores the slot width in the chart that is read just below.
  updateMinDelta();
  const auto chart = chart_.lock();
  const double w = chart ? chart->sideBySideMinWidth() : 1;
  const double half = (1 - static_cast<double>(spacing)) * w / 2;
  return {-half, half};
}

void KRTechnicalIndicator::addLine(const plat::cg::ColorRef& color, std::span<const double> xs,
                                   std::span<const double> ys) {
  // createSegments takes its colour from lineColor_, so that member holds the colour of the last
  // line added. Earlier segments keep theirs, and the order of calls is the drawing order.
  lineColor_ = color;
  createSegments(xs, ys);
}

// ---- Drawing --------------------------------------------------------------------------------

void KRTechnicalIndicator::drawIndicatorContext(plat::cg::Context& /*context*/) {}

void KRTechnicalIndicator::drawLines(plat::cg::Context& context) {
  // The copy holds the segments alive and keeps the loop valid if the member list is rebuilt while
  // drawing.
  for (const auto& segment : std::vector(segments_)) {
    if (segment) segment->drawSegmentInContext(context);
  }
}

void KRTechnicalIndicator::drawColumns(plat::cg::Context& context) {
  for (const auto& segment : std::vector(histogramSegments_)) {
    if (segment) segment->drawHistogramSegmentInContext(context);
  }
}

plat::cg::Point KRTechnicalIndicator::transformVisiblePointForXValueAndYValue(double x,
                                                                              double y) const {
  const auto xAxis = actualXAxis();
  const auto yAxis = actualYAxis();
  // A missing axis puts the point at 0 in that direction.
  const double a = xAxis ? xAxis->pointForValue(x) : 0;
  const double b = yAxis ? yAxis->pointForValue(y) : 0;
  bool transposed = isTransposed_;
  // An indicator not itself marked as transposed follows the first series registered on its x
  // axis, so that both are drawn the same way round. When transposed, the coordinates change
  // places: 10 and 40 become the point (40, 10).
  if (!transposed && xAxis) {
    const auto series = xAxis->registeredSeries();
    transposed = !series.empty() && series.front() && series.front()->isActualTransposed();
  }
  return transposed ? plat::cg::Point{b, a} : plat::cg::Point{a, b};
}

// ---- Trackball hooks ------------------------------------------------------------------------

double KRTechnicalIndicator::getSignalPoints(int /*index*/) const {
  // NaN means that there is no signal value at this index, since 0 could be a real one.
  return std::numeric_limits<double>::quiet_NaN();
}

std::shared_ptr<plat::ns::Array> KRTechnicalIndicator::getSignalArray(int /*index*/) const {
  return nullptr;
}

int KRTechnicalIndicator::getTrackBallPeriod() const {
  return 0;
}

std::shared_ptr<plat::ns::Array> KRTechnicalIndicator::getTrackBallArray() const {
  return nullptr;
}

// ---- Animation ------------------------------------------------------------------------------

void KRTechnicalIndicator::animate() {
  // Segments that already exist are marked one by one, because each carries its own animation
  // switch and duration; the redraw is requested once both lists are done.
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
  dropAnimationLayers();
  needToAnimateIndicator_ = false;
}

// A segment's animation layer hangs in the rendering surface, not under the segment: a segment
// dropped or stopped mid-animation must take it along, or the old picture stays on screen.
void KRTechnicalIndicator::dropAnimationLayers() {
  for (auto* list : {&segments_, &histogramSegments_}) {
    for (const auto& segment : *list) {
      if (!segment) continue;
      if (const auto& layer = segment->actualAnimationLayer()) layer->removeFromSuperlayer();
      segment->setActualAnimationLayer(nullptr);
    }
  }
}

// ---- Surface --------------------------------------------------------------------------------

void KRTechnicalIndicator::setLayerFrame(const plat::cg::Rect& frame) {
  if (surface_->frame() == frame) return;
  layerFrame_ = frame;
  // Changing a layer's frame normally starts an implicit animation, during which the lines would
  // trail behind the rest of the chart.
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
  // Either flag is enough for a redraw, and neither is cleared here.
  if (requiredIndicatorRefresh_ || (chart && chart->requiredIndicatorRefresh())) {
    surface_->setNeedsDisplay();
  }
}

// Finds the smallest distance between two different x values and stores it in the chart as the
// slot width that sbsInfo and updateRange use. Indexed points are always 1 apart.
void KRTechnicalIndicator::updateMinDelta() {
  const auto chart = chart_.lock();
  if (!chart) return;
  constexpr double kFloatMax = static_cast<double>(FLT_MAX);
  double delta = 1;
  if (!isIndexed() && dataPoints_.size() >= 2) {
    std::vector<double> xs;
    xs.reserve(xValues_.count());
    for (const auto& x : xValues_) {
      if (x.isNull() || x.isNil()) continue;
      const double v = x.doubleValue();
      if (std::isfinite(v)) xs.push_back(v);
    }
    // Once sorted, the closest pair is found among neighbours, so one pass is enough.
    std::sort(xs.begin(), xs.end());
    delta = kFloatMax;
    for (std::size_t i = 1; i < xs.size(); ++i) {
      const double d = std::fabs(xs[i] - xs[i - 1]);
      // Equal x values would give a slot of width 0 and are passed over: 10, 13, 13, 15 gives 2.
      if (d != 0 && d < delta) delta = d;
    }
  }
  const double current = chart->sideBySideMinWidth();
  // A chart width above 1 can only shrink here, as other users of the chart may need the narrower
  // slot: 5 with a distance of 2 becomes 2. A width of 1 or less is replaced by the distance
  // found, so 1 with a distance of 3 becomes 3.
  double width = current > 1 ? std::min(current, delta) : std::min(delta, kFloatMax);
  // Written as a negation so that NaN is caught too. FLT_MAX remains when no two x values differ,
  // and the width is then 1.
  if (!(width > 0) || width >= kFloatMax) width = 1;
  chart->setSideBySideMinWidth(width);
}

// ---- Change dispatch ------------------------------------------------------------------------

void KRTechnicalIndicator::willChangeValueForKey(std::string_view /*key*/) {}

void KRTechnicalIndicator::didChangeValueForKey(std::string_view key) {
  notifyObserverForKey(key);
}

void KRTechnicalIndicator::notifyObserverForKey(std::string_view key) {
  // Setting names whose change needs a new computation. Keys are matched by text, so a setting
  // whose key is in no list and no branch below changes its value without any refresh.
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
    // Each segment stores its colour when it is made, so a new colour needs new segments.
    needToCreateSegments_ = true;
    if (chart) chart->needsLayoutAndDisplay();
  } else if (key == kSeriesNameKey) {
    // The name selects the series that the points come from, so they have to be loaded again.
    reloadData();
    needsDisplay();
  } else if (key == kVisibleKey) {
    requiredIndicatorRefresh_ = true;
    if (chart) chart->setRequiredAxisRefresh(true);
    // Animation layers hang in the surface and would stay visible after the indicator is hidden.
    stopAnimation();
    needsDisplay();
    if (chart) chart->needsLayoutAndDisplay();
  }
}

std::string KRTechnicalIndicator::xValueLabelText(
    std::int64_t index, const std::shared_ptr<plat::ns::Formatter>& formatter) const {
  // The negative test has to come before the cast, which would turn -1 into a huge index. Outside
  // the points the label is empty.
  if (index < 0 || static_cast<std::size_t>(index) >= dataPoints_.size()) return {};
  const auto& point = dataPoints_[static_cast<std::size_t>(index)];
  return KRXValueLabelText(dataType_, point ? point->xValue() : plat::ns::Value(), formatter);
}

}  // namespace kr
