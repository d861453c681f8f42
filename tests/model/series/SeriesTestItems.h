/*
 * Supplies the items and collections that the series tests use as an application's data. The
 * classes are registered by name during static initialisation, which lets value paths such as
 * "Price.Value" find their members before a test runs. Sale announces changes through its event,
 * while Money and Visit have none. RangeSaleList alters its storage first and then raises one
 * event for the whole range; LazySequence offers enumeration only.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Collections.h"
#include "platform/forms/TypeRegistry.h"

namespace kr_test {

// An application's item: an x value and a price held in a child object, read through the
// dotted path "Price.Value". It tells its listeners about every change.
class Money : public xf::RefObject {
 public:
  explicit Money(xf::Object value) : value_(std::move(value)) {}
  const xf::Object& Value() const { return value_; }

 private:
  xf::Object value_;
};

class Sale : public xf::RefObject, public xf::INotifyPropertyChanged {
 public:
  // The price goes through SetPrice in the body, when the event member is already constructed. The
  // change raised there finds no listeners yet.
  Sale(xf::Object when, xf::Object price) : when_(std::move(when)) { SetPrice(std::move(price)); }
  const xf::Object& When() const { return when_; }
  // The value is stored before the event is raised, so a handler that reads it back gets the new
  // one.
  void SetWhen(xf::Object when) {
    when_ = std::move(when);
    Changed("When");
  }
  std::shared_ptr<Money> Price() const { return price_; }
  void SetPrice(xf::Object price) {
    // A null price leaves no Money object at all, so the path "Price.Value" already ends at Price
    // instead of reaching a null Value.
    price_ = price.IsNull() ? nullptr : std::make_shared<Money>(std::move(price));
    Changed("Price");
  }
  // Readable and writable without change notification.
  double High = 0, Low = 0, Open = 0, Close = 0, Volume = 0, Size = 0;
  // Exists to be registered as a property that can be written but not read; the value is dropped.
  void SetSecret(double) {}
  xf::PropertyChangedEvent& PropertyChanged() override { return changed_; }
  // Tests call this themselves after assigning a public field. The name is passed on as given and
  // may be one that no path uses.
  void Changed(const char* name) { changed_.Raise(*this, xf::PropertyChangedEventArgs(name)); }

 private:
  xf::Object when_;
  std::shared_ptr<Money> price_;
  xf::PropertyChangedEvent changed_;
};

// Another class with a "When" of its own, for sources of mixed items.
class Visit : public xf::RefObject {
 public:
  Visit(double when, double count) : when_(when), count_(count) {}
  double When() const { return when_; }
  double Count() const { return count_; }

 private:
  double when_, count_;
};

// Being an inline variable, it is initialised once per program however many test files include
// this header. The names given here are the ones value paths must use.
inline const bool kItemsRegistered = [] {
  xf::TypeRegistry::Class<Money>("Money").Property("Value", &Money::Value);
  xf::TypeRegistry::Class<Sale>("Sale")
      .Property("When", &Sale::When)
      .Property("Price", &Sale::Price)
      .Field("High", &Sale::High)
      .Field("Low", &Sale::Low)
      .Field("Open", &Sale::Open)
      .Field("Close", &Sale::Close)
      .Field("Volume", &Sale::Volume)
      .Field("Size", &Sale::Size)
      .WriteOnly("Secret", &Sale::SetSecret);
  xf::TypeRegistry::Class<Visit>("Visit")
      .Property("When", &Visit::When)
      .Property("Count", &Visit::Count);
  return true;
}();

using SaleList = xf::ObservableCollection<std::shared_ptr<Sale>>;

// Takes a ready object so that a test can pass a null price; the overload below boxes a plain
// number.
inline std::shared_ptr<Sale> MakeSale(double when, xf::Object price) {
  return std::make_shared<Sale>(xf::Object::From(when), std::move(price));
}
inline std::shared_ptr<Sale> MakeSale(double when, double price) {
  return MakeSale(when, xf::Object::From(price));
}

// An application's collection that reports a range of items in one change record, as some
// collections of the host do: several added, removed, replaced or moved at once.
class RangeSaleList : public xf::RefObject, public xf::IList, public xf::INotifyCollectionChanged {
 public:
  using Action = xf::NotifyCollectionChangedAction;
  int Count() const override { return static_cast<int>(items_.size()); }
  // Each call counts as a read, even one whose index is out of range, where at() throws.
  xf::Object ItemAt(int index) const override {
    ++reads;
    return xf::Object(items_.at(index));
  }
  // Counts one read per comparison: a match at index 2 adds 3, and a search that finds nothing
  // adds Count().
  int IndexOf(const xf::Object& item) const override {
    for (size_t i = 0; i < items_.size(); ++i) {
      ++reads;
      if (xf::Equals(xf::Object(items_[i]), item)) return static_cast<int>(i);
    }
    return -1;
  }
  // How many items were looked at, by position or while searching.
  mutable long reads = 0;
  // Leaves the read count alone, so a test can look at items without disturbing what it measures.
  const std::shared_ptr<Sale>& At(int index) const { return items_.at(index); }
  xf::CollectionChangedEvent& CollectionChanged() override { return changed_; }

  void AddRange(const std::vector<std::shared_ptr<Sale>>& items) {
    // Taken before the insertion: adding two items to a list of three reports index 3.
    const int at = Count();
    items_.insert(items_.end(), items.begin(), items.end());
    Raise(Action::Add, Boxed(items), nullptr, at, -1);
  }
  void RemoveRange(int index, int count) {
    auto old = Take(index, count);
    Raise(Action::Remove, nullptr, Boxed(old), -1, index);
  }
  void ReplaceRange(int index, const std::vector<std::shared_ptr<Sale>>& items) {
    // The old items are copied out before they are overwritten, because the event carries both
    // sets. The range must lie inside the list.
    std::vector<std::shared_ptr<Sale>> old(items_.begin() + index,
                                           items_.begin() + index + static_cast<int>(items.size()));
    std::copy(items.begin(), items.end(), items_.begin() + index);
    Raise(Action::Replace, Boxed(items), Boxed(old), index, index);
  }
  // newIndex is a position in the list after the moved items are taken out. With A B C D,
  // MoveRange(0, 2, 1) leaves C D and then inserts at 1, giving C A B D.
  void MoveRange(int oldIndex, int count, int newIndex) {
    auto moved = Take(oldIndex, count);
    items_.insert(items_.begin() + newIndex, moved.begin(), moved.end());
    Raise(Action::Move, Boxed(moved), Boxed(moved), newIndex, oldIndex);
  }

 private:
  // Copies the range and then erases it. The caller must pass a range that lies within the list.
  std::vector<std::shared_ptr<Sale>> Take(int index, int count) {
    std::vector<std::shared_ptr<Sale>> taken(items_.begin() + index,
                                             items_.begin() + index + count);
    items_.erase(items_.begin() + index, items_.begin() + index + count);
    return taken;
  }
  // Builds a new vector, so later changes to the list do not alter an event already raised.
  static xf::NotifyCollectionChangedEventArgs::Items Boxed(
      const std::vector<std::shared_ptr<Sale>>& items) {
    auto boxed = std::make_shared<std::vector<xf::Object>>();
    for (const auto& item : items)
      boxed->push_back(xf::Object(item));
    return boxed;
  }
  // Called once the storage is up to date, so handlers see the list as it is after the change.
  void Raise(Action action, xf::NotifyCollectionChangedEventArgs::Items newItems,
             xf::NotifyCollectionChangedEventArgs::Items oldItems, int newIndex, int oldIndex) {
    changed_.Raise(*this,
                   xf::NotifyCollectionChangedEventArgs(action, std::move(newItems),
                                                        std::move(oldItems), newIndex, oldIndex));
  }
  std::vector<std::shared_ptr<Sale>> items_;
  xf::CollectionChangedEvent changed_;
};

// A sequence that is not a list: it hands out the items of a vector, one by one.
class LazySequence : public xf::RefObject, public xf::IEnumerable {
 public:
  explicit LazySequence(std::vector<xf::Object> items) : items_(std::move(items)) {}
  std::unique_ptr<xf::IEnumerator> GetEnumerator() const override {
    struct E : xf::IEnumerator {
      // A reference, not a copy: the sequence must outlive its enumerators.
      const std::vector<xf::Object>& items;
      // Starts before the first item, so MoveNext has to return true before Current may be read.
      int i = -1;
      explicit E(const std::vector<xf::Object>& v) : items(v) {}
      bool MoveNext() override { return ++i < static_cast<int>(items.size()); }
      xf::Object Current() const override { return items[static_cast<size_t>(i)]; }
    };
    return std::make_unique<E>(items_);
  }

 private:
  std::vector<xf::Object> items_;
};

}  // namespace kr_test
