/*
 * Runs a chart's trackball: a long press on a Cartesian plot puts a line and value labels at one x
 * place near the finger and updates them as it moves. Each show gathers afresh: records are built
 * from the series' nearest points, narrowed to those sharing one x place, thinned by the label
 * mode, shown to the delegate and then given custom views. The steps share the two record lists
 * and the touch location, so their order matters. Views are found through the records and must
 * come down before the lists are replaced. Observed style changes only ask for a redraw.
 */
#include "engine/behaviors/KRChartTrackballBehavior.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/axes/KRAxis.h"
#include "engine/axes/KRAxisStyles.h"
#include "engine/axes/KRCategoryAxis.h"
#include "engine/axes/KRChartTrackballAxisLabelStyle.h"
#include "engine/axes/KRDateTimeAxis.h"
#include "engine/behaviors/KRBehaviorGestureBridge.h"
#include "engine/behaviors/KRChartTrackballStyles.h"
#include "engine/behaviors/KRChartTrackballView.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDelegate.h"
#include "engine/core/KRChartHost.h"
#include "engine/core/KRFormatting.h"
#include "engine/series/KRCartesianSeries.h"
#include "engine/series/KRChartSegment.h"
#include "engine/series/KRStackingSeries.h"
#include "platform/animation/Layer.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/LongPressGestureRecognizer.h"

namespace kr {

namespace {

using plat::cg::Point;
using plat::cg::Rect;
using GestureState = plat::ui::GestureRecognizerState;

// The x position a point takes on its axis: a date's seconds, the index for
// categories and indexed series, else the number.
double trackballXPosition(const KRSeries& series, const KRChartDataPoint& point, int index) {
  const auto& x = point.xValue();
  if (x.isString() || series.isIndexed()) return index;
  return x.doubleValue();
}

// The record's screen coordinate along the value axis: y for an upright series, x for a turned
// one.
double trackballValueAlong(const KRChartPointInfo& info, bool transposed) {
  return transposed ? info.x() : info.y();
}

}  // namespace

// Observers are not wired here, because weak_from_this() is still empty while the object is being
// built; make() or setChart() does it. The bridge gets a plain `this` for the same reason.
KRChartTrackballBehavior::KRChartTrackballBehavior()
    : lineStyle_(std::make_shared<KRChartTrackballLineStyle>()),
      markerStyle_(std::make_shared<KRChartTrackballMarkerStyle>()),
      labelStyle_(std::make_shared<KRChartTrackballLabelStyle>()),
      bridge_(
          std::make_shared<KRBehaviorGestureBridge<KRChartTrackballBehavior>>(this, false, false)),
      longPress_(std::make_shared<plat::ui::LongPressGestureRecognizer>()) {
  KRBehaviorGestureBridge<KRChartTrackballBehavior>::bind(
      bridge_, *longPress_, &KRChartTrackballBehavior::longPressWithGestureRecognizer);
}

// The views go first, while the record lists that lead to them are still there.
KRChartTrackballBehavior::~KRChartTrackballBehavior() {
  removeTrackballViewsFromSuperView();
  forgetGroups();
}

void KRChartTrackballBehavior::forgetGroups() {
  // A group list holds the records that hold it, also those the filters took
  // out of the record list: every cycle is broken when the records are given up.
  for (const auto& group : groupLists_) {
    for (const auto& info : *group) {
      if (info) info->setGroupedInfo(nullptr);
    }
  }
  // Cleared only after the loop, which needs these lists to reach the records.
  groupLists_.clear();
  actualPointInfos_.clear();
  financialTrackballPointInfos_.clear();
}

// The object must already belong to a shared_ptr when its observers are wired, so use this rather
// than the bare constructor.
std::shared_ptr<KRChartTrackballBehavior> KRChartTrackballBehavior::make() {
  auto behavior = std::make_shared<KRChartTrackballBehavior>();
  behavior->wireObservers();
  return behavior;
}

// The copy is a fresh behaviour with default styles and its own recogniser; this object's settings
// are not read.
std::shared_ptr<KRChartKeyNotification> KRChartTrackballBehavior::copy() const {
  return make();
}

// Runs once. When no shared_ptr owns the object yet it returns without setting `wired_`, so a
// later call can still succeed.
void KRChartTrackballBehavior::wireObservers() {
  if (wired_) return;
  const auto self = weak_from_this().lock();
  if (!self) return;
  wired_ = true;
  lineStyle_->setObserver(self);
  markerStyle_->setObserver(self);
  labelStyle_->setObserver(self);
  // The behaviour observes itself as well, so its own settings and its styles end in the same
  // redraw.
  setObserver(self);
}

void KRChartTrackballBehavior::setChart(const std::shared_ptr<KRChartHost>& chart) {
  // Catches behaviours that were not created through make().
  wireObservers();
  // Leaving a chart takes the label views hosted in its view along.
  if (const auto old = this->chart(); old && old != chart) hide();
  // Done before the base class takes the new chart, so chart() still gives the old one during the
  // move.
  moveRecognizersToChart(chart, {longPress_});
  KRChartBehavior::setChart(chart);
}

void KRChartTrackballBehavior::setLabelDisplayMode(KRChartTrackballLabelDisplayMode mode) {
  changeValue(labelDisplayMode_, mode, kLabelDisplayModeKey);
}

void KRChartTrackballBehavior::didChangeValueForKey(std::string_view key) {
  notifyObserverForKey(key);
}

// The key does not matter: each change asks for a redraw of the present records. Nothing is
// gathered again.
void KRChartTrackballBehavior::notifyObserverForKey(std::string_view /*key*/) {
  redisplayAdornments();
}

// ---- Showing ---------------------------------------------------------------------------------

void KRChartTrackballBehavior::longPressWithGestureRecognizer(
    plat::ui::GestureRecognizer& recognizer) {
  const auto chart = this->chart();
  // hide() without a chart also drops the records left from the previous one.
  if (!chart) {
    hide();
    return;
  }
  // Taken in the chart view's coordinates, the same space as seriesClipRect() and the records'
  // points.
  locationInChart_ = recognizer.locationInView(&chart->hostView());
  if (chart->areaType() != KRChartAreaType::Cartesian) return;
  const auto state = recognizer.state();
  // Only a press that has begun or moved, with the finger on the plot, shows the trackball.
  // Leaving the plot hides it, as does the end or cancelling of the press; coming back with a
  // further move shows it again.
  if (plotShows(chart->seriesClipRect(), locationInChart_) &&
      (state == GestureState::Began || state == GestureState::Changed)) {
    show(locationInChart_);
  } else {
    hide();
  }
}

void KRChartTrackballBehavior::show(Point location) {
  if (!chart()) {
    hide();
    return;
  }
  // Set before gathering, so a data update that arrives from here on repeats the show through
  // didUpdateDataPoints.
  isActive_ = true;
  updateTrackballInLocation(location);
  redisplayAdornments();
}

void KRChartTrackballBehavior::hide() {
  isActive_ = false;
  // Must come before the lists are replaced below, since the views are reached only through the
  // records. With a chart still set, the records themselves stay until the next gathering.
  removeTrackballViewsFromSuperView();
  // Without a chart nothing will gather again: the records of a chart that went are dropped.
  if (!chart()) {
    forgetGroups();
    // Fresh empty lists rather than null ones, because the gathering steps dereference them.
    trackballPointInfos_ = std::make_shared<KRChartPointInfo::List>();
    axisPointInfos_ = std::make_shared<KRChartPointInfo::List>();
  }
  redisplayAdornments();
}

// The stored touch location belongs to the layout before the turn, so the trackball closes and
// waits for a new press.
void KRChartTrackballBehavior::didOrientationChanged() {
  hide();
}

void KRChartTrackballBehavior::didUpdateDataPoints() {
  // Gathers again at the last touch location, so the labels follow the new data while the finger
  // rests.
  if (isActive_) show(locationInChart_);
}

void KRChartTrackballBehavior::removeTrackballViewsFromSuperView() {
  // The braced list copies both shared pointers, so the lists stay alive even if a member is
  // replaced during the loop.
  for (const auto& list : {trackballPointInfos_, axisPointInfos_}) {
    if (!list) continue;
    for (const auto& info : *list) {
      if (!info) continue;
      if (const auto custom = info->customView()) {
        custom->removeFromSuperview();
        // Clearing the references along with the views makes a second call do nothing.
        info->setCustomView(nullptr);
      }
      if (const auto view = info->view()) {
        view->removeFromSuperview();
        info->setView(nullptr);
      }
    }
  }
}

bool KRChartTrackballBehavior::plotShows(const Rect& plot, Point point) {
  // The last point of a series often lies exactly on the right or bottom edge.
  constexpr double kSlack = 0.1;
  // Edges count as inside, with the slack added: for a plot from 0 to 300, x = 300.08 is accepted
  // and 300.2 is not.
  return point.x >= plot.minX() - kSlack && point.x <= plot.maxX() + kSlack &&
         point.y >= plot.minY() - kSlack && point.y <= plot.maxY() + kSlack;
}

// ---- Delegate events and view hooks ----------------------------------------------------------

void KRChartTrackballBehavior::didTrackballLabelsGenerate(
    std::shared_ptr<KRChartPointInfo::List> infos) {
  // The delegate hears of the records before they are stored. For a null list it is not called,
  // but the null is stored all the same, which is why updateTrackballInLocation tests both lists
  // afterwards.
  const auto chart = this->chart();
  const auto delegate = chart ? chart->delegate() : nullptr;
  if (delegate && infos &&
      delegate->respondsTo(KRChartDelegate::kChartDidTrackballLabelsGenerate)) {
    delegate->chartDidTrackballLabelsGenerate(chart->hostChart(), *infos);
  }
  trackballPointInfos_ = std::move(infos);
}

void KRChartTrackballBehavior::didAxisTrackballLabelsGenerate(
    std::shared_ptr<KRChartPointInfo::List> infos) {
  // The same steps for the axis labels: delegate first, then the store.
  const auto chart = this->chart();
  const auto delegate = chart ? chart->delegate() : nullptr;
  if (delegate && infos &&
      delegate->respondsTo(KRChartDelegate::kChartDidAxisTrackballLabelsGenerate)) {
    delegate->chartDidAxisTrackballLabelsGenerate(chart->hostChart(), *infos);
  }
  axisPointInfos_ = std::move(infos);
}

std::shared_ptr<plat::ui::View> KRChartTrackballBehavior::viewForTrackballLabel(
    const KRChartPointInfo& /*info*/) {
  // Hook for subclasses. Null means no custom view, and addCustomViews then leaves the record
  // without a host view.
  return nullptr;
}

std::shared_ptr<plat::ui::View> KRChartTrackballBehavior::viewForGroupedTrackballLabel(
    const KRChartPointInfo::List& /*infos*/) {
  // Asked instead of viewForTrackballLabel for a financial record that has a group.
  return nullptr;
}

std::shared_ptr<plat::ui::View> KRChartTrackballBehavior::viewForAxisLabelWithPointInfo(
    const KRAxis& /*axis*/, const KRChartPointInfo& /*info*/) {
  return nullptr;
}

void KRChartTrackballBehavior::customViewAddedForPointInfo(
    const std::shared_ptr<KRChartPointInfo>& info) {
  const auto chart = this->chart();
  // The custom view must already be set on the record; without one there is nothing to host.
  if (!chart || !info || !info->customView()) return;
  auto host = std::make_shared<KRChartTrackballView>();
  host->layer()->setZPosition(kCustomViewZPosition);
  // shared_from_this() throws unless a shared_ptr owns the behaviour.
  host->setChartBehavior(std::static_pointer_cast<KRChartTrackballBehavior>(shared_from_this()));
  host->setPointInfo(info);
  host->setCustomView(info->customView());
  info->customView()->setClipsToBounds(true);
  host->setClipsToBounds(true);
  // The record has to know its host, or removeTrackballViewsFromSuperView could not take it down
  // again.
  info->setView(host);
  chart->hostView().addSubview(host);
}

void KRChartTrackballBehavior::addCustomViews() {
  // Grouped mode asks for no views per label here; the axis labels below are served in each mode.
  if (labelDisplayMode_ != KRChartTrackballLabelDisplayMode::Grouped) {
    const KRSeries* previous = nullptr;
    for (const auto& info : *trackballPointInfos_) {
      // Neighbouring records of one series, such as the several values of one financial point, get
      // a single view, from the first visible one.
      if (!info || !info->isVisible() || info->series().get() == previous) continue;
      previous = info->series().get();
      const bool grouped = info->isFinancialSeries() && info->groupedInfo();
      auto view = grouped ? viewForGroupedTrackballLabel(*info->groupedInfo())
                          : viewForTrackballLabel(*info);
      if (!view) continue;
      // Set before the call below, which reads the view from the record.
      info->setCustomView(std::move(view));
      customViewAddedForPointInfo(info);
    }
  }
  for (const auto& info : *axisPointInfos_) {
    const auto axis = info && info->series() ? info->series()->actualXAxis() : nullptr;
    if (!axis || !axis->trackballLabelStyle() || !axis->trackballLabelStyle()->isVisible())
      continue;
    auto view = viewForAxisLabelWithPointInfo(*axis, *info);
    if (!view) continue;
    info->setCustomView(std::move(view));
    customViewAddedForPointInfo(info);
  }
}

// ---- Gathering -------------------------------------------------------------------------------

std::string KRChartTrackballBehavior::formattedValue(const plat::ns::Value& value) const {
  // A formatter that gives no text yields an empty label rather than falling back to the
  // unformatted value.
  if (const auto& formatter = labelStyle_->labelFormatter()) {
    return formatter->stringFromNumber(value.doubleValue()).value_or("");
  }
  return KRUnformattedLabelText(value);
}

// Rebuilds all records for one touch location. Old views come down and old groups are broken up
// before the lists are replaced, because both are reached through them.
void KRChartTrackballBehavior::updateTrackballInLocation(Point location) {
  locationInChart_ = location;
  removeTrackballViewsFromSuperView();
  forgetGroups();
  trackballPointInfos_ = std::make_shared<KRChartPointInfo::List>();
  axisPointInfos_ = std::make_shared<KRChartPointInfo::List>();
  isAnySideBySideSeries_ = false;
  isAnyContinuesSeries_ = false;
  isTransportedSeries_ = false;
  const auto chart = this->chart();
  // Off the plot the lists stay empty and the line keeps its last ends.
  if (!chart || !plotShows(chart->seriesClipRect(), location)) return;
  if (chart->areaType() == KRChartAreaType::Cartesian) {
    // Several visible series can share an x axis. Its registered series are walked in one go, so a
    // second visit would add their records twice.
    std::unordered_set<const KRAxis*> handled;
    const std::vector<std::shared_ptr<KRSeries>> visible = chart->visibleSeries();
    for (const auto& series : visible) {
      if (!series) continue;
      // Once one visible series is turned the flag stays set, and the whole trackball is then laid
      // out sideways.
      if (!isTransportedSeries_) isTransportedSeries_ = series->isActualTransposed();
      const auto xAxis = series->actualXAxis();
      if (!xAxis || !handled.insert(xAxis.get()).second) continue;
      for (const auto& registered : xAxis->registeredSeries()) {
        const auto cartesian = std::dynamic_pointer_cast<KRCartesianSeries>(registered);
        if (!cartesian || !cartesian->isVisible() || cartesian->dataPointCount() == 0) continue;
        const auto nearest = cartesian->findNearestsDataPointsInLocation(location);
        if (!nearest) continue;
        for (const auto& point : *nearest) {
          if (point) gatherPointOfSeries(cartesian, point, *xAxis);
        }
      }
    }
  }
  // Narrows the list and fills the axis labels. The result is NaN when no record is left, and the
  // line ends take it over.
  const double snapped = findLeastXValueAndGenerateAxisPointsInfo();
  const Rect plot = chart->seriesClipRect();
  // The line crosses the whole plot at the snapped place, lying flat for turned series and
  // standing upright otherwise.
  if (isTransportedSeries_) {
    linePoint1_ = {plot.minX(), snapped};
    linePoint2_ = {plot.maxX(), snapped};
  } else {
    linePoint1_ = {snapped, plot.minY()};
    linePoint2_ = {snapped, plot.maxY()};
  }
  // With nothing to show, the delegate is not called and no custom views are asked for.
  if (trackballPointInfos_->empty()) {
    redisplayAdornments();
    return;
  }
  // Nearest mode thins in each case. Other modes do so only with side-by-side series present, and
  // Grouped never does.
  if (labelDisplayMode_ == KRChartTrackballLabelDisplayMode::Nearest ||
      (labelDisplayMode_ != KRChartTrackballLabelDisplayMode::Grouped && isAnySideBySideSeries_)) {
    validateLabelsPositionForAllSeries(snapped);
  }
  didTrackballLabelsGenerate(trackballPointInfos_);
  didAxisTrackballLabelsGenerate(axisPointInfos_);
  // The delegate may have reloaded the chart or dropped this behaviour.
  if (!this->chart() || !trackballPointInfos_ || !axisPointInfos_) return;
  addCustomViews();
}

void KRChartTrackballBehavior::gatherPointOfSeries(const std::shared_ptr<KRCartesianSeries>& series,
                                                   const std::shared_ptr<KRChartDataPoint>& point,
                                                   const KRAxis& xAxis) {
  const auto chart = this->chart();
  const auto& points = series->dataPoints();
  // Matched by identity, not by value, so equal points keep their own index. A point no longer in
  // the series is dropped.
  const auto found = std::find(points.begin(), points.end(), point);
  if (!chart || found == points.end()) return;
  const int index = static_cast<int>(found - points.begin());
  const double v = trackballXPosition(*series, *point, index);
  double px = chart->pointForValueWithAxis(v, xAxis);
  if (std::isnan(px)) return;
  if (series->isSideBySide()) {
    isAnySideBySideSeries_ = true;
    if (const auto slot = series->getSideBySideInfo()) {
      // The middle of the series' slot: v = 3 with a slot from -0.4 to 0 gives the place of 2.8.
      px = chart->pointForValueWithAxis(v + slot->start() + (slot->end() - slot->start()) * 0.5,
                                        xAxis);
    }
  } else {
    isAnyContinuesSeries_ = true;
  }
  const KRSeriesKindTraits traits = series->kindTraits();
  // Series with several values per point leave here, so the code below deals with a single y
  // value.
  if (traits.financial || (traits.range && series->isSideBySide())) {
    addFinancialTrackballPointInfoInXPositionSeriesDataPointXValueAtIndex(px, series, point, v,
                                                                          index);
    return;
  }
  if (traits.range) {
    addRangeAreaTrackballPointInfoInXPositionSeriesDataPointXValueAtIndex(px, series, point, v,
                                                                          index);
    return;
  }
  const auto& yObject = point->yValue();
  if (yObject.isNull() || yObject.isNil()) return;
  double y = yObject.doubleValue();
  // Columns and bars drawn upright (not turned) hang a negative value below the
  // zero line.
  const bool upright = (traits.column || traits.bar || series->isStackingSlotKind()) &&
                       !series->isActualTransposed();
  // For a stacking series the point's own value only picks the end, and y becomes the running
  // total there. An upright piece with a value of -5 takes its stacked bottom, other pieces take
  // the top.
  if (const auto* stack = series->stackingPart()) {
    if (std::isnan(y)) return;
    // A stack not computed yet answers NaN, which drops the point below.
    y = y < 0 && series->isStackingSlotKind() && upright ? stack->stackedBottomYValueAtIndex(index)
                                                         : stack->stackedTopYValueAtIndex(index);
  }
  const auto yAxis = series->actualYAxis();
  const auto& range = yAxis ? yAxis->visibleRange() : std::nullopt;
  // NaN needs its own test because both range comparisons are false for it. Points outside the
  // visible range get no label.
  if (!range || std::isnan(y) || y < range->start() || y > range->end()) return;
  double py = chart->pointForValueWithAxis(y, *yAxis);
  // An upright negative column is labelled at the zero line, not at its far end: y = -5 is placed
  // where 0 lies.
  if (y < 0 && (traits.column || traits.bar) && upright) {
    py = chart->pointForValueWithAxis(0, *yAxis);
  }
  // Up to here px belongs to the x axis and py to the y axis; the swap turns them into screen x
  // and y.
  if (series->isActualTransposed()) std::swap(px, py);
  // The text shows the point's own value even when the label sits at a stacked total.
  auto info = addChartPointInfoAtIndexSeriesXYSeriesLabelData(index, series, px, py,
                                                              formattedValue(yObject), point);
  // Stored without the slot offset, so all columns of one category share a value and
  // findLeastXValueAndGenerateAxisPointsInfo keeps them together.
  info->setXValue(v);
  const auto& segments = series->segments();
  // A series can have fewer segments than points; the record then has no segment.
  if (static_cast<std::size_t>(index) < segments.size()) {
    info->setSegment(segments[static_cast<std::size_t>(index)]);
  }
  trackballPointInfos_->push_back(std::move(info));
}

std::shared_ptr<KRChartPointInfo>
KRChartTrackballBehavior::addChartPointInfoAtIndexSeriesXYSeriesLabelData(
    int index, const std::shared_ptr<KRSeries>& series, double x, double y,
    const std::optional<std::string>& label, const std::shared_ptr<KRChartDataPoint>& data) {
  // Only builds the record. The caller sets the x value and appends it to the list.
  auto info = std::make_shared<KRChartPointInfo>();
  info->setSeries(series);
  // Each record gets its own style copies, so a change to one label's style does not reach the
  // others.
  info->setLabelStyle(labelStyle_->copyStyle());
  info->setMarkerStyle(markerStyle_->copyStyle());
  info->setX(x);
  info->setY(y);
  info->setData(data);
  info->setLabel(label);
  info->setIndex(index);
  const auto& style = *info->labelStyle();
  const auto size = plat::text::measureText(label.value_or(""), style.font().get());
  const auto& m = style.margin();
  // The text size plus margins, starting at the point: margins of 5 on both sides and a text 40
  // wide give 50.
  info->setLabelBackgroundRect(
      {x, y, m.left + size.width + m.right, m.top + size.height + m.bottom});
  if (series) {
    const auto& segments = series->segments();
    if (index >= 0 && static_cast<std::size_t>(index) < segments.size() &&
        segments[static_cast<std::size_t>(index)]) {
      // The colour comes from the point's own segment if there is one. With fewer than two
      // segments the series is asked for the index, otherwise the last segment serves, as for
      // point 4 of a line with segments 0 to 3.
      info->setColor(segments[static_cast<std::size_t>(index)]->color());
    } else if (segments.size() < 2) {
      info->setColor(series->colorForSegmentIndex(index));
    } else if (segments.back()) {
      info->setColor(segments.back()->color());
    }
  }
  return info;
}

// Rewrites the gathered list in place and returns the line's place along the x axis, in chart-view
// points.
double KRChartTrackballBehavior::findLeastXValueAndGenerateAxisPointsInfo() {
  const auto chart = this->chart();
  auto& list = *trackballPointInfos_;
  if (!chart) {
    list.clear();
    return std::numeric_limits<double>::quiet_NaN();
  }
  const Rect plot = chart->seriesClipRect();
  // The finger's coordinate along the x axis, which runs down the screen for turned series.
  const double f = isTransportedSeries_ ? locationInChart_.y : locationInChart_.x;
  double ref = isTransportedSeries_ ? plot.minY() : plot.minX();
  double least = 0;
  KRChartPointInfo::List kept;
  for (const auto& info : list) {
    const auto axis = info->series() ? info->series()->actualXAxis() : nullptr;
    if (!axis) continue;
    const double p = chart->pointForValueWithAxis(info->xValue(), *axis);
    const double d = f - p;
    // Distances are signed, so only records on the same side and at the same place join the list.
    // With the finger at 100 and the plot from 0, points at 90, 90 and 110 give 10, 10 and -10:
    // the second joins the first, then the third replaces both, as a tie goes to the later one.
    if (d == least) {
      kept.push_back(info);
    } else if (std::abs(d) <= std::abs(f - ref)) {
      kept.assign(1, info);
      least = d;
      ref = p;
    }
  }
  list = std::move(kept);
  if (list.empty()) return std::numeric_limits<double>::quiet_NaN();
  const auto firstAxis = list.front()->series()->actualXAxis();
  // Taken from the x value, not the record's point, so the line stands at the category's own place
  // even when the labels sit on slots beside it.
  const double snapped = chart->pointForValueWithAxis(list.front()->xValue(), *firstAxis);

  const auto self = weak_from_this().lock();
  // One axis record per kept label, so several series on one axis give several records at the same
  // place.
  for (const auto& info : list) {
    const auto& series = info->series();
    const auto axis = series->actualXAxis();
    const auto& style = axis->trackballLabelStyle();
    if (!style || !style->isVisible() || !axis->isVisible()) continue;
    auto record = std::make_shared<KRChartPointInfo>();
    record->setSeries(series);
    // A change to the axis label style then redraws the trackball too.
    if (self) style->setObserver(self);
    const double lineWidth =
        axis->axisLineStyle() ? axis->axisLineStyle()->lineWidth().floatValue() : 0;
    const Rect arranged = axis->actualArrangeRect();
    if (axis->orientation() == KRAxisOrientation::Vertical) {
      record->setY(snapped);
      record->setX(arranged.minX() + (axis->isOpposedPosition() ? 0 : arranged.size.width) +
                   lineWidth / 2);
    } else {
      record->setX(snapped);
      // For a horizontal axis the top edge, or the bottom edge when opposed.
      record->setY(arranged.minY() + (axis->isOpposedPosition() ? arranged.size.height : 0) +
                   lineWidth / 2);
    }
    const double value = chart->valueForPointWithAxis(info->point(), *axis);
    const auto& formatter = style->labelFormatter();
    std::string text;
    if (dynamic_cast<const KRCategoryAxis*>(axis.get())) {
      // The place may carry a slot offset, so it is rounded back to a category index: 2.8 becomes
      // 3.
      const auto rounded = static_cast<std::int64_t>(std::round(value));
      text = KRXValueLabelText(series->dataType(), series->xValueObjectAtIndex(rounded), formatter);
    } else if (dynamic_cast<const plat::ns::NumberFormatter*>(formatter.get()) &&
               !dynamic_cast<const KRDateTimeAxis*>(axis.get())) {
      // A number formatter on a date-time axis does not come here but takes the date branch below,
      // like other formatters.
      text = formatter->stringFromNumber(value).value_or("");
    } else if (formatter) {
      text = formatter->stringFromDate(plat::ns::Date(value)).value_or("");
    } else {
      text = KRUnformattedLabelText(plat::ns::Value::number(value));
    }
    record->setLabel(std::move(text));
    axisPointInfos_->push_back(std::move(record));
  }
  return snapped;
}

// Thins the list by the finger's place. It walks a sorted copy while erasing from the list itself,
// so a record's neighbours stay known after their removal.
void KRChartTrackballBehavior::validateLabelsPositionForAllSeries(double snapped) {
  const auto chart = this->chart();
  if (!chart) return;
  auto& list = *trackballPointInfos_;
  const bool transposed = isTransportedSeries_;
  KRChartPointInfo::List sorted = list;
  // Sorted by screen place along the value axis; the stable sort keeps the gathering order for
  // labels at the same place.
  std::stable_sort(sorted.begin(), sorted.end(), [transposed](const auto& a, const auto& b) {
    return trackballValueAlong(*a, transposed) < trackballValueAlong(*b, transposed);
  });
  // m is the finger along the x axis, n along the value axis.
  const double m = transposed ? locationInChart_.y : locationInChart_.x;
  const double n = transposed ? locationInChart_.x : locationInChart_.y;
  // Erasing a record that is already gone does nothing, so several rules may reject the same one.
  const auto remove = [&list](const std::shared_ptr<KRChartPointInfo>& info) {
    list.erase(std::remove(list.begin(), list.end(), info), list.end());
  };
  const std::size_t count = sorted.size();
  for (std::size_t q = 0; q < count; ++q) {
    const auto& record = sorted[q];
    const auto& series = record->series();
    const auto xAxis = series ? series->actualXAxis() : nullptr;
    if (!xAxis) continue;
    const bool first = q == 0;
    const bool last = q + 1 == count;
    // Side-by-side band: the slot under the finger keeps its label.
    if (series->isSideBySide() && chart->canPlaceSeriesSideBySide() &&
        labelDisplayMode_ != KRChartTrackballLabelDisplayMode::Grouped) {
      if (const auto slot = series->getSideBySideInfo()) {
        const double a = chart->pointForValueWithAxis(record->xValue() + slot->start(), *xAxis);
        const double b = chart->pointForValueWithAxis(record->xValue() + slot->end(), *xAxis);
        const bool firstSlot = series->sideBySideIndex() == 0;
        const bool lastSlot = series->sideBySideIndex() == xAxis->sbsSeriesCount() - 1;
        // True when screen coordinates grow with the axis values. Otherwise the slot's ends, and
        // its first and last places, change sides.
        const bool straight = xAxis->isInversed() == transposed;
        const double lo = straight ? a : b;
        const double hi = straight ? b : a;
        const bool lowEnd = straight ? firstSlot : lastSlot;
        const bool highEnd = straight ? lastSlot : firstSlot;
        // The outer slots also take the finger beyond the group. With slots 100 to 120 and 120 to
        // 140 and the line at 120, a finger at 130 or 150 keeps the second and one at 90 the
        // first.
        const bool stays = (lo <= m && m < hi) || (m < snapped && lowEnd && m < lo) ||
                           (m > snapped && highEnd && m > hi);
        if (!stays) remove(record);
      }
    }
    // Stack band: the piece under the finger keeps its label.
    const auto* stack = series->stackingPart();
    const auto yAxis = series->actualYAxis();
    if (stack && yAxis) {
      const double top = stack->stackedTopYValueAtIndex(record->index());
      const double bottom = stack->stackedBottomYValueAtIndex(record->index());
      const bool hanging = top < 0 && series->isSideBySide() && !series->isActualTransposed();
      // s is the end where the label sits and v the opposite end; a hanging column has them
      // exchanged.
      const double s = hanging ? bottom : top;
      const double v = hanging ? top : bottom;
      // Without a computed stack the record stays and skips the remaining rules.
      if (std::isnan(v)) continue;
      const double pv = chart->pointForValueWithAxis(v, *yAxis);
      const double pr = trackballValueAlong(*record, transposed);
      // Screen places of the piece's two ends. An upright positive piece with its top at 100 and
      // its base at 150 gives near = 100 and far = 150.
      const double near = s < 0 ? pv : pr;
      const double far = s < 0 ? pr : pv;
      if (n > far && last) continue;
      if (yAxis->isInversed() == transposed) {
        // Here near lies before far on the screen. The first piece also takes the finger before
        // it; the others need it within near to far, as 120 is for 100 to 150.
        if (!((first && n < far) || (!first && near <= n && n < far))) remove(record);
      } else {
        if (n < far && first) continue;
        const bool lastOrAlone = last || count == 1;
        // The mirrored case, where far lies before near: the last piece also takes the finger
        // beyond it, the others need it above far and up to near.
        if (!((lastOrAlone && n > far) || (!lastOrAlone && far < n && n <= near))) remove(record);
      }
    }
    // Nearest band: each label keeps the band between the midpoints to its neighbours.
    if (labelDisplayMode_ != KRChartTrackballLabelDisplayMode::Nearest) continue;
    const double along = transposed ? record->y() : record->x();
    // A stacking record beside a continuous series falls through to the other two rules.
    bool takesPart = true;
    if (isAnyContinuesSeries_ && !stack) {
      takesPart = true;
    } else if (transposed || chart->canPlaceSeriesSideBySide()) {
      // Exact equality: only a label standing on the line itself is compared, so columns on slots
      // beside it are left to the slot rule.
      takesPart = along == snapped && !stack;
    }
    if (!takesPart) continue;
    const bool rangeArea = series->kindTraits().range && !series->isSideBySide();
    const double v = trackballValueAlong(*record, transposed);
    if (q + 1 < count) {
      const double next = trackballValueAlong(*sorted[q + 1], transposed);
      // Labels at 100, 160 and 220 leave the middle one the band from 130 up to, not including,
      // 190. The first label stays untested while the finger is before it, and two labels at the
      // same place do not push each other out unless they belong to a range area.
      if ((next != v && (q > 0 || n >= v)) || rangeArea) {
        if (n >= (v + next) / 2) {
          remove(record);
        } else if (q > 0) {
          const double previous = trackballValueAlong(*sorted[q - 1], transposed);
          if (n < (previous + v) / 2) remove(record);
        }
      }
    } else if (q > 0) {
      const double previous = trackballValueAlong(*sorted[q - 1], transposed);
      // The last label has no upper limit; the finger only has to reach the midpoint to its
      // predecessor.
      if (n < previous || n < (previous + v) / 2) remove(record);
    }
  }
  // A range-area record that stays brings back its partner, once.
  if (list.empty()) return;
  // Collected apart, because inserting into the list while looping over it would invalidate the
  // iterators.
  KRChartPointInfo::List partners;
  for (const auto& kept : list) {
    const auto& series = kept->series();
    if (!series || !series->kindTraits().range || series->isSideBySide()) continue;
    // The sorted copy still holds the records removed above, so a lost partner can be found there.
    for (const auto& other : sorted) {
      if (other == kept || other->series() != series) continue;
      if (std::find(list.begin(), list.end(), other) != list.end()) continue;
      if (std::find(partners.begin(), partners.end(), other) != partners.end()) continue;
      partners.push_back(other);
    }
  }
  // Partners go to the end, so the list need not be in sorted order afterwards.
  list.insert(list.end(), partners.begin(), partners.end());
}

}  // namespace kr
