/*
 * Builds template views for trackball labels on series and axes. A point record leads to its model
 * series and, through its index, to an item of the series' source, which becomes the content of
 * the template. A null view is returned when a needed part is missing. Single and grouped labels
 * share one builder, while axis labels look up the axis model first and can do without an item.
 * Touches are passed on to the shared handlers.
 */
#include "renderer/chart/ChartTrackballBehaviorHelper.h"

#include <any>

#include "binding/generated/AxesProxies.h"
#include "binding/generated/ChartProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "model/chart/ChartAxis.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartBehavior.h"
#include "platform/ui/View.h"
#include "renderer/chart/ChartEventSupport.h"
#include "renderer/core/ChartContext.h"

namespace Kestrune::KrChart::XForms::iOS {

namespace {

// The point record's index, read by key as the engine keeps it; -1 when it has none.
std::int64_t TrackballPointIndex(proxy::KRChartPointInfo& info) {
  // any_cast throws both for an empty value and for another integer type, so an index held as a
  // plain int would also give -1.
  try {
    return std::any_cast<std::int64_t>(info.ValueForKey("index"));
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

std::shared_ptr<plat::ui::View> ChartTrackballBehaviorHelper::CreateTrackballLabelView(
    const std::shared_ptr<proxy::KRChartPointInfo>& pointInfo) {
  auto behavior = Behavior();
  auto chart = behavior ? behavior->Chart() : nullptr;
  if (!chart || !pointInfo) return nullptr;
  auto native = this->Chart();
  // The label template is read from CartesianSeries, so the cast turns any other kind of series
  // into null, which the next check answers with no view.
  auto series = std::dynamic_pointer_cast<CartesianSeries>(
      ModelSeriesAt(chart.get(), native.get(), pointInfo->Series()));
  if (!series || !series->TrackballLabelTemplate()) return nullptr;
  auto item = ItemAt(series->ItemsSource(), TrackballPointIndex(*pointInfo));
  if (item.IsNull()) return nullptr;
  return TemplateView(series->TrackballLabelTemplate(), item, chart);
}

std::shared_ptr<plat::ui::View> ChartTrackballBehaviorHelper::ViewForTrackballLabel(
    const std::shared_ptr<proxy::KRChartPointInfo>& pointInfo) {
  return CreateTrackballLabelView(pointInfo);
}

std::shared_ptr<plat::ui::View> ChartTrackballBehaviorHelper::ViewForGroupedTrackballLabel(
    const std::vector<std::shared_ptr<proxy::KRChartPointInfo>>& pointsInfo) {
  // The check must come first, as front() on an empty vector is undefined.
  if (pointsInfo.empty()) return nullptr;
  return CreateTrackballLabelView(pointsInfo.front());
}

std::shared_ptr<plat::ui::View> ChartTrackballBehaviorHelper::ViewForAxisLabelWithPointInfo(
    const std::shared_ptr<proxy::KRAxis>& axis,
    const std::shared_ptr<proxy::KRChartPointInfo>& pointInfo) {
  auto behavior = Behavior();
  auto chart = behavior ? behavior->Chart() : nullptr;
  if (!chart || !pointInfo) return nullptr;
  auto context = Context();
  // The template belongs to the model axis, so the engine's axis is traced back through the
  // context; an axis without a model gets no view.
  auto model = FindModelAxis(context.get(), chart.get(), axis.get());
  if (!model || !model->TrackballLabelTemplate()) return nullptr;
  // The axis label is bound to the item behind the point, as a series label is; a point without
  // an item gives the label text the engine made.
  auto native = this->Chart();
  // Starts null and stays so when the point has no model series, which leads to the label text
  // below. The series need not be cartesian here, unlike in CreateTrackballLabelView.
  xf::Object item;
  if (auto series = ModelSeriesAt(chart.get(), native.get(), pointInfo->Series()))
    item = ItemAt(series->ItemsSource(), TrackballPointIndex(*pointInfo));
  if (item.IsNull()) item = xf::Object::From(pointInfo->Label());
  return TemplateView(model->TrackballLabelTemplate(), item, chart);
}

void ChartTrackballBehaviorHelper::TouchesBeganWithEvent(const Touches& touches,
                                                         const EventPtr& event) {
  HandleTouch(Phase::Began, touches, event);
}
void ChartTrackballBehaviorHelper::TouchesMovedWithEvent(const Touches& touches,
                                                         const EventPtr& event) {
  HandleTouch(Phase::Moved, touches, event);
}
void ChartTrackballBehaviorHelper::TouchesEndedWithEvent(const Touches& touches,
                                                         const EventPtr& event) {
  HandleTouchEnd(Phase::Ended, touches, event);
}

}  // namespace Kestrune::KrChart::XForms::iOS
