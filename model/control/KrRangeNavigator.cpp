/*
 * Turns the application's items into a date range, a default line chart and the list of items
 * inside the selected range. A change of ItemsSource or of either value path runs
 * CreateDefaultContent, which builds or refills the chart and then calls ReadItemsSource; a change
 * inside an observable source calls ReadItemsSource alone. That method fills xValues_, one slot
 * per item, and CollectItemsInRange later pairs those slots with the items by position. The
 * renderer supplies the native peer and reports new ranges through RaiseRangeChanged.
 */
#include "model/control/KrRangeNavigator.h"

#include <algorithm>

#include "model/chart/RangeAxisBase.h"
#include "model/control/KrChart.h"
#include "model/series/CartesianSeries.h"

#define KR_PLAIN(Class, Type, Name, Default) KR_DEFINE_PROPERTY(Class, Type, Name, Default, nullptr)
// The three properties defined with this can be set in any order, because CreateDefaultContent
// returns early until it has both a source and an x path.
#define KR_REFRESHING(Class, Type, Name, Default) \
  KR_DEFINE_PROPERTY(Class, Type, Name, Default, &Class::OnSourceOrPathChanged)

namespace Kestrune::KrChart::XForms {

// An empty optional tells "not given" apart from a real value; Minimum and Maximum are plain dates
// and are overwritten from the items.
KR_PLAIN(KrRangeNavigator, xf::Color, OverlayColor, xf::Color())
KR_REFRESHING(KrRangeNavigator, OptionalString, XValuePath, std::nullopt)
KR_REFRESHING(KrRangeNavigator, OptionalString, YValuePath, std::nullopt)
KR_REFRESHING(KrRangeNavigator, ObjectSourcePtr, ItemsSource, nullptr)
KR_PLAIN(KrRangeNavigator, xf::DateTime, Minimum, xf::DateTime())
KR_PLAIN(KrRangeNavigator, xf::DateTime, Maximum, xf::DateTime())
KR_PLAIN(KrRangeNavigator, OptionalDateTime, ViewRangeStart, std::nullopt)
KR_PLAIN(KrRangeNavigator, OptionalDateTime, ViewRangeEnd, std::nullopt)
KR_PLAIN(KrRangeNavigator, RangeNavigatorTooltipStylePtr, LeftTooltipStyle, nullptr)
KR_PLAIN(KrRangeNavigator, RangeNavigatorTooltipStylePtr, RightTooltipStyle, nullptr)
KR_PLAIN(KrRangeNavigator, RangeNavigatorScaleStylePtr, MajorScaleStyle, nullptr)
KR_PLAIN(KrRangeNavigator, RangeNavigatorScaleStylePtr, MinorScaleStyle, nullptr)
KR_PLAIN(KrRangeNavigator, RangeNavigatorThumbStylePtr, LeftThumbStyle, nullptr)
KR_PLAIN(KrRangeNavigator, RangeNavigatorThumbStylePtr, RightThumbStyle, nullptr)
KR_PLAIN(KrRangeNavigator, OptionalIntervals, Intervals, std::nullopt)
KR_PLAIN(KrRangeNavigator, bool, EnableTooltip, true)
KR_PLAIN(KrRangeNavigator, OptionalString, TooltipFormat, std::nullopt)
KR_PLAIN(KrRangeNavigator, bool, EnableDeferredUpdate, true)

const xf::BindableProperty KrRangeNavigator::ContentProperty =
    xf::BindableProperty::Create<KrRangeNavigator, std::shared_ptr<xf::RefObject>>("Content",
                                                                                   nullptr);
std::shared_ptr<xf::View> KrRangeNavigator::Content() const {
  return GetValue(ContentProperty).As<std::shared_ptr<xf::View>>();
}
// Widens the pointer to the type ContentProperty was created with before storing it.
void KrRangeNavigator::SetContent(std::shared_ptr<xf::View> value) {
  Set(ContentProperty, std::shared_ptr<xf::RefObject>(std::move(value)));
}

KrRangeNavigator::KrRangeNavigator()
    : RangeChanged([this](bool added) {
        // Without a peer there is nothing to hook yet; SetNativePeer does it once the peer
        // arrives. RangeChanged is declared before nativePeer_, so this function must not run
        // until the members are constructed.
        if (nativePeer_.IsNull() || PlatformId() == xf::Device::iOS) return;
        if (added) {
          EventHookService()->Hook("RangeNavigatorRangeChanged", *this, nativePeer_);
        } else {
          EventHookService()->Unhook("RangeNavigatorRangeChanged", *this, nativePeer_);
        }
      }) {
  // The style properties default to null, so each navigator gets its own objects here. Left and
  // right are separate instances: changing one leaves the other alone.
  auto major = std::make_shared<RangeNavigatorScaleStyle>();
  major->SetShowGridLines(false);  // the upper scale draws no grid lines
  SetMajorScaleStyle(major);
  SetMinorScaleStyle(std::make_shared<RangeNavigatorScaleStyle>());
  SetLeftTooltipStyle(std::make_shared<RangeNavigatorTooltipStyle>());
  SetRightTooltipStyle(std::make_shared<RangeNavigatorTooltipStyle>());
  SetLeftThumbStyle(std::make_shared<RangeNavigatorThumbStyle>());
  SetRightThumbStyle(std::make_shared<RangeNavigatorThumbStyle>());
}

KrRangeNavigator::~KrRangeNavigator() {
  // The source holds a handler bound to this object; if it outlived the navigator with the handler
  // still attached, its next change would call a destroyed object.
  WatchSource(nullptr);
}

void KrRangeNavigator::SetNativePeer(const xf::Object& peer) {
  // Stored before the check, so a null peer clears the old one and iOS keeps its peer too.
  nativePeer_ = peer;
  if (peer.IsNull() || PlatformId() == xf::Device::iOS) return;
  EventHookService()->Hook("RangeNavigatorRangeChanged", *this, peer);
}

void KrRangeNavigator::RaiseRangeChanged(
    const std::shared_ptr<RangeNavigatorRangeEventArgs>& args) {
  if (!args) return;
  // Runs before the handlers so that one reading ItemsInRange sees the items of the new range, not
  // of the previous one.
  CollectItemsInRange(*this, *args);
  RangeChanged.Raise(*this, *args);
}

void KrRangeNavigator::OnSourceOrPathChanged(xf::BindableObject& bindable,
                                             const xf::BindableProperty& property,
                                             const xf::Object&, const xf::Object& newValue) {
  auto& navigator = static_cast<KrRangeNavigator&>(bindable);
  // A path change leaves the source as it was, so only ItemsSource moves the subscription.
  // Properties are told apart by address.
  if (&property == &ItemsSourceProperty) navigator.WatchSource(newValue.As<ObjectSourcePtr>());
  navigator.CreateDefaultContent();
}

void KrRangeNavigator::WatchSource(const ObjectSourcePtr& source) {
  // The raw notifier pointer points into the watched object, so it is used only while the weak
  // pointer still locks; the lock also keeps the object alive during the removal.
  if (auto old = watched_.lock(); old && watchedNotifier_)
    watchedNotifier_->CollectionChanged().Remove(this, &KrRangeNavigator::OnItemsChanged);
  watched_ = source;
  // Null for a null source or one that reports no changes. Such a source is read when a property
  // changes, but later edits to it go unnoticed.
  watchedNotifier_ = dynamic_cast<xf::INotifyCollectionChanged*>(source.get());
  if (watchedNotifier_)
    watchedNotifier_->CollectionChanged().Add(this, &KrRangeNavigator::OnItemsChanged);
}

void KrRangeNavigator::OnItemsChanged(xf::RefObject&, const xf::NotifyCollectionChangedEventArgs&) {
  // The default chart follows the items through its own series; only the dates are read again.
  ReadItemsSource();
}

void KrRangeNavigator::CreateDefaultContent() {
  if (!ItemsSource() || !XValuePath()) return;
  // Content from the application is left in place. With source and x path set but no y path, the
  // dates are read and no chart is made; setting the y path later brings it here again.
  if (YValuePath() && !Content()) {
    auto chart = std::make_shared<KrChart>();
    auto xAxis = std::make_shared<DateTimeAxis>();
    xAxis->SetShowMajorGridLines(false);
    xAxis->SetIsVisible(false);
    chart->SetPrimaryAxis(xAxis);
    auto yAxis = std::make_shared<NumericalAxis>();
    yAxis->SetShowMajorGridLines(false);
    yAxis->SetIsVisible(false);
    chart->SetSecondaryAxis(yAxis);
    defaultContent_ = chart;
    SetContent(chart);
  }
  if (defaultContent_) {
    // Emptied first so that the chart ends up with one series, not one more after each property
    // change.
    defaultContent_->Series()->Clear();
    auto series = std::make_shared<LineSeries>();
    series->SetItemsSource(ItemsSource());
    series->SetXValuePath(XValuePath().value_or(std::string()));
    series->SetYValuePath(YValuePath().value_or(std::string()));
    defaultContent_->Series()->Add(series);
  }
  ReadItemsSource();
}

void KrRangeNavigator::ReadItemsSource() {
  auto* enumerable = dynamic_cast<xf::IEnumerable*>(ItemsSource().get());
  if (!enumerable || !XValuePath()) return;
  auto e = enumerable->GetEnumerator();
  if (!e->MoveNext()) return;  // nothing to take a range from: Minimum and Maximum stay
  const ValuePath path(*XValuePath());
  // Cleared only once a first item is known to exist, so an emptied source leaves the old dates as
  // well as the old range.
  xValues_.clear();
  int index = 0;
  do {
    const xf::Object x = path.Resolve(e->Current());
    // A null x is allowed and keeps its slot. With dates at 0 and 1 and text at 2, the exception
    // carries index 2, xValues_ holds two entries, and Minimum and Maximum are unchanged.
    if (!x.IsNull() && !x.Is<xf::DateTime>())
      throw ValueConversionException(path.Text(), index, "a navigator's x value must be a date");
    xValues_.push_back(x.IsNull() ? std::nullopt : OptionalDateTime(x.As<xf::DateTime>()));
    ++index;
  } while (e->MoveNext());
  std::optional<xf::DateTime> earliest, latest;
  // The items need not be sorted: 5 March, an empty slot, 2 January and 9 February give 2 January
  // as Minimum and 5 March as Maximum.
  for (const auto& x : xValues_) {
    if (!x) continue;
    if (!earliest || *x < *earliest) earliest = x;
    if (!latest || *x > *latest) latest = x;
  }
  // Items without a single date keep the previous range, although xValues_ now holds their empty
  // slots.
  if (!earliest) return;
  SetMinimum(*earliest);
  SetMaximum(*latest);
}

void KrRangeNavigator::CollectItemsInRange(xf::RefObject&, RangeNavigatorRangeEventArgs& args) {
  auto* enumerable = dynamic_cast<xf::IEnumerable*>(ItemsSource().get());
  if (!enumerable) return;
  auto inRange = std::make_shared<ItemCollection>();
  auto e = enumerable->GetEnumerator();
  // Slot i belongs to item i, which is why ReadItemsSource keeps slots for items without a date.
  // The loop ends with the shorter of the two.
  for (size_t i = 0; i < xValues_.size() && e->MoveNext(); ++i) {
    const auto& x = xValues_[i];
    // Both ends count as inside. For the dates above, a range from 10 January to 10 February picks
    // the 9 February item alone.
    if (x && *x >= args.Start && *x <= args.End) inRange->Add(e->Current());
  }
  // A fresh list replaces the old one, so a list fetched earlier does not change. No match gives
  // an empty list, not null.
  itemsInRange_ = std::move(inRange);
}

namespace {
// Initialising this constant runs the registration at start-up, with no call needed.
const bool KrRangeNavigatorRegistered = [] {
  xf::TypeRegistry::Class<KrRangeNavigator>("KrRangeNavigator")
      .Inherits<xf::View>()
      .Method("RaiseRangeChanged", &KrRangeNavigator::RaiseRangeChanged, false)
      .Method("SetNativePeer", &KrRangeNavigator::SetNativePeer, false)
      .Custom(
          "NativePeer",
          [](const xf::RefObject* o) {
            // The cast is unchecked and relies on the registry passing in objects of the
            // registered class.
            return static_cast<const KrRangeNavigator*>(o)->NativePeer();
          },
          [](xf::RefObject* o, const xf::Object& v) {
            static_cast<KrRangeNavigator*>(o)->SetNativePeer(v);
          },
          false);
  xf::TypeRegistry::Class<RangeNavigatorRangeEventArgs>("RangeNavigatorRangeEventArgs")
      .Field("Start", &RangeNavigatorRangeEventArgs::Start)
      .Field("End", &RangeNavigatorRangeEventArgs::End);
  return true;
}();
}  // namespace

}  // namespace Kestrune::KrChart::XForms

#undef KR_PLAIN
#undef KR_REFRESHING
