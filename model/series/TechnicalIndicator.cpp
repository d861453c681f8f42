/*
 * Backs the indicator models with bindable properties and turns an items source into financial
 * data points. Property writes are recorded as changes, while a new items source first goes to the
 * shared binding, which then serves point generation and reports later changes in the collection
 * or in its items. Those reports come back through handlers set in the constructor and leave as
 * the two data point events. Shape is the link between the two halves: it names the item members
 * to read, so generation and change reports stay in step. An indicator that needs other members
 * overrides Shape and leaves the rest alone.
 */
#include "model/series/TechnicalIndicator.h"

namespace Kestrune::KrChart::XForms {

KR_RECORDED(TechnicalIndicator, ChartAxisPtr, XAxis, nullptr)

const xf::BindableProperty TechnicalIndicator::YAxisProperty =
    xf::BindableProperty::Create<TechnicalIndicator, ChartAxisPtr>("YAxis", nullptr,
                                                                   &Changes::Record);
// YAxis is written out by hand because its stored type, ChartAxisPtr, is wider than the type of
// its accessors. Code that must cope with any stored axis reads the property through GetValue
// instead, as OnBindingContextChanged and Dispose do.
RangeAxisBasePtr TechnicalIndicator::YAxis() const {
  return Get<RangeAxisBasePtr>(YAxisProperty);
}
void TechnicalIndicator::SetYAxis(RangeAxisBasePtr value) {
  Set(YAxisProperty, value);
}

KR_RECORDED(TechnicalIndicator, bool, EnableAnimation, false)
KR_RECORDED(TechnicalIndicator, double, AnimationDuration, 1.0)

const xf::BindableProperty TechnicalIndicator::ItemsSourceProperty =
    xf::BindableProperty::Create<TechnicalIndicator, ItemsSourcePtr>(
        "ItemsSource", nullptr, &TechnicalIndicator::OnItemsSourceChanged);
// The check sits on the read, since a value can reach the property without passing through
// SetItemsSource. Null is a valid result and means there is no source; a non-null object that is
// not an IEnumerable ends in the invalid cast error.
ItemsSourcePtr TechnicalIndicator::ItemsSource() const {
  auto source = Get<ItemsSourcePtr>(ItemsSourceProperty);
  if (source && !dynamic_cast<xf::IEnumerable*>(source.get()))
    xf::ThrowInvalidCast(xf::Object(source), typeid(xf::IEnumerable));
  return source;
}
void TechnicalIndicator::SetItemsSource(ItemsSourcePtr value) {
  Set(ItemsSourceProperty, value);
}

KR_RECORDED(TechnicalIndicator, bool, IsVisible, true)
KR_RECORDED(TechnicalIndicator, std::string, XValuePath, std::string("XValue"))
KR_RECORDED(TechnicalIndicator, std::string, High, std::string("High"))
KR_RECORDED(TechnicalIndicator, std::string, Low, std::string("Low"))
KR_RECORDED(TechnicalIndicator, std::string, Open, std::string("Open"))
KR_RECORDED(TechnicalIndicator, std::string, Close, std::string("Close"))
KR_RECORDED(TechnicalIndicator, std::string, SeriesName, std::string("SeriesName"))
KR_RECORDED(TechnicalIndicator, double, StrokeWidth, 3.0)

TechnicalIndicator::TechnicalIndicator() {
  // Both handlers capture a raw this, so they must not run once the indicator is gone; the
  // destructor detaches the binding for that reason. They call virtual methods, so an override in
  // a derived indicator receives the changes too.
  binding_ = std::make_shared<ItemsSourceBinding>(ItemsSourceBinding::Handlers{
      [this](xf::RefObject& sender, const xf::NotifyCollectionChangedEventArgs& change) {
        UpdatePointsOnCollectionChange(sender, change);
      },
      [this](xf::RefObject& sender, const xf::PropertyChangedEventArgs& change) {
        UpdatePointOnItemChange(sender, change);
      }});
  binding_->SetObserveItems(true);
}

// The binding is held by shared pointer and might outlive this object, so it is detached
// explicitly instead of relying on the release of binding_.
TechnicalIndicator::~TechnicalIndicator() {
  binding_->Detach();
}

// Stands in for the plain recording callback of the other properties. The binding gets the new
// source before the change is recorded, so whoever reacts to the record and asks for data points
// already reads from the new items.
void TechnicalIndicator::OnItemsSourceChanged(xf::BindableObject& bindable,
                                              const xf::BindableProperty& property,
                                              const xf::Object&, const xf::Object& newValue) {
  auto& indicator = static_cast<TechnicalIndicator&>(bindable);
  indicator.binding_->SetSource(newValue.Ref());
  indicator.RecordChange(property.PropertyName());
}

// Built afresh on each call from the current path properties, so a changed path counts from the
// next generation or change report without any cache to reset.
PointShape TechnicalIndicator::Shape() const {
  return PointShapes::Financial(XValuePath(), High(), Low(), Open(), Close());
}

std::shared_ptr<ChartDataPointList> TechnicalIndicator::GenerateDataPoints() {
  return binding_->Generate(Shape());
}

void TechnicalIndicator::OnItemsCollectionChanged(
    const xf::NotifyCollectionChangedEventArgs& change) {
  binding_->TrackItems(change);
}

// The binding first updates the items it tracks and then raises the event, so listeners that
// respond by looking up items find the new state. An override that replaces this method still has
// to call OnItemsCollectionChanged, or the tracking falls behind the collection.
void TechnicalIndicator::UpdatePointsOnCollectionChange(
    xf::RefObject&, const xf::NotifyCollectionChangedEventArgs& change) {
  OnItemsCollectionChanged(change);
  binding_->RaisePointsChange(Shape(), change, *this, DataPointsChanged);
}

// Here sender is the item whose property changed, not the collection. The property name goes along
// with the shape, which lets the binding compare it with the paths in use, and both events are
// passed because the binding does the raising.
void TechnicalIndicator::UpdatePointOnItemChange(xf::RefObject& sender,
                                                 const xf::PropertyChangedEventArgs& change) {
  binding_->RaiseItemChange(Shape(), sender, change.PropertyName(), *this, DataPointChanged,
                            DataPointsChanged);
}

void TechnicalIndicator::OnBindingContextChanged() {
  // The axes are separate model objects, so the context is handed on to them here, before the base
  // class handles its own part.
  PushBindingContext(*this, XAxis().get());
  // Reading the raw value avoids the failure YAxis() would give for an axis that is not a range
  // axis.
  PushBindingContext(*this, GetValue(YAxisProperty).As<ChartAxisPtr>().get());
  ModelObject::OnBindingContextChanged();
}

void TechnicalIndicator::Dispose() {
  if (auto axis = XAxis()) axis->Dispose();
  if (auto axis = GetValue(YAxisProperty).As<ChartAxisPtr>()) axis->Dispose();
  // As for a series, the items-source subscriptions outlive a release of the indicator's
  // counterparts and go with the indicator itself.
  ReleaseNativePeer();
}

KR_RECORDED(ADIndicator, xf::Color, SignalLineColor, xf::Color())
KR_RECORDED(ADIndicator, std::string, Volume, std::string("Volume"))

PointShape ADIndicator::Shape() const {
  PointShape shape;
  // The order of the paths fixes the indexes used in make below: the first path supplies x and the
  // other five fill v, from volume at 0 to close at 4. Changing one list means changing the other.
  shape.paths = {XValuePath(), Volume(), High(), Low(), Open(), Close()};
  // Reorders the values for the constructor as open, high, low, close, volume. An item with volume
  // 900, high 12, low 8, open 9 and close 11 gives v = {900, 12, 8, 9, 11} and so the arguments x,
  // 9, 12, 8, 11, 900.
  shape.make = [](xf::Object x, const std::vector<double>& v) {
    return std::make_shared<ChartDataPoint>(std::move(x), v[3], v[1], v[2], v[4], v[0]);
  };
  return shape;
}

// From here on the indicators add nothing but properties with their defaults. They keep the base
// Shape, so their points carry high, low, open and close but no volume path.
KR_RECORDED(ATRIndicator, xf::Color, SignalLineColor, xf::Color())
KR_RECORDED(ATRIndicator, int, Period, 14)

KR_RECORDED(BBIndicator, xf::Color, SignalLineColor, xf::Color())
KR_RECORDED(BBIndicator, int, Period, 20)
KR_RECORDED(BBIndicator, xf::Color, UpperLineColor, xf::Color())
KR_RECORDED(BBIndicator, xf::Color, LowerLineColor, xf::Color())
KR_RECORDED(BBIndicator, int, StandardDeviations, 2)

KR_RECORDED(EMAIndicator, xf::Color, SignalLineColor, xf::Color())
KR_RECORDED(EMAIndicator, int, Period, 50)

KR_RECORDED(MACDIndicator, int, LongPeriod, 26)
KR_RECORDED(MACDIndicator, int, ShortPeriod, 12)
KR_RECORDED(MACDIndicator, int, Trigger, 9)
KR_RECORDED(MACDIndicator, XForms::MacdType, MacdType, XForms::MacdType::Both)
KR_RECORDED(MACDIndicator, xf::Color, SignalLineColor, xf::Color())
KR_RECORDED(MACDIndicator, xf::Color, HistogramColor, xf::Color())
KR_RECORDED(MACDIndicator, xf::Color, LowerLineColor, xf::Color())

KR_RECORDED(MomentumIndicator, xf::Color, SignalLineColor, xf::Color())
KR_RECORDED(MomentumIndicator, int, Period, 10)
KR_RECORDED(MomentumIndicator, xf::Color, UpperLineColor, xf::Color())

KR_RECORDED(RSIIndicator, xf::Color, SignalLineColor, xf::Color())
KR_RECORDED(RSIIndicator, int, Period, 14)
KR_RECORDED(RSIIndicator, xf::Color, UpperLineColor, xf::Color())
KR_RECORDED(RSIIndicator, xf::Color, LowerLineColor, xf::Color())

KR_RECORDED(SMAIndicator, xf::Color, SignalLineColor, xf::Color())
KR_RECORDED(SMAIndicator, int, Period, 50)

KR_RECORDED(StochasticIndicator, xf::Color, SignalLineColor, xf::Color())
KR_RECORDED(StochasticIndicator, int, Period, 12)
KR_RECORDED(StochasticIndicator, xf::Color, UpperLineColor, xf::Color())
KR_RECORDED(StochasticIndicator, xf::Color, LowerLineColor, xf::Color())
KR_RECORDED(StochasticIndicator, xf::Color, PeriodLineColor, xf::Color())
KR_RECORDED(StochasticIndicator, int, KPeriod, 3)
KR_RECORDED(StochasticIndicator, int, DPeriod, 5)

KR_RECORDED(TMAIndicator, xf::Color, SignalLineColor, xf::Color())
KR_RECORDED(TMAIndicator, int, Period, 50)

KR_REGISTER_MODEL_TYPE(TechnicalIndicator, xf::BindableObject)
KR_REGISTER_MODEL_TYPE(ADIndicator, TechnicalIndicator)
KR_REGISTER_MODEL_TYPE(ATRIndicator, TechnicalIndicator)
KR_REGISTER_MODEL_TYPE(BBIndicator, TechnicalIndicator)
KR_REGISTER_MODEL_TYPE(EMAIndicator, TechnicalIndicator)
KR_REGISTER_MODEL_TYPE(MACDIndicator, TechnicalIndicator)
KR_REGISTER_MODEL_TYPE(MomentumIndicator, TechnicalIndicator)
KR_REGISTER_MODEL_TYPE(RSIIndicator, TechnicalIndicator)
KR_REGISTER_MODEL_TYPE(SMAIndicator, TechnicalIndicator)
KR_REGISTER_MODEL_TYPE(StochasticIndicator, TechnicalIndicator)
KR_REGISTER_MODEL_TYPE(TMAIndicator, TechnicalIndicator)

}  // namespace Kestrune::KrChart::XForms
