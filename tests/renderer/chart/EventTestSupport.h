/*
 * Wires one model chart to one engine chart by hand, without a renderer, so that tests can play
 * scripted touches on it. The EventChart constructor does the work in order: it fills the model,
 * gives the axes and the series their engine objects as peers, puts the view in the window, and
 * then has the engine reload from LineSource. The run loop is drained before the constructor
 * returns, so plot() and at() can be used at once.
 */
#pragma once
// A model chart attached by hand to an engine chart in a window: two numerical axes, one line
// series served by a small data source, the renderer's delegate, the platform bridge, and
// scripted touches under the virtual clock.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "binding/NativeMessaging.h"
#include "binding/generated/AllProxies.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TouchScript.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "renderer/chart/ChartDelegate.h"
#include "renderer/chart/ChartEventSupport.h"
#include "renderer/chart/ChartPlatformBridge.h"
#include "renderer/core/ChartContext.h"

namespace kr_events_test {

namespace proxy = Kestrune::KrChart::iOS;
namespace model = Kestrune::KrChart::XForms;
namespace rend = Kestrune::KrChart::XForms::iOS;

// Serves one line series with the given values at x = 1, 2, ...
class LineSource : public proxy::KRChartDataSourceBase<LineSource> {
 public:
  std::string className() const override { return "EventTestLineSource"; }
  // Until EventChart sets the series, the source reports an empty chart.
  std::int64_t NumberOfSeriesInChart(const std::shared_ptr<proxy::KRChart>&) override {
    return series ? 1 : 0;
  }
  std::shared_ptr<proxy::KRSeries> ChartSeriesAtIndex(const std::shared_ptr<proxy::KRChart>&,
                                                      std::int64_t index) override {
    return index == 0 ? series : nullptr;
  }
  std::int64_t ChartNumberOfDataPointsForSeriesAtIndex(const std::shared_ptr<proxy::KRChart>&,
                                                       std::int64_t index) override {
    return index == 0 ? static_cast<std::int64_t>(points.size()) : 0;
  }
  std::shared_ptr<proxy::KRChartDataPoint> ChartDataPointAtIndexForSeriesAtIndex(
      const std::shared_ptr<proxy::KRChart>&, std::int64_t point, std::int64_t index) override {
    // The sign is checked before the cast to size_t, which would turn a negative index into a huge
    // one. With the six points below, index 5 is the last that answers and 6 gives null.
    if (index != 0 || point < 0 || point >= static_cast<std::int64_t>(points.size()))
      return nullptr;
    return points[static_cast<std::size_t>(point)];
  }
  std::shared_ptr<proxy::KRLineSeries> series;
  std::vector<std::shared_ptr<proxy::KRChartDataPoint>> points;
};

class EventChart {
 public:
  EventChart() {
    rend::InstallChartEventSupport();
    chart->SetPrimaryAxis(xAxis);
    chart->SetSecondaryAxis(yAxis);
    chart->Series()->Add(series);
    native->SetPrimaryAxis(engineX);
    native->SetSecondaryAxis(engineY);
    // The peers are the same objects the engine chart was just given, so model and engine axes
    // stand for each other.
    xAxis->SetNativePeer(engineX);
    yAxis->SetNativePeer(engineY);
    context->SetNativeChart(native);
    native->SetDelegate(delegate);
    view()->setFrame({0, 0, 480, 320});
    window->addSubview(view());
    source->series = std::make_shared<proxy::KRLineSeries>();
    // The x value is worked out before push_back grows the vector, so the first point gets 0 + 1 =
    // 1 and the last 5 + 1 = 6.
    for (double y : {3.0, 7.0, 5.0, 6.0, 9.0, 4.0})
      source->points.push_back(std::make_shared<proxy::KRChartDataPoint>(
          plat::ns::Value::number(static_cast<double>(source->points.size() + 1)),
          plat::ns::Value::number(y)));
    // The source hands out this same engine series, so the series the engine shows is the model
    // series' peer. It must be filled before the reload below.
    series->SetNativePeer(source->series);
    native->SetDataSource(source);
    native->ReloadData();
    loop->runUntilIdle();
  }
  ~EventChart() {
    // Runs while all members still exist. The delegate and context are declared last and so are
    // released before the engine chart, which must not call on them by then.
    native->SetDelegate(nullptr);
    window->removeFromSuperview();
  }

  std::shared_ptr<plat::ui::View> view() const { return rend::ChartViewOf(native.get()); }
  plat::cg::Rect plot() const { return native->SeriesClipRect(); }
  // Takes fractions of the plot area, not pixels: with a plot at (40, 10) of size 400 x 280,
  // at(0.5, 0.5) is (240, 150). The plot is read on every call, so a new layout is followed.
  plat::cg::Point at(double fx, double fy) const {
    const auto p = plot();
    return {p.origin.x + p.size.width * fx, p.origin.y + p.size.height * fy};
  }

  // The engine object behind a proxy, for building the engine's own records in tests.
  template <class E, class P>
  static std::shared_ptr<E> EngineOf(const P& p) {
    // The first cast is unchecked and relies on the handle holding a NativeRoot; the second is
    // checked, so asking for the wrong engine type gives null.
    auto root =
        std::static_pointer_cast<typename P::NativeRoot>(proxy::detail::Access::Handle(p).object);
    return std::dynamic_pointer_cast<E>(root);
  }

  // Declaration order matters from here on: the loop is made first and destroyed last, the script
  // needs the window, the context needs the chart, and the delegate needs the context.
  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, 480, 320));
  plat::ui::TouchScript script{window};
  std::shared_ptr<model::KrChart> chart = std::make_shared<model::KrChart>();
  std::shared_ptr<model::NumericalAxis> xAxis = std::make_shared<model::NumericalAxis>();
  std::shared_ptr<model::NumericalAxis> yAxis = std::make_shared<model::NumericalAxis>();
  std::shared_ptr<model::LineSeries> series = std::make_shared<model::LineSeries>();
  std::shared_ptr<proxy::KRChart> native = std::make_shared<proxy::KRChart>();
  std::shared_ptr<proxy::KRNumericalAxis> engineX = std::make_shared<proxy::KRNumericalAxis>();
  std::shared_ptr<proxy::KRNumericalAxis> engineY = std::make_shared<proxy::KRNumericalAxis>();
  std::shared_ptr<LineSource> source = std::make_shared<LineSource>();
  std::shared_ptr<rend::ChartContext> context = std::make_shared<rend::ChartContext>(chart);
  std::shared_ptr<rend::ChartDelegate> delegate = std::make_shared<rend::ChartDelegate>(context);
};

}  // namespace kr_events_test
