// 10,000 strip lines added one by one to the strip lines of an axis with a binding context.
// Target: 100 ms or less; each addition touches the new line only, so the whole stays linear.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "model/chart/ChartStripLine.h"
#include "model/chart/RangeAxisBase.h"

namespace {

using namespace Kestrune::KrChart::XForms;

constexpr int kLines = 10000;

void BM_AddStripLinesOneByOne(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto axis = std::make_shared<NumericalAxis>();
    axis->SetBindingContext(xf::Object::From(std::string("axis")));
    std::vector<std::shared_ptr<ChartNumericalStripLine>> lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
      lines.push_back(std::make_shared<ChartNumericalStripLine>());
    state.ResumeTiming();
    for (const auto& line : lines)
      axis->StripLines()->Add(line);
    benchmark::DoNotOptimize(axis->StripLinesMirror()->Count());
    state.PauseTiming();
    axis.reset();
    lines.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddStripLinesOneByOne)->Unit(benchmark::kMillisecond);

}  // namespace
