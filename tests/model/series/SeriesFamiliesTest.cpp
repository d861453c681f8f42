/*
 * Builds chart series and technical indicators over a few in-memory sales and checks the data
 * points, events, defaults and recorded changes that result. In the tests that need data, Sales()
 * supplies the items, the series gets its source and value paths, and GenerateDataPoints turns
 * each usable item into a point. The tests on changes instead attach handlers, alter an item or
 * the list, and compare the indexes or counts the handlers collected. The rest read freshly made
 * objects, with no items at all.
 */
#include <gtest/gtest.h>

#include "model/series/AccumulationSeries.h"
#include "model/series/MultiValueSeries.h"
#include "model/series/TechnicalIndicator.h"
#include "tests/model/series/SeriesTestItems.h"
#include "tests/support/RecordingPlatformService.h"

namespace {

using namespace Kestrune::KrChart::XForms;
using kr_test::MakeSale;
using kr_test::Recorded;
using kr_test::Sale;
using kr_test::SaleList;
using Names = std::vector<std::string>;

// Each field is its own multiple of i, so a point read through the wrong path mostly shows a wrong
// number. The item at index 1 (i = 2) has price 20, High 40, Low 2, Open 10, Close 12, Volume 200
// and Size 1; Low alone equals the x value.
std::shared_ptr<SaleList> Sales() {
  auto items = std::make_shared<SaleList>();
  for (double i : {1.0, 2.0, 3.0}) {
    auto sale = MakeSale(i, 10 * i);
    sale->High = 20 * i;
    sale->Low = i;
    sale->Open = 5 * i;
    sale->Close = 6 * i;
    sale->Volume = 100 * i;
    sale->Size = 0.5 * i;
    items->Add(sale);
  }
  return items;
}

TEST(SeriesFamiliesTest, EachFamilyBuildsItsPointShape) {
  auto items = Sales();
  auto bubble = std::make_shared<BubbleSeries>();
  bubble->SetItemsSource(items);
  bubble->SetXValuePath("When");
  bubble->SetYValuePath("Price.Value");
  auto p = bubble->GenerateDataPoints()->At(1);
  EXPECT_EQ(p->YValue(), 20);
  EXPECT_EQ(p->Size(), 1);
  // A bubble's point repeats its y and size as high and low: 20 and 1 here, not the item's own
  // High of 40 and Low of 2.
  EXPECT_EQ(p->High(), 20);
  EXPECT_EQ(p->Low(), 1);

  auto range = std::make_shared<RangeColumnSeries>();
  range->SetItemsSource(items);
  // Only the x path is set; the high and low come through the paths the series starts with. For
  // index 2 (i = 3) that gives 60 and 3, and the point's y equals its high.
  range->SetXValuePath("When");
  p = range->GenerateDataPoints()->At(2);
  EXPECT_EQ(p->High(), 60);
  EXPECT_EQ(p->Low(), 3);
  EXPECT_EQ(p->YValue(), 60);

  auto candle = std::make_shared<CandleSeries>();
  candle->SetItemsSource(items);
  candle->SetXValuePath("When");
  p = candle->GenerateDataPoints()->At(0);
  EXPECT_EQ((std::vector<double>{p->Open(), p->High(), p->Low(), p->Close()}),
            (std::vector<double>{5, 20, 1, 6}));
  candle->SetClose("Missing");  // every item lacks its close: no points, not an error
  EXPECT_EQ(candle->GenerateDataPoints()->Count(), 0);

  auto ad = std::make_shared<ADIndicator>();
  ad->SetItemsSource(items);
  ad->SetXValuePath("When");
  // Index 2 is the item made with i = 3, so the five values are 5, 20, 1, 6 and 100 times 3.
  p = ad->GenerateDataPoints()->At(2);
  EXPECT_EQ((std::vector<double>{p->Open(), p->High(), p->Low(), p->Close(), p->Volume()}),
            (std::vector<double>{15, 60, 3, 18, 300}));
  ad->SetVolume("");
  EXPECT_EQ(ad->GenerateDataPoints()->Count(), 0);
}

TEST(SeriesFamiliesTest, AccumulationKeepsItemsWithAbsentValuesPolarDropsThem) {
  auto items = Sales();
  items->Add(MakeSale(4, xf::Object()));                                    // no price
  items->Add(std::make_shared<Sale>(xf::Object(), xf::Object::From(7.0)));  // no x
  auto pie = std::make_shared<PieSeries>();
  pie->SetItemsSource(items);
  pie->SetXValuePath("When");
  pie->SetYValuePath("Price.Value");
  auto points = pie->GenerateDataPoints();
  ASSERT_EQ(points->Count(), 5);
  EXPECT_EQ(points->At(3)->YValue(), 0);  // an absent y converts as null does
  EXPECT_TRUE(points->At(4)->XValue().IsNull());

  auto polar = std::make_shared<PolarSeries>();
  polar->SetItemsSource(items);
  polar->SetXValuePath("When");
  polar->SetYValuePath("Price.Value");
  // Five items, less the one without a price and the one without an x, leave three.
  EXPECT_EQ(polar->GenerateDataPoints()->Count(), 3);

  // An item whose y becomes absent still changes its point; one whose x does raises nothing.
  std::vector<int> changed;
  // The two series read the same pair of properties with x and y swapped, so a single change of
  // "When" is a change of y for byHigh and of x for byWhen.
  auto byHigh = std::make_shared<FunnelSeries>();
  byHigh->SetXValuePath("High");
  byHigh->SetYValuePath("When");
  auto byWhen = std::make_shared<FunnelSeries>();
  byWhen->SetXValuePath("When");
  byWhen->SetYValuePath("High");
  for (const auto& series : {byHigh, byWhen}) {
    series->SetItemsSource(items);
    series->SetObserveItemChanges(true);
    // Both series write to the same vector, so the single index found below also proves that one
    // of the two stayed silent.
    series->DataPointChanged.Add(
        [&](xf::RefObject&, DataPointChangedArgs& e) { changed.push_back(e.Index); });
  }
  items->At(1)->SetWhen(xf::Object());
  EXPECT_EQ(changed, (std::vector<int>{1}));
}

// Some of these defaults differ by platform. An explode radius of 10, a minimum width of 40 and a
// maximum radius of 30 occur together only on iOS, so this test relies on the model having started
// as iOS.
TEST(SeriesFamiliesTest, DefaultsAndRecordedNames) {
  EXPECT_EQ(std::make_shared<PieSeries>()->ColorModel()->Palette(), ChartColorPalette::Metro);
  EXPECT_EQ(std::make_shared<FunnelSeries>()->ColorModel()->Palette(), ChartColorPalette::Metro);
  EXPECT_EQ(std::make_shared<PyramidSeries>()->ColorModel()->Palette(), ChartColorPalette::Metro);
  EXPECT_EQ(std::make_shared<RadarSeries>()->ColorModel()->Palette(), ChartColorPalette::None);
  auto doughnut = std::make_shared<DoughnutSeries>();
  EXPECT_EQ(doughnut->DoughnutCoefficient(), 0.4);
  EXPECT_EQ(doughnut->CircularCoefficient(), 0.8);
  EXPECT_EQ(doughnut->EndAngle(), 360);
  EXPECT_EQ(doughnut->ExplodeRadius(), 10);
  // Comparing whole vectors checks the order of the names too, and that nothing else was recorded
  // while the object was made.
  EXPECT_EQ(Recorded(doughnut->ColorModel()->PendingChanges()),
            (Names{"<marker>", "CustomColors", "Palette"}));
  EXPECT_EQ(std::make_shared<FunnelSeries>()->MinimumWidth(), 40);
  auto polar = std::make_shared<PolarSeries>();
  EXPECT_TRUE(polar->IsClosed());
  EXPECT_EQ(polar->DrawType(), PolarChartDrawType::Area);
  auto rangeArea = std::make_shared<RangeAreaSeries>();
  EXPECT_EQ(rangeArea->Opacity(), 0.6);
  EXPECT_EQ(Recorded(rangeArea->PendingChanges()),
            (Names{"<marker>", "LegendIcon", "ColorModel", "Opacity"}));
  EXPECT_EQ(std::make_shared<CandleSeries>()->Opacity(), 1);
  EXPECT_EQ(std::make_shared<BubbleSeries>()->MaximumRadius(), 30);
  EXPECT_EQ(std::make_shared<OHLCSeries>()->Name(), "Name");
}

TEST(IndicatorTest, DefaultPeriodsAndRecording) {
  auto macd = std::make_shared<MACDIndicator>();
  EXPECT_EQ((std::vector<int>{macd->LongPeriod(), macd->ShortPeriod(), macd->Trigger()}),
            (std::vector<int>{26, 12, 9}));
  EXPECT_EQ(macd->MacdType(), MacdType::Both);
  EXPECT_TRUE(macd->SignalLineColor().IsDefault());
  auto stochastic = std::make_shared<StochasticIndicator>();
  EXPECT_EQ((std::vector<int>{stochastic->Period(), stochastic->KPeriod(), stochastic->DPeriod()}),
            (std::vector<int>{12, 3, 5}));
  const std::pair<std::shared_ptr<TechnicalIndicator>, int> periods[] = {
      {std::make_shared<ATRIndicator>(), 14}, {std::make_shared<BBIndicator>(), 20},
      {std::make_shared<EMAIndicator>(), 50}, {std::make_shared<MomentumIndicator>(), 10},
      {std::make_shared<RSIIndicator>(), 14}, {std::make_shared<SMAIndicator>(), 50},
      {std::make_shared<TMAIndicator>(), 50}};
  for (const auto& [indicator, period] : periods) {
    // The table holds the indicators by their common base, so "Period" is looked up by name on the
    // registered type of each actual object.
    const xf::Type* type = xf::TypeRegistry::TypeOf(*indicator);
    // The next statement dereferences type, so an unregistered class has to end the test here.
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetProperty("Period")->Getter(indicator.get()).As<int>(), period)
        << type->Name();
  }
  auto bands = std::make_shared<BBIndicator>();
  bands->SetStandardDeviations(3);
  bands->SetStandardDeviations(4);
  // Setting the same property twice leaves one entry, not two.
  EXPECT_EQ(Recorded(bands->PendingChanges()), (Names{"<marker>", "StandardDeviations"}));
  EXPECT_EQ(bands->StrokeWidth(), 3);
  EXPECT_EQ(bands->SeriesName(), "SeriesName");
}

TEST(IndicatorTest, AlwaysFollowsItsItemsAndReleasesThem) {
  auto items = Sales();
  auto sma = std::make_shared<SMAIndicator>();
  sma->SetXValuePath("When");
  // Unlike the funnel series above, the indicator is never told to observe its items; setting the
  // source is enough. The handlers are attached afterwards, so they record only later changes.
  sma->SetItemsSource(items);
  std::vector<int> changed;
  sma->DataPointChanged.Add(
      [&](xf::RefObject&, DataPointChangedArgs& e) { changed.push_back(e.Index); });
  std::vector<size_t> added;
  sma->DataPointsChanged.Add(
      [&](xf::RefObject&, DataPointsChangedArgs& e) { added.push_back(e.NewPoints.size()); });
  // Writing the field tells nobody; the explicit Changed call on the next line is what reaches the
  // indicator.
  items->At(1)->Close = 99;
  items->At(1)->Changed("Close");
  items->At(1)->Changed("Price");  // no path names it
  items->Add(MakeSale(9, 9));
  EXPECT_EQ(changed, (std::vector<int>{1}));
  EXPECT_EQ(added, (std::vector<size_t>{1}));
  // The item added after the source was set has been subscribed to as well, and just once.
  EXPECT_EQ(items->At(3)->PropertyChanged().Count(), 1u);

  // Dispose leaves the subscriptions in place; the indicator going takes them along.
  sma->Dispose();
  items->At(0)->Close = 1;
  items->At(0)->Changed("Close");
  items->Add(MakeSale(10, 10));
  EXPECT_EQ(changed, (std::vector<int>{1, 0}));
  EXPECT_EQ(added, (std::vector<size_t>{1, 1}));
  // This drops the only owner of the indicator, so its destructor runs now and the two checks
  // below see the items and the list with no listeners left.
  sma.reset();
  EXPECT_EQ(items->At(3)->PropertyChanged().Count(), 0u);
  EXPECT_FALSE(items->CollectionChanged().HasHandlers());
}

TEST(IndicatorTest, AYAxisThatIsNoRangeAxisFailsOnlyWhenRead) {
  auto indicator = std::make_shared<EMAIndicator>();
  auto category = std::make_shared<CategoryAxis>();
  std::vector<std::string> log;
  category->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("category", &log));
  // Setting the property directly goes around the typed setter. The wrong kind of axis is stored
  // without complaint, and the cast fails only in the typed getter.
  indicator->SetValue(TechnicalIndicator::YAxisProperty, xf::Object(category));
  EXPECT_THROW(indicator->YAxis(), xf::InvalidCastException);
  indicator->SetBindingContext(xf::Object::From(1));  // still passes its context on
  EXPECT_EQ(category->BindingContext().As<int>(), 1);
  indicator->Dispose();  // and releases it
  EXPECT_EQ(log, std::vector<std::string>{"category"});
  // The disposed indicator still takes a new axis, and the typed getter works again once the value
  // is of the right kind.
  indicator->SetYAxis(std::make_shared<NumericalAxis>());
  EXPECT_NE(indicator->YAxis(), nullptr);
}

}  // namespace
