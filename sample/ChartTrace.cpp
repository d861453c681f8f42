/*
 * Writes trace lines for the sample's chart: where its columns stand and which points get
 * selected. A run loop observer calls Check, which finds the current page's chart, subscribes to
 * it when it is a new one, and prints the column centres when they differ from those last printed.
 * Selections are reported separately, straight from the chart's event.
 */
#include "sample/ChartTrace.h"

#include <cmath>

#include "model/chart/ChartAxis.h"
#include "model/chart/ChartCollections.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/ChartBehavior.h"
#include "model/series/ChartSeries.h"
#include "platform/forms/Element.h"
#include "platform/formsui/Platform.h"
#include "platform/formsui/ViewRenderer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "sample/ChartPage.h"
#include "sample/SampleViewModel.h"

namespace Ploventa::iOS {

using Kestrune::KrChart::XForms::ChartSelectionEventArgs;
using Kestrune::KrChart::XForms::KrChart;

namespace {

// Rounds to the nearest whole number, halves away from zero: 12.5 gives "13".
std::string Number(double value) {
  return std::to_string(static_cast<long>(std::lround(value)));
}

}  // namespace

ChartTrace::ChartTrace(Trace trace) : trace_(std::move(trace)) {}

ChartTrace::~ChartTrace() {
  // The observer's callback captures this object by raw pointer, so it must not outlive it.
  if (observer_) plat::ns::RunLoop::main().removeObserver(observer_);
  if (auto chart = followed_.lock()) chart->SelectionChanged.Remove(selection_);
}

void ChartTrace::Install() {
  // A second call adds no second observer. Without a trace function nothing is installed, so Check
  // can call trace_ untested.
  if (observer_ || !trace_) return;
  // After the turn's compositing, and before a headless run writes its picture, so that the
  // columns are told before the run ends.
  observer_ = plat::ns::RunLoop::main().addObserver(plat::ns::RunLoopStage::kComposite + 50,
                                                    [this] { Check(); });
}

void ChartTrace::Check() {
  auto application = xf::Application::Current();
  auto page = application ? std::dynamic_pointer_cast<ChartPage>(application->MainPage()) : nullptr;
  const auto& chart = page ? page->Chart() : nullptr;
  if (!chart) return;
  if (followed_.lock() != chart) Follow(chart);
  auto centres = ColumnCentres(*chart);
  // An empty result leaves printed_ alone, so a chart that returns to the same places is not
  // printed again. The unrounded points are compared.
  if (centres.empty() || centres == printed_) return;
  for (std::size_t i = 0; i < centres.size(); ++i) {
    trace_("column " + std::to_string(i) + " " + Number(centres[i].x) + " " + Number(centres[i].y));
  }
  printed_ = std::move(centres);
}

void ChartTrace::Follow(const std::shared_ptr<KrChart>& chart) {
  if (auto old = followed_.lock()) old->SelectionChanged.Remove(selection_);
  followed_ = chart;
  // Forgetting the old centres makes the new chart print even if its columns stand in the same
  // places.
  printed_.clear();
  // The chart's own event stores this handler, so a strong reference would keep the chart alive in
  // a cycle.
  std::weak_ptr<KrChart> weak = chart;
  Trace trace = trace_;
  selection_ =
      chart->SelectionChanged.Add([weak, trace](xf::RefObject&, ChartSelectionEventArgs& args) {
        auto owner = weak.lock();
        const auto& series = owner ? owner->Series() : nullptr;
        const int index = series ? series->IndexOf(args.SelectedSeries()) : -1;
        trace("SelectionChanged " + std::to_string(index) + " " +
              std::to_string(args.SelectedDataPointIndex()));
      });
}

// All or nothing: one missing part, null item or non-finite position gives an empty list, which
// Check treats as nothing to print.
std::vector<plat::cg::Point> ChartTrace::ColumnCentres(KrChart& chart) {
  auto renderer = xf::Platform::GetRenderer(chart);
  auto view = renderer ? renderer->NativeView() : nullptr;
  if (!view || !view->window()) return {};
  const auto xAxis = chart.PrimaryAxis();
  const auto yAxis = chart.SecondaryAxis();
  auto model = chart.BindingContext().As<std::shared_ptr<SampleViewModel>>();
  if (!xAxis || !yAxis || !model || !model->Items()) return {};
  // A column stands on zero, or on the bottom of the plot when the axis starts above zero.
  const double visibleMinimum = yAxis->CoefficientToValue(0);
  // A visible minimum of 20 gives base 20; one of -10 gives 0.
  const double base = visibleMinimum > 0 ? visibleMinimum : 0;
  const double bottom = chart.ConvertAxisValue(*yAxis, base);
  std::vector<plat::cg::Point> centres;
  const auto& items = *model->Items();
  for (int i = 0; i < items.Count(); ++i) {
    const auto& item = items.At(i);
    if (!item) return {};
    const double x = chart.ConvertAxisValue(*xAxis, i);
    const double top = chart.ConvertAxisValue(*yAxis, item->Value());
    // The item's index serves as its x value. With top 40 and bottom 200 the centre lies at y 120.
    const plat::cg::Point centre{x, (top + bottom) / 2};
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return {};
    centres.push_back(view->convertPointToView(centre, nullptr));
  }
  return centres;
}

}  // namespace Ploventa::iOS
