// Data points from 1,000,000 plain items read through two-segment dotted paths
// ("Detail.When", "Detail.Amount") against a hand-written loop that reads the same two members
// and builds the same points. Target: the binding takes at most 3 times the loop. Reports the
// heap bytes held per generated point.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "model/series/CartesianSeries.h"
#include "platform/forms/TypeRegistry.h"

namespace {

using namespace Kestrune::KrChart::XForms;

// Turns one list of a million nested items into chart points in two ways: a direct C++ loop, and a
// line series that looks its members up by name. The names are registered during static
// initialization, before a benchmark can run. Both benchmarks fetch the same list, built on first
// use and kept until the process ends, and they fetch it before their timed loops, so building it
// counts neither as time nor as heap held by points.
class Detail : public xf::RefObject {
 public:
  Detail(double when, double amount) : when_(when), amount_(amount) {}
  double When() const { return when_; }
  double Amount() const { return amount_; }

 private:
  double when_, amount_;
};

class Order : public xf::RefObject {
 public:
  explicit Order(std::shared_ptr<Detail> detail) : detail_(std::move(detail)) {}
  const std::shared_ptr<Detail>& GetDetail() const { return detail_; }

 private:
  std::shared_ptr<Detail> detail_;
};

// The lambda runs as this constant is initialized. The strings must match the path segments:
// "Detail.When" first finds "Detail" on Order, then "When" on Detail.
const bool kRegistered = [] {
  xf::TypeRegistry::Class<Detail>("Detail")
      .Property("When", &Detail::When)
      .Property("Amount", &Detail::Amount);
  xf::TypeRegistry::Class<Order>("Order").Property("Detail", &Order::GetDetail);
  return true;
}();

constexpr int kItems = 1'000'000;

std::shared_ptr<xf::List<std::shared_ptr<Order>>> MakeItems() {
  auto items = std::make_shared<xf::List<std::shared_ptr<Order>>>();
  items->Reserve(kItems);
  // The LL suffix keeps the product in 64 bits: the last index times 7919 is about 7.9 billion,
  // beyond a 32-bit int. Item 1 gets When 1 and Amount 919.
  for (int i = 0; i < kItems; ++i)
    items->Add(std::make_shared<Order>(std::make_shared<Detail>(i, (i * 7919LL) % 1000)));
  return items;
}

const std::shared_ptr<xf::List<std::shared_ptr<Order>>>& Items() {
  static auto items = MakeItems();
  return items;
}

size_t HeapInUse() {
  return mallinfo2().uordblks;
}

void BM_HandWrittenLoop(benchmark::State& state) {
  const auto& items = Items();
  for (auto _ : state) {
    auto points = std::make_shared<xf::List<std::shared_ptr<ChartDataPoint>>>();
    // Reserving up front keeps regrowth of the list out of the baseline's time.
    points->Reserve(kItems);
    for (const auto& order : *items) {
      const auto& detail = order->GetDetail();
      points->Add(
          std::make_shared<ChartDataPoint>(xf::Object::From(detail->When()), detail->Amount()));
    }
    benchmark::DoNotOptimize(points);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_DottedPaths(benchmark::State& state) {
  auto series = std::make_shared<LineSeries>();
  series->SetItemsSource(Items());
  series->SetXValuePath("Detail.When");
  series->SetYValuePath("Detail.Amount");
  size_t bytesPerPoint = 0;
  for (auto _ : state) {
    // Read anew in each iteration, after the previous local list was released; the second reading
    // comes while the new points are still held. The counter keeps the last iteration's figure.
    const size_t before = HeapInUse();
    auto points = series->GenerateDataPoints();
    bytesPerPoint = (HeapInUse() - before) / static_cast<size_t>(points->Count());
    benchmark::DoNotOptimize(points);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
  state.counters["bytes_per_point"] = static_cast<double>(bytesPerPoint);
}

BENCHMARK(BM_HandWrittenLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DottedPaths)->Unit(benchmark::kMillisecond);

}  // namespace
