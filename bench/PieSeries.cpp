// A pie of 1,000 slices with smart labels, outside and outside extended, at
// 1024 x 768, scale 1: reloading, laying out and displaying the whole chart.
// Crowded labels make the smart-label search run long for most slices, so
// this is its worst case; the target is under one second.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataMarker.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/core/KRConnectorLineStyle.h"
#include "engine/series/KRPieSeries.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

void BM_PieSmartLabels(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto mode = static_cast<kr::KRCircularDataMarkerPosition>(state.range(1));
  plat::ns::ScopedVirtualRunLoop loop;
  plat::ui::Screen::main().setScale(1);
  auto window = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
  auto chart = kr::KRChart::make(plat::cg::Rect(0, 0, kWidth, kHeight));
  chart->setBackgroundColor(plat::cg::Color::whiteColor());
  window->addSubview(chart);
  auto series = std::make_shared<kr::KRPieSeries>();
  series->setDataMarkerPosition(mode);
  series->setEnableSmartLabels(true);
  series->dataMarker()->setShowLabel(true);
  series->dataMarker()->connectorLineStyle()->setConnectorHeight(12);
  auto source = std::make_shared<bench::PointListSource>();
  source->series = series;
  plat::ns::Random random(1234);
  for (int i = 0; i < count; ++i) {
    source->points.push_back(kr::KRChartDataPoint::makeWithXValueAndYValue(
        plat::ns::Value::number(i), plat::ns::Value::number(1 + random.fraction31() * 99)));
  }
  chart->setDataSource(source);
  for (auto _ : state) {
    chart->reloadData();
    loop->runUntilIdle();
    benchmark::DoNotOptimize(window->snapshot());
  }
  state.SetItemsProcessed(state.iterations() * count);
  plat::ui::Screen::main().reset();
}

BENCHMARK(BM_PieSmartLabels)
    ->Args({1'000, static_cast<int>(kr::KRCircularDataMarkerPosition::Outside)})
    ->Args({1'000, static_cast<int>(kr::KRCircularDataMarkerPosition::OutsideExtended)})
    ->Args({1'000, static_cast<int>(kr::KRCircularDataMarkerPosition::Inside)})
    ->Unit(benchmark::kMillisecond);

}  // namespace
