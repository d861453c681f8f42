/*
 * Supplies the view of a tooltip and routes touches for the tooltip behaviour. The chart comes
 * from the model behaviour, or from the stored chart when there is none; the engine's series is
 * matched to its model series, and the item at the data point's index is put into that series'
 * template. Touches take the same fork: with a model behaviour they go through the shared
 * handlers, without one they run in the engine directly.
 */
#include "renderer/chart/ChartTooltipBehaviorHelper.h"

#include <any>

#include "binding/generated/ChartProxies.h"
#include "binding/generated/SeriesProxies.h"
#include "model/control/KrChart.h"
#include "model/series/ChartBehavior.h"
#include "model/series/ChartSeries.h"
#include "platform//ui/View.h"
#include "renderer/chart/ChartEventSupport.h"

namespace Kestrune::KrChart::XForms::iOS {

std::shared_ptr<plat::ui::View> ChartTooltipBehaviorHelper::ViewForTooltip(
    const std::shared_ptr<proxy::KRChartTooltip>& tooltip) {
  auto behavior = Behavior();
  auto chart = behavior ? behavior->Chart() : FormsChart();
  if (chart && tooltip) {
    auto native = this->Chart();
    auto series = ModelSeriesAt(chart.get(), native.get(), tooltip->Series());
    if (series && series->TooltipTemplate()) {
      // Stays -1 when the engine's value is absent or is not a 64-bit integer, since any_cast
      // throws then; a null item from the lookup skips the template.
      std::int64_t index = -1;
      try {
        index = std::any_cast<std::int64_t>(ValueForKey("dataPointIndex"));
      } catch (const std::exception&) {
      }
      auto item = ItemAt(series->ItemsSource(), index);
      if (!item.IsNull()) {
        if (auto view = TemplateView(series->TooltipTemplate(), item, chart))
          tooltip->SetCustomView(view);
      }
    }
  }
  // Reached on every path, so a missing chart, template or item leaves the custom view as it was.
  return KRChartTooltipBehavior::ViewForTooltip(tooltip);
}

void ChartTooltipBehaviorHelper::TouchesBeganWithEvent(const Touches& touches,
                                                       const EventPtr& event) {
  if (!Behavior()) return RunEngineTouch(Phase::Began, touches, event);
  HandleTouch(Phase::Began, touches, event);
}
void ChartTooltipBehaviorHelper::TouchesMovedWithEvent(const Touches& touches,
                                                       const EventPtr& event) {
  if (!Behavior()) return RunEngineTouch(Phase::Moved, touches, event);
  HandleTouch(Phase::Moved, touches, event);
}
void ChartTooltipBehaviorHelper::TouchesEndedWithEvent(const Touches& touches,
                                                       const EventPtr& event) {
  if (!Behavior()) return RunEngineTouch(Phase::Ended, touches, event);
  HandleTouchEnd(Phase::Ended, touches, event);
}
void ChartTooltipBehaviorHelper::TouchesCancelledWithEvent(const Touches& touches,
                                                           const EventPtr& event) {
  if (!Behavior()) return RunEngineTouch(Phase::Cancelled, touches, event);
  HandleTouchEnd(Phase::Cancelled, touches, event);
}

}  // namespace Kestrune::KrChart::XForms::iOS
