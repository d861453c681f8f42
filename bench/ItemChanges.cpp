// 10,000 property changes of items spread over an observed items source of 100,000 notifying
// items, each raising DataPointChanged at the item's point position. Target: the cost of one
// change does not grow with the size of the source.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/series/CartesianSeries.h"
#include "platform/forms/Collections.h"
#include "platform/forms/TypeRegistry.h"

namespace {

using namespace Kestrune::KrChart::XForms;

class Reading : public xf::RefObject, public xf::INotifyPropertyChanged {
 public:
  Reading(double when, double value) : when_(when), value_(value) {}
  double When() const { return when_; }
  double Value() const { return value_; }
  void SetValue(double value) {
    value_ = value;
    changed_.Raise(*this, xf::PropertyChangedEventArgs("Value"));
  }
  xf::PropertyChangedEvent& PropertyChanged() override { return changed_; }

 private:
  double when_, value_;
  xf::PropertyChangedEvent changed_;
};

const bool kRegistered = [] {
  xf::TypeRegistry::Class<Reading>("Reading")
      .Property("When", &Reading::When)
      .Property("Value", &Reading::Value);
  return true;
}();

void BM_ItemChanges(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  constexpr int kChanges = 10'000;
  auto source = std::make_shared<xf::ObservableCollection<std::shared_ptr<Reading>>>();
  for (int i = 0; i < items; ++i)
    source->Add(std::make_shared<Reading>(i, i % 100));
  auto series = std::make_shared<LineSeries>();
  series->SetXValuePath("When");
  series->SetYValuePath("Value");
  series->SetObserveItemChanges(true);
  series->SetItemsSource(source);
  benchmark::DoNotOptimize(series->GenerateDataPoints());
  long long seen = 0;
  series->DataPointChanged.Add(
      [&seen](xf::RefObject&, DataPointChangedArgs& e) { seen += e.Index; });
  for (auto _ : state) {
    for (int k = 0; k < kChanges; ++k) {
      // Spread over the whole source, the later half included.
      const int at = static_cast<int>((static_cast<long long>(k) * 7919) % items);
      source->At(at)->SetValue(k);
    }
  }
  benchmark::DoNotOptimize(seen);
  state.SetItemsProcessed(state.iterations() * kChanges);
}

BENCHMARK(BM_ItemChanges)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
