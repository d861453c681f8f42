/*
 * Holds the behaviour shared by the kinds of chart series: it loads points from the chart's data
 * source, keeps their x and y as doubles, works out ranges, draws segments and turns property
 * changes into redraws. A reload replaces the points, drops the old segments, fills the value
 * lists and raises flags asking for a new range and new segments. The point list and both value
 * lists stay parallel, and removedFront_ counts the dead entries at their head. Drawing enters
 * through drawLayerInContext. The series must be owned by a shared pointer, and needs a chart
 * before it can load.
 */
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
#include "engine/core/KRLargeStorage.h"
#include "engine/core/KRSegmentAnimations.h"
#include "engine/series/KRChartSegment.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KRSegmentDrawPass.h"
#include "platform/animation/Animation.h"
#include "platform/animation/DisplayLink.h"
#include "platform/animation/TimingFunction.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Check.h"
#include "platform/foundation/Formatter.h"
#include "platform/graphics/Context.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace kr {

namespace {

// Marks a missing value in the x and y lists. NaN compares false with everything, so a scan of the
// lists has to test for it before comparing.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Counts above this are read as this many points (the count is a 32-bit number
// to the data source's protocol).
constexpr std::int64_t kMaxDataPointCount = std::numeric_limits<std::int32_t>::max();

// Redrawing on a bounds change keeps a resized layer from showing its old picture stretched, and
// the screen's scale keeps the drawing sharp. Masking cuts off sublayers that reach past the
// layer.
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

// Connects the colour model, the marker and the two layers back to the series. The constructor
// cannot do this, so the accessors that hand these objects out call it, as do setChart and
// reloadData. It is const because those accessors are, and wired_ limits the work to one time.
void KRSeries::ensureWired() const {
  if (wired_) return;
  auto self = const_cast<KRSeries*>(this)->weak_from_this();
  auto strong = self.lock();
  // Not owned by a shared pointer yet (inside a constructor): wire later.
  if (!strong) return;
  // Set before the calls below, so that an accessor they may reach back into returns at once and
  // does not wire a second time.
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
    // Forgotten before the previous chart is told, so that a call it makes back into the series
    // finds no chart to act on. Passing null to this method detaches and forgets the chart without
    // telling it.
    chart_.reset();
    previous->seriesDidMoveToAnotherChart(*this);
  }
  chart_ = chart;
  if (!chart) return;
  // The series layer alone is attached here; the marker layer and marker view were taken off above
  // and are not put back by this method.
  chart->addSublayer(seriesRenderingSurface_);
  // Selection or tooltips may have been switched on while there was no chart, when
  // addBehaviorsForSwitches does nothing, so the switches are applied again now.
  addBehaviorsForSwitches();
}

// Gives -1 both without a chart and when the chart does not list the series, so a caller has one
// value to test for.
std::int64_t KRSeries::positionInChart() const {
  auto chart = chart_.lock();
  if (!chart) return -1;
  const std::size_t index = chart->indexOfSeries(this);
  return index == KRChartHost::kNotFound ? -1 : static_cast<std::int64_t>(index);
}

// The index by which the data source is asked about this series. When the chart reports a negative
// one, the plain position in the chart stands in, and that may itself be -1.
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
  // Behaviours are added here and not taken away: turning a switch off leaves the chart's
  // behaviour in place, since the chart's other series may use it too.
  if (enableDataPointSelection_) chart->addSelectionBehaviorIfNone();
  if (enableTooltip_) chart->addTooltipBehaviorIfNone();
}

void KRSeries::requestChartLayoutAndDisplay() const {
  if (auto chart = chart_.lock()) chart->needsLayoutAndDisplay();
}

// A marker-only change skips layout and clears the series refresh flag, which needsLayout consults
// before redrawing the series layer. Other marker changes go through a layout as well.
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
  // An equal value ends here, so no colours are recomputed, nothing is redrawn and no notification
  // goes out.
  if (color_ == color) return;
  willChangeValueForKey(kColorKey);
  color_ = std::move(color);
  setNeedsSegmentColors();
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

// There is no test for an equal value, so passing true again arms the entry animation once more
// after it has run. The marker flag goes with it: while it is set, drawLayerInContext holds the
// markers back.
void KRSeries::setEnableAnimation(bool enable) {
  enableAnimation_ = enable;
  needToAnimateSeries_ = enable;
  needToStopMarkerAnimation_ = enable;
}

void KRSeries::setAnimationDuration(double seconds) {
  // NaN, infinities and negative durations are ignored and the previous duration stays; 0 is
  // accepted.
  if (!std::isfinite(seconds) || seconds < 0) return;
  animationDuration_ = seconds;
}

void KRSeries::setAlpha(float alpha) {
  // std::clamp would let NaN through, so it is turned away first. Other values are clamped on
  // storing: 1.5 becomes 1 and -0.2 becomes 0.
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
  // Has to be saved before the new index overwrites it, because updateOnSelection reports both.
  // Going from 2 to 5 stores 2 here and later reports 5 with 2 as the previous index.
  previousSelectedDataPointIndex_ = selectedDataPointIndex_;
  selectedDataPointIndex_ = index;
  didChangeValueForKey(kSelectedDataPointIndexKey);
}

// ---- Data -----------------------------------------------------------------------------------

// The readers of one point read past the points removed from the front: reading a point
// between removals leaves their entries for the lists' next reading.
std::shared_ptr<KRChartDataPoint> KRSeries::dataPointAtIndex(std::int64_t index) const {
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one. Valid indexes count from the first live point: with two points removed from the front,
  // index 0 reads list entry 2.
  if (index < 0 || static_cast<std::size_t>(index) >= dataPointCount()) return nullptr;
  return dataPoints_[removedFront_ + static_cast<std::size_t>(index)];
}

plat::ns::Value KRSeries::xValueObjectAtIndex(std::int64_t index) const {
  auto point = dataPointAtIndex(index);
  if (!point) return {};
  const Value& x = point->xValue();
  // In a date series the date is handed out as a plain number, so readers such as the label text
  // must go by dataType() to know that it is a date.
  if (dataType_ == KRSeriesDataType::Date && x.isDate()) return Value::number(x.doubleValue());
  return x;
}

plat::ns::Value KRSeries::yValueObjectAtIndex(std::int64_t index) const {
  auto point = dataPointAtIndex(index);
  return point ? point->yValue() : Value();
}

bool KRSeries::isYValueMissingAtIndex(std::int64_t index) const {
  // An index outside the points counts as missing, so callers need no range check of their own.
  if (index < 0 || static_cast<std::size_t>(index) >= dataPointCount()) return true;
  return std::isnan(yValues_[removedFront_ + static_cast<std::size_t>(index)]);
}

bool KRSeries::isIndexed() const {
  // A category x axis makes every series on it indexed.
  if (dynamic_cast<const KRCategoryAxis*>(actualXAxis().get())) return true;
  // With neither a category axis nor points there is nothing to judge by, and the series counts as
  // not indexed. Otherwise the first live point decides for the whole series.
  if (dataPointCount() == 0) return false;
  return dataPoints_[removedFront_]->xValue().isString();
}

double KRSeries::xPositionAtIndex(std::int64_t index) const {
  // NaN stands for no position. In an indexed series the fourth point lies at 3 whatever its x
  // holds; otherwise the x read from the point is used.
  if (index < 0 || static_cast<std::size_t>(index) >= dataPointCount()) return kNaN;
  return isIndexed() ? static_cast<double>(index)
                     : xValues_[removedFront_ + static_cast<std::size_t>(index)];
}

KRSeriesDataType KRSeries::dataTypeOfXValue(const Value& x) {
  if (x.isDate()) return KRSeriesDataType::Date;
  if (x.isString()) return KRSeriesDataType::String;
  if (x.isNumber()) return KRSeriesDataType::Number;
  return KRSeriesDataType::Other;
}

// Depends on dataType_, which must be set before the values are read. An x of another kind than
// the series reads as missing: in a number series a date gives NaN, and the range scans then pass
// over it.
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
  // The entry is kept as NaN rather than left out, so the value lists keep the same length as the
  // point list.
  if (!sameKind) return kNaN;
  const double value = x.doubleValue();
  return std::isfinite(value) ? value : kNaN;
}

double KRSeries::readY(const Value& y) {
  return plat::ns::isMissingNumber(y) ? kNaN : y.doubleValue();
}

// As readX and readY read the point's values; a number or a date is read in place.
double KRSeries::readXOf(const KRChartDataPoint& point) const {
  const Value::Kind kind = point.xKind();
  if (kind != Value::Kind::Number && kind != Value::Kind::Date) return readX(point.xValue());
  return readPlainX(point, dataType_);
}

// Expects a point whose x is a number or a date, since whatever is not a number is compared as a
// date. For a text series neither kind matches and the result is NaN.
double KRSeries::readPlainX(const KRChartDataPoint& point, KRSeriesDataType type) {
  const bool sameKind = type == (point.xKind() == Value::Kind::Number ? KRSeriesDataType::Number
                                                                      : KRSeriesDataType::Date);
  const double value = point.xDouble();
  return sameKind && std::isfinite(value) ? value : kNaN;
}

// Tells generatePoints whether reloadData has already filled the value lists, and uses the answer
// up: the flag is cleared either way, so the next call reads the points again. The sizes are
// compared as well, because lists that do not match the points cannot be kept.
bool KRSeries::takeValuesReadAsLoaded() {
  const bool ready =
      valuesReadAsLoaded_ && xs().size() == points().size() && ys().size() == points().size();
  valuesReadAsLoaded_ = false;
  return ready;
}

double KRSeries::readYOf(const KRChartDataPoint& point) {
  const Value::Kind kind = point.yKind();
  if (kind != Value::Kind::Number && kind != Value::Kind::Date) return readY(point.yValue());
  const double value = point.yDouble();
  // Whether the value is finite is judged after narrowing to float, the precision in which ranges
  // and positions use y, while the list keeps the full double.
  return std::isfinite(plat::ns::doubleToFloat(value)) ? value : kNaN;
}

namespace {

// The value lists take a point's values each: reserved at once, on huge pages when long.
void reserveSeriesValueLists(std::vector<double>& xs, std::vector<double>& ys, std::size_t n) {
  // Reserving comes first because the advice concerns memory that must already be allocated, and
  // it should precede the filling. Pushing up to n values afterwards does not reallocate.
  xs.reserve(n);
  ys.reserve(n);
  KRAdviseLargeFill(xs.data(), xs.capacity() * sizeof(double));
  KRAdviseLargeFill(ys.data(), ys.capacity() * sizeof(double));
}

}  // namespace

void KRSeries::generatePoints() {
  if (points().empty()) {
    // Cleared although there was nothing to take, so that a flag left from an earlier load cannot
    // vouch for lists filled later.
    valuesReadAsLoaded_ = false;
    xs().clear();
    ys().clear();
    return;
  }
  // The first point sets the kind for the series. It has to be known before the loop below, as
  // readXOf turns an x of another kind into NaN.
  dataType_ = dataTypeOfXValue(points().front()->xValue());
  if (dataType_ == KRSeriesDataType::Date) {
    generateDatePoints();
    return;
  }
  // The lists already hold the values read while the points arrived, so a second walk over the
  // points is saved.
  if (takeValuesReadAsLoaded()) return;
  xs().clear();
  ys().clear();
  reserveSeriesValueLists(xs(), ys(), points().size());
  for (const auto& point : points()) {
    xs().push_back(readXOf(*point));
    ys().push_back(readYOf(*point));
  }
}

void KRSeries::generateDatePoints() {
  if (takeValuesReadAsLoaded()) return;
  xs().clear();
  ys().clear();
  reserveSeriesValueLists(xs(), ys(), points().size());
  // readX keeps a date's seconds and reads any other kind as missing.
  for (const auto& point : points()) {
    xs().push_back(readXOf(*point));
    ys().push_back(readYOf(*point));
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

  // Data is thrown away from here on. Without a chart or a data source the method has already
  // returned, leaving the old points and ranges in place, though the marker views are gone by
  // then.
  xRange_.reset();
  yRange_.reset();
  auto xAxis = actualXAxis();
  auto yAxis = actualYAxis();
  // The base class returns null axes, so the pairing takes place for kinds that supply both.
  if (xAxis && yAxis) {
    xAxis->setAssociatedAxis(yAxis);
    yAxis->setAssociatedAxis(xAxis);
  }
  // The old index would point into data about to be replaced. On the first load the test fails, so
  // a selection made before loading survives.
  if (dataPointsLoaded_) setSelectedDataPointIndex(-1);

  std::vector<std::shared_ptr<KRChartDataPoint>> loaded;
  // The x and y of the points, read as each point arrives while every one holds numbers or dates
  // in place: a long load then walks its points once, not twice. At the first point of another
  // kind the reading stops and the lists are read from the points afterwards, as for any load.
  std::vector<double> loadedXs;
  std::vector<double> loadedYs;
  bool readingAsLoaded = true;
  KRSeriesDataType loadedType = KRSeriesDataType::Number;
  auto take = [&](std::shared_ptr<KRChartDataPoint> point) {
    if (readingAsLoaded) {
      const Value::Kind xKind = point->xKind();
      const Value::Kind yKind = point->yKind();
      if ((xKind != Value::Kind::Number && xKind != Value::Kind::Date) ||
          (yKind != Value::Kind::Number && yKind != Value::Kind::Date)) {
        readingAsLoaded = false;
        loadedXs = {};
        loadedYs = {};
      } else {
        // The first point fixes the kind, matching what generatePoints takes from
        // dataTypeOfXValue. The test works because the point is pushed into the list after this
        // block, so the list is still empty for the first one.
        if (loaded.empty()) {
          loadedType =
              xKind == Value::Kind::Date ? KRSeriesDataType::Date : KRSeriesDataType::Number;
        }
        loadedXs.push_back(readPlainX(*point, loadedType));
        loadedYs.push_back(readYOf(*point));
      }
    }
    loaded.push_back(std::move(point));
  };
  const std::int64_t seriesIndex = seriesIndexForDataSource();
  // A negative answer becomes 0 and loads an empty series; an answer above the limit is cut to it.
  const std::int64_t count = std::clamp<std::int64_t>(
      dataSource->chartNumberOfDataPointsForSeriesAtIndex(chart->hostChart(), seriesIndex), 0,
      kMaxDataPointCount);
  // A source offering the whole array is not asked point by point, even when the array it returns
  // is null: the series is then empty.
  if (dataSource->respondsTo(KRChartDataSource::kChartDataPointsForSeriesAtIndex)) {
    if (auto array = dataSource->chartDataPointsForSeriesAtIndex(chart->hostChart(), seriesIndex)) {
      loaded.reserve(array->count());
      KRAdviseLargeFill(loaded.data(), loaded.capacity() * sizeof(loaded[0]));
      reserveSeriesValueLists(loadedXs, loadedYs, loaded.capacity());
      for (std::size_t i = 0; i < array->count(); ++i) {
        // Objects that are not data points are skipped, and the later ones move up. If entry 2 of
        // five is skipped, the series holds four points and the source's entry 3 becomes point 2.
        if (auto point = array->objectAtIndex(i).objectAs<KRChartDataPoint>()) {
          take(std::move(point));
        }
      }
    }
  } else {
    // The count comes from the data source and may be far larger than the points it delivers, so
    // at most 1,048,576 entries are reserved ahead. Longer loads still work; the lists grow as
    // they fill.
    loaded.reserve(static_cast<std::size_t>(std::min<std::int64_t>(count, 1 << 20)));
    KRAdviseLargeFill(loaded.data(), loaded.capacity() * sizeof(loaded[0]));
    reserveSeriesValueLists(loadedXs, loadedYs, loaded.capacity());
    for (std::int64_t i = 0; i < count; ++i) {
      if (auto point = dataSource->chartDataPointAtIndexForSeriesAtIndex(chart->hostChart(), i,
                                                                         seriesIndex)) {
        take(std::move(point));
      }
    }
  }
  // Must come before the new list is used: a leftover count would make the accessors skip or erase
  // the first of the newly loaded points.
  removedFront_ = 0;
  dataPoints_ = std::move(loaded);
  dataPointsLoaded_ = true;
  if (readingAsLoaded && !dataPoints_.empty()) {
    xs() = std::move(loadedXs);
    ys() = std::move(loadedYs);
    valuesReadAsLoaded_ = true;
  }

  clearSegments();
  generatePoints();
  // The lists count as freshly read for this load alone. A flag left standing could let a later
  // generatePoints keep values belonging to older points.
  valuesReadAsLoaded_ = false;
  KR_DCHECK(valueListsMatchPoints());
  // An empty load asks for no new range or segments; clearSegments has already dropped what was
  // drawn before.
  if (!points().empty()) {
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
  // An index equal to the count is allowed and appends. The data source must already hold the new
  // point, since it is asked for it at this index.
  if (index < 0 || static_cast<std::size_t>(index) > dataPointCount()) return false;
  auto point = dataSource->chartDataPointAtIndexForSeriesAtIndex(chart->hostChart(), index,
                                                                 seriesIndexForDataSource());
  // The answer may have changed the series (a reload); check the index again.
  if (!point || static_cast<std::size_t>(index) > dataPointCount()) return false;

  // Behind the entries of points removed from the front, which stay until the lists are read:
  // appending to a series that drops its first points moves nothing.
  const KRSeriesDataType previousType = dataType_;
  // The kind follows whichever point will be first after the insertion: the new one at index 0,
  // the present first one otherwise.
  dataType_ = dataTypeOfXValue(index == 0 ? point->xValue() : dataPoints_[removedFront_]->xValue());
  // Every x is read again by a new kind.
  if (dataType_ != previousType) settleRemovedFront();
  // Turns the public index into a list position. With three removed entries still at the front and
  // ten live points, appending at index 10 inserts at 13. It is worked out after settling, which
  // may just have set the offset to 0.
  const auto at = static_cast<std::ptrdiff_t>(removedFront_ + static_cast<std::size_t>(index));
  dataPoints_.insert(dataPoints_.begin() + at, point);
  dataPointsLoaded_ = true;
  // readX already compares with the new dataType_, so the inserted x agrees with the values read
  // again below.
  xValues_.insert(xValues_.begin() + at, readX(point->xValue()));
  yValues_.insert(yValues_.begin() + at, readY(point->yValue()));
  // Putting a text point before the numbers of a number series makes it a text series, and the x
  // of those numbers become NaN. The loop may start at 0 and dereference the points because the
  // removed entries, whose pointers are null, were erased above.
  if (dataType_ != previousType) {
    for (std::size_t i = 0; i < dataPoints_.size(); ++i)
      xValues_[i] = readX(dataPoints_[i]->xValue());
  }
  KR_DCHECK(valueListsMatchPoints());
  // Receives the list position, which includes the removed front, while the segment hook after it
  // receives the public index.
  insertPointEntries(static_cast<std::size_t>(at), *point);
  insertSegmentForDataPointAtIndex(index);
  afterPointChange();
  return true;
}

bool KRSeries::removeDataPointAtIndex(std::int64_t index) {
  auto self = weak_from_this().lock();
  auto chart = chart_.lock();
  if (!chart || !chart->dataSource()) return false;
  if (index < 0 || static_cast<std::size_t>(index) >= dataPointCount()) return false;
  if (index == 0) {
    // The first point goes at once, its entries when the lists are next read: removing the
    // points one by one from the front costs each removal the same, not the length of the lists.
    dataPoints_[removedFront_].reset();
    ++removedFront_;
  } else {
    // Erasing in the middle moves entries anyway, so the removed front is erased first. List
    // position and public index are then the same, and the index can be used directly below.
    settleRemovedFront();
    const auto at = static_cast<std::ptrdiff_t>(index);
    dataPoints_.erase(dataPoints_.begin() + at);
    xValues_.erase(xValues_.begin() + at);
    yValues_.erase(yValues_.begin() + at);
    erasePointEntries(static_cast<std::size_t>(index), 1);
  }
  KR_DCHECK(valueListsMatchPoints());
  removeSegmentForDataPointAtIndex(index);
  afterPointChange();
  return true;
}

void KRSeries::eraseRemovedFront() const {
  const auto n = static_cast<std::ptrdiff_t>(removedFront_);
  // Zeroed before the erasing, so that an accessor reached from erasePointEntries does not settle
  // a second time. A thousand removals from the front followed by one reading cost one move of the
  // remaining entries, not a thousand.
  removedFront_ = 0;
  dataPoints_.erase(dataPoints_.begin(), dataPoints_.begin() + n);
  xValues_.erase(xValues_.begin(), xValues_.begin() + n);
  yValues_.erase(yValues_.begin(), yValues_.begin() + n);
  // Settling is part of reading, which const readers do too; the series itself is never const.
  const_cast<KRSeries*>(this)->erasePointEntries(0, static_cast<std::size_t>(n));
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
      // An axis being touched keeps its scrolling state, so changing the data does not break off a
      // drag. Null axes are passed over.
      if (axis && !axis->isTouchDown()) axis->setIsScrolling(false);
    }
  }
}

// ---- Ranges and geometry --------------------------------------------------------------------

void KRSeries::updateRange() {
  if (!xs().empty()) {
    // The first readable value sets both ends, so that values of -5 and -2 give -5 to -2 and are
    // not stretched to 0. For y values 3, NaN, 7 and 1 the ends go from 3 and 3 to 3 and 7, then
    // to 1 and 7.
    bool seeded = false;
    for (double x : xs()) {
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
    for (double y : ys()) {
      if (std::isnan(y)) continue;
      // Narrowed to float just as positionsAtIndexWithXAndY narrows y, so that the highest point
      // lies exactly on the end of the range and not slightly beyond it.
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
  // When the lists are empty or hold nothing but NaN, the extremes keep their earlier values and
  // the ranges are built from those.
  xRange_ = KRDoubleRange(minX_, maxX_);
  yRange_ = KRDoubleRange(minY_, maxY_);
}

// Rounds y to float precision and gives NaN for what float cannot hold: 0.1 comes back as about
// 0.100000001, while 1e39 exceeds the largest float, about 3.4e38, and comes back as NaN.
double KRSeriesFloatY(double y) {
  const float f = static_cast<float>(y);
  return std::isfinite(f) ? static_cast<double>(f) : std::nan("");
}

// Unlike updateRange it starts from the unset ends at each call, so earlier extremes do not
// linger, and it records whether values were found. It leaves xRange_ and yRange_ alone.
void KRSeries::computeSeededExtremes() {
  minX_ = minY_ = KRDoubleRange::kUnsetEnd;
  maxX_ = maxY_ = KRDoubleRange::kUnsetStart;
  bool foundX = false;
  if (isIndexed()) {
    if (!points().empty()) {
      // Positions take the place of values here: five points span 0 to 4, even if some of their x
      // values are missing.
      minX_ = 0;
      maxX_ = static_cast<double>(points().size() - 1);
      foundX = true;
    }
  } else {
    // Not seeded: x values all below 0 (dates before 1970) end at the largest
    // of them, not just above 0.
    for (double x : xs()) {
      if (!std::isfinite(x)) continue;
      if (!foundX || x > maxX_) maxX_ = x;
      if (!foundX || x < minX_) minX_ = x;
      foundX = true;
    }
  }
  bool foundY = false;
  for (double value : ys()) {
    const double y = KRSeriesFloatY(value);
    if (std::isnan(y)) continue;
    // The y ends are compared directly with the unset ends set above, without the first-value rule
    // used for x.
    if (y > maxY_) maxY_ = y;
    if (y < minY_) minY_ = y;
    foundY = true;
  }
  // With false here the ends are still the unset ones, so a reader must check these flags before
  // treating minX_ to maxY_ as data.
  xRangeHoldsValues_ = foundX;
  yRangeHoldsValues_ = foundY;
}

// The base class has no x axis. The callers here allow for null, and code added later has to do
// the same.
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
  // ys() settles the removed front, so the plain index is right for the lists afterwards. Both
  // results are written on this path too, so the caller's variables are not left unset.
  if (index < 0 || static_cast<std::size_t>(index) >= ys().size()) {
    x = kNaN;
    y = kNaN;
    return;
  }
  x = xPositionAtIndex(index);
  y = static_cast<float>(ys()[static_cast<std::size_t>(index)]);
}

// Shifts a segment from its point's x so that series can stand side by side: x 3 with an offset of
// 0.25 gives 3.25.
double KRSeries::calculateSideBySideWithSbsValueWithXValue(double offset, const Value& x) const {
  return x.doubleValue() + offset;
}

// ---- Layers ---------------------------------------------------------------------------------

void KRSeries::setLayerFrame(const plat::cg::Rect& frame) {
  // A frame with NaN or infinite parts is refused. An unchanged one stops at the next test, so
  // that repeated layouts do not end a running animation.
  if (!frame.isFinite()) return;
  if (frame == seriesRenderingSurface_->frame()) return;
  // Kept for dataPointIndexAtPoint, which subtracts its origin from the touched location.
  layerFrame_ = frame;
  markerRenderingView_->setFrame(frame);
  KRSetLayerFrameWithoutAnimation(*seriesRenderingSurface_, frame);
  KRSetLayerFrameWithoutAnimation(*markerRenderingSurface_, frame);
  // While the entry animation is still due, the markers get their fade; otherwise a change of
  // frame ends what is running, and the content is shown at rest in its new size.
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
  // Null is ignored, so the other methods can use the marker view without testing it.
  if (!view) return;
  markerRenderingView_ = std::move(view);
}

void KRSeries::removeLayers() {
  seriesRenderingSurface_->removeFromSuperlayer();
  markerRenderingSurface_->removeFromSuperlayer();
  markerRenderingView_->removeFromSuperview();
}

void KRSeries::removeDataMarkerViewsFromSuperView() {
  // A copy of the list is walked, because removing a view from its parent changes the parent's own
  // list.
  const auto subviews = markerRenderingView_->subviews();
  for (const auto& view : subviews)
    view->removeFromSuperview();
}

// ---- Segments -------------------------------------------------------------------------------

void KRSeries::clearSegments() {
  // The segments' own layers have to go while segments_ still holds the segments, since they are
  // reached through them. The flag saves the walk when no segment was given a layer.
  if (segmentAnimationLayersGiven_) {
    for (const auto& segment : segments_) {
      if (segment) segment->dropAnimationLayer();
    }
    segmentAnimationLayersGiven_ = false;
  }
  dropSegmentsAnimationLayer();
  segments_.clear();
  // New segments get their colours as they are made.
  segmentColorsPending_ = false;
}

// A hook: the base class makes no segments, and a kind fills segments_ itself.
void KRSeries::createSegments() {}

std::shared_ptr<KRChartSegment> KRSeries::createSegmentInstance() {
  return std::make_shared<KRChartSegment>();
}

void KRSeries::removeSegmentForDataPointAtIndex(std::int64_t index) {
  (void)index;
  // The base class does not patch the list for one point; it asks for the segments to be made
  // again. Stopping the animation keeps segments of the old data from animating on.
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
  // The first flag is the application's lasting switch; the second says that an animation is still
  // due and is cleared once one has ended or been stopped.
  return enableAnimation_ && needToAnimateSeries_;
}

void KRSeries::animate() {
  for (const auto& segment : segments_) {
    // attachSegmentsAnimationLayer looks for segments with this switch on, so it must be set
    // before the redraw requested at the end.
    segment->setEnableAnimation(true);
    segment->setAnimationDuration(animationDuration_);
  }
  needToAnimateSeries_ = true;
  needToStopMarkerAnimation_ = true;
  addMarkerAnimation();
  needsDisplay();
}

void KRSeries::stopAnimation() {
  dropSegmentsAnimationLayer();
  // Only when a segment was given a layer does the walk over every segment happen: an edit of a
  // long series stops the animation at every point.
  if (segmentAnimationLayersGiven_) {
    for (const auto& segment : segments_)
      segment->dropAnimationLayer();
    segmentAnimationLayersGiven_ = false;
  }
  // Clearing the marker flag also lets drawLayerInContext draw the markers again, which it refuses
  // while the flag is set.
  needToAnimateSeries_ = false;
  needToStopMarkerAnimation_ = false;
  removeMarkerAnimation();
}

void KRSeries::addMarkerAnimation() {
  // The fade stays on the layer after it ends, as it is not removed on completion, so this test
  // keeps later layouts from restarting it until removeMarkerAnimation takes it off.
  if (markerRenderingSurface_->animationForKey(kMarkerAnimationKey)) return;
  auto fade = plat::ca::BasicAnimation::animationWithKeyPath(std::string(kMarkerAnimationKey));
  // Starting below 0 delays the rise: of the 2.5 between the two values, 1.5 lie below 0, so 60
  // percent of the eased progress passes first. At speed 2 the duration of 3 seconds takes 1.5
  // seconds.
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

// Null tells attachSegmentsAnimationLayer that there is no animation for the shared layer; it then
// switches the segments' animation off and leaves the drawing to the series layer.
std::shared_ptr<plat::ca::Animation> KRSeries::animationForSegmentsLayer(plat::ca::Layer& layer) {
  (void)layer;
  return nullptr;
}

double KRSeries::segmentsAnimationRatio() const {
  // 1 means finished: with no layer, or no readable progress value, segments are drawn complete
  // rather than not at all.
  if (!segmentsAnimationLayer_) return 1;
  const auto value = segmentsAnimationLayer_->presentationValue(kKRSegmentsProgressKey);
  const double* ratio = value ? std::get_if<double>(&*value) : nullptr;
  if (!ratio || !std::isfinite(*ratio)) return 1;
  const double progress = std::clamp(*ratio, 0.0, 1.0);
  // Without steps the progress is passed on as it is. With steps it is rounded down to a whole
  // one: at 4 steps a progress of 0.6 gives floor(2.4) / 4, which is 0.5.
  if (!(segmentsProgressSteps_ > 0)) return progress;
  return std::floor(progress * segmentsProgressSteps_) / segmentsProgressSteps_;
}

void KRSeries::drawSegmentInAnimationFrame(KRChartSegment& segment, plat::cg::Context& context) {
  segment.drawSegment(context);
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
    // The series is held weakly, so an animation that outlasts it neither keeps it alive nor calls
    // into it. The generation then rejects a stop that belongs to an animation already replaced or
    // dropped.
    auto series = series_.lock();
    if (!series || series->segmentsAnimationGeneration_ != generation_) return;
    series->segmentsAnimationDidStop();
  }

 private:
  std::weak_ptr<KRSeries> series_;
  std::uint64_t generation_;
};

// Returns true when the shared animation layer has taken over the segments. The caller must then
// leave the series layer undrawn, or the segments would show twice.
bool KRSeries::attachSegmentsAnimationLayer() {
  if (!animatesSegmentsInOneLayer()) return false;
  const bool animating = std::any_of(segments_.begin(), segments_.end(), [](const auto& segment) {
    return segment && !segment->isEmpty() && segment->enableAnimation();
  });
  if (!animating) return false;
  // A redraw while the animation runs starts it again in the same layer, as a segment's own
  // layer does.
  std::shared_ptr<plat::ca::Layer> layer = segmentsAnimationLayer_;
  if (layer) {
    // Raised before the old animation is removed, so that its stop, whether it arrives now or
    // later, is ignored. If the first animation carries 1, a restart raises the number to 2 here
    // and gives the new animation 3.
    ++segmentsAnimationGeneration_;
    layer->removeAllAnimations();
  } else {
    // Its animationRatio gives the kinds that draw frame by frame each frame's progress.
    layer = KRAnimationLayer::layer();
  }
  // The bounds, not the frame, since the shared layer is placed in the series layer's own
  // coordinates.
  KRSetLayerFrameWithoutAnimation(*layer, seriesRenderingSurface_->bounds());
  layer->setMasksToBounds(true);
  layer->setContentsScale(plat::ui::Screen::main().scale());
  // With the series as delegate, this layer's drawing also arrives at drawLayerInContext, where it
  // is told apart by its address.
  layer->setDelegate(std::static_pointer_cast<plat::ca::LayerDelegate>(shared_from_this()));
  auto animation = animationForSegmentsLayer(*layer);
  if (!animation) {
    // Switched off so that the next redraws find nothing to animate and go straight to plain
    // drawing, without trying for an animation again.
    for (const auto& segment : segments_) {
      if (segment) segment->setEnableAnimation(false);
    }
    dropSegmentsAnimationLayer();
    return false;
  }
  animation->setDelegate(std::make_shared<SegmentsAnimationStopForwarder>(
      weak_from_this(), ++segmentsAnimationGeneration_));
  layer->addAnimation(animation);
  // Has to be stored before the layer draws, because drawLayerInContext recognises it by this
  // member and would otherwise take it for the marker layer.
  segmentsAnimationLayer_ = layer;
  if (layer->superlayer() != seriesRenderingSurface_) seriesRenderingSurface_->addSublayer(layer);
  layer->setNeedsDisplay();
  if (animatesSegmentsFrameByFrame()) followSegmentsProgress();
  return true;
}

void KRSeries::followSegmentsProgress() {
  // A long series redraws in fewer, larger steps, so that the whole animation costs about what
  // a few still drawings do.
  const double segments = std::max<double>(1, static_cast<double>(segments_.size()));
  // The number of steps falls as segments are added, but not below two: once the segments exceed
  // half of kSegmentDrawsPerAnimation, two steps remain. Counting at least one segment above
  // avoids a division by zero.
  segmentsProgressSteps_ = std::max(2.0, std::floor(kSegmentDrawsPerAnimation / segments));
  segmentsProgressStep_ = 0;
  // A restart would otherwise leave the earlier link running beside the new one.
  if (segmentsFrameLink_) segmentsFrameLink_->invalidate();
  std::weak_ptr<KRSeries> weak = weak_from_this();
  // The link holds the series weakly and ends itself once the series or its animation layer is
  // gone, so it does not prolong the life of either.
  segmentsFrameLink_ = plat::ca::DisplayLink::displayLinkWithTarget([weak](auto& link) {
    const auto series = weak.lock();
    if (!series || !series->segmentsAnimationLayer_) {
      link.invalidate();
      return;
    }
    // The ratio is already a whole number of steps divided by their count; rounding undoes that
    // division without losing a step to floating point error. A frame within the same step returns
    // below without a redraw.
    const auto step = static_cast<std::int64_t>(
        std::llround(series->segmentsAnimationRatio() * series->segmentsProgressSteps_));
    if (step == series->segmentsProgressStep_) return;
    series->segmentsProgressStep_ = step;
    series->segmentsAnimationLayer_->setNeedsDisplay();
  });
  segmentsFrameLink_->addToMainRunLoop();
}

void KRSeries::dropSegmentsAnimationLayer() {
  if (segmentsFrameLink_) {
    segmentsFrameLink_->invalidate();
    segmentsFrameLink_.reset();
  }
  // Reset even when there is no layer, since a leftover count would make the next animation's
  // progress move in the wrong steps until it is set again.
  segmentsProgressSteps_ = 0;
  if (!segmentsAnimationLayer_) return;
  // Makes the forwarder of the dropped animation out of date, so that its stop does not reach
  // segmentsAnimationDidStop. The member is emptied before the layer is removed, so code reached
  // by the removal sees no layer.
  ++segmentsAnimationGeneration_;
  const auto layer = std::move(segmentsAnimationLayer_);
  segmentsAnimationLayer_.reset();
  layer->removeFromSuperlayer();
}

void KRSeries::segmentsAnimationDidStop() {
  for (const auto& segment : segments_) {
    if (segment) segment->setEnableAnimation(false);
  }
  // Must be false before the marker layer is asked to draw below, or that drawing would return
  // without showing the markers.
  needToStopMarkerAnimation_ = false;
  needToAnimateSeries_ = false;
  // At its end the layer shows every segment as the series layer would draw it: it stays as the
  // series' picture until the series layer draws again, so that a long series is not drawn a
  // second time when its entry animation ends.
  ++segmentsAnimationGeneration_;
  if (animatesSegmentsFrameByFrame()) {
    // Its last frame need not show the segments at rest: the series layer draws them.
    dropSegmentsAnimationLayer();
    seriesRenderingSurface_->setNeedsDisplay();
  } else if (segmentsAnimationLayer_) {
    // Just the animation goes; the layer and its picture stay in place.
    segmentsAnimationLayer_->removeAllAnimations();
  }
  markerRenderingSurface_->setNeedsDisplay();
}

// ---- Drawing --------------------------------------------------------------------------------

void KRSeries::drawLayerInContext(plat::ca::Layer& layer, plat::cg::Context& context) {
  applyPendingSegmentColors();
  // One delegate serves three layers. The series layer and the shared animation layer are
  // recognised by address, and whatever else arrives is drawn as markers and labels.
  if (&layer == seriesRenderingSurface_.get()) {
    // When the animation layer takes over, the series layer is left empty. Otherwise a finished
    // animation layer is dropped first, so that its old picture does not cover the new drawing.
    if (!attachSegmentsAnimationLayer()) {
      dropSegmentsAnimationLayer();
      drawInContext(context);
    }
    return;
  }
  if (&layer == segmentsAnimationLayer_.get()) {
    // True just for the length of this call, so that code reached from drawInContext can tell the
    // animation layer from the series layer.
    drawingSegmentsAnimationLayer_ = true;
    drawInContext(context);
    drawingSegmentsAnimationLayer_ = false;
    return;
  }
  // Markers wait for the entry animation. stopAnimation and segmentsAnimationDidStop clear the
  // flag.
  if (needToStopMarkerAnimation_) return;
  if (!dataMarker_->showLabel()) removeDataMarkerViewsFromSuperView();
  if (!dataMarker_->showMarker() && !dataMarker_->showLabel()) return;
  drawMarkerAndLabelInContext(context);
}

// A hook called between save and restore in drawInContext, so a clip set here holds for the
// segments and ends with them.
void KRSeries::clipSegmentsInContext(plat::cg::Context& context) const {
  (void)context;
}

void KRSeries::drawInContext(plat::cg::Context& context) {
  applyPendingSegmentColors();
  context.save();
  clipSegmentsInContext(context);
  KRSegmentDrawPass pass(*this);
  for (const auto& segment : segments_)
    segment->drawSegmentInPass(context, pass);
  // Segments may leave line pieces and columns in the pass instead of drawing them at once. These
  // two calls paint them, and must come before restore while the clip still applies.
  pass.strokeGatheredLine(context);
  pass.fillGatheredColumns(context);
  context.restore();
}

void KRSeries::needsDisplay() {
  seriesRenderingSurface_->setNeedsDisplay();
  markerRenderingSurface_->setNeedsDisplay();
}

void KRSeries::needsLayout() {
  auto chart = chart_.lock();
  // The chart's own flag can force the series layer to redraw, but the marker layer follows this
  // series' flag alone. Neither flag is cleared here.
  if (requiredSeriesRefresh_ || (chart && chart->requiredSeriesRefresh())) {
    seriesRenderingSurface_->setNeedsDisplay();
  }
  if (requiredMarkerRefresh_) markerRenderingSurface_->setNeedsDisplay();
}

// ---- Colours --------------------------------------------------------------------------------

void KRSeries::resetColorForSeries() {
  const bool reversed = kindTraits().reversedSegments;
  const auto count = static_cast<std::int64_t>(segments_.size());
  // Every caller redraws the series once: the segments need not report one by one.
  for (std::int64_t k = 0; k < count; ++k) {
    // For kinds with reversed segments the colours are handed out from the far end: with four
    // segments, segment 0 gets the colour of position 3 and segment 3 that of position 0.
    const std::int64_t position = reversed ? count - 1 - k : k;
    segments_[static_cast<std::size_t>(k)]->setColorQuietly(colorForSegmentIndex(position));
  }
}

void KRSeries::setNeedsSegmentColors() {
  // Colours are marked as out of date here and computed at the next drawing, so several changes in
  // a row cost one pass over the segments.
  segmentColorsPending_ = true;
  requiredSeriesRefresh_ = true;
  needsDisplay();
}

void KRSeries::applySegmentColors() {
  segmentColorsPending_ = false;
  // Colours are applied during drawing. Without this guard a segment that reports its change would
  // ask for another redraw from within the current one.
  applyingSegmentColors_ = true;
  resetColorForSeries();
  applyingSegmentColors_ = false;
}

void KRSeries::segmentAppearanceDidChange() {
  // Changes made by the series' own recolouring are ignored; a change coming from elsewhere asks
  // for a redraw.
  if (applyingSegmentColors_) return;
  requiredSeriesRefresh_ = true;
  needsDisplay();
}

plat::cg::ColorRef KRSeries::colorForSegmentIndex(std::int64_t index) const {
  // The selection colour needs one segment per point, as the index would otherwise name the wrong
  // segment: ten points drawn as a single segment do not get it.
  if (enableDataPointSelection_ && segments_.size() == points().size()) {
    const KRSeriesKindTraits traits = kindTraits();
    if (traits.reversedSegments) {
      // The index comes from the application: mirrored only inside the points' range.
      const auto count = static_cast<std::int64_t>(segments_.size());
      const std::int64_t selected = selectedDataPointIndex_;
      // Undoes the mirroring of resetColorForSeries. With five segments and point 1 selected,
      // segment 1 is asked for as position 3, which equals 5 - 1 - 1, so the selected point's own
      // segment takes the colour.
      if (selected >= 0 && selected < count && index == count - 1 - selected) {
        return selectedDataPointColor_;
      }
    } else if (!traits.polarRadar && index == selectedDataPointIndex_) {
      return selectedDataPointColor_;
    }
  }
  return colorForLegendIcon(index);
}

plat::cg::ColorRef KRSeries::colorForLegendIcon(std::int64_t index) const {
  // The series' own colour comes first, then its colour model by point index, then the chart's
  // colour model.
  if (color_) return color_;
  if (auto color = colorModel_->colorForIndex(index)) return color;
  auto chart = chart_.lock();
  if (!chart || !chart->colorModel()) return nullptr;
  // Looked up by the series' place in the chart and not by the point, so the whole series takes
  // one colour. The result is null when there is no chart or it has no colour model.
  return chart->colorModel()->colorForIndex(positionInChart());
}

// ---- Hit tests ------------------------------------------------------------------------------

std::int64_t KRSeries::dataPointIndexAtPoint(plat::cg::Point location) {
  // Segments are tested in the series layer's coordinates: with the layer at (40, 10), a location
  // of (100, 60) becomes (60, 50). The first segment that reports a hit wins.
  const plat::cg::Point local(location.x - layerFrame_.origin.x, location.y - layerFrame_.origin.y);
  for (const auto& segment : segments_) {
    if (segment->isEmpty()) continue;
    const std::int64_t index = segment->hitTest(local);
    if (index >= 0) return index;
  }
  // A miss is reported as an index past the points, not as -1: with ten points it is 11. Callers
  // must therefore compare with the count, as isSeriesContainsPoint does.
  return static_cast<std::int64_t>(points().size()) + 1;
}

bool KRSeries::isSeriesContainsPoint(plat::cg::Point location) {
  if (points().empty()) return false;
  // The index is stored for the tooltip as a side effect, on a miss too. A series without points
  // returns earlier and leaves the stored index as it was.
  tooltipDataPointIndex_ = dataPointIndexAtPoint(location);
  return tooltipDataPointIndex_ >= 0 &&
         tooltipDataPointIndex_ < static_cast<std::int64_t>(points().size());
}

std::optional<std::string> KRSeries::tooltipLabelAtDataPointLabelFormatter(
    const KRChartDataPoint& point, const std::shared_ptr<plat::ns::Formatter>& formatter) const {
  const Value& y = point.yValue();
  // No value gives no label at all, which a caller can tell from a label that is empty.
  if (y.isNull() || y.isNil()) return std::nullopt;
  if (formatter) return formatter->stringFromNumber(y.doubleValue());
  return KRUnformattedLabelText(y);
}

// ---- Change handling ------------------------------------------------------------------------

void KRSeries::willChangeValueForKey(std::string_view key) {
  (void)key;
}

void KRSeries::didChangeValueForKey(std::string_view key) {
  notifyObserverForKey(key);
}

namespace {

using SeriesKeyWork = KRSeries::KeyWork;

// Maps a changed property to the work it needs in notifyObserverForKey. Keys of the colour model
// and the data marker appear as well, because ensureWired makes the series their observer. A
// property without a row gets the chart-wide answer, so a new one needs a row if less work will
// do.
constexpr KRSeries::KeyRoute kSeriesKeyRoutes[] = {
    {KRSeries::kBorderColorKey, SeriesKeyWork::Recolor},
    {KRSeries::kBorderWidthKey, SeriesKeyWork::Recolor},
    {KRSeries::kBullFillColorKey, SeriesKeyWork::Recolor},
    {KRSeries::kBearFillColorKey, SeriesKeyWork::Recolor},
    {KRSeries::kAlphaKey, SeriesKeyWork::Alpha},
    {KRSeries::kColorKey, SeriesKeyWork::Color},
    {KRChartColorModel::kPaletteKey, SeriesKeyWork::Color},
    {KRChartColorModel::kCustomColorsKey, SeriesKeyWork::Color},
    {KRSeries::kIsTransposedKey, SeriesKeyWork::Axes},
    {KRSeries::kXAxisKey, SeriesKeyWork::Axes},
    {KRSeries::kYAxisKey, SeriesKeyWork::Axes},
    {KRSeries::kVisibleKey, SeriesKeyWork::Visibility},
    {KRSeries::kLabelKey, SeriesKeyWork::Legend},
    {KRSeries::kLegendIconKey, SeriesKeyWork::Legend},
    {KRSeries::kVisibleOnLegendKey, SeriesKeyWork::Legend},
    {KRSeries::kExplodeAllKey, SeriesKeyWork::Explode},
    {KRSeries::kExplodeRadiusKey, SeriesKeyWork::Explode},
    {KRSeries::kDataMarkerPositionKey, SeriesKeyWork::Explode},
    {KRSeries::kExplodeIndexKey, SeriesKeyWork::Explode},
    {KRSeries::kStartAngleKey, SeriesKeyWork::Redraw},
    {KRSeries::kCircularCoefficientKey, SeriesKeyWork::Redraw},
    {KRSeries::kLabelPositionKey, SeriesKeyWork::Redraw},
    {KRSeries::kDoughnutCoefficientKey, SeriesKeyWork::Redraw},
    {KRSeries::kConnectorLineTypeKey, SeriesKeyWork::Redraw},
    {KRChartDataMarker::kConnectorLineStyleKey, SeriesKeyWork::MarkerLayout},
    {KRChartDataMarker::kMarkerTypeKey, SeriesKeyWork::MarkerLayout},
    {KRChartDataMarker::kMarkerWidthKey, SeriesKeyWork::MarkerLayout},
    {KRChartDataMarker::kMarkerHeightKey, SeriesKeyWork::MarkerLayout},
    {KRChartDataMarker::kLabelStyleKey, SeriesKeyWork::MarkerLayout},
    {KRChartDataMarker::kShowLabelKey, SeriesKeyWork::MarkerLayout},
    {KRChartDataMarker::kShowMarkerKey, SeriesKeyWork::MarkerLayout},
    {KRChartDataMarker::kLabelContentKey, SeriesKeyWork::MarkerLayout},
    {KRChartDataMarker::kMarkerBorderColorKey, SeriesKeyWork::MarkerColors},
    {KRChartDataMarker::kMarkerBorderWidthKey, SeriesKeyWork::MarkerColors},
    {KRChartDataMarker::kUseSeriesPaletteKey, SeriesKeyWork::MarkerColors},
    {KRChartDataMarker::kMarkerColorKey, SeriesKeyWork::MarkerColors},
    {KRSeries::kSelectedDataPointColorKey, SeriesKeyWork::SelectionColor},
    {KRSeries::kEnableDataPointSelectionKey, SeriesKeyWork::SelectionSwitch},
    {KRSeries::kEnableTooltipKey, SeriesKeyWork::TooltipSwitch},
    {KRSeries::kSelectedDataPointIndexKey, SeriesKeyWork::Selection},
    {KRSeries::kExplodeOnTouchKey, SeriesKeyWork::ExplodeOnTouch},
    {KRSeries::kSeriesNameKey, SeriesKeyWork::SeriesName},
};

}  // namespace

std::span<const KRSeries::KeyRoute> KRSeries::keyRoutes() {
  // The table is a constant with static lifetime, so the returned span stays valid.
  return kSeriesKeyRoutes;
}

void KRSeries::notifyObserverForKey(std::string_view key) {
  // The chart may drop the series while it handles a request.
  auto self = weak_from_this().lock();
  auto chart = chart_.lock();

  const auto routes = keyRoutes();
  // A plain search in table order: if a key had two rows, the first would count.
  const auto route =
      std::find_if(routes.begin(), routes.end(), [key](const KeyRoute& r) { return r.key == key; });
  // For an unlisted key the widest answer is given, a layout and redraw of the chart, because
  // nothing is known about what the change affects.
  if (route == routes.end()) {
    requestChartLayoutAndDisplay();
    return;
  }
  switch (route->work) {
    case KeyWork::Recolor:
      setNeedsSegmentColors();
      break;
    case KeyWork::Alpha:
      // The setter has already stored the clamped value, so the existing segments receive a number
      // from 0 to 1.
      for (const auto& segment : segments_)
        segment->setAlpha(alpha_);
      requiredSeriesRefresh_ = true;
      needsDisplay();
      break;
    case KeyWork::Color:
      setNeedsSegmentColors();
      // Only a legend shows the colour outside the series' own layers: without one the other
      // series and the axes are not laid out or drawn again.
      if (chart && chart->showsLegend()) {
        requestChartLayoutAndDisplay();
        chart->setRequiredLegendRefresh(true);
      }
      break;
    case KeyWork::Axes:
      requiredSeriesRefresh_ = true;
      requiredMarkerRefresh_ = true;
      needsDisplay();
      requestChartLayoutAndDisplay();
      refreshIndicatorsSeriesProperties();
      break;
    case KeyWork::Visibility:
      requiredMarkerRefresh_ = true;
      requiredSeriesRefresh_ = true;
      if (chart) chart->setRequiredAxisRefresh(true);
      // Stopped before the redraw is requested, which also clears the flag that holds the markers
      // back, so the next drawing can include them.
      stopAnimation();
      needsDisplay();
      requestChartLayoutAndDisplay();
      refreshIndicatorsSeriesProperties();
      break;
    case KeyWork::Legend:
      requiredMarkerRefresh_ = true;
      requiredSeriesRefresh_ = true;
      if (chart) chart->setRequiredAxisRefresh(true);
      needsDisplay();
      if (chart) chart->setRequiredLegendRefresh(true);
      requestChartLayoutAndDisplay();
      break;
    case KeyWork::Explode:
      requiredMarkerRefresh_ = true;
      requiredSeriesRefresh_ = true;
      stopAnimation();
      needsDisplay();
      requestChartLayoutAndDisplay();
      break;
    case KeyWork::Redraw:
      requiredMarkerRefresh_ = true;
      requiredSeriesRefresh_ = true;
      stopAnimation();
      needsDisplay();
      break;
    case KeyWork::MarkerLayout:
      requiredSeriesRefresh_ = true;
      requiredMarkerRefresh_ = true;
      needsLayoutAndDisplay();
      break;
    case KeyWork::MarkerColors:
      // Cleared so that a following needsLayout redraws the markers and leaves the series layer
      // alone, unless the chart itself asks for a series refresh.
      requiredSeriesRefresh_ = false;
      requiredMarkerRefresh_ = true;
      needsDisplay();
      break;
    case KeyWork::SelectionColor:
      // Setting this flag suppresses one selection event: updateOnSelection clears it and returns
      // before reporting. It is set only with a selection behavior present, since
      // updateOnSelection otherwise returns before clearing it and the next real selection would
      // go unreported.
      if (chartHasSelectionBehavior()) willRaiseSelectionEvent_ = true;
      updateOnSelection();
      break;
    case KeyWork::SelectionSwitch:
      // The behaviour must be added first, because updateOnSelection does nothing on a chart that
      // has none.
      addBehaviorsForSwitches();
      updateOnSelection();
      break;
    case KeyWork::TooltipSwitch:
      addBehaviorsForSwitches();
      break;
    case KeyWork::Selection:
      // Happens even without a selection behaviour on the chart, while the recolouring and the
      // event below depend on one.
      stopAnimation();
      updateOnSelection();
      break;
    case KeyWork::ExplodeOnTouch:
      if (!chart) break;
      if (explodeOnTouch()) {
        chart->addExplodeGesture();
      } else {
        chart->removeExplodeGesture();
      }
      break;
    case KeyWork::SeriesName:
      if (chart) chart->reloadIndicatorsForSeriesName();
      break;
  }
}

void KRSeries::updateOnSelection() {
  // This test also proves that there is a chart, which is why the pointer locked next is used
  // without a check.
  if (!chartHasSelectionBehavior()) return;
  auto chart = chart_.lock();
  requiredMarkerRefresh_ = true;
  setNeedsSegmentColors();
  chart->needsLayoutAndDisplay();
  if (kindTraits().accumulation) chart->setRequiredLegendRefresh(true);
  // A change of the selection colour has recoloured the segments by now, but the selection itself
  // is the same, so no event follows.
  if (willRaiseSelectionEvent_) {
    willRaiseSelectionEvent_ = false;
    return;
  }
  // Reports the new index and the one saved by setSelectedDataPointIndex; -1 is the index a reload
  // sets when it clears the selection.
  chart->seriesDidRaiseSelection(*this, selectedDataPointIndex_, previousSelectedDataPointIndex_);
}

// ---- Free functions -------------------------------------------------------------------------

std::string KRSeries::xValueLabelText(std::int64_t index,
                                      const std::shared_ptr<plat::ns::Formatter>& formatter) const {
  return KRXValueLabelText(index, *this, formatter);
}

std::string KRXValueLabelText(std::int64_t index, const KRSeries& series,
                              const std::shared_ptr<plat::ns::Formatter>& formatter) {
  const plat::ns::Value x = series.xValueObjectAtIndex(index);
  // An index outside the points yields an empty value and so an empty label.
  if (x.isNil()) return {};
  // The kind is passed along because a date series hands its x out as a number, which could not be
  // told from an ordinary number by the value alone.
  return KRXValueLabelText(series.dataType(), x, formatter);
}

}  // namespace kr
