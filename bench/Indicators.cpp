// Each technical indicator over 1,000,000 prices in a 1600 x 900 chart at scale
// 1: fetching the prices from the data source, computing the lines in the
// layout pass, laying out the axes and displaying the whole chart, per
// iteration. The indicators' own arithmetic alone is measured beside it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/axes/KRNumericalAxis.h"
#include "engine/chart/KRChart.h"
#include "engine/core/KRChartDataPoint.h"
#include "engine/core/KRChartDataSource.h"
#include "engine/core/KRChartMutableArray.h"
#include "engine/indicators/KRADIndicator.h"
#include "engine/indicators/KRATRIndicator.h"
#include "engine/indicators/KRBBIndicator.h"
#include "engine/indicators/KRMACDIndicator.h"
#include "engine/indicators/KRMomentumIndicator.h"
#include "engine/indicators/KRMovingAverageIndicators.h"
#include "engine/indicators/KRRSIIndicator.h"
#include "engine/indicators/KRStochasticIndicator.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
// Both the length of the shared price array and the per-iteration item count, so the reported rate
// stays in prices per second if this is changed.
constexpr int kPrices = 1'000'000;

// A random walk of prices, made once.
const std::shared_ptr<plat::ns::Array>& benchPrices() {
  // The static is filled on the first call and kept for the process, so every benchmark here works
  // on the same array. The fixed seed gives the same walk in each run, which keeps timings
  // comparable.
  static const std::shared_ptr<plat::ns::Array> prices = [] {
    plat::ns::Random random(4242);
    auto array = std::make_shared<kr::KRChartMutableArray>();
    array->reserve(kPrices);
    double close = 100;
    for (int i = 0; i < kPrices; ++i) {
      // Each price opens at the previous close, so the walk has no gaps between neighbours.
      const double open = close;
      // A fraction of 0.75 moves a close of 100 to 100.5. The floor of 1 keeps the walk from
      // drifting to zero or below.
      close = std::max(1.0, close + (random.fraction31() - 0.5) * 2);
      // High and low start from the larger and smaller of open and close, so the bar encloses
      // both. Each price takes three random draws in the order close, high, low; reordering them
      // changes the whole walk.
      const double high = std::max(open, close) + random.fraction31();
      const double low = std::min(open, close) - random.fraction31();
      // The volume repeats every 50 prices: 1000 at i = 0, 1490 at i = 49, 1000 again at i = 50.
      array->addObject(
          plat::ns::Value::object(kr::KRChartDataPoint::makeWithXValueOpenHighLowCloseAndVolume(
              plat::ns::Value::number(i), plat::ns::Value::number(open),
              plat::ns::Value::number(high), plat::ns::Value::number(low),
              plat::ns::Value::number(close), plat::ns::Value::number(1000 + 10 * (i % 50)))));
    }
    return std::shared_ptr<plat::ns::Array>(array);
  }();
  return prices;
}

// Hands out one indicator and its prices as one array; no series.
class IndicatorBenchSource : public kr::KRChartDataSource {
 public:
  // Assigned before the source is given to a chart, because chartIndicatorAtIndex hands out
  // whatever is stored here.
  std::shared_ptr<kr::KRTechnicalIndicator> indicator;
  bool respondsTo(std::string_view selector) const override {
    return selector == kNumberOfIndicatorsInChart ||
           selector == kChartDataPointsForIndicatorAtIndex;
  }
  std::int64_t numberOfSeriesInChart(kr::KRChart&) override { return 0; }
  std::shared_ptr<kr::KRSeries> chartSeriesAtIndex(kr::KRChart&, std::int64_t) override {
    return nullptr;
  }
  std::int64_t chartNumberOfDataPointsForSeriesAtIndex(kr::KRChart&, std::int64_t) override {
    return 0;
  }
  std::shared_ptr<kr::KRChartDataPoint> chartDataPointAtIndexForSeriesAtIndex(
      kr::KRChart&, std::int64_t, std::int64_t) override {
    return nullptr;
  }
  std::int64_t numberOfIndicatorsInChart(kr::KRChart&) override { return 1; }
  std::shared_ptr<kr::KRTechnicalIndicator> chartIndicatorAtIndex(kr::KRChart&,
                                                                  std::int64_t) override {
    return indicator;
  }
  std::shared_ptr<plat::ns::Array> chartDataPointsForIndicatorAtIndex(kr::KRChart&,
                                                                      std::int64_t) override {
    // Only the shared pointer is copied, so a fetch does not include building or duplicating the
    // million prices.
    return benchPrices();
  }
};

template <class Indicator>
void BM_IndicatorReloadLayoutDisplay(benchmark::State& state) {
  // Builds the prices up front so that their construction cannot fall into the timed loop.
  benchPrices();
  // Declared before the window and chart, so it is destroyed after them.
  plat::ns::ScopedVirtualRunLoop loop;
  plat::ui::Screen::main().setScale(1);
  auto window = std::make_shared<plat::ui::Window>(plat::cg::Rect(0, 0, kWidth, kHeight));
  auto chart = kr::KRChart::make(plat::cg::Rect(0, 0, kWidth, kHeight));
  chart->setBackgroundColor(plat::cg::Color::whiteColor());
  chart->setPrimaryAxis(kr::KRNumericalAxis::make());
  chart->setSecondaryAxis(kr::KRNumericalAxis::make());
  window->addSubview(chart);
  auto source = std::make_shared<IndicatorBenchSource>();
  auto indicator = std::make_shared<Indicator>();
  source->indicator = indicator;
  chart->setDataSource(source);
  // Settles the first load and layout untimed, leaving the iterations to measure repeated reloads.
  loop->runUntilIdle();
  for (auto _ : state) {
    // The order matters: the reload comes first, the loop then runs the work it queued, and the
    // snapshot draws the result.
    indicator->reloadData();
    loop->runUntilIdle();
    benchmark::DoNotOptimize(window->snapshot());
  }
  state.SetItemsProcessed(state.iterations() * kPrices);
  state.counters["segments"] = static_cast<double>(indicator->segments().size());
}

// The computation alone, on prices already loaded.
template <class Indicator>
void BM_IndicatorCompute(benchmark::State& state) {
  benchPrices();
  plat::ns::ScopedVirtualRunLoop loop;
  auto chart = kr::KRChart::make(plat::cg::Rect(0, 0, kWidth, kHeight));
  auto source = std::make_shared<IndicatorBenchSource>();
  auto indicator = std::make_shared<Indicator>();
  source->indicator = indicator;
  chart->setDataSource(source);
  // No window, run loop or snapshot takes part here. The loop relies on setDataSource having given
  // the indicator its prices, and recomputes from them each time.
  for (auto _ : state) {
    indicator->createSegments();
    benchmark::DoNotOptimize(indicator->yPoints().data());
  }
  state.SetItemsProcessed(state.iterations() * kPrices);
}

// The last registration has no semicolon because each use supplies it. A Kind needs a default
// constructor and the reloadData, segments, createSegments and yPoints members that the two
// templates call.
#define KR_INDICATOR_BENCH(Kind)                                                                \
  BENCHMARK_TEMPLATE(BM_IndicatorReloadLayoutDisplay, kr::Kind)->Unit(benchmark::kMillisecond); \
  BENCHMARK_TEMPLATE(BM_IndicatorCompute, kr::Kind)->Unit(benchmark::kMillisecond)

KR_INDICATOR_BENCH(KRSMAIndicator);
KR_INDICATOR_BENCH(KREMAIndicator);
KR_INDICATOR_BENCH(KRTMAIndicator);
KR_INDICATOR_BENCH(KRRSIIndicator);
KR_INDICATOR_BENCH(KRMomentumIndicator);
KR_INDICATOR_BENCH(KRStochasticIndicator);
KR_INDICATOR_BENCH(KRMACDIndicator);
KR_INDICATOR_BENCH(KRATRIndicator);
KR_INDICATOR_BENCH(KRADIndicator);
KR_INDICATOR_BENCH(KRBBIndicator);

}  // namespace
