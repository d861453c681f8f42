#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Event.h"
#include "platform/forms/Object.h"

namespace xf {

class IEnumerator {
 public:
  virtual ~IEnumerator() = default;
  virtual bool MoveNext() = 0;
  virtual Object Current() const = 0;
};

// A sequence that can be walked from the start any number of times.
class IEnumerable {
 public:
  virtual ~IEnumerable() = default;
  virtual std::unique_ptr<IEnumerator> GetEnumerator() const = 0;
};

// The untyped list interface: a counted, indexable sequence with its own equality in IndexOf.
class IList : public IEnumerable {
 public:
  virtual int Count() const = 0;
  virtual Object ItemAt(int index) const = 0;
  virtual int IndexOf(const Object& item) const = 0;
  std::unique_ptr<IEnumerator> GetEnumerator() const override;
};

// The typed list interface (a list of T, where T is a value or a shared_ptr to an object).
template <class T>
class IListOf {
 public:
  virtual ~IListOf() = default;
  virtual int Count() const = 0;
  virtual const T& At(int index) const = 0;
};

class PropertyChangedEventArgs {
 public:
  explicit PropertyChangedEventArgs(std::string name) : name_(std::move(name)) {}
  const std::string& PropertyName() const { return name_; }

 private:
  std::string name_;
};

using PropertyChangedEvent = Event<RefObject&, const PropertyChangedEventArgs&>;

class INotifyPropertyChanged {
 public:
  virtual ~INotifyPropertyChanged() = default;
  virtual PropertyChangedEvent& PropertyChanged() = 0;
};

class PropertyChangingEventArgs {
 public:
  explicit PropertyChangingEventArgs(std::string name) : name_(std::move(name)) {}
  const std::string& PropertyName() const { return name_; }

 private:
  std::string name_;
};

using PropertyChangingEvent = Event<RefObject&, const PropertyChangingEventArgs&>;

class INotifyPropertyChanging {
 public:
  virtual ~INotifyPropertyChanging() = default;
  virtual PropertyChangingEvent& PropertyChanging() = 0;
};

enum class NotifyCollectionChangedAction { Add = 0, Remove = 1, Replace = 2, Move = 3, Reset = 4 };

// One change of a collection, with the indexes and item lists the host reports: Add carries the
// new items and their index (old index -1); Remove the old items and their index (new index -1);
// Replace both lists at one index; Move one item at its new and old index in both lists; Reset
// no lists and -1 for both indexes.
class NotifyCollectionChangedEventArgs {
 public:
  using Items = std::shared_ptr<const std::vector<Object>>;
  static NotifyCollectionChangedEventArgs Added(std::vector<Object> items, int index);
  static NotifyCollectionChangedEventArgs Removed(std::vector<Object> items, int index);
  static NotifyCollectionChangedEventArgs Replaced(Object newItem, Object oldItem, int index);
  static NotifyCollectionChangedEventArgs Moved(Object item, int newIndex, int oldIndex);
  static NotifyCollectionChangedEventArgs Reset();
  // Any combination, for sources that report their own records.
  NotifyCollectionChangedEventArgs(NotifyCollectionChangedAction action, Items newItems,
                                   Items oldItems, int newIndex, int oldIndex)
      : action_(action),
        newItems_(std::move(newItems)),
        oldItems_(std::move(oldItems)),
        newIndex_(newIndex),
        oldIndex_(oldIndex) {}

  NotifyCollectionChangedAction Action() const { return action_; }
  const Items& NewItems() const { return newItems_; }
  const Items& OldItems() const { return oldItems_; }
  int NewStartingIndex() const { return newIndex_; }
  int OldStartingIndex() const { return oldIndex_; }

 private:
  NotifyCollectionChangedAction action_;
  Items newItems_;
  Items oldItems_;
  int newIndex_;
  int oldIndex_;
};

using CollectionChangedEvent = Event<RefObject&, const NotifyCollectionChangedEventArgs&>;

class INotifyCollectionChanged {
 public:
  virtual ~INotifyCollectionChanged() = default;
  virtual CollectionChangedEvent& CollectionChanged() = 0;
};

// Boxes one item of a typed collection.
template <class T>
Object ToObject(const T& item) {
  return Object::From(item);
}

// A plain list with identity, as the host's List<T>.
template <class T>
class List : public RefObject, public IList, public IListOf<T> {
 public:
  List() = default;
  explicit List(std::vector<T> items) : items_(std::move(items)) {}

  int Count() const override { return static_cast<int>(items_.size()); }
  const T& At(int index) const override { return items_.at(CheckIndex(index)); }
  Object ItemAt(int index) const override { return ToObject(At(index)); }
  int IndexOf(const Object& item) const override {
    for (size_t i = 0; i < items_.size(); ++i)
      if (xf::Equals(ToObject(items_[i]), item)) return static_cast<int>(i);
    return -1;
  }
  void Add(T item) { items_.push_back(std::move(item)); }
  void Insert(int index, T item) {
    items_.insert(items_.begin() + CheckIndex(index, true), std::move(item));
  }
  void RemoveAt(int index) { items_.erase(items_.begin() + CheckIndex(index)); }
  void Set(int index, T item) { items_.at(CheckIndex(index)) = std::move(item); }
  void Clear() { items_.clear(); }
  void Reserve(size_t n) { items_.reserve(n); }
  const std::vector<T>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  size_t CheckIndex(int index, bool allowEnd = false) const {
    if (index < 0 || index > Count() || (!allowEnd && index == Count()))
      throw std::out_of_range("Index was out of range.");
    return static_cast<size_t>(index);
  }
  std::vector<T> items_;
};

// The host's ObservableCollection<T>: every change is reported through CollectionChanged with
// the records of NotifyCollectionChangedEventArgs. Changing the collection from inside one of
// its own change handlers is refused (InvalidOperationException) while more than one handler
// listens, since the others would see the changes out of order.
template <class T>
class ObservableCollection : public RefObject,
                             public IList,
                             public IListOf<T>,
                             public INotifyCollectionChanged {
 public:
  ObservableCollection() = default;
  explicit ObservableCollection(std::vector<T> items) : items_(std::move(items)) {}

  int Count() const override { return static_cast<int>(items_.size()); }
  const T& At(int index) const override { return items_.at(CheckIndex(index)); }
  Object ItemAt(int index) const override { return ToObject(At(index)); }
  int IndexOf(const Object& item) const override {
    for (size_t i = 0; i < items_.size(); ++i)
      if (xf::Equals(ToObject(items_[i]), item)) return static_cast<int>(i);
    return -1;
  }
  const std::vector<T>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  void Add(T item) { InsertItem(Count(), std::move(item)); }
  void Insert(int index, T item) { InsertItem(CheckIndex(index, true), std::move(item)); }
  void RemoveAt(int index) { RemoveItem(CheckIndex(index)); }
  bool Remove(const T& item) {
    int index = IndexOf(ToObject(item));
    if (index < 0) return false;
    RemoveItem(index);
    return true;
  }
  void Set(int index, T item) { SetItem(CheckIndex(index), std::move(item)); }
  void Move(int oldIndex, int newIndex) { MoveItem(CheckIndex(oldIndex), CheckIndex(newIndex)); }
  void Clear() { ClearItems(); }

  CollectionChangedEvent& CollectionChanged() override { return collectionChanged_; }

 protected:
  virtual void InsertItem(int index, T item) {
    CheckReentrancy();
    items_.insert(items_.begin() + index, item);
    Notify(NotifyCollectionChangedEventArgs::Added({ToObject(item)}, index));
  }
  virtual void RemoveItem(int index) {
    CheckReentrancy();
    T old = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    Notify(NotifyCollectionChangedEventArgs::Removed({ToObject(old)}, index));
  }
  virtual void SetItem(int index, T item) {
    CheckReentrancy();
    T old = std::move(items_[index]);
    items_[index] = item;
    Notify(NotifyCollectionChangedEventArgs::Replaced(ToObject(item), ToObject(old), index));
  }
  virtual void MoveItem(int oldIndex, int newIndex) {
    CheckReentrancy();
    T item = std::move(items_[oldIndex]);
    items_.erase(items_.begin() + oldIndex);
    items_.insert(items_.begin() + newIndex, item);
    Notify(NotifyCollectionChangedEventArgs::Moved(ToObject(item), newIndex, oldIndex));
  }
  virtual void ClearItems() {
    CheckReentrancy();
    items_.clear();
    Notify(NotifyCollectionChangedEventArgs::Reset());
  }

  void CheckReentrancy() const {
    if (busy_ > 0 && collectionChanged_.Count() > 1)
      throw InvalidOperationException(
          "Cannot change ObservableCollection during a CollectionChanged event.");
  }

 private:
  size_t CheckIndex(int index, bool allowEnd = false) const {
    if (index < 0 || index > Count() || (!allowEnd && index == Count()))
      throw std::out_of_range("Index was out of range.");
    return static_cast<size_t>(index);
  }
  void Notify(const NotifyCollectionChangedEventArgs& args) {
    // The handlers may let go of the last other owner of this collection.
    auto keepAlive = weak_from_this().lock();
    ++busy_;
    struct Leave {
      int& busy;
      ~Leave() { --busy; }
    } leave{busy_};
    collectionChanged_.Raise(*this, args);
  }

  std::vector<T> items_;
  CollectionChangedEvent collectionChanged_;
  int busy_ = 0;
};

}  // namespace xf
