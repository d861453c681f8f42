// Loading page markup. Targets: a sample-sized page (a titled chart with two titled axes, one
// bound column series with data labels and a selection behaviour) in at most 5 ms; 1 MiB of
// markup with 10,000 elements in at most 100 ms, growing linearly with the size. The large
// pages come in two forms: plain forms views (the loader alone) and strip lines on one chart
// axis (the loader and the model's collections).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/control/ModelTypes.h"
#include "platform/forms/Collections.h"
#include "platform/forms/Element.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/forms/XamlLoader.h"

namespace {

// Loads markup text into a new page again and again, and reports the bytes handled so that runs of
// different sizes can be compared. Static initialization registers the chart model's types and the
// two bench types, whose namespace the shared page header maps to a prefix. One fixed page covers
// data binding and a view model created from markup; two generators write pages with a chosen
// number of elements. The text is complete before the shared timed loop starts, so only loading is
// measured.
class Item : public xf::RefObject {
 public:
  Item(std::string name, double value) : name(std::move(name)), value(value) {}
  std::string name;
  double value;
};

class ViewModel : public xf::RefObject {
 public:
  ViewModel() : items(std::make_shared<xf::List<std::shared_ptr<Item>>>()) {
    // The count is read before the item is added, so the names run from "Item 0" (180) to "Item 3"
    // (182).
    for (double v : {180.0, 170.0, 160.0, 182.0})
      items->Add(std::make_shared<Item>("Item " + std::to_string(items->Count()), v));
  }
  std::shared_ptr<xf::List<std::shared_ptr<Item>>> items;
};

// The registered names are the ones the sample page uses: "Items" in the binding, "Name" and
// "Value" as the series' paths. ViewModel is marked creatable because the markup instantiates it
// as an element; Item is made only in C++.
const bool kRegistered = [] {
  Kestrune::KrChart::XForms::RegisterModelTypes();
  xf::TypeRegistry::Class<Item>("Item")
      .InNamespace("Bench")
      .Field("Name", &Item::name)
      .Field("Value", &Item::value);
  xf::TypeRegistry::Class<ViewModel>("ViewModel")
      .InNamespace("Bench")
      .Creatable()
      .Field("Items", &ViewModel::items);
  return true;
}();

// Leaves ContentPage open, so every page built on this header has to close it.
constexpr const char* kHeader =
    R"(<ContentPage xmlns="http://xamarin.com/schemas/2014/forms"
             xmlns:x="http://schemas.microsoft.com/winfx/2009/xaml"
             xmlns:chart="clr-namespace:Kestrune.KrChart.XForms;assembly=Kestrune.KrChart.XForms"
             xmlns:local="clr-namespace:Bench">
)";

const std::string kSamplePage = std::string(kHeader) + R"(
  <ContentPage.BindingContext>
    <local:ViewModel/>
  </ContentPage.BindingContext>
  <chart:KrChart x:Name="Chart">
    <chart:KrChart.Title>
      <chart:ChartTitle Text="Sales by person"/>
    </chart:KrChart.Title>
    <chart:KrChart.PrimaryAxis>
      <chart:CategoryAxis>
        <chart:CategoryAxis.Title><chart:ChartAxisTitle Text="Name"/></chart:CategoryAxis.Title>
      </chart:CategoryAxis>
    </chart:KrChart.PrimaryAxis>
    <chart:KrChart.SecondaryAxis>
      <chart:NumericalAxis>
        <chart:NumericalAxis.Title><chart:ChartAxisTitle Text="Value"/></chart:NumericalAxis.Title>
      </chart:NumericalAxis>
    </chart:KrChart.SecondaryAxis>
    <chart:KrChart.Series>
      <chart:ColumnSeries ItemsSource="{Binding Items}" XValuePath="Name" YValuePath="Value">
        <chart:ColumnSeries.DataMarker><chart:ChartDataMarker ShowLabel="True"/></chart:ColumnSeries.DataMarker>
      </chart:ColumnSeries>
    </chart:KrChart.Series>
    <chart:KrChart.ChartBehaviors>
      <chart:ChartSelectionBehavior/>
    </chart:KrChart.ChartBehaviors>
  </chart:KrChart>
</ContentPage>
)";

// About 100 bytes an element, so that 10,000 elements make 1 MiB.
std::string ViewsPage(int elements) {
  std::string page = std::string(kHeader) + "<StackLayout>\n";
  // Starts at 1 because the enclosing StackLayout counts as an element: 1250 gives 1249 views.
  // Names stay unique while widths repeat every 500 views, so view 501 is named View501 and is 1.5
  // wide.
  for (int i = 1; i < elements; ++i)
    page += "  <ContentView x:Name=\"View" + std::to_string(i) + "\" WidthRequest=\"" +
            std::to_string(i % 500) + ".5\" HeightRequest=\"24\" BindingContext=\"row\"/>\n";
  return page + "</StackLayout>\n</ContentPage>\n";
}

std::string StripLinesPage(int elements) {
  std::string page = std::string(kHeader) +
                     "<chart:KrChart><chart:KrChart.SecondaryAxis><chart:NumericalAxis>"
                     "<chart:NumericalAxis.StripLines>\n";
  // Starts at 3 to allow for the page, the chart and the axis, not counting property elements:
  // 10,000 gives 9,997 strip lines. Each begins at its own index and is 0.5 wide, so the first
  // covers 3 to 3.5 and none overlap.
  for (int i = 3; i < elements; ++i)
    page += "  <chart:ChartNumericalStripLine Start=\"" + std::to_string(i) +
            "\" Width=\"0.5\" FillColor=\"#20FF0000\" Text=\"Band " + std::to_string(i) + "\"/>\n";
  return page +
         "</chart:NumericalAxis.StripLines></chart:NumericalAxis></chart:KrChart.SecondaryAxis>"
         "</chart:KrChart>\n</ContentPage>\n";
}

void Load(benchmark::State& state, const std::string& markup) {
  for (auto _ : state) {
    // Each load gets an empty page, so no iteration works on content left by the one before.
    // Creating and destroying the page is part of the measured time.
    auto page = std::make_shared<xf::ContentPage>();
    xf::LoadFromXaml(page, markup, "Bench.xaml");
    benchmark::DoNotOptimize(page->Content());
  }
  state.counters["bytes"] = static_cast<double>(markup.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * markup.size()));
}

void BM_SamplePage(benchmark::State& state) {
  Load(state, kSamplePage);
}
BENCHMARK(BM_SamplePage)->Unit(benchmark::kMicrosecond);

void BM_ViewsPage(benchmark::State& state) {
  // The page text is a temporary that lives until Load returns, so the reference held there stays
  // valid and the text is built once per run.
  Load(state, ViewsPage(static_cast<int>(state.range(0))));
}
// Each count doubles the one before, so linear loading shows as doubling times and a steady byte
// rate.
BENCHMARK(BM_ViewsPage)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_StripLinesPage(benchmark::State& state) {
  Load(state, StripLinesPage(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_StripLinesPage)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
