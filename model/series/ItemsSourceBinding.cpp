/*
 * Turns the items of a bound source into chart data points and translates later changes of the
 * items into changes of those points. Generate reads the whole source and notes in hasPoint_ which
 * items gave a point, because items without one make item and point positions differ. PointsChange
 * and ItemChanged use and update that map to state point positions, and fall back to a reset when
 * a single record cannot describe the change. Beside it, places_ finds the position of a changed
 * item and tracked_ holds the item subscriptions. The source is held weakly, so each use locks it
 * first.
 */
#include "model/series/ItemsSourceBinding.h"

#include <algorithm>

#include "model/series/PropertyAccessor.h"
#include "platform/forms/Convert.h"
#include "platform/forms/DateTime.h"

namespace Kestrune::KrChart::XForms {

namespace {
using Action = xf::NotifyCollectionChangedAction;

// Keeps the order of the shape: entry 0 is the x path and the rest are the values in the order the
// shape's make function receives them.
std::vector<ValuePath> Split(const PointShape& shape) {
  std::vector<ValuePath> paths;
  paths.reserve(shape.paths.size());
  for (const auto& p : shape.paths)
    paths.emplace_back(p);
  return paths;
}

bool AnyEmpty(const PointShape& shape) {
  return std::any_of(shape.paths.begin(), shape.paths.end(),
                     [](const std::string& p) { return p.empty(); });
}

bool IsDataPoint(const xf::Object& item) {
  return dynamic_cast<ChartDataPoint*>(item.Get()) != nullptr;
}

std::shared_ptr<DataPointsChangedArgs> ResetArgs() {
  return std::make_shared<DataPointsChangedArgs>(static_cast<int>(Action::Reset));
}

size_t ItemCount(const xf::NotifyCollectionChangedEventArgs::Items& items) {
  return items ? items->size() : 0;
}
}  // namespace

ValueConversionException::ValueConversionException(const std::string& path, int itemIndex,
                                                   const std::string& reason)
    : xf::InvalidCastException("Cannot use the value at path '" + path + "' of item " +
                               std::to_string(itemIndex) + ": " + reason),
      path_(path),
      itemIndex_(itemIndex) {}

// Splits at each dot, so "Price.High" gives "Price" and then "High". An empty path still gives one
// empty segment; segments_ is never empty.
ValuePath::ValuePath(const std::string& path) : text_(path) {
  size_t start = 0;
  for (;;) {
    size_t dot = path.find('.', start);
    segments_.push_back(path.substr(start, dot == std::string::npos ? dot : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
}

// A null on the way ends the walk and is returned, so an absent parent looks the same as an absent
// value. ResolvePathSegment also gives null for a name without an accessor, so a misspelt path
// leads to absent values and not to an exception.
xf::Object ValuePath::Resolve(const xf::Object& item) const {
  xf::Object current = item;
  for (const auto& segment : segments_) {
    if (current.IsNull()) return current;
    current = ResolvePathSegment(current, segment);
  }
  return current;
}

xf::Object ResolvePathSegment(const xf::Object& value, std::string_view name) {
  if (value.IsNull()) return value;
  const PropertyAccessor* accessor = AccessorTables::PropertyAccessors().Find(*value.Get(), name);
  return accessor ? accessor->GetValue(*value.Get()) : xf::Object();
}

bool HasXCapability(const xf::Object& value) {
  return xf::Convert::IsNumber(value) || value.Is<std::string>() || value.Is<xf::DateTime>();
}

ItemsSourceBinding::ItemsSourceBinding(Handlers handlers) : handlers_(std::move(handlers)) {}

ItemsSourceBinding::~ItemsSourceBinding() {
  Detach();
}

// The old source is let go before the new one is stored, because sourceNotifier_ is a raw pointer
// that may be used only while sourceHold_ still refers to a living object. HookItems comes last
// since it reads the new hold. The point map and the places described the old source and are
// dropped.
void ItemsSourceBinding::SetSource(std::shared_ptr<xf::RefObject> source) {
  UntrackAll();
  if (sourceNotifier_ && !sourceHold_.expired())
    sourceNotifier_->CollectionChanged().Remove(this, &ItemsSourceBinding::OnCollectionChanged);
  sourceHold_ = source;
  sourceNotifier_ = dynamic_cast<xf::INotifyCollectionChanged*>(source.get());
  if (sourceNotifier_)
    sourceNotifier_->CollectionChanged().Add(this, &ItemsSourceBinding::OnCollectionChanged);
  mapValid_ = false;
  placesValid_ = false;
  places_.clear();
  HookItems();
}

// Existing subscriptions are dropped first; hooking on top of them would raise the counts in
// tracked_, and a later removal would then leave the handler attached.
void ItemsSourceBinding::SetObserveItems(bool observe) {
  observeItems_ = observe;
  UntrackAll();
  HookItems();
}

// Takes this object's handlers off the items and the source, which would otherwise call into a
// destroyed binding. Clearing the notifier makes a second call harmless, such as the one from the
// destructor. The source hold stays, so points can still be generated afterwards.
void ItemsSourceBinding::Detach() {
  UntrackAll();
  if (sourceNotifier_ && !sourceHold_.expired())
    sourceNotifier_->CollectionChanged().Remove(this, &ItemsSourceBinding::OnCollectionChanged);
  sourceNotifier_ = nullptr;
}

void ItemsSourceBinding::HookItems() {
  const auto source = sourceHold_.lock();
  if (!observeItems_) return;
  auto* enumerable = dynamic_cast<xf::IEnumerable*>(source.get());
  if (!enumerable) return;
  auto e = enumerable->GetEnumerator();
  // A source whose first item does not notify is not watched at all.
  if (!e->MoveNext() || !dynamic_cast<xf::INotifyPropertyChanged*>(e->Current().Get())) return;
  do {
    Track(e->Current(), +1);
  } while (e->MoveNext());
}

// Counts how often an item occurs, so that an item listed twice has one handler and a count of 2.
// Removing one occurrence lowers it to 1 and keeps the handler; removing the other detaches it.
// Items that do not notify are passed over.
void ItemsSourceBinding::Track(const xf::Object& item, int delta) {
  auto* notifier = dynamic_cast<xf::INotifyPropertyChanged*>(item.Get());
  if (!notifier) return;
  const xf::RefObject* key = item.Get();
  auto it = tracked_.find(key);
  if (it != tracked_.end() && it->second.life.expired()) {
    tracked_.erase(it);  // a dead item whose address was reused
    it = tracked_.end();
  }
  if (delta > 0) {
    if (it == tracked_.end()) {
      tracked_.emplace(key, Tracked{item.Get()->Lifetime(), notifier, 1});
      notifier->PropertyChanged().Add(this, &ItemsSourceBinding::OnItemPropertyChanged);
    } else {
      ++it->second.count;
    }
  } else if (it != tracked_.end() && --it->second.count == 0) {
    notifier->PropertyChanged().Remove(this, &ItemsSourceBinding::OnItemPropertyChanged);
    tracked_.erase(it);
  }
}

// The lock keeps an item alive while its handler is removed. For an item already gone, the stored
// notifier pointer must not be touched.
void ItemsSourceBinding::UntrackAll() {
  for (auto& [key, tracked] : tracked_) {
    if (auto alive = tracked.life.lock())
      tracked.notifier->PropertyChanged().Remove(this, &ItemsSourceBinding::OnItemPropertyChanged);
  }
  tracked_.clear();
}

void ItemsSourceBinding::OnCollectionChanged(xf::RefObject& sender,
                                             const xf::NotifyCollectionChangedEventArgs& e) {
  if (&sender != sourceHold_.lock().get()) return;  // a source that was replaced
  // Places are updated before the handler runs, so a handler that asks for an item's position gets
  // it for the changed list.
  FollowPlaces(e);
  if (handlers_.collection) handlers_.collection(sender, e);
}

void ItemsSourceBinding::OnItemPropertyChanged(xf::RefObject& sender,
                                               const xf::PropertyChangedEventArgs& e) {
  if (handlers_.item) handlers_.item(sender, e);
}

// The collection handler has to call this itself, as OnCollectionChanged only follows the places
// and passes the change on. A reset names no items, so everything is hooked anew; a move leaves
// the same items in the source and needs nothing.
void ItemsSourceBinding::TrackItems(const xf::NotifyCollectionChangedEventArgs& change) {
  if (!observeItems_) return;
  if (change.Action() == Action::Reset) {
    UntrackAll();
    HookItems();
    return;
  }
  if (change.Action() == Action::Move) return;
  if (change.OldItems())
    for (const auto& item : *change.OldItems())
      Track(item, -1);
  if (change.NewItems())
    for (const auto& item : *change.NewItems())
      Track(item, +1);
}

// Gives null when the x or a value is absent and the shape does not keep absent points. The item
// index serves only the exception text. Exceptions from reading or converting a value come out as
// ValueConversionException with the path that failed.
std::shared_ptr<ChartDataPoint> ItemsSourceBinding::PointOf(const PointShape& shape,
                                                            const std::vector<ValuePath>& paths,
                                                            const xf::Object& item,
                                                            int itemIndex) const {
  auto resolve = [&](const ValuePath& path) {
    try {
      return path.Resolve(item);
    } catch (const ValueConversionException&) {
      throw;
    } catch (const std::exception& error) {
      throw ValueConversionException(path.Text(), itemIndex, error.what());
    }
  };
  xf::Object x = resolve(paths[0]);
  if (!x.IsNull() && !HasXCapability(x))
    throw ValueConversionException(
        paths[0].Text(), itemIndex,
        "an x value must be a number, a date or text, not '" + x.RuntimeTypeName() + "'");
  if (x.IsNull() && !shape.keepAbsent) return nullptr;
  // All values are read before any is converted. An item with one absent value is therefore
  // skipped, even if another of its values could not be converted to a number.
  std::vector<xf::Object> raw;
  raw.reserve(paths.size() - 1);
  for (size_t i = 1; i < paths.size(); ++i) {
    raw.push_back(resolve(paths[i]));
    if (raw.back().IsNull() && !shape.keepAbsent) return nullptr;
  }
  std::vector<double> values;
  values.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    try {
      values.push_back(xf::Convert::ToDouble(raw[i]));
    } catch (const std::exception& error) {
      // The raw values leave out x, so value i belongs to path i + 1.
      throw ValueConversionException(paths[i + 1].Text(), itemIndex, error.what());
    }
  }
  return shape.make(std::move(x), values);
}

// Null means there is no usable source, while an empty list means a source that gives no points,
// as when it has no items or a path of the shape is empty. The first item decides how the rest are
// read: as finished data points or through the paths. The new map is stored only at the end, so an
// exception from PointOf leaves the previous one in place.
std::shared_ptr<ChartDataPointList> ItemsSourceBinding::Generate(const PointShape& shape) {
  const auto source = sourceHold_.lock();
  auto* enumerable = dynamic_cast<xf::IEnumerable*>(source.get());
  if (!enumerable) {
    mapValid_ = false;
    return nullptr;
  }
  auto result = std::make_shared<xf::List<std::shared_ptr<ChartDataPoint>>>();
  std::vector<char> map;
  auto e = enumerable->GetEnumerator();
  if (!e->MoveNext()) {
    hasPoint_.clear();
    pointsBefore_.clear();
    mapValid_ = true;
    mapPaths_ = shape.paths;
    return result;
  }
  if (IsDataPoint(e->Current())) {
    if (auto* typed = dynamic_cast<ChartDataPointList*>(source.get())) {
      hasPoint_.assign(static_cast<size_t>(typed->Count()), 1);
      pointsBefore_.clear();
      mapValid_ = true;
      mapPaths_ = shape.paths;
      // The returned pointer shares ownership with the source, so the list lives as long as the
      // caller holds it, and changes to the source show in it directly.
      return std::shared_ptr<ChartDataPointList>(source, typed);
    }
    if (dynamic_cast<xf::IList*>(source.get())) {
      // An untyped list that happens to start with a data point gives no points.
      mapValid_ = false;
      return nullptr;
    }
    do {
      auto point = std::dynamic_pointer_cast<ChartDataPoint>(e->Current().Ref());
      if (point) result->Add(point);
      // The map gets an entry for every item, with or without a point, so that its indexes stay
      // item indexes.
      map.push_back(point != nullptr);
    } while (e->MoveNext());
  } else if (AnyEmpty(shape)) {
    do {
      map.push_back(0);
    } while (e->MoveNext());
  } else {
    const auto paths = Split(shape);
    if (auto* list = dynamic_cast<xf::IList*>(source.get())) result->Reserve(list->Count());
    int index = 0;
    do {
      auto point = PointOf(shape, paths, e->Current(), index++);
      map.push_back(point != nullptr);
      if (point) result->Add(std::move(point));
    } while (e->MoveNext());
  }
  hasPoint_ = std::move(map);
  pointsBefore_.clear();
  mapValid_ = true;
  mapPaths_ = shape.paths;
  return result;
}

// Builds the map without handing out points, for changes that arrive before Generate has run or
// after the map was dropped. Unless the items are data points or a path is empty, it has to build
// each point to learn whether there is one, and can throw as Generate does. The map is marked
// invalid first, so it stays so after an exception.
void ItemsSourceBinding::EnsureMap(const PointShape& shape) {
  // A map made with other paths says nothing about the current ones.
  if (mapValid_ && mapPaths_ == shape.paths) return;
  mapValid_ = false;
  mapPaths_ = shape.paths;
  hasPoint_.clear();
  pointsBefore_.clear();
  const auto source = sourceHold_.lock();
  auto* enumerable = dynamic_cast<xf::IEnumerable*>(source.get());
  if (!enumerable) return;
  auto e = enumerable->GetEnumerator();
  if (!e->MoveNext()) {
    mapValid_ = true;
    return;
  }
  const bool dataPoints = IsDataPoint(e->Current());
  const bool empty = AnyEmpty(shape);
  const auto paths = Split(shape);
  int index = 0;
  std::vector<char> map;
  do {
    if (dataPoints) {
      map.push_back(IsDataPoint(e->Current()));
    } else {
      map.push_back(!empty && PointOf(shape, paths, e->Current(), index) != nullptr);
    }
    ++index;
  } while (e->MoveNext());
  hasPoint_ = std::move(map);
  pointsBefore_.clear();
  mapValid_ = true;
}

// Converts an item position into a point position by counting the points before it. With hasPoint_
// {1, 0, 1, 1} the counts are {0, 1, 1, 2, 3}, so item 3 is point 2. Positions outside the map are
// clamped to its ends.
int ItemsSourceBinding::PointIndexBefore(int itemIndex) const {
  const auto end =
      static_cast<size_t>(std::clamp(itemIndex, 0, static_cast<int>(hasPoint_.size())));
  // Counts are kept from the first item on and extended as far as asked, so that repeated
  // questions (one per item change) cost nothing once answered.
  if (pointsBefore_.empty()) pointsBefore_.push_back(0);
  while (pointsBefore_.size() <= end) {
    const size_t i = pointsBefore_.size() - 1;
    pointsBefore_.push_back(pointsBefore_.back() + (hasPoint_[i] ? 1 : 0));
  }
  return pointsBefore_[end];
}

// Must follow each edit of hasPoint_, or later positions come from old counts. For a change at
// item 2 the entries 0 to 2 are kept, since entry 2 counts only items 0 and 1.
void ItemsSourceBinding::MapChangedFrom(int itemIndex) {
  // The counts before an unchanged item stay right.
  const auto keep = static_cast<size_t>(std::max(itemIndex, 0)) + 1;
  if (pointsBefore_.size() > keep) pointsBefore_.resize(keep);
}

// Describes a collection change in terms of points and brings the map up to date with it. Null
// means an unknown action and raises nothing. A reset tells the listener to read all points again;
// it is the answer whenever the map was not valid beforehand, except for an add, or the positions
// do not fit it.
std::shared_ptr<DataPointsChangedArgs> ItemsSourceBinding::PointsChange(
    const PointShape& shape, const xf::NotifyCollectionChangedEventArgs& change) {
  const int action = static_cast<int>(change.Action());
  if (action < 0 || action > 4) return nullptr;
  if (change.Action() == Action::Reset) {
    mapValid_ = false;
    return ResetArgs();
  }
  // Points of the new items, all built before anything is changed.
  std::vector<std::shared_ptr<ChartDataPoint>> newPoints;
  std::vector<char> newHas;
  if (ItemCount(change.NewItems()) > 0) {
    const auto& items = *change.NewItems();
    if (IsDataPoint(items.front())) {
      for (const auto& item : items) {
        auto point = std::dynamic_pointer_cast<ChartDataPoint>(item.Ref());
        if (point) newPoints.push_back(point);
        newHas.push_back(point != nullptr);
      }
    } else if (!AnyEmpty(shape)) {
      const auto paths = Split(shape);
      int index = change.NewStartingIndex();
      for (const auto& item : items) {
        auto point = PointOf(shape, paths, item, index++);
        newHas.push_back(point != nullptr);
        if (point) newPoints.push_back(std::move(point));
      }
    } else {
      newHas.assign(items.size(), 0);
    }
  }

  // A map made only now is read from the source after the change. An add must then not be inserted
  // a second time, and the other actions cannot learn what the old items had.
  const bool wasValid = mapValid_ && mapPaths_ == shape.paths;
  EnsureMap(shape);  // when it was not valid, the map now already shows the change
  const int count = static_cast<int>(hasPoint_.size());
  auto args = std::make_shared<DataPointsChangedArgs>(action);
  const size_t oldCount = ItemCount(change.OldItems());
  const int oldIndex = change.OldStartingIndex(), newIndex = change.NewStartingIndex();

  auto allOld = [&](int from, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (!hasPoint_[static_cast<size_t>(from) + i]) return false;
    return true;
  };

  switch (change.Action()) {
    case Action::Add: {
      if (wasValid) {
        if (newIndex < 0 || newIndex > count) {
          mapValid_ = false;
          return ResetArgs();
        }
        // With the map {1, 0, 1}, adding an item with a point at 2 gives {1, 0, 1, 1}, and the new
        // point starts at position 1, because only one item before it has a point.
        hasPoint_.insert(hasPoint_.begin() + newIndex, newHas.begin(), newHas.end());
        MapChangedFrom(newIndex);
      }
      args->NewPoints = std::move(newPoints);
      args->NewStartingIndex = PointIndexBefore(newIndex);
      args->OldStartingIndex = -1;
      return args;
    }
    case Action::Remove: {
      if (!wasValid || oldIndex < 0 || oldIndex + static_cast<int>(oldCount) > count) {
        mapValid_ = false;
        return ResetArgs();
      }
      // Asked before the erase, while the entries of the removed items still exist.
      const bool hadPoints = allOld(oldIndex, oldCount);
      const int pointIndex = PointIndexBefore(oldIndex);
      hasPoint_.erase(hasPoint_.begin() + oldIndex, hasPoint_.begin() + oldIndex + oldCount);
      MapChangedFrom(oldIndex);
      // One removed point is said by its position; several would need the count a remove
      // record does not carry, so they are a reset.
      if (!hadPoints || oldCount != 1) return ResetArgs();
      args->NewStartingIndex = -1;
      args->OldStartingIndex = pointIndex;
      return args;
    }
    case Action::Replace: {
      if (!wasValid || oldIndex < 0 || oldIndex + static_cast<int>(oldCount) > count ||
          newIndex != oldIndex || newHas.size() != oldCount) {
        mapValid_ = false;
        return ResetArgs();
      }
      const bool hadPoints = allOld(oldIndex, oldCount);
      std::copy(newHas.begin(), newHas.end(), hasPoint_.begin() + oldIndex);
      MapChangedFrom(oldIndex);
      // Only one point taking the place of one point can be told as a replacement. If the old or
      // the new item has none, the number of points may change, so the listener starts over.
      if (!hadPoints || oldCount != 1 || newPoints.size() != oldCount) return ResetArgs();
      args->NewPoints = std::move(newPoints);
      args->NewStartingIndex = args->OldStartingIndex = PointIndexBefore(oldIndex);
      return args;
    }
    case Action::Move: {
      if (!wasValid || oldIndex < 0 || oldIndex >= count || newIndex < 0 || newIndex >= count ||
          oldCount != 1) {
        mapValid_ = false;
        return ResetArgs();
      }
      // The entry and the old point position are read before the map is edited, as a move towards
      // the front changes the counts before the old index. Moving item 0 to 2 in {1, 0, 1, 1}
      // leaves {0, 1, 1} after the erase and {0, 1, 1, 1} after the insert, so the point goes from
      // position 0 to 1.
      const char moved = hasPoint_[static_cast<size_t>(oldIndex)];
      const int from = PointIndexBefore(oldIndex);
      hasPoint_.erase(hasPoint_.begin() + oldIndex);
      hasPoint_.insert(hasPoint_.begin() + newIndex, moved);
      MapChangedFrom(std::min(oldIndex, newIndex));
      if (!moved) return ResetArgs();
      args->NewPoints = std::move(newPoints);
      args->OldStartingIndex = from;
      args->NewStartingIndex = PointIndexBefore(newIndex);
      return args;
    }
    case Action::Reset:
      break;
  }
  return ResetArgs();
}

// Sets at most one of the two results: the changed point when the item had one and still does, or
// a reset when a point appears or vanishes and shifts those behind it. The property name is
// compared with whole paths, so "High" does not match "Price.High". An item listed more than once
// is reported at its first position.
ItemsSourceBinding::ItemChange ItemsSourceBinding::ItemChanged(const PointShape& shape,
                                                               xf::RefObject& item,
                                                               const std::string& propertyName) {
  ItemChange result;
  if (std::find(shape.paths.begin(), shape.paths.end(), propertyName) == shape.paths.end())
    return result;
  // Needs the item to be owned by a shared pointer; for any other the lock gives null and nothing
  // is reported.
  const xf::Object itemObject(item.weak_from_this().lock());
  if (itemObject.IsNull()) return result;
  const int itemIndex = PlaceOfItem(itemObject);
  if (itemIndex < 0) return result;
  EnsureMap(shape);
  // The item lies beyond the end of the map, so the map no longer fits the source and is dropped.
  if (itemIndex >= static_cast<int>(hasPoint_.size())) {
    mapValid_ = false;
    result.reset = ResetArgs();
    return result;
  }
  const bool had = hasPoint_[static_cast<size_t>(itemIndex)];
  auto args = std::make_shared<DataPointChangedArgs>();
  // An item that is itself a data point is handed on as it is, without reading any path.
  if (auto point = std::dynamic_pointer_cast<ChartDataPoint>(itemObject.Ref()); point && had) {
    args->DataPoint = point;
    args->Index = PointIndexBefore(itemIndex);
    result.changed = args;
    return result;
  }
  if (AnyEmpty(shape)) {
    args->Index = -1;  // no item has a point while a path is empty
    result.changed = args;
    return result;
  }
  const auto paths = Split(shape);
  auto point = PointOf(shape, paths, itemObject, itemIndex);
  if (point && shape.keepAbsent && point->XValue().IsNull()) point = nullptr;
  if (!point && !had) return result;
  if (point && had) {
    args->DataPoint = std::move(point);
    args->Index = PointIndexBefore(itemIndex);
    result.changed = args;
    return result;
  }
  if (shape.keepAbsent) return result;  // every item keeps its point; an absent x raises nothing
  // The item gained or lost its point. With {1, 1, 1}, losing the point of item 1 gives {1, 0, 1},
  // and item 2 goes from point 2 to point 1.
  hasPoint_[static_cast<size_t>(itemIndex)] = point != nullptr;
  MapChangedFrom(itemIndex);
  result.reset = ResetArgs();
  return result;
}

void ItemsSourceBinding::RaisePointsChange(const PointShape& shape,
                                           const xf::NotifyCollectionChangedEventArgs& change,
                                           xf::RefObject& sender,
                                           DataPointsChangedEvent& pointsChanged) {
  if (auto args = PointsChange(shape, change)) pointsChanged.Raise(sender, *args);
}

void ItemsSourceBinding::RaiseItemChange(const PointShape& shape, xf::RefObject& item,
                                         const std::string& propertyName, xf::RefObject& sender,
                                         DataPointChangedEvent& pointChanged,
                                         DataPointsChangedEvent& pointsChanged) {
  auto change = ItemChanged(shape, item, propertyName);
  if (change.changed) pointChanged.Raise(sender, *change.changed);
  if (change.reset) pointsChanged.Raise(sender, *change.reset);
}

int ItemsSourceBinding::IndexOfItem(const xf::Object& item) const {
  const auto source = sourceHold_.lock();
  if (!source) return -1;
  if (auto* list = dynamic_cast<xf::IList*>(source.get())) return list->IndexOf(item);
  auto* enumerable = dynamic_cast<xf::IEnumerable*>(source.get());
  if (!enumerable) return -1;
  auto e = enumerable->GetEnumerator();
  for (int i = 0; e->MoveNext(); ++i)
    if (SameObject(e->Current(), item)) return i;
  return -1;
}

// Notes for each object its first position and how often it occurs: a list A, B, A gives A first 0
// with count 2 and B first 1 with count 1. A repeat finds the existing entry and raises only the
// count. Null items have no entry.
void ItemsSourceBinding::BuildPlaces(const xf::IList& list) {
  places_.clear();
  placesCount_ = list.Count();
  places_.reserve(static_cast<size_t>(placesCount_));
  for (int i = 0; i < placesCount_; ++i) {
    const xf::Object item = list.ItemAt(i);
    if (item.Get()) ++places_.try_emplace(item.Get(), Place{i, 0}).first->second.count;
  }
  placesValid_ = true;
}

// Keeps the places right for changes that shift no other item, so that a stream of appended items
// does not force a new pass over the list each time. placesCount_ is the length before the change,
// which is how an append or a removal at the end is recognised.
void ItemsSourceBinding::FollowPlaces(const xf::NotifyCollectionChangedEventArgs& change) {
  if (!placesValid_) return;
  const auto add = [this](const xf::Object& item, int at) {
    if (!item.Get()) return;
    auto [it, fresh] = places_.try_emplace(item.Get(), Place{at, 1});
    if (!fresh) {
      it->second.first = std::min(it->second.first, at);
      ++it->second.count;
    }
  };
  // False when the item's first position went while it still occurs later.
  const auto remove = [this](const xf::Object& item, int at) {
    auto it = item.Get() ? places_.find(item.Get()) : places_.end();
    if (it == places_.end()) return item.Get() == nullptr;
    if (--it->second.count == 0) {
      places_.erase(it);
      return true;
    }
    // Once the first occurrence is gone, the entry cannot tell where the next one is, so the
    // caller gives up the map.
    return it->second.first != at;
  };
  const size_t oldCount = ItemCount(change.OldItems());
  const size_t newCount = ItemCount(change.NewItems());
  const int oldIndex = change.OldStartingIndex(), newIndex = change.NewStartingIndex();
  bool kept = false;
  // Changes at the end and replacements in place move no other item; anything else makes the
  // map again at the next item change, which costs what the change itself cost the list.
  switch (change.Action()) {
    case Action::Add:
      if (newIndex == placesCount_) {
        for (size_t i = 0; i < newCount; ++i)
          add((*change.NewItems())[i], placesCount_ + static_cast<int>(i));
        placesCount_ += static_cast<int>(newCount);
        kept = true;
      }
      break;
    case Action::Remove:
      if (oldIndex >= 0 && oldIndex + static_cast<int>(oldCount) == placesCount_) {
        kept = true;
        // The removal stands before the && so that it runs for every old item, even after one has
        // already failed.
        for (size_t i = 0; i < oldCount; ++i)
          kept = remove((*change.OldItems())[i], oldIndex + static_cast<int>(i)) && kept;
        placesCount_ = oldIndex;
      }
      break;
    case Action::Replace:
      if (oldIndex >= 0 && oldIndex == newIndex && oldCount == newCount &&
          oldIndex + static_cast<int>(oldCount) <= placesCount_) {
        kept = true;
        for (size_t i = 0; i < oldCount; ++i) {
          const int at = oldIndex + static_cast<int>(i);
          kept = remove((*change.OldItems())[i], at) && kept;
          add((*change.NewItems())[i], at);
        }
      }
      break;
    default:
      break;
  }
  if (!kept) {
    placesValid_ = false;
    places_.clear();
  }
}

// Finds an item without searching the list for each property change. A remembered place counts
// only if the list still holds that object there. If it does not, the map is built again once, and
// if a fresh map does not help either, the list is searched.
int ItemsSourceBinding::PlaceOfItem(const xf::Object& item) {
  const auto source = sourceHold_.lock();
  auto* list = dynamic_cast<xf::IList*>(source.get());
  // Only a list that reports its changes can be followed; any other source is searched.
  if (!list || !sourceNotifier_ || !item.Get()) return IndexOfItem(item);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool wasValid = placesValid_;
    if (!placesValid_) BuildPlaces(*list);
    const auto it = places_.find(item.Get());
    if (it != places_.end()) {
      const int at = it->second.first;
      // Checks the range first, as the list may have become shorter than the map believes.
      if (at < list->Count() && SameObject(list->ItemAt(at), item)) return at;
    } else if (placesCount_ == list->Count()) {
      return -1;
    }
    if (!wasValid) break;
    placesValid_ = false;  // the list changed in a way its records did not tell
  }
  return IndexOfItem(item);
}

}  // namespace Kestrune::KrChart::XForms
