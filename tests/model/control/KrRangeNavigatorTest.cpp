/*
 * Drives a range navigator through its public setters and reads back what it derived from them.
 * Items come from an observable list of readings whose members are found by name in the type
 * registry. From the x path the navigator takes its dates, and with them the minimum, the maximum
 * and the items within a raised range; once a y path is there too, it also builds a default chart.
 * The last test replaces the platform services with a recorder and compares the native hook calls.
 */
#include "model/control/KrRangeNavigator.h"

#include <gtest/gtest.h>

#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"
#include "tests/support/RecordingPlatformService.h"

namespace {

using namespace Kestrune::KrChart::XForms;
using xf::DateTime;

// The day is held as an untyped object so that a test can hand in a null or a string where a date
// belongs.
class Reading : public xf::RefObject {
 public:
  Reading(xf::Object day, double value) : day_(std::move(day)), value_(value) {}
  const xf::Object& Day() const { return day_; }
  double Value() const { return value_; }

 private:
  xf::Object day_;
  double value_;
};

// Runs during static initialisation, before a test body can start, because the paths "Day" and
// "Value" are resolved through the registry. The bool exists to give the lambda something to
// initialise.
const bool kReadingRegistered = [] {
  xf::TypeRegistry::Class<Reading>("Reading")
      .Property("Day", &Reading::Day)
      .Property("Value", &Reading::Value);
  return true;
}();

using Readings = xf::ObservableCollection<std::shared_ptr<Reading>>;

// A reading on the first of the given month of 2020, so On(3) is dated 2020-03-01.
std::shared_ptr<Reading> On(int month, double value = 1) {
  return std::make_shared<Reading>(xf::Object::From(DateTime(2020, month, 1)), value);
}

std::shared_ptr<RangeNavigatorRangeEventArgs> Range(DateTime start, DateTime end) {
  auto args = std::make_shared<RangeNavigatorRangeEventArgs>();
  args->Start = start;
  args->End = end;
  return args;
}

TEST(KrRangeNavigatorTest, DefaultContentIsALineChartOfTheItems) {
  auto navigator = std::make_shared<KrRangeNavigator>();
  EXPECT_FALSE(navigator->MajorScaleStyle()->ShowGridLines());
  EXPECT_TRUE(navigator->MinorScaleStyle()->ShowGridLines());
  auto items = std::make_shared<Readings>(std::vector{On(1), On(2), On(3)});
  navigator->SetXValuePath(std::string("Day"));
  // Neither a path nor the items alone bring up a chart; it appears once the x path, the items and
  // the y path are all set.
  EXPECT_EQ(navigator->Content(), nullptr);
  navigator->SetItemsSource(items);
  EXPECT_EQ(navigator->Content(), nullptr);  // no y path yet: no chart
  navigator->SetYValuePath(std::string("Value"));
  auto chart = std::dynamic_pointer_cast<KrChart>(navigator->Content());
  ASSERT_NE(chart, nullptr);
  EXPECT_FALSE(chart->PrimaryAxis()->IsVisible());
  EXPECT_FALSE(chart->PrimaryAxis()->ShowMajorGridLines());
  EXPECT_NE(std::dynamic_pointer_cast<DateTimeAxis>(chart->PrimaryAxis()), nullptr);
  ASSERT_EQ(chart->Series()->Count(), 1);
  auto first = std::dynamic_pointer_cast<LineSeries>(chart->Series()->At(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->YValuePath(), "Value");
  EXPECT_EQ(first->ItemsSource(), items);
  EXPECT_EQ(navigator->Minimum(), DateTime(2020, 1, 1));
  EXPECT_EQ(navigator->Maximum(), DateTime(2020, 3, 1));

  // A new y path replaces the series inside the chart that is already shown. The old series is
  // still held by first, so the new one cannot sit at the same address and pass for it.
  navigator->SetYValuePath(std::string("Day"));
  ASSERT_EQ(chart->Series()->Count(), 1);
  EXPECT_NE(chart->Series()->At(0), first);

  // Content set by the application survives the later paths and items: no default chart takes its
  // place.
  auto own = std::make_shared<KrRangeNavigator>();
  auto view = std::make_shared<xf::View>();
  own->SetContent(view);
  own->SetXValuePath(std::string("Day"));
  own->SetYValuePath(std::string("Value"));
  own->SetItemsSource(items);
  EXPECT_EQ(own->Content(), view);
  // Setting by descriptor goes round the typed setter, so an object that is no view gets in and
  // the typed getter throws.
  own->SetValue(KrRangeNavigator::ContentProperty, xf::Object(std::make_shared<ChartTitle>()));
  EXPECT_THROW(own->Content(), xf::InvalidCastException);
}

TEST(KrRangeNavigatorTest, ItemsInRangePairItemsWithTheirDates) {
  auto navigator = std::make_shared<KrRangeNavigator>();
  auto noDate = std::make_shared<Reading>(xf::Object(), 5);
  auto items = std::make_shared<Readings>(std::vector{On(1), noDate, On(2), On(4)});
  navigator->SetXValuePath(std::string("Day"));
  navigator->SetItemsSource(items);
  EXPECT_EQ(navigator->ItemsInRange(), nullptr);
  std::vector<int> counts;
  navigator->RangeChanged.Add([&](xf::RefObject&, RangeNavigatorRangeEventArgs&) {
    counts.push_back(navigator->ItemsInRange()->Count());  // refreshed before the handlers
  });
  // Both ends count as inside. The start lies one second after January's reading and drops it, the
  // end falls exactly on April's and keeps it, which leaves February and April.
  navigator->RaiseRangeChanged(Range(DateTime(2020, 1, 1).AddSeconds(1), DateTime(2020, 4, 1)));
  ASSERT_EQ(navigator->ItemsInRange()->Count(), 2);
  // February is item 2 of the source. Were the undated item 1 skipped among the dates but not
  // among the items, this would be the wrong reading.
  EXPECT_TRUE(SameObject(navigator->ItemsInRange()->At(0), xf::Object(items->At(2))));
  // The end is one second short of April's reading.
  navigator->RaiseRangeChanged(Range(DateTime(2019, 1, 1), DateTime(2020, 3, 31, 23, 59, 59)));
  EXPECT_EQ(navigator->ItemsInRange()->Count(), 2);  // January and February, not the gap
  EXPECT_EQ(counts, (std::vector<int>{2, 2}));
}

TEST(KrRangeNavigatorTest, SourceChangesRereadTheDatesAndAnEmptySourceKeepsTheRange) {
  auto navigator = std::make_shared<KrRangeNavigator>();
  auto items = std::make_shared<Readings>(std::vector{On(3), On(1)});
  navigator->SetXValuePath(std::string("Day"));
  navigator->SetItemsSource(items);
  EXPECT_EQ(navigator->Minimum(), DateTime(2020, 1, 1));  // earliest, not first
  // No setter is called here; the navigator has to notice the change through the collection
  // itself.
  items->Add(On(6));
  EXPECT_EQ(navigator->Maximum(), DateTime(2020, 6, 1));
  EXPECT_EQ(navigator->XValues().size(), 3u);
  items->Clear();
  EXPECT_EQ(navigator->Maximum(), DateTime(2020, 6, 1));

  auto old = items;
  navigator->SetItemsSource(std::make_shared<Readings>(std::vector{On(2)}));
  // Were the navigator still listening to the old list, the maximum would move to December.
  old->Add(On(12));  // the replaced source is no longer read
  EXPECT_EQ(navigator->Maximum(), DateTime(2020, 2, 1));

  auto bad = std::make_shared<Readings>(
      std::vector{std::make_shared<Reading>(xf::Object::From(std::string("June")), 1)});
  // A day that is text rather than a date throws out of the setter, and the range read from the
  // previous source stays.
  EXPECT_THROW(navigator->SetItemsSource(bad), xf::InvalidCastException);
  EXPECT_EQ(navigator->Maximum(), DateTime(2020, 2, 1));
}

TEST(KrRangeNavigatorTest, PropertiesSetByTheApplicationAreKnown) {
  auto navigator = std::make_shared<KrRangeNavigator>();
  EXPECT_FALSE(navigator->IsSet(KrRangeNavigator::EnableTooltipProperty));
  navigator->SetEnableTooltip(true);  // the default, but set
  EXPECT_TRUE(navigator->IsSet(KrRangeNavigator::EnableTooltipProperty));
  navigator->SetIntervals(RangeNavigatorIntervals::Year | RangeNavigatorIntervals::Week);
  // The flags occupy separate bits, so the combined value is their sum.
  EXPECT_EQ(static_cast<int>(*navigator->Intervals()), 9);
}

// On every platform but iOS the navigator, the chart and the axis hook their native events when
// their peer arrives and on every subscription change; on iOS they never ask.
TEST(KrRangeNavigatorTest, NativeEventsAreHookedOnEveryPlatformButIos) {
  for (const int platform : {0, 1, 2, 3, 4}) {
    // A new recorder per platform, so the calls compared below are those of one pass.
    kr_test::RecordingServices services(platform);
    auto navigator = std::make_shared<KrRangeNavigator>();
    // Added before the peer exists, this handler is hooked when the peer arrives, which gives the
    // first expected entry. The second handler gives the second entry, and its removal the unhook,
    // although the first handler is still subscribed.
    navigator->RangeChanged.Add([](xf::RefObject&, RangeNavigatorRangeEventArgs&) {});
    navigator->SetNativePeer(xf::Object::From(std::string("native")));
    auto key = navigator->RangeChanged.Add([](xf::RefObject&, RangeNavigatorRangeEventArgs&) {});
    navigator->RangeChanged.Remove(key);
    auto chart = std::make_shared<KrChart>();
    // The chart and the axis get their peer while they have no handler, so a single entry is
    // expected from each, at the later Add.
    chart->SetNativePeer(xf::Object::From(std::string("native")));
    chart->ZoomReset.Add([](xf::RefObject&, ChartResetZoomEventArgs&) {});
    auto axis = std::make_shared<NumericalAxis>();
    axis->SetNativePeer(xf::Object::From(std::string("native")));
    axis->LabelCreated.Add([](xf::RefObject&, ChartAxisLabel&) {});
    const std::vector<std::string> hooked = {
        "HookRangeNavigatorRangeChanged", "HookRangeNavigatorRangeChanged",
        "UnhookRangeNavigatorRangeChanged", "HookChartZoomReset", "HookAxisLabelCreated"};
    EXPECT_EQ(services.hooks->calls,
              platform == xf::Device::iOS ? std::vector<std::string>{} : hooked)
        << platform;
  }
}

}  // namespace
