/*
 * Checks how a series reads its items source through the x and y paths into data points, and how
 * later edits reach its listeners. Edits of the collection come out of DataPointsChanged in point
 * positions, which differ from item positions once an item yields no point; edits inside an item
 * come out of DataPointChanged while item observation is on. The event tests log what they receive
 * and mostly compare the log as a whole, so a surplus event fails as a missing one does. The last
 * two tests cover the native index lookup and the order of release.
 */
#include "model/series/ChartSeries.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/series/CartesianSeries.h"
#include "tests/model/series/SeriesTestItems.h"
#include "tests/support/RecordingPlatformService.h"

namespace {

using namespace Kestrune::KrChart::XForms;
using kr_test::MakeSale;
using kr_test::Recorded;
using kr_test::Sale;
using kr_test::SaleList;
using Names = std::vector<std::string>;

// Reduces a point list to its y values so that one comparison covers count, order and content. The
// list must not be null, as it is dereferenced at once.
std::vector<double> Ys(const std::shared_ptr<ChartDataPointList>& points) {
  std::vector<double> ys;
  for (int i = 0; i < points->Count(); ++i)
    ys.push_back(points->At(i)->YValue());
  return ys;
}

TEST(ChartSeriesTest, RecordedNamesOfNewSeries) {
  auto line = std::make_shared<LineSeries>();
  EXPECT_EQ(Recorded(line->PendingChanges()), (Names{"<marker>", "LegendIcon", "ColorModel"}));
  // Two assignments leave one DataMarker entry, and it stands ahead of LegendIcon although it was
  // set later, so recorded names do not follow the order of setting.
  line->SetDataMarker(std::make_shared<ChartDataMarker>());
  line->SetDataMarker(std::make_shared<ChartDataMarker>());
  EXPECT_EQ(Recorded(line->PendingChanges()),
            (Names{"<marker>", "DataMarker", "LegendIcon", "ColorModel"}));
  auto scatter = std::make_shared<ScatterSeries>();
  EXPECT_EQ(scatter->Opacity(), 0.6);
  EXPECT_EQ(scatter->ScatterWidth(), 8);
  EXPECT_EQ(Recorded(scatter->PendingChanges()),
            (Names{"<marker>", "LegendIcon", "ColorModel", "Opacity"}));
  auto column = std::make_shared<ColumnSeries>();
  EXPECT_EQ(column->Width(), 0.8);
  EXPECT_EQ(column->XValuePath(), "XValue");
  EXPECT_EQ(column->YValuePath(), "YValue");
  EXPECT_EQ(column->SelectedDataPointIndex(), -1);
  EXPECT_EQ(column->LegendIcon(), ChartLegendIcon::Circle);
  EXPECT_EQ(column->ColorModel()->Palette(), ChartColorPalette::None);

  line->PendingChanges()->Clear();
  line->SetDataMarker(nullptr);
  EXPECT_EQ(line->PendingChanges()->Count(), 0);
}

TEST(ChartSeriesTest, GenerationOverDataPointsAndEdgeSources) {
  auto series = std::make_shared<LineSeries>();
  // No source gives null, whereas the empty source below gives an empty list; callers have to tell
  // the two apart.
  EXPECT_EQ(series->GenerateDataPoints(), nullptr);
  series->SetItemsSource(std::make_shared<SaleList>());
  EXPECT_EQ(series->GenerateDataPoints()->Count(), 0);

  auto points = std::make_shared<xf::ObservableCollection<std::shared_ptr<ChartDataPoint>>>();
  points->Add(std::make_shared<ChartDataPoint>(xf::Object::From(1.0), 5.0));
  series->SetItemsSource(points);
  // Compared by address: a source that is already a list of data points is handed out itself,
  // without a copy.
  EXPECT_EQ(series->GenerateDataPoints().get(),
            static_cast<ChartDataPointList*>(points.get()));  // the same list

  auto point = std::make_shared<ChartDataPoint>(xf::Object::From(2.0), 6.0);
  // A lazy sequence is no list to hand out, so its points are gathered into a new one; the point
  // objects themselves are shared.
  series->SetItemsSource(std::make_shared<kr_test::LazySequence>(std::vector{xf::Object(point)}));
  auto copied = series->GenerateDataPoints();
  ASSERT_EQ(copied->Count(), 1);
  EXPECT_EQ(copied->At(0), point);

  // The same point in a collection typed by plain object yields null here, where no paths were
  // set; the next test sets paths and does get points from such a collection.
  auto untyped = std::make_shared<xf::ObservableCollection<xf::Object>>();
  untyped->Add(xf::Object(point));
  series->SetItemsSource(untyped);
  EXPECT_EQ(series->GenerateDataPoints(), nullptr);

  // Something that is no sequence at all, stored through the untyped setter.
  series->SetValue(ChartSeries::ItemsSourceProperty, xf::Object(std::make_shared<ChartTitle>()));
  // The typed getter has to cast the stored value and throws, while generation answers a source it
  // cannot walk with null, as it does when there is no source.
  EXPECT_THROW(series->ItemsSource(), xf::InvalidCastException);
  EXPECT_EQ(series->GenerateDataPoints(), nullptr);
}

TEST(ChartSeriesTest, DottedPathsSkipItemsWithMissingValuesAndReadMixedTypes) {
  auto series = std::make_shared<LineSeries>();
  series->SetXValuePath("When");
  series->SetYValuePath("Price.Value");
  auto items = std::make_shared<xf::ObservableCollection<xf::Object>>();
  items->Add(xf::Object(MakeSale(1, 10)));
  items->Add(xf::Object(MakeSale(2, xf::Object())));               // Price is null part-way
  items->Add(xf::Object());                                        // a null item
  items->Add(xf::Object(std::make_shared<kr_test::Visit>(3, 7)));  // no Price at all
  items->Add(xf::Object(MakeSale(4, xf::Object::From("12.5"))));   // text that is a number
  series->SetItemsSource(items);
  auto points = series->GenerateDataPoints();
  // Of five items the first and the last give points: a null part-way, a null item and a missing
  // property are skipped without an error. The second point therefore comes from item index 4,
  // hence its x of 4.
  EXPECT_EQ(Ys(points), (std::vector<double>{10, 12.5}));
  EXPECT_EQ(points->At(1)->XValue().As<double>(), 4);

  series->SetYValuePath("Count");  // only the visit has one
  EXPECT_EQ(Ys(series->GenerateDataPoints()), (std::vector<double>{7}));
  series->SetYValuePath("");
  EXPECT_EQ(series->GenerateDataPoints()->Count(), 0);
}

TEST(ChartSeriesTest, ValuesThatCannotBeUsedFailWithThePathAndTheItem) {
  auto series = std::make_shared<LineSeries>();
  series->SetXValuePath("When");
  series->SetYValuePath("Price.Value");
  auto items = std::make_shared<SaleList>();
  items->Add(MakeSale(1, 10));
  items->Add(MakeSale(2, xf::Object::From("lots")));
  series->SetItemsSource(items);
  try {
    series->GenerateDataPoints();
    // Reached when nothing was thrown; without it the test would pass silently. Unlike a missing
    // value, text that is no number ends generation, and the error carries the path and the
    // zero-based item index.
    FAIL();
  } catch (const ValueConversionException& e) {
    EXPECT_EQ(e.Path(), "Price.Value");
    EXPECT_EQ(e.ItemIndex(), 1);
  }
  // Gives x a value that cannot be converted and y a good one, so that the failure can come from x
  // alone.
  items->At(1)->SetWhen(xf::Object(std::make_shared<Sale>(xf::Object(), xf::Object())));
  items->At(1)->SetPrice(xf::Object::From(3.0));
  EXPECT_THROW(series->GenerateDataPoints(), ValueConversionException);  // x is an object
  items->At(1)->SetWhen(xf::Object::From(xf::DateTime(2020, 1, 1)));
  EXPECT_EQ(series->GenerateDataPoints()->Count(), 2);
  // A property that exists but cannot be read counts as a failure, not as a missing value to skip.
  series->SetYValuePath("Secret");  // write-only
  EXPECT_THROW(series->GenerateDataPoints(), ValueConversionException);
}

// A flat copy of one DataPointsChanged call that can be compared with ==. The actions seen below
// are 0 add, 1 remove, 2 replace, 3 move and 4 reset; an index that does not apply is -1.
struct Event {
  int action, newIndex, oldIndex;
  std::vector<double> ys;
  friend bool operator==(const Event&, const Event&) = default;
};

class SeriesEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    series->SetXValuePath("When");
    series->SetYValuePath("Price.Value");
    for (double y : {10.0, 20.0, 30.0})
      items->Add(MakeSale(y, y));
    items->Insert(1, MakeSale(15, xf::Object()));  // no point: 10, -, 20, 30
    series->SetItemsSource(items);
    series->DataPointsChanged.Add([this](xf::RefObject&, DataPointsChangedArgs& e) {
      std::vector<double> ys;
      for (const auto& p : e.NewPoints)
        ys.push_back(p->YValue());
      events.push_back({e.Action(), e.NewStartingIndex, e.OldStartingIndex, ys});
    });
    series->DataPointChanged.Add([this](xf::RefObject&, DataPointChangedArgs& e) {
      changes.emplace_back(e.Index, e.DataPoint ? e.DataPoint->YValue() : -1);
    });
    // Builds the points before any edit. Four items give three points, so the positions part ways:
    // the 20 is item 2 but point 1.
    ASSERT_EQ(series->GenerateDataPoints()->Count(), 3);
  }
  std::shared_ptr<LineSeries> series = std::make_shared<LineSeries>();
  std::shared_ptr<SaleList> items = std::make_shared<SaleList>();
  std::vector<Event> events;
  std::vector<std::pair<int, double>> changes;
};

TEST_F(SeriesEventsTest, CollectionChangesSpeakInPointPositions) {
  items->Add(MakeSale(40, 40));        // item 4, point 3
  items->Insert(2, MakeSale(17, 17));  // item 2, point 1 (the item before has no point)
  items->RemoveAt(3);                  // the 20: point 2
  items->Set(0, MakeSale(11, 11));     // point 0
  // This leaves the item without a price, then 17, 30, 11, 40; the first has no point, so item 3
  // is point 2.
  items->Move(0, 3);                   // point 0 to point 2
  items->RemoveAt(0);                  // the item without a point: a reset
  items->Clear();
  EXPECT_EQ(events, (std::vector<Event>{{0, 3, -1, {40}},
                                        {0, 1, -1, {17}},
                                        {1, -1, 2, {}},
                                        {2, 0, 0, {11}},
                                        {3, 2, 0, {11}},
                                        {4, -1, -1, {}},
                                        {4, -1, -1, {}}}));
}

// A change record that carries several items: added points are all listed; a remove or a
// replace of several, or a move of several, is a reset, since its record cannot say how many
// points went. One item at a time keeps its positions.
TEST(SeriesRangeEventsTest, SeveralItemsInOneRecordAddOrReset) {
  auto series = std::make_shared<LineSeries>();
  series->SetXValuePath("When");
  series->SetYValuePath("Price.Value");
  auto items = std::make_shared<kr_test::RangeSaleList>();
  items->AddRange({kr_test::MakeSale(1, 10), kr_test::MakeSale(2, 20), kr_test::MakeSale(3, 30),
                   kr_test::MakeSale(4, 40)});
  series->SetItemsSource(items);
  series->SetObserveItemChanges(true);
  ASSERT_EQ(series->GenerateDataPoints()->Count(), 4);
  std::vector<Event> events;
  series->DataPointsChanged.Add([&events](xf::RefObject&, DataPointsChangedArgs& e) {
    std::vector<double> ys;
    for (const auto& p : e.NewPoints)
      ys.push_back(p->YValue());
    EXPECT_TRUE(e.OldPoints.empty());
    events.push_back({e.Action(), e.NewStartingIndex, e.OldStartingIndex, ys});
  });
  std::vector<std::pair<int, double>> changes;
  series->DataPointChanged.Add([&changes](xf::RefObject&, DataPointChangedArgs& e) {
    changes.emplace_back(e.Index, e.DataPoint->YValue());
  });

  items->AddRange({kr_test::MakeSale(5, 50), kr_test::MakeSale(6, 60)});
  // Leaves 10, 40, 50, 60. This edit, the replacement and the move touch two items apiece, and
  // each is expected as a reset.
  items->RemoveRange(1, 2);  // 20 and 30
  items->ReplaceRange(0, {kr_test::MakeSale(1, 11), kr_test::MakeSale(4, 44)});
  items->MoveRange(0, 2, 2);                           // 11, 44 after 50, 60
  // The items are now 50, 60, 11, 44, and the positions expected of the next two edits count in
  // this rebuilt list: 44 is point 3.
  series->GenerateDataPoints();                        // as the renderer does after a reset
  items->RemoveRange(3, 1);                            // 44 alone
  items->ReplaceRange(0, {kr_test::MakeSale(5, 55)});  // 50 alone
  EXPECT_EQ(events, (std::vector<Event>{{0, 4, -1, {50, 60}},
                                        {4, -1, -1, {}},
                                        {4, -1, -1, {}},
                                        {4, -1, -1, {}},
                                        {1, -1, 3, {}},
                                        {2, 0, 0, {55}}}));
  // The items' own changes still find their positions after the ranges moved them.
  items->At(2)->SetWhen(xf::Object::From(7.0));  // 11
  items->At(1)->SetWhen(xf::Object::From(8.0));  // 60
  // Just x was changed, so the logged y values are still 11 and 60; their indexes 2 and 1 are the
  // places in the final list 55, 60, 11.
  EXPECT_EQ(changes, (std::vector<std::pair<int, double>>{{2, 11}, {1, 60}}));
  const auto points = series->GenerateDataPoints();
  std::vector<double> ys;
  for (int i = 0; i < points->Count(); ++i)
    ys.push_back(points->At(i)->YValue());
  EXPECT_EQ(ys, (std::vector<double>{55, 60, 11}));
}

// An item change is reported at the item's first position, as searching the list would find
// it, whichever edits came before: items that occur twice, edits the position map follows (at
// the end, in place) and edits after which it is made again.
TEST(SeriesItemPlacesTest, AnItemChangeReportsTheFirstPositionOfItsItem) {
  const auto a = MakeSale(1, 1), b = MakeSale(2, 2), c = MakeSale(3, 3), d = MakeSale(4, 4);
  struct Step {
    // Holds the items expected after the edit, not a description of it.
    const char* edit;
    std::function<void(kr_test::RangeSaleList&)> apply;
  };
  using L = kr_test::RangeSaleList;
  // The steps build on one another, each starting from the list the one before left. Going from a
  // b c a to b c a, for instance, the first place of a jumps from 0 to 2, and replacing the c then
  // brings it back to 1.
  const Step steps[] = {
      {"a b c",
       [&](L& l) {
         l.AddRange({a, b, c});
       }},
      {"a b c a", [&](L& l) { l.AddRange({a}); }},
      {"a b c a b b",
       [&](L& l) {
         l.AddRange({b, b});
       }},
      {"a b c a", [&](L& l) { l.RemoveRange(4, 2); }},
      {"b c a", [&](L& l) { l.RemoveRange(0, 1); }},  // a's first place went
      {"b a a", [&](L& l) { l.ReplaceRange(1, {a}); }},
      {"d a a", [&](L& l) { l.ReplaceRange(0, {d}); }},
      {"d a d", [&](L& l) { l.ReplaceRange(2, {d}); }},
      {"d c d", [&](L& l) { l.ReplaceRange(1, {c}); }},
      {"c d d", [&](L& l) { l.MoveRange(1, 1, 0); }},
      {"c d d b c",
       [&](L& l) {
         l.AddRange({b, c});
       }},
      {"c b d b c", [&](L& l) { l.ReplaceRange(1, {b}); }},  // b's first place moves forward
      {"d b d b c", [&](L& l) { l.ReplaceRange(0, {d}); }},  // c's first place went
      {"d b d", [&](L& l) { l.RemoveRange(3, 2); }},
      {"b d", [&](L& l) { l.RemoveRange(0, 1); }},
  };
  auto items = std::make_shared<L>();
  auto series = std::make_shared<LineSeries>();
  // Every sale here has a price, so item positions and point positions are the same.
  series->SetXValuePath("When");
  series->SetYValuePath("Price.Value");
  series->SetObserveItemChanges(true);
  series->SetItemsSource(items);
  std::vector<int> reported;
  series->DataPointChanged.Add(
      [&reported](xf::RefObject&, DataPointChangedArgs& e) { reported.push_back(e.Index); });
  const std::pair<char, std::shared_ptr<Sale>> named[] = {{'a', a}, {'b', b}, {'c', c}, {'d', d}};
  for (const auto& step : steps) {
    step.apply(*items);
    std::string shown;
    for (int i = 0; i < items->Count(); ++i)
      for (const auto& [name, item] : named)
        if (items->At(i) == item) shown += std::string(shown.empty() ? "" : " ") + name;
    ASSERT_EQ(shown, step.edit);
    for (const auto& [name, item] : named) {
      int first = -1;
      // Walks backwards so that the last match written is the lowest index; -1 remains for an item
      // that is not in the source.
      for (int i = items->Count() - 1; i >= 0; --i)
        if (items->At(i) == item) first = i;
      reported.clear();
      // Raises the notification without changing a value. Comparing the whole vector demands
      // exactly one report for an item that stands twice and none for one that has left.
      item->Changed("When");
      EXPECT_EQ(reported, first < 0 ? std::vector<int>{} : std::vector<int>{first})
          << "item " << name << " after " << step.edit;
    }
  }
}

// Once the positions are known, an item change looks at a bounded number of items wherever the
// item stands, also after edits at the end of the source and in place.
TEST(SeriesItemPlacesTest, AnItemChangeCostsTheSameAtAnyPosition) {
  auto items = std::make_shared<kr_test::RangeSaleList>();
  std::vector<std::shared_ptr<Sale>> sales;
  for (int i = 0; i < 2000; ++i)
    sales.push_back(MakeSale(i, i));
  items->AddRange(sales);
  auto series = std::make_shared<LineSeries>();
  series->SetXValuePath("When");
  series->SetYValuePath("Price.Value");
  series->SetObserveItemChanges(true);
  series->SetItemsSource(items);
  int last = -1;
  series->DataPointChanged.Add(
      [&last](xf::RefObject&, DataPointChangedArgs& e) { last = e.Index; });
  items->At(0)->Changed("When");  // learns the positions
  // Adding at the end and removing it again restores 2000 items; together with the replacement
  // these are edits after which the learned positions have to stay usable.
  items->AddRange({MakeSale(2000, 2000)});
  items->RemoveRange(2000, 1);
  items->ReplaceRange(1000, {MakeSale(1000, 1000)});
  items->reads = 0;
  for (int k = 0; k < 100; ++k)
    items->At(1999 - k)->Changed("When");
  // Index 1900 is 1999 - 99, so the changes were reported and the low read count is not due to
  // silence.
  EXPECT_EQ(last, 1900);
  // Two reads per change are allowed. A search from the front would need more than 1900 for each
  // of these items, which stand at 1999 down to 1900.
  EXPECT_LE(items->reads, 200);
}

TEST_F(SeriesEventsTest, ItemChangesWhileObservedOnly) {
  items->At(2)->SetPrice(xf::Object::From(21.0));
  EXPECT_TRUE(changes.empty());  // not observed
  series->SetObserveItemChanges(true);
  // Item 2 is point 1. The logged 21 is the price set before observation was on, so the reported
  // point carries the item's current values.
  items->At(2)->SetWhen(xf::Object::From(20.5));  // "When" is the x path
  items->At(2)->Changed("Value");                 // a dotted path matches no single name
  series->SetYValuePath("Price");
  series->SetYValuePath("Price.Value");
  items->At(3)->Changed("Price");  // "Price" is no path now
  EXPECT_EQ(changes, (std::vector<std::pair<int, double>>{{1, 21}}));

  series->SetYValuePath("High");
  items->At(3)->High = 33;
  items->At(3)->Changed("High");
  EXPECT_EQ(changes.back(), (std::pair<int, double>{3, 33}));  // every item resolves now
  // With x read from the price, item 1 has no x and drops out. When it gains a price the number of
  // points changes, so a reset is expected in place of a single point change.
  series->SetXValuePath("Price.Value");
  series->GenerateDataPoints();  // the item without a price has no point again
  items->At(1)->SetPrice(xf::Object::From(1.0));
  items->At(1)->Changed("Price.Value");  // the whole path as a name: it gains a point
  EXPECT_EQ(events.back(), (Event{4, -1, -1, {}}));
}

TEST_F(SeriesEventsTest, ItemsAreSubscribedOncePerItemAndReleasedWithTheSeries) {
  series->SetObserveItemChanges(true);
  auto twice = items->At(0);
  items->Add(twice);
  // One handler serves both places of the item; a second would report each change twice.
  EXPECT_EQ(twice->PropertyChanged().Count(), 1u);
  items->RemoveAt(items->Count() - 1);
  EXPECT_EQ(twice->PropertyChanged().Count(), 1u);  // still in the source once
  series->SetObserveItemChanges(false);
  series->SetObserveItemChanges(true);
  EXPECT_EQ(twice->PropertyChanged().Count(), 1u);
  auto removed = items->At(2);
  items->RemoveAt(2);
  EXPECT_EQ(removed->PropertyChanged().Count(), 0u);
  removed->SetWhen(xf::Object::From(99.0));  // an item that left raises nothing
  const size_t eventsBefore = events.size();

  auto old = items;
  series->SetItemsSource(std::make_shared<SaleList>());
  old->Add(MakeSale(50, 50));  // the replaced source still raises: ignored
  EXPECT_EQ(events.size(), eventsBefore);
  EXPECT_EQ(twice->PropertyChanged().Count(), 0u);

  series->SetItemsSource(old);
  // A release of the series' counterparts keeps it following its items (it may be shown
  // again); the series itself going lets go of them.
  series->Dispose();
  EXPECT_EQ(twice->PropertyChanged().Count(), 1u);
  old->Add(MakeSale(60, 60));
  EXPECT_EQ(events.size(), eventsBefore + 1);
  // Drops the last reference, so the series is destroyed while the items and the old source live
  // on; a handler left on either would call into a dead object.
  series.reset();
  EXPECT_EQ(twice->PropertyChanged().Count(), 0u);
  EXPECT_FALSE(old->CollectionChanged().HasHandlers());
  EXPECT_TRUE(changes.empty());
}

TEST_F(SeriesEventsTest, DataPointItemsReportThemselves) {
  auto points = std::make_shared<xf::ObservableCollection<std::shared_ptr<ChartDataPoint>>>();
  for (double y : {1.0, 2.0})
    points->Add(std::make_shared<ChartDataPoint>(xf::Object::From(y), y));
  // The fixture's paths name properties of a sale, so they are set to the names under which a data
  // point holds its values.
  series->SetXValuePath("XValue");
  series->SetYValuePath("YValue");
  series->SetObserveItemChanges(true);
  series->SetItemsSource(points);
  points->At(1)->SetYValue(5);
  EXPECT_EQ(changes, (std::vector<std::pair<int, double>>{{1, 5}}));
  points->Add(std::make_shared<ChartDataPoint>(xf::Object::From(3.0), 3.0));
  EXPECT_EQ(events.back(), (Event{0, 2, -1, {3}}));
}

TEST(ChartSeriesPlatformTest, FindDataPointIndexNeedsAnAttachedSeries) {
  kr_test::RecordingServices services;
  auto series = std::make_shared<BarSeries>();
  EXPECT_EQ(series->FindDataPointIndex(1, 2), -1);
  EXPECT_TRUE(services.platform->calls.empty());
  series->SetNativePeer(xf::Object::From(std::string("bars")));
  // The recorder returns this as the platform's answer, so the 4 below comes from the service; the
  // -1 above was given without asking it.
  services.platform->intAnswer = 4;
  EXPECT_EQ(series->FindDataPointIndex(1, 2), 4);
  EXPECT_EQ(services.platform->calls, (Names{"FindDataPointIndex(bars,1,2)"}));
}

TEST(ChartSeriesDisposeTest, ReleasesAxesMarkerColoursAndPeerInOrder) {
  std::vector<std::string> log;
  auto series = std::make_shared<ColumnSeries>();
  auto axis = std::make_shared<CategoryAxis>();
  axis->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("axis", &log));
  series->SetXAxis(axis);
  series->SetDataMarker(std::make_shared<ChartDataMarker>());
  series->DataMarker()->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("marker", &log));
  series->ColorModel()->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("colors", &log));
  series->SetNativePeer(std::make_shared<kr_test::DisposablePeer>("series", &log));
  series->Dispose();
  // A second call must add nothing: the axis, the marker, the colours and the series' own peer are
  // released once, the own peer last.
  series->Dispose();
  EXPECT_EQ(log, (Names{"axis", "marker", "colors", "series"}));
}

}  // namespace
