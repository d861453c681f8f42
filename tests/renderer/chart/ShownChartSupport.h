#pragma once

// A line chart of six points (y 10 to 60) on numerical axes, shown through the renderer in a
// 320 x 240 window under a virtual run loop: the fixture of the tests that need the renderer's
// rows at work on a drawn chart.

#include <gtest/gtest.h>

#include <memory>

#include "binding/NativeMessaging.h"
#include "binding/generated/ChartProxies.h"
#include "model/chart/ChartDataPoint.h"
#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "platform/forms/Collections.h"
#include "platform/formsui/DefaultRenderers.h"
#include "platform/formsui/Platform.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "renderer/chart/KrChartRenderer.h"

namespace Kestrune::KrChart::XForms::iOS::test {

using PointItems = xf::ObservableCollection<std::shared_ptr<ChartDataPoint>>;

// Points at x 0, 1, 2... with y 10, 20, 30...
inline std::shared_ptr<PointItems> LinePoints(int count) {
  auto items = std::make_shared<PointItems>();
  for (int i = 0; i < count; ++i)
    items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(double(i)), 10.0 * (i + 1)));
  return items;
}

// Points at x 0, 1, 2... with open, high, low and close rising from 50, 55, 45 and 52.
inline std::shared_ptr<PointItems> PricePoints(int count) {
  auto items = std::make_shared<PointItems>();
  for (int i = 0; i < count; ++i)
    items->Add(std::make_shared<ChartDataPoint>(xf::Object::From(double(i)), 50.0 + i, 55.0 + i,
                                                45.0 + i, 52.0 + i));
  return items;
}

// The engine object behind a proxy, for building the engine's own records in tests.
template <class E, class P>
std::shared_ptr<E> EngineOf(const P& p) {
  auto root = std::static_pointer_cast<typename P::NativeRoot>(
      Kestrune::KrChart::iOS::detail::Access::Handle(p).object);
  return std::dynamic_pointer_cast<E>(root);
}

class ShownLineChart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    xf::Forms::Init();
    Renderers::KrChartRenderer::Init();
  }

  ShownLineChart() {
    chart->SetPrimaryAxis(std::make_shared<NumericalAxis>());
    chart->SetSecondaryAxis(std::make_shared<NumericalAxis>());
    series->SetItemsSource(items);
    chart->Series()->Add(series);
  }
  ~ShownLineChart() override {
    if (renderer) renderer->Dispose();
  }

  void Show() {
    renderer =
        std::dynamic_pointer_cast<Renderers::KrChartRenderer>(xf::Platform::CreateRenderer(*chart));
    ASSERT_TRUE(renderer);
    renderer->NativeView()->setFrame({0, 0, 320, 240});
    window->addSubview(renderer->NativeView());
    loop->runUntilIdle();
  }
  std::shared_ptr<proxy::KRChart> Native() const { return renderer->NativeChart(); }

  plat::ns::ScopedVirtualRunLoop loop;
  std::shared_ptr<plat::ui::Window> window =
      std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, 320, 240));
  std::shared_ptr<KrChart> chart = std::make_shared<KrChart>();
  std::shared_ptr<LineSeries> series = std::make_shared<LineSeries>();
  std::shared_ptr<PointItems> items = LinePoints(6);
  std::shared_ptr<Renderers::KrChartRenderer> renderer;
};

}  // namespace Kestrune::KrChart::XForms::iOS::test
