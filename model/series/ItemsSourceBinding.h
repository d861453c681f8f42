#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/chart/ChartDataPoint.h"
#include "platform/forms/Collections.h"

namespace Kestrune::KrChart::XForms {

// The payload of DataPointsChanged. Indexes are positions in the point list (items whose
// values are missing have no point); a reset has -1 for both.
class DataPointsChangedArgs : public xf::RefObject {
 public:
  explicit DataPointsChangedArgs(int action) : action_(action) {}
  std::vector<std::shared_ptr<ChartDataPoint>> NewPoints;
  std::vector<std::shared_ptr<ChartDataPoint>> OldPoints;
  int NewStartingIndex = -1;
  int OldStartingIndex = -1;
  // 0 add, 1 remove, 2 replace, 3 move, 4 reset, as collection changes are numbered.
  int Action() const { return action_; }

 private:
  int action_;
};

// The payload of DataPointChanged: the rebuilt point (or the data point item itself) and its
// position in the point list.
class DataPointChangedArgs : public xf::RefObject {
 public:
  std::shared_ptr<ChartDataPoint> DataPoint;
  int Index = 0;
};

using DataPointsChangedEvent = xf::Event<xf::RefObject&, DataPointsChangedArgs&>;
using DataPointChangedEvent = xf::Event<xf::RefObject&, DataPointChangedArgs&>;

// A value of an item that cannot become part of a point: an x value that is neither a number,
// a date nor text, a number that is not a number, or a path step that cannot be read. Names
// the path and the item's position.
class ValueConversionException : public xf::InvalidCastException {
 public:
  ValueConversionException(const std::string& path, int itemIndex, const std::string& reason);
  const std::string& Path() const { return path_; }
  int ItemIndex() const { return itemIndex_; }

 private:
  std::string path_;
  int itemIndex_;
};

// A dotted value path, split once.
class ValuePath {
 public:
  explicit ValuePath(const std::string& path);
  const std::string& Text() const { return text_; }
  bool IsEmpty() const { return text_.empty(); }
  // The value at the end of the path, or null when a step names no public property of the
  // current value's runtime type or meets null. A step whose property cannot be read fails.
  xf::Object Resolve(const xf::Object& item) const;

 private:
  std::string text_;
  std::vector<std::string> segments_;
};

// One public property of the value's runtime type, read through the cached accessor; null when
// the value is null or its type has no such public property.
xf::Object ResolvePathSegment(const xf::Object& value, std::string_view name);

// Whether an x value can go into a point: a number, a date or text.
bool HasXCapability(const xf::Object& value);

// How a family reads one item: the x path first, then its number paths in the order they are
// tested, and how a point is made from them.
struct PointShape {
  std::vector<std::string> paths;
  // Accumulation series keep every item: an absent x stays null, an absent number converts
  // as null does (0).
  bool keepAbsent = false;
  std::function<std::shared_ptr<ChartDataPoint>(xf::Object x, const std::vector<double>& values)>
      make;
};

// The data binding shared by series and indicators: turns the items source into points,
// keeps the item-to-point map that lets data events speak in point positions, and holds the
// subscriptions to the source and its items. Item subscriptions are counted, so an item that
// occurs twice is subscribed once and unsubscribed when its last occurrence leaves.
class ItemsSourceBinding : public xf::RefObject {
 public:
  struct Handlers {
    std::function<void(xf::RefObject&, const xf::NotifyCollectionChangedEventArgs&)> collection;
    std::function<void(xf::RefObject&, const xf::PropertyChangedEventArgs&)> item;
  };
  explicit ItemsSourceBinding(Handlers handlers);
  ~ItemsSourceBinding() override;

  // The binding follows the source its owner holds (the owner's ItemsSource); it does not keep
  // it alive itself.
  std::shared_ptr<xf::RefObject> Source() const { return sourceHold_.lock(); }
  // Moves every subscription from the current source to the new one.
  void SetSource(std::shared_ptr<xf::RefObject> source);
  bool ObservesItems() const { return observeItems_; }
  // Subscribes the items (every notifying one, once) or unsubscribes them.
  void SetObserveItems(bool observe);
  // Drops every subscription, as a released series or indicator must.
  void Detach();

  std::shared_ptr<ChartDataPointList> Generate(const PointShape& shape);
  // The subscription step of a collection change.
  void TrackItems(const xf::NotifyCollectionChangedEventArgs& change);
  // The data event for a collection change, or nothing for an unknown action.
  std::shared_ptr<DataPointsChangedArgs> PointsChange(
      const PointShape& shape, const xf::NotifyCollectionChangedEventArgs& change);
  // The data event for a property change of one item: a DataPointChangedArgs, a reset (when
  // the item gained or lost its point), or nothing.
  struct ItemChange {
    std::shared_ptr<DataPointChangedArgs> changed;
    std::shared_ptr<DataPointsChangedArgs> reset;
  };
  ItemChange ItemChanged(const PointShape& shape, xf::RefObject& item,
                         const std::string& propertyName);
  int IndexOfItem(const xf::Object& item) const;
  // The position of an item as IndexOfItem finds it, through a map of the positions of a list
  // source that reports its changes (other sources are searched), by identity.
  int PlaceOfItem(const xf::Object& item);

  // The two steps above, raising what they give on the owner's events.
  void RaisePointsChange(const PointShape& shape,
                         const xf::NotifyCollectionChangedEventArgs& change, xf::RefObject& sender,
                         DataPointsChangedEvent& pointsChanged);
  void RaiseItemChange(const PointShape& shape, xf::RefObject& item,
                       const std::string& propertyName, xf::RefObject& sender,
                       DataPointChangedEvent& pointChanged, DataPointsChangedEvent& pointsChanged);

 private:
  void OnCollectionChanged(xf::RefObject& sender, const xf::NotifyCollectionChangedEventArgs& e);
  void OnItemPropertyChanged(xf::RefObject& sender, const xf::PropertyChangedEventArgs& e);
  void Track(const xf::Object& item, int delta);
  void UntrackAll();
  void HookItems();
  // Builds (or rebuilds) the map from the current items.
  void EnsureMap(const PointShape& shape);
  int PointIndexBefore(int itemIndex) const;
  // Forgets the point counts from this item on, after the map changed there.
  void MapChangedFrom(int itemIndex);
  // The point of one item, or nullptr when it has none; throws ValueConversionException.
  std::shared_ptr<ChartDataPoint> PointOf(const PointShape& shape,
                                          const std::vector<ValuePath>& paths,
                                          const xf::Object& item, int itemIndex) const;

  Handlers handlers_;
  std::weak_ptr<xf::RefObject> sourceHold_;
  xf::INotifyCollectionChanged* sourceNotifier_ = nullptr;
  bool observeItems_ = false;
  struct Tracked {
    std::weak_ptr<void> life;
    xf::INotifyPropertyChanged* notifier;
    int count;
  };
  std::unordered_map<const xf::RefObject*, Tracked> tracked_;
  // Keeps the positions in step with one change record of the source, or forgets them.
  void FollowPlaces(const xf::NotifyCollectionChangedEventArgs& change);
  void BuildPlaces(const xf::IList& list);
  // Where each item stands: its first position and how often it occurs.
  struct Place {
    int first;
    int count;
  };
  std::unordered_map<const xf::RefObject*, Place> places_;
  int placesCount_ = 0;
  bool placesValid_ = false;
  std::vector<char> hasPoint_;
  // pointsBefore_[i]: the points of the items before item i, known for a prefix of the items.
  mutable std::vector<int> pointsBefore_;
  std::vector<std::string> mapPaths_;
  bool mapValid_ = false;
};

}  // namespace Kestrune::KrChart::XForms
