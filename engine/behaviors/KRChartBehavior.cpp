/*
 * Gives chart behaviours their link to the chart and empty defaults for the events the chart sends
 * them, so a subclass overrides just what it reacts to. The chart is held weakly and locked for
 * each use, so calls made after it is gone do nothing or return null. A subclass moves its gesture
 * recognisers with moveRecognizersToChart and then stores the new chart with setChart.
 */
#include "engine/behaviors/KRChartBehavior.h"

#include "engine/core/KRChartHost.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace kr {

std::shared_ptr<KRChartKeyNotification> KRChartBehavior::copy() const {
  return std::make_shared<KRChartBehavior>();
}

void KRChartBehavior::setChart(const std::shared_ptr<KRChartHost>& chart) {
  chart_ = chart;
}

// The old chart is read from chart_, so this must run before setChart overwrites it. Once a null
// chart is stored, the old view can no longer be reached and its recognisers would stay installed.
void KRChartBehavior::moveRecognizersToChart(
    const std::shared_ptr<KRChartHost>& chart,
    std::initializer_list<std::shared_ptr<plat::ui::GestureRecognizer>> recognizers) {
  const auto holds = [](const plat::ui::View& view, const plat::ui::GestureRecognizer* r) {
    for (const auto& installed : view.gestureRecognizers()) {
      if (installed.get() == r) return true;
    }
    return false;
  };
  const auto old = chart_.lock();
  for (const auto& recognizer : recognizers) {
    // A behaviour may list a recogniser it has not created; null entries are skipped.
    if (!recognizer) continue;
    if (chart) {
      auto& view = chart->hostView();
      // The check makes setting the same chart twice harmless: a recogniser the view already holds
      // is not added again.
      if (!holds(view, recognizer.get())) view.addGestureRecognizer(recognizer);
    } else if (old && holds(old->hostView(), recognizer.get())) {
      old->hostView().removeGestureRecognizer(recognizer.get());
    }
  }
}

std::shared_ptr<KRAdornmentLayer> KRChartBehavior::adornmentLayer() const {
  const auto chart = chart_.lock();
  return chart ? chart->adornmentLayer() : nullptr;
}

void KRChartBehavior::redisplayAdornments() const {
  // The locked pointer keeps the chart alive until the call returns.
  if (const auto chart = chart_.lock()) chart->adornmentLayerNeedsDisplay();
}

void KRChartBehavior::drawInContext(plat::cg::Context& /*context*/) {}

void KRChartBehavior::touchesBegan(const std::vector<std::shared_ptr<plat::ui::Touch>>& /*t*/,
                                   plat::ui::Event* /*event*/) {}

void KRChartBehavior::touchesMoved(const std::vector<std::shared_ptr<plat::ui::Touch>>& /*t*/,
                                   plat::ui::Event* /*event*/) {}

void KRChartBehavior::touchesEnded(const std::vector<std::shared_ptr<plat::ui::Touch>>& /*t*/,
                                   plat::ui::Event* /*event*/) {}

void KRChartBehavior::touchesCancelled(const std::vector<std::shared_ptr<plat::ui::Touch>>& /*t*/,
                                       plat::ui::Event* /*event*/) {}

void KRChartBehavior::didOrientationChanged() {}

void KRChartBehavior::tapWithGestureRecognizer(plat::ui::GestureRecognizer& /*recognizer*/) {}

void KRChartBehavior::didUpdateDataPoints() {}

void KRChartBehavior::didRaiseSeriesSelectedDatapointIndexAndPreviousIndex(
    KRSeries& /*series*/, std::int64_t /*index*/, std::int64_t /*previous*/) {}

}  // namespace kr
