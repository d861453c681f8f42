/*
 * Implements what all series share: recorded properties, the link to the items source and the
 * making of data points. ItemsSourceBinding watches the source and calls back into the series on a
 * collection or item change; the series asks the virtual Shape() which paths to read and how to
 * build a point, and passes that to the binding, which makes the points or raises the change
 * events. A source that leads back to the series is held weakly. The PointShapes functions at the
 * end build the shapes that derived classes return.
 */
#include "model/series/ChartSeries.h"

#include <algorithm>
#include <vector>

namespace Kestrune::KrChart::XForms {

// Most properties need no more than recording. ObserveItemChanges, DataMarker and ItemsSource name
// callbacks of their own, because a change to them also has to reach the binding or the marker
// object.
KR_RECORDED(ChartSeries, double, StrokeWidth, 2.0)
KR_DEFINE_PROPERTY(ChartSeries, bool, ObserveItemChanges, false,
                   &ChartSeries::OnObserveItemChangesChanged)
KR_DEFINE_PROPERTY(ChartSeries, ChartDataMarkerPtr, DataMarker, nullptr,
                   &ChartSeries::OnDataMarkerChanged)
KR_RECORDED(ChartSeries, bool, IsVisible, true)

const xf::BindableProperty ChartSeries::ItemsSourceProperty =
    xf::BindableProperty::Create<ChartSeries, ItemsSourcePtr>("ItemsSource", nullptr,
                                                              &ChartSeries::OnItemsSourceChanged);
// The pointer type does not prove that the object can be enumerated, so the check is made on
// reading: a caller gets null, an enumerable source or an invalid-cast exception.
ItemsSourcePtr ChartSeries::ItemsSource() const {
  auto source = Get<ItemsSourcePtr>(ItemsSourceProperty);
  if (source && !dynamic_cast<xf::IEnumerable*>(source.get()))
    xf::ThrowInvalidCast(xf::Object(source), typeid(xf::IEnumerable));
  return source;
}
void ChartSeries::SetItemsSource(ItemsSourcePtr value) {
  Set(ItemsSourceProperty, value);
}

KR_RECORDED(ChartSeries, std::string, XValuePath, std::string("XValue"))
KR_RECORDED(ChartSeries, xf::Color, Color, xf::Color())
KR_RECORDED(ChartSeries, std::string, Label, std::string())
KR_RECORDED(ChartSeries, ChartLegendIcon, LegendIcon, ChartLegendIcon::Circle)
KR_RECORDED(ChartSeries, bool, VisibleOnLegend, true)
KR_CHILD(ChartSeries, ChartColorModelPtr, ColorModel)
KR_RECORDED(ChartSeries, bool, EnableDataPointSelection, false)
KR_RECORDED(ChartSeries, int, SelectedDataPointIndex, -1)
KR_RECORDED(ChartSeries, xf::Color, SelectedDataPointColor, xf::Color())
KR_RECORDED(ChartSeries, double, Opacity, 1.0)
KR_RECORDED(ChartSeries, bool, EnableTooltip, false)
KR_RECORDED(ChartSeries, bool, EnableAnimation, false)
KR_RECORDED(ChartSeries, double, AnimationDuration, 1.0)
KR_RECORDED(ChartSeries, DataTemplatePtr, TooltipTemplate, nullptr)

ChartSeries::ChartSeries() {
  // The handlers capture a plain this, and the binding sits in a shared_ptr that could outlive the
  // series, so the destructor has to detach it.
  binding_ = std::make_shared<ItemsSourceBinding>(ItemsSourceBinding::Handlers{
      [this](xf::RefObject& sender, const xf::NotifyCollectionChangedEventArgs& change) {
        UpdatePointsOnCollectionChange(sender, change);
      },
      [this](xf::RefObject& sender, const xf::PropertyChangedEventArgs& change) {
        UpdatePointOnItemChange(sender, change);
      }});
  // The engine's legend icon differs, so the icon is always replayed.
  PendingChanges()->Add(LegendIconProperty.PropertyName());
  // Must be done by the end of this constructor: PieSeries, FunnelSeries and PyramidSeries use
  // ColorModel() in theirs without a null check.
  SetColorModel(std::make_shared<ChartColorModel>());
}

ChartSeries::~ChartSeries() {
  // Stops callbacks into a series that is being destroyed.
  binding_->Detach();
}

void ChartSeries::OnDataMarkerChanged(xf::BindableObject& bindable,
                                      const xf::BindableProperty& property, const xf::Object&,
                                      const xf::Object& newValue) {
  auto& series = static_cast<ChartSeries&>(bindable);
  // A new marker is adopted and given the binding context at once, since the series' context may
  // have been set long before. Clearing the marker makes newValue null, and the cast then yields a
  // null pointer.
  AdoptChild(series, newValue);
  PushBindingContext(series, dynamic_cast<xf::BindableObject*>(newValue.Get()));
  auto list = series.PendingChanges();
  // Past this check the list has at least one entry, which keeps the insertion at index 1 in
  // range.
  if (!list || list->Count() == 0) return;
  const auto& items = list->Items();
  // A name already in the list keeps its place, so setting the marker twice lists it once.
  if (std::find(items.begin(), items.end(), property.PropertyName()) != items.end()) return;
  // Ahead of every other change: the renderer creates the marker before it styles the series.
  list->Insert(1, property.PropertyName());
}

void ChartSeries::OnObserveItemChangesChanged(xf::BindableObject& bindable,
                                              const xf::BindableProperty& property,
                                              const xf::Object&, const xf::Object& newValue) {
  auto& series = static_cast<ChartSeries&>(bindable);
  // The binding is switched before the change is recorded, so whatever reacts to the record finds
  // it in the new state.
  series.binding_->SetObserveItems(newValue.As<bool>());
  series.RecordChange(property.PropertyName());
}

void ChartSeries::OnItemsSourceChanged(xf::BindableObject& bindable,
                                       const xf::BindableProperty& property, const xf::Object&,
                                       const xf::Object& newValue) {
  auto& series = static_cast<ChartSeries&>(bindable);
  // Comes before the record for the same reason: points generated in response have to come from
  // the new source.
  series.binding_->SetSource(newValue.Ref());
  series.RecordChange(property.PropertyName());
}

// Returns null, not an empty list, when the series has no shape.
std::shared_ptr<ChartDataPointList> ChartSeries::GenerateDataPoints() {
  return GenerateFromShape();
}

void ChartSeries::UpdatePointsOnCollectionChange(
    xf::RefObject& sender, const xf::NotifyCollectionChangedEventArgs& change) {
  // Holds and item tracking are brought up to date first, and then the points.
  OnItemsCollectionChanged(sender, change);
  UpdatePointsFromShape(change);
}

void ChartSeries::UpdatePointOnItemChange(xf::RefObject& sender,
                                          const xf::PropertyChangedEventArgs& change) {
  UpdatePointFromShape(sender, change.PropertyName());
}

namespace {
// The series and the objects that hold it.
std::vector<const xf::RefObject*> HolderChain(const ChartSeries& series) {
  std::vector<const xf::RefObject*> chain;
  // Walks from the series outwards: for a series held by A, which is held by B, the chain is
  // series, A, B. The limit of 64 entries also ends the walk where holders lead round in a circle.
  for (const xf::RefObject* at = &series; at && chain.size() < 64; at = xf::HolderOf(*at))
    chain.push_back(at);
  return chain;
}
bool InChain(const std::vector<const xf::RefObject*>& chain, const xf::Object& item) {
  // Compares object identity, not equality, and a null item does not match.
  return item.Get() && std::find(chain.begin(), chain.end(), item.Get()) != chain.end();
}
// Whether any of the items is the series or one of the objects that hold it.
bool ListsHolderTree(const ChartSeries& series, const xf::IEnumerable& items) {
  // The chain is built once, before the loop, as it is the same for all items. Without a match the
  // whole source is enumerated.
  const auto chain = HolderChain(series);
  for (auto e = items.GetEnumerator(); e->MoveNext();)
    if (InChain(chain, e->Current())) return true;
  return false;
}
}  // namespace

// Decides whether the items source is held weakly. If a source lists the chart that holds this
// series, strong references would run from chart to series to source and back to the chart, and
// none of them would be freed. The listing is checked item by item, in case ReachesBack did not
// find the way back; a value that cannot be enumerated and does not reach back is held strongly.
bool ChartSeries::HoldsWeakly(const xf::BindableProperty& property,
                              const xf::RefObject& value) const {
  if (&property != &ItemsSourceProperty) return false;
  if (xf::ReachesBack(*this, value)) return true;
  const auto* items = dynamic_cast<const xf::IEnumerable*>(&value);
  return items && ListsHolderTree(*this, *items);
}

void ChartSeries::OnItemsCollectionChanged(xf::RefObject&,
                                           const xf::NotifyCollectionChangedEventArgs& change) {
  // A source that came to list this series, or may have stopped, is held as it now deserves.
  const auto& added = change.NewItems();
  // A source already held weakly is looked at again on each change, since a removal may have ended
  // the reason. One held strongly is looked at again only if an added item is the series or one of
  // its holders, so an ordinary addition costs a scan of the new items and not of the whole
  // source.
  bool refresh = IsHeldWeakly(ItemsSourceProperty);
  if (!refresh && added) {
    const auto chain = HolderChain(*this);
    refresh = std::any_of(added->begin(), added->end(),
                          [&chain](const xf::Object& item) { return InChain(chain, item); });
  }
  if (refresh) RefreshHolds();
  // Runs whether or not the holds were refreshed, so that the binding can follow the items that
  // came and went.
  binding_->TrackItems(change);
}

std::shared_ptr<ChartDataPointList> ChartSeries::GenerateFromShape() {
  auto shape = Shape();
  // Shape() is asked each time and not stored, so a changed path is used from the next call on.
  return shape ? binding_->Generate(*shape) : nullptr;
}

void ChartSeries::UpdatePointsFromShape(const xf::NotifyCollectionChangedEventArgs& change) {
  // Without a shape there are no points, so nothing is raised.
  if (auto shape = Shape()) binding_->RaisePointsChange(*shape, change, *this, DataPointsChanged);
}

// The binding gets both events, the one for a single point and the one for the whole list, along
// with the name of the changed property to compare with the shape's paths.
void ChartSeries::UpdatePointFromShape(xf::RefObject& item, const std::string& propertyName) {
  if (auto shape = Shape())
    binding_->RaiseItemChange(*shape, item, propertyName, *this, DataPointChanged,
                              DataPointsChanged);
}

int ChartSeries::FindDataPointIndex(float x, float y) {
  // Before a renderer has attached a native peer there is nothing to search. The result is then
  // -1, which cannot be mistaken for the first point, 0.
  if (NativePeer().IsNull()) return -1;
  return PlatformService()->FindDataPointIndex(NativePeer(), x, y);
}

void ChartSeries::OnBindingContextChanged() {
  // Either object may be absent. A marker set later gets the context in OnDataMarkerChanged
  // instead.
  PushBindingContext(*this, ColorModel().get());
  PushBindingContext(*this, DataMarker().get());
  ModelObject::OnBindingContextChanged();
}

void ChartSeries::Dispose() {
  // The children are disposed before the series lets go of its own native peer.
  if (auto marker = DataMarker()) marker->Dispose();
  if (auto colors = ColorModel()) colors->Dispose();
  // The items-source subscriptions stay: a chart shown again (a new renderer for the same
  // series) must follow its data. They go with the series itself.
  ReleaseNativePeer();
}

namespace PointShapes {
// The first path gives the x value, which stays a boxed object; the remaining paths give the
// numbers in v in the same order, so v[0] belongs to the second path.
PointShape Xy(std::string x, std::string y) {
  PointShape shape;
  shape.paths = {std::move(x), std::move(y)};
  shape.make = [](xf::Object xValue, const std::vector<double>& v) {
    return std::make_shared<ChartDataPoint>(std::move(xValue), v[0]);
  };
  return shape;
}

// Here v[0] is y and v[1] is the size.
PointShape Bubble(std::string x, std::string y, std::string size) {
  PointShape shape;
  shape.paths = {std::move(x), std::move(y), std::move(size)};
  shape.make = [](xf::Object xValue, const std::vector<double>& v) {
    return std::make_shared<ChartDataPoint>(std::move(xValue), v[0], v[1]);
  };
  return shape;
}

// Takes over the bubble shape whole, so high travels as the first number and low as the second.
PointShape Range(std::string x, std::string high, std::string low) {
  PointShape shape = Bubble(std::move(x), std::move(high), std::move(low));
  return shape;
}

PointShape Financial(std::string x, std::string high, std::string low, std::string open,
                     std::string close) {
  PointShape shape;
  shape.paths = {std::move(x), std::move(high), std::move(low), std::move(open), std::move(close)};
  shape.make = [](xf::Object xValue, const std::vector<double>& v) {
    // The numbers arrive in path order and are passed on in another. With high 9, low 4, open 5
    // and close 8, v is 9, 4, 5, 8 and the constructor receives 5, 9, 4, 8 after x. Reordering the
    // paths means changing these indexes too.
    return std::make_shared<ChartDataPoint>(std::move(xValue), v[2], v[0], v[1], v[3]);
  };
  return shape;
}

PointShape Accumulation(std::string x, std::string y) {
  PointShape shape = Xy(std::move(x), std::move(y));
  // The one difference from Xy: an item with an absent value keeps its point, so later points do
  // not move up.
  shape.keepAbsent = true;
  return shape;
}
}  // namespace PointShapes

KR_REGISTER_MODEL_TYPE(ChartSeries, xf::BindableObject)

}  // namespace Kestrune::KrChart::XForms
