/*
 * Runs the chart view: it takes series and indicators from a data source, lays them out with axes,
 * title and legend, draws the title box and grid lines, and passes touches to the behaviours.
 * Loading fills the lists and raises flags; layoutSublayersOfLayer does the flagged work later. A
 * layout pass first rebuilds the visible series, their axis registrations and the side-by-side
 * groups, then cuts the title and an outside legend from chartClipRect_ until the plot area is
 * left. Changed settings arrive as keys, which notifyObserverForKey turns into refresh work. Loops
 * that call out often run over a copy, since such a call may change the list.
 */
#include "engine/chart/KRChart.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <utility>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRCartesianAxisLayoutRenderer.h"
#include "engine/axes/KRChartStripLine.h"
#include "engine/axes/KRChartStripLinesLayer.h"
#include "engine/axes/KRPolarAxisLayout.h"
#include "engine/axes/KRRangeAxisBase.h"
#include "engine/behaviors/KRChartBehavior.h"
#include "engine/behaviors/KRChartSelectionBehavior.h"
#include "engine/behaviors/KRChartTooltipBehavior.h"
#include "engine/chart/KRAdornmentLayer.h"
#include "engine/chart/KRLegendItem.h"
#include "engine/chart/KRLegendView.h"
#include "engine/chart/KRLegendViewInterface.h"
#include "engine/core/KRChartAxisLayout.h"
#include "engine/core/KRChartColorModel.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRChartLegend.h"
#include "engine/core/KRDataMarkerView.h"
#include "engine/core/KRDrawing.h"
#include "engine/core/KRLegendLabelStyle.h"
#include "engine/core/KRTitleLabel.h"
#include "engine/core/KRTitleLabelView.h"
#include "engine/indicators/KRChartIndicatorAnimationLayer.h"
#include "engine/indicators/KRTechnicalIndicator.h"
#include "engine/indicators/KRTechnicalIndicatorSegment.h"
#include "engine/series/KRChartSegment.h"
#include "engine/series/KRChartSegmentAnimationLayer.h"
#include "engine/series/KRSeries.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"
#include "platform/text/Font.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace kr {

namespace {

using plat::cg::Point;
using plat::cg::Rect;
using plat::cg::Size;

// The families of series the chart tells apart, as each kind describes itself.
bool chartIsCartesianSeries(const KRSeries& series) {
  return series.kindTraits().cartesian;
}
bool chartIsPolarRadarSeries(const KRSeries& series) {
  return series.kindTraits().polarRadar;
}
bool chartIsAccumulationSeries(const KRSeries& series) {
  return series.kindTraits().accumulation;
}
// The behaviour kinds the registry keeps single.
bool chartIsSelectionBehavior(const KRChartBehavior& behavior) {
  return behavior.isSelectionBehavior();
}
bool chartIsTooltipBehavior(const KRChartBehavior& behavior) {
  return behavior.isTooltipBehavior();
}
// The view that hosts a series' label views, as a view of the chart.
std::shared_ptr<plat::ui::View> chartMarkerViewOfSeries(const KRSeries& series) {
  return series.markerRenderingView();
}
// The legend view made with a chart.
std::shared_ptr<plat::ui::View> chartMakeLegendView() {
  return KRLegendView::make();
}

// Compares addresses, not contents: two equal but separate objects count as different items.
template <class T>
bool chartListContains(const std::vector<std::shared_ptr<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [item](const auto& e) { return e.get() == item; });
}

// Removes whatever entries hold this address and does nothing when there are none. The list may
// hold the last reference, so a caller that still needs the object must keep its own pointer.
template <class T>
void chartListRemove(std::vector<std::shared_ptr<T>>& list, const T* item) {
  list.erase(
      std::remove_if(list.begin(), list.end(), [item](const auto& e) { return e.get() == item; }),
      list.end());
}

// Counts from the data source beyond the range of a point or series index are
// taken as that many.
constexpr std::int64_t kMaxDataSourceCount = std::numeric_limits<std::int32_t>::max();

// floor(y / total x 100 x 1000) / 1000 in single precision: the share in
// percent, rounded down to three decimals.
float chartPercentageShare(float y, float total) {
  // With y = 1 and total = 3 the product is about 33333.3, floored to 33333, giving 33.333. The
  // floor goes towards minus infinity, so y = -1 gives -33.334. The total must not be zero; both
  // callers test that first.
  return std::floor(y / total * 100.0f * 1000.0f) / 1000.0f;
}

// Matches the family name whatever its case; a null font does not match. measureChartTitle uses
// this to scale the measured height of the title.
bool chartIsHelveticaNeue(const plat::text::FontRef& font) {
  if (!font) return false;
  std::string family = font->familyName();
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // bytes above 127 would be where char is signed.
  std::transform(family.begin(), family.end(), family.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return family == "helvetica neue";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and destruction

KRChart::KRChart(const Rect& frame)
    : plat::ui::View(frame), sideBySideMinWidth_(static_cast<double>(FLT_MAX)) {}

// The set-up runs after make_shared and not in the constructor: setDefaultProperties hands the
// chart's shared pointer to its parts, and no shared pointer owns the object while it is being
// constructed.
std::shared_ptr<KRChart> KRChart::make(const Rect& frame) {
  auto chart = std::make_shared<KRChart>(frame);
  chart->setDefaultProperties();
  chart->setBackgroundColor(plat::cg::Color::clearColor());
  // The view draws the title box and the grid lines: a few shapes over the whole chart, cheaper
  // to draw at every composite than to keep as a window-sized image.
  if (const auto& layer = chart->layer()) layer->setDrawsOnComposite(true);
  return chart;
}

// Makes the chart's parts and links them back to it as chart or observer. Meant for a freshly made
// chart: it adds the title and legend views without taking out earlier ones.
void KRChart::setDefaultProperties() {
  const std::shared_ptr<KRChart> self = sharedChart();
  const double scale = plat::ui::Screen::main().scale();
  isUpdatedDataPoint_ = false;
  sublayers_.clear();
  series_.clear();
  visibleSeries_.clear();
  legendItems_.clear();
  axes_.clear();

  // Strip lines lie beneath the series: the layer is added first.
  auto stripLinesLayer = KRChartStripLinesLayer::layer();
  stripLinesLayer_ = stripLinesLayer;
  stripLinesLayer->setChart(self);
  stripLinesLayer_->setContentsScale(scale);
  stripLinesLayer_->setNeedsDisplayOnBoundsChange(true);

  auto cartesianLayout = KRCartesianAxisLayoutRenderer::make();
  cartesianLayout->setChart(self);
  cartesianAxisLayout_ = cartesianLayout;
  auto polarLayout = KRPolarAxisLayout::make();
  polarLayout->setChart(self);
  polarAxisLayout_ = polarLayout;

  sbsDictionary_.reset();
  sideBySideSeriesPlacement_ = true;
  sideBySideMinWidth_ = static_cast<double>(FLT_MAX);

  colorModel_ = std::make_shared<KRChartColorModel>();
  // As observer, the chart is told of changes to the colour model under the model's own keys; the
  // palette keys are in the route table of notifyObserverForKey. The legend, its label style and
  // the title are hooked up in the same way below.
  colorModel_->setObserver(std::static_pointer_cast<plat::ns::Object>(self));

  legendView_ = chartMakeLegendView();
  legend_ = std::make_shared<KRChartLegend>();
  legend_->setObserver(std::static_pointer_cast<plat::ns::Object>(self));
  if (legend_->labelStyle()) {
    legend_->labelStyle()->setObserver(std::static_pointer_cast<plat::ns::Object>(self));
  }
  if (auto* legendView = dynamic_cast<KRLegendViewInterface*>(legendView_.get())) {
    legendView->setChartLegend(legend_);
    legendView->setChart(self);
  }

  title_ = std::make_shared<KRChartTitle>();
  title_->setObserver(std::static_pointer_cast<plat::ns::Object>(self));
  title_->setChart(std::static_pointer_cast<KRChartTitleHost>(self));

  titleAlias_ = std::make_shared<KRTitleLabel>();
  titleAlias_->setTextAlignment(plat::cg::TextAlignment::Center);
  auto titleView = std::make_shared<KRTitleLabelView>(titleAlias_);
  titleView->setFrame(bounds());
  titleAliasView_ = titleView;
  edgeInsets_ = {kDefaultEdgeInset, kDefaultEdgeInset, kDefaultEdgeInset, kDefaultEdgeInset};
  // Comes after the label is made: the title model and the title view must share one KRTitleLabel.
  title_->setLabel(titleAlias_);

  behaviors_.clear();
  previousEnd_ = 0;
  indicators_.clear();

  setClipsToBounds(true);

  // Made here but put into the layer tree by placeAdornmentLayer, at the end of a layout pass, so
  // that it can be kept last among the sublayers.
  adornmentLayer_ = std::make_shared<KRAdornmentLayer>();
  adornmentLayer_->setChart(self);

  deviceOrientation_ = static_cast<int>(plat::ui::Screen::main().orientation());

  addSubview(titleAliasView_);
  addSubview(legendView_);

  // The recogniser is prepared but not yet installed; addExplodeGesture attaches it to the view
  // when it is wanted.
  tapGestureRecognizer_ = std::make_shared<plat::ui::TapGestureRecognizer>();
  tapGestureRecognizer_->setNumberOfTapsRequired(1);
  // The chart owns the recogniser and the recogniser owns this closure. A strong pointer in the
  // closure would close the cycle and keep the chart alive for good.
  std::weak_ptr<KRChart> weak = self;
  tapGestureRecognizer_->addTarget([weak](plat::ui::GestureRecognizer& recognizer) {
    if (auto chart = weak.lock()) chart->internalTapWithGestureRecognizer(recognizer);
  });
}

// Axes are shared and may outlive the chart in a caller's hands, so their series registrations are
// cleared before the list lets them go. The layers the chart added are detached from their
// superlayer for the same reason.
KRChart::~KRChart() {
  for (const auto& axis : axes_) {
    if (axis) axis->removeAllRegisteredSeries();
  }
  axes_.clear();
  if (sbsDictionary_) sbsDictionary_->clear();
  sbsDictionary_.reset();
  series_.clear();
  indicators_.clear();
  behaviors_.clear();
  for (const auto& layer : sublayers_) {
    if (layer) layer->removeFromSuperlayer();
  }
  sublayers_.clear();
}

std::shared_ptr<KRChart> KRChart::sharedChart() {
  return std::static_pointer_cast<KRChart>(sharedView());
}

std::shared_ptr<const KRChart> KRChart::sharedChart() const {
  return const_cast<KRChart*>(this)->sharedChart();
}

// ---------------------------------------------------------------------------------------------
// Data source and loading

void KRChart::setDataSource(const std::shared_ptr<KRChartDataSource>& dataSource) {
  // Setting the live source again does nothing; call reloadData to read it afresh. Null does not
  // take this exit, so it always goes on to a reload, which empties the chart.
  if (dataSource && dataSource == dataSource_.lock()) return;
  // Holds the chart for the whole reload, as the source's answers may release the last outside
  // reference.
  const auto self = sharedChart();
  dataSource_ = dataSource;
  reloadData();
}

// Drops the old indicators and series with their layers, then asks the source again. Indicators
// are fetched before the series but reloaded after them, so their reload runs with the new series
// in place. Segments and ranges are not worked out here: flags leave that to the next layout pass.
void KRChart::reloadData() {
  const std::shared_ptr<KRChartDataSource> source = dataSource_.lock();
  const std::shared_ptr<KRChart> self = sharedChart();

  // The copy keeps the loop valid if a call changes the list, and keeps the indicators alive until
  // their layers are gone.
  const auto oldIndicators = indicators_;
  for (const auto& indicator : oldIndicators) {
    if (!indicator) continue;
    if (auto x = indicator->xAxis()) chartListRemove(axes_, x.get());
    if (auto y = indicator->yAxis()) chartListRemove(axes_, y.get());
    indicator->removeLayers();
  }
  indicators_.clear();

  const auto oldSeries = series_;
  for (const auto& series : oldSeries) {
    if (!series) continue;
    if (chartIsCartesianSeries(*series)) {
      // Takes out just the axes the series reports as its own. The primary and secondary axes keep
      // their place in axes_ for the series to come.
      auto [x, y] = series->ownAxes();
      if (x) chartListRemove(axes_, x.get());
      if (y) chartListRemove(axes_, y.get());
    }
    series->removeLayers();
  }
  series_.clear();
  seriesSourceIndexes_.clear();
  visibleSeries_.clear();

  // The indicator count is an optional method, so the source is asked whether it has it. The
  // series count below is requested without asking.
  if (source && source->respondsTo(KRChartDataSource::kNumberOfIndicatorsInChart)) {
    // The cap keeps the loop index within the range of a point or series index. A negative count
    // makes the loop run zero times.
    const std::int64_t count =
        std::min(source->numberOfIndicatorsInChart(*this), kMaxDataSourceCount);
    for (std::int64_t i = 0; i < count; ++i) {
      std::shared_ptr<KRTechnicalIndicator> indicator = source->chartIndicatorAtIndex(*this, i);
      if (!indicator) continue;
      indicator->setChart(self);
      // A source may answer with the same indicator twice. It is listed once and keeps the first
      // index it came from.
      if (!chartListContains(indicators_, indicator.get())) {
        indicator->setDataSourceIndex(i);
        indicators_.push_back(std::move(indicator));
      }
    }
    // Indicators that already hold points get their segments made again at the next layout; those
    // without have nothing to draw.
    for (const auto& indicator : std::vector(indicators_)) {
      indicator->setNeedToCreateSegments(!indicator->dataPoints().empty());
    }
  }

  if (source) {
    const std::int64_t count = std::min(source->numberOfSeriesInChart(*this), kMaxDataSourceCount);
    for (std::int64_t i = 0; i < count; ++i) {
      std::shared_ptr<KRSeries> series = source->chartSeriesAtIndex(*this, i);
      if (!series) continue;
      series->setChart(self);
      if (!chartListContains(series_, series.get())) {
        // Null and repeated answers are skipped, so a position in series_ can differ from the
        // source's index. If the source answers A, null, B, then series_ is A, B and the recorded
        // indexes are 0 and 2. dataSourceIndexOfSeries reads this table.
        seriesSourceIndexes_.emplace_back(series, i);
        series_.push_back(series);
        // Reloaded after being listed and indexed, so a lookup of its source index made during the
        // reload finds it.
        series->reloadData();
      }
    }
    for (const auto& series : std::vector(series_)) {
      // An empty series gets both flags cleared, so the layout pass skips its segments and range.
      // Accumulation series have no axis range to update and get the segment flag alone.
      if (!series->dataPoints().empty()) {
        if (chartIsCartesianSeries(*series) || chartIsPolarRadarSeries(*series)) {
          series->setNeedToUpdateRange(true);
        }
        series->setNeedToCreateSegments(true);
      } else {
        series->setNeedToUpdateRange(false);
        series->setNeedToCreateSegments(false);
      }
    }
  }

  for (const auto& indicator : std::vector(indicators_))
    indicator->reloadData();

  requiredLegendRefresh_ = true;
  setNeedsLayout();
  setNeedsDisplay();
}

void KRChart::insertDataPointAtIndexInSeriesAtIndex(std::int64_t pointIndex,
                                                    std::int64_t seriesIndex) {
  // The data source may let the chart go while it answers.
  const auto self = sharedChart();
  // The index is a position in series_, not the data source's index. One out of range is ignored.
  if (seriesIndex < 0 || static_cast<std::uint64_t>(seriesIndex) >= series_.size()) return;
  const std::shared_ptr<KRSeries> series = series_[static_cast<std::size_t>(seriesIndex)];
  if (!series || !series->insertDataPointAtIndex(pointIndex)) return;
  // Inserting a point recalculates the indicators only for a series of a financial kind.
  if (series->kindTraits().financial) {
    // Goes by index and reads the size again at each step, because a reload may change the list.
    // The copied pointer keeps the indicator alive through both calls.
    for (std::size_t i = 0; i < indicators_.size(); ++i) {
      const auto indicator = indicators_[i];
      indicator->reloadData();
      indicator->needsDisplay();
    }
  }
  // The flag is read at the end of the next layout pass, which then tells the behaviours. Several
  // inserts before that pass lead to one round of calls.
  isUpdatedDataPoint_ = true;
}

void KRChart::removeDataPointAtIndexInSeriesAtIndex(std::int64_t pointIndex,
                                                    std::int64_t seriesIndex) {
  // The data source may let the chart go while it answers.
  const auto self = sharedChart();
  if (seriesIndex < 0 || static_cast<std::uint64_t>(seriesIndex) >= series_.size()) return;
  const std::shared_ptr<KRSeries> series = series_[static_cast<std::size_t>(seriesIndex)];
  if (!series || !series->removeDataPointAtIndex(pointIndex)) return;
  // Unlike an insert, a removal reloads the indicators whatever the kind of the series.
  for (const auto& indicator : std::vector(indicators_)) {
    indicator->reloadData();
    indicator->needsDisplay();
  }
  isUpdatedDataPoint_ = true;
}

void KRChart::insertDataPointAtIndexInIndicatorAtIndex(std::int64_t pointIndex,
                                                       std::int64_t indicatorIndex) {
  // The data source may let the chart go while it answers.
  const auto self = sharedChart();
  // A negative index wraps past the end and finds nothing.
  const auto indicator = indicatorAtIndex(static_cast<std::size_t>(indicatorIndex));
  if (!indicator || !indicator->insertDataPointAtIndex(pointIndex)) return;
  isUpdatedDataPoint_ = true;
}

void KRChart::removeDataPointAtIndexInIndicatorAtIndex(std::int64_t pointIndex,
                                                       std::int64_t indicatorIndex) {
  // The data source may let the chart go while it answers.
  const auto self = sharedChart();
  // A negative index wraps past the end and finds nothing.
  const auto indicator = indicatorAtIndex(static_cast<std::size_t>(indicatorIndex));
  if (!indicator || !indicator->removeDataPointAtIndex(pointIndex)) return;
  isUpdatedDataPoint_ = true;
}

void KRChart::removeIndicatorAtIndex(std::int64_t index) {
  // The data source may let the chart go while it answers.
  const auto self = sharedChart();
  // Checked before the cast to an unsigned type. The local pointer taken next keeps the indicator
  // alive until the method ends, after the list has dropped it.
  if (index < 0) return;
  const auto indicator = indicatorAtIndex(static_cast<std::size_t>(index));
  if (!indicator) return;
  // The axes are released before the chart link is cut, so that the indicator still has its chart
  // while they change.
  if (indicator->xAxis() || indicator->yAxis()) {
    indicator->setXAxis(nullptr);
    indicator->setYAxis(nullptr);
  }
  indicator->setChart(nullptr);
  // The indicator's calls may have changed the list: remove it by identity.
  chartListRemove(indicators_, indicator.get());
  setNeedsDisplay();
}

void KRChart::clearAllIndicators() {
  // The data source may let the chart go while it answers.
  const auto self = sharedChart();
  for (const auto& indicator : std::vector(indicators_)) {
    if (indicator->xAxis() || indicator->yAxis()) {
      indicator->setXAxis(nullptr);
      indicator->setYAxis(nullptr);
    }
    indicator->setChart(nullptr);
  }
  indicators_.clear();
  setNeedsDisplay();
}

// An index past the end gives null instead of failing, so callers test the result and not the
// index.
std::shared_ptr<KRSeries> KRChart::seriesAtIndex(std::size_t index) const {
  return index < series_.size() ? series_[index] : nullptr;
}

std::shared_ptr<KRTechnicalIndicator> KRChart::indicatorAtIndex(std::size_t index) const {
  return index < indicators_.size() ? indicators_[index] : nullptr;
}

// Searches by address and returns kNotFound when the series is not listed.
std::size_t KRChart::indexOfSeries(const KRSeries* series) const {
  for (std::size_t i = 0; i < series_.size(); ++i) {
    if (series_[i].get() == series) return i;
  }
  return kNotFound;
}

std::size_t KRChart::indexOfIndicator(const KRTechnicalIndicator* indicator) const {
  for (std::size_t i = 0; i < indicators_.size(); ++i) {
    if (indicators_[i].get() == indicator) return i;
  }
  return kNotFound;
}

void KRChart::seriesDidMoveToAnotherChart(const KRSeries& series) {
  // Forgets a series that now belongs to another chart. Its chart link is left alone, since it is
  // no longer this chart's to clear. A series that is not listed is ignored.
  if (indexOfSeries(&series) == kNotFound) return;
  if (chartIsCartesianSeries(series)) {
    // The axes are read before the lists let go of the series. The lists may hold the last
    // reference, so after this step just its address is used.
    auto [x, y] = series.ownAxes();
    if (x) chartListRemove(axes_, x.get());
    if (y) chartListRemove(axes_, y.get());
  }
  chartListRemove(series_, &series);
  chartListRemove(visibleSeries_, &series);
  // The table holds weak pointers, so this also sweeps out entries whose series has died.
  std::erase_if(seriesSourceIndexes_, [&series](const auto& entry) {
    const auto held = entry.first.lock();
    return !held || held.get() == &series;
  });
  requiredLegendRefresh_ = true;
  setNeedsLayout();
  setNeedsDisplay();
}

std::int64_t KRChart::dataSourceIndexOfSeries(const KRSeries* series) const {
  // Gives -1 for null and for an unlisted series. Series put in by setSeries also give -1, because
  // that method clears the table.
  if (!series || indexOfSeries(series) == kNotFound) return -1;
  for (const auto& [weak, index] : seriesSourceIndexes_) {
    if (weak.lock().get() == series) return index;
  }
  return -1;
}

std::int64_t KRChart::dataSourceIndexOfIndicator(const KRTechnicalIndicator* indicator) const {
  // An indicator stores its source index itself and keeps it after removal, so membership is
  // tested before the index is believed.
  if (!indicator || indexOfIndicator(indicator) == kNotFound) return -1;
  return indicator->dataSourceIndex();
}

void KRChart::animateSeries() {
  for (const auto& series : std::vector(visibleSeries_))
    series->animate();
}

void KRChart::animateIndicators() {
  for (const auto& indicator : std::vector(indicators_))
    indicator->animate();
}

// Replaces the list as it stands: it neither links the series to the chart nor asks for a layout.
// The source indexes are cleared because they described the old list.
void KRChart::setSeries(std::vector<std::shared_ptr<KRSeries>> series) {
  series_ = std::move(series);
  seriesSourceIndexes_.clear();
}

void KRChart::setIndicators(std::vector<std::shared_ptr<KRTechnicalIndicator>> indicators) {
  indicators_ = std::move(indicators);
}

// ---------------------------------------------------------------------------------------------
// Public settings

void KRChart::setSideBySideSeriesPlacement(bool placement) {
  // An unchanged value raises no key, which saves making the segments of the whole chart again.
  if (placement == sideBySideSeriesPlacement_) return;
  willChangeValueForKey(kSideBySideSeriesPlacementKey);
  sideBySideSeriesPlacement_ = placement;
  didChangeValueForKey(kSideBySideSeriesPlacementKey);
}

void KRChart::setTitle(const std::shared_ptr<KRChartTitle>& title) {
  if (title == title_) return;
  willChangeValueForKey(kTitleKey);
  title_ = title;
  didChangeValueForKey(kTitleKey);
}

void KRChart::setEdgeInsets(const plat::cg::EdgeInsets& insets) {
  // One NaN or infinite side rejects all four and keeps the old insets, as a bad value would
  // spread into each rectangle derived from chartClipRect_. The new insets are read at the next
  // layout pass; none is requested here.
  if (!std::isfinite(insets.top) || !std::isfinite(insets.left) || !std::isfinite(insets.bottom) ||
      !std::isfinite(insets.right)) {
    return;
  }
  edgeInsets_ = insets;
}

void KRChart::setTitleAlias(std::shared_ptr<KRTitleLabel> label) {
  titleAlias_ = std::move(label);
  // The view holds its own pointer to the label and must be handed the new one, or it would go on
  // showing the old.
  if (auto* view = dynamic_cast<KRTitleLabelView*>(titleAliasView_.get())) {
    view->setLabel(titleAlias_);
  }
}

void KRChart::setLegendView(std::shared_ptr<plat::ui::View> view) {
  if (view == legendView_) return;
  if (legendView_) legendView_->removeFromSuperview();
  legendView_ = std::move(view);
  if (!legendView_) return;
  // A view without this interface is still shown, but it gets no legend data, and measureLegend
  // reserves no room for it.
  if (auto* legendView = dynamic_cast<KRLegendViewInterface*>(legendView_.get())) {
    legendView->setChartLegend(legend_);
    legendView->setChart(sharedChart());
  }
  addSubview(legendView_);
}

void KRChart::setTapGestureRecognizer(std::shared_ptr<plat::ui::TapGestureRecognizer> recognizer) {
  tapGestureRecognizer_ = std::move(recognizer);
}

void KRChart::setCartesianAxisLayout(std::shared_ptr<KRChartAxisLayout> layout) {
  cartesianAxisLayout_ = std::move(layout);
}

void KRChart::setPolarAxisLayout(std::shared_ptr<KRChartAxisLayout> layout) {
  polarAxisLayout_ = std::move(layout);
}

// ---------------------------------------------------------------------------------------------
// Axes

void KRChart::setPrimaryAxis(const std::shared_ptr<KRAxis>& axis) {
  replaceAxis(axis, true, kPrimaryAxisKey);
}

void KRChart::setSecondaryAxis(const std::shared_ptr<KRAxis>& axis) {
  replaceAxis(axis, false, kSecondaryAxisKey);
}

// Swaps the axis in the primary slot (horizontal) or the secondary slot and keeps the links
// between the two mutual. Null is allowed and leaves the slot empty. The work runs in two halves,
// first undoing the old axis' links, then making the new ones.
void KRChart::replaceAxis(const std::shared_ptr<KRAxis>& axis, bool horizontal,
                          std::string_view key) {
  std::shared_ptr<KRAxis>& slot = horizontal ? primaryAxis_ : secondaryAxis_;
  const std::shared_ptr<KRAxis>& other = horizontal ? secondaryAxis_ : primaryAxis_;
  // A copy, since slot is a reference to the member and is overwritten below. It keeps the
  // outgoing axis alive while its series are visited.
  const std::shared_ptr<KRAxis> old = slot;
  if (axis == old) return;
  if (old) {
    chartListRemove(axes_, old.get());
    // Series whose own crossing axis was linked to the old axis lose that link.
    for (const auto& series : old->registeredSeries()) {
      // For a primary axis the crossing axis is the series' Y axis, for a secondary one its X
      // axis. A link that leads to some third axis is left as it is.
      auto crossing = horizontal ? series->actualYAxis() : series->actualXAxis();
      if (crossing && crossing->associatedAxis() == old) crossing->setAssociatedAxis({});
    }
  }
  // Done even when the new axis is null, so the remaining axis does not keep pointing at the one
  // that was taken out.
  if (other) other->setAssociatedAxis({});
  slot = axis;
  if (axis) {
    axis->setChart(sharedChart());
    // A starting value: updateVisibleSeries sets the orientation again at each layout for axes
    // with registered series, where a transposed series turns it round.
    axis->setOrientation(horizontal ? KRAxisOrientation::Horizontal : KRAxisOrientation::Vertical);
    axis->setAssociatedAxis(other);
    if (other) other->setAssociatedAxis(axis);
    // An axis that is already listed (a series' own axis) is not listed twice.
    if (!chartListContains(axes_, axis.get())) axes_.push_back(axis);
  }
  requiredAxisRefresh_ = true;
  didChangeValueForKey(key);
}

// ---------------------------------------------------------------------------------------------
// Visible series, groups, sums and conversions

void KRChart::updateVisibleSeries() {
  // Rebuilds the list and the axis registrations from nothing at each layout pass. Being in
  // visibleSeries_ means that the series fits the chart's area type and axes. A series whose
  // isVisible() is false is still listed and is later given an empty frame.
  visibleSeries_.clear();
  for (const auto& axis : axes_) {
    if (axis) axis->removeAllRegisteredSeries();
  }
  areaType_ = KRChartAreaType::Cartesian;
  if (series_.empty()) return;
  // The first series alone decides the area type. In a chart that starts with a cartesian series,
  // a later accumulation series is left out.
  const KRSeries& first = *series_.front();
  if (chartIsCartesianSeries(first)) {
    areaType_ = KRChartAreaType::Cartesian;
  } else if (chartIsPolarRadarSeries(first)) {
    areaType_ = KRChartAreaType::Polar;
  } else {
    areaType_ = KRChartAreaType::Accumulation;
  }

  // An axis takes series of one direction, set by the first to register. Once a plain series is on
  // an axis, a transposed one sharing it is refused. A missing axis refuses nothing.
  const auto accepts = [](const std::shared_ptr<KRAxis>& axis, const KRSeries& series) {
    if (!axis) return true;
    const auto registered = axis->firstRegisteredSeries();
    return !registered || registered->isActualTransposed() == series.isActualTransposed();
  };

  for (const auto& series : std::vector(series_)) {
    const bool axisKind =
        (areaType_ == KRChartAreaType::Cartesian && chartIsCartesianSeries(*series)) ||
        (areaType_ == KRChartAreaType::Polar && chartIsPolarRadarSeries(*series));
    if (axisKind) {
      const auto x = series->actualXAxis();
      const auto y = series->actualYAxis();
      // Both axes are asked before either registers the series; otherwise a refused series could
      // stay registered with one of them.
      if (accepts(x, *series) && accepts(y, *series)) {
        const bool transposed = series->isActualTransposed();
        if (x) {
          // A transposed series runs its X axis vertically and its Y axis horizontally.
          x->setOrientation(transposed ? KRAxisOrientation::Vertical
                                       : KRAxisOrientation::Horizontal);
          x->addRegisteredSeries(series);
        }
        if (y) {
          y->setOrientation(transposed ? KRAxisOrientation::Horizontal
                                       : KRAxisOrientation::Vertical);
          y->addRegisteredSeries(series);
        }
        visibleSeries_.push_back(series);
      }
      // Axes are listed even when their series was refused, and once only, although several series
      // may share them.
      if (x && !chartListContains(axes_, x.get())) axes_.push_back(x);
      if (y && !chartListContains(axes_, y.get())) axes_.push_back(y);
    } else if (areaType_ == KRChartAreaType::Accumulation && chartIsAccumulationSeries(*series)) {
      visibleSeries_.push_back(series);
    }
  }
}

void KRChart::updateSideBySideSeries() {
  // Gives the series on each X axis their slots side by side, reading the registrations that
  // updateVisibleSeries has just made. A stacked group shares one slot and another side-by-side
  // series takes its own. Two series stacked in one group followed by a plain column get indexes
  // 0, 0 and 1, and the axis a count of 2.
  sbsDictionary_ = std::make_shared<KRSideBySideGroups>();
  std::vector<const KRAxis*> yAxes;
  std::map<std::string, std::int64_t> groupSlots;
  std::int64_t ordinal = -1;

  for (const auto& axis : std::vector(axes_)) {
    if (!axis) continue;
    const auto first = axis->firstRegisteredSeries();
    const bool transposed = first && first->isActualTransposed();
    // An X axis is horizontal for normal series and vertical for transposed ones. An axis without
    // series counts as not transposed, so a horizontal one still uses up an ordinal.
    const bool isXAxis = axis->isVertical() ? transposed : !transposed;
    if (!isXAxis) continue;
    ++ordinal;
    const std::string xPart = std::to_string(ordinal) + "x";
    std::int64_t slot = 0;

    for (const auto& client : axis->registeredSeries()) {
      // Only series register with an axis.
      const auto series = std::dynamic_pointer_cast<KRSeries>(client);
      if (!series || !series->isVisible()) continue;
      const auto y = series->actualYAxis();
      // Y axes are numbered in the order they are met, and the numbering goes on across the X
      // axes. A series without a Y axis keeps kNotFound as its number, which still makes a usable
      // key.
      std::size_t yIndex = kNotFound;
      if (y) {
        auto it = std::find(yAxes.begin(), yAxes.end(), y.get());
        if (it == yAxes.end()) {
          yAxes.push_back(y.get());
          it = yAxes.end() - 1;
        }
        yIndex = static_cast<std::size_t>(it - yAxes.begin());
      }
      // Tested before isSideBySide(), so a stacked series joins its group even if it also reports
      // itself as side by side.
      if (series->isStacked()) {
        // The key joins the Y axis number, the X axis ordinal with an "x", and the group label. An
        // unlabelled group on the first axes gets "00xKRNoneGroup". Series therefore share a stack
        // only when both axes and the label agree.
        std::string label = series->stackedGroupLabel();
        const std::string key =
            std::to_string(yIndex) + xPart + (label.empty() ? std::string("KRNoneGroup") : label);
        auto group = sbsDictionary_->find(key);
        // A later member of a group takes the slot recorded for the first and does not raise the
        // count.
        if (group != sbsDictionary_->end()) {
          series->setSideBySideIndex(groupSlots[key]);
          group->second.push_back(series);
        } else {
          (*sbsDictionary_)[key] = {series};
          groupSlots[key] = slot;
          series->setSideBySideIndex(slot);
          ++slot;
          axis->setSbsSeriesCount(static_cast<std::int32_t>(slot));
        }
      } else if (series->isSideBySide()) {
        // The key is the position in series_, digits alone, so it cannot equal a stacked key,
        // which contains an "x".
        const std::string key = std::to_string(indexOfSeries(series.get()));
        (*sbsDictionary_)[key] = {series};
        series->setSideBySideIndex(slot);
        ++slot;
        axis->setSbsSeriesCount(static_cast<std::int32_t>(slot));
      }
    }
  }
}

void KRChart::updateLegendItemSource() {
  // Rebuilds the legend's items from visibleSeries_. A series normally gives one item with its
  // label. In an accumulation chart the items stand for the data points of the first series in
  // series_ and carry their x values as text.
  legendItems_.clear();
  if (series_.empty()) return;
  const std::shared_ptr<KRSeries> first = series_.front();
  for (const auto& series : std::vector(visibleSeries_)) {
    // The marker surface and view are attached even for a series that the legend leaves out, hence
    // before that test.
    const auto& surface = series->markerRenderingSurface();
    if (surface && !hasSublayer(surface.get())) addSublayer(surface);
    if (auto view = chartMarkerViewOfSeries(*series); view && !hasSubview(view.get())) {
      addSubview(view);
    }
    if (!series->visibleOnLegend()) continue;
    if (first && chartIsAccumulationSeries(*first)) {
      std::shared_ptr<plat::ns::DateFormatter> dates;
      for (const auto& point : first->dataPoints()) {
        std::string text;
        // A null point still gets an item, with empty text, so the items stay in step with the
        // points.
        if (point) {
          const plat::ns::Value& x = point->xValue();
          if (x.isString()) {
            text = x.stringRef();
          } else if (x.isDate()) {
            // Made at the first date met and kept for the other points, so charts without dates
            // never pay for a formatter.
            if (!dates) dates = plat::ns::DateFormatter::make("MM/dd/yyyy");
            text = dates->stringFromDate(plat::ns::Date(x.doubleValue())).value_or("");
          } else {
            text = x.stringValue();
          }
        }
        legendItems_.push_back(std::make_shared<KRLegendItem>(first, std::move(text)));
      }
    } else {
      legendItems_.push_back(std::make_shared<KRLegendItem>(series, series->label().value_or("")));
    }
  }
}

void KRChart::updateSeriesWithoutDatapoinChange() {
  // Raises the same flags as reloadData but leaves the data source alone: the points stay and just
  // their segments and ranges are worked out again.
  for (const auto& series : std::vector(series_)) {
    if (!series->dataPoints().empty()) {
      if (chartIsCartesianSeries(*series) || chartIsPolarRadarSeries(*series)) {
        series->setNeedToUpdateRange(true);
      }
      series->setNeedToCreateSegments(true);
    } else {
      series->setNeedToUpdateRange(false);
      series->setNeedToCreateSegments(false);
    }
  }
  setNeedsLayout();
  setNeedsDisplay();
}

// Turns a value into its percentage of the stack at this index. With computeSum the column's total
// is worked out and stored first; without it the stored total is used. Where there is no usable
// total the value comes back unchanged.
float KRChart::calculatePercentageForStackedseriesDatapoint(
    const std::vector<std::shared_ptr<KRSeries>>& series, float yValue, std::int32_t index,
    bool computeSum) {
  if (index < 0) return yValue;
  const auto i = static_cast<std::size_t>(index);
  if (computeSum) {
    // Index 0 starts a new run and drops the earlier totals. A caller that computes sums must
    // therefore begin at index 0, or totals of the old data stay behind at higher indexes.
    if (index == 0) sumStackedSeriesValues_.clear();
    // No point of any series has an index this far: nothing to sum, and the
    // sums must not grow to it (INT32_MAX would take gigabytes).
    std::size_t count = 0;
    for (const auto& s : series) {
      if (s) count = std::max(count, s->yValues().size());
    }
    if (i >= count) return yValue;
    // Adds absolute values, so negative points widen the total instead of cancelling others.
    // Values 1, -1 and 2 sum to 4 and their shares are 25, -25 and 50. Missing, NaN and absent
    // points add nothing.
    float sum = 0;
    for (const auto& s : series) {
      if (!s || s->yValues().empty() || i >= s->yValues().size()) continue;
      if (s->isYValueMissingAtIndex(index)) continue;
      const auto y = static_cast<float>(s->yValues()[i]);
      if (std::isnan(y)) continue;
      sum += std::fabs(y);
    }
    // Sums are kept by index: an index never computed reads as a zero column.
    if (sumStackedSeriesValues_.size() <= i) sumStackedSeriesValues_.resize(i + 1, 0.0f);
    sumStackedSeriesValues_[i] = sum;
  }
  // A total of zero cannot be divided by, and it also marks a column that was never computed.
  if (i < sumStackedSeriesValues_.size() && sumStackedSeriesValues_[i] != 0) {
    return chartPercentageShare(yValue, sumStackedSeriesValues_[i]);
  }
  return yValue;
}

float KRChart::percentageYValueInIndex(float yValue, std::int32_t index) const {
  // Reads the totals stored by calculatePercentageForStackedseriesDatapoint and computes none.
  // Where that method falls back to the raw value, this one gives 0.
  if (index < 0 || static_cast<std::size_t>(index) >= sumStackedSeriesValues_.size()) return 0;
  const float total = sumStackedSeriesValues_[static_cast<std::size_t>(index)];
  if (total == 0) return 0;
  return chartPercentageShare(yValue, total);
}

double KRChart::coefficientForValueWithAxis(double value, const KRAxis& axis) const {
  return axis.coefficientForValue(value);
}

double KRChart::valueForCoefficientWithAxis(double coefficient, const KRAxis& axis) const {
  return axis.valueForCoefficient(coefficient);
}

double KRChart::pointForValueWithAxis(double value, const KRAxis& axis) const {
  // The axis counts from the corner of the plot area, while callers work in the chart view's
  // coordinates. With the plot area at x = 40, an axis point of 100 becomes 140. seriesClipRect_
  // is set by the layout pass, so the result belongs to the last layout.
  const double offset = axis.isVertical() ? seriesClipRect_.origin.y : seriesClipRect_.origin.x;
  return axis.pointForValue(value) + offset;
}

double KRChart::valueForPointWithAxis(const Point& point, const KRAxis& axis) const {
  // The reverse of pointForValueWithAxis: the plot area's corner is subtracted before the axis is
  // asked, and only along the axis' own direction.
  Point adjusted = point;
  if (axis.isVertical()) {
    adjusted.y -= seriesClipRect_.origin.y;
  } else {
    adjusted.x -= seriesClipRect_.origin.x;
  }
  return axis.valueForPoint(adjusted);
}

double KRChart::polarRadiusForYValue(double yValue) const {
  const auto& secondary = secondaryAxis_;
  if (!primaryAxis_ || !secondary) return 0;
  // With the centre at half the clip height, the height cancels out and the radius is the axis'
  // height, less the point, plus twice the plot offset. For a clip height of 200, an axis height
  // of 80, a point at 30 and no offset: 100 - 30 - (200 - 160) / 2 = 50, which is 80 - 30.
  return static_cast<float>(
      polarSeriesCenter_.y - secondary->pointForValue(yValue) -
      (chartClipRect_.size.height - 2 * secondary->renderedRect().size.height) / 2 +
      2 * static_cast<double>(secondary->actualPlotOffset()));
}

Point KRChart::polarPointForXValueAndYValue(double xValue, double yValue) const {
  const auto& primary = primaryAxis_;
  // Without both axes there is no polar mapping: the centre stands for every value.
  if (!primary || !secondaryAxis_) return polarSeriesCenter_;
  double radius = polarRadiusForYValue(yValue);
  // A negative radius would land on the opposite side of the centre, so such values are drawn at
  // the centre itself.
  if (radius < 0) radius = 0;
  // The coefficient is a fraction of the full circle: 0.25 becomes 90 degrees, which is then
  // converted to the screen's radians.
  return primary->pointForRadiusAndAngle(
      static_cast<float>(radius),
      KRPolarAngleToScreenRadians(primary->polarCoefficientForValue(xValue) * 360.0));
}

// ---------------------------------------------------------------------------------------------
// Layout

bool KRChart::hasSublayer(const plat::ca::Layer* layer) const {
  for (const auto& sublayer : this->layer()->sublayers()) {
    if (sublayer.get() == layer) return true;
  }
  return false;
}

bool KRChart::hasSubview(const plat::ui::View* view) const {
  for (const auto& subview : subviews()) {
    if (subview.get() == view) return true;
  }
  return false;
}

void KRChart::addSublayer(const std::shared_ptr<plat::ca::Layer>& layer) {
  if (!layer) return;
  this->layer()->addSublayer(layer);
  // sublayers_ remembers the layers the chart added, so that the destructor can detach them. A
  // layer added again moves in the tree but is recorded once.
  if (!chartListContains(sublayers_, layer.get())) sublayers_.push_back(layer);
}

void KRChart::didOrientationChanged() {
  for (const auto& behavior : std::vector(behaviors_))
    behavior->didOrientationChanged();
}

void KRChart::updateStripLines() {
  const auto axes = axes_;
  for (const auto& axis : axes) {
    if (!axis) continue;
    const auto lines = axis->stripLines();
    for (const auto& line : lines)
      line->updateStripLine();
  }
}

Rect KRChart::measureChartTitle(const Rect& rect) const {
  // The band spans the full width of the rectangle; just its height is measured. Text 20 high with
  // insets of 5 above and below and a border of 1 gives 20 + 10 + 2 = 32. Without a title text the
  // empty rectangle takes no room, and drawRect draws no box.
  if (!title_ || title_->text().empty()) return {};
  double height = plat::text::measureText(title_->text(), title_->font().get()).height;
  if (chartIsHelveticaNeue(title_->font())) height *= kTitleTextHeightFactor;
  const auto& insets = title_->edgeInsets();
  height += insets.bottom + insets.top + 2 * static_cast<double>(title_->borderWidth());
  // A title taller than the chart is cut to the height there is. The next line turns a non-finite
  // or negative result into 0, so the layout below works with a usable number.
  height = std::min(height, rect.size.height);
  height = std::max(0.0, plat::cg::finiteOrZero(static_cast<double>(static_cast<float>(height))));
  return {rect.origin.x, rect.origin.y, rect.size.width, height};
}

void KRChart::measureLegend() {
  // Works for a visible outside legend only. The early return also leaves requiredLegendRefresh_
  // raised, so a legend shown later still gets its items rebuilt.
  if (!legend_ || !legend_->isVisible() || legend_->placement() != KRLegendPlacement::Outside) {
    return;
  }
  auto* legendView = dynamic_cast<KRLegendViewInterface*>(legendView_.get());
  // Measured against what the title has left, so this must follow placeTitleBand.
  const Size size = legendView ? legendView->measure(chartClipRect_) : Size{};
  const double w = std::max(0.0, plat::cg::finiteOrZero(size.width));
  const double h = std::max(0.0, plat::cg::finiteOrZero(size.height));
  Rect& r = chartClipRect_;
  // Top and left legends move the origin as well as shrinking the rectangle; for bottom and right
  // ones shrinking is enough.
  switch (legend_->dockPosition()) {
    case KRLegendDockPosition::Top:
      r.origin.y += h;
      r.size.height -= h;
      break;
    case KRLegendDockPosition::Bottom:
      r.size.height -= h;
      break;
    case KRLegendDockPosition::Left:
      r.origin.x += w;
      r.size.width -= w;
      break;
    case KRLegendDockPosition::Right:
      r.size.width -= w;
      break;
    default:
      break;
  }
  // A legend larger than the remaining space would otherwise leave a negative size.
  r.size.width = std::max(0.0, r.size.width);
  r.size.height = std::max(0.0, r.size.height);
  // The flag is dropped here, after updateLegendItemSource has run in the same pass. Clearing it
  // earlier would leave the old items on show.
  if (requiredLegendRefresh_) {
    if (legendView_) legendView_->setNeedsLayout();
    requiredLegendRefresh_ = false;
  }
}

void KRChart::layoutSublayersOfLayer(plat::ca::Layer& /*layer*/) {
  // A chart made without a size gets the default one. Both sides must be zero: a frame with one
  // zero side is kept as it is.
  if (frame().size.width == 0 && frame().size.height == 0) {
    setFrame({0, 0, kDefaultWidth, kDefaultHeight});
  }

  // Registration must come first, because the side-by-side grouping walks the series registered
  // with each axis. Both run before segments are made and ranges updated, so that step finds
  // current axes and slots.
  updateVisibleSeries();
  updateSideBySideSeries();
  prepareSeriesForLayout();
  prepareIndicatorsForLayout();
  setNeedsDisplay();
  noteOrientation();
  redrawAxisLayoutLayers();
  // Rebuilt before the test for a top legend below, which reads legendItems_, and before
  // measureLegend drops the flag.
  if (requiredLegendRefresh_) updateLegendItemSource();

  const Size size = frame().size;
  const plat::cg::EdgeInsets& insets = edgeInsets_;
  // The room left inside the edge insets, which the next steps cut down in turn. A 300 by 400
  // frame with insets of 10 gives 280 by 380 at (10, 10); a title 32 high then leaves a height of
  // 348 at y = 42, before any gap.
  chartClipRect_ = {insets.left, insets.top, std::max(0.0, size.width - insets.left - insets.right),
                    std::max(0.0, size.height - insets.top - insets.bottom)};
  const Rect viewBounds{0, 0, size.width, size.height};
  // Decided before the legend is measured: a top legend with items takes the
  // gap below the title.
  const bool topLegendWithItems = legend_ && legend_->isVisible() &&
                                  legend_->dockPosition() == KRLegendDockPosition::Top &&
                                  !legendItems_.empty();
  placeTitleBand(topLegendWithItems);
  placeOutsideLegend(topLegendWithItems);
  const Rect plot = placeAxes(viewBounds);
  placeInsideLegend();
  placeSeriesAndIndicatorFrames(plot);
  placeStripLines();

  // The behaviours are told after the frames are placed, so they can look up positions in the new
  // layout. The flag is cleared once they have all been called.
  if (isUpdatedDataPoint_) {
    for (const auto& behavior : std::vector(behaviors_))
      behavior->didUpdateDataPoints();
    isUpdatedDataPoint_ = false;
  }
  // Comes last, so that layers added earlier in the pass end up beneath the adornments.
  placeAdornmentLayer(viewBounds);
}

void KRChart::prepareSeriesForLayout() {
  // Does the work the flags ask for and clears each flag, so a plain relayout does not make
  // segments or ranges again. Segments come before the range update.
  const auto visible = visibleSeries_;
  for (const auto& series : visible) {
    if (series->needToCreateSegments()) {
      series->clearSegments();
      series->createSegments();
      series->setNeedToCreateSegments(false);
    }
    if (series->canAnimate()) {
      for (const auto& segment : std::vector(series->segments())) {
        if (!segment) continue;
        // An animation left from an earlier run is taken off before the segment is set to animate
        // again; two layers would otherwise show the same segment.
        if (const auto layer = segment->actualAnimationLayer()) {
          layer->removeFromSuperlayer();
          segment->setActualAnimationLayer(nullptr);
          series->setNeedToStopMarkerAnimation(false);
        }
        segment->setAnimationDuration(series->animationDuration());
        segment->setEnableAnimation(true);
      }
    }
    if (series->needToUpdateRange()) {
      series->updateRange();
      series->setNeedToUpdateRange(false);
    }
    // Not every series has a surface or a marker view, and those already attached stay in place.
    const auto& surface = series->markerRenderingSurface();
    if (surface && !hasSublayer(surface.get())) addSublayer(surface);
    if (auto view = chartMarkerViewOfSeries(*series); view && !hasSubview(view.get())) {
      addSubview(view);
    }
    series->needsDisplay();
  }
}

void KRChart::prepareIndicatorsForLayout() {
  // The counterpart of prepareSeriesForLayout for indicators, which keep two segment lists. Both
  // the line and the histogram segments are readied for the animation.
  const auto indicators = indicators_;
  for (const auto& indicator : indicators) {
    if (indicator->needToCreateSegments()) {
      indicator->createSegments();
      indicator->setNeedToCreateSegments(false);
    }
    indicator->needsDisplay();
    if (indicator->canAnimate()) {
      for (auto* list : {&indicator->segments(), &indicator->histogramSegments()}) {
        for (const auto& segment : std::vector(*list)) {
          if (!segment) continue;
          if (const auto layer = segment->actualAnimationLayer()) {
            layer->removeFromSuperlayer();
            segment->setActualAnimationLayer(nullptr);
          }
          segment->setEnableAnimation(true);
        }
      }
    }
  }
}

void KRChart::noteOrientation() {
  // Compared with the orientation last seen, so the behaviours hear of a turn once and not at each
  // layout.
  const int orientation = static_cast<int>(plat::ui::Screen::main().orientation());
  if (orientation != deviceOrientation_) {
    deviceOrientation_ = orientation;
    didOrientationChanged();
  }
}

void KRChart::redrawAxisLayoutLayers() {
  // The axes of the other area type redraw only to clear what they showed before the chart
  // changed type: a pan of a cartesian chart leaves the polar layer alone.
  const bool polar = areaType_ == KRChartAreaType::Polar;
  for (const auto* layout : {cartesianAxisLayout_.get(), polarAxisLayout_.get()}) {
    if (!layout) continue;
    // True for the layout that matches the area type; an accumulation chart has no active layout.
    // An inactive layer is marked only while it still has contents, so it is cleared once its
    // chart type is gone.
    const bool active =
        polar == (layout == polarAxisLayout_.get()) && areaType_ != KRChartAreaType::Accumulation;
    if (auto layer = layout->axisLayoutLayer(); layer && (active || layer->contents())) {
      layer->setNeedsDisplay();
    }
  }
}

void KRChart::takeFromTopOfChartClipRect(double height) {
  // The origin moves by the full height even when less is left: taking 30 from a height of 20
  // leaves height 0, with the origin 30 lower.
  chartClipRect_.origin.y += height;
  chartClipRect_.size.height = std::max(0.0, chartClipRect_.size.height - height);
}

void KRChart::placeTitleBand(bool topLegendWithItems) {
  // Reserves the title's band at the top and fits the label inside it. A band of 300 by 32 with
  // insets of 5 and a border of 1 puts the label 6 in and 5 down, at 288 by 22. An empty title
  // collapses the band and the label with it.
  titleBackgroundRect_ = measureChartTitle(chartClipRect_);
  if (titleAliasView_) {
    const Rect& band = titleBackgroundRect_;
    const auto& titleInsets = title_ ? title_->edgeInsets() : plat::cg::EdgeInsets{};
    const double border = title_ ? static_cast<double>(title_->borderWidth()) : 0;
    titleAliasView_->setFrame(
        {band.origin.x + titleInsets.left + border, band.origin.y + titleInsets.top,
         std::max(0.0, band.size.width - titleInsets.left - titleInsets.right - 2 * border),
         std::max(0.0, band.size.height - titleInsets.top - titleInsets.bottom)});
    if (auto* view = dynamic_cast<KRTitleLabelView*>(titleAliasView_.get())) view->update();
  }
  takeFromTopOfChartClipRect(titleBackgroundRect_.size.height);
  // A top legend with items brings its own gap in placeOutsideLegend, so the two gaps are not
  // added together.
  if (title_ && !title_->text().empty() && !topLegendWithItems) {
    takeFromTopOfChartClipRect(kTitleGap);
  }
}

void KRChart::placeOutsideLegend(bool topLegendWithItems) {
  measureLegend();
  if (topLegendWithItems) takeFromTopOfChartClipRect(kTopLegendGap);
}

Rect KRChart::placeAxes(const Rect& viewBounds) {
  // Gives the axes their room and returns the plot area in the chart view's coordinates. An
  // accumulation chart has no axes to measure and gets the whole clip rectangle.
  Rect plot = chartClipRect_;
  if (areaType_ == KRChartAreaType::Polar) {
    if (polarAxisLayout_) {
      if (auto layer = polarAxisLayout_->axisLayoutLayer()) {
        KRSetLayerFrameWithoutAnimation(*layer, viewBounds);
      }
    }
    // Relative to the corner of the clip rectangle, not to the view, as polarRadiusForYValue
    // expects.
    polarSeriesCenter_ = {chartClipRect_.size.width / 2, chartClipRect_.size.height / 2};
    if (polarAxisLayout_) polarAxisLayout_->measure(chartClipRect_.size);
    seriesClipRect_ = chartClipRect_;
    if (stripLinesLayer_) KRSetLayerFrameWithoutAnimation(*stripLinesLayer_, chartClipRect_);
  } else if (areaType_ != KRChartAreaType::Accumulation) {
    if (cartesianAxisLayout_) {
      if (auto layer = cartesianAxisLayout_->axisLayoutLayer()) {
        KRSetLayerFrameWithoutAnimation(*layer, viewBounds);
      }
      // A layout that places no plot area leaves the whole clip rectangle.
      seriesClipRect_ = {0, 0, chartClipRect_.size.width, chartClipRect_.size.height};
      cartesianAxisLayout_->measure(chartClipRect_.size);
      // The layout works from the clip rectangle's corner, so its plot area is shifted into view
      // coordinates. With the clip at (10, 42), a plot area at (30, 0) ends up at (40, 42).
      plot = seriesClipRect_.offsetBy(chartClipRect_.origin.x, chartClipRect_.origin.y);
    }
    seriesClipRect_ = plot;
    if (stripLinesLayer_) KRSetLayerFrameWithoutAnimation(*stripLinesLayer_, plot);
  }
  return plot;
}

void KRChart::placeInsideLegend() {
  // A legend placed inside lies over the plot area, so it is measured once the
  // plot area is known; it takes no room. Only an outside legend consumes the
  // refresh flag, so the items of an inside one are rebuilt at every pass and
  // its view is laid out again to show them.
  if (!legend_ || !legend_->isVisible() || legend_->placement() != KRLegendPlacement::Inside) {
    return;
  }
  if (auto* legendView = dynamic_cast<KRLegendViewInterface*>(legendView_.get())) {
    legendView->measure(chartClipRect_);
  }
  if (requiredLegendRefresh_ && legendView_) legendView_->setNeedsLayout();
}

void KRChart::placeSeriesAndIndicatorFrames(const Rect& plot) {
  for (const auto& series : std::vector(visibleSeries_)) {
    // An empty frame hides a series that is switched off, while it stays in visibleSeries_.
    series->setLayerFrame(series->isVisible() ? plot : Rect{});
  }
  for (const auto& indicator : std::vector(indicators_)) {
    indicator->setLayerFrame(indicator->visible() ? plot : Rect{});
  }
}

void KRChart::placeStripLines() {
  // Runs after placeAxes, because strip lines are positioned by axes that must have been measured.
  updateStripLines();
  if (stripLinesLayer_) stripLinesLayer_->setNeedsDisplay();
}

void KRChart::placeAdornmentLayer(const Rect& viewBounds) {
  const auto& sublayers = this->layer()->sublayers();
  // The layer must be the last sublayer. When something was added after it, it is taken out and
  // added again, which moves it to the end; when it is already last the tree is left alone.
  if (adornmentLayer_ && (sublayers.empty() || sublayers.back() != adornmentLayer_)) {
    if (hasSublayer(adornmentLayer_.get())) adornmentLayer_->removeFromSuperlayer();
    if (!hasSublayer(adornmentLayer_.get())) addSublayer(adornmentLayer_);
  }
  if (adornmentLayer_) {
    // The layer redisplays whenever its bounds change, so an unchanged frame is not set again.
    if (adornmentLayer_->frame() != viewBounds) {
      KRSetLayerFrameWithoutAnimation(*adornmentLayer_, viewBounds);
    }
    // With a custom trackball view in use, a layout pass does not ask for the adornments to be
    // redrawn.
    if (!isCustomTrackballView_) adornmentLayer_->setNeedsDisplay();
  }
}

// ---------------------------------------------------------------------------------------------
// Change dispatch and refresh requests

void KRChart::willChangeValueForKey(std::string_view /*key*/) {}

void KRChart::didChangeValueForKey(std::string_view key) {
  // The chart answers changes of its own settings by the same table as those of the parts it
  // observes.
  notifyObserverForKey(key);
}

namespace {

// Maps a changed key to the least work that shows it. The first entry with a matching key wins,
// and a key without an entry leads to a full layout and redraw, so add a key here to give it
// different work.
constexpr KRChart::KeyRoute kChartKeyRoutes[] = {
    {KRChart::kPrimaryAxisKey, KRChart::KeyWork::Axes},
    {KRChart::kSecondaryAxisKey, KRChart::KeyWork::Axes},
    {KRChart::kSideBySideSeriesPlacementKey, KRChart::KeyWork::SideBySidePlacement},
    {KRChartColorModel::kPaletteKey, KRChart::KeyWork::Palette},
    {KRChartColorModel::kCustomColorsKey, KRChart::KeyWork::Palette},
    {KRLegendLabelStyle::kFontKey, KRChart::KeyWork::Legend},
    {KRLegendLabelStyle::kColorKey, KRChart::KeyWork::Legend},
    {KRLegendLabelStyle::kMarginKey, KRChart::KeyWork::Legend},
    {KRChartLegend::kTitleKey, KRChart::KeyWork::Legend},
    {KRChartLegend::kTitleAliasKey, KRChart::KeyWork::Legend},
    {KRChartLegend::kLabelStyleKey, KRChart::KeyWork::Legend},
    {KRChartLegend::kDockPositionKey, KRChart::KeyWork::Legend},
    {KRChartLegend::kPlacementKey, KRChart::KeyWork::Legend},
    {KRChartLegend::kOrientationKey, KRChart::KeyWork::Legend},
    {KRChartLegend::kIsIconVisibleKey, KRChart::KeyWork::Legend},
    {KRChartLegend::kItemMarginKey, KRChart::KeyWork::Legend},
    {KRChartLegend::kIconWidthKey, KRChart::KeyWork::Legend},
    {KRChartLegend::kIconHeightKey, KRChart::KeyWork::Legend},
    {KRChartLegend::kOffsetXKey, KRChart::KeyWork::Legend},
    {KRChartLegend::kOffsetYKey, KRChart::KeyWork::Legend},
    {KRChartLegend::kToggleSeriesVisibilityKey, KRChart::KeyWork::Legend},
    {KRChartLegend::kVisibleKey, KRChart::KeyWork::Legend},
};

}  // namespace

std::span<const KRChart::KeyRoute> KRChart::keyRoutes() {
  return kChartKeyRoutes;
}

void KRChart::notifyObserverForKey(std::string_view key) {
  const auto routes = keyRoutes();
  const auto route =
      std::find_if(routes.begin(), routes.end(), [key](const KeyRoute& r) { return r.key == key; });
  // An unknown key may affect anything, so it gets the broad refresh.
  if (route == routes.end()) {
    needsLayoutAndDisplay();
    return;
  }
  switch (route->work) {
    case KeyWork::Axes:
      requiredAxisRefresh_ = true;
      requiredSeriesRefresh_ = true;
      needsLayoutAndDisplay();
      break;
    case KeyWork::SideBySidePlacement:
      // Segments depend on the slots that placement assigns, so they are made again at the next
      // layout, not merely redrawn.
      for (const auto& series : std::vector(series_))
        series->setNeedToCreateSegments(true);
      needLayout();
      needDisplay();
      break;
    case KeyWork::Palette:
      for (const auto& series : std::vector(series_)) {
        // The colours are reset before needDisplay() asks for the redraw, so the series draw with
        // the new palette.
        series->setRequiredSeriesRefresh(true);
        series->resetColorForSeries();
      }
      needDisplay();
      // Raises a flag only: the next layout pass rebuilds the items with the new colours.
      requiredLegendRefresh_ = true;
      break;
    case KeyWork::Legend:
      if (legendView_) {
        legendView_->setNeedsLayout();
        legendView_->setNeedsDisplay();
      }
      needsLayoutAndDisplay();
      // Legend settings can change how much room the legend takes, which is why a full layout was
      // requested just above and the items are rebuilt with it.
      requiredLegendRefresh_ = true;
      break;
  }
}

void KRChart::needDisplay() {
  // Redraws without a new layout. Axes, series and indicators draw into layers of their own, so
  // marking the chart view alone would not reach them.
  setNeedsDisplay();
  if (areaType_ != KRChartAreaType::Polar && areaType_ != KRChartAreaType::Accumulation &&
      cartesianAxisLayout_) {
    if (auto layer = cartesianAxisLayout_->axisLayoutLayer()) layer->setNeedsDisplay();
  }
  // A polar chart's axes draw into the polar layout's layer: a change that
  // only needs drawing (a tick colour) must reach it too.
  if (areaType_ == KRChartAreaType::Polar && polarAxisLayout_) {
    if (auto layer = polarAxisLayout_->axisLayoutLayer()) layer->setNeedsDisplay();
  }
  for (const auto& series : std::vector(series_)) {
    series->setRequiredSeriesRefresh(true);
    series->needsDisplay();
  }
  for (const auto& indicator : std::vector(indicators_)) {
    indicator->setRequiredIndicatorRefresh(true);
    indicator->needsDisplay();
  }
}

void KRChart::needLayout() {
  setNeedsLayout();
  for (const auto& series : std::vector(series_)) {
    // Ranges are flagged for all kinds of series here, while needsLayoutAndDisplay flags the
    // cartesian ones alone.
    series->setNeedToUpdateRange(true);
    series->setRequiredMarkerRefresh(true);
    series->needsLayout();
  }
  for (const auto& indicator : std::vector(indicators_))
    indicator->needsLayoutAndDisplay();
}

bool KRChart::showsLegend() const {
  return legend_ && legend_->isVisible();
}

void KRChart::needsLayoutAndDisplay() {
  // The broad refresh: layout and drawing of the chart, the cartesian axis layer, the series and
  // the indicators. A polar axis layer is marked later, by redrawAxisLayoutLayers in the layout
  // pass.
  setNeedsLayout();
  setNeedsDisplay();
  if (areaType_ != KRChartAreaType::Polar && areaType_ != KRChartAreaType::Accumulation &&
      cartesianAxisLayout_) {
    if (auto layer = cartesianAxisLayout_->axisLayoutLayer()) layer->setNeedsDisplay();
  }
  for (const auto& series : std::vector(series_)) {
    series->setRequiredSeriesRefresh(true);
    if (chartIsCartesianSeries(*series)) series->setNeedToUpdateRange(true);
    series->needsLayoutAndDisplay();
  }
  for (const auto& indicator : std::vector(indicators_)) {
    indicator->setRequiredIndicatorRefresh(true);
    indicator->needsLayoutAndDisplay();
  }
}

// ---------------------------------------------------------------------------------------------
// Drawing and touches

void KRChart::drawRect(const Rect& /*rect*/) {
  // Draws the whole chart background whatever part was asked for: title box, border, then grid
  // lines. Outside a drawing pass there is no current context and nothing is drawn.
  plat::cg::Context* context = plat::cg::Context::current();
  if (!context) return;
  if (title_ && titleBackgroundRect_ != Rect{}) {
    KRDrawRectangle(*context, title_->backgroundColor(), plat::cg::Color::clearColor(),
                    titleBackgroundRect_, 0);
    const double border = title_->borderWidth();
    if (std::isfinite(border) && border > 0) {
      // A stroke lies half on either side of its path, so the path is moved in by half the width.
      // A border of 4 on a 300 by 32 band runs at 2 from the edge, as 296 by 28, and so stays
      // inside the band.
      const Rect inset{titleBackgroundRect_.origin.x + border / 2,
                       titleBackgroundRect_.origin.y + border / 2,
                       std::max(0.0, titleBackgroundRect_.size.width - border),
                       std::max(0.0, titleBackgroundRect_.size.height - border)};
      KRDrawRectangle(*context, plat::cg::Color::clearColor(), title_->borderColor(), inset,
                      static_cast<float>(border));
    }
  }
  context->save();
  // Axes draw their grid lines from the corner of the clip rectangle. The outer save and restore
  // undo this shift; the inner pair confines what the axes change in the context.
  context->translateCTM(chartClipRect_.origin.x, chartClipRect_.origin.y);
  context->save();
  if (areaType_ != KRChartAreaType::Accumulation) {
    for (const auto& axis : std::vector(axes_)) {
      if (axis) axis->drawGridLinesInContext(*context);
    }
  }
  context->restore();
  context->restore();
}

void KRChart::touchesBegan(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                           plat::ui::Event* event) {
  // Behaviours see the touches before the view's own handling, in registration order. The copy
  // lets one of them leave the chart while it responds.
  for (const auto& behavior : std::vector(behaviors_))
    behavior->touchesBegan(touches, event);
  plat::ui::View::touchesBegan(touches, event);
}

void KRChart::touchesMoved(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                           plat::ui::Event* event) {
  for (const auto& behavior : std::vector(behaviors_))
    behavior->touchesMoved(touches, event);
  plat::ui::View::touchesMoved(touches, event);
}

void KRChart::touchesEnded(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                           plat::ui::Event* event) {
  for (const auto& behavior : std::vector(behaviors_))
    behavior->touchesEnded(touches, event);
  plat::ui::View::touchesEnded(touches, event);
}

void KRChart::touchesCancelled(const std::vector<std::shared_ptr<plat::ui::Touch>>& touches,
                               plat::ui::Event* event) {
  for (const auto& behavior : std::vector(behaviors_)) {
    behavior->touchesCancelled(touches, event);
  }
  plat::ui::View::touchesCancelled(touches, event);
}

// ---------------------------------------------------------------------------------------------
// Taps and behaviours

void KRChart::internalTapWithGestureRecognizer(plat::ui::GestureRecognizer& recognizer) {
  const Point location = recognizer.locationInView(this);
  // Searched from the last series to the first, so the one added last, lying on top, wins where
  // series overlap. The first series hit ends the search even if it does not explode on touch.
  const auto visible = visibleSeries_;
  for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
    const auto& series = *it;
    const std::int64_t index = series->dataPointIndexAtPoint(location);
    // A negative index means the tap missed the series; the upper bound guards against an index
    // past its points.
    if (index < 0 || static_cast<std::uint64_t>(index) >= series->dataPointCount()) continue;
    if (chartIsAccumulationSeries(*series) && series->explodeOnTouch()) {
      series->toggleExplodeIndex(index);
    }
    break;
  }
  // The chart's tap is passed on only to a behaviour whose own recogniser wants the same number of
  // taps and touches. A behaviour set to two taps is not set off by the chart's single one.
  const auto sameTaps = [this](const std::shared_ptr<KRChartBehavior>& behavior) {
    const auto& own = behavior ? behavior->tapGestureRecognizer() : nullptr;
    return own && tapGestureRecognizer_ &&
           own->numberOfTapsRequired() == tapGestureRecognizer_->numberOfTapsRequired() &&
           own->numberOfTouchesRequired() == tapGestureRecognizer_->numberOfTouchesRequired();
  };
  if (const auto selection = selectionBehavior(); sameTaps(selection)) {
    selection->tapWithGestureRecognizer(recognizer);
  }
  if (const auto tooltip = tooltipBehavior(); sameTaps(tooltip)) {
    tooltip->tapWithGestureRecognizer(recognizer);
  }
}

void KRChart::addExplodeGesture() {
  if (!tapGestureRecognizer_) return;
  // The recogniser serves the whole chart and is installed once, however many series ask for it.
  for (const auto& recognizer : gestureRecognizers()) {
    if (recognizer == tapGestureRecognizer_) return;
  }
  addGestureRecognizer(tapGestureRecognizer_);
}

void KRChart::removeExplodeGesture() {
  if (!tapGestureRecognizer_) return;
  bool installed = false;
  for (const auto& recognizer : gestureRecognizers()) {
    if (recognizer == tapGestureRecognizer_) installed = true;
  }
  if (!installed) return;
  // The recogniser is shared, so it stays while any accumulation series in the chart still
  // explodes on touch.
  for (auto it = visibleSeries_.rbegin(); it != visibleSeries_.rend(); ++it) {
    if (chartIsAccumulationSeries(**it) && (*it)->explodeOnTouch()) return;
  }
  removeGestureRecognizer(tapGestureRecognizer_.get());
}

void KRChart::setBehaviors(std::vector<std::shared_ptr<KRChartBehavior>> behaviors) {
  // Nulls are dropped here because the loops over behaviors_ call each entry without a test. The
  // behaviours are taken as they are, without being linked to the chart.
  behaviors.erase(std::remove(behaviors.begin(), behaviors.end(), nullptr), behaviors.end());
  behaviors_ = std::move(behaviors);
}

void KRChart::addChartBehavior(const std::shared_ptr<KRChartBehavior>& behavior) {
  if (!behavior) return;
  // Selection and tooltip behaviours are single, so a new one replaces the old. Adding the same
  // one again detaches it and appends it, which moves it to the end of the drawing order. Other
  // kinds are ignored when already listed.
  if (chartIsSelectionBehavior(*behavior)) {
    removeSelectionBehaviorIfExist();
    addSelectionBehavior(behavior);
  } else if (chartIsTooltipBehavior(*behavior)) {
    removeTooltipBehaviorIfExist();
    addTooltipBehavior(behavior);
  } else if (!chartListContains(behaviors_, behavior.get())) {
    behavior->setChart(sharedChart());
    behaviors_.push_back(behavior);
  }
  if (adornmentLayer_) adornmentLayer_->setNeedsDisplay();
}

void KRChart::removeChartBehavior(const std::shared_ptr<KRChartBehavior>& behavior) {
  if (!behavior || !chartListContains(behaviors_, behavior.get())) return;
  // The redraw wipes what the removed behaviour had drawn, as the layer draws only those still
  // listed.
  if (adornmentLayer_) adornmentLayer_->setNeedsDisplay();
  behavior->setChart(nullptr);
  chartListRemove(behaviors_, behavior.get());
}

void KRChart::clearChartBehaviors() {
  // Works on a copy because setChart may reach back into the chart and change the list.
  const auto behaviors = behaviors_;
  for (const auto& behavior : behaviors)
    behavior->setChart(nullptr);
  behaviors_.clear();
  if (adornmentLayer_) adornmentLayer_->setNeedsDisplay();
}

void KRChart::addSelectionBehavior(const std::shared_ptr<KRChartBehavior>& behavior) {
  if (!behavior) return;
  behavior->setChart(sharedChart());
  behaviors_.push_back(behavior);
}

void KRChart::addTooltipBehavior(const std::shared_ptr<KRChartBehavior>& behavior) {
  if (!behavior) return;
  behavior->setChart(sharedChart());
  behaviors_.push_back(behavior);
}

void KRChart::adornmentLayerNeedsDisplay() {
  if (adornmentLayer_) adornmentLayer_->setNeedsDisplay();
}

void KRChart::addSelectionBehaviorIfNone() {
  if (!selectionBehavior()) addSelectionBehavior(std::make_shared<KRChartSelectionBehavior>());
}

void KRChart::addTooltipBehaviorIfNone() {
  if (!tooltipBehavior()) addTooltipBehavior(std::make_shared<KRChartTooltipBehavior>());
}

std::shared_ptr<KRChartBehavior> KRChart::selectionBehavior() const {
  // Returns the first match. addChartBehavior keeps this kind single, while setBehaviors takes a
  // list without checking, and then registration order decides.
  for (const auto& behavior : behaviors_) {
    if (chartIsSelectionBehavior(*behavior)) return behavior;
  }
  return nullptr;
}

std::shared_ptr<KRChartBehavior> KRChart::tooltipBehavior() const {
  for (const auto& behavior : behaviors_) {
    if (chartIsTooltipBehavior(*behavior)) return behavior;
  }
  return nullptr;
}

void KRChart::removeSelectionBehaviorIfExist() {
  if (auto behavior = selectionBehavior()) {
    behavior->setChart(nullptr);
    chartListRemove(behaviors_, behavior.get());
  }
}

void KRChart::removeTooltipBehaviorIfExist() {
  if (auto behavior = tooltipBehavior()) {
    behavior->setChart(nullptr);
    chartListRemove(behaviors_, behavior.get());
  }
}

void KRChart::refreshIndicatorsSeriesProperties() {
  // A copy: an indicator may change the list while it takes the properties.
  const auto indicators = indicators_;
  for (const auto& indicator : indicators) {
    if (indicator) indicator->setSeriesProperties();
  }
}

void KRChart::reloadIndicatorsForSeriesName() {
  const auto indicators = indicators_;
  for (const auto& indicator : indicators) {
    if (!indicator) continue;
    indicator->reloadData();
    // Raised after the reload, so the next layout makes segments from the new points.
    indicator->setNeedToCreateSegments(true);
    indicator->needsDisplay();
  }
}

namespace {

// A vector of shared pointers to a derived class does not convert to one of base pointers, so a
// new vector is built with each pointer converted. It shares the objects but not the list: later
// changes to the chart's list do not show in it.
template <typename T>
std::vector<std::shared_ptr<KRAxisClient>> chartAxisClients(
    const std::vector<std::shared_ptr<T>>& list) {
  return {list.begin(), list.end()};
}

}  // namespace

std::vector<std::shared_ptr<KRAxisClient>> KRChart::seriesAsAxisClients() const {
  return chartAxisClients(series_);
}

std::vector<std::shared_ptr<KRAxisClient>> KRChart::visibleSeriesAsAxisClients() const {
  return chartAxisClients(visibleSeries_);
}

std::vector<std::shared_ptr<KRAxisClient>> KRChart::indicatorsAsAxisClients() const {
  return chartAxisClients(indicators_);
}

void KRChart::seriesDidRaiseSelection(KRSeries& series, std::int64_t index, std::int64_t previous) {
  // Selection is kept by the behaviour, not by the chart. Without a selection behaviour the event
  // goes no further.
  if (const auto behavior = selectionBehavior()) {
    behavior->didRaiseSeriesSelectedDatapointIndexAndPreviousIndex(series, index, previous);
  }
}

}  // namespace kr
