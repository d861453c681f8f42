/*
 * Checks that the registered model types can be used from page markup. One test loads a whole page
 * and follows its values into the chart, the axes, the series and the generated points; the other
 * two walk the registry and ask what markup could set or create. They share the process-wide type
 * registry, and each begins with Register, so they can run alone or in any order, and registering
 * again must do no harm.
 */
#include "model/control/ModelTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "model/series/ChartBehavior.h"
#include "platform/forms/ValueConverters.h"
#include "platform/forms/XamlLoader.h"

namespace {

using namespace Kestrune::KrChart::XForms;

// The sample's data, as an application registers it.
class Sale : public xf::RefObject {
 public:
  Sale(std::string name, double value) : name_(std::move(name)), value_(value) {}
  const std::string& Name() const { return name_; }
  void SetName(const std::string& v) { name_ = v; }
  double Value() const { return value_; }
  void SetValue(double v) { value_ = v; }

 private:
  std::string name_;
  double value_;
};

using SaleList = xf::List<std::shared_ptr<Sale>>;

// The page names this class as an element, so it needs a constructor without arguments and a
// Creatable registration.
class SalesViewModel : public xf::RefObject {
 public:
  // The loaded page is compared with these four pairs, in this order, after they have passed
  // through the binding and the two value paths.
  SalesViewModel() : items_(std::make_shared<SaleList>()) {
    for (auto [name, value] :
         {std::pair{"Ann", 180.0}, {"Bo", 170.0}, {"Cy", 160.0}, {"Di", 182.0}})
      items_->Add(std::make_shared<Sale>(name, value));
  }
  const std::shared_ptr<SaleList>& Items() const { return items_; }
  void SetItems(const std::shared_ptr<SaleList>& v) { items_ = v; }

 private:
  std::shared_ptr<SaleList> items_;
};

// The namespace given here has to equal the clr-namespace behind the page's local prefix, or the
// view model element is not found. Sale is not marked creatable: the page reaches it through paths
// and has no element for it.
void Register() {
  RegisterModelTypes();
  xf::TypeRegistry::Class<Sale>("Sale")
      .InNamespace("ModelTypesTest")
      .Property("Name", &Sale::Name, &Sale::SetName)
      .Property("Value", &Sale::Value, &Sale::SetValue);
  xf::TypeRegistry::Class<SalesViewModel>("SalesViewModel")
      .InNamespace("ModelTypesTest")
      .Creatable()
      .Property("Items", &SalesViewModel::Items, &SalesViewModel::SetItems);
}

// The XML declaration must be the very first characters of the document, so the text starts right
// after the opening parenthesis. The page sets a Minimum on the value axis but no Maximum, and the
// test relies on that difference.
constexpr const char* kSamplePage = R"(<?xml version="1.0" encoding="utf-8"?>
<ContentPage xmlns="http://xamarin.com/schemas/2014/forms"
             xmlns:x="http://schemas.microsoft.com/winfx/2009/xaml"
             xmlns:chart="clr-namespace:Kestrune.KrChart.XForms;assembly=Kestrune.KrChart.XForms"
             xmlns:local="clr-namespace:ModelTypesTest"
             x:Class="ModelTypesTest.SalesPage">
  <ContentPage.BindingContext>
    <local:SalesViewModel/>
  </ContentPage.BindingContext>
  <chart:KrChart x:Name="Chart">
    <chart:KrChart.Title>
      <chart:ChartTitle Text="Sales by person" Font="Helvetica Neue, 15, Bold"/>
    </chart:KrChart.Title>
    <chart:KrChart.PrimaryAxis>
      <chart:CategoryAxis LabelPlacement="BetweenTicks">
        <chart:CategoryAxis.Title>
          <chart:ChartAxisTitle Text="Name"/>
        </chart:CategoryAxis.Title>
      </chart:CategoryAxis>
    </chart:KrChart.PrimaryAxis>
    <chart:KrChart.SecondaryAxis>
      <chart:NumericalAxis Minimum="0" RangePadding="Round">
        <chart:NumericalAxis.Title>
          <chart:ChartAxisTitle Text="Value"/>
        </chart:NumericalAxis.Title>
      </chart:NumericalAxis>
    </chart:KrChart.SecondaryAxis>
    <chart:KrChart.Series>
      <chart:ColumnSeries ItemsSource="{Binding Items}" XValuePath="Name" YValuePath="Value"
                          Label="Sales" Color="#2196F3" EnableDataPointSelection="True">
        <chart:ColumnSeries.DataMarker>
          <chart:ChartDataMarker ShowLabel="True" ShowMarker="False"/>
        </chart:ColumnSeries.DataMarker>
      </chart:ColumnSeries>
    </chart:KrChart.Series>
    <chart:KrChart.ChartBehaviors>
      <chart:ChartSelectionBehavior/>
    </chart:KrChart.ChartBehaviors>
  </chart:KrChart>
</ContentPage>
)";

TEST(ModelTypesTest, ASampleLikePageBuildsTheChartModelBoundToTheViewModel) {
  Register();
  auto page = std::make_shared<xf::ContentPage>();
  // The loader fills the page object passed in; the last argument is the name it is given for the
  // document.
  xf::LoadFromXaml(page, kSamplePage, "SalesPage.xaml");

  // Looks the chart up by its x:Name, and the next check shows that this is the same object the
  // page holds as its content.
  auto chart = page->FindByName<KrChart>("Chart");
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(page->Content(), chart);
  auto viewModel = page->BindingContext().As<std::shared_ptr<SalesViewModel>>();
  ASSERT_NE(viewModel, nullptr);

  EXPECT_EQ(chart->Title()->Text(), "Sales by person");
  // One attribute carries family, size and style, separated by commas, and the font converter has
  // to take them apart.
  EXPECT_EQ(chart->Title()->Font(),
            xf::Font::OfSize("Helvetica Neue", 15, xf::FontAttributes::Bold));
  // The page declares the axes as concrete elements while the chart returns them through a more
  // general type, so the casts prove which kind was created.
  auto x = std::dynamic_pointer_cast<CategoryAxis>(chart->PrimaryAxis());
  auto y = std::dynamic_pointer_cast<NumericalAxis>(chart->SecondaryAxis());
  ASSERT_NE(x, nullptr);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(x->Title()->Text(), "Name");
  EXPECT_EQ(x->LabelPlacement(), LabelPlacement::BetweenTicks);
  EXPECT_EQ(y->Title()->Text(), "Value");
  EXPECT_EQ(y->Minimum(), 0.0);
  // An attribute left out stays without a value, which is not the same as the 0 that was written
  // for Minimum.
  EXPECT_EQ(y->Maximum(), std::nullopt);
  EXPECT_EQ(y->RangePadding(), NumericalPadding::Round);

  ASSERT_EQ(chart->Series()->Count(), 1);
  auto series = std::dynamic_pointer_cast<ColumnSeries>(chart->Series()->At(0));
  ASSERT_NE(series, nullptr);
  // The binding must deliver the view model's own list, not a copy: the pointers are compared.
  EXPECT_EQ(series->ItemsSource(), viewModel->Items());
  EXPECT_EQ(series->Label(), "Sales");
  // The hex pairs 21, 96 and F3 are red, green and blue, that is 33, 150 and 243.
  EXPECT_EQ(series->Color(), xf::Color::FromRgb(0x21, 0x96, 0xF3));
  EXPECT_TRUE(series->EnableDataPointSelection());
  ASSERT_NE(series->DataMarker(), nullptr);
  EXPECT_TRUE(series->DataMarker()->ShowLabel());
  EXPECT_FALSE(series->DataMarker()->ShowMarker());
  // Points are made by reading Name and Value from each sale, so this also covers the two path
  // attributes and the registration of Sale.
  auto points = series->GenerateDataPoints();
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(points->Count(), 4);
  const double values[] = {180, 170, 160, 182};
  const char* names[] = {"Ann", "Bo", "Cy", "Di"};
  for (int i = 0; i < 4; ++i) {
    // The x value is untyped and has to hold a string here, since the names serve as categories.
    EXPECT_EQ(points->At(i)->XValue().As<std::string>(), names[i]);
    EXPECT_EQ(points->At(i)->YValue(), values[i]);
  }
  // What the renderer replays names what the markup set.
  const auto& recorded = series->PendingChanges()->Items();
  // Looks for membership alone: the order of the record and further names in it do not matter.
  for (const char* name : {"ItemsSource", "XValuePath", "YValuePath", "Label", "DataMarker"})
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), name), recorded.end()) << name;

  ASSERT_EQ(chart->ChartBehaviors()->Count(), 1);
  auto selection =
      std::dynamic_pointer_cast<ChartSelectionBehavior>(chart->ChartBehaviors()->At(0));
  ASSERT_NE(selection, nullptr);
  // Adding the behavior to the chart's collection has to give it the way back to its chart.
  EXPECT_EQ(selection->Chart(), chart);
}

// A property is usable from markup when text converts to its type, when some element the
// markup can create fits it, or when it is marked as not for markup.
TEST(ModelTypesTest, EveryBindablePropertyOfEveryModelTypeIsSettableFromMarkupOrMarkedNot) {
  Register();
  // One instance of each creatable type is made up front and offered to every property that has no
  // converter, instead of making new ones per property.
  std::vector<std::shared_ptr<xf::RefObject>> creatable;
  std::vector<const xf::Type*> modelTypes;
  for (const xf::Type* type : xf::TypeRegistry::All()) {
    // Leaves out types of other namespaces, such as Sale and the view model, which Register puts
    // in the same registry.
    if (type->Namespace() != ModelTypeNamespace) continue;
    modelTypes.push_back(type);
    if (type->CanCreate()) creatable.push_back(type->CreateInstance());
  }
  // A lower bound, so that the loops below cannot pass by finding next to nothing to check.
  EXPECT_GT(modelTypes.size(), 80u);
  std::set<std::string> marked;
  int bindable = 0;
  for (const xf::Type* type : modelTypes) {
    for (const auto& property : type->Properties()) {
      // Members registered by hand have no descriptor and are outside this rule.
      if (!property->Bindable) continue;
      // Counted before the marking is looked at, so the total below includes the marked
      // properties.
      ++bindable;
      const std::string name = type->Name() + "." + property->Name;
      if (!property->SettableFromMarkup) {
        marked.insert(name);
        continue;
      }
      // A converter from text settles it; the instances are tried for the remaining types, such as
      // a title or a style that is written as a child element.
      if (xf::ValueConverters::Find(property->ValueType)) continue;
      bool fits = false;
      for (const auto& instance : creatable)
        fits = fits || property->Accepts(xf::Object(instance));
      EXPECT_TRUE(fits) << name << " has no converter and no element fits it";
    }
  }
  EXPECT_GT(bindable, 350);
  // Compared as a whole set: marking one more property fails, and so does unmarking one of these
  // four. The names are those of the declaring types, so a subclass that listed an inherited
  // template again would add a name and fail too.
  EXPECT_EQ(marked,
            (std::set<std::string>{
                "CartesianSeries.TrackballLabelTemplate", "ChartAxis.TrackballLabelTemplate",
                "ChartDataMarker.LabelTemplate", "ChartSeries.TooltipTemplate"}));
}

// The registration names every kind of the model, so that markup finds it without the
// application's code naming it.
TEST(ModelTypesTest, EveryKindIsCreatableByName) {
  Register();
  // A selection from the different families of the model, not the full list of its types.
  for (const char* name : {"KrChart",
                           "KrRangeNavigator",
                           "LineSeries",
                           "ColumnSeries",
                           "StackingColumn100Series",
                           "BubbleSeries",
                           "RangeAreaSeries",
                           "CandleSeries",
                           "DoughnutSeries",
                           "PyramidSeries",
                           "RadarSeries",
                           "BBIndicator",
                           "StochasticIndicator",
                           "ChartZoomPanBehavior",
                           "ChartTrackballBehavior",
                           "DateTimeAxis",
                           "LogarithmicAxis",
                           "ChartDateTimeStripLine",
                           "ChartLegend",
                           "ConnectorLineStyle",
                           "RangeNavigatorThumbStyle",
                           "ChartSeriesCollection",
                           "DateTimeStripLineCollection"}) {
    const xf::Type* type = xf::TypeRegistry::FindInNamespace(ModelTypeNamespace, name);
    // Stops the test on an unknown name, because the next lines dereference the type.
    ASSERT_NE(type, nullptr) << name;
    EXPECT_TRUE(type->CanCreate()) << name;
    // Being marked creatable is not enough; the factory has to return an object.
    EXPECT_EQ(type->CreateInstance() != nullptr, true) << name;
  }
  // The base kinds must be registered, so that they can be found by name, yet must refuse to be
  // created as elements.
  for (const char* base : {"ChartSeries", "CartesianSeries", "ChartAxis", "TechnicalIndicator",
                           "ChartBehavior", "ChartStripLine"}) {
    const xf::Type* type = xf::TypeRegistry::FindInNamespace(ModelTypeNamespace, base);
    ASSERT_NE(type, nullptr) << base;
    EXPECT_FALSE(type->CanCreate()) << base;
  }
}

}  // namespace
